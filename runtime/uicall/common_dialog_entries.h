// Common-dialog, common-control, message box and HTML Help wrappers of
// QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Keeps the dialog, control, message box and help entries in one list that is expanded for both
// declarations and definitions; a row's number is the item count of its descriptor, from 1 for an
// entry with the record alone to 6 for the message box.
#define QV_COMMON_DIALOG_ENTRIES(X)                                      \
    X(QX_CHOOSECOLOR, 3, LOCAL, kChooseColor, Traced)                    \
    X(QX_CHOOSEFONT, 3, LOCAL, kChooseFont, Traced)                      \
    X(QX_GETOPENFILENAME, 3, LOCAL, kGetOpenFileName, Traced)            \
    X(QX_GETSAVEFILENAME, 3, EXPORT, kGetSaveFileName, Traced)           \
    X(QX_PRINTDLG, 3, LOCAL, kPrintDlg, Traced)                          \
    X(QX_PROPERTYSHEET, 3, LOCAL, kPropertySheet, Traced)                \
    X(QX_INITCOMMONCONTROLS, 1, LOCAL, kInitCommonControls, Traced)      \
    X(QX_INITCOMMONCONTROLSEX, 3, LOCAL, kInitCommonControlsEx, Traced)  \
    X(QX_MESSAGEBOX, 6, EXPORT, kMessageBox, Traced)                     \
    X(QX_HTMLHELP, 6, LOCAL, kHtmlHelp, Traced)

// A descriptor named in a row is not needed until the source file expands the definitions.
QV_COMMON_DIALOG_ENTRIES(QV_DECLARE_ENTRY)
