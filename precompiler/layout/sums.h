// The sum and control-break phase "RN" (entry YBHCRN) of the layout module:
// it resolves the group names written after UPON, prepares the SUM operands
// (lookup, links, widened counters, the report and group switches) and
// generates, per report, the control-break test paragraphs into the stored
// texts that the report procedures replay piece by piece.
//
//   sums_phase.cpp       YBHCRN, the main line, the six texts and their pieces
//   sums_upon.cpp        UPON names resolved to DETAIL groups, entries dropped
//   sums_operands.cpp    SUM operand preparation
//   sums_break_test.cpp  the control-break test paragraphs %RTCB to %RTCBX
#pragma once

#include <cstdint>
#include <string>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/layout/channel.h"

extern "C" int YBHCRN(void* common, void* state, void* table_control);

namespace ybrw::layout {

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
    void prepare_function(int16_t function_no, GroupRecord& group, int16_t group_no);
    void not_an_item(const FunctionRecord& f, GroupRecord& group);
    bool find_item(const std::string& name, int16_t in_report, bool qualified, int16_t& item_no);
    void widen(int16_t counter_no, const SumRecord& item);

    // sums_break_test.cpp
    void control_break_test();
    void break_routine_call(const char* word, int16_t tested);
    void routine_head(const std::string& routine);
    void length_argument(const ControlRecord& control, int16_t i);
    void control_name(const ControlRecord& control);
    void control_bytes(const ControlRecord& control);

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
    void empty_section(I32& text, const char* comment);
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

    int16_t report_no_ = 0;
    uint32_t diagnostic_line_ = 0;
    ReportRecord report_{};
};

}  // namespace ybrw::layout
