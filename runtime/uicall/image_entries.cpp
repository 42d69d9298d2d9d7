// Picture wrappers of QV_API: one descriptor per entry on the wrapper
// engine. Names are read within the caller's items; the icon name of
// QX_LOADICON is a number below 65536 or the 32-bit address of a text in
// live global memory (else 87).
#include "runtime/uicall/image_entries.h"

#include <cstring>
#include <string>

#include "qvplat/image.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;

constexpr ItemSpec kName = item::area(1024);

// The picture's name, the instance and the handle: both lines of the loads.
constexpr Value kNameInstanceHandle[] = {val::text(1, 3, 20), val::hex(2, 2), val::result(3, 'H')};

// Serves both QX_LOADBITMAP and QX_LOADIMAGE, so both layouts must keep the instance in item 2 and
// the name in item 3. The std::string copy supplies the closing NUL that LoadImageA needs, since
// the item's text is bounded by its size.
int32_t load(Call& c, win::UINT type, int width, int height, win::UINT flags) {
    std::string name(c.items.text(3, c.items.size(3)));
    return static_cast<int32_t>(win::LoadImageA(c.items.u32(2), name.c_str(), type, width, height, flags));
}

// Goes through LoadImageA with zero width, height and flags, which loads a bitmap resource at its
// own size; no flag asks for a file, so the name is looked up in the instance.
constexpr Wrapper kLoadBitmap{
    .name = "QX_LOADBITMAP",
    .items = {REC, N, kName, R},
    .pre_text = "LoadBitmap",
    .call = [](Call& c) { return load(c, win::IMAGE_BITMAP, 0, 0, 0); },
    .ok = {"LoadBitmap    (Name/hInst/hBitmap)", {kNameInstanceHandle[0], kNameInstanceHandle[1], kNameInstanceHandle[2]}},
    .bad = {">LoadBitmap   (Name/hInst/hBitmap)", {kNameInstanceHandle[0], kNameInstanceHandle[1], kNameInstanceHandle[2]}},
};

// Item 3 is a plain number here, not a text area as in the other two loads, because it has to
// carry either a resource number or an address.
constexpr Wrapper kLoadIcon{
    .name = "QX_LOADICON",
    .items = {REC, N, N, R},
    .pre_text = "LoadIcon",
    .call = [](Call& c) -> int32_t {
        const uint32_t name = c.items.u32(3);
        // A small value travels in the pointer argument itself, the Win32 form for numbered
        // resources: 101 is passed on as it is and not read as text, while 65536 already takes the
        // address path below.
        if (name < 0x10000)
            return static_cast<int32_t>(win::LoadIconA(c.items.u32(2), reinterpret_cast<const char*>(uintptr_t(name))));
        // An address: a NUL-ended text inside one live global-memory block.
        const size_t room = qvplat::arena_room(name);
        const char* text = static_cast<const char*>(qvplat::address_pointer(name));
        // A zero room stops the test before text is read. Otherwise the search stays inside the
        // block and proves that a NUL exists before LoadIconA walks the string: with 4 bytes of
        // room, "ICO" plus its NUL passes and "ICON" is refused.
        if (!room || !std::memchr(text, 0, room)) {
            // No platform call has run on this path, so the error code has to be set by hand; the
            // 0 returned matches the null handle of a failed load.
            win::SetLastError(win::ERROR_INVALID_PARAMETER);
            return 0;
        }
        return static_cast<int32_t>(win::LoadIconA(c.items.u32(2), text));
    },
    .ok = {"LoadIcon             (hInst/hIcon)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">LoadIcon                  (hInst)", {val::hex(1, 2)}},
};

// Type and flags are read unsigned, width and height signed, as LoadImageA takes them. The name
// always goes as text, unlike the numeric form QX_LOADICON accepts.
constexpr Wrapper kLoadImage{
    .name = "QX_LOADIMAGE",
    .items = {REC, N, kName, N, N, N, N, R},
    .pre_text = "LoadImage",
    .call = [](Call& c) { return load(c, c.items.u32(4), c.items.i32(5), c.items.i32(6), c.items.u32(7)); },
    .ok = {"LoadImage      (Name/hInst/hImage)", {kNameInstanceHandle[0], kNameInstanceHandle[1], kNameInstanceHandle[2]}},
    .bad = {">LoadImage     (Name/hInst/hImage)", {kNameInstanceHandle[0], kNameInstanceHandle[1], kNameInstanceHandle[2]}},
};

// GDI+ reports through its returned status, where Ok is 0, so any nonzero result counts as
// failure. The result can therefore be shown as the return code in both lines.
constexpr Wrapper kGdiplusStartup{
    .name = "QX_GDIPLUSSTARTUP",
    .items = {REC, item::area(4), item::area(16), item::area(8), R},
    .pre_text = "GdiplusStartup",
    .call = [](Call& c) -> int32_t {
        auto* input = qv::ui::record_of<win::GdiplusStartupInput>(c.items, 3);
        // Both checks come before the call: GDI+ needs a readable input record, and the token
        // written back below takes 4 bytes of item 2.
        if (!input || c.items.size(2) < 4) return win::InvalidParameter;
        uint32_t token = c.items.u32(2);
        win::GpStatus status = win::GdiplusStartup(&token, input, c.items.addr(4));
        // The token is stored whatever the status. It starts as the item's old value, so a startup
        // that leaves it untouched also leaves the item unchanged.
        c.items.set_i32(2, static_cast<int32_t>(token));
        return status;
    },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"GdiplusStartup                (RC)", {val::result(1)}},
    .bad = {">GdiplusStartup               (RC)", {val::result(1)}},
};

constexpr Wrapper kGdiplusShutdown{
    .name = "QX_GDIPLUSSHUTDOWN",
    .items = {REC, N, R},
    .pre_text = "GdiplusShutdown",
    .call = [](Call& c) {
        // Takes the token that QX_GDIPLUSSTARTUP stored. The function returns nothing, so the
        // wrapper supplies 0, which passes the NonZero test.
        win::GdiplusShutdown(c.items.u32(2));
        return 0;
    },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"GdiplusShutdown               (RC)", {val::result(1)}},
    .bad = {">GdiplusShutdown              (RC)", {}},
};

// The UTF-16 name as its bytes up to the first pair of zero bytes (at any
// offset), at most 20, in the first columns of the value area.
void name_bytes(Call& c) {
    std::string_view raw = c.items.raw(2, 1024);
    size_t length = raw.size();
    // Testing i + 1 against the size keeps the pair inside the data and copes with an empty item.
    // Because the pair may start at an odd offset, the bytes 41 00 00 00 match at 1 and only 41 is
    // kept; without any pair the whole item counts as the name.
    for (size_t i = 0; i + 1 < raw.size(); ++i)
        if (raw[i] == 0 && raw[i + 1] == 0) {
            length = i;
            break;
        }
    // Twenty bytes are at most ten UTF-16 units, so the trace shows only the start of a longer
    // path.
    c.set_positions(1, raw.substr(0, std::min<size_t>(length, 20)));
}

// Shared by both file entries; bitmap selects which kind of object is created. The item's size
// goes along with its address, so the name's extent is known to the loader.
int32_t load_file(Call& c, bool bitmap) {
    uint32_t image = c.items.u32(3);
    win::GpStatus status = qvplat::image::load_from_file(c.items.addr(2), c.items.size(2), &image, bitmap);
    // The object is stored only on success, so after a failed load item 3 still holds what the
    // caller put there.
    if (status == win::Ok) c.items.set_i32(3, static_cast<int32_t>(image));
    return status;
}

// The lines of the two file entries, after the call: name, object, status.
void file_lines(Call& c, const char* ok, const char* bad) {
    if (!c.tracing) return;
    name_bytes(c);
    // Read after the call: the new object on success, the item's earlier content on failure.
    c.set_number(2, c.items.i32(3), 'H');
    c.set_number(3, c.result);
    c.set_text(c.result == 0 ? ok : bad);
    c.write();
}

// FailTest::Never and the absence of .ok and .bad lines leave the reporting to file_lines, which
// picks the text from the status itself.
constexpr Wrapper kGdipLoadImageFromFile{
    .name = "QX_GDIPLOADIMAGEFROMFILE",
    .items = {REC, kName, item::area(4), R},
    .pre_text = "GdipLoadImageFromFile",
    .call = [](Call& c) { return load_file(c, false); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .after = [](Call& c) { file_lines(c, "GdipLoadImageFromFile   (lpMem/RC)", ">GdipLoadImageFromFile   (pMem/RC)"); },
};

// Same path as QX_GDIPLOADIMAGEFROMFILE, with the flag asking for a bitmap object, the kind
// QX_GDIPCREATEHBITMAPFROMBITMAP expects in item 2.
constexpr Wrapper kGdipCreateBitmapFromFile{
    .name = "QX_GDIPCREATEBITMAPFROMFILE",
    .items = {REC, kName, item::area(4), R},
    .pre_text = "GdipCreateBitmapFromFile",
    .call = [](Call& c) { return load_file(c, true); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .after = [](Call& c) { file_lines(c, "GdipCreateBitmapFromFile(lpMem/RC)", ">GdipCreateBitmapFromFile(pMem/RC)"); },
};

constexpr Wrapper kGdipCreateHBITMAPFromBitmap{
    .name = "QX_GDIPCREATEHBITMAPFROMBITMAP",
    .items = {REC, N, item::area(4), N, R},
    .pre_text = "GdipCreateHBITMAPFromBitmap",
    .call = [](Call& c) -> int32_t {
        // The handle is both read from and written to item 3, so an item under 4 bytes is refused
        // before either happens.
        if (c.items.size(3) < 4) return win::InvalidParameter;
        win::HBITMAP bitmap = c.items.u32(3);
        // Item 4 is the background colour for transparent pixels. The resulting HBITMAP is a
        // separate GDI object: disposing of the GDI+ image does not free it.
        win::GpStatus status = win::GdipCreateHBITMAPFromBitmap(c.items.u32(2), &bitmap, c.items.u32(4));
        c.items.set_i32(3, static_cast<int32_t>(bitmap));
        return status;
    },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"GdipCreateHBITMAPFromBitmap hBp/RC", {val::field32(1, 3, 0, 'H'), val::result(2)}},
    .bad = {">GdipCreateHBITMAPFromBitmap  (RC)", {val::field32(1, 3, 0, 'H'), val::result(2)}},
};

// Releases objects from either file entry, since a GDI+ bitmap is also an image. The value in the
// caller's item is not cleared and must not be used afterwards.
constexpr Wrapper kGdipDisposeImage{
    .name = "QX_GDIPDISPOSEIMAGE",
    .items = {REC, N, R},
    .pre_text = "GdipDisposeImage",
    .call = [](Call& c) { return win::GdipDisposeImage(c.items.u32(2)); },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"GdipDisposeImage        (lpMem/RC)", {val::hex(1, 2), val::result(2)}},
    .bad = {">GdipDisposeImage       (lpMem/RC)", {val::hex(1, 2), val::result(2)}},
};

constexpr Wrapper kGdipDeleteGraphics{
    .name = "QX_GDIPDELETEGRAPHICS",
    .items = {REC, N, R},
    .pre_text = "GdipDeleteGraphics",
    .call = [](Call& c) { return win::GdipDeleteGraphics(c.items.u32(2)); },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"GdipDeleteGraphics     (Handle/RC)", {val::hex(1, 2), val::result(2)}},
    .bad = {">GdipDeleteGraphics    (Handle/RC)", {val::hex(1, 2), val::result(2)}},
};

constexpr Wrapper kGdipFree{
    .name = "QX_GDIPFREE",
    .items = {REC, N, R},
    .pre_text = "GdipFree",
    .call = [](Call& c) {
        // GdipFree releases memory from the GDI+ allocator; images go through QX_GDIPDISPOSEIMAGE
        // instead. It has no return value, hence the fixed 0.
        win::GdipFree(c.items.u32(2));
        return 0;
    },
    .fail = FailTest::NonZero,
    .capture = Capture::Never,
    .ok = {"GdipFree                (hGDI+/RC)", {val::hex(1, 2), val::result(2)}},
    .bad = {">GdipFree               (hGDI+/RC)", {val::hex(1, 2), val::result(2)}},
};

}  // namespace

// Stands after the descriptors because the rows refer to them by name.
QV_IMAGE_ENTRIES(QV_DEFINE_ENTRY)
