// List boxes and combo boxes of every style keep the selection the
// application marks in their list areas, and a person's choice, across the
// displays that fill them again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

constexpr int32_t kListNotify = 0x0001, kMultipleSel = 0x0008, kExtendedSel = 0x0800;
constexpr int32_t kSimple = 1, kDropDown = 2, kDropDownList = 3;
constexpr int kListId = 101;

// CHOICE: the list or combo box under test (field 1) with the items Alpha,
// Beta and Gamma, of which the application marks Beta, and an OK button.
Panel choice_panel(int16_t type, int32_t style, bool timed = false) {
    PanelBuilder b("CHOICE", kPanelPopup);
    b.title({"Choice"}).working_set(1).window(10, 10, 200, 120).fields(1);
    if (timed) b.timer('2', 1);
    const bool combo = type == kControlComboBox;
    b.add_control({.type = type, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = combo ? 60 : 40,
                   .style = kTabStop | (combo ? 0 : kBorder) | style, .value_length = static_cast<int16_t>(combo ? 8 : 4),
                   .data_length = 2 + 3 + 3 * 8, .extension = list_descriptor(3, 8), .format_kind = 'A'});
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 110, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    put_list(p.items, 1, {"Alpha", "Beta", "Gamma"}, 8, std::string("\0S\0", 3));
    return p;
}

class ListSelectionTest : public ManagerTest {
protected:
    // The selection bytes of the list area, '.' for a zero byte.
    static std::string selection(Panel& p) {
        std::string marks;
        size_t at = static_cast<size_t>(p.items.data_areas[0]) + 2;
        for (size_t i = 0; i < 3; ++i) marks += p.items.panel3[at + i] ? static_cast<char>(p.items.panel3[at + i]) : '.';
        return marks;
    }
    // The items the control shows selected, by the same marks.
    static std::string shown_selection(Panel& p, bool combo, bool several) {
        win::HWND control = win::GetDlgItem(p.window(), kListId);
        std::string marks;
        auto current = win::SendMessageA(control, combo ? 0x0147 : 0x0188, 0, 0);  // CB_GETCURSEL, LB_GETCURSEL
        for (int i = 0; i < 3; ++i) {
            bool on = several ? win::SendMessageA(control, 0x0187, static_cast<win::WPARAM>(i), 0) > 0  // LB_GETSEL
                              : current == i;
            marks += on ? 'S' : '.';
        }
        return marks;
    }
    static std::string value(Panel& p, size_t length) {
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), length);
    }
};

TEST_F(ListSelectionTest, TheApplicationsSelectionAndAPersonsChoiceSurviveTheFills) {
    struct Case {
        const char* name;
        int16_t type;
        int32_t style;
        const char* after_choice;  // the marks once the person chose Gamma
    } cases[] = {
        {"single-selection list box", kControlListBox, kListNotify, "..S"},
        {"multiple-selection list box", kControlListBox, kListNotify | kMultipleSel, ".SS"},
        {"extended-selection list box", kControlListBox, kListNotify | kExtendedSel, "..S"},
        {"simple combo box", kControlComboBox, kSimple, "..S"},
        {"drop-down combo box", kControlComboBox, kDropDown, "..S"},
        {"drop-down list combo box", kControlComboBox, kDropDownList, "..S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool combo = c.type == kControlComboBox, several = !combo && (c.style & (kMultipleSel | kExtendedSel)) != 0;
        Panel main = main_panel();
        Panel p = choice_panel(c.type, c.style);
        start_over_with(main, p);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("display " + std::to_string(round));
            EXPECT_EQ(selection(p), ".S.");
            EXPECT_EQ(shown_selection(p, combo, several), ".S.");
            if (combo) {
                EXPECT_EQ(value(p, 8), "Beta    ") << "the chosen item is the field's value";
            }
            call(p, kActionDisplayReturn);
        }
        script("select " + std::to_string(kListId) + " 2\nclick \"OK\"\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        EXPECT_EQ(selection(p), c.after_choice);
        if (combo) {
            EXPECT_EQ(value(p, 8), "Gamma   ");
        }
        call(p, kActionDisplayReturn);
        EXPECT_EQ(selection(p), c.after_choice) << "the next display keeps the person's choice";
        EXPECT_EQ(shown_selection(p, combo, several), c.after_choice);
        if (combo) {
            EXPECT_EQ(value(p, 8), "Gamma   ");
        }
    }
}

// The panel timer fires after the person chose Gamma and the program
// answers its event with a Display, as a clock or a poll does: the choice,
// which no event has read back yet, is still the person's when OK reads it.
TEST_F(ListSelectionTest, APersonsChoiceSurvivesTheDisplayThatAnswersTheTimer) {
    struct Case {
        const char* name;
        int16_t type;
        int32_t style;
        const char* after_choice;
    } cases[] = {
        {"single-selection list box", kControlListBox, kListNotify, "..S"},
        {"multiple-selection list box", kControlListBox, kListNotify | kMultipleSel, ".SS"},
        {"extended-selection list box", kControlListBox, kListNotify | kExtendedSel, "..S"},
        {"simple combo box", kControlComboBox, kSimple, "..S"},
        {"drop-down combo box", kControlComboBox, kDropDown, "..S"},
        {"drop-down list combo box", kControlComboBox, kDropDownList, "..S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool combo = c.type == kControlComboBox, several = !combo && (c.style & (kMultipleSel | kExtendedSel)) != 0;
        Panel main = main_panel();
        Panel p = choice_panel(c.type, c.style, true);
        start_over_with(main, p);
        script("select " + std::to_string(kListId) + " 2\nwait 1000\nclick \"OK\"\n");
        call(p, kActionDisplay);
        ASSERT_EQ(p.event(), kEventTimer);
        EXPECT_EQ(shown_selection(p, combo, several), c.after_choice) << "before the program's answer";
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        EXPECT_EQ(selection(p), c.after_choice);
        if (combo) {
            EXPECT_EQ(value(p, 8), "Gamma   ");
        }
        call(p, kActionClose);
    }
}

// A combo box whose item is longer than its field: choosing the item the
// field already holds (cut between two characters, "Caf" of "Café") changes
// nothing, so the field is not marked changed and gives no selection event.
TEST_F(ListSelectionTest, ChoosingTheItemTheFieldHoldsCutChangesNothing) {
    PanelBuilder b("CHOICE", kPanelPopup);
    b.title({"Choice"}).working_set(1).window(10, 10, 200, 120).fields(1);
    b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 60,
                   .style = kTabStop | kDropDownList, .value_length = 4, .data_length = 2 + 2 + 2 * 8,
                   .extension = list_descriptor(2, 8), .format_kind = 'A', .options = 0x0200});
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 110, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    put_list(p.items, 1, {"Caf\xC3\xA9", "Tea"}, 8, std::string("\0\0", 2));
    std::memcpy(p.items.panel4.data() + p.items.values[0], "Caf ", 4);
    Panel main = main_panel();
    start_over_with(main, p);
    script("select " + std::to_string(kListId) + " 0\nclick \"OK\"\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77) << "no selection event before the OK";
    EXPECT_EQ(value(p, 4), "Caf ");
    EXPECT_NE(p.items.panel1[static_cast<size_t>(p.items.attribute_area + 4)], 'M') << "the field is not changed";
}

}  // namespace
}  // namespace qvtest
