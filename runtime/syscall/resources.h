// Resource and resource-update wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Holds the resource entries as rows that are expanded twice, here into declarations and in the
// .cpp into definitions, so both agree on symbol and parameter count.
#define QV_RESOURCE_ENTRIES(X)                                               \
    X(QX_BEGINUPDATERESOURCE, 4, LOCAL, kBeginUpdateResource, Traced)        \
    X(QX_ENDUPDATERESOURCE, 4, LOCAL, kEndUpdateResource, Traced)            \
    X(QX_FINDRESOURCE, 5, LOCAL, kFindResource, Traced)                      \
    X(QX_LOADRESOURCE, 4, LOCAL, kLoadResource, Traced)                      \
    X(QX_LOCKRESOURCE, 3, LOCAL, kLockResource, Traced)                      \
    X(QX_SIZEOFRESOURCE, 4, LOCAL, kSizeofResource, Traced)                  \
    X(QX_UPDATERESOURCE, 8, LOCAL, kUpdateResource, Traced)

// Declares a typed form and one that takes buffer sizes first.
QV_RESOURCE_ENTRIES(QV_DECLARE_ENTRY)
