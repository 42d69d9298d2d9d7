// The generated SUM code of the sum phase: additions, cross-footing in
// passes, summing between groups, resetting, general and UPON subtotalling,
// compared piece by piece with golden text.
#include <fstream>
#include <sstream>

#include "tests/precompiler_layout/sums_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

// The five texts of the generating sections, each piece headed by the
// text's name.
std::string generated(SumPhaseTest& t, std::vector<std::vector<std::string>> (SumPhaseTest::*pieces)(int32_t),
                      const ybrw::TableControlBlock& tcb) {
    // The order here is the order of the golden text, not the order of execution. A text without
    // pieces adds nothing, not even a heading, so an expected string shows just the sections that
    // were generated.
    const std::pair<const char*, int32_t> texts[] = {
        {"cross-foot", tcb.cross_foot_text.get()},
        {"summing between", tcb.summing_between_text.get()},
        {"general subtotalling", tcb.general_subtotalling_text.get()},
        {"UPON subtotalling", tcb.sst_text.get()},
        {"conditional reset", tcb.conditional_reset_text.get()},
    };
    std::string all;
    for (const auto& [name, handle] : texts)
        for (const auto& piece : (t.*pieces)(handle)) {
            // The heading is written for each piece, not for each text. Two UPON paragraphs
            // therefore appear as two blocks that both start with "-- UPON subtotalling", and the
            // golden text shows where one stored piece ends and the next begins.
            all += std::string("-- ") + name + "\n";
            for (const auto& l : piece) all += l + "\n";
        }
    return all;
}

// A test program up to its WORKING-STORAGE items, the report's size error
// item first.
std::string program_head(const std::string& id) {
    // The text stops inside WORKING-STORAGE, so a caller can append more 01 items and then must
    // supply its own PROCEDURE DIVISION.
    return "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + id +
           ".\n       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n       01  R--1SZE PIC 9 VALUE 0.\n";
}

// Every piece placed in a paragraph of a program that declares the names
// the statements use (as the report data will): cobc must accept it.
void compiles(const std::string& text, const std::string& declarations, const std::string& name) {
    // R--CNO and R--TMP are declared for all cases, though only the statements that roll counters
    // from level to level use them; unused items do no harm in COBOL. A case must therefore not
    // declare them again in its own declarations.
    std::string program = program_head("SUMS") + "       01  R--CNO PIC S9(4) COMP.\n"
                                                 "       01  R--TMP PIC S9(4) COMP.\n" +
                          declarations + "       PROCEDURE DIVISION.\n       MAIN-LINE.\n           STOP RUN.\n";
    // Numbers the paragraphs so that two pieces under the same heading still get different names,
    // PIECE-1, PIECE-2 and so on.
    int paragraph = 0;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        // A heading line from generated() becomes a paragraph header. Generated COBOL lines start
        // with blanks, so the prefix test cannot mistake one of them for a heading.
        if (l.rfind("-- ", 0) == 0) {
            program += "       PIECE-" + std::to_string(++paragraph) + ".\n";
            continue;
        }
        program += l + "\n";
    }
    qvtest::TempDir dir;
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the compiler opens it. A named stream would have to be closed
    // first.
    std::ofstream(dir.path() / "sums.cob") << program;
    qvtest::RunResult r = qvtest::run({"/usr/bin/cobc", "-fsyntax-only", "sums.cob"},
                                      {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir.path());
    // The message carries the whole program as well as the compiler's errors, because the
    // temporary directory is not meant to outlive the function.
    EXPECT_EQ(r.exit_code, 0) << name << "\n" << r.err << program;
}

// One row of the table-driven test: how to fill the tables, and what text and diagnostics must
// come out.
struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. A case
    // reaches the stored tables through `t`, for example to add UPON entries or overwrite a field
    // once the builder has finished.
    void (*build)(qvtest::ReportTablesBuilder& b, SumPhaseTest& t);
    // WORKING-STORAGE items for the names used by the generated statements. A null pointer skips
    // the compile check; an empty string still compiles the text, with no extra items.
    const char* declarations;
    // Compared as a whole list, so both the order and the number of repetitions count.
    std::vector<int> diagnostics;
    const char* expected;
};

// Runs each row on fresh tables and compares the full text, so a change of label numbering,
// spacing or statement order shows up as well as a change of meaning.
TEST_F(SumPhaseTest, GeneratedSumCode) {
    const Case cases[] = {
        {"three alternatives: two GO TO the end label, one end label",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(5)");
             // The empty condition marks the alternative taken when no other holds. With WS-A = 2
             // the first test jumps to R--SR1, the second holds, WS-Y is added and control leaves
             // for R--SR1E. The last alternative falls through to that label and needs no GO TO.
             b.alternatives({{"WS-A = 1", "WS-X"}, {"WS-A = 2", "WS-Y"}, {"", "WS-Z"}});
             b.group(kCF, "", 2).line('1', 1).entry(5, "TOT").column(1).picture("9(7)").sum({"AMT"});
         },
         "       01  WS-A PIC 9.\n       01  WS-X PIC 9.\n       01  WS-Y PIC 9.\n       01  WS-Z PIC 9.\n"
         "       01  R.\n           05  TOT PIC 9(7).\n",
         {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           IF NOT (WS-A = 1) GO TO R--SR1.
           ADD WS-X TO TOT IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           GO TO R--SR1E.
       R--SR1.
           IF NOT (WS-A = 2) GO TO R--SR2.
           ADD WS-Y TO TOT IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           GO TO R--SR1E.
       R--SR2.
           ADD WS-Z TO TOT IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--SR1E.
)"},
        {"COUNT adds 1",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("WS-AMT");
             // COUNT takes the place of the operand: the statement adds 1 and does not mention
             // WS-AMT, which is why the declarations leave that item out.
             b.group(kCF, "", 2).line('1', 1).entry(5, "CNT").column(1).picture("9(7)").sum({"AMT"}).count();
         },
         "       01  R.\n           05  CNT PIC 9(7).\n", {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD 1 TO CNT IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
)"},
        {"a value list over OCCURS 3: the literal subscripts 1, 2 and 3",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5, "V").column(1).picture("9(5)").occurs(3, 10);
             // Each occurrence has a source of its own, so a loop with one ADD could not express
             // the additions. They are written out instead: WS-A goes to place 1, WS-B to 2 and
             // WS-C to 3.
             b.source_list({"WS-A", "WS-B", "WS-C"});
             b.group(kCF, "", 2).line('1', 1).entry(5, "TV").column(1).picture("9(7)").occurs(3, 10).sum({"V"});
         },
         "       01  WS-A PIC 9.\n       01  WS-B PIC 9.\n       01  WS-C PIC 9.\n"
         "       01  R.\n           05  TV PIC 9(7) OCCURS 3.\n",
         {204},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-A TO TV IN R (1)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-B TO TV IN R (2)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-C TO TV IN R (3)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
)"},
        {"two cross-foot passes: B into A waits for D into B",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
             // A depends on B, which is itself a total of D. With B 0, C 2 and D 3, the generated
             // order gives A = 2, B = 3, then A = 5; adding B into A first would lose the 3 and
             // leave A at 2.
             b.group(kCF, "", 2).line('1', 1).entry(5, "A").column(1).picture("9(7)").sum({"B", "C"});
             b.entry(5, "B").column(10).picture("9(7)").sum({"D"});
             // C and D are fed from the DETAIL item and wait for no other counter of the footing,
             // so both are ready as operands in the first pass.
             b.entry(5, "C").column(20).picture("9(7)").sum({"X"});
             b.entry(5, "D").column(30).picture("9(7)").sum({"X"});
         },
         "       01  WS-X PIC 9.\n       01  R.\n           05  A PIC 9(7).\n           05  B PIC 9(7).\n"
         "           05  C PIC 9(7).\n           05  D PIC 9(7).\n",
         {},
         R"(-- cross-foot
      *>CROSS-FOOT SUMMING
           ADD C IN R TO A IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD D IN R TO B IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD B IN R TO A IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-X TO C IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-X TO D IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
)"},
        {"counters that feed each other: 261, the piece keeps what is written",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
             // A needs B complete and B needs A complete, so no order of additions is right.
             // Neither is written and only the heading of the cross-foot piece remains, while the
             // addition from the DETAIL item, which is outside the cycle, is kept.
             b.group(kCF, "", 2).line('1', 1).entry(5, "A").column(1).picture("9(7)").sum({"B", "X"});
             b.entry(5, "B").column(10).picture("9(7)").sum({"A"});
         },
         "       01  WS-X PIC 9.\n       01  R.\n           05  A PIC 9(7).\n           05  B PIC 9(7).\n",
         {261},
         R"(-- cross-foot
      *>CROSS-FOOT SUMMING
-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-X TO A IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
)"},
        {"implicit UPON lists: OF matches IN; a counter with OCCURS in its loop",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "D1").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-AMT OF WS-REC");
             b.group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-AMT IN WS-REC");
             // The operand is program data and not a report item, so the DETAIL groups that print
             // it are looked up by their sources. Both D1 and D2 match, and each gets a paragraph
             // of its own with the same addition.
             b.group(kCF, "", 2).line('1', 1).entry(5, "T").column(1).picture("9(7)").sum({"WS-AMT IN WS-REC"});
             // No DETAIL group prints WS-Q, so its addition goes to the general paragraph. The
             // loop starts from 0, tests for 2 and only then adds 1, so the body runs with
             // subscripts 1 and 2 and leaves before reaching 3.
             b.entry(5, "U").column(20).picture("9(7)").occurs(2, 10).sum({"WS-Q"});
         },
         "       01  WS-REC.\n           05  WS-AMT PIC 9(5).\n       01  WS-Q PIC 9.\n"
         "       01  DATA-SUB-1 PIC S9(4) COMP.\n"
         "       01  R.\n           05  T PIC 9(7).\n           05  U PIC 9(7) OCCURS 2.\n",
         {161, 162, 163},
         R"(-- general subtotalling
      *>GENERAL SUBTOTALLING
       R--1STL.
           MOVE 0 TO DATA-SUB-1.
       R--SS1L1.
           IF DATA-SUB-1 = 2 GO TO R--SS1M1.
           ADD 1 TO DATA-SUB-1
           ADD WS-Q TO U IN R (DATA-SUB-1)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           GO TO R--SS1L1.
       R--SS1M1.
       R--1STLX.
-- UPON subtotalling
      *>"UPON" SUBTOTALLING
       R--1SST1.
           ADD WS-AMT IN WS-REC TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--1SST1X.
-- UPON subtotalling
       R--1SST2.
           ADD WS-AMT IN WS-REC TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--1SST2X.
)"},
        {"a dropped UPON entry: the list goes on with the next group",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest& t) {
             b.report("R").controls({"C1"});
             b.group(kDE, "D1").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-A");
             b.group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-B");
             b.group(kCF, "", 2).line('1', 1).entry(5, "T").column(1).picture("9(7)").sum({"WS-AMT"});
             // The function entry has to be in the table before upon() can link a list to it, so
             // the builder is finished here, ahead of the common call in the loop below.
             b.finish();
             // No group is called NONE, so this head of the list is reported and dropped. The
             // entry after it must still be reached, although the function entry points at this
             // one.
             t.upon("NONE", 1, 1);
             // Function 0 marks a continuation, so the head of the list stays as set above. The
             // resulting paragraph is R--1SST2 although it is the only one: its number follows the
             // group, D2 being the second, and not the position in the list.
             t.upon("D2", 0, 1);
         },
         "       01  WS-AMT PIC 9.\n       01  R.\n           05  T PIC 9(7).\n", {124},
         R"(-- UPON subtotalling
      *>"UPON" SUBTOTALLING
       R--1SST2.
           ADD WS-AMT TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--1SST2X.
)"},
        {"a conditional counter is reset under its condition",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "D1").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
             b.group(kCF, "", 2).line('1', 1).entry(5, "T").column(1).picture("9(7)").sum({"X"});
             // The condition governs the reset and not the addition, which stays unconditional. A
             // total whose field is absent is therefore carried on until a time when it is
             // present.
             b.present_when("WS-F = 1 ?");
         },
         "       01  WS-X PIC 9.\n       01  WS-F PIC 9.\n       01  R.\n           05  T PIC 9(7).\n", {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-X TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
-- conditional reset
      *>CONDITIONAL RESETTING OF TOTALS
           IF NOT (WS-F = 1) GO TO R--SZ1.
           MOVE 0 TO T IN R.
       R--SZ1.
)"},
        {"counters of another report: unnamed without IN, named IN their own report, its size error state theirs",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R1").controls({"C1"});
             b.group(kDE, "D1").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
             // This entry has no name to qualify, so its counter is a generated item used without
             // IN. The named T1 below is written as T1 IN R1.
             b.group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"Y IN R2"});
             b.entry(5, "T1").column(20).picture("9(7)").sum({"Y IN R2"});
             // The summed item belongs to the second report, but the counters belong to the first.
             // The size error action thus sets R--1SZE and not the second report's item.
             b.report("R2").group(kDE, "D2").line('1', 1).entry(5, "Y").column(1).picture("9(5)").source("WS-Y");
         },
         "       01  WS-Y PIC 9.\n       01  R--4SUM PIC S9(7) BINARY.\n"
         "       01  R1.\n           05  T1 PIC 9(7).\n",
         {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-Y TO R--4SUM
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-Y TO T1 IN R1
            ON SIZE ERROR MOVE 0 TO R--1SZE.
)"},
        {"per-level counters of a footing for two controls roll forward; overflow indicators pass on",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest& t) {
             b.report("R").controls({"C1", "C2"});
             b.group(kDE, "DL").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
             b.group(kCF, "", 3).line('1', 1).entry(5, "T").column(1).picture("9(7)").sum_terms({"X"});
             // Sets the text by which the statements refer to T's counter: one element of a table
             // with an element for each control level, here the third.
             b.source_text("R--SCT1 IN R (3)");
             // G takes T's total only when R--CNO is 3. At that break SCT1 (3) goes both into SCT1
             // (2) and into G. At 2, SCT1 (2) rolls into SCT1 (1) but G is skipped, since those
             // amounts reached it at level 3. At 1 there is no lower level to roll into.
             b.group(kCF, "", 1).line('1', 1).entry(5, "G").column(1).picture("9(9)").sum({"T"});
             b.finish();
             // With this option an overflow sets an indicator of the counter itself instead of
             // R--1SZE. The indicator must travel with the amount: once R--4SOI (3) is set, the
             // roll sets R--4SOI (2), and G's own R--6SOI is set too.
             t.change(t.blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.sum_overflow_option = '3'; });
             t.change(t.blocks->table_control.groups, 2, [](ybrw::GroupRecord& g) { g.cf_controls.set(3); });
         },
         "       01  WS-X PIC 9.\n       01  R--4SOI PIC 9 OCCURS 3.\n       01  R--6SOI PIC 9.\n"
         "       01  R.\n           05  R--SCT1 PIC 9(7) OCCURS 3.\n           05  G PIC 9(9).\n",
         {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-X TO R--SCT1 IN R (3).
-- summing between
           IF R--CNO = 1 GO TO R--MC1.
            SUBTRACT 1 FROM R--CNO GIVING R--TMP
            ADD R--SCT1 IN R (R--CNO) TO R--SCT1 IN R (R--TMP)
            ON SIZE ERROR MOVE 1 TO R--4SOI (R--TMP).
           IF R--4SOI (R--CNO) NOT = 0 MOVE 1 TO R--4SOI (R--TMP).
       R--MC1.
           IF R--CNO < 3 GO TO R--MC2.
           COMPUTE G IN R = G IN R + R--SCT1 IN R (3)
            ON SIZE ERROR MOVE 1 TO R--6SOI.
       R--MC2.
           IF R--4SOI (R--CNO) NOT = 0 MOVE 1 TO R--6SOI.
)"},
        {"nested OCCURS: loop labels of depth 1 and 2, exits innermost first; a condition inside",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"}).subscripting();
             b.group(kDE, "DL").line('1', 1).entry(5).occurs(2, 15).entry(10).occurs(3, 5);
             // The condition is tested inside both loops, once for each of the 2 x 3 = 6
             // occurrences. When it is false, control jumps to R--SR3, which lies just before the
             // inner GO TO, so only the addition is skipped and the loops go on.
             b.entry(15, "X").column(1).picture("9(5)").source("WS-X").present_when("WS-F = 1 ?");
             b.group(kCF, "", 2).line('1', 1).entry(5).occurs(2, 21).entry(10).occurs(3, 7);
             // The counter has the same two dimensions as the item, so the loop subscripts serve
             // for both. DATA-SUB-2 is cleared inside the outer loop; cleared ahead of it, the
             // inner loop would run for the first outer occurrence only.
             b.entry(15, "T").column(1).picture("9(7)").sum({"X"});
         },
         "       01  WS-X PIC 9.\n       01  WS-F PIC 9.\n       01  DATA-SUB-1 PIC S9(4) COMP.\n"
         "       01  DATA-SUB-2 PIC S9(4) COMP.\n"
         "       01  R.\n           05  OCCURS 2.\n           10  OCCURS 3.\n           15  T PIC 9(7).\n",
         {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           MOVE 0 TO DATA-SUB-1.
       R--SR1L1.
           IF DATA-SUB-1 = 2 GO TO R--SR1M1.
           ADD 1 TO DATA-SUB-1
           MOVE 0 TO DATA-SUB-2.
       R--SR2L2.
           IF DATA-SUB-2 = 3 GO TO R--SR2M2.
           ADD 1 TO DATA-SUB-2
           IF NOT (WS-F = 1) GO TO R--SR3.
           ADD WS-X TO T IN R (DATA-SUB-1 DATA-SUB-2)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--SR3.
           GO TO R--SR2L2.
       R--SR2M2.
           GO TO R--SR1L1.
       R--SR1M1.
)"},
        {"dimension sizes that differ: 262; a counter dimension left over: 263",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"}).subscripting();
             // The loop limit comes from the summed item, 4, and not from either counter. Both
             // additions share this one loop.
             b.group(kDE, "DL").line('1', 1).entry(5).occurs(4, 10);
             b.entry(10, "X").column(1).picture("9(5)").source("WS-X");
             b.group(kCF, "", 2).line('1', 1).entry(5).occurs(3, 10);
             b.entry(10, "T").column(1).picture("9(7)").sum({"X"});
             // U has two dimensions where X has one. The first differs in size, 2 against 4, and
             // the second has no partner, which accounts for the last two diagnostics. The ADD
             // gives U a single subscript, so this text is compared but not compiled.
             b.group(kCF, "", 1).line('1', 1).entry(5).occurs(2, 30).entry(10).occurs(2, 10);
             b.entry(15, "U").column(1).picture("9(7)").sum({"X"});
         },
         nullptr, {262, 262, 263},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           MOVE 0 TO DATA-SUB-1.
       R--SR1L1.
           IF DATA-SUB-1 = 4 GO TO R--SR1M1.
           ADD 1 TO DATA-SUB-1
           ADD WS-X TO T IN R (DATA-SUB-1)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-X TO U IN R (DATA-SUB-1)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           GO TO R--SR1L1.
       R--SR1M1.
)"},
        {"a counter summed UPON its own DETAIL group: 291, the addition written all the same",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest& t) {
             b.report("R").controls({"C1"});
             b.group(kDE, "D1").line('1', 1).entry(5, "T").column(1).picture("9(7)").sum({"WS-AMT"});
             b.group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-B");
             b.finish();
             // Here the UPON list names the very group that holds the counter. The diagnostic does
             // not stop generation: the paragraph for group 1 is written as for another group.
             t.upon("D1", 1, 1);
         },
         "       01  WS-AMT PIC 9.\n       01  R.\n           05  T PIC 9(7).\n", {291},
         R"(-- UPON subtotalling
      *>"UPON" SUBTOTALLING
       R--1SST1.
           ADD WS-AMT TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--1SST1X.
)"},
        // Each test skips the addition where the item is absent: ABSENT JUST
        // AFTER NEW PAGE (110000) when the flag is not 2 and the indicator
        // clear, JUST AFTER NEW PAGE (010000) when the flag is 2 or the
        // indicator set.
        {"GROUP INDICATE conditions (items summed while pending: 293); ROUNDED on an expression: 256, COMPUTE",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest& t) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X").indicate(110000);
             b.entry(5, "Y").column(10).picture("9(5)").source("WS-Y").indicate(10000);
             // With 0 the page flag plays no part and the item's own indicator decides alone: a
             // nonzero R--4GII skips the addition.
             b.entry(5, "Z").column(20).picture("9(5)").source("WS-Z").indicate(0);
             b.group(kCF, "", 2).line('1', 1).entry(5, "T").column(1).picture("9(7)V99").sum({"X", "Y", "Z"});
             // ADD takes only identifiers and literals as operands, so an expression needs COMPUTE
             // with the counter repeated on the right. With E at 10 and WS-A at 3 the statement
             // gives 10 + 3 * 2 = 16.
             b.entry(5, "E").column(20).picture("9(7)").sum({"WS-A * 2"}).rounded();
             b.finish();
             // Entries 1 to 3 are the operands X, Y and Z of T, so entry 4 is the expression
             // summed into E. The kind is set by hand here to mark it as an expression.
             t.change(t.blocks->table_control.functions, 4, [](ybrw::FunctionRecord& f) { f.operand_kind = '7'; });
         },
         "       01  WS-X PIC 9.\n       01  WS-Y PIC 9.\n       01  WS-Z PIC 9.\n       01  WS-A PIC 9.\n"
         "       01  R--1FLP PIC 9.\n       01  R--2GII PIC 9.\n       01  R--3GII PIC 9.\n       01  R--4GII PIC 9.\n"
         "       01  R.\n           05  T PIC 9(7)V99.\n           05  E PIC 9(7).\n",
         {293, 293, 293, 256},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           IF R--1FLP NOT = 2 AND R--2GII = 0 GO TO R--SR1.
           ADD WS-X TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--SR1.
           IF R--1FLP = 2 OR R--3GII NOT = 0 GO TO R--SR2.
           ADD WS-Y TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--SR2.
           IF R--4GII NOT = 0 GO TO R--SR3.
           ADD WS-Z TO T IN R
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--SR3.
-- general subtotalling
      *>GENERAL SUBTOTALLING
       R--1STL.
           COMPUTE E IN R ROUNDED = E IN R + WS-A * 2
            ON SIZE ERROR MOVE 0 TO R--1SZE.
       R--1STLX.
)"},
        {"an operand kind no statement adds: 988, nothing written",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest& t) {
             b.report("R").controls({"C1"});
             b.group(kDE, "DL").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-X");
             b.group(kCF, "", 2).line('1', 1).entry(5, "T").column(1).picture("9(7)").sum({"WS-X"});
             b.finish();
             // Overwrites the kind with one that the generator has no statement for. The paragraph
             // and its exit label are still written, so a PERFORM of the range would find both
             // names and do nothing.
             t.change(t.blocks->table_control.functions, 1, [](ybrw::FunctionRecord& f) { f.operand_kind = '9'; });
         },
         "", {988},
         R"(-- general subtotalling
      *>GENERAL SUBTOTALLING
       R--1STL.
       R--1STLX.
)"},
        {"a value list inside an occurrence loop: loop subscript, then the list's place",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"}).subscripting();
             b.group(kDE, "DL").line('1', 1).entry(5).occurs(2, 40);
             // The two kinds of subscript combine: the outer OCCURS becomes a loop, while the
             // value list inside it is written out with literal places. Two turns of three
             // additions fill all 2 x 3 = 6 counters.
             b.entry(10, "V").column(1).picture("9(5)").occurs(3, 10).source_list({"WS-A", "WS-B", "WS-C"});
             b.group(kCF, "", 2).line('1', 1).entry(5).occurs(2, 40);
             b.entry(10, "TV").column(1).picture("9(7)").occurs(3, 10).sum({"V"});
         },
         "       01  WS-A PIC 9.\n       01  WS-B PIC 9.\n       01  WS-C PIC 9.\n"
         "       01  DATA-SUB-1 PIC S9(4) COMP.\n"
         "       01  R.\n           05  OCCURS 2.\n           10  TV PIC 9(7) OCCURS 3.\n",
         {204},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           MOVE 0 TO DATA-SUB-1.
       R--SR1L1.
           IF DATA-SUB-1 = 2 GO TO R--SR1M1.
           ADD 1 TO DATA-SUB-1
           ADD WS-A TO TV IN R (DATA-SUB-1 1)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-B TO TV IN R (DATA-SUB-1 2)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           ADD WS-C TO TV IN R (DATA-SUB-1 3)
            ON SIZE ERROR MOVE 0 TO R--1SZE.
           GO TO R--SR1L1.
       R--SR1M1.
)"},
        {"a counter placed in three columns is reset with one MOVE naming each place's counter",
         [](qvtest::ReportTablesBuilder& b, SumPhaseTest&) {
             b.report("R").controls({"C1"});
             b.group(kDE, "D1").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
             // One SUM entry printed in three places has three counters. The addition goes to the
             // first alone, but the reset must clear all three, so a single MOVE lists them.
             b.group(kCF, "", 2).line('1', 1).entry(5).columns({1, 10, 20}).picture("9(7)").sum({"X"});
             b.present_when("WS-F = 1 ?");
         },
         "       01  WS-X PIC 9.\n       01  WS-F PIC 9.\n       01  R--4SUM PIC S9(7) BINARY.\n"
         "       01  R--7SUM PIC 9(7).\n       01  R--8SUM PIC 9(7).\n",
         {},
         R"(-- summing between
      *>SUMMING BETWEEN GROUPS
           ADD WS-X TO R--4SUM
            ON SIZE ERROR MOVE 0 TO R--1SZE.
-- conditional reset
      *>CONDITIONAL RESETTING OF TOTALS
           IF NOT (WS-F = 1) GO TO R--SZ1.
           MOVE 0 TO R--4SUM R--7SUM R--8SUM.
       R--SZ1.
)"},
    };
    for (const Case& c : cases) {
        // Gives each case empty tables and restarts the label numbers. Without it the second case
        // would begin with a higher number than R--SR1 and no golden text could be written
        // independently of the cases before it.
        start();
        analysis_letters();
        break_form(0);
        c.build(*build, *this);
        // Some cases have called finish() themselves before changing table entries, so for them
        // this is a second call; it must leave their changes in place.
        build->finish();
        run_module();
        const std::string text = generated(*this, &SumPhaseTest::pieces, blocks->table_control);
        // EXPECT rather than ASSERT, so one wrong case still has its diagnostics checked and the
        // remaining cases still run.
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.name;
        // Compiles the text that was generated and not the expected string, so a golden text
        // updated to match a faulty change can still be caught by the compiler.
        if (c.declarations != nullptr) compiles(text, c.declarations, c.name);
    }
}

// Cross-footing in two reports: one text, the first report's group first;
// with comments suppressed no piece holds a comment line.
TEST_F(SumPhaseTest, PiecesFollowTheReportsAndTheirGroupChains) {
    analysis_letters();
    break_form(0);
    blocks->common.run_options.bytes[3] = '1';
    // Both reports use the same data-names on purpose: the statements can be told apart only by IN
    // R1 or IN R2 and by the report number in the size error item.
    for (const char* name : {"R1", "R2"}) {
        build->report(name).controls({"C1"});
        build->group(kDE, "DL").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
        build->group(kCF, "", 2).line('1', 1).entry(5, "A").column(1).picture("9(7)").sum({"B"});
        build->entry(5, "B").column(10).picture("9(7)").sum({"X"});
    }
    run();
    const auto cross_foot = pieces(blocks->table_control.cross_foot_text.get());
    const std::vector<std::vector<std::string>> expected = {
        {"           ADD B IN R1 TO A IN R1", "            ON SIZE ERROR MOVE 0 TO R--1SZE."},
        {"           ADD B IN R2 TO A IN R2", "            ON SIZE ERROR MOVE 0 TO R--2SZE."}};
    EXPECT_EQ(cross_foot, expected);
    // The additions of X into B are the other half of each report's sums. They too are stored as
    // one piece for each report.
    EXPECT_EQ(pieces(blocks->table_control.summing_between_text.get()).size(), 2u);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// A SUM of a data-name into a 7-digit total (a four-byte word) adds natively
// (save, add, bounds test) when the word holds the largest total plus the
// largest operand; a wider operand, or one whose digits are not known, keeps
// the general form: a native addition could wrap back into the picture.
TEST_F(SumPhaseTest, OnlyOperandsThatFitAWordAddNatively) {
    // A signed four-byte word holds up to 2147483647. The largest 7-digit total plus the largest
    // 9-digit operand is 9999999 + 999999999 = 1009999998, which fits; a 10-digit operand can
    // exceed the word by itself. The entry 0 stands for digits that are not known.
    const std::pair<int16_t, bool> cases[] = {{4, true}, {9, true}, {10, false}, {18, false}, {19, false}, {0, false}};
    for (const auto& [digits, native] : cases) {
        start();
        analysis_letters();
        break_form(0);
        blocks->common.run_options.bytes[3] = '1';
        build->report("R").controls({"C1"});
        build->group(kDE, "DL").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-X");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"WS-X"}).operand_digits(digits);
        run();
        const std::string text = generated(*this, &SumPhaseTest::pieces, blocks->table_control);
        // The two checks go together: a native addition saves the counter and has no ON SIZE ERROR
        // phrase, and the general form is the reverse. Checking one alone would let a mixture of
        // both pass.
        EXPECT_EQ(text.find("MOVE R--4SUM TO R--SV7.") != std::string::npos, native) << digits << "\n" << text;
        EXPECT_EQ(text.find("ON SIZE ERROR") == std::string::npos, native) << digits << "\n" << text;
    }
}

// Labels run on from one source program to the next of the same run.
TEST_F(SumPhaseTest, LabelsStayUniqueOverTheRun) {
    std::vector<std::string> firsts;
    for (int program = 0; program < 2; ++program) {
        // Calls the base class on purpose: the start() of this fixture would also reset the label
        // counters and so hide what is tested. They were reset once, by SetUp, before the first
        // program.
        LayoutTest::start();  // a new source program; the run's label counters go on
        analysis_letters();
        break_form(0);
        build->report("R").controls({"C1"});
        build->group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(5)");
        build->alternatives({{"WS-A = 1", "WS-X"}, {"", "WS-Z"}});
        build->group(kCF, "", 2).line('1', 1).entry(5, "TOT").column(1).picture("9(7)").sum({"AMT"});
        run();
        const auto all = pieces(blocks->table_control.summing_between_text.get());
        // A fatal check, because the next line indexes into the first piece.
        ASSERT_EQ(all.size(), 1u);
        firsts.push_back(all[0][1]);
    }
    EXPECT_EQ(firsts[0], "           IF NOT (WS-A = 1) GO TO R--SR1.");
    // The first program used number 1 for both R--SR1 and the end label R--SR1E, so the next free
    // number is 2.
    EXPECT_EQ(firsts[1], "           IF NOT (WS-A = 1) GO TO R--SR2.");
}

// A counter whose printed field has fewer integer digits than the counter
// gets a test with as many nines, either way, with its size error action.
TEST_F(SumPhaseTest, PrintedDigitsFewerThanTheCounterAreTested) {
    analysis_letters();
    break_form(0);
    build->report("R").controls({"C1"});
    build->group(kDE, "DL").line('1', 1).entry(5, "X").column(1).picture("9(5)").source("WS-X");
    build->group(kCF, "", 2).line('1', 1).entry(5, "T").column(1).picture("9(7)").sum({"X"});
    run();
    // The sum phase once more, on the counter as a printed field of 3
    // integer positions would leave it.
    auto& tcb = blocks->table_control;
    // Three printed integer positions give the limit 999. A total of 1234 still fits the 7-digit
    // counter, so the ADD sees no size error; only the extra IF notices that the field cannot show
    // it.
    change(tcb.sums, 2, [](ybrw::SumRecord& s) { s.printed_integer_digits.set(3); });
    // Clears the handles left by the first run, so that the text compared below is that of the
    // second run alone.
    for (ybrw::I32* text : {&tcb.summing_between_text, &tcb.control_break_test_text}) text->set(0);
    // Calls the phase directly on the same blocks. Going through run() or start() again would not
    // serve here, since the point is to keep the tables with the change just made.
    YBHCRN(&blocks->common, &blocks->state, &tcb);
    const std::vector<std::vector<std::string>> expected = {
        {"      *>SUMMING BETWEEN GROUPS", "           ADD WS-X TO T IN R", "            ON SIZE ERROR MOVE 0 TO R--1SZE.",
         "           IF T IN R > 999 OR T IN R < -999 MOVE 0 TO R--1SZE."}};
    EXPECT_EQ(pieces(tcb.summing_between_text.get()), expected);
}

std::string piece_text(const std::vector<std::string>& piece) {
    std::string text;
    for (const std::string& l : piece) text += l + "\n";
    return text;
}

// A piece placed in paragraph `name`, run by PERFORM name THRU name-END.
std::string performable(const std::string& name, const std::vector<std::string>& piece) {
    // Generated pieces can hold labels, and each label starts a new paragraph. PERFORM of the
    // first name alone would return at the first such label, so the piece is closed by an end
    // paragraph and performed with THRU.
    return "       " + name + ".\n" + piece_text(piece) + "       " + name + "-END.\n           EXIT.\n";
}

// The generated loops and conditions run: an item under PRESENT WHEN in two
// nested OCCURS is summed into every occurrence of its counter while the
// condition holds; the cross-foot additions, in their order, total the line.
TEST_F(SumPhaseTest, GeneratedSumCodeRuns) {
    analysis_letters();
    break_form(0);
    build->report("R").controls({"C1"}).subscripting();
    build->group(kDE, "DL").line('1', 1).entry(5).occurs(2, 1).entry(10).occurs(3, 1);
    build->entry(15, "X").column(1).picture("9(5)").source("WS-X").present_when("WS-F = 1 ?");
    build->group(kCF, "", 2).line('1', 1).entry(5).occurs(2, 1).entry(10).occurs(3, 1);
    build->entry(15, "T").column(1).picture("9(7)").sum({"X"});
    // The total line is declared in an order that cannot be executed as written. Starting from B
    // 7, C 20 and D 300, adding B into A before D is in would give A = 27 instead of 327.
    build->group(kCF, "", 1).line('1', 1).entry(5, "A").column(1).picture("9(7)").sum({"B", "C"});
    build->entry(5, "B").column(10).picture("9(7)").sum({"D"});
    build->entry(5, "C").column(20).picture("9(7)").sum({"WS-C"});
    build->entry(5, "D").column(30).picture("9(7)").sum({"WS-D"});
    run();
    const auto between = pieces(blocks->table_control.summing_between_text.get());
    const auto cross_foot = pieces(blocks->table_control.cross_foot_text.get());
    // Fatal checks, because the program below takes the first element of both lists.
    ASSERT_EQ(between.size(), 1u);
    ASSERT_EQ(cross_foot.size(), 1u);
    // B, C and D start with values, as if earlier summing had filled them. The DETAIL sums run
    // twice with WS-F = 1 and once with 0, so each T must show 5 + 5 = 10 and not 15. The four
    // displayed elements are the corners of the 2 x 3 table, which shows that both loops reach
    // their first and last turn.
    const std::string program = program_head("SUMRUN") + R"(       01  WS-X PIC 9 VALUE 5.
       01  WS-F PIC 9 VALUE 1.
       01  WS-C PIC 9 VALUE 0.
       01  WS-D PIC 9 VALUE 0.
       01  DATA-SUB-1 PIC S9(4) COMP.
       01  DATA-SUB-2 PIC S9(4) COMP.
       01  R.
           05  OCCURS 2.
           10  OCCURS 3.
           15  T PIC 9(7) VALUE 0.
           05  A PIC 9(7) VALUE 0.
           05  B PIC 9(7) VALUE 7.
           05  C PIC 9(7) VALUE 20.
           05  D PIC 9(7) VALUE 300.
       PROCEDURE DIVISION.
       MAIN-LINE.
           PERFORM DETAIL-SUMS THRU DETAIL-SUMS-END 2 TIMES
           MOVE 0 TO WS-F
           PERFORM DETAIL-SUMS THRU DETAIL-SUMS-END
           DISPLAY T (1 1) " " T (1 3) " " T (2 1) " " T (2 3)
           PERFORM CROSS-FOOT THRU CROSS-FOOT-END
           DISPLAY A " " B
           STOP RUN.
)" + performable("DETAIL-SUMS", between[0]) + performable("CROSS-FOOT", cross_foot[0]);
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "sumrun", program, {});
    // An empty path means that the build gave no program; stopping here prints the source instead
    // of failing later on a run without an executable.
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // B is complete (D added into it) before B is added into A: 20 + 307.
    EXPECT_EQ(r.out, "0000010 0000010 0000010 0000010\n0000327 0000307\n") << program;
}

// General and UPON subtotalling run: program data summed for every DETAIL
// group (into each occurrence of a counter with OCCURS) and UPON one group
// only; a conditional counter is reset only while its condition holds.
TEST_F(SumPhaseTest, SubtotallingAndResettingRun) {
    analysis_letters();
    break_form(0);
    build->report("R").controls({"C1"}).subscripting();
    build->group(kDE, "D1").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-A");
    build->group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("WS-B");
    build->group(kCF, "", 2).line('1', 1).entry(5, "TA").column(1).picture("9(7)").sum({"WS-A"});
    // WS-Q is printed by neither DETAIL group, so it has no UPON list and its additions to U and V
    // belong to the general paragraph, performed for D1 and D2 alike.
    build->entry(5, "U").column(20).picture("9(7)").occurs(2, 10).sum({"WS-Q"});
    build->entry(5, "V").column(50).picture("9(7)").sum({"WS-Q"}).present_when("WS-F = 1 ?");
    run();
    auto& tcb = blocks->table_control;
    const auto general = pieces(tcb.general_subtotalling_text.get());
    const auto upon = pieces(tcb.sst_text.get());
    const auto reset = pieces(tcb.conditional_reset_text.get());
    ASSERT_EQ(general.size(), 1u);
    ASSERT_EQ(upon.size(), 1u);  // WS-A is printed by D1 only: summed UPON D1
    ASSERT_EQ(reset.size(), 1u);
    // The subtotalling pieces bring their own paragraph names and exit labels, so they are placed
    // as they are and performed by those names. The reset piece has only an inner label and needs
    // the wrapper.
    const std::string program = program_head("SUBRUN") + R"(       01  WS-A PIC 9 VALUE 4.
       01  WS-Q PIC 9 VALUE 3.
       01  WS-F PIC 9 VALUE 0.
       01  DATA-SUB-1 PIC S9(4) COMP.
       01  R.
           05  TA PIC 9(7) VALUE 0.
           05  U PIC 9(7) VALUE 0 OCCURS 2.
           05  V PIC 9(7) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-LINE.
      * D1 printed twice, D2 once: every DETAIL sums WS-Q, D1 alone WS-A.
           PERFORM R--1STL THRU R--1STLX
           PERFORM R--1SST1 THRU R--1SST1X
           PERFORM R--1STL THRU R--1STLX
           PERFORM R--1SST1 THRU R--1SST1X
           PERFORM R--1STL THRU R--1STLX
           DISPLAY TA " " U (1) " " U (2) " " V
           PERFORM RESET-V THRU RESET-V-END
           DISPLAY V
           MOVE 1 TO WS-F
           PERFORM RESET-V THRU RESET-V-END
           DISPLAY V
           STOP RUN.
)" + piece_text(general[0]) + piece_text(upon[0]) + performable("RESET-V", reset[0]);
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "subrun", program, {});
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // D1 runs twice, so TA is 2 x 4 = 8. The general paragraph runs three times, so both U
    // elements and V are 3 x 3 = 9, V even though WS-F is 0. The first reset leaves V at 9, and
    // the second, with WS-F = 1, clears it.
    EXPECT_EQ(r.out, "0000008 0000009 0000009 0000009\n0000009\n0000000\n") << program;
    EXPECT_EQ(diagnostics(), (std::vector<int>{161, 163, 163})) << program;
}

}  // namespace
}  // namespace layout_test
