// The non-client area: WM_NCHITTEST's default answer from the frame's
// layout (the one the classic look paints), mouse input at a screen point
// routed by that answer, and the default handling of a click on the frame:
// the caption moves the window, the sizing borders and the size box size
// it, the scroll bars' arrows, page areas and box scroll it (arrows and page
// areas repeating while held), the caption buttons close, minimize or
// maximize it, the system-menu box opens the system menu and the menu bar
// opens the item clicked.
#include <algorithm>

#include "qvplat/classic_look.h"
#include "menu_tracking.h"
#include "person_dialogs.h"
#include "qvplat/menu.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

using paint::Point;
using paint::Rect;

paint::FrameLayout layout_of(const Window& w) {
    return paint::frame_layout(w.style, w.ex_style, w.cx, w.cy, w.menu && !(w.style & WS_CHILD) && !w.minimized ? 1 : 0);
}

// The window's top-left corner on the screen.
Point origin_of(const Window& w) {
    Point o;
    screen_origin(w, o.x, o.y);
    return o;
}

// The part of a sizing border at `p`: edges, and corners as far along each
// edge as a caption button is wide.
LRESULT sizing_border(const Window& w, const paint::FrameLayout& l, Point p) {
    const int32_t corner = win::GetSystemMetrics(SM_CXSIZE) + l.border;
    const bool left = p.x < l.border;
    const bool top = p.y < l.border, bottom = p.y >= w.cy - l.border;
    const bool near_left = p.x < corner, near_right = p.x >= w.cx - corner;
    const bool near_top = p.y < corner, near_bottom = p.y >= w.cy - corner;
    if (top || bottom) {
        if (near_left) return top ? HTTOPLEFT : HTBOTTOMLEFT;
        if (near_right) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        return top ? HTTOP : HTBOTTOM;
    }
    if (near_top) return left ? HTTOPLEFT : HTTOPRIGHT;
    if (near_bottom) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    return left ? HTLEFT : HTRIGHT;
}

// WM_NCHITTEST at the thread that owns the window, else the default answer.
LRESULT hit_of(HWND h, int32_t x, int32_t y) {
    auto w = peek_window(h);
    if (!w) return HTNOWHERE;
    if (w->thread == current_thread()) return send(h, WM_NCHITTEST, 0, client_lparam(x, y));
    return default_hit_test(*w, x, y);
}

// The timer of a held scroll-bar arrow or page area: the first repeat after
// 200 ms, the next ones every 50 ms. The tracking loop takes its WM_TIMER.
constexpr uintptr_t kScrollRepeatTimer = 0xFFF1;
constexpr UINT kFirstRepeat = 200, kNextRepeat = 50;

// The next message of a move or size loop on `h`: false once the window is
// gone or the quit message came (posted again for the loop outside).
bool next_loop_message(HWND h, MSG& m) {
    if (!peek_window(h)) return false;
    if (win::GetMessageA(&m, 0, 0, 0)) return true;
    win::PostQuitMessage(static_cast<int>(m.wParam.get()));
    return false;
}

// Runs a mouse drag's modal loop with the capture: each mouse move and the
// release hand their screen point to `step`; the scroll repeat timer calls
// `tick`; Esc cancels; other messages are dispatched meanwhile, keys aside.
// True when the button was released.
template <typename Step, typename Tick>
bool track_mouse(HWND h, Step step, Tick tick) {
    win::SetCapture(h);
    bool released = false;
    MSG m{};
    while (next_loop_message(h, m)) {
        const UINT message = m.message.get();
        const int32_t x = m.pt_x.get(), y = m.pt_y.get();
        if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
            step(x, y);
            continue;
        }
        if (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP) {
            step(x, y);
            released = true;
            break;
        }
        if (message == WM_TIMER && m.hwnd.get() == h && m.wParam.get() == kScrollRepeatTimer) {
            tick();
            continue;
        }
        if (message == WM_KEYDOWN && m.wParam.get() == VK_ESCAPE) break;
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) continue;
        win::TranslateMessage(&m);
        win::DispatchMessageA(&m);
    }
    if (sys().capture == h) win::ReleaseCapture();
    return released;
}

template <typename Step>
bool track_mouse(HWND h, Step step) {
    return track_mouse(h, step, [] {});
}

int32_t signed_x(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
int32_t signed_y(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

// SC_MOVE and SC_SIZE: the window follows the mouse from where the button
// went down; the sizing edge (1 left ... 8 bottom right, as WMSZ_) says
// which sides move. Esc puts the window back.
void track_frame(HWND h, WPARAM command, int32_t sx, int32_t sy) {
    auto w = peek_window(h);
    if (!w || w->maximized || w->minimized) return;
    const int32_t x0 = w->x, y0 = w->y, cx0 = w->cx, cy0 = w->cy;
    const bool move = (command & 0xFFF0) == SC_MOVE;
    const unsigned edge = move ? 0 : command & 0xF;
    const bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
    const bool top = edge >= 3 && edge <= 5, bottom = edge >= 6;
    const int32_t min_cx = win::GetSystemMetrics(SM_CXMINTRACK), min_cy = win::GetSystemMetrics(SM_CYMINTRACK);
    send(h, WM_ENTERSIZEMOVE, 0, 0);
    bool released = track_mouse(h, [&](int32_t x, int32_t y) {
        int32_t dx = x - sx, dy = y - sy;
        int32_t nx = x0, ny = y0, ncx = cx0, ncy = cy0;
        if (move) {
            nx += dx;
            ny += dy;
        }
        if (right) ncx = std::max(min_cx, cx0 + dx);
        if (bottom) ncy = std::max(min_cy, cy0 + dy);
        if (left) {
            ncx = std::max(min_cx, cx0 - dx);
            nx = x0 + cx0 - ncx;
        }
        if (top) {
            ncy = std::max(min_cy, cy0 - dy);
            ny = y0 + cy0 - ncy;
        }
        win::MoveWindow(h, nx, ny, ncx, ncy, 1);
    });
    if (!released && peek_window(h)) win::MoveWindow(h, x0, y0, cx0, cy0, 1);
    if (peek_window(h)) send(h, WM_EXITSIZEMOVE, 0, 0);
}

// SC_MOVE and SC_SIZE from the system menu (no mouse part in the command):
// the keys move or size the window, as on the desktop. Each arrow moves it
// a step; sizing, the first arrow picks the side it names (Left the left
// side, Up the top, ...) and the next ones move that side. The mouse moved
// meanwhile moves the window (or the side picked) too. Enter or a click
// keeps the place, Esc puts the window back.
constexpr int32_t kKeyStep = 8;

void track_frame_by_keys(HWND h, bool move) {
    auto w = peek_window(h);
    if (!w || w->maximized || w->minimized) return;
    const int32_t x0 = w->x, y0 = w->y, cx0 = w->cx, cy0 = w->cy;
    const int32_t min_cx = win::GetSystemMetrics(SM_CXMINTRACK), min_cy = win::GetSystemMetrics(SM_CYMINTRACK);
    int32_t x = x0, y = y0, cx = cx0, cy = cy0;
    bool left = false, right = false, top = false, bottom = false;  // the sides picked for sizing
    // Moves the window, or the sides picked, by (dx, dy).
    const auto shift = [&](int32_t dx, int32_t dy) {
        if (move) {
            x += dx;
            y += dy;
        }
        if (right) cx = std::max(min_cx, cx + dx);
        if (bottom) cy = std::max(min_cy, cy + dy);
        if (left) {
            const int32_t ncx = std::max(min_cx, cx - dx);
            x += cx - ncx;
            cx = ncx;
        }
        if (top) {
            const int32_t ncy = std::max(min_cy, cy - dy);
            y += cy - ncy;
            cy = ncy;
        }
        win::MoveWindow(h, x, y, cx, cy, 1);
    };
    POINT last{};
    win::GetCursorPos(&last);
    win::SetCapture(h);
    send(h, WM_ENTERSIZEMOVE, 0, 0);
    bool keep = false;
    MSG m{};
    while (next_loop_message(h, m)) {
        const UINT message = m.message.get();
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            const WPARAM vk = m.wParam.get();
            if (vk == VK_RETURN || vk == VK_ESCAPE) {
                keep = vk == VK_RETURN;
                break;
            }
            int32_t dx = 0, dy = 0;
            if (vk == VK_LEFT) dx = -kKeyStep;
            else if (vk == VK_RIGHT) dx = kKeyStep;
            else if (vk == VK_UP) dy = -kKeyStep;
            else if (vk == VK_DOWN) dy = kKeyStep;
            else continue;
            if (!move && !(left || right || top || bottom)) {
                left = vk == VK_LEFT;
                right = vk == VK_RIGHT;
                top = vk == VK_UP;
                bottom = vk == VK_DOWN;
                continue;
            }
            // Sizing, an arrow across the side picked picks that side too.
            if (!move && dx != 0 && !left && !right) (dx < 0 ? left : right) = true;
            if (!move && dy != 0 && !top && !bottom) (dy < 0 ? top : bottom) = true;
            shift(dx, dy);
            continue;
        }
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) continue;
        if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
            const int32_t mx = m.pt_x.get(), my = m.pt_y.get();
            shift(mx - last.x.get(), my - last.y.get());
            last.x.set(mx);
            last.y.set(my);
            continue;
        }
        // A press keeps the place (the release of the click that chose the
        // command may still come first: it is passed over).
        if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN || message == WM_RBUTTONDOWN) {
            keep = true;
            break;
        }
        if (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP || message == WM_RBUTTONUP) continue;
        win::TranslateMessage(&m);
        win::DispatchMessageA(&m);
    }
    if (sys().capture == h) win::ReleaseCapture();
    if (!keep && peek_window(h)) win::MoveWindow(h, x0, y0, cx0, cy0, 1);
    if (peek_window(h)) send(h, WM_EXITSIZEMOVE, 0, 0);
}

// The bar of a window's scroll bar on the screen and its box as the
// current range and position place it.
struct BarPlace {
    Rect bar, thumb;
    int32_t arrow = 0;  // length of each arrow
};

BarPlace bar_place(const Window& w, bool vertical) {
    const paint::FrameLayout l = layout_of(w);
    const Point o = origin_of(w);
    BarPlace p;
    p.bar = (vertical ? l.vscroll : l.hscroll).offset(o.x, o.y);
    const ScrollBar& state = w.scroll[vertical ? SB_VERT : SB_HORZ];
    paint::ScrollState shown;
    shown.min = state.minimum;
    shown.max = state.maximum;
    shown.pos = state.position;
    p.thumb = paint::scroll_thumb(p.bar, vertical, shown);
    const int32_t length = vertical ? p.bar.height() : p.bar.width();
    p.arrow = std::min(win::GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    return p;
}

// The scroll code of a click at `along` pixels into the bar: an arrow
// scrolls a line, the track before or after the box a page; 0 on the box.
WPARAM scroll_code(const BarPlace& p, bool vertical, int32_t along) {
    const int32_t length = vertical ? p.bar.height() : p.bar.width();
    if (along < p.arrow) return SB_LINEUP;
    if (along >= length - p.arrow) return SB_LINEDOWN;
    if (p.thumb.empty()) return 0;
    const int32_t box_start = vertical ? p.thumb.top - p.bar.top : p.thumb.left - p.bar.left;
    const int32_t box_end = vertical ? p.thumb.bottom - p.bar.top : p.thumb.right - p.bar.left;
    return along < box_start ? SB_PAGEUP : along >= box_end ? SB_PAGEDOWN : 0;
}

// A held arrow or page area: `code` again at each tick of the repeat timer
// while the mouse is over the part that scrolls that way (a page area stops
// once the box has reached the mouse), until the button is released.
void repeat_while_held(HWND h, bool vertical, WPARAM code, int32_t sx, int32_t sy) {
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    int32_t x = sx, y = sy;
    bool first = true;
    win::SetTimer(h, kScrollRepeatTimer, kFirstRepeat, 0);
    track_mouse(
        h,
        [&](int32_t mx, int32_t my) {
            x = mx;
            y = my;
        },
        [&] {
            if (first) win::SetTimer(h, kScrollRepeatTimer, kNextRepeat, 0);
            first = false;
            auto w = peek_window(h);
            if (!w) return;
            const BarPlace p = bar_place(*w, vertical);
            if (p.bar.contains({x, y}) && scroll_code(p, vertical, vertical ? y - p.bar.top : x - p.bar.left) == code)
                send(h, message, code, 0);
        });
    win::KillTimer(h, kScrollRepeatTimer);
}

// SC_VSCROLL and SC_HSCROLL: a click on an arrow scrolls a line, on the
// track beside the box a page, repeating while the button is held, with
// SB_ENDSCROLL at the release; the box follows the mouse (SB_THUMBTRACK) and
// is let go at the position it was dropped at (SB_THUMBPOSITION).
void track_scroll(HWND h, bool vertical, int32_t sx, int32_t sy) {
    auto w = peek_window(h);
    if (!w) return;
    const BarPlace place = bar_place(*w, vertical);
    const Rect& bar = place.bar;
    if (bar.empty()) return;
    const Rect& thumb = place.thumb;
    const int32_t arrow = place.arrow;
    const ScrollBar state = w->scroll[vertical ? SB_VERT : SB_HORZ];
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    const int32_t length = vertical ? bar.height() : bar.width();
    const int32_t along = vertical ? sy - bar.top : sx - bar.left;
    auto scroll = [&](WPARAM code) { send(h, message, code, 0); };
    if (thumb.empty() && along >= arrow && along < length - arrow) return;
    if (thumb.contains({sx, sy})) {
        const int32_t box_start = vertical ? thumb.top - bar.top : thumb.left - bar.left;
        const int32_t box_length = vertical ? thumb.height() : thumb.width();
        const int32_t grab = along - box_start, room = length - 2 * arrow - box_length;
        int32_t position = state.position;
        auto track = [&](int32_t x, int32_t y) {
            int32_t at = (vertical ? y - bar.top : x - bar.left) - grab - arrow;
            int64_t span = int64_t{state.maximum} - state.minimum;
            position = room > 0 ? state.minimum + static_cast<int32_t>(std::clamp<int64_t>(at * span / room, 0, span))
                                : state.minimum;
        };
        track_mouse(h, [&](int32_t x, int32_t y) {
            track(x, y);
            scroll(SB_THUMBTRACK | (static_cast<WPARAM>(position & 0xFFFF) << 16));
        });
        scroll(SB_THUMBPOSITION | (static_cast<WPARAM>(position & 0xFFFF) << 16));
    } else {
        const WPARAM code = scroll_code(place, vertical, along);
        scroll(code);
        repeat_while_held(h, vertical, code, sx, sy);
    }
    if (peek_window(h)) scroll(SB_ENDSCROLL);
}

// SC_MOUSEMENU: the system menu opens below the caption's system-menu box
// and its command comes back as WM_SYSCOMMAND; a menu bar item opens its
// popup below it (a choice comes as WM_COMMAND), or, being a command itself,
// is chosen at once. A grayed or disabled item does nothing. A person at the
// display works the menu in the menu loop; else the scripted user answers.
void open_menu(HWND h, bool system, int32_t sx, int32_t sy) {
    auto w = peek_window(h);
    if (!w) return;
    const paint::FrameLayout l = layout_of(*w);
    const Point o = origin_of(*w);
    if (system && person_at_display() && !popup_answer_waiting()) return track_system_menu(h, true);
    if (system) {
        HMENU menu = win::GetSystemMenu(h, 0);
        const Rect box = paint::caption_boxes(w->style, w->ex_style, l.caption).system_menu.offset(o.x, o.y);
        send(h, WM_INITMENU, menu, 0);
        if (UINT chosen = win::TrackPopupMenuEx(menu, TPM_RETURNCMD, box.left, box.bottom, h, nullptr))
            win::PostMessageA(h, WM_SYSCOMMAND, chosen, client_lparam(sx, sy));
        return;
    }
    const HMENU bar = w->menu;
    const std::vector<MenuItemView> items = menu_items(bar);
    std::vector<paint::MenuBarItem> shown;
    for (const MenuItemView& item : items) shown.push_back({item.text, (item.flags & (MF_GRAYED | MF_DISABLED)) != 0});
    const std::vector<Rect> places = paint::menu_bar_layout(l.menu_bar, shown);
    for (size_t k = 0; k < items.size() && k < places.size(); ++k) {
        const Rect place = places[k].offset(o.x, o.y);
        if (!place.contains({sx, sy})) continue;
        const MenuItemView& item = items[k];
        if (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) return;
        if ((item.flags & MF_POPUP) && person_at_display() && !popup_answer_waiting()) return track_menu_bar(h, static_cast<int>(k), true);
        send(h, WM_INITMENU, bar, 0);
        if (item.flags & MF_POPUP) win::TrackPopupMenuEx(static_cast<HMENU>(item.id), 0, place.left, place.bottom, h, nullptr);
        else win::PostMessageA(h, WM_COMMAND, item.id & 0xFFFF, 0);
        return;
    }
}

// A caption button acts when the button is released over it.
void track_caption_button(HWND h, LRESULT part) {
    LRESULT over = part;
    track_mouse(h, [&](int32_t x, int32_t y) {
        auto w = peek_window(h);
        over = w ? default_hit_test(*w, x, y) : HTNOWHERE;
    });
    auto w = peek_window(h);
    if (!w || over != part) return;
    // A minimized window's minimize box restores it (it shows the restore glyph).
    WPARAM command = part == HTCLOSE       ? SC_CLOSE
                     : part == HTMINBUTTON ? (w->minimized ? SC_RESTORE : SC_MINIMIZE)
                     : w->maximized        ? SC_RESTORE
                                           : SC_MAXIMIZE;
    send(h, WM_SYSCOMMAND, command, 0);
}

}  // namespace

LRESULT default_hit_test(const Window& w, int32_t x, int32_t y) {
    const Point o = origin_of(w);
    const Point p{x - o.x, y - o.y};
    if (!Rect{0, 0, w.cx, w.cy}.contains(p)) return HTNOWHERE;
    const paint::FrameLayout l = layout_of(w);
    if (l.client.contains(p)) return HTCLIENT;
    if (l.vscroll.contains(p)) return HTVSCROLL;
    if (l.hscroll.contains(p)) return HTHSCROLL;
    if (!l.vscroll.empty() && !l.hscroll.empty() && Rect{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom}.contains(p))
        return HTGROWBOX;
    if (l.caption.contains(p)) {
        const paint::CaptionBoxes boxes = paint::caption_boxes(w.style, w.ex_style, l.caption);
        if (boxes.close.contains(p)) return HTCLOSE;
        if (boxes.maximize.contains(p)) return HTMAXBUTTON;
        if (boxes.minimize.contains(p)) return HTMINBUTTON;
        if (boxes.system_menu.contains(p)) return HTSYSMENU;
        return HTCAPTION;
    }
    if (l.menu_bar.contains(p)) return HTMENU;
    const bool in_outer = p.x < l.border || p.y < l.border || p.x >= w.cx - l.border || p.y >= w.cy - l.border;
    if (in_outer && (w.style & WS_THICKFRAME)) return sizing_border(w, l, p);
    return HTBORDER;
}

bool mouse_blocked(HWND top) {
    auto w = peek_window(top);
    return !sys().capture && w && (w->style & WS_DISABLED);
}

void route_mouse(HWND under, UINT message, WPARAM keys, int32_t x, int32_t y) {
    HWND h = sys().capture ? sys().capture : under;
    LRESULT hit = HTCLIENT;
    if (!sys().capture) {
        // A transparent part passes the point to the window's parent.
        for (hit = hit_of(h, x, y); hit == HTTRANSPARENT; hit = hit_of(h, x, y)) {
            auto w = peek_window(h);
            if (!w || !(w->style & WS_CHILD)) return;
            h = w->parent;
        }
    }
    if (!peek_window(h)) return;
    if (hit == HTCLIENT) {
        POINT p{};
        p.x.set(x);
        p.y.set(y);
        win::ScreenToClient(h, &p);
        user_input(h, message, keys, client_lparam(p.x.get(), p.y.get()));
    } else if (message >= WM_MOUSEMOVE && message < WM_MOUSELAST) {
        user_input(h, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), client_lparam(x, y));
    }
}

LRESULT nonclient_button_down(HWND h, WPARAM part, LPARAM at) {
    const auto hit = static_cast<LRESULT>(part);
    auto w = peek_window(h);
    if (!w) return 0;
    if (hit == HTCAPTION) return send(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, at);
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) return send(h, WM_SYSCOMMAND, SC_SIZE | (hit - HTLEFT + 1), at);
    if (hit == HTGROWBOX && (w->style & WS_THICKFRAME)) return send(h, WM_SYSCOMMAND, SC_SIZE | 8, at);
    if (hit == HTVSCROLL) return send(h, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, at);
    if (hit == HTHSCROLL) return send(h, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, at);
    if (hit == HTSYSMENU && (w->style & WS_SYSMENU)) return send(h, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, at);
    if (hit == HTMENU) return send(h, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, at);
    if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) track_caption_button(h, hit);
    return 0;
}

bool frame_command(HWND h, WPARAM command, LPARAM at) {
    switch (command & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE:
            // From the system menu the keys move or size it; from the frame, the mouse.
            if ((command & 0xF) == 0) track_frame_by_keys(h, (command & 0xFFF0) == SC_MOVE);
            else track_frame(h, command, signed_x(at), signed_y(at));
            return true;
        case SC_VSCROLL:
        case SC_HSCROLL: track_scroll(h, (command & 0xFFF0) == SC_VSCROLL, signed_x(at), signed_y(at)); return true;
        case SC_MOUSEMENU: open_menu(h, (command & 0xF) == HTSYSMENU, signed_x(at), signed_y(at)); return true;
        default: return false;
    }
}

}  // namespace qvplat::wnd
