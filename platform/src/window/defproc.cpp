// The default window procedure and the built-in classes' registration.
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/paint.h"
#include "qvplat/ui_journal.h"
#include "qvplat/utf8.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

LRESULT desktop_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return win::DefWindowProcA(h, m, w, l); }

LRESULT copy_text(const std::string& text, WPARAM size, LPARAM buffer) {
    if (!buffer || size == 0) return 0;
    auto* out = reinterpret_cast<char*>(buffer);
    // A buffer too small for the text gets whole characters only.
    size_t n = utf8::whole_prefix(text, std::min(text.size(), static_cast<size_t>(size) - 1));
    text.copy(out, n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

}  // namespace

void ensure_system_classes() {
    System& s = sys();
    if (s.desktop) return;
    register_system_class("#32769", 0x8001, desktop_proc, 0, 0, 0);
    register_builtin_control_classes();
    auto d = std::make_shared<Window>();
    d->cls = s.classes[upper("#32769")];
    d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    d->cx = win::GetSystemMetrics(SM_CXSCREEN);
    d->cy = win::GetSystemMetrics(SM_CYSCREEN);
    set_procedure(*d, d->cls->proc);
    d->thread = current_thread();
    s.desktop = HandleTable::global().insert(d);
    d->handle = s.desktop;
}

LRESULT set_text(Window& w, const char* text) {
    w.text = text ? text : "";
    invalidate(w);
    journal_ui("text", {hex_field(w.handle), journal_text(w)});
    return 1;
}

LRESULT get_text(const Window& w, WPARAM size, LPARAM buffer) { return copy_text(w.text, size, buffer); }

// WM_CTLCOLOR*: the window colour for edits and list boxes, the scroll-bar
// colour for scroll bars, else the button face; the DC gets the window text
// colour on that background. The answer is a system colour's brush (+ 1).
LRESULT default_control_colours(UINT message, HDC dc) {
    int color = COLOR_BTNFACE;
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) color = COLOR_WINDOW;
    if (message == WM_CTLCOLORSCROLLBAR) color = COLOR_SCROLLBAR;
    {
        PreservedErrors keep;  // a wParam that is no DC changes nothing
        win::SetTextColor(dc, paint::sys_color(COLOR_WINDOWTEXT));
        win::SetBkColor(dc, paint::sys_color(color));
    }
    return static_cast<LRESULT>(color + 1);
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

LRESULT DefWindowProcA(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE: return 1;
        case WM_SETTEXT: return set_text(*w, reinterpret_cast<const char*>(lparam));
        case WM_GETTEXT: return get_text(*w, wparam, lparam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE: DestroyWindow(h); return 0;
        case WM_SYSCOMMAND:
            if (frame_command(h, wparam, lparam)) return 0;
            switch (wparam & 0xFFF0) {
                case SC_CLOSE: SendMessageA(h, WM_CLOSE, 0, 0); break;
                case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); break;
                case SC_MAXIMIZE: ShowWindow(h, SW_MAXIMIZE); break;
                case SC_RESTORE: ShowWindow(h, SW_RESTORE); break;
                case SC_KEYMENU: system_key_menu(h, wparam, lparam); break;
                default: break;
            }
            return 0;
        case WM_PAINT:
            paint_window(h);
            w->update = false;
            return 0;
        case WM_ERASEBKGND: return 1;
        case WM_WINDOWPOSCHANGED: {
            RECT r{};
            GetClientRect(h, &r);
            Insets in = nonclient_insets(*w);
            int32_t x = w->x + in.left, y = w->y + in.top;
            // A change of size alone leaves the client area's origin where it
            // was: no WM_MOVE (a window that stores its place on WM_MOVE would
            // store a place nobody asked for). A new frame may move it.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
            const UINT flags = pos ? pos->flags.get() : 0;
            if (!(flags & SWP_NOMOVE) || (flags & SWP_FRAMECHANGED))
                SendMessageA(h, WM_MOVE, 0, static_cast<LPARAM>((x & 0xFFFF) | (static_cast<uint32_t>(y & 0xFFFF) << 16)));
            WPARAM kind = w->maximized ? SIZE_MAXIMIZED : w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
            // A minimized window has no client area to tell of.
            LPARAM size = w->minimized ? 0 : static_cast<LPARAM>((r.right.get() & 0xFFFF) | (static_cast<uint32_t>(r.bottom.get()) << 16));
            SendMessageA(h, WM_SIZE, kind, size);
            return 0;
        }
        case WM_ACTIVATE:
            if ((wparam & 0xFFFF) != WA_INACTIVE && !w->minimized) SetFocus(h);
            return 0;
        case WM_SETCURSOR:
            // The parent decides first; a press refused (HTERROR with a
            // button-down message) beeps.
            if (w->style & WS_CHILD) {
                if (LRESULT r = SendMessageA(w->parent, WM_SETCURSOR, wparam, lparam)) return r;
            }
            if (static_cast<int16_t>(lparam & 0xFFFF) == HTERROR) {
                const UINT mouse = static_cast<UINT>(lparam >> 16) & 0xFFFF;
                if (mouse == WM_LBUTTONDOWN || mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONDOWN ||
                    mouse == 0x0207 /* WM_MBUTTONDOWN */)
                    MessageBeep(0);
            }
            return 0;
        case WM_MOUSEACTIVATE:
            if (w->style & WS_CHILD) {
                if (LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wparam, lparam)) return r;
            }
            return MA_ACTIVATE;
        case WM_NCHITTEST:
            return default_hit_test(*w, static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF));
        case WM_NCLBUTTONDOWN: return nonclient_button_down(h, wparam, lparam);
        case WM_NCLBUTTONDBLCLK:
            // The second press of quick clicks on a scroll bar is a press
            // like the first: each scrolls.
            if (press_on_arrow(message) && (wparam == HTVSCROLL || wparam == HTHSCROLL))
                return nonclient_button_down(h, wparam, lparam);
            // A double click on the caption maximizes or restores (a minimized
            // window too); on the system-menu box it closes.
            if (wparam == HTCAPTION && (w->minimized || w->maximized))
                return SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, lparam);
            if (wparam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
                return SendMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE, lparam);
            if (wparam == HTSYSMENU && (w->style & WS_SYSMENU)) return SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, lparam);
            return 0;
        case WM_SETFONT:
            w->font = wparam;
            if (lparam & 0xFFFF) InvalidateRect(h, nullptr, 1);
            return 0;
        case WM_GETFONT: return static_cast<LRESULT>(w->font);
        case WM_QUERYENDSESSION: return 1;
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
            return default_control_colours(message, static_cast<HDC>(wparam));
        case WM_KEYF1: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_SYSCHAR: case WM_RBUTTONUP:
        case WM_CONTEXTMENU: case WM_HELP:
            return default_input(*w, message, wparam, lparam);
        default: return 0;
    }
}

}  // namespace win
