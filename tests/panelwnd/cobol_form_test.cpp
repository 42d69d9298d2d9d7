// The FORM panel shown by a COBOL program compiled with cobc: the scripted
// user types, tabs, clicks, picks, presses the selector and closes; the program prints each event
// with the values the panel window put into Panel-4 and Panel-3, then marks
// the amount in error, in yellow on dark blue, with a program message and
// shows the panel again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "qvplat/message_box.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/png_pixels.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRecord = 4096;

std::string replace_all(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key)) text.replace(at, key.size(), value);
    return text;
}

std::string replace_all(std::string text, const std::string& key, int value) {
    return replace_all(std::move(text), key, std::to_string(value));
}

// @SHOW@: what the program DISPLAYs after the event. In the FORM panel's
// @A@, @C@, @L@, @O@: 1-based positions of the amount, check box, list count
// and combo values in Panel-4; @S@ of the list's selection bytes in Panel-3;
// @E@ of field 1's action byte and @K@ of its colour word in Panel-1.
const std::string kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. FORMRUN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN") + qvtest::panel_items("FORM", R"(           05 FILLER                 PIC X(22).
           05 FORM-MESSAGE           PIC X(120).
           05 FORM-KIND              PIC S9(4) COMP-5.
           05 FILLER                 PIC X(3938).
)") + R"(       01  SHOWN                     PIC -(4)9.
       01  SEL-SHOW                  PIC X(3).
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + qvtest::read_panel("FORM") + R"(           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL ROUNDS > 8
               ADD 1 TO ROUNDS
               MOVE 0 TO FORM-ACTION
               CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
               MOVE FORM-EVENT TO SHOWN
               MOVE FORM-3(@S@:3) TO SEL-SHOW
               INSPECT SEL-SHOW REPLACING ALL LOW-VALUE BY "."
               DISPLAY "EVENT " SHOWN @SHOW@ "|"
               IF FORM-EVENT = 77
                   MOVE "E" TO FORM-1(@E@:1)
                   MOVE X"1E00" TO FORM-1(@K@:2)
                   MOVE "Amount too large" TO FORM-MESSAGE
                   MOVE 1 TO FORM-KIND
               END-IF
               IF FORM-EVENT = 8003 OR FORM-EVENT = 0
                   MOVE 99 TO ROUNDS
               END-IF
           END-PERFORM
           MOVE 2 TO FORM-ACTION
           CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";

void write_item(std::ofstream& out, std::vector<unsigned char> item) {
    item.resize(kRecord, ' ');
    out.write(reinterpret_cast<const char*>(item.data()), static_cast<std::streamsize>(item.size()));
}

// The lines of `out` the program DISPLAYed for its events.
std::vector<std::string> event_lines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < out.size(); at = next + 1) {
        next = out.find('\n', at);
        if (next == std::string::npos) next = out.size();
        if (out.compare(at, 6, "EVENT ") == 0) lines.push_back(out.substr(at, next - at));
    }
    return lines;
}

// The MAIN panel and `panel` into panels.bin of `work`, four records each.
void write_panels(const TempDir& work, BuiltPanel& panel) {
    PanelBuilder main_builder("MAIN", qv::panel::kPanelMain);
    main_builder.title({"Main"});
    BuiltPanel main = main_builder.build();
    std::ofstream out(work / "panels.bin", std::ios::binary);
    for (BuiltPanel* p : {&main, &panel})
        for (auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) write_item(out, *item);
}

// Compiles `source` in `work` and runs it headless with `steps` as the
// scripted user's input under `home` and the settings `env`.
RunResult compile_and_run(const TempDir& work, const TempDir& home, const std::string& source,
                          const std::string& steps, std::map<std::string, std::string> env = {}) {
    fs::path program = build_cobol(work.path(), "formrun", source, {"qv32"});
    if (program.empty()) return {.exit_code = -1, .out = "", .err = "the program did not compile"};
    fs::create_directories(home / "script");
    std::ofstream(home / "script" / "input") << steps;
    env["QV_HOME"] = home.path().string();
    env["QV_HEADLESS"] = "1";
    return run({program.string()}, env, work.path());
}

TEST(CobolForm, EventsAndValuesReachTheProgram) {
    TempDir work, home;
    BuiltPanel form = form_panel();
    write_panels(work, form);
    std::string source = replace_all(kProgram, "@SHOW@",
                                     "\n                   \" AMOUNT \" FORM-4(@A@:7)"
                                     "\n                   \" CHECK \" FORM-4(@C@:1) \" LIST \" FORM-4(@L@:4)"
                                     "\n                   \" SEL \" SEL-SHOW \" COMBO \" FORM-4(@O@:8)");
    source = replace_all(source, "@A@", form.values[0] + 1);
    source = replace_all(source, "@C@", form.values[1] + 1);
    source = replace_all(source, "@L@", form.values[2] + 1);
    source = replace_all(source, "@O@", form.values[3] + 1);
    source = replace_all(source, "@S@", form.data_areas[2] + 3);
    source = replace_all(source, "@E@", form.attribute_area + 1);
    source = replace_all(source, "@K@", form.attribute_area + 2);
    const char* steps = "snapshot start\ntext \"12.5\"\nkey Tab\nclick \"Urgent\"\nselect 103 \"Green\"\n"
                        "select 104 \"Beta\"\nsnapshot chosen\nclick \"OK\"\nkey End\nsnapshot marked\nclick \"Pick\"\n"
                        "syscommand close\n";
    RunResult r = compile_and_run(work, home, source, steps, {{"QV", "\x01"}, {"QV_20P00", "1F"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines = event_lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0].substr(0, 11), "EVENT  1001") << "the HOT amount left with Tab";
    EXPECT_NE(lines[0].find("125"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].substr(0, 11), "EVENT -4003") << "the list's selection event";
    EXPECT_NE(lines[1].find("CHECK 1 LIST 0001 SEL .S."), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].substr(0, 11), "EVENT    77") << "the push button";
    EXPECT_NE(lines[2].find("COMBO Beta    |"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].substr(0, 11), "EVENT  6009") << "the selector button of field 9";
    EXPECT_EQ(lines[4].substr(0, 11), "EVENT  8003") << "the close box";

    // The program message of the second display: no message part, so an error box.
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal(home / "journal" / "messagebox.log");
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const qvplat::MessageBoxEntry& b) {
        return b.caption == "Error/FORM" && b.text == "Amount too large";
    }));
    EXPECT_TRUE(fs::exists(home / "snapshots" / "chosen.png"));
    EXPECT_NE(read_file(home / "snapshots" / "start.png"), read_file(home / "snapshots" / "chosen.png"));
    // The marked amount in its colour 0x1E (the caret moved to its end, so no
    // selection covers it): yellow digits, and around them (the margin to the
    // left, two pixels above and below) nothing but the box's dark blue and
    // the caret (one column, the inverse of either colour).
    qvplat::image::Image marked = read_png((home / "snapshots" / "marked.png").string());
    int32_t left = marked.width, top = marked.height, right = 0, bottom = 0;
    for (int32_t y = 0; y < marked.height; ++y)
        for (int32_t x = 0; x < marked.width; ++x)
            if (rgb_at(marked, x, y) == 0xFFFF00) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
    ASSERT_LT(left, right) << "no yellow digits";
    left -= 1, top -= 2, bottom += 2;
    auto count = [&](uint32_t rgb) { return count_rgb(marked, left, top, right, bottom, rgb); };
    int area = (right - left) * (bottom - top), caret = count(0x0000FF) + count(0xFFFF7F);
    EXPECT_EQ(count(0x000080) + count(0xFFFF00) + caret, area);
    EXPECT_LE(caret, bottom - top);
    EXPECT_GT(count(0x000080), area / 2);
    std::string log = read_file(home / "Windows" / "EVENT.LOG");
    EXPECT_NE(log.find("Global msg:"), std::string::npos);
    EXPECT_NE(log.find("Posting event(11)"), std::string::npos);
}

// PICKS: a year-first date picker (field 1, HOT) and a tree of four items
// (field 2, item 1 preselected, click event 900).
BuiltPanel picks_panel() {
    using namespace qv::panel;
    PanelBuilder b("PICKS", kPanelPopup);
    b.title({"Picks"}).working_set(1).window(10, 10, 160, 110).fields(2);
    int mask = b.add_mask(std::string("\x80\0", 2) + "XXXXXXXX");
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                   .mask_number = static_cast<unsigned char>(mask), .options = 0x8000});
    const int16_t count = 4, text_length = 8;
    b.add_control({.type = kControlTreeView, .field_number = 2, .x = 5, .y = 25, .width = 140, .height = 70,
                   .style = kTabStop | kBorder | 0x0007, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length),
                   .extension = tree_descriptor(count, text_length, 900)});
    BuiltPanel p = b.build();
    put_tree(p, 2, {{0, "Orders"}, {1, "Open"}, {1, "Shipped"}, {0, "Stock"}}, text_length);
    std::memcpy(p.panel4.data() + p.values[0], "20240101", 8);
    std::memcpy(p.panel4.data() + p.values[1], "0001", 4);
    return p;
}

TEST(CobolForm, DatePickerAndTreeValuesReachTheProgram) {
    TempDir work, home;
    BuiltPanel picks = picks_panel();
    write_panels(work, picks);
    std::string source =
        replace_all(kProgram, "@SHOW@", "\n                   \" DATE \" FORM-4(@D@:8) \" ITEM \" FORM-4(@T@:4)");
    source = replace_all(source, "@D@", picks.values[0] + 1);
    source = replace_all(source, "@T@", picks.values[1] + 1);
    source = replace_all(source, "@S@", picks.data_areas[1] + 3);
    source = replace_all(source, "@E@", picks.attribute_area + 1);
    source = replace_all(source, "@K@", picks.attribute_area + 2);
    RunResult r = compile_and_run(work, home, source, "text \"229\"\nkey Tab\nkey Down\nkey Down\nsyscommand close\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines = event_lines(r.out);
    const std::vector<std::string> expected = {
        "EVENT  1001 DATE 20240229 ITEM 0001|",  // the typed month and day, read back as the field leaves
        "EVENT   900 DATE 20240229 ITEM 0002|",
        "EVENT   900 DATE 20240229 ITEM 0003|",  // the tree's click event with the third item
        "EVENT  8003 DATE 20240229 ITEM 0003|",
    };
    EXPECT_EQ(lines, expected) << r.out << r.err;
}

}  // namespace
}  // namespace qvtest
