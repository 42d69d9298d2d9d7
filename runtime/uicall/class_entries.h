// Window-class and window-data wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the class entries once, so that declarations and definitions cannot drift apart; the
// number in a row equals the count of items in its descriptor, record and result included, and
// must change with it.
#define QV_CLASS_ENTRIES(X)                                                     \
    X(QX_REGISTERCLASSEX, 3, EXPORT, kRegisterClassEx, Traced)                  \
    X(QX_GETCLASSINFOEX, 5, LOCAL, kGetClassInfoEx, Traced)                     \
    X(QX_GETCLASSINFOEXBYATOM, 5, LOCAL, kGetClassInfoExByAtom, Traced)         \
    X(QX_GETCLASSNAME, 5, LOCAL, kGetClassName, Traced)                         \
    X(QX_GETCLASSLONG, 4, LOCAL, kGetClassLong, Traced)                         \
    X(QX_SETCLASSLONG, 5, LOCAL, kSetClassLong, Traced)                         \
    X(QX_GETWINDOWLONG, 4, EXPORT, kGetWindowLong, Traced)                      \
    X(QX_UNREGISTERCLASS, 4, LOCAL, kUnregisterClass, Traced)

// Expands the rows into declarations; the source file expands them again into definitions.
QV_CLASS_ENTRIES(QV_DECLARE_ENTRY)
