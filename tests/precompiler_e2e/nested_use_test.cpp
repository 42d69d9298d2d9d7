// USE BEFORE REPORTING sections and GLOBAL reports across nested programs,
// end to end: each source through ybrw, cobc and a run. A USE section runs
// before its group is printed, whichever program's GENERATE prints it: the
// container's sections (GLOBAL or not) for its own groups of every type, a
// contained program's sections for its own report's groups. What cannot run
// is refused at its line: a contained program's USE GLOBAL (its container's
// procedures never perform it, and a contained program has no entry for its
// own programs' requests) and a GLOBAL report or report file of a contained
// program (its requests need such an entry too).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using qvtest::printed_lines;
using Lines = std::vector<std::string>;
using NestedUse = qvtest::Precompiled;

// One group of each type: REPORT HEADING RH, PAGE HEADING PH, CONTROL
// HEADING CH, DETAIL DE, CONTROL FOOTING CF, FINAL footing FF, PAGE FOOTING
// PF, REPORT FOOTING RF. Named <prefix>-RH ... <prefix>-RF.
std::string every_group_type(const std::string& prefix, const std::string& detail) {
    const std::string p = "       01  " + prefix + "-";
    return p + "RH TYPE REPORT HEADING LINE 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"RH\".\n" +
           p + "PH TYPE PAGE HEADING LINE PLUS 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"PH\".\n" +
           p + "CH TYPE CONTROL HEADING W-K LINE PLUS 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"CH\".\n"
               "           02  COLUMN 4  PIC 9 SOURCE W-K.\n" +
           "       01  " + detail + " TYPE DETAIL LINE PLUS 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"DE\".\n"
               "           02  COLUMN 4  PIC Z9 SOURCE W-N.\n" +
           p + "CF TYPE CONTROL FOOTING W-K LINE PLUS 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"CF\".\n"
               "           02  COLUMN 4  PIC 9 SOURCE W-K.\n" +
           p + "FF TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"FF\".\n" +
           p + "PF TYPE PAGE FOOTING LINE 19.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"PF\".\n" +
           p + "RF TYPE REPORT FOOTING LINE PLUS 1.\n"
               "           02  COLUMN 1  PIC X(2) VALUE \"RF\".\n";
}

const char kReportClauses[] =
    "           CONTROLS ARE FINAL W-K\n"
    "           PAGE LIMIT 20 LINES HEADING 1 FIRST DETAIL 3.\n";

// A USE section per group type, `global` on every second one: each notes
// its letter in W-SEEN; the CONTROL HEADING of W-K 2, the CONTROL FOOTING
// of W-K 1 and the DETAIL of W-N 3 are suppressed.
std::string use_sections(const std::string& prefix, const std::string& detail, bool global) {
    struct Use {
        std::string group;
        char letter;
        std::string extra;
    };
    const std::vector<Use> uses = {
        {prefix + "-RH", 'R', ""},
        {prefix + "-PH", 'P', ""},
        {prefix + "-CH", 'H', "           IF W-K = 2 MOVE 1 TO PRINT-SWITCH.\n"},
        {detail, 'D', "           IF W-N = 3 MOVE 1 TO PRINT-SWITCH.\n"},
        {prefix + "-CF", 'C', "           IF W-K = 1 MOVE 1 TO PRINT-SWITCH.\n"},
        {prefix + "-FF", 'F', ""},
        {prefix + "-PF", 'Q', ""},
        {prefix + "-RF", 'E', ""},
    };
    std::string text = "       DECLARATIVES.\n";
    for (size_t n = 0; n < uses.size(); ++n) {
        const std::string section = "U-" + std::to_string(n);
        text += "       " + section + " SECTION.\n" + "           USE " +
                (global && n % 2 == 0 ? "GLOBAL " : "") + "BEFORE REPORTING " + uses[n].group + ".\n" +
                "       " + section + "-P.\n" +
                "           ADD 1 TO W-I\n"
                "           MOVE \"" + std::string(1, uses[n].letter) + "\" TO W-SEEN(W-I:1).\n" + uses[n].extra;
    }
    return text + "       END DECLARATIVES.\n";
}

const char kGenerateLoop[] =
    "           PERFORM 4 TIMES\n"
    "               ADD 1 TO W-N\n"
    "               IF W-N > 2 MOVE 2 TO W-K ELSE MOVE 1 TO W-K END-IF\n";

// The page of every_group_type after four details, W-K 1 1 2 2, with the
// suppressions of use_sections.
const Lines kEveryTypePage = {"RH", "PH", "CH 1", "DE  1", "DE  2", "DE  4", "CF 2", "FF", "PF", "RF"};

// The letters of the USE sections that ran, in sorted order: each heading
// and footing once, CH and CF once for each value of W-K, D for each
// GENERATE, suppressed or not.
std::string sorted(std::string letters) {
    std::sort(letters.begin(), letters.end());
    return letters;
}
const std::string kEveryTypeRuns = sorted("RPHHDDDDCCFQE");

std::string seen_of(const std::string& out) {
    const std::string head = "SEEN ";
    const size_t at = out.find(head);
    if (at == std::string::npos) return "<no SEEN line>";
    std::string seen = out.substr(at + head.size());
    seen.erase(seen.find_last_not_of(" \n") + 1);
    return seen;
}

// The container's USE sections, GLOBAL and not, for its own GLOBAL report's
// groups of every type run when a contained program without reports
// INITIATEs, GENERATEs and TERMINATEs the report.
TEST_F(NestedUse, ContainersSectionsRunForEveryGroupTypeGeneratedInside) {
    const std::string source = qvtest::program_head("OUTER", "REPORT IS GL") +
                               "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
                               "       01  W-K          PIC 9 VALUE 0 GLOBAL.\n"
                               "       01  W-I          PIC 99 VALUE 0 GLOBAL.\n"
                               "       01  W-SEEN       PIC X(30) VALUE SPACES GLOBAL.\n"
                               "       REPORT SECTION.\n"
                               "       RD  GL IS GLOBAL\n" +
                               kReportClauses + every_group_type("G", "G-DE") +
                               "       PROCEDURE DIVISION.\n" + use_sections("G", "G-DE", true) +
                               "       MAIN-S SECTION.\n"
                               "           OPEN OUTPUT PRN.\n"
                               "           CALL \"INNER\".\n"
                               "           CLOSE PRN.\n"
                               "           DISPLAY \"SEEN \" W-SEEN.\n"
                               "           STOP RUN.\n"
                               "       IDENTIFICATION DIVISION.\n"
                               "       PROGRAM-ID. INNER.\n"
                               "       PROCEDURE DIVISION.\n"
                               "       I-MAIN SECTION.\n"
                               "           INITIATE GL.\n" +
                               kGenerateLoop +
                               "               GENERATE G-DE\n"
                               "           END-PERFORM.\n"
                               "           TERMINATE GL.\n"
                               "           GOBACK.\n"
                               "       END PROGRAM INNER.\n"
                               "       END PROGRAM OUTER.\n";
    auto ran = build_and_run("outeruse", source);
    ASSERT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
    EXPECT_EQ(sorted(seen_of(ran.out)), kEveryTypeRuns) << ran.out;
    EXPECT_EQ(printed_lines(report()), kEveryTypePage);
}

// A contained program with a REPORT SECTION of its own: its USE sections
// for its own report's groups of every type run, and the container's USE
// GLOBAL section for the container's GLOBAL DETAIL runs for the same
// program's GENERATE of it.
TEST_F(NestedUse, ContainedProgramsSectionsRunForItsOwnReport) {
    const std::string source = qvtest::program_head("OUTER", "REPORT IS GL") +
                               "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
                               "       01  W-I          PIC 99 VALUE 0 GLOBAL.\n"
                               "       01  W-SEEN       PIC X(30) VALUE SPACES GLOBAL.\n"
                               "       REPORT SECTION.\n"
                               "       RD  GL IS GLOBAL\n"
                               "           PAGE LIMIT 20 LINES HEADING 1 FIRST DETAIL 2.\n"
                               "       01  G-DE TYPE DETAIL LINE PLUS 1.\n"
                               "           02  COLUMN 1  PIC X(2) VALUE \"GD\".\n"
                               "           02  COLUMN 4  PIC Z9 SOURCE W-N.\n"
                               "       PROCEDURE DIVISION.\n"
                               "       DECLARATIVES.\n"
                               "       U-G SECTION.\n"
                               "           USE GLOBAL BEFORE REPORTING G-DE.\n"
                               "       U-G-P.\n"
                               "           ADD 1 TO W-I\n"
                               "           MOVE \"G\" TO W-SEEN(W-I:1).\n"
                               "           IF W-N = 2 MOVE 1 TO PRINT-SWITCH.\n"
                               "       END DECLARATIVES.\n"
                               "       MAIN-S SECTION.\n"
                               "           OPEN OUTPUT PRN.\n"
                               "           CALL \"INNER\".\n"
                               "           CLOSE PRN.\n"
                               "           DISPLAY \"SEEN \" W-SEEN.\n"
                               "           STOP RUN.\n"
                               "       IDENTIFICATION DIVISION.\n"
                               "       PROGRAM-ID. INNER.\n"
                               "       ENVIRONMENT DIVISION.\n"
                               "       INPUT-OUTPUT SECTION.\n"
                               "       FILE-CONTROL.\n"
                               "           SELECT IPR ASSIGN TO \"inner.out\".\n"
                               "       DATA DIVISION.\n"
                               "       FILE SECTION.\n"
                               "       FD  IPR\n"
                               "           REPORT IS IR.\n"
                               "       WORKING-STORAGE SECTION.\n"
                               "       01  W-K          PIC 9 VALUE 0.\n"
                               "       REPORT SECTION.\n"
                               "       RD  IR\n" +
                               kReportClauses + every_group_type("I", "I-DE") +
                               "       PROCEDURE DIVISION.\n" + use_sections("I", "I-DE", false) +
                               "       I-MAIN SECTION.\n"
                               "           OPEN OUTPUT IPR.\n"
                               "           INITIATE GL IR.\n" +
                               kGenerateLoop +
                               "               GENERATE G-DE\n"
                               "               GENERATE I-DE\n"
                               "           END-PERFORM.\n"
                               "           TERMINATE GL IR.\n"
                               "           CLOSE IPR.\n"
                               "           GOBACK.\n"
                               "       END PROGRAM INNER.\n"
                               "       END PROGRAM OUTER.\n";
    auto ran = build_and_run("inneruse", source);
    ASSERT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
    EXPECT_EQ(sorted(seen_of(ran.out)), sorted(kEveryTypeRuns + "GGGG")) << ran.out;
    EXPECT_EQ(printed_lines(report()), (Lines{"GD  1", "GD  3", "GD  4"}));
    EXPECT_EQ(printed_lines(qvtest::read_file(dir / "inner.out")), kEveryTypePage);
}

// What a contained program (with a REPORT SECTION of its own) cannot have:
// a USE GLOBAL section, whichever group it names (the container's groups of
// any type, its own), a USE naming a group it does not describe, a GLOBAL
// report. Each was accepted (status 0) and then dropped silently or refused
// by cobc ("ENTRY is invalid in nested program").
TEST_F(NestedUse, WhatAContainedProgramCannotServeIsRefusedAtItsLine) {
    struct Case {
        std::string use;       // the USE sentence, empty for none
        bool global_report;    // the contained program's RD IS GLOBAL
        bool global_file;      // its report file GLOBAL, printed by the handler
        std::string expected;  // the diagnostic, the line of `at`
        std::string at;
    };
    const std::vector<Case> cases = {
        {"USE GLOBAL BEFORE REPORTING G-CF.", false, false, "error: 140 ", "USE GLOBAL"},
        {"USE GLOBAL BEFORE REPORTING G-PH.", false, false, "error: 140 ", "USE GLOBAL"},
        {"USE GLOBAL BEFORE REPORTING G-CH.", false, false, "error: 140 ", "USE GLOBAL"},
        {"USE GLOBAL BEFORE REPORTING G-RF.", false, false, "error: 140 ", "USE GLOBAL"},
        {"USE GLOBAL BEFORE REPORTING G-DE.", false, false, "error: 140 ", "USE GLOBAL"},
        {"USE GLOBAL BEFORE REPORTING I-D.", false, false, "error: 140 ", "USE GLOBAL"},
        {"USE BEFORE REPORTING G-CF.", false, false, "error: 135 ", "USE BEFORE"},
        {"", true, false, "error: 147 ", "RD  IR"},
        {"", false, true, "error: 147 ", "FD  IPR"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(!c.use.empty() ? c.use : c.global_report ? "GLOBAL report" : "GLOBAL file");
        const std::string name = "refused" + std::to_string(++n);
        const std::string declaratives =
            c.use.empty() ? ""
                          : "       DECLARATIVES.\n"
                            "       U-X SECTION.\n"
                            "           " + c.use + "\n"
                            "       U-X-P.\n"
                            "           ADD 1 TO W-I.\n"
                            "       END DECLARATIVES.\n";
        const std::string source = qvtest::program_head("OUTER", "REPORT IS GL") +
                                   "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
                                   "       01  W-K          PIC 9 VALUE 0 GLOBAL.\n"
                                   "       01  W-I          PIC 99 VALUE 0 GLOBAL.\n"
                                   "       REPORT SECTION.\n"
                                   "       RD  GL IS GLOBAL\n" +
                                   kReportClauses + every_group_type("G", "G-DE") +
                                   "       PROCEDURE DIVISION.\n"
                                   "       MAIN-S SECTION.\n"
                                   "           OPEN OUTPUT PRN.\n"
                                   "           CALL \"INNER\".\n"
                                   "           CLOSE PRN.\n"
                                   "           STOP RUN.\n"
                                   "       IDENTIFICATION DIVISION.\n"
                                   "       PROGRAM-ID. INNER.\n"
                                   "       ENVIRONMENT DIVISION.\n"
                                   "       INPUT-OUTPUT SECTION.\n"
                                   "       FILE-CONTROL.\n"
                                   "           SELECT IPR ASSIGN TO \"inner.out\"" +
                                   (c.global_file ? "\n               MODE IS PRNT" : "") + ".\n"
                                   "       DATA DIVISION.\n"
                                   "       FILE SECTION.\n"
                                   "       FD  IPR" + (c.global_file ? " IS GLOBAL" : "") + "\n"
                                   "           REPORT IS IR.\n"
                                   "       WORKING-STORAGE SECTION.\n"
                                   "       REPORT SECTION.\n"
                                   "       RD  IR" + (c.global_report ? " IS GLOBAL" : "") + "\n"
                                   "           PAGE LIMIT 10 LINES.\n"
                                   "       01  I-D TYPE DETAIL LINE PLUS 1.\n"
                                   "           02  COLUMN 1  PIC X(2) VALUE \"ID\".\n"
                                   "       PROCEDURE DIVISION.\n" + declaratives +
                                   "       I-MAIN SECTION.\n"
                                   "           OPEN OUTPUT IPR.\n"
                                   "           INITIATE GL IR.\n"
                                   "           GENERATE G-DE.\n"
                                   "           GENERATE I-D.\n"
                                   "           TERMINATE GL IR.\n"
                                   "           CLOSE IPR.\n"
                                   "           GOBACK.\n" +
                                   (c.global_report || c.global_file
                                        ? std::string("       IDENTIFICATION DIVISION.\n"
                                                      "       PROGRAM-ID. INNER2.\n"
                                                      "       PROCEDURE DIVISION.\n") +
                                              (c.global_report ? "           GENERATE I-D.\n"
                                                               : "           CLOSE IPR.\n") +
                                              "           GOBACK.\n"
                                              "       END PROGRAM INNER2.\n"
                                        : std::string()) +
                                   "       END PROGRAM INNER.\n"
                                   "       END PROGRAM OUTER.\n";
        qvtest::write_file(dir / (name + ".cob"), source);
        const size_t at = source.find(c.at, source.find("PROGRAM-ID. INNER."));
        ASSERT_NE(at, std::string::npos);
        const long line = std::count(source.begin(), source.begin() + long(at), '\n') + 1;
        auto r = ybrw(name);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_NE(r.err.find(name + ".cob:" + std::to_string(line) + ": " + c.expected), std::string::npos) << r.err;
    }
}

}  // namespace
