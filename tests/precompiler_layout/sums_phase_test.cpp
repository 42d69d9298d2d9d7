// The sum phase "RN": the main line and its traces, UPON names resolved and
// dropped, SUM operands looked up, linked and their counters widened with
// the diagnostics of bad operands, and the control-break test paragraphs.
#include <algorithm>

#include "precompiler/layout/sums.h"
#include "precompiler/rtlib/library.h"
#include "tests/precompiler_layout/sums_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

TEST_F(SumPhaseTest, MainLineTracesAndAlwaysLeavesRM) {
    build->report("SALES").controls({"A"});
    build->group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"AMT"});
    build->trace('2');
    run();
    EXPECT_EQ(next_phase(), "RM");
    EXPECT_NE(console.find("RN:PREP SUMS\nRN:REPORT SALES" + std::string(25, ' ') + "\nRN:ROLLF\n"), std::string::npos)
        << console;
    EXPECT_EQ(report().summing_between_switch, '1');
    EXPECT_EQ(report().cross_foot_switch, '0');
    EXPECT_EQ(blocks->table_control.cross_foot_text.get(), 0);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(SumPhaseTest, OperandsAreLinkedAndCountersWidened) {
    // 15 integer and 2 decimal digits summing an item with 5 decimal digits:
    // 15 and 5, every decimal kept (38 digits at most).
    build->report("R").controls({"A"});
    build->group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(3)V9(5)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5, "TOT").column(1).picture("9(15)V99").sum({"AMT"});
    build->entry(5).column(30).picture("9(18)").sum({"TOT"});
    run();
    ASSERT_EQ(count(blocks->table_control.sums.header), 3);
    EXPECT_EQ(sum(2).integer_digits.get(), 15);
    EXPECT_EQ(sum(2).decimal_digits.get(), 5);
    EXPECT_EQ(function(1).tokens_before.get(), 1);  // the operand's item
    EXPECT_EQ(sum(1).referencing_function_count.get(), 1);
    EXPECT_EQ(sum(1).first_referencing_function.get(), 1);
    // TOT is summed in its own group: cross-footing.
    EXPECT_EQ(function(2).tokens_before.get(), 2);
    EXPECT_EQ(group(2).cross_foot_switch, '1');
    EXPECT_EQ(group(1).summing_between_switch, '1');
    EXPECT_EQ(report().cross_foot_switch, '1');
    // Its addition is written by the cross-footing, which counts it down.
    EXPECT_EQ(sum(3).pending_cross_foot_count.get(), 0);
    EXPECT_EQ(function(2).term_start, '1');
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(SumPhaseTest, CountersStopAtThirtyEightDigitsAndResetControlsAreMarked) {
    build->report("R").controls({"A"});
    build->group(kDE, "DL").line('1', 1).entry(5, "BIG").column(1).picture("9(39)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)V99").sum({"BIG"}).reset_on(2);
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{268});
    EXPECT_EQ(sum(2).integer_digits.get(), 38);
    // The decimals stay; the declaration gives up integer digits for them.
    EXPECT_EQ(sum(2).decimal_digits.get(), 2);
    EXPECT_EQ(control(2).control_counter_switch, '1');
    EXPECT_EQ(control(1).control_counter_switch, '0');
}

TEST_F(SumPhaseTest, NamesAreLookedUpInTheirReport) {
    struct Case {
        const char* operand;
        std::vector<int> diagnostics;
        int linked;  // sum table entry of the item, 0 = not linked
    };
    // AMT is an item of R1 and of R2, ONLY of R2 and R3.
    const Case cases[] = {
        {"AMT", {}, 1},
        {"AMT IN R2", {}, 3},
        {"AMT OF R2", {}, 3},
        {"ONLY", {294}, 4},
        {"ONLY IN R9", {128}, 0},
        {"ONLY IN R1", {128}, 0},
        {"AMT IN R2 X", {267}, 3},
        {"AMT X", {267}, 1},
    };
    for (const Case& c : cases) {
        start();
        build->report("R1").controls({"A"});
        build->group(kDE, "D1").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({c.operand});
        build->report("R2").group(kDE, "D2").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
        build->entry(5, "ONLY").column(10).picture("9(5)").source("Y");
        build->report("R3").group(kDE, "D3").line('1', 1).entry(5, "ONLY").column(1).picture("9(5)").source("X");
        run();
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.operand;
        EXPECT_EQ(function(1).tokens_before.get(), c.linked) << c.operand;
        if (c.linked == 3) {
            EXPECT_EQ(report(2).summing_between_switch, '1') << c.operand;
        }
    }
}

TEST_F(SumPhaseTest, OperandsThatAreNoReportItems) {
    struct Case {
        const char* name;
        int details;        // DETAIL groups of the report
        char kind;          // function operand kind
        char count;         // "1" COUNT
        bool in_detail;     // the operand is written in a DETAIL group
        std::vector<int> diagnostics;
    };
    const Case cases[] = {
        {"data item in a footing", 1, '6', '0', false, {}},
        {"COUNT of a data item", 1, '6', '1', false, {325}},
        {"expression naming a report item", 1, '7', '0', false, {320}},
        {"in the only DETAIL group", 1, '6', '0', true, {324}},
        {"in one of two DETAIL groups", 2, '6', '0', true, {265}},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").controls({"A"});
        build->group(kDE, "D1").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
        if (c.in_detail) build->entry(5).column(20).picture("9(7)").sum({"WS-AMOUNT"});
        if (c.details > 1) build->group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("Y");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)");
        if (!c.in_detail) build->sum({c.kind == '7' ? "WS-AMOUNT" : "WS-AMOUNT"});
        build->finish();
        change(blocks->table_control.functions, 1, [&](ybrw::FunctionRecord& f) {
            f.operand_kind = c.kind;
            f.count = c.count;
        });
        if (c.kind == '7') {
            // An expression operand: AMT * 2.
            change(blocks->table_control.functions, 1,
                   [&](ybrw::FunctionRecord& f) { f.operand_position.set(build->item("AMT * 2 ?")); });
        }
        run_module();
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.name;
        EXPECT_EQ(report().general_subtotalling, '1') << c.name;
        EXPECT_EQ(function(1).tokens_before.get(), 0) << c.name;
    }
}

TEST_F(SumPhaseTest, UponNamesResolveToDetailGroups) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int16_t>> names;  // group, report (negative: qualified)
        std::vector<int32_t> resolved;                        // UPON group of each entry
        std::vector<int> diagnostics;
        int16_t first_upon;                                   // the function's list after dropping
    };
    // Groups: 1 D1 (R1), 2 H1 a heading of R1, 3 the CF of R1, 4 D2 (R2).
    const Case cases[] = {
        {"own DETAIL group", {{"D1", 1}}, {1}, {}, 1},
        {"a heading", {{"H1", 1}}, {0}, {125}, 0},
        {"nowhere", {{"NONE", 1}}, {0}, {124}, 0},
        {"the only DETAIL group of that name elsewhere", {{"D2", 1}}, {4}, {}, 1},
        {"qualified with the own report", {{"D2", -1}}, {0}, {124}, 0},
        {"the list moves on past a dropped head", {{"NONE", 1}, {"D1", 1}}, {0, 1}, {124}, 2},
        {"a qualified name and the name after it", {{"D2", -2}, {"D1", 1}}, {4, 1}, {}, 1},
    };
    for (const Case& c : cases) {
        start();
        build->report("R1").controls({"A"});
        build->group(kDE, "D1").line('1', 1).entry(5).column(1).picture("9(5)").source("X");
        build->group(kCH, "H1", 2).line('1', 1).entry(5).column(1).picture("X").value("A");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"WS-AMOUNT"});
        build->report("R2").group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("Y");
        build->finish();
        bool head = true;
        for (const auto& [name, report_no] : c.names) {
            upon(name, head ? int16_t(1) : int16_t(0), report_no);
            head = false;
        }
        run_module();
        for (size_t i = 0; i < c.resolved.size(); ++i)
            EXPECT_EQ(upon_entry(int(i + 1)).name_position.get(), c.resolved[i]) << c.name << " " << i;
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.name;
        EXPECT_EQ(function(1).first_upon.get(), c.first_upon) << c.name;
        for (int32_t g : c.resolved) {
            if (g == 0) continue;
            EXPECT_EQ(group(g).sst_switch, '1') << c.name;
            EXPECT_EQ(report(group(g).owning_report.get()).report_group_switch, '1') << c.name;
        }
    }
}

TEST_F(SumPhaseTest, UponOnAReportItemIsDropped) {
    build->report("R").controls({"A"});
    build->group(kDE, "D1").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"AMT"});
    build->finish();
    upon("D1", 1, 1);
    run_module();
    EXPECT_EQ(diagnostics(), std::vector<int>{166});
    ASSERT_NE(diagnostic(166), nullptr);
    EXPECT_EQ(diagnostic(166)->line, qvtest::ReportTablesBuilder::source_line_of(4));  // the SUM entry's line
    EXPECT_EQ(upon_entry(1).name_position.get(), 0);
    EXPECT_EQ(function(1).tokens_before.get(), 1);
}

// A report with CONTROLS FINAL A B C D and a footing and heading for each.
void controls_report(qvtest::ReportTablesBuilder& b) {
    b.report("R").controls({"A", "B", "C", "D"});
    b.group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
    for (int16_t k = 1; k <= 5; ++k) b.group(kCH, "", k).line('1', 1).entry(5).column(1).picture("X").value("H");
    for (int16_t k = 5; k >= 1; --k) b.group(kCF, "", k).line('1', 1).entry(5).column(1).picture("X").value("F");
}

// Form 0 compiled and run with cobc: controls of DISPLAY, COMP-3, COMP-5 and
// signed DISPLAY usage; every break is found at its level, the footings see
// the old values, the headings the new, and each control keeps its value.
// The same under a program collating sequence that gives A, E and W one
// place (EAST and WEST collate equal): the bytes decide, so EAST to WEST is
// still a break.
class FormZeroRun : public SumPhaseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FormZeroRun, GeneratedStatementsFindEveryBreakAndKeepTheControls) {
    const bool collating = GetParam();
    analysis_letters();
    break_form(0);
    if (collating) blocks->state.collating_sequence = '1';
    controls_report(*build);
    run();
    auto all = pieces(blocks->table_control.control_break_test_text.get());
    ASSERT_EQ(all.size(), 1u);
    std::string text;
    for (const std::string& l : all[0]) text += l + "\n";
    std::string program = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. CBTEST.
)" + std::string(collating ? R"(       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       OBJECT-COMPUTER. LINUX
           PROGRAM COLLATING SEQUENCE IS AL.
       SPECIAL-NAMES.
           ALPHABET AL IS "A" ALSO "E" ALSO "W".
)" : "") + R"(       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--1PSN  PIC S9(4) COMP VALUE 0.
       01  R--1ERR  PIC S9(4) COMP VALUE 0.
       01  R--TMP   PIC S9(9) COMP-5 VALUE 0.
       01  R--1CBK  PIC S9(4) COMP VALUE -1.
       01  R--1TCLS.
           05  R--1TCL1 PIC X(5).
           05  R--1TCL2 PIC X(3).
           05  R--1TCL3 PIC X(4).
           05  R--1TCL4 PIC X(3).
       01  R--1CTLS.
           05  R--1CTL1 PIC X(5).
           05  R--1CTL2 PIC X(3).
           05  R--1CTL3 PIC X(4).
           05  R--1CTL4 PIC X(3).
       01  A        PIC X(5).
       01  B        PIC S9(5) COMP-3.
       01  C        PIC S9(9) COMP-5.
       01  D        PIC S9(3).
       01  ROWS.
           05  FILLER PIC X(20) VALUE "EAST 00007-007-012".
           05  FILLER PIC X(20) VALUE "EAST 00007-007-012".
           05  FILLER PIC X(20) VALUE "EAST 00007-007-013".
           05  FILLER PIC X(20) VALUE "EAST 00007+009-013".
           05  FILLER PIC X(20) VALUE "EAST 00008+009-013".
           05  FILLER PIC X(20) VALUE "WEST 00008+009-013".
       01  FILLER REDEFINES ROWS.
           05  ROW OCCURS 6.
               10  ROW-A    PIC X(5).
               10  ROW-B    PIC 9(5).
               10  ROW-C    PIC S9(3) SIGN LEADING SEPARATE.
               10  ROW-D    PIC S9(3) SIGN LEADING SEPARATE.
               10  FILLER   PIC X(2).
       01  R        PIC 9.
       01  SHOW     PIC -(5)9.
       PROCEDURE DIVISION.
       MAIN-LINE.
           PERFORM VARYING R FROM 1 BY 1 UNTIL R > 6
               MOVE ROW-A (R) TO A
               MOVE ROW-B (R) TO B
               MOVE ROW-C (R) TO C
               MOVE ROW-D (R) TO D
               DISPLAY "DETAIL " R
               PERFORM R--1TCB THRU R--1TCBX
               IF A NOT = ROW-A (R) OR B NOT = ROW-B (R)
                  OR C NOT = ROW-C (R) OR D NOT = ROW-D (R)
                   DISPLAY "CONTROL CHANGED"
               END-IF
           END-PERFORM
           MOVE -2 TO R--1CBK
           DISPLAY "TERMINATE"
           PERFORM R--1TCB THRU R--1TCBX
           STOP RUN.
)" + text + R"(       R--1I.
           DISPLAY "NOT INITIATED".
       R--1E.
           DISPLAY "REFUSED".
       SHOW-CONTROLS.
           DISPLAY "  " A WITH NO ADVANCING
           MOVE B TO SHOW DISPLAY SHOW WITH NO ADVANCING
           MOVE C TO SHOW DISPLAY SHOW WITH NO ADVANCING
           MOVE D TO SHOW DISPLAY SHOW.
)";
    const char* footing_or_heading[] = {"CF", "CH"};
    for (const char* kind : footing_or_heading)
        for (int k = 1; k <= 5; ++k) {
            std::string name = "R--1" + std::string(kind) + std::to_string(k);
            program += "       " + name + ".\n           DISPLAY \"" + kind + std::to_string(k) +
                       "\" WITH NO ADVANCING PERFORM SHOW-CONTROLS.\n       " + name + "X.\n           EXIT.\n";
        }
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "cbtest", program, {});
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "DETAIL 1\n"
              "CH1  EAST      7    -7   -12\nCH2  EAST      7    -7   -12\nCH3  EAST      7    -7   -12\n"
              "CH4  EAST      7    -7   -12\nCH5  EAST      7    -7   -12\n"
              "DETAIL 2\n"
              "DETAIL 3\n"
              "CF5  EAST      7    -7   -12\nCH5  EAST      7    -7   -13\n"
              "DETAIL 4\n"
              "CF5  EAST      7    -7   -13\nCF4  EAST      7    -7   -13\n"
              "CH4  EAST      7     9   -13\nCH5  EAST      7     9   -13\n"
              "DETAIL 5\n"
              "CF5  EAST      7     9   -13\nCF4  EAST      7     9   -13\nCF3  EAST      7     9   -13\n"
              "CH3  EAST      8     9   -13\nCH4  EAST      8     9   -13\nCH5  EAST      8     9   -13\n"
              "DETAIL 6\n"
              "CF5  EAST      8     9   -13\nCF4  EAST      8     9   -13\nCF3  EAST      8     9   -13\n"
              "CF2  EAST      8     9   -13\n"
              "CH2  WEST      8     9   -13\nCH3  WEST      8     9   -13\nCH4  WEST      8     9   -13\n"
              "CH5  WEST      8     9   -13\n"
              "TERMINATE\n"
              "CF5  WEST      8     9   -13\nCF4  WEST      8     9   -13\nCF3  WEST      8     9   -13\n"
              "CF2  WEST      8     9   -13\nCF1  WEST      8     9   -13\n")
        << text;
}

INSTANTIATE_TEST_SUITE_P(Alphabets, FormZeroRun, ::testing::Bool());

// The first two lines of every break test: a GENERATE after TERMINATE is
// refused with error 13.
const char* const kRefused = "           IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E";
const char* const kRefusedExit = "            GO TO R--1TCBX.";

TEST_F(SumPhaseTest, ControlBreakTextsOfEachForm) {
    struct Case {
        const char* name;
        int form;
        bool final_only;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"FINAL only: no copies, no comparison", 0, true,
         {"      *>TEST CONTROL BREAK", "       R--1TCB.", kRefused, kRefusedExit, "           IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.",
          "           IF R--1CBK NOT < 0 MOVE 0 TO R--1CBK GO TO R--1TCBX.", "           IF R--1CBK = -1",
          "            MOVE 1 TO R--1CBK GO TO R--1TCBL.", "           PERFORM R--1CF1 THRU R--1CF1X.",
          "           IF R--1CBK = -2 GO TO R--1TCBX.", "       R--1TCBL.", "           PERFORM R--1CH1 THRU R--1CH1X.",
          "       R--1TCBX."}},
        {"run-time routines compare, use and reset", 1, false,
         {"      *>TEST CONTROL BREAK", "       R--1TCB.", kRefused, kRefusedExit, "           IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.",
          "           IF R--1CKO = 1 AND R--1CKV = 1 AND R--1CBK NOT < 0",
          "            SET ADDRESS OF R--CKB TO ADDRESS OF A",
          "            IF R--1CKL1 = LENGTH OF A",
          "             AND R--CKB(1:R--1CKL1) = R--1CK1(1:R--1CKL1)",
          "            SET ADDRESS OF R--CKB TO ADDRESS OF B",
          "            IF R--1CKL2 = LENGTH OF B",
          "             AND R--CKB(1:R--1CKL2) = R--1CK2(1:R--1CKL2)",
          "            SET ADDRESS OF R--CKB TO ADDRESS OF C",
          "            IF R--1CKL3 = LENGTH OF C",
          "             AND R--CKB(1:R--1CKL3) = R--1CK3(1:R--1CKL3)",
          "            SET ADDRESS OF R--CKB TO ADDRESS OF D",
          "            IF R--1CKL4 = LENGTH OF D",
          "             AND R--CKB(1:R--1CKL4) = R--1CK4(1:R--1CKL4)",
          "            MOVE 0 TO R--1CBK MOVE 0 TO RETURN-CODE GO TO R--1TCBX.",
          "           CALL \"TQ2CTCP\" USING R--1CTB A B C D.",
          "           IF R--1CBK NOT = 0 MOVE 0 TO R--1CKV",
          "            IF RETURN-CODE = 0 AND R--1CKO = 1",
          "             MOVE LENGTH OF A TO R--1CKL1",
          "             MOVE LENGTH OF B TO R--1CKL2",
          "             MOVE LENGTH OF C TO R--1CKL3",
          "             MOVE LENGTH OF D TO R--1CKL4",
          "             IF R--1CKL1 > 0 AND R--1CKL1 NOT > 64",
          "              AND R--1CKL2 > 0 AND R--1CKL2 NOT > 64",
          "              AND R--1CKL3 > 0 AND R--1CKL3 NOT > 64",
          "              AND R--1CKL4 > 0 AND R--1CKL4 NOT > 64",
          "              MOVE 1 TO R--1CKV",
          "              SET ADDRESS OF R--CKB TO ADDRESS OF A",
          "              MOVE R--CKB(1:R--1CKL1) TO R--1CK1",
          "              SET ADDRESS OF R--CKB TO ADDRESS OF B",
          "              MOVE R--CKB(1:R--1CKL2) TO R--1CK2",
          "              SET ADDRESS OF R--CKB TO ADDRESS OF C",
          "              MOVE R--CKB(1:R--1CKL3) TO R--1CK3",
          "              SET ADDRESS OF R--CKB TO ADDRESS OF D",
          "              MOVE R--CKB(1:R--1CKL4) TO R--1CK4.",
          "           IF R--1CBK = 0 GO TO R--1TCBX.",
          "           IF R--1CBK = -1", "            MOVE 1 TO R--1CBK GO TO R--1TCBL.",
          "           CALL \"TQ2CTUS\" USING R--1CTB A B C D.", "           PERFORM R--1CF5 THRU R--1CF5X.",
          "           IF R--1CBK > 4 GO TO R--1TCBJ.", "           PERFORM R--1CF4 THRU R--1CF4X.",
          "           IF R--1CBK > 3 GO TO R--1TCBJ.", "           PERFORM R--1CF3 THRU R--1CF3X.",
          "           IF R--1CBK > 2 GO TO R--1TCBJ.", "           PERFORM R--1CF2 THRU R--1CF2X.",
          "           IF R--1CBK > 1 GO TO R--1TCBJ.", "           PERFORM R--1CF1 THRU R--1CF1X.", "       R--1TCBJ.",
          "           CALL \"TQ2CTRS\" USING R--1CTB A B C D.", "           IF R--1CBK = -2 GO TO R--1TCBX.",
          "       R--1TCBL.", "           IF R--1CBK NOT > 1", "           PERFORM R--1CH1 THRU R--1CH1X.",
          "           IF R--1CBK NOT > 2", "           PERFORM R--1CH2 THRU R--1CH2X.", "           IF R--1CBK NOT > 3",
          "           PERFORM R--1CH3 THRU R--1CH3X.", "           IF R--1CBK NOT > 4",
          "           PERFORM R--1CH4 THRU R--1CH4X.", "           PERFORM R--1CH5 THRU R--1CH5X.", "       R--1TCBX."}},
    };
    for (const Case& c : cases) {
        start();
        analysis_letters();
        break_form(c.form);
        if (c.final_only) {
            build->report("R").group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
            build->group(kCH, "", 1).line('1', 1).entry(5).column(1).picture("X").value("H");
            build->group(kCF, "", 1).line('1', 1).entry(5).column(1).picture("X").value("F");
        } else {
            controls_report(*build);
        }
        run();
        auto all = pieces(blocks->table_control.control_break_test_text.get());
        ASSERT_EQ(all.size(), 1u) << c.name;
        EXPECT_EQ(all[0], c.lines) << c.name;
        EXPECT_EQ(blocks->table_control.support_routine_used, c.form == 1 ? '1' : '0') << c.name;
    }
}

TEST_F(SumPhaseTest, SectionHeaderExitAndNoComments) {
    struct Case {
        int16_t segment;
        char exit_statement;
        const char* header;  // "" = none
    };
    const Case cases[] = {{-1, '0', ""}, {0, '1', "       R--1-TEST-CTLS SECTION."}, {7, '0', "       R--1-TEST-CTLS SECTION 7."}};
    for (const Case& c : cases) {
        start();
        analysis_letters();
        break_form(0, c.segment, c.exit_statement);
        blocks->common.run_options.bytes[3] = '1';  // comments suppressed
        build->report("R").group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
        build->group(kCF, "", 1).line('1', 1).entry(5).column(1).picture("X").value("F");
        run();
        auto all = pieces(blocks->table_control.control_break_test_text.get());
        ASSERT_EQ(all.size(), 1u);
        const auto& lines = all[0];
        EXPECT_EQ(lines.front(), *c.header ? std::string(c.header) : "       R--1TCB.") << c.segment;
        EXPECT_EQ(lines.back(), c.exit_statement == '1' ? "           EXIT." : "       R--1TCBX.") << c.segment;
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("*>") != std::string::npos; }));
    }
}

TEST_F(SumPhaseTest, OnePiecePerSwitchedReportInReportOrder) {
    analysis_letters();
    break_form(0);
    for (const char* name : {"R1", "R2", "R3"}) {
        build->report(name).group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
        if (std::string(name) != "R2") build->group(kCF, "", 1).line('1', 1).entry(5).column(1).picture("X").value("F");
    }
    run();
    auto all = pieces(blocks->table_control.control_break_test_text.get());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0][1], "       R--1TCB.");
    EXPECT_EQ(all[1][1], "       R--3TCB.");
}

// Form 2: the controls are copied with CTMV, whose name goes into the
// routine list; a generated FINAL footing without entries is not performed.
TEST_F(SumPhaseTest, FormTwoCopiesWithTheMoveRoutine) {
    analysis_letters();
    break_form(2);
    build->report("R").controls({"A"});
    build->group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("X").value("F");
    run();
    auto all = pieces(blocks->table_control.control_break_test_text.get());
    ASSERT_EQ(all.size(), 1u);
    const std::vector<std::string> expected = {
        "      *>TEST CONTROL BREAK", "       R--1TCB.", kRefused, kRefusedExit, "           IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.",
        "           CALL \"TQ2CTMV\" USING", "           BY REFERENCE A", "           BY CONTENT LENGTH OF A",
        "           BY REFERENCE R--1TCL1", "           BY CONTENT LENGTH OF R--1TCL1",
        "           IF R--1CBK < 0 GO TO R--1TCBC.", "           MOVE 0 TO R--1CBK",
        "           IF R--1TCL1 = R--1CTL1 GO TO R--1TCBX.", "           MOVE 2 TO R--1CBK.", "       R--1TCBC.",
        "           IF R--1CBK = -1", "            MOVE 1 TO R--1CBK",
        "            MOVE R--1TCLS TO R--1CTLS GO TO R--1TCBX.", "           PERFORM R--1TCBE.",
        "           PERFORM R--1CF2 THRU R--1CF2X.", "       R--1TCBJ.", "           MOVE R--1TCLS TO R--1CTLS",
        "           PERFORM R--1TCBE.", "       R--1TCBX.", "       R--1TCBE.", "           CALL \"TQ2CTMV\" USING",
        "           BY REFERENCE R--1CTL1", "           BY CONTENT LENGTH OF R--1CTL1", "           BY REFERENCE A",
        "           BY CONTENT LENGTH OF A."};
    EXPECT_EQ(all[0], expected);
    EXPECT_EQ(blocks->table_control.support_routine_used, '1');
    int32_t list;
    std::memcpy(&list, reinterpret_cast<unsigned char*>(&blocks->state) + kRoutineListHandle, 4);
    EXPECT_EQ(text_items(list), "TQ2CTMV TQ2CTMV");
}

// CONTROLS FINAL A B: the breaks of A and B are levels 2 and 3; the footing
// of A is guarded by level 2, FINAL's by level 1, B's (the most minor) by none.
TEST_F(SumPhaseTest, FinalAndTwoControlsBreakAtLevelsTwoAndThree) {
    analysis_letters();
    break_form(0);
    build->report("R").controls({"A", "B"});
    build->group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
    for (int16_t k = 3; k >= 1; --k) build->group(kCF, "", k).line('1', 1).entry(5).column(1).picture("X").value("F");
    run();
    auto all = pieces(blocks->table_control.control_break_test_text.get());
    ASSERT_EQ(all.size(), 1u);
    std::string text;
    for (const std::string& l : all[0]) text += l + "\n";
    for (const char* expected : {"MOVE 2 TO R--1CBK GO TO R--1TCBC.", "MOVE 3 TO R--1CBK.",
                                 "PERFORM R--1CF3 THRU R--1CF3X.\n           IF R--1CBK > 2 GO TO R--1TCBJ.",
                                 "PERFORM R--1CF2 THRU R--1CF2X.\n           IF R--1CBK > 1 GO TO R--1TCBJ."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("IF R--1CBK > 3"), std::string::npos) << text;
}

}  // namespace
}  // namespace layout_test
