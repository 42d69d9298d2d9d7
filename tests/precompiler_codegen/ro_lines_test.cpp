// Line positioning and the group entry walk that performs it, on ordinary and
// unusual tables.

#include "tests/precompiler_codegen/ro_fixture.h"

// Page-fit tests, LINE positioning, line advance and fixed positions, and the
// group entry walk that performs them.
namespace ro_test {
namespace {

class RoLinesTest : public RoTest {
protected:
    // A report (PAGE 60, HEADING 3, FIRST DETAIL 5, FOOTING 58) with one
    // group of `type`: 01, a 05 line entry (entry 2) of `kind` `value`, and a
    // 10 field (entry 3, COLUMN 1, 5 wide).
    void one_line_group(int16_t type, int16_t ordinal, char kind, int16_t value) {
        build->report("SALES");
        build->group(type, "", ordinal).entry(5).line(kind, value).entry(10).column(1).source("A");
        finish();
        report(1, [](ybrw::ReportRecord& r) {
            r.page_limit.set(60);
            r.heading.set(3);
            r.first_detail.set(5);
            r.footing.set(58);
        });
        group(1, [&](ybrw::GroupRecord& g) {
            g.control_level.set(ordinal);
            g.generate_marker = '1';
            g.line_count.set(1);
            g.group_limit.set(50);
        });
        entry(2, [&](ybrw::EntryRecord& e) {
            e.page_fit_mark = type <= 3 ? '1' : '0';
            e.first_line_kind = kind;
        });
        entry(3, [](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(5);
        });
    }
};

TEST_F(RoLinesTest, RelativeFirstLineOfADetailGroup) {
    one_line_group(kDE, 1, '1', 2);
    EXPECT_EQ(between(generate(), "R--1DE1.", "R--1DE1X."),
              (Lines{"R--1DE1.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DE1X.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "    IF R--1PSN = 0 OR R--1LCT NOT < 49",
                     "     PERFORM R--1N", "    ELSE", "    ADD 2 TO R--1LCT.", "    MOVE A TO R--FD3.",
                     "    MOVE R--FDL2 TO R--1REC", "    PERFORM R--1L THRU R--1LX.", "R--1DE1X."}));
}

// The first line of a body group marks the page as begun only while no
// group has ended on it (the flag at 0): a group that has (2) stays marked, so
// that JUST AFTER NEW PAGE tells the first group of a page from the others.
TEST_F(RoLinesTest, FirstLineKeepsTheFlagOfAGroupEndedOnThePage) {
    for (char kind : {'1', '2'}) {
        SCOPED_TRACE(kind);
        one_line_group(kDE, 1, kind, 7);
        report(1, [](ybrw::ReportRecord& r) { r.first_line_flag = '1'; });
        const Lines got = between(generate(), "R--1DE1.", "R--1DE1X.");
        const std::string advance = kind == '1' ? "    ADD 7 TO R--1LCT." : "    MOVE 7 TO R--1LCT.";
        const std::string raise = kind == '1' ? "    IF R--1FLP = 0 MOVE 1 TO R--1FLP END-IF."
                                              : "    IF R--1FLP = 0 MOVE 1 TO R--1FLP END-IF";
        const auto at = std::find(got.begin(), got.end(), raise);
        ASSERT_NE(at, got.end()) << testing::PrintToString(got);
        EXPECT_EQ(std::count(got.begin(), got.end(), "    MOVE 1 TO R--1FLP."), 0);
        // The absolute move follows the flag's statement; the relative step
        // is the page-fit test's ELSE before it.
        const auto moved = std::find(got.begin(), got.end(), advance);
        ASSERT_NE(moved, got.end()) << testing::PrintToString(got);
        EXPECT_EQ(kind == '2', moved > at);
        EXPECT_EQ(got[got.size() - 2], "    MOVE 2 TO R--1FLP.");
        start();
    }
}

TEST_F(RoLinesTest, ControlHeadingForPageWithTwoStageTest) {
    one_line_group(kCH, -2, '2', 5);
    report(1, [](ybrw::ReportRecord& r) {
        r.ch_page = '2';
        r.control_break_test = '1';
    });
    EXPECT_EQ(between(generate(), "IF R--1PSN = 0", "MOVE 5 TO R--1LCT."),
              (Lines{"    IF R--1PSN = 0 OR R--1LCT NOT < 5", "    IF R--CBL = 0", "    MOVE 1 TO R--CBL", "     PERFORM R--1H.",
                     "    IF R--1PSN = 0 OR R--1LCT NOT < 5", "     PERFORM R--1N.", "    MOVE 5 TO R--1LCT."}));
}

TEST_F(RoLinesTest, FixedLinesOfHeadingAndFootingGroups) {
    struct Case {
        int16_t type;
        char kind;
        int16_t value;
        char compatibility;
        Lines lines;
    };
    const Case cases[] = {
        {kRH, '1', 1, '1', {"    MOVE 4 TO R--1LCT."}},
        {kRH, '1', 1, '0', {"    MOVE 3 TO R--1LCT."}},
        {kPF, '1', 1, '0', {"    MOVE 59 TO R--1LCT."}},
        {kPF, '4', 59, '0', {"    MOVE 59 TO R--1LCT.", "    MOVE 0 TO R--1PSN."}},
        {kPH, '3', 12, '0', {"    IF R--1PSN NOT < 12 MOVE 5 TO R--1ERR.", "    MOVE 12 TO R--1LCT."}},
    };
    for (const Case& c : cases) {
        start();
        set_state(0x117, c.compatibility);
        one_line_group(c.type, 0, c.kind, c.value);
        Lines out = generate();
        Lines moves;
        for (const std::string& l : out)
            if (l.find("R--1LCT") != std::string::npos || l.find("R--1PSN") != std::string::npos) moves.push_back(l);
        EXPECT_EQ(moves, c.lines) << c.type << c.kind << c.value << c.compatibility << "\n" << joined(out);
    }
}

TEST_F(RoLinesTest, PageFitTestWithoutAnyLineGetsSevereDiagnostic945) {
    build->report("SALES");
    build->group(kDE).entry(5).column(1).source("A");
    finish();
    report(1, [](ybrw::ReportRecord& r) { r.page_limit.set(60); });
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(1);
    });
    entry(1, [](ybrw::EntryRecord& e) {
        e.page_fit_mark = '1';
        e.first_line_kind = '2';
    });
    generate();
    ASSERT_EQ(diagnostics(), std::vector<int>{945});
    EXPECT_EQ(zeltq2rt::diagnostics().front().severity, zeltq2rt::Severity::Severe);
    EXPECT_EQ(blocks->common.layout_state, '1');  // the diagnostic flag: the run fails
}

TEST_F(RoLinesTest, EntriesOutsideLinesAndEndOfGroupStatements) {
    // A group whose only entry is its 01 with a LINE clause: the line is
    // positioned and, empty, still written.
    build->report("SALES");
    build->group(kDE).line('1', 1);
    finish();
    report(1, [](ybrw::ReportRecord& r) {
        r.page_limit.set(60);
        r.first_line_flag = '1';
    });
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(1);
        g.group_limit.set(50);
        g.overflow_check = '1';
    });
    EXPECT_EQ(between(generate(), "R--1DE.", "R--1DEX."),
              (Lines{"R--1DE.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DEX.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "    IF R--1FLP = 0 MOVE 1 TO R--1FLP END-IF.",
                     "    MOVE SPACES TO R--1REC PERFORM R--1L THRU R--1LX.", "    IF R--1LCT > 50 MOVE 6 TO R--1ERR.",
                     "    MOVE 2 TO R--1FLP.", "R--1DEX."}));
}

TEST_F(RoLinesTest, WrapCountersAndColumnSaves) {
    build->report("SALES");
    build->group(kDE).entry(5).line('2', 4).entry(10).entry(15).column(1).source("A");
    finish();
    report(1, [](ybrw::ReportRecord& r) { r.page_limit.set(60); });
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(1);
    });
    entry(3, [](ybrw::EntryRecord& e) {
        e.wrap = '1';
        e.fixed = '3';
        e.longest_literal.set(5);
    });
    entry(4, [](ybrw::EntryRecord& e) {
        e.fixed_offset.set(1);
        e.longest_literal.set(5);
    });
    Lines out = generate();
    EXPECT_EQ(between(out, "MOVE 4 TO R--1LCT.", "MOVE R--FDL2"),
              (Lines{"    MOVE 4 TO R--1LCT.", "    ADD 1 TO R--OFI", "    MOVE COLUMN-COUNTER TO R--CSV3.",
                     "    MOVE A TO R--FD4.", "    ADD 1 TO R--OFI", "    ADD 5 R--CSV3 GIVING COLUMN-COUNTER.",
                     "    MOVE R--FDL2 TO R--1REC"}))
        << joined(out);
}

}  // namespace
}  // namespace ro_test

// The group entry walk on unusual tables: value lists that do not repeat, a
// chain that ends early, table entries that do not exist; SOURCE operands
// naming counters kept per control number; computed FUNCTION arguments.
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
