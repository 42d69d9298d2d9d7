// The input pass on real files: COPY members along SYSLIB, REPLACING and
// REPLACE, conditional compilation, directives, the listing, and bad input.
#include <gtest/gtest.h>

#include "precompiler/frontend/input/pass.h"
#include "tests/precompiler_input/input_fixture.h"
#include "tests/support/cobol.h"

namespace ybrw::input::test {
namespace {

using qvtest::TempDir;
using qvtest::write_file;

class InputPass : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv env{{{"SYSLIB", std::nullopt}, {"COBDIREC", std::nullopt}, {"SOURCE_DATE_EPOCH", "0"}}};

    void file(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        write_file(dir / name, text);
    }
};

const std::string kHead = fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. T1.") + fx("DATA DIVISION.") +
                          fx("WORKING-STORAGE SECTION.");

TEST_F(InputPass, EmptySourceLeavesHeadEndRecordAndMarker) {
    file("EMPTY.cob", "");
    PassRun r = run_pass(dir.path(), "EMPTY.cob");
    EXPECT_EQ(r.resume, 0);
    EXPECT_EQ(r.calls, 2);
    ASSERT_EQ(r.chain.size(), 2u);
    EXPECT_EQ(r.chain[0].kind, kKindSkip);
    EXPECT_EQ(r.chain[0].length, 6);
    EXPECT_EQ(r.chain[0].next_address(), 7u);
    EXPECT_EQ(r.chain[1].kind, kKindEnd);
    EXPECT_TRUE(r.end_marker);
    EXPECT_TRUE(r.listing.empty());
}

TEST_F(InputPass, MissingSourceStopsWithReturnCode8) {
    PassRun r = run_pass(dir.path(), "NOSUCH.cob");
    EXPECT_EQ(r.return_code, '8');
    EXPECT_EQ(r.resume, 9);
    EXPECT_NE(r.errors.find("KVJ:INP:Cannot open NOSUCH.cob"), std::string::npos) << r.errors;
    EXPECT_EQ(r.console.find("IPM:ENDED"), std::string::npos);
    EXPECT_TRUE(r.chain.empty());
}

TEST_F(InputPass, DefaultExtensionRetriesCblOnTheExtensionOnly) {
    // The folder name holds a dot: only the extension of the file name is
    // changed on the retry.
    file("src.d/PROG.CBL", fx("DISPLAY 'X'."));
    PassOptions o;
    o.extension_kind = '1';
    PassRun r = run_pass(dir.path(), "src.d/PROG.COB", o);
    EXPECT_EQ(r.return_code, '0') << r.console;
    EXPECT_EQ(r.code(), "DISPLAY 'X'.\n");
}

TEST_F(InputPass, LineRecordLayoutOfAFixedFormatLine) {
    // Sequence number, text from column 12, floating comment at column 40.
    std::string line = "000100     MOVE A TO B";
    line.resize(39, ' ');
    line += "*> note";
    file("P.cob", line + "\n");
    PassRun r = run_pass(dir.path(), "P.cob");
    ASSERT_GE(r.chain.size(), 3u);
    const LineRecord& rec = r.chain[1];
    EXPECT_EQ(rec.format, 14);
    EXPECT_EQ(rec.source_column, 12);
    EXPECT_EQ(std::string(rec.text, 7), " 000100");
    EXPECT_EQ(std::string(rec.text + 7, 8), "040 note");
    EXPECT_EQ(rec.start_column, 16);
    EXPECT_EQ(std::string(rec.program()), "MOVE A TO B");
    EXPECT_EQ(rec.get_line_number(), 1u);
    // The listing puts the comment back behind the text.
    EXPECT_NE(r.listing.find("000100     MOVE A TO B"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("*> note"), std::string::npos);
}

TEST_F(InputPass, CopyMembersAlongSyslibWithNestingAndSuppress) {
    file("lib1/OUTER.cpy", fx("01 OUTER-REC.") + fx("COPY INNER.") + fx("05 AFTER-INNER PIC X."));
    file("lib2/INNER.cpy", fx("05 INNER-FLD PIC 9."));
    file("lib2/QUIET.cpy", fx("01 QUIET-REC PIC X."));
    file("P.cob", kHead + fx("COPY OUTER.") + fx("COPY QUIET SUPPRESS.") + fx("01 LAST-REC PIC X."));
    ScopedEnv e("SYSLIB", (dir / "lib1").string() + ":" + (dir / "lib2").string());
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_TRUE(r.diagnostics.empty()) << r.diagnostics[0].text;
    EXPECT_EQ(r.code(), "IDENTIFICATION DIVISION.\nPROGRAM-ID. T1.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
                        "01 OUTER-REC.\n05 INNER-FLD PIC 9.\n05 AFTER-INNER PIC X.\n01 QUIET-REC PIC X.\n"
                        "01 LAST-REC PIC X.\n");
    // Member lines are marked "C" in the listing; the SUPPRESS member is not listed.
    EXPECT_NE(r.listing.find("6C        01 OUTER-REC."), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("QUIET-REC"), std::string::npos);
    // The COPY statement lines became comments of the expanded source.
    int copy_lines = 0;
    for (const LineRecord& rec : r.chain)
        if (rec.exclusion == kExclCopyFirst) {
            ++copy_lines;
            EXPECT_EQ(rec.text[0], '*');
        }
    EXPECT_EQ(copy_lines, 3);
}

// The end records take the number of the last line listed: the end of a
// member stands at the member's last listed line, the end of the source at
// the source's (a diagnostic they carry is listed there).
TEST_F(InputPass, EndRecordsStandAtTheEndOfTheirFiles) {
    file("M1.cpy", fx("01 M1-A PIC X.") + fx("01 M1-B PIC X."));
    file("P.cob", kHead + fx("COPY M1.") + fx("01 LAST-REC PIC X."));
    ScopedEnv e("SYSLIB", dir.path().string());
    PassRun r = run_pass(dir.path(), "P.cob");
    std::vector<uint32_t> ends;
    for (const LineRecord& rec : r.chain)
        if (rec.kind == kKindEnd || rec.kind == kKindMemberEnd) ends.push_back(rec.get_line_number());
    // Listed: the 4 head lines, the COPY line, the member's 2 lines, the last line.
    EXPECT_EQ(ends, (std::vector<uint32_t>{7, 8}));
}

// COPY is a statement only where a word may begin after a blank: glued to
// the word before it by a comma, a semicolon or a period it is text.
TEST_F(InputPass, CopyGluedToTheWordBeforeItIsNoStatement) {
    file("M2.cpy", fx("01 M2-A PIC X."));
    file("P.cob", kHead + fx("01 A PIC X VALUE SPACES,COPY M2.") + fx("01 B PIC X VALUE SPACES;COPY M2.") +
                      fx("01 C PIC X VALUE SPACES.COPY M2.") + fx("01 D PIC X VALUE SPACES, COPY M2."));
    ScopedEnv e("SYSLIB", dir.path().string());
    PassRun r = run_pass(dir.path(), "P.cob");
    const std::string code = r.code();
    for (const char* kept : {"SPACES,COPY M2.", "SPACES;COPY M2.", "SPACES.COPY M2."})
        EXPECT_NE(code.find(kept), std::string::npos) << kept << "\n" << code;
    // After a comma and a blank it is a COPY statement: the member's line once.
    EXPECT_EQ(code.find("01 M2-A PIC X."), code.rfind("01 M2-A PIC X.")) << code;
    EXPECT_NE(code.find("01 M2-A PIC X."), std::string::npos) << code;
}

TEST_F(InputPass, TinyNestedMembersKeepTheirLines) {
    // Files of a few bytes, members opened inside each other.
    file("M1.cpy", "COPY M2.\nA.\n");
    file("M2.cpy", "B.\n");
    file("P.cob", "COPY M1.\nC.\n");
    ScopedEnv e("SYSLIB", dir.path().string());
    PassOptions o;
    o.source_format = '1';
    PassRun r = run_pass(dir.path(), "P.cob", o);
    EXPECT_EQ(r.code(), "B.\nA.\nC.\n");
}

TEST_F(InputPass, MemberFileNamesExtensionsAndLibraries) {
    // Extensions are tried in the documented order, a name with its own
    // extension or a path is used as written, OF names the variable that
    // lists the library's directories, and ".CBL" members carry no sequence
    // area (their lines move six columns left).
    file("lib/BOTH.COB", fx("01 FROM-COB PIC X."));
    file("lib/BOTH.cpy", fx("01 FROM-CPY PIC X."));
    file("lib/ONLY.cpy", fx("01 FROM-ONLY PIC X."));
    file("lib/NOSEQ.CBL", "      " + fx("01 FROM-CBL PIC X."));
    file("lib/lower.cbl", fx("01 FROM-LOWER PIC X."));
    file("lib/named.inc", fx("01 FROM-NAMED PIC X."));
    file("sub/path.cpy", fx("01 FROM-PATH PIC X."));
    file("other/OTHER.cpy", fx("01 FROM-OTHER PIC X."));
    fs::create_directories(dir / "first" / "ONLY");  // a folder of the member's name is no member
    ScopedEnv e({{"SYSLIB", (dir / "first").string() + ":" + (dir / "lib").string()},
                 {"MYLIB", (dir / "other").string()}});
    file("P.cob", kHead + fx("COPY BOTH.") + fx("COPY ONLY.") + fx("COPY NOSEQ.") + fx("COPY lower.") + fx("COPY \"named.inc\".") +
                      fx("COPY \"sub/path.cpy\".") + fx("COPY OTHER OF MYLIB.") + fx("COPY OTHER."));
    PassRun r = run_pass(dir.path(), "P.cob");
    std::string code = r.code();
    for (const char* want : {"01 FROM-COB PIC X.", "01 FROM-ONLY PIC X.", "01 FROM-CBL PIC X.", "01 FROM-LOWER PIC X.",
                             "01 FROM-NAMED PIC X.", "01 FROM-PATH PIC X.", "01 FROM-OTHER PIC X."})
        EXPECT_NE(code.find(want), std::string::npos) << want << "\n" << code;
    EXPECT_EQ(code.find("FROM-CPY"), std::string::npos);
    // OTHER is not on SYSLIB: only the COPY without OF fails.
    EXPECT_EQ(r.diagnostic_numbers(), std::vector<int>{70});
    EXPECT_EQ(r.line_of(70), 19u);  // the listing line: member lines are numbered too
}

TEST_F(InputPass, MissingMemberGetsDiagnosticAtItsLineAndTheRunGoesOn) {
    file("P.cob", kHead + fx("COPY NOTTHERE.") + fx("01 B PIC X."));
    PassRun r = run_pass(dir.path(), "P.cob");
    ASSERT_TRUE(r.has_diagnostic(70));
    EXPECT_EQ(r.line_of(70), 5u);
    EXPECT_NE(r.code().find("01 B PIC X."), std::string::npos);
}

TEST_F(InputPass, CopyNestedPastTheLimitIsReportedNotOverrun) {
    ScopedEnv e("SYSLIB", dir.path().string());
    // A member that copies itself, on its last line or before it: the
    // recursion is refused at once (it would multiply up to the limit).
    for (std::string text : {fx("01 A PIC X.") + fx("COPY SELF."), fx("COPY SELF.") + fx("01 A PIC X.")}) {
        file("SELF.cpy", text);
        file("P.cob", kHead + fx("COPY SELF.") + fx("01 Z PIC X."));
        PassRun r = run_pass(dir.path(), "P.cob");
        EXPECT_TRUE(r.has_diagnostic(73));
        std::string code = r.code();
        EXPECT_EQ(code.find("01 A PIC X."), code.rfind("01 A PIC X.")) << code;
        EXPECT_NE(code.find("01 Z PIC X."), std::string::npos);
    }
    // Eight members each copying the next before its own text: six are open
    // at once, the seventh is refused and nothing is written past the
    // member table.
    for (int i = 1; i <= 8; ++i)
        file("M" + std::to_string(i) + ".cpy",
             fx("COPY M" + std::to_string(i + 1) + ".") + fx("01 A" + std::to_string(i) + " PIC X."));
    file("P.cob", kHead + fx("COPY M1.") + fx("01 Z PIC X."));
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_TRUE(r.has_diagnostic(73));
    std::string code = r.code();
    for (int i = 1; i <= 6; ++i) EXPECT_NE(code.find("01 A" + std::to_string(i) + " "), std::string::npos) << code;
    EXPECT_EQ(code.find("01 A7 "), std::string::npos);
    EXPECT_NE(code.find("01 Z PIC X."), std::string::npos);
}

TEST_F(InputPass, CopyOrReplaceWithoutPeriodGetsADiagnostic) {
    struct Case {
        std::string source;
        int diagnostic;
    } cases[] = {
        {kHead + fx("COPY MEMBER"), 76},
        {kHead + fx("COPY MEMBER 01 A PIC X."), 76},
        {kHead + fx("REPLACE ==A== BY ==B=="), 71},
        {kHead + fx("REPLACE ==A== ==B==."), 72},
        {kHead + fx("REPLACE ==A== BY ==B") + fx("01 X PIC X."), 74},
    };
    for (const Case& c : cases) {
        file("P.cob", c.source);
        PassRun r = run_pass(dir.path(), "P.cob");
        EXPECT_TRUE(r.has_diagnostic(c.diagnostic)) << c.source;
    }
}

TEST_F(InputPass, WildcardsReplacePartsOfWords) {
    file("REC.cpy", fx("01 PRE-NAME PIC X.") + fx("01 PRE-CODE-1 PIC 9.") + fx("01 OTHER PIC X."));
    file("P.cob", kHead + fx("COPY REC REPLACING ==PRE-?\?== BY ==NEW-?\?-X==."));
    ScopedEnv e("SYSLIB", dir.path().string());
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_TRUE(r.diagnostics.empty());
    std::string code = r.code();
    EXPECT_NE(code.find("01 NEW-NAME-X PIC X."), std::string::npos) << code;
    EXPECT_NE(code.find("01 NEW-CODE-1-X PIC 9."), std::string::npos) << code;
    EXPECT_NE(code.find("01 OTHER PIC X."), std::string::npos);
    // A wildcard standing alone takes a whole token, a literal too.
    file("Q.cob", kHead + fx("REPLACE ==SHOW ?\?== BY ==DISPLAY 'X=' ?\?==.") + fx("PROCEDURE DIVISION.") +
                      fx("    SHOW 'a b'. SHOW W1."));
    code = run_pass(dir.path(), "Q.cob").code();
    EXPECT_NE(code.find("DISPLAY 'X=' 'a b'. DISPLAY 'X=' W1."), std::string::npos) << code;
}

TEST_F(InputPass, PairsNeverAppliedAreReported) {
    file("REC.cpy", fx("01 A PIC X."));
    file("P.cob", kHead + fx("COPY REC REPLACING ==ZZZ== BY ==YYY==.") + fx("01 B PIC X."));
    ScopedEnv e("SYSLIB", dir.path().string());
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_TRUE(r.has_diagnostic(75));
}

// A REPLACE whose pairs are never applied before another REPLACE takes its
// place: reported at its own line (5), not at the new statement's (7).
TEST_F(InputPass, ReplaceNeverAppliedIsReportedAtItsOwnLine) {
    file("P.cob", kHead + fx("REPLACE ==ZZZ== BY ==YYY==.") + fx("01 A PIC X.") + fx("REPLACE ==A== BY ==B==.") +
                      fx("01 A PIC X."));
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_NE(r.errors.find("P.cob:5: warning: 75 "), std::string::npos) << r.errors;
    EXPECT_NE(r.code().find("01 B PIC X."), std::string::npos) << r.code();
}

TEST_F(InputPass, LongReplacementIsLaidOutIntoMoreLines) {
    std::string long_name(24, 'L');
    std::string source = kHead + fx("REPLACE ==S== BY ==" + long_name + "-1") + fx("     " + long_name + "-2 " + long_name + "==.") +
                         fx("01 A PIC X VALUE S.") + fx("01 B PIC X VALUE 'S ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.");
    file("P.cob", source);
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_TRUE(r.diagnostics.empty() || r.diagnostic_numbers() == std::vector<int>{77});
    for (const LineRecord& rec : r.chain) {
        if (rec.end_column == 0 || rec.kind == kKindSkip) continue;
        EXPECT_LE(rec.end_column, kTextColumns);
        if (rec.fixed() && rec.exclusion == 0) {
            EXPECT_LE(rec.source_column + rec.end_column - rec.start_column, 72) << rec.program();
        }
    }
    std::vector<std::string> tokens = cobol_tokens(r.code());
    std::vector<std::string> want = cobol_tokens(fx("01 A PIC X VALUE " + long_name + "-1 " + long_name + "-2 " +
                                                    long_name + "."));
    EXPECT_NE(std::search(tokens.begin(), tokens.end(), want.begin(), want.end()), tokens.end()) << r.code();
    EXPECT_NE(r.code().find("'S ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'"), std::string::npos);
}

// A free-format line has no continuation for a word or literal: where the
// replacement text cannot be laid out without cutting one at the margin, the
// pass ends through the abort (7), and so it does where a word ends exactly
// at the margin with more text directly after it (10). A word that leaves
// room for the period after it stays on its line.
TEST_F(InputPass, FreeFormatReplacementThatCannotBeLaidOutEndsThePass) {
    // The pattern's wildcard takes the characters after X-; the replacement
    // is 245 W's followed by them, laid out alone on a line of 255 columns.
    const std::string head = "IDENTIFICATION DIVISION.\nPROGRAM-ID. T1.\nPROCEDURE DIVISION.\n"
                             "REPLACE ==X-?\?== BY\n==" + std::string(245, 'W') + "?\?==.\n";
    const struct {
        std::string line;
        int abort;  // 0: laid out
    } cases[] = {
        {"DISPLAY X-ABCDEFGHI.", 0},    // 254 characters and the period
        {"DISPLAY X-ABCDEFGHIJ.", 10},  // 255 characters, the period after the margin
        {"DISPLAY X-ABCDEFGHIJK.", 7},  // 256 characters: the word must be cut
        {"DISPLAY \"" + std::string(230, 'C') + "\"X-A.", 7},
    };
    PassOptions free;
    free.source_format = '1';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        file("P.cob", head + c.line + "\nSTOP RUN.\n");
        if (c.abort != 0) {
            try {
                run_pass(dir.path(), "P.cob", free);
                ADD_FAILURE() << "the pass ended without the abort";
            } catch (const Aborted& e) {
                EXPECT_EQ(std::string(e.what()), "abort IPM1ABCD " + std::to_string(c.abort));
            }
            continue;
        }
        PassRun r = run_pass(dir.path(), "P.cob", free);
        EXPECT_EQ(r.code_lines(), (std::vector<std::string>{"IDENTIFICATION DIVISION.", "PROGRAM-ID. T1.",
                                                            "PROCEDURE DIVISION.", "DISPLAY",
                                                            std::string(245, 'W') + "ABCDEFGHI.", "STOP RUN."}));
    }
}

TEST_F(InputPass, TextAfterAReplacementKeepsItsColumnsWhereThereIsRoom) {
    struct Case {
        const char* pair;
        const char* line;  // from column 12
        const char* want;
    };
    const Case cases[] = {
        // Shorter: the rest after the blank stays in its columns.
        {"==LONGWORD== BY ==LW==", "MOVE LONGWORD TO QQQ.", "MOVE LW       TO QQQ."},
        // Shorter: the word directly after the match follows the replacement.
        {"==LONGWORD== BY ==LW==", "MOVE LONGWORD. DISPLAY Q.", "MOVE LW.       DISPLAY Q."},
        // One longer with two blanks after the match: the rest stays.
        {"==AB== BY ==ABC==", "MOVE AB  TO QQQ.", "MOVE ABC TO QQQ."},
        // One longer with one blank: the rest moves right.
        {"==AB== BY ==ABC==", "MOVE AB TO QQQ.", "MOVE ABC TO QQQ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        file("P.cob", kHead + fx(std::string("REPLACE ") + c.pair + ".") + fx(std::string("    ") + c.line));
        PassRun r = run_pass(dir.path(), "P.cob");
        std::vector<std::string> lines = r.code_lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.want);
    }
}

TEST_F(InputPass, ConditionalCompilationOnEnvironmentVariables) {
    ScopedEnv e({{"QVT_TARGET", "linux"}, {"QVT_UNSET", std::nullopt}});
    std::string src = kHead + ">>IF &QVT_TARGET = 'LINUX'\n" + fx("01 A PIC X.") + ">>ELSE\n" + fx("01 B PIC X.") +
                      ">>END-IF\n" + ">>IF &QVT_UNSET NOT = 'X' AND NOT = 'Y'\n" + fx("01 C PIC X.") +
                      ">>END-IF\n" + ">>IF &QVT_TARGET = 'WIN' OR 'LINUX'\n" + fx("01 D PIC X.") + ">>END-IF\n";
    src.replace(0, 0, "");
    // Directive lines carry the marker in columns 8 and 9.
    std::string fixed;
    std::istringstream in(src);
    for (std::string l; std::getline(in, l);) fixed += (l.rfind(">>", 0) == 0 ? "       " + l : l) + "\n";
    file("P.cob", fixed);
    PassOptions o;
    o.cc_marker = '>';
    PassRun r = run_pass(dir.path(), "P.cob", o);
    std::string code = r.code();
    EXPECT_NE(code.find("01 A PIC X."), std::string::npos);
    EXPECT_EQ(code.find("01 B PIC X."), std::string::npos);
    EXPECT_NE(code.find("01 C PIC X."), std::string::npos);
    EXPECT_NE(code.find("01 D PIC X."), std::string::npos);
    EXPECT_EQ(code.find("&QVT"), std::string::npos) << code;
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST_F(InputPass, UnclosedConditionalBlockIsReportedAndNotCarriedOver) {
    file("P1.cob", kHead + "       >>IF &QVT_NONE = 'X'\n" + fx("01 A PIC X."));
    file("P2.cob", kHead + fx("01 B PIC X."));
    PassOptions o;
    o.cc_marker = '>';
    PassRun r1 = run_pass(dir.path(), "P1.cob", o);
    EXPECT_TRUE(r1.has_diagnostic(89));
    // At the end of the source, its last line (6), not the last line kept (4).
    EXPECT_NE(r1.errors.find("P1.cob:6: error: 89 "), std::string::npos) << r1.errors;
    EXPECT_EQ(r1.code().find("01 A"), std::string::npos);
    // The next source program of the process starts with no open block.
    PassRun r2 = run_pass(dir.path(), "P2.cob", o);
    EXPECT_NE(r2.code().find("01 B PIC X."), std::string::npos);
    EXPECT_TRUE(r2.diagnostics.empty());
}

TEST_F(InputPass, DirectivesFromCobdirecAndDirectiveLines) {
    ScopedEnv e("COBDIREC", "COMP-5 APOST");
    file("P.cob", kHead + "      *$ANS74 COMP-3\n" + fx("01 A PIC X."));
    PhaseBlocks b;
    PassRun r = run_pass(dir.path(), "P.cob", {}, &b);
    EXPECT_EQ(b.options.comp_digit, '3');
    EXPECT_EQ(b.options.quote_char, '\'');
    EXPECT_EQ(b.options.ans68, '0');
    // ANS74 is the precompiler's own option and is taken out of the line.
    bool found = false;
    for (const LineRecord& rec : r.chain)
        if (std::string_view(rec.text, 20).find("COMP-3") != std::string_view::npos) {
            found = true;
            EXPECT_EQ(std::string_view(rec.text, 80).find("ANS74"), std::string_view::npos);
        }
    EXPECT_TRUE(found);
}

TEST_F(InputPass, LettersInTheSequenceAreaBeforeTheFirstCodeLine) {
    // Before the first code line a B or C in columns 1-6 may begin a BASIS or
    // CBL statement; a line that holds none is a comment, blank or code line
    // by its columns 7 on.
    struct Case {
        const char* line;
        uint8_t exclusion;
    };
    const Case cases[] = {
        {"CH0010*  HEADER COMMENT", kExclComment},
        {"BA0010/  PAGE COMMENT", kExclPageComment},
        {"CB0010", kExclComment},
        {"CH0010 01 A PIC X.", kExclCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        file("P.cob", std::string(c.line) + "\nCH0020 01 B PIC X.\n");
        PassRun r = run_pass(dir.path(), "P.cob");
        ASSERT_GE(r.chain.size(), 3u);
        EXPECT_EQ(r.chain[1].exclusion, c.exclusion);
        EXPECT_EQ(r.code_lines().back(), "01 B PIC X.");
    }
}

TEST_F(InputPass, DirectiveLineWordsAndWhatStaysOfTheLine) {
    // Each "*$" line stands first in its source, with the report writer off
    // before it: the words are read from column 9 on, separated by single
    // blanks or commas.
    struct Case {
        const char* line;
        char rw, vl, ans68;
        uint8_t exclusion;
        const char* text;  // text position 1 (the indicator) to the end column
    };
    const Case cases[] = {
        // RW switches the report writer on, so RW and VL are taken out; the
        // line is left empty, "*$" blanked too.
        {"      *$RW VL", '2', '1', '0', kExclEmptyDirective, " "},
        // Taken out after RW1 is applied; CALL stays.
        {"      *$RW1,ANS68 CALL", '1', '0', '1', kExclComment, "*$CALL"},
        // A blank right after "*$" is an empty first word: nothing applies.
        {"      *$ ANS68", '0', '0', '0', kExclComment, "*$ ANS68"},
        // Two blanks end the words after the first one.
        {"      *$VL  ANS68", '0', '1', '0', kExclComment, "*$ ANS68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        file("P.cob", std::string(c.line) + "\n" + fx("01 A PIC X."));
        PhaseBlocks b;
        PassOptions o;
        o.switches = "0000";
        PassRun r = run_pass(dir.path(), "P.cob", o, &b);
        EXPECT_EQ(b.options.component_switches.bytes[0], c.rw);
        EXPECT_EQ(b.options.component_switches.bytes[1], c.vl);
        EXPECT_EQ(b.options.ans68, c.ans68);
        ASSERT_GE(r.chain.size(), 3u);
        const LineRecord& rec = r.chain[1];
        EXPECT_EQ(rec.exclusion, c.exclusion);
        int end = rec.end_column ? rec.end_column : 1;
        EXPECT_EQ(std::string(rec.text, size_t(end)), c.text);
    }
}

TEST_F(InputPass, ListingPagesHeadingsTitlesAndLineNumbers) {
    std::string src = kHead;
    for (int i = 0; i < 8; ++i) src += fx("01 F" + std::to_string(i) + " PIC X.");
    src += fx("TITLE 'SECOND PART'") + fx("EJECT") + fx("SKIP2") + fx("01 G PIC X.");
    file("P.cob", src);
    PassOptions o;
    o.page_length = 10;
    PassRun r = run_pass(dir.path(), "P.cob", o);
    std::vector<std::string> lines;
    std::istringstream in(r.listing);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 5u) << r.listing;
    EXPECT_EQ(lines[0][0], '1');
    EXPECT_NE(lines[1].find("O r i g i n a l   S o u r c e"), std::string::npos);
    EXPECT_EQ(lines[1][0], '0');
    EXPECT_EQ(lines[2].substr(0, 7), "0     1");
    EXPECT_NE(lines[2].find("IDENTIFICATION DIVISION."), std::string::npos);
    // Later pages: a new heading every page, the TITLE text centred.
    int headings = 0;
    bool titled = false;
    for (const std::string& l : lines) {
        if (l[0] == '1') ++headings;
        if (l.find("SECOND PART") != std::string::npos) titled = true;
    }
    EXPECT_GE(headings, 3);
    EXPECT_TRUE(titled);
    EXPECT_EQ(r.listing.find("EJECT"), std::string::npos);
    EXPECT_EQ(r.listing.find("SKIP2"), std::string::npos);
    EXPECT_NE(r.listing.find("0    16         01 G PIC X."), std::string::npos) << r.listing;
}

TEST_F(InputPass, ReplacedTextIsNotScannedAgain) {
    // A replacement that holds its own pattern, an empty one, and one that
    // wraps: the scan goes on after the replacement, and the text after it
    // on the line is still scanned.
    std::string wide(40, 'W');
    struct Case {
        std::string replace, line, want;
    } cases[] = {
        {"REPLACE ==A== BY ==A A==.", "MOVE A TO A.", "MOVE A A TO A A."},
        {"REPLACE ==A== BY ====.", "MOVE A B A C.", "MOVE B C."},
        {"REPLACE ==A== BY ==A " + wide + "==.", "MOVE A TO A.",
         "MOVE A " + wide + " TO A " + wide + "."},
    };
    for (const Case& c : cases) {
        file("P.cob", fx(c.replace) + fx(c.line));
        PassRun r = run_pass(dir.path(), "P.cob");
        EXPECT_EQ(cobol_tokens(r.code()), cobol_tokens(c.want)) << c.replace << "\n" << r.code();
    }
}

TEST_F(InputPass, ReplaceStatementsFromMembersAndFromReplacedText) {
    // A REPLACE statement read from a member, and one that a COPY
    // replacement makes: both are carried out on the text after them.
    file("RMEM.cpy", fx("REPLACE ==OLD-X== BY ==NEW-X==."));
    file("SWAP.cpy", fx(":R: ==B== BY ==C==."));
    ScopedEnv e("SYSLIB", dir.path().string());
    file("P.cob", kHead + fx("COPY RMEM.") + fx("01 OLD-X PIC X."));
    EXPECT_EQ(run_pass(dir.path(), "P.cob").code(), "IDENTIFICATION DIVISION.\nPROGRAM-ID. T1.\nDATA DIVISION.\n"
                                                    "WORKING-STORAGE SECTION.\n01 NEW-X PIC X.\n");
    file("Q.cob", kHead + fx("COPY SWAP REPLACING ==:R:== BY ==REPLACE==.") + fx("01 B PIC X."));
    EXPECT_EQ(run_pass(dir.path(), "Q.cob").code(), "IDENTIFICATION DIVISION.\nPROGRAM-ID. T1.\nDATA DIVISION.\n"
                                                    "WORKING-STORAGE SECTION.\n01 C PIC X.\n");
}

TEST_F(InputPass, LinesWithTabsAndCarriageReturnsOneAfterAnother) {
    // Lines the reader lays out again (tabs to stops of 8, a CR dropped),
    // several in a row, in the source and in a member, the last line
    // without its line end.
    file("TABS.cpy", "\t01 M-A PIC X.\r\n\t01 M-B PIC X.\r\n       01 M-C PIC X.");
    ScopedEnv e("SYSLIB", dir.path().string());
    file("P.cob", kHead + "\t01 A PIC X.\r\n\t01 B PIC X.\n" + fx("COPY TABS.") + "\t01 C PIC\tX.\r\n\t01 D PIC X.");
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_EQ(r.code(), "IDENTIFICATION DIVISION.\nPROGRAM-ID. T1.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
                        "01 A PIC X.\n01 B PIC X.\n01 M-A PIC X.\n01 M-B PIC X.\n01 M-C PIC X.\n"
                        "01 C PIC        X.\n01 D PIC X.\n");
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST_F(InputPass, LargeFilesAreReadWholeWhateverTheirLinesLengths) {
    // Sources and members far larger than what the reader holds at once:
    // lines of every length end anywhere in its blocks, laid-out lines (tabs,
    // CR) among them, a line longer than a block (cut at column 256), and the
    // last line without its line end. Every line arrives once, in order.
    std::string member, expected_member;
    for (int i = 0; member.size() < 700000; ++i) {
        std::string name = "M-" + std::to_string(i) + std::string(size_t(i % 23), 'Q');
        member += i % 7 == 3 ? "\t01 " + name + " PIC X.\r\n" : fx("01 " + name + " PIC X.");
        expected_member += "01 " + name + " PIC X.\n";
    }
    file("BIG.cpy", member);
    ScopedEnv e("SYSLIB", dir.path().string());
    std::string source = kHead, expected = "IDENTIFICATION DIVISION.\nPROGRAM-ID. T1.\nDATA DIVISION.\n"
                                           "WORKING-STORAGE SECTION.\n";
    for (int i = 0; source.size() < 1500000; ++i) {
        std::string name = "F-" + std::to_string(i) + std::string(size_t(i % 41), 'Z');
        if (i == 9000) {
            // One line of 600,000 characters: only its first 256 columns count.
            source += "       01 LONG-ONE PIC X." + std::string(600000, ' ') + "01 LOST PIC X.\n";
            expected += "01 LONG-ONE PIC X.\n";
        } else if (i == 20000) {
            source += fx("COPY BIG.");
            expected += expected_member;
        }
        source += i % 5 == 1 ? "\t01 " + name + " PIC X.\r\n" : fx("01 " + name + " PIC X.");
        expected += "01 " + name + " PIC X.\n";
    }
    source += "       01 LAST-ONE PIC X.";
    expected += "01 LAST-ONE PIC X.\n";
    file("P.cob", source);
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_TRUE(r.code() == expected) << "the expanded source differs from the lines read";
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST_F(InputPass, ContinuationMarksAreSettled) {
    // The mark of a line tells whether the next line continues it: a quote
    // for an open literal, "X" for a word, "0" when a comment line follows.
    struct Case {
        std::string source;
        char mark;
    } cases[] = {
        {fx("01 A PIC X(20) VALUE 'ABC") + "      -    'DEF'.\n", '\''},
        {fx("01 ABCDEF") + "      -    GH PIC X.\n", 'X'},
        {fx("01 ABCDEF") + "      * comment\n" + fx("01 B PIC X."), '0'},
        {fx("01 A PIC X.") + fx("01 B PIC X."), '0'},
    };
    for (const Case& c : cases) {
        file("P.cob", c.source);
        PassRun r = run_pass(dir.path(), "P.cob");
        ASSERT_GE(r.chain.size(), 3u);
        EXPECT_EQ(r.chain[1].continuation, c.mark) << c.source;
    }
}

TEST_F(InputPass, LiteralClosedInColumn72GoesOnInTheContinuationLine) {
    // The first line's literal closes in column 72; the "-" line that opens
    // with that quote goes on with it, so its own closing quote opens the
    // literal again and the line keeps its blanks up to column 72 for the
    // next "-" line.
    std::string first = "01 A PIC X(80) VALUE '";
    first += std::string(65 - first.size() - 1, 'A') + "'";
    file("P.cob", fx(first) + "      -    'BBB'   \n" + "      -    'CCC'.\n");
    PassRun r = run_pass(dir.path(), "P.cob");
    ASSERT_GE(r.chain.size(), 5u);
    const LineRecord& second = r.chain[2];
    EXPECT_EQ(second.continuation, '\'');
    EXPECT_EQ(second.program(), "'BBB'" + std::string(72 - 16, ' '));
}

// The option words of a "*CBL" or "*CONTROL" line count in their first
// eight characters: NOSOURCE with more letters after it is NOSOURCE, a word
// of which RW or VL is only the start is another word (14), and the report
// writer and VL words are taken on the first three lines only.
TEST_F(InputPass, CblOptionWordsCountInTheirFirstEightCharacters) {
    const struct {
        const char* line;
        int exclusion;
        const char* switches;  // report writer and VL after the line
    } cases[] = {
        {"      *CBL NOSOURCEXYZ", kExclNoSource, "00"},
        {"      *CBL SOURCEXYZ", kExclCblOther, "00"},
        {"      *CONTROL NOSOURCE", kExclNoSource, "00"},
        {"      *CBL RW,VL", kExclCblRw, "21"},
        {"      *CBL RW VL", kExclCblRw, "20"},
        {"      *CBL RW,VLVLVLVLVL", kExclCblOther, "20"},
        {"      *CBL RWRWRWRWRW", kExclCblOther, "00"},
        {"      *CBL NORWXYZW,VL", kExclCblOther, "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        file("P.cob", std::string(c.line) + "\n" + kHead);
        PassOptions o;
        o.switches = "0000";
        PhaseBlocks b;
        PassRun r = run_pass(dir.path(), "P.cob", o, &b);
        ASSERT_GE(r.chain.size(), 2u);
        EXPECT_EQ(int(r.chain[1].exclusion), c.exclusion);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.options.component_switches.bytes), 2), c.switches);
    }
}

// CTRLEN takes a closed value of up to three characters in parentheses or
// quotes: CTRLEN() gives 0 (which stands for 256); CTRLEN= or an open or
// longer value changes nothing and stays in the line. A taken value leaves
// the blank after it, which ends the words of the line.
TEST_F(InputPass, CtrlenTakesAClosedValueOfUpToThreeCharacters) {
    const struct {
        const char* directive;
        unsigned char ctrlen;
        const char* left;  // the directive line afterwards, from column 7
    } cases[] = {
        {"CTRLEN(132) COMP-3", 132, "*$ COMP-3"},
        {"CTRLEN(300) COMP-3", 300 % 256, "*$ COMP-3"},
        {"CTRLEN() COMP-3", 0, "*$ COMP-3"},
        {"CTRLEN'' COMP-3", 0, "*$ COMP-3"},
        {"CTRLEN= COMP-3", 80, "*$CTRLEN= COMP-3"},
        {"CTRLEN 132 COMP-3", 80, "*$CTRLEN 132 COMP-3"},
        {"CTRLEN(1320) COMP-3", 80, "*$CTRLEN(1320) COMP-3"},
        {"CTRLEN(13 COMP-3", 80, "*$CTRLEN(13 COMP-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directive);
        // The first line sets 80, the one under test may change it.
        file("P.cob", "      *$CTRLEN(80)\n      *$" + std::string(c.directive) + "\n" + kHead);
        PhaseBlocks b;
        PassRun r = run_pass(dir.path(), "P.cob", {}, &b);
        EXPECT_EQ(int(b.options.ctrlen), int(c.ctrlen));
        ASSERT_GE(r.chain.size(), 3u);
        const LineRecord& rec = r.chain[2];
        EXPECT_EQ(std::string(rec.text, size_t(rec.end_column ? rec.end_column : 1)), c.left);
    }
}

TEST_F(InputPass, ListingSourceSwitchesDateCompiledAndPageComments) {
    std::string src = fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. T2.") + fx("DATE-COMPILED.") +
                      "      *CONTROL NOSOURCE\n" + fx("01 HIDDEN-1 PIC X.") + "      *CBL NOSOURCE\n" +
                      fx("01 HIDDEN-2 PIC X.") + "      *CBL SOURCE\n" + fx("01 HIDDEN-3 PIC X.") +
                      "      *CBL SOURCE\n" + fx("01 SHOWN PIC X.") + "      /new page here\n" + fx("01 LAST PIC X.");
    file("P.cob", src);
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_EQ(r.listing.find("HIDDEN"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("SHOWN"), std::string::npos);
    // The compile stamp of the heading stands after DATE-COMPILED in the
    // listing only.
    EXPECT_NE(r.listing.find("DATE-COMPILED. 700101 0000"), std::string::npos) << r.listing;
    EXPECT_NE(r.code().find("DATE-COMPILED.\n"), std::string::npos);
    // A "/" comment line starts a page of its own.
    size_t slash = r.listing.find("/new page here");
    ASSERT_NE(slash, std::string::npos);
    EXPECT_NE(r.listing.rfind("PAGE 2", slash), std::string::npos);
    // Every line keeps its listing number, listed or not.
    EXPECT_NE(r.listing.find("     13         01 LAST PIC X."), std::string::npos) << r.listing;
}

TEST_F(InputPass, AnAbortLeavesNoPassToCallAgain) {
    // The abort path goes through the library's abort, which does not
    // return; the resume state is 0 first, so a caller that looped while it
    // is 1 cannot re-enter the failed pass.
    file("P.cob", fx("01 A PIC X.") + fx("01 B PIC X."));
    PhaseBlocks b;
    run_pass(dir.path(), "P.cob", {}, &b);
    zeltq2rt::begin_run({"P.cob", "", ""});
    zeltq2rt::set_abort_handler(throw_abort);
    b.file_run.resume_state = 1;
    try {
        pass_state().abort_pass(6);
        FAIL() << "the abort returned";
    } catch (const Aborted& e) {
        EXPECT_NE(std::string(e.what()).find("IPM"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(" 6"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.file_run.resume_state, 0);
}

TEST_F(InputPass, BasisLineBecomesACopyOfItsMember) {
    file("BASE.cpy", fx("01 FROM-BASIS PIC X."));
    file("P.cob", "BASIS BASE\n");
    ScopedEnv e("SYSLIB", dir.path().string());
    PassRun r = run_pass(dir.path(), "P.cob");
    EXPECT_EQ(r.code(), "01 FROM-BASIS PIC X.\n");
    EXPECT_NE(r.listing.find("BASIS BASE"), std::string::npos);
}

TEST_F(InputPass, LineDeliveryEndsWithTheSourceClosedAndTheEndMarked) {
    file("P.cob", fx("A.") + fx("B.") + fx("C."));
    PassOptions o;
    o.switches = "0000";
    o.delivery = '1';
    PhaseBlocks b;
    PassRun r = run_pass(dir.path(), "P.cob", o, &b);
    EXPECT_EQ(r.resume, 0);
    // First line; stop; the saved first line; lines 2 and 3; the end.
    EXPECT_EQ(r.calls, 6);
    EXPECT_EQ(b.common.run_options.bytes[runopt::kLineDelivery], '3');
    EXPECT_TRUE(r.end_marker);
    ASSERT_FALSE(r.chain.empty());
    EXPECT_EQ(r.chain.back().kind, kKindEnd);
    // The same process can read the next source.
    PassRun again = run_pass(dir.path(), "P.cob");
    EXPECT_EQ(again.code(), "A.\nB.\nC.\n");
}

TEST_F(InputPass, FreeFormatSource) {
    // From the option block's source format character...
    file("P.cob", "IDENTIFICATION DIVISION.\nPROGRAM-ID. F1. *> name\n  01 A PIC X.\n");
    PassOptions o;
    o.source_format = '1';
    PassRun p = run_pass(dir.path(), "P.cob", o);
    EXPECT_EQ(p.code(), "IDENTIFICATION DIVISION.\nPROGRAM-ID. F1.\n01 A PIC X.\n");
    // ...or switched by a directive line.
    // A full free-format line with a floating comment: the text keeps its
    // place in the 256 columns of the record beside the comment.
    std::string full = "DISPLAY '" + std::string(150, 'T') + "'. *> " + std::string(120, 'c');
    file("F.cob", full + "\n");
    PassRun f = run_pass(dir.path(), "F.cob", o);
    ASSERT_GE(f.chain.size(), 3u);
    EXPECT_EQ(f.chain[1].program(), "DISPLAY '" + std::string(150, 'T') + "'.");
    EXPECT_LE(int(f.chain[1].end_column), 256);
    EXPECT_EQ(f.chain[1].format, kFmtComment);
    file("Q.cob", "       >>SOURCE FORMAT IS FREE\nMOVE A TO B.\n  *> only a comment\n");
    PassRun r = run_pass(dir.path(), "Q.cob");
    EXPECT_EQ(r.code(), "MOVE A TO B.\n");
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST_F(InputPass, FreeFormatTextUpToColumn255IsKept) {
    // A record's end column is one byte: text that reaches column 255 of the
    // record must still end there, not wrap its end column to 0.
    PassOptions o;
    o.source_format = '1';
    // The code, "*>" right after it, the comment up to column 255.
    std::string code = "DISPLAY X";
    file("C.cob", code + "*>" + std::string(255 - code.size() - 2, 'c') + "\n");
    PassRun c = run_pass(dir.path(), "C.cob", o);
    ASSERT_GE(c.chain.size(), 3u);
    EXPECT_EQ(c.chain[1].program(), code);
    // Replacements that grow a line with a comment prefix past the record.
    std::string line = "DISPLAY " + std::string(180, 'X');
    for (int i = 0; i < 4; ++i) line += " AA";
    line += ". *>" + std::string(50, 'c');
    file("R.cob", "REPLACE ==AA== BY ==BBBB==.\n" + line + "\n");
    PassRun r = run_pass(dir.path(), "R.cob", o);
    EXPECT_EQ(cobol_tokens(r.code()),
              cobol_tokens("DISPLAY " + std::string(180, 'X') + " BBBB BBBB BBBB BBBB.\n"));
    // A COPY statement line of 255 columns becomes a comment line whole.
    file("M.cpy", "A.\n");
    std::string copy = "COPY M REPLACING ==A== BY ==";
    copy += std::string(255 - copy.size() - 3, 'B') + "==.";
    file("S.cob", copy + "\n");
    ScopedEnv e("SYSLIB", dir.path().string());
    PassRun s = run_pass(dir.path(), "S.cob", o);
    ASSERT_GE(s.chain.size(), 3u);
    EXPECT_EQ(s.chain[1].exclusion, kExclCopyFirst);
    EXPECT_EQ(s.chain[1].end_column, 255);
    EXPECT_EQ(std::string(s.chain[1].text, 8), "*>COPY M");
}

TEST_F(InputPass, ReplacementLinesTakeThePrefixesOfTheLinesTheyWereWrittenIn) {
    std::string second = "000300        DISPLAY \"B\"==.";
    second.resize(72, ' ');
    second += "IDAREA01";
    file("P.cob", "000100 PROCEDURE DIVISION.\n000200 REPLACE ==SHOW== BY ==DISPLAY \"A\"\n" + second +
                      "\n000400     SHOW.\n");
    PassRun r = run_pass(dir.path(), "P.cob");
    const LineRecord* made = nullptr;
    for (const LineRecord& rec : r.chain)
        if (rec.kind == kKindMade && rec.exclusion == kExclCode) made = &rec;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->format, kFmtFixed | kFmtIdArea | kFmtSeqArea);
    EXPECT_EQ(std::string(made->text, 15), " IDAREA01000300");
    EXPECT_EQ(made->start_column, 16);
    EXPECT_EQ(made->program(), "DISPLAY \"B\".");
    EXPECT_EQ(made->source_column, 15);
    std::string listed = "000300        DISPLAY \"B\".";
    listed.resize(72, ' ');
    EXPECT_NE(r.listing.find("      5  " + listed + "IDAREA01"), std::string::npos) << r.listing;
}

TEST_F(InputPass, LineDiagnosticsAreReportedOnceAtTheirLine) {
    file("M.cpy", fx("01 M PIC X."));
    ScopedEnv e("SYSLIB", dir.path().string());
    auto reported = [](const PassRun& r) {
        std::vector<std::pair<int, uint32_t>> out;
        for (const auto& d : r.diagnostics) out.emplace_back(d.number, d.line);
        return out;
    };
    using Want = std::vector<std::pair<int, uint32_t>>;
    // A directive's diagnostic on a line that a COPY statement is cut out of.
    file("C.cob", "      $END-IF\n" + fx("01 X PIC X. COPY M. 01 Y PIC X."));
    PassOptions o;
    o.cc_marker = '$';
    EXPECT_EQ(reported(run_pass(dir.path(), "C.cob", o)), (Want{{85, 1}}));
    // A directive rejected at the end of the source, and at the end of a
    // member: its end record carries the diagnostic, listed at the last line
    // listed from that source or member (not at the line listed after it).
    file("E.cob", fx("01 X PIC X.") + fx("01 Y PIC X.") + "      $END-IF\n");
    EXPECT_EQ(reported(run_pass(dir.path(), "E.cob", o)), (Want{{85, 2}}));
    file("N.cpy", fx("01 N PIC X.") + "      $END-IF\n");
    file("F.cob", fx("COPY N.") + fx("01 Z PIC X."));
    EXPECT_EQ(reported(run_pass(dir.path(), "F.cob", o)), (Want{{85, 2}}));
    // Pairs never applied, dropped by a REPLACE statement after other text:
    // the warning stands on the statement whose pairs they were.
    file("R.cob", fx("REPLACE ==A== BY ==B==.") + fx("    DISPLAY 1. REPLACE ==C== BY ==D==."));
    EXPECT_EQ(reported(run_pass(dir.path(), "R.cob")), (Want{{75, 1}}));
    // An operand that is not pseudo-text: the warning at the line it is in.
    file("P.cob", fx("REPLACE ==A== BY ==B==") + fx("        C BY ==D==."));
    EXPECT_EQ(reported(run_pass(dir.path(), "P.cob")), (Want{{77, 2}}));
}

}  // namespace
}  // namespace ybrw::input::test
