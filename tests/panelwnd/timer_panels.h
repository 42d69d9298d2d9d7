// The panels of the tests of a person typing while the program's panel
// timer fires, headless and at the display.
#pragma once

#include "tests/manager/manager_fixture.h"

namespace qvtest {

// NOTE: a multi-line edit (field 1, id 101, focused when shown, 60
// characters) and OK (77, id 102), with a one-second timer of `mode`.
inline Panel note_panel_with(char mode) {
    using namespace qv::panel;
    PanelBuilder b("NOTE", kPanelPopup);
    b.title({"Note"}).working_set(1).window(10, 10, 200, 80).fields(1).timer(mode, 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlMultiLine, .field_number = 1, .x = 10, .y = 10, .width = 120, .height = 30,
                   .style = kTabStop | kBorder | 0x0004, .value_length = 60, .format_kind = 'A'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 140, .y = 50,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    return {b.build()};
}

// PICK: a drop-down combo box with an edit (field 1, id 101, focused when
// shown, 60 characters, items Alpha, Beta) and OK (77, id 102), with a
// one-second timer of mode 2.
inline Panel pick_panel() {
    using namespace qv::panel;
    PanelBuilder b("PICK", kPanelPopup);
    b.title({"Pick"}).working_set(1).window(10, 10, 200, 80).fields(1).timer('2', 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 120, .height = 60,
                   .style = kTabStop | 2, .value_length = 60, .data_length = 2 + 2 + 2 * 8,
                   .extension = list_descriptor(2, 8), .format_kind = 'A'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 140, .y = 50,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    BuiltPanel p = b.build();
    put_list(p, 1, {"Alpha", "Beta"}, 8, "");
    return {p};
}

// What the person types into the note.
inline constexpr const char* kFox = "the quick brown fox jumps over the lazy dog";

}  // namespace qvtest
