// EVENT.LOG byte for byte: log start with its boxes, banner, headers and
// identification line, numbered trace lines with hexadecimal fields, the
// switch lines, an unopenable log, and the caller's errors kept intact.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "tests/trace/trace_fixture.h"

// These entry points take untyped pointers, so the compiler cannot check the argument: QX_DB gets
// a trace control record, QX_DB_LOG and QV_LOG a trace line, and QX_DB_SET_LOG_SWITCH two
// characters.
extern "C" int QX_DB(void*);
extern "C" int QX_DB_LOG(void*);
extern "C" int QV_LOG(void*);
extern "C" int QX_DB_SET_LOG_SWITCH(void*);

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// Excludes the line feed, so a line takes 168 bytes in the file. The 26-character tail starts at
// offset 139 and ends at 165, which leaves two blanks.
constexpr size_t kWidth = 167;

// One expected log line: `parts` placed at their offsets over `fill`.
std::string line_of(std::initializer_list<std::pair<size_t, std::string>> parts, char fill = ' ') {
    // Later parts overwrite earlier ones. A part that runs past the end lengthens the string, so
    // the comparison with a real line then fails.
    std::string line(kWidth, fill);
    for (const auto& [at, text] : parts) line.replace(at, text.size(), text);
    return line;
}

std::string banner() { return std::string(kWidth, '*'); }

// The number is a parameter because the counter may already have moved: 00002 after a fresh start,
// 00005 when switch lines came first.
std::string identification(const std::string& number) {
    const std::string& stamp = qv::trace::library_stamp();
    return line_of({{0, number}, {5, " program |routine |QV_LOG   1.1.068 " + stamp.substr(8, 12) + " " +
                                         stamp.substr(0, 5) + "|(32-bit)"}});
}

// The text sits in the 35 columns from offset 24, padded with blanks, and dashes fill the rest.
// "Log enabled" has 11 characters, so 24 blanks follow and the dashes resume at offset 59. Text
// longer than 35 would wrap the unsigned subtraction.
std::string switch_line(const std::string& number, const std::string& text) {
    std::string line(kWidth, '-');
    line.replace(0, 5, number);
    line.replace(24, 35, text + std::string(35 - text.size(), ' '));
    return line;
}

// The lines of a log's bytes, each checked for its width and line feed.
std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        EXPECT_NE(end, std::string::npos) << "last line without its line feed";
        // EXPECT_NE records a failure but does not stop, so the loop has to end here; otherwise
        // npos + 1 wraps to 0 and the scan starts over without end.
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(pos, end - pos));
        EXPECT_EQ(lines.back().size(), kWidth) << "line " << lines.size();
        pos = end + 1;
    }
    return lines;
}

std::vector<std::string> log_lines(const fs::path& file) { return split_lines(read_file(file)); }

// Replaces the header's date (MM/DD/YY) and time (HH:MM) at `date_at` by
// placeholders after checking their form.
std::string mask_header(std::string line, size_t date_at, size_t time_at) {
    std::string date = line.substr(date_at, 8), time = line.substr(time_at, 5);
    EXPECT_TRUE(isdigit(date[0]) && isdigit(date[1]) && date[2] == '/' && date[5] == '/' && isdigit(date[7])) << date;
    EXPECT_TRUE(isdigit(time[0]) && isdigit(time[1]) && time[2] == ':' && isdigit(time[4])) << time;
    // The placeholders have the same lengths as the text they replace, so the columns behind them
    // do not move.
    line.replace(date_at, 8, "MM/DD/YY");
    line.replace(time_at, 5, "HH:MM");
    return line;
}

std::string new_header() {
    return line_of({{0, "00001"}, {5, " Calling |Called  | Event log"}, {45, "MM/DD/YY HH:MM|Created new file..."}});
}
// Date and time stand two columns further right than in the new-file header, so callers mask at 47
// and 56 instead of 45 and 54.
std::string append_header() {
    return line_of({{0, "00001"},
                    {5, " Calling |Called  | Event logging file"},
                    {47, "MM/DD/YY HH:MM|Appending to existing file..."}});
}

// Tests register first, then build lines with traced_line, which copies its tail from `api`. Tests
// that turn the log on by the switch skip the registration and therefore compare only the front of
// their lines.
class EventLogTest : public TraceTest {
protected:
    fs::path log_file() const { return home / "Windows" / "EVENT.LOG"; }

    // The variable is set before QX_DB so that the registration finds it. The digit is the level
    // and an F in either case turns the log on: "2F" and "2f" log, "5" does not.
    void register_with_global(const char* value) {
        qvplat::set_env("QV", value);
        api = record("QV_API", "859");
        QX_DB(&api);
    }

    // A trace line as the wrapper framework fills it.
    qv::TraceLine traced_line(const char* text) {
        qv::TraceLine line;
        // Blanking comes first because it would wipe the other fields; value fields that a test
        // leaves alone then print as spaces.
        line.blank();
        line.calling.set("QV32L");
        line.called.set("QV_API");
        qv::trace::set_text(line, text);
        std::memcpy(line.tail.bytes, api.tail(), qv::TraceControlRecord::kTailSize);
        return line;
    }

    qv::TraceControlRecord api;
};

TEST_F(EventLogTest, NewFileWithBannerHeaderIdentificationAndLine) {
    register_with_global("2F");
    qv::TraceLine line = traced_line("AdjustWindowRectEx Out:(x/y/cx/cy)");
    // Value fields count from 1 and print as a sign and ten digits. In field 5 the 11 characters
    // of +2147483647 and the 4 of "(Rc)" fill the 15 columns exactly, so the tail follows without
    // a gap.
    qv::trace::set_value(line, 1, 5);
    qv::trace::set_value(line, 2, -1);
    qv::trace::set_value(line, 5, 2147483647);
    qv::trace::set_suffix(line, "(Rc)");
    QX_DB_LOG(&line);
    EXPECT_EQ(std::string(line.bytes(), 165), std::string(165, ' '));  // blanked after writing

    auto lines = log_lines(log_file());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], banner());
    EXPECT_EQ(mask_header(lines[1], 45, 54), new_header());
    EXPECT_EQ(lines[2], identification("00002"));
    EXPECT_EQ(lines[3], line_of({{0, "00003 QV32L   |QV_API  |AdjustWindowRectEx Out:(x/y/cx/cy) "
                                     "+0000000005         -0000000001    "
                                     "                              +2147483647(Rc)"
                                     "0.1.859 JAN 12, 2006 13.08"}}));

    auto boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Initializing Event Log");
    EXPECT_EQ(boxes[0].text,
              "Event logging is enabled!\rThe file name and location are:\r" + log_file().string());
    EXPECT_EQ(boxes[0].style, win::MB_OK | win::MB_ICONINFORMATION);

    // Further lines append with the next numbers; the log is private.
    line = traced_line("GetLastError");
    // QV_LOG is a second way in to the same log: it continues the counter with 00004 and repeats
    // no header.
    QV_LOG(&line);
    lines = log_lines(log_file());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].substr(0, 36), "00004 QV32L   |QV_API  |GetLastError");
    struct stat info{};
    ASSERT_EQ(::stat(log_file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EventLogTest, ExistingFileIsAppendedAndNumberingStartsAgain) {
    // This content is 12 bytes long and not a log line, so it is cut off before split_lines checks
    // widths.
    write_file(log_file(), "earlier run\n");
    register_with_global("2f");
    qv::TraceLine line = traced_line("Pre");
    QX_DB_LOG(&line);

    std::string bytes = read_file(log_file());
    ASSERT_EQ(bytes.substr(0, 12), "earlier run\n");
    auto lines = split_lines(bytes.substr(12));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], banner());
    EXPECT_EQ(mask_header(lines[1], 47, 56), append_header());
    EXPECT_EQ(lines[2], identification("00002"));
    EXPECT_EQ(lines[3].substr(0, 27), "00003 QV32L   |QV_API  |Pre");

    auto boxes = qvplat::message_box_journal();
    // Appending raises a second box after the one that announces the log.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "The log file already exists; \rdata will be APPENDED to the existing file:\r" +
                                 log_file().string());
}

TEST_F(EventLogTest, HexadecimalFields) {
    register_with_global("2F");
    qv::TraceLine line = traced_line("Values");
    qv::trace::set_value(line, 1, 10);
    qv::trace::set_value(line, 2, -1);
    qv::trace::set_value(line, 3, 2147483647);
    // This text is no number, so its hexadecimal form shows the codes of the first four
    // characters, A to D: 4142 4344.
    qv::trace::set_value_text(line, 4, "ABCDEFGHIJK");
    qv::trace::set_value(line, 5, 7);
    // Field 5 gets no flag and must stay decimal beside its hexadecimal neighbours.
    for (int field = 1; field <= 4; ++field) qv::trace::set_flag(line, field, 'H');
    QX_DB_LOG(&line);
    auto lines = log_lines(log_file());
    ASSERT_EQ(lines.size(), 4u);
    // The value area follows the 24 columns of number and names and the 35 of text, so it covers
    // offsets 59 to 138.
    std::string values = lines[3].substr(24 + 35, 80);
    EXPECT_EQ(values, " 0000 000Ah         "
                      " FFFF FFFFh    "
                      " 7FFF FFFFh    "
                      " 4142 4344h    "
                      "+0000000007    ");
    EXPECT_EQ(lines[3].substr(139), "0.1.859 JAN 12, 2006 13.08  ");

    // The form itself, including the extremes of the display form.
    auto hex = [](const char* field) {
        // The function gets a bare pointer without a length, so each sample is a full 11-character
        // display field.
        auto form = qv::trace::hex_form(field);
        return std::string(form.data(), form.size());
    };
    EXPECT_EQ(hex("-2147483648"), " 8000 0000h");
    EXPECT_EQ(hex("+0000000000"), " 0000 0000h");
    EXPECT_EQ(hex("+4294967297"), " 0000 0001h");  // low 32 bits
    EXPECT_EQ(hex("+00000000x0"), " 2B30 3030h");  // not a number: the first four codes
}

TEST_F(EventLogTest, LogOffLeavesTheLineAndWritesNothing) {
    register_with_global("5");  // level without "F": the log stays off
    qv::TraceLine line = traced_line("Nothing");
    // The copy shows that a line is blanked only when the log takes it: with the log off, the
    // caller's bytes must stay as they were.
    qv::TraceLine before = line;
    QX_DB_LOG(&line);
    EXPECT_EQ(std::memcmp(&line, &before, sizeof line), 0);
    EXPECT_FALSE(fs::exists(log_file()));
    EXPECT_TRUE(qvplat::message_box_journal().empty());
}

TEST_F(EventLogTest, SwitchYReplacesTheFileSilently) {
    write_file(log_file(), "old contents\n");
    // The first character switches, with 0 for off and 2 or 3 for on here; the second matters when
    // the log starts, where Y replaces an existing file without a box. The array has no
    // terminating NUL, so just these two characters may be read.
    char on[2] = {'2', 'Y'};
    QX_DB_SET_LOG_SWITCH(on);
    EXPECT_TRUE(qvplat::message_box_journal().empty());

    qv::TraceLine line = traced_line("First");
    QX_DB_LOG(&line);
    char off[2] = {'0', ' '};
    QX_DB_SET_LOG_SWITCH(off);
    line = traced_line("Lost");
    QX_DB_LOG(&line);  // off: not written
    char again[2] = {'3', 'y'};
    QX_DB_SET_LOG_SWITCH(again);  // numbering goes on, no new banner

    auto lines = log_lines(log_file());
    // Banner, header, identification, "Log enabled", First, "Log disabled", two empty numbered
    // lines and "Log enabled" again. "Lost" takes no number, so 00006 directly follows the
    // disabling line.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], banner());
    EXPECT_EQ(mask_header(lines[1], 45, 54), new_header());
    EXPECT_EQ(lines[2], identification("00002"));
    EXPECT_EQ(lines[3], switch_line("00003", "Log enabled"));
    EXPECT_EQ(lines[4].substr(0, 29), "00004 QV32L   |QV_API  |First");
    EXPECT_EQ(lines[5], switch_line("00005", "Log disabled"));
    EXPECT_EQ(lines[6], line_of({{0, "00006"}}));
    EXPECT_EQ(lines[7], line_of({{0, "00007"}}));
    EXPECT_EQ(lines[8], switch_line("00008", "Log enabled"));
}

TEST_F(EventLogTest, SwitchLinesGoIntoAnExistingLogEvenWhenNeverStarted) {
    char off[2] = {'0', 'N'};
    QX_DB_SET_LOG_SWITCH(off);  // no file: nothing written, nothing created
    EXPECT_FALSE(fs::exists(log_file()));
    // An empty file is enough: the switch line goes into a log that exists, but does not create
    // one.
    write_file(log_file(), "");
    QX_DB_SET_LOG_SWITCH(off);
    auto lines = log_lines(log_file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], switch_line("00001", "Log disabled"));
    // Turned on later, the log start numbers its header from the running
    // counter, so the file's numbers never repeat within one process.
    char on[2] = {'2', 'F'};
    QX_DB_SET_LOG_SWITCH(on);
    lines = log_lines(log_file());
    // Three lines from switching off and four from the start. The header takes 00004 because the
    // first three lines used up 00001 to 00003.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], banner());
    std::string header = append_header();
    header.replace(0, 5, "00004");
    EXPECT_EQ(mask_header(lines[4], 47, 56), header);
    EXPECT_EQ(lines[5], identification("00005"));
    EXPECT_EQ(lines[6], switch_line("00006", "Log enabled"));
}

TEST_F(EventLogTest, UnopenableLogLosesLinesWithoutHarm) {
    fs::create_directories(log_file());  // a folder where the log should be
    register_with_global("2F");
    qv::TraceLine line = traced_line("Lost");
    qv::TraceLine before = line;
    // Unusual values for both error slots, so that a change made while the open fails would show.
    win::SetLastError(1234);
    errno = 77;
    QX_DB_LOG(&line);
    EXPECT_EQ(win::GetLastError(), 1234u);
    EXPECT_EQ(errno, 77);
    // The triggering line is neither written nor blanked.
    EXPECT_EQ(std::memcmp(&line, &before, sizeof line), 0);
    auto boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Cannot LOG:  OPEN failed on LOG file RC=37");
    EXPECT_EQ(boxes[1].style, win::MB_OK | win::MB_ICONEXCLAMATION);

    // Later lines are lost silently, blanked as written lines are.
    QX_DB_LOG(&line);
    EXPECT_EQ(std::string(line.bytes(), 165), std::string(165, ' '));
    EXPECT_EQ(qvplat::message_box_journal().size(), 2u);

    // Once the file can be opened again, lines go on with the next number.
    fs::remove(log_file());
    // The file exists again but is empty, so the one line found below shows that the start is not
    // repeated: no banner or header, and the lost lines used no numbers.
    write_file(log_file(), "");
    line = traced_line("Back");
    QX_DB_LOG(&line);
    auto lines = log_lines(log_file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 28), "00001 QV32L   |QV_API  |Back");
}

TEST_F(EventLogTest, LevelNineSilencesTheBoxes) {
    register_with_global("9F");
    qv::TraceLine line = traced_line("Quiet");
    QX_DB_LOG(&line);
    EXPECT_TRUE(qvplat::message_box_journal().empty());
    // Level 9 affects the boxes alone; banner, header, identification and the line are still
    // written.
    EXPECT_EQ(log_lines(log_file()).size(), 4u);
}

TEST_F(EventLogTest, WritingKeepsTheCallersErrors) {
    register_with_global("2F");
    for (int round = 0; round < 2; ++round) {  // the log start, then a plain line
        qv::TraceLine line = traced_line("Keep");
        win::SetLastError(183);
        errno = ENOENT;
        qv::trace::write_line(line);
        EXPECT_EQ(win::GetLastError(), 183u);
        EXPECT_EQ(errno, ENOENT);
    }
    // The log is already running at this point, so this covers the switch path on its own, with a
    // fresh pair of values.
    char on[2] = {'2', 'Y'};
    win::SetLastError(5);
    errno = EBADF;
    QX_DB_SET_LOG_SWITCH(on);
    EXPECT_EQ(win::GetLastError(), 5u);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(EventLogTest, LinkInPlaceOfTheLogIsNotFollowed) {
    fs::path target = home / "elsewhere.txt";
    write_file(target, "keep me\n");
    // The folder must exist before the link can be made in it. The link stands where the log would
    // be opened, so a followed link would show as added bytes in the target.
    fs::create_directories(log_file().parent_path());
    fs::create_symlink(target, log_file());
    register_with_global("2F");
    qv::TraceLine line = traced_line("Line");
    QX_DB_LOG(&line);
    EXPECT_EQ(read_file(target), "keep me\n");
}

TEST_F(EventLogTest, NumberingWrapsAfter99999) {
    char on[2] = {'2', 'Y'};
    QX_DB_SET_LOG_SWITCH(on);  // lines 00001-00003
    qv::TraceLine line;
    // Here i is the number the line receives: 99999 is the last of five digits, i = 100000 prints
    // as 00000, and the extra line after the loop gets 00001. The line is rebuilt each round
    // because writing blanks it.
    for (int i = 4; i <= 100000; ++i) {
        line = traced_line("N");
        QX_DB_LOG(&line);
    }
    line = traced_line("N");
    QX_DB_LOG(&line);
    std::ifstream in(log_file(), std::ios::binary);
    // Steps back two lines of 168 bytes, 336 in all, instead of loading a file of about 100,000
    // lines.
    in.seekg(-2 * static_cast<std::streamoff>(kWidth + 1), std::ios::end);
    std::string last(2 * (kWidth + 1), '\0');
    in.read(last.data(), static_cast<std::streamsize>(last.size()));
    EXPECT_EQ(last.substr(0, 5), "00000");
    EXPECT_EQ(last.substr(kWidth + 1, 5), "00001");
}

}  // namespace
}  // namespace qvtest
