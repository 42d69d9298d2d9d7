// A person at the real display: under a virtual X server the window system
// shows its screen and xdotool types and clicks into it. The keys reach a
// focused Edit; a message box is shown and waits for the person's keys, and
// the program gets the person's answer; the clipboard's text is the
// desktop's, as xclip puts and reads it. Each case leaves its screen as xvfb-<case>.png in the
// working folder. Run by ctest through xvfb-run (QV_TEST_XVFB=1); skipped
// anywhere else so that a test run never opens a window on a desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <filesystem>
#include <fstream>

#include "qvplat/clipboard.h"
#include "qvplat/controls.h"
#include "qvplat/environment.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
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

// Runs the program's message loop until `done` is ready (at most 30 s), so
// that the display answers the desktop's requests meanwhile.
template <typename T>
void pump_until(std::future<T>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG m{};
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline && GetMessageA(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// What xclip reads from the desktop's clipboard while the program runs its loop.
std::string desktop_clipboard(const fs::path& dir) {
    auto xclip = std::async(std::launch::async, [dir] {
        return qvtest::run({"/usr/bin/xclip", "-o", "-selection", "clipboard"}, {}, dir);
    });
    pump_until(xclip);
    EXPECT_EQ(xclip.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return xclip.get().out;
}

// Puts UTF-8 text on the desktop's clipboard with xclip, which stays behind
// to answer for it; returns once xclip reads it back.
void put_on_desktop(const std::string& utf8, const fs::path& dir) {
    qvtest::run({"/bin/sh", "-c", "exec /usr/bin/xclip -i -selection clipboard >/dev/null 2>&1"}, {}, dir, utf8);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (qvtest::run({"/usr/bin/xclip", "-o", "-selection", "clipboard"}, {}, dir).out != utf8 &&
           std::chrono::steady_clock::now() < deadline) {
    }
}

std::string clipboard_bytes(UINT format) {
    EXPECT_TRUE(OpenClipboard(0));
    std::string bytes = "<none>";
    if (HANDLE block = GetClipboardData(format))
        bytes.assign(static_cast<const char*>(qvplat::address_pointer(block)), GlobalSize(block));
    CloseClipboard();
    return bytes;
}

TEST(WindowDisplay, ClipboardTextIsTheDesktopsBothWays) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("clipboard");
    CreateWindowExA(0, "Static", "Clipboard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120, 0, 0, 0, nullptr);
    SetTimer(0, 0, 100, 0);

    // The program's CF_TEXT (code page 1252, CR LF) reaches the desktop as UTF-8 with LF.
    const char text[] = "one\r\ntwo \xE9\x80";
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(qvplat::address_pointer(block), text, sizeof text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    CloseClipboard();
    EXPECT_EQ(desktop_clipboard(home.dir.path()), "one\ntwo \u00e9\u20ac");

    // The desktop's text reads as each text format; what 1252 lacks becomes '?'.
    put_on_desktop("alpha\nbeta \u00fc\u2603", home.dir.path());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(clipboard_bytes(CF_TEXT), std::string("alpha\r\nbeta \xFC?", 14) + '\0');
    EXPECT_EQ(clipboard_bytes(CF_OEMTEXT), std::string("alpha\r\nbeta \xFC?", 14) + '\0');
    std::u16string wide = u"alpha\r\nbeta \u00fc\u2603";
    EXPECT_EQ(clipboard_bytes(CF_UNICODETEXT),
              std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
    // Emptying the clipboard leaves no text on the desktop's.
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
}

TEST(WindowDisplay, EditCopiesToAndPastesFromTheDesktopsClipboard) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("edit-clipboard");
    HWND top = CreateWindowExA(0, "Static", "Edit clipboard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120, 0,
                               0, 0, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "copy me", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top, 1, 0,
                                nullptr);
    SetTimer(0, 0, 100, 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(desktop_clipboard(home.dir.path()), "copy me");

    put_on_desktop("pasted \u00e4\nsecond line", home.dir.path());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_PASTE, 0, 0);
    char got[32] = {};
    GetWindowTextA(edit, got, sizeof got);
    EXPECT_STREQ(got, "pasted \xE4");
}

}  // namespace
