// Window wrappers of QV_API: creation and destruction, hierarchy, state,
// focus and activation, texts and window data (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the window wrappers once, so that declarations and definitions grow from the same rows and
// cannot drift apart. Each row gives the entry name, its number of items, a linkage word, the
// descriptor and the Traced mark. The number counts the call record and the result as well:
// kGetFocus has just those two and is listed with 2, while kCreateWindowEx puts twelve arguments
// between them and is listed with 14. Adding an item to a descriptor therefore means raising the
// number in its row.
#define QV_WINDOW_ENTRIES(X)                                                     \
    X(QX_CREATEWINDOWEX, 14, EXPORT, kCreateWindowEx, Traced)                    \
    X(QX_CREATEMDIWINDOW, 12, LOCAL, kCreateMDIWindow, Traced)                   \
    X(QX_DESTROYWINDOW, 3, EXPORT, kDestroyWindow, Traced)                       \
    X(QX_ENABLEWINDOW, 4, EXPORT, kEnableWindow, Traced)                         \
    X(QX_BRINGWINDOWTOTOP, 3, LOCAL, kBringWindowToTop, Traced)                  \
    X(QX_ENUMCHILDWINDOWS, 5, LOCAL, kEnumChildWindows, Traced)                  \
    X(QX_ENUMWINDOWS, 4, LOCAL, kEnumWindows, Traced)                            \
    X(QX_FINDWINDOW, 4, LOCAL, kFindWindow, Traced)                              \
    X(QX_GETACTIVEWINDOW, 2, LOCAL, kGetActiveWindow, Traced)                    \
    X(QX_GETDESKTOPWINDOW, 2, LOCAL, kGetDesktopWindow, Traced)                  \
    X(QX_GETFOCUS, 2, LOCAL, kGetFocus, Traced)                                  \
    X(QX_GETFOREGROUNDWINDOW, 2, LOCAL, kGetForegroundWindow, Traced)            \
    X(QX_GETPARENT, 3, EXPORT, kGetParent, Traced)                               \
    X(QX_GETWINDOW, 4, LOCAL, kGetWindow, Traced)                                \
    X(QX_GETWINDOWTHREADPROCESSID, 4, LOCAL, kGetWindowThreadProcessId, Traced)  \
    X(QX_ISCHILD, 4, EXPORT, kIsChild, Traced)                                   \
    X(QX_ISWINDOW, 3, EXPORT, kIsWindow, Traced)                                 \
    X(QX_ISWINDOWENABLED, 3, LOCAL, kIsWindowEnabled, Traced)                    \
    X(QX_ISWINDOWVISIBLE, 3, LOCAL, kIsWindowVisible, Traced)                    \
    X(QX_SETACTIVEWINDOW, 3, LOCAL, kSetActiveWindow, Traced)                    \
    X(QX_SETFOCUS, 3, EXPORT, kSetFocus, Traced)                                 \
    X(QX_SETFOREGROUNDWINDOW, 3, LOCAL, kSetForegroundWindow, Traced)            \
    X(QX_SETPARENT, 4, LOCAL, kSetParent, Traced)                                \
    X(QX_SETWINDOWLONG, 5, EXPORT, kSetWindowLong, Traced)                       \
    X(QX_SETWINDOWTEXT, 4, EXPORT, kSetWindowText, Traced)                       \
    X(QX_SHOWWINDOW, 4, EXPORT, kShowWindow, Traced)                             \
    X(QX_UPDATEWINDOW, 3, EXPORT, kUpdateWindow, Traced)                         \
    X(QX_VALIDATERECT, 4, LOCAL, kValidateRect, Traced)

// Only the declarations are made here, so including the header does not need the descriptors. The
// same list is expanded again with QV_DEFINE_ENTRY in window_entries.cpp, where the descriptor
// names can be resolved.
QV_WINDOW_ENTRIES(QV_DECLARE_ENTRY)
