// What the two code generation modules (YBRWGE in ge/, YBRWDP in dp/) share:
// the source channel as the generating phases call it (template texts, %-letter
// definitions, numbers, stored items and texts, captured pieces, diagnostics),
// a report table reached through its table block, the phase state block fields
// that choose the generated forms, the console line of the traces, and the
// support routine call with the recording of the routine's name. Header-only,
// so that either module can use it without a link between them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/common/phase_requests.h"
#include "precompiler/rtlib/rtlib.h"

extern "C" {
// The phase programs of the two modules (same three items as their dispatchers).
int YBHCRO(void* common, void* state, void* table_control);
int YBHCRQ(void* common, void* state, void* table_control);
int YBHCRM(void* common, void* state, void* table_control);
int YBHCRR(void* common, void* state, void* table_control);
int YBRWGE(void* common, void* state, void* table_control);
int YBRWDP(void* common, void* state, void* table_control);
}

namespace ybrw::codegen {

namespace cbo = zeltq2rt::cb;
namespace lk = zeltq2rt::line_kind;

// --------------------------------------------------------------------------
// The phase state block fields that the generating phases read, by offset.
struct Options {
    int16_t segment_number;   // +0xd4: below 0 paragraphs, 0 sections, above 0 numbered sections
    char compatibility;       // +0x117
    char error_routine;       // +0x119
    char target_compiler;     // +0x11a: "1" to "4"
    char name_prefix;         // +0x130: "0" = %Y is "TQ2"
    char exit_statement;      // +0x131: not "0" = "EXIT." after exit paragraphs
    char routine_list;        // +0x133: not "0" = called routines are recorded
    char double_underscore;   // +0x1e2
    char file_print;          // +0x1e6
};
inline constexpr size_t kRoutineListHandleOffset = 0x1b4;

inline Options options_of(const PhaseStateBlock& state) {
    const auto* b = reinterpret_cast<const unsigned char*>(&state);
    int16_t segment;
    std::memcpy(&segment, b + 0xd4, 2);
    return Options{segment,         char(b[0x117]), char(b[0x119]), char(b[0x11a]), char(b[0x130]),
                   char(b[0x131]), char(b[0x133]), char(b[0x1e2]), char(b[0x1e6])};
}

// The routine list's stored-text handle (phase state block +0x1b4).
inline int32_t routine_list_handle(const PhaseStateBlock& state) {
    int32_t h;
    std::memcpy(&h, reinterpret_cast<const unsigned char*>(&state) + kRoutineListHandleOffset, 4);
    return h;
}
inline void set_routine_list_handle(PhaseStateBlock& state, int32_t h) {
    std::memcpy(reinterpret_cast<unsigned char*>(&state) + kRoutineListHandleOffset, &h, 4);
}

inline void console_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The trace level character of the common block.
inline char trace_level(const PhaseCommonBlock& common) { return common.run_options.bytes[runopt::kTraceLevel]; }
// The comment suppression switch (+0x97): "0" = explanatory comment lines are written.
inline bool comments_wanted(const PhaseCommonBlock& common) {
    return reinterpret_cast<const unsigned char*>(&common)[0x97] == '0';
}

// --------------------------------------------------------------------------
// The source channel over the phase common block.
class Channel {
public:
    explicit Channel(PhaseCommonBlock& common) : cb_(reinterpret_cast<unsigned char*>(&common)) {}

    // Output lines: a template text (%-letters expanded by the channel) that
    // starts a line in area A, area B, a comment line, or continues the line.
    void area_a(std::string_view text) { emit(text, lk::kAreaA); }
    void area_b(std::string_view text) { emit(text, lk::kAreaB); }
    void comment(std::string_view text) { emit(text, lk::kComment); }
    void more(std::string_view text) { emit(text, lk::kContinue); }
    void emit(std::string_view text, int16_t kind) { send_template(cb_, text, kind); }
    // A number in decimal, joined to what precedes (code 29).
    void number(int32_t n) {
        set_number(n);
        call(ybstm::kNumber);
    }
    // The text joined to what precedes (code 25) or as a word (code 24).
    void joined(std::string_view text) {
        set_text(text);
        call(ybstm::kAppendJoined);
    }
    void word(std::string_view text) {
        set_text(text);
        call(ybstm::kAppendWord);
    }
    // %-letters: from a text (its own %-letters expanded now) or a number.
    void define(char letter, std::string_view text) {
        set_text(text);
        cb_[cbo::kLetter] = static_cast<unsigned char>(letter);
        set_line_kind(lk::kContinue);
        call(ybstm::kDefineLetter);
    }
    void define_number(char letter, int32_t n) {
        set_number(n);
        cb_[cbo::kLetter] = static_cast<unsigned char>(letter);
        set_line_kind(lk::kAreaB);
        call(ybstm::kDefineLetter);
    }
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
        set_line_kind(1);
        call(ybstm::kCopy);
        set_handle_field(kept);
    }
    void text_up_to_mark(int32_t handle) {
        int32_t kept = handle_field();
        set_handle_field(handle);
        set_text("?");
        call(ybstm::kCopyUpTo);
        set_handle_field(kept);
    }
    // The next piece of a captured text placed here (code 30); the handle of
    // the piece after it is stored back.
    void play_piece(qv::I32& handle) {
        set_number(handle.get());
        call(ybstm::kInsertionPoint);
        handle.set(number_field());
    }
    // A whole stored text (all its pieces) written here (code 26).
    void write_text(int32_t handle) {
        set_number(handle);
        call(ybstm::kWriteText);
    }
    // Reads the stored text `handle` (nested, code 36) or ends that read (38).
    void begin_read(int32_t handle) {
        set_number(handle);
        call(ybstm::kReadText);
    }
    void end_read() { call(ybstm::kEndReadText); }
    // Captures: the output goes into stored text `handle` (0 = a new one) until
    // the capture ends; both return the text's handle.
    int32_t capture(int32_t handle) {
        set_number(handle);
        call(ybstm::kCapture);
        return number_field();
    }
    int32_t end_capture() {
        call(ybstm::kEndCapture);
        return number_field();
    }
    // Diagnostic `n` at the source line `line` (native order, as the records keep it).
    void diagnostic(int n, uint32_t line) {
        set_line(line);
        set_number(n);
        call(ybstm::kDiagnostic);
    }
    // The generated lines that follow belong to source line `line` (code 31).
    void source_line(uint32_t line) {
        set_line(line);
        call(ybstm::kBeginLine);
    }
    // The item at `position` (code 2); the read position is kept. "" at the end.
    std::string fetch_at(int32_t position) {
        int32_t kept = handle_field();
        set_handle_field(position);
        std::string s = fetch();
        set_handle_field(kept);
        return s;
    }
    // The next item of the text being read (code 2); "" at the end.
    std::string fetch() {
        set_line_kind(1);
        call(ybstm::kTake);
        return token_length() == 0 ? std::string() : text();
    }
    // Passes over the read position through the next `mark` (code 6).
    void skip_through(char mark) {
        set_text(std::string(1, mark));
        call(ybstm::kSkipThrough);
    }
    // Writes from the read position up to the next `mark` (code 13).
    void copy_up_to(char mark) {
        set_text(std::string(1, mark));
        call(ybstm::kCopyUpTo);
    }

    int32_t number_field() const { return get32(cbo::kNumber); }
    void set_number(int32_t v) { set32(cbo::kNumber, v); }
    int32_t handle_field() const { return get32(cbo::kReadPosition); }
    void set_handle_field(int32_t v) { set32(cbo::kReadPosition, v); }
    int16_t token_length() const { return get16(cbo::kTokenLength); }
    int16_t item_length() const { return get16(cbo::kItemLength); }
    void set_line_kind(int16_t kind) { set16(cbo::kCount, kind); }
    std::string text() const {
        std::string s(reinterpret_cast<const char*>(cb_ + cbo::kText), 32);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    void set_text(std::string_view s) {
        std::memset(cb_ + cbo::kText, ' ', 32);
        std::memcpy(cb_ + cbo::kText, s.data(), std::min<size_t>(s.size(), 32));
    }
    void call(int16_t code) { YBPHSTM(cb_, &code); }

private:
    void set_line(uint32_t n) {
        for (int i = 0; i < 4; ++i) cb_[cbo::kLine + i] = static_cast<unsigned char>(n >> (24 - 8 * i));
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

// A report table reached through its table block.
template <typename Record>
using Table = TableView<Record>;

// --------------------------------------------------------------------------
// Support routines. Recording a routine: the expanded %Y is added as one more
// word to the routine list (a capture on its handle, which is stored back).
inline void record_routine(Channel& ch, PhaseStateBlock& state) {
    set_routine_list_handle(state, ch.capture(routine_list_handle(state)));
    ch.more(" %Y");
    set_routine_list_handle(state, ch.end_capture());
}

// The call of the support routine named by %Y: "CALL "name" USING" in area B;
// the routine is recorded when the routine list switch is on.
inline void support_call(Channel& ch, PhaseStateBlock& state, TableControlBlock& tcb) {
    ch.area_b("%A %K%Y%K USING");
    tcb.support_routine_used = '1';
    if (options_of(state).routine_list != '0') record_routine(ch, state);
}

}  // namespace ybrw::codegen
