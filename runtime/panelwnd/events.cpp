// The panel window's pending event (record event, the cancel record), its
// default processing and result rule by window kind, and its trace step.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "runtime/common/held_events.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/trace/trace.h"

namespace qv::panelwnd {

namespace {

struct TraceState {
    TraceControlRecord record;
    TraceLine line;
    char depth[2] = {'0', '0'};   // the nesting digits after the six-character name
};

// One trace record per procedure (QV_20P, QV_20S, QV_20T); the procedure
// in hand names the one the trace lines go to. Plain statics, so a message
// pays no initialisation guard for them.
TraceState states[3];

TraceState& state_of(TraceProgram program) { return states[static_cast<int>(program)]; }

TraceState& trace_state() { return state_of(active_trace_program); }

}  // namespace

TraceProgram active_trace_program = TraceProgram::kPanel;
const char* active_trace_level = states[0].record.level.bytes;
const char* const trace_levels[3] = {states[0].record.level.bytes, states[1].record.level.bytes,
                                     states[2].record.level.bytes};
bool trace_registered[3] = {false, false, false};

// ---- trace ------------------------------------------------------------------

// Registered at first use and again whenever a window of the procedure is
// made: a record that knows its slot only fetches its level, and a trace log
// started afresh (tests) finds the record again.
void register_trace_program(TraceProgram program) {
    static constexpr const char* kNames[3] = {"QV_20P00", "QV_20S", "QV_20T"};
    auto n = static_cast<int>(program);
    TraceState& s = state_of(program);
    if (!trace_registered[n]) {
        trace::init_control_record(s.record, kNames[n], "020");
        trace_registered[n] = true;
    }
    trace::register_program(s.record);
}

void reset_trace_for_testing() {
    for (bool& registered : trace_registered) registered = false;
}

void set_trace_depth(const char digits[2]) { std::memcpy(trace_state().depth, digits, 2); }

namespace {

void write(TraceLine& line) {
    TraceState& s = trace_state();
    std::memcpy(line.called.bytes, s.record.program.bytes, 6);
    std::memcpy(line.called.bytes + 6, s.depth, 2);
    std::memcpy(line.tail.bytes, s.record.tail(), TraceControlRecord::kTailSize);
    line.gap2.bytes[0] = ' ';
    trace::write_line(line);
}

}  // namespace

void write_trace(std::string_view text, std::initializer_list<TraceValue> values) {
    TraceLine& line = trace_state().line;
    trace::compose(line, text, values);
    write(line);
}

void trace_labelled(std::string_view text, std::initializer_list<TraceValue> values,
                    std::initializer_list<TraceLabel> labels) {
    if (!tracing()) return;
    TraceLine& line = trace_state().line;
    trace::compose(line, text, values);
    for (const TraceLabel& l : labels) trace::set_label(line, l.field, l.label);
    write(line);
}

std::string name_of(const Cell& cell) {
    std::string_view name = cell.panel_name.view();
    return std::string(name.substr(0, name.find_last_not_of(' ') + 1));
}

void trace_message(const Message& m) {
    if (!tracing()) return;
    TraceLine& line = trace_state().line;
    line.blank();
    std::optional<char> level =
        trace::name_message(line, static_cast<int32_t>(m.window), static_cast<int32_t>(m.message),
                            static_cast<int32_t>(m.wparam), static_cast<int32_t>(m.lparam));
    if (level && (*level == '1' || *level == '2')) return;
    if (m.cell != nullptr) trace::set_value_text(line, 5, name_of(*m.cell));
    write(line);
}

void store_message_time(GlobalArea& global) {
    // The system time is taken again only when the kernel's coarse clock
    // (a tick of a few milliseconds, finer than the system's own time of
    // day) has moved on: a burst of messages in one tick shares one time.
    struct Last {
        int64_t tick = -1;
        win::SYSTEMTIME time{};
    };
    thread_local Last last;
    Last& l = last;
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    int64_t tick = int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
    if (tick != l.tick) {
        win::GetSystemTime(&l.time);
        l.tick = tick;
    }
    std::memcpy(global.system_time, &l.time, sizeof global.system_time);
}

// ---- events -----------------------------------------------------------------

namespace {

void record(Cell& cell, win::HWND window, int32_t event_number, int16_t type, bool person);

}  // namespace

void record_event(Cell& cell, win::HWND window, int32_t event_number, int16_t type) {
    record(cell, window, event_number, type, true);
}

void record_request(Cell& cell, win::HWND window, int32_t event_number, int16_t type) {
    record(cell, window, event_number, type, false);
}

namespace {

void record(Cell& cell, win::HWND window, int32_t event_number, int16_t type, bool person) {
    GlobalArea& g = *cell.global_area.get<GlobalArea>();
    auto event = static_cast<int16_t>(event_number % 10000);
    int16_t cell_number = cell.cell_number.get();
    int16_t set = cell.working_set.get();
    g.last_event_panel.set(cell.panel_name.view());
    g.last_event_help.set("0000");
    wm::PendingEvent& p = g.pending;
    win::HWND target = cell.window_kind == wm::kind::kPage ? cell.owner_window.get() : window;
    if ((p.message.get() != 0 || (wm::events_held() && event != panel::kEventFocus)) && type != wm::kTypeReplace) {
        // The pending event as its wParam: the event in the low word, its type in the high word.
        auto pending = static_cast<int32_t>(uint32_t{static_cast<uint16_t>(p.event_type.get())} << 16 |
                                            static_cast<uint16_t>(p.event.get()));
        trace("Pending (hWnd/Cell/Set/Event/Pend)", {static_cast<int32_t>(window), cell_number, set, event, pending});
        // A person's key or click gives each of its events in turn (one
        // click may leave a HOT field and select in a list); a panel's own
        // focus change and what the run time asks for itself do not wait.
        if (person && wm::person_input() && event != panel::kEventFocus) {
            wm::PendingEvent later{};
            later.window.set(target);
            later.message.set(wm::WM_USER_RETURN_EVENT);
            later.event.set(event);
            later.event_type.set(type);
            later.cell.set(cell_number);
            later.working_set.set(set);
            wm::hold_event(later);
        }
    } else if (event == panel::kEventFocus &&
               (cell.returned_mark.bytes[0] == 'C' || window != g.current_window.get())) {
        trace("Suppress (hWnd/Cell/Set/Event/chW)",
              {static_cast<int32_t>(window), cell_number, set, event, static_cast<int32_t>(g.current_window.get())});
    } else {
        trace("Global msg:  (hWnd/Cell/Set/Event)", {static_cast<int32_t>(window), cell_number, set, event});
        p.window.set(target);
        p.message.set(wm::WM_USER_RETURN_EVENT);
        p.event.set(event);
        p.event_type.set(type);
        p.cell.set(cell_number);
        p.working_set.set(set);
    }
    cell.returned_mark.set(" ");
}

}  // namespace

void record_cancel(Cell& cell, win::HWND window) {
    GlobalArea& g = *cell.global_area.get<GlobalArea>();
    trace("CANCEL! (hWnd/Cell/Set/Page/Event)", {static_cast<int32_t>(window), cell.cell_number.get(),
                                                 cell.working_set.get(), cell.page_number.get(), 0});
    wm::PendingEvent& p = g.pending;
    p.window.set(window);
    p.message.set(wm::WM_USER_CANCEL);
    p.event.set(0);
    p.event_type.set(wm::kTypeInternal);
    p.cell.set(cell.cell_number.get());
    p.working_set.set(cell.working_set.get());
}

void default_processing(Message& m) {
    if (m.cell == nullptr) return;
    switch (m.cell->window_kind) {
        case wm::kind::kPanelWindow:
            m.result = win::DefDlgProcA(m.window, m.message, m.wparam, m.lparam);
            break;
        case wm::kind::kMdiChild:
            m.result = win::DefMDIChildProcA(m.window, m.message, m.wparam, m.lparam);
            break;
        default:
            break;
    }
}

void result_by_kind(Message& m) {
    if (m.cell == nullptr) return;
    switch (m.cell->window_kind) {
        case wm::kind::kPanelWindow:
        case wm::kind::kMdiChild:
            m.result = 0;
            break;
        case wm::kind::kDialog:
        case wm::kind::kPage:
            m.result = 1;
            break;
        default:
            break;
    }
}

}  // namespace qv::panelwnd
