// Events a window procedure recorded while another was already pending: a
// person's one click can give two (a HOT field left, then the control
// clicked), and input typed ahead of a busy program gives each of its
// events in turn. They wait here, oldest first, and come back one at a
// time through the pending slot when the program waits again.
#pragma once

#include <functional>

#include "runtime/common/window_table.h"

namespace qv::wm {

// While one lives, the event loop hands a person's key or click on: the
// events it gives are the person's and wait their turn behind a pending one.
class PersonInput {
public:
    PersonInput();
    ~PersonInput();
    PersonInput(const PersonInput&) = delete;
    PersonInput& operator=(const PersonInput&) = delete;
};
// True while a person's key or click is handed on.
bool person_input();
// Keeps `event` behind the pending one.
void hold_event(const PendingEvent& event);
// Drops every held event (the run time starts or ends).
void drop_held_events();
// True while any event is held.
bool events_held();
// Moves the oldest held event whose panel window `still_shown` into the
// empty pending slot; events for windows no longer shown (the program has
// closed or replaced their panel) are dropped on the way. False when none
// was moved.
bool bring_held_event(PendingEvent& pending, const std::function<bool(const PendingEvent&)>& still_shown);

}  // namespace qv::wm
