// The sizes of the items a COBOL program passed to one of the exported
// entries, so that an entry never writes past an item the caller declared
// smaller than the entry's classic size.
#pragma once

#include <cstddef>

namespace qv::panel {

// The size of item `n` (1-based) of the running call, when the call comes
// from a COBOL program compiled by cobc and that program's item `n` is the
// area at `item`; 0 otherwise (a call from C, from another entry, or an
// item that is not where the COBOL frame says).
size_t cobol_item_size(int n, const void* item);

// `known` when it is above 0, else `fallback`.
inline size_t size_or(size_t known, size_t fallback) { return known > 0 ? known : fallback; }

}  // namespace qv::panel
