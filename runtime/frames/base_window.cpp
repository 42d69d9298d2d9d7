// QV_03P, the base window: the child of the main window that fills its
// client area and holds the Base panels, with scroll bars when the Base
// panel being shown is larger. Its scroll state lives in the MAIN cell.
#include "qvplat/window.h"
#include "runtime/common/export.h"
#include "runtime/frames/frame.h"
#include "runtime/frames/scrolling.h"

namespace qv::frames {

namespace {

// Copies the two cell fields into a working Axis, so changes to it reach the cell only through
// store.
Axis axis_of(const I32& maximum, const I32& position) { return Axis{maximum.get(), position.get()}; }

void store(I32& maximum, I32& position, const Axis& a) {
    maximum.set(a.maximum);
    position.set(a.position);
}

// Reads the sizes afresh from the cell and the global area on each call, so a client size that
// WM_SIZE has just stored is picked up.
ScrollSizes sizes(const Frame& f) {
    const Cell& c = *f.cell;
    const GlobalArea& g = *f.global;
    return {c.client_width.get(), c.client_height.get(), g.base_panel_width.get(), g.base_panel_height.get(),
            g.metrics.vscroll_width.get(), g.metrics.hscroll_height.get()};
}

// One direction of the set step.
void set_direction(Frame& f, bool vertical, const ScrollSizes& s) {
    Cell& c = *f.cell;
    I32& maximum = vertical ? c.vscroll_max : c.hscroll_max;
    I32& position = vertical ? c.vscroll_pos : c.hscroll_pos;
    int bar = vertical ? win::SB_VERT : win::SB_HORZ;
    trace(f, vertical ? "Scrollbar (V)    (cX/cY/maxX/maxY)" : "Scrollbar (H)    (cX/cY/maxX/maxY)",
          {s.view_width, s.view_height, s.content_width, s.content_height});
    // Works on a copy. The cell keeps the old maximum and position until store below.
    Axis a = axis_of(maximum, position);
    int32_t d;
    if (vertical ? vertical_off(s) : horizontal_off(s)) {
        trace(f, vertical ? "Vertical Scrollbar off" : "Horizontal Scrollbar off");
        // With the bar off, the contents go back to the origin: the distance is the whole old
        // position, taken before the axis is zeroed. At position 40 the window scrolls by 40 and
        // both fields become 0.
        d = a.position;
        a = Axis{};
    } else {
        // The maximum is the part that does not fit: contents 900 high in a view of 600 give 300.
        // The old position may lie beyond a maximum that has shrunk, so it is clamped and the
        // contents follow by d.
        a.maximum = vertical ? s.content_height - s.view_height : s.content_width - s.view_width;
        d = clamp_to_maximum(a);
    }
    // Stored before the window calls, so a message they send back into this procedure finds the
    // new state in the cell.
    store(maximum, position, a);
    scroll_by(f.window, bar, d);
    set_bar(f.window, bar, a);
    f.result = 0;
}

void set_scroll_state(Frame& f) {
    // The sizes go in as a callable, not a value, so they can be taken again between the
    // directions: a vertical bar that appears narrows the client area, which the horizontal
    // direction has to see.
    fit_vertical_then_horizontal([&] { return sizes(f); },
                                 [&](bool vertical, const ScrollSizes& s) { set_direction(f, vertical, s); });
}

void scroll(Frame& f, bool vertical) {
    Cell& c = *f.cell;
    I32& maximum = vertical ? c.vscroll_max : c.hscroll_max;
    I32& position = vertical ? c.vscroll_pos : c.hscroll_pos;
    I32& step_field = vertical ? c.vscroll_step : c.hscroll_step;
    int bar = vertical ? win::SB_VERT : win::SB_HORZ;
    Axis a = axis_of(maximum, position);
    // The low word of wParam is the scroll code and the high word the thumb position, which
    // Windows fills for the thumb codes only.
    int32_t step = scroll_step(static_cast<int16_t>(f.wparam & 0xFFFF), static_cast<int16_t>((f.wparam >> 16) & 0xFFFF), a);
    // Keeps the step as scroll_step gave it; the distance the contents move is the separate result
    // of apply_step.
    step_field.set(step);
    int32_t d = apply_step(a, step);
    store(maximum, position, a);
    win::SetScrollPos(f.window, bar, a.position, 1);
    scroll_by(f.window, bar, d);
    f.result = 0;
}

void handle(Frame& f) {
    if (f.message == win::WM_CREATE) {
        win::HWND parent = win::GetParent(f.window);
        // Copies the parent's user data, where the frames keep their cell, so this window refers
        // to the same cell as its parent.
        if (parent != 0) win::SetWindowLongA(f.window, win::GWL_USERDATA, win::GetWindowLongA(parent, win::GWL_USERDATA));
        default_processing(f);
        return;
    }
    // Everything below dereferences the cell, so a call without a usable one gets default
    // processing only.
    if (!f.usable()) {
        default_processing(f);
        return;
    }
    Cell& c = *f.cell;
    switch (f.message) {
        case win::WM_SIZE:
            // lParam packs the client size, width low and height high: 0x02D00500 is 1280 by 720.
            // Both fields must be set before set_scroll_state, which reads them through sizes.
            c.client_width.set(static_cast<int16_t>(f.lparam & 0xFFFF));
            c.client_height.set(static_cast<int16_t>((f.lparam >> 16) & 0xFFFF));
            set_scroll_state(f);
            default_processing(f);
            return;
        case win::WM_VSCROLL: scroll(f, true); return;
        case win::WM_HSCROLL: scroll(f, false); return;
        case wm::WM_USER_SIZE_INIT:
            // Clears only the stored state; neither the contents nor the bars move here. The bars
            // are worked out again at the next WM_SIZE or WM_USER_SIZE.
            trace(f, "Reset BASE scroll state");
            c.vscroll_max.set(0);
            c.vscroll_pos.set(0);
            c.hscroll_max.set(0);
            c.hscroll_pos.set(0);
            return;
        case wm::WM_USER_SIZE: set_scroll_state(f); return;
        default: default_processing(f); return;
    }
}

}  // namespace

win::LRESULT base_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return run_frame(Procedure::kBase, window, message, wparam, lparam, &handle);
}

}  // namespace qv::frames

// C linkage exports the procedure under its plain name, without C++ name decoration.
extern "C" win::LRESULT QV_03P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::frames::base_window_procedure(window, message, wparam, lparam);
}
