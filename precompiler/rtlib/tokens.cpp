// Tokens of the expanded source and of stored texts: the word, literal and
// mark rules of the channel, read over the arena byte form of a text, and the
// copy of a stretch of a text (layout, comment lines and all) into another.
#include <cstring>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt::detail {
namespace {

// Walks the bytes of a text and of its chained pieces.
class Reader {
public:
    explicit Reader(Cursor c) : lib_(lib()), c_(c) { refresh(); }

    // Moves to the next segment or piece when the current one is used up.
    bool ready() {
        // The step limit ends the walk even if the chain of pieces runs in a circle; the text then
        // counts as used up.
        for (int guard = 0; guard < 1 << 20; ++guard) {
            if (c_.offset < length_) return true;
            const StoredText& t = lib_.texts[c_.text];
            if (c_.segment + 1 < t.segments.size()) {
                ++c_.segment;
                c_.offset = 0;
            } else if (t.next_piece != 0) {
                c_ = Cursor{t.next_piece - kTextHandleBase, 0, 0};
            } else {
                return false;
            }
            refresh();
        }
        return false;
    }
    // Looking ahead stops at the segment's end, where a blank is returned instead of the next
    // segment's first byte. Callers that must tell a real blank from the end ask has() first.
    unsigned char byte(size_t ahead = 0) const {
        if (c_.offset + ahead >= length_) return ' ';
        return static_cast<unsigned char>(data_[c_.offset + ahead]);
    }
    // True when the byte `ahead` is still in this segment.
    bool has(size_t ahead) const { return c_.offset + ahead < length_; }
    // No bounds check: the offset may pass the segment's end, and the next ready() drops the
    // excess when it moves on at offset 0.
    void skip(size_t n) { c_.offset += static_cast<uint32_t>(n); }
    uint32_t position() const { return position_of(c_); }
    const Cursor& cursor() const { return c_; }
    uint32_t be32(size_t ahead) const {
        return (uint32_t(byte(ahead)) << 24) | (uint32_t(byte(ahead + 1)) << 16) | (uint32_t(byte(ahead + 2)) << 8) |
               uint32_t(byte(ahead + 3));
    }
    // Size of the escape at the cursor (the cursor stands on 0x00).
    size_t escape_size() const {
        switch (byte(1)) {
            case kEscLine: return kLineEscapeSize;
            case kEscInsert: return kInsertEscapeSize;
            default: return 2;
        }
    }

private:
    Library& lib_;
    Cursor c_;
    const char* data_ = nullptr;   // the bytes of the current segment
    uint32_t length_ = 0;

    // Must run after each change of text or segment. data_ points straight into the arena, so a
    // Reader must not be used across a write that may grow that arena.
    void refresh() {
        const StoredText& t = lib_.texts[c_.text];
        if (c_.segment < t.segments.size()) {
            const Segment& s = t.segments[c_.segment];
            data_ = arena_of(t).bytes.data() + s.start;
            length_ = s.length;
        } else {
            data_ = nullptr;
            length_ = 0;
        }
    }
};

bool is_quote(unsigned char c) { return c == '"' || c == '\''; }

// True when the byte `ahead` ends a word: a blank, an escape, or the end.
bool ends_here(const Reader& r, size_t ahead) { return !r.has(ahead) || r.byte(ahead) == ' ' || r.byte(ahead) == 0; }

}  // namespace

// Reads one token in two stages: the loop passes everything before it while tracking line and
// column, then the first byte chooses the token's form. With `picture` set, quotes, parentheses,
// colons and "==" have no special meaning, so "X(10). " gives "X(10)" and leaves the period;
// otherwise it gives "X", "(", "10", ")" and ".".
Token read_token(uint32_t position, bool picture) {
    Library& l = lib();
    Token tok;
    tok.start = tok.copy_start = position;
    Reader r(cursor_at(position));
    // Set once a line start has been crossed on the way to the token. The token is then the first
    // on its line and gets an area class; without it the line number comes from line_at().
    bool line_passed = false;
    char kind = 0;
    int column = 0;
    uint32_t line = 0;
    bool in_source = r.cursor().text == l.source_text;

    // Blanks, separators, escapes and comment lines before the token.
    for (;;) {
        // Nothing but blanks, separators, escapes or comment lines was left: the token goes back
        // without `found`, its end at the end of the text.
        if (!r.ready()) {
            tok.end = tok.token_start = r.position();
            tok.line = line_passed ? line : line_at(r.cursor());
            return tok;
        }
        unsigned char b = r.byte();
        if (b == 0 && r.byte(1) == kEscLine) {
            kind = static_cast<char>(r.byte(2));
            column = r.byte(3);
            line = r.be32(4);
            line_passed = true;
            r.skip(kLineEscapeSize);
            if (comment_line_kind(kind)) {
                // Comment lines hold no tokens: pass to the next line start.
                while (r.ready() && !(r.byte() == 0 && r.byte(1) == kEscLine))
                    r.skip(r.byte() == 0 ? r.escape_size() : 1);
                // The line start just read belonged to the comment; the next one sets the flag
                // again.
                line_passed = false;
            }
            continue;
        }
        if (b == 0 && r.byte(1) == kEscInsert) {
            r.skip(kInsertEscapeSize);
            continue;
        }
        // A comma or semicolon separates when a blank, an escape or the segment's end follows, so
        // "1,5" stays one word.
        if (b == ' ' || ((b == ',' || b == ';') && ends_here(r, 1))) {
            r.skip(1);
            ++column;
            // The copy begins after the last separator but keeps the blanks and line starts that
            // follow it.
            if (b != ' ') tok.copy_start = r.position();
            continue;
        }
        break;
    }

    tok.found = true;
    tok.token_start = r.position();
    tok.line = line_passed ? line : line_at(r.cursor());
    if (line_passed) {
        // `column` has advanced by one for each blank or separator passed: a source line starting
        // at column 8 with three blanks puts the token in 11, area A; a fourth blank puts it in
        // 12, class '4'.
        bool area_a = kind == kLineAreaA || ((kind == kLineSource || kind == kLineSourceDebug) && column >= 8 && column <= 11);
        tok.token_class = area_a ? '1' : '4';
    }

    std::string& text = tok.text;
    // Takes n characters, not bytes, and does not call ready(). Past the segment's end it would
    // append blanks, so callers make sure the characters are there.
    auto take = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) {
            unsigned char c = r.byte();
            if (c == 0) {  // a NUL in the text stands escaped
                r.skip(2);
            } else {
                r.skip(1);
            }
            text.push_back(static_cast<char>(c));
        }
    };

    unsigned char b = r.byte();
    size_t prefix = 0;
    // strchr also finds the terminating NUL of its list, hence the separate test that b is not 0.
    if (!picture && r.has(1) && is_quote(r.byte(1)) && std::strchr("XxNnZzHhGgBb", b) && b != 0) prefix = 1;
    if (!picture && (is_quote(b) || prefix)) {
        unsigned char quote = r.byte(prefix);
        take(prefix + 1);
        tok.literal = true;
        for (;;) {
            if (!r.ready() || (r.byte() == 0 && r.byte(1) != 0)) break;  // left open at the end of a line
            unsigned char c = r.byte();
            if (c == quote) {
                // A doubled quote stands for one inside the literal; both are kept in the token's
                // text, as written.
                if (r.has(1) && r.byte(1) == quote) {
                    take(2);
                    continue;
                }
                take(1);
                break;
            }
            take(1);
        }
    } else if (!picture && b == '=' && r.has(1) && r.byte(1) == '=') {
        take(2);
    } else if (!picture && (b == '(' || b == ')' || b == ':')) {
        take(1);
    } else if (!in_source && (b == '?' || b == '!')) {
        take(1);
    } else if (b == '.' && ends_here(r, 1)) {
        take(1);
    } else {
        // ready() in the condition lets a word run on from one segment into the next.
        while (r.ready()) {
            unsigned char c = r.byte();
            if (c == ' ' || (c == 0 && r.byte(1) != 0)) break;
            if ((c == '.' || c == ',' || c == ';') && ends_here(r, 1)) break;
            if (!picture && (c == '(' || c == ')' || c == ':' || is_quote(c))) break;
            if (!in_source && (c == '?' || c == '!')) break;
            take(1);
        }
    }
    tok.end = r.position();
    return tok;
}

// The views point into the arenas and go stale when one grows. If `to` is not met on the way, the
// runs reach to the end of the last piece.
std::vector<std::string_view> runs_between(uint32_t from, uint32_t to) {
    Library& l = lib();
    std::vector<std::string_view> runs;
    Cursor c = cursor_at(from);
    for (size_t guard = 0; guard < (size_t(1) << 20); ++guard) {
        const StoredText& t = l.texts[c.text];
        if (c.segment < t.segments.size()) {
            const Segment& s = t.segments[c.segment];
            const Arena& a = arena_of(t);
            uint32_t first = a.base + s.start + c.offset, last = a.base + s.start + s.length;
            // `to` may equal the segment's end. With first 1005 and last 1020, a `to` of 1012
            // gives a run of 7 bytes and ends the walk.
            bool ends_here = to >= first && to <= last;
            size_t n = (ends_here ? to : last) - first;
            if (n) runs.emplace_back(a.bytes.data() + s.start + c.offset, n);
            if (ends_here) break;
            ++c.segment;
            c.offset = 0;
        } else if (t.next_piece != 0) {
            c = Cursor{t.next_piece - kTextHandleBase, 0, 0};
        } else {
            break;
        }
    }
    return runs;
}

bool holds_carried_directives(uint32_t from, uint32_t to) {
    const Library& l = lib();
    if (from < kSourcePositionBase || l.directives_text != l.source_text) return false;
    // The map goes from a directive's start to its end. Just the nearest entry starting at or
    // before `from` is tested for reaching past it, then the next one for starting before `to`.
    // With an entry 100 to 140, from 120 overlaps, from 140 does not.
    auto at = l.carried_directives.upper_bound(from);
    if (at != l.carried_directives.begin() && std::prev(at)->second > from) return true;
    return at != l.carried_directives.end() && at->first < to;
}

// Copies the stretch without the carried directives in it: 50 to 200 with an entry 100 to 140 is
// copied as 50 to 100 and 140 to 200.
void copy_source_range(uint32_t text, uint32_t from, uint32_t to) {
    if (!holds_carried_directives(from, to)) {
        copy_range(text, from, to);
        return;
    }
    const Library& l = lib();
    for (auto at = l.carried_directives.begin(); at != l.carried_directives.end() && from < to; ++at) {
        if (at->second <= from) continue;
        // Entries are sorted by start, so no later one can overlap either.
        if (at->first >= to) break;
        if (at->first > from) copy_range(text, from, at->first);
        from = std::max(from, at->second);
    }
    // Skipped when the last directive reaches to or past `to`.
    if (from < to) copy_range(text, from, to);
}

void copy_range(uint32_t text, uint32_t from, uint32_t to) {
    std::vector<std::string_view> runs = runs_between(from, to);
    size_t total = 0;
    for (std::string_view run : runs) total += run.size();
    if (total == 0) return;
    // Writing may grow the arena the stretch lies in: then it is read whole first.
    StoredText& target = text_at(text);
    std::string kept;
    bool same_arena = false;
    for (std::string_view run : runs)
        same_arena = same_arena || (run.data() >= arena_of(target).bytes.data() &&
                                    run.data() < arena_of(target).bytes.data() + arena_of(target).bytes.size());
    // All runs are joined in `kept`, which must outlive the loop below, since `runs` then holds a
    // single view of it.
    if (same_arena) {
        kept.reserve(total);
        for (std::string_view run : runs) kept.append(run);
        runs.assign(1, kept);
    }
    // The bytes are already in arena form: appended as they stand, with the
    // line starts and the output column they carry.
    uint32_t at = next_position(text) - arena_of(target).base;
    for (std::string_view run : runs) {
        write_raw(text, run);
        for (size_t i = 0; i < run.size();) {
            // Plain bytes are counted in one step up to the next escape. `plain` is at least 1
            // here, so the index of last_char is valid.
            if (run[i] != kEscape) {
                const void* nul = std::memchr(run.data() + i, kEscape, run.size() - i);
                size_t plain = nul ? static_cast<size_t>(static_cast<const char*>(nul) - run.data()) - i : run.size() - i;
                target.column += static_cast<int>(plain);
                target.last_char = run[i + plain - 1];
                i += plain;
                continue;
            }
            char op = i + 1 < run.size() ? run[i + 1] : 0;
            if (op == kEscLine && i + kLineEscapeSize <= run.size()) {
                uint32_t line = 0;
                for (size_t k = 0; k < 4; ++k) line = (line << 8) | static_cast<unsigned char>(run[i + 4 + k]);
                // Line starts are recorded as offsets in the target's arena, without its base;
                // `at` is where this run begins there.
                target.lines.push_back({at + static_cast<uint32_t>(i), line});
                target.last_char = 0;
                target.column = static_cast<unsigned char>(run[i + 3]);
                i += kLineEscapeSize;
            } else if (op == kEscInsert && i + kInsertEscapeSize <= run.size()) {
                // An insertion point takes up no column.
                i += kInsertEscapeSize;
            } else {
                // Any other escape is two bytes for one character, so the column moves by one.
                target.last_char = 0;
                ++target.column;
                i += 2;
            }
        }
        at += static_cast<uint32_t>(run.size());
    }
}

}  // namespace zeltq2rt::detail
