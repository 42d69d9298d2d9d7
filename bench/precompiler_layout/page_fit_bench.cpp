// The page-fit phase YBHCRS on 300 reports left by the layout phase, side by
// side with `cobc -fsyntax-only` on a source of the same reports without
// the clauses cobc refuses (REPEATED, OCCURS DEPENDING):
//   BM_PageFit/300: per report a DETAIL group with a complex page-fit unit
//     (a line, then OCCURS 0 TO 3 DEPENDING ON of a line and a line PRESENT
//     WHEN), a DETAIL group REPEATED 3 TIMES and a PAGE FOOTING;
//   BM_PageFitCobc/300: cobc on that source.
// The figures to compare are the wall times of the pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/cobc_syntax.h"
#include "precompiler/layout/layout.h"
#include "precompiler/layout/page_fit.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

namespace {

using namespace ybrw::layout;

void build_reports(qvtest::ReportTablesBuilder& b, int reports) {
    for (int r = 0; r < reports; ++r) {
        b.report("R" + std::to_string(r)).page(60, 1, 3, 55, 58);
        b.group(kDE, "DL").entry(5).line('1', 1);
        for (int f = 0; f < 10; ++f) b.entry(10).column(int16_t(1 + 5 * f)).picture("ZZ9").source("WS-N");
        b.entry(5).occurs_depending(0, 3, "WS-COUNT").entry(10).line('1', 1);
        b.entry(15).column(1).picture("X(10)").source("WS-A");
        b.entry(10).line('1', 1).present_when("WS-N = 1").entry(15).column(1).picture("X(10)").source("WS-A");
        b.group(kDE, "DR").repeated(3).line('1', 1);
        for (int f = 0; f < 4; ++f) b.entry(5).column(int16_t(1 + 5 * f)).picture("ZZ9").source("WS-N");
        b.group(kPF).line('2', 60);
        for (int f = 0; f < 5; ++f) b.entry(5).column(int16_t(1 + 12 * f)).picture("X(10)").value("FOOT");
    }
}

void BM_PageFit(benchmark::State& state) {
    const int reports = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        zeltq2rt::begin_run({"bench.cob", "", ""});
        auto blocks = std::make_unique<ybrw::PhaseBlocks>();
        qvtest::ReportTablesBuilder b(*blocks);
        build_reports(b, reports);
        b.finish();
        YBHCRL(&blocks->common, &blocks->state, &blocks->table_control);
        state.ResumeTiming();
        YBHCRS(&blocks->common, &blocks->state, &blocks->table_control);
    }
}

std::string source_of(int reports) {
    std::string s = qvbench::reports_program_head(reports);
    auto line = [&](const std::string& text) { qvbench::source_line(s, text); };
    line("WORKING-STORAGE SECTION.");
    line("01 WS-A PIC X(10).");
    line("01 WS-N PIC 999.");
    line("01 WS-COUNT PIC 9.");
    line("REPORT SECTION.");
    for (int r = 0; r < reports; ++r) {
        line("RD R" + std::to_string(r));
        line("    PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3");
        line("    LAST DETAIL 55 FOOTING 58.");
        line("01 DL TYPE DETAIL.");
        line("   05 LINE PLUS 1.");
        for (int f = 0; f < 10; ++f) line("      10 COLUMN " + std::to_string(1 + 5 * f) + " PIC ZZ9 SOURCE WS-N.");
        line("   05 LINE PLUS 1.");
        line("      10 COLUMN 1 PIC X(10) SOURCE WS-A.");
        line("   05 LINE PLUS 1 PRESENT WHEN WS-N = 1.");
        line("      10 COLUMN 1 PIC X(10) SOURCE WS-A.");
        line("01 DR TYPE DETAIL LINE PLUS 1.");
        for (int f = 0; f < 4; ++f) line("   05 COLUMN " + std::to_string(1 + 5 * f) + " PIC ZZ9 SOURCE WS-N.");
        line("01 TYPE PAGE FOOTING LINE 60.");
        for (int f = 0; f < 5; ++f) line("   05 COLUMN " + std::to_string(1 + 12 * f) + " PIC X(10) VALUE 'FOOT'.");
    }
    line("PROCEDURE DIVISION.");
    line("    STOP RUN.");
    return s;
}

void BM_PageFitCobc(benchmark::State& state) {
    qvbench::cobc_syntax_only(state, source_of(int(state.range(0))), "ybrw-page-fit-bench");
}

}  // namespace

BENCHMARK(BM_PageFit)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFitCobc)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
