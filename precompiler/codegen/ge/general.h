// The general report procedures phase "RQ" (entry YBHCRQ) of the module
// YBRWGE: for every report of the source program the procedures that the
// rewritten INITIATE, TERMINATE and GENERATE statements and the group
// procedures perform, the report file procedures, then the end of the
// generated procedure range, the copy of the support routines and the end of
// the program.
//
// One `GeneralPhase` object per call; its steps live in one file per concern:
//   general_main.cpp     YBHCRQ, the main line, the next phase
//   general_report.cpp   %RI, %RT, %RJ/%RK (initiate, terminate, report number), %RH/%RN (page advance)
//   general_lines.cpp    %RS, %RL, %RM (line printing)
//   general_files.cpp    the report file procedures and the GLOBAL request blocks
//   general_copy.cpp     the copy of the support routines and the END PROGRAM headers
#pragma once

#include <cstdint>
#include <string>

#include "precompiler/common/channel.h"
#include "precompiler/common/phase_blocks.h"

extern "C" int YBHCRQ(void* common, void* state, void* table_control);

namespace ybrw::general {

// Fields of the phase state block the phase reads and writes, by offset.
namespace state_at {
inline constexpr size_t kSegmentNumber = 0xd4;      // 16-bit signed
inline constexpr size_t kNestingLevel = 0xe0;       // 16-bit
inline constexpr size_t kResumePoint = 0xfa;        // 16-bit
inline constexpr size_t kSpComponent = 0x10a;
inline constexpr size_t kDoubleByte = 0x116;
inline constexpr size_t kCompatibility = 0x117;
inline constexpr size_t kErrorRoutine = 0x119;
inline constexpr size_t kTargetCompiler = 0x11a;
inline constexpr size_t kInitializationState = 0x12f;
inline constexpr size_t kExitStatement = 0x131;
inline constexpr size_t kRoutineList = 0x133;
inline constexpr size_t kDeferredStatements = 0x18c;  // stored text
inline constexpr size_t kInitializationText = 0x190;  // stored text
inline constexpr size_t kRoutineListHandle = 0x1b4;   // stored text
inline constexpr size_t kFilePrint = 0x1e6;
}  // namespace state_at

class GeneralPhase {
public:
    GeneralPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);
    void run();

private:
    // general_main.cpp
    char state_char(size_t offset) const { return reinterpret_cast<const char*>(&state_)[offset]; }
    I16& state_i16(size_t offset) { return *reinterpret_cast<I16*>(reinterpret_cast<unsigned char*>(&state_) + offset); }
    I32& state_i32(size_t offset) { return *reinterpret_cast<I32*>(reinterpret_cast<unsigned char*>(&state_) + offset); }
    bool comments() const { return reinterpret_cast<const char*>(&common_)[0x97] == '0'; }
    void define_text(char letter, const std::string& value) { ch_.define_letter(letter, value); }
    void define_number(char letter, int32_t n) { ch_.define_number(letter, n); }
    void comment(const std::string& text);
    void paragraph(const std::string& letters);
    void area_a(const std::string& text) { ch_.emit(text, zeltq2rt::line_kind::kAreaA); }
    void area_b(const std::string& text) { ch_.emit(text, zeltq2rt::line_kind::kAreaB); }
    void more(const std::string& text) { ch_.emit(text); }
    void number(int32_t n) { ch_.emit_number(n); }
    // The file's handler call text (up to its end mark), starting a line.
    void handler_text(int32_t handle);
    // A text of the tables up to its end mark ("?"), such as a control's
    // reference with its qualifiers.
    void items_up_to_mark(int32_t handle);
    void item(int32_t handle);        // the stored item (request 10)
    void name(const NameField& text);  // a report's name, trailing blanks cut
    void record_routine(const std::string& name);
    void report_procedures();
    void source_line();

    // general_report.cpp
    void initiate();
    void terminate();
    void pending_sums_test(const std::string& area);
    bool heading_waits_for_terminate();
    void refusal(const std::string& condition, int number, const std::string& body);
    void error_report(bool own_line);
    void refused_statement_report();
    void copy_dispatch(char letter);
    void report_number_switch();
    void handler_call(int action);
    void saved_control_lengths();
    void advance_with_headings();
    void advance_page();
    void repetition_restart();
    void indicator_reset();

    // general_lines.cpp
    std::string line_part();
    void write_record(bool after_page, bool period);
    void print_and_flush();
    void advance_from(const std::string& minus);
    void print_line();
    void position();
    void record_preparation();

    // general_files.cpp
    void file_procedures(int16_t file_number);
    void block_prologue(int32_t n);
    void block_epilogue(int32_t n);
    void make_recursive();
    void global_report_block();
    void use_global_blocks();
    void global_file_blocks();
    void file_name_address(int16_t m, const ReportFileRecord& file);

    // general_copy.cpp
    void copy_routines();
    void end_program_headers();
    void end_of_main_program();

    PhaseCommonBlock& common_;
    PhaseStateBlock& state_;
    TableControlBlock& tcb_;
    Channel ch_;
    Table<ReportFileRecord> files_;
    Table<ReportRecord> reports_;
    Table<ControlRecord> controls_;
    Table<GroupRecord> groups_;
    Table<EntryRecord> entries_;
    Table<AssignmentRecord> assignments_;
    ReportRecord report_{};
    int16_t report_number_ = 0;
};

}  // namespace ybrw::general
