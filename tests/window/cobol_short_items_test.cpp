// End to end: a COBOL program passes a RECT item shorter than 16 bytes to the
// window entries that read one: each refuses it alike (never taking it for an
// omitted rectangle, which means the whole client area).
#include <gtest/gtest.h>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

// Hands an 8-byte item, half a RECT, to three window entries and checks that each one fails with
// an error code instead of using it. The program creates a popup, then after each call fetches the
// last error and displays it next to the result, and the test searches the output for those pairs.
// RC is set to 7 before each call, so a displayed 0 must come from the entry itself. ERR-CODE is
// cleared before the second and third calls, so an 87 displayed earlier cannot pass for a new one.
constexpr const char* kProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHORTREC.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 TREC             PIC X(61) VALUE "Y  SHORTREC".
       01 Z                PIC S9(9) COMP-5 VALUE 0.
       01 ONE              PIC S9(9) COMP-5 VALUE 1.
       01 CLS              PIC X(7) VALUE X"53746174696300".
       01 TITLE            PIC X(4) VALUE X"00".
       01 POP-STY          PIC X(4) VALUE X"00000080".
       01 PX               PIC S9(9) COMP-5 VALUE 30.
       01 CX               PIC S9(9) COMP-5 VALUE 300.
       01 HW               PIC S9(9) COMP-5 VALUE 0.
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       01 ERR-CODE         PIC S9(9) COMP-5 VALUE 0.
       01 HALF-RECT        PIC X(8) VALUE LOW-VALUES.
       PROCEDURE DIVISION.
           CALL "QX_CREATEWINDOWEX" USING TREC Z CLS TITLE POP-STY
               PX PX CX CX Z Z Z OMITTED HW
           MOVE 7 TO RC
           CALL "QX_INVALIDATERECT" USING TREC HW HALF-RECT ONE RC
           CALL "QX_GETLASTERROR" USING TREC ERR-CODE
           DISPLAY "INVALIDATE " RC " " ERR-CODE
           MOVE 7 TO RC
           MOVE 0 TO ERR-CODE
           CALL "QX_SCROLLWINDOW" USING TREC HW ONE ONE HALF-RECT
               OMITTED RC
           CALL "QX_GETLASTERROR" USING TREC ERR-CODE
           DISPLAY "SCROLL " RC " " ERR-CODE
           MOVE 7 TO RC
           MOVE 0 TO ERR-CODE
           CALL "QX_GETCLIENTRECT" USING TREC HW HALF-RECT RC
           CALL "QX_GETLASTERROR" USING TREC ERR-CODE
           DISPLAY "CLIENT " RC " " ERR-CODE
           STOP RUN.
)";

TEST(CobolShortItemsTest, AShortRectangleIsRefusedByEveryEntryThatReadsOne) {
    TempDir home;
    auto program = build_cobol(home.path(), "shortrec", kProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV_API", "2F"}, {"QV_HEADLESS", "1"}}, home.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // Each label must be followed by result 0 and error 87, ERROR_INVALID_PARAMETER. The literal
    // depends on how COBOL displays a signed COMP-5 item here, as a sign and ten digits, so
    // changing a PICTURE or the spacing in a DISPLAY breaks the match.
    for (const char* entry : {"INVALIDATE", "SCROLL", "CLIENT"})
        EXPECT_NE(r.out.find(std::string(entry) + " +0000000000 +0000000087"), std::string::npos) << entry << "\n"
                                                                                                 << r.out;
}

}  // namespace
}  // namespace qvtest
