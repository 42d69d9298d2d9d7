// The expanded source as the channel reads it: the record chain of the main
// work store, laid out once per program as a text of the arena (program text
// lines at their source columns, other lines as comment lines), so that the
// source is read and copied by the same rules as every stored text.
#include <emmintrin.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt::detail {
namespace {

// Record header fields (byte offsets in a record of the expanded source).
constexpr size_t kLength = 0, kKind = 1, kNext = 3, kSourceColumn = 9, kFirstIndex = 10, kLastIndex = 11,
                 kClass = 12, kFormat = 15, kLineNumber = 17, kText = 24;
constexpr uint8_t kFormatFixed = 8;

bool hidden_kind(uint8_t kind) {
    switch (kind) {
        case 0x02: case 0x03: case 0x04: case 0x0B: case 0x0C: case 0x40: case 0x43: case 0x44: case 0xC0:
            return true;
        default:
            return false;
    }
}

// The first quote or apostrophe in [p, end), or `end`; `begin` (at or
// before `p`) is where the readable bytes begin, so that a last piece
// shorter than sixteen is read as the sixteen bytes that end at `end`.
const char* find_quote(const char* begin, const char* p, const char* end) {
    const __m128i quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\'');
    auto quotes = [&](const char* at) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe))));
    };
    for (; end - p >= 16; p += 16)
        if (unsigned mask = quotes(p)) return p + __builtin_ctz(mask);
    if (p == end) return end;
    if (end - begin >= 16) {
        unsigned mask = quotes(end - 16) & (0xFFFFu << (16 - (end - p)));
        return mask ? end - 16 + __builtin_ctz(mask) : end;
    }
    while (p < end && *p != '"' && *p != '\'') ++p;
    return p;
}

// Is `word` the upper-case `upper`, compared in upper case?
bool word_is(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i]) return false;
    return true;
}

// The word of `text` that begins at or after `from` (ended by a space or a
// period), empty when none; `*end` is where it ends.
std::string_view word_at(std::string_view text, size_t from, size_t* end) {
    size_t b = text.find_first_not_of(' ', std::min(from, text.size()));
    if (b == std::string_view::npos) {
        *end = text.size();
        return {};
    }
    size_t e = text.find_first_of(" .", b);
    if (e == std::string_view::npos) e = text.size();
    *end = e;
    return text.substr(b, e - b);
}

// Does a free-format line's program text begin a sentence that belongs in
// area A: a division or section header ("name DIVISION", "name SECTION"),
// an FD, SD or RD entry, PROGRAM-ID, END PROGRAM, DECLARATIVES or
// END DECLARATIVES? Free format lets such a sentence break after its first
// word, so a line that holds only a possible first word is decided by what
// the next program-text line begins with.
enum class Header { no, yes, if_division_or_section, if_program_or_declaratives, if_period };

Header free_format_header(std::string_view text) {
    size_t end1 = 0, end2 = 0;
    const std::string_view first = word_at(text, 0, &end1);
    if (first.empty()) return Header::no;
    const bool period_after_first = end1 < text.size() && text[end1] == '.';
    if (word_is(first, "FD") || word_is(first, "SD") || word_is(first, "RD"))
        return period_after_first ? Header::no : Header::yes;
    if (word_is(first, "PROGRAM-ID")) return Header::yes;
    const std::string_view second = period_after_first ? std::string_view() : word_at(text, end1, &end2);
    if (word_is(first, "DECLARATIVES"))
        return period_after_first ? Header::yes : second.empty() ? Header::if_period : Header::no;
    if (period_after_first) return Header::no;
    if (word_is(first, "END")) {
        if (second.empty()) return Header::if_program_or_declaratives;
        return word_is(second, "PROGRAM") || word_is(second, "DECLARATIVES") ? Header::yes : Header::no;
    }
    if (second.empty()) return Header::if_division_or_section;
    return word_is(second, "DIVISION") || word_is(second, "SECTION") ? Header::yes : Header::no;
}

// Does `next`, the program text of the line after one that holds only a
// possible first word of a header, complete the header?
bool completes_header(Header header, std::string_view next) {
    size_t end = 0;
    const std::string_view word = word_at(next, 0, &end);
    switch (header) {
        case Header::if_division_or_section:
            return word_is(word, "DIVISION") || word_is(word, "SECTION");
        case Header::if_program_or_declaratives:
            return word_is(word, "PROGRAM") || word_is(word, "DECLARATIVES");
        case Header::if_period: {
            size_t b = next.find_first_not_of(' ');
            return b != std::string_view::npos && next[b] == '.';
        }
        default:
            return header == Header::yes;
    }
}

// Is a line that is not program text a directive line for cobc: ">>" first
// or "$" in the indicator column? A line that sets the source format is
// not: the output is always in fixed format.
bool compiler_directive(char indicator, std::string_view text) {
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    size_t end = 0;
    if (indicator == '$') {
        if (!word_is(word_at(text, b, &end), "SET")) return true;
        std::string upper(text.substr(end));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper.find("SOURCEFORMAT") == std::string::npos;
    }
    if (text.substr(b, 2) != ">>") return false;
    return !word_is(word_at(text, b + 2, &end), "SOURCE");
}

uint16_t store_handle(const unsigned char* common) {
    uint16_t h;
    std::memcpy(&h, common + cb::kMainStore, sizeof h);
    return h;
}

// Builds the text of the expanded source from the records of `store`.
void build_source(uint32_t text, const std::vector<unsigned char>& store) {
    size_t position = 1;
    bool open_literal = false;     // the last program line ended inside a literal
    char literal_quote = '"';
    int last_column = 0;           // column after the last program character written
    bool have_program_line = false;
    std::string padded, body;      // reused for every record
    // The laid-out text is smaller than the records (a line start takes 8
    // bytes, a record header 24): room for it at once.
    std::string& arena = arena_of(text_at(text)).bytes;
    arena.reserve(arena.size() + store.size());
    // At most one line start per record (a record takes at least 24 bytes);
    // pages are taken only as line starts are written.
    text_at(text).lines.reserve(store.size() / 24);
    TextAppender out(text);
    // Comment, blank, page and debugging lines after a program line wait
    // until the next program line: a continuation line after them goes on
    // with the program line (they are passed over, a debugging line being
    // continued only by debugging lines), and they follow it.
    struct HeldLine {
        char kind;
        int column;
        uint32_t line;
        std::string body;
    };
    std::vector<HeldLine> held;
    // The quote of a free-format literal whose line ended with that quote
    // and a "-", both held back: 0 when there is none.
    char free_tail = 0;
    // How much of a free-format line's text to write: all of it, or all but
    // a closing quote and "-" that end it (the literal goes on in the next
    // program line), which are held back in free_tail. `text` is read from
    // the literal state the line starts in; that state is left as at the
    // line's end, the held quote not counted.
    auto free_continued = [&](std::string_view text) -> size_t {
        if (text.size() < 2 || text.back() != '-') return text.size();
        bool inside = open_literal;
        char quote = literal_quote;
        size_t last_close = std::string::npos;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inside) {
                if (c != quote) continue;
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    ++i;
                    continue;
                }
                inside = false;
                last_close = i;
            } else if (c == '"' || c == '\'') {
                inside = true;
                quote = c;
            }
        }
        if (inside || last_close != text.size() - 2) return text.size();
        free_tail = quote;
        open_literal = true;
        literal_quote = quote;
        return text.size() - 2;
    };
    size_t held_count = 0;
    auto hold = [&](char kind, int column, uint32_t line, std::string_view body) {
        if (held_count == held.size()) held.emplace_back();
        HeldLine& h = held[held_count++];
        h.kind = kind;
        h.column = column;
        h.line = line;
        h.body.assign(body);
    };
    auto write_held = [&] {
        for (size_t i = 0; i < held_count; ++i) {
            out.line_start(held[i].kind, held[i].column, held[i].line);
            out.chars(held[i].body);
        }
        held_count = 0;
    };
    // The program text of the first record from `from` on that holds
    // any, skipping hidden records, comment lines and blank lines; empty at
    // the end of the chain. Only a line that may begin a header spread over
    // lines looks ahead, and only up to the next program text.
    auto next_program_text = [&](size_t from) -> std::string_view {
        for (size_t guard = 0; from != 0 && guard < store.size(); ++guard) {
            size_t at = from * 4;
            if (at + kText > store.size()) return {};
            const unsigned char* r = store.data() + at;
            uint8_t k = r[kKind];
            if (k == 0x00) return {};
            from = r[kNext] | (r[kNext + 1] << 8) | (size_t(r[kNext + 2]) << 16);
            if (hidden_kind(k) || r[kClass] != 0) continue;
            size_t units = r[kLength];
            size_t bytes = units * 4 > kText ? units * 4 - kText : 0;
            bytes = std::min(bytes, store.size() - at - kText);
            int f = r[kFirstIndex], l = r[kLastIndex];
            if (l < f || f <= 0) continue;
            size_t b = size_t(f - 1), e = std::min(size_t(l), bytes);
            if (e <= b) continue;
            std::string_view text(reinterpret_cast<const char*>(r + kText + b), e - b);
            if (text.find_first_not_of(' ') == std::string_view::npos) continue;
            return text;
        }
        return {};
    };
    for (size_t guard = 0; position != 0 && guard < store.size(); ++guard) {
        size_t at = position * 4;
        if (at + kText > store.size()) fail("the expanded source chain leaves its work store at unit " + std::to_string(position));
        const unsigned char* rec = store.data() + at;
        uint8_t kind = rec[kKind];
        if (kind == 0x00) break;
        position = rec[kNext] | (rec[kNext + 1] << 8) | (size_t(rec[kNext + 2]) << 16);
        if (hidden_kind(kind)) continue;
        size_t units = rec[kLength];
        size_t text_bytes = units * 4 > kText ? units * 4 - kText : 0;
        if (at + kText + text_bytes > store.size()) text_bytes = store.size() - at - kText;
        // Record text positions `from` to `to` (from 1), blank beyond the record's text.
        auto column_text = [&](int from, int to) -> std::string_view {
            size_t first = size_t(from - 1), end = size_t(to), stored = std::clamp(text_bytes, first, std::max(first, end));
            std::string_view kept(reinterpret_cast<const char*>(rec + kText + first), stored - first);
            if (end <= stored) return kept;
            padded.assign(kept).append(end - stored, ' ');
            return padded;
        };
        uint32_t line = (uint32_t(rec[kLineNumber]) << 16) | (uint32_t(rec[kLineNumber + 1]) << 8) | rec[kLineNumber + 2];
        int first = rec[kFirstIndex], last = rec[kLastIndex];
        bool fixed = rec[kFormat] >= kFormatFixed;
        char indicator = fixed && text_bytes > 0 ? static_cast<char>(rec[kText]) : ' ';
        std::string_view program = last >= first && first > 0 ? column_text(first, last) : std::string_view();
        if (!fixed && rec[kClass] != 0 && !program.empty() && program.front() == '$') {
            // A free-format "$" directive line goes out with its "$" in the
            // indicator column.
            indicator = '$';
            program.remove_prefix(1);
        }
        int column = rec[kSourceColumn] ? rec[kSourceColumn] : 8;
        // A free-format line has no sequence or indicator area: its column 1
        // stands where column 8 of a fixed-format line does, so that its
        // headers and level numbers begin in area A (its columns 1 to 4) and
        // the copied program text comes out in fixed format. Text that would
        // start past column 72 starts there, the writer breaking the line.
        // Free format has no areas, so a header, an FD, SD or RD, a
        // PROGRAM-ID or an END PROGRAM indented further still begins in
        // area A, where the scanner looks for it.
        // A header spread over lines is recognised from the next line
        // that holds program text (comment and blank lines between are
        // passed over); the text is read as REPLACE left it.
        if (!fixed) {
            Header header = free_format_header(program);
            if (header != Header::no && header != Header::yes && rec[kClass] == 0)
                header = completes_header(header, next_program_text(position)) ? Header::yes : Header::no;
            column = header == Header::yes || indicator == '$' ? 8 : std::min(column + 7, 72);
        }

        if (rec[kClass] != 0) {
            std::string_view content = program;
            while (!content.empty() && content.back() == ' ') content.remove_suffix(1);
            const bool directive = compiler_directive(indicator, program);
            if (directive) {
                // A directive line reaches cobc as it stands, from column 7:
                // ">>" at its column, or "$" in the indicator column.
                body.assign(indicator == '$' ? "$" : column > 7 ? " " : "");
                if (column > 8) body.append(size_t(column - 8), ' ');
                body.append(content);
            } else {
                // Not program text: a comment line from column 7.
                char mark = indicator == '/' ? '/' : indicator == 'D' || indicator == 'd' ? indicator : '*';
                if (content.empty() && (indicator == ' ' || indicator == '*')) mark = ' ';
                body.assign(1, mark);
                if (!content.empty()) body.append(column > 8 ? size_t(column - 8) : 0, ' ').append(content);
                if (mark == ' ' && content.empty()) body.clear();
            }
            const char kind = directive ? kLineSourceDirective : kLineSourceComment;
            if (directive) text_at(text).holds_directives = true;
            if (have_program_line) {
                hold(kind, 7, line, body);
            } else {
                out.line_start(kind, 7, line);
                out.chars(body);
            }
            continue;
        }
        const bool debug = indicator == 'D' || indicator == 'd';
        if (debug && have_program_line) {
            hold(kLineSourceDebug, column, line, program);
            continue;
        }
        // A free-format literal closed by its quote and a "-" that ends the
        // line goes on in the next program line after its opening quote: the
        // two join into one literal, which the writer continues in fixed
        // format wherever the margin falls. (Written as they stand, a quote
        // and its "-" could be parted at the margin, and a "-" alone on a
        // continuation line is no continuation.)
        size_t free_start = std::string::npos;
        if (free_tail && !fixed) {
            free_start = program.find_first_not_of(' ');
            if (free_start != std::string::npos && program[free_start] != free_tail) free_start = std::string::npos;
        }
        if (free_tail && free_start == std::string::npos) {
            out.chars(std::string{free_tail, '-'});
            open_literal = false;
        }
        free_tail = 0;
        if (free_start != std::string::npos) {
            std::string_view rest = program.substr(free_start + 1);
            const size_t kept = free_continued(rest);
            out.chars(rest.substr(0, kept));
            last_column += static_cast<int>(kept);
        } else if (indicator == '-' && have_program_line) {
            // A continuation line goes on where the line before stopped.
            size_t start = program.find_first_not_of(' ');
            if (start == std::string::npos) continue;
            std::string_view rest = program.substr(start);
            if (open_literal) {
                if (last_column < 73) out.chars(std::string(size_t(73 - last_column), ' '));
                if (!rest.empty() && rest[0] == literal_quote) rest.remove_prefix(1);
            }
            out.chars(rest);
            last_column += static_cast<int>(rest.size());
        } else {
            write_held();
            out.line_start(debug ? kLineSourceDebug : kLineSource, column, line);
            const size_t kept = fixed ? program.size() : free_continued(program);
            out.chars(program.substr(0, kept));
            last_column = column + static_cast<int>(kept);
            have_program_line = true;
        }
        if (free_tail) continue;  // the literal state is the one free_continued() left
        // Does the program text end inside a literal? Only the quotes
        // matter: the scan leaps from one to the next.
        const char* p = program.data() + (indicator == '-' ? program.find_first_not_of(' ') + 1
                                          : free_start != std::string::npos ? free_start + 1
                                                                            : 0);
        const char* end = program.data() + program.size();
        while (p < end) {
            if (open_literal) {
                p = static_cast<const char*>(std::memchr(p, literal_quote, size_t(end - p)));
                if (!p) break;
                if (p + 1 < end && p[1] == literal_quote) {
                    p += 2;  // a doubled quote stays inside
                    continue;
                }
                open_literal = false;
                ++p;
            } else {
                p = find_quote(program.data(), p, end);
                if (p == end) break;
                open_literal = true;
                literal_quote = *p++;
            }
        }
    }
    if (free_tail) out.chars(std::string{free_tail, '-'});
    write_held();
}

}  // namespace

uint32_t source_text_for(const unsigned char* common) {
    Library& l = lib();
    uint16_t handle = common ? store_handle(common) : 0;
    if (handle == 0 || handle > l.stores.size() || !l.stores[handle - 1]) {
        // No expanded source: an empty text.
        if (l.source_text == UINT32_MAX) l.source_text = new_text(1);
        return l.source_text;
    }
    // A store parked after it was laid out is unchanged since: every write
    // or close brings it back first.
    if (l.source_text != UINT32_MAX && l.source_store == handle &&
        (is_parked(handle) || l.source_store_size == l.stores[handle - 1]->size()))
        return l.source_text;
    unpark_store(handle);
    const std::vector<unsigned char>& store = *l.stores[handle - 1];
    l.source_text = new_text(1);
    l.source_store = handle;
    l.source_store_size = store.size();
    build_source(l.source_text, store);
    // The channel reads the text from now on: the store's bytes wait in a
    // file until someone reads or writes the store itself.
    park_store(handle);
    // The generated source is mostly the expanded source copied by the
    // phases: room for it at once, so that the output never grows by copying
    // itself (pages are taken only as they are written).
    const StoredText& source = text_at(l.source_text);
    size_t source_bytes = 0;
    for (const Segment& s : source.segments) source_bytes += s.length;
    l.arenas[0].bytes.reserve(l.arenas[0].bytes.size() + source_bytes + source_bytes / 8);
    StoredText& output = text_at(l.output_text);
    output.lines.reserve(output.lines.size() + source.lines.capacity());
    return l.source_text;
}

}  // namespace zeltq2rt::detail
