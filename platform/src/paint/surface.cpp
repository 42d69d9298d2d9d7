// Pixel surfaces: cairo image surfaces in 24-bit RGB (opaque), with pixel
// reads, block copies and PNG files.
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "qvplat/paint.h"

namespace qvplat::paint {
namespace {

// Keeps pixels in cairo image surfaces as 32-bit words and reads, fills and copies them directly.
// Raw access needs cairo_surface_flush first, and raw writes need mark_dirty afterwards, or cairo
// and the code here may miss each other's changes. Sizes are clamped before allocation, and a
// failed allocation leaves an empty surface of 0 by 0 instead of an error. A moved-from surface
// has a null handle, so it is fit only to be destroyed or assigned to.
uint32_t to_pixel(Color c) { return 0xFF000000u | red(c) << 16 | green(c) << 8 | blue(c); }
Color to_color(uint32_t pixel) { return rgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF); }

int32_t side(int32_t pixels) { return std::clamp(pixels, 0, kMaxSurfaceSide); }

cairo_surface_t* make_surface(int32_t& width, int32_t& height, Color fill) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        width = height = 0;
        s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
    }
    cairo_surface_flush(s);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes; rows are stepped in pixels, and a row may be longer than
    // the width.
    int32_t stride = cairo_image_surface_get_stride(s) / 4;
    if (data) {
        for (int32_t y = 0; y < height; ++y) std::fill_n(data + int64_t{y} * stride, width, to_pixel(fill));
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

Rect Rect::intersect(const Rect& other) const {
    Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom)};
    return r.empty() ? Rect{} : r;
}

// make_surface takes the size members by reference and sets both to 0 on failure, so they must be
// initialised before surface_.
Surface::Surface(int32_t width, int32_t height, Color fill)
    : width_(side(width)), height_(side(height)), surface_(make_surface(width_, height_, fill)) {}

Surface::~Surface() {
    if (surface_) cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

void Surface::resize(int32_t width, int32_t height, Color fill) {
    // The old pixels keep their place at the top left, cut to the new size; added area has the
    // fill colour.
    Surface bigger(width, height, fill);
    bigger.copy_from(*this, rect(), {0, 0});
    *this = std::move(bigger);
}

uint32_t* Surface::pixels() {
    cairo_surface_flush(surface_);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

const uint32_t* Surface::pixels() const {
    cairo_surface_flush(surface_);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
}

int32_t Surface::stride_pixels() const { return cairo_image_surface_get_stride(surface_) / 4; }

void Surface::mark_dirty() { cairo_surface_mark_dirty(surface_); }

Color Surface::pixel(int32_t x, int32_t y) const {
    if (!rect().contains({x, y})) return kInvalidColor;
    return to_color(pixels()[int64_t{y} * stride_pixels() + x]);
}

void Surface::copy_from(const Surface& source, Rect from, Point to) {
    // Cut the source rectangle to the source, then to the destination.
    Rect src = from.intersect(source.rect());
    if (src.empty()) return;
    // If the cut took 5 columns off the left (from.left -5, src.left 0), the target moves right by
    // 5 to match.
    to.x += src.left - from.left;
    to.y += src.top - from.top;
    Rect dst = Rect{to.x, to.y, to.x + src.width(), to.y + src.height()}.intersect(rect());
    if (dst.empty()) return;
    // A target of x -3 is cut to 0, so the source starts 3 columns further in; from here on only
    // src's left and top count, the size being dst's.
    src = src.offset(dst.left - to.x, dst.top - to.y);
    const uint32_t* in = source.pixels();
    uint32_t* out = pixels();
    int32_t in_stride = source.stride_pixels();
    int32_t out_stride = stride_pixels();
    for (int32_t row = 0; row < dst.height(); ++row) {
        std::memmove(out + int64_t{dst.top + row} * out_stride + dst.left,
                     in + int64_t{src.top + row} * in_stride + src.left, size_t(dst.width()) * 4);
    }
    mark_dirty();
}

bool Surface::save_png(const std::string& path) const {
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    // A false result leaves errno nonzero, even when cairo set none.
    if (errno == 0) errno = EIO;
    return false;
}

}  // namespace qvplat::paint
