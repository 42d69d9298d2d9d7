// The first phase module over the real input pass and a real source file,
// named as the driver writes a host path into the command-line text.
#include <algorithm>

#include "tests/precompiler_frontend/fixture.h"
#include "tests/support/tempdir.h"

namespace ybrw::test {
namespace {

class RealPassTest : public FrontEndTest {
protected:
    // The command-line form of a host path: backslashes for slashes.
    static std::string text_path(const std::filesystem::path& path) {
        std::string text = path.string();
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    void run(const std::string& command_line) {
        set_command_line(blocks.command_line, command_line);
        YBRWIN(&blocks.common, &blocks.state, &blocks.command_line, &blocks.options, &blocks.file_run,
               &blocks.report_params, &blocks.table_control);
    }

    qvtest::TempDir dir;
};

constexpr const char* kProgram =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. PROG.\n"
    "       PROCEDURE DIVISION.\n"
    "           STOP RUN.\n";

TEST_F(RealPassTest, NoComponentSwitchesStopsAfterTheInputPass) {
    qvtest::write_file(dir / "prog.cob", kProgram);
    blocks.file_run.component_switches.set("0000");
    run(text_path(dir / "prog") + ";");
    EXPECT_EQ(blocks.file_run.input_name.trimmed(), (dir / "prog.cob").string());
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), "prog.pls");
    EXPECT_EQ(blocks.file_run.resume_state, 0);
    EXPECT_EQ(blocks.common.return_code, '0');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_EQ(blocks.common.last_phase, "  ");
    EXPECT_EQ(blocks.options.stop_after_input, '0');
    EXPECT_NE(blocks.common.work_store_handle.get(), 0);
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);  // no later phase: no tables
}

TEST_F(RealPassTest, ReportWriterRunLoadsTheTablesAndStartsTheScanner) {
    qvtest::write_file(dir / "prog.cob", kProgram);
    blocks.file_run.component_switches.set("1000");
    run(text_path(dir / "prog.cob") + "," + text_path(dir / "prog.inm") + "," + text_path(dir / "prog.lst") + "/T");
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), (dir / "prog.lst").string());
    EXPECT_EQ(blocks.file_run.resume_state, 0);
    EXPECT_EQ(blocks.options.stop_after_input, '1');
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 83);
    EXPECT_EQ(blocks.state.reserved_words.header.count.get(), 137);
    EXPECT_EQ(blocks.common.last_phase, "SI");
    ASSERT_GE(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], "PRM:ENDED");
    EXPECT_EQ(console.lines[1], "SI STARTED");
}

// A listing name longer than its 79-character slot is refused: cut to the
// slot it would name another file, which the pass would then write.
TEST_F(RealPassTest, NameLongerThanItsSlotIsRefusedNotCut) {
    qvtest::write_file(dir / "prog.cob", kProgram);
    std::filesystem::path listing = dir / (std::string(90, 'L') + ".lst");
    std::string cut = listing.string().substr(0, 79);
    ASSERT_LT((dir / "x").string().size(), 79u);
    blocks.file_run.component_switches.set("1000");
    run(text_path(dir / "prog.cob") + "," + text_path(dir / "prog.inm") + "," + text_path(listing));
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_FALSE(std::filesystem::exists(cut)) << cut;
    EXPECT_FALSE(std::filesystem::exists(listing));
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), "");
    ASSERT_FALSE(console.lines.empty());
    EXPECT_EQ(console.lines[0], "File name longer than 79 characters: " + listing.string());

    // An input name too long for its slot: nothing is read in its place.
    SetUp();
    std::filesystem::path input = dir / (std::string(90, 'I') + ".cob");
    qvtest::write_file(input, kProgram);
    qvtest::write_file(input.string().substr(0, 79), kProgram);
    blocks.file_run.component_switches.set("1000");
    run(text_path(input) + ";");
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.file_run.resume_state, 9);
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);
}

TEST_F(RealPassTest, MissingSourceEndsTheFirstCallWithReturnCode8) {
    blocks.file_run.component_switches.set("1000");
    run(text_path(dir / "missing") + ";");
    EXPECT_EQ(blocks.file_run.resume_state, 9);
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_EQ(blocks.common.last_phase, "  ");
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);
}

}  // namespace
}  // namespace ybrw::test
