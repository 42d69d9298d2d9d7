// A small fluent builder of the report tables as the report section
// analysis leaves them: report files, reports, controls, groups, entries,
// LINE records and SUM operands, with their stored items (names, pictures,
// SOURCE operands) written through the real run-time library. Tests of the
// report phases build a few reports with it, call a phase with the blocks and
// read the tables back.
//
//   ReportTablesBuilder b(blocks);
//   b.report("SALES").page(60).group(kDE).line('1', 1)
//    .entry(5).column(1).picture("X(10)").source("NAME")
//    .entry(5).column(15).picture("9(5)V99").source("AMOUNT");
//   b.finish();
//
// Levels are written as the analysis keeps them: 1 for 01, every other level
// times 10. Each entry gets a source line of its own (the builder counts
// them from 100), so a diagnostic names the entry it was issued for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"

namespace qvtest {

class ReportTablesBuilder {
public:
    // Sets the record lengths of the report tables, the start values of the
    // table-control block the analysis leaves, the options the report phases
    // read and the phase code "RL". Call after zeltq2rt::begin_run.
    explicit ReportTablesBuilder(ybrw::PhaseBlocks& blocks);

    // Options of the phase state block.
    ReportTablesBuilder& compatibility(char c);
    ReportTablesBuilder& flagging(char c);
    ReportTablesBuilder& decimal_point_is_comma();
    ReportTablesBuilder& trace(char level);

    // A report file (made for the first report when none is given).
    ReportTablesBuilder& file(const std::string& name, char device_kind = '2', int16_t record_length = 0);
    // The current file's printer-file operand (the SELECT's TYPE) and STYLE.
    ReportTablesBuilder& printer_file(const std::string& printer);
    // The current file's printer file is DEFERRED (chosen at run time).
    ReportTablesBuilder& deferred();
    ReportTablesBuilder& file_style(const std::string& names, int16_t count);
    // A report: its RD entry. `line_limit` is the LINE LIMIT.
    ReportTablesBuilder& report(const std::string& name, int16_t line_limit = 132);
    // FORMAT EDI: the standard letter and the element and component separators.
    ReportTablesBuilder& edi(char letter, char element, char component);
    // PAGE LIMIT and the region clauses (0 = not given).
    ReportTablesBuilder& page(int16_t limit, int16_t heading = 0, int16_t first_detail = 0, int16_t last_detail = 0,
                              int16_t footing = 0);
    // The report's STYLE clause: `count` names separated by blanks.
    ReportTablesBuilder& report_style(const std::string& names, int16_t count);
    // LAST DETAIL given as a data item.
    ReportTablesBuilder& last_detail_item(const std::string& name);
    // CONTROLS: one control per name after the report's FINAL slot, which
    // every report has.
    ReportTablesBuilder& controls(const std::vector<std::string>& names, bool final_given = true);
    // A report group: its TYPE (ybrw::layout group type number) and 01 entry.
    ReportTablesBuilder& group(int16_t type, const std::string& name = "", int16_t control = 0);
    ReportTablesBuilder& next_group(char kind, int16_t value = 0);
    // REPEATED `count` TIMES (0 = not given) with STEP `step` (0 = not given).
    ReportTablesBuilder& repeated(int16_t count, int16_t step = 0);
    // An entry of the current group at `level` (5 for 05, ...).
    ReportTablesBuilder& entry(int16_t level, const std::string& name = "");
    // Clauses of the current entry.
    ReportTablesBuilder& line(char kind, int16_t value);
    // LINE with several numbers: (kind, value) each.
    ReportTablesBuilder& line_list(const std::vector<std::pair<char, int16_t>>& values);
    ReportTablesBuilder& column(int16_t value, char kind = '2');
    // Several COLUMN numbers (absolute).
    ReportTablesBuilder& columns(const std::vector<int16_t>& values);
    ReportTablesBuilder& picture(const std::string& text);
    // SOURCE: the operand text as the analysis stores it, ended by "?".
    ReportTablesBuilder& source(const std::string& operand);
    ReportTablesBuilder& value(const std::string& literal);
    // A numeric VALUE literal (its digits, not quoted).
    ReportTablesBuilder& numeric_value(const std::string& digits);
    // FUNCTION name: a function clause of its own, no arguments.
    ReportTablesBuilder& function_call(const std::string& name);
    // A list of SOURCE operands, one (or a run) per place of the entry.
    ReportTablesBuilder& source_list(const std::vector<std::string>& operands);
    // The operand text of the current entry (after sum_terms: the
    // expression with the generated counter names the analysis writes).
    ReportTablesBuilder& source_text(const std::string& text);
    // A SUM counter entry: SUM of the operands.
    ReportTablesBuilder& sum(const std::vector<std::string>& operands);
    // A SOURCE expression with SUM terms: the operands of one term feed one
    // counter; `new_term` makes every operand a term of its own.
    ReportTablesBuilder& sum_terms(const std::vector<std::string>& operands, bool new_term = false);
    // The last SUM operand counts (COUNT).
    ReportTablesBuilder& count();
    // The integer digits the analysis found in the pictures of the SUM
    // operands' data-names (0, as left by default: not known).
    ReportTablesBuilder& operand_digits(int16_t digits);
    // Alternative operands of the current entry: (condition, operand) each,
    // the condition a PRESENT WHEN text ("" = WHEN OTHER).
    ReportTablesBuilder& alternatives(const std::vector<std::pair<std::string, std::string>>& choices);
    ReportTablesBuilder& reset_on(int16_t control);
    ReportTablesBuilder& occurs(int16_t count, int16_t step = 0);
    // OCCURS minimum TO maximum DEPENDING ON `item`.
    ReportTablesBuilder& occurs_depending(int16_t minimum, int16_t maximum, const std::string& item);
    // VARYING of the current entry's OCCURS, in the stored form: per
    // identifier its name, start marker, start value, "?", step marker, step
    // value, "?" (words separated by blanks).
    ReportTablesBuilder& varying(const std::string& list);
    // The report's operands are subscripted inside repetitions.
    ReportTablesBuilder& subscripting();
    ReportTablesBuilder& present_when(const std::string& condition);
    ReportTablesBuilder& absent_when(const std::string& condition);
    // A presence condition held as an entry indicator (kinds "4" to "6"),
    // which asks for the group's indicator data.
    ReportTablesBuilder& indicator_condition(char kind, const std::string& condition);
    // Alternative conditions held as entry indicators (presence kind "7"):
    // per alternative its condition kind and condition text.
    ReportTablesBuilder& indicator_alternatives(const std::vector<std::pair<char, std::string>>& list);
    ReportTablesBuilder& blank_when_zero();
    // STYLE of the current entry: `count` names separated by blanks.
    ReportTablesBuilder& style(const std::string& names, int16_t count);
    // GROUP INDICATE with its six-digit value; ROUNDED.
    ReportTablesBuilder& indicate(int32_t value);
    ReportTablesBuilder& rounded();
    // WRAP ("2") or NO WRAP ("1") as the analysis writes them.
    ReportTablesBuilder& wrap(char form);
    // NO MULTIPLE PAGE ("1") or MULTIPLE PAGE ("2") of the current entry.
    ReportTablesBuilder& multiple_page(char form);
    // WRAP values of the current entry's line: the wrap column, the column
    // it continues at, the lines per wrap.
    ReportTablesBuilder& wrap_values(int32_t after, int32_t to, int16_t step);
    // Printed size and smallest size as the analysis gives them for entries
    // without picture (literals, value lists).
    ReportTablesBuilder& sizes(int16_t longest, int16_t shortest);
    // Entries whose group indicator the break of control `control` resets.
    ReportTablesBuilder& indicator_count(int16_t control, int16_t count);

    // Chains the entries and groups (next entry, next level, next group) and
    // writes the tables; only the first call does.
    void finish();

    // A stored item holding `word`: its handle.
    int32_t item(const std::string& word);
    // A stored text holding `words`: the text's handle.
    int32_t text(const std::string& words);
    // The source line of entry number `n` (1-based, table order).
    static uint32_t source_line_of(int entry_number) { return uint32_t(99 + entry_number); }

private:
    ybrw::EntryRecord& current_entry();
    void indicator_request();
    void add_operands(const std::vector<std::string>& operands, bool new_term);

    ybrw::PhaseBlocks& b_;
    bool finished_ = false;
    std::vector<ybrw::ReportFileRecord> files_;
    std::vector<ybrw::ReportRecord> reports_;
    std::vector<ybrw::ControlRecord> controls_;
    std::vector<ybrw::GroupRecord> groups_;
    std::vector<int> group_report_;  // report (1-based) of each group
    std::vector<ybrw::EntryRecord> entries_;
    std::vector<int> entry_report_;
    std::vector<ybrw::LineRecord> lines_;
    std::vector<ybrw::RepetitionRecord> repetitions_;
    std::vector<ybrw::FunctionRecord> functions_;
    std::vector<ybrw::FunctionClauseRecord> function_clauses_;
    std::vector<ybrw::StyleRecord> styles_;
    std::vector<ybrw::PresenceRecord> presence_;
    int16_t add_style(const std::string& names, int16_t count);
    std::vector<ybrw::PositionRecord> positions_{ybrw::PositionRecord{}};  // entry 1 is all zero
    // Appends a value list; returns the position before its first element.
    int16_t add_positions(const std::vector<std::pair<int32_t, char>>& values);
};

}  // namespace qvtest
