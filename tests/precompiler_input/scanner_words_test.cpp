// The scanner of the input pass on text that cobc cannot take, so that only
// the expanded source shows it: double-byte parts of literals, REPLACE
// followed by BY, and REPLACE as a word of a report description's overflow
// clause.
#include <gtest/gtest.h>

#include "tests/precompiler_input/input_fixture.h"

namespace ybrw::input::test {
namespace {

using qvtest::TempDir;
using qvtest::write_file;

class ScannerWords : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv env{{{"SYSLIB", std::nullopt}, {"COBDIREC", std::nullopt}, {"SOURCE_DATE_EPOCH", "0"}}};

    PassRun pass(const std::string& text) {
        write_file(dir / "P.cob", text);
        return run_pass(dir.path(), "P.cob");
    }
};

TEST_F(ScannerWords, QuotesBetweenShiftOutAndShiftInStayInTheLiteral) {
    // The quote inside the double-byte part does not end the literal: the
    // word after the literal is replaced, the literal's text is not.
    const std::string so = "\x0E", si = "\x0F";
    PassRun r = pass(fx("IDENTIFICATION DIVISION.") + "      *$SOSI\n" + fx("PROCEDURE DIVISION.") +
                     fx("REPLACE ==OLD-NAME== BY ==NEW-NAME==.") +
                     fx("    DISPLAY \"A" + so + "\"OLD-NAME\"" + si + "B\" OLD-NAME."));
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_NE(r.code().find("DISPLAY \"A" + so + "\"OLD-NAME\"" + si + "B\" NEW-NAME."), std::string::npos)
        << r.code();
}

TEST_F(ScannerWords, ReplaceThatIsNoStatementStaysText) {
    // REPLACE followed by BY, and REPLACE after OVERFLOW or WRAP with
    // PROCEDURE(S), IS or ARE between (also over a comment line), are left to
    // the later phases; a REPLACE statement after them still applies.
    const std::string clauses[] = {
        "SUM OVERFLOW PROCEDURES ARE REPLACE BY ZERO",
        "SUM OVERFLOW PROCEDURE IS REPLACE BY ZERO",
        "WRAP PROCEDURE REPLACE 'Z'",
    };
    for (const std::string& clause : clauses) {
        PassRun r = pass(fx("RD R " + clause + ".") + fx("REPLACE BY 'Z'.") + fx("REPLACE ==A== BY ==B==.") +
                         fx("MOVE A TO C."));
        EXPECT_TRUE(r.diagnostics.empty()) << clause;
        EXPECT_EQ(r.code(), "RD R " + clause + ".\nREPLACE BY 'Z'.\nMOVE B TO C.\n") << clause;
    }
    PassRun r = pass(fx("RD R SUM OVERFLOW") + "      * the action\n" + fx("    REPLACE BY ZERO."));
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.code(), "RD R SUM OVERFLOW\nREPLACE BY ZERO.\n");
}

}  // namespace
}  // namespace ybrw::input::test
