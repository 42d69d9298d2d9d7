// GLOBAL names of containing programs and programs without REPORT SECTION:
// the report statements of a contained program become calls of the GLOBAL
// request routine with the number of the name's file assignment entry and the
// request code; the program gets R--WSDA once; its END PROGRAM headers
// withdraw the GLOBAL names of each level they close.
#include "tests/precompiler_codegen/rr_fixture.h"
#include "tests/support/cobol.h"

namespace rr_test {
namespace {

constexpr int16_t kFileKind = -1, kReportKind = 2, kDetailBase = 4;

class RrGlobal : public RrTest {
protected:
    void SetUp() override {
        RrTest::SetUp();
        set_state(0x1c1, '\x1b');  // the picture escape the driver sets
    }
    // The container's report R (entry 1) with DETAIL D on file PRN, and the
    // GLOBAL names as the report data phase and the analysis file them:
    // D (entry 1), R (entry 2), the file GF (entry 3), all at level 1. The
    // program in hand is contained (level 2) and has no REPORT SECTION.
    void container(char break_test = '1') {
        build->file("PRN").report("R").group(kDE, "D").line('1', 1).entry(5).column(1).value("\"A\"");
        finish();
        assignment("D", kDetailBase + 1, 1, 0);
        assignment("R", kReportKind, 1, 1, break_test);
        assignment("GF", kFileKind, 1, 1);
        set_state(0x12d, '0');
        level(2);
    }
    void assignment(const std::string& name, int16_t kind, int16_t level, int16_t target, char break_copy = '0') {
        ybrw::TableView<ybrw::AssignmentRecord> a(blocks->table_control.assignments);
        a.clear_record();
        a.rec().name.set(name);
        a.rec().global_kind.set(kind);
        a.rec().program_level.set(level);
        a.rec().target.set(target);
        a.rec().break_copy = break_copy;
        a.append();
    }
    ybrw::AssignmentRecord assignment_entry(int16_t n) {
        ybrw::TableView<ybrw::AssignmentRecord> a(blocks->table_control.assignments);
        return a.read(n);
    }
    void level(int16_t n) { set_state_value(0xe0, n); }
    int16_t level() { return state_value<int16_t>(0xe0); }
    // The data declarations text, from column 8.
    Lines declarations() {
        int32_t h = state_value<int32_t>(0x188);
        return h == 0 ? Lines{} : rendered(h);
    }
    // A stored text holding `text`, as the scan keeps the FILE-CONTROL and
    // FILE SECTION entries.
    int32_t stored_text(const std::string& text) {
        ybrw::codegen::Channel ch(blocks->common);
        ch.begin_capture(0);
        ch.area_a(text);
        return ch.end_capture();
    }
    static Lines call(int request_number, int code) {
        return {"MOVE " + std::to_string(request_number) + " TO R--TMP", "MOVE " + std::to_string(code) + " TO R--PSW",
                "CALL \"TQ2GBLS\" USING R--TMP R--PSW ."};
    }
};

TEST_F(RrGlobal, StatementsOnGlobalNamesBecomeRequests) {
    struct Case {
        const char* statement;
        Lines expect;
    };
    const Case cases[] = {
        {"INITIATE R.", call(131074, 2)},
        {"TERMINATE R.", call(131074, 3)},
        // A DETAIL group: the request code is its kind, the number its report's.
        {"GENERATE D.", call(131074, 5)},
        {"GENERATE D IN R.", call(131074, 5)},
        {"GENERATE R.", call(131074, 4)},
        {"OPEN OUTPUT GF.", call(131075, 2)},
        {"OPEN EXTEND GF.", call(131075, 3)},
        {"OPEN INPUT GF.", call(131075, 6)},
        {"CLOSE GF WITH LOCK.", call(131075, 4)},
        {"OPEN OUTPUT A GF B.",
         {"OPEN OUTPUT A MOVE 131075 TO R--TMP", "MOVE 2 TO R--PSW", "CALL \"TQ2GBLS\" USING R--TMP R--PSW",
          "OPEN OUTPUT B."}},
    };
    for (const Case& c : cases) {
        SetUp();
        container();
        EXPECT_EQ(statement_lines(c.statement), c.expect) << c.statement;
        EXPECT_EQ(diagnostic_numbers(), std::vector<int>{1}) << c.statement;
        // One set of the work items the calls use.
        EXPECT_EQ(declarations(), (Lines{"01  R--WSDA.", "    02  R--TMP              PICTURE S9(9) COMP-5.",
                                         "    02  R--PSW              PICTURE S9(9) COMP-5."}))
            << c.statement;
        EXPECT_EQ(blocks->table_control.support_routine_used, '1');
    }
}

TEST_F(RrGlobal, TwoRequestsDeclareTheWorkItemsOnce) {
    container();
    Lines out = statement_lines("INITIATE R GENERATE D.");
    EXPECT_EQ(out, (Lines{"MOVE 131074 TO R--TMP", "MOVE 2 TO R--PSW", "CALL \"TQ2GBLS\" USING R--TMP R--PSW",
                          "MOVE 131074 TO R--TMP", "MOVE 5 TO R--PSW", "CALL \"TQ2GBLS\" USING R--TMP R--PSW ."}));
    EXPECT_EQ(declarations().size(), 3u);
}

TEST_F(RrGlobal, NamesThatAreNotGlobal) {
    struct Case {
        const char* statement;
        char break_test;
        Lines expect;
        std::vector<int> diagnostics;
    };
    const Case cases[] = {
        // A GLOBAL report without control-break test cannot be generated.
        {"GENERATE R.", '0', {"MOVE 0 TO R--TMP."}, {1, 133}},
        {"GENERATE X.", '1', {"MOVE 0 TO R--TMP."}, {1, 131}},
        {"GENERATE D IN X.", '1', {"MOVE 0 TO R--TMP."}, {1, 131}},
        {"INITIATE X.", '1', {"MOVE 0 TO R--TMP."}, {1, 132}},
        // A file that is not GLOBAL stays in the OPEN.
        {"OPEN OUTPUT F.", '1', {"OPEN OUTPUT F."}, {1}},
        // A register of a GLOBAL report names its (GLOBAL) control item.
        {"MOVE LINE-COUNTER IN R TO X.", '1', {"MOVE R--1LCT TO X."}, {1}},
    };
    for (const Case& c : cases) {
        SetUp();
        container(c.break_test);
        Lines out = statement_lines(c.statement);
        EXPECT_EQ(out, c.expect) << c.statement;
        EXPECT_EQ(diagnostic_numbers(), c.diagnostics) << c.statement;
    }
}

// The contained program starts with the container's report out of its own
// reach (the earlier report count covers it) and with the container's groups
// and files gone; report clauses in its files give diagnostic 4, else its
// first report statement gets note 1.
TEST_F(RrGlobal, StartOfAProgramWithoutReportSection) {
    container();
    rewrite({"       PROCEDURE DIVISION.", "           STOP RUN.", "           INITIATE R."});
    EXPECT_EQ(blocks->table_control.earlier_report_count.get(), 1);
    EXPECT_EQ(blocks->table_control.earlier_assignment_count.get(), 3);
    EXPECT_EQ(blocks->table_control.groups.header.count.get(), 0);
    EXPECT_EQ(blocks->table_control.report_files.header.count.get(), 0);
    EXPECT_EQ(blocks->table_control.use_global_switch, '0');
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{1});
    EXPECT_EQ(diagnostics.at(0).severity, zeltq2rt::Severity::Information);
    EXPECT_EQ(diagnostics.at(0).line, 3u);  // at the first report statement

    struct Case {
        const char* file_control;
        const char* file_section;
        int diagnostic;
    };
    const Case cases[] = {
        {"SELECT F ASSIGN TO \"X\" ACCESS MODE IS SEQUENTIAL.", "FD F. 01 F-REC PIC X(80).", 0},
        {"SELECT F ASSIGN TO \"X\" MODE IS PRNT.", "", 4},
        {"SELECT F ASSIGN TO \"X\".", "FD F LABEL RECORDS ARE STANDARD REPORT IS R.", 4},
        {"SELECT F ASSIGN TO \"X\".", "FD F. 01 F-REC PIC X(80) VALUE \"REPORT\".", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        container();
        int32_t fc = stored_text(c.file_control);
        int32_t fs = *c.file_section ? stored_text(c.file_section) : 0;
        set_state_value(0xfc, fc);
        set_state_value(0x100, fs);
        Lines out = rewrite({"       PROCEDURE DIVISION.", "           STOP RUN."});
        // An ordinary program gets no diagnostic (note 1 waits for a report statement).
        EXPECT_EQ(diagnostic_numbers(), c.diagnostic == 0 ? std::vector<int>{} : std::vector<int>{c.diagnostic})
            << c.file_control << " " << c.file_section;
        EXPECT_EQ(trimmed(out).back(), "STOP RUN.") << c.file_control;
    }
}

// END PROGRAM headers in a row: each lowers the nesting level and withdraws
// the GLOBAL names of the level it closes; the headers come out as written.
TEST_F(RrGlobal, EndProgramHeadersWithdrawTheirNames) {
    container();
    assignment("INNER", kReportKind, 2, 1, '1');
    Lines out = trimmed(rewrite({"       PROCEDURE DIVISION.", "           STOP RUN.", "       END PROGRAM B.",
                                 "       END PROGRAM A."}));
    EXPECT_EQ(out, (Lines{"PROCEDURE DIVISION.", "STOP RUN.", "END PROGRAM B.", "END PROGRAM A."}));
    EXPECT_EQ(level(), 0);
    for (int16_t n = 1; n <= 4; ++n) EXPECT_EQ(assignment_entry(n).global_kind.get(), 0) << n;
    EXPECT_EQ(phase(), "  ");

    // One header, a further program after it: only the inner level goes.
    SetUp();
    container();
    assignment("INNER", kReportKind, 2, 1, '1');
    out = trimmed(rewrite({"       PROCEDURE DIVISION.", "           STOP RUN.", "       END PROGRAM B.",
                           "       IDENTIFICATION DIVISION."}));
    EXPECT_EQ(out, (Lines{"PROCEDURE DIVISION.", "STOP RUN.", "END PROGRAM B."}));
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(assignment_entry(2).global_kind.get(), kReportKind);
    EXPECT_EQ(assignment_entry(4).global_kind.get(), 0);
    EXPECT_EQ(phase(), "SI");

    // A withdrawn name is no longer found.
    SetUp();
    container();
    set_state(0x12d, '0');
    {
        ybrw::TableView<ybrw::AssignmentRecord> a(blocks->table_control.assignments);
        a.read(2).global_kind.set(0);
        a.write_back();
    }
    statement_lines("INITIATE R.");
    EXPECT_EQ(diagnostic_numbers(), (std::vector<int>{1, 132}));
}

// The last program of a source has no REPORT SECTION: the support routines
// that earlier programs recorded are copied after it, behind an END PROGRAM
// header of its own when the source gives none.
TEST_F(RrGlobal, RoutinesRecordedEarlierAreCopiedAfterTheLastProgram) {
    for (bool own_end : {false, true}) {
        SetUp();
        container();
        level(1);
        set_state(0x133, '1');  // the routine list is kept
        blocks->state.copy_library_switch = '1';
        blocks->state.program_name.set("LASTP");
        blocks->table_control.support_routine_used = '1';
        ybrw::codegen::Channel ch(blocks->common);
        ch.begin_capture(0);
        ch.more(" TQ2ERNF TQ2CTMV TQ2ERNF");
        int32_t list = ch.end_capture();
        set_state_value(0x1b4, list);
        Lines source = {"       PROCEDURE DIVISION.", "           STOP RUN."};
        if (own_end) source.push_back("       END PROGRAM LASTP.");
        Lines out = trimmed(rewrite(source));
        EXPECT_EQ(out, (Lines{"PROCEDURE DIVISION.", "STOP RUN.", "END PROGRAM LASTP.", "COPY TQ2ERNF IN TQ2SLIB.",
                              "END PROGRAM TQ2ERNF.", "COPY TQ2CTMV IN TQ2SLIB.", "END PROGRAM TQ2CTMV."}))
            << own_end;
        EXPECT_EQ(phase(), "  ");
    }
}

// The placeholder of a program without REPORT SECTION names R--TMP, which
// the program then declares.
TEST_F(RrGlobal, PlaceholderInAProgramWithoutReportsIsDeclared) {
    set_state(0x12d, '0');
    Lines out = statement_lines("GENERATE X.");
    EXPECT_EQ(out, Lines{"MOVE 0 TO R--TMP."});
    EXPECT_EQ(declarations().size(), 3u);
    EXPECT_EQ(diagnostic_numbers(), (std::vector<int>{1, 131}));
}

// The rewritten contained program run by cobc: its requests reach the
// container's block of entry 2 through the GLOBAL request routine and the
// block's entry R--2GBE, which shows the request code it was handed.
TEST_F(RrGlobal, ContainedProgramRunsTheContainersBlock) {
    container();
    Lines out = rewrite({"       PROCEDURE DIVISION.", "           INITIATE R", "           GENERATE D D",
                         "           TERMINATE R", "           GOBACK.", "       END PROGRAM INNER.",
                         "       END PROGRAM OUTER."});
    std::string program = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--TMP PIC S9(9) COMP-5.
           02  R--PSW PIC S9(9) COMP-5.
       01  W-SHOW PIC 9.
       PROCEDURE DIVISION.
           CALL "INNER"
           STOP RUN.
       R--2GB.
           MOVE 65538 TO R--TMP
           CALL "TQ2GBLS" USING R--TMP R--PSW.
           MOVE R--PSW TO W-SHOW
           DISPLAY W-SHOW
           MOVE 196610 TO R--TMP
           CALL "TQ2GBLS" USING R--TMP R--PSW.
       R--2GBX.
           EXIT.
       R--2GBE.
           ENTRY "R--2GBE"
           PERFORM R--2GB THRU R--2GBX
           GOBACK.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
)";
    for (const std::string& card : declarations()) program += "       " + card + "\n";
    for (const std::string& card : out) program += "       " + card + "\n";
    auto exe = qvtest::build_cobol(dir.path(), "rrglobal", program, {}, {"-fno-static-call"});
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run(
        {exe.string()}, {{"COB_LIBRARY_PATH", (qvtest::library_dir() / "tq2support" / "modules").string()}}, dir.path());
    EXPECT_EQ(r.out, "2\n5\n5\n3\n") << r.err << program;
}

}  // namespace
}  // namespace rr_test
