// A panel's own scroll bars (pixels: a line is one pixel, a page a tenth of
// the range) and the size limit of its window.
#include <algorithm>

#include "qvplat/window.h"
#include "runtime/frames/scrolling.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

constexpr uint32_t kNoSize = 0x0001;  // SWP_NOSIZE

struct Axis {
    I32& range;
    I32& position;
    I32& step;
    int bar;
};

Axis vertical(Cell& c) { return {c.vscroll_max, c.vscroll_pos, c.vscroll_step, win::SB_VERT}; }
Axis horizontal(Cell& c) { return {c.hscroll_max, c.hscroll_pos, c.hscroll_step, win::SB_HORZ}; }

void scroll_content(Message& m, const Axis& axis, int32_t amount) {
    if (amount != 0) {
        bool is_vertical = axis.bar == win::SB_VERT;
        win::ScrollWindow(m.window, is_vertical ? 0 : amount, is_vertical ? amount : 0, nullptr, nullptr);
        win::UpdateWindow(m.window);
    }
}

void fit_bar(Message& m, const Axis& axis, bool needed, int32_t range) {
    int32_t amount = 0;
    if (needed) {
        axis.range.set(range);
        if (axis.position.get() >= range) {
            amount = axis.position.get() - range;
            axis.position.set(range);
        }
        if (axis.position.get() < 0) axis.position.set(0);
    } else {
        amount = axis.position.get();
        axis.range.set(0);
        axis.position.set(0);
    }
    scroll_content(m, axis, amount);
    win::SetScrollRange(m.window, axis.bar, 0, axis.range.get(), 0);
    win::SetScrollPos(m.window, axis.bar, axis.position.get(), 1);
}

}  // namespace

int32_t scroll_step(int code, int32_t position, int32_t range, int32_t thumb) {
    switch (code) {
        case 0: return -1;
        case 1: return 1;
        case 2: return range / -10;
        case 3: return range / 10;
        case 4:
        case 5: return static_cast<int16_t>(thumb) - position;
        default: return 0;
    }
}

void size_scroll_bars(Message& m) {
    Cell& c = *m.cell;
    c.client_width.set(static_cast<int16_t>(m.lparam & 0xFFFF));
    c.client_height.set(static_cast<int16_t>((m.lparam >> 16) & 0xFFFF));
    const int32_t v = m.global->metrics.vscroll_width.get(), b = m.global->metrics.hscroll_height.get();
    // The client size as the cell holds it: showing or hiding the vertical
    // bar sizes the client again, and the nested WM_SIZE stores it there.
    auto client_sizes = [&] {
        frames::ScrollSizes s{c.client_width.get(), c.client_height.get(), c.content_width.get(),
                              c.content_height.get(), v, b};
        trace("Size (W/H/ContW/ContH)", {s.view_width, s.view_height, s.content_width, s.content_height});
        return s;
    };
    frames::fit_vertical_then_horizontal(client_sizes, [&](bool is_vertical, const frames::ScrollSizes& s) {
        if (is_vertical)
            fit_bar(m, vertical(c), !frames::vertical_off(s), s.content_height - s.view_height);
        else
            fit_bar(m, horizontal(c), !frames::horizontal_off(s), s.content_width - s.view_width);
    });
}

void scroll(Message& m, bool is_vertical) {
    Cell& c = *m.cell;
    Axis axis = is_vertical ? vertical(c) : horizontal(c);
    int32_t position = axis.position.get(), range = axis.range.get();
    int32_t step = scroll_step(static_cast<int>(m.wparam & 0xFFFF), position, range,
                               static_cast<int32_t>(m.wparam >> 16));
    axis.step.set(step);
    int32_t next = position + step, amount = 0;
    if (next == range) {
        axis.position.set(range);
        amount = -step;
    } else if (next < 0) {
        if (position > 0) {
            amount = position;
            axis.position.set(0);
        }
    } else if (next > range) {
        if (position < range) {
            amount = position - range;
            axis.position.set(range);
        }
    } else {
        axis.position.set(next);
        amount = -step;
    }
    win::SetScrollPos(m.window, axis.bar, axis.position.get(), 1);
    scroll_content(m, axis, amount);
    result_by_kind(m);
}

namespace {

struct TrackLimit {
    int32_t width, height;
};

// The largest window the panel allows: the size that shows the whole panel,
// a scroll bar more where the client is short of the panel. The client size
// goes into the cell, as at every WM_GETMINMAXINFO.
TrackLimit track_limit(Message& m) {
    Cell& c = *m.cell;
    win::RECT client{};
    win::GetClientRect(m.window, &client);
    c.client_width.set(client.right.get());
    c.client_height.set(client.bottom.get());
    TrackLimit limit{c.max_width.get(), c.max_height.get()};
    if (c.client_width.get() < c.base_width.get()) limit.height += m.global->metrics.hscroll_height.get();
    if (c.client_height.get() < c.base_height.get()) limit.width += m.global->metrics.vscroll_width.get();
    return limit;
}

}  // namespace

void min_max_info(Message& m) {
    Cell& c = *m.cell;
    TrackLimit limit = track_limit(m);
    auto& info = *reinterpret_cast<win::MINMAXINFO*>(m.lparam);
    info.ptMaxSize.x.set(c.max_width.get());
    info.ptMaxSize.y.set(c.max_height.get());
    info.ptMaxTrackSize.x.set(limit.width);
    info.ptMaxTrackSize.y.set(limit.height);
    result_by_kind(m);
}

void keep_within_size_limit(Message& m) {
    Cell& c = *m.cell;
    auto* pos = reinterpret_cast<win::WINDOWPOS*>(m.lparam);
    // The window system asks WM_GETMINMAXINFO only when it makes the window:
    // every later sizing (the frame dragged, maximize, a scripted or a
    // program's resize) is held to the limit here. The limit is known once
    // the window was sized to its panel.
    if (pos != nullptr && !(pos->flags.get() & kNoSize) && c.max_width.get() > 0 && c.max_height.get() > 0) {
        TrackLimit limit = track_limit(m);
        pos->cx.set(std::min(pos->cx.get(), limit.width));
        pos->cy.set(std::min(pos->cy.get(), limit.height));
    }
    default_processing(m);
}

}  // namespace qv::panelwnd
