// cobc programs against the field-input panels: the field-input example with
// its ENTRY panel, and typing into a template field of the TYPING panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "qvplat/message_box.h"
#include "tests/panelwnd/entry_panel.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/tempdir.h"

// The field-input example (examples/fieldinput/entry.cob) compiled with
// cobc and run against the ENTRY panel with its own script: the scripted
// user types a masked amount with a refused letter, an invalid then a valid
// date, an upper-case code that skips on when full, answers refused and
// accepted by their value tables, clicks a check box, types a new quantity
// and presses OK while typing (read back, no HOT event), presses
// Ctrl+O, chooses from a field's context menu and closes the window. The
// program prints each event with the values and attribute bytes it got.
namespace qvtest {
namespace {

namespace fs = std::filesystem;

TEST(CobolEntry, TypedInputBecomesEventsValuesAndMarks) {
    TempDir work, home;
    write_entry_panels(work / "panels.bin");
    // The example's program reads the values at the ENTRY panel's positions.
    BuiltPanel entry = entry_panel();
    std::string source = read_file(fs::path(QV_SOURCE_DIR) / "examples" / "fieldinput" / "entry.cob");
    const char* items[] = {"ENTRY-4(", "ENTRY-4(", "ENTRY-4(", "ENTRY-4(", "ENTRY-4(", "ENTRY-4("};
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(source.find(items[i] + std::to_string(entry.values[static_cast<size_t>(i)] + 1) + ":"),
                  std::string::npos)
            << "value " << i + 1;
    EXPECT_NE(source.find("ENTRY-1(" + std::to_string(entry.attribute_area + 1) + ":30)"), std::string::npos);
    fs::path program = build_cobol(work.path(), "entryrun", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    fs::create_directories(home / "script");
    fs::path example = fs::path(QV_SOURCE_DIR) / "examples" / "fieldinput";
    fs::copy_file(example / "input", home / "script" / "input");
    fs::copy_file(example / "popupmenu", home / "script" / "popupmenu");
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines = lines_starting(r.out, "EVENT ");
    ASSERT_EQ(lines.size(), 8u) << r.out;
    struct Expected {
        const char* event;
        const char* piece;
    };
    const Expected expected[] = {
        {"EVENT  1001", "AMOUNT +01234.50 DATE 01012005"},
        {"EVENT  1002", "DATE 12312005 CODE       "},
        {"EVENT  1004", "CODE AB12CD ANSWER Y QTY   "},
        {"EVENT  1005", "QTY 05 CHECK 0"},
        {"EVENT    77", "QTY 07 CHECK 1"},
        {"EVENT     5", "CHECK 1"},
        {"EVENT    41", "CODE AB12CD"},
        {"EVENT  8003", ""},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, 11), expected[i].event) << lines[i];
        EXPECT_NE(lines[i].find(expected[i].piece), std::string::npos) << lines[i];
    }
    // The HOT amount's attribute record: the HOT mark and the modified mark.
    EXPECT_NE(lines[0].find("MARKS H...M"), std::string::npos) << lines[0];

    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal(home / "journal" / "messagebox.log");
    auto shown = [&](const std::string& text) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const qvplat::MessageBoxEntry& b) { return b.text == text; });
    };
    EXPECT_TRUE(shown("Invalid date or time"));
    EXPECT_TRUE(shown(" Y N"));
    EXPECT_TRUE(shown(" 1-10"));
    std::string journal = read_file(home / "journal" / "ui.log");
    EXPECT_NE(journal.find("\tbeep"), std::string::npos) << "the refused \"a\"";
}

// The amount takes a sign as typed (a numeric field of the panel is signed):
// the example's item for it is signed, so a negative amount reaches the
// program negative, never as its digits alone.
TEST(CobolEntry, ANegativeAmountReachesTheProgramNegative) {
    TempDir work, home;
    write_entry_panels(work / "panels.bin");
    std::string source = read_file(fs::path(QV_SOURCE_DIR) / "examples" / "fieldinput" / "entry.cob");
    fs::path program = build_cobol(work.path(), "entryrun", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    fs::create_directories(home / "script");
    write_file(home / "script" / "input", "text \"-5\"\nkey Tab\nsyscommand close\n");
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines = lines_starting(r.out, "EVENT ");
    ASSERT_GE(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0].substr(0, 29), "EVENT  1001 AMOUNT -00005.00 ") << lines[0];
}

}  // namespace
}  // namespace qvtest

// A cobc program shows the TYPING panel and prints what each event hands it,
// while the scripted user types a phone number into a template field whose
// mask has no options, a date with the year 0099, a note into a multi-line
// edit and on with Tab into a code with a refused hyphen, steps back with
// Left and presses Ctrl+O, picks a list box item, chooses "Bold" from the
// panel's default context menu and closes the window.
namespace qvtest {
namespace {

namespace fs = std::filesystem;
using namespace qv::panel;

constexpr int kNoAutoskip = 0x0080;
constexpr int16_t kCtrlO = 479, kCtrlB = 466;

// TYPING: phone "S" (control 1), date "N" (2), a multi-line note (3), a code
// "C" (4), a single-selection list box of value length 2 (5), a label.
BuiltPanel typing_panel() {
    PanelBuilder b("TYPING", kPanelPopup);
    b.title({"Typing"}).working_set(1).window(10, 10, 220, 150).fields(5).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = kCtrlO}, {"&Open"});
    b.add_menu({.use_mark = '1', .level = 1, .event = 33, .accelerator = kCtrlB}, {"Bold"});
    int phone = b.add_mask(std::string("\0" "9(999) 999-9999", 16));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'S',
                   .mask_number = static_cast<unsigned char>(phone), .options = kNoAutoskip});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 28, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'N', .options = kNoAutoskip});
    b.add_control({.type = kControlMultiLine, .field_number = 3, .x = 10, .y = 46, .width = 80, .height = 30,
                   .style = kTabStop | kBorder | 0x0004, .value_length = 12, .format_kind = 'A',
                   .options = kNoAutoskip});
    b.add_control({.type = kControlEdit, .field_number = 4, .x = 100, .y = 60, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'C', .options = kNoAutoskip});
    b.add_control({.type = kControlListBox, .field_number = 5, .x = 100, .y = 10, .width = 60, .height = 40,
                   .style = kTabStop | kBorder | 0x0001, .value_length = 2, .data_length = 2 + 2 + 2 * 8,
                   .extension = list_descriptor(2, 8)});
    b.add_control({.type = kControlStatic, .x = 10, .y = 100, .width = 40, .height = 10}, {"Label"});
    BuiltPanel p = b.build();
    put_list(p, 5, {"Red", "Green"}, 8, "");
    return p;
}

// The program, with the value positions of the panel it reads.
std::string program(const BuiltPanel& p) {
    auto value = [&](int control, int length) {
        return "T-4(" + std::to_string(p.values[static_cast<size_t>(control - 1)] + 1) + ":" + std::to_string(length) +
               ")";
    };
    return R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TYPERUN.
)COB" + qvtest::panels_file() + R"COB(       WORKING-STORAGE SECTION.
)COB" + qvtest::panel_items("M") + qvtest::panel_items("T", R"COB(           05 FILLER                 PIC X(20).
           05 T-INSERT               PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4060).
)COB") + R"COB(       01  SHOWN                     PIC -(4)9.
       01  OFFSET-SHOWN              PIC -(4)9.
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)COB" + qvtest::read_panel("M") + qvtest::read_panel("T") + R"COB(           CLOSE PANELS
           MOVE 1 TO M-ACTION
           CALL "QV32" USING M-1 M-2 M-3 M-4
           PERFORM UNTIL ROUNDS > 8
               ADD 1 TO ROUNDS
               MOVE 0 TO T-ACTION
               CALL "QV32" USING T-1 T-2 T-3 T-4
               MOVE T-EVENT TO SHOWN
               MOVE T-INSERT TO OFFSET-SHOWN
               DISPLAY "EVENT " SHOWN " INSERT " OFFSET-SHOWN
                   " PHONE [" )COB" + value(1, 10) + R"COB( "]"
                   " DATE [" )COB" + value(2, 8) + R"COB( "]"
                   " NOTE [" )COB" + value(3, 4) + R"COB( "]"
                   " CODE [" )COB" + value(4, 6) + R"COB( "]"
                   " LIST [" )COB" + value(5, 2) + R"COB( "]"
               IF T-EVENT = 8003
                   MOVE 99 TO ROUNDS
               END-IF
           END-PERFORM
           MOVE 2 TO T-ACTION
           CALL "QV32" USING T-1 T-2 T-3 T-4
           STOP RUN.
)COB";
}

TEST(CobolTyping, FieldsTakeWhatTheUserTypes) {
    TempDir work, home;
    BuiltPanel typing = typing_panel();
    PanelBuilder main("MAIN", kPanelMain);
    main.title({"Main"});
    write_panel_records(work / "panels.bin", {main.build(), typing});
    fs::path built = build_cobol(work.path(), "typerun", program(typing), {"qv32"});
    ASSERT_FALSE(built.empty());
    fs::create_directories(home / "script");
    {
        std::ofstream input(home / "script" / "input");
        input << "text \"(555) 123-4567.\"\nkey Tab\n"   // one refused character: the full stop
                 "text \"12/31/0099\"\nkey Tab\n"
                 "text \"memo\"\nkey Tab\n"                // Tab leaves the multi-line edit for the code
                 "text \"ab-1\"\nkey Left\nkey Ctrl+O\n"  // the hyphen refused; the caret after "ab"
                 "click 105@5,3\n"                         // the list box's first item
                 "rclick \"Label\"\n"
                 "syscommand close\n";
        std::ofstream popup(home / "script" / "popupmenu");
        popup << "Bold (Ctrl+B)\n";
    }
    RunResult r = run({built.string()}, {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines = lines_starting(r.out, "EVENT ");
    const std::string typed = " PHONE [5551234567] DATE [12310099] NOTE [memo] CODE [ab1   ]";
    const std::vector<std::string> expected = {
        "EVENT     5 INSERT     2" + typed + " LIST [  ]",
        "EVENT    33 INSERT    -1" + typed + " LIST [00]",   // the list box's focus cleared the offset
        "EVENT  8003 INSERT    -1" + typed + " LIST [00]",
    };
    EXPECT_EQ(lines, expected) << r.out << r.err;
    std::string journal = read_file(home / "journal" / "ui.log");
    size_t beeps = 0;
    for (size_t at = journal.find("\tbeep"); at != std::string::npos; at = journal.find("\tbeep", at + 1)) ++beeps;
    EXPECT_EQ(beeps, 2u) << "the full stop and the hyphen, nothing else";
}

}  // namespace
}  // namespace qvtest
