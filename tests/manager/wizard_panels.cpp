// The property-sheet example's panels.
#include "tests/manager/wizard_panels.h"

#include "qvplat/property_sheet.h"
#include "tests/manager/orders_panels.h"

namespace qvtest {

PanelBuilder sheet_builder(int32_t flags, int pages, const std::string& name, int16_t set) {
    using namespace qv::panel;
    PanelBuilder b(name, kPanelSheet);
    b.title({"Setup"}).working_set(set).pages(static_cast<int16_t>(pages)).fields(static_cast<int16_t>(pages));
    b.style(flags).max_size(160, 80);
    for (int p = 1; p <= pages; ++p) {
        b.add_string(kStringPageTitle, {"Step " + std::to_string(p)});
        b.add_control({.type = kControlEdit, .page = static_cast<int16_t>(p), .field_number = static_cast<int16_t>(p),
                       .x = 55, .y = 10, .width = 80, .height = 12, .style = 0x00010000 | 0x00800000,  // tab stop, border
                       .value_length = 10, .format_kind = 'A'});
    }
    // Each page's field has its label on its left; the labels follow the
    // fields, so that the fields keep their control ids.
    static const char* const labels[] = {"Name:", "Town:", "Remark:"};
    for (int p = 1; p <= pages; ++p)
        b.add_control({.type = kControlStatic, .page = static_cast<int16_t>(p), .x = 10, .y = 12, .width = 40,
                       .height = 10},
                      {labels[(p - 1) % 3]});
    return b;
}

void write_wizard_panels(const std::filesystem::path& file) {
    PanelBuilder main("MAIN", qv::panel::kPanelMain);
    // Its Panel-3 declares the six sign characters and its Panel-4 the whole
    // application head (the registry names among it): the first call gives
    // them to the run time, also on a remote display side, where only the
    // declared lengths travel.
    main.title({"Main"}).item_lengths(std::nullopt, qv::panel::kPanel3SignCharacters,
                                        static_cast<int32_t>(sizeof(qv::panel::Panel4)));
    write_panel_records(file, {main.build(), sheet_builder(win::PSH_WIZARD).build(), sheet_builder(0, 3, "SHT", 2).build()});
}

}  // namespace qvtest
