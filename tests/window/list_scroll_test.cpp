// List boxes keep their scroll bar to their items and their selection in
// view; a combo box's keys open and close its list with the notifications
// of a choice or a cancel. Headless: the scroll bar's own clicks and the
// dropped list's window are tried at a real display (lists_xvfb.cpp).
#include <gtest/gtest.h>

#include <cstdio>

#include "qvplat/controls.h"
#include "tests/support/png_pixels.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

class ListScrollTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        register_class("ListParent");
        parent_ = CreateWindowExA(0, "ListParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400, 0, 0, 0,
                                  nullptr);
        ASSERT_NE(parent_, 0u);
    }

    // A list box of `count` rows ("Row 00" ...), 150x200 with a border and
    // a vertical scroll bar.
    HWND list_of(int count, DWORD style = WS_VSCROLL | LBS_NOTIFY) {
        HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 150, 200,
                                    parent_, 5, 0, nullptr);
        for (int i = 0; i < count; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "Row %02d", i);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        return list;
    }

    static int rows(HWND list) {
        RECT r{};
        GetClientRect(list, &r);
        return r.bottom.get() / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    }
    static int top(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }
    static bool bar_shown(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0; }

    // The notification codes the parent got from control `id`.
    std::vector<int> told(int id) const {
        std::vector<int> out;
        for (const Seen& s : seen())
            if (s.hwnd == parent_ && s.message == WM_COMMAND && static_cast<int>(s.wparam & 0xFFFF) == id)
                out.push_back(static_cast<int>(s.wparam >> 16));
        return out;
    }

    HWND parent_ = 0;
};

TEST_F(ListScrollTest, TheBarShowsOnlyWhileTheItemsOverflow) {
    HWND list = list_of(3);
    EXPECT_FALSE(bar_shown(list));
    const int shown = rows(list);
    for (int i = 3; i <= shown; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more"));
    EXPECT_TRUE(bar_shown(list));
    int minimum = -1, maximum = -1;
    GetScrollRange(list, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 1);  // one row more than fit: the last page starts at row 1
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_FALSE(bar_shown(list));
    // A list made without the bar never gets one.
    EXPECT_FALSE(bar_shown(list_of(60, LBS_NOTIFY)));
}

TEST_F(ListScrollTest, ScrollCodesMoveTheFirstRowWithinRange) {
    HWND list = list_of(50);
    const int page = rows(list) - 1, last = 50 - rows(list);
    struct Case {
        const char* name;
        WPARAM code;
        int from, to;
    };
    const Case cases[] = {
        {"line down", SB_LINEDOWN, 0, 1},
        {"line up at the top", SB_LINEUP, 0, 0},
        {"page down", SB_PAGEDOWN, 2, 2 + page},
        {"page up", SB_PAGEUP, 20, 20 - page},
        {"page down past the end", SB_PAGEDOWN, last - 1, last},
        {"box dropped", SB_THUMBPOSITION | (10 << 16), 0, 10},
        {"box dragged past the end", SB_THUMBTRACK | (45 << 16), 0, last},
        {"bottom", SB_BOTTOM, 0, last},
        {"top", SB_TOP, 30, 0},
        {"end of scrolling", SB_ENDSCROLL, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(c.from), 0);
        ASSERT_EQ(top(list), std::min(c.from, last));
        SendMessageA(list, WM_VSCROLL, c.code, 0);
        EXPECT_EQ(top(list), c.to);
        EXPECT_EQ(GetScrollPos(list, SB_VERT), c.to);
    }
    // The wheel: three rows a notch, a turn towards the person scrolling down.
    SendMessageA(list, LB_SETTOPINDEX, 10, 0);
    SendMessageA(list, 0x020A, static_cast<WPARAM>(static_cast<uint16_t>(-240)) << 16, 0);
    EXPECT_EQ(top(list), 16);
    SendMessageA(list, 0x020A, static_cast<WPARAM>(120) << 16, 0);
    EXPECT_EQ(top(list), 13);
}

TEST_F(ListScrollTest, TheSelectionIsKeptInView) {
    HWND list = list_of(50);
    const int shown = rows(list);
    SendMessageA(list, LB_SETCURSEL, 40, 0);
    EXPECT_EQ(top(list), 40 - shown + 1);  // scrolled just far enough
    SendMessageA(list, LB_SETCURSEL, 5, 0);
    EXPECT_EQ(top(list), 5);
    SetFocus(list);
    seen().clear();
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 49);
    EXPECT_EQ(top(list), 50 - shown);
    SendMessageA(list, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 49 - (shown - 1));
    EXPECT_EQ(top(list), 50 - shown);  // still in view: no scroll
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(top(list), 0);
    EXPECT_EQ(told(5), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
}

// A letter typed into a list box or a drop-down list goes to the next item
// starting with it, in either case, round past the end; a letter no item
// starts with changes nothing.
TEST_F(ListScrollTest, ALetterGoesToTheNextItemStartingWithIt) {
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 150, 200, parent_, 5, 0,
                                nullptr);
    HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 220, 150, 150,
                                 parent_, 7, 0, nullptr);
    for (const char* text : {"apple", "Banana", "blueberry", "cherry"}) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const std::pair<char, int> typed[] = {{'b', 1}, {'B', 2}, {'b', 1}, {'c', 3}, {'z', 3}, {'A', 0}};
    for (HWND h : {list, combo}) {
        for (auto [letter, expected] : typed) {
            SendMessageA(h, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(letter)), 0);
            EXPECT_EQ(SendMessageA(h, h == list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0), expected) << letter;
        }
    }
    EXPECT_EQ(told(5).size(), 5u);  // every change told, the 'z' none
    char text[16] = {};
    GetWindowTextA(combo, text, sizeof text);
    EXPECT_STREQ(text, "apple");
}

// A letter beyond ASCII (its character code in WM_CHAR, as the display and
// the scripted user give it) goes to the item starting with it, in either
// case; a character whose code has the low byte of an ASCII letter (Ł, š)
// goes to no item starting with that letter.
TEST_F(ListScrollTest, ALetterBeyondAsciiGoesToTheItemStartingWithIt) {
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 150, 200, parent_, 5, 0,
                                nullptr);
    HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 220, 150, 150,
                                 parent_, 7, 0, nullptr);
    for (const char* text : {"apple", "\u00c9cole", "\u00fcber", "\u540d\u524d", "Anna"}) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const std::pair<uint32_t, int> typed[] = {{0xE9, 1}, {0xDC, 2}, {0x540D, 3}, {0x141, 3}, {0x161, 3}, {'a', 4}};
    for (HWND h : {list, combo}) {
        for (auto [letter, expected] : typed) {
            SendMessageA(h, WM_CHAR, static_cast<WPARAM>(letter), 0);
            EXPECT_EQ(SendMessageA(h, h == list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0), expected) << letter;
        }
    }
}

// A list of several selections shows every item selected, not only the
// one with the focus.
TEST_F(ListScrollTest, EverySelectedItemOfAMultipleSelectionListIsShownSelected) {
    HWND list = list_of(5, LBS_MULTIPLESEL);
    SendMessageA(list, LB_SETSEL, 1, 0);
    SendMessageA(list, LB_SETSEL, 1, 2);
    const std::string png = (home_.path() / "multiple.png").string();
    ASSERT_TRUE(qvplat::save_window_png(parent_, png));
    qvplat::image::Image shot = read_png(png);
    RECT frame{}, client{};
    GetWindowRect(parent_, &frame);
    GetWindowRect(list, &client);
    const int left = client.left.get() - frame.left.get() + 1, top = client.top.get() - frame.top.get() + 1;
    const int row = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    auto highlighted = [&](int index) {
        return count_rgb(shot, left, top + index * row, left + 140, top + (index + 1) * row, 0x000080);
    };
    EXPECT_GT(highlighted(0), 100 * row / 2);
    EXPECT_EQ(highlighted(1), 0);
    EXPECT_GT(highlighted(2), 100 * row / 2);
}

// Headless the box keeps its dropped state alone; its keys still open and
// close it with the notifications of a choice (Enter) or a cancel (Esc).
TEST_F(ListScrollTest, ComboBoxKeysOpenChooseAndCancel) {
    HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 150,
                                 parent_, 7, 0, nullptr);
    for (const char* text : {"Alpha", "Beta", "Gamma"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    seen().clear();
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, WPARAM>> keys;
        std::vector<int> told;
        int selected;
    };
    const Case cases[] = {
        {"F4, Down, Enter", {{WM_KEYDOWN, VK_F4}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}},
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 1},
        {"Alt+Down, Esc", {{WM_SYSKEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_ESCAPE}},
         {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}, 1},
        {"Alt+Down, Alt+Up", {{WM_SYSKEYDOWN, VK_DOWN}, {WM_SYSKEYDOWN, VK_UP}},
         {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}, 1},
        {"closed: End, Enter left to the dialog", {{WM_KEYDOWN, VK_END}, {WM_KEYDOWN, VK_RETURN}}, {CBN_SELCHANGE}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen().clear();
        for (auto [message, key] : c.keys) SendMessageA(combo, message, key, 0);
        EXPECT_EQ(told(7), c.told);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    }
    // Open, Enter and Esc are the box's own, not the dialog's (the dialog
    // asks with the message's address, any nonzero value here).
    SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
    EXPECT_TRUE(SendMessageA(combo, WM_GETDLGCODE, VK_RETURN, 1) & DLGC_WANTMESSAGE);
    SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(SendMessageA(combo, WM_GETDLGCODE, VK_RETURN, 1) & DLGC_WANTMESSAGE);
}

}  // namespace
}  // namespace qvtest
