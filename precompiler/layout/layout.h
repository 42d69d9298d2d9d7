// The layout phase "RL" (entry YBHCRL) of the layout module: it walks every
// report of the source program, every group of each report and every entry
// of each group, checks the LINE, COLUMN and PAGE clauses, fills in
// positions, sizes and page regions, makes the sum-table records and the
// generated control footings, and chooses the next phase.
//
// One `Phase` object per call holds the three blocks and the working state;
// its steps live in one file per concern:
//   main_line.cpp        YBHCRL, the main line, the report pass, the group pass
//   page_regions.cpp     page-region defaults, heading and footing placement
//   group_checks.cpp     the 01 entry's checks, the 01 LINE split, GROUP INDICATE, ROUNDED
//   entry_pass.cpp       the steps of one entry and the completion of elementary entries
//   level_contexts.cpp   group items: open, add, close; the group level stack
//   lines.cpp            LINE clauses, line preparation, line entries, line close, line chains
//   sum_records.cpp      sum-table records, generated %USCT counters, control footings
// The dispatcher YBRWTB is in dispatcher.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/layout/channel.h"
#include "precompiler/layout/picture.h"
#include "precompiler/layout/style_request.h"

extern "C" int YBRWTB(void* common, void* state, void* table_control);
extern "C" int YBHCRL(void* common, void* state, void* table_control);

namespace ybrw::layout {

// One line on standard output (the phase traces and the dispatcher's lines).
void console_line(const std::string& text);

// The options of the phase state block that the layout phase reads (the
// report phases' names over the front end's bytes).
struct Options {
    char report_writer_switch;  // +0x108: "2" admits < and L
    char double_byte;           // +0x116: "0" = double-byte pictures are rewritten
    char compatibility;         // +0x117: not "0" = line chains of the older dialect
    char flagging;              // +0x11b: digit
    char decimal_comma;         // +0x124: not "0" = DECIMAL-POINT IS COMMA
    char default_sign;          // +0x125: digit
    char currency;              // +0x12e
    static Options from(const PhaseStateBlock& state);
};

// Group types.
enum GroupType : int16_t {
    kDE = 1, kCH = 2, kCF = 3, kPH = 4, kPF = 5, kRH = 6, kRF = 7,
    kSH = 8, kSF = 9, kFH = 10, kFF = 11, kFN = 12,  // generated for styles
};
// The two-letter codes of group types 1 to 12, for diagnostic inserts and
// generated names.
std::string group_type_code(int type);

// The `level context` of one open group item (the record of the group level
// stack, a table block of the phase's own with 52-byte records).
struct LevelContext {
    int16_t level = 0;          // 0 = no item open
    int16_t entry = 0;
    int32_t data_size = 0;
    int16_t start = 0, end = 0, fixed_end = 0, variable = 0;
    int16_t column_offset = 0, line_count = 0;
    int16_t conditional_level = 0, depending_level = 0;
    int16_t spacing_total = 0, next_level = 0;
    int16_t slack_total = 0;    // size slack of the always-printed fields
    char repetition_mark = '0';
    char first_child_kind = '0';
    char holds_sums = '0';
    char sign_kind = '0';
    char leading_sign = '0', trailing_sign = '0';  // the sign characters of sign kind "5"
    char blank_when_zero = '0';
    char run_time_positions = '0';
    char enclosing = '0';
    char page_state = '0';
    char code_switch = '0';
    char has_fixed_offsets = '0';
    char column_kind_copy = '0';
    char first_line_kind = '0';
    char page_fit[3] = {'0', '0', '0'};
    char printable = '0';
    char moved = '0';
    char floating = '0';        // relative columns follow a place known only at run time
    char style_started = '0';   // a style was begun for the item: its end is due
    char varying_bytes = '0';   // some uncounted bytes (codes) in it may be left out at run time
};
static_assert(sizeof(LevelContext) <= 52, "a level context fits the 52-byte stack record");
inline constexpr int16_t kLevelContextRecord = 52;

// A width or position held in 16 bits: a sum past the range stays at its
// end (far past any LINE LIMIT, which the line close then reports) instead
// of wrapping to a small or negative width.
inline int16_t width16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }
inline constexpr int kSavedContextLimit = 23;
inline constexpr int kRepetitionLevels = 4;

// Counters of one report for its page regions (cleared at each report).
struct ReportCounters {
    int16_t page_heading_end = 0, footing_default = 0, report_heading_end = 0;
    int16_t rf_end_line = 0, rf_first_value = 0;
    char rf_first_kind = '0';
    int16_t deepest_line = 0;
    int16_t page_footing_end = 0;  // the last line of the PAGE FOOTING (0: none)
    int32_t rh_line = 0, rf_line = 0;  // source lines of the RH and RF 01 entries (record order)
};

// Working block of one group (cleared at each group).
struct GroupWork {
    int16_t open_line_level = 0;   // level of the entry that holds the open LINE, 0 = between lines
    int16_t line_number = 0;       // entry line table record of the open line
    int16_t line_stack_depth = 0;  // saved contexts when the line opened
    int16_t repetition_end = 0;    // where the record of a field repeated with STEP ends on the open line
    int32_t line_source = 0;       // source line of the open line (record order)
    bool line_closed = false;      // a line of the group has been closed
    bool next_page = false;        // the group's first line is on the next page
    bool named_field = false, overlap = false, kind3 = false;
    int16_t columns_on_line = 0;
    int16_t repetition_depth = 0;  // open repetition levels (at most four)
    int16_t varying_levels = 0;    // open levels with a counter name or VARYING list
    int16_t usub_number = 0, umod_number = 0;
    struct Level {
        int16_t level = 0, occurs = 0, record = 0, entry = 0;
        char kind = '0';
        int32_t counter_name = 0, varying_list = 0;  // as the repetition record had them at the open
        int32_t counter_list = 0;                    // counters the subscripts of the level need (VARYING form)
        bool identifier_counter_made = false, counted_varying = false;
        std::map<int16_t, int16_t> literal_counters;  // literal subscript -> its %USUB number
        std::set<std::string> identifier_counters;    // data-name subscripts with a counter entry
    };
    std::array<Level, kRepetitionLevels> repetitions{};
    int16_t next_entry = 0, next_level = 99;
    bool blank_when_zero_pending = false;
    int16_t operand_list_position = 0;
    bool advance_switch = false;
    int16_t line_size_level = 0;
    int16_t region_end = 0;        // last line a body group may use
    int16_t closed_slack = 0;      // size slack of the group item closed last
    int16_t closed_enclosing = 0;  // its bytes that take no print column
    bool closed_varying_bytes = false;  // some of them may be left out at run time
    bool conditional_items = false;  // an entry of the group has a presence condition
    int16_t last_separator = 0;    // the EDI element separator entry inserted last
    bool first_line_next_page = false, first_line_added = false;
    char line_escape_mode = '0';   // codes on the open line: "1" escape forms, "2" printer codes, "3" both
};

// Per-entry working state (cleared at each entry).
struct EntryWork {
    PictureCounts picture;
    int16_t slack = 0;
    int16_t reset_control = 0;
    int16_t computed_column = 0;
    int16_t enclosing_width = 0;
    int16_t spacing = 0;
    char column_kind_copy = '0';
    bool has_repetition = false;
    int16_t occurs = 0, occurs_minimum = 0, step = 0;
    bool depending = false;
    bool blank_when_zero_pending = false;
    int32_t generated_sum_name = 0;  // the name a SUM counter entry gives its counter
    bool first_on_line = false;      // the entry set its line's first column
    bool sum_counter = false;        // a SUM counter entry (content kind 3)
    char step_kind = '0';            // the STEP form the analysis read
    bool sum_expanded = false;       // the SUM list was checked against the repetitions
    int16_t owner = 0;               // its counter's owner: the group, or minus the reset control
};

class Phase {
public:
    Phase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);
    void run();

    // --- used across the phase's files -----------------------------------
    Channel ch;
    PhaseCommonBlock& common;
    TableControlBlock& tcb;
    Options opt;
    Table<ReportFileRecord> files;
    Table<ReportRecord> reports;
    Table<ControlRecord> controls;
    Table<GroupRecord> groups;
    Table<LineRecord> lines;
    Table<EntryRecord> entries;
    Table<RepetitionRecord> repetitions;
    Table<PositionRecord> positions;
    Table<SumRecord> sums;
    Table<FunctionRecord> functions;
    Table<OperandListRecord> operand_lists;
    Table<StyleRecord> styles;
    Table<FunctionClauseRecord> function_clauses;
    Table<PresenceRecord> presence;

    // The current report, file and group, as numbers and as copies of
    // their records (the table blocks hold one current record each, and
    // the phase reads others in between).
    int16_t report_no = 0, file_no = 0, group_no = 0;
    ReportRecord report{};
    ReportFileRecord file{};
    GroupRecord group{};
    int16_t largest_record_width = 0;
    int16_t last_group = 0;  // the last group of the current report's chain
    std::array<int32_t, kRepetitionLevels> subscript_names{};
    int32_t edi_element_literal = 0, edi_component_literal = 0;
    int16_t running_function = 0;
    ReportCounters rc;
    GroupWork gw;
    EntryWork ew;
    LevelContext ctx;
    int16_t saved_contexts = 0;

    bool tracing_groups() const { return common.run_options.bytes[runopt::kTraceLevel] > '1'; }
    bool compatibility() const { return opt.compatibility != '0'; }
    bool flagging_above(char digit) const { return opt.flagging > digit; }
    // The report is an EDI message (a standard letter, blank or "0" for none).
    bool edi_report() const {
        return report.format_letter != ' ' && report.format_letter != '0' && report.format_letter != '\0';
    }

    // Reading and writing the current records by number.
    void save_report() {
        reports.read(report_no) = report;
        reports.write_back();
    }
    void save_group() {
        groups.read(group_no) = group;
        groups.write_back();
    }
    void save_file() {
        files.read(file_no) = file;
        files.write_back();
    }

    // main_line.cpp
    void report_pass();
    void group_pass();
    void emit_literal_character(char c);
    GroupRecord blank_group();
    std::unordered_set<std::string> group_names;  // 01 names of the current report

    // page_regions.cpp
    void place_group();
    void complete_page_regions();
    void group_line_check();

    // group_checks.cpp
    void group_entry_checks(EntryRecord& e, int16_t entry_no);
    void split_first_entry(EntryRecord& e, int16_t entry_no);
    void clear_content_switches(EntryRecord& e);
    void group_indicate_check(EntryRecord& e);
    void rounded_check(EntryRecord& e);

    // entry_pass.cpp
    void entry_pass();
    void complete_elementary(EntryRecord& e, int16_t entry_no);
    void variable_size_decision(EntryRecord& e, int16_t entry_no);
    void analyse_picture(EntryRecord& e);
    // The number of LINE values of the entry's line (0: one value).
    int16_t line_values(const EntryRecord& e);
    void end_group_items();
    void wrap_check(EntryRecord& e);
    bool fits_before_wrap(const EntryRecord& e, int32_t offset, int16_t size);
    // A WRAP column of a line record: the column, or 0 when a data item
    // gives it (a handle in the high half).
    static int16_t wrap_column(const I32& field) {
        const uint32_t v = static_cast<uint32_t>(field.get());
        return v >> 16 == 0 ? static_cast<int16_t>(v) : int16_t(0);
    }

    // repetitions.cpp
    void check_step(RepetitionRecord& r, char step_kind);
    bool line_went_down(const EntryRecord& e);
    void fixed_line_steps(const EntryRecord& e, RepetitionRecord& r);
    void check_step_size(EntryRecord& e);
    int32_t widest_inner_repetition(const EntryRecord& e, int16_t entry_no);
    void place_narrow_repetition(const EntryRecord& e, int16_t entry_no);
    void varying_step(const EntryRecord& e, RepetitionRecord& r);
    void open_repetition_level(EntryRecord& e, int16_t entry_no);
    void close_repetition_level(EntryRecord& e);
    bool places_subscripted(const EntryRecord& e) const;
    void open_places_level(const EntryRecord& e, int16_t entry_no);
    void close_places_level(const EntryRecord& e);
    std::vector<std::pair<std::string, std::string>> varying_names(int32_t list);
    void check_enclosing_counters(RepetitionRecord& r, int16_t depth, const unsigned char entry_line[4]);
    void record_counter_names(const RepetitionRecord& r);
    void build_statement_list(RepetitionRecord& r);
    void statement(const char* verb, const std::string& name);
    void compute(const std::string& name, bool add_to_itself);
    void add_to_list(I32& list, const std::string& name);
    bool list_holds(int32_t list, const std::string& name);

    // styles.cpp
    bool styles_requested() const;
    void start_styles();
    void request_deferred();
    void new_style_file();
    void call_style_service(const unsigned char* source_line);
    void printer_file_statement();
    int16_t style_link_of_file() const;
    void file_style(bool begin);
    void report_style(bool begin);
    void finish_file_styles();
    void install_printer_routine();
    void mark_file_lines();
    int file_group_bits() const;
    void add_file_group_bit(int bit);
    void clear_entry(EntryRecord& e);
    bool generated_group(int16_t type, int16_t link, int16_t fallback);
    void make_generated_group(int16_t type, int16_t first_entry);
    void style_names(int16_t link);
    // Appends one code entry per piece of codes (calling the service again
    // while it has more output) at `level`, the last followed by `next`.
    void append_code_entries(const EntryRecord& owner, char kind, int16_t level, int16_t next, int16_t next_level);
    void begin_item_codes(EntryRecord& e);
    void move_codes_to_first_field(const EntryRecord& item, int16_t code_no, int16_t first);
    bool end_item_codes();
    void split_elementary_entry(EntryRecord& e, int16_t entry_no);
    void store_codes(EntryRecord& e, int16_t link, bool inside_line);
    bool file_escape_ = false;  // an escape-form code was stored for the current file
    bool escape_noted_ = false; // 358 is issued once per run
    // A styled entry with a COLUMN list split into its item and the field:
    // the field (to be multiplied), the style and the item's level, which
    // every place after the first takes back, so that each place prints
    // between codes of its own.
    int16_t noted_style_entry_ = 0, noted_style_link_ = 0, noted_style_level_ = 0;
    // ... and the item's PRESENT WHEN or ABSENT WHEN, which every place
    // holds as the first place does inside the item.
    int32_t noted_condition_ = 0;
    char noted_condition_kind_ = '0', noted_conditional_entry_ = '0';
    bool varying_codes_below(const EntryRecord& e, int16_t no);
    std::vector<std::string> operand_tokens(int32_t operand);

    // multiples.cpp
    int32_t places_unfit(const EntryRecord& e, int32_t n);
    void check_sum_list(EntryRecord& e);
    void check_alternative_lists(EntryRecord& e);
    int32_t place_operand(EntryRecord& e, int32_t operand, int place, int places);
    void measure_place_literal(EntryRecord& e, const PositionRecord& element, bool first);
    void drop_occurrences(EntryRecord& e);
    int16_t place_alternatives(const EntryRecord& place, int16_t first, int place_index, int places);
    void multiply_entry(EntryRecord& e, int16_t entry_no);
    void drop_counter_name(EntryRecord& e);
    int16_t deal_sum_operands(EntryRecord& e, int places);
    void place_counter(EntryRecord& place, int16_t place_no, int16_t original_sum, int place_index, int16_t per_place);
    void clear_repetition(EntryRecord& e);
    void step_column_list(EntryRecord& e);
    void insert_separator(EntryRecord& e, int16_t entry_no);
    // Double-byte fields are enclosed when the run has shift characters.
    bool encloses(const EntryRecord& e) const {
        return (e.display1 == '1' || e.display1 == '2') && common.shift_out != '0' && common.shift_out != 0;
    }
    void enclose_field(EntryRecord& e, int16_t entry_no);
    void split_enclosed_entry(EntryRecord& e, int16_t entry_no);
    void function_layout(const EntryRecord& e);

    // edi.cpp
    template <typename Pieces>
    void condition(EntryRecord& e, char kind, Pieces pieces);
    void edi_repetition_end(EntryRecord& e, RepetitionRecord& r);
    void combine_alternatives(EntryRecord& e);
    // An entry printed at several places: a column list, or an OCCURS over
    // a list of operands (values, or the operands of a SUM counter).
    bool multiplied(const EntryRecord& e) const {
        const bool operand_list = e.list_content != '0' || (ew.sum_counter && e.function_count.get() > 1);
        return e.occurrence_copy == '0' &&
               (e.column_count.get() != 0 || (operand_list && ew.has_repetition && ew.occurs > 1));
    }

    // subscripts.cpp
    void subscript_operands(EntryRecord& e);
    void subscript_alternatives(EntryRecord& e);
    void subscript_function_operands(const EntryRecord& e);
    bool operands_subscripted(const EntryRecord& e) const {
        return report.allow_automatic_varying != '0' && (e.content_kind == '3' || e.content_kind > '4') &&
               gw.repetition_depth > 0 && gw.varying_levels < gw.repetition_depth && e.style_entry.get() == 0;
    }
    int32_t subscripted_operand(int32_t operand);
    void subscript_list();
    bool subscript_noted_ = false;  // 205 is issued once per run
    I32 subscript_line_{};          // source line of the entry whose operands are subscripted

    // level_contexts.cpp
    void open_group_item(EntryRecord& e, int16_t entry_no);
    void add_to_context(EntryRecord& e, bool group_item);
    void spacing_allowance(const EntryRecord& e);
    void close_group_item(int16_t entry_no);
    void line_page_fit_mark(EntryRecord& e);
    // An entry's OCCURS as the arithmetic of its extent needs it.
    struct Repeat {
        int16_t occurs = 0, minimum = 0, step = 0;
        bool depending = false;
    };
    Repeat repeat_of(const EntryRecord& e);
    void accumulate(int32_t end, int32_t used_end, int32_t trailing, bool absolute, bool fixed, const Repeat& rep);

    // lines.cpp
    void line_step(EntryRecord& e, int16_t entry_no);
    void line_preparation(EntryRecord& e);
    // `lines_held`: the print lines of the entry (an item's, times its OCCURS).
    void line_entry_step(EntryRecord& e, int16_t entry_no, int16_t lines_held);
    bool record_width_field(const EntryRecord& e);
    bool repeated_beyond_line_size() const;
    int32_t line_position(const LineRecord& line);
    void close_line(EntryRecord& e, bool group_item);
    void run_time_line_positions(LineRecord& line);
    void new_empty_line(EntryRecord& e);
    // Takes the entries from `first` on into the line of `e`; returns the
    // field level when entries were taken, else 0.
    int16_t take_following_entries(EntryRecord& e, int16_t entry_no, int16_t first);
    int16_t shift_item(int16_t item, int16_t shift, int16_t& old_next_level);
    void split_line_entry(EntryRecord& e, int16_t entry_no);
    void split_repeated_condition(EntryRecord& e, int16_t entry_no);
    // The older dialect's LINE met inside an open line: closes the line and
    // puts the entry beside it; false when no line item could be closed.
    bool new_line_inside_line(EntryRecord& e, int16_t entry_no);
    // Appends `s` as the subordinate that takes the field of entry `e` (which
    // becomes a group item and loses the field); its number.
    int16_t split_off(EntryRecord& e, int16_t entry_no, const EntryRecord& s);
    void check_line_list(LineRecord& line);
    void make_line_plus_one(LineRecord& line);

    // sum_records.cpp
    void sum_counter_entry(EntryRecord& e, int16_t entry_no);
    void entry_sum_record(EntryRecord& e, int16_t entry_no);
    void generated_counters(EntryRecord& e, int16_t entry_no);
    void add_missing_control_footings();
    // The operand with subscripts after every generated counter name.
    int32_t counters_subscripted(int32_t operand);
    void fill_common_sum_fields(SumRecord& s, const EntryRecord& e, int16_t entry_no);

    // The group level stack: saved contexts of the outer group items.
    void push_context();
    void pop_context();

private:
    unsigned char stack_block_[kTableRecordOffset + kLevelContextRecord] = {};
    Table<unsigned char> stack_;
};

}  // namespace ybrw::layout
