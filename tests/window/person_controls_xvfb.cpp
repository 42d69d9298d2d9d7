// A person at the real display uses every kind of control by mouse and
// keys: push buttons, check boxes and radio groups (clicks, Space, Tab and
// Shift+Tab, arrows in a group, Alt mnemonics, Enter for the default
// button, a press taken off the button), list views (clicks, Ctrl and
// Shift clicks, arrows, Home/End, type-ahead, a double click, F2 editing
// of a label), tree views (the plus box, +/- and arrows, type-ahead), tab
// controls (clicks on a tab, Ctrl+Tab, arrows) and toolbars with their
// tooltips. Each case checks what the window was told (WM_COMMAND and
// WM_NOTIFY codes, the control's new state) and leaves a picture as
// xvfb-controls-<case>.png. Run by ctest on a virtual X server
// (QV_TEST_XVFB=1); skipped anywhere else.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/window.h"
#include "tests/panelwnd/acts_panels.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/png_pixels.h"
#include "tests/window/person_display.h"

namespace {

using namespace win;
using namespace qvtest;

// What the top window was told: WM_COMMAND as (id, code), WM_NOTIFY as
// (id, code), in order.
struct Heard {
    int id;
    int code;
    bool operator==(const Heard& o) const { return id == o.id && code == o.code; }
};
std::vector<Heard> g_heard;
// A click on the window's own face, told as (0, kFaceClicked): the last
// step of a case, so that all before it has been taken once it is heard.
constexpr int kFaceClicked = 0x10202;
// The text a list view's label edit ended with (a null text: cancelled).
std::string g_label_text;
bool g_label_cancelled = false;
// What WM_NOTIFY answers (the list view's texts and searches).
std::function<LRESULT(const NMHDR&)> g_answer;

std::ostream& operator<<(std::ostream& os, const Heard& h) { return os << "(" << h.id << "," << h.code << ")"; }

LRESULT top_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_LBUTTONUP: g_heard.push_back({0, kFaceClicked}); return 0;
        case WM_COMMAND: g_heard.push_back({static_cast<int>(wp & 0xFFFF), static_cast<int>(wp >> 16)}); return 0;
        case WM_NOTIFY: {
            const auto* header = static_cast<const NMHDR*>(qvplat::address_pointer(static_cast<uint32_t>(lp)));
            const UINT code = header->code.get();
            if (code == LVN_ENDLABELEDITA) {
                const uint32_t text = reinterpret_cast<const NMLVDISPINFOA*>(header)->item.pszText.get();
                g_label_cancelled = text == 0;
                g_label_text = text ? static_cast<const char*>(qvplat::address_pointer(text)) : "";
            }
            const LRESULT answer = g_answer ? g_answer(*header) : 0;
            // Drawing, display-info and cache requests are not what the person did.
            if (code != NM_CUSTOMDRAW && code != LVN_GETDISPINFOA && code != TVN_GETDISPINFOA &&
                code != LVN_ODCACHEHINT)
                g_heard.push_back({static_cast<int>(header->idFrom.get()), static_cast<int>(code)});
            return answer;
        }
        default: return DefDlgProcA(h, m, wp, lp);
    }
}

bool heard(int id, int code) {
    return std::find(g_heard.begin(), g_heard.end(), Heard{id, code}) != g_heard.end();
}
int times_heard(int id, int code) {
    return static_cast<int>(std::count(g_heard.begin(), g_heard.end(), Heard{id, code}));
}

// A top-level window of the recording class (a dialog class of its own) at
// (20,20), 460x340.
HWND make_top(const char* title) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX c{};
        c.cbSize.set(sizeof c);
        c.lpfnWndProc.set(qvplat::procedure_token(top_proc));
        c.lpszClassName.set(address(low_text("PersonControlsTop")));
        c.hbrBackground.set(COLOR_BTNFACE + 1);
        c.cbWndExtra.set(DLGWINDOWEXTRA);
        registered = RegisterClassExA(&c) != 0;
    }
    g_heard.clear();
    g_label_text.clear();
    g_label_cancelled = false;
    g_answer = nullptr;
    return CreateWindowExA(0, "PersonControlsTop", title, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 460, 340,
                           0, 0, 0, nullptr);
}

HWND child(HWND top, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, top, static_cast<HMENU>(id), 0,
                           nullptr);
}

// A point of a control, on the screen: `dx`, `dy` from its window's corner.
std::pair<int, int> at(HWND h, int dx, int dy) {
    RECT r{};
    GetWindowRect(h, &r);
    return {r.left.get() + dx, r.top.get() + dy};
}

void save_picture(HWND top, const std::string& name) {
    EXPECT_TRUE(qvplat::save_window_png(top, "xvfb-controls-" + name + ".png"));
}

// ---- buttons ----------------------------------------------------------------

enum : int { kCheck = 11, kThree = 12, kRadio1 = 21, kRadio2 = 22, kRadio3 = 23, kPush = 31, kDefault = IDOK };

struct ButtonCase {
    const char* name;
    int focus;                                       // the control given the focus first (0: none)
    std::function<Steps(HWND top)> steps;
    std::vector<Heard> told;                         // in this order, nothing else of the buttons
    std::vector<std::pair<int, LRESULT>> checks;     // (id, BM_GETCHECK) afterwards
    int focused;                                     // the control with the focus afterwards
    std::vector<int> focus_path = {};                // the controls given the focus, in order
};

HWND item(HWND top, int id) { return GetDlgItem(top, id); }

const ButtonCase kButtonCases[] = {
    // A click on a check box checks it, another unchecks it.
    {"check-click", 0,
     [](HWND top) { return click_at(at(item(top, kCheck), 8, 10)) + click_at(at(item(top, kCheck), 40, 10)); },
     {{kCheck, BN_CLICKED}, {kCheck, BN_CLICKED}}, {{kCheck, BST_UNCHECKED}}, kCheck},
    // Space on the focused check box checks it; a three-state box steps
    // checked, indeterminate, unchecked.
    {"check-space", kCheck,
     [](HWND) { return keys({"space", "Tab", "space", "space", "space"}); },
     {{kCheck, BN_CLICKED}, {kThree, BN_CLICKED}, {kThree, BN_CLICKED}, {kThree, BN_CLICKED}},
     {{kCheck, BST_CHECKED}, {kThree, BST_UNCHECKED}}, kThree},
    // A click on a radio button checks it and unchecks the others.
    {"radio-click", 0, [](HWND top) { return click_at(at(item(top, kRadio2), 8, 10)); },
     {{kRadio2, BN_CLICKED}}, {{kRadio1, BST_UNCHECKED}, {kRadio2, BST_CHECKED}, {kRadio3, BST_UNCHECKED}}, kRadio2},
    // Down and Right in a group move the focus and the check to the next
    // radio button, Up back; at the end of the group they wrap.
    {"radio-arrows", kRadio1, [](HWND) { return keys({"Down", "Right", "Down", "Up"}); },
     {{kRadio2, BN_CLICKED}, {kRadio3, BN_CLICKED}, {kRadio1, BN_CLICKED}, {kRadio3, BN_CLICKED}},
     {{kRadio1, BST_UNCHECKED}, {kRadio3, BST_CHECKED}}, kRadio3},
    // Tab goes from group to group: into the radio group at its checked
    // button, and Shift+Tab back.
    {"tab-order", kThree, [](HWND) { return keys({"Tab", "Tab", "Tab", "shift+Tab", "shift+Tab", "shift+Tab"}); },
     {}, {{kRadio1, BST_CHECKED}}, kThree, {kRadio1, kPush, kDefault, kPush, kRadio1, kThree}},
    // Space and a click on a push button are a click.
    {"push-space-click", kPush,
     [](HWND top) { return keys({"space"}) + click_at(at(item(top, kPush), 30, 10)); },
     {{kPush, BN_CLICKED}, {kPush, BN_CLICKED}}, {}, kPush},
    // A press on a push button let go outside it is no click, and leaves
    // it unpushed; let go on it after leaving and coming back, it is.
    {"push-pressed-away", 0,
     [](HWND top) {
         const auto on = at(item(top, kPush), 30, 10);
         return move_to(on.first, on.second) + Steps{"mousedown", "1"} + move_to(on.first, on.second + 80) +
                Steps{"mouseup", "1"} + move_to(on.first, on.second);
     },
     {}, {}, kPush},
    {"push-pressed-back", 0,
     [](HWND top) {
         const auto on = at(item(top, kPush), 30, 10);
         return move_to(on.first, on.second) + Steps{"mousedown", "1"} + move_to(on.first, on.second + 80) +
                move_to(on.first, on.second) + Steps{"mouseup", "1"};
     },
     {{kPush, BN_CLICKED}}, {}, kPush},
    // Alt with a button's underlined letter clicks it (the check box
    // toggles); Enter is the default button's click.
    {"mnemonic-enter", kRadio1, [](HWND) { return keys({"alt+p", "alt+c", "Return"}); },
     {{kPush, BN_CLICKED}, {kCheck, BN_CLICKED}, {kDefault, BN_CLICKED}}, {{kCheck, BST_CHECKED}}, kCheck},
};

TEST(PersonButtons, ClicksKeysAndMnemonics) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    const DWORD n = BS_NOTIFY;  // focus changes are told too
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        HWND top = make_top("Buttons");
        child(top, "Button", "&Check", n | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 10, 10, 120, 20, kCheck);
        child(top, "Button", "Three", n | WS_TABSTOP | WS_GROUP | BS_AUTO3STATE, 10, 34, 120, 20, kThree);
        child(top, "Button", "Radio &1", n | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 10, 64, 120, 20, kRadio1);
        child(top, "Button", "Radio &2", n | BS_AUTORADIOBUTTON, 10, 86, 120, 20, kRadio2);
        child(top, "Button", "Radio &3", n | BS_AUTORADIOBUTTON, 10, 108, 120, 20, kRadio3);
        child(top, "Button", "&Push", n | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 10, 150, 80, 24, kPush);
        child(top, "Button", "OK", n | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 150, 80, 24, kDefault);
        SendMessageA(top, DM_SETDEFID, kDefault, 0);
        CheckRadioButton(top, kRadio1, kRadio3, kRadio1);
        if (c.focus) SetFocus(item(top, c.focus));
        g_heard.clear();
        std::vector<Heard> clicks;
        std::vector<int> focus_path;
        auto sort_out = [&] {
            clicks.clear();
            focus_path.clear();
            for (const Heard& h : g_heard) {
                if (h.code == BN_CLICKED) clicks.push_back(h);
                if (h.code == BN_SETFOCUS) focus_path.push_back(h.id);
            }
            return std::find(g_heard.begin(), g_heard.end(), Heard{0, kFaceClicked}) != g_heard.end();
        };
        const auto face = at(top, 400, 280);
        ASSERT_TRUE(person_steps(c.steps(top) + click_at(face), home.dir.path(), sort_out, top));
        sort_out();
        EXPECT_EQ(clicks, c.told);
        if (!c.focus_path.empty()) {
            EXPECT_EQ(focus_path, c.focus_path);
        }
        for (const auto& [id, state] : c.checks)
            EXPECT_EQ(SendMessageA(item(top, id), BM_GETCHECK, 0, 0), state) << "control " << id;
        EXPECT_EQ(GetFocus(), item(top, c.focused));
        for (int id : {kCheck, kThree, kRadio1, kRadio2, kRadio3, kPush, kDefault})
            EXPECT_FALSE(SendMessageA(item(top, id), BM_GETSTATE, 0, 0) & BST_PUSHED) << "control " << id;
        save_picture(top, c.name);
        DestroyWindow(top);
    }
}

// ---- list views -------------------------------------------------------------

constexpr int kList = 40;
// The rows of the owner-data list view: some names, then numbered rows.
const char* const kNames[] = {"Apple", "Apricot", "Banana", "Blackberry", "Blueberry", "Cherry", "Damson", "Date"};
constexpr int kRows = 40;
constexpr int kPerPage = 13;  // whole rows the list shows
std::string row_text(int row) {
    if (row < static_cast<int>(std::size(kNames))) return kNames[row];
    char text[16];
    std::snprintf(text, sizeof text, "Row %02d", row);
    return text;
}

// The parent's answers: each row's text, and the type-ahead search (the
// first row from iStart on, wrapping, whose text starts with the typed
// text, case-insensitively).
LRESULT list_answer(const NMHDR& h) {
    if (h.code.get() == LVN_GETDISPINFOA) {
        const auto& item = reinterpret_cast<const NMLVDISPINFOA&>(h).item;
        if ((item.mask.get() & LVIF_TEXT) && item.pszText.get() && item.cchTextMax.get() > 0) {
            const std::string text = item.iSubItem.get() == 0 ? row_text(item.iItem.get()) : "x";
            auto* out = static_cast<char*>(qvplat::address_pointer(item.pszText.get()));
            std::snprintf(out, static_cast<size_t>(item.cchTextMax.get()), "%s", text.c_str());
        }
        return 0;
    }
    if (h.code.get() == LVN_ODFINDITEMA) {
        const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(h);
        const std::string typed = static_cast<const char*>(qvplat::address_pointer(find.lvfi.psz.get()));
        for (int k = 0; k < kRows; ++k) {
            const int row = (find.iStart.get() + k) % kRows;
            const std::string text = row_text(row);
            if (text.size() >= typed.size() &&
                std::equal(typed.begin(), typed.end(), text.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return row;
        }
        return -1;
    }
    return 0;
}

std::vector<int> list_rows(HWND list, UINT which) {
    std::vector<int> rows;
    for (LRESULT r = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which); r >= 0;
         r = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(r), which))
        rows.push_back(static_cast<int>(r));
    return rows;
}

// A screen point in `row` (shown), `dx` pixels into its first column.
std::pair<int, int> row_point(HWND list, int row, int dx = 30) {
    auto* r = static_cast<RECT*>(low_block(sizeof(RECT)));
    r->left.set(LVIR_BOUNDS);
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), static_cast<LPARAM>(address(r)));
    POINT p{};
    p.x.set(r->left.get() + dx);
    p.y.set((r->top.get() + r->bottom.get()) / 2);
    ClientToScreen(list, &p);
    return {p.x.get(), p.y.get()};
}

Steps ctrl_click_at(std::pair<int, int> p, const char* key) {
    return move_to(p.first, p.second) + Steps{"keydown", key, "click", "1", "keyup", key};
}

struct ListCase {
    const char* name;
    std::function<Steps(HWND list)> steps;
    std::vector<int> selected;    // afterwards
    int focused;                  // the focused row afterwards
    std::vector<UINT> told = {};  // notifications heard (each at least once), besides state changes
    int top = -1;                 // the top row afterwards (-1: not checked)
    bool dialog = false;          // keys through the dialog manager
    const char* label = nullptr;  // the label edit's end: the text, "" when cancelled
    Steps in_label = {};          // taken once the label edit has begun
    int width = 200;              // the first column's width afterwards
};

const ListCase kListCases[] = {
    // A click selects a row; a Ctrl click adds one, a Shift click the run
    // from the last clicked row.
    {"list-click", [](HWND l) { return click_at(row_point(l, 3)); }, {3}, 3, {NM_CLICK}},
    {"list-ctrl-click",
     [](HWND l) { return click_at(row_point(l, 2)) + ctrl_click_at(row_point(l, 5), "ctrl"); }, {2, 5}, 5},
    {"list-shift-click",
     [](HWND l) { return click_at(row_point(l, 2)) + ctrl_click_at(row_point(l, 5), "shift"); }, {2, 3, 4, 5}, 5},
    // The arrows step the selection; Shift+Down widens it; End and Home go
    // to the last and first rows, PgDn to the page's bottom row.
    {"list-arrows", [](HWND l) { return click_at(row_point(l, 1)) + keys({"Down", "Down", "Up"}); }, {2}, 2},
    {"list-shift-arrows", [](HWND l) { return click_at(row_point(l, 1)) + keys({"shift+Down", "shift+Down"}); },
     {1, 2, 3}, 3},
    {"list-end", [](HWND l) { return click_at(row_point(l, 1)) + keys({"End"}); }, {kRows - 1}, kRows - 1, {},
     kRows - kPerPage},
    {"list-home-pgdn", [](HWND l) { return click_at(row_point(l, 4)) + keys({"Home", "Next"}); }, {kPerPage - 1},
     kPerPage - 1, {}, 0},
    // Ctrl with the arrows moves the focus alone; Ctrl+Space adds the
    // focused row to the selection, Space alone selects just it.
    {"list-ctrl-space",
     [](HWND l) { return click_at(row_point(l, 1)) + keys({"ctrl+Down", "ctrl+Down", "ctrl+space", "ctrl+Down"}); },
     {1, 3}, 4},
    {"list-space", [](HWND l) { return click_at(row_point(l, 1)) + keys({"ctrl+Down", "space"}); }, {2}, 2},
    // A click on the column's header is told; its divider dragged widens
    // the column.
    {"list-header-click", [](HWND l) { return click_at(at(l, 60, 8)); }, {}, -1, {LVN_COLUMNCLICK}},
    {"list-header-drag",
     [](HWND l) {
         const auto divider = at(l, 1 + 200, 8);
         return move_to(divider.first, divider.second) + Steps{"mousedown", "1"} +
                move_to(divider.first + 20, divider.second) + move_to(divider.first + 50, divider.second) +
                Steps{"mouseup", "1"};
     },
     {}, -1, {}, -1, false, nullptr, {}, 250},
    // A double click, and Enter, activate the row.
    {"list-double-click", [](HWND l) { return double_click_at(row_point(l, 4)); }, {4}, 4,
     {NM_DBLCLK, LVN_ITEMACTIVATE}},
    {"list-enter", [](HWND l) { return click_at(row_point(l, 6)) + keys({"Return"}); }, {6}, 6,
     {NM_RETURN, LVN_ITEMACTIVATE}},
    // Letters typed one after the other find the row their text begins;
    // a letter typed again after a pause starts a new search after the row.
    {"list-type-ahead", [](HWND l) { return click_at(row_point(l, 0)) + keys({"b", "l"}); },
     {3}, 3, {LVN_ODFINDITEMA}},
    {"list-type-again",
     [](HWND l) { return click_at(row_point(l, 0)) + keys({"b"}) + Steps{"sleep", "1.2"} + keys({"b"}); }, {3}, 3},
    // The wheel scrolls the list three rows a notch without selecting.
    {"list-wheel", [](HWND l) { return click_at(row_point(l, 1)) + wheel_down_at(row_point(l, 5).first, row_point(l, 5).second, 2); },
     {1}, 1, {}, 6},
    // F2 edits the focused row's label, Enter ends the edit with the new
    // text (in a dialog too); Esc cancels it.
    {"list-f2", [](HWND l) { return click_at(row_point(l, 2)) + keys({"F2", "K", "i", "w", "i", "Return"}); },
     {2}, 2, {LVN_BEGINLABELEDITA, LVN_ENDLABELEDITA}, -1, true, "Kiwi"},
    {"list-f2-esc", [](HWND l) { return click_at(row_point(l, 2)) + keys({"F2", "x", "Escape"}); },
     {2}, 2, {LVN_BEGINLABELEDITA, LVN_ENDLABELEDITA}, -1, true, ""},
    // A second click on the selected row, slower than a double click,
    // edits its label (typed into once the edit has begun).
    {"list-click-edit",
     [](HWND l) { return click_at(row_point(l, 5)) + Steps{"sleep", "0.8"} + click_at(row_point(l, 5)); },
     {5}, 5, {LVN_BEGINLABELEDITA, LVN_ENDLABELEDITA}, -1, false, "Fig", keys({"F", "i", "g", "Return"})},
};

TEST(PersonListViews, ClicksKeysTypeAheadAndLabels) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        HWND top = make_top("List view");
        g_answer = list_answer;
        HWND list = child(top, WC_LISTVIEWA, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA |
                          LVS_SHOWSELALWAYS | LVS_EDITLABELS, 10, 10, 300, 240, kList);
        child(top, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 330, 10, 80, 24, IDOK);
        auto* column = static_cast<LVCOLUMNA*>(low_block(sizeof(LVCOLUMNA)));
        column->mask.set(LVCF_TEXT | LVCF_WIDTH);
        column->cx.set(200);
        column->pszText.set(address(low_text("Name")));
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, static_cast<LPARAM>(address(column)));
        SendMessageA(list, LVM_SETITEMCOUNT, kRows, 0);
        SetFocus(list);
        ASSERT_EQ(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0), kPerPage);
        g_heard.clear();
        if (!c.in_label.empty()) {
            ASSERT_TRUE(person_steps(c.steps(list), home.dir.path(),
                                     [] { return heard(kList, static_cast<int>(LVN_BEGINLABELEDITA)); }));
        }
        auto sort_out = [&] { return std::find(g_heard.begin(), g_heard.end(), Heard{0, kFaceClicked}) != g_heard.end(); };
        ASSERT_TRUE(person_steps((c.in_label.empty() ? c.steps(list) : c.in_label) + click_at(at(top, 440, 300)),
                                 home.dir.path(), sort_out,
                                 c.dialog ? top : 0));
        EXPECT_EQ(list_rows(list, LVNI_SELECTED), c.selected);
        EXPECT_EQ(list_rows(list, LVNI_FOCUSED), c.focused < 0 ? std::vector<int>{} : std::vector<int>{c.focused});
        EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), c.width);
        for (UINT code : c.told) {
            EXPECT_TRUE(heard(kList, static_cast<int>(code))) << "code " << static_cast<int>(code);
        }
        if (c.top >= 0) {
            EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), c.top);
        }
        if (c.label) {
            EXPECT_EQ(g_label_text, c.label);
            EXPECT_EQ(g_label_cancelled, std::string(c.label).empty());
        }
        EXPECT_FALSE(heard(IDOK, BN_CLICKED));
        save_picture(top, c.name);
        DestroyWindow(top);
    }
}

// ---- tree views -------------------------------------------------------------

constexpr int kTree = 50;

// The tree: twelve roots, the first three with children ("Leek" has one of
// its own), all closed; the view shows six rows.
struct Tree {
    HWND view = 0;
    std::map<std::string, uint32_t> items;
    uint32_t add(uint32_t parent, const char* text) {
        auto* insert = static_cast<TVINSERTSTRUCTA*>(low_block(sizeof(TVINSERTSTRUCTA)));
        insert->hParent.set(parent);
        insert->hInsertAfter.set(TVI_LAST);
        insert->item.mask.set(TVIF_TEXT);
        insert->item.pszText.set(address(low_text(text)));
        const auto h = static_cast<uint32_t>(SendMessageA(view, TVM_INSERTITEMA, 0, static_cast<LPARAM>(address(insert))));
        items[text] = h;
        return h;
    }
    std::string text(uint32_t h) const {
        auto* item = static_cast<TVITEMA*>(low_block(sizeof(TVITEMA)));
        char* buffer = low_text("", 64);
        item->mask.set(TVIF_TEXT);
        item->hItem.set(h);
        item->pszText.set(address(buffer));
        item->cchTextMax.set(64);
        if (!SendMessageA(view, TVM_GETITEMA, 0, static_cast<LPARAM>(address(item)))) return "";
        return buffer;
    }
    std::string caret() const { return text(static_cast<uint32_t>(SendMessageA(view, TVM_GETNEXTITEM, TVGN_CARET, 0))); }
    std::string first_shown() const {
        return text(static_cast<uint32_t>(SendMessageA(view, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
    }
    bool expanded(const char* name) const {
        return (SendMessageA(view, TVM_GETITEMSTATE, items.at(name), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
    // A screen point on an item's text, or (`dx` < 0) that far left of it.
    std::pair<int, int> point(const char* name, int dx = 4) const {
        auto* r = static_cast<RECT*>(low_block(sizeof(RECT)));
        r->left.set(static_cast<int32_t>(items.at(name)));
        SendMessageA(view, TVM_GETITEMRECT, 1, static_cast<LPARAM>(address(r)));
        POINT p{};
        p.x.set(r->left.get() + dx);
        p.y.set((r->top.get() + r->bottom.get()) / 2);
        ClientToScreen(view, &p);
        return {p.x.get(), p.y.get()};
    }
    // The plus or minus box left of an item's text.
    std::pair<int, int> button(const char* name) const {
        return point(name, -static_cast<int>(SendMessageA(view, TVM_GETINDENT, 0, 0)) / 2);
    }
};

struct TreeCase {
    const char* name;
    std::function<Steps(const Tree&)> steps;
    const char* caret;                 // the selected item afterwards
    std::vector<const char*> open;     // the items open afterwards (the others closed)
    std::vector<UINT> told = {};       // notifications heard (each at least once)
    const char* first_shown = "Fruit";
    const char* renamed = nullptr;     // the text `renamed_item` has afterwards
    const char* renamed_item = "Leek";
};

const TreeCase kTreeCases[] = {
    // A click on the plus box opens the item without selecting it; one on
    // the minus box closes it.
    {"tree-button", [](const Tree& t) { return click_at(t.button("Vegetables")); }, "Fruit", {"Vegetables"},
     {TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}},
    {"tree-button-twice",
     [](const Tree& t) { return click_at(t.button("Fruit")) + Steps{"sleep", "0.6"} + click_at(t.button("Fruit")); },
     "Fruit", {}},
    // A click on an item's text selects it; a double click opens it.
    {"tree-click", [](const Tree& t) { return click_at(t.point("Grains")); }, "Grains", {},
     {NM_CLICK, TVN_SELCHANGINGA, TVN_SELCHANGEDA}},
    {"tree-double-click", [](const Tree& t) { return double_click_at(t.point("Vegetables")); }, "Vegetables",
     {"Vegetables"}, {NM_DBLCLK}},
    // Right opens the item, then steps into it; Left steps out, then closes.
    {"tree-right-left", [](const Tree&) { return keys({"Right", "Right", "Down", "Left"}); }, "Fruit",
     {"Fruit"}},
    {"tree-left-closes", [](const Tree&) { return keys({"Right", "Left"}); }, "Fruit", {}},
    // The keypad's + opens, - closes, * opens all below; Backspace goes to
    // the parent.
    {"tree-keypad",
     [](const Tree&) {
         return keys({"KP_Add", "KP_Subtract", "Down", "KP_Multiply", "Down", "Down", "Down", "BackSpace"});
     },
     "Leek", {"Vegetables", "Leek"}},
    // Down, End, Home and PgDn walk the rows shown.
    {"tree-walk", [](const Tree&) { return keys({"Down", "Down", "End", "Home", "Next"}); }, "Oils", {}},
    // Letters typed find the item whose text begins with them; a pause
    // starts a new search.
    {"tree-type-ahead", [](const Tree&) { return keys({"s", "w"}); }, "Sweets", {}, {}, "Oils"},
    {"tree-type-again", [](const Tree&) { return keys({"s"}) + Steps{"sleep", "1.2"} + keys({"s"}); }, "Spices", {}, {},
     "Nuts"},
    // Enter is told to the parent.
    {"tree-enter", [](const Tree&) { return keys({"Down", "Return"}); }, "Vegetables", {}, {NM_RETURN}},
    // The wheel scrolls three rows a notch.
    {"tree-wheel", [](const Tree& t) { return wheel_down_at(t.point("Grains").first, t.point("Grains").second, 1); },
     "Fruit", {}, {}, "Herbs"},
    // F2 renames the selected item.
    {"tree-f2",
     [](const Tree&) { return keys({"Down", "Right", "Down", "Down", "F2", "L", "e", "e", "k", "s", "Return"}); },
     "Leeks", {"Vegetables"}, {TVN_BEGINLABELEDITA, TVN_ENDLABELEDITA}, "Fruit", "Leeks"},
    // A click on the selected item's text renames it too, once the edit
    // appears after the double-click time.
    {"tree-click-selected",
     [](const Tree& t) {
         return click_at(t.point("Grains")) + Steps{"sleep", "0.7"} + click_at(t.point("Grains")) +
                Steps{"sleep", "1.2"} + keys({"R", "i", "c", "e", "Return"});
     },
     "Rice", {}, {TVN_BEGINLABELEDITA, TVN_ENDLABELEDITA}, "Fruit", "Rice", "Grains"},
};

TEST(PersonTreeViews, ButtonsKeysAndTypeAhead) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    const char* const roots[] = {"Fruit", "Vegetables", "Grains", "Herbs", "Nuts", "Oils",
                                 "Pulses", "Roots", "Seeds", "Spices", "Sweets", "Teas"};
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.name);
        HWND top = make_top("Tree view");
        // The new label is taken.
        g_answer = [](const NMHDR& h) -> LRESULT { return h.code.get() == TVN_ENDLABELEDITA ? 1 : 0; };
        Tree t;
        t.view = child(top, WC_TREEVIEWA, "", WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                       TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS, 10, 10, 200, 10, kTree);
        for (const char* root : roots) t.add(TVI_ROOT, root);
        for (const char* fruit : {"Apple", "Banana", "Cherry"}) t.add(t.items["Fruit"], fruit);
        t.add(t.items["Vegetables"], "Carrot");
        t.add(t.add(t.items["Vegetables"], "Leek"), "Young leek");
        t.add(t.items["Grains"], "Oats");
        // Six rows high, inside its border.
        RECT item_rect{};
        auto* r = static_cast<RECT*>(low_block(sizeof(RECT)));
        r->left.set(static_cast<int32_t>(t.items["Fruit"]));
        SendMessageA(t.view, TVM_GETITEMRECT, 0, static_cast<LPARAM>(address(r)));
        std::memcpy(&item_rect, r, sizeof item_rect);
        MoveWindow(t.view, 10, 10, 200, 6 * (item_rect.bottom.get() - item_rect.top.get()) + 4, 1);
        SendMessageA(t.view, TVM_SELECTITEM, TVGN_CARET, t.items["Fruit"]);
        SetFocus(t.view);
        g_heard.clear();
        auto done = [&] { return std::find(g_heard.begin(), g_heard.end(), Heard{0, kFaceClicked}) != g_heard.end(); };
        ASSERT_TRUE(person_steps(c.steps(t) + click_at(at(top, 440, 300)), home.dir.path(), done));
        EXPECT_EQ(t.caret(), c.caret);
        for (const auto& [name, handle] : t.items) {
            const bool open = std::find_if(c.open.begin(), c.open.end(), [&](const char* o) { return name == o; }) !=
                              c.open.end();
            EXPECT_EQ(t.expanded(name.c_str()), open) << name;
        }
        for (UINT code : c.told) {
            EXPECT_TRUE(heard(kTree, static_cast<int>(code))) << "code " << static_cast<int>(code);
        }
        EXPECT_EQ(t.first_shown(), c.first_shown);
        if (c.renamed) {
            EXPECT_EQ(t.text(t.items[c.renamed_item]), c.renamed);
        }
        save_picture(top, c.name);
        DestroyWindow(top);
    }
}

// ---- tab controls -------------------------------------------------------------

constexpr int kTabs = 60;

struct TabCase {
    const char* name;
    std::function<Steps(HWND tabs)> steps;
    int current;                 // the tab shown afterwards
    int changes;                 // TCN_SELCHANGE heard
    bool refuse_third = false;   // the parent answers TCN_SELCHANGING non-zero while the second tab is shown
};

// A screen point in tab `k`.
std::pair<int, int> tab_point(HWND tabs, int k) {
    auto* r = static_cast<RECT*>(low_block(sizeof(RECT)));
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(k), static_cast<LPARAM>(address(r)));
    POINT p{};
    p.x.set((r->left.get() + r->right.get()) / 2);
    p.y.set((r->top.get() + r->bottom.get()) / 2);
    ClientToScreen(tabs, &p);
    return {p.x.get(), p.y.get()};
}

const TabCase kTabCases[] = {
    // A click on a tab shows it and gives the control the focus.
    {"tabs-click", [](HWND t) { return click_at(tab_point(t, 2)); }, 2, 1},
    // The arrows step from tab to tab, no further than the ends; Home and
    // End go to the first and last.
    {"tabs-arrows", [](HWND) { return keys({"Right", "Right", "Right", "Right", "Left"}); }, 2, 4},
    {"tabs-home-end", [](HWND) { return keys({"End", "Home"}); }, 0, 2},
    // Two quick clicks side by side, on the edges of neighbouring tabs,
    // turn to each in turn.
    {"tabs-quick-clicks",
     [](HWND t) {
         const auto second = tab_point(t, 2);
         auto* r = static_cast<RECT*>(low_block(sizeof(RECT)));
         SendMessageA(t, TCM_GETITEMRECT, 2, static_cast<LPARAM>(address(r)));
         const int edge = second.first - (r->right.get() - r->left.get()) / 2;
         return move_to(edge - 1, second.second) + Steps{"click", "1"} + move_to(edge + 3, second.second) +
                Steps{"click", "1"};
     },
     2, 2},
    // The parent may keep the tab shown.
    {"tabs-refused", [](HWND t) { return keys({"Right"}) + click_at(tab_point(t, 2)) + keys({"Right"}); }, 1, 1, true},
};

TEST(PersonTabs, ClicksAndArrows) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    for (const TabCase& c : kTabCases) {
        SCOPED_TRACE(c.name);
        HWND top = make_top("Tabs");
        HWND tabs = child(top, "SysTabControl32", "", WS_TABSTOP, 10, 10, 300, 200, kTabs);
        for (const char* text : {"General", "Colours", "Fonts", "Printing"}) {
            auto* item = static_cast<TCITEMA*>(low_block(sizeof(TCITEMA)));
            item->mask.set(TCIF_TEXT);
            item->pszText.set(address(low_text(text)));
            SendMessageA(tabs, TCM_INSERTITEMA, 99, static_cast<LPARAM>(address(item)));
        }
        if (c.refuse_third) {
            g_answer = [tabs](const NMHDR& h) -> LRESULT {
                return h.code.get() == TCN_SELCHANGING && SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == 1;
            };
        }
        SetFocus(tabs);
        g_heard.clear();
        auto done = [&] { return std::find(g_heard.begin(), g_heard.end(), Heard{0, kFaceClicked}) != g_heard.end(); };
        ASSERT_TRUE(person_steps(c.steps(tabs) + click_at(at(top, 440, 300)), home.dir.path(), done, top));
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), c.current);
        EXPECT_EQ(times_heard(kTabs, static_cast<int>(TCN_SELCHANGE)), c.changes);
        EXPECT_EQ(GetFocus(), tabs);
        save_picture(top, c.name);
        DestroyWindow(top);
    }
}

// ---- toolbars, tooltips and labels -----------------------------------------------

constexpr int kNew = 8201, kOpen = 8202, kSave = 8204, kSaveButton = 70, kName = 71, kLabel = 72;

// A toolbar of three standard buttons (new, open, and save disabled) along
// the top, with tooltips whose texts the window gives.
HWND make_toolbar(HWND top) {
    HWND bar = child(top, TOOLBARCLASSNAMEA, "", WS_CLIPSIBLINGS | CCS_TOP | TBSTYLE_TOOLTIPS, 0, 0, 0, 0, 1);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    auto* standard = static_cast<TBADDBITMAP*>(low_block(sizeof(TBADDBITMAP)));
    standard->hInst.set(HINST_COMMCTRL);
    standard->nID.set(IDB_STD_SMALL_COLOR);
    SendMessageA(bar, TB_ADDBITMAP, 0, static_cast<LPARAM>(address(standard)));
    const std::pair<int, int> buttons[] = {{STD_FILENEW, kNew}, {STD_FILEOPEN, kOpen}, {STD_FILESAVE, kSave}};
    for (const auto& [image, command] : buttons) {
        auto* b = static_cast<TBBUTTON*>(low_block(sizeof(TBBUTTON)));
        b->iBitmap.set(image);
        b->idCommand.set(command);
        b->fsState = command == kSave ? 0 : TBSTATE_ENABLED;
        SendMessageA(bar, TB_ADDBUTTONS, 1, static_cast<LPARAM>(address(b)));
    }
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}

// The middle of toolbar button `k` on the screen (buttons of 23 pixels from x 3).
std::pair<int, int> tool_point(HWND bar, int k) { return at(bar, 3 + 23 * k + 9, 14); }

struct ToolCase {
    const char* name;
    std::function<Steps(HWND bar)> steps;
    std::vector<Heard> told;  // WM_COMMAND heard, in order
};

const ToolCase kToolCases[] = {
    // A click on a button is its command; on the disabled one nothing.
    {"toolbar-click", [](HWND b) { return click_at(tool_point(b, 1)) + click_at(tool_point(b, 2)); }, {{kOpen, 0}}},
    // A press taken off the button and let go elsewhere is no command; one
    // brought back and let go on it is.
    {"toolbar-pressed-away",
     [](HWND b) {
         const auto on = tool_point(b, 0);
         return move_to(on.first, on.second) + Steps{"mousedown", "1"} + move_to(on.first, on.second + 60) +
                Steps{"mouseup", "1"} + move_to(on.first, on.second) + Steps{"mousedown", "1"} +
                move_to(on.first + 40, on.second) + move_to(on.first, on.second) + Steps{"mouseup", "1"};
     },
     {{kNew, 0}}},
};

TEST(PersonBars, ToolbarButtonsTakeClicks) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    for (const ToolCase& c : kToolCases) {
        SCOPED_TRACE(c.name);
        HWND top = make_top("Toolbar");
        HWND bar = make_toolbar(top);
        g_heard.clear();
        auto done = [&] { return std::find(g_heard.begin(), g_heard.end(), Heard{0, kFaceClicked}) != g_heard.end(); };
        ASSERT_TRUE(person_steps(c.steps(bar) + click_at(at(top, 440, 300)), home.dir.path(), done));
        // The buttons' commands; a tip asking for its text, where the mouse
        // happened to rest long enough (as it does on a loaded machine), is none.
        std::vector<Heard> commands;
        for (const Heard& h : g_heard)
            if (h.id >= kNew && h.id <= kSave && h.code != static_cast<int>(TTN_NEEDTEXTA)) commands.push_back(h);
        EXPECT_EQ(commands, c.told);
        save_picture(top, c.name);
        DestroyWindow(top);
    }
}

// The tip's background colour, as 0xRRGGBB.
uint32_t tip_colour() {
    const COLORREF c = GetSysColor(COLOR_INFOBK);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// How much of the tip's colour the screen shows below and right of `p`.
int tip_pixels_near(std::pair<int, int> p, const std::string& picture) {
    EXPECT_TRUE(save_screen(picture));
    const qvplat::image::Image shot = read_png(picture);
    return count_rgb(shot, p.first - 20, p.second, p.first + 200, p.second + 60, tip_colour());
}

// The mouse resting on a tool shows its tip: on a toolbar button (its text
// asked of the window) and on a control the run time's tooltip window
// watches; a press on the control hides the tip again.
TEST(PersonBars, TipsShowWhereTheMouseRests) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    HWND top = make_top("Tips");
    HWND bar = make_toolbar(top);
    HWND save = child(top, "Button", "Save", WS_TABSTOP | BS_PUSHBUTTON, 20, 120, 80, 24, kSaveButton);
    HWND tips = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0x8000, 0x8000,
                                0x8000, 0x8000, top, 0, 0, nullptr);
    auto* tool = static_cast<TOOLINFO*>(low_block(sizeof(TOOLINFO)));
    tool->cbSize.set(sizeof(TOOLINFO));
    tool->uFlags.set(TTF_IDISHWND | TTF_SUBCLASS);
    tool->hwnd.set(top);
    tool->uId.set(save);
    tool->lpszText.set(address(low_text("Saves the file")));
    ASSERT_TRUE(SendMessageA(tips, TTM_ADDTOOLA, 0, static_cast<LPARAM>(address(tool))));
    g_answer = [](const NMHDR& h) -> LRESULT {
        if (h.code.get() == TTN_NEEDTEXTA)
            reinterpret_cast<NMTTDISPINFO&>(const_cast<NMHDR&>(h)).lpszText.set(address(low_text("Opens a file")));
        return 0;
    };
    g_heard.clear();

    // On the toolbar's open button.
    const auto open = tool_point(bar, 1);
    ASSERT_TRUE(person_steps(move_to(open.first, open.second), home.dir.path(),
                             [] { return heard(kOpen, static_cast<int>(TTN_NEEDTEXTA)); }));
    EXPECT_TRUE(heard(kOpen, static_cast<int>(TTN_NEEDTEXTA)));
    pump_until([] { return false; }, std::chrono::seconds(0));
    EXPECT_GT(tip_pixels_near(open, "xvfb-controls-tip-toolbar.png"), 300);

    // On the push button: the tooltip window shows, and a press hides it.
    const auto on_save = at(save, 40, 12);
    ASSERT_TRUE(person_steps(move_to(on_save.first, on_save.second), home.dir.path(),
                             [&] { return IsWindowVisible(tips) != 0; }));
    EXPECT_TRUE(IsWindowVisible(tips));
    EXPECT_GT(tip_pixels_near(on_save, "xvfb-controls-tip-button.png"), 300);
    ASSERT_TRUE(person_steps(click_at(on_save), home.dir.path(), [] { return heard(kSaveButton, BN_CLICKED); }));
    EXPECT_FALSE(IsWindowVisible(tips));
    DestroyWindow(top);
}

// A label's or group box's underlined letter with Alt gives the focus to
// the control after it; a click on a label that asks for clicks is told.
TEST(PersonBars, LabelsLeadToTheirFields) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    HWND top = make_top("Labels");
    child(top, "Static", "&Name:", SS_NOTIFY, 10, 12, 60, 16, kLabel);
    HWND name = child(top, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 80, 10, 150, 22, kName);
    HWND save = child(top, "Button", "&Save", WS_TABSTOP | BS_PUSHBUTTON, 80, 40, 80, 24, kSaveButton);
    child(top, "Button", "Shi&p by", BS_GROUPBOX, 10, 80, 150, 60, 73);
    HWND air = child(top, "Button", "Air", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 20, 96, 100, 18, 74);
    SetFocus(save);
    g_heard.clear();
    ASSERT_TRUE(person_steps(keys({"alt+n", "A", "b"}), home.dir.path(),
                             [&] { return GetWindowTextLengthA(name) == 2; }, top));
    EXPECT_EQ(GetFocus(), name);
    // A group box's letter leads into the group.
    ASSERT_TRUE(person_steps(keys({"alt+p"}) + click_at(at(top, 440, 300)), home.dir.path(),
                             [] { return heard(0, kFaceClicked); }, top));
    EXPECT_EQ(GetFocus(), air);
    ASSERT_TRUE(person_steps(click_at(at(GetDlgItem(top, kLabel), 10, 8)), home.dir.path(),
                             [] { return heard(kLabel, STN_CLICKED); }, top));
    EXPECT_TRUE(heard(kLabel, STN_CLICKED));
    save_picture(top, "labels");
    DestroyWindow(top);
}

// ---- panel controls, through a COBOL program --------------------------------------

// A COBOL program showing the panel FORM (read second from panels.bin)
// until it is closed, printing each event with a field (@EACH@) and three
// selection bytes (@S@ in Panel-3, zero bytes as "-"), and at the end the
// fields @END@.
const std::string kPanelProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. CTRLRUN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN") + qvtest::panel_items("FORM") + R"(       01  SHOWN                     PIC -(4)9.
       01  MARKS                     PIC X(3).
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + qvtest::read_panel("FORM") + R"(           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL ROUNDS > 20
               ADD 1 TO ROUNDS
               MOVE 0 TO FORM-ACTION
               CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
               MOVE FORM-EVENT TO SHOWN
               MOVE FORM-3(@S@:3) TO MARKS
               INSPECT MARKS REPLACING ALL LOW-VALUES BY "-"
               DISPLAY "EVENT " SHOWN " "
                   @EACH@
                   " " MARKS
               IF FORM-EVENT = 8003 OR FORM-EVENT = 0
                   MOVE 99 TO ROUNDS
               END-IF
           END-PERFORM
           DISPLAY @END@ "|"
           MOVE 2 TO FORM-ACTION
           CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";

// Writes MAIN and `form` to panels.bin in `dir`.
void write_panels(const std::filesystem::path& dir, BuiltPanel& form) {
    PanelBuilder main_builder("MAIN", qv::panel::kPanelMain);
    main_builder.title({"Main"});
    BuiltPanel main = main_builder.build();
    std::ofstream out(dir / "panels.bin", std::ios::binary);
    for (BuiltPanel* p : {&main, &form})
        for (auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) {
            std::vector<unsigned char> record = *item;
            record.resize(4096, ' ');
            out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        }
}

// The program, with its marks replaced (@EACH@ and @END@ first).
std::string panel_program(const std::vector<std::pair<const char*, std::string>>& marks) {
    std::string source = kPanelProgram;
    for (const auto& [mark, text] : marks)
        for (size_t at = source.find(mark); at != std::string::npos; at = source.find(mark))
            source.replace(at, std::strlen(mark), text);
    return source;
}

// How often the program has come back for the panel after an event: the
// panel's window restored again, as the journal tells.
int panel_returns(const DisplayHome& home) {
    std::ifstream journal(home.dir.path() / "journal" / "ui.log");
    int returns = 0;
    for (std::string line; std::getline(journal, line);) returns += line.find("\trestore\t") != std::string::npos;
    return returns;
}

// Compiles and runs the program with a person at the display: once its
// panel is up, each group of keys, the next only once the program has
// come back with the event the one before gives (a person looks before
// going on); then, once it has come back `returns_before_close` times,
// Alt+F4 on its own: the program ends with it, so that its key's release
// finds no window (xdotool then fails, which tells nothing). The
// program's run.
// A group may be made from the first snapshot (the screen as the panel
// came up) when the steps need to see where something is.
using Looking = std::function<Steps(const qvplat::image::Image& shown)>;

RunResult run_with_person(const std::filesystem::path& dir, const std::string& source,
                          std::vector<Steps> groups, int returns_before_close, const Looking& first = nullptr,
                          std::string* journal = nullptr) {
    DisplayHome home("up");
    const std::filesystem::path program = build_cobol(dir, "ctrlrun", source, {"qv32"});
    EXPECT_FALSE(program.empty());
    if (program.empty()) return {};
    // The person waits for what the program shows before each step, for as
    // long as xdotool may take, and gives up only once the program has ended.
    std::atomic<bool> ended{false};
    const auto waits_for = [&ended](const std::function<bool()>& shown) {
        const auto until = std::chrono::steady_clock::now() + kXdotoolBound;
        while (!shown()) {
            if (ended || std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    const auto returned = [&home](int times) { return [&home, times] { return panel_returns(home) >= times; }; };
    auto person_run = std::async(std::launch::async, [&, groups]() mutable {
        RunResult taken;
        if (first) {
            // The picture, once it is written whole.
            qvplat::image::Image shot;
            waits_for([&] {
                if (std::filesystem::exists(home.shown())) shot = read_png(home.shown().string());
                return shot.width != 0;
            });
            groups.insert(groups.begin(), first(shot));
        }
        for (size_t k = 0; k < groups.size(); ++k) {
            if (!waits_for(returned(static_cast<int>(k)))) {
                taken = {-1, "", "the program did not come back for the next keys"};
                break;
            }
            taken = person_when(home.shown(), groups[k], home.dir.path()).get();
            if (taken.exit_code != 0) break;
        }
        if (taken.exit_code == 0 && !waits_for(returned(returns_before_close)))
            taken = {-1, "", "the program did not come back before Alt+F4"};
        if (!ended) on_display(keys({"alt+F4"}), home.dir.path());
        return taken;
    });
    const RunResult r = run({"/usr/bin/timeout", program_bound(), program.string()},
                            {{"QV_HOME", home.dir.path().string()}, {"QV_HEADLESS", "\x01"}, {"QV_SCREEN", "\x01"},
                             {"QV", "\x01"}, {"QV_32L", "\x01"}},
                            dir);
    ended = true;
    EXPECT_EQ(person_run.wait_for(kXdotoolBound), std::future_status::ready);
    const RunResult xdotool = person_run.get();
    EXPECT_EQ(xdotool.exit_code, 0) << xdotool.err;
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    if (journal) {
        std::ifstream in(home.dir.path() / "journal" / "ui.log");
        journal->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return r;
}

// The panel run time at the display, worked by keys alone: Tab from the
// first field to the check box and Space checks it; Tab to the multiple
// selection list box, Space takes Red, Down twice and Space take Blue;
// Shift+Tab back past the check box and the first field, round to the
// radio buttons at the end of the tab order, where Down takes Sea; Alt+F4
// closes the panel. The program gets every choice as its fields' values.
TEST(PersonPanelControls, KeysReachTheCobolProgramsFields) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work;
    BuiltPanel form = form_panel();
    write_panels(work.path(), form);
    auto at = [](int32_t offset) { return std::to_string(offset + 1); };
    const std::string source = panel_program({
        {"@EACH@", "\"LIST \" FORM-4(@L@:4)"},
        {"@END@", "\"CHECK \" FORM-4(@C@:1) \" LIST \" FORM-4(@L@:4)\n               \" AIR \" FORM-4(@A@:1) \" SEA \" FORM-4(@B@:1)"},
        {"@C@", at(form.values[1])},
        {"@L@", at(form.values[2])},
        {"@S@", at(form.data_areas[2] + 2)},
        {"@A@", at(form.values[7])},
        {"@B@", at(form.values[8])},
    });
    // Each group but the last gives one event: the first field left, a
    // list box selection (twice).
    const RunResult r = run_with_person(work.path(), source,
                                        {keys({"Tab"}), keys({"space", "Tab", "space"}), keys({"Down", "Down", "space"}),
                                         keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Down"})},
                                        3);
    EXPECT_NE(r.out.find("EVENT -4003 LIST 0002 S-S"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CHECK 1 LIST 0002 AIR 0 SEA 1|"), std::string::npos) << r.out;
}

// FORM here: a year-first date field with its mask (field 1, HOT) and a
// tree of four items (field 2, item 1 selected, click event 900).
BuiltPanel date_and_tree_panel() {
    using namespace qv::panel;
    PanelBuilder b("FORM", kPanelPopup);
    b.title({"Form"}).working_set(1).window(10, 10, 160, 110).fields(2);
    int mask = b.add_mask(std::string("\x80\0", 2) + "XXXXXXXX");
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                   .mask_number = static_cast<unsigned char>(mask), .options = 0x8000});
    const int16_t count = 4, text_length = 8;
    b.add_control({.type = kControlTreeView, .field_number = 2, .x = 5, .y = 25, .width = 140, .height = 70,
                   .style = kTabStop | kBorder | 0x0007, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length),
                   .extension = tree_descriptor(count, text_length, 900)});
    BuiltPanel p = b.build();
    put_tree(p, 2, {{0, "Orders"}, {1, "Open"}, {1, "Shipped"}, {0, "Stock"}}, text_length);
    std::memcpy(p.panel4.data() + p.values[0], "20240101", 8);
    std::memcpy(p.panel4.data() + p.values[1], "0001", 4);
    return p;
}

// The person types a month and day into the masked date field, Tabs to
// the tree and walks it: Down twice through the open item's children,
// Left to their parent (every item of the table is marked open, the
// children too), keypad minus closes it, Down goes on to the next
// top-level item. Each selection is the tree's click event with the item's
// number as the field's value.
TEST(PersonPanelControls, MaskedDateAndTreeKeysReachTheCobolProgram) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work;
    BuiltPanel form = date_and_tree_panel();
    write_panels(work.path(), form);
    auto at = [](int32_t offset) { return std::to_string(offset + 1); };
    const std::string source = panel_program({
        {"@EACH@", "\"DATE \" FORM-4(@D@:8) \" ITEM \" FORM-4(@T@:4)"},
        {"@END@", "\"ITEM \" FORM-4(@T@:4)"},
        {"@D@", at(form.values[0])},
        {"@T@", at(form.values[1])},
        {"@S@", at(form.data_areas[1] + 2)},
    });
    const RunResult r = run_with_person(work.path(), source,
                                        {keys({"2", "2", "9", "Tab"}), keys({"Down"}), keys({"Down"}), keys({"Left"}),
                                         keys({"KP_Subtract", "Down"})},
                                        5);
    std::vector<std::string> events;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("EVENT", 0) == 0) events.push_back(line.substr(0, 35));
    const std::vector<std::string> expected = {
        "EVENT  1001 DATE 20240229 ITEM 0001",  // the typed month and day, read as the field is left
        "EVENT   900 DATE 20240229 ITEM 0002",
        "EVENT   900 DATE 20240229 ITEM 0003",
        "EVENT   900 DATE 20240229 ITEM 0001",
        "EVENT   900 DATE 20240229 ITEM 0004",
        "EVENT  8003 DATE 20240229 ITEM 0004",
    };
    EXPECT_EQ(events, expected) << r.out;
}

// The same keys given in one go while the program takes its time over
// each event (a third of a second): what the person types ahead waits
// for the program's next call and none of it is lost or reordered, the
// tree's selections each coming back as their own event.
TEST(PersonPanelControls, KeysTypedAheadOfABusyProgramAllArrive) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work;
    BuiltPanel form = date_and_tree_panel();
    write_panels(work.path(), form);
    auto at = [](int32_t offset) { return std::to_string(offset + 1); };
    std::string source = panel_program({
        {"@EACH@", "\"DATE \" FORM-4(@D@:8) \" ITEM \" FORM-4(@T@:4)"},
        {"@END@", "\"ITEM \" FORM-4(@T@:4)"},
        {"@D@", at(form.values[0])},
        {"@T@", at(form.values[1])},
        {"@S@", at(form.data_areas[1] + 2)},
    });
    const std::string busy_after = "               IF FORM-EVENT = 8003 OR FORM-EVENT = 0\n";
    source.insert(source.find(busy_after), "               CALL \"CBL_GC_NANOSLEEP\" USING 333000000\n");
    const RunResult r = run_with_person(
        work.path(), source, {keys({"2", "2", "9", "Tab", "Down", "Down", "Left", "KP_Subtract", "Down"})}, 5);
    std::vector<std::string> events;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("EVENT", 0) == 0) events.push_back(line.substr(0, 35));
    const std::vector<std::string> expected = {
        "EVENT  1001 DATE 20240229 ITEM 0001", "EVENT   900 DATE 20240229 ITEM 0002",
        "EVENT   900 DATE 20240229 ITEM 0003", "EVENT   900 DATE 20240229 ITEM 0001",
        "EVENT   900 DATE 20240229 ITEM 0004", "EVENT  8003 DATE 20240229 ITEM 0004",
    };
    EXPECT_EQ(events, expected) << r.out;
}

// The tree's items on the first picture, top to bottom, each as a point
// inside its label: the tree is the widest white box of the form, an item
// a band of its rows with text in it.
std::vector<std::pair<int, int>> tree_items_shown(const qvplat::image::Image& shown) {
    auto white = [&](int x, int y) { return rgb_at(shown, x, y) == 0xFFFFFF; };
    // The form's white boxes (a dark border on their left and some height,
    // where a window's light edges have neither): the widest is the tree.
    auto dark = [&](int x, int y) { return (rgb_at(shown, x, y) & 0xFFFFFF) < 0x404040; };
    auto edge = [&](int x, int y) { return (rgb_at(shown, x, y) & 0xFFFFFF) <= 0x808080; };
    int widest = 0, left = 0;
    std::vector<int> rows;
    for (int y = 0; y < shown.height; ++y) {
        int best = 0, best_left = 0;
        for (int x = 0, run = 0; x < shown.width; ++x) {
            run = white(x, y) ? run + 1 : 0;
            if (run > best && x - run >= 0 && edge(x - run, y) && y + 3 < shown.height &&
                white(x - run + 1, y + 3)) best = run, best_left = x - run + 1;
        }
        if (best > widest + 2) widest = best, left = best_left, rows.clear();
        if (best >= widest - 2 && best > 0 && best_left <= left + 2) rows.push_back(y);
    }
    std::vector<std::pair<int, int>> items;
    if (rows.empty()) return items;
    const int top = rows.front(), bottom = rows.back();
    int band_top = -1, band_right = -1;
    for (int y = top; y <= bottom + 1; ++y) {
        int right = -1;
        for (int x = left + 1; y <= bottom && x < left + widest - 1; ++x)
            if (dark(x, y)) right = x;
        if (right >= 0 && band_top < 0) band_top = y;
        if (right >= 0) band_right = std::max(band_right, right);
        if (right < 0 && band_top >= 0) {
            items.push_back({band_right - 2, (band_top + y - 1) / 2});
            band_top = band_right = -1;
        }
    }
    return items;
}

// The person clicks the tree's items in one go while the program takes
// its time over each event: the first click gives two events (the HOT date
// field left, the tree's selection), and every click's selection comes
// back as its own event, in the person's order.
TEST(PersonPanelControls, ClicksAheadOfABusyProgramAllArrive) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work;
    BuiltPanel form = date_and_tree_panel();
    write_panels(work.path(), form);
    auto at = [](int32_t offset) { return std::to_string(offset + 1); };
    std::string source = panel_program({
        {"@EACH@", "\"ITEM \" FORM-4(@T@:4)"},
        {"@END@", "\"ITEM \" FORM-4(@T@:4)"},
        {"@T@", at(form.values[1])},
        {"@S@", at(form.data_areas[1] + 2)},
    });
    const std::string busy_after = "               IF FORM-EVENT = 8003 OR FORM-EVENT = 0\n";
    source.insert(source.find(busy_after), "               CALL \"CBL_GC_NANOSLEEP\" USING 333000000\n");
    const Looking click_the_items = [](const qvplat::image::Image& shown) {
        const auto items = tree_items_shown(shown);
        EXPECT_EQ(items.size(), 4u) << "the tree's four items";
        Steps steps;
        if (items.size() != 4) return steps;
        for (int k : {1, 2, 3, 0}) steps = steps + click_at(items[static_cast<size_t>(k)]);
        return steps;
    };
    const RunResult r = run_with_person(work.path(), source, {}, 5, click_the_items);
    std::vector<std::string> events;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("EVENT", 0) == 0) events.push_back(line.substr(0, 21));
    const std::vector<std::string> expected = {
        "EVENT  1001 ITEM 0002",  // the first click leaves the date field and selects
        "EVENT   900 ITEM 0002", "EVENT   900 ITEM 0003",
        "EVENT   900 ITEM 0004", "EVENT   900 ITEM 0001", "EVENT  8003 ITEM 0001",
    };
    EXPECT_EQ(events, expected) << r.out;
}

// A 32x32 red picture as a 24-bit BMP file.
void red_bmp(const std::filesystem::path& file) {
    const int side = 32, row = side * 3, size = 54 + row * side;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) b[at + static_cast<size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, side, 4);
    put(22, side, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<uint32_t>(row * side), 4);
    for (size_t at = 54; at + 2 < b.size(); at += 3) b[at + 2] = 0xFF;  // blue, green, red
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), size);
}

// The person clicks a panel's picture (an image control that asks for
// clicks): the program gets the image's click event, -(6000 + its field
// number), and the edit field's text typed before it (the field is read
// as the image takes the click).
TEST(PersonPanelControls, AClickOnAPictureIsItsEvent) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work;
    red_bmp(work.path() / "red.bmp");
    using namespace qv::panel;
    PanelBuilder b("FORM", kPanelPopup);
    b.title({"Form"}).working_set(1).window(10, 10, 200, 60).fields(7);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    b.add_control({.type = kControlImage, .field_number = 7, .x = 80, .y = 5, .width = 40, .height = 30,
                   .style = 0x0100, .value_length = 200});
    BuiltPanel form = b.build();
    const std::string path = (work.path() / "red.bmp").string();
    std::memcpy(form.panel4.data() + form.values[1], path.data(), path.size());
    write_panels(work.path(), form);
    auto at = [](int32_t offset) { return std::to_string(offset + 1); };
    const std::string source = panel_program({
        {"@EACH@", "\"TEXT \" FORM-4(@T@:4)"},
        {"@END@", "\"TEXT \" FORM-4(@T@:4)"},
        {"@T@", at(form.values[0])},
        {"@S@", at(form.values[0])},
    });
    // The middle of the red the first picture shows.
    const Looking click_the_picture = [](const qvplat::image::Image& shown) {
        int left = shown.width, right = -1, top = shown.height, bottom = -1;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (rgb_at(shown, x, y) == 0xFF0000) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_GE(right, left) << "no picture on the screen";
        return keys({"A", "b"}) + click_at((left + right) / 2, (top + bottom) / 2);
    };
    const RunResult r = run_with_person(work.path(), source, {}, 1, click_the_picture);
    EXPECT_NE(r.out.find("EVENT -6007 TEXT Ab  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("EVENT  8003 TEXT Ab  "), std::string::npos) << r.out;
}

// The person types into masked fields of a panel: a telephone number
// through its mask (the full stop after it refused), and a code field that
// refuses the hyphen; each is read as Tab leaves it, and the program gets
// the digits and the code.
TEST(PersonPanelControls, TypedKeysPassTheFieldsMasksAndChecks) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work;
    using namespace qv::panel;
    constexpr int kNoAutoskip = 0x0080;
    PanelBuilder b("FORM", kPanelPopup);
    b.title({"Form"}).working_set(1).window(10, 10, 200, 60).fields(2);
    int phone = b.add_mask(std::string("\0" "9(999) 999-9999", 16));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'S',
                   .mask_number = static_cast<unsigned char>(phone), .options = kNoAutoskip});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 100, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'C', .options = kNoAutoskip});
    BuiltPanel form = b.build();
    write_panels(work.path(), form);
    auto at = [](int32_t offset) { return std::to_string(offset + 1); };
    const std::string source = panel_program({
        {"@EACH@", "\"PHONE \" FORM-4(@P@:10) \" CODE \" FORM-4(@C@:6)"},
        {"@END@", "\"CODE \" FORM-4(@C@:6)"},
        {"@P@", at(form.values[0])},
        {"@C@", at(form.values[1])},
        {"@S@", at(form.values[0])},
    });
    std::string journal;
    const RunResult r = run_with_person(
        work.path(), source,
        {keys({"parenleft", "5", "5", "5", "parenright", "space", "1", "2", "3", "minus", "4", "5", "6", "7",
               "period", "Tab", "a", "b", "minus", "1", "Tab"})},
        0, nullptr, &journal);
    EXPECT_NE(r.out.find("EVENT  8003 PHONE 5551234567 CODE ab1   "), std::string::npos) << r.out;
    size_t beeps = 0;
    for (size_t at = journal.find("\tbeep"); at != std::string::npos; at = journal.find("\tbeep", at + 1)) ++beeps;
    EXPECT_EQ(beeps, 2u) << "the full stop and the hyphen, nothing else";
}

// The table of a person's actions at the display, the keys where a person's
// differ from the scripted user's (they come through the display's key
// events and the queue's note of Alt alone): each group of keys gives its
// event once, at the program's next call, the code field read before it;
// a program busy a third of a second over each event gets the keys typed
// ahead in turn. Each event line as the program prints it, up to the code
// (the second control's value).
TEST(PersonActions, EachActionGivesItsEventOnceInTurn) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct DisplayCase {
        const char* name;
        BuiltPanel (*panel)();
        std::vector<Steps> groups;
        bool busy;
        std::vector<std::string> events;
    };
    const DisplayCase cases[] = {
        {"accelerator, menu bar by Alt+F, Esc and the Help key on the edit", acts_panel,
         {keys({"Tab", "a", "b", "c", "ctrl+o"}), keys({"alt+f", "o"}), keys({"Escape"}), keys({"F2"})},
         false,
         {"EVENT     5 CODE ABC   ", "EVENT     5 CODE ABC   ", "EVENT    88 CODE ABC   ",
          "EVENT    20 CODE ABC   ", "EVENT  8003 CODE ABC   "}},
        // The next Display enters the edit with its text selected: the key
        // typed ahead after Ctrl+O replaces it.
        {"the same keys typed ahead of a busy program", acts_panel,
         {keys({"Tab", "a", "b", "ctrl+o", "c", "F2", "Escape"})},
         true,
         {"EVENT     5 CODE AB    ", "EVENT    20 CODE C     ", "EVENT    88 CODE C     ",
          "EVENT  8003 CODE C     "}},
        {"Alt+F and Enter on the panel window itself", quiet_panel,
         {keys({"alt+f"}), keys({"Return"}), keys({"alt+f"})},
         false,
         {"EVENT    66", "EVENT    55", "EVENT    66", "EVENT  8003"}},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        BuiltPanel form = c.panel();
        write_panels(work.path(), form);
        std::string source = panel_program({
            {"@EACH@", "\"CODE \" FORM-4(" + std::to_string(form.values[1] + 1) + ":6)"},
            {"@END@", "\"END\""},
            {"@S@", "1"},
        });
        if (c.busy) {
            const std::string busy_after = "               IF FORM-EVENT = 8003 OR FORM-EVENT = 0\n";
            source.insert(source.find(busy_after), "               CALL \"CBL_GC_NANOSLEEP\" USING 333000000\n");
        }
        const int returns = static_cast<int>(c.events.size()) - 1;
        const RunResult r = run_with_person(work.path(), source, c.groups, returns);
        std::vector<std::string> events;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("EVENT", 0) == 0) events.push_back(line.substr(0, c.events.front().size()));
        EXPECT_EQ(events, c.events) << r.out;
    }
}

}  // namespace
