// The statement rewriting phase over small PROCEDURE DIVISIONs: ordinary
// source passed through, GENERATE, INITIATE and TERMINATE made PERFORMs, the
// special registers renamed, the placeholder for a statement that generates
// nothing, and the phase chosen next.
#include "tests/precompiler_codegen/rr_fixture.h"

namespace rr_test {
namespace {

class RrPhase : public RrTest {
protected:
    // Two reports: SALES with DETAIL groups D1 and D2, STOCK with DETAIL D1.
    void two_reports() {
        build->file("PRN").report("SALES").page(60, 1, 5, 50, 55).group(kDE, "D1").line('1', 1).entry(5).column(1)
            .value("\"A\"").group(kDE, "D2").line('1', 1).entry(5).column(1).value("\"B\"");
        build->report("STOCK").page(40).group(kDE, "D1").line('1', 1).entry(5).column(1).value("\"C\"");
        finish();
    }
};

TEST_F(RrPhase, OrdinarySourcePassesThroughAndTheReportProceduresFollow) {
    build->file("PRN").report("R").group(kDE, "D").line('1', 1).entry(5).column(1).value("\"X\"");
    finish();
    Lines out = rewrite({
        "       PROCEDURE DIVISION.",
        "       MAIN-PARA.",
        "           MOVE 1 TO A.",
        "           EXEC SQL SELECT X INTO :GENERATE END-EXEC.",
        "           STOP RUN.",
    });
    Lines expect = {"PROCEDURE DIVISION.", "MAIN-PARA.", "    MOVE 1 TO A.",
                    "    EXEC SQL SELECT X INTO :GENERATE END-EXEC.", "    STOP RUN."};
    Lines body(out.begin(), out.end());
    EXPECT_EQ(body, expect) << ::testing::PrintToString(out);
    EXPECT_EQ(phase(), "RO");
    EXPECT_TRUE(diagnostics.empty());
}

struct Case {
    const char* statement;
    Lines expect;
    std::vector<int> diagnostics;
};

TEST_F(RrPhase, ReportStatementsBecomePerforms) {
    const Case cases[] = {
        {"GENERATE D2 IN SALES.", {"PERFORM R--1DE2 THRU R--1DE2X ."}, {}},
        {"GENERATE D2 D1 OF STOCK.", {"PERFORM R--1DE2 THRU R--1DE2X PERFORM R--2DE1 THRU R--2DE1X ."}, {}},
        // Found in both reports, unqualified: the first report's group, 127 naming it.
        {"GENERATE D1.", {"PERFORM R--1DE1 THRU R--1DE1X ."}, {127}},
        {"GENERATE D2 OF STOCK.", {"PERFORM R--1DE2 THRU R--1DE2X ."}, {128}},
        {"INITIATE SALES STOCK.", {"PERFORM R--1I PERFORM R--2I ."}, {}},
        {"TERMINATE STOCK.", {"PERFORM R--2T ."}, {}},
        {"GENERATE.", {"MOVE 0 TO R--TMP."}, {137}},
        {"GENERATE NOSUCH.", {"MOVE 0 TO R--TMP."}, {131}},
        {"INITIATE NOSUCH.", {"MOVE 0 TO R--TMP."}, {132}},
        // A report without a control-break test generates nothing for GENERATE report.
        {"GENERATE SALES.", {"MOVE 0 TO R--TMP."}, {133}},
        // An operand after the first that names nothing ends the statement.
        {"INITIATE SALES MOVE 1 TO A.", {"PERFORM R--1I  MOVE 1 TO A."}, {}},
        {"MOVE LINE-COUNTER IN STOCK TO A.", {"MOVE R--2LCT TO A."}, {}},
        {"ADD 1 TO PAGE-COUNTER OF SALES.", {"ADD 1 TO R--1PCT."}, {}},
        {"IF PRINT-SWITCH = 1 DISPLAY A.", {"IF R--PSW = 1 DISPLAY A."}, {}},
        {"SUPPRESS PRINTING.", {"MOVE 0 TO R--TMP."}, {134}},
        // UPON an alternative file is refused; the INITIATE stays.
        {"INITIATE SALES UPON PRN.", {"PERFORM R--1I ."}, {148}},
        // Expected-error words are read over.
        {"GENERATE D1 OF STOCK ERROR 12.", {"PERFORM R--2DE1 THRU R--2DE1X ."}, {}},
        // Unqualified with two reports: the first, 127 naming it.
        {"MOVE LINE-COUNTER TO A.", {"MOVE R--1LCT TO A."}, {127}},
    };
    for (const Case& c : cases) {
        SetUp();
        two_reports();
        const Lines body = statement_lines(c.statement, {"       P."});
        EXPECT_EQ(body, c.expect) << c.statement;
        EXPECT_EQ(diagnostic_numbers(), c.diagnostics) << c.statement;
    }
}

// LINE-COUNTER in a program without reports of its own names an item that
// nothing declares: diagnostic 131.
TEST_F(RrPhase, CounterWithoutAReport) {
    finish();
    EXPECT_EQ(statement_lines("ADD 1 TO LINE-COUNTER."), Lines{"ADD 1 TO R--1LCT."});
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{131});
}

// Summary reporting: GENERATE of a report performs its control-break test,
// its subtotalling and the summing between groups that ask for it.
TEST_F(RrPhase, GenerateOfAReport) {
    two_reports();
    change_report(1, [](ybrw::ReportRecord& r) {
        r.control_break_test = '1';
        r.general_subtotalling = '1';
        r.allow_source_sum_corr = '1';
        r.report_group_switch = '1';
    });
    {
        ybrw::TableView<ybrw::GroupRecord> groups(blocks->table_control.groups);
        groups.read(2).sst_switch = '1';
        groups.write_back();
    }
    Lines out = rewrite({"       PROCEDURE DIVISION.", "           GENERATE SALES."});
    EXPECT_EQ(out[1], "    PERFORM R--1TCB THRU R--1TCBX PERFORM R--1STL THRU R--1STLX");
    EXPECT_EQ(out[2], "    PERFORM R--1SST2 THRU R--1SST2X .");
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_EQ(report(1).extension_refused, '1') << "the GENERATE switch is set";

    // A report whose GENERATE switch is "2" gets no PERFORM and keeps it.
    SetUp();
    two_reports();
    change_report(2, [](ybrw::ReportRecord& r) { r.extension_refused = '2'; });
    out = rewrite({"       PROCEDURE DIVISION.", "           GENERATE D1 OF STOCK."});
    EXPECT_EQ(out[1], "     MOVE 0 TO R--TMP.");
    EXPECT_EQ(report(2).extension_refused, '2');
}

// A PROCEDURE DIVISION of 5,000 lines without report statements comes out
// as written, line for line.
TEST_F(RrPhase, LongProgramWithoutReportStatementsPassesThrough) {
    two_reports();
    const char* statements[] = {
        "           MOVE \"GENERATE\" TO W-TEXT.",
        "           IF W-A > 1 ADD 1 TO W-B ELSE SUBTRACT 1 FROM W-B END-IF.",
        "           PERFORM P-1 THRU P-1-EXIT 3 TIMES.",
        "           SET W-IX TO 1, SET W-IX UP BY 2.",
        "           DISPLAY 'INITIATE' W-A; DISPLAY W-B.",
        "           EXEC SQL SELECT A INTO :LINE-COUNTER FROM T END-EXEC.",
        "           COMPUTE W-C = (W-A + 1) * 2.",
    };
    Lines source = {"       PROCEDURE DIVISION."}, expect = {"PROCEDURE DIVISION."};
    for (int i = 0; i < 5000; ++i) {
        std::string line = i % 50 == 0 ? "       P-" + std::to_string(i) + "." : statements[i % 7];
        source.push_back(line);
        expect.push_back(line.substr(7));
    }
    Lines out = rewrite(source);
    EXPECT_EQ(out, expect);
    EXPECT_TRUE(diagnostics.empty());
}

}  // namespace
}  // namespace rr_test
