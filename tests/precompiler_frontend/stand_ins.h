// Stand-ins for the phases around the front end, driven by a script: the
// input pass (resume states, stop switch, return code, option changes as a
// source's directives would make them), the scanner and the report section
// analysis (the codes they leave). Each records its call in the log.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/precompiler_frontend/fixture.h"

namespace ybrw::test {

struct PhaseScript {
    std::vector<std::string> log;
    std::deque<unsigned char> resume_states;  // one per input pass call; 0 when exhausted
    char stop_after_input = '1';
    char return_code = 0;                     // 0: left alone
    std::function<void(PhaseCommonBlock&, OptionBlock&, FileRunBlock&)> directives;
    std::deque<std::string> scanner_codes;    // blanks when exhausted
    std::deque<std::string> analysis_codes;   // "RL" when exhausted
};

inline PhaseScript* active_script = nullptr;

inline void scripted_input_pass(PhaseCommonBlock& common, OptionBlock& options, FileRunBlock& file_run) {
    PhaseScript& s = *active_script;
    s.log.push_back("IPM");
    file_run.resume_state = 0;
    if (!s.resume_states.empty()) {
        file_run.resume_state = s.resume_states.front();
        s.resume_states.pop_front();
    }
    options.stop_after_input = s.stop_after_input;
    if (s.return_code) common.return_code = s.return_code;
    if (s.directives) s.directives(common, options, file_run);
}

inline void scripted_scanner(PhaseCommonBlock& common, PhaseStateBlock&) {
    PhaseScript& s = *active_script;
    s.log.push_back("SI");
    std::string code = "  ";
    if (!s.scanner_codes.empty()) {
        code = s.scanner_codes.front();
        s.scanner_codes.pop_front();
    }
    common.next_phase.set(code);
}

inline void scripted_analysis(PhaseCommonBlock& common, PhaseStateBlock&, ReportParamBlock&, TableControlBlock&) {
    PhaseScript& s = *active_script;
    s.log.push_back("RK");
    std::string code = "RL";
    if (!s.analysis_codes.empty()) {
        code = s.analysis_codes.front();
        s.analysis_codes.pop_front();
    }
    common.next_phase.set(code);
}

class ScriptedPhasesTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        script = PhaseScript{};
        active_script = &script;
        frontend::set_phase_programs({scripted_input_pass, scripted_scanner, scripted_analysis});
        set_command_line(blocks.command_line, "PROG;");
        blocks.file_run.component_switches.set("1000");
    }
    void TearDown() override {
        active_script = nullptr;
        FrontEndTest::TearDown();
    }
    void call_module() {
        frontend::run_first_module(blocks.common, blocks.state, blocks.command_line, blocks.options, blocks.file_run,
                                   blocks.report_params, blocks.table_control);
    }
    void call_parameter_phase() {
        frontend::run_parameter_phase(blocks.common, blocks.state, blocks.command_line, blocks.file_run,
                                      blocks.options, blocks.report_params);
    }

    PhaseScript script;
};

}  // namespace ybrw::test
