// The whole build of a large program with a REPORT SECTION: ybrw writing the
// generated source (every phase that has landed) beside `cobc -x` compiling
// that source, so that the share of the build time precompiling adds shows.
// The program is a sales report (a CONTROL FOOTING per region with a SUM, and
// FINAL) with `n` further data items and `n` further statements.
//
//   precompiler_whole_run_bench [--benchmark_...]
//
// BM_WholeRun/<n>: ybrw and cobc alternately, 3 rounds; the counters are the
// median processor times (ybrw_ms, cobc_ms, the compiler's own children
// included) and the share of ybrw in the sum (ybrw_share).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/cobol_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr auto a = qvbench::area_a;
constexpr auto b = qvbench::area_b;

std::string program(int n) {
    std::string s = a("IDENTIFICATION DIVISION.") + a("PROGRAM-ID. WHOLE.") + a("ENVIRONMENT DIVISION.") +
                    a("INPUT-OUTPUT SECTION.") + a("FILE-CONTROL.") + b("SELECT PRN ASSIGN TO \"report.out\"") +
                    b("    ORGANIZATION IS LINE SEQUENTIAL.") + a("DATA DIVISION.") + a("FILE SECTION.") +
                    a("FD  PRN REPORT IS SALES.") + a("WORKING-STORAGE SECTION.") + a("01  W-I PIC 9(5) VALUE 0.") +
                    a("01  W-REGION PIC X(5).") + a("01  W-AMOUNT PIC 9(4).") + a("01  W-MORE.");
    for (int i = 0; i < n; ++i) s += a("    02  W-F" + std::to_string(i) + " PIC 9(5) VALUE " + std::to_string(i % 100) + ".");
    s += a("REPORT SECTION.") + a("RD  SALES CONTROLS ARE FINAL W-REGION") + b("PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3.") +
         a("01  TYPE PAGE HEADING LINE 1.") + a("    02  COLUMN 1 PIC X(6) VALUE \"REGION\".") +
         a("01  S-LINE TYPE DETAIL LINE PLUS 1.") + a("    02  COLUMN 1 PIC X(5) SOURCE W-REGION.") +
         a("    02  COLUMN 12 PIC Z,ZZ9 SOURCE W-AMOUNT.") + a("01  TYPE CONTROL FOOTING W-REGION LINE PLUS 1.") +
         a("    02  COLUMN 11 PIC ZZ,ZZ9 SUM W-AMOUNT.") + a("01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.") +
         a("    02  COLUMN 13 PIC ZZZ,ZZ9 SUM W-AMOUNT.") + a("PROCEDURE DIVISION.") + a("MAIN-PARA.") +
         b("OPEN OUTPUT PRN.") + b("INITIATE SALES.") + b("MOVE \"NORTH\" TO W-REGION.") +
         b("PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 100") + b("    MOVE W-I TO W-AMOUNT") +
         b("    GENERATE S-LINE") + b("END-PERFORM.") + b("PERFORM MORE-PARA.") +
         b("TERMINATE SALES.") + b("CLOSE PRN.") + b("STOP RUN.") + a("MORE-PARA.");
    for (int i = 0; i < n; ++i) s += b("ADD " + std::to_string(i % 7 + 1) + " TO W-F" + std::to_string(i) + ".");
    return s;
}

// The folders of the programs, removed when the process ends.
struct Folders {
    std::map<int, fs::path> by_size;
    ~Folders() {
        for (const auto& [n, dir] : by_size) fs::remove_all(dir);
    }
};

const fs::path& workdir(int n) {
    static Folders folders;
    fs::path& d = folders.by_size[n];
    if (d.empty()) {
        d = fs::temp_directory_path() / ("ybrw-whole-run-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
        fs::create_directories(d);
        std::ofstream(d / "whole.cob") << program(n);
    }
    return d;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_WholeRun(benchmark::State& state) {
    const fs::path& dir = workdir(int(state.range(0)));
    const std::vector<std::string> ybrw = {QV_YBRW, "--input", "whole.cob", "--output", "whole.cbl", "--listing",
                                           "whole.lst"};
    const std::vector<std::string> cobc = {"cobc", "-x", "-I", QV_SUPPORT_DIR, "-o", "whole", "whole.cbl"};
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            double y = 0, c = 0;
            if (qvbench::run_program(ybrw, dir, environ, false, &y) != 0) {
                state.SkipWithError("ybrw failed");
                return;
            }
            if (qvbench::run_program(cobc, dir, environ, false, &c) != 0) {
                state.SkipWithError("cobc -x failed on the generated source");
                return;
            }
            ours.push_back(y);
            theirs.push_back(c);
        }
    }
    state.counters["ybrw_ms"] = median(ours) * 1e3;
    state.counters["cobc_ms"] = median(theirs) * 1e3;
    state.counters["ybrw_share"] = median(ours) / (median(ours) + median(theirs));
}
BENCHMARK(BM_WholeRun)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
