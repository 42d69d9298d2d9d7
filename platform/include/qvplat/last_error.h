// The per-thread last-error slot and the system texts of error codes.
//
// win::GetLastError / win::SetLastError keep one code per thread, as the
// platform functions leave it after a failure. win::FormatMessageA stands in
// for the system message table: it knows the usual English texts of the
// common codes (each ending with CR LF, as the system gives them) and fails
// with 0 for any other code. Platform areas that fail with codes of their own
// (registry, crypto, sockets) add their texts with add_error_texts().
#pragma once

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace win {

using DWORD = uint32_t;

// The common codes, under their platform names.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_FUNCTION = 1;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_OUTOFMEMORY = 14;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_HANDLE_EOF = 38;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_BROKEN_PIPE = 109;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_BAD_PATHNAME = 161;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr DWORD ERROR_INVALID_ADDRESS = 487;
inline constexpr DWORD ERROR_NOACCESS = 998;
inline constexpr DWORD ERROR_CANTOPEN = 1011;
inline constexpr DWORD ERROR_CANTREAD = 1012;
inline constexpr DWORD ERROR_CANTWRITE = 1013;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_INVALID_MSGBOX_STYLE = 1438;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;
inline constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// FormatMessageA flags the stand-in understands.
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

DWORD GetLastError();
void SetLastError(DWORD code);

// Copies the system text of `code` (NUL-terminated, at most size - 1
// characters) into `buffer` and returns its length; returns 0 (and sets the
// last error to ERROR_MR_MID_NOT_FOUND) when the code has no text, or
// ERROR_INSUFFICIENT_BUFFER when the text does not fit. `flags` must include
// FORMAT_MESSAGE_FROM_SYSTEM; source, language and arguments are ignored
// (inserts are never expanded).
DWORD FormatMessageA(DWORD flags, const void* source, DWORD code, DWORD language, char* buffer, DWORD size,
                     void* arguments);

}  // namespace win

namespace qvplat {

// The system text of `code` ("The system cannot find the file specified.\r\n"),
// or nothing when the message table has none.
std::optional<std::string> system_error_text(uint32_t code);

struct ErrorText {
    uint32_t code;
    std::string_view text;  // without the final CR LF; it is added
};
// Adds (or replaces) texts in the message table; safe from any thread. The
// texts must live for the whole run (string literals).
void add_error_texts(std::initializer_list<ErrorText> texts);

// Keeps the thread's last error and errno for the lifetime of the guard and
// puts both back when it ends: work done on the side (a trace line, a journal
// entry) must never change the error a caller reads afterwards.
class PreservedErrors {
public:
    PreservedErrors() : last_error_(win::GetLastError()), errno_(errno) {}
    ~PreservedErrors() {
        win::SetLastError(last_error_);
        errno = errno_;
    }
    PreservedErrors(const PreservedErrors&) = delete;
    PreservedErrors& operator=(const PreservedErrors&) = delete;

private:
    win::DWORD last_error_;
    int errno_;
};

}  // namespace qvplat
