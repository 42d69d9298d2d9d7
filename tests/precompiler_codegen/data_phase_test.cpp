// The report data phase YBRWDP: the dispatcher (which phase each code runs,
// the trace lines) and bad input (a diagnostic, and the data goes on without
// an invalid item).

#include <algorithm>

#include "tests/precompiler_codegen/data_fixture.h"

// The dispatcher YBRWDP: which phase each code runs and the trace lines.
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

// Bad input to the report data phase: a diagnostic, and the data goes on
// without an invalid item.
namespace data_test {
namespace {

using BadInput = DataTest;

// A picture longer than 32 characters (the layout phase refuses them; here
// one is set after it): 995, its edit table read up to the 32nd character.
TEST_F(BadInput, APictureLongerThan32CharactersIsDiagnosed) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("Z(5)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    int32_t picture = build->item("ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ9.99");
    change(blocks->table_control.entries, 2, [&](ybrw::EntryRecord& e) {
        e.run_time_width = '1';
        e.picture.set(picture);
    });
    run_data();
    std::vector<int> issued = diagnostics();
    EXPECT_NE(std::find(issued.begin(), issued.end(), 995), issued.end());
    EXPECT_EQ(words(section("02  R--2PBK.", "02  R."))[1], "03 FILLER PICTURE S9(9) COMP-5 SYNC VALUE 524290.")
        << data_text();  // 32 Z in one run: 63 and 12
    EXPECT_EQ(words(section("02  R--2PBK.", "02  R.")).size(), 4u) << data_text();
}

// A line wider than the common line buffer would need a filler of a
// negative length: 986, and no such filler is written.
TEST_F(BadInput, ANegativeFillerIsDiagnosedAndNotWritten) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(10)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    blocks->table_control.line_buffer_width.set(6);
    run_data();
    EXPECT_EQ(diagnostics(), std::vector<int>{986});
    EXPECT_EQ(zeltq2rt::diagnostics().at(0).text.find("4 bytes") != std::string::npos, true)
        << zeltq2rt::diagnostics().at(0).text;
    EXPECT_EQ(data_text().find("X(-"), std::string::npos);
}

// A report marked for sums whose counters are not in the sum table: the sum
// area holds a filler rather than being an empty group.
TEST_F(BadInput, ASumAreaWithoutCountersIsNoEmptyGroup) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
    build->finish();
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.sum_state_switch = '1'; });
    run_data();
    EXPECT_EQ(words(section("03  R--1SCS.", "03  R--1SZE")),
              (std::vector<std::string>{"03 R--1SCS.", "04 FILLER PICTURE X(4) VALUE LOW-VALUES."}))
        << data_text();
}

// A report that an FD names and no RD describes (19, with its name), or one
// that only a reference made (128): diagnosed at its line.
TEST_F(BadInput, UnusedReportsAreDiagnosed) {
    struct Case {
        char origin;
        int expected;
    };
    for (const Case& c : {Case{'0', 19}, Case{'1', 128}}) {
        start();
        build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X(4)").source("A");
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        change(blocks->table_control.reports, 1, [&](ybrw::ReportRecord& r) { r.origin = c.origin; });
        run_data();
        EXPECT_EQ(diagnostics(), std::vector<int>{c.expected}) << c.origin;
    }
}

}  // namespace
}  // namespace data_test
