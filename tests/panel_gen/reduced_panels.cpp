// Faults the panel generator found on the kinds of panel beyond the popup
// (a property sheet, a wizard, a Base panel in the MAIN window), each reduced
// to a small case: the person's steps and the events the program must get.
#include <gtest/gtest.h>

#include "qvplat/property_sheet.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest::panel_gen {
namespace {

using namespace qv::panel;

// A sheet (or, with `flags` PSH_WIZARD, a wizard) of `pages` pages, each an
// edit of six characters (fields 1 on, ids 101 on); with `button`, a push
// button (event 77, the id after the edits) on page 1; with `combo`, a
// drop-down combo box (the id after them; Alpha, Beta, Gamma) on page 1.
Panel pages_panel(int32_t flags, int pages, bool button = false, bool combo = false) {
    PanelBuilder b("REDS", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(static_cast<int16_t>(pages)).fields(static_cast<int16_t>(pages));
    b.style(flags).max_size(160, 80);
    const int go = button ? b.add_menu({.use_mark = 'B', .level = 1, .event = 77}) : 0;
    for (int page = 1; page <= pages; ++page) {
        b.add_string(kStringPageTitle, {"Page " + std::to_string(page)});
        b.add_control({.type = kControlEdit, .page = static_cast<int16_t>(page),
                       .field_number = static_cast<int16_t>(page), .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    }
    if (button)
        b.add_control({.type = kControlPushButton, .page = 1, .menu_number = static_cast<int16_t>(go), .x = 10,
                       .y = 30, .width = 40, .height = 14, .style = kTabStop},
                      {"Go"});
    if (combo)
        b.add_control({.type = kControlComboBox, .page = 1, .field_number = static_cast<int16_t>(pages + 1), .x = 10,
                       .y = 50, .width = 60, .height = 60, .style = kTabStop | 2, .value_length = 8,
                       .data_length = 2 + 3 + 3 * 8, .extension = list_descriptor(3, 8), .format_kind = 'A'});
    b.fields(static_cast<int16_t>(pages + (combo ? 1 : 0)));
    BuiltPanel items = b.build();
    if (combo) put_list(items, pages + (button ? 2 : 1), {"Alpha", "Beta", "Gamma"}, 8, "");
    return {items};
}

class ReducedPanels : public ManagerTest {
protected:
    // The events of the program's Display calls while the person takes
    // `steps`; with `no_field`, the program names no field to activate
    // (Panel-1's field number 0) before each call.
    std::vector<int16_t> events(Panel p, const std::string& steps, int calls, bool no_field = true,
                                const std::vector<int16_t>& requests = {}) {
        Panel main = main_panel();
        start_over_with(main, p);
        script(steps);
        std::vector<int16_t> got;
        pages_.clear();
        for (int i = 0; i < calls; ++i) {
            if (no_field) p.control().field.set(0);
            call(p, i < static_cast<int>(requests.size()) ? requests[static_cast<size_t>(i)] : int16_t{kActionDisplay});
            got.push_back(p.event());
            std::string states;
            for (int k = 0; k < 2; ++k)
                states += p.items.panel1[static_cast<size_t>(kPanel1PageStates + k)] == 'A' ? 'A' : '.';
            pages_.push_back(states);
        }
        call(p, kActionClose);
        return got;
    }
    std::vector<std::string> pages_;  // the page states after each call
};

// Finish closes the wizard and gives 8020 once; the program's next Display
// makes it anew at its first page, and each later Finish or Cancel gives
// its own event once. A wizard made again while Panel-1 names the field of
// its last page (as the Finish there left it) starts at that page, where
// Finish is shown in place of Next.
TEST_F(ReducedPanels, WizardMadeAgainStartsAtThePageOfTheFieldToActivate) {
    EXPECT_EQ(events(pages_panel(win::PSH_WIZARD, 2), "sheet next\nsheet finish\nsheet cancel\n", 2),
              (std::vector<int16_t>{8020, 8021}));
    EXPECT_EQ(events(pages_panel(win::PSH_WIZARD, 2),
                     "sheet next\nsheet finish\nsheet next\nsheet finish\nsheet cancel\n", 3),
              (std::vector<int16_t>{8020, 8020, 8021}));
    EXPECT_EQ(events(pages_panel(win::PSH_WIZARD, 2), "sheet next\nsheet finish\nsheet finish\nsheet cancel\n", 3,
                     false),
              (std::vector<int16_t>{8020, 8020, 8021}));
}

// Enter on a page's push button that has the focus presses that button, as
// in a dialog: its event once, and the sheet's OK is not pressed.
TEST_F(ReducedPanels, EnterOnAPagesPushButtonPressesIt) {
    EXPECT_EQ(events(pages_panel(0, 2, true), "click 103\nkey Enter\nsheet ok\n", 3),
              (std::vector<int16_t>{77, 77, 8020}));
    EXPECT_EQ(events(pages_panel(0, 2, true), "click 101\nkey Tab\nkey Enter\nsheet cancel\n", 2),
              (std::vector<int16_t>{77, 8021}));
    // Enter on an edit is the sheet's default button, OK.
    EXPECT_EQ(events(pages_panel(0, 2, true), "click 101\nkey Enter\n", 1), (std::vector<int16_t>{8020}));
}

// Enter and Esc while a combo box's list is open are the list's: Enter
// chooses the item and closes the list, Esc closes it; neither presses the
// sheet's OK or Cancel.
TEST_F(ReducedPanels, EnterAndEscInAnOpenComboListAreTheLists) {
    EXPECT_EQ(events(pages_panel(0, 2, false, true), "click 101\nkey Tab\nkey Alt+Down\nkey Down\nkey Enter\nsheet cancel\n", 1),
              (std::vector<int16_t>{8021}));
    EXPECT_EQ(events(pages_panel(win::PSH_WIZARD, 2, false, true),
                     "click 101\nkey Tab\nkey Alt+Down\nkey Esc\nsheet next\nsheet finish\n", 1),
              (std::vector<int16_t>{8020}));
    EXPECT_EQ(pages_[0], ".A");
}

// A click at the middle of a drop-down combo box is a click on its edit, as a
// person's is: the list stays closed, so Down chooses the first item and Enter
// is the sheet's OK.
TEST_F(ReducedPanels, AClickAtTheMiddleOfADropDownComboBoxIsOnItsEdit) {
    Panel p = pages_panel(0, 2, false, true);
    EXPECT_EQ(events(p, "click 103\nkey Down\nkey Enter\n", 1), (std::vector<int16_t>{8020}));
}

}  // namespace
}  // namespace qvtest::panel_gen
