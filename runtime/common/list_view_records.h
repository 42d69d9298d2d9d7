// The records of a list view fed page by page: its 358-byte descriptor in
// Panel-2 with the 13-byte column definitions, the head of a list record
// (buffer slot and cache entry alike), the exchange area in Panel-3 (whose
// offsets follow from the key length k and the length c of column 1), and
// the 53-byte saved column state kept in the registry.
#pragma once

#include <cstdint>

#include "qvplat/record.h"

namespace qv::listview {

inline constexpr int kMaxColumns = 15;
inline constexpr int kMaxKeyLength = 255;
// Positions run from the first record (0) to the last (100,000,000).
inline constexpr int32_t kLastPosition = 100000000;

// One column of the definition (13 bytes).
struct ColumnDefinition {
    I16 text_offset;        // from 1 at the key's first byte: the text starts at record offset 9 + this
    I16 text_length;
    unsigned char format_kind;
    unsigned char mask_number;
    I16 heading;            // extra string (type 6) of the heading
    I16 width;              // dialog units
    Text<1> alignment;      // "2" right, "3" centred, else left
    I16 click_event;        // column-click event number
};
QV_RECORD_SIZE(ColumnDefinition, 13);
QV_FIELD_AT(ColumnDefinition, format_kind, 4);
QV_FIELD_AT(ColumnDefinition, heading, 6);
QV_FIELD_AT(ColumnDefinition, width, 8);
QV_FIELD_AT(ColumnDefinition, alignment, 10);
QV_FIELD_AT(ColumnDefinition, click_event, 11);

// The list view's descriptor in Panel-2 (358 bytes). The run time keeps the
// list view's working state per window, not in the definition (two windows
// may show one definition); only the field subclass procedure's input mark
// and deferred selection event live in the reserved part.
struct Descriptor {
    I32 exchange_offset;    // in Panel-3, from 0
    unsigned char unused_4[8];
    I16 buffer_offset;      // within the exchange area
    unsigned char unused_14[2];
    I16 list_max;           // LISTVIEW-MAX: records per batch
    I16 record_length;
    I16 column_count;       // 1 to 15
    I16 request_event;      // LISTVIEW-GET-NEXT; GET-PRIOR is its negative
    I16 start_at_event;
    I16 label_edit_event;
    I16 select_event;       // LISTVIEW-SELECT; DBLCLK is its negative; names the saved state
    I16 key_length;
    unsigned char unused_32[2];
    ColumnDefinition columns[kMaxColumns];
    I32 ex_style;           // LVM_SETEXTENDEDLISTVIEWSTYLE
    Text<1> default_mode;   // default caching mode
    unsigned char state_234[75];   // run-time state of the original layout, not written
    Text<1> input_mark;     // "K" keys move through the list, NUL after a click
    I16 deferred_event;     // deferred selection-change event
    unsigned char unused_312[46];
};
QV_RECORD_SIZE(Descriptor, 358);
QV_FIELD_AT(Descriptor, buffer_offset, 12);
QV_FIELD_AT(Descriptor, list_max, 16);
QV_FIELD_AT(Descriptor, record_length, 18);
QV_FIELD_AT(Descriptor, column_count, 20);
QV_FIELD_AT(Descriptor, request_event, 22);
QV_FIELD_AT(Descriptor, start_at_event, 24);
QV_FIELD_AT(Descriptor, label_edit_event, 26);
QV_FIELD_AT(Descriptor, select_event, 28);
QV_FIELD_AT(Descriptor, key_length, 30);
QV_FIELD_AT(Descriptor, columns, 34);
QV_FIELD_AT(Descriptor, ex_style, 229);
QV_FIELD_AT(Descriptor, default_mode, 233);
QV_FIELD_AT(Descriptor, state_234, 234);
QV_FIELD_AT(Descriptor, input_mark, 309);
QV_FIELD_AT(Descriptor, deferred_event, 310);

// The head of a list record; the key (k bytes) and the column texts follow.
struct RecordHead {
    Text<1> select_flag;    // "S": the selected record when loaded
    unsigned char background;
    unsigned char text_colour;
    unsigned char unused_3[3];
    I32 position;           // 0 .. 100,000,000
};
QV_RECORD_SIZE(RecordHead, 10);
QV_FIELD_AT(RecordHead, background, 1);
QV_FIELD_AT(RecordHead, text_colour, 2);
QV_FIELD_AT(RecordHead, position, 6);
inline constexpr int kKeyOffset = 10;

// The exchange area's field offsets for key length k and column-1 length c.
struct ExchangeLayout {
    int32_t k = 0, c = 0;
    static constexpr int32_t command = 0;      // "R" reload
    static constexpr int32_t view = 2;         // "1" to "4"
    static constexpr int32_t mode = 3;         // caching mode request
    static constexpr int32_t scroll_key = 5;   // all X"FF": none
    int32_t range() const { return 5 + k; }
    int32_t start_at() const { return 9 + k; }
    int32_t request_key() const { return 13 + k; }
    int32_t top_key() const { return 13 + 2 * k; }
    int32_t from_key() const { return 13 + 3 * k; }
    int32_t to_key() const { return 13 + 4 * k; }
    int32_t selected_value() const { return 13 + 5 * k; }
    int32_t list_max() const { return 21 + 5 * k + c; }
    int32_t size() const { return 23 + 5 * k + c; }
};

// The saved column state, one REG_BINARY value per list view (53 bytes).
struct ColumnState {
    I16 column_count;
    unsigned char zero_2[21];
    I16 widths[kMaxColumns];    // dialog units
};
QV_RECORD_SIZE(ColumnState, 53);
QV_FIELD_AT(ColumnState, widths, 23);

}  // namespace qv::listview
