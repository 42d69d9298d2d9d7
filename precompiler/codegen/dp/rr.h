// The statement rewriting phase "RR" (YBHCRR): the PROCEDURE DIVISION of the
// current source program read word by word through the source channel,
// ordinary source passed through, and the report statements and special
// registers turned into plain COBOL on the generated data and procedures.
// One `StatementRewriting` object per phase call holds the three items, the
// tables and the working state; its members are spread over one file per
// concern:
//   rr_phase.cpp      the entry, the %-letters, the statement loop, the operand
//                     reader, the statement end and the program end
//   rr_start.cpp      the procedure division start and the procedure start
//   rr_declaratives.cpp  the DECLARATIVES taken apart: USE BEFORE REPORTING
//                     sections moved after the generated procedures
//   rr_reports.cpp    report, group and file lookups; GENERATE, INITIATE, TERMINATE
//   rr_registers.cpp  LINE-COUNTER, PAGE-COUNTER, PRINT-SWITCH, SUPPRESS, SET
//   rr_files.cpp      OPEN and CLOSE split around the report files a handler runs
//   rr_global.cpp     GLOBAL names of containing programs (GBLS calls), the
//                     start of a program without REPORT SECTION
//   rr_expected.cpp   expected-error entries after a report statement
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "precompiler/codegen/codegen.h"

namespace ybrw::codegen::rr {

// Entry numbers of the report verb table, in the order the parameter phase
// files its words.
enum ReportWord : int16_t {
    kClose = 1,
    kPComponentWord = 2,
    kSuppress = 3,
    kPageCounter = 4,
    kReject = 5,
    kOpen = 6,
    kGenerate = 7,
    kTerminate = 8,
    kLineCounter = 9,
    kPrintSwitch = 10,
    kAllow = 11,
    kSet = 12,
    kValidate = 13,
    kInitiate = 14,
    kExec = 15,
};

// The phase state block fields of this phase, by offset.
namespace st {
inline constexpr size_t kNestingLevel = 0xe0;           // 16-bit
inline constexpr size_t kExpectedErrorCounter = 0xe6;   // 16-bit
inline constexpr size_t kFileControlText = 0xfc;        // stored-text handles
inline constexpr size_t kFileSectionText = 0x100;
inline constexpr size_t kResumePoint = 0xfa;            // 16-bit
inline constexpr size_t kReportWriter = 0x108;          // "0" off, "1" ANSI, other full
inline constexpr size_t kSecondComponent = 0x109;
inline constexpr size_t kSpComponent = 0x10a;
inline constexpr size_t kPComponent = 0x10b;
inline constexpr size_t kFlaggingLevel = 0x11b;
inline constexpr size_t kNestedProgram = 0x11f;
inline constexpr size_t kDoubleByte = 0x116;
inline constexpr size_t kProcedureStart = 0x12b;
inline constexpr size_t kReportSection = 0x12d;
inline constexpr size_t kInitializationState = 0x12f;
inline constexpr size_t kDataDeclarations = 0x188;      // stored-text handles
inline constexpr size_t kDeferredStatements = 0x18c;
inline constexpr size_t kInitializationText = 0x190;
inline constexpr size_t kSpCaptureText = 0x1b0;
inline constexpr size_t kBannerText = 0x1ac;
inline constexpr size_t kSpDeclarativesText = 0x1a8;
inline constexpr size_t kPictureEscape = 0x1c1;
}  // namespace st
// The procedure start mark has a byte of its own: the collating-sequence
// flag beside it is read by the other phases.
static_assert(st::kProcedureStart == offsetof(PhaseStateBlock, procedure_start));

// GLOBAL kinds of the file assignment table: a report file, a USE GLOBAL
// procedure, a report; a DETAIL group is this base plus its ordinal; a name
// of an ended program is withdrawn (0).
inline constexpr int16_t kGlobalFile = -1;
inline constexpr int16_t kGlobalWithdrawn = 0;
inline constexpr int16_t kGlobalReport = 2;
inline constexpr int16_t kGlobalDetailBase = 4;

// A name as the tables keep it, trailing blanks cut.
inline std::string table_name(const qv::Text<30>& t) { return std::string(t.trimmed()); }
inline std::string table_name(const NameField& t) { return std::string(t.trimmed()); }

// A program without REPORT SECTION and without report clauses in its files
// gets note 1 at its first report statement.
inline bool reportless_note_due = false;

// Offsets of the common block that the channel class leaves unnamed.
inline constexpr int kPhaseEntryFlag = 0xa8;  // 16-bit
inline constexpr int kListingSwitches = 0x06;  // two characters

// A word that can follow a statement without a verb of the verb table before
// it: a scope terminator, a phrase of the statement around, a word of
// double-byte characters (rr_files.cpp).
bool may_follow_statement(const std::string& word);

class StatementRewriting {
public:
    StatementRewriting(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb);

    void run();

    // --- the statement loop and its framing (rr_phase.cpp)
    void define_letters();
    void statement_loop(bool handed_over);
    // Reads the next operand of the statement; false at the end of its list
    // (the word is then handed back to the statement loop).
    bool read_operand();
    // A word of the verb table (a statement's first word, the period too).
    bool is_verb(const std::string& word);
    void statement_end(char kind);
    // Diagnostic 2 when the sentence at the read position begins with a
    // report, group or file name, which cobc takes for a paragraph name.
    void name_at_sentence_start();
    bool names_report_item(const std::string& word);
    // Diagnostic 3 for `word`, at line `at`, when it ended a statement's
    // operands and no statement can go on or begin with it.
    void stray_word_after_operands(const std::string& word, uint32_t at);
    bool named_again(std::vector<int>& seen, int named, const std::string& word, uint32_t at);
    void program_end();
    void placeholder();

    // --- procedure division start (rr_start.cpp)
    void procedure_division_start();
    void procedure_start();
    void declaratives();
    void read_section_header();
    void use_after_check();
    void section_body();
    void use_section_word(int16_t entry, const std::string& word);

    // --- reports, groups, files (rr_reports.cpp)
    // Group lookup: the group table's current entry (0 = none); its report and
    // that report's file current; `qualified` set.
    int16_t group_lookup();
    // Report lookup by the text field among the current program's reports.
    int16_t report_lookup();
    int16_t file_lookup();
    void generate();
    enum class GlobalOutcome { kDone, kNotFound, kNoBreakTest, kNextStatement };
    GlobalOutcome generate_global(const std::string& name);
    void initiate_or_terminate(bool initiate);
    // The file a report that several FDs name is printed on.
    void choose_file(int16_t report);
    void on_chosen_file(int16_t n, const std::vector<std::string>& performs);

    // --- GLOBAL names and programs without REPORT SECTION (rr_global.cpp)
    // The last file assignment entry of `kind` named `name` (0 = none);
    // kGlobalDetailBase asks for any DETAIL group.
    int16_t global_entry(const std::string& name, int16_t kind);
    // GENERATE of a GLOBAL DETAIL group, IN/OF `qualifier` when not empty.
    int16_t global_detail(const std::string& name, const std::string& qualifier);
    // The request `request` for the GLOBAL entry `entry` through the GLOBAL
    // request routine.
    void gbls_call(int16_t entry, int16_t request);
    void declare_wsda();
    void reportless_program_start();
    bool report_clause_in_files();

    // --- expected-error entries (rr_expected.cpp)
    void expected_errors();

    // --- special registers, SUPPRESS, SET (rr_registers.cpp)
    void counter_register(bool line_counter);
    void print_switch();
    void suppress();
    void set_statement();

    // --- OPEN and CLOSE (rr_files.cpp)
    // OPEN: false when no mode word follows (the statement stays as written).
    bool open_statement();
    void file_list(bool open);
    int16_t file_phrase_length(bool open);
    void pass_file_through(bool open);
    void write_verb_and_mode(bool open);
    bool files_after_errors();
    void handled_file(bool open, int16_t f);

    // --- the channel, as this phase calls it
    std::string look();                 // code 19: the word at the read position
    std::string take(int16_t count = 1);  // code 2: pass over `count` words, the last one
    void copy(int16_t count = 1);       // code 10: write `count` words
    std::string skip();                 // code 7: pass over one unwritten, the next
    void copy_through(char mark);       // code 14
    void key_operation(int16_t op, void* table);
    char token_class() const { return cbyte(zeltq2rt::cb::kTokenClass); }
    char source_state() const { return cbyte(zeltq2rt::cb::kSourceState); }
    char token_mark() const { return cbyte(zeltq2rt::cb::kTokenMark); }
    uint32_t line() const;              // the line number field (native)
    void set_line(uint32_t n);
    void diagnostic(int n);             // at the line number field
    void diagnostic_with(int n, std::string_view insert1, std::string_view insert2 = {});
    // The first piece of a statement's output starts an area-B line, the
    // others continue it.
    void out(const std::string& text);

    // --- state block access
    char sw(size_t offset) const { return reinterpret_cast<const char*>(&state)[offset]; }
    void set_sw(size_t offset, char c) { reinterpret_cast<char*>(&state)[offset] = c; }
    // Binary fields of the phase state block, native order.
    template <typename T>
    T state_value(size_t offset) const {
        T v;
        std::memcpy(&v, reinterpret_cast<const unsigned char*>(&state) + offset, sizeof v);
        return v;
    }
    template <typename T>
    void set_state_value(size_t offset, T v) {
        std::memcpy(reinterpret_cast<unsigned char*>(&state) + offset, &v, sizeof v);
    }
    int32_t handle_at(size_t offset) const { return state_value<int32_t>(offset); }
    void set_handle_at(size_t offset, int32_t h) { set_state_value(offset, h); }
    int16_t report_number_of_program_first() const { return int16_t(tcb.earlier_report_count.get() + 1); }
    int16_t state_i16(size_t offset) const { return state_value<int16_t>(offset); }
    void set_state_i16(size_t offset, int16_t v) { set_state_value(offset, v); }

    PhaseCommonBlock& common;
    PhaseStateBlock& state;
    TableControlBlock& tcb;
    Channel ch;
    Table<ReportRecord> reports;
    Table<GroupRecord> groups;
    Table<ReportFileRecord> files;
    Table<AssignmentRecord> assignments;

    // Working state of a statement.
    int32_t statement_handle = 0;
    int32_t operand_start = 0;
    uint32_t saved_line = 0;
    bool output = false;
    int operand_count = 0;
    bool period = false;
    bool qualified = false;
    std::string qualifier_name;      // the report name after IN or OF of the last group lookup
    int16_t global_report = 0;       // file assignment entry of the GLOBAL report the lookup found; 0 = a local one
    bool global_search_off = false;  // the next report lookup looks at this program's reports only
    int16_t verb = 0;
    // OPEN and CLOSE.
    int open_mode = 0;
    int32_t mode_handle = 0;
    bool verb_written = false;
    bool mode_written = false;

    // DECLARATIVES: the section in hand.
    bool declaratives_written = false;  // some section stayed, with the DECLARATIVES header
    char section_kind = '0';            // "0" plain, "1" USE BEFORE REPORTING, "2" other USE
    bool global_use = false;
    bool declaratives_end = false;
    int32_t section_name = 0;           // item handle of the section name in the analysis output text
    int16_t use_report = 0;             // the USE BEFORE REPORTING section's report; 0 outside one

private:
    char cbyte(int off) const { return reinterpret_cast<const char*>(&common)[off]; }
};

}  // namespace ybrw::codegen::rr
