// A person at the real display: under a virtual X server the window system
// shows its screen and xdotool types and clicks into it. The keys reach a
// focused Edit; a message box, an open dialog and a property sheet are shown
// and wait for the person's keys and clicks, and the program gets the
// person's answer; the clipboard's text is the desktop's, as xclip puts and
// reads it. Each case leaves its screen as xvfb-<case>.png in the
// working folder. Run by ctest through xvfb-run (QV_TEST_XVFB=1); skipped
// anywhere else so that a test run never opens a window on a desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "qvplat/clipboard.h"
#include "qvplat/com.h"
#include "qvplat/common_dialogs.h"
#include "qvplat/controls.h"
#include "qvplat/environment.h"
#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/message_box.h"
#include "qvplat/property_sheet.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/png_pixels.h"
#include "tests/support/tempdir.h"
#include "tests/window/dialog_template.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

bool under_xvfb() { return qvplat::get_env("QV_TEST_XVFB").value_or("") == "1"; }

// A private home whose scripted user only takes a snapshot of the screen at
// the first wait (when the dialog under test is up); the person does the rest.
struct Home {
    qvtest::TempDir dir;
    std::string first;
    explicit Home(const std::string& snapshot) : first(snapshot) {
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

// xdotool's steps on the display window, once it has the desktop's focus.
// xdotool gives up waiting for the focus after a while, which a loaded
// machine can outlast, so the focusing alone is asked again until it holds
// (within a minute); only then are the steps taken, so no key or click is
// sent twice.
qvtest::RunResult on_display_window(const std::vector<std::string>& steps, const fs::path& dir) {
    const std::vector<std::string> focus = {"/usr/bin/xdotool", "search",      "--sync", "--onlyvisible", "--name",
                                            "qv32",             "windowfocus", "--sync", "%1"};
    const std::map<std::string, std::string> env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    qvtest::RunResult focused = qvtest::run(focus, env, dir);
    while (focused.exit_code != 0 && std::chrono::steady_clock::now() < until) focused = qvtest::run(focus, env, dir);
    if (focused.exit_code != 0) return focused;
    std::vector<std::string> command = focus;
    command.insert(command.end(), steps.begin(), steps.end());
    return qvtest::run(command, env, dir);
}

// xdotool's steps on the display window, run beside the dialog's loop once
// the dialog is up (its first snapshot is there), so that no key comes
// before it.
std::future<qvtest::RunResult> person(const std::vector<std::string>& steps, const Home& home) {
    const fs::path dir = home.dir.path(), shown = dir / "snapshots" / (home.first + ".png");
    return std::async(std::launch::async, [steps, dir, shown] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(shown) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return on_display_window(steps, dir);
    });
}

void* low_block(size_t size) { return qvplat::address_pointer(GlobalAlloc(GMEM_ZEROINIT, static_cast<DWORD>(size))); }
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
char* low_text(const std::string& text, size_t room = 0) {
    auto* p = static_cast<char*>(low_block(std::max(room, text.size() + 2)));
    std::memcpy(p, text.data(), text.size());
    return p;
}

// The button face and the active caption of the classic look, as the
// snapshots show them.
constexpr uint32_t kButtonFace = 0xC0C0C0, kActiveCaption = 0x000080;

// A plain top-level window at the real display, on a screen of the size
// given, with `home` as $QV_HOME.
HWND top_at_display(const qvtest::TempDir& home, const char* screen, const char* title) {
    qvplat::set_env("QV_HOME", home.path().string());
    qvplat::set_env("QV_SCREEN", screen);
    qvplat::unset_env("QV_HEADLESS");
    return CreateWindowExA(0, "Static", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120, 0, 0, 0, nullptr);
}

TEST(WindowDisplay, TypingIntoAnEditReachesItsText) {
    if (qvplat::get_env("QV_TEST_XVFB").value_or("") != "1") GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir home;
    HWND top = top_at_display(home, "640x480", "Typing");
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top, 1, 0, nullptr);
    SetFocus(edit);
    SetTimer(0, 0, 100, 0);
    auto xdotool = std::async(std::launch::async, [&] {
        return on_display_window({"type", "--delay", "50", "hello"}, home.path());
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
    DestroyWindow(top);
}

// Letters beyond ASCII typed at the display (xdotool types each by a key it
// maps to the letter, as a keyboard layout has it) reach each text kind as
// UTF-8.
TEST(WindowDisplay, LettersBeyondAsciiTypedReachEveryTextKind) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    const std::string typed = "Gr\u00fc\u00dfe caf\u00e9 \u20ac\u540d\u524d";
    struct Kind {
        const char* name;
        const char* cls;
        DWORD style;
    };
    const Kind kinds[] = {{"edit", "Edit", WS_BORDER | ES_AUTOHSCROLL},
                          {"multi-line edit", "Edit", WS_BORDER | ES_MULTILINE},
                          {"combo box", "ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL}};
    // A German layout, and every letter typed on a key of its own (ü and ß
    // too, whether or not the server has the layout): a letter the layout
    // lacks xdotool would map to a spare key only for the moment of its
    // press, and a display that reads the key after the mapping went back (a
    // loaded machine) would find no letter on it; a person's keyboard has its
    // letters on its keys.
    if (!fs::exists("/usr/bin/setxkbmap") || !fs::exists("/usr/bin/xkbcomp"))
        GTEST_SKIP() << "setxkbmap or xkbcomp is not installed";
    // The layout goes back to the US one afterwards, for the cases that follow.
    struct Layout {
        qvtest::TempDir scratch;
        ~Layout() { qvtest::run({"/usr/bin/setxkbmap", "us"}, {}, scratch.path()); }
    } layout;
    ASSERT_EQ(qvtest::run({"/usr/bin/setxkbmap", "de"}, {}, layout.scratch.path()).exit_code, 0);
    {
        const fs::path keymap = layout.scratch.path() / "keymap.xkb";
        const char* display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(qvtest::run({"/usr/bin/xkbcomp", display, keymap.string()}, {}, layout.scratch.path()).exit_code, 0);
        std::string text = qvtest::read_file(keymap);
        const size_t symbols = text.find("xkb_symbols");
        const size_t end = symbols == std::string::npos ? symbols : text.find("\n};", symbols);
        ASSERT_NE(end, std::string::npos) << "no symbols in the keymap";
        std::string keys;
        int keycode = 120;
        for (const char32_t letter : {U'\u00fc', U'\u00df', U'\u00e9', U'\u20ac', U'\u540d', U'\u524d'}) {
            char key[64];
            std::snprintf(key, sizeof key, "    key <I%d> { [ U%04X ] };\n", keycode++, static_cast<unsigned>(letter));
            keys += key;
        }
        text.insert(end + 1, keys);
        qvtest::write_file(keymap, text);
        ASSERT_EQ(qvtest::run({"/usr/bin/xkbcomp", "-w", "0", keymap.string(), display}, {}, layout.scratch.path()).exit_code,
                  0);
    }
    // The display's connection may read the new layout only after the first
    // keys have come: a letter is typed until one arrives, before the cases.
    {
        qvtest::TempDir home;
        HWND top = top_at_display(home, "640x480", "Ready");
        HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 250, 24, top, 1, 0, nullptr);
        SetFocus(edit);
        SetTimer(0, 0, 100, 0);
        char text[16] = {};
        MSG m{};
        for (int tries = 0; tries < 20 && !text[0]; ++tries) {
            auto xdotool = std::async(std::launch::async, [&] { return on_display_window({"type", "\u00fc"}, home.path()); });
            while (xdotool.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && GetMessageA(&m, 0, 0, 0)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                 !text[0] && std::chrono::steady_clock::now() < until && GetMessageA(&m, 0, 0, 0);) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
                GetWindowTextA(edit, text, sizeof text);
            }
        }
        ASSERT_STREQ(text, "\u00fc") << "no letter beyond ASCII arrived";
        DestroyWindow(top);
    }
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        qvtest::TempDir home;
        HWND top = top_at_display(home, "640x480", "Typing");
        HWND field = CreateWindowExA(0, k.cls, "", WS_CHILD | WS_VISIBLE | k.style, 10, 10, 250, 60, top, 1, 0, nullptr);
        SetFocus(field);
        SetTimer(0, 0, 100, 0);
        auto xdotool = std::async(std::launch::async, [&] {
            return on_display_window({"type", "--delay", "100", typed}, home.path());
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        char text[64] = {};
        MSG m{};
        while (GetMessageA(&m, 0, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            GetWindowTextA(field, text, sizeof text);
            const bool done = xdotool.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
            if ((done && text == typed) || std::chrono::steady_clock::now() > deadline) break;
        }
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        EXPECT_EQ(std::string(text), typed);
        DestroyWindow(top);
    }
}

// A window left standing costs next to nothing: the screen is sent to the
// display when it changes, not at every turn of the message loop. Measured
// as the process's processor time over two seconds of the loop (a loaded
// machine can only lower it).
TEST(WindowDisplay, AnUnchangedScreenIsNotShownAgain) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "processor time is not measured in an instrumented build";
#endif
    qvtest::TempDir home;
    HWND top = top_at_display(home, "1024x768", "Idle");
    SetTimer(0, 0, 100, 0);
    auto cpu = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return std::chrono::seconds(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               std::chrono::microseconds(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    };
    MSG m{};
    // The first turns open the display and show the screen once.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
         std::chrono::steady_clock::now() < until && GetMessageA(&m, 0, 0, 0);)
        DispatchMessageA(&m);
    const auto wall_start = std::chrono::steady_clock::now();
    const auto cpu_start = cpu();
    while (std::chrono::steady_clock::now() < wall_start + std::chrono::seconds(2) && GetMessageA(&m, 0, 0, 0))
        DispatchMessageA(&m);
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(cpu() - cpu_start);
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wall_start);
    std::printf("idle: %lld ms of processor time in %lld ms\n", static_cast<long long>(used.count()),
                static_cast<long long>(wall.count()));
    EXPECT_LT(used.count() * 8, wall.count());
    DestroyWindow(top);
}

// Keys typed ahead, faster than the program takes them: each goes to the
// control that has the focus once the keys before it are handled, so that
// "a", Tab, "b" fill two fields. The program takes no input until xdotool
// has typed all three.
TEST(WindowDisplay, KeysTypedAheadFollowTheFocus) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("typed-ahead");
    qvtest::DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 160, 60, "Two fields", 2);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 8, 8, 100, 12, 101, "");
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 8, 28, 100, 12, 102, "");
    HWND dialog = CreateDialogIndirectParamA(0, t.bytes().data(), 0, 0, 0, t.bytes().size());
    ASSERT_NE(dialog, 0u);
    SetFocus(GetDlgItem(dialog, 101));
    SetTimer(0, 0, 20, 0);
    auto xdotool = person({"key", "a", "Tab", "b"}, home);
    const fs::path shown = home.dir.path() / "snapshots" / "typed-ahead.png";
    MSG m{};
    auto pump_until = [&](std::chrono::seconds most, auto done) {
        const auto deadline = std::chrono::steady_clock::now() + most;
        while (!done() && std::chrono::steady_clock::now() < deadline && GetMessageA(&m, 0, 0, 0))
            if (!IsDialogMessageA(dialog, &m)) DispatchMessageA(&m);
    };
    char first[16] = {}, second[16] = {};
    pump_until(std::chrono::seconds(20), [&] { return fs::exists(shown); });
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    pump_until(std::chrono::seconds(5), [&] {
        GetDlgItemTextA(dialog, 102, second, sizeof second);
        return second[0] != '\0';
    });
    GetDlgItemTextA(dialog, 101, first, sizeof first);
    EXPECT_STREQ(first, "a");
    EXPECT_STREQ(second, "b");
    DestroyWindow(dialog);
}

TEST(WindowDisplay, MessageBoxWaitsForThePersonsButton) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("messagebox");
    // Yes has the focus; Tab moves it to No, Enter presses it.
    auto xdotool = person({"key", "Tab", "key", "Return"}, home);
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

// Ends its dialog with the command of the button clicked, or -2 when no
// click came within 20 seconds.
LRESULT answer_command(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return SetTimer(h, 1, 20000, 0) != 0;
    if (m == WM_TIMER) EndDialog(h, -2);
    if (m == WM_COMMAND && wp >> 16 == BN_CLICKED) EndDialog(h, static_cast<intptr_t>(wp & 0xFFFF));
    return 0;
}

// A dialog opens under the pointer and the person clicks its button without
// moving the mouse: the button fills the screen, so it is under the pointer
// wherever that is, and the click is the first input since it appeared.
TEST(WindowDisplay, AClickWithoutMotionReachesTheWindowThatAppearedUnderThePointer) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("first-click");
    qvtest::DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, "", 1);
    t.item(0x80, WS_VISIBLE | WS_TABSTOP, 0, 0, 600, 600, 42, "Go");
    auto xdotool = person({"click", "1"}, home);
    intptr_t answer = DialogBoxIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(answer_command), 0,
                                              t.bytes().size());
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(answer, 42);
}

// What the person's clicks did to a window that a waiting dialog blocks.
int g_blocked_clicks = 0, g_blocked_activations = 0;

LRESULT blocked_window(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN) ++g_blocked_clicks;
    if (m == WM_ACTIVATE && (wp & 0xFFFF) != WA_INACTIVE) ++g_blocked_activations;
    return DefWindowProcA(h, m, wp, lp);
}

// The dialog at (100,100), 200x100 pixels, its button at (110,110) on the
// screen, 100x40.
LRESULT placed_dialog(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        MoveWindow(h, 100, 100, 200, 100, 0);
        MoveWindow(GetDlgItem(h, 42), 10, 10, 100, 40, 0);
    }
    return answer_command(h, m, wp, lp);
}

// A window disabled while a dialog waits is clicked first: it is neither
// activated nor raised over the dialog and gets no click; the dialog's
// button, clicked next, answers.
TEST(WindowDisplay, AClickOnADisabledWindowLeavesTheWaitingDialogOnTop) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("blocked");
    WNDCLASSEX c{};
    c.cbSize.set(sizeof c);
    c.lpfnWndProc.set(qvplat::procedure_token(blocked_window));
    c.lpszClassName.set(address(low_text("Blocked")));
    ASSERT_NE(RegisterClassExA(&c), 0);
    HWND blocked = CreateWindowExA(0, "Blocked", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    EnableWindow(blocked, 0);
    g_blocked_clicks = g_blocked_activations = 0;
    qvtest::DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, "", 1);
    t.item(0x80, WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 20, 42, "Go");
    auto xdotool = person({"mousemove", "--window", "%1", "400", "300", "click", "1", "mousemove", "--window", "%1",
                           "150", "130", "click", "1"},
                          home);
    intptr_t answer = DialogBoxIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(placed_dialog), 0,
                                              t.bytes().size());
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(g_blocked_clicks, 0);
    EXPECT_EQ(g_blocked_activations, 0);
    DestroyWindow(blocked);
}

// Left presses a window of a class with double clicks (CS_DBLCLKS) took.
int g_presses = 0, g_double_clicks = 0;

LRESULT counting_window(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) ++g_presses;
    if (m == WM_LBUTTONDBLCLK) ++g_double_clicks;
    return DefWindowProcA(h, m, wp, lp);
}

// A double click is two presses the person made in quick succession, however
// late the program takes them: the program does not wait for input while
// the person clicks, and takes both presses at once afterwards. Presses made
// apart stay two clicks; presses made quickly are a double click.
TEST(WindowDisplay, ADoubleClickIsJudgedByWhenThePersonPressedNotWhenTheProgramTookThePresses) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("click-times");
    WNDCLASSEX c{};
    c.cbSize.set(sizeof c);
    c.style.set(0x0008);
    c.lpfnWndProc.set(qvplat::procedure_token(counting_window));
    c.lpszClassName.set(address(low_text("Counted")));
    ASSERT_NE(RegisterClassExA(&c), 0);
    HWND counted = CreateWindowExA(0, "Counted", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    SetTimer(0, 0, 20, 0);
    const std::vector<std::string> at = {"mousemove", "--window", "%1", "200", "200"};
    struct Case {
        const char* name;
        std::vector<std::string> clicks;
        int presses, double_clicks;
    } cases[] = {
        {"apart", {"click", "1", "sleep", "1", "click", "1"}, 2, 0},
        {"quick", {"click", "--repeat", "2", "--delay", "60", "1"}, 1, 1},
    };
    MSG m{};
    auto pump_until = [&](std::chrono::seconds most, auto done) {
        const auto deadline = std::chrono::steady_clock::now() + most;
        while (!done() && std::chrono::steady_clock::now() < deadline && GetMessageA(&m, 0, 0, 0)) DispatchMessageA(&m);
    };
    const fs::path shown = home.dir.path() / "snapshots" / "click-times.png";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_presses = g_double_clicks = 0;
        std::vector<std::string> steps = at;
        steps.insert(steps.end(), k.clicks.begin(), k.clicks.end());
        auto xdotool = person(steps, home);
        pump_until(std::chrono::seconds(20), [&] { return fs::exists(shown); });
        // Busy while the person clicks: no input is taken until xdotool is done.
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(120)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        pump_until(std::chrono::seconds(20), [&] { return g_presses + g_double_clicks >= 2; });
        EXPECT_EQ(g_presses, k.presses);
        EXPECT_EQ(g_double_clicks, k.double_clicks);
    }
    DestroyWindow(counted);
}

// The presses and double clicks of the window shown first and of the one
// made in its place when the first press came.
int g_first_presses = 0, g_again_presses = 0, g_again_double_clicks = 0;
HWND g_first = 0, g_again = 0;

LRESULT made_again_window(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (h == g_first && m == WM_LBUTTONDOWN) {
        ++g_first_presses;
        // The program answers the press by making its window anew.
        PostMessageA(h, WM_USER, 0, 0);
    }
    if (h == g_first && m == WM_USER) {
        DestroyWindow(h);
        g_first = 0;
        g_again = CreateWindowExA(0, "MadeAgain", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    }
    if (h == g_again && m == WM_LBUTTONDOWN) ++g_again_presses;
    if (h == g_again && m == WM_LBUTTONDBLCLK) ++g_again_double_clicks;
    return DefWindowProcA(h, m, wp, lp);
}

// A double click is two presses on one window: when the program makes its
// window anew at the first press of a quick pair, the second reaches the new
// window as a press of its own, not as a double click on a window that was
// never pressed.
TEST(WindowDisplay, TheSecondPressOnAWindowMadeAnewIsNoDoubleClick) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("made-again");
    WNDCLASSEX c{};
    c.cbSize.set(sizeof c);
    c.style.set(0x0008);
    c.lpfnWndProc.set(qvplat::procedure_token(made_again_window));
    c.lpszClassName.set(address(low_text("MadeAgain")));
    ASSERT_NE(RegisterClassExA(&c), 0);
    g_first_presses = g_again_presses = g_again_double_clicks = 0;
    g_first = CreateWindowExA(0, "MadeAgain", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
    SetTimer(0, 0, 20, 0);
    auto xdotool = person({"mousemove", "--window", "%1", "200", "200", "click", "--repeat", "2", "--delay", "60", "1"},
                          home);
    MSG m{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (g_again_presses + g_again_double_clicks == 0 && std::chrono::steady_clock::now() < deadline &&
           GetMessageA(&m, 0, 0, 0))
        DispatchMessageA(&m);
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(120)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(g_first_presses, 1);
    EXPECT_EQ(g_again_presses, 1);
    EXPECT_EQ(g_again_double_clicks, 0);
    if (g_first) DestroyWindow(g_first);
    if (g_again) DestroyWindow(g_again);
}

// The orders example's panels and program made in `work`; an empty path when
// either could not be made.
fs::path orders_example_in(const fs::path& work) {
    const fs::path example = fs::path(QV_SOURCE_DIR) / "examples" / "orders";
    if (qvtest::run({(qvtest::binary_dir() / "manager_example_panels").string(), work.string()}, {}, work).exit_code != 0)
        return {};
    return qvtest::build_cobol(work, "orders", qvtest::read_file(example / "orders.cob"));
}

// The orders example at the display: MAIN, disabled while the ORDER popup
// waits, is clicked first, on its File menu and in its client area: no menu
// opens, and ORDER stays above it and takes the next click, on its OK button (at (165,171) on a screen of 1024x768), whose event the
// program prints. An ORDER hidden behind MAIN would leave the program
// waiting; `timeout` ends it then. Run on a virtual X server of its own, so
// that the program's display window is the only one.
TEST(OrdersExampleAtDisplay, AClickOnTheWindowAPopupBlocksLeavesThePopupOnTop) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir work, home;
    const fs::path program = orders_example_in(work.path());
    ASSERT_FALSE(program.empty());
    fs::create_directories(home.path() / "script");
    std::ofstream(home.path() / "script" / "input") << "snapshot order-up\n";
    auto xdotool = std::async(std::launch::async, [&] {
        const fs::path shown = home.path() / "snapshots" / "order-up.png";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(shown) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return on_display_window({"mousemove", "--window", "%1", "17", "31", "click", "1", "mousemove", "--window",
                                  "%1", "500", "300", "click", "1", "mousemove", "--window", "%1", "165", "171",
                                  "click", "1"},
                                 home.path());
    });
    qvtest::RunResult r = qvtest::run({"/usr/bin/timeout", "30", program.string()},
                                      {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "\x01"},
                                       {"QV_SCREEN", "\x01"}, {"QV", "\x01"}, {"QV_32L", "\x01"}},
                                      work.path());
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("EVENT    50"), std::string::npos) << r.out;
}

// The orders example as a single-copy program: a second copy started while
// the first waits in its ORDER popup is refused (event 8010) and brings the
// first copy to the front, where the popup is still the active window: the
// person's "4711", Tab and Space fill the number and press OK, as they do
// without a second copy.
TEST(OrdersExampleAtDisplay, ASecondCopyLeavesThePopupOfTheFirstActive) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir work, home;
    const fs::path program = orders_example_in(work.path());
    ASSERT_FALSE(program.empty());
    {
        // MAIN's Panel-4 (the fourth record) asks for one running copy.
        std::fstream panels(work.path() / "panels.bin", std::ios::in | std::ios::out | std::ios::binary);
        panels.seekp(3 * 4096 + 4);
        panels.put('N');
        ASSERT_TRUE(panels.good());
    }
    fs::create_directories(home.path() / "script");
    std::ofstream(home.path() / "script" / "input") << "snapshot order-up\n";
    const std::map<std::string, std::string> env = {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "\x01"},
                                                    {"QV_SCREEN", "\x01"}, {"QV", "\x01"}, {"QV_32L", "\x01"}};
    auto first = std::async(std::launch::async,
                            [&] { return qvtest::run({"/usr/bin/timeout", "60", program.string()}, env, work.path()); });
    const fs::path shown = home.path() / "snapshots" / "order-up.png";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(shown) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(shown));
    qvtest::RunResult second = qvtest::run({"/usr/bin/timeout", "30", program.string()}, env, work.path());
    EXPECT_NE(second.out.find("EVENT  8010"), std::string::npos) << second.out << second.err;
    qvtest::RunResult typed =
        on_display_window({"key", "--delay", "50", "4", "7", "1", "1", "Tab", "space"}, home.path());
    EXPECT_EQ(typed.exit_code, 0) << typed.err;
    ASSERT_EQ(first.wait_for(std::chrono::seconds(70)), std::future_status::ready);
    qvtest::RunResult r = first.get();
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err << qvtest::read_file(home.path() / "journal" / "ui.log");
    EXPECT_NE(r.out.find("EVENT    50"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ORDER 4711      "), std::string::npos) << r.out;
}

// The open and save dialogs on a folder of two files and a sub-folder
// holding a third. The list's rows are 13 pixels high from its top at
// (123,142) on the screen: in the folder "[..]", "[sub]", then the files the
// filter lets through; in "sub" "[..]", "gamma.txt".
struct FileCase {
    const char* name;
    bool save;
    DWORD flags;
    std::vector<std::string> steps;
    const char* chosen;  // relative to the folder; nullptr for a cancel
    size_t boxes = 0;    // message boxes shown on the way
};

std::vector<std::string> double_click(int x, int y) {
    return {"mousemove", "--window", "%1", std::to_string(x), std::to_string(y), "click", "--repeat", "2",
            "--delay", "80", "1"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kNone;

const FileCase kFileCases[] = {
    // A typed folder name and Enter open it; a double click on a file chooses it.
    {"open-typed-folder", false, 0,
     kNone + std::vector<std::string>{"key", "s", "u", "b", "Return"} + double_click(180, 162), "sub/gamma.txt"},
    // A double click on a folder opens it, on "[..]" goes back up; Alt+N goes
    // to the name field, where a typed name and Enter choose a file whatever
    // the filter shows.
    {"open-list-folders", false, 0,
     double_click(180, 162) + double_click(180, 149) +
         std::vector<std::string>{"key", "alt+n", "b", "e", "t", "a", "period", "d", "a", "t", "Return"},
     "beta.dat"},
    {"open-escape", false, 0, {"key", "Escape"}, nullptr},
    // A file that must exist and does not is told in a message box (OK);
    // the name field again, a name that exists.
    {"open-must-exist", false, OFN_FILEMUSTEXIST,
     {"key", "n", "o", "n", "e", "Return", "Return", "alt+n", "a", "l", "p", "h", "a", "Return"},
     "alpha.txt", 1},
    // Replacing a file asks first: No keeps the dialog, Yes chooses it.
    {"save-replace", true, OFN_OVERWRITEPROMPT, {"key", "a", "l", "p", "h", "a", "Return", "n", "Return", "y"},
     "alpha.txt", 2},
    // Tab leaves the name field for the filter list; the save dialog adds the
    // default extension.
    {"save-tab", true, OFN_OVERWRITEPROMPT, {"key", "Tab", "shift+Tab", "r", "e", "p", "o", "r", "t", "Return"},
     "report.txt"},
};

TEST(WindowDisplay, FileDialogsBrowseTheFileSystem) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        qvtest::TempDir files;
        fs::create_directories(files.path() / "sub");
        std::ofstream(files.path() / "alpha.txt") << "a";
        std::ofstream(files.path() / "beta.dat") << "b";
        std::ofstream(files.path() / "sub" / "gamma.txt") << "c";
        auto* ofn = static_cast<OPENFILENAMEA*>(low_block(sizeof(OPENFILENAMEA)));
        char* file = low_text("", 260);
        const char filter[] = "Text files\0*.txt\0All files\0*.*\0";
        char* filters = static_cast<char*>(low_block(sizeof filter + 1));
        std::memcpy(filters, filter, sizeof filter);
        ofn->lStructSize.set(sizeof *ofn);
        ofn->Flags.set(c.flags);
        ofn->lpstrFile.set(address(file));
        ofn->nMaxFile.set(260);
        ofn->lpstrFilter.set(address(filters));
        ofn->nFilterIndex.set(1);
        ofn->lpstrDefExt.set(address(low_text("txt")));
        ofn->lpstrInitialDir.set(address(low_text(files.path().string())));
        auto xdotool = person(c.steps, home);
        BOOL chosen = c.save ? GetSaveFileNameA(ofn) : GetOpenFileNameA(ofn);
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        qvplat::image::Image shot = home.snapshot(c.name);
        EXPECT_GT(qvtest::count_rgb(shot, 110, 99, 530, 399, kButtonFace), 20000);
        EXPECT_GT(qvtest::count_rgb(shot, 110, 79, 530, 99, kActiveCaption), 3000);
        EXPECT_EQ(qvplat::read_box_journal().size(), c.boxes);
        if (!c.chosen) {
            EXPECT_EQ(chosen, 0);
            EXPECT_EQ(CommDlgExtendedError(), 0u);
            continue;
        }
        ASSERT_EQ(chosen, 1) << CommDlgExtendedError();
        const fs::path expected = files.path() / c.chosen;
        EXPECT_EQ(std::string(file), expected.string());
        EXPECT_EQ(std::string(file + ofn->nFileOffset.get()), expected.filename().string());
    }
}

// Shows a dialog (`show`) while xdotool takes `steps`, and checks the screen
// at the dialog's first wait: a caption and a button face in the classic
// look. What `show` gives back is the answer the program gets.
template <typename Show>
auto with_person(const std::string& name, const std::vector<std::string>& steps, Show show) {
    Home home(name);
    auto xdotool = person(steps, home);
    auto answer = show();
    EXPECT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    qvplat::image::Image shot = home.snapshot(name);
    EXPECT_GT(qvtest::count_rgb(shot, 0, 0, 640, 480, kActiveCaption), 3000);
    EXPECT_GT(qvtest::count_rgb(shot, 0, 0, 640, 480, kButtonFace), 20000);
    return answer;
}

// The colour dialog starts on the caller's colour (Maroon, selected in the
// list of basic colours); Down chooses Green, Alt+R goes to the red part,
// typed over, and Enter takes the colour. A double click on Navy (the list's
// fifth row, at (234,193)) chooses it at once; Esc cancels.
TEST(WindowDisplay, ColourDialogTakesTheKeysAndClicks) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        BOOL ok;
        DWORD colour;
    };
    const Case cases[] = {
        {"colour-keys", {"key", "Down", "alt+r", "2", "5", "5", "Return"}, 1, 0x0080FF},
        {"colour-double-click", double_click(234, 193), 1, 0x800000},
        {"colour-escape", {"key", "Escape"}, 0, 0x000080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHOOSECOLORA cc{};
        cc.lStructSize.set(sizeof cc);
        cc.Flags.set(CC_RGBINIT);
        cc.rgbResult.set(0x000080);
        EXPECT_EQ(with_person(c.name, c.steps, [&] { return ChooseColorA(&cc); }), c.ok);
        EXPECT_EQ(cc.rgbResult.get(), c.colour);
    }
}

// The font dialog's face list has the focus: Down chooses the second face,
// Tab goes to the styles (Down twice: Bold), Tab to the sizes (from 10, Down:
// 11), Enter takes the font.
TEST(WindowDisplay, FontDialogTakesTheKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    auto* logfont = static_cast<LOGFONTA*>(low_block(sizeof(LOGFONTA)));
    CHOOSEFONTA cf{};
    cf.lStructSize.set(sizeof cf);
    cf.lpLogFont.set(address(logfont));
    BOOL ok = with_person("font", {"key", "Down", "Tab", "Down", "Down", "Tab", "Down", "Return"},
                          [&] { return ChooseFontA(&cf); });
    ASSERT_EQ(ok, 1);
    EXPECT_STREQ(logfont->lfFaceName, "Courier New");
    EXPECT_EQ(logfont->lfHeight.get(), -15);
    EXPECT_EQ(logfont->lfWeight.get(), 700);
    EXPECT_EQ(logfont->lfItalic, 0);
    EXPECT_EQ(cf.iPointSize.get(), 110);
}

// The print dialog offers the default printer; Alt+C goes to the copies,
// typed over, Enter prints.
TEST(WindowDisplay, PrintDialogTakesTheCopies) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    PRINTDLGA pd{};
    pd.lStructSize.set(sizeof pd);
    pd.nCopies.set(1);
    BOOL ok = with_person("print", {"key", "alt+c", "3", "Return"}, [&] { return PrintDlgA(&pd); });
    ASSERT_EQ(ok, 1) << CommDlgExtendedError();
    EXPECT_EQ(pd.nCopies.get(), 3);
    DEVNAMES dn;
    const char* names = static_cast<const char*>(qvplat::address_pointer(pd.hDevNames.get()));
    std::memcpy(&dn, names, sizeof dn);
    EXPECT_STREQ(names + dn.wDeviceOffset.get(), "QV PDF Printer");
    GlobalFree(pd.hDevMode.get());
    GlobalFree(pd.hDevNames.get());
}

// The folder browser starts in the user's home folder ("[..]", "[sub]"): a
// double click on "[sub]" (at (232,194)) opens it, Enter chooses it.
TEST(WindowDisplay, FolderBrowserOpensAndChoosesAFolder) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir user;
    fs::create_directories(user.path() / "sub");
    const std::optional<std::string> home = qvplat::get_env("HOME");
    qvplat::set_env("HOME", user.path().string());
    auto* info = static_cast<BROWSEINFOA*>(low_block(sizeof(BROWSEINFOA)));
    info->title.set(address(low_text("Where shall the reports go?")));
    uint32_t pidl = with_person("folder", double_click(232, 194) + std::vector<std::string>{"key", "Return"},
                                [&] { return SHBrowseForFolderA(info); });
    if (home) qvplat::set_env("HOME", *home);
    ASSERT_NE(pidl, 0u);
    char path[260] = {};
    ASSERT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_EQ(fs::path(path), fs::canonical(user.path() / "sub"));
    CoTaskMemFree(pidl);
}

// What each page of the sheet held when it was applied, by the page's field
// label, in the order of the applies.
std::vector<std::string> g_applied;

LRESULT field_page(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) return 1;
    if (m == WM_COMMAND && wp >> 16 == EN_CHANGE) SendMessageA(GetParent(h), PSM_CHANGED, h, 0);
    if (m == WM_NOTIFY && reinterpret_cast<const PSHNOTIFY*>(lp)->hdr.code.get() == PSN_APPLY) {
        char label[32] = {}, text[64] = {};
        GetDlgItemTextA(h, 100, label, sizeof label);
        GetDlgItemTextA(h, 101, text, sizeof text);
        g_applied.push_back(std::string(label) + text);
        SetWindowLongA(h, DWL_MSGRESULT, PSNRET_NOERROR);
        return 1;
    }
    return 0;
}

// A page titled `title` with a labelled field, in global memory.
PROPSHEETPAGEA* field_page_record(const std::string& title, const std::string& label) {
    qvtest::DialogTemplate t(WS_CHILD | WS_CAPTION, 0, 0, 160, 90, title, 2, 8, "MS Sans Serif",
                             qvtest::TemplateForm::extended);
    t.item(0x82, WS_VISIBLE, 8, 8, 40, 10, 100, label);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 50, 8, 100, 12, 101, "");
    void* block = low_block(t.bytes().size());
    std::memcpy(block, t.bytes().data(), t.bytes().size());
    auto* page = static_cast<PROPSHEETPAGEA*>(low_block(sizeof(PROPSHEETPAGEA)));
    page->dwSize.set(sizeof *page);
    page->dwFlags.set(PSP_DLGINDIRECT);
    page->pResource.set(address(block));
    page->pfnDlgProc.set(qvplat::procedure_token(field_page));
    return page;
}

// The sheet "Customer" with the pages Owner ("&Name:") and Address
// ("&City:"). On the screen its tabs stand at y 158, Owner's at x 180 and
// Address's at x 229; OK at (279,340), Cancel at (360,340).
struct SheetCase {
    const char* name;
    std::vector<std::string> steps;
    intptr_t result;
    std::vector<std::string> applied;
};

const SheetCase kSheetCases[] = {
    // The name field has the focus: typed into, Enter presses OK.
    {"sheet-enter", {"key", "A", "n", "n", "Return"}, 1, {"&Name:Ann", "&City:"}},
    // A click on the second tab shows its page and leaves the focus on the
    // tabs; Tab goes into the page's field; Alt+A applies both pages and the
    // sheet stays; Esc cancels it then.
    {"sheet-tab-apply",
     {"mousemove", "--window", "%1", "229", "158", "click", "1", "key", "Tab", "B", "e", "r", "n", "alt+a", "Escape"},
     0,
     {"&Name:", "&City:Bern"}},
    // A click on OK after typing applies; a click on Cancel applies nothing.
    {"sheet-click-ok", {"key", "J", "o", "mousemove", "--window", "%1", "279", "340", "click", "1"}, 1,
     {"&Name:Jo", "&City:"}},
    {"sheet-click-cancel", {"key", "J", "o", "mousemove", "--window", "%1", "360", "340", "click", "1"}, 0, {}},
};

TEST(WindowDisplay, PropertySheetTakesTheKeysAndClicks) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const SheetCase& c : kSheetCases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        g_applied.clear();
        auto* pages = static_cast<PROPSHEETPAGEA*>(low_block(2 * sizeof(PROPSHEETPAGEA)));
        pages[0] = *field_page_record("Owner", "&Name:");
        pages[1] = *field_page_record("Address", "&City:");
        auto* header = static_cast<PROPSHEETHEADERA*>(low_block(sizeof(PROPSHEETHEADERA)));
        header->dwSize.set(sizeof *header);
        header->dwFlags.set(PSH_PROPSHEETPAGE);
        header->pszCaption.set(address(low_text("Customer")));
        header->nPages.set(2);
        header->ppsp.set(address(pages));
        auto xdotool = person(c.steps, home);
        intptr_t result = PropertySheetA(header);
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(g_applied, c.applied);
        qvplat::image::Image shot = home.snapshot(c.name);
        EXPECT_GT(qvtest::count_rgb(shot, 152, 120, 488, 140, kActiveCaption), 3000);
        EXPECT_GT(qvtest::count_rgb(shot, 152, 140, 488, 360, kButtonFace), 20000);
    }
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
// to answer for it; returns once xclip reads it back. Until the background
// xclip has taken the clipboard the program still owns it, so each reading
// runs the program's loop meanwhile: a reading that waited for the program
// without its loop running would wait for ever.
void put_on_desktop(const std::string& utf8, const fs::path& dir) {
    qvtest::run({"/bin/sh", "-c", "exec /usr/bin/xclip -i -selection clipboard >/dev/null 2>&1"}, {}, dir, utf8);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (desktop_clipboard(dir) != utf8 && std::chrono::steady_clock::now() < deadline) {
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

    // The program's CF_TEXT (UTF-8, CR LF) reaches the desktop with LF.
    const char text[] = "one\r\ntwo \u00e9\u20ac";
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(qvplat::address_pointer(block), text, sizeof text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    CloseClipboard();
    EXPECT_EQ(desktop_clipboard(home.dir.path()), "one\ntwo \u00e9\u20ac");

    // The desktop's text reads as each text format, every character kept.
    put_on_desktop("alpha\nbeta \u00fc\u2603", home.dir.path());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(clipboard_bytes(CF_TEXT), std::string("alpha\r\nbeta \u00fc\u2603") + '\0');
    EXPECT_EQ(clipboard_bytes(CF_OEMTEXT), std::string("alpha\r\nbeta \u00fc\u2603") + '\0');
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
    EXPECT_STREQ(got, "pasted \u00e4");
}

}  // namespace
