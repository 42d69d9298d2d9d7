// A person at the real display for the tests run under xvfb-run: a private
// home whose scripted user only takes a snapshot at the first wait, and
// xdotool's steps on the display window once that snapshot is there.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/environment.h"
#include "tests/support/cobol.h"
#include "tests/support/png_pixels.h"
#include "tests/support/tempdir.h"

namespace qvtest {

inline bool under_xvfb() { return qvplat::get_env("QV_TEST_XVFB").value_or("") == "1"; }

// $QV_HOME for the program under test, on a screen of 640x480; the scripted
// user takes the snapshot `first` at the first wait (the program is up).
struct DisplayHome {
    TempDir dir;
    std::string first;
    explicit DisplayHome(const std::string& snapshot) : first(snapshot) {
        qvplat::set_env("QV_HOME", dir.path().string());
        qvplat::set_env("QV_SCREEN", "640x480");
        qvplat::unset_env("QV_HEADLESS");
        std::filesystem::create_directories(dir.path() / "script");
        std::ofstream(dir.path() / "script" / "input") << "snapshot " << snapshot << "\n";
    }
    std::filesystem::path shown() const { return dir.path() / "snapshots" / (first + ".png"); }
};

// xdotool's steps on the display window (named qv32), once it has the
// desktop's focus; the focusing alone is asked again until it holds.
inline RunResult on_display_window(const std::vector<std::string>& steps, const std::filesystem::path& dir) {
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

// The steps, taken beside the program once the file `ready` exists.
inline std::future<RunResult> person_when(const std::filesystem::path& ready, std::vector<std::string> steps,
                                          const std::filesystem::path& dir) {
    return std::async(std::launch::async, [ready, steps = std::move(steps), dir] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return on_display_window(steps, dir);
    });
}

// xdotool's steps for a move to (x, y) on the screen and a click there.
inline std::vector<std::string> click_at(int x, int y, const char* button = "1") {
    return {"mousemove", "--window", "%1", std::to_string(x), std::to_string(y), "click", button};
}
inline std::vector<std::string> move_to(int x, int y) {
    return {"mousemove", "--window", "%1", std::to_string(x), std::to_string(y)};
}
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace qvtest
