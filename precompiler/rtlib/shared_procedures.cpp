// Reports that share their procedures: the last step on the generated source
// before it is written. cobc compiles a program into one C function, and the
// C compiler's time over it grows with the square of its labels and blocks;
// every report brings some forty of them. Reports whose procedures are the
// same text but for the names of their own items (the same groups, lines,
// sums and controls) keep one copy between them:
//   - each report's control area leaves R--WSDA for a record of its own (an
//     01 level, so that every copy has the same alignment), and the shared
//     copy works on one more record of that form (R--Z<c>-A);
//   - the print lines of R--RDA and the file record the procedures use are
//     state as well and get copies of their own (R--Z<c>-...);
//   - a PERFORM of a report's procedure becomes MOVEs of the report's items
//     into the copies, the PERFORM of the shared procedure, and MOVEs back;
//   - a WRITE of the file record goes through a paragraph that writes the
//     performing report's own file (EVALUATE of the report number).
// The common line buffer (R--CRC and its redefinitions) and the program's
// own items are used as they stand: two reports share a procedure only when
// they name the same such items, or line layouts that are the same.
// Anything the step does not know (nested programs, declaratives, GLOBAL
// items, sections, continuation lines, a procedure reached in another way
// than by a PERFORM from outside the generated range) leaves the report, or
// the whole source, unchanged.
#include "precompiler/rtlib/shared_procedures.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeltq2rt::detail {
namespace {

constexpr size_t kContent = 7;   // column 8, area A
constexpr size_t kLineEnd = 72;  // the last column of a source line
constexpr size_t kWordLimit = 31;
const std::string kAreaB = "    ";  // column 12

bool is_comment(const std::string& l) { return l.size() > 6 && (l[6] == '*' || l[6] == '/'); }
bool is_continuation(const std::string& l) { return l.size() > 6 && l[6] == '-'; }
bool in_area_a(const std::string& l) { return l.size() > kContent && l[kContent] != ' '; }
std::string content(const std::string& l) {
    return l.size() > kContent ? l.substr(kContent, std::min(l.size(), kLineEnd) - kContent) : std::string();
}
bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool generated_word(std::string_view w) { return w.size() > 3 && w.substr(0, 3) == "R--"; }
// The shared copies' names, R--Z<class>-..., which no generated name has.
bool is_shared_name(const std::string& word) {
    return word.size() > 4 && word.rfind("R--Z", 0) == 0 && std::isdigit(static_cast<unsigned char>(word[4]));
}

struct Word {
    size_t at;
    size_t length;
};

// The words of a line's content outside its literals.
std::vector<Word> words_of(const std::string& text) {
    std::vector<Word> out;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < text.size() && !(text[j] == c && (j + 1 >= text.size() || text[j + 1] != c))) j += text[j] == c ? 2 : 1;
            i = j + 1;
        } else if (word_char(c)) {
            size_t j = i;
            while (j < text.size() && word_char(text[j])) ++j;
            out.push_back({i, j - i});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> word_texts(const std::string& text) {
    std::vector<std::string> out;
    for (const Word& w : words_of(text)) out.push_back(text.substr(w.at, w.length));
    return out;
}

// A line with its spaces collapsed: two lines of the same text read the same.
std::string collapsed(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ') {
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

// A line as two reports' procedures compare it: the digits of the generated
// names masked, the area and the spacing kept apart.
std::string shape_of(const std::string& line) {
    std::string text = content(line);
    std::string masked;
    size_t at = 0;
    for (const Word& w : words_of(text)) {
        std::string_view word = std::string_view(text).substr(w.at, w.length);
        if (!generated_word(word)) continue;
        masked += text.substr(at, w.at - at);
        for (size_t i = 0; i < word.size(); ++i) {
            bool digit = std::isdigit(static_cast<unsigned char>(word[i]));
            if (!digit) masked.push_back(word[i]);
            else if (i == 0 || !std::isdigit(static_cast<unsigned char>(word[i - 1]))) masked.push_back('#');
        }
        at = w.at + w.length;
    }
    masked += text.substr(at);
    return std::string(in_area_a(line) ? "A" : "B") + collapsed(masked);
}

std::vector<std::string> generated_names(const std::string& line) {
    std::vector<std::string> out;
    for (std::string& w : word_texts(content(line)))
        if (generated_word(w)) out.push_back(std::move(w));
    return out;
}

// The source lines of the data division as a tree of entries.
struct Entry {
    int level = 0;
    std::string name;
    size_t line = 0;
    size_t end = 0;  // one past the last line of the entry and its subordinates
    int parent = -1;
    bool file_section = false;
};

int level_of(const std::string& word) {
    if (word.empty() || word.size() > 2 || !std::all_of(word.begin(), word.end(), ::isdigit)) return -1;
    int n = std::stoi(word);
    if (n == 77 || n == 66) return 1;
    if (n == 88) return 50;
    return n >= 1 && n <= 49 ? n : -1;
}

struct Range {
    size_t begin;
    size_t end;
};

enum class Kind { kCommon, kLabel, kArea, kPrintLine, kRecord, kLineBuffer };

struct Place {
    Kind kind = Kind::kCommon;
    int block = -1;  // the entry moved or compared as a whole
};

struct Paragraph {
    std::string label;
    Range lines;
    int owner = -1;  // the report, or -1
};

struct Report {
    int number = 0;
    int area = -1;  // entry
    std::vector<int> paragraphs;
    std::set<std::string> labels;
    bool eligible = true;
};

// How the names of one report stand for those of the class's first report.
struct Match {
    std::map<std::string, std::string> to_first, from_first;
    std::map<int, int> blocks;  // block of the first report -> block of this one
};

class Sharing {
public:
    explicit Sharing(const std::vector<std::string>& lines) : lines_(lines) {}
    bool run(std::vector<std::string>& out);

private:
    bool read_program();
    void read_data(size_t from, size_t to);
    bool read_procedures();
    int entry_named(const std::string& name) const;
    Place place_of(const std::string& name, const Report& r) const;
    void check_calls();
    struct Call {
        size_t begin = 0, end = 0;  // in the line's content
        std::string first, through, last;
    };
    std::vector<Call> calls_in(const std::string& text) const;
    void check_ranges();
    std::string key_of(const Report& r) const;
    bool pair(Match& m, const std::string& mine, const std::string& first) const;
    bool align(Match& m, Range mine, Range first) const;
    bool match(const Report& mine, const Report& first, Match& m) const;
    std::vector<std::string> lines_of(Range r) const;
    void emit_class(size_t c, std::vector<std::string>& data, std::vector<std::string>& procs, bool& ok);
    bool call(size_t c, size_t member, const Call& call, bool period, std::vector<std::string>& out) const;
    bool rewrite_calls(const std::string& line, const std::vector<int>& member_class, std::vector<std::string>& out) const;

    const std::vector<std::string>& lines_;
    size_t data_begin_ = 0, procedure_ = 0, start_ = 0, end_ = 0, start_end_ = 0;
    std::vector<Entry> entries_;
    std::map<std::string, std::vector<int>> names_;
    int wsda_ = -1;
    std::vector<Paragraph> paragraphs_;
    std::map<std::string, int> paragraph_at_;
    std::vector<Report> reports_;
    std::map<int, int> report_at_;  // report number -> index

    struct Class {
        std::vector<int> members;  // reports; the first is the model
        std::vector<Match> matches;
        std::vector<int> state;  // blocks of the model moved in and out
        std::vector<std::string> writes;
    };
    std::vector<Class> classes_;
};

int Sharing::entry_named(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() || it->second.size() != 1 ? -1 : it->second.front();
}

void Sharing::read_data(size_t from, size_t to) {
    std::vector<int> stack;
    bool file_section = false;
    auto close_all = [&](size_t at) {
        for (int e : stack) entries_[e].end = at;
        stack.clear();
    };
    for (size_t i = from; i < to; ++i) {
        const std::string& l = lines_[i];
        if (is_comment(l)) continue;
        std::vector<std::string> w = word_texts(content(l));
        if (w.empty()) continue;
        if (w.size() >= 2 && w[1] == "SECTION") {
            close_all(i);
            file_section = w[0] == "FILE";
            continue;
        }
        int level = level_of(w[0]);
        // A generated constant (the length of a control's value area)
        // belongs to the block it stands in, as a condition-name does.
        if (w[0] == "78" && w.size() > 1 && generated_word(w[1])) level = 50;
        if (level < 0) {
            if (in_area_a(l)) close_all(i);  // FD, SD and other area A entries
            continue;
        }
        while (!stack.empty() && entries_[stack.back()].level >= level) {
            entries_[stack.back()].end = i;
            stack.pop_back();
        }
        Entry e;
        e.level = level;
        e.name = w.size() > 1 ? w[1] : "";
        e.line = i;
        e.parent = stack.empty() ? -1 : stack.back();
        e.file_section = file_section;
        stack.push_back(static_cast<int>(entries_.size()));
        names_[e.name].push_back(static_cast<int>(entries_.size()));
        entries_.push_back(e);
    }
    close_all(to);
}

bool Sharing::read_program() {
    size_t programs = 0;
    data_begin_ = procedure_ = start_ = end_ = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string& l = lines_[i];
        if (is_comment(l)) continue;
        std::string c = collapsed(content(l));
        std::vector<std::string> w = word_texts(c);
        for (const std::string& word : w)
            if (word == "DECLARATIVES" || word == "GLOBAL" || word == "EXTERNAL" || is_shared_name(word)) return false;
        if (c == "IDENTIFICATION DIVISION." || c.rfind("PROGRAM-ID", 0) == 0) ++programs;
        if (c.rfind("END PROGRAM", 0) == 0) return false;
        if (c == "DATA DIVISION.") data_begin_ = i;
        if (c.rfind("PROCEDURE DIVISION", 0) == 0) procedure_ = i;
        if (procedure_ && w.size() >= 2 && w[1] == "SECTION") return false;
        if (procedure_ && is_continuation(l)) return false;
        if (c == "R--RW-START.") {
            if (start_) return false;
            start_ = i;
        }
        if (c == "R--RW-END.") {
            if (end_) return false;
            end_ = i;
        }
    }
    if (programs > 2 || !data_begin_ || !procedure_ || !start_ || end_ <= start_ || start_ < procedure_) return false;
    read_data(data_begin_, procedure_);
    return true;
}

bool Sharing::read_procedures() {
    wsda_ = entry_named("R--WSDA");
    if (wsda_ < 0 || entries_[wsda_].level != 1) return false;
    for (size_t e = 0; e < entries_.size(); ++e) {
        const Entry& rca = entries_[e];
        if (rca.parent < 0 || rca.name.size() < 7 || rca.name.substr(rca.name.size() - 3) != "RCA") continue;
        std::string digits = rca.name.substr(3, rca.name.size() - 6);
        if (!generated_word(rca.name) || digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit))
            continue;
        const Entry& area = entries_[rca.parent];
        if (area.parent != wsda_ || area.name.empty() || entry_named(area.name) != rca.parent) continue;
        Report r;
        r.number = std::stoi(digits);
        r.area = rca.parent;
        report_at_[r.number] = static_cast<int>(reports_.size());
        reports_.push_back(r);
    }
    for (size_t i = start_; i < end_; ++i) {
        const std::string& l = lines_[i];
        if (is_comment(l) || !in_area_a(l)) continue;
        std::string c = collapsed(content(l));
        if (c.size() < 2 || c.back() != '.' || c.find(' ') != std::string::npos) return false;
        if (!paragraphs_.empty()) paragraphs_.back().lines.end = i;
        Paragraph p;
        p.label = c.substr(0, c.size() - 1);
        p.lines = {i, end_};
        size_t d = 3;
        while (d < p.label.size() && std::isdigit(static_cast<unsigned char>(p.label[d]))) ++d;
        if (generated_word(p.label) && d > 3 && d < p.label.size() && std::isalpha(static_cast<unsigned char>(p.label[d]))) {
            auto it = report_at_.find(std::stoi(p.label.substr(3, d - 3)));
            if (it != report_at_.end()) p.owner = it->second;
        }
        if (paragraph_at_.count(p.label)) return false;
        paragraph_at_[p.label] = static_cast<int>(paragraphs_.size());
        if (p.owner >= 0) {
            reports_[p.owner].paragraphs.push_back(static_cast<int>(paragraphs_.size()));
            reports_[p.owner].labels.insert(p.label);
        }
        paragraphs_.push_back(p);
    }
    if (paragraphs_.empty() || paragraphs_.front().label != "R--RW-START") return false;
    start_end_ = paragraphs_.front().lines.end;
    return true;
}

Place Sharing::place_of(const std::string& name, const Report& r) const {
    if (r.labels.count(name)) return {Kind::kLabel, -1};
    int e = entry_named(name);
    if (e < 0) return {};
    int below = -1, buffer = -1;
    bool area = false;
    for (int at = e; entries_[at].parent >= 0; at = entries_[at].parent) {
        area = area || at == r.area;
        if (entries_[entries_[at].parent].name == "R--CLD") buffer = at;
        below = at;
    }
    int top = below < 0 ? e : entries_[below].parent;
    if (area) return {Kind::kArea, r.area};
    if (buffer >= 0) return {Kind::kLineBuffer, buffer};
    if (entries_[top].name == "R--RDA" && below >= 0) return {Kind::kPrintLine, below};
    if (entries_[top].file_section && entries_[top].level == 1 && generated_word(entries_[top].name))
        return {Kind::kRecord, top};
    return {};
}

// The PERFORMs of a line outside the generated range that name generated
// procedures: "PERFORM <label> [THRU <label>]" with no TIMES, UNTIL,
// VARYING or TEST phrase after it.
std::vector<Sharing::Call> Sharing::calls_in(const std::string& text) const {
    std::vector<Call> out;
    std::vector<Word> w = words_of(text);
    auto word = [&](size_t i) { return i < w.size() ? text.substr(w[i].at, w[i].length) : std::string(); };
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (word(i) != "PERFORM" || !paragraph_at_.count(word(i + 1))) continue;
        Call c;
        c.begin = w[i].at;
        c.first = word(i + 1);
        size_t next = i + 2;
        if ((word(next) == "THRU" || word(next) == "THROUGH") && paragraph_at_.count(word(next + 1))) {
            c.through = word(next);
            c.last = word(next + 1);
            next += 2;
        }
        c.end = w[next - 1].at + w[next - 1].length;
        static const std::set<std::string> kPhrases = {"TIMES", "UNTIL", "VARYING", "WITH", "TEST"};
        if (kPhrases.count(word(next)) || word(next + 1) == "TIMES") continue;
        out.push_back(c);
    }
    return out;
}

// A report's procedures are reached only by PERFORMs from outside the
// generated range and by its own procedures.
void Sharing::check_calls() {
    std::map<std::string, int> owner_of;
    for (size_t r = 0; r < reports_.size(); ++r)
        for (const std::string& l : reports_[r].labels) owner_of[l] = static_cast<int>(r);
    for (size_t i = procedure_; i < lines_.size(); ++i) {
        const std::string& l = lines_[i];
        if (is_comment(l)) continue;
        int here = -1;
        bool inside = i >= start_ && i < end_;
        if (inside) {
            auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), i,
                                       [](size_t at, const Paragraph& p) { return at < p.lines.begin; });
            if (it != paragraphs_.begin()) here = std::prev(it)->owner;
        }
        std::string text = content(l);
        // A line that starts in area A (a paragraph name) keeps its PERFORMs.
        std::vector<Call> calls = inside || in_area_a(l) ? std::vector<Call>() : calls_in(text);
        for (const Word& w : words_of(text)) {
            auto it = owner_of.find(text.substr(w.at, w.length));
            if (it == owner_of.end() || it->second == here) continue;
            Report& r = reports_[it->second];
            bool called = std::any_of(calls.begin(), calls.end(), [&](const Call& c) {
                return w.at >= c.begin && w.at < c.end && r.labels.count(c.first) && (c.last.empty() || r.labels.count(c.last));
            });
            if (!called) r.eligible = false;
        }
    }
}

// A PERFORM ... THRU range stays within one report's paragraphs, so they can
// be moved together.
void Sharing::check_ranges() {
    for (size_t i = procedure_; i < lines_.size(); ++i) {
        if (is_comment(lines_[i])) continue;
        std::vector<std::string> w = word_texts(content(lines_[i]));
        for (size_t k = 1; k + 1 < w.size(); ++k) {
            if (w[k] != "THRU" && w[k] != "THROUGH") continue;
            auto a = paragraph_at_.find(w[k - 1]), b = paragraph_at_.find(w[k + 1]);
            if (a == paragraph_at_.end() || b == paragraph_at_.end()) continue;
            int owner = paragraphs_[a->second].owner;
            for (int p = std::min(a->second, b->second); p <= std::max(a->second, b->second); ++p) {
                int other = paragraphs_[p].owner;
                if (other == owner && a->second <= b->second) continue;
                if (owner >= 0) reports_[owner].eligible = false;
                if (other >= 0) reports_[other].eligible = false;
            }
        }
    }
}

std::vector<std::string> Sharing::lines_of(Range r) const {
    std::vector<std::string> out;
    for (size_t i = r.begin; i < r.end; ++i)
        if (!is_comment(lines_[i])) out.push_back(lines_[i]);
    return out;
}

std::string Sharing::key_of(const Report& r) const {
    std::string key;
    for (int p : r.paragraphs)
        for (const std::string& l : lines_of(paragraphs_[p].lines)) key += shape_of(l) + "\n";
    key += "|";
    const Entry& a = entries_[r.area];
    for (const std::string& l : lines_of({a.line + 1, a.end})) key += shape_of(l) + "\n";
    return key;
}

bool Sharing::pair(Match& m, const std::string& mine, const std::string& first) const {
    auto a = m.to_first.emplace(mine, first);
    auto b = m.from_first.emplace(first, mine);
    return a.first->second == first && b.first->second == mine;
}

bool Sharing::align(Match& m, Range mine, Range first) const {
    std::vector<std::string> a = lines_of(mine), b = lines_of(first);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (is_continuation(a[i]) || is_continuation(b[i]) || shape_of(a[i]) != shape_of(b[i])) return false;
        std::vector<std::string> x = generated_names(a[i]), y = generated_names(b[i]);
        if (x.size() != y.size()) return false;
        for (size_t k = 0; k < x.size(); ++k)
            if (!pair(m, x[k], y[k])) return false;
    }
    return true;
}

// A block without SYNC items lays out the same wherever it stands.
bool free_of_sync(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        for (const std::string& w : word_texts(content(l)))
            if (w == "SYNC" || w == "SYNCHRONIZED") return false;
    return true;
}

// Whether report `mine` does what report `first` does, on its own items;
// fills the names and blocks that stand for each other.
bool Sharing::match(const Report& mine, const Report& first, Match& m) const {
    if (mine.paragraphs.size() != first.paragraphs.size()) return false;
    for (size_t p = 0; p < mine.paragraphs.size(); ++p)
        if (!align(m, paragraphs_[mine.paragraphs[p]].lines, paragraphs_[first.paragraphs[p]].lines)) return false;
    const Entry &a = entries_[mine.area], &b = entries_[first.area];
    if (!align(m, {a.line + 1, a.end}, {b.line + 1, b.end})) return false;
    m.blocks[first.area] = mine.area;
    // Names found in the blocks compared bring their own blocks along.
    for (bool grew = true; grew;) {
        grew = false;
        std::vector<std::pair<std::string, std::string>> pairs(m.to_first.begin(), m.to_first.end());
        for (const auto& [y, x] : pairs) {
            Place py = place_of(y, mine), px = place_of(x, first);
            for (const Place& p : {px, py})
                if (p.kind == Kind::kPrintLine && !free_of_sync(lines_of({entries_[p.block].line, entries_[p.block].end})))
                    return false;
            if (y == x) {
                if (&mine != &first && (px.kind == Kind::kArea || px.kind == Kind::kLabel)) return false;
                if (px.block >= 0) m.blocks.emplace(px.block, px.block);
                continue;
            }
            if (px.kind != py.kind || px.kind == Kind::kCommon) return false;
            if (px.block < 0) continue;
            auto it = m.blocks.find(px.block);
            if (it != m.blocks.end()) {
                if (it->second != py.block) return false;
                continue;
            }
            for (const auto& [bx, by] : m.blocks)
                if (by == py.block) return false;
            m.blocks[px.block] = py.block;
            const Entry &ey = entries_[py.block], &ex = entries_[px.block];
            if (!align(m, {ey.line, ey.end}, {ex.line, ex.end})) return false;
            grew = true;
        }
    }
    return true;
}

// The name a model report's item or procedure has in the shared copy.
std::string shared_name(size_t c, const std::string& name) {
    return "R--Z" + std::to_string(c + 1) + "-" + (generated_word(name) ? name.substr(3) : std::string("A"));
}

// Source lines for a content that starts in area A or area B, split between
// words where it passes column 72.
bool lay_out(const std::string& text, bool area_a, std::vector<std::string>& out) {
    std::string rest = text;
    std::string lead = std::string(kContent, ' ') + (area_a ? "" : kAreaB);
    while (lead.size() + rest.size() > kLineEnd) {
        size_t room = kLineEnd - lead.size();
        std::vector<Word> w = words_of(rest);
        size_t cut = std::string::npos;
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i].at <= room && rest[w[i].at - 1] == ' ') cut = w[i].at;
        if (cut == std::string::npos) return false;
        std::string head = rest.substr(0, cut);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        out.push_back(lead + head);
        rest = rest.substr(cut);
        lead = std::string(kContent, ' ') + kAreaB + "    ";
    }
    out.push_back(lead + rest);
    return true;
}

// A line with its words renamed, laid out again.
bool renamed(const std::string& line, const std::map<std::string, std::string>& names, std::vector<std::string>& out) {
    std::string text = content(line);
    std::string result;
    size_t at = 0;
    for (const Word& w : words_of(text)) {
        auto it = names.find(text.substr(w.at, w.length));
        if (it == names.end()) continue;
        if (it->second.size() > kWordLimit) return false;
        result += text.substr(at, w.at - at) + it->second;
        at = w.at + w.length;
    }
    result += text.substr(at);
    while (!result.empty() && result.back() == ' ') result.pop_back();
    bool area_a = in_area_a(line);
    size_t indent = 0;
    while (indent < result.size() && result[indent] == ' ') ++indent;
    if (!area_a) result = result.substr(std::min(indent, kAreaB.size()));
    return lay_out(result, area_a, out);
}

// A PERFORM of a member's procedure: its items into the shared copies, the
// shared procedure, its items back.
bool Sharing::call(size_t c, size_t member, const Call& call, bool period, std::vector<std::string>& out) const {
    const Class& k = classes_[c];
    const Match& m = k.matches[member];
    std::vector<std::string> statements;
    std::vector<std::pair<std::string, std::string>> moved;
    for (int b : k.state) moved.emplace_back(entries_[m.blocks.at(b)].name, shared_name(c, entries_[b].name));
    for (const auto& [own, shared] : moved) statements.push_back("MOVE " + own + " TO " + shared);
    if (!k.writes.empty())
        statements.push_back("MOVE " + std::to_string(reports_[k.members[member]].number) + " TO " + shared_name(c, "R--N"));
    std::string perform = "PERFORM " + shared_name(c, m.to_first.at(call.first));
    if (!call.last.empty()) perform += " " + call.through + " " + shared_name(c, m.to_first.at(call.last));
    statements.push_back(perform);
    for (const auto& [own, shared] : moved) statements.push_back("MOVE " + shared + " TO " + own);
    if (period) statements.back() += ".";
    bool ok = true;
    for (const std::string& s : statements) ok = ok && lay_out(s, false, out);
    return ok;
}

// A line outside the generated range with its PERFORMs of members' procedures
// replaced; what stood around them keeps lines of its own.
bool Sharing::rewrite_calls(const std::string& line, const std::vector<int>& member_class,
                            std::vector<std::string>& out) const {
    std::string text = content(line);
    std::vector<Call> calls = calls_in(text);
    size_t at = 0;
    bool ok = true, replaced = false;
    auto keep = [&](std::string piece) {
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        size_t lead = piece.find_first_not_of(' ');
        if (lead != std::string::npos) ok = ok && lay_out(piece.substr(lead), false, out);
    };
    for (const Call& c : calls) {
        int owner = paragraphs_[paragraph_at_.at(c.first)].owner;
        if (owner < 0 || member_class[owner] < 0) continue;
        const Class& k = classes_[member_class[owner]];
        size_t member = std::find(k.members.begin(), k.members.end(), owner) - k.members.begin();
        std::string before = text.substr(at, c.begin - at);
        if (!replaced && before.find_first_not_of(' ') == std::string::npos) before.clear();
        keep(before);
        size_t after = text.find_first_not_of(' ', c.end);
        bool period = after != std::string::npos && text[after] == '.' &&
                      text.find_first_not_of(' ', after + 1) == std::string::npos;
        ok = ok && call(member_class[owner], member, c, period, out);
        at = period ? text.size() : c.end;
        replaced = true;
    }
    if (!replaced) {
        out.push_back(line);
        return true;
    }
    keep(text.substr(at));
    return ok;
}

void Sharing::emit_class(size_t c, std::vector<std::string>& data, std::vector<std::string>& procs, bool& ok) {
    Class& k = classes_[c];
    const Report& model = reports_[k.members.front()];
    std::map<std::string, std::string> names;
    std::set<int> state_blocks(k.state.begin(), k.state.end());
    for (int b : k.state) {
        const Entry& e = entries_[b];
        for (size_t i = e.line; i < e.end; ++i)
            for (const std::string& w : generated_names(lines_[i])) names[w] = shared_name(c, w);
    }
    names[entries_[model.area].name] = shared_name(c, "");
    for (const std::string& l : model.labels) names[l] = shared_name(c, l);
    // The shared copies of the state: records of their own.
    for (int b : k.state) {
        const Entry& e = entries_[b];
        for (size_t i = e.line; i < e.end; ++i) {
            if (is_comment(lines_[i])) continue;
            std::string line = lines_[i];
            if (i == e.line) {
                std::vector<Word> w = words_of(content(line));
                line = line.substr(0, kContent) + content(line).replace(w[0].at, w[0].length, "01");
            }
            ok = ok && renamed(line, names, data);
        }
    }
    if (!k.writes.empty()) lay_out("01  " + shared_name(c, "R--N") + " PICTURE S9(9) COMP-5.", true, data);
    // The shared procedures, their WRITEs through the report number.
    std::vector<std::string> writers;
    int write_count = 0;
    for (int p : model.paragraphs) {
        for (const std::string& l : lines_of(paragraphs_[p].lines)) {
            std::vector<std::string> w = word_texts(content(l));
            std::string c_text = collapsed(content(l));
            if (w.size() >= 2 && w[0] == "WRITE" && place_of(w[1], model).kind == Kind::kRecord) {
                std::string paragraph = shared_name(c, "R--W" + std::to_string(++write_count));
                size_t rest_at = c_text.find(w[1]) + w[1].size();
                std::string rest = c_text.substr(rest_at, c_text.size() - rest_at - 1);
                std::vector<std::string> renamed_rest;
                ok = ok && renamed(std::string(kContent, ' ') + kAreaB + rest, names, renamed_rest) && renamed_rest.size() == 1;
                std::string rest_text = renamed_rest.empty() ? "" : collapsed(content(renamed_rest.front()));
                ok = ok && lay_out("PERFORM " + paragraph + ".", false, procs);
                lay_out(paragraph + ".", true, writers);
                lay_out("EVALUATE " + shared_name(c, "R--N"), false, writers);
                for (size_t i = 0; i < k.members.size(); ++i) {
                    const Report& r = reports_[k.members[i]];
                    ok = ok && lay_out(" WHEN " + std::to_string(r.number) + " WRITE " + k.matches[i].from_first.at(w[1]) +
                                           " FROM " + names.at(w[1]) + " " + rest_text,
                                       false, writers);
                }
                lay_out("END-EVALUATE.", false, writers);
                continue;
            }
            ok = ok && renamed(l, names, procs);
        }
    }
    procs.insert(procs.end(), writers.begin(), writers.end());
}

bool Sharing::run(std::vector<std::string>& out) {
    if (!read_program() || !read_procedures()) return false;
    check_calls();
    check_ranges();
    for (Report& r : reports_) {
        if (r.paragraphs.empty()) r.eligible = false;
        for (int p : r.paragraphs)
            for (size_t i = paragraphs_[p].lines.begin; i < paragraphs_[p].lines.end; ++i)
                if (is_continuation(lines_[i])) r.eligible = false;
    }
    std::map<std::string, std::vector<int>> by_key;
    std::vector<std::string> keys;
    for (size_t r = 0; r < reports_.size(); ++r) {
        if (!reports_[r].eligible) continue;
        std::string key = key_of(reports_[r]);
        if (!by_key.count(key)) keys.push_back(key);
        by_key[key].push_back(static_cast<int>(r));
    }
    for (const std::string& key : keys) {
        std::vector<int> left = by_key[key];
        while (left.size() >= 2) {
            Class k;
            std::vector<int> rest;
            const Report& model = reports_[left.front()];
            for (int r : left) {
                Match m;
                if (match(reports_[r], model, m)) {
                    k.members.push_back(r);
                    k.matches.push_back(std::move(m));
                } else {
                    rest.push_back(r);
                }
            }
            left = rest;
            if (k.members.size() < 2) continue;
            // The model's blocks moved in and out: its area, print lines, records.
            for (const auto& [b, mine] : k.matches.front().blocks) {
                Place p = place_of(entries_[b].name, model);
                if (p.kind == Kind::kArea || p.kind == Kind::kPrintLine || p.kind == Kind::kRecord) k.state.push_back(b);
            }
            // Every block moved has a name of its own; the shared copies are
            // named after the model's generated names.
            bool named = true;
            for (size_t i = 0; i < k.members.size(); ++i)
                for (int b : k.state) {
                    const std::string& own = entries_[k.matches[i].blocks.at(b)].name;
                    named = named && !own.empty() && own != "FILLER" && (b == model.area || generated_word(own));
                }
            // A copy adds no ambiguity: the other names of the blocks (such
            // as a field's own name) are already more than one.
            for (int b : k.state)
                for (size_t e = b + 1; e < entries_.size() && entries_[e].line < entries_[b].end; ++e) {
                    const std::string& n = entries_[e].name;
                    if (!n.empty() && n != "FILLER" && !generated_word(n) && names_.at(n).size() < 2) named = false;
                }
            for (int p : model.paragraphs)
                for (const std::string& l : lines_of(paragraphs_[p].lines)) {
                    std::vector<std::string> w = word_texts(content(l));
                    if (w.size() >= 2 && w[0] == "WRITE" && place_of(w[1], model).kind == Kind::kRecord) {
                        std::string c_text = collapsed(content(l));
                        if (c_text.back() != '.' || c_text.find('"') != std::string::npos) named = false;
                        k.writes.push_back(w[1]);
                    }
                }
            if (named) classes_.push_back(std::move(k));
        }
    }
    if (classes_.empty()) return false;

    // Which lines go: the members' areas and paragraphs; where the new ones go.
    std::vector<int> member_class(reports_.size(), -1);
    for (size_t c = 0; c < classes_.size(); ++c)
        for (int r : classes_[c].members) member_class[r] = static_cast<int>(c);
    std::vector<char> dropped(lines_.size(), 0);
    for (size_t r = 0; r < reports_.size(); ++r) {
        if (member_class[r] < 0) continue;
        const Entry& a = entries_[reports_[r].area];
        for (size_t i = a.line; i < a.end; ++i) dropped[i] = 1;
        for (int p : reports_[r].paragraphs)
            for (size_t i = paragraphs_[p].lines.begin; i < paragraphs_[p].lines.end; ++i) dropped[i] = 1;
    }
    std::vector<std::string> data, procs;
    bool ok = true;
    for (size_t r = 0; r < reports_.size(); ++r) {
        if (member_class[r] < 0) continue;
        const Entry& a = entries_[reports_[r].area];
        for (size_t i = a.line; i < a.end; ++i) {
            if (is_comment(lines_[i])) continue;
            std::string line = lines_[i];
            if (i == a.line) {
                std::string text = content(line);
                std::vector<Word> w = words_of(text);
                line = line.substr(0, kContent) + text.replace(w[0].at, w[0].length, "01");
            }
            data.push_back(line);
        }
    }
    for (size_t c = 0; c < classes_.size(); ++c) emit_class(c, data, procs, ok);
    if (!ok) return false;

    size_t data_at = entries_[wsda_].end;
    out.clear();
    out.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i == data_at) out.insert(out.end(), data.begin(), data.end());
        if (i == start_end_) out.insert(out.end(), procs.begin(), procs.end());
        if (dropped[i]) continue;
        if (i > procedure_ && (i < start_ || i >= end_) && !is_comment(lines_[i])) {
            if (!rewrite_calls(lines_[i], member_class, out)) return false;
        } else {
            out.push_back(lines_[i]);
        }
    }
    return true;
}

}  // namespace

void share_report_procedures(std::vector<std::string>& lines) {
    std::vector<std::string> out;
    if (Sharing(lines).run(out)) lines = std::move(out);
}

}  // namespace zeltq2rt::detail
