// The page-fit and repeated-group phase "RS" (entry YBHCRS) of the layout
// module: for every report the layout phase marked, it captures into stored
// texts the code that the report procedure and report data phases place
// later: the complex page-fit test of body groups whose first line is known
// only at run time, the procedure, data and print-waiting paragraphs of
// REPEATED groups, and the entry indicator items of a group.
//
//   page_fit_phase.cpp   YBHCRS, the main line, %P, %N and %R, the next phase
//   page_fit_units.cpp   the complex page-fit test of each marked unit entry
//   repeated_groups.cpp  count and step of a REPEATED group, its procedure,
//                        the repeat data %RREB and the print-waiting paragraphs
//   indicator_data.cpp   the entry indicator items %U<g>EIB
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/layout/channel.h"

extern "C" int YBHCRS(void* common, void* state, void* table_control);

namespace ybrw::layout {

// The phase state block's bytes the phase reads and writes.
struct FitStateBytes {
    static constexpr size_t kSecondComponent = 0x109;   // "3" once indicator data went to that component
    static constexpr size_t kExitStatement = 0x131;
    static constexpr size_t kIndicatorText = 0x194;     // indicator data for the report data
    static constexpr size_t kComponentIndicatorText = 0x19c;
    static constexpr size_t kPictureEscape = 0x1c1;
};

class FitPhase {
public:
    FitPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);
    void run();

    // At most this many OCCURS levels are followed by the page-fit test and
    // the indicator items; deeper ones are counted only.
    static constexpr int kDepthLimit = 4;

private:
    // page_fit_phase.cpp
    void report_pass();
    void define_letter(char letter, const std::string& value);
    bool comments() const { return common_.run_options.bytes[3] == '0'; }
    char state_byte(size_t offset) const { return char(reinterpret_cast<const unsigned char*>(&state_)[offset]); }
    // A switch of the state block is off at "0", and at binary zero where
    // the parameter phase left it unset.
    bool state_switch(size_t offset) const { return state_byte(offset) != '0' && state_byte(offset) != '\0'; }
    void set_state_byte(size_t offset, char c) { reinterpret_cast<unsigned char*>(&state_)[offset] = static_cast<unsigned char>(c); }
    I32& state_handle(size_t offset) { return *reinterpret_cast<I32*>(reinterpret_cast<unsigned char*>(&state_) + offset); }
    void group_line() { ch_.set_line_from_record(group_.group_line.bytes); }
    void save_report() {
        reports_.read(report_no_) = report_;
        reports_.write_back();
    }
    void save_group() {
        groups_.read(group_no_) = group_;
        groups_.write_back();
    }
    // Template pieces: a new area-B line, a label line in area A, a comment
    // line, or text that continues the line.
    void line(std::string_view text) { ch_.emit(text, 0); }
    void label(std::string_view text) { ch_.emit(text, 2); }
    void comment(std::string_view text) { ch_.emit(text, 3); }
    void more(std::string_view text) { ch_.emit(text, 1); }
    void number(int32_t n) { ch_.emit_number(n); }
    // The stored text at `handle` up to its next "?" (after passing over
    // `skip` parts), continuing the line.
    void stored_part(int32_t handle, int skip = 0);
    // The stored item at `handle` (one word), continuing the line.
    void stored_item(int32_t handle);
    void begin_text(I32& text) { text.set(ch_.begin_capture(text.get())); }
    void end_text(I32& text);

    // page_fit_units.cpp
    void page_fit_group();
    void unit_test(int16_t unit_no);
    void scan_first_line(const EntryRecord& unit, int16_t unit_no);
    void entry_walk();
    void load_entry(int16_t n);
    void line_value_step(char kind, int32_t value);
    void multiple_line_values_step();
    void plain_line_step(char kind, int32_t value);
    void occurs_step();
    void stepped_depending_lines(int32_t l, int32_t step);
    void presence_test(int negation);
    void presence_term(char kind, int32_t condition, int16_t alternative, int negation);
    void subscript_list();
    void count_setting(int32_t value, bool jump);
    void pending_adjustment();
    void page_advance(char letter);
    struct Block {
        int16_t level = 0;          // 0 = no block open
        int16_t end = 0, entry = 0;
        int32_t varying = 0;        // the VARYING statements of an OCCURS block
        bool count_fixed = false;   // an absolute line fixed %UCNT inside the block
        bool occurs = false;        // an OCCURS block, else a presence block
    };
    void open_block(bool occurs);
    void close_block();
    void push_depth(int32_t subscript, int16_t minimum, char identifier_counter);
    void pop_depth();

    // repeated_groups.cpp
    void repeated_group();
    void settle_count(int32_t line_limit);
    void column_walk();
    void repeat_data();
    void print_waiting();
    int32_t waiting_words() const { return waiting_words_ > 0 ? waiting_words_ : 1; }

    // indicator_data.cpp
    void indicator_data(char pass);
    void indicator_name_line(int k, int16_t entry_no, int16_t alternative);

    Channel ch_;
    PhaseCommonBlock& common_;
    PhaseStateBlock& state_;
    TableControlBlock& tcb_;
    Table<ReportFileRecord> files_;
    Table<ReportRecord> reports_;
    Table<GroupRecord> groups_;
    Table<EntryRecord> entries_;
    Table<LineRecord> lines_;
    Table<RepetitionRecord> repetitions_;
    Table<PositionRecord> positions_;
    Table<PresenceRecord> alternatives_;

    int16_t report_no_ = 0, file_no_ = 0, group_no_ = 0;
    ReportRecord report_{};
    ReportFileRecord file_{};
    GroupRecord group_{};
    // Per report: the most 4-byte words one REPEATED group keeps waiting,
    // whether a repeated group needs the line-size procedure, and the last
    // repeated group handled.
    int32_t waiting_words_ = 0;
    bool repeat_line_size_ = false;
    int16_t repeated_group_no_ = 0;
    int16_t repeat_count_ = 0, repeat_step_ = 0;  // the last repeated group's settled values

    // The page-fit test of one unit.
    int16_t unit_label_ = 0, unit_level_ = 0;
    char first_kind_ = '0';
    int32_t first_value_ = 0;
    bool has_relative_ = false, has_fixed_absolute_ = false;
    bool jumped_ = false;  // a GO TO %ULJ<unit> was generated
    int lines_seen_ = 0;
    // The unit's first line is LINE NEXT PAGE (its entry's first-line
    // kind); the LINE entries under it carry no kind of their own.
    bool unit_next_page_ = false;
    // With control headings repeated on each page: the entry whose present
    // LINE NEXT PAGE took the page into the count (0: none), so the test can
    // take it out again once the headings' advance has begun the page.
    int16_t next_page_entry_ = 0;
    void next_page_condition();
    int32_t pending_lines_ = 0;
    int skip_depth_ = 0;
    struct Depth {
        int32_t subscript = 0;
        int16_t minimum = 0;
        char identifier_counter = '0';
    };
    std::array<Depth, kDepthLimit> depths_{};
    int depth_ = 0, depth_overflow_ = 0;
    Block block_;
    std::vector<Block> outer_blocks_;
    // The entry in hand, with its repetition and line records (cleared when
    // it has none).
    int16_t entry_no_ = 0;
    EntryRecord entry_{};
    RepetitionRecord repetition_{};
    LineRecord line_{};
};

}  // namespace ybrw::layout
