// Geometry: the one metrics table behind GetSystemMetrics, the non-client
// insets that AdjustWindowRectEx and the client rectangles share, moving and
// sizing, placement, scroll bars, scrolling and update regions.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "qvplat/environment.h"
#include "qvplat/last_error.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

struct Screen {
    int32_t width = 1024, height = 768;
};

// QV_SCREEN=WIDTHxHEIGHT, default 1024x768.
Screen screen() {
    // The setting is read once, on the first call; a later change to the variable has no effect.
    // Both numbers must be in range or neither is used: "100x600" leaves 1024x768, because 100 is
    // below the least width of 320.
    static Screen s = [] {
        Screen made;
        auto value = qvplat::get_env("QV_SCREEN");
        if (value) {
            int w = 0, h = 0;
            if (std::sscanf(value->c_str(), "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 && w <= 8192 && h <= 8192) {
                made.width = w;
                made.height = h;
            }
        }
        return made;
    }();
    return s;
}

}  // namespace

// Adds up frame, caption, menu and edges for a style alone, without scroll bars. A WS_CAPTION
// window with a menu and no thick frame gets 3 at the left, right and bottom, and 3 + 19 + 19 = 41
// at the top.
Insets nonclient_insets(DWORD style, DWORD ex_style, bool menu) {
    Insets in;
    int frame = 0;
    // Only the widest matching frame counts. The order matters because WS_CAPTION contains the
    // bits of both WS_BORDER and WS_DLGFRAME, so a captioned window would otherwise end up with
    // the thin border.
    if (style & WS_THICKFRAME) frame = win::GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) frame = win::GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER) frame = win::GetSystemMetrics(SM_CXBORDER);
    in.left = in.right = in.top = in.bottom = frame;
    // WS_CAPTION is two bits, so both are compared; a plain non-zero test would give a caption to
    // a window that has only WS_BORDER.
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += win::GetSystemMetrics(SM_CYCAPTION);
    if (menu && !(style & WS_CHILD)) in.top += win::GetSystemMetrics(SM_CYMENU);
    int edge = 0;
    if (ex_style & WS_EX_CLIENTEDGE) edge += 2;
    if (ex_style & WS_EX_STATICEDGE) edge += 1;
    in.left += edge;
    in.right += edge;
    in.top += edge;
    in.bottom += edge;
    return in;
}

// The vertical bar takes its width from the right and the horizontal bar its height from the
// bottom. SetScrollRange switches these style bits, which is how a scroll range can change the
// client area.
Insets nonclient_insets(const Window& w) {
    Insets in = nonclient_insets(w.style, w.ex_style, w.menu != 0);
    if (w.style & WS_VSCROLL) in.right += win::GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL) in.bottom += win::GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// Gives the outer top left corner, not the client origin. A child's position counts from its
// parent's client area, so each parent adds its own position and its left and top insets. A child
// at 10,20 in a top-level window at 100,100 with a thick frame and caption lies at 10 + 100 + 4 =
// 114 and 20 + 100 + 23 = 143.
void screen_origin(const Window& w, int32_t& x, int32_t& y) {
    x = w.x;
    y = w.y;
    for (auto p = peek_window(w.parent); p; p = peek_window(p->parent)) {
        Insets in = nonclient_insets(*p);
        x += p->x + in.left;
        y += p->y + in.top;
        // A parent without WS_CHILD already has screen coordinates, so the walk ends after adding
        // it.
        if (!(p->style & WS_CHILD)) break;
    }
}

void invalidate(Window& w) {
    // One flag stands for the whole window; no rectangle is kept. When another thread owns the
    // window, waiting threads are woken so that the owner can notice the flag.
    w.update = true;
    if (w.thread != current_thread()) wake_waiting_threads();
}

// The common path for moves and sizes: it asks the window, stores the result, marks it for
// painting and then reports it. The record is one block used for both messages.
void set_position(Window& w, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags) {
    HWND h = w.handle;
    LowRecord record(sizeof(WINDOWPOS));
    auto* pos = static_cast<WINDOWPOS*>(record.get());
    pos->hwnd.set(h);
    pos->x.set(x);
    pos->y.set(y);
    pos->cx.set(cx);
    pos->cy.set(cy);
    pos->flags.set(flags);
    send(h, WM_WINDOWPOSCHANGING, 0, record.lparam());
    // The handler of WM_WINDOWPOSCHANGING may have destroyed the window, so the handle is looked
    // up again before anything is stored.
    if (!peek_window(h)) return;
    if (!(flags & SWP_NOMOVE)) {
        // Read back from the record, not from the arguments, because the handler may have changed
        // the proposed values. The flags are not read back; those the caller passed still decide.
        w.x = pos->x.get();
        w.y = pos->y.get();
    }
    if (!(flags & SWP_NOSIZE)) {
        w.cx = std::max(pos->cx.get(), 0);
        w.cy = std::max(pos->cy.get(), 0);
    }
    // The normal rectangle is what GetWindowPlacement reports, so it must not be overwritten with
    // the bounds of a maximized or minimized window.
    if (!w.maximized && !w.minimized) {
        w.normal_x = w.x;
        w.normal_y = w.y;
        w.normal_cx = w.cx;
        w.normal_cy = w.cy;
    }
    // Refills the record with what was really stored. With SWP_NOMOVE or SWP_NOSIZE, or after a
    // negative size was raised to 0, it would otherwise report values the window does not have.
    pos->x.set(w.x);
    pos->y.set(w.y);
    pos->cx.set(w.cx);
    pos->cy.set(w.cy);
    invalidate(w);
    send(h, WM_WINDOWPOSCHANGED, 0, record.lparam());
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

// The insets are computed from these numbers, so changing a frame, caption, menu or scroll bar
// size here also moves client areas and the results of AdjustWindowRectEx. An index not listed
// gives 0.
int GetSystemMetrics(int index) {
    Screen s = screen();
    switch (index) {
        case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: case SM_CXMAXIMIZED: case SM_CXMAXTRACK: return s.width;
        case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: case SM_CYMAXIMIZED: case SM_CYMAXTRACK: return s.height;
        case SM_CXFULLSCREEN: return s.width;
        // The screen height less one caption: 768 - 19 = 749 by default.
        case SM_CYFULLSCREEN: return s.height - 19;
        case SM_CXVSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: case SM_CYHSCROLL: return 16;
        case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
        case SM_CYCAPTION: return 19;
        case SM_CYSMCAPTION: return 15;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
        case SM_CXFRAME: case SM_CYFRAME: return 4;
        case SM_CXEDGE: case SM_CYEDGE: return 2;
        case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
        case SM_CXSMICON: case SM_CYSMICON: return 16;
        case SM_CYMENU: return 19;
        case SM_CXMIN: return 112;
        case SM_CYMIN: return 27;
        case SM_CXSIZE: case SM_CYSIZE: return 18;
        case SM_CXMINTRACK: return 112;
        case SM_CYMINTRACK: return 27;
        case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
        case SM_CMOUSEBUTTONS: return 3;
        case SM_CMONITORS: return 1;
        default: return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* data, UINT) {
    constexpr UINT SPI_GETWORKAREA = 0x0030;
    // The work area is the whole screen, with nothing set aside. Other actions, or a null data
    // pointer, fail with ERROR_INVALID_PARAMETER.
    if (action == SPI_GETWORKAREA && data) {
        auto* r = static_cast<RECT*>(data);
        r->left.set(0);
        r->top.set(0);
        r->right.set(GetSystemMetrics(SM_CXSCREEN));
        r->bottom.set(GetSystemMetrics(SM_CYSCREEN));
        return 1;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// Grows a client rectangle to the window rectangle around it. With a thick frame and caption,
// 0,0,200,100 becomes -4,-23,204,104. Scroll bars are not counted, so a caller that wants them
// must add their size.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Insets in = nonclient_insets(style, ex_style, menu != 0);
    rect->left.set(rect->left.get() - in.left);
    rect->top.set(rect->top.get() - in.top);
    rect->right.set(rect->right.get() + in.right);
    rect->bottom.set(rect->bottom.get() + in.bottom);
    return 1;
}

BOOL GetWindowRect(HWND h, RECT* rect) {
    Guard g(sys().lock);
    if (h && h == sys().desktop) {
        rect->left.set(0);
        rect->top.set(0);
        rect->right.set(GetSystemMetrics(SM_CXSCREEN));
        rect->bottom.set(GetSystemMetrics(SM_CYSCREEN));
        return 1;
    }
    auto w = window(h);
    if (!w || !rect) return 0;
    int32_t x, y;
    screen_origin(*w, x, y);
    rect->left.set(x);
    rect->top.set(y);
    // Right and bottom are exclusive: right - left is the width.
    rect->right.set(x + w->cx);
    rect->bottom.set(y + w->cy);
    return 1;
}

BOOL GetClientRect(HWND h, RECT* rect) {
    Guard g(sys().lock);
    // GetWindowRect takes the same lock again while it is held here, so the lock must allow its
    // owner to re-enter.
    if (h && h == sys().desktop) return GetWindowRect(h, rect);
    auto w = window(h);
    if (!w || !rect) return 0;
    Insets in = nonclient_insets(*w);
    rect->left.set(0);
    rect->top.set(0);
    // Clamped at 0, since a window may be smaller than its own frame. A 300x200 window with a
    // thick frame, a caption and a vertical bar has a client area of 300 - 4 - 20 = 276 by 200 -
    // 23 - 4 = 173.
    rect->right.set(std::max(0, w->cx - in.left - in.right));
    rect->bottom.set(std::max(0, w->cy - in.top - in.bottom));
    return 1;
}

namespace {

// Moves a point by the window's client origin on the screen (sign +1: client
// to screen, -1: screen to client).
BOOL shift_by_client_origin(HWND h, POINT* point, int sign) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w || !point) return 0;
    int32_t x, y;
    screen_origin(*w, x, y);
    Insets in = nonclient_insets(*w);
    // screen_origin stops at the outer corner, so the window's own insets are added to reach the
    // client origin.
    point->x.set(point->x.get() + sign * (x + in.left));
    point->y.set(point->y.get() + sign * (y + in.top));
    return 1;
}

}  // namespace

BOOL ClientToScreen(HWND h, POINT* point) { return shift_by_client_origin(h, point, 1); }

BOOL ScreenToClient(HWND h, POINT* point) { return shift_by_client_origin(h, point, -1); }

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    // The repaint argument is not used: set_position marks the window for painting in either case.
    set_position(*w, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int width, int height, UINT flags) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    if (!(flags & SWP_NOZORDER)) {
        const bool to_top = after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST;
        // Topmost first: the raise keeps the topmost windows in front.
        if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
        // Siblings are kept front to back, first entry on top. A window with a parent is ordered
        // among that parent's children, others in the top-level list.
        auto& list = w->parent ? window(w->parent)->children : sys().top_level;
        if (to_top && !w->parent) {
            raise_top_level(h);
        } else {
            list.erase(std::remove(list.begin(), list.end(), h), list.end());
            if (after == HWND_BOTTOM) list.push_back(h);
            else if (to_top) list.insert(list.begin(), h);
            else {
                // Places the window directly behind `after`: with A, B, C, moving C after A gives
                // A, C, B. It is erased first so that it never appears twice. If `after` is not in
                // this list, the window goes to the front.
                auto at = std::find(list.begin(), list.end(), after);
                list.insert(at == list.end() ? list.begin() : at + 1, h);
            }
        }
    }
    // With both SWP_NOMOVE and SWP_NOSIZE and no frame change, set_position is skipped, so a pure
    // reordering or showing sends no position messages from here.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        if (flags & SWP_FRAMECHANGED) {
            // Room for the three rectangles and the WINDOWPOS that belong to WM_NCCALCSIZE with
            // wParam 1. The reply is not read; the insets come from the styles.
            LowRecord rc(sizeof(RECT) * 3 + sizeof(WINDOWPOS));
            send(h, WM_NCCALCSIZE, 1, rc.lparam());
        }
        set_position(*w, x, y, width, height, flags);
    }
    // Comes after the move, so the window is shown at its new place.
    if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
    return 1;
}

BOOL BringWindowToTop(HWND h) {
    return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* p) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w || !p) return 0;
    // The caller must fill in length before the call; any other value is refused.
    if (p->length.get() != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    p->flags.set(0);
    // The state the window comes back in, also while it is hidden (a window
    // being destroyed is hidden first).
    p->showCmd.set(w->maximized ? SW_SHOWMAXIMIZED : w->minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    p->ptMinPosition.x.set(-1);
    p->ptMinPosition.y.set(-1);
    p->ptMaxPosition.x.set(-1);
    p->ptMaxPosition.y.set(-1);
    // Taken from the normal rectangle, so a maximized window still reports the bounds it had
    // before.
    p->rcNormalPosition.left.set(w->normal_x);
    p->rcNormalPosition.top.set(w->normal_y);
    p->rcNormalPosition.right.set(w->normal_x + w->normal_cx);
    p->rcNormalPosition.bottom.set(w->normal_y + w->normal_cy);
    return 1;
}

BOOL SetWindowPlacement(HWND h, const WINDOWPLACEMENT* p) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w || !p) return 0;
    if (p->length.get() != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const RECT& r = p->rcNormalPosition;
    w->normal_x = r.left.get();
    w->normal_y = r.top.get();
    w->normal_cx = r.right.get() - r.left.get();
    w->normal_cy = r.bottom.get() - r.top.get();
    int cmd = static_cast<int>(p->showCmd.get());
    // A maximized or minimized window keeps its present bounds; for it the new rectangle is only
    // stored as the normal one.
    if (!w->maximized && !w->minimized)
        set_position(*w, w->normal_x, w->normal_y, w->normal_cx, w->normal_cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(h, cmd);
    return 1;
}

// No pixels are copied: the children are shifted and the whole window is marked for painting. Both
// rectangles are ignored.
BOOL ScrollWindow(HWND h, int dx, int dy, const RECT*, const RECT*) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    for (HWND c : w->children) {
        auto cw = peek_window(c);
        if (!cw) continue;
        set_position(*cw, cw->x + dx, cw->y + dy, cw->cx, cw->cy, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    invalidate(*w);
    return 1;
}

int SetScrollPos(HWND h, int bar, int position, BOOL) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    // The bar is used as an index into w->scroll, so it must be checked before the access.
    if (bar != SB_HORZ && bar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ScrollBar& s = w->scroll[bar];
    int old = s.position;
    // The range may run backwards, and std::clamp needs its lower bound first, hence the min and
    // max. In a range from 100 to 0, position 150 becomes 100.
    s.position = std::clamp(position, std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
    // 0 is also the failure result, so the last error is cleared to let the caller tell an old
    // position of 0 from a failure.
    if (old == 0) SetLastError(ERROR_SUCCESS);
    return old;
}

int GetScrollPos(HWND h, int bar) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return w->scroll[bar].position;
}

BOOL SetScrollRange(HWND h, int bar, int minimum, int maximum, BOOL) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    // Subtracted in 64 bits because the span can overflow an int: from -2147483648 to 0 it is
    // 2147483648, one too many, and is refused. A backward range gives a negative span and passes.
    if ((bar != SB_HORZ && bar != SB_VERT) || maximum - int64_t(minimum) > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ScrollBar& s = w->scroll[bar];
    s.minimum = minimum;
    s.maximum = maximum;
    // Pulls the old position into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
    s.position = std::clamp(s.position, std::min(minimum, maximum), std::max(minimum, maximum));
    DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    DWORD before = w->style;
    // Equal limits leave nothing to scroll and hide the bar; any other range shows it.
    if (minimum == maximum) w->style &= ~flag;
    else w->style |= flag;
    // A bar shown or hidden changes the client area: the window hears of
    // its new client size (WM_SIZE) as from any frame change.
    if (w->style != before) set_position(*w, w->x, w->y, w->cx, w->cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 1;
}

BOOL GetScrollRange(HWND h, int bar, int* minimum, int* maximum) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    *minimum = w->scroll[bar].minimum;
    *maximum = w->scroll[bar].maximum;
    return 1;
}

BOOL InvalidateRect(HWND h, const RECT*, BOOL) {
    Guard g(sys().lock);
    // A null handle marks every top-level window.
    if (!h) {
        for (HWND t : sys().top_level)
            if (auto w = peek_window(t)) invalidate(*w);
        return 1;
    }
    auto w = window(h);
    if (!w) return 0;
    invalidate(*w);
    return 1;
}

BOOL ValidateRect(HWND h, const RECT*) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    // Clears the mark for the whole window, whatever rectangle was passed.
    w->update = false;
    return 1;
}

}  // namespace win
