// The whole input pass with the listing on a generated program of 200,000
// lines that copies 50 members (some with REPLACING) and holds REPLACE
// statements, measured side by side with `cobc -E` on the same files.
//
//   precompiler_input_bench [--benchmark_...]
//
// The figures to compare are the wall times of BM_InputPass and BM_CobcE, and
// the pass's CPU time with cobc's (counter cobc_cpu_ms).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/input/input_pass.h"
#include "precompiler/rtlib/rtlib.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 200000;
constexpr int kMembers = 50;

std::string fx(const std::string& text) { return "       " + text + "\n"; }

// Writes the program and its members once per process.
const fs::path& workdir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ybrw-input-bench-" + std::to_string(getpid()));
        fs::create_directories(d / "copy");
        for (int m = 0; m < kMembers; ++m) {
            std::ofstream out(d / "copy" / ("MEM" + std::to_string(m) + ".cpy"));
            out << fx("01 :P:-REC" + std::to_string(m) + ".");
            for (int f = 0; f < 20; ++f)
                out << fx("   05 :P:-FLD" + std::to_string(f) + " PIC X(10) VALUE 'ABC'.");
        }
        std::ofstream out(d / "MAIN.cob");
        int written = 0;
        auto line = [&](const std::string& s) {
            out << fx(s);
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
        return d;
    }();
    return dir;
}

void BM_InputPass(benchmark::State& state) {
    const fs::path& dir = workdir();
    setenv("SYSLIB", (dir / "copy").c_str(), 1);
    fs::current_path(dir);
    for (auto _ : state) {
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
        zeltq2rt::begin_run({"MAIN.cob", "", (dir / "MAIN.lst").string()});
        int16_t handle = 0, attr = 0;
        hp_open(&handle, &attr);
        b.common.work_store_handle.set(handle);
        do {
            YBPHIPM(&b.common, &b.options, &b.file_run);
        } while (b.file_run.resume_state == 1);
        std::string error;
        zeltq2rt::end_run(&error);
        benchmark::DoNotOptimize(b.common.next_free_position.get());
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_InputPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CobcE(benchmark::State& state) {
    const fs::path& dir = workdir();
    std::string copy = (dir / "copy").string();
    std::string out = (dir / "MAIN.i").string();
    auto child_cpu = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    double cpu_before = child_cpu();
    for (auto _ : state) {
        const char* argv[] = {"cobc", "-E", "-I", copy.c_str(), "-o", out.c_str(), "MAIN.cob", nullptr};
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
BENCHMARK(BM_CobcE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
