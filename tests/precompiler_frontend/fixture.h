// Shared pieces of the front-end tests: the seven blocks of a run, a
// scripted console, and a fresh library and option parser for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::test {

// Records the lines and prompts shown; answers prompts from a script (an
// exhausted script answers with an empty reply, as the end of the input).
class ScriptedConsole : public frontend::Console {
public:
    std::vector<std::string> lines;
    std::vector<std::string> prompts;
    std::deque<std::string> replies;

    void line(std::string_view text) override { lines.emplace_back(text); }
    void prompt(std::string_view text) override { prompts.emplace_back(text); }
    std::string reply(size_t max) override {
        if (replies.empty()) return {};
        std::string r = replies.front().substr(0, max);
        replies.pop_front();
        return r;
    }
};

inline void set_command_line(CommandLineParameter& parameter, std::string_view text) {
    parameter.length.set(static_cast<uint16_t>(text.size()));
    std::fill(std::begin(parameter.text), std::end(parameter.text), ' ');
    std::copy(text.begin(), text.end(), parameter.text);
}

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("TQ2$PR");
        unsetenv("ZEL$XC");
        unsetenv("COBDIREC");
        zeltq2rt::begin_run({});
        frontend::reset_option_parser();
        frontend::cancel_parameter_phase();
        console = ScriptedConsole{};
        frontend::set_console(&console);
        blocks = PhaseBlocks{};
        prepare_for_run(blocks);
    }
    // May run more than once in a test that goes through a table of cases.
    void TearDown() override {
        frontend::set_console(nullptr);
        frontend::set_phase_programs({});
    }

    PhaseBlocks blocks;
    ScriptedConsole console;
};

}  // namespace ybrw::test
