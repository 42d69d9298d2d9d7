// Operands of report items written with parentheses, end to end: FUNCTION
// references whose arguments are parenthesised expressions, subscripts that
// are expressions and reference modifiers, in SOURCE, SUM and PRESENT WHEN
// and as arguments of the FUNCTION clause. Each source goes through ybrw and
// cobc, and the run prints the values the operands stand for.
#include <gtest/gtest.h>

#include <filesystem>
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

const std::string kSum = "PIC 999 SUM W-B";
const std::string kValue = "PIC 99 SOURCE W-B";

// A report whose operands are written with parentheses: the DETAIL entry,
// the final footing entry and the lines the run prints. Each case is a test
// of its own: each goes through ybrw, cobc and a run.
struct OperandCase {
    const char* name;
    std::string detail, footing;
    Lines printed;
};

const OperandCase kOperandCases[] = {
    {"ModOfASum", "PIC 9 SOURCE FUNCTION MOD ((W-B + 1) 7)", kSum, {"6", "0", "025"}},
    {"ModOfNestedParentheses", "PIC 9 SOURCE FUNCTION MOD ((W-B + (1)) (7))", kSum, {"6", "0", "025"}},
    {"ModOfADoublyParenthesisedItem", "PIC 9 SOURCE FUNCTION MOD (((W-B)) 7)", kSum, {"5", "6", "025"}},
    {"ReferenceModifier", "PIC X(3) SOURCE W-A (2:3)", kSum, {"bcd", "bcd", "025"}},
    {"ExpressionSubscript", "PIC 9 SOURCE W-E (W-B - 10)", kSum, {"2", "3", "025"}},
    {"ModOfASubscriptedItem", "PIC 9 SOURCE FUNCTION MOD (W-E (W-B - 10) 2)", kSum, {"0", "1", "025"}},
    {"PresentWhenAFunction", kValue + kNext + "PRESENT WHEN FUNCTION MOD ((W-B + 1) 7) = 6", kSum, {"12", "025"}},
    {"PresentWhenAnExpression", kValue + kNext + "PRESENT WHEN (W-B + 1) = 14", kSum, {"13", "025"}},
    {"PresentWhenAReferenceModifier", kValue + kNext + "PRESENT WHEN W-A (W-B - 11:1) = \"b\"", kSum,
     {"13", "025"}},
    {"SumOfAModOfASum", kValue, "PIC 999 SUM FUNCTION MOD ((W-B + 1) 7)", {"12", "13", "006"}},
    {"SumOfAMod", kValue, "PIC 999 SUM FUNCTION MOD (W-B 7)", {"12", "13", "011"}},
    {"SumOfAnItemPlusAMod", kValue, "PIC 999 SUM W-B + FUNCTION MOD (W-B 7)", {"12", "13", "036"}},
    {"SumOfAParenthesisedExpression", kValue, "PIC 999 SUM (W-B + 1)", {"12", "13", "027"}},
    {"SumOfAnOrdOfAReferenceModifier", kValue, "PIC 999 SUM FUNCTION ORD (W-A (2:1))", {"12", "13", "198"}},
    {"SumOfASubscriptedItem", kValue, "PIC 999 SUM W-E (W-B - 10)", {"12", "13", "005"}},
    {"SourceSumOfAnItemPlusAMod", kValue, "PIC 999 SOURCE SUM W-B + FUNCTION MOD (W-B 7)", {"12", "13", "036"}},
};

class ParenthesisedOperands : public qvtest::Precompiled, public ::testing::WithParamInterface<OperandCase> {};

TEST_P(ParenthesisedOperands, PrintTheirValues) {
    const OperandCase& c = GetParam();
    SCOPED_TRACE(c.detail + " / " + c.footing);
    auto ran = build_and_run("forms", program(c.detail, c.footing));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(printed_lines(report()), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParenthesisedOperands, ::testing::ValuesIn(kOperandCases),
                         [](const ::testing::TestParamInfo<OperandCase>& info) { return std::string(info.param.name); });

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

// A FUNCTION clause with an expression, an identifier and a literal among
// its arguments: before each call the expressions are computed from the
// current data and the identifier's length is passed in its place of the
// argument area. The routine (a COBOL program of the test) returns
// P1 + P2 + P3 + P4 + 1000 * the length passed for P3.
TEST_F(OperandForms, FunctionClauseArgumentsAreComputedBeforeEachCall) {
    qvtest::write_file(dir / "QJADD4.cob",
                       "       IDENTIFICATION DIVISION.\n"
                       "       PROGRAM-ID. QJADD4.\n"
                       "       DATA DIVISION.\n"
                       "       LINKAGE SECTION.\n"
                       "       01  L-AREA.\n"
                       "           02  L-COUNT  PIC S9(4) COMP-5.\n"
                       "           02  L-SIZE   PIC S9(4) COMP-5.\n"
                       "           02  L-LEN    PIC S9(4) COMP-5 OCCURS 4.\n"
                       "       01  L-RESULT     PIC S9(4).\n"
                       "       01  L-P1         PIC S9(9) COMP-5.\n"
                       "       01  L-P2         PIC S9(9) COMP-5.\n"
                       "       01  L-P3         PIC 99.\n"
                       "       01  L-P4         PIC S9(9) COMP-5.\n"
                       "       PROCEDURE DIVISION USING L-AREA L-RESULT\n"
                       "               L-P1 L-P2 L-P3 L-P4.\n"
                       "           COMPUTE L-RESULT = L-P1 + L-P2 + L-P3 + L-P4\n"
                       "               + 1000 * L-LEN (3).\n"
                       "           GOBACK.\n");
    auto routine = cobc({"-m"}, "QJADD4.cob");
    ASSERT_EQ(routine.exit_code, 0) << routine.err;
    const std::string source = program("PIC 9(4)" + kNext + "FUNCTION ADD4 (W-B + 1, W-E (W-B - 10) * 2," + kNext +
                                     "W-B, 7)",
                                 "PIC 999 SUM W-B");
    qvtest::write_file(dir / "computed.cob", source);
    auto r = ybrw("computed");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", "computed"}, "computed.cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    std::filesystem::remove(dir / "report.out");
    auto ran = run_program("computed", dir.path().string() + ":" + (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    // W-B 12: 13 + W-E (2) * 2 + 12 + 7 + 1000 * 2; W-B 13: 14 + W-E (3) * 2 + 13 + 7 + 2000.
    EXPECT_EQ(printed_lines(report()), (Lines{"2036", "2040", "025"}));
}

}  // namespace
