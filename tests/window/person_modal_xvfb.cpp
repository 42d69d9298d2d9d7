// A person at the real display while a message box, a modal dialog or a
// property sheet runs over a window (or a task-modal box without an owner
// over the windows of its thread): the window beneath is disabled, so
// clicks on its fields, its menu bar and its close box reach nothing in it
// (each beeps and leaves the box in front), keys go to the box, and the
// window's own wish to focus one of its fields while the box runs is
// refused; Alt+F4 closes the box, not the window. Once the box is gone the
// window is enabled and active again with the focus in the field the person
// had clicked, and typing goes there. The screen while the box runs is kept
// as xvfb-modal-<case>.png. Run by ctest on a virtual X server
// (QV_TEST_XVFB=1); skipped anywhere else.
#include <algorithm>
#include <cstring>
#include <functional>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/property_sheet.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "tests/window/dialog_template.h"
#include "tests/window/person_display.h"

namespace {

using namespace win;
using namespace qvtest;

constexpr int kFirst = 1, kSecond = 2, kBoxEdit = 10, kMenuExit = 100;
constexpr UINT kWantSecond = 0x8000;  // the owner asks for the focus in its second field

// What the window beneath heard while the box ran: its menu's commands,
// system commands and WM_CLOSE; and what its own SetFocus got.
struct Owner {
    HWND window = 0, first = 0, second = 0;
    bool box_up = false;
    std::vector<std::pair<UINT, WPARAM>> heard_under_box;
    HWND asked_focus_answer = 1;
    int reactivations = 0, reactivated_enabled_before_the_box_went = 0;
};
Owner g_owner;
struct WhileUp;
WhileUp* g_up = nullptr;
bool box_still_there();

LRESULT owner_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        MoveWindow(h, 10, 10, 300, 190, 0);
        MoveWindow(GetDlgItem(h, kFirst), 20, 20, 200, 24, 0);
        MoveWindow(GetDlgItem(h, kSecond), 20, 70, 200, 24, 0);
        return 1;
    }
    if (m == WM_ENABLE) g_owner.box_up = wp == 0;
    if (m == WM_ACTIVATE && (wp & 0xFFFF) != WA_INACTIVE && g_up) {
        ++g_owner.reactivations;
        g_owner.reactivated_enabled_before_the_box_went += IsWindowEnabled(h) && box_still_there();
    }
    if (m == kWantSecond) {
        g_owner.asked_focus_answer = SetFocus(g_owner.second);
        return 1;
    }
    const bool menu_command = m == WM_COMMAND && lp == 0;
    if (g_owner.box_up && (menu_command || m == WM_SYSCOMMAND || m == WM_CLOSE))
        g_owner.heard_under_box.emplace_back(m, m == WM_SYSCOMMAND ? (wp & 0xFFF0) : wp);
    if (m == WM_CLOSE) DestroyWindow(h);
    return m == WM_CLOSE;
}

// The window beneath: a dialog with two fields and a menu bar (File, Exit).
HWND make_owner() {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 150, 100, "Beneath", 2);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 0, 10, 10, kFirst, "");
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 0, 10, 10, kSecond, "");
    HWND h = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(owner_proc), 0,
                                        t.bytes().size());
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kMenuExit, "E&xit");
    AppendMenuA(bar, MF_POPUP, file, "&File");
    SetMenu(h, bar);
    g_owner = Owner{};
    g_owner.window = h;
    g_owner.first = GetDlgItem(h, kFirst);
    g_owner.second = GetDlgItem(h, kSecond);
    return h;
}

std::string text_of(HWND h) {
    char text[64] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The screen point at the middle of a window.
std::pair<int, int> centre(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return {(r.left.get() + r.right.get()) / 2, (r.top.get() + r.bottom.get()) / 2};
}

// The first screen point of `h`'s frame, scanning its rows from the top,
// where the hit test answers `part`.
std::pair<int, int> point_of(HWND h, LRESULT part) {
    RECT r{};
    GetWindowRect(h, &r);
    for (int y = r.top.get(); y < r.bottom.get(); ++y)
        for (int x = r.left.get(); x < r.right.get(); x += 2)
            if (SendMessageA(h, WM_NCHITTEST, 0, static_cast<LPARAM>((x & 0xFFFF) | (y << 16))) == part)
                return {x + 4, y + 4};
    return {-1, -1};
}

int beeps() {
    int n = 0;
    for (const std::string& line : qvplat::read_ui_journal()) n += line.find("\tbeep\t") != std::string::npos;
    return n;
}

// The person clicks into the first field of the window beneath, and the
// click is handled before anything else happens: the focus starts in the
// second field, so only the click itself can bring it to the first. (The
// new window focuses its first field itself; a wait on that alone could end
// before the click was handled, and the click would then land on the window
// beneath once a box disabled it, beeping once more.)
void click_into_the_first_field(const DisplayHome& home) {
    SetFocus(g_owner.second);
    ASSERT_EQ(GetFocus(), g_owner.second);
    ASSERT_TRUE(person_steps(click_at(centre(g_owner.first)), home.dir.path(),
                             [&] { return GetFocus() == g_owner.first; }));
}

// ---- the boxes ----

// The modal dialog: an edit (focused) with OK and Cancel, on the right of the screen.
LRESULT box_dialog_proc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) {
        MoveWindow(h, 360, 150, 240, 130, 0);
        return 1;
    }
    if (m == WM_COMMAND && ((wp & 0xFFFF) == IDOK || (wp & 0xFFFF) == IDCANCEL)) {
        EndDialog(h, static_cast<intptr_t>(wp & 0xFFFF));
        return 1;
    }
    return 0;
}

intptr_t run_dialog(HWND owner) {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 120, 60, "Modal", 3);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 8, 8, 100, 12, kBoxEdit, "");
    t.item(0x80, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 30, 40, 14, IDOK, "OK");
    t.item(0x80, WS_VISIBLE | WS_TABSTOP, 60, 30, 40, 14, IDCANCEL, "Cancel");
    return DialogBoxIndirectParamA(0, t.bytes().data(), owner, qvplat::procedure_token(box_dialog_proc), 0,
                                   t.bytes().size());
}

LRESULT page_proc(HWND h, UINT m, WPARAM, LPARAM) {
    if (m == WM_INITDIALOG) return 1;
    if (m == WM_NOTIFY) SetWindowLongA(h, DWL_MSGRESULT, 0);
    return 0;
}

intptr_t run_sheet(HWND owner) {
    DialogTemplate t(WS_CHILD | WS_CAPTION, 0, 0, 120, 50, "Page", 1, 8, "MS Sans Serif", TemplateForm::extended);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 8, 8, 100, 12, kBoxEdit, "");
    void* block = low_block(t.bytes().size());
    std::memcpy(block, t.bytes().data(), t.bytes().size());
    auto* page = static_cast<PROPSHEETPAGEA*>(low_block(sizeof(PROPSHEETPAGEA)));
    page->dwSize.set(sizeof *page);
    page->dwFlags.set(PSP_DLGINDIRECT);
    page->pResource.set(address(block));
    page->pfnDlgProc.set(qvplat::procedure_token(page_proc));
    auto* header = static_cast<PROPSHEETHEADERA*>(low_block(sizeof(PROPSHEETHEADERA)));
    header->dwSize.set(sizeof *header);
    header->dwFlags.set(PSH_PROPSHEETPAGE);
    header->hwndParent.set(owner);
    header->pszCaption.set(address(low_text("Sheet")));
    header->nPages.set(1);
    header->ppsp.set(address(page));
    return PropertySheetA(header);
}

// Another window of the program, beside the window beneath and under the
// right of the screen, where the dialog box shows: a field filling it.
HWND g_other = 0;

LRESULT other_proc(HWND h, UINT m, WPARAM, LPARAM) {
    if (m == WM_INITDIALOG) {
        MoveWindow(h, 330, 120, 300, 220, 0);
        MoveWindow(GetDlgItem(h, kFirst), 0, 0, 290, 190, 0);
        return 1;
    }
    return 0;
}

HWND make_other() {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 150, 100, "Other", 1);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE, 0, 0, 10, 10, kFirst, "");
    return CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(other_proc), 0,
                                      t.bytes().size());
}

// Whether the top-level window `a` is in front of `b`.
bool above(HWND a, HWND b) {
    for (HWND t = GetWindow(a, GW_HWNDFIRST); t; t = GetWindow(t, GW_HWNDNEXT)) {
        if (t == a) return true;
        if (t == b) return false;
    }
    return false;
}

// ---- the person while the box runs, taken from a timer of the box's loop ----

// The person's clicks on the window beneath and keys while the box runs:
// a click in the second field, typing, a click on the menu bar and one on
// the close box.
Steps at_the_window_beneath() {
    return click_at(centre(g_owner.second)) + keys({"z", "z"}) + click_at(point_of(g_owner.window, HTMENU)) +
           click_at(point_of(g_owner.window, HTCLOSE));
}
constexpr int kClicksOnOwner = 3;

struct WhileUp {
    const char* name = "";
    Steps (*first)() = at_the_window_beneath;  // the person's steps while the box runs
    int clicks = kClicksOnOwner;                // how many of them are presses on the window beneath
    Steps (*answer)() = nullptr;                // what ends the box
    int stage = 0;
    std::future<RunResult> xdotool;
    std::chrono::steady_clock::time_point taken;  // when xdotool was done with the steps of this stage
    // Seen once the person's clicks and keys on the window beneath were handled.
    HWND box = 0, active = 0, focus = 0;  // the box, and what was active and focused
    std::string focus_text, second_text;
    bool owner_enabled = true, focus_in_box = false, pictured = false, box_over_other = false, box_over_owner = false;
    int beeps = 0;
    RunResult first_steps, answer_steps;
};

// Whether the box is there and its destruction has not begun.
bool box_still_there() {
    if (!g_up->box || !IsWindow(g_up->box)) return false;
    const std::string destroyed = "\tdestroy\t" + qvplat::hex_field(g_up->box);
    for (const std::string& line : qvplat::read_ui_journal())
        if (line.find(destroyed) != std::string::npos) return false;
    return true;
}

void while_up(HWND, UINT, uintptr_t, DWORD) {
    WhileUp& u = *g_up;
    const HWND active = GetActiveWindow();
    if (u.stage == 0) {
        // The box is up once something other than the window beneath is active.
        if (!active || active == g_owner.window || !IsWindowVisible(active)) return;
        u.box = active;
        // The window beneath asks for the focus in its second field.
        PostMessageA(g_owner.window, kWantSecond, 0, 0);
        const Steps steps = u.first();
        const std::filesystem::path dir = qvplat::get_env("QV_HOME").value_or(".");
        u.xdotool = std::async(std::launch::async, [steps, dir] { return on_display(steps, dir); });
        u.stage = 1;
        return;
    }
    // The steps reach the box's loop only while it turns: each stage waits
    // for xdotool to be done with them (it bounds itself), then for them
    // to be handled, within a bound that counts from there.
    if (u.taken == std::chrono::steady_clock::time_point{}) {
        if (!finished(u.xdotool)) return;
        u.taken = std::chrono::steady_clock::now();
    }
    const bool late = std::chrono::steady_clock::now() - u.taken > kHandledWithin;
    if (u.stage == 1) {
        // Ready once every click on the window beneath has been handled
        // (each beeps); a click that went astray fails the test instead
        // of hanging it.
        if (!late && beeps() < u.clicks) return;
        u.first_steps = u.xdotool.get();
        u.beeps = beeps();
        u.active = active;
        u.focus = GetFocus();
        u.focus_in_box = u.focus == u.box || IsChild(u.box, u.focus);
        u.focus_text = text_of(u.focus);
        u.second_text = text_of(g_owner.second);
        u.owner_enabled = IsWindowEnabled(g_owner.window) != 0;
        u.box_over_other = g_other && above(u.box, g_other);
        u.box_over_owner = above(u.box, g_owner.window);
        u.pictured = save_screen(std::string("xvfb-modal-") + u.name + ".png");
        const Steps answer = u.answer();
        const std::filesystem::path dir = qvplat::get_env("QV_HOME").value_or(".");
        u.xdotool = std::async(std::launch::async, [answer, dir] { return on_display(answer, dir); });
        u.taken = {};
        u.stage = 2;
        return;
    }
    // An answer that went astray ends the box, so that the test fails
    // instead of hanging.
    if (u.stage == 2 && late && IsWindow(u.box)) {
        ADD_FAILURE() << "the person's answer did not end the box";
        EndDialog(u.box, -2);
    }
}

TEST(PersonModal, TheWindowBeneathABoxTakesNoInputAndGetsTheFocusBackAfter) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct Case {
        const char* name;
        std::function<intptr_t(HWND)> run;
        Steps (*answer)();          // what ends the box, once it is up
        intptr_t result;            // what the box answers
        const char* focus_text;     // the text of what has the focus in the box
    };
    const Case cases[] = {
        // Alt+F4 after a click on the window beneath closes the box (as OK).
        {"message-box", [](HWND o) { return MessageBoxA(o, "Saved.", "Box", MB_OK); },
         [] { return click_at(centre(g_owner.first)) + keys({"alt+F4"}); }, IDOK, "OK"},
        // A task-modal box without an owner keeps the person out of every
        // window of its thread; Enter is OK.
        {"task-modal-box", [](HWND) { return MessageBoxA(0, "Saved.", "Box", MB_OK | MB_TASKMODAL); },
         [] { return keys({"Return"}); }, IDOK, "OK"},
        // So does a system-modal one (the run time's own boxes: the help
        // error box, the version box), staying in front of the clicks.
        {"system-modal-box", [](HWND) { return MessageBoxA(0, "Saved.", "Box", MB_OK | MB_SYSTEMMODAL); },
         [] { return keys({"Return"}); }, IDOK, "OK"},
        // The keys typed went into the dialog's own field; Enter is OK.
        {"dialog", run_dialog, [] { return keys({"Return"}); }, IDOK, "zz"},
        // The page's field has the keys; Alt+F4 cancels the sheet.
        {"sheet", run_sheet, [] { return click_at(centre(g_owner.first)) + keys({"alt+F4"}); }, 0, "zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayHome home;
        HWND owner = make_owner();
        click_into_the_first_field(home);
        WhileUp up;
        up.name = c.name;
        up.answer = c.answer;
        g_up = &up;
        const uintptr_t timer = SetTimer(0, 0, 20, qvplat::timer_procedure_token(while_up));
        const intptr_t result = c.run(owner);
        KillTimer(0, timer);
        ASSERT_EQ(up.stage, 2);
        ASSERT_EQ(up.xdotool.wait_for(kXdotoolBound), std::future_status::ready);
        up.answer_steps = up.xdotool.get();
        EXPECT_EQ(up.first_steps.exit_code, 0) << up.first_steps.err;
        EXPECT_EQ(up.answer_steps.exit_code, 0) << up.answer_steps.err;

        // While the box ran: it stayed active with the focus, the window
        // beneath stayed disabled, refused its own focus wish, and each
        // click on it beeped and reached nothing.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(up.active, up.box);
        EXPECT_TRUE(up.box_over_owner);
        EXPECT_TRUE(up.focus_in_box) << up.focus;
        EXPECT_EQ(up.focus_text, c.focus_text);
        EXPECT_EQ(g_owner.asked_focus_answer, 0u);
        EXPECT_FALSE(up.owner_enabled);
        EXPECT_EQ(up.beeps, kClicksOnOwner);
        EXPECT_EQ(up.second_text, "");
        EXPECT_TRUE(g_owner.heard_under_box.empty()) << g_owner.heard_under_box.front().first;
        EXPECT_TRUE(up.pictured);

        // After it: the window beneath is there, enabled and active, with
        // the focus back in the first field, and the person's typing goes there.
        ASSERT_TRUE(IsWindow(owner));
        // Enabled and activated once, while the box was still there.
        EXPECT_EQ(g_owner.reactivations, 1);
        EXPECT_EQ(g_owner.reactivated_enabled_before_the_box_went, 1);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_EQ(GetFocus(), g_owner.first);
        EXPECT_TRUE(person_steps(keys({"c", "d"}), home.dir.path(), [&] { return text_of(g_owner.first) == "cd"; }));
        EXPECT_EQ(text_of(g_owner.first), "cd");
        EXPECT_EQ(text_of(g_owner.second), "");
        DestroyWindow(owner);
        g_up = nullptr;
    }
}

// The person clicks the other window of the program, which comes in front
// of the dialog box; a click on the window beneath brings the box back to
// the front, active, and the person's typing goes into it; the other
// window's field gets nothing.
Steps away_and_back() {
    return click_at(340, 325) + click_at(centre(g_owner.second)) + keys({"z", "z"}) +
           click_at(point_of(g_owner.window, HTMENU));
}

TEST(PersonModal, AClickOnTheWindowBeneathBringsItsBoxBackToTheFront) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home;
    g_other = make_other();
    HWND owner = make_owner();
    click_into_the_first_field(home);
    WhileUp up;
    up.name = "box-back";
    up.first = away_and_back;
    up.clicks = 2;
    up.answer = [] { return keys({"Return"}); };
    g_up = &up;
    const uintptr_t timer = SetTimer(0, 0, 20, qvplat::timer_procedure_token(while_up));
    EXPECT_EQ(run_dialog(owner), IDOK);
    KillTimer(0, timer);
    ASSERT_EQ(up.stage, 2);
    ASSERT_EQ(up.xdotool.wait_for(kXdotoolBound), std::future_status::ready);
    EXPECT_EQ(up.first_steps.exit_code, 0) << up.first_steps.err;
    EXPECT_EQ(up.xdotool.get().exit_code, 0);
    EXPECT_EQ(up.beeps, 2);
    EXPECT_EQ(up.active, up.box);
    EXPECT_TRUE(up.box_over_other);
    EXPECT_EQ(up.focus_text, "zz");
    EXPECT_EQ(text_of(GetDlgItem(g_other, kFirst)), "");
    EXPECT_EQ(up.second_text, "");
    EXPECT_TRUE(up.pictured);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), g_owner.first);
    DestroyWindow(owner);
    DestroyWindow(g_other);
    g_other = 0;
    g_up = nullptr;
}

}  // namespace
