// The report procedure phase "RO" (YBHCRO): the generated COBOL procedures of
// every report group, written through the source channel. One `ReportProcedures`
// object per phase call holds the three items, the tables and the working
// state; its members are spread over one file per concern:
//   ro_phase.cpp    the entry, the %-letters, the preamble, the report and group loops
//   ro_group.cpp    the group procedure frame and the switch tests
//   ro_shared.cpp   positioning call, NEXT GROUP, group indicators
//   ro_walk.cpp     the entry fetch and the group entry walk
//   ro_lines.cpp    page-fit tests, LINE positioning, line advance, fixed positions
//   ro_output.cpp   printing a line, positioning output, clearing fields, direct record write
//   ro_columns.cpp  COLUMN-COUNTER statements and the field count
//   ro_values.cpp   value statements, subscripts, value choice by occurrence, FUNCTION calls
//   ro_presence.cpp presence tests, multiple choices, copy counters
//   ro_levels.cpp   the level stack, occurrence loops, variable and wrapped fields
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "precompiler/codegen/codegen.h"

namespace ybrw::codegen::ro {

// One level of the level stack: an occurrence loop ("0"), a presence range
// ("1"), a column save ("2") or a copy set ("3").
struct Level {
    int16_t entry = 0;            // the entry that pushed it
    int16_t level_number = 0;     // that entry's level number
    int32_t extent = 0;
    int32_t count = 0;            // occurrences of a loop
    int16_t repetition = 0;       // the entry's repetition record
    int32_t counted_width = 0;    // the counted width at the push
    int32_t start_end = 0;        // the line's last column before the pushing entry
    bool start_in_counter = false; // that column is known at run time only, in COLUMN-COUNTER
    char column_kind = '0';
    char kind = '0';
    char line_switch = '0';
    char indicator_kind = '0';
    bool fixed_place = false;     // a loop across the line at a fixed place of its record
    int restore_slot = 0;         // %UCSV slot of the line counter before its own LINE (DEPENDING from 0)
    bool restore_flag = false;    // the slot before it keeps %RFLP as well
    int anchor = 0;               // first of the two %UCSV slots of a loop down the page over varying occurrences
};
// The level stack holds every level a group the layout accepts can open:
// at most 23 nested items below the 01 entry (more is refused, 203), each
// item and its elementary entries opening at most one level of each of the
// four kinds (occurrence loop, presence range, column save, copy set).
inline constexpr int kStackLevels = (23 + 2) * 4;

// A name of the report's own: a SUM counter (qualified by the report's name)
// or a named item of a print line (qualified by its line's record %UFD<n>).
struct OwnName {
    std::string name;
    int16_t sum = 0;         // its sum table record
    int16_t line_entry = 0;  // an item's line entry; 0 for a counter
    int16_t field_entry = 0; // a repeated item named by its field %UFD<n>; -1: no field
    bool dropped = false;    // the name of a counter at several places, dropped: names nothing
};

// The working state of one group procedure: cleared when the frame starts.
struct GroupState {
    // frame
    int switch_tests = 0;          // +1 USE procedure, +2 presence condition of the first entry
    bool resume_at_y = false;
    bool first_line_positioned = false;
    bool first_line_flag_after_reset = false;  // "MOVE 2 TO %RFLP" follows the conditional resets
    // walk
    int16_t next_to_fetch = 0;
    int32_t item_size = 0;
    char line_number_kind = '0';
    int32_t line_value = 0;        // the current LINE number (or the list position before the first)
    int16_t line_level = 0;        // 0 = no line open
    int16_t line_entry = 0;
    int32_t line_image_name = 0;
    int16_t merge_head = 0;        // line entry of the merged record the current line belongs to
    int16_t line_origin = 0;
    int32_t line_right_end = 0;
    int32_t counted_width = 0;
    int16_t line_number_count = 0;
    int16_t line_number_index = 0;
    char first_line_kind = '0';
    char merge_state_at_first = '0';
    bool column_mode = false;
    bool depending_end_set = false;  // COLUMN-COUNTER holds the end of the DEPENDING occurrences just printed
    bool entry_after_depending = false;  // the entry being walked follows such occurrences directly
    bool codes_counted = false;    // the line placed by the column counter counted codes in %UFCT
    int16_t count_level = 0;
    char waiting_fit = '0';        // page-fit mark of a test still to write
    int16_t pending_fit_level = 0;
    int32_t pending_fit_depth = 0;
    bool pending_fit = false;
    std::array<Level, kStackLevels> levels{};
    int open_loops = 0;            // may count past the stored levels
    std::string kinds;             // kind of every open level, stored or not ("C": a copy set with a counter)
    int occurrence_depth = 0;
    std::array<int32_t, kStackLevels + 1> subscripts{};    // counter name per depth (1-based)
    std::array<int32_t, kStackLevels + 1> depth_counts{};  // occurrence count per depth
    int unsubscripted = 0;
    int column_offsets = 0;
    int copy_number = 0;
    int copy_set_size = 0;
    int16_t copy_repetition = 0;
    int16_t copy_first = 0;  // entry number of the set's first copy (its indicator is the set's)
    int save_slot = 0;
    bool capture_played = false;
    bool capture_requested = false;
    bool first_line_done = false;
    int16_t previous_line_level = 0;
    int32_t pending_advance = 0;
    int16_t first_line_entry = 0;
    int printed_lines = 0;
    bool control_break_advance = false;
    char no_counter_advance = '0';
    bool copy_adjust = false;
    bool force_subscripts = false;
    bool closing_on_save = false;  // the closing step ended on a level-1 column save
    // presence test in hand
    bool absent_adjust = false;
    bool inline_form = false;
};

class ReportProcedures {
public:
    ReportProcedures(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);
    void run();

    // ---- main line (ro_phase.cpp)
    void define_prefixes();
    void report_procedures();
    void record_handler_routines();

    // ---- group frame (ro_group.cpp)
    void group_procedure();
    void group_names();
    void entry_tests(int n);
    void use_procedure();
    void first_line_positioning();
    void summing_after_use();
    void closing_paragraphs();
    void switch_test(int value);

    // ---- shared pieces (ro_shared.cpp)
    void positioning_call();
    void next_group_handling();
    void indicator_setting();
    void occurrence_indicator_setting(char occurrence_copy, int16_t entry);
    void indicator_reset(int control);
    void multiple_footing_code();
    bool skip_next_group_of_lower_footings();
    void file_status_name();

    // ---- entry walk (ro_walk.cpp)
    void fetch_entry();
    void walk();
    void walk_entry();
    void close_levels();
    void close_line();
    void after_last_entry();
    void end_of_set();
    bool elementary() { return entry().next_level.get() <= entry().level.get(); }

    // ---- lines (ro_lines.cpp)
    void page_advance_clause();
    void page_advance_call();
    void page_fit_test();
    int32_t fit_line_number();
    int32_t first_number_of(const LineRecord& ln);
    void relative_fit_condition(int32_t line, bool repeated_set_end);
    void fit_head() { ch.area_b("IF %RPSN = 0 OR %RLCT NOT < "); }
    void position_line();
    int position_number(int k);
    void line_advance(int32_t n);
    void lower_anchors(int32_t n);
    void relative_step(int32_t n);
    void move_to_line(int32_t n);
    void advance_by(int32_t n);
    void move_to_last_detail_plus(int32_t n);
    void fixed_group_position();
    void size_statements();

    // ---- output (ro_output.cpp)
    void print_line();
    void positioning_output();
    void line_image_name();
    void record_item(int32_t name);
    void field_image_name();
    void line_source();
    void column_size();
    void record_target();
    void record_past_byte_count();
    void handler_call();
    void repeated_group_call();
    void clear_fields();
    void direct_record_write();

    // ---- columns (ro_columns.cpp)
    int32_t column_statements();
    void field_count();

    // ---- values (ro_values.cpp)
    void value();
    void value_statement(char kind, int32_t operand);
    void source(int32_t operand);
    void operand_text(int32_t operand, bool control_numbers);
    void qualified_tokens(bool control_numbers);
    void collect_own_names();
    const OwnName* own_name(const std::string& token);
    void target();
    void size_error_action(char mode, int32_t literal);
    void subscripts_for(int depth, bool control_number = true);
    void function_call();
    void argument_preparation(int16_t f, const FunctionClauseRecord& call, int& arguments);
    void start_arguments(const FunctionClauseRecord& call);
    std::string next_argument();
    void computed_argument(const std::string& name);

    // ---- presence (ro_presence.cpp)
    void presence_test();
    void condition_test(char kind, int32_t value, bool inverted, int alternative);
    void byte_count_adjust(bool choice, int32_t alternative_size);
    void value_choice();
    void alternative_value();
    void copy_counter_setting();
    static bool kind_inverts(char kind, int32_t value);

    // ---- level stack, loops, variable fields (ro_levels.cpp)
    void push_level(char kind);
    void column_setting();
    void open_loop();
    void close_loop(const Level& l);
    bool variable_occurrences();
    void anchored_record(const Level& l);
    void loop_exit_lines(const Level& l, int32_t w, bool early_exit);
    void fixed_loop_end(const Level& l);
    void close_presence_range(const Level& l);
    void close_copy_set();
    void column_save(const Level& l);
    void pop_level();
    void drop_level();
    Level* innermost();
    void append_varying_piece(int32_t list, int piece);
    void field_move();
    void length_moves();
    void wrapped_field_call();

    // ---- record shortcuts
    ReportRecord& report() { return reports.rec(); }
    ReportFileRecord& file() { return files.rec(); }
    GroupRecord& group() { return groups.rec(); }
    EntryRecord& entry() { return entries.rec(); }
    LineRecord& line() { return lines.rec(); }
    RepetitionRecord& repetition() { return repetitions.rec(); }
    int16_t entry_number() const { return entries.current(); }
    int16_t group_number() const { return groups.current(); }
    bool line_open() const { return g.line_level != 0; }
    void clear_line_record();
    void clear_repetition_record();
    void source_line_of_entry() { ch.source_line(uint32_t(entry().entry_line.get())); }

    PhaseCommonBlock& common;
    PhaseStateBlock& state;
    TableControlBlock& tcb;
    Channel ch;
    Options opt;
    Table<ReportRecord> reports;
    Table<ReportFileRecord> files;
    Table<GroupRecord> groups;
    Table<EntryRecord> entries;
    Table<LineRecord> lines;
    Table<RepetitionRecord> repetitions;
    Table<PresenceRecord> alternatives;
    Table<PositionRecord> values;
    Table<FunctionClauseRecord> function_calls;
    Table<ControlRecord> controls;
    Table<SumRecord> sums;

    bool report_changed = false;
    // the report's own names (ro_values.cpp), for report own_names_report
    int16_t own_names_report = -1;
    std::vector<OwnName> own_names;
    char page_advance_letter = 'N';
    GroupState g;
};

}  // namespace ybrw::codegen::ro
