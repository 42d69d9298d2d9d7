// Clipboard wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// One list of rows serves to declare the clipboard entries here and to define them in
// clipboard.cpp. The number in a row equals the length of the descriptor's .items, record and
// result included: QX_SETCLIPBOARDDATA has 4.
#define QV_CLIPBOARD_ENTRIES(X)                                                        \
    X(QX_CLOSECLIPBOARD, 2, EXPORT, kCloseClipboard, Traced)                           \
    X(QX_EMPTYCLIPBOARD, 2, LOCAL, kEmptyClipboard, Traced)                            \
    X(QX_GETCLIPBOARDDATA, 3, LOCAL, kGetClipboardData, Traced)                        \
    X(QX_ISCLIPBOARDFORMATAVAILABLE, 3, EXPORT, kIsClipboardFormatAvailable, Traced)   \
    X(QX_OPENCLIPBOARD, 3, EXPORT, kOpenClipboard, Traced)                             \
    X(QX_REGISTERCLIPBOARDFORMAT, 3, LOCAL, kRegisterClipboardFormat, Traced)          \
    X(QX_SETCLIPBOARDDATA, 4, LOCAL, kSetClipboardData, Traced)

// Only declares; the descriptors named in the rows need not be visible here.
QV_CLIPBOARD_ENTRIES(QV_DECLARE_ENTRY)
