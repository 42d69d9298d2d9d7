// The operand services of the report section analysis through ybrw and the
// table dump: identifiers (qualifiers, subscripts, reference modifiers),
// special registers and CONTROL IS as the operand writer renames them,
// conditions, SOURCE expressions with SUM and COUNT terms and their UPON
// phrases, and the clauses that read them.
#include "tests/precompiler_analysis/ybrw_run.h"

namespace ybrw::analysis::test {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> rd;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> diagnostics;  // "line:number", in order
};

class Operands : public YbrwRun {
protected:
    void run_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) check(c);
    }
    // The case's source through ybrw and the dump: its fields and diagnostics.
    void check(const Case& c) {
        Outcome r = ybrw_dump(program(c.rd));
        for (const auto& [field, value] : c.fields) {
            std::string found = field_of(r.out, field.substr(0, field.find('@')));
            if (field.find('@') != std::string::npos)  // "flags@N": the N-th character of a quoted string
                found = found.substr(1 + std::stoul(field.substr(field.find('@') + 1)), 1);
            if (value.rfind("~", 0) == 0)  // "~text": the field holds the text
                EXPECT_NE(found.find(value.substr(1)), std::string::npos) << c.name << ": " << field << "\n" << r.out;
            else
                EXPECT_EQ(found, value) << c.name << ": " << field << "\n" << r.out;
        }
        EXPECT_EQ(diagnostics(r.err), c.diagnostics) << c.name << "\n" << r.err;
    }
    static constexpr const char* kGroup = "01 TYPE DE LINE PLUS 1. 05 COLUMN 1 PIC X VALUE \"A\".";
};

// Identifiers as the CONTROL, LINE LIMIT and LAST DETAIL clauses read them:
// qualifiers, up to nine subscript tokens, a reference modifier after the
// subscripts; ten subscripts, an empty pair or a reserved word inside are
// in error.
TEST_F(Operands, IdentifierForms) {
    run_cases({
        {"qualified, subscripted, reference-modified",
         {"RD SALES CONTROLS ARE A IN B OF C T (1, 2)", "    S (1:2) U (I + 1) (2:3) LINE LIMIT W IN X.", kGroup},
         {{"controls[2].control_name", "\"A IN B OF C\""},
          {"controls[2].name_words", "5"},
          {"controls[3].control_name", "\"T ( 1 2 )\""},
          {"controls[4].control_name", "\"S ( 1 : 2 )\""},
          {"controls[4].reference_modified", "\"1\""},
          {"controls[5].control_name", "\"U ( I + 1 ) ( 2 : 3 )\""},
          {"controls[5].name_words", "11"},
          {"reports[1].line_limit_item", "\"W IN X\""}},
         {}},
        {"nine subscripts",
         {"RD SALES CONTROL T (1 2 3 4 5 6 7 8 9).", kGroup},
         {{"controls[2].control_name", "\"T ( 1 2 3 4 5 6 7 8 9 )\""}},
         {"13:213"}},
        {"ten subscripts", {"RD SALES CONTROL T (1 2 3 4 5 6 7 8 9 10).", kGroup}, {{"controls", "1"}},
         {"13:27", "13:201", "13:213"}},
        {"empty pair", {"RD SALES CONTROL T ().", kGroup}, {{"controls", "1"}}, {"13:27", "13:201", "13:213"}},
        {"second reference modifier ends it",
         {"RD SALES PAGE 60 LAST DETAIL L (1:2) (3:4).", kGroup},
         {{"header.generated_code_text", "~USING ? L ( 1 : 2 ) ? "}},
         {"13:3", "13:201", "13:213"}},
    });
}

// Conditions (here of an RD's STYLE clause) are written with PAGE-COUNTER,
// LINE-COUNTER, CURRENT-DATE and TIME-OF-DAY under their generated names; a
// qualifier naming a report no RD described makes a report entry for it;
// CONTROL IS becomes a test of the control number and the rest of the
// condition is kept; a condition in parentheses loses them.
TEST_F(Operands, ConditionsAndSpecialRegisters) {
    run_cases({
        {"registers renamed",
         {"RD SALES CONTROL A STYLE S1 WHEN CURRENT-DATE = X", "    AND PAGE-COUNTER IN R9 > 1 OR TIME-OF-DAY < LINE-COUNTER.",
          kGroup},
         {{"styles[1].condition",
           "\"R--1CUD = X AND R--2PCT > 1 OR R--1TIM < R--1LCT\""},
          {"reports[2].report_name", "\"R9\""},
          {"reports[2].file_entry", "1"},
          {"reports", "2"}},
         {"14:371", "13:213"}},
        {"CONTROL IS and the rest",
         {"RD SALES CONTROL A STYLE S1 WHEN CONTROL IS A AND X = 1.", kGroup},
         {{"styles[1].condition", "\"R--CNO = 0 AND X = 1\""}, {"header.flags", "\"0000001000000000000000010000\""}},
         {"13:290", "13:371", "13:213"}},
        {"enclosed", {"RD SALES STYLE S1 WHEN (X = 1 OR Y (2) NOT > Z).", kGroup},
         {{"styles[1].condition", "\"X = 1 OR Y ( 2 ) NOT > Z\""}}, {"13:371", "13:213"}},
        {"two pairs keep theirs", {"RD SALES STYLE S1 WHEN (X = 1) OR (Y = 2).", kGroup},
         {{"styles[1].condition", "\"( X = 1 ) OR ( Y = 2 )\""}}, {"13:371", "13:213"}},
        {"class condition", {"RD SALES STYLE S1 UNLESS X IS NUMERIC.", kGroup},
         {{"styles[1].condition", "\"X IS NUMERIC\""}, {"styles[1].condition_kind", "\"2\""}},
         {"13:371", "13:213"}},
        {"open parenthesis", {"RD SALES STYLE S1 WHEN (X = 1.", kGroup}, {{"styles[1].condition", "0"}},
         {"13:246", "13:201", "13:213"}},
    });
}

// A condition without its period ends at the next RD, which is still read
// (the scan never eats it, never loops at the end of the source).
TEST_F(Operands, ConditionEndsAtTheReportDescriptionEnd) {
    Outcome r = ybrw_dump(program({"RD SALES STYLE S1 WHEN X = 1", "RD OTHER.", kGroup}));
    EXPECT_EQ(field_of(r.out, "reports[2].report_name"), "\"OTHER\"") << r.out;
    EXPECT_EQ(field_of(r.out, "styles[1].condition"), "\"X = 1\"") << r.out;
    Outcome end = ybrw_dump(fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. E.", "DATA DIVISION.", "FILE SECTION.",
                                   "FD P REPORT R.", "REPORT SECTION.", "RD R STYLE S1 WHEN X = 1 AND Y = 2"}));
    EXPECT_EQ(field_of(end.out, "styles[1].condition"), "\"X = 1 AND Y = 2\"") << end.out << end.err;
}

}  // namespace
}  // namespace ybrw::analysis::test

namespace ybrw::analysis::test {
namespace {

// A report with CONTROLS FINAL, A, B and a PAGE clause; `entries` are the
// entries of one CONTROL FOOTING B group (their first line is line 15).
std::vector<std::string> cf_report(const std::vector<std::string>& entries, const std::string& type = "CF B") {
    std::vector<std::string> rd{"RD SALES CONTROLS ARE FINAL A B PAGE 60 LINE LIMIT 132.", "01 G1 TYPE " + type + " LINE PLUS 1."};
    rd.insert(rd.end(), entries.begin(), entries.end());
    return rd;
}

// PRESENT, ABSENT, WHEN, UNLESS, [JUST] AFTER, GROUP INDICATE, ERROR and
// DEFAULT: the kind and value of each condition, the markers they set. Each
// case is a test of its own.
const Case kPresenceCases[] = {
    {"PRESENT WHEN", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT WHEN X = 1."}),
     {{"entries[2].condition_kind", "\"1\""}, {"entries[2].condition", "\"X = 1\""}}, {}},
    {"PRESENT UNLESS", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT UNLESS X = 1."}),
     {{"entries[2].condition_kind", "\"2\""}}, {}},
    {"ABSENT WHEN", cf_report({"05 COLUMN 1 PIC 9 SOURCE A ABSENT WHEN X = 1."}),
     {{"entries[2].condition_kind", "\"2\""}}, {}},
    {"ABSENT UNLESS", cf_report({"05 COLUMN 1 PIC 9 SOURCE A ABSENT UNLESS X = 1."}),
     {{"entries[2].condition_kind", "\"1\""}}, {}},
    {"WHEN alone", cf_report({"05 COLUMN 1 PIC 9 WHEN X = 1 SOURCE A."}),
     {{"entries[2].condition_kind", "\"1\""}, {"entries[2].condition", "\"X = 1\""}}, {}},
    {"WHEN missing", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT X = 1."}),
     {{"entries[2].condition_kind", "\"1\""}, {"entries[2].condition", "\"X = 1\""}}, {"15:9"}},
    {"AFTER B OR PAGE: every break", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT AFTER NEW B OR PAGE."}),
     {{"entries[2].condition", "1003"}, {"entries[2].after_marker", "\"1\""}, {"controls[3].after_conditions", "1"},
      {"reports[1].flags@25", "1"}},
     {}},
    {"AFTER A", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT AFTER NEW A."}),
     {{"entries[2].condition", "2"}, {"entries[2].after_marker", "\"3\""}, {"controls[2].after_conditions", "1"},
      {"reports[1].flags@25", "2"}},
     {}},
    {"ABSENT JUST AFTER PAGE", cf_report({"05 COLUMN 1 PIC 9 SOURCE A ABSENT JUST AFTER PAGE."}),
     {{"entries[2].condition", "111000"}, {"entries[2].after_marker", "\"3\""},
      {"controls[3].after_conditions", "0"}},
     {}},
    {"AFTER CONTROL: the minor control", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT AFTER CONTROL."}),
     {{"entries[2].condition", "3"}, {"controls[3].after_conditions", "1"}}, {}},
    {"GROUP INDICATE", cf_report({"05 COLUMN 1 PIC 9 SOURCE A GROUP INDICATE."}),
     {{"entries[2].condition_kind", "\"3\""}, {"entries[2].condition", "1003"}, {"entries[2].after_marker", "\"2\""}},
     {}},
    {"GROUP INDICATE without PAGE or CONTROL",
     {"RD SALES.", "01 TYPE DE LINE PLUS 1.", "05 COLUMN 1 PIC 9 SOURCE A GROUP."},
     {{"entries[2].condition", "1"}, {"entries[2].after_marker", "\"2\""}}, {"13:213"}},
    {"GROUP INDICATE FOR a second control",
     cf_report({"05 COLUMN 1 PIC 9 SOURCE A GROUP INDICATE FOR A OR B."}),
     {{"entries[2].condition_kind", "\"0\""}}, {"15:238"}},
    {"no such control", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT AFTER Z."}),
     {{"entries[2].condition_kind", "\"0\""}}, {"15:237"}},
    {"PAGE without a PAGE clause",
     {"RD SALES CONTROL A.", "01 TYPE DE LINE PLUS 1.", "05 COLUMN 1 PIC 9 SOURCE A PRESENT AFTER PAGE."},
     {{"entries[2].condition", "1000"}}, {"13:213", "15:239"}},
    {"two controls", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT AFTER A OR B."}),
     {{"entries[2].condition", "3"}}, {"15:342"}},
    {"JUST without AFTER", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT JUST PAGE."}),
     {{"entries[2].condition_kind", "\"0\""}}, {"15:9", "15:201"}},
    {"condition in error", cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT WHEN (X = 1."}),
     {{"entries[2].condition_kind", "\"0\""}}, {"15:246", "15:201"}},
    {"CONTROL IS in its own CONTROL FOOTING",
     cf_report({"05 COLUMN 1 PIC 9 SOURCE A PRESENT WHEN CONTROL IS B AND X = 1."}, "CF A B"),
     {{"entries[2].condition", "\"R--CNO = 2 AND X = 1\""}}, {}},
    {"ERROR ON INPUT", cf_report({"05 COLUMN 1 PIC 9 SOURCE A ERROR ON INPUT."}),
     {{"entries[2].condition_kind", "\"6\""}, {"entries[2].condition", "\"ERROR 1 ON INPUT\""},
      {"entries[2].error", "\"1\""}, {"header.flags@16", "1"}, {"reports[1].flags@29", "1"}},
     {}},
    // Clauses after a condition are read whole.
    {"clauses after the condition", cf_report({"05 ABSENT WHEN X = SPACE COLUMN 1 PIC X(4)", "   SOURCE A."}),
     {{"entries[2].condition", "\"X = SPACE\""}, {"entries[2].condition_kind", "\"2\""},
      {"entries[2].picture", "\"X ( 4 )\""}, {"entries[2].content", "\"A\""}},
     {}},
    {"SOURCE between the condition and other clauses",
     cf_report({"05 PRESENT WHEN X = \"A\" SOURCE A COLUMN 1", "   PIC X(4)."}),
     {{"entries[2].condition", "\"X = \"A\"\""}, {"entries[2].content", "\"A\""},
      {"entries[2].picture", "\"X ( 4 )\""}},
     {}},
    {"condition last before the period", cf_report({"05 COLUMN 1 PIC X(4) SOURCE A", "   PRESENT WHEN X = SPACE."}),
     {{"entries[2].condition", "\"X = SPACE\""}, {"entries[2].content", "\"A\""}}, {}},
    {"DEFAULT", cf_report({"05 COLUMN 1 PIC X(3) SOURCE A PRESENT WHEN X = 1 DEFAULT IS \"N/A\"."}),
     {{"presence", "2"}, {"presence[2].source", "\"\"N/A\"\""}}, {}},
};

class PresenceConditions : public Operands, public ::testing::WithParamInterface<Case> {};

TEST_P(PresenceConditions, KindValueAndMarkers) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, PresenceConditions, ::testing::ValuesIn(kPresenceCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return test_name_of(info.param.name); });

// SUM and COUNT clauses, SOURCE expressions with their terms, RESET,
// ROUNDED, FIXED and FUNCTION. Each case is a test of its own.
const Case kTotalsCases[] = {
    {"SUM of two operands", cf_report({"05 COLUMN 1 PIC 9(5) SUM X Y."}),
     {{"entries[2].content_kind", "\"3\""}, {"entries[2].function_count", "2"}, {"functions", "2"},
      {"functions[1].term_start", "\"1\""}, {"functions[2].term_start", "\"0\""},
      {"functions[2].operand_position", "\"Y\""}, {"functions[2].last_of_report", "\"1\""}},
     {}},
    {"integer digits of SUM operands: a data-name's picture, a literal's own, else not known",
     cf_report({"05 COLUMN 1 PIC 9(9) SUM YEAR 123456.78 X ZERO."}),
     {{"functions", "4"}, {"functions[1].operand_digits", "4"}, {"functions[2].operand_digits", "6"},
      {"functions[3].operand_digits", "0"}, {"functions[4].operand_digits", "0"}},
     {}},
    {"SOURCE SUM OF", cf_report({"05 COLUMN 1 PIC 9(5) SOURCE SUM OF X Y."}),
     {{"entries[2].content", "\"R--SCT1\""}, {"entries[2].content_kind", "\"6\""}, {"functions[1].term_start", "\"2\""},
      {"header.generated_code_text", "~R--SCT1 ? X ? Y ?"}},
     {}},
    {"expression with a term and UPON",
     cf_report({"05 COLUMN 1 PIC 9(5) SOURCE W + SUM OF X UPON G1 G2 IN R2."}),
     {{"entries[2].content", "\"W + R--SCT1\""}, {"entries[2].content_kind", "\"7\""},
      {"functions[1].tokens_before", "2"}, {"functions[1].operand_tokens", "1"}, {"functions[1].upon_tokens", "5"},
      {"functions[1].first_upon", "1"}, {"upon", "2"}, {"upon[1].name_position", "\"G1 G2 IN R2\""},
      {"upon[1].first_function", "1"}, {"upon[1].report", "1"}, {"upon[2].name_position", "\"G2 IN R2\""},
      {"upon[2].first_function", "0"}, {"upon[2].report", "-2"}, {"reports[2].report_name", "\"R2\""},
      {"upon[2].upon_line", "15"}},
     {}},
    {"qualified UPON then a name and RESET",
     cf_report({"05 COLUMN 1 PIC 9(5) SUM X UPON G1 IN R2 G2 RESET ON A."}),
     {{"upon", "2"}, {"upon[2].name_position", "\"G2\""}, {"functions[1].upon_tokens", "5"},
      {"entries[2].reset_level", "2"}},
     {}},
    {"UPON without a group", cf_report({"05 COLUMN 1 PIC 9(5) SUM X UPON."}),
     {{"upon", "0"}, {"functions[1].upon_tokens", "1"}, {"functions[1].first_upon", "0"}}, {"15:21"}},
    {"UPON first", cf_report({"05 COLUMN 1 PIC 9(5) UPON G1 SUM X."}), {{"functions", "1"}}, {"15:2", "15:201"}},
    {"SUM OF an expression", cf_report({"05 COLUMN 1 PIC 9(5) SUM OF X + 1."}),
     {{"functions[1].operand_tokens", "3"}, {"functions[1].operand_kind", "\"7\""}}, {}},
    {"COUNT OF an expression or a number",
     cf_report({"05 COLUMN 1 PIC 9(5) COUNT OF X + 1.", "05 COLUMN 9 PIC 9(5) COUNT OF 5."}),
     {{"functions[1].count", "\"1\""}}, {"15:327", "16:327"}},
    {"SUM after SOURCE", cf_report({"05 COLUMN 1 PIC 9(5) SOURCE W SUM X."}),
     {{"entries[2].content", "\"W\""}, {"entries[2].content_kind", "\"6\""}}, {"15:215"}},
    {"a term after an operand without operator", cf_report({"05 COLUMN 1 PIC 9(5) SOURCE W SUM OF X."}),
     {{"entries[2].content", "\"W\""}}, {"15:215"}},
    {"NONE", cf_report({"05 COLUMN 1 PIC 9(5) SOURCE NONE."}), {{"entries[2].content_kind", "\"0\""}},
     {"15:310", "15:89"}},
    {"RESET", cf_report({"05 COLUMN 1 PIC 9(5) SUM X RESET ON FINAL.", "05 COLUMN 9 PIC 9 SUM X RESET B.",
                         "05 COLUMN 19 PIC 9 SUM X RESET ON Z.", "05 COLUMN 29 PIC 9 SUM X RESET A RESET B."}),
     {{"entries[2].reset_level", "1"}, {"entries[3].reset_level", "3"}, {"entries[4].reset_level", "0"},
      {"entries[5].reset_level", "3"}},
     {"17:87", "18:22"}},
    {"ROUNDED twice, FIXED", cf_report({"05 COLUMN 1 PIC 9(5) SUM X ROUNDED ROUNDED FIXED."}),
     {{"entries[2].rounded", "\"1\""}, {"entries[2].fixed", "\"1\""}}, {"15:22"}},
    {"FUNCTION with arguments",
     cf_report({"05 COLUMN 1 PIC 9(5) FUNCTION F.", "05 COLUMN 9 PIC 9(5) FUNCTION IS G (X, 5, Y + 1)."}),
     {{"function_clauses", "2"}, {"function_clauses[1].function_text", "\"F\""},
      {"function_clauses[1].argument_count", "0"}, {"function_clauses[2].argument_count", "3"},
      {"function_clauses[2].expression_argument", "\"1\""}, {"entries[3].content_kind", "\"9\""},
      {"entries[3].content", "2"}, {"entries[3].function", "\"1\""},
      {"header.generated_code_text", "~G ? 6 X ? 1 R--FNC2P2 ? 7 R--FNC2P3 ? ?"},
      {"header.function_argument_text", "\"R--FNC2P2 1 5 ? R--FNC2P3 7 Y + 1 ?\""}, {"header.flags@27", "1"}},
     {}},
    {"FUNCTION with a nonnumeric literal and hyphenated names, then the next entry",
     cf_report({"05 COLUMN 9 PIC 9(5) FUNCTION IS G (W-A, \"ABC\", W-B + 1).", "05 COLUMN 19 PIC 9 SOURCE Z."}),
     {{"entries", "3"}, {"entries[3].column", "19"}, {"entries[3].content", "\"Z\""},
      {"function_clauses[1].argument_count", "3"},
      {"header.generated_code_text", "~G ? 6 W-A ? 1 R--FNC1P2 ? 7 R--FNC1P3 ? ?"},
      {"header.function_argument_text", "\"R--FNC1P2 1 \"ABC\" ? R--FNC1P3 7 W-B + 1 ?\""}},
     {}},
    {"FUNCTION names", cf_report({"05 COLUMN 1 PIC 9 FUNCTION \"DAYS\".", "05 COLUMN 9 PIC 9 FUNCTION \"\".",
                                  "05 COLUMN 19 PIC 9 FUNCTION A-B.", "05 COLUMN 29 PIC 9 FUNCTION F (ZERO).",
                                  "05 COLUMN 39 PIC 9 FUNCTION F (X."}),
     {{"function_clauses", "3"}, {"function_clauses[1].function_text", "\"DAYS\""}},
     {"16:230", "16:201", "16:89", "17:230", "17:201", "17:89", "18:234", "19:231"}},
};

class TotalsAndFunctions : public Operands, public ::testing::WithParamInterface<Case> {};

TEST_P(TotalsAndFunctions, RecordsAndDiagnostics) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, TotalsAndFunctions, ::testing::ValuesIn(kTotalsCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return test_name_of(info.param.name); });

// A literal argument of a FUNCTION clause becomes an item whose VALUE is the
// literal alone: the comma that separated it from the argument before stays
// out.
TEST_F(Operands, FunctionLiteralArgumentItem) {
    Outcome r = ybrw(program(cf_report({"05 COLUMN 9 PIC 9(5) FUNCTION IS G (YEAR, \"ABC\", YEAR + 1)."})), "2000");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const size_t item = r.generated.find("R--FNC1P2");
    ASSERT_NE(item, std::string::npos) << r.generated;
    const size_t value = r.generated.find("VALUE", item);
    const std::string clause = r.generated.substr(value + 5, r.generated.find('.', value) - value - 5);
    EXPECT_EQ(clause.find(','), std::string::npos) << clause;
    EXPECT_NE(clause.find("\"ABC\""), std::string::npos) << clause;
}

// Bad input: the clause after a broken operand is read, a missing period
// never eats the next report description, and long lists stay in their
// records.
TEST_F(Operands, BrokenOperandsAndLongLists) {
    for (const char* tail : {"SOURCE A +", "SUM X UPON", "FUNCTION F (X", "PRESENT WHEN X ="}) {
        Outcome r = ybrw_dump(program(cf_report({std::string("05 COLUMN 1 PIC 9 ") + tail, "RD OTHER PAGE 20.",
                                                 "01 TYPE DE LINE PLUS 1."})));
        EXPECT_EQ(field_of(r.out, "reports[2].report_name"), "\"OTHER\"") << tail << "\n" << r.out << r.err;
        EXPECT_EQ(field_of(r.out, "reports[2].page_limit"), "20") << tail;
    }
    std::string long_expression = "05 COLUMN 1 PIC 9 SOURCE A";
    std::vector<std::string> lines = cf_report({});
    lines.push_back(long_expression);
    for (int i = 0; i < 150; ++i) lines.push_back("    + A");
    lines.back() += ".";
    Outcome expression = ybrw_dump(program(lines));
    EXPECT_EQ(field_of(expression.out, "entries[2].content_kind"), "\"7\"") << expression.err;
    std::vector<std::string> values = cf_report({"05 COLUMN 1 PIC 9 VALUE"});
    for (int i = 0; i < 1000; ++i) values.push_back("    \"" + std::to_string(i % 10) + "\"");
    values.back() += ".";
    Outcome list = ybrw_dump(program(values));
    EXPECT_EQ(field_of(list.out, "positions"), "1001") << list.err.substr(0, 300);
    EXPECT_EQ(field_of(list.out, "entries[2].content_kind"), "\"4\"");
    EXPECT_EQ(field_of(list.out, "positions[1001].place"), "\"3\"");
    Outcome subscripts = ybrw_dump(program(cf_report({"05 COLUMN 1 PIC 9 SOURCE T (1 2 3 4 5 6 7 8 9 10)."})));
    EXPECT_EQ(diagnostics(subscripts.err), (std::vector<std::string>{"15:84", "15:89"})) << subscripts.err;
}

// The diagnostics of the operand scans: a literal or identifier in error,
// a flagged reserved word or SUM inside a term's operand, a number where
// the next entry's level should follow a period, and the token accounting
// of a term whose expression goes on for more than 100 tokens.
TEST_F(Operands, ScanDiagnostics) {
    std::string tail = "05 COLUMN 1 PIC 9 SOURCE (SUM OF X)";
    for (int i = 0; i < 51; ++i) tail += i % 10 == 0 ? "\n           + A" : " + A";
    run_cases({
        {"literal in error", cf_report({"05 COLUMN 1 PIC X ERROR ALL 5."}), {{"entries[2].error", "\"0\""}},
         {"15:81", "15:89"}},
        {"flagged word in a term", cf_report({"05 COLUMN 1 PIC 9 SUM PRESENT."}),
         {{"functions[1].operand_position", "\"PRESENT\""}}, {"15:85"}},
        {"SUM inside an operand", cf_report({"05 COLUMN 1 PIC 9 SUM OF X + SUM Y."}), {}, {"15:321"}},
        {"SUM inside a FUNCTION argument", cf_report({"05 COLUMN 1 PIC 9 FUNCTION F (X + SUM Y)."}),
         {{"function_clauses[1].argument_count", "1"}}, {"15:322"}},
        {"level number after a missing period", cf_report({"05 COLUMN 1 PIC X VALUE \"A\" 05 COLUMN 3 PIC X VALUE \"B\"."}),
         {{"entries", "3"}, {"entries[2].content", "\"\"A\"\""}, {"entries[3].column", "3"}}, {"15:152"}},
        {"an expression after a number", cf_report({"05 COLUMN 1 PIC 9 5 + X."}),
         {{"entries[2].content", "\"5 + X\""}, {"entries[2].content_kind", "\"7\""}}, {}},
        {"long tail after a term", cf_report({tail + "."}), {{"entries[2].content_kind", "\"7\""}}, {"15:990"}},
    });
    Outcome first_level = ybrw_dump_with(
        program(cf_report({"05 COLUMN 1 PIC 9 SOURCE X + 1.", "05 COLUMN 9 PIC 9 COUNT OF X."}, "DE")), {}, "1010");
    EXPECT_EQ(diagnostics(first_level.err), (std::vector<std::string>{"15:190", "16:190", "16:190"}))
        << first_level.err;
    EXPECT_NE(first_level.err.find("190 SUM NOT IN TYPE CF"), std::string::npos) << first_level.err;
}

// A report program with PAGE-COUNTER, control headings and footings with
// SUM and RESET, GROUP INDICATE, CF FINAL with UPON, PF and RF, as cobc
// runs it: its tables, field by field.
TEST_F(Operands, GoldenDumpOfTotals) {
    fs::path golden = fs::path(QV_SOURCE_DIR) / "tests" / "precompiler_analysis" / "golden";
    const std::string source = qvtest::read_file(golden / "totals.cob");
    Outcome r = ybrw_dump(source, "2000");
    EXPECT_EQ(diagnostics(r.err), (std::vector<std::string>{"17:213"})) << r.err;
    EXPECT_EQ(r.out, qvtest::read_file(golden / "totals.dump"));
    qvtest::write_file(dir / "TOTALS.cob", source);
    std::string messages;
    EXPECT_TRUE(cobc_accepts("TOTALS.cob", &messages)) << messages;
}

}  // namespace
}  // namespace ybrw::analysis::test
