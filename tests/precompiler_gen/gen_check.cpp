// Random report programs through ybrw, cobc and the run. Each program must
// hold to the rule of accepted programs: ybrw ends with status 0, cobc
// compiles its output without an error, the run ends normally, no report
// statement changes an item of the program, and the report file prints the
// page the generator worked out from the program's model. Where cobc's own
// report writer takes the same source, its page must be the same too.
//
// The seeded run (a few hundred programs, in shards that ctest runs side by
// side, every sixth also run after layout changes, gen_layout.h) is part of
// the tests. A longer run is the same binary with an option:
//
//   precompiler_gen_tests --programs=5000 [--axis-programs=N] [--first-seed=1] [--jobs=8]
//                         [--keep=DIR] [--pending-forms] [--no-layout]
//
// runs every program as written and after layout changes, and prints how
// many programs were checked and compared, the seed of every failure, the
// table of clause forms (gen_forms.h): how many programs drew each form and
// how many of those passed, the table of pairs of forms (allowed, drawn,
// passed, refused on purpose, pending; the failed and the undrawn ones), and
// the table of layout changes; then the axis programs (gen_axes.h, a fourth
// as many unless --axis-programs says) and a table per axis: per value how
// many programs drew it, passed and were refused on purpose. --pending-forms
// draws the forms, pairs and
// layout changes that still meet a fault being mended, which the seeded run
// leaves out; `--programs=1 --first-seed=S --keep=DIR` replays one and
// leaves its folder (source, generated program, report file) in DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"
#include "tests/precompiler_gen/gen_axes.h"
#include "tests/precompiler_gen/gen_forms.h"
#include "tests/precompiler_gen/gen_grammar.h"
#include "tests/precompiler_gen/gen_layout.h"
#include "tests/precompiler_gen/gen_program.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// The seeded run's switches: every clause combination on, except those that
// meet a fault not mended yet (each named in the report of the run that
// found it; none now).
rwgen::Switches seeded_switches(bool /*pending*/ = false) { return rwgen::Switches(); }

constexpr int kSeededPrograms = 400;
constexpr int kShards = 8;

struct Outcome {
    bool ok = true;
    bool compared = false;  // with cobc's own report writer
    std::string not_compared;  // why not
    std::string failure;
    std::vector<int> forms;  // the clause forms the program drew
    unsigned file_kinds = 0;  // the kinds of its report file (rwgen::FileKind)
    std::vector<int> same_entry;  // pairs of them drawn in one entry (indices in form_pairs())
    // Run after layout changes (gen_layout.h): which ones (empty: as
    // written, or a refused form program, which is not changed).
    std::vector<rwgen::Layout> layouts;
};

// The program's source as written, or after layout changes: the source
// goes to g.cob, a copy member beside it.
std::string laid_out(uint64_t seed, bool layout, bool pending, const std::string& source, const fs::path& dir,
                     Outcome& o) {
    if (!layout) return source;
    rwgen::LayoutCase lc = rwgen::change_layout(source, seed, pending);
    for (const auto& [name, text] : lc.members) qvtest::write_file(dir / name, text);
    o.layouts = lc.applied;
    return lc.source;
}

std::string layouts_text(const std::vector<rwgen::Layout>& layouts) {
    if (layouts.empty()) return "";
    std::string text = " after layout changes (";
    for (size_t k = 0; k < layouts.size(); ++k) text += (k ? ", " : "") + std::string(rwgen::layout_name(layouts[k]));
    return text + ")";
}

qvtest::RunResult cobc(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/cobc"};
    argv.insert(argv.end(), args.begin(), args.end());
    return qvtest::run(argv, {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir);
}

// QJGCAT, the routine of FUNCTION GCAT: its argument area holds the count,
// the result's size and each argument's length; the result is the
// arguments joined, cut or filled with blanks to the size.
const char kGcat[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. QJGCAT.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  W-JOINED     PIC X(100).\n"
    "       01  W-AT         PIC 999.\n"
    "       LINKAGE SECTION.\n"
    "       01  L-AREA.\n"
    "           02  L-COUNT  PIC S9(4) COMP-5.\n"
    "           02  L-SIZE   PIC S9(4) COMP-5.\n"
    "           02  L-LEN    PIC S9(4) COMP-5 OCCURS 3.\n"
    "       01  L-RESULT     PIC X(100).\n"
    "       01  L-P1         PIC X(100).\n"
    "       01  L-P2         PIC X(100).\n"
    "       01  L-P3         PIC X(100).\n"
    "       PROCEDURE DIVISION USING L-AREA L-RESULT L-P1 L-P2 L-P3.\n"
    "           MOVE SPACES TO W-JOINED MOVE 1 TO W-AT.\n"
    "           IF L-COUNT > 0\n"
    "               MOVE L-P1 (1:L-LEN (1)) TO W-JOINED (W-AT:L-LEN (1))\n"
    "               ADD L-LEN (1) TO W-AT.\n"
    "           IF L-COUNT > 1\n"
    "               MOVE L-P2 (1:L-LEN (2)) TO W-JOINED (W-AT:L-LEN (2))\n"
    "               ADD L-LEN (2) TO W-AT.\n"
    "           IF L-COUNT > 2\n"
    "               MOVE L-P3 (1:L-LEN (3)) TO W-JOINED (W-AT:L-LEN (3)).\n"
    "           MOVE W-JOINED (1:L-SIZE) TO L-RESULT (1:L-SIZE).\n"
    "           GOBACK.\n";

// The folder of QJGCAT's module, compiled once per process.
fs::path function_modules() {
    static qvtest::TempDir dir;
    static std::once_flag once;
    std::call_once(once, [] {
        qvtest::write_file(dir / "QJGCAT.cob", kGcat);
        auto r = cobc(dir.path(), {"-m", "-o", "QJGCAT.so", "QJGCAT.cob"});
        if (r.exit_code != 0) std::fprintf(stderr, "QJGCAT did not compile:\n%s%s", r.out.c_str(), r.err.c_str());
    });
    return dir.path();
}

// A program whose source has DEFERRED styles or a page buffer may call the
// STYLE service, a module of ybrw's own (instrumented in a sanitizer build),
// so it keeps the sanitizer preload; the others load only cobc-made modules
// and run without it.
// `source` is the program as written (before layout changes).
qvtest::RunResult run_program(const fs::path& dir, const std::string& name, const std::string& source) {
    const fs::path support = qvtest::library_dir() / "tq2support";
    const std::string modules = (support / "modules").string() + ":" + function_modules().string();
    const bool styled =
        source.find("DEFERRED") != std::string::npos || source.find("PAGE BUFFER") != std::string::npos;
    std::map<std::string, std::string> env = {{"COB_LIBRARY_PATH", modules}};
    if (!styled) env["LD_PRELOAD"] = "\x01";
    for (;;) {
        auto r = qvtest::run({(dir / name).string()}, env, dir);
        // In the threaded long run another thread's child can hold the
        // program open for writing a moment longer (the kept-compile copy
        // is made in this process); the start is tried again then.
        if (r.exit_code != -1 || r.err.find("Text file busy") == std::string::npos) return r;
    }
}

std::string first_difference(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(none)";
        const std::string g = i < got.size() ? got[i] : "(none)";
        if (w != g)
            return "printed line " + std::to_string(i + 1) + ":\n  want [" + w + "]\n  got  [" + g + "]\n";
    }
    return "";
}

std::string page_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "  |" + l + "\n";
    return text;
}

qvtest::RunResult precompile(const fs::path& dir) {
    return qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "--input", "g.cob", "--output", "g.cbl",
                        "--listing", "g.lst"},
                       {{"SOURCE_DATE_EPOCH", "1700000000"}}, dir);
}

// The report file the run wrote (empty when none). A record sequential
// file holds each record at its full length: a record written over the one
// before (after a carriage return) stands after that one's blanks, which the
// printer overwrites, so they are left out here.
std::string report_file(const fs::path& dir, unsigned file_kinds) {
    std::string file = fs::exists(dir / "report.out") ? qvtest::read_file(dir / "report.out") : "";
    if (file_kinds & rwgen::kRecordSequential)
        for (size_t at = file.find('\r'); at != std::string::npos; at = file.find('\r', at + 1)) {
            size_t from = at;
            while (from > 0 && file[from - 1] == ' ') --from;
            file.erase(from, at - from);
            at = from;
        }
    return file;
}

// Whether `text` holds the texts of `sequence` in their order.
std::string missing_in_order(const std::string& text, const std::vector<std::string>& sequence) {
    size_t at = 0;
    for (const std::string& s : sequence) {
        const size_t found = text.find(s, at);
        if (found == std::string::npos) return s;
        at = found + s.size();
    }
    return "";
}

// The lines each page of a report file prints, from form feed to form feed:
// a line of printer codes alone is not counted, nor a page that prints
// nothing (the file may begin with a form feed or not), nor a line that
// holds only the report's CODE (once for each record of codes written on
// it) and control bytes.
std::vector<int> lines_per_page(const std::string& file, const std::string& code,
                                std::vector<std::string> test_codes) {
    // The longest codes first, so that no shorter one cuts a longer.
    std::sort(test_codes.begin(), test_codes.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<int> counts;
    size_t from = 0;
    for (;;) {
        const size_t end = std::min(file.find('\f', from), file.size());
        int printed = 0;
        for (std::string line : qvtest::printed_lines(file.substr(from, end - from))) {
            for (size_t open = line.find('<'); open != std::string::npos; open = line.find('<')) {
                const size_t close = line.find('>', open);
                if (close == std::string::npos) break;
                line.erase(open, close - open + 1);
            }
            for (const std::string& c : test_codes)
                for (size_t at; (at = line.find(c)) != std::string::npos;) line.erase(at, c.size());
            // Control bytes count as blanks; records of printer codes alone
            // begin with the CODE too, so a line may hold it more than once.
            for (char& ch : line)
                if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
            while (!code.empty() && line.rfind(code, 0) == 0) line.erase(0, code.size());
            if (line.find_first_not_of(' ') != std::string::npos) ++printed;
        }
        if (printed > 0) counts.push_back(printed);
        if (end == file.size()) return counts;
        from = end + 1;
    }
}

// The most lines a page of the report file takes, from form feed to form
// feed, lines of printer codes alone counted too; the line a form feed ends
// is the last of its page.
int longest_page(const std::string& file) {
    int longest = 0;
    for (size_t from = 0; from <= file.size();) {
        const size_t end = std::min(file.find('\f', from), file.size());
        const std::string page = file.substr(from, end - from);
        const bool open = !page.empty() && page.back() != '\n';
        longest = std::max(longest, static_cast<int>(std::count(page.begin(), page.end(), '\n')) + (open ? 1 : 0));
        from = end + 1;
    }
    return longest;
}

std::string counts_text(const std::vector<int>& counts) {
    std::string text;
    for (int c : counts) text += (text.empty() ? "" : " ") + std::to_string(c);
    return "[" + text + "]";
}

// The printed lines of a report file, each with its line number on its
// page, a blank and its text. A form feed begins a page at line 1: where it
// follows a line's text in one record (the writer puts it before the next
// page's first line), the text before it is the last line of its page.
std::vector<std::string> positioned_lines(const std::string& file) {
    std::vector<std::string> positioned;
    int line = 1;
    std::string text;
    auto flush = [&] {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) positioned.push_back(std::to_string(line) + " " + text);
        text.clear();
    };
    for (char ch : file) {
        if (ch == '\n') {
            flush();
            ++line;
        } else if (ch == '\f') {
            flush();
            line = 1;
        } else {
            text += ch;
        }
    }
    flush();
    return positioned;
}

// A form program: a refused form must give its diagnostic at its line; any
// other must hold to the rule of accepted programs and print its page.
Outcome check_form(uint64_t seed, bool pending, const fs::path& dir, bool layout) {
    Outcome o;
    const rwgen::FormCase fc = rwgen::draw_form_case(seed, pending);
    o.forms = fc.forms;
    o.file_kinds = rwgen::file_kinds_of(fc.source);
    for (const auto& [a, b] : fc.same_entry)
        if (const int k = rwgen::pair_index(a, b); k >= 0) o.same_entry.push_back(k);
    // A refused form's diagnostic is checked at its line as written.
    if (layout && fc.diagnostic) return o;
    fs::create_directories(dir);
    qvtest::write_file(dir / "g.cob", laid_out(seed, layout, pending, fc.source, dir, o));
    if (!fc.printer_file.empty()) qvtest::write_file(dir / "GENPRT.RWP", fc.printer_file);
    auto fail = [&](const std::string& why) {
        o.ok = false;
        o.failure = "seed " + std::to_string(seed) + " (form program of";
        for (int f : fc.forms) o.failure += std::string(" [") + rwgen::clause_forms()[f].name + "]";
        o.failure += ")" + layouts_text(o.layouts) + ": " + why;
        return o;
    };
    auto y = precompile(dir);
    if (y.exit_code < 0 || y.exit_code > 2)
        return fail("ybrw ended with status " + std::to_string(y.exit_code) + ":\n" + y.err);
    if (fc.diagnostic) {
        const std::string at = "g.cob:" + std::to_string(fc.diagnostic_line) + ": error: " +
                               std::to_string(fc.diagnostic) + " ";
        if (y.exit_code == 0 || y.err.find(at) == std::string::npos)
            return fail("ybrw did not refuse the clause with [" + at + "], status " +
                        std::to_string(y.exit_code) + ":\n" + y.err);
        return o;
    }
    if (y.exit_code != 0) return fail("ybrw ended with status " + std::to_string(y.exit_code) + ":\n" + y.err);
    const fs::path support = qvtest::library_dir() / "tq2support";
    auto c = cobc(dir, {"-x", "-I", support.string(), "-o", "g", "g.cbl"});
    if (c.exit_code != 0) return fail("ybrw accepted it, cobc refused its output:\n" + c.out + c.err);
    auto run = run_program(dir, "g", fc.source);
    if (run.exit_code != 0 || run.out.find("GEN-END") == std::string::npos || run.err != fc.run_errors)
        return fail("the run ended with status " + std::to_string(run.exit_code) + ":\n" + run.out + run.err +
                    (fc.run_errors.empty() ? "" : "the model's error output:\n" + fc.run_errors));
    const std::string file = report_file(dir, o.file_kinds);
    if (fc.exact) {
        const auto got = qvtest::printed_lines(file);
        if (got != fc.page)
            return fail("the page differs from the model's, " + first_difference(fc.page, got) + "want:\n" +
                        page_text(fc.page) + "got:\n" + page_text(got));
    }
    if (!fc.positioned.empty()) {
        const auto got = positioned_lines(file);
        if (got != fc.positioned)
            return fail("the lines stand elsewhere than the model puts them, " +
                        first_difference(fc.positioned, got) + "want:\n" + page_text(fc.positioned) + "got:\n" +
                        page_text(got));
    }
    const std::string missing = missing_in_order(file, fc.sequence);
    if (!missing.empty()) return fail("the report file lacks [" + missing + "] where the model puts it:\n" + file);
    if (!fc.second_file.empty()) {
        const std::string second =
            fs::exists(dir / fc.second_file) ? qvtest::read_file(dir / fc.second_file) : std::string();
        const std::string lacking = missing_in_order(second, fc.second_sequence);
        if (!lacking.empty())
            return fail(fc.second_file + " lacks [" + lacking + "] where the model puts it:\n" + second);
    }
    if (fc.page_limit) {
        const int longest = longest_page(file);
        if (longest > fc.page_limit)
            return fail("a page of the report file takes " + std::to_string(longest) + " lines, past its PAGE LIMIT " +
                        std::to_string(fc.page_limit) + ":\n" + file);
    }
    if (!fc.lines_per_page.empty() && lines_per_page(file, fc.code, fc.test_codes) != fc.lines_per_page)
        return fail("the report file's pages print other than " + counts_text(fc.lines_per_page) + " lines:\n" +
                    file);
    return o;
}

Outcome check(uint64_t seed, const rwgen::Switches& sw, const fs::path& dir, bool pending = false,
              bool layout = false) {
    if (rwgen::is_form_seed(seed)) return check_form(seed, pending, dir, layout);
    Outcome o;
    const rwgen::Program program = rwgen::generate(seed, sw);
    o.forms = rwgen::forms_of(program);
    fs::create_directories(dir);
    const std::string written = rwgen::write_source(program);
    o.file_kinds = rwgen::file_kinds_of(written);
    const std::string source = laid_out(seed, layout, pending, written, dir, o);
    qvtest::write_file(dir / "g.cob", source);
    if (program.styled) qvtest::write_file(dir / "GENPRT.RWP", program.printer_file);
    auto fail = [&](const std::string& why) {
        o.ok = false;
        o.failure = "seed " + std::to_string(seed) + layouts_text(o.layouts) + ": " + why;
        return o;
    };

    const fs::path support = qvtest::library_dir() / "tq2support";
    auto y = precompile(dir);
    if (y.exit_code != 0) return fail("ybrw ended with status " + std::to_string(y.exit_code) + ":\n" + y.err);
    auto c = cobc(dir, {"-x", "-I", support.string(), "-o", "g", "g.cbl"});
    if (c.exit_code != 0) return fail("ybrw accepted it, cobc refused its output:\n" + c.out + c.err);
    auto run = run_program(dir, "g", written);
    if (run.exit_code != 0 || run.out.find("GEN-END") == std::string::npos)
        return fail("the run ended with status " + std::to_string(run.exit_code) + ":\n" + run.out + run.err);
    if (program.global_files &&
        (!fs::exists(dir / "plain.out") || qvtest::read_file(dir / "plain.out").find("PLAIN-LINE") == std::string::npos))
        return fail("the plain file opened beside the GLOBAL report file lacks its record:\n" + run.out + run.err);
    if (run.err.find("RUN-TIME ERROR") != std::string::npos)
        return fail("the run reported an error where nothing failed:\n" + run.out + run.err);
    if (run.out.find("CHANGED") != std::string::npos)
        return fail("a report statement changed the program's items:\n" + run.out);
    const int used = rwgen::expected_use_count(program);
    if (used && run.out.find("GEN-USED " + std::string(used < 10 ? "0" : "") + std::to_string(used)) ==
                    std::string::npos)
        return fail("USE BEFORE REPORTING ran other than " + std::to_string(used) + " times:\n" + run.out);
    bool paged = false;
    for (const rwgen::Report& r : program.reports)
        for (const rwgen::Group& g : r.groups) paged = paged || g.use_page;
    char pages[32];
    std::snprintf(pages, sizeof pages, "GEN-PAGES %04d", rwgen::expected_page_sum(program));
    if (paged && run.out.find(pages) == std::string::npos)
        return fail(std::string("USE BEFORE REPORTING procedures added other PAGE-COUNTER values than ") + pages +
                    ":\n" + run.out);
    // The error procedure on the missing input file runs once at its OPEN;
    // the one on the report file never.
    if (program.error_use && run.out.find("GEN-ERR 01") == std::string::npos)
        return fail("USE AFTER STANDARD ERROR did not run once:\n" + run.out);
    const auto want = rwgen::expected_page(program);
    const auto got = qvtest::printed_lines(report_file(dir, o.file_kinds));
    if (got != want)
        return fail("the page differs from the model's, " + first_difference(want, got) + "want:\n" +
                    page_text(want) + "got:\n" + page_text(got));

    o.not_compared = program.not_comparable;
    if (!o.not_compared.empty() || layout) return o;
    const fs::path theirs = dir / "cobc-writer";
    fs::create_directories(theirs);
    qvtest::write_file(theirs / "g.cob", source);
    o.not_compared = "refused by cobc's writer";  // a clause it does not take
    if (cobc(theirs, {"-x", "-o", "g", "g.cob"}).exit_code != 0) return o;
    auto their_run = run_program(theirs, "g", written);
    o.not_compared = "failed in cobc's writer";
    if (their_run.exit_code != 0) return o;
    o.not_compared.clear();
    o.compared = true;
    const auto their_page = qvtest::printed_lines(report_file(theirs, o.file_kinds));
    if (their_page != got)
        return fail("cobc's own report writer prints otherwise, " + first_difference(their_page, got) +
                    "theirs:\n" + page_text(their_page) + "ours:\n" + page_text(got));
    return o;
}

// An axis program (gen_axes.h): run under its environment and options, a
// refused value must give an error at its line; any other program holds to
// the rule of accepted programs, its lines standing where the model puts them.
struct AxisOutcome {
    bool ok = true;
    bool refused = false;  // refused on purpose
    std::string failure;
};

AxisOutcome check_axis(uint64_t number, const fs::path& dir) {
    AxisOutcome o;
    const rwgen::AxisCase ac = rwgen::draw_axis_case(number);
    fs::create_directories(dir);
    qvtest::write_file(dir / "g.cob", ac.source);
    for (const auto& [name, text] : ac.members) qvtest::write_file(dir / name, text);
    auto fail = [&](const std::string& why) {
        o.ok = false;
        o.failure = "axis program " + std::to_string(number) + " (";
        for (int a = 0; a < static_cast<int>(rwgen::Axis::kCount); ++a)
            o.failure += std::string(a ? "; " : "") +
                         rwgen::axis_values(static_cast<rwgen::Axis>(a))[static_cast<size_t>(ac.draw.value[a])].name;
        o.failure += ac.draw.condition_holds ? "; condition holds" : "; condition fails";
        o.failure += "): " + why;
        return o;
    };
    std::vector<std::string> argv = {(qvtest::binary_dir() / "ybrw").string()};
    argv.insert(argv.end(), ac.options.begin(), ac.options.end());
    if (ac.switches.empty()) {
        for (const char* a : {"--input", "g.cob", "--output", "g.cbl", "--listing", "g.lst"}) argv.push_back(a);
    } else {
        argv.push_back("g.cob,g.cbl,g.lst;" + ac.switches);
    }
    std::map<std::string, std::string> env = {{"SOURCE_DATE_EPOCH", "1700000000"}};
    for (const auto& [name, value] : ac.environment) env[name] = value;
    auto y = qvtest::run(argv, env, dir);
    if (y.exit_code < 0 || y.exit_code > 2)
        return fail("ybrw ended with status " + std::to_string(y.exit_code) + ":\n" + y.err);
    // The refused value's error: at its line, with its number when the
    // value has one of its own, under every switch.
    const std::string refused_at =
        "g.cob:" + std::to_string(ac.refused_line) + ": error: " +
        (ac.refused_diagnostic ? std::to_string(ac.refused_diagnostic) + " " : std::string());
    const bool refused_there = y.err.compare(0, refused_at.size(), refused_at) == 0 ||
                               y.err.find("\n" + refused_at) != std::string::npos;
    if (ac.refused_line && (y.exit_code == 0 || !refused_there))
        return fail("ybrw did not refuse it with [" + refused_at + "], status " + std::to_string(y.exit_code) +
                    ":\n" + y.err);
    if (ac.level_two_refusals && y.exit_code != 0) {
        // Each error is a 190, stands at the line of a refused value, or at
        // the entry after a line cut before its period (its 152, or what the
        // cut line's clause refused at this level takes of its words).
        const std::string at_refused = "g.cob:" + std::to_string(ac.refused_line) + ": error: ";
        const std::string at_other_refused = "g.cob:" + std::to_string(ac.other_refused_line) + ": error: ";
        const std::string period_lost = "g.cob:" + std::to_string(ac.period_lost_at) + ": error: ";
        for (size_t at = y.err.find(": error: "); at != std::string::npos; at = y.err.find(": error: ", at + 1)) {
            const size_t line = y.err.rfind('\n', at) == std::string::npos ? 0 : y.err.rfind('\n', at) + 1;
            const bool allowed = y.err.compare(at + 9, 4, "190 ") == 0 ||
                                 y.err.compare(line, at_refused.size(), at_refused) == 0 ||
                                 (ac.other_refused_line &&
                                  y.err.compare(line, at_other_refused.size(), at_other_refused) == 0) ||
                                 (ac.period_lost_at && y.err.compare(line, period_lost.size(), period_lost) == 0);
            if (!allowed) return fail("ybrw refused more than the clauses of the full level:\n" + y.err);
        }
        o.refused = true;
        return o;
    }
    if (ac.refused_line) {
        o.refused = true;
        return o;
    }
    if (y.exit_code != 0) return fail("ybrw ended with status " + std::to_string(y.exit_code) + ":\n" + y.err);
    const fs::path support = qvtest::library_dir() / "tq2support";
    // With routine copies the FUNCTION routine is copied too, from the
    // support library's folder name beside the program.
    fs::create_directories(dir / "TQ2SLIB");
    qvtest::write_file(dir / "TQ2SLIB" / "QJGCAT.cpy", kGcat);
    auto c = cobc(dir, {"-x", "-I", support.string(), "-o", "g", "g.cbl"});
    if (c.exit_code != 0) return fail("ybrw accepted it, cobc refused its output:\n" + c.out + c.err);
    auto run = run_program(dir, "g", ac.source);
    if (run.exit_code != 0 || run.out.find("GEN-END") == std::string::npos || !run.err.empty())
        return fail("the run ended with status " + std::to_string(run.exit_code) + ":\n" + run.out + run.err);
    if (run.out.find("CHANGED") != std::string::npos)
        return fail("a report statement changed the program's items:\n" + run.out);
    const auto got = positioned_lines(report_file(dir, 0));
    if (got != ac.page)
        return fail("the lines stand elsewhere than the model puts them, " + first_difference(ac.page, got) +
                    "want:\n" + page_text(ac.page) + "got:\n" + page_text(got));
    return o;
}

constexpr int kSeededAxisPrograms = 96;

// Every value of every axis is drawn by the seeded axis programs.
TEST(AxisPrograms, EveryValueIsDrawn) {
    constexpr int kAxes = static_cast<int>(rwgen::Axis::kCount);
    std::vector<std::set<int>> drawn(kAxes);
    for (int n = 1; n <= kSeededAxisPrograms; ++n) {
        const rwgen::AxisDraw d = rwgen::draw_axis_case(static_cast<uint64_t>(n)).draw;
        for (int a = 0; a < kAxes; ++a) drawn[static_cast<size_t>(a)].insert(d.value[a]);
    }
    for (int a = 0; a < kAxes; ++a) {
        const auto axis = static_cast<rwgen::Axis>(a);
        for (int v = 0; v < static_cast<int>(rwgen::axis_values(axis).size()); ++v) {
            EXPECT_TRUE(drawn[static_cast<size_t>(a)].count(v))
                << rwgen::axis_name(axis) << ": " << rwgen::axis_values(axis)[static_cast<size_t>(v)].name
                << " is never drawn";
        }
    }
}

class AxisPrograms : public ::testing::TestWithParam<int> {};

TEST_P(AxisPrograms, HoldToTheRule) {
    qvtest::TempDir dir;
    for (int n = 1 + GetParam(); n <= kSeededAxisPrograms; n += kShards) {
        const AxisOutcome o = check_axis(static_cast<uint64_t>(n), dir / std::to_string(n));
        EXPECT_TRUE(o.ok) << o.failure;
        fs::remove_all(dir / std::to_string(n));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, AxisPrograms, ::testing::Range(0, kShards));

// Every production of the grammar names forms of the form table, at least
// one, so that the long run draws it.
TEST(Grammar, EveryProductionHasAForm) {
    for (const rwgen::Production& p : rwgen::grammar()) {
        const std::vector<int> forms = rwgen::production_forms(p);
        EXPECT_FALSE(forms.empty()) << p.clause << ": " << p.alternative << " has no form";
        for (size_t k = 0; k < forms.size(); ++k)
            EXPECT_GE(forms[k], 0) << p.clause << ": " << p.alternative << " names [" << p.forms[k]
                                   << "], which the form table lacks";
    }
}

// The report file's kinds, from the SELECT and FD of a source.
TEST(Grammar, FileKindsFromTheSource) {
    const struct {
        const char* select;
        const char* fd;
        unsigned kinds;
    } cases[] = {
        {"SELECT PRN ASSIGN TO \"report.out\".\n", "FD  PRN REPORT IS R.\n", rwgen::kLineSequential},
        {"SELECT PRN ASSIGN TO \"report.out\"\n  ORGANIZATION IS SEQUENTIAL.\n", "FD  PRN IS GLOBAL REPORT IS R.\n",
         rwgen::kRecordSequential | rwgen::kGlobalFile},
        {"SELECT PRN ASSIGN TO \"report.out\"\n  TYPE IS GENPRT DEFERRED.\n", "FD  PRN REPORT IS R.\n",
         rwgen::kLineSequential | rwgen::kDeferredPrinter},
        {"SELECT PRN ASSIGN TO \"report.out\" MODE IS PRNT.\n", "FD  PRN REPORT IS R.\n", rwgen::kModePrnt},
        {"SELECT PRN ASSIGN TO \"report.out\"\n  MODE IS TEST.\n", "FD  PRN REPORT IS R.\n", rwgen::kModeTest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rwgen::file_kinds_of(std::string(c.select) + "SELECT OTHER ASSIGN TO \"x\" MODE IS TEST.\n" + c.fd),
                  c.kinds)
            << c.select;
}

class GeneratedPrograms : public ::testing::TestWithParam<int> {};

// Each shard checks every kShards-th seed of the seeded run.
TEST_P(GeneratedPrograms, HoldToTheRule) {
    qvtest::TempDir dir;
    const rwgen::Switches sw = seeded_switches();
    int checked = 0, random = 0, compared = 0;
    for (int seed = 1 + GetParam(); seed <= kSeededPrograms; seed += kShards) {
        const Outcome o = check(static_cast<uint64_t>(seed), sw, dir / std::to_string(seed));
        ++checked;
        random += !rwgen::is_form_seed(static_cast<uint64_t>(seed));
        compared += o.compared;
        EXPECT_TRUE(o.ok) << o.failure;
        fs::remove_all(dir / std::to_string(seed));
        // Every sixth program of each shard is run again after layout
        // changes.
        if ((seed - 1) / kShards % 6 == 0) {
            const fs::path laid = dir / (std::to_string(seed) + "-layout");
            const Outcome l = check(static_cast<uint64_t>(seed), sw, laid, false, true);
            EXPECT_TRUE(l.ok) << l.failure;
            fs::remove_all(laid);
        }
    }
    std::printf("%d programs checked, %d compared with cobc's report writer\n", checked, compared);
    // The comparison must not fall away unseen (cobc's writer refusing every
    // random program, say; the form programs are not compared).
    EXPECT_GE(compared, random / 10);
}

INSTANTIATE_TEST_SUITE_P(Seeded, GeneratedPrograms, ::testing::Range(0, kShards));

// The table of pairs of forms: per place where they meet, how many pairs
// the relation allows, how many the run drew, how many passed in every
// program that drew them, how many of them are refused on purpose (a
// refused form with its diagnostic) and how many meet a known fault; then
// the pairs that failed in a program that meets no known fault (the failures
// of a program with a pending form or pair are counted, not listed), the
// refused ones by diagnostic, and those left undrawn.
void print_pairs(const std::vector<int>& drew, const std::vector<int>& passed, const std::vector<int>& clean_failed,
                 bool pending) {
    const std::vector<rwgen::FormPair>& pairs = rwgen::form_pairs();
    const auto& forms = rwgen::clause_forms();
    auto name = [&](const rwgen::FormPair& p) {
        return std::string("[") + forms[static_cast<size_t>(p.a)].name + "] [" + forms[static_cast<size_t>(p.b)].name +
               "]";
    };
    struct Row {
        int allowed = 0, drawn = 0, passed = 0, refused = 0, pending = 0;
    };
    std::map<int, Row> rows;
    Row all;
    std::map<int, int> refused_by;  // diagnostic -> pairs drawn and refused with it
    std::vector<std::string> failed, undrawn;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const rwgen::FormPair& p = pairs[k];
        Row& row = rows[static_cast<int>(p.place)];
        for (Row* r : {&row, &all}) {
            if (p.pending_fault) ++r->pending;
            if (p.pending_fault && !pending) continue;
            ++r->allowed;
            if (drew[k]) ++r->drawn;
            if (drew[k] && passed[k] == drew[k]) ++r->passed;
            if (drew[k] && p.refused) ++r->refused;
        }
        if (p.pending_fault && !pending) continue;
        if (drew[k] && p.refused) ++refused_by[p.refused];
        if (clean_failed[k])
            failed.push_back(name(p) + " " + std::to_string(clean_failed[k]) + " of " + std::to_string(drew[k]));
        if (!drew[k]) undrawn.push_back(name(p));
    }
    std::printf("\n%-28s %8s %8s %8s %8s %8s\n", "pairs of forms, meeting in", "allowed", "drawn", "passed",
                "refused", "pending");
    for (const auto& [place, r] : rows)
        std::printf("%-28s %8d %8d %8d %8d %8d\n", rwgen::place_name(static_cast<rwgen::Place>(place)), r.allowed,
                    r.drawn, r.passed, r.refused, r.pending);
    std::printf("%-28s %8d %8d %8d %8d %8d%s\n", "all", all.allowed, all.drawn, all.passed, all.refused, all.pending,
                pending ? "" : " (pending pairs not drawn)");
    std::printf("  the form programs draw %d blocks of forms in turn, which hold every allowed pair\n",
                rwgen::cover_blocks(pending));
    std::map<int, int> pending_by;  // fault -> pairs that meet it
    for (const rwgen::FormPair& p : pairs)
        if (p.pending_fault) ++pending_by[p.pending_fault];
    for (const auto& [fault, count] : pending_by)
        std::printf("  pending, fault %d: %d pairs%s\n", fault, count, pending ? "" : " (not drawn)");
    for (const auto& [diagnostic, count] : refused_by)
        std::printf("  refused on purpose with diagnostic %d: %d pairs\n", diagnostic, count);
    for (const std::string& f : failed) std::printf("  failed: %s\n", f.c_str());
    for (const std::string& u : undrawn) std::printf("  undrawn: %s\n", u.c_str());
}

// The grammar table: per production, how many programs drew one of its
// forms, how many of those passed, how many were refused on purpose; then
// the productions left undrawn.
void print_grammar(const std::vector<int>& drew, const std::vector<int>& passed, const std::vector<int>& refused,
                   bool pending) {
    const std::vector<rwgen::Production>& productions = rwgen::grammar();
    std::printf("\n%-16s %-62s %6s %6s %7s\n", "grammar", "production", "drawn", "passed", "refused");
    const auto& forms = rwgen::clause_forms();
    int drawn = 0, all_passed = 0, all_refused = 0;
    std::vector<std::string> undrawn;
    for (size_t k = 0; k < productions.size(); ++k) {
        // A production whose every form meets a known fault is drawn only
        // with the pending forms.
        int fault = 0;
        for (int f : rwgen::production_forms(productions[k])) {
            const int pending = forms[static_cast<size_t>(f)].pending_fault;
            fault = fault < 0 || !pending ? -1 : pending;
        }
        const std::string note =
            fault > 0 ? "  pending fault " + std::to_string(fault) + (pending ? "" : " (not drawn)") : "";
        std::printf("%-16s %-62s %6d %6d %7d%s\n", productions[k].clause, productions[k].alternative, drew[k],
                    passed[k], refused[k], note.c_str());
        drawn += drew[k] > 0;
        all_passed += drew[k] > 0 && passed[k] == drew[k];
        all_refused += refused[k] > 0;
        if (!drew[k] && (pending || fault <= 0))
            undrawn.push_back(std::string(productions[k].clause) + ": " + productions[k].alternative);
    }
    std::printf("%zu productions, %d drawn, %d passed in every program that drew them, %d refused on purpose\n",
                productions.size(), drawn, all_passed, all_refused);
    for (const std::string& u : undrawn) std::printf("  undrawn: %s\n", u.c_str());
}

// How many programs drew three forms or more together (and how many
// different sets of forms), and under which kinds of report file the forms
// were drawn.
void print_combinations(int combined, size_t sets, const std::vector<unsigned>& form_kinds,
                        const std::vector<int>& drew) {
    std::printf("\n%d programs drew three forms or more together, %zu different sets of forms\n", combined, sets);
    int every = 0, drawn = 0;
    for (size_t f = 0; f < form_kinds.size(); ++f) {
        drawn += drew[f] > 0;
        every += form_kinds[f] == (1u << rwgen::kFileKindCount) - 1;
    }
    std::printf("%-28s %6s\n", "forms drawn under", "forms");
    for (int bit = 0; bit < rwgen::kFileKindCount; ++bit) {
        int count = 0;
        for (unsigned kinds : form_kinds) count += (kinds >> bit) & 1u;
        std::printf("%-28s %6d\n", rwgen::file_kind_name(bit), count);
    }
    std::printf("%-28s %6d of %d drawn\n", "every kind of file", every, drawn);
}

// The long run: programs from --first-seed on, checked by --jobs threads.
int long_run(int programs, uint64_t first, int jobs, const std::string& keep, bool pending, bool layout) {
    qvtest::TempDir temp;
    const fs::path base = keep.empty() ? temp.path() : fs::path(keep);
    const rwgen::Switches sw = seeded_switches(pending);
    std::atomic<int> next{0}, checked{0}, compared{0};
    std::mutex mutex;
    std::vector<uint64_t> failed;
    std::map<std::string, int> reasons;
    const auto& forms = rwgen::clause_forms();
    std::vector<int> drew(forms.size()), passed(forms.size());
    int layouts_tried = 0, layouts_passed = 0;
    const size_t layout_kinds = static_cast<size_t>(rwgen::Layout::kCount);
    std::vector<int> layout_drew(layout_kinds), layout_passed(layout_kinds);
    const std::vector<rwgen::FormPair>& pairs = rwgen::form_pairs();
    std::vector<int> pair_drew(pairs.size()), pair_passed(pairs.size());
    std::vector<int> entry_drew(pairs.size()), entry_passed(pairs.size());
    // Failures of programs that meet no known fault, by pair.
    std::vector<int> pair_clean_failed(pairs.size());
    std::vector<uint64_t> layout_failed;
    const std::vector<rwgen::Production>& productions = rwgen::grammar();
    std::vector<int> production_drew(productions.size()), production_passed(productions.size()),
        production_refused(productions.size());
    std::vector<unsigned> form_kinds(forms.size());  // the file kinds each form was drawn under
    int combined = 0;                                // programs of three forms or more
    std::set<std::vector<int>> combinations;         // their sets of forms
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (int i; (i = next++) < programs;) {
                const uint64_t seed = first + static_cast<uint64_t>(i);
                const fs::path dir = base / std::to_string(seed);
                const Outcome o = check(seed, sw, dir, pending);
                ++checked;
                compared += o.compared;
                if (keep.empty()) fs::remove_all(dir);
                // The same program after layout changes.
                Outcome l;
                if (layout) {
                    const fs::path laid = base / (std::to_string(seed) + "-layout");
                    l = check(seed, sw, laid, pending, true);
                    if (keep.empty()) fs::remove_all(laid);
                }
                std::lock_guard<std::mutex> lock(mutex);
                if (!l.layouts.empty()) {
                    ++layouts_tried;
                    layouts_passed += l.ok;
                    for (rwgen::Layout k : l.layouts) {
                        ++layout_drew[static_cast<size_t>(k)];
                        layout_passed[static_cast<size_t>(k)] += l.ok;
                    }
                }
                if (!l.ok) {
                    layout_failed.push_back(seed);
                    std::fprintf(stderr, "%s\n", l.failure.c_str());
                }
                if (o.ok && !o.compared && !o.not_compared.empty()) ++reasons[o.not_compared];
                for (int f : o.forms) {
                    ++drew[f];
                    passed[f] += o.ok;
                    form_kinds[static_cast<size_t>(f)] |= o.file_kinds;
                }
                for (size_t k = 0; k < productions.size(); ++k) {
                    bool drawn = false, refused = false;
                    for (int f : rwgen::production_forms(productions[k]))
                        if (std::find(o.forms.begin(), o.forms.end(), f) != o.forms.end()) {
                            drawn = true;
                            refused = refused || forms[static_cast<size_t>(f)].refused;
                        }
                    production_drew[k] += drawn;
                    production_passed[k] += drawn && o.ok;
                    production_refused[k] += drawn && refused;
                }
                if (o.forms.size() >= 3) {
                    ++combined;
                    std::vector<int> set = o.forms;
                    std::sort(set.begin(), set.end());
                    combinations.insert(set);
                }
                const bool known = rwgen::meets_pending(o.forms);
                for (int k : rwgen::pairs_drawn(o.forms)) {
                    ++pair_drew[static_cast<size_t>(k)];
                    pair_passed[static_cast<size_t>(k)] += o.ok;
                    pair_clean_failed[static_cast<size_t>(k)] += !o.ok && !known;
                }
                for (int k : o.same_entry) {
                    ++entry_drew[static_cast<size_t>(k)];
                    entry_passed[static_cast<size_t>(k)] += o.ok;
                }
                if (!o.ok) {
                    failed.push_back(seed);
                    std::fprintf(stderr, "%s\n", o.failure.c_str());
                }
            }
        });
    for (std::thread& t : threads) t.join();
    std::sort(failed.begin(), failed.end());
    std::printf("%d programs checked, %d compared with cobc's report writer, %zu failed\n", checked.load(),
                compared.load(), failed.size());
    for (const auto& [why, count] : reasons) std::printf("  not compared, %s: %d\n", why.c_str(), count);
    std::printf("\n%-50s %6s %6s  %s\n", "clause form", "drawn", "passed", "");
    for (size_t f = 0; f < forms.size(); ++f) {
        std::string note;
        if (forms[f].refused) note = "refused on purpose: diagnostic " + std::to_string(forms[f].refused);
        else if (forms[f].pending_fault)
            note = (forms[f].pending_fault > 14 ? std::string("pending, found by the generator")
                                                : "pending fault " + std::to_string(forms[f].pending_fault)) +
                   (pending ? "" : " (not drawn)");
        std::printf("%-50s %6d %6d  %s\n", forms[f].name, drew[f], passed[f], note.c_str());
    }
    print_grammar(production_drew, production_passed, production_refused, pending);
    print_combinations(combined, combinations.size(), form_kinds, drew);
    print_pairs(pair_drew, pair_passed, pair_clean_failed, pending);
    std::printf("  drawn in one entry (a condition or a STYLE joined to another form's field):\n");
    for (size_t k = 0; k < pairs.size(); ++k)
        if (entry_drew[k])
            std::printf("    [%s] [%s]: %d drawn, %d passed\n", forms[static_cast<size_t>(pairs[k].a)].name,
                        forms[static_cast<size_t>(pairs[k].b)].name, entry_drew[k], entry_passed[k]);
    if (layout) {
        std::printf("\n%d programs run again after layout changes, %d passed\n", layouts_tried, layouts_passed);
        std::printf("%-50s %6s %6s  %s\n", "layout change", "drawn", "passed", "");
        for (size_t k = 0; k < layout_kinds; ++k) {
            const int fault = rwgen::layout_pending_fault(static_cast<rwgen::Layout>(k));
            const std::string note =
                fault ? "pending fault " + std::to_string(fault) + (pending ? "" : " (not drawn)") : "";
            std::printf("%-50s %6d %6d  %s\n", rwgen::layout_name(static_cast<rwgen::Layout>(k)), layout_drew[k],
                        layout_passed[k], note.c_str());
        }
    }
    if (!failed.empty()) {
        std::printf("failed seeds:");
        for (uint64_t s : failed) std::printf(" %llu", static_cast<unsigned long long>(s));
        std::printf("\n");
    }
    if (!layout_failed.empty()) {
        std::sort(layout_failed.begin(), layout_failed.end());
        std::printf("failed seeds after layout changes:");
        for (uint64_t s : layout_failed) std::printf(" %llu", static_cast<unsigned long long>(s));
        std::printf("\n");
    }
    return failed.empty() && layout_failed.empty() ? 0 : 1;
}

// The axis programs of a long run: numbers from `first` on, checked by
// `jobs` threads; then per axis, per value, how many programs drew it, how
// many of those passed and how many were refused on purpose.
int long_axis_run(int programs, uint64_t first, int jobs, const std::string& keep) {
    qvtest::TempDir temp;
    const fs::path base = keep.empty() ? temp.path() : fs::path(keep);
    constexpr int kAxes = static_cast<int>(rwgen::Axis::kCount);
    struct Count {
        int drawn = 0, passed = 0, refused = 0;
    };
    std::vector<std::vector<Count>> counts(kAxes);
    for (int a = 0; a < kAxes; ++a) counts[static_cast<size_t>(a)].resize(rwgen::axis_values(static_cast<rwgen::Axis>(a)).size());
    std::vector<uint64_t> failed;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (int i; (i = next++) < programs;) {
                const uint64_t number = first + static_cast<uint64_t>(i);
                const fs::path dir = base / ("axis-" + std::to_string(number));
                const AxisOutcome o = check_axis(number, dir);
                if (keep.empty()) fs::remove_all(dir);
                const rwgen::AxisCase ac = rwgen::draw_axis_case(number);
                std::lock_guard<std::mutex> lock(mutex);
                for (int a = 0; a < kAxes; ++a) {
                    Count& c = counts[static_cast<size_t>(a)][static_cast<size_t>(ac.draw.value[a])];
                    ++c.drawn;
                    c.passed += o.ok;
                    c.refused += o.refused;
                }
                if (!o.ok) {
                    failed.push_back(number);
                    std::fprintf(stderr, "%s\n", o.failure.c_str());
                }
            }
        });
    for (std::thread& t : threads) t.join();
    std::sort(failed.begin(), failed.end());
    std::printf("\n%d axis programs checked, %zu failed\n", programs, failed.size());
    for (int a = 0; a < kAxes; ++a) {
        const auto axis = static_cast<rwgen::Axis>(a);
        std::printf("\n%-52s %6s %6s %7s\n", rwgen::axis_name(axis), "drawn", "passed", "refused");
        for (size_t v = 0; v < counts[static_cast<size_t>(a)].size(); ++v) {
            const Count& c = counts[static_cast<size_t>(a)][v];
            std::printf("  %-50s %6d %6d %7d%s\n", rwgen::axis_values(axis)[v].name, c.drawn, c.passed, c.refused,
                        c.drawn ? "" : "  (never drawn)");
        }
    }
    if (!failed.empty()) {
        std::printf("failed axis programs:");
        for (uint64_t n : failed) std::printf(" %llu", static_cast<unsigned long long>(n));
        std::printf("\n");
    }
    return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int programs = 0, axis_programs = -1, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    uint64_t first = 1;
    std::string keep;
    bool pending = false, layout = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* option) -> const char* {
            const size_t n = std::strlen(option);
            return arg.compare(0, n, option) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--programs=")) programs = std::atoi(v);
        else if (const char* v = value("--axis-programs=")) axis_programs = std::atoi(v);
        else if (const char* v = value("--first-seed=")) first = std::strtoull(v, nullptr, 10);
        else if (const char* v = value("--jobs=")) jobs = std::max(1, std::atoi(v));
        else if (const char* v = value("--keep=")) keep = v;
        else if (arg == "--pending-forms") pending = true;
        else if (arg == "--no-layout") layout = false;
    }
    // The axis programs: a fourth as many as the others, unless given.
    if (axis_programs < 0) axis_programs = programs / 4;
    if (programs > 0 || axis_programs > 0) {
        const int status = programs > 0 ? long_run(programs, first, jobs, keep, pending, layout) : 0;
        const int axes = axis_programs > 0 ? long_axis_run(axis_programs, first, jobs, keep) : 0;
        return status | axes;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
