// The application's side of a remote session (session role "S"): what the
// panel entry QV32 calls in listen mode and handed-over mode, and the
// forwarding of Windows functions (QV32_API).
//
// Files: remote_session.cpp (set-up, the panel call and its answer, file
// requests, QV32_API), remote_status.cpp (status connection, keep-alive,
// shutdown answer, session end), remote_state.h (the session's state).
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/manager/front_door.h"
#include "runtime/manager/manager.h"
#include "runtime/winfunc/service.h"

namespace qv::rs {

// What the front door does after a remote panel call.
enum class CallEnd { kDone, kRepeat };

// The session set-up at the first panel call of a remote mode. The panel
// items are those of that call. False when the session could not be made
// (the network error box was shown).
bool start_session(const wm::SessionMode& mode, const wm::Items& items);

// One panel call in a remote mode: the five records out, the wait, the
// answer into the items. kRepeat when the display side asked for the whole
// call again.
CallEnd remote_panel_call(const wm::Items& items);

// QV32_API's typed side: sends the function's length table and items and
// writes the display side's answer into them.
winfunc::ForwardOutcome forward_function(winfunc::ForwardedCall& call);

// The clock of the keep-alive supervision and the bounded waits:
// milliseconds of a monotonic clock (tests replace it; an empty function
// restores the real one).
void set_clock_for_testing(std::function<int64_t()> now_ms);

// Forgets the session as at the start of a process (tests only).
void reset_session_for_testing();

}  // namespace qv::rs
