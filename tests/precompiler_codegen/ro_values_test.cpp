// Column statements, item value statements (MOVE, ROUNDED, COMPUTE with its
// size error action, SUM counters with their overflow test, values chosen by
// occurrence) and FUNCTION calls, each run on the current entry.
#include "tests/precompiler_codegen/ro_fixture.h"

namespace ro_test {
namespace {

using ybrw::codegen::ro::Level;
using ybrw::codegen::ro::ReportProcedures;

// Single generator steps are run on one field, and the statements they emit for its column and its
// value are compared. Each test builds the same kind of one-field group, then rewrites entry 3,
// and where needed the report, line or table rows, to select a form of statement. Occurrence loops
// are not generated here: levels() or column_offsets puts the state that open loops would leave
// into p.g before the step is called.
class RoValuesTest : public RoTest {
protected:
    // A DETAIL group with one field (entry 3) under a line entry (entry 2).
    void field() {
        build->report("SALES");
        build->group(kDE).entry(5).line('1', 1).entry(10).column(1).source("TOTAL-A");
        finish();
    }
    // Opens occurrence levels with these counts and counter names (outer first).
    static void levels(ReportProcedures& p, const std::vector<std::pair<int, int32_t>>& open) {
        // The depth is raised before it is used as an index, so the outermost level sits in slot 1
        // and slot 0 is left alone.
        for (const auto& [count, name] : open) {
            ++p.g.occurrence_depth;
            p.g.depth_counts[size_t(p.g.occurrence_depth)] = count;
            p.g.subscripts[size_t(p.g.occurrence_depth)] = name;
        }
    }
};

TEST_F(RoValuesTest, ColumnStatements) {
    struct Case {
        const char* name;
        char kind;
        int16_t column;
        int32_t fixed_offset;
        int offsets;
        Lines lines;
    };
    // A fixed offset makes the statement go straight to the field's last column: 20 + 5 - 1 = 24.
    // Without it the counter gets the column itself. Loop offsets are added to an absolute column,
    // and the passed-column check takes them off again before comparing: with R--CMD1 = 30 and the
    // counter at 50, 20 is not below 20, so error 1 is set.
    const Case cases[] = {
        {"relative", '1', 3, 0, 0, {"    ADD 3 TO COLUMN-COUNTER"}},
        {"relative 0", '1', 0, 0, 0, {}},
        {"absolute under two loop offsets", '2', 20, 0, 2, {"    ADD R--CMD1 R--CMD2 20 GIVING COLUMN-COUNTER"}},
        {"absolute at its right end", '2', 20, 20, 0, {"    MOVE 24 TO COLUMN-COUNTER"}},
        {"passed-column check", '3', 20, 20, 1,
         {"    IF COLUMN-COUNTER - R--CMD1 NOT < 20 MOVE 1 TO R--1ERR.", "    ADD R--CMD1 24 GIVING COLUMN-COUNTER"}},
    };
    for (const Case& c : cases) {
        start();
        field();
        entry(3, [&](ybrw::EntryRecord& e) {
            e.column_kind = c.kind;
            e.column.set(c.column);
            e.fixed_offset.set(c.fixed_offset);
            e.longest_literal.set(5);
        });
        // Starting from -1 shows that the result came from the call, since 0 is a meaningful
        // answer.
        int32_t amount = -1;
        Lines out = piece(3, [&](ReportProcedures& p) {
            p.g.column_offsets = c.offsets;
            amount = p.column_statements();
        });
        EXPECT_EQ(out, c.lines) << c.name;
        // The returned amount is zero for "relative 0" alone, the one case that emits nothing.
        EXPECT_EQ(amount != 0, !c.lines.empty() || c.kind != '1') << c.name;
    }
}

TEST_F(RoValuesTest, RepeatedLiteralCountedAtRunTime) {
    field();
    const int32_t count = build->item("N-ITEMS ?");
    build->finish();
    entry(3, [](ybrw::EntryRecord& e) {
        e.column_kind = '1';
        e.content_kind = '1';
        e.repetition_entry.set(1);
    });
    ybrw::RepetitionRecord r{};
    // These fields hold characters, so they need '0' and not the binary zero left by the
    // initialiser. The fill comes before the fields are set, so it cannot overwrite them.
    std::memset(reinterpret_cast<char*>(&r) + ybrw::kRepetitionZeroedLength, '0', 5);
    r.occurs_maximum.set(6);
    r.occurs_minimum.set(1);
    r.depending_item.set(count);
    r.depending_kind = '6';
    blocks->table_control.repetitions.record = r;
    int16_t op = ybtab::kAppend;
    YBPHTAB(&blocks->table_control.repetitions, &op);
    // Placed by an occurrence loop, each pass moves the column by the
    // entry's own amount.
    entry(3, [](ybrw::EntryRecord& e) { e.column.set(4); });
    EXPECT_EQ(piece(3, [](ReportProcedures& p) { p.column_statements(); }), (Lines{"    ADD 4 TO COLUMN-COUNTER"}));
    // Laid once for all of its occurrences, past all of them at once.
    line(1, [](ybrw::LineRecord& l) { l.occurrence_column = '1'; });
    // A count outside 1 to 6 is replaced by the maximum of 6. With column 1 the count is added as
    // it is; with column 4 it is multiplied first, so 3 items move the counter by 12 and an
    // invalid count of 9 moves it by 6 x 4 = 24.
    for (int16_t column : {1, 4}) {
        entry(3, [&](ybrw::EntryRecord& e) { e.column.set(column); });
        Lines out = piece(3, [](ReportProcedures& p) { p.column_statements(); });
        if (column == 1)
            EXPECT_EQ(out, (Lines{"    IF N-ITEMS NOT > 6 AND NOT < 1",
                                  "    ADD N-ITEMS TO COLUMN-COUNTER ELSE ADD 6 TO COLUMN-COUNTER"}));
        else
            EXPECT_EQ(out, (Lines{"    IF N-ITEMS NOT < 1 AND NOT > 6", "    MOVE N-ITEMS TO R--TMP", "    ELSE MOVE 6 TO R--TMP.",
                                  "    MULTIPLY 4 BY R--TMP", "    ADD R--TMP TO COLUMN-COUNTER"}));
    }
}

TEST_F(RoValuesTest, ValueStatements) {
    struct Case {
        const char* name;
        std::function<void(ybrw::EntryRecord&, ybrw::ReportRecord&)> set;
        Lines lines;
    };
    const Case cases[] = {
        {"SOURCE into the entry's field", [](ybrw::EntryRecord&, ybrw::ReportRecord&) {},
         {"    MOVE TOTAL-A TO R--FD3."}},
        {"ROUNDED", [](ybrw::EntryRecord& e, ybrw::ReportRecord&) { e.rounded = '1'; },
         {"    ADD TOTAL-A 0 GIVING R--FD3 ROUNDED."}},
        {"COMPUTE with error 10",
         [](ybrw::EntryRecord& e, ybrw::ReportRecord& r) {
             e.content_kind = '7';
             e.value_form = '1';
             r.overflow_option = '1';
         },
         {"    COMPUTE R--FD3 = TOTAL-A", "     ON SIZE ERROR MOVE 10 TO R--1ERR."}},
        {"field without fixed column",
         [](ybrw::EntryRecord& e, ybrw::ReportRecord&) {
             // With neither an offset nor a length, the value stops in R--3TFF and no call
             // follows.
             e.fixed_offset.set(0);
             e.longest_literal.set(0);
         },
         {"    MOVE TOTAL-A TO R--3TFF."}},
        {"one-character field", [](ybrw::EntryRecord& e, ybrw::ReportRecord&) {
             // A length of 1 uses R--0TFF, whose name has 0 where the entry number would be, and
             // passes that length to the call.
             e.fixed_offset.set(0);
             e.longest_literal.set(1);
         },
         {"    MOVE TOTAL-A TO R--0TFF.", "    MOVE 1 TO R--ILN", "    CALL \"TQ2CHNF\" USING R--CCA R--FD2 R--1RCA."}},
    };
    for (const Case& c : cases) {
        start();
        field();
        entry(3, [&](ybrw::EntryRecord& e) {
            e.fixed_offset.set(1);
            e.longest_literal.set(5);
            // The report row is copied, changed by the case together with the entry, and written
            // back, so one callback can alter both records. The offset and length are set first so
            // that a case can override them.
            ybrw::ReportRecord r = read(blocks->table_control.reports, 1);
            c.set(e, r);
            report(1, [&](ybrw::ReportRecord& rr) { rr = r; });
        });
        EXPECT_EQ(piece(3, [](ReportProcedures& p) {
                      p.g.line_entry = 2;
                      p.value();
                  }),
                  c.lines)
            << c.name;
    }
}

TEST_F(RoValuesTest, SumCounterWithOverflowTestAndSubscripts) {
    field();
    entry(3, [](ybrw::EntryRecord& e) {
        e.content_kind = '3';
        e.content.set(0);
        e.sum_link.set(1);
        e.fixed_offset.set(1);
        e.longest_literal.set(5);
    });
    const int32_t literal = build->item("\"*****\"");
    const int32_t i = build->item("I");
    report(1, [&](ybrw::ReportRecord& r) {
        // This option puts the given literal in the field in place of the sum when the counter has
        // overflowed.
        r.sum_overflow_option = '3';
        r.sum_overflow_literal.set(literal);
    });
    EXPECT_EQ(piece(3, [&](ReportProcedures& p) {
                  // One open level makes the overflow mark, the sum and the field all take the
                  // subscript (I), while R--1SZE stays without one. The mark is cleared as soon as
                  // it has been acted on.
                  levels(p, {{4, i}});
                  p.value();
              }),
              (Lines{"    IF R--3SOI (I) NOT = 0", "     MOVE 0 TO R--3SOI (I)", "     MOVE \"*****\" TO R--FD3 (I) MOVE 0 TO R--1SZE ELSE",
                     "    MOVE R--3SUM (I) TO R--FD3 (I)."}));
}

TEST_F(RoValuesTest, ValuesChosenByOccurrence) {
    field();
    const int32_t i = build->item("I"), j = build->item("J"), k = build->item("K");
    // The table already has one element after field(), so 39 more make 40 and the first value
    // lands in element 41.
    for (int n = 0; n < 40 - 1; ++n) {
        ybrw::PositionRecord p{};
        blocks->table_control.positions.record = p;
        int16_t op = ybtab::kAppend;
        YBPHTAB(&blocks->table_control.positions, &op);
    }
    // Elements 41 to 43 hold the values; those after them are empty.
    for (const char* v : {"\"A\"", "\"B\"", "\"C\"", "", "", "", "", "", "", "", "", "", ""}) {
        ybrw::PositionRecord p{};
        if (*v != 0) p.value.set(build->item(v));
        p.kind = '1';
        blocks->table_control.positions.record = p;
        int16_t op = ybtab::kAppend;
        YBPHTAB(&blocks->table_control.positions, &op);
    }
    entry(3, [](ybrw::EntryRecord& e) {
        e.content_kind = '5';
        // The upper half holds the number of values and the lower half the element just before the
        // first: 3 values after element 40, labelled R--41Q to R--43Q.
        e.content.set((3 << 16) | 40);
        e.fixed_offset.set(1);
        e.longest_literal.set(1);
    });
    // A single level can drive the jump directly with its counter. Each value but the last jumps
    // to the common exit R--40QX, which keeps it from running into the next MOVE.
    EXPECT_EQ(piece(3, [&](ReportProcedures& p) {
                  levels(p, {{3, i}});
                  p.value();
              }),
              (Lines{"    GO TO R--41Q R--42Q R--43Q DEPENDING ON I.", "R--41Q.", "    MOVE \"A\" TO R--FD3 (I).", "    GO TO R--40QX.",
                     "R--42Q.", "    MOVE \"B\" TO R--FD3 (I).", "    GO TO R--40QX.", "R--43Q.", "    MOVE \"C\" TO R--FD3 (I).",
                     "R--40QX."}));
    // Several levels index the values: the index is computed.
    entry(3, [](ybrw::EntryRecord& e) { e.content.set((12 << 16) | 40); });
    Lines two = piece(3, [&](ReportProcedures& p) {
        levels(p, {{3, i}, {4, j}});
        p.value();
    });
    // The outer counter is weighted by the inner count of 4, and the constant brings the index
    // back to 1. I = 1, J = 1 gives 1 + 4 - 4 = 1, and I = 3, J = 4 gives 4 + 12 - 4 = 12, the
    // last of the 12 values.
    EXPECT_EQ(two.front(), "    COMPUTE R--TMP = J + (I * 4) - 4");
    entry(3, [](ybrw::EntryRecord& e) { e.content.set((24 << 16) | 10); });
    Lines three = piece(3, [&](ReportProcedures& p) {
        levels(p, {{2, i}, {3, j}, {4, k}});
        p.value();
    });
    // The weights are 4 and 3 x 4 = 12, and their sum 16 is subtracted. All counters at 1 give 1,
    // and I = 2, J = 3, K = 4 gives 4 + 12 + 24 - 16 = 24.
    EXPECT_EQ(three.front(), "    COMPUTE R--TMP = K + (J * 4) + (I * 12) - 16");
}

TEST_F(RoValuesTest, FunctionCallsByTargetCompiler) {
    build->report("SALES");
    build->group(kDE).entry(5).line('1', 1).entry(10).column(1);
    finish();
    // Six filler functions come first so that the one under test is number 7, the number in
    // content and in the R--7FCA names.
    for (int n = 1; n < 7; ++n) add_function("NONE ? ?", 0);
    add_function("UPPER ? 6 NAME-A ? 6 NAME-B ? ?", 2);
    entry(3, [](ybrw::EntryRecord& e) {
        e.content_kind = '9';
        e.content.set(7);
        e.fixed_offset.set(1);
        e.longest_literal.set(5);
    });
    EXPECT_EQ(piece(3, [](ReportProcedures& p) { p.function_call(); }),
              (Lines{"    MOVE LENGTH OF NAME-A TO R--7FCA1L", "    MOVE LENGTH OF NAME-B TO R--7FCA2L",
                     "    CALL \"QJUPPER\" USING R--7FCA R--FD3 NAME-A NAME-B"}));
    // For this setting the lengths are fetched by a call and not by LENGTH OF, and the routine's
    // prefix changes from QJ to R2.
    set_state(0x11a, '4');
    EXPECT_EQ(piece(3, [](ReportProcedures& p) { p.function_call(); }),
              (Lines{"    CALL \"TQ2GETL\" USING NAME-A R--7FCA1L", "    CALL \"TQ2GETL\" USING NAME-B R--7FCA2L",
                     "    CALL \"R2UPPER\" USING R--7FCA R--FD3 NAME-A NAME-B"}));
    // An item of value kind "0" filled by a function only.
    set_state(0x11a, '2');
    // An entry of this kind has no field to receive the result, so R--TMP takes the place of
    // R--FD3 in the call.
    entry(3, [](ybrw::EntryRecord& e) { e.content_kind = '0'; });
    EXPECT_EQ(piece(3, [](ReportProcedures& p) { p.function_call(); }).back(),
              "    CALL \"QJUPPER\" USING R--7FCA R--TMP NAME-A NAME-B");
}

}  // namespace
}  // namespace ro_test
