// The option parser: the command-line text into the three file names, the
// option block and the file and run block; prompts for missing names;
// messages and statuses for what it does not understand.
#include <functional>

#include "tests/precompiler_frontend/fixture.h"

namespace ybrw::test {
namespace {

// One row of the table: the text is parsed with the replies queued for the prompts, and the
// remaining fields are what must come out. The file names are compared after the blank padding of
// their slots is trimmed, and check looks at option fields the other columns do not cover.
struct ParseCase {
    const char* text;
    std::vector<std::string> replies;
    const char* input;
    const char* intermediate;
    const char* listing;
    // When several things go wrong the later one decides: "/ZZ:1" reports an unknown keyword and
    // then an unknown switch and ends with 21, while "/ZZ:A" ends with 22 because A is a known
    // switch.
    int32_t status;
    std::vector<std::string> lines;    // console messages
    std::vector<std::string> prompts;  // prompts shown, in order
    // Empty by default, so a row that has nothing more to say about the blocks can leave it out.
    std::function<void(const OptionBlock&, const FileRunBlock&)> check = {};
};

// Runs the parser on the blocks and the console of the base fixture. The parser remembers things
// between calls, so a test that needs a clean start calls fresh_case, and one that checks the
// memory calls parse twice without it.
class CommandLineTest : public FrontEndTest {
protected:
    // The status argument works both ways: it carries the function code in and the result out,
    // which is why it is loaded from function before the call.
    int32_t parse(std::string_view text, int32_t function = frontend::opt::kParse) {
        set_command_line(blocks.command_line, text);
        int32_t status = function;
        frontend::parse_command_line(blocks.command_line, blocks.options, blocks.file_run, status);
        return status;
    }
    void SetUp() override {
        FrontEndTest::SetUp();
        fresh_case();
    }
    // Puts parser, console record and blocks back to the state of a new run. The order counts: the
    // blocks are replaced before they are prepared, and the parameter phase's defaults go on last.
    // Queued replies are not touched here; the table test assigns its own after this call.
    void fresh_case() {
        frontend::reset_option_parser();
        console.lines.clear();
        console.prompts.clear();
        blocks = PhaseBlocks{};
        prepare_for_run(blocks);
        // The defaults the parameter phase sets before it calls the parser.
        std::memset(&blocks.options, '0', 68);
        // The block was just filled with the character '0', so fields whose default is something
        // else are set after the fill, not before it.
        blocks.options.quote_char = '"';
        blocks.options.mo_text.fill(' ');
        // The rows with a refused /LP value rely on this number: after "/LP:0" the page length
        // must still be 60.
        blocks.options.page_length = 60;
        // Expansion and listing start switched on so that the switch rows, which expect '0', can
        // see them being turned off.
        blocks.options.expansion = '1';
        blocks.options.listing = '1';
    }
};

// The table is built once and shared by reference. Commas in the command line do not leave a name
// empty when they come in front or are doubled: "  ,, PROG  ,, OUT;" gives PROG as input and OUT
// as intermediate. In a reply to a prompt a leading comma does skip a name: ",X" leaves the input
// at TEMP.COB and makes X the intermediate.
const std::vector<ParseCase>& parse_cases() {
    static const std::vector<ParseCase> cases = {
        // Names as given, and derived defaults.
        {"PROG.COB,PROG.INM,PROG.LST", {}, "PROG.COB", "PROG.INM", "PROG.LST", 0, {}, {}},
        {"PROG;", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock&, const FileRunBlock& f) { EXPECT_EQ(f.extension_kind, '1'); }},
        {"prog.cbl;", {}, "prog.cbl", "prog.inm", "prog.pls", 0, {}, {},
         [](const OptionBlock&, const FileRunBlock& f) { EXPECT_EQ(f.extension_kind, '2'); }},
        {"  ,, PROG  ,, OUT;", {}, "PROG.COB", "OUT.INM", "PROG.PLS", 0, {}, {}},
        {"LONGNAME12.COB;", {}, "LONGNAME12.COB", "LONGNAME.INM", "LONGNAME.PLS", 0, {}, {}},
        // The base name's eight bytes end between characters: "\xc3\xa9" is one.
        {"abcdefg\xc3\xa9.cob;", {}, "abcdefg\xc3\xa9.cob", "abcdefg.inm", "abcdefg.pls", 0, {}, {}},
        {"..\\SRC\\PROG;", {}, "../SRC/PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {}},
        // A path as the driver writes it: backslashes for slashes.
        {"\\home\\u\\my.dir\\prog,\\tmp\\out;", {}, "/home/u/my.dir/prog.cob", "/tmp/out.inm", "prog.pls", 0, {}, {}},
        {"PROG[1];", {}, "PROG.COB[1]", "PROG.INM", "PROG.PLS", 0, {}, {}},
        // Prompts for what the text does not give.
        {"", {"", "", ""}, "TEMP.COB", "TEMP.INM", "TEMP.PLS", 0, {},
         {"Input source filename [.COB] ", "Intermediate filename [TEMP.INM] ", "     Listing filename [TEMP.PLS] "}},
        {"PROG", {"", "OUT"}, "PROG.COB", "PROG.INM", "OUT.PLS", 0, {},
         {"Intermediate filename [PROG.INM] ", "     Listing filename [PROG.PLS] "}},
        {"", {"A B C"}, "A.COB", "B.INM", "C.PLS", 0, {}, {"Input source filename [.COB] "}},
        {"", {"A;"}, "A.COB", "A.INM", "A.PLS", 0, {}, {"Input source filename [.COB] "}},
        {"", {",X"}, "TEMP.COB", "X.INM", "TEMP.PLS", 0, {},
         {"Input source filename [.COB] ", "     Listing filename [TEMP.PLS] "}},
        {"/Q", {"p"}, "p.cob", "p.inm", "p.pls", 0, {},
         {"Input source filename [.COB] ", "Intermediate filename [p.inm] ", "     Listing filename [p.pls] "}},
        // Text left over.
        {"PROG; EXTRA", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 25, {"Unexpected additional parameter(s) found"}, {}},
        {"A B C D", {}, "A.COB", "B.INM", "C.PLS", 25, {"Unexpected additional parameter(s) found"}, {}},
        // Switches and keywords.
        {"PROG;/B", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 21, {"Unknown switch: B"}, {}},
        {"PROG;/qb", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 21, {"Unknown switch: B"}, {}},
        {"PROG;/ZZ:1", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 21,
         {"Unknown parameter keyword: ZZ", "Unknown switch: 1"}, {}},
        {"PROG;/ZZ:A", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 22, {"Unknown parameter keyword: ZZ"}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.switch_a, '1'); }},
        {"PROG;/LP:0", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 23, {"Invalid Parameter LP"}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.page_length, 60); }},
        {"PROG;/LP:1000", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 23, {"Invalid Parameter LP"}, {}},
        {"PROG;/LP:00066", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 23, {"Invalid Parameter LP"}, {}},
        {"PROG;/LP:", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 23, {"Invalid Parameter LP"}, {}},
        {"/LP:66 PROG;", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.page_length, 66); }},
        {"/LP:300 PROG;", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.page_length, 255); }},
        {"/MO:ab1 PROG;", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.mo_text, "AB1 "); }},
        // After a keyword value a letter without a slash begins a name.
        {"/MO:ABCDEF;", {}, "EF.COB", "EF.INM", "EF.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.mo_text, "ABCD"); }},
        {"PROG;/FG:3", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.fg_digit, '5'); }},
        {"PROG;/FG:5", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.fg_digit, '3'); }},
        {"PROG;/FG:9", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 23, {"Invalid Parameter FG"}, {}},
        {"PROG;/CM:rl5", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock& f) {
             // The value is read in either case: "rl5" selects target '1', its digit goes to
             // cm_digit, and end_check comes on as a side effect.
             EXPECT_EQ(f.target_compiler, '1');
             EXPECT_EQ(f.cm_digit, '5');
             EXPECT_EQ(o.end_check, '1');
         }},
        {"PROG;/F/CM:RL", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock& f) {
             // Without a digit after RL cm_digit is '0'. With /F given first, end_check stays '0',
             // unlike in the row before.
             EXPECT_EQ(f.cm_digit, '0');
             EXPECT_EQ(o.end_check, '0');
         }},
        {"PROG;/CM:MB", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock& f) {
             // MB selects target '3' and must leave the quote character as fresh_case set it.
             EXPECT_EQ(f.target_compiler, '3');
             EXPECT_EQ(o.quote_char, '"');
         }},
        {"PROG;/CM:XX", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 23, {"Invalid Parameter CM"}, {}},
        {"PROG;/CC:S", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.cc_marker, '>'); }},
        {"PROG;/CC:s", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.cc_marker, 's'); }},
        {"PROG;/CC:", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.cc_marker, '\0'); }},
        {"PROG;/ACGJKNVWYZ/D/I/S", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock& f) {
             // Letters after one slash form a group and each counts as a switch; /D, /I and /S
             // show that a new slash may also open another group. The results are spread over both
             // blocks.
             EXPECT_EQ(o.switch_a, '1');
             EXPECT_EQ(o.switch_c, '0');
             EXPECT_EQ(o.switch_gx, '1');
             EXPECT_EQ(o.expansion, '0');
             EXPECT_EQ(o.ans68, '0');
             EXPECT_EQ(o.listing, '0');
             EXPECT_EQ(o.switch_v, '0');
             EXPECT_EQ(o.switch_w, '0');
             EXPECT_EQ(o.fg_digit, '2');
             EXPECT_EQ(o.autovar, '1');
             EXPECT_EQ(f.switch_d, '1');
             EXPECT_EQ(f.switch_i, '1');
             EXPECT_EQ(f.switch_s, '1');
         }},
        {"/X,PROG;", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) {
             // The comma after the switch group does not use up the input name, so PROG is still
             // the source. The same switch_gx field is '1' in the row before, which has G and no
             // X.
             EXPECT_EQ(o.listing, '0');
             EXPECT_EQ(o.switch_gx, '2');
             EXPECT_EQ(o.ans68, '1');  // set by the preparation
         }},
        // A slash directly after a name ends it and opens a switch group.
        {"PROG/M;", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock& f) {
             // The level is kept in both blocks, and the two copies must agree.
             EXPECT_EQ(o.monitor_level, '1');
             EXPECT_EQ(f.monitor_level, '1');
         }},
        {"PROG;/T", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock&) { EXPECT_EQ(o.monitor_level, '2'); }},
        {"PROG;/T/M", {}, "PROG.COB", "PROG.INM", "PROG.PLS", 0, {}, {},
         [](const OptionBlock& o, const FileRunBlock& f) {
             // The two switches add up instead of replacing each other: /M alone gives '1', /T
             // alone '2', both together '3'.
             EXPECT_EQ(o.monitor_level, '3');
             EXPECT_EQ(f.monitor_level, '3');
         }},
    };
    return cases;
}

TEST_F(CommandLineTest, CasesGiveNamesOptionsStatusAndConsoleText) {
    for (const ParseCase& c : parse_cases()) {
        SCOPED_TRACE(std::string("command line: \"") + c.text + "\"");
        // SetUp runs once for the whole test, not once per row. Without this reset, a lower-case
        // name or a /T in one row would change the extensions or the monitor level expected in
        // later rows.
        fresh_case();
        // Assigned after the reset and replacing the whole queue, so replies a former row did not
        // use cannot answer this row's prompts.
        console.replies.assign(c.replies.begin(), c.replies.end());
        EXPECT_EQ(parse(c.text), c.status);
        EXPECT_EQ(blocks.file_run.input_name.trimmed(), c.input);
        EXPECT_EQ(blocks.file_run.intermediate_name.trimmed(), c.intermediate);
        EXPECT_EQ(blocks.file_run.listing_name.trimmed(), c.listing);
        // A name has 79 characters at most, so the last byte, at index 79, must stay blank.
        EXPECT_EQ(blocks.file_run.intermediate_name.bytes[79], ' ');
        // Whole lists are compared, so a surplus message or prompt, or one out of order, fails the
        // row too.
        EXPECT_EQ(console.lines, c.lines);
        EXPECT_EQ(console.prompts, c.prompts);
        // Calling an empty std::function throws, hence the test before the call.
        if (c.check) c.check(blocks.options, blocks.file_run);
    }
}

TEST_F(CommandLineTest, LengthWordIsBigEndian) {
    set_command_line(blocks.command_line, "PROG.COB,A,B;/B");
    // The high byte comes first: 0x00 0x0C is 12, which covers "PROG.COB,A,B" and stops before
    // ";/B". Read the other way round it would be 3072, and the unknown switch B would be
    // reported.
    blocks.command_line.length.bytes[0] = 0x00;
    blocks.command_line.length.bytes[1] = 0x0C;  // 12 characters: the switch group is not read
    int32_t status = frontend::opt::kParse;
    // Called directly, because the parse helper would store the text again and with it the real
    // length.
    frontend::parse_command_line(blocks.command_line, blocks.options, blocks.file_run, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), "B.PLS");
}

// The text would give a new name and an unknown switch if it were parsed. With the directive
// function the status comes back as it went in, both blocks stay the same byte for byte, and
// nothing is reported.
TEST_F(CommandLineTest, DirectiveFunctionChangesNothing) {
    PhaseBlocks before = blocks;
    EXPECT_EQ(parse("OTHER;/B/M", frontend::opt::kDirective), frontend::opt::kDirective);
    EXPECT_EQ(std::memcmp(&before.options, &blocks.options, sizeof blocks.options), 0);
    EXPECT_EQ(std::memcmp(&before.file_run, &blocks.file_run, sizeof blocks.file_run), 0);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(CommandLineTest, LowerCaseAndSwitchFlagsLastForTheRun) {
    EXPECT_EQ(parse("prog;/T"), 0);
    EXPECT_EQ(blocks.options.monitor_level, '2');
    // The next source program of the run: upper-case name, no /T.
    blocks.options.monitor_level = '0';
    // No fresh_case between the two calls, as for a second source in the same run. The name keeps
    // its upper case, but the default extensions stay lower case because of the earlier "prog";
    // after a reset they would be .COB and .PLS.
    EXPECT_EQ(parse("NEXT;"), 0);
    EXPECT_EQ(blocks.file_run.input_name.trimmed(), "NEXT.cob");
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), "NEXT.pls");
    // The level was set back to '0' by hand and this text has no /T, so the '2' can only come from
    // what the parser remembered.
    EXPECT_EQ(blocks.options.monitor_level, '2');
}

// A name its 79-character slot cannot hold is refused, not cut (a cut name
// names another file); the default extension counts.
TEST_F(CommandLineTest, NamesLongerThanTheirSlotAreRefused) {
    std::string dir(90, 'D');
    EXPECT_EQ(parse(dir + "\\PROG;"), frontend::opt::kNameTooLong);
    // The refused name is reported in its final form, with the backslash turned into a slash and
    // the extension added: 90 + 1 + 8 = 99 characters.
    std::string path = dir + "/PROG.COB";
    EXPECT_EQ(blocks.file_run.input_name.trimmed(), "");
    EXPECT_EQ(console.lines, (std::vector<std::string>{"File name longer than 79 characters: " + path}));
    // The slot stays blank, but parsed_names still gives the full path to a caller that can use
    // it.
    EXPECT_EQ(frontend::parsed_names().input, path);
    // A refused input name does not stop the others: the intermediate name is derived from the
    // base name PROG alone, without the folder, and so fits.
    EXPECT_EQ(blocks.file_run.intermediate_name.trimmed(), "PROG.INM");
    EXPECT_EQ(frontend::parsed_names().intermediate, "PROG.INM");

    // The limit is tested on the name with its extension: 75 + 4 = 79 fits, 76 + 4 = 80 does not.
    // A bare name of 79 is refused for the same reason, while 75 characters with their own ".CBL"
    // get nothing added and fit.
    struct { std::string name; int32_t status; } cases[] = {
        {std::string(75, 'N'), frontend::opt::kOk},            // 75 + ".COB" fills the slot
        {std::string(76, 'N'), frontend::opt::kNameTooLong},   // the extension would not fit
        {std::string(79, 'N'), frontend::opt::kNameTooLong},
        {std::string(75, 'N') + ".CBL", frontend::opt::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        fresh_case();
        EXPECT_EQ(parse(c.name + ";"), c.status);
        // Checks both directions: a refused name leaves the slot blank, an accepted one fills it.
        EXPECT_EQ(blocks.file_run.input_name.trimmed().empty(), c.status != frontend::opt::kOk);
    }
}

}  // namespace
}  // namespace ybrw::test
