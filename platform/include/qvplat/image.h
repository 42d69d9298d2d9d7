// Pictures: our own BMP and ICO/CUR readers, PNG, JPEG and GIF through
// libpng, libjpeg and giflib, LoadImage and its kin, and the GDI+ flat API.
//
// Every decoder reads only the bytes it is given and checks a picture's size
// before it allocates: more than kMaxImageSide pixels a side is TooLarge (the
// GDI calls fail with 8, GDI+ answers OutOfMemory); malformed or truncated
// data is Corrupt. Decoded pixels are 0xAARRGGBB, top row first.
//
// Module resources come from the resource folders (resources.h): bitmaps
// from "BITMAP/<name>" (a BMP file or a packed DIB), icons and cursors from
// "ICON/<name>" and "CURSOR/<name>" (ICO and CUR files); a number below
// 65536 names the resource "#<number>". System icons (IDI_APPLICATION 32512
// to IDI_WINLOGO 32517) are drawn pictures of 32 by 32 pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "qvplat/gdi.h"

namespace qvplat::image {

inline constexpr int32_t kMaxImageSide = win::kMaxBitmapSide;

enum class Status { Ok, Corrupt, TooLarge, Unknown };

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

// By format. decode_ico takes the entry nearest to `want` pixels a side
// (its largest when `want` is 0).
Status decode_bmp(std::span<const unsigned char> bytes, Image& out);
Status decode_dib(std::span<const unsigned char> bytes, Image& out);  // a BMP without its file header
Status decode_ico(std::span<const unsigned char> bytes, int want, Image& out);
Status decode_png(std::span<const unsigned char> bytes, Image& out);
Status decode_jpeg(std::span<const unsigned char> bytes, Image& out);
Status decode_gif(std::span<const unsigned char> bytes, Image& out);
// By the data's signature (BMP, PNG, JPEG, GIF, ICO); Unknown for others.
Status decode_any(std::span<const unsigned char> bytes, Image& out);

}  // namespace qvplat::image

namespace win {

inline constexpr UINT LR_DEFAULTCOLOR = 0x0, LR_LOADFROMFILE = 0x10, LR_DEFAULTSIZE = 0x40,
                      LR_CREATEDIBSECTION = 0x2000, LR_SHARED = 0x8000;

// `name` is a text, or a number below 65536 carried in the pointer
// (MAKEINTRESOURCE).
HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height, UINT flags);
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
HICON LoadIconA(HINSTANCE instance, const char* name);
BOOL DestroyIcon(HICON icon);

// ---- GDI+ flat API -------------------------------------------------------------

using GpStatus = int32_t;
inline constexpr GpStatus Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, FileNotFound = 10,
                          UnknownImageFormat = 13, UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18;

// GdiplusStartupInput: version, debug-event callback (a 32-bit procedure
// address, never called), suppress-background-thread and
// suppress-external-codecs flags.
struct GdiplusStartupInput {
    qv::U32 GdiplusVersion;
    qv::U32 DebugEventCallback;
    qv::I32 SuppressBackgroundThread;
    qv::I32 SuppressExternalCodecs;
};
QV_RECORD_SIZE(GdiplusStartupInput, 16);

// Tokens, images and bitmaps are 32-bit handles. File names are UTF-16.
GpStatus GdiplusStartup(uint32_t* token, const GdiplusStartupInput* input, void* output);
// A token that is not live does nothing.
void GdiplusShutdown(uint32_t token);
GpStatus GdipLoadImageFromFile(const char16_t* file, uint32_t* image);
GpStatus GdipCreateBitmapFromFile(const char16_t* file, uint32_t* bitmap);
// The bitmap's pixels blended over `background` (0xAARRGGBB) into a new GDI bitmap.
GpStatus GdipCreateHBITMAPFromBitmap(uint32_t bitmap, HBITMAP* result, uint32_t background);
GpStatus GdipDisposeImage(uint32_t image);
GpStatus GdipDeleteGraphics(uint32_t graphics);
void GdipFree(uint32_t block);

}  // namespace win

namespace qvplat::image {

// GDI+ file loading with the name item's size: the name is read up to its
// terminating 0 within `size` bytes (none there: InvalidParameter).
win::GpStatus load_from_file(const void* name, size_t size, uint32_t* image, bool bitmap);

}  // namespace qvplat::image
