// The scripted user: the input a person would give, one event per line of
// $QV_HOME/script/input, taken when the program waits for a message and its
// queue is empty. Each event goes into the queues as real input would and
// makes an "input" line in the journal.
//
// Steps (words are case-insensitive; TARGET is a control identifier of the
// active window, "text" in double quotes (a window text, & ignored), a
// screen point X,Y, or ID@X,Y, a point of that control's client area, which
// goes to the window shown there, e.g. the control's header):
//   key CHORD           Ctrl+, Shift+, Alt+ then a key: A..Z, 0..9, F1..F12,
//                       Enter, Tab, Esc, Space, Back, Delete, Insert, Home,
//                       End, Left, Right, Up, Down, PgUp, PgDn, Apps (the
//                       Menu key)
//   text "STRING"       types the characters
//   click TARGET        left button; `rclick` right, `dblclick` double;
//                       Shift+ and Ctrl+ in front hold those keys during
//                       the click (Shift+click, Ctrl+click, Ctrl+Shift+click);
//                       an X,Y point on a disabled (blocked) window reaches
//                       nothing, as a person's click does
//   hover TARGET        the mouse moves there (no button)
//   select TARGET N|"item"  a list or combo box item chosen as by the mouse
//   sheet ok|cancel|apply|help|back|next|finish  a button of the active
//                       property sheet or wizard, clicked
//   tab N               the tab N (from 0) of the active window's tab control
//   menu Path>To>Item   a command of the active window's menu bar
//   syscommand close|minimize|maximize|restore|keymenu
//   move X Y / resize W H   the active window, ending in WM_EXITSIZEMOVE
//   scroll vert|horz lineup|linedown|pageup|pagedown|thumb N  (active window)
//   drop TARGET FILE[;FILE...]
//   wait MS             the virtual clock moves on
//   waitfile PATH       holds (real time, at most 30 s) until PATH exists
//   snapshot NAME       saves the screen as $QV_HOME/snapshots/NAME.png
//   endsession          WM_QUERYENDSESSION, then WM_ENDSESSION, to every
//                       top-level window
// Blank lines and lines starting with # are skipped; a bad line is named
// (file and line) on standard error and skipped.
#pragma once

#include <string>

namespace qvplat {

// Carries out the next step; false when the script has no more.
bool scripted_user_step();
// Where the script stands ("script/input:12: click 5"), for diagnostics.
std::string scripted_user_position();
// Forgets the script read so far (tests; a new $QV_HOME).
void reset_scripted_user();

}  // namespace qvplat
