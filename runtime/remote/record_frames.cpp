// QV_NIO's record functions: the record buffers of a block (handles in the
// block's 32-bit fields), sending one record as one frame (800), handing
// out one received record (900), switching encryption on (988).
//
// A receive buffer keeps its held bytes and the socket they came from, so
// that each block reads only its own connection's bytes. Frames are read by
// frame_reader.cpp; this file adds the sockets, the messages, the trace
// lines and the session encryption.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "qvplat/winsock.h"
#include "runtime/remote/nio_internal.h"
#include "runtime/remote/socket_wrappers.h"

namespace qv::remote::nio {

namespace {

// Sockets whose receive buffer holds bytes (for select's whole-record test).
std::mutex g_sockets_mutex;
std::map<int32_t, std::weak_ptr<RecordBuffer>> g_buffer_of_socket;

uint32_t new_buffer() {
    auto& table = qvplat::HandleTable::global();
    uint32_t handle = table.insert(std::make_shared<RecordBuffer>());
    // The marker value stays taken for good (no block field ever names it,
    // so nothing frees it): a buffer never has it as its handle.
    if (handle == kNoBufferMarker) handle = table.insert(std::make_shared<RecordBuffer>());
    return handle;
}

bool no_buffer(uint32_t field) { return field == 0 || field == kNoBufferMarker; }

struct Buffers {
    std::shared_ptr<RecordBuffer> receive, send;
};

// Taking the buffers: both must be there.
bool take_buffers(Request& r, Buffers& b) {
    b.receive = find_buffer(r.block.receive_buffer.get());
    b.send = find_buffer(r.block.send_buffer.get());
    if (b.receive && b.send) return true;
    set_message(r.block, "NO SOCKET ESTABLISHED YET", true);
    r.result(-1);
    return false;
}

void note_socket(int32_t socket, const std::shared_ptr<RecordBuffer>& buffer) {
    std::lock_guard lock(g_sockets_mutex);
    g_buffer_of_socket[socket] = buffer;
}

// The fill step: one receive after the held bytes.
int64_t fill(Request& r, HeldBytes& held, unsigned char* into, size_t room) {
    note_local_port(r);
    held.socket = r.socket();
    int32_t s = r.socket(), length = static_cast<int32_t>(room), flags = 0, got = -2;
    entry::sized::QX_RECV({{3, room}}, &r.state.record, &s, into, &length, &flags, &got);
    if (got == -1) {
        error_report(r);
        trace_message(r, "Cliser Recv Failed", std::string_view(r.block.message.bytes, 20));
        return -1;
    }
    if (got == 0) {
        r.result(-1);
        set_message(r.block, signed9(r.state.error_code) + ":Host connection was lost, cannot continue" +
                                 std::string(1, '\0'));
        return 0;
    }
    r.result(0);
    set_message(r.block, "Received " + signed9(got) + " (" + digits9(static_cast<int64_t>(held.held) + got) +
                             ") bytes on socket " + digits9(s));
    return got;
}

// One encrypted frame through QV_CRYPT 1006, in place.
int64_t decrypt(Request& r, unsigned char* frame, size_t size) {
    CryptoControlBlock& ccb = *r.state.crypt;
    ccb.function_code.set(kDecryptFrame);
    session_crypt(ccb, DataItem{frame, size});
    if (ccb.return_code.get() != 0) return -1;
    int32_t plain;
    std::memcpy(&plain, frame, 4);
    return plain;
}

void bad_length(Request& r, const char* what, int64_t length) {
    r.result(-1);
    set_message(r.block, std::string(what) + signed9(length), true);
}

}  // namespace

namespace {
std::atomic<int32_t> g_peer_limit_ms{kPeerLimitMs};
}  // namespace

int32_t peer_limit_ms() { return g_peer_limit_ms.load(std::memory_order_relaxed); }

std::shared_ptr<RecordBuffer> find_buffer(uint32_t handle) {
    if (no_buffer(handle)) return nullptr;
    return qvplat::HandleTable::global().find<RecordBuffer>(handle);
}

std::shared_ptr<RecordBuffer> receive_buffer_of(const NetworkRequestBlock& block) {
    return find_buffer(block.receive_buffer.get());
}

bool socket_has_whole_record(int32_t socket, bool encrypted) {
    std::shared_ptr<RecordBuffer> buffer;
    {
        std::lock_guard lock(g_sockets_mutex);
        auto it = g_buffer_of_socket.find(socket);
        if (it == g_buffer_of_socket.end()) return false;
        buffer = it->second.lock();
    }
    return buffer && buffer->held.socket == socket && holds_whole_frame(buffer->held, encrypted);
}

void buffer_step(Request& r) {
    r.block.receive_buffer.set(new_buffer());
    r.block.send_buffer.set(new_buffer());
    Buffers b;
    if (!take_buffers(r, b)) return;
    // A record connection waits on its peer at most the peer limit per
    // receive or send: a peer that stops within a frame, or stops reading,
    // ends the request with 10060 like a lost link instead of holding the
    // caller. Callers that wait for the next record without limit poll first.
    int32_t s = r.socket(), level = win::WS_SOL_SOCKET, limit = peer_limit_ms(), length = 4, rc = 0;
    for (int32_t option : {win::WS_SO_RCVTIMEO, win::WS_SO_SNDTIMEO})
        entry::QX_SETSOCKOPT(&r.state.record, &s, &level, &option, &limit, &length, &rc);
    r.result(0);
}

void free_buffers(NetworkRequestBlock& block) {
    for (U32* field : {&block.receive_buffer, &block.send_buffer}) {
        if (no_buffer(field->get())) continue;
        qvplat::HandleTable::global().erase(field->get());
        field->set(kNoBufferMarker);
    }
}

void encrypt_on(Request& r) {
    if (!r.data.bytes || r.data.size < sizeof(CryptoControlBlock)) return refuse(r, win::WSAEFAULT);
    r.state.crypt = static_cast<CryptoControlBlock*>(r.data.bytes);
    r.result(0);
}

void send_record(Request& r) {
    Buffers b;
    if (!take_buffers(r, b)) return;
    const int32_t length = r.block.data_length.get();
    if (!fits(r.data, length)) return refuse(r, win::WSAEFAULT);
    const bool encrypted = r.state.crypt != nullptr;
    if (length > (encrypted ? kMaxEncryptedRecord : kMaxPlainRecord)) return refuse(r, win::WSAEMSGSIZE);
    const auto* record = static_cast<const unsigned char*>(r.data.bytes);
    const int32_t n = trimmed_length(record, length);

    unsigned char* out = b.send->held.bytes.data();
    unsigned char* frame = out + (encrypted ? 4 : 0);
    auto& header = record_at<FrameHeader>(frame);
    header.frame_length.set(n + 8);
    header.record_length.set(length);
    if (n > 0) std::memcpy(frame + 8, record, static_cast<size_t>(n));
    int32_t wire = n + 8;
    if (encrypted) {
        std::memset(frame + 8 + n, 0, 4);
        int32_t plain = n + 12;
        std::memcpy(out, &plain, 4);
        CryptoControlBlock& ccb = *r.state.crypt;
        ccb.function_code.set(kEncryptFrame);
        session_crypt(ccb, DataItem{out, kRecordBufferSize});
        if (ccb.return_code.get() != 0) return r.result(-1);
        std::memcpy(&wire, out, 4);
        wire += 4;
    }
    int32_t sent = 0;
    if (!send_all(r, out, wire, sent)) return;
    r.result(0);
    set_message(r.block, std::string(encrypted ? "SentEncr " : "Sent ") + signed9(sent) + " (" + digits9(length) +
                             ") bytes on socket " + digits9(r.socket()));
}

void receive_record(Request& r) {
    Buffers b;
    if (!take_buffers(r, b)) return;
    HeldBytes& held = b.receive->held;
    note_socket(r.socket(), b.receive);
    // Bytes held for another socket (the block was given a new connection)
    // are not this connection's.
    if (held.held > 0 && held.socket != r.socket()) held.drop(held.held);
    r.result(0);

    FillFn fill_fn = [&](unsigned char* into, size_t room) { return fill(r, held, into, room); };
    FrameRead got;
    if (r.state.crypt) {
        got = read_encrypted_frame(held, fill_fn, [&](unsigned char* frame, size_t size) {
            return decrypt(r, frame, size);
        });
    } else {
        got = read_plain_frame(held, fill_fn);
    }
    switch (got.status) {
        case FrameRead::Ok: break;
        case FrameRead::FillFailed: return;
        case FrameRead::DecryptFailed: return r.result(-1);
        case FrameRead::BadLength:
            return bad_length(r, r.state.crypt ? "Bad encrypted frame length " : "Bad frame length ", got.length);
    }

    const int64_t frame_length = got.length;
    const int64_t payload = frame_length - 8;
    // The room the caller gave: its data length, never beyond its item.
    int64_t room = static_cast<int64_t>(std::min<uint64_t>(r.data.bytes ? r.data.size : 0, kUnknownSize));
    if (r.block.data_length.get() > 0) room = std::min<int64_t>(room, r.block.data_length.get());
    auto* out = static_cast<unsigned char*>(r.data.bytes);
    if (out) {
        std::memset(out, 0, static_cast<size_t>(std::min(frame_length, room)));
        if (payload > 0) {
            std::memcpy(out, got.frame + 8, static_cast<size_t>(std::min(payload, room)));
        } else if (room > 0) {
            out[0] = 0;
        }
    }
    constexpr std::string_view kCutRecord = "Record of ";
    if (payload > room) {
        set_message(r.block,
                    std::string(kCutRecord) + digits9(payload) + " bytes cut to the room of " + digits9(room) + " bytes",
                    true);
    } else if (r.block.message.view().substr(0, kCutRecord.size()) == kCutRecord) {
        // A record handed out from held bytes sets no message of its own:
        // the cut an earlier receive told of is not this record's.
        set_message(r.block, "", true);
    }
    trace_data(r, "Extracted:   (Buf/Packed/RecLng)", out, static_cast<size_t>(std::clamp<int64_t>(payload, 0, room)),
               {payload, frame_length});
    r.block.data_length.set(static_cast<int32_t>(frame_length));
    held.drop(got.consumed);
    if (held.held > 0) {
        const unsigned char* rest = held.data();
        std::string type = held.held >= 12 ? std::string(reinterpret_cast<const char*>(rest + 10), 2) : "";
        trace_data(r, "Remaining data: Buffer/Lng/Type", rest, held.held, {static_cast<int64_t>(held.held)}, type);
    }
}

}  // namespace qv::remote::nio

namespace qv::remote {

void set_peer_limit_for_testing(int32_t ms) { nio::g_peer_limit_ms.store(ms, std::memory_order_relaxed); }

}  // namespace qv::remote
