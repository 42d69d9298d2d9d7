// A person at the real display for the tests run under xvfb-run: a private
// home for the program's display (its scripted user, when asked, only takes
// a snapshot at the first wait, which tells that the window under test is
// shown), xdotool's steps on the display window (clicks, moves, keys,
// typing), the program's message loop run until what it waits for has
// come, and a picture of the screen kept beside the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/display.h"
#include "qvplat/environment.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/png_pixels.h"
#include "tests/support/tempdir.h"

namespace qvtest {

// The middle of a window's client area, or a point of it, on the screen.
inline std::pair<int, int> on_screen(win::HWND window, std::optional<std::pair<int, int>> point = std::nullopt) {
    win::RECT r{};
    win::GetClientRect(window, &r);
    win::POINT at{};
    at.x.set(point ? point->first : r.right.get() / 2);
    at.y.set(point ? point->second : r.bottom.get() / 2);
    win::ClientToScreen(window, &at);
    return {at.x.get(), at.y.get()};
}

inline bool under_xvfb() { return qvplat::get_env("QV_TEST_XVFB").value_or("") == "1"; }

// Zeroed global memory for what the program hands to the system (texts,
// records), and its 32-bit address.
inline void* low_block(size_t size) {
    return qvplat::address_pointer(win::GlobalAlloc(win::GMEM_ZEROINIT, static_cast<win::DWORD>(size)));
}
inline uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
// `text` in global memory, with `room` bytes at least (and its end zero).
inline char* low_text(const std::string& text, size_t room = 0) {
    auto* p = static_cast<char*>(low_block(std::max(room, text.size() + 2)));
    std::memcpy(p, text.data(), text.size());
    return p;
}

using Steps = std::vector<std::string>;

inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// $QV_HOME for the program's display on a screen of `screen` pixels. With a
// `snapshot` name the scripted user takes that snapshot at the first wait
// (the program is up); without one there is no script and the person alone
// gives the input.
struct DisplayHome {
    TempDir dir;
    std::string first;
    explicit DisplayHome(const std::string& snapshot = "", const char* screen = "640x480") : first(snapshot) {
        qvplat::set_env("QV_HOME", dir.path().string());
        qvplat::set_env("QV_SCREEN", screen);
        qvplat::unset_env("QV_HEADLESS");
        if (snapshot.empty()) return;
        std::filesystem::create_directories(dir.path() / "script");
        std::ofstream(dir.path() / "script" / "input") << "snapshot " << snapshot << "\n";
    }
    // The first snapshot: there once the program waits with its window shown.
    std::filesystem::path shown() const { return dir.path() / "snapshots" / (first + ".png"); }
    // Keeps the first snapshot in the working folder (as xvfb-<snapshot>.png
    // unless named).
    void keep(const std::string& name = "") const {
        std::error_code ec;
        std::filesystem::copy_file(shown(), name.empty() ? "xvfb-" + first + ".png" : name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
};

// xdotool's steps on the display window (named qv32), once it has the
// desktop's focus; the focusing alone is asked again until it holds (within
// a minute), so that no step is sent twice. Each xdotool run is bounded
// (its --sync waits have no end of their own: a window that never shows or
// never takes the focus would hold the person forever).
inline RunResult on_display(const Steps& steps, const std::filesystem::path& dir) {
    const Steps focus = {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "qv32", "windowfocus",
                         "--sync", "%1"};
    const std::map<std::string, std::string> env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const auto bounded = [&](const char* seconds, const Steps& xdotool) {
        return run(Steps{"/usr/bin/timeout", seconds} + xdotool, env, dir);
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    RunResult focused = bounded("20", focus);
    while (focused.exit_code != 0 && std::chrono::steady_clock::now() < until) focused = bounded("20", focus);
    if (focused.exit_code != 0) return focused;
    return bounded("120", focus + steps);
}

// The steps, taken beside the program once the file `ready` exists.
inline std::future<RunResult> person_when(const std::filesystem::path& ready, Steps steps,
                                          const std::filesystem::path& dir) {
    return std::async(std::launch::async, [ready, steps = std::move(steps), dir] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return on_display(steps, dir);
    });
}

// The steps, taken beside the program once the home's first snapshot is
// there (the window under test is up and waiting).
inline std::future<RunResult> person(const Steps& steps, const DisplayHome& home) {
    return person_when(home.shown(), steps, home.dir.path());
}

// xdotool's steps: a move to (x, y) on the screen, a click there, a double
// click, the wheel turned down, keys pressed one after the other.
inline Steps move_to(int x, int y) { return {"mousemove", "--window", "%1", std::to_string(x), std::to_string(y)}; }
inline Steps click_at(int x, int y, const char* button = "1") { return move_to(x, y) + Steps{"click", button}; }
inline Steps double_click_at(int x, int y) {
    return move_to(x, y) + Steps{"click", "--repeat", "2", "--delay", "80", "1"};
}
inline Steps wheel_down_at(int x, int y, int notches) {
    return move_to(x, y) + Steps{"click", "--repeat", std::to_string(notches), "--delay", "30", "5"};
}
// The same at a point on the screen.
inline Steps click_at(std::pair<int, int> p) { return click_at(p.first, p.second); }
inline Steps double_click_at(std::pair<int, int> p) { return double_click_at(p.first, p.second); }
inline Steps keys(std::initializer_list<const char*> names) {
    Steps s{"key", "--delay", "40"};
    s.insert(s.end(), names.begin(), names.end());
    return s;
}

// Runs the program's message loop (dialog messages to `dialog` when given)
// until `done()` holds or `limit` has passed; false when GetMessage gave
// WM_QUIT (its exit code in `quit`). A timer keeps the loop turning while
// nothing else comes.
template <typename Done>
bool pump_until(Done done, std::chrono::seconds limit, int* quit = nullptr, win::HWND dialog = 0) {
    const uintptr_t tick = win::SetTimer(0, 0, 20, 0);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    win::MSG m{};
    bool going = true;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (!win::GetMessageA(&m, 0, 0, 0)) {
            if (quit) *quit = static_cast<int>(m.wParam.get());
            going = false;
            break;
        }
        if (dialog && win::IsDialogMessageA(dialog, &m)) continue;
        win::TranslateMessage(&m);
        win::DispatchMessageA(&m);
    }
    win::KillTimer(0, tick);
    return going;
}

inline bool finished(std::future<RunResult>& xdotool) {
    return xdotool.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}

// Longer than any run of on_display (80 s at most to focus, 120 s for the steps).
inline constexpr std::chrono::seconds kXdotoolBound{240};

// The bound on a program that the person's steps end: only against a
// hang, so as long as xdotool may take with them.
inline std::string program_bound() { return std::to_string(kXdotoolBound.count()); }

// How long the program may take to handle what xdotool has done, once it
// is done: a step that went astray fails the test instead of hanging it.
inline constexpr std::chrono::seconds kHandledWithin{60};

// Runs the loop while xdotool takes `steps`, then on until `done()` holds.
// The person's input reaches the program only while its loop reads the
// display, so the loop turns for as long as xdotool runs (xdotool bounds
// itself; on a loaded machine it alone can take longer than any fixed
// bound), and the bound on `done()` counts from there. False, and a
// failure, when xdotool failed or `done()` never held: a step left unread
// would otherwise reach whatever the test does next.
template <typename Done>
bool person_steps(const Steps& steps, const std::filesystem::path& dir, Done done, win::HWND dialog = 0) {
    auto xdotool = std::async(std::launch::async, [steps, dir] { return on_display(steps, dir); });
    pump_until([&] { return finished(xdotool); }, kXdotoolBound, nullptr, dialog);
    pump_until(done, kHandledWithin, nullptr, dialog);
    const RunResult r = xdotool.get();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const bool handled = done();
    EXPECT_TRUE(handled) << "the person's steps were taken but never handled as awaited";
    return r.exit_code == 0 && handled;
}

// The screen as the person sees it, saved as a PNG at `path`.
inline bool save_screen(const std::filesystem::path& path) {
    qvplat::paint::Screen screen;
    qvplat::compose_screen(screen);
    return screen.save_png(path.string());
}

}  // namespace qvtest
