// The scroll arithmetic of the base window (QV_03P) and the image window
// (QV_04P): when a bar is off, the maximum of a bar that is on, the step of
// a scroll request and the move it makes. A position counts the pixels the
// content is scrolled up (left); moving it by +s scrolls the window by -s.
#pragma once

#include <cstdint>

#include "qvplat/window_types.h"

namespace qv::frames {

// One direction's scroll state.
struct Axis {
    int32_t maximum = 0;
    int32_t position = 0;
};

// The sizes the bars are decided from: the visible area (view) and the
// content, with the sizes of a vertical bar (vw) and a horizontal one (hh).
struct ScrollSizes {
    int32_t view_width, view_height;
    int32_t content_width, content_height;
    int32_t vw, hh;
};

bool vertical_off(const ScrollSizes& s);
bool horizontal_off(const ScrollSizes& s);

// The step of request `request` (the low word of wParam) with thumb position
// `thumb` (its high word).
int32_t scroll_step(int16_t request, int16_t thumb, const Axis& axis);
// Moves the position by `step` within 0 to the maximum; returns the amount
// to scroll the window by.
int32_t apply_step(Axis& axis, int32_t step);
// A bar turned on with a new maximum: a position past it comes back to it.
// Returns the amount to scroll the window by.
int32_t clamp_to_maximum(Axis& axis);

// The one order every window that scrolls a panel sets its two bars in:
// the vertical bar first, from the client size as it is; then the
// horizontal bar from the client size read again. Turning the vertical bar
// on or off sizes the client anew (the WM_SIZE sent from inside the first
// step stores the new size), and a horizontal range worked out from the size
// before would fall short of the panel's right edge by the bar's width.
// `client_sizes()` reads the sizes; `fit(vertical, sizes)` sets one bar.
template <typename ClientSizes, typename Fit>
void fit_vertical_then_horizontal(ClientSizes client_sizes, Fit fit) {
    fit(true, client_sizes());
    fit(false, client_sizes());
}

// The window's bar `bar` (SB_VERT, SB_HORZ) set from the axis.
void set_bar(win::HWND window, int bar, const Axis& axis);
// Scrolls the window's client area by `d` pixels along the bar's direction
// and repaints what was uncovered (nothing when d is 0).
void scroll_by(win::HWND window, int bar, int32_t d);

}  // namespace qv::frames
