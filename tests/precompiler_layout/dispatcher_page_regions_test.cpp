// The dispatcher YBRWTB, and the page regions the layout phase sets.

#include "tests/precompiler_layout/layout_fixture.h"

// The dispatcher YBRWTB: which phase each code runs, the trace lines, the
// code it returns with, and a phase this build does not hold.
namespace layout_test {
namespace {

using Dispatcher = LayoutTest;

TEST_F(Dispatcher, RunsTheLayoutPhaseAndReturnsItsChoice) {
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("X(5)").source("A");
    build->trace('1');
    run();
    EXPECT_EQ(next_phase(), "RM");
    EXPECT_EQ(std::string(blocks->common.last_phase.view()), "RL");
    EXPECT_EQ(console, "RL STARTED\nRL ENDED\n");
}

TEST_F(Dispatcher, BlankOrForeignCodesRunTheLayoutPhase) {
    for (const char* code : {"  ", "RM", "XX"}) {
        start();
        build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("X").value("A");
        build->trace('1');
        blocks->common.next_phase.set(code);
        run();
        EXPECT_EQ(console, std::string(code) + " STARTED\n" + code + " ENDED\n") << code;
        EXPECT_EQ(next_phase(), "RM") << code;
    }
}

TEST_F(Dispatcher, NoTraceLinesAtTraceLevelZero) {
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("X").value("A");
    run();
    EXPECT_EQ(console, "");
}

TEST_F(Dispatcher, SumsRunTheSumPhaseWhichLeavesRM) {
    // SUM makes the layout phase choose the sum phase, which always leaves "RM".
    build->report("R").group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("9(5)").sum({"AMOUNT"});
    build->trace('1');
    run();
    EXPECT_EQ(console, "RL STARTED\nRL ENDED\nRN STARTED\nRN ENDED\n");
    EXPECT_EQ(next_phase(), "RM");
    EXPECT_EQ(std::string(blocks->common.last_phase.view()), "RN");
}

TEST_F(Dispatcher, ReportAndGroupTracesFromLevelTwo) {
    build->report("SALES").group(ybrw::layout::kDE, "DL").line('1', 1).entry(5).column(1).picture("X").value("A");
    build->trace('2');
    run();
    EXPECT_NE(console.find("RL:REPORT SALES" + std::string(25, ' ') + "\n"), std::string::npos) << console;
    EXPECT_NE(console.find("RL:GROUP DL" + std::string(30, ' ') + "\n"), std::string::npos) << console;
}

}  // namespace
}  // namespace layout_test

// Page regions: the defaults of FIRST DETAIL, LAST DETAIL and FOOTING, the
// REPORT HEADING and FOOTING pages, and the group line checks.
namespace layout_test {
namespace {

using namespace ybrw::layout;

void detail(qvtest::ReportTablesBuilder& b) {
    b.group(kDE).line('1', 1).entry(5).column(1).picture("X(5)").source("A");
}

// A footing whose lines reach the page's last line, so that no 30 is due.
void detail_to_page_end(qvtest::ReportTablesBuilder& b) {
    b.group(kPF).line('2', 20).entry(5).column(1).picture("X").value("F");
}

TEST_F(LayoutTest, PageLimitAloneGivesTheWholePageToTheBody) {
    build->report("R").page(60);
    detail(*build);
    run();
    ybrw::ReportRecord r = report();
    EXPECT_EQ(r.first_detail.get(), 1);
    EXPECT_EQ(r.footing.get(), 60);
    EXPECT_EQ(r.last_detail.get(), 60);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
    EXPECT_EQ(group(1).group_limit.get(), 60);
}

TEST_F(LayoutTest, AnAbsolutePageFootingSetsFootingAndLastDetail) {
    for (char compatibility : {'0', '1'}) {
        start();
        build->compatibility(compatibility);
        build->report("R").page(60).controls({"A"});
        detail(*build);
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("X").value("T");
        build->group(kPF).line('2', 58).entry(5).column(1).picture("X").value("F");
        run();
        ybrw::ReportRecord r = report();
        EXPECT_EQ(r.footing.get(), 57) << compatibility;
        EXPECT_EQ(r.last_detail.get(), 57) << compatibility;
        // The FINAL slot's footing is generated; 347 and 344 report the defaults taken.
        // 30: the absolute PAGE FOOTING ends at line 58 of 60.
        EXPECT_EQ(diagnostics(), (std::vector<int>{347, 344, 30})) << compatibility;
        EXPECT_EQ(diagnostic(347)->inserts, std::vector<std::string>{"57"});
        EXPECT_EQ(diagnostic(344)->inserts, std::vector<std::string>{"57"});
        EXPECT_EQ(diagnostic(347)->severity, zeltq2rt::Severity::Warning);
    }
}

TEST_F(LayoutTest, LastDetailAsADataItemMakesTheFootingRelative) {
    build->report("R").page(60).last_detail_item("WS-LAST").controls({"A"});
    detail(*build);
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("X").value("T");
    run();
    EXPECT_EQ(report().footing_plus, '1');
    ASSERT_NE(diagnostic(347), nullptr);
    EXPECT_EQ(diagnostic(347)->inserts, std::vector<std::string>{"PLUS 0"});
}

TEST_F(LayoutTest, AReportHeadingReachingTheAbsolutePageHeadingGetsAPageOfItsOwn) {
    build->report("R").page(60);
    build->group(kRH).entry(5).line('2', 1).column(1).picture("X").value("H");
    build->entry(5).line('2', 3).column(1).picture("X").value("H");
    build->group(kPH).line('2', 2).entry(5).column(1).picture("X").value("P");
    detail(*build);
    run();
    EXPECT_EQ(report().report_heading_kind, '1');
    ASSERT_NE(diagnostic(106), nullptr);
    EXPECT_EQ(diagnostic(106)->line, qvtest::ReportTablesBuilder::source_line_of(1));
}

// The older dialect prints a relative REPORT FOOTING without PAGE FOOTING
// from the line after FOOTING: when its lines pass the page limit it gets a
// page of its own (107); when they fit it stays on the last page.
TEST_F(LayoutTest, ARelativeReportFootingPastThePageLimitGetsAPageOfItsOwn) {
    struct Case {
        int16_t footing;
        char kind;
    };
    for (const Case c : {Case{0, '1'}, Case{16, '2'}}) {
        start();
        build->compatibility('1');
        build->report("R").page(20, 0, 0, 0, c.footing);
        detail(*build);
        build->group(kRF).line('1', 2).entry(5).column(1).picture("X").value("T");
        run();
        EXPECT_EQ(report().report_footing_kind, c.kind) << c.footing;
        EXPECT_EQ(diagnostic(107) != nullptr, c.kind == '1') << c.footing;
    }
}

TEST_F(LayoutTest, OptionalLinesPassingTheRegionGetTheOverflowCheck) {
    build->report("R").page(20, 1, 1, 10);
    build->group(kDE).entry(5).line('2', 9).column(1).picture("X").source("A");
    build->entry(5).line('1', 2).present_when("B = 1").column(1).picture("X").source("B");
    detail_to_page_end(*build);
    run();
    EXPECT_EQ(group(1).overflow_check, '1');
    EXPECT_EQ(diagnostics(), std::vector<int>{260});
}

TEST_F(LayoutTest, AlwaysPrintedLinesPassingTheRegionAreAnError) {
    build->report("R").page(20, 1, 1, 10);
    build->group(kDE).entry(5).line('2', 9).column(1).picture("X").source("A");
    build->entry(5).line('1', 2).column(1).picture("X").source("B");
    detail_to_page_end(*build);
    run();
    EXPECT_EQ(diagnostics(), std::vector<int>{96});
}

TEST_F(LayoutTest, RegionChecksOfTheTable) {
    struct Case {
        const char* what;
        void (*make)(qvtest::ReportTablesBuilder&);
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"absolute first line above the region",
         [](auto& b) {
             b.report("R").page(60, 1, 10);
             b.group(kDE).line('2', 5).entry(5).column(1).picture("X").source("A");
         },
         {94, 30}},
        {"no group reaches the page's last line",
         [](auto& b) {
             b.report("R").page(60, 1, 3, 40, 50);
             b.group(kPH).line('2', 1).entry(5).column(1).picture("X").value("P");
         },
         {30}},
        {"absolute NEXT GROUP outside the body",
         [](auto& b) {
             b.report("R").page(60);
             b.group(kDE).next_group('2', 70).line('1', 1).entry(5).column(1).picture("X").source("A");
         },
         {114}},
    };
    for (const Case& c : cases) {
        start();
        c.make(*build);
        run();
        EXPECT_EQ(diagnostics(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace layout_test
