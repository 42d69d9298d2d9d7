// The dispatcher YBRWIN: the first-call path through the parameter phase,
// the order of the phases it runs, what it leaves for the driver, and the
// trace lines.
#include "tests/precompiler_frontend/stand_ins.h"

// The weak reference resolves to a null address when no scanner is linked, where a plain
// declaration would fail the link. PhaseNotInThisBuildEndsTheRunWithAMessage compares it with
// nullptr to decide whether it applies.
extern "C" int YBHCSI(void* common, void* state) __attribute__((weak));

namespace ybrw::test {
namespace {

using DispatcherTest = ScriptedPhasesTest;

// One call goes through all three programs: the code "RK" that the scanner leaves sends the
// dispatcher on to the analysis, and "RL" then makes it return to the caller. last_phase keeps the
// code of the last phase run, next_phase the code for the driver.
TEST_F(DispatcherTest, FirstCallRunsInputPassScannerAndAnalysis) {
    script.scanner_codes = {"RK"};
    call_module();
    EXPECT_EQ(script.log, (std::vector<std::string>{"IPM", "SI", "RK"}));
    EXPECT_EQ(blocks.common.next_phase, "RL");
    EXPECT_EQ(blocks.common.last_phase, "RK");
    EXPECT_EQ(blocks.common.phase_subcode.get(), 0);
    EXPECT_EQ(blocks.common.run_state, '1');
}

TEST_F(DispatcherTest, ReturnsOnTheCodeOfAnotherModule) {
    // In the third case the scanner's first code "SI" starts it a second time, and its second code
    // "RR" makes the dispatcher return, hence two "SI" entries in the log.
    struct { std::deque<std::string> scanner; std::vector<std::string> log; const char* next; const char* last; } cases[] = {
        {{"  "}, {"IPM", "SI"}, "  ", "SI"},
        {{"PD"}, {"IPM", "SI"}, "PD", "SI"},
        {{"SI", "RR"}, {"IPM", "SI", "SI"}, "RR", "SI"},
        {{"RK"}, {"IPM", "SI", "RK"}, "RL", "RK"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.next);
        // The framework sets the fixture up once per test, so each case does it again. Without the
        // cancelled parameter phase and the fresh blocks, the second case would not start as a
        // first call.
        SetUp();
        script.scanner_codes = c.scanner;
        call_module();
        EXPECT_EQ(script.log, c.log);
        EXPECT_EQ(blocks.common.next_phase, c.next);
        EXPECT_EQ(blocks.common.last_phase, c.last);
        TearDown();
    }
}

// A code already in next_phase skips the first-call path, so the log holds no "IPM". "RL" ends the
// run of phases when a phase leaves it, yet starts the analysis when the caller brings it.
// last_phase records the code as it came in, "XX" for example, and not "RK".
TEST_F(DispatcherTest, CodeOtherThanBlankOrSiRunsTheAnalysisFirst) {
    for (const char* code : {"RK", "XX", "RL"}) {
        SCOPED_TRACE(code);
        script.log.clear();
        // The previous round left "RL" here, so the code has to be set again before each call.
        blocks.common.next_phase.set(code);
        call_module();
        EXPECT_EQ(script.log, (std::vector<std::string>{"RK"}));
        EXPECT_EQ(blocks.common.last_phase, code);
        EXPECT_EQ(blocks.common.next_phase, "RL");
    }
}

// Where the first call ends early: the return code, the stop switch, a
// suspended or failed input pass.
TEST_F(DispatcherTest, FirstCallEndsEarly) {
    struct Case {
        const char* name;
        char return_code;
        char stop;
        // The scripted resume state: 0 is a finished pass, 3 a suspended one and 9 a source that
        // was not opened.
        unsigned char resume;
        std::vector<std::string> log;
        const char* next;
    } cases[] = {
        {"return code 4 goes on", '4', '1', 0, {"IPM", "SI"}, "PD"},
        {"return code 5 ends", '5', '1', 0, {"IPM"}, "  "},
        {"return code 8 ends", '8', '1', 0, {"IPM"}, "  "},
        {"stop after input", 0, '0', 0, {"IPM"}, "  "},
        {"suspended pass", 0, '1', 3, {"IPM"}, "  "},
        {"source not opened", '8', '1', 9, {"IPM"}, "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        script.return_code = c.return_code;
        script.stop_after_input = c.stop;
        script.resume_states = {c.resume};
        // The scanner would leave "PD", so a blank next_phase proves that it was never reached.
        script.scanner_codes = {"PD"};
        call_module();
        EXPECT_EQ(script.log, c.log);
        EXPECT_EQ(blocks.common.next_phase, c.next);
        // A log of one entry means that only the input pass ran. It does not enter itself in
        // last_phase, which therefore stays blank.
        if (c.log.size() == 1) {
            EXPECT_EQ(blocks.common.last_phase, "  ");
        }
        TearDown();
    }
}

TEST_F(DispatcherTest, PassAskingToBeCalledAgainRunsWithinOneCall) {
    // State 1 asks for another call at once: two of them and the final 0 make three "IPM" entries
    // before the scanner starts, all without returning to the caller.
    script.resume_states = {1, 1, 0};
    call_module();
    EXPECT_EQ(script.log, (std::vector<std::string>{"IPM", "IPM", "IPM", "SI"}));
}

TEST_F(DispatcherTest, SuspendedPassResumesWithoutInitialisingAgain) {
    // State 3, unlike 1, hands control back to the caller. next_phase stays blank, so the second
    // call takes the same path and finds the pass to be resumed.
    script.resume_states = {3, 0};
    call_module();
    EXPECT_EQ(script.log, (std::vector<std::string>{"IPM"}));
    EXPECT_EQ(blocks.file_run.resume_state, 3);
    // What the first call set stays: the next blank-code call goes straight
    // into the input pass.
    blocks.options.page_length = 99;
    // The parameter phase leaves 0x1B here on a first call, so a surviving 0x7F shows that the
    // presets were not made again.
    blocks.common.escape_char = 0x7F;
    call_module();
    EXPECT_EQ(script.log, (std::vector<std::string>{"IPM", "IPM", "SI"}));
    EXPECT_EQ(blocks.options.page_length, 99);
    EXPECT_EQ(blocks.common.escape_char, 0x7F);
}

TEST_F(DispatcherTest, FirstCallPresetsBlocks) {
    // Values other than zero go in first, so that the zeros expected below can only come from the
    // call itself.
    blocks.report_params.default6.set(7);
    blocks.report_params.default12.set(9);
    blocks.table_control.save_item_count.set(0x5555);
    std::memset(blocks.table_control.r110, 0x55, 2);
    blocks.table_control.dialect_limit.set(42);
    // The directives change the options during the input pass. The limits expected below follow
    // from these values, so they are worked out after the pass: a width or ctrlen of 0 becomes
    // 256.
    script.directives = [](PhaseCommonBlock&, OptionBlock& options, FileRunBlock&) {
        options.line_width = 0;
        options.ctrlen = 0;
        options.autovar = '1';
    };
    call_module();
    EXPECT_EQ(blocks.report_params.default6.get(), 0);
    EXPECT_EQ(blocks.report_params.default12.get(), 0);
    EXPECT_EQ(blocks.report_params.line_limit.get(), 256);
    EXPECT_EQ(blocks.report_params.ctrlen_default.get(), 256);
    EXPECT_EQ(blocks.report_params.autovar, '1');
    EXPECT_EQ(blocks.table_control.save_item_count.get(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(blocks.table_control.r110), 2), std::string(2, '\0'));
    EXPECT_EQ(blocks.table_control.dialect_limit.get(), 42);  // no dialect: untouched
}

TEST_F(DispatcherTest, LineWidthAndCtrlenDefaults) {
    call_module();
    EXPECT_EQ(blocks.report_params.line_limit.get(), 132);
    EXPECT_EQ(blocks.report_params.ctrlen_default.get(), 80);
    EXPECT_EQ(blocks.report_params.autovar, '\0');
}

TEST_F(DispatcherTest, DialectPresetsTheTableControlBlock) {
    struct { const char* value; int limit; char level; } cases[] = {
        {"ICL", 5, '2'}, {"ICLO", 5, '3'}, {"ICLX", 5, '2'}, {"XICL", 1, '0'}, {nullptr, 1, '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        SetUp();
        // This has to come after SetUp, which unsets the variable. The same unsetting gives the
        // last case, with no value, a clean environment.
        if (c.value) setenv("TQ2$PR", c.value, 1);
        // The 1 is a marker: it survives for "XICL" and for the unset variable, which shows that
        // the name must begin with "ICL" to change the limit to 5.
        blocks.table_control.dialect_limit.set(1);
        call_module();
        EXPECT_EQ(blocks.table_control.dialect_limit.get(), c.limit);
        EXPECT_EQ(blocks.table_control.dialect_level1, c.level);
        EXPECT_EQ(blocks.table_control.dialect_level2, c.level);
        TearDown();
    }
}

TEST_F(DispatcherTest, TraceLinesAroundEachPhase) {
    set_command_line(blocks.command_line, "PROG;/T");
    script.scanner_codes = {"RK"};
    call_module();
    // The parameter phase reports only its end, while the scanner and the analysis each get a line
    // before and after.
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"PRM:ENDED", "SI STARTED", "SI ENDED", "RK STARTED", "RK ENDED"}));
}

TEST_F(DispatcherTest, NoTraceLinesAtLevelZero) {
    call_module();
    EXPECT_TRUE(console.lines.empty());
}

// A refused command line ends the run before the input pass: no source is
// read and no file written under names that may not be the ones meant.
TEST_F(DispatcherTest, CommandLineErrorEndsTheRunBeforeThePass) {
    set_command_line(blocks.command_line, "PROG;/B");
    call_module();
    EXPECT_TRUE(script.log.empty());
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(console.lines, (std::vector<std::string>{"Unknown switch: B"}));
    EXPECT_EQ(blocks.common.next_phase, "  ");
}

// While the scanner is not linked into the module, its code ends the run
// with a message and a failing return code instead of a silent blank code.
TEST_F(DispatcherTest, PhaseNotInThisBuildEndsTheRunWithAMessage) {
    if (YBHCSI != nullptr) GTEST_SKIP() << "the scanner is linked";
    // The programs stand in the order input pass, scanner, analysis; the null entry leaves the
    // scanner without a scripted program.
    frontend::set_phase_programs({scripted_input_pass, nullptr, scripted_analysis});
    call_module();
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    // The phase is recorded before the dispatcher finds that it cannot be run, so last_phase names
    // the one that was wanted.
    EXPECT_EQ(blocks.common.last_phase, "SI");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "YBRWIN: phase SI (YBHCSI) is not part of this build; the run ends");
}

TEST_F(DispatcherTest, EntryTakesTheBlocksInDriverOrder) {
    script.scanner_codes = {"PD"};
    // The blocks are passed by position, without the helper the other tests use. The checks look
    // at the first and the fifth of them, which would not hold these values if the order were
    // mixed up.
    YBRWIN(&blocks.common, &blocks.state, &blocks.command_line, &blocks.options, &blocks.file_run,
           &blocks.report_params, &blocks.table_control);
    EXPECT_EQ(blocks.common.next_phase, "PD");
    EXPECT_EQ(blocks.file_run.input_name.trimmed(), "PROG.COB");
}

}  // namespace
}  // namespace ybrw::test
