// The scroll arithmetic shared by the base and image windows.
#include "runtime/frames/scrolling.h"

#include "qvplat/window.h"

namespace qv::frames {

bool vertical_off(const ScrollSizes& s) {
    return s.view_height >= s.content_height ||
           (s.view_width + s.vw == s.content_width && s.view_height + s.hh == s.content_height) ||
           (s.view_width == s.content_width && s.view_height + s.hh == s.content_height);
}

bool horizontal_off(const ScrollSizes& s) {
    return s.view_width >= s.content_width ||
           (s.view_width + s.vw == s.content_width && s.view_height + s.hh == s.content_height) ||
           (s.view_width + s.vw == s.content_width && s.view_height == s.content_height);
}

int32_t scroll_step(int16_t request, int16_t thumb, const Axis& axis) {
    switch (request) {
        case 0: return -1;
        case 1: return 1;
        case 2: return axis.maximum / -10;
        case 3: return axis.maximum / 10;
        case 4:
        case 5: return thumb - axis.position;
        default: return 0;
    }
}

int32_t apply_step(Axis& axis, int32_t step) {
    int32_t wanted = axis.position + step;
    if (wanted == axis.maximum) {
        axis.position = axis.maximum;
        return -step;
    }
    if (wanted < 0) {
        int32_t d = axis.position > 0 ? axis.position : 0;
        axis.position = 0;
        return d;
    }
    if (wanted > axis.maximum) {
        if (axis.position >= axis.maximum) return 0;
        int32_t d = axis.position - axis.maximum;
        axis.position = axis.maximum;
        return d;
    }
    axis.position = wanted;
    return -step;
}

int32_t clamp_to_maximum(Axis& axis) {
    if (axis.position >= axis.maximum) {
        int32_t d = axis.position - axis.maximum;
        axis.position = axis.maximum;
        return d;
    }
    if (axis.position < 0) axis.position = 0;
    return 0;
}

void set_bar(win::HWND window, int bar, const Axis& axis) {
    win::SetScrollRange(window, bar, 0, axis.maximum, 0);
    win::SetScrollPos(window, bar, axis.position, 1);
}

void scroll_by(win::HWND window, int bar, int32_t d) {
    if (d == 0) return;
    if (bar == win::SB_VERT)
        win::ScrollWindow(window, 0, d, nullptr, nullptr);
    else
        win::ScrollWindow(window, d, 0, nullptr, nullptr);
    win::UpdateWindow(window);
}

}  // namespace qv::frames
