// Every field kind at the longest value a field of it can show, as a person
// meets it: shown whole, clicked into and left with its value unchanged, and
// typed into at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

constexpr int16_t kLongest = 32767;   // a field's value length is a 16-bit count
// 10,922 bytes take 32,766 characters, one short of 32,767; another byte would need 32,769.
constexpr int16_t kHexShown = 10922;  // three characters a byte in the 32,767 of the text
constexpr int16_t kPastEditLimit = 30001;  // one past the platform edit's own limit
// The newline at the end is the one boxes() adds after each box, so this stands for exactly one
// box with this text.
const char* const kCut = "Warning:  Data exceeds field length, truncated...\n";

// Repeats the alphabet to the given length, so a lost or shifted character shows up as a mismatch.
// The length also decides the last character: 32,767 letters end at index 32,766 % 52 = 6, a 'g',
// and 32,767 digits end in '6'. Neither is the 'Z' or '7' typed over it, so a keystroke that never
// arrived can't pass for a stored one.
std::string cycling(size_t length, std::string_view alphabet) {
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i) text[i] = alphabet[i % alphabet.size()];
    return text;
}

const std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string_view kLettersDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
const std::string_view kDigits = "0123456789";
const std::string_view kPrintable = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`{|}~ xyz";

// 7 and 256 share no factor, so each run of 256 bytes holds every byte value once, zero included.
// Code that handles these values therefore needs an explicit length.
std::string all_bytes(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

// Each byte becomes two digits and a space, the last one too: 0x9F gives "9F ". Bytes from index
// kHexShown on are left out, which is how a longer value is expected to look.
std::string hex_text(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes.substr(0, kHexShown)) text += {digits[b >> 4], digits[b & 15], ' '};
    return text;
}

// `text` with the character at `at` (from the end when negative) replaced.
std::string with(std::string text, long at, char ch) {
    // With at = -1 this is index size - 1, the last character. The index isn't checked, so the
    // text must be long enough to hold it.
    text[at < 0 ? text.size() - static_cast<size_t>(-at) : static_cast<size_t>(at)] = ch;
    return text;
}

struct Row {
    const char* what;
    int16_t type;
    unsigned char kind;
    std::string mask;    // empty: none
    // Its size is also the field's value length and the number of bytes read back, so it must fit
    // in 16 bits.
    std::string value;   // the field's whole value
    // Left empty for the date and time pickers, which skips the comparison of the text.
    std::string shown;   // the text the control shows
    // Must end in a newline, because the test appends the click that leaves the field straight
    // after it.
    const char* typing;  // keys after the click: to the end of the text and typing there
    // Has to be as long as value, since the test reads back that many bytes.
    std::string typed;   // the value stored once the field is left
    // Empty means that no box may appear, neither while typing nor on the plain click in and out
    // before it.
    std::string told = "";  // the boxes the typing shows
};

std::vector<Row> rows() {
    const std::string letters = cycling(kLongest, kLetters), digits = cycling(kLongest, kDigits);
    const std::string alnum = cycling(kLongest, kLettersDigits), printable = cycling(kLongest, kPrintable);
    const std::string hex = all_bytes(kHexShown), long_hex = all_bytes(11000);
    const std::string masked = cycling(1021, kLetters), masked_digits = cycling(1021, kDigits);
    const std::string past_limit = cycling(kPastEditLimit, kLetters);
    const char* const one_more = "key End\ntext \"Z\"\n";
    // Back comes first to make room: the fields this is used on are already full.
    const char* const last_letter = "key End\nkey Back\ntext \"Z\"\n";
    const char* const last_digit = "key End\nkey Back\ntext \"7\"\n";
    // Three Backs remove the space and both digits of the last byte shown; "41" then stores 0x41,
    // the 'A' the hex rows expect.
    const char* const last_byte = "key End\nkey Back\nkey Back\nkey Back\ntext \"41\"\n";
    // A picker's last part: the year of a date, the day half of a time.
    const char* const picker_last_field = "key Right\nkey Right\nkey Right\nkey Up\n";
    // Where a format adds characters, shown and value differ in length and the keys work on the
    // shown text. In the parentheses row two Backs take off ")" and "5", and "7)" puts back a
    // negative amount ending in 7, stored as 'w' where 5 was 'u'. In the 11,000-byte hex row the
    // edit changes byte 10,921 and the 78 bytes never shown must survive it. Masks with zero bytes
    // are built with an explicit length, or they would stop at the first zero. The multi-line row
    // needs Ctrl+End because End goes only to the end of the current line.
    return {
        {"A", kControlEdit, 'A', "", letters, letters, last_letter, with(letters, -1, 'Z')},
        {"B", kControlEdit, 'B', "", letters, letters, last_letter, with(letters, -1, 'Z')},
        {"C", kControlEdit, 'C', "", alnum, alnum, last_letter, with(alnum, -1, 'Z')},
        {"9", kControlEdit, '9', "", digits, digits, last_digit, with(digits, -1, '7')},
        {"S", kControlEdit, 'S', "", digits, digits, last_digit, with(digits, -1, '7')},
        {"X (no conversion)", kControlEdit, 'X', "", printable, printable, last_letter, with(printable, -1, 'Z')},
        {"A with a template of 1,021 places", kControlEdit, 'A', std::string("\0_", 2) + std::string(1021, '_'),
         masked, masked, last_letter, with(masked, -1, 'Z')},
        {"S with a template of 1,021 places", kControlEdit, 'S', std::string("\0_", 2) + std::string(1021, '_'),
         masked_digits, masked_digits, last_digit, with(masked_digits, -1, '7')},
        {"A one past the edit's own limit", kControlEdit, 'A', "", past_limit, past_limit, last_letter,
         with(past_limit, -1, 'Z')},
        // A full field typed into at its end: the edit at its limit takes no
        // more; below it the character goes in and the field keeps what it
        // holds, with the truncation warning.
        {"A full at the edit's limit", kControlEdit, 'A', "", letters, letters, one_more, letters},
        {"A full below the edit's limit", kControlEdit, 'A', "", past_limit, past_limit, one_more, past_limit, kCut},
        {"H shown whole", kControlEdit, 'H', "", hex, hex_text(hex), last_byte, with(hex, -1, 'A')},
        {"H longer than it can show", kControlEdit, 'H', "", long_hex, hex_text(long_hex), last_byte,
         with(long_hex, kHexShown - 1, 'A')},
        {"numeric, no decimals", kControlEdit, 0, "", "123456789012345678", "123,456,789,012,345,678", last_digit,
         "123456789012345677"},
        {"numeric, 2 decimals", kControlEdit, 2, "", "123456789012345678", "1,234,567,890,123,456.78", last_digit,
         "123456789012345677"},
        {"numeric, 18 decimals", kControlEdit, 18, "", "123456789012345678", "0.123456789012345678", last_digit,
         "123456789012345677"},
        {"numeric mask, signed, parentheses and currency", kControlEdit, 2, std::string("\x08\x08\0\0\0\0\0\0", 8),
         "12345678901234567u", "($1,234,567,890,123,456.75)", "key End\nkey Back\nkey Back\ntext \"7)\"\n",
         "12345678901234567w"},
        {"N", kControlEdit, 'N', "", "12312005", "12/31/2005", last_digit, "12312007"},
        {"U", kControlEdit, 'U', "", "235959", "11:59:59 PM", "key End\nkey Back\nkey Back\ntext \"AM\"\n", "115959"},
        {"D (picker)", kControlEdit, 'D', "", "12312005", "", picker_last_field, "12312006"},
        {"T (picker)", kControlEdit, 'T', "", "235958", "", picker_last_field, "115958"},
        {"multi-line", kControlMultiLine, 'A', "", letters, letters, "key Ctrl+End\nkey Back\ntext \"Z\"\n",
         with(letters, -1, 'Z')},
        {"validated", kControlValidatedEdit, 'A', "", letters, letters, last_letter, with(letters, -1, 'Z')},
        {"combo box's edit", kControlComboBox, 'A', "", letters, letters, last_letter, with(letters, -1, 'Z')},
    };
}

// Builds a panel around one Row and reads back what it holds: value() takes the stored bytes from
// the panel's data, shown() the text from the live window, boxes() the messages raised so far.
class FieldLengthsTest : public ManagerTest {
protected:
    // The row's field (1) and a short edit (2) to leave it for.
    static Panel panel_of(const Row& r) {
        PanelBuilder b("LONG", kPanelPopup);
        b.title({"Long"}).working_set(1).window(10, 10, 240, 90).fields(2);
        // Mask number 0 stands for no mask; otherwise it is the number add_mask returns.
        const int mask = r.mask.empty() ? 0 : b.add_mask(r.mask);
        ControlSpec field{.type = r.type, .field_number = 1, .x = 5, .y = 5, .width = 200,
                          .height = static_cast<int32_t>(r.type == kControlMultiLine ? 40 : 12),
                          .style = kTabStop | kBorder | (r.type == kControlMultiLine ? 0x0004 : 0),
                          .value_length = static_cast<int16_t>(r.value.size()), .format_kind = r.kind,
                          .mask_number = static_cast<unsigned char>(mask)};
        if (r.type == kControlValidatedEdit) {
            // One range, "0" to "z", that every row's text lies in.
            field.data_length = 2 + 1 + 5;
            // Offsets here count from the extension's start: the range count goes at 8, the entry
            // length at 10 and the format byte at 12, the last of the 13.
            field.extension = std::vector<unsigned char>(13, 0);
            const int16_t count = 1, entry_length = 5;
            std::memcpy(field.extension.data() + 8, &count, 2);
            std::memcpy(field.extension.data() + 10, &entry_length, 2);
            field.extension[12] = '-';
        }
        if (r.type == kControlComboBox) {
            // A drop-down box (its edit and list) of one item as long as the value.
            field.style = kTabStop | 0x0002;
            field.height = 60;
            // Added up in 32 bits, because the longest value gives 2 + 1 + 32,767 = 32,770, more
            // than a 16-bit count holds.
            field.data_length = 2 + 1 + static_cast<int32_t>(r.value.size());
            field.extension = list_descriptor(1, static_cast<int16_t>(r.value.size()));
        }
        // The row's field must be added first: the code below and value() find it at index 0 of
        // data_areas and values.
        b.add_control(field);
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 60, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        // Data goes in only after build(), which supplies the offsets used to place it.
        Panel p{b.build()};
        if (r.type == kControlValidatedEdit) {
            size_t at = static_cast<size_t>(p.items.data_areas[0]);
            // The area holds the count word, one byte for the single entry, then its five
            // characters, hence the offset of 3.
            put_at<int16_t>(p.items.panel3, at, 1);
            std::memcpy(p.items.panel3.data() + at + 3, "0-z  ", 5);
        }
        // put_list pads "Item" with spaces to the value's length, so the list entry is as long as
        // the field.
        if (r.type == kControlComboBox) put_list(p.items, 1, {"Item"}, static_cast<int>(r.value.size()), "");
        // Copies the raw bytes with no terminator; the value fills the field exactly.
        std::memcpy(p.items.panel4.data() + p.items.values[0], r.value.data(), r.value.size());
        return p;
    }
    // Takes the length from the caller instead of looking for a terminator, since hex values
    // contain zero bytes.
    static std::string value(Panel& p, size_t length) {
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), length);
    }
    // Needs the panel's window to be open. The buffer has one extra place for the terminating
    // zero, and the returned string ends at the first zero.
    static std::string shown(Panel& p) {
        win::HWND field = win::GetDlgItem(p.window(), 101);
        std::vector<char> text(static_cast<size_t>(win::GetWindowTextLengthA(field)) + 1, '\0');
        win::GetWindowTextA(field, text.data(), static_cast<int>(text.size()));
        return text.data();
    }
    static std::string boxes() {
        std::string told;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) told += box.text + "\n";
        return told;
    }
};

// Each row goes through three stages on one panel: display and compare the text, click in and out,
// then click in, type and leave. The second stage must leave the value untouched, because the
// third starts from what it stored.
TEST_F(FieldLengthsTest, EveryKindAtItsLongestIsShownKeptWhenLeftAndTypedIntoAtItsEnd) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.what);
        Panel p = panel_of(r);
        call(p, kActionDisplayReturn);
        if (!r.shown.empty()) {
            const std::string text = shown(p);
            // EXPECT_EQ would print both strings, up to 32,767 characters each; this reports only
            // the length and the last 24 characters.
            EXPECT_TRUE(text == r.shown) << "shown: " << text.size() << " characters, ending \""
                                         << text.substr(text.size() - std::min<size_t>(text.size(), 24)) << "\"";
        }
        // Cleared once for both scripts below, so the final check of boxes() also catches a
        // warning raised by merely clicking through the field.
        qvplat::clear_message_box_journal();
        // The script has to be set before the call that plays it. Clicking 102 moves the focus
        // away, which makes the field store its text.
        script("click 101\nclick 102\n");
        call(p, kActionDisplay);
        const std::string left = value(p, r.value.size());
        // Both strings have the same length, so mismatch stays within r.value; the result is the
        // offset of the first changed byte.
        EXPECT_TRUE(left == r.value) << "clicked into and left: differs from byte "
                                     << std::mismatch(left.begin(), left.end(), r.value.begin()).first - left.begin();
        script(std::string("click 101\n") + r.typing + "click 102\n");
        call(p, kActionDisplay);
        const std::string stored = value(p, r.value.size());
        EXPECT_TRUE(stored == r.typed) << "typed at its end: ends \"" << stored.substr(stored.size() - std::min<size_t>(stored.size(), 8)) << "\"";
        EXPECT_EQ(boxes(), r.told);
        // Closes this row's window before p goes out of scope and the next row opens another panel
        // named LONG.
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
