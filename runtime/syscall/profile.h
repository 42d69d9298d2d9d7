// Profile (INI) file wrappers of QV_API (typed forms for the run time's modules).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

#define QV_PROFILE_ENTRIES(X)                                                         \
    X(QX_GETPRIVATEPROFILEINT, 6, LOCAL, kGetPrivateProfileInt, Traced)               \
    X(QX_GETPRIVATEPROFILESTRING, 8, LOCAL, kGetPrivateProfileString, Traced)         \
    X(QX_WRITEPRIVATEPROFILESECTION, 5, LOCAL, kWritePrivateProfileSection, Traced)   \
    X(QX_WRITEPRIVATEPROFILESTRING, 6, LOCAL, kWritePrivateProfileString, Traced)

QV_PROFILE_ENTRIES(QV_DECLARE_ENTRY)
