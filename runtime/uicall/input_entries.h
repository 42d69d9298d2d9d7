// Keyboard, mouse, caret, cursor, timer and metrics wrappers of QV_API
// (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Drives the declarations of the input entries here and their definitions in the source file from
// a single list. The count in each row covers the whole .items layout: 2 for kReleaseCapture,
// which has only REC and R, and 6 for kSetTimer, whose optional procedure is counted even when a
// caller omits it. A descriptor whose layout changes needs its row changed too.
#define QV_INPUT_ENTRIES(X)                                                 \
    X(QX_GETASYNCKEYSTATE, 3, EXPORT, kGetAsyncKeyState, Traced)            \
    X(QX_GETKEYSTATE, 3, LOCAL, kGetKeyState, Traced)                       \
    X(QX_GETCARETPOS, 3, LOCAL, kGetCaretPos, Traced)                       \
    X(QX_HIDECARET, 3, LOCAL, kHideCaret, Traced)                           \
    X(QX_SETCARETPOS, 4, EXPORT, kSetCaretPos, Traced)                      \
    X(QX_GETCURSORPOS, 3, EXPORT, kGetCursorPos, Traced)                    \
    X(QX_SETCURSOR, 3, EXPORT, kSetCursor, Traced)                          \
    X(QX_SETCURSORPOS, 4, EXPORT, kSetCursorPos, Traced)                    \
    X(QX_LOADCURSOR, 4, EXPORT, kLoadCursor, Traced)                        \
    X(QX_RELEASECAPTURE, 2, EXPORT, kReleaseCapture, Traced)                \
    X(QX_SETCAPTURE, 3, EXPORT, kSetCapture, Traced)                        \
    X(QX_KILLTIMER, 4, LOCAL, kKillTimer, Traced)                           \
    X(QX_MESSAGEBEEP, 3, EXPORT, kMessageBeep, Traced)                      \
    X(QX_GETSYSTEMMETRICS, 3, LOCAL, kGetSystemMetrics, Traced)             \
    X(QX_CREATECARET, 6, LOCAL, kCreateCaret, Traced)                       \
    X(QX_DESTROYCARET, 2, LOCAL, kDestroyCaret, Traced)                     \
    X(QX_SETTIMER, 6, LOCAL, kSetTimer, Traced)                             \
    X(QX_SHOWCARET, 3, LOCAL, kShowCaret, Traced)                           \
    X(QX_SHOWCURSOR, 3, LOCAL, kShowCursor, Traced)                         \
    X(QX_TRACKMOUSEEVENT, 3, EXPORT, kTrackMouseEvent, Traced)

// Only the entry names become visible to includers; the descriptors stay in the source file's
// unnamed namespace.
QV_INPUT_ENTRIES(QV_DECLARE_ENTRY)
