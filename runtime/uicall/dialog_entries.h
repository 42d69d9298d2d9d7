// Dialog and dialog-item wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Names the dialog entries in one place for two expansions, declarations here and definitions in
// the source file. A row ties an exported or local entry to its descriptor, and its number is the
// descriptor's item count: 7 for the template dialogs, 2 for the base units, which have only the
// record and a result.
#define QV_DIALOG_ENTRIES(X)                                                         \
    X(QX_CREATEDIALOGINDIRECTPARAM, 7, LOCAL, kCreateDialogIndirectParam, Traced)    \
    X(QX_DIALOGBOXINDIRECTPARAM, 7, LOCAL, kDialogBoxIndirectParam, Traced)          \
    X(QX_CHECKDLGBUTTON, 5, LOCAL, kCheckDlgButton, Traced)                          \
    X(QX_CHECKRADIOBUTTON, 6, LOCAL, kCheckRadioButton, Traced)                      \
    X(QX_DLGDIRLISTCOMBOBOX, 7, LOCAL, kDlgDirListComboBox, Traced)                  \
    X(QX_GETDLGCTRLID, 3, LOCAL, kGetDlgCtrlID, Traced)                              \
    X(QX_GETDLGITEM, 4, LOCAL, kGetDlgItem, Traced)                                  \
    X(QX_GETDLGITEMTEXT, 6, EXPORT, kGetDlgItemText, Traced)                         \
    X(QX_GETNEXTDLGTABITEM, 5, LOCAL, kGetNextDlgTabItem, Traced)                    \
    X(QX_ISDLGBUTTONCHECKED, 4, LOCAL, kIsDlgButtonChecked, Traced)                  \
    X(QX_SETDLGITEMTEXT, 5, EXPORT, kSetDlgItemText, Traced)                         \
    X(QX_MAPDIALOGRECT, 4, EXPORT, kMapDialogRect, Traced)                           \
    X(QX_GETDIALOGBASEUNITS, 2, LOCAL, kGetDialogBaseUnits, Traced)

// A new row also needs a descriptor of that name in the source file before the definitions expand.
QV_DIALOG_ENTRIES(QV_DECLARE_ENTRY)
