// COM and interface-method wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// One list declares the COM entries here and defines them in com.cpp. A row's number equals the
// length of the descriptor's .items, with the record and any result item counted:
// QX_COUNINITIALIZE has 1, QX_ISHELLFOLDER____PARSEDISPNAME has 9. The four underscores stand
// where the descriptor's .name has "--", because a C++ identifier cannot hold hyphens; a new
// method row needs both spellings.
#define QV_COM_ENTRIES(X)                                                                  \
    X(QX_CLSIDFROMSTRING, 4, LOCAL, kClsidFromString, Traced)                              \
    X(QX_COCREATEINSTANCE, 7, LOCAL, kCoCreateInstance, Traced)                            \
    X(QX_COGETMALLOC, 3, LOCAL, kCoGetMalloc, Traced)                                      \
    X(QX_COTASKMEMFREE, 2, LOCAL, kCoTaskMemFree, Traced)                                  \
    X(QX_COINITIALIZEEX, 3, LOCAL, kCoInitializeEx, Traced)                                \
    X(QX_COUNINITIALIZE, 1, LOCAL, kCoUninitialize, Traced)                                \
    X(QX_IIDFROMSTRING, 4, LOCAL, kIidFromString, Traced)                                  \
    X(QX_IUNKNOWN____QUERYINTERFACE, 5, LOCAL, kQueryInterface, Traced)                    \
    X(QX_IUNKNOWN____RELEASEINTERFACE, 2, LOCAL, kReleaseInterface, Traced)                \
    X(QX_IPERSISTFILE____SAVE, 5, LOCAL, kPersistFileSave, Traced)                         \
    X(QX_ISHELLFOLDER____PARSEDISPNAME, 9, LOCAL, kParseDisplayName, Traced)               \
    X(QX_ISHELLLINK____SETSHOWCMD, 4, LOCAL, kSetShowCmd, Traced)                          \
    X(QX_ISHELLLINK____SETPATH, 4, LOCAL, kSetPath, Traced)                                \
    X(QX_ISHELLLINK____SETARGUMENTS, 4, LOCAL, kSetArguments, Traced)                      \
    X(QX_ISHELLLINK____SETICONLOCATION, 5, LOCAL, kSetIconLocation, Traced)                \
    X(QX_ISHELLLINK____SETWORKINGDIR, 4, LOCAL, kSetWorkingDir, Traced)

// The same rows go through QV_DEFINE_ENTRY in com.cpp, so a changed row alters declaration and
// definition together.
QV_COM_ENTRIES(QV_DECLARE_ENTRY)
