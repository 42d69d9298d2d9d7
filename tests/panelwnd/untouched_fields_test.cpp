// A field the person only clicks into and leaves keeps its value byte for
// byte, whatever its control type, format kind and mask: the read-back
// compares the control's text with the text the control was given, not with
// another rendering of the value.
#include <gtest/gtest.h>

#include <cstring>

#include "qvplat/message_box.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;
using namespace std::string_literals;

// Adds nothing to ManagerTest; it only gives these tests a suite of their own.
class UntouchedFieldTest : public ManagerTest {};

// Each case builds a popup with one field and an OK button, puts the raw value into the panel's
// data, shows it, clicks into the field and then on OK, and compares the bytes that come back.
TEST_F(UntouchedFieldTest, ClickedIntoAndLeftTheValueStays) {
    struct Case {
        const char* name;
        int16_t type;
        unsigned char kind;
        // Held as std::string because a mask may begin with a zero byte, which would end a C
        // string at once.
        std::string mask;  // "" none
        std::string value;
    };
    // Values with a zero byte carry the s suffix, so their length comes from the literal: "ab\0cd
    // "s holds six bytes, where a plain literal would stop after "ab".
    const Case cases[] = {
        {"multi-line text of the default kind", kControlMultiLine, 0, "", "line one\r\ntwo   "},
        {"multi-line text of a date kind", kControlMultiLine, 'N', "", "Notes       "},
        {"multi-line text with a template mask", kControlMultiLine, 'A', "\0#"s "##-##", "1234  "},
        {"multi-line text of the hexadecimal kind", kControlMultiLine, 'H', "", "ab cd "},
        {"edit text with a zero byte inside", kControlEdit, 'A', "", "ab\0cd "s},
        {"edit of 18 digits, 18 of them decimals", kControlEdit, 18, "", "123456789012345678"},
        {"hexadecimal edit of bytes above 0x7F", kControlEdit, 'H', "", "\xff\x80\x00\x01"s},
        {"hexadecimal combo box with a zero byte", kControlComboBox, 'H', "", "AB\x80\x00\x01  "s},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The length counts bytes after a zero byte as well, so the field is declared exactly as
        // long as the value that is put in and compared.
        const auto length = static_cast<int16_t>(c.value.size());
        PanelBuilder b("KEEP", kPanelPopup);
        b.title({"Keep"}).working_set(1).window(10, 10, 200, 80).fields(1);
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        // Mask number 0 stands for no mask; otherwise the control refers to the mask by the number
        // add_mask returns.
        const auto mask = static_cast<unsigned char>(c.mask.empty() ? 0 : b.add_mask(c.mask));
        // Only the combo box carries list data. The 8 in data_length, in list_descriptor and in
        // put_list has to stay the same.
        const bool combo = c.type == kControlComboBox;
        // A multi-line edit wants Enter; a combo box is a drop-down with an edit.
        b.add_control({.type = c.type, .field_number = 1, .x = 5, .y = 5, .width = 150, .height = 30,
                       .style = kTabStop | kBorder | (c.type == kControlMultiLine ? 0x1044 : combo ? 2 : 0),
                       .value_length = length, .data_length = combo ? 2 + 1 + 8 : 0,
                       .extension = combo ? list_descriptor(1, 8) : std::vector<unsigned char>{},
                       .format_kind = c.kind, .mask_number = mask, .options = 0x0080});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 5, .y = 50,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        BuiltPanel items = b.build();
        // The list is filled in before the panel is made from items, because from then on the test
        // works on p.items.
        if (combo) put_list(items, 1, {"Other"}, 8, "");
        Panel p{items};
        std::memcpy(p.items.panel4.data() + p.items.values[0], c.value.data(), c.value.size());
        call(p, kActionDisplayReturn);
        // The journal runs on from case to case, so its size is taken just before the input and
        // only boxes raised by this case count.
        const size_t boxes = qvplat::message_box_journal().size();
        // 101 is the field and 102 the OK button. Nothing is typed between the clicks, so a
        // changed value can only come from reading the field back.
        script("click 101@5,5\nclick 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        // Built with an explicit length, so that bytes after a zero byte and trailing spaces are
        // compared too.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), c.value.size()),
                  c.value);
        EXPECT_EQ(qvplat::message_box_journal().size(), boxes) << "no box for a field left as it was";
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
