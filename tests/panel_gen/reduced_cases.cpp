// Faults the panel generator found, each reduced to a small case: the
// person's steps on a popup and the events the program must get. A case
// whose fault is not mended yet is named DISABLED_ with its fault's mark in
// the generator's table of pending rows; the integrator enables it with the
// mend.
#include <gtest/gtest.h>

#include "qvplat/clipboard.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panel_gen/gen_model.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest::panel_gen {
namespace {

using namespace qv::panel;

// A popup with the menu bar File > Open (event 5), a plain edit (field 1,
// id 101), a check box (2, id 102) and the push buttons OK (77, id 103) and
// Two (78, id 104).
Panel menu_popup(bool escape = false, bool context = false, int height = 120, unsigned char kind = 'A',
                 uint16_t options = 0) {
    PanelBuilder b("REDU", kPanelPopup);
    b.title({"Reduced"}).working_set(1).window(10, 10, 220, height).fields(2).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    if (escape) b.add_menu({.use_mark = 'K', .level = 1, .event = 88, .accelerator = 7});
    int clear = context ? b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 1}, {"Clear"}) : 0;
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
    b.add_control({.type = kControlEdit, .field_number = 1, .menu_number = static_cast<int16_t>(clear), .x = 10,
                   .y = 10, .width = 80, .height = 12, .style = kTabStop | kBorder, .value_length = 6,
                   .format_kind = kind, .options = options});
    b.add_control({.type = kControlCheckBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(two), .x = 60, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Two"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[1], "0", 1);
    return p;
}

// The first control of a popup: a combo box of `style` (field 1, id 101)
// holding Alpha, Beta and Gamma, eight characters each.
void add_first_combo(PanelBuilder& b, int32_t style, uint16_t options = 0) {
    b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 60,
                   .style = kTabStop | style, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A', .options = options});
}

// The popup of `b` with its combo box's items and `value` (eight characters).
Panel with_first_combo(PanelBuilder& b, const char* value) {
    BuiltPanel items = b.build();
    put_list(items, 1, {"Alpha", "Beta", "Gamma"}, 8, "");
    Panel p{items};
    std::memcpy(p.items.panel4.data() + p.items.values[0], value, 8);
    return p;
}

// After a popup's first combo box: the push buttons Two (menu item `two`,
// next in the tab order) and OK (menu item `ok`, the default).
void add_two_and_default_ok(PanelBuilder& b, int two, int ok) {
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(two), .x = 10, .y = 95,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Two"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 60, .y = 95,
                   .width = 40, .height = 14, .style = kTabStop | 0x0001 /* BS_DEFPUSHBUTTON */},
                  {"OK"});
}

class ReducedCases : public ManagerTest {
protected:
    // The events of the program's Display calls while the person takes `steps`.
    std::vector<int16_t> events(const std::string& steps, int calls, bool escape = false, bool context = false,
                                int height = 120, unsigned char kind = 'A', const std::string& popup_answers = "") {
        Panel main = main_panel();
        Panel p = menu_popup(escape, context, height, kind);
        start_over_with(main, p);
        script(steps);
        if (!popup_answers.empty()) write_file(home_ / "script" / "popupmenu", popup_answers);
        std::vector<int16_t> got;
        for (int i = 0; i < calls; ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        call(p, kActionClose);
        return got;
    }
};

TEST_F(ReducedCases, AltLetterOpensTheMenuBar) {
    EXPECT_EQ(events("click 101\nkey Alt+F\nkey O\nclick 103\n", 2), (std::vector<int16_t>{5, 77}));
    EXPECT_EQ(events("click 102\nkey Alt+F\nkey O\nclick 103\n", 2), (std::vector<int16_t>{5, 77}));
    EXPECT_EQ(events("rclick 104\nclick 101\nkey Alt+F\nkey O\nclick 103\n", 2), (std::vector<int16_t>{5, 77}));
    EXPECT_EQ(events("click 104\nclick 101\nkey Alt+F\nkey O\nclick 103\n", 3), (std::vector<int16_t>{78, 5, 77}));
    EXPECT_EQ(events("dblclick 102\nkey Alt+F\nkey O\nclick 103\n", 2), (std::vector<int16_t>{5, 77})) << "A";
    EXPECT_EQ(events("click 101\nrclick 104\nkey Alt+F\nkey O\nclick 103\n", 2), (std::vector<int16_t>{5, 77})) << "B";
    EXPECT_EQ(events("click 101\ndblclick 101\nkey Alt+F\nkey O\nclick 103\n", 2), (std::vector<int16_t>{5, 77})) << "C";
    EXPECT_EQ(events("click 104\nkey Alt+F\nkey O\nclick 103\n", 3), (std::vector<int16_t>{78, 5, 77})) << "D";
}

// The person's answer to a context menu they open later waits in the script
// while they work the menu bar by its letters: the File menu is theirs to
// work with the keys, and the answer stays for the context menu it names.
TEST_F(ReducedCases, AnswerForALaterContextMenuLeavesTheMenuBarToTheKeys) {
    EXPECT_EQ(events("key Alt+F\nkey O\nclick 103\n", 2, false, true, 120, 'A', "Clear\n"),
              (std::vector<int16_t>{5, 77}));
    EXPECT_EQ(events("key Alt+F\nkey O\nrclick 101\nclick 103\n", 3, false, true, 120, 'A', "Clear\n"),
              (std::vector<int16_t>{5, 41, 77}));
}

// The person's answer naming the File menu's command (as the menu shows it,
// without the blanks the panel's item text carries before its accelerator)
// chooses it when Alt+F opens that menu; the click after it is OK's.
TEST_F(ReducedCases, AnAnswerNamingAMenuBarCommandChoosesIt) {
    EXPECT_EQ(events("key Alt+F\nclick 103\n", 2, false, false, 120, 'A', "Open\n"), (std::vector<int16_t>{5, 77}));
    EXPECT_EQ(events("key Alt+F\nrclick 101\nclick 103\n", 3, false, true, 120, 'A', "Open\nClear\n"),
              (std::vector<int16_t>{5, 41, 77}));
}

// A right click on a push button asks for the button's context menu, which
// holds nothing: no menu is shown, so the person's answer stays for the
// edit's context menu they open next.
TEST_F(ReducedCases, AnEmptyContextMenuLeavesThePersonsAnswerForTheNextMenu) {
    EXPECT_EQ(events("rclick 103\nrclick 101\nclick 104\n", 1, false, true, 120, 'A', "Clear\n"),
              (std::vector<int16_t>{41}));
}

// A value cut to a numeric field, then a command from the field's context
// menu: the read-back warns and the field shows the value as stored. The
// field fails no check after that, so an accelerator pressed next, in the
// field or after the focus has left it, gives its event.
TEST_F(ReducedCases, AnAcceleratorAfterACutValueAndAContextMenuGivesItsEvent) {
    for (const char* how : {"key Shift+F10\n", "rclick 101\n"})
        for (const char* then : {"", "click 102\n"}) {
            SCOPED_TRACE(std::string(how) + then);
            PanelBuilder b("REDC", kPanelPopup);
            b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2);
            b.add_menu({.use_mark = '9', .level = 1, .event = 5, .accelerator = 479});  // Ctrl+O
            const int clear = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 1}, {"Clear"});
            const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
            // Six digits, no decimals, unsigned, filled with "*".
            const int mask = b.add_mask(std::string("\x20\0\0\0*\0\0\0", 8));
            b.add_control({.type = kControlEdit, .field_number = 1, .menu_number = static_cast<int16_t>(clear), .x = 10,
                           .y = 10, .width = 80, .height = 12, .style = kTabStop | kBorder, .value_length = 6,
                           .format_kind = 0, .mask_number = static_cast<unsigned char>(mask), .options = 0x0080});
            b.add_control({.type = kControlCheckBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                           .style = kTabStop | 3, .value_length = 1},
                          {"Urgent"});
            b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                           .width = 40, .height = 14, .style = kTabStop},
                          {"OK"});
            Panel p{b.build()};
            std::memcpy(p.items.panel4.data() + p.items.values[0], "043410", 6);
            std::memcpy(p.items.panel4.data() + p.items.values[1], "0", 1);
            Panel main = main_panel();
            start_over_with(main, p);
            script(std::string("click 101\nkey Home\nkey Shift+End\ntext \"78447430\"\n") + how + then +
                   "key Ctrl+O\nclick 103\n");
            write_file(home_ / "script" / "popupmenu", "Clear\n");
            std::vector<int16_t> got;
            // The program waits for the next event with Activate, which
            // does not show the panel's values again.
            for (int16_t request : {kActionDisplay, kActionActivate, kActionDisplay}) {
                call(p, request);
                got.push_back(p.event());
            }
            EXPECT_EQ(got, (std::vector<int16_t>{41, 5, 77}));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6), "447430");
            call(p, kActionClose);
        }
}

// An edit without a context menu of the panel's shows its own menu (Undo,
// Cut, Copy, Paste, Delete, Select All): what the person pastes from it goes
// through the field's check of typed characters as Ctrl+V does; the panel's
// default context menu stays for a click beside the fields.
TEST_F(ReducedCases, AnEditWithoutAContextMenuShowsItsOwn) {
    struct Case {
        const char* clipboard;
        const char* steps;
        const char* answers;
        unsigned char kind;
        const char* value;
        int beeps;
        uint16_t options = 0;
    } cases[] = {
        {"", "click 101\ntext \"ab\"\nkey Home\nkey Shift+End\nkey Ctrl+C\nkey End\nrclick 101\nclick 103\n", "Paste",
         'A', "abab  ", 0},
        {"", "click 101\ntext \"ab\"\nkey Home\nkey Shift+End\nkey Shift+F10\ntext \"c\"\nkey Apps\nclick 103\n",
         "Cut\nPaste", 'A', "cab   ", 0},
        {"", "click 101\ntext \"ab\"\nrclick 101\ntext \"x\"\nclick 103\n", "Select All", 'A', "x     ", 0},
        // With the keep-contents option too (the field keeps its text when the focus enters it).
        {"", "click 101\ntext \"ab\"\nrclick 101\ntext \"x\"\nclick 103\n", "Select All", 'A', "x     ", 0, 0x0800},
        {"4x", "click 101\ntext \"5\"\nrclick 101\nclick 103\n", "Paste", '9', "5     ", 1},
        {"42", "click 101\ntext \"5\"\nrclick 101\nclick 103\n", "Paste", '9', "542   ", 0},
    };
    auto beeps = [] {
        int count = 0;
        for (const std::string& line : qvplat::read_ui_journal()) count += line.find("\tbeep") != std::string::npos;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Panel main = main_panel();
        Panel p = menu_popup(false, false, 120, c.kind, c.options);
        start_over_with(main, p);
        if (*c.clipboard) {
            ASSERT_TRUE(win::OpenClipboard(0));
            win::EmptyClipboard();
            win::HANDLE block = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<win::DWORD>(std::strlen(c.clipboard) + 1));
            std::memcpy(qvplat::address_pointer(win::GlobalLock(block)), c.clipboard, std::strlen(c.clipboard) + 1);
            win::GlobalUnlock(block);
            win::SetClipboardData(win::CF_TEXT, block);
            win::CloseClipboard();
        }
        script(c.steps);
        write_file(home_ / "script" / "popupmenu", std::string(c.answers) + "\n");
        const int beeps_before = beeps();
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6), c.value);
        EXPECT_EQ(beeps() - beeps_before, c.beeps) << "refusals";
        call(p, kActionClose);
    }
}

// The Enter that chooses a menu command (F10, Down, Enter) is the menu's:
// it types no line break into the multi-line edit that has the focus.
TEST_F(ReducedCases, TheEnterThatChoosesAMenuCommandTypesNothing) {
    PanelBuilder b("REDM", kPanelPopup);
    b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlMultiLine, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 30,
                   .style = kTabStop | kBorder | 0x0004 | 0x1000, .value_length = 8, .format_kind = 'A'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "ab      ", 8);
    Panel main = main_panel();
    start_over_with(main, p);
    script("click 101\nkey End\nkey F10\nkey Down\nkey Enter\nclick 102\n");
    std::vector<int16_t> got;
    for (int i = 0; i < 2; ++i) {
        call(p, kActionDisplay);
        got.push_back(p.event());
    }
    EXPECT_EQ(got, (std::vector<int16_t>{5, 77}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 8), "ab      ");
    call(p, kActionClose);
}

// A key that a selector button takes as an accelerator (Esc, Ctrl+O) gives
// the accelerator's event alone: its character goes no further, so a
// selector that reports typed characters records no 2048 + character for it.
TEST_F(ReducedCases, AnAcceleratorKeyOnASelectorGivesNoTypedCharacter) {
    PanelBuilder b("REDS", kPanelPopup);
    b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 88, .accelerator = 7});
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlSelector, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 14,
                   .style = kTabStop, .value_length = 6, .format_kind = 'A', .options = 0x0010});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "Pick  ", 6);
    Panel main = main_panel();
    start_over_with(main, p);
    script("key Esc\nkey Ctrl+O\ntext \"k\"\nclick 102\n");
    std::vector<int16_t> got;
    for (int i = 0; i < 4; ++i) {
        call(p, kActionDisplay);
        got.push_back(p.event());
    }
    EXPECT_EQ(got, (std::vector<int16_t>{88, 5, 2048 + 'k', 77}));
    call(p, kActionClose);
}

// A selector button hidden while its value is blank gives up the focus the
// person left on it: the program blanks it and shows the panel again, and the
// focus goes on to the next control, so the person's Space presses OK and
// not the button no one sees; the same when the program hides the field.
TEST_F(ReducedCases, AControlHiddenByTheUpdateGivesUpTheFocus) {
    for (const bool by_protection : {false, true}) {
        SCOPED_TRACE(by_protection ? "hidden by its protection" : "hidden when blank");
        PanelBuilder b("REDH", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1);
        const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlSelector, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 14,
                       .style = kTabStop, .value_length = 6, .format_kind = 'A', .options = 0x0020});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], "Pick  ", 6);
        Panel main = main_panel();
        start_over_with(main, p);
        script("click 101\nkey Space\n");
        call(p, kActionDisplay);
        const int16_t selector_event = p.event();
        EXPECT_NE(selector_event, 77);
        if (by_protection) p.items.panel1[static_cast<size_t>(p.items.attribute_area + 3)] = 'I';
        else std::memcpy(p.items.panel4.data() + p.items.values[0], "      ", 6);
        call(p, kActionDisplay);
        win::HWND selector = win::GetDlgItem(p.window(), 101);
        EXPECT_FALSE(win::IsWindowVisible(selector));
        EXPECT_NE(win::GetFocus(), selector);
        EXPECT_EQ(p.event(), 77) << "the Space reached the hidden selector (its event " << selector_event << ")";
        call(p, kActionClose);
    }
}

// A panel whose only tab stop is a selector hidden while blank: the panel,
// given the focus as the selector is hidden, keeps it rather than handing it
// back to the control it had last, which no one can see.
TEST_F(ReducedCases, APanelGivenTheFocusPassesOverItsHiddenControl) {
    PanelBuilder b("REDH", kPanelPopup);
    b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2);
    b.add_control({.type = kControlSelector, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 14,
                   .style = kTabStop, .value_length = 6, .format_kind = 'A', .options = 0x0020});
    b.add_control({.type = kControlImage, .field_number = 2, .x = 100, .y = 10, .width = 40, .height = 30,
                   .style = 0x0100, .value_length = 20});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "Pick  ", 6);
    Panel main = main_panel();
    start_over_with(main, p);
    script("click 101\nclick 102\n");
    call(p, kActionDisplay);
    std::memcpy(p.items.panel4.data() + p.items.values[0], "      ", 6);
    call(p, kActionDisplay);
    win::HWND selector = win::GetDlgItem(p.window(), 101);
    EXPECT_FALSE(win::IsWindowVisible(selector));
    EXPECT_NE(win::GetFocus(), selector) << "the focus on the hidden selector";
    call(p, kActionClose);
}

// A tree's label edit takes no more characters than the item's text holds:
// the label the person sees after Enter is the one the program gets.
TEST_F(ReducedCases, ATreesLabelEditTakesNoMoreThanTheItemHolds) {
    PanelBuilder b("REDT", kPanelPopup);
    b.title({"Reduced"}).working_set(1).window(10, 10, 220, 140).fields(1).own_menu(1);
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlTreeView, .field_number = 1, .x = 10, .y = 10, .width = 100, .height = 56,
                   .style = kTabStop | kBorder | 0x0007 | 0x0008, .value_length = 4, .data_length = 2 + 3 * 12,
                   .extension = tree_descriptor(3, 8, 0)});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "0002", 4);
    put_tree(p.items, 1, {{0, "Red"}, {0, "Green"}, {0, "Blue"}}, 8);
    Panel main = main_panel();
    start_over_with(main, p);
    script("key F2\ntext \"Turquoise\"\nkey Enter\nclick 102\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77);
    const size_t green = static_cast<size_t>(p.items.data_areas[0]) + 2 + 3 + 11 + 3;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel3.data() + green), 8), "Turquois");
    EXPECT_EQ(tree_shown_labels(p.window(), 101), "Red\nTurquois\nBlue\n");
    call(p, kActionClose);
}

// A field of kind "S" (digits filled from the right through its template)
// that the person clears holds zeros, as every "S" value left short of its
// length does; a blank in it would be no digit for the program's item.
TEST_F(ReducedCases, AClearedRightFilledTemplateFieldHoldsZeros) {
    Panel main = main_panel();
    Panel p = [] {
        PanelBuilder b("REDS", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1);
        const int mask = b.add_mask(std::string("\0####-###", 9));
        const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'S',
                       .mask_number = static_cast<unsigned char>(mask), .options = 0x0080});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel built{b.build()};
        std::memcpy(built.items.panel4.data() + built.items.values[0], "671729", 6);
        return built;
    }();
    start_over_with(main, p);
    script("click 101\nkey Home\nkey Shift+End\nkey Delete\nclick 102\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6), "000000");
    char shown[32] = {};
    win::GetWindowTextA(win::GetDlgItem(p.window(), 101), shown, sizeof shown);
    EXPECT_STREQ(shown, "000-000") << "the field shows its zeros";
    call(p, kActionClose);
}

// A negative amount shown with its sign after a blank ("96,868 -"): the
// person deletes the sign and leaves the field, which then shows the stored
// positive amount as its mask formats it, without the blank that stood
// before the sign; a Back at its end then takes the last digit.
TEST_F(ReducedCases, ANumericFieldShowsItsFormattedValueAfterTheSignIsDeleted) {
    Panel main = main_panel();
    Panel p = [] {
        PanelBuilder b("REDN", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2);
        // No decimals, the sign after the number and a blank before it.
        const int mask = b.add_mask(std::string("\x05\0\0\0\0\0\0\0", 8));
        const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 0,
                       .mask_number = static_cast<unsigned char>(mask), .options = 0x0080});
        b.add_control({.type = kControlCheckBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                       .style = kTabStop | 3, .value_length = 1},
                      {"Urgent"});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel built{b.build()};
        std::memcpy(built.items.panel4.data() + built.items.values[0], "09686x", 6);  // -96868
        std::memcpy(built.items.panel4.data() + built.items.values[1], "0", 1);
        return built;
    }();
    start_over_with(main, p);
    script("click 101\nkey End\nkey Back\nclick 102\nclick 101\nkey End\nkey Back\nclick 103\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6), "009686");
    char shown[32] = {};
    win::GetWindowTextA(win::GetDlgItem(p.window(), 101), shown, sizeof shown);
    EXPECT_STREQ(shown, "9,686");
    call(p, kActionClose);
}

// A popup with the menu bar File > Open (event 5, Ctrl+O), the accelerator
// Alt+F6 (event 6), a HOT edit (field 1, id 101), a drop-down combo box
// (field 2, id 102; Alpha, Beta, Gamma) and OK (77, id 103).
Panel hot_combo_popup() {
    PanelBuilder b("REDC", kPanelPopup);
    b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.use_mark = '9', .level = 1, .event = 6, .accelerator = 89 + 61});  // Alt+F6
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x8000});
    b.add_control({.type = kControlComboBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 60,
                   .style = kTabStop | 2, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    BuiltPanel items = b.build();
    put_list(items, 2, {"Alpha", "Beta", "Gamma"}, 8, "");
    return {items};
}

// After a menu command or an accelerator the program moves the focus at
// its next Display; with an Activate it stays, and the person leaving the
// HOT field for the edit of a combo box leaves it by the mouse: the field
// gives its HOT event. The press on the combo's edit was never seen as the
// person's, so the field was taken as left by the program and gave none.
TEST_F(ReducedCases, AHotFieldLeftForAComboBoxsEditAfterAMenuCommandGivesItsEvent) {
    for (const char* command : {"key Ctrl+O\n", "key Alt+F\nkey O\n"}) {
        SCOPED_TRACE(command);
        Panel main = main_panel();
        Panel p = hot_combo_popup();
        start_over_with(main, p);
        script(std::string(command) + "click 102@10,5\nclick 103\n");
        std::vector<int16_t> got;
        for (const int16_t request : {kActionDisplay, kActionActivate, kActionActivate}) {
            call(p, request);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, (std::vector<int16_t>{5, 1001, 77}));
        call(p, kActionClose);
    }
}

// An accelerator pressed in a HOT field is the field's key: the key that
// reaches it blanks the mark of a focus moved by the program, and the
// accelerator's event sets none, so after the program's Activate the field
// left by Tab gives its HOT event. A command of the menu bar marks the focus
// as the program's, and the Tab gives none, unless the program's
// Display/Return (an update of the panel, as a Display's) ended the mark.
TEST_F(ReducedCases, AHotFieldLeftByTabAfterAnAcceleratorGivesItsEvent) {
    struct Case {
        const char* command;
        std::vector<int16_t> requests;
        std::vector<int16_t> events;
    };
    const Case cases[] = {
        {"key Ctrl+O\n", {kActionDisplay, kActionActivate, kActionDisplay}, {5, 1001, 77}},
        {"key Alt+F6\n", {kActionDisplay, kActionActivate, kActionDisplay}, {6, 1001, 77}},
        {"key Alt+F\nkey O\n", {kActionDisplay, kActionActivate}, {5, 77}},
        {"key Alt+F\nkey O\n", {kActionDisplay, kActionDisplayReturn, kActionActivate, kActionDisplay},
         {5, 0, 1001, 77}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << c.requests.size() << " calls");
        Panel main = main_panel();
        Panel p = hot_combo_popup();
        start_over_with(main, p);
        script(std::string("click 101\n") + c.command + "key Tab\nclick 103\n");
        std::vector<int16_t> got;
        for (const int16_t request : c.requests) {
            call(p, request);
            got.push_back(request == kActionDisplayReturn ? int16_t{0} : p.event());
        }
        EXPECT_EQ(got, c.events);
        call(p, kActionClose);
    }
}

// An overtype field switched to inserting by Insert types over again once a
// modal popup of the program's has taken the focus from it and given it
// back: the field's focus change saves the typing mode and sets overtype.
// Without the popup the field keeps inserting.
TEST_F(ReducedCases, AnOvertypeFieldTypesOverAgainAfterAModalPopup) {
    for (bool popup : {true, false}) {
        SCOPED_TRACE(popup ? "modal popup" : "no popup");
        Panel main = main_panel();
        Panel p = menu_popup(false, false, 120, 'A', option_bit(kOptOvertype));
        std::memcpy(p.items.panel4.data() + p.items.values[0], "abc   ", 6);
        Panel over{build_over()};
        start_over_with(main, p);
        script(std::string("click 101\nkey Insert\nkey Ctrl+O\n") + (popup ? "click 101\n" : "") +
               "click 101\nkey Home\ntext \"X\"\nclick 103\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 5);
        if (popup) {
            call(over, kActionDisplayReturn);
            call(over, kActionDisplay);
            EXPECT_EQ(over.event(), 99);
            call(over, kActionClose);
        }
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6),
                  popup ? "Xbc   " : "Xabc  ");
        call(p, kActionClose);
    }
}

// An Alt+F-key accelerator gives its event whichever control has the focus:
// a combo box of each style (the focus in its edit where it has one), an
// edit, a push button. In a combo box's edit the key was lost.
TEST_F(ReducedCases, AnAltFunctionKeyAcceleratorReachesItsEventFromEveryControl) {
    struct Case {
        const char* name;
        int32_t combo_style;
        const char* focus;
    };
    const Case cases[] = {{"simple combo box", 1, "click 102@10,5\n"},
                          {"drop-down combo box", 2, "click 102@10,5\n"},
                          {"drop-down list", 3, "click 101\nkey Tab\n"},
                          {"edit", 2, "click 101\n"},
                          {"push button", 2, "click 101\nkey Tab\nkey Tab\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBuilder b("REDA", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2);
        b.add_menu({.use_mark = '9', .level = 1, .event = 6, .accelerator = 89 + 61});  // Alt+F6
        b.add_menu({.use_mark = '9', .level = 1, .event = 5, .accelerator = 479});      // Ctrl+O
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x0080});
        b.add_control({.type = kControlComboBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 60,
                       .style = kTabStop | c.combo_style, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                       .extension = list_descriptor(3, 8), .format_kind = 'A'});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 95,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        BuiltPanel items = b.build();
        put_list(items, 2, {"Alpha", "Beta", "Gamma"}, 8, "");
        Panel main = main_panel();
        Panel p{items};
        start_over_with(main, p);
        script(std::string(c.focus) + "key Ctrl+O\nkey Alt+F6\nclick 103\n");
        std::vector<int16_t> got;
        for (int i = 0; i < 3; ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, (std::vector<int16_t>{5, 6, 77}));
        call(p, kActionClose);
    }
}

// A key that is an accelerator gives its event and types nothing into a
// combo box: Shift+A does not choose Alpha in a drop-down list, and
// Backspace and Space keep the text of a box's edit.
struct ComboKeyCase {
    int32_t style;
    const char* key;
    int16_t accelerator;
    int16_t event;
};

class ComboKeys : public ReducedCases {
protected:
    void check(const ComboKeyCase& c) {
        SCOPED_TRACE(std::string(c.key) + " in a box of style " + std::to_string(c.style));
        PanelBuilder b("REDK", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1);
        b.add_menu({.use_mark = '9', .level = 1, .event = c.event, .accelerator = c.accelerator});
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        add_first_combo(b, c.style);
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 95,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel main = main_panel();
        Panel p = with_first_combo(b, "Beta    ");
        start_over_with(main, p);
        script(std::string(c.style == 3 ? "" : "click 101@10,5\nkey End\n") + "key " +
               c.key + "\nclick 102\n");
        std::vector<int16_t> got;
        for (int i = 0; i < 2; ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, (std::vector<int16_t>{c.event, 77}));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 8),
                  "Beta    ");
        call(p, kActionClose);
    }
};

TEST_F(ComboKeys, AnAcceleratorKeyChoosesNothingInADropDownList) { check({3, "Shift+A", 7 * 89 + 20, 9}); }

TEST_F(ComboKeys, AnAcceleratorKeyTypesNothingIntoAComboBoxsEdit) {
    for (const ComboKeyCase& c : {ComboKeyCase{1, "Space", 16, 8}, ComboKeyCase{2, "Space", 16, 8},
                                  ComboKeyCase{2, "Backspace", 1, 7}})
        check(c);
}

// Enter bound by the program (a key without a menu item) beside OK as the
// default push button, pressed in a date picker's open calendar or a
// drop-down list's open list: the program gets the key's event, and the
// calendar or the list still chooses, so OK then reads the day or item the
// person chose.
TEST_F(ReducedCases, AnEnterKeyOfThePanelInAnOpenCalendarOrListStillChooses) {
    struct Case {
        const char* name;
        bool picker;
        const char* steps;
        const char* before;
        const char* chosen;
    };
    const Case cases[] = {
        {"calendar", true, "click 101\nkey Alt+Down\nkey Right\nkey Enter\nclick 102\n", "20240105", "20240106"},
        {"drop-down list", false, "click 101\nkey Down\nkey Enter\nclick 102\n", "Alpha   ", "Beta    "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBuilder b("REDE", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1);
        b.add_menu({.use_mark = '9', .level = 1, .event = 31, .accelerator = 6});  // Enter
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        if (c.picker) {
            const int date = b.add_mask(std::string("\x80\0" "XXXXXXXX", 10));
            b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 100, .height = 12,
                           .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                           .mask_number = static_cast<unsigned char>(date)});
        } else {
            b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 60,
                           .style = kTabStop | 3, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                           .extension = list_descriptor(3, 8), .format_kind = 'A'});
        }
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 95,
                       .width = 40, .height = 14, .style = kTabStop | 0x0001 /* BS_DEFPUSHBUTTON */},
                      {"OK"});
        BuiltPanel items = b.build();
        if (!c.picker) put_list(items, 1, {"Alpha", "Beta", "Gamma"}, 8, "S");
        Panel main = main_panel();
        Panel p{items};
        std::memcpy(p.items.panel4.data() + p.items.values[0], c.before, 8);
        start_over_with(main, p);
        script(c.steps);
        std::vector<int16_t> got;
        for (int i = 0; i < 2; ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, (std::vector<int16_t>{31, 77}));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 8), c.chosen);
        call(p, kActionClose);
    }
}

// F1 in an edit is the help key: the window manager takes its event for
// itself (the program's call goes on waiting), and the text typed so far is
// taken into the field. The person typing on finds the caret where it was:
// "ab", Left, F1, "c" gives "acb", in fields of the kinds A and C.
TEST_F(ReducedCases, TypingAfterTheHelpKeyGoesOnWhereTheCaretWas) {
    for (unsigned char kind : {'A', 'C'}) {
        SCOPED_TRACE(kind);
        Panel main = main_panel();
        Panel p = menu_popup(false, false, 120, kind);
        start_over_with(main, p);
        script("click 101\ntext \"ab\"\nkey Left\nkey F1\ntext \"c\"\nclick 103\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6),
                  "acb   ");
        call(p, kActionClose);
    }
}

// Enter in a HOT field presses OK, the default push button, whether or not
// the program binds Enter; after the program's Activate (which leaves the
// focus in the field) the person's Tab out of the field gives its HOT event.
// Bound, Enter's key wish held the field's next HOT event back until a focus
// change, so the Tab itself lost it.
TEST_F(ReducedCases, AHotFieldLeftAfterEnterPressedTheDefaultButtonGivesItsEvent) {
    for (bool bound : {false, true}) {
        SCOPED_TRACE(bound ? "Enter bound" : "Enter not bound");
        PanelBuilder b("REDH", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2);
        if (bound) b.add_menu({.use_mark = '9', .level = 1, .event = 31, .accelerator = 6});  // Enter
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x8000});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 30, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 95,
                       .width = 40, .height = 14, .style = kTabStop | 0x0001 /* BS_DEFPUSHBUTTON */},
                      {"OK"});
        Panel main = main_panel();
        Panel p{b.build()};
        start_over_with(main, p);
        script("click 101\ntext \"ab\"\nkey Enter\nkey Tab\nclick 103\n");
        std::vector<int16_t> got;
        for (int16_t request : {int16_t{kActionDisplay}, int16_t{kActionActivate}, int16_t{kActionDisplay}}) {
            call(p, request);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, (std::vector<int16_t>{77, 1001, 77}));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6), "ab    ");
        call(p, kActionClose);
    }
}


// A simple combo box (value length 8, "Amber") typed into after its text,
// then Enter, beside the push buttons Two (78), next in the tab order, and
// OK (77), the default. Typed short, Enter presses OK, which reads the box
// back. Typed full, the box moves the focus on to Two by autoskip before
// Enter is pressed, so Enter is Enter on Two: its event, or the event of
// Enter where the program binds the key (31).
TEST_F(ReducedCases, AComboBoxTypedFullMovesOnBeforeEnter) {
    struct Case {
        const char* name;
        bool bound;
        const char* typed;
        int16_t event;
        const char* value;
    };
    const Case cases[] = {{"typed short, Enter bound", true, "Oo", 77, "AmberOo "},
                          {"typed full, Enter bound", true, "OoB", 31, "AmberOoB"},
                          {"typed full, Enter not bound", false, "OoB", 78, "AmberOoB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBuilder b("REDF", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1);
        if (c.bound) b.add_menu({.use_mark = '9', .level = 1, .event = 31, .accelerator = 6});  // Enter
        const int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
        const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        add_first_combo(b, 1 /* CBS_SIMPLE */);
        add_two_and_default_ok(b, two, ok);
        Panel main = main_panel();
        Panel p = with_first_combo(b, "Amber   ");
        start_over_with(main, p);
        script(std::string("click 101@10,5\nkey End\ntext \"") + c.typed + "\"\nkey Enter\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), c.event);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 8), c.value);
        call(p, kActionClose);
    }
}

// A drop-down list that gives its selection event, beside Two (78) and OK
// (77), the default push button: the person's click opens the list, Down
// chooses another item (its event comes there) and Enter is still to come
// for the open list. Shown again as it stands, the panel's list takes the
// Enter; closed and made anew, the panel has its box closed, and the Enter
// presses OK.
TEST_F(ReducedCases, AnEnterLeftForAComboListMeetsTheBoxOfAPanelMadeAnew) {
    struct Case {
        const char* name;
        bool close_first;
        std::vector<int16_t> events;
    };
    const Case cases[] = {{"Display", false, {-4001, 78}}, {"Close and Display", true, {-4001, 77, 78}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBuilder b("REDL", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(1);
        const int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
        const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        add_first_combo(b, 3 /* CBS_DROPDOWNLIST */, option_bit(kOptSelectionEvent));
        add_two_and_default_ok(b, two, ok);
        Panel main = main_panel();
        Panel p = with_first_combo(b, "Beta    ");
        start_over_with(main, p);
        script("click 101\nkey Down\nkey Enter\nclick 102\n");
        std::vector<int16_t> got;
        for (size_t i = 0; i < c.events.size(); ++i) {
            if (c.close_first && i == 1) call(p, kActionClose);
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, c.events);
        call(p, kActionClose);
    }
}

// A HOT field with the entry event (field 2, id 102) after a plain edit of
// six characters (field 1, id 101) that moves the focus on when typed full,
// its value with a zero byte inside or without. The person in the HOT
// field clicks into the edit: the HOT field's event comes at that press.
// What is typed then fills the edit, whose autoskip brings the focus back
// into the HOT field: its entry event, at the program's next call.
TEST_F(ReducedCases, AHotFieldLeftForAFieldTypedFullGivesItsEventBeforeItsEntryAgain) {
    struct Case {
        const char* name;
        std::string value;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {{"a zero byte inside", std::string("R\0C   ", 6), "pCvxZ", "RpCvxZ"},
                          {"plain", "R     ", "pCvxZ", "RpCvxZ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBuilder b("REDZ", kPanelPopup);
        b.title({"Reduced"}).working_set(1).window(10, 10, 220, 120).fields(2);
        const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 30, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'A',
                       .options = option_bit(0) | option_bit(kOptEntryEvent)});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 80,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel main = main_panel();
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], c.value.data(), 6);
        start_over_with(main, p);
        script(std::string("click 102\nclick 101\nkey End\ntext \"") + c.typed + "\"\nclick 103\n");
        std::vector<int16_t> got;
        for (int i = 0; i < 4; ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, (std::vector<int16_t>{3002, 1002, 3002, 77}));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 6), c.stored);
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest::panel_gen
