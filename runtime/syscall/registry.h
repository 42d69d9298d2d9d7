// Registry wrappers of QV_API (typed forms for the run time's modules).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Keeps the registry entries as one row list that a macro passed as X expands; the counts include
// the trace control record and the result item.
#define QV_REGISTRY_ENTRIES(X)                                  \
    X(QX_REGCLOSEKEY, 3, EXPORT, kRegCloseKey, Traced)          \
    X(QX_REGCREATEKEYEX, 11, LOCAL, kRegCreateKeyEx, Traced)    \
    X(QX_REGDELETEVALUE, 4, LOCAL, kRegDeleteValue, Traced)     \
    X(QX_REGOPENKEYEX, 7, EXPORT, kRegOpenKeyEx, Traced)        \
    X(QX_REGQUERYVALUEEX, 8, EXPORT, kRegQueryValueEx, Traced)  \
    X(QX_REGSETVALUEEX, 8, LOCAL, kRegSetValueEx, Traced)       \
    X(QX_SHDELETEKEY, 4, LOCAL, kShDeleteKey, Traced)

// Only symbol and count are used here, so includers need no descriptors.
QV_REGISTRY_ENTRIES(QV_DECLARE_ENTRY)
