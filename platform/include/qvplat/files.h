// Files and directories on real Linux, behind the Windows kernel's file
// functions; paths go through the path policy (qvplat/paths.h).
//
// File handles are 32-bit values of the process-wide handle table, each
// holding an open Linux file descriptor. Share modes are accepted and not
// enforced (Linux has no mandatory sharing); security attributes are
// ignored. Failures set the thread's last error to the Windows code of the
// Linux error (ENOENT -> 2, or 3 when the folder is missing; EACCES -> 5;
// EEXIST -> 80 or 183; ...).
#pragma once

#include "qvplat/handles.h"
#include "qvplat/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace win {

using DWORD = uint32_t;
using BOOL = int32_t;
using HANDLE = uint32_t;

inline constexpr HANDLE INVALID_HANDLE_VALUE = 0xFFFFFFFFu;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    qv::U32 low;
    qv::U32 high;
};
QV_RECORD_SIZE(FILETIME, 8);

struct SYSTEMTIME {
    qv::U16 year, month, day_of_week, day, hour, minute, second, milliseconds;
};
QV_RECORD_SIZE(SYSTEMTIME, 16);

struct OVERLAPPED {
    qv::U32 internal, internal_high, offset, offset_high, event;
};
QV_RECORD_SIZE(OVERLAPPED, 20);

struct WIN32_FIND_DATAA {
    qv::U32 attributes;
    FILETIME creation_time, last_access_time, last_write_time;
    qv::U32 size_high, size_low, reserved0, reserved1;
    qv::Text<260> file_name;
    qv::Text<14> alternate_file_name;
    unsigned char padding[2];
};
QV_RECORD_SIZE(WIN32_FIND_DATAA, 320);
QV_FIELD_AT(WIN32_FIND_DATAA, size_high, 28);
QV_FIELD_AT(WIN32_FIND_DATAA, file_name, 44);

HANDLE CreateFileA(const char* name, DWORD access, DWORD share, const void* security, DWORD disposition,
                   DWORD flags, HANDLE template_file);
// With `overlapped` the transfer is at its offset; otherwise at the file's
// position. Reading at the end of the file succeeds with 0 bytes.
BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD to_write, DWORD* written, OVERLAPPED* overlapped);
// Closes a kernel object: a file, process, thread or mutex handle.
BOOL CloseHandle(HANDLE object);
BOOL CopyFileA(const char* existing, const char* target, BOOL fail_if_exists);
BOOL MoveFileA(const char* existing, const char* target);
BOOL DeleteFileA(const char* name);
BOOL CreateDirectoryA(const char* path, const void* security);
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* last_access, FILETIME* last_write);
// A null time, or one of zero, leaves that time as it is; the creation time
// cannot be set on Linux and is left as well.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* last_access, const FILETIME* last_write);
// The absolute Linux path of `name` (path policy, current folder, "." and
// ".." resolved by name). Returns its length, or the size needed (with the
// NUL) when `size` is too small; sets *file_part to its last component inside
// `buffer` unless the name ends in a separator.
DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part);
void GetSystemTime(SYSTEMTIME* time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* file_time);

}  // namespace win

namespace qvplat {

// A handle object that CloseHandle closes (files, processes, threads,
// mutexes).
class KernelObject : public HandleObject {};

// The Linux descriptor behind a file handle, or -1.
int file_descriptor(win::HANDLE file);

// The Windows code for a Linux errno value; `path` (when given) tells a
// missing file (2) from a missing folder (3).
win::DWORD error_from_errno(int error, const char* path = nullptr);

// Enters the system texts of the codes the kernel-side areas fail with
// (registry, process, locale, clipboard, COM and shell) into the message
// table; done once when the library loads.
bool enter_kernel_error_texts();

// FILETIME <-> Unix time in nanoseconds.
uint64_t filetime_from_unix_ns(int64_t ns);
int64_t unix_ns_from_filetime(uint64_t filetime);

}  // namespace qvplat
