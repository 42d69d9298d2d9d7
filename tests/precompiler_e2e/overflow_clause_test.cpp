// The report description's SUM OVERFLOW clause with REPLACE as its action,
// end to end: the input pass leaves its REPLACE to the report section
// analysis however the clause is written (PROCEDURE or PROCEDURES, IS or
// ARE, a comment line before REPLACE), and a total that overflows its
// picture prints as the clause's literal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using qvtest::printed_lines;
using Lines = std::vector<std::string>;

std::string overflow_program(const std::string& clause) {
    return qvtest::program_head("OVFL", "REPORT IS TOTALS", "ORGANIZATION IS LINE SEQUENTIAL") +
           "       01  W-AMOUNT     PIC 9(3).\n"
           "       REPORT SECTION.\n"
           "       RD  TOTALS CONTROL FINAL PAGE LIMIT 20 LINE LIMIT 40\n" +
           clause +
           ".\n"
           "       01  A-LINE TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 1 PIC ZZ9 SOURCE W-AMOUNT.\n"
           "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.\n"
           "           02  COLUMN 1 PIC X(5) VALUE \"TOTAL\".\n"
           "           02  COLUMN 8 PIC 9 SUM W-AMOUNT.\n"
           "       PROCEDURE DIVISION.\n"
           "           OPEN OUTPUT PRN.\n"
           "           INITIATE TOTALS.\n"
           "           MOVE 5 TO W-AMOUNT.\n"
           "           GENERATE A-LINE.\n"
           "           MOVE 7 TO W-AMOUNT.\n"
           "           GENERATE A-LINE.\n"
           "           TERMINATE TOTALS.\n"
           "           CLOSE PRN.\n"
           "           STOP RUN.\n";
}

using OverflowClause = qvtest::Precompiled;

TEST_F(OverflowClause, ReplaceActionOverwritesTheTotal) {
    const std::string clauses[] = {
        "           SUM OVERFLOW PROCEDURES ARE REPLACE BY ZERO",
        "           SUM OVERFLOW PROCEDURE IS REPLACE BY ZERO",
        "           SUM OVERFLOW REPLACE ZERO",
        "           SUM OVERFLOW PROCEDURE IS\n      * when the total does not fit\n           REPLACE BY ZERO",
    };
    for (const std::string& clause : clauses) {
        qvtest::RunResult run = build_and_run("OVFL", overflow_program(clause));
        EXPECT_EQ(run.exit_code, 0) << clause << "\n" << run.err;
        EXPECT_EQ(run.err, "") << clause;
        EXPECT_EQ(printed_lines(report()), (Lines{"  5", "  7", "TOTAL  0"})) << clause;
    }
}

}  // namespace
