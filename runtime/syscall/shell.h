// Shell folder wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the shell entries as rows for the declaring and defining macros; only the folder path row
// is exported.
#define QV_SHELL_ENTRIES(X)                                                 \
    X(QX_SHBROWSEFORFOLDER, 3, LOCAL, kBrowseForFolder, Traced)             \
    X(QX_SHGETFOLDERPATH, 7, EXPORT, kGetFolderPath, Traced)                \
    X(QX_SHGETDESKTOPFOLDER, 3, LOCAL, kGetDesktopFolder, Traced)           \
    X(QX_SHGETPATHFROMIDLIST, 4, LOCAL, kGetPathFromIdList, Traced)

// Must be expanded at global scope, since it opens qv::entry.
QV_SHELL_ENTRIES(QV_DECLARE_ENTRY)
