// The application side's status connection to the session server, the
// keep-alive supervision of the display side, the shutdown answer and the
// steps that end a session.
#include <cstdio>
#include <cstring>
#include <string>

#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "runtime/manager/remote_state.h"
#include "runtime/syscall/process.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/uicall/input_entries.h"

namespace qv::rs {

namespace {

constexpr int64_t kMinute = 60'000;
// The rest of a status record that came in pieces.
constexpr int64_t kRecordRestMs = 5'000;

int32_t status_call(int16_t function, void* data, size_t size, int32_t length) {
    Session& s = session();
    s.status_block.function_code.set(function);
    s.status_block.data_length.set(length);
    remote::network_io(s.status_block, remote::DataItem{data, data ? size : 0});
    return s.status_block.return_code.get();
}

std::string nine_digits(uint32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09u", value % 1'000'000'000u);
    return digits;
}

void fill_report(std::string_view subject) {
    Session& s = session();
    s.status.record_class.bytes[0] = status::kReport;
    s.status.code.bytes[0] = '\0';
    s.status.subject.set(subject);
    s.status.bytes_sent.set(nine_digits(s.bytes_sent));
    s.status.bytes_received.set(nine_digits(s.bytes_received));
}

}  // namespace

void network_box(const std::string& text) {
    int32_t owner = 0, answer = 0;
    // An OK button and the stop icon, no owner; an ordinary (not
    // system-modal) box.
    auto style = static_cast<int32_t>(win::MB_OK | win::MB_ICONSTOP);
    std::string box_text = text, caption = "Tavolin:  Network Error";
    entry::sized::QX_MESSAGEBOX({{3, box_text.size() + 1}, {4, caption.size() + 1}}, &wm::qv32_trace_record(), &owner,
                                box_text.data(), caption.data(), &style, &answer);
}

void beep(uint32_t sound) {
    auto kind = static_cast<int32_t>(sound);
    int32_t result = 0;
    entry::QX_MESSAGEBEEP(&wm::qv32_trace_record(), &kind, &result);
}

int32_t process_id() {
    int32_t id = 0;
    entry::QX_GETCURRENTPROCESSID(&wm::qv32_trace_record(), &id);
    return id;
}

// Reads `size` bytes from the status connection: a record that comes in
// pieces is read whole, within `wait_ms` for its first bytes and a few
// seconds for the rest.
bool read_whole_status(void* into, size_t size, int64_t wait_ms) {
    Session& s = session();
    auto* bytes = static_cast<unsigned char*>(into);
    size_t got = 0;
    int64_t deadline = now_ms() + wait_ms;
    while (got < size) {
        int32_t ready = status_call(remote::kPoll, nullptr, 0, 0);
        if (ready == -1) return false;
        if (ready == 2) {
            if (now_ms() > deadline) return false;
            continue;
        }
        if (status_call(remote::kReceiveRaw, bytes + got, size - got, static_cast<int32_t>(size - got)) != 0)
            return false;
        got += static_cast<size_t>(s.status_block.data_length.get());
        deadline = now_ms() + kRecordRestMs;
    }
    return true;
}

void write_session_event(char code) {
    Session& s = session();
    s.status.record_class.bytes[0] = status::kSession;
    s.status.code.bytes[0] = code;
    s.status.socket_digits.set(s.socket_digits);
    write_status();
}

void write_report(std::string_view subject) {
    fill_report(subject);
    write_status();
}

void write_status() {
    Session& s = session();
    // Listen mode has no session server: its reports go nowhere.
    if (s.listen_mode) return;
    if (s.shutdown) {
        trace("Skipping Status Send", {"Shutdwn"});
        shutdown_answer();
        return;
    }
    if (!s.status_open ||
        status_call(remote::kSendRaw, &s.status, sizeof s.status, static_cast<int32_t>(sizeof s.status)) != 0) {
        close_status_connection();
        shutdown_answer();
    }
}

void read_status() {
    Session& s = session();
    trace("Reading data on Status Socket");
    std::memset(&s.status, 0, sizeof s.status);
    if (!read_whole_status(&s.status, sizeof s.status, kRecordRestMs)) {
        trace(block_message(s.status_block).substr(0, 35), {"Error"});
        beep(win::MB_ICONHAND);
        close_status_connection();
        // The wait ends: without its server the session takes no commands.
        s.waiting = false;
        shutdown_answer();
        return;
    }
    if (s.status.record_class.bytes[0] != status::kSession) return;
    trace::LogSwitch& log = wm::qv32_log_switch();
    switch (s.status.code.bytes[0]) {
        case status::kShutdown:
        case status::kKill:
            beep(win::MB_ICONEXCLAMATION);
            trace("Received Command from Server", {"SHUTDOWN"});
            shutdown_answer();
            s.waiting = false;
            return;
        case status::kLogOn:
            beep(win::MB_ICONASTERISK);
            log.state = 'Y';
            trace::set_log_switch(log);
            trace("Received Command from Server", {"Log---ON"});
            return;
        case status::kLogOff:
            log.state = 'N';
            trace::set_log_switch(log);
            trace("Received Command from Server", {"Log--OFF"});
            return;
        default:
            return;
    }
}

void open_status_connection(int16_t port) {
    Session& s = session();
    s.status_block.host_name.set("127.0.0.1");
    s.status_block.port.set(port);
    s.status_open = status_call(remote::kConnect, nullptr, 0, 0) == 0;
}

void close_status_connection() {
    Session& s = session();
    if (!s.status_open) return;
    // The record buffer stays until the clean-up: a call may still be waiting.
    status_call(remote::kShutdown, nullptr, 0, 0);
    s.status_open = false;
    trace("Shutting down Status Socket");
}

void close_data_connection() {
    Session& s = session();
    if (!s.data.open()) return;
    s.data.close();
    trace("Shutting down Client Socket");
}

void clean_up() {
    Session& s = session();
    status_call(remote::kCleanup, nullptr, 0, 0);
    s.up = false;
    s.buffer_ready = false;
    s.waiting = false;
}

void report_session_end(char code) {
    write_session_event(session().adoption == 'D' ? status::kEndedByHandle : code);
}

void receive_error() {
    Session& s = session();
    const std::string line =
        s.shutdown ? std::string("Server  Commanded shutdown") : "Receive error: " + s.data.message().substr(0, 20);
    trace(line);
    // A lost keep-alive says more than the transport's last message.
    s.down_because = s.loss_traced && !s.shutdown ? std::string("Keepalive Detected COM Failure") : line;
    close_data_connection();
    s.waiting = false;
    report_session_end(s.action == panel::kActionClose ? status::kDisplayClosed : status::kReceiveError);
    close_status_connection();
    clean_up();
}

void transmission_error() {
    close_data_connection();
    session().down_because = "Transmission error:";
    trace("Transmission error:");
    report_session_end(status::kTransmitError);
    close_status_connection();
    clean_up();
}

bool keep_alive_check() {
    Session& s = session();
    // Supervision starts with the display side's first keep-alive record.
    if (!s.receive_stamp) return true;
    const int64_t silence = now_ms() - *s.receive_stamp;
    if (silence > 3 * kMinute) {
        if (!s.loss_traced) trace("Keepalive Detected COM Failure");
        s.loss_traced = true;
        return false;
    }
    if (silence > 2 * kMinute && s.status.subject.view() != "-KA-    ") {
        trace("Overdue Keep-Alive packet");
        fill_report(status::kKeepAliveSubject);
        write_status();
    }
    return true;
}

void shutdown_answer() {
    Session& s = session();
    s.shutdown = true;
    // During a forwarded function the last panel call's items may be gone:
    // its name counts, nothing is written.
    const std::string name = s.panel1 ? std::string(s.panel1->panel_name.view()) : s.last_panel;
    int16_t event = kShutdownEvent;
    if (name != s.last_shutdown_panel) {
        s.last_shutdown_panel = name;
        s.same_panel_count = 1;
    } else if (++s.same_panel_count > 3) {
        event = kRunEndEvent;
    }
    if (s.panel1) s.panel1->event.set(event);
    trace("Shutting Application", {s.same_panel_count});
    if (s.same_panel_count > 4) {
        trace("Bad App refuses shutdown", {"Killing"});
        status_call(remote::kCleanup, nullptr, 0, 0);
        s.up = false;
        wm::end_run(kRefusedShutdownExit);
    }
}

}  // namespace qv::rs
