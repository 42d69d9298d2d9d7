// A top-level window's picture, saved as a PNG and read back: the colours of
// its pixels by screen point.
#pragma once

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "qvplat/paint.h"
#include "qvplat/window.h"

namespace qvtest {

struct WindowPicture {
    cairo_surface_t* image = nullptr;
    win::RECT frame{};

    WindowPicture() = default;
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;
    ~WindowPicture() {
        if (image) cairo_surface_destroy(image);
    }

    // Takes the picture of `top` through a PNG in `dir`; false when either fails.
    bool take(win::HWND top, const std::filesystem::path& dir) {
        const std::string png = (dir / "window.png").string();
        if (!qvplat::save_window_png(top, png)) return false;
        if (image) cairo_surface_destroy(image);
        image = cairo_image_surface_create_from_png(png.c_str());
        win::GetWindowRect(top, &frame);
        return cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    }

    qvplat::paint::Color at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        uint32_t v;
        std::memcpy(&v, data + (y - frame.top.get()) * stride + (x - frame.left.get()) * 4, 4);
        return qvplat::paint::rgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    }
};

}  // namespace qvtest
