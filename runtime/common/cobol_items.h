// What the current COBOL call frame says of its items: how many the caller
// passed and how many bytes each has. Entries bound every read and write of
// an item by these sizes.
#pragma once

#include <cstddef>

namespace qv {

// The number of items the current COBOL caller passed, or -1 when no COBOL
// program runs (a caller from C or C++).
int cobol_item_count();

// The byte size of item `n` (from 1) of the running call, when the call comes
// from a COBOL program and that program's item `n` is the area at `item`; 0
// otherwise: no COBOL program runs, the caller passed fewer items, or the
// frame describes another area (an entry reached from C++ while a COBOL
// program runs finds the outer CALL's items there).
size_t cobol_item_size(int n, const void* item);

// `known` when it is above 0, else `fallback`.
inline size_t size_or(size_t known, size_t fallback) { return known > 0 ? known : fallback; }

}  // namespace qv
