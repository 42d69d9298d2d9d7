// The panel window as the host of a list view's cache engine: events go
// through the event recording of the cell, boxes through the run-time
// message box, the item count and scrolling to the control.
#pragma once

#include "qvplat/common_controls.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd::lv {

class PanelHost final : public Host {
public:
    PanelHost(Message& m, win::HWND control) : m_(m), control_(control) {}

    void record(int32_t event, int16_t type) override {
        // A page refills every field at each update pass (it keeps no copy
        // of the values to compare with), so the Display that answers a
        // request the person's scrolling made would put the program's old
        // value back into a field being typed in: the typing is read back
        // first. A request made during the update pass reads nothing back
        // (the program's new values are still to be filled).
        const char deferral = window_state(m_.window).deferral;
        GlobalArea& g = *m_.global;
        if (m_.cell->window_kind == wm::kind::kPage && deferral != 'L' && deferral != '1' &&
            g.edited_panel_window.get() == m_.window && g.edited_control_id.get() != 0)
            field_contents(m_, g.edited_control_id.get());
        record_request(*m_.cell, m_.window, event, type);
    }
    bool event_pending() override { return m_.global->pending.message.get() == wm::WM_USER_RETURN_EVENT; }
    bool pending_is(int32_t event) override {
        const wm::PendingEvent& p = m_.global->pending;
        return event_pending() && p.window.get() == m_.window && p.event.get() == static_cast<int16_t>(event);
    }
    bool focus_event_pending() override {
        return event_pending() && m_.global->pending.event.get() == panel::kEventFocus;
    }
    void drop_pending() override {
        m_.global->pending.message.set(0);
        m_.global->pending.event.set(0);
        m_.global->pending.cell.set(0);
    }
    void warn(std::string_view text) override {
        message_box(m_, text, repeat_caption(m_.cell->panel_name.view()), 0x30);
    }
    void set_item_count(int32_t count) override {
        win::SendMessageA(control_, win::LVM_SETITEMCOUNT, static_cast<win::WPARAM>(count), 0);
    }
    int32_t top_index() override { return static_cast<int32_t>(win::SendMessageA(control_, win::LVM_GETTOPINDEX, 0, 0)); }
    void ensure_visible(int32_t item) override {
        win::SendMessageA(control_, win::LVM_ENSUREVISIBLE, static_cast<win::WPARAM>(item), 0);
    }
    void waiting_for_records() override {
        WindowState& state = window_state(m_.window);
        if (state.deferral == 'L') state.deferral = '1';
    }
    void trace(std::string_view text, int32_t a, int32_t b) override { panelwnd::trace(text, {a, b}); }

private:
    Message& m_;
    win::HWND control_;
};

}  // namespace qv::panelwnd::lv
