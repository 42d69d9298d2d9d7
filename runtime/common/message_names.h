// The window-message name table: one table of 571 rows for the whole run
// time, in ascending order of message number, searched by halving.
//
// Row layout (23 bytes): message level ("0" ordinary, "1" frequent input and
// state messages, "2" timer messages), name (20, blank-padded, longer names
// cut), number (16-bit, high byte first). One number has two rows (0x00C5:
// EM_LIMITTEXT, then EM_SETLIMITTEXT); the search lands on EM_LIMITTEXT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "qvplat/record.h"

namespace qv {

struct MessageNameRow {
    Text<1> level;
    Text<20> name;
    BeI16 number;
};
QV_RECORD_SIZE(MessageNameRow, 23);
QV_FIELD_AT(MessageNameRow, level, 0);
QV_FIELD_AT(MessageNameRow, name, 1);
QV_FIELD_AT(MessageNameRow, number, 21);

inline constexpr size_t kMessageNameRows = 571;

// All rows, in table order.
std::span<const MessageNameRow> message_name_table();

// The halving search: the row whose number (read as a signed 16-bit value)
// equals `message`, or null when the message is not in the table (numbers
// above 0x7FFF never match).
const MessageNameRow* find_message_name(int32_t message);

}  // namespace qv
