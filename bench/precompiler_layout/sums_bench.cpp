// The sum phase YBHCRN on 300 reports with about 20,000 SUM operands,
// side by side with `cobc -fsyntax-only` on a source that describes the same
// reports. Each report sums 20 DETAIL fields into a CONTROL FOOTING (summing
// between groups), cross-foots those 20 counters into a total, sums 10
// program items UPON its DETAIL group and rolls 16 counters on into a FINAL
// footing: 67 operands a report. The layout phase runs untimed before each
// timed run of YBHCRN. The figures to compare are the wall times of the pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/cobc_syntax.h"
#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

namespace {

using namespace ybrw::layout;

constexpr int kReports = 300;
constexpr int kFields = 20;   // DETAIL fields, each summed into a footing counter
constexpr int kUpon = 10;     // program items summed UPON the DETAIL group
constexpr int kRolled = 16;   // footing counters summed on into the FINAL footing

std::string name(const char* stem, int report, int i) {
    return stem + std::to_string(report) + "-" + std::to_string(i);
}

// The tables; returns the function entries that carry UPON DL.
std::vector<int16_t> build_reports(qvtest::ReportTablesBuilder& b) {
    std::vector<int16_t> upon_functions;
    int16_t functions = 0;
    for (int r = 0; r < kReports; ++r) {
        b.report("R" + std::to_string(r)).controls({"WS-KEY"});
        b.group(kDE, "DL" + std::to_string(r)).line('1', 1);
        for (int f = 0; f < kFields; ++f)
            b.entry(5, name("X", r, f)).column(int16_t(1 + 6 * f)).picture("ZZ9").source("WS-N");
        b.group(kCF, "", 2).entry(3).line('1', 1);
        std::vector<std::string> totals;
        for (int f = 0; f < kFields; ++f) {
            b.entry(5, name("T", r, f)).column(int16_t(1 + 6 * f)).picture("Z(4)9").sum({name("X", r, f)});
            totals.push_back(name("T", r, f));
        }
        functions = int16_t(functions + kFields);
        b.entry(3).line('1', 2).entry(5, name("TT", r, 0)).column(1).picture("Z(8)9").sum(totals);
        functions = int16_t(functions + kFields);
        for (int u = 0; u < kUpon; ++u) {
            b.entry(5, name("U", r, u)).column(int16_t(20 + 8 * u)).picture("Z(6)9").sum({"WS-N"});
            upon_functions.push_back(++functions);
        }
        b.group(kCF, "", 1).line('1', 1);
        for (int g = 0; g < kRolled; ++g)
            b.entry(5, name("G", r, g)).column(int16_t(1 + 8 * g)).picture("Z(6)9").sum({name("T", r, g)});
        functions = int16_t(functions + kRolled);
    }
    return upon_functions;
}

// SUM ... UPON DL<r> for each of the given function entries.
void add_upon(ybrw::PhaseBlocks& blocks, qvtest::ReportTablesBuilder& b, const std::vector<int16_t>& functions) {
    auto& t = blocks.table_control;
    t.upon_name_text.set(b.text("UPON-NAMES"));
    for (size_t i = 0; i < functions.size(); ++i) {
        const int report = int(i) / kUpon;
        ybrw::UponRecord u{};
        u.name_position.set(b.item("DL" + std::to_string(report)));
        u.upon_line.set(int32_t(1000 + i));
        u.first_function.set(functions[i]);
        u.report.set(int16_t(report + 1));
        t.upon.record = u;
        int16_t op = ybtab::kAppend;
        YBPHTAB(&t.upon, &op);
        t.functions.header.current.set(functions[i]);
        op = ybtab::kRead;
        YBPHTAB(&t.functions, &op);
        t.functions.record.first_upon.set(t.upon.header.count.get());
        op = ybtab::kWriteBack;
        YBPHTAB(&t.functions, &op);
    }
}

void BM_Sums(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        zeltq2rt::begin_run({"bench.cob", "", ""});
        auto blocks = std::make_unique<ybrw::PhaseBlocks>();
        qvtest::ReportTablesBuilder b(*blocks);
        const std::vector<int16_t> upon = build_reports(b);
        b.finish();
        add_upon(*blocks, b, upon);
        YBHCRL(&blocks->common, &blocks->state, &blocks->table_control);
        state.ResumeTiming();
        YBHCRN(&blocks->common, &blocks->state, &blocks->table_control);
    }
}

std::string source() {
    std::string s = qvbench::reports_program_head(kReports);
    auto line = [&](const std::string& text) { qvbench::source_line(s, text); };
    line("WORKING-STORAGE SECTION.");
    line("01 WS-KEY PIC X(4).");
    line("01 WS-N PIC 999.");
    line("REPORT SECTION.");
    for (int r = 0; r < kReports; ++r) {
        line("RD R" + std::to_string(r) + " CONTROLS ARE FINAL WS-KEY.");
        line("01 DL" + std::to_string(r) + " TYPE DETAIL LINE PLUS 1.");
        for (int f = 0; f < kFields; ++f)
            line("   05 " + name("X", r, f) + " COLUMN " + std::to_string(1 + 6 * f) + " PIC ZZ9 SOURCE WS-N.");
        line("01 TYPE CONTROL FOOTING WS-KEY.");
        line("  03 LINE PLUS 1.");
        for (int f = 0; f < kFields; ++f)
            line("   05 " + name("T", r, f) + " COLUMN " + std::to_string(1 + 6 * f) + " PIC Z(4)9 SUM " +
                 name("X", r, f) + ".");
        line("  03 LINE PLUS 2.");
        line("   05 " + name("TT", r, 0) + " COLUMN 1 PIC Z(8)9 SUM");
        for (int f = 0; f < kFields; f += 4) {
            std::string totals;
            for (int g = f; g < f + 4 && g < kFields; ++g) totals += " " + name("T", r, g);
            line("     " + totals + (f + 4 >= kFields ? "." : ""));
        }
        for (int u = 0; u < kUpon; ++u)
            line("   05 " + name("U", r, u) + " COLUMN " + std::to_string(20 + 8 * u) + " PIC Z(6)9 SUM WS-N UPON DL" +
                 std::to_string(r) + ".");
        line("01 TYPE CONTROL FOOTING FINAL LINE PLUS 1.");
        for (int g = 0; g < kRolled; ++g)
            line("   05 " + name("G", r, g) + " COLUMN " + std::to_string(1 + 8 * g) + " PIC Z(6)9 SUM " +
                 name("T", r, g) + ".");
    }
    line("PROCEDURE DIVISION.");
    line("    STOP RUN.");
    return s;
}

void BM_SumsCobc(benchmark::State& state) { qvbench::cobc_syntax_only(state, source(), "ybrw-sums-bench"); }

}  // namespace

BENCHMARK(BM_Sums)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumsCobc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
