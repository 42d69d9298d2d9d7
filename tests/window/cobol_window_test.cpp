// End to end: COBOL programs compiled by cobc drive windows through
// libqv32.so: an Edit window in a frame, and the tooltip, status bar and date
// picker through QX_SENDMESSAGE.

#include <gtest/gtest.h>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

// End to end: a COBOL program compiled by cobc creates an Edit window (with a
// 1-byte working-storage item as creation data) in a
// frame through libqv32.so, reads its text back with QX_SENDMESSAGE
// WM_GETTEXT and QX_GETDLGITEMTEXT, each asked for more than its item holds,
// destroys it, and learns from QX_GETLASTERROR that a post to the dead
// window failed with 1400, all with tracing off.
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
       01 WM-SETTEXT       PIC S9(9) COMP-5 VALUE 12.
       01 SET-AREA.
          05 SET-TEXT      PIC X(5) VALUE "Short".
          05 SET-TAIL      PIC X(5) VALUE X"5441494C00".
       01 READ-SIZE        PIC S9(9) COMP-5 VALUE 40.
       01 READ-AREA        PIC X(40).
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
           CALL "QX_SENDMESSAGE" USING TRACE-REC HEDIT WM-SETTEXT
               ZERO-VAL SET-TEXT RC
           CALL "QX_SENDMESSAGE" USING TRACE-REC HEDIT WM-GETTEXT
               READ-SIZE READ-AREA RC
           DISPLAY "SETTEXT " RC " [" READ-AREA(1:RC) "]"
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
    // A text set from a 5-byte item without a NUL ends at the item's end.
    EXPECT_NE(r.out.find("SETTEXT +0000000005 [Short]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DESTROY +0000000001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("POST +0000000000 +0000001400"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Windows" / "EVENT.LOG"));
}

}  // namespace
}  // namespace qvtest

// End to end: a COBOL program compiled by cobc registers a tool with the
// tooltip window, divides a status bar and reads a date picker through
// QX_SENDMESSAGE (and reads the bar's parts back), each once with an item
// that holds the record and once with one that is too short: the short ones
// are refused (FALSE, 0 parts, GDT_ERROR) and nothing is read or written past
// them. The same message number
// (0x0404) is TTM_ADDTOOL for the tooltip and SB_SETPARTS for the bar.
namespace qvtest {
namespace {

constexpr const char* kBarsProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. BARRECS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 TRACE-REC        PIC X(61) VALUE "YBARRECS".
       01 ZERO-VAL         PIC S9(9) COMP-5 VALUE 0.
       01 BIG              PIC S9(9) COMP-5 VALUE 32768.
       01 SIZE-VAL         PIC S9(9) COMP-5 VALUE 100.
       01 ID-VAL           PIC S9(9) COMP-5 VALUE 1.
       01 EDIT-CLASS       PIC X(5) VALUE Z"Edit".
       01 TIP-CLASS        PIC X(17) VALUE Z"tooltips_class32".
       01 BAR-CLASS        PIC X(19) VALUE Z"msctls_statusbar32".
       01 PICK-CLASS       PIC X(18) VALUE Z"SysDateTimePick32".
       01 TITLE            PIC X(4) VALUE LOW-VALUES.
       01 TIP-STYLE        PIC X(4) VALUE X"03000080".
       01 CHILD-STYLE      PIC X(4) VALUE X"00000050".
       01 HTIP             PIC S9(9) COMP-5 VALUE 0.
       01 HOWNER           PIC S9(9) COMP-5 VALUE 0.
       01 HBAR             PIC S9(9) COMP-5 VALUE 0.
       01 HPICK            PIC S9(9) COMP-5 VALUE 0.
       01 MSG-0404         PIC S9(9) COMP-5 VALUE 1028.
       01 DTM-GETTIME      PIC S9(9) COMP-5 VALUE 4097.
       01 SB-GETPARTS      PIC S9(9) COMP-5 VALUE 1030.
       01 THREE            PIC S9(9) COMP-5 VALUE 3.
       01 TOOL-INFO.
          05 TI-SIZE       PIC S9(9) COMP-5 VALUE 44.
          05 TI-FLAGS      PIC S9(9) COMP-5 VALUE 17.
          05 TI-HWND       PIC S9(9) COMP-5 VALUE 0.
          05 TI-ID         PIC S9(9) COMP-5 VALUE 0.
          05 TI-RECT       PIC X(16) VALUE LOW-VALUES.
          05 TI-HINST      PIC S9(9) COMP-5 VALUE 0.
          05 TI-TEXT       PIC S9(9) COMP-5 VALUE -1.
          05 TI-LPARAM     PIC S9(9) COMP-5 VALUE 0.
       01 SHORT-TOOL.
          05 ST-SIZE       PIC S9(9) COMP-5 VALUE 44.
          05 ST-REST       PIC X(16) VALUE LOW-VALUES.
       01 EDGES.
          05 EDGE-1        PIC S9(9) COMP-5 VALUE 70.
          05 EDGE-2        PIC S9(9) COMP-5 VALUE 210.
          05 EDGE-3        PIC S9(9) COMP-5 VALUE -1.
       01 SHORT-EDGES      PIC X(8) VALUE LOW-VALUES.
       01 READ-EDGES.
          05 READ-EDGE     PIC S9(9) COMP-5 OCCURS 3.
       01 SHORT-READ.
          05 SHORT-READ-1  PIC X(8) VALUE ALL "*".
          05 READ-GUARD    PIC X(8) VALUE "GUARDOK2".
       01 TIME-AREA        PIC X(16) VALUE LOW-VALUES.
       01 SHORT-TIME.
          05 SHORT-AREA    PIC X(8) VALUE ALL "*".
          05 GUARD         PIC X(8) VALUE "GUARDOK.".
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       PROCEDURE DIVISION.
           CALL "QX_CREATEWINDOWEX" USING TRACE-REC ZERO-VAL EDIT-CLASS
               TITLE ZERO-VAL ZERO-VAL ZERO-VAL BIG BIG
               ZERO-VAL ZERO-VAL ZERO-VAL OMITTED HOWNER
           CALL "QX_CREATEWINDOWEX" USING TRACE-REC ZERO-VAL TIP-CLASS
               TITLE TIP-STYLE BIG BIG BIG BIG
               HOWNER ZERO-VAL ZERO-VAL OMITTED HTIP
           MOVE HOWNER TO TI-HWND TI-ID
           CALL "QX_SENDMESSAGE" USING TRACE-REC HTIP MSG-0404
               ZERO-VAL TOOL-INFO RC
           DISPLAY "ADDTOOL " RC
           CALL "QX_SENDMESSAGE" USING TRACE-REC HTIP MSG-0404
               ZERO-VAL SHORT-TOOL RC
           DISPLAY "SHORTTOOL " RC
           CALL "QX_CREATEWINDOWEX" USING TRACE-REC ZERO-VAL BAR-CLASS
               TITLE CHILD-STYLE ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL
               HOWNER ID-VAL ZERO-VAL OMITTED HBAR
           CALL "QX_SENDMESSAGE" USING TRACE-REC HBAR MSG-0404
               THREE EDGES RC
           DISPLAY "PARTS " RC
           CALL "QX_SENDMESSAGE" USING TRACE-REC HBAR MSG-0404
               THREE SHORT-EDGES RC
           DISPLAY "SHORTPARTS " RC
           CALL "QX_SENDMESSAGE" USING TRACE-REC HBAR SB-GETPARTS
               THREE READ-EDGES RC
           DISPLAY "GETPARTS " RC " " READ-EDGE(1) READ-EDGE(2)
               READ-EDGE(3)
           CALL "QX_SENDMESSAGE" USING TRACE-REC HBAR SB-GETPARTS
               THREE SHORT-READ-1 RC
           DISPLAY "SHORTGETPARTS " RC " " SHORT-READ-1 READ-GUARD
           CALL "QX_CREATEWINDOWEX" USING TRACE-REC ZERO-VAL PICK-CLASS
               TITLE CHILD-STYLE ZERO-VAL ZERO-VAL SIZE-VAL SIZE-VAL
               HOWNER ID-VAL ZERO-VAL OMITTED HPICK
           CALL "QX_SENDMESSAGE" USING TRACE-REC HPICK DTM-GETTIME
               ZERO-VAL TIME-AREA RC
           DISPLAY "GETTIME " RC
           CALL "QX_SENDMESSAGE" USING TRACE-REC HPICK DTM-GETTIME
               ZERO-VAL SHORT-AREA RC
           DISPLAY "SHORTTIME " RC " " SHORT-AREA GUARD
           STOP RUN.
)";

TEST(CobolBarsTest, RecordsShorterThanTheirMessageNeedsAreRefused) {
    TempDir home;
    auto program = build_cobol(home.path(), "barrecs", kBarsProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_API", "\x01"}, {"QV_HEADLESS", "1"}},
                      home.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    for (const char* line : {"ADDTOOL +0000000001", "SHORTTOOL +0000000000", "PARTS +0000000001",
                             "SHORTPARTS +0000000000", "GETPARTS +0000000003 +0000000070+0000000210-0000000001",
                             "SHORTGETPARTS +0000000000 ********GUARDOK2", "GETTIME +0000000000",
                             "SHORTTIME -0000000001 ********GUARDOK."})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
}  // namespace qvtest
