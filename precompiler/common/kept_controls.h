// The program's own copy of a report's last break values, which the
// control-break test compares in place before it calls the break routines.
// Each copy has a fixed size, whatever its control: the precompiler does not
// read the descriptions of the program's items, and a control may be a group
// of variable length (OCCURS DEPENDING) or of any usage. The program compares
// the control's bytes, seen through a based view item, with the copy and its
// length taken when the copy was filled; a longer control is always handed
// to the routines.
#pragma once

namespace ybrw {

inline constexpr int kKeptControlBytes = 64;

}  // namespace ybrw
