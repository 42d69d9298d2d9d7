// A traced wrapper whose trace level is "0" against the bare platform call
// it wraps: the engine's framing (activation, wrapper start, result store,
// level checks) must stay small beside the call itself.
//
//   build/bin/syscall_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "qvplat/environment.h"
#include "qvplat/files.h"
#include "runtime/common/trace_records.h"
#include "runtime/trace/trace.h"

extern "C" int QX_CLOSEHANDLE(void*, void*, void*);
extern "C" int QX_AND(void*, void*, void*);
extern "C" int QX_CREATEFILE(void*, void*, void*, void*, void*, void*, void*, void*, void*);

namespace {

// Level "0": no trace variable, a private home for whatever the run time writes.
struct Untraced {
    Untraced() {
        home = std::filesystem::temp_directory_path() / ("qvbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        qvplat::set_env("QV_HOME", home.string());
        qvplat::unset_env("QV");
        qvplat::unset_env("QV_API");
        qv::trace::init_control_record(record, "QV_BENCH", "001");
    }
    ~Untraced() { std::filesystem::remove_all(home); }
    std::filesystem::path home;
    qv::TraceControlRecord record;
};

Untraced& untraced() {
    static Untraced u;
    return u;
}

constexpr uint32_t kNoSuchHandle = 0x12345678;

void BM_CloseHandle_Bare(benchmark::State& state) {
    untraced();
    for (auto _ : state) benchmark::DoNotOptimize(win::CloseHandle(kNoSuchHandle));
}
BENCHMARK(BM_CloseHandle_Bare);

void BM_CloseHandle_TracedLevel0(benchmark::State& state) {
    Untraced& u = untraced();
    int32_t handle = kNoSuchHandle, result = 0;
    for (auto _ : state) {
        QX_CLOSEHANDLE(&u.record, &handle, &result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CloseHandle_TracedLevel0);

// A call that reaches the file system: opening a file that does not exist
// (the capture of this wrapper runs at every level, so its failure is kept).
void BM_CreateFileMissing_Bare(benchmark::State& state) {
    untraced();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            win::CreateFileA("no-such-file.dat", 0x80000000u, 0, nullptr, 3, 0x80, 0));
    }
}
BENCHMARK(BM_CreateFileMissing_Bare);

void BM_CreateFileMissing_TracedLevel0(benchmark::State& state) {
    Untraced& u = untraced();
    char name[64] = "no-such-file.dat";
    int32_t access = int32_t(0x80000000u), share = 0, disposition = 3, flags = 0x80, model = 0, result = 0;
    char security[12] = {};
    for (auto _ : state) {
        QX_CREATEFILE(&u.record, name, &access, &share, security, &disposition, &flags, &model, &result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CreateFileMissing_TracedLevel0);

// The framing alone, around an operation that costs next to nothing.
void BM_And_Inline(benchmark::State& state) {
    int32_t pattern = 0xFFF0, value = 0x8000F061;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pattern);
        value = pattern & value;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_And_Inline);

void BM_And_TracedLevel0(benchmark::State& state) {
    Untraced& u = untraced();
    int32_t pattern = 0xFFF0, value = 0x8000F061;
    for (auto _ : state) {
        QX_AND(&u.record, &pattern, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_And_TracedLevel0);

}  // namespace

BENCHMARK_MAIN();
