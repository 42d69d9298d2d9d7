// The cost of an event held behind a pending one, by how many wait with it:
// with 10, 100 and 255 events already held (the most kept is 256), one more
// is held and the oldest brought back, again and again. The time per event
// stays the same whatever the backlog (target: at most 1.5 times from 10 to
// 255); a scan of the held events or an erase from the front of an array
// would grow with it.
//
//   build/bin/held_events_bench
#include <benchmark/benchmark.h>

#include "runtime/common/held_events.h"

namespace {

qv::wm::PendingEvent an_event(int16_t number) {
    qv::wm::PendingEvent e{};
    e.window.set(0x1234);
    e.message.set(qv::wm::WM_USER_RETURN_EVENT);
    e.event.set(number);
    e.cell.set(2);
    e.working_set.set(1);
    return e;
}

void BM_HoldOneBringOne(benchmark::State& state) {
    const auto backlog = static_cast<int16_t>(state.range(0));
    const auto shown = [](const qv::wm::PendingEvent&) { return true; };
    qv::wm::drop_held_events();
    for (int16_t n = 0; n < backlog; ++n) qv::wm::hold_event(an_event(n));
    int16_t next = backlog;
    for (auto _ : state) {
        qv::wm::hold_event(an_event(next++));
        qv::wm::PendingEvent pending{};
        if (!qv::wm::bring_held_event(pending, shown)) state.SkipWithError("no held event came back");
        benchmark::DoNotOptimize(pending);
    }
    qv::wm::drop_held_events();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HoldOneBringOne)->Arg(10)->Arg(100)->Arg(255);

}  // namespace

BENCHMARK_MAIN();
