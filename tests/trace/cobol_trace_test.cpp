// End to end: a COBOL program compiled by cobc registers with QX_DB and
// writes trace lines with QX_DB_LOG under QV=2F; EVENT.LOG is checked byte
// for byte; a short item is neither read nor written past its end.
#include "qvplat/message_box.h"
#include "tests/support/cobol.h"
#include "tests/trace/trace_fixture.h"

namespace qvtest {
namespace {

// SHORT-LINE and GUARD are adjacent and together make 165 bytes, the size of a full trace line.
// The second QX_DB_LOG call passes the 100-byte item alone, so a call that blanked a whole line
// would turn the G bytes into spaces. TRACE-REC(35:26) carries version, code, date and time from
// the registered record into the line's tail.
const char* kProgram = R"COB(       IDENTIFICATION DIVISION.
       PROGRAM-ID. TRACEDEMO.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       COPY QVTRLIN REPLACING ==QV-TRACE-LINE== BY ==TRACE-LINE==.
       01 W-HWND          PIC S9(9) COMP-5 VALUE 260.
       01 W-MSG           PIC S9(9) COMP-5 VALUE 512.
       01 W-WP            PIC S9(9) COMP-5 VALUE 0.
       01 W-LP            PIC S9(9) COMP-5 VALUE 0.
       01 W-LEVEL         PIC X VALUE SPACE.
       01 SHORT-AREA.
          05 SHORT-LINE   PIC X(100).
          05 GUARD        PIC X(65).
       PROCEDURE DIVISION.
           MOVE "DEMOPROG" TO QV-TR-PROGRAM
           MOVE "09.15.00MAR 05, 2024" TO QV-TR-STAMP
           MOVE "2.3." TO QV-TR-VERSION
           MOVE "042" TO QV-TR-CODE
           CALL "QX_DB" USING TRACE-REC
           DISPLAY "REC " QV-TR-FIRST-CALL QV-TR-LEVEL " " QV-TR-SLOT
                   " " QV-TR-DATE " " QV-TR-TIME
           MOVE SPACES TO TRACE-LINE
           MOVE QV-TR-PROGRAM TO QV-TL-CALLING QV-TL-CALLED
           MOVE "Demo line       (Count/Handle)" TO QV-TL-TEXT
           MOVE "+0000000042" TO QV-TL-VALUE1
           MOVE "-0000000001" TO QV-TL-VALUE2
           MOVE "H" TO QV-TL-FLAGS(2:1)
           MOVE TRACE-REC(35:26) TO QV-TL-TAIL
           CALL "QX_DB_LOG" USING TRACE-LINE
           IF TRACE-LINE = SPACES
               DISPLAY "BLANKED"
           END-IF
           MOVE ALL "S" TO SHORT-LINE
           MOVE ALL "G" TO GUARD
           CALL "QX_DB_LOG" USING SHORT-LINE
           DISPLAY "SHORT [" SHORT-LINE(1:3) "] " GUARD(1:5)
           MOVE SPACES TO TRACE-LINE
           CALL "QX_DB_WMSG" USING TRACE-LINE W-HWND W-MSG W-WP W-LP
               W-LEVEL
           DISPLAY "NAMED [" QV-TL-TEXT(1:12) "]"
           STOP RUN.
)COB";

using CobolTraceTest = TraceTest;

TEST_F(CobolTraceTest, RegistersAndWritesEventLog) {
    TempDir work;
    auto program = build_cobol(work.path(), "tracedemo", kProgram);
    ASSERT_FALSE(program.empty());
    // DEMOPROG's own variable holds a control byte rather than a level, and the record must still
    // come back with level 2, as QV gives it.
    RunResult result = run({program.string()},
                           {{"QV_HOME", home.path().string()}, {"QV", "2F"}, {"DEMOPROG", "\x01"}}, work.path());
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    // N2 is the first-call flag and level left in the record by QX_DB, and +00001 its slot.
    // BLANKED and the three spaces show that writing clears the caller's item, GGGGG that clearing
    // stops at byte 100. Message number 512 comes back as WM_MOUSEMOVE.
    EXPECT_EQ(result.out, "REC N2 +00001 MAR 05, 2024 09.15\nBLANKED\nSHORT [   ] GGGGG\nNAMED [WM_MOUSEMOVE]\n");

    std::string bytes = read_file(home / "Windows" / "EVENT.LOG");
    // Banner, header, identification and two trace lines, each 167 characters and a line feed; the
    // QX_DB_WMSG call adds none.
    ASSERT_EQ(bytes.size(), 5u * 168u);
    auto line = [&](int i) { return bytes.substr(static_cast<size_t>(i) * 168, 168); };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(line(i)[167], '\n');
    // The text must not exceed 167 characters, or the unsigned subtraction wraps.
    auto pad = [](std::string text) { return text + std::string(167 - text.size(), ' ') + "\n"; };

    const std::string& stamp = qv::trace::library_stamp();
    EXPECT_EQ(line(0), std::string(167, '*') + "\n");
    std::string header = line(1);
    header.replace(45, 8, "MM/DD/YY").replace(54, 5, "HH:MM");
    EXPECT_EQ(header, pad("00001 Calling |Called  | Event log           MM/DD/YY HH:MM|Created new file..."));
    EXPECT_EQ(line(2), pad("00002 program |routine |QV_LOG   1.1.068 " + stamp.substr(8, 12) + " " +
                           stamp.substr(0, 5) + "|(32-bit)"));
    // Flag H on the second value field turns -1 into FFFF FFFFh, while the unflagged first field
    // stays decimal. The two fields use 20 + 11 columns, so 49 blanks complete the 80-column value
    // area.
    EXPECT_EQ(line(3), pad("00003 DEMOPROG|DEMOPROG|Demo line       (Count/Handle)     "
                           "+0000000042          FFFF FFFFh" + std::string(49, ' ') +
                           "2.3.042 MAR 05, 2024 09.15"));
    // The 100-byte item: its own bytes, blanks for the rest of the line.
    EXPECT_EQ(line(4), pad("00004 SSSSSSSS|SSSSSSSS|" + std::string(82, 'S')));

    // The box was raised in the child process, so it is read from the journal file and not from
    // this process's memory.
    auto boxes = qvplat::read_box_journal(home / "journal" / "messagebox.log");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Event logging is enabled!\rThe file name and location are:\r" +
                                 (home / "Windows" / "EVENT.LOG").string());
}

}  // namespace
}  // namespace qvtest
