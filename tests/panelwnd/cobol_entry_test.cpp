// The field-input example (examples/fieldinput/entry.cob) compiled with
// cobc and run against the ENTRY panel with its own script: the scripted
// user types a masked amount with a refused letter, an invalid then a valid
// date, an upper-case code that skips on when full, answers refused and
// accepted by their value tables, clicks a check box, types a new quantity
// and presses OK while typing (read back, no HOT event), presses
// Ctrl+O, chooses from a field's context menu and closes the window. The
// program prints each event with the values and attribute bytes it got.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "qvplat/message_box.h"
#include "tests/panelwnd/entry_panel.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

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

}  // namespace
}  // namespace qvtest
