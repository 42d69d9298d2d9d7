// Source line analysis, compiler-directing statements and directive options.
#include "precompiler/frontend/input/line_analysis.h"

#include <cctype>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <iostream>
#include <string_view>
#include <utility>

namespace ybrw::input {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Column c (from 1) of a 256-column line.
inline char at(const char* line, int c) { return c >= 1 && c <= 256 ? line[c - 1] : ' '; }

constexpr char kBlankLine[257] =
    "                                                                                                                                "
    "                                                                                                                                ";

// Whether the program text of columns `from` to `to` holds the word
// DEBUGGING outside literals, not after FOR and followed by MODE or by the
// end of the line: the WITH DEBUGGING MODE of the SOURCE-COMPUTER
// paragraph, not a USE FOR DEBUGGING nor a word of a comment entry.
bool names_debugging_mode(const char* line, int from, int to) {
    auto word_char = [](char c) { return is_alnum(c) || c == '-'; };
    std::string previous, word;
    bool pending = false;  // DEBUGGING met, the word after it not yet
    char quote = ' ';
    for (int c = from; c <= to + 1; ++c) {
        char ch = c <= to ? at(line, c) : ' ';
        if (quote != ' ') {
            if (ch == quote) quote = ' ';
            continue;
        }
        if (word_char(ch)) {
            if (word.size() < 16) word.push_back(upper(ch));
            continue;
        }
        if (!word.empty()) {
            if (pending) return word == "MODE";
            pending = word == "DEBUGGING" && previous != "FOR";
            previous = word;
            word.clear();
        }
        if (ch == '"' || ch == '\'') {
            if (pending) return false;
            quote = ch;
        }
    }
    return pending;
}

bool all_blank(const char* line, int from, int to) {
    if (from >= 1 && to <= 256 && from <= to) return std::memcmp(line + from - 1, kBlankLine, size_t(to - from + 1)) == 0;
    for (int c = from; c <= to; ++c)
        if (at(line, c) != ' ') return false;
    return true;
}

// Moves `last` left past spaces, not below `floor`; returns floor - 1 when
// only spaces remain.
int trim_left(const char* line, int last, int floor) {
    while (last <= 256 && last - 8 >= floor - 1 && last >= 8 && std::memcmp(line + last - 8, "        ", 8) == 0) last -= 8;
    while (last >= floor && at(line, last) == ' ') --last;
    return last;
}

// The words of a ">>" directive from column `from` (after the ">>") up to
// column `to`, upper-cased: the directive word and the one after it.
std::pair<std::string, std::string> directive_words(const char* line, int from, int to) {
    std::string words[2];
    int c = from;
    for (std::string& w : words) {
        while (c <= to && at(line, c) == ' ') ++c;
        while (c <= to && at(line, c) != ' ') w.push_back(upper(at(line, c++)));
    }
    return {words[0], words[1]};
}

// Directives of the compiler whose operands are the program's own names,
// values and texts (>>DEFINE RW-MODE, >>IF RW-MODE = 1, >>D lines of program
// text): none of their words is an option of ybrw, though it begin like one.
bool holds_program_words(const std::pair<std::string, std::string>& words) {
    static const char* const kDirectives[] = {"D", "DEFINE", "DISPLAY", "ELIF", "ELSE-IF", "EVALUATE", "IF", "PAGE",
                                              "WHEN"};
    for (const char* d : kDirectives)
        if (words.first == d) return true;
    return words.first == "SET" && words.second == "CONSTANT";
}

}  // namespace

void LineAnalyser::reset() {
    format = '0';
    quote_at_margin_ = ' ';
    member_indicator = ' ';
    code_line_seen_ = false;
    debugging_mode_ = false;
}

// ------------------------------------------------------------ directives

bool LineAnalyser::directive_text(char text[256], int start) {
    bool removed = false;
    int scan = start;
    auto is_word_char = [](char c) { return is_alnum(c) || c == '-'; };
    // Reads one word from scan + 1; sets `delim` (' ', the closing character
    // of a delimited value, or '?' when it was not closed).
    auto read_word = [&](std::string& word, char& delim) {
        word.clear();
        delim = ' ';
        int p = scan + 1;
        if (p >= 72) { scan = p; return; }
        char c = text[p - 1];
        if (c == ' ' || c == ',' || c == '\0') { scan = p; return; }
        if (c == '\'' || c == '"' || c == '(') {
            char close = c == '(' ? ')' : c;
            delim = '?';
            for (++p; p < 72; ++p) {
                char d = text[p - 1];
                if (d == close) { delim = close; ++p; break; }
                if (!is_word_char(d)) break;
                if (word.size() < 20) word.push_back(upper(d));
            }
            scan = p - 1;
            return;
        }
        for (; p < 72; ++p) {
            char d = text[p - 1];
            if (d == ' ' || d == ',' || d == '\0') { ++p; break; }
            if (!word.empty() && !is_word_char(d)) break;
            if (word.size() < 20) word.push_back(upper(d));
        }
        scan = p - 1;
    };
    std::string word, value;
    char delim = ' ', vdelim = ' ';
    for (int guard = 0; guard < 256; ++guard) {
        int word_start = scan;
        read_word(word, delim);
        if (word.empty()) break;
        bool own = false;
        if (word == "ANS74") { opt_.ans68 = '0'; own = true; }
        else if (word == "ANS68") { opt_.ans68 = '1'; own = true; }
        else if (word == "AUTOVAR") { opt_.autovar = '1'; own = true; }
        else if (word == "QUOTE") { opt_.quote_char = '"'; }
        else if (word == "APOST") { opt_.quote_char = '\''; own = fr_.target_compiler != '1'; }
        else if (word == "OLDVAL") { opt_.oldval = '1'; own = true; }
        else if (word == "COMP-3" || word == "COMP-4" || word == "COMP-5") { opt_.comp_digit = word[5]; }
        else if (word == "CALL") {
            if (fr_.component_switches.bytes[2] != '0')
                std::cout << "Warning: CALL directive not usable with precompiled code" << std::endl;
        }
        else if (word == "NORW") { opt_.component_switches.bytes[0] = '0'; own = true; }
        else if (word.rfind("RW", 0) == 0) {
            opt_.component_switches.bytes[0] = word.size() > 2 && word[2] == '1' ? '1' : '2';
            own = true;
        }
        else if (word == "VL") { opt_.component_switches.bytes[1] = '1'; own = true; }
        else if (word == "NOVL") { opt_.component_switches.bytes[1] = '0'; own = true; }
        else if (word == "SOSI" || word == "DBCSSOSI") { opt_.sosi = '1'; opt_.shift_out = 0x0E; opt_.shift_in = 0x0F; }
        else if (word == "NOSOSI" || word == "NODBCSSOSI") { opt_.sosi = '0'; opt_.shift_out = '0'; opt_.shift_in = '0'; }
        else if (word == "CTRLEN") {
            read_word(value, vdelim);
            // A closed value of up to three characters; an empty one, CTRLEN(),
            // gives 0, which stands for 256.
            if ((vdelim == ')' || vdelim == '"' || vdelim == '\'') && value.size() <= 3) {
                int n = 0;
                for (char c : value) {
                    if (!is_digit(c)) break;
                    n = n * 10 + (c - '0');
                }
                opt_.ctrlen = static_cast<unsigned char>(n & 0xFF);
                own = true;
            }
        }
        else if (word == "PP") { fr_.pp_flag = '1'; }
        if (own && (opt_.component_switches.bytes[0] != '0' || opt_.component_switches.bytes[1] != '0')) {
            // Take the word out: the rest of the text up to 72 moves left.
            int from = scan + 1, to = word_start + 1;
            int n = 72 - from;
            if (n > 0) std::memmove(text + to - 1, text + from - 1, size_t(n));
            for (int c = to + (n > 0 ? n : 0); c < 72; ++c) text[c - 1] = ' ';
            scan = word_start;
            removed = true;
        }
    }
    return removed;
}

void LineAnalyser::source_format_directive(const char* line, int from, int to, bool set_line) {
    // ">>SOURCE [FORMAT] [IS] FREE|FIXED" and "$SET ... SOURCEFORMAT"FREE""
    // (the value also in apostrophes, in parentheses or after a blank)
    // switch the source format of the lines that follow. Quotes and
    // parentheses separate words here, as blanks do.
    auto separator = [](char c) { return c == ' ' || c == '"' || c == '\'' || c == '(' || c == ')'; };
    std::vector<std::string> words;
    for (int c = from; c <= to;) {
        while (c <= to && separator(at(line, c))) ++c;
        if (c > to) break;
        std::string w;
        while (c <= to && !separator(at(line, c))) w.push_back(upper(at(line, c++)));
        words.push_back(std::move(w));
    }
    if (words.empty() || words[0] != (set_line ? "SET" : "SOURCE")) return;
    for (size_t i = 1; i < words.size(); ++i) {
        if (set_line && (words[i] != "SOURCEFORMAT" || i + 1 == words.size())) continue;
        const std::string& value = set_line ? words[i + 1] : words[i];
        if (value == "FREE") format = '1';
        if (value == "FIXED") format = '0';
    }
}

// -------------------------------------------------- directing statements

bool LineAnalyser::check_directing(const char* line, int first, LineRecord& rec, uint32_t lines_read) {
    int p = first;
    std::string word;
    while (p <= 72 && at(line, p) != ' ') word.push_back(at(line, p++));
    while (p <= 72 && at(line, p) == ' ') ++p;
    std::string norm;
    for (char c : word) {
        if (norm.size() >= 14) break;
        norm.push_back(c == '.' ? ' ' : upper(c));
    }
    size_t sp = norm.find(' ');
    std::string w = norm.substr(0, sp);
    uint8_t before = rec.exclusion;
    if (w == "EJECT") rec.exclusion = kExclEject;
    else if (w == "TITLE") rec.exclusion = kExclTitle;
    else if (at(line, 7) == '*' && (w == "CBL" || w == "CONTROL" || w == "*CONTROL" || w == "*CBL")) {
        // Option words, separated by blanks or by a comma.
        for (;;) {
            std::string ow;
            char delim = ' ';
            while (p <= 256 && at(line, p) == ' ') ++p;
            while (p <= 256 && at(line, p) != ' ' && at(line, p) != ',') ow.push_back(upper(at(line, p++)));
            if (p <= 256) delim = at(line, p++);
            // An option word is compared in its first eight characters.
            if (ow.size() > 8) ow.resize(8);
            if (lines_read <= 3 && (ow == "RW" || ow == "NORW" || ow == "VL" || ow == "NOVL")) {
                if (ow == "RW") opt_.component_switches.bytes[0] = '2';
                if (ow == "NORW") opt_.component_switches.bytes[0] = '0';
                if (ow == "VL") opt_.component_switches.bytes[1] = '1';
                if (ow == "NOVL") opt_.component_switches.bytes[1] = '0';
                rec.exclusion = kExclCblRw;
                if (delim == ',') continue;
                break;
            }
            rec.exclusion = ow == "SOURCE" ? kExclSource : ow == "NOSOURCE" ? kExclNoSource : kExclCblOther;
            break;
        }
        opt_.stop_after_input = opt_.component_switches.view() == "0000" ? '0' : '1';
    }
    else if (w == "CBL" || w == "PROCESS") {
        // Their option text is the compiler's; the option program takes it
        // in a mode that changes nothing, so it is not handed over.
        rec.exclusion = kExclProcess;
    }
    else if (w == "BASIS") rec.exclusion = kExclBasis;
    else if (w == "SKIP" || w == "SKIP1" || w == "SKIP2" || w == "SKIP3") {
        // Only the statement's own words: a data-name such as SKIP-COUNT
        // that begins a code line is code.
        rec.exclusion = kExclSkip;
        if (w.size() == 5) rec.listing_control = uint8_t(w[4] - '0');
    }
    return rec.exclusion != before;
}

// ------------------------------------------------------------ the analysis

void LineAnalyser::quote_scan(const char* line, int margin, int& n, char& quote) const {
    n = 0;
    quote = ' ';
    int from = format == '0' ? 8 : 1;
    unsigned char so = opt_.shift_out, si = opt_.shift_in;
    bool dbcs = opt_.shift_out != '0';
    bool in = false;
    char expect = 0;
    for (int c = from; c <= margin; ++c) {
        char ch = at(line, c);
        if (!in) {
            if (ch == '"' || ch == '\'') {
                in = true;
                ++n;
                quote = ch;
                expect = ch;
            }
            continue;
        }
        if (dbcs && static_cast<unsigned char>(ch) == so && expect == quote) { expect = char(si); continue; }
        if (dbcs && expect == char(si)) {
            if (static_cast<unsigned char>(ch) == si) expect = quote;
            continue;
        }
        if (ch == quote) {
            if (c < margin && at(line, c + 1) == quote) { ++c; continue; }
            in = false;
            ++n;
        }
    }
}

int LineAnalyser::quote_analysis(const char* line, int margin, LineRecord& rec) {
    int n = 0;
    char quote = ' ';
    quote_scan(line, margin, n, quote);
    if (n == 0) {
        quote_at_margin_ = ' ';
        return 0;
    }
    // A "-" line after a line whose literal closed in column 72 with the same
    // quote goes on with that literal: its opening quote is no new literal.
    const bool fixed = format == '0';
    bool continued = fixed && at(line, 7) == '-' && quote_at_margin_ == quote;
    if (continued) ++n;
    quote_at_margin_ = ' ';
    if (n % 2 == 1) {
        rec.continuation = quote;
    } else {
        if (continued) rec.continuation = '0';
        if (fixed && at(line, 72) == quote) quote_at_margin_ = quote;
    }
    return n;
}

int LineAnalyser::literal_aware_comment(const char* line, int margin) const {
    int c = format == '0' ? 8 : 1;
    while (c <= margin) {
        char ch = at(line, c);
        if (ch == '"' || ch == '\'') {
            int d = c + 1;
            for (; d <= margin; ++d) {
                if (at(line, d) == ch) {
                    if (d < margin && at(line, d + 1) == ch) { ++d; continue; }
                    break;
                }
            }
            c = d + 1;
            continue;
        }
        if (ch == '*' && c + 1 <= margin && at(line, c + 1) == '>') return c;
        ++c;
    }
    return 0;
}

void LineAnalyser::analyse(char line[256], LineRecord& rec, uint32_t lines_read) {
    const bool fixed = format == '0';
    const int margin = fixed ? 72 : 255;
    int code_end = 0;
    int first;
    if (fixed) {
        first = 8;
        while (first <= 72 && at(line, first) == ' ') ++first;
        // A ">>" directive may begin in the indicator column, as the COBOL
        // compiler takes it; it is no bad indicator.
        if (first == 8 && at(line, 7) == '>' && at(line, 8) == '>') first = 7;
        if (!code_line_seen_) {
            bool digits = true;
            for (int c = 1; c <= 6; ++c) digits = digits && is_digit(at(line, c));
            if (!digits) {
                for (int c = 1; c <= 6; ++c) {
                    char ch = at(line, c);
                    if (ch == ' ') continue;
                    if (ch == 'B' || ch == 'b' || ch == 'C' || ch == 'c') first = c;
                    break;
                }
            }
        }
    } else {
        first = 1;
        while (first <= 256 && at(line, first) == ' ') ++first;
    }
    char f1 = upper(at(line, first));
    char f2 = first + 1 <= margin ? at(line, first + 1) : ' ';
    bool chevron_directive = false;
    const bool dollar_directive = fixed ? at(line, 7) == '$' : f1 == '$';
    if (dollar_directive) source_format_directive(line, fixed ? 8 : first + 1, margin, true);
    if (fixed && at(line, 7) == '*' && at(line, 8) == '$') {
        directive_text(line, 8);
        if (all_blank(line, 9, 72)) {
            // Every option was taken out: the "*$" goes too, and the line
            // stays as an empty directive line.
            for (int c = 7; c <= 11; ++c) line[c - 1] = ' ';
            if (rec.exclusion == kExclCode) rec.exclusion = kExclEmptyDirective;
        }
    } else if (f1 == '>' && f2 == '>') {
        source_format_directive(line, first + 2, margin, false);
        if (!holds_program_words(directive_words(line, first + 2, 72)) && directive_text(line, first + 2)) {
            // A >>SET whose options were all taken out goes as a whole: the
            // compiler refuses a >>SET without an operand.
            const auto left = directive_words(line, first + 2, 256);
            if (left.first.empty() || (left.first == "SET" && left.second.empty()))
                std::memset(line + first - 1, ' ', size_t(256 - first + 1));
        }
        chevron_directive = true;
    }
    int last = 0;
    int length = -1;  // -1: not yet known
    bool whole_line = false;
    // Comment lines, lines with a bad indicator and blank lines, by the
    // first column and the two characters there.
    auto comment_or_blank = [&] {
        if ((f1 == '*' && f2 == '>') || (!fixed && dollar_directive)) {
            // A "$" directive line of free format ($SET, $IF, ...) is no
            // program text either: the output hands it on to the compiler.
            rec.exclusion = kExclComment;
            whole_line = true;
        } else if (fixed && upper(at(line, 7)) == 'D' && !debugging_mode_) {
            // A debugging line outside WITH DEBUGGING MODE is a comment, as
            // the compiler takes it; it keeps its "D" in the output.
            if (rec.exclusion == 0) rec.exclusion = kExclComment;
        } else if (fixed && first >= 7 && !chevron_directive &&
                   !(at(line, 7) == ' ' || at(line, 7) == '-' || upper(at(line, 7)) == 'D' || is_digit(at(line, 7)))) {
            if (rec.exclusion == 0) {
                if (at(line, 7) == '/') {
                    rec.exclusion = kExclPageComment;
                } else {
                    rec.exclusion = kExclComment;
                    // "$" marks a directive line of the compiler ($SET, $IF,
                    // $ELSE, $END), which the output hands on to it.
                    if (at(line, 7) != '*' && at(line, 7) != '$' && rec.diagnostic == 0) rec.diagnostic = -83;
                }
            }
        } else if (first > margin) {
            first = 1;
            rec.exclusion = kExclComment;
            length = 0;
        } else {
            f2 = upper(f2);
        }
    };
    comment_or_blank();
    if (length < 0 && !whole_line) {
        if (fixed) {
            char pair[2] = {f1, upper(f2)};
            std::string_view p(pair, 2);
            if ((at(line, 7) == '*' && (f1 == 'C' || f1 == '*')) ||
                ((at(line, 7) == ' ' || first <= 6) &&
                 (p == "PR" || p == "EJ" || p == "SK" || p == "TI" || p == "CB" || p == "BA"))) {
                check_directing(line, first, rec, lines_read);
            }
            if (first <= 6 && rec.exclusion == 0) {
                // A sequence-area word that was no statement: the line is
                // taken from column 8, a comment or blank line as any other.
                first = 8;
                while (first <= 72 && at(line, first) == ' ') ++first;
                f1 = upper(at(line, first));
                f2 = first + 1 <= margin ? at(line, first + 1) : ' ';
                comment_or_blank();
            }
        }
    }
    if (length < 0 && !whole_line) {
        if (rec.exclusion != 0) {
            whole_line = true;
        } else {
            // Code line: find a floating comment outside literals.
            int star = 0;
            int lo = fixed ? 8 : 1, hi = fixed ? 72 : 256;
            for (const char* p = line + lo - 1, *end = line + hi - 1; p < end; ++p) {
                p = static_cast<const char*>(std::memchr(p, '*', size_t(end - p)));
                if (!p) break;
                int c = int(p - line) + 1;
                if (line[c] == '>' && c + 1 <= margin) { star = c; break; }
            }
            if (star == 0) {
                if (rec.continuation == '0') {
                    quote_at_margin_ = ' ';
                } else if (quote_analysis(line, margin, rec) % 2 == 1) {
                    last = margin;
                    length = last + 1 - first;
                }
                if (length < 0) whole_line = true;
            } else {
                if (quote_analysis(line, margin, rec) == 0) {
                    code_end = star - 1;
                } else {
                    int found = literal_aware_comment(line, margin);
                    if (found == 0) {
                        whole_line = true;
                    } else {
                        code_end = found - 1;
                        quote_at_margin_ = ' ';
                        rec.continuation = '0';
                    }
                }
                if (!whole_line) {
                    last = trim_left(line, code_end, fixed ? 8 : 1);
                    length = last < first ? 0 : last + 1 - first;
                }
            }
        }
    }
    if (whole_line) {
        last = trim_left(line, margin, fixed ? 8 : 1);
        length = last < first ? 0 : last + 1 - first;
    }
    if (length < 0) length = 0;
    // A ">>" line is a directive line, kept out of COPY and REPLACE scanning.
    if (chevron_directive && rec.exclusion == kExclCode) rec.exclusion = kExclEmptyDirective;

    // The record.
    if (fixed && opt_.c4 == '3' && !(at(line, 6) == ' ' || is_digit(at(line, 6)))) line[5] = '0';
    rec.blank_text();
    int pos = 1;
    rec.format = 0;
    if (fixed) {
        rec.text[0] = at(line, 7);
        rec.format = kFmtFixed;
        pos = 2;
        if (!all_blank(line, 73, 80)) {
            std::memcpy(rec.text + pos - 1, line + 72, 8);
            rec.format |= kFmtIdArea;
            pos += 8;
        }
        if (!all_blank(line, 1, 6)) {
            std::memcpy(rec.text + pos - 1, line, 6);
            rec.format |= kFmtSeqArea;
            pos += 6;
        }
    }
    if (code_end != 0) {
        int col = code_end + 1;
        rec.text[pos - 1] = char('0' + col / 100 % 10);
        rec.text[pos] = char('0' + col / 10 % 10);
        rec.text[pos + 1] = char('0' + col % 10);
        pos += 3;
        // The comment gives way to the program text when both do not fit
        // the 256 text columns (only a free-format line can come near).
        int clast = std::min(trim_left(line, margin, col + 2), col + 1 + (kLastEndColumn - (pos - 1) - length));
        for (int c = col + 2; c <= clast; ++c) rec.text[pos++ - 1] = at(line, c);
        rec.format |= kFmtComment;
    }
    if (pos + length - 1 > kLastEndColumn) length = std::max(0, kLastEndColumn - pos + 1);
    rec.start_column = uint8_t(pos);
    if (length > 0) std::memcpy(rec.text + pos - 1, line + first - 1, size_t(length));
    rec.end_column = length > 0 ? uint8_t(pos + length - 1) : 0;
    rec.source_column = uint8_t(first > 255 ? 255 : first);
    if (rec.exclusion == kExclCode) {
        code_line_seen_ = true;
        rec.pending = pending_value;
        if (fixed && !debugging_mode_ && at(line, 7) != '-' && length > 0 &&
            names_debugging_mode(line, first, first + length - 1))
            debugging_mode_ = true;
    }
    if (fixed && rec.text[0] == ' ') rec.text[0] = member_indicator;
    rec.length = uint8_t((pos + length + 26) / 4);
}

}  // namespace ybrw::input
