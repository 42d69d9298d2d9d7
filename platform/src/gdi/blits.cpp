// Block transfers between device contexts (BitBlt, StretchBlt), device-
// independent bitmaps in and out (StretchDIBits, GetDIBits). Every transfer
// is cut to both bitmaps (and to the window's visible part for window DCs);
// DIB headers and bits are read and written only within the caller's areas.
//
// Stretching samples the nearest source pixel (the same for every stretch
// mode). Raster operations with a source: SRCCOPY, SRCPAINT, SRCAND,
// SRCINVERT, NOTSRCCOPY; without one: BLACKNESS, WHITENESS, DSTINVERT,
// PATCOPY. CAPTUREBLT is accepted and changes nothing.
#include <algorithm>
#include <cstring>

#include "gdi_objects.h"

namespace qvplat::gdi {
namespace {

using paint::Rect;

// Moves pixels between device contexts, fills areas without a source, and converts DIBs to and
// from surfaces of 0x00RRGGBB pixels. blit and stretch_dibits both end in transfer, one with a
// view of the source DC, the other with a temporary surface decoded from the DIB; transfer then
// hands the image to a printer page or runs copy_block or stretch_block. get_dibits goes the other
// way, from a bitmap to the caller's memory. These three entry points take the GDI lock for their
// whole run, and the helpers take none themselves.
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// An unknown code counts as needing a source, so that blit goes on to known_source_rop and refuses
// it there.
bool needs_source(win::DWORD rop) {
    return rop != win::BLACKNESS && rop != win::WHITENESS && rop != win::DSTINVERT && rop != win::PATCOPY;
}

// Must be asked before any pixel work, because combine treats every code it does not know as
// SRCCOPY.
bool known_source_rop(win::DWORD rop) {
    return rop == win::SRCCOPY || rop == win::SRCPAINT || rop == win::SRCAND || rop == win::SRCINVERT ||
           rop == win::NOTSRCCOPY;
}

// The mask keeps the unused top byte at zero. It matters most for NOTSRCCOPY: 0x00FF0000 inverts
// to 0xFF00FFFF and is stored as 0x0000FFFF.
inline uint32_t combine(win::DWORD rop, uint32_t s, uint32_t d) {
    switch (rop) {
        case win::SRCPAINT: return (d | s) & kRgbMask;
        case win::SRCAND: return (d & s) & kRgbMask;
        case win::SRCINVERT: return (d ^ s) & kRgbMask;
        case win::NOTSRCCOPY: return ~s & kRgbMask;
        default: return s & kRgbMask;
    }
}

// Pixels of a surface with the rectangle a transfer may touch there.
struct View {
    // Borrowed from the surface, so a View must not outlive it.
    uint32_t* pixels;
    // Counted in pixels, not bytes.
    int32_t stride;
    Rect allowed;  // surface coordinates
    // Added to logical coordinates to get surface coordinates.
    paint::Point origin;
};

// The allowed part is what remains of the surface after the optional bounds and the DC's clip are
// cut away. Both are intersected without an offset, so they must already be in surface
// coordinates. A source DC's clip therefore limits what can be read from it.
View view_of(paint::Surface& s, std::optional<Rect> bounds, const paint::DcState& state) {
    Rect allowed = s.rect();
    if (bounds) allowed = allowed.intersect(*bounds);
    if (state.clip) allowed = allowed.intersect(*state.clip);
    return {s.pixels(), s.stride_pixels(), allowed, state.origin};
}

// Copies (or combines) a w x h block; `to` and `from` are surface points.
void copy_block(const View& src, paint::Point from, View& dst, paint::Point to, int32_t w, int32_t h,
                win::DWORD rop) {
    Rect d{to.x, to.y, to.x + w, to.y + h};
    Rect s{from.x, from.y, from.x + w, from.y + h};
    // Cut the destination by both bitmaps' allowed parts.
    d = d.intersect(dst.allowed).intersect(src.allowed.offset(to.x - from.x, to.y - from.y));
    d = d.intersect(s.offset(to.x - from.x, to.y - from.y));
    // Nothing visible is not an error: transfer still reports success.
    if (d.empty()) return;
    // Added to a destination point, these give its source point.
    const int32_t dx = from.x - to.x, dy = from.y - to.y;
    const size_t row_bytes = static_cast<size_t>(d.width()) * 4;
    // Rows run bottom-up when the block moves down within one surface.
    const bool upward = src.pixels == dst.pixels && dy < 0;
    for (int32_t i = 0; i < d.height(); ++i) {
        // Moving rows 0 to 2 down by one must start with row 2. Going from the top, row 0 would
        // overwrite row 1 before that was copied, and its contents would spread through the whole
        // block.
        int32_t y = upward ? d.bottom - 1 - i : d.top + i;
        uint32_t* out = dst.pixels + static_cast<size_t>(y) * dst.stride + d.left;
        const uint32_t* in = src.pixels + static_cast<size_t>(y + dy) * src.stride + d.left + dx;
        if (rop == win::SRCCOPY) {
            // memmove, since source and target overlap within a row when a block shifts sideways.
            std::memmove(out, in, row_bytes);
        } else {
            for (int32_t x = 0; x < d.width(); ++x) out[x] = combine(rop, in[x], out[x]);
        }
    }
}

// Stretches `from` (surface rectangle of src) onto `to` (surface rectangle
// of dst), sampling the nearest source pixel.
void stretch_block(const View& src, const Rect& from, View& dst, const Rect& to, win::DWORD rop) {
    // Also keeps the divisions below from dividing by a zero width or height.
    if (from.empty() || to.empty()) return;
    Rect d = to.intersect(dst.allowed);
    for (int32_t y = d.top; y < d.bottom; ++y) {
        // Steps are counted from the uncut target, so clipping does not shift the picture.
        // Stretching 2 rows to 4 samples 0, 0, 1, 1; shrinking 4 to 2 samples 0 and 2. The product
        // is 64-bit because two large sides can exceed 32 bits.
        int32_t sy = from.top + static_cast<int32_t>(int64_t(y - to.top) * from.height() / to.height());
        // A target row whose source lies outside the readable part keeps its old pixels; the same
        // holds for columns below.
        if (sy < src.allowed.top || sy >= src.allowed.bottom) continue;
        uint32_t* out = dst.pixels + static_cast<size_t>(y) * dst.stride;
        const uint32_t* in = src.pixels + static_cast<size_t>(sy) * src.stride;
        for (int32_t x = d.left; x < d.right; ++x) {
            int32_t sx = from.left + static_cast<int32_t>(int64_t(x - to.left) * from.width() / to.width());
            if (sx < src.allowed.left || sx >= src.allowed.right) continue;
            out[x] = combine(rop, in[sx], out[x]);
        }
    }
}

// The source-less operations on a rectangle of a DC.
win::BOOL fill_operation(DcObject& dc, const Rect& r, win::DWORD rop) {
    // The 0 is black for BLACKNESS; the other operations replace it or do not use it.
    paint::Color c = rop == win::WHITENESS ? paint::rgb(255, 255, 255) : 0;
    // Only the printer page uses this plain colour; on a surface the painter gets the whole brush.
    if (rop == win::PATCOPY) c = dc.state.brush.color;
    // A page can be filled but not inverted, so DSTINVERT draws nothing there. The call returns 1
    // either way, even with no page open.
    if (dc.dc_kind == DcKind::Printer) {
        if (dc.page && rop != win::DSTINVERT) dc.page->fill_rect(r, c);
        return 1;
    }
    // The lambda runs only if the DC has a surface; otherwise the result is 0.
    return with_surface(dc, false, [&](paint::Surface& s, std::optional<Rect> bounds) {
        paint::Painter p(s, dc.state, bounds);
        if (rop == win::DSTINVERT) p.invert_rect(r);
        else if (rop == win::PATCOPY) p.fill_rect(r, dc.state.brush);
        else p.fill_rect(r, c);
    }) ? 1 : 0;
}

// One transfer from a source surface onto a DC: raster or page.
win::BOOL transfer(DcObject& dst, const View& src, paint::Surface& source, const Rect& from, const Rect& to_logical,
                   win::DWORD rop) {
    // A page receives the target in logical coordinates and the image without the raster
    // operation.
    if (dst.dc_kind == DcKind::Printer) {
        if (dst.page) dst.page->image(source, from.intersect(src.allowed), to_logical);
        return 1;
    }
    return with_surface(dst, false, [&](paint::Surface& s, std::optional<Rect> bounds) {
        View d = view_of(s, bounds, dst.state);
        // Only now does the target become surface coordinates, as the origin is known from the
        // view.
        Rect to = to_logical.offset(d.origin.x, d.origin.y);
        // Equal sizes take the block copy, which works row by row and can cope with overlapping
        // areas on one surface.
        if (to.width() == from.width() && to.height() == from.height())
            copy_block(src, {from.left, from.top}, d, {to.left, to.top}, to.width(), to.height(), rop);
        else
            stretch_block(src, from, d, to, rop);
        s.mark_dirty();
    }) ? 1 : 0;
}

// Shared by BitBlt and StretchBlt. Operations without a source branch off before the source handle
// is looked up, so that handle may be null for them.
win::BOOL blit(win::HDC dest, Rect to, win::HDC source, Rect from, win::DWORD rop) {
    // The flag is removed first, since the codes are compared as whole values later on.
    rop &= ~win::CAPTUREBLT;
    // Taken before the handles are looked up and held until the pixels are written.
    GdiGuard g(gdi_lock());
    auto dst = find_dc(dest);
    if (!dst) return 0;
    if (!needs_source(rop)) return fill_operation(*dst, to, rop);
    auto src = find_dc(source);
    if (!src) return 0;
    // Negative sizes are refused, so no mirrored copies are made.
    if (!known_source_rop(rop) || to.width() < 0 || to.height() < 0 || from.width() < 0 || from.height() < 0) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    win::BOOL ok = 0;
    // The transfer runs inside the callback, so the view's pointer is used only while the source
    // surface is provided. transfer calls with_surface again for the target, so the two calls are
    // nested, possibly on the same surface.
    bool had_source = with_surface(*src, true, [&](paint::Surface& s, std::optional<Rect> bounds) {
        View v = view_of(s, bounds, src->state);
        // The source rectangle becomes surface coordinates here; the target stays logical until
        // transfer.
        ok = transfer(*dst, v, s, from.offset(v.origin.x, v.origin.y), to, rop);
    });
    if (!had_source) win::SetLastError(win::ERROR_INVALID_HANDLE);
    return had_source ? ok : 0;
}

// A DIB header read within `size` bytes, with its colour table and the
// size of its bits.
struct DibHead {
    // The header's own length, and so the offset at which the colour table starts.
    uint32_t size = 0;
    // Still as stored: a negative height marks a bitmap whose first row is the top one.
    int32_t width = 0, height = 0;
    int bit_count = 0;
    uint32_t compression = 0, clr_used = 0;
};

// The header in usable form: a positive height with the row order kept apart, and the colour table
// already turned into pixels.
struct Dib {
    DibHead head;
    int32_t width = 0, height = 0;  // height > 0
    bool bottom_up = true;
    std::vector<uint32_t> colors;    // 0x00RRGGBB
    // Bytes from one stored row to the next.
    size_t stride = 0;
};

// Only returns false on a bad header; setting the last error is left to the caller. The DC is
// needed for its palette when the table holds palette indexes.
bool read_dib_header(const void* info, size_t size, win::UINT usage, const DcObject& dc, Dib& dib) {
    if (!info || size < sizeof(win::BITMAPINFOHEADER)) return false;
    win::BITMAPINFOHEADER raw;
    // Copied out because the caller's memory may not be aligned for the structure.
    std::memcpy(&raw, info, sizeof raw);
    DibHead& h = dib.head;
    h = {raw.biSize.get(), raw.biWidth.get(), raw.biHeight.get(), raw.biBitCount.get(), raw.biCompression.get(),
         raw.biClrUsed.get()};
    const int bits = h.bit_count;
    // INT32_MIN is refused because it has no positive counterpart and the negation below would
    // overflow. Headers longer than 40 bytes pass, and the table is then sought behind their full
    // length.
    if (h.size < 40 || h.size > size || h.width <= 0 || h.height == 0 || h.height == INT32_MIN ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
        (h.compression != win::BI_RGB && !(h.compression == win::BI_BITFIELDS && bits == 32)))
        return false;
    dib.width = h.width;
    dib.bottom_up = h.height > 0;
    dib.height = h.height > 0 ? h.height : -h.height;
    dib.stride = dib_stride(dib.width, bits);
    if (bits <= 8) {
        // Zero stands for a full table: 2, 16 or 256 colours at 1, 4 or 8 bits.
        uint32_t count = h.clr_used ? h.clr_used : (1u << bits);
        if (count > (1u << bits)) return false;
        // Palette indexes take 2 bytes, colour entries 4.
        const size_t entry = usage == win::DIB_PAL_COLORS ? 2 : 4;
        size_t table = h.size;
        // A 40-byte header with 256 colour entries needs 40 + 1024 = 1064 bytes.
        if (table + count * entry > size) return false;
        const auto* p = static_cast<const unsigned char*>(info) + table;
        auto palette = HandleTable::global().find<PaletteObject>(dc.palette);
        for (uint32_t i = 0; i < count; ++i) {
            if (usage == win::DIB_PAL_COLORS) {
                uint16_t index;
                std::memcpy(&index, p + i * 2, 2);
                win::PALETTEENTRY e{};
                // Without a palette, or with an index beyond its end, the entry stays black.
                if (palette && index < palette->entries.size()) e = palette->entries[index];
                dib.colors.push_back(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
            } else {
                // Entries are stored blue, green, red, then an unused byte.
                dib.colors.push_back(uint32_t(p[i * 4 + 2]) << 16 | uint32_t(p[i * 4 + 1]) << 8 | p[i * 4]);
            }
        }
    }
    return true;
}

// The DIB's pixels as a surface (top row first).
bool decode_dib(const Dib& dib, const unsigned char* bits, size_t bits_size, paint::Surface& out) {
    if (dib.stride * static_cast<size_t>(dib.height) > bits_size) return false;
    uint32_t* px = out.pixels();
    const int32_t stride = out.stride_pixels();
    const int bpp = dib.head.bit_count;
    for (int32_t y = 0; y < dib.height; ++y) {
        // In a bottom-up DIB of height 3, the top row is read from stored row 2.
        const unsigned char* row = bits + dib.stride * static_cast<size_t>(dib.bottom_up ? dib.height - 1 - y : y);
        uint32_t* o = px + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < dib.width; ++x) {
            uint32_t v = 0;
            if (bpp == 32) v = uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4];
            else if (bpp == 24) v = uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
            else {
                int per = 8 / bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits the byte 0xA7 gives index
                // 10 for the first pixel (shift 4) and 7 for the second (shift 0).
                unsigned index = (row[x / per] >> ((per - 1 - x % per) * bpp)) & ((1u << bpp) - 1);
                // The table may be shorter than the bit depth allows; an index past its end gives
                // black.
                v = index < dib.colors.size() ? dib.colors[index] : 0;
            }
            o[x] = v;
        }
    }
    out.mark_dirty();
    return true;
}

}  // namespace

// Decodes the entire DIB into a temporary surface and transfers the wanted part. Success returns
// sheight, even if clipping left fewer rows visible.
int stretch_dibits(win::HDC handle, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                   const void* bits, size_t bits_size, const void* info, size_t info_size, win::UINT usage,
                   win::DWORD rop) {
    rop &= ~win::CAPTUREBLT;
    GdiGuard g(gdi_lock());
    auto dc = find_dc(handle);
    if (!dc) return 0;
    Dib dib;
    if (!read_dib_header(info, info_size, usage, *dc, dib) || !bits || !known_source_rop(rop) || width < 0 ||
        height < 0 || swidth < 0 || sheight < 0) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Tested before the surface is created, so an absurd header cannot ask for a huge allocation.
    if (dib.width > win::kMaxBitmapSide || dib.height > win::kMaxBitmapSide) {
        win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    paint::Surface image(dib.width, dib.height, 0);
    // A surface of another size than requested counts as a failed allocation; decoding into it
    // would write past its end.
    if (image.width() != dib.width || image.height() != dib.height) {
        win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (!decode_dib(dib, static_cast<const unsigned char*>(bits), bits_size, image)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A bottom-up DIB counts its source rows from the bottom.
    int32_t top = dib.bottom_up ? dib.height - (sy + sheight) : sy;
    // Bottom-up with height 100, sy 10 and sheight 20 makes top 70, so rows 70 to 89 of the
    // decoded image are used.
    Rect from{sx, top, sx + swidth, top + sheight};
    // The image has no DC behind it, so the origin is zero and all of it may be read.
    View v{image.pixels(), image.stride_pixels(), image.rect(), {0, 0}};
    if (!transfer(*dc, v, image, from, {x, y, x + width, y + height}, rop)) return 0;
    return sheight;
}

// With null bits it only fills in the header and returns the height. Otherwise it returns the
// number of rows written, which can be fewer than asked for.
int get_dibits(win::HDC handle, win::HBITMAP bitmap, win::UINT start, win::UINT lines, void* bits, size_t bits_size,
               void* info, size_t info_size, win::UINT) {
    GdiGuard g(gdi_lock());
    if (!find_dc(handle)) return 0;
    auto b = find_gdi<BitmapObject>(bitmap);
    if (!b) return 0;
    win::BITMAPINFOHEADER h{};
    if (!info || info_size < sizeof h) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(&h, info, sizeof h);
    const paint::Surface& s = b->surface;
    // Pixels are written at 24 or 32 bits only. A query without bits may carry any depth and is
    // answered with 32 unless it says 24.
    if (h.biSize.get() < 40 || (bits && h.biBitCount.get() != 24 && h.biBitCount.get() != 32)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int bpp = h.biBitCount.get() == 24 ? 24 : 32;
    const bool bottom_up = !bits || h.biHeight.get() >= 0;
    h.biWidth.set(s.width());
    h.biHeight.set(bottom_up ? s.height() : -s.height());
    h.biPlanes.set(1);
    h.biBitCount.set(static_cast<uint16_t>(bpp));
    h.biCompression.set(win::BI_RGB);
    const size_t stride = dib_stride(s.width(), bpp);
    h.biSizeImage.set(static_cast<uint32_t>(stride * static_cast<size_t>(s.height())));
    // The header goes back to the caller before any row is copied, even if no row follows.
    std::memcpy(info, &h, sizeof h);
    if (!bits) return s.height();
    auto* out = static_cast<unsigned char*>(bits);
    int copied = 0;
    for (win::UINT i = 0; i < lines; ++i) {
        // Summed in 64 bits so that a large start cannot wrap round to a valid row.
        uint64_t line = uint64_t(start) + i;  // scan line, counted from the DIB's first row
        if (line >= uint64_t(s.height())) break;
        // Only whole rows are written: with a stride of 12 and 30 bytes, two fit.
        if ((uint64_t(i) + 1) * stride > bits_size) break;
        int32_t y = bottom_up ? s.height() - 1 - int32_t(line) : int32_t(line);
        const uint32_t* in = s.pixels() + static_cast<size_t>(y) * s.stride_pixels();
        unsigned char* row = out + static_cast<size_t>(i) * stride;
        // Clears what the loop does not write: the padding at the row's end and the fourth byte of
        // 32-bit pixels.
        std::memset(row, 0, stride);
        for (int32_t x = 0; x < s.width(); ++x) {
            uint32_t v = in[x];
            unsigned char* p = row + static_cast<size_t>(x) * (bpp / 8);
            p[0] = v & 0xFF;
            p[1] = v >> 8 & 0xFF;
            p[2] = v >> 16 & 0xFF;
        }
        ++copied;
    }
    return copied;
}

}  // namespace qvplat::gdi

namespace win {

using namespace qvplat::gdi;

// The win:: forms trust the header's sizes.
constexpr size_t kTrusted = SIZE_MAX / 4;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return blit(dest, {x, y, x + width, y + height}, source, {sx, sy, sx + width, sy + height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth, int sheight,
                DWORD rop) {
    return blit(dest, {x, y, x + width, y + height}, source, {sx, sy, sx + swidth, sy + sheight}, rop);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  const void* bits, const void* info, UINT usage, DWORD rop) {
    // This form receives no sizes, so the limit is one that the checks practically never reach.
    // The quarter of SIZE_MAX leaves room for sums. The caller's memory must really hold what the
    // header describes.
    return stretch_dibits(dc, x, y, width, height, sx, sy, swidth, sheight, bits, kTrusted, info,
                          kTrusted, usage, rop);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, void* info, UINT usage) {
    // Here too the caller must provide room for all the lines it asks for.
    return get_dibits(dc, bitmap, start, lines, bits, kTrusted, info, kTrusted, usage);
}

}  // namespace win
