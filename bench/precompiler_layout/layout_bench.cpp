// The layout phase (YBRWTB with the code "RL") on report tables made by the
// report-table builder, side by side with `cobc -fsyntax-only` on a source
// that describes the same reports:
//   BM_Layout/300 and BM_Cobc/300: 300 reports of 57 entries (PAGE, CONTROLS,
//     a PAGE HEADING, a DETAIL of 33 fields, a CONTROL FOOTING with SUM, a
//     PAGE FOOTING): about 17,000 entries;
//   BM_Layout/1 and BM_Cobc/1: one report of 3,000 named DETAIL groups.
// The figures to compare are the wall times of each pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/cobc_syntax.h"
#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

namespace {

using namespace ybrw::layout;

// Times one layout run over tables built in memory and, for comparison, a cobc syntax check of
// COBOL text describing the same reports. build_reports and source_of are twins: each walks the
// same groups and fields, one through the builder's calls and the other as source lines, so a
// change to one needs the same change in the other. The benchmark argument is the number of
// reports, and the value 1 selects a different shape, a single report with very many DETAIL
// groups.
constexpr int kDetailFields = 33;
constexpr int kManyDetails = 3000;

// With 300 reports each one gets 6 entries for the PAGE HEADING, 34 for the DETAIL, 9 for the
// CONTROL FOOTING and 8 for the PAGE FOOTING, 57 in all and 17,100 together. In line(), '1' pairs
// with LINE PLUS in source_of and '2' with an absolute LINE.
void build_reports(qvtest::ReportTablesBuilder& b, int reports) {
    for (int r = 0; r < reports; ++r) {
        b.report("R" + std::to_string(r)).page(60, 1, 3, 55, 58).controls({"WS-KEY"});
        b.group(kPH).line('2', 1);
        for (int f = 0; f < 5; ++f) b.entry(5).column(int16_t(1 + 12 * f)).picture("X(10)").value("HEAD");
        // The single report ends after its DETAIL groups, so it has no footings.
        if (reports == 1) {
            for (int d = 0; d < kManyDetails; ++d)
                b.group(kDE, "D" + std::to_string(d)).line('1', 1).entry(5).column(1).picture("X(10)").source("WS-A");
            continue;
        }
        b.group(kDE, "DL").line('1', 1);
        for (int f = 0; f < kDetailFields; ++f) b.entry(5).column(int16_t(1 + 4 * f)).picture("ZZ9").source("WS-N");
        // Level 2 is WS-KEY, since FINAL counts as level 1 although controls() is not given it.
        b.group(kCF, "", 2).line('1', 2);
        for (int f = 0; f < 8; ++f) b.entry(5).column(int16_t(1 + 10 * f)).picture("Z(6)9").sum({"WS-N"});
        b.group(kPF).line('2', 60);
        for (int f = 0; f < 7; ++f) b.entry(5).column(int16_t(1 + 12 * f)).picture("X(10)").value("FOOT");
    }
}

// Tables are rebuilt with the timer stopped, so every timed YBHCRL call starts from fresh blocks
// and the cost of building them stays out of the figure.
void BM_Layout(benchmark::State& state) {
    const int reports = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        zeltq2rt::begin_run({"bench.cob", "", ""});
        auto blocks = std::make_unique<ybrw::PhaseBlocks>();
        qvtest::ReportTablesBuilder b(*blocks);
        build_reports(b, reports);
        b.finish();
        blocks->table_control.control_breaks_needed = '0';
        state.ResumeTiming();
        YBHCRL(&blocks->common, &blocks->state, &blocks->table_control);
    }
}

std::string source_of(int reports) {
    std::string s = qvbench::reports_program_head(reports);
    auto line = [&](const std::string& text) { qvbench::source_line(s, text); };
    line("WORKING-STORAGE SECTION.");
    line("01 WS-KEY PIC X(4).");
    line("01 WS-A PIC X(10).");
    line("01 WS-N PIC 999.");
    line("REPORT SECTION.");
    for (int r = 0; r < reports; ++r) {
        line("RD R" + std::to_string(r) + " CONTROLS ARE FINAL WS-KEY");
        line("    PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3");
        line("    LAST DETAIL 55 FOOTING 58.");
        line("01 TYPE PAGE HEADING LINE 1.");
        for (int f = 0; f < 5; ++f) line("   05 COLUMN " + std::to_string(1 + 12 * f) + " PIC X(10) VALUE 'HEAD'.");
        // Same branch as in build_reports: the groups D0 to D2999 replace everything after the
        // heading.
        if (reports == 1) {
            for (int d = 0; d < kManyDetails; ++d) {
                line("01 D" + std::to_string(d) + " TYPE DETAIL LINE PLUS 1.");
                line("   05 COLUMN 1 PIC X(10) SOURCE WS-A.");
            }
            continue;
        }
        line("01 DL TYPE DETAIL LINE PLUS 1.");
        for (int f = 0; f < kDetailFields; ++f) line("   05 COLUMN " + std::to_string(1 + 4 * f) + " PIC ZZ9 SOURCE WS-N.");
        line("01 TYPE CONTROL FOOTING WS-KEY LINE PLUS 2.");
        for (int f = 0; f < 8; ++f) line("   05 COLUMN " + std::to_string(1 + 10 * f) + " PIC Z(6)9 SUM WS-N.");
        line("01 TYPE PAGE FOOTING LINE 60.");
        for (int f = 0; f < 7; ++f) line("   05 COLUMN " + std::to_string(1 + 12 * f) + " PIC X(10) VALUE 'FOOT'.");
    }
    line("PROCEDURE DIVISION.");
    line("    STOP RUN.");
    return s;
}

void BM_Cobc(benchmark::State& state) {
    // The source text is built once, before cobc_syntax_only is entered, and the count in the name
    // keeps the two cases apart.
    qvbench::cobc_syntax_only(state, source_of(int(state.range(0))),
                              "ybrw-layout-bench-" + std::to_string(state.range(0)));
}

}  // namespace

BENCHMARK(BM_Layout)->Arg(300)->Arg(1)->Unit(benchmark::kMillisecond);
// Real time is used because cobc does its work outside this process.
BENCHMARK(BM_Cobc)->Arg(300)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
