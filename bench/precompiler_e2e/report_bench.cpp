// A whole report printing 1,000,000 DETAIL lines on 60-line pages, with a
// CONTROL FOOTING of four sums at every control level and FINAL: the program
// ybrw generates from the source (its support routines called as modules)
// side by side with the same source compiled by cobc's own report writer.
// Both are compiled with cobc -O2 once per process and must print the same
// details and footings. cobc pads its pages with blank lines instead of form
// feeds, so blank lines, form feeds and carriage returns are left out of the
// check; and cobc 3.1.2's report writer prints, after a break of two levels
// at once, one more footing of the minor level with the new control value
// and sums of zero, which moves its later page breaks a line: footings whose
// four sums are zero (this report has none) and the page headings and
// footings are left out too.
//
//   precompiler_report_bench [--benchmark_...]
//
// The figures to compare are the times of each pair, the processor time of
// the program's process: BM_Generated/<n> against BM_CobcReportWriter/<n>,
// with n control levels below FINAL (3 and 4; the aim: the generated program
// no slower, with 4 levels up to 2 times faster).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/cobol_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Source lines in area A and area B.
constexpr auto a = qvbench::area_a;
constexpr auto b = qvbench::area_b;

// Controls C1 (major) to C<levels> change every 10^(6-i) details; the four
// amounts are the last 1 to 4 digits of the detail number.
std::string program(int levels) {
    std::string controls, ws, moves, footings;
    for (int i = 1; i <= levels; ++i) {
        std::string c = "C" + std::to_string(i), divisor = "1" + std::string(size_t(6 - i), '0');
        controls += " " + c;
        ws += a("01  " + c + "  PIC 9(7).");
        moves += b("    DIVIDE I BY " + divisor + " GIVING " + c);
        footings += a("01  TYPE CONTROL FOOTING " + c + " LINE PLUS 1.") +
                    a("    02  COLUMN " + std::to_string(2 * i - 1) + " PIC X(7) SOURCE " + c + ".");
        for (int k = 0; k < 4; ++k)
            footings += a("    02  COLUMN " + std::to_string(20 + 13 * k) + " PIC Z(10)9 SUM W-" +
                          std::string(1, char('A' + k)) + ".");
    }
    footings += a("01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.") + a("    02  COLUMN 1 PIC X(5) VALUE \"TOTAL\".");
    for (int k = 0; k < 4; ++k)
        footings += a("    02  COLUMN " + std::to_string(20 + 13 * k) + " PIC Z(10)9 SUM W-" +
                      std::string(1, char('A' + k)) + ".");
    std::string s = a("IDENTIFICATION DIVISION.") + a("PROGRAM-ID. BIGREP.") + a("ENVIRONMENT DIVISION.") +
                    a("INPUT-OUTPUT SECTION.") + a("FILE-CONTROL.") +
                    b("SELECT PRN ASSIGN TO \"report.out\"") + b("    ORGANIZATION IS LINE SEQUENTIAL.") +
                    a("DATA DIVISION.") + a("FILE SECTION.") + a("FD  PRN REPORT IS BIG.") +
                    a("WORKING-STORAGE SECTION.") + a("01  I     PIC 9(7) COMP-5.") + ws +
                    a("01  W-A   PIC 9.") + a("01  W-B   PIC 99.") + a("01  W-C   PIC 999.") + a("01  W-D   PIC 9(4).") +
                    a("REPORT SECTION.") + a("RD  BIG CONTROLS ARE FINAL" + controls) +
                    b("PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3") + b("LAST DETAIL 56 FOOTING 58.") +
                    a("01  TYPE PAGE HEADING LINE 1.") + a("    02  COLUMN 1 PIC X(10) VALUE \"BIG REPORT\".") +
                    a("    02  COLUMN 20 PIC ZZZZ9 SOURCE PAGE-COUNTER.") + a("01  D-LINE TYPE DETAIL LINE PLUS 1.") +
                    a("    02  COLUMN 1 PIC 9(7) SOURCE I.");
    for (int k = 0; k < 4; ++k)
        s += a("    02  COLUMN " + std::to_string(20 + 13 * k) + " PIC ZZZ9 SOURCE W-" + std::string(1, char('A' + k)) +
               ".");
    s += footings + a("01  TYPE PAGE FOOTING LINE 60.") + a("    02  COLUMN 1 PIC X(4) VALUE \"PAGE\".") +
         a("    02  COLUMN 6 PIC ZZZZ9 SOURCE PAGE-COUNTER.") + a("PROCEDURE DIVISION.") + b("OPEN OUTPUT PRN.") +
         b("INITIATE BIG.") + b("PERFORM VARYING I FROM 1 BY 1 UNTIL I > 1000000") + moves +
         b("    MOVE I TO W-A W-B W-C W-D") + b("    GENERATE D-LINE") + b("END-PERFORM.") + b("TERMINATE BIG.") +
         b("CLOSE PRN.") + b("STOP RUN.");
    return s;
}

std::vector<char*> environment(std::vector<std::string>& strings) {
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("COB_LIBRARY_PATH=", 0) != 0) strings.push_back(*e);
    strings.push_back(std::string("COB_LIBRARY_PATH=") + QV_SUPPORT_DIR + "/modules");
    std::vector<char*> env;
    for (auto& s : strings) env.push_back(s.data());
    env.push_back(nullptr);
    return env;
}

// Runs a program in `cwd` with COB_LIBRARY_PATH naming the support modules,
// its output and errors thrown away: its exit status, and in `seconds` the
// processor time it took.
int spawn(const std::vector<std::string>& args, const fs::path& cwd, double* seconds = nullptr) {
    std::vector<std::string> strings;
    std::vector<char*> env = environment(strings);
    return qvbench::run_program(args, cwd, env.data(), false, seconds);
}

// The printed lines of a report file, as the check compares them: a form
// feed ends a line as a new line does; carriage returns, trailing blanks and
// blank lines are left out.
std::vector<std::string> printed_lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> printed;
    std::string kept;
    auto end_line = [&] {
        kept.erase(kept.find_last_not_of(' ') + 1);
        if (!kept.empty()) printed.push_back(kept);
        kept.clear();
    };
    for (char c; in.get(c);) {
        if (c == '\n' || c == '\f')
            end_line();
        else if (c != '\r')
            kept += c;
    }
    end_line();
    const std::string zero_sums = std::string(12, ' ') + "0";
    std::erase_if(printed, [&](const std::string& line) {
        return line.rfind("PAGE ", 0) == 0 || line.rfind("BIG REPORT", 0) == 0 ||
               (line.size() > 52 && line.substr(line.size() - 52) == zero_sums + zero_sums + zero_sums + zero_sums);
    });
    return printed;
}

// The folders of the programs, removed when the process ends (each holds
// two report files of some 60 MB).
struct Folders {
    std::map<int, fs::path> by_levels;
    ~Folders() {
        for (const auto& [levels, dir] : by_levels)
            if (!dir.empty()) fs::remove_all(dir);
    }
};

// The folder of the two programs for `levels` control levels, made once:
// empty when a step fails or the two print different lines.
const fs::path& workdir(int levels, std::string& failure) {
    static Folders folders;
    std::map<int, fs::path>& dirs = folders.by_levels;
    static std::map<int, std::string> failures;
    if (!dirs.count(levels)) {
        fs::path d = fs::temp_directory_path() /
                     ("ybrw-report-bench-" + std::to_string(getpid()) + "-" + std::to_string(levels));
        fs::create_directories(d);
        std::ofstream(d / "big.cob") << program(levels);
        std::string& why = failures[levels];
        if (spawn({QV_YBRW, "--input", "big.cob", "--output", "big.cbl", "--listing", "big.lst"}, d) != 0)
            why = "ybrw failed";
        else if (spawn({"cobc", "-x", "-O2", "-I", std::string(QV_SUPPORT_DIR), "-o", "generated", "big.cbl"}, d) != 0)
            why = "cobc failed on the generated program";
        else if (spawn({"cobc", "-x", "-O2", "-o", "cobcrw", "big.cob"}, d) != 0)
            why = "cobc failed on the original source";
        else if (spawn({(d / "generated").string()}, d) != 0)
            why = "the generated program failed";
        else {
            std::vector<std::string> ours = printed_lines(d / "report.out");
            if (spawn({(d / "cobcrw").string()}, d) != 0)
                why = "the program of cobc's report writer failed";
            else if (ours != printed_lines(d / "report.out"))
                why = "the two programs print different lines";
        }
        dirs[levels] = why.empty() ? d : fs::path();
        if (!why.empty()) fs::remove_all(d);
    }
    failure = failures[levels];
    return dirs[levels];
}

void run(benchmark::State& state, const char* program_name) {
    std::string failure;
    const fs::path& dir = workdir(int(state.range(0)), failure);
    if (dir.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (spawn({(dir / program_name).string()}, dir, &seconds) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Generated(benchmark::State& state) { run(state, "generated"); }
void BM_CobcReportWriter(benchmark::State& state) { run(state, "cobcrw"); }
BENCHMARK(BM_Generated)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CobcReportWriter)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
