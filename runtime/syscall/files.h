// File, directory, path, file-write and file-time wrappers of QV_API (typed
// forms for the run time's modules).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Each row gives an entry point's name, its item count, EXPORT or LOCAL, the Wrapper behind it,
// and Traced or Twin. A Twin row names the same Wrapper as a Traced row but counts one item fewer:
// QX_CREATEDIRECTORY has 4 and QK_CREATEDIRECTORY 3. A change to kCreateDirectory or
// kGetFullPathName therefore reaches two entry points.
#define QV_FILE_ENTRIES(X)                                                     \
    X(QX_CLOSEHANDLE, 3, EXPORT, kCloseHandle, Traced)                         \
    X(QX_COPYFILE, 5, EXPORT, kCopyFile, Traced)                               \
    X(QX_CREATEDIRECTORY, 4, EXPORT, kCreateDirectory, Traced)                 \
    X(QK_CREATEDIRECTORY, 3, EXPORT, kCreateDirectory, Twin)                   \
    X(QK_CREATEDIRECTORYERR, 4, EXPORT, kCreateDirectoryErr, Traced)           \
    X(QX_CREATEFILE, 9, EXPORT, kCreateFile, Traced)                           \
    X(QX_DELETEFILE, 3, LOCAL, kDeleteFile, Traced)                            \
    X(QX_FINDFIRSTFILE, 4, LOCAL, kFindFirstFile, Traced)                      \
    X(QX_GETFILETIME, 6, EXPORT, kGetFileTime, Traced)                         \
    X(QX_GETFULLPATHNAME, 6, EXPORT, kGetFullPathName, Traced)                 \
    X(QK_GETFULLPATHNAME, 5, EXPORT, kGetFullPathName, Twin)                   \
    X(QX_GETWINDOWSDIRECTORY, 4, EXPORT, kGetWindowsDirectory, Traced)         \
    X(QX_MOVEFILE, 3, EXPORT, kMoveFile, Traced)                               \
    X(QX_READFILE, 7, EXPORT, kReadFile, Traced)                               \
    X(QX_WRITEFILE, 7, LOCAL, kWriteFile, Traced)                              \
    X(QX_SETFILETIME, 6, LOCAL, kSetFileTime, Traced)                          \
    X(QX_SYSTEMTIMETOFILETIME, 4, LOCAL, kSystemTimeToFileTime, Traced)

// Expands every row through one macro, so the declarations follow the list; a row's name, count or
// linkage is changed above and nowhere else in this header.
QV_FILE_ENTRIES(QV_DECLARE_ENTRY)
