// Conditional-compilation directives of the COBOL compiler (">>DEFINE",
// ">>IF", ">>ELSE", ">>END-IF", and "$SET", "$IF", "$ELSE", "$END" in the
// indicator column) pass through ybrw to cobc as directive lines, in their
// places among the lines around them, so that cobc compiles only the branch
// the program selects: also where ybrw replaces the statement or header next
// to them (a GENERATE, a TERMINATE, the REPORT SECTION header). Each source
// goes through ybrw, cobc and a run; the run's DISPLAY lines and the report's
// lines show which branch was compiled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using qvtest::printed_lines;
using Lines = std::vector<std::string>;

// A report program: `defines` before the IDENTIFICATION DIVISION,
// `storage` as its WORKING-STORAGE (W-N and W-A, printed by the detail line
// DL), `procedure` as its PROCEDURE DIVISION, which opens PRN and initiates
// R before it and displays W-N and W-A after it.
std::string report_program(const std::string& defines, const std::string& storage, const std::string& procedure) {
    return defines + qvtest::program_head("DIRS", "REPORT IS R", "ORGANIZATION IS LINE SEQUENTIAL") + storage +
           "       REPORT SECTION.\n"
           "       RD  R PAGE LIMIT 20 LINES HEADING 1 FIRST DETAIL 1.\n"
           "       01  DL TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 1 PIC 99 SOURCE W-N.\n"
           "           02  COLUMN 4 PIC X SOURCE W-A.\n"
           "       PROCEDURE DIVISION.\n"
           "           OPEN OUTPUT PRN\n"
           "           INITIATE R.\n" +
           procedure +
           "           DISPLAY \"W-N \" W-N \" \" W-A.\n"
           "           STOP RUN.\n";
}

const std::string kStorage = "       01  W-N   PIC 99 VALUE 0.\n"
                             "       01  W-A   PIC X VALUE \"-\".\n";
const std::string kDefineB = "       >>DEFINE MODE AS 'B'\n";

struct DirectiveCase {
    const char* name;
    std::string source;
    Lines displayed;
    Lines printed;
};

const DirectiveCase kCases[] = {
    // The branch decides a value the report prints.
    {"IfElseAroundAStatement",
     report_program("", kStorage,
                    "       >>DEFINE RUNMODE AS 'PROD'\n"
                    "       >>IF RUNMODE = 'PROD'\n"
                    "           MOVE 1 TO W-N\n"
                    "       >>ELSE\n"
                    "           MOVE 2 TO W-N\n"
                    "       >>END-IF\n"
                    "           GENERATE DL TERMINATE R CLOSE PRN.\n"),
     {"W-N 01 -"},
     {"01 -"}},
    // GENERATE and TERMINATE are replaced by ybrw: the directives before
    // and after them stay in their places.
    {"IfElseAroundGenerate",
     report_program(kDefineB, kStorage,
                    "           MOVE 5 TO W-N\n"
                    "       >>IF MODE = 'A'\n"
                    "           GENERATE DL\n"
                    "       >>ELSE\n"
                    "           MOVE 6 TO W-N GENERATE DL GENERATE DL\n"
                    "       >>END-IF\n"
                    "           TERMINATE R CLOSE PRN.\n"),
     {"W-N 06 -"},
     {"06 -", "06 -"}},
    // Data entries chosen by the branch, the last directive just before the
    // REPORT SECTION header that ybrw replaces with its own data.
    {"IfElseInWorkingStorage",
     report_program(kDefineB,
                    "       >>IF MODE = 'A'\n"
                    "       01  W-N   PIC 99 VALUE 10.\n"
                    "       >>ELSE\n"
                    "       01  W-N   PIC 99 VALUE 20.\n"
                    "       >>END-IF\n"
                    "       >>IF MODE = 'A'\n"
                    "       01  W-A   PIC X VALUE \"A\".\n"
                    "       >>ELSE\n"
                    "       01  W-A   PIC X VALUE \"B\".\n"
                    "       >>END-IF\n",
                    "           GENERATE DL.\n"
                    "       >>IF MODE = 'A'\n"
                    "           DISPLAY \"MODE A\"\n"
                    "       >>ELSE\n"
                    "           DISPLAY \"MODE B\"\n"
                    "       >>END-IF\n"
                    "           TERMINATE R CLOSE PRN.\n"),
     {"MODE B", "W-N 20 B"},
     {"20 B"}},
    // The same directives in the indicator column's "$" form.
    {"DollarIfElse",
     report_program("      $SET CONSTANT MODE \"B\"\n", kStorage,
                    "      $IF MODE = \"B\"\n"
                    "           MOVE 1 TO W-N\n"
                    "      $ELSE\n"
                    "           MOVE 2 TO W-N\n"
                    "      $END\n"
                    "           GENERATE DL TERMINATE R CLOSE PRN.\n"),
     {"W-N 01 -"},
     {"01 -"}},
    // "$SET SOURCEFORMAT" switches to free format and back (the value in
    // quotes, lower case after a blank, in parentheses; the free-format "$"
    // line indented): a free line in columns 1 to 6 is program text, and the
    // fixed lines after the switch back are read from column 8 again.
    {"DollarSetSourceFormat",
     report_program("", kStorage,
                    "      $SET SOURCEFORMAT\"FREE\"\n"
                    "MOVE 3 TO W-N\n"
                    "   $SET SOURCEFORMAT \"fixed\"\n"
                    "           GENERATE DL\n"
                    "      $SET SOURCEFORMAT(FREE)\n"
                    "MOVE \"F\" TO W-A\n"
                    "$SET SOURCEFORMAT'FIXED'\n"
                    "           GENERATE DL TERMINATE R CLOSE PRN.\n"),
     {"W-N 03 F"},
     {"03 -", "03 F"}},
    // Names and values of the program's own directives are never read as
    // ybrw's option words, though they begin like them (RW...); a ">>SET"
    // whose only option ybrw takes out goes with it.
    {"OptionLikeNamesInDirectives",
     report_program("       >>DEFINE RW-MODE AS 'B'\n       >>SET RW\n", kStorage,
                    "       >>IF RW-MODE = 'B'\n"
                    "           MOVE 3 TO W-N\n"
                    "       >>END-IF\n"
                    "           GENERATE DL TERMINATE R CLOSE PRN.\n"),
     {"W-N 03 -"},
     {"03 -"}},
    // A program without a report is copied with its directives too.
    {"IfElseWithoutAReport",
     "       >>DEFINE MODE AS 'B'\n"
     "       IDENTIFICATION DIVISION.\n"
     "       PROGRAM-ID. PLAIN.\n"
     "       DATA DIVISION.\n"
     "       WORKING-STORAGE SECTION.\n"
     "       >>IF MODE = 'A'\n"
     "       01  W-N   PIC 99 VALUE 10.\n"
     "       >>ELSE\n"
     "       01  W-N   PIC 99 VALUE 20.\n"
     "       >>END-IF\n"
     "       PROCEDURE DIVISION.\n"
     "       >>IF MODE = 'A'\n"
     "           DISPLAY \"MODE A\"\n"
     "       >>ELSE\n"
     "           DISPLAY \"MODE B\"\n"
     "       >>END-IF\n"
     "           DISPLAY \"W-N \" W-N.\n"
     "           STOP RUN.\n",
     {"MODE B", "W-N 20"},
     {}},
};

class CompilerDirectives : public qvtest::Precompiled, public ::testing::WithParamInterface<DirectiveCase> {};

TEST_P(CompilerDirectives, CompileOnlyTheSelectedBranch) {
    const DirectiveCase& c = GetParam();
    auto ran = build_and_run("dirs", c.source);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(qvtest::lines_of(ran.out), c.displayed);
    EXPECT_EQ(printed_lines(report()), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompilerDirectives, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DirectiveCase>& info) { return std::string(info.param.name); });

}  // namespace
