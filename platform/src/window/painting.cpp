// Painting: the window system describes each window (frame, menu bar,
// client background, standard control) and the classic-look painters draw
// it into its top-level window's surface; the screen composes the surfaces
// in z-order and saves as PNG. WM_PAINT's default handling repaints the
// window into its surface.
#include <filesystem>
#include <map>
#include <optional>

#include "control_support.h"
#include "qvplat/classic_look.h"
#include "qvplat/display.h"
#include "qvplat/gdi.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "menu_tracking.h"
#include "qvplat/menu.h"
#include "qvplat/ui_journal.h"

namespace qvplat::wnd {
namespace {

using paint::Rect;

std::map<HWND, paint::Surface>& surfaces() {
    static std::map<HWND, paint::Surface> s;
    return s;
}

paint::ScrollState scroll_state(const ScrollBar& b) {
    paint::ScrollState s;
    s.min = b.minimum;
    s.max = b.maximum;
    s.pos = b.position;
    return s;
}

bool control_kind(const Window& w, paint::ControlKind& kind) {
    static const std::pair<const char*, paint::ControlKind> kinds[] = {
        {"BUTTON", paint::ControlKind::Button},   {"EDIT", paint::ControlKind::Edit},
        {"STATIC", paint::ControlKind::Static},   {"LISTBOX", paint::ControlKind::ListBox},
        {"COMBOBOX", paint::ControlKind::ComboBox}, {"SCROLLBAR", paint::ControlKind::ScrollBar},
        {"COMBOLBOX", paint::ControlKind::ListBox}};
    std::string name = upper(w.cls->name);
    for (const auto& [n, k] : kinds)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

// The WM_CTLCOLOR* message a control asks its colours with: read-only and
// disabled edits (and disabled combo boxes) paint as statics; check boxes,
// radio buttons and group boxes ask as statics, push buttons as buttons.
UINT colour_message(paint::ControlKind kind, uint32_t style, unsigned state) {
    bool grey = (state & paint::kStateDisabled) != 0;
    switch (kind) {
        case paint::ControlKind::Edit: return (style & ES_READONLY) || grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
        case paint::ControlKind::ComboBox: return grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
        case paint::ControlKind::ListBox: return WM_CTLCOLORLISTBOX;
        case paint::ControlKind::ScrollBar: return WM_CTLCOLORSCROLLBAR;
        case paint::ControlKind::Button: {
            DWORD type = style & BS_TYPEMASK;
            return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
        }
        case paint::ControlKind::Static: break;
    }
    return WM_CTLCOLORSTATIC;
}

// Asks `to` with `message` (a fresh DC of `w` in wParam, `w` in lParam) and
// takes the brush it answers and the text colour, back colour and mode it
// left on the DC. An answer that is no brush gets DefWindowProc's colours.
// The caller's last error is kept: painting happens inside other calls.
bool asked_colours(const Window& w, HWND to, UINT message, paint::ControlColors& out) {
    qvplat::PreservedErrors keep;
    HDC dc = GetDC(w.handle);
    if (!dc) return false;
    HWND self = w.handle;
    auto answer = static_cast<HBRUSH>(send(to, message, dc, static_cast<LPARAM>(self)));
    paint::Brush brush;
    if (!answer || !qvplat::gdi::brush_of(answer, brush)) {
        answer = static_cast<HBRUSH>(DefWindowProcA(to, message, dc, static_cast<LPARAM>(self)));
        qvplat::gdi::brush_of(answer, brush);
    }
    uint32_t text = 0, back = 0;
    int mode = 0;
    bool read = qvplat::gdi::dc_colors(dc, text, back, mode);
    ReleaseDC(self, dc);
    if (!read) return false;
    out = {text, back, mode, brush};
    return true;
}

// A control's colours: its parent's answer to the control's WM_CTLCOLOR*
// message (a window without a parent asks itself).
paint::ControlColors control_colours(const Window& w, paint::ControlKind kind, unsigned state) {
    paint::ControlColors colours = paint::default_colors(kind, w.style, state);
    HWND to = w.parent ? w.parent : w.handle;
    asked_colours(w, to, colour_message(kind, w.style, state), colours);
    return colours;
}

// The client background: a dialog's answer to WM_CTLCOLORDLG, else the
// class brush (a system colour + 1 or a brush), else the window colour.
paint::Brush background(const Window& w) {
    if (w.dialog || upper(w.cls->name) == "#32770") {
        paint::ControlColors colours{0, 0, 0, paint::Brush::solid(paint::sys_color(COLOR_BTNFACE))};
        asked_colours(w, w.handle, WM_CTLCOLORDLG, colours);
        return colours.brush;
    }
    paint::Brush brush;
    if (w.cls->background && qvplat::gdi::brush_of(w.cls->background, brush)) return brush;
    return paint::Brush::solid(paint::sys_color(COLOR_WINDOW));
}

// The picture a picture static shows, copied (an icon laid over the
// control's background colour).
void copy_picture(Window& w, paint::Color background, std::optional<paint::Surface>& out) {
    uint32_t image = static_picture(w);
    if (!image) return;
    qvplat::gdi::with_picture(image, background, [&](const paint::Surface& picture) {
        out.emplace(picture.width(), picture.height());
        out->copy_from(picture, picture.rect(), {0, 0});
    });
}

void paint_tree(paint::Surface& surface, HWND h, const Rect& visible, int32_t ox, int32_t oy, bool top) {
    auto w = peek_window(h);
    if (!w || !(w->style & WS_VISIBLE) || visible.empty()) return;
    Rect wrect{ox, oy, ox + w->cx, oy + w->cy};
    // Nothing of the window or its children (inside its client area) shows.
    if (wrect.intersect(visible).empty()) return;
    // A minimized window is its caption alone: no menu bar.
    std::vector<MenuItemView> menu = top && w->menu && !w->minimized ? menu_items(w->menu) : std::vector<MenuItemView>{};
    paint::FrameDesc frame;
    frame.width = w->cx;
    frame.height = w->cy;
    frame.style = w->style;
    frame.ex_style = w->ex_style;
    frame.title = w->text;
    frame.active = h == sys().active || !top;
    frame.menu_rows = w->menu && top && !w->minimized ? 1 : 0;
    frame.hscroll = scroll_state(w->scroll[SB_HORZ]);
    frame.vscroll = scroll_state(w->scroll[SB_VERT]);
    paint::FrameLayout layout = paint::frame_layout(w->style, w->ex_style, w->cx, w->cy, frame.menu_rows);
    Rect client = layout.client.offset(ox, oy);

    paint::ControlKind kind;
    paint::ControlDesc control;
    std::vector<paint::ListItem> items;
    std::string shown;
    std::optional<paint::Surface> picture;
    bool is_control = control_kind(*w, kind);
    if (is_control) {
        control.kind = kind;
        control.style = w->style;
        shown = (kind == paint::ControlKind::Edit && (w->style & ES_PASSWORD)) ? std::string(w->text.size(), '*') : w->text;
        control.text = shown;
        control.font = control_font_spec(*w);
        if (sys().focus == h) control.state |= paint::kStateFocused;
        if (w->style & WS_DISABLED) control.state |= paint::kStateDisabled;
        if (kind == paint::ControlKind::Button) describe_button(*w, control);
        if (kind == paint::ControlKind::Edit) describe_edit(*w, control);
        if (kind == paint::ControlKind::ListBox || kind == paint::ControlKind::ComboBox) {
            describe_list(*w, control, items);
            control.items = items;
        }
        control.colors = control_colours(*w, kind, control.state);
        if (kind == paint::ControlKind::Static) copy_picture(*w, control.colors.brush.color, picture);
        if (picture) control.image = &*picture;
    } else {
        paint::DcState state;
        state.font = control_font_spec(*w);
        paint::Painter painter(surface, state, visible);
        if (!(w->control && w->control->paint(*w, painter, client)))
            painter.fill_rect(client.intersect(visible), background(*w));
    }
    paint::paint_window(surface, wrect, visible, frame, is_control ? &control : nullptr);
    if (!menu.empty()) {
        std::vector<paint::MenuBarItem> bar;
        const int open = menu_bar_highlight(h);
        for (const MenuItemView& item : menu)
            bar.push_back({item.text, (item.flags & 3) != 0, static_cast<int>(bar.size()) == open});
        paint::DcState state;
        paint::Painter painter(surface, state, visible);
        paint::paint_menu_bar(painter, layout.menu_bar.offset(ox, oy), bar);
    }
    Rect inside = visible.intersect(client);
    // A copy: a control painting itself may notify its parent, which may
    // create or destroy windows meanwhile.
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto c = peek_window(*it);
        if (!c) continue;
        paint_tree(surface, *it, inside, client.left + c->x, client.top + c->y, false);
    }
}

// The top-level window's surface; `fresh` tells whether it was just made or
// resized, so that no earlier picture of the window is in it.
paint::Surface& surface_of(const Window& top, bool& fresh) {
    auto& all = surfaces();
    auto it = all.find(top.handle);
    fresh = true;
    if (it == all.end()) it = all.emplace(top.handle, paint::Surface(top.cx, top.cy)).first;
    else if (it->second.width() != top.cx || it->second.height() != top.cy) it->second.resize(top.cx, top.cy);
    else fresh = false;
    return it->second;
}

// Where a window shows in its top-level window's surface: that top-level
// window (null when a parent on the way is gone), the window's rectangle
// there and that rectangle clipped by its ancestors' client areas.
struct Placement {
    std::shared_ptr<Window> top;
    Rect area;
    Rect visible;
};

Placement place_in_top(const std::shared_ptr<Window>& w) {
    if (!(w->style & WS_CHILD)) return {w, Rect{0, 0, w->cx, w->cy}, Rect{0, 0, w->cx, w->cy}};
    auto parent = peek_window(w->parent);
    if (!parent) return {};
    Placement outer = place_in_top(parent);
    if (!outer.top) return {};
    int menu_rows = parent->menu && !(parent->style & WS_CHILD) ? 1 : 0;
    Rect client = paint::frame_layout(parent->style, parent->ex_style, parent->cx, parent->cy, menu_rows)
                      .client.offset(outer.area.left, outer.area.top);
    Rect area{client.left + w->x, client.top + w->y, client.left + w->x + w->cx, client.top + w->y + w->cy};
    return {outer.top, area, outer.visible.intersect(client).intersect(area)};
}

// Repaints the part of a top-level window's surface where `shown` shows
// (all of it for the top-level window itself): the whole tree is walked in
// z-order, clipped to that part, so windows above it stay on top. A control
// repaints its own rectangle only, so painting every control of a dialog
// costs the controls once, not once per control.
void repaint_top(const Window& top, const std::shared_ptr<Window>& shown) {
    bool fresh = false;
    paint::Surface& s = surface_of(top, fresh);
    Rect part = (fresh || shown.get() == &top) ? s.rect() : place_in_top(shown).visible;
    paint_tree(s, top.handle, part, 0, 0, true);
}

}  // namespace

void paint_window(HWND h) {
    auto shown = peek_window(h);
    auto top = peek_window(top_level_of(h));
    if (shown && top && (top->style & WS_VISIBLE)) repaint_top(*top, shown);
}

void forget_surface(HWND h) { surfaces().erase(h); }

void compose_screen(paint::Screen& screen) {
    std::vector<paint::ScreenLayer> layers;
    for (auto it = sys().top_level.rbegin(); it != sys().top_level.rend(); ++it) {
        auto w = peek_window(*it);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        repaint_top(*w, w);
        layers.push_back({&surfaces().at(*it), {w->x, w->y}});
    }
    screen.compose(layers);
}

bool save_snapshot(const std::string& name) {
    paint::Screen screen;
    compose_screen(screen);
    std::filesystem::path file = home_subdir("snapshots") / (name + ".png");
    bool ok = screen.save_png(file.string());
    journal_ui("snapshot", {file.string(), ok ? "saved" : "failed"});
    return ok;
}

}  // namespace qvplat::wnd

namespace qvplat {

void compose_screen(paint::Screen& screen) {
    wnd::Guard g(wnd::sys().lock);
    wnd::compose_screen(screen);
}

bool with_window_surface(win::HWND h, bool client, bool repaint, const WindowSurfaceUser& use) {
    wnd::Guard g(wnd::sys().lock);
    auto w = wnd::peek_window(h);
    if (!w) return false;
    // The window's rectangle in its top-level surface, and the part of it
    // that its ancestors' client areas leave visible.
    wnd::Placement placed = wnd::place_in_top(w);
    if (!placed.top) return false;
    paint::Rect area = placed.area;
    paint::Rect visible = placed.visible;
    if (client) {
        int rows = (w->menu && !(w->style & win::WS_CHILD)) ? 1 : 0;
        paint::Rect inner = paint::frame_layout(w->style, w->ex_style, w->cx, w->cy, rows).client;
        area = inner.offset(area.left, area.top);
        visible = visible.intersect(area);
    }
    bool fresh = false;
    if (repaint) wnd::repaint_top(*placed.top, placed.top);
    use(wnd::surface_of(*placed.top, fresh), area, visible);
    return true;
}

bool save_window_png(win::HWND h, const std::string& path) {
    wnd::Guard g(wnd::sys().lock);
    auto w = wnd::peek_window(h);
    if (!w) return false;
    wnd::repaint_top(*w, w);
    return wnd::surfaces().at(h).save_png(path);
}

}  // namespace qvplat
