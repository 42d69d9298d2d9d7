// ybrw through the source scan (input pass, scan, the rest of the source
// written) on a generated program of 100,000 lines with a large
// WORKING-STORAGE and PROCEDURE DIVISION, side by side with
// `cobc -fsyntax-only` on the same file. Both run as processes; compare the
// wall times of BM_YbrwScan and BM_CobcSyntaxOnly (ybrw should take at most
// a quarter of cobc's time).
//
//   precompiler_scan_bench [--benchmark_...]
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100000;

const fs::path& workdir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ybrw-scan-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::ofstream out(d / "MAIN.cob");
        int written = 0;
        auto line = [&](const std::string& s) {
            out << "       " << s << "\n";
            ++written;
        };
        line("IDENTIFICATION DIVISION.");
        line("PROGRAM-ID. BENCH.");
        line("ENVIRONMENT DIVISION.");
        line("CONFIGURATION SECTION.");
        line("SOURCE-COMPUTER. IBM-PC.");
        line("DATA DIVISION.");
        line("WORKING-STORAGE SECTION.");
        for (int i = 0; written < kLines / 2; ++i) {
            line("01 WS-GROUP-" + std::to_string(i) + ".");
            line("   05 WS-NUM-" + std::to_string(i) + " PIC 9(7) COMP-3 VALUE 0.");
            line("   05 WS-TXT-" + std::to_string(i) + " PIC X(20) VALUE 'SOME TEXT'.");
        }
        line("PROCEDURE DIVISION.");
        line("MAIN-PARA.");
        for (int i = 0; written < kLines - 2; ++i) {
            std::string n = std::to_string(i % 5000);
            switch (i % 4) {
                case 0: line("    MOVE WS-NUM-" + n + " TO WS-NUM-1."); break;
                case 1: line("    ADD 1 TO WS-NUM-" + n + "."); break;
                case 2: line("    IF WS-NUM-" + n + " > 10 DISPLAY WS-TXT-" + n + " END-IF."); break;
                default: line("    MOVE 'ABC' TO WS-TXT-" + n + "."); break;
            }
        }
        line("    STOP RUN.");
        return d;
    }();
    return dir;
}

bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status);
}

void BM_YbrwScan(benchmark::State& state) {
    const fs::path& dir = workdir();
    fs::current_path(dir);
    for (auto _ : state) {
        if (!run({YBRW_PATH, "--input", "MAIN.cob", "--output", "MAIN.inm", "--listing", "MAIN.lst",
                  "--components", "2010"}))
            state.SkipWithError("ybrw failed");
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_YbrwScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CobcSyntaxOnly(benchmark::State& state) {
    const fs::path& dir = workdir();
    fs::current_path(dir);
    for (auto _ : state) {
        if (!run({"cobc", "-fsyntax-only", "MAIN.cob"})) state.SkipWithError("cobc failed");
    }
}
BENCHMARK(BM_CobcSyntaxOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
