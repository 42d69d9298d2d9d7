// The report section analysis YBHCRK (phase "RK"): reads the REPORT SECTION
// through the source channel into the report tables of the table-control
// block and hands the work to the report layout ("RL").
//
// report_analysis.cpp holds the frame (start-up, %-letters, report defaults,
// the REPORT SECTION header, one body per RD, the finish of a report),
// report_tokens.cpp the token classifier and the shared diagnostic, number
// and operand services, report_files.cpp the report files (FD and SELECT
// entries) and the report record set-up with its page check, rd_clauses.cpp
// the RD entry and its clauses; the report group entries: group_entry.cpp
// (entry start, clause loop, entry end, group start), group_data.cpp (data
// clauses, STYLE, MULTIPLE PAGE), group_type.cpp (TYPE), group_position.cpp
// (LINE, NEXT GROUP, GROUP LIMIT, COLUMN, WRAP, REPEATED, STEP, VARYING) and
// group_operands.cpp (operands, conditions, SUM, FUNCTION).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "precompiler/analysis/channel.h"
#include "precompiler/analysis/group_entry.h"
#include "precompiler/analysis/group_operands.h"
#include "precompiler/analysis/name_references.h"
#include "precompiler/common/phase_blocks.h"

namespace ybrw::analysis {

// Token codes of the classifier.
namespace code {
inline constexpr int kEnd = 99;        // a new RD, a SECTION or DIVISION header, the end of the source
inline constexpr int kGroupType = 16;
inline constexpr int kPeriod = 1;
inline constexpr int kOther = 0;
inline constexpr int kLiteral = -1;    // literal, number or figurative constant
inline constexpr int kUserWord = -2;
}  // namespace code

class ReportAnalysis {
public:
    void run(PhaseCommonBlock& common, PhaseStateBlock& state, ReportParamBlock& params, TableControlBlock& tcb);

private:
    // ---- report_analysis.cpp ----
    void start_up();
    void define_letters();
    void default_print_call();
    void hex_literal(unsigned char c);
    void take_defaults();
    void report_section_header();
    void report_body();
    void skip_groups();
    void finish_report();
    void undefined_names(bool data_may_follow);
    bool data_section_follows();
    void kept_style_clause();

    // ---- report_tokens.cpp ----
    void classify();
    void consume() { ch_->set_position(after_); }
    bool reserved(int c) const { return c > 0 && c < code::kEnd; }
    void diagnostic_with(int number, std::string_view insert);
    void diagnostic_with(int number, std::string_view insert1, std::string_view insert2);
    void diagnostic_with_number(int number, int32_t value);
    void duplicate(std::string_view clause) { diagnostic_with(22, clause); }
    bool expect(std::string_view word);
    void extension_check(std::string_view word, bool as_extension);
    void dialect_check(std::string_view word) { diagnostic_with(192, word); }
    int convert_integer(std::string_view text, bool* error);
    int convert_level(std::string_view text);
    void skip_to_keyword();
    std::string tokens_text(uint32_t start, uint32_t end);
    bool fd_word(std::string_view word) const;
    void trace(std::string_view line);

    // ---- report_files.cpp ----
    void report_files();
    void fd_entry();
    int fd_clause_lookup();
    bool find_report(std::string_view name);
    void append_report();
    bool keyed_report(int16_t operation, std::string_view name);
    void shared_report();
    void select_entries();
    // Diagnostic 3 at the word where the SELECT (or FD) entry at the read
    // position departs from the form the compiler takes; the read position
    // stays.
    void check_entry_form(bool select);
    // Diagnostic 3 for a word in area B where an entry should begin.
    void stray_word();
    void select_entry(int ordinal);
    void print_call_text(std::string_view mode_name, bool using_flag);
    void finish_select(bool batch, bool external);
    bool find_file(std::string_view name);
    void report_name_step();
    void made_up_print_file();
    void made_up_print_record(std::string_view word);
    void clear_report_record();
    void report_mode_flags();
    void page_check();
    void read_file(int entry);

    // ---- rd_clauses.cpp ----
    void rd_entry();
    void rd_end_checks();
    void page_clause(int sub_code, int previous);
    void after_rd_period();
    void store_page_value(int sub);
    int page_value(int sub, int current);
    void control_clause(std::string_view word);
    void line_limit_clause();
    void code_clause(std::string_view word, int klass);
    bool mnemonic_lookup(uint32_t start);
    void overflow_clause(std::string_view word);
    void allow_clause();
    int style_clause(int found);
    void format_clause();

    // ---- operands.cpp, operand_scans.cpp, source_expression.cpp: the operand services ----
    bool identifier_operand(bool continuing = false);
    void identifier_tail();
    void control_reference_check(bool in_parentheses);
    int control_lookup(bool from_identifier);
    std::vector<std::string> item_words(uint32_t item);
    int resolve_control_reference();
    void control_footing_name(const std::string& word);
    bool literal_operand(bool continuing = false);
    int literal_length() const;
    bool value_literal(uint32_t* item);
    void take_stray_token();
    bool date_registers() const;
    uint32_t write_operand();
    void copy_operand_tokens(int count);
    int write_counter(std::string_view suffix);
    int16_t containing_global_report(std::string_view name);
    void write_date_register();
    void append_generated_name(int report_number, std::string_view suffix);
    int control_phrase();
    bool marked_word_as_name();
    enum class Punctuation { None, Taken, Ends };
    Punctuation take_punctuation(bool& after_operand);
    bool scan_operand(bool continuing = false);
    bool scan_condition();
    struct LonePart {
        int operands = 0;
        bool tested = false;      // a relation, class or sign test, or CONTROL
        bool arithmetic = false;  // an arithmetic symbol
        uint32_t word_start = 0, word_end = 0;  // the first operand, when an identifier
    };
    bool end_lone_part(LonePart& part, bool related);
    void condition_diagnostic();
    void skip_function_reference();
    void note_inner_counter();
    bool source_expression();
    void sum_term(bool count);
    int operand_digits(const std::string& word, bool literal) const;
    int operand_decimals(const std::string& word, bool literal) const;
    std::pair<int, int> sum_of_terms_digits(uint32_t start, int tokens);
    int identifier_digits();
    bool unsubscripted_table(uint32_t start);
    void upon_phrase(int first_entry, int operands);
    void append_named_report(const std::string& name);
    template <typename Step>
    void for_each_term_entry(int terms, Step step);
    void write_sum_terms();
    int capture_sum_operands(int remaining);
    void write_term_operands(int terms);
    // ---- group_entry.cpp ----
    void group_entries();
    void group_entry();
    void entry_start();
    ClauseExit dispatch();
    ClauseExit period() { return ClauseExit::EndEntry; }
    ClauseExit refused_clause();
    ClauseExit not_here() { return ClauseExit::NotHere; }
    bool entry_end();
    bool next_entry_level();
    void entry_size_checks(bool elementary);
    void take_alternatives();
    void alternative_terms(char kind, int16_t first, int16_t count);
    void sums_of_alternatives();
    void group_start();
    void store_entry_records();
    void append_alternative();
    void presence_store();
    void pending_source_diagnostic();
    void control_numbering();
    // A LINE or COLUMN list being stored: the record fields of its first
    // value and count, the list state and the position list record in hand.
    struct ListStore {
        char* first_kind;
        qv::I16* first_value;
        qv::I16* count;
        char state = '0';
        PositionRecord pending{};
    };
    void store_list_value(ListStore& list, char kind, int32_t value);
    void end_list(ListStore& list);
    uint32_t write_name(std::string_view name);
    bool names_a_control(const std::string& name);

    // ---- group_data.cpp ----
    ClauseExit usage_clause();
    ClauseExit justified_clause();
    ClauseExit sign_clause();
    ClauseExit blank_clause();
    ClauseExit picture_clause();
    ClauseExit occurs_clause();
    ClauseExit entry_style_clause();
    bool take_clause_word();
    ClauseExit multiple_page_clause();

    // ---- group_type.cpp ----
    ClauseExit type_clause();
    bool assign_control(int entry, int type);

    // ---- group_position.cpp ----
    ClauseExit line_clause();
    ClauseExit next_group_clause();
    ClauseExit group_limit_clause();
    ClauseExit column_clause();
    ClauseExit wrap_clause();
    ClauseExit wrap_values(char kind);
    int32_t wrap_column_operand();
    ClauseExit repeated_clause();
    ClauseExit step_clause();
    ClauseExit varying_clause();
    void varying_value(bool present, std::string_view item);

    // ---- group_operands.cpp, group_conditions.cpp, group_totals.cpp ----
    bool capture_operand(uint32_t* item);
    void arithmetic_check(char kind);
    ClauseExit value_clause();
    ClauseExit literal_without_value();
    ClauseExit number_test(bool* value);
    ClauseExit value_steps(bool test_number);
    void list_value(Operand& operand, uint32_t position, char kind, char list_kind);
    void end_list(Operand& operand);
    ClauseExit source_clause();
    ClauseExit word_without_source();
    ClauseExit operand_steps();
    bool further_operand();
    void store_condition(char kind, uint32_t value);
    ClauseExit presence_clause();
    ClauseExit after_condition(bool absent, bool just, bool group_indicate);
    ClauseExit group_clause();
    ClauseExit when_other();
    ClauseExit default_clause();
    ClauseExit error_clause();
    ClauseExit sum_clause();
    ClauseExit reset_clause();
    ClauseExit rounded_clause();
    ClauseExit fixed_clause();
    ClauseExit mark_clause(std::string_view word, char& mark);
    ClauseExit function_clause();
    void append_argument_name(int clause, int argument);
    static bool binary_argument(const std::string& literal);

    // ---- access ----
    ReportRecord& report() { return tcb_->reports.record; }
    ReportFileRecord& file() { return tcb_->report_files.record; }
    EntryRecord& entry() { return tcb_->entries.record; }
    GroupRecord& group() { return tcb_->groups.record; }
    LineRecord& line_record() { return tcb_->lines.record; }
    RepetitionRecord& repetition() { return tcb_->repetitions.record; }
    bool no_page() { return report().page_limit.get() == 0; }
    bool format_given() { return report().format_letter != ' ' && report().format_letter != 0; }
    template <typename Table>
    void table(Table& t, int16_t operation) {
        qv::I16 op;
        op.set(operation);
        YBPHTAB(&t, &op);
    }
    bool switch_s() const { return state_->component_switches.bytes[2] != '0'; }
    char flagging() const { return state_->fg_digit; }
    char trace_level() const { return common_->run_options.bytes[runopt::kTraceLevel]; }

    PhaseCommonBlock* common_ = nullptr;
    PhaseStateBlock* state_ = nullptr;
    ReportParamBlock* params_ = nullptr;
    TableControlBlock* tcb_ = nullptr;
    Channel* ch_ = nullptr;

    // Classifier results.
    int code_ = 0;
    int class_ = 0;
    int group_type_ = 0;
    bool national_ = false;
    bool area_a_ = false;        // the token begins in area A
    std::string token_;          // the token as read (before any look-ahead)
    uint32_t before_ = 0;
    uint32_t after_ = 0;

    // Phase state.
    char section_state_ = '0';
    bool dialect_refusal_ = false;
    bool in_group_ = false;
    bool extension_flag_ = false;
    bool thousand_flag_ = false;
    bool error_flag_ = false;          // the analysis error flag of the clause analysers
    bool overflow_given_ = false;
    bool sum_overflow_given_ = false;
    bool invalid_value_ = false;
    bool extended_ = false;
    int all_file_ = 0;                 // the file named by REPORTS ARE ALL
    uint32_t all_line_ = 0;
    bool long_fd_name_ = false;        // the FD in hand is named by more than 30 characters
    void long_name(uint32_t line);
    std::string report_name_in_hand(uint32_t line);
    int shared_built_ = 0;             // last shared-report entry built
    int usable_width_ = 0;
    uint32_t rd_line_ = 0;
    bool repeated_rd_ = false;         // the RD names a report described before (15)
    uint32_t page_line_ = 0;
    int16_t functions_at_rd_ = 0;
    int control_counter_ = 1;
    bool multiple_controls_ = false;

    // Operand services.
    OperandState op_;
    PositionRecord pending_position_{};  // the VALUE or SOURCE list record waiting to be appended
    char reserved_mark_ = ' ';         // keyword-table mark of the reserved word classified last
    std::string marked_word_;          // the reserved word last taken as a name (85 said)
    int term_mark_ = 0;                // token count at the last point a SUM term recorded
    bool final_named_ = false;         // the CONTROL clause named FINAL
    int clause_code_ = 0;
    struct {
        int item_size = 0, longest = 0, shortest = 0;
        bool non_national = false;
    } value_sizes_;
    EntryContext entry_;
    GroupContext group_;
};

}  // namespace ybrw::analysis
