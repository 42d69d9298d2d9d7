// The records of the property-sheet module QV_PS that the sheet window
// procedure and the panel window's pages share: the page cell table (cells
// with the window table's layout, one per page of every open sheet), the
// page handle slots, and the page record a page is created with.
//
// The table lives in the low arena (runtime/manager owns it), so that a page
// cell's address fits the 4-byte page record and the page window's long 8.
#pragma once

#include "runtime/common/window_table.h"

namespace qv::wm {

inline constexpr int kPageCellCount = 200;

// Slot n belongs to page cell n: the sheet and the page window.
struct PageSlot {
    U32 sheet;
    U32 page;
};
QV_RECORD_SIZE(PageSlot, 8);

// What a page is created with (the PROPSHEETPAGE's lParam points here): the
// page cell's 32-bit address, the page number and the page title.
struct PageRecord {
    U32 cell;
    I32 page;
    Text<100> title;    // NUL-terminated
};
QV_RECORD_SIZE(PageRecord, 108);
QV_FIELD_AT(PageRecord, title, 8);

struct PageCellTable {
    Cell cells[kPageCellCount];     // page cell n is cells[n - 1]
    PageSlot slots[kPageCellCount];
};

// The process's page cell table (made on first use).
PageCellTable& page_cell_table();
// The number (1 to 200) of the page cell at `cell`, 0 when it is none.
int page_cell_number(const Cell* cell);

}  // namespace qv::wm
