// A person at the real display uses the lists: a combo box's list drops
// under it (with a scroll bar when it holds more than it shows) and is
// chosen from by mouse and keys, list boxes scroll by their bar, the wheel
// and the keys, the open dialog's file list scrolls, and a date picker's
// month calendar drops and sets the date. Under a virtual X server with
// xdotool as the person; each case checks what the program was told
// (notifications, selection, date) and leaves a picture of the list or
// calendar open as lists-<case>.png in the working folder. Run by ctest
// on a virtual X server (QV_TEST_XVFB=1); skipped anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "qvplat/common_controls.h"
#include "qvplat/common_dialogs.h"
#include "qvplat/controls.h"
#include "qvplat/display.h"
#include "qvplat/environment.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/png_pixels.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/tempdir.h"
#include "tests/window/dialog_template.h"
#include "tests/window/person_display.h"
#include "tests/window/scroll_controls.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

using namespace qvtest;

// A private home on a 640x480 screen whose scripted user only takes a
// snapshot at the first wait (the window is up); the person does the rest.
struct Home : DisplayHome {
    std::string name;
    explicit Home(std::string case_name) : DisplayHome("up"), name(std::move(case_name)) {}
    // Where the picture of the open list goes, kept beside the test too.
    fs::path picture() const { return dir.path() / ("lists-" + name + ".png"); }
    qvplat::image::Image open_picture() const {
        std::error_code ec;
        fs::copy_file(picture(), "lists-" + name + ".png", fs::copy_options::overwrite_existing, ec);
        return qvtest::read_png(picture().string());
    }
};

// What the window under test was told, by the control's identifier.
struct Told {
    std::vector<int> codes;  // WM_COMMAND codes and WM_NOTIFY codes (as int)
    int parent_presses = 0;  // presses that reached the window itself
    int menu_commands = 0;   // items chosen from the window's menu bar
    fs::path picture;        // taken once when a list or calendar has dropped
    bool pictured = false;
};
Told g_told;

constexpr UINT kTakePicture = 0x8001;  // WM_APP + 1

// The screen as the person sees it, saved once.
void take_picture() {
    if (g_told.pictured || g_told.picture.empty()) return;
    g_told.pictured = save_screen(g_told.picture);
}

LRESULT parent_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_COMMAND:
            if (lp == 0) ++g_told.menu_commands;
            g_told.codes.push_back(static_cast<int>(wp >> 16));
            // The list shows once the notification is answered.
            if ((wp >> 16) == CBN_DROPDOWN) PostMessageA(h, kTakePicture, 0, 0);
            return 0;
        case WM_NOTIFY: {
            const auto* header = static_cast<const NMHDR*>(qvplat::address_pointer(static_cast<uint32_t>(lp)));
            const int code = static_cast<int>(header->code.get());
            g_told.codes.push_back(code);
            if (code == static_cast<int>(DTN_DROPDOWN)) PostMessageA(h, kTakePicture, 0, 0);
            return 0;
        }
        case kTakePicture: take_picture(); return 0;
        case WM_LBUTTONDOWN: ++g_told.parent_presses; return 0;
        default: return DefWindowProcA(h, m, wp, lp);
    }
}

// A plain top-level window of the recording class at (20,20), 400x300.
HWND recording_window(const Home& home) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX c{};
        c.cbSize.set(sizeof c);
        c.lpfnWndProc.set(qvplat::procedure_token(parent_proc));
        c.lpszClassName.set(address(low_text("ListsParent")));
        c.hbrBackground.set(COLOR_BTNFACE + 1);
        registered = RegisterClassExA(&c) != 0;
    }
    g_told = Told{};
    g_told.picture = home.picture();
    return CreateWindowExA(0, "ListsParent", "Lists", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 400, 300, 0,
                           0, 0, nullptr);
}

// A control's window rectangle on the screen (the display window shows
// the screen from its corner).
RECT screen_rect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// Runs the loop until xdotool is done and `settled` holds (at most 30 s).
template <typename Settled>
void run_until(std::future<qvtest::RunResult>& xdotool, Settled settled) {
    pump_until([&] { return finished(xdotool) && settled(); }, std::chrono::seconds(30));
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
}

// Pixels of the classic look in the pictures.
constexpr uint32_t kHighlight = 0x000080, kButtonFace = 0xC0C0C0, kWindow = 0xFFFFFF;

// A drop-down list combo box of twenty items ("Item 00" ...), the first
// selected, asked 150 pixels high: its list shows nine rows of 13 pixels
// under the 21-pixel field, with a scroll bar.
struct ComboCase {
    const char* name;
    // The steps, given the combo box's screen rectangle and its list's row height.
    std::function<Steps(const RECT&, int)> steps;
    std::vector<int> told;  // after the window's first notifications
    int selected;
    int parent_presses = 0;
};

const int kDrop = CBN_DROPDOWN, kChange = CBN_SELCHANGE, kOk = CBN_SELENDOK, kCancel = CBN_SELENDCANCEL,
          kClose = CBN_CLOSEUP;

const ComboCase kComboCases[] = {
    // A click on the arrow drops the list; a click on its third row chooses it.
    {"combo-click",
     [](const RECT& r, int row) {
         return click_at(r.right.get() - 8, r.top.get() + 10) +
                click_at(r.left.get() + 30, r.bottom.get() + 1 + row * 2 + row / 2);
     },
     {kDrop, kChange, kOk, kClose},
     2},
    // The wheel and the bar's down arrow scroll the list: two notches of
    // three rows and one row make row 7 the first shown, which a click on
    // the first row chooses.
    {"combo-scroll",
     [](const RECT& r, int row) {
         const int list_top = r.bottom.get() + 1;
         return click_at(r.left.get() + 30, r.top.get() + 10) + wheel_down_at(r.left.get() + 30, list_top + 20, 2) +
                click_at(r.right.get() - 8, list_top + 9 * row - 6) + click_at(r.left.get() + 30, list_top + row / 2);
     },
     {kDrop, kChange, kOk, kClose},
     7},
    // F4 drops it, Down twice steps the selection in the list, Enter takes
    // it; Alt+Down drops it again and Esc closes it, the selection kept.
    {"combo-keys",
     [](const RECT&, int) { return keys({"F4", "Down", "Down", "Return", "alt+Down", "Escape"}); },
     {kDrop, kChange, kChange, kOk, kClose, kDrop, kCancel, kClose},
     2},
    // A press on the field dropping the list, dragged down to its fifth row
    // and let go there, chooses that row.
    {"combo-drag",
     [](const RECT& r, int row) {
         const std::string x = std::to_string(r.left.get() + 30);
         return Steps{"mousemove", "--window", "%1", x, std::to_string(r.top.get() + 10), "mousedown", "1",
                      "mousemove", "--window", "%1", x, std::to_string(r.bottom.get() + 1 + 2 * row),
                      "mousemove", "--window", "%1", x, std::to_string(r.bottom.get() + 1 + 4 * row + row / 2),
                      "mouseup", "1"};
     },
     {kDrop, kChange, kOk, kClose},
     4},
    // A press outside the open list closes it unchosen and goes no further.
    {"combo-outside",
     [](const RECT& r, int) {
         return click_at(r.right.get() - 8, r.top.get() + 10) + click_at(r.right.get() + 100, r.top.get());
     },
     {kDrop, kCancel, kClose},
     0},
};

TEST(ListsAtDisplay, ComboBoxListDropsAndChooses) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const ComboCase& c : kComboCases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        HWND top = recording_window(home);
        HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                                     CBS_DROPDOWNLIST, 20, 20, 150, 150, top, 7, 0, nullptr);
        for (int i = 0; i < 20; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "Item %02d", i);
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        g_told.codes.clear();
        const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(row, 0);
        auto xdotool = person(c.steps(screen_rect(combo), row), home);
        run_until(xdotool, [&] { return g_told.codes.size() >= c.told.size() && g_told.codes.back() == kClose; });
        std::vector<int> told;
        for (int code : g_told.codes)
            if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS) told.push_back(code);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
        EXPECT_EQ(g_told.parent_presses, c.parent_presses);
        // The list dropped under the field, nine rows high with its bar:
        // the selected row highlighted, the rest white, the bar's face grey.
        ASSERT_TRUE(g_told.pictured);
        qvplat::image::Image shot = home.open_picture();
        const RECT r = screen_rect(combo);
        const int left = r.left.get(), below = r.bottom.get();
        EXPECT_GT(qvtest::count_rgb(shot, left, below, left + 150, below + 9 * row, kWindow), 60 * 9 * row / 2);
        EXPECT_GT(qvtest::count_rgb(shot, left, below, left + 134, below + 9 * row, kHighlight), 100 * row / 2);
        EXPECT_GT(qvtest::count_rgb(shot, left + 134, below, left + 150, below + 9 * row, kButtonFace), 200);
        DestroyWindow(top);
    }
}

std::string g_combo_text;

// A dialog with a drop-down combo box (an edit and a list) and OK as its
// default button; what the box told, the answer the dialog ends with.
LRESULT combo_dialog(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) {
        for (const char* text : {"Item 00", "Item 01", "Item 02", "Item 03", "Item 04"})
            SendDlgItemMessageA(h, 101, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageA(h, 101, CB_SETCURSEL, 0, 0);
        SetTimer(h, 1, 20000, 0);
        return 1;
    }
    if (m == WM_TIMER) EndDialog(h, -2);
    if (m == kTakePicture) take_picture();
    if (m == WM_COMMAND && (wp & 0xFFFF) == 101) {
        const auto code = static_cast<UINT>(wp >> 16);
        if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS && code != CBN_EDITCHANGE && code != CBN_EDITUPDATE)
            g_told.codes.push_back(static_cast<int>(code));
        if (code == CBN_DROPDOWN) PostMessageA(h, kTakePicture, 0, 0);
    }
    if (m == WM_COMMAND && ((wp & 0xFFFF) == IDOK || (wp & 0xFFFF) == IDCANCEL)) {
        char text[32] = {};
        GetDlgItemTextA(h, 101, text, sizeof text);
        g_combo_text = text;
        EndDialog(h, static_cast<intptr_t>(wp & 0xFFFF));
    }
    return 0;
}

// In a dialog, Enter and Esc belong to the open list, typing into the box's
// edit with the list open highlights the item the text begins, and Enter
// at the end presses OK; the edit's text is what the dialog reads then.
TEST(ListsAtDisplay, ComboBoxListInADialogTakesEnterAndEsc) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct Case {
        const char* name;
        Steps steps;
        std::vector<int> told;
        const char* text;
    };
    const Case cases[] = {
        // F4 (at the edit) drops it, Down steps to the second item, Enter
        // takes it and the dialog stays; Alt+Down drops it again and Esc
        // closes it, the dialog still there.
        {"combo-dialog", keys({"F4", "Down", "Return", "alt+Down", "Escape", "Return"}),
         {kDrop, kChange, kOk, kClose, kDrop, kCancel, kClose}, "Item 01"},
        // Typed "item 03" highlights Item 03, which Enter takes whole.
        {"combo-typed", keys({"F4", "i", "t", "e", "m", "space", "0", "3", "Return", "Return"}),
         {kDrop, kChange, kOk, kClose}, "Item 03"},
        // A text no item begins highlights none: Enter keeps what was typed.
        {"combo-typed-other", keys({"F4", "z", "e", "d", "Return", "Return"}), {kDrop, kOk, kClose}, "zed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        g_told = Told{};
        g_told.picture = home.picture();
        qvtest::DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 180, 100, "Choose", 3);
        t.item(0x85, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 8, 8, 100, 80, 101, "")
            .item(0x80, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 8, 50, 14, IDOK, "OK")
            .item(0x80, WS_VISIBLE | WS_TABSTOP, 120, 26, 50, 14, IDCANCEL, "Cancel");
        auto xdotool = person(c.steps, home);
        intptr_t answer = DialogBoxIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(combo_dialog), 0,
                                                  t.bytes().size());
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        EXPECT_EQ(answer, IDOK);
        EXPECT_EQ(g_told.codes, c.told);
        EXPECT_EQ(g_combo_text, c.text);
        ASSERT_TRUE(g_told.pictured);
        home.open_picture();
    }
}

// A list box of fifty rows ("Row 00" ...), 150x200 pixels with a border:
// fifteen rows of 13 pixels show, the bar's arrows 16 pixels long.
struct ListCase {
    const char* name;
    std::function<Steps(const RECT&)> steps;
    int top;       // the first row shown afterwards (-1: three and a page)
    int selected;  // the selection afterwards (-1: none)
    int changes;   // LBN_SELCHANGE told
};

const ListCase kListCases[] = {
    // Three clicks on the down arrow, one on the track below the box: three
    // rows, then a page (the rows shown less one).
    {"listbox-bar",
     [](const RECT& r) {
         const int x = r.right.get() - 9, arrow = r.bottom.get() - 9;
         return click_at(x, arrow) + click_at(x, arrow) + click_at(x, arrow) + click_at(x, r.bottom.get() - 40);
     },
     -1, -1, 0},
    // The box dragged to the end of the track shows the last page.
    {"listbox-thumb",
     [](const RECT& r) {
         const int x = r.right.get() - 9;
         return Steps{"mousemove", "--window", "%1", std::to_string(x), std::to_string(r.top.get() + 22),
                      "mousedown", "1", "mousemove", "--window", "%1", std::to_string(x),
                      std::to_string(r.top.get() + 100), "mousemove", "--window", "%1", std::to_string(x),
                      std::to_string(r.bottom.get() - 3), "mouseup", "1"};
     },
     35, -1, 0},
    // Two notches of the wheel: six rows.
    {"listbox-wheel", [](const RECT& r) { return wheel_down_at(r.left.get() + 40, r.top.get() + 40, 2); }, 6, -1, 0},
    // A click on the first row, End, Up: the selection stays in view.
    {"listbox-keys",
     [](const RECT& r) { return click_at(r.left.get() + 40, r.top.get() + 6) + keys({"End", "Up"}); }, 35, 48, 3},
};

TEST(ListsAtDisplay, ListBoxScrolls) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        HWND top = recording_window(home);
        HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 20,
                                    20, 150, 200, top, 8, 0, nullptr);
        for (int i = 0; i < 50; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "Row %02d", i);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        ASSERT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 13);
        RECT client{};
        GetClientRect(list, &client);
        const int expected_top = c.top >= 0 ? c.top : 3 + client.bottom.get() / 13 - 1;
        auto xdotool = person(c.steps(screen_rect(list)), home);
        run_until(xdotool, [&] { return SendMessageA(list, LB_GETTOPINDEX, 0, 0) == expected_top; });
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), expected_top);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(std::count(g_told.codes.begin(), g_told.codes.end(), LBN_SELCHANGE), c.changes);
        EXPECT_EQ(GetScrollPos(list, SB_VERT), expected_top);
        // The rows shown are the ones scrolled to: the list's white with
        // its bar's grey face beside it.
        take_picture();
        qvplat::image::Image shot = home.open_picture();
        const RECT r = screen_rect(list);
        EXPECT_GT(qvtest::count_rgb(shot, r.left.get(), r.top.get(), r.right.get() - 17, r.bottom.get(), kWindow),
                  100 * 150);
        EXPECT_GT(qvtest::count_rgb(shot, r.right.get() - 17, r.top.get(), r.right.get(), r.bottom.get(), kButtonFace),
                  400);
        DestroyWindow(top);
    }
}

// The open dialog on a folder of forty files (f00.txt ...): its list shows
// "[..]" and the files, twelve rows of 13 pixels from (123,142) on the
// screen; the name field has the focus.
struct FileListCase {
    const char* name;
    Steps steps;
    const char* chosen;
    bool filters = false;  // "Text files" (*.txt) and "All files" (*.*) offered
};

const FileListCase kFileListCases[] = {
    // Three notches of the wheel over the list scroll nine rows; a double
    // click on the first row shown chooses it.
    {"file-wheel", wheel_down_at(180, 160, 3) + double_click_at(180, 148), "f08.txt"},
    // A click in the list, End: the last file, shown and named; Enter opens it.
    {"file-keys", click_at(180, 148) + keys({"End", "Return"}), "f39.txt"},
    // The file types' list drops under its field (its arrow at (417,354));
    // a click on its second row, "All files", lists zz.dat too, which End in
    // the file list and Enter choose.
    {"file-types", click_at(417, 354) + click_at(250, 386) + click_at(180, 148) + keys({"End", "Return"}), "zz.dat",
     true},
};

TEST(ListsAtDisplay, FileDialogListScrolls) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const FileListCase& c : kFileListCases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        qvtest::TempDir files;
        for (int i = 0; i < 40; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d.txt", i);
            std::ofstream(files.path() / name) << "x";
        }
        if (c.filters) std::ofstream(files.path() / "zz.dat") << "x";
        auto* ofn = static_cast<OPENFILENAMEA*>(low_block(sizeof(OPENFILENAMEA)));
        char* file = low_text("", 260);
        ofn->lStructSize.set(sizeof *ofn);
        ofn->lpstrFile.set(address(file));
        ofn->nMaxFile.set(260);
        ofn->lpstrInitialDir.set(address(low_text(files.path().string())));
        if (c.filters) {
            const char filter[] = "Text files\0*.txt\0All files\0*.*\0";
            char* filters = static_cast<char*>(low_block(sizeof filter + 1));
            std::memcpy(filters, filter, sizeof filter);
            ofn->lpstrFilter.set(address(filters));
            ofn->nFilterIndex.set(1);
        }
        auto xdotool = person(c.steps, home);
        BOOL chosen = GetOpenFileNameA(ofn);
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        ASSERT_EQ(chosen, 1) << CommDlgExtendedError();
        EXPECT_EQ(fs::path(file), files.path() / c.chosen);
        std::error_code ec;
        fs::copy_file(home.shown(), "lists-" + std::string(c.name) + ".png", fs::copy_options::overwrite_existing, ec);
    }
}

// A date picker showing 15 March 2024, 150x24 pixels at (20,20).
HWND date_picker(HWND top) {
    HWND picker = CreateWindowExA(0, DATETIMEPICK_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 150, 24,
                                  top, 9, 0, nullptr);
    SYSTEMTIME st{};
    st.year.set(2024);
    st.month.set(3);
    st.day.set(15);
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    SetFocus(picker);
    return picker;
}

std::string picked(HWND picker) {
    SYSTEMTIME st{};
    SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", st.year.get(), st.month.get(), st.day.get());
    return text;
}

const int kDtDrop = static_cast<int>(DTN_DROPDOWN), kDtChange = static_cast<int>(DTN_DATETIMECHANGE),
          kDtClose = static_cast<int>(DTN_CLOSEUP);

std::vector<int> picker_codes() {
    std::vector<int> out;
    for (int code : g_told.codes)
        if (code == kDtDrop || code == kDtChange || code == kDtClose) out.push_back(code);
    return out;
}

// F4 drops the calendar on March; Page Down shows April (the 15th in
// focus), Right and Down move to the 23rd, Enter sets it. Alt+Down drops it
// again, Esc closes it, the date kept. A click on the drop button and one
// outside the calendar leave the date as it was and reach nothing else.
TEST(ListsAtDisplay, DatePickerCalendarByKeysAndOutsideClick) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct Case {
        const char* name;
        std::function<Steps(const RECT&)> steps;
        std::vector<int> told;
        const char* date;
    };
    const Case cases[] = {
        {"calendar-keys",
         [](const RECT&) { return keys({"F4", "Next", "Right", "Down", "Return", "alt+Down", "Escape"}); },
         {kDtDrop, kDtChange, kDtClose, kDtDrop, kDtClose},
         "2024-04-23"},
        {"calendar-outside",
         [](const RECT& r) {
             return click_at(r.right.get() - 10, r.top.get() + 12) + click_at(r.right.get() + 150, r.top.get() + 5);
         },
         {kDtDrop, kDtClose},
         "2024-03-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home(c.name);
        HWND top = recording_window(home);
        HWND picker = date_picker(top);
        auto xdotool = person(c.steps(screen_rect(picker)), home);
        run_until(xdotool, [&] { return picker_codes().size() >= c.told.size(); });
        EXPECT_EQ(picker_codes(), c.told);
        EXPECT_EQ(picked(picker), c.date);
        EXPECT_EQ(SendMessageA(picker, DTM_GETMONTHCAL, 0, 0), 0);
        EXPECT_EQ(g_told.parent_presses, 0);
        ASSERT_TRUE(g_told.pictured);
        home.open_picture();
        DestroyWindow(top);
    }
}

// With a menu bar on the window, Alt+Down drops the combo box's list or the
// date picker's calendar and the keys after it are theirs: Down and Enter
// take the next item, Right and Enter the next day. Letting Alt go after
// the chord opens no menu.
TEST(ListsAtDisplay, AltDownLeavesTheNextKeysToTheListNotTheMenuBar) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    auto with_menu = [](HWND top) {
        HMENU bar = CreateMenu(), file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 40, "&Open");
        AppendMenuA(bar, MF_POPUP, static_cast<uintptr_t>(file), "&File");
        AppendMenuA(bar, MF_STRING, 42, "&Help");
        SetMenu(top, bar);
    };
    {
        Home home("alt-down-combo");
        HWND top = recording_window(home);
        with_menu(top);
        HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 20, 20,
                                     150, 150, top, 7, 0, nullptr);
        for (const char* text : {"Alpha", "Beta", "Gamma"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        auto xdotool = person(keys({"alt+Down", "Down", "Return"}), home);
        run_until(xdotool, [&] {
            return SendMessageA(combo, CB_GETCURSEL, 0, 0) == 1 && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0;
        });
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(g_told.menu_commands, 0);
        DestroyWindow(top);
    }
    {
        Home home("alt-down-calendar");
        HWND top = recording_window(home);
        with_menu(top);
        HWND picker = date_picker(top);
        auto xdotool = person(keys({"alt+Down", "Right", "Return"}), home);
        run_until(xdotool, [&] { return picked(picker) == "2024-03-16"; });
        EXPECT_EQ(picked(picker), "2024-03-16");
        EXPECT_EQ(SendMessageA(picker, DTM_GETMONTHCAL, 0, 0), 0);
        EXPECT_EQ(g_told.menu_commands, 0);
        DestroyWindow(top);
    }
}

// Quick clicks on a scroll bar's down arrow each scroll a row, in every
// control with a bar of its own: a double click, a click and another
// double click scroll five.
TEST(ListsAtDisplay, QuickClicksOnAScrollArrowEachScroll) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const scroll_controls::ArrowCase& c : scroll_controls::kArrowCases) {
        SCOPED_TRACE(c.name);
        Home home("arrow");
        HWND top = recording_window(home);
        HWND control = c.make(top);
        ASSERT_NE(control, 0u);
        const RECT r = screen_rect(control);
        const int x = r.right.get() - 9, y = r.bottom.get() - 9;
        auto xdotool = person(double_click_at(x, y) + click_at(x, y) + double_click_at(x, y), home);
        run_until(xdotool, [&] { return c.first_row(control) == 5; });
        EXPECT_EQ(c.first_row(control), 5);
        DestroyWindow(top);
    }
}

// Where the open calendar lies on the screen, read when it has dropped.
RECT g_calendar{};

// A click on the drop button opens the calendar (its picture taken); then,
// at its place, a click on the next-month arrow shows April and one on the
// 10th (a Wednesday, in the second week) sets the date and closes it.
TEST(ListsAtDisplay, DatePickerCalendarByMouse) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Home home("calendar-click");
    HWND top = recording_window(home);
    HWND picker = date_picker(top);
    const RECT r = screen_rect(picker);
    auto opening = person(click_at(r.right.get() - 10, r.top.get() + 12), home);
    run_until(opening, [&] { return g_told.pictured; });
    ASSERT_TRUE(g_told.pictured);
    HWND calendar = static_cast<HWND>(SendMessageA(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, 0u);
    g_calendar = screen_rect(calendar);
    EXPECT_EQ(g_calendar.left.get(), r.left.get());
    EXPECT_EQ(g_calendar.top.get(), r.bottom.get());
    qvplat::image::Image shot = home.open_picture();
    // The title band in the caption's blue, the days on white.
    const int left = g_calendar.left.get(), right = g_calendar.right.get(), up = g_calendar.top.get();
    EXPECT_GT(qvtest::count_rgb(shot, left, up, right, up + 20, kHighlight), 1000);
    EXPECT_GT(qvtest::count_rgb(shot, left, up + 30, right, g_calendar.bottom.get(), kWindow), 5000);

    // The calendar's rows: a title band of the font's height and 10, a row
    // of day names and six of days, each the font's height and 4, with 2
    // pixels between the bands, inside a one-pixel border.
    const int font = (g_calendar.bottom.get() - up - 2 - 44) / 8;
    const int cell_cx = (right - left - 2) / 7, cell_cy = font + 4;
    const int days_top = up + 1 + font + 10 + 2 + cell_cy + 2;
    const Steps steps = click_at(right - 1 - 8, up + 1 + (font + 10) / 2) +
                        click_at(left + 1 + 3 * cell_cx + cell_cx / 2, days_top + cell_cy + cell_cy / 2);
    auto choosing = std::async(std::launch::async, [steps, &home] { return on_display(steps, home.dir.path()); });
    run_until(choosing, [&] { return picker_codes().size() >= 3; });
    EXPECT_EQ(picker_codes(), (std::vector<int>{kDtDrop, kDtChange, kDtClose}));
    EXPECT_EQ(picked(picker), "2024-04-10");
    DestroyWindow(top);
}

// A COBOL program showing the FORM panel until it is closed, printing each
// event with the combo box's value (field 4, at @O@ in Panel-4).
const std::string kFormProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. COMBORUN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN") + qvtest::panel_items("FORM") + R"(       01  SHOWN                     PIC -(4)9.
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + qvtest::read_panel("FORM") + R"(           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL ROUNDS > 8
               ADD 1 TO ROUNDS
               MOVE 0 TO FORM-ACTION
               CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
               MOVE FORM-EVENT TO SHOWN
               DISPLAY "EVENT " SHOWN " COMBO " FORM-4(@O@:8) "|"
               IF FORM-EVENT = 8003 OR FORM-EVENT = 0
                   MOVE 99 TO ROUNDS
               END-IF
           END-PERFORM
           MOVE 2 TO FORM-ACTION
           CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";

// The panel run time at the display: the scripted user clicks the FORM
// panel's combo box (its list of Alpha, Beta, Gamma drops; the screen is
// pictured then); the person takes Beta with Down, Down and Enter and
// closes the panel with its close box. The program gets Beta as the
// field's value. Run on a virtual X server of its own, so that the
// program's display window is the only one there.
TEST(PanelListsAtDisplay, ComboBoxValueReachesTheCobolProgram) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir work, home;
    qvtest::BuiltPanel form = qvtest::form_panel();
    {
        qvtest::PanelBuilder main_builder("MAIN", qv::panel::kPanelMain);
        main_builder.title({"Main"});
        qvtest::BuiltPanel main = main_builder.build();
        std::ofstream out(work.path() / "panels.bin", std::ios::binary);
        for (qvtest::BuiltPanel* p : {&main, &form})
            for (auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) {
                std::vector<unsigned char> record = *item;
                record.resize(4096, ' ');
                out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
            }
    }
    std::string source = kFormProgram;
    source.replace(source.find("@O@"), 3, std::to_string(form.values[3] + 1));
    fs::path program = qvtest::build_cobol(work.path(), "comborun", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    fs::create_directories(home.path() / "script");
    std::ofstream(home.path() / "script" / "input") << "click 104\nsnapshot dropped\n";
    const fs::path dropped = home.path() / "snapshots" / "dropped.png";
    auto xdotool = std::async(std::launch::async, [&] {
        // The picture, once it is written whole.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        qvplat::image::Image shot;
        while (shot.width == 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fs::exists(dropped)) shot = qvtest::read_png(dropped.string());
        }
        // The FORM panel's caption (the only active one, its close box at
        // the right end) as the picture shows it.
        int left = shot.width, right = 0, top = shot.height, bottom = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (qvtest::rgb_at(shot, x, y) == kHighlight) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return on_display(keys({"Down", "Down", "Return"}) + click_at(right - 9, (top + bottom) / 2),
                                 home.path());
    });
    qvtest::RunResult r = qvtest::run({"/usr/bin/timeout", "30", program.string()},
                                      {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "\x01"},
                                       {"QV_SCREEN", "\x01"}, {"QV", "\x01"}, {"QV_32L", "\x01"}},
                                      work.path());
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const qvtest::RunResult person_run = xdotool.get();
    EXPECT_EQ(person_run.exit_code, 0) << person_run.out << person_run.err;
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("EVENT  8003 COMBO Beta    |"), std::string::npos) << r.out;
    std::error_code ec;
    fs::copy_file(dropped, "lists-panel-combo.png", fs::copy_options::overwrite_existing, ec);
    fs::copy_file(home.path() / "journal" / "ui.log", "lists-panel-combo-ui.log", fs::copy_options::overwrite_existing,
                  ec);
}

}  // namespace
