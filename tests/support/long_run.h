// The long run of a test binary that checks generated programs: its options
// (`--programs=N [--first-seed=S] [--jobs=J] [--keep=DIR]`; without
// --programs the binary runs its tests) and the line of failed seeds it ends
// with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

struct LongRunOptions {
    int programs = 0;  // 0: no long run
    uint64_t first_seed = 1;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string keep;  // a folder that keeps each program's files
};

inline LongRunOptions long_run_options(int argc, char** argv) {
    LongRunOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* option) -> const char* {
            const size_t n = std::strlen(option);
            return arg.compare(0, n, option) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--programs=")) o.programs = std::atoi(v);
        else if (const char* v = value("--first-seed=")) o.first_seed = std::strtoull(v, nullptr, 10);
        else if (const char* v = value("--jobs=")) o.jobs = std::max(1, std::atoi(v));
        else if (const char* v = value("--keep=")) o.keep = v;
    }
    return o;
}

// "failed seeds: 3 17 40", in order, when any failed.
inline void print_failed_seeds(std::vector<uint64_t> failed) {
    if (failed.empty()) return;
    std::sort(failed.begin(), failed.end());
    std::printf("failed seeds:");
    for (uint64_t s : failed) std::printf(" %llu", static_cast<unsigned long long>(s));
    std::printf("\n");
}

}  // namespace qvtest
