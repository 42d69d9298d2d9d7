// The scanner in process over the first phase module: two source programs in
// one source, and the integer digits it notes for each data-name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/precompiler_analysis/ybrw_run.h"

// Two source programs in one source, run in process through the first phase
// module with the later phases' hand-backs played by the test: the scanner
// resumes after the report section analysis (resume point 4) and after the
// PROCEDURE DIVISION (resume point 6), where it starts the second program;
// the analysis of the second program empties the tables of the first but
// keeps its reports.
namespace ybrw::analysis::test {
namespace {

class Quiet final : public frontend::Console {
public:
    void line(std::string_view) override {}
    void prompt(std::string_view) override {}
    std::string reply(size_t) override { return {}; }
};

// Starts a run of `source` (a file in `dir`) over fresh blocks and runs the
// first phase module once.
void start(PhaseBlocks& b, const qvtest::TempDir& dir, const std::string& source) {
    static Quiet quiet;
    std::string path = (dir / "TWO.cob").string();
    qvtest::write_file(path, source);
    frontend::set_console(&quiet);
    frontend::reset_option_parser();
    frontend::cancel_parameter_phase();
    b = PhaseBlocks{};
    prepare_for_run(b);
    b.file_run.component_switches.set("2010");
    // The command-line form of a path: backslashes for slashes.
    auto text_path = [](std::string p) {
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    };
    std::string text = text_path(path) + "," + text_path((dir / "TWO.inm").string()) + "," +
                       text_path((dir / "TWO.lst").string()) + ";";
    b.command_line.length.set(static_cast<uint16_t>(text.size()));
    std::fill(std::begin(b.command_line.text), std::end(b.command_line.text), ' ');
    std::copy(text.begin(), text.end(), b.command_line.text);
    zeltq2rt::begin_run({path, (dir / "TWO.inm").string(), (dir / "TWO.lst").string()});
    frontend::run_first_module(b.common, b.state, b.command_line, b.options, b.file_run, b.report_params,
                               b.table_control);
}

// The object computer's class and character size, and the SPECIAL-NAMES
// settings the scanner leaves in the state block.
TEST(ScannerState, ObjectComputerAndSpecialNames) {
    struct Case {
        const char* computer;
        char klass;
        int size;
    } cases[] = {{"ICL-1904", '0', 6}, {"ICL2966", '2', 8}, {"UNIVAC-1108", '3', 9}, {"IBM-370", '1', 8},
                 {"ACME-1", '1', 8}};
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        static PhaseBlocks b;
        start(b, dir, fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. \"OC-TEST\".", "ENVIRONMENT DIVISION.",
                             "CONFIGURATION SECTION.", std::string("OBJECT-COMPUTER. ") + c.computer + ".",
                             "SPECIAL-NAMES. CURRENCY SIGN IS \"#\" DECIMAL-POINT IS COMMA.",
                             "PROCEDURE DIVISION.", "    STOP RUN."}));
        EXPECT_EQ(b.state.c448, c.klass) << c.computer;
        EXPECT_EQ(b.state.character_size.get(), c.size) << c.computer;
        EXPECT_EQ(b.state.currency_sign, '#');
        EXPECT_EQ(b.state.decimal_comma, '1');
        EXPECT_EQ(b.state.program_name.trimmed(), "OC-TEST");
        std::string error;
        zeltq2rt::end_run(&error);
        frontend::set_console(nullptr);
    }
}

TEST(SecondProgram, TablesOfTheFirstAreEmptiedItsReportsKept) {
    qvtest::TempDir dir;
    static PhaseBlocks b;
    start(b, dir, fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P1.", "DATA DIVISION.", "FILE SECTION.",
                                    "FD F1 REPORT R1.", "REPORT SECTION.", "RD R1 CONTROL FINAL.",
                                    "01 TYPE DE LINE PLUS 1.", "PROCEDURE DIVISION.", "END PROGRAM P1.",
                                    "IDENTIFICATION DIVISION.", "PROGRAM-ID. P2.", "DATA DIVISION.", "FILE SECTION.",
                                    "FD F2 REPORT R2.", "REPORT SECTION.", "RD R2.", "01 TYPE DE LINE PLUS 1.",
                                    "PROCEDURE DIVISION.", "    STOP RUN.", "END PROGRAM P2."}));
    auto first_module = [&] {
        frontend::run_first_module(b.common, b.state, b.command_line, b.options, b.file_run, b.report_params,
                                   b.table_control);
    };
    ASSERT_EQ(b.common.next_phase, "RL");
    EXPECT_EQ(b.table_control.reports.header.count.get(), 1);
    EXPECT_EQ(b.table_control.controls.header.count.get(), 1);
    // The layout phases hand back to the scanner after the REPORT SECTION...
    b.common.next_phase.set("SI");
    first_module();
    ASSERT_EQ(b.common.next_phase, "RR");
    // ... and the procedure phase after the PROCEDURE DIVISION.
    b.common.next_phase.set("SI");
    b.state.resume_point.set(6);
    first_module();
    ASSERT_EQ(b.common.next_phase, "RL");
    EXPECT_EQ(b.state.program_ended, '1');
    EXPECT_EQ(b.state.program_name.trimmed(), "P2");
    EXPECT_EQ(b.table_control.earlier_report_count.get(), 1);
    EXPECT_EQ(b.table_control.reports.header.count.get(), 2);
    EXPECT_EQ(b.table_control.report_files.header.count.get(), 1);  // F1 emptied, F2 read
    b.table_control.report_files.header.current.set(1);
    qv::I16 read;
    read.set(ybtab::kRead);
    YBPHTAB(&b.table_control.report_files, &read);
    EXPECT_EQ(b.table_control.report_files.record.file_name.trimmed(), "F2");
    std::string error;
    EXPECT_TRUE(zeltq2rt::end_run(&error)) << error;
    frontend::set_console(nullptr);
    std::string generated = qvtest::read_file(dir / "TWO.inm");
    EXPECT_EQ(generated.find(">>ZEL"), generated.rfind(">>ZEL")) << "one banner: " << generated;
}

}  // namespace
}  // namespace ybrw::analysis::test

// The integer digits the scanner notes for each data-name: a picture's digit
// positions before its decimal point, the most over entries of one name, and
// nothing known once an entry of the name has no picture.
namespace ybrw::analysis {
namespace {

TEST(DataDigits, PicturesCountTheirIntegerPositions) {
    const std::pair<const char*, int> cases[] = {
        {"9(4)", 4},       {"S9(18)V99", 18}, {"9(20)", 20}, {"999V9(5)", 3}, {"P(3)99", 5},
        {"ZZ,ZZ9.99", 5},  {"-(4)9", 5},      {"X(10)", 0},  {"V99", 0},      {"9(", 0},
    };
    for (const auto& [picture, digits] : cases) EXPECT_EQ(picture_integer_digits(picture), digits) << picture;
}

TEST(DataDigits, PicturesCountTheirDecimalPositions) {
    const std::pair<const char*, int> cases[] = {
        {"S9V9(8)", 8}, {"S9(18)V99", 2}, {"9(4)", 0}, {"ZZ,ZZ9.99", 2}, {"VPP99", 4}, {"X(10)", 0}, {"9V9(", 0},
    };
    for (const auto& [picture, decimals] : cases) EXPECT_EQ(picture_decimal_digits(picture), decimals) << picture;
}

TEST(DataDigits, ANameTakesItsWidestEntryAndIsUnknownWithoutAPicture) {
    ConditionNames names;
    names.note_digits("A", 4);
    names.note_digits("A", 19);
    names.note_digits("B", 5);
    names.note_digits("B", 0);
    names.note_digits("B", 3);
    EXPECT_EQ(names.digits_of("A"), 19);
    EXPECT_EQ(names.digits_of("B"), 0);
    EXPECT_EQ(names.digits_of("C"), 0);
    names.clear();
    EXPECT_EQ(names.digits_of("A"), 0);
}

}  // namespace
}  // namespace ybrw::analysis
