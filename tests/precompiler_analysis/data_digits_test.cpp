// The integer digits the scanner notes for each data-name: a picture's digit
// positions before its decimal point, the most over entries of one name, and
// nothing known once an entry of the name has no picture.
#include <gtest/gtest.h>

#include "precompiler/analysis/condition_names.h"

namespace ybrw::analysis {
namespace {

TEST(DataDigits, PicturesCountTheirIntegerPositions) {
    const std::pair<const char*, int> cases[] = {
        {"9(4)", 4},       {"S9(18)V99", 18}, {"9(20)", 20}, {"999V9(5)", 3}, {"P(3)99", 5},
        {"ZZ,ZZ9.99", 5},  {"-(4)9", 5},      {"X(10)", 0},  {"V99", 0},      {"9(", 0},
    };
    for (const auto& [picture, digits] : cases) EXPECT_EQ(picture_integer_digits(picture), digits) << picture;
}

TEST(DataDigits, ANameTakesItsWidestEntryAndIsUnknownWithoutAPicture) {
    ConditionNames names;
    names.note_digits("A", 4);
    names.note_digits("A", 19);
    names.note_digits("B", 5);
    names.note_digits("B", 0);
    names.note_digits("B", 3);
    EXPECT_EQ(names.digits_of("A"), 19);
    EXPECT_EQ(names.digits_of("B"), 0);
    EXPECT_EQ(names.digits_of("C"), 0);
    names.clear();
    EXPECT_EQ(names.digits_of("A"), 0);
}

}  // namespace
}  // namespace ybrw::analysis
