// Device-context, GDI object, bitmap and palette wrappers of QV_API: one
// descriptor per entry on the wrapper engine.
#include "runtime/uicall/gdi_entries.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;
using qv::ui::invalid_parameter;
using qv::ui::record_of;

// Turns item-based calls into device-context, drawing-object, bitmap and palette calls of Win32,
// with one constant descriptor per entry. A descriptor lays out the items, counted from 1 with the
// result last, and its call function reads them by that number, so inserting an item shifts every
// index after it, in the call and in the trace fields alike. Buffer items are checked or clipped
// against their real size before the platform writes to them. The list at the end of the file
// binds the descriptors to their entries.
constexpr Wrapper kBeginPaint{
    .name = "QX_BEGINPAINT",
    .items = {REC, N, item::area(64), R},
    .pre_text = "BeginPaint",
    .call = [](Call& c) -> int32_t {
        // The traced offsets follow the 32-bit PAINTSTRUCT: the DC handle at 0, the erase flag at
        // 4 and the paint rectangle at 8 to 23. The columns headed cx and cy therefore hold the
        // right and bottom edges at 16 and 20, not a width and height.
        auto* ps = record_of<win::PAINTSTRUCT>(c.items, 3);
        return ps ? static_cast<int32_t>(win::BeginPaint(c.items.u32(2), ps)) : invalid_parameter();
    },
    .ok = {"BeginPaint         (x/y/cx/cy/hDC)",
           {val::field32(1, 3, 8), val::field32(2, 3, 12), val::field32(3, 3, 16), val::field32(4, 3, 20),
            val::field32(5, 3, 0, 'H')}},
    .bad = {">BeginPaint        (x/y/cx/cy/hDC)",
            {val::field32(1, 3, 8), val::field32(2, 3, 12), val::field32(3, 3, 16), val::field32(4, 3, 20),
             val::field32(5, 3, 0, 'H')}},
};

// Must get the same PAINTSTRUCT that BeginPaint filled, for the same window, because the platform
// takes the DC to be released from that record. The caller keeps the record between the two calls;
// nothing is stored here.
constexpr Wrapper kEndPaint{
    .name = "QX_ENDPAINT",
    .items = {REC, N, item::area(64), R},
    .pre_text = "EndPaint",
    .call = [](Call& c) -> int32_t {
        auto* ps = record_of<win::PAINTSTRUCT>(c.items, 3);
        return ps ? win::EndPaint(c.items.u32(2), ps) : invalid_parameter();
    },
    .ok = {"EndPaint", {}},
    .bad = {">EndPaint", {}},
};

// The handle travels back as a signed 32-bit result. The cast keeps the bits, so a handle with its
// top bit set looks negative as a number, which is why the trace asks for the 'H' form. The caller
// owes a ReleaseDC for the DC it gets.
constexpr Wrapper kGetDC{
    .name = "QX_GETDC",
    .items = {REC, N, R},
    .pre_text = "GetDC",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetDC(c.items.u32(2))); },
    .ok = {"GetDC                        (hDC)", {val::result(1, 'H')}},
    .bad = {">GetDC", {}},
};

constexpr Wrapper kGetWindowDC{
    .name = "QX_GETWINDOWDC",
    .items = {REC, N, R},
    .pre_text = "GetWindowDC",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetWindowDC(c.items.u32(2))); },
    .ok = {"GetWindowDC                  (hDC)", {val::result(1, 'H')}},
    .bad = {">GetWindowDC", {}},
};

// Item 2 is the window and item 3 the DC, in the order of the platform call. A zero result,
// meaning that the DC was not released, goes back to the caller as a plain value and is not
// treated as a failure.
constexpr Wrapper kReleaseDC{
    .name = "QX_RELEASEDC",
    .items = {REC, N, N, R},
    .pre_text = "ReleaseDC",
    .call = [](Call& c) { return win::ReleaseDC(c.items.u32(2), c.items.u32(3)); },
    .fail = FailTest::Never,
};

constexpr Wrapper kCreateCompatibleDC{
    .name = "QX_CREATECOMPATIBLEDC",
    .items = {REC, N, R},
    .pre_text = "CreateCompatibleDC",
    .call = [](Call& c) { return static_cast<int32_t>(win::CreateCompatibleDC(c.items.u32(2))); },
    .bad = {">CreateCompatibleDC", {}},
};

// The bitmap takes its colour format from the DC in item 2. A fresh memory DC holds a monochrome
// bitmap, so passing that one instead of a window or screen DC gives a monochrome result.
constexpr Wrapper kCreateCompatibleBitmap{
    .name = "QX_CREATECOMPATIBLEBITMAP",
    .items = {REC, N, N, N, R},
    .pre_text = "CreateCompatibleBitmap",
    .call = [](Call& c) {
        return static_cast<int32_t>(win::CreateCompatibleBitmap(c.items.u32(2), c.items.i32(3), c.items.i32(4)));
    },
    .bad = {">CreateCompatibleBitmap", {}},
};

constexpr Wrapper kCreateDC{
    .name = "QX_CREATEDC",
    .items = {REC, item::area(4), item::area(500), item::area(4), item::area(100), R},
    .pre_text = "CreatDC",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The text items carry a length, while create_dc takes C strings; copying them into
        // std::string supplies the terminator. Both copies have to live until the call returns, as
        // only their pointers are handed over.
        std::string driver(it.text(2, it.size(2))), device(it.text(3, it.size(3)));
        // An item that is not present becomes a null pointer, which differs from an item that is
        // present but empty, passed as "". Item 4 has a place in the layout but is not used by the
        // call. Item 5 goes along with its size.
        return static_cast<int32_t>(qvplat::gdi::create_dc(it.present(2) ? driver.c_str() : nullptr,
                                                           it.present(3) ? device.c_str() : nullptr, it.addr(5),
                                                           it.size(5)));
    },
    .bad = {">CreateDC", {}},
};

constexpr Wrapper kDeleteDC{
    .name = "QX_DELETEDC",
    .items = {REC, N, R},
    .pre_text = "DeleteDC",
    .call = [](Call& c) { return win::DeleteDC(c.items.u32(2)); },
    .fail = FailTest::Never,
    .ok = {"DeleteDC                (hDC/BOOL)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The one layout in this group without a leading REC, so the numbering starts one lower: the DC is
// item 1, the points item 2 and the count item 3.
constexpr Wrapper kDPtoLP{
    .name = "QX_DPTOLP",
    .items = {N, item::area(8), N, R},
    .pre_text = "DPtoLP",
    .call = [](Call& c) -> int32_t {
        int32_t count = c.items.i32(3);
        // The count comes from the caller, and the platform converts that many points in place, so
        // it has to fit the item. With 8 bytes a point, a 24-byte item takes up to 3 points and a
        // count of 4 is refused; a 20-byte item takes 2. Zero passes. The negative test comes
        // first because the cast to size_t would turn -1 into a huge number.
        if (count < 0 || static_cast<size_t>(count) > c.items.size(2) / sizeof(win::POINT)) return invalid_parameter();
        return win::DPtoLP(c.items.u32(1), static_cast<win::POINT*>(c.items.addr(2)), count);
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

// Zero can be a proper answer for a capability, so the result is never tested for failure. The
// trace shows the index from item 3 beside the value returned, and leaves the DC out.
constexpr Wrapper kGetDeviceCaps{
    .name = "QX_GETDEVICECAPS",
    .items = {REC, N, N, R},
    .pre_text = "GetDeviceCaps",
    .call = [](Call& c) { return win::GetDeviceCaps(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::Never,
    .ok = {"GetDeviceCaps        (Index/Value)", {val::number(1, 3), val::result(2)}},
};

// The result is the object that was selected before, and the caller needs it to put the DC back in
// order before deleting either object. For a region the platform returns a code for its complexity
// instead, so the last traced value is not a handle in that case.
constexpr Wrapper kSelectObject{
    .name = "QX_SELECTOBJECT",
    .items = {REC, N, N, R},
    .pre_text = "SelectObject",
    .call = [](Call& c) { return static_cast<int32_t>(win::SelectObject(c.items.u32(2), c.items.u32(3))); },
    .ok = {"SelectObject   (hDC/hGDIobj/hPrev)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
    .bad = {">SelectObject  (hDC/hGDIobj/hPrev)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kGetCurrentObject{
    .name = "QX_GETCURRENTOBJECT",
    .items = {REC, N, N, R},
    .pre_text = "GetCurrentObject",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetCurrentObject(c.items.u32(2), c.items.u32(3))); },
    .fail = FailTest::Never,
    .ok = {"GetCurrentObject(hDC/Type/hGDIObj)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kGetObject{
    .name = "QX_GETOBJECT",
    .items = {REC, N, N, item::area(32767), R},
    .pre_text = "GetObject",
    // The argument line goes through the writer's own gate, traced or not.
    .call = [](Call& c) {
        // Writes stop at the caller's buffer item.
        const Items& it = c.items;
        int32_t size = it.i32(3);
        // The size asked for is cut to the size of the buffer item: 100 bytes requested for a
        // 24-byte item become 24. A size of zero or less, or a buffer that is not present, leaves
        // the request as it came.
        if (size > 0 && it.present(4)) size = static_cast<int32_t>(std::min<size_t>(size_t(size), it.size(4)));
        return win::GetObjectA(it.u32(2), size, it.addr(4));
    },
    .bad = {">GetObject", {}},
    .before =
        [](Call& c) {
            c.set_text("GetObject");
            c.write();
        },
};

// Stock objects belong to the system, so the caller has no duty to delete the handle. The failure
// line shows the number asked for, as there is no handle to show.
constexpr Wrapper kGetStockObject{
    .name = "QX_GETSTOCKOBJECT",
    .items = {REC, N, R},
    .pre_text = "GetStockObject",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetStockObject(c.items.i32(2))); },
    .ok = {"GetStockObject         (nObj/hGDI)", {val::number(1, 2), val::result(2, 'H')}},
    .bad = {">GetStockObject          (nObject)", {val::number(1, 2)}},
};

constexpr Wrapper kCreateHalftonePalette{
    .name = "QX_CREATEHALFTONEPALETTE",
    .items = {REC, N, R},
    .pre_text = "CreateHalftonePalette",
    .call = [](Call& c) { return static_cast<int32_t>(win::CreateHalftonePalette(c.items.u32(2))); },
    .bad = {">CreateHalftonePalette", {}},
};

// A logical palette has a variable length, with an entry count in its header. The real size of the
// item goes along with its address, since the address alone says nothing about how many entries
// are there.
constexpr Wrapper kCreatePalette{
    .name = "QX_CREATEPALETTE",
    .items = {REC, item::area(), R},
    .pre_text = "CreatePalette",
    .call = [](Call& c) {
        return static_cast<int32_t>(qvplat::gdi::create_palette(c.items.addr(2), c.items.size(2)));
    },
    .bad = {">CreatePalette", {}},
};

// Item 4, the colour, reaches the platform but has no place in the trace line, which shows style,
// width and the resulting handle. On failure the same three are written, the handle then being
// zero.
constexpr Wrapper kCreatePen{
    .name = "QX_CREATEPEN",
    .items = {REC, N, N, N, R},
    .pre_text = "CreatePen",
    .call = [](Call& c) {
        return static_cast<int32_t>(win::CreatePen(c.items.i32(2), c.items.i32(3), c.items.u32(4)));
    },
    .ok = {"CreatePen       (Style/Width/hPen)", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
    .bad = {">CreatePen      (Style/Width/hPen)", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kCreateRectRgn{
    .name = "QX_CREATERECTRGN",
    .items = {REC, N, N, N, N, R},
    .pre_text = "CreateRectRgn",
    .call = [](Call& c) {
        const Items& it = c.items;
        return static_cast<int32_t>(win::CreateRectRgn(it.i32(2), it.i32(3), it.i32(4), it.i32(5)));
    },
    .ok = {"CreateRectRgn", {}},
    .bad = {">CreateRectRgn", {}},
};

// Takes the four edges from one 16-byte RECT, where CreateRectRgn reads them from four number
// items. With no usable record the platform is not called.
constexpr Wrapper kCreateRectRgnIndirect{
    .name = "QX_CREATERECTRGNINDIRECT",
    .items = {REC, item::area(16), R},
    .pre_text = "CreateRectRgnIndirect",
    .call = [](Call& c) -> int32_t {
        auto* r = record_of<win::RECT>(c.items, 2);
        return r ? static_cast<int32_t>(win::CreateRectRgnIndirect(r)) : invalid_parameter();
    },
    .ok = {"CreateRectRgnIndirect", {}},
    .bad = {">CreateRectRgnIndirect", {}},
};

// The colour is a COLORREF with red in the lowest byte, so pure red is 255 and pure blue is
// 16711680. The hex form in the trace keeps the three parts readable.
constexpr Wrapper kCreateSolidBrush{
    .name = "QX_CREATESOLIDBRUSH",
    .items = {REC, N, R},
    .pre_text = "CreateSolidBrush",
    .call = [](Call& c) { return static_cast<int32_t>(win::CreateSolidBrush(c.items.u32(2))); },
    .ok = {"CreateSolidBrush    (Color/hBrush)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">CreateSolidBrush   (Color/hBrush)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The platform refuses to delete a pen or brush that is still selected into a DC. Callers have to
// select the earlier object back first, using the handle that SelectObject returned.
constexpr Wrapper kDeleteObject{
    .name = "QX_DELETEOBJECT",
    .items = {REC, N, R},
    .pre_text = "DeleteObject",
    .call = [](Call& c) { return win::DeleteObject(c.items.u32(2)); },
    .ok = {"DeleteObject           (hObj/BOOL)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">DeleteObject          (hObj/BOOL)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The fourteen field lines of a LOGFONT, when tracing.
void font_lines(Call& c) {
    if (!c.tracing) return;
    c.set_text("CreateFontIndirect");
    // The heading goes out as a line of its own before the loop reuses the same line buffer for
    // the fields.
    c.write();
    static const char* const labels[] = {"Height",    "Width",        "Escapement",     "Orientation", "Weight",
                                         "Italics",   "Underline",    "Strikeout",      "Charset",     "Out Precision",
                                         "Clip Precision", "Quality", "PitchandFamily", "Facename"};
    for (int i = 0; i < 14; ++i) {
        if (i == 0) c.set_text("Font selected");
        char label[21];
        // Padding to 20 characters makes the label fill positions 1 to 20 exactly, so the value
        // can start at 21. The array has one more byte for the terminator.
        std::snprintf(label, sizeof label, "%-20s", labels[i]);
        c.set_positions(1, label);
        if (i < 5) {
            // The first five fields are 32-bit numbers from offset 0 on. Weight, at index 4, is
            // read from offset 16.
            c.set_number(2, c.items.i32_at(2, static_cast<size_t>(i) * 4));
        } else if (i < 13) {
            char digits[16];
            // Indexes 5 to 12 are single bytes that start at offset 20: Quality, at index 11, is
            // read from 26. Nine digits and six blanks make 15 characters, which with the
            // terminator fill the 16-byte array; widening the format needs a larger array.
            std::snprintf(digits, sizeof digits, "%09u      ", c.items.byte(2, 20 + static_cast<size_t>(i - 5)));
            c.set_positions(21, digits);
        } else {
            // The face name starts at offset 28, right after the last byte field. Only 15 of its
            // 32 bytes are shown, the same width as the padded digits above, so longer names are
            // cut in the trace but not in the call.
            c.set_positions(21, c.items.text(2, 15, 28));
        }
        c.write();
    }
}

// The 60 bytes are the full ANSI LOGFONT: 20 for the five numbers, 8 for the byte fields and 32
// for the face name. The wide form is longer and would not match this layout.
constexpr Wrapper kCreateFontIndirect{
    .name = "QX_CREATEFONTINDIRECT",
    .items = {REC, item::area(60), R},
    .pre_text = "CreateFontIndirect",
    .call = [](Call& c) -> int32_t {
        auto* lf = record_of<win::LOGFONTA>(c.items, 2);
        return lf ? static_cast<int32_t>(win::CreateFontIndirectA(lf)) : invalid_parameter();
    },
    .ok = {"CreateFontIndirect         (hFont)", {val::result(1, 'H')}},
    .bad = {">CreateFontIndirect", {}},
    .before = font_lines,
};

// Zero means that the point lies outside the region, which is an ordinary answer, so it must not
// be reported as a failure.
constexpr Wrapper kPtInRegion{
    .name = "QX_PTINREGION",
    .items = {REC, N, N, N, R},
    .pre_text = "PtInRegion",
    .args = {{"PtInRegion", {}}},
    .call = [](Call& c) { return win::PtInRegion(c.items.u32(2), c.items.i32(3), c.items.i32(4)); },
    .fail = FailTest::Never,
};

constexpr Wrapper kCopyImage{
    .name = "QX_COPYIMAGE",
    .items = {REC, N, N, N, N, N, R},
    .pre_text = "CopyImage",
    .call = [](Call& c) {
        const Items& it = c.items;
        return static_cast<int32_t>(win::CopyImage(it.u32(2), it.u32(3), it.i32(4), it.i32(5), it.u32(6)));
    },
    .ok = {"CopyImage               (hIn/hOut)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">CopyImage              (hIn/hOut)", {val::hex(1, 2), val::result(2, 'H')}},
};

constexpr Wrapper kGetBitmapBits{
    .name = "QX_GETBITMAPBITS",
    .items = {REC, N, N, item::area(), R},
    .pre_text = "GetBitmapBits",
    .call = [](Call& c) {
        const Items& it = c.items;
        int32_t count = it.i32(3);
        // The platform copies up to the count given, so it is held to the size of the buffer item:
        // 4096 asked for with a 1024-byte item becomes 1024. Zero and negative counts are passed
        // on unchanged, as the cast to size_t would make a negative one large.
        if (count > 0) count = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), it.size(4)));
        return win::GetBitmapBits(it.u32(2), count, it.addr(4));
    },
    .fail = FailTest::Never,
};

constexpr Wrapper kGetDIBits{
    .name = "QX_GETDIBITS",
    .items = {REC, N, N, N, N, item::area(), item::area(), N, R},
    .pre_text = "GetDIBits",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The platform function takes no buffer length; what it writes follows from the bitmap
        // header and the number of lines. Both areas are therefore handed over with their sizes.
        return qvplat::gdi::get_dibits(it.u32(2), it.u32(3), it.u32(4), it.u32(5), it.addr(6), it.size(6),
                                       it.addr(7), it.size(7), it.u32(8));
    },
    .ok = {"GetDIBits", {}},
    .bad = {">GetDIBits", {}},
};

constexpr Wrapper kGetSystemPaletteEntries{
    .name = "QX_GETSYSTEMPALETTEENTRIES",
    .items = {REC, N, N, N, item::area(), R},
    .pre_text = "GetSystemPaletteEntries",
    .call = [](Call& c) {
        const Items& it = c.items;
        auto* entries = static_cast<win::PALETTEENTRY*>(it.addr(5));
        // Three limits apply: the count asked for, the whole 4-byte entries that fit the item, and
        // 256. A request for 256 with a 100-byte item gives 25. The inner minimum works in size_t,
        // so the value is already small when it is narrowed. A negative count reads as a large
        // unsigned one and falls to the same limits.
        uint32_t count = std::min<uint32_t>(it.u32(4), static_cast<uint32_t>(std::min<size_t>(it.size(5) / 4, 256)));
        return static_cast<int32_t>(win::GetSystemPaletteEntries(it.u32(2), it.u32(3), count, entries));
    },
    .fail = FailTest::Never,
    .ok = {"GetSystemPaletteEntries       (#RET", {val::result(1)}},
};

// Zero is a valid result here, as it only says that no palette entries were remapped. Clearing the
// last error before the call keeps a code left by some earlier call from being taken for this one.
constexpr Wrapper kRealizePalette{
    .name = "QX_REALIZEPALETTE",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, R},
    .pre_text = "RealizePalette",
    .call = [](Call& c) { return static_cast<int32_t>(win::RealizePalette(c.items.u32(2))); },
    .bad = {">RealizePalette", {}},
    .before = qv::ui::clear_last_error,
};

// Returns the palette that was selected before, which the caller needs to restore the DC. The new
// palette takes effect on the display only with a later RealizePalette.
constexpr Wrapper kSelectPalette{
    .name = "QX_SELECTPALETTE",
    .items = {REC, N, N, N, R},
    .pre_text = "SelectPalette",
    .call = [](Call& c) {
        return static_cast<int32_t>(win::SelectPalette(c.items.u32(2), c.items.u32(3), c.items.i32(4)));
    },
    .ok = {"SelectPALETTE", {}},
    .bad = {">SelectPalette", {}},
};

}  // namespace

// Has to stay below the descriptors and in this source file, because they sit in an unnamed
// namespace and cannot be reached from elsewhere. A new wrapper needs both a descriptor above and
// a row in the header's list.
QV_GDI_ENTRIES(QV_DEFINE_ENTRY)
