// The dispatcher YBRWGE and the main line of the report procedure phase: the
// phase loop and its trace lines, the %-letters, the preamble, the report and
// group loops with the captured pieces, and the routine list.
#include "tests/precompiler_codegen/ro_fixture.h"

extern "C" int YBHCRQ(void* common, void* state, void* table_control) __attribute__((weak));

namespace ro_test {
namespace {

bool YBHCRQ_in_module() { return &YBHCRQ != nullptr; }

class RoPhaseTest : public RoTest {
protected:
    // One report with one DETAIL group that prints nothing of its own.
    void one_report(const std::string& name = "SALES") {
        build->report(name);
        build->group(kDE, "DL");
    }
    std::string run_dispatcher(const std::string& code) {
        blocks->common.next_phase.set(code);
        testing::internal::CaptureStdout();
        YBRWGE(&blocks->common, &blocks->state, &blocks->table_control);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(RoPhaseTest, DispatcherFramesEachPhaseWithTraceLines) {
    one_report();
    finish();
    build->trace('1');
    std::string console_lines = run_dispatcher("RO");
    // The report procedures leave "RQ", which the same call runs next when
    // the module holds the general procedures, else leaves for the driver.
    if (YBHCRQ_in_module()) {
        EXPECT_EQ(console_lines.rfind("RO STARTED\nRO ENDED\nRQ STARTED\n", 0), 0u) << console_lines;
    } else {
        EXPECT_EQ(console_lines, "RO STARTED\nRO ENDED\n");
        EXPECT_EQ(next_phase(), "RQ");
    }
}

TEST_F(RoPhaseTest, DispatcherRunsTheReportProceduresForABlankCodeAndStopsAtABlankCode) {
    finish();  // an empty report table: the phase leaves the code blank
    build->trace('1');
    EXPECT_EQ(run_dispatcher("  "), "   STARTED\n   ENDED\n");
    EXPECT_EQ(next_phase(), "  ");
    EXPECT_EQ(std::string(blocks->common.last_phase.view()), "  ");
    build->trace('0');
    EXPECT_EQ(run_dispatcher("XY"), "");
    EXPECT_EQ(std::string(blocks->common.last_phase.view()), "XY");
}

TEST_F(RoPhaseTest, EmptyReportTableWritesNothing) {
    finish();
    comments(true);
    EXPECT_EQ(generate(), Lines{});
    EXPECT_EQ(next_phase(), "RO");  // left as the dispatcher set it
}

TEST_F(RoPhaseTest, PreambleDependsOnCommentsAndSegment) {
    one_report();
    finish();
    group(1, [](ybrw::GroupRecord& g) { g.group_layout_kind = '1'; });
    blocks->table_control.generated_code_text.set(pieces({"DISPLAY \"ANALYSIS\""}));
    comments(true);
    // The analysis output text is read by the group procedures, never written out.
    EXPECT_EQ(generate(), (Lines{">", ">REPORT WRITER GENERATED PROCEDURES", "R--RW-START.", "    GO TO R--RW-END.",
                                 ">REPORT SALES"}));
    EXPECT_EQ(next_phase(), "RQ");
    comments(false);
    segment(0);
    EXPECT_EQ(generate(), Lines{});
}

TEST_F(RoPhaseTest, SupportRoutinePrefixFollowsTheOptions) {
    struct Case {
        char name_prefix, target, double_underscore;
        const char* call;
    };
    // Targets "1" and "2" keep "TQ2": names beginning with "_" are no program names for cobc.
    for (const Case& c : {Case{'0', '1', '0', "TQ2GBLS"}, Case{'0', '2', '0', "TQ2GBLS"},
                          Case{'0', '2', '1', "TQ2GBLS"}, Case{'0', '3', '0', "TQ2GBLS"}, Case{'1', '1', '0', "YBRGBLS"}}) {
        start();
        set_state(0x130, c.name_prefix);
        set_state(0x11a, c.target);
        set_state(0x1e2, c.double_underscore);
        one_report();
        finish();
        group(1, [](ybrw::GroupRecord& g) {
            g.use_procedure_switch = '2';
            g.use_procedure_name.set(1);
            g.generate_marker = '1';
        });
        std::string text = joined(generate());
        EXPECT_NE(text.find("CALL \"" + std::string(c.call) + "\" USING R--TMP R--PSW."), std::string::npos)
            << c.name_prefix << c.target << c.double_underscore << "\n" << text;
    }
}

TEST_F(RoPhaseTest, CapturedPiecesArePlayedOnePerReportInOrder) {
    one_report("R-ONE");
    one_report("R-TWO");
    finish();
    for (int r : {1, 2}) {
        report(r, [](ybrw::ReportRecord& rr) {
            rr.control_break_test = '1';
            rr.general_subtotalling = '1';
        });
        group(r, [](ybrw::GroupRecord& g) { g.group_layout_kind = '1'; });
    }
    blocks->table_control.control_break_test_text.set(pieces({"TEST-ONE.", "TEST-TWO."}));
    blocks->table_control.general_subtotalling_text.set(pieces({"SUB-ONE.", "SUB-TWO."}));
    comments(true);
    Lines out = generate();
    EXPECT_EQ(between(out, ">REPORT R-ONE", "SUB-TWO"),
              (Lines{">REPORT R-ONE", "    TEST-ONE.", "    SUB-ONE.", ">REPORT R-TWO", "    TEST-TWO.", "    SUB-TWO."}));
}

TEST_F(RoPhaseTest, OnlyTheCurrentProgramsReportsAreWalked) {
    one_report("EARLIER");
    one_report("CURRENT");
    finish();
    comments(true);
    blocks->table_control.earlier_report_count.set(1);
    std::string text = joined(generate());
    EXPECT_EQ(text.find("EARLIER"), std::string::npos) << text;
    EXPECT_NE(text.find(">REPORT CURRENT"), std::string::npos) << text;
    // A later program with an empty REPORT SECTION: the table keeps the
    // earlier programs' reports, and none of them is walked again.
    blocks->table_control.earlier_report_count.set(2);
    text = joined(generate());
    EXPECT_EQ(text.find(">REPORT EARLIER"), std::string::npos) << text;
    EXPECT_EQ(text.find(">REPORT CURRENT"), std::string::npos) << text;
    EXPECT_EQ(next_phase(), "RQ");
}

TEST_F(RoPhaseTest, HandlerFilesRecordTheRoutinesTheyCall) {
    set_state(0x133, '1');
    build->file("OUT-FILE", '0');
    one_report();
    finish();
    file(1, [&](ybrw::ReportFileRecord& f) {
        f.print_call_text.set(build->item("CALL \"TQ2FCTL\" USING"));
        f.print_routine_word.set("PRNT");
    });
    group(1, [](ybrw::GroupRecord& g) { g.group_layout_kind = '1'; });
    generate();
    EXPECT_EQ(words(ybrw::codegen::routine_list_handle(blocks->state)), "TQ2FCTL");
}

TEST_F(RoPhaseTest, TracesAndCommentsNameReportsAndGroups) {
    one_report("SALES");
    build->group(kDE);
    finish();
    const int32_t name = build->item("DL");
    group(1, [&](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.group_name.set(name);
        g.group_layout_kind = '2';
    });
    group(2, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.group_layout_kind = '2';
    });
    build->trace('2');
    comments(true);
    Lines out = generate();
    EXPECT_EQ(console, "RO:REPORT SALES" + std::string(25, ' ') + "\nRO:GROUP DL\nRO:GROUP (NONAME)\n");
    const std::string tests = "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.";
    EXPECT_EQ(between(out, ">GROUP DL", "R--1DEX."),
              (Lines{">GROUP DL", "R--1DE.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DEX.",
                     tests, "R--1DEX."}));
    EXPECT_EQ(out[out.size() - 6], ">");  // the unnamed group
}

}  // namespace
}  // namespace ro_test
