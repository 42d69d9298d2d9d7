// Stand-ins for the frame windows, so that the window manager can be driven
// before those procedures exist: a main window ("QV_02P") with the default
// File/Exit menu, plain base and image windows. Panel windows use the run
// time's own procedure.
//
// What the stand-ins record, as the real procedures do, through the cell
// they find at window long 8 (dialogs) or GWL_USERDATA (main window):
// - main window: Exit (menu) and the close box give 8010; the window
//   answers the single-copy enquiry with its handle when the atom is its
//   copy's; WM_ACTIVATEAPP sets the activity flag.
#pragma once

namespace qvtest {

// Sets the stand-in procedures for the run time's classes.
void install_standin_windows();

}  // namespace qvtest
