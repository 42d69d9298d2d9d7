// Repetition levels: standard counters, VARYING statement texts, counter
// clashes, and the subscripting of operands inside repeated entries.
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

// Runs reports with repeated entries through the layout passes and checks the repetition records
// and the stored texts they lead to. A record holds positions, not text: a test calls run(), takes
// a position from a record, and has YBPHSTM deliver the items found there, which items() joins
// into one string to compare. Position, count and returned text all live in the one common block,
// so a reader must set its position anew before it starts. The expected statement texts have three
// parts, each closed by "?": one to set a counter up, one to step it and one to restore it. A part
// may be empty.
class Repetitions : public LayoutTest {
protected:
    ybrw::RepetitionRecord repetition(int n) { return read(blocks->table_control.repetitions, n); }

    // The items of a stored text from `position` until `stops` lone "?" items
    // have been read (-1: to the text's end), joined by blanks ("?" items
    // included).
    std::string items(int32_t position, int stops) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        // Set once only: each take in the loop goes on from where the one before it ended.
        std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
        std::string all;
        // With stops at -1 the count never comes down to 0, so the loop ends at an item of length
        // 0; the guard caps it at 100 items if neither end is met.
        for (int guard = 0; guard < 100 && stops != 0; ++guard) {
            int16_t one = 1, code = ybstm::kTake;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            YBPHSTM(cb, &code);
            int16_t length;
            std::memcpy(&length, cb + zeltq2rt::cb::kTokenLength, 2);
            if (length == 0) break;
            std::string t(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 32);
            // The text field is padded with blanks. An all-blank field becomes empty, because npos
            // + 1 wraps to 0.
            t.erase(t.find_last_not_of(' ') + 1);
            // Counted before the item is appended, so the closing "?" is part of the result: "MOVE
            // 5 TO I ? ? ?" is read with stops at 3.
            if (t == "?") --stops;
            all += (all.empty() ? "" : " ") + t;
        }
        return all;
    }
};

TEST_F(Repetitions, NestedOccursTakeTheStandardCountersFromTheOutermostLevel) {
    build->report("R").group(kDE).entry(5).line('1', 1).occurs(2).entry(7).occurs(2).entry(9).occurs(2);
    build->entry(11).column(1, '1').picture("X").source("A").occurs(2);
    run();
    for (int n = 1; n <= 4; ++n) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        int32_t position = repetition(n).counter_name.get();
        std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
        int16_t one = 1, code = ybstm::kTake;
        std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
        YBPHSTM(cb, &code);
        // Ten characters are the nine of "DATA-SUB-" and one digit; n = 1 is the outermost level.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 10), "DATA-SUB-" + std::to_string(n));
    }
    EXPECT_EQ(blocks->table_control.standard_subscript_level, '4');
    EXPECT_EQ(blocks->table_control.deepest_repetition, '4');
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(Repetitions, AFifthLevelIsReportedAndOpensNone) {
    build->report("R").group(kDE).entry(5).line('1', 1).occurs(2).entry(7).occurs(2).entry(9).occurs(2);
    build->entry(11).occurs(2).entry(13).column(1, '1').picture("X").source("A").occurs(2);
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{226});
    // The group is entry 1, so levels 5, 7, 9, 11 and 13 are entries 2 to 6. The fifth OCCURS
    // leaves its entry with no repetition record, shown by 0.
    EXPECT_EQ(entry(6).repetition_entry.get(), 0);
}

TEST_F(Repetitions, VaryingListsBecomeStatementTexts) {
    struct Case {
        const char* list;
        const char* statements;
    };
    const Case cases[] = {
        {"I ! ! ? 1 1 ?", "MOVE I TO %UMOD1 ? ADD 1 TO I ? MOVE %UMOD1 TO I ?"},
        {"I 1 5 ? 1 0 ?", "MOVE 5 TO I ? ? ?"},
        {"K 7 J + 2 ? 4 L ?", "COMPUTE K = J + 2 ? ADD L TO K ? ?"},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").group(kDE).entry(5).line('1', 1).entry(7).column(1, '1').picture("X").source("A").occurs(3)
            .varying(c.list);
        run();
        ybrw::RepetitionRecord r = repetition(1);
        EXPECT_EQ(items(r.varying_text.get(), 3), c.statements) << c.list;
        EXPECT_EQ(diagnostics(), std::vector<int>{}) << c.list;
    }
}

TEST_F(Repetitions, TheStandardVaryingFormCountsWithTheIdentifierItself) {
    build->report("R").group(kDE).entry(5).line('1', 1).entry(7).column(1, '1').picture("X").source("A").occurs(3)
        .varying("I 1 1 ? 1 1 ?");
    run();
    ybrw::RepetitionRecord r = repetition(1);
    // A position of 0 turns into an empty string and fails here: a VARYING phrase must store its
    // text even when all three statements are empty.
    EXPECT_EQ(r.varying_text.get() == 0 ? "" : items(r.varying_text.get(), 3), "? ? ?");
    unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
    int32_t position = r.counter_name.get();
    std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
    int16_t one = 1, code = ybstm::kTake;
    std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
    YBPHSTM(cb, &code);
    EXPECT_EQ(cb[zeltq2rt::cb::kText], 'I');
    // The run's counter names, a stored text of their own.
    unsigned char* c = reinterpret_cast<unsigned char*>(&blocks->common);
    // kReadText takes the text's position in kNumber and leaves that of its first item in
    // kReadPosition. That value is copied out because items() sets the field itself, and
    // kEndReadText closes the read only after the items are taken.
    int32_t list = blocks->table_control.counter_name_list.get();
    std::memcpy(c + zeltq2rt::cb::kNumber, &list, 4);
    code = ybstm::kReadText;
    YBPHSTM(c, &code);
    int32_t first;
    std::memcpy(&first, c + zeltq2rt::cb::kReadPosition, 4);
    EXPECT_EQ(items(first, -1), "I");
    code = ybstm::kEndReadText;
    YBPHSTM(c, &code);
}

TEST_F(Repetitions, VaryingErrors) {
    // Not repeated: 316. An identifier twice in one phrase: 317. The same
    // identifier on two nested levels: 319.
    build->report("R").group(kDE).entry(5).line('1', 1).entry(7).column(1, '1').picture("X").source("A").occurs(0)
        .varying("I ! ! ? 1 1 ?");
    // The phrases stand in the order of their messages, one group for each, since a single run has
    // to give the exact list.
    build->group(kDE).entry(5).line('1', 1).entry(7).column(1, '1').picture("X").source("A").occurs(2)
        .varying("I ! ! ? 1 1 ? I ! ! ? 1 1 ?");
    build->group(kDE).entry(5).line('1', 1).occurs(2).varying("J ! ! ? 1 1 ?").entry(7).column(1, '1').picture("X")
        .source("A").occurs(2).varying("J ! ! ? 1 1 ?");
    run();
    EXPECT_EQ(diagnostics(), (std::vector<int>{316, 317, 319}));
}

TEST_F(Repetitions, SubscriptsOfOperandsInRepeatedEntries) {
    struct Case {
        const char* operand;
        const char* rewritten;
        const char* statements;  // of the level's counters
    };
    const Case cases[] = {
        {"A ( 1 )", "A ( DATA-SUB-1 ) ?", "? ? ?"},
        {"A ( 3 )", "A ( %USUB1 ) ?", "MOVE 3 TO %USUB1 ? ADD 1 TO %USUB1 ? ?"},
        {"A ( I )", "A ( I ) ?", "MOVE I TO %UMOD1 ? ADD 1 TO I ? MOVE %UMOD1 TO I ?"},
        {"A ( I + 1 )", "A ( I + 1 ) ?", "MOVE I TO %UMOD1 ? ADD 1 TO I ? MOVE %UMOD1 TO I ?"},
        {"A ( B OF C )", "A ( B OF C ) ?", "MOVE B TO %UMOD1 ? ADD 1 TO B ? MOVE %UMOD1 TO B ?"},
        {"B + C", "B + C ?", "? ? ?"},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").subscripting().group(kDE).entry(5).line('1', 1).entry(7).column(1, '1').picture("X")
            .source(c.operand).occurs(3);
        run();
        EXPECT_EQ(items(entry(3).content.get(), 1), c.rewritten) << c.operand;
        ybrw::RepetitionRecord r = repetition(1);
        // Rows without counter statements store no text at all, so the position is 0 rather than
        // that of three empty parts.
        if (std::string(c.statements) == "? ? ?") {
            EXPECT_EQ(r.varying_text.get(), 0) << c.operand;
        } else {
            EXPECT_EQ(items(r.varying_text.get(), 3), c.statements) << c.operand;
        }
    }
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(Repetitions, TheFirstExplicitSubscriptIsNotedOnceAndMissingOnesReported) {
    // Both operands lie inside two repeated levels, 2 and 3 times, but carry one subscript each.
    // That gives 214 once per operand, while 205 comes for the first of them only.
    build->report("R").subscripting().group(kDE).entry(5).line('1', 1).occurs(2).entry(7).column(1, '1').picture("X")
        .source("A ( 1 )").occurs(3).entry(7).column(1, '1').picture("X").source("B ( 2 )").occurs(3);
    run();
    EXPECT_EQ(diagnostics(), (std::vector<int>{205, 214, 214}));
}

}  // namespace
}  // namespace layout_test
