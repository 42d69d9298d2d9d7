// The main road's panels as the example program reads them.
#include "tests/manager/orders_panels.h"

#include <fstream>
#include <stdexcept>

#include "tests/support/panel_builder.h"

namespace qvtest {

namespace {
constexpr int32_t kTabStop = 0x00010000, kBorder = 0x00800000;
}  // namespace

void write_orders_panels(const std::filesystem::path& file) {
    PanelBuilder main("MAIN", qv::panel::kPanelMain);
    // Its Panel-3 declares the six sign characters and its Panel-4 the whole
    // application head (the registry names among it): the first call gives
    // them to the run time, also on a remote display side, where only the
    // declared lengths travel.
    main.title({"Orders"}).item_lengths(std::nullopt, qv::panel::kPanel3SignCharacters,
                                        static_cast<int32_t>(sizeof(qv::panel::Panel4)));
    PanelBuilder order("ORDER", qv::panel::kPanelPopup);
    // A popup's place is in screen pixels: inside MAIN's client area.
    order.title({"Order"}).working_set(1).window(39, 80, 160, 60);
    order.add_control({.type = qv::panel::kControlEdit, .x = 50, .y = 8, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'A'});
    // The label follows its field, so that the field keeps control id 101.
    order.add_control({.type = qv::panel::kControlStatic, .x = 8, .y = 10, .width = 40, .height = 10}, {"Number:"});
    // The button's event is that of its entry in the menu table.
    int button = order.add_menu({.use_mark = 'B', .level = 1, .event = kOrderButtonEvent});
    order.add_control({.type = qv::panel::kControlPushButton, .menu_number = static_cast<int16_t>(button), .x = 50,
                       .y = 30, .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
    write_panel_records(file, {main.build(), order.build()});
}

}  // namespace qvtest
