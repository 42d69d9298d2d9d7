// The report data phase "RM" (entry YBHCRM) of the module YBRWDP: it writes
// the COBOL data descriptions that the generated report procedures and the
// rewritten report statements use, and chooses the next phase.
//
// One `DataPhase` object per call holds the three blocks and the working
// state; its steps live in one file per concern:
//   main_line.cpp       YBHCRM, the main line, reading a report, the next phase
//   item_writer.cpp     levels, control items, binary pictures, fillers
//   program_items.cpp   %UWSDA: the program-wide items, edit work fields, function items
//   print_lines.cpp     the print-line records of every group (%URDA, %UCLD)
//   fields.cpp          field descriptions, edit tables, group indicate items
//   control_area.cpp    each report's control area and its sum counters
//   file_items.cpp      report file control blocks, first-page switches, file name literals
//   file_entries.cpp    the FD and SELECT entries put back, report files' %GREC records
//   merging.cpp         line merging and the GLOBAL entries of the file assignment table
// The dispatcher YBRWDP is in dispatcher.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "precompiler/common/channel.h"
#include "precompiler/common/phase_blocks.h"

extern "C" int YBRWDP(void* common, void* state, void* table_control);
extern "C" int YBHCRM(void* common, void* state, void* table_control);

namespace ybrw::data {

// The options of the common and phase state blocks that the phase reads,
// by their offsets in the blocks.
struct Options {
    char comment_suppression;   // common +0x97: "0" = comment lines are written
    char trace_level;           // common +0x98
    int16_t nesting_level;      // state +0xe0
    int16_t binary_digit_limit; // state +0xe2: digits a 4-byte binary item holds
    char second_component;      // state +0x109
    char sp_component;          // state +0x10a
    char redefinition_target;   // state +0x114: "0" = REDEFINES names the previous item
    char double_byte;           // state +0x116
    char error_routine;         // state +0x119
    char target_compiler;       // state +0x11a
    char decimal_comma;         // state +0x124
    char default_sign;          // state +0x125
    char name_prefix;           // state +0x130
    char carriage_position;     // state +0x132: "1" = %GCCC ahead of %GCDE
    char picture_escape;        // state +0x1c1
    char file_print;            // state +0x1e6
    static Options from(const PhaseCommonBlock& common, const PhaseStateBlock& state);
};
inline constexpr size_t kSubscriptsDeclared = 0xf6;  // state: highest DATA-SUB-n declared in the run

// The phase's state kept between calls of the module: the stored texts that
// collect edit tables and function items and the GLOBAL report file blocks
// of a program (0 once they are put out and released: the next program's
// capture starts a new text).
struct KeptTexts {
    int32_t edit_tables = 0;
    int32_t global_files = 0;
};

// One open repeat group or field group of a print line.
struct RepeatGroup {
    int16_t closing_level = 0;
    int16_t occurrences = 0;
    int16_t step = 0;
    int16_t start = 0;
    int16_t relative_depth = 0;
    bool raised_base = false;
};
inline constexpr int kRepeatLimit = 5;
inline constexpr int kHighestLevel = 49;

// The working values of the line in hand (print_lines.cpp).
struct LineWork {
    int16_t entry = 0;              // the line's entry
    int32_t name = 0;               // the line entry's data-name
    int16_t level = 0, depth = 0;   // level number and item depth of the line's entry
    int32_t identifier = 0;         // the line's source line, six digits
    int16_t right_edge = 0;
    bool over_buffer = false;       // printed through the common line buffer
    int16_t layer = 0, copy = 0;
    bool further_layer = false, named_item = false;
    int16_t column = 0;             // next free position, from 1
    int16_t pending_occurs = 0;
    std::array<RepeatGroup, kRepeatLimit> stack{};
    int stack_size = 0;
};

class DataPhase {
public:
    DataPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);
    void run();

private:
    // Main line (main_line.cpp).
    void read_report();
    int32_t control_area_pass();
    void choose_next_phase();
    void define_text(char letter, const std::string& value) { ch_.define_letter(letter, value); }
    void define_number(char letter, int32_t n) { ch_.define_number(letter, n); }
    int32_t resume(I32& handle);
    void resume_data();
    void end_capture() { ch_.end_capture(); }
    static KeptTexts& kept();

    // Item writer (item_writer.cpp).
    void write_level(int relative);
    void control_item(int relative, const std::string& name, int size, int32_t value = 0);
    void binary_picture(int size, int32_t value);
    void low_values_filler(int relative, int size);
    void filler(int relative, int size);
    void record_header(const std::string& name, bool global);
    void literal_value(const std::string& value);
    void area_a(const std::string& text) { ch_.emit(text, zeltq2rt::line_kind::kAreaA); }
    void area_b(const std::string& text) { ch_.emit(text, zeltq2rt::line_kind::kAreaB); }
    void more(const std::string& text) { ch_.emit(text); }
    void number(int32_t n) { ch_.emit_number(n); }

    // Program-wide items (program_items.cpp).
    void first_half();
    void second_half();
    void chosen_file_items();
    int16_t global_report_copies();
    void usage_check();
    void argument_items();
    void counter_names();
    void native_save_words();
    void edit_work_fields();
    void function_items();
    int argument_length();

    // Print lines (print_lines.cpp).
    void print_line_pass();
    void read_entry();
    void write_group(const GroupRecord& group, int16_t group_number);
    void write_line();
    void reread_line_entry();
    void open_line_record();
    void control_words();
    void named_one_field_line();
    void line_identifier();
    void line_name();
    void pad_record(bool between_copies);
    bool records_padded();
    void defer_to_next_layer();
    void skip_subordinates(bool clear_offsets);
    void widen_work_field();
    void write_line_items();
    void line_end();
    int relative_level() const;
    void place_entry();
    int enclosing_occurrence_end() const;
    bool holds_layer();
    bool holds_placed_field();
    void field_name();
    bool push_repeat(const RepeatGroup& group);
    void open_repeat_group();
    bool field_group_required();
    void open_field_group();
    void close_repeat_groups();
    void occurrence_by_occurrence();
    void style_entry_record();
    void common_line_record();

    // Fields (fields.cpp).
    void sign_clause(char sign_kind);
    static bool double_byte(const EntryRecord& e);
    static bool report_writer_symbols(const std::string& picture);
    char edi_letter() const;
    // Writes the PICTURE and the clauses of field `e`; true when the item
    // takes one column less than the field prints (two sign characters).
    bool field_description(const EntryRecord& e);
    bool double_byte_literal(int32_t handle);
    void group_indicate_item();
    std::vector<int> picture_elements(const EntryRecord& e);
    void edit_table(const EntryRecord& e, int16_t entry_number);

    // Control area and sum counters (control_area.cpp).
    int match_size(int total) const;
    void alignment_filler();
    void control_area();
    void handler_block(int at);
    void control_items();
    bool control_length_constant(const ControlRecord& control, int i);
    void kept_values(int values, int16_t base, int count);
    std::vector<std::string> control_words(const ControlRecord& control);
    bool plain_control(const ControlRecord& control);
    void date_time_items();
    void sum_counters();
    void sum_round(bool second);
    void counters_of(char kind, bool second, int16_t group_number, int16_t control_number, int16_t multiple);
    void write_counter(const SumRecord& s, char kind, bool second, int16_t multiple);

    // Report file items (file_items.cpp).
    void file_name_literals();
    void file_character(const std::string& size, const std::string& value);
    void report_file_items();

    // FD and SELECT entries (file_entries.cpp).
    void file_entries();
    std::vector<int32_t> pieces_of(int32_t text);
    void refill(int32_t piece, int32_t rewritten);
    int16_t file_named(const std::string& name);
    int16_t file_of_select(int16_t ordinal);
    void fd_piece(int32_t piece);
    void handler_file_diagnostics(const ReportFileRecord& file);
    void copy_fd_clauses();
    void report_file_record(const ReportFileRecord& file, int16_t f);
    void select_entries();
    void select_clauses();
    void select_operands_dropped();
    std::string word_here();
    std::string word_after();
    bool literal_here();
    void pass_word();

    // Merging and GLOBAL entries (merging.cpp).
    int16_t next_line_start(int16_t& cursor, bool& mergeable);
    void widen_file_line(int16_t width);
    void set_merge_state(int16_t entry, char state, int16_t width);
    void merge_lines();
    void append_assignment(const std::string& name, char break_copy, int16_t kind);
    void register_global_report();
    void register_global_group(const GroupRecord& group);
    void link_use_global(int16_t group_number);

    bool is_global_report() const { return report_.global.get() != 0; }

    PhaseCommonBlock& common_;
    PhaseStateBlock& state_;
    TableControlBlock& tcb_;
    Channel ch_;
    Options opt_;
    Table<ReportFileRecord> files_;
    Table<ReportRecord> reports_;
    Table<ControlRecord> controls_;
    Table<GroupRecord> groups_;
    Table<LineRecord> lines_;
    Table<EntryRecord> entries_;
    Table<RepetitionRecord> repetitions_;
    Table<PositionRecord> positions_;
    Table<SumRecord> sums_;
    Table<FunctionClauseRecord> functions_;
    Table<AssignmentRecord> assignments_;

    // Item writer state.
    int level_base_ = 0;
    bool value_switch_off_ = false;  // the value switch "1": no VALUE clauses
    int32_t running_length_ = 0;     // bytes declared so far in the area in hand

    // The report in hand and what the phase notes per report.
    ReportRecord report_{};
    int16_t report_number_ = 0;
    bool no_handler_file_ = false;
    int16_t group_indicate_length_ = 0;
    std::map<int16_t, int16_t> indicate_lengths_;  // report -> bytes of its group indicate items
    int32_t sum_area_ = 0;
    std::vector<int> sized_controls_;  // tested controls whose value areas take their own length

    // The print-line pass.
    int16_t widest_work_field_ = 0;
    int16_t redefinition_counter_ = 0;
    int16_t repeat_step_ = 0;        // of the group in hand
    LineWork line_;
    EntryRecord cur_{};              // the entry in hand
    int16_t cur_no_ = 0, cursor_ = 0, previous_entry_ = 0;
    bool first_pass_ = false;        // entries read now get their side records
    RepetitionRecord rep_{};         // its repetition record (an empty one without)
};

// A number as decimal digits.
std::string digits(int32_t n);

}  // namespace ybrw::data
