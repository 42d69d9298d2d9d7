// Popups at the real display, the menus' modal loop and the drop-downs'
// mouse handling (see popup.h).
#include "popup.h"

#include <algorithm>

#include "bars.h"
#include "qvplat/window.h"

namespace qvplat::wnd {
namespace {

// Creates, places and closes topmost popup windows and runs the modal loop that feeds them input.
// open_popup hands the content to a window of the menu class, and run_popup_loop then captures the
// mouse and passes mouse and key messages to a PopupInput until it reports the end. Mouse capture
// is the shared state that ties this together: losing it ends the loop, and closing a popup gives
// it up first.
constexpr const char* kMenuClass = "#32768";

LRESULT menu_popup_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_NCHITTEST: return HTCLIENT;
        case WM_MOUSEACTIVATE: return kPopupNoActivate;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

bool is_mouse_message(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9);
}

bool inside(const RECT& r, int32_t x, int32_t y) {
    return x >= r.left.get() && x < r.right.get() && y >= r.top.get() && y < r.bottom.get();
}

POINT screen_point(HWND popup, LPARAM client_point) {
    POINT p{};
    // The casts through int16_t keep the sign: a captured mouse left of the popup gives 0xFFFF,
    // which must become -1 and not 65535.
    p.x.set(static_cast<int16_t>(client_point & 0xFFFF));
    p.y.set(static_cast<int16_t>((client_point >> 16) & 0xFFFF));
    win::ClientToScreen(popup, &p);
    return p;
}

}  // namespace

HWND make_popup(const char* cls, DWORD style, HWND owner) {
    // A popup's owner is a top-level window (the system finds it from a
    // child as well).
    return win::CreateWindowExA(WS_EX_TOPMOST, cls, "", style, 0, 0, 10, 10, owner, 0, 0, nullptr);
}

void show_popup(HWND popup, const paint::Rect& rect) {
    win::SetWindowPos(popup, HWND_TOPMOST, rect.left, rect.top, rect.width(), rect.height(),
                      SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

paint::Rect below(HWND control, int32_t cx, int32_t cy) {
    RECT r{};
    win::GetWindowRect(control, &r);
    const int32_t screen_cx = win::GetSystemMetrics(SM_CXSCREEN), screen_cy = win::GetSystemMetrics(SM_CYSCREEN);
    int32_t x = r.left.get(), y = r.bottom.get();
    // Flips above the control only if the popup fits there: on a screen 600 high, a control from
    // 560 to 580 with cy 100 would reach 680, so y becomes 460. Without room above it stays below
    // and runs off the screen.
    if (y + cy > screen_cy && r.top.get() - cy >= 0) y = r.top.get() - cy;
    // The outer max wins, so a popup wider than the screen starts at 0.
    x = std::max(0, std::min(x, screen_cx - cx));
    return {x, y, x + cx, y + cy};
}

void capture_for(HWND popup) { win::SetCapture(popup); }

void close_popup(HWND popup) {
    Guard g(sys().lock);
    if (!peek_window(popup)) return;
    if (sys().capture == popup) win::ReleaseCapture();
    // Looked up again, since the popup may be gone once the capture is released.
    if (peek_window(popup)) win::DestroyWindow(popup);
}

HWND open_popup(HWND owner, const paint::Rect& rect, std::unique_ptr<ControlState> content) {
    Guard g(sys().lock);
    ensure_system_classes();
    if (!find_class(kMenuClass)) register_system_class(kMenuClass, 0, menu_popup_proc, 0, 0, COLOR_MENU + 1);
    const HWND h = make_popup(kMenuClass, WS_POPUP, top_level_of(owner));
    auto w = peek_window(h);
    if (!w) return 0;
    w->control = std::move(content);
    show_popup(h, rect);
    invalidate(*w);
    return h;
}

ControlState* popup_content(HWND popup) {
    auto w = peek_window(popup);
    return w && is_class(*w, kMenuClass) ? w->control.get() : nullptr;
}

bool outside_popups(std::span<const HWND> popups, paint::Point screen) {
    for (HWND p : popups) {
        auto w = peek_window(p);
        if (w && paint::Rect{w->x, w->y, w->x + w->cx, w->y + w->cy}.contains(screen)) return false;
    }
    return true;
}

bool run_popup_loop(HWND capture, HWND owner, PopupInput& input) {
    Guard g(sys().lock);
    capture_for(capture);
    bool over = false;
    MSG m{};
    while (!over && peek_window(capture) && peek_window(owner) && sys().capture == capture) {
        if (!win::PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) input.idle();
        // idle() may have closed the popup or moved the capture; without this check GetMessageA
        // could wait on behalf of a loop that is already over.
        if (!peek_window(capture) || sys().capture != capture) break;
        if (!win::GetMessageA(&m, 0, 0, 0)) {
            // GetMessageA has taken WM_QUIT off the queue, so it is posted again with its exit
            // code for the outer message loop.
            win::PostQuitMessage(static_cast<int>(m.wParam.get()));
            break;
        }
        const UINT message = m.message.get();
        if (is_mouse_message(message)) {
            over = input.mouse(message, {m.pt_x.get(), m.pt_y.get()});
            continue;
        }
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
            // Translated before input.key runs, so that the character is already queued if this
            // key ends the loop.
            const bool made_char = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && win::TranslateMessage(&m);
            over = input.key(message, m.wParam.get(), m.lParam.get());
            // The character of the key that ended the loop (Enter choosing
            // an item, Esc closing the menu) belongs to the loop: left in
            // the queue it would reach the window with the focus (a line
            // break in a multi-line edit).
            if (over && made_char) {
                MSG c{};
                const UINT char_message = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
                win::PeekMessageA(&c, 0, char_message, char_message, PM_REMOVE);
            }
            continue;
        }
        win::DispatchMessageA(&m);
    }
    if (sys().capture == capture) win::ReleaseCapture();
    return over;
}

PopupPart popup_part(HWND popup, LPARAM client_point) {
    RECT client{};
    win::GetClientRect(popup, &client);
    const int32_t x = static_cast<int16_t>(client_point & 0xFFFF), y = static_cast<int16_t>((client_point >> 16) & 0xFFFF);
    // Client coordinates settle the client area first; only a miss needs the screen rectangle to
    // tell frame from outside.
    if (inside(client, x, y)) return PopupPart::Client;
    RECT frame{};
    win::GetWindowRect(popup, &frame);
    POINT p = screen_point(popup, client_point);
    return inside(frame, p.x.get(), p.y.get()) ? PopupPart::Frame : PopupPart::Outside;
}

void press_on_frame(HWND popup, LPARAM client_point) {
    POINT p = screen_point(popup, client_point);
    const LPARAM at = client_lparam(p.x.get(), p.y.get());
    const LRESULT hit = send(popup, WM_NCHITTEST, 0, at);
    send(popup, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    // Handling the press can hide or destroy the popup or drop its capture, so the capture is
    // taken again only while the popup still shows.
    if (peek_window(popup) && win::IsWindowVisible(popup)) capture_for(popup);
}

}  // namespace qvplat::wnd
