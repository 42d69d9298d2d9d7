// The FORM panel shown by a COBOL program compiled with cobc: the scripted
// user types, tabs, clicks, picks, presses the selector and closes; the program prints each event
// with the values the panel window put into Panel-4 and Panel-3, then marks
// the amount in error with a program message and shows the panel again.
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

constexpr size_t kRecord = 4096;

std::string replace_all(std::string text, const std::string& key, int value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), std::to_string(value));
    return text;
}

// @A@, @C@, @L@, @O@: 1-based positions of the amount, check box, list count
// and combo values in Panel-4; @S@ of the list's selection bytes in Panel-3;
// @E@ of field 1's action byte in Panel-1.
const char* const kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. FORMRUN.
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
       01  FORM-1.
           05 FORM-NAME              PIC X(8).
           05 FORM-SET               PIC S9(4) COMP-5.
           05 FORM-EVENT             PIC S9(4) COMP-5.
           05 FORM-ACTION            PIC S9(4) COMP-5.
           05 FILLER                 PIC X(22).
           05 FORM-MESSAGE           PIC X(120).
           05 FORM-KIND              PIC S9(4) COMP-5.
           05 FILLER                 PIC X(3938).
       01  FORM-2                    PIC X(4096).
       01  FORM-3                    PIC X(4096).
       01  FORM-4                    PIC X(4096).
       01  SHOWN                     PIC -(4)9.
       01  SEL-SHOW                  PIC X(3).
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO MAIN-1
           READ PANELS INTO MAIN-2
           READ PANELS INTO MAIN-3
           READ PANELS INTO MAIN-4
           READ PANELS INTO FORM-1
           READ PANELS INTO FORM-2
           READ PANELS INTO FORM-3
           READ PANELS INTO FORM-4
           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL ROUNDS > 8
               ADD 1 TO ROUNDS
               MOVE 0 TO FORM-ACTION
               CALL "QV32" USING FORM-1 FORM-2 FORM-3 FORM-4
               MOVE FORM-EVENT TO SHOWN
               MOVE FORM-3(@S@:3) TO SEL-SHOW
               INSPECT SEL-SHOW REPLACING ALL LOW-VALUE BY "."
               DISPLAY "EVENT " SHOWN " AMOUNT " FORM-4(@A@:7)
                   " CHECK " FORM-4(@C@:1) " LIST " FORM-4(@L@:4)
                   " SEL " SEL-SHOW " COMBO " FORM-4(@O@:8) "|"
               IF FORM-EVENT = 77
                   MOVE "E" TO FORM-1(@E@:1)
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

TEST(CobolForm, EventsAndValuesReachTheProgram) {
    TempDir work, home;
    PanelBuilder main_builder("MAIN", qv::panel::kPanelMain);
    main_builder.title({"Main"});
    BuiltPanel main = main_builder.build();
    BuiltPanel form = form_panel();
    {
        std::ofstream out(work / "panels.bin", std::ios::binary);
        for (BuiltPanel* p : {&main, &form})
            for (auto* item : {&p->panel1, &p->panel2, &p->panel3, &p->panel4}) write_item(out, *item);
    }
    std::string source = kProgram;
    source = replace_all(source, "@A@", form.values[0] + 1);
    source = replace_all(source, "@C@", form.values[1] + 1);
    source = replace_all(source, "@L@", form.values[2] + 1);
    source = replace_all(source, "@O@", form.values[3] + 1);
    source = replace_all(source, "@S@", form.data_areas[2] + 3);
    source = replace_all(source, "@E@", form.attribute_area + 1);
    fs::path program = build_cobol(work.path(), "formrun", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    fs::create_directories(home / "script");
    {
        std::ofstream script(home / "script" / "input");
        script << "snapshot start\ntext \"12.5\"\nkey Tab\nclick \"Urgent\"\nselect 103 \"Green\"\n"
                  "select 104 \"Beta\"\nsnapshot chosen\nclick \"OK\"\nclick \"Pick\"\nsyscommand close\n";
    }
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_20P00", "1F"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < r.out.size(); at = next + 1) {
        next = r.out.find('\n', at);
        if (next == std::string::npos) next = r.out.size();
        if (r.out.compare(at, 6, "EVENT ") == 0) lines.push_back(r.out.substr(at, next - at));
    }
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
    std::string log = read_file(home / "Windows" / "EVENT.LOG");
    EXPECT_NE(log.find("Global msg:"), std::string::npos);
    EXPECT_NE(log.find("Posting event(11)"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
