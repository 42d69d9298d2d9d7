// The report procedure phase (YBHCRO) on 300 reports of 20 groups each (a
// PAGE HEADING, 17 named DETAIL groups, a CONTROL FOOTING and a PAGE FOOTING,
// two fields a group), laid out first by the layout phase, side by side with
// `cobc -fsyntax-only` on a program made of the procedures it generates (the
// names they use declared, the general procedures they perform as empty
// paragraphs):
//   BM_ReportProcedures: the phase alone;
//   BM_CobcOnGenerated: cobc on the generated program.
// The figures to compare are the wall times of the pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/cobc_syntax.h"
#include "precompiler/codegen/codegen.h"
#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/precompiler_codegen/ro_skeleton.h"
#include "tests/support/report_tables_builder.h"

namespace {

using namespace ybrw::layout;

constexpr int kReports = 300;
constexpr int kDetails = 17;
constexpr int kFields = 2;  // entry numbers are 16-bit: 300 x 20 x 3 entries fit

struct Run {
    std::unique_ptr<ybrw::PhaseBlocks> blocks;
};

// Fresh tables of `kReports` reports, laid out.
Run laid_out_tables() {
    zeltq2rt::begin_run({"bench.cob", "", ""});
    Run run{std::make_unique<ybrw::PhaseBlocks>()};
    qvtest::ReportTablesBuilder b(*run.blocks);
    for (int r = 0; r < kReports; ++r) {
        b.report("R" + std::to_string(r)).page(60, 1, 3, 55, 58).controls({"WS-KEY"});
        b.group(kPH).line('2', 1);
        for (int f = 0; f < kFields; ++f) b.entry(5).column(int16_t(1 + 12 * f)).picture("X(10)").value("HEAD");
        for (int d = 0; d < kDetails; ++d) {
            b.group(kDE, "D" + std::to_string(d)).line('1', 1);
            for (int f = 0; f < kFields; ++f) b.entry(5).column(int16_t(1 + 8 * f)).picture("ZZ9").source("WS-N");
        }
        b.group(kCF, "", 2).line('1', 2);
        for (int f = 0; f < kFields; ++f) b.entry(5).column(int16_t(1 + 10 * f)).picture("X(6)").value("TOTAL");
        b.group(kPF).line('2', 60);
        for (int f = 0; f < kFields; ++f) b.entry(5).column(int16_t(1 + 12 * f)).picture("X(10)").value("FOOT");
    }
    b.finish();
    run.blocks->table_control.control_breaks_needed = '0';
    YBHCRL(&run.blocks->common, &run.blocks->state, &run.blocks->table_control);
    // Every DETAIL group is named by a GENERATE.
    ybrw::TableView<ybrw::GroupRecord> groups(run.blocks->table_control.groups);
    for (int16_t g = 1; g <= groups.count(); ++g) {
        groups.read(g).generate_marker = '1';
        groups.write_back();
    }
    // The phase state the report procedures read.
    auto* s = reinterpret_cast<unsigned char*>(&run.blocks->state);
    int16_t segment = -1;
    std::memcpy(s + 0xd4, &segment, 2);
    for (size_t at : {0x117, 0x119, 0x130, 0x131, 0x133, 0x1e6}) s[at] = '0';
    s[0x11a] = '2';
    reinterpret_cast<unsigned char*>(&run.blocks->common)[0x97] = '1';
    return run;
}

void BM_ReportProcedures(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Run run = laid_out_tables();
        state.ResumeTiming();
        YBHCRO(&run.blocks->common, &run.blocks->state, &run.blocks->table_control);
    }
}

// The generated procedures in a program that declares every name they use.
std::string generated_program() {
    Run run = laid_out_tables();
    ybrw::Channel ch(run.blocks->common);
    const int32_t handle = ch.begin_capture(0);
    YBHCRO(&run.blocks->common, &run.blocks->state, &run.blocks->table_control);
    ch.end_capture();
    return ro_test::declaring_program(
        zeltq2rt::detail::render_text(zeltq2rt::detail::text_of_handle(uint32_t(handle), "bench")),
        "       01 WS-N PIC 999.\n");
}

void BM_CobcOnGenerated(benchmark::State& state) {
    qvbench::cobc_syntax_only(state, generated_program(), "ybrw-codegen-bench");
}

}  // namespace

BENCHMARK(BM_ReportProcedures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CobcOnGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
