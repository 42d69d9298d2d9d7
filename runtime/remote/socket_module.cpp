// The socket wrapper module QX_WSAT: its identity, the socket-error report
// that follows a failed Windows Sockets call, and the module's own entries
// (the program entry, start-up and the two last-error entries).
//
// The stored socket error code lives in the module's working state
// (LayerState::kept_last_error); the error text buffer is kept_code with
// kept_text, which the error-text line shows.
#include <algorithm>
#include <cstring>

#include "qvplat/winsock.h"
#include "runtime/remote/socket_internal.h"
#include "runtime/remote/socket_wrappers.h"
#include "runtime/syscall/error_capture.h"

namespace qv::remote {

namespace {

using namespace qv::wrap;
using detail::ErrorReport;

constexpr const char* kCodeLineText = "WSAGetLastError      (DWERRORCODE) ";

// Error-text lookup: the text of `code` into the error text buffer.
void look_up_text(LayerState& st, int32_t code) {
    std::string_view text = socket_error_text(code);
    st.kept_code = code;
    size_t n = std::min(text.size(), sizeof st.kept_text - 1);
    std::memcpy(st.kept_text, text.data(), n);
    st.kept_text[n] = '\0';
}

// The error-text line: the code (sign and nine digits), 13 blanks and the
// first 57 characters of its text, written when the caller traces.
void error_text_line(Call& c, int32_t code) {
    c.state.kept_last_error = code;
    look_up_text(c.state, code);
    error_code_trace(c);
}

// The module's failure capture (only when the module traces).
void socket_error_report(Call& c) {
    LayerState& st = c.state;
    const int32_t code = win::WSAGetLastError();
    st.kept_last_error = code;
    const bool caller = c.caller_traces();
    const ErrorReport form = detail::error_report_of(c.wrapper);

    if (caller && (c.wrapper.fail_line == FailLine::ByCapture || form == ErrorReport::RepeatedLine)) c.write();
    c.set_text(kCodeLineText);
    c.set_number(1, code);
    if (form == ErrorReport::CodeAndText) {
        look_up_text(st, code);
        c.set_positions(21, socket_error_text(code));
        write_error_line(c);
        return;
    }
    write_error_line(c);
    error_text_line(c, code);
}

// The text of the error text buffer into a socket error block: 100
// characters, blank-padded, no terminator.
void text_into_block(Call& c, int item) {
    size_t got = 0;
    unsigned char* block = c.items.bytes(item, sizeof(SocketErrorBlock), &got);
    if (got <= 4) return;
    const LayerState& st = c.state;
    std::string_view text(st.kept_text, ::strnlen(st.kept_text, sizeof st.kept_text));
    size_t room = got - 4;
    std::memset(block + 4, ' ', room);
    std::memcpy(block + 4, text.data(), std::min(text.size(), room));
}

// The single line of the last-error entries, written when both the module
// and the caller trace.
void code_line(Call& c, const char* text) {
    if (!c.tracing || !c.caller_traces()) return;
    c.set_text(text);
    c.set_number(1, c.state.kept_last_error);
    c.write();
}

// QX_WSAT: the first call of the thread registers the module and writes
// "Program started" when the module traces; later calls do nothing.
constexpr Wrapper kProgramEntry{
    .name = "QX_WSAT",
    .module = &kSocketModule,
    .items = {},
    .result = ResultMode::None,
    .body = module_main_entry,
};

// Start-up: the result is the error code itself. A failure keeps it as the
// stored code and adds the error-text line (no code line).
constexpr Wrapper kStartup{
    .name = "QX_WSASTARTUP",
    .module = &kSocketModule,
    .items = {item::record(), item::area(4), item::area(sizeof(win::WsaData)), item::result()},
    .pre_text = "WSAStartup",
    .call = [](Call& c) -> int32_t {
        // The start-up information is 400 bytes; a shorter area is refused.
        if (c.items.size(3) < sizeof(win::WsaData)) return win::WSAEFAULT;
        return win::WSAStartup(static_cast<uint16_t>(c.items.i32(2) & 0xFFFF), c.items.addr(3));
    },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"WSAStartup (Desc/Status/LVer/HVer) ",
           {val::text(1, 3, 20, 4), val::text(21, 3, 15, 261), val::raw_hex(36, 3, 2, 0), val::raw_hex(51, 3, 2, 2)}},
    .bad = {">WSAStartup  (Desc/Status/LVer/HV) ",
            {val::text(1, 3, 20, 4), val::text(21, 3, 15, 261), val::raw_hex(36, 3, 2, 0), val::raw_hex(51, 3, 2, 2)}},
    .after =
        [](Call& c) {
            if (c.tracing && c.failure) error_text_line(c, c.result);
        },
};

constexpr Wrapper kReturnError{
    .name = "QX_RETURNSOCKETERROR",
    .module = &kSocketModule,
    .items = {item::record(), item::area(sizeof(SocketErrorBlock))},
    .call = [](Call& c) -> int32_t {
        int32_t code = win::WSAGetLastError();
        c.state.kept_last_error = code;
        c.items.set_i32(2, code);
        code_line(c, "RETURNSOCKETERROR    (DWERRORCODE) ");
        look_up_text(c.state, code);
        text_into_block(c, 2);
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
};

constexpr Wrapper kReturnErrorText{
    .name = "QX_RETURNSOCKETERRORTEXT",
    .module = &kSocketModule,
    .items = {item::record(), item::area(sizeof(SocketErrorBlock))},
    .call = [](Call& c) -> int32_t {
        int32_t code = c.items.i32(2);
        c.state.kept_last_error = code;
        code_line(c, "RETURNSOCKETERRORTEXT(DWERRORCODE) ");
        look_up_text(c.state, code);
        text_into_block(c, 2);
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
};

}  // namespace

const wrap::Module kSocketModule{
    .program = "QV_WSA",
    .code = "050",
    .stamp = "13.08.41JAN 12, 2006",
    .version = "0.1.",
    .index = 1,
    .capture = socket_error_report,
};

}  // namespace qv::remote

using qv::remote::kProgramEntry;
using qv::remote::kReturnError;
using qv::remote::kReturnErrorText;
using qv::remote::kStartup;
QV_SOCKET_MODULE_ENTRIES(QV_DEFINE_ENTRY)
