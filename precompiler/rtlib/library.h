// Internal state of the run-time library: one Library object per run, owning
// every work store, table, stored text, %-letter, diagnostic and file of the
// run. The entries in the other files of this folder are thin shells over it.
//
// Stored texts and the output live in one character arena, the expanded
// source in a second one (so that laying the source out never moves where the
// next item of a stored text will stand). A text is a list of segments (runs
// of its arena); a position is an arena offset plus the arena's base, so every
// item handle is also a read position and one lookup finds the text it
// belongs to. Segments of different texts are kept apart by one unused byte,
// so the end of one segment is never the start of another. Inside a segment
// the byte 0x00 starts an escape:
//   0x00 'L' kind column line(4, high byte first)  - a new line
//   0x00 'I' handle(4, high byte first)            - an insertion point
//   0x00 0x00                                      - a literal NUL byte
#pragma once

#include <deque>
#include <array>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "precompiler/rtlib/rtlib.h"

namespace zeltq2rt::detail {

inline constexpr uint32_t kTextHandleBase = 0x00010000;
inline constexpr uint32_t kTextHandleLimit = 0x00100000;
inline constexpr uint32_t kPositionBase = 0x00100000;        // stored texts and the output
inline constexpr uint32_t kSourcePositionBase = 0x40000000;  // the expanded source
inline constexpr uint32_t kPositionLimit = 0x80000000;

inline constexpr char kEscape = '\0';
inline constexpr char kEscLine = 'L';
inline constexpr char kEscInsert = 'I';
inline constexpr size_t kLineEscapeSize = 8;
inline constexpr size_t kInsertEscapeSize = 6;

// Kinds of a line start in the arena.
inline constexpr char kLineAreaB = '0';
inline constexpr char kLineAreaA = '2';
inline constexpr char kLineComment = '3';
inline constexpr char kLineFirstComment = '4';
inline constexpr char kLineSource = 'S';         // program text at its source column
inline constexpr char kLineSourceDebug = 'D';    // the same, a debugging line ("D" in column 7)
inline constexpr char kLineSourceComment = 'C';  // a source line that is not program text, from column 7
inline constexpr char kLineSourceDirective = '>';  // a compiler directive line for cobc, from column 7

// Lines that are no program text to the scanner: comments, and directive
// lines for cobc.
inline bool comment_line_kind(char kind) {
    return kind == kLineComment || kind == kLineFirstComment || kind == kLineSourceComment ||
           kind == kLineSourceDirective;
}

struct Segment {
    uint32_t start = 0;   // arena offset
    uint32_t length = 0;
};

struct LineMark {
    uint32_t offset;      // arena offset of the escape
    uint32_t line;
};

struct StoredText {
    int arena = 0;                 // 0 stored texts and output, 1 the expanded source
    std::vector<Segment> segments;
    std::vector<LineMark> lines;   // line starts in arena order
    uint32_t next_piece = 0;       // handle of the next piece (code 27), 0 = none
    bool released = false;
    bool live = true;              // false once released and not restarted
    char last_char = 0;            // last character written; 0 = at a line start / empty
    int column = 0;                // output column after the last character
    bool holds_directives = false; // a directive line for cobc is among its lines
};

struct SegmentRef {
    uint32_t start;
    uint32_t text;                 // index into texts
};

struct Arena {
    std::string bytes;
    std::vector<SegmentRef> index;           // segments by start, ascending
    uint32_t base;                           // position of byte 0
    uint32_t limit;                          // first position beyond the arena
};

struct Entry {
    std::array<unsigned char, 8> key{};
    std::string word;              // the whole word when the library knows it
    bool keyword_record = false;   // filed by YBPHTAB 7: a long word's item handle at record bytes 12-15
    std::vector<unsigned char> record;
};

struct Table {
    uint16_t record_length = 0;
    std::vector<Entry> entries;
    // Entry indexes by key, ascending: keyed searches look only at the
    // entries filed under their key.
    std::unordered_map<uint64_t, std::vector<uint32_t>> by_key;
};

struct ReadFrame {
    int code;                      // 36 or 41
    uint32_t text;                 // the text read
    uint32_t saved_position;       // +0x5c before the frame was opened
};

struct OpenDiagnostic {
    int number;
    uint32_t line;
    std::vector<std::string> inserts;
};

// Listing lines read one after the other from one file: `count` listing
// lines from `listing_line` on came from `line` on in `file`.
struct SourceRun {
    uint32_t listing_line = 0;
    uint32_t count = 0;
    uint32_t file = 0;
    uint32_t line = 0;
};

// A large work store that the channel has read whole waits in an unnamed
// temporary file until it is read, written or closed again.
struct ParkedStore {
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> file;
    size_t size = 0;
};

// A file as the system knows it, whatever the name it was reached by.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool known = false;
};

struct Library {
    RunFiles files;
    AbortHandler abort_handler = nullptr;

    // Work stores: index = handle - 1; nullopt = closed.
    std::vector<std::optional<std::vector<unsigned char>>> stores;
    // Stores parked in a temporary file (their bytes given back) by handle.
    std::unordered_map<uint16_t, ParkedStore> parked_stores;
    int monitor_level = 0;

    std::vector<Table> tables;

    Arena arenas[2] = {{{}, {}, kPositionBase, kSourcePositionBase}, {{}, {}, kSourcePositionBase, kPositionLimit}};
    std::vector<StoredText> texts;           // index = handle - kTextHandleBase
    uint32_t output_text = 0;                // the generated source (a text index)
    // A stretch of the expanded source (positions from, to) that follows the
    // output text: the writer renders it straight from the source, and it is
    // copied into the output only when something else is written there.
    std::optional<std::pair<uint32_t, uint32_t>> output_tail;

    // The expanded source as the channel reads it.
    uint32_t source_text = UINT32_MAX;
    std::string long_text;                   // a word or text over 32 bytes: the text field holds its start
    std::deque<std::string> kept_names;      // names too long for their record fields (keep_name)
    uint32_t last_source_position = 0;       // the last read position in the expanded source a call left
    // Directive lines of the expanded source `directives_text` that the
    // scanner passed over and that were written into the output then: their
    // positions (line start, next line start). A later copy leaves them out.
    uint32_t directives_text = UINT32_MAX;
    std::map<uint32_t, uint32_t> carried_directives;
    uint16_t source_store = 0;
    size_t source_store_size = 0;

    std::vector<uint32_t> captures;          // text indexes written to, innermost last
    std::vector<uint32_t> capture_heads;     // the text each capture was opened on
    std::vector<ReadFrame> reads;
    std::array<std::optional<std::string>, 26> letters;
    uint32_t pending_line = 0;               // code 31
    std::optional<OpenDiagnostic> open_diagnostic;
    std::vector<Diagnostic> diagnostics;
    std::vector<SourceRun> source_runs;      // the listing lines noted, in order
    std::vector<std::string> source_files;   // by file id - 1
    std::unordered_map<std::string, uint32_t> source_file_ids;

    // Listing.
    std::FILE* listing = nullptr;
    bool listing_failed = false;
    FileIdentity input;                      // the main source, once opened
    int page = 0;
    std::string source_label;                // name shown in the heading
};

Library& lib();
void reset_library();

// ---- stored texts and the arena (texts.cpp) ------------------------------
uint32_t new_text(int arena = 0);            // returns a text index
Arena& arena_of(const StoredText& t);
// First position of a text (its handle while it is empty) and the position after its last byte.
uint32_t text_start(uint32_t index);
uint32_t text_end(uint32_t index);
StoredText& text_at(uint32_t index);
uint32_t handle_of(uint32_t index);
// The text index named by a stored-text handle; aborts on anything else.
uint32_t text_of_handle(uint32_t handle, const char* what);
bool is_text_handle(uint32_t value);
bool is_position(uint32_t value);
void release_text(uint32_t index);

// Writing into a text (index).
void write_chars(uint32_t text, std::string_view chars);   // plain characters (NULs escaped)
void write_raw(uint32_t text, std::string_view bytes);     // bytes already in arena form
void write_line_start(uint32_t text, char kind, int column, uint32_t line);
void write_insert(uint32_t text, uint32_t handle);
// Position where the next byte written into `text` will stand.
uint32_t next_position(uint32_t text);
// Copies the pending stretch of the expanded source into the output text.
void settle_output_tail();

// Appends to one text without looking it up for every write, for a writer
// that fills a text in one go while nothing else writes to its arena. The
// same bytes and line starts as write_line_start and write_chars.
class TextAppender {
public:
    explicit TextAppender(uint32_t text);
    ~TextAppender();
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;
    void line_start(char kind, int column, uint32_t line);
    void chars(std::string_view chars);

private:
    uint32_t index_;
    StoredText& text_;
    std::string& bytes_;
    bool open_ = false;      // the text's segment is open at the arena's end
    uint32_t start_ = 0;     // arena offset of that segment

    void open();
};

// A cursor over the bytes of a text and its chained pieces.
struct Cursor {
    uint32_t text = 0;     // the text (piece) being read
    size_t segment = 0;
    uint32_t offset = 0;   // within the segment
    bool at_end(const Library& l) const;
};
Cursor cursor_at(uint32_t position_or_handle);
uint32_t position_of(const Cursor& c);
// Line number of the last line start at or before the cursor in its text.
uint32_t line_at(const Cursor& c);

// ---- tokens (tokens.cpp) --------------------------------------------------
struct Token {
    bool found = false;
    uint32_t start = 0;            // position of the first byte read (blanks and escapes included)
    uint32_t token_start = 0;      // position of the token's first character
    uint32_t copy_start = 0;       // start, or after the last separator comma or semicolon before the token
    uint32_t end = 0;              // position after the token
    std::string text;
    bool literal = false;
    uint32_t line = 0;
    char token_class = '0';
};
// Reads the token at or after `position` (a position or a text handle).
Token read_token(uint32_t position, bool picture);
// Copies the bytes from `from` to `to` (positions in one text) into `text`.
void copy_range(uint32_t text, uint32_t from, uint32_t to);
// copy_range() of the expanded source, without the directive lines carried
// into the output before; whether a stretch holds any.
void copy_source_range(uint32_t text, uint32_t from, uint32_t to);
bool holds_carried_directives(uint32_t from, uint32_t to);
// The bytes from `from` to `to` as whole runs of the text's segments (up to
// `to` where it ends one, else to the end of the text and its chained pieces).
std::vector<std::string_view> runs_between(uint32_t from, uint32_t to);

// ---- work stores (work_stores.cpp) -----------------------------------------
// Parks a large store in a temporary file; it comes back when it is used.
void park_store(uint16_t handle);
void unpark_store(uint16_t handle);
bool is_parked(uint16_t handle);

// ---- the expanded source (source.cpp) ------------------------------------
// Makes sure the source text reflects the main work store named in `common`.
uint32_t source_text_for(const unsigned char* common);

// ---- diagnostics (diagnostics.cpp) ---------------------------------------
void issue_diagnostic(int number, uint32_t line, std::vector<std::string> inserts, unsigned char* common);

// ---- generated source (writer.cpp) ---------------------------------------
// Renders a text (with its insertion points) as fixed-format lines, into
// `out` one line at a time, or as a whole.
void render_text(uint32_t text, std::FILE* out);
std::vector<std::string> render_text(uint32_t text);

// ---- tables (tables.cpp) -------------------------------------------------
Table& table_for(unsigned char* block);
bool find_keyed(unsigned char* block, std::string_view word, int after);
void append_word(unsigned char* block, std::string_view word);
void append_key(unsigned char* block, const unsigned char key[8]);

// ---- files written (written_files.cpp) -----------------------------------
FileIdentity identity_of(const std::string& path);
FileIdentity identity_of(std::FILE* file);
bool same_file(const FileIdentity& a, const FileIdentity& b);
// Why `path` may not be written ("" when it may): it is the main source,
// known once opened or, before that, by the name in its slot.
std::string clash_with_input(const std::string& path, const std::string& input_slot = "");

}  // namespace zeltq2rt::detail
