// The front of the first phase module: the dispatcher YBRWIN that the driver
// enters, the parameter phase YBPHPRM, the option parser YBPHOPT and the
// keyword table service YBPHKYW.
//
// YBRWIN runs, for each source program, the parameter phase (options, command
// line, environment, the input pass, the keyword tables) and then the phases
// of this module, the source scanner "SI" and the report section analysis
// "RK", for as long as they hand the work to each other. The blocks are those
// of precompiler/common/phase_blocks.h; every entry takes them by reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "precompiler/common/phase_blocks.h"

namespace ybrw::frontend {

// ---------------------------------------------------------------------------
// Console: the lines the module shows and the replies it reads (the option
// parser asks for missing file names). Standard output and standard input
// unless a test installs its own.
class Console {
public:
    virtual ~Console() = default;
    // One line, ended.
    virtual void line(std::string_view text) = 0;
    // A line that explains why the run or a request failed: it goes where
    // errors go (standard error on the standard console).
    virtual void failure(std::string_view text) { line(text); }
    // A prompt: the text without a line end, the reply follows on the line.
    virtual void prompt(std::string_view text) = 0;
    // One reply of at most `max` characters; empty at the end of the input.
    virtual std::string reply(size_t max) = 0;
};
Console& console();
// Installs `replacement` (nullptr: the standard console again); returns the
// console that was in place.
Console* set_console(Console* replacement);

// ---------------------------------------------------------------------------
// The phases this module runs but does not hold. Each takes its blocks as
// YBRWIN passes them. The input pass lives beside this module; the scanner
// and the report section analysis are found by their entry names when the
// module is linked with them.
struct PhasePrograms {
    void (*input_pass)(PhaseCommonBlock&, OptionBlock&, FileRunBlock&);
    void (*scanner)(PhaseCommonBlock&, PhaseStateBlock&);
    void (*report_analysis)(PhaseCommonBlock&, PhaseStateBlock&, ReportParamBlock&, TableControlBlock&);
};
// The programs in use; the default is the linked entries.
const PhasePrograms& phase_programs();
// Replaces the programs (tests run the dispatcher over stand-ins); returns
// the programs in place before. A null member keeps the linked entry.
PhasePrograms set_phase_programs(const PhasePrograms& programs);

// ---------------------------------------------------------------------------
// Typed entries.

// The dispatcher: one driver call.
void run_first_module(PhaseCommonBlock& common, PhaseStateBlock& state, CommandLineParameter& command_line,
                      OptionBlock& options, FileRunBlock& file_run, ReportParamBlock& report_params,
                      TableControlBlock& table_control);

// The parameter phase. Note the order: file and run block before the options.
void run_parameter_phase(PhaseCommonBlock& common, PhaseStateBlock& state, CommandLineParameter& command_line,
                         FileRunBlock& file_run, OptionBlock& options, ReportParamBlock& report_params);
// Cancel of the parameter phase: its next call starts with fresh working state.
void cancel_parameter_phase();

// Function codes and statuses of the option parser.
namespace opt {
inline constexpr int32_t kParse = 5;            // preparation, then parsing
inline constexpr int32_t kParseOnly = 7;        // parsing without the preparation
inline constexpr int32_t kDirective = 8;        // a PROCESS line: returns at once, changes nothing
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kUnknownSwitch = 21;
inline constexpr int32_t kUnknownKeyword = 22;
inline constexpr int32_t kInvalidValue = 23;
inline constexpr int32_t kNameTooLong = 24;     // a name longer than its 79-character slot
inline constexpr int32_t kExtraText = 25;
}  // namespace opt

// The option parser: reads the command-line text into the three file names,
// the option block and the file and run block. `function_status` is the
// function on entry and the status on return (function 8: unchanged).
void parse_command_line(const CommandLineParameter& command_line, OptionBlock& options, FileRunBlock& file_run,
                        int32_t& function_status);
// The whole path of each name the last parse completed (input, intermediate,
// listing): the same as the name slots, also for a name too long for its
// slot (which the parse refuses and leaves blank).
struct ParsedNames {
    std::string input, intermediate, listing;
};
const ParsedNames& parsed_names();
// Forgets what the option parser keeps for the whole run (the lower-case
// flag and the flags of the switches F and T): a new run of the process.
void reset_option_parser();

// Request record of the keyword table service (48 bytes).
struct KeywordRequest {
    qv::I16 function;        // 0: table 1 to 5; any other value: table 1
    char more;               // 2: "0" starts a table; "1" an entry was delivered
    char long_word;          // 3: "1" when the word is longer than 8 characters
    qv::I16 code;            // 4
    char flag;               // 6: table 1 only
    unsigned char spare;     // 7
    unsigned char key[8];    // 8
    qv::Text<32> word;       // 16
};
QV_RECORD_SIZE(KeywordRequest, 48);
QV_FIELD_AT(KeywordRequest, code, 4);
QV_FIELD_AT(KeywordRequest, flag, 6);
QV_FIELD_AT(KeywordRequest, key, 8);
QV_FIELD_AT(KeywordRequest, word, 16);

// Hands out the next entry of the table the request names.
void next_keyword(KeywordRequest& request);

}  // namespace ybrw::frontend

// The entries under their own names; items by reference, in order.
extern "C" {
int YBRWIN(void* common, void* state, void* command_line, void* options, void* file_run, void* report_params,
           void* table_control);
int YBPHPRM(void* common, void* state, void* command_line, void* file_run, void* options, void* report_params);
int YBPHOPT(void* command_line, void* unused, void* options, void* option_area, void* file_run,
            void* function_status);
int YBPHKYW(void* request);
}
