// The parameter phase: the blocks it sets up for a source program, the
// target settings from the file and run block and the environment, the
// options it copies after the input pass, and the keyword tables it files.
#include <functional>

#include "tests/precompiler_frontend/stand_ins.h"

namespace ybrw::test {
namespace {

using ParametersTest = ScriptedPhasesTest;

int16_t find(PhaseCommonBlock& common, auto& table, std::string_view word) {
    common.text_field.set(word);
    qv::I16 op;
    op.set(ybstb::kFind);
    YBPHSTB(&common, &op, &table);
    return table.header.current.get();
}

TEST_F(ParametersTest, BlocksAfterAProgramWithDefaults) {
    blocks.common.run_options.bytes[10] = '7';
    blocks.common.run_options.bytes[11] = '8';
    blocks.common.run_options.bytes[13] = '9';
    call_parameter_phase();

    const PhaseCommonBlock& c = blocks.common;
    EXPECT_EQ(c.run_options, "0000020000780901");  // 153 "2" after the pass; 156 the target kind "0"
    EXPECT_EQ(c.literal_delimiter, '"');           // the quote character after the pass
    EXPECT_EQ(c.escape_char, 0x1B);
    EXPECT_EQ(c.return_code, '0');
    EXPECT_EQ(c.token_class, "0100");
    EXPECT_EQ(c.line_kind.get(), 1);
    EXPECT_EQ(c.slot2.word4.get(), 12);
    EXPECT_EQ(c.slot3.word8.get(), 0);
    EXPECT_EQ(c.component_list, "RWVLSCPHUX              ");
    EXPECT_EQ(c.shift_out, 0x0E);
    EXPECT_EQ(c.shift_in, 0x0F);
    EXPECT_NE(c.work_store_handle.get(), 0);

    const PhaseStateBlock& s = blocks.state;
    EXPECT_EQ(s.source_computer, "IBM-PC          ");
    EXPECT_EQ(s.object_computer, "IBM-PC              ");
    EXPECT_EQ(s.release_number.get(), 1372);
    EXPECT_EQ(s.generation_setting.get(), -1);
    EXPECT_EQ(s.w214.get(), 2);
    EXPECT_EQ(s.c448, '1');
    EXPECT_EQ(s.level_char, '3');
    EXPECT_EQ(s.usage_digit, '4');
    EXPECT_EQ(s.ans68, '1');  // the parser's preparation sets it
    EXPECT_EQ(s.ctrlen.get(), 80);
    EXPECT_EQ(s.component_switches, "1000");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.escape_sequence), 3), "\x1b" "A*");
    int date = s.run_date.get(), time = s.run_time.get();
    EXPECT_TRUE(date / 10000 >= 1 && date / 10000 <= 31 && date / 100 % 100 >= 1 && date / 100 % 100 <= 12) << date;
    EXPECT_TRUE(time / 10000 <= 23 && time / 100 % 100 <= 59 && time % 100 <= 60) << time;

    EXPECT_EQ(blocks.options.c290[0], '0');
    EXPECT_EQ(blocks.options.comp_digit, '4');
    EXPECT_EQ(blocks.file_run.level_copy, '3');
}

TEST_F(ParametersTest, TargetComputerFromTheEnvironment) {
    struct Case {
        const char* value;
        char kind;
        const char* source;
        const char* object;
        int generation;
        char c448;
        char level_copy;
    } cases[] = {
        {nullptr, '2', "IBM-PC", "IBM-PC", -1, '1', '1'},
        {"PC-AT", '1', "IBM-PC", "IC-AT", -1, '1', '3'},
        {"IBM-PC/XT", '2', "IBM-PC", "IBM-PC/XT", -1, '1', '1'},
        {"IBM-370/2", '0', "IBM-370", "IBM-370", -1, '1', '1'},
        {"ICL-2900", '0', "ICL-2900", "ICL-2900", -2, '2', '3'},
        {"VAX", '0', "IBM-370", "VAX", -1, '1', '3'},
        {"ICL-A-NAME-OF-MORE-THAN-20", '0', "ICL-A-NAME-OF-MO", "ICL-A-NAME-OF-MORE-T", -2, '2', '3'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        SetUp();
        if (c.value) setenv("ZEL$XC", c.value, 1);
        blocks.file_run.target_compiler = '2';
        call_parameter_phase();
        EXPECT_EQ(blocks.state.target_kind, c.kind);
        EXPECT_EQ(blocks.state.source_computer.trimmed(), c.source);
        EXPECT_EQ(blocks.state.object_computer.trimmed(), c.object);
        EXPECT_EQ(blocks.state.generation_setting.get(), c.generation);
        EXPECT_EQ(blocks.state.c448, c.c448);
        EXPECT_EQ(blocks.file_run.level_copy, c.level_copy);
        TearDown();
    }
}

// The switches of the command line as the parameter phase passes them on:
// into the run option characters, the state block and the file and run
// block, before and after the input pass.
TEST_F(ParametersTest, SwitchesReachTheRunOptionsAndTheStateBlock) {
    struct Case {
        const char* text;
        const char* file_switches;
        const char* run_options;  // 148 to 163 after the pass
        std::function<void(const PhaseBlocks&, const OptionBlock& seen_by_pass)> check;
    } cases[] = {
        {"PROG;/N/G/W/C", "1000", "1111020000000001", {}},
        {"PROG;/X", "1000", "1100020000000001", {}},
        {"PROG;/M", "1000", "0000120000000001", {}},
        {"PROG;/V", "0001", "0000020000000000",
         [](const PhaseBlocks& b, const OptionBlock&) { EXPECT_EQ(b.state.w228.get(), 3); }},
        {"PROG;/V", "1000", "0000020000000000",
         [](const PhaseBlocks& b, const OptionBlock&) { EXPECT_EQ(b.state.w228.get(), 0); }},
        {"PROG;/S/D/I", "1000", "0000020000000001",
         [](const PhaseBlocks& b, const OptionBlock&) {
             EXPECT_EQ(b.state.switch_s, '1');
             EXPECT_EQ(b.state.c305, '1');
             EXPECT_EQ(b.state.switch_d, '1');
             EXPECT_EQ(b.state.switch_i, '2');
         }},
        // AUTOVAR with component switch 4 and no report writer turns on switch 3.
        {"PROG;/Z", "0001", "0000020000000001",
         [](const PhaseBlocks& b, const OptionBlock& seen) {
             EXPECT_EQ(b.file_run.component_switches, "0011");
             EXPECT_EQ(seen.component_switches, "0011");
             EXPECT_EQ(b.state.component_switches, "0011");
             EXPECT_EQ(b.state.autovar, '1');
         }},
        {"PROG;/Z", "1001", "0000020000000001",
         [](const PhaseBlocks& b, const OptionBlock&) { EXPECT_EQ(b.file_run.component_switches, "1001"); }},
        // Target compiler MF (kind "2"): level "1" before the pass, the
        // expansion character takes the kind.
        {"PROG;/CM:MF", "1000", "0000020020000001",
         [](const PhaseBlocks& b, const OptionBlock&) {
             EXPECT_EQ(b.state.target_kind, '2');
             EXPECT_EQ(b.state.c305, '1');
             EXPECT_EQ(b.file_run.level_copy, '1');
             EXPECT_EQ(b.state.level_char, '3');
             EXPECT_EQ(b.state.c281, '1');  // option 56 after the pass
         }},
        {"PROG;/CM:MB", "1000", "0000020030000001",
         [](const PhaseBlocks& b, const OptionBlock&) {
             EXPECT_EQ(b.state.target_kind, '3');
             EXPECT_EQ(b.state.generation_setting.get(), -1);
             EXPECT_EQ(b.common.literal_delimiter, '"');
         }},
        {"PROG;/CM:RL4/J", "1000", "0000020000000001",
         [](const PhaseBlocks& b, const OptionBlock& seen) {
             EXPECT_EQ(b.state.target_kind, '1');
             EXPECT_EQ(b.state.cm_digit, '4');
             EXPECT_EQ(seen.expansion, '0');
             EXPECT_EQ(seen.end_check, '1');
         }},
        // Option "MO" and the FG digit reach the state block after the pass.
        {"PROG;/MO:ab/FG:4", "1000", "0000020000000001",
         [](const PhaseBlocks& b, const OptionBlock&) {
             EXPECT_EQ(b.state.mo_text, "AB  ");
             EXPECT_EQ(b.state.fg_digit, '6');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.file_switches);
        SetUp();
        set_command_line(blocks.command_line, c.text);
        blocks.file_run.component_switches.set(c.file_switches);
        OptionBlock seen{};
        script.directives = [&seen](PhaseCommonBlock&, OptionBlock& o, FileRunBlock&) { seen = o; };
        call_parameter_phase();
        EXPECT_EQ(blocks.common.return_code, '0');
        EXPECT_EQ(blocks.common.run_options, c.run_options);
        if (c.check) c.check(blocks, seen);
        TearDown();
    }
}

// With the expansion switch off (switch J) and component switch 4 on, the
// input pass expands all the same (option 12 "2").
TEST_F(ParametersTest, ExpansionForComponentFour) {
    set_command_line(blocks.command_line, "PROG;/J");
    blocks.state.component_switches.set("0001");  // as the previous program left them
    char seen = 0;
    script.directives = [&seen](PhaseCommonBlock&, OptionBlock& o, FileRunBlock&) { seen = o.expansion; };
    call_parameter_phase();
    EXPECT_EQ(seen, '2');
    EXPECT_EQ(blocks.file_run.expansion, '2');
    EXPECT_EQ(blocks.common.run_options.bytes[runopt::kExpansion], '0');
}

TEST_F(ParametersTest, ComponentSwitchesTakeTheLowerOfFileAndDirectives) {
    struct { const char* file; char directive_switch1; const char* state; } cases[] = {
        {"1101", '0', "0101"},  // NORW
        {"1101", '2', "1101"},  // RW: the file's "1" is the lower
        {"2000", '1', "1000"},  // TQ1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SetUp();
        blocks.file_run.component_switches.set(c.file);
        char sw1 = c.directive_switch1;
        script.directives = [sw1](PhaseCommonBlock&, OptionBlock& o, FileRunBlock&) {
            o.component_switches.bytes[0] = sw1;
        };
        call_parameter_phase();
        EXPECT_EQ(blocks.state.component_switches, c.state);
        TearDown();
    }
}

TEST_F(ParametersTest, OptionSwitchesBeforeThePassComeFromTheFileBlock) {
    blocks.file_run.component_switches.set("1101");
    std::string seen;
    script.directives = [&seen](PhaseCommonBlock&, OptionBlock& o, FileRunBlock&) {
        seen = std::string(o.component_switches.view());
    };
    // The component mask describes the switches the state block held before.
    blocks.state.component_switches.set("1010");
    call_parameter_phase();
    EXPECT_EQ(seen, "1101");
    EXPECT_EQ(blocks.state.component_mask.get(), 5);
}

TEST_F(ParametersTest, CtrlenAndCopiesAfterThePass) {
    script.directives = [](PhaseCommonBlock& common, OptionBlock& o, FileRunBlock&) {
        o.ctrlen = 0;
        o.quote_char = '\'';
        o.comp_digit = '5';
        o.oldval = '1';
        o.switch_v = '0';
        common.resume_point().set(0x05000000);  // where the expanded source ends
    };
    call_parameter_phase();
    EXPECT_EQ(blocks.state.ctrlen.get(), 256);
    EXPECT_EQ(blocks.report_params.ctrlen_default.get(), 256);
    EXPECT_EQ(blocks.common.literal_delimiter, '\'');
    EXPECT_EQ(blocks.state.usage_digit, '5');
    EXPECT_EQ(blocks.state.oldval, '1');
    EXPECT_EQ(blocks.common.run_options.bytes[15], '0');
    EXPECT_EQ(blocks.common.run_options.bytes[5], '2');
    // The keyword loading used the field for its stored-text positions; the
    // input pass's resume point is what the later phases find there.
    EXPECT_EQ(blocks.common.resume_point().get(), 0x05000000);
}

TEST_F(ParametersTest, KeywordTablesFollowTheComponentSwitches) {
    struct { const char* switches; int first; int third; } cases[] = {
        {"0000", 0, 0}, {"1000", 137, 0}, {"0100", 137, 0}, {"0010", 0, 26}, {"1010", 137, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        SetUp();
        blocks.file_run.component_switches.set(c.switches);
        call_parameter_phase();
        const PhaseStateBlock& s = blocks.state;
        EXPECT_EQ(s.reserved_words.header.count.get(), c.first);
        EXPECT_EQ(s.scope_words.header.count.get(), c.third);
        EXPECT_EQ(s.verbs.header.count.get(), 83);
        EXPECT_EQ(s.report_verbs.header.count.get(), 15);
        EXPECT_EQ(s.fd_words.header.count.get(), 13);
        TearDown();
    }
}

TEST_F(ParametersTest, KeywordTablesAreSearchable) {
    blocks.file_run.component_switches.set("1101");
    call_parameter_phase();
    PhaseCommonBlock& common = blocks.common;
    PhaseStateBlock& s = blocks.state;

    ASSERT_NE(find(common, s.reserved_words, "COMPUTATIONAL"), 0);
    EXPECT_EQ(s.reserved_words.record.class_code.get(), 107);
    EXPECT_NE(s.reserved_words.record.long_word_position.get(), 0);
    ASSERT_NE(find(common, s.reserved_words, "FUNC"), 0);
    EXPECT_EQ(s.reserved_words.record.flag, '.');
    EXPECT_EQ(s.reserved_words.record.long_word_position.get(), 0);
    ASSERT_NE(find(common, s.reserved_words, "ZEROES"), 0);
    EXPECT_EQ(s.reserved_words.record.class_code.get(), -1);
    // A long word with the characters after the eighth permuted has the key
    // of a keyword, but it is not that keyword.
    EXPECT_EQ(find(common, s.reserved_words, "COMPUTATIONLA"), 0);
    EXPECT_EQ(find(common, s.verbs, "END-TRANSCEIEV"), 0);
    EXPECT_NE(find(common, s.verbs, "END-TRANSCEIVE"), 0);
    EXPECT_EQ(find(common, s.reserved_words, "NOTAWORD"), 0);

    // The fourth table's component tags follow the switches 1, 2 and 4.
    struct { const char* word; const char* tag; } tags[] = {
        {"GENERATE", "RR"}, {"PAGE-COUNTER", "RR"}, {"REJECT", "VR"}, {"?", "PP"}, {"EXEC", "  "},
    };
    for (const auto& t : tags) {
        SCOPED_TRACE(t.word);
        ASSERT_NE(find(common, s.report_verbs, t.word), 0);
        EXPECT_EQ(s.report_verbs.record.component_tag, t.tag);
    }
    // The fifth table keeps its row order.
    EXPECT_EQ(find(common, s.fd_words, "DATA"), 1);
    EXPECT_EQ(find(common, s.fd_words, "STYLE"), 13);
}

TEST_F(ParametersTest, NextSourceProgramLoadsTheTablesAfresh) {
    blocks.file_run.component_switches.set("1010");
    call_parameter_phase();
    frontend::cancel_parameter_phase();
    // The second program of the run wants neither the first nor the third.
    blocks.file_run.component_switches.set("0000");
    call_parameter_phase();
    const PhaseStateBlock& s = blocks.state;
    EXPECT_EQ(s.reserved_words.header.count.get(), 0);
    EXPECT_EQ(s.scope_words.header.count.get(), 0);
    EXPECT_EQ(s.verbs.header.count.get(), 83);
    EXPECT_EQ(s.report_verbs.header.count.get(), 15);
    EXPECT_EQ(s.fd_words.header.count.get(), 13);
    EXPECT_NE(find(blocks.common, blocks.state.verbs, "INITIALIZE"), 0);
}

// The words of a stored text, read back through the source channel.
int stored_words(PhaseCommonBlock& common, int32_t text) {
    auto channel = [&common](int16_t code) {
        qv::I16 request;
        request.set(code);
        YBPHSTM(&common, &request);
    };
    common.number_field().set(text);
    channel(ybstm::kReadText);
    int words = 0;
    for (; words < 1000; ++words) {
        common.line_kind.set(1);  // the count of tokens to pass over
        channel(ybstm::kTake);
        if (common.token_length.get() == 0) break;
    }
    channel(ybstm::kEndReadText);
    return words;
}

// The words of more than 8 characters in the tables that switches "1010" load.
int long_keywords() {
    int count = 0;
    for (int16_t function = 1; function <= 5; ++function) {
        frontend::KeywordRequest request{};
        request.function.set(function);
        request.more = '0';
        for (int guard = 0; guard < 200; ++guard) {
            frontend::next_keyword(request);
            if (request.more == '0') break;
            count += request.long_word == '1';
        }
    }
    return count;
}

// Every source program of a run files its long keywords again; the text of
// the previous program is released and started afresh, not left behind.
TEST_F(ParametersTest, NextSourceProgramStartsTheLongKeywordTextAfresh) {
    blocks.file_run.component_switches.set("1010");
    call_parameter_phase();
    PhaseStateBlock& s = blocks.state;
    int32_t text = s.long_keyword_text.get();
    ASSERT_NE(text, 0);
    int words = long_keywords();
    ASSERT_GT(words, 20);
    EXPECT_EQ(stored_words(blocks.common, text), words);
    for (int program = 2; program <= 3; ++program) {
        SCOPED_TRACE(program);
        frontend::cancel_parameter_phase();
        call_parameter_phase();
        EXPECT_EQ(s.long_keyword_text.get(), text);
        EXPECT_EQ(stored_words(blocks.common, text), words);
        EXPECT_EQ(find(blocks.common, s.reserved_words, "LOW-VALUE"), 4);  // the first long word stored
        EXPECT_NE(find(blocks.common, s.reserved_words, "COMPUTATIONAL"), 0);
        EXPECT_EQ(find(blocks.common, s.reserved_words, "COMPUTATIONLA"), 0);
        EXPECT_NE(find(blocks.common, s.verbs, "END-TRANSCEIVE"), 0);
    }
}

// The main work store holds a whole expanded source; the next source
// program of the run opens its own, so the previous one is closed first.
TEST_F(ParametersTest, NextSourceProgramClosesThePreviousWorkStore) {
    call_parameter_phase();
    int16_t first = blocks.common.work_store_handle.get();
    ASSERT_NE(first, 0);
    qv::I16 other;
    other.set(0);
    hp_open(&other, blocks.common.store_open_parameter);  // a store of a later phase stays open
    for (int program = 2; program <= 3; ++program) {
        SCOPED_TRACE(program);
        frontend::cancel_parameter_phase();
        call_parameter_phase();
        EXPECT_EQ(blocks.common.work_store_handle.get(), first);
    }
    unsigned char byte = 0x5A;
    qv::I32 position;
    position.set(0);
    qv::I16 length;
    length.set(1);
    hp_write(&other, &position, &length, &byte);
    hp_read(&other, &position, &length, &byte);
    EXPECT_EQ(byte, 0x5A);
}

TEST_F(ParametersTest, FailedOpenReturnsBeforeTheLaterSteps) {
    script.resume_states = {9};
    script.return_code = '8';
    set_command_line(blocks.command_line, "PROG;/T");
    call_parameter_phase();
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);
    EXPECT_TRUE(console.lines.empty());  // no "PRM:ENDED"
}

}  // namespace
}  // namespace ybrw::test
