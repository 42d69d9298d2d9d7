// Printer files behind the real front: a source whose report file names its
// printer (SELECT ... TYPE IS LASER) and whose report has a STYLE, through
// ybrw with the printer file in the run's current folder.
#include "tests/precompiler_analysis/ybrw_run.h"

namespace layout_test {
namespace {

using ybrw::analysis::test::fixed;
using ybrw::analysis::test::YbrwRun;

std::string program(const std::string& type) {
    return fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R1.", "ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.",
                  "FILE-CONTROL.", "    SELECT PRT ASSIGN TO \"out.txt\" TYPE IS " + type + ".", "DATA DIVISION.",
                  "FILE SECTION.", "FD PRT REPORT IS SALES.", "WORKING-STORAGE SECTION.", "01 WS-KEY PIC X(4).",
                  "REPORT SECTION.", "RD SALES PAGE LIMIT 60 STYLE IS BOLD.",
                  "01 TYPE DE LINE PLUS 1. 05 COLUMN 1 PIC X VALUE \"A\".", "PROCEDURE DIVISION.", "    STOP RUN."});
}

class StyleChain : public YbrwRun {};

TEST_F(StyleChain, APrinterFileIsReadFromTheCurrentFolder) {
    qvtest::write_file(dir / "LASER.RWP", "000010 STYLE BOLD BEGINS X'1B45' ENDS X'1B46'\n");
    auto r = ybrw(program("LASER"));
    // The report data phase is not built yet: the run ends there, clean so far.
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.out.find("Printer File"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST_F(StyleChain, PrinterFileErrorsAreShownAndFailTheRun) {
    qvtest::write_file(dir / "LASER.RWP", "000010 STYLE BOLD BEGINS X'1B45'\n000020 BOLD\n");
    auto r = ybrw(program("LASER"));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.out.find("error in Printer File on line:   2\ncontents:000020 BOLD"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("LASER.RWP:2: error: statement has invalid syntax\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SRC.cob:9: error: 373 "), std::string::npos) << r.err;
}

TEST_F(StyleChain, AMissingPrinterIsReportedAtTheFile) {
    auto r = ybrw(program("LASER"));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("SRC.cob:9: error: 330 printer file for LASER not found"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Cannot open Printer File Index (INDEX.RWP)\n"), std::string::npos) << r.out;
}

// A printer file that opens but cannot be read (a link to a file whose read
// fails): the console line, then the run ends through the library's abort
// with no generated source left behind.
TEST_F(StyleChain, AReadErrorEndsTheRunThroughTheAbort) {
    std::filesystem::create_symlink("/proc/self/mem", dir / "LASER.RWP");
    auto r = ybrw(program("LASER"));
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.out.find("Printer File Read Error: Status = 30\n"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.cob"));
}

}  // namespace
}  // namespace layout_test
