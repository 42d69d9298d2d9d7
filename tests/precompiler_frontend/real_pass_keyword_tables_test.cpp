// The first phase module over the real input pass, and the keyword table
// service.

#include <algorithm>
#include <map>
#include <set>

#include "precompiler/common/keyword_key.h"
#include "tests/precompiler_frontend/fixture.h"
#include "tests/support/tempdir.h"

// The first phase module over the real input pass and a real source file,
// named as the driver writes a host path into the command-line text.
namespace ybrw::test {
namespace {

// Runs the dispatcher with the real programs: the base class is the plain fixture, so no scripted
// phases are installed, and results are read from the blocks, the console and the file system.
class RealPassTest : public FrontEndTest {
protected:
    // The command-line form of a host path: backslashes for slashes.
    static std::string text_path(const std::filesystem::path& path) {
        std::string text = path.string();
        // A slash starts a switch in the command-line text, as in "PROG;/T", so a path written
        // with slashes would be taken apart. The name slots hold the path with its slashes back in
        // place.
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    void run(const std::string& command_line) {
        set_command_line(blocks.command_line, command_line);
        YBRWIN(&blocks.common, &blocks.state, &blocks.command_line, &blocks.options, &blocks.file_run,
               &blocks.report_params, &blocks.table_control);
    }

    // It belongs to the test object and not to SetUp, so a test that calls SetUp again midway
    // keeps the directory and the files in it.
    qvtest::TempDir dir;
};

// Fixed-format source: seven blanks put the headers in column 8, and eleven put the statement in
// column 12.
constexpr const char* kProgram =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. PROG.\n"
    "       PROCEDURE DIVISION.\n"
    "           STOP RUN.\n";

TEST_F(RealPassTest, NoComponentSwitchesStopsAfterTheInputPass) {
    qvtest::write_file(dir / "prog.cob", kProgram);
    blocks.file_run.component_switches.set("0000");
    // The name has no extension and the semicolon leaves out the other names. The input is found
    // as "prog.cob", and the listing name defaults to "prog.pls" without the directory.
    run(text_path(dir / "prog") + ";");
    EXPECT_EQ(blocks.file_run.input_name.trimmed(), (dir / "prog.cob").string());
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), "prog.pls");
    EXPECT_EQ(blocks.file_run.resume_state, 0);
    EXPECT_EQ(blocks.common.return_code, '0');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_EQ(blocks.common.last_phase, "  ");
    // With all component switches "0" there is nothing for the later phases to do; the stop switch
    // ends the call after the pass, although the return code is a good one.
    EXPECT_EQ(blocks.options.stop_after_input, '0');
    EXPECT_NE(blocks.common.work_store_handle.get(), 0);
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);  // no later phase: no tables
}

TEST_F(RealPassTest, ReportWriterRunLoadsTheTablesAndStartsTheScanner) {
    qvtest::write_file(dir / "prog.cob", kProgram);
    blocks.file_run.component_switches.set("1000");
    // All three names are given, separated by commas, so no default is used. The switch follows
    // the last name directly.
    run(text_path(dir / "prog.cob") + "," + text_path(dir / "prog.inm") + "," + text_path(dir / "prog.lst") + "/T");
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), (dir / "prog.lst").string());
    EXPECT_EQ(blocks.file_run.resume_state, 0);
    EXPECT_EQ(blocks.options.stop_after_input, '1');
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 83);
    EXPECT_EQ(blocks.state.reserved_words.header.count.get(), 137);
    EXPECT_EQ(blocks.common.last_phase, "SI");
    // Only the first two lines are fixed. What comes after them depends on the scanner, which this
    // fixture does not script.
    ASSERT_GE(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], "PRM:ENDED");
    EXPECT_EQ(console.lines[1], "SI STARTED");
}

// A listing name longer than its 79-character slot is refused: cut to the
// slot it would name another file, which the pass would then write.
TEST_F(RealPassTest, NameLongerThanItsSlotIsRefusedNotCut) {
    qvtest::write_file(dir / "prog.cob", kProgram);
    // The file name alone has 94 characters, so it exceeds the 79 of the slot wherever the
    // temporary directory lies.
    std::filesystem::path listing = dir / (std::string(90, 'L') + ".lst");
    std::string cut = listing.string().substr(0, 79);
    // The directory must be short enough for the cut to fall inside the row of L's. Otherwise the
    // cut name could be the directory itself, which exists, and the check below would fail for the
    // wrong reason.
    ASSERT_LT((dir / "x").string().size(), 79u);
    blocks.file_run.component_switches.set("1000");
    run(text_path(dir / "prog.cob") + "," + text_path(dir / "prog.inm") + "," + text_path(listing));
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_FALSE(std::filesystem::exists(cut)) << cut;
    EXPECT_FALSE(std::filesystem::exists(listing));
    EXPECT_EQ(blocks.file_run.listing_name.trimmed(), "");
    ASSERT_FALSE(console.lines.empty());
    EXPECT_EQ(console.lines[0], "File name longer than 79 characters: " + listing.string());

    // An input name too long for its slot: nothing is read in its place.
    SetUp();
    std::filesystem::path input = dir / (std::string(90, 'I') + ".cob");
    qvtest::write_file(input, kProgram);
    // A valid source also stands under the cut name. If the name were shortened, the pass would
    // open this file and succeed, so state 9 below shows that it was not read.
    qvtest::write_file(input.string().substr(0, 79), kProgram);
    blocks.file_run.component_switches.set("1000");
    run(text_path(input) + ";");
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.file_run.resume_state, 9);
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);
}

// The failed open ends the parameter phase before the keyword tables are loaded, and the
// dispatcher starts no scanner: last_phase stays blank and the verb count 0.
TEST_F(RealPassTest, MissingSourceEndsTheFirstCallWithReturnCode8) {
    blocks.file_run.component_switches.set("1000");
    run(text_path(dir / "missing") + ";");
    EXPECT_EQ(blocks.file_run.resume_state, 9);
    EXPECT_EQ(blocks.common.return_code, '8');
    EXPECT_EQ(blocks.common.next_phase, "  ");
    EXPECT_EQ(blocks.common.last_phase, "  ");
    EXPECT_EQ(blocks.state.verbs.header.count.get(), 0);
}

}  // namespace
}  // namespace ybrw::test

// The keyword table service: rows, codes, flag characters and keys as it
// hands them out, and the tables the parameter phase files from them.
namespace ybrw::test {
namespace {

using frontend::KeywordRequest;

// A copy of one delivered row. The service writes every row into the same request, so a row has to
// be copied out before the next call.
struct Entry {
    std::string word;
    int code;
    char flag;
    bool long_word;
    std::string key;
};

// Writes the eight key bytes as hex pairs with blanks between them: 0x4E gives the digits 4 and E.
// The bytes are unsigned, so the shifted half of a byte from 0x80 up stays a valid index into the
// digits.
std::string key_text(const unsigned char* key) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 8; ++i) {
        if (i) out += ' ';
        out += hex[key[i] >> 4];
        out += hex[key[i] & 15];
    }
    return out;
}

// The request is also the cursor: the same one goes into every call, and more set to '0'
// beforehand starts at the first row.
std::vector<Entry> read_table(int function) {
    KeywordRequest request{};
    request.function.set(static_cast<int16_t>(function));
    request.more = '0';
    std::vector<Entry> entries;
    // The bound, well above the 137 rows of the longest table, stops the loop if the end is never
    // reported.
    for (int guard = 0; guard < 500; ++guard) {
        frontend::next_keyword(request);
        // The test comes before the copy, because the call that reports the end still holds the
        // last row, which would otherwise be entered twice.
        if (request.more == '0') break;
        entries.push_back({std::string(request.word.trimmed()), request.code.get(), request.flag,
                           request.long_word == '1', key_text(request.key)});
    }
    return entries;
}

TEST(KeywordTables, RowCountsFirstAndLastRows) {
    struct { int function; size_t rows; const char* first; const char* last; } tables[] = {
        {1, 137, "AND", "WRAP"}, {2, 83, "ELSE", "GOBACK"}, {3, 26, "ELSE", "ON"},
        {4, 15, "CLOSE", "EXEC"}, {5, 13, "DATA", "STYLE"},
        // Any function outside 2 to 5 delivers the first table.
        {0, 137, "AND", "WRAP"}, {6, 137, "AND", "WRAP"}, {-3, 137, "AND", "WRAP"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.function);
        std::vector<Entry> entries = read_table(t.function);
        // This has to stop the test on a mismatch, since front() and back() below need a list that
        // is not empty.
        ASSERT_EQ(entries.size(), t.rows);
        EXPECT_EQ(entries.front().word, t.first);
        EXPECT_EQ(entries.back().word, t.last);
        // The set drops repeated keys, so it is smaller than the list as soon as two words share
        // one.
        std::set<std::string> keys;
        for (const Entry& e : entries) keys.insert(e.key);
        EXPECT_EQ(keys.size(), entries.size()) << "no table holds two words with equal keys";
    }
}

// The expected keys show two layouts for short words. "OPTIONAL", with eight characters, keeps
// them in order. "AND" gets 00 in the first byte, its other characters and blanks from the second,
// and its "A" (41) in the last. A null key in a row means that the key is not compared.
TEST(KeywordTables, CodesFlagsAndKeys) {
    std::map<std::string, Entry> first;
    for (const Entry& e : read_table(1)) first[e.word] = e;
    struct { const char* word; int code; char flag; bool long_word; const char* key; } rows[] = {
        {"AND", 0, ' ', false, "00 4E 44 20 20 20 20 41"},
        {"SPACES", -101, ' ', false, nullptr},
        {"ZERO", -1, ' ', false, nullptr},
        {"ALL", -201, ' ', false, nullptr},
        {"HEADING", 137, ' ', false, nullptr},
        {"FUNC", 15, '.', false, nullptr},
        {"WIDTH", 245, '.', false, nullptr},
        {".", 1, ' ', false, "00 20 20 20 20 20 20 2E"},
        {"OPTIONAL", 33, ' ', false, "4F 50 54 49 4F 4E 41 4C"},
        {"COMPUTATIONAL", 107, ' ', true, "BC B0 B2 B0 46 45 54 63"},
        {"LOW-VALUE", -101, ' ', true, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.word);
        // The count is checked first, because the lookup by word below would quietly insert an
        // empty entry for a missing one.
        ASSERT_EQ(first.count(r.word), 1u);
        const Entry& e = first[r.word];
        EXPECT_EQ(e.code, r.code);
        EXPECT_EQ(e.flag, r.flag);
        EXPECT_EQ(e.long_word, r.long_word);
        if (r.key) {
            EXPECT_EQ(e.key, r.key);
        }
        if (r.long_word) {
            // The first hex pair is read back as a number, "BC" as 188. A long word's key starts
            // at 0x80 or above, where no ASCII character lies, so it cannot equal the key of a
            // short word.
            EXPECT_GE(std::stoi(e.key.substr(0, 2), nullptr, 16), 0x80);
        }
    }
    int flagged = 0;
    for (const auto& [word, e] : first) flagged += e.flag == '.';
    EXPECT_EQ(flagged, 14);

    // Unlike the first table, the third has no codes of zero or below.
    for (const Entry& e : read_table(3)) EXPECT_GE(e.code, 1);
    std::vector<Entry> fourth = read_table(4);
    EXPECT_EQ(fourth[1].word, "?");
    EXPECT_EQ(fourth[1].code, 3);
    EXPECT_EQ(fourth.back().code, 99);
    // The index counts from 0, so this is row 78 of the 83.
    EXPECT_TRUE(read_table(2)[77].long_word);  // TRANSCEIVE
}

// The words the later phases tell apart by code and flag in the first
// table: flagged words, the words of code 0, the figurative constants.
TEST(KeywordTables, FirstTableWordsByFlagAndCode) {
    std::map<int, std::set<std::string>> by_code;
    std::set<std::string> flagged;
    for (const Entry& e : read_table(1)) {
        by_code[e.code].insert(e.word);
        if (e.flag != ' ') flagged.insert(e.word);
    }
    EXPECT_EQ(flagged, (std::set<std::string>{"DEFAULT", "COL", "PRESENT", "FUNCTION", "COLUMNS", "UNLESS", "FUNC",
                                              "REPEATED", "STEP", "COLS", "SOURCES", "ABSENT", "WIDTH", "DEPTH"}));
    EXPECT_EQ(by_code[0], (std::set<std::string>{"AND", "RIGHT", "PLUS", "ON", "NUMBER", "LEFT", "IS"}));
    EXPECT_EQ(by_code[-1], (std::set<std::string>{"ZERO", "ZEROS", "ZEROES"}));
    EXPECT_EQ(by_code[-201], (std::set<std::string>{"ALL"}));
    EXPECT_EQ(by_code[-101], (std::set<std::string>{"SPACE", "SPACES", "LOW-VALUE", "LOW-VALUES", "HIGH-VALUE",
                                                    "HIGH-VALUES", "QUOTE", "QUOTES"}));
    EXPECT_EQ(by_code[3], (std::set<std::string>{"PIC", "PICTURE"}));
    // A code without words gives an empty set here, and so a size of 0 and a failure that names
    // the code.
    for (int code : {37, 137, 237, 337, 437, 4, 104, 21, 121, 321}) EXPECT_EQ(by_code[code].size(), 1u) << code;
    EXPECT_EQ(by_code[204], (std::set<std::string>{"ASCENDING", "DESCENDING"}));
    EXPECT_EQ(by_code[107].size(), 20u);  // the usage words
    EXPECT_EQ(by_code[82].size(), 6u);
    EXPECT_EQ(by_code[83].size(), 8u);
}

TEST(KeywordTables, ExhaustedTableKeepsTheLastEntry) {
    KeywordRequest request{};
    request.function.set(5);
    request.more = '0';
    for (int i = 0; i < 13; ++i) frontend::next_keyword(request);
    EXPECT_EQ(request.word.trimmed(), "STYLE");
    // Set to '1' so that the '0' below can only come from the call at the end of the table. That
    // call clears this mark and more, but leaves word and code as the thirteenth row set them.
    request.long_word = '1';
    frontend::next_keyword(request);
    EXPECT_EQ(request.more, '0');
    EXPECT_EQ(request.long_word, '0');
    EXPECT_EQ(request.word.trimmed(), "STYLE");
    EXPECT_EQ(request.code.get(), 13);
}

// The row count lives in the request and not with the table. While more is still '1', a new
// function number goes on from the same count: two rows of table 5, then row 3 of table 3. Reading
// another table from its start needs more set to '0' first.
TEST(KeywordTables, ChangedFunctionContinuesTheRowCount) {
    KeywordRequest request{};
    request.function.set(5);
    request.more = '0';
    frontend::next_keyword(request);
    frontend::next_keyword(request);  // row 2 of table 5
    request.function.set(3);
    frontend::next_keyword(request);
    EXPECT_EQ(request.word.trimmed(), "GO");  // row 3 of table 3
}

}  // namespace
}  // namespace ybrw::test
