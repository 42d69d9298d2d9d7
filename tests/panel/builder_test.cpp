// The panel builder itself: where it puts what the later tests rely on
// (Panel-1 fields, timer field, menu states, values, data areas, tables).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/panel_builder.h"

namespace {

using namespace qv::panel;
using qvtest::get_at;

TEST(PanelBuilder, PlacesEveryPartWhereItsHeaderSays) {
    qvtest::PanelBuilder panel("ORDERS", kPanelMain, 2);
    panel.title({"Orders", "Auftraege"}).working_set(3).pages(2).fields(4).timer('2', 30).window(10, 20, 300, 200);
    panel.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File", "&Datei"});
    panel.add_menu({.level = 2, .event = 7, .state_field = true, .initial_state = "NY"}, {"E&xit", "&Ende"});
    panel.add_control({.type = kControlEdit, .field_number = 1, .value_length = 10}, {"Name"});
    panel.add_control({.type = kControlListBox, .field_number = 2, .value_length = 4, .data_length = 40}, {"List"});
    panel.add_status_cell(20, kStatusMessages);
    panel.add_status_cell(8, kStatusPanel1Field);
    const qvtest::BuiltPanel items = panel.build();
    const Panel1& p1 = items.control_record();
    const Panel2Header& h = items.header;

    EXPECT_EQ(p1.panel_name.view(), "ORDERS  ");
    EXPECT_EQ(p1.working_set.get(), 3);
    EXPECT_EQ(p1.language.get(), 1);
    EXPECT_EQ(p1.window_width.get(), 300);
    EXPECT_EQ(items.attribute_area, kPanel1PageStates + 2);
    EXPECT_EQ(h.attribute_offset.get(), items.attribute_area);
    EXPECT_EQ(items.menu_states[0], -1);
    EXPECT_EQ(std::string(items.panel1.begin() + items.menu_states[1], items.panel1.begin() + items.menu_states[1] + 2), "NY");
    EXPECT_EQ(h.status_fields_offset.get(), items.menu_states[1] + 2);
    EXPECT_EQ(h.text_position.get(), items.text_area + 1);
    EXPECT_EQ(std::string(items.panel1.begin() + items.text_area, items.panel1.begin() + items.text_area + 6), "Orders");
    EXPECT_EQ(h.timer_offset.get(), items.timer_field);
    EXPECT_EQ(std::string(items.panel1.begin() + items.timer_field, items.panel1.end()), "200030");
    EXPECT_EQ(h.panel1_length.get(), static_cast<int32_t>(items.panel1.size()));

    EXPECT_EQ(h.layout_version.get(), -8);
    EXPECT_EQ(h.total_length.get(), items.panel2.size());
    EXPECT_EQ(h.language_count.get(), 2);
    EXPECT_EQ(h.control_count.get(), 2);
    EXPECT_EQ(h.menu_count.get(), 2);
    EXPECT_EQ(h.status_cell_count.get(), 2);
    const auto& list = qv::record_at<ControlEntry>(items.panel2.data() + h.control_table.get() + sizeof(ControlEntry));
    EXPECT_EQ(list.type.get(), kControlListBox);
    EXPECT_EQ(list.data_position.get(), 214 + 10 + 1);
    const auto& area = qv::record_at<ExtensionHead>(items.panel2.data() + h.extension_table.get() + list.extension_offset.get());
    EXPECT_EQ(area.data_offset.get(), items.data_areas[1]);
    EXPECT_EQ(area.data_length.get(), 40);
    const auto& exit = qv::record_at<MenuEntry>(items.panel2.data() + h.menu_table.get() + sizeof(MenuEntry));
    EXPECT_EQ(exit.level.view(), "2");
    EXPECT_EQ(exit.event.get(), 7);
    EXPECT_EQ(exit.state_position.get(), items.menu_states[1] + 1);
    EXPECT_EQ(get_at<int16_t>(items.panel2, h.status_bar_table.get() + 6 + 4), kStatusPanel1Field);

    EXPECT_EQ(h.panel4_length.get(), 214 + 10 + 4);
    EXPECT_EQ(items.panel4.size(), 228u);
    EXPECT_EQ(h.panel3_length.get(), 6 + 40);
    EXPECT_EQ(std::string(items.panel3.begin(), items.panel3.begin() + 6), " py 09");
    EXPECT_EQ(panel.text(kStringMenuItem, 2, 1), "&Ende");
    EXPECT_EQ(panel.text(kStringControlLabel, 2, 1), "List");   // one text for every language
}

TEST(PanelBuilder, RefusesWhatItCannotBuild) {
    qvtest::PanelBuilder panel("P", kPanelPopup, 2);
    EXPECT_THROW(panel.add_string(kStringExtra, {"a", "b", "c"}), std::invalid_argument);
    EXPECT_THROW(panel.add_string(kStringWindowTitle, {"a"}), std::invalid_argument);
    EXPECT_THROW(panel.build({.layout = 5}), std::invalid_argument);
    panel.panel_version(-7);
    EXPECT_THROW(panel.build({.layout = 6}), std::invalid_argument);
    EXPECT_NO_THROW(panel.build({.layout = 7}));
}

}  // namespace
