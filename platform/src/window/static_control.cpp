// The Static class: texts, frames and pictures; with SS_NOTIFY a click
// gives STN_CLICKED, a double click STN_CLICKED (its first click) and
// STN_DBLCLK. A picture static (SS_BITMAP,
// SS_ICON) takes its image with STM_SETIMAGE and sizes itself to it, unless
// SS_CENTERIMAGE or SS_REALSIZECONTROL keep the control's size.
#include "control_support.h"
#include "qvplat/gdi.h"

namespace qvplat::wnd {
namespace {

struct StaticState final : ControlState {
    uint32_t image = 0;
    // The button is down for the second press of a double click, whose
    // release is no click of its own.
    bool second_press = false;
};

constexpr DWORD kSsRealSizeControl = 0x40, kSsCenterImage = 0x200;

bool shows_picture(const Window& w) {
    DWORD type = w.style & SS_TYPEMASK;
    return type == SS_BITMAP || type == SS_ICON;
}

void fit_to_picture(const Window& w, uint32_t image) {
    int32_t width = 0, height = 0;
    if (!shows_picture(w) || (w.style & (kSsRealSizeControl | kSsCenterImage)) ||
        !qvplat::gdi::picture_size(image, width, height))
        return;
    Insets in = nonclient_insets(w);
    win::SetWindowPos(w.handle, 0, 0, 0, width + in.left + in.right, height + in.top + in.bottom,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

uint32_t static_picture(Window& w) {
    if (!shows_picture(w) || !w.control) return 0;
    return state_of<StaticState>(w).image;
}

LRESULT static_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    StaticState& s = state_of<StaticState>(*w);
    switch (m) {
        case STM_SETIMAGE: {
            uint32_t old = s.image;
            s.image = static_cast<uint32_t>(lp);
            fit_to_picture(*w, s.image);
            invalidate(*w);
            return static_cast<LRESULT>(old);
        }
        case STM_GETIMAGE: return static_cast<LRESULT>(s.image);
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : -1;  // HTTRANSPARENT
        case WM_LBUTTONDOWN: s.second_press = false; return 0;
        case WM_LBUTTONUP:
            if ((w->style & SS_NOTIFY) && !s.second_press) notify_parent(*w, STN_CLICKED);
            s.second_press = false;
            return 0;
        case WM_LBUTTONDBLCLK:
            s.second_press = true;
            if (w->style & SS_NOTIFY) notify_parent(*w, STN_DBLCLK);
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
