// The generated source as a file: renders a text (the output of the run, with
// its insertion points filled) as fixed-format COBOL lines. Program text
// stands in columns 8-72; a longer line is broken at a blank outside a
// literal and goes on in column 12, a literal that does not fit is continued
// with "-" in column 7; comment lines go on in further comment lines. Item
// marks ("?", "!") outside literals are not written.
#include <emmintrin.h>

#include <cctype>
#include <functional>
#include <set>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt::detail {
namespace {

constexpr size_t kRightMargin = 72;
constexpr size_t kContinuationColumn = 12;

class Renderer {
public:
    explicit Renderer(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {}

    void render(uint32_t text, int depth) {
        Library& l = lib();
        if (depth > 64 || !active_.insert(text).second) return;  // an insertion point may not contain itself
        // One piece: an insertion point places the piece it names, not the pieces after it.
        const StoredText& t = l.texts[text];
        std::string_view arena = arena_of(t).bytes;
        for (const Segment& s : t.segments) bytes(arena.substr(s.start, s.length), depth);
        if (text == l.output_text && l.output_tail)
            for (std::string_view run : runs_between(l.output_tail->first, l.output_tail->second)) bytes(run, depth);
        active_.erase(text);
    }

    void finish() { flush(); }

private:
    std::function<void(std::string_view)> sink_;  // takes each line
    std::set<uint32_t> active_;
    bool have_line_ = false;
    char kind_ = kLineAreaB;
    size_t column_ = 12;        // column of the first character of body_
    std::string body_;
    std::string line_;          // the line being emitted, kept for its capacity
    char quote_ = 0;            // inside a literal opened by this quote

    void bytes(std::string_view b, int depth) {
        for (size_t i = 0; i < b.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(b[i]);
            if (have_line_ && c >= 0x20) {
                i = take_text(b, i) - 1;
                continue;
            }
            if (c == 0 && i + 1 < b.size()) {
                char op = b[i + 1];
                if (op == kEscLine && i + kLineEscapeSize <= b.size()) {
                    start(b[i + 2], static_cast<unsigned char>(b[i + 3]));
                    i += kLineEscapeSize - 1;
                    continue;
                }
                if (op == kEscInsert && i + kInsertEscapeSize <= b.size()) {
                    uint32_t h = 0;
                    for (int k = 0; k < 4; ++k) h = (h << 8) | static_cast<unsigned char>(b[i + 2 + k]);
                    if (is_text_handle(h)) render(h - kTextHandleBase, depth + 1);
                    i += kInsertEscapeSize - 1;
                    continue;
                }
                put('\0');
                ++i;
                continue;
            }
            // The picture escape and "Tnn" move the output to column nn.
            if (c < 0x20 && i + 3 < b.size() && b[i + 1] == 'T' && isdigit(static_cast<unsigned char>(b[i + 2])) &&
                isdigit(static_cast<unsigned char>(b[i + 3]))) {
                size_t target = static_cast<size_t>((b[i + 2] - '0') * 10 + (b[i + 3] - '0'));
                if (!have_line_) start(kLineAreaB, 12);
                size_t now = column_ + body_.size();
                body_.append(target > now ? target - now : 1, ' ');
                i += 3;
                continue;
            }
            put(static_cast<char>(c));
        }
    }

    // Takes the characters from `i` on as put() would, up to the first byte
    // below 0x20 (an escape or control byte), and returns its index (or the
    // size of `b`): the runs between item marks are appended whole, the
    // literal state follows the quotes. Sixteen characters are tested at a
    // time for the few that matter.
    size_t take_text(std::string_view b, size_t i) {
        const char* base = b.data();
        const char* p = base + i;
        const char* end = base + b.size();
        const char* run = p;
        const bool comment = is_comment();
        // Whether the character at `q` ends the text; an item mark is left out.
        auto stops = [&](const char* q) {
            unsigned char c = static_cast<unsigned char>(*q);
            if (c < 0x20) return true;
            if (comment) return false;
            if (quote_) {
                if (c == static_cast<unsigned char>(quote_)) quote_ = 0;
            } else if (c == '"' || c == '\'') {
                quote_ = static_cast<char>(c);
            } else {
                body_.append(run, size_t(q - run));
                run = q + 1;
            }
            return false;
        };
        const __m128i low = _mm_set1_epi8(0x1F), quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\''),
                      question = _mm_set1_epi8('?'), exclamation = _mm_set1_epi8('!');
        auto hits = [&](const char* at) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, low), v);  // v <= 0x1F
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe)));
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, question), _mm_cmpeq_epi8(v, exclamation)));
            return unsigned(_mm_movemask_epi8(hit));
        };
        // The last piece shorter than sixteen is read as the sixteen bytes
        // that end the text, the bytes before `p` masked off.
        for (bool last = false; !last && p < end;) {
            const char* at = p;
            unsigned mask;
            if (end - p >= 16) {
                mask = hits(p);
            } else if (b.size() >= 16) {
                at = end - 16;
                mask = hits(at) & (0xFFFFu << (16 - (end - p)));
                last = true;
            } else {
                break;
            }
            for (; mask; mask &= mask - 1) {
                const char* q = at + __builtin_ctz(mask);
                if (stops(q)) {
                    body_.append(run, size_t(q - run));
                    return size_t(q - base);
                }
            }
            p = last ? end : p + 16;
        }
        for (; p < end; ++p) {
            char c = *p;
            if ((static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\'' || c == '?' || c == '!') && stops(p)) {
                body_.append(run, size_t(p - run));
                return size_t(p - base);
            }
        }
        body_.append(run, size_t(end - run));
        return b.size();
    }

    bool is_comment() const { return comment_line_kind(kind_); }

    void start(char kind, int column) {
        flush();
        have_line_ = true;
        kind_ = kind;
        column_ = static_cast<size_t>(column);
        quote_ = 0;
    }

    void put(char c) {
        if (!have_line_) start(kLineAreaB, 12);
        if (!is_comment()) {
            if (quote_) {
                if (c == quote_) quote_ = 0;
            } else if (c == '"' || c == '\'') {
                quote_ = c;
            } else if (c == '?' || c == '!') {
                return;  // an item mark
            }
        }
        body_.push_back(c);
    }

    void flush() {
        if (!have_line_) return;
        have_line_ = false;
        while (!body_.empty() && body_.back() == ' ') body_.pop_back();
        lines_of(body_);
        body_.clear();
    }

    // The lines of one line of the text, its trailing blanks cut.
    void lines_of(std::string_view body) {
        switch (kind_) {
            case kLineSourceComment:
                comment_lines(body.empty() ? std::string_view() : body.substr(1), body.empty() ? ' ' : body[0]);
                return;
            case kLineSourceDirective:
                // For cobc, as it stands: never broken or made a comment.
                line_.assign(6, ' ').append(body);
                emit(line_);
                return;
            case kLineComment:
            case kLineFirstComment:
                if (body.substr(0, 2) == ">>") {
                    line_.assign(7, ' ').append(body);
                    emit(line_);
                    return;
                }
                comment_lines(body, '*');
                return;
            default:
                if (!body.empty()) program_lines(body, kind_ == kLineSourceDebug ? 'D' : ' ');
        }
    }

    void comment_lines(std::string_view text, char mark) {
        line_.clear();
        if (text.empty()) {
            if (mark != ' ') line_.assign(6, ' ').push_back(mark);
            emit(line_);
            return;
        }
        constexpr size_t width = kRightMargin - 7;
        for (size_t at = 0; at < text.size(); at += width) {
            line_.assign(6, ' ').push_back(mark);
            line_.append(text.substr(at, width));
            emit(line_);
        }
    }

    // Program text from column 8 on; `indicator` in column 7 of every line
    // that is not a literal's continuation.
    void program_lines(std::string_view body, char indicator) {
        size_t column = column_ < 8 ? 8 : column_;
        std::string& line = line_;
        line.assign(column - 1, ' ').append(body);
        line[6] = indicator;
        bool continuing_literal = false;
        for (int guard = 0; guard < 100000; ++guard) {
            if (line.size() <= kRightMargin) {
                emit(line);
                return;
            }
            // Literal state at each position, to break only outside literals.
            size_t cut = std::string::npos, cut_before = std::string::npos;
            char q = 0;  // a continued literal opens again with its quote in column 12
            char quote_at_margin = 0;
            size_t closed_at = 0;  // the index of the last quote that closed a literal
            for (size_t i = 7; i < line.size(); ++i) {
                if (i == kRightMargin) {
                    quote_at_margin = q;
                    // A literal closed in column 72 with text glued to it
                    // (a period, "&", ")"): the line ends after the literal
                    // and the rest starts a line of its own. Cut at the
                    // margin, the rest went on as the continuation of a word,
                    // which cobc refuses after a closed literal.
                    if (!q && closed_at == kRightMargin - 1 && line[i] != line[closed_at] &&
                        (cut == std::string::npos || cut <= kContinuationColumn - 1)) {
                        cut_before = cut;
                        cut = i;
                    }
                    // With no blank to break at before it, a blank just past
                    // the margin ends the line there (the text before it
                    // fills the line to column 72): the next word is no
                    // continuation of it.
                    if (!q && line[i] == ' ' && (cut == std::string::npos || cut <= kContinuationColumn - 1)) {
                        cut_before = cut;
                        cut = i;
                    }
                    break;
                }
                char c = line[i];
                if (q) {
                    if (c == q) {
                        q = 0;
                        closed_at = i;
                    }
                } else if (c == '"' || c == '\'') {
                    q = c;
                } else if (c == ' ' && i > 7) {
                    if (cut != i - 1) cut_before = cut;
                    cut = i;
                }
            }
            // cobc takes a line whose text begins with "$" for a directive:
            // a word such as a picture string with a leading currency sign
            // goes on the next line with the word before it.
            if (cut != std::string::npos && cut_before != std::string::npos && cut_before > kContinuationColumn - 1) {
                const size_t word = line.find_first_not_of(' ', cut);
                if (word != std::string::npos && line[word] == '$') {
                    cut = cut_before;
                    while (cut > kContinuationColumn && line[cut - 1] == ' ') --cut;
                }
            }
            std::string head, rest;
            if (cut != std::string::npos && cut > kContinuationColumn - 1 && !(continuing_literal && cut < 12)) {
                head = line.substr(0, cut);
                size_t next = line.find_first_not_of(' ', cut);
                rest = next == std::string::npos ? std::string() : line.substr(next);
                continuing_literal = false;
                emit(head);
                if (rest.empty()) return;
                line = std::string(kContinuationColumn - 1, ' ') + rest;
                line[6] = indicator;
                continue;
            }
            // No blank to break at: cut at the margin and continue the literal (or word).
            head = line.substr(0, kRightMargin);
            rest = line.substr(kRightMargin);
            emit(head);
            std::string cont = std::string(6, ' ') + "-" + std::string(kContinuationColumn - 8, ' ');
            if (quote_at_margin) cont.push_back(quote_at_margin);
            line = cont + rest;
            continuing_literal = quote_at_margin != 0;
        }
        emit(line);
    }

    void emit(std::string_view line) { sink_(line); }
};

}  // namespace

void render_text(uint32_t text, std::FILE* out) {
    // Lines gathered in a buffer of our own and written in large blocks: a
    // call of the stream per line cost more than laying the line out.
    std::string buffer;
    constexpr size_t kBlock = 1 << 16;
    buffer.reserve(kBlock + 256);
    Renderer r([out, &buffer](std::string_view line) {
        buffer.append(line).push_back('\n');
        if (buffer.size() >= kBlock) {
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            buffer.clear();
        }
    });
    r.render(text, 0);
    r.finish();
    if (!buffer.empty()) std::fwrite(buffer.data(), 1, buffer.size(), out);
}

std::vector<std::string> render_text(uint32_t text) {
    std::vector<std::string> lines;
    Renderer r([&lines](std::string_view line) { lines.emplace_back(line); });
    r.render(text, 0);
    r.finish();
    return lines;
}

}  // namespace zeltq2rt::detail
