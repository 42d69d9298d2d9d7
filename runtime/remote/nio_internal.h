// What the two files of QV_NIO share: the per-thread module state, one
// request in progress, the message and trace helpers, the record buffers and
// the record functions (800, 900, 988, the buffer step).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "qvplat/handles.h"
#include "runtime/common/trace_records.h"
#include "runtime/remote/frame_reader.h"
#include "runtime/remote/transport.h"

namespace qv::remote::nio {

struct State {
    bool started = false;
    TraceControlRecord record{};
    TraceLine line{};
    int16_t open_sockets = 0;
    enum class Startup { None, Automatic, Explicit } startup = Startup::None;
    CryptoControlBlock* crypt = nullptr;  // the encryption context of 988
    int32_t error_code = 0;               // the error record's code
};

struct Request {
    NetworkRequestBlock& block;
    DataItem data;
    State& state;

    int32_t socket() const { return block.socket.get(); }
    void result(int32_t rc) { block.return_code.set(rc); }
};

// ---- messages -------------------------------------------------------------
std::string signed9(int64_t value);    // "+000000123"
std::string digits9(int64_t value);    // "000000123"
// Writes `text` from the start of the message field; the rest stays unless
// `pad` (then blanks to 255).
void set_message(NetworkRequestBlock& block, std::string_view text, bool pad = false);

// The error report: the thread's last socket error and its text into the
// block's last socket error and message; return code -1.
void error_report(Request& r);
// The error report for a code of the transport's own (a bound or a length
// the transport refuses): the code becomes the last socket error first.
void refuse(Request& r, int32_t code);

// ---- trace ------------------------------------------------------------------
bool tracing(const State& st);
// A trace line: text, value field 1 the first 12 bytes of `data` (or
// "<data not logged>" while records are encrypted), then numbers.
void trace_data(Request& r, std::string_view text, const unsigned char* data, size_t size,
                std::initializer_list<int64_t> numbers = {}, std::string_view last = {});
void trace_text(Request& r, std::string_view text);
// A trace line: text, value field 1 the start of a message of the transport's own.
void trace_message(Request& r, std::string_view text, std::string_view message);

// ---- socket calls used by both files ------------------------------------------
// Sends all `size` bytes; false (error report done) when a send fails.
bool send_all(Request& r, const unsigned char* bytes, int32_t size, int32_t& sent);
// The local port into the port field when it is 0 or negative.
void note_local_port(Request& r);

// ---- record buffers -------------------------------------------------------------
struct RecordBuffer : qvplat::HandleObject {
    HeldBytes held;
    const char* kind() const override { return "record buffer"; }
};
std::shared_ptr<RecordBuffer> find_buffer(uint32_t handle);
// The held bytes of the block's receive buffer, or null.
std::shared_ptr<RecordBuffer> receive_buffer_of(const NetworkRequestBlock& block);

// The limit in force for the waits of record connections made from now on.
int32_t peer_limit_ms();

// The buffer step: two record buffers into the block, then taken, and the
// connection's waits on its peer limited.
void buffer_step(Request& r);
// Frees the block's buffers (function 8) and puts the no-buffer marker in.
void free_buffers(NetworkRequestBlock& block);
void send_record(Request& r);     // 800
void receive_record(Request& r);  // 900
void encrypt_on(Request& r);      // 988

// 10 and 21: the sockets of the read set whose receive buffer already holds
// a whole record count as readable.
bool socket_has_whole_record(int32_t socket, bool encrypted);

// Caller's item bound for a length: false when `length` is negative or
// beyond the item.
inline bool fits(const DataItem& d, int64_t length) {
    return length >= 0 && static_cast<uint64_t>(length) <= d.size;
}

}  // namespace qv::remote::nio
