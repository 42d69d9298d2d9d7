// Error capture and error reports of the wrapper module: the last-error
// capture, the common-dialog error decoder, the error-code trace, the fatal
// error box, and the entries that hand the kept error out (QX_GETLASTERROR,
// QK_GET_RC_INFO).
//
// The module keeps two things per working state: the kept error code and
// text (QK_GET_RC_INFO; set by the capture and by the common-dialog decoder)
// and the kept last-error code (QX_GETLASTERROR; set by the capture only).
// A successful call never clears them.
#include "runtime/syscall/error_capture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qvplat/last_error.h"
#include "qvplat/message_box.h"
#include "runtime/common/api_control_block.h"
#include "runtime/syscall/api.h"
#include "runtime/trace/trace.h"

namespace qv::wrap {

namespace {

struct DialogError {
    int32_t code;
    const char* text;
};

// The common-dialog error codes as CommDlgExtendedError returns them.
constexpr DialogError kDialogErrors[] = {
    {0xFFFF, "The dialog box could not be created; possibly bad window handle."},
    {0x0000, "CDERR-GENERALCODES: User selected Cancel or other unclassified error."},
    {0x0001, "CDERR-STRUCTSIZE"},
    {0x0002, "Failure during initialization, possibly a memory shortage."},
    {0x0003, "Flags value specified ENABLETEMPLATE but no template was specified."},
    {0x0004, "Flags value specified ENABLETEMPLATE but no instance handle was specified for a template."},
    {0x0005, "The common dialog box function failed to load a specified string."},
    {0x0006, "The common dialog box function failed to find a specified resource."},
    {0x0007, "The common dialog box function failed to load a specified resource."},
    {0x0008, "The common dialog box function failed to lock a specified resource."},
    {0x0009, "The common dialog box function failed to allocate memory for internal structures."},
    {0x000A, "The common dialog box function failed to lock memory associated with a handle."},
    {0x000B, "Flags value specified ENABLEHOOK but no hook procedure pointer was specified."},
    {0x000C, "The RegisterWindowMessage function returned an error when called by the dialog box."},
    {0x1000, "PDERR-PRINTERCODES"},
    {0x1001, "PrintDlg failed to load the required resources."},
    {0x1002, "PrintDlg failed to parse the strings in the [Devices] section of WIN.INI."},
    {0x1003, "Flags value specified PD_RETURNDEFAULT but hDevMode or hDevNames was not NULL."},
    {0x1004, "PrtDlg failed to load the device driver for the specified printer."},
    {0x1005, "The printer driver failed to initialize a DEVMODE structure."},
    {0x1006, "PrintDlg failed during initialization for an unknown reason."},
    {0x1007, "No printer devices were found."},
    {0x1008, "A default printer does not exist."},
    {0x1009, "Conflicting data in DEVMODE and DEVNAMES."},
    {0x100A, "PrintDlg failed when creating an information context."},
    {0x100B, "The [Devices] section of WIN.INI did not contain an entry for the requested printer."},
    {0x100C, "Flags value specified DN_DEFAULTPRN but the printer described by DEVNAMES does not match the current "
             "default printer."},
    {0x2000, "CFERR-CHOOSEFONTCODES"},
    {0x2001, "No fonts exist."},
    {0x2002, "Size specified CHOOSEFONT of nSizeMax is less than nSizeMin."},
    {0x3000, "FNERR-FILENAMECODES"},
    {0x3001, "An attempt to subclass a listbox failed because of insufficient memory."},
    {0x3002, "The specified file name is invalid."},
    {0x3003, "OPEN-SAVE-FILESPEC is too small."},
    {0x4000, "FRERR-FINDREPLACECODES"},
    {0x4001, "A member of the FINDREPLACE structure points at an invalid buffer."},
    {0x5000, "CCERR-CHOOSECOLORCODES"},
};

constexpr size_t kValueArea = TraceLine::kValuePositions;           // value positions 1-80
constexpr size_t kErrorTextRoom = 255;                               // FormatMessageA's buffer size
constexpr std::string_view kNoSystemText = "FormatMessage: Unspecified Windows error.";

void keep_text(LayerState& st, std::string_view text) {
    const size_t n = std::min(text.size(), sizeof st.kept_text - 1);
    std::memcpy(st.kept_text, text.data(), n);
    st.kept_text[n] = '\0';
}

bool value_area_blank(const TraceLine& line) {
    const char* area = line.bytes() + TraceLine::kValueOffset;
    return std::all_of(area, area + kValueArea, [](char ch) { return ch == ' '; });
}

// A name field up to its first blank (or NUL).
std::string_view up_to_blank(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && text[n] != ' ' && text[n] != '\0') ++n;
    return text.substr(0, n);
}

}  // namespace

void write_error_line(Call& c) {
    if (c.caller_traces()) c.write();
    else c.line().blank();
}

void place_captured_failure(Call& c) {
    LayerState& st = c.state;
    char* area = st.line.bytes() + TraceLine::kValueOffset;
    if (st.kept_text[0] != '\0') {
        // System text from value position 1, at most 79 characters, each
        // CR LF shown as one blank.
        size_t placed = 0;
        for (const char* p = st.kept_text; *p && placed < kValueArea - 1; ++p) {
            if (p[0] == '\r' && p[1] == '\n') {
                area[placed++] = ' ';
                ++p;
            } else {
                area[placed++] = *p;
            }
        }
    } else {
        std::memcpy(area, kNoSystemText.data(), kNoSystemText.size());
    }
    trace::set_value(st.line, 5, st.kept_code);
    trace::set_suffix(st.line, "(Rc)");
}

void last_error_capture(Call& c) {
    LayerState& st = c.state;
    TraceLine& line = st.line;
    const int32_t code = static_cast<int32_t>(win::GetLastError());
    st.kept_code = code;
    st.kept_last_error = code;
    const win::DWORD length =
        win::FormatMessageA(win::FORMAT_MESSAGE_FROM_SYSTEM | win::FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                            static_cast<win::DWORD>(code), 0, st.kept_text, kErrorTextRoom, nullptr);
    // A code without a system text must not stay paired with the text of an
    // earlier failure.
    if (length == 0) st.kept_text[0] = '\0';
    // When neither level traces no line is written, and nothing depends on
    // the trace line's content.
    if (!c.caller_traces() && !trace::traces(st.own)) return;

    if (!value_area_blank(line)) {
        // The failure line with its values first; then the error line under
        // the failure text's first word.
        char saved[sizeof line.text.bytes];
        std::memcpy(saved, line.text.bytes, sizeof saved);
        c.write();
        std::string_view word = up_to_blank(std::string_view(saved, sizeof saved));
        std::memcpy(line.text.bytes, word.data(), word.size());
    }

    place_captured_failure(c);
    write_error_line(c);
}

std::string_view common_dialog_error_text(int32_t code) {
    for (const DialogError& e : kDialogErrors) {
        if (e.code == code) return e.text;
    }
    return "Unknown error.";
}

void decode_common_dialog_error(Call& c, int32_t code) {
    c.state.kept_code = code;
    keep_text(c.state, common_dialog_error_text(code));
    error_code_trace(c);
}

void error_code_trace(Call& c) {
    LayerState& st = c.state;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%c%09u", st.kept_code < 0 ? '-' : '+',
                  static_cast<unsigned>(std::abs(static_cast<int64_t>(st.kept_code)) % 1000000000));
    std::string area(kValueArea, ' ');
    area.replace(0, 10, digits, 10);
    std::string_view text(st.kept_text, ::strnlen(st.kept_text, sizeof st.kept_text));
    text = text.substr(0, 57);
    area.replace(23, text.size(), text);
    c.set_positions(1, area);
    write_error_line(c);
}

void end_run() { qv::end_run_unit(kFatalExitStatus); }

void fatal_error_box(const LayerState& st, std::string_view routine, std::string_view text) {
    std::string body;
    std::string_view caller = st.caller.program.view();
    if (static_cast<unsigned char>(caller[0]) > ' ') body += up_to_blank(caller);
    body += " called ";
    body += up_to_blank(routine.substr(0, 30));
    body += '\r';
    std::string_view error = text.substr(0, 200);
    body += error.substr(0, error.find('\0'));
    win::MessageBoxA(0, body.c_str(), "QX_API detected a (Fatal) Internal Error", win::MB_OK | win::MB_ICONSTOP);
    end_run();
}

// ---- entries ------------------------------------------------------------------------

namespace {

// QX_GETLASTERROR: the kept last-error code into item 2; never asks the
// platform.
constexpr Wrapper kGetLastError{
    .name = "QX_GETLASTERROR",
    .items = {item::record(), item::result()},
    .pre_text = "GetLastError",
    .call = [](Call& c) { return c.state.kept_last_error; },
    .fail = FailTest::Never,
    .ok = {"GetLastError           (ErrorCode)", {val::result(1)}},
};

// QK_GET_RC_INFO: the kept error code and text into the caller's API
// control block (status and message only). No registration, no line.
constexpr Wrapper kGetRcInfo{
    .name = "QK_GET_RC_INFO",
    .summary = "the error code and text kept at the last captured failure into the control block's status and message",
    .items = {item::area(sizeof(ApiControlBlock))},
    .body =
        [](Call& c) {
            const LayerState& st = c.state;
            c.items.set_i32_at(1, offsetof(ApiControlBlock, status), st.kept_code);
            size_t room = 0;
            unsigned char* block = c.items.bytes(1, sizeof(ApiControlBlock), &room);
            constexpr size_t kAt = offsetof(ApiControlBlock, message);
            if (room > kAt) {
                Text<255> message;
                message.set(std::string_view(st.kept_text, ::strnlen(st.kept_text, sizeof st.kept_text)));
                std::memcpy(block + kAt, message.bytes, std::min(sizeof message, room - kAt));
            }
            return 0;
        },
};

}  // namespace

}  // namespace qv::wrap

using qv::wrap::kGetLastError;
using qv::wrap::kGetRcInfo;
QV_API_ERROR_ENTRIES(QV_DEFINE_ENTRY)
