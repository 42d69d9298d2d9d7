// The source scanner YBHCSI (phase "SI"): walks the expanded source from the
// IDENTIFICATION DIVISION to the PROCEDURE DIVISION through the source
// channel, passes it on to the generated source, supplies missing headers and
// the banner, treats the special entries, and hands the REPORT SECTION to the
// report section analysis ("RK") and the PROCEDURE DIVISION to the phase that
// takes it over.
//
// scanner.cpp holds the frame (entry, resume points, the walk, phase choice),
// scanner_headers.cpp the header word table, the classifier, the header steps,
// the program name and the banner, scanner_entries.cpp the special entries
// (computer paragraphs, SPECIAL-NAMES, FILE-CONTROL, FD entries, data entries,
// the USING list, COPY and EXEC pass-through).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "precompiler/analysis/channel.h"
#include "precompiler/common/phase_blocks.h"

namespace ybrw::analysis {

// Scan states of the header word table and the classifier.
namespace scan {
inline constexpr int kIdentification = 3;
inline constexpr int kProgramId = 10;
inline constexpr int kRemarks = 60;
inline constexpr int kEnvironment = 100;
inline constexpr int kIdmsControl = 105;
inline constexpr int kConfiguration = 110;
inline constexpr int kSourceComputer = 120;
inline constexpr int kObjectComputer = 130;
inline constexpr int kMemory = 135;
inline constexpr int kSpecialNames = 140;
inline constexpr int kInputOutput = 150;
inline constexpr int kFileControl = 160;
inline constexpr int kSelect = 170;
inline constexpr int kIoControl = 180;
inline constexpr int kIoClause = 190;
inline constexpr int kData = 200;
inline constexpr int kUnlistedBeforeWs = 210;
inline constexpr int kFile = 230;
inline constexpr int kFd = 240;
inline constexpr int kLinkageEnd = 299;
inline constexpr int kWorkingStorage = 300;
inline constexpr int kDataEntry = 305;
inline constexpr int kConstant = 310;
inline constexpr int kUnlistedAfterWs = 315;
inline constexpr int kLinkage = 320;
inline constexpr int kReport = 350;
inline constexpr int kRd = 360;
inline constexpr int kProcedure = 400;
inline constexpr int kDeclaratives = 410;
inline constexpr int kProcSection = 420;
inline constexpr int kParagraph = 430;
inline constexpr int kStatement = 440;
inline constexpr int kEnd = 999;
}  // namespace scan

class Scanner {
public:
    // One call of the phase.
    void run(PhaseCommonBlock& common, PhaseStateBlock& state);

private:
    // The walk, in stages; each returns false when the scanner returns to the dispatcher.
    enum class Stage { Identification, Environment, Data, FileEntries, WorkingStorage, WsEntries, AfterWs,
                       ReportSection, ReportEntries, Procedure, AfterProcedure, Done };
    Stage start_program();
    Stage identification();
    Stage environment();
    Stage data_division();
    Stage file_entries(bool resumed);
    Stage working_storage();
    Stage ws_entries();
    Stage after_working_storage();
    Stage linkage_entries();
    Stage report_section();
    Stage report_entries();
    Stage procedure();
    Stage after_procedure();
    Stage resume_after_report_analysis();
    Stage data_entry_exit(int resume_point);
    void division_or_generated(int state, std::string_view text);

    // ---- scanner_headers.cpp ----
    void classify();
    bool search_table(const std::string& word);
    void procedure_test(bool paragraph_only);
    bool order_check(std::string_view word);
    void division_header();
    void section_header();
    void period_check();
    void paragraph_period();
    void check_after_header();
    void header_skip();
    void start_working_storage();
    void end_working_storage();
    uint32_t place(uint32_t handle);
    void missing_word(int number, std::string_view word);
    void program_id_missing();
    void generate(std::string_view text);
    void program_name();
    void program_attributes();
    void comment_paragraphs();
    void banner();
    void trace(std::string_view line);

    // ---- scanner_entries.cpp ----
    void level_look();
    int level_number() const;
    void note_data_entry(int level);
    std::string picture_of_entry(bool* occurs);
    bool rest_of_sentence();
    bool select_entry(uint32_t& last_line);
    bool rest_of_object_computer();
    void skip_to_period();
    void entry_with_subordinates();
    void copy_pass_through();
    void exec_pass_through();
    void unlisted_section();
    void configuration();
    void end_computer_paragraph(bool period);
    void classify_object_computer();
    void special_names();
    void literal_clause();
    void note_special_name();
    void currency_clause();
    void sign_clause();
    void input_output();
    void io_point();
    void select_entries();
    // Diagnostic 3 for the word at the read position, which begins no entry
    // where one must begin (cobc would take it for the start of the
    // procedures); a word in area A counts when `area_a_too`.
    void stray_word(bool area_a_too);
    void begin_file_piece();
    void end_file_piece();
    void constant_section();
    void linkage_header();
    void procedure_header();
    void using_phrase(bool header_present);

    // ---- switches and fields ----
    bool switch_s() const { return state_->component_switches.bytes[2] != '0'; }
    bool switch_p() const { return state_->component_switches.bytes[3] != '0'; }
    bool switch_v() const { return state_->component_switches.bytes[1] != '0'; }
    bool switch_u() const { return state_->component_switch5 != '0'; }
    bool report_writer() const { return state_->component_switches.bytes[0] != '0'; }
    bool data_components() const { return switch_v() || switch_p() || switch_u(); }
    char trace_level() const { return common_->run_options.bytes[runopt::kTraceLevel]; }
    int position_now() const { return state_->scan_position.get(); }
    void set_scan_position(int p) { state_->scan_position.set(static_cast<int16_t>(p)); }

    PhaseCommonBlock* common_ = nullptr;
    PhaseStateBlock* state_ = nullptr;
    Channel* ch_ = nullptr;

    // Working state kept between calls.
    int scan_state_ = 0;
    int last_hit_ = 0;
    bool copy_flag_ = false;
    bool copy_before_ = false;
    bool special_names_flag_ = false;
    int level_ = 0;
    uint32_t noted_entry_ = UINT32_MAX;  // read position of the data entry noted last
    bool drop_mode_ = false;
    bool copy_mode_ = false;
    uint32_t kept_line_ = 0;
    uint32_t kept_position_ = 0;
    uint32_t temp_text_ = 0;
    std::string object_word_;
    bool source_seen_ = false;
    bool object_seen_ = false;
    int decimal_count_ = 0;
    // Where a SPECIAL-NAMES clause stands for note_special_name: after CLASS
    // (its name next), after a switch's ON or OFF (its condition-name next),
    // in SYMBOLIC CHARACTERS, or at its IN alphabet.
    enum class SpecialWord { None, ClassName, SwitchStatus, Symbolic, Alphabet };
    SpecialWord special_word_ = SpecialWord::None;
    bool written_ = false;
    bool file_piece_open_ = false;   // an FD entry is being captured into the FILE SECTION text
    uint32_t file_piece_ = 0;        // the piece in hand of the FILE SECTION text
    bool header_classified_ = false; // the WORKING-STORAGE header's scan classified what follows it
    // The DECIMAL-POINT and CURRENCY settings of each program open around
    // the one in hand, by depth (the outermost first), for its contained
    // programs.
    struct Notation {
        char decimal_comma;
        char currency_sign;
    };
    std::vector<Notation> notations_;
};

}  // namespace ybrw::analysis
