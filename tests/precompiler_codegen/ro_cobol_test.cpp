// Generated group procedures compiled by cobc inside a small hand-written
// skeleton (the data items and the general procedures they perform) and run:
// a page heading and a DETAIL group with a relative line on pages of six
// detail lines.
#include "tests/precompiler_codegen/ro_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace ro_test {
namespace {

// Checks the generated report procedures by running them. Each test describes a report through the
// builder, calls finish(), sets by hand the layout fields the generator reads, and only then calls
// generate_cards(). The cards are placed after MAIN-LINE's STOP RUN, so nothing falls into them.
// Control passes both ways: MAIN-LINE performs the generated detail range, while the skeleton's
// R--1N performs the generated heading and its R--1L displays R--1REC with the line number.
// Standard output is compared as a whole, so spacing, line numbers and page breaks all count.
class RoCobolTest : public RoTest {};

TEST_F(RoCobolTest, DetailLinesFillPagesUnderTheirHeading) {
    build->report("SALES");
    build->group(kPH).entry(5).line('2', 1).entry(10).column(1).value("HEAD");
    build->group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).source("ITEM-NAME");
    build->entry(10).column(8).source("ITEM-AMOUNT");
    // Must come before the edits below: it completes the tables and links groups to their report,
    // and each edit then reads a record by number, changes it and writes it back.
    finish();
    report(1, [](ybrw::ReportRecord& r) {
        r.page_limit.set(10);
        r.first_detail.set(3);
        r.last_detail.set(8);
        r.footing.set(9);
    });
    group(1, [](ybrw::GroupRecord& g) { g.line_count.set(1); });
    group(2, [](ybrw::GroupRecord& g) {
        g.control_level.set(1);
        g.generate_marker = '1';
        g.line_count.set(1);
        // The same 8 as last_detail above; keep the two in step when changing the page size.
        g.group_limit.set(8);
    });
    // Entries are numbered across groups: 1 to 3 belong to the heading and 4 to 7 to the detail,
    // so 5 is the detail's LINE entry.
    entry(5, [](ybrw::EntryRecord& e) {
        e.page_fit_mark = '1';
        e.first_line_kind = '1';
    });
    // Entry number, offset and size have to agree with the R--FD items in the skeleton: R--FD7
    // starts in column 8 because five characters of name and two of FILLER precede it.
    for (auto [n, offset, size] : {std::tuple{3, 1, 4}, {6, 1, 5}, {7, 8, 3}})
        entry(n, [&](ybrw::EntryRecord& e) {
            e.fixed_offset.set(offset);
            e.longest_literal.set(int16_t(size));
        });
    std::string procedures;
    // Uses the full card images, not generate(), which cuts off the first seven columns that
    // fixed-format COBOL needs.
    for (const std::string& card : generate_cards()) procedures += card + "\n";
    // R--1N moves 3 to R--1LCT after the heading has printed, matching first_detail; moved
    // earlier, it would not decide where the first detail goes.
    std::string program = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. ROTEST.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--1PSN  PIC S9(4) COMP VALUE -1.
       01  R--1LCT  PIC S9(4) COMP VALUE 0.
       01  R--1PCT  PIC 9(4) VALUE 0.
       01  R--1ERR  PIC S9(4) COMP VALUE 0.
       01  R--1REC  PIC X(20).
       01  R--FDL2.
           05  R--FD3  PIC X(4).
       01  R--FDL5.
           05  R--FD6  PIC X(5).
           05  FILLER  PIC XX.
           05  R--FD7  PIC ZZ9.
       01  ITEM-NAME   PIC X(5).
       01  ITEM-AMOUNT PIC 999.
       01  SHOW-LINE   PIC 99.
       01  DIGIT       PIC 9.
       PROCEDURE DIVISION.
       MAIN-LINE.
           PERFORM R--1I
           PERFORM VARYING ITEM-AMOUNT FROM 1 BY 1 UNTIL ITEM-AMOUNT > 7
               MOVE "ITEM" TO ITEM-NAME
               MOVE ITEM-AMOUNT TO DIGIT
               MOVE DIGIT TO ITEM-NAME (5:1)
               PERFORM R--1DE1 THRU R--1DE1X
           END-PERFORM
           DISPLAY "ERRORS " R--1ERR
           STOP RUN.
)" + procedures + R"(       R--RW-END.
           EXIT.
       R--1I.
           MOVE 0 TO R--1PSN.
       R--1N.
           ADD 1 TO R--1PCT
           DISPLAY "PAGE " R--1PCT
           MOVE 1 TO R--1PSN
           PERFORM R--1PH THRU R--1PHX
           MOVE 3 TO R--1LCT.
       R--1L.
           MOVE R--1LCT TO SHOW-LINE
           DISPLAY SHOW-LINE " " FUNCTION TRIM(R--1REC TRAILING).
       R--1LX.
           EXIT.
)";
    qvtest::TempDir dir;
    // The -debug option turns on run-time checks, so a bad subscript or reference modification
    // ends the run with an error instead of passing unnoticed.
    auto exe = qvtest::build_cobol(dir.path(), "rotest", program, {}, {"-debug", "-Wall"});
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "PAGE 0001\n01 HEAD\n03 ITEM1    1\n04 ITEM2    2\n05 ITEM3    3\n06 ITEM4    4\n07 ITEM5    5\n08 ITEM6    6\n"
              "PAGE 0002\n01 HEAD\n03 ITEM7    7\nERRORS +0000\n")
        << program;
}

// A DETAIL line with a presence condition (its field cleared first), a field
// repeated across the line in an occurrence loop, a field filled by the
// user's FUNCTION routine, and NEXT GROUP PLUS 1.
TEST_F(RoCobolTest, ConditionsLoopsFunctionsAndNextGroupRun) {
    build->report("SALES");
    build->group(kPH).entry(5).line('2', 1).entry(10).column(1).value("HEAD");
    build->group(kDE, "DL").next_group('1', 1).entry(5).line('1', 1).entry(10).column(1).source("ITEM-NAME");
    build->entry(10).column(8).present_when("ITEM-AMOUNT > 3").source("ITEM-AMOUNT");
    build->entry(10).column(12).source("ITEM-Q (K)").occurs(3);
    build->entry(10).column(24);
    finish();
    const int32_t k = build->item("K");
    // The repetition counts in K, the same name that subscripts ITEM-Q in the SOURCE text and that
    // the skeleton declares.
    change(blocks->table_control.repetitions, 1, [&](ybrw::RepetitionRecord& r) { r.counter_name.set(k); });
    ybrw::FunctionClauseRecord f{};
    f.function_text.set(build->item("UPPER 6 ITEM-NAME ?"));
    f.argument_count.set(1);
    f.result_field = '0';
    f.expression_argument = '0';
    // The append takes its data from the block's record area, so the record has to be filled
    // before the call.
    blocks->table_control.function_clauses.record = f;
    int16_t op = ybtab::kAppend;
    YBPHTAB(&blocks->table_control.function_clauses, &op);
    report(1, [](ybrw::ReportRecord& r) {
        r.page_limit.set(10);
        r.first_detail.set(3);
        r.last_detail.set(8);
        r.footing.set(9);
    });
    group(1, [](ybrw::GroupRecord& g) { g.line_count.set(1); });
    group(2, [](ybrw::GroupRecord& g) {
        g.control_level.set(1);
        g.generate_marker = '1';
        g.line_count.set(1);
        g.group_limit.set(8);
        // Goes with the 1 given to next_group() above.
        g.fixed_end.set(1);
    });
    line(2, [](ybrw::LineRecord& l) { l.clear_fields = '1'; });
    entry(5, [](ybrw::EntryRecord& e) {
        e.page_fit_mark = '1';
        e.first_line_kind = '1';
    });
    // The three occurrences of entry 8 lie side by side from column 12, so they end in column 20;
    // three blanks then lead to entry 9 in column 24.
    for (auto [n, offset, size] : {std::tuple{3, 1, 4}, {6, 1, 5}, {7, 8, 3}, {8, 12, 3}, {9, 24, 5}})
        entry(n, [&](ybrw::EntryRecord& e) {
            e.fixed_offset.set(offset);
            e.longest_literal.set(int16_t(size));
        });
    entry(8, [](ybrw::EntryRecord& e) { e.column_kind = '2'; });
    // Column 24 was built without a source; its content is number 1, the FUNCTION clause appended
    // above.
    entry(9, [](ybrw::EntryRecord& e) {
        e.content_kind = '9';
        e.content.set(1);
    });
    std::string procedures;
    for (const std::string& card : generate_cards()) procedures += card + "\n";
    // Stops a reported diagnostic from being hidden by a program that still compiles.
    EXPECT_EQ(diagnostics(), std::vector<int>{});
    // QJUPPER follows in the same source, which is why both programs need END PROGRAM. It cuts its
    // argument to the length in R--1FCA, so the generated call has to fill that length in first.
    std::string program = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. ROTEST2.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--1PSN  PIC S9(4) COMP VALUE -1.
       01  R--1LCT  PIC S9(4) COMP VALUE 0.
       01  R--1PCT  PIC 9(4) VALUE 0.
       01  R--1ERR  PIC S9(4) COMP VALUE 0.
       01  R--1REC  PIC X(30).
       01  R--FDL2.
           05  R--FD3  PIC X(4).
       01  R--FDL5.
           05  R--FD6  PIC X(5).
           05  FILLER  PIC XX.
           05  R--GFD7.
               10  R--FD7  PIC ZZ9.
           05  FILLER  PIC X.
           05  R--FD8  PIC ZZ9 OCCURS 3.
           05  FILLER  PIC XXX.
           05  R--FD9  PIC X(5).
       01  R--1FCA.
           05  R--1FCA1L PIC S9(9) COMP-5.
       01  K           PIC 9.
       01  ITEM-NAME   PIC X(5).
       01  ITEM-AMOUNT PIC 999.
       01  ITEM-Q      PIC 999 OCCURS 3.
       01  SHOW-LINE   PIC 99.
       01  DIGIT       PIC 9.
       PROCEDURE DIVISION.
       MAIN-LINE.
           PERFORM R--1I
           PERFORM VARYING ITEM-AMOUNT FROM 1 BY 1 UNTIL ITEM-AMOUNT > 5
               MOVE "item" TO ITEM-NAME
               MOVE ITEM-AMOUNT TO DIGIT
               MOVE DIGIT TO ITEM-NAME (5:1)
               COMPUTE ITEM-Q (1) = ITEM-AMOUNT * 10
               COMPUTE ITEM-Q (2) = ITEM-AMOUNT * 20
               COMPUTE ITEM-Q (3) = ITEM-AMOUNT * 30
               PERFORM R--1DE1 THRU R--1DE1X
           END-PERFORM
           DISPLAY "ERRORS " R--1ERR
           STOP RUN.
)" + procedures + R"(       R--RW-END.
           EXIT.
       R--1I.
           MOVE 0 TO R--1PSN.
       R--1N.
           ADD 1 TO R--1PCT
           DISPLAY "PAGE " R--1PCT
           MOVE 1 TO R--1PSN
           PERFORM R--1PH THRU R--1PHX
           MOVE 3 TO R--1LCT.
       R--1L.
           MOVE R--1LCT TO SHOW-LINE
           DISPLAY SHOW-LINE " " FUNCTION TRIM(R--1REC TRAILING).
       R--1LX.
           EXIT.
       END PROGRAM ROTEST2.
      * The user's FUNCTION routine: the argument in capitals.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. QJUPPER.
       DATA DIVISION.
       LINKAGE SECTION.
       01  ARGUMENT-AREA.
           05  ARGUMENT-LENGTH PIC S9(9) COMP-5.
       01  RESULT-FIELD PIC X(5).
       01  ARGUMENT     PIC X(5).
       PROCEDURE DIVISION USING ARGUMENT-AREA RESULT-FIELD ARGUMENT.
           MOVE FUNCTION UPPER-CASE (ARGUMENT (1:ARGUMENT-LENGTH))
               TO RESULT-FIELD
           GOBACK.
       END PROGRAM QJUPPER.
)";
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "rotest2", program, {}, {"-debug", "-Wall"});
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Columns 8 to 10 stay blank until the amount passes 3. For item 4 the quantities 40, 80 and
    // 120 fill three columns each, giving " 40 80120" with no gap before 120.
    EXPECT_EQ(r.out,
              "PAGE 0001\n01 HEAD\n03 item1       10 20 30   ITEM1\n05 item2       20 40 60   ITEM2\n"
              "07 item3       30 60 90   ITEM3\nPAGE 0002\n01 HEAD\n03 item4    4  40 80120   ITEM4\n"
              "05 item5    5  50100150   ITEM5\nERRORS +0000\n")
        << program;
}

}  // namespace
}  // namespace ro_test
