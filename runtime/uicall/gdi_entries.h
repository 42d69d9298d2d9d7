// Device-context, GDI object, bitmap and palette wrappers of QV_API (typed
// forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Holds the table of device-context, drawing-object, bitmap and palette entries, one X row each,
// which is expanded once for declarations and once for definitions. The second column counts all
// items of the descriptor, with the leading REC and the result included: kGetDC lays out REC, a
// number and a result, hence 3, while kDPtoLP has no REC and reaches 4 with DC, points, count and
// result. Changing a layout means changing its row too. Rows are joined by trailing backslashes,
// so a new last row needs one added to the row before it.
#define QV_GDI_ENTRIES(X)                                                        \
    X(QX_BEGINPAINT, 4, LOCAL, kBeginPaint, Traced)                              \
    X(QX_ENDPAINT, 4, LOCAL, kEndPaint, Traced)                                  \
    X(QX_GETDC, 3, EXPORT, kGetDC, Traced)                                       \
    X(QX_GETWINDOWDC, 3, LOCAL, kGetWindowDC, Traced)                            \
    X(QX_RELEASEDC, 4, EXPORT, kReleaseDC, Traced)                               \
    X(QX_CREATECOMPATIBLEDC, 3, LOCAL, kCreateCompatibleDC, Traced)              \
    X(QX_CREATECOMPATIBLEBITMAP, 5, LOCAL, kCreateCompatibleBitmap, Traced)      \
    X(QX_CREATEDC, 6, LOCAL, kCreateDC, Traced)                                  \
    X(QX_DELETEDC, 3, LOCAL, kDeleteDC, Traced)                                  \
    X(QX_DPTOLP, 4, LOCAL, kDPtoLP, Traced)                                      \
    X(QX_GETDEVICECAPS, 4, LOCAL, kGetDeviceCaps, Traced)                        \
    X(QX_SELECTOBJECT, 4, EXPORT, kSelectObject, Traced)                         \
    X(QX_GETCURRENTOBJECT, 4, LOCAL, kGetCurrentObject, Traced)                  \
    X(QX_GETOBJECT, 5, EXPORT, kGetObject, Traced)                               \
    X(QX_GETSTOCKOBJECT, 3, EXPORT, kGetStockObject, Traced)                     \
    X(QX_CREATEHALFTONEPALETTE, 3, LOCAL, kCreateHalftonePalette, Traced)        \
    X(QX_CREATEPALETTE, 3, LOCAL, kCreatePalette, Traced)                        \
    X(QX_CREATEPEN, 5, EXPORT, kCreatePen, Traced)                               \
    X(QX_CREATERECTRGN, 6, LOCAL, kCreateRectRgn, Traced)                        \
    X(QX_CREATERECTRGNINDIRECT, 3, LOCAL, kCreateRectRgnIndirect, Traced)        \
    X(QX_CREATESOLIDBRUSH, 3, EXPORT, kCreateSolidBrush, Traced)                 \
    X(QX_DELETEOBJECT, 3, EXPORT, kDeleteObject, Traced)                         \
    X(QX_CREATEFONTINDIRECT, 3, EXPORT, kCreateFontIndirect, Traced)             \
    X(QX_PTINREGION, 5, LOCAL, kPtInRegion, Traced)                              \
    X(QX_COPYIMAGE, 7, LOCAL, kCopyImage, Traced)                                \
    X(QX_GETBITMAPBITS, 5, LOCAL, kGetBitmapBits, Traced)                        \
    X(QX_GETDIBITS, 9, LOCAL, kGetDIBits, Traced)                                \
    X(QX_GETSYSTEMPALETTEENTRIES, 6, LOCAL, kGetSystemPaletteEntries, Traced)    \
    X(QX_REALIZEPALETTE, 3, LOCAL, kRealizePalette, Traced)                      \
    X(QX_SELECTPALETTE, 5, LOCAL, kSelectPalette, Traced)

// The source file includes this header before its descriptors exist, so the macro applied here can
// use the entry name and count but cannot refer to the k-names as objects. The definitions come
// from expanding the same list again below the descriptors.
QV_GDI_ENTRIES(QV_DECLARE_ENTRY)
