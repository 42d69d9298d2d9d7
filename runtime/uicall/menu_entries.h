// Menu, help and drag-and-drop wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Holds the entries as rows of one macro list, so that whatever is generated from them keeps the
// same names and order. The macro passed as X receives, for each row, the entry name, a count, the
// word EXPORT or LOCAL, a descriptor name and Traced. A new entry needs one row here, with a
// backslash on each row but the last.
#define QV_MENU_ENTRIES(X)                                                   \
    X(QX_APPENDMENU, 6, EXPORT, kAppendMenu, Traced)                         \
    X(QX_CREATEMENU, 2, EXPORT, kCreateMenu, Traced)                         \
    X(QX_CREATEPOPUPMENU, 2, EXPORT, kCreatePopupMenu, Traced)               \
    X(QX_DESTROYMENU, 3, EXPORT, kDestroyMenu, Traced)                       \
    X(QX_DRAWMENUBAR, 3, EXPORT, kDrawMenuBar, Traced)                       \
    X(QX_ENABLEMENUITEM, 5, LOCAL, kEnableMenuItem, Traced)                  \
    X(QX_GETMENU, 3, LOCAL, kGetMenu, Traced)                                \
    X(QX_GETSYSTEMMENU, 4, LOCAL, kGetSystemMenu, Traced)                    \
    X(QX_ISMENU, 3, EXPORT, kIsMenu, Traced)                                 \
    X(QX_SETMENU, 4, EXPORT, kSetMenu, Traced)                               \
    X(QX_TRACKPOPUPMENUEX, 8, EXPORT, kTrackPopupMenuEx, Traced)             \
    X(QX_WINHELP, 6, LOCAL, kWinHelp, Traced)                                \
    X(QX_DRAGACCEPTFILES, 2, LOCAL, kDragAcceptFiles, Traced)                \
    X(QX_DRAGFINISH, 1, LOCAL, kDragFinish, Traced)                          \
    X(QX_DRAGQUERYPOINT, 3, LOCAL, kDragQueryPoint, Traced)                  \
    X(QX_DRAGQUERYFILE, 5, LOCAL, kDragQueryFile, Traced)

// Expands the rows into declarations. The list itself stays defined afterwards, so an including
// source can expand it again with another macro.
QV_MENU_ENTRIES(QV_DECLARE_ENTRY)
