#include "runtime/common/held_events.h"

#include <deque>

namespace qv::wm {

namespace {

// The program's panels live on its one thread; a person cannot give more
// than a screenful of events ahead, so the backlog stays small.
std::deque<PendingEvent>& held() {
    static std::deque<PendingEvent> events;
    return events;
}

int& input_depth() {
    static int depth = 0;
    return depth;
}

}  // namespace

PersonInput::PersonInput() { ++input_depth(); }
PersonInput::~PersonInput() { --input_depth(); }
bool person_input() { return input_depth() > 0; }

void drop_held_events() { held().clear(); }

void hold_event(const PendingEvent& event) {
    constexpr size_t kMostHeld = 256;
    if (held().size() < kMostHeld) held().push_back(event);
}

bool events_held() { return !held().empty(); }

bool bring_held_event(PendingEvent& pending, const std::function<bool(const PendingEvent&)>& still_shown) {
    if (pending.message.get() != 0) return false;
    while (!held().empty()) {
        PendingEvent event = held().front();
        held().pop_front();
        if (!still_shown(event)) continue;
        pending = event;
        return true;
    }
    return false;
}

}  // namespace qv::wm
