// A person at the real display: under a virtual X server the window system
// shows its screen, xdotool types into the window, and the keys reach the
// focused Edit through the queue, translation and dispatch, so that its
// text reads back. Run by ctest through xvfb-run (QV_TEST_XVFB=1); skipped
// anywhere else so that a test run never opens a window on a desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "qvplat/environment.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

using namespace win;

TEST(WindowDisplay, TypingIntoAnEditReachesItsText) {
    if (qvplat::get_env("QV_TEST_XVFB").value_or("") != "1") GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir home;
    qvplat::set_env("QV_HOME", home.path().string());
    qvplat::set_env("QV_SCREEN", "400x300");
    qvplat::unset_env("QV_HEADLESS");
    HWND top = CreateWindowExA(0, "Static", "Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120, 0, 0, 0,
                               nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top, 1, 0, nullptr);
    SetFocus(edit);
    SetTimer(0, 0, 100, 0);
    auto xdotool = std::async(std::launch::async, [&] {
        return qvtest::run({"/usr/bin/xdotool", "search", "--sync", "--name", "qv32", "windowfocus", "--sync", "%1",
                            "type", "--delay", "50", "hello"},
                           {{"ASAN_OPTIONS", "detect_leaks=0"}}, home.path());
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char text[32] = {};
    MSG m{};
    while (GetMessageA(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
        GetWindowTextA(edit, text, sizeof text);
        bool typed = xdotool.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        if ((typed && std::string(text) == "hello") || std::chrono::steady_clock::now() > deadline) break;
    }
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_STREQ(text, "hello");
}

}  // namespace
