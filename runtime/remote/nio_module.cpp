// QV_NIO, the network transport: the entry, its per-thread state, start-up
// and clean-up, the socket functions (listen, accept, connect, raw send and
// receive, close, graceful close, poll, select, keep-alive, adoption of a
// handed-over socket), the error report and the trace lines. The record
// functions live in record_frames.cpp.
//
// Every Windows Sockets call goes through the socket wrappers (typed
// entries of QX_WSAT) with the module's own trace control record.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "qvplat/winsock.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/remote/nio_internal.h"
#include "runtime/remote/socket_wrappers.h"
#include "runtime/trace/trace.h"

namespace qv::remote {

namespace nio {

namespace {

constexpr int32_t kAfInet = 2, kSockStream = 1, kIpProtoTcp = 6;
constexpr const char* kLost = "Host connection was lost, cannot continue";

// The state lives as long as its thread: the count of open sockets, the kind of start-up and the
// encryption context hold for all blocks the thread uses, and another thread sees none of them.
State& thread_state() {
    thread_local State state;
    return state;
}

// "Program started" on the thread's first call, and a blank message field.
void first_call(Request& r) {
    State& st = r.state;
    if (st.started) return;
    st.started = true;
    // The control record has to be set up before the first trace line, because tracing() reads its
    // level and write_trace() copies its tail.
    trace::init_control_record(st.record, "QV_NIO", "051");
    trace::register_program(st.record);
    st.line.blank();
    st.crypt = nullptr;
    trace_text(r, "Program started");
    // Later messages mostly overwrite just their own length, so this one fill decides what stands
    // behind a short first message.
    r.block.message.fill(' ');
}

// ---- start-up and clean-up ------------------------------------------------

bool startup(Request& r) {
    unsigned char version[4] = {2, 2, ' ', ' '};
    win::WsaData data{};
    // Preset to a value other than 0, so a result that was not filled in does not count as
    // success.
    int32_t rc = -2;
    entry::QX_WSASTARTUP(&r.state.record, version, &data, &rc);
    if (rc == 0) {
        r.block.startup_state.set("S");
        r.result(0);
        std::memcpy(r.block.message.bytes, data.description.bytes, 255);
        return true;
    }
    // WSAStartup hands its error code back directly, so the text is looked up by that code here
    // and not through error_report, which asks for the thread's last socket error.
    SocketErrorBlock err{};
    err.code.set(rc);
    entry::QX_RETURNSOCKETERRORTEXT(&r.state.record, &err);
    std::string_view text(err.text.bytes, ::strnlen(err.text.bytes, sizeof err.text.bytes));
    r.result(-1);
    set_message(r.block, "WSASTARTUP error: " + signed9(rc) + " " + std::string(text));
    return false;
}

// The automatic start-up of the connection functions.
bool ensure_started(Request& r) {
    // The mark tested is the block's own, not the thread's: a block without the 'S' runs the
    // start-up even when the thread has done one through another block.
    if (r.block.startup_state.bytes[0] == 'S') return true;
    if (!startup(r)) return false;
    // Automatic lets close() clean up when the last counted socket goes; after an explicit
    // start-up that is left to the caller's kCleanup.
    r.state.startup = State::Startup::Automatic;
    return true;
}

// Reached from close() with the count already at zero, or from kCleanup, where sockets may still
// be counted; hence the reset of the count. The block's return code is not touched.
void cleanup(Request& r) {
    int32_t rc = 0;
    entry::QX_WSACLEANUP(&r.state.record, &rc);
    r.block.startup_state.set("C");
    r.state.open_sockets = 0;
    // The session's encryption ends with it: a later session of this thread
    // starts in the clear.
    r.state.crypt = nullptr;
}

// ---- the socket functions ------------------------------------------------------

bool create_socket(Request& r) {
    r.block.socket.set(0);
    int32_t af = kAfInet, type = kSockStream, proto = kIpProtoTcp, s = 0;
    entry::QX_SOCKET(&r.state.record, &af, &type, &proto, &s);
    r.block.socket.set(s);
    // -1 is Winsock's invalid socket seen as a signed number; 0 is the preset, so a handle that
    // was never filled in fails too.
    if (s == 0 || s == -1) {
        error_report(r);
        return false;
    }
    r.result(0);
    return true;
}

// A text field up to its first space or NUL, at most `limit` characters.
std::string field_text(const char* bytes, size_t size, size_t limit) {
    size_t n = 0;
    while (n < size && n < limit && bytes[n] != ' ' && bytes[n] != '\0') ++n;
    return std::string(bytes, n);
}

uint32_t inet_addr_of(Request& r, std::string text) {
    text.push_back('\0');
    int32_t value = 0;
    entry::sized::QX_INET_ADDR({{2, text.size()}}, &r.state.record, text.data(), &value);
    return static_cast<uint32_t>(value);
}

// The dotted text of an address (network order) into the address text,
// NUL-filled after it.
void dotted_into_block(Request& r, uint32_t address) {
    // The text comes back as a 32-bit address, which has to be turned into a pointer. It is copied
    // into the block at once, since inet_ntoa reuses its buffer on the thread's next call.
    int32_t text = 0;
    entry::QX_INET_NTOA(&r.state.record, &address, &text);
    if (text == 0) return;
    const char* dotted = static_cast<const char*>(win::from_address32(static_cast<uint32_t>(text)));
    r.block.address_text.set(std::string_view(dotted, ::strnlen(dotted, 255)), '\0');
}

// Binds a new socket to the block's address and port and leaves the listening socket in the block
// for accept(). A failing host name call ends it before any socket is made.
bool listen(Request& r) {
    char host[128] = {};
    int32_t room = sizeof host, rc = -2;
    entry::sized::QX_GETHOSTNAME({{2, sizeof host}}, &r.state.record, host, &room, &rc);
    if (rc != 0) {
        error_report(r);
        return false;
    }
    if (!create_socket(r)) return false;
    uint32_t address = inet_addr_of(r, field_text(r.block.address_text.bytes, 255, 255));
    // Text that is no dotted address becomes 0, which binds to all local interfaces instead of
    // failing.
    if (address == win::WS_INADDR_NONE) address = 0;
    win::SockAddrIn a{};
    a.family.set(kAfInet);
    // The block keeps the port as a signed 16-bit number, so 50000 stands there as -15536; the
    // cast brings 50000 back.
    a.port.set(static_cast<uint16_t>(r.block.port.get()));
    std::memcpy(a.address.bytes, &address, 4);
    int32_t s = r.socket(), length = 16, backlog = 5;
    entry::QX_BIND(&r.state.record, &s, &a, &length, &rc);
    if (rc != 0) {
        error_report(r);
        return false;
    }
    entry::QX_LISTEN(&r.state.record, &s, &backlog, &rc);
    if (rc != 0) {
        error_report(r);
        return false;
    }
    ++r.state.open_sockets;
    r.result(0);
    return true;
}

// Replaces the block's port and address text with the peer's. Callers that take over a socket go
// on to the buffer step only when this returns true.
bool describe_peer(Request& r) {
    win::SockAddrIn a{};
    int32_t s = r.socket(), length = 16, rc = -2;
    entry::QX_GETPEERNAME(&r.state.record, &s, &a, &length, &rc);
    if (rc == -1) {
        error_report(r);
        r.block.address_text.fill('\0');
        return false;
    }
    r.block.port.set(static_cast<int16_t>(a.port.get()));
    uint32_t address;
    // The bytes are copied as they stand, which keeps the network order that dotted_into_block
    // expects.
    std::memcpy(&address, a.address.bytes, 4);
    dotted_into_block(r, address);
    set_message(r.block, "A client has connected  on socket " + digits9(s));
    r.result(0);
    return true;
}

bool accept(Request& r) {
    win::SockAddrIn a{};
    int32_t s = r.socket(), length = 16, conn = -2;
    entry::QX_ACCEPT(&r.state.record, &s, &a, &length, &conn);
    if (conn == 0 || conn == -1) {
        error_report(r);
        return false;
    }
    // The connection takes the place of the listening socket in the block. A caller that wants to
    // accept again must have kept the listening socket's number.
    r.block.socket.set(conn);
    r.result(0);
    return describe_peer(r);
}

// The host of function 4: a dotted address, else the name lookup (four
// tries); the official name replaces the host name field.
bool resolve(Request& r, uint32_t& address) {
    std::string name = field_text(r.block.host_name.bytes, 255, 128);
    address = inet_addr_of(r, name);
    if (address != win::WS_INADDR_NONE) return true;
    name.push_back('\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        int32_t entry_address = 0;
        entry::sized::QX_GETHOSTBYNAME({{2, name.size()}}, &r.state.record, name.data(), &entry_address);
        // A failed lookup is repeated at once, without a pause; an empty address list below counts
        // as a failed try as well.
        if (entry_address == 0) continue;
        const auto* host = static_cast<const win::HostEnt*>(win::from_address32(static_cast<uint32_t>(entry_address)));
        const auto* list = static_cast<const uint32_t*>(win::from_address32(host->address_list.get()));
        if (!list || list[0] == 0) continue;
        // Just the first address of the list is used; there is no second attempt with the others
        // when connecting to it fails.
        std::memcpy(&address, win::from_address32(list[0]), 4);
        const char* official = static_cast<const char*>(win::from_address32(host->name.get()));
        if (official) r.block.host_name.set(std::string_view(official, ::strnlen(official, 255)));
        return true;
    }
    // The lookup's own code (host not found) goes into the error report, so
    // that callers that show the message show why.
    if (win::WSAGetLastError() == 0) win::WSASetLastError(win::WSAHOST_NOT_FOUND);
    error_report(r);
    return false;
}

// The host is resolved before the socket is created, so a failed lookup leaves no socket behind.
bool connect(Request& r) {
    uint32_t address = 0;
    if (!resolve(r, address)) return false;
    if (!create_socket(r)) return false;
    win::SockAddrIn a{};
    a.family.set(kAfInet);
    a.port.set(static_cast<uint16_t>(r.block.port.get()));
    std::memcpy(a.address.bytes, &address, 4);
    int32_t s = r.socket(), length = 16, rc = -2;
    entry::QX_CONNECT(&r.state.record, &s, &a, &length, &rc);
    if (rc == -1) {
        error_report(r);
        return false;
    }
    // Counted as soon as the connection stands, before the port is asked for: if that step fails,
    // the socket is still open and close() will take it off the count.
    ++r.state.open_sockets;
    dotted_into_block(r, address);
    // The address structure is used again here: from now on it holds the local end, no longer the
    // peer.
    entry::QX_GETSOCKNAME(&r.state.record, &s, &a, &length, &rc);
    if (rc != 0) {
        set_message(r.block, "Could not determine our port number...", true);
        r.result(-1);
        return false;
    }
    // On return the port field holds the local port, not the peer's port it came in with, while
    // the address text is the peer's. A caller that connects again with this block must set the
    // port anew.
    r.block.port.set(static_cast<int16_t>(a.port.get()));
    r.result(0);
    return true;
}

void send_raw(Request& r) {
    int32_t length = r.block.data_length.get();
    // Refused before the item is read: a negative length, or one beyond the item, never reaches
    // the send loop.
    if (!fits(r.data, length)) return refuse(r, win::WSAEFAULT);
    int32_t sent = 0;
    if (!send_all(r, static_cast<const unsigned char*>(r.data.bytes), length, sent)) return;
    r.result(0);
    set_message(r.block, "Sent " + signed9(sent) + " (" + digits9(length) + ") bytes on socket " + digits9(r.socket()));
}

void receive_raw(Request& r) {
    note_local_port(r);
    int32_t room = r.block.data_length.get();
    if (!fits(r.data, room)) return refuse(r, win::WSAEFAULT);
    int32_t s = r.socket(), flags = 0, got = -2;
    entry::sized::QX_RECV({{3, r.data.size}}, &r.state.record, &s, r.data.bytes, &room, &flags, &got);
    if (got == -1) return error_report(r);
    // Zero bytes mean that the peer closed. That is no socket error, so the message shows the code
    // of the thread's last error report, and the NUL ends the text before whatever an earlier
    // message left in the field.
    if (got == 0) {
        r.result(-1);
        set_message(r.block, signed9(r.state.error_code) + ":" + kLost + std::string(1, '\0'));
        return;
    }
    r.result(0);
    // The data length is the room on the way in and the count on the way out. After a receive of
    // 100 bytes into a room of 4,096, the next call has a room of 100 unless the caller sets it
    // again.
    r.block.data_length.set(got);
    set_message(r.block, "Received " + signed9(got) + " bytes on socket " + digits9(s));
    trace_data(r, "Record:       (Buf)", static_cast<const unsigned char*>(r.data.bytes), static_cast<size_t>(got));
}

// Only a close that closed a socket is counted: a block closed a second time
// must not clean up under another connection of the thread.
void close(Request& r) {
    int32_t s = r.socket(), rc = 0;
    entry::QX_CLOSESOCKET(&r.state.record, &s, &rc);
    if (rc != 0) return;
    // The order of the tests matters: the first keeps the count from going below zero, and the
    // decrement comes before the start-up test, so sockets are counted off after an explicit
    // start-up too. With two automatic connections the first close leaves 1, the second reaches 0
    // and cleans up.
    if (r.state.open_sockets > 0 && --r.state.open_sockets == 0 && r.state.startup == State::Startup::Automatic)
        cleanup(r);
}

// Graceful close: stop sending, drain what the peer still sends (for at most
// a few seconds: a peer that never closes does not hold the caller), close,
// free the record buffers.
void shutdown(Request& r) {
    int32_t s = r.socket(), how = win::WS_SD_SEND, rc = 0;
    entry::QX_SHUTDOWN(&r.state.record, &s, &how, &rc);
    static thread_local unsigned char scratch[4096];
    // Fifty waits of 0.1 seconds make 5 seconds for a silent peer. Turns that receive count as
    // well, so a peer that keeps sending is drained of at most 50 times 4,096 bytes.
    for (int turn = 0; turn < 50; ++turn) {
        // Built anew on each turn, because select rewrites the set and leaves it empty after a
        // timeout.
        win::FdSet readable{};
        readable.count.set(1);
        readable.sockets[0].set(static_cast<uint32_t>(s));
        win::TimeVal wait{};
        wait.microseconds.set(100'000);
        int32_t nfds = 0, ready = 0;
        entry::QX_SELECT(&r.state.record, &nfds, &readable, nullptr, nullptr, &wait, &ready);
        if (ready == 0) continue;
        if (ready < 0) break;
        int32_t room = sizeof scratch, flags = 0, got = 0;
        entry::sized::QX_RECV({{3, sizeof scratch}}, &r.state.record, &s, scratch, &room, &flags, &got);
        // 0 is the peer's own close, the end this loop waits for; a negative count is an error,
        // after which nothing more can be drained.
        if (got <= 0) break;
    }
    close(r);
    free_buffers(r.block);
}

// 9 and 19.
void poll(Request& r, int32_t microseconds) {
    // Held bytes have already left the socket, so select would not report them. Any held byte is
    // enough here, even part of a frame; select() below asks for a whole record.
    if (auto buffer = receive_buffer_of(r.block); buffer && buffer->held.held > 0 && buffer->held.socket == r.socket())
        return r.result(0);
    win::FdSet readable{}, failed{};
    for (win::FdSet* set : {&readable, &failed}) {
        set->count.set(1);
        set->sockets[0].set(static_cast<uint32_t>(r.socket()));
    }
    win::TimeVal wait{};
    wait.microseconds.set(microseconds);
    int32_t nfds = 0, ready = 0;
    entry::QX_SELECT(&r.state.record, &nfds, &readable, nullptr, &failed, &wait, &ready);
    // After the call a set lists just the sockets that met its condition, so a count above 0 in
    // the second set means an exceptional state on this socket.
    if (ready == -1 || failed.count.get() > 0) return error_report(r);
    // 0 says readable, 2 says that nothing came within the wait; -1 comes from the error report.
    r.result(readable.count.get() > 0 ? 0 : 2);
}

// 10 and 21: the sets in place; a socket whose receive buffer already holds
// a whole record is readable without waiting.
void select(Request& r, int32_t microseconds) {
    // This refers to the set inside the block, which the select call rewrites. The sockets with
    // held records must therefore be collected before it.
    win::FdSet& readable = r.block.read_set;
    const bool encrypted = r.state.crypt != nullptr;
    std::vector<uint32_t> ready_now;
    // The count comes from the caller's block and is capped, so the loop stays within the set's
    // array.
    for (uint32_t i = 0; i < std::min<uint32_t>(readable.count.get(), win::kFdSetCapacity); ++i) {
        uint32_t s = readable.sockets[i].get();
        if (socket_has_whole_record(static_cast<int32_t>(s), encrypted)) ready_now.push_back(s);
    }
    win::TimeVal wait{};
    // With a record already at hand the call just looks at the other sockets and does not wait.
    wait.microseconds.set(ready_now.empty() ? microseconds : 0);
    int32_t nfds = 0, ready = 0;
    entry::QX_SELECT(&r.state.record, &nfds, &r.block.read_set, &r.block.write_set, &r.block.exception_set, &wait,
                     &ready);
    if (ready == -1) return error_report(r);
    // Puts back the sockets that select left out although a record is held for them. With 412 and
    // 516 asked for, a record held for 412 and only 516 reported, the set becomes 516, 412 and the
    // result goes from 1 to 2.
    for (uint32_t s : ready_now) {
        uint32_t n = readable.count.get();
        bool listed = false;
        for (uint32_t i = 0; i < n; ++i) listed = listed || readable.sockets[i].get() == s;
        // A socket select has reported itself is not counted twice, and a full set takes no more.
        if (listed || n >= win::kFdSetCapacity) continue;
        readable.sockets[n].set(s);
        readable.count.set(n + 1);
        ++ready;
    }
    r.result(ready);
}

void duplicate(Request& r) {
    r.block.socket.set(0);
    int32_t minus1 = -1, group = 0, flags = 0, s = 0;
    // The three -1 values tell WSASocket to take family, type and protocol from the protocol
    // information in the data item, which describes the socket handed over.
    entry::QX_WSASOCKET(&r.state.record, &minus1, &minus1, &minus1, r.data.bytes, &group, &flags, &s);
    r.block.socket.set(s);
    if (s == 0 || s == -1) return error_report(r);
    r.result(0);
    if (describe_peer(r)) buffer_step(r);
}

void keep_alive(Request& r) {
    int32_t s = r.socket(), level = win::WS_SOL_SOCKET, option = win::WS_SO_KEEPALIVE, on = 1, length = 4, rc = -2;
    entry::QX_SETSOCKOPT(&r.state.record, &s, &level, &option, &on, &length, &rc);
    if (rc == 0) return r.result(0);
    // The message is a fixed text; the block's last socket error is not updated on this path.
    set_message(r.block, "Set keepalive failed...", true);
    r.result(-1);
}

void run(Request& r) {
    first_call(r);
    const int16_t function = r.block.function_code.get();
    switch (function) {
        // The functions that make a socket start Winsock themselves if the block has not; the
        // others rely on an earlier call having done so.
        case kListenAccept: case kListen: case kConnect: case kListenBuffers: case kConnectBuffers:
        case kListenAcceptBuffers: case kDuplicateBuffers:
            if (!ensure_started(r)) return;
            break;
        default: break;
    }
    switch (function) {
        case kListenAccept: if (listen(r)) accept(r); return;
        case kListen: listen(r); return;
        case kAccept: accept(r); return;
        case kConnect: connect(r); return;
        case kSendRaw: send_raw(r); return;
        case kReceiveRaw: receive_raw(r); return;
        case kClose: close(r); return;
        case kShutdown: shutdown(r); return;
        case kPoll: poll(r, 200'000); return;
        case kPollShort: poll(r, 250); return;
        case kSelect: select(r, 200'000); return;
        case kSelectShort: select(r, 250); return;
        case kStartup:
            if (startup(r)) r.state.startup = State::Startup::Explicit;
            return;
        case kCleanup: cleanup(r); return;
        case kListenBuffers: if (listen(r)) buffer_step(r); return;
        case kConnectBuffers: if (connect(r)) buffer_step(r); return;
        case kListenAcceptBuffers:
            if (!listen(r)) return;
            buffer_step(r);
            // buffer_step returns nothing, so the return code is the one sign that the buffers are
            // there. It runs before accept, while the block still names the listening socket.
            if (r.block.return_code.get() == 0) accept(r);
            return;
        case kDuplicateBuffers: duplicate(r); return;
        case kAdoptBuffers: if (describe_peer(r)) buffer_step(r); return;
        case kKeepAlive: keep_alive(r); return;
        case kSendRecord: send_record(r); return;
        case kReceiveRecord: receive_record(r); return;
        case kEncryptOn: encrypt_on(r); return;
        // An unknown function code leaves the return code and the message as the caller passed
        // them.
        default: return;
    }
}

}  // namespace

// ---- shared helpers ------------------------------------------------------------

std::string signed9(int64_t value) {
    char text[16];
    // The cap keeps the number to nine digits, so the text is always 10 characters and fits:
    // -10054 gives "-000010054", and anything above 999,999,999 shows as that value.
    std::snprintf(text, sizeof text, "%c%09lld", value < 0 ? '-' : '+',
                  static_cast<long long>(std::min<int64_t>(value < 0 ? -value : value, 999'999'999)));
    return text;
}

// The sign is cut off, so -5 and 5 give the same text.
std::string digits9(int64_t value) { return signed9(value).substr(1); }

void set_message(NetworkRequestBlock& block, std::string_view text, bool pad) {
    // Text longer than the field is cut to it.
    size_t n = std::min(text.size(), block.message.size());
    std::memcpy(block.message.bytes, text.data(), n);
    if (pad) std::memset(block.message.bytes + n, ' ', block.message.size() - n);
}

// Call this right after the failing call, since a later socket call on the thread can replace the
// last error. The code is also kept in the state, where the lost-connection messages pick it up.
void error_report(Request& r) {
    SocketErrorBlock err{};
    entry::QX_RETURNSOCKETERROR(&r.state.record, &err);
    r.state.error_code = err.code.get();
    r.block.last_socket_error.set(err.code.get());
    set_message(r.block, signed9(err.code.get()) + ":" + std::string(err.text.view()));
    r.result(-1);
}

void refuse(Request& r, int32_t code) {
    // Setting the thread's last error lets error_report find the code and its text in the same way
    // as for a failed socket call.
    win::WSASetLastError(code);
    error_report(r);
}

bool tracing(const State& st) {
    // Any other character, such as '0' or a blank, means that tracing is off.
    char level = st.record.level.bytes[0];
    return level >= '1' && level <= '9';
}

namespace {
void write_trace(Request& r, std::string_view text) {
    State& st = r.state;
    st.line.called.set("QV_NIO");
    std::memcpy(st.line.tail.bytes, st.record.tail(), TraceControlRecord::kTailSize);
    trace::set_text(st.line, text);
    trace::write_line(st.line);
    // Blanked after writing, so this record's values do not stay in the thread's line.
    st.line.blank();
}
}  // namespace

void trace_text(Request& r, std::string_view text) {
    if (!tracing(r.state)) return;
    r.state.line.blank();
    write_trace(r, text);
}

void trace_message(Request& r, std::string_view text, std::string_view message) {
    if (!tracing(r.state)) return;
    r.state.line.blank();
    trace::set_value_text(r.state.line, 1, message);
    write_trace(r, text);
}

void trace_data(Request& r, std::string_view text, const unsigned char* data, size_t size,
                std::initializer_list<int64_t> numbers, std::string_view last) {
    if (!tracing(r.state)) return;
    TraceLine& line = r.state.line;
    line.blank();
    // Only the data bytes are withheld; the trace text, the numbers and the last value are still
    // written.
    if (r.state.crypt) {
        trace::set_value_text(line, 1, "<data not logged>");
    } else {
        std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 12));
        for (char& c : head) {
            // Control bytes would garble the line: the length bytes 00 00 00 14 show as four dots.
            if (static_cast<unsigned char>(c) < 0x20) c = '.';
        }
        trace::set_value_text(line, 1, head);
    }
    // Numbers fill the fields from 2 upwards and `last` takes the next one: after one number it is
    // field 3, after two it is field 4.
    int field = 2;
    for (int64_t n : numbers) trace::set_value(line, field++, static_cast<int32_t>(n));
    if (!last.empty()) trace::set_value_text(line, field, last);
    write_trace(r, text);
}

bool send_all(Request& r, const unsigned char* bytes, int32_t size, int32_t& sent) {
    sent = 0;
    int32_t s = r.socket(), flags = 0;
    // One send may take just part of the bytes: if 6,000 of 10,000 go out, the next turn sends
    // 4,000 from offset 6,000. A size of 0 still makes one call.
    do {
        int32_t length = size - sent, rc = -2;
        entry::sized::QX_SEND({{3, static_cast<size_t>(length)}}, &r.state.record, &s,
                              const_cast<unsigned char*>(bytes + sent), &length, &flags, &rc);
        // A send that takes nothing although bytes are left counts as a failure; otherwise the
        // loop would never end.
        if (rc == -1 || (rc == 0 && length > 0)) {
            error_report(r);
            return false;
        }
        sent += rc;
    } while (sent < size);
    return true;
}

void note_local_port(Request& r) {
    // Ports above 32,767 are stored as negative numbers, so they are asked for again on each call,
    // with the same outcome. If the query fails, the field simply stays as it was.
    if (r.block.port.get() > 0) return;
    win::SockAddrIn a{};
    int32_t s = r.socket(), length = 16, rc = -2;
    entry::QX_GETSOCKNAME(&r.state.record, &s, &a, &length, &rc);
    if (rc == 0) r.block.port.set(static_cast<int16_t>(a.port.get()));
}

}  // namespace nio

// The request refers to the caller's block, so results are written straight into it; the state is
// the calling thread's.
void network_io(NetworkRequestBlock& block, DataItem data) {
    nio::Request r{block, data, nio::thread_state()};
    nio::run(r);
}

}  // namespace qv::remote

// QV_NIO (counted call, 2 items): the network request block and the data
// buffer. A block item shorter than 2,006 bytes is left alone: RETURN-CODE
// 24 says that nothing ran.
extern "C" QV_EXPORT int QV_NIO(void* block, void* data) {
    qv::require_item_count("QV_NIO", 2);
    if (!qv::item_holds(1, block, sizeof(qv::remote::NetworkRequestBlock))) return qv::kItemShort;
    qv::remote::DataItem item{data, qv::size_or(qv::cobol_item_size(2, data), qv::remote::kUnknownSize)};
    // With size 0 every positive length fails the bound check, so the raw and record functions
    // refuse it before they use the null pointer.
    if (!data) item.size = 0;
    qv::remote::network_io(qv::record_at<qv::remote::NetworkRequestBlock>(block), item);
    // 0 says just that the request was run; whether it succeeded stands in the block's return
    // code.
    return 0;
}
