// Common-dialog, common-control, message box and HTML Help wrappers of
// QV_API: one descriptor per entry on the wrapper engine.
//
// A cancelled or failed dialog is decoded at every trace level (the kept
// code and text that QK_GET_RC_INFO hands on); its lines are written only
// when the module traces.
#include "runtime/uicall/common_dialog_entries.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "qvplat/common_dialogs.h"
#include "qvplat/message_box.h"
#include "qvplat/property_sheet.h"
#include "runtime/syscall/error_capture.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;
using qv::ui::record_of;

int32_t extended_error() { return static_cast<int32_t>(win::CommDlgExtendedError()); }

// Untraced, the engine does not judge the dialog: the decoder's code and
// text are kept all the same, without a line.
void keep_untraced_failure(Call& c) {
    if (c.tracing || c.result != 0) return;
    const int32_t code = extended_error();
    std::string_view text = qv::wrap::common_dialog_error_text(code);
    c.state.kept_code = code;
    const size_t n = std::min(text.size(), sizeof c.state.kept_text - 1);
    std::memcpy(c.state.kept_text, text.data(), n);
    c.state.kept_text[n] = '\0';
}

template <typename Record, win::BOOL (*Dialog)(Record*)>
int32_t show(Call& c) {
    return Dialog(record_of<Record>(c.items, 2));
}

constexpr Wrapper kChooseColor{
    .name = "QX_CHOOSECOLOR",
    .items = {REC, item::area(36), R},
    .pre_text = "ChooseColor",
    .call = show<win::CHOOSECOLORA, win::ChooseColorA>,
    .capture = Capture::CommonDialog,
    .ok = {"ChooseColor", {}},
    .bad = {">ChooseColor", {}},
    .after = keep_untraced_failure,
    .dialog_error = extended_error,
};

constexpr Wrapper kChooseFont{
    .name = "QX_CHOOSEFONT",
    .items = {REC, item::area(60), R},
    .pre_text = "ChooseFont",
    .call = show<win::CHOOSEFONTA, win::ChooseFontA>,
    .capture = Capture::CommonDialog,
    .ok = {"ChooseFont", {}},
    .bad = {">ChooseFont", {}},
    .after = keep_untraced_failure,
    .dialog_error = extended_error,
};

constexpr Wrapper kGetOpenFileName{
    .name = "QX_GETOPENFILENAME",
    .items = {REC, item::area(76), R},
    .pre_text = "GetOpenFileName",
    .call = show<win::OPENFILENAMEA, win::GetOpenFileNameA>,
    .capture = Capture::CommonDialog,
    .bad = {">GetOpenFileName", {}},
    .after = keep_untraced_failure,
    .dialog_error = extended_error,
};

constexpr Wrapper kGetSaveFileName{
    .name = "QX_GETSAVEFILENAME",
    .items = {REC, item::area(76), R},
    .pre_text = "GetSaveFileName",
    .call = show<win::OPENFILENAMEA, win::GetSaveFileNameA>,
    .capture = Capture::CommonDialog,
    .ok = {"GetSaveFileName", {}},
    .bad = {">GetSaveFileName", {}},
    .after = keep_untraced_failure,
    .dialog_error = extended_error,
};

constexpr Wrapper kPrintDlg{
    .name = "QX_PRINTDLG",
    .items = {REC, item::area(84), R},
    .pre_text = "PrintDlg",
    .call = show<win::PRINTDLGA, win::PrintDlgA>,
    .capture = Capture::CommonDialog,
    .ok = {"PrintDlg", {}},
    .bad = {">PrintDlg", {}},
    .after = keep_untraced_failure,
    .dialog_error = extended_error,
};

// The header is declared as one byte: only its address is used, and the
// header, its pages and texts are as large as the caller made them.
constexpr Wrapper kPropertySheet{
    .name = "QX_PROPERTYSHEET",
    .items = {REC, item::area(1), R},
    .pre_text = "PropertySheet",
    .call = [](Call& c) {
        return static_cast<int32_t>(win::PropertySheetA(reinterpret_cast<const win::PROPSHEETHEADERA*>(c.items.addr(2))));
    },
    .fail = FailTest::MinusOne,
    .capture = Capture::Always,
    .ok = {"PropertySheet             (hWndPS)", {val::result(1, 'H')}},
    .bad = {">PropertySheet", {}},
};

constexpr Wrapper kInitCommonControls{
    .name = "QX_INITCOMMONCONTROLS",
    .items = {REC},
    .pre_text = "InitCommonControls",
    .call = [](Call&) {
        win::InitCommonControls();
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
};

constexpr Wrapper kInitCommonControlsEx{
    .name = "QX_INITCOMMONCONTROLSEX",
    .items = {REC, item::area(8), R},
    .pre_text = "InitCommonControlsEx",
    .call = [](Call& c) { return win::InitCommonControlsEx(record_of<win::INITCOMMONCONTROLSEX>(c.items, 2)); },
    .fail = FailTest::Never,
};

constexpr Wrapper kMessageBox{
    .name = "QX_MESSAGEBOX",
    .items = {REC, N, item::area(1024), item::area(1024), N, R},
    .pre_text = "MessageBox",
    .call = [](Call& c) {
        const Items& it = c.items;
        std::string text(it.text(3, it.size(3))), caption(it.text(4, it.size(4)));
        return win::MessageBoxA(it.u32(2), it.present(3) ? text.c_str() : nullptr,
                                it.present(4) ? caption.c_str() : nullptr, it.u32(5));
    },
    .bad = {">MessageBox", {}},
    .after =
        [](Call& c) {
            if (!c.tracing || !c.failure) return;
            // The failure line keeps the captured text and code; the capture
            // left them in the line only where it wrote no line of its own.
            if (!c.caller_traces()) place_captured_failure(c);
            c.set_text(">MessageBox                 (hWnd)");
            c.set_number(1, c.items.i32(2), 'H');
            c.write();
        },
};

// The result line goes through the writer's own gate: it is handed to the
// writer at every level, which writes it when the caller copy traces.
constexpr Line kHtmlHelpOk{"HtmlHelp (HelpFile/Buf/Flags/hWnd)", {val::hex(3, 4), val::hex(4, 2)}};

constexpr Wrapper kHtmlHelp{
    .name = "QX_HTMLHELP",
    .items = {REC, N, item::area(1024), N, item::area(32767), R},
    .pre_text = "HtmlHelp",
    .call = [](Call& c) {
        const Items& it = c.items;
        std::string file(it.text(3, it.size(3)));
        return win::HtmlHelpA(it.u32(2), it.present(3) ? file.c_str() : nullptr, it.u32(4), it.addr(5), it.size(5));
    },
    .capture = Capture::Always,
    .ok = kHtmlHelpOk,
    .bad = {">HtmlHelp(HelpFile/Buf/Flags/hWnd)", {val::hex(3, 4), val::hex(4, 2)}},
    .after = [](Call& c) {
        if (c.failure || c.tracing) return;
        c.fill(kHtmlHelpOk);
        c.write();
    },
};

}  // namespace

QV_COMMON_DIALOG_ENTRIES(QV_DEFINE_ENTRY)
