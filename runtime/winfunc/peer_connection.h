// One TCP conversation of the mail and HTTP functions through the network
// transport QV_NIO with a network request block of its own: connect (4),
// raw send (5), raw receive (6) after a poll (9) so that every wait is
// bounded, and the graceful close (8).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/remote/transport_records.h"

namespace qv::winfunc {

// The digits of a port field (digits, then blanks or NULs), or -1.
int32_t port_number(std::string_view field);

// The used part of a text field: up to the first run of `run` spaces, NUL
// padding dropped. Empty optional-like result: `ok` false when the text holds
// CR, LF, or a NUL with text after it.
struct FieldText {
    std::string text;
    bool ok = true;
};
FieldText field_text(std::string_view field, size_t run);

class PeerConnection {
public:
    PeerConnection(const std::string& host, int32_t port);
    ~PeerConnection();
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    bool connect();
    bool send(std::string_view bytes);
    enum class Got : uint8_t { Data, Closed, Failed, TimedOut };
    using Deadline = std::chrono::steady_clock::time_point;
    // Waits for data until `deadline`, then one receive of up to `room` bytes.
    Got receive(void* into, int32_t room, int32_t& got, Deadline deadline);
    // The graceful close (once; the destructor closes a connection left open).
    void close();
    // Closes at once, without waiting for the peer (after a time-out).
    void abort();
    // The transport's message of the last operation, up to its trailing blanks.
    std::string message() const;

private:
    int32_t call(int16_t function, void* data, int32_t length);
    remote::NetworkRequestBlock block_;
    bool open_ = false;
};

}  // namespace qv::winfunc
