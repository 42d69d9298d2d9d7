// Locale settings, date and time pictures, character case and class, and
// text conversion between code pages and UTF-16.
//
//  - Locales come from fixed tables built into the library: en-US (0x0409,
//    the default), en-GB (0x0809), de-DE (0x0407), fr-FR (0x040C) and nl-NL
//    (0x0413). The user's default locale is taken from QV_LOCALE (a tag such
//    as "de-DE" or a hexadecimal identifier such as "0407"), else from LANG /
//    LC_ALL ("de_DE.UTF-8"), else en-US. LOCALE_USER_DEFAULT (0x400) and
//    LOCALE_SYSTEM_DEFAULT (0x800) name it.
//  - Date and time pictures use the Windows syntax: d dd ddd dddd, M MM MMM
//    MMMM, y yy yyyy, g gg; h hh H HH m mm s ss t tt; text in single quotes
//    ('' for a quote).
//  - The ANSI code page is Windows-1252 (code page 0 and 1252); 28591
//    (Latin-1), 20127 (ASCII) and 65001 (UTF-8) are known as well. Case and
//    letter tests follow Windows-1252.
#pragma once

#include "qvplat/files.h"

#include <cstdint>
#include <string>

namespace win {

using UINT = uint32_t;
using LCID = uint32_t;
using LCTYPE = uint32_t;
using WCHAR = uint16_t;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000u;
inline constexpr LCTYPE LOCALE_SLANGUAGE = 0x02;
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;
inline constexpr LCTYPE LOCALE_SCURRENCY = 0x14;
inline constexpr LCTYPE LOCALE_SDATE = 0x1D;
inline constexpr LCTYPE LOCALE_STIME = 0x1E;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x1F;
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x20;
inline constexpr LCTYPE LOCALE_IDATE = 0x21;
inline constexpr LCTYPE LOCALE_ITIME = 0x23;
inline constexpr LCTYPE LOCALE_S1159 = 0x28;
inline constexpr LCTYPE LOCALE_S2359 = 0x29;
inline constexpr LCTYPE LOCALE_SDAYNAME1 = 0x2A;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x31;
inline constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x38;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x44;
inline constexpr LCTYPE LOCALE_SPOSITIVESIGN = 0x50;
inline constexpr LCTYPE LOCALE_SNEGATIVESIGN = 0x51;
inline constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;
inline constexpr LCTYPE LOCALE_IDEFAULTANSICODEPAGE = 0x1004;

inline constexpr DWORD DATE_SHORTDATE = 0x1;
inline constexpr DWORD DATE_LONGDATE = 0x2;
inline constexpr DWORD TIME_NOMINUTESORSECONDS = 0x1;
inline constexpr DWORD TIME_NOSECONDS = 0x2;
inline constexpr DWORD TIME_NOTIMEMARKER = 0x4;
inline constexpr DWORD TIME_FORCE24HOURFORMAT = 0x8;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

LCID GetUserDefaultLCID();
// Characters written with the NUL; with size 0 the size needed.
int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size);
// A null time is the current local time; a null picture takes the locale's
// short (or, with DATE_LONGDATE, long) date or its time format.
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, const char* picture, char* buffer, int size);
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, const char* picture, char* buffer, int size);

DWORD CharUpperBuffA(char* text, DWORD length);
DWORD CharLowerBuffA(char* text, DWORD length);
BOOL IsCharAlphaA(char c);
BOOL IsCharAlphaNumericA(char c);

// A length of -1 converts up to and with the NUL; a size of 0 returns the
// size needed.
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* text, int length, WCHAR* wide, int size);
int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* wide, int length, char* text, int size,
                        const char* default_char, BOOL* used_default);

}  // namespace win
