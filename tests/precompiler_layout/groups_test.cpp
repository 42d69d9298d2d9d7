// Group-level work of the layout phase: the TYPE checks, the 01 LINE split,
// the dummy DETAIL group, duplicate 01 names, generated control footings,
// group items, CENTER and RIGHT, and the next phase chosen.
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

// Every row builds a report whose second group breaks a TYPE rule, so the checks after the run
// look at group 2. In the first three rows the faulty group goes on as a DETAIL; a wrong NEXT
// GROUP leaves the type of the REPORT FOOTING as it was.
TEST_F(LayoutTest, TypeChecksOfTheTable) {
    struct Case {
        const char* what;
        // A plain function pointer takes the generic lambdas of the rows only while they capture
        // nothing; what a row needs has to come through the builder argument.
        void (*make)(qvtest::ReportTablesBuilder&);
        // Compared as a whole list, so the order of issue counts: in the first row 44 has to come
        // before 30.
        std::vector<int> expected;
        int16_t second_type;
    };
    const Case cases[] = {
        {"second PAGE HEADING",
         [](auto& b) {
             b.report("R").page(60);
             b.group(kPH).line('2', 1).entry(5).column(1).picture("X").value("A");
             b.group(kPH).line('2', 2).entry(5).column(1).picture("X").value("B");
         },
         {44, 30}, kDE},
        {"PAGE HEADING without PAGE",
         [](auto& b) {
             b.report("R");
             b.group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
             b.group(kPH).line('1', 1).entry(5).column(1).picture("X").value("B");
         },
         {47}, kDE},
        {"no TYPE",
         [](auto& b) {
             b.report("R");
             b.group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
             b.group(0).line('1', 1).entry(5).column(1).picture("X").source("B");
         },
         {52}, kDE},
        {"NEXT GROUP on a REPORT FOOTING",
         [](auto& b) {
             b.report("R");
             b.group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
             b.group(kRF).next_group('1', 2).line('1', 1).entry(5).column(1).picture("X").value("B");
         },
         {115}, kRF},
    };
    for (const Case& c : cases) {
        // start() replaces both the blocks and the builder, so *build must be read after it. It
        // also gives each row an empty list of diagnostics.
        start();
        c.make(*build);
        run();
        EXPECT_EQ(diagnostics(), c.expected) << c.what;
        EXPECT_EQ(group(2).group_type.get(), c.second_type) << c.what;
    }
    // Looks at the run the loop did last, so the row that expects 115 has to stay at the end of
    // the table.
    ASSERT_NE(diagnostic(115), nullptr);
}

// One DETAIL, heading or footing with a single field is built per row, with either GROUP INDICATE
// or ROUNDED on it. An accepted GROUP INDICATE shows as first_line_flag '1'; the refused ones must
// leave it at '0'.
TEST_F(LayoutTest, GroupIndicateAndRoundedChecks) {
    struct Case {
        const char* what;
        int16_t type;
        // Zero means that the row has no GROUP INDICATE: indicate() is then not called at all.
        int32_t indicate;  // the six digits of the GROUP INDICATE value
        bool rounded_on_text;
        std::vector<int> expected;
        char first_line_flag;
    };
    const Case cases[] = {
        {"DETAIL, digits from 10000", kDE, 10001, false, {}, '1'},
        {"REPORT HEADING", kRH, 1, false, {236}, '0'},
        {"CONTROL FOOTING above its control", kCF, 3, false, {249}, '0'},
        {"PAGE HEADING with the page digit", kPH, 10001, false, {343}, '0'},
        {"ROUNDED on a text field", kDE, 0, true, {256}, '0'},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").page(60).controls({"A"});
        // Level 1 is FINAL, so the footing for A, the one control of this report, has level 2. The
        // other types pass 0.
        build->group(c.type, "", c.type == kCF ? 2 : 0).line('2', 5).entry(5).column(1).picture("X(3)").source("A");
        if (c.indicate != 0) build->indicate(c.indicate);
        if (c.rounded_on_text) build->rounded();
        run();
        std::vector<int> numbers;
        for (int n : diagnostics())
            if (n != 30 && n != 347) numbers.push_back(n);  // the page regions taken
        EXPECT_EQ(numbers, c.expected) << c.what;
        EXPECT_EQ(report().first_line_flag, c.first_line_flag) << c.what;
    }
}

TEST_F(LayoutTest, TheInsertOfATypeDiagnosticIsTheTypeCode) {
    build->report("R").page(60);
    build->group(kPH).line('2', 1).entry(5).column(1).picture("X").value("A");
    build->group(kPH).line('2', 2).entry(5).column(1).picture("X").value("B");
    run();
    EXPECT_EQ(diagnostic(44)->inserts, std::vector<std::string>{"PH"});
}

// A page size of 0 stands for a report without a PAGE clause. The footing then starts on a
// relative line; with a page size of 60 it uses the NEXT PAGE form, kind '7'.
TEST_F(LayoutTest, ReportFootingKindDependsOnThePageClause) {
    for (int16_t page : {0, 60}) {
        start();
        build->report("R").page(page);
        build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
        build->group(kRF).line(page == 0 ? '1' : '7', 1).entry(5).column(1).picture("X").value("B");
        run();
        EXPECT_EQ(report().report_footing_kind, page == 0 ? '2' : '1') << page;
    }
}

TEST_F(LayoutTest, AGroupOfItsO1EntryAloneIsFlaggedFromLevelFour) {
    for (char level : {'3', '4'}) {
        start();
        build->flagging(level);
        // The first group(kDE) gets no line or field before the second one starts, so it consists
        // of its 01 entry alone. The second group is complete and must not add a message.
        build->report("R").group(kDE).group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
        run();
        EXPECT_EQ(diagnostics(), level == '4' ? std::vector<int>{193} : std::vector<int>{}) << level;
    }
}

// The 01 entry carries LINE, PICTURE and SOURCE itself. The phase splits it: entry 1 stays as the
// group item, and a new entry 2 at level 2 takes over the line and the content.
TEST_F(LayoutTest, The01EntryWithLineAndSourceBecomesAGroupItem) {
    build->report("R").page(60).group(kDE).line('2', 5).picture("X(4)").source("X");
    run();
    ybrw::EntryRecord first = entry(1), sub = entry(2);
    EXPECT_EQ(first.next_entry.get(), 2);
    EXPECT_EQ(first.next_level.get(), 2);
    EXPECT_EQ(first.line_entry.get(), 0);
    EXPECT_EQ(first.content_kind, '0');
    EXPECT_EQ(sub.level.get(), 2);
    EXPECT_EQ(sub.line_entry.get(), 1);
    EXPECT_EQ(line(1).line_kind, '2');
    EXPECT_EQ(group(1).first_line_value.get(), 5);
}

TEST_F(LayoutTest, AReportWithoutDetailGetsADummyDetailGroup) {
    build->report("R").page(60);
    build->group(kPH).line('2', 1).entry(5).column(1).picture("X").value("A");
    run();
    // PH, the dummy DETAIL group, the generated footing of the FINAL slot.
    ASSERT_EQ(count(blocks->table_control.groups.header), 3);
    // The made groups must be linked into the chain as well as stored in the table: 1 (PH) to 2
    // (DETAIL) to 3 (CONTROL FOOTING).
    EXPECT_EQ(group(1).next_group.get(), 2);
    ybrw::GroupRecord dummy = group(2);
    EXPECT_EQ(dummy.group_type.get(), kDE);
    EXPECT_EQ(dummy.control_level.get(), 1);
    EXPECT_EQ(dummy.group_layout_kind, '2');
    EXPECT_EQ(dummy.owning_report.get(), 1);
    // The dummy group has no source line of its own and takes that of the report.
    EXPECT_EQ(dummy.group_line.get(), report().rd_line.get());
    EXPECT_EQ(dummy.next_group.get(), 3);
    EXPECT_EQ(group(3).group_type.get(), kCF);
}

// Names are compared within one report. The second LINE-1 of report A gives the single 42 and
// loses its name, so its data_name is 0; the LINE-1 of report B is no duplicate and keeps its
// name.
TEST_F(LayoutTest, DuplicateGroupNamesWithinOneReport) {
    build->report("A");
    build->group(kDE, "LINE-1").line('1', 1).entry(5).column(1).picture("X").source("A");
    build->group(kDE, "LINE-1").line('1', 1).entry(5).column(1).picture("X").source("B");
    build->report("B");
    build->group(kDE, "LINE-1").line('1', 1).entry(5).column(1).picture("X").source("C");
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{42});
    EXPECT_EQ(entry(group(2).first_entry.get()).data_name.get(), 0);
    EXPECT_NE(entry(group(3).first_entry.get()).data_name.get(), 0);
}

TEST_F(LayoutTest, APreviousProgramsPrintWaitingTextIsReleased) {
    // What the page-fit phase of an earlier program left at +0x54 is no list
    // of this program's 01 names.
    build->report("A");
    build->group(kDE, "LINE-1").line('1', 1).entry(5).column(1).picture("X").source("A");
    // The leftover text holds the very name used by the group. Were it taken for the list of names
    // already seen, the group would be reported as a duplicate with 42.
    int32_t leftover = build->text("LINE-1");
    blocks->table_control.repeat_print_text.set(leftover);
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{});
    // Reading the text again finds no items, which shows that the phase released it and did not
    // merely ignore it.
    EXPECT_EQ(text_items(leftover), "");
}

// The controls give three levels: 1 for FINAL, 2 for A and 3 for B. The source has a footing for
// level 2 only, so the phase appends groups 3 and 4 for levels 1 and 3.
TEST_F(LayoutTest, ControlsWithoutFootingGetGeneratedOnes) {
    build->report("R").controls({"A", "B"});
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("X").value("T");
    build->indicator_count(3, 1);
    run();
    ASSERT_EQ(count(blocks->table_control.groups.header), 4);
    // Made footings are linked behind the last group of the source, so the chain runs 1, 2, 3, 4
    // and ends with 0. It is therefore not in order of control level: the levels of the footings
    // come as 2, 1, 3.
    EXPECT_EQ(group(2).next_group.get(), 3);
    ybrw::GroupRecord final_footing = group(3), b_footing = group(4);
    EXPECT_EQ(final_footing.group_type.get(), kCF);
    EXPECT_EQ(final_footing.control_level.get(), 1);
    EXPECT_EQ(final_footing.group_layout_kind, '1');
    EXPECT_EQ(final_footing.next_group.get(), 4);
    EXPECT_EQ(b_footing.control_level.get(), 3);
    EXPECT_EQ(b_footing.group_layout_kind, '2');
    EXPECT_EQ(b_footing.next_group.get(), 0);
    EXPECT_EQ(report().cf_groups.get(), 3);
    EXPECT_EQ(report().control_break_test, '1');
    EXPECT_EQ(blocks->table_control.control_breaks_needed, '1');
}

TEST_F(LayoutTest, ControlsMissingFromTheTableAreAnInternalError) {
    build->report("R").controls({"A"});
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    // The tables are finished first and damaged afterwards, so run_module() is called directly;
    // run() would finish them a second time. The report then claims 5 control levels although it
    // names one control.
    build->finish();
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.control_levels.set(5); });
    run_module();
    EXPECT_EQ(diagnostics(), std::vector<int>{993});
}

TEST_F(LayoutTest, AGroupChainThatDoesNotEndIsAnInternalError) {
    build->report("R");
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("B");
    build->finish();
    // The chain becomes 1, 2, 1 and so on. The phase has to notice this and stop with 998 instead
    // of following it for ever.
    change(blocks->table_control.groups, 2, [](ybrw::GroupRecord& g) { g.next_group.set(1); });  // a loop
    run_module();
    EXPECT_EQ(diagnostics(), std::vector<int>{998});
}

// One entry with both OCCURS and PRESENT WHEN is split in two. The item keeps the repetition and
// has no condition or content; a new field below it takes the condition and the source, so the
// condition belongs to each occurrence and not to the whole repetition.
TEST_F(LayoutTest, ARepeatedConditionalEntryBecomesARepeatedGroupItem) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(2)").source("A").occurs(3)
        .present_when("X = 1");
    run();
    ybrw::EntryRecord item = entry(2);
    EXPECT_EQ(item.repetition_entry.get(), 1);
    EXPECT_EQ(item.condition_kind, '0');
    EXPECT_EQ(item.content_kind, '0');
    ybrw::EntryRecord field = entry(item.next_entry.get());
    // The tables hold level 05 as 50, so 51 puts the new field directly below the item without
    // clashing with a level from the source.
    EXPECT_EQ(field.level.get(), 51);
    EXPECT_EQ(field.condition_kind, '1');
    EXPECT_EQ(field.content_kind, '6');
    EXPECT_EQ(field.repetition_entry.get(), 0);
    EXPECT_EQ(field.conditional_entry, '1');
    // Three occurrences of two columns from column 1 on take columns 1-2, 3-4 and 5-6.
    EXPECT_EQ(line(1).highest_column.get(), 6);
}

TEST_F(LayoutTest, AnEntryChainThatDoesNotEndIsAnInternalError) {
    build->report("R").group(kDE).entry(5).line('1', 1).column(1).picture("X").source("A");
    build->entry(5).line('1', 1).column(1).picture("X").source("B");
    build->finish();
    change(blocks->table_control.entries, 3, [](ybrw::EntryRecord& e) {
        e.next_entry.set(2);  // back to the first line
        // The level of entry 2 is stored along with its number, so the loop is the one thing wrong
        // with the chain.
        e.next_level.set(50);
    });
    run_module();
    // Other messages may come before the internal error, so only the last one is compared. The
    // assertion stops the test first if there is none, since back() needs a list that is not
    // empty.
    ASSERT_FALSE(diagnostics().empty());
    EXPECT_EQ(diagnostics().back(), 998);
}

TEST_F(LayoutTest, CenterAndRightColumns) {
    build->report("R");
    // CENTER (kind '7') on column 40 with 9 columns leaves 4 on either side: the field takes
    // columns 36 to 44 and becomes an absolute column 36.
    build->group(kDE).line('1', 1).entry(5).column(40, '7').picture("X(9)").source("A");
    // RIGHT (kind '8') at column 5 would need 9 columns ending there, a start at 5 - 9 + 1 = -3.
    // That lies before the line, hence 274 and a start at column 1.
    build->group(kDE).line('1', 1).entry(5).column(5, '8').picture("X(9)").source("B");
    run();
    EXPECT_EQ(entry(2).column_kind, '2');
    EXPECT_EQ(entry(2).column.get(), 36);
    EXPECT_EQ(entry(2).fixed_offset.get(), 36);
    EXPECT_EQ(entry(4).column_kind, '2');  // PLUS 1 on the first field of its line: absolute column 1
    EXPECT_EQ(entry(4).column.get(), 1);
    EXPECT_EQ(diagnostics(), std::vector<int>{274});
    EXPECT_EQ(diagnostic(274)->line, qvtest::ReportTablesBuilder::source_line_of(4));
}

// Entry 2 is the group item, entries 3 and 4 are its fields of 5 and 3 columns. The longest extent
// is 5 + 3 = 8; when the second field may be absent, the shortest is 5 and the item counts as
// variable in size.
TEST_F(LayoutTest, GroupItemsTakeTheExtentOfTheirFields) {
    for (bool conditional : {false, true}) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).entry(7).column(1, '1').picture("X(5)").source("A");
        build->entry(7).column(1, '1').picture("X(3)").source("B");
        if (conditional) build->present_when("B NOT = SPACE");
        run();
        ybrw::EntryRecord item = entry(2);
        EXPECT_EQ(item.longest_literal.get(), 8) << conditional;
        EXPECT_EQ(item.shortest_literal.get(), conditional ? 5 : 8) << conditional;
        EXPECT_EQ(item.variable_size, conditional ? '1' : '0') << conditional;
        // The field before it is always printed and ends in column 5, so PLUS 1 gives column 6
        // even when this field itself is conditional.
        EXPECT_EQ(entry(4).fixed_offset.get(), 6) << conditional;
    }
}

TEST_F(LayoutTest, OccursWithAndWithoutStepInsideALine) {
    for (int16_t step : {0, 10}) {
        start();
        // A step of 0 means no STEP: the occurrences then follow each other directly and take 3 *
        // 4 = 12 columns.
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A").occurs(3, step);
        run();
        // With STEP the occurrences end 24 columns after the first start;
        // the last keeps its whole step in the line's record, as the
        // others do, so the line reaches 30.
        EXPECT_EQ(line(1).highest_column.get(), step == 0 ? 12 : 30) << step;
        EXPECT_EQ(blocks->table_control.standard_subscript_level, '1');
    }
}

// The first field takes 5 to 10 columns. An absolute column 30 after it (kind '2') does not move
// with that size, so the shortest size is raised to the longest, 10. A relative column (kind '1')
// does depend on it, and the 5 stays.
TEST_F(LayoutTest, AVariableSizeIsFixedByAnAbsoluteFieldAfterIt) {
    for (char next_kind : {'2', '1'}) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).sizes(10, 5).value("A");
        build->entry(5).column(30, next_kind).picture("X").source("B");
        run();
        EXPECT_EQ(entry(2).shortest_literal.get(), next_kind == '2' ? 10 : 5) << next_kind;
    }
}

TEST_F(LayoutTest, TheNextPhase) {
    // No feature flag: the report data phase.
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    run();
    EXPECT_EQ(next_phase(), "RM");
    // A REPEATED group asks for the page-fit phase first, which then
    // leaves the report data phase's code.
    start();
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    // The trace makes the phases write their start and end lines, which run_module() captures;
    // this is how the test sees that the second phase ran within the same call.
    build->trace('1');
    build->finish();
    blocks->table_control.repeat_phase_flag = '1';
    run_module();
    EXPECT_EQ(console, "RL STARTED\nRL ENDED\nRS STARTED\nRS ENDED\n");
    EXPECT_EQ(next_phase(), "RM");
}

// A SUM with two operands and a second kind of picture are included so that more than a plain
// field is laid out; the results must still stay in the tables, with no output written.
TEST_F(LayoutTest, NothingTheLayoutPhaseWritesReachesTheGeneratedProgram) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("G(2)").source("A");
    build->entry(5).column(10).picture("9(5)").sum({"X", "Y"});
    run();
    EXPECT_FALSE(zeltq2rt::output_written());
}

}  // namespace
}  // namespace layout_test
