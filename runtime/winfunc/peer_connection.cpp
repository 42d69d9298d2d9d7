// The TCP conversation of the mail and HTTP functions over QV_NIO.
#include "runtime/winfunc/peer_connection.h"

#include <chrono>
#include <cstring>

#include "runtime/remote/transport.h"

namespace qv::winfunc {

int32_t port_number(std::string_view field) {
    size_t digits = 0;
    while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
    // A field with no leading digit is refused here, so an empty or blank field gives -1 and not
    // port 0.
    if (digits == 0) return -1;
    for (size_t k = digits; k < field.size(); ++k)
        if (field[k] != ' ' && field[k] != '\0') return -1;
    return std::stoi(std::string(field.substr(0, digits)));
}

FieldText field_text(std::string_view field, size_t run) {
    FieldText t;
    // With `run` 2, "a b  c" ends at the double space and gives "a b"; a field without such a run
    // is taken whole.
    size_t end = field.find(std::string(run, ' '));
    std::string_view used = field.substr(0, end);
    size_t nul = used.find('\0');
    if (nul != std::string_view::npos) {
        // Only blanks and NULs may follow the first NUL. "ab", NUL, "c" clears `ok`, yet the text
        // still comes back as "ab", so callers must test `ok`.
        if (used.find_first_not_of(std::string_view("\0 ", 2), nul) != std::string_view::npos) t.ok = false;
        used = used.substr(0, nul);
    }
    while (!used.empty() && used.back() == ' ') used.remove_suffix(1);
    if (used.find_first_of("\r\n") != std::string_view::npos) t.ok = false;
    t.text = std::string(used);
    return t;
}

PeerConnection::PeerConnection(const std::string& host, int32_t port) {
    std::memset(&block_, 0, sizeof block_);
    block_.message.fill(' ');
    // One byte stays free, so a longer host name is cut and the zeroed block still ends it with a
    // NUL.
    std::string name = host.substr(0, sizeof block_.host_name.bytes - 1);
    std::memcpy(block_.host_name.bytes, name.data(), name.size());
    block_.port.set(static_cast<int16_t>(port));
}

PeerConnection::~PeerConnection() { close(); }

// Every operation reuses the one block, so its results must be read before the next call
// overwrites them.
int32_t PeerConnection::call(int16_t function, void* data, int32_t length) {
    block_.function_code.set(function);
    block_.data_length.set(length);
    remote::network_io(block_, remote::DataItem{data, data ? static_cast<size_t>(length) : 0});
    return block_.return_code.get();
}

bool PeerConnection::connect() {
    // A failed connect leaves `open_` false, which turns a later close() or abort() into a no-op.
    open_ = call(remote::kConnect, nullptr, 0) == 0;
    return open_;
}

bool PeerConnection::send(std::string_view bytes) {
    std::string copy(bytes);
    return call(remote::kSendRaw, copy.data(), static_cast<int32_t>(copy.size())) == 0;
}

PeerConnection::Got PeerConnection::receive(void* into, int32_t room, int32_t& got, Deadline deadline) {
    got = 0;
    // The deadline is tested before every receive, also when data is ready
    // at once: a peer that sends a byte now and then holds the caller no
    // longer than one that sends nothing.
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) return Got::TimedOut;
        int32_t ready = call(remote::kPoll, nullptr, 0);
        if (ready == 0) break;
        // Poll code 2 means no data yet and repeats the loop; anything else but 0 ends the wait as
        // a failure.
        if (ready != 2) return Got::Failed;
    }
    int32_t rc = call(remote::kReceiveRaw, into, room);
    if (rc != 0) {
        // A closed connection reports -1 with the transport's "lost" text and
        // no socket error.
        return block_.last_socket_error.get() == 0 ? Got::Closed : Got::Failed;
    }
    // The same field carried `room` into the call and now holds the count received.
    got = block_.data_length.get();
    return Got::Data;
}

void PeerConnection::close() {
    if (!open_) return;
    // Cleared before the call, so the destructor does not repeat a shutdown, even one that failed.
    open_ = false;
    call(remote::kShutdown, nullptr, 0);
}

void PeerConnection::abort() {
    if (!open_) return;
    // With this cleared, the destructor skips the graceful close after an abort.
    open_ = false;
    call(remote::kClose, nullptr, 0);
}

std::string PeerConnection::message() const {
    std::string_view text = block_.message.view();
    size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    // A message of nothing but blanks and NULs, as before the first operation, gives an empty
    // string.
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace qv::winfunc
