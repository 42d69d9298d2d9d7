// Process, module, environment and system-information wrappers of QV_API
// (typed forms for the run time's modules).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Drives both the declarations below and the definitions at the end of process.cpp, so the two
// cannot drift apart. A Traced row's number equals the length of its wrapper's item list:
// kCreateProcess has a record, ten arguments and a result, hence 12. QK_WINEXEC shares kWinExec
// but takes no caller's record, so it says 3 against 4, and the wrapper tells the two apart by
// c.role.
#define QV_PROCESS_ENTRIES(X)                                                  \
    X(QX_CREATEMUTEX, 5, LOCAL, kCreateMutex, Traced)                          \
    X(QX_CREATEPROCESS, 12, EXPORT, kCreateProcess, Traced)                    \
    X(QX_EXITPROCESS, 2, EXPORT, kExitProcess, Traced)                         \
    X(QX_GETCOMMANDLINE, 2, EXPORT, kGetCommandLine, Traced)                   \
    X(QX_GETCOMPUTERNAME, 4, LOCAL, kGetComputerName, Traced)                  \
    X(QX_GETCURRENTPROCESS, 2, LOCAL, kGetCurrentProcess, Traced)              \
    X(QX_GETCURRENTPROCESSID, 2, EXPORT, kGetCurrentProcessId, Traced)         \
    X(QX_GETENVIRONMENTVARIABLE, 5, LOCAL, kGetEnvironmentVariable, Traced)    \
    X(QX_GETEXITCODEPROCESS, 4, EXPORT, kGetExitCodeProcess, Traced)           \
    X(QX_GETMODULEFILENAME, 5, LOCAL, kGetModuleFileName, Traced)              \
    X(QX_GETMODULEHANDLE, 3, EXPORT, kGetModuleHandle, Traced)                 \
    X(QX_GETSTARTUPINFO, 2, LOCAL, kGetStartupInfo, Traced)                    \
    X(QX_GETUSERNAME, 4, LOCAL, kGetUserName, Traced)                          \
    X(QX_GETVERSIONEX, 3, EXPORT, kGetVersionEx, Traced)                       \
    X(QX_PLAYSOUND, 5, LOCAL, kPlaySound, Traced)                              \
    X(QX_SETENVIRONMENTVARIABLE, 4, LOCAL, kSetEnvironmentVariable, Traced)    \
    X(QX_TERMINATEPROCESS, 4, EXPORT, kTerminateProcess, Traced)               \
    X(QX_WINEXEC, 4, EXPORT, kWinExec, Traced)                                 \
    X(QK_WINEXEC, 3, EXPORT, kWinExec, Twin)

// The wrapper constants are defined in process.cpp after it includes this header, so the declaring
// macro must leave that column unused.
QV_PROCESS_ENTRIES(QV_DECLARE_ENTRY)
