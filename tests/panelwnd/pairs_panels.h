// The panels of the tests of a person's action and the program's next
// request, headless and at the display.
#pragma once

#include <cstring>

#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {

// HOTS: a plain edit (field 1, id 101, focused when shown), two HOT
// character edits (fields 2 and 3, ids 102 and 103), a HOT check box (4,
// id 104) and the push button OK (77, id 105).
inline Panel hots_panel_with(int32_t ok_style) {
    using namespace qv::panel;
    PanelBuilder b("HOTS", kPanelPopup);
    b.title({"Hots"}).working_set(1).window(10, 10, 200, 120).fields(4);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77, .state_field = true});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x8000});
    b.add_control({.type = kControlEdit, .field_number = 3, .x = 10, .y = 50, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x8000});
    b.add_control({.type = kControlCheckBox, .field_number = 4, .x = 10, .y = 70, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1, .options = 0x8000},
                  {"Urgent"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 90,
                   .width = 40, .height = 14, .style = kTabStop | ok_style},
                  {"OK"});
    BuiltPanel p = b.build();
    std::memcpy(p.panel4.data() + p.values[3], "0", 1);
    return {p};
}
inline Panel hots_panel() { return hots_panel_with(0); }
// HOTS whose OK is the default push button (Enter presses it).
inline Panel hots_default_panel() { return hots_panel_with(1); }

// The program's own changes to HOTS between two calls: OK disabled through
// its menu entry's state, the check box (field 4) protected.
inline void hots_ok_off(Panel& p) { std::memcpy(p.items.panel1.data() + p.items.menu_states[0], "YN", 2); }
inline void hots_protect_check_box(Panel& p) {
    p.items.panel1[static_cast<size_t>(p.items.attribute_area + 3 * 5 + 3)] = 'P';
}

}  // namespace qvtest
