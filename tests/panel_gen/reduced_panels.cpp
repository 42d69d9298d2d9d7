// Faults the panel generator found on the kinds of panel beyond the popup
// (a property sheet, a wizard, a Base panel in the MAIN window), each reduced
// to a small case: the person's steps and the events the program must get.
#include <gtest/gtest.h>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "runtime/common/list_view_records.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest::panel_gen {
namespace {

using namespace qv::panel;

// A sheet (or, with `flags` PSH_WIZARD, a wizard) of `pages` pages, each an
// edit of six characters (fields 1 on, ids 101 on); with `button`, a push
// button (event 77, the id after the edits) on page 1; with `combo`, a
// drop-down combo box (the id after them; Alpha, Beta, Gamma) on page 1, of
// `combo_style` (CBS_SIMPLE 1, CBS_DROPDOWN 2) when given; `edit_options`
// the edits' options (0x8000: HOT fields).
Panel pages_panel(int32_t flags, int pages, bool button = false, bool combo = false, int combo_style = 2,
                  uint16_t edit_options = 0) {
    PanelBuilder b("REDS", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(static_cast<int16_t>(pages)).fields(static_cast<int16_t>(pages));
    b.style(flags).max_size(160, 80);
    const int go = button ? b.add_menu({.use_mark = 'B', .level = 1, .event = 77}) : 0;
    for (int page = 1; page <= pages; ++page) {
        b.add_string(kStringPageTitle, {"Page " + std::to_string(page)});
        b.add_control({.type = kControlEdit, .page = static_cast<int16_t>(page),
                       .field_number = static_cast<int16_t>(page), .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = edit_options});
    }
    if (button)
        b.add_control({.type = kControlPushButton, .page = 1, .menu_number = static_cast<int16_t>(go), .x = 10,
                       .y = 30, .width = 40, .height = 14, .style = kTabStop},
                      {"Go"});
    if (combo)
        b.add_control({.type = kControlComboBox, .page = 1, .field_number = static_cast<int16_t>(pages + 1), .x = 10,
                       .y = 50, .width = 60, .height = 60, .style = kTabStop | combo_style, .value_length = 8,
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

// Tab and Shift+Tab from a combo box that has an edit (the focus is in the
// combo's own edit window) move on from the combo box: Shift+Tab to the Go
// button before it, Tab to the sheet's OK after it; Space then presses the
// button reached.
TEST_F(ReducedPanels, TabFromAComboBoxsEditOnAPageMovesOn) {
    struct Case {
        int style;
        const char* click;
        const char* key;
        int16_t event;
    };
    for (const Case& t : {Case{1, "104@10,5", "Shift+Tab", 77}, Case{1, "104@10,5", "Tab", 8020},
                          Case{2, "104", "Shift+Tab", 77}, Case{2, "104", "Tab", 8020}}) {
        SCOPED_TRACE(std::to_string(t.style) + " " + t.key);
        EXPECT_EQ(events(pages_panel(0, 2, true, true, t.style),
                         std::string("click ") + t.click + "\nkey " + t.key + "\nkey Space\nsheet cancel\n", 1),
                  (std::vector<int16_t>{t.event}));
    }
}

// A page turned by the focused tab control leaves the focus on the tabs even
// when the person has been on that page before without touching its
// controls: Left then turns back again, every time, and the page states say
// which page shows. A page's control given the focus for a moment as the
// page is shown made it the page's control to focus on its next showing.
TEST_F(ReducedPanels, ATabTurnedTwiceToAnUntouchedPageKeepsTheFocusOnTheTabs) {
    EXPECT_EQ(events(pages_panel(0, 2), "tab 1\nkey Left\ntab 1\nkey Left\nkey Esc\n", 1),
              (std::vector<int16_t>{8021}));
    EXPECT_EQ(pages_[0], "A.");
}

// Tab in the only field of a page leaves it for the sheet's tabs and
// buttons, which are the field's panel too: the HOT field gives its event
// once. It used to be asked for twice, once by the Tab in a page that has no
// other field to go to and once as the field lost the focus, so the
// program's next call got the same HOT event again without any input.
TEST_F(ReducedPanels, TabOutOfAPagesOnlyHotFieldGivesItsEventOnce) {
    for (const int32_t flags : {0, static_cast<int32_t>(win::PSH_WIZARD)}) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(events(pages_panel(flags, 2, false, false, 2, 0x8000), "text \"ab\"\nkey Tab\nsheet cancel\n", 2),
                  (std::vector<int16_t>{1001, 8021}));
        EXPECT_EQ(pages_[0], "A.");
    }
}

// A sheet of two pages: on page 1 a HOT edit (field 1, id 101) and a plain
// edit (field 2, id 102), on page 2 a plain edit (field 3, id 103).
Panel hot_first_sheet() {
    PanelBuilder b("REDH", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(2).fields(3).style(0).max_size(160, 80);
    b.add_string(kStringPageTitle, {"Page 1"});
    b.add_string(kStringPageTitle, {"Page 2"});
    const int16_t pages[] = {1, 1, 2};
    for (int16_t i = 0; i < 3; ++i)
        b.add_control({.type = kControlEdit, .page = pages[i], .field_number = static_cast<int16_t>(i + 1), .x = 10,
                       .y = 10 + 20 * (i % 2), .width = 80, .height = 12, .style = kTabStop | kBorder,
                       .value_length = 6, .format_kind = 'A', .options = static_cast<uint16_t>(i == 0 ? 0x8000 : 0)});
    return {b.build()};
}

// Ctrl+Tab turns the page with the focus going straight from the control
// that has it to the new page, and back to the control the page had
// focused when it comes back: the page's first field never takes it on the
// way, so a HOT field there that the person has left gives no second event.
// The focus used to fall to the sheet as the old page was hidden, and the
// sheet gave it to the first field it had ever focused; a page shown again
// gave it to its first field before the run time moved it on.
TEST_F(ReducedPanels, CtrlTabFromAPageLeavesItsFirstHotFieldAlone) {
    for (const char* turns : {"key Ctrl+Tab\n", "key Ctrl+Tab\nkey Ctrl+Shift+Tab\n"}) {
        SCOPED_TRACE(turns);
        EXPECT_EQ(events(hot_first_sheet(), std::string("click 102\n") + turns + "sheet cancel\n", 2),
                  (std::vector<int16_t>{1001, 8021}));
    }
    EXPECT_EQ(pages_[1], "A.");
}

// Back to a wizard's page gives the focus straight to the page's control
// that had it last, here the push button clicked before Next: the HOT
// field first on the page never takes it on the way, so the person who left
// it gets no HOT event for it. The page used to give its first field the
// focus and the run time then moved it on to the button.
TEST_F(ReducedPanels, AWizardsPageShownAgainGivesTheFocusStraightToItsLastControl) {
    EXPECT_EQ(events(pages_panel(win::PSH_WIZARD, 2, true, false, 2, 0x8000),
                     "click 103\nsheet next\nsheet back\nsheet cancel\n", 2),
              (std::vector<int16_t>{77, 8021}));
    EXPECT_EQ(pages_[1], "A.");
}

// A sheet (or, with `flags` PSH_WIZARD, a wizard) of two pages: on page 1 a
// group of two radio buttons (fields 1 and 2, ids 101 and 102; the first
// starts the group and is its tab stop) and a push button Go (event 77,
// id 103), on page 2 an edit (field 3, id 104).
Panel radios_sheet(int32_t flags) {
    PanelBuilder b("REDR", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(2).fields(3).style(flags).max_size(160, 80);
    b.add_string(kStringPageTitle, {"Page 1"});
    b.add_string(kStringPageTitle, {"Page 2"});
    const int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    for (int16_t i = 0; i < 2; ++i)
        b.add_control({.type = kControlRadio, .page = 1, .field_number = static_cast<int16_t>(i + 1), .x = 10,
                       .y = 10 + 14 * i, .width = 60, .height = 10,
                       .style = (i == 0 ? kTabStop | 0x00020000 : 0) | 9, .value_length = 1});
    b.add_control({.type = kControlPushButton, .page = 1, .menu_number = static_cast<int16_t>(go), .x = 10, .y = 40,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Go"});
    b.add_control({.type = kControlEdit, .page = 2, .field_number = 3, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    return {b.build()};
}

// Tab from the second button of a radio group, which is no tab stop of its
// own, goes on to the next tab stop after it, Go, as in a dialog: Space
// there presses Go. It used to go back to the page's first tab stop (the group's
// first button), so Space checked that button and Go gave no event.
TEST_F(ReducedPanels, TabFromARadioButtonThatIsNoTabStopGoesOnToTheNextOne) {
    for (const int32_t flags : {static_cast<int32_t>(win::PSH_WIZARD), 0}) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(events(radios_sheet(flags), "click 102\nkey Tab\nkey Space\nsheet cancel\n", 2),
                  (std::vector<int16_t>{77, 8021}));
    }
}

// OK pressed by Enter in an edit the person typed into takes the page's
// change with the rest: the sheet shown again has nothing to apply, so
// Apply gives no event and Cancel is the next.
TEST_F(ReducedPanels, OkByEnterAfterTypingLeavesNothingToApply) {
    EXPECT_EQ(events(pages_panel(0, 2), "click 101\ntext \"abc\"\nkey Enter\nsheet apply\nsheet cancel\n", 2),
              (std::vector<int16_t>{8020, 8021}));
}

// Tab from a radio button that is no tab stop itself (the second of its
// group, checked by a click) goes to the next tab stop after it on the page,
// the push button Go, as a dialog's Tab does; it went to the page's first.
TEST_F(ReducedPanels, TabFromAGroupsSecondRadioButtonGoesOnAlongThePage) {
    for (const int32_t flags : {int32_t{0}, int32_t{win::PSH_WIZARD}}) {
        PanelBuilder b("REDS", kPanelSheet);
        b.title({"Reduced"}).working_set(1).pages(2).fields(3).style(flags).max_size(160, 80);
        const int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_string(kStringPageTitle, {"Page 1"});
        b.add_string(kStringPageTitle, {"Page 2"});
        b.add_control({.type = kControlRadio, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60,
                       .height = 10, .style = kTabStop | 0x00020000 | 9, .value_length = 1},
                      {"One"});
        b.add_control({.type = kControlRadio, .page = 1, .field_number = 2, .x = 10, .y = 22, .width = 60,
                       .height = 10, .style = 9, .value_length = 1},
                      {"Two"});
        b.add_control({.type = kControlPushButton, .page = 1, .menu_number = static_cast<int16_t>(go), .x = 10,
                       .y = 40, .width = 40, .height = 14, .style = kTabStop},
                      {"Go"});
        b.add_control({.type = kControlEdit, .page = 2, .field_number = 3, .x = 10, .y = 10, .width = 80,
                       .height = 12, .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
        EXPECT_EQ(events(Panel{b.build()}, "click 102\nkey Tab\nkey Space\nsheet cancel\n", 2),
                  (std::vector<int16_t>{77, 8021}))
            << (flags ? "wizard" : "sheet");
    }
}

// A Base panel shown in the MAIN window: a list view of three loaded records
// (key 6, a label of ten characters, label editing on; field 1, id 101, its
// label-edit event 502) and a push button Go (event 77, id 102, the default
// button the dialog manager presses on Enter).
Panel base_list_panel() {
    ListViewSpec spec;
    spec.columns = {{.text_length = 10, .format_kind = 'A', .heading = 1, .width = 60}};
    const ListViewLayout layout = list_view_layout(spec);
    PanelBuilder b("BASL", kPanelBase);
    b.title({"Reduced"}).working_set(1).window(0, 0, 220, 140).fields(1);
    b.add_string(kStringExtra, {"Name"});
    const int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 5, .width = 130, .height = 80,
                   .style = kTabStop | kBorder | 0x0001 | 0x0008 | 0x0004 | 0x0200, .value_length = 9,
                   .data_length = layout.data_length, .extension = layout.extension});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(go), .x = 140, .y = 5,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Go"});
    BuiltPanel items = b.build();
    const auto area = static_cast<size_t>(items.data_areas[0]);
    std::fill(items.panel3.begin() + static_cast<std::ptrdiff_t>(area),
              items.panel3.begin() + static_cast<std::ptrdiff_t>(area) + layout.data_length, 0);
    const qv::listview::ExchangeLayout x{6, 10};
    std::fill_n(items.panel3.begin() + static_cast<std::ptrdiff_t>(area) + x.scroll_key, 6, 0xFF);
    put_at<int16_t>(items.panel3, area + static_cast<size_t>(x.list_max()), spec.list_max);
    const char* labels[] = {"Alpha     ", "Beta      ", "Gamma     "};
    for (int r = 0; r < 3; ++r) {
        unsigned char* rec = items.panel3.data() + area + static_cast<size_t>(layout.buffer) +
                             static_cast<size_t>(r) * static_cast<size_t>(layout.record_length);
        rec[0] = ' ';
        const int32_t position = r * 50000000;
        std::memcpy(rec + 6, &position, 4);
        const std::string key = "00000" + std::to_string(r + 1);
        std::memcpy(rec + 10, key.data(), 6);
        std::memcpy(rec + layout.text_offsets[0], labels[r], 10);
    }
    return {items};
}

// The scripted user's point inside row `n` of the list view (id 101) of
// base_list_panel(), shown.
std::string list_row(Panel& p, int n) {
    const win::HWND list = win::GetDlgItem(p.window(), 101);
    win::RECT box{};
    box.left.set(win::LVIR_BOUNDS);
    win::SendMessageA(list, win::LVM_GETITEMRECT, static_cast<win::WPARAM>(n), reinterpret_cast<win::LPARAM>(&box));
    return "101@" + std::to_string(box.left.get() + 10) + "," + std::to_string((box.top.get() + box.bottom.get()) / 2);
}

// A label edit on a list view of a Base panel ends on Enter with the
// label-edit event, as on a popup: the edit's own window going away is not
// a panel leaving the MAIN window, whose focus event would take the place
// of 502 and leave the program waiting until the next click. Esc ends the
// edit with no event and presses no button: the next event is Go's.
TEST_F(ReducedPanels, EnterAndEscEndAListViewLabelEditOnABasePanel) {
    struct Case {
        const char* end;
        std::vector<int16_t> events;
    };
    for (const Case& t : {Case{"Enter", {502, 77}}, Case{"Esc", {77, 77}}}) {
        SCOPED_TRACE(t.end);
        Panel main = main_panel();
        Panel p = base_list_panel();
        start_over_with(main, p);
        ASSERT_NE(win::GetDlgItem(p.window(), 101), 0u);
        script("click " + list_row(p, 1) + "\nkey F2\ntext \"Zed\"\nkey " + t.end + "\nclick 102\nclick 102\n");
        std::vector<int16_t> got;
        for (int i = 0; i < 2; ++i) {
            p.control().field.set(0);
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, t.events);
        call(p, kActionClose);
    }
}

// A label edit holds the list view's selection fields on the edited record
// only until the program has taken its event: after an Activate (which
// updates no list view) a row the person selects next reaches the program,
// its key in the from-key and to-key and the value cleared, as it does
// after a Display.
TEST_F(ReducedPanels, ARowSelectedAfterALabelEditsEventReachesTheProgram) {
    for (const int16_t request : {int16_t{kActionActivate}, int16_t{kActionDisplay}}) {
        SCOPED_TRACE(request);
        Panel main = main_panel();
        Panel p = base_list_panel();
        start_over_with(main, p);
        ASSERT_NE(win::GetDlgItem(p.window(), 101), 0u);
        script("click " + list_row(p, 0) + "\nkey F2\ntext \"Zed\"\nkey Enter\nclick " + list_row(p, 2) + "\nclick 102\n");
        p.control().field.set(0);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 502);
        p.control().field.set(0);
        call(p, request);
        EXPECT_EQ(p.event(), 77);
        const qv::listview::ExchangeLayout x{6, 10};
        const auto area = static_cast<size_t>(p.items.data_areas[0]);
        const std::string keys(reinterpret_cast<const char*>(p.items.panel3.data() + area + static_cast<size_t>(x.from_key())), 12);
        const std::string value(reinterpret_cast<const char*>(p.items.panel3.data() + area + static_cast<size_t>(x.selected_value())), 10);
        EXPECT_EQ(keys, "000003000003");
        EXPECT_EQ(value, std::string(10, '\0'));
        const std::string count(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 9);
        EXPECT_EQ(count, "000000001");
        call(p, kActionClose);
    }
}

// A wizard of two pages: on page 1 alone a multiple-selection list box
// (field 1, id 101; Red, Green, Blue) whose selection gives its event
// (-4001), so that it has the focus from the start; on page 2 an edit
// (field 2, id 102).
Panel wizard_with_list() {
    PanelBuilder b("REDW", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(2).fields(2).style(win::PSH_WIZARD).max_size(160, 100);
    b.add_string(kStringPageTitle, {"Page 1"});
    b.add_string(kStringPageTitle, {"Page 2"});
    b.add_control({.type = kControlListBox, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60,
                   .height = 48, .style = kTabStop | kBorder | 0x0001 | 0x0008, .value_length = 4,
                   .data_length = 2 + 3 + 3 * 8, .extension = list_descriptor(3, 8), .options = 0x0200});
    b.add_control({.type = kControlEdit, .page = 2, .field_number = 2, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    BuiltPanel items = b.build();
    put_list(items, 1, {"Red", "Green", "Blue"}, 8, "");
    return {items};
}

// Cancel clicked on a wizard that the program keeps (Activate) drops the
// HOT event of the field it leaves, and no more: the person's next click on
// an item of the same list box, which takes the focus back, gives the list
// box's selection event.
TEST_F(ReducedPanels, AListBoxSelectionAfterTheWizardsCancelGivesItsEvent) {
    Panel main = main_panel();
    Panel p = wizard_with_list();
    TearDown();
    SetUp();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HWND list = 0;
    for (win::HWND page = win::GetWindow(p.window(), win::GW_CHILD); page && !list;
         page = win::GetWindow(page, win::GW_HWNDNEXT))
        list = win::GetDlgItem(page, 101);
    ASSERT_NE(list, 0u);
    const int h = static_cast<int>(win::SendMessageA(list, win::LB_GETITEMHEIGHT, 0, 0));
    script("sheet cancel\nclick 101@10," + std::to_string(h + h / 2) + "\nsheet cancel\n");
    std::vector<int16_t> got;
    for (int i = 0; i < 3; ++i) {
        p.control().field.set(0);
        call(p, kActionActivate);
        got.push_back(p.event());
    }
    EXPECT_EQ(got, (std::vector<int16_t>{8021, -4001, 8021}));
    call(p, kActionClose);
}

// Tab from the second button of a radio group (which is no tab stop of its
// own) goes on to the next tab stop after it on the page, as in a dialog,
// not back to the first tab stop of the sheet.
TEST_F(ReducedPanels, TabFromARadioButtonWithoutATabStopGoesToTheNextStop) {
    for (int32_t flags : {0, static_cast<int32_t>(win::PSH_WIZARD)}) {
        PanelBuilder b("REDR", kPanelSheet);
        b.title({"Reduced"}).working_set(1).pages(2).fields(3).style(flags).max_size(160, 100);
        b.add_string(kStringPageTitle, {"Page 1"});
        b.add_string(kStringPageTitle, {"Page 2"});
        const int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlRadio, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60,
                       .height = 10, .style = kTabStop | 0x00020000 | 9, .value_length = 1},
                      {"Air"});
        b.add_control({.type = kControlRadio, .page = 1, .field_number = 2, .x = 10, .y = 22, .width = 60,
                       .height = 10, .style = 9, .value_length = 1},
                      {"Sea"});
        b.add_control({.type = kControlPushButton, .page = 1, .menu_number = static_cast<int16_t>(go), .x = 10,
                       .y = 40, .width = 40, .height = 14, .style = kTabStop},
                      {"Go"});
        b.add_control({.type = kControlEdit, .page = 2, .field_number = 3, .x = 10, .y = 10, .width = 80,
                       .height = 12, .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
        BuiltPanel items = b.build();
        std::memcpy(items.panel4.data() + items.values[0], "10", 2);
        EXPECT_EQ(events({items}, "click 102\nkey Tab\nkey Space\nsheet cancel\n", 2),
                  (std::vector<int16_t>{77, 8021}))
            << (flags ? "wizard" : "property sheet");
    }
}

// Enter on a wizard's last page is its Finish: the text typed into the field
// that has the focus reaches the program with the Finish event, also when the
// program made the wizard anew (Close, then Display) before (generator seed
// 3091 lost it there: the field was read back only when the closing wizard
// happened to take its focus away).
TEST_F(ReducedPanels, FinishByEnterTakesTheTextOfTheFocusedField) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "made again" : "first shown");
        Panel p = pages_panel(win::PSH_WIZARD, 2);
        Panel main = main_panel();
        start_over_with(main, p);
        script(std::string(again ? "sheet cancel\n" : "") + "sheet next\nclick 102\ntext \"Zjl\"\nkey Enter\n");
        if (again) {
            p.control().field.set(0);
            call(p, kActionDisplay);
            EXPECT_EQ(p.event(), 8021);
            call(p, kActionClose);
        }
        p.control().field.set(0);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 8020);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[1]), 6), "Zjl   ");
        call(p, kActionClose);
    }
}

// A wizard whose page 2 holds no control that takes the focus: a check box
// (field 1, id 101) on page 1, a static text on page 2, an edit (field 2)
// on page 3.
Panel wizard_with_an_empty_page() {
    PanelBuilder b("REDE", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(3).fields(2).style(win::PSH_WIZARD).max_size(160, 80);
    for (int page = 1; page <= 3; ++page) b.add_string(kStringPageTitle, {"Page " + std::to_string(page)});
    b.add_control({.type = kControlCheckBox, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60,
                   .height = 12, .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlStatic, .page = 2, .x = 10, .y = 10, .width = 80, .height = 12}, {"Nothing to ask"});
    b.add_control({.type = kControlEdit, .page = 3, .field_number = 2, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    BuiltPanel items = b.build();
    items.panel4[static_cast<size_t>(items.values[0])] = '0';
    return {items};
}

// Enter (Next) from the focused check box to a page with nothing to focus
// leaves no key to the page just hidden: the wizard's default button takes
// the focus, so Space presses it (on to page 3).
TEST_F(ReducedPanels, APageWithNothingToFocusTakesNoKeyForTheHiddenPage) {
    Panel p = wizard_with_an_empty_page();
    EXPECT_EQ(events(p, "key Enter\nkey Space\nkey Esc\n", 1), (std::vector<int16_t>{8021}));
    EXPECT_EQ(p.items.panel4[static_cast<size_t>(p.items.values[0])], '0') << "the hidden check box";
    EXPECT_EQ(pages_[0], "..") << "page 3 shown at Cancel";
}

// A popup of two list views side by side (ids 101 and 102, fields 1 and
// 2), each given its records three at a time from a table of twenty (key
// 6, a label of ten characters): fewer than either list shows. List n asks
// GET-NEXT with event 600 + 4n.
struct TwoLists {
    static constexpr int kRecords = 20, kBatch = 3;
    Panel panel;
    ListViewSpec spec[2];
    TwoLists() {
        PanelBuilder b("TWOL", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 300, 140).fields(2);
        b.add_string(kStringExtra, {"Name"});
        for (int n = 0; n < 2; ++n) {
            spec[n].list_max = kBatch;
            spec[n].request_event = static_cast<int16_t>(604 + 4 * n);
            spec[n].start_at_event = static_cast<int16_t>(605 + 4 * n);
            spec[n].label_edit_event = static_cast<int16_t>(606 + 4 * n);
            spec[n].columns = {{.text_length = 10, .format_kind = 'A', .heading = 1, .width = 60}};
            const ListViewLayout layout = list_view_layout(spec[n]);
            b.add_control({.type = kControlListView, .field_number = static_cast<int16_t>(n + 1), .x = 5 + 140 * n,
                           .y = 5, .width = 130, .height = 96, .style = kTabStop | kBorder | 0x0001 | 0x0008,
                           .value_length = 9, .data_length = layout.data_length, .extension = layout.extension});
        }
        panel.items = b.build();
        for (int n = 0; n < 2; ++n) {
            const qv::listview::ExchangeLayout x{6, 10};
            std::fill_n(area(n), list_view_layout(spec[n]).data_length, 0);
            std::fill_n(area(n) + x.scroll_key, 6, 0xFF);
            put_at<int16_t>(panel.items.panel3, static_cast<size_t>(panel.items.data_areas[static_cast<size_t>(n)] + x.list_max()),
                            kBatch);
            fill(n, 0);
        }
    }
    unsigned char* area(int n) {
        return panel.items.panel3.data() + panel.items.data_areas[static_cast<size_t>(n)];
    }
    // Records from..from + 2 of the table into list n's buffer.
    void fill(int n, int from) {
        const ListViewLayout layout = list_view_layout(spec[n]);
        for (int r = from, slot = 0; r < std::min(from + kBatch, kRecords); ++r, ++slot) {
            unsigned char* rec = area(n) + layout.buffer + static_cast<size_t>(slot) * static_cast<size_t>(layout.record_length);
            rec[0] = ' ';
            const auto position = static_cast<int32_t>(int64_t{r} * 100000000 / (kRecords - 1));
            std::memcpy(rec + 6, &position, 4);
            char key[16], label[32];
            std::snprintf(key, sizeof key, "%06d", r + 1);
            std::snprintf(label, sizeof label, "Rec %02d    ", r + 1);
            std::memcpy(rec + 10, key, 6);
            std::memcpy(rec + layout.text_offsets[0], label, 10);
        }
    }
    // GET-NEXT events that came without the key to read on from.
    int keyless = 0;
    // Answers a GET-NEXT of either list; false for any other event.
    bool answer(int16_t event) {
        for (int n = 0; n < 2; ++n) {
            if (event != spec[n].request_event) continue;
            const qv::listview::ExchangeLayout x{6, 10};
            const std::string key(reinterpret_cast<const char*>(area(n) + x.request_key()), 6);
            if (key.find_first_not_of(std::string(1, '\0')) == std::string::npos) ++keyless;
            fill(n, std::atoi(key.c_str()) - 1);
            return true;
        }
        return false;
    }
    // The label list view `id` shows in row `item`.
    std::string shown(int id, int item) {
        const win::HWND list = win::GetDlgItem(panel.window(), id);
        win::HANDLE block = win::GlobalAlloc(0, 64);
        const uint32_t address = win::GlobalLock(block);
        win::LVITEMA i{};
        std::memset(&i, 0, sizeof i);
        i.mask.set(win::LVIF_TEXT);
        i.iItem.set(item);
        i.pszText.set(address);
        i.cchTextMax.set(64);
        win::SendMessageA(list, win::LVM_GETITEMA, 0, reinterpret_cast<win::LPARAM>(&i));
        std::string text(static_cast<const char*>(qvplat::address_pointer(address)));
        win::GlobalFree(block);
        return text;
    }
};

// Two list views that each need more than their first batch to fill the
// rows they show: both ask for their records at the first Display,
// although the second's first request came while the first's waited (and
// was dropped), and every row shown holds its record once the program has
// answered what they asked, without the person scrolling either list. A
// request the program gets always carries the key to read on from: one that
// waited behind the other list's is not handed over after the update that
// cleared its key.
TEST_F(ReducedPanels, TwoListsThatAskAtOnceBothFillTheRowsTheyShow) {
    TwoLists t;
    Panel main = main_panel();
    start_over_with(main, t.panel);
    std::vector<int16_t> asked;
    for (int i = 0; i < 24 && t.answer(t.panel.event()); ++i) {
        asked.push_back(t.panel.event());
        call(t.panel, kActionDisplayReturn);
    }
    const auto per_page = static_cast<int>(
        win::SendMessageA(win::GetDlgItem(t.panel.window(), 101), win::LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(per_page, TwoLists::kBatch);
    for (int id : {101, 102})
        for (int item = 0; item < per_page; ++item) {
            char want[16];
            std::snprintf(want, sizeof want, "Rec %02d", item + 1);
            EXPECT_EQ(t.shown(id, item), want) << "list " << id << ", row " << item << "; requests " << testing::PrintToString(asked);
        }
    EXPECT_EQ(t.keyless, 0) << "a request without its key; requests " << testing::PrintToString(asked);
    call(t.panel, kActionClose);
}

// A sheet or a Base panel the program minimizes and restores gives the focus
// back to the control that had it: the person's typing after the restore
// reaches the field, and the program gets it with OK.
TEST_F(ReducedPanels, APanelRestoredAfterMinimizeTakesTypingAgain) {
    Panel main = main_panel();
    PanelBuilder sb("REDR", kPanelSheet);
    sb.title({"Reduced"}).working_set(1).pages(2).fields(3).style(0).max_size(160, 80);
    sb.add_string(kStringPageTitle, {"Page 1"});
    sb.add_string(kStringPageTitle, {"Page 2"});
    sb.add_control({.type = kControlRadio, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 10,
                    .style = kTabStop | 0x00020000 | 9, .value_length = 1}, {"One"});
    sb.add_control({.type = kControlRadio, .page = 1, .field_number = 2, .x = 10, .y = 24, .width = 60, .height = 10,
                    .style = 9, .value_length = 1}, {"Two"});
    sb.add_control({.type = kControlEdit, .page = 2, .field_number = 3, .x = 10, .y = 10, .width = 80, .height = 12,
                    .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    Panel p{sb.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "1", 1);
    std::memcpy(p.items.panel4.data() + p.items.values[1], "0", 1);
    start_over_with(main, p);
    script("syscommand close\nsheet ok\nkey Enter\nsheet cancel\n");
    p.control().field.set(0);
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 8003);
    p.control().field.set(0);
    call(p, kActionDisplayReturn);
    p.control().field.set(0);
    call(p, kActionActivate);
    EXPECT_EQ(p.event(), 8020);
    const win::HWND had = win::GetFocus();
    ASSERT_NE(had, 0u);
    p.control().field.set(0);
    call(p, kActionMinimize);
    p.control().field.set(0);
    call(p, kActionRestore);
    EXPECT_EQ(win::GetFocus(), had) << "the focus after the restore";
    p.control().field.set(0);
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 8020) << "the Enter on the OK button after the restore";
    p.control().field.set(0);
    call(p, kActionClose);

    PanelBuilder b("BASE", kPanelBase);
    b.title({"Base"}).working_set(1).window(0, 0, 200, 100).fields(1);
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 40,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel base{b.build()};
    start_over_with(main, base);
    script("text \"cd\"\nclick 102\n");
    const win::HWND edit = win::GetFocus();
    ASSERT_NE(edit, 0u);
    call(base, kActionMinimize);
    call(base, kActionRestore);
    EXPECT_EQ(win::GetFocus(), edit) << "the focus after the Base panel's restore";
    call(base, kActionDisplay);
    EXPECT_EQ(base.event(), 77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(base.items.panel4.data() + base.items.values[0]), 6), "cd    ");
    call(base, kActionClose);
}

// A sheet's button that has the focus and is disabled or hidden by the
// sheet itself (Apply once it has applied, Next giving way to Finish on a
// wizard's last page, Back on its first) hands the focus to the default
// button: the person's Enter then presses it, where it went nowhere.
TEST_F(ReducedPanels, ASheetButtonThatGoesAwayHandsTheFocusToTheDefaultButton) {
    PanelBuilder b("REDA", kPanelSheet);
    b.title({"Reduced"}).working_set(1).pages(2).fields(2).style(0).max_size(160, 80);
    b.add_string(kStringPageTitle, {"Page 1"});
    b.add_string(kStringPageTitle, {"Page 2"});
    b.add_control({.type = kControlCheckBox, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlEdit, .page = 2, .field_number = 2, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    Panel checks{b.build()};
    std::memcpy(checks.items.panel4.data() + checks.items.values[0], "0", 1);
    EXPECT_EQ(events(checks, "click 101\nsheet apply\nkey Enter\nsheet cancel\n", 2),
              (std::vector<int16_t>{8022, 8020}));
    // A wizard whose first page has nothing to focus: the focus is on Next;
    // Esc cancels it, and the program shows it again, where Enter is Next
    // and the typing reaches the second page's field.
    PanelBuilder w("REDW", kPanelSheet);
    w.title({"Reduced"}).working_set(1).pages(2).fields(1).style(win::PSH_WIZARD).max_size(160, 80);
    w.add_string(kStringPageTitle, {"Page 1"});
    w.add_string(kStringPageTitle, {"Page 2"});
    w.add_control({.type = kControlStatic, .page = 1, .x = 10, .y = 10, .width = 60, .height = 10}, {"Welcome"});
    w.add_control({.type = kControlEdit, .page = 2, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    Panel wizard{w.build()};
    Panel main = main_panel();
    start_over_with(main, wizard);
    script("key Esc\nkey Enter\ntext \"ab\"\nsheet finish\n");
    wizard.control().field.set(0);
    call(wizard, kActionDisplay);
    EXPECT_EQ(wizard.event(), 8021);
    EXPECT_NE(win::GetFocus(), 0u) << "the focus after Cancel";
    wizard.control().field.set(0);
    call(wizard, kActionDisplay);
    EXPECT_EQ(wizard.event(), 8020);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wizard.items.panel4.data() + wizard.items.values[1]), 6),
              "ab    ");
    call(wizard, kActionClose);
}

// A Base panel whose program showed a modal popup over it, the person
// pressing its button, gives the focus back to the control that had it when
// the panel's next Display closes the popup: the person's Down moves on in
// the list box they were in, not in the panel's first control.
TEST_F(ReducedPanels, ABasePanelGetsItsFocusBackWhenItsModalPopupCloses) {
    PanelBuilder b("BASE", kPanelBase);
    b.title({"Base"}).working_set(1).window(0, 0, 200, 120).fields(2);
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlCheckBox, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlListBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 40,
                   .style = kTabStop | kBorder | 0x0001, .value_length = 4, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .options = 0x0200});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel base{b.build()};
    std::memcpy(base.items.panel4.data() + base.items.values[0], "0", 1);
    put_list(base.items, 2, {"Red", "Green", "Blue"}, 8, "");
    PanelBuilder o("OVER", kPanelPopup);
    o.title({"Over"}).working_set(1).window(300, 300, 80, 40).fields(0).modal();
    const int go = o.add_menu({.use_mark = 'B', .level = 1, .event = 99});
    o.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(go), .x = 10, .y = 10,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Go"});
    Panel over{o.build()};
    Panel main = main_panel();
    start_over_with(main, base);
    script("click 102@10,5\nclick 101\nkey Down\nclick 103\n");
    call(base, kActionDisplay);
    const int16_t selection_event = base.event();
    EXPECT_NE(selection_event, 77);
    call(over, kActionDisplayReturn);
    call(over, kActionDisplay);
    EXPECT_EQ(over.event(), 99);
    call(base, kActionDisplay);
    EXPECT_EQ(base.event(), selection_event) << "the Down after the popup closed";
    const size_t marks = static_cast<size_t>(base.items.data_areas[1]) + 2;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(base.items.panel3.data() + marks), 2), std::string("\0S", 2));
    call(base, kActionClose);
}

// A Base panel with its own menu bar (File > Open, event 5; the MAIN
// window shows it): a HOT edit (field 1, id 101), a HOT list box (field 2,
// id 102) and OK (event 77, id 103).
Panel base_hot_panel() {
    PanelBuilder b("BASH", kPanelBase);
    b.title({"Base"}).working_set(1).window(0, 0, 200, 120).fields(2).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x8000});
    b.add_control({.type = kControlListBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 40,
                   .style = kTabStop | kBorder | 0x0001, .value_length = 4, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .options = 0x8000});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    put_list(p.items, 2, {"Red", "Green", "Blue"}, 8, "");
    return p;
}

// A command of the MAIN window's menu bar chosen for a Base panel marks the
// focus as moved by the program only when the person was typing in an edit
// (the menu hands the edit's text over first): after the program's
// Activate, that edit left by Tab gives no HOT event. A list box that had
// the focus is left by Tab as ever, with its HOT event.
TEST_F(ReducedPanels, AMainMenuCommandHoldsOffTheHotEventOfTheEditItTookTheTextOf) {
    struct Case {
        const char* name;
        const char* steps;
        std::vector<int16_t> requests;
        std::vector<int16_t> events;
    };
    const Case cases[] = {
        {"edit, F10", "key F10\nkey Down\nkey Enter\nkey Tab\nclick 103\n", {kActionDisplay, kActionActivate},
         {5, 77}},
        {"edit, Alt+F", "key Alt+F\nkey O\nkey Tab\nclick 103\n", {kActionDisplay, kActionActivate}, {5, 77}},
        {"list box, F10", "key Tab\nkey F10\nkey Down\nkey Enter\nkey Tab\nclick 103\n",
         {kActionDisplay, kActionDisplay, kActionActivate, kActionActivate}, {1001, 5, 1002, 77}},
        {"list box, Alt+F", "key Tab\nkey Alt+F\nkey O\nkey Tab\nclick 103\n",
         {kActionDisplay, kActionDisplay, kActionActivate, kActionActivate}, {1001, 5, 1002, 77}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Panel main = main_panel();
        Panel base = base_hot_panel();
        start_over_with(main, base);
        script(t.steps);
        std::vector<int16_t> got;
        for (const int16_t request : t.requests) {
            base.control().field.set(0);
            call(base, request);
            got.push_back(base.event());
        }
        EXPECT_EQ(got, t.events);
        call(base, kActionClose);
    }
}

// A page of a sheet (or wizard) with an edit (field 1, id 101) and a list
// view (field 2, id 102) whose program gives it nine records at a time from
// a table of forty (key 6, a label of ten characters; GET-NEXT 604). The
// person types in the edit, then scrolls the list by its scroll bar's down
// arrow into rows not yet loaded: the list asks for the next batch while the
// edit still holds the typed text, the program answers and shows the sheet
// again at once. The typing is the field's: the sheet's OK (the wizard's
// Finish) gives it to the program. The answer's Display refilled the edit
// from the program's old value, so the typed text was lost.
TEST_F(ReducedPanels, TextTypedOnAPageSurvivesTheAnswerToAListsRequest) {
    constexpr int kRecords = 40, kBatch = 9;
    for (const int32_t flags : {0, static_cast<int32_t>(win::PSH_WIZARD)}) {
        SCOPED_TRACE(flags ? "wizard" : "property sheet");
        ListViewSpec spec;
        spec.list_max = kBatch;
        spec.request_event = 604;
        spec.start_at_event = 605;
        spec.label_edit_event = 606;
        spec.columns = {{.text_length = 10, .format_kind = 'A', .heading = 1, .width = 60}};
        const ListViewLayout layout = list_view_layout(spec);
        PanelBuilder b("REDL", kPanelSheet);
        b.title({"Reduced"}).working_set(1).pages(1).fields(2).style(flags).max_size(220, 140);
        b.add_string(kStringPageTitle, {"Page 1"});
        b.add_string(kStringExtra, {"Name"});
        b.add_control({.type = kControlEdit, .page = 1, .field_number = 1, .x = 10, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'A'});
        b.add_control({.type = kControlListView, .page = 1, .field_number = 2, .x = 10, .y = 22, .width = 130,
                       .height = 80, .style = kTabStop | kBorder | 0x0001 | 0x0008, .value_length = 9,
                       .data_length = layout.data_length, .extension = layout.extension});
        Panel p{b.build()};
        const qv::listview::ExchangeLayout x{6, 10};
        unsigned char* area = p.items.panel3.data() + p.items.data_areas[1];
        std::fill_n(area, layout.data_length, 0);
        std::fill_n(area + x.scroll_key, 6, 0xFF);
        put_at<int16_t>(p.items.panel3, static_cast<size_t>(p.items.data_areas[1] + x.list_max()), kBatch);
        auto fill = [&](int from) {
            std::fill_n(area + layout.buffer, static_cast<size_t>(kBatch) * static_cast<size_t>(layout.record_length), 0);
            for (int r = from, slot = 0; r < std::min(from + kBatch, kRecords); ++r, ++slot) {
                unsigned char* rec = area + layout.buffer + static_cast<size_t>(slot) * static_cast<size_t>(layout.record_length);
                rec[0] = ' ';
                const auto position = static_cast<int32_t>(int64_t{r} * 100000000 / (kRecords - 1));
                std::memcpy(rec + 6, &position, 4);
                char key[16], label[32];
                std::snprintf(key, sizeof key, "%06d", r + 1);
                std::snprintf(label, sizeof label, "Rec %02d    ", r + 1);
                std::memcpy(rec + 10, key, 6);
                std::memcpy(rec + layout.text_offsets[0], label, 10);
            }
        };
        fill(0);
        unsigned char* note = p.items.panel4.data() + p.items.values[0];
        std::memcpy(note, "First   ", 8);
        Panel main = main_panel();
        start_over_with(main, p);
        std::vector<int> asked;
        auto answer_all = [&] {
            for (int i = 0; i < 10 && p.event() == 604; ++i) {
                asked.push_back(std::atoi(std::string(reinterpret_cast<const char*>(area + x.request_key()), 6).c_str()));
                fill(asked.back() - 1);
                p.control().field.set(0);
                call(p, kActionDisplay);
            }
        };
        answer_all();
        ASSERT_TRUE(asked.empty()) << "nine records fill the rows shown";
        win::HWND list = 0;
        for (win::HWND page = win::GetWindow(p.window(), win::GW_CHILD); page && !list;
             page = win::GetWindow(page, win::GW_HWNDNEXT))
            list = win::GetDlgItem(page, 102);
        ASSERT_NE(list, 0u);
        const auto rows = static_cast<int>(win::SendMessageA(list, win::LVM_GETCOUNTPERPAGE, 0, 0));
        ASSERT_LT(rows, kBatch);
        win::RECT w{};
        win::GetWindowRect(list, &w);
        const std::string arrow = std::to_string(w.right.get() - 10) + "," + std::to_string(w.bottom.get() - 10);
        std::string steps = "click 101\nkey End\ntext \"Ai\"\n";
        for (int i = 0; i <= kBatch - rows; ++i) steps += std::string(i ? "wait 600\n" : "") + "click " + arrow + "\n";
        script(steps + (flags ? "sheet finish\n" : "sheet ok\n"));
        p.control().field.set(0);
        call(p, kActionDisplay);
        answer_all();
        EXPECT_EQ(asked, (std::vector<int>{kBatch})) << "the arrows scroll into the next batch";
        EXPECT_EQ(p.event(), 8020);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(note), 8), "FirstAi ");
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest::panel_gen
