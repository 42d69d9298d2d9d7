// End to end: a COBOL program compiled by cobc calls the exported window,
// menu and GDI object entries of libqv32.so with the wrapper module tracing
// ("2F") and a caller record of level 5, and the event log's lines are
// compared column by column: class names cut to 20, a TAB shown as "T", a
// face name cut to 15, hexadecimal and decimal fields, the failure line
// followed by the system's error text and code, entries that write only
// their pre-call line or nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

// Runs a COBOL program whose calls to the exported entries leave trace lines in an event log, then
// compares that log with a hand-built list. The program prints the handles and results it gets
// back, and the test parses them from its output, since handles are known only at run time and
// must be put into the expected lines. The log is then reduced to the wrapper module's lines and
// matched one by one, so the order of CALLs in the program and the order of the expected list must
// change together.
constexpr const char* kProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CLAYER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 TREC             PIC X(61) VALUE "Y  CLAYER".
       01 Z                PIC S9(9) COMP-5 VALUE 0.
       01 ONE              PIC S9(9) COMP-5 VALUE 1.
       01 CLS              PIC X(7) VALUE X"53746174696300".
       01 LONG-CLS         PIC X(26) VALUE "ABCDEFGHIJKLMNOPQRSTUVWXY".
       01 TITLE            PIC X(4) VALUE X"00".
       01 POP-STY          PIC X(4) VALUE X"00000080".
       01 PX               PIC S9(9) COMP-5 VALUE 30.
       01 PY               PIC S9(9) COMP-5 VALUE 40.
       01 CX               PIC S9(9) COMP-5 VALUE 300.
       01 CY               PIC S9(9) COMP-5 VALUE 200.
       01 HW               PIC S9(9) COMP-5 VALUE 0.
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       01 DEAD             PIC S9(9) COMP-5 VALUE 125269872.
       01 PT.
          05 PTX           PIC S9(9) COMP-5 VALUE 10.
          05 PTY           PIC S9(9) COMP-5 VALUE 20.
       01 HMENU            PIC S9(9) COMP-5 VALUE 0.
       01 ITEM-ID          PIC S9(9) COMP-5 VALUE 4660.
       01 ITEM-TEXT        PIC X(30).
       01 BAR              PIC S9(9) COMP-5 VALUE 3.
       01 HPEN             PIC S9(9) COMP-5 VALUE 0.
       01 COLOUR           PIC S9(9) COMP-5 VALUE 1056816.
       01 HBRUSH           PIC S9(9) COMP-5 VALUE 0.
       01 LF.
          05 LF-HEIGHT     PIC S9(9) COMP-5 VALUE -12.
          05 LF-WIDTH      PIC S9(9) COMP-5 VALUE 0.
          05 LF-ESC        PIC S9(9) COMP-5 VALUE 0.
          05 LF-ORIENT     PIC S9(9) COMP-5 VALUE 0.
          05 LF-WEIGHT     PIC S9(9) COMP-5 VALUE 700.
          05 LF-BYTES      PIC X(8) VALUE X"0100000000000000".
          05 LF-FACE       PIC X(32) VALUE ALL "F".
       01 HFONT            PIC S9(9) COMP-5 VALUE 0.
       01 TME              PIC X(16).
       PROCEDURE DIVISION.
           MOVE "5" TO TREC(34:1)
           MOVE X"00" TO LONG-CLS(26:1)
           STRING "Open the file" X"09" "Ctrl+Shift+O" X"00"
               DELIMITED BY SIZE INTO ITEM-TEXT
           MOVE "DejaVu Sans Mono" TO LF-FACE(1:16)
           MOVE X"FF" TO LF-BYTES(8:1)
           CALL "QX_CREATEWINDOWEX" USING TREC Z CLS TITLE POP-STY
               PX PY CX CY Z Z Z OMITTED HW
           CALL "QX_CREATEWINDOWEX" USING TREC Z LONG-CLS TITLE
               POP-STY PX PY CX CY Z Z Z OMITTED RC
           DISPLAY "WINDOW " HW " " RC
           CALL "QX_ENABLEWINDOW" USING TREC HW Z RC
           DISPLAY "ENABLE " RC
           CALL "QX_CLIENTTOSCREEN" USING TREC HW PT RC
           DISPLAY "POINT " RC " " PTX " " PTY
           CALL "QX_CREATEMENU" USING TREC HMENU
           CALL "QX_APPENDMENU" USING TREC HMENU Z ITEM-ID ITEM-TEXT RC
           DISPLAY "MENU " HMENU " " RC
           CALL "QX_SETMENU" USING TREC HW Z RC
           CALL "QX_SETSCROLLPOS" USING TREC HW BAR ONE ONE RC
           CALL "QX_CREATEPEN" USING TREC Z ONE COLOUR HPEN
           CALL "QX_CREATESOLIDBRUSH" USING TREC COLOUR HBRUSH
           DISPLAY "OBJECTS " HPEN " " HBRUSH
           CALL "QX_DELETEOBJECT" USING TREC DEAD RC
           DISPLAY "DELETE " RC
           CALL "QX_SETROP2" USING TREC DEAD ONE RC
           CALL "QX_SETWINDOWLONG" USING TREC HW Z Z RC
           MOVE 9 TO RC
           CALL "QX_TRACKMOUSEEVENT" USING TREC TME RC
           DISPLAY "TRACK " RC
           CALL "QX_CREATEFONTINDIRECT" USING TREC LF HFONT
           DISPLAY "FONT " HFONT
           STOP RUN.
)";

// The number after `key` in the program's output.
int32_t shown(const std::string& out, const std::string& key, int index = 0) {
    // Reading starts just behind the first occurrence of the key, so the key has to be present in
    // the output and carry its trailing space. Index counts the numbers after it from 0: with
    // "POINT +0000000001 +0000000040 +0000000060", index 1 gives 40 and index 2 gives 60. Stream
    // extraction is decimal by default, so the leading zeros do not turn a value into octal.
    std::istringstream in(out.substr(out.find(key) + key.size()));
    long long v = 0;
    for (int i = 0; i <= index; ++i) in >> v;
    return static_cast<int32_t>(v);
}

TEST(CobolCallLayerTest, ExportedEntriesTraceColumnByColumn) {
    // This directory holds the built program, serves as QV_HOME for the run and is where EVENT.LOG
    // is read from afterwards.
    TempDir home;
    auto program = build_cobol(home.path(), "clayer", kProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_API", "2F"}, {"QV_HEADLESS", "1"}},
                      home.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The handles differ from run to run, so the expected lines further down are built from what
    // the program displayed.
    const int32_t window = shown(r.out, "WINDOW "), menu = shown(r.out, "MENU ");
    const int32_t pen = shown(r.out, "OBJECTS "), brush = shown(r.out, "OBJECTS ", 1);
    const int32_t font = shown(r.out, "FONT ");
    ASSERT_NE(window, 0);
    // The second creation names an unregistered class and stores its result in RC, not HW, so the
    // good handle stays usable for the later calls.
    EXPECT_EQ(shown(r.out, "WINDOW ", 1), 0);
    // EnableWindow returns the earlier disabled state, not success: 0 means the window was enabled
    // before the call.
    EXPECT_EQ(shown(r.out, "ENABLE "), 0);
    // The popup stands at 30,40 and the point is 10,20 in its client area, so the screen position
    // is 30+10=40 and 40+20=60, written back over the same item.
    EXPECT_EQ(shown(r.out, "POINT ", 1), 40);
    EXPECT_EQ(shown(r.out, "POINT ", 2), 60);
    EXPECT_EQ(shown(r.out, "MENU ", 1), 1);
    EXPECT_EQ(shown(r.out, "DELETE "), 0);
    // The program moves 9 to RC before this call, so a 0 here was written by the entry and is not
    // left over from an earlier one.
    EXPECT_EQ(shown(r.out, "TRACK "), 0);
    ASSERT_NE(font, 0);

    std::vector<std::string> got;
    std::ifstream log(home.path() / "Windows" / "EVENT.LOG");
    // Only lines with "QV_API  " in columns 15 to 22 are kept. Of those, the 9 columns from 6
    // (program name and bar, as in "CLAYER  |") are joined to at most 115 columns from 24, leaving
    // out everything before, between and after. The length test comes first because compare and
    // substr throw when their start lies beyond the end of the string.
    for (std::string l; std::getline(log, l);)
        if (l.size() >= 133 && l.compare(15, 8, "QV_API  ") == 0) got.push_back(l.substr(6, 9) + l.substr(24, 115));

    const std::string c = "CLAYER  |";
    auto pre = [&](std::string_view text) { return c + line(text, {kPreCall}); };
    auto at = [&](std::string_view text, std::initializer_list<std::string_view> values = {}) {
        return c + line(text, values);
    };
    // The program's class name has 25 letters and a NUL; the trace column keeps the first 20, A to
    // T.
    const std::string lfour = "ABCDEFGHIJKLMNOPQRST";
    // The lines follow the CALLs in the program. Values appear in another form than in the COBOL
    // items: 4660 is 0x1234, 1056816 is 0x00102030, and the style bytes 00000080 are 0x80000000 in
    // little-endian order. The menu text is 13 letters, the TAB as "T" and 6 more, which makes 20.
    // SetROP2 leaves just its pre-call line, and SetWindowLong, called right after it, leaves
    // none. In the font block, byte 1 of LF-BYTES gives Italics 1 and byte 8, set to X"FF", gives
    // PitchandFamily 255.
    std::vector<std::string> want = {
        pre("CreateWindowEx"),
        at("CreateWindowEx (Cl/hPar/Sty/StyEx)", {"Static", hex(0), hex(0x80000000u), hex(0)}),
        at("CreateWindowEx      (x/y/cX/cY/ID)", {num(30), num(40), num(300), num(200), num(0)}),
        at("CreateWindowEx--------(Class/hWnd)", {"Static", hex(window)}),
        pre("CreateWindowEx"),
        at("CreateWindowEx (Cl/hPar/Sty/StyEx)", {lfour, hex(0), hex(0x80000000u), hex(0)}),
        at("CreateWindowEx      (x/y/cX/cY/ID)", {num(30), num(40), num(300), num(200), num(0)}),
        at(">CreateWindowEx       (Class/hWnd)", {lfour, hex(0)}),
        c + pad(">CreateWindowEx", 35) + pad("Cannot find window class.", 65) + num(1407) + "(Rc)",
        pre("EnableWindow"),
        at("EnableWindow      (hWnd/Flag/Bool)", {hex(window), hex(0), hex(0)}),
        pre("ClientToScreen"),
        at("ClientToScreen       (cx/cy/sx/sy)", {num(10), num(20), num(40), num(60)}),
        pre("CreateMenu"),
        at("CreateMenu                 (hMenu)", {hex(menu)}),
        pre("AppendMenu"),
        at("AppendMenu   (Text/hMenu/Flags/ID)", {"Open the fileTCtrl+S", hex(menu), hex(0), hex(0x1234)}),
        pre("SetMenu"),
        at("SetMenu               (hwnd/hMenu)", {hex(window), hex(0)}),
        pre("SetScrollPos"),
        at("SetScrollPos", {"BOTH", num(1), num(1)}),
        c + pad(">SetScrollPos", 35) + pad("The parameter is incorrect.", 65) + num(87) + "(Rc)",
        pre("CreatePen"),
        at("CreatePen       (Style/Width/hPen)", {hex(0), num(1), hex(pen)}),
        pre("CreateSolidBrush"),
        at("CreateSolidBrush    (Color/hBrush)", {hex(0x00102030), hex(brush)}),
        pre("DeleteObject"),
        at(">DeleteObject          (hObj/BOOL)", {hex(kDead), hex(0)}),
        c + pad(">DeleteObject", 35) + pad("The handle is invalid.", 65) + num(6) + "(Rc)",
        pre("SetROP2"),
        pre("TrackMouseEvent"),
        at("TrackMouseEvent  Unavailable"),
        pre("CreateFontIndirect"),
        at("CreateFontIndirect"),
        at("Font selected", {"Height", num(-12)}),
        at("", {"Width", num(0)}),
        at("", {"Escapement", num(0)}),
        at("", {"Orientation", num(0)}),
        at("", {"Weight", num(700)}),
        at("", {"Italics", "000000001"}),
        at("", {"Underline", "000000000"}),
        at("", {"Strikeout", "000000000"}),
        at("", {"Charset", "000000000"}),
        at("", {"Out Precision", "000000000"}),
        at("", {"Clip Precision", "000000000"}),
        at("", {"Quality", "000000000"}),
        at("", {"PitchandFamily", "000000255"}),
        at("", {"Facename", "DejaVu Sans Mon"}),
        at("CreateFontIndirect         (hFont)", {hex(font)}),
    };
    // The sizes must agree before the loop indexes both vectors; on a mismatch the whole captured
    // list is printed, which shows the missing or extra line.
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

}  // namespace
}  // namespace qvtest
