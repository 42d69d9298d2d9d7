// The expanded source against a real oracle: for standard COPY and REPLACE
// cases the token sequence of the pass's expanded source equals that of
// `cobc -E` on the same files.
#include <gtest/gtest.h>

#include "tests/precompiler_input/input_fixture.h"
#include "tests/support/cobol.h"

namespace ybrw::input::test {
namespace {

using qvtest::TempDir;
using qvtest::write_file;

// One program to expand: main becomes MAIN.cob and the members go into the copy folder beside it.
// The name only labels a failure.
struct OracleCase {
    const char* name;
    std::string main;
    // The name carries its extension because it is used as the file name unchanged. The list may
    // be empty, as for a case that holds only REPLACE statements.
    std::vector<std::pair<std::string, std::string>> members;  // file name (in copy/), text
};

// Start of each case's program. By the rules of cobol_tokens it yields 13 tokens: 3 for the first
// line, 4 for PROGRAM-ID (both periods count), 3 and 3 for the last two. The size check in the
// test relies on this number.
std::string head() {
    return fx("IDENTIFICATION DIVISION.") + fx("PROGRAM-ID. ORACLE.") + fx("DATA DIVISION.") +
           fx("WORKING-STORAGE SECTION.");
}

// A new case must expand without a diagnostic from the pass and with exit code 0 from cobc, so a
// REPLACING that matches nothing does not belong here: it draws warning 75. Fixed-format lines go
// through fx; free-format lines are written out raw, since fx would shift them to column 8.
std::vector<OracleCase> cases() {
    return {
        {"plain copy", head() + fx("COPY REC1.") + fx("01 AFTER-REC PIC X."),
         {{"REC1.cpy", fx("01 REC1.") + fx("   05 F1 PIC X(10).") + fx("   05 F2 PIC 9(4) COMP.")}}},
        {"replacing pseudo-text and words", head() + fx("COPY REC2 REPLACING ==:PFX:== BY ==CUST==") +
                                                fx("                    F9 BY AMOUNT") +
                                                fx("                    'OLD' BY 'NEW VALUE'."),
         {{"REC2.cpy", fx("01 :PFX:-REC.") + fx("   05 :PFX:-ID PIC X(8).") + fx("   05 F9 PIC 9(7)V99.") +
                           fx("   05 TXT PIC X(9) VALUE 'OLD'.")}}},
        {"multi-token pattern over lines", head() + fx("COPY REC3 REPLACING ==PIC X(4)== BY ==PIC 9(6)==") +
                                               fx("    ==MOVE A TO B== BY ==MOVE C TO D==."),
         {{"REC3.cpy", fx("01 R3.") + fx("   05 A1 PIC") + fx("      X(4).") + fx("   05 A2 PIC X(4).")}}},
        {"nested copy and text after the period", head() + fx("COPY OUT1. 01 TAIL-REC PIC X.") +
                                                      fx("01 LAST-REC PIC X."),
         {{"OUT1.cpy", fx("01 OUT1-REC.") + fx("   COPY IN1.") + fx("   05 OUT1-END PIC X.")},
          {"IN1.cpy", fx("   05 IN1-A PIC X.") + fx("   05 IN1-B PIC X.")}}},
        {"replace and replace off", head() + fx("REPLACE ==WS-COUNT== BY ==WS-TOTAL==") +
                                        fx("        ==PIC 9(3)== BY ==PIC 9(5)==.") +
                                        fx("01 WS-COUNT PIC 9(3).") + fx("01 WS-COUNT-2 PIC X.") +
                                        fx("REPLACE OFF.") + fx("01 WS-COUNT PIC 9(3).") +
                                        fx("PROCEDURE DIVISION.") + fx("    MOVE 1 TO WS-COUNT.") +
                                        fx("    STOP RUN."),
         {}},
        {"replace applies to copied text", head() + fx("REPLACE ==ITEM== BY ==ARTICLE==.") + fx("COPY REC4.") +
                                               fx("01 ITEM PIC X."),
         {{"REC4.cpy", fx("01 ITEM-REC.") + fx("   05 ITEM PIC X(3).")}}},
        {"copy in the middle of a line", head() + fx("01 A PIC X. COPY REC5. 01 B PIC X."),
         {{"REC5.cpy", fx("01 MID PIC X.")}}},
        {"literal text-name, comments and multi-line replacement",
         head() + fx("COPY \"LIT7.cpy\".") + fx("REPLACE ==DISPLAY-IT== BY ==DISPLAY 'ONE'") +
             fx("                                  DISPLAY 'TWO'==.") + fx("PROCEDURE DIVISION.") +
             fx("    DISPLAY-IT.") + fx("    STOP RUN."),
         {{"LIT7.cpy", fx("01 L7 PIC X.") + "      * a comment line of the member\n" + fx("01 L8 PIC X. *> note")}}},
        {"outer REPLACING applies to a nested member", head() + fx("COPY OUTER9 REPLACING ==:X:== BY ==ZZ==."),
         {{"OUTER9.cpy", fx("01 OUTER-:X:.") + fx("   COPY INNER9.")}, {"INNER9.cpy", fx("   05 INNER-:X: PIC X.")}}},
        {"literal operands and identifiers", head() + fx("COPY REC6 REPLACING CNT OF GRP BY TOTAL OF SUMS") +
                                                 fx("    \"ABC\" BY \"XYZ\".") ,
         {{"REC6.cpy", fx("01 V1 PIC X(3) VALUE \"ABC\".") + fx("   88 V1-ON VALUE \"ABC\".") +
                           fx("01 V2 PIC 9 VALUE CNT OF GRP.")}}},
        {"\"==\" inside a literal of pseudo-text", head() + fx("COPY R11 REPLACING ==:T:== BY =='A==B'==.") +
                                                   fx("REPLACE ==SHOW-IT== BY ==DISPLAY ' == '==") +
                                                   fx("    =='X==Y'== BY ==\"P==Q\"==.") + fx("PROCEDURE DIVISION.") +
                                                   fx("    SHOW-IT.") + fx("    DISPLAY 'X==Y'.") + fx("    STOP RUN."),
         {{"R11.cpy", fx("01 W1 PIC X(4) VALUE :T:.")}}},
        {"the word COPY in the pseudo-text of REPLACE", head() + fx("REPLACE ==REC== BY ==XX==") +
                                                          fx("        ==COPY== BY ==01 C PIC X.==.") + fx("COPY REC.") +
                                                          fx("01 REC PIC X."),
         {{"REC.cpy", fx("01 REC-1 PIC X.") + fx("01 REC PIC X.")}}},
        {"a directive from column 7, in the source and in a member",
         head() + "      >>SOURCE FORMAT FREE\n01 W-A PIC 9.\n>>SOURCE FORMAT FIXED\n" + fx("COPY FREE7.") +
             fx("01 W-C PIC X."),
         {{"FREE7.cpy", "      >>SOURCE FORMAT FREE\n01 W-B PIC 99 VALUE 7.\n   01 W-D PIC X.\n>>SOURCE FORMAT FIXED\n"}}},
    };
}

TEST(CobcOracle, ExpandedTokensAgreeWithCobcE) {
    // COBDIREC is unset so that directives from the caller's environment cannot change the options
    // of the pass.
    ScopedEnv env{{{"COBDIREC", std::nullopt}, {"SOURCE_DATE_EPOCH", "0"}}};
    for (const OracleCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps a member left by one case from satisfying a COPY in
        // another.
        TempDir dir;
        fs::create_directories(dir / "copy");
        for (auto& [name, text] : c.members) write_file(dir / "copy" / name, text);
        write_file(dir / "MAIN.cob", c.main);
        // SYSLIB names the same folder as the -I option below, so both sides resolve COPY from the
        // same members. The former value returns at the end of each round.
        ScopedEnv syslib("SYSLIB", (dir / "copy").string());
        PassRun r = run_pass(dir.path(), "MAIN.cob");
        // The message is evaluated only on failure, when the list has a first element; on success
        // front() is not called on the empty list.
        EXPECT_TRUE(r.diagnostics.empty()) << r.diagnostics.front().number;
        qvtest::RunResult cobc =
            qvtest::run({"/usr/bin/cobc", "-E", "-I", (dir / "copy").string(), "MAIN.cob"}, {}, dir.path());
        // A failed assertion leaves the whole test, so the cases after it do not run; the EXPECT
        // checks let the loop go on.
        ASSERT_EQ(cobc.exit_code, 0) << cobc.err;
        // Tokens are compared, not text, because the two outputs may differ in columns, line
        // breaks and #line lines. Literals are split at blanks too: 'NEW VALUE' counts as two
        // tokens, so a different number of blanks inside a literal goes unnoticed.
        std::vector<std::string> ours = cobol_tokens(r.code());
        std::vector<std::string> theirs = cobol_tokens(cobc.out);
        // Two empty outputs would compare equal; at least 13 tokens, the size of the head alone,
        // are required to rule that out.
        EXPECT_GT(ours.size(), 12u);
        EXPECT_EQ(ours, theirs) << "ours:\n" << r.code() << "\ncobc -E:\n" << cobc.out;
    }
}

}  // namespace
}  // namespace ybrw::input::test
