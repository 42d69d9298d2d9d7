// Our own readers of BMP files, packed DIBs and ICO/CUR files. Every read is
// checked against the data's end; sizes are checked before any allocation.
#include <cstring>

#include "qvplat/image.h"

namespace qvplat::image {
namespace {

using Bytes = std::span<const unsigned char>;

// Turns BMP files, packed DIBs and ICO or CUR files into 0xAARRGGBB pixels with the top row first.
// decode_any picks a decoder by the opening bytes; the decoders here locate the DIB inside their
// container and pass it to read_dib, except that an icon entry holding a PNG goes to decode_png.
// read_dib finishes its size and bounds checks before it writes to the output, so a refused DIB
// leaves the caller's image untouched. The two small readers use memcpy because a field may lie at
// an unaligned address, and they leave the bounds check to their callers.
uint32_t u32_at(Bytes b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t u16_at(Bytes b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// The shift and width of a colour mask (for 16- and 32-bit bitfields).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};
// Counts the zero bits below the lowest run of ones, then the run itself: 0x7C00 gives shift 10
// and 5 bits. A zero mask has to return early, because the first loop would never end on it.
Channel channel(uint32_t mask) {
    Channel c{mask, 0, 0};
    if (!mask) return c;
    while (!(mask & 1)) mask >>= 1, ++c.shift;
    while (mask & 1) mask >>= 1, ++c.bits;
    return c;
}
uint32_t scale(uint32_t v, const Channel& c) {
    if (!c.mask) return 0;
    v = (v & c.mask) >> c.shift;
    // Narrow channels are stretched with rounding so that full scale reaches 255: of five bits, 31
    // gives (7905 + 15) / 31 = 255 and 16 gives 132. Channels wider than eight bits keep their top
    // eight.
    return c.bits >= 8 ? v >> (c.bits - 8) : (v * 255 + ((1u << c.bits) - 1) / 2) / ((1u << c.bits) - 1);
}

// A DIB whose header starts at `header` of `b`. `pixels_at` is where its
// bits start (0: right after the header, masks and colour table). `icon`:
// the height counts the colour rows and the AND mask rows, which follow.
Status read_dib(Bytes b, size_t header, size_t pixels_at, bool icon, Image& out) {
    if (b.size() < header + 12) return Status::Corrupt;
    const uint32_t head_size = u32_at(b, header);
    int32_t width, height;
    int bpp;
    uint32_t compression = 0, colors_used = 0;
    bool core = head_size == 12;
    if (core) {
        // The 12-byte header has 16-bit sizes and neither a compression nor a colour count field,
        // so those two keep their zero defaults.
        width = u16_at(b, header + 4);
        height = static_cast<int16_t>(u16_at(b, header + 6));
        bpp = u16_at(b, header + 10);
    } else {
        if (head_size < 40 || head_size > 124 || b.size() < header + head_size) return Status::Corrupt;
        std::memcpy(&width, b.data() + header + 4, 4);
        std::memcpy(&height, b.data() + header + 8, 4);
        bpp = u16_at(b, header + 14);
        compression = u32_at(b, header + 16);
        colors_used = u32_at(b, header + 32);
    }
    if (width <= 0 || height == 0 || height == INT32_MIN) return Status::Corrupt;
    const bool bottom_up = height > 0;
    int64_t rows = bottom_up ? height : -static_cast<int64_t>(height);
    // A stored height of 64 means 32 colour rows and 32 mask rows. A stored height of 1 halves to
    // 0 and is refused by the next test.
    if (icon) rows /= 2;
    if (rows <= 0) return Status::Corrupt;
    if (width > kMaxImageSide || rows > kMaxImageSide) return Status::TooLarge;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Status::Corrupt;
    if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32))) return Status::Corrupt;
    // Colour masks: after a 40-byte header, or inside a larger one.
    size_t after = header + head_size;
    Channel r{0xFF0000, 16, 8}, g{0xFF00, 8, 8}, bl{0xFF, 0, 8}, a{};
    if (bpp == 16 && compression == 0) r = channel(0x7C00), g = channel(0x3E0), bl = channel(0x1F);
    if (compression == 3) {
        size_t masks = head_size == 40 ? after : header + 40;
        if (b.size() < masks + 12) return Status::Corrupt;
        r = channel(u32_at(b, masks));
        g = channel(u32_at(b, masks + 4));
        bl = channel(u32_at(b, masks + 8));
        if (head_size >= 56) a = channel(u32_at(b, header + 52));
        // Only behind a 40-byte header do the masks take room of their own; in a longer header
        // they are already counted in head_size.
        if (head_size == 40) after += 12;
    }
    std::vector<uint32_t> table;
    if (bpp <= 8) {
        // A stored count of 0 stands for the full table, 16 entries at 4 bits per pixel.
        uint32_t count = colors_used ? colors_used : (1u << bpp);
        if (count > 256) return Status::Corrupt;
        const size_t entry = core ? 3 : 4;
        if (b.size() < after + count * entry) return Status::Corrupt;
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char* e = b.data() + after + i * entry;
            table.push_back(0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
        }
        after += count * entry;
    }
    if (!pixels_at) pixels_at = after;
    // Rows are padded to whole four-byte units: 5 pixels of 24 bits are 120 bits, rounded up to
    // 128, so 16 bytes.
    const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    const size_t mask_stride = ((size_t(width) + 31) / 32) * 4;
    const size_t need = stride * rows + (icon ? mask_stride * rows : 0);
    // The start is tested first so that the subtraction cannot wrap below zero.
    if (pixels_at > b.size() || b.size() - pixels_at < need) return Status::Corrupt;
    out.width = width;
    out.height = static_cast<int32_t>(rows);
    out.argb.assign(size_t(width) * rows, 0);
    bool any_alpha = false;
    for (int64_t y = 0; y < rows; ++y) {
        // A positive height stores the last row first, so output row 0 is read from stored row
        // rows - 1.
        const unsigned char* row = b.data() + pixels_at + stride * size_t(bottom_up ? rows - 1 - y : y);
        uint32_t* o = out.argb.data() + size_t(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t v;
            if (bpp == 24) {
                v = 0xFF000000u | uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
            } else if (bpp == 32 || bpp == 16) {
                uint32_t raw = bpp == 32 ? u32_at(Bytes(row, stride), size_t(x) * 4) : u16_at(Bytes(row, stride), size_t(x) * 2);
                // Alpha comes from the file's own mask if there is one, else from the top byte of
                // an uncompressed 32-bit icon pixel; other pixels are opaque.
                uint32_t alpha = a.mask ? scale(raw, a) : (bpp == 32 && icon && compression == 0 ? raw >> 24 : 0xFF);
                if (alpha != 0xFF) any_alpha = true;
                v = alpha << 24 | scale(raw, r) << 16 | scale(raw, g) << 8 | scale(raw, bl);
            } else {
                int per = 8 / bpp;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 is shifted by 0
                // and takes the low half of byte 0. An index past a short table becomes opaque
                // black.
                unsigned index = (row[x / per] >> ((per - 1 - x % per) * bpp)) & ((1u << bpp) - 1);
                v = index < table.size() ? table[index] : 0xFF000000u;
            }
            o[x] = v;
        }
    }
    // An icon without an alpha channel of its own takes its transparency from the AND mask.
    if (icon && !any_alpha) {
        const size_t masks = pixels_at + stride * rows;
        for (int64_t y = 0; y < rows; ++y) {
            // The mask rows run in the same direction as the colour rows. A set bit clears only
            // the alpha and keeps the colour.
            const unsigned char* row = b.data() + masks + mask_stride * size_t(bottom_up ? rows - 1 - y : y);
            for (int32_t x = 0; x < width; ++x)
                if (row[x / 8] & (0x80 >> (x % 8))) out.argb[size_t(y) * width + x] &= 0x00FFFFFF;
        }
    }
    return Status::Ok;
}

}  // namespace

Status decode_bmp(Bytes b, Image& out) {
    if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return Status::Corrupt;
    // The offset at byte 10 counts from the start of the file, as pixels_at does, and its 0 also
    // means "right after the headers".
    return read_dib(b, 14, u32_at(b, 10) == 0 ? 0 : u32_at(b, 10), false, out);
}

Status decode_dib(Bytes b, Image& out) { return read_dib(b, 0, 0, false, out); }

Status decode_ico(Bytes b, int want, Image& out) {
    if (b.size() < 6 || u16_at(b, 0) != 0 || (u16_at(b, 2) != 1 && u16_at(b, 2) != 2)) return Status::Corrupt;
    const unsigned count = u16_at(b, 4);
    if (count == 0 || b.size() < 6 + size_t(count) * 16) return Status::Corrupt;
    unsigned best = 0;
    int best_side = -1;
    for (unsigned i = 0; i < count; ++i) {
        int side = b[6 + i * 16] ? b[6 + i * 16] : 256;
        // With a wanted size the nearest width wins, otherwise the largest. Ties keep the earlier
        // entry, and the first entry is taken whatever its size because best_side is still -1.
        bool better = want > 0 ? std::abs(side - want) < std::abs(best_side - want) : side > best_side;
        if (best_side < 0 || better) best = i, best_side = side;
    }
    const size_t entry = 6 + size_t(best) * 16;
    const uint32_t size = u32_at(b, entry + 8), offset = u32_at(b, entry + 12);
    // Comparing size with the room left after offset avoids adding two file-supplied 32-bit
    // values, whose sum could wrap.
    if (offset > b.size() || size > b.size() - offset) return Status::Corrupt;
    Bytes data = b.subspan(offset, size);
    if (data.size() >= 8 && std::memcmp(data.data(), "\x89PNG", 4) == 0) return decode_png(data, out);
    return read_dib(data, 0, 0, true, out);
}

Status decode_any(Bytes b, Image& out) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return decode_bmp(b, out);
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1A\n", 8) == 0) return decode_png(b, out);
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return decode_jpeg(b, out);
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return decode_gif(b, out);
    // The icon signature is little more than zeros and a small number, so it is tried after the
    // more distinctive ones. A wanted size of 0 picks the largest picture.
    if (b.size() >= 4 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0) return decode_ico(b, 0, out);
    return Status::Unknown;
}

}  // namespace qvplat::image
