// Picture measurement and the entry pass that writes it; sum-table records.

#include "tests/precompiler_layout/layout_fixture.h"

// Picture measurement: sizes, digits, floating runs and invalid pictures, as
// a table of cases; then the entry pass writing them into the entry record
// (default picture, double-byte rewrite, < and L symbols).
namespace layout_test {
namespace {

using ybrw::layout::measure_picture;
using ybrw::layout::PictureOptions;

// For an invalid picture only valid and size are compared, so the zeros after them in such rows
// are filler. comma comes last with a default so that ordinary rows can leave it out.
struct PictureCase {
    const char* picture;
    bool valid;
    int size, integers, decimals, floating;
    bool numeric;
    bool comma = false;
};

TEST(Picture, MeasuresTheCasesOfTheTable) {
    // Size counts printed or stored positions, digits count only places for a digit. "ZZ,ZZ9.99"
    // has 9 positions but 5 + 2 digits, since comma and point hold none. "$$$,$$9" has 7 positions
    // and 5 digits, because one of the five $ signs holds no digit. V and S take no position,
    // while - takes one, and of '%' only the character between the quotes counts.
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
        // With this option the two marks change roles: in "ZZ.ZZ9,99" the point is an insertion
        // and the comma splits 5 integer from 2 decimal digits.
        o.decimal_point_is_comma = c.comma;
        auto p = measure_picture(c.picture, o);
        EXPECT_EQ(p.valid, c.valid) << c.picture;
        EXPECT_EQ(p.size, c.size) << c.picture;
        // A rejected picture still reports size 1, which has been checked above; its digit counts
        // are left out of the test.
        if (!c.valid) continue;
        EXPECT_EQ(p.integer_digits, c.integers) << c.picture;
        EXPECT_EQ(p.decimal_digits, c.decimals) << c.picture;
        EXPECT_EQ(p.floating, c.floating) << c.picture;
        EXPECT_EQ(p.numeric, c.numeric) << c.picture;
    }
    // These flags have no column in the table. V alone does not make a picture edited, and the
    // inserted B keeps "XXBXX" from being alphanumeric only although it is not numeric either.
    EXPECT_TRUE(measure_picture("ZZ,ZZ9.99", {}).edited);
    EXPECT_FALSE(measure_picture("9(5)V99", {}).edited);
    EXPECT_TRUE(measure_picture("X(10)", {}).alphanumeric_only);
    EXPECT_FALSE(measure_picture("XXBXX", {}).alphanumeric_only);
    EXPECT_TRUE(measure_picture("ZZ9'%'", {}).run_time_width);
}

// minimum differs from size only for the L picture, whose width is settled at run time: 3 at most,
// 0 at least.
struct EntryPictureCase {
    const char* picture;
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
        start();
        // The level 5 entry is read back as entry 2, because the line takes the record before it.
        build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1, '2').picture(c.picture).source("A");
        run();
        ybrw::EntryRecord e = entry(2);
        // For an entry with a picture, the two literal length fields carry the measured size and
        // the smallest size, so "L9(3)" gives 3 and 0.
        EXPECT_EQ(e.longest_literal.get(), c.size) << c.picture;
        EXPECT_EQ(e.shortest_literal.get(), c.minimum) << c.picture;
        EXPECT_EQ(e.value_form, c.numeric_kind) << c.picture;
        EXPECT_EQ(e.run_time_width, c.run_time_width) << c.picture;
        // A picture that cannot be measured does not stop the pass: the entry takes the default
        // picture with size 1, and 75 is the one diagnostic.
        if (c.default_picture) {
            EXPECT_EQ(e.picture.get(), blocks->table_control.default_picture.get()) << c.picture;
            EXPECT_EQ(diagnostics(), std::vector<int>{75}) << c.picture;
        }
        // Repeated X runs add up and still count as plain: "X(40)X(40)" gives 40 + 40 = 80 with
        // the same picture value as "X(10)".
        if (c.plain) {
            EXPECT_EQ(e.picture.get(), 1) << c.picture;
        }
    }
}

TEST_F(LayoutTest, APictureLongerThanTheTextFieldIsInError) {
    // Nine valid runs of four characters make a text of 36 characters. The length of the text is
    // what fails, so the size falls back to 1 instead of the sum, 81.
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("X(9)X(9)X(9)X(9)X(9)X(9)X(9)X(9)X(9)")
        .source("A");
    run();
    EXPECT_EQ(entry(2).longest_literal.get(), 1);
    EXPECT_EQ(diagnostics(), std::vector<int>{75});
}

TEST_F(LayoutTest, DoubleBytePicturesAreRewrittenAsStoredItems) {
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("G(4)").source("A");
    run();
    ybrw::EntryRecord e = entry(2);
    EXPECT_EQ(e.display1, '1');
    EXPECT_EQ(blocks->table_control.double_byte_flag, '1');
    // The rewritten picture is an item of its own: " X(8)".
    unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
    // After the rewrite the picture field holds the position of a stored item. Copying it to the
    // read position of the common block makes the following take fetch that item. The 8 in its
    // text is four double-byte characters at two bytes each.
    int32_t position = e.picture.get();
    std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
    cb[zeltq2rt::cb::kTokenMark] = '1';
    int16_t code = ybstm::kTake;
    YBPHSTM(cb, &code);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 4), "X(8)");
}

TEST_F(LayoutTest, LevelTwoSymbolsNeedTheFullReportWriter) {
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("<ZZ9").source("A");
    // This byte is set through a raw offset into the state block, so it depends on that block's
    // layout. It has to be in place before run(), where the pass meets the < symbol.
    reinterpret_cast<unsigned char*>(&blocks->state)[0x108] = '1';
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{190});
    EXPECT_EQ(report().extension_refused, '2');
}

}  // namespace
}  // namespace layout_test

// Sum-table records: generated %USCT counters of SUM clauses, SUM counter
// entries with RESET, named entries, and the links of the function table.
namespace layout_test {
namespace {

using namespace ybrw::layout;

TEST_F(LayoutTest, OperandsOfOneTermFeedOneGeneratedCounter) {
    // Without new_term, AMT and TAX share one counter; with it, each operand gets a counter of its
    // own.
    for (bool new_term : {false, true}) {
        start();
        build->report("R").controls({});
        build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
        build->group(kCF, "", 1).line('1', 1).entry(5).column(1).picture("9(7)").sum_terms({"AMT", "TAX"}, new_term);
        run();
        int counters = new_term ? 2 : 1;
        // The extra record belongs to the summing entry itself. The assertion stops the test here,
        // since the reads below rely on these records being present.
        ASSERT_EQ(count(blocks->table_control.sums.header), counters + 1) << new_term;
        ybrw::SumRecord first = sum(1);
        EXPECT_EQ(item_text(first.counter_name.get()), "%USCT1");
        // The generated counter has 12 integer and 6 decimal digits although the entry's picture
        // is 9(7), so its size does not come from that picture.
        EXPECT_EQ(first.integer_digits.get(), 12);
        EXPECT_EQ(first.decimal_digits.get(), 6);
        EXPECT_EQ(first.function_count.get(), new_term ? 1 : 2);
        EXPECT_EQ(first.overflow_kind, '1');
        EXPECT_EQ(first.owner_number.get(), 2);
        EXPECT_EQ(function(1).counter_number.get(), 1);
        EXPECT_EQ(function(2).counter_number.get(), new_term ? 2 : 1);
        if (new_term) {
            EXPECT_EQ(item_text(sum(2).counter_name.get()), "%USCT2");
            EXPECT_EQ(sum(2).overflow_kind, '2');
        }
        // The entry's own record follows its counters.
        EXPECT_EQ(entry(group(2).first_entry.get() + 1).sum_link.get(), counters + 1);
        // The group's count takes in the generated counters as well as the entry's own record: 2
        // for a shared counter, 3 for separate ones.
        EXPECT_EQ(group(2).sum_count.get(), counters + 1);
        EXPECT_EQ(blocks->table_control.sums_needed, '1');
        EXPECT_EQ(function(1).term_start, '0');
    }
}

TEST_F(LayoutTest, GeneratedCountersInRepeatedEntriesAreSubscripted) {
    struct Case {
        const char* operand;
        const char* rewritten;
    };
    // The occurrence subscript goes in front of a subscript already written, inside the same
    // parentheses; where there is none, a new pair is added.
    const Case cases[] = {
        {"%USCT1 + 1", "%USCT1 ( DATA-SUB-1 ) + 1 ?"},
        {"%USCT1 ( X ) * 2", "%USCT1 ( DATA-SUB-1 X ) * 2 ?"},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("9(5)").occurs(3).sum_terms({"AMT"});
        build->source_text(c.operand);
        run();
        int32_t operand = entry(2).content.get();
        std::string all;
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::memcpy(cb + zeltq2rt::cb::kReadPosition, &operand, 4);
        // Tokens are taken one at a time until the closing "?", which is part of the expected
        // text. The longer case needs 8 takes, so the limit of 20 only ends the loop when the "?"
        // fails to appear.
        for (int guard = 0; guard < 20; ++guard) {
            int16_t one = 1, code = ybstm::kTake;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            YBPHSTM(cb, &code);
            std::string t(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 32);
            // The text field is padded with blanks to 32 characters. For an all-blank field the
            // search returns npos, which plus 1 is 0, so the whole string is erased.
            t.erase(t.find_last_not_of(' ') + 1);
            all += (all.empty() ? "" : " ") + t;
            if (t == "?") break;
        }
        EXPECT_EQ(all, c.rewritten) << c.operand;
    }
}

TEST_F(LayoutTest, NamedEntriesGetRecordsFiledUnderTheirNames) {
    build->report("R").group(kDE).line('1', 1).entry(5, "WS-NAME").column(1).picture("X(4)").source("A");
    build->entry(5).column(10).picture("X(4)").source("B");
    run();
    // Two entries are built but only the named one gets a record, and its owner number stays 0
    // because it sums nothing.
    ASSERT_EQ(count(blocks->table_control.sums.header), 1);
    EXPECT_EQ(item_text(sum(1).counter_name.get()), "WS-NAME");
    EXPECT_EQ(sum(1).owner_number.get(), 0);
    unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
    // The whole field is blanked first, as text left from an earlier call would otherwise follow
    // the seven characters of the name and become part of the key.
    std::memset(cb + zeltq2rt::cb::kText, ' ', 32);
    std::memcpy(cb + zeltq2rt::cb::kText, "WS-NAME", 7);
    int16_t find = ybstb::kFind;
    YBPHSTB(cb, &find, &blocks->table_control.sums);
    EXPECT_EQ(blocks->table_control.sums.header.current.get(), 1);
}

TEST_F(LayoutTest, ASumCounterResetOnAControlSwitchesTheControlBreakTest) {
    build->report("R").controls({"A"});
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    build->group(kCF, "", 2).line('1', 1).entry(5, "TOT").column(1).picture("9(7)").sum({"AMT"}).reset_on(1);
    run();
    ASSERT_EQ(count(blocks->table_control.sums.header), 1);
    ybrw::SumRecord s = sum(1);
    // The entry with a reset carries a negative owner number, where a sum counter without one
    // carries the number of its group, as the next test shows.
    EXPECT_EQ(s.owner_number.get(), -1);
    EXPECT_EQ(s.reset_on, '1');
    EXPECT_EQ(s.content_kind, '3');
    EXPECT_EQ(item_text(s.counter_name.get()), "TOT");
    EXPECT_EQ(report().control_break_test, '2');
    EXPECT_EQ(function(1).counter_number.get(), 1);
}

TEST_F(LayoutTest, AllOperandsOfASumCounterEntryFeedItsOwnRecord) {
    // Operands given through sum() generate no separate counters, unlike those of sum_terms():
    // both functions point straight at the entry's own record, number 1.
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("9(7)").sum({"AMT", "TAX"});
    run();
    ASSERT_EQ(count(blocks->table_control.sums.header), 1);
    EXPECT_EQ(sum(1).function_count.get(), 2);
    EXPECT_EQ(sum(1).owner_number.get(), 1);
    EXPECT_EQ(sum(1).content_kind, '3');
    EXPECT_EQ(function(1).counter_number.get(), 1);
    EXPECT_EQ(function(2).counter_number.get(), 1);
    EXPECT_EQ(group(1).sum_reset_switch, '1');
}

TEST_F(LayoutTest, ASumCounterThatIsNotNumericLosesItsSum) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(5)").sum({"AMT"});
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{122});
    // The entry itself stays, but its function count is cleared, so AMT is no longer added into a
    // field that cannot hold a number.
    EXPECT_EQ(entry(2).function_count.get(), 0);
}

}  // namespace
}  // namespace layout_test
