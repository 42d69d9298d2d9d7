// Printer, spooler and print-job wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the printer, spooler and print-job wrappers once, so that any macro passed as X can expand
// the same rows for its own purpose. Each row ties an entry name to a number, a linkage word, the
// descriptor that implements it and the Traced mark.
#define QV_PRINT_ENTRIES(X)                                              \
    X(QX_ENUMPRINTERS, 9, LOCAL, kEnumPrinters, Traced)                  \
    X(QX_GETDEFAULTPRINTER, 4, LOCAL, kGetDefaultPrinter, Traced)        \
    X(QX_OPENPRINTER, 5, LOCAL, kOpenPrinter, Traced)                    \
    X(QX_CLOSEPRINTER, 3, LOCAL, kClosePrinter, Traced)                  \
    X(QX_DOCUMENTPROPERTIES, 8, LOCAL, kDocumentProperties, Traced)      \
    X(QX_STARTDOCPRINTER, 5, LOCAL, kStartDocPrinter, Traced)            \
    X(QX_STARTPAGEPRINTER, 3, LOCAL, kStartPagePrinter, Traced)          \
    X(QX_WRITEPRINTER, 6, LOCAL, kWritePrinter, Traced)                  \
    X(QX_ENDPAGEPRINTER, 3, LOCAL, kEndPagePrinter, Traced)              \
    X(QX_ENDDOCPRINTER, 3, LOCAL, kEndDocPrinter, Traced)                \
    X(QX_STARTDOC, 4, LOCAL, kStartDoc, Traced)                          \
    X(QX_STARTPAGE, 3, LOCAL, kStartPage, Traced)                        \
    X(QX_ENDPAGE, 3, LOCAL, kEndPage, Traced)                            \
    X(QX_ENDDOC, 3, LOCAL, kEndDoc, Traced)

// Expands the rows with the engine's declaring macro, so a row added to the list is declared
// without a second edit.
QV_PRINT_ENTRIES(QV_DECLARE_ENTRY)
