// The records of the trace log that every module of the run time shares:
// the trace control record each module owns and registers with QX_DB, and
// the 165-character trace line handed to QX_DB_LOG.
#pragma once

#include <cstddef>
#include <cstring>

#include "qvplat/record.h"

namespace qv {

// Trace control record: one per module, registered with QX_DB on the
// module's first call and passed as item 1 of every traced wrapper call.
// The owner fills program, stamp and program code and starts with flag "Y",
// slot 0, level "0" and its version text; QX_DB fills slot, level, flag and
// the two copies.
struct TraceControlRecord {
    Text<1> first_call;     // "Y" until registered as a new table entry, then "N"
    I16 slot;               // entry number in the program-name table (1-100), 0 before
    Text<8> program;        // trace name, blank-padded ("QV_API", "QV_20P00")
    Text<1> open_paren;     // "("
    Text<20> stamp;         // compile stamp "HH.MM.SSMMM DD, YYYY"
    Text<1> close_paren;    // ")"
    Text<1> level;          // trace level character: "0" off, wrappers from "2", "9" silences boxes
    Text<4> version;        // version text, e.g. "0.1."
    Text<3> program_code;   // three digits
    Text<1> gap1;           // blank
    Text<12> date_copy;     // compile date "MMM DD, YYYY"
    Text<1> gap2;           // blank
    Text<5> time_copy;      // compile time "HH.MM"

    // The 26 characters from the version text to the end, which every trace
    // line carries as its record tail.
    static constexpr size_t kTailOffset = 34;
    static constexpr size_t kTailSize = 26;
    const char* tail() const { return version.bytes; }
};
QV_RECORD_SIZE(TraceControlRecord, 60);
QV_FIELD_AT(TraceControlRecord, first_call, 0);
QV_FIELD_AT(TraceControlRecord, slot, 1);
QV_FIELD_AT(TraceControlRecord, program, 3);
QV_FIELD_AT(TraceControlRecord, open_paren, 11);
QV_FIELD_AT(TraceControlRecord, stamp, 12);
QV_FIELD_AT(TraceControlRecord, close_paren, 32);
QV_FIELD_AT(TraceControlRecord, level, 33);
QV_FIELD_AT(TraceControlRecord, version, 34);
QV_FIELD_AT(TraceControlRecord, program_code, 38);
QV_FIELD_AT(TraceControlRecord, gap1, 41);
QV_FIELD_AT(TraceControlRecord, date_copy, 42);
QV_FIELD_AT(TraceControlRecord, gap2, 54);
QV_FIELD_AT(TraceControlRecord, time_copy, 55);

// Trace line: the one line a module builds and hands to QX_DB_LOG.
//
// Value fields: field 1 is 20 characters, fields 2-5 are 15; a number takes
// the first 11 characters of its field (sign and ten digits). The label of
// field 1 is the last three characters of the trace text (50-52); the label
// of field k (2-5) is the last three characters of field k-1 (70-72, 85-87,
// 100-102, 115-117). The last four characters of field 5 (129-132) are the
// value suffix. Offsets 53-132 are "value positions 1 to 80".
struct TraceLine {
    Text<8> calling;        // calling program, or blanks
    Text<1> gap1;           // blank
    Text<8> called;         // called program
    Text<1> separator;      // "|", set by QX_DB_LOG when it writes the line
    Text<35> text;          // trace text
    Text<20> field1;        // value field 1 (53-72)
    Text<15> field2;        // value field 2 (73-87)
    Text<15> field3;        // value field 3 (88-102)
    Text<15> field4;        // value field 4 (103-117)
    Text<15> field5;        // value field 5 (118-132)
    Text<26> tail;          // record tail of the called program
    Text<1> gap2;           // blank
    Text<5> flags;          // display flags of fields 1-5: "H" = hexadecimal in the log

    static constexpr size_t kValueOffset = 53;    // value position 1
    static constexpr size_t kValuePositions = 80;  // value positions 1-80

    char* bytes() { return reinterpret_cast<char*>(this); }
    const char* bytes() const { return reinterpret_cast<const char*>(this); }
    void blank() { std::memset(this, ' ', sizeof *this); }
};
QV_RECORD_SIZE(TraceLine, 165);
QV_FIELD_AT(TraceLine, calling, 0);
QV_FIELD_AT(TraceLine, gap1, 8);
QV_FIELD_AT(TraceLine, called, 9);
QV_FIELD_AT(TraceLine, separator, 17);
QV_FIELD_AT(TraceLine, text, 18);
QV_FIELD_AT(TraceLine, field1, 53);
QV_FIELD_AT(TraceLine, field2, 73);
QV_FIELD_AT(TraceLine, field3, 88);
QV_FIELD_AT(TraceLine, field4, 103);
QV_FIELD_AT(TraceLine, field5, 118);
QV_FIELD_AT(TraceLine, tail, 133);
QV_FIELD_AT(TraceLine, gap2, 159);
QV_FIELD_AT(TraceLine, flags, 160);

}  // namespace qv
