// The typing mode an overtype field takes while it has the focus goes back
// when the field is left, also when its panel is closed with the focus still
// in it: the next panel's fields insert what is typed.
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

class TypingModeTest : public ManagerTest {
protected:
    // A popup of one 4-character edit (field 1) with the given options and an
    // OK button (event 77).
    static Panel one_field(const char* name, uint16_t options, unsigned char mask, PanelBuilder& b) {
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.title({name}).working_set(1).window(10, 10, 200, 80).fields(1);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 100, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .mask_number = mask,
                       .options = options});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 5, .y = 50,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], "1234", 4);
        return p;
    }
    std::string field(Panel& p) { return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 4); }
};

constexpr uint16_t kNoAutoskip = 0x0080, kOvertype = 0x0002;

TEST_F(TypingModeTest, AnOvertypeFieldClosedWithTheFocusGivesInsertModeBack) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    // The panel shown once before, as a program shows its panels again.
    PanelBuilder first("OVER", kPanelPopup);
    Panel before = one_field("OVER", kNoAutoskip, 0, first);
    call(before, kActionDisplayReturn);
    call(before, kActionClose);

    // Typed over the template's hyphen: the person answers the warning and
    // the focus comes back to the field, where it stays as the program
    // closes the panel.
    PanelBuilder over_builder("OVER", kPanelPopup);
    const auto mask = static_cast<unsigned char>(over_builder.add_mask(std::string("\0#", 2) + "##-##"));
    Panel over = one_field("OVER", kNoAutoskip | kOvertype, mask, over_builder);
    call(over, kActionDisplayReturn);
    script("click 101\nkey Home\nkey Right\nkey Right\ntext \"9\"\nclick 102\n");
    call(over, kActionDisplay);
    ASSERT_EQ(field(over), "1293") << "the warned, cut value";
    ASSERT_EQ(win::GetFocus(), win::GetDlgItem(over.window(), 101));
    call(over, kActionClose);

    PanelBuilder plain_builder("PLAIN", kPanelPopup);
    Panel plain = one_field("PLAIN", kNoAutoskip, 0, plain_builder);
    call(plain, kActionDisplayReturn);
    script("click 101\nkey Home\ntext \"9\"\nkey Back\nclick 102\n");
    call(plain, kActionDisplay);
    EXPECT_EQ(plain.event(), 77);
    EXPECT_EQ(field(plain), "1234") << "a character typed and taken back in a field that inserts";
    call(plain, kActionClose);
}

// Overtype replaces the character after the caret whole: a letter of two
// bytes (é) typed over by "e" leaves no half of it in the field.
TEST_F(TypingModeTest, OvertypeReplacesACharacterBeyondAsciiWhole) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("OVERUTF", kPanelPopup);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.title({"OVERUTF"}).working_set(1).window(10, 10, 200, 80).fields(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 100, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A',
                   .options = kNoAutoskip | kOvertype});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 5, .y = 50,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel over{b.build()};
    std::memcpy(over.items.panel4.data() + over.items.values[0], "Caf\xC3\xA9!", 6);
    call(over, kActionDisplayReturn);
    script("click 101\nkey Home\nkey Right\nkey Right\nkey Right\ntext \"e\"\nclick 102\n");
    call(over, kActionDisplay);
    EXPECT_EQ(over.event(), 77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(over.items.panel4.data() + over.items.values[0]), 6),
              "Cafe! ");
    call(over, kActionClose);
}

// Insert switches between insert and overtype; Ctrl+Insert and Shift+Insert
// (an edit's copy and paste keys) do not: a character typed after them goes
// between the others, none is lost.
TEST_F(TypingModeTest, InsertWithCtrlOrShiftKeepsInsertMode) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    struct Case {
        const char* keys;
        const char* field;
    };
    const Case cases[] = {
        {"key Ctrl+Insert\n", "9123"},
        {"key Shift+Insert\n", "9123"},
        {"key Insert\n", "923 "},  // last: the mode it leaves is overtype
    };
    for (const Case& k : cases) {
        PanelBuilder b("INSKEYS", kPanelPopup);
        Panel p = one_field("INSKEYS", kNoAutoskip, 0, b);
        std::memcpy(p.items.panel4.data() + p.items.values[0], "123 ", 4);
        call(p, kActionDisplayReturn);
        script(std::string("click 101\nkey Home\n") + k.keys + "text \"9\"\nclick 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77) << k.keys;
        EXPECT_EQ(field(p), k.field) << k.keys;
        call(p, kActionClose);
    }
}

// The older clipboard keys of a field: Ctrl+Insert copies, Shift+Insert
// pastes (through the field's paste check), Shift+Delete cuts.
TEST_F(TypingModeTest, InsertAndDeleteWithShiftOrCtrlCopyCutAndPaste) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    struct Case {
        const char* keys;
        const char* field;
    };
    const Case cases[] = {
        {"key Shift+End\nkey Ctrl+Insert\nkey End\nkey Shift+Insert\n", "1212"},
        {"key Shift+End\nkey Shift+Delete\ntext \"9\"\nkey Shift+Insert\n", "912 "},
    };
    for (const Case& k : cases) {
        PanelBuilder b("CLIPKEYS", kPanelPopup);
        Panel p = one_field("CLIPKEYS", kNoAutoskip, 0, b);
        std::memcpy(p.items.panel4.data() + p.items.values[0], "12  ", 4);
        call(p, kActionDisplayReturn);
        script(std::string("click 101\nkey Home\n") + k.keys + "click 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77) << k.keys;
        EXPECT_EQ(field(p), k.field) << k.keys;
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
