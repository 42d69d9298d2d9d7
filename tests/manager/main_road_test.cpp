// The main road through the panel call, as a COBOL program compiled by cobc
// walks it (examples/orders): MAIN shown with Display/Return, the ORDER popup
// shown with Display and answered by the scripted user, both closed.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/manager/orders_panels.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(QV_SOURCE_DIR) / "examples" / "orders";

// The rectangle of the pixels that differ between two pictures of the same
// size (x, y, width, height; width 0 when none differ).
std::array<int, 4> changed_area(const fs::path& before, const fs::path& after) {
    cairo_surface_t* a = cairo_image_surface_create_from_png(before.c_str());
    cairo_surface_t* b = cairo_image_surface_create_from_png(after.c_str());
    std::array<int, 4> area{0, 0, 0, 0};
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (cairo_surface_status(a) == CAIRO_STATUS_SUCCESS && cairo_surface_status(b) == CAIRO_STATUS_SUCCESS &&
        w == cairo_image_surface_get_width(b) && h == cairo_image_surface_get_height(b)) {
        int left = w, top = h, right = -1, bottom = -1;
        int stride_a = cairo_image_surface_get_stride(a), stride_b = cairo_image_surface_get_stride(b);
        const unsigned char* pa = cairo_image_surface_get_data(a);
        const unsigned char* pb = cairo_image_surface_get_data(b);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (std::memcmp(pa + y * stride_a + x * 4, pb + y * stride_b + x * 4, 3) != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        if (right >= 0) area = {left, top, right - left + 1, bottom - top + 1};
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return area;
}

size_t count_with(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

TEST(MainRoad, OrderPopupReturnsTheButtonEventAndTheTypedValue) {
    TempDir work, home;
    write_orders_panels(work / "panels.bin");
    fs::create_directories(home / "script");
    fs::copy_file(kExample / "input", home / "script" / "input");
    fs::path program = build_cobol(work.path(), "orders", read_file(kExample / "orders.cob"), {"qv32"});
    ASSERT_FALSE(program.empty());

    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_32L", "1F"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("EVENT    50"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ORDER 4711      "), std::string::npos) << r.out;

    // Windows made, MAIN disabled by the popup and enabled when it closed, all destroyed.
    std::vector<std::string> journal = read_lines(home / "journal" / "ui.log");
    auto handle_of = [&](const std::string& piece) {
        for (const std::string& l : journal) {
            size_t at = l.find("\tcreate\t");
            if (at == std::string::npos || l.find(piece) == std::string::npos) continue;
            std::string rest = l.substr(at + 8);
            return rest.substr(0, rest.find('\t'));
        }
        return std::string();
    };
    std::string main = handle_of("\tQV_02P\t");
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(count_with(journal, "\tdisable\t" + main), 1u);
    EXPECT_EQ(count_with(journal, "\tenable\t" + main), 1u);
    std::string order = handle_of("\tOrder\t");
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(count_with(journal, "\tdestroy\t" + order), 1u);
    EXPECT_EQ(count_with(journal, "\tdestroy\t" + main), 1u);
    // The typed "4711" is what changed on the screen: one line of four digits in the edit, in the panel
    // font's 10 points (7 pixels a digit, a line of 16).
    std::array<int, 4> typed = changed_area(home / "snapshots" / "before.png", home / "snapshots" / "order.png");
    EXPECT_GE(typed[2], 24) << "width";
    EXPECT_LE(typed[2], 32) << "width";
    EXPECT_GE(typed[3], 8) << "height";
    EXPECT_LE(typed[3], 16) << "height";

    // The event log at level 1: the window manager's lines, no brush or font left.
    std::vector<std::string> log = read_lines(home / "Windows" / "EVENT.LOG");
    EXPECT_GE(count_with(log, ":Entering QV32"), 3u);
    EXPECT_GE(count_with(log, "Request:"), 3u);
    EXPECT_GE(count_with(log, ":Event:"), 4u);
    // The popup's dialog template takes the panel font: the system font's 16-pixel height, 10 points.
    auto font = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("|Font select") != std::string::npos; });
    ASSERT_NE(font, log.end());
    EXPECT_EQ(font->substr(font->find("|Font select") + 1 + 35 + 20, 11), "+0000000010") << *font;
    // The dialog units' line carries its legend.
    EXPECT_EQ(count_with(log, "|Dialog Box Units in Pixels   (x,y)"), 1u);
    auto objects = std::find_if(log.rbegin(), log.rend(), [](const std::string& l) { return l.find("Objects:") != std::string::npos; });
    ASSERT_NE(objects, log.rend());
    std::string counts = objects->substr(objects->find("Objects:"), 120);
    size_t zeros = 0;
    for (size_t at = counts.find("+0000000000"); at != std::string::npos; at = counts.find("+0000000000", at + 1)) ++zeros;
    EXPECT_EQ(zeros, 4u) << *objects;
    // Level 1 is the manager's own lines only: no wrapper line.
    EXPECT_EQ(count_with(log, "|QV_API  |"), 0u);
}

// The manager's platform calls go through the traced wrappers: their lines
// come with the wrapper module's level ("QV" sets every module's), naming
// QV_32L as the caller; the manager's own level alone writes none of them.
TEST(MainRoad, WrapperLinesOfTheManagersCallsFollowTheWrapperLevel) {
    TempDir work;
    write_orders_panels(work / "panels.bin");
    fs::path program = build_cobol(work.path(), "orders", read_file(kExample / "orders.cob"), {"qv32"});
    ASSERT_FALSE(program.empty());
    const std::string kCall = "QV_32L  |QV_API  |";
    struct Case {
        const char* variable;
        bool wrapper_lines;
    };
    for (const Case& c : {Case{"QV", true}, Case{"QV_API", true}, Case{"QV_32L", false}}) {
        SCOPED_TRACE(c.variable);
        TempDir home;
        fs::create_directories(home / "script");
        fs::copy_file(kExample / "input", home / "script" / "input");
        std::map<std::string, std::string> env = {
            {"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_32L", "1F"}, {"QV_HEADLESS", "1"}};
        env[c.variable] = "2F";
        RunResult r = run({program.string()}, env, work.path());
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        std::vector<std::string> log = read_lines(home / "Windows" / "EVENT.LOG");
        EXPECT_GE(count_with(log, ":Entering QV32"), 3u);
        if (!c.wrapper_lines) {
            EXPECT_EQ(count_with(log, "|QV_API  |"), 0u);
            continue;
        }
        // Start-up, creation, the loop, close and shutdown, each with its pre-call line.
        for (const char* text : {"GetLocaleInfo       (Info/ID/Type)", "GetSystemMetrics", "RegisterClassEx       (Class/Atom) QV_02P",
                                 "CreateWindowEx--------(Class/hWnd) QV_02P", "CreateDialogIndirectParam   (hWnd)",
                                 "GetTextExtentPoint32       (cx/cy)", "GetMessage     WM_KEYDOWN", "IsDialogMessage",
                                 "DispatchMessage", "EnableWindow      (hWnd/Flag/Bool)", "DestroyWindow          (hWnd/Bool)",
                                 "UnregisterClass"})
            EXPECT_GE(count_with(log, kCall + text), 1u) << text;
        // The common controls initialised once at start-up: the plain call, then the extended one.
        EXPECT_EQ(count_with(log, kCall + "InitCommonControls "), 1u);
        EXPECT_EQ(count_with(log, kCall + "InitCommonControlsEx "), 1u);
        EXPECT_EQ(count_with(log, kCall + "CreateSolidBrush    (Color/hBrush)"), 216u);
        // Every brush and the panel font deleted at shutdown.
        EXPECT_EQ(count_with(log, kCall + "DeleteObject           (hObj/BOOL)"), 217u);
        EXPECT_EQ(count_with(log, kCall + "RegisterClassEx                    Pre-Call"),
                  count_with(log, kCall + "RegisterClassEx       (Class/Atom)"));
    }
}

// The ORDER popup (Panel-1 asks for 39,80 in screen pixels, no DS_CENTER)
// shown with Display/Return and closed three times by a COBOL program: each
// time it stands at its Panel-1 position, which the program reads back
// unchanged after the Close.
TEST(MainRoad, APopupShownAndClosedThreeTimesStaysAtItsPanel1Position) {
    TempDir work, home;
    write_orders_panels(work / "panels.bin");
    const std::string source = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. PLACED.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN") + qvtest::panel_items("ORDER", R"(           05 FILLER                 PIC X(144).
           05 ORDER-X                PIC S9(9) COMP-5.
           05 ORDER-Y                PIC S9(9) COMP-5.
           05 FILLER                 PIC X(3930).
)") + R"(       01  SHOWN-X                   PIC -(5)9.
       01  SHOWN-Y                   PIC -(5)9.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + qvtest::read_panel("ORDER") + R"(           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM 3 TIMES
               MOVE 1 TO ORDER-ACTION
               CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
               MOVE 2 TO ORDER-ACTION
               CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
               MOVE ORDER-X TO SHOWN-X
               MOVE ORDER-Y TO SHOWN-Y
               DISPLAY "AT" SHOWN-X SHOWN-Y
           END-PERFORM
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";
    fs::path program = build_cobol(work.path(), "placed", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "1"}}, work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "AT    39    80\nAT    39    80\nAT    39    80\n") << r.err;
}

}  // namespace
}  // namespace qvtest
