// The state of the application side's remote session (one per process) and
// the steps its two files share.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/manager/remote_channel.h"
#include "runtime/manager/remote_records.h"
#include "runtime/manager/remote_session.h"
#include "runtime/remote/transport.h"

namespace qv::rs {

struct Session {
    bool listen_mode = false;
    bool up = false;               // session state "A"
    bool buffer_ready = false;     // the record buffer may be used (set-up to clean-up)
    bool waiting = false;          // wait state "W"
    Channel data;
    remote::NetworkRequestBlock status_block{};
    bool status_open = false;
    char adoption = 'Y';           // "Y" by description, "D" by handle
    std::string socket_digits = "000000000";
    int32_t resend_count = 0;
    uint32_t bytes_sent = 0;
    uint32_t bytes_received = 0;
    StatusRecord status{};
    remote::CryptoControlBlock crypto{};
    remote::OfferedFiles offered;
    // When each offered name last travelled (a serial), and the names in
    // that order (entries whose serial is no longer the name's are stale),
    // so that the names longest out of use give way.
    std::unordered_map<std::string, uint64_t> offered_stamp;
    std::deque<std::pair<std::string, uint64_t>> offered_order;
    uint64_t offered_serial = 0;

    // The current panel call (null outside one) and the last panel name.
    panel::Panel1* panel1 = nullptr;
    std::string last_panel = std::string(8, ' ');
    int16_t action = 0;

    // Forwarded functions given up after the shutdown: the answers the
    // display side still owes for them (it sends them once the panel it
    // stayed in is over), and the item records still to come of an owed
    // answer whose block came. They are skipped before the next answer.
    int32_t owed_answers = 0;
    int32_t owed_items = 0;

    // Shutdown answer.
    bool shutdown = false;
    std::string last_shutdown_panel = std::string(8, ' ');
    int32_t same_panel_count = 0;

    // The trace line that told why the session went down (receive or
    // transmission error, keep-alive failure, set-up failure); repeated at
    // every later panel call, whose items show only the shutdown answer.
    std::string down_because;

    // Keep-alive: the monotonic time of the last record from the display
    // side, from its first KA on; one query per silence.
    std::optional<int64_t> receive_stamp;
    bool loss_traced = false;
};

Session& session();
int64_t now_ms();

// ---- remote_status.cpp --------------------------------------------------------
// The session's platform calls, through the traced wrappers under QV32's
// trace control record: the network error box (caption "Tavolin:  Network
// Error", OK, stop icon, no owner), a sound, the process ID.
void network_box(const std::string& text);
void beep(uint32_t sound);
int32_t process_id();
// The trace line of the panel entry's module.
void trace(std::string_view text, std::initializer_list<trace::Value> values = {});
// A status record of class "2" with `code` (session hello, session end).
void write_session_event(char code);
// The report after a panel call ("panel name") or a forwarded function ("API").
void write_report(std::string_view subject);
// Writes the status record held in the session (or gives the shutdown
// answer in its place).
void write_status();
// Reads the server's record when the status connection is ready.
void read_status();
// Reads `size` bytes of the status connection, a record that comes in pieces
// whole: within `wait_ms` for the first bytes.
bool read_whole_status(void* into, size_t size, int64_t wait_ms);
void open_status_connection(int16_t port);
void close_status_connection();
void close_data_connection();
void clean_up();
// The shutdown answer, into the current panel call's Panel-1 (none during a
// forwarded function); the fifth for one panel ends the process.
void shutdown_answer();
// The keep-alive check after an idle slice. False: the link counts as lost.
bool keep_alive_check();
// The session-end report of a display that left, a receive error or a
// transmission error ("C", "n", "N"; "c" when adopted by handle).
void report_session_end(char code);
// The receive error and transmission error steps.
void receive_error();
void transmission_error();

// ---- remote_session.cpp -------------------------------------------------------
// Sends one record (trace line, byte count; the transmission error steps
// on failure). False when it did not go out.
bool send_record(std::string_view type, const void* data, size_t length);
// Receives one record (a KA only when `return_keep_alive`); false after a receive error (steps run)
// or when the session is down.
// With a `deadline` (monotonic milliseconds, 0 for none) the wait ends
// false there, the session left up.
bool receive_record(bool return_keep_alive = false, int64_t deadline = 0);
// Serves the display side's "FI" held in the record buffer.
void serve_file_request();

}  // namespace qv::rs
