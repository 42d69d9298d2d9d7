// The line record: the stored form of one line of the expanded source in the
// main work store. A 24-byte header and up to 256 text columns, addressed in
// 4-byte units; the records form one chain through their `next` fields, from
// the head record at unit 1 to the end record of kind 0x00, followed by four
// zero bytes at the store end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "qvplat/record.h"

namespace ybrw::input {

// Record kinds.
enum : uint8_t {
    kKindEnd = 0x00,         // end of the main source: header only
    kKindRead = 0x20,        // a source line as read
    kKindMade = 0x41,        // a line the pass made (split, replacement, inserted)
    kKindStatement = 0x02,   // a line wholly taken by a statement, or a BASIS line
    kKindCopyFirst = 0x03,   // first line of a COPY statement that begins its line
    kKindCopyFirstSplit = 0x0B,
    kKindCopyMore = 0x04,
    kKindCopyMoreSplit = 0x0C,
    kKindBasisCopy = 0x43,   // the COPY statement made from a BASIS line
    kKindSkip = 0x44,        // no source line: head record, moved or replaced text
    kKindMemberEnd = 0xC0,   // end of a COPY member: header only
};

// Exclusion codes (line classes). 0 takes part in COPY and REPLACE scanning.
enum : uint8_t {
    kExclCode = 0,
    kExclCopyFirst = 1,
    kExclCopyMore = 2,
    kExclSkip = 3,
    kExclEject = 4,
    kExclCblRw = 8,
    kExclReplace = 10,
    kExclTitle = 11,
    kExclSource = 12,
    kExclNoSource = 13,
    kExclCblOther = 14,
    kExclBasis = 19,
    kExclProcess = 21,
    kExclEmptyDirective = 26,
    kExclPageComment = 254,
    kExclComment = 255,
};

// Format byte bits.
enum : uint8_t {
    kFmtIdArea = 1,
    kFmtSeqArea = 2,
    kFmtComment = 4,
    kFmtFixed = 8,
};

constexpr int kTextColumns = 256;
// The largest end column the record's one-byte field holds: text laid into
// a record ends there at the latest.
constexpr int kLastEndColumn = 255;
constexpr int kMaxUnits = 70;
constexpr int kHeaderUnits = 6;

// The 24-byte header of a line record.
struct LineHeader {
    uint8_t length;            // +0 units, header included
    uint8_t kind;              // +1
    uint8_t statement_column;  // +2
    uint8_t next[3];           // +3 successor address, low byte first
    uint8_t next_copy[3];      // +6
    uint8_t source_column;     // +9
    uint8_t start_column;      // +10
    uint8_t end_column;        // +11 0 = no text
    uint8_t exclusion;         // +12
    int8_t diagnostic;         // +13 -n stands for n
    uint8_t listing_control;   // +14
    uint8_t format;            // +15
    uint8_t pending;           // +16 bit 0 COPY pass, bit 1 REPLACE pass
    uint8_t line_number[3];    // +17 high byte first
    char origin;               // +20 "0" main source, "1" member, "2"
    char continuation;         // +21 "0", "X", a quote, "?"
    char reserved[2];          // +22 "00"

    uint32_t next_address() const { return next[0] | (next[1] << 8) | (uint32_t(next[2]) << 16); }
    void set_next(uint32_t a) {
        next[0] = uint8_t(a);
        next[1] = uint8_t(a >> 8);
        next[2] = uint8_t(a >> 16);
    }
    void set_line_number(uint32_t n) {
        line_number[0] = uint8_t(n >> 16);
        line_number[1] = uint8_t(n >> 8);
        line_number[2] = uint8_t(n);
    }
    uint32_t get_line_number() const {
        return (uint32_t(line_number[0]) << 16) | (line_number[1] << 8) | line_number[2];
    }
    bool fixed() const { return format >= kFmtFixed; }
    // Units needed for the header and the text up to the end column, and at
    // least up to the prefixes before the start column.
    int needed_units() const {
        int last = end_column ? end_column : start_column - 1;
        if (last < 0) last = 0;
        return (24 + last + 3) / 4;
    }
    void clear_header(char origin_mark = '0') {
        std::memset(this, 0, 24);
        origin = origin_mark;
        continuation = '0';
        reserved[0] = reserved[1] = '0';
    }
};
QV_RECORD_SIZE(LineHeader, 24);
QV_FIELD_AT(LineHeader, kind, 1);
QV_FIELD_AT(LineHeader, next, 3);
QV_FIELD_AT(LineHeader, source_column, 9);
QV_FIELD_AT(LineHeader, exclusion, 12);
QV_FIELD_AT(LineHeader, format, 15);
QV_FIELD_AT(LineHeader, line_number, 17);
QV_FIELD_AT(LineHeader, continuation, 21);

// The whole record: the header and the 256 text columns right after it.
struct LineRecord : LineHeader {
    char text[kTextColumns];   // +24 record columns 1..256

    // Record column c (from 1).
    char& col(int c) { return text[c - 1]; }
    char col(int c) const { return text[c - 1]; }
    // The program text, start column to end column.
    std::string_view program() const {
        if (end_column == 0 || end_column < start_column) return {};
        return {text + start_column - 1, size_t(end_column - start_column + 1)};
    }
    void blank_text() { std::memset(text, ' ', sizeof text); }
};
// The text follows the header directly.
QV_RECORD_SIZE(LineRecord, 280);

// Kinds the scanners and the source channel pass over.
inline bool hidden_kind(uint8_t kind) {
    switch (kind) {
    case kKindStatement: case kKindCopyFirst: case kKindCopyMore: case kKindCopyFirstSplit:
    case kKindCopyMoreSplit: case 0x40: case kKindBasisCopy: case kKindSkip:
        return true;
    default:
        return false;
    }
}

// Kinds that are printed in the listing.
inline bool listed_kind(uint8_t kind) {
    switch (kind) {
    case kKindStatement: case kKindCopyFirst: case kKindCopyMore: case kKindCopyMoreSplit:
    case kKindRead: case kKindMade:
        return true;
    default:
        return false;
    }
}

}  // namespace ybrw::input
