// The statement rewriting phase on a PROCEDURE DIVISION of 200,000 lines with
// one report and 20,000 report statements, side by side with the same run
// with the report writer switched off (the source passed through): compare
// BM_Rewrite with BM_PassThrough (at most 1.5 times).
//
//   precompiler_rr_bench [--benchmark_...]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "precompiler/codegen/codegen.h"
#include "precompiler/common/keyword_key.h"
#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/library.h"
#include "tests/precompiler_rtlib/expanded_source.h"
#include "tests/support/report_tables_builder.h"

namespace {

constexpr int kLines = 200000;

// Every tenth line is a report statement, alternating between the two kinds: i = 0 gives GENERATE,
// 10 gives ADD, 20 gives GENERATE. That makes 10,000 of each; the other lines cycle through the
// four ordinary statements by i % 4.
std::vector<std::string> procedure_division() {
    std::vector<std::string> lines = {"       PROCEDURE DIVISION.", "       MAIN-PARA."};
    const char* ordinary[] = {"           MOVE W-A TO W-B.", "           ADD 1 TO W-C.",
                              "           IF W-A > 1 DISPLAY W-B END-IF.", "           COMPUTE W-C = W-A * 2."};
    for (int i = 0; i < kLines; ++i) {
        if (i % 10 == 0)
            lines.push_back(i % 20 == 0 ? "           GENERATE D." : "           ADD 1 TO LINE-COUNTER.");
        else
            lines.push_back(ordinary[i % 4]);
    }
    return lines;
}

// One run of the phase over the source in a fresh library run.
void run_phase(const std::vector<unsigned char>& store, char report_writer) {
    zeltq2rt::begin_run({"bench.cob", "/dev/null", ""});
    auto blocks = std::make_unique<ybrw::PhaseBlocks>();
    qvtest::ReportTablesBuilder build(*blocks);
    build.file("PRN").report("R").page(60).group(1, "D").line('1', 1).entry(5).column(1).value("\"A\"");
    build.finish();
    auto& t = blocks->table_control;
    ybrw::TableView<ybrw::GroupRecord> groups(t.groups);
    ybrw::TableView<ybrw::EntryRecord> entries(t.entries);
    // The group is copied out before the table is emptied, then completed and appended again by
    // key through YBPHTAB.
    ybrw::GroupRecord g = groups.read(1);
    groups.empty();
    g.owning_report.set(1);
    g.control_level.set(1);
    g.group_name.set(entries.read(g.first_entry.get()).data_name.get());
    // The key is made from D, the name that the GENERATE statements in the source use.
    std::memcpy(g.key, ybrw::keyword_key("D").bytes, 8);
    groups.rec() = g;
    int16_t keyed = ybtab::kAppendKeyed;
    YBPHTAB(&t.groups, &keyed);

    auto& s = blocks->state;
    // Record lengths are set before the first append to either table.
    s.verbs.header.record_length.set(sizeof(ybrw::KeywordRecord));
    s.report_verbs.header.record_length.set(sizeof(ybrw::ReportVerbRecord));
    // Keyword table 2 fills the verbs and table 4 the report verbs. The same request object is
    // passed to successive calls within a table, and a fresh one starts the next table.
    for (int16_t table : {2, 4}) {
        ybrw::frontend::KeywordRequest request{};
        request.function.set(table);
        request.more = '0';
        // The loop normally ends when `more` comes back as '0'; the guard stops it after 500 calls
        // at the latest.
        for (int guard = 0; guard < 500; ++guard) {
            ybrw::frontend::next_keyword(request);
            if (request.more == '0') break;
            // The word travels to YBPHSTB in the common block, not as an argument, so it must be
            // set before the append.
            blocks->common.text_field = request.word;
            int16_t op = ybstb::kAppendKeyed;
            if (table == 2) {
                std::memset(&s.verbs.record, 0, sizeof s.verbs.record);
                YBPHSTB(&blocks->common, &op, &s.verbs);
            } else {
                std::memset(&s.report_verbs.record, 0, sizeof s.report_verbs.record);
                // Code 1 is tagged RR; other codes get two blanks.
                s.report_verbs.record.component_tag.set(request.code.get() == 1 ? "RR" : "  ");
                YBPHSTB(&blocks->common, &op, &s.report_verbs);
            }
        }
    }
    unsigned char* state = reinterpret_cast<unsigned char*>(&s);
    // This byte is the only setting that differs between the two benchmarks: '2' for BM_Rewrite,
    // '0' for BM_PassThrough.
    state[0x108] = static_cast<unsigned char>(report_writer);
    for (size_t off : {0x109, 0x10a, 0x10b, 0x11b, 0x12b, 0x12f, 0x130}) state[off] = '0';
    state[0x12d] = '1';
    int16_t segment = -1, entry_flag = 1;
    std::memcpy(state + 0xd4, &segment, 2);
    std::memcpy(reinterpret_cast<unsigned char*>(&blocks->common) + 0xa8, &entry_flag, 2);
    blocks->common.literal_delimiter = '"';
    rtlib_test::load_store(reinterpret_cast<unsigned char*>(&blocks->common), store);
    YBHCRR(&blocks->common, &blocks->state, &blocks->table_control);
    std::string error;
    zeltq2rt::end_run(&error);
}

// The source is expanded once, outside the timed loop. The table set-up in run_phase is timed,
// equally for both variants, so it is part of the ratio between them.
void bench(benchmark::State& st, char report_writer) {
    const std::vector<unsigned char> store = rtlib_test::expanded_source(procedure_division());
    for (auto _ : st) run_phase(store, report_writer);
    // Counts source lines, so the reported rate is lines per second; the two header lines are left
    // out.
    st.SetItemsProcessed(st.iterations() * kLines);
}

void BM_Rewrite(benchmark::State& st) { bench(st, '2'); }
void BM_PassThrough(benchmark::State& st) { bench(st, '0'); }

}  // namespace

BENCHMARK(BM_Rewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassThrough)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
