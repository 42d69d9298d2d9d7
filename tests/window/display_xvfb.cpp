// A person at the real display: under a virtual X server the window system
// shows its screen and xdotool types and clicks into it. The keys reach a
// focused Edit; a message box is shown and waits for the person's keys, and
// the program gets the person's answer. Each case leaves its screen as xvfb-<case>.png in the
// working folder. Run by ctest through xvfb-run (QV_TEST_XVFB=1); skipped
// anywhere else so that a test run never opens a window on a desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <filesystem>
#include <fstream>

#include "qvplat/environment.h"
#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/png_pixels.h"
#include "tests/support/tempdir.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

bool under_xvfb() { return qvplat::get_env("QV_TEST_XVFB").value_or("") == "1"; }

// A private home whose scripted user only takes a snapshot of the screen at
// the first wait (when the dialog under test is up); the person does the rest.
struct Home {
    qvtest::TempDir dir;
    explicit Home(const std::string& snapshot) {
        qvplat::set_env("QV_HOME", dir.path().string());
        qvplat::set_env("QV_SCREEN", "640x480");
        qvplat::unset_env("QV_HEADLESS");
        fs::create_directories(dir.path() / "script");
        std::ofstream(dir.path() / "script" / "input") << "snapshot " << snapshot << "\n";
    }
    // The snapshot, copied where it outlives the test.
    qvplat::image::Image snapshot(const std::string& name) const {
        fs::path from = dir.path() / "snapshots" / (name + ".png");
        std::error_code ec;
        fs::copy_file(from, "xvfb-" + name + ".png", fs::copy_options::overwrite_existing, ec);
        return qvtest::read_png(from.string());
    }
};

// xdotool's steps on the display window, run beside the dialog's loop.
std::future<qvtest::RunResult> person(const std::vector<std::string>& steps, const fs::path& dir) {
    std::vector<std::string> command = {"/usr/bin/xdotool", "search", "--sync", "--name", "qv32", "windowfocus",
                                        "--sync", "%1"};
    command.insert(command.end(), steps.begin(), steps.end());
    return std::async(std::launch::async, [command, dir] {
        return qvtest::run(command, {{"ASAN_OPTIONS", "detect_leaks=0"}}, dir);
    });
}

// The button face and the active caption of the classic look, as the
// snapshots show them.
constexpr uint32_t kButtonFace = 0xC0C0C0, kActiveCaption = 0x000080;

TEST(WindowDisplay, TypingIntoAnEditReachesItsText) {
    if (qvplat::get_env("QV_TEST_XVFB").value_or("") != "1") GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir home;
    qvplat::set_env("QV_HOME", home.path().string());
    qvplat::set_env("QV_SCREEN", "640x480");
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

TEST(WindowDisplay, MessageBoxWaitsForThePersonsButton) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("messagebox");
    // Yes has the focus; Tab moves it to No, Enter presses it.
    auto xdotool = person({"key", "Tab", "key", "Return"}, home.dir.path());
    int answer = MessageBoxA(0, "Delete all records?", "Confirm", MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(answer, IDNO);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].answer, IDNO);
    // The box stands in the middle of the screen: caption and button face.
    qvplat::image::Image shot = home.snapshot("messagebox");
    ASSERT_EQ(shot.width, 640);
    EXPECT_GT(qvtest::count_rgb(shot, 240, 180, 400, 300, kButtonFace), 2000);
    EXPECT_GT(qvtest::count_rgb(shot, 240, 180, 400, 300, kActiveCaption), 300);
}

}  // namespace
