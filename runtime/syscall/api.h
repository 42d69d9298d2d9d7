// The wrapper module QV_API's own entries and its bit and byte operations,
// as rows of (symbol, items, EXPORT/LOCAL, descriptor, Traced/Twin). The
// family files of the module publish their rows the same way.
//
// The run time's own modules call the typed forms qv::entry::QX_AND(...)
// that this header declares (never the extern "C" entries).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// runtime/syscall/api_module.cpp
#define QV_API_MODULE_ENTRIES(X)                                 \
    X(QV_API, 0, EXPORT, kMainEntry, Traced)                     \
    X(QX_NONFATALMESSAGEBOX, 4, EXPORT, kNonfatalBox, Traced)

// runtime/syscall/error_capture.cpp
#define QV_API_ERROR_ENTRIES(X)                             \
    X(QX_GETLASTERROR, 2, EXPORT, kGetLastError, Traced)    \
    X(QK_GET_RC_INFO, 1, EXPORT, kGetRcInfo, Traced)

// runtime/syscall/bit_ops.cpp
#define QV_API_BIT_ENTRIES(X)                          \
    X(QX_AND, 3, EXPORT, kAnd, Traced)                 \
    X(QX_OR, 3, EXPORT, kOr, Traced)                   \
    X(QX_XOR, 3, EXPORT, kXor, Traced)                 \
    X(QX_NOT, 2, EXPORT, kNot, Traced)                 \
    X(QX_ANDT, 4, EXPORT, kAndTest, Traced)            \
    X(QX_BIGFILL, 4, EXPORT, kBigFill, Traced)         \
    X(QK_BIGFILL, 3, LOCAL, kBigFill, Twin)            \
    X(QX_BIGMOVE, 4, EXPORT, kBigMove, Traced)         \
    X(QK_BIGMOVE, 3, LOCAL, kBigMove, Twin)            \
    X(QX_BITPACK, 4, EXPORT, kBitPack, Traced)         \
    X(QK_BITPACK, 3, EXPORT, kBitPack, Twin)           \
    X(QX_BITUNPACK, 4, EXPORT, kBitUnpack, Traced)     \
    X(QK_BITUNPACK, 3, EXPORT, kBitUnpack, Twin)

QV_API_MODULE_ENTRIES(QV_DECLARE_ENTRY)
QV_API_ERROR_ENTRIES(QV_DECLARE_ENTRY)
QV_API_BIT_ENTRIES(QV_DECLARE_ENTRY)
