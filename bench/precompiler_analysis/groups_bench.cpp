// ybrw through the report section analysis on a generated program of 2,000
// report descriptions with seven report groups each (48,000 lines),
// side by side with `cobc -fsyntax-only` on the same file. ybrw runs from a
// folder of the bench with the first module only, so the run ends after the
// analysis. The time reported is the child's processor time (user and
// system, from wait4), which other load on the machine does not stretch;
// compare BM_YbrwGroups and BM_CobcGroups (ybrw should take at most a third
// of cobc's time).
//
//   precompiler_groups_bench [--benchmark_...]
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kReports = 2000;

void write_program(const fs::path& file) {
    std::ofstream out(file);
    auto line = [&](const std::string& s) { out << "       " << s << "\n"; };
    line("IDENTIFICATION DIVISION.");
    line("PROGRAM-ID. GROUPS.");
    line("ENVIRONMENT DIVISION.");
    line("INPUT-OUTPUT SECTION.");
    line("FILE-CONTROL.");
    line("    SELECT PRT ASSIGN TO \"groups.txt\".");
    line("DATA DIVISION.");
    line("FILE SECTION.");
    line("FD PRT REPORTS ARE");
    for (int i = 1; i <= kReports; i += 8) {
        std::string names = "   ";
        for (int j = i; j < i + 8 && j <= kReports; ++j) names += " R" + std::to_string(j);
        line(names + (i + 8 > kReports ? "." : ""));
    }
    line("WORKING-STORAGE SECTION.");
    line("01 WS-A PIC X(4).");
    line("01 WS-B PIC 9(5).");
    line("01 WS-C PIC 9(5).");
    line("REPORT SECTION.");
    for (int i = 1; i <= kReports; ++i) {
        std::string n = std::to_string(i);
        line("RD R" + n + " CONTROLS ARE FINAL WS-A");
        line("    PAGE LIMIT 60 HEADING 1");
        line("    FIRST DETAIL 5 LAST DETAIL 50.");
        line("01 TYPE RH LINE 1.");
        line("   05 COLUMN 1 PIC X(20)");
        line("      VALUE \"REPORT " + n + "\".");
        line("01 TYPE PH LINE 2.");
        line("   05 COLUMN 10 PIC ZZZ9");
        line("      SOURCE PAGE-COUNTER.");
        line("01 TYPE CH WS-A LINE PLUS 2.");
        line("   05 COLUMN 1 PIC X(4)");
        line("      SOURCE WS-A.");
        line("01 D" + n + " TYPE DE LINE PLUS 1.");
        line("   05 COLUMN 1 PIC X(4)");
        line("      SOURCE WS-A GROUP INDICATE.");
        line("01 TYPE CF WS-A LINE PLUS 2.");
        line("   05 COLUMN 10 PIC Z(6)9");
        line("      SUM WS-B.");
        line("01 TYPE PF LINE 58.");
        line("   05 COLUMN 1 PIC X(6)");
        line("      VALUE \"FOOTER\".");
        line("01 TYPE RF LINE PLUS 1.");
        line("   05 COLUMN 1 PIC X(3)");
        line("      VALUE \"END\".");
    }
    line("PROCEDURE DIVISION.");
    line("    STOP RUN.");
}

const fs::path& workdir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ybrw-groups-bench-" + std::to_string(getpid()));
        fs::create_directories(d / "chain" / "bin");
        fs::create_directories(d / "chain" / "lib");
        fs::copy_file(YBRW_PATH, d / "chain" / "bin" / "ybrw", fs::copy_options::overwrite_existing);
        for (const char* lib : {ZELTQ2RT_PATH, YBRWIN_PATH})
            fs::copy_file(lib, d / "chain" / "lib" / fs::path(lib).filename(), fs::copy_options::overwrite_existing);
        write_program(d / "MAIN.cob");
        return d;
    }();
    return dir;
}

// Runs a process to its end; its processor time in seconds, or -1.
double run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_YbrwGroups(benchmark::State& state) {
    const fs::path& dir = workdir();
    fs::current_path(dir);
    std::string libs = "LD_LIBRARY_PATH=" + (dir / "chain" / "lib").string();
    for (auto _ : state) {
        double cpu = run({(dir / "chain" / "bin" / "ybrw").string(), "--input", "MAIN.cob", "--output", "MAIN.inm",
                          "--listing", "MAIN.lst", "--components", "2000"},
                         {libs});
        if (cpu < 0) state.SkipWithError("ybrw failed");
        state.SetIterationTime(cpu);
    }
    state.counters["reports"] = kReports;
}
BENCHMARK(BM_YbrwGroups)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_CobcGroups(benchmark::State& state) {
    const fs::path& dir = workdir();
    fs::current_path(dir);
    for (auto _ : state) {
        double cpu = run({"cobc", "-fsyntax-only", "MAIN.cob"}, {});
        if (cpu < 0) state.SkipWithError("cobc failed");
        state.SetIterationTime(cpu);
    }
}
BENCHMARK(BM_CobcGroups)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
