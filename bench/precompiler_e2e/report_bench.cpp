// A whole report printing 1,000,000 DETAIL lines on 60-line pages, with a
// CONTROL FOOTING of four sums at every control level and FINAL: the program
// ybrw generates from the source (its support routines called as modules)
// side by side with the same source compiled by cobc's own report writer.
//
// Both programs are built and run as a user builds and runs them (README,
// "Compiling a generated report program"): `cobc -x` with cobc's default
// options (no -O2: cobc then compiles its C without optimisation, which slows
// the generated program's own statements more than cobc's report writer,
// whose work is in its run-time library), COB_LIBRARY_PATH naming the
// support modules, the report written to a file of the program's folder.
// Each pair runs the two programs one after the other, in turn first, so
// that a change of the machine's load falls on both; the figures are the
// medians of the processor times (user and system) of each program's
// process and of the pair ratios.
//
// The second argument is the report file's organization: 0 LINE SEQUENTIAL;
// 1 none given, so the file is record sequential. cobc's own report writer
// writes its report files as line sequential files whatever the SELECT says;
// the generated program writes the file the SELECT declares, and libcob
// writes a record sequential file with a system call per record and per
// advancing, unbuffered (some 2,000,000 calls here): that case measures what
// a program without ORGANIZATION costs.
//
// The two programs must print the same details and footings. cobc pads its
// pages with blank lines instead of form feeds, so blank lines, form feeds,
// carriage returns and trailing blanks are left out of the check; and cobc
// 3.1.2's report writer prints, after a break of two levels at once, one more
// footing of the minor level with the new control value and sums of zero,
// which moves its later page breaks a line: footings whose four sums are zero
// (this report has none) and the page headings and footings are left out
// too.
//
//   precompiler_report_bench [--benchmark_...]
//
// BM_ReportPair/<n>/<organization>, n control levels below FINAL (3 and 4):
// its time is the generated program's; the counters generated_s and
// cobc_rw_s are the two medians, ratio the median of cobc's report writer's
// time over the generated program's (the aim: at least 2 with 4 levels).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/cobol_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Source lines in area A and area B.
constexpr auto a = qvbench::area_a;
constexpr auto b = qvbench::area_b;

// Controls C1 (major) to C<levels> change every 10^(6-i) details; the four
// amounts are the last 1 to 4 digits of the detail number. `organization`:
// 0 LINE SEQUENTIAL, 1 none given.
std::string program(int levels, int organization) {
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
                    (organization == 0
                         ? b("SELECT PRN ASSIGN TO \"report.out\"") + b("    ORGANIZATION IS LINE SEQUENTIAL.")
                         : b("SELECT PRN ASSIGN TO \"report.out\".")) +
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
    std::map<std::pair<int, int>, fs::path> by_case;
    ~Folders() {
        for (const auto& [key, dir] : by_case)
            if (!dir.empty()) fs::remove_all(dir);
    }
};

// The folder of the two programs for `levels` control levels and the file
// `organization`, made once: empty when a step fails or the two print
// different lines.
const fs::path& workdir(int levels, int organization, std::string& failure) {
    static Folders folders;
    std::map<std::pair<int, int>, fs::path>& dirs = folders.by_case;
    static std::map<std::pair<int, int>, std::string> failures;
    const std::pair<int, int> key{levels, organization};
    if (!dirs.count(key)) {
        fs::path d = fs::temp_directory_path() / ("ybrw-report-bench-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(levels) + "-" + std::to_string(organization));
        fs::create_directories(d);
        std::ofstream(d / "big.cob") << program(levels, organization);
        std::string& why = failures[key];
        // cobc's default options on both sides, as a user compiles them.
        if (spawn({QV_YBRW, "--input", "big.cob", "--output", "big.cbl", "--listing", "big.lst"}, d) != 0)
            why = "ybrw failed";
        else if (spawn({"cobc", "-x", "-I", std::string(QV_SUPPORT_DIR), "-o", "generated", "big.cbl"}, d) != 0)
            why = "cobc failed on the generated program";
        else if (spawn({"cobc", "-x", "-o", "cobcrw", "big.cob"}, d) != 0)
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
        dirs[key] = why.empty() ? d : fs::path();
        if (!why.empty()) fs::remove_all(d);
    }
    failure = failures[key];
    return dirs[key];
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One pair per iteration: both programs, the first of them in turn.
void BM_ReportPair(benchmark::State& state) {
    std::string failure;
    const fs::path& dir = workdir(int(state.range(0)), int(state.range(1)), failure);
    if (dir.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> ours, theirs, ratios;
    bool generated_first = true;
    for (auto _ : state) {
        double seconds[2] = {0, 0};  // generated, cobc's report writer
        for (int k = 0; k < 2; ++k) {
            const bool generated = (k == 0) == generated_first;
            if (spawn({(dir / (generated ? "generated" : "cobcrw")).string()}, dir, &seconds[generated ? 0 : 1]) !=
                0) {
                state.SkipWithError("a program failed");
                return;
            }
        }
        generated_first = !generated_first;
        ours.push_back(seconds[0]);
        theirs.push_back(seconds[1]);
        ratios.push_back(seconds[0] > 0 ? seconds[1] / seconds[0] : 0);
        state.SetIterationTime(seconds[0]);
    }
    state.counters["generated_s"] = median(ours);
    state.counters["cobc_rw_s"] = median(theirs);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_ReportPair)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
