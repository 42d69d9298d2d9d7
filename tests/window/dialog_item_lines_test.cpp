// The dialog-template and dialog-item wrappers' trace lines column by
// column: the template's argument line (parent, style, position), the
// created dialog's line, and the radio and check buttons' lines, whose
// failures set no value and so write the error line alone.
#include "dialog_template.h"
#include "qvplat/controls.h"
#include "runtime/uicall/dialog_entries.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

HWND g_dialog = 0;

LRESULT plain_dialog(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG ? 1 : 0; }

// A dialog from an extended template (1,052 bytes) at x -3, y 5 with radio
// buttons 201-203.
int32_t create_dialog(qv::TraceControlRecord& r) {
    static DialogTemplate t = [] {
        DialogTemplate d(WS_POPUP, -3, 5, 100, 60, "D", 3);
        d.item(0x80, WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 5, 50, 10, 201, "A")
            .item(0x80, WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 20, 50, 10, 202, "B")
            .item(0x80, WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 35, 50, 10, 203, "C");
        d.bytes().resize(1052, 0);
        return d;
    }();
    int32_t zero = 0, param = 0, proc = static_cast<int32_t>(qvplat::procedure_token(plain_dialog)), dialog = 0;
    qv::entry::QX_CREATEDIALOGINDIRECTPARAM(&r, &zero, t.bytes().data(), &zero, &proc, &param, &dialog);
    g_dialog = static_cast<HWND>(dialog);
    return dialog;
}

int32_t check_radio(qv::TraceControlRecord& r, int32_t dialog) {
    int32_t first = 201, last = 203, id = 202, result = -1;
    qv::entry::QX_CHECKRADIOBUTTON(&r, &dialog, &first, &last, &id, &result);
    return result;
}

// The lines written by creating the dialog, before the entry under test.
std::vector<std::string> creation_lines() {
    return {line("CreateDialogIndirectParam", {kPreCall}),
            line("CreateDlgIndirectParam (hP/St/x/y)", {"", hex(0), hex(WS_POPUP | 0x40 /* DS_SETFONT */), num(-3), num(5)}),
            line("CreateDialogIndirectParam   (hWnd)", {hex(g_dialog)})};
}

template <typename... More>
std::vector<std::string> after_creation(More... more) {
    std::vector<std::string> out = creation_lines();
    (out.push_back(more), ...);
    return out;
}

const Case kCases[] = {
    {"CreateDialogIndirectParamShowsTheTemplate",
     [](qv::TraceControlRecord& r) { return create_dialog(r) != 0 ? 1 : 0; },
     1,
     [] { return creation_lines(); },
     nullptr, 0},
    {"CheckRadioButtonShowsTheRange",
     [](qv::TraceControlRecord& r) { return check_radio(r, create_dialog(r)); },
     1,
     [] {
         return after_creation(
             line("CheckRadioButton", {kPreCall}),
             line("CheckRadioButton (hWnd/1st/nth/ID)", {hex(g_dialog), num(201), num(203), num(202)}));
     },
     nullptr, 0},
    {"CheckRadioButtonOfADeadWindowWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return check_radio(r, kDead); },
     0,
     [] { return std::vector<std::string>{line("CheckRadioButton", {kPreCall})}; },
     ">CheckRadioButton", 1400},
    {"CheckDlgButtonOfADeadWindowWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) {
         int32_t dialog = kDead, id = 201, state = 1, result = -1;
         qv::entry::QX_CHECKDLGBUTTON(&r, &dialog, &id, &state, &result);
         return result;
     },
     0,
     [] { return std::vector<std::string>{line("CheckDlgButton", {kPreCall})}; },
     ">CheckDlgButton", 1400},
};

class DialogItemLines : public WrapperLinesTest {};

TEST_P(DialogItemLines, LineByLine) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Wrappers, DialogItemLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
