// What the tests of a person at the real display share: a private home
// without a script (so that the person alone gives the input), xdotool's
// steps on the display window, and a message loop run until what the
// program waits for has come.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "qvplat/environment.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {

inline bool under_xvfb() { return qvplat::get_env("QV_TEST_XVFB").value_or("") == "1"; }

// $QV_HOME for a person at the display, on a screen of `screen` pixels.
struct PersonHome {
    TempDir dir;
    explicit PersonHome(const char* screen = "640x480") {
        qvplat::set_env("QV_HOME", dir.path().string());
        qvplat::set_env("QV_SCREEN", screen);
        qvplat::unset_env("QV_HEADLESS");
    }
};

// xdotool's steps on the display window, once it has the desktop's focus
// (asked again until it holds, within a minute, so that no step is sent twice).
inline RunResult on_display(const std::vector<std::string>& steps, const std::filesystem::path& dir) {
    const std::vector<std::string> focus = {"/usr/bin/xdotool", "search",      "--sync", "--onlyvisible", "--name",
                                            "qv32",             "windowfocus", "--sync", "%1"};
    const std::map<std::string, std::string> env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    RunResult focused = run(focus, env, dir);
    while (focused.exit_code != 0 && std::chrono::steady_clock::now() < until) focused = run(focus, env, dir);
    if (focused.exit_code != 0) return focused;
    std::vector<std::string> command = focus;
    command.insert(command.end(), steps.begin(), steps.end());
    return run(command, env, dir);
}

// Runs the program's message loop (dialog messages to `dialog` when given)
// while xdotool takes `steps`, then on until `done()` holds (at most 20 s
// in all). False when xdotool failed.
template <typename Done>
bool person_steps(const std::vector<std::string>& steps, const std::filesystem::path& dir, Done done,
                  win::HWND dialog = 0) {
    auto xdotool = std::async(std::launch::async, [steps, dir] { return on_display(steps, dir); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A timer keeps the loop turning while nothing else comes.
    const uintptr_t tick = win::SetTimer(0, 0, 20, 0);
    win::MSG m{};
    bool typed = false;
    while (std::chrono::steady_clock::now() < deadline) {
        typed = typed || xdotool.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        if (typed && done()) break;
        if (!win::GetMessageA(&m, 0, 0, 0)) break;
        if (dialog && win::IsDialogMessageA(dialog, &m)) continue;
        win::TranslateMessage(&m);
        win::DispatchMessageA(&m);
    }
    win::KillTimer(0, tick);
    EXPECT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const RunResult r = xdotool.get();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.exit_code == 0;
}

// A home whose scripted user only takes a snapshot of the screen at the
// first wait (when the dialog under test is up); the person does the rest,
// through `person`, which waits for that snapshot before the first step.
struct SnapshotHome {
    TempDir dir;
    std::string first;
    explicit SnapshotHome(const std::string& snapshot) : first(snapshot) {
        qvplat::set_env("QV_HOME", dir.path().string());
        qvplat::set_env("QV_SCREEN", "640x480");
        qvplat::unset_env("QV_HEADLESS");
        std::filesystem::create_directories(dir.path() / "script");
        std::ofstream(dir.path() / "script" / "input") << "snapshot " << snapshot << "\n";
    }
    // Keeps the snapshot as xvfb-<name>.png in the working folder.
    void keep() const {
        std::error_code ec;
        std::filesystem::copy_file(dir.path() / "snapshots" / (first + ".png"), "xvfb-" + first + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
};

// xdotool's steps on the display window once the home's first snapshot is
// there (the dialog is up and waiting), run beside the program's loop.
inline std::future<RunResult> person(const std::vector<std::string>& steps, const SnapshotHome& home) {
    const std::filesystem::path dir = home.dir.path(), shown = dir / "snapshots" / (home.first + ".png");
    return std::async(std::launch::async, [steps, dir, shown] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(shown) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return on_display(steps, dir);
    });
}

inline std::vector<std::string> move_to(int x, int y) {
    return {"mousemove", "--window", "%1", std::to_string(x), std::to_string(y)};
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace qvtest
