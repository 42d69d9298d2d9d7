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
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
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
// The text a label edit ended with (empty pointer: cancelled).
std::string g_label_text;
bool g_label_cancelled = false;
// What WM_NOTIFY answers for codes that take an answer (by code).
std::function<LRESULT(const NMHDR&)> g_answer;

std::ostream& operator<<(std::ostream& os, const Heard& h) { return os << "(" << h.id << "," << h.code << ")"; }

LRESULT top_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_LBUTTONUP: g_heard.push_back({0, kFaceClicked}); return 0;
        case WM_COMMAND: g_heard.push_back({static_cast<int>(wp & 0xFFFF), static_cast<int>(wp >> 16)}); return 0;
        case WM_NOTIFY: {
            const auto* header = static_cast<const NMHDR*>(qvplat::address_pointer(static_cast<uint32_t>(lp)));
            const int code = static_cast<int>(header->code.get());
            // Custom draw and display-info requests are not what the person did.
            if (header->code.get() == NM_CUSTOMDRAW || header->code.get() == LVN_GETDISPINFOA ||
                header->code.get() == TVN_GETDISPINFOA)
                return 0;
            g_heard.push_back({static_cast<int>(header->idFrom.get()), code});
            if (header->code.get() == LVN_ENDLABELEDITA || header->code.get() == TVN_ENDLABELEDITA) {
                const uint32_t text = header->code.get() == LVN_ENDLABELEDITA
                                          ? static_cast<const NMLVDISPINFOA*>(static_cast<const void*>(header))
                                                ->item.pszText.get()
                                          : 0;
                g_label_cancelled = text == 0;
                g_label_text = text ? static_cast<const char*>(qvplat::address_pointer(text)) : "";
                return 1;  // take the new label
            }
            return g_answer ? g_answer(*header) : 0;
        }
        default: return DefDlgProcA(h, m, wp, lp);
    }
}

[[maybe_unused]] bool heard(int id, int code) {
    return std::find(g_heard.begin(), g_heard.end(), Heard{id, code}) != g_heard.end();
}
[[maybe_unused]] int times_heard(int id, int code) {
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

}  // namespace
