// The panel entry's typed side: the session mode a command line selects and
// the panel call as QV32 makes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/manager/manager.h"
#include "runtime/trace/trace.h"

namespace qv::wm {

struct SessionMode {
    char kind = 'L';              // "L" local, "D" listen, "R" handed over
    int16_t port = 0;             // listen mode
    int32_t socket = 0;           // handed-over mode
    int32_t status_port = 0;
    std::string command_value = "00000000000000";
};

// "QV_PORT:" (1 to 32767, digits only) selects listen mode, else "QV_SOCK:"
// with nine digits of socket handle and five of status port; in any case.
SessionMode session_mode(std::string_view command_line);

// The previous-call record of the close guard.
struct PreviousCall {
    int16_t working_set = 0;
    std::string name = std::string(8, ' ');
    int16_t panel_type = 0;
};

// The close guard: a Close that names another panel of the working set of a
// Base panel shown last is answered here (action 0, event 8901). True when
// it was answered.
bool close_guard(const PreviousCall& previous, panel::Panel1& control);

// QV32 with the caller's item sizes (0 where unknown).
void panel_call(void* p1, void* p2, void* p3, void* p4, const Items& sizes);

// The trace line of QV32's own module and its copy of the event-log switch
// (the remote session writes both).
void qv32_trace(std::string_view text, std::initializer_list<trace::Value> values = {});
trace::LogSwitch& qv32_log_switch();
// QV32's trace control record, item 1 of the wrappers the remote session calls.
TraceControlRecord& qv32_trace_record();

// The process command line the first call reads (tests set their own; empty:
// the process's own).
void set_command_line_for_testing(std::string line);

// Forgets the panel entry's and the window manager's state, as at the start
// of a process (tests only; the window system is reset apart).
void reset_for_testing();

}  // namespace qv::wm
