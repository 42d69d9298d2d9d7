// The GDI objects behind the handles (one kind per object) and the device
// context, shared by the GDI sources and the printing module. Every access
// runs under gdi_lock().
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qvplat/gdi.h"
#include "qvplat/handles.h"
#include "qvplat/last_error.h"
#include "qvplat/paint.h"
#include "../window/system_lock.h"

namespace qvplat::gdi {

wnd::SystemLock& gdi_lock();
using GdiGuard = std::lock_guard<wnd::SystemLock>;

struct GdiObject : HandleObject {
    bool stock = false;
    int selected = 0;  // device contexts that hold it selected
    virtual win::UINT type() const = 0;
};

struct PenObject final : GdiObject {
    const char* kind() const override { return "pen"; }
    win::UINT type() const override { return win::OBJ_PEN; }
    paint::Pen pen;
};

struct BrushObject final : GdiObject {
    const char* kind() const override { return "brush"; }
    win::UINT type() const override { return win::OBJ_BRUSH; }
    paint::Brush brush;
};

struct FontObject final : GdiObject {
    const char* kind() const override { return "font"; }
    win::UINT type() const override { return win::OBJ_FONT; }
    win::LOGFONTA logfont{};
    paint::FontSpec spec;
};

struct BitmapObject final : GdiObject {
    const char* kind() const override { return "bitmap"; }
    win::UINT type() const override { return win::OBJ_BITMAP; }
    explicit BitmapObject(int32_t w, int32_t h) : surface(w, h, 0) {}
    paint::Surface surface;
    int bits_pixel = 32;
};

struct RegionObject final : GdiObject {
    const char* kind() const override { return "region"; }
    win::UINT type() const override { return win::OBJ_REGION; }
    paint::Rect rect;
};

struct PaletteObject final : GdiObject {
    const char* kind() const override { return "palette"; }
    win::UINT type() const override { return win::OBJ_PAL; }
    std::vector<win::PALETTEENTRY> entries;
};

// What a printer DC draws on: the pages of one document (print module).
class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Device units of the page (pixels at the printer's resolution).
    virtual void fill_rect(const paint::Rect& r, paint::Color c) = 0;
    virtual void rectangle(const paint::Rect& r, const paint::DcState& s) = 0;
    virtual void ellipse(const paint::Rect& r, const paint::DcState& s) = 0;
    virtual void text(paint::Point top_left, std::string_view text, const paint::DcState& s) = 0;
    virtual void image(const paint::Surface& source, const paint::Rect& from, const paint::Rect& to) = 0;
};

// An icon or cursor (LoadImage, LoadIcon): not a GDI object, so DeleteObject
// refuses it; DestroyIcon ends it.
struct IconObject final : HandleObject {
    const char* kind() const override { return "icon"; }
    bool cursor = false;
    bool shared = false;  // system icons and LR_SHARED loads: never destroyed
    int32_t width = 0, height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first
};
// A copy of an icon scaled to width x height (0: as it is).
win::HANDLE copy_icon(const IconObject& icon, int32_t width, int32_t height);

enum class DcKind { Window, Client, Screen, Memory, Printer, Information };

// A printer's page geometry, at its resolution.
struct PrinterProfile {
    int dpi = 300;
    int32_t width = 2480;   // physical page, device units
    int32_t height = 3508;
    int32_t offset_x = 0;   // unprintable margins
    int32_t offset_y = 0;
};

struct DcObject final : HandleObject {
    const char* kind() const override { return "device context"; }
    DcKind dc_kind = DcKind::Memory;
    win::HWND window = 0;
    bool painting = false;  // made by BeginPaint
    paint::DcState state;
    win::HGDIOBJ pen = 0, brush = 0, font = 0, bitmap = 0, palette = 0;
    int stretch_mode = win::BLACKONWHITE;
    std::optional<paint::Rect> clip_region;  // a selected region, DC coordinates
    // Printer DCs.
    std::string printer;
    bool printer_cups = false;  // the printer is a CUPS destination
    PrinterProfile profile;
    std::vector<unsigned char> devmode;
    std::shared_ptr<PageTarget> page;  // set between StartPage and EndPage
    std::shared_ptr<void> document;    // the print module's open document
};

std::shared_ptr<DcObject> find_dc(win::HDC dc);
// Enters a new (not stock) GDI object into the handle table and counts it
// as live; 0 with error 8 when the table is full.
win::HGDIOBJ enter_object(std::shared_ptr<GdiObject> object);
// The object of type T behind `h`, else null with error 6.
template <typename T>
std::shared_ptr<T> find_gdi(win::HGDIOBJ h) {
    auto object = HandleTable::global().find<T>(h);
    if (!object) win::SetLastError(6);
    return object;
}
win::HDC new_dc(DcKind kind, win::HWND window);
// The 1x1 bitmap every memory DC holds until one is selected.
win::HBITMAP stock_bitmap();
// A font spec from a LOGFONT (the font model's mapping of height and weight).
paint::FontSpec font_spec(const win::LOGFONTA& lf);

// Runs `use` with the surface a raster DC draws into and the bounds it may
// touch (surface coordinates), its state's origin set; false for a printer
// DC or when the window is gone. `read` repaints a window first so that its
// surface shows it as it stands.
using SurfaceUse = std::function<void(paint::Surface&, std::optional<paint::Rect> bounds)>;
bool with_surface(DcObject& dc, bool read, const SurfaceUse& use);

// The screen DC's resolution and size.
int32_t screen_width();
int32_t screen_height();

}  // namespace qvplat::gdi
