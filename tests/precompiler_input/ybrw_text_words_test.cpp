// How the input pass reads the words of the text, end to end: a source
// through ybrw, its output compiled by cobc and run, the display compared
// with what the program means. Words cut by a continuation line, "??"
// wildcards, commas inside words, SKIP words, REPLACE statements in error,
// the name of a main source read in its ".CBL" form and literal member names.
#include <gtest/gtest.h>

#include "tests/precompiler_input/input_fixture.h"
#include "tests/support/cobol.h"

namespace ybrw::input::test {
namespace {

using qvtest::TempDir;
using qvtest::write_file;

// cobc and the programs it makes run without the sanitizer preload.
const std::map<std::string, std::string> kPlainEnv = {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}};

class TextWords : public ::testing::Test {
protected:
    TempDir dir;

    qvtest::RunResult ybrw(const std::string& input, const std::map<std::string, std::string>& env = {}) {
        return qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "--input", input, "--output", "OUT.cob",
                            "--listing", "OUT.lst"},
                           env, dir.path());
    }
    // cobc on what ybrw wrote and the run of the program: its display.
    std::string compile_and_run() {
        qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "prog", "OUT.cob"}, kPlainEnv, dir.path());
        EXPECT_EQ(cobc.exit_code, 0) << cobc.err << qvtest::read_file(dir / "OUT.cob");
        if (cobc.exit_code != 0) return "(not compiled)";
        qvtest::RunResult prog = qvtest::run({(dir / "prog").string()}, kPlainEnv, dir.path());
        EXPECT_EQ(prog.exit_code, 0) << prog.err;
        return prog.out;
    }
};

TEST_F(TextWords, WordsCutByAContinuationLineAreReadWhole) {
    // COPY, REPLACE, a REPLACING pattern in the member and a REPLACE pattern
    // in the source, each written over two lines with "-" in column 7.
    fs::create_directories(dir / "lib");
    write_file(dir / "lib" / "MEM.cpy", fx("01 OLD-") + "      -    NAME PIC X(5) VALUE 'MEMBR'.\n");
    write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("DATA DIVISION.") +
                                  fx("WORKING-STORAGE SECTION.") + fx("01 A PIC X. CO") +
                                  "      -    PY MEM REPLACING ==OLD-NAME== BY ==WS-REC==.\n" +
                                  fx("PROCEDURE DIVISION.") + fx("    REPL") +
                                  "      -    ACE ==LONG-NAME== BY ==WS-REC==.\n" + fx("    DISPLAY LONG-NA") +
                                  "      -    ME.\n" + fx("    STOP RUN."));
    qvtest::RunResult y = ybrw("P.cob", {{"SYSLIB", (dir / "lib").string()}});
    EXPECT_EQ(y.exit_code, 0) << y.err;
    EXPECT_EQ(compile_and_run(), "MEMBR\n");
}

TEST_F(TextWords, WildcardsAndTokensAsTheMatcherReadsThem) {
    // A wildcard ends where the rest of its pattern word first matches; a
    // comma with a word after it belongs to the word, so "A B" is not found
    // in "A,B"; twenty wildcards against a long literal end at once.
    write_file(dir / "P.cob",
               fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("DATA DIVISION.") +
                   fx("WORKING-STORAGE SECTION.") + fx("01 A_B-C PIC X(3) VALUE 'ABC'.") +
                   fx("01 A PIC X VALUE 'A'.") + fx("01 B PIC X VALUE 'B'.") + fx("01 X PIC X VALUE 'X'.") +
                   fx("PROCEDURE DIVISION.") + fx("    REPLACE ==?\?-?\?== BY ==?\?_?\?==") +
                   fx("            ==A B== BY ==X==") +
                   fx("            ==?\?????????????????\?Z== BY =='Q'==.") + fx("    DISPLAY A-B-C.") +
                   fx("    DISPLAY A,B.") +
                   fx("    DISPLAY") + fx("        \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\".") +
                   fx("    STOP RUN."));
    qvtest::RunResult y = ybrw("P.cob");
    EXPECT_EQ(y.exit_code, 0) << y.err;
    EXPECT_EQ(compile_and_run(), "ABC\nAB\nABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
}

TEST_F(TextWords, DirectiveRejectedAtAMembersEndIsToldAtItsOwnLine) {
    // The member's end record carries the diagnostic: the listing shows it at
    // the member's last listed line, standard error at the directive's line.
    fs::create_directories(dir / "lib");
    write_file(dir / "lib" / "MEM.cpy", fx("    DISPLAY 'M'.") + fx(">>END-IF"));
    write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("PROCEDURE DIVISION.") +
                                  fx("    COPY MEM.") + fx("    DISPLAY 'A'.") + fx("    STOP RUN."));
    qvtest::RunResult y = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "P.cob,OUT.cob,OUT.lst;/CC:>"},
                                      {{"SYSLIB", (dir / "lib").string()}}, dir.path());
    EXPECT_NE(y.err.find("MEM.cpy:2: error: 85 "), std::string::npos) << y.err;
    const std::string listing = qvtest::read_file(dir / "OUT.lst");
    EXPECT_NE(listing.find("      5  E   85 "), std::string::npos) << listing;
}

TEST_F(TextWords, CopyReplacingKeepsContinuedLiteralsAndWords) {
    // A replacement that lengthens a line whose literal the next line
    // continues, a word continued on a "-" line of the replacement, and "??"
    // inside a literal of the replacement: the program means what it means
    // to the compiler alone.
    fs::create_directories(dir / "lib");
    write_file(dir / "lib" / "MEM.cpy",
               fx("    DISPLAY \"x\" \"AB") + "      -    \"CD\" \"|\".\n" + fx("    BUMP.") + fx("    ASK."));
    write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("DATA DIVISION.") +
                                  fx("WORKING-STORAGE SECTION.") + fx("01 CNT PIC 9 VALUE 0.") +
                                  fx("01 CNTR PIC 9 VALUE 0.") + fx("01 R PIC 9 VALUE 0.") + fx("PROCEDURE DIVISION.") +
                                  fx("    COPY MEM REPLACING ==\"x\"== BY ==\"xyz\"==") +
                                  fx("         ==BUMP== BY ==ADD 1 TO CNT") + "      -    R==\n" +
                                  fx("         ==ASK== BY ==DISPLAY \"Really??\"==.") +
                                  fx("    DISPLAY CNT \" \" CNTR \" \" R.") + fx("    STOP RUN."));
    qvtest::RunResult y = ybrw("P.cob", {{"SYSLIB", (dir / "lib").string()}});
    EXPECT_EQ(y.exit_code, 0) << y.err;
    EXPECT_EQ(compile_and_run(), "xyzAB" + std::string(46, ' ') + "CD|\nReally??\n0 1 0\n");
}

TEST_F(TextWords, OnlySkipWordsMakeASkipLine) {
    // SKIP-COUNT beginning a line is code; SKIP1 to SKIP3 and SKIP are not.
    write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("DATA DIVISION.") +
                                  fx("WORKING-STORAGE SECTION.") + fx("01 SKIP-COUNT PIC 9 VALUE 1.") +
                                  fx("PROCEDURE DIVISION.") + fx("    MOVE 5 TO") + fx("    SKIP-COUNT.") +
                                  fx("    SKIP1") + fx("    SKIP2.") + fx("    SKIP3") + fx("    SKIP") +
                                  fx("    DISPLAY SKIP-COUNT.") + fx("    STOP RUN."));
    qvtest::RunResult y = ybrw("P.cob");
    EXPECT_EQ(y.exit_code, 0) << y.err;
    EXPECT_EQ(compile_and_run(), "5\n");
}

TEST_F(TextWords, ReplaceStatementsInErrorLeaveNoTextBehind) {
    // A list in error takes the statement to its period out of the program;
    // REPLACE OFF without its period ends after OFF, and the next line stays.
    write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("DATA DIVISION.") +
                                  fx("WORKING-STORAGE SECTION.") + fx("01 A PIC X VALUE 'A'.") +
                                  fx("01 C PIC X VALUE 'C'.") + fx("PROCEDURE DIVISION.") +
                                  fx("    REPLACE ==A== ==B== BY ==C==.") + fx("    DISPLAY A.") +
                                  fx("    REPLACE ==A== BY ==C==.") + fx("    DISPLAY A.") + fx("    REPLACE OFF") +
                                  fx("    DISPLAY A.") + fx("    STOP RUN."));
    qvtest::RunResult y = ybrw("P.cob");
    EXPECT_NE(y.exit_code, 0);
    EXPECT_NE(y.err.find("P.cob:8: error: 72 "), std::string::npos) << y.err;
    EXPECT_NE(y.err.find("P.cob:12: error: 71 "), std::string::npos) << y.err;
    EXPECT_EQ(compile_and_run(), "A\nC\nA\n");
}

TEST_F(TextWords, MainSourceReadAsCblIsNamedSo) {
    // The default ".COB" is missing and the ".CBL" form is read: the listing
    // heading and the diagnostics name the file read, however it was named.
    write_file(dir / "X.CBL", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. X.") + fx("PROCEDURE DIVISION.") +
                                  fx("COPY NOPE.") + fx("    STOP RUN."));
    const std::string ybrw_path = (qvtest::binary_dir() / "ybrw").string();
    const std::vector<std::string> forms[] = {
        {ybrw_path, "--input", "X", "--output", "OUT.cob", "--listing", "OUT.lst"},
        {ybrw_path, "X,OUT.cob,OUT.lst;"},
    };
    for (const auto& argv : forms) {
        qvtest::RunResult r = qvtest::run(argv, {}, dir.path());
        EXPECT_NE(r.err.find("X.CBL:4: severe error: 70 "), std::string::npos) << argv[1] << "\n" << r.err;
        std::string listing = qvtest::read_file(dir / "OUT.lst");
        EXPECT_EQ(listing.substr(0, listing.find('\n')).find("X.CBL"), 41u) << argv[1] << "\n" << listing;
    }
}

TEST_F(TextWords, LiteralMemberNamesHoldThirtyCharacters) {
    fs::create_directories(dir / "lib");
    const std::string thirty(30, 'M');
    write_file(dir / "lib" / (thirty + ".cpy"), fx("01 W PIC X VALUE 'W'."));
    struct Case {
        std::string name;
        const char* diagnostic;  // on standard error; nullptr: none
    } cases[] = {
        {thirty, nullptr},
        {thirty + "M", ": severe error: 76 "},
    };
    for (const Case& c : cases) {
        write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("DATA DIVISION.") +
                                      fx("WORKING-STORAGE SECTION.") + fx("COPY \"" + c.name + "\".") +
                                      fx("PROCEDURE DIVISION.") + fx("    DISPLAY W.") + fx("    STOP RUN."));
        qvtest::RunResult y = ybrw("P.cob", {{"SYSLIB", (dir / "lib").string()}});
        if (!c.diagnostic) {
            EXPECT_EQ(y.exit_code, 0) << y.err;
            EXPECT_EQ(compile_and_run(), "W\n");
        } else {
            EXPECT_NE(y.err.find(std::string("P.cob:5") + c.diagnostic), std::string::npos) << y.err;
            EXPECT_EQ(y.err.find(" 70 "), std::string::npos) << y.err;
        }
    }
}

}  // namespace
}  // namespace ybrw::input::test
