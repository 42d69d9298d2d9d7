// Trace lines of the dialog item wrappers and of GetClassName, column by
// column.

#include <cstring>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/dialog_entries.h"
#include "tests/support/tempdir.h"
#include "wrapper_lines.h"

// GetClassName's trace lines column by column: the buffer text, the window
// and the count, the text again on success, and the buffer size in place of
// the count on failure.
namespace qvtest {
namespace {

using namespace win;

HWND g_window = 0;
char g_buffer[32];

int32_t class_name(qv::TraceControlRecord& r, int32_t window) {
    std::strcpy(g_buffer, "before");
    int32_t size = 32, result = -1;
    qv::entry::QX_GETCLASSNAME(&r, &window, g_buffer, &size, &result);
    return result;
}

const Case kCases[] = {
    {"GetClassNameShowsTheNameTwice",
     [](qv::TraceControlRecord& r) {
         g_window = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
         return class_name(r, static_cast<int32_t>(g_window));
     },
     6,
     [] {
         EXPECT_STREQ(g_buffer, "Static");
         return std::vector<std::string>{
             line("GetClassName", {kPreCall}),
             line("GetClassName      (Name/hWnd/Size)", {"Static", hex(g_window), num(6), "", "Static"})};
     },
     nullptr, 0},
    {"GetClassNameOfADeadWindowShowsTheBufferSize",
     [](qv::TraceControlRecord& r) { return class_name(r, kDead); },
     0,
     [] {
         return std::vector<std::string>{
             line("GetClassName", {kPreCall}),
             line(">GetClassName     (Name/hWnd/Size)", {"before", hex(kDead), num(32)})};
     },
     ">GetClassName", 1400},
};

class ClassNameLines : public WrapperLinesTest {};

TEST_P(ClassNameLines, LineByLine) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Wrappers, ClassNameLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest

// The dialog-template and dialog-item wrappers' trace lines column by
// column: the template's argument line (parent, style, position, and for the
// modal dialog the class text), the created dialog's line, the modal
// dialog's result with 0 taken as a failure, the folder listing's argument
// line (path cut to 15 characters), and the radio and check buttons' lines,
// whose failures set no value and so write the error line alone.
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

// Ends the modal dialog at once with the value of the caller's item, whose
// address arrives as the creation value.
LRESULT ending_dialog(HWND h, UINT m, WPARAM, LPARAM l) {
    if (m != WM_INITDIALOG) return 0;
    EndDialog(h, *reinterpret_cast<const int32_t*>(l));
    return 1;
}

// A modal dialog from `bytes` (1,052 bytes), ending with `value`.
int32_t dialog_box(qv::TraceControlRecord& r, unsigned char* bytes, int32_t value) {
    int32_t zero = 0, proc = static_cast<int32_t>(qvplat::procedure_token(ending_dialog)), result = 7;
    qv::entry::QX_DIALOGBOXINDIRECTPARAM(&r, &zero, bytes, &zero, &proc, &value, &result);
    return result;
}

std::vector<unsigned char>& plain_template() {
    static std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b = DialogTemplate(WS_POPUP, 2, -6, 100, 60, "D", 0).bytes();
        b.resize(1052, 0);
        return b;
    }();
    return bytes;
}

std::vector<std::string> dialog_box_lines(std::string_view text, int16_t x, int16_t y) {
    return {line("DialogBoxIndirectParam", {kPreCall}),
            line("DialogBoxIndirectParam (hP/St/x/y)", {text, hex(0), hex(WS_POPUP | 0x40 /* DS_SETFONT */), num(x), num(y)})};
}

// A dialog with a combo box (301) and a static (302) listing a folder.
std::string g_path;
HWND g_listing = 0;

int32_t list_folder(qv::TraceControlRecord& r, int32_t combo) {
    static TempDir folder;
    DialogTemplate t(WS_POPUP, 0, 0, 100, 60, "D", 2);
    t.item(0x85, WS_VISIBLE | 3 /* CBS_DROPDOWNLIST */, 5, 5, 90, 50, 301, "")
        .item(0x82, WS_VISIBLE, 5, 40, 90, 10, 302, "");
    g_listing = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(plain_dialog), 0);
    g_path = (folder.path() / "*.txt").string();
    static char path[32767];
    std::strcpy(path, g_path.c_str());
    int32_t dialog = static_cast<int32_t>(g_listing), label = 302, attributes = 0x4010, result = -1;
    qv::entry::QX_DLGDIRLISTCOMBOBOX(&r, &dialog, path, &combo, &label, &attributes, &result);
    return result;
}

std::vector<std::string> listing_lines(int32_t combo) {
    return {line("DlgDirListComboBox", {kPreCall}),
            line("DlgDirListComboBox (Hwnd/P/CB/S/F)",
                 {hex(g_listing), g_path.substr(0, 15), num(combo), num(302), hex(0x4010)})};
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

const Case kDialogItemCases[] = {
    {"CreateDialogIndirectParamShowsTheTemplate",
     [](qv::TraceControlRecord& r) { return create_dialog(r) != 0 ? 1 : 0; },
     1,
     [] { return creation_lines(); },
     nullptr, 0},
    {"DialogBoxIndirectParamShowsTheDialogsResult",
     [](qv::TraceControlRecord& r) { return dialog_box(r, plain_template().data(), 42); },
     42,
     [] {
         std::vector<std::string> out = dialog_box_lines("", 2, -6);
         out.push_back(line("DialogBoxIndirectParam      (hDlg)", {hex(42)}));
         return out;
     },
     nullptr, 0},
    // A dialog ending with 0 takes the failure path with no error code: the
    // failure line is written and nothing is captured.
    {"DialogBoxIndirectParamEndingWithZero",
     [](qv::TraceControlRecord& r) { return dialog_box(r, plain_template().data(), 0); },
     0,
     [] {
         std::vector<std::string> out = dialog_box_lines("", 2, -6);
         out.push_back(line(">DialogBoxIndirectParam     (hDlg)", {hex(0)}));
         return out;
     },
     nullptr, 0},
    // The class "Wide" in UTF-16: the trace shows its bytes up to the first
    // NUL byte; no such class is registered.
    {"DialogBoxIndirectParamShowsTheClassBytes",
     [](qv::TraceControlRecord& r) {
         static std::vector<unsigned char> bytes;
         bytes = plain_template();
         const unsigned char wide[] = {'W', 0, 'i', 0, 'd', 0, 'e', 0};
         bytes.insert(bytes.begin() + 28, std::begin(wide), std::end(wide));
         bytes.resize(1052);
         return dialog_box(r, bytes.data(), 42);
     },
     -1,
     [] {
         std::vector<std::string> out = dialog_box_lines("W", 2, -6);
         out.push_back(line(">DialogBoxIndirectParam     (hDlg)", {hex(0xFFFFFFFF)}));
         return out;
     },
     ">DialogBoxIndirectParam", 1407},
    {"DlgDirListComboBoxShowsItsArgumentsAndNothingAfter",
     [](qv::TraceControlRecord& r) { return list_folder(r, 301); },
     1,
     [] { return listing_lines(301); },
     nullptr, 0},
    {"DlgDirListComboBoxWithoutTheCombo",
     [](qv::TraceControlRecord& r) { return list_folder(r, 399); },
     0,
     [] { return listing_lines(399); },
     ">DlgDirListComboBox", 1421},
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

INSTANTIATE_TEST_SUITE_P(Wrappers, DialogItemLines, ::testing::ValuesIn(kDialogItemCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
