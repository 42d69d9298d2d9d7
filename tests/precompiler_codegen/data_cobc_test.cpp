// The generated report data is valid COBOL: compiled by cobc inside a small
// program, which then shows the lengths of the records the procedures and
// the support routines read.
#include <filesystem>

#include "tests/precompiler_codegen/data_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace data_test {
namespace {

using Compiled = DataTest;

// Builds a complete program around generated data. The entries of `data` are card images that
// already carry their sequence and indicator columns, so they go in unchanged. Statements come as
// bare text and get eleven blanks, which starts them at column 12, in area B. `support_records`
// must be whole fixed-format lines ending in a newline; they stand before the generated data in
// WORKING-STORAGE.
std::string program(const std::vector<std::string>& data, const std::vector<std::string>& statements,
                    const std::string& support_records = "") {
    std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DATATEST.\n       DATA DIVISION.\n"
                       "       WORKING-STORAGE SECTION.\n       01  KEEP-FIRST PIC X.\n" + support_records;
    for (const std::string& l : data) text += l + "\n";
    text += "       PROCEDURE DIVISION.\n";
    for (const std::string& s : statements) text += "           " + s + "\n";
    // The closing STOP RUN is added here, so callers pass just the statements whose output they
    // want to read.
    return text + "           STOP RUN.\n";
}

TEST_F(Compiled, AReportWithHeadingsControlsSumsAndDatesCompilesAndHasTheContractLengths) {
    build->file("PRT", '0');
    build->report("SALES").page(60, 1, 3, 50, 55).controls({"K"});
    build->group(kPH).line('2', 1).entry(5).column(1).picture("X(10)").value("TITLE");
    build->entry(5).column(20).picture("ZZ9").source("PAGE-COUNTER");
    build->group(kDE, "DL").line('1', 1).entry(5, "NAME-OUT").column(5).picture("X(10)").source("NAME");
    build->entry(5).column(20).picture("ZZ,ZZ9.99").source("AMOUNT");
    build->group(kCF, "", 2).line('1', 2).entry(5).column(20).picture("ZZZ,ZZ9.99").sum({"AMOUNT"});
    build->finish();
    // The layout module is called directly, not through `run()`, because the records changed below
    // must be altered after the layout and before the data module reads them. `run()` leaves no
    // gap between the two.
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) {
        r.current_date_used = r.time_of_day_used = '1';
        // With two copies the save area is a table, which is why the program below asks for the
        // length of `R--1MRP (1)`, one slot of it.
        r.report_copies.set(2);
    });
    change(blocks->table_control.entries, 6, [](ybrw::EntryRecord& e) { e.run_time_width = '1'; });
    blocks->table_control.carriage_control_flag = blocks->table_control.report_number_flag = '1';
    // `start()` sets this byte to '1' to suppress comment lines; '0' lets them into the data, so
    // cobc has to accept them as well.
    common_byte(0x97) = '0';
    run_data();
    EXPECT_EQ(diagnostics(), std::vector<int>{30});  // the layout's: no line reaches the page limit
    qvtest::TempDir dir;
    // `card_images()` reads the text that `run_data()` placed, so it must come after that call.
    // The `R--` prefix is the letter U defined in `start()`. K, the report's control, is declared
    // here with 97 characters so that its length can show up in the generated value areas.
    std::string source = program(card_images(),
                                 {"DISPLAY LENGTH OF R--1RCA", "DISPLAY LENGTH OF R--CCVS", "DISPLAY LENGTH OF R--6PBK",
                                  "DISPLAY LENGTH OF R--1MRP (1)", "DISPLAY LENGTH OF SALES",
                                  "DISPLAY LENGTH OF R--1CTL1 \" \" LENGTH OF R--1TCL1"},
                                 "       01  K PIC X(97).\n");
    // An empty path means that no executable was built; the assertion then ends the test and
    // prints the source that was compiled.
    std::filesystem::path exe = qvtest::build_cobol(dir.path(), "datatest", source, {});
    ASSERT_FALSE(exe.empty()) << source;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::istringstream out(r.out);
    long rca, ccv, pbk, slot, area, last_value, new_value;
    // The order follows the DISPLAY statements. Six statements give seven numbers, because the
    // last one prints two lengths with a blank between them.
    out >> rca >> ccv >> pbk >> slot >> area >> last_value >> new_value;
    EXPECT_EQ(rca, 28) << r.out;  // the unit form's fixed layout
    EXPECT_EQ(ccv, 4);
    EXPECT_EQ(pbk % 4, 0) << r.out;
    // A slot may be longer than the control area but not shorter, or saving one copy would lose
    // the end of its data.
    EXPECT_GE(slot, area) << "a save slot of a report copy holds the whole control area\n" << r.out << source;
    // The control's value areas take its own length, past the default 80.
    EXPECT_EQ(last_value, 97) << r.out;
    EXPECT_EQ(new_value, 97) << r.out;
}

// The control area of both forms has the length of the support routines'
// view of it (their copy members, built with the routines).
TEST_F(Compiled, ControlAreasHaveTheLengthsOfTheSupportRoutinesViews) {
    // `handler` selects the form to generate, and `member` names the copy member holding the
    // routines' view of that form.
    struct Case {
        bool handler;
        const char* member;
    };
    for (const Case& c : {Case{false, "TQ2RRCAU"}, Case{true, "TQ2RRCAH"}}) {
        // SetUp ran `start()` just once for the test, so each pass starts afresh; otherwise the
        // second report would be added to the tables of the first.
        start();
        build->file("PRT", '0');
        build->report("SALES").page(60).group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        if (c.handler) {
            // The handler form is chosen by giving the file record the handle of a print call
            // text. In the other pass the field stays as the layout left it.
            int32_t call = build->text("CALL \"TQ2FPRNCTL\" USING");
            change(blocks->table_control.report_files, 1, [&](ybrw::ReportFileRecord& f) { f.print_call_text.set(call); });
        }
        run_data();
        qvtest::TempDir dir;
        // The member's items become subordinate to VIEW-RCA, so the length of that one group is
        // the length of the whole view. REPLACING puts VIEW where the member has `:T:`, which
        // keeps its names apart from the generated `R--` names.
        std::string view = std::string("       01  VIEW-RCA.\n           COPY ") + c.member +
                           " REPLACING ==:T:== BY ==VIEW==.\n";
        std::string source = program(card_images(), {"DISPLAY LENGTH OF R--1RCA", "DISPLAY LENGTH OF VIEW-RCA"}, view);
        // The `-I` option lets cobc find the COPY members in the library folder.
        std::filesystem::path exe =
            qvtest::build_cobol(dir.path(), "rcatest", source, {}, {"-I", (qvtest::library_dir() / "tq2support").string()});
        ASSERT_FALSE(exe.empty()) << source;
        qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
        std::istringstream out(r.out);
        long generated = 0, routines = 0;
        out >> generated >> routines;
        // Both lengths come from the same compilation, so a change on one side that alters its
        // length fails here without any number to maintain.
        EXPECT_EQ(generated, routines) << c.member << "\n" << r.out << source;
    }
}

// The control block of a file written through a handler has the length of
// the file handler's view of it, with the assigned name's length and
// address and with a DD-style name; the common line record's words have
// the length the printers read.
TEST_F(Compiled, FileBlocksHaveTheLengthOfTheFileHandlersView) {
    // '4' gives the block with the assigned name's length and address, '0' the one with the
    // DD-style name.
    for (char name_kind : {'4', '0'}) {
        start();
        build->file("PRT", '0');
        build->report("SALES").page(60).group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        int32_t call = build->text("CALL \"TQ2FCTL\" USING");
        change(blocks->table_control.report_files, 1, [&](ybrw::ReportFileRecord& f) {
            f.print_call_text.set(call);
            f.assignment_kind = name_kind;
        });
        blocks->table_control.printer_routine_switch = '1';
        run_data();
        qvtest::TempDir dir;
        std::string view = "       01  VIEW-FCB.\n           COPY TQ2UFCB REPLACING ==:T:== BY ==VIEW==.\n"
                           "       COPY TQ2UCLD.\n";
        std::string source = program(card_images(),
                                     {"DISPLAY LENGTH OF PRT", "DISPLAY LENGTH OF VIEW-FCB",
                                      "DISPLAY LENGTH OF VIEW-NAME-PART", "DISPLAY LENGTH OF VIEW-DDNAME",
                                      "DISPLAY LENGTH OF R--CLH", "DISPLAY LENGTH OF TQ2-UCLD-HEAD"},
                                     view);
        std::filesystem::path exe =
            qvtest::build_cobol(dir.path(), "fcbtest", source, {}, {"-I", (qvtest::library_dir() / "tq2support").string()});
        ASSERT_FALSE(exe.empty()) << source;
        qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
        std::istringstream out(r.out);
        long generated = 0, routines = 0, name_part = 0, dd_name = 0, line_head = 0, routines_line_head = 0;
        out >> generated >> routines >> name_part >> dd_name >> line_head >> routines_line_head;
        // The view's length counts the name part, so for '0' that part is taken off and the DD
        // name's length added. With the totals checked below, 68 becomes 64: the DD name is four
        // bytes shorter than the name part.
        EXPECT_EQ(generated, name_kind == '0' ? routines - name_part + dd_name : routines) << r.out << source;
        // The fixed totals also catch a change made to the generator and the copy member alike,
        // which the comparison above would let through.
        EXPECT_EQ(generated, name_kind == '0' ? 64 : 68) << r.out;
        EXPECT_EQ(line_head, routines_line_head) << "the common line record's width and flag words\n" << r.out;
    }
}

}  // namespace
}  // namespace data_test
