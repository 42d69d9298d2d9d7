// Stand-ins for the frame windows and the panel window, so that the window
// manager can be driven before those procedures exist: a main window
// ("QV_02P") with the default File/Exit menu, plain base and image windows,
// and a panel window ("QV_20P") that makes edits, static texts and push
// buttons from the control table.
//
// What the stand-ins record, as the real procedures do, through the cell
// they find at window long 8 (dialogs) or GWL_USERDATA (main window):
// - main window: Exit (menu) and the close box give 8010; the window
//   answers the single-copy enquiry with its handle when the atom is its
//   copy's; WM_ACTIVATEAPP sets the activity flag.
// - panel window: a push button gives the event number in its control
//   entry's menu-number field (event type 5), after every edit's text has
//   been written into its value in Panel-4 (blank-padded); an update sets
//   the edits from Panel-4 again.
#pragma once

namespace qvtest {

// Sets the stand-in procedures for the run time's classes.
void install_standin_windows();

}  // namespace qvtest
