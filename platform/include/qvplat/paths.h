// The path policy: how a Windows-style path that an application or the run
// time hands the platform becomes a Linux path.
//
//  - Every backslash becomes a slash ("data\\cust.dat" -> "data/cust.dat").
//  - A drive prefix "X:" (any letter, either case) is replaced by the folder
//    that the environment variable QV_DRIVE_X names (upper-case letter), or
//    dropped when that variable is not set, so "C:\\apps\\x.ini" is
//    "/apps/x.ini". A drive prefix without a separator after it ("C:x") is
//    taken from the root of that drive as well.
//  - The last name loses its trailing blanks and dots, as on Windows
//    ("report.dat   " is "report.dat"); "." and ".." stay, and so does a
//    name of an existing Linux file that really ends so.
//  - Case is kept as given; Linux names are case-sensitive.
//  - Anything else (relative names, "..") is passed on unchanged and resolved
//    by Linux against the current directory.
#pragma once

#include <string>
#include <string_view>

namespace qvplat {

std::string native_path(std::string_view windows_path);

// The file or folder a Linux path names when each of its parts may differ in
// case from the name on disk, as the names of Windows programs do (they come
// upper-cased): a part that exists as written is taken as it is, else the
// first entry its folder lists whose name differs from it only in case
// (same_name_ignoring_case). Empty when some part has no such entry.
std::string find_ignoring_case(std::string_view path);

// A name (of a mutex, a key container, a resource) as one safe file name:
// letters, digits, "_", "-" and "." stay, every other byte becomes %XX; an
// empty name or one starting with "." gets a "%" in front; a very long one is
// cut and made unique by a hash. Never a path: no "/" and never "." or "..".
std::string safe_file_name(std::string_view name);

// True when `name` holds no folder part (no slash, backslash or drive), so
// that the profile functions look for it in the Windows directory.
bool is_bare_file_name(std::string_view name);

// Whether a file name matches a Windows wildcard pattern: "*" stands for any
// run of characters, "?" for one character (a UTF-8 character is one), and
// every other character for itself ("[" and "]" too), case ignored beyond
// ASCII as well (the platform's case mapping, CharLowerBuff). As on DOS, a
// pattern ending in ".*" also matches a name without an extension ("*.*" is
// every file) and one ending in "." matches only a name without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Whether two names (of profile sections and keys) are the same with case
// ignored beyond ASCII as well, as the Windows functions compare them.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

}  // namespace qvplat
