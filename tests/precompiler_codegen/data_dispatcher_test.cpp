// The dispatcher YBRWDP: which phase each code runs and the trace lines.
#include "tests/precompiler_codegen/data_fixture.h"

namespace data_test {
namespace {

using Dispatcher = DataTest;

TEST_F(Dispatcher, RunsTheReportDataPhaseForRMAndForeignCodes) {
    for (const char* code : {"RM", "  ", "XX", "RL"}) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(5)").source("A");
        build->finish();
        blocks->common.run_options.bytes[ybrw::runopt::kTraceLevel] = '1';
        blocks->common.next_phase.set(code);
        run_data();
        EXPECT_EQ(console, std::string(code) + " STARTED\n" + code + " ENDED\n") << code;
        EXPECT_EQ(next_phase(), "SI") << code;  // no PROCEDURE word follows in this run
        EXPECT_EQ(std::string(blocks->common.last_phase.view()), code);
    }
}

TEST_F(Dispatcher, TheStatementRewritingRunsForRR) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(5)").source("A");
    build->finish();
    blocks->common.run_options.bytes[ybrw::runopt::kTraceLevel] = '1';
    // Keyword tables as the driver sets them up (empty here: no report word).
    blocks->state.report_verbs.header.record_length.set(sizeof(ybrw::ReportVerbRecord));
    blocks->state.verbs.header.record_length.set(sizeof(ybrw::KeywordRecord));
    blocks->common.next_phase.set("RR");
    run_data();
    EXPECT_EQ(console.rfind("RR STARTED\nRR ENDED\n", 0), 0u) << console;
    EXPECT_EQ(std::string(blocks->common.last_phase.view()), "RR");
}

TEST_F(Dispatcher, NoTraceLinesAtTraceLevelZero) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(5)").source("A");
    run();
    EXPECT_EQ(console, "");
}

}  // namespace
}  // namespace data_test
