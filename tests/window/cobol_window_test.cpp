// End to end: a COBOL program compiled by cobc creates an Edit window (with a
// 1-byte working-storage item as creation data) in a
// frame through libqv32.so, reads its text back with QX_SENDMESSAGE
// WM_GETTEXT and QX_GETDLGITEMTEXT, each asked for more than its item holds,
// destroys it, and learns from QX_GETLASTERROR that a post to the dead
// window failed with 1400, all with tracing off.
#include <gtest/gtest.h>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

constexpr const char* kProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDITBACK.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 TRACE-REC        PIC X(61) VALUE "YEDITBACK".
       01 ZERO-VAL         PIC S9(9) COMP-5 VALUE 0.
       01 CLASS-NAME       PIC X(5) VALUE X"4564697400".
       01 FRAME-CLASS      PIC X(7) VALUE X"53746174696300".
       01 HFRAME           PIC S9(9) COMP-5 VALUE 0.
       01 CHILD-STYLE      PIC S9(9) COMP-5 VALUE 1073741824.
       01 EDIT-ID          PIC S9(9) COMP-5 VALUE 5.
       01 ITEM-AREA        PIC X(6) VALUE ALL "*".
       01 GUARD2           PIC X(8) VALUE "GUARDOK2".
       01 TITLE            PIC X(40).
       01 STYLE-VAL        PIC S9(9) COMP-5 VALUE 0.
       01 POS-X            PIC S9(9) COMP-5 VALUE 10.
       01 POS-Y            PIC S9(9) COMP-5 VALUE 10.
       01 WIDTH-VAL        PIC S9(9) COMP-5 VALUE 200.
       01 HEIGHT-VAL       PIC S9(9) COMP-5 VALUE 24.
       01 HEDIT            PIC S9(9) COMP-5 VALUE 0.
       01 WM-GETTEXT       PIC S9(9) COMP-5 VALUE 13.
       01 WM-USER          PIC S9(9) COMP-5 VALUE 1024.
       01 TEXT-SIZE        PIC S9(9) COMP-5 VALUE 100.
       01 TEXT-AREA        PIC X(8) VALUE ALL "*".
       01 GUARD            PIC X(8) VALUE "GUARDOK.".
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       01 ERR-CODE         PIC S9(9) COMP-5 VALUE 0.
       01 NUL-CHAR         PIC X VALUE X"00".
       PROCEDURE DIVISION.
           STRING "Hello, panel" NUL-CHAR DELIMITED BY SIZE INTO TITLE
           CALL "QX_CREATEWINDOWEX" USING TRACE-REC ZERO-VAL FRAME-CLASS
               TITLE STYLE-VAL POS-X POS-Y WIDTH-VAL HEIGHT-VAL
               ZERO-VAL ZERO-VAL ZERO-VAL OMITTED HFRAME
           CALL "QX_CREATEWINDOWEX" USING TRACE-REC ZERO-VAL CLASS-NAME
               TITLE CHILD-STYLE POS-X POS-Y WIDTH-VAL HEIGHT-VAL
               HFRAME EDIT-ID ZERO-VAL NUL-CHAR HEDIT
           IF HEDIT > 0
               DISPLAY "CREATED"
           END-IF
           CALL "QX_SENDMESSAGE" USING TRACE-REC HEDIT WM-GETTEXT
               TEXT-SIZE TEXT-AREA RC
           DISPLAY "GETTEXT " RC " [" TEXT-AREA(1:RC) "] " GUARD
           CALL "QX_GETDLGITEMTEXT" USING TRACE-REC HFRAME EDIT-ID
               ITEM-AREA TEXT-SIZE RC
           DISPLAY "ITEMTEXT " RC " [" ITEM-AREA(1:RC) "] " GUARD2
           CALL "QX_DESTROYWINDOW" USING TRACE-REC HEDIT RC
           DISPLAY "DESTROY " RC
           CALL "QX_POSTMESSAGE" USING TRACE-REC HEDIT WM-USER
               ZERO-VAL ZERO-VAL RC
           CALL "QX_GETLASTERROR" USING TRACE-REC ERR-CODE
           DISPLAY "POST " RC " " ERR-CODE
           STOP RUN.
)";

TEST(CobolWindowTest, EditTextReadBackThenPostToTheDeadWindowGives1400) {
    TempDir home;
    auto program = build_cobol(home.path(), "editback", kProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_API", "\x01"}, {"QV_HEADLESS", "1"}},
                      home.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("CREATED"), std::string::npos) << r.out;
    // The caller asks for 100 but gives 8 bytes: seven characters and the NUL,
    // nothing written past the item.
    EXPECT_NE(r.out.find("GETTEXT +0000000007 [Hello, ] GUARDOK."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ITEMTEXT +0000000005 [Hello] GUARDOK2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DESTROY +0000000001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("POST +0000000000 +0000001400"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Windows" / "EVENT.LOG"));
}

}  // namespace
}  // namespace qvtest
