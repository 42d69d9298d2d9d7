// The socket error texts of the socket wrapper module QX_WSAT: the table of
// Windows Sockets error codes with their names and descriptions, and the
// socket error block through which callers receive a code and its text.
#pragma once

#include <cstdint>
#include <string_view>

#include "qvplat/record.h"

namespace qv::remote {

// Item 2 of QX_RETURNSOCKETERROR and QX_RETURNSOCKETERRORTEXT: a code and its
// text, blank-padded, with no terminator.
struct SocketErrorBlock {
    I32 code;
    Text<100> text;
};
QV_RECORD_SIZE(SocketErrorBlock, 104);
QV_FIELD_AT(SocketErrorBlock, text, 4);

// The text that names `code` ("WSAECONNRESET/Connection reset by peer."),
// or "Unknown Windows Sockets error" for a code the table lacks.
std::string_view socket_error_text(int32_t code);

// The number of codes in the table (for the table's own checks).
size_t socket_error_text_count();

}  // namespace qv::remote
