// Stored texts over the character arenas: creating, releasing, writing and
// reading them byte by byte. Owns the Library object of the run and the abort
// path every misuse ends in.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt {
namespace detail {

// Built on the first call and kept for the rest of the process; reset_library renews the object in
// this same storage.
Library& lib() {
    static Library library;
    return library;
}

// Destroys the library and builds a new one in place, carrying over just the abort handler. The
// output text is created last because new_text appends to the rebuilt library.
void reset_library() {
    Library& l = lib();
    if (l.listing) std::fclose(l.listing);
    AbortHandler handler = l.abort_handler;
    l.~Library();
    new (&l) Library();
    l.abort_handler = handler;
    l.output_text = new_text();
}

// Returns the index, not the handle. The size check keeps handle_of(index) below kTextHandleLimit.
// No segment exists until the first byte is written.
uint32_t new_text(int arena) {
    Library& l = lib();
    if (l.texts.size() >= kTextHandleLimit - kTextHandleBase) fail("too many stored texts");
    l.texts.emplace_back();
    l.texts.back().arena = arena;
    return static_cast<uint32_t>(l.texts.size() - 1);
}

Arena& arena_of(const StoredText& t) { return lib().arenas[t.arena]; }

// A text without segments has no position in its arena, so its handle stands in; cursor_at accepts
// either form.
uint32_t text_start(uint32_t index) {
    const StoredText& t = text_at(index);
    return t.segments.empty() ? handle_of(index) : arena_of(t).base + t.segments.front().start;
}

uint32_t text_end(uint32_t index) {
    const StoredText& t = text_at(index);
    if (t.segments.empty()) return handle_of(index);
    return arena_of(t).base + t.segments.back().start + t.segments.back().length;
}

StoredText& text_at(uint32_t index) { return lib().texts.at(index); }

uint32_t handle_of(uint32_t index) { return kTextHandleBase + index; }

bool is_text_handle(uint32_t value) {
    return value >= kTextHandleBase && value - kTextHandleBase < lib().texts.size();
}

bool is_position(uint32_t value) {
    // The position just past the last byte counts too, so that end positions pass: with 10 bytes,
    // base + 10 is accepted and base + 11 is not. Whether a text lies there is left to cursor_at.
    for (const Arena& a : lib().arenas)
        if (value >= a.base && value < a.limit && value - a.base <= a.bytes.size()) return true;
    return false;
}

uint32_t text_of_handle(uint32_t handle, const char* what) {
    if (!is_text_handle(handle))
        fail(std::string(what) + ": " + std::to_string(handle) + " is not a stored-text handle");
    return handle - kTextHandleBase;
}

// The bytes and the index entries stay in the arena; with the segments gone, cursor_at fails on
// old positions of this text.
void release_text(uint32_t index) {
    StoredText& t = text_at(index);
    t.segments.clear();
    t.lines.clear();
    t.next_piece = 0;
    t.released = true;
    t.last_char = 0;
    t.column = 0;
}

// The segment that new bytes of `text` go to, opened at the arena's end.
static Segment& open_segment(uint32_t index) {
    // The pending tail belongs before whatever is written next, so it is copied in first.
    if (index == lib().output_text && lib().output_tail) settle_output_tail();
    StoredText& t = text_at(index);
    Arena& a = arena_of(t);
    if (!t.segments.empty()) {
        Segment& last = t.segments.back();
        // Still the last segment in the arena, so it can simply grow. Once another text has
        // written behind it, a new segment is needed.
        if (last.start + last.length == a.bytes.size()) return last;
    }
    // If one segment ends at offset 5, the next starts at 6, so an end position never equals
    // another segment's start.
    if (!a.bytes.empty()) a.bytes.push_back('\x7f');  // keeps this segment apart from the one before
    if (a.bytes.size() + 0x10000 >= a.limit - a.base) fail("the stored texts exceed their space");
    auto start = static_cast<uint32_t>(a.bytes.size());
    t.segments.push_back({start, 0});
    // Starts only ever rise, which keeps the index sorted for the binary search in cursor_at.
    a.index.push_back({start, index});
    return t.segments.back();
}

// Stores the bytes as given, without doubling escapes or moving the column. Empty input opens no
// segment.
void write_raw(uint32_t text, std::string_view bytes) {
    if (bytes.empty()) return;
    Segment& s = open_segment(text);
    arena_of(text_at(text)).bytes.append(bytes);
    s.length += static_cast<uint32_t>(bytes.size());
}

static void track_output(StoredText& t, std::string_view chars) {
    t.last_char = chars.back();
    t.column += static_cast<int>(chars.size());
}

// An escape byte in the text is stored twice, to tell it from the start of a line or insert mark.
// The column counts the original characters: three characters with one escape among them take 4
// bytes but advance it by 3.
void write_chars(uint32_t text, std::string_view chars) {
    if (chars.empty()) return;
    if (!std::memchr(chars.data(), kEscape, chars.size())) {
        write_raw(text, chars);
        track_output(text_at(text), chars);
        return;
    }
    std::string escaped;
    escaped.reserve(chars.size());
    for (char c : chars) {
        escaped.push_back(c);
        if (c == kEscape) escaped.push_back(kEscape);
    }
    write_raw(text, escaped);
    track_output(text_at(text), chars);
}

static void put_be32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void write_line_start(uint32_t text, char kind, int column, uint32_t line) {
    std::string esc{kEscape, kEscLine, kind, static_cast<char>(column)};
    put_be32(esc, line);
    // Opened before the offset is taken, since opening may add a separator byte. The write_raw
    // below then continues this same segment.
    Segment& s = open_segment(text);
    StoredText& t = text_at(text);
    t.lines.push_back({s.start + s.length, line});
    write_raw(text, esc);
    t.last_char = 0;
    t.column = column;
}

// Takes 6 bytes, the handle high byte first; last_char and column stay as they were.
void write_insert(uint32_t text, uint32_t handle) {
    std::string esc{kEscape, kEscInsert};
    put_be32(esc, handle);
    write_raw(text, esc);
}

// Foretells where the next byte will land without opening a segment, so it must follow the rules
// of open_segment. With 10 bytes in the arena, a text ending at 10 gets base + 10, and one ending
// at 7 gets base + 11.
uint32_t next_position(uint32_t text) {
    if (text == lib().output_text && lib().output_tail) settle_output_tail();
    const StoredText& t = lib().texts.at(text);
    const Arena& a = arena_of(t);
    size_t end = a.bytes.size();
    if (t.segments.empty() || t.segments.back().start + t.segments.back().length != end) {
        if (!a.bytes.empty()) ++end;  // the separator byte open_segment will add
    }
    return static_cast<uint32_t>(end) + a.base;
}

void settle_output_tail() {
    Library& l = lib();
    if (!l.output_tail) return;
    auto [from, to] = *l.output_tail;
    // Cleared before the copy, because writing to the output text comes back here through
    // open_segment.
    l.output_tail.reset();
    copy_range(l.output_text, from, to);
}

TextAppender::TextAppender(uint32_t text)
    : index_(text), text_(text_at(text)), bytes_(arena_of(text_at(text)).bytes) {}

// The segment's length is brought up to date only here, from the arena's size: start 6 and size 30
// give 24. Until then no other text may write to this arena, or its bytes would be counted in.
TextAppender::~TextAppender() {
    if (open_) text_.segments.back().length = static_cast<uint32_t>(bytes_.size() - start_);
}

void TextAppender::open() {
    // The text's segment, opened as write_raw opens it.
    start_ = static_cast<uint32_t>(open_segment(index_).start);
    open_ = true;
}

void TextAppender::line_start(char kind, int column, uint32_t line) {
    if (!open_) open();
    text_.lines.push_back({static_cast<uint32_t>(bytes_.size()), line});
    char esc[kLineEscapeSize] = {kEscape, kEscLine, kind, static_cast<char>(column),
                                 static_cast<char>(line >> 24), static_cast<char>(line >> 16),
                                 static_cast<char>(line >> 8), static_cast<char>(line)};
    bytes_.append(esc, sizeof esc);
    text_.last_char = 0;
    text_.column = column;
}

// Same escaping and column rules as write_chars, but straight into the arena without a temporary
// string.
void TextAppender::chars(std::string_view chars) {
    if (chars.empty()) return;
    if (!open_) open();
    if (!std::memchr(chars.data(), kEscape, chars.size())) {
        bytes_.append(chars);
    } else {
        for (char c : chars) {
            bytes_.push_back(c);
            if (c == kEscape) bytes_.push_back(kEscape);
        }
    }
    text_.last_char = chars.back();
    text_.column += static_cast<int>(chars.size());
}

// ---- cursors ----------------------------------------------------------------

bool Cursor::at_end(const Library& l) const {
    const StoredText& t = l.texts[text];
    if (segment < t.segments.size() && offset < t.segments[segment].length) return false;
    // Past this piece: the chained pieces may hold more.
    uint32_t next = t.next_piece;
    // Bounds the walk, so a chain that loops back on itself still ends, and then counts as at the
    // end.
    int guard = 0;
    while (next != 0 && guard++ < 1 << 20) {
        const StoredText& n = l.texts[next - kTextHandleBase];
        for (const Segment& s : n.segments)
            if (s.length) return false;
        next = n.next_piece;
    }
    return true;
}

Cursor cursor_at(uint32_t value) {
    Library& l = lib();
    if (is_text_handle(value)) return Cursor{value - kTextHandleBase, 0, 0};
    if (!is_position(value)) fail("read position " + std::to_string(value) + " is not a position of a text");
    const Arena& a = l.arenas[value >= kSourcePositionBase ? 1 : 0];
    uint32_t offset = value - a.base;
    // Finds the last segment starting at or before the offset: with starts 0, 6 and 20, offset 8
    // stops at 20 and steps back to 6.
    auto it = std::upper_bound(a.index.begin(), a.index.end(), offset,
                               [](uint32_t o, const SegmentRef& r) { return o < r.start; });
    if (it == a.index.begin()) fail("read position " + std::to_string(value) + " lies in no text");
    --it;
    StoredText& t = l.texts[it->text];
    auto seg = std::lower_bound(t.segments.begin(), t.segments.end(), it->start,
                                [](const Segment& s, uint32_t start) { return s.start < start; });
    // An offset equal to the segment's end is allowed, so the result of text_end can be turned
    // into a cursor. A released text has no segment left to match and fails here.
    if (seg == t.segments.end() || seg->start != it->start || offset > seg->start + seg->length)
        fail("read position " + std::to_string(value) + " lies in no text");
    return Cursor{it->text, static_cast<size_t>(seg - t.segments.begin()), offset - seg->start};
}

// A cursor past the last segment gives the text's end, and a text without segments gives its
// handle.
uint32_t position_of(const Cursor& c) {
    const StoredText& t = lib().texts[c.text];
    uint32_t base = arena_of(t).base;
    if (c.segment < t.segments.size()) return t.segments[c.segment].start + c.offset + base;
    if (!t.segments.empty()) return t.segments.back().start + t.segments.back().length + base;
    return handle_of(c.text);
}

uint32_t line_at(const Cursor& c) {
    const StoredText& t = lib().texts[c.text];
    if (t.lines.empty() || t.segments.empty()) return 0;
    uint32_t offset = position_of(c) - arena_of(t).base;
    // Past the last segment, the text's last mark applies.
    if (c.segment >= t.segments.size()) offset = UINT32_MAX;
    auto it = std::upper_bound(t.lines.begin(), t.lines.end(), offset,
                               [](uint32_t o, const LineMark& m) { return o < m.offset; });
    if (it == t.lines.begin()) return 0;
    return std::prev(it)->line;
}

}  // namespace detail

// ---- aborts -------------------------------------------------------------------

void set_abort_handler(AbortHandler handler) { detail::lib().abort_handler = handler; }

[[noreturn]] static void end_with_abort(const std::string& message) {
    detail::Library& l = detail::lib();
    std::fprintf(stderr, "ybrw: %s\n", message.c_str());
    std::fflush(stderr);
    if (l.listing) {
        std::fprintf(l.listing, " *** %s\n", message.c_str());
        std::fclose(l.listing);
        // A handler may leave by an exception; the cleared pointer keeps reset_library from
        // closing the listing twice.
        l.listing = nullptr;
    }
    // _exit does not flush the standard streams, so buffered output would be lost without this.
    std::fflush(stdout);
    if (l.abort_handler) l.abort_handler(message);
    _exit(kAbortExitStatus);
}

void fail(const std::string& message) { end_with_abort("abort: " + message); }

}  // namespace zeltq2rt

// Both arguments may be null: a missing or blank tag prints as "?", a missing code as 0. The tag
// needs no terminator, as reading stops after 8 bytes or at the first blank, control or non-ASCII
// byte. Tag "IPM1" followed by a blank, with code 12, gives "abort IPM1 12".
extern "C" void YBPHABT(void* tag, void* code) {
    std::string name;
    if (tag) {
        const char* t = static_cast<const char*>(tag);
        // A 4-character program code ("IPM1") or an 8-character tag ("IPM1ABCD").
        size_t n = 0;
        while (n < 8 && t[n] > ' ' && static_cast<unsigned char>(t[n]) < 0x7f) ++n;
        name.assign(t, n);
    }
    int16_t number = 0;
    if (code) std::memcpy(&number, code, sizeof number);
    zeltq2rt::end_with_abort("abort " + (name.empty() ? std::string("?") : name) + " " + std::to_string(number));
}
