// Pieces the group procedures share: NEXT GROUP handling with its
// diagnostics, the group indicator setting and resetting, the positioning
// call and the routine list.
#include "tests/precompiler_codegen/ro_fixture.h"

namespace ro_test {
namespace {

// Whole reports are generated to check what surrounds the printed lines of a group: the line
// counter movement after it, the indicators and the calls. The NEXT GROUP cases share
// next_group(), which builds a group without lines, fixes the page limits and returns all emitted
// lines; the other tests build their own reports and patch records after finish(). Some results
// are read from the output, others from the diagnostics, the routine list or a record that
// generation has changed.
class RoSharedTest : public RoTest {
protected:
    // A frame-only group of `type` and `ordinal` with NEXT GROUP `kind` `value`.
    Lines next_group(int16_t type, int16_t ordinal, char kind, int16_t value, char device = '2',
                     const std::function<void(ybrw::ReportRecord&)>& more = {}) {
        build->file("OUT", device);
        build->report("SALES");
        // Control footings need control names to belong to; the other group types are built
        // without them.
        if (type == kCF) build->controls({"A", "B"});
        build->group(type, "", ordinal).next_group(kind, value);
        finish();
        // The limits 60, 58, 5, 55 and 3 all differ, so a number in the output or a diagnostic
        // shows which limit was used. The callback runs last and can replace any of the report's
        // values.
        report(1, [&](ybrw::ReportRecord& r) {
            r.page_limit.set(60);
            r.footing.set(58);
            r.first_detail.set(5);
            if (more) more(r);
        });
        group(1, [&](ybrw::GroupRecord& g) {
            g.group_layout_kind = '2';
            g.generate_marker = '1';
            g.group_limit.set(55);
            g.fixed_end.set(3);
        });
        return generate();
    }
};

TEST_F(RoSharedTest, NextGroupForms) {
    struct Case {
        int16_t type, ordinal;
        char kind;
        int16_t value;
        char device;
        Lines lines;
    };
    const Case cases[] = {
        {kDE, 1, '1', 2, '2', {"R--1DE1.", "    ADD 2 TO R--1LCT.", "R--1DE1X."}},
        {kCF, 2, '2', 10, '2',
         {"R--1CF2.", "    IF R--1CBK < 2 GO TO R--1CF2W.", "    IF R--1LCT NOT < 10",
          "     MOVE 55 TO R--1LCT MOVE 10 TO R--1SNG ELSE", "    MOVE 10 TO R--1LCT.", "R--1CF2W.", "R--1CF2X."}},
        {kCF, 1, '2', 10, '2',
         {"R--1CF1.", "    IF R--1LCT NOT < 10", "     MOVE 55 TO R--1LCT MOVE 10 TO R--1SNG ELSE",
          "    MOVE 10 TO R--1LCT.", "R--1CF1X."}},
        {kDE, 1, '4', 0, '2', {"R--1DE1.", "    MOVE 58 TO R--1LCT.", "R--1DE1X."}},
        {kRH, 0, '4', 0, '2', {"R--1RH.", "    MOVE 60 TO R--1LCT.", "R--1RHX."}},
        {kDE, 1, '1', 5, '5',
         {"R--1DE1.", "    ADD 5 TO R--1LCT", "    PERFORM R--1M THRU R--1MX.", "    PERFORM R--1M THRU R--1MX",
          "    MOVE SPACES TO R--1DAT PERFORM R--1L THRU R--1LX.", "R--1DE1X."}},
    };
    for (const Case& c : cases) {
        start();
        Lines out = next_group(c.type, c.ordinal, c.kind, c.value, c.device);
        Lines body;
        // Lines that do not come from NEXT GROUP are dropped before comparing; a failure still
        // prints the full output.
        for (const std::string& l : out)
            if (l.find("R--RW") == std::string::npos && l.find("R--1PSN < ") == std::string::npos &&
                l.find("GO TO R--1DE1X.") == std::string::npos)
                body.push_back(l);
        EXPECT_EQ(body, c.lines) << c.type << c.ordinal << c.kind << "\n" << joined(out);
    }
}

TEST_F(RoSharedTest, NextPageWithLastDetailItemMovesPageLimit) {
    Lines out = next_group(kDE, 1, '4', 0, '2', [&](ybrw::ReportRecord& r) {
        // LAST DETAIL is now a data item whose value is known at run time, and the generator moves
        // the page limit 60, not the footing 58.
        r.variable_last_detail = '1';
        r.last_detail.set(build->item("LD"));
    });
    EXPECT_NE(joined(out).find("    MOVE 60 TO R--1LCT.\n"), std::string::npos) << joined(out);
}

TEST_F(RoSharedTest, NextGroupDiagnosticsForGroupsWithoutOrdinal) {
    // 112: the NEXT GROUP line lies within the group; 113: a REPORT HEADING
    // that reaches FIRST DETAIL, a PAGE FOOTING that passes PAGE LIMIT.
    struct Case {
        int16_t type;
        char kind;
        int16_t value;
        std::vector<int> numbers;
    };
    for (const Case& c : {Case{kRH, '2', 3, {112}}, Case{kRH, '2', 6, {113}}, Case{kRH, '1', 1, {}},
                          Case{kRH, '1', 2, {113}}, Case{kPF, '2', 61, {113}}, Case{kPF, '2', 59, {}}}) {
        start();
        next_group(c.type, 0, c.kind, c.value, '2', [](ybrw::ReportRecord& r) { r.first_detail_given = '1'; });
        EXPECT_EQ(diagnostics(), c.numbers) << c.type << c.kind << c.value;
    }
}

TEST_F(RoSharedTest, IndicatorSettingMarksIndicatedEntries) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1).indicate(0).entry(10).column(9).indicate(0);
    finish();
    group(1, [](ybrw::GroupRecord& g) {
        g.group_layout_kind = '2';
        g.generate_marker = '1';
        g.group_indicate_flag = '1';
    });
    for (int e : {1, 2}) entry(e, [](ybrw::EntryRecord& r) { r.entry_code_switch = '1'; });
    entry(3, [](ybrw::EntryRecord& r) { r.entry_code_switch = '1'; });
    entry(4, [](ybrw::EntryRecord& r) {
        r.entry_code_switch = '1';
        // A later copy of an occurrence sets no indicator of its own, so the expected line names
        // entry 3 alone.
        r.occurrence_copy = '2';
    });
    EXPECT_EQ(between(generate(), "MOVE 1 TO", "R--1DEX."), (Lines{"    MOVE 1 TO R--3GII.", "R--1DEX."}));
    // The entry is still marked as indicated but no longer has a condition, a contradiction
    // reported as 985.
    entry(3, [](ybrw::EntryRecord& r) { r.condition_kind = '0'; });
    generate();
    EXPECT_EQ(diagnostics(), std::vector<int>{985});
}

TEST_F(RoSharedTest, IndicatorResetStopsAtTheCountAndServesSeveralControls) {
    build->report("SALES").controls({"A", "B"});
    build->group(kDE).entry(5).line('1', 1);
    for (int i = 0; i < 3; ++i) build->entry(10).column(int16_t(1 + 10 * i)).indicate(3);  // control 3 (B)
    build->entry(10).column(40).indicate(2);                                             // control 2 (A)
    build->group(kCF, "", 3);
    finish();
    report(1, [](ybrw::ReportRecord& r) { r.after_mark = '2'; });
    for (int e = 3; e <= 6; ++e) entry(e, [](ybrw::EntryRecord& r) { r.entry_code_switch = '1'; });
    // Three entries (3, 4 and 5) depend on control 3, but the count is 2, so the reset stops after
    // R--4GII.
    change(blocks->table_control.controls, 3, [](ybrw::ControlRecord& c) { c.after_conditions.set(2); });
    change(blocks->table_control.controls, 2, [](ybrw::ControlRecord& c) { c.after_conditions.set(1); });
    group(1, [](ybrw::GroupRecord& g) { g.group_layout_kind = '1'; });
    group(2, [](ybrw::GroupRecord& g) {
        g.control_level.set(3);
        g.group_layout_kind = '2';
    });
    EXPECT_EQ(between(generate(), "R--1CF3X.", "R--4GII"), (Lines{"R--1CF3X.", "    MOVE 0 TO R--3GII R--4GII."}));
    // One footing serving both controls: an IF on R--CNO per control.
    change(blocks->table_control.controls, 2, [](ybrw::ControlRecord& c) {
        // The places order the controls that share the footing: control 2 comes first and answers
        // to R--CNO = 1 with its entry 6, and control 3 comes second with entries 3 and 4.
        c.cf_group.set(2);
        c.multiple_cf_place.set(1);
    });
    change(blocks->table_control.controls, 3, [](ybrw::ControlRecord& c) { c.multiple_cf_place.set(2); });
    group(2, [](ybrw::GroupRecord& g) { g.cf_controls.set(3); });
    EXPECT_EQ(between(generate(), "R--1CF3X.", "R--4GII"),
              (Lines{"R--1CF3X.", "    IF R--CNO = 1", "    MOVE 0 TO R--6GII.", "    IF R--CNO = 2",
                     "    MOVE 0 TO R--3GII R--4GII."}));
}

TEST_F(RoSharedTest, PositioningCallMarksTheReportForItsProcedure) {
    next_group(kDE, 1, '4', 0, '5');
    // Generation itself must store the switch in the report's row, which is why the row is read
    // back from the table.
    EXPECT_EQ(read(blocks->table_control.reports, 1).procedure_m_switch, '1');
}

TEST_F(RoSharedTest, RoutinesCalledTwiceAreRecordedTwice) {
    set_state(0x133, '1');
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A");
    build->entry(5).line('1', 1).entry(10).column(1).source("B");
    finish();
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(2);
        g.repeated_width.set(20);
    });
    // Entry 4 is the second LINE, so the fields are 3 and 5. Each line makes its own call, and the
    // list keeps one name per call.
    for (int e : {3, 5}) entry(e, [](ybrw::EntryRecord& r) { r.longest_literal.set(3); r.fixed_offset.set(1); });
    generate();
    EXPECT_EQ(words(ybrw::codegen::routine_list_handle(blocks->state)), "TQ2RELA TQ2RELA");
}

}  // namespace
}  // namespace ro_test
