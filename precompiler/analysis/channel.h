// The source channel as the scanner and the report section analysis call
// it: one small method per function code of YBPHSTM, over the phase common
// block, and the token fields the channel leaves there.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::analysis {

class Channel {
public:
    explicit Channel(PhaseCommonBlock& common) : cb(common) {}

    PhaseCommonBlock& cb;

    // ---- requests -----------------------------------------------------------
    void call(int16_t code) {
        qv::I16 request;
        request.set(code);
        YBPHSTM(&cb, &request);
    }
    void set_count(int16_t n) { cb.line_kind.set(n); }
    void line_kind(int16_t kind) { cb.line_kind.set(kind); }

    void look() { call(ybstm::kLook); }
    // Passes over `n` tokens and describes the last; 0 describes the token at
    // the read position without moving.
    void take(int16_t n = 1) { set_count(n); call(ybstm::kTake); }
    void skip() { line_kind(0); call(ybstm::kSkip); }
    void copy(int16_t n = 1) { set_count(n); call(ybstm::kCopy); }
    void copy_and_look() { line_kind(0); call(ybstm::kCopyAndLook); }
    // Copy and look keeping the line kind last set.
    void copy_and_look_as_set() { call(ybstm::kCopyAndLook); }
    void copy_entry() { line_kind(0); call(ybstm::kCopyEntry); }
    void copy_through(char mark) { set_mark(mark); call(ybstm::kCopyThrough); }
    void copy_up_to(char mark) { set_mark(mark); call(ybstm::kCopyUpTo); }
    void skip_through(char mark) { set_mark(mark); call(ybstm::kSkipThrough); }
    void skip_up_to(char mark) { set_mark(mark); call(ybstm::kSkipUpTo); }

    void append_word(std::string_view text) { set_text(text); call(ybstm::kAppendWord); }
    void append_joined(std::string_view text) { set_text(text); call(ybstm::kAppendJoined); }
    void append_template(std::string_view text) {
        unsigned char record[4 + 256] = {};
        size_t n = text.size() < 256 ? text.size() : 256;
        int16_t code = ybstm::kTemplate;
        auto length = static_cast<int16_t>(n);
        std::memcpy(record, &code, 2);
        std::memcpy(record + 2, &length, 2);
        std::memset(record + 4, ' ', (n + 3) / 4 * 4);
        std::memcpy(record + 4, text.data(), n);
        YBPHSTM(&cb, record);
    }
    void append_number(int32_t value) { cb.number_field().set(value); call(ybstm::kNumber); }
    void diagnostic(int32_t number) { cb.number_field().set(number); call(ybstm::kDiagnostic); }
    void open_diagnostic(int32_t number) { cb.number_field().set(number); call(ybstm::kOpenDiagnostic); }
    void issue_diagnostic() { call(ybstm::kIssueDiagnostic); }
    void define_letter(char letter, std::string_view value) {
        set_text(value);
        cb.text_field.bytes[31] = letter;
        set_count(1);
        call(ybstm::kDefineLetter);
    }
    void begin_line() { call(ybstm::kBeginLine); }
    uint32_t insertion_point(uint32_t handle) { return with_handle(ybstm::kInsertionPoint, handle); }
    void release(uint32_t handle) { with_handle(ybstm::kRelease, handle); }
    uint32_t capture(uint32_t handle) { return with_handle(ybstm::kCapture, handle); }
    uint32_t end_capture() { call(ybstm::kEndCapture); return number(); }
    void write_text(uint32_t handle) { with_handle(ybstm::kWriteText, handle); }
    void read_text(uint32_t handle) { with_handle(ybstm::kReadText, handle); }
    void end_read() { call(ybstm::kEndReadText); }

    // ---- the token last described ---------------------------------------------
    // The text field without trailing blanks.
    std::string_view text() const {
        std::string_view v = cb.text_field.view();
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    }
    bool is(std::string_view word) const { return text() == word; }
    int length() const { return cb.token_length.get(); }
    int item_length() const { return cb.r170.get(); }
    bool ended() const { return length() == 0 || cb.token_class.bytes[1] == '3'; }
    char token_class() const { return cb.token_class.bytes[0]; }
    bool area_a() const { return token_class() == '1'; }
    bool literal() const { return cb.token_class.bytes[2] == '2'; }
    char first() const { return cb.text_field.bytes[0]; }

    uint32_t position() const { return static_cast<uint32_t>(cb.slot2.value.get()); }
    void set_position(uint32_t p) { cb.slot2.value.set(static_cast<int32_t>(p)); }
    uint32_t new_item() const { return static_cast<uint32_t>(cb.slot3.value.get()); }
    uint32_t number() const { return static_cast<uint32_t>(cb.number_field().get()); }

    // Source line of the token (high byte first in the block).
    uint32_t line() const {
        const unsigned char* b = cb.line_number;
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    }
    void set_line(uint32_t line) {
        for (int i = 0; i < 4; ++i) cb.line_number[i] = static_cast<unsigned char>(line >> (24 - 8 * i));
    }

    // The description of the token in hand (text, length, class), which a
    // diagnostic's inserts overwrite; put back by `restore`.
    struct Token {
        decltype(PhaseCommonBlock::text_field) text;
        decltype(PhaseCommonBlock::token_length) length;
        decltype(PhaseCommonBlock::token_class) kind;
    };
    Token keep() const { return Token{cb.text_field, cb.token_length, cb.token_class}; }
    void restore(const Token& t) {
        cb.text_field = t.text;
        cb.token_length = t.length;
        cb.token_class = t.kind;
    }

    // The text may be a view of the text field itself.
    void set_text(std::string_view text) {
        char copy[32];
        size_t n = text.size() < 32 ? text.size() : 32;
        std::memcpy(copy, text.data(), n);
        cb.text_field.fill(' ');
        std::memcpy(cb.text_field.bytes, copy, n);
        zeltq2rt::hold_long_text(text.size() > 32 ? text : std::string_view(copy, n));
    }

private:
    void set_mark(char mark) {
        cb.text_field.fill(' ');
        cb.text_field.bytes[0] = mark;
    }
    uint32_t with_handle(int16_t code, uint32_t handle) {
        cb.number_field().set(static_cast<int32_t>(handle));
        call(code);
        return number();
    }
};

}  // namespace ybrw::analysis
