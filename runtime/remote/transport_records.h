// The records of the remote session transport: the network request block of
// QV_NIO, the crypto control block of QV_CRYPT, the file header record that
// the file transfer records "FI" and "FE" carry, and the limits and markers
// of the record frames on the wire.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvplat/record.h"
#include "qvplat/winsock.h"

namespace qv::remote {

// Network request block: one per connection, owned by the caller.
struct NetworkRequestBlock {
    I16 function_code;
    I32 return_code;           // 0, -1, 2 (nothing ready) or a count of ready sockets
    I32 data_length;           // bytes to send, room to receive, bytes received
    Text<255> host_name;       // host to connect to, ending at its first space
    I32 last_socket_error;     // the code of the last error report
    Text<255> message;         // the outcome of the last operation
    win::FdSet read_set;
    win::FdSet write_set;
    win::FdSet exception_set;
    Text<1> startup_state;     // "S" started, "C" cleaned up through this block
    Text<255> address_text;    // local address to bind to; the peer's dotted address, NUL-filled
    I16 port;
    I32 socket;
    U32 receive_buffer;        // record buffer handle, 0 or the no-buffer marker
    U32 send_buffer;
};
QV_RECORD_SIZE(NetworkRequestBlock, 2006);
QV_FIELD_AT(NetworkRequestBlock, return_code, 2);
QV_FIELD_AT(NetworkRequestBlock, data_length, 6);
QV_FIELD_AT(NetworkRequestBlock, host_name, 10);
QV_FIELD_AT(NetworkRequestBlock, last_socket_error, 265);
QV_FIELD_AT(NetworkRequestBlock, message, 269);
QV_FIELD_AT(NetworkRequestBlock, read_set, 524);
QV_FIELD_AT(NetworkRequestBlock, write_set, 928);
QV_FIELD_AT(NetworkRequestBlock, exception_set, 1332);
QV_FIELD_AT(NetworkRequestBlock, startup_state, 1736);
QV_FIELD_AT(NetworkRequestBlock, address_text, 1737);
QV_FIELD_AT(NetworkRequestBlock, port, 1992);
QV_FIELD_AT(NetworkRequestBlock, socket, 1994);
QV_FIELD_AT(NetworkRequestBlock, receive_buffer, 1998);
QV_FIELD_AT(NetworkRequestBlock, send_buffer, 2002);

// The function codes of QV_NIO.
enum NioFunction : int16_t {
    kListenAccept = 1,
    kListen = 2,
    kAccept = 3,
    kConnect = 4,
    kSendRaw = 5,
    kReceiveRaw = 6,
    kClose = 7,
    kShutdown = 8,
    kPoll = 9,
    kSelect = 10,
    kPollShort = 19,
    kSelectShort = 21,
    kStartup = 90,
    kCleanup = 91,
    kListenBuffers = 100,
    kConnectBuffers = 200,
    kListenAcceptBuffers = 300,
    kDuplicateBuffers = 400,
    kAdoptBuffers = 450,
    kKeepAlive = 705,
    kSendRecord = 800,
    kReceiveRecord = 900,
    kEncryptOn = 988,
};

// The no-buffer marker "0000" of the buffer address fields; a record buffer
// handle never takes this value (nor 0).
inline constexpr uint32_t kNoBufferMarker = 0x30303030u;

// Record buffers and record limits.
inline constexpr size_t kRecordBufferSize = 524'296;   // one frame of the largest record
inline constexpr int32_t kMaxPlainRecord = 524'288;    // type and data, sent plain
inline constexpr int32_t kMaxEncryptedRecord = 524'275; // so that the encrypted frame fits the buffer
inline constexpr int32_t kTrimLimit = 32'768;          // shorter records lose their trailing NULs

// Record frame header (big-endian): frame length (payload + 8), record length.
struct FrameHeader {
    BeI32 frame_length;
    BeI32 record_length;
};
QV_RECORD_SIZE(FrameHeader, 8);

// Crypto control block: one per session end, used for both directions. The
// first 265 bytes have the layout of the API control block.
struct CryptoControlBlock {
    I32 return_code;     // 0, 1-14 or 100
    I32 status;          // the Windows error code of a failure
    Text<255> message;
    I16 function_code;
    U32 session_key;     // key handle, 0 for none
    unsigned char iv_base[8];
    U32 sequence;        // the next frame's sequence number
};
QV_RECORD_SIZE(CryptoControlBlock, 281);
QV_FIELD_AT(CryptoControlBlock, message, 8);
QV_FIELD_AT(CryptoControlBlock, function_code, 263);
QV_FIELD_AT(CryptoControlBlock, session_key, 265);
QV_FIELD_AT(CryptoControlBlock, iv_base, 269);
QV_FIELD_AT(CryptoControlBlock, sequence, 277);

// The function codes of QV_CRYPT.
enum CryptFunction : int16_t {
    kCryptOpen = 999,
    kCryptClose = 1000,
    kExportPublicKey = 1001,
    kMakeSessionKey = 1002,
    kImportPublicKey = 1003,
    kImportSessionKey = 1004,
    kEncryptFrame = 1005,
    kDecryptFrame = 1006,
    kDropSessionKey = 1007,
    kRandomBytes = 1008,
};

// File header record: the body of "FI" and "FE". The times are Windows file
// times in native byte order.
struct FileHeader {
    Text<1> status;          // "?" sent, "S" current, "F" failed
    Text<80> message;
    U32 last_access[2];
    U32 creation[2];
    U32 last_write[2];
    Text<1024> file_name;    // path on the serving end's machine, NUL-ended
};
QV_RECORD_SIZE(FileHeader, 1129);
QV_FIELD_AT(FileHeader, message, 1);
QV_FIELD_AT(FileHeader, last_access, 81);
QV_FIELD_AT(FileHeader, creation, 89);
QV_FIELD_AT(FileHeader, last_write, 97);
QV_FIELD_AT(FileHeader, file_name, 105);

inline constexpr int32_t kFileRecordLength = 2 + static_cast<int32_t>(sizeof(FileHeader));  // "FI", "FE"
inline constexpr int32_t kServedPiece = 523'264;  // bytes of a file per "FD" record
inline constexpr int32_t kTransferBuffer = 524'290;

}  // namespace qv::remote
