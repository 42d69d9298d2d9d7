// The source channel YBPHSTM: reads the expanded source and stored texts as
// tokens, writes the generated source and captures, expands templates with
// their %-letters, and issues the numbered diagnostics. The contract is
// docs/SOURCE-CHANNEL.md; this file follows it code by code.
#include <algorithm>
#include <cstring>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt::detail {
namespace {

// ---- common block access ----------------------------------------------------

int16_t get16(const unsigned char* cb, int offset) {
    int16_t v;
    std::memcpy(&v, cb + offset, sizeof v);
    return v;
}
void set16(unsigned char* cb, int offset, int16_t v) { std::memcpy(cb + offset, &v, sizeof v); }
uint32_t get32(const unsigned char* cb, int offset) {
    uint32_t v;
    std::memcpy(&v, cb + offset, sizeof v);
    return v;
}
void set32(unsigned char* cb, int offset, uint32_t v) { std::memcpy(cb + offset, &v, sizeof v); }
uint32_t get_be32(const unsigned char* cb, int offset) {
    return (uint32_t(cb[offset]) << 24) | (uint32_t(cb[offset + 1]) << 16) | (uint32_t(cb[offset + 2]) << 8) |
           cb[offset + 3];
}
void set_be32(unsigned char* cb, int offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) cb[offset + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

std::string text_field(const unsigned char* cb) {
    std::string s(reinterpret_cast<const char*>(cb + cb::kText), 32);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The text field's word, or the whole word or text held for it when the
// field holds that text's first 32 bytes: so two long names alike in those
// bytes are told apart, and a long name goes to the output whole.
std::string whole_text_field(const unsigned char* cb) {
    std::string word = text_field(cb);
    const std::string& whole = lib().long_text;
    if (word.size() == 32 && whole.size() > 32 && whole.compare(0, 32, word) == 0) return whole;
    return word;
}

// The line a diagnostic or code 31 refers to. The input pass leaves 3 bytes,
// high byte first, and a zero with the run state "3"; the later phases a
// 32-bit number, high byte first.
uint32_t line_field(const unsigned char* cb) {
    if (cb[cb::kRunState] == '3') return (uint32_t(cb[cb::kLine]) << 16) | (uint32_t(cb[cb::kLine + 1]) << 8) | cb[cb::kLine + 2];
    return get_be32(cb, cb::kLine);
}

// ---- reading ------------------------------------------------------------------

uint32_t read_position(unsigned char* cb) {
    uint32_t p = get32(cb, cb::kReadPosition);
    if (p == 0) return handle_of(source_text_for(cb));
    return p;
}

void describe(unsigned char* cb, const Token& t) {
    std::memset(cb + cb::kText, ' ', 32);
    if (!t.found) {
        set16(cb, cb::kTokenLength, 0);
        set16(cb, cb::kItemLength, 0);
        cb[cb::kSourceState] = '3';
        cb[cb::kTokenClass] = '0';
        cb[cb::kTokenMark] = '0';
        std::memset(cb + cb::kKey, 0, 8);
        return;
    }
    std::memcpy(cb + cb::kText, t.text.data(), std::min<size_t>(t.text.size(), 32));
    // COBOL words are the same in either case: a word is described in capitals.
    if (!t.literal)
        for (int i = 0; i < 32; ++i)
            if (cb[cb::kText + i] >= 'a' && cb[cb::kText + i] <= 'z') cb[cb::kText + i] -= 'a' - 'A';
    // A word longer than the text field (a name beyond ASCII) is kept whole
    // for the searches and appends that take the text field.
    lib().long_text.clear();
    if (!t.literal && t.text.size() > 32) {
        lib().long_text = t.text;
        for (char& c : lib().long_text)
            if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    }
    set16(cb, cb::kTokenLength, static_cast<int16_t>(std::min<size_t>(t.text.size(), 0x7fff)));
    size_t content = t.text.size();
    if (t.literal) {
        size_t open = t.text.find_first_of("\"'");
        size_t close = (t.text.size() > open + 1 && t.text.back() == t.text[open]) ? 1 : 0;
        content = t.text.size() - open - 1 - close;
    }
    set16(cb, cb::kItemLength, static_cast<int16_t>(std::min<size_t>(content, 0x7fff)));
    cb[cb::kTokenClass] = t.token_class;
    cb[cb::kSourceState] = '1';
    cb[cb::kTokenMark] = t.literal ? '2' : '0';
    set_be32(cb, cb::kLine, t.line);
    char word[32];
    std::memcpy(word, cb + cb::kText, 32);
    keyword_key(word, cb + cb::kKey);
}

// ---- writing ------------------------------------------------------------------

uint32_t output_target() {
    Library& l = lib();
    return l.captures.empty() ? l.output_text : l.captures.back();
}

// Writes the directive lines of the expanded source from `from` up to `to`,
// a stretch the scanner passes over without copying it (the statement or
// header after it is replaced), into the output where the replacement goes:
// cobc sees every directive line in its place, so that conditional
// compilation keeps its blocks. What the scanner writes next goes on in a
// line of the kind and column the output had before them. A line is carried
// once, and a later copy of its stretch leaves it out. Inside a capture (the
// report section's own entries, which become generated code, or a list the
// code is made from) a directive line has no place in the output, and ybrw
// would read every branch of it: it is refused at its line with diagnostic 2
// naming its first word.
void carry_directives(unsigned char* cb, uint32_t from, uint32_t to) {
    Library& l = lib();
    if (from < kSourcePositionBase || to <= from || l.open_diagnostic || !text_at(l.source_text).holds_directives)
        return;
    if (l.directives_text != l.source_text) {
        l.directives_text = l.source_text;
        l.carried_directives.clear();
    }
    // The bytes of the stretch, and the position each run of them starts at.
    std::string bytes;
    std::vector<std::pair<size_t, uint32_t>> runs;
    const Arena& arena = arena_of(text_at(l.source_text));
    for (std::string_view run : runs_between(from, to)) {
        runs.emplace_back(bytes.size(), arena.base + static_cast<uint32_t>(run.data() - arena.bytes.data()));
        bytes.append(run);
    }
    if (bytes.find(std::string{kEscape, kEscLine, kLineSourceDirective}) == std::string::npos) return;
    auto position_of_byte = [&](size_t i) {
        auto r = std::prev(std::upper_bound(runs.begin(), runs.end(), std::make_pair(i, UINT32_MAX)));
        return r->second + static_cast<uint32_t>(i - r->first);
    };
    struct DirectiveLine {
        int column;
        uint32_t number;
        std::string body;
    };
    std::vector<DirectiveLine> found;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] != kEscape || i + 1 >= bytes.size()) {
            ++i;
            continue;
        }
        const char op = bytes[i + 1];
        if (op != kEscLine || i + kLineEscapeSize > bytes.size()) {
            i += op == kEscInsert ? kInsertEscapeSize : 2;
            continue;
        }
        const size_t line_start = i;
        const char line_kind = bytes[i + 2];
        const int line_column = static_cast<unsigned char>(bytes[i + 3]);
        uint32_t number = 0;
        for (size_t k = 0; k < 4; ++k) number = (number << 8) | static_cast<unsigned char>(bytes[i + 4 + k]);
        i += kLineEscapeSize;
        if (line_kind != kLineSourceDirective) continue;
        std::string body;
        while (i < bytes.size() && !(bytes[i] == kEscape && i + 1 < bytes.size() && bytes[i + 1] == kEscLine)) {
            if (bytes[i] == kEscape && i + 1 < bytes.size()) {
                if (bytes[i + 1] == kEscape) body.push_back(kEscape);
                i += bytes[i + 1] == kEscInsert ? kInsertEscapeSize : 2;
                continue;
            }
            body.push_back(bytes[i++]);
        }
        if (l.carried_directives.emplace(position_of_byte(line_start), position_of_byte(i - 1) + 1).second)
            found.push_back({line_column, number, std::move(body)});
    }
    if (found.empty()) return;
    if (!l.captures.empty()) {
        for (const DirectiveLine& d : found) {
            const size_t b = d.body.find_first_not_of(' ');
            const std::string word = b == std::string::npos ? std::string() : d.body.substr(b, d.body.find(' ', b) - b);
            issue_diagnostic(2, d.number, {word}, cb);
        }
        return;
    }
    const uint32_t target = l.output_text;
    settle_output_tail();
    char kind = kLineAreaB;
    int column = 12;
    uint32_t line = 0;
    if (const StoredText& t = text_at(target); !t.lines.empty()) {
        const std::string& written = arena_of(t).bytes;
        const size_t at = t.lines.back().offset;
        if (at + kLineEscapeSize <= written.size()) {
            kind = written[at + 2];
            column = static_cast<unsigned char>(written[at + 3]);
        }
        line = t.lines.back().line;
    }
    TextAppender out(target);
    for (const DirectiveLine& d : found) {
        out.line_start(kLineSourceDirective, d.column, d.number);
        out.chars(d.body);
    }
    out.line_start(kind, column, line);
}

// Starts a new output line when the line kind asks for one.
void apply_line_kind(uint32_t target, int16_t kind) {
    Library& l = lib();
    int column = 12;
    char mark;
    switch (kind) {
        case line_kind::kAreaB: mark = kLineAreaB; break;
        case line_kind::kAreaA: mark = kLineAreaA; column = 8; break;
        case line_kind::kComment: mark = kLineComment; column = 7; break;
        case line_kind::kFirstComment: mark = kLineFirstComment; column = 7; break;
        default: return;
    }
    write_line_start(target, mark, column, l.pending_line);
    l.pending_line = 0;
}

// Writes `chars` (an item of output): an insert while a diagnostic is open.
void put_output(unsigned char* cb, std::string_view chars, bool as_word) {
    Library& l = lib();
    if (l.open_diagnostic) {
        l.open_diagnostic->inserts.emplace_back(chars);
        return;
    }
    uint32_t target = output_target();
    apply_line_kind(target, get16(cb, cb::kCount));
    StoredText& t = text_at(target);
    if (as_word && t.last_char != 0 && t.last_char != ' ' && !chars.empty()) write_chars(target, " ");
    write_chars(target, chars);
}

std::string expand(std::string_view text, int depth = 0) {
    Library& l = lib();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'Z') {
            const auto& def = l.letters[text[i + 1] - 'A'];
            if (def) {
                out += depth < 16 ? expand(*def, depth + 1) : *def;
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

// Copies tokens from the read position: through `count` tokens, or through /
// up to the first token equal to `mark`. Returns the last token copied or
// passed (not found when there was none).
struct Stop {
    int count = -1;          // tokens to take; -1: by mark
    std::string mark;
    bool through = true;     // include the mark token
    bool entry = false;      // through the entry's period
};

Token move(unsigned char* cb, const Stop& stop, bool write) {
    uint32_t position = read_position(cb);
    bool picture = cb[cb::kTokenMark] == '1';
    Token last;
    uint32_t target = output_target();
    // Tokens of the expanded source lie one after the other in one text: a
    // run of them is copied in one piece when the move ends.
    uint32_t run_start = 0, run_end = 0;
    // A capture receives an item of its own: the separator comma or
    // semicolon before its first token belongs to the item before it. The
    // output keeps the source as it stands.
    auto first_start = [&](const Token& t, int n) {
        return n == 0 && !lib().captures.empty() ? t.copy_start : t.start;
    };
    auto flush = [&] {
        if (run_start != run_end) copy_source_range(target, run_start, run_end);
        run_start = run_end = 0;
    };
    for (int n = 0; stop.count < 0 || n < stop.count; ++n) {
        Token t = read_token(position, picture && n == 0);
        if (!t.found) {
            last = t;
            position = t.end;
            break;
        }
        bool at_mark = stop.count < 0 && (stop.entry ? t.text == "." : t.text == stop.mark);
        if (at_mark && !stop.through) {
            last = t;
            position = t.start;
            break;
        }
        if (!write) carry_directives(cb, t.start, t.token_start);
        if (write) {
            if (lib().open_diagnostic) {
                lib().open_diagnostic->inserts.push_back(t.text);
            } else if (t.start >= kSourcePositionBase && (run_start == run_end || run_end == t.start)) {
                if (run_start == run_end) run_start = first_start(t, n);
                run_end = t.end;
            } else {
                flush();
                copy_source_range(target, first_start(t, n), t.end);
            }
        }
        position = t.end;
        last = t;
        if (at_mark) break;
    }
    flush();
    set32(cb, cb::kReadPosition, position);
    return last;
}

void look(unsigned char* cb) { describe(cb, read_token(read_position(cb), cb[cb::kTokenMark] == '1')); }

// ---- stored texts -------------------------------------------------------------

uint32_t last_piece(uint32_t index) {
    Library& l = lib();
    for (int guard = 0; guard < 1 << 20 && l.texts[index].next_piece; ++guard)
        index = l.texts[index].next_piece - kTextHandleBase;
    return index;
}

void write_text_copy(uint32_t handle) {
    if (handle == 0) return;
    uint32_t index = text_of_handle(handle, "write stored text");
    uint32_t target = output_target();
    for (int guard = 0; guard < 1 << 20; ++guard) {
        if (index == target) fail("a stored text cannot be written into itself");
        StoredText& t = text_at(index);
        if (!t.segments.empty()) copy_range(target, text_start(index), text_end(index));
        if (!t.next_piece) break;
        index = t.next_piece - kTextHandleBase;
    }
}

void begin_read(unsigned char* cb, int code, uint32_t text, uint32_t start) {
    Library& l = lib();
    if (l.reads.size() > 1000) fail("stored-text reads nested too deeply");
    l.reads.push_back({code, text, get32(cb, cb::kReadPosition)});
    set32(cb, cb::kReadPosition, start);
}

void end_read(unsigned char* cb, int code) {
    Library& l = lib();
    // Code 42 with no read of 41 open takes a phase back to the source: the
    // read position becomes the last one in the expanded source a call left.
    if (l.reads.empty() && code == ybstm::kReadItemsEnd) {
        set32(cb, cb::kReadPosition, l.last_source_position);
        return;
    }
    if (l.reads.empty()) fail("code " + std::to_string(code) + " without an open stored-text read");
    set32(cb, cb::kReadPosition, l.reads.back().saved_position);
    l.reads.pop_back();
}

void run(unsigned char* cb, const unsigned char* request) {
    Library& l = lib();
    int16_t code = get16(request, 0);
    int16_t count = get16(cb, cb::kCount);
    uint32_t number = get32(cb, cb::kNumber);
    switch (code) {
        case ybstm::kLook:
            look(cb);
            break;
        case ybstm::kTake:
            if (count <= 0) look(cb);
            else describe(cb, move(cb, Stop{count, {}, true, false}, false));
            break;
        case ybstm::kSkip:
            move(cb, Stop{1, {}, true, false}, false);
            look(cb);
            break;
        case ybstm::kSkipUpTo:
        case ybstm::kSkipThrough:
        case ybstm::kCopyUpTo:
        case ybstm::kCopyThrough: {
            std::string mark(1, static_cast<char>(cb[cb::kText]));
            bool through = code == ybstm::kSkipThrough || code == ybstm::kCopyThrough;
            bool write = code == ybstm::kCopyUpTo || code == ybstm::kCopyThrough;
            describe(cb, move(cb, Stop{-1, mark, through, false}, write));
            break;
        }
        case ybstm::kCopyEntry: {
            uint32_t p = get32(cb, cb::kReadPosition);
            if (is_text_handle(p) && p != 0) {
                if (!l.open_diagnostic) apply_line_kind(output_target(), count);
                write_text_copy(p);
            } else {
                describe(cb, move(cb, Stop{-1, ".", true, true}, true));
            }
            break;
        }
        case ybstm::kCopy:
            if (count > 0) describe(cb, move(cb, Stop{count, {}, true, false}, true));
            break;
        case ybstm::kCopyAndLook:
            move(cb, Stop{1, {}, true, false}, true);
            look(cb);
            break;
        case ybstm::kDiagnostic:
            issue_diagnostic(static_cast<int>(number), line_field(cb), {}, cb);
            break;
        case ybstm::kOpenDiagnostic:
            if (l.open_diagnostic) issue_diagnostic(l.open_diagnostic->number, l.open_diagnostic->line,
                                                    std::move(l.open_diagnostic->inserts), cb);
            l.open_diagnostic = OpenDiagnostic{static_cast<int>(number), line_field(cb), {}};
            break;
        case ybstm::kIssueDiagnostic:
            if (l.open_diagnostic) {
                OpenDiagnostic d = std::move(*l.open_diagnostic);
                l.open_diagnostic.reset();
                issue_diagnostic(d.number, d.line, std::move(d.inserts), cb);
            } else if (!l.captures.empty()) {
                // End the current piece: what follows is captured into a new text chained after it.
                uint32_t piece = new_text();
                text_at(l.captures.back()).next_piece = handle_of(piece);
                l.captures.back() = piece;
                set32(cb, cb::kNumber, handle_of(piece));
            }
            break;
        case ybstm::kDefineLetter: {
            char letter = static_cast<char>(cb[cb::kLetter]);
            if (letter < 'A' || letter > 'Z') fail(std::string("code 22: '") + letter + "' is not a %-letter");
            std::string value = count == 0 ? std::to_string(static_cast<int32_t>(number))
                                           : expand(std::string(reinterpret_cast<const char*>(cb + cb::kText), 31));
            if (count != 0)
                while (!value.empty() && (value.back() == ' ' || value.back() == '\0')) value.pop_back();
            l.letters[letter - 'A'] = value;
            break;
        }
        case ybstm::kAppendWord:
            put_output(cb, whole_text_field(cb), true);
            break;
        case ybstm::kAppendJoined:
            put_output(cb, whole_text_field(cb), false);
            break;
        case ybstm::kTemplate: {
            int16_t length = get16(request, 2);
            if (length < 0 || length > 4096) fail("template record of length " + std::to_string(length));
            std::string_view raw(reinterpret_cast<const char*>(request + 4), static_cast<size_t>(length));
            put_output(cb, expand(raw), false);
            break;
        }
        case ybstm::kNumber:
            put_output(cb, std::to_string(static_cast<int32_t>(number)), false);
            break;
        case ybstm::kWriteText:
            if (!l.open_diagnostic) apply_line_kind(output_target(), count);
            write_text_copy(number);
            break;
        case ybstm::kInsertionPoint: {
            uint32_t target = output_target();
            if (!l.open_diagnostic) apply_line_kind(target, count);
            uint32_t handle = number;
            uint32_t back;
            if (handle == 0) {
                handle = back = handle_of(new_text());
            } else {
                uint32_t index = text_of_handle(handle, "insertion point");
                back = text_at(index).next_piece ? text_at(index).next_piece : handle;
            }
            if (handle_of(target) == handle) fail("an insertion point cannot name its own text");
            write_insert(target, handle);
            set32(cb, cb::kNumber, back);
            break;
        }
        case ybstm::kBeginLine:
            l.pending_line = line_field(cb);
            break;
        case ybstm::kRelease:
            if (number != 0) release_text(text_of_handle(number, "release"));
            break;
        case ybstm::kReadText: {
            // A stored text not yet made (0) reads as an empty one.
            uint32_t index = number == 0 ? new_text() : text_of_handle(number, "read stored text");
            // Reading starts at the text's first position (its handle while it is empty), so
            // that a position and a stored-text handle stay apart for code 8.
            begin_read(cb, code, index, text_start(index));
            break;
        }
        case ybstm::kReadItems: {
            uint32_t p = get32(cb, cb::kReadPosition);
            Cursor c = cursor_at(p);
            begin_read(cb, code, c.text, p);
            set32(cb, cb::kNewItem, p);
            set16(cb, cb::kCount, 1);
            return;
        }
        case ybstm::kEndReadText:
        case ybstm::kReadItemsEnd:
            end_read(cb, code);
            break;
        case ybstm::kCapture: {
            if (l.captures.size() > 1000) fail("captures nested too deeply");
            uint32_t index;
            if (number == 0 || number == 1) {
                index = new_text();
            } else {
                index = text_of_handle(number, "capture");
                StoredText& t = text_at(index);
                if (t.released) t.released = false;
                index = last_piece(index);
            }
            uint32_t head = (number == 0 || number == 1) ? index : number - kTextHandleBase;
            l.captures.push_back(index);
            l.capture_heads.push_back(head);
            set32(cb, cb::kNumber, handle_of(head));
            break;
        }
        case ybstm::kEndCapture: {
            if (l.captures.empty()) fail("code 39 without an open capture");
            set32(cb, cb::kNumber, handle_of(l.capture_heads.back()));
            l.captures.pop_back();
            l.capture_heads.pop_back();
            break;
        }
        default:
            fail("source channel: unknown function code " + std::to_string(code));
    }
    set32(cb, cb::kNewItem, next_position(output_target()));
    set16(cb, cb::kCount, 1);
}

// YBPHSTB 11 and 3: copy (or pass over) tokens up to the next word that is
// a key of the table, a word that begins a header in area A, or the end.
void pass_to_key(unsigned char* cb, unsigned char* block, bool write, bool at_period) {
    uint32_t target = output_target();
    for (;;) {
        uint32_t position = read_position(cb);
        Token t = read_token(position, false);
        // Words are looked up in capitals, as they are described.
        std::string word = t.text;
        for (char& c : word)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
        if (!t.found || t.token_class == '1' || (!t.literal && find_keyed(block, word, 0)) ||
            (at_period && !t.literal && word == ".")) {
            set32(cb, cb::kReadPosition, t.found ? t.start : t.end);
            describe(cb, t);
            return;
        }
        if (write) copy_source_range(target, t.start, t.end);
        else carry_directives(cb, t.start, t.token_start);
        set32(cb, cb::kReadPosition, t.end);
    }
}


void keyed(unsigned char* cb, int16_t op, unsigned char* block) {
    switch (op) {
        case ybstb::kFind:
            find_keyed(block, whole_text_field(cb), 0);
            break;
        case ybstb::kFindNext: {
            int16_t current;
            std::memcpy(&current, block + 10, sizeof current);
            find_keyed(block, whole_text_field(cb), current);
            break;
        }
        case ybstb::kAppendKeyed:
            // Filed under the text field's word; with a blank text field, under the key at +0x0c.
            if (text_field(cb).empty()) append_key(block, cb + cb::kKey);
            else append_word(block, whole_text_field(cb));
            break;
        case ybstb::kCopyToKey:
        case ybstb::kCopyToSentence:
        case ybstb::kPassOver:
            table_for(block);
            pass_to_key(cb, block, op != ybstb::kPassOver, op == ybstb::kCopyToSentence);
            set32(cb, cb::kNewItem, next_position(output_target()));
            set16(cb, cb::kCount, 1);
            break;
        default:
            fail("YBPHSTB: key operation " + std::to_string(op) + " is not known");
    }
}

}  // namespace
}  // namespace zeltq2rt::detail

extern "C" int YBPHSTB(void* common, void* operation, void* table_block) {
    if (!common || !operation) zeltq2rt::fail("YBPHSTB called without its items");
    int16_t op;
    std::memcpy(&op, operation, sizeof op);
    zeltq2rt::detail::keyed(static_cast<unsigned char*>(common), op, static_cast<unsigned char*>(table_block));
    return 0;
}

extern "C" int YBPHSTM(void* common, void* request) {
    if (!common || !request) zeltq2rt::fail("YBPHSTM called without its items");
    auto* cb = static_cast<unsigned char*>(common);
    zeltq2rt::detail::run(cb, static_cast<const unsigned char*>(request));
    uint32_t position;
    std::memcpy(&position, cb + zeltq2rt::cb::kReadPosition, sizeof position);
    if (position >= zeltq2rt::detail::kSourcePositionBase && position < zeltq2rt::detail::kPositionLimit)
        zeltq2rt::detail::lib().last_source_position = position;
    return 0;
}

std::string zeltq2rt::whole_word(uint32_t position) {
    using namespace zeltq2rt::detail;
    if (position == 0 || (!is_position(position) && !is_text_handle(position))) return {};
    Token t = read_token(position, false);
    if (!t.found || t.literal) return {};
    for (char& c : t.text)
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return t.text;
}

void zeltq2rt::hold_long_text(std::string_view text) {
    std::string& held = zeltq2rt::detail::lib().long_text;
    if (text.size() > 32) held.assign(text);
    else if (held.compare(0, 32, text) != 0) held.clear();  // the start of the text held keeps it
}

uint32_t zeltq2rt::keep_name(std::string_view name) {
    std::deque<std::string>& kept = zeltq2rt::detail::lib().kept_names;
    auto found = std::find(kept.begin(), kept.end(), name);
    if (found != kept.end()) return static_cast<uint32_t>(found - kept.begin() + 1);
    kept.emplace_back(name);
    return static_cast<uint32_t>(kept.size());
}

std::string_view zeltq2rt::kept_name(uint32_t number) {
    const std::deque<std::string>& kept = zeltq2rt::detail::lib().kept_names;
    return number >= 1 && number <= kept.size() ? std::string_view(kept[number - 1]) : std::string_view();
}

std::string zeltq2rt::whole_text(const void* common) {
    return zeltq2rt::detail::whole_text_field(static_cast<const unsigned char*>(common));
}
