// The ENTRY panel of the field-input example (examples/fieldinput): a
// numeric HOT amount with two decimals that takes a sign (field 1; the
// program's item for it is signed), a date HOT when modified (2), an
// upper-case code with autoskip and a context menu (3), a Y/N answer (4)
// and a quantity 1-10 (5) checked against their value tables, a check box
// (6), OK (event 77), and the menu File > Open (Ctrl+O, event 5) and Exit.
// Each field has its label on its left; the labels come after the fields in
// the control table, so that the fields keep their numbers, control ids and
// places in Panel-4.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/panelwnd/form_panel.h"

namespace qvtest {

// A validated edit's descriptor tail: count, entry length, delimiter.
inline std::vector<unsigned char> value_table(int16_t count, int16_t length) {
    std::vector<unsigned char> d(13, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &length, 2);
    d[12] = '-';
    return d;
}

inline BuiltPanel entry_panel() {
    using namespace qv::panel;
    PanelBuilder b("ENTRY", kPanelPopup);
    // A popup's place is in screen pixels: inside MAIN's client area.
    b.title({"Entry"}).working_set(1).window(22, 61, 240, 160).fields(6).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.level = 2, .event = 9}, {"E&xit"});
    int ok = b.add_menu({.use_mark = '8', .level = 1, .event = 77});
    int clear = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 3}, {"Clear"});
    const uint16_t hot = 0x8000 | 0x0080, hot_when_modified = 0x4000 | 0x0080;
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 80, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = hot});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 80, .y = 28, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'N', .options = hot_when_modified});
    b.add_control({.type = kControlEdit, .field_number = 3, .menu_number = static_cast<int16_t>(clear), .x = 80,
                   .y = 46, .width = 60, .height = 12, .style = kTabStop | kBorder | 0x0008, .value_length = 6,
                   .format_kind = 'C'});
    b.add_control({.type = kControlValidatedEdit, .field_number = 4, .x = 80, .y = 64, .width = 20, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 1, .data_length = 2 + 2 * 2,
                   .extension = value_table(2, 1), .format_kind = 'A', .options = hot});
    b.add_control({.type = kControlValidatedEdit, .field_number = 5, .x = 80, .y = 82, .width = 20, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 2, .data_length = 2 + 1 + 5,
                   .extension = value_table(1, 5), .format_kind = 0, .options = hot});
    b.add_control({.type = kControlCheckBox, .field_number = 6, .x = 80, .y = 100, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 120, .y = 130,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    const char* labels[] = {"Amount:", "Date:", "Code:", "Answer (Y/N):", "Quantity (1-10):", "Delivery:"};
    for (int k = 0; k < 6; ++k)
        b.add_control({.type = kControlStatic, .x = 10, .y = static_cast<int16_t>(12 + 18 * k), .width = 66,
                       .height = 10},
                      {labels[k]});
    BuiltPanel p = b.build();
    auto table = [&](int control, const std::string& entries) {
        size_t at = static_cast<size_t>(p.data_areas[static_cast<size_t>(control - 1)]);
        int16_t count = static_cast<int16_t>(control == 4 ? 2 : 1);
        put_at<int16_t>(p.panel3, at, count);
        std::memcpy(p.panel3.data() + at + 2 + count, entries.data(), entries.size());
    };
    table(4, "YN");
    table(5, "1-10 ");
    std::memcpy(p.panel4.data() + p.values[1], "01012005", 8);
    std::memcpy(p.panel4.data() + p.values[5], "0", 1);
    return p;
}

// panels.bin: the four items of MAIN, then those of ENTRY, 4,096 bytes each.
inline void write_entry_panels(const std::filesystem::path& file) {
    PanelBuilder main_builder("MAIN", qv::panel::kPanelMain);
    // Its Panel-3 declares the six sign characters and its Panel-4 the whole
    // application head (the registry names among it): the first call gives
    // them to the run time, also on a remote display side, where only the
    // declared lengths travel.
    main_builder.title({"Main"}).item_lengths(std::nullopt, qv::panel::kPanel3SignCharacters,
                                        static_cast<int32_t>(sizeof(qv::panel::Panel4)));
    BuiltPanel main = main_builder.build();
    BuiltPanel entry = entry_panel();
    std::ofstream out(file, std::ios::binary);
    for (BuiltPanel* p : {&main, &entry}) {
        for (auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) {
            std::vector<unsigned char> record = *item;
            record.resize(4096, ' ');
            out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        }
    }
}

}  // namespace qvtest
