// GDI drawing objects: stock objects, pens, brushes, fonts, regions,
// palettes and bitmaps; creating, describing, selecting and deleting them.
//
// The stock fonts the run time reads back with GetObject:
//   SYSTEM_FONT (13):      height 16, weight 700, charset 0, pitch and
//                          family 0x22 (variable pitch, swiss), "System";
//   DEFAULT_GUI_FONT (17): height -11, weight 400, charset 0, pitch and
//                          family 0, "MS Shell Dlg".
// Every other field is 0. Both are realised on the font model: -11 is the
// default GUI font's em height (cell 13), 16 a cell of 16 in bold.
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "../window/state.h"
#include "qvplat/image.h"
#include "gdi_objects.h"

namespace qvplat::gdi {
namespace {

using paint::rgb;

// Height follows the LOGFONT convention: positive for a cell height, negative for an em height.
// The pitch byte is copied whole into lfPitchAndFamily, so its low two bits are the pitch and its
// high four the family: 0x31 is fixed pitch, modern family.
struct StockFont {
    int index;
    int32_t height;
    int32_t weight;
    uint8_t pitch;
    const char* face;
};
// Each index is also a slot in StockTable::handles, so it must stay below 20.
constexpr StockFont kStockFonts[] = {
    {win::OEM_FIXED_FONT, 12, 400, 0x31, "Terminal"},
    {win::ANSI_FIXED_FONT, 12, 400, 0x31, "Courier"},
    {win::ANSI_VAR_FONT, 12, 400, 0x22, "MS Sans Serif"},
    {win::SYSTEM_FONT, 16, 700, 0x22, "System"},
    {win::DEVICE_DEFAULT_FONT, 16, 700, 0x22, "System"},
    {win::SYSTEM_FIXED_FONT, 16, 400, 0x31, "Fixedsys"},
    {win::DEFAULT_GUI_FONT, -11, 400, 0x00, "MS Shell Dlg"},
};

// Created and not deleted objects, by object type (1 to 8).
std::atomic<int> g_live[9];
// Counts upwards only, so a caller that holds on to font data can compare two readings to learn
// whether a font was deleted in between.
std::atomic<uint64_t> g_font_deletions{0};


// The make_ helpers build an object without entering it anywhere. The caller decides whether it
// becomes a stock object (flag set, inserted directly) or a counted one (through enter_object).
std::shared_ptr<BrushObject> make_brush(paint::Brush b) {
    auto o = std::make_shared<BrushObject>();
    o->brush = b;
    return o;
}

std::shared_ptr<PenObject> make_pen(int style, int32_t width, paint::Color c) {
    auto o = std::make_shared<PenObject>();
    o->pen = {style, width, c};
    return o;
}

// Both forms are kept: GetObjectA hands back the LOGFONT exactly as it was given, while font_of
// hands out the spec derived from it.
std::shared_ptr<FontObject> make_font(const win::LOGFONTA& lf) {
    auto o = std::make_shared<FontObject>();
    o->logfont = lf;
    o->spec = font_spec(lf);
    return o;
}

// The 256 colours of the halftone palette: the 20 static colours of the
// system (first 10 and last 10), the 6x6x6 colour cube, then greys.
std::vector<win::PALETTEENTRY> halftone_entries() {
    // The order matters: the first ten rows land at entries 0 to 9, the last ten at 246 to 255,
    // and stock() cuts the default palette out of those two ends.
    static const uint8_t statics[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<win::PALETTEENTRY> e(256);
    for (int i = 0; i < 10; ++i) e[i] = {statics[i][0], statics[i][1], statics[i][2], 0};
    for (int i = 0; i < 10; ++i) e[246 + i] = {statics[10 + i][0], statics[10 + i][1], statics[10 + i][2], 0};
    int k = 10;
    // Blue runs fastest, so colour (r, g, b) of the cube sits at 10 + 36r + 6g + b: (1, 2, 3) is
    // entry 61 with the value 51, 102, 153. The cube fills 216 entries and leaves k at 226.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                e[k++] = {uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51), 0};
    // Entries 226 to 245 take twenty greys, from 8 up to 160 in steps of 8.
    for (int gray = 1; k < 246; ++k, ++gray) {
        auto v = static_cast<uint8_t>(std::min(255, gray * 8));
        e[k] = {v, v, v, 0};
    }
    return e;
}

// `handles` is indexed by stock object number and holds 0 where no object has that number;
// `sys_brushes` is indexed by system colour.
struct StockTable {
    win::HGDIOBJ handles[20] = {};
    win::HBRUSH sys_brushes[paint::kSysColorCount] = {};
    win::HBITMAP bitmap = 0;
};

// Built once, on the first call, and not freed, so the handles stay valid until the process ends.
// The objects go straight into the handle table and not through enter_object, which keeps them out
// of the live counts.
StockTable& stock() {
    static StockTable* table = [] {
        auto* t = new StockTable;
        // The stock flag is set before the object can be reached by handle; it is what makes
        // DeleteObject report success and leave the object in place.
        auto put = [&](int index, std::shared_ptr<GdiObject> o) {
            o->stock = true;
            t->handles[index] = HandleTable::global().insert(std::move(o));
        };
        put(win::WHITE_BRUSH, make_brush(paint::Brush::solid(rgb(255, 255, 255))));
        put(win::LTGRAY_BRUSH, make_brush(paint::Brush::solid(rgb(192, 192, 192))));
        put(win::GRAY_BRUSH, make_brush(paint::Brush::solid(rgb(128, 128, 128))));
        put(win::DKGRAY_BRUSH, make_brush(paint::Brush::solid(rgb(64, 64, 64))));
        put(win::BLACK_BRUSH, make_brush(paint::Brush::solid(0)));
        put(win::NULL_BRUSH, make_brush(paint::Brush::hollow()));
        put(win::WHITE_PEN, make_pen(paint::kPenSolid, 1, rgb(255, 255, 255)));
        put(win::BLACK_PEN, make_pen(paint::kPenSolid, 1, 0));
        put(win::NULL_PEN, make_pen(paint::kPenNull, 1, 0));
        for (const StockFont& f : kStockFonts) {
            win::LOGFONTA lf{};
            lf.lfHeight.set(f.height);
            lf.lfWeight.set(f.weight);
            lf.lfPitchAndFamily = f.pitch;
            // The structure was zeroed and the copy stops one byte short of the array, so the name
            // stays terminated whatever its length.
            std::strncpy(lf.lfFaceName, f.face, sizeof lf.lfFaceName - 1);
            put(f.index, make_font(lf));
        }
        auto palette = std::make_shared<PaletteObject>();
        auto all = halftone_entries();
        // Ten entries from each end of the halftone palette give the 20 static colours.
        palette->entries.assign(all.begin(), all.begin() + 10);
        palette->entries.insert(palette->entries.end(), all.end() - 10, all.end());
        put(win::DEFAULT_PALETTE, palette);
        put(win::DC_BRUSH, make_brush(paint::Brush::solid(rgb(255, 255, 255))));
        put(win::DC_PEN, make_pen(paint::kPenSolid, 1, 0));
        // The colours are read here once; a brush keeps the colour it was built with.
        for (int i = 0; i < paint::kSysColorCount; ++i) {
            auto b = make_brush(paint::Brush::solid(paint::sys_color(i)));
            b->stock = true;
            t->sys_brushes[i] = HandleTable::global().insert(std::move(b));
        }
        auto bitmap = std::make_shared<BitmapObject>(1, 1);
        bitmap->stock = true;
        t->bitmap = HandleTable::global().insert(std::move(bitmap));
        return t;
    }();
    return *table;
}

// Copies as much of the record as fits and reports that number: a 2-byte record asked for with
// size 4 gives 2, with size 1 gives its first byte and 1, and with size 0 leaves the buffer alone.
void put_bytes(void* buffer, int size, const void* record, int record_size, int& written) {
    written = std::min(size, record_size);
    if (written > 0) std::memcpy(buffer, record, static_cast<size_t>(written));
}

}  // namespace

// GDI shares the window system's lock: window DCs draw into window surfaces
// under it, and window procedures call GDI while the window system holds it.
wnd::SystemLock& gdi_lock() { return wnd::sys().lock; }

win::HBITMAP stock_bitmap() {
    GdiGuard g(gdi_lock());
    return stock().bitmap;
}

namespace {

// A font asks for a fixed pitch by its pitch bits; with the default pitch,
// the modern family or a face known to be fixed-pitch does.
bool wants_fixed_pitch(const win::LOGFONTA& lf) {
    static constexpr const char* kFixedFaces[] = {"Courier",  "Courier New", "Lucida Console", "Fixedsys",
                                                  "Terminal", "Consolas",    "DejaVu Sans Mono"};
    // An explicit fixed or variable pitch settles the question before family and face are looked
    // at, so "Courier New" with VARIABLE_PITCH is not fixed.
    int pitch = lf.lfPitchAndFamily & 3;
    if (pitch == win::FIXED_PITCH) return true;
    if (pitch == win::VARIABLE_PITCH) return false;
    if ((lf.lfPitchAndFamily & 0xF0) == win::FF_MODERN) return true;
    // A face name may fill the whole array without a terminator, so the search for its end is
    // bounded by the array.
    std::string_view face(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    // The lengths must match as well, otherwise "Courier" would match any longer name that begins
    // with it. Case is ignored.
    for (const char* fixed : kFixedFaces)
        if (face.size() == std::strlen(fixed) && strncasecmp(face.data(), fixed, face.size()) == 0) return true;
    return false;
}

}  // namespace

// Turns the LOGFONT's request into a cell height and limits every number to a usable range; no
// input is refused.
paint::FontSpec font_spec(const win::LOGFONTA& lf) {
    paint::FontSpec spec;
    const FontTextMetrics& base = FontModel::default_gui().metrics();
    int32_t h = lf.lfHeight.get();
    if (h < 0) {
        // A negative height asks for an em height, which is the cell less its internal leading.
        // The base font has a cell of 13 and a leading of 2, so its em is 11: -11 gives 11 * 13 /
        // 11 = 13, and -16 gives 18.9, rounded to 19.
        const double em = base.height - base.internal_leading;
        spec.height = static_cast<int32_t>(std::lround(-static_cast<double>(h) * base.height / em));
    } else {
        spec.height = h == 0 ? base.height : h;
    }
    spec.height = std::clamp(spec.height, 1, 2048);
    // Weight 0 means "don't care" and becomes 400; other values are held within 1 to 1000.
    spec.weight = lf.lfWeight.get() == 0 ? 400 : std::clamp<int32_t>(lf.lfWeight.get(), 1, 1000);
    spec.fixed_pitch = wants_fixed_pitch(lf);
    spec.italic = lf.lfItalic != 0;
    spec.underline = lf.lfUnderline != 0;
    spec.strikeout = lf.lfStrikeOut != 0;
    return spec;
}

// The caller holds gdi_lock(). DeleteObject undoes the count, so an object entered here must leave
// through it for the numbers to agree.
win::HGDIOBJ enter_object(std::shared_ptr<GdiObject> object) {
    // Read before the insert, because the move leaves `object` empty.
    const win::UINT type = object->type();
    win::HGDIOBJ h = HandleTable::global().insert(std::move(object));
    if (!h) win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
    else ++g_live[type];
    return h;
}

// A type outside the counter array gives 0. Stock objects and dialog fonts are not included, as
// they bypass enter_object.
int live_objects(win::UINT type) { return type < 9 ? g_live[type].load() : 0; }

// Takes no lock: the acquire load pairs with the add in DeleteObject, which comes after the handle
// has been erased.
uint64_t font_deletions() { return g_font_deletions.load(std::memory_order_acquire); }

// Accepts the window class convention in which a small handle value is a system colour index plus
// one: handle 6 gives a solid brush of colour 5. On false `brush` is unchanged.
bool brush_of(win::HBRUSH handle, paint::Brush& brush) {
    if (handle >= 1 && handle <= static_cast<win::HBRUSH>(paint::kSysColorCount)) {
        brush = paint::Brush::solid(paint::sys_color(static_cast<int>(handle) - 1));
        return true;
    }
    GdiGuard g(gdi_lock());
    auto b = HandleTable::global().find<BrushObject>(handle);
    if (!b) return false;
    brush = b->brush;
    return true;
}

// Copies the spec out, so the caller can go on using it after the font is deleted. On false `font`
// is unchanged.
bool font_of(win::HFONT handle, paint::FontSpec& font) {
    if (!handle) return false;
    GdiGuard g(gdi_lock());
    auto f = HandleTable::global().find<FontObject>(handle);
    if (!f) return false;
    font = f->spec;
    return true;
}

// Returns one shared font per LOGFONT and cell height, made on first request. It is flagged stock,
// so a DeleteObject on it succeeds without ending it for other users.
win::HFONT dialog_font(const win::LOGFONTA& lf, int32_t cell) {
    GdiGuard g(gdi_lock());
    static std::map<std::string, win::HFONT> fonts;
    // The key is the raw bytes of the structure, so fonts that differ merely in bytes behind the
    // face name's terminator get separate entries.
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    key.append(reinterpret_cast<const char*>(&cell), sizeof cell);
    win::HFONT& h = fonts[key];
    // The handle is looked up again before reuse. A cached 0 from a failed insert, or a handle
    // that no longer names a font, falls through and is replaced in the same map slot.
    if (h && HandleTable::global().find<FontObject>(h)) return h;
    auto o = make_font(lf);
    // The cell height overrides what font_spec worked out from lfHeight; the stored LOGFONT keeps
    // the caller's value, and GetObjectA reports that one.
    o->spec.height = std::clamp(cell, 1, 2048);
    o->stock = true;
    h = HandleTable::global().insert(std::move(o));
    return h;
}

// Takes a bitmap or an icon handle; for anything else the two outputs are left as they were.
bool picture_size(win::HANDLE image, int32_t& width, int32_t& height) {
    GdiGuard g(gdi_lock());
    if (auto b = HandleTable::global().find<BitmapObject>(image)) {
        width = b->surface.width();
        height = b->surface.height();
        return true;
    }
    if (auto icon = HandleTable::global().find<IconObject>(image)) {
        width = icon->width;
        height = icon->height;
        return true;
    }
    return false;
}

// `use` runs with the GDI lock held, and the surface it receives must not be kept: for an icon it
// is a temporary that ends with this call. A bitmap is passed as it is, and `background` then
// plays no part.
bool with_picture(win::HANDLE image, uint32_t background, const std::function<void(const paint::Surface&)>& use) {
    GdiGuard g(gdi_lock());
    if (auto b = HandleTable::global().find<BitmapObject>(image)) {
        use(b->surface);
        return true;
    }
    auto icon = HandleTable::global().find<IconObject>(image);
    if (!icon) return false;
    // The icon's pixels laid over the background by their alpha (surface
    // pixels are 0x00RRGGBB, the colour is a COLORREF).
    paint::Surface blended(icon->width, icon->height, background);
    // Swaps red and blue to get from COLORREF order to surface order: 0x0000FF, pure red, becomes
    // 0xFF0000.
    const uint32_t under = (background & 0xFF) << 16 | (background & 0xFF00) | ((background >> 16) & 0xFF);
    uint32_t* out = blended.pixels();
    for (int32_t y = 0; y < icon->height; ++y)
        for (int32_t x = 0; x < icon->width; ++x) {
            uint32_t argb = icon->argb[static_cast<size_t>(y) * icon->width + x];
            uint32_t a = argb >> 24, mixed = 0;
            for (int shift : {0, 8, 16}) {
                uint32_t fore = (argb >> shift) & 0xFF, back = (under >> shift) & 0xFF;
                // A weighted mean per channel: alpha 255 gives the icon's value exactly, alpha 0
                // the background's, and alpha 128 with 255 over 0 gives 32640 / 255 = 128.
                mixed |= ((fore * a + back * (255 - a)) / 255) << shift;
            }
            // The icon's rows are packed at its width, but the surface's rows are a stride apart,
            // so the two need different index sums.
            out[static_cast<size_t>(y) * blended.stride_pixels() + x] = mixed;
        }
    blended.mark_dirty();
    use(blended);
    return true;
}

// `size` is the number of readable bytes at `logpalette`. All checks run before anything is
// allocated, and a refusal sets ERROR_INVALID_PARAMETER.
win::HPALETTE create_palette(const void* logpalette, size_t size) {
    if (!logpalette || size < sizeof(win::LOGPALETTE_HEAD)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    win::LOGPALETTE_HEAD head;
    // Copied out rather than read in place, so the pointer needs no particular alignment.
    std::memcpy(&head, logpalette, sizeof head);
    uint32_t count = head.palNumEntries.get();
    // The announced count must be 1 to 1024 and its entries must fit in `size`: 256 entries of 4
    // bytes need 1024 bytes behind the head.
    if (head.palVersion.get() != 0x300 || count == 0 || count > 1024 ||
        size < sizeof head + count * sizeof(win::PALETTEENTRY)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto p = std::make_shared<PaletteObject>();
    p->entries.resize(count);
    std::memcpy(p->entries.data(), static_cast<const unsigned char*>(logpalette) + sizeof head,
                count * sizeof(win::PALETTEENTRY));
    GdiGuard g(gdi_lock());
    return enter_object(std::move(p));
}

}  // namespace qvplat::gdi

namespace win {

using namespace qvplat::gdi;
using qvplat::HandleTable;

// An object selected into a device context is in use.
constexpr DWORD kErrorBusy = 170;

// A number inside the range can still have no object, such as 9; its slot holds 0 and is refused
// like an index out of range.
HGDIOBJ GetStockObject(int index) {
    GdiGuard g(gdi_lock());
    if (index < 0 || index >= 20 || !stock().handles[index]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return stock().handles[index];
}

// The brush is a shared stock object, so a caller that passes it to DeleteObject does no harm to
// others.
HBRUSH GetSysColorBrush(int index) {
    GdiGuard g(gdi_lock());
    if (index < 0 || index >= qvplat::paint::kSysColorCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return stock().sys_brushes[index];
}

// 0 is also the value of black, so it does not by itself tell a failure; the last error does.
COLORREF GetSysColor(int index) {
    if (index < 0 || index >= qvplat::paint::kSysColorCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return qvplat::paint::sys_color(index);
}

// Widths of 0 and below become 1, and the colour keeps its low 24 bits, so flag bits in the top
// byte of a COLORREF are dropped.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < qvplat::paint::kPenSolid || style > qvplat::paint::kPenInsideFrame) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    GdiGuard g(gdi_lock());
    return enter_object(make_pen(style, std::max(width, 1), color & 0xFFFFFF));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiGuard g(gdi_lock());
    return enter_object(make_brush(qvplat::paint::Brush::solid(color & 0xFFFFFF)));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    GdiGuard g(gdi_lock());
    return enter_object(make_font(*font));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_shared<RegionObject>();
    // A region is normalised: its left is the smaller x, its top the smaller y.
    r->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    // A region without area becomes all zeros, so (5, 5, 5, 9) is later reported by GetObjectA as
    // 0, 0, 0, 0.
    if (r->rect.empty()) r->rect = {};
    GdiGuard g(gdi_lock());
    return enter_object(std::move(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CreateRectRgn(rect->left.get(), rect->top.get(), rect->right.get(), rect->bottom.get());
}

// The size passed on is worked out from the head's own count, so the caller must supply a buffer
// that really holds that many entries.
HPALETTE CreatePalette(const void* logpalette) {
    if (!logpalette) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LOGPALETTE_HEAD head;
    std::memcpy(&head, logpalette, sizeof head);
    return create_palette(logpalette, sizeof head + head.palNumEntries.get() * sizeof(PALETTEENTRY));
}

HPALETTE CreateHalftonePalette(HDC dc) {
    GdiGuard g(gdi_lock());
    // A null DC is accepted; a handle that is not null must name a device context. The entries are
    // the same for every DC.
    if (dc && !find_dc(dc)) return 0;
    auto p = std::make_shared<PaletteObject>();
    p->entries = halftone_entries();
    return enter_object(std::move(p));
}

// The DC is checked for existence but does not influence the format: bitmaps have 32 bits per
// pixel whatever it is.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    GdiGuard g(gdi_lock());
    if (!find_dc(dc)) return 0;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (width > kMaxBitmapSide || height > kMaxBitmapSide) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // A side of 0 is raised to 1, so a request for 0 x 0 yields a 1x1 bitmap.
    auto b = std::make_shared<BitmapObject>(std::max(width, 1), std::max(height, 1));
    // At least 1 was asked for, so a width of 0 means the surface could not be set up.
    if (b->surface.width() == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return enter_object(std::move(b));
}

// Window, screen and printer DCs all answer OBJ_DC; memory DCs alone have their own type. Icons
// are handle objects but not GDI objects, so they end in the invalid handle error.
DWORD GetObjectType(HGDIOBJ object) {
    GdiGuard g(gdi_lock());
    auto o = HandleTable::global().find_object(object);
    if (auto gdi = std::dynamic_pointer_cast<GdiObject>(o)) return gdi->type();
    if (auto dc = std::dynamic_pointer_cast<DcObject>(o)) return dc->dc_kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

// A stock object reports success and stays; an object still selected into a DC is refused with
// kErrorBusy and stays too.
BOOL DeleteObject(HGDIOBJ object) {
    GdiGuard g(gdi_lock());
    auto o = find_gdi<GdiObject>(object);
    if (!o) return 0;
    if (o->stock) return 1;
    if (o->selected > 0) {
        SetLastError(kErrorBusy);
        return 0;
    }
    HandleTable::global().erase(object);
    // `o` still owns the object after the erase, so its type can be asked for here.
    --g_live[o->type()];
    // Raised after the handle is gone, so whoever sees the new count no longer finds the font.
    if (o->type() == win::OBJ_FONT) g_font_deletions.fetch_add(1, std::memory_order_acq_rel);
    return 1;
}

// Returns the number of bytes written, or with a null buffer the full record size, so that a
// caller can ask first and allocate then.
int GetObjectA(HGDIOBJ object, int size, void* buffer) {
    GdiGuard g(gdi_lock());
    auto o = find_gdi<GdiObject>(object);
    if (!o) return 0;
    if (size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int written = 0;
    // Generic over the record type, so each case fills its own structure and leaves the null
    // buffer and truncation rules to this one place.
    auto put = [&](const auto& record) {
        if (!buffer) written = static_cast<int>(sizeof record);
        else put_bytes(buffer, size, &record, static_cast<int>(sizeof record), written);
    };
    // The casts below rely on type() naming the concrete class.
    switch (o->type()) {
        case OBJ_PEN: {
            auto& p = static_cast<PenObject&>(*o).pen;
            LOGPEN lp{};
            lp.lopnStyle.set(static_cast<uint32_t>(p.style));
            // A pen's width travels in the x member; y stays 0.
            lp.lopnWidth.x.set(p.width);
            lp.lopnColor.set(p.color);
            put(lp);
            break;
        }
        case OBJ_BRUSH: {
            auto& b = static_cast<BrushObject&>(*o).brush;
            LOGBRUSH lb{};
            lb.lbStyle.set(static_cast<uint32_t>(b.style));
            lb.lbColor.set(b.color);
            put(lb);
            break;
        }
        case OBJ_FONT: put(static_cast<FontObject&>(*o).logfont); break;
        case OBJ_BITMAP: {
            auto& s = static_cast<BitmapObject&>(*o).surface;
            BITMAP bm{};
            bm.bmWidth.set(s.width());
            bm.bmHeight.set(s.height());
            // Four bytes per pixel, without the surface's own stride, which matches the packed
            // rows GetBitmapBits delivers.
            bm.bmWidthBytes.set(s.width() * 4);
            bm.bmPlanes.set(1);
            bm.bmBitsPixel.set(32);
            put(bm);
            break;
        }
        case OBJ_PAL: {
            // A palette is described by its entry count alone, a 16-bit number: the default
            // palette gives 20 and writes 2 bytes.
            uint16_t count = static_cast<uint16_t>(static_cast<PaletteObject&>(*o).entries.size());
            put(count);
            break;
        }
        // Regions are the one kind left for this branch. A new kind of GdiObject needs a case of
        // its own, or it would be cast to a region here.
        default: {
            RECT r{};
            auto& rr = static_cast<RegionObject&>(*o).rect;
            r.left.set(rr.left);
            r.top.set(rr.top);
            r.right.set(rr.right);
            r.bottom.set(rr.bottom);
            put(r);
            break;
        }
    }
    return written;
}

// 0 can mean that the point is outside or that the handle is no region; the second case sets error
// 6 through find_gdi.
BOOL PtInRegion(HRGN region, int x, int y) {
    GdiGuard g(gdi_lock());
    auto r = find_gdi<RegionObject>(region);
    return r && r->rect.contains({x, y}) ? 1 : 0;
}

namespace {

// Icons and cursors go to copy_icon; bitmaps are copied here, scaled when a size is given.
HANDLE copy_image(HANDLE image, UINT type, int width, int height) {
    GdiGuard g(gdi_lock());
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        auto icon = HandleTable::global().find<IconObject>(image);
        if (!icon) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        return copy_icon(*icon, width, height);
    }
    auto source = find_gdi<BitmapObject>(image);
    if (!source || type != IMAGE_BITMAP) {
        // For an unknown handle find_gdi has already set error 6, which must not be overwritten;
        // the parameter error is for a real bitmap with a wrong type.
        if (source) SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto& from = source->surface;
    // A width or height of 0 or less keeps the source's own.
    int32_t w = width > 0 ? width : from.width();
    int32_t h = height > 0 ? height : from.height();
    if (w > kMaxBitmapSide || h > kMaxBitmapSide) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto copy = std::make_shared<BitmapObject>(w, h);
    const uint32_t* src = from.pixels();
    uint32_t* dst = copy->surface.pixels();
    const int32_t ss = from.stride_pixels(), ds = copy->surface.stride_pixels();
    for (int32_t y = 0; y < h; ++y) {
        // Nearest source row by whole-number division, in 64 bits so that the product cannot
        // overflow. Going from 2 rows to 4, y = 0 to 3 reads rows 0, 0, 1, 1. The division comes
        // before the stride is applied, which keeps the pointer at the start of a row.
        const uint32_t* row = src + static_cast<int64_t>(y) * from.height() / h * ss;
        for (int32_t x = 0; x < w; ++x) dst[y * ds + x] = row[static_cast<int64_t>(x) * from.width() / w];
    }
    copy->surface.mark_dirty();
    return enter_object(std::move(copy));
}

}  // namespace

HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
    HANDLE copy = copy_image(image, type, width, height);
    // The original goes only once the copy exists, so a failed copy leaves the caller with what it
    // had. The result of the deletion is not reported: a stock or selected bitmap simply remains.
    if (copy != 0 && (flags & LR_COPYDELETEORG)) {
        if (type == IMAGE_BITMAP) DeleteObject(image);
        else DestroyIcon(image);
    }
    return copy;
}

// Copies at most `count` bytes, top row first and without gaps between rows, and returns how many
// it wrote.
int32_t GetBitmapBits(HBITMAP bitmap, int32_t count, void* bits) {
    GdiGuard g(gdi_lock());
    auto b = find_gdi<BitmapObject>(bitmap);
    if (!b || count < 0 || !bits) {
        if (b) SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto& s = b->surface;
    const size_t row = static_cast<size_t>(s.width()) * 4;
    const size_t total = row * static_cast<size_t>(s.height());
    size_t want = std::min(total, static_cast<size_t>(count));
    auto* out = static_cast<unsigned char*>(bits);
    // The last row may be cut short: a 3x2 bitmap has rows of 12 bytes, so a count of 20 copies 12
    // and then 8.
    for (size_t done = 0, y = 0; done < want; ++y) {
        size_t n = std::min(row, want - done);
        // The source offset counts pixels, as pixels() is a 32-bit pointer, while `done` and `n`
        // count bytes.
        std::memcpy(out + done, s.pixels() + y * static_cast<size_t>(s.stride_pixels()), n);
        done += n;
    }
    return static_cast<int32_t>(want);
}

}  // namespace win
