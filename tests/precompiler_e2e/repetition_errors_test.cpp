// Repeated entries ybrw cannot lay out as written are refused at their own
// line, never passed on to cobc as a program it refuses or a record that
// prints wrong: occurrences at one absolute column without STEP (308), a
// STEP smaller than the size (306), a line whose occurrences run past LINE
// LIMIT however far (257, never a width wrapped to a small one), VARYING
// or STEP on an entry that does not repeat (316, 304), a VARYING counter
// named as a data item of the program (328), VARYING on one total shown at
// several places (329), a VARYING counter an enclosing level steps (319),
// a repeated group whose STEP is narrower than the group, which spans the
// occurrences of a field repeated inside it (306), and a table of the
// program named as SOURCE or SUM operand without a subscript (263).
#include <gtest/gtest.h>

#include <string>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

// A report whose DETAIL line holds "AB" at column 1 and then the entry
// `entry` (its clauses on the lines that follow the first), which starts on
// line 19 of the source.
std::string program(const std::string& entry) {
    return qvtest::program_head("REPERR", "REPORT IS RPT", "ORGANIZATION IS LINE SEQUENTIAL") +
           "       01  W-A          PIC 99 OCCURS 3 VALUE 7.\n"  // line 13
           "       01  W-C          PIC X(5) VALUE \"ABCDE\".\n"
           "       REPORT SECTION.\n"
           "       RD  RPT PAGE LIMIT 20.\n"
           "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 1 PIC XX VALUE \"AB\".\n"
           "           02  " + entry + ".\n"  // line 19
           "       PROCEDURE DIVISION.\n"
           "           OPEN OUTPUT PRN.\n"
           "           INITIATE RPT.\n"
           "           GENERATE D-LINE.\n"
           "           TERMINATE RPT.\n"
           "           CLOSE PRN.\n"
           "           STOP RUN.\n";
}

struct Case {
    const char* what;
    const char* entry;
    const char* diagnostic;  // expected on standard error
};

const char* const kNext = "\n               ";

const Case kCases[] = {
    {"absolute column repeated without STEP", "COLUMN 4 PIC 99 SOURCE W-A(K) OCCURS 3 VARYING K", ":19: error: 308 "},
    // The DEPENDING item read with the entry does not move the line.
    {"absolute column repeated without STEP, DEPENDING", "COLUMN 4 PIC X SOURCE W-C OCCURS 1 TO 3 DEPENDING ON W-A(1)",
     ":19: error: 308 "},
    {"STEP below the size", "COLUMN 4 PIC 99 SOURCE W-A(K) OCCURS 3 STEP 1 VARYING K", ":19: error: 306 "},
    {"relative column, STEP below the size", "COLUMN PLUS 1 PIC X(5) SOURCE W-C OCCURS 2 STEP 3",
     ":19: error: 306 "},
    // A conditional repeated field is an item around the field: each
    // occurrence holds the blank columns before it too.
    {"conditional relative column, STEP without its gap",
     "COLUMN PLUS 2 PIC X(5) SOURCE W-C OCCURS 2 STEP 5 PRESENT WHEN W-C = SPACES", ":19: error: 306 "},
    // The line's width is reported at its LINE clause (line 17).
    {"occurrences 39008 columns wide", "COLUMN 4 PIC X(5) SOURCE W-C OCCURS 40 STEP 1000", ":17: error: 257 "},
    {"occurrences 65542 columns wide", "COLUMN 4 PIC X(5) SOURCE W-C OCCURS 8 STEP 9362", ":17: error: 257 "},
    {"VARYING without OCCURS", "COLUMN 4 PIC 99 SOURCE W-A(K) VARYING K", ":19: error: 316 "},
    {"STEP without OCCURS", "COLUMN 4 PIC 99 SOURCE W-A(1) STEP 3", ":19: error: 304 "},
    // Each occurrence moves one element: the program's table named without
    // a subscript is refused at the SOURCE (cobc refused the MOVE).
    {"a table without a subscript as SOURCE", "COLUMN 4 PIC 99 SOURCE W-A OCCURS 3 STEP 3", ":19: error: 263 "},
    // Nor does one that is not repeated, nor one inside a repeated group
    // item: an operand is taken as written, never given a subscript.
    {"a table without a subscript as SOURCE, not repeated", "COLUMN 4 PIC 99 SOURCE W-A", ":19: error: 263 "},
    {"a table without a subscript as SOURCE in a repeated group item",
     "OCCURS 2 STEP 10.\n               03  COLUMN 4 PIC 99 SOURCE W-A", ":20: error: 263 "},
    // Each occurrence adds one element too (cobc refused the ADD).
    {"a table without a subscript as SUM operand", "COLUMN 4 PIC 999 SUM W-A OCCURS 3 STEP 4", ":19: error: 263 "},
    {"a table without a subscript as SUM operand, not repeated", "COLUMN 4 PIC 999 SUM W-A", ":19: error: 263 "},
    {"a table without a subscript as second SUM operand", "COLUMN 4 8 PIC 999 SUM W-A(1) W-A", ":19: error: 263 "},
    // The report writer declares its counters: one named as a data item of
    // the program would be ambiguous wherever it is used (the VARYING
    // clause is on line 20).
    // One total shown at several places cannot step a counter.
    {"VARYING on a SUM at several places", "COLUMN 4 8 PIC 99 SUM W-A(1) VARYING K", ":19: error: 329 "},
    {"VARYING a data item of the program", "COLUMN 4 PIC 99 SOURCE W-A(1) OCCURS 3 STEP 2 VARYING W-C",
     ":20: error: 328 "},
    // The inner level falls back to its own counter; the clash is told at
    // the inner entry's line (20).
    {"one VARYING counter on two nested levels",
     "OCCURS 2 STEP 10 VARYING K.\n               03  COLUMN 4 PIC 99 SOURCE W-A(K) OCCURS 3 STEP 3 VARYING K",
     ":20: error: 319 "},
    // One occurrence of the group spans the field's three occurrences,
    // columns 6 to 10: a group STEP of 2 would interleave them with the next
    // occurrence's (the group entry is on line 19, its field on line 20).
    {"group STEP below the occurrences of a repeated field inside",
     "OCCURS 3 STEP 2 VARYING R-H.\n               03  COLUMN 6 PIC 9 SOURCE W-A(R-V) OCCURS 3 STEP 2 VARYING R-V",
     ":19: error: 306 STEP too small; taken as 5"},
};

class RepetitionErrors : public qvtest::Precompiled, public ::testing::WithParamInterface<Case> {};

TEST_P(RepetitionErrors, AreRefusedAtTheirLine) {
    const Case& c = GetParam();
    std::string entry = c.entry;
    // Clauses past the first line of the entry go on the next one.
    if (entry.size() > 40) {
        const size_t at = entry.find(" OCCURS");
        if (at != std::string::npos) entry.replace(at, 1, kNext);
    }
    qvtest::write_file(dir / "reperr.cob", program(entry));
    auto r = ybrw("reperr");
    EXPECT_NE(r.exit_code, 0) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(std::string("reperr.cob") + c.diagnostic), std::string::npos) << c.what << "\n" << r.err;
}

// A LINE clause with several numbers repeats its line: inside an OCCURS
// VARYING R-G, under ALLOW AUTOMATIC VARYING, the one subscript R-G of a
// SOURCE is taken for the innermost level, the line's, which then steps R-G
// as the enclosing level does (319, at the LINE entry on line 18).
using LineListCounter = qvtest::Precompiled;

TEST_F(LineListCounter, CounterOfAnEnclosingLevelTakenByALineListIsRefusedAtItsLine) {
    qvtest::write_file(dir / "reperr.cob",
                       qvtest::program_head("REPERR", "REPORT IS RPT", "ORGANIZATION IS LINE SEQUENTIAL") +
                           "       01  W-A          PIC 99 OCCURS 3 VALUE 7.\n"  // line 13
                           "       REPORT SECTION.\n"
                           "       RD  RPT ALLOW AUTOMATIC VARYING PAGE LIMIT 20.\n"
                           "       01  D-LINES TYPE DETAIL.\n"
                           "           02  OCCURS 2 VARYING R-G.\n"
                           "               03  LINES PLUS 2 PLUS 1 PLUS 1.\n"  // line 18
                           "                   04  COLUMN 2 PIC 99 SOURCE W-A(R-G).\n"
                           "       PROCEDURE DIVISION.\n"
                           "           OPEN OUTPUT PRN.\n"
                           "           INITIATE RPT.\n"
                           "           GENERATE D-LINES.\n"
                           "           TERMINATE RPT.\n"
                           "           CLOSE PRN.\n"
                           "           STOP RUN.\n");
    auto r = ybrw("reperr");
    EXPECT_NE(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("reperr.cob:18: error: 319 "), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, RepetitionErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
