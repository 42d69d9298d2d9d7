// Memory, heap, atom, pointer-check and virtual-memory wrappers of QV_API
// (typed forms for the run time's modules).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Keeps the entries in one X-macro table: the macro passed as X is applied to each row, so
// whatever is generated from it agrees on names and item counts. The number in a row counts the
// caller's record and the result besides the function's own arguments: VirtualAlloc takes four, so
// its row says 6. Each row but the last ends in a backslash, and a line comment between rows would
// swallow the rows after it.
#define QV_MEMORY_ENTRIES(X)                                                     \
    X(QX_GETGUIRESOURCES, 4, LOCAL, kGetGuiResources, Traced)                    \
    X(QX_GETPROCESSHEAP, 2, LOCAL, kGetProcessHeap, Traced)                      \
    X(QX_GETPROCESSHEAPS, 4, LOCAL, kGetProcessHeaps, Traced)                    \
    X(QX_GETPROCESSWORKINGSETSIZE, 5, LOCAL, kGetProcessWorkingSetSize, Traced)  \
    X(QX_GLOBALADDATOM, 3, LOCAL, kGlobalAddAtom, Traced)                        \
    X(QX_GLOBALALLOC, 4, EXPORT, kGlobalAlloc, Traced)                           \
    X(QX_GLOBALDELETEATOM, 3, LOCAL, kGlobalDeleteAtom, Traced)                  \
    X(QX_GLOBALFINDATOM, 3, LOCAL, kGlobalFindAtom, Traced)                      \
    X(QX_GLOBALFREE, 3, EXPORT, kGlobalFree, Traced)                             \
    X(QX_GLOBALHANDLE, 3, EXPORT, kGlobalHandle, Traced)                         \
    X(QX_GLOBALLOCK, 3, EXPORT, kGlobalLock, Traced)                             \
    X(QX_GLOBALREALLOC, 5, EXPORT, kGlobalReAlloc, Traced)                       \
    X(QX_GLOBALSIZE, 3, EXPORT, kGlobalSize, Traced)                             \
    X(QX_GLOBALUNLOCK, 3, EXPORT, kGlobalUnlock, Traced)                         \
    X(QX_HEAPWALK, 4, LOCAL, kHeapWalk, Traced)                                  \
    X(QX_ISBADREADPTR, 4, EXPORT, kIsBadReadPtr, Traced)                         \
    X(QX_ISBADWRITEPTR, 4, EXPORT, kIsBadWritePtr, Traced)                       \
    X(QX_VIRTUALALLOC, 6, LOCAL, kVirtualAlloc, Traced)                          \
    X(QX_VIRTUALFREE, 5, LOCAL, kVirtualFree, Traced)

// A new row is declared here without another edit; QV_DECLARE_ENTRY has to be defined before this
// line.
QV_MEMORY_ENTRIES(QV_DECLARE_ENTRY)
