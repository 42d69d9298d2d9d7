// Styles and report files end to end, each case a source of reports/ (with
// its printer file <case>.rwp as LASER.RWP) through ybrw, cobc and the run:
// the report file must equal reports/<case>.txt, and what the run displays
// reports/<case>.stdout. Here: styles whose begin or end gives no codes
// beside the file's and the report's, OPEN and CLOSE statements naming
// several files and modes, a DEFERRED printer file without a page buffer of
// its own, two DEFERRED files, a field left out at the end of a styled line, a printer file
// with an error in one statement, and the outcome
// a test handler keeps for a report statement refused at run time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

namespace fs = std::filesystem;

// Form feeds, escapes and other control bytes shown as <hex>.
std::string shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n' || (c >= ' ' && c < 0x7f)) {
            out += char(c);
        } else {
            static const char digits[] = "0123456789ABCDEF";
            out += std::string("<") + digits[c >> 4] + digits[c & 15] + ">";
        }
    }
    return out;
}

class ReportFiles : public qvtest::Precompiled {
protected:
    // The case's source with each clause of `changes` replaced, through
    // ybrw, cobc and the run; the run's result.
    qvtest::RunResult run_case(const std::string& name, const std::string& base,
                               const std::vector<std::pair<std::string, std::string>>& changes = {}) {
        std::string text = qvtest::read_file(cases / (base + ".cob"));
        for (const auto& [clause, replacement] : changes) {
            const size_t at = text.find(clause);
            EXPECT_NE(at, std::string::npos) << clause;
            if (at != std::string::npos) text.replace(at, clause.size(), replacement);
        }
        if (fs::exists(cases / (base + ".rwp")))
            fs::copy_file(cases / (base + ".rwp"), dir / "LASER.RWP", fs::copy_options::overwrite_existing);
        qvtest::write_file(dir / (name + ".cob"), text);
        fs::remove(dir / "report.out");
        auto r = ybrw(name);
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        if (r.exit_code != 0) return {};
        auto compiled = cobc({"-x", "-debug", "-Wall", "-I", support.string(), "-o", name}, name + ".cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err << qvtest::read_file(dir / (name + ".cbl"));
        EXPECT_EQ(compiled.err, "") << "cobc warns";
        if (compiled.exit_code != 0) return {};
        auto ran = run_program(name, (support / "modules").string());
        EXPECT_EQ(ran.exit_code, 0) << ran.out << ran.err;
        return ran;
    }
    // The report file against reports/<page>.txt, what the run displayed
    // against reports/<page>.stdout (nothing when there is none).
    void expect_pages(const qvtest::RunResult& ran, const std::string& page) {
        EXPECT_EQ(shown(report()), shown(qvtest::read_file(cases / (page + ".txt"))));
        const fs::path displayed = cases / (page + ".stdout");
        EXPECT_EQ(ran.out, fs::exists(displayed) ? qvtest::read_file(displayed) : "");
        EXPECT_EQ(ran.err, "");
    }
};

// Styles of the file and of the report around items whose style gives no
// begin codes (CUT has ENDS only, NORMAL is the class member in effect) or
// no end codes (MARK, ALT-FONT's end is NORMAL's begin): each item's end
// answers its own begin, so the report's end codes and then the file's
// close the report. The file's and the report's styles may be one-sided
// too (TOP has ENDS only, HEAD BEGINS only). Under TYPE IS TEST the same
// stack gives the test codes.
TEST_F(ReportFiles, EveryStyleEndClosesItsOwnBegin) {
    expect_pages(run_case("style_ends", "style_ends"), "style_ends");
    expect_pages(run_case("style_ends_one_sided", "style_ends",
                          {{"STYLE BOLD", "STYLE TOP"}, {"STYLE UNDERLINE", "STYLE HEAD"}}),
                 "style_ends_one_sided");
    expect_pages(run_case("style_ends_test", "style_ends",
                          {{"TYPE IS LASER", "TYPE IS TEST"},
                           {"STYLE BOLD", "STYLE FILE-BOLD"},
                           {"STYLE UNDERLINE", "STYLE REPT-UNDR"}}),
                 "style_ends_test");
}

// The printer TEST on a file with a page buffer, whose styles are resolved
// as the pages print: the test codes stand in the line as they do on a file
// without one, bytes without the delimiters of a literal.
TEST_F(ReportFiles, TestCodesOnAPageBufferAreBytesOfTheLine) {
    expect_pages(run_case("test_codes_buffer", "test_codes_buffer"), "test_codes_buffer");
}

// OPEN with several modes and files, report files of their own and handled
// ones, styled, beside ordinary files; CLOSE with the phrases cobc takes.
TEST_F(ReportFiles, OpenAndCloseListsKeepEveryFileAndMode) {
    expect_pages(run_case("open_lists", "open_lists"), "open_lists");
}

// DEFERRED on a file without PAGE BUFFER, a file of its own: the escape
// forms are resolved as the pages print, never left in the file; SET LINE
// and SET COLUMN lay lines beside others as with PAGE BUFFER.
TEST_F(ReportFiles, DeferredStylesAreResolvedWithoutPageBuffer) {
    expect_pages(run_case("deferred_plain", "deferred_styles",
                          {{"               WITH PAGE BUFFER\n", "               ORGANIZATION IS LINE SEQUENTIAL\n"},
                           {"           SET LINE UP BY 2.\n           SET COLUMN TO 20.\n", ""},
                           {"           SET COLUMN LEFT BY 20.\n", ""}}),
                 "deferred_plain");
    expect_pages(run_case("deferred_unbuffered", "deferred_styles", {{"               WITH PAGE BUFFER\n", ""}}),
                 "deferred_styles");
}

// Two report files with DEFERRED styles written in turn: each resolves its
// escape forms against a printer and style stack of its own, so neither
// ends the other's styles (no "style stack exhausted") and each prints
// its codes.
TEST_F(ReportFiles, TwoDeferredFilesKeepTheirOwnStyles) {
    expect_pages(run_case("deferred_two_files", "deferred_two_files"), "deferred_two_files");
    EXPECT_EQ(qvtest::read_file(dir / "second.out"), "<B>TWO</B> 1\n<B>TWO</B> 2\n");
}

// A DETAIL group in a class style around an item of the same style: the
// item's style is noted as in force already (331), its end gives no codes,
// so the rest of the line stays in the group's style, and the group's end
// gives NORMAL's code.
TEST_F(ReportFiles, SameClassStyleInsideAStyledGroupKeepsTheGroupsStyle) {
    expect_pages(run_case("nested_class_styles", "nested_class_styles"), "nested_class_styles");
    auto r = ybrw("nested_class_styles");
    EXPECT_EQ(qvtest::lines_starting(r.err, "nested_class_styles.cob:23:"),
              std::vector<std::string>{"nested_class_styles.cob:23: warning: 331 style ALT-FONT is already in effect"})
        << r.err;
}

// A field left out when its condition does not hold, last in a line after
// a styled field: the line is cut after the styled field's end codes (the
// line's bytes count the codes, its columns do not), on a file whose styles
// are resolved as the pages print and on one whose codes are written as
// the line is built.
TEST_F(ReportFiles, LeftOutLastFieldAfterAStyledOne) {
    qvtest::write_file(dir / "LASER.RWP", "000010* LASER\n000020 STYLE BOLD BEGINS '<B>' ENDS '</B>'\n");
    for (const char* organization : {"WITH PAGE BUFFER TYPE IS LASER DEFERRED", "TYPE IS LASER DEFERRED",
                                     "WITH PAGE BUFFER TYPE IS LASER", "TYPE IS LASER"}) {
        SCOPED_TRACE(organization);
        auto ran = build_and_run("left_out", qvtest::program_head("LEFTOUT", "REPORT IS CUT", organization) +
                                                 "       01  W-I          PIC 9 VALUE 0.\n"
                                                 "       REPORT SECTION.\n"
                                                 "       RD  CUT.\n"
                                                 "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
                                                 "           02  COLUMN 1 PIC 9 SOURCE W-I STYLE BOLD.\n"
                                                 "           02  COLUMN 3 PIC X VALUE \"Z\" PRESENT WHEN W-I > 0.\n"
                                                 "       PROCEDURE DIVISION.\n"
                                                 "           OPEN OUTPUT PRN.\n"
                                                 "           INITIATE CUT.\n"
                                                 "           PERFORM VARYING W-I FROM 0 BY 1 UNTIL W-I > 2\n"
                                                 "               GENERATE D-LINE\n"
                                                 "           END-PERFORM.\n"
                                                 "           TERMINATE CUT.\n"
                                                 "           CLOSE PRN.\n"
                                                 "           STOP RUN.\n");
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(qvtest::printed_lines(report()),
                  (std::vector<std::string>{"<B>0</B>", "<B>1</B> Z", "<B>2</B> Z"}))
            << shown(report());
    }
}

// ENDS on a member of a class is refused once, at its record; the rest of
// the statement stands, so NORMAL's begin codes still end ALT-FONT.
TEST_F(ReportFiles, EndsOfAClassMemberIsOneError) {
    fs::copy_file(cases / "class_styles.cob", dir / "class_ends.cob");
    qvtest::write_file(dir / "LASER.RWP",
                       "000010* LASER\n"
                       "000020 CLASS FONT IS NORMAL ALT-FONT\n"
                       "000030 STYLE ALT-FONT BEGINS X'0E'\n"
                       "000040 STYLE NORMAL BEGINS X'0F' ENDS X'11'\n"
                       "000050 STYLE BOLD BEGINS '<B>' ENDS '</B>'\n");
    auto r = ybrw("class_ends");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(qvtest::lines_starting(r.err, "LASER.RWP"),
              std::vector<std::string>{"LASER.RWP:4: error: ENDS invalid for CLASS style"})
        << r.err;
    EXPECT_EQ(r.out.find("invalid syntax"), std::string::npos) << r.out;
}

// On a file the test handler writes, a report statement refused at run
// time (INITIATE of an active report: 12; GENERATE and TERMINATE after
// TERMINATE: 13) is the outcome its expected-error entry is compared with.
TEST_F(ReportFiles, RefusedStatementsAreTheTestHandlersOutcome) {
    auto ran = build_and_run("refused", qvtest::program_head("REFUSED", "REPORT IS CHECKED", "MODE IS TEST") +
                                            "       01  W-I          PIC 9 VALUE 7.\n"
                                            "       REPORT SECTION.\n"
                                            "       RD  CHECKED.\n"
                                            "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
                                            "           02  COLUMN 1  PIC 9 SOURCE W-I.\n"
                                            "       PROCEDURE DIVISION.\n"
                                            "           OPEN OUTPUT PRN.\n"
                                            "           INITIATE CHECKED.\n"
                                            "           INITIATE CHECKED ERROR 12.\n"
                                            "           GENERATE D-LINE ERROR 0.\n"
                                            "           TERMINATE CHECKED.\n"
                                            "           GENERATE D-LINE ERROR 13.\n"
                                            "           TERMINATE CHECKED ERROR 13.\n"
                                            "           CLOSE PRN.\n"
                                            "           STOP RUN.\n");
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(qvtest::lines_starting(ran.out, "EXPECTED"),
              (std::vector<std::string>{"EXPECTED ERROR 12: MATCH", "EXPECTED ERROR 00: MATCH",
                                        "EXPECTED ERROR 13: MATCH", "EXPECTED ERROR 13: MATCH"}))
        << ran.out;
    EXPECT_EQ(qvtest::printed_lines(report()), std::vector<std::string>{"7"});
}

}  // namespace
