// The sum and control-break phase "RN" (entry YBHCRN) of the layout module:
// it resolves the group names written after UPON, prepares the SUM operands
// (lookup, links, widened counters, the report and group switches, implicit
// UPON lists, path marks) and generates, per report, the SUM, reset and
// control-break code into six stored texts that the report procedures replay
// piece by piece.
//
//   sums_phase.cpp       YBHCRN, the main line, the six texts and their pieces
//   sums_upon.cpp        UPON names resolved to DETAIL groups, entries dropped
//   sums_operands.cpp    SUM operand preparation
//   sums_break_test.cpp  the control-break test paragraphs %RTCB to %RTCBX
//   sums_walk.cpp        the walk over a group's entries, path marks, the IF
//                        tests and occurrence loops around SUM statements
//   sums_statements.cpp  one operand added into one counter; rolling
//   sums_sections.cpp    cross-footing, summing between groups, resetting,
//                        general and UPON subtotalling
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/layout/channel.h"

extern "C" int YBHCRN(void* common, void* state, void* table_control);

namespace ybrw::layout {

// The label counters of the generated SUM code live as long as the process
// (one run): "%US<letter><n>" and "%U<n>MSP" labels stay unique over every
// source program of the run. 32-bit, so they never wrap. A new run of the
// process in the same address space (the tests) starts them afresh.
struct SumLabels {
    int32_t label = 1;  // next "%US" label
    int32_t skip = 0;   // last skip label "%U<n>MSP"
    int32_t level = 0;  // last level label "%UMC<n>" (from 0 for each source program)
};
SumLabels& sum_labels();
void reset_sum_labels();

// The options of the phase state block the sum phase reads.
struct SumOptions {
    int16_t segment_number;   // +0xd4: below 0 paragraphs, 0 sections, above 0 numbered sections
    char compatibility;       // +0x117
    char error_routine;       // +0x119
    char target_compiler;     // +0x11a
    char flagging;            // +0x11b
    char unstring;            // +0x11d: "0" controls restored by UNSTRING (kept: see the break test)
    char exit_statement;      // +0x131
    char routine_list;        // +0x133
    char file_print;          // +0x1e6
    static SumOptions from(const PhaseStateBlock& state);
};
inline constexpr size_t kRoutineListHandle = 0x1b4;  // phase state block: the routine list text

// The source line of a function entry (the layout phase keeps it there).
uint32_t function_line(const FunctionRecord& f);

class SumPhase {
public:
    SumPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);
    void run();

private:
    // sums_upon.cpp
    void resolve_upon_names();
    void drop_upon_entry(int16_t upon_no);
    std::string group_name(const GroupRecord& group);

    // sums_operands.cpp
    void prepare_operands();
    void prepare_group(int16_t group_no);
    bool names_report_group(const std::string& name);
    void prepare_function(int16_t function_no, GroupRecord& group, int16_t group_no);
    void not_an_item(int16_t function_no, GroupRecord& group);
    int16_t rolled_from(int16_t function_no, const GroupRecord& group);
    bool plain_counter(int16_t counter_no, bool unnamed);
    void roll_forward(int16_t function_no, int16_t item_no);
    void note_operand_width(int16_t counter_no, int16_t digits, int16_t decimals);
    void mark_decimal_counters();
    int16_t source_digits(const SumRecord& item);
    bool find_item(const std::string& name, int16_t in_report, bool qualified, int16_t& item_no);
    void widen(int16_t counter_no, const SumRecord& item);

    // sums_upon.cpp: implicit UPON lists
    void implicit_upon_list(int16_t function_no, const FunctionRecord& f);
    std::vector<std::string> operand_words(int32_t position);

    // sums_break_test.cpp
    void control_break_test();
    void break_routine_call(const char* word, int16_t tested);
    void routine_head(const std::string& routine);
    void length_argument(const ControlRecord& control, int16_t i);
    void control_name(const ControlRecord& control);
    void control_bytes(const ControlRecord& control);

    // sums_walk.cpp
    struct Walk {
        int16_t next = 0;      // the walk's next entry number (0: over)
        int16_t entry_no = 0;  // current entry (0: the walk is over)
        EntryRecord entry{};
        RepetitionRecord repetition{};
        int16_t level() const { return entry_no == 0 ? int16_t(0) : entry.level.get(); }
    };
    struct Open {  // an open condition (kind 1 to 6) or loop (kind 9)
        int kind;
        int16_t level;
        int32_t handle;
        int16_t entry_no;
        int32_t label;
    };
    void next_entry(Walk& w);
    void section_step(Walk& w, char EntryRecord::*mark);
    void settle(Walk& w, char EntryRecord::*mark);
    static bool conditional(const Walk& w);
    void mark_path(int16_t entry_no, bool cross_foot);
    void open_condition(char kind, int32_t handle, const EntryRecord& entry, int16_t entry_no);
    void close_condition();
    void open_loop(int16_t entry_no, const EntryRecord& entry, const RepetitionRecord& repetition);
    void close_loop();
    void close_top();
    void close_all();
    void close_loops_above(int16_t depth);
    void open_loops_for(const SumRecord& counter);
    void open_entry_scope(const Walk& w);
    RepetitionRecord repetition_of(const EntryRecord& entry);
    std::string section_letter() const;
    void section_label(int32_t n);
    void area_a_label(int32_t n);
    void stored_item(int32_t handle);
    void stored_text(int32_t handle, int part = 0);
    void collect_own_names();
    void condition_text(int32_t handle);

    // sums_statements.cpp
    enum class Added { written, held_back, nothing };
    Added add_operand(int16_t counter_no, int16_t function_no, const Walk* walk = nullptr);
    void generate_operand(const Walk* walk, int16_t list_start);
    void one_statement();
    void value_list(int16_t start);
    void counter_reference();
    void native_bounds_test();
    void counter_subscripts();
    void operand_subscripts();
    void size_error_action(char option);
    void overflow_propagation();
    void roll_forward(int16_t item_no);
    void loop_names(int16_t from, int16_t to);

    // sums_sections.cpp
    void cross_footing();
    bool cross_foot_pass(const GroupRecord& group);
    void count_down(int16_t counter_no);
    template <typename Each>
    void for_switched_groups(char GroupRecord::*flag, Each each);
    bool ready_below(const Walk& w, const GroupRecord& group, bool& pending);
    void summing_between();
    void conditional_resetting();
    void reset_counters(Walk& w);
    void reset_counter(const SumRecord& counter, int16_t entry_no);
    void general_subtotalling();
    void upon_subtotalling();
    void subtotal(int16_t function_no, const FunctionRecord& f);
    int16_t spread_levels(const SumRecord& counter);
    template <typename Visit>
    void functions_naming(int16_t item_no, Visit visit);
    bool in_range(const GroupRecord& group, int16_t function_no) const;
    void begin_section(int kind, I32& text, const char* comment);

    // A diagnostic at the line of the entry in hand (a fetch moves the
    // channel's line field to the token's line, so it is set each time).
    void diagnostic(int n, std::string_view insert1 = {}, std::string_view insert2 = {}) {
        ch_.set_line(diagnostic_line_);
        ch_.diagnostic(n, insert1, insert2);
    }
    // sums_phase.cpp
    void define_letter(char letter, const std::string& value);
    bool tracing() const { return common_.run_options.bytes[runopt::kTraceLevel] > '1'; }
    bool comments() const { return common_.run_options.bytes[3] == '0'; }
    // Starts (or continues) the capture of one of the six texts.
    void begin_text(I32& text);
    void end_piece(I32& text);
    void save_report() {
        reports_.read(report_no_) = report_;
        reports_.write_back();
    }
    void line(std::string_view text, int16_t kind) { ch_.emit(text, kind); }
    void area_a(std::string_view text) { line(text, line_kind_area_a); }
    void area_b(std::string_view text) { line(text, line_kind_area_b); }
    void more(std::string_view text) { ch_.emit(text, 1); }
    void number(int32_t n) { ch_.emit_number(n); }
    static constexpr int16_t line_kind_area_a = 2, line_kind_area_b = 0, line_kind_comment = 3;

    struct Section {
        char ReportRecord::*switch_field;
        const char* trace;
        void (SumPhase::*generate)();
    };
    static const Section kSections[];

    Channel ch_;
    PhaseCommonBlock& common_;
    PhaseStateBlock& state_;
    TableControlBlock& tcb_;
    SumOptions opt_;
    Table<ReportFileRecord> files_;
    Table<ReportRecord> reports_;
    Table<ControlRecord> controls_;
    Table<GroupRecord> groups_;
    Table<EntryRecord> entries_;
    Table<SumRecord> sums_;
    Table<FunctionRecord> functions_;
    Table<UponRecord> upons_;
    Table<RepetitionRecord> repetitions_;
    Table<PresenceRecord> alternatives_;
    Table<PositionRecord> values_;
    Table<LineRecord> lines_;
    Table<OperandListRecord> operand_lists_;

    int16_t report_no_ = 0;
    // The report's own names that a condition may leave unqualified: its
    // named SUM counters (line entry 0) and the named items of its lines.
    struct OwnName {
        std::string name;
        int16_t line_entry = 0;
    };
    std::vector<OwnName> own_names_;
    uint32_t diagnostic_line_ = 0;
    ReportRecord report_{};

    // Generation context of the sections.
    static constexpr int kCrossFooting = 1, kSummingBetween = 2, kGeneralSubtotalling = 3, kUponSubtotalling = 4,
                         kConditionalResetting = 5;
    int section_ = 0;                        // 1 cross-footing .. 5 conditional resetting
    std::vector<Open> stack_;                // open conditions and loops, innermost last
    int16_t depth_ = 0;                      // open occurrence loops (0 to 4)
    std::array<int32_t, 4> loop_names_{};    // counter name of each open loop, by depth
    std::array<char, 4> loop_id_switch_{};  // identifier counter switch of each open loop

    // Working values of one addition (sums_statements.cpp).
    struct Call {
        int16_t counter_no = 0, e = 0;       // sum table entry, report entry of the counter
        SumRecord counter{};
        std::string counter_report;          // the counter's report name
        int32_t sum_overflow_text = 0;       // the counter's report's SUM OVERFLOW literal
        int32_t file_handler = 0;            // its report file's handler text
        bool operand_item = false;
        int16_t operand_no = 0;
        SumRecord operand{};
        char option = '0';                   // the operand's size error option
        int16_t operand_dims = 0, operand_extra = 0;
        char kind = '0';
        int32_t text = 0;                    // operand text
        bool count = false;
        char level_mode = '0';               // "0" number, "1" %UCNO, "2" %UTMP
        bool rolling = false;
        bool expanding = false;              // inside a value-list expansion
        int16_t width = 0;                   // w of the expansion
        int16_t odometer_width = 0;
        std::array<int16_t, 4> odometer{};
        int statements = 0;                  // statements written in this call
        uint32_t line = 0;
    } call_;
};

}  // namespace ybrw::layout
