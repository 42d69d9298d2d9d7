// QV_04P, the image window: the container of an image control's picture
// window inside a panel window, with scroll bars when the picture is larger.
// Each image window keeps its scroll state in its own image record.
#include <map>
#include <mutex>

#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "runtime/common/export.h"
#include "runtime/frames/frame.h"
#include "runtime/frames/scrolling.h"

namespace qv::frames {

namespace {

// Control identifiers start just above this base: 101 is entry 1 of the control table, and 100
// itself names no control.
constexpr int kFirstControlId = 100;

// The records of all image windows, keyed by window handle. The lock guards the map itself, not
// the fields of a record.
struct ImageTable {
    std::mutex lock;
    std::map<win::HWND, ImageRecord> records;
};

// Built at the first call; C++ makes that initialisation safe when several threads arrive
// together.
ImageTable& images() {
    static ImageTable t;
    return t;
}

void invalid_control(Frame& f, int id) {
    Cell& c = *f.cell;
    trace(f, ">>Fatal Error!    (Invalid CtrlID)", {id});
    // Set before the message box opens, because the box takes the focus and runs a message loop:
    // emit_event drops a focus event while this mark stands.
    c.returned_mark.set("C");
    std::string text = "QV_20P attempted to set field offset using an invalid control ID. \r";
    std::string caption = "Tavolin detected an internal error while processing panel " + value_name(c.panel_name);
    win::MessageBoxA(c.window.get(), text.c_str(), caption.c_str(), win::MB_OK | win::MB_ICONEXCLAMATION);
    // With lParam 1, wParam is the control to receive the focus. The message is posted, so the
    // dialog acts on it after the current message is done.
    if (c.window_kind == wm::kind::kDialog && c.focus_window.get() != 0)
        win::PostMessageA(c.window.get(), win::WM_NEXTDLGCTL, c.focus_window.get(), 1);
}

// The image record of the message's image window: its control identifier
// must name an image control of the panel's control table.
ImageRecord* find_record(Frame& f) {
    int id = win::GetDlgCtrlID(f.window);
    Items items = f.items();
    int number = id - kFirstControlId;
    // Numbers below 1 are refused before the table is asked; identifier 100 gives 0 and ends in
    // the error box.
    const panel::ControlEntry* entry = number >= 1 ? panelwnd::entry_at(items, number) : nullptr;
    if (entry == nullptr) {
        invalid_control(f, id);
        return nullptr;
    }
    // A valid control of another type is no error: no box appears, and handle falls back to
    // default processing.
    if (entry->type.get() != panel::kControlImage) return nullptr;
    ImageRecord& r = image_record(f.window);
    // A picture window already in the record is kept; the first child is taken only while the
    // field is 0.
    if (r.picture_window.get() == 0) r.picture_window.set(win::GetWindow(f.window, win::GW_CHILD));
    r.image_window.set(f.window);
    return &r;
}

// Returns the width and passes the height back through the reference. These are outer sizes,
// borders and scroll bars included. If the call fails, the zeroed rectangle gives 0 for both.
int32_t width_of(win::HWND window, int32_t& height) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    height = r.bottom.get() - r.top.get();
    return r.right.get() - r.left.get();
}

void set_direction(Frame& f, ImageRecord& r, bool vertical, const ScrollSizes& s) {
    I32& maximum = vertical ? r.vscroll_max : r.hscroll_max;
    I32& position = vertical ? r.vscroll_pos : r.hscroll_pos;
    int bar = vertical ? win::SB_VERT : win::SB_HORZ;
    Axis a{maximum.get(), position.get()};
    // Stays 0 when the bar is off: size_picture has already moved the contents back to the origin,
    // so nothing is left to scroll.
    int32_t d = 0;
    if (vertical ? vertical_off(s) : horizontal_off(s)) {
        trace(f, vertical ? "Vertical Scrollbar off" : "Horizontal Scrollbar off");
        a = Axis{};
    } else if (vertical) {
        // The view is measured with its bars, so the height a horizontal bar covers is added to
        // the range. A 300 by 200 view of a 500 by 400 picture with bars of 17 gives 400 - 200 +
        // 17 = 217.
        a.maximum = s.content_height - s.view_height + (s.view_width + s.vw < s.content_width ? s.hh : 0);
        d = clamp_to_maximum(a);
    } else {
        a.maximum = s.content_width - s.view_width + (s.view_height + s.hh < s.content_height ? s.vw : 0);
        d = clamp_to_maximum(a);
    }
    maximum.set(a.maximum);
    position.set(a.position);
    scroll_by(f.window, bar, d);
    set_bar(f.window, bar, a);
}

void size_picture(Frame& f, ImageRecord& r) {
    trace(f, "Reset IMAGE scroll state");
    // Shifts the contents back by the old positions, which must happen before they are zeroed.
    // Measuring and setting the bars then start from an unscrolled picture.
    win::ScrollWindow(f.window, r.hscroll_pos.get(), r.vscroll_pos.get(), nullptr, nullptr);
    r.vscroll_max.set(0);
    r.vscroll_pos.set(0);
    r.hscroll_max.set(0);
    r.hscroll_pos.set(0);
    ScrollSizes s{};
    s.view_width = width_of(f.window, s.view_height);
    s.content_width = width_of(r.picture_window.get(), s.content_height);
    s.vw = f.global->metrics.vscroll_width.get();
    s.hh = f.global->metrics.hscroll_height.get();
    trace(f, "Scrollbar (V)    (cX/cY/maxX/maxY)", {s.view_width, s.view_height, s.content_width, s.content_height});
    // Both directions use the same measured sizes; each allows for the other's bar in its own
    // maximum.
    set_direction(f, r, true, s);
    set_direction(f, r, false, s);
    f.result = 0;
}

void scroll(Frame& f, ImageRecord& r, bool vertical) {
    I32& maximum = vertical ? r.vscroll_max : r.hscroll_max;
    I32& position = vertical ? r.vscroll_pos : r.hscroll_pos;
    int bar = vertical ? win::SB_VERT : win::SB_HORZ;
    Axis a{maximum.get(), position.get()};
    int32_t step = scroll_step(static_cast<int16_t>(f.wparam & 0xFFFF), static_cast<int16_t>((f.wparam >> 16) & 0xFFFF), a);
    int32_t d = apply_step(a, step);
    // Only the position is written back; the maximum is set by size_picture.
    position.set(a.position);
    win::SetScrollPos(f.window, bar, a.position, 1);
    scroll_by(f.window, bar, d);
    f.result = 0;
}

void handle(Frame& f) {
    bool ours = f.message == win::WM_VSCROLL || f.message == win::WM_HSCROLL || f.message == wm::WM_USER_SIZE;
    // WM_NCDESTROY is the last message a window gets. The record goes even without a usable cell,
    // so a later window with the same handle value starts with a new one.
    if (f.message == win::WM_NCDESTROY) forget_image_record(f.window);
    // Other messages stop here, before find_record, which could otherwise raise the error box for
    // any message.
    if (!ours || !f.usable()) {
        default_processing(f);
        return;
    }
    ImageRecord* r = find_record(f);
    if (r == nullptr) {
        default_processing(f);
        return;
    }
    if (f.message == wm::WM_USER_SIZE)
        size_picture(f, *r);
    else
        scroll(f, *r, f.message == win::WM_VSCROLL);
}

}  // namespace

ImageRecord& image_record(win::HWND image_window) {
    std::lock_guard guard(images().lock);
    // Creates a value-initialised record for an unknown window. The reference outlives the lock: a
    // std::map leaves its elements in place when others come or go, so it holds until this
    // window's record is erased.
    return images().records[image_window];
}

void forget_image_record(win::HWND image_window) {
    std::lock_guard guard(images().lock);
    // Erasing a window that never had a record does nothing.
    images().records.erase(image_window);
}

win::LRESULT image_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return run_frame(Procedure::kImage, window, message, wparam, lparam, &handle);
}

}  // namespace qv::frames

extern "C" win::LRESULT QV_04P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::frames::image_window_procedure(window, message, wparam, lparam);
}
