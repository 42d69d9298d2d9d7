// The panels of the table of a person's actions, shown headless and at the
// display: ACTS, a control of every kind a person clicks or types into,
// with a menu bar, a context menu and accelerators; QUIET, a popup whose own
// window takes the keys.
#pragma once

#include <cstring>

#include "tests/panelwnd/form_panel.h"

namespace qvtest {

// ACTS: a drop-down-list combo box (field 1, id 101, focused when shown), an
// upper-case code edit with a context menu (2, id 102), a check box (3,
// 103), a list box with selection events (4, 104), an image that asks for
// clicks (5, 105), the push buttons OK (77, 106) and Two (78, 107), a radio
// button (6, 108), a multi-line edit (7, 109) and a selector button (8,
// 110); the menu bar File (Open Ctrl+O, Exit) and Help (F2); Esc gives 88.
inline BuiltPanel acts_panel() {
    using namespace qv::panel;
    PanelBuilder b("ACTS", kPanelPopup);
    b.title({"Acts"}).working_set(1).window(10, 10, 220, 150).fields(8).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.level = 2, .event = 9, .flags = 0x0800}, {"E&xit"});
    b.add_menu({.level = 1, .event = 20, .accelerator = 57}, {"&Help"});
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 88, .accelerator = 7});
    int clear = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 2}, {"Clear"});
    b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 60,
                   .style = kTabStop | 3, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 2, .menu_number = static_cast<int16_t>(clear), .x = 80,
                   .y = 10, .width = 60, .height = 12, .style = kTabStop | kBorder | 0x0008, .value_length = 6,
                   .format_kind = 'C'});
    b.add_control({.type = kControlCheckBox, .field_number = 3, .x = 10, .y = 30, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlListBox, .field_number = 4, .x = 10, .y = 50, .width = 60, .height = 40,
                   .style = kTabStop | kBorder | 0x0001, .value_length = 4, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .options = 0x0200});
    b.add_control({.type = kControlImage, .field_number = 5, .x = 150, .y = 30, .width = 40, .height = 30,
                   .style = 0x0100, .value_length = 20});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(two), .x = 130, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Two"});
    b.add_control({.type = kControlRadio, .field_number = 6, .x = 10, .y = 100, .width = 40, .height = 10,
                   .style = kTabStop | 0x00020000 | 9, .value_length = 1},
                  {"Air"});
    b.add_control({.type = kControlMultiLine, .field_number = 7, .x = 150, .y = 70, .width = 60, .height = 24,
                   .style = kTabStop | kBorder | 0x0004, .value_length = 20, .format_kind = 'A'});
    b.add_control({.type = kControlSelector, .field_number = 8, .x = 80, .y = 120, .width = 40, .height = 14,
                   .style = kTabStop, .value_length = 6, .format_kind = 'A'});
    BuiltPanel p = b.build();
    put_list(p, 1, {"Alpha", "Beta", "Gamma"}, 8, "");
    put_list(p, 4, {"Red", "Green", "Blue"}, 8, "");
    std::memcpy(p.panel4.data() + p.values[2], "0", 1);
    std::memcpy(p.panel4.data() + p.values[7], "0", 1);
    std::memcpy(p.panel4.data() + p.values[9], "Pick  ", 6);
    return p;
}

// QUIET: a popup whose own window takes the keys (a static and an image
// that asks for no clicks), with the accelerators Enter (55) and Alt+F (66).
inline BuiltPanel quiet_panel() {
    using namespace qv::panel;
    PanelBuilder b("QUIET", kPanelPopup);
    b.title({"Quiet"}).working_set(1).window(10, 10, 120, 60).fields(1);
    b.add_menu({.use_mark = 'K', .level = 1, .event = 55, .accelerator = 6});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 66, .accelerator = 89 + 25});
    b.add_control({.type = kControlStatic, .x = 10, .y = 10, .width = 40, .height = 10}, {"Notes"});
    b.add_control({.type = kControlImage, .field_number = 1, .x = 60, .y = 10, .width = 30, .height = 20,
                   .value_length = 20});
    return b.build();
}

}  // namespace qvtest
