// Times a measured loop against its baseline alternately in one process and
// prints the ratio of their best times. Alternating keeps the load of other
// work on the machine from favouring either side, so the ratio holds where
// absolute times do not.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace qv::bench {

inline double best_seconds_of(const std::function<void()>& run, double best) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return std::min(best, took.count());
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
    std::printf("side by side, best of %d: %s %.3f ms / %s %.3f ms = %.2fx (limit %.1fx)\n", rounds, measured_name,
                best_measured * 1e3, baseline_name, best_baseline * 1e3, ratio, limit);
    return ratio;
}

}  // namespace qv::bench
