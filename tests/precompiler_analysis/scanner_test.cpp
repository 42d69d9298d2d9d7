// The source scanner through ybrw: the frame of the generated source
// (banner, generated headers, SPECIAL-NAMES, the USING phrase), the rest of
// the source written when the run ends at a component this system lacks, the
// exit status, and the scanner's diagnostics.
#include "tests/precompiler_analysis/ybrw_run.h"

namespace ybrw::analysis::test {
namespace {

class Scanner : public YbrwRun {};

const std::string kBanner =
    "      * >>ZEL COBOL PRECOMPILER FOR IBM-PC\n"
    "      * >>DATE 14 NOV 23 TIME 22 13 20 USING:\n"
    "      * >>TQ2 (VELMORA REPORT WRITER) RLSE 3.72, JUN 97\n";

// A complete program passes through unchanged but for the banner (with the
// report writer's comment line); the statement rewriting passes its PROCEDURE
// DIVISION through: the generated program compiles and runs.
TEST_F(Scanner, CompleteProgramGetsTheBannerAndStillRuns) {
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. PROG1.", "ENVIRONMENT DIVISION.",
                                "CONFIGURATION SECTION.", "SOURCE-COMPUTER. IBM-PC.", "OBJECT-COMPUTER. IBM-PC.",
                                "DATA DIVISION.", "WORKING-STORAGE SECTION.", "01 A PIC X(5) VALUE \"HELLO\".",
                                "PROCEDURE DIVISION.", "    DISPLAY A.", "    STOP RUN."});
    Outcome r = ybrw(source, "2000");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "") << r.err;
    std::string expected = source;
    expected.insert(expected.find("       ENVIRONMENT"), kBanner);
    EXPECT_EQ(r.generated, expected);
    fs::path exe = qvtest::build_cobol(dir.path(), "prog1", r.generated, {});
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(qvtest::run({exe.string()}, {}, dir.path()).out, "HELLO\n");
}

// Under component S the missing headers are generated, W-S is written out,
// and a division header without DIVISION gets it and diagnostic 3. The
// PROCEDURE DIVISION goes to the SP component, which this system does not
// have: the run ends there.
TEST_F(Scanner, MissingHeadersAreGeneratedUnderComponentS) {
    Outcome r = ybrw(fixed({"PROGRAM-ID. P2.", "AUTHOR. SOMEONE", "    ELSE.", "ENVIRONMENT.", "INPUT-OUTPUT SECTION.",
                        "SELECT F1 ASSIGN TO \"f1.txt\".", "DATA DIVISION.", "FD F1.", "01 F1-REC PIC X(10).",
                        "W-S SECTION.", "01 A PIC X VALUE \"Z\".", "PROCEDURE DIVISION.", "MAIN-PARA.",
                        "    DISPLAY A.", "    STOP RUN."}));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(diagnostics(r.err), (std::vector<std::string>{"4:3"})) << r.err;
    EXPECT_NE(r.err.find("SRC.cob:4: error: 3 word missing or not expected here: DIVISION\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.generated, fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P2."}) + kBanner +
                               fixed({"AUTHOR. SOMEONE", "    ELSE.", "ENVIRONMENT DIVISION.",
                                      "CONFIGURATION SECTION.", "SOURCE-COMPUTER.  IBM-PC.",
                                      "OBJECT-COMPUTER.  IBM-PC.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.",
                                      "SELECT F1 ASSIGN TO \"f1.txt\".", "DATA DIVISION.", "FILE SECTION.", "FD F1.",
                                      "01 F1-REC PIC X(10).", "    WORKING-STORAGE SECTION.",
                                      "01 A PIC X VALUE \"Z\".", "PROCEDURE DIVISION."}));
    EXPECT_NE(r.err.find("ybrw: phase SP belongs to a component this system does not have"), std::string::npos)
        << r.err;
    EXPECT_TRUE(cobc_accepts("OUT.cob"));
}

// Without component S nothing is generated but the banner; headers the
// source lacks stay missing and the scanner issues no diagnostic.
TEST_F(Scanner, WithoutComponentSOnlyTheBannerIsAdded) {
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P3.", "DATA DIVISION.",
                                "WORKING-STORAGE SECTION.", "01 A PIC X.", "PROCEDURE DIVISION.", "    STOP RUN."});
    Outcome r = ybrw(source, "2000");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(diagnostics(r.err).empty()) << r.err;
    std::string expected = source;
    expected.insert(expected.find("       DATA"), kBanner + fixed({"ENVIRONMENT DIVISION.", "CONFIGURATION SECTION.",
                                                                 "SOURCE-COMPUTER.  IBM-PC.",
                                                                 "OBJECT-COMPUTER.  IBM-PC."}));
    EXPECT_EQ(r.generated, expected);
}

// SPECIAL-NAMES: a "literal IS name" clause is taken out of the program (the
// report writer keeps it), the rest passes on; CURRENCY and DECIMAL-POINT
// stay. The program still compiles.
TEST_F(Scanner, SpecialNamesLiteralClausesAreTakenOut) {
    Outcome r = ybrw(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P4.", "ENVIRONMENT DIVISION.",
                        "CONFIGURATION SECTION.", "SPECIAL-NAMES.", "    \"A\" IS CODE-A", "    \"B\" IS CODE-B",
                        "    CURRENCY SIGN IS \"#\"", "    DECIMAL-POINT IS COMMA.", "DATA DIVISION.",
                        "WORKING-STORAGE SECTION.", "01 A PIC 9V9 VALUE 1,5.", "PROCEDURE DIVISION.",
                        "    DISPLAY A.", "    STOP RUN."}));
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.generated.find("CODE-A"), std::string::npos) << r.generated;
    EXPECT_NE(r.generated.find("SPECIAL-NAMES.\n           CURRENCY SIGN IS \"#\"\n           DECIMAL-POINT IS COMMA.\n"),
              std::string::npos)
        << r.generated;
    std::string messages;
    EXPECT_TRUE(cobc_accepts("OUT.cob", &messages)) << messages << r.generated;
}

// LINKAGE records become the USING phrase of a PROCEDURE DIVISION header
// that has none (diagnostic 16, a warning), the REDEFINES record left out.
TEST_F(Scanner, LinkageRecordsMakeTheUsingPhrase) {
    Outcome r = ybrw(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P5.", "DATA DIVISION.", "LINKAGE SECTION.",
                        "01 L1 PIC X.", "01 L2 REDEFINES L1 PIC 9.", "01 L3 PIC X(3).", "PROCEDURE DIVISION.",
                        "    GOBACK."}));
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(diagnostics(r.err), (std::vector<std::string>{"8:16"})) << r.err;
    EXPECT_NE(r.generated.find("PROCEDURE DIVISION USING   L1  L3."), std::string::npos) << r.generated;
    EXPECT_TRUE(cobc_accepts("OUT.cob"));
}

// An EXEC ... END-EXEC block among the data entries is passed on as it
// stands and the scan goes on after it.
TEST_F(Scanner, ExecBlocksArePassedOn) {
    Outcome r = ybrw(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P8.", "DATA DIVISION.", "WORKING-STORAGE SECTION.",
                           "01 A PIC X.", "EXEC SQL INCLUDE SQLCA END-EXEC.", "01 B PIC X.", "PROCEDURE DIVISION.",
                           "    STOP RUN."}));
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_TRUE(diagnostics(r.err).empty()) << r.err;
    EXPECT_NE(r.generated.find("       EXEC SQL INCLUDE SQLCA END-EXEC.\n       01 B PIC X.\n"), std::string::npos)
        << r.generated;
}

// A misplaced header is passed on with diagnostic 2 and the sentences after
// it are dropped up to the next header; a missing period gets diagnostic 5.
TEST_F(Scanner, MisplacedHeadersAndMissingPeriods) {
    Outcome r = ybrw(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P6.", "ENVIRONMENT DIVISION.", "AUTHOR. X.",
                        "    MORE TEXT.", "DATA DIVISION", "WORKING-STORAGE SECTION.", "01 A PIC X.",
                        "PROCEDURE DIVISION.", "    STOP RUN."}));
    EXPECT_EQ(diagnostics(r.err), (std::vector<std::string>{"4:2", "6:5"})) << r.err;
    EXPECT_NE(r.err.find("SRC.cob:4: error: 2 AUTHOR is not allowed here\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.generated.find("MORE TEXT"), std::string::npos) << r.generated;
    EXPECT_NE(r.generated.find("DATA DIVISION.\n"), std::string::npos) << r.generated;
}

// An empty WORKING-STORAGE SECTION followed straight by the REPORT SECTION
// or the LINKAGE SECTION: the header after it is taken as a header (no
// diagnostic 17, not passed on as text), and the report data still lands
// in WORKING-STORAGE, ahead of the LINKAGE SECTION.
TEST_F(Scanner, EmptyWorkingStorageIsFollowedByTheNextSection) {
    const std::vector<std::string> report = {"REPORT SECTION.", "RD SALES.", "01 D TYPE DETAIL LINE PLUS 1.",
                                             "    02 COLUMN 1 PIC X VALUE \"A\"."};
    const std::vector<std::string> linkage = {"LINKAGE SECTION.", "01 L-X PIC X."};
    struct Case {
        std::vector<std::string> after_ws;
        std::string procedure;
    };
    const Case cases[] = {{report, "PROCEDURE DIVISION."}, {{}, "PROCEDURE DIVISION USING L-X."}};
    for (Case c : cases) {
        if (c.after_ws.empty()) {
            c.after_ws = linkage;
            c.after_ws.insert(c.after_ws.end(), report.begin(), report.end());
        }
        std::vector<std::string> lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. P9.", "ENVIRONMENT DIVISION.",
                                          "INPUT-OUTPUT SECTION.", "FILE-CONTROL.",
                                          "    SELECT PRT ASSIGN TO \"out.txt\".", "DATA DIVISION.",
                                          "FILE SECTION.", "FD PRT REPORT IS SALES.", "WORKING-STORAGE SECTION."};
        lines.insert(lines.end(), c.after_ws.begin(), c.after_ws.end());
        lines.insert(lines.end(), {c.procedure, "    STOP RUN."});
        std::string source;
        for (const std::string& line : lines) source += "       " + line + "\n";
        Outcome r = ybrw(source, "2000");
        SCOPED_TRACE(c.procedure);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err.find(": error: "), std::string::npos) << r.err;
        EXPECT_EQ(r.generated.find("REPORT SECTION"), std::string::npos) << r.generated;
        size_t data = r.generated.find("R--WSDA");
        EXPECT_LT(r.generated.find("WORKING-STORAGE SECTION."), data);
        EXPECT_LT(data, r.generated.find(c.after_ws == report ? "PROCEDURE DIVISION" : "LINKAGE SECTION."));
        std::string messages;
        EXPECT_TRUE(cobc_accepts("OUT.cob", &messages)) << messages << r.generated;
    }
}

// A run that ends at a component this system lacks has exit status 4; with
// errors in the source it is 1, and the program's text is kept.
TEST_F(Scanner, ExitStatusTellsABadSourceFromAMissingModule) {
    std::string good = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. P7.", "PROCEDURE DIVISION.", "    STOP RUN."});
    EXPECT_EQ(ybrw(good).exit_code, 4);
    EXPECT_EQ(ybrw(good, "2000").exit_code, 0);
    std::string bad = fixed({"IDENTIFICATION", "PROGRAM-ID. P7.", "PROCEDURE DIVISION.", "    STOP RUN."});
    Outcome r = ybrw(bad);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.generated.find("PROGRAM-ID. P7."), std::string::npos);
}

}  // namespace
}  // namespace ybrw::analysis::test
