// Message wrappers of QV_API: dispatch and window procedures, retrieval,
// posting, sending, translation and waiting (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Keeps the entries in one macro list that is expanded twice: here into declarations, and in
// messages.cpp into definitions bound to the descriptors named in the fourth column. The number is
// the count of items in that descriptor, the leading record included: QX_GETMESSAGE has a record,
// an area, three numbers and a result, so 6. Change a row and its descriptor together.
#define QV_MESSAGE_ENTRIES(X)                                                   \
    X(QX_DISPATCHMESSAGE, 3, LOCAL, kDispatchMessage, Traced)                   \
    X(QX_CALLWINDOWPROC, 7, EXPORT, kCallWindowProc, Traced)                    \
    X(QX_DEFWINDOWPROC, 6, LOCAL, kDefWindowProc, Traced)                       \
    X(QX_GETMESSAGE, 6, LOCAL, kGetMessage, Traced)                             \
    X(QX_PEEKMESSAGE, 7, LOCAL, kPeekMessage, Traced)                           \
    X(QX_POSTMESSAGE, 6, EXPORT, kPostMessage, Traced)                          \
    X(QX_POSTQUITMESSAGE, 2, LOCAL, kPostQuitMessage, Traced)                   \
    X(QX_SENDMESSAGE, 6, EXPORT, kSendMessage, Traced)                          \
    X(QX_SENDMESSAGEBYCONTENT, 6, EXPORT, kSendMessageByContent, Traced)        \
    X(QX_TRANSLATEMESSAGE, 3, LOCAL, kTranslateMessage, Traced)                 \
    X(QX_WAITMESSAGE, 2, LOCAL, kWaitMessage, Traced)                           \
    X(QX_DEFFRAMEPROC, 7, LOCAL, kDefFrameProc, Traced)                         \
    X(QX_DEFMDICHILDPROC, 6, EXPORT, kDefMDIChildProc, Traced)                  \
    X(QX_DEFDLGPROC, 6, EXPORT, kDefDlgProc, Traced)                            \
    X(QX_ISDIALOGMESSAGE, 4, LOCAL, kIsDialogMessage, Traced)                   \
    X(QX_TRANSLATEMDISYSACCEL, 4, LOCAL, kTranslateMDISysAccel, Traced)

// The descriptors are not needed here; they are local to messages.cpp, which expands the list with
// QV_DEFINE_ENTRY.
QV_MESSAGE_ENTRIES(QV_DECLARE_ENTRY)
