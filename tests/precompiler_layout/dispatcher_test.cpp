// The dispatcher YBRWTB: which phase each code runs, the trace lines, the
// code it returns with, and a phase this build does not hold.
#include "tests/precompiler_layout/layout_fixture.h"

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
