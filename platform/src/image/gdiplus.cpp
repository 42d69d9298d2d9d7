// The GDI+ flat API: start-up tokens, images and bitmaps loaded from files
// named in UTF-16, Windows bitmaps made from them. Tokens and images are
// handles of the handle table. While no token is live every load answers
// GdiplusNotInitialized; a shutdown of a token that is not live does nothing.
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "image_internal.h"
#include "qvplat/handles.h"
#include "qvplat/paths.h"

namespace qvplat::image {
namespace {

// Implements the flat calls that start GDI+, load a picture from a file and turn it into a GDI
// bitmap. A load needs at least one live token, converts the UTF-16 name to UTF-8, reads the whole
// file, lets decode_any recognise the format and enters the result in the global handle table. The
// handle is then used to make bitmaps until GdipDisposeImage erases it. The token set is shared by
// all threads behind its own mutex.
struct GdiplusImage final : HandleObject {
    const char* kind() const override { return "GDI+ image"; }
    Image image;
    bool bitmap = false;
};

struct Tokens {
    std::mutex lock;
    // Each start-up adds a token of its own, so GDI+ counts as started until the last of them has
    // been shut down.
    std::set<uint32_t> live;
    uint32_t next = 0x5A1;
};
Tokens& tokens() {
    static Tokens t;
    return t;
}

// Takes the lock itself, so it must not be called by code that already holds it: std::mutex is not
// recursive.
bool started() {
    std::lock_guard g(tokens().lock);
    return !tokens().live.empty();
}

// UTF-16 (native order) to UTF-8, up to the terminating 0 within `units`;
// false when there is none or a surrogate is unpaired.
bool utf8_of(const char16_t* name, size_t units, std::string& out) {
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = name[i];
        if (c == 0) return true;
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= units || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F)), out += char(0x80 | (c >> 6 & 0x3F)),
                out += char(0x80 | (c & 0x3F));
    }
    return false;
}

}  // namespace

// `size` is in bytes and includes the terminating 0; an odd last byte is dropped. Null arguments
// are refused before the token test, so they answer InvalidParameter even when GDI+ is not
// started.
win::GpStatus load_from_file(const void* name, size_t size, uint32_t* image, bool bitmap) {
    if (!name || !image) return win::InvalidParameter;
    if (!started()) return win::GdiplusNotInitialized;
    std::u16string units(size / 2, u'\0');
    // Copying into a u16string gives aligned units whatever the alignment of `name`.
    std::memcpy(units.data(), name, units.size() * 2);
    std::string file;
    if (!utf8_of(units.data(), units.size(), file) || file.empty()) return win::InvalidParameter;
    std::ifstream in(native_path(file), std::ios::binary);
    if (!in) return win::FileNotFound;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto object = std::make_shared<GdiplusImage>();
    object->bitmap = bitmap;
    switch (decode_any(data, object->image)) {
        case Status::Ok: break;
        case Status::Unknown: return win::UnknownImageFormat;
        case Status::TooLarge:
        // Damaged and oversized pictures share one answer; only an unrecognised signature gets
        // UnknownImageFormat.
        case Status::Corrupt: return win::OutOfMemory;
    }
    *image = HandleTable::global().insert(object);
    return *image ? win::Ok : win::OutOfMemory;
}

}  // namespace qvplat::image

namespace win {

using namespace qvplat::image;
using qvplat::HandleTable;

GpStatus GdiplusStartup(uint32_t* token, const GdiplusStartupInput* input, void*) {
    if (!token || !input) return InvalidParameter;
    // Any version but 1 is refused before a token is issued, so a failed start needs no shutdown.
    if (input->GdiplusVersion.get() != 1) return UnsupportedGdiplusVersion;
    std::lock_guard g(tokens().lock);
    *token = tokens().next++;
    tokens().live.insert(*token);
    return Ok;
}

void GdiplusShutdown(uint32_t token) {
    std::lock_guard g(tokens().lock);
    tokens().live.erase(token);
}

GpStatus GdipLoadImageFromFile(const char16_t* file, uint32_t* image) {
    size_t n = 0;
    while (file && file[n]) ++n;
    // Counts the terminating 0 as well, because utf8_of fails without one. A null name leaves n at
    // 0 and is refused by load_from_file.
    return load_from_file(file, (n + 1) * 2, image, false);
}

GpStatus GdipCreateBitmapFromFile(const char16_t* file, uint32_t* bitmap) {
    size_t n = 0;
    while (file && file[n]) ++n;
    return load_from_file(file, (n + 1) * 2, bitmap, true);
}

GpStatus GdipCreateHBITMAPFromBitmap(uint32_t bitmap, HBITMAP* result, uint32_t background) {
    if (!result) return InvalidParameter;
    auto object = HandleTable::global().find<GdiplusImage>(bitmap);
    if (!object) return InvalidParameter;
    // Works on a copy, so the image keeps its alpha and can be blended again over another
    // background.
    Image blended = object->image;
    for (uint32_t& p : blended.argb) {
        const uint32_t a = p >> 24, keep = 255 - a;
        // Weights picture and background by alpha and rounds: alpha 128, colour 200 over 100 gives
        // (25600 + 12700 + 127) / 255 = 150. The lambda reads p by reference, so p may be replaced
        // only once all three channels are mixed.
        auto mix = [&](int shift) { return ((p >> shift & 0xFF) * a + (background >> shift & 0xFF) * keep + 127) / 255; };
        p = 0xFF000000u | mix(16) << 16 | mix(8) << 8 | mix(0);
    }
    *result = bitmap_of(blended);
    return *result ? Ok : OutOfMemory;
}

GpStatus GdipDisposeImage(uint32_t image) {
    // The typed look-up comes before the erase because the same table also holds objects of other
    // kinds, such as icons.
    if (!HandleTable::global().find<GdiplusImage>(image)) return InvalidParameter;
    HandleTable::global().erase(image);
    return Ok;
}

GpStatus GdipDeleteGraphics(uint32_t) {
    // No GDI+ graphics object is ever made here.
    return InvalidParameter;
}

void GdipFree(uint32_t) {}

}  // namespace win
