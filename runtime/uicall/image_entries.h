// Picture wrappers of QV_API: bitmaps, icons and images from files and
// resources, and the GDI+ flat API (typed forms).
#pragma once

#include "runtime/syscall/wrapper_engine.h"

// Lists the picture and GDI+ entries once, so that declarations and definitions grow from the same
// rows. The number in a row equals the length of its descriptor's .items, with REC and R included:
// kLoadImage has 8, kGdipFree has 3. Change both together.
#define QV_IMAGE_ENTRIES(X)                                                            \
    X(QX_LOADBITMAP, 4, LOCAL, kLoadBitmap, Traced)                                    \
    X(QX_LOADICON, 4, EXPORT, kLoadIcon, Traced)                                       \
    X(QX_LOADIMAGE, 8, EXPORT, kLoadImage, Traced)                                     \
    X(QX_GDIPLUSSTARTUP, 5, LOCAL, kGdiplusStartup, Traced)                            \
    X(QX_GDIPLUSSHUTDOWN, 3, LOCAL, kGdiplusShutdown, Traced)                          \
    X(QX_GDIPLOADIMAGEFROMFILE, 4, LOCAL, kGdipLoadImageFromFile, Traced)              \
    X(QX_GDIPCREATEBITMAPFROMFILE, 4, LOCAL, kGdipCreateBitmapFromFile, Traced)        \
    X(QX_GDIPCREATEHBITMAPFROMBITMAP, 5, LOCAL, kGdipCreateHBITMAPFromBitmap, Traced)  \
    X(QX_GDIPDISPOSEIMAGE, 3, LOCAL, kGdipDisposeImage, Traced)                        \
    X(QX_GDIPDELETEGRAPHICS, 3, LOCAL, kGdipDeleteGraphics, Traced)                    \
    X(QX_GDIPFREE, 3, LOCAL, kGdipFree, Traced)

// The source file expands the same list with QV_DEFINE_ENTRY, which keeps the two sides in step.
QV_IMAGE_ENTRIES(QV_DECLARE_ENTRY)
