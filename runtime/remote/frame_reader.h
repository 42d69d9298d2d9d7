// Reading record frames out of a record buffer's held bytes: the receive
// side of QV_NIO 900 without its sockets, so that the same code runs under
// the transport and under the fuzz target.
//
// A record buffer keeps the bytes received beyond the frames handed out
// ("held bytes"), together with the socket they came from, so that two
// blocks never read each other's bytes. Every length read from the peer is
// checked before it is used: a frame never reaches past the held bytes, a
// fill always has room, and every turn of the loops either receives or
// drops bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/remote/transport_records.h"

namespace qv::remote {

struct HeldBytes {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(kRecordBufferSize);
    size_t start = 0;   // first held byte
    size_t held = 0;    // number of held bytes
    int32_t socket = 0; // the socket they came from

    unsigned char* data() { return bytes.data() + start; }
    // Drops `n` bytes from the front of the held bytes.
    void drop(size_t n);
    // Moves the held bytes to the start of the buffer.
    void compact();
};

// Receives into `room` bytes at `into`; returns the count (above 0), or 0 or
// less when the connection failed or closed (the caller's fill has written
// its message).
using FillFn = std::function<int64_t(unsigned char* into, size_t room)>;
// Decrypts the `size` bytes of an encrypted frame in place (count, cipher
// text, sequence number); returns the plaintext length, which then stands
// at offset 4, or -1 when decryption or the sequence check failed.
using DecryptFn = std::function<int64_t(unsigned char* frame, size_t size)>;

struct FrameRead {
    enum Status { Ok, FillFailed, BadLength, DecryptFailed };
    Status status = Ok;
    int64_t length = 0;                  // Ok: F; BadLength: the length read
    const unsigned char* frame = nullptr;  // Ok: the record frame (header and payload)
    size_t consumed = 0;                 // Ok: bytes to drop once the record is handed out
};

// Plain frames: big-endian frame length F (8 to 524,296). A length out of
// range puts the stream out of step: the held bytes are searched for "P0"
// at position 9 or later and the frame that holds it is read instead; when
// there is none, the held bytes are dropped and BadLength is returned (the
// next request starts on new bytes).
FrameRead read_plain_frame(HeldBytes& held, const FillFn& fill);

// Encrypted frames: little-endian count C (cipher text + 4, a positive
// multiple of 8 plus 4, C + 4 within the buffer). A bad count drops all held
// bytes (the stream has no marker to find the next frame by); a frame whose
// decryption fails is dropped; a decrypted frame length beyond the plaintext
// is BadLength with the frame dropped.
FrameRead read_encrypted_frame(HeldBytes& held, const FillFn& fill, const DecryptFn& decrypt);

// True when the held bytes hold one whole frame (plain or encrypted).
bool holds_whole_frame(const HeldBytes& held, bool encrypted);

// The payload length a record of `length` bytes travels with: trailing NULs
// are left off records under 32,768 bytes that do not begin with "FD", the
// first byte always kept.
int32_t trimmed_length(const unsigned char* record, int32_t length);

}  // namespace qv::remote
