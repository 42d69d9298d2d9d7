// Dialog templates (plain and extended forms; malformed ones refused within
// their size), the dialog manager's key handling with WM_GETDLGCODE changing the key, modal dialogs
// answered by the script, the dialog manager's messages and units (as
// QK_GETSTRINGEXTENT measures), menus, the system menu and shortcut menus,
// popup menus, folder lists, MDI and the scripted user's keys.
#include <fstream>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/menu.h"
#include "qvplat/ui_journal.h"
#include "runtime/panel/panel_definition.h"
#include "window_fixture.h"

extern "C" int QK_GETSTRINGEXTENT(void* window, void* text, void* extent);

namespace qvtest {
namespace {

using namespace win;

void write_script(const TempDir& home, const char* name, const std::string& text) {
    std::filesystem::create_directories(home.path() / "script");
    std::ofstream(home.path() / "script" / name) << text;
}

LRESULT plain_dialog(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return 1;
    if (m == WM_COMMAND && (wp >> 16) == BN_CLICKED && ((wp & 0xFFFF) == IDOK || (wp & 0xFFFF) == IDCANCEL)) {
        seen().push_back({h, WM_COMMAND, wp, 0});
        EndDialog(h, static_cast<intptr_t>(wp & 0xFFFF));
        return 1;
    }
    return 0;
}

DialogTemplate two_fields() {
    DialogTemplate t(WS_POPUP | WS_CAPTION, 0, 0, 100, 60, "Two", 3);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 12, 10, "")
        .item(0x81, WS_VISIBLE | WS_TABSTOP, 5, 20, 80, 12, 11, "")
        .item(0x80, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 40, 40, 14, IDOK, "OK");
    return t;
}

// A dialog minimized and restored gives the focus back to the control that
// had it: the dialog keeps its focused control when it is deactivated, which
// comes before the focus leaves it.
// With no other window to take the activation (the owner disabled beneath
// it), the dialog stays active while minimized and gets the focus back all
// the same.
TEST_F(WindowTest, ADialogRestoredGivesTheFocusBackToItsControl) {
    for (bool owner_disabled : {false, true}) {
        SCOPED_TRACE(owner_disabled ? "owner disabled" : "owner enabled");
        HWND owner =
            CreateWindowExA(0, "Static", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
        std::vector<unsigned char> bytes = two_fields().bytes();
        HWND dialog =
            CreateDialogIndirectParamA(0, bytes.data(), owner, qvplat::procedure_token(plain_dialog), 0, bytes.size());
        ASSERT_NE(dialog, 0u);
        ShowWindow(dialog, SW_SHOW);
        if (owner_disabled) EnableWindow(owner, 0);
        HWND second = GetDlgItem(dialog, 11);
        SetFocus(second);
        ASSERT_EQ(GetFocus(), second);
        ShowWindow(dialog, SW_MINIMIZE);
        EXPECT_NE(GetFocus(), second);
        ShowWindow(dialog, SW_RESTORE);
        EXPECT_EQ(GetFocus(), second);
        DestroyWindow(dialog);
        DestroyWindow(owner);
    }
}

TEST_F(WindowTest, MalformedTemplatesAreRefusedWithinTheirSize) {
    WNDPROC proc = qvplat::procedure_token(plain_dialog);
    std::vector<unsigned char> good = two_fields().bytes();
    HWND ok = CreateDialogIndirectParamA(0, good.data(), 0, proc, 0, good.size());
    EXPECT_NE(ok, 0u);
    std::vector<unsigned char> unknown_class = good;
    unknown_class[good.size() - 10] = 0x7F;  // the last item's class ordinal names no class
    // Every cut of the template before its end fails without reading past it.
    for (size_t cut : {size_t{10}, size_t{27}, size_t{40}, good.size() - 1}) {
        std::vector<unsigned char> part(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_EQ(CreateDialogIndirectParamA(0, part.data(), 0, proc, 0, part.size()), 0u) << cut;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    EXPECT_EQ(CreateDialogIndirectParamA(0, unknown_class.data(), 0, proc, 0, unknown_class.size()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(CreateDialogIndirectParamA(0, good.data(), 0, 0x7654321, 0, good.size()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The same dialog in both template forms: class by ordinal and by name,
// title by string and by ordinal, the plain form's 16-bit ids.
DialogTemplate mixed_controls(TemplateForm form) {
    DialogTemplate t(WS_POPUP | WS_CAPTION, 10, 20, 180, 90, "Mixed", 5, 10, "Courier New", form);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 12, 101, "typed")
        .item("Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 5, 40, 14, IDOK, "OK")
        .item(0x82, WS_VISIBLE, 5, 22, 60, 8, 102, uint16_t{7})
        .item("ListBox", WS_VISIBLE, 5, 34, 80, 40, 0xFFFF, "")
        .item(0x85, WS_VISIBLE | CBS_DROPDOWNLIST, 90, 34, 70, 50, 104, "");
    return t;
}

TEST_F(WindowTest, PlainTemplatesMakeTheSameDialogAsExtendedOnes) {
    struct Control {
        int id;
        const char* cls;
        const char* text;
        int32_t x, y, cx, cy;  // dialog units
    };
    const Control controls[] = {{101, "Edit", "typed", 5, 5, 80, 12}, {IDOK, "Button", "OK", 90, 5, 40, 14},
                                {102, "Static", "", 5, 22, 60, 8}, {0xFFFF, "ListBox", "", 5, 34, 80, 40},
                                {104, "ComboBox", "", 90, 34, 70, 50}};
    WNDPROC proc = qvplat::procedure_token(plain_dialog);
    std::vector<unsigned char> plain = mixed_controls(TemplateForm::plain).bytes();
    std::vector<unsigned char> extended = mixed_controls(TemplateForm::extended).bytes();
    HWND from_plain = CreateDialogIndirectParamA(0, plain.data(), 0, proc, 0, plain.size());
    HWND from_extended = CreateDialogIndirectParamA(0, extended.data(), 0, proc, 0, extended.size());
    ASSERT_NE(from_plain, 0u);
    ASSERT_NE(from_extended, 0u);
    char text[64];
    GetWindowTextA(from_plain, text, sizeof text);
    EXPECT_STREQ(text, "Mixed");
    // The template's font: 10 points of its face at the normal weight, on every control.
    auto font = static_cast<HFONT>(SendMessageA(from_plain, WM_GETFONT, 0, 0));
    ASSERT_NE(font, 0u);
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight.get(), -13);
    EXPECT_EQ(lf.lfWeight.get(), 400);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(static_cast<HFONT>(SendMessageA(from_extended, WM_GETFONT, 0, 0)), font);
    RECT frame_plain{}, frame_extended{};
    GetWindowRect(from_plain, &frame_plain);
    GetWindowRect(from_extended, &frame_extended);
    EXPECT_EQ(frame_plain.right.get() - frame_plain.left.get(), frame_extended.right.get() - frame_extended.left.get());
    EXPECT_EQ(frame_plain.bottom.get() - frame_plain.top.get(), frame_extended.bottom.get() - frame_extended.top.get());
    for (const Control& c : controls) {
        HWND control = GetDlgItem(from_plain, c.id);
        ASSERT_NE(control, 0u) << c.id;
        GetClassNameA(control, text, sizeof text);
        EXPECT_STREQ(text, c.cls) << c.id;
        GetWindowTextA(control, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.id;
        EXPECT_EQ(static_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), font) << c.id;
        // Placed in dialog units of the template's font, as the extended form places it.
        RECT want{};
        want.left.set(c.x);
        want.top.set(c.y);
        want.right.set(c.x + c.cx);
        want.bottom.set(c.y + c.cy);
        MapDialogRect(from_plain, &want);
        RECT got{}, twin{};
        GetWindowRect(control, &got);
        GetWindowRect(GetDlgItem(from_extended, c.id), &twin);
        POINT corner{};
        corner.x.set(got.left.get());
        corner.y.set(got.top.get());
        ScreenToClient(from_plain, &corner);
        EXPECT_EQ(corner.x.get(), want.left.get()) << c.id;
        EXPECT_EQ(corner.y.get(), want.top.get()) << c.id;
        EXPECT_EQ(got.right.get() - got.left.get(), twin.right.get() - twin.left.get()) << c.id;
        EXPECT_EQ(got.bottom.get() - got.top.get(), twin.bottom.get() - twin.top.get()) << c.id;
        if (c.id != 104) {  // a combo box is as wide as its template says, and as high as its list
            EXPECT_EQ(got.right.get() - got.left.get(), want.right.get() - want.left.get()) << c.id;
        }
    }
    // Every cut of a plain template before its end fails without reading past it.
    for (size_t cut : {size_t{6}, size_t{17}, size_t{30}, size_t{60}, plain.size() - 1}) {
        std::vector<unsigned char> part(plain.begin(), plain.begin() + static_cast<long>(cut));
        EXPECT_EQ(CreateDialogIndirectParamA(0, part.data(), 0, proc, 0, part.size()), 0u) << cut;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
}

// An edit that turns Enter into Tab when the dialog manager asks it.
WNDPROC g_edit_proc = 0;
LRESULT enter_becomes_tab(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_GETDLGCODE && lp) {
        auto* msg = reinterpret_cast<MSG*>(lp);
        if (msg->message.get() == WM_KEYDOWN && msg->wParam.get() == VK_RETURN) msg->wParam.set(VK_TAB);
    }
    return CallWindowProcA(g_edit_proc, h, m, wp, lp);
}

TEST_F(WindowTest, DialogManagerUsesTheMessageTheControlChanged) {
    std::vector<unsigned char> bytes = two_fields().bytes();
    HWND dlg = CreateDialogIndirectParamA(0, bytes.data(), 0, qvplat::procedure_token(plain_dialog), 0, bytes.size());
    ShowWindow(dlg, SW_SHOW);
    HWND first = GetDlgItem(dlg, 10), second = GetDlgItem(dlg, 11);
    SetFocus(first);
    SetWindowTextA(second, "abc");
    g_edit_proc = static_cast<WNDPROC>(
        SetWindowLongA(first, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(enter_becomes_tab))));
    MSG m{};
    m.hwnd.set(first);
    m.message.set(WM_KEYDOWN);
    m.wParam.set(VK_RETURN);
    EXPECT_TRUE(IsDialogMessageA(dlg, &m));
    EXPECT_EQ(GetFocus(), second);  // moved on as by Tab, and no IDOK
    EXPECT_TRUE(messages_to(dlg).empty());
    DWORD to = 0;
    SendMessageA(second, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(to, 3u);  // the whole text selected on entering
    // Enter on the second field presses the default button; Esc cancels.
    EXPECT_EQ(m.wParam.get(), static_cast<WPARAM>(VK_TAB));  // the caller's message carries the change
    m.hwnd.set(second);
    m.wParam.set(VK_RETURN);
    EXPECT_TRUE(IsDialogMessageA(dlg, &m));
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].wparam & 0xFFFF, static_cast<WPARAM>(IDOK));
    // A window outside the dialog is not its message.
    HWND other = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    m.hwnd.set(other);
    EXPECT_FALSE(IsDialogMessageA(dlg, &m));
}

// A top-level window that is no dialog, with controls in it, keyed through
// IsDialogMessage: Tab and Shift+Tab move the focus between its tab stops
// (with the edit's text selected on entering it), as in a dialog.
TEST_F(WindowTest, DialogKeysInAWindowThatIsNoDialog) {
    register_class("PlainTop");
    HWND top = CreateWindowExA(0, "PlainTop", "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0,
                               nullptr);
    HWND first = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20, top, 10, 0,
                                 nullptr);
    HWND second = CreateWindowExA(0, "Edit", "abc", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 40, 100, 20, top, 11, 0,
                                  nullptr);
    SetFocus(first);
    MSG m{};
    m.hwnd.set(first);
    m.message.set(WM_KEYDOWN);
    m.wParam.set(VK_TAB);
    EXPECT_TRUE(IsDialogMessageA(top, &m));
    EXPECT_EQ(GetFocus(), second);
    DWORD to = 0;
    SendMessageA(second, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(to, 3u);
    // Tab from the last tab stop comes round to the first; the Tab's
    // character goes nowhere.
    m.hwnd.set(second);
    EXPECT_TRUE(IsDialogMessageA(top, &m));
    EXPECT_EQ(GetFocus(), first);
    m.message.set(WM_CHAR);
    m.wParam.set('\t');
    EXPECT_TRUE(IsDialogMessageA(top, &m));
    EXPECT_EQ(GetWindowTextLengthA(first), 0);
}

// A mnemonic beyond ASCII is the whole character that "&" marks, whatever
// its case: typed where the focused control takes no characters it presses
// its button, and a character whose code shares a byte with the marked one
// presses nothing. Alt and the letter choose a menu bar's command the same way.
TEST_F(WindowTest, MnemonicsBeyondAsciiAreWholeCharactersInEitherCase) {
    register_class("MnemonicTop");
    HWND top = CreateWindowExA(0, "MnemonicTop", "Mnemonics", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                               0, nullptr);
    const char* labels[] = {"&\u00dcbernehmen", "&\u00e9diter", "&\u540d\u524d", "&Ok"};
    HWND buttons[4];
    for (int i = 0; i < 4; ++i)
        buttons[i] = CreateWindowExA(0, "Button", labels[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10 + 25 * i, 100,
                                     20, top, 20 + i, 0, nullptr);
    SetFocus(buttons[3]);
    struct Typed {
        uint32_t code;
        int pressed;  // the button's id, 0 for none
    };
    const Typed cases[] = {{0xFC, 20}, {0xDC, 20}, {0xC9, 21}, {0x540D, 22}, {'o', 23}, {0xC3, 0}, {0xE9 + 0x100, 0}};
    for (const Typed& t : cases) {
        seen().clear();
        MSG m{};
        m.hwnd.set(buttons[3]);
        m.message.set(WM_CHAR);
        m.wParam.set(t.code);
        IsDialogMessageA(top, &m);
        int pressed = 0;
        for (const Seen& s : seen())
            if (s.hwnd == top && s.message == WM_COMMAND && (s.wparam >> 16) == BN_CLICKED)
                pressed = static_cast<int>(s.wparam & 0xFFFF);
        EXPECT_EQ(pressed, t.pressed) << "typed U+" << std::hex << t.code;
    }
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 31, "&\u00c4ndern");
    AppendMenuA(bar, MF_STRING, 32, "&\u00c9tat\t&X");
    ASSERT_TRUE(SetMenu(top, bar));
    for (const Typed& t : {Typed{0xE4, 31}, Typed{0xC9, 32}, Typed{0xC3, 0}, Typed{'X', 0}}) {
        seen().clear();
        SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(t.code));
        MSG m{};
        int chosen = 0;
        while (PeekMessageA(&m, top, WM_COMMAND, WM_COMMAND, PM_REMOVE)) chosen = static_cast<int>(m.wParam.get());
        EXPECT_EQ(chosen, t.pressed) << "Alt+U+" << std::hex << t.code;
    }
}

TEST_F(WindowTest, ModalDialogIsAnsweredByTheScript) {
    write_script(home_, "dialog", "CANCEL\n");
    std::vector<unsigned char> bytes = two_fields().bytes();
    intptr_t r = DialogBoxIndirectParamA(0, bytes.data(), 0, qvplat::procedure_token(plain_dialog), 0, bytes.size());
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(qvplat::top_level_windows().empty());
    // No answer and no input: the modal loop ends on the exhausted input, never hangs.
    r = DialogBoxIndirectParamA(0, bytes.data(), 0, qvplat::procedure_token(plain_dialog), 0, bytes.size());
    EXPECT_EQ(r, -1);
    EXPECT_EQ(exhausted_.size(), 1u);
}

TEST_F(WindowTest, MenusRefuseCyclesAndTheBarTakesItsHeightOffTheClient) {
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(file, MF_STRING, 100, "&Open\tCtrl+O"));
    ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "&Save"));
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, file, "&File"));
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, bar, "Loop"));
    EXPECT_FALSE(AppendMenuA(bar, MF_POPUP, bar, "Self"));
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_ENABLED), static_cast<int32_t>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_GRAYED), -1);
    register_class("Frame");
    HWND top = CreateWindowExA(0, "Frame", "F", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    RECT before{}, after{};
    GetClientRect(top, &before);
    ASSERT_TRUE(SetMenu(top, bar));
    GetClientRect(top, &after);
    EXPECT_EQ(before.bottom.get() - after.bottom.get(), GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetMenu(top), bar);
    EXPECT_EQ(qvplat::menu_command(top, "file>open"), std::optional<uint32_t>(100));
    EXPECT_FALSE(IsMenu(top));
    HWND child = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, top, 5, 0, nullptr);
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), 0u);
    // A popup answered by the script, by text; the next has no answer.
    write_script(home_, "popupmenu", "Open\n");
    EXPECT_EQ(TrackPopupMenuEx(file, TPM_RETURNCMD, 5, 5, top, nullptr), 100);
    EXPECT_EQ(TrackPopupMenuEx(file, TPM_RETURNCMD, 5, 5, top, nullptr), 0);
    // An item of a submenu, by its heading; a heading that leads nowhere
    // chooses nothing; an empty popup takes no answer.
    HMENU outer = CreatePopupMenu(), empty = CreatePopupMenu();
    AppendMenuA(outer, MF_POPUP, file, "&More");
    write_script(home_, "popupmenu", "More>Open\nOpen\nMore>Shut\n");
    EXPECT_EQ(TrackPopupMenuEx(outer, TPM_RETURNCMD, 5, 5, top, nullptr), 100);
    EXPECT_EQ(TrackPopupMenuEx(empty, TPM_RETURNCMD, 5, 5, top, nullptr), 0);
    EXPECT_EQ(TrackPopupMenuEx(outer, TPM_RETURNCMD, 5, 5, top, nullptr), 0) << "Open is no item of the outer menu";
    EXPECT_EQ(TrackPopupMenuEx(outer, TPM_RETURNCMD, 5, 5, top, nullptr), 0) << "no Shut in More";
    DestroyMenu(empty);
    DestroyWindow(top);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
}

TEST_F(WindowTest, FolderListFillsTheComboBoxAndRewritesThePathWithinItsSize) {
    std::filesystem::create_directories(home_.path() / "data" / "sub");
    for (const char* f : {"a.txt", "b.TXT", "c.dat"}) std::ofstream(home_.path() / "data" / f) << "x";
    DialogTemplate t(WS_POPUP, 0, 0, 100, 60, "Dir", 2);
    t.item(0x85, WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 80, 50, 20, "").item(0x82, WS_VISIBLE, 5, 40, 80, 10, 21, "");
    std::vector<unsigned char> bytes = t.bytes();
    HWND dlg = CreateDialogIndirectParamA(0, bytes.data(), 0, qvplat::procedure_token(plain_dialog), 0, bytes.size());
    std::string spec = (home_.path() / "data" / "*.txt").string();
    std::vector<char> path(spec.begin(), spec.end());
    path.push_back('\0');
    ASSERT_TRUE(DlgDirListComboBoxA(dlg, path.data(), 20, 21, DDL_DIRECTORY, path.size()));
    EXPECT_STREQ(path.data(), "*.txt");
    HWND combo = GetDlgItem(dlg, 20);
    std::vector<std::string> items;
    char item[64];
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"a.txt", "b.TXT", "[..]", "[sub]"}));
    char shown[512] = {};
    GetDlgItemTextA(dlg, 21, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), (home_.path() / "data").string());
    // A two-byte item keeps one character and its NUL.
    char small[2] = {'x', 'y'};
    std::string missing = (home_.path() / "nowhere" / "*.*").string();
    EXPECT_FALSE(DlgDirListComboBoxA(dlg, missing.data(), 20, 21, 0, missing.size()));
    std::memcpy(small, "*", 2);
    EXPECT_TRUE(DlgDirListComboBoxA(dlg, small, 20, 0, 0, sizeof small));
    EXPECT_EQ(small[1], '\0');
}

// LB_DIR and CB_DIR add a folder's listing, as DlgDirListComboBox lists it,
// after what the box already holds (a sorted box places the names in its
// order), and answer the index of the last name added; a missing folder or
// a pattern nothing matches adds nothing and answers LB_ERR.
TEST_F(WindowTest, DirMessagesAddTheFolderListingToWhatTheBoxHolds) {
    std::filesystem::create_directories(home_.path() / "data" / "sub");
    for (const char* f : {"a.txt", "b.TXT", "c.dat"}) std::ofstream(home_.path() / "data" / f) << "x";
    const std::string folder = (home_.path() / "data").string();
    struct Case {
        const char* cls;
        DWORD style;
        UINT dir, get, count;
        std::string spec;
        UINT attributes;
        LRESULT answer;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"ListBox", 0, LB_DIR, LB_GETTEXT, LB_GETCOUNT, folder + "/*.*", 0, 3, {"held", "a.txt", "b.TXT", "c.dat"}},
        {"ListBox", LBS_SORT, LB_DIR, LB_GETTEXT, LB_GETCOUNT, folder + "/*.txt   ", DDL_DIRECTORY, 4,
         {"a.txt", "b.TXT", "held", "[..]", "[sub]"}},
        {"ComboBox", CBS_DROPDOWN, CB_DIR, CB_GETLBTEXT, CB_GETCOUNT, folder + "/c.*", 0, 1, {"held", "c.dat"}},
        {"ComboBox", CBS_DROPDOWN, CB_DIR, CB_GETLBTEXT, CB_GETCOUNT, folder + "/*.none", 0, LB_ERR, {"held"}},
        {"ListBox", 0, LB_DIR, LB_GETTEXT, LB_GETCOUNT, folder + "/nowhere/*.*", DDL_DIRECTORY, LB_ERR, {"held"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.spec);
        HWND box = CreateWindowExA(0, c.cls, "", WS_POPUP | c.style, 0, 0, 100, 80, 0, 0, 0, nullptr);
        SendMessageA(box, c.dir == LB_DIR ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("held"));
        EXPECT_EQ(SendMessageA(box, c.dir, c.attributes, reinterpret_cast<LPARAM>(c.spec.c_str())), c.answer);
        std::vector<std::string> items;
        char item[64];
        for (LRESULT i = 0; i < SendMessageA(box, c.count, 0, 0); ++i) {
            SendMessageA(box, c.get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            items.emplace_back(item);
        }
        EXPECT_EQ(items, c.items);
        DestroyWindow(box);
    }
}

uint32_t g_mdi_param = 0;
LRESULT mdi_child(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(l);
        auto* mcs = reinterpret_cast<const MDICREATESTRUCT*>(static_cast<uintptr_t>(cs->lpCreateParams.get()));
        g_mdi_param = mcs->lParam.get();
    }
    return DefMDIChildProcA(h, m, w, l);
}

TEST_F(WindowTest, MdiChildrenGetTheirParameterAndCtrlF4ClosesTheActiveOne) {
    WNDCLASSEX d{};
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(qvplat::procedure_token(mdi_child));
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("Child"))));
    ASSERT_NE(RegisterClassExA(&d), 0);
    HWND frame = CreateWindowExA(0, "Static", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    auto* ccs = reinterpret_cast<CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 8)));
    ccs->idFirstChild.set(100);
    HWND client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, 1, 0, ccs);
    ASSERT_NE(client, 0u);
    auto* cell = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 4)));
    HWND a = CreateMDIWindowA("Child", "A", 0, 0, 0, 100, 100, client, 0, cell);
    HWND b = CreateMDIWindowA("Child", "B", 0, 0, 0, 100, 100, client, 0, cell);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(g_mdi_param, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cell)));
    EXPECT_EQ(GetDlgCtrlID(a), 100);
    EXPECT_EQ(static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), b);
    MSG m{};
    m.message.set(WM_KEYDOWN);
    m.wParam.set(VK_F4);
    EXPECT_FALSE(TranslateMDISysAccel(client, &m));  // Ctrl is not down
    // Closing the active child (what Ctrl+F4 sends) destroys it; A becomes active.
    SendMessageA(b, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), a);
}

TEST_F(WindowTest, ScriptedKeysGiveHelpMenusAndKeyStateAndBadLinesAreNamed) {
    register_class("App");
    HWND top = CreateWindowExA(0, "App", "App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    ValidateRect(top, nullptr);
    write_script(home_, "input",
                 "key F1\nfrobnicate 3\nkey Alt+F\nkey Shift+Tab\nCtrl+Shift+click 50,60\nAlt+click 50,60\n");
    testing::internal::CaptureStderr();
    MSG m{};
    int16_t shift_during_tab = 0, shift_during_click = 0, control_during_click = 0;
    uint32_t click_keys = 0;
    for (int i = 0; i < 100 && GetMessageA(&m, 0, 0, 0); ++i) {
        if (m.message.get() == WM_KEYDOWN && m.wParam.get() == VK_TAB) shift_during_tab = GetKeyState(VK_SHIFT);
        if (m.message.get() == WM_LBUTTONDOWN) {
            click_keys = m.wParam.get();
            shift_during_click = GetKeyState(VK_SHIFT);
            control_during_click = GetKeyState(VK_CONTROL);
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script/input:2: unknown step \"frobnicate\""), std::string::npos) << err;
    EXPECT_EQ(static_cast<uint16_t>(shift_during_tab) & 0x8080, 0x8080);
    // A click with Shift and Control held: both in the button's keys and down.
    EXPECT_EQ(click_keys, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_TRUE(shift_during_click & 0x8000);
    EXPECT_TRUE(control_during_click & 0x8000);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "released after the click";
    EXPECT_NE(err.find("script/input:6: unknown held key in \"alt+click\""), std::string::npos) << err;
    std::vector<UINT> got = messages_to(top);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_HELP), got.end());
    auto keymenu = std::find_if(seen().begin(), seen().end(), [](const Seen& s) {
        return s.message == WM_SYSCOMMAND && (s.wparam & 0xFFF0) == SC_KEYMENU;
    });
    ASSERT_NE(keymenu, seen().end());
    EXPECT_EQ(keymenu->lparam, 'f');
    std::vector<std::string> journal = qvplat::read_ui_journal();
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const std::string& l) { return l.find("\thelp\t") != std::string::npos; }));
    EXPECT_EQ(exhausted_.size(), 1u);
    EXPECT_NE(exhausted_[0].find("script/input:6"), std::string::npos);
}

// F1 in a child edit that a subclass stands in front of: the key reaches the
// subclass, WM_HELP follows to the edit (the control named in HELPINFO) and,
// unhandled, goes on to the parent.
WNDPROC g_help_edit_proc = 0;
std::vector<UINT> g_help_edit_seen;
int32_t g_help_control = 0;
LRESULT help_subclass(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    g_help_edit_seen.push_back(m);
    if (m == WM_HELP) g_help_control = static_cast<int32_t>(reinterpret_cast<const uint32_t*>(lp)[3]);
    return CallWindowProcA(g_help_edit_proc, h, m, wp, lp);
}

TEST_F(WindowTest, F1InASubclassedChildGivesItHelpThenItsParent) {
    register_class("App");
    HWND top = CreateWindowExA(0, "App", "App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, top, 7, 0, nullptr);
    g_help_edit_seen.clear();
    g_help_control = 0;
    g_help_edit_proc = static_cast<WNDPROC>(
        SetWindowLongA(edit, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(help_subclass))));
    SetFocus(edit);
    seen().clear();
    write_script(home_, "input", "key F1\n");
    MSG m{};
    for (int i = 0; i < 100 && GetMessageA(&m, 0, 0, 0); ++i) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    auto at = [](UINT message) {
        return std::find(g_help_edit_seen.begin(), g_help_edit_seen.end(), message) - g_help_edit_seen.begin();
    };
    ASSERT_LT(at(WM_HELP), static_cast<long>(g_help_edit_seen.size()));
    EXPECT_LT(at(WM_KEYDOWN), at(WM_HELP)) << "the key first, then the help";
    EXPECT_EQ(g_help_control, static_cast<int32_t>(edit));
    std::vector<UINT> got = messages_to(top);
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_HELP), 1) << "once, from the edit's default procedure";
}


// A dialog procedure that answers WM_USER + 7 through DWL_MSGRESULT.
LRESULT answering_dialog(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return 1;
    if (m == WM_COMMAND) seen().push_back({h, m, wp, 0});
    if (m == WM_USER + 7) {
        SetWindowLongA(h, DWL_MSGRESULT, 4711);
        return 1;
    }
    return 0;
}

TEST_F(WindowTest, DialogManagerMessagesResultsAndUnits) {
    std::vector<unsigned char> bytes = two_fields().bytes();
    HWND dlg =
        CreateDialogIndirectParamA(0, bytes.data(), 0, qvplat::procedure_token(answering_dialog), 0, bytes.size());
    ASSERT_NE(dlg, 0u);
    ShowWindow(dlg, SW_SHOW);
    HWND first = GetDlgItem(dlg, 10), second = GetDlgItem(dlg, 11), ok = GetDlgItem(dlg, IDOK);
    // A message the procedure handles answers DWL_MSGRESULT; others DefDlgProc.
    EXPECT_EQ(SendMessageA(dlg, WM_USER + 7, 0, 0), 4711);
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), static_cast<LRESULT>((DC_HASDEFID << 16) | IDOK));
    // WM_NEXTDLGCTL: the next tab stop, the previous one, or a named control.
    SetFocus(first);
    SendMessageA(dlg, WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(GetFocus(), second);
    SendMessageA(dlg, WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(GetFocus(), first);
    SendMessageA(dlg, WM_NEXTDLGCTL, ok, 1);
    EXPECT_EQ(GetFocus(), ok);
    // DM_SETDEFID moves the default: Enter in an edit now presses it.
    HWND other = CreateWindowExA(0, "Button", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 60, 40, 14, dlg, 12, 0,
                                 nullptr);
    ASSERT_NE(other, 0u);
    EXPECT_TRUE(SendMessageA(dlg, DM_SETDEFID, 12, 0));
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0) & 0xFFFF, 12);
    EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & 0xF, static_cast<int32_t>(BS_PUSHBUTTON));
    EXPECT_EQ(GetWindowLongA(other, GWL_STYLE) & 0xF, static_cast<int32_t>(BS_DEFPUSHBUTTON));
    // From an edit, Enter presses the new default, Esc cancels: both reach
    // the procedure as the buttons' WM_COMMAND.
    SetFocus(first);
    seen().clear();
    MSG m{};
    m.hwnd.set(first);
    m.message.set(WM_KEYDOWN);
    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        m.wParam.set(key);
        EXPECT_TRUE(IsDialogMessageA(dlg, &m));
    }
    std::vector<WPARAM> commands;
    for (const Seen& s : seen())
        if (s.message == WM_COMMAND) commands.push_back(s.wparam & 0xFFFF);
    EXPECT_EQ(commands, (std::vector<WPARAM>{12, IDCANCEL}));
    // Dialog units: the 8-point template font's base units, 6 by 13, the
    // figures GetDialogBaseUnits gives.
    RECT r{};
    r.right.set(4);
    r.bottom.set(8);
    ASSERT_TRUE(MapDialogRect(dlg, &r));
    EXPECT_EQ(r.right.get(), 6);
    EXPECT_EQ(r.bottom.get(), 13);
    EXPECT_EQ(GetDialogBaseUnits(), (13 << 16) | 6);
    // A text measured by QK_GETSTRINGEXTENT in dialog units, mapped to
    // pixels, holds the text as the dialog's font draws it, with less than
    // one dialog unit to spare.
    HDC dc = GetDC(dlg);
    SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
    for (const char* text : {"Customer number", "W", "iiiiiiii", "Mwx 0123456789"}) {
        qv::panel::TextExtentRecord extent{};
        ASSERT_EQ(QK_GETSTRINGEXTENT(nullptr, const_cast<char*>(text), &extent), 0) << text;
        RECT units{};
        units.right.set(extent.width.get());
        units.bottom.set(extent.height.get());
        MapDialogRect(dlg, &units);
        SIZE drawn{};
        ASSERT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &drawn));
        EXPECT_GE(units.right.get(), drawn.cx.get()) << text;
        EXPECT_LT(units.right.get() - drawn.cx.get(), 2) << text;
        EXPECT_EQ(units.bottom.get(), drawn.cy.get()) << text;
    }
    ReleaseDC(dlg, dc);
}

TEST_F(WindowTest, SystemMenuShortcutMenusAndMenuCommandsReachTheWindow) {
    register_class("App");
    HWND top = CreateWindowExA(0, "App", "App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, top, 7, 0, nullptr);
    HMENU system = GetSystemMenu(top, 0);
    ASSERT_TRUE(IsMenu(system));
    EXPECT_EQ(GetSystemMenu(top, 0), system);
    std::vector<uint32_t> ids;
    for (const qvplat::MenuItemView& item : qvplat::menu_items(system)) ids.push_back(item.id);
    EXPECT_NE(std::find(ids.begin(), ids.end(), SC_CLOSE), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), SC_MAXIMIZE), ids.end());
    EXPECT_EQ(GetSystemMenu(top, 1), 0u);  // reverted
    EXPECT_FALSE(IsMenu(system));
    // DrawMenuBar wants a window with a menu bar.
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&Open");
    AppendMenuA(bar, MF_POPUP, file, "&File");
    ASSERT_TRUE(SetMenu(top, bar));
    EXPECT_TRUE(DrawMenuBar(top));
    EXPECT_FALSE(DrawMenuBar(edit));
    SetFocus(edit);
    ValidateRect(top, nullptr);
    HWND button = CreateWindowExA(0, "Button", "Go", WS_CHILD | WS_VISIBLE, 5, 40, 80, 20, top, 8, 0, nullptr);
    write_script(home_, "input", "menu File>Open\nrclick 7\nkey Shift+F10\nkey Apps\nclick 8\nkey Apps\n");
    seen().clear();
    MSG m{};
    for (int i = 0; i < 200 && GetMessageA(&m, 0, 0, 0); ++i) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Seen& s : seen())
        if (s.hwnd == top && ((s.message == WM_COMMAND && s.wparam >> 16 == 0) || s.message == WM_CONTEXTMENU))
            got.push_back({s.message, s.wparam});
    // The menu command; the right click, Shift+F10 and the Menu key each
    // open the edit's own menu, which the edit keeps to itself; the Menu key
    // on a push button is passed on to its parent (commands other than a
    // menu's or a click's left out).
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, 100}, {WM_COMMAND, 8}, {WM_CONTEXTMENU, button}}));
    int popups = 0;
    for (const std::string& line : qvplat::read_ui_journal()) popups += line.find("\tpopup\t") != std::string::npos;
    EXPECT_EQ(popups, 3) << "the edit's own menu, once for each request";
    auto keyed = std::find_if(seen().rbegin(), seen().rend(), [](const Seen& s) { return s.message == WM_CONTEXTMENU; });
    ASSERT_NE(keyed, seen().rend());
    EXPECT_EQ(keyed->lparam, -1);  // from the keyboard
}

uint32_t g_mdi_created = 0;
LRESULT counting_mdi_child(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) ++g_mdi_created;
    return DefMDIChildProcA(h, m, w, l);
}

HWND g_client = 0;
LRESULT frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefFrameProcA(h, g_client, m, w, l); }

TEST_F(WindowTest, MdiMessagesArrangeActivateAndCloseChildren) {
    WNDCLASSEX d{};
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(qvplat::procedure_token(counting_mdi_child));
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("Doc"))));
    ASSERT_NE(RegisterClassExA(&d), 0);
    d.lpfnWndProc.set(qvplat::procedure_token(frame_proc));
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("Frame"))));
    ASSERT_NE(RegisterClassExA(&d), 0);
    HWND frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    auto* ccs = reinterpret_cast<CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 8)));
    ccs->idFirstChild.set(100);
    g_client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, 1, 0, ccs);
    ASSERT_NE(g_client, 0u);
    // DefFrameProc keeps the client on the frame's whole client area.
    MoveWindow(frame, 0, 0, 500, 400, 1);
    RECT fc{}, cc{};
    GetClientRect(frame, &fc);
    GetClientRect(g_client, &cc);
    EXPECT_EQ(cc.right.get(), fc.right.get());
    EXPECT_EQ(cc.bottom.get(), fc.bottom.get());
    HWND a = CreateMDIWindowA("Doc", "A", 0, 0, 0, 100, 100, g_client, 0, nullptr);
    HWND b = CreateMDIWindowA("Doc", "B", 0, 0, 0, 100, 100, g_client, 0, nullptr);
    ASSERT_NE(b, 0u);
    auto active = [] { return static_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, 0)); };
    EXPECT_EQ(active(), b);
    SendMessageA(g_client, WM_MDIACTIVATE, a, 0);
    EXPECT_EQ(active(), a);
    SendMessageA(g_client, WM_MDINEXT, a, 0);
    EXPECT_EQ(active(), b);
    // The window menu's command (the child's id) activates that child.
    SendMessageA(frame, WM_COMMAND, 100, 0);
    EXPECT_EQ(active(), a);
    // Tiled either way, the two children share the client area without overlapping.
    for (WPARAM how : {WPARAM{0} /* MDITILE_VERTICAL */, WPARAM{1} /* MDITILE_HORIZONTAL */}) {
        EXPECT_TRUE(SendMessageA(g_client, WM_MDITILE, how, 0));
        RECT ra{}, rb{};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        EXPECT_TRUE(ra.right.get() <= rb.left.get() || rb.right.get() <= ra.left.get() ||
                    ra.bottom.get() <= rb.top.get() || rb.bottom.get() <= ra.top.get())
            << how;
        EXPECT_GT(ra.right.get() - ra.left.get(), 0) << how;
    }
    SendMessageA(g_client, WM_MDIMAXIMIZE, a, 0);
    WINDOWPLACEMENT wp{};
    wp.length.set(sizeof wp);
    GetWindowPlacement(a, &wp);
    EXPECT_EQ(wp.showCmd.get(), static_cast<UINT>(SW_SHOWMAXIMIZED));
    SendMessageA(g_client, WM_MDIRESTORE, a, 0);
    GetWindowPlacement(a, &wp);
    EXPECT_EQ(wp.showCmd.get(), static_cast<UINT>(SW_SHOWNORMAL));
    // Ctrl+F6 moves on, Ctrl+F4 closes the active child, through the loop.
    write_script(home_, "input", "key Ctrl+F6\nkey Ctrl+F4\n");
    MSG m{};
    std::vector<HWND> active_after;
    for (int i = 0; i < 100 && GetMessageA(&m, 0, 0, 0); ++i) {
        if (TranslateMDISysAccel(g_client, &m)) {
            active_after.push_back(active());
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    ASSERT_EQ(active_after.size(), 2u);
    EXPECT_EQ(active_after[0], b);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(active_after[1], a);
    SendMessageA(g_client, WM_MDIDESTROY, a, 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(active(), 0u);
    EXPECT_EQ(g_mdi_created, 2u);
}

TEST_F(WindowTest, TemplatesWithABadSignatureCountOrTitleAreRefused) {
    WNDPROC proc = qvplat::procedure_token(plain_dialog);
    std::vector<unsigned char> good = two_fields().bytes();
    auto refused = [&](std::vector<unsigned char> bytes, const char* what, uint32_t error) {
        SetLastError(0);
        EXPECT_EQ(CreateDialogIndirectParamA(0, bytes.data(), 0, proc, 0, bytes.size()), 0u) << what;
        EXPECT_EQ(GetLastError(), error) << what;
    };
    // Without the extended form's signature the first words are a plain
    // template's style: here a child window's, which wants a parent.
    std::vector<unsigned char> signature = good;
    signature[2] = 0xFE;
    refused(signature, "signature", ERROR_INVALID_WINDOW_HANDLE);
    std::vector<unsigned char> version = good;
    version[0] = 2;
    refused(version, "version", ERROR_INVALID_WINDOW_HANDLE);
    std::vector<unsigned char> count = good;
    count[16] = 9;  // nine items, three present
    refused(count, "count", ERROR_INVALID_DATA);
    // A title with no terminating NUL before the end of the item.
    DialogTemplate t(WS_POPUP, 0, 0, 100, 60, std::string(40, 'T'), 0);
    std::vector<unsigned char> title = t.bytes();
    title.resize(30 + 2 * 30);  // the header and 30 characters of the title
    refused(title, "unterminated title", ERROR_INVALID_DATA);
}
}  // namespace
}  // namespace qvtest
