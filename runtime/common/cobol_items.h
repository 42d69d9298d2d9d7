// What the current COBOL call frame says of its items: how many the caller
// passed and how many bytes each has. Entries bound every read and write of
// an item by these sizes.
#pragma once

#include <cstddef>

namespace qv {

// The exit status of a run that the run time ends for a caller's fault (a
// wrong item count, a fatal wrapper failure).
inline constexpr int kRunEndedStatus = 16;
// The RETURN-CODE of an entry that ran nothing because an item it needs is
// missing or shorter than its record.
inline constexpr int kItemShort = 24;

// The number of items the current COBOL caller passed, or -1 when no COBOL
// program runs (a caller from C or C++).
int cobol_item_count();

// The byte size of item `n` (from 1) of the running call, when the call comes
// from a COBOL program and that program's item `n` is the area at `item`; 0
// otherwise: no COBOL program runs, the caller passed fewer items, or the
// frame describes another area (an entry reached from C++ while a COBOL
// program runs finds the outer CALL's items there).
size_t cobol_item_size(int n, const void* item);

// Item `n` as the caller passed it, or null when a COBOL caller passed fewer
// than `n` items (whatever the registers of the call hold in its place).
void* passed_item(int n, void* item);

// The exact-count rule of a counted call: a COBOL caller that passed other
// than `takes` items ends the run. Callers other than COBOL are not checked.
void require_item_count(const char* entry, int takes);
// The same for an entry that takes `least` items or more.
void require_least_items(const char* entry, int least);
// Ends the run for a call with the wrong number of items: the message names
// the entry and both counts on standard error, and the COBOL run unit stops
// (files closed) with status 16. `exactly` words the rule of the entry.
[[noreturn]] void end_run_on_item_count(const char* entry, int passed, int takes, bool exactly = true);
// Ends the run with `status`: a COBOL run unit is stopped (its files
// closed), any other process exits.
[[noreturn]] void end_run_unit(int status);

// Whether item `n` can hold a record of `record` bytes: passed, and not
// shorter than the record where the caller's size is known.
bool item_holds(int n, const void* item, size_t record);

// `known` when it is above 0, else `fallback`.
inline size_t size_or(size_t known, size_t fallback) { return known > 0 ? known : fallback; }

}  // namespace qv
