// The phases' side of the source channel and the tables: short typed calls
// of YBPHSTM and YBPHTAB over the phase common block, so that a phase's steps
// read as what they do (emit a template, issue a numbered diagnostic with its
// inserts, capture into a stored text, fetch an item). Shared by the layout
// and the code generation modules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/common/phase_requests.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw {

namespace cbo = zeltq2rt::cb;
namespace lk = zeltq2rt::line_kind;

// A national or double-byte literal (N"..." or G"...") as the alphanumeric
// literal of the same bytes, for a double-byte field declared X(2n) (cobc
// takes a national literal there only with a warning that its handling is
// unfinished); "" for any other literal.
inline std::string double_byte_literal_bytes(std::string_view literal) {
    if (literal.size() < 3) return {};
    const char prefix = static_cast<char>(literal[0] & ~0x20);
    if ((prefix != 'N' && prefix != 'G') || (literal[1] != '"' && literal[1] != '\'')) return {};
    return std::string(literal.substr(1));
}

class Channel {
public:
    explicit Channel(PhaseCommonBlock& common) : cb_(reinterpret_cast<unsigned char*>(&common)) {}

    unsigned char* block() { return cb_; }

    // --- fields of the common block -------------------------------------
    int32_t number() const { return get32(cbo::kNumber); }
    void set_number(int32_t v) { set32(cbo::kNumber, v); }
    int32_t handle_field() const { return get32(cbo::kReadPosition); }
    void set_handle_field(int32_t v) { set32(cbo::kReadPosition, v); }
    int32_t new_item() const { return get32(cbo::kNewItem); }
    int16_t token_length() const { return get16(cbo::kTokenLength); }
    int16_t item_length() const { return get16(cbo::kItemLength); }
    char source_state() const { return char(cb_[cbo::kSourceState]); }
    void set_line_kind(int16_t kind) { set16(cbo::kCount, kind); }
    void set_token_mark(char c) { cb_[cbo::kTokenMark] = static_cast<unsigned char>(c); }
    char diagnostic_flag() const { return char(cb_[cbo::kDiagnosticFlag]); }
    void clear_diagnostic_flag() { cb_[cbo::kDiagnosticFlag] = '0'; }
    char literal_delimiter() const { return char(cb_[cbo::kLiteralDelimiter]); }
    // The 32-character text field, and without its trailing blanks.
    std::string text32() const { return std::string(reinterpret_cast<const char*>(cb_ + cbo::kText), 32); }
    std::string text() const {
        std::string s = text32();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // The text field's word whole, also when it is longer than the field.
    std::string whole_text() const { return zeltq2rt::whole_text(cb_); }
    void set_text(std::string_view s) {
        std::memset(cb_ + cbo::kText, ' ', 32);
        std::memcpy(cb_ + cbo::kText, s.data(), std::min<size_t>(s.size(), 32));
        zeltq2rt::hold_long_text(s);
    }
    // The source line of the next diagnostic: a report record's line field
    // (4 bytes, the reverse of the channel's order) copied with its bytes
    // reversed, as every phase does.
    void set_line_from_record(const unsigned char record_line[4]) {
        for (int i = 0; i < 4; ++i) cb_[cbo::kLine + i] = record_line[3 - i];
    }
    void set_line(uint32_t n) {
        for (int i = 0; i < 4; ++i) cb_[cbo::kLine + i] = static_cast<unsigned char>(n >> (24 - 8 * i));
    }
    uint32_t line() const {
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n = (n << 8) | cb_[cbo::kLine + i];
        return n;
    }

    // --- requests ---------------------------------------------------------
    void call(int16_t code) { YBPHSTM(cb_, &code); }
    // Template text (code 28), %-letters expanded by the channel. `kind`:
    // line kind before it (1 continues the line).
    void emit(std::string_view text, int16_t kind = 1);
    // Output lines: a template text that starts a line in area A, area B, a
    // comment line, or continues the line.
    void area_a(std::string_view text) { emit(text, lk::kAreaA); }
    void area_b(std::string_view text) { emit(text, lk::kAreaB); }
    void comment(std::string_view text) { emit(text, lk::kComment); }
    void more(std::string_view text) { emit(text, lk::kContinue); }
    void emit_number(int32_t n) {
        set_number(n);
        call(ybstm::kNumber);
    }
    void append_word(std::string_view word) {
        set_text(word);
        call(ybstm::kAppendWord);
    }
    void append_joined(std::string_view word) {
        set_text(word);
        call(ybstm::kAppendJoined);
    }
    // %-letter `letter` defined as `value` (its %-letters expanded now), or
    // as the number `n` in decimal.
    void define_letter(char letter, std::string_view value) {
        std::string field(32, ' ');
        field.replace(0, std::min<size_t>(value.size(), 31), value.substr(0, 31));
        field[31] = letter;
        set_text(field);
        set_line_kind(1);
        call(ybstm::kDefineLetter);
    }
    void define_number(char letter, int32_t n) {
        std::string field(32, ' ');
        field[31] = letter;
        set_text(field);
        set_number(n);
        set_line_kind(0);
        call(ybstm::kDefineLetter);
    }
    // Diagnostic `n` without inserts at the current line.
    void diagnostic(int n) {
        set_number(n);
        call(ybstm::kDiagnostic);
    }
    // Diagnostic `n` with one or two template-text inserts.
    void diagnostic(int n, std::string_view insert1, std::string_view insert2 = {});
    // Diagnostic `n` with a number insert.
    void diagnostic_number(int n, int32_t insert);
    // Diagnostic `n` at the source line `line` (native order, as the records keep it).
    void diagnostic_at(int n, uint32_t line) {
        set_line(line);
        diagnostic(n);
    }
    // The generated lines that follow belong to source line `line` (code 31).
    void source_line(uint32_t line) {
        set_line(line);
        call(ybstm::kBeginLine);
    }

    // Stored texts.
    int32_t begin_capture(int32_t text) {
        set_number(text);
        call(ybstm::kCapture);
        return number();
    }
    int32_t end_capture() {
        call(ybstm::kEndCapture);
        return number();
    }
    void release(int32_t text) {
        set_number(text);
        call(ybstm::kRelease);
    }
    void write_text(int32_t text) {
        set_number(text);
        call(ybstm::kWriteText);
    }
    // The USE BEFORE REPORTING sections moved behind the program's last
    // paragraph, written and released. A section that ends the program the
    // way reaching its last statement does comes first, so that nothing
    // falls into them.
    void write_moved_sections(int32_t text) {
        if (text != 0) {
            area_a("%URW-STOP SECTION.");
            area_b("GOBACK.");
        }
        write_text(text);
        release(text);
    }
    void begin_read(int32_t text) {
        set_number(text);
        call(ybstm::kReadText);
    }
    void end_read() { call(ybstm::kEndReadText); }
    // A handle from the tables: a whole stored text (below 0x00100000) or an
    // item of a text (a read position).
    static bool is_text_handle(int32_t h) { return h > 0 && h < 0x00100000; }
    // What a handle from the tables stands for, written here: a stored text
    // whole, or the items from a position up to the "?" end mark.
    void stored(int32_t handle) {
        if (is_text_handle(handle))
            write_text(handle);
        else
            text_up_to_mark(handle);
    }
    // Reads from what a handle stands for (a stored text from its start, or a
    // text from the item); `end_read_at` goes back to the earlier reading.
    void read_at(int32_t handle) {
        if (is_text_handle(handle)) {
            begin_read(handle);
        } else {
            set_handle_field(handle);
            call(ybstm::kReadItems);
        }
    }
    void end_read_at(int32_t handle) { call(is_text_handle(handle) ? ybstm::kEndReadText : ybstm::kReadItemsEnd); }
    // A stored item (one token, code 10) or a stored text up to its "?" end
    // mark (code 13), written at the current place; the read position is kept.
    void item(int32_t handle) {
        int32_t kept = handle_field();
        set_handle_field(handle);
        copy_token();
        set_handle_field(kept);
    }
    void text_up_to_mark(int32_t handle) {
        int32_t kept = handle_field();
        set_handle_field(handle);
        copy_up_to('?');
        set_handle_field(kept);
    }
    // The next piece of a captured text placed here (code 30); the handle of
    // the piece after it is stored back.
    void play_piece(I32& handle) {
        set_number(handle.get());
        call(ybstm::kInsertionPoint);
        handle.set(number());
    }
    // The item `count` items on in the text being read (code 2): the read
    // position passes over them; "" at the end.
    std::string fetch(int16_t count = 1) {
        set_line_kind(count);
        call(ybstm::kTake);
        return described();
    }
    // The item at the read position, which does not move (code 19).
    std::string look() {
        call(ybstm::kLook);
        return described();
    }
    // Copies the item at the read position to the output and passes it (code 10).
    std::string copy_token() {
        set_line_kind(1);
        call(ybstm::kCopy);
        return described();
    }
    // Passing over or copying up to / through the first item `mark`.
    void skip_up_to(char mark) { marked(ybstm::kSkipUpTo, mark); }
    void skip_through(char mark) { marked(ybstm::kSkipThrough, mark); }
    void copy_up_to(char mark) { marked(ybstm::kCopyUpTo, mark); }
    void copy_through(char mark) { marked(ybstm::kCopyThrough, mark); }
    // The item stored at `position` (a picture string with `picture` set);
    // the read position is kept.
    std::string fetch_at(int32_t position, bool picture = false);
    // The item at `position`; the read position is left after it.
    std::string fetch_at_keep(int32_t position) {
        set_handle_field(position);
        return fetch();
    }

private:
    std::string described() const { return token_length() == 0 ? std::string() : text(); }
    void marked(int16_t code, char mark) {
        set_text(std::string(1, mark));
        call(code);
    }
    int16_t get16(int off) const {
        int16_t v;
        std::memcpy(&v, cb_ + off, 2);
        return v;
    }
    void set16(int off, int16_t v) { std::memcpy(cb_ + off, &v, 2); }
    int32_t get32(int off) const {
        int32_t v;
        std::memcpy(&v, cb_ + off, 4);
        return v;
    }
    void set32(int off, int32_t v) { std::memcpy(cb_ + off, &v, 4); }

    unsigned char* cb_;
};

// A report table (or a stack of the phase's own) reached through its table block.
template <typename Record>
using Table = TableView<Record>;

inline void Channel::emit(std::string_view text, int16_t kind) { send_template(cb_, text, kind); }

inline void Channel::diagnostic(int n, std::string_view insert1, std::string_view insert2) {
    set_number(n);
    call(ybstm::kOpenDiagnostic);
    for (std::string_view insert : {insert1, insert2})
        if (!insert.empty()) emit(insert);
    call(ybstm::kIssueDiagnostic);
}

inline void Channel::diagnostic_number(int n, int32_t insert) {
    set_number(n);
    call(ybstm::kOpenDiagnostic);
    emit_number(insert);
    call(ybstm::kIssueDiagnostic);
}

inline std::string Channel::fetch_at(int32_t position, bool picture) {
    int32_t kept = handle_field();
    set_handle_field(position);
    if (picture) set_token_mark('1');
    std::string item = fetch();
    set_token_mark('0');
    set_handle_field(kept);
    return item;
}

}  // namespace ybrw
