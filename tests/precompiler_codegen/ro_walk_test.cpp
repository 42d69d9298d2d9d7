// The group entry walk on unusual tables: value lists that do not repeat, a
// chain that ends early, table entries that do not exist; SOURCE operands
// naming counters kept per control number; computed FUNCTION arguments.
#include "tests/precompiler_codegen/ro_fixture.h"

namespace ro_test {
namespace {

using ybrw::codegen::ro::ReportProcedures;

class RoWalkTest : public RoTest {
protected:
    void detail() {
        build->report("SALES");
        build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A");
        finish();
        group(1, [](ybrw::GroupRecord& g) {
            g.generate_marker = '1';
            g.line_count.set(1);
            g.control_level.set(1);
        });
        entry(3, [](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(5);
        });
    }
};

TEST_F(RoWalkTest, ValueListOfALineThatDoesNotRepeatIsChosenPerOccurrence) {
    detail();
    entry(3, [](ybrw::EntryRecord& e) {
        e.content_kind = '4';
        e.content.set((1 << 16) | 0);
    });
    Lines lines = piece(3, [](ReportProcedures& p) {
        p.g.line_level = 50;
        p.g.line_entry = 2;
        p.g.line_number_kind = '1';
        p.walk_entry();
        EXPECT_EQ(p.entry().content_kind, '5');
    });
    EXPECT_EQ(lines.front(), "    GO TO R--1Q DEPENDING ON R--TMP.") << joined(lines);
}

TEST_F(RoWalkTest, ChainThatEndsEarlyEndsTheBody) {
    detail();
    // The field says more entries follow, but none does.
    entry(3, [](ybrw::EntryRecord& e) { e.next_level.set(20); });
    Lines out = generate();
    EXPECT_EQ(out.back(), "R--1DE1X.");
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(RoWalkTest, EntryThatDoesNotExistEndsTheRunWithAnAbort) {
    detail();
    group(1, [](ybrw::GroupRecord& g) { g.first_entry.set(99); });
    EXPECT_EXIT(generate(), testing::ExitedWithCode(3), "abort");
}

TEST_F(RoWalkTest, CountersKeptPerControlNumberAreSubscripted) {
    build->report("SALES").controls({"A", "B"});
    build->group(kCF, "", 2).entry(5).line('1', 1).entry(10, "TOT-X").column(1).source("TOT-X + TOT-Y");
    finish();
    blocks->table_control.control_number_flag = '1';
    for (auto [name, group_number] : {std::pair{"TOT-X", 1}, {"TOT-Y", 2}}) {
        ybrw::SumRecord s{};
        s.counter_name.set(build->item(name));
        s.function_count.set(1);
        s.extra_dimension_size.set(3);
        s.counter_group.set(int16_t(group_number));
        blocks->table_control.sums.record = s;
        int16_t op = ybtab::kAppend;
        YBPHTAB(&blocks->table_control.sums, &op);
    }
    entry(3, [](ybrw::EntryRecord& e) {
        e.fixed_offset.set(1);
        e.longest_literal.set(5);
        e.data_name.set(0);
    });
    Lines out = piece(3, [](ReportProcedures& p) { p.value(); });
    EXPECT_EQ(out, (Lines{"    MOVE TOT-X (R--CNO) + TOT-Y TO R--FD3."}));
    EXPECT_EQ(diagnostics(), std::vector<int>{160});  // TOT-Y belongs to another group
}

TEST_F(RoWalkTest, ComputedFunctionArguments) {
    detail();
    ybrw::Channel ch(blocks->common);
    const int32_t expressions = ch.begin_capture(0);
    // Per computed argument: its name, its kind, then its expression up to "?".
    ch.area_b("R--ARG1 7 A * 2 ?");
    ch.end_capture();
    blocks->table_control.function_argument_text.set(expressions);
    add_function("TWICE ? 7 R--ARG1 ? 7 R--ARG9 ? ?", 2);
    entry(3, [](ybrw::EntryRecord& e) {
        e.content_kind = '9';
        e.content.set(1);
    });
    Lines out = piece(3, [](ReportProcedures& p) { p.function_call(); });
    EXPECT_EQ(out.front(), "    COMPUTE R--ARG1 = A * 2");
    EXPECT_EQ(out.back(), "    CALL \"QJTWICE\" USING R--1FCA R--FD3 R--ARG1 R--ARG9");
    EXPECT_EQ(diagnostics(), std::vector<int>{992});  // R--ARG9 has no expression
}

}  // namespace
}  // namespace ro_test
