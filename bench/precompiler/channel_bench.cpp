// The source channel's hot paths on an expanded source of 200,000 lines, as
// the input pass leaves it in the main work store: describing the next token,
// copying a token to the generated source, and appending a template with
// %-letters.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "precompiler/rtlib/rtlib.h"
#include "tests/precompiler_rtlib/expanded_source.h"

namespace {

namespace cb = zeltq2rt::cb;
constexpr int kLines = 200000;

std::array<unsigned char, 220> common{};

void call(int16_t code, int16_t count = 1) {
    std::memcpy(common.data() + cb::kCount, &count, 2);
    YBPHSTM(common.data(), &code);
}

// Lays out kLines lines of typical program text as the input pass leaves
// them and names the store in the common block.
void load_source() {
    zeltq2rt::begin_run({"bench.cob", "", ""});
    common.fill(0);
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 1; i <= kLines; ++i)
        lines.push_back(i % 3 == 0 ? "           05  FIELD-" + std::to_string(i) + "  PIC X(20) VALUE \"TEXT OF A FIELD\"."
                                   : "               MOVE WS-AMOUNT-" + std::to_string(i) + " TO WS-TOTAL (IDX).");
    rtlib_test::load_store(common.data(), rtlib_test::expanded_source(lines));
    call(ybstm::kLook);  // lays the source out once
}

bool at_end() { return common[cb::kSourceState] == '3'; }

void restart() {
    uint32_t zero = 0;
    std::memcpy(common.data() + cb::kReadPosition, &zero, 4);
}

void BM_DescribeToken(benchmark::State& state) {
    load_source();
    for (auto _ : state) {
        call(ybstm::kTake, 1);
        if (at_end()) restart();
        benchmark::DoNotOptimize(common[cb::kText]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DescribeToken);

void BM_WriteToken(benchmark::State& state) {
    load_source();
    for (auto _ : state) {
        call(ybstm::kCopyAndLook, 0);
        if (at_end()) restart();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteToken);

void BM_AppendTemplate(benchmark::State& state) {
    load_source();
    std::memset(common.data() + cb::kText, ' ', 32);
    std::memcpy(common.data() + cb::kText, "R--", 3);
    common[cb::kLetter] = 'U';
    call(ybstm::kDefineLetter, 1);
    const std::string text = "05 %UFNC PIC S9(9) COMP VALUE 0.?";
    std::vector<unsigned char> rec(4 + (text.size() + 3) / 4 * 4, ' ');
    int16_t code = ybstm::kTemplate, len = static_cast<int16_t>(text.size());
    std::memcpy(rec.data(), &code, 2);
    std::memcpy(rec.data() + 2, &len, 2);
    std::memcpy(rec.data() + 4, text.data(), text.size());
    for (auto _ : state) {
        int16_t kind = zeltq2rt::line_kind::kAreaB;
        std::memcpy(common.data() + cb::kCount, &kind, 2);
        YBPHSTM(common.data(), rec.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendTemplate);

}  // namespace

BENCHMARK_MAIN();
