// What the date picker, progress bar, status bar, toolbar and tooltips share
// inside the window system: their procedures, the WM_NOTIFY send, the bars'
// place along their parent's edge, the tooltip's mouse relay and the
// toolbar's standard images.
#pragma once

#include <cstddef>

#include "control_support.h"
#include "notification.h"
#include "qvplat/common_controls.h"
#include "qvplat/paint.h"

namespace qvplat::wnd {

LRESULT datetime_picker_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT progress_bar_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT status_bar_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT toolbar_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT tooltips_proc(HWND h, UINT m, WPARAM w, LPARAM l);

// Sets the painter up for a control's client area `area` (surface
// coordinates): drawing is cut to it and takes its top-left as (0, 0). The
// client rectangle in those coordinates.
inline paint::Rect enter_client(paint::Painter& p, const paint::Rect& area) {
    p.state().origin = {area.left, area.top};
    p.state().clip = area;
    return {0, 0, area.width(), area.height()};
}

// A status bar or toolbar keeps to its parent's bottom (or top) edge, the
// parent's client width wide, with a client area `client_height` high:
// `pos` (WM_WINDOWPOSCHANGING) is changed to that place unless the style
// says otherwise (CCS_NORESIZE, CCS_NOPARENTALIGN) or the change neither
// moves nor sizes.
void keep_to_parent_edge(const Window& w, int32_t client_height, bool bottom, WINDOWPOS& pos);
// Moves the bar to that place when it is elsewhere (creation, TB_AUTOSIZE,
// the bar's own WM_SIZE); the move goes through WM_WINDOWPOSCHANGING.
void place_on_parent_edge(Window& w, int32_t client_height, bool bottom);

// A mouse message that a tool window got (through the tooltip's subclass
// or from the toolbar): the tooltip starts, keeps or ends its wait for the
// hover delay. `lparam` holds the point in `from`'s client coordinates.
void tooltip_relay(HWND tooltip, HWND from, UINT message, LPARAM lparam);

// The common controls' standard small images (IDB_STD_SMALL_COLOR): 15
// images of 16 by 15 pixels side by side on the button face, drawn by code.
inline constexpr int32_t kToolImageWidth = 16, kToolImageHeight = 15, kStandardImageCount = 15;
paint::Surface standard_small_images();

}  // namespace qvplat::wnd
