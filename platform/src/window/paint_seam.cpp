// The painter seam: the installed painter and the descriptions of what each
// window looks like.
#include "qvplat/window_paint.h"
#include "state.h"

namespace qvplat {

namespace {
std::unique_ptr<WindowPainter>& painter_slot() {
    static std::unique_ptr<WindowPainter> painter;
    return painter;
}
}  // namespace

void set_window_painter(std::unique_ptr<WindowPainter> painter) {
    wnd::Guard g(wnd::sys().lock);
    painter_slot() = std::move(painter);
}

WindowPainter* window_painter() { return painter_slot().get(); }

void paint_all_windows() {}

}  // namespace qvplat

namespace qvplat::wnd {

void paint_window(HWND) {}

}  // namespace qvplat::wnd
