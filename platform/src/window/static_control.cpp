// The Static class: texts, frames and pictures; with SS_NOTIFY a click
// gives STN_CLICKED, a double click STN_DBLCLK.
#include "control_support.h"

namespace qvplat::wnd {
namespace {

struct StaticState final : ControlState {
    uint32_t image = 0;
};

}  // namespace

LRESULT static_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    StaticState& s = state_of<StaticState>(*w);
    switch (m) {
        case STM_SETIMAGE: {
            uint32_t old = s.image;
            s.image = static_cast<uint32_t>(lp);
            invalidate(*w);
            return static_cast<LRESULT>(old);
        }
        case STM_GETIMAGE: return static_cast<LRESULT>(s.image);
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : -1;  // HTTRANSPARENT
        case WM_LBUTTONDOWN: return 0;
        case WM_LBUTTONUP:
            if (w->style & SS_NOTIFY) notify_parent(*w, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (w->style & SS_NOTIFY) notify_parent(*w, STN_DBLCLK);
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
