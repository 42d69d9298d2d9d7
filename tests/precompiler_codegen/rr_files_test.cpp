// Report files in the statement rewriting: OPEN and CLOSE split around the
// files a handler runs, and the expected-error entries after report
// statements.

#include <algorithm>

#include "tests/precompiler_codegen/rr_fixture.h"

// OPEN and CLOSE split around the report files that their handler runs: the
// ordinary files stay in an OPEN or CLOSE of their own, the handled file's
// name becomes the moves and PERFORMs of its generated file procedures.
namespace rr_test {
namespace {

class RrFiles : public RrTest {
protected:
    // Report R on file RF (entry 1): written by its handler ("0") or by COBOL ("2").
    void report_file(char device_kind, char name_kind = '3', char group_digit = '0', char first_page = '0') {
        build->file("RF", device_kind).report("R").group(kDE, "D").line('1', 1).entry(5).column(1).value("\"A\"");
        // The program's other files: every FD is in the file table.
        for (const char* other : {"A", "B", "X"}) build->file(other);
        finish();
        ybrw::TableView<ybrw::ReportFileRecord> files(blocks->table_control.report_files);
        ybrw::ReportFileRecord& f = files.read(1);
        f.assignment_kind = name_kind;
        f.file_group_digit = group_digit;
        f.first_page_advancing = first_page;
        if (name_kind == '4') {
            // The file name item, kept by the analysis in its output text.
            ybrw::codegen::Channel ch(blocks->common);
            int32_t text = ch.begin_capture(blocks->table_control.generated_code_text.get());
            int32_t item;
            std::memcpy(&item, reinterpret_cast<unsigned char*>(&blocks->common) + zeltq2rt::cb::kNewItem, 4);
            ch.append_word("W-NAME");
            blocks->table_control.generated_code_text.set(ch.end_capture());
            (void)text;
            f.assignment_text.set(item);
        }
        files.write_back();
    }
    Lines body(const char* statement) { return statement_lines(statement); }
};

TEST_F(RrFiles, OpenAndCloseSplitAroundHandledFiles) {
    struct Case {
        char device_kind, name_kind, group_digit, first_page, file_print;
        const char* statement;
        Lines expect;
    };
    const Case cases[] = {
        {'0', '3', '0', '0', '1', "OPEN OUTPUT RF.",
         {"PERFORM R--1P SET R--1FNA TO ADDRESS OF R--1FNM MOVE \"1\" TO", "R--1FAI PERFORM R--1O ."}},
        {'0', '3', '0', '0', '0', "OPEN OUTPUT A RF B.",
         {"OPEN OUTPUT A SET R--1FNA TO ADDRESS OF R--1FNM MOVE \"1\" TO", "R--1FAI PERFORM R--1O", "OPEN OUTPUT B."}},
        {'0', '4', '0', '0', '0', "OPEN EXTEND RF.",
         {"SET R--1FNA TO ADDRESS OF W-NAME", "MOVE LENGTH OF W-NAME TO R--1FNL", "MOVE \"2\" TO R--1FAI PERFORM R--1O ."}},
        {'0', '3', '0', '1', '0', "CLOSE RF.",
         {"SET R--1FNA TO ADDRESS OF R--1FNM PERFORM R--1C PERFORM R--1O", "MOVE \"1\" TO R--1SPF ."}},
        {'0', '3', '0', '0', '0', "CLOSE RF WITH LOCK.", {"SET R--1FNA TO ADDRESS OF R--1FNM PERFORM R--1C PERFORM", "R--1O ."}},
        {'0', '3', '3', '0', '0', "OPEN OUTPUT RF.",
         {"SET R--1FNA TO ADDRESS OF R--1FNM MOVE \"1\" TO R--1FAI", "PERFORM R--1O  PERFORM R--1FN  PERFORM R--1FH ."}},
        // A file COBOL writes, and files that are no report files, stay as written.
        {'2', '3', '0', '0', '0', "OPEN INPUT X OUTPUT RF.", {"OPEN INPUT X OUTPUT RF."}},
        {'2', '3', '0', '0', '0', "CLOSE X RF WITH LOCK.", {"CLOSE X RF WITH LOCK."}},
    };
    // Generated pieces fill the line up to column 72 and go on at the next.
    for (const Case& c : cases) {
        SetUp();
        set_state(0x1e6, c.file_print);
        report_file(c.device_kind, c.name_kind, c.group_digit, c.first_page);
        EXPECT_EQ(body(c.statement), c.expect) << c.statement;
        EXPECT_TRUE(diagnostics.empty()) << c.statement;
    }
}

}  // namespace
}  // namespace rr_test

// Expected-error entries after report statements: for a report file that a
// test handler writes, each entry becomes an item R--EXR<n> of the data
// declarations and a call of the comparing routine; for other files the
// entries are read and dropped, so they never reach the compiler.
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
