// The ENTRY panel shown by a COBOL program compiled with cobc, typed into by
// the scripted user: a masked numeric HOT amount, a date that is HOT when
// modified, an upper-case code with autoskip and a context menu, a Y/N
// answer and a quantity 1-10 checked against their value tables, a check
// box, OK, and the menu File > Open with Ctrl+O. The program prints each
// event with the values and the attribute bytes the run time gave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "qvplat/message_box.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;
using namespace qv::panel;

constexpr size_t kRecord = 4096;

std::string replace_all(std::string text, const std::string& key, int value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), std::to_string(value));
    return text;
}

// @A@ amount, @D@ date, @C@ code, @Y@ answer, @Q@ quantity, @K@ check box:
// 1-based positions in Panel-4; @T@ the attribute records in Panel-1.
const char* const kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. ENTRYRUN.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PANELS ASSIGN TO "panels.bin"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PANELS.
       01  PANEL-RECORD              PIC X(4096).
       WORKING-STORAGE SECTION.
       01  MAIN-1.
           05 MAIN-NAME              PIC X(8).
           05 MAIN-SET               PIC S9(4) COMP-5.
           05 MAIN-EVENT             PIC S9(4) COMP-5.
           05 MAIN-ACTION            PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4082).
       01  MAIN-2                    PIC X(4096).
       01  MAIN-3                    PIC X(4096).
       01  MAIN-4                    PIC X(4096).
       01  ENTRY-1.
           05 ENTRY-NAME             PIC X(8).
           05 ENTRY-SET              PIC S9(4) COMP-5.
           05 ENTRY-EVENT            PIC S9(4) COMP-5.
           05 ENTRY-ACTION           PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4082).
       01  ENTRY-2                   PIC X(4096).
       01  ENTRY-3                   PIC X(4096).
       01  ENTRY-4                   PIC X(4096).
       01  AMOUNT-TEXT               PIC X(7).
       01  AMOUNT REDEFINES AMOUNT-TEXT PIC 9(5)V99.
       01  AMOUNT-SHOWN              PIC +9(5).99.
       01  SHOWN                     PIC -(4)9.
       01  MARKS                     PIC X(30).
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO MAIN-1
           READ PANELS INTO MAIN-2
           READ PANELS INTO MAIN-3
           READ PANELS INTO MAIN-4
           READ PANELS INTO ENTRY-1
           READ PANELS INTO ENTRY-2
           READ PANELS INTO ENTRY-3
           READ PANELS INTO ENTRY-4
           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL ROUNDS > 12
               ADD 1 TO ROUNDS
               MOVE 0 TO ENTRY-ACTION
               CALL "QV32" USING ENTRY-1 ENTRY-2 ENTRY-3 ENTRY-4
               MOVE ENTRY-EVENT TO SHOWN
               MOVE ENTRY-4(@A@:7) TO AMOUNT-TEXT
               MOVE AMOUNT TO AMOUNT-SHOWN
               MOVE ENTRY-1(@T@:30) TO MARKS
               INSPECT MARKS REPLACING ALL LOW-VALUE BY "."
               DISPLAY "EVENT " SHOWN " AMOUNT " AMOUNT-SHOWN
                   " DATE " ENTRY-4(@D@:8) " CODE " ENTRY-4(@C@:6)
                   " ANSWER " ENTRY-4(@Y@:1) " QTY " ENTRY-4(@Q@:2)
                   " CHECK " ENTRY-4(@K@:1) " MARKS " MARKS "|"
               IF ENTRY-EVENT = 8003 OR ENTRY-EVENT = 0
                   MOVE 99 TO ROUNDS
               END-IF
           END-PERFORM
           MOVE 2 TO ENTRY-ACTION
           CALL "QV32" USING ENTRY-1 ENTRY-2 ENTRY-3 ENTRY-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";

// A validated edit's descriptor tail: count, entry length, delimiter.
std::vector<unsigned char> value_table(int16_t count, int16_t length) {
    std::vector<unsigned char> d(13, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &length, 2);
    d[12] = '-';
    return d;
}

BuiltPanel entry_panel() {
    PanelBuilder b("ENTRY", kPanelPopup);
    b.title({"Entry"}).working_set(1).window(10, 10, 240, 160).fields(6).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.level = 2, .event = 9}, {"E&xit"});
    int ok = b.add_menu({.use_mark = '8', .level = 1, .event = 77});
    int clear = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 3}, {"Clear"});
    const uint16_t hot = 0x8000 | 0x0080, hot_when_modified = 0x4000 | 0x0080;
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = hot});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 28, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'N', .options = hot_when_modified});
    b.add_control({.type = kControlEdit, .field_number = 3, .menu_number = static_cast<int16_t>(clear), .x = 10,
                   .y = 46, .width = 60, .height = 12, .style = kTabStop | kBorder | 0x0008, .value_length = 6,
                   .format_kind = 'C'});
    b.add_control({.type = kControlValidatedEdit, .field_number = 4, .x = 10, .y = 64, .width = 20, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 1, .data_length = 2 + 2 * 2,
                   .extension = value_table(2, 1), .format_kind = 'A', .options = hot});
    b.add_control({.type = kControlValidatedEdit, .field_number = 5, .x = 10, .y = 82, .width = 20, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 2, .data_length = 2 + 1 + 5,
                   .extension = value_table(1, 5), .format_kind = 0, .options = hot});
    b.add_control({.type = kControlCheckBox, .field_number = 6, .x = 10, .y = 100, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 120, .y = 130,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    BuiltPanel p = b.build();
    auto table = [&](int control, const std::string& entries) {
        size_t at = static_cast<size_t>(p.data_areas[static_cast<size_t>(control - 1)]);
        int16_t count = static_cast<int16_t>(control == 4 ? 2 : 1);
        put_at<int16_t>(p.panel3, at, count);
        std::memcpy(p.panel3.data() + at + 2 + count, entries.data(), entries.size());
    };
    table(4, "YN");
    table(5, "1-10 ");
    std::memcpy(p.panel4.data() + p.values[1], "01012005", 8);
    std::memcpy(p.panel4.data() + p.values[5], "0", 1);
    return p;
}

void write_item(std::ofstream& out, std::vector<unsigned char> item) {
    item.resize(kRecord, ' ');
    out.write(reinterpret_cast<const char*>(item.data()), static_cast<std::streamsize>(item.size()));
}

TEST(CobolEntry, TypedInputBecomesEventsValuesAndMarks) {
    TempDir work, home;
    PanelBuilder main_builder("MAIN", kPanelMain);
    main_builder.title({"Main"});
    BuiltPanel main = main_builder.build();
    BuiltPanel entry = entry_panel();
    {
        std::ofstream out(work / "panels.bin", std::ios::binary);
        for (BuiltPanel* p : {&main, &entry})
            for (auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) write_item(out, *item);
    }
    std::string source = kProgram;
    const char* keys[] = {"@A@", "@D@", "@C@", "@Y@", "@Q@", "@K@"};
    for (int i = 0; i < 6; ++i) source = replace_all(source, keys[i], entry.values[static_cast<size_t>(i)] + 1);
    source = replace_all(source, "@T@", entry.attribute_area + 1);
    fs::path program = build_cobol(work.path(), "entryrun", source, {"qv32standin"});
    ASSERT_FALSE(program.empty());
    fs::create_directories(home / "script");
    {
        std::ofstream script(home / "script" / "input");
        script << "text \"12a34.5\"\nkey Tab\n"
                  "text \"13/45/2005\"\nkey Tab\ntext \"12/31/2005\"\nkey Tab\n"
                  "text \"ab12cd\"\ntext \"X\"\nkey Tab\ntext \"Y\"\nkey Tab\n"
                  "text \"11\"\nkey Tab\ntext \"5\"\nkey Tab\n"
                  "click \"Urgent\"\nclick \"OK\"\n"
                  "key Ctrl+O\n"
                  "rclick 103\n"
                  "syscommand close\n";
        std::ofstream popup(home / "script" / "popupmenu");
        popup << "Clear\n";
    }
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < r.out.size(); at = next + 1) {
        next = r.out.find('\n', at);
        if (next == std::string::npos) next = r.out.size();
        if (r.out.compare(at, 6, "EVENT ") == 0) lines.push_back(r.out.substr(at, next - at));
    }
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
        {"EVENT    77", "CHECK 1"},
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

}  // namespace
}  // namespace qvtest
