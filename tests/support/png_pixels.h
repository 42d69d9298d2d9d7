// Pixels of PNG files the tests save (window pictures, snapshots): read back
// through the platform's decoder, counted by colour inside a rectangle, and
// where a window lies in its top-level window's picture.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qvplat/image.h"
#include "qvplat/window.h"

namespace qvtest {

// The picture of a PNG file; empty (0 x 0) when it cannot be read.
inline qvplat::image::Image read_png(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qvplat::image::Image image;
    if (qvplat::image::decode_png(bytes, image) != qvplat::image::Status::Ok) return {};
    return image;
}

// The colour at (x, y) as 0xRRGGBB; 0xFFFFFFFF outside the picture.
inline uint32_t rgb_at(const qvplat::image::Image& image, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0xFFFFFFFF;
    return image.argb[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] & 0xFFFFFF;
}

// How many pixels of [left, right) x [top, bottom) have colour `rgb` (0xRRGGBB).
inline int count_rgb(const qvplat::image::Image& image, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     uint32_t rgb) {
    int n = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) n += rgb_at(image, x, y) == rgb;
    return n;
}

// Where a window's client area starts in the picture of its top-level window
// `top` (save_window_png: the picture holds the frame too).
inline win::POINT client_in(win::HWND top, win::HWND window) {
    win::RECT frame{};
    win::GetWindowRect(top, &frame);
    win::POINT origin{};
    win::ClientToScreen(window, &origin);
    origin.x.set(origin.x.get() - frame.left.get());
    origin.y.set(origin.y.get() - frame.top.get());
    return origin;
}

}  // namespace qvtest
