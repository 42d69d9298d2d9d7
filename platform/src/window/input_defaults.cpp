// Default handling of help, context-menu and menu keys (DefWindowProc):
// F10, Alt alone and Alt+letter go to the menu bar (SC_KEYMENU), Alt+Space to the
// system menu, Shift+F10 and the Menu key (as it comes up) ask for the
// context menu. F1
// reaches it as WM_KEYF1, which the queue posts to the window that takes the
// key down, and becomes WM_HELP to that window; a child leaves WM_HELP to
// its parent.
#include "controls.h"
#include "qvplat/ui_journal.h"

namespace qvplat::wnd {

namespace {

// HELPINFO as WM_HELP carries it (28 bytes).
struct HELPINFO {
    qv::U32 cbSize;
    qv::I32 iContextType;
    qv::I32 iCtrlId;
    qv::U32 hItemHandle;
    qv::U32 dwContextId;
    POINT MousePos;
};
QV_RECORD_SIZE(HELPINFO, 28);

// The click's point (client coordinates in `lparam`) on the screen.
LPARAM screen_point(Window& w, LPARAM lparam) {
    POINT p{};
    p.x.set(static_cast<int16_t>(lparam & 0xFFFF));
    p.y.set(static_cast<int16_t>((lparam >> 16) & 0xFFFF));
    win::ClientToScreen(w.handle, &p);
    return static_cast<LPARAM>((p.x.get() & 0xFFFF) | (static_cast<uint32_t>(p.y.get() & 0xFFFF) << 16));
}

}  // namespace

LRESULT default_input(Window& w, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND h = w.handle;
    bool shift = win::GetKeyState(VK_SHIFT) & 0x80;
    switch (message) {
        case WM_KEYF1: {
            LowRecord record(sizeof(HELPINFO));
            auto* info = static_cast<HELPINFO*>(record.get());
            info->cbSize.set(sizeof(HELPINFO));
            info->iContextType.set(1);  // HELPINFO_WINDOW
            info->iCtrlId.set(static_cast<int32_t>(w.id));
            info->hItemHandle.set(h);
            journal_ui("help", {hex_field(h), "F1"});
            send(h, WM_HELP, 0, record.lparam());
            return 0;
        }
        case WM_SYSKEYDOWN:
            // Alt pressed and let go with no other key between enters the
            // menu bar, as F10 does (the queue notes the keys between).
            if (wparam == VK_MENU) return 0;
            if (wparam == VK_F10 && shift) send(h, WM_CONTEXTMENU, h, -1);
            else if (wparam == VK_F10) send(top_level_of(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
            // Alt+F4 closes the top-level window, whichever of its controls has the focus.
            else if (wparam == VK_F4) send(top_level_of(h), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_KEYUP:
            if (wparam == VK_APPS) send(h, WM_CONTEXTMENU, h, -1);
            return 0;
        case WM_SYSKEYUP:
            if (wparam == VK_MENU && sys().alt_alone && !shift && !(win::GetKeyState(VK_CONTROL) & 0x80))
                send(top_level_of(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
            sys().alt_alone = false;
            return 0;
        case WM_SYSCHAR:
            if (wparam != '\r' && wparam != 0x1B) {
                HWND top = h;
                for (auto t = peek_window(h); t && (t->style & WS_CHILD); t = peek_window(t->parent)) top = t->parent;
                send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam));
            }
            return 0;
        case WM_RBUTTONUP: send(h, WM_CONTEXTMENU, h, screen_point(w, lparam)); return 0;
        case WM_CONTEXTMENU:
        case WM_HELP:
            if ((w.style & WS_CHILD) && peek_window(w.parent)) return send(w.parent, message, wparam, lparam);
            return 0;
        default: return 0;
    }
}

}  // namespace qvplat::wnd
