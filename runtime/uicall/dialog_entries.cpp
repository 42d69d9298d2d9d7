// Dialog and dialog-item wrappers of QV_API: dialogs from templates in the
// caller's item (read within it), check buttons, the folder list of a combo
// box, dialog items and their texts, tab order and dialog units.
#include "runtime/uicall/dialog_entries.h"

#include <string>

#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "runtime/syscall/kernel_support.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;
using qv::kernel::TextArg;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;

// The template's style (offset 12), x and y (offsets 18 and 20).
constexpr Value kTemplateValues[3] = {val::field32(3, 3, 12, 'H'), val::field16(4, 3, 18), val::field16(5, 3, 20)};

// Both dialog wrappers come here with the same item layout: instance, template, owner, dialog
// procedure and start parameter in items 2 to 6. The start parameter is the address of item 6, not
// its contents. The template's item size goes along as a bound for reading it. The modal form
// returns only when the dialog has ended, with the dialog's own result; the other returns at once
// with the window handle.
int32_t run_dialog(Call& c, bool modal) {
    const Items& it = c.items;
    const void* tmpl = it.addr(3);
    size_t size = it.size(3);
    if (modal)
        return static_cast<int32_t>(win::DialogBoxIndirectParamA(it.u32(2), tmpl, it.u32(4), it.u32(5),
                                                                 qv::ui::address_of(it, 6), size));
    return static_cast<int32_t>(
        win::CreateDialogIndirectParamA(it.u32(2), tmpl, it.u32(4), it.u32(5), qv::ui::address_of(it, 6), size));
}

// The style, x and y in the argument line are taken at offsets 12, 18 and 20, which is where an
// extended template (DLGTEMPLATEEX) holds them. The result is a window handle, so it is traced in
// hexadecimal.
constexpr Wrapper kCreateDialogIndirectParam{
    .name = "QX_CREATEDIALOGINDIRECTPARAM",
    .items = {REC, N, item::area(1052), N, N, item::area(4), R},
    .pre_text = "CreateDialogIndirectParam",
    .args = {{"CreateDlgIndirectParam (hP/St/x/y)", {val::hex(2, 4), kTemplateValues[0], kTemplateValues[1], kTemplateValues[2]}}},
    .call = [](Call& c) { return run_dialog(c, false); },
    .fail = FailTest::ZeroOrMinusOne,
    .ok = {"CreateDialogIndirectParam   (hWnd)", {val::result(1, 'H')}},
    .bad = {">CreateDialogIndirectParam  (hWnd)", {val::result(1, 'H')}},
};

constexpr Wrapper kDialogBoxIndirectParam{
    .name = "QX_DIALOGBOXINDIRECTPARAM",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, item::area(1052), N, N, item::area(4), R},
    .pre_text = "DialogBoxIndirectParam",
    .args = {{"DialogBoxIndirectParam (hP/St/x/y)",
              {val::text(1, 3, 20, 28), val::hex(2, 4), kTemplateValues[0], kTemplateValues[1], kTemplateValues[2]}}},
    .call = [](Call& c) { return run_dialog(c, true); },
    .fail = FailTest::ZeroOrMinusOne,
    .ok = {"DialogBoxIndirectParam      (hDlg)", {val::result(1, 'H')}},
    .bad = {">DialogBoxIndirectParam     (hDlg)", {val::result(1, 'H')}},
    .before = qv::ui::clear_last_error,
};

// The state in item 4 is 0 for unchecked, 1 for checked and 2 for the third, indeterminate state
// of a three-state button.
constexpr Wrapper kCheckDlgButton{
    .name = "QX_CHECKDLGBUTTON",
    .items = {REC, N, N, N, R},
    .pre_text = "CheckDlgButton",
    .call = [](Call& c) { return win::CheckDlgButton(c.items.u32(2), c.items.i32(3), c.items.u32(4)); },
    .ok = {"CheckDlgButton        (hWnd/State)", {val::hex(1, 2), val::hex(2, 4)}},
    .bad = {">CheckDlgButton", {}},
};

// Items 3 and 4 are the first and last identifiers of the group, and item 5 is the button to
// check. With 101, 103 and 102, button 102 is checked while 101 and 103 are cleared.
constexpr Wrapper kCheckRadioButton{
    .name = "QX_CHECKRADIOBUTTON",
    .items = {REC, N, N, N, N, R},
    .pre_text = "CheckRadioButton",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::CheckRadioButton(it.u32(2), it.i32(3), it.i32(4), it.i32(5));
    },
    .ok = {"CheckRadioButton (hWnd/1st/nth/ID)", {val::hex(1, 2), val::number(2, 3), val::number(3, 4), val::number(4, 5)}},
    .bad = {">CheckRadioButton", {}},
};

// The path in item 3 is both input and output, because Windows may rewrite it during the call. The
// argument line therefore records it as the caller passed it. The item's size is handed over too,
// as a bound for that buffer.
constexpr Wrapper kDlgDirListComboBox{
    .name = "QX_DLGDIRLISTCOMBOBOX",
    .items = {REC, N, item::area(32767), N, N, N, R},
    .pre_text = "DlgDirListComboBox",
    .args = {{"DlgDirListComboBox (Hwnd/P/CB/S/F)",
              {val::hex(1, 2), val::text(21, 3, 15), val::number(3, 4), val::number(4, 5), val::hex(5, 6)}}},
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::DlgDirListComboBoxA(it.u32(2), static_cast<char*>(it.addr(3)), it.i32(4), it.i32(5), it.u32(6),
                                        it.size(3));
    },
    .bad = {">DlgDirListComboBox", {}},
};

constexpr Wrapper kGetDlgCtrlID{
    .name = "QX_GETDLGCTRLID",
    .items = {REC, N, R},
    .pre_text = "GetDlgCtrlID",
    .call = [](Call& c) { return win::GetDlgCtrlID(c.items.u32(2)); },
    .ok = {"GetDlgCtrlID             (hWnd/ID)", {val::hex(1, 2), val::result(2)}},
    .bad = {">GetDlgCtrlID            (hWnd/ID)", {val::hex(1, 2), val::result(2)}},
};

constexpr Wrapper kGetDlgItem{
    .name = "QX_GETDLGITEM",
    .items = {REC, N, N, R},
    .pre_text = "GetDlgItem",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetDlgItem(c.items.u32(2), c.items.i32(3))); },
    .ok = {"GetDlgItem      (hWnd/ID/hWndCtrl)", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
    .bad = {">GetDlgItem     (hWnd/ID/hWndCtrl)", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
};

// The item's text, or the stand-in for a password edit's.
void item_text_field(Call& c) {
    if (!c.tracing) return;
    // This runs after the wrapped call, and the window lookup below can set an error of its own.
    // The guard keeps the wrapped call's error in place for the engine.
    qvplat::PreservedErrors keep;
    // The control is looked up again from the dialog and identifier, since a password must not
    // reach the log. For other controls the first 20 characters of item 4 are shown, so both
    // callers must have their text in that item.
    if (qv::ui::is_password_edit(win::GetDlgItem(c.items.u32(2), c.items.i32(3))))
        c.set_positions(1, qv::ui::kTextNotLogged);
    else c.set_positions(1, c.items.text(4, 20));
}

constexpr Wrapper kGetDlgItemText{
    .name = "QX_GETDLGITEMTEXT",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, N, item::area(32767), N, R},
    .pre_text = "GetDlgItemText",
    .call = [](Call& c) {
        const Items& it = c.items;
        int32_t size = it.i32(5);
        // Only a positive size is cut to the item: 300 for a 256-byte item becomes 256, while zero
        // and negative sizes pass on as they came.
        if (size > 0 && static_cast<size_t>(size) > it.size(4)) size = static_cast<int32_t>(it.size(4));
        int32_t r = static_cast<int32_t>(win::GetDlgItemTextA(it.u32(2), it.i32(3), static_cast<char*>(it.addr(4)), size));
        // Must follow the call, as item 4 holds the control's text only from then on.
        item_text_field(c);
        return r;
    },
    .ok = {"GetDlgItemText      (Text/ID/Size)", {val::number(2, 3), val::result(3)}},
    .bad = {">GetDlgItemText          (ID/Size)", {val::number(2, 3), val::result(3)}},
    .before = qv::ui::clear_last_error,
};

// A nonzero item 4 asks for the previous control in tab order, and zero for the next one.
constexpr Wrapper kGetNextDlgTabItem{
    .name = "QX_GETNEXTDLGTABITEM",
    .items = {REC, N, N, N, R},
    .pre_text = "GetNextDlgTabItem",
    .call = [](Call& c) {
        return static_cast<int32_t>(win::GetNextDlgTabItem(c.items.u32(2), c.items.u32(3), c.items.i32(4)));
    },
    .fail = FailTest::Never,
    .ok = {"GetNextDlgTabItem (hD/hC/Dir/hNxt)", {val::hex(1, 2), val::hex(2, 3), val::hex(3, 4), val::result(4, 'H')}},
};

// Zero is the ordinary answer for an unchecked button, so it must not count as a failure.
constexpr Wrapper kIsDlgButtonChecked{
    .name = "QX_ISDLGBUTTONCHECKED",
    .items = {REC, N, N, R},
    .pre_text = "IsDlgButtonChecked",
    .call = [](Call& c) { return static_cast<int32_t>(win::IsDlgButtonChecked(c.items.u32(2), c.items.i32(3))); },
    .fail = FailTest::Never,
};

constexpr Wrapper kSetDlgItemText{
    .name = "QX_SETDLGITEMTEXT",
    .items = {REC, N, N, item::area(32767), R},
    .pre_text = "SetDlgItemText",
    .call = [](Call& c) {
        TextArg text(c.items, 4);
        // A missing text is passed as an empty string rather than a null pointer. The trace below
        // still reads item 4 itself, not this argument.
        int32_t r = win::SetDlgItemTextA(c.items.u32(2), c.items.i32(3), text.c_str() ? text.c_str() : "");
        item_text_field(c);
        return r;
    },
    .ok = {"SetDlgItemText      (Text/ID/hWnd)", {val::number(2, 3), val::hex(3, 2)}},
    .bad = {">SetDlgItemText     (Text/ID/hWnd)", {val::number(2, 3), val::hex(3, 2)}},
};

// Left, top, right and bottom of the RECT in item 3. The same values serve before and after the
// conversion, because the call overwrites the rectangle in place.
constexpr Value kRectValues[4] = {val::field32(1, 3, 0), val::field32(2, 3, 4), val::field32(3, 3, 8),
                                  val::field32(4, 3, 12)};

// The argument line shows dialog units and the success line pixels. With base units of 8 by 16 for
// the dialog's font, a point (10, 10) becomes (10 * 8 / 4, 10 * 16 / 8) = (20, 20).
constexpr Wrapper kMapDialogRect{
    .name = "QX_MAPDIALOGRECT",
    .items = {REC, N, item::area(16), R},
    .pre_text = "MapDialogRect",
    .args = {{"MapDialogRect      (Dx/Dy/Dcx/Dcy)", {kRectValues[0], kRectValues[1], kRectValues[2], kRectValues[3]}}},
    .call = [](Call& c) {
        auto* r = qv::ui::record_of<win::RECT>(c.items, 3);
        // Without a usable rectangle the call is not made; the error is set by hand so that the
        // zero result has a reason to go with it.
        if (!r) {
            win::SetLastError(win::ERROR_INVALID_PARAMETER);
            return 0;
        }
        return win::MapDialogRect(c.items.u32(2), r);
    },
    .ok = {"MapDialogRect      (Px/Py/Pcx/Pcy)", {kRectValues[0], kRectValues[1], kRectValues[2], kRectValues[3]}},
    .bad = {">MapDialogRect       (Dx/Dy/Px/Py)", {kRectValues[0], kRectValues[1], kRectValues[2], kRectValues[3]}},
};

// The result packs two 16-bit numbers, the horizontal unit in the low half and the vertical in the
// high half. The trace splits them by reading the result item at offsets 0 and 2: 0x00100008 shows
// as 8 and 16.
constexpr Wrapper kGetDialogBaseUnits{
    .name = "QX_GETDIALOGBASEUNITS",
    .items = {REC, R},
    .pre_text = "GetDialogBaseUnits",
    .call = [](Call&) { return win::GetDialogBaseUnits(); },
    .fail = FailTest::Never,
    .ok = {"GetDialogBaseUnits           (x/y)", {val::field16(1, 2, 0), val::field16(2, 2, 2)}},
};

}  // namespace

// Defines the entries from the list in the header, which needs the descriptors above to be
// complete.
QV_DIALOG_ENTRIES(QV_DEFINE_ENTRY)
