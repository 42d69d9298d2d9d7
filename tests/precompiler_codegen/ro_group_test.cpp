// The frame of a group procedure: names, sections, entry tests, the USE
// BEFORE REPORTING procedure with the suppress switch, the closing paragraphs.
#include "tests/precompiler_codegen/ro_fixture.h"

namespace ro_test {
namespace {

class RoGroupTest : public RoTest {
protected:
    // A report with one group of `type` (ordinal `ordinal`) that has a frame
    // and no body; the lines of its procedure.
    Lines frame(int16_t type, int16_t ordinal, const std::function<void(ybrw::GroupRecord&)>& more = {}) {
        build->report("SALES");
        build->group(type, "", 0);
        finish();
        group(1, [&](ybrw::GroupRecord& g) {
            g.control_level.set(ordinal);
            g.group_layout_kind = '2';
            g.generate_marker = '1';
            if (more) more(g);
        });
        return generate();
    }
};

TEST_F(RoGroupTest, NamesAndSectionsFollowTypeOrdinalAndSegment) {
    struct Case {
        int16_t type, ordinal, segment;
        Lines lines;
    };
    const Case cases[] = {
        {kRH, 0, 0, {"R--1RH-GRP SECTION.", "R--1RH.", "R--1RHX."}},
        {kRH, 0, 50, {"R--1RH-GRP SECTION 50.", "R--1RH.", "R--1RHX."}},
        {kCF, 3, -1, {"R--RW-START.", "    GO TO R--RW-END.", "R--1CF3.", "R--1CF3X."}},
        {kCH, -2, 0, {"R--1CH2-GRP SECTION.", "R--1CH2.", "R--1CH2X."}},
        {12, 1, 0, {"R--1FN1-GRP SECTION.", "R--1FN1.", "R--1FN1X."}},
    };
    for (const Case& c : cases) {
        start();
        segment(c.segment);
        EXPECT_EQ(frame(c.type, c.ordinal), c.lines) << c.type << " " << c.ordinal;
    }
}

TEST_F(RoGroupTest, DetailEntryTestsDependOnTheControlBreakTest) {
    build->file("OUT", '2');
    Lines without = frame(kDE, 1, [](ybrw::GroupRecord&) {});
    EXPECT_EQ(between(without, "R--1DE1.", "R--1DE1X."),
              (Lines{"R--1DE1.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DE1X.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "R--1DE1X."}));
    start();
    build->file("OUT", '2');
    build->report("SALES");
    build->group(kDE);
    finish();
    report(1, [](ybrw::ReportRecord& r) { r.control_break_test = '1'; });
    group(1, [](ybrw::GroupRecord& g) {
        g.control_level.set(1);
        g.group_layout_kind = '2';
        g.generate_marker = '1';
    });
    EXPECT_EQ(between(generate(), "R--1DE1.", "R--1DE1X."),
              (Lines{"R--1DE1.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DE1X.",
                     "    PERFORM R--1TCB THRU R--1TCBX.", "R--1DE1X."}));
}

TEST_F(RoGroupTest, FileStatusIsClearedAndCopiedBack) {
    build->file("OUT", '2');
    build->report("SALES");
    build->group(kDE);
    finish();
    const int32_t status = build->item("OUT-STATUS ?");
    file(1, [&](ybrw::ReportFileRecord& f) { f.file_status_text.set(status); });
    group(1, [](ybrw::GroupRecord& g) {
        g.group_layout_kind = '2';
        g.generate_marker = '1';
    });
    EXPECT_EQ(between(generate(), "R--1DE.", "R--1DEX."),
              (Lines{"R--1DE.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DEX.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "    MOVE ZEROS TO OUT-STATUS.",
                     "R--1DEX."}));
    // A file with a handler keeps its status in R--<file>FST and copies it back.
    file(1, [&](ybrw::ReportFileRecord& f) { f.print_call_text.set(build->item("CALL \"H\" USING")); });
    Lines out = generate();
    EXPECT_EQ(between(out, "R--1DE.", "MOVE R--1FST"),
              (Lines{"R--1DE.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DEX.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "    MOVE ZEROS TO R--1FST.",
                     "R--1DEX.", "    MOVE R--1FST TO OUT-STATUS."}));
}

TEST_F(RoGroupTest, EntryTestsOfCopiesHeadingsRepeatsAndLastDetail) {
    build->report("SALES");
    build->last_detail_item("LD-ITEM");
    build->group(kCH, "", 1);
    finish();
    report(1, [](ybrw::ReportRecord& r) {
        r.page_limit.set(60);
        r.footing.set(55);
        r.first_detail.set(5);
        r.report_copies.set(2);
        r.report_heading_kind = '1';
        r.repeated_group_count.set(2);
    });
    group(1, [](ybrw::GroupRecord& g) {
        g.control_level.set(1);
        g.group_layout_kind = '0';
        g.repeated_width.set(20);
        g.group_layout_kind = '2';
    });
    // Layout kind "2" is a frame only; the repeated-group flush needs kind "0".
    // A control group without lines leaves a paged report's page alone: the
    // report heading comes with the page advance of the first group that
    // prints.
    EXPECT_EQ(between(generate(), "R--1CH1.", "R--1CH1X."),
              (Lines{"R--1CH1.", "    IF LD-ITEM > 55 OR LD-ITEM < 5", "     MOVE 3 TO R--1ERR", "     MOVE 55 TO LD-ITEM.",
                     "    IF REPORT-NUMBER NOT = R--1RNM", "     PERFORM R--1J.", "R--1CH1X."}));
    // Without pages there is no page advance: the control group prints the
    // report heading first.
    report(1, [](ybrw::ReportRecord& r) { r.page_limit.set(0); });
    EXPECT_EQ(between(generate(), "PERFORM R--1J.", "R--1CH1X."),
              (Lines{"     PERFORM R--1J.", "    IF R--1PSN = 0 PERFORM R--1RH THRU R--1RHX.", "R--1CH1X."}));
    report(1, [](ybrw::ReportRecord& r) { r.page_limit.set(60); });
    group(1, [](ybrw::GroupRecord& g) {
        g.group_layout_kind = '0';
        g.line_count.set(0);
    });
    entry(1, [](ybrw::EntryRecord& e) { e.next_level.set(0); });
    Lines out = generate();
    EXPECT_EQ(between(out, "IF REPEATED-COUNTER", "MOVE 1 TO R--1RID."),
              (Lines{"    IF REPEATED-COUNTER IN R--1REB NOT = 0 AND R--1REDI = 0", "    AND R--1RID NOT = 1",
                     "     PERFORM R--1REP THRU R--1REPX.", "    MOVE 1 TO R--1RID."}));
}

TEST_F(RoGroupTest, GlobalUseProcedureGoesThroughTheSupportRoutine) {
    Lines out = frame(kDE, 1, [](ybrw::GroupRecord& g) {
        g.use_procedure_switch = '2';
        g.use_procedure_name.set(3);
    });
    EXPECT_EQ(between(out, "MOVE 131075", "GO TO"),
              (Lines{"    MOVE 131075 TO R--TMP", "    MOVE 0 TO R--PSW", "    CALL \"TQ2GBLS\" USING R--TMP R--PSW.",
                     "    IF R--PSW NOT = 0", "     MOVE 0 TO R--PSW", "     GO TO R--1DE1X."}));
    EXPECT_EQ(blocks->table_control.support_routine_used, '1');
}

TEST_F(RoGroupTest, LocalUseProcedureWithResetsResumesAtY) {
    // The section name as the statement rewriting leaves it: an item with
    // the words copied after it and no end mark; only the name is performed.
    const int32_t name = build->item("BEFORE-DL END DECLARATIVES");
    Lines out = frame(kDE, 1, [&](ybrw::GroupRecord& g) {
        g.use_procedure_switch = '1';
        g.use_procedure_name.set(name);
        g.sum_reset_switch = '1';
    });
    EXPECT_EQ(between(out, "R--1DE1.", "R--1DE1X."),
              (Lines{"R--1DE1.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DE1X.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "    PERFORM BEFORE-DL.",
                     "    IF R--PSW NOT = 0", "     MOVE 0 TO R--PSW", "     GO TO R--1DE1Y.", "R--1DE1Y.",
                     "    MOVE LOW-VALUES TO R--1SCB.", "R--1DE1X."}));
}

TEST_F(RoGroupTest, SwitchTestsWithoutCompatibilityComeAfterTheUseProcedure) {
    // A DETAIL group with a USE procedure, a presence condition on its first
    // entry and general subtotalling: switch tests 3.
    build->report("SALES");
    build->group(kDE, "DL").present_when("FLAG = 1");
    finish();
    const int32_t name = build->item("BEFORE-DL");
    report(1, [](ybrw::ReportRecord& r) {
        r.general_subtotalling = '1';
        r.page_limit.set(60);
    });
    group(1, [&](ybrw::GroupRecord& g) {
        g.use_procedure_switch = '1';
        g.use_procedure_name.set(name);
        g.generate_marker = '1';
        g.line_count.set(1);
        g.control_level.set(1);
    });
    entry(1, [](ybrw::EntryRecord& e) { e.next_level.set(0); });
    Lines out = generate();
    EXPECT_EQ(between(out, "PERFORM BEFORE-DL.", "R--1DE1X."),
              (Lines{"    PERFORM BEFORE-DL.", "    IF NOT (FLAG = 1)", "    MOVE 2 TO R--PSW.",
                     "    IF R--PSW NOT = 0 GO TO R--1DE1M.", "R--1DE1M.", "    PERFORM R--1STL THRU R--1STLX.",
                     "    IF R--PSW = 2", "     MOVE 0 TO R--PSW", "     GO TO R--1DE1X.", "    IF R--PSW = 1",
                     "     MOVE 0 TO R--PSW", "     GO TO R--1DE1X.", "    MOVE SPACES TO R--1REC PERFORM R--1L THRU R--1LX.",
                     "R--1DE1X."}))
        << joined(out);
}

TEST_F(RoGroupTest, UnnamedDetailGroupWithoutGenerateGetsDiagnostic146) {
    comments(true);
    build->report("SALES");
    build->group(kDE);
    finish();
    group(1, [](ybrw::GroupRecord& g) { g.group_line.set(42); });
    entry(1, [](ybrw::EntryRecord& e) { e.next_level.set(0); });
    Lines out = generate();
    EXPECT_EQ(diagnostics(), std::vector<int>{146});
    EXPECT_EQ(zeltq2rt::diagnostics().front().line, 42u);
    EXPECT_EQ(between(out, ">REPORT SALES", "R--1DEX."), (Lines{">REPORT SALES", ">", "R--1DE.",
                                                                 "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E",
                                                                 "     GO TO R--1DEX.",
                                                                 "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.",
                                                                 "R--1DEX."}));
}

TEST_F(RoGroupTest, ClosingParagraphsOfAControlFootingWithIndicators) {
    // All indicators in one item: reset at the break of the last control.
    build->report("SALES").controls({"REGION"});
    build->group(kCF, "", 2);
    finish();
    report(1, [](ybrw::ReportRecord& r) { r.after_mark = '1'; });
    group(1, [](ybrw::GroupRecord& g) {
        g.control_level.set(2);
        g.group_layout_kind = '2';
        g.sum_reset_switch = '1';
    });
    set_state(0x131, '1');
    EXPECT_EQ(between(generate(), "R--1CF2.", "R--1GIS."),
              (Lines{"R--1CF2.", "    MOVE LOW-VALUES TO R--1SCB.", "R--1CF2X.", "    MOVE LOW-VALUES TO",
                     "     R--1GIS."}));
    // Without indicators the exit paragraph gets its EXIT; a footing serving
    // several controls resets the counters of the one in hand.
    report(1, [](ybrw::ReportRecord& r) { r.after_mark = '0'; });
    group(1, [](ybrw::GroupRecord& g) { g.cf_controls.set(3); });
    EXPECT_EQ(between(generate(), "R--1CF2.", "EXIT."),
              (Lines{"R--1CF2.", "    MOVE LOW-VALUES TO R--1SCB (R--CNO).", "R--1CF2X.", "    EXIT."}));
}

}  // namespace
}  // namespace ro_test
