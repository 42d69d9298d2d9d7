// Times a measured loop against its baseline alternately in one process and
// prints the ratio of their best times. Alternating keeps the load of other
// work on the machine from favouring either side, and the thread's CPU time
// leaves out the time it waits for a processor, so the ratio holds where
// absolute times do not.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace qv::bench {

inline double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double best_seconds_of(const std::function<void()>& run, double best) {
    double start = thread_seconds();
    run();
    return std::min(best, thread_seconds() - start);
}

// Runs both `rounds` times, alternating, and prints one line:
// "<measured> / <baseline>: <ratio>x (limit <limit>x)". Returns the ratio.
inline double print_side_by_side(const char* measured_name, const std::function<void()>& measured,
                                 const char* baseline_name, const std::function<void()>& baseline, int rounds,
                                 double limit) {
    double best_measured = 1e30, best_baseline = 1e30;
    for (int r = 0; r < rounds; ++r) {
        best_baseline = best_seconds_of(baseline, best_baseline);
        best_measured = best_seconds_of(measured, best_measured);
    }
    double ratio = best_measured / best_baseline;
    std::printf("side by side, best of %d (thread CPU time): %s %.3f ms / %s %.3f ms = %.2fx (limit %.1fx)\n", rounds, measured_name,
                best_measured * 1e3, baseline_name, best_baseline * 1e3, ratio, limit);
    return ratio;
}

}  // namespace qv::bench
