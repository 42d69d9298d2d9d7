// What ybrw accepts, cobc compiles: operands written with parentheses, and
// report sources cut off inside their REPORT SECTION.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

// Operands of report items written with parentheses, end to end: FUNCTION
// references whose arguments are parenthesised expressions, subscripts that
// are expressions and reference modifiers, in SOURCE, SUM and PRESENT WHEN
// and as arguments of the FUNCTION clause. Each source goes through ybrw and
// cobc, and the run prints the values the operands stand for.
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
    // A FUNCTION reference alone fills a field of text as an item would.
    {"TextOfAFunctionOfAnItem", "PIC X(6) SOURCE FUNCTION UPPER-CASE (W-A)", kSum, {"ABCDEF", "ABCDEF", "025"}},
    {"TextOfAFunctionOfALiteral", "PIC X(4) SOURCE FUNCTION UPPER-CASE (\"a)(b\")", kSum, {"A)(B", "A)(B", "025"}},
    {"TextOfAFunctionOfAReferenceModifier", "PIC X(4) SOURCE FUNCTION TRIM (W-A (W-B - 10:2))", kSum,
     {"bc", "cd", "025"}},
    {"TextOfAFunctionWithoutArguments", "PIC X(8) SOURCE FUNCTION CURRENT-DATE", kSum,
     {"20260314", "20260314", "025"}},
    {"TextOfAFunctionAsAnAlternative",
     "PIC X(6) SOURCE FUNCTION UPPER-CASE (W-A)" + kNext + "PRESENT WHEN W-B = 12" + kNext +
         "SOURCE W-A PRESENT WHEN W-B = 13",
     kSum, {"ABCDEF", "abcdef", "025"}},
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

// Text literals among the arguments of a FUNCTION clause: each is passed
// with the bytes it holds, a one-character literal with length 1, a doubled
// quote as one character, an X literal two digits a byte. The routine (a
// COBOL program of the test) strings its two arguments together, each cut to
// the length passed for it, into the 6-character result.
TEST_F(OperandForms, FunctionClauseTextLiteralsPassTheirOwnLengths) {
    qvtest::write_file(dir / "QJCAT.cob",
                       "       IDENTIFICATION DIVISION.\n"
                       "       PROGRAM-ID. QJCAT.\n"
                       "       DATA DIVISION.\n"
                       "       LINKAGE SECTION.\n"
                       "       01  L-AREA.\n"
                       "           02  L-COUNT  PIC S9(4) COMP-5.\n"
                       "           02  L-SIZE   PIC S9(4) COMP-5.\n"
                       "           02  L-LEN    PIC S9(4) COMP-5 OCCURS 2.\n"
                       "       01  L-RESULT     PIC X(6).\n"
                       "       01  L-P1         PIC X(20).\n"
                       "       01  L-P2         PIC X(20).\n"
                       "       PROCEDURE DIVISION USING L-AREA L-RESULT L-P1 L-P2.\n"
                       "           MOVE SPACES TO L-RESULT.\n"
                       "           STRING L-P1 (1:L-LEN (1)) L-P2 (1:L-LEN (2))\n"
                       "               DELIMITED BY SIZE INTO L-RESULT.\n"
                       "           GOBACK.\n");
    auto routine = cobc({"-m"}, "QJCAT.cob");
    ASSERT_EQ(routine.exit_code, 0) << routine.err;
    struct Arguments {
        const char *detail, *footing;
        Lines printed;
    };
    const Arguments cases[] = {
        {"(\"HELLO\", 'AB')", "(\"Q\", W-A)", {"HELLOA", "HELLOA", "Qabcde"}},
        {"(\"HE\"\"LO\", 'AB')", "('Q', X'4142')", {"HE\"LOA", "HE\"LOA", "QAB"}},
    };
    for (const Arguments& c : cases) {
        SCOPED_TRACE(c.detail);
        qvtest::write_file(dir / "literals.cob", program(std::string("PIC X(6) FUNCTION CAT ") + c.detail,
                                                         std::string("PIC X(6) FUNCTION CAT ") + c.footing));
        auto r = ybrw("literals");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        auto compiled = cobc({"-x", "-I", support.string(), "-o", "literals"}, "literals.cbl");
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
        std::filesystem::remove(dir / "report.out");
        auto ran = run_program("literals", dir.path().string() + ":" + (support / "modules").string());
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(printed_lines(report()), c.printed);
    }
}

// A FUNCTION clause on an edited field of more digits than cobc's widest
// numeric item (38): the result item keeps the field's decimals and as many
// integer digits as fit, and the argument area tells the routine that size.
// The routine (a COBOL program of the test) gives back 36 integer digits and
// 2 decimals, and 99 when the size it is told is not 38.
TEST_F(OperandForms, FunctionClauseResultPastTheWidestNumericItem) {
    qvtest::write_file(dir / "QJWIDE.cob",
                       "       IDENTIFICATION DIVISION.\n"
                       "       PROGRAM-ID. QJWIDE.\n"
                       "       DATA DIVISION.\n"
                       "       LINKAGE SECTION.\n"
                       "       01  L-AREA.\n"
                       "           02  L-COUNT  PIC S9(4) COMP-5.\n"
                       "           02  L-SIZE   PIC S9(4) COMP-5.\n"
                       "       01  L-RESULT     PIC S9(36)V99.\n"
                       "       PROCEDURE DIVISION USING L-AREA L-RESULT.\n"
                       "           IF L-SIZE = 38\n"
                       "               COMPUTE L-RESULT =\n"
                       "                   123456789012345678901234567890123456.78\n"
                       "           ELSE\n"
                       "               MOVE 99 TO L-RESULT\n"
                       "           END-IF.\n"
                       "           GOBACK.\n");
    auto routine = cobc({"-m"}, "QJWIDE.cob");
    ASSERT_EQ(routine.exit_code, 0) << routine.err;
    qvtest::write_file(dir / "wide.cob", program("PIC -(40)9.99 FUNCTION WIDE (W-B)", "PIC 999 SUM W-B"));
    auto r = ybrw("wide");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", "wide"}, "wide.cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    std::filesystem::remove(dir / "report.out");
    auto ran = run_program("wide", dir.path().string() + ":" + (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    const std::string value = "     123456789012345678901234567890123456.78";
    EXPECT_EQ(printed_lines(report()), (Lines{value, value, "025"}));
}

// A number among the arguments of a FUNCTION clause is passed in a 4-byte
// binary item: a fraction, or a whole number beyond that item, has no item to
// go into and is refused at its line (234), as ZERO is; the largest whole
// numbers are accepted and compile.
TEST_F(OperandForms, FunctionClauseNumbersNoItemHoldsAreRefused) {
    struct Argument {
        const char* text;
        bool refused;
    };
    for (const Argument& a : {Argument{"1.5", true}, Argument{"2147483648", true}, Argument{"-2147483648", true},
                              Argument{"ZERO", true}, Argument{"2147483647", false}, Argument{"-2147483647", false}}) {
        SCOPED_TRACE(a.text);
        qvtest::write_file(dir / "numbers.cob",
                           program(std::string("PIC 9 FUNCTION MOD (W-B ") + a.text + ")", "PIC 999 SUM W-B"));
        auto r = ybrw("numbers");
        if (a.refused) {
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(r.err.find("numbers.cob:23: error: 234 "), std::string::npos) << r.err;
            continue;
        }
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto compiled = cobc({"-fsyntax-only", "-I", support.string()}, "numbers.cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
    }
}

// An arithmetic expression fills a numeric field (an edited one too); a
// field of text cannot take one, alone or as a presence alternative, and is
// refused at its entry (84) instead of being moved into it. A FUNCTION
// reference inside an expression makes no difference.
TEST_F(OperandForms, ExpressionsFillOnlyNumericFields) {
    auto ran = build_and_run("edited", program("PIC Z99 SOURCE (W-B) + 1", "PIC 999 SUM W-B"));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(printed_lines(report()), (Lines{" 13", " 14", "025"}));
    for (const std::string& detail :
         {std::string("PIC X(2) SOURCE (W-B)"), std::string("PIC X(3) SOURCE W-B + 1"),
          std::string("PIC X(3) SOURCE - W-B"), std::string("PIC X(3) SOURCE FUNCTION MOD (W-B 7) + 1"),
          std::string("PIC X(3) SOURCE (FUNCTION MOD (W-B 7))"),
          "PIC X(2) SOURCE (W-B) PRESENT WHEN W-B = 12" + kNext + "SOURCE W-A PRESENT WHEN W-B = 13"}) {
        SCOPED_TRACE(detail);
        qvtest::write_file(dir / "text.cob", program(detail, "PIC 999 SUM W-B"));
        auto r = ybrw("text");
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("text.cob:22: error: 84 "), std::string::npos) << r.err;
    }
}

}  // namespace

// What ybrw accepts, cobc compiles: report sources cut off inside their
// REPORT SECTION (at every line end and in the middle of every line) and
// presence conditions written wrong either fail in ybrw with a numbered error
// (exit 1), or the generated source passes `cobc -fsyntax-only`. Every cut
// and every lone operand is a test of its own; the samples of one test go
// four at a time.
namespace {

namespace fs = std::filesystem;
using qvtest::lines_of;

struct Sample {
    std::string name, source;
};

// The source cut after `lines` lines, and after half of the next line's text.
std::vector<Sample> cuts(const std::string& name, const std::string& source) {
    std::vector<std::string> lines = lines_of(source);
    size_t from = 0, to = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("REPORT SECTION.") != std::string::npos) from = i + 1;
        if (lines[i].find("PROCEDURE DIVISION") != std::string::npos) to = i;
    }
    std::vector<Sample> samples;
    std::string head;
    for (size_t i = 0; i < to; ++i) {
        if (i >= from) {
            const std::string& line = lines[i];
            size_t end = line.find_last_not_of(' ') + 1;
            samples.push_back({name + "_" + std::to_string(i) + "a", head});
            samples.push_back({name + "_" + std::to_string(i) + "b", head + line.substr(0, (end + 8) / 2) + "\n"});
        }
        head += lines[i] + "\n";
    }
    return samples;
}

class AcceptedSources : public qvtest::Precompiled {
protected:
    // One sample through ybrw and, when it passes, cobc: what failed, empty
    // when nothing did; `ran` gets ybrw's run.
    std::string failure_of(const Sample& s, qvtest::RunResult& ran) {
        qvtest::write_file(dir / (s.name + ".cob"), s.source);
        ran = ybrw(s.name);
        if (ran.exit_code == 1 && ran.err.find(": error: ") != std::string::npos) return "";
        if (ran.exit_code != 0) return s.name + ": ybrw exit " + std::to_string(ran.exit_code) + "\n" + ran.err;
        auto compiled = cobc({"-fsyntax-only", "-I", support.string()}, s.name + ".cbl");
        if (compiled.exit_code != 0) return s.name + ": ybrw passed it, cobc did not\n" + s.source + compiled.err;
        return "";
    }
    // Each sample through ybrw and, when it passes, cobc: the failures.
    std::vector<std::string> failures(const std::vector<Sample>& samples) {
        std::vector<std::string> found(samples.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i; (i = next++) < samples.size();) {
                qvtest::RunResult ran;
                found[i] = failure_of(samples[i], ran);
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back(work);
        for (std::thread& t : threads) t.join();
        std::vector<std::string> failed;
        for (const std::string& f : found)
            if (!f.empty()) failed.push_back(f);
        return failed;
    }
};

// Every cut of the report sources, each a test of its own: each goes
// through ybrw and, when it passes, cobc.
std::vector<Sample> all_cuts() {
    std::vector<Sample> samples;
    for (const char* name : {"presence", "control_sums", "heading_footing"}) {
        const fs::path source = fs::path(QV_REPORT_CASES) / (std::string(name) + ".cob");
        std::vector<Sample> more = cuts(name, qvtest::read_file(source));
        samples.insert(samples.end(), more.begin(), more.end());
    }
    return samples;
}

class CutReportSections : public AcceptedSources, public ::testing::WithParamInterface<Sample> {};

TEST_P(CutReportSections, FailOrCompile) {
    qvtest::RunResult ran;
    const std::string failure = failure_of(GetParam(), ran);
    if (!failure.empty()) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutReportSections, ::testing::ValuesIn(all_cuts()),
                         [](const ::testing::TestParamInfo<Sample>& info) { return info.param.name; });

TEST_F(AcceptedSources, PresenceConditionsWrittenWrongFailOrCompile) {
    const std::string source = qvtest::read_file(cases / "presence.cob");
    const std::string condition = "WS-KEY NOT = SPACE";
    const char* const written[] = {
        "WS-KEY = = SPACE", "= SPACE",           "WS-KEY = .",        "WS-KEY NOT",         "WS-KEY = SPACE AND",
        "AND WS-KEY = SPACE", "WS-KEY * = 1",     "WS-KEY = (SPACE",   "WS-KEY = SPACE)",    "WS-KEY IS",
        "WS-KEY = SPACE AND OR WS-KEY = \"AB\"",  "NOT WS-KEY = SPACE", "WS-KEY = SPACE OR = \"AB\"",
        "(WS-KEY = SPACE) AND NOT WS-KEY = \"AB\"", "WS-KEY IS NOT ALPHABETIC",
    };
    std::vector<Sample> samples;
    int n = 0;
    for (const char* w : written) {
        std::string text = source;
        text.replace(text.find(condition), condition.size(), w);
        samples.push_back({"condition_" + std::to_string(++n), text});
    }
    for (const std::string& failure : failures(samples)) ADD_FAILURE() << failure;
}

// A condition without a relation, class or sign test compiles only when each
// part standing alone is a level-88 condition-name (qualified as written, of
// any data section);
// after a relation a lone operand is the object of an abbreviated relation.
// A data item, literal or expression standing alone is refused with 246 and
// what to write instead. Each condition is a test of its own.
struct LoneCase {
    const char* name;
    const char* condition;
    const char* refused;  // the word the diagnostic names, "" when ybrw passes it
};

const LoneCase kLoneCases[] = {
    {"ConditionName", "C-OLD", ""},
    {"NegatedConditionName", "NOT C-OLD", ""},
    {"ParenthesisedConditionName", "(C-OLD)", ""},
    {"ConditionNameAndAQualifiedOne", "C-OLD AND NOT C-NEW IN W-OTHER", ""},
    {"TwiceQualifiedConditionName", "C-NEW OF W-CODE OF W-ROW", ""},
    {"ConditionNameOrRelation", "C-OLD OR W-QTY > 5", ""},
    {"ObjectOfAnAbbreviatedRelation", "W-QTY > 5 OR W-QTY", ""},
    {"ParenthesisedSubject", "(W-QTY) = 5", ""},
    {"ParenthesisedExpressionSubject", "(W-QTY + 1) > 5", ""},
    {"NegatedZeroTest", "W-QTY IS NOT ZERO", ""},
    {"SignTest", "W-QTY IS POSITIVE", ""},
    {"LocalAndLinkageConditionNames", "L-ON OR K-ON", ""},
    {"DataItem", "W-QTY", "- W-QTY is not a condition-name; write a relation (A = B), a class or sign test, "
                          "or a level-88 condition-name"},
    {"NegatedDataItem", "NOT W-QTY", "W-QTY is not a condition-name"},
    {"DataItemOrConditionName", "W-QTY OR C-OLD", "W-QTY is not a condition-name"},
    {"ParenthesisedDataItem", "C-OLD AND (W-QTY)", "W-QTY is not a condition-name"},
    {"ConditionNameOfAnotherRecord", "C-OLD OF W-OTHER", "C-OLD is not a condition-name"},
    {"ConditionNameOfAnotherItem", "C-NEW OF W-QTY", "C-NEW is not a condition-name"},
    {"SpecialRegister", "PAGE-COUNTER", "PAGE-COUNTER is not a condition-name"},
    {"LocalDataItem", "L-FLAG", "L-FLAG is not a condition-name"},
    {"Literal", "1", "- an operand alone is no condition;"},
    {"Expression", "W-QTY + 1", "- an operand alone is no condition;"},
    {"Function", "FUNCTION LENGTH(W-QTY)", "- an operand alone is no condition;"},
};

class LoneOperandConditions : public AcceptedSources, public ::testing::WithParamInterface<LoneCase> {};

TEST_P(LoneOperandConditions, AreConditionNamesOrRefused) {
    const LoneCase& c = GetParam();
    std::string source = qvtest::read_file(cases / "condition_names.cob");
    source.replace(source.find("       REPORT SECTION."), 0,
                   "       LOCAL-STORAGE SECTION.\n       01  L-FLAG PIC X.\n           88  L-ON VALUE \"Y\".\n"
                   "       LINKAGE SECTION.\n       01  K-FLAG PIC X.\n           88  K-ON VALUE \"Y\".\n");
    const std::string present = "C-NEW OF W-ROW\n";
    source.replace(source.find(present), present.size() - 1, c.condition);
    qvtest::RunResult r;
    const std::string failure = failure_of({"lone", source}, r);
    if (!failure.empty()) ADD_FAILURE() << failure;
    if (*c.refused == '\0') {
        EXPECT_EQ(r.exit_code, 0) << c.condition << "\n" << r.err;
        return;
    }
    EXPECT_EQ(r.exit_code, 1) << c.condition;
    EXPECT_NE(r.err.find(std::string(": error: 246 condition in error ") + (c.refused[0] == '-' ? "" : "- ") +
                         c.refused),
              std::string::npos)
        << c.condition << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(Conditions, LoneOperandConditions, ::testing::ValuesIn(kLoneCases),
                         [](const ::testing::TestParamInfo<LoneCase>& info) { return std::string(info.param.name); });

// The condition of a STYLE clause is held to the same rule.
TEST_F(AcceptedSources, StyleConditionIsAConditionNameOrRefused) {
    std::string source = qvtest::read_file(cases / "styled_presence.cob");
    source.replace(source.find("VALUE 0.") + 8, 0, "\n           88  W-TWO    VALUE 2.");
    const std::string styled = "VALUE \"R\" STYLE UNDERLINE";
    const size_t at = source.find(styled) + styled.size();
    std::string named = source, item = source;
    named.insert(at, " WHEN W-TWO");
    item.insert(at, " WHEN W-I");
    fs::copy_file(cases / "styled_presence.rwp", dir / "LASER.RWP");
    for (const std::string& failure : failures({{"style_named", named}, {"style_item", item}}))
        ADD_FAILURE() << failure;
    EXPECT_EQ(ybrw("style_named").exit_code, 0);
    auto r = ybrw("style_item");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(": error: 246 condition in error - W-I is not a condition-name;"), std::string::npos) << r.err;
}

// A source cut off inside a report group entry (a half word after SOURCE)
// is refused: the PROCEDURE DIVISION is missing (12), the run fails.
TEST_F(AcceptedSources, SourceEndingInAGroupEntryIsAnError) {
    std::string source = qvtest::read_file(cases / "presence.cob");
    source.erase(source.find("SOURCE WS-KEY.") + 9);
    qvtest::write_file(dir / "cut.cob", source + "\n");
    auto r = ybrw("cut");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(": error: 12 the source ends inside the REPORT SECTION"), std::string::npos) << r.err;
}

// The program's head: a program named like a file entry (SD, FD) is
// precompiled as any other and prints its page; a source without its
// PROGRAM-ID paragraph (an empty one too), which cobc would refuse, fails
// with the paragraph asked for at the line where it belongs.
TEST_F(AcceptedSources, ProgramIdIsNamedOrAskedFor) {
    const std::string source = qvtest::read_file(cases / "columns.cob");
    const std::string id = "PROGRAM-ID. COLUMNS.";
    const std::string page = qvtest::read_file(cases / "columns.txt");
    for (const char* name : {"SD", "FD"}) {
        std::string named = source;
        named.replace(named.find(id), id.size(), std::string("PROGRAM-ID. ") + name + ".");
        build_and_run(name, named);
        EXPECT_EQ(report(), page) << name;
    }
    struct Refused {
        const char* name;
        std::string source;
        int line;
    };
    const Refused refused[] = {
        {"empty", "", 1},
        {"comment_only", "      * nothing but a comment\n", 1},
        {"no_paragraph", "       IDENTIFICATION DIVISION.\n       DATA DIVISION.\n", 2},
    };
    for (const Refused& r : refused) {
        qvtest::write_file(dir / (std::string(r.name) + ".cob"), r.source);
        auto ran = ybrw(r.name);
        EXPECT_EQ(ran.exit_code, 1) << r.name;
        EXPECT_EQ(ran.err, std::string(r.name) + ".cob:" + std::to_string(r.line) + ": error: 9 PROGRAM-ID expected\n");
    }
}

}  // namespace
