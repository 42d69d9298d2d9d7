// What travels in a remote session between the application side ("S") and
// the display side ("C"): the record types of the data connection, the
// bodies both ends lay out byte for byte, the 513-byte socket description
// the session server hands over, and the 182-byte status record of the
// status connection. Both roles include this one header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qvplat/record.h"
#include "runtime/common/api_control_block.h"
#include "runtime/remote/transport_records.h"

namespace qv::rs {

// ---- record types (the first two bytes of every record) -----------------------

namespace type {
inline constexpr std::string_view kLengths = "P0";       // S->C: four item lengths
inline constexpr std::string_view kPanel1 = "P1";        // both
inline constexpr std::string_view kPanel2 = "P2";        // S->C
inline constexpr std::string_view kPanel3 = "P3";        // both
inline constexpr std::string_view kPanel4 = "P4";        // both
inline constexpr std::string_view kRepeat = "RT";        // C->S: send the whole panel call again
inline constexpr std::string_view kFileRequest = "FI";   // C->S: FileRequestBlock
inline constexpr std::string_view kFileData = "FD";      // S->C: one piece of the file
inline constexpr std::string_view kFileEnd = "FE";       // S->C: FileRequestBlock
inline constexpr std::string_view kFunctionLengths = "W0";  // S->C: FunctionLengths
inline constexpr std::string_view kFunctionBlock = "WP";    // both: the API control block
// Items 2 to 7 of a forwarded function: "WA" to "WF", both directions.
inline constexpr std::string_view kFunctionItems[6] = {"WA", "WB", "WC", "WD", "WE", "WF"};
inline constexpr std::string_view kPublicKey = "KP";     // S->C: KeyBuffer
inline constexpr std::string_view kSessionKey = "KS";    // C->S: KeyBuffer
inline constexpr std::string_view kKeepAlive = "KA";     // C->S: no body
inline constexpr std::string_view kSessionEnd = "CS";    // C->S: no body
}  // namespace type

// ---- limits -------------------------------------------------------------------

// The record buffer: type and data.
inline constexpr size_t kRecordBuffer = 524'290;
inline constexpr size_t kTypeSize = 2;
// The most data bytes one record carries (the transport's frame limits less
// the type): an item above this cannot travel.
inline constexpr int32_t kPlainDataLimit = remote::kMaxPlainRecord - 2;          // 524,286
inline constexpr int32_t kEncryptedDataLimit = remote::kMaxEncryptedRecord - 2;  // 524,273
inline constexpr int32_t data_limit(bool encrypted) {
    return encrypted ? kEncryptedDataLimit : kPlainDataLimit;
}
// File content per "FD" record.
inline constexpr int32_t kFilePiece = remote::kServedPiece;  // 523,264

// ---- record bodies --------------------------------------------------------------

// "P0": the four item lengths of a panel call, high byte first.
struct PanelLengths {
    BeI32 panel1;
    BeI32 panel2;    // Panel-2 as it travels in "P2"
    BeI32 panel3;
    BeI32 panel4;
};
QV_RECORD_SIZE(PanelLengths, 16);
QV_FIELD_AT(PanelLengths, panel2, 4);
QV_FIELD_AT(PanelLengths, panel3, 8);
QV_FIELD_AT(PanelLengths, panel4, 12);

// "W0": the length table of a forwarded Windows function: the API control
// block (always 265) and items 2 to 7, high byte first.
struct FunctionLengths {
    BeI32 lengths[7];
};
QV_RECORD_SIZE(FunctionLengths, 28);
inline constexpr int32_t kApiBlockLength = static_cast<int32_t>(sizeof(ApiControlBlock));  // 265

// "FI" and "FE": the file request block (the transport's file header record).
using FileRequestBlock = remote::FileHeader;
QV_RECORD_SIZE(FileRequestBlock, 1129);
inline constexpr int32_t kFileRequestLength = static_cast<int32_t>(sizeof(FileRequestBlock));

// "KP" and "KS": a key buffer of 254 bytes. "KP": the public-key blob's
// length (native order) and the blob; the record carries length + 4 bytes.
// "KS": what QV_CRYPT 1004 reads (total, IV block length, key blob, IV block).
struct KeyBuffer {
    I32 length;
    unsigned char blob[250];
};
QV_RECORD_SIZE(KeyBuffer, 254);
QV_FIELD_AT(KeyBuffer, blob, 4);

// ---- hand-over ----------------------------------------------------------------------

// The socket description the session server sends on the status connection
// after "2D": the platform's description of the handed-over socket, then
// "T" when the session is to be encrypted.
struct SocketDescription {
    unsigned char platform[512];
    Text<1> encrypt_flag;
};
QV_RECORD_SIZE(SocketDescription, 513);
QV_FIELD_AT(SocketDescription, encrypt_flag, 512);

// ---- the status connection -----------------------------------------------------

// One 182-byte status record, sent and read raw (no frame). Class "0"
// hand-over, "1" report, "2" session event or command. The bytes at 2 are
// read by kind: a report's subject, "2D"'s process ID (native 32-bit in the
// first four), or "0A"/"0I"'s peer address (25 characters, see peer_address).
struct StatusRecord {
    Text<1> record_class;
    Text<1> code;              // binary zero in a report
    Text<8> subject;           // panel name, "API" or "-KA-", blank-padded
    Text<9> bytes_sent;        // nine digits
    Text<9> bytes_received;    // nine digits
    unsigned char unused_28[3];
    Text<9> socket_digits;     // the nine socket-handle digits of "QV_SOCK:"
    unsigned char unused_40[142];
};
QV_RECORD_SIZE(StatusRecord, 182);
QV_FIELD_AT(StatusRecord, code, 1);
QV_FIELD_AT(StatusRecord, subject, 2);
QV_FIELD_AT(StatusRecord, bytes_sent, 10);
QV_FIELD_AT(StatusRecord, bytes_received, 19);
QV_FIELD_AT(StatusRecord, socket_digits, 31);

// "0A"/"0I": the first 25 characters of the data connection's peer address.
inline constexpr size_t kPeerAddressAt = 2;
inline constexpr size_t kPeerAddressSize = 25;
// "2D": the process ID in native order at offset 2.
inline constexpr size_t kProcessIdAt = 2;

namespace status {
inline constexpr char kHandOver = '0';
inline constexpr char kReport = '1';
inline constexpr char kSession = '2';
// Codes of class "0".
inline constexpr char kAdoptedByDescription = 'A';
inline constexpr char kAdoptedByHandle = 'I';
// Codes of class "2": to the server.
inline constexpr char kHello = 'D';
inline constexpr char kDisplayClosed = 'C';
inline constexpr char kReceiveError = 'n';
inline constexpr char kTransmitError = 'N';
inline constexpr char kEndedByHandle = 'c';
// Codes of class "2": from the server.
inline constexpr char kShutdown = 'S';
inline constexpr char kKill = 'K';
inline constexpr char kLogOn = 'L';
inline constexpr char kLogOff = 'l';
// Report subjects.
inline constexpr std::string_view kApiSubject = "API";
inline constexpr std::string_view kKeepAliveSubject = "-KA-";
}  // namespace status

// The events a remote session gives.
inline constexpr int16_t kShutdownEvent = 8010;
inline constexpr int16_t kRunEndEvent = -8010;
// The exit status after the fifth shutdown answer for one panel.
inline constexpr int kRefusedShutdownExit = 111;

}  // namespace qv::rs
