// SET PAGE, SET LINE and SET COLUMN rewritten as MOVE, ADD or SUBTRACT on the
// report's generated items, with the checks of the operand and the report.
#include "tests/precompiler_codegen/ro_skeleton.h"
#include "tests/precompiler_codegen/rr_fixture.h"
#include "tests/support/cobol.h"

namespace rr_test {
namespace {

struct SetCase {
    const char* statement;
    Lines expect;
    std::vector<int> diagnostics;
};

class RrSet : public RrTest {
protected:
    // Report R on a file WITH PAGE BUFFER (the only kind SET is allowed on),
    // PAGE LIMIT 60, FIRST DETAIL 5, LINE LIMIT 80.
    void one_report(char page_buffer = '1') {
        build->file("PRN").report("R", 80).page(60, 1, 5, 50, 55).group(kDE, "D").line('1', 1).entry(5).column(1)
            .value("\"A\"");
        finish();
        ybrw::TableView<ybrw::ReportFileRecord> files(blocks->table_control.report_files);
        files.read(1).page_buffer_kind = page_buffer;
        files.write_back();
    }
    Lines body(const char* statement) { return statement_lines(statement, {"       P."}); }
};

TEST_F(RrSet, TheSetTable) {
    const SetCase cases[] = {
        {"SET PAGE TO HOLD.", {"MOVE \"H\" TO R--1HLD ."}, {}},
        {"SET PAGE STATUS TO RELEASE.", {"MOVE SPACE TO R--1HLD ."}, {}},
        // Above the page's first line: run-time error 5, the counter kept.
        {"SET LINE UP BY 2.", {"IF  2 NOT < R--1LCT MOVE 5 TO R--1ERR ELSE SUBTRACT  2 FROM", "R--1LCT END-IF ."}, {}},
        {"SET LINE DOWN N.", {"ADD  N TO R--1LCT ."}, {}},
        {"SET LINE TO 12.", {"MOVE  12 TO R--1ABL SUBTRACT 1 FROM R--1ABL GIVING R--1LCT ."}, {}},
        {"SET LINE TO FIRST DETAIL.", {"MOVE 5 TO R--1ABL SUBTRACT 1 FROM R--1ABL GIVING R--1LCT ."}, {}},
        {"SET COLUMN RIGHT 3.", {"ADD  3 TO COLUMN-OFFSET IN R ."}, {}},
        {"SET COL LEFT BY W (2).", {"SUBTRACT  W (2) FROM COLUMN-OFFSET IN R ."}, {}},
        {"SET COLUMN IN R TO 7.", {"MOVE  7 TO COLUMN-OFFSET IN R ."}, {}},
        // Errors: the statement is skipped to the next verb, the placeholder written.
        {"SET LINE TO HOLD.", {"MOVE 0 TO R--TMP."}, {281}},
        {"SET PAGE UP 1.", {"MOVE 0 TO R--TMP."}, {281}},
        {"SET LINE SIDEWAYS 1.", {"MOVE 0 TO R--TMP."}, {281}},
        {"SET LINE TO 0.", {"MOVE 0 TO R--TMP."}, {283}},
        {"SET LINE TO 61.", {"MOVE 0 TO R--TMP."}, {283}},
        // Beyond 16 bits: out of range, not wrapped to 10.
        {"SET LINE TO 65546.", {"MOVE 0 TO R--TMP."}, {283}},
        {"SET COLUMN TO 81.", {"MOVE 0 TO R--TMP."}, {283}},
        {"SET LINE TO \"5\".", {"MOVE 0 TO R--TMP."}, {281}},
        {"SET LINE IN NOSUCH TO 5.", {"MOVE 0 TO R--TMP."}, {128}},
        // An ordinary SET stays as written.
        {"SET I TO 1.", {"SET I TO 1."}, {}},
    };
    // The operand is copied as the source spells it, so a blank stays before it.
    for (const SetCase& c : cases) {
        SetUp();
        one_report();
        EXPECT_EQ(body(c.statement), c.expect) << c.statement;
        EXPECT_EQ(diagnostic_numbers(), c.diagnostics) << c.statement;
    }
}

TEST_F(RrSet, NeedsAPageBufferAndAReportOfTheProgram) {
    one_report('0');
    EXPECT_EQ(body("SET LINE TO 5."), Lines{"MOVE 0 TO R--TMP."});
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{282});
    SetUp();
    finish();  // no report at all
    EXPECT_EQ(body("SET LINE TO 5."), Lines{"MOVE 0 TO R--TMP."});
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{131});
}

// The rewritten statements are COBOL: compiled by cobc inside a program that
// declares the generated items and stubs the generated procedures.
TEST_F(RrSet, RewrittenStatementsCompile) {
    one_report();
    Lines out = rewrite({
        "       PROCEDURE DIVISION.",
        "       P.",
        "           INITIATE R.",
        "           MOVE LINE-COUNTER TO W-A.",
        "           IF PRINT-SWITCH = 0 ADD 1 TO PAGE-COUNTER.",
        "           SET LINE TO 12.",
        "           SET LINE UP BY W-A.",
        "           SET COLUMN RIGHT 3.",
        "           SET PAGE TO HOLD.",
        "           GENERATE D.",
        "           SUPPRESS.",
        "           TERMINATE R.",
    });
    ASSERT_TRUE(diagnostic_numbers() == std::vector<int>{134}) << ::testing::PrintToString(diagnostic_numbers());
    Lines cards;
    for (size_t i = 1; i < out.size(); ++i) cards.push_back("       " + out[i]);
    std::string program = ro_test::declaring_program(
        cards, "       01 W-A PIC 9(4) VALUE 2.\n       01 R.\n           05 COLUMN-OFFSET PIC 9(4).\n");
    std::filesystem::path exe = qvtest::build_cobol(dir.path(), "rrset", program, {});
    EXPECT_FALSE(exe.empty()) << program;
}

}  // namespace
}  // namespace rr_test
