// Presence conditions (inline and skip forms, group absence, PRESENT AFTER),
// the byte count adjust, multiple choices and the copy counters; the
// occurrence loops and the level stack; variable-length and wrapped fields.
#include "tests/precompiler_codegen/ro_fixture.h"

namespace ro_test {
namespace {

using ybrw::codegen::ro::ReportProcedures;

// Small report descriptions are built in memory, table records are overwritten with the values a
// case needs, and the COBOL lines the generator emits are compared word for word. The presence
// cases run one step on one entry through piece(), so the state in p.g has to be set inside the
// callback before the step is called. The level cases mostly generate a whole group and compare
// the slice between two marker lines, both included. Entries are numbered in the order they are
// built, the group itself being entry 1, and the R-- names in the expected lines carry those
// numbers.
class RoPresenceTest : public RoTest {
protected:
    // A DETAIL group: 01, a 05 line entry (entry 2), a 10 entry (entry 3).
    void field(const std::function<void(ybrw::EntryRecord&)>& set) {
        build->report("SALES");
        build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A");
        finish();
        const int32_t condition = build->item("X = 1 ?");
        // The nonzero offset lets the value go straight into R--FD3, and 5 is the length that a
        // call would be given. These defaults are stored before set(e) runs, so a case overrides
        // just the fields it names.
        entry(3, [&](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(5);
            e.condition_kind = '1';
            e.condition.set(condition);
            set(e);
        });
    }
    Lines test(int n = 3) {
        return piece(n, [](ReportProcedures& p) {
            // The step runs outside a full generation, so the LINE entry that owns the field is
            // put into p.g by hand.
            p.g.line_entry = 2;
            p.g.line_level = 50;
            p.presence_test();
        });
    }
};

TEST_F(RoPresenceTest, InlineAndSkipForms) {
    struct Case {
        const char* name;
        std::function<void(ybrw::EntryRecord&)> set;
        Lines lines;
    };
    // A field with a fixed offset needs a single MOVE, so the IF encloses it and the period of the
    // MOVE ends both. Without the offset, the MOVE to R--3TFF ends its own sentence and more
    // statements follow, which one IF could not enclose; the test is therefore negated and jumps
    // past them to R--3PL.
    const Case cases[] = {
        {"PRESENT WHEN, inline", [](ybrw::EntryRecord&) {}, {"    IF (X = 1)", "    MOVE A TO R--FD3."}},
        {"ABSENT WHEN, inline", [](ybrw::EntryRecord& e) { e.condition_kind = '2'; },
         {"    IF NOT (X = 1)", "    MOVE A TO R--FD3."}},
        {"field without fixed column: skip form",
         [](ybrw::EntryRecord& e) { e.fixed_offset.set(0); },
         {"    IF NOT (X = 1) GO TO R--3PL.", "    MOVE A TO R--3TFF.", "    MOVE 5 TO R--ILN",
          "    CALL \"TQ2CHNF\" USING R--CCA R--FD2 R--1RCA.", "R--3PL."}},
        {"PRESENT AFTER with the first-line flag",
         [](ybrw::EntryRecord& e) {
             // For kind '3' the condition is a number and not an item, so the one set by field()
             // is replaced. The 2 in 10002 is the value R--1FLP is compared with, and the
             // indicator R--3GII must be zero as well.
             e.condition_kind = '3';
             e.condition.set(10002);
         },
         {"    IF R--1FLP NOT = 2 AND R--3GII ZERO", "    MOVE A TO R--FD3."}},
    };
    for (const Case& c : cases) {
        start();
        field(c.set);
        EXPECT_EQ(test(), c.lines) << c.name;
    }
}

// Entry 1 carries G = 1 and entry 2 carries H = 2, since present_when() follows the entry it
// belongs to. Both tests are negated: control falls through when the item is present and jumps
// when it is not.
TEST_F(RoPresenceTest, GroupItemsAndFirstEntriesSkip) {
    build->report("SALES");
    build->group(kDE).present_when("G = 1").entry(5).line('1', 1).present_when("H = 2").entry(10).column(1).source("A");
    finish();
    // A group item: its label comes after its last subordinate entry.
    EXPECT_EQ(piece(2, [](ReportProcedures& p) { p.presence_test(); }), (Lines{"    IF NOT (H = 2) GO TO R--2PL."}));
    // The group's first entry: the whole group is left out.
    EXPECT_EQ(piece(1, [](ReportProcedures& p) { p.presence_test(); }), (Lines{"    IF NOT (G = 1) GO TO R--1DEX."}));
    // With switch_tests set, a failed condition is recorded in R--PSW as that number, and there is
    // no jump out of the group.
    EXPECT_EQ(piece(1, [](ReportProcedures& p) {
                  p.g.switch_tests = 2;
                  p.presence_test();
              }),
              (Lines{"    IF NOT (G = 1)", "    MOVE 2 TO R--PSW."}));
}

TEST_F(RoPresenceTest, LastFieldLeftOutShortensTheLine) {
    // The first two lines have no period, so the MOVE becomes the ELSE branch of the negated IF.
    // The amount subtracted is the line's width of 30 set below, not the field's own length of 5.
    field([](ybrw::EntryRecord& e) { e.last_in_line = '1'; });
    line(1, [](ybrw::LineRecord& l) {
        l.repetition_fit = '1';
        l.highest_column.set(30);
        l.line_data_width.set(30);
    });
    // No styles, so the layout phase gives the line as many bytes as columns.
    // The test is turned: when the field is left out, the record is shortened.
    EXPECT_EQ(test(), (Lines{"    IF NOT (X = 1)", "    SUBTRACT 30 FROM R--BYC ELSE", "    MOVE A TO R--FD3."}));
}

TEST_F(RoPresenceTest, MultipleChoiceOfThreeAlternatives) {
    field([](ybrw::EntryRecord& e) {
        e.condition_kind = '7';
        // This is the row number of the first alternative in the presence table. The rows after it
        // belong to the same choice until one has last set to '1'.
        e.condition.set(1);
    });
    const char* conditions[] = {"X = 1 ?", "X = 2 ?", nullptr};
    const char* values[] = {"\"ONE\"", "\"TWO\"", "\"MANY\""};
    for (int k = 0; k < 3; ++k) {
        ybrw::PresenceRecord a{};
        // The third alternative has condition 0, so its MOVE is emitted without a test and catches
        // what the first two let through.
        a.condition.set(conditions[k] == nullptr ? 0 : build->item(conditions[k]));
        a.source.set(build->item(values[k]));
        a.condition_kind = '1';
        a.source_kind = '6';
        a.last = k == 2 ? '1' : '0';
        a.r15 = '0';
        if (k == 1) a.style_entry.set(1);
        blocks->table_control.presence.record = a;
        // The table call takes the row from the table's own record area and the operation by
        // address, so both are filled before each call.
        int16_t op = ybtab::kAppend;
        YBPHTAB(&blocks->table_control.presence, &op);
    }
    // Each tested alternative jumps to R--MCX3 after its MOVE, so the first true condition wins.
    // The last one needs no jump, because the exit label follows it directly.
    EXPECT_EQ(test(), (Lines{"    IF NOT (X = 1) GO TO R--MCH1.", "    MOVE \"ONE\" TO R--FD3.", "    GO TO R--MCX3.", "R--MCH1.",
                             "    IF NOT (X = 2) GO TO R--MCH2.", "    MOVE \"TWO\" TO R--FD3.", "    GO TO R--MCX3.", "R--MCH2.",
                             "    MOVE \"MANY\" TO R--FD3.", "R--MCX3."}));
    EXPECT_EQ(diagnostics(), std::vector<int>{360});  // the alternative's style is dropped
}

TEST_F(RoPresenceTest, CopiesOfARepeatedEntryCountTheirOccurrences) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A").occurs(3).varying("K FROM 1 ? BY 1 ?");
    finish();
    const int32_t k = build->item("K");
    // The list as the layout phase captures it: one statement a line, each ended by "?".
    ybrw::Channel ch(blocks->common);
    // The handle returned here stands for the whole list of three statements and goes into
    // varying_text below.
    const int32_t list = ch.begin_capture(0);
    for (const char* statement : {"MOVE 1 TO W ?", "ADD 1 TO W ?", "MOVE 0 TO W ?"}) ch.area_b(statement);
    ch.end_capture();
    change(blocks->table_control.repetitions, 1, [&](ybrw::RepetitionRecord& r) {
        r.counter_name.set(k);
        r.varying_text.set(list);
    });
    entry(3, [](ybrw::EntryRecord& e) {
        // The entry is marked as one of three laid-out copies, so its counter is set by plain
        // statements before each copy and no loop is generated.
        e.occurrence_copy = '1';
        e.column_count.set(3);
    });
    Lines lines;
    for (int copy = 1; copy <= 3; ++copy) {
        for (const std::string& l : piece(3, [&](ReportProcedures& p) {
                 p.g.copy_number = copy;
                 p.copy_counter_setting();
                 // A copy takes up a level just as a loop does, which keeps subscripts and closing
                 // in step although no loop label is emitted.
                 EXPECT_EQ(p.g.occurrence_depth, 1);
                 EXPECT_EQ(p.g.open_loops, 1);
             }))
            lines.push_back(l);
    }
    // Copy 1 uses the first statement of the list and the later copies use the second, giving K
    // and W the values 1, 2, 3. The third statement, MOVE 0 TO W, must not show up here.
    EXPECT_EQ(lines, (Lines{"    MOVE 1 TO K", "    MOVE 1 TO W", "    ADD 1 TO K", "    ADD 1 TO W", "    ADD 1 TO K",
                            "    ADD 1 TO W"}));
}

// Exercises the occurrence loops, either through a full generation or by calling the opening and
// closing steps directly.
class RoLevelsTest : public RoTest {
protected:
    // A DETAIL group whose 05 entry (entry 2) occurs 5 times down the page
    // with STEP 2 and counter K; a 10 line (entry 3) under it.
    void loop(bool early_exit) {
        build->report("SALES");
        build->group(kDE).entry(5).occurs(5, 2).entry(10).line('1', 1).entry(15).column(1).source("A");
        finish();
        const int32_t k = build->item("K");
        const int32_t n = build->item("N-ROWS ?");
        change(blocks->table_control.repetitions, 1, [&](ybrw::RepetitionRecord& r) {
            r.counter_name.set(k);
            // A DEPENDING item with minimum 1 moves the loop's exit test to its head; without it
            // the test comes after the body.
            if (early_exit) {
                r.depending_kind = '6';
                r.depending_item.set(n);
                r.occurs_minimum.set(1);
            }
        });
        group(1, [](ybrw::GroupRecord& g) {
            g.generate_marker = '1';
            g.line_count.set(5);
        });
        entry(2, [](ybrw::EntryRecord& e) {
            e.column_kind = '1';
            e.longest_literal.set(1);
        });
        entry(4, [](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(5);
        });
    }
};

// The loop is opened before the line, so the line's field is not subscripted:
// each occurrence prints a line of its own. The line's own advance (1) is
// made inside the loop, so the step adds what is left of STEP 2.
TEST_F(RoLevelsTest, LoopDownThePageWithEarlyExit) {
    loop(true);
    Lines out = generate();
    // With N-ROWS = 3 the loop prints for K = 1, 2 and 3 and leaves at the head. With N-ROWS = 0
    // the part "NOT < 1" fails at K = 0, so the loop runs on to its maximum of 5. The last pass
    // has already added its step when the head test ends the loop, so the SUBTRACT after R--2OM
    // takes that 1 back.
    EXPECT_EQ(between(out, "MOVE 0 TO K.", "SUBTRACT"),
              (Lines{"    MOVE 0 TO K.", "R--2OL.", "    IF (K = 5) OR (K = N-ROWS AND NOT < 1) GO TO R--2OM.", "    ADD 1 TO K.",
                     "    ADD 1 TO R--1LCT.", "    MOVE A TO R--FD4.", "    MOVE R--FDL3 TO R--1REC",
                     "    PERFORM R--1L THRU R--1LX.", "    ADD 1 TO R--1LCT", "    GO TO R--2OL.", "R--2OM.",
                     "    SUBTRACT 1 FROM R--1LCT."}))
        << joined(out);
}

// A loop at an absolute column down the page hands its line advance to the
// loop head: the first LINE below it is captured into the piece the loop placed.
TEST_F(RoLevelsTest, LoopAtAnAbsoluteColumnTakesTheLineAdvanceToItsHead) {
    loop(false);
    entry(2, [](ybrw::EntryRecord& e) { e.column_kind = '2'; });
    Lines out = generate();
    EXPECT_EQ(between(out, "ADD 1 TO R--1LCT.", "ADD 1 TO K."),
              (Lines{"    ADD 1 TO R--1LCT.", "    MOVE 0 TO K.", "R--2OL.", "    ADD 1 TO K."}))
        << joined(out);
    // The advance must not appear a second time inside the loop, where it would move the line
    // counter down again on every pass.
    EXPECT_EQ(joined(out).find("ADD 1 TO K.\n    ADD 1 TO R--1LCT."), std::string::npos) << joined(out);
}

TEST_F(RoLevelsTest, LoopWithoutEarlyExitTestsTheCount) {
    loop(false);
    Lines out = generate();
    // K starts at 0 and is raised at the head, so passes 1 to 4 add the step and jump back, while
    // pass 5 falls through. No step is added after the last line, so nothing has to be subtracted.
    EXPECT_EQ(between(out, "PERFORM R--1L THRU R--1LX.", "GO TO R--2OL."),
              (Lines{"    PERFORM R--1L THRU R--1LX.", "    IF K < 5", "    ADD 1 TO R--1LCT", "    GO TO R--2OL."}))
        << joined(out);
}

TEST_F(RoLevelsTest, LoopAcrossALineWidensIt) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A").occurs(4);
    finish();
    entry(3, [](ybrw::EntryRecord& e) {
        e.column_kind = '1';
        e.longest_literal.set(6);
    });
    int32_t right_end = 0;
    piece(3, [&](ReportProcedures& p) {
        p.g.line_level = 50;
        p.g.line_right_end = 10;
        p.open_loop();
        // Plays the part of laying the field once: one occurrence of 6 columns moves the right end
        // from 10 to 16.
        p.g.line_right_end += 6;
        p.close_levels();
        right_end = p.g.line_right_end;
        EXPECT_EQ(p.g.open_loops, 0);
        EXPECT_EQ(p.g.occurrence_depth, 0);
    });
    // Closing the loop adds the other three of the four occurrences, 3 x 6 = 18, so the line
    // reaches column 34.
    EXPECT_EQ(right_end, 16 + 18);
}

TEST_F(RoLevelsTest, PresenceRangeInsideALoopSetsTheIndicator) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).present_when("X = 1").entry(15).column(1).source("A");
    finish();
    entry(3, [](ybrw::EntryRecord& e) { e.after_marker = '2'; });
    EXPECT_EQ(piece(3, [](ReportProcedures& p) {
                  p.g.occurrence_depth = 1;
                  p.push_level('1');
                  // The level just pushed is closed. The skip label comes before the MOVE, so the
                  // indicator is set whether the range was printed or jumped over.
                  p.close_presence_range(p.g.levels[0]);
              }),
              (Lines{"R--3PL.", "    MOVE 1 TO R--3GII."}));
}

TEST_F(RoLevelsTest, ElevenNestedLevelsAreAllGenerated) {
    build->report("SALES");
    build->group(kDE).entry(2).line('1', 1);
    // Levels 3 to 13 become entries 3 to 13, because the group is entry 1 and level 2 is entry 2.
    // Their repetitions are rows 1 to 11.
    for (int16_t level = 3; level <= 13; ++level) build->entry(level).occurs(2);
    build->entry(14).column(1).source("A");
    finish();
    report(1, [](ybrw::ReportRecord& r) { r.page_limit.set(0); });
    group(1, [](ybrw::GroupRecord& g) {
        g.generate_marker = '1';
        g.line_count.set(1);
    });
    for (int n = 1; n <= 11; ++n)
        change(blocks->table_control.repetitions, n, [&](ybrw::RepetitionRecord& r) { r.counter_name.set(build->item("C" + std::to_string(n))); });
    for (int e = 3; e <= 13; ++e) entry(e, [](ybrw::EntryRecord& r) { r.column_kind = '1'; });
    entry(14, [](ybrw::EntryRecord& e) {
        e.fixed_offset.set(1);
        e.longest_literal.set(1);
    });
    Lines out = generate();
    const std::string text = joined(out);
    // Every level gets its loop, opened and closed.
    for (int e = 3; e <= 13; ++e) {
        EXPECT_NE(text.find("R--" + std::to_string(e) + "OL."), std::string::npos) << text;
        EXPECT_NE(text.find("GO TO R--" + std::to_string(e) + "OL."), std::string::npos) << text;
    }
    EXPECT_NE(text.find("C11"), std::string::npos) << text;
    // The level is kept in a single character, so eleven nested levels are recorded as '9'.
    EXPECT_EQ(blocks->table_control.standard_subscript_level, '9');
}

TEST_F(RoLevelsTest, VariableAndWrappedFields) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("A");
    finish();
    set_state(0x133, '1');
    struct Case {
        const char* name;
        char column_kind, enclose;
        int16_t wrap;
        bool handler;
        Lines lines;
    };
    // Length 11 shows how the column is moved back. Centring takes off 11 / 2 = 5, so a field at
    // column 20 fills 15 to 25; right alignment takes off 11 - 1 = 10, so it fills 10 to 20. The
    // counted form passes a length of 2 x 11 = 22, then adds 11 to R--FCT and takes 11 off the
    // column counter.
    const Case cases[] = {
        {"centred", '7', '0', 0, false,
         {"    SUBTRACT 5 FROM COLUMN-COUNTER", "    MOVE 11 TO R--ILN", "    CALL \"TQ2CHNF\" USING R--CCA R--FD2 R--1RCA"}},
        {"right-aligned, handler file", '8', '0', 0, true,
         {"    SUBTRACT 10 FROM COLUMN-COUNTER", "    MOVE 11 TO R--ILN", "    CALL \"TQ2CHMV\" USING R--CCA R--FD2 R--1RCA"}},
        {"counted", '2', '1', 0, false,
         {"    MOVE 22 TO R--ILN", "    CALL \"TQ2CHNF\" USING R--CCA R--FD2 R--1RCA", "    ADD 11 TO R--FCT",
          "    SUBTRACT 11 FROM COLUMN-COUNTER"}},
        {"wrapping line", '2', '0', 3, false,
         {"    MOVE 11 TO R--ILN", "    CALL \"TQ2LWRP\" USING R--CCA R--OVA R--ZRO R--FD2 R--1RCA"}},
    };
    // The cases share one build, so each pass writes every varied field, zeros included; otherwise
    // the wrap step or handler of an earlier case would carry over.
    for (const Case& c : cases) {
        entry(3, [&](ybrw::EntryRecord& e) {
            e.column_kind = c.column_kind;
            e.variable_size = '1';
            e.longest_literal.set(11);
            e.display1 = c.enclose;
        });
        line(1, [&](ybrw::LineRecord& l) { l.wrap_step.set(c.wrap); });
        file(1, [&](ybrw::ReportFileRecord& f) { f.print_call_text.set(c.handler ? 1 : 0); });
        EXPECT_EQ(piece(3, [](ReportProcedures& p) {
                      p.g.line_entry = 2;
                      p.field_move();
                  }),
                  c.lines)
            << c.name;
    }
    // The list grows over all four cases, in call order and with repeats kept.
    EXPECT_EQ(words(ybrw::codegen::routine_list_handle(blocks->state)), "TQ2CHNF TQ2CHMV TQ2CHNF TQ2LWRP");
}

}  // namespace
}  // namespace ro_test
