// The waiting-line print called as the print-waiting procedure of a report
// in the unit form calls it: the repeated-group routine hands back the
// merged lines of a set, the waiting-line print puts them on the report's
// unit file at LINE-COUNTER; a report not initiated, a unit out of range
// and wrong items are refused. The control area in both placements.
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qvtest {
namespace {

// Builds a small COBOL client from this text, runs it, and compares its display, its error output
// and the bytes of its print file. STORE-SET passes four cells to TQ2RELA with R--1REDI at 5, two
// under REPEATED-COUNTER 1 and two under 2. PRINT-WAITING sets R--1REDI to 2 and loops, TQ2RELA
// giving a line in R--CLD and TQ2WPRT printing it, until R--1REDI comes back 0. All steps share
// one control area, so their order matters: the run with R--1PSN at -1 comes first, and the unit
// changed to 99 stays for the last three calls.
const char kClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. WPCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--CLD.
           02  R--CLH.
            03  FILLER  PIC S9(4) COMP-5 SYNC VALUE 30.
            03  R--CLH2 PIC S9(4) COMP-5 SYNC VALUE 256.
           02  R--CRC   PIC X(30).
       01  R--1FD1      PIC X(12).
       01  R--RDS.
@LEAD@
          02  REPORT-1.
           03  R--1RCA.
            04  R--1RCR.
             05  R--1LCT PIC S9(9) COMP-5 SYNC VALUE 0.
             05  R--1PCT PIC S9(9) COMP-5 SYNC VALUE 0.
             05  R--1LSZ PIC S9(9) COMP-5 SYNC VALUE -1.
             05  R--1IND PIC S9(9) COMP-5 SYNC VALUE 0.
             05  REPORT-FILE-UNIT-NUMBER PIC S9(9) COMP-5 SYNC VALUE 2.
             05  R--1PSN PIC S9(9) COMP-5 SYNC VALUE -1.
             05  R--1ERR PIC S9(4) COMP-5 SYNC VALUE 0.
             05  FILLER  PIC S9(4) COMP-5 SYNC VALUE 30.
           03  R--1REB.
             05  R--1RELB PIC 9(9) COMP-5 VALUE 40.
             05  R--1REUS PIC 9(9) COMP-5 VALUE 0.
             05  R--1REWK PIC 9(9) COMP-5 VALUE 0.
             05  R--1REGM PIC 9(4) COMP-5 VALUE 2.
             05  REPEATED-COUNTER PIC 9(4) COMP-5 VALUE 0.
             05  R--1RECW PIC 9(4) COMP-5 VALUE 10.
             05  R--1REDI PIC 9 VALUE 5.
             05  R--1REFT PIC 9 VALUE 0.
             05  R--1RESF PIC 9 VALUE 0.
             05  R--1RESC PIC 9 VALUE 0.
             05  R--1REMG PIC 9(4) COMP-5 VALUE 1.
             05  R--1REDA.
              06  FILLER PIC X(4) OCCURS 40.
       PROCEDURE DIVISION.
           DISPLAY "not initiated"
           PERFORM PRINT-WAITING THRU PRINT-WAITING-X
           MOVE 0 TO R--1PSN R--1ERR
           MOVE 1 TO R--1PCT
           MOVE 2 TO R--1LCT
           PERFORM STORE-SET
           PERFORM PRINT-WAITING THRU PRINT-WAITING-X
           MOVE 0 TO R--1PSN
           MOVE 3 TO R--1LCT
           PERFORM STORE-SET
           PERFORM PRINT-WAITING THRU PRINT-WAITING-X
           MOVE 99 TO REPORT-FILE-UNIT-NUMBER
           DISPLAY "unit 100"
           CALL "TQ2WPRT" USING REPORT-1 R--CLD
           PERFORM SHOW
           DISPLAY "one item"
           CALL "TQ2WPRT" USING REPORT-1
           PERFORM SHOW
           DISPLAY "a line image"
           CALL "TQ2WPRT" USING REPORT-1 R--1FD1
           PERFORM SHOW
           STOP RUN.
       STORE-SET.
           MOVE 5 TO R--1REDI
           MOVE 1 TO REPEATED-COUNTER
           MOVE "NORTH" TO R--1FD1
           CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1
           MOVE "   12" TO R--1FD1
           CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1
           MOVE 2 TO REPEATED-COUNTER
           MOVE "SOUTH" TO R--1FD1
           CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1
           MOVE "    7" TO R--1FD1
           CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1.
       PRINT-WAITING.
           MOVE 2 TO R--1REDI.
       PRINT-WAITING-A.
           CALL "TQ2RELA" USING R--1RCR R--1REB R--CLD
           CALL "TQ2WPRT" USING REPORT-1 R--CLD
           PERFORM SHOW
           IF R--1REDI NOT = 0 GO TO PRINT-WAITING-A.
           MOVE 0 TO REPEATED-COUNTER IN R--1REB.
       PRINT-WAITING-X.
           EXIT.
       SHOW.
           DISPLAY "psn " R--1PSN " err " R--1ERR " rc " RETURN-CODE
           MOVE 0 TO RETURN-CODE.
)";

// The refusals show in two ways: the report not initiated gives R--1ERR 14 with return code 0, the
// later ones give return code 16 and leave R--1PSN and R--1ERR as they were. SHOW clears
// RETURN-CODE after each display, so a 16 belongs to the call just made.
TEST(WaitingLinePrint, PutsTheMergedLinesOnTheReportsUnit) {
    // Each set merges into two lines. With R--1LCT at 2 they leave R--1PSN at 2 and 3; the second
    // set, started at 3 with R--1PSN put back to 0, leaves 3 and 4.
    const char* expected =
        "not initiated\n"
        "psn -0000000001 err +00014 rc +000000000\n"
        "psn +0000000002 err +00000 rc +000000000\n"
        "psn +0000000003 err +00000 rc +000000000\n"
        "psn +0000000003 err +00000 rc +000000000\n"
        "psn +0000000004 err +00000 rc +000000000\n"
        "unit 100\n"
        "psn +0000000004 err +00000 rc +000000016\n"
        "one item\n"
        "psn +0000000004 err +00000 rc +000000016\n"
        "a line image\n"
        "psn +0000000004 err +00000 rc +000000016\n";
    // The two-byte SHIFT moves REPORT-1 off the start of its record, which changes the alignment
    // of the SYNC fields in it. Both layouts must give the same results.
    for (const char* lead : {"", "           02  SHIFT PIC S9(4) COMP-5 SYNC VALUE 0."}) {
        SCOPED_TRACE(lead);
        // A new directory for each placement, so the print file holds the lines of one run only.
        TempDir dir;
        std::filesystem::path program = build_client(dir.path(), "wpclient", fill(kClient, {{"LEAD", lead}}));
        if (program.empty()) continue;
        // The unit is one more than REPORT-FILE-UNIT-NUMBER: 2 prints to DD_UNIT3, and 99 is
        // reported as unit 100.
        RunResult result = run_client(program, {{"DD_UNIT3", (dir.path() / "unit3.lst").string()}});
        EXPECT_EQ(result.out, expected);
        // The unit field still holds 99 in the last two calls, yet each must report its own wrong
        // items.
        for (const char* message : {"unit 100 is outside 1 to 99", "the report and the common line record are needed",
                                    "the line width does not fit the common line record"})
            EXPECT_NE(result.err.find(message), std::string::npos) << message << "\n" << result.err;
        std::ifstream in(dir.path() / "unit3.lst", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "\nNORTH     SOUTH\n   12         7\n\f\n\nNORTH     SOUTH\n   12         7\n");
    }
}

}  // namespace
}  // namespace qvtest
