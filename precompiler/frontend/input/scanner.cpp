// The COPY and REPLACE passes of the input pass: the character reader and
// the token reader over the chain of line records, the COPY and REPLACE
// statements, the REPLACING pairs, the replacement matcher with its "??"
// wildcards, and the layout of replacement text into lines.
#include <algorithm>
#include <cctype>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iostream>
#include <span>
#include <string_view>

#include "precompiler/frontend/input/pass.h"

namespace ybrw::input {

namespace {

bool is_letter(int c) { return c < 0x100 && std::isalpha(c); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool word_char(int c, bool pattern_side) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '-' || c == '_' ||
           (pattern_side && c == '?');
}
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
bool separator(char c) { return c == ' ' || c == ',' || c == ';'; }

// Matches one source token against one pattern token, character by
// character in one reading of the token: a "??" of the pattern opens a
// wildcard that takes at least one character and ends where the rest of the
// pattern token matches; when that rest fails later, the characters
// compared meanwhile stay in the wildcard and the comparison starts again
// with the pattern character after it. Inside a literal (after its opening
// quote) an open wildcard takes every character, and "??" is text. `text`
// is the token as compared (a word upper-cased), `raw` as written; each
// wildcard's capture is appended to `caps` as written.
bool match_token(const std::string& pat, std::string_view text, std::string_view raw, bool literal,
                 std::vector<std::string>& caps) {
    size_t pi = 0;  // the pattern character fetched next; a blank past the end
    auto fetch = [&] { return pi < pat.size() ? pat[pi++] : (++pi, ' '); };
    int wild = 0;   // 0 no wildcard, 1 taking characters, 2 ended for now
    size_t saved_pi = 0, saved_length = 0;
    std::string cap;
    char p = fetch();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool in_literal = literal && i > 0;
        // The pattern has ended inside the token: only a wildcard still
        // taking characters (or a literal's comparison) goes on.
        if (p == ' ' && pi > pat.size() && !in_literal && wild != 1) return false;
        bool opened = false;
        if (p == '?' && !in_literal) {
            if (fetch() == '?') {
                if (wild) {
                    if (wild == 2) cap.resize(saved_length);
                    caps.push_back(std::move(cap));
                    cap.clear();
                }
                wild = 1;
                p = fetch();
                opened = true;
            } else {
                --pi;  // a single "?" is compared as a character
            }
        }
        if (!opened && !(wild == 1 && in_literal) && pi <= pat.size() && c == p) {
            if (wild == 1) {
                wild = 2;
                saved_length = cap.size();
                saved_pi = pi;
            }
            if (wild) cap.push_back(raw[i]);
            p = fetch();
            continue;
        }
        // No match here: the open wildcard takes the character, and the
        // pattern character after the wildcard waits for the next one.
        if (!wild) return false;
        if (wild == 2) {
            wild = 1;
            pi = saved_pi;
        }
        --pi;
        cap.push_back(raw[i]);
        p = fetch();
    }
    // The token has ended: so must the pattern token.
    if (pi <= pat.size()) return false;
    if (wild) {
        if (wild == 2) cap.resize(saved_length);
        caps.push_back(std::move(cap));
    }
    return true;
}

// The text that must stand in a line for an entry's match to begin there:
// its first pattern token, up to a wildcard. Empty when any line may do.
std::string first_key(const Entry& e) {
    if (e.pattern.empty()) return {};
    std::string t = e.pattern.front().text;
    size_t w = t.find("??");
    if (w != std::string::npos) t.resize(w);
    for (char& c : t) c = upper(c);
    return t;
}

// The quote of a literal still open at the end of `s`, or 0. `open` is the
// quote of a literal open before it: the first non-blank character of `s`,
// that quote again, reopens it (a continuation line).
char open_quote_at_end(const std::string& s, char open) {
    size_t i = 0;
    if (open) {
        i = s.find_first_not_of(' ');
        if (i == std::string::npos) return open;
        if (s[i] == open) ++i;
    }
    char q = open;
    for (; i < s.size(); ++i) {
        char ch = s[i];
        if (q) {
            if (ch == q) q = 0;
        } else if (ch == '"' || ch == '\'') {
            q = ch;
        }
    }
    return q;
}

// The end of the text, or of a member in the COPY pass: a token that stays
// to be read again.
bool ends(const Token& t) { return t.kind == TokKind::End || t.kind == TokKind::MemberEnd; }

}  // namespace

// ------------------------------------------------------------ characters

int InputPass::next_char(Pos& p) {
    {
        const ChainRecord& r = nodes[p.node].rec;
        if (r.end_column && p.col < r.end_column) {
            ++p.col;
            return static_cast<unsigned char>(r.text[p.col - 1]);
        }
        if (r.kind == kKindEnd) return kChEnd;
    }
    for (;;) {
        int nx = nodes[p.node].next;
        if (nx == 0) {
            if (!copy_pass || !pull()) return kChEnd;
            nx = nodes[p.node].next;
            if (nx == 0) return kChEnd;
        }
        p.node = nx;
        const ChainRecord& r = nodes[nx].rec;
        p.col = r.start_column ? r.start_column - 1 : 0;
        if (r.kind == kKindEnd) return kChEnd;
        if (r.kind == kKindMemberEnd) {
            if (copy_pass) return kChMemberEnd;
            continue;
        }
        if (hidden_kind(r.kind) && !(copy_pass && r.kind == kKindBasisCopy)) continue;
        if (r.exclusion != kExclCode) continue;
        if (r.fixed() && r.text[0] == '-') return kChContinue;
        return kChBoundary;
    }
}

// The rest of a literal whose opening quote `quote` was just read: doubled
// quotes stay in it, a continuation line goes on after its quote, and
// between the shift-out and shift-in characters (when the options name
// them) a quote is a byte of double-byte text, not the end.
void InputPass::read_literal(Pos& p, Token& t, int quote) {
    auto add = [&](int ch) { t.raw.push_back(char(ch)); };
    t.kind = TokKind::Literal;
    const char q = char(quote);
    const int so = opt->shift_out == '0' ? -1 : static_cast<unsigned char>(opt->shift_out);
    const int si = static_cast<unsigned char>(opt->shift_in);
    bool shifted = false;
    add(quote);
    t.closed = false;
    for (;;) {
        Pos save = p;
        int d = next_char(p);
        if (shifted && d < 0x100) {
            if (d == si) shifted = false;
            add(d);
            continue;
        }
        if (d == so) {
            shifted = true;
            add(d);
            continue;
        }
        if (d == q) {
            Pos q2 = p;
            if (next_char(q2) == q) {
                add(d);
                add(d);
                p = q2;
                continue;
            }
            add(d);
            t.closed = true;
            break;
        }
        if (d == kChContinue) {
            // A continued literal goes on after the quote of the
            // continuation line.
            int e;
            Pos q3 = p;
            while ((e = next_char(q3)) == ' ') {}
            if (e == q) p = q3;
            continue;
        }
        if (d >= 0x100) {
            p = save;
            break;
        }
        add(d);
    }
    t.text = t.raw;
}

// Passes the blanks, commas, semicolons and line ends before a token,
// noting them in `t`. True when the text or a member ends first: `t` is
// then the end token, which stays to be read again (`start` before it,
// `end` on its record); else `c` is the token's first character, read.
bool InputPass::at_end(Pos& p, Token& t, int& c) {
    for (;;) {
        Pos here = p;
        c = next_char(p);
        if (c == ' ' || c == ',' || c == ';' || c == kChBoundary) {
            t.sep_before = true;
            continue;
        }
        if (c == kChContinue) continue;
        if (c != kChEnd && c != kChMemberEnd) return false;
        t.kind = c == kChEnd ? TokKind::End : TokKind::MemberEnd;
        t.start = here;
        t.end = p;
        p = here;
        return true;
    }
}

// A token as the replacement matcher reads the text: blanks, commas,
// semicolons and line ends between tokens are passed over; a period, comma
// or semicolon inside a word belongs to it unless a blank, a line end or the
// end of the text follows (so "A,B" and "1.5" are one token each, and the
// period of "A. " is a token of its own).
Token InputPass::next_match_token(Pos& p) {
    Token t;
    int c;
    if (at_end(p, t, c)) return t;
    t.start = p;
    if (c == '"' || c == '\'') {
        read_literal(p, t, c);
        t.end = p;
        return t;
    }
    // A word is gathered as written and upper-cased once at its end.
    auto add = [&](int ch) { t.raw.push_back(char(ch)); };
    bool word = word_char(c, false) || c == '+';
    if (c == '.') {
        // A period that starts a token: a word when a word character follows.
        Pos q = p;
        int d = next_char(q);
        while (d == kChContinue) d = next_char(q);
        word = word_char(d, false);
    }
    add(c);
    if (!word) {
        t.text = t.raw;
        t.kind = c == '.' ? TokKind::Period : c == '(' ? TokKind::Open : c == ')' ? TokKind::Close : TokKind::Other;
        t.end = p;
        return t;
    }
    t.kind = TokKind::Word;
    for (;;) {
        Pos q = p;
        int d = next_char(q);
        if (d == kChContinue) {
            p = q;
            continue;
        }
        if (word_char(d, false)) {
            add(d);
            p = q;
            continue;
        }
        if (d == '.' || d == ',' || d == ';') {
            Pos q2 = q;
            int e = next_char(q2);
            while (e == kChContinue) e = next_char(q2);
            if (e == ' ' || e >= 0x100) break;
            add(d);
            p = q;
            continue;
        }
        break;
    }
    t.text.resize(t.raw.size());
    std::transform(t.raw.begin(), t.raw.end(), t.text.begin(), upper);
    t.end = p;
    return t;
}

Token InputPass::next_token(Pos& p, bool pattern_side) {
    Token t;
    int c;
    if (at_end(p, t, c)) return t;
    t.start = p;
    // The token is gathered as written; its text is set at the end.
    auto add = [&](int ch) { t.raw.push_back(char(ch)); };
    if (word_char(c, pattern_side) || c == '+') {
        t.kind = TokKind::Word;
        add(c);
        bool numeric = is_digit(c) || c == '+' || c == '-';
        for (;;) {
            Pos q = p;
            int d = next_char(q);
            if (d == kChContinue) {
                p = q;
                continue;
            }
            if (word_char(d, pattern_side)) {
                if (!is_digit(d)) numeric = false;
                p = q;
                add(d);
                continue;
            }
            if (numeric && (d == '.' || d == ',')) {
                Pos q2 = q;
                int e = next_char(q2);
                if (is_digit(e)) {
                    add(d);
                    add(e);
                    p = q2;
                    continue;
                }
            }
            break;
        }
    } else if (c == '"' || c == '\'') {
        read_literal(p, t, c);
    } else if (c == '=') {
        Pos q = p;
        if (next_char(q) == '=') {
            t.kind = TokKind::Pseudo;
            p = q;
            t.text = t.raw = "==";
        } else {
            t.kind = TokKind::Other;
            add(c);
        }
    } else if (c == '.') {
        // A period that ends its line is a period: the next line is not read
        // to see whether a digit follows, so a COPY statement ended there
        // opens its member before the source's next line (or a directive
        // line before it) is read and filtered.
        const ChainRecord& r = nodes[p.node].rec;
        bool line_end = r.end_column && p.col >= r.end_column;
        Pos q = p;
        int d = line_end ? ' ' : next_char(q);
        if (is_digit(d)) {
            t.kind = TokKind::Word;
            add(c);
            while (is_digit(d)) {
                add(d);
                p = q;
                d = next_char(q);
            }
        } else {
            t.kind = TokKind::Period;
            add(c);
        }
    } else {
        t.kind = c == '(' ? TokKind::Open : c == ')' ? TokKind::Close : TokKind::Other;
        add(c);
    }
    if (t.kind == TokKind::Word) {
        t.text.resize(t.raw.size());
        std::transform(t.raw.begin(), t.raw.end(), t.text.begin(), upper);
    } else if (t.text.empty()) {
        t.text = t.raw;
    }
    t.end = p;
    return t;
}

// ------------------------------------------------------------ record edits

void InputPass::mark_diag(int node, int number) { nodes[node].rec.diagnostic = int8_t(number); }

int InputPass::insert_after(int node) {
    int id = new_node();
    Node& prev = nodes[node];
    Node& n = nodes[id];
    n.rec.kind = kKindMade;
    n.rec.origin = prev.rec.origin;
    n.suppressed = prev.suppressed;
    n.file = prev.file;
    n.file_line = prev.file_line;
    if (prev.rec.fixed()) {
        n.rec.format = kFmtFixed;
        n.rec.start_column = 2;
        n.rec.source_column = 12;
    } else {
        n.rec.start_column = 1;
        n.rec.source_column = 1;
    }
    n.next = prev.next;
    prev.next = id;
    if (tail == node) tail = id;
    return id;
}

int InputPass::split(int node, int col) {
    int id = insert_after(node);
    LineRecord& a = work;
    nodes[node].rec.expand(a);
    LineRecord b;
    static_cast<LineHeader&>(b) = a;
    b.diagnostic = 0;  // a diagnostic stays with the line it was given to, reported once
    b.blank_text();
    b.source_column = uint8_t(col + a.source_column - a.start_column);
    if (a.fixed()) {
        b.format = kFmtFixed;
        b.start_column = 2;
        b.text[0] = ' ';
    } else {
        b.format = 0;
        b.start_column = 1;
    }
    int count = a.end_column >= col ? a.end_column - col + 1 : 0;
    std::memcpy(b.text + b.start_column - 1, a.text + col - 1, size_t(count));
    b.end_column = count ? uint8_t(b.start_column + count - 1) : 0;
    b.length = uint8_t(b.needed_units());
    int e = col - 1;
    while (e >= a.start_column && separator(a.col(e))) --e;
    for (int c = e + 1; c <= a.end_column; ++c) a.col(c) = ' ';
    a.end_column = e >= a.start_column ? uint8_t(e) : 0;
    a.continuation = '0';
    nodes.put(nodes[node].rec, a);
    nodes.put(nodes[id].rec, b);
    return id;
}

// ------------------------------------------------------------ operands

int InputPass::read_pseudo_pattern(Pos& p, std::vector<PatTok>& out) {
    for (;;) {
        Token t = next_token(p, true);
        if (t.kind == TokKind::Pseudo) return 0;
        if (ends(t)) {
            p = t.start;
            return kDiagPseudoText;
        }
        PatTok pt;
        pt.literal = t.kind == TokKind::Literal;
        pt.text = pt.literal ? t.raw : t.text;
        pt.wildcard = !pt.literal && pt.text.find("??") != std::string::npos;
        out.push_back(pt);
    }
}

int InputPass::read_pseudo_replacement(Pos& p, std::vector<ReplLine>& out) {
    out.clear();
    out.emplace_back();
    char quote = 0;  // a literal of the replacement is open: "==" in it is text
    for (;;) {
        const ChainRecord* r = &nodes[p.node].rec;
        if (r->end_column && p.col < r->end_column) {
            ++p.col;
            char ch = r->text[p.col - 1];
            if (ch == '"' || ch == '\'') {
                if (quote == 0) quote = ch;
                else if (quote == ch) quote = 0;
            }
            if (quote == 0 && ch == '=' && p.col < r->end_column && r->text[p.col] == '=') {
                ++p.col;
                break;
            }
            out.back().text.push_back(ch);
            continue;
        }
        // Next line of the pseudo-text.
        int nx = nodes[p.node].next;
        if (nx == 0 && copy_pass && pull()) nx = nodes[p.node].next;
        if (nx == 0) return kDiagPseudoText;
        const ChainRecord& n = nodes[nx].rec;
        if (n.kind == kKindEnd || n.kind == kKindMemberEnd) return kDiagPseudoText;
        p.node = nx;
        p.col = n.start_column ? n.start_column - 1 : 0;
        if (hidden_kind(n.kind) && !(copy_pass && n.kind == kKindBasisCopy)) continue;
        quote = 0;  // a continued literal opens again with its quote
        ReplLine line;
        line.source_column = n.source_column;
        line.indicator = n.fixed() ? n.text[0] : ' ';
        if (n.fixed()) {
            const char* prefix = n.text + 1;
            if (n.format & kFmtIdArea) {
                line.id_area.assign(prefix, 8);
                prefix += 8;
            }
            if (n.format & kFmtSeqArea) line.sequence_area.assign(prefix, 6);
        }
        if (n.exclusion != kExclCode) {
            line.comment = true;
            if (line.indicator == ' ') line.indicator = '*';
            line.text = std::string(n.program());
            out.push_back(line);
            p.col = n.end_column;
            continue;
        }
        out.push_back(line);
    }
    // Blanks right after the opening and before the closing delimiter are
    // separators, not text.
    auto ltrim = [](std::string& s) { s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' ')); };
    auto rtrim = [](std::string& s) { while (!s.empty() && s.back() == ' ') s.pop_back(); };
    ltrim(out.front().text);
    rtrim(out.back().text);
    if (out.size() > 1 && out.back().text.empty() && !out.back().comment) out.pop_back();
    return 0;
}

// Reads one operand: pseudo-text, a literal, or a word with its IN/OF
// qualifiers and subscripts. On the pattern side it fills `pattern`, on the
// replacement side `repl`.
int InputPass::read_operand(Pos& p, bool replacement_side, std::vector<PatTok>* pattern,
                            std::vector<ReplLine>* repl, bool& pseudo, bool& is_off, TokKind& first_kind) {
    pseudo = false;
    is_off = false;
    Token t = next_token(p);
    first_kind = t.kind;
    std::vector<Token> toks;
    switch (t.kind) {
    case TokKind::End:
    case TokKind::MemberEnd:
        p = t.start;
        return kDiagOperand;
    case TokKind::Period:
        return 0;
    case TokKind::Pseudo:
        pseudo = true;
        if (replacement_side) return read_pseudo_replacement(p, *repl);
        return read_pseudo_pattern(p, *pattern);
    case TokKind::Word: {
        if (t.text == "OFF") is_off = true;
        if (t.text.size() > 30) return kDiagOperand;
        toks.push_back(t);
        if (t.text == "ALL") {
            Token v = next_token(p);
            if (v.kind != TokKind::Literal && v.kind != TokKind::Word) return kDiagOperand;
            toks.push_back(v);
            break;
        }
        for (;;) {
            Pos save = p;
            Token n = next_token(p);
            if (n.kind == TokKind::Literal && !n.sep_before && t.text.size() == 1 && toks.size() == 1) {
                toks.push_back(n);
                break;
            }
            if (n.kind == TokKind::Word && (n.text == "IN" || n.text == "OF")) {
                Token q = next_token(p);
                if (q.kind != TokKind::Word) return kDiagOperand;
                toks.push_back(n);
                toks.push_back(q);
                continue;
            }
            if (n.kind == TokKind::Open) {
                toks.push_back(n);
                for (int guard = 0;; ++guard) {
                    Token s = next_token(p);
                    if (s.kind == TokKind::Close) {
                        toks.push_back(s);
                        break;
                    }
                    if (s.kind != TokKind::Word || guard > 64) return kDiagOperand;
                    toks.push_back(s);
                }
                continue;
            }
            p = save;
            break;
        }
        break;
    }
    default:
        toks.push_back(t);
        break;
    }
    if (replacement_side) {
        repl->clear();
        repl->emplace_back();
        for (size_t i = 0; i < toks.size(); ++i) {
            if (i && toks[i].sep_before) repl->back().text.push_back(' ');
            repl->back().text += toks[i].raw;
        }
    } else {
        for (const Token& k : toks) {
            PatTok pt;
            pt.literal = k.kind == TokKind::Literal;
            pt.text = pt.literal ? k.raw : k.text;
            pattern->push_back(pt);
        }
    }
    return 0;
}

// A REPLACE operand that is not pseudo-text: a warning on the line the
// reader has reached, unless that line has a diagnostic already.
void InputPass::warn_not_pseudo(const Pos& p) {
    if (nodes[p.node].rec.diagnostic == 0) mark_diag(p.node, -kDiagNotPseudo);
}

// Reads pairs up to the period; the period's place is left in `p`.
int InputPass::read_replacing_list(Pos& p, std::vector<Entry>& out, bool replace_stmt, bool* off_alone) {
    size_t pairs = 0;
    for (;;) {
        Entry e;
        bool pseudo = false, off = false;
        TokKind kind;
        int err = read_operand(p, false, &e.pattern, nullptr, pseudo, off, kind);
        if (err) return err;
        if (kind == TokKind::Period) return pairs ? 0 : kDiagOperand;
        if (replace_stmt && off && !pseudo && pairs == 0) {
            // REPLACE OFF is complete without its period: the word after
            // it is not taken into the statement.
            Pos after_off = p;
            Token t = next_token(p);
            if (t.kind != TokKind::Period) {
                p = after_off;
                if (off_alone) *off_alone = true;
                return kDiagOperand;
            }
            return 0;
        }
        if (replace_stmt && !pseudo) warn_not_pseudo(p);
        if (e.pattern.empty()) return kDiagOperand;
        Token by = next_token(p);
        if (by.kind != TokKind::Word || by.text != "BY") {
            if (ends(by)) p = by.start;
            return kDiagNoBy;
        }
        err = read_operand(p, true, nullptr, &e.replacement, pseudo, off, kind);
        if (err) return err;
        if (kind == TokKind::Period) return kDiagOperand;
        if (replace_stmt && !pseudo) warn_not_pseudo(p);
        e.key = first_key(e);
        out.push_back(std::move(e));
        ++pairs;
    }
}

void InputPass::drop_copy_pairs(size_t target) {
    if (copy_entries.size() > target) copy_entries.resize(target);
}

// ------------------------------------------------------------ COPY

void InputPass::handle_copy(const Token& copy_word, Pos& p) {
    int first = copy_word.start.node;
    int c1 = copy_word.start.col;
    size_t before = copy_entries.size();
    auto fail = [&](int d) {
        mark_diag(first, d);
        drop_copy_pairs(before);
    };
    Token t = next_token(p);
    if (t.kind == TokKind::Word && t.text == "COBOL") t = next_token(p);
    std::string name;
    if (t.kind == TokKind::Word) {
        bool letter = false, ok = !t.raw.empty() && t.raw.size() <= 30 && !is_digit(t.raw[0]) && t.raw[0] != '-';
        for (char ch : t.raw) {
            letter = letter || is_letter(static_cast<unsigned char>(ch));
            ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_');
        }
        if (!ok || !letter) return fail(kDiagCopyName);
        name = t.raw;
    } else if (t.kind == TokKind::Literal && t.closed && t.raw.size() > 2 && t.raw.size() - 2 <= 30) {
        // A literal names the member in at most 30 characters, as a word does.
        name = t.raw.substr(1, t.raw.size() - 2);
    } else {
        if (ends(t)) p = t.start;
        return fail(kDiagCopyName);
    }
    t = next_token(p);
    std::string library;
    if (t.kind == TokKind::Word && (t.text == "OF" || t.text == "IN")) {
        Token l = next_token(p);
        if (l.kind == TokKind::Word) library = l.raw;
        else if (l.kind == TokKind::Literal && l.closed && l.raw.size() > 2) library = l.raw.substr(1, l.raw.size() - 2);
        else {
            if (ends(l)) p = l.start;
            return fail(kDiagCopyName);
        }
        t = next_token(p);
    }
    bool suppress = false;
    if (t.kind == TokKind::Word && t.text == "SUPPRESS") {
        suppress = true;
        t = next_token(p);
    }
    Pos end;
    if (t.kind == TokKind::Word && t.text == "REPLACING") {
        int err = read_replacing_list(p, copy_entries, false);
        if (err) return fail(err);
        end = p;
    } else if (t.kind == TokKind::Period) {
        end = t.end;
    } else {
        // Not a complete COPY statement (no period, or an unexpected word):
        // nothing is copied, and the user is told.
        if (ends(t)) p = t.start;
        return fail(kDiagCopyName);
    }

    // Open the member.
    std::memset(member_rq.name, ' ', sizeof member_rq.name);
    std::memcpy(member_rq.name, name.data(), std::min(name.size(), sizeof member_rq.name));
    std::memset(member_rq.library, ' ', sizeof member_rq.library);
    std::memcpy(member_rq.library, library.data(), std::min(library.size(), sizeof member_rq.library));
    member_rq.function = 1;
    int diag = 0;
    if (copy_depth() >= 16) {
        diag = kDiagTooDeep;
    } else {
        member_reader.open(member_rq, name, library);
        member_ever_opened = true;
        if (member_rq.status == '3') diag = kDiagTooDeep;
        else if (member_rq.status != '0') diag = kDiagMemberNotFound;
        if (!diag) {
            // A member that copies itself (directly or through others) would
            // be copied until the nesting limit, each copy again and again.
            for (const Level& l : levels) {
                if (l.path == member_reader.last_path()) {
                    member_reader.abandon();
                    diag = kDiagTooDeep;
                    break;
                }
            }
        }
        std::string shown(member_rq.name, sizeof member_rq.name);
        if (opt->monitor_level != '0')
            std::cout << (diag ? "FAILED TO OPEN LIBRARY MEMBER " : "OPENED LIBRARY MEMBER ") << shown << std::endl;
    }
    if (diag) return fail(diag);

    // Mark the statement's lines.
    int last = end.node;
    int end_col = end.col;
    char letter = nodes[first].rec.fixed() ? nodes[first].rec.text[0] : ' ';
    if (!std::isalpha(static_cast<unsigned char>(letter))) letter = ' ';
    bool split_flag = c1 != nodes[first].rec.start_column;
    nodes[first].rec.listing_control = suppress ? 1 : 0;
    if (split_flag) {
        int dup = insert_after(first);
        nodes[first].rec.expand(work);
        work.diagnostic = 0;  // reported with the whole line
        nodes.put(nodes[dup].rec, work);
        nodes[first].rec.kind = kKindStatement;
        nodes[first].rec.statement_column = 0;
        nodes[first].rec.pending = 0;
        int b = split(dup, c1);
        ChainRecord& a = nodes[dup].rec;
        a.kind = kKindMade;
        if (a.pending & 1) --a.pending;
        a.statement_column = a.source_column;
        if (last == first) {
            last = b;
            end_col = end_col - c1 + nodes[b].rec.start_column;
        }
        first = b;
    }
    replace_node = first;
    ChainRecord& f = nodes[first].rec;
    f.kind = split_flag ? kKindCopyFirstSplit : (f.kind == kKindRead ? kKindCopyFirst : kKindCopyFirstSplit);
    f.statement_column = f.source_column;
    f.exclusion = kExclCopyFirst;
    f.pending = 0;
    for (int id = first; id != last;) {
        id = nodes[id].next;
        if (id == 0) break;
        ChainRecord& r = nodes[id].rec;
        if (r.exclusion == kExclCode && !hidden_kind(r.kind)) {
            r.exclusion = kExclCopyMore;
            r.kind = split_flag ? kKindCopyMoreSplit : kKindCopyMore;
            r.statement_column = 0;
        }
        r.pending = 0;
    }
    {
        ChainRecord& l = nodes[last].rec;
        int c = end_col + 1;
        while (c <= l.end_column && separator(l.col(c))) ++c;
        if (l.end_column && c <= l.end_column) {
            int rest = split(last, c);
            ChainRecord& r = nodes[rest].rec;
            r.kind = kKindMade;
            r.exclusion = kExclCode;
            r.statement_column = 0;
            r.pending = analyser->pending_value;
            nodes[last].rec.end_column = uint8_t(end_col);
        }
    }
    // Push the level: the member's lines follow the statement, and the text
    // after it goes on after the member.
    Level lv;
    lv.entries_before = before;
    lv.saved_next = nodes[last].next;
    lv.indicator = analyser->member_indicator;
    lv.format = analyser->format;
    lv.replaced = copy_entries.size() == before;
    lv.path = member_reader.last_path();
    levels.push_back(lv);
    if (letter != ' ') analyser->member_indicator = letter;
    suppress_request = suppress;
    nodes[last].next = 0;
    tail = last;
    p = Pos{last, end_col};
}

void InputPass::pop_level(int end_node) {
    if (levels.empty()) return;
    Level lv = levels.back();
    levels.pop_back();
    ChainRecord& r = nodes[end_node].rec;
    if (!lv.replaced && r.diagnostic == 0) r.diagnostic = -kDiagNeverApplied;
    nodes[end_node].next = lv.saved_next;
    // The text after the COPY statement on its line was read before the
    // member: a conditional block the member leaves open and false covers it.
    if (skip != '0')
        for (int id = lv.saved_next; id != 0; id = nodes[id].next)
            if (nodes[id].rec.kind == kKindMade && nodes[id].rec.exclusion == kExclCode)
                nodes[id].rec.exclusion = kExclComment;
    if (lv.saved_next) {
        int id = lv.saved_next;
        for (int guard = 0; nodes[id].next && guard < 1 << 30; ++guard) id = nodes[id].next;
        tail = id;
    } else {
        tail = end_node;
    }
    analyser->format = lv.format;
    r.listing_control = lv.format == '1' ? 1 : 0;
    analyser->member_indicator = lv.indicator;
    drop_copy_pairs(lv.entries_before);
}

// ------------------------------------------------------------ REPLACE

void InputPass::handle_replace(const Token& word, Pos& p) {
    int first = word.start.node;
    int c1 = word.start.col;
    const int8_t diagnostic_before = nodes[first].rec.diagnostic;
    // The pairs of the statement this one replaces, never applied: reported
    // at that statement.
    const int replaced = replace_node != 0 ? replace_node : first;
    if (!replace_entries.empty() && !replace_applied && nodes[replaced].rec.diagnostic == 0)
        mark_diag(replaced, -kDiagNeverApplied);
    replace_entries.clear();
    std::vector<Entry> list;
    bool off_alone = false;
    Pos operands = p;
    int err = read_replacing_list(p, list, true, &off_alone);
    if (!err) replace_entries = std::move(list);
    if (err && !off_alone) {
        // The statement goes on to its period all the same: its rest is no
        // program text. Without a period before the end, it ends where the
        // list did.
        Pos end = statement_end(operands);
        if (end.node) p = end;
    }
    replace_applied = false;
    int last = p.node;
    int end_col = p.col;
    if (c1 != nodes[first].rec.start_column) {
        int b = split(first, c1);
        if (nodes[first].rec.pending >= 2) nodes[first].rec.pending -= 2;
        if (nodes[first].rec.diagnostic != diagnostic_before) {
            // The warning the statement gave goes with the statement.
            nodes[b].rec.diagnostic = nodes[first].rec.diagnostic;
            nodes[first].rec.diagnostic = diagnostic_before;
        }
        if (last == first) {
            last = b;
            end_col = end_col - c1 + nodes[b].rec.start_column;
        }
        first = b;
    }
    replace_node = first;
    for (int id = first;; id = nodes[id].next) {
        ChainRecord& r = nodes[id].rec;
        if (r.exclusion == kExclCode && !hidden_kind(r.kind) && r.kind != kKindEnd && r.kind != kKindMemberEnd) {
            r.exclusion = kExclReplace;
            r.statement_column = 0;
            if (id != last && (r.kind == kKindRead || r.kind == kKindMade)) r.kind = kKindStatement;
        }
        r.pending = 0;
        if (id == last || nodes[id].next == 0) break;
    }
    ChainRecord& l = nodes[last].rec;
    if (l.exclusion == kExclReplace) {
        int c = end_col + 1;
        while (c <= l.end_column && separator(l.col(c))) ++c;
        if (end_col >= l.end_column) {
            if (l.kind == kKindRead || l.kind == kKindMade) l.kind = kKindStatement;
        } else if (c <= l.end_column) {
            int rest = split(last, c);
            ChainRecord& st = nodes[last].rec;
            st.end_column = uint8_t(end_col);
            if (st.kind == kKindRead || st.kind == kKindMade) st.kind = kKindStatement;
            ChainRecord& r = nodes[rest].rec;
            r.exclusion = kExclCode;
            r.kind = kKindMade;
        }
    }
    if (err) mark_diag(first, err);
    p = Pos{last, end_col};
}

// The period that ends a statement whose operands begin at `p`: the first
// period outside pseudo-text that a blank, a line end or the end of the text
// follows (node 0 when the text or the member ends first).
Pos InputPass::statement_end(Pos p) {
    bool in_pseudo = false;
    for (;;) {
        Token t = next_token(p);
        if (ends(t)) return Pos{};
        if (t.kind == TokKind::Pseudo) {
            in_pseudo = !in_pseudo;
        } else if (t.kind == TokKind::Period && !in_pseudo) {
            Pos q = p;
            int c = next_char(q);
            while (c == kChContinue) c = next_char(q);
            if (c == ' ' || c >= 0x100) return p;
        }
    }
}

// ------------------------------------------------------------ matching

bool InputPass::try_match(Pos& p, const Pos& word_start, std::vector<Entry>& entries, bool copy, const Token* first) {
    // The token the scan read at the word start begins the matcher's first
    // token, which holds it whole: when no entry's first characters can
    // stand there, nothing matches, and only a word with a period, comma or
    // semicolon after it needs the matcher's own reading.
    if (first && (first->kind == TokKind::Word || first->kind == TokKind::Literal)) {
        bool may = false;
        for (size_t e = 0; e < entries.size() && !may; ++e) {
            const std::string& key = entries[e].key;
            if (key.empty() || first->text.size() < key.size()) {
                may = true;
                break;
            }
            may = true;
            for (size_t k = 0; k < key.size() && may; ++k) may = upper(first->text[k]) == key[k];
        }
        if (!may) {
            if (first->kind == TokKind::Literal) return false;
            Pos q = first->end;
            int d = next_char(q);
            if (d != '.' && d != ',' && d != ';') return false;
        }
    }
    std::vector<Token>& toks = match_tokens;  // kept between calls for its storage
    toks.clear();
    Pos q = word_start;
    bool ended = false;
    auto get = [&](size_t i) -> const Token* {
        while (toks.size() <= i && !ended) {
            toks.push_back(next_match_token(q));
            if (toks.back().kind == TokKind::End || toks.back().kind == TokKind::MemberEnd) ended = true;
        }
        return i < toks.size() ? &toks[i] : nullptr;
    };
    auto try_entry = [&](size_t e) -> int {  // 1 matched, 0 no, -1 give up
        const Entry& en = entries[e];
        std::vector<std::string> caps;
        for (size_t i = 0; i < en.pattern.size(); ++i) {
            const Token* s = get(i);
            if (!s || ends(*s)) return i == 0 ? 0 : -1;
            const PatTok& pt = en.pattern[i];
            bool lit = s->kind == TokKind::Literal;
            // A wildcard takes the characters of any one token, a literal's
            // quotes included; other pattern tokens match their own kind.
            if (lit != pt.literal && !pt.wildcard) return 0;
            const std::string& text = lit ? s->raw : s->text;
            if (pt.wildcard) {
                if (!match_token(pt.text, text, s->raw, lit, caps)) return 0;
            } else if (text != pt.text) {
                return 0;
            }
        }
        if (en.pattern.empty()) return 0;
        p = lay_out(toks[0].start, toks[en.pattern.size() - 1].end, en.replacement, caps);
        return 1;
    };
    // Where the scan goes on when nothing matches: a word that the matcher
    // reads longer than the statement scan ("A,B") is passed over whole, as
    // no match begins inside it.
    auto pass_word = [&] {
        const Token* w = get(0);
        if (w && w->kind == TokKind::Word) p = w->end;
        return false;
    };
    if (copy) {
        for (size_t k = levels.size(); k-- > 0;) {
            size_t lo = levels[k].entries_before;
            size_t hi = k + 1 < levels.size() ? levels[k + 1].entries_before : entries.size();
            for (size_t e = lo; e < hi && e < entries.size(); ++e) {
                int r = try_entry(e);
                if (r == 1) {
                    levels[k].replaced = true;
                    return true;
                }
                if (r < 0) return pass_word();
            }
        }
        return pass_word();
    }
    for (size_t e = 0; e < entries.size(); ++e) {
        int r = try_entry(e);
        if (r == 1) {
            replace_applied = true;
            return true;
        }
        if (r < 0) return pass_word();
    }
    return pass_word();
}

// ------------------------------------------------------------ layout

Pos InputPass::lay_out(Pos start, Pos end, const std::vector<ReplLine>& repl, const std::vector<std::string>& caps) {
    int n1 = start.node, n2 = end.node;
    std::string suffix;
    char last_cont = '0';
    {
        const ChainRecord& r2 = nodes[n2].rec;
        if (r2.end_column > end.col) suffix.assign(r2.text + end.col, size_t(r2.end_column - end.col));
        last_cont = r2.continuation;
    }
    if (n1 != n2) {
        for (int id = nodes[n1].next; id; id = nodes[id].next) {
            ChainRecord& r = nodes[id].rec;
            if (r.exclusion == kExclCode && !hidden_kind(r.kind) && r.kind != kKindMemberEnd && r.kind != kKindEnd) {
                r.kind = kKindSkip;
                r.pending = 0;
            }
            if (id == n2) break;
        }
    }
    // The replacement with the captured runs in place of its wildcards.
    // Inside a literal "??" is text: only outside one does it put back
    // what a wildcard matched. A literal left open at a line's end goes on
    // in a continuation line after that line's quote.
    size_t cap = 0;
    char quote = 0;
    auto expand = [&](const std::string& s, char indicator) {
        std::string out;
        size_t i = 0;
        if (indicator != '-') {
            quote = 0;
        } else if (quote) {
            i = s.find_first_not_of(' ');
            if (i == std::string::npos) return s;
            if (s[i] == quote) ++i;
            out.assign(s, 0, i);
        }
        for (; i < s.size(); ++i) {
            const char ch = s[i];
            if (quote) {
                if (ch == quote) quote = 0;
                out.push_back(ch);
            } else if (ch == '"' || ch == '\'') {
                quote = ch;
                out.push_back(ch);
            } else if (ch == '?' && i + 1 < s.size() && s[i + 1] == '?') {
                if (cap < caps.size()) out += caps[cap++];
                ++i;
            } else {
                out.push_back(ch);
            }
        }
        return out;
    };
    const ChainRecord& r1 = nodes[n1].rec;
    std::string prefix(r1.text + r1.start_column - 1, size_t(std::max(0, start.col - r1.start_column)));
    std::vector<std::string> content;
    std::vector<const ReplLine*> info;
    for (size_t i = 0; i < repl.size(); ++i) {
        content.push_back(repl[i].comment ? repl[i].text : expand(repl[i].text, i == 0 ? ' ' : repl[i].indicator));
        info.push_back(&repl[i]);
    }
    if (content.empty()) {
        content.emplace_back();
        info.push_back(nullptr);
    }
    size_t repl_end = content.back().size();  // end of the replacement in the last content line
    if (n1 == n2 && content.size() == 1 && !suffix.empty()) {
        // The text after a match within one line: a replacement no longer
        // than the match draws the word that follows it left, and the rest
        // of the line keeps its columns; a longer one leaves the rest where
        // it was when more blanks than it grew by followed the match.
        int repl_last = start.col - 1 + int(repl_end);
        if (repl_last <= end.col) {
            size_t blank = suffix.find(' ');
            if (blank != std::string::npos) suffix.insert(blank, size_t(end.col - repl_last), ' ');
        } else {
            size_t grew = size_t(repl_last - end.col);
            size_t blanks = suffix.find_first_not_of(' ');
            if (blanks != std::string::npos && blanks > grew) suffix.erase(0, grew);
        }
    }
    // A literal on the match's last line that the next line continues ends
    // at the margin: its blanks there are part of it. When the replacement
    // would move it, the words glued to the match follow the replacement and
    // the rest of the line goes into a new line at its own columns.
    const bool literal_continues = last_cont == '"' || last_cont == '\'';
    bool suffix_in_place = suffix.find_first_not_of(' ') == std::string::npos;
    if (n1 == n2 && content.size() == 1 && !suffix_in_place) {
        const int repl_last = start.col - 1 + int(repl_end);
        suffix_in_place = repl_last <= end.col || suffix.find_first_not_of(' ') > size_t(repl_last - end.col);
    }
    ReplLine rest_line;
    std::string rest_text;
    if (literal_continues && !suffix_in_place) {
        const ChainRecord& r2 = nodes[n2].rec;
        size_t glued = std::min(suffix.find(' '), suffix.size());
        rest_text.assign(size_t(std::max(0, end.col + int(glued) + 1 - r2.start_column)), ' ');
        rest_text += suffix.substr(glued);
        suffix.resize(glued);
        rest_line.source_column = r2.source_column;
        if (r2.fixed()) {
            const char* area = r2.text + 1;
            if (r2.format & kFmtIdArea) {
                rest_line.id_area.assign(area, 8);
                area += 8;
            }
            if (r2.format & kFmtSeqArea) rest_line.sequence_area.assign(area, 6);
        }
    }
    content.front() = prefix + content.front();
    if (content.size() == 1) repl_end += prefix.size();
    content.back() += suffix;
    const size_t repl_line = content.size() - 1;  // the line where the replacement ends
    if (!rest_text.empty()) {
        content.push_back(rest_text);
        info.push_back(&rest_line);
    }

    Pos resume{n1, start.col - 1};
    bool resume_set = false;
    int node = n1;
    char open_before = 0;  // the quote of a literal the content line before left open
    for (size_t li = 0; li < content.size(); ++li) {
        bool last_line = li + 1 == content.size();
        // A line of the replacement that ends inside a literal which the next
        // line continues ("-" indicator): its blanks up to the margin belong
        // to the literal.
        char open_end = 0;
        if (!last_line && info[li + 1] && !info[li + 1]->comment && info[li + 1]->indicator == '-' &&
            nodes[n1].rec.fixed())
            open_end = open_quote_at_end(content[li], open_before);
        if (last_line && literal_continues && nodes[n1].rec.fixed())
            open_end = open_quote_at_end(content[li], open_before);
        if (li > 0) {
            const int before_node = node;
            node = insert_after(node);
            LineRecord& r = work;
            nodes[node].rec.expand(r);
            const ReplLine* rl = info[li];
            if (r.fixed()) {
                r.text[0] = rl ? rl->indicator : ' ';
                // A "-" line goes on with the line before it: in a literal
                // after its quote, else with the word it ends.
                if (r.text[0] == '-' && !open_before) {
                    ChainRecord& before = nodes[before_node].rec;
                    if (before.continuation == '0') before.continuation = 'X';
                }
                if (rl && rl->source_column >= 8) r.source_column = uint8_t(std::min(rl->source_column, 72));
                if (rl) {
                    // The prefix fields of the line the replacement text was written in.
                    int pos = 2;
                    if (!rl->id_area.empty()) {
                        std::memcpy(r.text + pos - 1, rl->id_area.data(), 8);
                        r.format |= kFmtIdArea;
                        pos += 8;
                    }
                    if (!rl->sequence_area.empty()) {
                        std::memcpy(r.text + pos - 1, rl->sequence_area.data(), 6);
                        r.format |= kFmtSeqArea;
                        pos += 6;
                    }
                    r.start_column = uint8_t(pos);
                }
            } else if (rl && rl->source_column >= 1) {
                r.source_column = uint8_t(rl->source_column);
            }
            if (rl && rl->comment) {
                r.exclusion = kExclComment;
                std::string& s = content[li];
                int room = kLastEndColumn - r.start_column + 1;
                if (int(s.size()) > room) s.resize(size_t(room));
                std::memcpy(r.text + r.start_column - 1, s.data(), s.size());
                r.end_column = s.empty() ? 0 : uint8_t(r.start_column + s.size() - 1);
                nodes.put(nodes[node].rec, r);
                continue;
            }
            nodes.put(nodes[node].rec, r);
        }
        // Lay the line out from the node's start column, carrying what does
        // not fit to further lines. rest[synth..] is content[li][base..]; a
        // synthetic character (the quote that reopens a continued literal)
        // may stand before it.
        if (li == repl_line && repl_end == 0) resume = Pos{node, nodes[node].rec.start_column - 1};
        std::string rest = content[li];
        size_t base = 0, synth = 0;
        // The last character of the replacement: the scan resumes after it.
        bool track = li == repl_line && repl_end > 0;
        size_t target = repl_end - 1;
        for (int guard = 0;; ++guard) {
            if (guard > 256) abort_pass(7);
            ChainRecord& r = nodes[node].rec;
            r.continuation = '0';
            int margin = r.fixed() ? 72 : 255;
            int limit = std::min(kLastEndColumn, r.start_column + margin - r.source_column);
            int avail = std::max(1, limit - r.start_column + 1);
            size_t take = rest.size();
            char carry = 0;
            char mark = '0';
            bool cont_line = false;
            if (int(rest.size()) > avail) {
                // The last blank outside a literal that leaves the line within
                // the margin; else a literal continued on the next line; else
                // a hard cut.
                int cut = -1;
                char q = 0;
                for (int i = 0; i <= avail && i < int(rest.size()); ++i) {
                    char ch = rest[size_t(i)];
                    if (q) {
                        // A closing quote past the margin leaves the literal
                        // open there: it goes on in a continuation line.
                        if (i == avail) break;
                        if (ch == q) q = 0;
                    } else if (ch == '"' || ch == '\'') {
                        if (i < avail) q = ch;
                    } else if (ch == ' ' && i > int(synth)) {
                        cut = i;
                    }
                }
                if (cut > 0) {
                    take = size_t(cut);
                } else if (q && r.fixed()) {
                    take = size_t(avail);
                    mark = q;
                    cont_line = true;
                    carry = q;
                } else if (r.fixed()) {
                    take = size_t(avail);
                    mark = 'X';
                    cont_line = true;
                } else {
                    // A free-format line has no continuation for a word or
                    // literal: a word that ends exactly at the margin with
                    // more text directly after it (10), or one that would
                    // have to be cut (7), ends the pass.
                    const auto at = [&](int i) { return static_cast<unsigned char>(rest[size_t(i)]); };
                    const bool word_ends = !q && word_char(at(avail - 1), false) && !word_char(at(avail), false);
                    abort_pass(word_ends ? 10 : 7);
                }
            }
            std::string piece = rest.substr(0, take);
            bool literal_goes_on = open_end && take >= rest.size();
            if (literal_goes_on && int(piece.size()) < avail) {
                // The continued literal must reach the margin: blanks go in
                // before it (before a prefix such as the X of X'..').
                size_t at = 0;
                bool starts_inside = synth > 0 || (li > 0 && base == 0 && open_before);
                if (!starts_inside) {
                    char q = 0;
                    for (size_t i = 0; i < piece.size(); ++i) {
                        if (q) {
                            if (piece[i] == q) q = 0;
                        } else if (piece[i] == '"' || piece[i] == '\'') {
                            q = piece[i];
                            at = i;
                        }
                    }
                    while (at > 0 && is_letter(static_cast<unsigned char>(piece[at - 1]))) --at;
                }
                piece.insert(at, size_t(avail) - piece.size(), ' ');
            }
            if (!cont_line && !literal_goes_on)
                while (!piece.empty() && piece.back() == ' ') piece.pop_back();
            {
                LineRecord& w = work;
                r.expand(w);
                for (int c = w.start_column; c <= kTextColumns; ++c) w.col(c) = ' ';
                std::memcpy(w.text + w.start_column - 1, piece.data(), piece.size());
                w.end_column = piece.empty() ? 0 : uint8_t(w.start_column + piece.size() - 1);
                nodes.put(r, w);
            }
            size_t placed_end = base + (take - synth);  // content index after this line's share
            if (track && !resume_set && target >= base && target < placed_end) {
                size_t j = target - base + synth;
                int col = j < piece.size() ? r.start_column + int(j) : std::max<int>(r.end_column, r.start_column - 1);
                resume = Pos{node, col};
                resume_set = true;
            }
            if (take >= rest.size()) {
                if (literal_goes_on) r.continuation = open_end;
                break;
            }
            r.continuation = mark;
            std::string next = rest.substr(take);
            size_t skip = 0;
            if (!cont_line) {
                size_t sp = next.find_first_not_of(' ');
                skip = sp == std::string::npos ? next.size() : sp;
                next.erase(0, skip);
            }
            if (track && !resume_set && target >= placed_end && target < placed_end + skip) {
                resume = Pos{node, std::max<int>(r.end_column, r.start_column - 1)};
                resume_set = true;
            }
            base = placed_end + skip;
            if (next.empty()) break;
            node = insert_after(node);
            if (cont_line) {
                LineRecord& w = work;
                nodes[node].rec.expand(w);
                w.text[0] = '-';
                nodes.put(nodes[node].rec, w);
            }
            synth = carry ? 1 : 0;
            rest = carry ? std::string(1, carry) + next : next;
        }
        open_before = open_end;
    }
    if (last_cont == '?' || literal_continues) nodes[node].rec.continuation = last_cont;
    if (!resume_set && repl_end > 0) resume = Pos{node, nodes[node].rec.end_column};
    return resume;
}

// ------------------------------------------------------------ the passes

namespace {

// True when `word` (in capitals) stands at `text`, `left` characters long,
// in any case.
bool word_at(const char* text, size_t left, std::string_view word) {
    if (word.size() > left) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (upper(text[k]) != word[k]) return false;
    return true;
}

// A literal goes on in the next line.
bool open_literal(const LineHeader& r) { return r.continuation == '"' || r.continuation == '\''; }

}  // namespace

// A word glued to the one before it by a comma, a semicolon, a period or a
// quote: statement words are only looked for after a blank or at the start
// of a line's text, so such a word starts no COPY statement.
bool InputPass::glued_to_word_before(const Token& t) const {
    const ChainRecord& r = nodes[t.start.node].rec;
    return t.start.col > r.start_column && t.start.col >= 2 && r.text[t.start.col - 2] != ' ';
}

namespace {

}  // namespace

// Moves `p` over whole lines in which neither the statement word nor the
// first token of an active entry stands: no statement and no match can begin
// there, and nothing of them needs a token. Lines that continue the one
// before, end records and the lines a statement hides are left to the token
// reader.
void InputPass::skip_quiet_lines(Pos& p, std::string_view word, const std::vector<Entry>& entries) {
    // A word found further on in this line already: the token reader goes on
    // here. (Text changed since can only keep a line from being passed over.)
    if (p.node == quiet_hit.node && p.col < quiet_hit.col) return;
    for (const Entry& e : entries)
        if (e.key.empty()) return;
    // The COPY pass follows REPLACE statements (see run_copy_pass); the
    // REPLACE pass reads the overflow clauses of a report description, whose
    // REPLACE is a clause word (see run_replace_pass).
    static constexpr std::string_view kCopyPassWords[] = {"REPLACE"};
    static constexpr std::string_view kReplacePassWords[] = {"OVERFLOW", "WRAP"};
    std::span<const std::string_view> more = copy_pass ? std::span<const std::string_view>(kCopyPassWords)
                                                       : std::span<const std::string_view>(kReplacePassWords);
    // The first characters of the looked-for words folded to lower case (bit
    // 0x20 set): only where a character folds the same may one of them begin.
    // Sixteen characters are compared at a time where the processor can.
    unsigned char firsts[8] = {};
    int first_count = 0;
    bool many = false;  // more than eight: every character is a candidate
    auto can_start = [&](std::string_view w) {
        const unsigned char f = static_cast<unsigned char>(w[0]) | 0x20;
        for (int k = 0; k < first_count; ++k)
            if (firsts[k] == f) return;
        if (first_count == 8) many = true;
        else firsts[first_count++] = f;
    };
    can_start(word);
    for (std::string_view w : more) can_start(w);
    for (const Entry& e : entries) can_start(e.key);
    auto begins_here = [&](const char* t, size_t left) {
        if (word_at(t, left, word)) return true;
        for (std::string_view w : more)
            if (word_at(t, left, w)) return true;
        for (const Entry& e : entries)
            if (word_at(t, left, e.key)) return true;
        return false;
    };
    auto may_begin = [&](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch) | 0x20;
        for (int k = 0; k < first_count; ++k)
            if (firsts[k] == c) return true;
        return many;
    };
#if defined(__SSE2__)
    __m128i first_vectors[8];
    for (int k = 0; k < first_count; ++k) first_vectors[k] = _mm_set1_epi8(static_cast<char>(firsts[k]));
#endif
    auto quiet = [&](int node, int from) {
        const ChainRecord& r = nodes[node].rec;
        int b = std::max<int>(from, r.start_column);
        if (r.end_column < b) return true;
        const char* text = r.text + b - 1;
        const size_t n = size_t(r.end_column - b + 1);
        size_t i = 0;
#if defined(__SSE2__)
        if (!many) {
            const __m128i fold = _mm_set1_epi8(0x20);
            for (; i + 16 <= n; i += 16) {
                const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), fold);
                __m128i hit = _mm_cmpeq_epi8(v, first_vectors[0]);
                for (int k = 1; k < first_count; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, first_vectors[k]));
                for (unsigned m = unsigned(_mm_movemask_epi8(hit)); m != 0; m &= m - 1) {
                    const size_t at = i + size_t(__builtin_ctz(m));
                    if (begins_here(text + at, n - at)) {
                        quiet_hit = Pos{node, b + int(at)};
                        return false;
                    }
                }
            }
        }
#endif
        for (; i < n; ++i) {
            if (may_begin(text[i]) && begins_here(text + i, n - i)) {
                quiet_hit = Pos{node, b + int(i)};
                return false;
            }
        }
        return true;
    };
    // Whether the next line the token reader takes after node `id` is a
    // fixed-format continuation line: a word cut there is read whole only
    // when the token reader starts on the line before it. Only a line whose
    // next line has an indicator ("?", or a mark the layout set) can be
    // continued.
    auto continued = [&](int id) {
        if (nodes[id].rec.continuation == '0') return false;
        for (;;) {
            int nx = nodes[id].next;
            if (nx == 0) {
                if (!copy_pass || !pull()) return false;
                nx = nodes[id].next;
                if (nx == 0) return false;
            }
            const ChainRecord& n = nodes[nx].rec;
            if (n.kind == kKindEnd || n.kind == kKindMemberEnd) return false;
            bool scanned = !(hidden_kind(n.kind) && !(copy_pass && n.kind == kKindBasisCopy)) && n.exclusion == kExclCode;
            if (scanned) return n.fixed() && n.text[0] == '-';
            id = nx;
        }
    };
    for (;;) {
        const ChainRecord& r = nodes[p.node].rec;
        if (r.kind == kKindEnd || r.kind == kKindMemberEnd) return;
        if (p.col < r.end_column) {
            if (open_literal(r) || !quiet(p.node, p.col + 1) || continued(p.node)) return;
            p.col = r.end_column;
        }
        int nx = nodes[p.node].next;
        if (nx == 0) {
            if (!copy_pass || !pull()) return;
            nx = nodes[p.node].next;
            if (nx == 0) return;
        }
        const ChainRecord& n = nodes[nx].rec;
        if (n.kind == kKindEnd || n.kind == kKindMemberEnd) return;
        bool scanned = !(hidden_kind(n.kind) && !(copy_pass && n.kind == kKindBasisCopy)) && n.exclusion == kExclCode;
        if (scanned && ((n.fixed() && n.text[0] == '-') || open_literal(n) || !quiet(nx, n.start_column) || continued(nx)))
            return;
        p = Pos{nx, n.end_column};
    }
}

void InputPass::run_copy_pass() {
    copy_pass = true;
    quiet_hit = Pos{-1, 0};
    replace_pass_needed = false;
    Pos p{0, 0};
    // Within a REPLACE statement (up to its period outside pseudo-text) the
    // word COPY in pseudo-text is text of the statement, not a COPY.
    bool in_replace = false, in_pseudo = false;
    for (;;) {
        if (!in_replace) skip_quiet_lines(p, "COPY", copy_entries);
        Pos before = p;
        Token t = next_token(p);
        if (t.kind == TokKind::End) break;
        if (t.kind == TokKind::MemberEnd) {
            in_replace = in_pseudo = false;
            pop_level(t.end.node);
            p = Pos{t.end.node, 0};
            continue;
        }
        if (in_replace) {
            if (t.kind == TokKind::Pseudo) in_pseudo = !in_pseudo;
            else if (t.kind == TokKind::Period && !in_pseudo) in_replace = false;
        } else if (t.kind == TokKind::Word && t.text == "REPLACE") {
            in_replace = true;
            in_pseudo = false;
            replace_pass_needed = true;
        }
        if (t.kind == TokKind::Word && t.text == "COPY" && !in_pseudo && !glued_to_word_before(t)) {
            handle_copy(t, p);
            continue;
        }
        if (!copy_entries.empty() && try_match(p, before, copy_entries, true, &t)) {
            // Replacement text is not read again by this pass.
            replace_pass_needed = true;
            continue;
        }
    }
    while (pull()) {}
}

void InputPass::run_replace_pass() {
    copy_pass = false;
    quiet_hit = Pos{-1, 0};
    Pos p{0, 0};
    // The last word read that is not PROCEDURE(S), IS or ARE: after OVERFLOW
    // or WRAP (the report description's [SUM] OVERFLOW / WRAP
    // [PROCEDURE(S)] [IS / ARE] REPLACE [BY] literal) REPLACE is a clause
    // word, left to the report section analysis.
    std::string last_word;
    auto clause_word = [&] { return last_word == "OVERFLOW" || last_word == "WRAP"; };
    for (;;) {
        // Up to the word after OVERFLOW or WRAP the token reader reads on,
        // over comment lines too; quiet lines passed over end the clause.
        if (!clause_word()) {
            Pos quiet = p;
            skip_quiet_lines(p, "REPLACE", replace_entries);
            if (p.node != quiet.node || p.col != quiet.col) last_word.clear();
        }
        Pos before = p;
        Token t = next_token(p);
        if (t.kind == TokKind::End) break;
        if (t.kind == TokKind::Word && t.text == "REPLACE" && !clause_word()) {
            // REPLACE followed by the word BY starts no statement: it is
            // left as it stands, and the scan goes on after it.
            Pos after = p;
            Token by = next_token(after);
            if (by.kind != TokKind::Word || by.text != "BY") {
                handle_replace(t, p);
                last_word.clear();
                continue;
            }
        }
        if (t.kind != TokKind::Word) last_word.clear();
        else if (t.text != "IS" && t.text != "ARE" && t.text != "PROCEDURE" && t.text != "PROCEDURES") last_word = t.text;
        if (!replace_entries.empty() && try_match(p, before, replace_entries, false, &t)) continue;
    }
}

}  // namespace ybrw::input
