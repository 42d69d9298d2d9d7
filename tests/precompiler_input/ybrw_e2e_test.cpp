// The input pass through the ybrw driver on real files: the expanded source
// compiles with cobc and the program runs; the listing; bad input.
#include <gtest/gtest.h>

#include "tests/precompiler_input/input_fixture.h"
#include "tests/support/cobol.h"

namespace ybrw::input::test {
namespace {

using qvtest::TempDir;
using qvtest::write_file;

struct Ybrw {
    qvtest::RunResult run;
    bool chain_incomplete = false;  // a later phase module is not in this build yet
};

Ybrw ybrw(const fs::path& dir, const std::string& input, const std::map<std::string, std::string>& env = {}) {
    Ybrw y;
    y.run = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "--input", input, "--output", "OUT.cob",
                         "--listing", "OUT.lst"},
                        env, dir);
    y.chain_incomplete = y.run.err.find("not part of this build") != std::string::npos;
    return y;
}

TEST(YbrwInputPass, ExpandedProgramCompilesAndRuns) {
    TempDir dir;
    fs::create_directories(dir / "lib");
    write_file(dir / "lib" / "WSREC.cpy", fx("01 :P:-REC.") + fx("   05 :P:-NAME PIC X(5) VALUE 'ALPHA'.") +
                                              fx("   05 :P:-COUNT PIC 9(3) VALUE 7."));
    write_file(dir / "lib" / "SHOW.cpy", fx("    DISPLAY WS-NAME ' ' WS-COUNT.") + fx("    DISPLAY TOTAL-LINE."));
    write_file(dir / "PROG.cob",
               fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. PROG.") + fx("DATA DIVISION.") +
                   fx("WORKING-STORAGE SECTION.") + fx("COPY WSREC REPLACING ==:P:== BY ==WS==.") +
                   fx("REPLACE ==TOTAL-LINE== BY =='TOTAL ' WS-COUNT==.") + fx("PROCEDURE DIVISION.") +
                   fx("    COPY SHOW.") + fx("    STOP RUN."));
    Ybrw y = ybrw(dir.path(), "PROG.cob", {{"SYSLIB", (dir / "lib").string()}});
    if (!y.chain_incomplete) {
        EXPECT_EQ(y.run.exit_code, 0) << y.run.err;
    }
    ASSERT_TRUE(fs::exists(dir / "OUT.cob")) << y.run.err;
    qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "prog", "OUT.cob"}, {}, dir.path());
    ASSERT_EQ(cobc.exit_code, 0) << cobc.err << qvtest::read_file(dir / "OUT.cob");
    qvtest::RunResult prog = qvtest::run({(dir / "prog").string()}, {}, dir.path());
    EXPECT_EQ(prog.out, "ALPHA 007\nTOTAL 007\n");
    std::string listing = qvtest::read_file(dir / "OUT.lst");
    EXPECT_NE(listing.find("O r i g i n a l   S o u r c e"), std::string::npos);
    EXPECT_NE(listing.find("     6C        01 WS-REC."), std::string::npos) << listing;
}

TEST(YbrwInputPass, ReplacementsLongerThanTheLineStillCompile) {
    // A literal carried over a continuation line, and words moved to new
    // lines, keep the program valid.
    TempDir dir;
    write_file(dir / "P4.cob",
               fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P4.") + fx("DATA DIVISION.") +
                   fx("WORKING-STORAGE SECTION.") + fx("REPLACE ==LONG-TEXT== BY") +
                   fx("    ==\"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789\"==") +
                   fx("        ==SHORT== BY ==VERY-LONG-DATA-NAME-NUMBER-ONE==.") +
                   fx("01 SHORT PIC X(60) VALUE LONG-TEXT.") + fx("PROCEDURE DIVISION.") +
                   fx("    DISPLAY SHORT. DISPLAY SHORT. DISPLAY LONG-TEXT.") + fx("    STOP RUN."));
    Ybrw y = ybrw(dir.path(), "P4.cob");
    ASSERT_TRUE(fs::exists(dir / "OUT.cob")) << y.run.err;
    qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "p4", "OUT.cob"}, {}, dir.path());
    ASSERT_EQ(cobc.exit_code, 0) << cobc.err << qvtest::read_file(dir / "OUT.cob");
    qvtest::RunResult prog = qvtest::run({(dir / "p4").string()}, {}, dir.path());
    std::string text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789";
    EXPECT_EQ(prog.out, text + "      \n" + text + "      \n" + text + "\n");
    // The listing shows the replaced lines, none past column 72.
    std::string listing = qvtest::read_file(dir / "OUT.lst");
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);) {
        if (l.size() > 9 && l[0] != '1') {
            EXPECT_LE(l.size(), 1u + 8u + 72u) << l;  // control character, positions 1-8, columns 1-72
        }
    }
}

TEST(YbrwInputPass, FreeFormatReplacementThatMustCutAWordEndsTheRun) {
    // 245 W's and the ten characters the wildcard takes fill the free-format
    // line to its margin; the period after them has no place.
    TempDir dir;
    write_file(dir / "P6.cob", fx(">>SOURCE FORMAT FREE") +
                                   "IDENTIFICATION DIVISION.\nPROGRAM-ID. P6.\nPROCEDURE DIVISION.\n"
                                   "REPLACE ==X-?\?== BY\n==" + std::string(245, 'W') + "?\?==.\n"
                                   "DISPLAY X-ABCDEFGHIJ.\nSTOP RUN.\n");
    Ybrw y = ybrw(dir.path(), "P6.cob");
    EXPECT_EQ(y.run.exit_code, 3);
    EXPECT_EQ(y.run.err, "ybrw: abort IPM1ABCD 10\n");
    EXPECT_FALSE(fs::exists(dir / "OUT.cob"));
}

TEST(YbrwInputPass, ContinuedLiteralInReplacementTextKeepsItsValue) {
    // The replacement pseudo-text holds a literal continued on a "-" line:
    // wherever it lands, the blanks up to the margin stay in the literal.
    TempDir dir;
    std::string a(50, 'A'), b(20, 'B');
    fs::create_directories(dir / "lib");
    write_file(dir / "lib" / "LIT.cpy", fx("01 W1 PIC X(78) VALUE :T:.") + fx("01 W2 PIC X(78) VALUE") +
                                              fx("                                 :T:."));
    write_file(dir / "P5.cob",
               fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P5.") + fx("DATA DIVISION.") +
                   fx("WORKING-STORAGE SECTION.") + fx("COPY LIT REPLACING ==:T:== BY") + fx("    =='" + a) +
                   "      -    '" + b + "'==.\n" + fx("PROCEDURE DIVISION.") + fx("    DISPLAY W1 '|' W2 '|'.") +
                   fx("    STOP RUN."));
    Ybrw y = ybrw(dir.path(), "P5.cob", {{"SYSLIB", (dir / "lib").string()}});
    ASSERT_TRUE(fs::exists(dir / "OUT.cob")) << y.run.err;
    qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "p5", "OUT.cob"}, {}, dir.path());
    ASSERT_EQ(cobc.exit_code, 0) << cobc.err << qvtest::read_file(dir / "OUT.cob");
    qvtest::RunResult prog = qvtest::run({(dir / "p5").string()}, {}, dir.path());
    std::string value = a + std::string(8, ' ') + b;  // the A's in columns 15-64, blanks to 72
    EXPECT_EQ(prog.out, value + "|" + value + "|\n") << qvtest::read_file(dir / "OUT.cob");
}

TEST(YbrwInputPass, DebugLinesAreCommentsUntilDebuggingMode) {
    // A line with "D" in column 7 is a comment line until the words
    // DEBUGGING MODE; from there on (in later programs of the source too)
    // it is program text. Without the mode, one inside a COPY ... REPLACING
    // statement (and one holding a COPY statement) is passed over; with it,
    // the COPY statement on a debugging line copies its member.
    const std::string debug_mode = fx("ENVIRONMENT DIVISION.") + fx("CONFIGURATION SECTION.") +
                                   fx("SOURCE-COMPUTER. LINUX WITH DEBUGGING") + fx("    MODE.");
    struct Case {
        const char* name;
        std::string environment;  // of the first program
        const char* in_copy;  // a line inside the COPY ... REPLACING statement
        const char* want;
    };
    const Case cases[] = {{"P6", "", "      D    DISPLAY 'X'.\n", "ONE |\nTWO\n"},
                          {"P7", debug_mode, "", "DEBUG\nONE |\nDEBUG\nTWO\n"}};
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directories(dir / "lib");
        write_file(dir / "lib" / "TEXT.cpy", fx("01 W1 PIC X(4) VALUE :T:."));
        write_file(dir / "lib" / "SHOW.cpy", fx("    DISPLAY 'DEBUG'."));
        write_file(dir / (std::string(c.name) + ".cob"),
                   fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. FIRST.") + c.environment + fx("DATA DIVISION.") +
                       fx("WORKING-STORAGE SECTION.") + fx("COPY TEXT REPLACING") + c.in_copy +
                       fx("    ==:T:== BY =='ONE'==.") + fx("PROCEDURE DIVISION.") + "      D    COPY SHOW.\n" +
                       fx("    DISPLAY W1 '|'.") + fx("    CALL 'SECOND'.") + fx("    STOP RUN.") +
                       fx("END PROGRAM FIRST.") + fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. SECOND.") +
                       fx("PROCEDURE DIVISION.") + "      D    COPY SHOW.\n" + fx("    DISPLAY 'TWO'.") +
                       fx("    EXIT PROGRAM.") + fx("END PROGRAM SECOND."));
        Ybrw y = ybrw(dir.path(), std::string(c.name) + ".cob", {{"SYSLIB", (dir / "lib").string()}});
        EXPECT_EQ(y.run.exit_code, 0) << c.name << y.run.err;
        ASSERT_TRUE(fs::exists(dir / "OUT.cob")) << y.run.err;
        qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "p", "OUT.cob"}, {}, dir.path());
        ASSERT_EQ(cobc.exit_code, 0) << c.name << cobc.err << qvtest::read_file(dir / "OUT.cob");
        EXPECT_EQ(qvtest::run({(dir / "p").string()}, {}, dir.path()).out, c.want)
            << c.name << qvtest::read_file(dir / "OUT.cob");
    }
}

TEST(YbrwInputPass, ConditionalCompilationChosenByTheEnvironment) {
    TempDir dir;
    write_file(dir / "P3.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P3.") + fx("PROCEDURE DIVISION.") +
                                   fx(">>IF &QVT_SITE = 'NORTH'") + fx("    DISPLAY 'NORTH'.") + fx(">>ELSE") +
                                   fx("    DISPLAY 'ELSEWHERE'.") + fx(">>END-IF") + fx("    STOP RUN."));
    for (auto [site, want] : {std::pair{"north", "NORTH\n"}, std::pair{"south", "ELSEWHERE\n"}}) {
        // The marker of directive lines comes with the command-line text.
        qvtest::RunResult r = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "P3.cob,OUT.cob,OUT.lst;/CC:>"},
                                          {{"QVT_SITE", site}}, dir.path());
        ASSERT_TRUE(fs::exists(dir / "OUT.cob")) << r.out << r.err;
        qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "p3", "OUT.cob"}, {}, dir.path());
        ASSERT_EQ(cobc.exit_code, 0) << cobc.err << qvtest::read_file(dir / "OUT.cob");
        EXPECT_EQ(qvtest::run({(dir / "p3").string()}, {}, dir.path()).out, want);
        EXPECT_EQ(qvtest::read_file(dir / "OUT.lst").find(">>IF"), std::string::npos);
    }
}

// Conditional blocks that a COPY member opens or closes: the member's lines
// are read and filtered where the COPY statement stands, before the lines
// after it, so a block the member opens covers the source's lines up to its
// END-IF (and the text after the COPY statement on its line), and a
// directive error is said at the member's line.
TEST(YbrwInputPass, ConditionalBlocksAcrossCopyMembers) {
    TempDir dir;
    fs::create_directories(dir / "lib");
    auto display = [](std::initializer_list<const char*> names) {
        std::string text;
        for (const char* n : names) text += n[0] == '>' ? fx(n) : fx(std::string("    DISPLAY '") + n + "'");
        return text;
    };
    write_file(dir / "lib" / "OPENS.cpy", display({"M1", ">>IF &QVT_CC = 'YES'", "M2"}));
    write_file(dir / "lib" / "CLOSES.cpy", display({"M3", ">>ELSE", "M4", ">>END-IF"}));
    write_file(dir / "lib" / "OUTER.cpy", display({"O1"}) + fx("COPY OPENS.") + display({"O2", ">>END-IF", "O3"}));
    write_file(dir / "lib" / "LONE.cpy", display({"L1", ">>END-IF"}));
    const struct {
        const char* name;
        std::string body;  // after PROCEDURE DIVISION
        const char* cc;    // QVT_CC
        const char* printed;
        const char* error;  // the diagnostic instead, after the folder
    } cases[] = {
        {"opened in the member", display({"A"}) + fx("COPY OPENS.") + display({"B", ">>END-IF", "C"}), "NO",
         "A\nM1\nC\n", nullptr},
        {"opened in the member, taken", display({"A"}) + fx("COPY OPENS.") + display({"B", ">>END-IF", "C"}), "YES",
         "A\nM1\nM2\nB\nC\n", nullptr},
        {"END-IF right after the COPY", display({"A"}) + fx("COPY OPENS.") + display({">>END-IF", "C"}), "NO",
         "A\nM1\nC\n", nullptr},
        {"text after the period", display({"A"}) + fx("COPY OPENS. DISPLAY 'B'") + display({">>END-IF", "C"}), "NO",
         "A\nM1\nC\n", nullptr},
        {"text after the period, taken", display({"A"}) + fx("COPY OPENS. DISPLAY 'B'") + display({">>END-IF", "C"}),
         "YES", "A\nM1\nM2\nB\nC\n", nullptr},
        {"opened in the source, closed in the member",
         display({">>IF &QVT_CC = 'YES'", "A"}) + fx("COPY CLOSES.") + display({"C"}), "YES", "A\nM3\nC\n", nullptr},
        {"nested members", display({"A"}) + fx("COPY OUTER.") + display({"C"}), "NO", "A\nO1\nM1\nO3\nC\n", nullptr},
        {"nested members, taken", display({"A"}) + fx("COPY OUTER.") + display({"C"}), "YES",
         "A\nO1\nM1\nM2\nO2\nO3\nC\n", nullptr},
        {"END-IF of no block in a member", display({"A"}) + fx("COPY LONE.") + display({"C"}), "NO", nullptr,
         "/lib/LONE.cpy:2: error: 85 "},
    };
    for (const auto& c : cases) {
        write_file(dir / "P.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. P.") + fx("PROCEDURE DIVISION.") +
                                      c.body + fx("    STOP RUN."));
        fs::remove(dir / "OUT.cob");
        qvtest::RunResult r = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "P.cob,OUT.cob,OUT.lst;/CC:>"},
                                          {{"QVT_CC", c.cc}, {"SYSLIB", (dir / "lib").string()}}, dir.path());
        if (c.error) {
            EXPECT_EQ(r.exit_code, 1) << c.name;
            EXPECT_NE(r.err.find(dir.path().string() + c.error), std::string::npos) << c.name << "\n" << r.err;
            continue;
        }
        ASSERT_EQ(r.exit_code, 0) << c.name << "\n" << r.err;
        qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "p", "OUT.cob"}, {}, dir.path());
        ASSERT_EQ(cobc.exit_code, 0) << c.name << cobc.err << qvtest::read_file(dir / "OUT.cob");
        EXPECT_EQ(qvtest::run({(dir / "p").string()}, {}, dir.path()).out, c.printed)
            << c.name << "\n" << qvtest::read_file(dir / "OUT.cob");
    }
}

// Free-format lines hold 255 columns: program text past them is refused at
// its line (in the source or a member), never cut and left for cobc; a
// comment that runs past them is only a comment, and a line of 255 columns
// is whole.
TEST(YbrwInputPass, FreeFormatTextPastColumn255IsRefusedAtItsLine) {
    TempDir dir;
    fs::create_directories(dir / "lib");
    // DISPLAY "X" ... with `n` literals: 8 + 4n columns, the period after.
    auto display = [](int n) {
        std::string text = "DISPLAY";
        for (int i = 0; i < n; ++i) text += " \"X\"";
        return text;
    };
    const std::string at_255 = display(61) + std::string(2, ' ') + ".";  // the period in column 255
    const std::string past_255 = display(62) + ".";
    write_file(dir / "lib" / "LONG.cpy", past_255 + "\n");
    const struct {
        const char* name;
        std::string line;      // the fourth line of the program
        const char* refused;   // the diagnostic's place; nullptr: it compiles and runs
    } cases[] = {
        {"code up to column 255", at_255, nullptr},
        {"a comment past column 255", display(1) + ". *>" + std::string(300, 'c'), nullptr},
        {"code past column 255", past_255, "P.cob:5: error: 91 "},
        {"tabs that carry code past column 255", "\t\t\t\t" + display(54) + ".", "P.cob:5: error: 91 "},
        {"a member's line past column 255", "COPY LONG.", "LONG.cpy:1: error: 91 "},
    };
    for (const auto& c : cases) {
        write_file(dir / "P.cob", "       >>SOURCE FORMAT FREE\nIDENTIFICATION DIVISION.\nPROGRAM-ID. P.\n"
                                  "PROCEDURE DIVISION.\n" + c.line + "\nSTOP RUN.\n");
        qvtest::RunResult r = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "P.cob,OUT.cob,OUT.lst;"},
                                          {{"SYSLIB", (dir / "lib").string()}}, dir.path());
        if (c.refused) {
            EXPECT_EQ(r.exit_code, 1) << c.name << "\n" << r.err;
            EXPECT_NE(r.err.find(c.refused), std::string::npos) << c.name << "\n" << r.err;
            continue;
        }
        ASSERT_EQ(r.exit_code, 0) << c.name << "\n" << r.err;
        qvtest::RunResult cobc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "p", "OUT.cob"}, {}, dir.path());
        ASSERT_EQ(cobc.exit_code, 0) << c.name << cobc.err << qvtest::read_file(dir / "OUT.cob");
        EXPECT_EQ(qvtest::run({(dir / "p").string()}, {}, dir.path()).out.find('X'), 0u) << c.name;
    }
}

TEST(YbrwInputPass, MissingSourceFailsWithoutAScan) {
    // Whichever way the source is named, the input pass reports it with its
    // own console message on standard error and return code "8": the run ends
    // there (no scan, no later phase, no driver message), nothing is written,
    // and the exit status is 1.
    TempDir dir;
    std::string ybrw_path = (qvtest::binary_dir() / "ybrw").string();
    const std::vector<std::string> forms[] = {
        {ybrw_path, "sub\\NOSUCH.cob,OUT.cob,OUT.lst;"},
        {ybrw_path, "--input", "sub/NOSUCH.cob", "--output", "OUT.cob", "--listing", "OUT.lst"},
        {ybrw_path, "--input=sub/NOSUCH.cob"},
    };
    for (const auto& argv : forms) {
        qvtest::RunResult r = qvtest::run(argv, {}, dir.path());
        std::string shown = "sub/NOSUCH.cob";
        shown.resize(79, ' ');
        EXPECT_EQ(r.exit_code, 1) << argv.back();
        EXPECT_EQ(r.err, "KVJ:INP:Cannot open " + shown + "\n") << argv.back();
        EXPECT_EQ(r.out, "") << argv.back();
        EXPECT_TRUE(fs::is_empty(dir.path())) << argv.back() << ": nothing is written";
    }
}

TEST(YbrwInputPass, MissingMemberIsDiagnosedAtItsLine) {
    TempDir dir;
    write_file(dir / "PROG.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. PROG.") + fx("DATA DIVISION.") +
                                     fx("WORKING-STORAGE SECTION.") + fx("COPY GONE.") + fx("01 A PIC X."));
    Ybrw y = ybrw(dir.path(), "PROG.cob", {{"SYSLIB", (dir / "lib").string()}});
    EXPECT_NE(y.run.exit_code, 0);
    EXPECT_NE(y.run.err.find("PROG.cob:5:"), std::string::npos) << y.run.err;
    EXPECT_NE(y.run.err.find(" 70 "), std::string::npos) << y.run.err;
}

TEST(YbrwInputPass, DiagnosticsNameTheFileAndLineTheyWereWrittenIn) {
    // The listing counts the member's lines; standard error names the member
    // for a line read from it, and the main source's own line after the COPY.
    TempDir dir;
    fs::create_directories(dir / "lib");
    write_file(dir / "lib" / "RECS.cpy", fx("01 R1 PIC X.") + fx("COPY GONE1.") + fx("01 R2 PIC X."));
    write_file(dir / "PROG.cob", fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. PROG.") + fx("DATA DIVISION.") +
                                     fx("WORKING-STORAGE SECTION.") + fx("COPY RECS.") + fx("01 A PIC X.") +
                                     fx("COPY GONE2."));
    Ybrw y = ybrw(dir.path(), "PROG.cob", {{"SYSLIB", (dir / "lib").string()}});
    EXPECT_NE(y.run.exit_code, 0);
    const std::string text = ": severe error: 70 COPY member not found in the copy library folders; nothing is copied\n";
    // (A later phase that this build does not hold adds its own line after them.)
    EXPECT_EQ(y.run.err.rfind((dir / "lib" / "RECS.cpy").string() + ":2" + text + "PROG.cob:7" + text, 0), 0u)
        << y.run.err;
}

}  // namespace
}  // namespace ybrw::input::test
