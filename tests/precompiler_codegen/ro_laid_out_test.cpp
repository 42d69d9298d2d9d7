// Reports of many shapes laid out by the real layout and sum phases, then
// their group procedures generated and compiled by cobc in a program that
// declares every name they use (ro_skeleton.h).
#include "precompiler/layout/layout.h"
#include "tests/precompiler_codegen/ro_fixture.h"
#include "tests/precompiler_codegen/ro_skeleton.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace ro_test {
namespace {

class RoLaidOutTest : public RoTest {
protected:
    // Runs the layout module as the driver does, then marks every group as
    // named by a GENERATE (the statement rewriting's mark).
    void lay_out() {
        build->finish();
        blocks->common.next_phase.set("RL");
        testing::internal::CaptureStdout();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        testing::internal::GetCapturedStdout();
        ybrw::TableView<ybrw::GroupRecord> groups(blocks->table_control.groups);
        for (int16_t g = 1; g <= groups.count(); ++g) {
            groups.read(g).generate_marker = '1';
            groups.write_back();
        }
        blocks->common.next_phase.set("RO");
    }

    void expect_compiles(const std::string& user_items) {
        const std::string source = declaring_program(generate_cards(), user_items);
        qvtest::TempDir dir;
        EXPECT_FALSE(qvtest::build_cobol(dir.path(), "laidout", source, {}, {"-Wall"}).empty()) << source;
    }
};

TEST_F(RoLaidOutTest, HeadingsDetailsFootingsAndNextGroups) {
    build->report("SALES").page(60, 2, 5, 50, 55).controls({"WS-REGION"});
    build->group(kRH).line('2', 2).entry(5).column(20).picture("X(5)").value("TITLE");
    build->group(kPH).line('2', 3).entry(5).column(1).picture("X(4)").value("HEAD");
    build->group(kDE, "DL").line('1', 1).next_group('1', 1);
    build->entry(5).column(1).picture("X(10)").source("WS-NAME");
    build->entry(5).column(15).picture("ZZZ9").source("WS-AMOUNT");
    build->entry(5).column(22).picture("X(4)").present_when("WS-AMOUNT > 100").value("HIGH");
    build->group(kCF, "", 2).line('1', 2).next_group('2', 40);
    build->entry(5).column(1).picture("X(10)").source("WS-REGION");
    build->group(kPF).line('2', 58).entry(5).column(1).picture("X(4)").value("FOOT");
    build->group(kRF).line('1', 2).entry(5).column(1).picture("X(3)").value("END");
    lay_out();
    expect_compiles("       01 WS-NAME PIC X(10).\n       01 WS-AMOUNT PIC 9(4).\n       01 WS-REGION PIC X(4).\n");
    EXPECT_EQ(diagnostics(), std::vector<int>{30});  // the layout's note on the unused page end
}

TEST_F(RoLaidOutTest, RepeatedEntriesAndSeveralLines) {
    build->report("TABLES").page(60, 1, 3, 55, 58);
    build->group(kDE, "DL").line('1', 1);
    build->entry(5).column(1).picture("ZZ9").source("WS-Q (DATA-SUB-1)").occurs(4, 5);
    build->group(kDE, "LIST").entry(5).line('1', 1).occurs(3).entry(10).column(1).picture("ZZ9").source("WS-Q (DATA-SUB-1)");
    lay_out();
    EXPECT_EQ(diagnostics(), std::vector<int>{30});
    // The standard counters are the report data's.
    expect_compiles("       01 WS-TABLE.\n           05 WS-Q PIC 999 OCCURS 4.\n       01 DATA-SUB-1 PIC 99.\n");
}

TEST_F(RoLaidOutTest, ControlsSumsIndicatorsAndConditionalGroups) {
    build->report("TOTALS").page(60, 1, 4, 50, 55).controls({"WS-REGION", "WS-BRANCH"});
    build->group(kCH, "", 2).line('1', 2).entry(5).column(1).picture("X(6)").source("WS-REGION");
    build->group(kDE, "DL").line('1', 1);
    build->entry(5).column(1).picture("X(6)").source("WS-REGION").indicate(2);
    build->entry(5).column(10).picture("X(6)").source("WS-BRANCH");
    build->entry(5, "DL-AMOUNT").column(20).picture("ZZZ9").source("WS-AMOUNT");
    build->entry(5).present_when("WS-AMOUNT > 500");
    build->entry(10).column(30).picture("X(4)").value("BIG");
    build->entry(10).column(36).picture("X(2)").value("!!");
    build->group(kCF, "", 3).line('1', 1).entry(5).column(20).picture("ZZZZ9").sum({"DL-AMOUNT"});
    build->group(kCF, "", 2).line('1', 1).entry(5).column(20).picture("ZZZZZ9").sum({"DL-AMOUNT"});
    build->group(kCF, "", 1).line('1', 2).entry(5).column(20).picture("ZZZZZZ9").sum({"DL-AMOUNT"});
    lay_out();
    EXPECT_EQ(diagnostics(), std::vector<int>{30});
    // DL-AMOUNT is the report item's own name, which the report data declares
    // in the record of its line (named by the line's entry); the procedures
    // name it qualified by that record.
    expect_compiles("       01 WS-REGION PIC X(6).\n       01 WS-BRANCH PIC X(6).\n       01 WS-AMOUNT PIC 9(4).\n"
                    "       01 R--FD17.\n           05 DL-AMOUNT PIC ZZZ9.\n");
}

TEST_F(RoLaidOutTest, RelativeColumnsLastDetailItemAndNextPage) {
    build->report("FREE").page(60, 1, 3, 0, 58).last_detail_item("WS-LAST");
    build->group(kRH).line('2', 1).entry(5).column(1).picture("X(5)").value("START");
    build->group(kDE, "DL").line('1', 1).next_group('4');
    build->entry(5).column(3, '1').picture("X(6)").source("WS-NAME");
    build->entry(5).column(2, '1').picture("ZZ9").source("WS-AMOUNT");
    build->entry(5).column(2, '1').picture("X(3)").source("WS-CODE");
    build->group(kPF).line('1', 1).entry(5).column(1).picture("X(4)").value("FOOT");
    build->report("PLAIN");
    build->group(kDE, "PL").line('1', 2).entry(5).column(1).picture("X(6)").source("WS-NAME");
    build->group(kRF).line('1', 1).entry(5).column(1).picture("X(3)").value("END");
    lay_out();
    expect_compiles("       01 WS-NAME PIC X(6).\n       01 WS-AMOUNT PIC 999.\n       01 WS-CODE PIC X(3).\n"
                    "       01 WS-LAST PIC 99.\n");
}

}  // namespace
}  // namespace ro_test
