// The remote session transport: the typed interface that the run time's
// modules call (the remote session of QV32, the Windows function service,
// the mail and HTTP clients), over the exported entries QV_NIO, QV_CRYPT and
// QV_XFER.
//
//  - network_io (QV_NIO, nio_module.cpp and record_frames.cpp): socket
//    functions and record frames on a network request block.
//  - session_crypt (QV_CRYPT, session_crypt.cpp): key exchange and frame
//    encryption on a crypto control block.
//  - FileFetcher (QV_XFER, file_transfer.cpp): fetches a file of the peer
//    into the cache folder; serve_file_request answers the peer's "FI".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "runtime/remote/transport_records.h"

namespace qv::remote {

// A caller's item: its address and the bytes it holds (kUnknownSize when
// the caller did not say, as for a C caller of an exported entry).
inline constexpr size_t kUnknownSize = SIZE_MAX / 4;
struct DataItem {
    void* bytes = nullptr;
    size_t size = kUnknownSize;
};

// The longest a record connection (one with record buffers) waits on its
// peer within a receive or a send: the keep-alive's lost-link silence of
// three minutes. A longer wait fails with 10060 (timed out).
inline constexpr int32_t kPeerLimitMs = 180'000;
// Sets that limit for connections made from now on (tests only).
void set_peer_limit_for_testing(int32_t ms);

// QV_NIO: runs the block's function code on the calling thread.
void network_io(NetworkRequestBlock& block, DataItem data);

// QV_CRYPT: runs the block's function code on the calling thread.
void session_crypt(CryptoControlBlock& block, DataItem buffer);

// The files a session offered to its peer (names in forwarded items and
// panels): the only files the serving end sends. Names are compared as the
// peer gives them, after the folder separators "\" and "/" are made alike.
class OfferedFiles {
public:
    void add(std::string_view name);
    void remove(std::string_view name);
    bool contains(std::string_view name) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> names_;
};

// Sends one record of the serving end: its type, then `length` data bytes.
// False when it did not go out.
using RecordSender = std::function<bool(std::string_view type, const unsigned char* data, size_t length)>;

// The serving end of a file request: `body` is the "FI" record's body (as
// received; missing bytes count as NULs). Answers on the block's connection
// with "FD" pieces of 523,264 bytes and an "FE", or with one "FE" of status
// "S" (copy current) or "F" (not offered, not a regular file, or not
// readable). Each record goes out through `send` when it is given (a session
// that traces and counts what it sends), else through QV_NIO 800 on the
// block. `open_name`, when given, is the file opened for the name the
// request carries (a name mapped into a folder); the "FE" keeps the request's
// name. False when a record could not be sent.
bool serve_file_request(NetworkRequestBlock& block, const unsigned char* body, size_t size,
                        const OfferedFiles& offered, const RecordSender& send = {},
                        std::string_view open_name = {});

// The requester's side of the file transfer (QV_XFER): the cache folder and
// the file header record kept from call to call.
class FileFetcher {
public:
    // `cache_folder` empty: the current user's application-data folder and
    // "\Temp_Tavolin_Cache" in it, looked up on the first fetch.
    explicit FileFetcher(std::string cache_folder = {});

    // Asks the peer on `block` for the file named in `name` (1,024 bytes,
    // NUL-ended) and replaces `name` with the path of the local copy. A name
    // that cannot give a local path (empty, a base name "." or "..", too
    // long) sends no request and leaves `name` all NULs; so does a fetch
    // without a cache folder. After an "F" or a broken exchange no copy
    // stays under the local path.
    void fetch(NetworkRequestBlock& block, char (&name)[1024]);

    // The module's header record (status and message of earlier calls).
    const FileHeader& header() const { return header_; }

private:
    bool cache_ready();
    std::string cache_;
    bool looked_up_ = false;
    FileHeader header_{};
};

// The 4-byte cell of QV_XFER's item 1: a handle that stands for a network
// request block (the block must outlive the handle).
uint32_t session_block_handle(NetworkRequestBlock& block);
void release_session_block(uint32_t handle);

// Forgets QV_XFER's first-call block and fetcher (tests only).
void reset_file_transfer_for_testing();

}  // namespace qv::remote
