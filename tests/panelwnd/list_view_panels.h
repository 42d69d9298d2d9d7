// The LISTS popup of the list view example and its end-to-end test: one list
// view of 100-record batches (key 6, name 10, an amount through the
// two-decimal mask, a date of kind "N" without a mask: month, day, year,
// shown in the system's short form) in report view with label editing, the
// panel's state saved, and a colour table of blue, yellow and red. Its
// exchange area is the first data area of Panel-3 (offset 6), as
// examples/listview expects.
#pragma once

#include <fstream>
#include <vector>

#include "runtime/common/list_view_records.h"
#include "tests/support/panel_builder.h"

namespace qvtest {

inline ListViewSpec lists_spec() {
    ListViewSpec s;
    s.key_length = 6;
    s.list_max = 100;
    s.columns = {{.text_length = 10, .format_kind = 'A', .heading = 1, .width = 150, .click_event = 601},
                 {.text_length = 9, .format_kind = 2, .heading = 2, .width = 50, .alignment = '2', .click_event = 602},
                 {.text_length = 8, .format_kind = 'N', .heading = 3, .width = 50, .click_event = 603}};
    return s;
}

inline BuiltPanel lists_panel() {
    using namespace qv::panel;
    ListViewLayout layout = list_view_layout(lists_spec());
    PanelBuilder b("LISTS", kPanelPopup);
    // A popup's place is in screen pixels: inside MAIN's client area.
    b.title({"Records"}).working_set(1).window(22, 61, 300, 212).fields(1).flags(kFlagSavePlacement);
    b.add_string(6, {"Name"});
    b.add_string(6, {"Amount"});
    b.add_string(6, {"Date"});
    b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 17, .width = 280, .height = 150,
                   .style = 0x00010000 | 0x00800000 | 0x0001 | 0x0008 | 0x0200, .value_length = 9,
                   .data_length = layout.data_length, .extension = layout.extension});
    // The list's label above it (after the list, which keeps its control id).
    b.add_control({.type = kControlStatic, .x = 5, .y = 5, .width = 120, .height = 10}, {"Records of the file:"});
    BuiltPanel p = b.build();
    const size_t area = static_cast<size_t>(p.data_areas[0]);
    std::fill(p.panel3.begin() + static_cast<std::ptrdiff_t>(area), p.panel3.end(), 0);
    qv::listview::ExchangeLayout x{6, 10};
    std::fill_n(p.panel3.begin() + static_cast<std::ptrdiff_t>(area) + x.scroll_key, 6, 0xFF);
    put_at<int16_t>(p.panel3, area + static_cast<size_t>(x.list_max()), 100);
    // The colour table: blue, yellow, red.
    auto& h = *reinterpret_cast<Panel2Header*>(p.panel2.data());
    h.colour_table.set(static_cast<int32_t>(p.panel2.size()));
    h.colour_count.set(3);
    const unsigned char table[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0};
    p.panel2.insert(p.panel2.end(), table, table + sizeof table);
    reinterpret_cast<Panel2Header*>(p.panel2.data())->total_length.set(static_cast<uint32_t>(p.panel2.size()));
    return p;
}

// MAIN with the application key ACME\LISTS (where the widths are saved).
inline BuiltPanel list_main_panel() {
    PanelBuilder b("MAIN", qv::panel::kPanelMain);
    // Its Panel-3 declares the six sign characters and its Panel-4 the whole
    // application head (the registry names among it): the first call gives
    // them to the run time, also on a remote display side, where only the
    // declared lengths travel.
    b.title({"Main"}).item_lengths(std::nullopt, qv::panel::kPanel3SignCharacters,
                                        static_cast<int32_t>(sizeof(qv::panel::Panel4)));
    BuiltPanel main = b.build();
    auto& p4 = qv::record_at<qv::panel::Panel4>(main.panel4.data());
    p4.registry_name1.set("ACME");
    p4.registry_name2.set("LISTS");
    return main;
}

// panels.bin of the example: the four items of MAIN, then those of LISTS,
// each in a record of 8,192 bytes.
inline void write_list_panels(const std::string& file, const BuiltPanel& main, const BuiltPanel& lists) {
    std::ofstream out(file, std::ios::binary);
    for (const BuiltPanel* p : {&main, &lists})
        for (const auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) {
            std::vector<unsigned char> record = *item;
            record.resize(8192, ' ');
            out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        }
}

}  // namespace qvtest
