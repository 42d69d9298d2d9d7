// Geometry wrappers of QV_API: rectangles, placement, moving and sizing,
// scrolling and scroll bars (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Names the window-geometry entries in one table and declares them all from it. Each row pairs an
// entry name with an item count, an EXPORT or LOCAL mark, the descriptor that does the work and a
// Traced or Twin form. QK_MOVEWINDOW is the Twin row: it shares kMoveWindow with QX_MOVEWINDOW but
// counts 7 items instead of 8.
#define QV_GEOMETRY_ENTRIES(X)                                               \
    X(QX_ADJUSTWINDOWRECTEX, 6, LOCAL, kAdjustWindowRectEx, Traced)          \
    X(QX_CLIENTTOSCREEN, 4, EXPORT, kClientToScreen, Traced)                 \
    X(QX_GETCLIENTRECT, 4, EXPORT, kGetClientRect, Traced)                   \
    X(QX_GETWINDOWRECT, 4, EXPORT, kGetWindowRect, Traced)                   \
    X(QX_GETWINDOWPLACEMENT, 4, EXPORT, kGetWindowPlacement, Traced)         \
    X(QX_SCREENTOCLIENT, 4, EXPORT, kScreenToClient, Traced)                 \
    X(QX_MOVEWINDOW, 8, EXPORT, kMoveWindow, Traced)                         \
    X(QK_MOVEWINDOW, 7, EXPORT, kMoveWindow, Twin)                           \
    X(QX_SCROLLWINDOW, 7, EXPORT, kScrollWindow, Traced)                     \
    X(QX_INVALIDATERECT, 5, EXPORT, kInvalidateRect, Traced)                 \
    X(QX_SETSCROLLPOS, 6, EXPORT, kSetScrollPos, Traced)                     \
    X(QX_SETSCROLLRANGE, 7, EXPORT, kSetScrollRange, Traced)                 \
    X(QX_SETWINDOWPLACEMENT, 4, LOCAL, kSetWindowPlacement, Traced)          \
    X(QX_SETWINDOWPOS, 9, EXPORT, kSetWindowPos, Traced)                     \
    X(QX_SYSTEMPARAMETERSINFO, 6, LOCAL, kSystemParametersInfo, Traced)

// A row added to the list is declared here too, with no second edit in this header.
QV_GEOMETRY_ENTRIES(QV_DECLARE_ENTRY)
