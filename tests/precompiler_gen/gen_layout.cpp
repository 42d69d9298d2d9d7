// The layout changes of gen_layout.h. The source is read into lines of
// tokens (a literal with its prefix and what follows it up to a blank is one
// token), the word changes are made on the tokens, and the lines are written
// out again: broken between tokens, literals split over continuation lines,
// lines of comment between them, the sequence and identification areas
// filled last.
#include "tests/precompiler_gen/gen_layout.h"

#include "tests/precompiler_gen/gen_program.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace rwgen {

namespace {

struct Token {
    std::string text;
    bool literal = false;  // holds a quote
};

struct SourceLine {
    int column = 8;  // where its first token begins
    std::vector<Token> tokens;
    bool placeholder = false;  // a REPLACE or COPY REPLACING placeholder stands in it
    // 0 before the REPORT SECTION, 1 in it, 2 in the PROCEDURE DIVISION.
    int part = 0;
};

// A written line: its text, the part of the program it stands in, and
// whether a continuation line follows it.
struct Written {
    std::string text;
    int part = 0;
    bool continued = false;
    bool sentence_end = false;  // it ends a sentence of the PROCEDURE DIVISION (no header)
};

std::vector<Token> tokens_of(const std::string& text) {
    std::vector<Token> tokens;
    Token t;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            if (!t.text.empty()) tokens.push_back(t);
            t = Token();
            continue;
        }
        if (c == '"' || c == '\'') {
            // The literal up to its closing quote (a doubled quote stays in it).
            t.literal = true;
            t.text += c;
            for (++i; i < text.size(); ++i) {
                t.text += text[i];
                if (text[i] == c) {
                    if (i + 1 < text.size() && text[i + 1] == c) {
                        t.text += text[++i];
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        t.text += c;
    }
    if (!t.text.empty()) tokens.push_back(t);
    return tokens;
}

std::vector<SourceLine> read_lines(const std::string& source) {
    std::vector<SourceLine> lines;
    std::istringstream in(source);
    for (std::string l; std::getline(in, l);) {
        SourceLine s;
        const std::string area = l.size() > 7 ? l.substr(7, 65) : "";
        const size_t first = area.find_first_not_of(' ');
        if (first != std::string::npos) {
            s.column = 8 + static_cast<int>(first);
            s.tokens = tokens_of(area);
        }
        lines.push_back(s);
    }
    int part = 0;
    for (SourceLine& l : lines) {
        for (size_t k = 0; k + 1 < l.tokens.size(); ++k) {
            const std::string a = l.tokens[k].text, b = l.tokens[k + 1].text;
            if (a == "REPORT" && b.rfind("SECTION", 0) == 0) part = 1;
            if (a == "PROCEDURE" && b.rfind("DIVISION", 0) == 0) part = 2;
            if (a == "IDENTIFICATION" && b.rfind("DIVISION", 0) == 0) part = 0;
        }
        l.part = part;
        // After the end of a program, before the next one.
        if (!l.tokens.empty() && l.tokens[0].text == "END" && l.tokens.size() > 1 && l.tokens[1].text == "PROGRAM")
            l.part = part = 3;
    }
    return lines;
}

// A word of the program: letters, digits and hyphens, a letter among them;
// the period that ends a sentence or an entry is not part of it.
std::string word_of(const Token& t) {
    if (t.literal) return "";
    std::string w = t.text;
    if (!w.empty() && w.back() == '.') w.pop_back();
    if (w.empty() || !std::isalpha(static_cast<unsigned char>(w[0]))) return "";
    for (char c : w)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "";
    return w;
}

// A plain alphanumeric literal "...", followed by at most a period: the
// kind a continuation line can split.
bool splittable(const Token& t, size_t* end) {
    if (!t.literal || t.text.size() < 4 || t.text[0] != '"') return false;
    const size_t close = t.text.find('"', 1);
    if (close == std::string::npos || close < 3) return false;
    const std::string rest = t.text.substr(close + 1);
    if (!rest.empty() && rest != ".") return false;
    *end = close;
    return true;
}

class Changer {
public:
    Changer(uint64_t seed, bool pending) : rng_(seed ^ 0x9e3779b97f4a7c15ull), pending_(pending) {}

    LayoutCase change(const std::string& source) {
        lines_ = read_lines(source);
        // The changes, each drawn on its own; at least one.
        for (int k = 0; k < static_cast<int>(Layout::kCount); ++k) {
            const Layout l = static_cast<Layout>(k);
            if (layout_pending_fault(l) && !pending_) continue;
            if (rng_.chance(40)) chosen_.insert(l);
        }
        if (chosen_.empty()) chosen_.insert(static_cast<Layout>(rng_.below(static_cast<int>(Layout::CopyReplacing) + 1)));
        // The two free formats exclude each other. Indented free format
        // has no continuation, debugging, sequence or identification areas:
        // those changes give way to it.
        if (chosen_.count(Layout::FreeFormat)) chosen_.erase(Layout::FreeFormatIndented);
        if (chosen_.count(Layout::FreeFormatIndented))
            for (Layout l : {Layout::ContinuedLiterals, Layout::DebugLines, Layout::LineInsideContinuation,
                             Layout::DebugLinesAnywhere, Layout::ReplaceWithContinuation, Layout::SequenceArea,
                             Layout::IdentificationArea})
                chosen_.erase(l);
        const bool any_line = chosen_.count(Layout::CommentLines) || chosen_.count(Layout::EjectLines) ||
                              chosen_.count(Layout::BlankLines) || chosen_.count(Layout::DebugLines);
        if (chosen_.count(Layout::LineInsideContinuation)) {
            chosen_.insert(Layout::ContinuedLiterals);
            if (!any_line) chosen_.insert(Layout::CommentLines);
        }
        if (chosen_.count(Layout::DebugLinesAnywhere)) chosen_.insert(Layout::DebugLines);
        if (chosen_.count(Layout::FreeFormat)) {
            // What only the fixed format has.
            for (Layout l : {Layout::SequenceArea, Layout::IdentificationArea, Layout::DebugLines,
                             Layout::DebugLinesAnywhere, Layout::EjectLines})
                chosen_.erase(l);
            if (chosen_.count(Layout::LineInsideContinuation) && !chosen_.count(Layout::BlankLines))
                chosen_.insert(Layout::CommentLines);
            free_ = true;
            free_limit_ = rng_.chance(30) ? 72 : rng_.between(73, 250);
            applied_.insert(Layout::FreeFormat);
        }
        if (chosen_.count(Layout::ReplaceWithContinuation)) {
            chosen_.insert(Layout::ContinuedLiterals);
            chosen_.insert(rng_.chance(50) ? Layout::Replace : Layout::CopyReplacing);
        }
        std::vector<std::string> replace;
        if (chosen_.count(Layout::Replace)) replace = replace_words();
        std::vector<std::string> copy_statement;
        std::vector<SourceLine> member;
        if (chosen_.count(Layout::CopyReplacing)) copy_statement = copy_member(&member);
        if (chosen_.count(Layout::LowerCase)) lower_case(lines_), lower_case(member);

        LayoutCase out;
        std::vector<Written> text;
        // The directive stands where a fixed-format line holds it: ">>" in
        // column 8 or "$" in the indicator column.
        if (free_)
            text.push_back({rng_.chance(50) ? "       >>SOURCE FORMAT IS FREE" : "      $SET SOURCEFORMAT\"FREE\"", 0,
                            false, false});
        const size_t margin = free_ ? 0 : 7;
        for (const std::string& r : replace) text.push_back({std::string(margin, ' ') + r, 0, false, false});
        for (size_t i = 0; i <= lines_.size(); ++i) {
            if (static_cast<int>(i) == copy_at_)
                for (const std::string& c : copy_statement)
                    text.push_back({std::string(margin + 4, ' ') + c, 0, false, false});
            if (i < lines_.size()) write_line(lines_[i], text);
        }
        out.source = finish(text, true);
        if (!member.empty()) {
            std::vector<Written> m;
            for (const SourceLine& l : member) write_line(l, m);
            out.members.push_back({"GENCPY.cpy", finish(m)});
        }
        if (chosen_.count(Layout::FreeFormatIndented)) free_format(out);
        for (int k = 0; k < static_cast<int>(Layout::kCount); ++k)
            if (applied_.count(static_cast<Layout>(k))) out.applied.push_back(static_cast<Layout>(k));
        return out;
    }

private:
    Rng rng_;
    bool pending_;
    std::set<Layout> chosen_, applied_;
    std::vector<SourceLine> lines_;
    bool free_ = false;    // written in free format
    int free_limit_ = 72;  // a free-format line is broken before it grows past this column
    int copy_at_ = -1;
    int placeholders_ = 0;
    // REPLACE placeholders whose text ends with PROGRAM or PROGRAM-ID: the
    // word after one is a program's name.
    std::set<std::string> name_heads_;

    bool words_changed() const { return applied_.count(Layout::Replace) || applied_.count(Layout::CopyReplacing); }

    // The words of `lines` that a placeholder can stand for.
    std::vector<std::string> words(const std::vector<SourceLine>& lines) const {
        std::set<std::string> seen;
        for (const SourceLine& l : lines)
            for (const Token& t : l.tokens) {
                const std::string w = word_of(t);
                if (w.size() >= 2) seen.insert(w);
            }
        return {seen.begin(), seen.end()};
    }

    // Every token of `lines` that is the word `word` becomes `by` (its
    // period kept).
    static void substitute(std::vector<SourceLine>& lines, const std::string& word, const std::string& by) {
        for (SourceLine& l : lines)
            for (Token& t : l.tokens)
                if (word_of(t) == word) {
                    t.text = by + (t.text.back() == '.' ? "." : "");
                    l.placeholder = true;
                }
    }

    std::string placeholder(const char* kind) { return std::string(kind) + std::to_string(++placeholders_); }

    // REPLACE at the head of the source: one or two words, perhaps a pair of
    // adjacent words, perhaps a literal, each written in the program as a
    // placeholder.
    std::vector<std::string> replace_words() {
        std::vector<std::pair<std::string, std::string>> pairs;
        const std::vector<std::string> candidates = words(lines_);
        if (candidates.empty()) return {};
        for (int n = rng_.between(1, 2); n > 0; --n) {
            const std::string w = candidates[static_cast<size_t>(rng_.below(static_cast<int>(candidates.size())))];
            const std::string p = placeholder("GEN-RP");
            substitute(lines_, w, p);
            if (names_follow(w)) name_heads_.insert(p);
            pairs.push_back({"==" + p + "==", "==" + w + "=="});
        }
        if (rng_.chance(50)) {
            // Two adjacent words of one line, the second perhaps ending its
            // sentence: every place they stand together.
            std::vector<std::pair<std::string, std::string>> twos;
            for (const SourceLine& l : lines_)
                for (size_t k = 0; k + 1 < l.tokens.size(); ++k)
                    if (l.tokens[k].text.back() != '.' && !word_of(l.tokens[k]).empty() &&
                        !word_of(l.tokens[k + 1]).empty() && word_of(l.tokens[k]).rfind("GEN-RP", 0) != 0 &&
                        word_of(l.tokens[k + 1]).rfind("GEN-RP", 0) != 0)
                        twos.push_back({word_of(l.tokens[k]), word_of(l.tokens[k + 1])});
            if (!twos.empty()) {
                const auto [a, b] = twos[static_cast<size_t>(rng_.below(static_cast<int>(twos.size())))];
                const std::string p = placeholder("GEN-RP");
                if (names_follow(b)) name_heads_.insert(p);
                for (SourceLine& l : lines_)
                    for (size_t k = 0; k + 1 < l.tokens.size(); ++k)
                        if (l.tokens[k].text.back() != '.' && word_of(l.tokens[k]) == a &&
                            word_of(l.tokens[k + 1]) == b) {
                            l.tokens[k].text = p + (l.tokens[k + 1].text.back() == '.' ? "." : "");
                            l.tokens.erase(l.tokens.begin() + static_cast<long>(k) + 1);
                            l.placeholder = true;
                        }
                pairs.push_back({"==" + p + "==", "==" + a + " " + b + "=="});
            }
        }
        if (rng_.chance(50)) {
            std::vector<std::string> literals;
            for (const SourceLine& l : lines_)
                for (const Token& t : l.tokens) {
                    size_t end;
                    if (splittable(t, &end) && end < 40) literals.push_back(t.text.substr(0, end + 1));
                }
            if (!literals.empty()) {
                const std::string lit = literals[static_cast<size_t>(rng_.below(static_cast<int>(literals.size())))];
                const std::string p = "\"" + placeholder("GEN-RQ") + "\"";
                for (SourceLine& l : lines_)
                    for (Token& t : l.tokens)
                        if (t.literal && t.text.compare(0, lit.size(), lit) == 0 &&
                            (t.text.size() == lit.size() || t.text.substr(lit.size()) == ".")) {
                            t.text = p + t.text.substr(lit.size());
                            l.placeholder = true;
                        }
                pairs.push_back({"==" + p + "==", "==" + lit + "=="});
            }
        }
        applied_.insert(Layout::Replace);
        std::vector<std::string> text = {"REPLACE"};
        for (size_t k = 0; k < pairs.size(); ++k) {
            text.push_back("    " + pairs[k].first + " BY");
            text.push_back("    " + pairs[k].second + (k + 1 == pairs.size() ? "." : ""));
        }
        return text;
    }

    // A run of lines moved to the copy member GENCPY, a word of it written
    // there as a placeholder and given back by REPLACING.
    std::vector<std::string> copy_member(std::vector<SourceLine>* member) {
        const int n = static_cast<int>(lines_.size());
        if (n < 6) return {};
        const int from = rng_.between(2, n - 2);
        const int count = std::min(rng_.between(1, 15), n - from);
        member->assign(lines_.begin() + from, lines_.begin() + from + count);
        lines_.erase(lines_.begin() + from, lines_.begin() + from + count);
        copy_at_ = from;
        applied_.insert(Layout::CopyReplacing);
        const std::vector<std::string> candidates = words(*member);
        if (candidates.empty() || rng_.chance(20)) return {"COPY GENCPY."};
        const std::string w = candidates[static_cast<size_t>(rng_.below(static_cast<int>(candidates.size())))];
        const std::string p = placeholder("GEN-CP");
        if (names_follow(w)) name_heads_.insert(p);
        substitute(*member, w, p);
        return {"COPY GENCPY REPLACING", "    ==" + p + "== BY", "    ==" + w + "==."};
    }

    // A word after which a program's name stands.
    static bool names_follow(std::string w) {
        for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return w == "PROGRAM" || w == "PROGRAM-ID";
    }

    // Words in lower case; not a program's name (after PROGRAM-ID and END
    // PROGRAM, also written as a REPLACE or COPY REPLACING placeholder),
    // which cobc keeps as written.
    void lower_case(std::vector<SourceLine>& lines) {
        std::string before;
        for (SourceLine& l : lines)
            for (Token& t : l.tokens) {
                std::string upper = t.text;
                for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                const bool name = before == "PROGRAM-ID." || before == "PROGRAM" ||
                                  name_heads_.count(before.substr(0, before.find('.'))) != 0;
                before = upper;
                if (!t.literal && !name && rng_.chance(60)) {
                    for (char& c : t.text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    applied_.insert(Layout::LowerCase);
                }
            }
    }

    // A header (division, section, paragraph) stays on its line.
    static bool header(const SourceLine& l) {
        for (const Token& t : l.tokens) {
            std::string w = word_of(t);
            std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::toupper(c); });
            if (w == "DIVISION" || w == "SECTION" || w == "PROGRAM-ID" || w == "DECLARATIVES") return true;
        }
        return l.tokens.size() < 2;
    }

    void write_line(const SourceLine& l, std::vector<Written>& written) {
        std::vector<std::string> out;
        write_text(l, out);
        const bool sentence = l.part == 2 && !header(l) && l.tokens.back().text.back() == '.';
        for (size_t k = 0; k < out.size(); ++k)
            written.push_back({out[k], l.part, continued_.count(k) > 0, sentence && k + 1 == out.size()});
        continued_.clear();
    }

    // Pieces of the line after which a continuation line follows.
    std::set<size_t> continued_;

    // Between two words of an entry spread over lines: the line built so far
    // ends, and the entry goes on at column `go_on`.
    void spread_here(bool spread, int go_on, std::string& cur, bool& empty, std::vector<std::string>& out) {
        if (empty || !spread || !rng_.chance(30)) return;
        out.push_back(cur);
        cur.assign(static_cast<size_t>(go_on - 1), ' ');
        empty = true;
        applied_.insert(Layout::SpreadClauses);
    }

    // A line in free format: its text from column (fixed column - 7), a
    // literal split anywhere, the first piece closed by its quote and "-"
    // (or followed by "&" and a literal of its own), the rest on the next
    // line after its quote, indented past area A.
    void write_free(const SourceLine& l, std::vector<std::string>& out) {
        const bool spread = chosen_.count(Layout::SpreadClauses) && !header(l);
        const int go_on = std::max(5, l.column - 3);
        std::string cur(static_cast<size_t>(l.column - 8), ' ');
        bool empty = true;
        auto indent = [&] { return std::string(static_cast<size_t>(rng_.chance(50) ? rng_.between(4, 8) : rng_.between(9, 60)), ' '); };
        for (size_t k = 0; k < l.tokens.size(); ++k) {
            const Token& t = l.tokens[k];
            spread_here(spread, go_on, cur, empty, out);
            if (!empty && static_cast<int>(cur.size() + 1 + t.text.size()) > free_limit_) {
                out.push_back(cur);
                cur.assign(static_cast<size_t>(go_on - 1), ' ');
                empty = true;
            }
            if (!empty) cur += ' ';
            size_t end = 0;
            // A literal that a REPLACE stands for is not split: a literal
            // continued in free format is not matched by pseudo-text (as cobc
            // reads it).
            const bool stands_for = t.text.rfind("\"GEN-RQ", 0) == 0;
            std::string before = k > 0 ? l.tokens[k - 1].text : "";
            for (char& c : before) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (chosen_.count(Layout::ContinuedLiterals) && splittable(t, &end) && !stands_for && rng_.chance(50)) {
                // Pieces of the literal's text, each at least one character.
                std::string text = t.text.substr(1, end - 1);
                const std::string after = t.text.substr(end + 1);
                std::string line = cur + "\"";
                while (text.size() >= 2 && (line.size() == cur.size() + 1 || rng_.chance(40))) {
                    const size_t m = static_cast<size_t>(rng_.between(1, static_cast<int>(text.size()) - 1));
                    if (before == "DISPLAY" && rng_.chance(25)) {
                        // Two literals joined by "&": the second opens afresh.
                        // Drawn in DISPLAY only: the REPORT SECTION's clauses
                        // take one literal (a concatenation there is refused
                        // with 3), and cobc takes none in a CALL.
                        out.push_back(line + text.substr(0, m) + (rng_.chance(50) ? "\" &" : "\"&"));
                        line = indent() + "\"";
                    } else {
                        out.push_back(line + text.substr(0, m) + "\"-");
                        line = indent() + "\"";
                    }
                    continued_.insert(out.size() - 1);
                    text.erase(0, m);
                    applied_.insert(Layout::ContinuedLiterals);
                    if (l.placeholder && words_changed()) applied_.insert(Layout::ReplaceWithContinuation);
                }
                cur = line + text + "\"" + after;
                empty = false;
                continue;
            }
            cur += t.text;
            empty = false;
        }
        out.push_back(cur);
    }

    void write_text(const SourceLine& l, std::vector<std::string>& out) {
        if (l.tokens.empty()) {
            out.push_back("");
            return;
        }
        if (free_) return write_free(l, out);
        const bool spread = chosen_.count(Layout::SpreadClauses) && !header(l);
        const int go_on = std::max(12, l.column + 4);  // where the next line of the entry begins
        std::string cur(static_cast<size_t>(l.column - 1), ' ');
        bool empty = true;
        for (size_t k = 0; k < l.tokens.size(); ++k) {
            const Token& t = l.tokens[k];
            spread_here(spread, go_on, cur, empty, out);
            size_t end = 0;
            // A literal may be split on a line where a placeholder stands:
            // the replacement then changes the words of a line holding a
            // continued literal.
            const bool may_split = chosen_.count(Layout::ContinuedLiterals) && splittable(t, &end) && rng_.chance(50);
            // The first piece, the quote and k characters, ends at column
            // 72; the rest goes on after a quote on the next line, which
            // holds it, its quote and a period within column 72.
            const int length = static_cast<int>(end) - 1;
            const int indent = 4 + rng_.below(5);
            const int low = std::max(1, length - (72 - 7 - indent - 3)), high = std::min(length - 1, 60);
            if (may_split && low <= high) {
                const int k = rng_.between(low, high);
                const size_t quote_at = static_cast<size_t>(71 - k);  // 0-based
                if (cur.size() + (empty ? 0 : 1) > quote_at) {
                    if (!empty) out.push_back(cur);
                    cur.assign(quote_at, ' ');
                } else {
                    cur.resize(quote_at, ' ');
                }
                cur += t.text.substr(0, static_cast<size_t>(k) + 1);
                out.push_back(cur);
                continued_.insert(out.size() - 1);
                std::string rest = t.text.substr(static_cast<size_t>(k) + 1);
                // The rest split again (a continuation of a continuation):
                // its first m characters fill the "-" line to column 72.
                for (size_t close; (close = rest.find('"')) != std::string::npos && close >= 2 && rng_.chance(30);) {
                    const int m = rng_.between(1, std::min(static_cast<int>(close) - 1, 60));
                    out.push_back("      -" + std::string(static_cast<size_t>(64 - m), ' ') + "\"" +
                                  rest.substr(0, static_cast<size_t>(m)));
                    continued_.insert(out.size() - 1);
                    rest.erase(0, static_cast<size_t>(m));
                }
                cur = "      -" + std::string(static_cast<size_t>(indent), ' ') + "\"" + rest;
                empty = false;
                applied_.insert(Layout::ContinuedLiterals);
                if (l.placeholder && words_changed()) applied_.insert(Layout::ReplaceWithContinuation);
                continue;
            }
            if (!empty && cur.size() + 1 + t.text.size() > 72) {
                out.push_back(cur);
                cur.assign(static_cast<size_t>(go_on - 1), ' ');
                empty = true;
            }
            if (!empty) cur += ' ';
            cur += t.text;
            empty = false;
        }
        out.push_back(cur);
    }

    std::string comment_text() {
        static const char* kTexts[] = {"A COMMENT", "\"AN OPEN LITERAL", "END OF ENTRY. 01 X PIC X.", "  ",
                                       "COLUMN 1 PIC X VALUE \"Z\".", "REPLACE ==A== BY ==B==."};
        return kTexts[rng_.below(6)];
    }

    // The program and its member in free format: each line's text from
    // column 8 on, indented by 0 to 12 blanks of its own (free format has no
    // areas, so a header may stand anywhere), a comment line as "*>". A
    // program with continuation or debugging lines stays as it is: free
    // format has neither.
    void free_format(LayoutCase& out) {
        auto convertible = [](const std::string& text) {
            std::istringstream in(text);
            for (std::string l; std::getline(in, l);)
                if (l.size() > 6 && (l[6] == '-' || l[6] == 'D' || l[6] == 'd')) return false;
            return true;
        };
        if (!convertible(out.source)) return;
        for (const auto& m : out.members)
            if (!convertible(m.second)) return;
        auto convert = [&](const std::string& text) {
            std::string free;
            std::istringstream in(text);
            for (std::string l; std::getline(in, l);) {
                std::string body = l.size() > 7 ? l.substr(7, 65) : "";
                while (!body.empty() && body.back() == ' ') body.pop_back();
                const bool comment = l.size() > 6 && (l[6] == '*' || l[6] == '/');
                if (!body.empty() || comment)
                    free += std::string(static_cast<size_t>(rng_.between(0, 12)), ' ') + (comment ? "*>" : "") + body;
                free += "\n";
            }
            return free;
        };
        out.source = std::string(7, ' ') + ">>SOURCE FORMAT IS FREE\n" + convert(out.source);
        for (auto& m : out.members) m.second = convert(m.second);
        applied_.insert(Layout::FreeFormatIndented);
    }

    // Lines of comment between the written lines, then the sequence and
    // identification areas.
    std::string finish(const std::vector<Written>& lines, bool main = false) {
        std::vector<std::string> out;
        for (size_t i = 0; i <= lines.size(); ++i) {
            const bool inside = i > 0 && lines[i - 1].continued;
            // A debugging line goes after a sentence of the PROCEDURE
            // DIVISION, or (with that change drawn) anywhere.
            const bool after_sentence = i > 0 && lines[i - 1].sentence_end;
            std::vector<Layout> kinds;
            for (Layout l : {Layout::CommentLines, Layout::EjectLines, Layout::BlankLines, Layout::DebugLines})
                if (chosen_.count(l) &&
                    (l != Layout::DebugLines || after_sentence || chosen_.count(Layout::DebugLinesAnywhere)))
                    kinds.push_back(l);
            // Nothing goes before the free-format directive, which is read
            // in fixed format.
            const bool may = !kinds.empty() && (!inside || chosen_.count(Layout::LineInsideContinuation)) &&
                             !(free_ && main && i == 0);
            if (may && rng_.chance(inside ? 60 : 8)) {
                for (int n = rng_.between(1, 2); n > 0; --n) {
                    const Layout kind = kinds[static_cast<size_t>(rng_.below(static_cast<int>(kinds.size())))];
                    applied_.insert(kind);
                    if (inside) applied_.insert(Layout::LineInsideContinuation);
                    if (kind == Layout::DebugLines && !after_sentence) applied_.insert(Layout::DebugLinesAnywhere);
                    switch (kind) {
                    case Layout::CommentLines:
                        out.push_back(free_ ? std::string(static_cast<size_t>(rng_.below(20)), ' ') + "*>" + comment_text()
                                            : "      *" + comment_text());
                        break;
                    case Layout::EjectLines: out.push_back("      /" + comment_text()); break;
                    case Layout::DebugLines:
                        // Without DEBUGGING MODE a comment, whatever it holds.
                        out.push_back("      D    " +
                                      std::string(rng_.chance(50) ? "DISPLAY \"DEBUGGING LINE\"." : comment_text()));
                        break;
                    default: out.push_back(rng_.chance(50) ? "" : std::string(rng_.between(1, 60), ' ')); break;
                    }
                }
            }
            if (i < lines.size()) out.push_back(lines[i].text);
        }
        const bool sequence = chosen_.count(Layout::SequenceArea), ident = chosen_.count(Layout::IdentificationArea);
        std::string text;
        int number = 0;
        for (std::string l : out) {
            number += 10;
            if (sequence) {
                char s[16];
                std::snprintf(s, sizeof s, rng_.chance(80) ? "%06d" : "AB%04d", number % 10000);
                if (l.size() < 7) l.resize(7, ' ');
                l.replace(0, 6, s);
                applied_.insert(Layout::SequenceArea);
            }
            if (ident) {
                static const char* kIds[] = {"GENPROG ", "\"X. *> '", "12345678", "  .  \" ", "ID"};
                if (l.size() > 72) continue;
                l.resize(72, ' ');
                l += kIds[rng_.below(5)];
                applied_.insert(Layout::IdentificationArea);
            }
            text += l + "\n";
        }
        return text;
    }
};

}  // namespace

const char* layout_name(Layout layout) {
    switch (layout) {
    case Layout::CommentLines: return "comment lines";
    case Layout::EjectLines: return "page-eject lines";
    case Layout::BlankLines: return "blank lines";
    case Layout::DebugLines: return "debugging lines";
    case Layout::ContinuedLiterals: return "continued literals";
    case Layout::SequenceArea: return "sequence numbers (columns 1-6)";
    case Layout::IdentificationArea: return "text in columns 73-80";
    case Layout::LowerCase: return "lower-case words";
    case Layout::SpreadClauses: return "clauses spread over lines";
    case Layout::Replace: return "REPLACE";
    case Layout::CopyReplacing: return "COPY ... REPLACING";
    case Layout::LineInsideContinuation: return "a line of comment inside a continued literal";
    case Layout::DebugLinesAnywhere: return "debugging lines outside the PROCEDURE DIVISION's sentences";
    case Layout::FreeFormat: return "free format";
    case Layout::ReplaceWithContinuation: return "a replacement on a line of a continued literal";
    case Layout::FreeFormatIndented: return "free format, lines indented at will";
    case Layout::kCount: break;
    }
    return "?";
}

// No layout change meets a known fault now; one that does gives the fault's
// number here, and is drawn only with the pending forms.
int layout_pending_fault(Layout) { return 0; }

LayoutCase change_layout(const std::string& source, uint64_t seed, bool pending) {
    return Changer(seed, pending).change(source);
}

}  // namespace rwgen
