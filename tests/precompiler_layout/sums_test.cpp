// Sum-table records: generated %USCT counters of SUM clauses, SUM counter
// entries with RESET, named entries, and the links of the function table.
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

// sum_terms lists AMT and TAX either as operands of one term or, with new_term, as two separate
// terms. One term gives %USCT1 two functions; two terms give %USCT1 and %USCT2 one function each.
TEST_F(LayoutTest, OperandsOfOneTermFeedOneGeneratedCounter) {
    for (bool new_term : {false, true}) {
        start();
        build->report("R").controls({});
        build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
        build->group(kCF, "", 1).line('1', 1).entry(5).column(1).picture("9(7)").sum_terms({"AMT", "TAX"}, new_term);
        run();
        int counters = new_term ? 2 : 1;
        // The table holds one record more than the generated counters, the entry's own: 1 + 1 = 2
        // for a single term, 2 + 1 = 3 for two. ASSERT ends the test here, before records that may
        // not exist are read.
        ASSERT_EQ(count(blocks->table_control.sums.header), counters + 1) << new_term;
        ybrw::SumRecord first = sum(1);
        EXPECT_EQ(item_text(first.counter_name.get()), "%USCT1");
        // The 12 and 6 digits belong to the generated counter and do not follow the entry's
        // picture 9(7).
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
        EXPECT_EQ(group(2).sum_count.get(), counters + 1);
        EXPECT_EQ(blocks->table_control.sums_needed, '1');
        // Holds in both passes: the first function is not marked as a term start even when its
        // operands are separate terms.
        EXPECT_EQ(function(1).term_start, '0');
    }
}

TEST_F(LayoutTest, GeneratedCountersInRepeatedEntriesAreSubscripted) {
    struct Case {
        const char* operand;
        const char* rewritten;
    };
    // A reference without subscripts gains a parenthesised one; a reference that already has X
    // keeps it, with DATA-SUB-1 put in front. The closing ? is the token that ends the text.
    const Case cases[] = {
        {"%USCT1 + 1", "%USCT1 ( DATA-SUB-1 ) + 1 ?"},
        {"%USCT1 ( X ) * 2", "%USCT1 ( DATA-SUB-1 X ) * 2 ?"},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("9(5)").occurs(3).sum_terms({"AMT"});
        build->source_text(c.operand);
        run();
        // The content of the repeated entry is the position at which its operand text starts, so
        // reading begins there.
        int32_t operand = entry(2).content.get();
        std::string all;
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::memcpy(cb + zeltq2rt::cb::kReadPosition, &operand, 4);
        // The guard ends the loop after 20 tokens, so text that never yields ? fails the
        // comparison instead of hanging the test.
        for (int guard = 0; guard < 20; ++guard) {
            int16_t one = 1, code = ybstm::kTake;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            YBPHSTM(cb, &code);
            // The token field is 32 characters padded with blanks. An all-blank field becomes
            // empty, because npos + 1 wraps to 0.
            std::string t(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 32);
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
    // Only the first of the two entries has a name, so the unnamed one at column 10 adds no
    // record.
    ASSERT_EQ(count(blocks->table_control.sums.header), 1);
    EXPECT_EQ(item_text(sum(1).counter_name.get()), "WS-NAME");
    EXPECT_EQ(sum(1).owner_number.get(), 0);
    unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
    // The whole 32-character key is blanked first, since only 7 characters are copied and
    // leftovers from the run would otherwise become part of the name.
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
    // With RESET the owner is -1, not the group number 2 that the generated counters of a control
    // footing carry above.
    EXPECT_EQ(s.owner_number.get(), -1);
    EXPECT_EQ(s.reset_on, '1');
    EXPECT_EQ(s.content_kind, '3');
    EXPECT_EQ(item_text(s.counter_name.get()), "TOT");
    EXPECT_EQ(report().control_break_test, '2');
    EXPECT_EQ(function(1).counter_number.get(), 1);
}

// Unlike sum_terms, sum makes no generated counters: both operands add into the entry's single
// record, so both functions point to counter 1.
TEST_F(LayoutTest, AllOperandsOfASumCounterEntryFeedItsOwnRecord) {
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
    // Comparing the whole list also proves that 122 is the only diagnostic.
    EXPECT_EQ(diagnostics(), std::vector<int>{122});
    EXPECT_EQ(entry(2).function_count.get(), 0);
}

}  // namespace
}  // namespace layout_test
