// Device contexts: window, client, screen, memory and printer DCs, what is
// selected into them, their colours and modes, and their capabilities.
//
// Screen profile: $QV_SCREEN's size at 96 dpi, 32 bits a pixel; with
// $QV_SCREEN_DEPTH=8 the screen is an 8-bit palette device (256 palette
// entries, 20 of them reserved), on which RealizePalette maps colours. On the
// 32-bit screen and on printers RealizePalette maps nothing and answers 0.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gdi_objects.h"
#include "qvplat/display.h"
#include "qvplat/environment.h"
#include "qvplat/window.h"

namespace qvplat::gdi {
namespace {

// The static is set on the first call only, so the size read then holds for the rest of the run.
paint::Rect screen_rect() {
    static const paint::Rect rect = paint::Screen::configured_rect();
    return rect;
}

// Unlike the size, this is asked anew at each call. Only the exact text "8" selects the palette
// device; an unset variable or any other text leaves the 32-bit screen.
bool palette_screen() { return get_env("QV_SCREEN_DEPTH").value_or("") == "8"; }

// One surface is shared by the screen and information DCs. It is allocated once and never deleted,
// so it stays usable until the process ends.
paint::Surface& screen_surface() {
    static paint::Surface* surface = new paint::Surface(screen_width(), screen_height());
    return *surface;
}

// Puts `object` into the DC's slot, keeping the selection counts; returns
// the previous object of that slot.
win::HGDIOBJ swap_into(win::HGDIOBJ& slot, win::HGDIOBJ object, GdiObject& now) {
    win::HGDIOBJ previous = slot;
    // The old count falls before the new one rises, so selecting the object that is already in the
    // slot leaves its count as it was, for example 1, 0, 1. Callers hold the GDI lock, since the
    // counts are changed without any locking here.
    if (auto old = HandleTable::global().find<GdiObject>(previous)) --old->selected;
    ++now.selected;
    slot = object;
    return previous;
}

// Takes back the counts that new_dc and swap_into raised. It must run once per DC, together with
// erasing the handle: a second run would lower the counts of objects that other DCs may still
// hold.
void release_selection(DcObject& dc) {
    for (win::HGDIOBJ h : {dc.pen, dc.brush, dc.font, dc.bitmap, dc.palette})
        if (auto o = HandleTable::global().find<GdiObject>(h)) --o->selected;
}

// Sets one of a DC's modes when `valid`: the previous one, else 0 (87;
// a dead DC: 6).
int swap_mode(win::HDC dc, int mode, bool valid, int& (*field)(DcObject&)) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    // The DC is looked up first, so a dead DC is reported as such even when the mode is invalid
    // too. An invalid mode leaves the field unchanged.
    if (!valid) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(field(*d), mode);
}

// Sets one of a DC's colours: the previous one, CLR_INVALID for a dead DC.
win::COLORREF swap_colour(win::HDC dc, win::COLORREF colour, paint::Color& (*field)(DcObject&)) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return win::CLR_INVALID;
    // Only the low 24 bits are kept: 0x02FF8000 is stored as 0xFF8000. A stored colour therefore
    // can't be mistaken for CLR_INVALID when it is returned later as the previous one.
    return std::exchange(field(*d), colour & 0xFFFFFF);
}

int screen_caps(int index) {
    const bool pal = palette_screen();
    switch (index) {
        case win::DRIVERVERSION: return 0x4000;
        case win::TECHNOLOGY: return win::DT_RASDISPLAY;
        // Millimetres from pixels at 96 dpi: pixels * 25.4 / 96, scaled by ten to stay in
        // integers. A width of 1024 gives 260096 / 960 = 270. Multiplying first keeps the
        // precision that an early division would lose.
        case win::HORZSIZE: return screen_width() * 254 / 960;
        case win::VERTSIZE: return screen_height() * 254 / 960;
        case win::HORZRES: return screen_width();
        case win::VERTRES: return screen_height();
        case win::BITSPIXEL: return pal ? 8 : 32;
        case win::PLANES: return 1;
        case win::NUMBRUSHES:
        case win::NUMPENS: return -1;
        case win::NUMCOLORS: return pal ? 20 : -1;
        case win::ASPECTX:
        case win::ASPECTY: return 36;
        // The diagonal of the 36 by 36 aspect above: 36 * 1.414 is about 50.9, rounded to 51.
        case win::ASPECTXY: return 51;
        case win::LOGPIXELSX:
        case win::LOGPIXELSY: return 96;
        case win::RASTERCAPS:
            return win::RC_BITBLT | win::RC_DI_BITMAP | win::RC_STRETCHBLT | win::RC_STRETCHDIB |
                   (pal ? win::RC_PALETTE : 0);
        case win::SIZEPALETTE: return pal ? 256 : 0;
        case win::NUMRESERVED: return pal ? 20 : 0;
        case win::COLORRES: return pal ? 18 : 24;
        default: return 0;
    }
}

int printer_caps(const PrinterProfile& p, int index) {
    switch (index) {
        case win::DRIVERVERSION: return 0x4000;
        case win::TECHNOLOGY: return win::DT_RASPRINTER;
        // Size in millimetres of the printable area, with the margin taken off both sides. For
        // 5100 pixels at 600 dpi with an offset of 100, 4900 * 254 / 6000 gives 207. The profile's
        // dpi must not be 0.
        case win::HORZSIZE: return (p.width - 2 * p.offset_x) * 254 / (p.dpi * 10);
        case win::VERTSIZE: return (p.height - 2 * p.offset_y) * 254 / (p.dpi * 10);
        case win::HORZRES: return p.width - 2 * p.offset_x;
        case win::VERTRES: return p.height - 2 * p.offset_y;
        case win::BITSPIXEL: return 24;
        case win::PLANES: return 1;
        case win::NUMBRUSHES:
        case win::NUMPENS:
        case win::NUMCOLORS: return -1;
        case win::ASPECTX:
        case win::ASPECTY: return p.dpi;
        // The diagonal of a square of dpi by dpi, with the root of two as 1414 / 1000: 600 dpi
        // gives 848.
        case win::ASPECTXY: return p.dpi * 1414 / 1000;
        case win::LOGPIXELSX:
        case win::LOGPIXELSY: return p.dpi;
        case win::RASTERCAPS: return win::RC_BITBLT | win::RC_DI_BITMAP | win::RC_STRETCHBLT | win::RC_STRETCHDIB;
        case win::COLORRES: return 24;
        // The physical values describe the whole sheet, while HORZRES and VERTRES above leave out
        // the margins.
        case win::PHYSICALWIDTH: return p.width;
        case win::PHYSICALHEIGHT: return p.height;
        case win::PHYSICALOFFSETX: return p.offset_x;
        case win::PHYSICALOFFSETY: return p.offset_y;
        default: return 0;
    }
}

}  // namespace

int32_t screen_width() { return screen_rect().width(); }
int32_t screen_height() { return screen_rect().height(); }

std::shared_ptr<DcObject> find_dc(win::HDC dc) { return find_gdi<DcObject>(dc); }

// Builds a DC with the stock objects selected and enters it in the handle table. The window is 0
// for DCs that belong to none; ReleaseDC and EndPaint later compare it with the window they are
// given.
win::HDC new_dc(DcKind kind, win::HWND window) {
    GdiGuard g(gdi_lock());
    auto dc = std::make_shared<DcObject>();
    dc->dc_kind = kind;
    dc->window = window;
    // Stock objects are counted like any others, so that release_selection can lower all the slots
    // alike when the DC goes away.
    for (auto [slot, index] : {std::pair{&dc->pen, win::BLACK_PEN}, std::pair{&dc->brush, win::WHITE_BRUSH},
                               std::pair{&dc->font, win::SYSTEM_FONT}, std::pair{&dc->palette, win::DEFAULT_PALETTE}}) {
        *slot = win::GetStockObject(index);
        if (auto o = HandleTable::global().find<GdiObject>(*slot)) ++o->selected;
    }
    // Only the font is carried into the drawing state here. The pen and brush in the state keep
    // their defaults, so choosing other stock indices above would not by itself change what is
    // drawn.
    if (auto f = HandleTable::global().find<FontObject>(dc->font)) dc->state.font = f->spec;
    // Only a memory DC has a bitmap in its slot. GetCurrentObject answers with the stock bitmap
    // for the other kinds.
    if (kind == DcKind::Memory) {
        dc->bitmap = stock_bitmap();
        if (auto b = HandleTable::global().find<GdiObject>(dc->bitmap)) ++b->selected;
    }
    win::HDC h = HandleTable::global().insert(dc);
    if (!h) win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

// Finds the pixels that the DC draws on and passes them to `use`, after setting the origin and
// clip in the DC's state. `read` asks for the present picture to be brought in first. False means
// there was nothing to draw on.
bool with_surface(DcObject& dc, bool read, const SurfaceUse& use) {
    // Origin and clip are worked out at each use, since a window's place can change between calls.
    // clip_region stays in the DC's own coordinates: a left edge of 10 with an origin at x = 100
    // becomes 110 on the surface. The reset drops the clip of the previous use.
    auto run = [&](paint::Surface& s, std::optional<paint::Rect> bounds, paint::Point origin) {
        dc.state.origin = origin;
        dc.state.clip.reset();
        if (dc.clip_region) dc.state.clip = dc.clip_region->offset(origin.x, origin.y);
        use(s, bounds);
    };
    switch (dc.dc_kind) {
        case DcKind::Memory: {
            auto b = HandleTable::global().find<BitmapObject>(dc.bitmap);
            if (!b) return false;
            run(b->surface, std::nullopt, {0, 0});
            return true;
        }
        case DcKind::Screen:
        case DcKind::Information: {
            paint::Surface& s = screen_surface();
            // The windows are composed into a fresh screen picture and copied over the shared
            // surface, replacing what was drawn straight onto it before. Without `read` the
            // surface keeps its last contents.
            if (read) {
                paint::Screen screen;
                compose_screen(screen);
                s.copy_from(screen.surface(), screen.surface().rect(), {0, 0});
            }
            run(s, std::nullopt, {0, 0});
            return true;
        }
        case DcKind::Window:
        case DcKind::Client:
            return with_window_surface(dc.window, dc.dc_kind == DcKind::Client, read,
                                       [&](paint::Surface& s, paint::Rect area, paint::Rect visible) {
                                           // The corner of the area becomes the DC's origin, while
                                           // the visible part is passed on as the bounds for
                                           // drawing.
                                           run(s, visible, {area.left, area.top});
                                       });
        // A printer DC has no pixels; the drawing calls hand their shapes to its page before they
        // would get here.
        case DcKind::Printer: return false;
    }
    return false;
}

// When the DC isn't found, the three outputs are left unwritten, so callers must check the result
// before using them.
bool dc_colors(win::HDC handle, uint32_t& text, uint32_t& back, int& back_mode) {
    GdiGuard g(gdi_lock());
    auto dc = HandleTable::global().find<DcObject>(handle);
    if (!dc) return false;
    text = dc->state.text_color;
    back = dc->state.back_color;
    back_mode = dc->state.back_mode;
    return true;
}

}  // namespace qvplat::gdi

namespace win {

using namespace qvplat::gdi;
using qvplat::HandleTable;
namespace paint = qvplat::paint;

HDC GetDC(HWND window) {
    // A screen DC is stored with window 0, so it must be released with window 0 as well. Each call
    // makes a new DC, which the caller has to give back.
    if (!window) return new_dc(DcKind::Screen, 0);
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return new_dc(DcKind::Client, window);
}

HDC GetWindowDC(HWND window) {
    if (!window) return new_dc(DcKind::Screen, 0);
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return new_dc(DcKind::Window, window);
}

int ReleaseDC(HWND window, HDC dc) {
    GdiGuard g(gdi_lock());
    // DCs from BeginPaint are refused below and go back through EndPaint; memory and printer DCs
    // go through DeleteDC.
    auto d = HandleTable::global().find<DcObject>(dc);
    // Only a DC that GetDC or GetWindowDC gave for this window is released.
    if (!d || d->painting || d->window != window ||
        (d->dc_kind != DcKind::Client && d->dc_kind != DcKind::Window && d->dc_kind != DcKind::Screen))
        return 0;
    release_selection(*d);
    HandleTable::global().erase(dc);
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    RECT client{};
    // GetClientRect serves as the check of the window as well as the source of rcPaint.
    if (!paint || !GetClientRect(window, &client)) {
        if (!paint) SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Without a rectangle the whole client area is validated, which matches rcPaint below: it
    // reports the full client area and not just the invalid part.
    ValidateRect(window, nullptr);
    HDC dc = new_dc(DcKind::Client, window);
    {
        GdiGuard g(gdi_lock());
        auto d = HandleTable::global().find<DcObject>(dc);
        if (!d) return 0;
        // This mark makes ReleaseDC refuse the DC and EndPaint accept it.
        d->painting = true;
        // The background is erased: the window is painted as it stands.
        with_surface(*d, true, [](paint::Surface&, std::optional<paint::Rect>) {});
    }
    // Clears the fields that aren't set below, so the caller finds zeros in them.
    std::memset(paint, 0, sizeof *paint);
    paint->hdc.set(dc);
    paint->fErase.set(0);
    paint->rcPaint = client;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    GdiGuard g(gdi_lock());
    auto d = find_dc(paint->hdc.get());
    if (!d) return 0;
    // The DC must come from BeginPaint and for this same window; otherwise it stays alive and
    // selected objects keep their counts.
    if (!d->painting || d->window != window) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    release_selection(*d);
    HandleTable::global().erase(paint->hdc.get());
    return 1;
}

HDC CreateCompatibleDC(HDC dc) {
    // The given DC is only checked for being alive, and nothing is taken over from it. With 0 the
    // check is skipped.
    if (dc && !find_dc(dc)) return 0;
    return new_dc(DcKind::Memory, 0);
}

BOOL DeleteDC(HDC dc) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    if (d->page || d->document) {
        // A document still open is given up.
        d->page.reset();
        d->document.reset();
    }
    release_selection(*d);
    HandleTable::global().erase(dc);
    return 1;
}

int GetDeviceCaps(HDC dc, int index) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    // Every kind but the printer answers with the screen's values, so a memory DC reports the
    // screen's depth whatever bitmap it holds.
    return d->dc_kind == DcKind::Printer ? printer_caps(d->profile, index) : screen_caps(index);
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    // Every DC maps one logical unit to one device pixel with the origin at
    // the DC's corner: the points stay as they are.
    GdiGuard g(gdi_lock());
    if (!find_dc(dc)) return 0;
    // An empty list is valid even with a null pointer.
    if (count < 0 || (count > 0 && !points)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return 1;
}

// Returns the previous object, which the caller usually selects again later. For a region the
// result is a complexity code instead and must not be used as a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    auto o = find_gdi<GdiObject>(object);
    if (!o) return 0;
    switch (o->type()) {
        case OBJ_PEN:
            // Drawing uses the copy in the state, while the slot serves queries and counts. Both
            // have to change together, or the DC would draw with another pen than it reports.
            d->state.pen = static_cast<PenObject&>(*o).pen;
            return swap_into(d->pen, object, *o);
        case OBJ_BRUSH:
            d->state.brush = static_cast<BrushObject&>(*o).brush;
            return swap_into(d->brush, object, *o);
        case OBJ_FONT:
            d->state.font = static_cast<FontObject&>(*o).spec;
            return swap_into(d->font, object, *o);
        // A count above 0 means that some DC holds the bitmap. Selecting this DC's own bitmap
        // again is allowed, and so is the stock bitmap, which many memory DCs share.
        case OBJ_BITMAP:
            // A bitmap goes into one memory DC at a time.
            if (d->dc_kind != DcKind::Memory || (o->selected > 0 && object != d->bitmap && !o->stock)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            return swap_into(d->bitmap, object, *o);
        case OBJ_REGION: {
            const paint::Rect& r = static_cast<RegionObject&>(*o).rect;
            // The rectangle is copied and no count is raised, so the region may be deleted
            // afterwards without changing the clip. An empty region is stored too and doesn't lift
            // the clipping.
            d->clip_region = r;
            return r.empty() ? NULLREGION : SIMPLEREGION;
        }
        // Palettes end up here as well; they are selected through SelectPalette.
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    switch (type) {
        case OBJ_PEN: return d->pen;
        case OBJ_BRUSH: return d->brush;
        case OBJ_FONT: return d->font;
        case OBJ_BITMAP: return d->dc_kind == DcKind::Memory ? d->bitmap : stock_bitmap();
        case OBJ_PAL: return d->palette;
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    return swap_colour(dc, color, [](DcObject& d) -> paint::Color& { return d.state.back_color; });
}

COLORREF GetBkColor(HDC dc) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    return d ? d->state.back_color : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    return swap_mode(dc, mode, mode == TRANSPARENT || mode == OPAQUE, [](DcObject& d) -> int& { return d.state.back_mode; });
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return swap_colour(dc, color, [](DcObject& d) -> paint::Color& { return d.state.text_color; });
}

int SetROP2(HDC dc, int mode) {
    // The range test relies on the R2 codes running without gaps from R2_BLACK to R2_WHITE.
    return swap_mode(dc, mode, mode >= R2_BLACK && mode <= R2_WHITE, [](DcObject& d) -> int& { return d.state.rop2; });
}

int SetStretchBltMode(HDC dc, int mode) {
    return swap_mode(dc, mode, mode >= BLACKONWHITE && mode <= HALFTONE, [](DcObject& d) -> int& { return d.stretch_mode; });
}

// The unnamed flag is ignored. Unlike a bitmap, one palette may be selected into several DCs at a
// time.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    auto p = find_gdi<PaletteObject>(palette);
    if (!p) return 0;
    return swap_into(d->palette, palette, *p);
}

UINT RealizePalette(HDC dc) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    // A dead DC gets HGDI_ERROR because 0 is an ordinary answer here, meaning that no entries were
    // mapped.
    if (!d) return HGDI_ERROR;
    if (d->dc_kind == DcKind::Printer || !palette_screen()) return 0;
    auto p = HandleTable::global().find<PaletteObject>(d->palette);
    // A stock palette maps nothing. Otherwise the answer is the palette's size, limited to the 256
    // - 20 = 236 entries that aren't reserved: 16 entries give 16, and 256 give 236.
    if (!p || p->stock) return 0;
    // The palette's colours take the free entries of the system palette.
    return static_cast<UINT>(std::min<size_t>(p->entries.size(), 236));
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    if (d->dc_kind == DcKind::Printer || !palette_screen()) return 0;
    // With no buffer the call only tells the size of the system palette, whatever start and count
    // are.
    if (!entries) return 256;
    // A temporary halftone palette stands for the system palette; it is deleted again once its
    // entries are copied.
    HPALETTE halftone = CreateHalftonePalette(dc);
    auto system = HandleTable::global().find<PaletteObject>(halftone);
    UINT copied = 0;
    // Stops at the end of the palette or when count is reached: start 250 with count 10 copies 6
    // entries, and a start of 256 or more copies none.
    for (UINT i = start; i < 256 && copied < count; ++i, ++copied) entries[copied] = system->entries[i];
    DeleteObject(halftone);
    return copied;
}

}  // namespace win
