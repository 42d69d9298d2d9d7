// LoadImage, LoadBitmap, LoadIcon and DestroyIcon: pictures from files,
// from the module's resource folders, and the system icons by number.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "../gdi/gdi_objects.h"
#include "image_internal.h"
#include "qvplat/memory.h"
#include "qvplat/paths.h"
#include "qvplat/resources.h"
#include "qvplat/window.h"

namespace qvplat::image {
namespace {

// Loads bitmaps, icons and cursors from files, module resources or a set of icons drawn in code,
// and enters them as GDI objects or handles. LoadImageA does the work for the other load calls: it
// settles the size, takes the system pictures on a separate path, and otherwise fetches the bytes,
// decodes them, scales the picture and registers it. Icons marked shared outlive DestroyIcon,
// while the copies made by copy_icon do not. Failures return 0, with the last error set here or
// left to the resource functions.
constexpr uint32_t kIdiApplication = 32512, kIdiWinLogo = 32517;
constexpr int32_t kIconSide = 32;

// Windows passes a numeric resource id in place of the name pointer, as a value below 0x10000.
// Such a pointer must not be read, so this test comes before any use of the name as text.
bool is_number(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// Number 101 becomes "#101", the text form of a numeric resource name.
std::string resource_name(const char* name) {
    if (is_number(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

// A picture scaled to w x h, sampling the nearest pixel.
Image scaled(const Image& in, int32_t w, int32_t h) {
    // A size that is already right, or not positive, returns an unchanged copy.
    if ((w == in.width && h == in.height) || w <= 0 || h <= 0) return in;
    // Source positions are worked out in 64 bits and rounded down: going from 16 to 32 wide, x = 5
    // reads column 5 * 16 / 32 = 2. Since x stays below w, the column stays below in.width.
    Image out{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out.argb[size_t(y) * w + x] = in.argb[size_t(int64_t(y) * in.height / h) * in.width + int64_t(x) * in.width / w];
    return out;
}

// The marks on the message-box icons, six by ten cells of two pixels each.
constexpr const char* kQuestionMark[] = {".####.", "##..##", "....##", "...##.", "..##..",
                                         "..##..", "......", "..##..", "..##..", "......"};
constexpr const char* kInformationMark[] = {"..##..", "..##..", "......", ".###..", "..##..",
                                            "..##..", "..##..", "..##..", ".####.", "......"};
constexpr const char* kExclamationMark[] = {"..##..", "..##..", "..##..", "..##..", "..##..",
                                            "..##..", "......", "..##..", "..##..", "......"};

// Whether the mark covers pixel (x, y) of an icon, the mark's top left at (left, top).
bool mark_at(const char* const* mark, int left, int top, int x, int y) {
    const int cx = (x - left) / 2, cy = (y - top) / 2;
    // The comparisons with left and top are needed besides the cell limits: division rounds toward
    // zero, so a pixel one to the left of the mark also gives cell 0.
    if (x < left || y < top || cx >= 6 || cy >= 10) return false;
    return mark[cy][cx] == '#';
}

// The drawn system icons: a shape in the icon's colour on transparency; the
// message-box icons bear their mark (a white cross on the red hand, a white
// question mark and "i" on blue, a black exclamation mark on the yellow
// triangle).
Image system_icon(uint32_t id) {
    Image img{kIconSide, kIconSide, std::vector<uint32_t>(kIconSide * kIconSide, 0)};
    static const uint32_t colours[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF, 0xFFFFFF00, 0xFF0000FF, 0xFF00A000};
    // Requires an id from kIdiApplication to kIdiWinLogo, one for each colour; LoadImageA checks
    // the range before calling.
    const uint32_t colour = colours[id - kIdiApplication];
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x) {
            const int dx = x - 16, dy = y - 16;
            // The triangle widens by one pixel on each side for every two rows, from |dx| <= 1 at
            // y = 4 to |dx| <= 14 at y = 31. The logo leaves column and row 16 empty, which splits
            // it into four panes. The last case is a disc of radius 14.
            bool inside = id == kIdiApplication ? (x >= 2 && x < 30 && y >= 4 && y < 28)
                          : id == 32515         ? (y >= 4 && std::abs(dx) * 2 <= y - 2)  // a triangle
                          : id == kIdiWinLogo   ? (x >= 4 && x < 28 && y >= 4 && y < 28 && x != 16 && y != 16)
                                                : dx * dx + dy * dy < 196;
            if (!inside) continue;
            uint32_t c = colour;
            if (id == kIdiApplication && y < 9) c = 0xFF000080;  // the title bar
            // Comes after the title bar colour, so the frame also covers the ends of the bar.
            if (id == kIdiApplication && (x == 2 || x == 29 || y == 27)) c = 0xFF000000;
            // Both diagonals, three pixels thick, within 7 pixels of the centre.
            const bool cross = std::abs(dx) <= 7 && std::abs(dy) <= 7 && (std::abs(dx - dy) <= 1 || std::abs(dx + dy) <= 1);
            if ((id == 32513 && cross) || (id == 32514 && mark_at(kQuestionMark, 10, 6, x, y)) ||
                (id == 32516 && mark_at(kInformationMark, 10, 6, x, y)))
                c = 0xFFFFFFFF;
            if (id == 32515 && mark_at(kExclamationMark, 10, 10, x, y)) c = 0xFF000000;
            img.argb[size_t(y) * kIconSide + x] = c;
        }
    return img;
}

// The bytes of a picture named by a file or a module resource.
bool picture_bytes(win::HINSTANCE instance, const char* name, win::UINT type, win::UINT flags,
                   std::vector<unsigned char>& data) {
    if (flags & win::LR_LOADFROMFILE) {
        if (is_number(name)) {
            win::SetLastError(win::ERROR_INVALID_PARAMETER);
            return false;
        }
        std::ifstream in(native_path(name), std::ios::binary);
        if (!in) {
            win::SetLastError(win::ERROR_FILE_NOT_FOUND);
            return false;
        }
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    static const char* const folders[] = {"BITMAP", "ICON", "CURSOR"};
    std::string rname = resource_name(name);
    // `type` indexes the folder names directly, so it must be IMAGE_BITMAP, IMAGE_ICON or
    // IMAGE_CURSOR; LoadImageA refuses larger values.
    win::HANDLE found = win::FindResourceA(instance, rname.c_str(), folders[type]);
    if (!found) return false;
    win::HANDLE loaded = win::LoadResource(instance, found);
    uint32_t address = loaded ? win::LockResource(loaded) : 0;
    if (!address) return false;
    // LockResource yields a 32-bit address, which has to be turned into a pointer before the bytes
    // can be copied out.
    const auto* p = static_cast<const unsigned char*>(address_pointer(address));
    data.assign(p, p + win::SizeofResource(instance, found));
    return true;
}

void fail_for(Status s) {
    win::SetLastError(s == Status::TooLarge ? win::ERROR_NOT_ENOUGH_MEMORY : win::ERROR_INVALID_DATA);
}

// A shared icon is one that DestroyIcon leaves in the table. Returns 0 with the last error set
// when the table gives no handle.
win::HANDLE enter_icon(const Image& img, bool cursor, bool shared) {
    auto icon = std::make_shared<gdi::IconObject>();
    icon->cursor = cursor;
    icon->shared = shared;
    icon->width = img.width;
    icon->height = img.height;
    icon->argb = img.argb;
    win::HANDLE h = HandleTable::global().insert(icon);
    if (!h) win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

}  // namespace

win::HBITMAP bitmap_of(const Image& img) {
    auto b = std::make_shared<gdi::BitmapObject>(img.width, img.height);
    // A surface whose size differs from the one asked for means that its memory could not be had;
    // writing the pixels would then run outside it.
    if (b->surface.width() != img.width || b->surface.height() != img.height) {
        win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    uint32_t* px = b->surface.pixels();
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x)
            px[size_t(y) * b->surface.stride_pixels() + x] = img.argb[size_t(y) * img.width + x] & 0xFFFFFF;
    b->surface.mark_dirty();
    // The lock is needed only for entering the object; until then no other thread can reach the
    // new bitmap.
    gdi::GdiGuard g(gdi::gdi_lock());
    return gdi::enter_object(std::move(b));
}

}  // namespace qvplat::image

namespace qvplat::gdi {

// A width or height of 0 or less keeps the icon's own. The copy stays a cursor if the source was
// one, and is never shared, so DestroyIcon frees it.
win::HANDLE copy_icon(const IconObject& icon, int32_t width, int32_t height) {
    image::Image img{icon.width, icon.height, icon.argb};
    return image::enter_icon(image::scaled(img, width > 0 ? width : icon.width, height > 0 ? height : icon.height),
                             icon.cursor, false);
}

}  // namespace qvplat::gdi

namespace win {

using namespace qvplat::image;

HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height, UINT flags) {
    if (!name || type > IMAGE_CURSOR || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool icon = type != IMAGE_BITMAP;
    // The default size fills in only the sides given as 0, and does not apply to bitmaps.
    if (icon && (flags & LR_DEFAULTSIZE)) {
        if (!width) width = kIconSide;
        if (!height) height = kIconSide;
    }
    Image img;
    if (!instance && !(flags & LR_LOADFROMFILE)) {
        // The system's own pictures by number.
        auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
        // System cursors are handed over to LoadCursorA; only icons are drawn here.
        if (type == IMAGE_CURSOR && is_number(name)) return LoadCursorA(0, id);
        if (type != IMAGE_ICON || !is_number(name) || id < kIdiApplication || id > kIdiWinLogo) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return 0;
        }
        img = system_icon(id);
        if (width || height) img = scaled(img, width ? width : kIconSide, height ? height : kIconSide);
        // System icons are entered as shared whether or not LR_SHARED was given.
        return enter_icon(img, false, true);
    }
    std::vector<unsigned char> data;
    if (!picture_bytes(instance, name, type, flags, data)) return 0;
    std::span<const unsigned char> bytes(data);
    // The larger requested side guides the choice of entry; with both at 0 the largest picture is
    // taken. Bitmap data opening with "BM" has a file header, while resource data normally begins
    // with the DIB header. The two cannot be confused: "BM" read as a header size is at least
    // 19778, which read_dib refuses.
    Status s = icon ? decode_ico(bytes, std::max(width, height), img)
                    : (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' ? decode_bmp(bytes, img)
                                                                                 : decode_dib(bytes, img));
    if (s != Status::Ok) {
        fail_for(s);
        return 0;
    }
    // Tested before the call to scaled below, which allocates width times height pixels.
    if (width > kMaxImageSide || height > kMaxImageSide) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // Each side given as 0 keeps the picture's own, without regard to proportion: a 64 by 32
    // picture loaded with width 32 and height 0 becomes 32 by 32.
    img = scaled(img, width ? width : img.width, height ? height : img.height);
    return icon ? enter_icon(img, type == IMAGE_CURSOR, (flags & LR_SHARED) != 0) : bitmap_of(img);
}

// Without an instance this fails, because the system pictures of LoadImageA are icons and cursors
// only.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) { return LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0); }

HICON LoadIconA(HINSTANCE instance, const char* name) {
    return LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

BOOL DestroyIcon(HICON icon) {
    auto i = qvplat::HandleTable::global().find<qvplat::gdi::IconObject>(icon);
    if (!i) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Destroying a shared icon reports success but keeps it, since other holders may have the same
    // handle.
    if (!i->shared) qvplat::HandleTable::global().erase(icon);
    return 1;
}

}  // namespace win
