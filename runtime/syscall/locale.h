// Locale, time and character-conversion wrappers of QV_API (typed forms for
// the run time's modules).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// The count in a row equals the number of entries in its Wrapper's .items, for example 10 for
// kWideCharToMultiByte. The two Twin rows are the exception, with 3 where kCharLowerBuff and
// kCharUpperBuff list 4. Adding an item to a Wrapper means changing its count here too.
#define QV_LOCALE_ENTRIES(X)                                                   \
    X(QX_CHARLOWERBUFF, 4, EXPORT, kCharLowerBuff, Traced)                     \
    X(QK_CHARLOWERBUFF, 3, EXPORT, kCharLowerBuff, Twin)                       \
    X(QX_CHARUPPERBUFF, 4, EXPORT, kCharUpperBuff, Traced)                     \
    X(QK_CHARUPPERBUFF, 3, EXPORT, kCharUpperBuff, Twin)                       \
    X(QX_GETDATEFORMAT, 8, LOCAL, kGetDateFormat, Traced)                      \
    X(QX_GETLOCALEINFO, 6, LOCAL, kGetLocaleInfo, Traced)                      \
    X(QX_GETSYSTEMTIME, 2, EXPORT, kGetSystemTime, Traced)                     \
    X(QX_GETTIMEFORMAT, 8, LOCAL, kGetTimeFormat, Traced)                      \
    X(QX_GETUSERDEFAULTLCID, 2, LOCAL, kGetUserDefaultLcid, Traced)            \
    X(QX_ISCHARALPHA, 3, LOCAL, kIsCharAlpha, Traced)                          \
    X(QX_ISCHARALPHANUMERIC, 3, LOCAL, kIsCharAlphaNumeric, Traced)            \
    X(QX_MULTIBYTETOWIDECHAR, 8, LOCAL, kMultiByteToWideChar, Traced)          \
    X(QX_WIDECHARTOMULTIBYTE, 10, LOCAL, kWideCharToMultiByte, Traced)

// Pairs with the QV_DEFINE_ENTRY expansion of the same list, which stands at the end of
// locale.cpp, after the wrappers it names.
QV_LOCALE_ENTRIES(QV_DECLARE_ENTRY)
