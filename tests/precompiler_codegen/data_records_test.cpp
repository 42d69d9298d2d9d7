// The report data of small reports, compared line by line with the text
// expected: the program-wide items, print-line records, field pictures and
// edit tables, sum counters and control areas.
#include <algorithm>

#include "tests/precompiler_codegen/data_fixture.h"

namespace data_test {
namespace {

using Records = DataTest;
using Lines = std::vector<std::string>;

TEST_F(Records, WithoutFeatureFlagsTheFirstHalfHoldsOnlyTheWorkItems) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    run();
    Lines first = section("01  R--WSDA.", "02  R--CLD.");
    EXPECT_EQ(first, (Lines{"01  R--WSDA.", "    02  R--TMP              PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                            "    02  R--PSW              PICTURE S9(9) COMP-5 SYNC VALUE 0."}));
    EXPECT_EQ(blocks->table_control.wsda_declared, '1');
}

TEST_F(Records, FeatureFlagsAddTheirItems) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    auto& t = blocks->table_control;
    t.byte_count_item_flag = t.report_number_flag = t.carriage_control_flag = t.zero_item_flag = '1';
    t.code_move_flag = '2';
    run_data();
    EXPECT_EQ(section("01  R--WSDA.", "02  R--CLD."),
              (Lines{"01  R--WSDA.", "    02  R--TMP              PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "    02  R--BYC              PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "    02  REPORT-NUMBER       PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "    02  R--PSW              PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "    02  R--ZRO              PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "    02  R--CPF              PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "    02  R--CCVS             PICTURE X(4) VALUE \"+ 0-\".", "    02  R--CCVR REDEFINES R--CCVS.",
                     "     03  R--CCV             PICTURE X OCCURS 4."}));
    EXPECT_EQ(section("02  R--OVA.", "02  R."),
              (Lines{"    02  R--OVA.", "     03  R--OFN             PICTURE S9(4) COMP-5 SYNC VALUE 0.",
                     "     03  R--ECN             PICTURE S9(4) COMP-5 SYNC VALUE 0.",
                     "     03  R--SCN             PICTURE S9(4) COMP-5 SYNC VALUE 0.",
                     "     03  R--CID             PICTURE 9 VALUE 0.", "     03  R--OFI             PICTURE 9 VALUE 0."}));
}

// The record of a line printed on its own (entry 2 holds the line, fields
// at columns 5 and 20 of 10 and 5 characters, 30 wide): the fields at their
// columns, fillers between them and to the line's end, padding to 32 bytes.
TEST_F(Records, ALineRecordPlacesItsFieldsAtTheirColumns) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(5).picture("X(10)").source("A");
    build->entry(5).column(20).picture("X(5)").source("B");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    change(blocks->table_control.lines, 1, [](ybrw::LineRecord& l) {
        l.direct_print = '0';
        l.line_data_width.set(30);
    });
    // The layout phase made the line an entry of its own (entry 4): its
    // offset holds the line's width.
    ASSERT_EQ(read(blocks->table_control.entries, 4).line_entry.get(), 1);
    change(blocks->table_control.entries, 4, [](ybrw::EntryRecord& e) { e.fixed_offset.set(30); });
    blocks->table_control.line_buffer_width.set(0);
    run_data();
    EXPECT_EQ(section("01  R--RDA.", "01  R--WSDA."),
              (Lines{"01  R--RDA.", "     03  R--FD4.", "      04  R--FDL4.",
                     "       05  FILLER           PICTURE X(4) VALUE SPACES.",
                     "       05  R--FD2           PICTURE X(10).",
                     "       05  FILLER           PICTURE X(5) VALUE SPACES.",
                     "       05  R--FD3           PICTURE X(5).",
                     "       05  FILLER           PICTURE X(6) VALUE SPACES.",
                     "     03  FILLER             PICTURE X(2) VALUE SPACES."}));
    EXPECT_EQ(blocks->table_control.urda_declared, '1');
}

// Edit tables: the elements of edited pictures (the worked examples), the
// header of kind 8, and the closing filler for an odd element count.
TEST_F(Records, EditTablesDescribeThePictureElementByElement) {
    struct Case {
        const char* picture;
        char sign;
        std::vector<int> elements;
    };
    const Case cases[] = {
        {"ZZ,ZZ9.99", '0', {2, 62, 2, 1, 61, 2}},
        {"ZZ9.99", '0', {2, 1, 61, 2}},
        {"Z(25)", '0', {63, 5}},
        {"X(25)", '0', {63, 25}},  // plain alphanumeric: kept without picture, one marked run
        {"9(3)'/'99", '0', {3, 256 + '/', 2}},
        {"S9(4)", '4', {4, 1}},
        {"S9(4)", '3', {1, 4}},
        {"99V99", '0', {2, 0, 2}},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture(c.picture).source("A");
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        change(blocks->table_control.entries, 2, [&](ybrw::EntryRecord& e) {
            e.run_time_width = '1';
            e.sign = c.sign;
        });
        run_data();
        Lines table = words(section("02  R--2PBK.", "02  R."));
        Lines expected{"02 R--2PBK.",
                       "03 FILLER PICTURE S9(9) COMP-5 SYNC VALUE " + std::to_string(8 * 65536 + int(c.elements.size())) + "."};
        for (int e : c.elements) {
            if (e < 256) {
                expected.push_back("03 FILLER PICTURE S9(4) COMP-5 SYNC VALUE " + std::to_string(e) + ".");
            } else {
                expected.push_back("03 FILLER PICTURE X VALUE \"" + std::string(1, char(e & 0xFF)) + "\".");
                expected.push_back("03 FILLER PICTURE X VALUE X\"01\".");
            }
        }
        if (c.elements.size() % 2 != 0) expected.push_back("02 FILLER PICTURE X(2).");
        EXPECT_EQ(table, expected) << c.picture;
    }
}

// Sum counter sizes: a counter laid over a filler of the bytes the run-time
// routines count for it, or declared plainly. A counter with decimals or of
// 18 digits is a truncating binary item, so that a total past its picture is
// a size error; a smaller integer one is a native word (its additions test
// its picture) with a save word of its size, unless its word cannot hold its
// largest total plus its largest operand (a total of two digits in one byte,
// of four in two bytes over five-digit operands) or an operand's digits are
// not known.
TEST_F(Records, SumCountersTakeTheirMatchingSizes) {
    struct Case {
        const char* picture;
        char name_prefix;
        Lines expected;
        int16_t operand_digits = 2;
    };
    const Case cases[] = {
        {"9(5)V99", '0',
         {"        06  R--4SMF         PICTURE X(4).", "        06  R--4SUM REDEFINES R--4SMF PICTURE S9(5)V9(2) BINARY."}},
        {"9(5)V99", '1', {"        06  R--4SUM         PICTURE S9(5)V9(2) BINARY."}},
        {"9(18)", '0', {"        06  R--4SUM         PICTURE S9(18) BINARY."}},
        {"99", '0', {"        06  R--4SMF         PICTURE X(2).", "        06  R--4SUM REDEFINES R--4SMF PICTURE S9(2) BINARY.",
                     "      04  FILLER            PICTURE X(2) VALUE LOW-VALUES."}},
        {"9(4)", '0', {"        06  R--4SUM         PICTURE S9(4) COMP-5.", "      04  FILLER            PICTURE X(2) VALUE LOW-VALUES."},
         4},
        {"9(4)", '0', {"        06  R--4SUM         PICTURE S9(4) BINARY.", "      04  FILLER            PICTURE X(2) VALUE LOW-VALUES."},
         5},
        {"9(4)", '0', {"        06  R--4SUM         PICTURE S9(4) BINARY.", "      04  FILLER            PICTURE X(2) VALUE LOW-VALUES."},
         19},
        {"9(4)", '0', {"        06  R--4SUM         PICTURE S9(4) BINARY.", "      04  FILLER            PICTURE X(2) VALUE LOW-VALUES."},
         0},
    };
    for (const Case& c : cases) {
        start();
        state_byte(0x130) = c.name_prefix;
        build->report("R").controls({"K"});
        build->group(kDE).line('1', 1).entry(5).column(1).picture(c.picture).source("A");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture(c.picture).sum({"A"}).operand_digits(
            c.operand_digits);
        run();
        Lines counters = section("04  R--2SCB.", "03  ");
        ASSERT_FALSE(counters.empty()) << data_text();
        EXPECT_EQ(Lines(counters.begin() + 1, counters.end()), c.expected)
            << c.picture << " " << c.operand_digits << "\n"
            << data_text();
        const bool native = std::any_of(c.expected.begin(), c.expected.end(), [](const std::string& line) {
            return line.find("COMP-5") != std::string::npos;
        });
        EXPECT_EQ(data_text().find("02  R--SV4              PICTURE S9(4) COMP-5.") != std::string::npos, native)
            << c.picture;
    }
}

// The control area of a report in the unit form (a file run by its handler
// call per line, no handler text), no controls, sums or repeated groups.
TEST_F(Records, UnitFormControlArea) {
    build->file("PRT", '0');
    build->report("SALES").page(60).group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    run();
    EXPECT_EQ(section("02  SALES.", ""),
              (Lines{"    02  SALES.", "     03  R--1RCA.",
                     "      04  R--1LCT           PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "      04  R--1PCT           PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "      04  R--1LSZ           PICTURE S9(9) COMP-5 SYNC VALUE -1.",
                     "      04  R--1IND           PICTURE S9(9) COMP-5 SYNC VALUE 0.",
                     "      04  REPORT-FILE-UNIT-NUMBER PICTURE S9(9) COMP-5 SYNC", "    VALUE -1.",
                     "      04  R--1PSN           PICTURE S9(9) COMP-5 SYNC VALUE -1.",
                     "      04  R--1ERR           PICTURE S9(4) COMP-5 SYNC VALUE 0.",
                     "      04  FILLER            PICTURE S9(4) COMP-5 SYNC VALUE 4."}));
}

// With GLOBAL reports, the control areas of the others come first; a GLOBAL
// report is a record of its own and gets its file assignment entry.
TEST_F(Records, GlobalReportsComeLastAsRecordsOfTheirOwn) {
    build->report("GREP").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->report("LREP").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.global.set(1); });
    blocks->table_control.use_global_switch = '1';
    int before = blocks->table_control.assignments.header.count.get();
    run_data();
    std::string text = data_text();
    size_t local = text.find("    02  LREP.\n"), global = text.find("01  GREP GLOBAL.\n");
    ASSERT_NE(local, std::string::npos) << text;
    ASSERT_NE(global, std::string::npos) << text;
    EXPECT_LT(local, global);
    ASSERT_EQ(blocks->table_control.assignments.header.count.get(), before + 1);
    auto a = read(blocks->table_control.assignments, before + 1);
    EXPECT_EQ(a.name.trimmed(), "GREP");
    EXPECT_EQ(a.global_kind.get(), 2);
    EXPECT_EQ(a.target.get(), 1);
    EXPECT_EQ(read(blocks->table_control.reports, 1).global.get(), before + 1);
}

// Edit work fields of fields placed at run time, sizes 7 and 12: both 12
// wide, the second redefining the first.
TEST_F(Records, EditWorkFieldsShareTheWidestWidth) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(7)").source("A");
    build->entry(5).column(20).picture("X(12)").source("B");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    for (int n : {2, 3}) change(blocks->table_control.entries, n, [](ybrw::EntryRecord& e) { e.fixed_offset.set(0); });
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) {
        r.run_time_position = '1';
        r.first_entry.set(1);
    });
    run_data();
    EXPECT_EQ(words(section("03  R--CLN", "02  R.")),
              (Lines{"03 R--CLN PICTURE S9(4) COMP-5 SYNC VALUE 12.", "03 R--ILN PICTURE S9(4) COMP-5 SYNC VALUE 0.",
                     "03 R--FMC PICTURE X VALUE ZERO.", "03 FILLER PICTURE XXX.", "03 R--2TFA.",
                     "04 R--2TFF PICTURE X(7).", "04 FILLER PICTURE X(5).", "03 R--3TFA REDEFINES R--2TFA.",
                     "04 R--3TFF PICTURE X(12)."}))
        << data_text();
}

// A FUNCTION with a numeric result of 7 digits, 2 of them decimals, and
// three arguments: the result field padded to a word, the argument count,
// the result size, one length per argument and the closing filler. The
// function text ends its list with "? ?" and the stored text goes on with
// what the analysis captured after it, which is no argument.
TEST_F(Records, FunctionItemsDeclareTheResultAndTheArgumentList) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    auto& calls = blocks->table_control.function_clauses;
    calls.record = ybrw::FunctionClauseRecord{};
    calls.record.function_text.set(build->text("FN ? 7 X ? 9 Y ? 9 Z ? ? R--SCT1 ? W ? V ?"));
    calls.record.result_size.set(7);
    calls.record.result_decimals.set(2);
    calls.record.result_field = '2';
    int16_t op = ybtab::kAppend;
    YBPHTAB(&calls, &op);
    run_data();
    EXPECT_EQ(words(section("02  R--1FIF", "02  R.")),
              (Lines{"02 R--1FIF PICTURE S9(5)V9(2).", "02 FILLER PICTURE X(1).", "02 R--1FCA.",
                     "03 FILLER PICTURE S9(4) COMP-5 SYNC VALUE 3.", "03 FILLER PICTURE S9(4) COMP-5 SYNC VALUE 7.",
                     "03 R--1FCA1L PICTURE S9(4) COMP-5 SYNC VALUE 4.", "03 R--1FCA2L PICTURE S9(4) COMP-5 SYNC VALUE 0.",
                     "03 R--1FCA3L PICTURE S9(4) COMP-5 SYNC VALUE 0.", "02 FILLER PICTURE S9(4) COMP-5 SYNC VALUE 0."}))
        << data_text();
}

// Line merging: three lines one apart, 40, 30 and 20 wide, make one merged
// line of 92 with a maximum record length of 100; with 80 the third starts a
// set of its own, and a set of one line is not marked.
TEST_F(Records, ConsecutiveLinesAreMergedUpToTheRecordLength) {
    struct Case {
        int16_t maximum;
        std::string states;
        int16_t first_width;
    };
    for (const Case& c : {Case{100, "123", 92}, Case{80, "130", 71}}) {
        start();
        build->report("R").group(kDE);
        build->entry(5).line('1', 1).column(1).picture("X(40)").source("A");
        build->entry(5).line('1', 1).column(1).picture("X(30)").source("B");
        build->entry(5).line('1', 1).column(1).picture("X(20)").source("C");
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        auto& t = blocks->table_control;
        t.record_area_flag = '1';
        t.dialect_level2 = '3';
        t.maximum_record_length.set(c.maximum);
        run_data();
        std::string states;
        for (int n = 1; n <= 3; ++n) states += read(t.lines, n).merge_state;
        EXPECT_EQ(states, c.states) << c.maximum;
        EXPECT_EQ(read(t.lines, 1).line_data_width.get(), c.first_width) << c.maximum;
    }
}

}  // namespace
}  // namespace data_test
