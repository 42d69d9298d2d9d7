// The clipboard, shared by the processes of one $QV_HOME.
//
// Its contents live in $QV_HOME/clipboard, one file per format; a process
// that opens the clipboard holds an exclusive lock on its lock file until it
// closes it, so a second process (or another window of this one) cannot open
// it meanwhile (last error 5). Data handed to SetClipboardData is copied and
// its global block freed (the clipboard owns it); GetClipboardData hands out
// a global block that the clipboard keeps until it is emptied or the data
// is read again. Registered formats are global atoms (0xC000 and up), so
// every process of the home gets the same number for a name.
//
// With a person at the real display the text formats (CF_TEXT, CF_OEMTEXT,
// CF_UNICODETEXT) are the desktop's clipboard text instead (see
// desktop_clipboard.h): one text that each of them puts and reads, in its
// own code page and with CR LF line ends.
#pragma once

#include <cstdint>

namespace win {

using UINT = uint32_t;
using BOOL = int32_t;
using HANDLE = uint32_t;
using HWND = uint32_t;

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr uint32_t ERROR_NOT_FOUND = 1168;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormatA(const char* name);

}  // namespace win
