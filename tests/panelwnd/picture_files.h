// Picture files for the image tests, made with the image libraries'
// encoders, and the pixels of the bitmaps the run time shows.
#pragma once

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "qvplat/gdi.h"

namespace qvtest {

// Writes small PNG, JPEG and BMP files and reads back one pixel of a bitmap, so a colour can be
// followed from file to screen. The single-colour writers all make squares of this side, while the
// PNG template takes any size and a colour per pixel. centre_pixel() returns a colour as 0xRRGGBB,
// and near() compares two such colours with a tolerance, since JPEG does not keep them exactly.
inline constexpr int kSide = 8;

// A PNG of `width` x `height` whose pixel (x, y) is colour(x, y) (0xAARRGGBB).
template <typename Colour>
void png_picture(const std::string& file, int width, int height, Colour colour) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // BGRA names the byte order in memory: on a little-endian machine a 0xAARRGGBB integer is
    // stored as B, G, R, A, so the pixels need no conversion.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour(x, y);
    // A failed assertion leaves only this helper, not the calling test. The row stride of 0 tells
    // libpng that the rows are tightly packed.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
}

inline void png_picture(const std::string& file, uint32_t bgra) {
    png_picture(file, kSide, kSide, [bgra](int, int) { return bgra; });
}

inline void jpeg_picture(const std::string& file, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress(), which already reports
    // its errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE* f = std::fopen(file.c_str(), "wb");
    jpeg_stdio_dest(&c, f);
    c.image_width = kSide;
    c.image_height = kSide;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call, and the quality is set
    // after it, or the defaults would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    unsigned char row[kSide * 3];
    for (int x = 0; x < kSide; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    for (int y = 0; y < kSide; ++y) {
        JSAMPROW line = row;
        jpeg_write_scanlines(&c, &line, 1);
    }
    // Finishing writes the last buffered data to f, so it must come before the fclose().
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// A 24-bit bottom-up BMP of one colour.
inline void bmp_picture(const std::string& file, unsigned char r, unsigned char g, unsigned char b) {
    // BMP rows are padded to a multiple of four bytes; 8 * 3 = 24 already is one, so no padding is
    // written. The size is 54 + 24 * 8 = 246. Another kSide may need padding.
    const uint32_t row = kSide * 3, size = 54 + row * kSide;
    std::vector<unsigned char> bytes(size, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(bytes.data() + at, &v, 2); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    put16(26, 1);
    put16(28, 24);
    for (uint32_t i = 54; i + 2 < size; i += 3) bytes[i] = b, bytes[i + 1] = g, bytes[i + 2] = r;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
}

// The pixel at the centre of a bitmap as 0xRRGGBB.
inline uint32_t centre_pixel(win::HBITMAP bitmap, int width, int height) {
    std::vector<unsigned char> bits(static_cast<size_t>(width) * height * 4);
    if (win::GetBitmapBits(bitmap, static_cast<int32_t>(bits.size()), bits.data()) <= 0) return 0xFFFFFFFF;
    // Four bytes per pixel, stored B, G, R first. For 8 by 8 the offset is (4 * 8 + 4) * 4 = 144.
    const unsigned char* p = bits.data() + (static_cast<size_t>(height / 2) * width + width / 2) * 4;
    return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
}

// Each of the three colour channels may differ by up to 24; the top byte is ignored. 0xFF0000 and
// 0xE70000 are near (255 - 231 = 24), 0xFF0000 and 0xE60000 are not.
inline bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

}  // namespace qvtest
