// Alt+Down drops a combo box's list, and the keys after it are the list's:
// letting Alt go after a chord is not a lone Alt, so the menu bar of the
// window stays closed. (The date picker's calendar drops only at a real
// display: lists_xvfb.cpp.)
#include "bars_fixture.h"
#include "qvplat/menu.h"
#include "qvplat/scripted_user.h"

namespace qvtest::bars {
namespace {

using namespace win;

constexpr uintptr_t kOpen = 40;

// A panel with the menu bar File (Open, Close) and Help.
HWND with_menu(HWND panel) {
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpen, "&Open");
    AppendMenuA(file, MF_STRING, kOpen + 1, "&Close");
    AppendMenuA(bar, MF_POPUP, static_cast<uintptr_t>(file), "&File");
    AppendMenuA(bar, MF_STRING, kOpen + 2, "&Help");
    SetMenu(panel, bar);
    return panel;
}

bool menu_chosen() {
    for (const auto& [wparam, lparam] : world().commands)
        if (lparam == 0 && (wparam & 0xFFFF) >= kOpen && (wparam & 0xFFFF) <= kOpen + 2) return true;
    return false;
}

TEST_F(BarsTest, AltDownThenTheNextKeyGoesToTheDroppedListNotTheMenuBar) {
    HWND p = with_menu(panel());
    HWND combo = child("ComboBox", WS_TABSTOP | CBS_DROPDOWNLIST, 10, 10, 150, 150, p, 101);
    for (const char* text : {"Alpha", "Beta", "Gamma"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    run_script("key Alt+Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "Down chose the next item of the list";
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0) << "Enter closed the list";
    EXPECT_FALSE(menu_chosen()) << "the menu bar took the keys";
}

// Text typed into a drop-down or simple combo box ends its selection (the
// text is no item now), and the list starts again from the text: the item
// it begins is highlighted when the list opens, the arrow keys step from it,
// from before the first item when it begins none.
TEST_F(BarsTest, TypingIntoAComboBoxsEditStartsTheListFromTheText) {
    struct Case {
        const char* why;
        DWORD style;
        const char* steps;
        LRESULT chosen;  // CB_GETCURSEL afterwards
        const char* text;
    };
    const Case cases[] = {
        {"typed, no item begun", CBS_DROPDOWN, "text \"x\"\n", CB_ERR, "x"},
        {"typed, an item begun", CBS_DROPDOWN, "text \"b\"\n", CB_ERR, "b"},
        {"typed over, then Down", CBS_DROPDOWN, "text \"x\"\nkey Down\n", 0, "Alpha"},
        {"typed over, then the list's Down", CBS_DROPDOWN, "text \"x\"\nkey Alt+Down\nkey Down\nkey Enter\n", 0, "Alpha"},
        {"an item begun, then Down", CBS_DROPDOWN, "text \"b\"\nkey Down\n", 2, "Gamma"},
        {"an item begun, then Up", CBS_DROPDOWN, "text \"ga\"\nkey Up\n", 1, "Beta"},
        {"an item begun, the list opened and taken", CBS_DROPDOWN, "text \"b\"\nkey Alt+Down\nkey Enter\n", 1, "Beta"},
        {"simple box, an item begun, then Down", CBS_SIMPLE, "text \"b\"\nkey Down\n", 2, "Gamma"},
        {"simple box, typed over, then Down", CBS_SIMPLE, "text \"x\"\nkey Down\n", 0, "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HWND p = panel();
        HWND combo = child("ComboBox", WS_TABSTOP | c.style, 10, 10, 150, 150, p, 101);
        for (const char* text : {"Alpha", "Beta", "Gamma", "Delta"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The application's selection, the last item: its text selected in the edit.
        SendMessageA(combo, CB_SETCURSEL, 3, 0);
        SetFocus(combo);
        qvplat::reset_scripted_user();
        run_script(c.steps);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.chosen);
        char text[32] = {};
        GetWindowTextA(combo, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        DestroyWindow(p);
    }
}

// Without a display the calendar stays closed and Right goes to the
// picker's own fields; letting Alt go still opens no menu.
TEST_F(BarsTest, AltDownOnADatePickerLeavesTheMenuBarClosed) {
    HWND p = with_menu(panel());
    HWND pick = child(DATETIMEPICK_CLASSA, WS_TABSTOP | DTS_SHORTDATEFORMAT, 10, 10, 150, 24, p, 101);
    SYSTEMTIME march = date_time(2024, 3, 7);
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&march));
    SetFocus(pick);
    run_script("key Alt+Down\nkey Right\nkey Enter\n");
    EXPECT_FALSE(menu_chosen()) << "the menu bar took the keys";
}

// A lone Alt still enters the menu bar: Alt, Down, Enter choose File's first item.
TEST_F(BarsTest, ALoneAltStillEntersTheMenuBar) {
    HWND p = with_menu(panel());
    HWND pick = child(DATETIMEPICK_CLASSA, WS_TABSTOP | DTS_SHORTDATEFORMAT, 10, 10, 150, 24, p, 101);
    SetFocus(pick);
    run_script("key Alt\nkey Down\nkey Enter\n");
    EXPECT_TRUE(menu_chosen());
}

}  // namespace
}  // namespace qvtest::bars
