// A person at the real display edits text with the mouse and the keyboard:
// under a virtual X server xdotool drags, double-clicks, Shift+clicks and
// types into single- and multi-line edits; the program sees the selection,
// the text, the first line shown and the notifications an edit sends its
// parent (EN_HSCROLL and EN_VSCROLL when the person's keys or the scroll bar
// move the view). Each case leaves the window's picture as
// xvfb-edit-<case>.png in the working folder. Run by ctest through xvfb-run
// (QV_TEST_XVFB=1); skipped anywhere else.
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "tests/window/person_display.h"

namespace {

using namespace win;
using namespace qvtest;

// The notifications the top window heard from its edits: (id, code).
std::vector<std::pair<int, int>> g_heard;

LRESULT top_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && lp) g_heard.emplace_back(static_cast<int>(wp & 0xFFFF), static_cast<int>(wp >> 16));
    return DefWindowProcA(h, m, wp, lp);
}

bool heard(int id, int code) {
    return std::find(g_heard.begin(), g_heard.end(), std::make_pair(id, code)) != g_heard.end();
}

HWND make_top() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX c{};
        c.cbSize.set(sizeof c);
        c.lpfnWndProc.set(qvplat::procedure_token(top_proc));
        c.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_text("PersonEditTop"))));
        registered = RegisterClassExA(&c) != 0;
    }
    return CreateWindowExA(0, "PersonEditTop", "Edits", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, 0, 0, 0,
                           nullptr);
}

// The screen point of character `at` of an edit, `dy` pixels below its line's top.
std::pair<int, int> screen_of(HWND edit, int at, int dy = 6) {
    const LRESULT p = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(at), 0);
    POINT pt{};
    pt.x.set(static_cast<int16_t>(p & 0xFFFF));
    pt.y.set(static_cast<int16_t>((p >> 16) & 0xFFFF) + dy);
    ClientToScreen(edit, &pt);
    return {pt.x.get(), pt.y.get()};
}

std::pair<int, int> selection(HWND edit) {
    const LRESULT s = SendMessageA(edit, EM_GETSEL, 0, 0);
    return {static_cast<int>(s & 0xFFFF), static_cast<int>((s >> 16) & 0xFFFF)};
}

std::string text_of(HWND edit) {
    char text[512] = {};
    GetWindowTextA(edit, text, sizeof text);
    return text;
}

void save_picture(HWND top, const std::string& name) {
    EXPECT_TRUE(qvplat::save_window_png(top, "xvfb-edit-" + name + ".png"));
}

// "alpha beta gamma ..." in a field 120 pixels wide that scrolls sideways.
constexpr const char* kLine = "alpha beta gamma delta epsilon zeta eta theta";

TEST(PersonEdits, SingleLineSelectionByMouseAndScrollingToTheCaret) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::DisplayHome home;
    HWND top = make_top();
    HWND edit = CreateWindowExA(0, "Edit", kLine, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 22,
                                top, 1, 0, nullptr);
    const int end = static_cast<int>(std::strlen(kLine));
    struct Case {
        const char* name;
        std::function<std::vector<std::string>()> steps;  // from the field as it stands, scrolled to the start
        std::pair<int, int> selected;
    };
    const Case cases[] = {
        // A double click on "beta" selects the word.
        {"double-click-word",
         [&] {
             auto p = screen_of(edit, 8);
             return double_click_at(p);
         },
         {6, 10}},
        // A drag from before "alpha" to after it selects "alpha".
        {"drag",
         [&] {
             auto from = screen_of(edit, 0), to = screen_of(edit, 5);
             return move_to(from.first, from.second) + std::vector<std::string>{"mousedown", "1"} +
                    move_to((from.first + to.first) / 2, to.second) + move_to(to.first, to.second) +
                    std::vector<std::string>{"mouseup", "1"};
         },
         {6 - 6, 5}},
        // A click before "beta", a Shift+click after it.
        {"shift-click",
         [&] {
             return click_at(screen_of(edit, 6)) + std::vector<std::string>{"keydown", "shift"} +
                    click_at(screen_of(edit, 10)) + std::vector<std::string>{"keyup", "shift"};
         },
         {6, 10}},
        // A click, then End: the caret at the end, Shift+Home selects all.
        {"end-shift-home",
         [&] { return click_at(screen_of(edit, 2)) + std::vector<std::string>{"key", "End", "shift+Home"}; },
         {0, end}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(0);
        SetWindowTextA(edit, kLine);
        g_heard.clear();
        ASSERT_TRUE(qvtest::person_steps(c.steps(), home.dir.path(), [&] { return selection(edit) == c.selected; }));
        EXPECT_EQ(selection(edit), c.selected);
        save_picture(top, c.name);
    }

    // End scrolls the field so that the caret shows: the last character
    // stands inside the field, the first has gone out at the left, and the
    // parent heard EN_HSCROLL.
    SetFocus(0);
    SetWindowTextA(edit, kLine);
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps(click_at(screen_of(edit, 1)) + std::vector<std::string>{"key", "End"},
                                     home.dir.path(), [&] { return selection(edit) == std::make_pair(end, end); }));
    RECT client{};
    GetClientRect(edit, &client);
    const LRESULT last = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(end), 0);
    const LRESULT first = SendMessageA(edit, EM_POSFROMCHAR, 0, 0);
    EXPECT_LE(static_cast<int16_t>(last & 0xFFFF), client.right.get());
    EXPECT_GT(static_cast<int16_t>(last & 0xFFFF), 0);
    EXPECT_LT(static_cast<int16_t>(first & 0xFFFF), 0);
    EXPECT_TRUE(heard(1, EN_HSCROLL));
    save_picture(top, "scrolled-to-end");
    // Typing at the end keeps the caret in view.
    ASSERT_TRUE(qvtest::person_steps({"type", "--delay", "30", " iota kappa"}, home.dir.path(),
                                     [&] { return text_of(edit) == std::string(kLine) + " iota kappa"; }));
    const LRESULT typed_end = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(end + 11), 0);
    EXPECT_LE(static_cast<int16_t>(typed_end & 0xFFFF), client.right.get());
    EXPECT_GT(static_cast<int16_t>(typed_end & 0xFFFF), 0);
    DestroyWindow(top);
}

// Twenty lines "line 01" .. "line 20" in a multi-line edit with a vertical
// scroll bar that shows a few of them.
std::string twenty_lines() {
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %02d", i);
        text += line;
        if (i < 20) text += "\r\n";
    }
    return text;
}

TEST(PersonEdits, MultiLineLinesClicksAndScrollBar) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::DisplayHome home;
    HWND top = make_top();
    const std::string text = twenty_lines();
    HWND edit = CreateWindowExA(0, "Edit", "",
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                    ES_WANTRETURN,
                                10, 10, 200, 90, top, 2, 0, nullptr);
    const auto line_height = [&] {
        return static_cast<int>(((SendMessageA(edit, EM_POSFROMCHAR, 9, 0) >> 16) & 0xFFFF) -
                                ((SendMessageA(edit, EM_POSFROMCHAR, 0, 0) >> 16) & 0xFFFF));
    };
    auto reset = [&] {
        SetFocus(0);
        SetWindowTextA(edit, text.c_str());
        g_heard.clear();
    };
    reset();
    ASSERT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 20);
    const int lh = line_height();
    ASSERT_GT(lh, 0);
    RECT client{};
    GetClientRect(edit, &client);
    const int visible = client.bottom.get() / lh;
    ASSERT_GE(visible, 3);
    ASSERT_LT(visible, 20);
    const int last_line_start = static_cast<int>(SendMessageA(edit, EM_LINEINDEX, 19, 0));
    EXPECT_EQ(last_line_start, 19 * 9);

    // Ctrl+End goes to the end and scrolls the last line into view (EN_VSCROLL).
    reset();
    ASSERT_TRUE(qvtest::person_steps(click_at(screen_of(edit, 0)) + std::vector<std::string>{"key", "ctrl+End"},
                                     home.dir.path(), [&] {
                                         return SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 20 - visible;
                                     }));
    EXPECT_EQ(selection(edit), std::make_pair(static_cast<int>(text.size()), static_cast<int>(text.size())));
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 20 - visible);
    EXPECT_TRUE(heard(2, EN_VSCROLL));
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 20 - visible);
    save_picture(top, "ctrl-end");

    // Ctrl+Home, Down, Down: the start of the third line; Shift+Down selects it.
    ASSERT_TRUE(qvtest::person_steps({"key", "ctrl+Home", "Down", "Down", "shift+Down"}, home.dir.path(),
                                     [&] { return selection(edit) == std::make_pair(18, 27); }));
    EXPECT_EQ(selection(edit), std::make_pair(18, 27));
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // A click at the end of the fourth line types there.
    reset();
    ASSERT_TRUE(qvtest::person_steps(click_at(screen_of(edit, 3 * 9 + 7)) + std::vector<std::string>{"key", "X"},
                                     home.dir.path(), [&] { return text_of(edit).find("X") != std::string::npos; }));
    EXPECT_NE(text_of(edit).find("line 04X\r\nline 05"), std::string::npos) << text_of(edit);
    EXPECT_TRUE(heard(2, EN_UPDATE));
    EXPECT_TRUE(heard(2, EN_CHANGE));
    save_picture(top, "click-line-4");

    // A click on the scroll bar's down arrow scrolls a line, a click on the
    // track below the box a page; both tell the parent.
    reset();
    RECT frame{};
    GetWindowRect(edit, &frame);
    const int bar_x = frame.right.get() - 9, arrow_y = frame.bottom.get() - 8;
    ASSERT_TRUE(qvtest::person_steps(click_at(bar_x, arrow_y),
                                     home.dir.path(),
                                     [&] { return SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 1; }));
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_TRUE(heard(2, EN_VSCROLL));
    // The lines shown are the second on: a click at the top of the client
    // area lands in line 2.
    ASSERT_TRUE(qvtest::person_steps(click_at(screen_of(edit, 9 + 7)), home.dir.path(),
                                     [&] { return selection(edit) == std::make_pair(16, 16); }));
    EXPECT_EQ(selection(edit), std::make_pair(16, 16));
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps(click_at(bar_x, arrow_y - 20),
                                     home.dir.path(),
                                     [&] { return SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0) > 1; }));
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), visible);
    EXPECT_TRUE(heard(2, EN_VSCROLL));
    save_picture(top, "scroll-bar");

    // The program scrolls too: WM_VSCROLL to the bottom, EM_LINESCROLL back up.
    SendMessageA(edit, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 20 - visible);
    SendMessageA(edit, EM_LINESCROLL, 0, -2);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 18 - visible);
    DestroyWindow(top);
}

}  // namespace
