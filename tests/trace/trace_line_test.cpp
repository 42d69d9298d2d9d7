// The helpers that fill a trace line: value display form, labels, suffix,
// flags and value positions, each at its offset.
#include <cstring>

#include <gtest/gtest.h>

#include "runtime/trace/trace.h"

namespace qvtest {
namespace {

std::string form(int32_t value) {
    auto text = qv::trace::display_form(value);
    return std::string(text.data(), text.size());
}

TEST(TraceLine, DisplayForm) {
    EXPECT_EQ(form(5), "+0000000005");
    EXPECT_EQ(form(0), "+0000000000");
    EXPECT_EQ(form(-1), "-0000000001");
    EXPECT_EQ(form(2147483647), "+2147483647");
    EXPECT_EQ(form(-2147483647 - 1), "-2147483648");
}

TEST(TraceLine, FieldsLabelsAndFlagsAtTheirOffsets) {
    qv::TraceLine line;
    std::memset(&line, '.', sizeof line);
    qv::trace::set_text(line, "Text");
    for (int field = 1; field <= 5; ++field) qv::trace::set_value(line, field, field);
    qv::trace::set_label(line, 1, "A1:");
    qv::trace::set_label(line, 2, "B2:");
    qv::trace::set_label(line, 5, " Rc");
    qv::trace::set_suffix(line, "(Rc)");
    qv::trace::set_flag(line, 3, 'H');
    qv::trace::set_flag(line, 6, 'H');  // no such field: ignored
    std::string text(line.bytes(), 165);
    EXPECT_EQ(text.substr(18, 35), "Text" + std::string(28, ' ') + "A1:");
    EXPECT_EQ(text.substr(53, 80),
              "+0000000001......B2:"
              "+0000000002...."
              "+0000000003...."
              "+0000000004. Rc"
              "+0000000005(Rc)");
    EXPECT_EQ(text.substr(159, 6), "...H..");

    qv::trace::set_value_text(line, 2, "Pre-Call");  // the whole field, label of field 3 included
    EXPECT_EQ(std::string(line.field2.view()), "Pre-Call       ");
    qv::trace::set_positions(line, 76, "123456789");  // cut at position 80
    EXPECT_EQ(std::string(line.bytes() + 128, 5), "12345");
    EXPECT_EQ(line.tail.bytes[0], '.');
}

}  // namespace
}  // namespace qvtest
