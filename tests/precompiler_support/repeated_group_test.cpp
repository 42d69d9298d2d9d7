// The repeated-group routine called by a COBOL client as generated programs
// call it: lines of three repetitions stored in the repeat control's waiting
// area (a directly printed line in the common line record), the end of the
// set counting their lines, the merged lines handed back one per call with
// their length, and a full area, a count past the area and an unknown
// request refused; the report control area in both placements.
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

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

TEST(RepeatedGroupRoutine, StoresRepetitionsAndHandsBackMergedLines) {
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
    for (const char* lead : {"", "           03  SHIFT PIC S9(4) COMP-5 SYNC VALUE 0."}) {
        SCOPED_TRACE(lead);
        TempDir dir;
        std::filesystem::path program =
            build_client(dir.path(), "rlclient", fill(kRepeatClient, {{"LEAD", lead}, {"WORDS", "20"}}));
        if (program.empty()) continue;
        RunResult result = run_client(program);
        EXPECT_EQ(result.out, expected);
        for (const char* message : {"unknown request 4", "the waiting lines fill the waiting area",
                                    "word counts do not fit the repeat control"})
            EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace qvtest
