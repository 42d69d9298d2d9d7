// The working state of the input pass YBPHIPM, shared by its parts:
//   input_pass.cpp  entry, resume states, next-line reader, record turn, end
//   scanner.cpp     characters and tokens across lines, COPY and REPLACE
//                   statements, the replacement matcher and the layout of
//                   replacement text
//   listing.cpp     the listing of the source and the line diagnostics
//   node_store.cpp  the nodes of the chain and the pool of their texts
//
// While the pass runs, the line records live in memory as a chain of nodes
// (the records that go to the store, their texts kept only as far as they
// are not blank, linked by node index).
// The record turn then gives every node its turn in chain order, lists it and
// writes it to the main work store, where the records follow each other in
// chain order from unit 7 on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/input/cond_compile.h"
#include "precompiler/frontend/input/line_analysis.h"
#include "precompiler/frontend/input/line_record.h"
#include "precompiler/frontend/input/source_readers.h"

namespace ybrw::input {

// Diagnostic numbers of the input pass.
enum Diag : int {
    kDiagMemberNotFound = 70,
    kDiagOperand = 71,
    kDiagNoBy = 72,
    kDiagTooDeep = 73,
    kDiagPseudoText = 74,
    kDiagNeverApplied = 75,
    kDiagCopyName = 76,
    kDiagNotPseudo = 77,
    kDiagIndicator = 83,
    kDiagCondOpen = 89,   // a conditional-compilation block not closed at the end of the source
    kDiagEndCheck = 90,
    kDiagLineCut = 91,    // a free-format line with program text past column 255
};

// A line record in the chain: the header, and the text columns up to the
// last one that is not blank (at least up to the columns the header names),
// kept in the node store's text pool. Columns after `stored` are blank. The
// text is changed only through NodeStore::put, which never lets two records
// share their columns.
struct ChainRecord : LineHeader {
    const char* text;          // columns 1..stored (a blank line of 256 columns when none are stored)
    uint16_t stored;
    uint16_t chunk = 0;        // the text pool chunk holding the text, from 1 (0: none)

    ChainRecord();
    ChainRecord(const ChainRecord&) = delete;
    ChainRecord& operator=(const ChainRecord&) = delete;

    // Record column c (from 1); blank past the stored columns.
    char col(int c) const { return c >= 1 && c <= stored ? text[c - 1] : ' '; }
    // The program text, start column to end column.
    std::string_view program() const {
        if (end_column == 0 || end_column < start_column) return {};
        return {text + start_column - 1, size_t(end_column - start_column + 1)};
    }
    // The whole 280-byte record.
    void expand(LineRecord& out) const;
};

struct Node {
    ChainRecord rec;
    int next = 0;           // node index, 0 = none
    bool suppressed = false;  // read while a COPY ... SUPPRESS member was open
    // Where the line was read: file id (0 the main source) and its line
    // there (0: not read from a file). Lines the pass makes keep the place
    // of the line they follow.
    uint32_t file = 0;
    uint32_t file_line = 0;
};

// The nodes by index, in blocks of 4,096: one allocation per block, and a
// node never moves while the pass runs. Their text columns live in a pool of
// large chunks, each record's columns once and only as far as they are not
// blank, so that a line takes about as much memory as its text. Blocks and
// chunks are mapped pages of their own, touched only as they are used and
// given back to the system as soon as they are let go.
class NodeStore {
public:
    NodeStore() = default;
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;
    ~NodeStore() { clear(); }
    Node& operator[](size_t i) { return blocks_[i >> kShift][i & kMask]; }
    const Node& operator[](size_t i) const { return blocks_[i >> kShift][i & kMask]; }
    size_t size() const { return size_; }
    Node& back() { return (*this)[size_ - 1]; }
    // A new node at the end: a cleared header and no text.
    void emplace_back();
    void pop_back() { --size_; }
    // Drops every node and the text pool.
    void clear();
    // Sets a record's header and text from a whole record.
    void put(ChainRecord& to, const LineRecord& from);
    // While the records are stored at the end of the pass: hold() counts
    // each node of the chain on its block and text chunk, let_go() uncounts
    // a node once its record is stored and gives back the block and the
    // chunk that no node of the chain needs any more. A node let go is not
    // read again.
    void hold(size_t i);
    void let_go(size_t i);

private:
    static constexpr size_t kShift = 12, kBlock = size_t(1) << kShift, kMask = kBlock - 1;
    static constexpr size_t kChunk = size_t(1) << 20;
    static void* map(size_t bytes);
    static void unmap(void* p, size_t bytes);
    std::vector<Node*> blocks_;
    size_t size_ = 0;
    std::vector<char*> chunks_;
    size_t chunk_used_ = kChunk;  // bytes taken of the last chunk
    std::vector<uint32_t> block_holds_, chunk_holds_;
};

// A place in the chain: the node and the record column of the last
// character delivered (start column - 1 before the first).
struct Pos {
    int node = 0;
    int col = 0;
};

// Special characters of the character reader.
enum : int {
    kChBoundary = 0x100,   // a line boundary (a separator)
    kChEnd = 0x101,        // end of the text
    kChMemberEnd = 0x102,  // end of a COPY member (COPY pass only)
    kChContinue = 0x103,   // a fixed-format continuation line begins
};

enum class TokKind { Word, Literal, Period, Open, Close, Other, Pseudo, End, MemberEnd };

struct Token {
    TokKind kind = TokKind::End;
    std::string text;   // words upper-cased; literals as written, quotes included
    std::string raw;    // as written
    Pos start, end;     // first and last character
    bool sep_before = false;
    bool closed = true; // literals: ended by their quote
};

// One line of replacement text: the first flows from the matched text's
// column; each further one begins a new line of its own.
struct ReplLine {
    std::string text;
    char indicator = ' ';
    std::string id_area, sequence_area;  // the prefixes of the line it was written in
    int source_column = 0;  // 0 = the column of the match (first line)
    bool comment = false;
};

struct PatTok {
    std::string text;
    bool literal = false;
    bool wildcard = false;
};

struct Entry {
    std::string key;   // what must stand in a line for a match to begin there ("" = anything)
    std::vector<PatTok> pattern;
    std::vector<ReplLine> replacement;
};

// A context of one replacement pass: its entries and COPY levels.
struct Level {
    size_t entries_before = 0;  // table count when the level was pushed
    int saved_next = 0;         // where the text after the COPY statement goes on
    char indicator = ' ';
    char format = '0';
    bool suppress = false;
    bool replaced = false;      // a pair of the level was applied (or it had none)
    std::string path;           // the member's file, to refuse a member that copies itself
};

class InputPass {
public:
    void entry(PhaseCommonBlock& common, OptionBlock& option, FileRunBlock& file_run);
    // Ends the pass through the library's abort with the tag "IPM" + stage
    // + "ABCD"; never returns.
    [[noreturn]] void abort_pass(int code);

    // ------------------------------------------------------------ state
    PhaseCommonBlock* cb = nullptr;
    OptionBlock* opt = nullptr;
    FileRunBlock* fr = nullptr;

    NodeStore nodes;           // node 0 is the head record
    int tail = 0;              // where the next line read is linked
    bool source_ended = false;
    bool copy_pass = true;
    uint32_t lines_read = 0;
    int carried_diag = 0;      // from a rejected directive, for the next record
    char skip = '0';
    bool basis_member = false;
    bool member_ever_opened = false;
    bool suppress_request = false;
    bool first_line_saved = false;  // line delivery: the first line is still to be handed back
    int copy_depth() const { return int(levels.size()); }

    std::vector<Entry> copy_entries;
    std::vector<Level> levels;
    std::vector<Entry> replace_entries;
    bool replace_applied = true;
    int replace_node = 0;  // the record where the REPLACE statement in force begins

    MainSourceReader main_reader;
    MemberReader member_reader;
    MemberRequest member_rq{};
    CondFilter cond;
    LineAnalyser* analyser = nullptr;
    std::unique_ptr<LineAnalyser> analyser_store;

    // ------------------------------------------------------- next line
    // Reads and links the next record; false once the end record exists.
    bool pull();
    int new_node();

    // ------------------------------------------------------- scanner
    void run_copy_pass();
    void run_replace_pass();
    // The COPY pass read the word REPLACE or replaced text: without either
    // the REPLACE pass finds nothing to do.
    bool replace_pass_needed = true;
    void skip_quiet_lines(Pos& p, std::string_view word, const std::vector<Entry>& entries);
    Pos quiet_hit{-1, 0};  // where the skipper last found a word may begin
    int next_char(Pos& p);
    bool at_end(Pos& p, Token& t, int& c);
    Token next_token(Pos& p, bool pattern_side = false);
    void read_literal(Pos& p, Token& t, int quote);
    Token next_match_token(Pos& p);
    void mark_diag(int node, int number);
    int split(int node, int col);
    int insert_after(int node);
    void handle_copy(const Token& copy_word, Pos& p);
    void handle_replace(const Token& replace_word, Pos& p);
    // Reads pairs up to the period. `off_alone` is set for REPLACE OFF
    // without its period (the statement ends after OFF).
    int read_replacing_list(Pos& p, std::vector<Entry>& out, bool replace_stmt, bool* off_alone = nullptr);
    Pos statement_end(Pos p);
    void warn_not_pseudo(const Pos& p);
    int read_operand(Pos& p, bool replacement_side, std::vector<PatTok>* pattern, std::vector<ReplLine>* repl,
                     bool& pseudo, bool& is_off, TokKind& first_kind);
    int read_pseudo_pattern(Pos& p, std::vector<PatTok>& out);
    int read_pseudo_replacement(Pos& p, std::vector<ReplLine>& out);
    // Tries the entries at a word start; `first` is the token the scan read
    // there, if any.
    bool try_match(Pos& p, const Pos& word_start, std::vector<Entry>& entries, bool copy,
                   const Token* first = nullptr);
    Pos lay_out(Pos start, Pos end, const std::vector<ReplLine>& repl, const std::vector<std::string>& captures);
    void pop_level(int end_node);
    std::vector<Token> match_tokens;  // the matcher's look-ahead
    void drop_copy_pairs(size_t target);

    // ------------------------------------------------------- record turn
    void finish();
    uint32_t store_pos = 1;
    LineRecord work;           // a record made whole while it is read or changed

    // ------------------------------------------------------- listing
    void list_line(Node& node);
    bool glued_to_word_before(const Token& t) const;
    void number_end_record(Node& node);
    void report_diagnostic(const LineHeader& rec);
    void new_page();
    void print(char control_line[265]);
    uint32_t list_number = 0;
    uint32_t listed_file = 0, listed_file_line = 0;  // where the line listed last was read
    int page_length = 60;
    int page_break_line = 62;
    int extra_spacing = 0;
    int current_line = 999;
    int last_printed = 0;
    bool listing_opened = false;
    bool title_set = false;
    int source_depth = 0;
    char title[80];
    char stamp[11];
    char date_compiled = '0';
    int date_tries = 0;
    char member_mark_state = '0';
    char kept_continuation = '0';
    char print_line[265];
};

InputPass& pass_state();

}  // namespace ybrw::input
