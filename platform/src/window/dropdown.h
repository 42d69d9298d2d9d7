// A window that drops from a control (a combo box's list, a date picker's
// month calendar): a top-level popup placed under the control, shown above
// every other window without taking the activation, and holding the mouse
// while it is open, so that a press anywhere else reaches it first and can
// close it. The control keeps the keyboard focus meanwhile.
#pragma once

#include "state.h"

namespace qvplat::wnd {

// Places `popup` (cx x cy pixels) under `control`'s window rectangle, or
// over it where the screen has no room below, shows it topmost without
// activating it and gives it the mouse capture.
void drop_below(HWND popup, HWND control, int32_t cx, int32_t cy);

// Where a mouse point that the open popup received (its client
// coordinates, as lParam) lies.
enum class PopupPart { Client, Frame, Outside };
PopupPart popup_part(HWND popup, LPARAM client_point);

// A press on the popup's own frame (its scroll bar): the frame's default
// handling, with its drag loop; the popup holds the mouse again after it.
void press_on_frame(HWND popup, LPARAM client_point);

// Takes the mouse from the popup and destroys it.
void close_dropdown(HWND popup);

}  // namespace qvplat::wnd
