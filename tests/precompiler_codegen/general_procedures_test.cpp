// The general report procedures (YBHCRQ) of small reports, compared with
// the text expected: initiate, terminate, page advance and line printing,
// the report file procedures, the end of the range and the routine copies.
#include <algorithm>
#include <fstream>

#include "tests/precompiler_codegen/data_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"
#include "precompiler/codegen/ge/general.h"

namespace data_test {
namespace {

class General : public DataTest {
protected:
    // The layout module on the builder's tables, then YBHCRQ with its output
    // captured; each line with single blanks between its words.
    std::vector<std::string> procedures() {
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        return run_general();
    }
    std::vector<std::string> run_general() {
        ybrw::Channel ch(blocks->common);
        int32_t text = ch.begin_capture(0);
        YBHCRQ(&blocks->common, &blocks->state, &blocks->table_control);
        ch.end_capture();
        using namespace zeltq2rt::detail;
        std::vector<std::string> lines = render_text(text_of_handle(uint32_t(text), "test"));
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            std::string w;
            for (size_t i = 7; i < l.size(); ++i)
                if (l[i] != ' ' || (!w.empty() && w.back() != ' ')) w += l[i];
            while (!w.empty() && w.back() == ' ') w.pop_back();
            out.push_back(w);
        }
        return out;
    }
    // The lines from the one equal to `first` up to, not including, `stop`.
    static std::vector<std::string> between(const std::vector<std::string>& all, const std::string& first,
                                            const std::string& stop) {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& l : all) {
            if (!in && l == first) in = true;
            else if (in && l == stop) break;
            if (in) out.push_back(l);
        }
        return out;
    }
    void segment(int16_t n) { std::memcpy(reinterpret_cast<char*>(&blocks->state) + 0xd4, &n, 2); }
};

using Lines = std::vector<std::string>;

TEST_F(General, ShortestInitiateAndTerminate) {
    segment(-1);
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    Lines all = procedures();
    // An INITIATE of an active report and a TERMINATE of a report not
    // active are refused and reported at once by %RE (errors 12 and 13),
    // which keeps the error number the report holds.
    EXPECT_EQ(between(all, "R--1I.", "R--1T."),
              (Lines{"R--1I.", "IF R--1PSN NOT < 0 MOVE 12 TO R--TMP PERFORM R--1E", "ELSE PERFORM R--1IB.",
                     "R--1IB.", "MOVE 0 TO R--1ERR.", "MOVE 0 TO R--1PSN R--1LCT", "MOVE 1 TO R--1PCT."}));
    EXPECT_EQ(between(all, "R--1T.", "R--1S."),
              (Lines{"R--1T.", "IF R--1PSN < 0 MOVE 13 TO R--TMP PERFORM R--1E", "ELSE PERFORM R--1TB.", "R--1TB.",
                     "MOVE -2 TO R--1PSN.", "IF R--1ERR NOT = 0",
                     "DISPLAY \">>REPORT WRITER RUN-TIME ERROR \" R--1ERR.", "R--1E.", "MOVE R--1ERR TO R--PSW",
                     "MOVE R--TMP TO R--1ERR", "DISPLAY \">>REPORT WRITER RUN-TIME ERROR \" R--1ERR",
                     "MOVE R--PSW TO R--1ERR", "MOVE 0 TO R--PSW."}));
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(Lines(all.end() - 2, all.end()), (Lines{"R--RW-END.", "EXIT."}));
    EXPECT_EQ(next_phase(), "  ");
}

TEST_F(General, ReportsOpenSectionsByTheSegmentNumber) {
    for (int16_t n : {int16_t(0), int16_t(7)}) {
        start();
        segment(n);
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
        Lines all = procedures();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all[0], n == 0 ? "R--1GEN SECTION." : "R--1GEN SECTION 7.");
        EXPECT_EQ(std::count(all.begin(), all.end(), "R--RW-END."), 0);
    }
}

// A report with PAGE LIMIT and no headings: the shortest page advance, and
// the line printing of a printer file (WRITE ... AFTER PAGE / AFTER R--ADV).
TEST_F(General, PageAdvanceAndLinePrintingOfAPrinterFile) {
    segment(-1);
    build->report("R").page(60).group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    Lines all = procedures();
    EXPECT_EQ(between(all, "R--1N.", "R--1I."),
              (Lines{"R--1N.", "IF R--1PSN NOT = 0", "ADD 1 TO R--1PCT.", "MOVE 0 TO R--1PSN.", "MOVE 1 TO R--1LCT.",
                     "PERFORM R--1M THRU R--1MX."}));
    EXPECT_EQ(between(all, "R--1L.", "R--1M."),
              (Lines{"R--1L.", "IF R--1PSN = 0", "GO TO R--1LD.", "MOVE R--1LCT TO R--ADV", "SUBTRACT R--1PSN FROM R--ADV",
                     "IF R--ADV NOT NEGATIVE GO TO R--1LF.", "R--1LD.", "WRITE R--1REC AFTER PAGE.", "GO TO R--1LX.",
                     "R--1LF.", "WRITE R--1REC AFTER R--ADV.", "R--1LX.", "MOVE R--1LCT TO R--1PSN."}));
    EXPECT_EQ(between(all, "R--1M.", "R--RW-END."),
              (Lines{"R--1M.", "IF (R--1LCT < R--1PSN OR R--1PSN = 0)", "MOVE SPACES TO R--1REC",
                     "WRITE R--1REC AFTER PAGE", "MOVE 1 TO R--1PSN.", "R--1MX."}));
}

// A report with a REPEATED group: the page advance leaves the line counter
// and the first-line state from which the later repetitions of a set start,
// so that a set whose first repetition advanced the page stays on one line.
TEST_F(General, PageAdvanceKeepsTheStartOfARepeatedSet) {
    segment(-1);
    build->report("R").page(10, 1, 3).group(kDE).line('1', 1).repeated(3, 10).entry(5).column(1).picture("X(4)").source(
        "A");
    Lines all = procedures();
    EXPECT_EQ(between(all, "R--1N.", "R--1I."),
              (Lines{"R--1N.", "IF R--1PSN NOT = 0", "ADD 1 TO R--1PCT.", "MOVE 0 TO R--1FLP", "MOVE 0 TO R--1PSN.",
                     "MOVE 3 TO R--1LCT.", "PERFORM R--1M THRU R--1MX.", "MOVE R--1LCT TO R--1LSV",
                     "MOVE R--1FLP TO R--1RESF."}));
}

// GENERATE without INITIATE or TERMINATE: 142 and 143 at the RD's line; a
// report that GENERATE never names gets neither.
TEST_F(General, GenerateWithoutInitiateOrTerminateIsDiagnosed) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) {
        r.extension_refused = '1';
        r.initiate_switch = r.terminate_switch = '0';
    });
    run_general();
    EXPECT_EQ(diagnostics(), (std::vector<int>{142, 143}));
}

// With the error routine the break test hands over the control lengths,
// which INITIATE sets: the default length first, then each control by its
// whole reference, qualifiers included.
TEST_F(General, InitiateSetsTheLengthsOfQualifiedControls) {
    segment(-1);
    state_byte(0x119) = '1';
    build->report("R").controls({"C-KEY OF C-REC", "C-SUB"}).group(kDE).line('1', 1).entry(5).column(1);
    build->picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.control_break_test = '1'; });
    Lines all = run_general();
    Lines initiate = between(all, "R--1I.", "R--1T.");
    EXPECT_NE(std::find(initiate.begin(), initiate.end(), "MOVE LENGTH OF C-KEY OF C-REC TO R--1CTS2."),
              initiate.end())
        << ::testing::PrintToString(initiate);
    EXPECT_NE(std::find(initiate.begin(), initiate.end(), "MOVE LENGTH OF C-SUB TO R--1CTS3."), initiate.end());
}

// A file with a handler: INITIATE, TERMINATE and the open-or-close procedure
// call the handler with its whole call text, the file's block, the report's
// control area and the work item.
TEST_F(General, HandlerFilesCallTheirHandlerWithTheWholeCallText) {
    segment(-1);
    build->file("PRT", '0').report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    int32_t call = build->item("CALL \"TQ2FCTL\" USING ?");
    change(blocks->table_control.report_files, 1, [&](ybrw::ReportFileRecord& f) { f.print_call_text.set(call); });
    Lines all = run_general();
    const std::string handler = "CALL \"TQ2FCTL\" USING PRT R--1RCA R--TMP.";
    EXPECT_EQ(between(all, "R--1I.", "R--1T."),
              (Lines{"R--1I.", "IF R--1PSN NOT < 0 MOVE 12 TO R--TMP PERFORM R--1E", "ELSE PERFORM R--1IB.",
                     "R--1IB.", "MOVE 0 TO R--1ERR.", "MOVE \"6\" TO R--1RAI", "MOVE 0 TO R--TMP", handler,
                     "MOVE 0 TO R--1PSN R--1LCT", "MOVE 1 TO R--1PCT."}));
    EXPECT_EQ(between(all, "R--1T.", "R--1E."),
              (Lines{"R--1T.", "IF R--1PSN < 0 MOVE 13 TO R--TMP PERFORM R--1E", "ELSE PERFORM R--1TB.", "R--1TB.",
                     "MOVE \"8\" TO R--1RAI", "MOVE 0 TO R--TMP", handler, "MOVE -2 TO R--1PSN."}));
    EXPECT_EQ(between(all, "R--1O.", "R--RW-END."), (Lines{"R--1O.", "MOVE 0 TO R--TMP", handler}));
}

// Each recorded routine is copied once, after the program, as a program of
// its own under its full name; the program gets its END PROGRAM first.
TEST_F(General, SupportRoutinesAreCopiedOnceAfterTheProgram) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    blocks->state.program_name.set("PROG1");
    state_byte(0x133) = '1';
    blocks->table_control.support_routine_used = '1';
    int32_t list = build->text("TQ2ERNF TQ2FPRNTCTL TQ2ERNF QJFHPRNT");
    std::memcpy(reinterpret_cast<char*>(&blocks->state) + 0x1b4, &list, 4);
    Lines all = run_general();
    EXPECT_EQ(between(all, "END PROGRAM PROG1.", ""),
              (Lines{"END PROGRAM PROG1.", "COPY TQ2ERNF IN TQ2SLIB.", "END PROGRAM TQ2ERNF.",
                     "COPY TQ2FPRNTCTL IN TQ2SLIB.", "END PROGRAM TQ2FPRNTCTL."}));
}

// The report data and the general procedures of a report on a printer
// file compile together and print: five lines on pages of three, a new page
// after the third, no run-time error at TERMINATE.
TEST_F(General, TheProceduresCompileWithTheDataAndPrintPages) {
    segment(-1);
    common_byte(0x97) = '0';
    build->file("PRT", '2');
    build->report("R").page(3).group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    ASSERT_EQ(next_phase(), "RM");
    run_data();
    ybrw::Channel ch(blocks->common);
    int32_t text = ch.begin_capture(0);
    YBHCRQ(&blocks->common, &blocks->state, &blocks->table_control);
    ch.end_capture();
    std::string source =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. GENTEST.\n       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT PRT ASSIGN TO \"out.txt\" ORGANIZATION LINE SEQUENTIAL.\n"
        "       DATA DIVISION.\n       FILE SECTION.\n       FD PRT.\n       01  R--1REC PIC X(8).\n"
        "       WORKING-STORAGE SECTION.\n       01  I PIC 9.\n";
    for (const std::string& l : card_images()) source += l + "\n";
    source +=
        "       PROCEDURE DIVISION.\n           OPEN OUTPUT PRT\n           PERFORM R--1I\n"
        "           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 5\n"
        "               ADD 1 TO R--1LCT\n               IF R--1LCT > 3 PERFORM R--1N END-IF\n"
        "               MOVE SPACES TO R--1REC\n               STRING \"LINE \" I DELIMITED BY SIZE INTO R--1REC\n"
        "               PERFORM R--1L THRU R--1LX\n           END-PERFORM\n"
        "           PERFORM R--1T\n           CLOSE PRT\n           STOP RUN.\n";
    using namespace zeltq2rt::detail;
    for (std::string l : render_text(text_of_handle(uint32_t(text), "test"))) source += l + "\n";
    qvtest::TempDir dir;
    std::filesystem::path exe = qvtest::build_cobol(dir.path(), "gentest", source, {});
    ASSERT_FALSE(exe.empty()) << source;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");  // no run-time error report
    std::ifstream in(dir.path() / "out.txt", std::ios::binary);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2) << printed;
    for (int i = 1; i <= 5; ++i) EXPECT_NE(printed.find("LINE " + std::to_string(i)), std::string::npos) << printed;
    EXPECT_LT(printed.find("LINE 3"), printed.rfind('\f')) << printed;
    EXPECT_GT(printed.find("LINE 4"), printed.rfind('\f')) << printed;
}


// The line printing procedures of a report on a file of device kind
// `device`, with the byte count kept (switch on) and the record's lower bound
// `lower` beside a longest record `longest`.
class DevicePrinting : public General {
protected:
    Lines printing(char device, int16_t lower, int16_t longest) {
        segment(-1);
        build->file("PRT", device, lower);
        build->report("R").page(60).group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        ybrw::Table<ybrw::ReportFileRecord> files(blocks->table_control.report_files);
        files.read(1).record_length.set(longest);
        files.write_back();
        ybrw::Table<ybrw::ReportRecord> reports(blocks->table_control.reports);
        reports.read(1).report_mode = '1';
        reports.write_back();
        return run_general();
    }
};

// Device kind "5": no AFTER phrase; the carriage-control character goes
// into the record before each write, "1" for a new page, %UCCV (%UADV) for
// lines, %UCCV (4) for each three lines %RM skips; the blank records %RM
// writes hold the record's lower bound as byte count.
TEST_F(DevicePrinting, CarriageControlInTheRecord) {
    Lines all = printing('5', 40, 80);
    EXPECT_EQ(between(all, "R--1LD.", "R--1LX."),
              (Lines{"R--1LD.", "MOVE \"1\" TO R--1CCC", "WRITE R--1REC.", "GO TO R--1LX.", "R--1LF.",
                     "ADD 1 TO R--ADV", "MOVE R--CCV (R--ADV) TO R--1CCC", "WRITE R--1REC."}));
    EXPECT_EQ(between(all, "R--1M.", "R--1MX."),
              (Lines{"R--1M.", "IF (R--1LCT < R--1PSN OR R--1PSN = 0)", "MOVE 40 TO R--BYC", "MOVE SPACES TO R--1DAT",
                     "MOVE \"1\" TO R--1CCC", "WRITE R--1REC", "MOVE 1 TO R--1PSN.", "MOVE R--1LCT TO R--ADV",
                     "SUBTRACT R--1PSN FROM R--ADV.", "R--1MA.", "IF R--ADV > 3", "SUBTRACT 3 FROM R--ADV",
                     "ADD 3 TO R--1PSN", "MOVE R--CCV (4) TO R--1CCC", "MOVE 40 TO R--BYC",
                     "MOVE SPACES TO R--1DAT", "WRITE R--1REC", "GO TO R--1MA."}));
}

// Device kind "1": the page write goes out with the byte count saved and
// cleared, and the line follows AFTER the lines left below line 1.
TEST_F(DevicePrinting, EmptyRecordAtTheNewPage) {
    Lines all = printing('1', 40, 80);
    EXPECT_EQ(between(all, "R--1LD.", "R--1LX."),
              (Lines{"R--1LD.", "IF R--1LCT > 1", "MOVE R--BYC TO R--TMP", "MOVE 0 TO R--BYC.",
                     "WRITE R--1REC AFTER PAGE.", "IF R--1LCT = 1 GO TO R--1LX.", "MOVE R--TMP TO R--BYC",
                     "MOVE R--1LCT TO R--ADV", "SUBTRACT 1 FROM R--ADV.", "R--1LF.", "WRITE R--1REC AFTER R--ADV."}));
    EXPECT_EQ(between(all, "R--1S.", "R--1L."),
              (Lines{"R--1S.", "IF R--BYC < 40", "MOVE 40 TO R--BYC.", "MOVE R--CRC TO R--1REC.",
                     "PERFORM R--1L THRU R--1LX", "MOVE SPACES TO R--CRC."}));
}

}  // namespace
}  // namespace data_test
