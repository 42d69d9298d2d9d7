// The end-to-end report programs with their report code mutated: a token of
// the REPORT SECTION, of a report file's SELECT or FD entry or of a report
// statement (INITIATE, GENERATE, TERMINATE, SUPPRESS, OPEN and CLOSE of a
// report file) dropped, doubled or swapped with the next one, or such a line
// cut. Each mutant either gets an error at the mutated line (or one of the
// two after it, where a clause cut short is found) and ybrw ends with status
// 1 or 2, or ybrw accepts it, cobc compiles the output, the run ends
// normally and, in a program without DECLARATIVES, the program's own items
// end as they end in the unmutated program (no report statement or report
// description changes them). A statement cut short (OPEN without its report
// file) may fail or change items as the program would without it.
//
// The seeded sample is part of the tests; the long run is
//
//   precompiler_mutate_tests --report-code --programs=5000 [--first-seed=1] [--jobs=8] [--keep=DIR]
#include "tests/precompiler_mutate/report_code.h"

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
#include <thread>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace mutate {

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

enum class Region { ReportSection, FileEntry, Statement };
const char* region_name(Region r) {
    return r == Region::ReportSection ? "REPORT SECTION" : r == Region::FileEntry ? "SELECT or FD" : "statement";
}

constexpr int kSeededMutants = 48;
constexpr int kShards = 6;
constexpr int kTimeLimit = 60;  // seconds for each of ybrw, cobc and the run

Lines split(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string join(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

bool comment(const std::string& line) { return line.size() > 6 && (line[6] == '*' || line[6] == '/'); }

// The words of a line's program text (columns 8 to 72) and where each begins.
std::vector<std::pair<size_t, std::string>> tokens(const std::string& line) {
    std::vector<std::pair<size_t, std::string>> words;
    const size_t end = std::min<size_t>(line.size(), 72);
    for (size_t at = 7; at < end;) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        size_t stop = at;
        if (line[at] == '"') {  // a literal is one token, blanks and all
            stop = line.find('"', at + 1);
            stop = stop == std::string::npos || stop >= end ? end : stop + 1;
        }
        stop = std::min(line.find(' ', stop), end);
        words.push_back({at, line.substr(at, stop - at)});
        at = stop;
    }
    return words;
}

bool has_word(const std::string& line, const std::string& word) {
    for (const auto& [at, w] : tokens(line)) {
        std::string t = w;
        if (!t.empty() && t.back() == '.') t.pop_back();
        if (t == word) return true;
    }
    return false;
}

struct Program {
    std::string name;
    std::string text;          // with the item display before STOP RUN (when items are compared)
    std::string printer_file;  // LASER.RWP
    std::vector<size_t> report_lines;  // indices of the lines of report code
    bool compare_items = false;
};

// The lines of report code: the REPORT SECTION, the SELECT and FD entries of
// the files that have reports, and the report statements.
std::vector<size_t> report_code(const Lines& lines) {
    std::set<std::string> files;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (comment(lines[i]) || !has_word(lines[i], "FD")) continue;
        const auto words = tokens(lines[i]);
        std::string name = words.size() > 1 ? words[1].second : "";
        if (!name.empty() && name.back() == '.') name.pop_back();
        for (size_t j = i; j < lines.size() && j < i + 8; ++j) {
            if (has_word(lines[j], "REPORT") || has_word(lines[j], "REPORTS")) files.insert(name);
            if (lines[j].find('.') != std::string::npos && j > i) break;
        }
    }
    std::vector<size_t> code;
    bool report = false, procedure = false;
    auto entry = [&](size_t i) {  // an entry from line i through its period
        for (size_t j = i; j < lines.size(); ++j) {
            code.push_back(j);
            if (tokens(lines[j]).size() && tokens(lines[j]).back().second.back() == '.') return;
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (comment(l)) continue;
        if (l.find("PROCEDURE DIVISION") != std::string::npos) report = false, procedure = true;
        if (report) code.push_back(i);
        if (l.find("REPORT SECTION") != std::string::npos) report = true;
        const auto words = tokens(l);
        if (words.size() >= 2 && (words[0].second == "SELECT" || words[0].second == "FD")) {
            std::string name = words[1].second;
            if (!name.empty() && name.back() == '.') name.pop_back();
            if (files.count(name)) entry(i);
        }
        if (!procedure) continue;
        bool statement = false;
        for (const char* verb : {"INITIATE", "GENERATE", "TERMINATE", "SUPPRESS"}) statement = statement || has_word(l, verb);
        if (has_word(l, "OPEN") || has_word(l, "CLOSE"))
            for (const std::string& f : files) statement = statement || has_word(l, f);
        if (statement) code.push_back(i);
    }
    std::sort(code.begin(), code.end());
    code.erase(std::unique(code.begin(), code.end()), code.end());
    return code;
}

// The program's own items (its WORKING-STORAGE 01 and 77 entries) shown
// before each STOP RUN, in a program of one PROGRAM-ID without DECLARATIVES.
bool show_items(Lines& lines) {
    const std::string text = join(lines);
    size_t ids = 0;
    for (size_t at = text.find("PROGRAM-ID"); at != std::string::npos; at = text.find("PROGRAM-ID", at + 1)) ++ids;
    if (ids != 1 || text.find("DECLARATIVES") != std::string::npos) return false;
    static const std::regex item(R"(^ {7} *(01|77) +([A-Za-z0-9][A-Za-z0-9-]*)[ .])");
    std::vector<std::string> items;
    bool working = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (comment(l)) continue;
        if (l.find("SECTION.") != std::string::npos || l.find("DIVISION") != std::string::npos)
            working = l.find("WORKING-STORAGE SECTION") != std::string::npos;
        std::smatch m;
        if (!working || !std::regex_search(l, m, item) || m[2] == "FILLER") continue;
        // A table at level 01 is not shown: a DISPLAY of it needs a subscript.
        bool table = false;
        for (size_t k = i; k < lines.size() && !table; ++k) {
            table = has_word(lines[k], "OCCURS");
            const auto words = tokens(lines[k]);
            if (!words.empty() && words.back().second.back() == '.') break;
        }
        if (!table) items.push_back(m[2]);
    }
    // An item that gives a page region (LAST DETAIL W-LD) is the report
    // writer's to correct when it lies outside the page: left out.
    std::set<std::string> regions;
    bool report = false;
    for (const std::string& l : lines) {
        if (comment(l)) continue;
        report = report || l.find("REPORT SECTION") != std::string::npos;
        if (l.find("PROCEDURE DIVISION") != std::string::npos) break;
        const auto words = tokens(l);
        for (size_t k = 0; report && k + 1 < words.size(); ++k)
            for (const char* w : {"DETAIL", "FOOTING", "HEADING", "LIMIT"})
                if (words[k].second == w) {
                    std::string name = words[k + 1].second;
                    if (!name.empty() && name.back() == '.') name.pop_back();
                    regions.insert(name);
                }
    }
    items.erase(std::remove_if(items.begin(), items.end(), [&](const std::string& i) { return regions.count(i) != 0; }),
                items.end());
    if (items.empty()) return false;
    bool shown = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto words = tokens(lines[i]);
        if (comment(lines[i]) || words.size() < 2 || words[0].second != "STOP" || words[1].second.rfind("RUN", 0) != 0)
            continue;
        Lines displays;
        for (const std::string& name : items) displays.push_back("           DISPLAY \"MUT-ITEM \" " + name);
        lines.insert(lines.begin() + static_cast<long>(i), displays.begin(), displays.end());
        i += displays.size();
        shown = true;
    }
    return shown;
}

const std::vector<Program>& programs() {
    static const std::vector<Program> all = [] {
        std::vector<Program> found;
        for (const auto& file : fs::directory_iterator(QV_REPORT_CASES)) {
            if (file.path().extension() != ".cob") continue;
            Program p;
            p.name = file.path().stem().string();
            const std::string text = qvtest::read_file(file.path());
            // Tokens are read from the fixed format's columns 8 to 72.
            if (text.find(">>SOURCE") != std::string::npos || text.find(">>source") != std::string::npos) continue;
            Lines lines = split(text);
            p.compare_items = show_items(lines);
            p.text = join(lines);
            p.report_lines = report_code(lines);
            fs::path rwp = file.path();
            rwp.replace_extension(".rwp");
            if (fs::exists(rwp)) p.printer_file = qvtest::read_file(rwp);
            if (!p.report_lines.empty()) found.push_back(std::move(p));
        }
        std::sort(found.begin(), found.end(), [](const Program& a, const Program& b) { return a.name < b.name; });
        return found;
    }();
    return all;
}

struct Mutant {
    const Program* program = nullptr;
    std::string text;
    size_t line = 0;   // the mutated line (from 1)
    std::string said;  // the mutation made
    Region region = Region::ReportSection;
    // A word of a statement taken out (its verb, or a report file of an
    // OPEN): the program then does what it does without it.
    bool statement_cut = false;
    // The line's report verb is gone, or only the words before it (the
    // plain COBOL around the report statement) changed: what is left is
    // plain COBOL, which ybrw passes on for cobc to judge.
    bool plain_cobol_left = false;
    // An OPEN or CLOSE in a source of several programs, where a file may be
    // a GLOBAL file of a containing program that ybrw does not see.
    bool contained_file_list = false;
};

constexpr const char* kReportVerbs[] = {"INITIATE", "GENERATE", "TERMINATE", "SUPPRESS", "OPEN", "CLOSE"};

// The words of a line from its first report verb on, periods taken off.
std::vector<std::string> report_words(const std::string& line) {
    std::vector<std::string> words;
    for (const auto& [column, word] : tokens(line)) {
        std::string w = word;
        if (!w.empty() && w.back() == '.') w.pop_back();
        const bool verb = std::find_if(std::begin(kReportVerbs), std::end(kReportVerbs),
                                       [&](const char* v) { return w == v; }) != std::end(kReportVerbs);
        if (verb || !words.empty()) words.push_back(w);
    }
    return words;
}

// Where a line of report code stands.
Region region_of(const Lines& lines, size_t at) {
    bool report = false;
    for (size_t i = 0; i < at; ++i) {
        if (lines[i].find("REPORT SECTION") != std::string::npos && !comment(lines[i])) report = true;
        if (lines[i].find("PROCEDURE DIVISION") != std::string::npos) return Region::Statement;
    }
    return report ? Region::ReportSection : Region::FileEntry;
}

Mutant mutant(uint64_t number) {
    std::mt19937_64 random(number * 0x9e3779b97f4a7c15ull);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const Program& p = programs()[pick(programs().size())];
    Lines lines = split(p.text);
    const size_t at = p.report_lines[pick(p.report_lines.size())];
    std::string& line = lines[at];
    const auto words = tokens(line);
    Mutant m{&p, "", at + 1, ""};
    const int kind = words.empty() ? 3 : static_cast<int>(pick(4));
    const size_t w = words.empty() ? 0 : pick(words.size());
    switch (kind) {
        case 0:
            m.said = "token " + words[w].second + " dropped";
            line.erase(words[w].first, words[w].second.size());
            break;
        case 1:
            m.said = "token " + words[w].second + " doubled";
            line.insert(words[w].first, words[w].second + " ");
            break;
        case 2:
            if (w + 1 < words.size()) {
                m.said = "tokens " + words[w].second + " and " + words[w + 1].second + " swapped";
                const std::string swapped = words[w + 1].second + " " + words[w].second;
                line.replace(words[w].first, words[w + 1].first + words[w + 1].second.size() - words[w].first, swapped);
                break;
            }
            [[fallthrough]];
        default: {
            const size_t column = 7 + pick(std::max<size_t>(1, std::min<size_t>(line.size(), 72) - 7));
            m.said = "line cut after column " + std::to_string(column);
            line.resize(column);
        }
    }
    // A doubled token may push the line past column 72: the text there is
    // not program text, so the mutant would be another one.
    if (line.size() > 72 && line.find_last_not_of(' ', 71) != std::string::npos) line.resize(72);
    m.text = join(lines);
    m.region = region_of(split(p.text), at);
    if (m.region == Region::Statement) {
        const std::string written = split(p.text)[at];
        for (const auto& [column, word] : tokens(written)) {
            std::string w = word;
            if (!w.empty() && w.back() == '.') w.pop_back();
            m.statement_cut = m.statement_cut || !has_word(line, w);
        }
        const std::vector<std::string> before = report_words(written), after = report_words(line);
        m.plain_cobol_left = after.empty() || before == after;
        m.contained_file_list = p.text.find("PROGRAM-ID") != p.text.rfind("PROGRAM-ID") &&
                                (has_word(written, "OPEN") || has_word(written, "CLOSE"));
    }
    m.said = std::string(region_name(m.region)) + " line " + std::to_string(m.line) + ": " + m.said;
    return m;
}

struct Run {
    bool ok = false;          // ybrw, cobc and the run went through
    bool translated = false;  // ybrw went through (cobc or the run may still fail)
    std::string items;        // the MUT-ITEM lines it displayed
    std::string failure;
    int ybrw_status = 0;
    std::string ybrw_err;
};

std::string item_lines(const std::string& out) {
    std::string items;
    for (const std::string& l : split(out))
        if (l.rfind("MUT-ITEM ", 0) == 0) items += l + "\n";
    return items;
}

Run run_through(const std::string& text, const Program& p, const fs::path& dir) {
    Run r;
    fs::create_directories(dir);
    qvtest::write_file(dir / "m.cob", text);
    if (!p.printer_file.empty()) qvtest::write_file(dir / "LASER.RWP", p.printer_file);
    const std::string limit = std::to_string(kTimeLimit);
    auto y = qvtest::run({"/usr/bin/timeout", limit, (qvtest::binary_dir() / "ybrw").string(), "--input", "m.cob",
                          "--output", "m.cbl", "--listing", "m.lst"},
                         {{"SOURCE_DATE_EPOCH", "1700000000"}}, dir);
    r.ybrw_status = y.exit_code;
    r.ybrw_err = y.err;
    for (const char* crash : {"Sanitizer", "runtime error:", "abort:"})
        if (y.err.find(crash) != std::string::npos) r.failure = "ybrw crashed or aborted:\n" + y.err;
    if (y.exit_code < 0 || y.exit_code > 2) r.failure = "ybrw ended with status " + std::to_string(y.exit_code) + ":\n" + y.err;
    if (!r.failure.empty() || y.exit_code != 0) return r;
    r.translated = true;
    const fs::path support = qvtest::library_dir() / "tq2support";
    auto c = qvtest::run({"/usr/bin/timeout", limit, "/usr/bin/cobc", "-x", "-I", support.string(), "-o", "m", "m.cbl"},
                         {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir);
    if (c.exit_code != 0) {
        r.failure = "ybrw accepted it, cobc refused its output:\n" + c.out + c.err;
        return r;
    }
    auto run = qvtest::run({"/usr/bin/timeout", limit, (dir / "m").string()},
                           {{"COB_LIBRARY_PATH", (support / "modules").string()}}, dir);
    if (run.exit_code != 0) {
        r.failure = "the run ended with status " + std::to_string(run.exit_code) + ":\n" + run.out + run.err;
        return r;
    }
    r.ok = true;
    r.items = item_lines(run.out);
    return r;
}

// The unmutated program's run, once per program.
const Run& original(const Program& p, const fs::path& dir) {
    static std::mutex mutex;
    static std::map<std::string, Run> runs;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = runs.find(p.name); it != runs.end()) return it->second;
    }
    Run r = run_through(p.text, p, dir / "original");
    std::lock_guard<std::mutex> lock(mutex);
    return runs.emplace(p.name, std::move(r)).first->second;
}

// Whether ybrw's diagnostics include one at `line`, at the line before (an
// entry that the mutated words run into) or at one of the two after it (a
// clause cut short, found at the next word).
bool diagnostic_near(const std::string& err, size_t line) {
    static const std::regex diagnostic(R"(^m\.cob:([0-9]+): (warning|error|severe error): )");
    for (const std::string& l : split(err)) {
        std::smatch m;
        if (!std::regex_search(l, m, diagnostic)) continue;
        const size_t at = std::stoul(m[1]);
        if (at + 1 >= line && at <= line + 2) return true;
    }
    return false;
}

}  // namespace

// Findings that wait for a mend (their kinds): counted by the seeded sample,
// listed by the long run.
const char* awaiting_kind(const Mutant& m, const std::string& finding) {
    if (finding.rfind("ybrw refused it, but with no diagnostic at its line", 0) == 0)
        return "refused, diagnosed only at the lines it affects";
    if (finding.rfind("ybrw accepted it, cobc refused", 0) != 0) return nullptr;
    switch (m.region) {
        case Region::FileEntry: return nullptr;
        case Region::Statement:
            if (m.plain_cobol_left) return "report statement: its verb cut or only the plain COBOL around it changed";
            if (m.contained_file_list) return "OPEN or CLOSE in a source of several programs: files left to cobc";
            return nullptr;
        default: return "REPORT SECTION: accepted, cobc refuses the output";
    }
}

std::string check_report_code(uint64_t number, const fs::path& dir, std::string* awaiting) {
    const Mutant m = mutant(number);
    const Program& p = *m.program;
    const Run& before = original(p, dir);
    const Run after = run_through(m.text, p, dir / "mutant");
    auto found = [&](const std::string& why) {
        return "mutant " + std::to_string(number) + " (" + p.name + ", " + m.said + "): " + why;
    };
    if (!after.failure.empty()) {
        // A program whose original does not run here is checked up to ybrw.
        if (!before.ok && after.translated) return "";
        // A statement cut short (OPEN without the report file) leaves a
        // program that fails as it would fail without it.
        if (m.statement_cut && after.failure.rfind("the run ended", 0) == 0) return "";
        if (const char* kind = awaiting_kind(m, after.failure); kind != nullptr && awaiting != nullptr)
            *awaiting = kind;
        return found(after.failure);
    }
    if (after.ybrw_status != 0) {
        if (diagnostic_near(after.ybrw_err, m.line)) return "";
        const std::string why = "ybrw refused it, but with no diagnostic at its line:\n" + after.ybrw_err;
        if (const char* kind = awaiting_kind(m, why); kind != nullptr && awaiting != nullptr) *awaiting = kind;
        return found(why);
    }
    if (p.compare_items && before.ok && !m.statement_cut && after.items != before.items)
        return found("the program's items end otherwise than unmutated:\n" + after.items + "unmutated:\n" + before.items);
    return "";
}

int report_code_long_run(int programs_to_try, uint64_t first, int jobs, const std::string& keep) {
    qvtest::TempDir temp;
    const fs::path base = keep.empty() ? temp.path() : fs::path(keep);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::vector<uint64_t> failed;
    std::map<std::string, std::vector<uint64_t>> awaiting;  // kind -> mutants
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (int i; (i = next++) < programs_to_try;) {
                const uint64_t number = first + static_cast<uint64_t>(i);
                const fs::path dir = base / std::to_string(number);
                std::string kind;
                const std::string finding = check_report_code(number, dir, &kind);
                if (keep.empty()) fs::remove_all(dir / "mutant");
                if (finding.empty()) continue;
                std::lock_guard<std::mutex> lock(mutex);
                std::fprintf(stderr, "%s\n", finding.c_str());
                if (!kind.empty()) awaiting[kind].push_back(number);
                else failed.push_back(number);
            }
        });
    for (std::thread& t : threads) t.join();
    std::sort(failed.begin(), failed.end());
    std::printf("%d report code mutants of %zu programs tried, %zu failed\n", programs_to_try, programs().size(),
                failed.size());
    for (auto& [kind, numbers] : awaiting) {
        std::sort(numbers.begin(), numbers.end());
        std::printf("  awaiting mend, %s: %zu, first %llu\n", kind.c_str(), numbers.size(),
                    static_cast<unsigned long long>(numbers.front()));
    }
    if (!failed.empty()) {
        std::printf("failed seeds:");
        for (uint64_t n : failed) std::printf(" %llu", static_cast<unsigned long long>(n));
        std::printf("\n");
    }
    return failed.empty() ? 0 : 1;
}

// The report code of a program: its REPORT SECTION, the report file's
// SELECT and FD, and the report statements; not its other files or verbs.
TEST(ReportCode, IsTheReportSectionTheReportFilesAndStatements) {
    const Lines lines = split(
        "       FILE-CONTROL.\n"                                // 1
        "           SELECT PRN ASSIGN TO \"r.out\"\n"          // 2
        "               ORGANIZATION IS LINE SEQUENTIAL.\n"     // 3
        "           SELECT IN-F ASSIGN TO \"in\".\n"            // 4
        "       FILE SECTION.\n"                                // 5
        "       FD  PRN\n"                                      // 6
        "           REPORT IS R.\n"                             // 7
        "       FD  IN-F.\n"                                    // 8
        "       01  IN-REC PIC X.\n"                            // 9
        "       REPORT SECTION.\n"                              // 10
        "       RD  R.\n"                                       // 11
        "       01  D TYPE DETAIL LINE PLUS 1.\n"               // 12
        "       PROCEDURE DIVISION.\n"                          // 13
        "           OPEN INPUT IN-F OUTPUT PRN.\n"              // 14
        "           INITIATE R\n"                               // 15
        "           MOVE 1 TO X\n"                              // 16
        "           GENERATE D.\n"                              // 17
        "           CLOSE IN-F.\n");                            // 18
    EXPECT_EQ(report_code(lines), (std::vector<size_t>{1, 2, 5, 6, 10, 11, 13, 14, 16}));
}

// The items shown before STOP RUN are those a DISPLAY takes as they stand:
// a table at level 01 (its OCCURS on the entry's first line or a later one)
// would need a subscript, and cobc would refuse the unmutated program.
TEST(ReportCode, ShowsTheItemsButTables) {
    Lines lines = split(
        "       PROGRAM-ID. P.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  W-X          PIC 9 VALUE 1.\n"
        "       01  W-V          PIC 999 OCCURS 3.\n"
        "       01  W-T          PIC 999\n"
        "               OCCURS 2.\n"
        "       01  W-G.\n"
        "           02  W-E      PIC 9 OCCURS 2.\n"
        "       PROCEDURE DIVISION.\n"
        "           STOP RUN.\n");
    ASSERT_TRUE(show_items(lines));
    EXPECT_EQ(join(Lines(lines.begin() + 9, lines.end())),
              "           DISPLAY \"MUT-ITEM \" W-X\n"
              "           DISPLAY \"MUT-ITEM \" W-G\n"
              "           STOP RUN.\n");
}

class ReportCodeMutants : public ::testing::TestWithParam<int> {};

TEST_P(ReportCodeMutants, AreRefusedAtTheirLineOrRunAndLeaveTheItems) {
    qvtest::TempDir dir;
    for (int n = 1 + GetParam(); n <= kSeededMutants; n += kShards) {
        std::string awaiting;
        const std::string finding = check_report_code(static_cast<uint64_t>(n), dir / std::to_string(n), &awaiting);
        if (awaiting.empty()) {
            EXPECT_EQ(finding, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, ReportCodeMutants, ::testing::Range(0, kShards));

}  // namespace mutate
