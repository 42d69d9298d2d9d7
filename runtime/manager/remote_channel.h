// One end of a remote session's data connection: its network request block,
// the record buffer every record passes through, and sending, awaiting and
// receiving one record through QV_NIO. Both session roles use it; what a
// record means is left to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/manager/remote_records.h"
#include "runtime/remote/transport.h"

namespace qv::rs {

class Channel {
public:
    Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    remote::NetworkRequestBlock& block() { return block_; }
    // True once the connection is up (set by the caller after it made or
    // took the connection on block(); cleared by close()).
    bool open() const { return open_; }
    void set_open() { open_ = true; }
    bool encrypted() const { return encrypted_; }
    // Turns record encryption on with `crypto` (QV_NIO 988); false on failure.
    bool encrypt(remote::CryptoControlBlock& crypto);
    // The most data bytes one record may carry now.
    int32_t data_limit() const { return rs::data_limit(encrypted_); }

    // Sends one record: `type` and `length` bytes of `data`. False when the
    // connection is not open, the data is over the limit, or the send failed
    // (message() says why).
    bool send(std::string_view type, const void* data, size_t length);
    // Bytes of the last record sent, type included.
    int32_t last_sent() const { return last_sent_; }

    // Waits up to 200 ms for a record (QV_NIO 9).
    enum class Wait { kReady, kIdle, kFailed };
    Wait wait_slice();

    // Receives one record into the record buffer (QV_NIO 900).
    bool receive();
    std::string_view type() const;
    const unsigned char* data() const { return buffer_.data() + kTypeSize; }
    // Data bytes that came (the sender may have left trailing NULs out).
    size_t data_length() const { return data_length_; }
    // The length QV_NIO 900 gave for the last record: its frame's bytes on
    // the wire, the 8-byte frame header included (0 when none came).
    int32_t frame_length() const { return frame_length_; }
    // Copies `length` bytes of the record's data into `item`: bytes that did
    // not come are NULs; nothing beyond `length` is written.
    void copy_to(void* item, size_t length) const;

    // The transport's message of the last failure, trailing blanks cut.
    std::string message() const;
    // Closes the connection gracefully and releases the transport buffers
    // (QV_NIO 8). Does nothing when it is not open.
    void close();

private:
    int32_t call(int16_t function, void* data, size_t size, int32_t length);

    remote::NetworkRequestBlock block_{};
    std::vector<unsigned char> buffer_;
    size_t data_length_ = 0;
    int32_t frame_length_ = 0;
    int32_t last_sent_ = 0;
    bool open_ = false;
    bool encrypted_ = false;
};

// The transport's message of `block`, trailing blanks and NULs cut.
std::string block_message(const remote::NetworkRequestBlock& block);

}  // namespace qv::rs
