// The panel entry QV32 and its two aliases QV and QVWINAPI: session mode
// from the command line, the close guard, the previous-call record, and the
// call of the window manager.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "qvplat/process.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/manager/front_door.h"
#include "runtime/manager/manager.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/manager/remote_session.h"
#include "runtime/winfunc/service.h"

namespace qv::wm {

SessionMode session_mode(std::string_view command_line) {
    std::string upper(command_line);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SessionMode mode;
    if (size_t at = upper.find("QV_PORT:"); at != std::string::npos) {
        std::string_view value = std::string_view(upper).substr(at + 8);
        // A port is 1 to 32767 written in digits (of a longer value the last
        // nine count, so leading zeros do no harm); anything else keeps the
        // session local.
        if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return mode;
        if (value.size() > 9) value = value.substr(value.size() - 9);
        int port = std::atoi(std::string(value).c_str());
        if (port >= 1 && port <= 32767) {
            mode.kind = 'D';
            mode.port = static_cast<int16_t>(port);
        }
        return mode;
    }
    if (size_t at = upper.find("QV_SOCK:"); at != std::string::npos) {
        std::string value(std::string_view(upper).substr(at + 8, 14));
        value.resize(14, ' ');
        mode.command_value = value;
        std::string handle = value.substr(0, 9);
        if (!std::all_of(handle.begin(), handle.end(), [](char c) { return c >= '0' && c <= '9'; })) return mode;
        mode.socket = std::atoi(handle.c_str());
        std::string status = value.substr(9, 5);
        if (std::all_of(status.begin(), status.end(), [](char c) { return c >= '0' && c <= '9'; }))
            mode.status_port = std::atoi(status.c_str());
        if (mode.socket > 0) mode.kind = 'R';
    }
    return mode;
}

namespace {

struct FrontDoor {
    TraceControlRecord trace;
    TraceLine line;
    trace::LogSwitch log_switch;
    bool started = false;
    SessionMode mode;
    PreviousCall previous;
    std::atomic<bool> busy{false};
    std::string command_line_for_testing;
};

FrontDoor& front_door() {
    static FrontDoor f;
    return f;
}

void refuse_reentry(FrontDoor& f) {
    char level = f.trace.level.bytes[0];
    if (level < '1' || level > '9') return;
    f.line.blank();
    trace::set_text(f.line, "QV32 entered again: refused");
    f.line.called.set("QV32");
    std::memcpy(f.line.tail.bytes, f.trace.tail(), TraceControlRecord::kTailSize);
    trace::write_line(f.line);
}

void first_call(FrontDoor& f) {
    f.log_switch = trace::get_log_switch();
    trace::init_control_record(f.trace, "QV32", "326", trace::library_stamp(), "326 ");
    trace::register_program(f.trace);
    f.line.blank();
    f.mode = session_mode(f.command_line_for_testing.empty() ? std::string_view(win::GetCommandLineA())
                                                             : std::string_view(f.command_line_for_testing));
    f.started = true;
}

}  // namespace

bool close_guard(const PreviousCall& previous, panel::Panel1& control) {
    if (control.action.get() != panel::kActionClose || control.working_set.get() != previous.working_set ||
        previous.panel_type != panel::kPanelBase || control.panel_name.view() == previous.name)
        return false;
    control.action.set(0);
    control.event.set(panel::kEventFocus);
    return true;
}

void qv32_trace(std::string_view text, std::initializer_list<trace::Value> values) {
    FrontDoor& f = front_door();
    char level = f.trace.level.bytes[0];
    if (level < '1' || level > '9') return;
    trace::compose(f.line, text, values);
    f.line.called.set("QV32");
    std::memcpy(f.line.tail.bytes, f.trace.tail(), TraceControlRecord::kTailSize);
    trace::write_line(f.line);
}

trace::LogSwitch& qv32_log_switch() { return front_door().log_switch; }

TraceControlRecord& qv32_trace_record() { return front_door().trace; }

void set_command_line_for_testing(std::string line) { front_door().command_line_for_testing = std::move(line); }

void reset_for_testing() {
    FrontDoor& f = front_door();
    f.started = false;
    f.previous = PreviousCall{};
    f.command_line_for_testing.clear();
    rs::reset_session_for_testing();
    reset_manager_for_testing();
    panelwnd::reset_trace_for_testing();
}

void panel_call(void* p1, void* p2, void* p3, void* p4, const Items& sizes) {
    FrontDoor& f = front_door();
    bool expected = false;
    if (!f.busy.compare_exchange_strong(expected, true)) {
        refuse_reentry(f);
        return;
    }
    Items items = sizes;
    items.p1 = static_cast<panel::Panel1*>(p1);
    items.p2 = static_cast<unsigned char*>(p2);
    items.p3 = static_cast<unsigned char*>(p3);
    items.p4 = static_cast<unsigned char*>(p4);
    check_items(items);
    auto& control = *items.p1;
    if (!f.started) {
        first_call(f);
        if (f.mode.kind != 'L' && !rs::start_session(f.mode, items)) {
            // Nothing is shipped; later calls get the shutdown answer.
            control.action.set(0);
            f.busy = false;
            return;
        }
    }
    const auto& definition = record_at<panel::Panel2Header>(p2);
    // A repeat asked for by the display side runs the call again from the
    // close guard.
    while (!close_guard(f.previous, control)) {
        f.previous.working_set = control.working_set.get();
        f.previous.name = std::string(control.panel_name.view());
        f.previous.panel_type = definition.panel_type.get();
        if (f.mode.kind == 'L') {
            window_manager(&control, items.p2, items.p3, items.p4, items);
            break;
        }
        if (rs::remote_panel_call(items) != rs::CallEnd::kRepeat) break;
    }
    control.action.set(0);
    f.busy = false;
}

}  // namespace qv::wm

namespace {

qv::wm::Items cobol_sizes(void* p1, void* p2, void* p3, void* p4) {
    qv::wm::Items sizes;
    sizes.size1 = qv::cobol_item_size(1, p1);
    sizes.size2 = qv::cobol_item_size(2, p2);
    sizes.size3 = qv::cobol_item_size(3, p3);
    sizes.size4 = qv::cobol_item_size(4, p4);
    return sizes;
}

// Items a COBOL caller did not pass (CALL "QV32" USING with fewer than four)
// are missing, whatever the registers of the call hold in their place: the
// item check then refuses the call instead of reading and writing through
// them. The frame counts only when it is this call's: its first item is
// ours, or it holds no item at all.
void drop_unpassed(void*& p1, void*& p2, void*& p3, void*& p4) {
    const int count = qv::cobol_item_count();
    if (count != 0 && qv::cobol_item_size(1, p1) == 0) return;
    if (count < 1) p1 = nullptr;
    if (count < 2) p2 = nullptr;
    if (count < 3) p3 = nullptr;
    if (count < 4) p4 = nullptr;
}

}  // namespace

extern "C" QV_EXPORT int QV32(void* panel1, void* panel2, void* panel3, void* panel4) {
    drop_unpassed(panel1, panel2, panel3, panel4);
    qv::wm::panel_call(panel1, panel2, panel3, panel4, cobol_sizes(panel1, panel2, panel3, panel4));
    return 0;
}

extern "C" int QV(void* panel1, void* panel2, void* panel3, void* panel4) {
    drop_unpassed(panel1, panel2, panel3, panel4);
    qv::wm::panel_call(panel1, panel2, panel3, panel4, cobol_sizes(panel1, panel2, panel3, panel4));
    if (qv::record_at<qv::panel::Panel1>(panel1).event.get() != qv::panel::kEventRunEnd) return 0;
    // The run ends as STOP RUN ends it.
    qv::wm::end_run(0);
}

extern "C" int QVWINAPI(void* item1, void* item2, void* item3, void* item4, void* item5, void* item6,
                                  void* item7) {
    return qv::entry::QX_WINAPI(item1, item2, item3, item4, item5, item6, item7);
}
