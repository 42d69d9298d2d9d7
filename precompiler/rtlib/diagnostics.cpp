// Numbered diagnostics: the table of texts and severities (diagnostics.def),
// the record of every diagnostic issued in the run, and its report on
// standard error as "file:line: severity: number text", where file and line
// are where the line was read (a COPY member's path and its line there) once
// the input pass has noted them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt {
namespace {

enum Pass { INPUT, LATER };

struct Row {
    Pass pass;
    int number;
    char severity;
    const char* text;
};

constexpr Row kRows[] = {
#define YB_DIAG(pass, number, severity, text) {pass, number, severity, text},
#include "precompiler/rtlib/diagnostics.def"
#undef YB_DIAG
};

const Row* find_row(Pass pass, int number) {
    for (const Row& row : kRows)
        if (row.pass == pass && row.number == number) return &row;
    return nullptr;
}

const char* severity_word(Severity s) {
    switch (s) {
        case Severity::Information: return "note";
        case Severity::Warning: return "warning";
        case Severity::Error: return "error";
        case Severity::Severe: return "severe error";
    }
    return "error";
}

int rank(Severity s) {
    switch (s) {
        case Severity::Information: return 0;
        case Severity::Warning: return 1;
        case Severity::Error: return 2;
        case Severity::Severe: return 3;
    }
    return 2;
}

// Puts the inserts in place of "&1", "&2"...; the rest go at the end.
std::string fill(const char* text, const std::vector<std::string>& inserts) {
    std::string out;
    std::vector<bool> used(inserts.size());
    for (const char* p = text; *p; ++p) {
        if (*p == '&' && p[1] >= '1' && p[1] <= '9') {
            size_t i = static_cast<size_t>(p[1] - '1');
            if (i < inserts.size()) {
                out += inserts[i];
                used[i] = true;
            }
            ++p;
            continue;
        }
        out.push_back(*p);
    }
    for (size_t i = 0; i < inserts.size(); ++i)
        if (!used[i] && !inserts[i].empty()) out += " " + inserts[i];
    return out;
}

}  // namespace

const DiagnosticInfo* diagnostic_info(int number) {
    static thread_local DiagnosticInfo info;
    const Row* row = find_row(LATER, number);
    if (!row) row = find_row(INPUT, number);
    if (!row) return nullptr;
    info = {row->number, static_cast<Severity>(row->severity), row->text};
    return &info;
}

uint32_t source_file_id(const std::string& path) {
    detail::Library& l = detail::lib();
    auto [it, added] = l.source_file_ids.try_emplace(path, uint32_t(l.source_files.size() + 1));
    if (added) l.source_files.push_back(path);
    return it->second;
}

void main_source_opened_as(const std::string& asked, const std::string& opened) {
    std::string& shown = detail::lib().files.source;
    if (asked.size() != opened.size()) return;
    if (shown.empty() || shown == asked) {
        shown = opened;
    } else if (shown.size() < asked.size() && asked.compare(0, shown.size(), shown) == 0) {
        // Named without the extension that the option parser added.
        shown += opened.substr(shown.size());
    } else if (shown.size() > asked.size() && shown.compare(shown.size() - asked.size(), asked.size(), asked) == 0) {
        shown.replace(shown.size() - asked.size(), asked.size(), opened);
    }
}

void note_source_line(uint32_t listing_line, uint32_t file, uint32_t file_line) {
    std::vector<detail::SourceRun>& runs = detail::lib().source_runs;
    // Listing lines come in order; one at or before a line noted already (a
    // new source program) replaces the notes from there on.
    while (!runs.empty() && runs.back().listing_line >= listing_line) runs.pop_back();
    if (!runs.empty() && runs.back().listing_line + runs.back().count > listing_line)
        runs.back().count = listing_line - runs.back().listing_line;
    if (file_line == 0) return;
    if (!runs.empty()) {
        detail::SourceRun& last = runs.back();
        if (last.listing_line + last.count == listing_line && last.file == file && last.line + last.count == file_line) {
            ++last.count;
            return;
        }
    }
    runs.push_back({listing_line, 1, file, file_line});
}

const std::vector<Diagnostic>& diagnostics() { return detail::lib().diagnostics; }

Severity worst_severity() {
    Severity worst = Severity::Information;
    for (const Diagnostic& d : detail::lib().diagnostics)
        if (rank(d.severity) > rank(worst)) worst = d.severity;
    return worst;
}

namespace detail {

void issue_diagnostic(int number, uint32_t line, std::vector<std::string> inserts, unsigned char* common) {
    Library& l = lib();
    bool input_pass = common && common[cb::kRunState] == '3';
    const Row* row = find_row(input_pass ? INPUT : LATER, number);
    Diagnostic d;
    d.number = number;
    d.line = line;
    d.severity = row ? static_cast<Severity>(row->severity) : Severity::Error;
    d.text = row ? fill(row->text, inserts) : fill(("diagnostic " + std::to_string(number)).c_str(), inserts);
    d.inserts = std::move(inserts);
    if (common && rank(d.severity) >= rank(Severity::Error)) common[cb::kDiagnosticFlag] = '1';
    // Shown where the user wrote the line: its file and its line there.
    std::string file = l.files.source.empty() ? std::string("<source>") : l.files.source;
    uint32_t shown = line;
    auto run = std::upper_bound(l.source_runs.begin(), l.source_runs.end(), line,
                                [](uint32_t n, const SourceRun& r) { return n < r.listing_line; });
    if (run != l.source_runs.begin() && line < std::prev(run)->listing_line + std::prev(run)->count) {
        const SourceRun& place = *std::prev(run);
        if (place.file != kMainSourceFile && place.file <= l.source_files.size()) file = l.source_files[place.file - 1];
        shown = place.line + (line - place.listing_line);
    }
    std::fprintf(stderr, "%s:%u: %s: %d %s\n", file.c_str(), shown, severity_word(d.severity), number, d.text.c_str());
    l.diagnostics.push_back(std::move(d));
}

}  // namespace detail
}  // namespace zeltq2rt
