// Whole runs of a cobc-compiled program whose MAIN panel is a main window or
// an MDI frame, driven by the scripted user: the events it displays, the
// message boxes, EVENT.LOG at trace level 1 and a snapshot of the frame.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "qvplat/message_box.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/panel_builder.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;
using namespace qv::panel;

// Shows the MAIN panel of panels.bin and waits for events until the close
// event (at most ten), displaying each; then closes it.
const std::string kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. FRAMERUN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("P") + R"(       01  SHOWN-EVENT               PIC -(4)9.
       01  ROUNDS                    PIC 99 VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("P") + R"(           CLOSE PANELS
           PERFORM UNTIL P-EVENT = 8010 OR ROUNDS = 10
               MOVE 0 TO P-ACTION
               CALL "QV32" USING P-1 P-2 P-3 P-4
               MOVE P-EVENT TO SHOWN-EVENT
               DISPLAY "EVENT " SHOWN-EVENT
               ADD 1 TO ROUNDS
           END-PERFORM
           MOVE 2 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           STOP RUN.
)";

// An MDI frame with two child panels: a menu command of the frame comes back
// on the call that shows the active child, which is told of it; with the
// children closed, the frame's close command ends the run.
const std::string kMdiProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. MDIRUN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
      * The frame, then its two children.
       01  PANEL-SETS.
           05 PANEL-SET OCCURS 3 TIMES.
              10 P-1.
                 COPY QVPANEL1 REPLACING ==05== BY ==15==.
                 15 FILLER           PIC X(3920).
              10 P-2                 PIC X(4096).
              10 P-3                 PIC X(4096).
              10 P-4                 PIC X(4096).
       01  K                         PIC 9.
       01  ACT                       PIC 9.
       01  SHOWN                     PIC -(4)9.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 3
               READ PANELS INTO P-1(K)
               READ PANELS INTO P-2(K)
               READ PANELS INTO P-3(K)
               READ PANELS INTO P-4(K)
           END-PERFORM
           CLOSE PANELS
           MOVE 1 TO ACT
           PERFORM CALL-PANEL VARYING K FROM 1 BY 1 UNTIL K > 3
           MOVE 3 TO K
           MOVE 0 TO ACT
           PERFORM CALL-PANEL
           DISPLAY "CHILD " SHOWN
           MOVE 2 TO ACT
           PERFORM CALL-PANEL VARYING K FROM 3 BY -1 UNTIL K < 2
           MOVE 1 TO K
           MOVE 0 TO ACT
           PERFORM CALL-PANEL
           DISPLAY "DESK " SHOWN
           MOVE 2 TO ACT
           PERFORM CALL-PANEL
           STOP RUN.
       CALL-PANEL.
           MOVE ACT TO QV-P1-ACTION(K)
           CALL "QV32" USING P-1(K) P-2(K) P-3(K) P-4(K)
           MOVE QV-P1-EVENT(K) TO SHOWN.
)";

// Pixels of `png` inside the rectangle that are not the button face grey.
int coloured_pixels(const fs::path& png, int left, int top, int right, int bottom) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    // Minus one stands for an image that cairo could not load, so a test asking for more than some
    // number of pixels fails for a missing or broken picture as it does for a grey one.
    int n = -1;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        n = 0;
        const unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        // The right and bottom edges are exclusive, and nothing clips the rectangle, so the caller
        // must pass one that lies inside the image. Rows are reached through cairo's stride
        // because it may be wider than four bytes a pixel.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                // cairo keeps a pixel as one 32-bit word in the machine's own byte order, so the
                // shifts find red, green and blue on either kind of machine. The copy avoids
                // reading the byte buffer through a pointer of another type.
                uint32_t v;
                std::memcpy(&v, data + y * stride + x * 4, 4);
                uint32_t r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
                // Equal channels mean grey of whatever shade, black and white included, so black
                // text on a grey face adds nothing. A pixel of 0xC0C0C0 counts 0 and one of
                // 0x000080 counts 1.
                n += !(r == g && g == b);
            }
    }
    cairo_surface_destroy(image);
    return n;
}

// The program is compiled once for the suite, while the work and home folders are members of the
// fixture object, which gtest makes anew for each test. Logs, journals and snapshots of one run
// are therefore not found by the next.
class CobolFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        build_dir_ = new TempDir;
        // A failed build shows as an empty path, which each test of the fixture asserts against
        // before it runs anything. The program lies in the build folder, so that folder has to
        // stay until the suite is torn down.
        program_ = build_cobol(build_dir_->path(), "framerun", kProgram, {"qv32"});
    }
    static void TearDownTestSuite() { delete build_dir_; }

    // The panel records go into the work folder handed to the run, the scripts into the folder
    // named by QV_HOME. Both must be complete before the program starts, since it is run to its
    // end within this call.
    RunResult run_with(const BuiltPanel& items, const std::string& input, const std::string& boxes = "") {
        write_panel_records(work_ / "panels.bin", items);
        fs::create_directories(home_ / "script");
        write_file(home_ / "script" / "input", input);
        write_file(home_ / "script" / "messagebox", boxes);
        return run({program_.string()}, {{"QV_HOME", home_.path().string()}, {"QV", "1F"}, {"QV_HEADLESS", "1"}}, work_.path());
    }
    std::string event_log() { return read_file(home_ / "Windows" / "EVENT.LOG"); }

    static TempDir* build_dir_;
    static fs::path program_;
    TempDir work_, home_;
};
TempDir* CobolFrames::build_dir_ = nullptr;
fs::path CobolFrames::program_;

// The program displays two events: the box's answer from the first call, then the close event from
// File>Exit, which ends its loop before the limit of ten rounds.
TEST_F(CobolFrames, MainWindowMessageBoxAnswerThenExit) {
    ASSERT_FALSE(program_.empty());
    PanelBuilder b("MAIN", kPanelMain);
    b.title({"Orders"});
    BuiltPanel items = b.build();
    items.control_record().message.set("Stop the run?");
    items.control_record().message_kind.set("35");
    // Two box answers are supplied, and the NO must be the one that reaches the panel's own box.
    // The journal check below proves this by pairing the box's text with answer 7, the Windows
    // number for No.
    RunResult r = run_with(items, "menu File>Exit\n", "OK\nNO\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The program edits the event into five places, so 8054 comes out with one leading blank and
    // two blanks follow the word EVENT. Event 25 in the next test has three leading blanks, hence
    // four in its expected text.
    EXPECT_NE(r.out.find("EVENT  8054\nEVENT  8010"), std::string::npos) << r.out;
    std::string log = event_log();
    EXPECT_NE(log.find("QV_02P"), std::string::npos);
    EXPECT_NE(log.find("Custom MessageBox:"), std::string::npos);
    bool shown = false;
    // The journal can hold other boxes of the run as well, so one entry with both the right text
    // and the right answer is enough.
    for (const qvplat::MessageBoxEntry& box : qvplat::read_box_journal(home_ / "journal" / "messagebox.log"))
        shown |= box.text == "Stop the run?" && box.answer == 7;
    EXPECT_TRUE(shown);
}

TEST_F(CobolFrames, MdiFrameMenuToolbarStatusBarAndCloseBox) {
    ASSERT_FALSE(program_.empty());
    PanelBuilder b("DESK", kPanelMdiMain);
    b.title({"Desk"}).window(0, 0, 640, 480);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&Window"});
    b.add_menu({.level = 2, .event = 25}, {"&Report"});
    b.add_status_cell(12, 15);
    b.add_status_cell(0, 0);
    BuiltPanel items = b.build();
    // The text is exactly the 12 characters of the first status cell. It is copied without a
    // terminator, because the field is a fixed-width part of the panel-1 record.
    std::memcpy(items.panel1.data() + items.header.status_fields_offset.get(), "READY       ", 12);
    // The snapshot stands between the menu command and the close, so the picture is taken while
    // the frame still exists. Its name gives the file desk.png looked for below.
    RunResult r = run_with(items, "menu Window>Report\nsnapshot desk\nsyscommand close\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("EVENT    25\nEVENT  8010"), std::string::npos) << r.out;
    std::string log = event_log();
    EXPECT_NE(log.find("QV_01P"), std::string::npos);
    EXPECT_NE(log.find("SB:Panel-1-fld"), std::string::npos);
    fs::path png = home_ / "snapshots" / "desk.png";
    ASSERT_TRUE(fs::exists(png));
    // The toolbar's two standard images below the menu bar are in colour.
    EXPECT_GT(coloured_pixels(png, 4, 42, 60, 72), 20);
}

// The program shows the frame and both children without waiting, then waits on the third panel.
// The frame's menu event 25 must come back on that child's call, and 8010 on the frame's own call
// once both children are closed.
TEST(CobolMdiFrame, AMenuCommandComesBackOnTheActiveChildsCallAndTheLastChildRestoresTheFrame) {
    TempDir build, work, home;
    fs::path program = build_cobol(build.path(), "mdirun", kMdiProgram, {"qv32"});
    ASSERT_FALSE(program.empty());
    PanelBuilder desk("DESK", kPanelMdiMain);
    desk.title({"Desk"}).window(0, 0, 640, 480);
    desk.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&Window"});
    desk.add_menu({.level = 2, .event = 25}, {"&Report"});
    // The working set also spaces the windows: set 1 is placed at 10,10 and set 2 at 20,20.
    auto child = [](const std::string& name, int16_t set) {
        PanelBuilder b(name, kPanelMdiChild);
        b.title({name}).working_set(set).window(10 * set, 10 * set, 160, 80).fields(1);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = 0x00010000, .value_length = 4, .format_kind = 'A'});
        return b.build();
    };
    // The order is fixed by the program, which reads four records for each of three panels and
    // treats the first set as the frame. CHILDB comes last, so it is the child shown last and the
    // one waited on.
    write_panel_records(work / "panels.bin", {desk.build(), child("CHILDA", 1), child("CHILDB", 2)});
    fs::create_directories(home / "script");
    write_file(home / "script" / "input", "menu Window>Report\nsyscommand close\n");
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV", "1F"}, {"QV_HEADLESS", "1"}}, work.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("CHILD    25\nDESK  8010"), std::string::npos) << r.out << r.err;
    std::string log = read_file(home / "Windows" / "EVENT.LOG");
    // The logged number is the menu command's identifier, 10000 plus the event, so event 25
    // appears as 10025.
    size_t menu = log.find("OTHER (USER) MENU EVENT       (ID) +0000010025");
    ASSERT_NE(menu, std::string::npos);
    // The search starts at the menu entry, so a message of the same name posted earlier, while the
    // windows were opening, cannot satisfy the test.
    size_t told = log.find("WM_USER_FORCE_POST", menu);
    ASSERT_NE(told, std::string::npos) << "the active child is told of the command";
    // When no newline precedes the entry, rfind gives npos and adding one wraps to 0, the start of
    // the log. A last line without a newline works too, since substr stops at the end of the text.
    size_t start = log.rfind('\n', told) + 1;
    std::string line = log.substr(start, log.find('\n', told) - start);
    EXPECT_NE(line.find("Pn:CHILDB"), std::string::npos) << line;
    EXPECT_NE(log.find("No open MDI Windows!"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
