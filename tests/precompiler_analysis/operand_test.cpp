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
    void run_cases(const std::vector<Case>& cases, const std::vector<std::string>& extra = {}) {
        for (const Case& c : cases) {
            Outcome r = ybrw_dump_with(program(c.rd), extra);
            for (const auto& [field, value] : c.fields) {
                const std::string found = field_of(r.out, field);
                if (value.rfind("~", 0) == 0)  // "~text": the field holds the text
                    EXPECT_NE(found.find(value.substr(1)), std::string::npos) << c.name << ": " << field << "\n" << r.out;
                else
                    EXPECT_EQ(found, value) << c.name << ": " << field << "\n" << r.out;
            }
            EXPECT_EQ(diagnostics(r.err), c.diagnostics) << c.name << "\n" << r.err;
        }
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
         {{"header.generated_code_text", "~USING ? L ( 1 : 2 ) ? X ?"}},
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
                                   "FD P REPORT R.", "REPORT SECTION.", "RD R STYLE S1 WHEN X = 1 AND"}));
    EXPECT_EQ(field_of(end.out, "styles[1].condition"), "\"X = 1 AND\"") << end.out << end.err;
}

}  // namespace
}  // namespace ybrw::analysis::test
