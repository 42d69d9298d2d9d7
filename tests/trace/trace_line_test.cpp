// The helpers that fill a trace line, and the window-message name table with
// QX_DB_WMSG.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "runtime/common/message_names.h"
#include "runtime/trace/trace.h"
#include "tests/trace/trace_fixture.h"

// The helpers that fill a trace line: value display form, labels, suffix,
// flags and value positions, each at its offset.
namespace qvtest {
namespace {

// The result is copied by its length, so the helper does not depend on a terminating null.
std::string form(int32_t value) {
    auto text = qv::trace::display_form(value);
    return std::string(text.data(), text.size());
}

// The form is a sign and ten digits, eleven characters in all, which is enough for the widest
// 32-bit value. Zero takes the plus sign.
TEST(TraceLine, DisplayForm) {
    EXPECT_EQ(form(5), "+0000000005");
    EXPECT_EQ(form(0), "+0000000000");
    EXPECT_EQ(form(-1), "-0000000001");
    EXPECT_EQ(form(2147483647), "+2147483647");
    // Written as a subtraction because 2147483648 does not fit an int. Its magnitude does not fit
    // an int32_t either, so a conversion that merely negated the value in 32 bits would overflow
    // here.
    EXPECT_EQ(form(-2147483647 - 1), "-2147483648");
}

// The line starts as dots, so a byte that no helper writes stays visible in the comparisons. The
// text takes offsets 18 to 49, blank-padded, and label 1 follows at 50.
TEST(TraceLine, FieldsLabelsAndFlagsAtTheirOffsets) {
    qv::TraceLine line;
    std::memset(&line, '.', sizeof line);
    qv::trace::set_text(line, "Text");
    // Each field receives its own number, so a value written to the wrong field shows up in the
    // expected text.
    for (int field = 1; field <= 5; ++field) qv::trace::set_value(line, field, field);
    qv::trace::set_label(line, 1, "A1:");
    qv::trace::set_label(line, 2, "B2:");
    qv::trace::set_label(line, 5, " Rc");
    qv::trace::set_suffix(line, "(Rc)");
    qv::trace::set_flag(line, 3, 'H');
    qv::trace::set_flag(line, 6, 'H');  // no such field: ignored
    std::string text(line.bytes(), 165);
    EXPECT_EQ(text.substr(18, 35), "Text" + std::string(28, ' ') + "A1:");
    // Labels 3 and 4 were never set, so their dots remain. A label stands directly before its
    // field's value: label 5 takes offsets 115 to 117 and value 5 begins at 118.
    EXPECT_EQ(text.substr(53, 80),
              "+0000000001......B2:"
              "+0000000002...."
              "+0000000003...."
              "+0000000004. Rc"
              "+0000000005(Rc)");
    // Flag 1 is at offset 160, so flag 3 lands at 162, the fourth character of this slice.
    EXPECT_EQ(text.substr(159, 6), "...H..");

    qv::trace::set_value_text(line, 2, "Pre-Call");  // the whole field, label of field 3 included
    EXPECT_EQ(std::string(line.field2.view()), "Pre-Call       ");
    // Position 1 is offset 53, so position 76 is offset 128 and position 80 is 132. Five of the
    // nine characters fit, and the tail after them must keep its dot.
    qv::trace::set_positions(line, 76, "123456789");  // cut at position 80
    EXPECT_EQ(std::string(line.bytes() + 128, 5), "12345");
    EXPECT_EQ(line.tail.bytes[0], '.');
}

}  // namespace
}  // namespace qvtest

// The window-message name table and QX_DB_WMSG.
extern "C" int QX_DB_WMSG(void*, void*, void*, void*, void*, void*);

namespace qvtest {
namespace {

// A trace text of a named message: the name, blanks, the label "hW:".
std::string text_with_label(const std::string& name) { return name + std::string(32 - name.size(), ' ') + "hW:"; }

// A failed search gives a null row, turned into a marker here so that hits and misses can share
// one table of cases.
std::string name_of(int32_t message) {
    const qv::MessageNameRow* row = qv::find_message_name(message);
    return row ? std::string(row->name.trimmed()) : std::string("(none)");
}

// Comparing row addresses proves that the search returns this very row, not just one with an equal
// number. The strictly rising order rules out further duplicates.
TEST(MessageNames, EveryRowIsFoundBySearch) {
    auto rows = qv::message_name_table();
    ASSERT_EQ(rows.size(), 571u);
    int level1 = 0, level2 = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qv::MessageNameRow& row = rows[i];
        char level = row.level.bytes[0];
        level1 += level == '1';
        level2 += level == '2';
        EXPECT_TRUE(level == '0' || level == '1' || level == '2');
        const qv::MessageNameRow* found = qv::find_message_name(row.number.get());
        ASSERT_NE(found, nullptr) << row.name.trimmed();
        if (row.number.get() == 0x00C5) continue;  // the one number with two rows
        EXPECT_EQ(found, &row) << row.name.trimmed();
        if (i > 0) {
            EXPECT_LT(rows[i - 1].number.get(), row.number.get());
        }
    }
    // With 13 rows at level 1 and 2 at level 2, the other 556 of the 571 are at level 0.
    EXPECT_EQ(level1, 13);
    EXPECT_EQ(level2, 2);
}

TEST(MessageNames, KnownNamesAndNumbers) {
    const std::pair<int32_t, const char*> cases[] = {
        {0x0000, "WM_NULL"},
        {0x00C5, "EM_LIMITTEXT"},  // never EM_SETLIMITTEXT
        {0x00C6, "EM_CANUNDO"},
        {0x0087, "WM_GETDLGCODE(Below)"},
        {0x0118, "WM_OTHER (Timer?)"},
        {0x0617, "WM_USER_PANEL_UPDATE"},
        {0x0618, "WM_USER_MENU_UPDATE"},
        {0x0619, "WM_USER_CONTROL_CMD"},
        {0x0670, "WM_USER_SOCKET-EVENT"},
        {0x1100, "TVM_INSERTITEM"},
        {0x1114, "TVM_ENSUREVISIBLE"},
        {0x108A, "LVM_SETBKIMAGEW"},
        {0x108B, "LVM_GETBKIMAGEW"},
        {0x0163, "CB_MULTIPLEADDSTRING"},
        {0x0162, "CB_MSGMAX"},
        {0x0402, "TB_CHECKBUTTON"},
        {0x2009, "CCM_SETNOTIFYWINDOW"},
        {0x0504, "(none)"},
        {0x8000, "(none)"},   // above 0x7FFF never matches
        {0x10000, "(none)"},  // the low 16 bits are not enough
        {-1, "(none)"},
    };
    for (const auto& [message, name] : cases) EXPECT_EQ(name_of(message), name) << std::hex << message;
}

// Window, message and both parameters appear as signed decimals in fields 1 to 4: 0x00010104 gives
// 65796 and 0x00200010 gives 2097168. Field 5 gets only its label, so its value stays dots and its
// flag is not set.
TEST(MessageNames, NameMessageFillsTheTraceLine) {
    qv::TraceLine line;
    std::memset(&line, '.', sizeof line);
    int32_t window = 0x00010104, message = 0x0200, wparam = -1, lparam = 0x00200010;
    char level = '?';
    QX_DB_WMSG(&line, &window, &message, &wparam, &lparam, &level);
    EXPECT_EQ(level, '1');
    std::string text(line.bytes(), 165);
    EXPECT_EQ(text.substr(0, 18), std::string(18, '.'));
    EXPECT_EQ(text.substr(18, 35), text_with_label("WM_MOUSEMOVE"));
    EXPECT_EQ(text.substr(53, 80),
              "+0000065796......Ms:"
              "+0000000512.wP:"
              "-0000000001.lP:"
              "+0002097168.Pn:"
              "...............");
    EXPECT_EQ(text.substr(133, 27), std::string(27, '.'));
    EXPECT_EQ(text.substr(160, 5), "HHHH.");
}

// The preset level must survive an unknown number, so a caller has to initialise it before the
// call.
TEST(MessageNames, UnknownMessageIsOtherAndLeavesTheLevel) {
    qv::TraceLine line;
    line.blank();
    int32_t window = 1, message = 0x0504, wparam = 0, lparam = 0;
    char level = 'x';
    QX_DB_WMSG(&line, &window, &message, &wparam, &lparam, &level);
    EXPECT_EQ(level, 'x');
    EXPECT_EQ(std::string(line.text.view()), text_with_label("WM_OTHER"));
    // The same line is used again: the shorter name must replace the earlier one completely,
    // padding included.
    EXPECT_EQ(qv::trace::name_message(line, 1, 0x0113, 0, 0), std::optional<char>('2'));
    EXPECT_EQ(std::string(line.text.view()), text_with_label("WM_TIMER"));
}

}  // namespace
}  // namespace qvtest
