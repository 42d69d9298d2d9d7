// The dialog-item and menu wrappers' trace lines column by column: the
// rectangle before and after MapDialogRect, an item's text cut to 20
// characters (read back and set), item identifiers and handles, the base
// units' halves, the two failure lines of IsMenu that capture nothing,
// GetMenu's and GetSystemMenu's failures without a menu and a tab walk's
// result of 0.
#include <cstring>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "qvplat/menu.h"
#include "runtime/uicall/dialog_entries.h"
#include "runtime/uicall/menu_entries.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

// Set by a case's call and read by its expected-lines lambda, as handles are known only once the
// call has run. The lambdas capture nothing, so state passes through these globals and the call
// must come first.
HWND g_window = 0;
RECT g_rect{};

LRESULT plain_dialog(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG ? 1 : 0; }

// Created through the API and not through a wrapper, so its creation adds no lines to the trace
// that the cases expect.
HWND make_dialog() {
    DialogTemplate t(WS_POPUP, 0, 0, 100, 60, "D", 0);
    g_window = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(plain_dialog), 0);
    return g_window;
}

int32_t g_units = 0;
char g_text[32];

// A dialog with an edit (identifier 101) holding 25 characters.
HWND make_edit_dialog() {
    DialogTemplate t(WS_POPUP, 0, 0, 100, 60, "D", 1);
    // 25 characters are more than the 20 the trace shows, so the cut is visible.
    t.item(0x81, WS_VISIBLE, 5, 5, 90, 12, 101, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    g_window = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(plain_dialog), 0);
    return g_window;
}

// With the default style the window has no menu and no system menu, and it is no dialog, which the
// failure cases need.
HWND make_window(DWORD style = WS_POPUP) {
    g_window = CreateWindowExA(0, "Static", "x", style, 0, 0, 10, 10, 0, 0, 0, nullptr);
    return g_window;
}

HWND g_item = 0;

int32_t control_id(qv::TraceControlRecord& r, int32_t control) {
    // The result starts at -1, which no case expects, so an entry that leaves it unwritten fails
    // the case.
    int32_t result = -1;
    qv::entry::QX_GETDLGCTRLID(&r, &control, &result);
    return result;
}

int32_t dialog_item(qv::TraceControlRecord& r, int32_t id) {
    int32_t dialog = static_cast<int32_t>(make_edit_dialog()), result = -1;
    // The control is looked up through the API first, so the expected line has a handle the
    // wrapper did not supply.
    g_item = GetDlgItem(g_window, 101);
    qv::entry::QX_GETDLGITEM(&r, &dialog, &id, &result);
    return result;
}

int32_t set_item_text(qv::TraceControlRecord& r, int32_t id) {
    int32_t dialog = static_cast<int32_t>(make_edit_dialog()), result = -1;
    // The entry gets a pointer and no length; the buffer is much larger than the 21 characters and
    // their NUL.
    static char text[32767];
    std::strcpy(text, "Twenty-one characters");
    qv::entry::QX_SETDLGITEMTEXT(&r, &dialog, &id, text, &result);
    return result;
}

// The handle's value is not known in advance, so the case compares only 1 or 0 and the handle is
// kept in g_item for the expected line.
int32_t system_menu(qv::TraceControlRecord& r, int32_t window, int32_t revert) {
    int32_t result = -1;
    qv::entry::QX_GETSYSTEMMENU(&r, &window, &revert, &result);
    g_item = static_cast<HWND>(result);
    return result != 0 ? 1 : 0;
}

// The rectangle is set afresh each time because a successful call converts it in place. A box of 4
// by 8 dialog units is one base unit each way: at the 6 by 13 base units that
// dialogs_menus_test.cpp expects of this font, it becomes 6 by 13 pixels.
int32_t map_rect(qv::TraceControlRecord& r, HWND window) {
    g_rect.left.set(0);
    g_rect.top.set(0);
    g_rect.right.set(4);
    g_rect.bottom.set(8);
    int32_t h = static_cast<int32_t>(window), result = -1;
    qv::entry::QX_MAPDIALOGRECT(&r, &h, &g_rect, &result);
    return result;
}

// Reads g_rect as it stands now, so it gives pixels only after the call has converted it.
std::string rect_values(std::string_view text) {
    return line(text, {num(g_rect.left.get()), num(g_rect.top.get()), num(g_rect.right.get()),
                       num(g_rect.bottom.get())});
}

// Each row holds the case name, the call, its expected return value, the expected lines and the
// error entry with its code, which are nullptr and 0 when no error is captured.
const Case kCases[] = {
    {"MapDialogRectShowsDialogUnitsThenPixels",
     [](qv::TraceControlRecord& r) { return map_rect(r, make_dialog()); },
     1,
     [] {
         // rect_values prints the same rectangle the entry wrote, so the lines would match even if
         // nothing was converted; this check catches that.
         EXPECT_NE(g_rect.right.get(), 4);  // converted in place
         return std::vector<std::string>{line("MapDialogRect", {kPreCall}),
                                         line("MapDialogRect      (Dx/Dy/Dcx/Dcy)", {num(0), num(0), num(4), num(8)}),
                                         rect_values("MapDialogRect      (Px/Py/Pcx/Pcy)")};
     },
     nullptr, 0},
    {"MapDialogRectOnAWindowThatIsNoDialog",
     [](qv::TraceControlRecord& r) { return map_rect(r, make_window()); },
     0,
     [] {
         // The rectangle stays 4 by 8, and the failure line shows it unchanged. The window exists,
         // yet the error is 1400, the invalid window handle code, because it is no dialog.
         return std::vector<std::string>{
             line("MapDialogRect", {kPreCall}),
             line("MapDialogRect      (Dx/Dy/Dcx/Dcy)", {num(0), num(0), num(4), num(8)}),
             line(">MapDialogRect       (Dx/Dy/Px/Py)", {num(0), num(0), num(4), num(8)})};
     },
     ">MapDialogRect", 1400},
    {"GetDlgItemTextShowsTwentyCharacters",
     [](qv::TraceControlRecord& r) {
         int32_t dialog = static_cast<int32_t>(make_edit_dialog()), id = 101, size = 32, result = -1;
         qv::entry::QX_GETDLGITEMTEXT(&r, &dialog, &id, g_text, &size, &result);
         return result;
     },
     25,
     [] {
         EXPECT_STREQ(g_text, "ABCDEFGHIJKLMNOPQRSTUVWXY");
         // The caller gets all 25 characters and only the trace is cut to 20. The Size column is
         // the 25 characters copied, not the buffer size of 32.
         return std::vector<std::string>{
             line("GetDlgItemText", {kPreCall}),
             line("GetDlgItemText      (Text/ID/Size)", {"ABCDEFGHIJKLMNOPQRST", num(101), num(25)})};
     },
     nullptr, 0},
    {"GetDlgCtrlIDShowsTheIdentifier",
     [](qv::TraceControlRecord& r) {
         make_edit_dialog();
         g_item = GetDlgItem(g_window, 101);
         return control_id(r, static_cast<int32_t>(g_item));
     },
     101,
     [] {
         return std::vector<std::string>{line("GetDlgCtrlID", {kPreCall}),
                                         line("GetDlgCtrlID             (hWnd/ID)", {hex(g_item), num(101)})};
     },
     nullptr, 0},
    {"GetDlgCtrlIDOfADeadWindow",
     [](qv::TraceControlRecord& r) { return control_id(r, kDead); },
     0,
     [] {
         return std::vector<std::string>{line("GetDlgCtrlID", {kPreCall}),
                                         line(">GetDlgCtrlID            (hWnd/ID)", {hex(kDead), num(0)})};
     },
     ">GetDlgCtrlID", 1400},
    {"GetDlgItemShowsTheControl",
     [](qv::TraceControlRecord& r) { return dialog_item(r, 101) == static_cast<int32_t>(g_item) ? 1 : 0; },
     1,
     [] {
         return std::vector<std::string>{
             line("GetDlgItem", {kPreCall}),
             line("GetDlgItem      (hWnd/ID/hWndCtrl)", {hex(g_window), num(101), hex(g_item)})};
     },
     nullptr, 0},
    {"GetDlgItemOfAnUnknownIdentifier",
     [](qv::TraceControlRecord& r) { return dialog_item(r, 999); },
     0,
     [] {
         // The dialog holds only control 101. 1421 is the code for a control identifier not found,
         // and the control column shows 0.
         return std::vector<std::string>{line("GetDlgItem", {kPreCall}),
                                         line(">GetDlgItem     (hWnd/ID/hWndCtrl)", {hex(g_window), num(999), hex(0)})};
     },
     ">GetDlgItem", 1421},
    {"SetDlgItemTextShowsTwentyCharacters",
     [](qv::TraceControlRecord& r) { return set_item_text(r, 101); },
     1,
     [] {
         char text[32];
         // Reading the text back shows that the cut to 20 characters touches the trace line only.
         GetDlgItemTextA(g_window, 101, text, sizeof text);
         EXPECT_STREQ(text, "Twenty-one characters");
         return std::vector<std::string>{
             line("SetDlgItemText", {kPreCall}),
             line("SetDlgItemText      (Text/ID/hWnd)", {"Twenty-one character", num(101), hex(g_window)})};
     },
     nullptr, 0},
    {"SetDlgItemTextOfAnUnknownIdentifier",
     [](qv::TraceControlRecord& r) { return set_item_text(r, 999); },
     0,
     [] {
         return std::vector<std::string>{
             line("SetDlgItemText", {kPreCall}),
             line(">SetDlgItemText     (Text/ID/hWnd)", {"Twenty-one character", num(999), hex(g_window)})};
     },
     ">SetDlgItemText", 1421},
    {"GetSystemMenuShowsTheMenu",
     [](qv::TraceControlRecord& r) {
         return system_menu(r, static_cast<int32_t>(make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU)), 0);
     },
     1,
     [] {
         return std::vector<std::string>{line("GetSystemMenu", {kPreCall}),
                                         line("GetSystemMenu         (hWnd/hMenu)", {hex(g_window), hex(g_item)})};
     },
     nullptr, 0},
    // Reverting answers 0 with no error code: the failure line is written and
    // nothing is captured.
    {"GetSystemMenuReverting",
     [](qv::TraceControlRecord& r) {
         return system_menu(r, static_cast<int32_t>(make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU)), 1);
     },
     0,
     [] {
         // The one column carries the window's handle, though it is headed hMenu.
         return std::vector<std::string>{line("GetSystemMenu", {kPreCall}),
                                         line(">GetSystemMenu             (hMenu)", {hex(g_window)})};
     },
     nullptr, 0},
    {"GetSystemMenuOfADeadWindow",
     [](qv::TraceControlRecord& r) { return system_menu(r, kDead, 0); },
     0,
     [] {
         return std::vector<std::string>{line("GetSystemMenu", {kPreCall}),
                                         line(">GetSystemMenu             (hMenu)", {hex(kDead)})};
     },
     ">GetSystemMenu", 1400},
    {"GetDialogBaseUnitsShowsBothHalves",
     [](qv::TraceControlRecord& r) {
         g_units = -1;
         qv::entry::QX_GETDIALOGBASEUNITS(&r, &g_units);
         // The units depend on the font, so the case compares with the API's own answer instead of
         // fixed numbers.
         return g_units == GetDialogBaseUnits() ? 1 : 0;
     },
     1,
     [] {
         // The low half is x and the high half y: (13 << 16) | 6, or 851974, gives 6 and 13.
         return std::vector<std::string>{
             line("GetDialogBaseUnits", {kPreCall}),
             line("GetDialogBaseUnits           (x/y)",
                  {num(static_cast<int16_t>(g_units & 0xFFFF)), num(static_cast<int16_t>(g_units >> 16))})};
     },
     nullptr, 0},
    {"IsMenuOfAMenu",
     [](qv::TraceControlRecord& r) {
         int32_t menu = static_cast<int32_t>(CreateMenu()), result = -1;
         g_window = static_cast<HWND>(menu);
         qv::entry::QX_ISMENU(&r, &menu, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("IsMenu", {kPreCall}),
                                         line("IsMenu                (hMenu/Bool)", {hex(g_window), num(1)})};
     },
     nullptr, 0},
    {"IsMenuOfNoMenuWritesTwoLines",
     [](qv::TraceControlRecord& r) {
         int32_t menu = kDead, result = -1;
         qv::entry::QX_ISMENU(&r, &menu, &result);
         return result;
     },
     0,
     [] {
         // The second failure line has no value columns: the name is padded to 35 and the message
         // to 80 characters. No error code goes with either line.
         return std::vector<std::string>{line("IsMenu", {kPreCall}),
                                         line(">IsMenu               (hMenu/Bool)", {hex(kDead), num(0)}),
                                         pad(">IsMenu", 35) + pad("Menu handle is invalid!", 80)};
     },
     nullptr, 0},
    // No menu is no system error: the failure line is written, and the
    // capture, finding no error code, keeps the earlier failure and adds no
    // error line.
    {"GetMenuOfAWindowWithoutOne",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window()), result = -1;
         qv::entry::QX_GETMENU(&r, &h, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("GetMenu", {kPreCall}),
                                         line(">GetMenu                    (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"GetNextDlgTabItemOfNone",
     [](qv::TraceControlRecord& r) {
         // The dialog has no controls, so the search backwards from no control finds nothing.
         int32_t dialog = static_cast<int32_t>(make_dialog()), from = 0, back = 1, result = -1;
         qv::entry::QX_GETNEXTDLGTABITEM(&r, &dialog, &from, &back, &result);
         return result;
     },
     0,
     [] {
         // An answer of 0 is written as an ordinary line, without the ">" that marks a failure,
         // and the direction is shown in hex like the handles.
         return std::vector<std::string>{
             line("GetNextDlgTabItem", {kPreCall}),
             line("GetNextDlgTabItem (hD/hC/Dir/hNxt)", {hex(g_window), hex(0), hex(1), hex(0)})};
     },
     nullptr, 0},
};

class DialogMenuLines : public WrapperLinesTest {};

TEST_P(DialogMenuLines, LineByLine) { check(GetParam()); }

// GoogleTest builds each test's name from this, so the names in the table must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Wrappers, DialogMenuLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
