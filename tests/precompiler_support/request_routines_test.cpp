// The GLOBAL request, repeated-group and waiting-line print routines, called
// as generated programs call them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

// The GLOBAL request routine called as generated programs call it: a
// container with the block of a GLOBAL report (registered once from its
// initialization, entered through its block entry) and a nested program
// that INITIATEs, GENERATEs and TERMINATEs through requests.
namespace qvtest {
namespace {

// Each number passed to TQ2GBLS in R--TMP packs a request into the high half and a block number
// into the low half: 65539 is 1 * 65536 + 3, 131075 is 2 * 65536 + 3 and 196611 is 3 * 65536 + 3.
// GBMAIN first runs R--3GB itself, gets 1 in R--PSW and leaves through the first GO TO target.
// GBNEST then sends request 2, which comes in through R--3GBE and runs the same paragraphs again,
// now with GBNEST's code as the GO TO index. Request 3 hands R--PSW back to GBNEST.
const char kClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. GBMAIN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--TMP  PIC S9(9) COMP-5.
           02  R--PSW  PIC S9(9) COMP-5.
       PROCEDURE DIVISION.
       R--INT.
           PERFORM R--3GB THRU R--3GBX
           MOVE 0 TO R--PSW.
           CALL "GBNEST"
           STOP RUN.
       R--3GB.
           MOVE 65539 TO R--TMP
           CALL "TQ2GBLS" USING R--TMP R--PSW.
           MOVE R--PSW TO R--TMP
           MOVE 0 TO R--PSW
           IF R--TMP = 1
               DISPLAY "block 3 left"
           END-IF
           GO TO R--3GBX R--3GB2 R--3GB3 R--3GB4 R--3GB5
               DEPENDING ON R--TMP.
       R--3GB2.
           DISPLAY "block 3: INITIATE"
           GO TO R--3GBT.
       R--3GB3.
           DISPLAY "block 3: TERMINATE"
           GO TO R--3GBT.
       R--3GB4.
           DISPLAY "block 3: control-break test"
           GO TO R--3GBT.
       R--3GB5.
           DISPLAY "block 3: DETAIL 1, suppressed"
           MOVE 1 TO R--PSW.
       R--3GBT.
           MOVE 196611 TO R--TMP
           CALL "TQ2GBLS" USING R--TMP R--PSW.
       R--3GBX.
           EXIT.
       R--3GBE-ENTRY.
           ENTRY "R--3GBE".
           PERFORM R--3GB THRU R--3GBX
           GOBACK.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GBNEST.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--TMP  PIC S9(9) COMP-5.
           02  R--PSW  PIC S9(9) COMP-5.
       01  CODES.
           05  FILLER  PIC 9 VALUE 2.
           05  FILLER  PIC 9 VALUE 4.
           05  FILLER  PIC 9 VALUE 5.
           05  FILLER  PIC 9 VALUE 3.
       01  FILLER REDEFINES CODES.
           05  REQUEST-CODE PIC 9 OCCURS 4.
       01  K           PIC 9.
       PROCEDURE DIVISION.
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 4
               MOVE 131075 TO R--TMP
               MOVE REQUEST-CODE (K) TO R--PSW
               CALL "TQ2GBLS" USING R--TMP R--PSW
               DISPLAY "request " REQUEST-CODE (K) " gives " R--PSW
           END-PERFORM
           MOVE 131081 TO R--TMP
           MOVE 2 TO R--PSW
           CALL "TQ2GBLS" USING R--TMP R--PSW
           DISPLAY "block 9: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           MOVE 262147 TO R--TMP
           CALL "TQ2GBLS" USING R--TMP R--PSW
           DISPLAY "request number 262147: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           GOBACK.
       END PROGRAM GBNEST.
       END PROGRAM GBMAIN.
)";

// Codes 2 to 5 pick the second to fifth GO TO target, and CODES sends them in the order 2, 4, 5,
// 3. R--PSW is zeroed before the jump, so a code gives 0 unless its paragraph sets a result, as
// R--3GB5 does with 1 before it falls into R--3GBT. The block's own line precedes the matching
// "gives" line because the entry has returned before GBNEST displays the result. The last two
// lines show RETURN-CODE, not R--PSW.
const char kExpected[] = R"(block 3 left
block 3: INITIATE
request 2 gives +0000000000
block 3: control-break test
request 4 gives +0000000000
block 3: DETAIL 1, suppressed
request 5 gives +0000000001
block 3: TERMINATE
request 3 gives +0000000000
block 9: +000000016
request number 262147: +000000016
)";

// One run covers the working requests and two refusals: 131081 is 2 * 65536 + 9, a block that was
// not registered, and 262147 is 4 * 65536 + 3, a request the routine does not know. Both give
// return code 16 without ending the client, which resets RETURN-CODE in between so that the second
// display cannot show a left-over value.
TEST(GlobalRequests, NestedProgramRunsTheContainersBlockThroughItsEntry) {
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "gbclient", kClient);
    // The failed compile is already recorded as a test failure, so a plain return is enough here.
    if (program.empty()) return;
    RunResult result = run_client(program);
    EXPECT_EQ(result.out, kExpected);
    EXPECT_NE(result.err.find("no program holds the block entry R--9GBE"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("unknown request number 262147"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace qvtest

// The repeated-group routine called by a COBOL client as generated programs
// call it: lines of three repetitions stored in the repeat control's waiting
// area (a directly printed line in the common line record), the end of the
// set counting their lines, the merged lines handed back one per call with
// their length, and a full area, a count past the area and an unknown
// request refused; the report control area in both placements.
namespace qvtest {
namespace {

// The report control area (handler form of another device) and the repeat
// control as the report data phase writes them, 12 columns between
// repetitions.
const char kRepeatClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. RLCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--TMP   PIC S9(9) COMP-5 SYNC VALUE 0.
       01  R--CLD.
           02  R--CLH.
            03  FILLER  PIC S9(4) COMP-5 SYNC VALUE 40.
            03  R--CLH2 PIC S9(4) COMP-5 SYNC VALUE 256.
           02  R--CRC   PIC X(40).
       01  GUARD        PIC X(4) VALUE "####".
       01  R--1FD1      PIC X(12).
       01  REPORT-1.
@LEAD@
           03  R--1RCA.
            04  R--1RCR.
             05  R--1PCT PIC S9(9) COMP-5 SYNC VALUE 0.
             05  R--1LCT PIC S9(9) COMP-5 SYNC VALUE 0.
             05  R--1PSN PIC S9(9) COMP-5 SYNC VALUE -1.
             05  R--1LSZ PIC S9(4) COMP-5 SYNC VALUE 0.
             05  LINE-LIMIT PIC S9(4) COMP-5 SYNC VALUE 40.
             05  R--1ERR PIC S9(4) COMP-5 SYNC VALUE 0.
             05  FILLER  PIC S9(4) COMP-5 SYNC VALUE 40.
@LEAD@
           03  R--1REB.
             05  R--1RELB PIC 9(9) COMP-5 VALUE @WORDS@.
             05  R--1REUS PIC 9(9) COMP-5 VALUE 0.
             05  R--1REWK PIC 9(9) COMP-5 VALUE 0.
             05  R--1REGM PIC 9(4) COMP-5 VALUE 3.
             05  REPEATED-COUNTER PIC 9(4) COMP-5 VALUE 0.
             05  R--1RECW PIC 9(4) COMP-5 VALUE 12.
             05  R--1REDI PIC 9 VALUE 5.
             05  R--1REFT PIC 9 VALUE 1.
             05  R--1RESF PIC 9 VALUE 0.
             05  R--1RESC PIC 9 VALUE 0.
             05  R--1REMG PIC 9(4) COMP-5 VALUE 2.
             05  R--1REDA.
              06  FILLER PIC X(4) OCCURS @WORDS@.
       PROCEDURE DIVISION.
           MOVE 1 TO REPEATED-COUNTER
           MOVE " AAA" TO R--1FD1
           PERFORM STORE-LINE
           MOVE " aa" TO R--1FD1
           PERFORM STORE-LINE
           MOVE 2 TO REPEATED-COUNTER
           MOVE 8 TO R--1REDI
           MOVE " BBB" TO R--1FD1
           PERFORM STORE-LINE
           MOVE " bb" TO R--1FD1
           PERFORM STORE-LINE
           MOVE "    b3" TO R--1FD1
           PERFORM STORE-LINE
           MOVE 3 TO REPEATED-COUNTER
           MOVE " CCC" TO R--CRC
           CALL "TQ2RELA" USING R--1RCR R--1REB R--CLD
           DISPLAY "words in use " R--1REUS
           MOVE 7 TO R--1REDI
           CALL "TQ2RELA" USING R--1RCR R--1REB R--TMP
           DISPLAY "lines of the set " R--TMP
           MOVE 2 TO R--1REDI
           PERFORM UNTIL R--1REDI = 0
               CALL "TQ2RELA" USING R--1RCR R--1REB R--CLD
               DISPLAY "[" R--CRC "] " R--1LSZ " " R--1REDI
           END-PERFORM
           DISPLAY "emptied " R--1REUS " " R--1REWK " [" GUARD "]"
           MOVE 4 TO R--1REDI
           CALL "TQ2RELA" USING R--1RCR R--1REB R--CLD
           DISPLAY "request 4: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           MOVE 5 TO R--1REDI
           MOVE ALL "Z" TO R--1FD1
           PERFORM 5 TIMES
               CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1
           END-PERFORM
           DISPLAY "area full: " RETURN-CODE " " R--1REUS
           MOVE 0 TO RETURN-CODE
           ADD 1 TO R--1RELB
           CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1
           DISPLAY "count past the area: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
       STORE-LINE.
           CALL "TQ2RELA" USING R--1RCR R--1REB R--1FD1.
)";

// The client drives TQ2RELA through R--1REDI: 5 and 8 store a line for the repetition in
// REPEATED-COUNTER, 7 ends the set and returns its line count, and 2 hands back the next merged
// line. The routine leaves 2 in the item while lines remain and puts 0 there with the last one,
// which ends the client's loop. The repetitions hold 2, 3 and 1 lines, and the set is as long as
// the longest, 3.
TEST(RepeatedGroupRoutine, StoresRepetitionsAndHandsBackMergedLines) {
    // Repetition n starts (n - 1) * 12 columns into the line, so " CCC" ends at 24 + 4 = 28, " bb"
    // at 12 + 3 = 15 and "    b3" at 12 + 6 = 18, the lengths shown. The word counts agree with
    // two extra words per stored line plus its text in 4-byte words without trailing blanks: six
    // lines take 6 * 2 + 7 = 19, and a line of 12 characters takes 5, so four fill the 20 words
    // and the fifth is refused.
    const char* expected =
        "words in use 0000000019\n"
        "lines of the set +0000000003\n"
        "[ AAA         BBB         CCC            ] +00028 2\n"
        "[ aa          bb                         ] +00015 2\n"
        "[                b3                      ] +00018 0\n"
        "emptied 0000000000 0000000000 [####]\n"
        "request 4: +000000016\n"
        "area full: +000000016 0000000020\n"
        "count past the area: +000000016\n";
    // The second lead puts a 2-byte item before the report control area and another before the
    // repeat control. Both areas move to other offsets, and the output has to stay the same.
    for (const char* lead : {"", "           03  SHIFT PIC S9(4) COMP-5 SYNC VALUE 0."}) {
        SCOPED_TRACE(lead);
        TempDir dir;
        // WORDS sets both the count in R--1RELB and the OCCURS of the area it describes, which
        // must agree. The client breaks this at its end by adding 1, giving 21 words against an
        // area of 20, and expects a refusal.
        std::filesystem::path program =
            build_client(dir.path(), "rlclient", fill(kRepeatClient, {{"LEAD", lead}, {"WORDS", "20"}}));
        if (program.empty()) continue;
        RunResult result = run_client(program);
        EXPECT_EQ(result.out, expected);
        // The three refusals share return code 16, so the messages are what tells their reasons
        // apart.
        for (const char* message : {"unknown request 4", "the waiting lines fill the waiting area",
                                    "word counts do not fit the repeat control"})
            EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace qvtest

// The waiting-line print called as the print-waiting procedure of a report
// in the unit form calls it: the repeated-group routine hands back the
// merged lines of a set, the waiting-line print puts them on the report's
// unit file at LINE-COUNTER; a report not initiated, a unit out of range
// and wrong items are refused. The control area in both placements.
namespace qvtest {
namespace {

// PRINT-WAITING alternates two routines: TQ2RELA puts a merged line into R--CLD and TQ2WPRT prints
// it, until R--1REDI comes back as 0. STORE-SET therefore has to put 5 into R--1REDI again before
// it stores. The first pass runs with R--1PSN at -1 and nothing stored; it goes round once and
// gets error 14 in R--1ERR while RETURN-CODE stays 0.
const char kWaitingPrintClient[] = R"(       IDENTIFICATION DIVISION.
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

TEST(WaitingLinePrint, PutsTheMergedLinesOnTheReportsUnit) {
    // A report error goes into R--1ERR, while an unusable call gives return code 16 and leaves
    // R--1PSN and R--1ERR as they were. The client sets R--1LCT once per set, to 2 and then to 3,
    // and the second line of a set lands one line lower, hence positions 2, 3 and then 3, 4. The
    // unit number stays wrong for the last two calls, yet both must still report their own item
    // error.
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
    for (const char* lead : {"", "           02  SHIFT PIC S9(4) COMP-5 SYNC VALUE 0."}) {
        SCOPED_TRACE(lead);
        TempDir dir;
        std::filesystem::path program = build_client(dir.path(), "wpclient", fill(kWaitingPrintClient, {{"LEAD", lead}}));
        if (program.empty()) continue;
        // REPORT-FILE-UNIT-NUMBER holds the unit less one: its value 2 prints on unit 3, which
        // DD_UNIT3 points to a file in the temporary folder, and 99 is refused as unit 100.
        RunResult result = run_client(program, {{"DD_UNIT3", (dir.path() / "unit3.lst").string()}});
        EXPECT_EQ(result.out, expected);
        for (const char* message : {"unit 100 is outside 1 to 99", "the report and the common line record are needed",
                                    "the line width does not fit the common line record"})
            EXPECT_NE(result.err.find(message), std::string::npos) << message << "\n" << result.err;
        // Binary mode keeps line ends and the form feed as written. If the file is missing, the
        // text stays empty and the comparison fails.
        std::ifstream in(dir.path() / "unit3.lst", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "\nNORTH     SOUTH\n   12         7\n\f\n\nNORTH     SOUTH\n   12         7\n");
    }
}

}  // namespace
}  // namespace qvtest
