// The STYLE service YBPHSTY driven through its entry with printer files in a
// temporary current folder: printer choice (by name, INDEX.RWP, TQ2PFPRC),
// the codes of begin and end requests, TEST and escape forms, and the
// messages of bad printer files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "precompiler/layout/style_request.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

extern "C" int YBPHSTY(void* request);

namespace {

using ybrw::layout::StyleRequest;

const char* const kLaser =
    "000010* LASER PRINTER\n"
    "000020 CLASS FONT IS NORMAL ALT-FONT\n"
    "000030 STYLE ALT-FONT BEGINS X'0E'\n"
    "000040 STYLE NORMAL BEGINS X'0F'\n"
    "000050 STYLE BOLD BEGINS X'1B45' ENDS X'1B46'\n"
    "000060 IMPLICIT STYLE FOR REPORT IS NORMAL\n";

struct Answer {
    std::string code;
    int bytes = 0;
    int diagnostic = 0;
    std::string name;
    char state = ' ';
    char escape = ' ';
    char more = ' ';
    char deferred = ' ';
    std::string console;
    std::string errors;
};

class StyleService : public ::testing::Test {
protected:
    void SetUp() override {
        zeltq2rt::begin_run({"rep.cob", "", ""});
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        unsetenv("TQ2PFPRC");
        std::memset(&r_, '0', sizeof r_);
        r_.code_delimiter = '"';
        // Close whatever printer an earlier test left chosen.
        call('9');
        r_.deferred = '0';
    }
    void TearDown() override {
        call('9');
        unsetenv("TQ2PFPRC");
        std::filesystem::current_path(old_dir_);
    }
    void file(const std::string& name, const std::string& text) { qvtest::write_file(dir_ / name, text); }

    Answer call(char function, const std::string& text = "", int names = -1) {
        r_.function = function;
        r_.statement.set(text);
        r_.text_length.set(int16_t(text.size()));
        int count = 0;
        for (size_t at = 0; at < text.size();) {
            size_t start = text.find_first_not_of(' ', at);
            if (start == std::string::npos) break;
            ++count;
            at = text.find(' ', start);
            if (at == std::string::npos) break;
        }
        r_.name_count.set(int16_t(names >= 0 ? names : count));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        YBPHSTY(&r_);
        Answer a;
        a.console = testing::internal::GetCapturedStdout();
        a.errors = testing::internal::GetCapturedStderr();
        a.code = std::string(r_.code_text.view().substr(0, size_t(std::max<int16_t>(r_.code_length.get(), 0))));
        a.bytes = r_.code_byte_count.get();
        a.diagnostic = r_.diagnostic.get();
        a.name = std::string(r_.diagnostic_name.trimmed());
        a.state = r_.printer_file_state;
        a.escape = r_.escape_form;
        a.more = r_.more_output;
        a.deferred = r_.deferred;
        return a;
    }

    qvtest::TempDir dir_;
    std::filesystem::path old_dir_;
    StyleRequest r_{};
};

const std::string kEsc = "\x1b";

TEST_F(StyleService, ClassMembersSwitchAndSingleStylesBeginAndEnd) {
    file("LASER.RWP", kLaser);
    Answer a = call('1', "LASER");
    EXPECT_EQ(a.state, '2');
    EXPECT_EQ(a.diagnostic, 0);
    a = call('2', "ALT-FONT");
    EXPECT_EQ(a.code, "X\"0E\"");
    EXPECT_EQ(a.bytes, 1);
    EXPECT_EQ(call('3').code, "X\"0F\"");  // back to NORMAL
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
    EXPECT_EQ(call('3').code, "X\"1B46\"");
    // Begun together: one literal, ended in reverse order.
    file("TWO.RWP",
         "       STYLE BOLD BEGINS 'B' ENDS 'b'\n"
         "       STYLE UNDERLINE BEGINS 'U' ENDS 'u'\n"
         "       STYLE WIDE BEGINS X'1B57' ENDS 'w'\n");
    call('1', "two");
    a = call('2', "BOLD UNDERLINE");
    EXPECT_EQ(a.code, "\"BU\"");
    EXPECT_EQ(a.bytes, 2);
    EXPECT_EQ(call('3').code, "\"ub\"");
    // An alphanumeric code then a hexadecimal one: one hexadecimal literal.
    a = call('2', "BOLD WIDE");
    EXPECT_EQ(a.code, "X\"421B57\"");
    EXPECT_EQ(a.bytes, 3);
    EXPECT_EQ(call('3').code, "\"wb\"");
    // A name the file does not define, and one already in effect.
    EXPECT_EQ(call('2', "ITALIC").diagnostic, 332);
    call('3');
    call('2', "BOLD");
    a = call('2', "BOLD");
    EXPECT_EQ(a.diagnostic, 331);
    EXPECT_EQ(a.name, "BOLD");
    // Two names both in effect: one warning, which names the last of them.
    call('2', "UNDERLINE");
    a = call('2', "BOLD UNDERLINE");
    EXPECT_EQ(a.diagnostic, 331);
    EXPECT_EQ(a.name, "UNDERLINE");
}

// The raw mode (code delimiter "0"), as the run-time routine uses it: the
// names come from an escape form, the codes go back as bytes.
TEST_F(StyleService, RawModeAnswersEscapeFormsWithBytes) {
    file("LASER.RWP",
         "000010 CLASS FONT IS NORMAL ALT-FONT\n"
         "000020 STYLE ALT-FONT BEGINS X'0E'\n"
         "000030 STYLE NORMAL BEGINS X'0F'\n"
         "000040 STYLE BOLD BEGINS X'1B45' ENDS X'1B46'\n"
         "000050 STYLE UNDERLINE BEGINS '<U>' ENDS X'1B2D30'\n"
         "000060 STYLE PAGE PRINT 2 TIMES\n"
         "000070 STYLE KEEP PRIVATE 1\n");
    r_.code_delimiter = '0';
    EXPECT_EQ(call('1', "LASER").state, '2');
    struct Step {
        char function;
        std::string form;
        std::string bytes;
    };
    const Step steps[] = {
        {'2', kEsc + ":AL>", "\x0e"},                                  // ALT-FONT by its two letters
        {'3', kEsc + ":<", "\x0f"},                                    // back to NORMAL
        {'2', kEsc + ":UN+" + kEsc + ":BOLD:>", "\x1b" "E<U>"},          // in file order, hexadecimal and text
        {'3', kEsc + ":<", "\x1b-0\x1b" "F"},                           // in reverse order
        {'2', kEsc + ":BOLD:>", "\x1b" "E"},
        {'3', kEsc + ":<", "\x1b" "F"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.form);
        const Answer a = call(step.function, step.form);
        EXPECT_EQ(a.code, step.bytes);
        EXPECT_EQ(a.bytes, int(step.bytes.size()));
        EXPECT_EQ(a.escape, '0');
        EXPECT_EQ(a.diagnostic, 0);
    }
    // Special statements give their kind, no codes; PRINT its count.
    Answer a = call('2', kEsc + ":PAGE:>");
    EXPECT_EQ(r_.special_kind, '1');
    EXPECT_EQ(r_.code_length.get(), 2);
    call('3');
    a = call('2', kEsc + ":KEEP:>");
    EXPECT_EQ(r_.special_kind, '3');
    EXPECT_EQ(a.code, "");
    call('3');
    // A special statement beside codes in one request.
    EXPECT_EQ(call('2', kEsc + ":BOLD:+" + kEsc + ":KEEP:>").diagnostic, 376);
    call('3');
    // An unknown name is told as in a STYLE clause.
    a = call('2', kEsc + ":ITALIC:>");
    EXPECT_EQ(a.diagnostic, 332);
    EXPECT_EQ(a.name, "ITALIC");
}

TEST_F(StyleService, ImplicitListsAnswerBeginsWithoutNames) {
    file("LASER.RWP", kLaser);
    call('1', "LASER");
    EXPECT_EQ(call('2').code, "");               // level 2: no FILE list
    EXPECT_EQ(call('2').code, "X\"0F\"");        // level 3: the REPORT list
    call('3');
    call('3');
    // A "3" at the base level: the error and nothing else.
    Answer a = call('3');
    EXPECT_EQ(a.code, "");
    EXPECT_NE(a.console.find("style stack exhausted"), std::string::npos);
    EXPECT_EQ(a.diagnostic, 373);
}

TEST_F(StyleService, ALongCodeComesInPiecesOfTheSameKind) {
    std::string text = "       STYLE LONG BEGINS\n";
    for (int i = 0; i < 4; ++i) text += "       '" + std::string(50, char('a' + i)) + "'-\n";
    text += "       'z'\n";
    file("LONG.RWP", text);
    call('1', "LONG");
    Answer a = call('2', "LONG");
    EXPECT_EQ(a.more, '1');
    EXPECT_EQ(a.code.size(), 158u);
    EXPECT_EQ(a.bytes, 156);
    a = call('3');  // any function continues the cut literal
    EXPECT_EQ(a.more, '0');
    EXPECT_EQ(a.code, "\"" + std::string(44, 'd') + "z\"");
    text = "       STYLE H BEGINS\n";
    for (char c : {'A', 'B', 'C', 'D'}) text += "       X'" + std::string(40, c) + "'-\n";
    text += "       X'EE'\n";
    file("HEX.RWP", text);
    call('1', "HEX");
    a = call('2', "H");
    EXPECT_EQ(a.code.size(), 155u);
    EXPECT_EQ(a.bytes, 76);
    a = call('2');
    EXPECT_EQ(a.code, "X\"" + std::string(8, 'D') + "EE\"");
}

TEST_F(StyleService, TestAndEscapeForms) {
    call('1', "TEST");
    EXPECT_EQ(call('2', "ALT-FONT").code, "\"#ALT\"");
    EXPECT_EQ(call('3').code, "\"#FONT\"");
    EXPECT_EQ(call('2', "NORMAL").code, "");
    call('3');

    Answer a = call('1', "DEFERRED");
    EXPECT_EQ(a.state, '1');
    EXPECT_EQ(a.deferred, '1');
    a = call('2', "UNDERLINE BOLD");
    EXPECT_EQ(a.code, "\"" + kEsc + ":UN+" + kEsc + ":BOLD:>\"");
    EXPECT_EQ(a.escape, '1');
    a = call('3');
    EXPECT_EQ(a.code, "\"" + kEsc + ":<\"");
    EXPECT_EQ(a.bytes, 3);
    EXPECT_EQ(call('2', "", 0).code, "\"" + kEsc + ":>\"");
    call('3');
    EXPECT_EQ(call('9').code, "");  // DEFERRED without a name: no printer escape

    // A named printer with DEFERRED: "9" names it once an escape form was
    // returned; the next report file, with NONE, gets none of it.
    r_.deferred = '1';
    call('1', "PRN1");
    call('2', "BOLD");
    call('3');
    a = call('9');
    EXPECT_EQ(a.code, "\"" + kEsc + ":PRN1::\"");
    EXPECT_EQ(a.bytes, 8);
    r_.deferred = '0';
    call('1', "NONE");
    EXPECT_EQ(call('2', "BOLD").diagnostic, 332);
    call('3');
    EXPECT_EQ(call('9').code, "");
    // Without an escape form returned, "9" gives nothing.
    r_.deferred = '1';
    call('1', "PRN1");
    EXPECT_EQ(call('9').code, "");
}

TEST_F(StyleService, PrintersFoundThroughTheIndex) {
    file("LASER.RWP", kLaser);
    file("INDEX.RWP", "000010 TYPE LASER IS HP4 HP5\n000020 TYPE OTHER IS LONGPRINTERNAME\n");
    Answer a = call('1', "HP5");
    EXPECT_EQ(a.state, '2');
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
    call('3');
    // A name of 9 or more characters is looked up in the index only; its
    // file is missing here.
    a = call('1', "LONGPRINTERNAME");
    EXPECT_EQ(a.diagnostic, 330);
    EXPECT_EQ(a.name, "OTHER");
    EXPECT_EQ(a.console, "Printer File not open:OTHER.RWP" + std::string(23, ' ') + "\n");
    a = call('1', "NOWHERE");
    EXPECT_EQ(a.diagnostic, 330);
    EXPECT_EQ(a.console, "");
    file("INDEX.RWP", "000010 LASER IS HP4\n");
    EXPECT_EQ(call('1', "HP4").console, "Corrupt Printer File Index (INDEX.RWP)\n");
    std::filesystem::remove(dir_ / "INDEX.RWP");
    a = call('1', "HP4");
    EXPECT_EQ(a.console, "Cannot open Printer File Index (INDEX.RWP)\n");
    EXPECT_EQ(a.name, "HP4");
}

// Printer names reach the service in upper case, while Linux file names keep
// theirs: a printer file, the index and the file it names are found whatever
// the case of their names (one written exactly so wins), and a blank-padded
// TQ2PFPRC names the printer without its blanks.
TEST_F(StyleService, PrinterFilesFoundWhateverTheCaseOfTheirNames) {
    const std::string other = "000010 STYLE BOLD BEGINS X'1B47' ENDS X'1B48'\n";
    struct Case {
        const char* file;    // the printer file written, kLaser in it
        const char* index;   // the index written ("" none)
        const char* printer; // the printer-file statement (nullptr: TQ2PFPRC)
        const char* tq2pfprc;
    } cases[] = {
        {"laser.rwp", "", "LASER", nullptr},
        {"Laser.Rwp", "", "laser", nullptr},
        {"laser.rwp", "index.rwp", "HP4", nullptr},
        {"LASER.RWP", "Index.Rwp", "HP4", nullptr},
        {"laser.rwp", "", nullptr, "laser  "},
        {"LASER.RWP", "", nullptr, "LASER "},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.file) + " " + c.index + " " + (c.printer ? c.printer : c.tq2pfprc);
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(entry);
        file(c.file, kLaser);
        if (*c.index) file(c.index, "000010 TYPE laser IS HP4\n");
        r_.deferred = '0';
        if (c.printer) {
            Answer a = call('1', c.printer);
            EXPECT_EQ(a.diagnostic, 0) << label;
            EXPECT_EQ(a.state, '2') << label;
        } else {
            setenv("TQ2PFPRC", c.tq2pfprc, 1);
        }
        Answer a = call('2', "BOLD");
        EXPECT_EQ(a.code, "X\"1B45\"") << label;
        EXPECT_EQ(a.console, "") << label;
        call('3');
        call('9');
        unsetenv("TQ2PFPRC");
    }
    // The name written exactly wins over one that differs in case only.
    file("LASER.RWP", kLaser);
    file("laser.rwp", other);
    EXPECT_EQ(call('1', "LASER").state, '2');
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
    call('3');
}

TEST_F(StyleService, NamesWithAPathAreNeverOpened) {
    std::filesystem::create_directories(dir_ / "sub");
    file("LASER.RWP", kLaser);
    std::filesystem::current_path(dir_ / "sub");
    file("INDEX.RWP", "       TYPE ../LASER IS HP4\n");
    for (const char* name : {"../LASER", "..\\LASER", "HP4"}) {
        Answer a = call('1', name);
        EXPECT_EQ(a.diagnostic, 330) << name;
        EXPECT_NE(a.state, '2') << name;
    }
    setenv("TQ2PFPRC", "../LASER", 1);
    EXPECT_EQ(call('2', "BOLD").diagnostic, 372);
}

TEST_F(StyleService, TheDefaultPrinterFile) {
    file("LASER.RWP", kLaser);
    struct Case {
        const char* value;      // nullptr: unset
        const char* names;
        int diagnostic;
        char state;
        const char* console;
    } cases[] = {
        {nullptr, "", 0, '0', ""},
        {nullptr, "BOLD", 372, '1', "Cannot open default Printer File                                \n"},
        {"laser", "BOLD", 0, '2', ""},
        {"DEFERRED", "BOLD", 0, '1', ""},
        {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJA", "", 0, '0', "TQ2PFPRC filename too long\n"},
        {"MISSING", "BOLD", 372, '1', "Cannot open Printer File Index (INDEX.RWP)\nCannot open default Printer File MISSING                        \n"},
    };
    for (const Case& c : cases) {
        if (c.value) setenv("TQ2PFPRC", c.value, 1);
        else unsetenv("TQ2PFPRC");
        r_.deferred = '0';
        Answer a = call('2', c.names);
        EXPECT_EQ(a.diagnostic, c.diagnostic) << (c.value ? c.value : "unset");
        EXPECT_EQ(a.state, c.state) << (c.value ? c.value : "unset");
        EXPECT_EQ(a.console, c.console) << (c.value ? c.value : "unset");
        call('3');
        call('9');
    }
    // 30 characters are accepted: found through the index.
    file("INDEX.RWP", "       TYPE LASER IS ABCDEFGHIJABCDEFGHIJABCDEFGHIJ\n");
    setenv("TQ2PFPRC", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJ", 1);
    r_.deferred = '0';
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
    // Names are counted in characters, not bytes: a UTF-8 name of 8
    // characters opens its own file, one of 30 is not too long (it is
    // looked for, and named in full when not found).
    call('3');
    call('9');
    file("DRÄCKERS.RWP", kLaser);
    for (const char* function : {"2", "1"}) {
        setenv("TQ2PFPRC", "DRÄCKERS", 1);
        r_.deferred = '0';
        if (*function == '1') {
            EXPECT_EQ(call('1', "DRÄCKERS").state, '2');
        }
        Answer a = call('2', "BOLD");
        EXPECT_EQ(a.code, "X\"1B45\"") << function;
        EXPECT_EQ(a.console, "") << function;
        call('3');
        call('9');
    }
    const std::string thirty = "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ";
    setenv("TQ2PFPRC", thirty.c_str(), 1);
    r_.deferred = '0';
    EXPECT_EQ(call('2', "BOLD").console, "Cannot open default Printer File " + thirty + " \n");
    call('3');
    call('9');
    setenv("TQ2PFPRC", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJ", 1);
    r_.deferred = '0';
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
    // A printer-file statement whose printer is missing leaves the choice
    // open: the next begin falls back on the default.
    call('3');
    call('9');
    EXPECT_EQ(call('1', "NOWHERE").diagnostic, 330);
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
}

TEST_F(StyleService, BadPrinterFilesGiveMessagesAndFailTheRun) {
    const std::string many_names = [] {
        std::string t;
        for (int i = 0; i < 93; ++i) t += "       STYLE N" + std::to_string(i) + " BEGINS 'x'\n";
        return t;
    }();
    const std::string many_statements = [] {
        std::string t = "       CLASS C IS A B\n";
        for (int i = 0; i < 129; ++i) t += "       STYLE " + std::string(i % 2 ? "A" : "B") + " BEGINS 'x'\n";
        return t;
    }();
    struct Case {
        const char* label;
        std::string text;
        const char* message;
        int line;
    } cases[] = {
        {"word first", "000010 BOLD BEGINS 'x'\n", "order of statements is wrong", 1},
        {"class after style", "       STYLE B BEGINS 'x'\n       CLASS F IS A B\n", "order of statements is wrong", 2},
        {"begins twice", "       STYLE B BEGINS 'x' BEGINS 'y'\n", "statement has invalid syntax", 1},
        {"open literal", "       STYLE B BEGINS 'x\n", "statement has invalid syntax", 1},
        {"ends of class", "       CLASS F IS A B\n       STYLE A ENDS 'x'\n", "ENDS invalid for CLASS style", 2},
        {"duplicate", "       CLASS F IS A B\n       STYLE A B BEGINS 'x'\n", "duplicate style name/class", 2},
        {"implicit", "       STYLE B BEGINS 'x'\n       IMPLICIT STYLE FOR FILE IS Q\n", "unknown STYLE name", 2},
        {"names", many_names, "too many names not in CLASS", 93},
        {"statements", many_statements, "too many STYLE entries", 130},
    };
    for (const Case& c : cases) {
        file("BAD.RWP", c.text);
        Answer a = call('1', "BAD");
        char number[8];
        std::snprintf(number, sizeof number, "%3d", c.line);
        EXPECT_NE(a.console.find(std::string("error in Printer File on line: ") + number + "\ncontents:"),
                  std::string::npos) << c.label << "\n" << a.console;
        EXPECT_NE(a.console.find(std::string(c.message) + std::string(28 - std::strlen(c.message), ' ') + "\n"),
                  std::string::npos) << c.label;
        EXPECT_EQ(a.errors.find("BAD.RWP:" + std::to_string(c.line) + ": error: " + c.message), 0u) << c.label;
        EXPECT_EQ(a.diagnostic, 373) << c.label;
        EXPECT_EQ(a.state, '2') << c.label;
        call('9');
    }
    // The same unchanged file named again is not compiled again: its errors
    // are shown once, its codes still answered.
    file("BAD.RWP", "       STYLE B BEGINS 'x'\n       STYLE C BEGINS 'y' BEGINS 'z'\n");
    EXPECT_EQ(call('1', "BAD").diagnostic, 373);
    call('9');
    Answer again = call('1', "BAD");
    EXPECT_EQ(again.console, "");
    EXPECT_EQ(again.diagnostic, 0);
    EXPECT_EQ(call('2', "B").code, "\"x\"");
    call('3');
    call('9');
    // The contents line shows the record padded to 80 characters.
    file("BAD.RWP", "000010 BOLD\n");
    EXPECT_NE(call('1', "BAD").console.find("contents:" + std::string("000010 BOLD") + std::string(69, ' ') + "\n"),
              std::string::npos);
    // A name past the 92 is refused: requests for it are 332, not a write
    // past the tables.
    file("BAD.RWP", many_names);
    call('1', "BAD");
    EXPECT_EQ(call('2', "N92").diagnostic, 332);
    EXPECT_EQ(call('2', "N91").code, "\"x\"");
}

// A sequence field that is neither blank nor digits: the console shows the
// record as for any printer-file error, but the record's text is used and
// the run does not fail (standard error says a warning).
TEST_F(StyleService, SequenceColumnsOnlyWarn) {
    file("SEQ.RWP", "00A010 STYLE B BEGINS 'x'\n");
    Answer a = call('1', "SEQ");
    EXPECT_NE(a.console.find("error in Printer File on line:   1\ncontents:00A010 STYLE B"), std::string::npos)
        << a.console;
    EXPECT_NE(a.console.find("invalid sequence columns    \n"), std::string::npos) << a.console;
    EXPECT_EQ(a.errors, "SEQ.RWP:1: warning: invalid sequence columns\n");
    EXPECT_EQ(a.diagnostic, 0);
    EXPECT_EQ(call('2', "B").code, "\"x\"");
    call('3');
    call('9');
    // A binary file has no sequence columns either: said, and it holds no
    // style, so a request for one is refused.
    file("BIN.RWP", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\n\x01\x02");
    a = call('1', "BIN");
    EXPECT_EQ(a.errors, "BIN.RWP:1: warning: invalid sequence columns\nBIN.RWP:2: warning: invalid sequence columns\n");
    EXPECT_EQ(a.diagnostic, 0);
    EXPECT_EQ(call('2', "B").diagnostic, 332);
}

TEST_F(StyleService, FilesThatCannotBeReadAsPrinterFiles) {
    std::filesystem::create_directories(dir_ / "LASER.RWP");
    Answer a = call('1', "LASER");
    EXPECT_EQ(a.diagnostic, 330);
    file("EMPTY.RWP", "");
    a = call('1', "EMPTY");
    EXPECT_EQ(a.state, '2');
    EXPECT_EQ(a.diagnostic, 0);
    EXPECT_EQ(call('2', "BOLD").diagnostic, 332);
    // CR LF lines, short lines, comments and columns past 72 ignored.
    file("CRLF.RWP", "000010* comment\r\n       STYLE BOLD BEGINS 'b'" + std::string(45, ' ') + "IGNORED\r\n");
    call('1', "CRLF");
    a = call('2', "BOLD");
    EXPECT_EQ(a.code, "\"b\"");
    EXPECT_EQ(a.diagnostic, 0);
}

TEST_F(StyleService, NestingPastNineIsCountedAndUnwound) {
    file("LASER.RWP", kLaser);
    call('1', "LASER");
    Answer a;
    for (int level = 2; level <= 10; ++level) a = call('2', level == 2 ? "ALT-FONT" : "");
    EXPECT_NE(a.console.find("style stack full"), std::string::npos);
    a = call('2');
    EXPECT_EQ(a.console, "");
    for (int level = 11; level >= 4; --level) EXPECT_EQ(call('3').code, "") << level;
    EXPECT_EQ(call('3').code, "X\"0E\"");  // level 3 had the REPORT list's NORMAL
    EXPECT_EQ(call('3').code, "X\"0F\"");
    // A request of 24 names keeps them all: the end restores every one.
    std::string text, names;
    for (int i = 0; i < 25; ++i) {
        text += "       STYLE S" + std::to_string(i) + " BEGINS 'b' ENDS 'e'\n";
        names += "S" + std::to_string(i) + " ";
    }
    file("MANY.RWP", text);
    call('1', "MANY");
    a = call('2', names);
    EXPECT_EQ(a.code, "\"" + std::string(24, 'b') + "\"");
    EXPECT_NE(a.console.find("too many given style names"), std::string::npos);
    EXPECT_EQ(call('3').code, "\"" + std::string(24, 'e') + "\"");
}

// The literals as the generated program carries them, ESC bytes included,
// compile with cobc and print the printer bytes they stand for.
TEST_F(StyleService, TheReturnedLiteralsCompileWithCobc) {
    file("LASER.RWP", kLaser);
    call('1', "LASER");
    const std::string hex = call('2', "BOLD").code;
    call('3');
    call('9');
    call('1', "DEFERRED");
    const std::string escape = call('2', "UNDERLINE BOLD").code;
    const std::string end = call('3').code;
    call('9');
    // Codes that hold the program's literal delimiter.
    file("QUOTES.RWP", "       STYLE QUOTED BEGINS 'a\"b' - '<' ENDS X'1B' - '\"'\n");
    r_.deferred = '0';
    call('1', "QUOTES");
    const std::string quoted = call('2', "QUOTED").code;
    const std::string unquoted = call('3').code;
    std::string source = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. ESCLIT.\n       PROCEDURE DIVISION.\n";
    for (const std::string& literal : {hex, escape, end, quoted, unquoted})
        source += "           DISPLAY " + literal + "\n";
    source += "           STOP RUN.\n";
    const std::filesystem::path program = qvtest::build_cobol(dir_.path(), "esclit", source, {});
    ASSERT_FALSE(program.empty());
    const qvtest::RunResult run = qvtest::run({program.string()}, {}, dir_.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, kEsc + "E\n" + kEsc + ":UN+" + kEsc + ":BOLD:>\n" + kEsc + ":<\n" + "a\"b<\n" + kEsc + "\"\n");
}

}  // namespace

// Statements are chosen in file order: each usable one that covers a name
// not yet covered; a name in effect from an outer level is carried in by a
// combination that names it, and a name not in effect makes it unusable.
TEST_F(StyleService, CombinationsAreChosenInFileOrder) {
    file("COMB.RWP",
         "       STYLE BOLD BEGINS 'b' ENDS 'B'\n"
         "       STYLE BOLD UNDERLINE BEGINS 'x' ENDS 'X'\n"
         "       STYLE UNDERLINE BEGINS 'u' ENDS 'U'\n");
    call('1', "COMB");
    EXPECT_EQ(call('2', "BOLD UNDERLINE").code, "\"bx\"");
    EXPECT_EQ(call('3').code, "\"XB\"");
    EXPECT_EQ(call('2', "UNDERLINE").code, "\"u\"");
    EXPECT_EQ(call('3').code, "\"U\"");
    EXPECT_EQ(call('2', "BOLD").code, "\"b\"");
    EXPECT_EQ(call('2', "UNDERLINE").code, "\"x\"");
    // The end takes the names the level carried in as well: their ENDS
    // codes follow, in reverse order of the statements.
    EXPECT_EQ(call('3').code, "\"XB\"");
    EXPECT_EQ(call('3').code, "\"B\"");
}

// Styles begun for one item (transient) inside another item's: each end
// answers for its own level, so the outer class style is ended (back to
// NORMAL) and the class is left as it was for later requests.
TEST_F(StyleService, NestedItemStylesEachEndTheirOwn) {
    file("LASER.RWP", kLaser);
    call('1', "LASER");
    r_.transient = '1';
    EXPECT_EQ(call('2', "ALT-FONT").code, "X\"0E\"");
    EXPECT_EQ(call('2', "BOLD").code, "X\"1B45\"");
    EXPECT_EQ(call('3').code, "X\"1B46\"");
    EXPECT_EQ(call('3').code, "X\"0F\"");
    r_.transient = '0';
    Answer a = call('2', "ALT-FONT");
    EXPECT_EQ(a.code, "X\"0E\"");
    EXPECT_EQ(a.diagnostic, 0);
    EXPECT_EQ(call('3').code, "X\"0F\"");
}
