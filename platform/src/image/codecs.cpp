// PNG, JPEG and GIF decoding through libpng, libjpeg and giflib, from
// memory. A picture's size is checked before its pixels are allocated.
#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "qvplat/image.h"

namespace qvplat::image {
namespace {

using Bytes = std::span<const unsigned char>;

// Decodes PNG, JPEG and GIF data held in memory into 0xAARRGGBB pixels, top row first. Each
// decoder reads the header, refuses sizes over kMaxImageSide, then allocates and fills the output.
// The libraries report failure in different ways: libpng by return value, libjpeg through a
// callback that must not return and so jumps back into decode_jpeg, giflib by codes that
// decode_gif funnels through one closing lambda. When decoding fails after allocation the pixels
// are cleared, but the width and height already written stay.
bool too_large(uint64_t w, uint64_t h) { return w > uint64_t(kMaxImageSide) || h > uint64_t(kMaxImageSide); }

struct JpegError {
    // Has to stay the first member: jpeg_fail casts the jpeg_error_mgr pointer it finds in
    // info->err back to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump lands at the setjmp in decode_jpeg,
// which must still be active, so this handler only works for calls made from there.
[[noreturn]] void jpeg_fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Warnings and trace messages are swallowed, so damage that libjpeg can recover from does not fail
// the picture.
void jpeg_quiet(j_common_ptr, int) {}

struct GifSource {
    Bytes bytes;
    size_t at = 0;
};

// Hands giflib the next bytes and advances `at`, which never passes the end. Near the end it
// returns fewer bytes than asked, which giflib takes as a read error.
int gif_read(GifFileType* gif, GifByteType* to, int n) {
    auto* s = static_cast<GifSource*>(gif->UserData);
    size_t take = std::min(static_cast<size_t>(n), s->bytes.size() - s->at);
    std::memcpy(to, s->bytes.data() + s->at, take);
    s->at += take;
    return static_cast<int>(take);
}

}  // namespace

Status decode_png(Bytes b, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) return Status::Corrupt;
    if (too_large(image.width, image.height) || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        // png_image_free releases libpng's internal state only; the width and height in the struct
        // can still be read here.
        return image.width == 0 || image.height == 0 ? Status::Corrupt : Status::TooLarge;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.argb.assign(size_t(image.width) * image.height, 0);
    // The row stride of 0 means tightly packed rows, which is how argb is laid out.
    if (!png_image_finish_read(&image, nullptr, out.argb.data(), 0, nullptr)) {
        png_image_free(&image);
        out.argb.clear();
        return Status::Corrupt;
    }
    return Status::Ok;
}

Status decode_jpeg(Bytes b, Image& out) {
    jpeg_decompress_struct info{};
    JpegError error{};
    std::vector<unsigned char> row;  // made before the jump point: a failure does not skip its destructor
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_fail;
    error.manager.emit_message = jpeg_quiet;
    // Set before jpeg_create_decompress because that call can fail too. jpeg_destroy_decompress
    // copes with the zero-initialised struct if nothing was created yet.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        out.argb.clear();
        return Status::Corrupt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, b.data(), static_cast<unsigned long>(b.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return Status::Corrupt;
    }
    if (too_large(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return Status::TooLarge;
    }
    // Asking for RGB makes greyscale files come out as three bytes per pixel too, which the copy
    // loop below relies on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int32_t>(info.output_width);
    out.height = static_cast<int32_t>(info.output_height);
    out.argb.assign(size_t(out.width) * out.height, 0);
    row.resize(size_t(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const JDIMENSION y = info.output_scanline;
        // Leaving the loop early makes jpeg_finish_decompress raise an error for the unread rows,
        // so the result is Corrupt through the jump.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint32_t* o = out.argb.data() + size_t(y) * out.width;
        for (int32_t x = 0; x < out.width; ++x)
            o[x] = 0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Status::Ok;
}

Status decode_gif(Bytes b, Image& out) {
    GifSource source{b, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gif_read, &error);
    if (!gif) return Status::Corrupt;
    // Every return after a successful open goes through this lambda, so the GIF handle is closed
    // exactly once.
    auto done = [&](Status s) {
        DGifCloseFile(gif, &error);
        if (s != Status::Ok) out.argb.clear();
        return s;
    };
    if (gif->SWidth <= 0 || gif->SHeight <= 0) return done(Status::Corrupt);
    if (too_large(gif->SWidth, gif->SHeight)) return done(Status::TooLarge);
    int transparent = -1;
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return done(Status::Corrupt);
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return done(Status::Corrupt);
            // In a graphics control block ext[0] is the length, bit 0 of ext[1] says whether a
            // transparent index is present, and ext[4] is that index. It applies to the image that
            // follows.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
            // The remaining sub-blocks must be read through, or the next record type would be
            // taken from the middle of this extension.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return done(Status::Corrupt);
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) return done(Status::Corrupt);
            const GifImageDesc& d = gif->Image;
            if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 || d.Left + d.Width > gif->SWidth ||
                d.Top + d.Height > gif->SHeight)
                return done(Status::Corrupt);
            // The image's own colour table takes precedence over the one shared by the whole file.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map) return done(Status::Corrupt);
            out.width = gif->SWidth;
            out.height = gif->SHeight;
            // The output has the size of the whole screen and starts transparent, so the area
            // around a smaller image stays transparent.
            out.argb.assign(size_t(out.width) * out.height, 0);
            std::vector<GifPixelType> line(size_t(d.Width));
            // Interlaced rows come in four passes.
            static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            // Row numbers in the order the file stores them. An interlaced image of 5 rows gives
            // 0, 4, 2, 1, 3.
            std::vector<int> order;
            if (d.Interlace)
                for (int pass = 0; pass < 4; ++pass)
                    for (int y = start[pass]; y < d.Height; y += step[pass]) order.push_back(y);
            else
                for (int y = 0; y < d.Height; ++y) order.push_back(y);
            for (int y : order) {
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return done(Status::Corrupt);
                uint32_t* o = out.argb.data() + size_t(d.Top + y) * out.width + d.Left;
                for (int x = 0; x < d.Width; ++x) {
                    int index = line[x];
                    if (index == transparent || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    o[x] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
                }
            }
            // Only the first image is decoded; later frames of an animation are not read.
            return done(Status::Ok);
        }
    } while (record != TERMINATE_RECORD_TYPE);
    return done(Status::Corrupt);
}

}  // namespace qvplat::image
