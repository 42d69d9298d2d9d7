// Letters beyond ASCII typed into a panel's text fields, through the panel
// call with the scripted user: what the program's item holds is their
// UTF-8, whole characters only; the kinds that take only digits or
// hexadecimal refuse them as they refuse any other wrong character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvplat/controls.h"
#include "qvplat/message_box.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

// One case of the storing test. The length and the stored text count bytes of UTF-8, not
// characters, and typing holds whole lines of the user script, each with its newline. A stored
// text may leave out its trailing blanks, since the test pads it; beeps is the number of refused
// characters that must sound.
struct Row {
    const char* what;
    int16_t type;
    unsigned char kind;
    std::string mask;
    int16_t length;
    std::string typing;
    std::string stored;
    int beeps;
};

class TypedBeyondAsciiTest : public ManagerTest {
protected:
    // The row's field (1) and a short edit (2) to leave it for.
    static Panel panel_of(const Row& r) {
        // Only field 1 varies with the row; field 2 is the same plain edit each time, so a click
        // on it moves the focus out of field 1 whatever kind that is.
        PanelBuilder b("UTF8", kPanelPopup);
        b.title({"Letters"}).working_set(1).window(10, 10, 240, 90).fields(2);
        // A row without a mask passes number 0; add_mask is called only for a row that has one.
        const int mask = r.mask.empty() ? 0 : b.add_mask(r.mask);
        ControlSpec field{.type = r.type, .field_number = 1, .x = 5, .y = 5, .width = 200,
                          .height = static_cast<int32_t>(r.type == kControlMultiLine ? 40 : 12),
                          .style = kTabStop | kBorder | (r.type == kControlMultiLine ? 0x1004 : 0),
                          .value_length = r.length, .format_kind = r.kind,
                          .mask_number = static_cast<unsigned char>(mask)};
        if (r.type == kControlComboBox) {
            field.style = kTabStop | 0x0002;
            field.height = 60;
            // The data area takes 2 bytes, one more for each item, then the items at full width:
            // with one item of length 12 that is 2 + 1 + 12 = 15. The descriptor must state the
            // same count and width.
            field.data_length = 2 + 1 + r.length;
            field.extension = list_descriptor(1, r.length);
        }
        b.add_control(field);
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 60, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        if (r.type == kControlComboBox) put_list(p.items, 1, {"Item"}, r.length, "");
        // The value starts as blanks over its full length, so bytes the typing does not reach
        // compare equal to the padded expectation.
        std::memset(p.items.panel4.data() + p.items.values[0], ' ', static_cast<size_t>(r.length));
        return p;
    }
    // Reads field 1's bytes straight from the program's item, trailing blanks included, so the
    // expected text must be padded to the same length.
    static std::string value(Panel& p, size_t length) {
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), length);
    }
    // Counts over the whole journal, which also holds the beeps of earlier rows; a caller takes
    // the count before its script and compares the difference.
    static int beeps() {
        int count = 0;
        for (const std::string& line : qvplat::read_ui_journal())
            if (line.find("\tbeep") != std::string::npos) ++count;
        return count;
    }
};

// Pads or cuts to a number of bytes. An expected text longer than the field would be cut silently,
// perhaps inside a character.
std::string blanks(std::string text, size_t length) {
    text.resize(length, ' ');
    return text;
}

TEST_F(TypedBeyondAsciiTest, EachTextKindStoresTheUtf8AndTheDigitKindsRefuseIt) {
    // In UTF-8 the first three take 2 bytes each, the euro sign and the ideograph 3 each; the
    // lengths in the rows rest on these sizes.
    const std::string u = "\u00fc", sz = "\u00df", e = "\u00e9", euro = "\u20ac", na = "\u540d";
    // The plain edit is filled exactly: 2 + 2 + 2 + 3 + 3 = 12. In the row past the field's
    // length, 1 + 2 bytes are used and the ideograph would make 6 of 4, so it is dropped whole and
    // without a beep, unlike a character of the wrong kind. In the template row 2 + 3 = 5 also
    // exceeds 4. That row's mask begins with a zero byte, hence the string built with an explicit
    // length.
    const Row rows[] = {
        {"plain edit", kControlEdit, 'A', "", 12, "text \"" + u + sz + e + euro + na + "\"\n",
         u + sz + e + euro + na, 0},
        {"multi-line edit", kControlMultiLine, 'A', "", 16,
         "text \"Gr" + u + sz + "e\"\nkey Enter\ntext \"" + na + euro + "\"\n",
         blanks("Gr" + u + sz + "e\r\n" + na + euro, 16), 0},
        {"combo box's edit", kControlComboBox, 'A', "", 12, "text \"caf" + e + " " + na + "\"\n",
         blanks("caf" + e + " " + na, 12), 0},
        {"alphabetic: letters taken, the euro sign and a digit refused", kControlEdit, 'B', "", 8,
         "text \"" + e + euro + sz + "1" + na + "\"\n", blanks(e + sz + na, 8), 2},
        {"alphanumeric: letters and digits taken, the euro sign refused", kControlEdit, 'C', "", 8,
         "text \"" + u + "1" + euro + na + "\"\n", blanks(u + "1" + na, 8), 1},
        {"hexadecimal: refused", kControlEdit, 'H', "", 2, "text \"" + e + na + "\"\n", "  ", 2},
        {"a character past the field's length", kControlEdit, 'A', "", 4, "text \"a" + u + na + "\"\n", "a" + u, 0},
        {"numeric: refused", kControlEdit, 0, "", 4, "text \"1" + u + "2" + euro + "\"\n", "0012", 2},
        {"template: a character its length cannot hold whole", kControlEdit, 'A', std::string("\0#", 2) + "##-##", 4,
         "text \"ab" + na + "\"\n", "ab", 0},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Panel p = panel_of(r);
        call(p, kActionDisplayReturn);
        // Taken after the panel is up and before the script is set, so the difference covers this
        // row's typing alone.
        const int before = beeps();
        // The click on 102 takes the focus out of the field under test before its item is
        // compared.
        script(std::string("click 101\n") + r.typing + "click 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, static_cast<size_t>(r.length)), blanks(r.stored, static_cast<size_t>(r.length)));
        EXPECT_EQ(beeps() - before, r.beeps);
        call(p, kActionClose);
    }
}

// A field of letters is full when its item's bytes are: the letter that fills
// them skips on, and the next key goes to the next field, not lost past the
// field's end.
TEST_F(TypedBeyondAsciiTest, LettersBeyondAsciiFillTheFieldByItsBytes) {
    const std::string e = "\u00e9", u = "\u00fc";
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    // Each of these kinds accepts both accented letters and the x, so a missing character here
    // points to the length count and not to a refusal.
    for (const unsigned char kind : {'A', 'B', 'C'}) {
        SCOPED_TRACE(kind);
        Panel p = panel_of({"", kControlEdit, kind, "", 4, "", "", 0});
        call(p, kActionDisplayReturn);
        // The two letters take 2 + 2 = 4 bytes and fill the field with only two characters. The
        // script does not click field 2, so the x can reach it only if the field skips on by
        // itself.
        script("click 101\ntext \"" + e + u + "x\"\nkey Tab\n");
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, 4), e + u);
        // The second value is field 2's; its 4 bytes are the value length panel_of gives it.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[1]), 4), "x   ");
        call(p, kActionClose);
    }
}

// The case-changing styles and the first-letter capital change letters
// beyond ASCII as they change a to z (the letters code page 1252 has in both
// cases) and keep the bytes of every other character: typed into an edit,
// and shown by an output-only field whose value stays as the program gave it.
TEST_F(TypedBeyondAsciiTest, CaseChangesTakeLettersBeyondAsciiWhole) {
    // Styles and options go into different members of the control, so 0x0008 is upper case in the
    // one and output only in the other.
    constexpr int32_t kUpper = 0x0008, kLower = 0x0010;
    constexpr uint16_t kOutputOnly = 0x0008, kFirstCapital = 0x0004;
    // Both texts are 21 bytes long, and each letter keeps its size when its case changes. The
    // sharp s has no capital in code page 1252, and the euro sign and the ideograph have no case,
    // so these three stand unchanged in both.
    const std::string lower = "caf\u00e9 \u00fc\u00df\u00ff\u0161 \u20ac\u540d";
    const std::string upper = "CAF\u00c9 \u00dc\u00df\u0178\u0160 \u20ac\u540d";
    // The value is what the item holds before the display, stored what it must hold afterwards,
    // and shown the text of the control's window. For a typed case the last two agree; an
    // output-only field changes the shown text alone, and shows it after one leading blank.
    struct Case {
        const char* what;
        int32_t style;
        uint16_t options;
        std::string value, typed, stored, shown;
    };
    const Case cases[] = {
        {"upper-case edit, typed", kUpper, 0, "", lower, upper, upper},
        {"lower-case edit, typed", kLower, 0, "", upper, lower, lower},
        {"first letter a capital, typed", 0, kFirstCapital, "", "\u00e9t\u00e9", "\u00c9t\u00e9", "\u00c9t\u00e9"},
        {"upper-case output-only field", kUpper, kOutputOnly, lower, "", lower, " " + upper},
        {"lower-case output-only field", kLower, kOutputOnly, upper, "", upper, " " + lower},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Two bytes more than the text, 23 in all, so that typing it never fills the field and
        // sets off the skip to the next one.
        const auto length = static_cast<int16_t>(lower.size() + 2);
        PanelBuilder b("CASE", kPanelPopup);
        b.title({"Case"}).working_set(1).window(10, 10, 240, 90).fields(2);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 200, .height = 12,
                       .style = kTabStop | kBorder | k.style, .value_length = length, .format_kind = 'A',
                       .options = k.options});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 60, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        // The padding also keeps the copy in bounds: it reads the full length even when the case's
        // value is empty.
        std::memcpy(p.items.panel4.data() + p.items.values[0], blanks(k.value, static_cast<size_t>(length)).data(),
                    static_cast<size_t>(length));
        call(p, kActionDisplayReturn);
        // An output-only case types nothing and goes straight to field 2.
        script(k.typed.empty() ? "click 102\n" : "click 101\ntext \"" + k.typed + "\"\nclick 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, static_cast<size_t>(length)), blanks(k.stored, static_cast<size_t>(length)));
        // The longest text expected is a blank and 21 bytes, which fits with its closing zero. It
        // must be read before the panel is closed, while the control still exists.
        char shown[64] = {};
        win::GetWindowTextA(win::GetDlgItem(p.window(), 101), shown, sizeof shown);
        EXPECT_EQ(std::string(shown), k.shown);
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
