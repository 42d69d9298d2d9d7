// The GLOBAL request routine called as generated programs call it: a
// container with the block of a GLOBAL report (registered once from its
// initialization, entered through its block entry) and a nested program
// that INITIATEs, GENERATEs and TERMINATEs through requests.
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

// Runs a COBOL client whose container GBMAIN owns block 3 and whose nested program GBNEST reaches
// it only through TQ2GBLS. The first operand packs request and block as request * 65536 + block:
// 65539 is request 1, 131075 request 2 and 196611 request 3, each for block 3. GBMAIN must perform
// R--3GB once before calling GBNEST; that pass gets 1 back and leaves the block. Each later
// request 2 comes in at ENTRY "R--3GBE", where the same paragraph fetches the code, branches on it
// and hands R--PSW back at R--3GBT.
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

// The codes arrive in the order 2, 4, 5, 3 of CODES. Code 5 alone gives 1, because its paragraph
// moves 1 to R--PSW and falls through to R--3GBT; the others hand back the 0 set before the
// branch. Both refused calls leave 16 in RETURN-CODE, which the client resets so that neither
// carries over.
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

TEST(GlobalRequests, NestedProgramRunsTheContainersBlockThroughItsEntry) {
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "gbclient", kClient);
    // Without a built client there is nothing to run, so the test ends before any comparison.
    if (program.empty()) return;
    RunResult result = run_client(program);
    EXPECT_EQ(result.out, kExpected);
    // 131081 is 2 * 65536 + 9, so the entry name looked for carries block number 9.
    EXPECT_NE(result.err.find("no program holds the block entry R--9GBE"), std::string::npos) << result.err;
    // 262147 is 4 * 65536 + 3: block 3 is registered, but request 4 is refused, and the message
    // shows the packed value whole.
    EXPECT_NE(result.err.find("unknown request number 262147"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace qvtest
