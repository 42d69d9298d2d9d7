// The panel call's own cost (trace level 0), with the panel window QV_20P:
//  - 10,000 Display/Return updates of a shown popup of 50 edit fields through
//    QV32, against sending WM_USER_PANEL_UPDATE straight to its window and
//    dispatching the paint messages the update leaves (target: at most 2
//    times);
//  - 100,000 scripted keys through QV32's event loop (an Activate request),
//    against a bare GetMessage / IsDialogMessage / TranslateMessage /
//    DispatchMessage loop on the same dialog and script (target: at most 1.5
//    times).
//
//   build/bin/manager_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/headless_home.h"
#include "qvplat/controls.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/front_door.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"

namespace {

constexpr int kUpdates = 10000;
constexpr int kKeyLines = 10000;  // ten keys a line

struct Panel {
    qvtest::BuiltPanel items;
    void call(int16_t action) { qvtest::call_panel(items, action); }
    win::HWND window() { return static_cast<win::HWND>(items.control_record().window.get()); }
};

struct Setup {
    Setup() {
        home = qvbench::headless_home("qvmanagerbench");
        qvtest::PanelBuilder m("MAIN", qv::panel::kPanelMain);
        m.title({"Main"});
        main.items = m.build();
        qvtest::PanelBuilder p("FIELDS", qv::panel::kPanelPopup);
        p.title({"Fields"}).working_set(1).window(0, 0, 400, 300);
        for (int i = 0; i < 50; ++i)
            p.add_control({.type = qv::panel::kControlEdit, .x = 4 + (i % 5) * 78, .y = 4 + (i / 5) * 14,
                           .width = 74, .height = 12, .value_length = 12});
        popup.items = p.build();
        main.call(qv::panel::kActionDisplayReturn);
        popup.call(qv::panel::kActionDisplayReturn);
    }
    ~Setup() { std::filesystem::remove_all(home); }

    void write_script() {
        std::ofstream out(home / "script" / "input");
        for (int i = 0; i < kKeyLines; ++i) out << "text \"0123456789\"\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\n";
        out.close();
        qvplat::reset_scripted_user();
    }

    std::filesystem::path home;
    Panel main, popup;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_UpdateThroughQV32(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state)
        for (int i = 0; i < kUpdates; ++i) s.popup.call(qv::panel::kActionDisplayReturn);
}
BENCHMARK(BM_UpdateThroughQV32)->Unit(benchmark::kMillisecond);

void BM_UpdateSentStraight(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            win::SendMessageA(s.popup.window(), qv::wm::WM_USER_PANEL_UPDATE, 0, 0);
            // What the update changed is painted, as it must be to be seen.
            win::MSG msg{};
            while (win::PeekMessageA(&msg, 0, 0, 0, 1) > 0) win::DispatchMessageA(&msg);
        }
    }
}
BENCHMARK(BM_UpdateSentStraight)->Unit(benchmark::kMillisecond);

void BM_KeysThroughQV32(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.write_script();
        state.ResumeTiming();
        s.popup.call(qv::panel::kActionActivate);
    }
}
BENCHMARK(BM_KeysThroughQV32)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeysThroughABareLoop(benchmark::State& state) {
    Setup& s = setup();
    win::HWND dialog = s.popup.window();
    for (auto _ : state) {
        state.PauseTiming();
        s.write_script();
        state.ResumeTiming();
        win::MSG msg{};
        while (win::GetMessageA(&msg, 0, 0, 0) > 0) {
            if (win::IsDialogMessageA(dialog, &msg)) continue;
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }
}
BENCHMARK(BM_KeysThroughABareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
