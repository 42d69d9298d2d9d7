// The whole input pass with the listing on two generated programs, each
// side by side with `cobc -E` on the same files:
//   plain    50 members of 40 lines copied into working storage and a
//            procedure division of MOVE statements (no REPLACE), at 100,000
//            and 200,000 lines, so that doubling the lines shows the growth;
//   replace  200,000 lines copying 50 members with REPLACING, and REPLACE
//            statements over the procedure division.
//
//   precompiler_input_bench [--benchmark_...]
//
// BM_InputPass runs the pass in this process, BM_CobcE the compiler. The
// figures to compare are those of BM_SideBySide, which runs `cobc -E`, the
// pass in this process and the whole `ybrw` process (without a REPORT
// SECTION the later phases pass the source on) alternately, several rounds:
// the median wall times, their ratios (cobc_over_pass, aim at least 5;
// cobc_over_ybrw) and ybrw's peak memory over the size of the expanded
// source it writes (memory_over_source, aim at most 4).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/cobol_run.h"
#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/input/input_pass.h"
#include "precompiler/rtlib/rtlib.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 200000;
constexpr int kMembers = 50;

using qvbench::area_a;

// The programs: 0 plain, 1 replace; `lines` for the plain one.
enum Case { kPlain = 0, kReplace = 1 };

// The replace program: members with a :P: tag replaced per COPY, and a
// REPLACE over the procedure division.
void write_replace_program(const fs::path& d) {
    for (int m = 0; m < kMembers; ++m) {
        std::ofstream out(d / "copy" / ("MEM" + std::to_string(m) + ".cpy"));
        out << area_a("01 :P:-REC" + std::to_string(m) + ".");
        for (int f = 0; f < 20; ++f) out << area_a("   05 :P:-FLD" + std::to_string(f) + " PIC X(10) VALUE 'ABC'.");
    }
    std::ofstream out(d / "MAIN.cob");
    int written = 0;
    auto line = [&](const std::string& s) {
        out << area_a(s);
        ++written;
    };
    line("IDENTIFICATION DIVISION.");
    line("PROGRAM-ID. BENCH.");
    line("DATA DIVISION.");
    line("WORKING-STORAGE SECTION.");
    for (int m = 0; m < kMembers; ++m)
        line("COPY MEM" + std::to_string(m) + " REPLACING ==:P:== BY ==M" + std::to_string(m) + "==.");
    line("REPLACE ==WS-OLD== BY ==WS-NEW==.");
    for (int i = 0; written < kLines / 4; ++i) line("01 WS-ITEM-" + std::to_string(i) + " PIC 9(7) COMP-3.");
    line("PROCEDURE DIVISION.");
    line("MAIN-PARA.");
    for (int i = 0; written < kLines - 2; ++i) {
        switch (i % 4) {
        case 0: line("    MOVE WS-ITEM-" + std::to_string(i % 1000) + " TO WS-OLD."); break;
        case 1: line("    ADD 1 TO WS-ITEM-" + std::to_string(i % 1000) + " *> counting"); break;
        case 2: line("    IF WS-ITEM-1 > 10 DISPLAY 'GREATER THAN TEN' END-IF"); break;
        default: line("      * a comment line between the statements"); break;
        }
    }
    line("    STOP RUN.");
}

// The plain program: 50 members of 40 fields copied into one record, then
// MOVE statements up to `lines` lines.
void write_plain_program(const fs::path& d, int lines) {
    for (int m = 0; m < kMembers; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "M%03d", m);
        std::ofstream out(d / "copy" / (std::string(name) + ".cpy"));
        for (int f = 0; f < 40; ++f) {
            char field[64];
            std::snprintf(field, sizeof field, "    05 %s-FLD%03d PIC X(10) VALUE 'ABC'.", name, f);
            out << area_a(field);
        }
    }
    std::ofstream out(d / "MAIN.cob");
    out << area_a("IDENTIFICATION DIVISION.") << area_a("PROGRAM-ID. BENCH.") << area_a("DATA DIVISION.")
        << area_a("WORKING-STORAGE SECTION.") << area_a("01 WS-REC.");
    for (int m = 0; m < kMembers; ++m) {
        char copy[32];
        std::snprintf(copy, sizeof copy, "    COPY M%03d.", m);
        out << area_a(copy);
    }
    out << area_a("PROCEDURE DIVISION.") << area_a("MAIN-PARA.");
    for (int i = 0; i < lines - kMembers - 8; ++i) {
        char move[64];
        std::snprintf(move, sizeof move, "    MOVE 'HELLO WORLD' TO M%03d-FLD%03d", i % kMembers, i % 40);
        out << area_a(move);
    }
    out << area_a("    STOP RUN.");
}

// The folders of the programs, written once per process and removed at its end.
struct Folders {
    std::map<std::pair<int, int>, fs::path> by_case;
    ~Folders() {
        for (const auto& [key, dir] : by_case) fs::remove_all(dir);
    }
};

const fs::path& workdir(Case c, int lines = kLines) {
    static Folders folders;
    fs::path& d = folders.by_case[{c, lines}];
    if (d.empty()) {
        d = fs::temp_directory_path() / ("ybrw-input-bench-" + std::to_string(getpid()) + "-" + std::to_string(c) + "-" +
                                         std::to_string(lines));
        fs::create_directories(d / "copy");
        if (c == kPlain)
            write_plain_program(d, lines);
        else
            write_replace_program(d);
    }
    return d;
}

// The input pass with its listing in this process, in `dir`, the expanded
// source written as the intermediate file (as ybrw does when no later phase
// runs).
void run_input_pass(const fs::path& dir) {
    setenv("SYSLIB", (dir / "copy").c_str(), 1);
    fs::current_path(dir);
    ybrw::PhaseBlocks b;
    ybrw::prepare_for_run(b);
    std::memset(&b.options, '0', 68);
    b.options.expansion = '1';
    b.options.cc_marker = ' ';
    b.options.quote_char = '"';
    b.options.component_switches.set("2000");
    b.options.page_length = 60;
    b.options.listing_spacing = '1';
    b.options.stop_after_input = '1';
    std::memset(b.common.run_options.bytes, '0', 16);
    b.common.escape_char = 0x1B;
    b.file_run.component_switches.set("2000");
    std::memset(b.file_run.c4, '0', 28);
    b.file_run.input_name.set("MAIN.cob");
    zeltq2rt::begin_run({"MAIN.cob", (dir / "PASS.cbl").string(), (dir / "PASS.lst").string()});
    int16_t handle = 0, attr = 0;
    hp_open(&handle, &attr);
    b.common.work_store_handle.set(handle);
    do {
        YBPHIPM(&b.common, &b.options, &b.file_run);
    } while (b.file_run.resume_state == 1);
    zeltq2rt::write_expanded_source(&b.common);
    std::string error;
    zeltq2rt::end_run(&error);
}

void BM_InputPass(benchmark::State& state) {
    const fs::path& dir = workdir(Case(state.range(0)));
    for (auto _ : state) run_input_pass(dir);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_InputPass)->Arg(kPlain)->Arg(kReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CobcE(benchmark::State& state) {
    const fs::path& dir = workdir(Case(state.range(0)));
    std::string copy = (dir / "copy").string();
    std::string out = (dir / "MAIN.i").string();
    std::string main = (dir / "MAIN.cob").string();
    auto child_cpu = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    double cpu_before = child_cpu();
    for (auto _ : state) {
        const char* argv[] = {"cobc", "-E", "-I", copy.c_str(), "-o", out.c_str(), main.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "cobc", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cobc cannot be started");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cobc -E failed");
            return;
        }
    }
    // cobc's own processor time per run (the CPU column shows only this process's).
    state.counters["cobc_cpu_ms"] = (child_cpu() - cpu_before) / double(state.iterations());
}
BENCHMARK(BM_CobcE)->Arg(kPlain)->Arg(kReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Wall seconds of one child process run in `dir`; -1 when it fails.
double wall_seconds(const std::vector<std::string>& args, const fs::path& dir) {
    auto start = std::chrono::steady_clock::now();
    if (qvbench::run_program(args, dir, environ, false) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ybrw's peak resident memory in KiB (-1 when it fails), from a child forked
// once this process has given the memory of its own runs back: a child
// started by posix_spawn shares this process's memory up to its exec and is
// charged with this process's peak.
long ybrw_peak_kib(const std::vector<std::string>& args, const fs::path& dir) {
    zeltq2rt::begin_run({"", "", ""});
    malloc_trim(0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || null < 0) _exit(127);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// cobc -E, the input pass in this process and the whole ybrw process
// alternately, 5 rounds: the medians of their wall times, and ybrw's peak
// memory against the expanded source it wrote.
void BM_SideBySide(benchmark::State& state) {
    const fs::path& dir = workdir(Case(state.range(0)), int(state.range(1)));
    const std::vector<std::string> ybrw = {QV_YBRW, "--input", "MAIN.cob", "--output", "MAIN.cbl", "--listing",
                                           "MAIN.lst"};
    const std::vector<std::string> cobc = {"cobc", "-E", "-I", "copy", "-o", "MAIN.i", "MAIN.cob"};
    std::vector<double> pass, run, theirs;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            double c = wall_seconds(cobc, dir);
            auto start = std::chrono::steady_clock::now();
            run_input_pass(dir);
            pass.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            double y = wall_seconds(ybrw, dir);
            if (c < 0 || y < 0) {
                state.SkipWithError(c < 0 ? "cobc -E failed" : "ybrw failed");
                return;
            }
            theirs.push_back(c);
            run.push_back(y);
        }
    }
    state.counters["cobc_ms"] = median(theirs) * 1e3;
    state.counters["pass_ms"] = median(pass) * 1e3;
    state.counters["ybrw_ms"] = median(run) * 1e3;
    state.counters["cobc_over_pass"] = median(theirs) / median(pass);
    state.counters["cobc_over_ybrw"] = median(theirs) / median(run);
    long peak_kib = ybrw_peak_kib(ybrw, dir);
    if (peak_kib < 0) {
        state.SkipWithError("ybrw failed");
        return;
    }
    state.counters["memory_over_source"] = double(peak_kib) * 1024.0 / double(fs::file_size(dir / "MAIN.cbl"));
}
BENCHMARK(BM_SideBySide)
    ->Args({kPlain, kLines / 2})
    ->Args({kPlain, kLines})
    ->Args({kReplace, kLines})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
