// Drawing, text, colour and block-transfer wrappers of QV_API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the painting, text, colour and block-transfer calls as an X-macro, so that one row feeds
// both the declaration here and any other expansion of the same list. A row gives the entry name,
// its number of items, EXPORT or LOCAL, the name of its descriptor and the trace setting. The
// count must agree with the items the descriptor lays out: BitBlt takes nine arguments and its row
// says 11.
#define QV_DRAWING_ENTRIES(X)                                                  \
    X(QX_FILLRECT, 5, EXPORT, kFillRect, Traced)                               \
    X(QX_RECTANGLE, 7, EXPORT, kRectangle, Traced)                             \
    X(QX_ELLIPSE, 7, LOCAL, kEllipse, Traced)                                  \
    X(QX_DRAWFOCUSRECT, 4, LOCAL, kDrawFocusRect, Traced)                      \
    X(QX_INVERTRGN, 4, LOCAL, kInvertRgn, Traced)                              \
    X(QX_DRAWTEXT, 7, LOCAL, kDrawText, Traced)                                \
    X(QX_TEXTOUT, 7, LOCAL, kTextOut, Traced)                                  \
    X(QX_GETBKCOLOR, 3, LOCAL, kGetBkColor, Traced)                            \
    X(QX_SETBKCOLOR, 4, EXPORT, kSetBkColor, Traced)                           \
    X(QX_SETBKMODE, 4, EXPORT, kSetBkMode, Traced)                             \
    X(QX_SETTEXTCOLOR, 4, EXPORT, kSetTextColor, Traced)                       \
    X(QX_SETROP2, 4, EXPORT, kSetROP2, Traced)                                 \
    X(QX_SETSTRETCHBLEMODE, 4, LOCAL, kSetStretchBltMode, Traced)              \
    X(QX_GETSYSCOLOR, 3, EXPORT, kGetSysColor, Traced)                         \
    X(QX_GETSYSCOLORBRUSH, 3, LOCAL, kGetSysColorBrush, Traced)                \
    X(QX_GETTEXTEXTENTPOINT32, 6, EXPORT, kGetTextExtentPoint32, Traced)       \
    X(QX_GETTEXTFACE, 5, LOCAL, kGetTextFace, Traced)                          \
    X(QX_GETTEXTMETRICS, 4, EXPORT, kGetTextMetrics, Traced)                   \
    X(QX_BITBLT, 11, LOCAL, kBitBlt, Traced)                                   \
    X(QX_STRETCHBLT, 13, LOCAL, kStretchBlt, Traced)                           \
    X(QX_STRETCHDIBITS, 15, LOCAL, kStretchDIBits, Traced)

// Only the names of the descriptors pass through here, since none is declared in this header; a
// macro used at this point cannot refer to the objects themselves.
QV_DRAWING_ENTRIES(QV_DECLARE_ENTRY)
