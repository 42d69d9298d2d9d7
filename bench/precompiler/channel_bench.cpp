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

namespace {

namespace cb = zeltq2rt::cb;
constexpr int kLines = 200000;

std::array<unsigned char, 220> common{};

void call(int16_t code, int16_t count = 1) {
    std::memcpy(common.data() + cb::kCount, &count, 2);
    YBPHSTM(common.data(), &code);
}

// Lays out kLines records of typical program text and names the store in
// the common block: head record, lines, end record.
void load_source() {
    zeltq2rt::begin_run({"bench.cob", "", ""});
    common.fill(0);
    uint16_t handle = 0, attr = 0;
    hp_open(&handle, &attr);
    std::vector<unsigned char> store(4, 0);
    std::vector<size_t> starts;
    auto record = [&](uint8_t kind, const std::string& text, uint32_t number) {
        size_t units = (24 + text.size() + 3) / 4;
        size_t at = store.size();
        store.resize(at + units * 4, 0);
        unsigned char* r = store.data() + at;
        r[0] = static_cast<unsigned char>(units);
        r[1] = kind;
        r[9] = 8;
        r[10] = text.size() > 1 ? 2 : 0;
        r[11] = static_cast<unsigned char>(text.size() > 1 ? text.size() : 0);
        r[15] = 8;
        r[17] = static_cast<unsigned char>(number >> 16);
        r[18] = static_cast<unsigned char>(number >> 8);
        r[19] = static_cast<unsigned char>(number);
        std::memcpy(r + 24, text.data(), text.size());
        starts.push_back(at);
    };
    record(0x44, "", 0);
    for (int i = 1; i <= kLines; ++i) {
        std::string line = i % 3 == 0 ? "     05  FIELD-" + std::to_string(i) + "  PIC X(20) VALUE \"TEXT OF A FIELD\"."
                                      : "         MOVE WS-AMOUNT-" + std::to_string(i) + " TO WS-TOTAL (IDX).";
        record(0x20, " " + line, static_cast<uint32_t>(i));
    }
    record(0x00, "", 0);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        uint32_t next = static_cast<uint32_t>(starts[i + 1] / 4);
        std::memcpy(store.data() + starts[i] + 3, &next, 3);
    }
    store.resize(store.size() + 4, 0);
    for (size_t at = 0; at < store.size(); at += 0x8000) {
        uint16_t len = static_cast<uint16_t>(std::min<size_t>(0x8000, store.size() - at));
        uint32_t pos = static_cast<uint32_t>(at);
        hp_write(&handle, &pos, &len, store.data() + at);
    }
    std::memcpy(common.data() + cb::kMainStore, &handle, 2);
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
