// Printing a line (record move and print procedure, common buffer, repeated
// groups, handler files, merged and wrapping lines), the positioning output,
// the clearing of fields and the direct record write.
#include "tests/precompiler_codegen/ro_fixture.h"

namespace ro_test {
namespace {

// Checks the COBOL text generated for printing, from a line's record move to a direct WRITE. Each
// test describes a small report through the builder, calls finish(), then overwrites single fields
// of the numbered table records to select one print form. generate() turns those tables into lines
// of text, which are compared as a slice between two marker lines or searched as one joined
// string. The patches depend on the record numbers that the order of the builder calls gives, so
// adding an entry or line earlier in a report shifts them.
class RoOutputTest : public RoTest {
protected:
    // A DETAIL group: 01, a 05 line entry (entry 2, LINE 4), a 10 field
    // (entry 3, 5 wide at column 1), on a file of `device` kind.
    void detail(char device = '2') {
        build->file("OUT", device);
        build->report("SALES");
        build->group(kDE).entry(5).line('2', 4).entry(10).column(1).source("A");
        finish();
        report(1, [](ybrw::ReportRecord& r) { r.page_limit.set(60); });
        group(1, [](ybrw::GroupRecord& g) {
            g.generate_marker = '1';
            g.line_count.set(1);
        });
        entry(3, [](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(5);
        });
    }
    // The slice includes both marker lines, so expected lists begin with the field's MOVE and end
    // with the group's exit label. Page tests and line positioning come before the MOVE and stay
    // out of the comparison.
    Lines printed() { return between(generate(), "MOVE A TO R--FD3.", "R--1DEX."); }
};

TEST_F(RoOutputTest, PrintForms) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        Lines lines;
    };
    // The first case is the baseline; each other one changes one record and shows what that
    // replaces or adds. A code width changes only the target of the move, from R--1REC to R--1DAT,
    // while direct printing replaces both the move and the PERFORM by a single PERFORM R--1S.
    const Case cases[] = {
        {"record and print procedure", [] {},
         {"    MOVE A TO R--FD3.", "    MOVE R--FDL2 TO R--1REC", "    PERFORM R--1L THRU R--1LX.", "R--1DEX."}},
        {"common line buffer",
         [this] { line(1, [](ybrw::LineRecord& l) { l.direct_print = '1'; }); },
         {"    MOVE A TO R--FD3.", "    PERFORM R--1S.", "R--1DEX."}},
        {"repeated set",
         [this] { group(1, [](ybrw::GroupRecord& g) { g.repeated_width.set(20); }); },
         {"    MOVE A TO R--FD3.", "    CALL \"TQ2RELA\" USING R--1RCR R--1REB R--FD2.", "    MOVE 0 TO R--1REDI.",
          "    IF REPEATED-COUNTER IN R--1REB = R--1REGM", "     PERFORM R--1REP THRU R--1REPX.", "R--1DEX."}},
        {"record data part",
         [this] { file(1, [](ybrw::ReportFileRecord& f) { f.code_width.set(2); }); },
         {"    MOVE A TO R--FD3.", "    MOVE R--FDL2 TO R--1DAT", "    PERFORM R--1L THRU R--1LX.", "R--1DEX."}},
        {"cleared after printing",
         [this] {
             // The clearing is expected after the print has been performed, and it names R--FD2,
             // whereas the record move reads R--FDL2.
             line(1, [](ybrw::LineRecord& l) {
                 l.run_time_flag = '1';
                 l.line_data_width.set(5);
             });
         },
         {"    MOVE A TO R--FD3.", "    MOVE R--FDL2 TO R--1REC", "    PERFORM R--1L THRU R--1LX.", "    MOVE SPACES TO R--FD2.",
          "R--1DEX."}},
    };
    // The setup runs after detail() because it patches records that detail() creates. Each case
    // calls start() first, so that a patch from one case does not show in the next.
    for (const Case& c : cases) {
        start();
        detail();
        c.setup();
        EXPECT_EQ(printed(), c.lines) << c.name;
    }
}

TEST_F(RoOutputTest, HandlerFilesCallTheirHandlerAndOthersPrintAsUsual) {
    detail('0');
    // The "?" closes the stored call text. The generated statement has the file name, R--1RCA and
    // R--FD2 in its place.
    file(1, [&](ybrw::ReportFileRecord& f) { f.print_call_text.set(build->item("CALL \"TQ2FCTL\" USING ?")); });
    EXPECT_EQ(printed(), (Lines{"    MOVE A TO R--FD3.", "    CALL \"TQ2FCTL\" USING OUT R--1RCA R--FD2.", "R--1DEX."}));
    // Without a handler text the file prints through its record like any other.
    file(1, [](ybrw::ReportFileRecord& f) { f.print_call_text.set(0); });
    // The tables are not rebuilt here, so the device kind is still '0'. The handler text alone
    // therefore decides between the CALL and the ordinary record move.
    EXPECT_EQ(printed(), (Lines{"    MOVE A TO R--FD3.", "    MOVE R--FDL2 TO R--1REC", "    PERFORM R--1L THRU R--1LX.",
                                "R--1DEX."}));
}

TEST_F(RoOutputTest, WidthCheckAndWrappingLine) {
    detail();
    report(1, [](ybrw::ReportRecord& r) { r.line_limit.set(80); });
    // The three wrap values reach the output as moves ahead of the line positioning: step 2 to
    // R--OFN, limit 60 to R--ECN and restart column 5 to R--SCN. The highest column, 90, lies
    // beyond the report's limit of 80.
    line(1, [](ybrw::LineRecord& l) {
        l.highest_column.set(90);
        l.wrap_step.set(2);
        l.wrap_after.set(60);
        l.wrap_to.set(5);
    });
    entry(3, [](ybrw::EntryRecord& e) { e.column_counter_used = '1'; });
    Lines out = generate();
    // The width test needs both counters above 80. With 60 just moved to R--ECN its second half is
    // false, so error 2 is not set on this path. After it, R--1OV is a loop: TQ2LWRP is called,
    // and as long as R--CID is 1 afterwards, a line is printed and control goes back to the call.
    EXPECT_EQ(between(out, "MOVE 2 TO R--OFN", "GO TO R--1OV."),
              (Lines{"    MOVE 2 TO R--OFN", "    MOVE 60 TO R--ECN", "    MOVE 5 TO R--SCN.", "    MOVE 4 TO R--1LCT.",
                     "    MOVE 0 TO COLUMN-COUNTER.", "    MOVE 5 TO COLUMN-COUNTER.", "    MOVE A TO R--FD3.", "    IF COLUMN-COUNTER > 80",
                     "     AND R--ECN > 80 MOVE 2 TO R--1ERR.",
                     "    MOVE 1 TO R--CID.", "R--1OV.", "    CALL \"TQ2LWRP\" USING R--CCA R--OVA R--ZRO R--FD2 R--1RCA",
                     "    IF R--CID = 1", "    MOVE R--FDL2 TO R--1REC", "    PERFORM R--1L THRU R--1LX", "    GO TO R--1OV."}))
        << joined(out);
}

TEST_F(RoOutputTest, MergedLinesPrintAtTheirLastLine) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A");
    build->entry(5).line('1', 1).entry(10).column(1).source("B");
    build->entry(5).line('1', 1).entry(10).column(1).source("C");
    finish();
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(3);
    });
    // One state for each line in order, '3' being the last of the set, where the single print is
    // expected.
    const char states[] = {'1', '2', '3'};
    for (int k = 0; k < 3; ++k) {
        line(k + 1, [&](ybrw::LineRecord& l) { l.merge_state = states[k]; });
        // The 01 is entry 1 and each line adds a 05 and a 10, so the fields are entries 3, 5 and
        // 7.
        entry(3 + 2 * k, [](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(1);
        });
    }
    std::string text = joined(generate());
    EXPECT_EQ(text.find("R--FDL2"), std::string::npos) << text;
    // Each search string spans two output lines, so the pair must be adjacent. Neither search
    // checks which pair comes first.
    EXPECT_NE(text.find("    MOVE R--MLN2 TO R--1REC\n    PERFORM R--1L THRU R--1LX.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    ADD 2 TO R--1PSN\n    ADD 2 TO R--1LCT.\n"), std::string::npos) << text;
}

TEST_F(RoOutputTest, EmptyLineOnAnUnclearedFileOnlyPerformsThePrint) {
    build->file("OUT", '1');
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1);
    finish();
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(1);
    });
    // No MOVE to the record is expected, and the PERFORM shares an output line with the counter's
    // ADD. No page limit is set, and no page-fit test appears in the expected text.
    EXPECT_EQ(between(generate(), "R--1DE.", "R--1DEX."),
              (Lines{"R--1DE.", "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E", "     GO TO R--1DEX.", "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.", "    ADD 1 TO R--1LCT. PERFORM R--1L THRU R--1LX.",
                     "R--1DEX."}));
}

TEST_F(RoOutputTest, FieldsThatMayBeLeftOutAreClearedFirst) {
    detail();
    build->entry(10).column(10).present_when("X = 1");
    line(1, [](ybrw::LineRecord& l) { l.clear_fields = '1'; });
    Lines out = generate();
    // Entry 3 takes no part (no condition): nothing to clear, diagnostic 988.
    EXPECT_EQ(diagnostics(), std::vector<int>{988});
    entry(3, [](ybrw::EntryRecord& e) { e.condition_kind = '1'; });
    // The 988 reported above must not count in the final check, which expects no diagnostics, so a
    // new run is begun before the tables are rebuilt.
    zeltq2rt::begin_run({"rep.cob", "", ""});
    start();
    detail();
    line(1, [](ybrw::LineRecord& l) { l.clear_fields = '1'; });
    // This time the field has a condition, its text closed by "?", so it may be left out and can
    // be cleared. The clearing names R--GFD3 rather than the R--FD3 that the value is moved to.
    entry(3, [&](ybrw::EntryRecord& e) {
        e.condition_kind = '1';
        e.condition.set(build->item("X = 1 ?"));
    });
    out = generate();
    EXPECT_NE(joined(out).find("    MOVE SPACES TO R--GFD3.\n"), std::string::npos) << joined(out);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// An entry outside any line, written as a record of its own.
class RoDirectWriteTest : public RoTest {
protected:
    Lines write(char presence, bool byte_count, bool handler) {
        build->file("OUT", handler ? '0' : '2');
        build->report("SALES");
        build->group(kDE).entry(5).column(1).source("A");
        finish();
        group(1, [](ybrw::GroupRecord& g) {
            g.generate_marker = '1';
            g.group_layout_kind = '0';
        });
        const int32_t condition = build->item("FLAG = 1 ?");
        // The offset of 7 is what a byte count case later shows as MOVE 7 TO R--BYC. Presence '0'
        // means no condition, so the reference is 0 even though the item was added.
        entry(2, [&](ybrw::EntryRecord& e) {
            e.implicit_entry_kind = '1';
            e.fixed_offset.set(7);
            e.condition_kind = presence;
            e.condition.set(presence == '0' ? 0 : condition);
            e.column.set(0);
        });
        if (byte_count) report(1, [](ybrw::ReportRecord& r) { r.report_mode = '1'; });
        if (handler) file(1, [&](ybrw::ReportFileRecord& f) { f.print_call_text.set(build->item("CALL \"H\" USING ?")); });
        return between(generate(), "R--1DE.", "R--1DEX.");
    }
};

TEST_F(RoDirectWriteTest, Forms) {
    // These lines open every case. With R--1PSN at -2 the first sentence sets 13, performs R--1E
    // and leaves the group; at -1 only the later test holds, performing R--1I and setting error
    // 14; from 0 up neither acts.
    const std::string refused = "    IF R--1PSN < -1 MOVE 13 TO R--TMP PERFORM R--1E";
    const std::string refused_exit = "     GO TO R--1DEX.";
    const std::string tests = "    IF R--1PSN < 0 PERFORM R--1I MOVE 14 TO R--1ERR.";
    struct Case {
        char presence;
        bool byte_count, handler;
        Lines lines;
    };
    // Under a condition the WRITE has no period, because a period would end the IF before its
    // END-IF. The handler's CALL replaces both the record move and the WRITE.
    const Case cases[] = {
        {'0', false, false, {"R--1DE.", refused, refused_exit, tests, "    MOVE R--FDL2 TO R--1REC", "    WRITE R--1REC AFTER 0.", "R--1DEX."}},
        {'1', false, false,
         {"R--1DE.", refused, refused_exit, tests, "    IF (FLAG = 1)", "    MOVE R--FDL2 TO R--1REC", "    WRITE R--1REC AFTER 0", "    END-IF.", "R--1DEX."}},
        // ABSENT WHEN writes the record when the condition does not hold, and
        // the byte count stays under the condition with the write.
        {'2', true, false,
         {"R--1DE.", refused, refused_exit, tests, "    IF NOT (FLAG = 1)", "    MOVE 7 TO R--BYC", "    MOVE R--FDL2 TO R--1REC",
          "    WRITE R--1REC AFTER 0", "    END-IF.", "R--1DEX."}},
        {'0', false, true, {"R--1DE.", refused, refused_exit, tests, "    CALL \"H\" USING OUT R--1RCA R--FD2.", "R--1DEX."}},
    };
    for (const Case& c : cases) {
        start();
        EXPECT_EQ(write(c.presence, c.byte_count, c.handler), c.lines) << c.presence << c.byte_count << c.handler;
    }
}

}  // namespace
}  // namespace ro_test
