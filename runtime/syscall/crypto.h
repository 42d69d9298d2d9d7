// CryptoAPI wrappers of QV_API (typed forms for the session encryption).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the CryptoAPI entries once, one row per entry, and declares them by applying a macro to
// each row. The number in a row is the Windows function's own parameter count plus two, so
// CryptEncrypt with seven parameters has 9 and CryptDestroyKey with one has 3; a wrong count would
// misstate the entry's items.
#define QV_CRYPTO_ENTRIES(X)                                              \
    X(QX_CRYPTACQUIRECONTEXT, 7, LOCAL, kAcquireContext, Traced)          \
    X(QX_CRYPTCREATEHASH, 7, LOCAL, kCreateHash, Traced)                  \
    X(QX_CRYPTDECRYPT, 8, LOCAL, kDecrypt, Traced)                        \
    X(QX_CRYPTDESTROYHASH, 3, LOCAL, kDestroyHash, Traced)                \
    X(QX_CRYPTDESTROYKEY, 3, LOCAL, kDestroyKey, Traced)                  \
    X(QX_CRYPTENCRYPT, 9, LOCAL, kEncrypt, Traced)                        \
    X(QX_CRYPTEXPORTKEY, 8, LOCAL, kExportKey, Traced)                    \
    X(QX_CRYPTGENKEY, 6, LOCAL, kGenKey, Traced)                          \
    X(QX_CRYPTGENRANDOM, 5, LOCAL, kGenRandom, Traced)                    \
    X(QX_CRYPTGETHASHPARAM, 7, LOCAL, kGetHashParam, Traced)              \
    X(QX_CRYPTGETKEYPARAM, 7, LOCAL, kGetKeyParam, Traced)                \
    X(QX_CRYPTGETUSERKEY, 5, LOCAL, kGetUserKey, Traced)                  \
    X(QX_CRYPTHASHDATA, 6, LOCAL, kHashData, Traced)                      \
    X(QX_CRYPTIMPORTKEY, 8, LOCAL, kImportKey, Traced)                    \
    X(QX_CRYPTRELEASECONTEXT, 4, LOCAL, kReleaseContext, Traced)          \
    X(QX_CRYPTSETKEYPARAM, 6, LOCAL, kSetKeyParam, Traced)

QV_CRYPTO_ENTRIES(QV_DECLARE_ENTRY)
