// 1,000,000 posted messages through QX_POSTMESSAGE's platform call,
// QX_GETMESSAGE and QX_DISPATCHMESSAGE at trace level "0", against a
// std::deque loop that calls the same window procedure: the window system
// must stay within three times the plain loop. Like any message loop, the
// plain loop knows its procedure only at run time: it calls it through a
// pointer the compiler cannot see through, so the call is not inlined away.
//
//   build/bin/window_bench
//
// After the benchmarks it runs the wrapper loop and the deque loop
// alternately and prints their ratio.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../support/side_by_side.h"
#include "qvplat/environment.h"
#include "qvplat/window.h"
#include "runtime/common/trace_records.h"
#include "runtime/trace/trace.h"
#include "runtime/uicall/messages.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kBatch = 1000;  // posted, then taken, well within the queue's 10,000

int64_t g_sum = 0;
win::LRESULT counting_proc(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) {
    if (message == win::WM_USER) g_sum += static_cast<int64_t>(wparam);
    return 0;
}

struct Setup {
    Setup() {
        home = std::filesystem::temp_directory_path() / ("qvwinbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        qvplat::set_env("QV_HOME", home.string());
        qvplat::unset_env("QV");
        qvplat::unset_env("QV_API");
        qv::trace::init_control_record(record, "QV32L", "001");
        window = win::CreateWindowExA(0, "Static", "", win::WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
        win::SetWindowLongA(window, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(counting_proc)));
    }
    ~Setup() { std::filesystem::remove_all(home); }
    std::filesystem::path home;
    qv::TraceControlRecord record;
    win::HWND window = 0;
};

Setup& setup() {
    static Setup s;
    return s;
}

void deque_loop() {
    Setup& s = setup();
    struct Message {
        win::HWND hwnd;
        win::UINT message;
        win::WPARAM wparam;
        win::LPARAM lparam;
    };
    std::deque<Message> queue;
    win::WindowProcedure procedure = counting_proc;
    benchmark::DoNotOptimize(procedure);
    for (int done = 0; done < kMessages; done += kBatch) {
        for (int k = 0; k < kBatch; ++k) queue.push_back({s.window, win::WM_USER, static_cast<win::WPARAM>(k), 0});
        while (!queue.empty()) {
            Message m = queue.front();
            queue.pop_front();
            procedure(m.hwnd, m.message, m.wparam, m.lparam);
        }
    }
    benchmark::DoNotOptimize(g_sum);
}

void BM_DequeLoop(benchmark::State& state) {
    for (auto _ : state) deque_loop();
}
BENCHMARK(BM_DequeLoop)->Unit(benchmark::kMillisecond);

// The same loop on the platform calls alone, to tell the window system's
// share from the wrappers'.
void BM_PlatformLoop(benchmark::State& state) {
    Setup& s = setup();
    win::MSG msg{};
    for (auto _ : state) {
        for (int done = 0; done < kMessages; done += kBatch) {
            for (int k = 0; k < kBatch; ++k) win::PostMessageA(s.window, win::WM_USER, static_cast<win::WPARAM>(k), 0);
            for (int k = 0; k < kBatch; ++k) {
                win::GetMessageA(&msg, 0, 0, 0);
                win::DispatchMessageA(&msg);
            }
        }
    }
    benchmark::DoNotOptimize(g_sum);
}
BENCHMARK(BM_PlatformLoop)->Unit(benchmark::kMillisecond);

void wrapper_loop() {
    Setup& s = setup();
    int32_t zero = 0, got = 0, result = 0;
    win::MSG msg{};
    for (int done = 0; done < kMessages; done += kBatch) {
        for (int k = 0; k < kBatch; ++k) win::PostMessageA(s.window, win::WM_USER, static_cast<win::WPARAM>(k), 0);
        for (int k = 0; k < kBatch; ++k) {
            qv::entry::QX_GETMESSAGE(&s.record, &msg, &zero, &zero, &zero, &got);
            qv::entry::QX_DISPATCHMESSAGE(&s.record, &msg, &result);
        }
    }
    benchmark::DoNotOptimize(g_sum);
}

void BM_WrapperLoop(benchmark::State& state) {
    for (auto _ : state) wrapper_loop();
}
BENCHMARK(BM_WrapperLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qv::bench::print_side_by_side("wrapper loop", wrapper_loop, "deque loop", deque_loop, 7, 3.0);
    return 0;
}
