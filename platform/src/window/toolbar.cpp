// The toolbar ("ToolbarWindow32"): a row of buttons along its parent's top
// edge, each showing an image of the toolbar's image list (the common
// controls' standard small images or the images of a bitmap, TB_ADDBITMAP),
// added and removed with TB_ADDBUTTONS and TB_DELETEBUTTON. A click sends
// WM_COMMAND (command identifier, toolbar) to the window TB_SETPARENT named
// (the parent by default). With TBSTYLE_TOOLTIPS the toolbar keeps a tooltip
// of its own whose tools are the buttons; its TTN_NEEDTEXT requests (tool
// identifier = command identifier) go on to that same window.
#include <algorithm>
#include <cstring>

#include "bars.h"
#include "qvplat/classic_look.h"
#include "qvplat/gdi.h"

namespace qvplat::wnd {
namespace {

// Seven pixels beyond the image leave room for the edge and for the one-pixel shift of a pressed
// button: with 16 by 15 images a button is 23 by 22, so the image starts 3 pixels in and moves to
// 4 when pressed.
constexpr int32_t kButtonWidth = kToolImageWidth + 7, kButtonHeight = kToolImageHeight + 7;
constexpr int32_t kDivider = 2, kMargin = 2, kSeparatorWidth = 8;

// One entry of the row. For a separator, `image` is no image index but its width in pixels, with 0
// or less meaning kSeparatorWidth. `rect` is valid only after ToolbarState::layout has run, so
// whoever changes the list goes through buttons_changed.
struct Button {
    int32_t image = 0;
    int32_t command = 0;
    uint8_t state = 0;
    uint8_t style = 0;
    paint::Rect rect;

    bool separator() const { return (style & TBSTYLE_SEP) != 0; }
    bool hidden() const { return (state & TBSTATE_HIDDEN) != 0; }
    bool enabled() const { return (state & TBSTATE_ENABLED) != 0; }
};

// The height is the same whatever the buttons are: 2 + 2 * 2 + 22 = 28 pixels with the divider, 26
// without. layout and paint rely on the same sum.
int32_t client_height(const Window& w) { return ((w.style & CCS_NODIVIDER) ? 0 : kDivider) + 2 * kMargin + kButtonHeight; }
// Both low bits are compared together, since CCS_BOTTOM shares its bits with the other placement
// styles and a plain bit test would also accept those.
bool on_bottom(const Window& w) { return (w.style & 3) == CCS_BOTTOM; }

struct ToolbarState final : ControlState {
    // The distance in bytes between the caller's button records, as TB_BUTTONSTRUCTSIZE last gave
    // it.
    size_t record_size = sizeof(TBBUTTON);
    std::vector<paint::Surface> images;
    std::vector<Button> buttons;
    // Kept apart from `buttons` because sync_tools must still remove the tool of a button that has
    // already left the list.
    std::vector<int32_t> tools;  // the command identifiers registered with the tooltip
    HWND notify = 0;             // TB_SETPARENT; 0: the parent
    HWND tooltip = 0;
    // An index into `buttons`, or -1 for none. It would name another button after a change to the
    // list, so buttons_changed resets it.
    int pressed = -1;            // the button held down
    bool pressed_inside = false;

    HWND notify_window(const Window& w) const { return notify ? notify : w.parent; }

    // Places the buttons from left to right without wrapping. A button, a separator of default
    // width and another button get the columns 0 to 23, 23 to 31 and 31 to 54; with the divider
    // they all span rows 4 to 26. A hidden button takes no room and gets an empty rectangle.
    void layout(const Window& w) {
        int32_t x = 0;
        int32_t top = ((w.style & CCS_NODIVIDER) ? 0 : kDivider) + kMargin;
        for (Button& b : buttons) {
            if (b.hidden()) {
                b.rect = {};
                continue;
            }
            int32_t width = b.separator() ? (b.image > 0 ? b.image : kSeparatorWidth) : kButtonWidth;
            b.rect = {x, top, x + width, top + kButtonHeight};
            x += width;
        }
    }

    // Gives the index of the button under the point, or -1. Disabled buttons are found too, so the
    // caller has to check enabled() itself.
    int hit(paint::Point at) const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (!buttons[i].separator() && buttons[i].rect.contains(at)) return static_cast<int>(i);
        return -1;
    }

    bool paint(Window& w, paint::Painter& p, const paint::Rect& client) override;
};

// An enabled image is copied as it is. For a disabled one the button face colour counts as
// background, which works because add_images lays its images on that colour.
void paint_image(paint::Painter& p, const paint::Surface& image, paint::Point at, bool enabled) {
    if (enabled) {
        p.copy_surface(image, image.rect(), at);
        return;
    }
    // Embossed: every pixel that is not face, in highlight and then shadow.
    paint::Color face = paint::sys_color(paint::kColorBtnFace);
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t y = 0; y < image.height(); ++y)
            for (int32_t x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != face) {
                    // The highlight goes first, one pixel right and down, and the shadow then
                    // lands on the pixel's own place. In the other order the highlight would cover
                    // parts of the shadow.
                    int32_t d = pass == 0 ? 1 : 0;
                    p.fill_rect({at.x + x + d, at.y + y + d, at.x + x + d + 1, at.y + y + d + 1},
                                paint::sys_color(pass == 0 ? paint::kColorBtnHighlight : paint::kColorBtnShadow));
                }
}

bool ToolbarState::paint(Window& w, paint::Painter& p, const paint::Rect& area) {
    paint::Rect client = enter_client(p, area);
    p.fill_rect(client, paint::sys_color(paint::kColorBtnFace));
    if (!(w.style & CCS_NODIVIDER)) {
        // These two rows are the kDivider pixels that layout leaves free above the buttons.
        p.fill_rect({client.left, 0, client.right, 1}, paint::sys_color(paint::kColorBtnShadow));
        p.fill_rect({client.left, 1, client.right, 2}, paint::sys_color(paint::kColorBtnHighlight));
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        // A separator shows as a gap, because the face colour already fills the whole client area.
        if (b.hidden() || b.separator()) continue;
        // A held button springs back while the mouse is off it, whereas one whose state says
        // pressed or checked stays down wherever the mouse is.
        bool down = (static_cast<int>(i) == pressed && pressed_inside) ||
                    (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED));
        paint::Rect r = b.rect;
        p.fill_rect(r, paint::sys_color(paint::kColorBtnFace));
        p.draw_edge(r, down ? paint::kEdgeSunken : paint::kEdgeRaised, paint::kBfRect);
        // TB_ADDBUTTONS takes image indexes unchecked, so a button may name an image that is not
        // in the list, or not yet. It then shows its edge alone.
        if (b.image < 0 || b.image >= static_cast<int32_t>(images.size())) continue;
        int32_t shift = down ? 1 : 0;
        paint::Point at{r.left + (r.width() - kToolImageWidth) / 2 + shift, r.top + (r.height() - kToolImageHeight) / 2 + shift};
        paint_image(p, images[static_cast<size_t>(b.image)], at, b.enabled());
    }
    return true;
}

// The images of `strip` (side by side, kToolImageWidth wide each) added to the list.
void add_images(ToolbarState& s, const paint::Surface& strip, int32_t count) {
    // Image i is cut from the columns starting at i * kToolImageWidth, so image 2 of a strip with
    // 16-pixel images comes from columns 32 to 48.
    for (int32_t i = 0; i < count; ++i) {
        paint::Surface image(kToolImageWidth, kToolImageHeight, paint::sys_color(paint::kColorBtnFace));
        image.copy_from(strip, {i * kToolImageWidth, 0, (i + 1) * kToolImageWidth, kToolImageHeight}, {0, 0});
        s.images.push_back(std::move(image));
    }
}

// A bitmap's pixels, read through a memory DC as a 32-bit top-down DIB.
bool bitmap_pixels(HBITMAP bitmap, paint::Surface& out) {
    win::BITMAP info{};
    // The type is asked as well as the size, so that a handle to another kind of GDI object is
    // refused.
    if (win::GetObjectA(bitmap, sizeof info, &info) != sizeof info || win::GetObjectType(bitmap) != win::OBJ_BITMAP)
        return false;
    int32_t width = info.bmWidth.get(), height = info.bmHeight.get();
    // The limits come before the buffer is allocated, which keeps its size bounded and its width
    // and height positive.
    if (width <= 0 || height <= 0 || width > paint::kMaxSurfaceSide || height > paint::kMaxSurfaceSide) return false;
    win::BITMAPINFOHEADER header{};
    header.biSize.set(sizeof header);
    header.biWidth.set(width);
    // A negative height asks for the top row first, so row y of the buffer is row y of the
    // surface.
    header.biHeight.set(-height);
    header.biPlanes.set(1);
    header.biBitCount.set(32);
    // Rows of 32-bit pixels need no padding, so the buffer is exactly width * height entries and
    // pixel (x, y) lies at y * width + x.
    std::vector<uint32_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height));
    win::HDC dc = win::CreateCompatibleDC(0);
    int lines = win::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits.data(), &header, win::DIB_RGB_COLORS);
    win::DeleteDC(dc);
    if (lines <= 0) return false;
    out = paint::Surface(width, height);
    uint32_t* pixels = out.pixels();
    // The surface's rows may be longer than its width, hence the separate stride. The mask drops
    // the fourth byte of the DIB pixel, which carries no colour.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[y * out.stride_pixels() + x] = bits[static_cast<size_t>(y * width + x)] & 0xFFFFFF;
    out.mark_dirty();
    return true;
}

// Returns the index of the first image added, which the caller adds to its own image numbers:
// after the 15 standard images a further bitmap starts at 15. On failure it returns -1 and the
// list is unchanged. For the standard images `count` is ignored.
LRESULT add_bitmap(ToolbarState& s, WPARAM count, LPARAM lp) {
    if (!lp) return -1;
    const auto& add = *reinterpret_cast<const TBADDBITMAP*>(lp);
    LRESULT first = static_cast<LRESULT>(s.images.size());
    if (add.hInst.get() == HINST_COMMCTRL) {
        if (add.nID.get() != IDB_STD_SMALL_COLOR) return -1;
        add_images(s, standard_small_images(), kStandardImageCount);
        return first;
    }
    paint::Surface strip(0, 0);
    // With no module given, nID is a bitmap handle; a bitmap resource of another module is
    // refused. The cap on `count` also keeps the cast below in range.
    if (add.hInst.get() != 0 || count == 0 || count > 4096 || !bitmap_pixels(add.nID.get(), strip)) return -1;
    add_images(s, strip, static_cast<int32_t>(count));
    return first;
}

// The tooltip's tools follow the buttons.
void sync_tools(HWND h, ToolbarState& s) {
    // Removes every tool registered before and adds the current buttons anew, so the rectangles
    // must already be laid out. Toolbar window and command identifier together name a tool. The
    // flags stay 0, so the tooltip does not subclass the toolbar, and toolbar_proc relays the
    // mouse instead.
    if (!s.tooltip) return;
    TOOLINFO info{};
    info.cbSize.set(sizeof info);
    info.hwnd.set(h);
    for (int32_t id : s.tools) {
        info.uId.set(static_cast<uint32_t>(id));
        send(s.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    s.tools.clear();
    // With this value the tooltip asks info.hwnd, the toolbar, for the text each time, and the
    // WM_NOTIFY case below passes the question on.
    info.lpszText.set(LPSTR_TEXTCALLBACKA);
    for (const Button& b : s.buttons) {
        if (b.separator() || b.hidden()) continue;
        info.uId.set(static_cast<uint32_t>(b.command));
        info.rect.left.set(b.rect.left);
        info.rect.top.set(b.rect.top);
        info.rect.right.set(b.rect.right);
        info.rect.bottom.set(b.rect.bottom);
        send(s.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        s.tools.push_back(b.command);
    }
}

// To be called after every change to the list. The layout comes first because sync_tools copies
// the rectangles, and a press in progress is dropped because its index may now mean another
// button.
void buttons_changed(Window& w, ToolbarState& s) {
    s.layout(w);
    s.pressed = -1;
    sync_tools(w.handle, s);
    invalidate(w);
}

// Steps through the records by the caller's record size but reads only the TBBUTTON fields, so
// longer records work: at 32 bytes each, the third is read at byte 64. Returns 0 without adding
// anything when the records are too short, missing or too many.
LRESULT add_buttons(Window& w, ToolbarState& s, WPARAM count, LPARAM lp) {
    if (!lp || s.record_size < sizeof(TBBUTTON) || count > 0xFFFF) return 0;
    for (WPARAM i = 0; i < count; ++i) {
        const auto& r = *reinterpret_cast<const TBBUTTON*>(reinterpret_cast<const char*>(lp) + i * s.record_size);
        s.buttons.push_back({r.iBitmap.get(), r.idCommand.get(), r.fsState, r.fsStyle, {}});
    }
    buttons_changed(w, s);
    return 1;
}

// The halves are signed: while the mouse is captured it may be left of or above the toolbar, and
// 0xFFFF has to read as -1, not 65535.
paint::Point point_of(LPARAM lp) {
    return {static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF)};
}

}  // namespace

// A click runs through three messages: the button press stores the index and captures the mouse,
// moves update whether it is still over the button, and the release sends WM_COMMAND only if it
// is.
LRESULT toolbar_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ToolbarState& s = state_of<ToolbarState>(*w);
    switch (m) {
        case WM_CREATE:
            if (w->style & TBSTYLE_TOOLTIPS)
                s.tooltip = win::CreateWindowExA(0, "tooltips_class32", "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, h, 0,
                                                 w->instance, nullptr);
            place_on_parent_edge(*w, client_height(*w), on_bottom(*w));
            return 0;
        case WM_DESTROY:
            // The handle is cleared so that later messages do not relay to a window that is gone.
            if (s.tooltip) win::DestroyWindow(s.tooltip);
            s.tooltip = 0;
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_WINDOWPOSCHANGING:
            keep_to_parent_edge(*w, client_height(*w), on_bottom(*w), *reinterpret_cast<WINDOWPOS*>(lp));
            return 0;
        case TB_BUTTONSTRUCTSIZE:
            s.record_size = wp;
            return 0;
        case TB_ADDBITMAP: return add_bitmap(s, wp, lp);
        case TB_ADDBUTTONSA: return add_buttons(*w, s, wp, lp);
        case TB_DELETEBUTTON:
            // WPARAM is unsigned, so a negative index arrives as a huge one and is refused here
            // too.
            if (wp >= s.buttons.size()) return 0;
            s.buttons.erase(s.buttons.begin() + static_cast<std::ptrdiff_t>(wp));
            buttons_changed(*w, s);
            return 1;
        case TB_AUTOSIZE:
            place_on_parent_edge(*w, client_height(*w), on_bottom(*w));
            return 0;
        case TB_SETPARENT: {
            // Read before the change, since the answer is the window notified until now, which is
            // the parent if none was set. Passing 0 goes back to the parent.
            HWND before = s.notify_window(*w);
            s.notify = static_cast<HWND>(wp);
            return static_cast<LRESULT>(before);
        }
        case WM_NOTIFY: {
            // The tooltip's text requests go on to the toolbar's owner.
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            // The same record is passed on, not a copy, because the tooltip reads the text from it
            // after the send returns.
            if (header && s.tooltip && header->hwndFrom.get() == s.tooltip)
                return send(s.notify_window(*w), WM_NOTIFY, wp, lp);
            return 0;
        }
        case WM_MOUSEMOVE: {
            if (s.tooltip) tooltip_relay(s.tooltip, h, m, lp);
            if (s.pressed < 0 || w->dead) return 0;
            bool inside = s.buttons[static_cast<size_t>(s.pressed)].rect.contains(point_of(lp));
            // Redraws only when the mouse crosses the button's border, not on every move.
            if (inside != s.pressed_inside) invalidate(*w);
            s.pressed_inside = inside;
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {  // press_on_arrow: a second quick press on a button is a press like the first
            // The tooltip hides on a press, and a second quick press is relayed as an ordinary
            // one.
            if (s.tooltip) tooltip_relay(s.tooltip, h, WM_LBUTTONDOWN, lp);
            int at = s.hit(point_of(lp));
            if (at < 0 || !s.buttons[static_cast<size_t>(at)].enabled()) return 0;
            s.pressed = at;
            s.pressed_inside = true;
            // Without the capture a release outside the toolbar would go to another window and the
            // button would stay down.
            win::SetCapture(h);
            invalidate(*w);
            return 0;
        }
        case WM_LBUTTONUP: {
            if (s.pressed < 0) return 0;
            const Button& b = s.buttons[static_cast<size_t>(s.pressed)];
            bool clicked = b.rect.contains(point_of(lp));
            // Copied out, and the press ended, before anything is sent: the window that gets
            // WM_COMMAND may delete buttons, after which `b` and the index would no longer hold.
            int32_t command = b.command;
            s.pressed = -1;
            if (win::GetCapture() == h) win::ReleaseCapture();
            invalidate(*w);
            // Only the low 16 bits of the command fit beside the notification code, which is 0
            // here: 0x12345 is sent as 0x2345.
            if (clicked)
                send(s.notify_window(*w), WM_COMMAND, static_cast<WPARAM>(command & 0xFFFF), static_cast<LPARAM>(h));
            return 0;
        }
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
