// Expected-error entries after report statements: for a report file that a
// test handler writes, each entry becomes an item R--EXR<n> of the data
// declarations and a call of the comparing routine; for other files the
// entries are read and dropped, so they never reach the compiler.
#include <algorithm>

#include "tests/precompiler_codegen/rr_fixture.h"

namespace rr_test {
namespace {

class RrExpected : public RrTest {
protected:
    // Report R with DETAIL D on file RF, written by the handler of `device`.
    void test_file(const std::string& device = "TEST") {
        build->file("RF", '0').report("R").group(kDE, "D").line('1', 1).entry(5).column(1).value("\"A\"");
        finish();
        ybrw::TableView<ybrw::ReportFileRecord> files(blocks->table_control.report_files);
        ybrw::ReportFileRecord& f = files.read(1);
        f.print_routine_word.set(device);
        f.print_call_text.set(0x00100000);  // any handler text
        f.assignment_kind = '3';
        files.write_back();
        ybrw::codegen::Channel(blocks->common).define_letter('C', "COMP-5");  // as the report analysis does
    }
    Lines declarations() {
        int32_t h = state_value<int32_t>(0x188);
        return h == 0 ? Lines{} : trimmed(rendered(h));
    }
    int16_t counter() { return state_value<int16_t>(0xe6); }
};

TEST_F(RrExpected, EntriesOnATestFileBecomeItems) {
    struct Case {
        const char* statement;
        Lines items;  // after 01 R--EXRS.
    };
    const Case cases[] = {
        {"GENERATE D ERROR 7.",
         {"02  R--EXR1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 1031.", "03  FILLER   PIC 9(4) COMP-5 VALUE 0."}},
        // A word after ERROR that is no number gives code 0.
        {"GENERATE D ERROR X.",
         {"02  R--EXR1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 1024.", "03  FILLER   PIC 9(4) COMP-5 VALUE 0."}},
        // A message followed by the code C: kind 3; padded to a whole word.
        {"GENERATE D \"AB\" C.",
         {"02  R--EXR1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 768.", "03  FILLER   PIC 9(4) COMP-5 VALUE 2.",
          "03  FILLER   PIC X(2) VALUE \"AB\".", "02  FILLER   PIC X(2)."}},
        // Two words joined by "-", "/" and a code: kind 2, code 12.
        {"GENERATE D \"ABC\" - \"DE\" / 12.",
         {"02  R--EXR1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 524.", "03  FILLER   PIC 9(4) COMP-5 VALUE 5.",
          "03  FILLER   PIC X(3) VALUE \"ABC\".", "03  FILLER   PIC X(2) VALUE \"DE\".",
          "02  FILLER   PIC X(3)."}},
        // "+" and no code: kind 0, code 1; four characters need no padding.
        {"INITIATE R \"ABCD\" +.",
         {"02  R--EXR1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 4.",
          "03  FILLER   PIC X(4) VALUE \"ABCD\"."}},
        {"TERMINATE R \"E\" = 5.",
         {"02  R--EXR1.", "03  FILLER   PIC 9(4) COMP-5 VALUE 261.", "03  FILLER   PIC 9(4) COMP-5 VALUE 1.",
          "03  FILLER   PIC X(1) VALUE \"E\".", "02  FILLER   PIC X(3)."}},
    };
    for (const Case& c : cases) {
        SetUp();
        test_file();
        Lines out = statement_lines(c.statement);
        ASSERT_GE(out.size(), 2u) << c.statement;
        EXPECT_EQ(out.back().substr(0, 28), "CALL \"TQ2FTST\" USING R--EXR1") << c.statement;
        Lines expect = {"01  R--EXRS."};
        expect.insert(expect.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(declarations(), expect) << c.statement;
        EXPECT_TRUE(diagnostics.empty()) << c.statement;
        EXPECT_EQ(counter(), 1) << c.statement;
    }
}

// Several entries and statements: one R--EXRS, the counter runs on.
TEST_F(RrExpected, TheCounterRunsOverEntriesAndStatements) {
    test_file();
    Lines out = statement_lines("GENERATE D ERROR 7 ERROR 12", {"           INITIATE R ERROR 3."});
    EXPECT_EQ(counter(), 3);
    Lines d = declarations();
    EXPECT_EQ(std::count(d.begin(), d.end(), "01  R--EXRS."), 1);
    EXPECT_EQ(d.back(), "03  FILLER   PIC 9(4) COMP-5 VALUE 0.");
    EXPECT_NE(std::find(d.begin(), d.end(), "02  R--EXR3."), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "03  FILLER   PIC 9(4) COMP-5 VALUE 1036."), d.end());
}

// On any other file the entries are read and dropped: only the PERFORM.
TEST_F(RrExpected, OtherFilesDropTheEntries) {
    for (const char* statement : {"GENERATE D ERROR 7 \"AB\" = 12.", "GENERATE D \"AB\" C ERROR 1."}) {
        SetUp();
        test_file("PRNT");
        EXPECT_EQ(statement_lines(statement), (Lines{"PERFORM R--1DE1 THRU R--1DE1X ."})) << statement;
        EXPECT_TRUE(declarations().empty());
        EXPECT_EQ(counter(), 2);
    }
}

// A message word that is no literal cannot be a VALUE: diagnostic 9, no item.
TEST_F(RrExpected, AMessageWordThatIsNoLiteral) {
    test_file();
    Lines out = statement_lines("GENERATE D \"AB\" - XY = 3.");
    EXPECT_EQ(out, (Lines{"PERFORM R--1DE1 THRU R--1DE1X ."}));
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{9});
    EXPECT_TRUE(declarations().empty());
}

}  // namespace
}  // namespace rr_test
