// The table block of the run-time library: the window a phase holds onto one
// table that the library keeps (the entries stay in the library; the block
// holds the count, the current entry number and the current entry's record).
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvplat/record.h"

namespace ybrw {

using qv::I16;

// Table block of the run-time library: 8 bytes that belong to the library
// (the first two hold the record length, which the owner sets before the
// first use, as no call passes it), the entry count, the current entry number
// (from 1; 0 = none), then the record of the current entry. The owner zeroes
// the block before its first use; the library keeps count and current up to
// date after every operation.
struct TableHeader {
    I16 record_length;         // 0: set by the owner
    unsigned char library[6];  // 2: the library's own (its table id)
    I16 count;                 // 8: number of entries
    I16 current;               // 10: current entry number, 0 = none
};
QV_RECORD_SIZE(TableHeader, 12);
QV_FIELD_AT(TableHeader, library, 2);
QV_FIELD_AT(TableHeader, count, 8);
QV_FIELD_AT(TableHeader, current, 10);

inline constexpr size_t kTableRecordOffset = 12;

template <typename Record>
struct TableBlock {
    TableHeader header;
    Record record;  // 12: the record of the current entry
};

}  // namespace ybrw
