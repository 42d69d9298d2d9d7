// LINE clauses and print lines: kinds, the order against earlier lines, NEXT
// PAGE forms, the line limit, the widths and flags a closed line gets, and
// the older dialect's fields taken into a line.
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

TEST_F(LayoutTest, ADetailLineGetsItsWidthsAndPositions) {
    build->report("R").page(60);
    build->group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X(10)").source("NAME")
        .entry(5).column(15).picture("9(5)V99").source("AMT");
    run();
    // The 01 entry with LINE was split: entry 4 holds the line.
    EXPECT_EQ(entry(1).next_entry.get(), 4);
    EXPECT_EQ(entry(4).line_entry.get(), 1);
    EXPECT_EQ(entry(4).next_entry.get(), 2);
    EXPECT_EQ(entry(2).fixed_offset.get(), 1);
    EXPECT_EQ(entry(3).fixed_offset.get(), 15);
    EXPECT_EQ(entry(3).longest_literal.get(), 7);
    EXPECT_EQ(entry(2).parent_entry.get(), 4);
    EXPECT_EQ(entry(3).last_in_line, '1');
    EXPECT_EQ(entry(2).last_in_line, '0');
    ybrw::LineRecord l = line(1);
    EXPECT_EQ(l.line_owner.get(), 4);
    EXPECT_EQ(l.highest_column.get(), 21);
    EXPECT_EQ(l.line_data_width.get(), 21);
    EXPECT_EQ(l.first_column.get(), 0);
    EXPECT_EQ(l.direct_print, '1');
    EXPECT_EQ(l.line_file.get(), 1);
    ybrw::GroupRecord g = group(1);
    EXPECT_EQ(g.line_count.get(), 1);
    EXPECT_EQ(g.first_line_kind, '1');
    EXPECT_EQ(g.right_column.get(), 21);
    EXPECT_EQ(g.left_column.get(), 0);
    EXPECT_EQ(report().widest_line.get(), 21);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(LayoutTest, AbsoluteLinesAfterEarlierLines) {
    // LINE 3, then LINE 5: PLUS 2.
    build->report("R").page(60);
    build->group(kPH).entry(5).line('2', 3).column(1).picture("X").value("A");
    build->entry(5).line('2', 5).column(1).picture("X").value("B");
    run();
    EXPECT_EQ(line(2).line_kind, '1');
    EXPECT_EQ(line(2).line_value.get(), 2);
    EXPECT_EQ(group(1).end_line.get(), 5);
}

TEST_F(LayoutTest, AnAbsoluteLineNotAfterTheLastIsMadePlusOne) {
    build->compatibility('0');
    build->report("R").page(60);
    build->group(kPH).entry(5).line('2', 3).column(1).picture("X").value("A");
    build->entry(5).line('2', 3).column(1).picture("X").value("B");
    run();
    EXPECT_EQ(line(2).line_kind, '1');
    EXPECT_EQ(line(2).line_value.get(), 1);
    EXPECT_EQ(diagnostics(), (std::vector<int>{258, 30}));
}

TEST_F(LayoutTest, AnAbsoluteLineVariableLinesMayReachIsCheckedAtRunTime) {
    build->report("R").page(60);
    build->group(kDE).entry(5).line('2', 3).column(1).picture("X").source("A");
    build->entry(5).line('1', 2).present_when("B = 1").column(1).picture("X").source("B");
    build->entry(5).line('2', 4).present_when("C = 1").column(1).picture("X").source("C");
    run();
    EXPECT_EQ(line(3).line_kind, '3');
    EXPECT_EQ(diagnostics(), (std::vector<int>{259, 30}));
    EXPECT_EQ(group(1).fixed_end.get(), 0);  // a group with optional lines has no fixed end
}

TEST_F(LayoutTest, NextPageOnALaterLine) {
    build->report("R").page(60, 2).flagging('1');
    build->group(kDE).entry(5).line('1', 1).column(1).picture("X").source("A");
    build->entry(5).line('7', 0).column(1).picture("X").source("B");
    build->group(kRF).entry(5).line('2', 5).column(1).picture("X").value("E");
    build->entry(5).line('7', 0).column(1).picture("X").value("F");
    run();
    EXPECT_EQ(diagnostics(), (std::vector<int>{59, 191, 107}));
    EXPECT_EQ(diagnostic(191)->inserts, (std::vector<std::string>{"NEXT PAGE NOT FIRST LINE", "ZEL"}));
    EXPECT_EQ(line(4).line_kind, '4');
    EXPECT_EQ(line(4).line_value.get(), 2);
    EXPECT_EQ(group(2).inner_page_advance, '1');
}

TEST_F(LayoutTest, ListsOfLineNumbers) {
    struct Case {
        std::vector<std::pair<char, int16_t>> values;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{{'2', 5}, {'2', 3}}, {311}},  // 3 is not after 5: PLUS 1
        {{{'1', 1}, {'2', 5}}, {61}},   // an absolute number after a relative one
        {{{'2', 2}, {'2', 4}}, {}},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").page(60).group(kPH).entry(5).line_list(c.values).column(1).picture("X").value("A");
        run();
        std::vector<int> found;
        for (int n : diagnostics())
            if (n != 30) found.push_back(n);
        EXPECT_EQ(found, c.expected);
    }
    // The replaced number of the first case.
    start();
    build->report("R").page(60).group(kPH).entry(5).line_list({{'2', 5}, {'2', 3}}).column(1).picture("X").value("A");
    run();
    ybrw::PositionRecord second = read(blocks->table_control.positions, 3);
    EXPECT_EQ(second.kind, '1');
    EXPECT_EQ(second.value.get(), 1);
}

TEST_F(LayoutTest, LinesAgainstTheLineLimit) {
    struct Case {
        int16_t first_column, conditional_column;
        std::vector<int> expected;
        int16_t highest;
    };
    const Case cases[] = {
        {131, 0, {257}, 140},   // always-printed fields end at 140
        {111, 131, {253}, 132}, // fixed to 120, conditional fields may reach 140
        {100, 0, {}, 109},
    };
    for (const Case& c : cases) {
        start();
        build->report("R", 132);
        build->group(kDE).line('1', 1).entry(5).column(c.first_column).picture("X(10)").source("A");
        if (c.conditional_column != 0)
            build->entry(5).column(c.conditional_column).picture("X(10)").source("B").present_when("B NOT = SPACE");
        run();
        EXPECT_EQ(diagnostics(), c.expected) << c.first_column;
        EXPECT_EQ(line(1).highest_column.get(), c.highest) << c.first_column;
    }
}

TEST_F(LayoutTest, OlderDialectTakesFieldsWithoutLineIntoTheLine) {
    build->report("R").page(60);
    build->group(kDE).entry(5).line('1', 1).column(1).picture("X(3)").source("A");
    build->entry(5).column(10).picture("X(3)").source("B");
    run();
    // Entry 2 is taken into the line of entry 1 (70), which is split: entry 4 is its field.
    EXPECT_EQ(diagnostics(), std::vector<int>{70});
    EXPECT_EQ(entry(3).level.get(), 51);
    EXPECT_EQ(entry(3).parent_entry.get(), 2);
    EXPECT_EQ(entry(3).fixed_offset.get(), 10);
    EXPECT_EQ(count(blocks->table_control.lines.header), 1);
    EXPECT_EQ(line(1).highest_column.get(), 12);
}

TEST_F(LayoutTest, WithoutTheOlderDialectAColumnWithoutLineOpensALine) {
    build->compatibility('0');
    build->report("R").page(60);
    build->group(kDE).entry(5).line('1', 1).column(1).picture("X(3)").source("A");
    build->entry(5).column(10).picture("X(3)").source("B");
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{69});
    EXPECT_EQ(count(blocks->table_control.lines.header), 2);
    EXPECT_EQ(line(2).line_kind, '1');
    EXPECT_EQ(line(2).line_value.get(), 0);
}

TEST_F(LayoutTest, OlderDialectStartsANewLineInsideALine) {
    build->report("R").group(kDE);
    build->entry(5).line('1', 1);
    build->entry(10).column(1).picture("X").source("A");
    build->entry(10).line('1', 1).column(1).picture("X").source("B");
    run();
    ASSERT_EQ(diagnostics(), std::vector<int>{64});
    EXPECT_EQ(diagnostic(64)->inserts, std::vector<std::string>{"10"});
    // G (entry 2) stays a group item; N, its copy with the first line, is
    // entry 5 and stands beside E (entry 4), which starts the second line.
    ybrw::EntryRecord g = entry(2), n = entry(5), e = entry(4);
    EXPECT_EQ(g.line_entry.get(), 0);
    EXPECT_EQ(g.next_entry.get(), 5);
    EXPECT_EQ(n.line_entry.get(), 1);
    EXPECT_EQ(n.level.get(), 100);
    EXPECT_EQ(n.next_sibling.get(), 4);
    EXPECT_EQ(n.parent_entry.get(), 2);
    EXPECT_EQ(entry(3).level.get(), 150);
    EXPECT_EQ(entry(3).parent_entry.get(), 5);
    EXPECT_EQ(e.parent_entry.get(), 2);
    EXPECT_EQ(line(1).line_owner.get(), 5);
    EXPECT_EQ(group(1).line_count.get(), 2);
}

TEST_F(LayoutTest, FieldSpacingAllowances) {
    // Spacing mode 3, threshold 5, step 4, spacing digit 1: a field 10 columns
    // after the line start allows 10 - 1 = 9 columns; the line carries the
    // allowance and still keeps all its 15 columns in its record (the
    // records are written as they stand).
    build->report("R").group(kDE).line('1', 1).entry(5).column(11).picture("X(5)").source("A");
    build->finish();
    blocks->table_control.dialect_level1 = '3';
    blocks->table_control.dialect_limit.set(5);
    blocks->table_control.default10.set(4);
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.report_mode_digit = '1'; });
    run_module();
    ybrw::LineRecord l = line(1);
    EXPECT_EQ(l.line_spacing_flag, '1');
    EXPECT_EQ(l.highest_column.get(), 15);
    EXPECT_EQ(l.line_data_width.get(), 15);
}

TEST_F(LayoutTest, WrapForms) {
    // NO WRAP asks for nothing; WRAP inside a print line is refused.
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A").wrap('1');
    build->entry(5).column(5).picture("X").source("B").wrap('2');
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{382});
    EXPECT_EQ(entry(2).wrap, '0');
    EXPECT_EQ(entry(3).wrap, '0');
}

// A WRAP line: a relative field that ends past the wrap column is placed at
// run time; the group reaches the wrap column, and its left column the
// column the wrapped text continues at.
TEST_F(LayoutTest, FieldsOfAWrapLine) {
    build->report("R").group(kDE).entry(5).line('1', 1).wrap_values(20, 5, 1);
    build->entry(7).column(8).picture("X(6)").source("A").entry(7).column(2, '1').picture("X(10)").source("B");
    build->group(kDE, "D2").entry(5).line('1', 1).wrap_values(0x00010000, 5, 1);
    build->entry(7).column(1, '1').picture("X(6)").source("A");
    run();
    EXPECT_EQ(entry(3).fixed_offset.get(), 8);
    EXPECT_EQ(entry(4).fixed_offset.get(), 0) << "ends at column 24, past the wrap column";
    EXPECT_EQ(group(1).right_column.get(), 20);
    EXPECT_EQ(group(1).left_column.get(), 4);
    EXPECT_EQ(line(1).first_column.get(), 4);
    EXPECT_EQ(entry(7).fixed_offset.get(), 0) << "a wrap column given by a data item";
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// A group with WRAP lines that needs the complex page-fit test is printed
// once through the waiting area, where its wrapped lines are counted.
TEST_F(LayoutTest, AWrapGroupTestedForFitIsPrintedThroughTheWaitingArea) {
    build->report("R").page(60).group(kDE, "DL").entry(5).line('1', 1).wrap_values(40, 5, 1);
    build->entry(7).column(1).picture("X(10)").source("A");
    run();
    EXPECT_EQ(entry(1).page_fit_mark, '2');
    EXPECT_EQ(group(1).repeated_count.get(), 1);
    // The page-fit phase then takes the step from the group's width (to the
    // wrap column).
    EXPECT_EQ(group(1).repeated_width.get(), 40);
    EXPECT_EQ(blocks->table_control.repeat_request_flag, '1');
}

// Page-fit marks of lines: in a body group that may advance the page inside
// (MULTIPLE PAGE) every line is tested for fit; otherwise only the group.
// A line size below the 01 entry applies only to an item of several lines
// in such a group (351 otherwise).
TEST_F(LayoutTest, PageFitMarksOfLinesAndLineSizes) {
    struct Case {
        const char* name;
        char group_size;  // the 01 entry's MULTIPLE PAGE form
        char item_size;   // the 05 item's
        int item_lines;
        char line_mark;   // the page-fit mark of the first line
        std::vector<int> diagnostics;
    };
    const Case cases[] = {
        {"MULTIPLE PAGE group", '2', '0', 2, '1', {}},
        {"group on one page", '0', '0', 2, '0', {}},
        {"item kept together", '2', '1', 2, '0', {}},
        {"item in a group on one page", '0', '1', 2, '0', {351}},
        {"item of one line", '2', '1', 1, '0', {351}},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").page(60).group(kDE, "DL").multiple_page(c.group_size);
        build->entry(5).multiple_page(c.item_size);
        for (int i = 0; i < c.item_lines; ++i)
            build->entry(7).line('1', 1).column(1).picture("X").source("A");
        run();
        EXPECT_EQ(entry(3).page_fit_mark, c.line_mark) << c.name;
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.name;
        if (c.item_size != '0' && c.diagnostics.empty()) {
            EXPECT_NE(entry(2).page_fit_mark, '0') << c.name;
        }
    }
    // A line size inside an item kept on one page contradicts it.
    start();
    build->report("R").page(60).group(kDE, "DL").multiple_page('2');
    build->entry(5).multiple_page('1');
    build->entry(7).multiple_page('1');
    for (int i = 0; i < 2; ++i) build->entry(9).line('1', 1).column(1).picture("X").source("A");
    run();
    ASSERT_FALSE(diagnostics().empty());
    EXPECT_EQ(diagnostics().front(), 355);
}

// A line whose fixed part already fills the shortest record of a file
// printed through its record: its conditional last field may be left out
// by the record's length (repetition fit), so it clears no fields.
TEST_F(LayoutTest, TheRepetitionFitOfARecordWidthLine) {
    struct Case {
        const char* name;
        char device_kind;
        int16_t record;
        bool conditional;
        char fit, clear;
    };
    const Case cases[] = {
        {"record filled", '0', 10, true, '1', '0'},
        {"record longer than the fixed part", '0', 20, true, '0', '1'},
        {"not printed through its record", '2', 10, true, '0', '1'},
        {"last field always printed", '0', 10, false, '0', '0'},
    };
    for (const Case& c : cases) {
        start();
        build->file("PRT", c.device_kind, c.record).report("R").group(kDE).line('1', 1);
        build->entry(5).column(1).picture("X(10)").source("A").entry(5).column(12).picture("X(5)").source("B");
        if (c.conditional) build->present_when("B = 1 ?");
        run();
        EXPECT_EQ(line(1).repetition_fit, c.fit) << c.name;
        EXPECT_EQ(line(1).clear_fields, c.clear) << c.name;
        EXPECT_EQ(entry(3).last_in_line, '1') << c.name;
    }
}

TEST_F(LayoutTest, ALineInsideALineIsDropped) {
    build->compatibility('0');
    build->report("R");
    build->group(kDE).entry(5).line('1', 1).entry(7).column(1).picture("X").source("A").line('1', 1);
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{63});
}

}  // namespace
}  // namespace layout_test
