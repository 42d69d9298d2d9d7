// Profile (INI) files: our own reader and writer with the Windows rules.
//
//  - A file name without a folder part is looked for in the Windows
//    directory; any other name goes through the path policy (qvplat/paths.h).
//  - "[section]" lines open sections; "key=value" lines inside them are
//    entries. Section and key names compare without regard to ASCII case and
//    without their surrounding blanks; a value loses its surrounding blanks
//    and, when it is enclosed in a pair of double or single quotes, the
//    quotes. Lines starting with ";" are comments. The first matching
//    section and entry count.
//  - Writing keeps every other line as it was. A key written into a missing
//    section appends the section at the end of the file; a new key of an
//    existing section follows the section's last entry. A missing file is
//    created (with LF line ends); an existing file keeps its line ends. The
//    file is replaced atomically (temporary file and rename) under a lock, so
//    concurrent writers of several processes do not lose each other's
//    changes and a reader never sees half a file.
#pragma once

#include <cstdint>

namespace win {

using DWORD = uint32_t;
using UINT = uint32_t;
using BOOL = int32_t;

// The value of `key` in `section`, or the default (without its trailing
// blanks). A null section lists the section names, a null key the keys of
// the section, each ended by a NUL and the list by a second NUL. Returns the
// characters copied without the final NUL; a value cut to fit returns
// size - 1 (a cut list size - 2).
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* default_value, char* buffer,
                               DWORD size, const char* file);
// The value as a decimal number (optional sign, leading digits; none gives
// 0), or the default when the key is missing.
UINT GetPrivateProfileIntA(const char* section, const char* key, int default_value, const char* file);
// Sets `key` to `value`; a null value deletes the key, a null key deletes the
// whole section.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
// Replaces the entries of `section` by `data` ("key=value" texts each ended by
// a NUL, a second NUL after the last); null data deletes the section.
BOOL WritePrivateProfileSectionA(const char* section, const char* data, const char* file);

}  // namespace win
