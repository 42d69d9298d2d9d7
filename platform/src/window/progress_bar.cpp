// The progress bar ("msctls_progress32"): a position in the range 0 to 100
// set, moved and read by PBM_SETPOS, PBM_DELTAPOS and PBM_GETPOS, painted as
// the classic row of blocks in the highlight colour.
#include <algorithm>

#include "bars.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

constexpr int32_t kLow = 0, kHigh = 100;

struct ProgressState final : ControlState {
    int32_t position = kLow;

    // Sets the position (kept in the range); the one before.
    LRESULT move_to(Window& w, int64_t to) {
        int32_t before = position;
        position = static_cast<int32_t>(std::clamp<int64_t>(to, kLow, kHigh));
        if (position != before) invalidate(w);
        return before;
    }

    bool paint(Window&, paint::Painter& p, const paint::Rect& area) override {
        paint::Rect client = enter_client(p, area);
        paint::Rect r = client;
        p.fill_rect(r, paint::sys_color(paint::kColorBtnFace));
        // A thin sunken border, one pixel of face, then the blocks.
        p.frame_rect(r, paint::sys_color(paint::kColorBtnShadow));
        p.fill_rect({r.left + 1, r.bottom - 1, r.right, r.bottom}, paint::sys_color(paint::kColorBtnHighlight));
        p.fill_rect({r.right - 1, r.top + 1, r.right, r.bottom}, paint::sys_color(paint::kColorBtnHighlight));
        paint::Rect inside = r.inflate(-2, -2);
        if (inside.empty()) return true;
        int32_t filled = inside.left + static_cast<int32_t>(int64_t{inside.width()} * (position - kLow) / (kHigh - kLow));
        int32_t block = std::max(2, inside.height() * 2 / 3);
        for (int32_t x = inside.left; x < filled; x += block + 2)
            p.fill_rect({x, inside.top, std::min(x + block, inside.right), inside.bottom},
                        paint::sys_color(paint::kColorHighlight));
        return true;
    }
};

}  // namespace

LRESULT progress_bar_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ProgressState& s = state_of<ProgressState>(*w);
    switch (m) {
        case PBM_SETPOS: return s.move_to(*w, static_cast<int32_t>(wp));
        case PBM_DELTAPOS: return s.move_to(*w, int64_t{s.position} + static_cast<int32_t>(wp));
        case PBM_GETPOS: return s.position;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
