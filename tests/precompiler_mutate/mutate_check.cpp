// Valid report programs mutated at random, run through ybrw. Whatever the
// source, ybrw must end with its diagnostics and a status of 0, 1 or 2:
// never an abort (status 3), a crash, a sanitizer report or a run past its
// time; and every diagnostic it writes names a line of the file it is about
// (a real line, from 1 to the source's last line).
//
// The programs mutated are the end-to-end report cases and a small program
// with COPY members and REPLACE. A mutation drops, doubles, swaps or cuts a
// line, drops or repeats a word, or moves a clause of the REPORT SECTION to
// another entry; each program gets one to three of them.
//
// The seeded run is part of the tests. A longer run is the same binary with
// an option:
//
//   precompiler_mutate_tests --programs=20000 [--first-seed=1] [--jobs=8] [--keep=DIR]
//
// with --report-code it runs the mutants of report code instead
// (report_code.cpp), each through cobc and the run too.
//
// prints how many programs it tried and the seed and finding of every
// failure; `--programs=1 --first-seed=S --keep=DIR` replays one and leaves
// its folder in DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/precompiler_mutate/report_code.h"
#include "tests/support/cobol.h"
#include "tests/support/long_run.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kSeededPrograms = 120;
constexpr int kShards = 6;
// Seconds a run of ybrw may take: far above its usual tenth of a second,
// also under a sanitizer on a loaded machine.
constexpr int kTimeLimit = 60;

// A program of the kind COPY and REPLACE serve, with its two members.
const char kCopyProgram[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. MUTCOPY.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT PRN ASSIGN TO \"report.out\".\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  PRN REPORT IS R1.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       COPY MUTWS REPLACING ==:P:== BY ==W==.\n"
    "       REPLACE ==TOTAL-LINE== BY ==TL==.\n"
    "       REPORT SECTION.\n"
    "       RD  R1 CONTROL IS W-K PAGE LIMIT 20 HEADING 1\n"
    "           FIRST DETAIL 3 LAST DETAIL 18.\n"
    "       01  TYPE PAGE HEADING LINE 1.\n"
    "           02  COLUMN 1 PIC X(6) VALUE \"TITLE \".\n"
    "       01  D1 TYPE DETAIL LINE PLUS 1.\n"
    "       COPY MUTLINE.\n"
    "       01  TOTAL-LINE TYPE CONTROL FOOTING W-K LINE PLUS 2.\n"
    "           02  COLUMN 1 PIC ZZ9 SUM W-A.\n"
    "       REPLACE OFF.\n"
    "       PROCEDURE DIVISION.\n"
    "           OPEN OUTPUT PRN.\n"
    "           INITIATE R1.\n"
    "           PERFORM 3 TIMES\n"
    "               ADD 1 TO W-A\n"
    "               GENERATE D1\n"
    "           END-PERFORM.\n"
    "           TERMINATE R1.\n"
    "           CLOSE PRN.\n"
    "           STOP RUN.\n";
const char kCopyWorking[] =
    "       01  :P:-A        PIC 99 VALUE 0.\n"
    "       01  :P:-K        PIC X VALUE \"K\".\n";
const char kCopyLine[] =
    "           02  COLUMN 1 PIC 99 SOURCE W-A.\n"
    "           02  COLUMN 5 PIC X VALUE \"*\".\n";

struct Seed {
    std::string name;
    std::string text;
    std::string printer_file;  // LASER.RWP beside it, when the case has one
};

// The programs mutated: every end-to-end report case, then the COPY program.
const std::vector<Seed>& seeds() {
    static const std::vector<Seed> all = [] {
        std::vector<Seed> found;
        for (const auto& entry : fs::directory_iterator(QV_REPORT_CASES)) {
            if (entry.path().extension() != ".cob") continue;
            fs::path rwp = entry.path();
            rwp.replace_extension(".rwp");
            found.push_back({entry.path().stem().string(), qvtest::read_file(entry.path()),
                             fs::exists(rwp) ? qvtest::read_file(rwp) : std::string()});
        }
        std::sort(found.begin(), found.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
        found.push_back({"copy_replace", kCopyProgram, ""});
        return found;
    }();
    return all;
}

Lines lines_of(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of a line's program text (columns 8 to 72) with where each begins.
std::vector<std::pair<size_t, std::string>> words_of(const std::string& line) {
    std::vector<std::pair<size_t, std::string>> words;
    const size_t end = std::min<size_t>(line.size(), 72);
    for (size_t at = 7; at < end;) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        size_t stop = line.find(' ', at);
        if (stop == std::string::npos || stop > end) stop = end;
        words.push_back({at, line.substr(at, stop - at)});
        at = stop;
    }
    return words;
}

bool clause_word(std::string word) {
    static const std::set<std::string> words = {
        "LINE", "LINES", "COLUMN", "COL", "PIC", "PICTURE", "SOURCE", "VALUE", "SUM", "PRESENT", "ABSENT",
        "GROUP", "TYPE", "NEXT", "OCCURS", "STEP", "VARYING", "RESET", "BLANK", "JUSTIFIED", "JUST", "SIGN",
        "STYLE", "PAGE", "CONTROL", "CONTROLS", "CODE", "FOOTING", "HEADING", "FIRST", "LAST", "MULTIPLE",
        "FORMAT", "UPON", "DEPENDING", "ROUNDED", "FUNCTION", "FIXED", "MODE", "REPORT", "REPORTS"};
    if (!word.empty() && word.back() == '.') word.pop_back();
    return words.count(word) != 0;
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : random_(seed) {}

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    void mutate(Lines& lines, std::string& said) {
        if (lines.size() < 2) return;
        const size_t at = pick(lines.size());
        switch (pick(7)) {
            case 0:
                said += "line " + std::to_string(at + 1) + " dropped; ";
                lines.erase(lines.begin() + static_cast<long>(at));
                break;
            case 1:
                said += "line " + std::to_string(at + 1) + " doubled; ";
                lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
                break;
            case 2: {
                const size_t other = pick(lines.size());
                said += "lines " + std::to_string(at + 1) + " and " + std::to_string(other + 1) + " swapped; ";
                std::swap(lines[at], lines[other]);
                break;
            }
            case 3: {
                const size_t column = lines[at].empty() ? 0 : pick(lines[at].size());
                said += "line " + std::to_string(at + 1) + " cut at " + std::to_string(column) + "; ";
                lines[at].resize(column);
                break;
            }
            case 4:
            case 5: {
                const auto words = words_of(lines[at]);
                if (words.empty()) break;
                const auto& [where, word] = words[pick(words.size())];
                if (lines[at].size() + word.size() + 1 > 72 && pick(2) == 0) break;
                const bool drop = pick(2) == 0;
                said += "word " + word + " of line " + std::to_string(at + 1) + (drop ? " dropped; " : " repeated; ");
                if (drop) lines[at].erase(where, word.size());
                else lines[at].insert(where, word + " ");
                break;
            }
            case 6: move_clause(lines, said); break;
        }
    }

private:
    // A clause (a clause word and the words after it up to the next clause
    // word or the period) taken from one line of the REPORT SECTION and put
    // on a line of its own before the period of another entry.
    void move_clause(Lines& lines, std::string& said) {
        size_t first = 0, last = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("REPORT SECTION") != std::string::npos) first = i + 1;
            if (lines[i].find("PROCEDURE DIVISION") != std::string::npos && first) last = i;
        }
        if (last <= first + 1) return;
        const size_t from = first + pick(last - first);
        const auto words = words_of(lines[from]);
        std::vector<size_t> starts;
        for (size_t i = 0; i < words.size(); ++i)
            if (clause_word(words[i].second)) starts.push_back(i);
        if (starts.empty()) return;
        const size_t begin = starts[pick(starts.size())];
        size_t end = begin + 1;
        while (end < words.size() && !clause_word(words[end].second)) ++end;
        const size_t from_column = words[begin].first;
        size_t to_column = end < words.size() ? words[end].first : lines[from].size();
        std::string clause = lines[from].substr(from_column, to_column - from_column);
        while (!clause.empty() && (clause.back() == ' ' || clause.back() == '.')) clause.pop_back();
        if (clause.empty()) return;
        if (end == words.size() && lines[from].find('.', from_column) != std::string::npos) --to_column;
        lines[from].erase(from_column, to_column - from_column);
        std::vector<size_t> periods;
        for (size_t i = first; i < last; ++i) {
            const size_t dot = lines[i].find_last_not_of(' ');
            if (i != from && dot != std::string::npos && lines[i][dot] == '.') periods.push_back(i);
        }
        if (periods.empty()) return;
        const size_t to = periods[pick(periods.size())];
        lines[to].erase(lines[to].find_last_not_of(' '));
        lines.insert(lines.begin() + static_cast<long>(to) + 1, "               " + clause + ".");
        said += "clause " + clause + " of line " + std::to_string(from + 1) + " moved after line " +
                std::to_string(to + 1) + "; ";
    }

    std::mt19937_64 random_;
};

struct Mutant {
    const Seed* seed;
    std::string text;
    std::string said;  // the mutations made
};

Mutant mutant(uint64_t number) {
    Mutator m(number);
    const Seed& seed = seeds()[m.pick(seeds().size())];
    Lines lines = lines_of(seed.text);
    std::string said;
    for (size_t n = 1 + m.pick(3); n > 0; --n) m.mutate(lines, said);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return {&seed, text, said};
}

// What is wrong with ybrw's run on a mutant, or "" when nothing is.
std::string finding(const qvtest::RunResult& r, size_t source_lines) {
    if (r.exit_code == 124) return "ybrw ran past " + std::to_string(kTimeLimit) + " seconds";
    for (const char* crash : {"Sanitizer", "runtime error:", "abort:"})
        if (r.err.find(crash) != std::string::npos) return "ybrw crashed or aborted";
    if (r.exit_code < 0 || r.exit_code > 2) return "ybrw ended with status " + std::to_string(r.exit_code);
    static const std::regex diagnostic(R"(^(.*):(-?[0-9]+): (note|warning|error|severe error): )");
    for (const std::string& line : lines_of(r.err)) {
        std::smatch m;
        if (!std::regex_search(line, m, diagnostic)) continue;
        const long number = std::stol(m[2]);
        const bool main_source = m[1] == "m.cob";
        if (number < 1 || (main_source && number > static_cast<long>(source_lines)) || m[1] == "<source>")
            return "a diagnostic names no line of its file: " + line;
    }
    return "";
}

// Runs ybrw on mutant `number` in `dir`; the failure found, or "".
std::string check(uint64_t number, const fs::path& dir) {
    const Mutant m = mutant(number);
    fs::create_directories(dir);
    qvtest::write_file(dir / "m.cob", m.text);
    qvtest::write_file(dir / "MUTWS.cpy", kCopyWorking);
    qvtest::write_file(dir / "MUTLINE.cpy", kCopyLine);
    if (!m.seed->printer_file.empty()) qvtest::write_file(dir / "LASER.RWP", m.seed->printer_file);
    const auto r = qvtest::run({"/usr/bin/timeout", std::to_string(kTimeLimit),
                                (qvtest::binary_dir() / "ybrw").string(), "--input", "m.cob", "--output", "m.cbl",
                                "--listing", "m.lst"},
                               {{"SOURCE_DATE_EPOCH", "1700000000"}}, dir);
    const std::string found = finding(r, lines_of(m.text).size());
    if (found.empty()) return "";
    return "seed " + std::to_string(number) + " (" + m.seed->name + ": " + m.said + "): " + found + "\n" + r.err;
}

class MutatedPrograms : public ::testing::TestWithParam<int> {};

// Each shard checks every kShards-th mutant of the seeded run.
TEST_P(MutatedPrograms, EndWithTheirDiagnostics) {
    qvtest::TempDir dir;
    for (int n = 1 + GetParam(); n <= kSeededPrograms; n += kShards) {
        const fs::path folder = dir / std::to_string(n);
        EXPECT_EQ(check(static_cast<uint64_t>(n), folder), "");
        fs::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, MutatedPrograms, ::testing::Range(0, kShards));

// Mutants the long run found, reduced to the lines that still showed the
// fault: each ends with its diagnostics, every one at a line of the source.
struct ReducedMutant {
    const char* name;
    Lines lines;
};

const ReducedMutant kReduced[] = {
    // Cut off in the REPORT SECTION: a PRESENT WHEN and then statements
    // read as clauses of the entry, whose content is dropped while its
    // alternatives still hold a list of operands.
    {"cut_off_alternative_list",
     {"       RD  R2 PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2.", "       01  DL TYPE DETAIL LINE PLUS 1.",
      "           02  AMT COLUMN 1 PIC 99 SOURCE W-B OCCURS 3 STEP 3.",
      "           02  COLUMN 18 PIC X(3) VALUE \"BIG\" PRESENT WHEN AMT(3) > 5.", "           GENERATE DL IN R1.",
      "           MOVE 9 TO W-A(3)."}},
    {"cut_off_sum_alternative",
     {"       RD  R4", "               03  TOT COLUMN 3 PIC ZZ9 SUM AMT.",
      "               03  CT COLUMN 7 PIC Z9 SOURCE TOT PRESENT WHEN TOT > 5.",
      "               03  LC COLUMN 10 PIC Z9 SOURCE LINE-COUNTER.",
      "               03  SC COLUMN 16 PIC Z9 SUM W-A PRESENT WHEN TOT > 0.", "           INITIATE R4.",
      "           MOVE 7 TO W-A."}},
    {"cut_off_subscripted_source",
     {"       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18",
      "                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(R-H, 3).",
      "               03  COLUMN PLUS 1 PIC X VALUE \"Z\".",
      "               03  COLUMN PLUS 1 PIC X VALUE \"P\" PRESENT WHEN W-K = 1.", "       FD  PRN REPORT IS RPT.",
      "                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(3, 2)."}},
    // Two groups with one name and one LINE: the second is a group of its
    // own, and its diagnostics stand at its line.
    {"repeated_group_line",
     {"       RD  PR", "           PAGE LIMIT 8", "       01  D-B TYPE DETAIL LINE 6.",
      "       01  D-B TYPE DETAIL LINE 6."}},
    // A report described twice on a file with a STYLE: the file's STYLE is
    // read once, with the first description.
    {"repeated_report_file_style",
     {"       FD  PRN", "           STYLE UNDERLINE", "           REPORT IS SECOND-R.", "       RD  SECOND-R.",
      "       RD  SECOND-R."}},
};

class ReducedMutants : public ::testing::TestWithParam<ReducedMutant> {};

TEST_P(ReducedMutants, EndWithTheirDiagnostics) {
    qvtest::TempDir dir;
    std::string text;
    for (const std::string& line : GetParam().lines) text += line + "\n";
    qvtest::write_file(dir / "m.cob", text);
    const auto r = qvtest::run({"/usr/bin/timeout", std::to_string(kTimeLimit), (qvtest::binary_dir() / "ybrw").string(),
                                "--input", "m.cob", "--output", "m.cbl", "--listing", "m.lst"},
                               {{"SOURCE_DATE_EPOCH", "1700000000"}}, dir.path());
    EXPECT_EQ(finding(r, GetParam().lines.size()), "") << r.err;
}

INSTANTIATE_TEST_SUITE_P(Found, ReducedMutants, ::testing::ValuesIn(kReduced),
                         [](const ::testing::TestParamInfo<ReducedMutant>& info) {
                             return std::string(info.param.name);
                         });

// The long run: mutants from --first-seed on, tried by --jobs threads.
int long_run(int programs, uint64_t first, int jobs, const std::string& keep) {
    qvtest::TempDir temp;
    const fs::path base = keep.empty() ? temp.path() : fs::path(keep);
    std::atomic<int> next{0}, tried{0};
    std::mutex mutex;
    std::vector<uint64_t> failed;
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (int i; (i = next++) < programs;) {
                const uint64_t number = first + static_cast<uint64_t>(i);
                const fs::path dir = base / std::to_string(number);
                const std::string found = check(number, dir);
                ++tried;
                if (keep.empty()) fs::remove_all(dir);
                if (found.empty()) continue;
                std::lock_guard<std::mutex> lock(mutex);
                failed.push_back(number);
                std::fprintf(stderr, "%s\n", found.c_str());
            }
        });
    for (std::thread& t : threads) t.join();
    std::printf("%d mutated programs tried, %zu failed\n", tried.load(), failed.size());
    qvtest::print_failed_seeds(failed);
    return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const qvtest::LongRunOptions o = qvtest::long_run_options(argc, argv);
    const bool report_code = std::find_if(argv + 1, argv + argc, [](const char* a) {
                                 return std::string(a) == "--report-code";
                             }) != argv + argc;
    if (o.programs > 0 && report_code) return mutate::report_code_long_run(o.programs, o.first_seed, o.jobs, o.keep);
    if (o.programs > 0) return long_run(o.programs, o.first_seed, o.jobs, o.keep);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
