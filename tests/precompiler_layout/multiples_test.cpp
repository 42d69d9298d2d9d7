// Entries printed at several places: one entry per place, each with its own
// column and its share of a list of operands.
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

class Multiples : public LayoutTest {
protected:
    // The places of the entry numbered `first`, in walk order: (column, operand).
    std::vector<std::pair<int, int32_t>> places(int first) {
        std::vector<std::pair<int, int32_t>> out;
        for (int n = first, guard = 0; n != 0 && guard < 20; ++guard) {
            ybrw::EntryRecord e = entry(n);
            if (e.occurrence_copy == '0') break;
            out.emplace_back(e.fixed_offset.get(), e.content.get());
            n = e.next_entry.get();
        }
        return out;
    }
};

TEST_F(Multiples, SeveralColumnsGiveOneEntryPerPlace) {
    build->report("R").group(kDE).line('1', 1).entry(5).columns({10, 20, 30}).picture("X(3)").source("X");
    build->entry(5).column(40).picture("X").source("Y");
    run();
    auto p = places(2);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].first, 10);
    EXPECT_EQ(p[1].first, 20);
    EXPECT_EQ(p[2].first, 30);
    for (const auto& place : p) EXPECT_EQ(item_text(place.second), "X");
    EXPECT_EQ(entry(2).occurrence_copy, '1');
    // The places follow one another (entry 4 is the 01 entry's line); only
    // the last keeps the original's successor, entry 3.
    EXPECT_EQ(entry(2).next_entry.get(), 5);
    EXPECT_EQ(entry(5).next_entry.get(), 6);
    EXPECT_EQ(entry(6).next_entry.get(), 3);
    EXPECT_EQ(line(1).highest_column.get(), 40);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(Multiples, OccursWithStepGivesAPlaceEverySteps) {
    // OCCURS 4 STEP 8 COLUMN 5 over a list of four operands.
    build->report("R").group(kDE).line('1', 1).entry(5).column(5).picture("X").occurs(4, 8)
        .source_list({"A", "B", "C", "D"});
    run();
    auto p = places(2);
    ASSERT_EQ(p.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {{5, "A"}, {13, "B"}, {21, "C"}, {29, "D"}};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].first, expected[i].first);
        EXPECT_EQ(item_text(p[i].second), expected[i].second);
    }
    // The OCCURS became a list of four columns; the repetition is dropped.
    EXPECT_EQ(entry(2).repetition_entry.get(), 0);
    const int last = count(blocks->table_control.positions.header);
    for (int i = 0; i < 4; ++i) {
        const ybrw::PositionRecord column = read(blocks->table_control.positions, last - 3 + i);
        EXPECT_EQ(column.value.get(), 5 + 8 * i);
        EXPECT_EQ(column.place, i == 0 ? '1' : i == 3 ? '3' : '2');
    }
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// A double-byte field prints between the shift-out and shift-in literals
// that follow the default picture; a conditional one becomes an item with
// the condition around the enclosed field.
TEST_F(Multiples, ADoubleByteFieldIsEnclosedBetweenTheShiftCharacters) {
    blocks->common.shift_out = 0x0E;
    blocks->table_control.default_picture.set(build->item("X X\"0E\" ? X\"0F\" ?"));
    build->report("R").group(kDE).line('1', 1).entry(5).column(3).picture("G(4)").source("A");
    build->entry(5).column(20).picture("X").source("B");
    build->entry(5).column(30).picture("G(2)").source("C").present_when("C = 1 ?");
    run();
    // 1: the 01 entry, its line split off as 5; 2 encloses 6 between 2 and 7.
    EXPECT_EQ(entry(2).implicit_entry_kind, '1');
    EXPECT_EQ(item_text(entry(2).content.get()), "X\"0E\"");
    EXPECT_EQ(entry(2).next_entry.get(), 6);
    EXPECT_EQ(entry(6).display1, '3');
    EXPECT_EQ(entry(6).next_entry.get(), 7);
    EXPECT_EQ(item_text(entry(7).content.get()), "X\"0F\"");
    EXPECT_EQ(entry(7).next_entry.get(), 3);
    // 4 keeps the condition as an item; its field 8 is enclosed (9 between 8 and 10).
    EXPECT_EQ(entry(4).condition_kind, '1');
    EXPECT_EQ(entry(4).next_entry.get(), 8);
    EXPECT_EQ(entry(8).implicit_entry_kind, '1');
    EXPECT_EQ(entry(9).display1, '3');
    EXPECT_EQ(entry(9).condition_kind, '0');
    EXPECT_EQ(item_text(entry(10).content.get()), "X\"0F\"");
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// Each occurrence of a repeated double-byte field prints between its own
// shift characters: the entry keeps the repetition as an item over the
// enclosed field.
TEST_F(Multiples, EachOccurrenceOfARepeatedDoubleByteFieldIsEnclosed) {
    blocks->common.shift_out = 0x0E;
    blocks->table_control.default_picture.set(build->item("X X\"0E\" ? X\"0F\" ?"));
    build->report("R").group(kDE).line('1', 1).entry(5).column(3).picture("G(2)").source("A").occurs(3, 10);
    build->entry(5).column(40).picture("X").source("B");
    run();
    // 2 keeps the repetition over 5 (the field split off); 5 encloses 6
    // between 5 and 7, which goes on to B (entry 3).
    const ybrw::EntryRecord item = entry(2);
    EXPECT_NE(item.repetition_entry.get(), 0);
    EXPECT_EQ(item.next_entry.get(), 5);
    EXPECT_EQ(item.next_level.get(), item.level.get() + 1);
    EXPECT_EQ(item.column_kind, '2');
    const int field = 6;
    EXPECT_EQ(entry(5).implicit_entry_kind, '1');
    EXPECT_EQ(item_text(entry(5).content.get()), "X\"0E\"");
    EXPECT_EQ(entry(5).next_entry.get(), field);
    EXPECT_EQ(entry(field).display1, '3');
    EXPECT_EQ(entry(field).repetition_entry.get(), 0);
    EXPECT_EQ(item_text(entry(field).content.get()), "A");
    EXPECT_EQ(entry(field).next_entry.get(), 7);
    EXPECT_EQ(item_text(entry(7).content.get()), "X\"0F\"");
    EXPECT_EQ(entry(7).next_entry.get(), 3);
    for (int n : {5, field, 7}) EXPECT_EQ(entry(n).level.get(), item.level.get() + 1) << n;
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// The shift characters are bytes of the line that take no print column:
// fields print at the columns written, their record offsets move past the
// shift characters before them and past the second byte of each double-byte
// character (each occurrence's bytes are its STEP plus its two shift bytes
// and its two further bytes), and a conditional pair places what follows it
// at run time.
TEST_F(Multiples, ShiftCharactersTakeBytesButNoPrintColumns) {
    struct Case {
        const char* name;
        int16_t occurs;
        bool conditional;
        int32_t field_offset, b_offset;
        int16_t data_width;
        char run_time;
    };
    const Case cases[] = {
        {"single", 0, false, 4, 44, 44, '0'},
        {"OCCURS 3 STEP 10", 3, false, 4, 52, 52, '0'},
        {"conditional", 0, true, 0, 0, 44, '1'},
    };
    for (const Case& c : cases) {
        start();
        blocks->common.shift_out = 0x0E;
        blocks->table_control.default_picture.set(build->item("X X\"0E\" ? X\"0F\" ?"));
        build->report("R").group(kDE).line('1', 1).entry(5).column(3).picture("G(2)").source("A");
        if (c.occurs != 0) build->occurs(c.occurs, 10);
        if (c.conditional) build->present_when("A = SPACE ?");
        build->entry(5).column(40).picture("X").source("B");
        run();
        // The opening literal at column 3 is byte 3; the field follows it.
        const int opening = c.occurs != 0 || c.conditional ? 5 : 2;
        const int field = entry(opening).next_entry.get();
        const int closing = entry(field).next_entry.get();
        EXPECT_EQ(entry(opening).fixed_offset.get(), 3) << c.name;
        EXPECT_EQ(entry(field).display1, '3') << c.name;
        EXPECT_EQ(entry(field).fixed_offset.get(), c.field_offset) << c.name;
        const int32_t after_field = c.field_offset + 2 * entry(field).longest_literal.get();
        EXPECT_EQ(entry(closing).fixed_offset.get(), c.field_offset != 0 ? after_field : 0) << c.name;
        EXPECT_EQ(entry(3).fixed_offset.get(), c.b_offset) << c.name;
        EXPECT_EQ(line(1).highest_column.get(), 40) << c.name;
        EXPECT_EQ(line(1).line_data_width.get(), c.data_width) << c.name;
        EXPECT_EQ(line(1).run_time_flag, c.run_time) << c.name;
        if (c.occurs != 0) {
            const ybrw::RepetitionRecord r = read(blocks->table_control.repetitions, entry(2).repetition_entry.get());
            EXPECT_EQ(r.step.get(), 10) << c.name;
            EXPECT_EQ(r.step_extra.get(), 4) << c.name;
        }
        EXPECT_EQ(diagnostics(), std::vector<int>{}) << c.name;
    }
}

TEST_F(Multiples, AFunctionsResultFieldTakesTheEntrysPicture) {
    struct Case {
        const char* picture;
        int16_t size, decimals;
        char field;
    };
    const Case cases[] = {{"9(5)V99", 7, 2, '2'}, {"ZZ,ZZ9.99", 7, 2, '2'}, {"X(8)", 8, 0, '1'}, {"", 0, 0, '0'}};
    for (const Case& c : cases) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).function_call("TODAY");
        if (*c.picture) build->picture(c.picture);
        run();
        const ybrw::FunctionClauseRecord f = read(blocks->table_control.function_clauses, 1);
        EXPECT_EQ(f.result_size.get(), c.size) << c.picture;
        EXPECT_EQ(f.result_decimals.get(), c.decimals) << c.picture;
        EXPECT_EQ(f.result_field, c.field) << c.picture;
    }
}

TEST_F(Multiples, AListOfOperandsIsDealtOverThePlaces) {
    build->report("R").group(kDE).line('1', 1).entry(5).columns({10, 20, 30}).picture("X(3)").source_list({"A", "B", "C"});
    run();
    auto p = places(2);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(item_text(p[0].second), "A");
    EXPECT_EQ(item_text(p[1].second), "B");
    EXPECT_EQ(item_text(p[2].second), "C");
    EXPECT_EQ(entry(2).content_kind, '6');
}

// Under a line printed twice, each place takes its value per occurrence.
TEST_F(Multiples, ALongerListGivesEachPlaceEveryThirdOperand) {
    build->report("R").group(kDE).entry(3).line('1', 1).occurs(2).entry(5).columns({10, 20, 30}).picture("X(3)")
        .source_list({"A", "B", "C", "D", "E", "F"});
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{});
    auto p = places(3);
    ASSERT_EQ(p.size(), 3u);
    const char* expected[3][2] = {{"A", "D"}, {"B", "E"}, {"C", "F"}};
    for (int i = 0; i < 3; ++i) {
        int16_t start = int16_t(p[size_t(i)].second & 0xFFFF), n = int16_t(p[size_t(i)].second >> 16);
        ASSERT_EQ(n, 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(item_text(read(blocks->table_control.positions, start + 1 + k).value.get()), expected[i][k]);
    }
}

// A place prints one value: a list longer than the places and the
// repetitions around them keeps its first operand, with a diagnostic. (The
// first entry repeats at one absolute column without STEP: 308.)
TEST_F(Multiples, AListThatDoesNotFitKeepsItsFirstOperand) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(10).picture("X(3)").source_list({"A", "B"}).occurs(3);
    build->group(kDE).line('1', 1).entry(5).column(10).picture("X(3)").source_list({"A", "B"});
    build->group(kDE).line('1', 1).entry(5).columns({10, 20, 30}).picture("X(3)")
        .source_list({"A", "B", "C", "D", "E", "F"});
    run();
    EXPECT_EQ(diagnostics(), (std::vector<int>{302, 308, 309, 302}));
    EXPECT_EQ(entry(2).content_kind, '6');
    EXPECT_EQ(item_text(entry(2).content.get()), "A");
}

TEST_F(Multiples, ANamedEntryAtSeveralPlacesLosesItsName) {
    build->report("R").group(kDE).line('1', 1).entry(5, "TOTALS").columns({10, 20}).picture("X").source("X");
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{204});
}

}  // namespace
}  // namespace layout_test

namespace layout_test {
namespace {

TEST_F(LayoutTest, EdiFieldsButTheLastOfALineAreFollowedByTheElementSeparator) {
    build->report("R").edi('I', '+', ':').group(kDE).line('1', 1);
    build->entry(5).column(1, '1').picture("X(3)").source("A");
    build->entry(5).column(1, '1').picture("X(3)").source("B");
    build->entry(5).column(1, '1').picture("X(3)").source("C");
    run();
    // The walk: 2, separator, 3, separator, 4.
    std::vector<std::string> walk;
    for (int n = entry(5).next_entry.get(), guard = 0; n != 0 && guard < 10; ++guard) {
        ybrw::EntryRecord e = entry(n);
        walk.push_back(item_text(e.content.get()));
        n = e.next_entry.get();
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"A", "\"+\"", "B", "\"+\"", "C"}));
    EXPECT_EQ(line(1).highest_column.get(), 11);
}

// A repeated EDI field becomes an item that keeps the repetition, with the
// field below it and the field's separator after it, inside the repetition.
// With a component separator that separator is the component separator,
// absent after the last occurrence, and an element separator follows the
// item; without one, a DEPENDING repetition gets the condition that drops the
// occurrences beyond the DEPENDING value on the item, and every occurrence
// is walked.
TEST_F(LayoutTest, EdiRepeatedFieldsGetTheirSeparatorConditions) {
    struct Case {
        char component;
        bool depending;
        const char* condition;  // of the separator after the field, or of the item
        bool on_item;
    };
    const Case cases[] = {
        {':', false, "DATA-SUB-1 = 3 ?", false},
        {':', true, "DATA-SUB-1 NOT < 1 AND ( DATA-SUB-1 = 3 OR N ) ?", false},
        {' ', true, "DATA-SUB-1 > N AND N NOT < 1 ?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        start();
        build->report("R").edi('I', '+', c.component).group(kDE).line('1', 1);
        build->entry(5).column(1, '1').picture("X(3)").source("A");
        if (c.depending)
            build->occurs_depending(1, 3, "N");
        else
            build->occurs(3);
        run();
        ybrw::EntryRecord item = entry(2);
        ybrw::EntryRecord field = entry(item.next_entry.get());
        EXPECT_GT(item.next_level.get(), item.level.get());
        EXPECT_NE(item.repetition_entry.get(), 0);
        EXPECT_EQ(item_text(field.content.get()), "A");
        EXPECT_EQ(field.repetition_entry.get(), 0);
        ybrw::EntryRecord separator = entry(field.next_entry.get());
        EXPECT_EQ(separator.level.get(), field.level.get());
        ybrw::EntryRecord target = c.on_item ? item : separator;
        EXPECT_EQ(target.condition_kind, '2');
        EXPECT_EQ(item_words(target.condition.get()), c.condition);
        const ybrw::RepetitionRecord r = read(blocks->table_control.repetitions, item.repetition_entry.get());
        if (c.on_item) {
            EXPECT_EQ(r.depending_kind, '0');
            EXPECT_EQ(r.occurs_minimum.get(), 3);
        } else {
            EXPECT_EQ(item_text(separator.content.get()), "\":\"");
            ybrw::EntryRecord element = entry(separator.next_entry.get());
            EXPECT_EQ(item_text(element.content.get()), "\"+\"");
            EXPECT_EQ(element.level.get(), item.level.get());  // after the repetition
        }
    }
}

TEST_F(LayoutTest, AnEdiSeparatorThatIsTheLiteralDelimiterIsWrittenDoubled) {
    build->report("R").edi('I', '"', ':').group(kDE).line('1', 1);
    build->entry(5).column(1, '1').picture("X(3)").source("A");
    build->entry(5).column(1, '1').picture("X(3)").source("B");
    run();
    EXPECT_EQ(item_text(entry(entry(2).next_entry.get()).content.get()), "\"\"\"\"");
}

}  // namespace
}  // namespace layout_test
