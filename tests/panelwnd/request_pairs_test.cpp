// A person's action and the program's next request, headless: the same
// panel displayed again with and without a Close between, Display/Return
// between two Displays, Activate, a second popup over the first, a HOT
// field left for a push button, accelerators while a combo box or a list
// has the focus, a check box and a Tab. Each case is the person's script
// and the program's calls in turn, with the event and the values each call
// gives back; the last call finds the script at its end and must give 0
// (no event the person did not cause).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/acts_panels.h"
#include "tests/panelwnd/one_action_table.h"
#include "tests/panelwnd/pairs_panels.h"
#include "tests/panelwnd/timer_panels.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"

namespace qvtest {
namespace {

using namespace qv::panel;


inline Panel acts() { return {acts_panel()}; }
inline Panel form() { return {form_panel()}; }
inline Panel more() { return one_action::more_panel(); }

// SECOND: a popup of working set 2 (it leaves the first enabled) with the
// push button Go (99, id 101).
inline Panel second_panel() { return one_action::go_panel("SECOND", kPanelPopup, "Second", 2, 40, 40); }

// MODAL: SECOND as a modal popup.
inline Panel modal_panel() { return one_action::go_panel("MODAL", kPanelPopup, "Modal", 1, 40, 40, true); }

// LACC: the list view of ROWS (field 1, id 101, focused when shown) and the
// push button OK (77, id 102), with the accelerators Ctrl+O (5, with a
// state field), Enter (55) and Esc (88).
inline Panel lacc_panel() {
    const ListViewLayout layout = list_view_layout(one_action::rows_spec());
    PanelBuilder b("LACC", kPanelPopup);
    b.title({"Lacc"}).working_set(1).window(10, 10, 220, 150).fields(1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 5, .accelerator = 479, .state_field = true});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 55, .accelerator = 6});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 88, .accelerator = 7});
    b.add_string(kStringExtra, {"Name"});
    b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 5, .width = 150, .height = 80,
                   .style = kTabStop | kBorder | 0x0001 | 0x0008, .value_length = 9,
                   .data_length = layout.data_length, .extension = layout.extension});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    unsigned char* area = p.items.panel3.data() + p.items.data_areas[0];
    std::memset(area, 0, static_cast<size_t>(layout.data_length));
    std::memset(area + one_action::kRowsExchange.scroll_key, 0xFF, one_action::kRowsKey);
    put_at<int16_t>(p.items.panel3, static_cast<size_t>(p.items.data_areas[0] + one_action::kRowsExchange.list_max()),
                    one_action::rows_spec().list_max);
    one_action::put_rows(p, 0, 9);
    return p;
}

// BASE: a Base panel in the main window: an edit (field 1, id 101), a HOT
// edit (2, id 102) and the push button OK (77, id 103).
inline Panel base_panel() {
    PanelBuilder b("BASE", kPanelBase);
    b.title({"Base"}).working_set(1).window(0, 0, 200, 100).fields(2);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x8000});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 60,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    return {b.build()};
}

// The program's own changes between two calls of HOTS and ACTS: a new value
// of field 1, the cursor or the error mark on field 3, OK disabled and
// enabled again (its state field), the combo box's item 3 and the list box's
// item 1 marked.
void field1_zz(Panel& p) { std::memcpy(p.items.panel4.data() + p.items.values[0], "zz    ", 6); }
void mark_field3(Panel& p, char mark) { p.items.panel1[static_cast<size_t>(p.items.attribute_area + 2 * 5)] = mark; }
void cursor_field3(Panel& p) { mark_field3(p, 'C'); }
void error_field3(Panel& p) { mark_field3(p, 'E'); }
void protect_check_box(Panel& p) { hots_protect_check_box(p); }
void ok_off(Panel& p) { hots_ok_off(p); }
void ok_on(Panel& p) { std::memcpy(p.items.panel1.data() + p.items.menu_states[0], "NN", 2); }
void combo_gamma(Panel& p) { put_list(p.items, 1, {"Alpha", "Beta", "Gamma"}, 8, std::string("\0\0S", 3)); }
void list_red(Panel& p) { put_list(p.items, 4, {"Red", "Green", "Blue"}, 8, "S"); }

// DESK: an MDI frame; EDITA and EDITB: MDI Child panels shown in it, EDITA
// (working set 1) with an edit (field 1, id 101) and OK (77, id 102), EDITB
// (working set 2) with Go (99, id 101).
inline Panel desk() {
    PanelBuilder d("DESK", kPanelMdiMain);
    d.title({"Desk"}).window(0, 0, 640, 480);
    return {d.build()};
}
// An editor of working set 1 with an edit (field 1, id 101) and OK (77, id 102).
inline Panel editor_with_ok(const char* name, int16_t type, const char* title) {
    PanelBuilder e(name, type);
    e.title({title}).working_set(1).window(10, 10, 160, 60).fields(1);
    int ok = e.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    e.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'A'});
    e.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 10,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    return {e.build()};
}
inline Panel edit_a() { return editor_with_ok("EDITA", kPanelMdiChild, "Editor A"); }
inline Panel edit_b() { return one_action::go_panel("EDITB", kPanelMdiChild, "Editor B", 2, 180, 80); }

// EDITE: an editor panel (type 0), in DESK an MDI child window of the run
// time's own class, not a dialog: an edit (field 1, id 101) and OK (77, id 102).
inline Panel edit_e() { return editor_with_ok("EDITE", kPanelEditor, "Editor E"); }

// TIMED: a drop-down-list combo box (field 1, id 101, focused when shown)
// and OK (77, id 102), with a timer of mode 2 (an event a second after each
// Display).
inline Panel timed_panel() {
    PanelBuilder b("TIMED", kPanelPopup);
    b.title({"Timed"}).working_set(1).window(10, 10, 160, 80).fields(1).timer('2', 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 60,
                   .style = kTabStop | 3, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 40,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    BuiltPanel p = b.build();
    put_list(p, 1, {"Alpha", "Beta", "Gamma"}, 8, "");
    return {p};
}

inline Panel note_inactivity() { return note_panel_with('1'); }
inline Panel note_ticking() { return note_panel_with('2'); }
inline Panel note_once() { return note_panel_with('3'); }
// The program's own value for the note, written at a timer event.
void note_reset(Panel& p) { std::memcpy(p.items.panel4.data() + p.items.values[0], "zz", 2); }
// Typed with the timer's events between the words.
constexpr const char* kFoxUnderTimer =
    "text \"the quick \"\nwait 1000\ntext \"brown fox \"\nwait 1000\ntext \"jumps over \"\nwait 1000\n"
    "text \"the lazy dog\"\nclick 102\n";
constexpr const char* kFoxAndBlank = "the quick brown fox jumps over the lazy dog ";

// ENTRY: an edit (field 1, id 101, focused when shown), a check box
// (field 2, id 102) and a drop-down list (field 3, id 104, last in the tab
// order), all with the entry event, and the default push button OK (77,
// id 103), which Enter presses without moving the focus.
inline Panel entry_panel_with(int16_t type) {
    PanelBuilder b("ENTRY", type);
    b.title({"Entry"}).working_set(1).window(10, 10, 200, 80).fields(3);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x1000});
    b.add_control({.type = kControlCheckBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1, .options = 0x1000},
                  {"Urgent"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 50,
                   .width = 40, .height = 14, .style = kTabStop | 1},
                  {"OK"});
    b.add_control({.type = kControlComboBox, .field_number = 3, .x = 10, .y = 50, .width = 60, .height = 40,
                   .style = kTabStop | 3, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A', .options = 0x1000});
    BuiltPanel p = b.build();
    std::memcpy(p.panel4.data() + p.values[1], "0", 1);
    put_list(p, 4, {"Alpha", "Beta", "Gamma"}, 8, "");
    std::memcpy(p.panel4.data() + p.values[3], "Alpha   ", 8);
    return {p};
}
inline Panel entry_popup() { return entry_panel_with(kPanelPopup); }
inline Panel entry_base() { return entry_panel_with(kPanelBase); }

// The program disables Ctrl+O (LACC's second menu entry) or enables it again.
void ctrl_o_off(Panel& p) { std::memcpy(p.items.panel1.data() + p.items.menu_states[1], "YN", 2); }
void ctrl_o_on(Panel& p) { std::memcpy(p.items.panel1.data() + p.items.menu_states[1], "NN", 2); }

struct Value {
    int control;
    const char* text;
};

// One call of the program: its action on the panel (or on the second
// popup), the script's steps the person takes just before it (while the
// program is busy), the event it must give and the values then.
struct Call {
    int16_t action;
    int16_t event;
    std::vector<Value> values = {};
    int ahead = 0;
    bool second = false;
    // The program's own change of its items before the call.
    void (*prepare)(Panel&) = nullptr;
    // The panel that gave the event, when another than the call's.
    const char* from = nullptr;
};

struct PairCase {
    const char* name;
    Panel (*panel)();
    const char* script;
    std::vector<Call> calls;
    Panel (*second)() = nullptr;
    // The first panel of the run (MAIN unless named).
    Panel (*main)() = nullptr;
};

constexpr int16_t D = kActionDisplay, DR = kActionDisplayReturn, C = kActionClose, A = kActionActivate;

const PairCase kPairs[] = {
    // The same panel displayed again without a Close: what was typed before
    // the first event stays, what is typed after it comes with the next.
    {"Display again: typed, OK, typed, OK", hots_panel, "text \"abc\"\nclick 105\nclick 101\ntext \"de\"\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {D, 77, {{1, "abcde "}}}, {D, 0}}},
    // Closed and displayed again: the window is new, the values are the
    // program's; the Close gives the focus back to MAIN.
    {"Close and Display: typed, OK", hots_panel, "text \"abc\"\nclick 105\ntext \"x\"\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {C, 8901}, {D, 77, {{1, "x     "}}}, {D, 0}}},
    // Display/Return between two Displays: a click the person made while the
    // program was busy is its event at the Display after.
    {"Display/Return between: a click typed ahead", hots_panel, "click 105\nclick 104\nclick 105\n",
     {{D, 77}, {DR, 0, {}, 0}, {D, 1004, {{4, "1"}}, 0}, {D, 77}, {D, 0}}},
    {"Display/Return between: a click taken during it", hots_panel, "click 105\nclick 105\n",
     {{D, 77}, {DR, 77, {}, 1}, {D, 0}}},
    // Two clicks taken during it, each giving its event: the first is the
    // Display/Return's, the second comes with the next call.
    {"Display/Return between: two clicks taken during it", hots_panel, "click 104\nclick 105\n",
     {{DR, 1004, {{4, "1"}}, 2}, {D, 77}, {D, 0}}},
    // A HOT field left for a push button: the button's event alone; the
    // next call brings nothing.
    {"HOT field typed, then the push button", hots_panel, "click 102\ntext \"ab\"\nclick 105\n",
     {{D, 77, {{2, "ab    "}}}, {D, 0}}},
    {"HOT field typed, Tab, then the push button", hots_panel, "click 102\ntext \"ab\"\nkey Tab\nclick 105\n",
     {{D, 1002, {{2, "ab    "}}}, {D, 77}, {D, 0}}},
    {"HOT field typed, Tab to the next HOT field, typed, push button", hots_panel,
     "click 102\ntext \"ab\"\nkey Tab\ntext \"cd\"\nclick 105\n",
     {{D, 1002, {{2, "ab    "}}}, {D, 77, {{3, "cd    "}}}, {D, 0}}},
    // A HOT check box clicked, then Tab: its HOT event once.
    {"HOT check box clicked, then Tab", hots_panel, "click 104\nkey Tab\nclick 105\n",
     {{D, 1004, {{4, "1"}}}, {D, 77}, {D, 0}}},
    {"HOT check box Space, then Tab", hots_panel, "click 104\nkey Space\nkey Tab\nclick 105\n",
     {{D, 1004, {{4, "1"}}}, {D, 1004, {{4, "0"}}}, {D, 77}, {D, 0}}},
    // Accelerators while the combo box (focused when shown) or the list box has the focus.
    {"Ctrl+O on the combo box", acts, "key Ctrl+O\nclick 106\n", {{D, 5}, {D, 77}, {D, 0}}},
    {"F2 on the combo box", acts, "key F2\nclick 106\n", {{D, 20}, {D, 77}, {D, 0}}},
    {"Ctrl+O on the list box", acts, "click 104@10,20\nkey Ctrl+O\nclick 106\n",
     {{D, -4004}, {D, 5}, {D, 77}, {D, 0}}},
    {"Ctrl+O on the combo box, dropped", acts, "key Alt+Down\nkey Ctrl+O\nclick 106\n",
     {{D, 5}, {D, 77}, {D, 0}}},
    // A second popup over the first; the first's event after the second's.
    {"second popup over the first, then the first", hots_panel, "click $SECOND$\nclick 105\n",
     {{DR, 0, {}, 0, true}, {D, 99, {}, 0, true}, {D, 77}, {D, 0}}, second_panel},
    // Typed while the program is busy: the text reaches the field and
    // comes with the next event.
    {"typed ahead, then Display", acts,
     "click 102\ntext \"ab\"\nkey Ctrl+O\ntext \"cd\"\nclick 106\n",
     {{D, 5, {{2, "AB    "}}}, {D, 77, {{2, "CD    "}}, 1}, {D, 0}}},
    // Choices kept through a Display again and a Close and Display.
    {"combo choice kept through Display again", acts, "select 101 \"Beta\"\nclick 106\nclick 106\n",
     {{D, 77, {{1, "Beta    "}}}, {D, 77, {{1, "Beta    "}}}, {D, 0}}},
    {"combo choice kept through Close and Display", acts, "select 101 \"Beta\"\nclick 106\nclick 106\n",
     {{D, 77, {{1, "Beta    "}}}, {C, 8901}, {D, 77, {{1, "Beta    "}}}, {D, 0}}},
    {"list choice kept through Display again", acts, "click 104@10,20\nclick 106\nclick 106\n",
     {{D, -4004, {{4, "0001"}}}, {D, 77, {{4, "0001"}}}, {D, 77, {{4, "0001"}}}, {D, 0}}},
    {"radio and check kept through Display/Return", acts, "click 108\nclick 103\nclick 106\nclick 106\n",
     {{D, 77, {{8, "1"}, {3, "1"}}}, {DR, 0}, {D, 77, {{8, "1"}, {3, "1"}}}, {D, 0}}},
    {"multi-line text kept through Close and Display", acts, "click 109\ntext \"hi\"\nclick 106\nclick 106\n",
     {{D, 77, {{9, "hi"}}}, {C, 8901}, {D, 77, {{9, "hi"}}}, {D, 0}}},
    // A modal popup over the first: its button, its Close, then the first's
    // check box by the key Space (the focus back where it was) and OK.
    {"modal popup over the first, closed, then keys on the first", hots_panel,
     "click 104\nclick 101\nkey Space\nclick 105\n",
     {{D, 1004, {{4, "1"}}}, {DR, 0, {}, 0, true}, {D, 99, {}, 0, true}, {C, 8901, {}, 0, true},
      {D, 1004, {{4, "0"}}}, {D, 77}, {D, 0}}, modal_panel},
    // Activate of the first while a modal popup of its own disables it: the
    // person can reach only the popup, and its event is the Activate's,
    // naming the popup as the panel that gave it.
    {"Activate of the first while its modal popup disables it", hots_panel, "click 105\nclick 101\nclick 105\n",
     {{D, 77}, {DR, 0, {}, 0, true}, {A, 99, {}, 0, false, nullptr, "MODAL"}, {C, 8901, {}, 0, true}, {D, 77},
      {D, 0}}, modal_panel},
    // The first clicked while the second is shown, then the second closed
    // while the first has the focus: the focus stays with the first.
    {"second popup closed while the first has the focus", hots_panel,
     "click $FIRST$104\nkey Space\nclick 105\n",
     {{DR, 0, {}, 0, true}, {D, 1004, {{4, "1"}}}, {C, 8901, {}, 0, true}, {D, 1004, {{4, "0"}}}, {D, 77}, {D, 0}},
     second_panel},
    // Activate of the second while the first has an event typed ahead.
    {"Activate of the second with the first's click typed ahead", hots_panel,
     "click 105\nclick $FIRST$104\n",
     {{D, 77}, {DR, 0, {}, 0, true}, {A, 8901, {}, 1, true}, {D, 1004, {{4, "1"}}}, {D, 0}}, second_panel},
    // One click that leaves a HOT field and chooses a list row gives two
    // events, one at each call, whatever the program's request between.
    {"HOT field, list row clicked: Display, Display", form, "text \"12\"\nclick 103@10,20\nclick 105\n",
     {{D, 1001}, {D, -4003, {{3, "0001"}}}, {D, 77}, {D, 0}}},
    {"HOT field, list row clicked: Display/Return between", form, "text \"12\"\nclick 103@10,20\nclick 105\n",
     {{D, 1001}, {DR, 0}, {D, -4003, {{3, "0001"}}}, {D, 77}, {D, 0}}},
    {"HOT field, list row clicked: Activate next", form, "text \"12\"\nclick 103@10,20\nclick 105\n",
     {{D, 1001}, {A, -4003, {{3, "0001"}}}, {D, 77}, {D, 0}}},
    // Accelerators while the list view has the focus; Ctrl+O disabled by the
    // program between two calls, then enabled again.
    {"Ctrl+O on the list view", lacc_panel, "click ~1\nkey Ctrl+O\nclick 102\n", {{D, 5}, {D, 77}, {D, 0}}},
    {"Enter on the list view", lacc_panel, "click ~1\nkey Enter\nclick 102\n", {{D, 55}, {D, 77}, {D, 0}}},
    {"Esc on the list view", lacc_panel, "click ~1\nkey Esc\nclick 102\n", {{D, 88}, {D, 77}, {D, 0}}},
    {"Ctrl+O disabled between calls, then enabled", lacc_panel,
     "key Ctrl+O\nkey Ctrl+O\nclick 102\nkey Ctrl+O\n",
     {{D, 5}, {D, 77, {}, 0, false, ctrl_o_off}, {D, 5, {}, 0, false, ctrl_o_on}, {D, 0}}},
    // Minimize, Restore and Maximize between two Displays: the minimize
    // event once, the typed text kept, the next click its own event.
    {"Minimize, Restore, Display", hots_panel, "text \"abc\"\nclick 105\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {kActionMinimize, 8903}, {kActionRestore, 0}, {D, 77, {{1, "abc   "}}}, {D, 0}}},
    {"Minimize, then Display", hots_panel, "text \"abc\"\nclick 105\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {kActionMinimize, 8903}, {D, 77, {{1, "abc   "}}}, {D, 0}}},
    {"Maximize, Restore, Display", hots_panel, "text \"abc\"\nclick 105\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {kActionMaximize, 0}, {kActionRestore, 0}, {D, 77, {{1, "abc   "}}}, {D, 0}}},
    // Minimize gives the focus to the main window, and the edit that had it
    // is no longer the field being edited: shown again (Restore, or the
    // Display that restores a popup), the edit is entered anew and gives its
    // entry event before the person's next action. A check box that had the
    // focus stays the focused control and gives none, and so does a
    // drop-down list, which is no edit either.
    {"entry edit focused: Minimize, Restore", entry_popup, "text \"ab\"\nkey Enter\nkey Enter\n",
     {{D, 77}, {kActionMinimize, 8903}, {kActionRestore, 3001}, {D, 77, {{1, "ab    "}}}, {D, 0}}},
    {"entry edit focused: Minimize, Display", entry_popup, "text \"ab\"\nkey Enter\nkey Enter\n",
     {{D, 77}, {kActionMinimize, 8903}, {D, 3001}, {D, 77, {{1, "ab    "}}}, {D, 0}}},
    {"Base entry edit focused: Minimize, Restore", entry_base, "text \"ab\"\nkey Enter\nkey Enter\n",
     {{D, 77}, {kActionMinimize, 8903}, {kActionRestore, 3001}, {D, 77, {{1, "ab    "}}}, {D, 0}}},
    {"entry check box focused: Minimize, Restore", entry_popup, "click 102\nkey Enter\nkey Enter\n",
     {{D, 3002}, {D, 77}, {kActionMinimize, 8903}, {kActionRestore, 0}, {D, 77, {{2, "1"}}}, {D, 0}}},
    {"Base entry check box focused: Minimize, Restore", entry_base, "click 102\nkey Enter\nkey Enter\n",
     {{D, 3002}, {D, 77}, {kActionMinimize, 8903}, {kActionRestore, 0}, {D, 77, {{2, "1"}}}, {D, 0}}},
    {"entry drop-down list focused: Minimize, Display", entry_popup, "key Shift+Tab\nkey Enter\nkey Enter\n",
     {{D, 3003}, {D, 77}, {kActionMinimize, 8903}, {D, 77, {{4, "Alpha   "}}}, {D, 0}}},
    {"Base entry drop-down list focused: Minimize, Restore", entry_base, "key Shift+Tab\nkey Enter\nkey Enter\n",
     {{D, 3003}, {D, 77}, {kActionMinimize, 8903}, {kActionRestore, 0}, {D, 77, {{4, "Alpha   "}}}, {D, 0}}},
    // Change Language and Menu Update between two Displays.
    {"Change Language, Menu Update, Display", hots_panel, "text \"abc\"\nclick 105\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {kActionChangeLanguage, 0}, {kActionMenuUpdate, 0}, {D, 77, {{1, "abc   "}}},
      {D, 0}}},
    {"Update Marked, Display", hots_panel, "text \"abc\"\nclick 105\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {kActionUpdateMarked, 0}, {D, 77, {{1, "abc   "}}}, {D, 0}}},
    // A Base panel and popups of its working set over it.
    {"Base typed, OK; modal popup Go, Close; Base OK", base_panel, "text \"abc\"\nclick 103\nclick 101\nclick 103\n",
     {{D, 77, {{1, "abc   "}}}, {DR, 0, {}, 0, true}, {D, 99, {}, 0, true}, {C, 8901, {}, 0, true},
      {D, 77, {{1, "abc   "}}}, {D, 0}}, modal_panel},
    {"Base typed, OK; modal popup shown; Base displayed again", base_panel, "text \"abc\"\nclick 103\nclick 103\n",
     {{D, 77, {{1, "abc   "}}}, {DR, 0, {}, 0, true}, {D, 77, {{1, "abc   "}}}, {D, 0}}, modal_panel},
    {"Base HOT field typed, OK", base_panel, "click 102\ntext \"ab\"\nclick 103\nclick 103\n",
     {{D, 77, {{2, "ab    "}}}, {D, 77}, {D, 0}}},
    {"Base HOT field typed, Tab", base_panel, "click 102\ntext \"ab\"\nkey Tab\nclick 103\n",
     {{D, 1002, {{2, "ab    "}}}, {D, 77}, {D, 0}}},
    {"Base HOT field typed, second popup clicked", base_panel, "click 102\ntext \"ab\"\nclick $SECOND$\nclick 103\n",
     {{DR, 0, {}, 0, true}, {D, 8901}, {D, 77, {{2, "ab    "}}}, {D, 0}}, second_panel},
    // The program's changes between two Displays: its value, its cursor and
    // error marks, its disabled push button, its marked items.
    {"program's new value, then OK", hots_panel, "text \"abc\"\nclick 105\nclick 105\n",
     {{D, 77, {{1, "abc   "}}}, {D, 77, {{1, "zz    "}}, 0, false, field1_zz}, {D, 0}}},
    {"program's cursor on a HOT field, typed, Tab", hots_panel, "click 105\ntext \"ab\"\nkey Tab\n",
     {{D, 77}, {D, 1003, {{3, "ab    "}}, 0, false, cursor_field3}, {D, 0}}},
    {"program's error mark on a HOT field, typed, Tab", hots_panel, "click 105\ntext \"ab\"\nkey Tab\n",
     {{D, 77}, {D, 1003, {{3, "ab    "}}, 0, false, error_field3}, {D, 0}}},
    {"OK disabled by the program, then enabled", hots_panel, "click 105\nclick 105\nclick 104\nclick 105\n",
     {{D, 77}, {D, 1004, {{4, "1"}}, 0, false, ok_off}, {D, 77, {}, 0, false, ok_on}, {D, 0}}},
    {"check box protected by the program, clicked", hots_panel, "click 105\nclick 104\nclick 105\n",
     {{D, 77}, {D, 77, {{4, "0"}}, 0, false, protect_check_box}, {D, 0}}},
    {"combo item marked by the program", acts, "click 106\nclick 106\n",
     {{D, 77, {{1, "        "}}}, {D, 77, {{1, "Gamma   "}}, 0, false, combo_gamma}, {D, 0}}},
    {"list item marked by the program", acts, "click 106\nclick 106\n",
     {{D, 77}, {D, 77, {{4, "    "}}, 0, false, list_red}, {D, 0}}},
    // A field filled up moves on by itself (autoskip): the characters after
    // it go to the next field, a HOT field left so gives its event, and the
    // rest comes with the next.
    {"plain field typed past its length", hots_panel, "text \"abcdefgh\"\nclick 105\n",
     {{D, 77, {{1, "abcdef"}, {2, "gh    "}}}, {D, 0}}},
    {"HOT field typed past its length", hots_panel, "click 102\ntext \"abcdefgh\"\nkey Tab\nclick 105\n",
     {{D, 1002, {{2, "abcdef"}}}, {D, 1003, {{3, "gh    "}}}, {D, 77}, {D, 0}}},
    // A tree's item, a date picker's day and a masked field kept through a
    // Display again and through a Close and Display.
    {"tree item kept through Display again", more, "click 104@40,24\nclick 106\nclick 106\n",
     {{D, 900, {{4, "0002"}}}, {D, 77, {{4, "0002"}}}, {D, 77, {{4, "0002"}}}, {D, 0}}},
    {"tree item kept through Close and Display", more, "click 104@40,24\nclick 106\nclick 106\n",
     {{D, 900, {{4, "0002"}}}, {D, 77, {{4, "0002"}}}, {C, 8901}, {D, 77, {{4, "0002"}}}, {D, 0}}},
    {"date picker day kept through Display again", more, "click 103\ntext \"229\"\nclick 106\nclick 106\n",
     {{D, 77, {{3, "20240229"}}}, {D, 77, {{3, "20240229"}}}, {D, 0}}},
    {"date picker day kept through Close and Display", more, "click 103\ntext \"229\"\nclick 106\nclick 106\n",
     {{D, 77, {{3, "20240229"}}}, {C, 8901}, {D, 77, {{3, "20240229"}}}, {D, 0}}},
    {"masked field kept through Display/Return and Display", more, "text \"5551234567\"\nclick 106\nclick 106\n",
     {{D, 77, {{1, "5551234567"}}}, {DR, 0}, {D, 77, {{1, "5551234567"}}}, {D, 0}}},
    // Enter presses the default push button: a HOT field typed and left by
    // Enter gives the button's event with the value, and nothing after.
    {"HOT field typed, Enter", hots_default_panel, "click 102\ntext \"ab\"\nkey Enter\nclick 105\n",
     {{D, 77, {{2, "ab    "}}}, {D, 77}, {D, 0}}},
    // The next Display enables HOT events again: the field, a HOT field
    // that gives its event whenever it is left, gives it at the Tab.
    {"HOT field typed, Enter, Tab", hots_default_panel, "click 102\ntext \"ab\"\nkey Enter\nkey Tab\nclick 105\n",
     {{D, 77, {{2, "ab    "}}}, {D, 1002, {{2, "ab    "}}}, {D, 77}, {D, 0}}},
    {"HOT field typed, Enter, typed, Tab", hots_default_panel,
     "click 102\ntext \"ab\"\nkey Enter\ntext \"cd\"\nkey Tab\nclick 105\n",
     {{D, 77, {{2, "ab    "}}}, {D, 1002, {{2, "cd    "}}}, {D, 77}, {D, 0}}},
    {"plain field typed, Enter", hots_default_panel, "text \"ab\"\nkey Enter\n", {{D, 77, {{1, "ab    "}}}, {D, 0}}},
    // MDI Child panels of a frame: typed and OK; another child's button
    // clicked (the first gives up the focus, the click is the other's, at
    // its next Display); the MDI child's close key.
    {"MDI child typed, OK", edit_a, "click 101\ntext \"abc\"\nclick 102\n", {{D, 77, {{1, "abc       "}}}, {D, 0}},
     nullptr, desk},
    {"MDI child typed, another child's button clicked", edit_a,
     "click $FIRST$101\ntext \"abc\"\nclick $SECOND$\nclick 102\n",
     {{DR, 0, {}, 0, true}, {D, 8901, {{1, "abc       "}}}, {D, 99, {}, 0, true}, {D, 77, {{1, "abc       "}}},
      {D, 0}}, edit_b, desk},
    // An editor panel in the frame takes typing at once, as a dialog does:
    // its first field has the focus when it is shown.
    {"MDI editor panel typed at once, OK", edit_e, "text \"abc\"\nclick 102\n", {{D, 77, {{1, "abc       "}}}, {D, 0}},
     nullptr, desk},
    {"MDI child closed by Ctrl+F4", edit_a, "click 101\ntext \"abc\"\nkey Ctrl+F4\n", {{D, 8003}, {C, 8901}},
     nullptr, desk},
    // The timer's event while a combo box's list is dropped: the program
    // displays the panel again, or closes it and waits on another.
    {"combo dropped, timer, Display again", timed_panel, "key Alt+Down\nwait 5000\nkey Down\nkey Enter\nclick 102\n",
     {{D, 8902}, {D, 77, {{1, "Alpha   "}}}}},
    {"combo dropped, timer, Display/Return, Display", timed_panel,
     "key Alt+Down\nwait 5000\nkey Down\nkey Enter\nclick 102\n",
     {{D, 8902}, {DR, 0}, {D, 77, {{1, "Alpha   "}}}}},
    {"combo dropped, timer, Activate", timed_panel, "key Alt+Down\nwait 5000\nkey Down\nkey Enter\nclick 102\n",
     {{D, 8902}, {A, 77, {{1, "Alpha   "}}}}},
    {"combo dropped, timer, Close, another popup's button", timed_panel, "key Alt+Down\nwait 5000\nclick $SECOND$\n",
     {{DR, 0, {}, 0, true}, {D, 8902}, {C, 8901}, {D, 99, {}, 0, true}, {D, 0, {}, 0, true}}, second_panel},
    // A blank typed at the end of a field stays in it when the field is
    // read back: typing on after it follows the blank.
    {"typed with a blank at its end, OK, typed on after it", hots_panel,
     "text \"ab \"\nclick 105\nclick 101\nkey End\ntext \"c\"\nclick 105\n",
     {{D, 77, {{1, "ab    "}}}, {D, 77, {{1, "ab c  "}}}, {D, 0}}},
    // Typing while the program answers each timer event with a Display:
    // every key reaches the field, and OK brings the whole text; a timer
    // of each mode, and the program writing the field meanwhile.
    {"typed under a ticking timer, Display at each", note_ticking, kFoxUnderTimer,
     {{D, 8902}, {D, 8902}, {D, 8902}, {D, 77, {{1, kFoxAndBlank}}}}},
    {"typed under an inactivity timer, Display at each", note_inactivity, kFoxUnderTimer,
     {{D, 8902}, {D, 8902}, {D, 8902}, {D, 77, {{1, kFoxAndBlank}}}}},
    {"typed under a one-shot timer, Display after it", note_once, kFoxUnderTimer,
     {{D, 8902}, {D, 77, {{1, kFoxAndBlank}}}}},
    {"combo box's edit typed under a ticking timer, Display at each", pick_panel, kFoxUnderTimer,
     {{D, 8902}, {D, 8902}, {D, 8902}, {D, 77, {{1, kFoxAndBlank}}}}},
    {"typed under a ticking timer, the program writing the field", note_ticking, kFoxUnderTimer,
     {{D, 8902}, {D, 8902, {}, 0, false, note_reset}, {D, 8902}, {D, 77, {{1, kFoxAndBlank}}}}},
    // A numeric HOT field typed past its digits: the warning at its exit
    // in the middle of the typing, no HOT event, the next event the button's.
    {"numeric HOT field typed past its digits, then OK", form, "text \"123456789\"\nclick 105\n",
     {{D, 77}, {D, 0}}},
    // A radio group: the other button's value follows, and both stay through
    // a Display again and a Close and Display. The press on the radio button
    // leaves the HOT amount first (its event); the click ends at the next call.
    {"radio group: the second chosen, Display again", form, "click \"Sea\"\nclick 105\nclick 105\n",
     {{D, 1001}, {D, 77, {{8, "0"}, {9, "1"}}}, {D, 77, {{8, "0"}, {9, "1"}}}, {D, 0}}},
    {"radio group: the second chosen, Close and Display", form, "click \"Sea\"\nclick 105\nclick 105\n",
     {{D, 1001}, {D, 77, {{8, "0"}, {9, "1"}}}, {C, 8901}, {D, 77, {{8, "0"}, {9, "1"}}}, {D, 0}}},
    // A HOT field left for a selector button: the selector's event alone.
    {"HOT field typed, selector clicked", form, "text \"12\"\nclick 110\nclick 105\n",
     {{D, 6009}, {D, 77}, {D, 0}}},
    {"HOT field typed, Tab to the check box, Space", form, "text \"12\"\nkey Tab\nkey Space\nclick 105\n",
     {{D, 1001}, {D, 77, {{2, "1"}}}, {D, 0}}},
    // A click the person gave the window the program then closed is no
    // event of the window shown in its place.
    {"click typed ahead of a Close, then Display", hots_panel, "click 104\nclick 105\nclick 105\n",
     {{D, 1004, {{4, "1"}}}, {C, 8901, {}, 1}, {D, 77, {{4, "1"}}}, {D, 0}}},
    {"check box click typed ahead of a Close, then Display", hots_panel, "click 105\nclick 104\nclick 105\n",
     {{D, 77, {{4, "0"}}}, {C, 8901, {}, 1}, {D, 77, {{4, "0"}}}, {D, 0}}},
    // Shift+Tab from one HOT field back to the other, and a double click
    // on OK with a Display/Return after the first click's event: the
    // second click is still queued, and the Display/Return takes it.
    {"HOT field typed, Shift+Tab to the other HOT field", hots_panel,
     "click 103\ntext \"ab\"\nkey Shift+Tab\ntext \"cd\"\nclick 105\n",
     {{D, 1003, {{3, "ab    "}}}, {D, 77, {{2, "cd    "}}}, {D, 0}}},
    {"OK double clicked, Display/Return between its events", hots_panel, "dblclick 105\n",
     {{D, 77}, {DR, 77}, {D, 0}}},
    // Activate of the panel: waits for its event without updating.
    {"Activate after a Display/Return", hots_panel, "text \"ab\"\nclick 105\n",
     {{DR, 0}, {A, 77, {{1, "ab    "}}}, {D, 0}}},
    // Display of the first popup while its modal popup is shown closes the
    // popup: the first takes the typing again.
    {"Display of the first while its modal popup is shown", hots_panel, "text \"ab\"\nclick 105\n",
     {{DR, 0, {}, 0, true}, {D, 77, {{1, "ab    "}}}, {D, 0}}, modal_panel},
    // MDI children: the one displayed becomes the active child and takes
    // the typing; one closed and displayed again; Activate of each in turn.
    {"Display of an MDI child while another is active", edit_a, "text \"abc\"\nclick 102\n",
     {{DR, 0, {}, 0, true}, {D, 77, {{1, "abc       "}}}, {D, 0}}, edit_b, desk},
    {"MDI child typed, Close and Display, typed again", edit_a,
     "click 101\ntext \"abc\"\nclick 102\nclick 101\ntext \"d\"\nclick 102\n",
     {{D, 77, {{1, "abc       "}}}, {C, 8901}, {D, 77, {{1, "abcd      "}}}, {D, 0}}, nullptr, desk},
    {"MDI child typed, the other child's button, Activate of each", edit_a,
     "click $FIRST$101\ntext \"abc\"\nclick $SECOND$\nclick 102\n",
     {{DR, 0, {}, 0, true}, {A, 8901, {{1, "abc       "}}}, {A, 99, {}, 0, true}, {D, 77, {{1, "abc       "}}},
      {D, 0}}, edit_b, desk},
    // A Base panel displayed again leaves a popup of another working set shown.
    {"Base displayed again while a popup of another set is shown", base_panel,
     "text \"abc\"\nclick 103\nclick $SECOND$\n",
     {{DR, 0, {}, 0, true}, {D, 77, {{1, "abc   "}}}, {D, 99, {}, 0, true}, {D, 0}}, second_panel},
    // An image double clicked gives its event once, whatever the program's
    // next request: the release of the press that gave it gives none, at a
    // Display as at a Display/Return.
    {"image double clicked at its picture, Display", acts, "dblclick 105@5,5\nclick 106\n",
     {{D, -6005}, {D, 77}, {D, 0}}},
    {"image double clicked at its picture, Display/Return", acts, "dblclick 105@5,5\nclick 106\n",
     {{D, -6005}, {DR, 0}, {D, 77}, {D, 0}}},
    {"image double clicked, Display/Return", acts, "dblclick 105\nclick 106\n", {{D, -6005}, {DR, 0}, {D, 77}, {D, 0}}},
};

class RequestPairsTest : public ManagerTest {
protected:
    std::string value(Panel& p, const Value& v) {
        const unsigned char* at = p.items.panel4.data() + p.items.values[static_cast<size_t>(v.control - 1)];
        return std::string(reinterpret_cast<const char*>(at), std::strlen(v.text));
    }

    static std::string middle(win::HWND control) {
        win::RECT r{};
        win::GetClientRect(control, &r);
        win::POINT pt{};
        pt.x.set(r.right.get() / 2);
        pt.y.set(r.bottom.get() / 2);
        win::ClientToScreen(control, &pt);
        return std::to_string(pt.x.get()) + "," + std::to_string(pt.y.get());
    }

    void run_case(const PairCase& c) {
        SCOPED_TRACE(c.name);
        Panel main = c.main ? c.main() : main_panel();
        Panel p = c.panel();
        Panel second = c.second ? c.second() : Panel{};
        TearDown();
        SetUp();
        call(main, kActionDisplayReturn);
        call(p, kActionDisplayReturn);
        std::string text = c.script;
        bool scripted = false;
        int number = 0;
        for (const Call& k : c.calls) {
            SCOPED_TRACE(testing::Message() << "call " << ++number);
            Panel& target = k.second ? second : p;
            if (!scripted && (k.action == D || k.action == A || k.ahead)) {
                if (c.second && second.window() == 0 && std::string(text).find("$") != std::string::npos)
                    call(second, kActionDisplayReturn);
                // "$SECOND$": a point of the second popup's button; "$FIRST$ID"
                // the middle of the first's control ID.
                for (size_t at; (at = text.find("$SECOND$")) != std::string::npos;)
                    text.replace(at, 8, middle(win::GetDlgItem(second.window(), 101)));
                for (size_t at; (at = text.find("~")) != std::string::npos;) {
                    win::HWND list = win::GetDlgItem(p.window(), 101);
                    win::RECT r{};
                    r.left.set(win::LVIR_BOUNDS);
                    win::SendMessageA(list, win::LVM_GETITEMRECT, static_cast<win::WPARAM>(text[at + 1] - '0'),
                                      reinterpret_cast<win::LPARAM>(&r));
                    win::POINT pt{};
                    pt.x.set(r.left.get() + 10);
                    pt.y.set((r.top.get() + r.bottom.get()) / 2);
                    win::ClientToScreen(list, &pt);
                    text.replace(at, 2, std::to_string(pt.x.get()) + "," + std::to_string(pt.y.get()));
                }
                for (size_t at; (at = text.find("$FIRST$")) != std::string::npos;)
                    text.replace(at, 10, middle(win::GetDlgItem(p.window(), std::stoi(text.substr(at + 7, 3)))));
                script(text);
                scripted = true;
            }
            for (int step = 0; step < k.ahead; ++step) EXPECT_TRUE(qvplat::scripted_user_step());
            if (k.prepare) k.prepare(target);
            call(target, k.action);
            if (c.panel == lacc_panel) one_action::answer_rows(target, target.event());
            EXPECT_EQ(target.event(), k.event);
            // What Panel-1 says of the event besides its number: the panel
            // that gave it (blank after a Display/Return without one), and
            // no window after a Close.
            const std::string name(target.control().panel_name.view());
            const std::string from(target.control().event_panel_name.view());
            if (k.action == DR && k.event == 0) {
                EXPECT_EQ(from, std::string(8, ' '));
                EXPECT_EQ(target.control().event_working_set.get(), 0);
            } else if (k.event != 0 && k.event != 8901 && k.event != 8903) {
                EXPECT_EQ(from, k.from ? (std::string(k.from) + "        ").substr(0, 8) : name)
                    << "the panel of event " << k.event;
                if (k.action == D || k.action == A) {
                    EXPECT_EQ(target.control().event_working_set.get(), 0);
                }
            }
            if (k.action == C) EXPECT_EQ(target.control().window.get(), 0);
            else EXPECT_NE(target.control().window.get(), 0);
            for (const Value& v : k.values) EXPECT_EQ(value(target, v), v.text) << "field " << v.control;
        }
        EXPECT_TRUE(global().pending.message.get() == 0 && !qv::wm::events_held()) << "an event left over";
    }
};

TEST_F(RequestPairsTest, EachActionAndNextRequest) {
    const char* only = std::getenv("QV_PAIRS_ONLY");  // one case by name, while reading its log
    for (const PairCase& c : kPairs)
        if (!only || std::string(c.name).find(only) != std::string::npos) run_case(c);
}


// The same requests from a COBOL program compiled by cobc: HOTS displayed,
// its OK disabled through the menu state and enabled again, closed and
// displayed again, Display/Return between two Displays; the program prints
// each call's event with field 1 and the check box.
const std::string kRequestsProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. REQPAIRS.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN") + qvtest::panel_items("HOTS") + R"(       01  SHOWN                     PIC -(4)9.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + qvtest::read_panel("HOTS") + R"(           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE 0 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE "YN" TO HOTS-1(@S@:2)
           MOVE 0 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE "NN" TO HOTS-1(@S@:2)
           MOVE 2 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE 0 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE 1 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE 0 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE 0 TO HOTS-ACTION
           PERFORM SHOW-HOTS
           MOVE 2 TO HOTS-ACTION
           CALL "QV32" USING HOTS-1 HOTS-2 HOTS-3 HOTS-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
       SHOW-HOTS.
           CALL "QV32" USING HOTS-1 HOTS-2 HOTS-3 HOTS-4
           MOVE HOTS-EVENT TO SHOWN
           DISPLAY "EVENT " SHOWN " " HOTS-4(@A@:6) " "
               HOTS-4(@C@:1) "|".
)";

void replace_all(std::string& text, const std::string& key, int value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), std::to_string(value));
}

TEST(RequestPairsCobol, DisplayAgainCloseAndDisplayReturnFromAProgram) {
    TempDir work, home;
    Panel main = [] {
        PanelBuilder b("MAIN", kPanelMain);
        b.title({"Main"});
        return Panel{b.build()};
    }();
    Panel hots = hots_panel();
    {
        std::ofstream out(work / "panels.bin", std::ios::binary);
        for (Panel* p : {&main, &hots})
            for (auto* item : {&p->items.panel1, &p->items.panel2, &p->items.panel3, &p->items.panel4}) {
                std::vector<unsigned char> record = *item;
                record.resize(4096, ' ');
                out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
            }
    }
    std::string source = kRequestsProgram;
    replace_all(source, "@S@", hots.items.menu_states[0] + 1);
    replace_all(source, "@A@", hots.items.values[0] + 1);
    replace_all(source, "@C@", hots.items.values[3] + 1);
    std::filesystem::path program = build_cobol(work.path(), "reqpairs", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    std::filesystem::create_directories(home / "script");
    // Typed and OK; OK disabled: its click is none, the check box's is the
    // event; after the Close the panel shows the values the program holds;
    // the Display/Return returns at once; OK twice more; the close box.
    std::ofstream(home / "script" / "input") << "text \"abc\"\nclick 105\nclick 105\nclick 104\nclick 105\n"
                                                 "click 105\nsyscommand close\n";
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "1"}}, work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::vector<std::string> expected = {
        "EVENT    77 abc    0|", "EVENT  1004 abc    1|", "EVENT  8901 abc    1|", "EVENT    77 abc    1|",
        "EVENT     0 abc    1|", "EVENT    77 abc    1|", "EVENT  8003 abc    1|",
    };
    EXPECT_EQ(lines_starting(r.out, "EVENT "), expected) << r.out << r.err;
}

}  // namespace
}  // namespace qvtest
