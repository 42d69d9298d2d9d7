// Popups at the real display and their modal loop (see popup_window.h).
#include "popup_window.h"

#include "bars.h"

namespace qvplat::wnd {
namespace {

// Shows a ControlState in a topmost window and runs a nested message loop that feeds mouse and
// keys to a PopupInput. The caller opens the popup first, passes the capturing window to the loop,
// and closes the popup itself afterwards, since the loop only gives the capture back. Window
// records are looked up afresh by handle, because handlers run in between may destroy a window.
constexpr const char* kPopupClass = "#32768";
constexpr LRESULT kNoActivate = 3;  // MA_NOACTIVATE

LRESULT popup_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_NCHITTEST: return HTCLIENT;
        case WM_MOUSEACTIVATE: return kNoActivate;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

bool is_mouse_message(UINT m) {
    // The non-client range spans ten messages, from WM_NCMOUSEMOVE (0xA0) to the middle button's
    // double click (0xA9).
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9);
}

}  // namespace

HWND open_popup(HWND owner, const paint::Rect& rect, std::unique_ptr<ControlState> content) {
    Guard g(sys().lock);
    ensure_system_classes();
    if (!find_class(kPopupClass)) register_system_class(kPopupClass, 0, popup_proc, 0, 0, COLOR_MENU + 1);
    const HWND top = top_level_of(owner);
    const HWND h = win::CreateWindowExA(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, rect.left,
                                        rect.top, rect.width(), rect.height(), top, 0, 0, nullptr);
    auto w = peek_window(h);
    if (!w) return 0;
    // The window was created without WS_VISIBLE, so the content is in place before SetWindowPos
    // shows it.
    w->control = std::move(content);
    win::SetWindowPos(h, HWND_TOPMOST, rect.left, rect.top, rect.width(), rect.height(),
                      SWP_NOACTIVATE | SWP_SHOWWINDOW);
    invalidate(*w);
    return h;
}

ControlState* popup_content(HWND popup) {
    auto w = peek_window(popup);
    return w && is_class(*w, kPopupClass) ? w->control.get() : nullptr;
}

void close_popup(HWND popup) {
    Guard g(sys().lock);
    if (auto w = peek_window(popup); w && is_class(*w, kPopupClass)) win::DestroyWindow(popup);
}

bool outside_popups(std::span<const HWND> popups, paint::Point screen) {
    for (HWND p : popups) {
        auto w = peek_window(p);
        // Window positions are screen coordinates here: a popup at 100,50 of 80 x 60 ends at
        // 180,110. A handle whose window is gone is skipped.
        if (w && paint::Rect{w->x, w->y, w->x + w->cx, w->y + w->cy}.contains(screen)) return false;
    }
    return true;
}

bool run_popup_loop(HWND capture, HWND owner, PopupInput& input) {
    Guard g(sys().lock);
    win::SetCapture(capture);
    bool over = false;
    MSG m{};
    while (!over && peek_window(capture) && peek_window(owner) && sys().capture == capture) {
        if (!win::PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) input.idle();
        // idle() may have run code that destroyed the window or moved the capture; without this
        // second check GetMessageA could block for a loop that is already over.
        if (!peek_window(capture) || sys().capture != capture) break;
        if (!win::GetMessageA(&m, 0, 0, 0)) {
            win::PostQuitMessage(static_cast<int>(m.wParam.get()));
            break;
        }
        const UINT message = m.message.get();
        if (is_mouse_message(message)) {
            over = input.mouse(message, {m.pt_x.get(), m.pt_y.get()});
            continue;
        }
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
            // The character message this makes is queued and reaches key() on a later pass, being
            // within the key range too.
            if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) win::TranslateMessage(&m);
            over = input.key(message, m.wParam.get(), m.lParam.get());
            continue;
        }
        win::DispatchMessageA(&m);
    }
    // Released only while still held, so a window that took the capture meanwhile keeps it.
    if (sys().capture == capture) win::ReleaseCapture();
    return over;
}

}  // namespace qvplat::wnd
