// Report statements out of order, end to end: a small report program through
// ybrw, cobc and a run. A statement the report's state does not allow is
// refused and reported at once on standard error, and the run goes on with
// what the report gathered: INITIATE of an active report (error 12), GENERATE
// or TERMINATE of a report that is not active (error 13). A DETAIL generated
// before INITIATE initiates the report and TERMINATE reports error 14, with
// CONTROLS as without. And the USE BEFORE REPORTING sections of a program that
// ends without STOP RUN run only when their group is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using qvtest::printed_lines;
using Lines = std::vector<std::string>;

const std::string kLineSequential = "ORGANIZATION IS LINE SEQUENTIAL";

// The report program: a page heading with the page number, a DETAIL with the
// count of GENERATEs, with `controls` a footing summing the counts; the
// statements are `steps`, one letter each: I INITIATE, G GENERATE (after
// counting), T TERMINATE.
std::string report_program(bool controls, const std::string& steps) {
    std::string text =
        qvtest::program_head("STMTS", "REPORT IS RPT", kLineSequential) +
        "       01  W-K          PIC X VALUE \"A\".\n"
        "       01  W-N          PIC 99 VALUE 0.\n"
        "       REPORT SECTION.\n"
        "       RD  RPT\n";
    if (controls) text += "           CONTROLS ARE W-K\n";
    text +=
        "           PAGE LIMIT 20.\n"
        "       01  TYPE PAGE HEADING LINE 1.\n"
        "           02  COLUMN 1  PIC X(4) VALUE \"HEAD\".\n"
        "           02  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n";
    if (controls)
        text +=
            "       01  TYPE CONTROL FOOTING W-K LINE PLUS 1.\n"
            "           02  COLUMN 1  PIC X(3) VALUE \"SUM\".\n"
            "           02  COLUMN 5  PIC 999 SUM W-N.\n";
    text +=
        "       PROCEDURE DIVISION.\n"
        "           OPEN OUTPUT PRN.\n";
    for (char step : steps) {
        if (step == 'I') text += "           INITIATE RPT.\n";
        if (step == 'G') text += "           ADD 1 TO W-N GENERATE D-LINE.\n";
        if (step == 'T') text += "           TERMINATE RPT.\n";
    }
    return text +
           "           CLOSE PRN.\n"
           "           STOP RUN.\n";
}

const char kError12[] = ">>REPORT WRITER RUN-TIME ERROR 12: INITIATE of a report already initiated was ignored\n";
const char kError13[] = ">>REPORT WRITER RUN-TIME ERROR 13: GENERATE or TERMINATE ignored: report not initiated\n";
const char kError14[] = ">>REPORT WRITER RUN-TIME ERROR 14: a DETAIL group was generated before INITIATE\n";

// A program's first lines up to its FILE SECTION header, with the report
// files PRA (a.out) and PRB (b.out).
std::string two_files_head(const std::string& id) {
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. " + id + ".\n"
           "       ENVIRONMENT DIVISION.\n"
           "       INPUT-OUTPUT SECTION.\n"
           "       FILE-CONTROL.\n"
           "           SELECT PRA ASSIGN TO \"a.out\" ORGANIZATION IS LINE SEQUENTIAL.\n"
           "           SELECT PRB ASSIGN TO \"b.out\" ORGANIZATION IS LINE SEQUENTIAL.\n"
           "       DATA DIVISION.\n"
           "       FILE SECTION.\n";
}

// The groups of report RX: a page heading with the page number, the DETAIL
// DX with an X and W-N.
const char kGroupsOfRx[] =
    "       01  TYPE PAGE HEADING LINE 1.\n"
    "           02  COLUMN 1  PIC X(5) VALUE \"HEADX\".\n"
    "           02  COLUMN 7  PIC Z9 SOURCE PAGE-COUNTER.\n"
    "       01  DX TYPE DETAIL LINE PLUS 1.\n"
    "           02  COLUMN 1  PIC X VALUE \"X\".\n"
    "           02  COLUMN 3  PIC 99 SOURCE W-N.\n";

using StatementErrors = qvtest::Precompiled;

// The statements in order, with CONTROLS or not; what standard error shows
// and the lines printed. Each case is a test of its own: each goes through
// ybrw, cobc and a run.
struct StatementCase {
    const char* steps;
    bool controls;
    std::string err;
    Lines printed;
};

const StatementCase kStatementCases[] = {
    // The second INITIATE keeps the page count and the sum: no second
    // heading, the footing sums both details.
    {"IGIGT", false, kError12, {"HEAD  1", "01", "02"}},
    {"IGIGT", true, kError12, {"HEAD  1", "01", "02", "SUM 003"}},
    {"IGTG", false, kError13, {"HEAD  1", "01"}},
    {"IGTG", true, kError13, {"HEAD  1", "01", "SUM 001"}},
    {"IGTT", true, kError13, {"HEAD  1", "01", "SUM 001"}},
    {"TIGT", true, kError13, {"HEAD  1", "01", "SUM 001"}},
    // A DETAIL before INITIATE is printed and reported at TERMINATE.
    {"GT", false, kError14, {"HEAD  1", "01"}},
    {"GT", true, kError14, {"HEAD  1", "01", "SUM 001"}},
    // After TERMINATE the report may be initiated again.
    {"IGTIGT", true, "", {"HEAD  1", "01", "SUM 001", "HEAD  1", "02", "SUM 002"}},
};

class RefusedStatements : public StatementErrors, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(RefusedStatements, AreReportedAndKeepWhatWasGathered) {
    const StatementCase& c = GetParam();
    auto ran = build_and_run("stmts", report_program(c.controls, c.steps));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(printed_lines(report()), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Steps, RefusedStatements, ::testing::ValuesIn(kStatementCases),
                         [](const ::testing::TestParamInfo<StatementCase>& info) {
                             return std::string(info.param.steps) + (info.param.controls ? "WithControls" : "");
                         });

// A program whose last statement is reached (no STOP RUN) ends there: the
// USE BEFORE REPORTING section moved behind the generated procedures runs
// once, for the one DETAIL printed, in a main program as in a called one.
TEST_F(StatementErrors, UseSectionsRunOnlyForTheirGroupWithoutStopRun) {
    const std::string program =
        qvtest::program_head("USES", "REPORT IS RPT", kLineSequential) +
        "       01  W-N          PIC 99 VALUE 1.\n"
        "       REPORT SECTION.\n"
        "       RD  RPT.\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       PROCEDURE DIVISION.\n"
        "       DECLARATIVES.\n"
        "       USE-D SECTION.\n"
        "           USE BEFORE REPORTING D-LINE.\n"
        "       USE-D-P.\n"
        "           DISPLAY \"USE PROCEDURE FOR 01\".\n"
        "       END DECLARATIVES.\n"
        "       MAIN SECTION.\n"
        "       M-1.\n"
        "           OPEN OUTPUT PRN.\n"
        "           INITIATE RPT.\n"
        "           GENERATE D-LINE.\n"
        "           TERMINATE RPT.\n"
        "           CLOSE PRN.\n";
    auto ran = build_and_run("uses", program);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "USE PROCEDURE FOR 01\n");
    EXPECT_EQ(printed_lines(report()), Lines{"01"});

    const std::string caller =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. CALLER.\n"
        "       PROCEDURE DIVISION.\n"
        "           CALL \"USES\"\n"
        "           DISPLAY \"BACK\"\n"
        "           STOP RUN.\n"
        "       END PROGRAM CALLER.\n";
    std::string two = program;
    two.replace(two.find("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. USES."), 0, caller);
    two += "       END PROGRAM USES.\n";
    ran = build_and_run("caller", two);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "USE PROCEDURE FOR 01\nBACK\n");
}

// One report that two FDs name: INITIATE prints it on the first of them, or
// on the file named after UPON, TERMINATE hands the file back, and the files
// close and open again as their own (OPEN EXTEND after CLOSE). A file whose FD
// does not name the report is refused after UPON (148).
TEST_F(StatementErrors, ReportOfTwoFilesPrintsOnTheFileChosen) {
    const std::string head =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. TWOFILES.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           SELECT PRA ASSIGN TO \"a.out\" ORGANIZATION IS LINE SEQUENTIAL.\n"
        "           SELECT PRB ASSIGN TO \"b.out\" ORGANIZATION IS LINE SEQUENTIAL.\n"
        "           SELECT PRC ASSIGN TO \"c.out\" ORGANIZATION IS LINE SEQUENTIAL.\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n"
        "       FD  PRA REPORT IS RPT.\n"
        "       FD  PRB REPORT IS RPT.\n"
        "       FD  PRC REPORT IS OTHER-RPT.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  W-N          PIC 99 VALUE 0.\n"
        "       REPORT SECTION.\n"
        "       RD  RPT PAGE LIMIT 20.\n"
        "       01  TYPE PAGE HEADING LINE 1.\n"
        "           02  COLUMN 1  PIC X(4) VALUE \"HEAD\".\n"
        "           02  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       RD  OTHER-RPT.\n"
        "       01  O-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       PROCEDURE DIVISION.\n"
        "           OPEN OUTPUT PRA PRB PRC.\n";
    const std::string body =
        "           INITIATE RPT.\n"
        "           ADD 1 TO W-N GENERATE D-LINE.\n"
        "           ADD 1 TO W-N GENERATE D-LINE.\n"
        "           TERMINATE RPT.\n"
        "           INITIATE RPT UPON PRB.\n"
        "           ADD 1 TO W-N GENERATE D-LINE.\n"
        "           TERMINATE RPT.\n"
        "           INITIATE RPT.\n"
        "           ADD 1 TO W-N GENERATE D-LINE.\n"
        "           TERMINATE RPT.\n"
        "           CLOSE PRA PRB PRC.\n"
        "           OPEN EXTEND PRA.\n"
        "           INITIATE RPT.\n"
        "           ADD 1 TO W-N GENERATE D-LINE.\n"
        "           TERMINATE RPT.\n"
        "           CLOSE PRA.\n"
        "           STOP RUN.\n";
    auto ran = build_and_run("twofiles", head + body);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(qvtest::read_file(dir / "a.out"), "HEAD  1\n01\n02\n\fHEAD  1\n04\n\fHEAD  1\n05\n");
    EXPECT_EQ(qvtest::read_file(dir / "b.out"), "HEAD  1\n03\n");
    EXPECT_EQ(qvtest::read_file(dir / "c.out"), "");

    qvtest::write_file(dir / "upon.cob", head + "           INITIATE RPT UPON PRC.\n" + body);
    auto r = ybrw("upon");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("upon.cob:28: error: 148 "), std::string::npos) << r.err;
}

// The GENERATEs of DX and DY interleaved, each report terminated.
const std::string kInterleaved =
    "           ADD 1 TO W-N GENERATE DX.\n"
    "           ADD 1 TO W-N GENERATE DY.\n"
    "           ADD 1 TO W-N GENERATE DX.\n"
    "           ADD 1 TO W-N GENERATE DY.\n"
    "           TERMINATE RX.\n"
    "           ADD 1 TO W-N GENERATE DY.\n"
    "           TERMINATE RY.\n";

// Two reports that both FDs name, active at the same time with their
// GENERATEs interleaved: each prints on the file its own INITIATE chose (or
// both on the first FD), as two reports of one file do; the same when the
// first FD names one of them alone. A DETAIL generated
// before INITIATE prints on the first FD and is reported at TERMINATE (14),
// as for a report of one file; an INITIATE of the active report (12) keeps
// the file it prints on.
//
// Each case: the statements after the OPEN, what standard error shows, the
// files PRA and PRB as printed, and the reports the second FD names. Each
// case is a test of its own: each goes through ybrw, cobc and a run.
struct TwoFilesCase {
    const char* name;
    std::string steps;
    std::string err, a, b;
    const char* prb_names = " RY";
};

const TwoFilesCase kTwoFilesCases[] = {
    {"OwnFiles", "           INITIATE RX.\n           INITIATE RY UPON PRB.\n" + kInterleaved, "",
     "HEADX  1\nX 01\nX 03\n", "HEADY  1\nY 02\nY 04\nY 05\n"},
    {"OwnFilesUponFirst", "           INITIATE RY UPON PRA RX UPON PRB.\n" + kInterleaved, "",
     "HEADY  1\nY 02\nY 04\nY 05\n", "HEADX  1\nX 01\nX 03\n"},
    {"OneFile", "           INITIATE RX RY.\n" + kInterleaved, "",
     "HEADX  1\nX 01\n\fHEADY  1\nY 02\nX 03\nY 04\nY 05\n", ""},
    // RY is PRA's own report, RX is shared by PRA and PRB.
    {"WithAReportOfTheFirstFdAlone", "           INITIATE RX RY.\n" + kInterleaved, "",
     "HEADX  1\nX 01\n\fHEADY  1\nY 02\nX 03\nY 04\nY 05\n", "", ""},
    {"UponTheFdWithAReportOfItsOwn", "           INITIATE RX UPON PRA RY.\n" + kInterleaved, "",
     "HEADX  1\nX 01\n\fHEADY  1\nY 02\nX 03\nY 04\nY 05\n", "", ""},
    {"BeforeInitiate",
     "           ADD 1 TO W-N GENERATE DX.\n"
     "           ADD 1 TO W-N GENERATE DX.\n"
     "           TERMINATE RX.\n"
     "           INITIATE RX UPON PRB.\n"
     "           ADD 1 TO W-N GENERATE DX.\n"
     "           INITIATE RX UPON PRA.\n"
     "           ADD 1 TO W-N GENERATE DX.\n"
     "           TERMINATE RX.\n",
     std::string(kError14) + kError12, "HEADX  1\nX 01\nX 02\n", "HEADX  1\nX 03\nX 04\n"},
};

class TwoReportsOfTwoFiles : public StatementErrors, public ::testing::WithParamInterface<TwoFilesCase> {};

TEST_P(TwoReportsOfTwoFiles, PrintEachOnItsOwnFile) {
    const TwoFilesCase& c = GetParam();
    const std::string head = two_files_head("TWOREPS") +
                             "       FD  PRA REPORTS ARE RX RY.\n"
                             "       FD  PRB REPORTS ARE RX";
    const std::string rest =
        ".\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  W-N          PIC 99 VALUE 0.\n"
        "       REPORT SECTION.\n"
        "       RD  RX PAGE LIMIT 20.\n" +
        std::string(kGroupsOfRx) +
        "       RD  RY PAGE LIMIT 20.\n"
        "       01  TYPE PAGE HEADING LINE 1.\n"
        "           02  COLUMN 1  PIC X(5) VALUE \"HEADY\".\n"
        "           02  COLUMN 7  PIC Z9 SOURCE PAGE-COUNTER.\n"
        "       01  DY TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC X VALUE \"Y\".\n"
        "           02  COLUMN 3  PIC 99 SOURCE W-N.\n"
        "       PROCEDURE DIVISION.\n"
        "           OPEN OUTPUT PRA PRB.\n";
    auto ran = build_and_run("tworeps", head + c.prb_names + rest + c.steps +
                                            "           CLOSE PRA PRB.\n           STOP RUN.\n");
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(qvtest::read_file(dir / "a.out"), c.a);
    EXPECT_EQ(qvtest::read_file(dir / "b.out"), c.b);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoReportsOfTwoFiles, ::testing::ValuesIn(kTwoFilesCases),
                         [](const ::testing::TestParamInfo<TwoFilesCase>& info) { return std::string(info.param.name); });

// A GLOBAL report that two FDs name, initiated and generated from a
// contained program, prints on the first FD naming it; the container closes
// the files afterwards.
TEST_F(StatementErrors, GlobalReportOfTwoFilesUsedInsidePrintsOnTheFirstFile) {
    const std::string program =
        two_files_head("OUTER") +
        "       FD  PRA REPORT IS RX.\n"
        "       FD  PRB REPORT IS RX.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
        "       REPORT SECTION.\n"
        "       RD  RX IS GLOBAL PAGE LIMIT 20.\n" +
        kGroupsOfRx +
        "       PROCEDURE DIVISION.\n"
        "           OPEN OUTPUT PRA PRB.\n"
        "           CALL \"INNER\".\n"
        "           CLOSE PRA PRB.\n"
        "           STOP RUN.\n"
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. INNER.\n"
        "       PROCEDURE DIVISION.\n"
        "           INITIATE RX.\n"
        "           ADD 1 TO W-N GENERATE DX.\n"
        "           ADD 1 TO W-N GENERATE DX.\n"
        "           TERMINATE RX.\n"
        "           GOBACK.\n"
        "       END PROGRAM INNER.\n"
        "       END PROGRAM OUTER.\n";
    auto ran = build_and_run("globaltwo", program);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(qvtest::read_file(dir / "a.out"), "HEADX  1\nX 01\nX 02\n");
    EXPECT_EQ(qvtest::read_file(dir / "b.out"), "");

    // UPON there cannot choose the file: refused at its line (394) and read
    // over, so the program still compiles.
    std::string upon = program;
    const std::string initiate = "           INITIATE RX.\n";
    upon.replace(upon.find(initiate), initiate.size(), "           INITIATE RX UPON PRB.\n");
    qvtest::write_file(dir / "globalupon.cob", upon);
    auto r = ybrw("globalupon");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("globalupon.cob:30: error: 394 "), std::string::npos) << r.err;
    EXPECT_EQ(cobc({"-x", "-I", support.string(), "-o", "globalupon"}, "globalupon.cbl").exit_code, 0);
}

// A program with a GLOBAL report is entered again by the requests of the
// programs it contains, so it becomes RECURSIVE: the word goes before the
// PROGRAM word or the period of its PROGRAM-ID sentence, unless it says
// RECURSIVE already. The contained program keeps its sentence; cobc takes
// every form.
TEST_F(StatementErrors, ProgramWithGlobalReportBecomesRecursive) {
    const struct {
        const char* written;
        const char* generated;
    } cases[] = {
        {"OUTER", "OUTER RECURSIVE"},
        {"OUTER PROGRAM", "OUTER RECURSIVE PROGRAM"},
        {"OUTER AS \"OUTER\"", "OUTER AS \"OUTER\" RECURSIVE"},
        {"OUTER IS RECURSIVE", "OUTER IS RECURSIVE"},
        {"OUTER RECURSIVE PROGRAM", "OUTER RECURSIVE PROGRAM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        qvtest::write_file(dir / "recursive.cob",
                           qvtest::program_head(c.written, "REPORT IS RX", "MODE IS PRNT") +
                               "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
                               "       REPORT SECTION.\n"
                               "       RD  RX IS GLOBAL PAGE LIMIT 20.\n" +
                               kGroupsOfRx +
                               "       PROCEDURE DIVISION.\n"
                               "           CALL \"INNER\".\n"
                               "           STOP RUN.\n"
                               "       IDENTIFICATION DIVISION.\n"
                               "       PROGRAM-ID. INNER.\n"
                               "       PROCEDURE DIVISION.\n"
                               "           INITIATE RX.\n"
                               "           GOBACK.\n"
                               "       END PROGRAM INNER.\n"
                               "       END PROGRAM OUTER.\n");
        ASSERT_EQ(ybrw("recursive").exit_code, 0);
        Lines ids;
        for (const std::string& line : qvtest::lines_of(qvtest::read_file(dir / "recursive.cbl")))
            if (line.find("PROGRAM-ID.") != std::string::npos) ids.push_back(line);
        EXPECT_EQ(ids, (Lines{std::string("       PROGRAM-ID. ") + c.generated + ".",
                              "       PROGRAM-ID. INNER."}));
        auto compiled = cobc({"-fsyntax-only", "-I", support.string()}, "recursive.cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
    }
}

// A container whose GLOBAL report a contained program uses: INITIATE, six
// GENERATEs on pages of 6 lines, TERMINATE, then the container's CLOSE.
// `id` is the rest of its PROGRAM-ID sentence, `file` the clause after the
// SELECT, `declaratives` the start of its procedure division.
std::string shared_list_program(const std::string& id, const std::string& file,
                                const std::string& declaratives = "") {
    return qvtest::program_head(id, "REPORT IS SHARED-LIST", file) +
           "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
           "       REPORT SECTION.\n"
           "       RD  SHARED-LIST IS GLOBAL\n"
           "           PAGE LIMIT 6 LINES HEADING 1 FIRST DETAIL 3.\n"
           "       01  TYPE PAGE HEADING LINE 1.\n"
           "           02  COLUMN 1  PIC X(11) VALUE \"SHARED LIST\".\n"
           "           02  COLUMN 15 PIC Z9 SOURCE PAGE-COUNTER.\n"
           "       01  SHARED-D TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 3  PIC X(5) VALUE \"ENTRY\".\n"
           "           02  COLUMN 9  PIC Z9 SOURCE W-N.\n"
           "       PROCEDURE DIVISION.\n" +
           declaratives +
           "           OPEN OUTPUT PRN.\n"
           "           CALL \"INNER\".\n"
           "           CLOSE PRN.\n"
           "           STOP RUN.\n"
           "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. INNER.\n"
           "       PROCEDURE DIVISION.\n"
           "           INITIATE SHARED-LIST.\n"
           "           PERFORM 6 TIMES\n"
           "               ADD 1 TO W-N\n"
           "               GENERATE SHARED-D\n"
           "           END-PERFORM.\n"
           "           TERMINATE SHARED-LIST.\n"
           "           GOBACK.\n"
           "       END PROGRAM INNER.\n"
           "       END PROGRAM OUTER.\n";
}

const char kUseGlobal[] =
    "       DECLARATIVES.\n"
    "       GL-USE SECTION.\n"
    "           USE GLOBAL BEFORE REPORTING SHARED-D.\n"
    "       END DECLARATIVES.\n"
    "       MAIN-S SECTION.\n";

// cobc starts an INITIAL program afresh at every entry and cancels it when
// the entry returns, so the requests of a contained program, which enter the
// container, cannot reach its GLOBAL report (the run never ended): the
// GLOBAL declarations of an INITIAL program are refused once, at the INITIAL
// word (144), on a file of its own or through a handler, with a USE GLOBAL
// procedure as well. Without INITIAL the same program prints its pages.
TEST_F(StatementErrors, InitialProgramRefusesGlobalReports) {
    const std::string said =
        "initial.cob:2: error: 144 GLOBAL report, report file or USE GLOBAL procedure in an INITIAL program: a "
        "contained program's request would start the program afresh while it runs; leave out INITIAL, or GLOBAL\n";
    const struct {
        const char* id;
        const std::string file;
        const char* declaratives;
    } refused[] = {
        {"OUTER IS INITIAL", "MODE IS PRNT", ""},
        {"OUTER IS INITIAL PROGRAM", kLineSequential, ""},
        {"OUTER INITIAL", kLineSequential, kUseGlobal},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.id);
        qvtest::write_file(dir / "initial.cob", shared_list_program(c.id, c.file, c.declaratives));
        auto r = ybrw("initial");
        EXPECT_EQ(r.exit_code, 1) << r.err;
        const size_t at = r.err.find(said);
        EXPECT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
    }
    for (const std::string& file : {std::string("MODE IS PRNT"), kLineSequential}) {
        SCOPED_TRACE(file);
        qvtest::write_file(dir / "kept.cob", shared_list_program("OUTER", file));
        std::filesystem::remove(dir / "report.out");
        ASSERT_EQ(ybrw("kept").exit_code, 0);
        ASSERT_EQ(cobc({"-x", "-I", support.string(), "-o", "kept"}, "kept.cbl").exit_code, 0);
        auto ran = qvtest::run({"/usr/bin/timeout", "20", (dir / "kept").string()},
                               {{"COB_LIBRARY_PATH", (support / "modules").string()}, {"LD_PRELOAD", "\x01"}},
                               dir.path());
        ASSERT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
        EXPECT_EQ(printed_lines(report()), (Lines{"SHARED LIST    1", "  ENTRY  1", "  ENTRY  2", "  ENTRY  3",
                                                  "  ENTRY  4", "SHARED LIST    2", "  ENTRY  5", "  ENTRY  6"}));
    }
}

// The block of a USE GLOBAL procedure: the request routine's start call, a
// plain request (1) leaves it, any other performs the USE section by its
// name, then the end call.
TEST_F(StatementErrors, UseGlobalBlockPerformsItsSection) {
    qvtest::write_file(dir / "useglobal.cob",
                       qvtest::program_head("OUTER", "REPORT IS RX", "MODE IS PRNT") +
                           "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
                           "       REPORT SECTION.\n"
                           "       RD  RX IS GLOBAL PAGE LIMIT 20.\n" +
                           kGroupsOfRx +
                           "       PROCEDURE DIVISION.\n"
                           "       DECLARATIVES.\n"
                           "       GL-USE SECTION.\n"
                           "           USE GLOBAL BEFORE REPORTING DX.\n"
                           "       GL-USE-P.\n"
                           "           ADD 1 TO W-N.\n"
                           "       END DECLARATIVES.\n"
                           "       MAIN-S SECTION.\n"
                           "           CALL \"INNER\".\n"
                           "           STOP RUN.\n"
                           "       IDENTIFICATION DIVISION.\n"
                           "       PROGRAM-ID. INNER.\n"
                           "       PROCEDURE DIVISION.\n"
                           "           GENERATE DX.\n"
                           "           GOBACK.\n"
                           "       END PROGRAM INNER.\n"
                           "       END PROGRAM OUTER.\n");
    ASSERT_EQ(ybrw("useglobal").exit_code, 0);
    const Lines generated = qvtest::lines_of(qvtest::read_file(dir / "useglobal.cbl"));
    const Lines block = {
        "      *>PROCESS USE GLOBAL DIRECTIVES",
        "       R--3GB.",
        "           MOVE 65539 TO R--TMP",
        "           CALL \"TQ2GBLS\" USING R--TMP R--PSW.",
        "           IF R--PSW = 1",
        "            MOVE 0 TO R--PSW",
        "            GO TO R--3GBX.",
        "           PERFORM GL-USE",
        "           MOVE 196611 TO R--TMP",
        "           CALL \"TQ2GBLS\" USING R--TMP R--PSW.",
        "       R--3GBX.",
        "           EXIT.",
    };
    auto at = std::search(generated.begin(), generated.end(), block.begin(), block.begin() + 1);
    ASSERT_NE(at, generated.end()) << qvtest::read_file(dir / "useglobal.cbl");
    EXPECT_EQ(Lines(at, at + std::min<std::ptrdiff_t>(generated.end() - at, std::ssize(block))), block);
    auto compiled = cobc({"-fsyntax-only", "-I", support.string()}, "useglobal.cbl");
    EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
}

// Names a statement cannot use are errors that say what was written wrong
// and what to write: a name two reports hold (a DETAIL group, LINE-COUNTER)
// unqualified (127), a qualifier that names no report of the program (128,
// an error: the counter read would be another report's), INITIATE of no
// report (132), GENERATE of nothing (131), INITIATE inside a USE BEFORE
// REPORTING section (136), a second USE section for a group (138), INITIATE
// ... UPON a file (148).
TEST_F(StatementErrors, MisusedNamesSayWhatToChange) {
    const std::string source =
        qvtest::program_head("NAMES", "REPORTS ARE R1 R2 R3", kLineSequential) +
        "       01  W-N          PIC 99 VALUE 1.\n"
        "       REPORT SECTION.\n"
        "       RD  R1.\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       RD  R2.\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       PROCEDURE DIVISION.\n"
        "       DECLARATIVES.\n"
        "       USE-1 SECTION.\n"
        "           USE BEFORE REPORTING D-LINE IN R1.\n"
        "       USE-1-P.\n"
        "           INITIATE R2.\n"
        "       USE-2 SECTION.\n"
        "           USE BEFORE REPORTING D-LINE IN R1.\n"
        "       END DECLARATIVES.\n"
        "       MAIN SECTION.\n"
        "       M-1.\n"
        "           OPEN OUTPUT PRN.\n"
        "           INITIATE R1 R2.\n"
        "           GENERATE D-LINE.\n"
        "           MOVE PAGE-COUNTER IN R99 TO W-N.\n"
        "           MOVE LINE-COUNTER TO W-N.\n"
        "           INITIATE R77.\n"
        "           GENERATE NOTHING.\n"
        "           TERMINATE R1 R2.\n"
        "           INITIATE R1 UPON PRN.\n"
        "           CLOSE PRN.\n"
        "           STOP RUN.\n";
    qvtest::write_file(dir / "names.cob", source);
    auto r = ybrw("names");
    EXPECT_EQ(r.exit_code, 1);
    const char* const said[] = {
        "names.cob:11: error: 19 report R3 is named in the FD's REPORT clause but has no RD: describe it in the "
        "REPORT SECTION or take it out of the REPORT clause",
        "names.cob:26: error: 136 INITIATE may not stand in the DECLARATIVES: move it to the procedures outside "
        "them",
        "names.cob:28: error: 138 a second USE BEFORE REPORTING section for the same group: only this one is "
        "performed; put both into one section",
        "names.cob:34: error: 127 D-LINE is a name that more than one report holds; the one of report R1 is taken: "
        "write D-LINE IN and the report's name",
        "names.cob:35: error: 128 the report named after IN or OF has no RD in this program, or holds no such name: "
        "qualify with a report described here",
        "names.cob:36: error: 127 LINE-COUNTER is a name that more than one report holds; the one of report R1 is "
        "taken: write LINE-COUNTER IN and the report's name",
        "names.cob:37: error: 132 INITIATE or TERMINATE names no report: name a report described by an RD here, or "
        "a GLOBAL report of a containing program",
        "names.cob:38: error: 131 no DETAIL group and no report of this program is named here: GENERATE a DETAIL "
        "group or a report with CONTROLS; LINE-COUNTER and PAGE-COUNTER need a report described here",
        "names.cob:40: error: 148 INITIATE ... UPON names a file whose FD does not name the report: name a file whose "
        "REPORT clause names it, or leave UPON out",
    };
    for (const char* line : said)
        EXPECT_NE(r.err.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << r.err;
}

// Report statements that cobc refuses are reported at their lines: an OPEN
// without its mode word, an OPEN or CLOSE that names no file or a name no FD
// describes (as a statement cut short leaves them), a report or file name
// left alone as a sentence (a verb dropped, an operand written twice), which
// cobc takes for a paragraph of that name. A scope terminator after a CLOSE
// is no file name.
TEST_F(StatementErrors, ReportStatementsThatCobcRefusesAreReportedAtTheirLines) {
    struct {
        const char* written;
        const char* instead;
        const char* said;  // nullptr: accepted
        int below = 0;     // the line of the error below the first line replaced
    } const cases[] = {
        {"OPEN OUTPUT PRN.", "OPEN PRN.", "9 INPUT, OUTPUT, I-O or EXTEND expected"},
        {"OPEN OUTPUT PRN.", "OPEN OPEN OUTPUT PRN.", "9 INPUT, OUTPUT, I-O or EXTEND expected"},
        {"OPEN OUTPUT PRN.", "OPEN OUTPUT.", "9 file name expected"},
        {"OPEN OUTPUT PRN.", "OPEN OUTPUT PR.", "3 word missing or not expected here: PR"},
        {"CLOSE PRN.", "CLOSE.", "9 file name expected"},
        {"CLOSE PRN.", "CLOSE RPT PRN.", "3 word missing or not expected here: RPT"},
        {"CLOSE PRN.", "CLOSE PRN O", "3 word missing or not expected here: O"},
        {"CLOSE PRN.", "CLOSE PRN. PRN.", "2 PRN is not allowed here"},
        {"INITIATE RPT.", "RPT.", "2 RPT is not allowed here"},
        {"TERMINATE RPT.", "RPT TERMINATE.", "2 RPT is not allowed here"},
        {"CLOSE PRN.", "IF W-N > 0 CLOSE PRN END-IF.", nullptr},
        // A report or group named twice in one statement (a word doubled),
        // or a word after the operands that neither names a report or group
        // nor starts a statement: cobc would refuse both.
        {"GENERATE D-LINE.", "GENERATE D-LINE D-LINE.", "22 D-LINE given twice"},
        {"GENERATE D-LINE.", "GENERATE D-LINE IN RPT D-LINE.", "22 D-LINE given twice"},
        {"INITIATE RPT.", "INITIATE RPT RPT.", "22 RPT given twice"},
        {"GENERATE D-LINE.", "GENERATE D-LINE W-N.", "3 word missing or not expected here: W-N"},
        {"TERMINATE RPT.", "TERMINATE RPT PRN.", "3 word missing or not expected here: PRN"},
        {"GENERATE D-LINE.", "IF W-N > 0 GENERATE D-LINE ELSE MOVE 0 TO W-N END-IF.", nullptr},
        // A report, group or file name that starts a sentence after plain
        // statements, in area A or B: a paragraph name to cobc.
        {"TERMINATE RPT.", "MOVE 0 TO W-N.\n           RPT.", "2 RPT is not allowed here", 1},
        {"TERMINATE RPT.", "MOVE 0 TO W-N.\n       D-LINE.", "2 D-LINE is not allowed here", 1},
        {"TERMINATE RPT.", "MOVE 0 TO W-N.\n       LAST-STEP.\n           TERMINATE RPT.", nullptr},
        {"PROCEDURE DIVISION.\n",
         "PROCEDURE DIVISION.\n       DECLARATIVES.\n       U SECTION.\n           USE BEFORE REPORTING D-LINE.\n"
         "           SUPPRESS PR.\n       END DECLARATIVES.\n       M SECTION.\n",
         "9 PRINTING expected", 4},
    };
    for (const auto& c : cases) {
        std::string source = report_program(false, "IGT");
        const size_t at = source.find(c.written);
        ASSERT_NE(at, std::string::npos) << c.written;
        source.replace(at, std::string(c.written).size(), c.instead);
        const long line = std::count(source.begin(), source.begin() + static_cast<long>(at), '\n') + 1 + c.below;
        qvtest::write_file(dir / "stmts.cob", source);
        auto r = ybrw("stmts");
        if (c.said == nullptr) {
            EXPECT_EQ(r.exit_code, 0) << c.instead << "\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.exit_code, 1) << c.instead << "\n" << r.err;
        const std::string said = "stmts.cob:" + std::to_string(line) + ": error: " + c.said + "\n";
        EXPECT_NE(r.err.find(said), std::string::npos) << c.instead << ": " << said << r.err;
    }
}

// Report statements in the plain section a USE procedure performs, and in
// an error procedure that stays in the DECLARATIVES, are refused at their
// lines (136) as in the USE section itself: passed on as written, they
// reached cobc, which refused the program ybrw had accepted.
TEST_F(StatementErrors, ReportStatementsInAnyDeclarativeSectionAreRefused) {
    const std::string source =
        qvtest::program_head("DECLS", "REPORT IS R1", kLineSequential) +
        "       01  W-N          PIC 99 VALUE 1.\n"
        "       REPORT SECTION.\n"
        "       RD  R1.\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       PROCEDURE DIVISION.\n"
        "       DECLARATIVES.\n"
        "       USE-1 SECTION.\n"
        "           USE BEFORE REPORTING D-LINE.\n"
        "       USE-1-P.\n"
        "           PERFORM HELP-1.\n"
        "       HELP-1 SECTION.\n"
        "       HELP-1-P.\n"
        "           ADD 1 TO W-N GENERATE D-LINE.\n"
        "       ERR-1 SECTION.\n"
        "           USE AFTER STANDARD ERROR PROCEDURE ON PRN.\n"
        "       ERR-1-P.\n"
        "           TERMINATE R1.\n"
        "       END DECLARATIVES.\n"
        "       MAIN SECTION.\n"
        "       M-1.\n"
        "           OPEN OUTPUT PRN.\n"
        "           INITIATE R1.\n"
        "           GENERATE D-LINE.\n"
        "           TERMINATE R1.\n"
        "           CLOSE PRN.\n"
        "           STOP RUN.\n";
    qvtest::write_file(dir / "decls.cob", source);
    auto r = ybrw("decls");
    EXPECT_EQ(r.exit_code, 1);
    for (const char* line : {"decls.cob:26: error: 136 GENERATE may not stand in the DECLARATIVES",
                             "decls.cob:30: error: 136 TERMINATE may not stand in the DECLARATIVES"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
}

// An unqualified PAGE-COUNTER in a USE GLOBAL section of a contained program
// that holds no report counts for none: refused (131) at its line as outside
// the DECLARATIVES. It was written as the counter of report 0, which no
// program declares, and cobc refused the program ybrw had accepted.
TEST_F(StatementErrors, CounterOfNoReportInAUseGlobalSectionIsRefused) {
    const std::string source =
        qvtest::program_head("OUTER", "REPORT IS GL", kLineSequential) +
        "       01  W-N          PIC 99 VALUE 1 GLOBAL.\n"
        "       REPORT SECTION.\n"
        "       RD  GL IS GLOBAL.\n"
        "       01  D-ONE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
        "       PROCEDURE DIVISION.\n"
        "       M-1.\n"
        "           OPEN OUTPUT PRN.\n"
        "           CALL \"INNER\".\n"
        "           CLOSE PRN.\n"
        "           STOP RUN.\n"
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. INNER.\n"
        "       PROCEDURE DIVISION.\n"
        "       DECLARATIVES.\n"
        "       G-USE SECTION.\n"
        "           USE GLOBAL BEFORE REPORTING D-ONE.\n"
        "       G-USE-P.\n"
        "           ADD PAGE-COUNTER TO W-N.\n"
        "       END DECLARATIVES.\n"
        "       I-MAIN SECTION.\n"
        "           INITIATE GL.\n"
        "           GENERATE D-ONE.\n"
        "           TERMINATE GL.\n"
        "           GOBACK.\n"
        "       END PROGRAM INNER.\n"
        "       END PROGRAM OUTER.\n";
    qvtest::write_file(dir / "useglobalcount.cob", source);
    auto r = ybrw("useglobalcount");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("useglobalcount.cob:31: error: 131 "), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A GLOBAL report with a control and two DETAIL groups, printed from the
// contained program INNER. `outer_use` and `inner_use` are DECLARATIVES of
// the container and of INNER.
std::string use_global_program(const std::string& outer_use, const std::string& inner_use) {
    return qvtest::program_head("OUTER", "REPORT IS GL", kLineSequential) +
           "       01  W-N          PIC 99 VALUE 0 GLOBAL.\n"
           "       01  W-SEEN       PIC 99 VALUE 0 GLOBAL.\n"
           "       REPORT SECTION.\n"
           "       RD  GL IS GLOBAL\n"
           "           PAGE LIMIT 8 LINES HEADING 1 FIRST DETAIL 2.\n"
           "       01  D-ONE TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 3  PIC X(3) VALUE \"ONE\".\n"
           "           02  COLUMN 7  PIC Z9 SOURCE W-N.\n"
           "       01  D-TWO TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 3  PIC X(3) VALUE \"TWO\".\n"
           "           02  COLUMN 7  PIC Z9 SOURCE W-N.\n"
           "       PROCEDURE DIVISION.\n" +
           outer_use +
           "       MAIN-S SECTION.\n"
           "           OPEN OUTPUT PRN.\n"
           "           CALL \"INNER\".\n"
           "           CLOSE PRN.\n"
           "           DISPLAY \"SEEN \" W-SEEN.\n"
           "           STOP RUN.\n"
           "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. INNER.\n"
           "       PROCEDURE DIVISION.\n" +
           inner_use +
           "       I-MAIN SECTION.\n"
           "           INITIATE GL.\n"
           "           PERFORM 3 TIMES\n"
           "               ADD 1 TO W-N\n"
           "               GENERATE D-ONE\n"
           "               GENERATE D-TWO\n"
           "           END-PERFORM.\n"
           "           TERMINATE GL.\n"
           "           GOBACK.\n"
           "       END PROGRAM INNER.\n"
           "       END PROGRAM OUTER.\n";
}

const char kCountOnes[] =
    "       DECLARATIVES.\n"
    "       U-ONE SECTION.\n"
    "           USE GLOBAL BEFORE REPORTING D-ONE.\n"
    "       U-ONE-P.\n"
    "           ADD 1 TO W-SEEN.\n"
    "           IF W-N = 2 MOVE 1 TO PRINT-SWITCH.\n"
    "       END DECLARATIVES.\n";

}  // namespace

// The container's group procedures are written before a contained program
// is read, and they perform only the container's own USE sections. A USE
// GLOBAL section of the contained program for a DETAIL group of the
// container's GLOBAL report would never run, so it is refused (140) at its
// USE line; it was accepted and silently never performed. The same section
// in the container runs for the contained program's GENERATEs.
TEST_F(StatementErrors, UseGlobalOfAContainedProgramForTheContainersGroup) {
    qvtest::write_file(dir / "inneruse.cob", use_global_program("", kCountOnes));
    auto r = ybrw("inneruse");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string said = "inneruse.cob:36: error: 140 USE GLOBAL BEFORE REPORTING in a contained program";
    const size_t at = r.err.find(said);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("error: 140", at + said.size()), std::string::npos) << r.err;

    qvtest::write_file(dir / "outeruse.cob", use_global_program(kCountOnes, ""));
    std::filesystem::remove(dir / "report.out");
    auto accepted = ybrw("outeruse");
    ASSERT_EQ(accepted.exit_code, 0) << accepted.err;
    EXPECT_EQ(accepted.err.find(" 140 "), std::string::npos) << accepted.err;
    ASSERT_EQ(cobc({"-x", "-I", support.string(), "-o", "outeruse"}, "outeruse.cbl").exit_code, 0);
    auto ran = qvtest::run({"/usr/bin/timeout", "20", (dir / "outeruse").string()},
                           {{"COB_LIBRARY_PATH", (support / "modules").string()}, {"LD_PRELOAD", "\x01"}},
                           dir.path());
    ASSERT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
    EXPECT_EQ(ran.out, "SEEN 03\n");
    EXPECT_EQ(printed_lines(report()),
              (Lines{"  ONE  1", "  TWO  1", "  TWO  2", "  ONE  3", "  TWO  3"}));
}

namespace {

// A container with a USE GLOBAL section for the DETAIL group of a report
// that its contained program INNER describes and prints. With `own_report`
// the container describes a report of its own (on log.out, never generated).
std::string container_use_program(bool own_report) {
    std::string s =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. OUTER.\n";
    if (own_report)
        s += "       ENVIRONMENT DIVISION.\n"
             "       INPUT-OUTPUT SECTION.\n"
             "       FILE-CONTROL.\n"
             "           SELECT LOG ASSIGN TO \"log.out\"\n"
             "               ORGANIZATION IS LINE SEQUENTIAL.\n";
    s += "       DATA DIVISION.\n";
    if (own_report)
        s += "       FILE SECTION.\n"
             "       FD  LOG\n"
             "           REPORT IS RL.\n";
    s += "       WORKING-STORAGE SECTION.\n"
         "       01  W-SEEN       PIC 99 VALUE 0 GLOBAL.\n";
    if (own_report)
        s += "       REPORT SECTION.\n"
             "       RD  RL.\n"
             "       01  TYPE REPORT FOOTING LINE PLUS 1.\n"
             "           02  COLUMN 1  PIC 99 SOURCE W-SEEN.\n";
    s += "       PROCEDURE DIVISION.\n"
         "       DECLARATIVES.\n"
         "       U-ONE SECTION.\n"
         "           USE GLOBAL BEFORE REPORTING D-ONE.\n"
         "       U-ONE-P.\n"
         "           ADD 1 TO W-SEEN.\n"
         "       END DECLARATIVES.\n"
         "       MAIN-S SECTION.\n";
    s += own_report ? "           OPEN OUTPUT LOG.\n"
                      "           INITIATE RL.\n"
                      "           CALL \"INNER\".\n"
                      "           TERMINATE RL.\n"
                      "           CLOSE LOG.\n"
                    : "           CALL \"INNER\".\n";
    s += "           DISPLAY \"SEEN \" W-SEEN.\n"
         "           STOP RUN.\n"
         "       IDENTIFICATION DIVISION.\n"
         "       PROGRAM-ID. INNER.\n"
         "       ENVIRONMENT DIVISION.\n"
         "       INPUT-OUTPUT SECTION.\n"
         "       FILE-CONTROL.\n"
         "           SELECT PRN ASSIGN TO \"report.out\"\n"
         "               ORGANIZATION IS LINE SEQUENTIAL.\n"
         "       DATA DIVISION.\n"
         "       FILE SECTION.\n"
         "       FD  PRN\n"
         "           REPORT IS RR.\n"
         "       WORKING-STORAGE SECTION.\n"
         "       01  W-N          PIC 99 VALUE 0.\n"
         "       REPORT SECTION.\n"
         "       RD  RR.\n"
         "       01  D-ONE TYPE DETAIL LINE PLUS 1.\n"
         "           02  COLUMN 3  PIC X(3) VALUE \"ONE\".\n"
         "           02  COLUMN 7  PIC Z9 SOURCE W-N.\n"
         "       PROCEDURE DIVISION.\n"
         "       I-MAIN SECTION.\n"
         "           OPEN OUTPUT PRN.\n"
         "           INITIATE RR.\n"
         "           PERFORM 3 TIMES\n"
         "               ADD 1 TO W-N\n"
         "               GENERATE D-ONE\n"
         "           END-PERFORM.\n"
         "           TERMINATE RR.\n"
         "           CLOSE PRN.\n"
         "           GOBACK.\n"
         "       END PROGRAM INNER.\n"
         "       END PROGRAM OUTER.\n";
    return s;
}

}  // namespace

// A USE GLOBAL section serves the groups of the programs its program
// contains through a request block of its program, which only a program
// with a REPORT SECTION writes. Without one the contained program's groups
// called for a block no program held ("no program holds the block entry"
// at every GENERATE) and the section never ran: refused (141) at the USE
// line. A container with a report of its own performs it for each GENERATE.
TEST_F(StatementErrors, UseGlobalOfAContainerWithoutReportSection) {
    qvtest::write_file(dir / "noreports.cob", container_use_program(false));
    auto r = ybrw("noreports");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("noreports.cob:9: error: 141 USE GLOBAL BEFORE REPORTING in a program without REPORT SECTION"),
              std::string::npos)
        << r.err;

    qvtest::write_file(dir / "withreport.cob", container_use_program(true));
    std::filesystem::remove(dir / "report.out");
    auto accepted = ybrw("withreport");
    ASSERT_EQ(accepted.exit_code, 0) << accepted.err;
    ASSERT_EQ(cobc({"-x", "-I", support.string(), "-o", "withreport"}, "withreport.cbl").exit_code, 0);
    auto ran = qvtest::run({"/usr/bin/timeout", "20", (dir / "withreport").string()},
                           {{"COB_LIBRARY_PATH", (support / "modules").string()}, {"LD_PRELOAD", "\x01"}},
                           dir.path());
    ASSERT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
    EXPECT_EQ(ran.out, "SEEN 03\n");
    EXPECT_EQ(printed_lines(report()), (Lines{"  ONE  1", "  ONE  2", "  ONE  3"}));
}
