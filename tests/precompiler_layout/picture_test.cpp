// Picture measurement: sizes, digits, floating runs and invalid pictures, as
// a table of cases; then the entry pass writing them into the entry record
// (default picture, double-byte rewrite, < and L symbols).
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using ybrw::layout::measure_picture;
using ybrw::layout::PictureOptions;

// Checks how picture texts are measured, first by calling measure_picture directly on a table of
// pictures, then by sending one-entry reports through the entry pass. The later tests share one
// path: describe a report through build, call run(), then read what the pass left in the records.
// Where diagnostics are checked they are compared as exact lists, so an extra message fails a test
// just as a missing one does.
struct PictureCase {
    const char* picture;
    bool valid;
    // size counts printed positions, so V and S add none while a comma, a point or a minus sign
    // adds one: 9(5)V99 is 5 + 2 = 7, ZZ,ZZ9.99 is 5 + 2 + 2 = 9. In $$$,$$9 the first $ is no
    // digit place, which leaves 7 - 1 - 1 = 5 integers.
    int size, integers, decimals, floating;
    bool numeric;
    bool comma = false;
};

TEST(Picture, MeasuresTheCasesOfTheTable) {
    const PictureCase cases[] = {
        {"9(5)V99", true, 7, 5, 2, 0, true},
        {"ZZ,ZZ9.99", true, 9, 5, 2, 0, true},
        {"ZZ.ZZ9,99", true, 9, 5, 2, 0, true, true},  // DECIMAL-POINT IS COMMA
        {"$$$,$$9", true, 7, 5, 0, 0, true},
        {"X(10)", true, 10, 0, 0, 0, false},
        {"XXBXX", true, 5, 0, 0, 0, false},
        {"S9(4)", true, 4, 4, 0, 0, true},
        {"-9(3)", true, 4, 3, 0, 0, true},
        {"9(3)-", true, 4, 3, 0, 0, true},
        {"ZZ9'%'", true, 4, 3, 0, 0, true},
        {"L9(3)", true, 3, 3, 0, 3, true},
        {"X(0)", false, 1, 0, 0, 0, false},
        {"X(A)", false, 1, 0, 0, 0, false},
        {"X(70000)", false, 1, 0, 0, 0, false},  // beyond a 16-bit size
        {"X(32767)", true, 32767, 0, 0, 0, false},
        {"9V9V9", false, 1, 0, 0, 0, false},
        {"XZ9", false, 1, 0, 0, 0, false},       // alphanumeric with numeric symbols
        {"9S", false, 1, 0, 0, 0, false},
        {"9>", false, 1, 0, 0, 0, false},
        {"BB", false, 1, 0, 0, 0, false},        // no positions of its own
        {"X(3)'AB", false, 1, 0, 0, 0, false},   // literal not closed
    };
    for (const PictureCase& c : cases) {
        PictureOptions o;
        o.decimal_point_is_comma = c.comma;
        auto p = measure_picture(c.picture, o);
        EXPECT_EQ(p.valid, c.valid) << c.picture;
        // An invalid picture must still report size 1, so this check stands before the skip; its
        // digit counts are not compared.
        EXPECT_EQ(p.size, c.size) << c.picture;
        if (!c.valid) continue;
        EXPECT_EQ(p.integer_digits, c.integers) << c.picture;
        EXPECT_EQ(p.decimal_digits, c.decimals) << c.picture;
        EXPECT_EQ(p.floating, c.floating) << c.picture;
        EXPECT_EQ(p.numeric, c.numeric) << c.picture;
    }
    // Flags the table has no column for. The B in XXBXX adds no numeric meaning, yet it is enough
    // to clear alphanumeric_only.
    EXPECT_TRUE(measure_picture("ZZ,ZZ9.99", {}).edited);
    EXPECT_FALSE(measure_picture("9(5)V99", {}).edited);
    EXPECT_TRUE(measure_picture("X(10)", {}).alphanumeric_only);
    EXPECT_FALSE(measure_picture("XXBXX", {}).alphanumeric_only);
    EXPECT_TRUE(measure_picture("ZZ9'%'", {}).run_time_width);
}

struct EntryPictureCase {
    const char* picture;
    // The two differ only for L9(3), which is 3 positions at its longest and 0 at its shortest.
    int size, minimum;
    char numeric_kind, run_time_width;
    bool default_picture, plain;
};

TEST_F(LayoutTest, TheEntryPassWritesTheMeasuredPicture) {
    const EntryPictureCase cases[] = {
        {"9(5)V99", 7, 7, '1', '0', false, false},
        {"X(10)", 10, 10, '0', '0', false, true},
        {"X(0)", 1, 1, '0', '0', true, false},
        {"L9(3)", 3, 0, '1', '1', false, false},
        {"X(40)X(40)", 80, 80, '0', '0', false, true},
    };
    for (const auto& c : cases) {
        // Every row reads entry(2), so each needs a fresh start and a report of its own.
        start();
        build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1, '2').picture(c.picture).source("A");
        run();
        ybrw::EntryRecord e = entry(2);
        EXPECT_EQ(e.longest_literal.get(), c.size) << c.picture;
        EXPECT_EQ(e.shortest_literal.get(), c.minimum) << c.picture;
        EXPECT_EQ(e.value_form, c.numeric_kind) << c.picture;
        EXPECT_EQ(e.run_time_width, c.run_time_width) << c.picture;
        // X(0) is refused with one message, but the entry stays usable: it gets size 1 and shares
        // the default picture's position.
        if (c.default_picture) {
            EXPECT_EQ(e.picture.get(), blocks->table_control.default_picture.get()) << c.picture;
            EXPECT_EQ(diagnostics(), std::vector<int>{75}) << c.picture;
        }
        // X(10) and X(40)X(40) expect the same picture value, so for plain pictures the sizes
        // alone tell the entries apart.
        if (c.plain) {
            EXPECT_EQ(e.picture.get(), 1) << c.picture;
        }
    }
}

TEST_F(LayoutTest, APictureLongerThanTheTextFieldIsInError) {
    // Nine groups of four characters give a text of 36. Each group is valid by itself, so the
    // refusal comes from the length of the text, and the result is that of X(0): size 1 and
    // message 75.
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("X(9)X(9)X(9)X(9)X(9)X(9)X(9)X(9)X(9)")
        .source("A");
    run();
    EXPECT_EQ(entry(2).longest_literal.get(), 1);
    EXPECT_EQ(diagnostics(), std::vector<int>{75});
}

TEST_F(LayoutTest, DoubleBytePicturesAreRewrittenAsStoredItems) {
    // Four double-byte characters take 4 * 2 = 8 bytes, hence the X(8) expected below.
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("G(4)").source("A");
    run();
    ybrw::EntryRecord e = entry(2);
    EXPECT_EQ(e.display1, '1');
    EXPECT_EQ(blocks->table_control.double_byte_flag, '1');
    // The rewritten picture is an item of its own: " X(8)".
    unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
    // The record holds only a position, so the text is fetched by placing that position in the
    // common block and asking YBPHSTM for the item there.
    int32_t position = e.picture.get();
    std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
    cb[zeltq2rt::cb::kTokenMark] = '1';
    int16_t code = ybstm::kTake;
    YBPHSTM(cb, &code);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 4), "X(8)");
}

TEST_F(LayoutTest, LevelTwoSymbolsNeedTheFullReportWriter) {
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("<ZZ9").source("A");
    // This byte is reached by its raw offset, so a change in the layout of the state block would
    // make the test set something else. It must be set before run().
    reinterpret_cast<unsigned char*>(&blocks->state)[0x108] = '1';
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{190});
    EXPECT_EQ(report().extension_refused, '2');
}

}  // namespace
}  // namespace layout_test
