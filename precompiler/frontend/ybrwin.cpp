// The dispatcher YBRWIN: what the precompiler's driver enters when it calls
// the first phase module by its name.
//
// On the first call for a source program (a blank phase code) it runs the
// parameter phase, which reads the options and runs the whole input pass,
// and, when the run may go on, starts the source scanner. It then runs the
// two phases that live in this module, the source scanner "SI" and the report
// section analysis "RK" (the module's default phase: any other code runs it),
// for as long as they hand the work to each other, and returns as soon as a
// phase leaves the code of another module's phase, or none. It keeps nothing
// between calls: the run's state is in the blocks and in the programs it
// calls.
#include <cstring>
#include <string>

#include "precompiler/frontend/frontend.h"
#include "precompiler/frontend/input/input_pass.h"

// The scanner and the report section analysis are linked into this module
// when their sources are; until then the references stay unresolved (null).
extern "C" int YBHCSI(void* common, void* state) __attribute__((weak));
extern "C" int YBHCRK(void* common, void* state, void* report_params, void* table_control) __attribute__((weak));

namespace ybrw::frontend {
namespace {

// A phase this build does not hold ends the run with a message and the
// return code "8": the driver then stops instead of taking the missing
// phase's silence for the end of the source.
void missing_phase(PhaseCommonBlock& common, std::string_view code, std::string_view entry) {
    console().failure("YBRWIN: phase " + std::string(code) + " (" + std::string(entry) +
                   ") is not part of this build; the run ends");
    common.next_phase.fill(' ');
    common.return_code = '8';
}

void linked_input_pass(PhaseCommonBlock& common, OptionBlock& options, FileRunBlock& file_run) {
    input::run_input_pass(reinterpret_cast<unsigned char*>(&common), reinterpret_cast<unsigned char*>(&options),
                          reinterpret_cast<unsigned char*>(&file_run));
}

void linked_scanner(PhaseCommonBlock& common, PhaseStateBlock& state) {
    if (YBHCSI == nullptr) return missing_phase(common, "SI", "YBHCSI");
    YBHCSI(&common, &state);
}

void linked_report_analysis(PhaseCommonBlock& common, PhaseStateBlock& state, ReportParamBlock& report_params,
                            TableControlBlock& table_control) {
    if (YBHCRK == nullptr) return missing_phase(common, "RK", "YBHCRK");
    YBHCRK(&common, &state, &report_params, &table_control);
}

constexpr PhasePrograms kLinkedPrograms{linked_input_pass, linked_scanner, linked_report_analysis};
PhasePrograms programs = kLinkedPrograms;

bool blank(const qv::Text<2>& code) { return code == "  "; }

// The first-call path. Returns false when the call ends here.
bool start_source_program(PhaseCommonBlock& common, PhaseStateBlock& state, CommandLineParameter& command_line,
                          OptionBlock& options, FileRunBlock& file_run, ReportParamBlock& report_params,
                          TableControlBlock& table_control) {
    table_control.save_item_count.set(0);
    std::memset(table_control.r110, 0, sizeof table_control.r110);
    for (qv::I16* field : {&report_params.ctrlen_default, &report_params.default6, &report_params.default8,
                           &report_params.default10, &report_params.default12, &report_params.line_limit})
        field->set(0);

    run_parameter_phase(common, state, command_line, file_run, options, report_params);
    // A suspended (or failed) input pass: the parameter phase keeps its
    // working state, and the next blank-code call goes back into the pass.
    if (file_run.resume_state != 0) return false;
    cancel_parameter_phase();
    if (options.stop_after_input == '0') return false;
    if (common.return_code > '4') return false;

    if (file_run.dialect > '0') {
        table_control.dialect_limit.set(5);
        char level = file_run.dialect == '2' ? '3' : '2';
        table_control.dialect_level1 = level;
        table_control.dialect_level2 = level;
    }
    if (state.autovar != '0') report_params.autovar = '1';
    common.last_phase.fill(' ');
    common.next_phase.set("SI");
    common.phase_subcode.set(0);
    report_params.line_limit.set(byte_count(options.line_width));
    return true;
}

}  // namespace

const PhasePrograms& phase_programs() { return programs; }

PhasePrograms set_phase_programs(const PhasePrograms& replacement) {
    PhasePrograms before = programs;
    programs.input_pass = replacement.input_pass ? replacement.input_pass : kLinkedPrograms.input_pass;
    programs.scanner = replacement.scanner ? replacement.scanner : kLinkedPrograms.scanner;
    programs.report_analysis =
        replacement.report_analysis ? replacement.report_analysis : kLinkedPrograms.report_analysis;
    return before;
}

void run_first_module(PhaseCommonBlock& common, PhaseStateBlock& state, CommandLineParameter& command_line,
                      OptionBlock& options, FileRunBlock& file_run, ReportParamBlock& report_params,
                      TableControlBlock& table_control) {
    if (blank(common.next_phase) &&
        !start_source_program(common, state, command_line, options, file_run, report_params, table_control))
        return;

    auto tracing = [&common] { return common.run_options.bytes[runopt::kTraceLevel] != '0'; };
    do {
        std::string code(common.next_phase.view());
        if (tracing()) console().line(code + " STARTED");
        common.next_phase.fill(' ');
        common.run_state = '1';
        if (code == "SI")
            programs.scanner(common, state);
        else
            programs.report_analysis(common, state, report_params, table_control);
        if (tracing()) console().line(code + " ENDED");
        common.last_phase.set(code);
    } while (common.next_phase == "SI" || common.next_phase == "RK");
}

}  // namespace ybrw::frontend

extern "C" int YBRWIN(void* common, void* state, void* command_line, void* options, void* file_run,
                      void* report_params, void* table_control) {
    ybrw::frontend::run_first_module(
        qv::record_at<ybrw::PhaseCommonBlock>(common), qv::record_at<ybrw::PhaseStateBlock>(state),
        qv::record_at<ybrw::CommandLineParameter>(command_line), qv::record_at<ybrw::OptionBlock>(options),
        qv::record_at<ybrw::FileRunBlock>(file_run), qv::record_at<ybrw::ReportParamBlock>(report_params),
        qv::record_at<ybrw::TableControlBlock>(table_control));
    return 0;
}
