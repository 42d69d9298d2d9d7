// Unpacking a 64 KB panel definition, against a memcpy of its unpacked size
// (the target is at most 4 times the copy). Two definitions: one as the
// panel builder lays out a large panel (tables with many NUL runs), one of
// texts and values only (long literal records).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/panel/panel_definition.h"
#include "tests/support/panel_builder.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr size_t kTarget = 64 * 1024;

// A large panel: controls with labels and data areas, menus, strings in
// three languages, until its definition passes 64 KB.
Bytes large_panel(bool texts_only) {
    qvtest::PanelBuilder panel("BIG", qv::panel::kPanelPopup, 3);
    panel.title({"Big panel", "Grosses Panel", "Grand panneau"});
    for (int i = 0; panel.build().panel2.size() < kTarget; ++i) {
        if (texts_only) {
            panel.add_string(qv::panel::kStringFieldHelp, {std::string(900, static_cast<char>('a' + i % 26))});
            continue;
        }
        for (int k = 0; k < 40; ++k) {
            panel.add_control({.type = static_cast<int16_t>(k % 2 ? qv::panel::kControlEdit : qv::panel::kControlListBox),
                               .field_number = static_cast<int16_t>(k),
                               .x = 10 * k,
                               .y = 14 * i,
                               .value_length = 12,
                               .data_length = 80},
                              {"Label " + std::to_string(k), "Feld " + std::to_string(k), "Champ"});
            panel.add_menu({.level = 2, .event = static_cast<int16_t>(100 + k)}, {"Item"});
        }
    }
    return panel.build().panel2;
}

void unpack_bench(benchmark::State& state, bool texts_only) {
    const Bytes plain = large_panel(texts_only);
    const Bytes packed = qvtest::reference_pack(plain);
    Bytes out(plain.size());
    for (auto _ : state) {
        qv::panel::PackResult r = qv::panel::unpack(packed, out);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
    state.counters["plain_bytes"] = static_cast<double>(plain.size());
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
}

void memcpy_bench(benchmark::State& state, bool texts_only) {
    const Bytes plain = large_panel(texts_only);
    Bytes out(plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), plain.data(), plain.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}

void BM_UnpackLargePanel(benchmark::State& state) { unpack_bench(state, false); }
void BM_MemcpyLargePanel(benchmark::State& state) { memcpy_bench(state, false); }
void BM_UnpackTextPanel(benchmark::State& state) { unpack_bench(state, true); }
void BM_MemcpyTextPanel(benchmark::State& state) { memcpy_bench(state, true); }

BENCHMARK(BM_UnpackLargePanel);
BENCHMARK(BM_MemcpyLargePanel);
BENCHMARK(BM_UnpackTextPanel);
BENCHMARK(BM_MemcpyTextPanel);

}  // namespace

BENCHMARK_MAIN();
