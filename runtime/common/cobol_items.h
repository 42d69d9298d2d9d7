// What the current COBOL call frame says of its items: how many the caller
// passed and how many bytes each has. Entries bound every read and write of
// an item by these sizes.
#pragma once

#include <cstddef>

namespace qv {

// The number of items the current COBOL caller passed, or -1 when no COBOL
// program runs (a caller from C or C++).
int cobol_item_count();

// The byte size of item `n` (from 1) of the current COBOL call; 0 when it is
// not known: no COBOL program runs, the caller passed fewer items, or the
// frame gives no size.
size_t cobol_item_size(int n);

}  // namespace qv
