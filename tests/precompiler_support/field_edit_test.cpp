// The edited field routines called by COBOL clients as generated programs
// call them: the variable field move (edit tables read in both byte orders
// of the "TQ2" and "YBR" forms, alignment on the column, a text past the
// line left out, malformed tables refused) and the wrapped field move (a
// field cut after its last blank that fits, later fields held after it, the
// line end loop printing the held text between the wrap columns).
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

// Column area and edit tables with the generated binary usage of the
// prefix, as the report data phase writes them: right-aligned
// LZZ,ZZ9.99; 99'/'99; centred LX(10); two sign characters P and N on
// S999 (the item edited to +999: P before a positive value, N after a
// negative one); LX(25) (a run of 20 and a marked run of 5); an unknown element;
// an element count past the table.
const char kVariableClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. VFCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--ZRO   PIC S9(9) @U@ SYNC VALUE 0.
           02  R--CCA.
            03  R--FCT  PIC S9(4) @U@ SYNC VALUE 0.
            03  COLUMN-COUNTER PIC S9(4) @U@ SYNC VALUE 0.
            03  R--CLN  PIC S9(4) @U@ SYNC VALUE 28.
            03  R--ILN  PIC S9(4) @U@ SYNC VALUE 0.
            03  R--FMC  PIC X VALUE ZERO.
            03  FILLER  PIC XXX.
            03  R--1TFA.
             04  R--1TFF PIC ZZ,ZZ9.99.
             04  FILLER  PIC X(19).
            03  R--2TFA REDEFINES R--1TFA.
             04  R--2TFF PIC 9999.
             04  FILLER  PIC X(24).
            03  R--3TFA REDEFINES R--1TFA.
             04  R--3TFF PIC X(25).
             04  FILLER  PIC X(3).
            03  R--4TFA REDEFINES R--1TFA.
             04  R--4TFF PIC +999.
             04  FILLER  PIC X(24).
           02  R--1PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 655366.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 42.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 62.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 2.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 1.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 61.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 2.
           02  R--2PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 524291.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 2.
            03  FILLER PIC X VALUE "/".
            03  FILLER PIC X VALUE X"01".
            03  FILLER PIC S9(4) @U@ SYNC VALUE 2.
           02  FILLER PIC X(2).
           02  R--3PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 786433.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 30.
           02  FILLER PIC X(2).
           02  R--4PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 524291.
            03  FILLER PIC X VALUE "P".
            03  FILLER PIC X VALUE X"02".
            03  FILLER PIC X VALUE "N".
            03  FILLER PIC X VALUE X"02".
            03  FILLER PIC S9(4) @U@ SYNC VALUE 3.
           02  FILLER PIC X(2).
           02  R--5PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 524290.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 63.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 25.
           02  R--6PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 524289.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 70.
           02  FILLER PIC X(2).
           02  R--7PBK.
            03  FILLER PIC S9(9) @U@ SYNC VALUE 524293.
            03  FILLER PIC S9(4) @U@ SYNC VALUE 1.
       01  LINE-AREA.
           05  R--FD1   PIC X(40).
           05  GUARD    PIC X(4) VALUE "####".
       PROCEDURE DIVISION.
           MOVE SPACES TO R--FD1
           MOVE 1234.5 TO R--1TFF
           MOVE 9 TO R--ILN
           MOVE 20 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--1PBK R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           MOVE 1231 TO R--2TFF
           MOVE 5 TO R--ILN
           MOVE 1 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--2PBK R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           MOVE "AB" TO R--3TFF
           MOVE 10 TO R--ILN
           MOVE 10 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--3PBK R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           MOVE -12 TO R--4TFF
           MOVE 4 TO R--ILN
           MOVE 22 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--4PBK R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           MOVE "HELLO WORLD" TO R--3TFF
           MOVE 25 TO R--ILN
           MOVE 27 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--5PBK R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           MOVE "XYZ" TO R--3TFF
           MOVE 3 TO R--ILN
           MOVE 38 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--ZRO R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           MOVE 5 TO R--ILN
           MOVE 39 TO COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--2PBK R--FD1
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
           CALL "@P@VARF" USING R--CCA R--6PBK R--FD1
           DISPLAY "unknown element: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           CALL "@P@VARF" USING R--CCA R--7PBK R--FD1
           DISPLAY "short table: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
)";

TEST(FieldEditRoutines, VariableFieldEditsByTheTableAndAlignsOnTheColumn) {
    const char* expected =
        "[            1,234.50                    ####] +@Z@0020\n"
        "[12/31       1,234.50                    ####] +@Z@0005\n"
        "[12/31    AB 1,234.50                    ####] +@Z@0011\n"
        "[12/31    AB 1,234.50  012N              ####] +@Z@0026\n"
        "[12/31    AB 1,234.50  012NHELLO WORLD   ####] +@Z@0037\n"
        "[12/31    AB 1,234.50  012NHELLO WORLDXYZ####] +@Z@0040\n"
        "[12/31    AB 1,234.50  012NHELLO WORLDXYZ####] +@Z@0039\n"
        "unknown element: +000000016\n"
        "short table: +000000016\n";
    // COLUMN-COUNTER shows 5 digits as COMP-5, 4 as BINARY.
    struct Form {
        const char* prefix;
        const char* usage;
        const char* digit;
    };
    for (const Form& f : {Form{"TQ2", "COMP-5", "0"}, Form{"YBR", "BINARY", ""}}) {
        SCOPED_TRACE(f.prefix);
        TempDir dir;
        std::filesystem::path program =
            build_client(dir.path(), "vfclient", fill(kVariableClient, {{"P", f.prefix}, {"U", f.usage}}));
        if (program.empty()) continue;
        RunResult result = run_client(program);
        EXPECT_EQ(result.out, fill(expected, {{"Z", f.digit}}));
        EXPECT_NE(result.err.find("unknown edit element +0000000070"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("header does not fit the table"), std::string::npos) << result.err;
    }
}

// A wrap region from column 5 to 20 on a 30-column line, the line end loop
// written as the generated code writes it, bounded. Each further part moves
// LINE-COUNTER (the unit-form control area's first item) on by the wrap step
// 2: four further parts from line 10 end on line 18. COLUMN-COUNTER shown
// with each line is its last byte, the size it prints with.
const char kWrapClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. LWCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--ZRO   PIC S9(9) COMP-5 SYNC VALUE 0.
           02  R--CCA.
            03  R--FCT  PIC S9(4) COMP-5 SYNC VALUE 0.
            03  COLUMN-COUNTER PIC S9(4) COMP-5 SYNC VALUE 0.
            03  R--CLN  PIC S9(4) COMP-5 SYNC VALUE 28.
            03  R--ILN  PIC S9(4) COMP-5 SYNC VALUE 0.
            03  R--FMC  PIC X VALUE ZERO.
            03  FILLER  PIC XXX.
            03  R--1TFA.
             04  R--1TFF PIC X(28).
           02  R--OVA.
            03  R--OFN  PIC S9(4) COMP-5 SYNC VALUE 2.
            03  R--ECN  PIC S9(4) COMP-5 SYNC VALUE 20.
            03  R--SCN  PIC S9(4) COMP-5 SYNC VALUE 5.
            03  R--CID  PIC 9 VALUE 0.
            03  R--OFI  PIC 9 VALUE 0.
           02  R--1PBK.
            03  FILLER PIC S9(9) COMP-5 SYNC VALUE 524289.
            03  FILLER PIC S9(4) COMP-5 SYNC VALUE 30.
           02  FILLER PIC X(2).
       01  R--1RCA.
           05  R--1LCT  PIC S9(9) COMP-5 SYNC VALUE 10.
           05  FILLER   PIC X(24) VALUE ALL "R".
       01  LINE-AREA.
           05  R--FD1   PIC X(30).
           05  GUARD    PIC X(4) VALUE "####".
       01  LINES-LEFT   PIC 99.
       LINKAGE SECTION.
       COPY TQ2UOVA.
       PROCEDURE DIVISION.
           DISPLAY "overflow area " LENGTH OF R--OVA " "
               LENGTH OF TQ2-UOVA
           MOVE SPACES TO R--FD1
           MOVE "NO." TO R--FD1 (1:3)
           MOVE "THE QUICK BROWN FOX JUMPS" TO R--1TFF
           MOVE 25 TO R--ILN
           MOVE 5 TO COLUMN-COUNTER
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1 R--1RCA
           DISPLAY "full: " R--CID " " COLUMN-COUNTER
           MOVE "AND MORE" TO R--1TFF
           MOVE 10 TO R--ILN
           ADD 2 TO COLUMN-COUNTER
           CALL "TQ2LWRP" USING R--CCA R--OVA R--1PBK R--FD1 R--1RCA
           PERFORM END-LINE
           MOVE "ABCDEFGHIJKLMNOPQRSTU" TO R--1TFF
           MOVE 21 TO R--ILN
           MOVE 5 TO COLUMN-COUNTER
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1 R--1RCA
           PERFORM END-LINE
           MOVE "SHORT" TO R--1TFF
           MOVE 5 TO R--ILN
           MOVE 5 TO COLUMN-COUNTER
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1 R--1RCA
           MOVE "LONGWORD99" TO R--1TFF
           MOVE 10 TO R--ILN
           MOVE 15 TO COLUMN-COUNTER
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1 R--1RCA
           PERFORM END-LINE
           DISPLAY "line counter: " R--1LCT " " R--1RCA (5:24)
           MOVE 25 TO R--SCN
           MOVE 3 TO R--ILN
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1 R--1RCA
           DISPLAY "start past end: " RETURN-CODE " " R--CID
           MOVE 0 TO RETURN-CODE
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1
           DISPLAY "four items: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
       END-LINE.
           MOVE 1 TO R--CID
           MOVE 10 TO LINES-LEFT
           CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1 R--1RCA
           PERFORM UNTIL R--CID = 0 OR LINES-LEFT = 0
               DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER
               SUBTRACT 1 FROM LINES-LEFT
               CALL "TQ2LWRP" USING R--CCA R--OVA R--ZRO R--FD1
                   R--1RCA
           END-PERFORM
           MOVE SPACES TO R--FD1.
)";

TEST(FieldEditRoutines, WrappedFieldsContinueBetweenTheWrapColumns) {
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "lwclient", kWrapClient);
    if (program.empty()) return;
    RunResult result = run_client(program);
    EXPECT_EQ(result.out,
              "overflow area 8 8\n"
              "full: 1 +00029\n"
              "[NO. THE QUICK BROWN           ####] +00019\n"
              "[    FOX JUMPS AND             ####] +00017\n"
              "[    MORE                      ####] +00008\n"
              "[    ABCDEFGHIJKLMNOP          ####] +00020\n"
              "[    QRSTU                     ####] +00009\n"
              "[    SHORT                     ####] +00009\n"
              "[    LONGWORD99                ####] +00014\n"
              "line counter: +0000000018 RRRRRRRRRRRRRRRRRRRRRRRR\n"
              "start past end: +000000016 0\n"
              "four items: +000000016\n");
    EXPECT_NE(result.err.find("start column lies past the end column"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace qvtest
