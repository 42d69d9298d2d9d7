// GDI of the simulated window system: device contexts and drawing objects on
// the drawing core (paint.h), with the records that cross the boundary laid
// out as 32-bit Windows lays them out.
//
// Every object (pen, brush, font, bitmap, region, palette, device context)
// is a 32-bit handle of the platform's handle table, one kind per object.
// A handle of the wrong kind or of no live object gives 0 (or the call's
// failure value) with error 6 and never a crash. Stock objects are never
// deleted (DeleteObject answers TRUE and does nothing); an object selected
// into a device context is not deleted (FALSE).
//
// Device contexts draw into:
//   - window and client DCs (GetWindowDC, GetDC, BeginPaint): the window's
//     top-level surface, cut to the window's visible part;
//   - the screen DC (GetDC(0), CreateDC("DISPLAY")): the screen as composed
//     from the top-level windows, at 96 dpi;
//   - memory DCs (CreateCompatibleDC): the bitmap selected into them (a 1x1
//     stock bitmap until one is selected);
//   - printer DCs (CreateDC with a printer name): pages of a PDF document
//     through cairo's PDF surface (print.h), text kept as text.
//
// Bitmaps are 32-bit surfaces of at most kMaxBitmapSide pixels a side; a
// larger request fails with error 8 before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "qvplat/record.h"
#include "qvplat/window_types.h"

namespace win {

using HANDLE = uint32_t;
using HDC = uint32_t;
using HGDIOBJ = uint32_t;
using HPEN = uint32_t;
using HBITMAP = uint32_t;
using HRGN = uint32_t;
using HPALETTE = uint32_t;
using COLORREF = uint32_t;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr uint32_t HGDI_ERROR = 0xFFFFFFFF;
inline constexpr int32_t kMaxBitmapSide = 8192;

// ---- records ---------------------------------------------------------------------

struct SIZE {
    qv::I32 cx, cy;
};
QV_RECORD_SIZE(SIZE, 8);

struct PAINTSTRUCT {
    qv::U32 hdc;
    qv::I32 fErase;
    RECT rcPaint;
    qv::I32 fRestore;
    qv::I32 fIncUpdate;
    unsigned char rgbReserved[32];
};
QV_RECORD_SIZE(PAINTSTRUCT, 64);
QV_FIELD_AT(PAINTSTRUCT, rcPaint, 8);

// lfPitchAndFamily: the pitch in the low two bits, the family in the high four.
inline constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_MODERN = 0x30;

struct LOGFONTA {
    qv::I32 lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    uint8_t lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
    uint8_t lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
    char lfFaceName[32];
};
QV_RECORD_SIZE(LOGFONTA, 60);
QV_FIELD_AT(LOGFONTA, lfItalic, 20);
QV_FIELD_AT(LOGFONTA, lfFaceName, 28);

struct LOGPEN {
    qv::U32 lopnStyle;
    POINT lopnWidth;
    qv::U32 lopnColor;
};
QV_RECORD_SIZE(LOGPEN, 16);

struct LOGBRUSH {
    qv::U32 lbStyle;
    qv::U32 lbColor;
    qv::U32 lbHatch;
};
QV_RECORD_SIZE(LOGBRUSH, 12);

struct BITMAP {
    qv::I32 bmType, bmWidth, bmHeight, bmWidthBytes;
    qv::U16 bmPlanes, bmBitsPixel;
    qv::U32 bmBits;
};
QV_RECORD_SIZE(BITMAP, 24);

struct TEXTMETRICA {
    qv::I32 tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
    qv::I32 tmAveCharWidth, tmMaxCharWidth, tmWeight, tmOverhang;
    qv::I32 tmDigitizedAspectX, tmDigitizedAspectY;
    uint8_t tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar;
    uint8_t tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
    uint8_t pad[3];
};
QV_RECORD_SIZE(TEXTMETRICA, 56);
QV_FIELD_AT(TEXTMETRICA, tmAveCharWidth, 20);
QV_FIELD_AT(TEXTMETRICA, tmCharSet, 52);

struct BITMAPINFOHEADER {
    qv::U32 biSize;
    qv::I32 biWidth, biHeight;
    qv::U16 biPlanes, biBitCount;
    qv::U32 biCompression, biSizeImage;
    qv::I32 biXPelsPerMeter, biYPelsPerMeter;
    qv::U32 biClrUsed, biClrImportant;
};
QV_RECORD_SIZE(BITMAPINFOHEADER, 40);

struct RGBQUAD {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
QV_RECORD_SIZE(RGBQUAD, 4);

struct PALETTEENTRY {
    uint8_t peRed, peGreen, peBlue, peFlags;
};
QV_RECORD_SIZE(PALETTEENTRY, 4);

// LOGPALETTE: version, count, then `count` entries.
struct LOGPALETTE_HEAD {
    qv::U16 palVersion, palNumEntries;
};
QV_RECORD_SIZE(LOGPALETTE_HEAD, 4);

// ---- numbers -----------------------------------------------------------------------

// Stock objects (GetStockObject): 0..19, 9 is none.
inline constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                     NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, OEM_FIXED_FONT = 10,
                     ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14,
                     DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17, DC_BRUSH = 18,
                     DC_PEN = 19;

// Object types (GetCurrentObject, GetObjectType).
inline constexpr UINT OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
                      OBJ_REGION = 8, OBJ_MEMDC = 10;

// Region types (SelectObject of a region).
inline constexpr int NULLREGION = 1, SIMPLEREGION = 2;

// GetDeviceCaps indices.
inline constexpr int DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10,
                     BITSPIXEL = 12, PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMFONTS = 22, NUMCOLORS = 24,
                     ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44, LOGPIXELSX = 88, LOGPIXELSY = 90,
                     RASTERCAPS = 38, SIZEPALETTE = 104, NUMRESERVED = 106, COLORRES = 108,
                     PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;
inline constexpr int DT_RASDISPLAY = 1, DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x1, RC_PALETTE = 0x100, RC_DI_BITMAP = 0x80, RC_STRETCHBLT = 0x800,
                     RC_STRETCHDIB = 0x2000;

// Raster operations of the blits.
inline constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                       NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                       WHITENESS = 0x00FF0062, PATCOPY = 0x00F00021, CAPTUREBLT = 0x40000000;

// Mix modes (SetROP2), background modes, stretch modes.
inline constexpr int R2_BLACK = 1, R2_NOT = 6, R2_COPYPEN = 13, R2_WHITE = 16;
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
inline constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;

// DIB colour usage and compression.
inline constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
inline constexpr DWORD BI_RGB = 0, BI_BITFIELDS = 3;

// CopyImage / LoadImage.
inline constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2;
// CopyImage: the original is deleted once the copy is made.
inline constexpr UINT LR_COPYDELETEORG = 0x0008;

// ---- device contexts -------------------------------------------------------------

HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC dc);
// `device` "DISPLAY" (or a null driver "DISPLAY") gives a screen DC; a
// printer's name gives a printer DC (the DEVMODE, when given, sets its paper
// and orientation).
HDC CreateDCA(const char* driver, const char* device, const char* output, const void* devmode);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
BOOL DPtoLP(HDC dc, POINT* points, int count);

// ---- objects ---------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH GetSysColorBrush(int index);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HPALETTE CreatePalette(const void* logpalette);
HPALETTE CreateHalftonePalette(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
BOOL DeleteObject(HGDIOBJ object);
// Writes at most `size` bytes of the object's description; a null buffer
// asks for the size.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
DWORD GetObjectType(HGDIOBJ object);
BOOL PtInRegion(HRGN region, int x, int y);
// A copy of a bitmap or icon stretched to `width` x `height` (0: the
// original's); with LR_COPYDELETEORG the original is deleted after a copy.
HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags);

// ---- colours and modes -----------------------------------------------------------

COLORREF GetSysColor(int index);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetROP2(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);

// ---- drawing ------------------------------------------------------------------------

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
int GetTextFaceA(HDC dc, int count, char* face);

// ---- bitmaps and blits -------------------------------------------------------------

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
                int sheight, DWORD rop);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  const void* bits, const void* info, UINT usage, DWORD rop);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, void* info, UINT usage);
int32_t GetBitmapBits(HBITMAP bitmap, int32_t count, void* bits);

// ---- palettes -------------------------------------------------------------------------

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

}  // namespace win

namespace qvplat::paint {
struct Brush;
struct DcState;
struct FontSpec;
class Surface;
}  // namespace qvplat::paint

namespace qvplat::gdi {

// The DIB transfers with the caller's area sizes: nothing is read or
// written past `info_size` bytes of `info` or `bits_size` bytes of `bits`
// (the win:: forms trust the header). The wrappers pass their item sizes.
int stretch_dibits(win::HDC dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                   const void* bits, size_t bits_size, const void* info, size_t info_size, win::UINT usage,
                   win::DWORD rop);
// CreateDCA with the DEVMODE's size: nothing past `devmode_size` bytes is
// read (the win:: form trusts the DEVMODE's own size field).
win::HDC create_dc(const char* driver, const char* device, const void* devmode, size_t devmode_size);
// A palette from a LOGPALETTE of `size` bytes (entries past it are refused).
win::HPALETTE create_palette(const void* logpalette, size_t size);
int get_dibits(win::HDC dc, win::HBITMAP bitmap, win::UINT start, win::UINT lines, void* bits, size_t bits_size,
               void* info, size_t info_size, win::UINT usage);

// The brush behind a handle (a brush object, or a system colour + 1 as
// class backgrounds and WM_CTLCOLOR* answers may give it); false when the
// handle is neither.
bool brush_of(win::HBRUSH handle, paint::Brush& brush);
// The font behind a handle as the drawing core realises it (what a control
// given that font by WM_SETFONT draws and measures with); false when the
// handle is no font.
bool font_of(win::HFONT handle, paint::FontSpec& font);
// How many fonts have been deleted so far. A font never changes and its
// handle is not issued again until the whole handle range has been used, so
// while this count stands, a handle names the font it named before.
uint64_t font_deletions();
// The font of a dialog template (point size, weight, italic, face as a
// LOGFONT with the em height) drawn at the cell height `cell` the dialog's
// base units come from. One font per distinct request, kept for the life of
// the process like a stock object: never counted as live, never deleted.
win::HFONT dialog_font(const win::LOGFONTA& font, int32_t cell);
// How many objects of `type` (OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP,
// OBJ_REGION, OBJ_PAL) the process has created and not deleted; stock
// objects and system-colour brushes are not counted.
int live_objects(win::UINT type);
// The text colour, back colour and back mode a DC holds; false for no DC.
bool dc_colors(win::HDC dc, uint32_t& text, uint32_t& back, int& back_mode);
// The size of the picture behind a bitmap or an icon handle; false when the
// handle is neither.
bool picture_size(win::HANDLE image, int32_t& width, int32_t& height);
// Hands `use` the picture behind a bitmap or an icon handle (an icon blended
// over `background`, a COLORREF); false, and `use` not called, when the
// handle is neither.
bool with_picture(win::HANDLE image, uint32_t background, const std::function<void(const paint::Surface&)>& use);

// The size of a DIB's pixel rows: bytes per row (padded to 4) for `width`
// pixels of `bit_count` bits.
inline size_t dib_stride(int32_t width, int bit_count) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bit_count) + 31) / 32) * 4;
}

}  // namespace qvplat::gdi
