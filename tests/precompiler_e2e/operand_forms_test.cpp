// Operands of report items written with parentheses, end to end: FUNCTION
// references whose arguments are parenthesised expressions, subscripts that
// are expressions and reference modifiers, in SOURCE, SUM and PRESENT WHEN
// and as arguments of the FUNCTION clause. Each source goes through ybrw and
// cobc, and the run prints the values the operands stand for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using qvtest::printed_lines;
using Lines = std::vector<std::string>;
using OperandForms = qvtest::Precompiled;

// A report with a DETAIL entry written as `detail`, generated with W-B 12 and
// then 13, and a final footing entry written as `footing`. W-A holds
// "abcdef", the table W-E the digits 1 to 5.
std::string program(const std::string& detail, const std::string& footing) {
    return qvtest::program_head("FORMS", "REPORT IS RPT", "ORGANIZATION IS LINE SEQUENTIAL") +
           "       01  W-A          PIC X(6) VALUE \"abcdef\".\n"
           "       01  W-B          PIC 99 VALUE 12.\n"
           "       01  W-T          VALUE \"12345\".\n"
           "           02  W-E      PIC 9 OCCURS 5.\n"
           "       REPORT SECTION.\n"
           "       RD  RPT\n"
           "           CONTROL IS FINAL\n"
           "           PAGE LIMIT 20 FOOTING 20.\n"
           "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
           "           02  COLUMN 1\n"
           "               " + detail + ".\n"
           "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
           "           02  COLUMN 1\n"
           "               " + footing + ".\n"
           "       PROCEDURE DIVISION.\n"
           "           OPEN OUTPUT PRN.\n"
           "           INITIATE RPT.\n"
           "           GENERATE D-LINE.\n"
           "           ADD 1 TO W-B.\n"
           "           GENERATE D-LINE.\n"
           "           TERMINATE RPT.\n"
           "           CLOSE PRN.\n"
           "           STOP RUN.\n";
}

// Where a clause goes on in the next line.
const std::string kNext = "\n               ";

TEST_F(OperandForms, ParenthesisedOperandsPrintTheirValues) {
    const std::string sum = "PIC 999 SUM W-B";
    const std::string value = "PIC 99 SOURCE W-B";
    const struct {
        std::string detail, footing;
        Lines printed;
    } cases[] = {
        {"PIC 9 SOURCE FUNCTION MOD ((W-B + 1) 7)", sum, {"6", "0", "025"}},
        {"PIC 9 SOURCE FUNCTION MOD ((W-B + (1)) (7))", sum, {"6", "0", "025"}},
        {"PIC 9 SOURCE FUNCTION MOD (((W-B)) 7)", sum, {"5", "6", "025"}},
        {"PIC X(3) SOURCE W-A (2:3)", sum, {"bcd", "bcd", "025"}},
        {"PIC 9 SOURCE W-E (W-B - 10)", sum, {"2", "3", "025"}},
        {"PIC 9 SOURCE FUNCTION MOD (W-E (W-B - 10) 2)", sum, {"0", "1", "025"}},
        {value + kNext + "PRESENT WHEN FUNCTION MOD ((W-B + 1) 7) = 6", sum, {"12", "025"}},
        {value + kNext + "PRESENT WHEN (W-B + 1) = 14", sum, {"13", "025"}},
        {value + kNext + "PRESENT WHEN W-A (W-B - 11:1) = \"b\"", sum, {"13", "025"}},
        {value, "PIC 999 SUM FUNCTION MOD ((W-B + 1) 7)", {"12", "13", "006"}},
        {value, "PIC 999 SUM FUNCTION MOD (W-B 7)", {"12", "13", "011"}},
        {value, "PIC 999 SUM W-B + FUNCTION MOD (W-B 7)", {"12", "13", "036"}},
        {value, "PIC 999 SUM (W-B + 1)", {"12", "13", "027"}},
        {value, "PIC 999 SUM FUNCTION ORD (W-A (2:1))", {"12", "13", "198"}},
        {value, "PIC 999 SUM W-E (W-B - 10)", {"12", "13", "005"}},
        {value, "PIC 999 SOURCE SUM W-B + FUNCTION MOD (W-B 7)", {"12", "13", "036"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail + " / " + c.footing);
        auto ran = build_and_run("forms" + std::to_string(++n), program(c.detail, c.footing));
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(printed_lines(report()), c.printed);
    }
}

// The FUNCTION clause takes an argument that begins with a parenthesis as
// an expression: it gets a generated argument item, as W-B + 1 does.
TEST_F(OperandForms, FunctionClauseArgumentsMayBeParenthesised) {
    for (const char* arguments : {"((W-B + 1) 7)", "((W-B + (1)) W-B)", "((W-E (2)) (W-B))"}) {
        SCOPED_TRACE(arguments);
        qvtest::write_file(dir / "clause.cob",
                           program(std::string("PIC 9 FUNCTION MOD ") + arguments, "PIC 999 SUM W-B"));
        auto r = ybrw("clause");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string generated = qvtest::read_file(dir / "clause.cbl");
        EXPECT_NE(generated.find("02  R--FNC1P1 "), std::string::npos) << generated;
        EXPECT_NE(generated.find("CALL \"QJMOD\""), std::string::npos) << generated;
        auto compiled = cobc({"-fsyntax-only", "-I", support.string()}, "clause.cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
    }
}

// FUNC at the start of a SOURCE operand is the name of an item, and a
// reserved word there is refused (85); FUNCTION keeps its meaning.
TEST_F(OperandForms, FuncFirstInASourceIsRefused) {
    qvtest::write_file(dir / "func.cob", program("PIC 99 SOURCE W-B", "PIC 99 SOURCE FUNC"));
    auto r = ybrw("func");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("func.cob:26: error: 85 "), std::string::npos) << r.err;
}

}  // namespace
