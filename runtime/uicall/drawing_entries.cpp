// Drawing, text, colour and block-transfer wrappers of QV_API: one
// descriptor per entry on the wrapper engine. Texts and areas are read and
// written only within the caller's items.
#include "runtime/uicall/drawing_entries.h"

#include <algorithm>
#include <cstring>
#include <string_view>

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

// A count of characters of item k, cut to the item; -1 (up to the NUL) kept.
int32_t count_within(const Items& it, int k, int32_t count) {
    // Negative counts must leave before the conversion below: as a size_t, -1 would be a huge
    // number and come back as the full item size.
    if (count < 0) return count;
    // A count of 50 for a 32-byte item gives 32, and a count of 10 stays 10.
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), it.size(k)));
}

// Item k as a text of `count` bytes (up to its NUL within the item for -1).
std::string_view text_of(const Items& it, int k, int32_t count) {
    // Any negative count takes this path, not only -1.
    if (count < 0) return it.text(k, it.size(k));
    // With an explicit count the bytes are taken raw, so a NUL among them does not end the text.
    return it.raw(k, static_cast<size_t>(count_within(it, k, count)));
}

// Trace fields 1 to 4 come from items 3 to 6, since item 2 is the device context. A descriptor
// sharing these values must keep its coordinates in those items.
constexpr Value kCoordinates[] = {val::number(1, 3), val::number(2, 4), val::number(3, 5), val::number(4, 6)};

constexpr Wrapper kFillRect{
    .name = "QX_FILLRECT",
    .items = {REC, N, item::area(16), N, R},
    .pre_text = "FillRect",
    .call = [](Call& c) -> int32_t {
        auto* r = record_of<win::RECT>(c.items, 3);
        return r ? win::FillRect(c.items.u32(2), r, c.items.u32(4)) : invalid_parameter();
    },
    .ok = {"FillRect                     (hDC)", {val::hex(1, 2)}},
    .bad = {">FillRect", {}},
};

// There is no success text, so the coordinates are found in the argument line.
constexpr Wrapper kRectangle{
    .name = "QX_RECTANGLE",
    .items = {REC, N, N, N, N, N, R},
    .pre_text = "Rectangle",
    .args = {{"Rectangle                (x,y,X,Y)", {kCoordinates[0], kCoordinates[1], kCoordinates[2], kCoordinates[3]}}},
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::Rectangle(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6));
    },
    .bad = {">Rectangle", {}},
};

// The four coordinates are the corners of the bounding rectangle, not a centre and radii.
constexpr Wrapper kEllipse{
    .name = "QX_ELLIPSE",
    .items = {REC, N, N, N, N, N, R},
    .pre_text = "DrawEllipse",
    .args = {{"Ellipse                  (x,y,X,Y)", {kCoordinates[0], kCoordinates[1], kCoordinates[2], kCoordinates[3]}}},
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::Ellipse(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6));
    },
    .bad = {">Ellipse", {}},
};

// The last two traced values are the rectangle's right and bottom edges, at offsets 8 and 12.
// Windows draws the focus frame by XOR, so a second call with the same rectangle removes it again.
constexpr Wrapper kDrawFocusRect{
    .name = "QX_DRAWFOCUSRECT",
    .items = {REC, N, item::area(16), R},
    .pre_text = "DrawFocusRect",
    .call = [](Call& c) -> int32_t {
        auto* r = record_of<win::RECT>(c.items, 3);
        return r ? win::DrawFocusRect(c.items.u32(2), r) : invalid_parameter();
    },
    .ok = {"DrawFocusRect      (hDC/x/y/cx/cy)",
           {val::hex(1, 2), val::field32(2, 3, 0), val::field32(3, 3, 4), val::field32(4, 3, 8), val::field32(5, 3, 12)}},
    .bad = {">DrawFocusRect     (hDC/x/y/cx/cy)",
            {val::hex(1, 2), val::field32(2, 3, 0), val::field32(3, 3, 4), val::field32(4, 3, 8), val::field32(5, 3, 12)}},
};

constexpr Wrapper kInvertRgn{
    .name = "QX_INVERTRGN",
    .items = {REC, N, N, R},
    .pre_text = "InvertRgn",
    .call = [](Call& c) { return win::InvertRgn(c.items.u32(2), c.items.u32(3)); },
    .ok = {"InvertRgn         (hWnd/hRgn/Bool)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
    .bad = {">InvertRgn        (hWnd/hRgn/Bool)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

// The rectangle is handed over in place, so a call that only measures (DT_CALCRECT) returns its
// result in the caller's item 5.
constexpr Wrapper kDrawText{
    .name = "QX_DRAWTEXT",
    .items = {REC, N, item::area(32767), N, item::area(16), N, R},
    .pre_text = "DrawText",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        auto* r = record_of<win::RECT>(it, 5);
        if (!r) return invalid_parameter();
        std::string_view text = text_of(it, 3, it.i32(4));
        // The length given is the one worked out by text_of, never -1, so the call does not search
        // for a NUL beyond the item. A count of -1 on "Hello" arrives here as 5.
        return win::DrawTextA(it.u32(2), text.data(), static_cast<int>(text.size()), r, it.u32(6));
    },
    .ok = {"DrawText", {}},
    .bad = {">DrawText", {}},
};

constexpr Wrapper kTextOut{
    .name = "QX_TEXTOUT",
    .items = {REC, N, N, N, item::area(), N, R},
    .pre_text = "TextOut",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        // TextOut has no "up to the NUL" form. Without this test text_of would quietly give a
        // negative count that meaning.
        if (it.i32(6) < 0) return invalid_parameter();
        std::string_view text = text_of(it, 5, it.i32(6));
        return win::TextOutA(it.u32(2), it.i32(3), it.i32(4), text.data(), static_cast<int>(text.size()));
    },
    .bad = {">TextOut", {}},
};

// Zero is the colour black and a valid answer, and the result is not tested at all, so only a
// success line is described.
constexpr Wrapper kGetBkColor{
    .name = "QX_GETBKCOLOR",
    .items = {REC, N, R},
    .pre_text = "GetBkColor",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetBkColor(c.items.u32(2))); },
    .fail = FailTest::Never,
    .ok = {"GetBkColor               (CRCOLOR)", {val::result(1, 'H')}},
};

// The result is the previous colour. Windows reports failure as CLR_INVALID, 0xFFFFFFFF, which is
// -1 after the cast, whereas 0 is just black; the failure test must therefore be for -1.
constexpr Wrapper kSetBkColor{
    .name = "QX_SETBKCOLOR",
    .items = {REC, N, N, R},
    .pre_text = "SetBkColor",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetBkColor(c.items.u32(2), c.items.u32(3))); },
    .fail = FailTest::MinusOne,
    .ok = {"SetBkColor               (New/Old)", {val::hex(1, 3), val::result(2, 'H')}},
    .bad = {">SetBkColor", {}},
};

// The previous mode is returned. Valid modes are 1 and 2, which leaves zero free to mean failure.
constexpr Wrapper kSetBkMode{
    .name = "QX_SETBKMODE",
    .items = {REC, N, N, R},
    .pre_text = "SetBkMode",
    .call = [](Call& c) { return win::SetBkMode(c.items.u32(2), c.items.i32(3)); },
    .bad = {">SetBkMode", {}},
};

// As with the background colour, an old value of 0 is black and only -1 means failure.
constexpr Wrapper kSetTextColor{
    .name = "QX_SETTEXTCOLOR",
    .items = {REC, N, N, R},
    .pre_text = "SetTextColor",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetTextColor(c.items.u32(2), c.items.u32(3))); },
    .fail = FailTest::MinusOne,
    .ok = {"SetTextColor             (New/Old) ", {val::hex(1, 3), val::result(2, 'H')}},
    .bad = {">SetTextColor", {}},
};

// The result is not judged and no error is captured, so this entry has no result lines either.
constexpr Wrapper kSetROP2{
    .name = "QX_SETROP2",
    .items = {REC, N, N, R},
    .pre_text = "SetROP2",
    .call = [](Call& c) { return win::SetROP2(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

constexpr Wrapper kSetStretchBltMode{
    .name = "QX_SETSTRETCHBLEMODE",
    .items = {REC, N, N, R},
    .call = [](Call& c) { return win::SetStretchBltMode(c.items.u32(2), c.items.i32(3)); },
    .ok = {"SetStretchBltMode", {}},
    .bad = {">SetStretchBltMode", {}},
};

// Black is a possible system colour, so a zero result is not treated as a failure.
constexpr Wrapper kGetSysColor{
    .name = "QX_GETSYSCOLOR",
    .items = {REC, N, R},
    .pre_text = "GetSysColor",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetSysColor(c.items.i32(2))); },
    .fail = FailTest::MinusOne,
    .ok = {"GetSysColor       (nIndex/crCOLOR)", {val::number(1, 2), val::result(2, 'H')}},
    .bad = {">GetSysColor              (nIndex)", {val::number(1, 2)}},
};

// The brush belongs to the system, so the caller must not delete it.
constexpr Wrapper kGetSysColorBrush{
    .name = "QX_GETSYSCOLORBRUSH",
    .items = {REC, N, R},
    .pre_text = "GetSysColorBrush",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetSysColorBrush(c.items.i32(2))); },
    .ok = {"GetSysColorBrush     (nObj/hBrush)", {val::number(1, 2), val::result(2, 'H')}},
    .bad = {">GetSysColorBrush        (nObject)", {val::number(1, 2)}},
};

constexpr Wrapper kGetTextExtentPoint32{
    .name = "QX_GETTEXTEXTENTPOINT32",
    .items = {REC, N, item::area(), N, item::area(8), R},
    .pre_text = "GetTextExtentPoint32",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        auto* size = record_of<win::SIZE>(it, 5);
        // Both conditions are tested before the text is read: the call needs somewhere to put the
        // size, and a negative count is refused here although text_of would accept it.
        if (!size || it.i32(4) < 0) return invalid_parameter();
        std::string_view text = text_of(it, 3, it.i32(4));
        return win::GetTextExtentPoint32A(it.u32(2), text.data(), static_cast<int>(text.size()), size);
    },
    .fail = FailTest::Never,
    .ok = {"GetTextExtentPoint32       (cx/cy)", {val::field32(1, 5, 0), val::field32(2, 5, 4)}},
};

constexpr Wrapper kGetTextFace{
    .name = "QX_GETTEXTFACE",
    .items = {REC, N, N, item::area(), R},
    .pre_text = "GetTextFace",
    .call = [](Call& c) {
        const Items& it = c.items;
        // With a buffer, a negative count becomes 0 and a large one is cut to the item: 64 for a
        // 32-byte item gives 32. Without one there is nothing to cut to, and the count passes
        // unchanged; Windows then answers with the length the name needs.
        int32_t count = it.present(4) ? count_within(it, 4, std::max(it.i32(3), 0)) : it.i32(3);
        return win::GetTextFaceA(it.u32(2), count, static_cast<char*>(it.addr(4)));
    },
    .ok = {"GetTextFace        (Name/hDC/Size)", {val::text(1, 4, 20), val::hex(2, 2), val::result(3)}},
    .bad = {">GetTextFace       (Name/hDC/Size)", {val::text(1, 4, 20), val::hex(2, 2), val::result(3)}},
};

constexpr Wrapper kGetTextMetrics{
    .name = "QX_GETTEXTMETRICS",
    .items = {REC, N, item::area(56), R},
    .pre_text = "GetTextMetrics",
    .call = [](Call& c) -> int32_t {
        // The call fills a whole structure, which could be longer than the caller's item, so it
        // goes to a local copy first.
        win::TEXTMETRICA tm{};
        if (!c.items.present(3)) return invalid_parameter();
        int32_t ok = win::GetTextMetricsA(c.items.u32(2), &tm);
        // Copies only what fits: a 24-byte item receives the first six 4-byte fields. After a
        // failed call the item keeps its old contents.
        if (ok) std::memcpy(c.items.addr(3), &tm, std::min(sizeof tm, c.items.size(3)));
        return ok;
    },
    .fail = FailTest::Never,
    .ok = {"GetTextMetrics    (y/xMax/xAve/RC)",
           {val::field32(1, 3, 0), val::field32(2, 3, 24), val::field32(3, 3, 20), val::result(4)}},
};

// The pre-call line of the blits: the source DC would go into field 1, which
// the pre-call trace fills with "Pre-Call"; the destination shows in field 2.
void blit_pre_call(Call& c, const char* text) {
    if (!c.tracing) return;
    // The handle must be placed before the line is written by pre_call below.
    c.set_number(2, c.items.i32(2), 'H');
    c.pre_call(text);
}

// Has no pre_text because the hook in `before` writes the pre-call line itself, with the
// destination in it. Items 3 to 6 are the destination's position and extent, item 7 the source DC,
// items 8 and 9 the source position and item 10 the raster operation.
constexpr Wrapper kBitBlt{
    .name = "QX_BITBLT",
    .items = {REC, N, N, N, N, N, N, N, N, N, R},
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::BitBlt(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6), it.u32(7), it.i32(8), it.i32(9),
                           it.u32(10));
    },
    .ok = {"BitBlt", {}},
    .bad = {">BitBlt", {}},
    .before = [](Call& c) { blit_pre_call(c, "BitBlt src/dest/"); },
};

// Differs from BitBlt by the source extent in items 10 and 11, which moves the raster operation to
// item 12.
constexpr Wrapper kStretchBlt{
    .name = "QX_STRETCHBLT",
    .items = {REC, N, N, N, N, N, N, N, N, N, N, N, R},
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::StretchBlt(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6), it.u32(7), it.i32(8),
                               it.i32(9), it.i32(10), it.i32(11), it.u32(12));
    },
    .ok = {"StretchBlt", {}},
    .bad = {">StretchBlt", {}},
    .before = [](Call& c) { blit_pre_call(c, "StretchBlt src/dest/"); },
};

constexpr Wrapper kStretchDIBits{
    .name = "QX_STRETCHDIBITS",
    .items = {REC, N, N, N, N, N, N, N, N, N, item::area(), item::area(), N, N, R},
    .pre_text = "StretchDIBits",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The pixel data (item 11) and the bitmap description (item 12) go with their item sizes,
        // so that the platform routine can bound its reads. Items 13 and 14 are the colour usage
        // and the raster operation.
        return qvplat::gdi::stretch_dibits(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6), it.i32(7),
                                           it.i32(8), it.i32(9), it.i32(10), it.addr(11), it.size(11), it.addr(12),
                                           it.size(12), it.u32(13), it.u32(14));
    },
    .ok = {"StretchDIBits", {}},
    .bad = {">StretchDIBits", {}},
};

}  // namespace

// Expands the header's list into the entry definitions, after the descriptors that its rows name.
QV_DRAWING_ENTRIES(QV_DEFINE_ENTRY)
