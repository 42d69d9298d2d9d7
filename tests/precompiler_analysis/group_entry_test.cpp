// The report group entries through ybrw and the table dump: one table of
// cases per clause family (the records each leaves and the diagnostics it
// gives, by line and number), the entry frame (entry end, group start, the
// FILLER rule), sources that break off inside an entry, and cobc's own view
// of the standard forms as the oracle.
#include <future>

#include "tests/precompiler_analysis/ybrw_run.h"

namespace ybrw::analysis::test {
namespace {

// The report description used unless a case gives its own (line 14).
constexpr const char* kRd = "RD R CONTROLS FINAL A B PAGE 60 HEADING 2 LINE LIMIT 132.";

// A program with one report R on file PRT; the RD is line 14, the group
// entries begin at line 15, one source line each.
std::string group_program(const std::vector<std::string>& groups, const std::string& rd = kRd) {
    std::string text = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. G1.", "ENVIRONMENT DIVISION.",
                              "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT PRT ASSIGN TO \"out.txt\".",
                              "DATA DIVISION.", "FILE SECTION.", "FD PRT REPORT IS R.", "WORKING-STORAGE SECTION.",
                              "01 A PIC 9(4). 01 B PIC 9(4). 01 N PIC 99.", "01 C PIC X(80). 01 I PIC 99.",
                              "REPORT SECTION.", rd});
    for (const std::string& line : groups) {
        // Fixed format: the program text ends at column 72.
        if (line.size() > 65) ADD_FAILURE() << "line too long for fixed format: " << line;
        text += "       " + line + "\n";
    }
    return text + fixed({"PROCEDURE DIVISION.", "    STOP RUN."});
}

struct Case {
    const char* name;
    std::vector<std::string> groups;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> diagnostics;  // "line:number", in order
    std::string rd = kRd;
    // cobc accepts the source, yet the entry is in error here (noted in
    // docs/decisions/09-scanning-and-analysis.md).
    bool cobc_differs = false;
};

class GroupEntries : public YbrwRun {
protected:
    // Each case: its records and diagnostics (at the second level of the
    // report writer, component S on); and cobc's view as the oracle: a source
    // that cobc -fsyntax-only accepts gets no error under the default
    // components, unless the case says it differs.
    void run_cases(const std::vector<Case>& cases, const std::string& components = "2010") {
        std::vector<std::future<bool>> accepted;
        for (size_t i = 0; i < cases.size(); ++i)
            accepted.push_back(cobc_view(cases[i], "C" + std::to_string(i) + ".cob"));
        for (size_t i = 0; i < cases.size(); ++i) check(cases[i], accepted[i], components);
    }
    // cobc -fsyntax-only on the case's source as `file`, started at once
    // (the dump's chain made before): whether cobc accepts it.
    std::future<bool> cobc_view(const Case& c, const std::string& file) {
        dump_chain();
        qvtest::write_file(dir / file, group_program(c.groups, c.rd));
        return std::async(std::launch::async, [this, file] {
            return qvtest::run({"/usr/bin/cobc", "-fsyntax-only", file}, {}, dir.path()).exit_code == 0;
        });
    }
    void check(const Case& c, std::future<bool>& cobc_accepts, const std::string& components = "2010") {
        std::string source = group_program(c.groups, c.rd);
        Outcome r = ybrw_dump(source, components);
        for (const auto& [field, value] : c.fields)
            EXPECT_EQ(field_of(r.out, field), value) << c.name << ": " << field;
        EXPECT_EQ(diagnostics(r.err), c.diagnostics) << c.name << "\n" << r.err;
        const bool accepted = cobc_accepts.get();
        if (!accepted || components != "2010") return;
        Outcome standard = ybrw_dump(source, "2000");
        bool errors = standard.err.find(": error: ") != std::string::npos;
        EXPECT_EQ(errors, c.cobc_differs) << c.name << ": cobc accepts it\n" << standard.err;
    }
};

constexpr const char* kItem = "   05 COLUMN 1 PIC X VALUE \"A\".";
const std::string kDetail = "01 TYPE DE LINE PLUS 1.";

// One case of a clause family as a test of its own: cobc's view of its
// source beside ybrw's records and diagnostics.
class GroupClauseCase : public GroupEntries, public ::testing::WithParamInterface<Case> {
protected:
    void check_case() {
        std::future<bool> accepted = cobc_view(GetParam(), "C.cob");
        check(GetParam(), accepted);
    }
};

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return test_name_of(info.param.name); }

const Case kTypeClauseCases[] = {
    {"TYPE IS DETAIL", {"01 TYPE IS DETAIL LINE PLUS 1.", kItem},
     {{"groups[1].group_type", "1"}, {"groups[1].control_level", "0"}, {"reports[1].first_group", "1"}},
     {}},
    {"type word alone", {"01 DE LINE PLUS 1.", kItem}, {{"groups[1].group_type", "1"}}, {}},
    {"long forms", {"01 TYPE PAGE HEADING LINE 3.", kItem, "01 TYPE REPORT FOOTING LINE PLUS 1.", kItem},
     {{"groups[1].group_type", "4"}, {"groups[2].group_type", "7"}, {"groups[1].next_group", "2"},
      {"groups[2].first_entry", "3"}},
     {}},
    {"CF without control in a report without CONTROL", {"01 TYPE CF LINE PLUS 1.", kItem},
     {{"controls[1].cf_group", "1"}, {"groups[1].control_level", "1"}, {"groups[1].cf_controls", "0"},
      {"reports[1].cf_groups", "1"}},
     {},
     "RD R PAGE 60 LINE LIMIT 132."},
    {"CF ALL with FINAL", {"01 TYPE CF ALL LINE PLUS 1.", kItem},
     {{"controls[1].cf_group", "1"}, {"controls[2].cf_group", "1"}, {"controls[3].cf_group", "1"},
      {"controls[1].multiple_cf_place", "1"}, {"controls[3].multiple_cf_place", "3"},
      {"groups[1].cf_controls", "3"}, {"groups[1].control_level", "1"}, {"reports[1].cf_groups", "3"},
      {"header.flags", "\"0000000000000000000000010000\""}},
     {}},
    {"CF without ALL", {"01 TYPE CF LINE PLUS 1.", kItem},
     {{"controls[1].cf_group", "1"}, {"controls[3].cf_group", "1"}, {"groups[1].cf_controls", "3"}},
     {"15:288"}, kRd, true},
    {"CH without a name", {"01 TYPE CH LINE PLUS 1.", kItem},
     {{"controls[3].ch_group", "1"}, {"controls[2].ch_group", "0"}, {"groups[1].control_level", "3"}},
     {"15:235"}, kRd, true},
    {"CF ALL without FINAL", {"01 TYPE CF ALL LINE PLUS 1.", kItem},
     {{"controls[1].cf_group", "0"}, {"controls[2].cf_group", "1"}, {"controls[3].cf_group", "1"},
      {"groups[1].cf_controls", "2"}, {"groups[1].control_level", "2"}},
     {},
     "RD R CONTROLS A B PAGE 60 LINE LIMIT 132."},
    {"CF for two named controls", {"01 TYPE CF A B LINE PLUS 1.", kItem},
     {{"controls[2].cf_group", "1"}, {"controls[3].cf_group", "1"}, {"controls[2].multiple_cf_place", "1"},
      {"controls[3].multiple_cf_place", "2"}, {"groups[1].cf_controls", "2"}, {"groups[1].control_level", "3"}},
     {}},
    {"CH FOR A OR PAGE", {"01 TYPE CH FOR A OR PAGE LINE PLUS 1.", kItem},
     {{"controls[2].ch_group", "1"}, {"groups[1].control_level", "-2"}, {"reports[1].page_control_level", "2"},
      {"header.flags", "\"0000000000000010000000000000\""}},
     {}},
    {"CH FOR PAGE", {"01 TYPE CH FOR PAGE LINE PLUS 1.", kItem},
     {{"controls[1].ch_group", "1"}, {"groups[1].control_level", "-1"}}, {}},
    {"CF OR PAGE", {"01 TYPE CF A OR PAGE LINE PLUS 1.", kItem}, {{"groups[1].control_level", "2"}}, {"15:346"}, kRd, true},
    {"second CH for a control", {"01 TYPE CH A LINE PLUS 1.", kItem, "01 TYPE CH A LINE PLUS 1.", kItem},
     {{"controls[2].ch_group", "1"}, {"groups[2].group_type", "2"}}, {"17:50"}, kRd, true},
    {"TYPE below level 01", {"01 TYPE DE LINE PLUS 1.", "   05 TYPE PH COLUMN 1 PIC X VALUE \"A\"."},
     {{"groups[1].group_type", "1"}}, {"16:45"}, kRd, true},
    {"no type word", {"01 TYPE LINE PLUS 1.", kItem}, {{"groups[1].group_type", "0"}}, {"15:43"}},
    {"TYPE twice", {"01 TYPE DE TYPE PH LINE 3.", kItem}, {{"groups[1].group_type", "4"}}, {"15:22"}},
    {"no such control", {"01 TYPE CH X LINE PLUS 1.", kItem}, {{"groups[1].group_type", "0"}}, {"15:49"}},
    {"PAGE without PAGE clause", {"01 TYPE CH FOR PAGE LINE PLUS 1.", kItem}, {{"controls[1].ch_group", "1"}},
     {"14:213", "15:239"}, "RD R."},
};

class TypeClause : public GroupClauseCase {};

TEST_P(TypeClause, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, TypeClause, ::testing::ValuesIn(kTypeClauseCases), case_name);

TEST_F(GroupEntries, TypeWordsAreRefusedAtTheFirstLevel) {
    run_cases({{"type word alone", {"01 DE LINE PLUS 1.", kItem}, {{"groups[1].group_type", "1"}}, {"15:190"}},
               // The refused MULTIPLE CF leaves the group without type: IMPLIED TYPE follows.
               {"CF ALL", {"01 TYPE CF ALL LINE PLUS 1.", kItem}, {{"groups[1].group_type", "0"}},
                {"15:190", "15:190", "15:190"}},
               {"no TYPE at all", {"01 LINE PLUS 1.", kItem}, {{"groups[1].group_type", "0"}}, {"15:190"}}},
              "1010");
}

const Case kLineClauseCases[] = {
    {"absolute", {"01 TYPE DE.", "   05 LINE 5 COLUMN 1 PIC X VALUE \"A\"."},
     {{"lines[1].line_value", "5"}, {"lines[1].line_kind", "\"2\""}, {"entries[2].line_entry", "1"}}, {}},
    {"alone", {"01 TYPE DE LINE.", kItem}, {{"lines[1].line_value", "1"}, {"lines[1].line_kind", "\"1\""}}, {}},
    {"list", {"01 TYPE DE LINES ARE 5 7 PLUS 2.", kItem},
     {{"lines[1].line_value", "1"}, {"lines[1].value_count", "3"}, {"positions[2].value", "5"},
      {"positions[2].kind", "\"2\""}, {"positions[2].place", "\"1\""}, {"positions[3].value", "7"},
      {"positions[3].place", "\"2\""}, {"positions[4].value", "2"}, {"positions[4].kind", "\"1\""},
      {"positions[4].place", "\"3\""}, {"repetitions", "1"}},
     {}},
    {"list on the next page", {"01 TYPE DE LINES 5 7 ON NEXT PAGE.", kItem},
     {{"positions[2].kind", "\"4\""}, {"positions[3].kind", "\"2\""}}, {}},
    {"PLUS ZERO", {"01 TYPE DE LINE PLUS ZERO.", kItem},
     {{"lines[1].line_value", "0"}, {"lines[1].line_kind", "\"1\""}}, {}},
    {"absolute without PAGE", {"01 TYPE DE LINE 3.", kItem},
     {{"lines[1].line_value", "3"}, {"lines[1].line_kind", "\"1\""}}, {"14:213", "15:54"}, "RD R.", true},
    {"ON NEXT PAGE above HEADING", {"01 TYPE DE LINE 1 ON NEXT PAGE.", kItem}, {{"lines[1].line_kind", "\"4\""}},
     {"15:60"}, kRd, true},
    {"NEXT PAGE", {"01 TYPE DE LINE NEXT PAGE.", kItem}, {{"lines[1].line_kind", "\"7\""}}, {}},
    {"PLUS n NEXT PAGE", {"01 TYPE DE LINE PLUS 2 NEXT PAGE.", kItem}, {{"lines[1].line_kind", "\"7\""}},
     {"15:58"}, kRd, true},
    {"NEXT PAGE without PAGE", {"01 TYPE DE LINE NEXT PAGE.", kItem}, {{"lines[1].line_kind", "\"1\""}},
     {"14:213", "15:56"}, "RD R.", true},
    {"NEXT GROUP after LINE", {"01 TYPE DE LINE 5 NEXT GROUP PLUS 2.", kItem},
     {{"lines[1].line_value", "5"}, {"groups[1].next_group_kind", "\"1\""}, {"groups[1].next_group_value", "2"}},
     {}},
    {"twice", {"01 TYPE DE LINE 5 LINE 7.", kItem}, {{"lines[1].line_value", "7"}}, {"15:22"}},
    {"negative", {"01 TYPE DE LINE -3.", kItem}, {{"lines[1].line_value", "0"}, {"lines[1].line_kind", "\"1\""}},
     {"15:55"}},
};

class LineClause : public GroupClauseCase {};

TEST_P(LineClause, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, LineClause, ::testing::ValuesIn(kLineClauseCases), case_name);

const Case kNextGroupAndGroupLimitCases[] = {
    {"absolute", {"01 TYPE DE LINE PLUS 1 NEXT GROUP 10.", kItem},
     {{"groups[1].next_group_kind", "\"2\""}, {"groups[1].next_group_value", "10"}}, {}},
    {"NEXT PAGE", {"01 TYPE DE LINE PLUS 1 NEXT GROUP NEXT PAGE.", kItem},
     {{"groups[1].next_group_kind", "\"4\""}, {"groups[1].next_group_value", "0"}}, {}},
    {"PLUS 0", {"01 TYPE DE LINE PLUS 1 NEXT GROUP PLUS 0.", kItem}, {{"groups[1].next_group_kind", "\"0\""}},
     {"15:71"}, kRd, true},
    {"negative", {"01 TYPE DE LINE PLUS 1 NEXT GROUP -3.", kItem}, {{"groups[1].next_group_kind", "\"0\""}},
     {"15:71"}},
    {"below level 01", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 PIC X VALUE \"A\" NEXT GROUP 10."},
     {{"groups[1].next_group_kind", "\"0\""}}, {"16:45"}, kRd, true},
    {"in a PAGE HEADING", {"01 TYPE PH LINE 3 NEXT GROUP PLUS 2.", kItem}, {{"groups[1].next_group_kind", "\"0\""}},
     {"15:115"}, kRd, true},
    {"absolute without PAGE", {"01 TYPE DE LINE PLUS 1 NEXT GROUP 10.", kItem},
     {{"groups[1].next_group_kind", "\"1\""}}, {"14:213", "15:74"}, "RD R.", true},
    {"NEXT BODY GROUP in a CONTROL FOOTING", {"01 TYPE CF A LINE PLUS 1 NEXT BODY GROUP PLUS 2.", kItem},
     {{"groups[1].next_group_kind", "\"1\""}}, {"15:348"}},
    {"NEXT DETAIL OR CH GROUP in a CONTROL FOOTING", {"01 TYPE CF A LINE PLUS 1 NEXT DE OR CH GROUP 2.", kItem},
     {{"groups[1].next_group_kind", "\"2\""}}, {}},
    {"GROUP LIMIT", {"01 TYPE DE LINE PLUS 1 GROUP LIMIT IS 40.", kItem},
     {{"groups[1].group_limit", "40"}, {"groups[1].group_limit_given", "\"1\""}}, {}},
    {"GROUP LIMIT 0", {"01 TYPE DE LINE PLUS 1 GROUP LIMIT 0.", kItem}, {{"groups[1].group_limit_given", "\"0\""}},
     {"15:82"}},
    {"GROUP LIMIT below level 01", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 PIC X VALUE \"A\" GROUP LIMIT 9."},
     {{"groups[1].group_limit_given", "\"0\""}}, {"16:45"}},
    {"GROUP LIMIT without PAGE", {"01 TYPE DE LINE PLUS 1 GROUP LIMIT 9.", kItem},
     {{"groups[1].group_limit_given", "\"0\""}}, {"14:213", "15:352"}, "RD R."},
    {"GROUP LIMIT twice", {"01 TYPE DE LINE PLUS 1 GROUP LIMIT 9 GROUP LIMIT 12.", kItem},
     {{"groups[1].group_limit", "9"}}, {"15:22"}},
};

class NextGroupAndGroupLimit : public GroupClauseCase {};

TEST_P(NextGroupAndGroupLimit, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, NextGroupAndGroupLimit, ::testing::ValuesIn(kNextGroupAndGroupLimitCases), case_name);

// An elementary entry of the DETAIL group with `clause` in front of its PICTURE.
std::string column_item(const std::string& clause) { return "   05 " + clause + " PIC X VALUE \"A\"."; }

const Case kColumnClauseCases[] = {
    {"absolute", {kDetail, column_item("COLUMN 10")},
     {{"entries[2].column", "10"}, {"entries[2].column_kind", "\"2\""}}, {}},
    {"alone", {kDetail, column_item("COLUMN")}, {{"entries[2].column", "1"}, {"entries[2].column_kind", "\"1\""}}, {}},
    {"COL", {kDetail, column_item("COL 10")}, {{"entries[2].column", "10"}}, {}},
    {"CENTER", {kDetail, column_item("COLUMN CENTER 40")}, {{"entries[2].column_kind", "\"7\""}}, {}},
    {"slash R", {kDetail, column_item("COLUMN / R 80")}, {{"entries[2].column_kind", "\"8\""}}, {}},
    {"RIGHT with PLUS", {kDetail, column_item("COLUMN RIGHT PLUS 2")}, {{"entries[2].column_kind", "\"1\""}},
     {"16:349"}, kRd, true},
    {"list", {kDetail, column_item("COLUMNS 5 20 35")},
     {{"entries[2].column_count", "3"}, {"positions[2].value", "5"}, {"positions[4].place", "\"3\""},
      {"entries[2].repetition_entry", "1"}},
     {}},
    {"right-aligned list", {kDetail, column_item("COLUMNS RIGHT 10 20")},
     {{"entries[2].column_kind", "\"8\""}, {"positions[3].kind", "\"8\""}}, {}},
    {"0", {kDetail, column_item("COLUMN 0")}, {{"entries[2].column_kind", "\"0\""}}, {"16:66", "16:201"}},
    {"10000", {kDetail, column_item("COLUMN 10000")}, {{"entries[2].column", "0"}}, {"16:66", "16:201"}, kRd, true},
    {"twice", {kDetail, column_item("COLUMN 3 COLUMN 9")}, {{"entries[2].column", "9"}}, {"16:22"}},
    {"slash X", {kDetail, column_item("COLUMN / X 9")}, {{"entries[2].column_kind", "\"0\""}}, {"16:341", "16:201"}},
};

class ColumnClause : public GroupClauseCase {};

TEST_P(ColumnClause, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, ColumnClause, ::testing::ValuesIn(kColumnClauseCases), case_name);

const Case kWrapAndRepetitionsCases[] = {
    {"WITH NO WRAP", {kDetail, "   05 COLUMN 1 PIC X(8) SOURCE C WITH NO WRAP."}, {{"entries[2].wrap", "\"1\""}}, {}},
    {"NO WRAP", {kDetail, "   05 COLUMN 1 PIC X(8) SOURCE C NO WRAP."}, {{"entries[2].wrap", "\"1\""}}, {}},
    {"WRAP values on the line",
     {kDetail, "   05 LINE PLUS 1 COLUMN 1 PIC X(8) SOURCE C", "      WRAP AFTER COLUMN 60 TO 10 STEP 2 LINES."},
     {{"entries[2].wrap", "\"2\""}, {"lines[2].wrap_after", "60"}, {"lines[2].wrap_to", "10"},
      {"lines[2].wrap_step", "2"}, {"groups[1].wrap_values", "\"1\""},
      {"header.flags", "\"0000000000000000000000001000\""}},
     {}},
    {"WRAP alone", {kDetail, "   05 LINE PLUS 1 COLUMN 1 PIC X(8) SOURCE C WRAP."},
     {{"lines[2].wrap_after", "132"}, {"lines[2].wrap_to", "1"}, {"lines[2].wrap_step", "1"}}, {}},
    {"WRAP in force", {"01 TYPE DE LINE PLUS 1 WRAP.", "   05 COLUMN 1 PIC X(8) SOURCE C WRAP."}, {}, {"16:381"}},
    {"WRAP STEP 0", {kDetail, "   05 COLUMN 1 PIC X(8) SOURCE C WRAP STEP 0."}, {}, {"16:55"}},
    {"REPEATED TIMES", {"01 TYPE DE LINE PLUS 1 REPEATED 3 TIMES.", kItem},
     {{"groups[1].repeated_count", "3"}, {"groups[1].repeated_width", "-1"}}, {}},
    {"REPEATED EVERY", {"01 TYPE DE LINE PLUS 1 REPEATED EVERY 40 COLUMNS.", kItem},
     {{"groups[1].repeated_count", "0"}, {"groups[1].repeated_width", "40"}}, {}},
    {"REPEATED both", {"01 TYPE DE LINE PLUS 1 REPEATED 3 TIMES WIDTH 40.", kItem},
     {{"groups[1].repeated_count", "3"}, {"groups[1].repeated_width", "40"}}, {}},
    {"REPEATED 0", {"01 TYPE DE LINE PLUS 1 REPEATED 0.", kItem}, {{"groups[1].repeated_count", "0"}}, {"15:241"}},
    {"REPEATED EVERY -4", {"01 TYPE DE LINE PLUS 1 REPEATED EVERY -4.", kItem},
     {{"groups[1].repeated_width", "0"}}, {"15:241"}},
    {"REPEATED -X", {"01 TYPE DE LINE PLUS 1 REPEATED -X.", kItem}, {{"groups[1].repeated_count", "0"}},
     {"15:241"}},
    {"REPEATED below level 01", {kDetail, "   05 COLUMN 1 PIC X VALUE \"A\" REPEATED 2."}, {}, {"16:45"}},
    {"STEP LINES", {kDetail, "   05 COLUMN 1 PIC X VALUE \"A\" OCCURS 3 STEP 3 LINES."},
     {{"repetitions[1].step", "3"}, {"repetitions[1].step_unit", "\"1\""}}, {}},
    {"STEP before a LINE clause", {kDetail, "   05 COLUMN 1 PIC X VALUE \"A\" OCCURS 3 STEP 3 LINE 5."},
     {{"repetitions[1].step_unit", "\"0\""}, {"lines[2].line_value", "5"}}, {}},
    {"DEPTH in COLUMNS", {kDetail, "   05 COLUMN 1 PIC X VALUE \"A\" OCCURS 3 DEPTH 4 COLUMNS."},
     {{"repetitions[1].step_unit", "\"1\""}}, {"16:307"}},
    {"STEP 0", {kDetail, "   05 COLUMN 1 PIC X VALUE \"A\" OCCURS 3 STEP 0."}, {}, {"16:340", "16:201"}, kRd, true},
    {"VARYING", {kDetail, "   05 COLUMN 1 PIC 99 SOURCE K OCCURS 3", "      VARYING K FROM 1 BY 2, M."},
     {{"repetitions[1].varying_text", "\"K 1 1\""}}, {}},
    {"VARYING on itself", {kDetail, "   05 COLUMN 1 PIC 99 SOURCE K OCCURS 3", "      VARYING K FROM K."}, {}, {"17:326"}},
    // The report writer declares its counters: a data item of the program
    // by that name would be ambiguous.
    {"VARYING a data item", {kDetail, "   05 COLUMN 1 PIC 99 SOURCE A OCCURS 3", "      VARYING I."}, {}, {"17:328"}},
    {"VARYING without an item", {kDetail, "   05 COLUMN 1 PIC 99 SOURCE I OCCURS 3", "      VARYING."}, {}, {"17:21"}},
};

class WrapAndRepetitions : public GroupClauseCase {};

TEST_P(WrapAndRepetitions, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, WrapAndRepetitions, ::testing::ValuesIn(kWrapAndRepetitionsCases), case_name);

// An elementary entry of the DETAIL group with `clause` after its SOURCE.
std::string data_item(const std::string& clause) { return "   05 COLUMN 1 PIC 9(4) SOURCE A " + clause + "."; }

const Case kDataClausesCases[] = {
    {"USAGE DISPLAY", {kDetail, data_item("USAGE IS DISPLAY")}, {{"entries[2].display1", "\"0\""}}, {}},
    {"USAGE DISPLAY-1", {kDetail, data_item("USAGE DISPLAY-1")}, {{"entries[2].display1", "\"1\""}}, {}},
    {"USAGE COMP", {kDetail, data_item("USAGE COMP")}, {}, {"16:2", "16:201"}},
    {"SIGN LEADING SEPARATE", {kDetail, data_item("SIGN LEADING SEPARATE CHARACTER")},
     {{"entries[2].sign", "\"3\""}}, {}},
    {"SIGN TRAILING", {kDetail, data_item("SIGN IS TRAILING")}, {{"entries[2].sign", "\"2\""}}, {}},
    {"sign characters", {kDetail, data_item("SIGN LEADING \"+\" TRAILING \"-\"")},
     {{"entries[2].sign", "\"5\""}, {"entries[2].leading_sign", "\"+\""}, {"entries[2].trailing_sign", "\"-\""}}, {}},
    {"SIGN in error", {kDetail, data_item("SIGN IS X")}, {{"entries[2].sign", "\"0\""}}, {"16:171"}},
    {"BLANK WHEN ZEROES", {kDetail, data_item("BLANK WHEN ZEROES")}, {{"entries[2].value_form", "\"2\""}}, {}},
    // ZEROS is left for the next clause: a literal without VALUE, a second content.
    {"BLANK ZEROS", {kDetail, data_item("BLANK ZEROS")}, {{"entries[2].value_form", "\"0\""}}, {"16:9", "16:215"},
     kRd, true},
    {"BLANK twice", {kDetail, data_item("BLANK ZERO BLANK WHEN ZERO")}, {}, {"16:22"}},
    {"JUSTIFIED alone means RIGHT", {kDetail, data_item("JUSTIFIED")}, {{"entries[2].justified", "\"1\""}}, {}},
    {"JUST LEFT", {kDetail, data_item("JUST LEFT")}, {{"entries[2].justified", "\"0\""}}, {}},
    {"PICTURE twice", {kDetail, data_item("PIC 9")}, {{"entries[2].picture", "\"9\""}}, {"16:22"}},
    {"picture over 32", {kDetail, "   05 COLUMN 1 PIC XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX SOURCE C."}, {}, {"16:76"},
     kRd, true},
    {"OCCURS", {kDetail, data_item("OCCURS 4 TIMES")},
     {{"repetitions[1].occurs_maximum", "4"}, {"repetitions[1].occurs_minimum", "4"}}, {}},
    {"OCCURS TO below", {kDetail, data_item("OCCURS 5 TO 3 TIMES")},
     {{"repetitions[1].occurs_maximum", "5"}, {"repetitions[1].occurs_minimum", "5"}}, {"16:221"}},
    {"OCCURS range without DEPENDING", {kDetail, data_item("OCCURS 2 TO 5")}, {{"repetitions[1].occurs_minimum", "5"}},
     {"16:225"}},
    {"OCCURS DEPENDING", {kDetail, data_item("OCCURS 10 DEPENDING ON N")},
     {{"repetitions[1].occurs_maximum", "10"}, {"repetitions[1].occurs_minimum", "0"},
      {"repetitions[1].depending_item", "\"N\""}, {"repetitions[1].depending_kind", "\"6\""}},
     {}},
    {"OCCURS 0", {kDetail, data_item("OCCURS 0")}, {{"repetitions", "0"}}, {"16:223", "16:201"}, kRd, true},
    {"OCCURS word", {kDetail, data_item("OCCURS X")}, {}, {"16:220", "16:201"}},
    {"REDEFINES", {kDetail, data_item("REDEFINES X")}, {}, {"16:13", "16:201"}},
    {"SYNC", {kDetail, data_item("SYNC")}, {}, {"16:13", "16:201"}},
    {"not here", {kDetail, data_item("ALLOW")}, {}, {"16:2", "16:201"}},
    {"second content", {kDetail, data_item("VALUE \"X\"")}, {{"entries[2].content", "\"A\""}}, {"16:215"}, kRd, true},
    {"STYLE", {kDetail, data_item("STYLE BOLD")}, {{"entries[2].style_entry", "1"}, {"styles", "1"}}, {}},
    {"national VALUE", {kDetail, "   05 COLUMN 1 PIC N(2) VALUE N\"AB\"."}, {{"entries[2].display1", "\"1\""}}, {}},
    {"national entry, VALUE not national", {kDetail, "   05 COLUMN 1 PIC N(2) USAGE DISPLAY-1 VALUE \"AB\"."},
     {{"entries[2].display1", "\"1\""}}, {"16:173"}},
    {"national and other VALUE literals", {kDetail, "   05 COLUMN 1 PIC N(2) VALUE N\"AB\" \"CD\"."},
     {{"entries[2].display1", "\"1\""}}, {"16:173"}},
};

class DataClauses : public GroupClauseCase {};

TEST_P(DataClauses, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, DataClauses, ::testing::ValuesIn(kDataClausesCases), case_name);

// An operand written without SOURCE is held back until the entry ends; a
// second one after another clause finds no place (218, at the line being
// read), and the entry goes on reading its source after the diagnostic.
TEST_F(GroupEntries, HeldBackOperands) {
    const std::string de = "01 TYPE DE LINE PLUS 1.";
    const std::string next = "   05 COLUMN 9 PIC X VALUE \"Z\".";
    run_cases({
        {"one held back", {de, "   05 COLUMN 1 PIC X(4) A JUST.", next},
         {{"entries[2].content", "\"A\""}, {"entries[2].content_kind", "\"6\""}, {"entries[2].justified", "\"1\""}},
         {}},
        {"a second after a clause", {de, "   05 COLUMN 1 PIC X(4) A JUST B", "      BLANK ZERO.", next},
         {{"entries[2].content", "\"B\""}, {"entries[2].justified", "\"1\""}, {"entries[2].value_form", "\"2\""},
          {"entries[3].column", "9"}, {"entries[3].content", "\"\"Z\"\""}},
         {"16:218"}},
        {"the second on the next line", {de, "   05 COLUMN 1 PIC X(4) A JUST", "      B BLANK ZERO.", next},
         {{"entries[2].content", "\"B\""}, {"entries[2].value_form", "\"2\""}, {"entries[3].column", "9"}},
         {"17:218"}},
        {"held back after a VALUE", {de, "   05 COLUMN 1 PIC X(4) VALUE \"AB\" JUST A.", next},
         {{"entries[2].content", "\"\"AB\"\""}, {"entries[2].content_kind", "\"1\""}, {"entries[3].column", "9"}},
         {"16:218"}},
        // Sized like a SOURCE: without PICTURE the entry has no size.
        {"without a size", {de, "   05 COLUMN 1 A.", next}, {{"entries[2].content_kind", "\"0\""}}, {"16:110"}},
        // A group entry prints no operand of its own.
        {"on a group entry", {"01 TYPE DE.", "   05 LINE PLUS 1 A.", "      10 COLUMN 1 PIC X VALUE \"Z\"."},
         {{"entries[2].content_kind", "\"0\""}, {"entries[3].content", "\"\"Z\"\""}}, {"16:218"}},
    });
}

TEST_F(GroupEntries, MultiplePage) {
    run_cases({
        {"MULTIPLE PAGE", {"01 TYPE DE LINE PLUS 1 MULTIPLE PAGE.", kItem}, {{"entries[1].multiple_page", "\"2\""}}, {}},
        {"NO MULTIPLE PAGE at level 05", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 PIC X VALUE \"A\" NO MULTIPLE PAGE."},
         {{"entries[2].multiple_page", "\"1\""}}, {}},
        {"MULTIPLE PAGE at level 05", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 PIC X VALUE \"A\" MULTIPLE PAGE."},
         {{"entries[2].multiple_page", "\"2\""}}, {"16:45"}},
        {"in a PAGE HEADING", {"01 TYPE PH LINE 3 MULTIPLE PAGE.", kItem}, {{"entries[1].multiple_page", "\"0\""}},
         {"15:350"}, kRd, true},
        {"without PAGE", {"01 TYPE DE LINE PLUS 1 MULTIPLE PAGE.", kItem}, {{"entries[1].multiple_page", "\"0\""}},
         {"14:213", "15:352"}, "RD R."},
        {"NO and another word", {"01 TYPE DE LINE PLUS 1 NO SUCH.", kItem}, {}, {"15:9", "15:9", "15:218"}},
    });
}

// An EDI report (FORMAT clause) has no lines, columns or group placement.
TEST_F(GroupEntries, EdiReports) {
    const std::string edi = "RD R FORMAT EDI STANDARD X12.";
    run_cases({
        {"LINE and COLUMN", {"01 TYPE DE LINE PLUS 1.", kItem}, {}, {"14:364", "15:365", "16:365"}, edi},
        {"NEXT GROUP", {"01 TYPE DE NEXT GROUP PLUS 2.", "   05 PIC X VALUE \"A\"."},
         {{"groups[1].next_group_kind", "\"0\""}}, {"14:364", "15:361"}, edi},
        {"REPEATED", {"01 TYPE DE REPEATED 2.", "   05 PIC X VALUE \"A\"."}, {{"groups[1].repeated_count", "0"}},
         {"14:364", "15:361"}, edi},
        {"STEP", {"01 TYPE DE.", "   05 PIC X VALUE \"A\" OCCURS 2 STEP 3."}, {{"repetitions[1].step", "0"}},
         {"14:364", "16:361"}, edi},
    });
}

// The frame of an entry: its end (next level, sizes, records appended), the
// group start, the FILLER rule.
const Case kEntryEndAndGroupStartCases[] = {
    {"named and unnamed groups", {"01 HEAD TYPE PH LINE 3.", kItem, "01 TYPE DE LINE PLUS 1.", kItem},
     {{"groups[1].group_name", "\"HEAD\""}, {"groups[2].group_name", "0"}, {"entries[1].data_name", "\"HEAD\""},
      {"entries[1].next_level", "50"}, {"entries[2].next_level", "1"}, {"entries[4].next_entry", "0"},
      {"entries[4].next_level", "0"}, {"entries[3].entry_line", "17"}},
     {}},
    {"period before words", {"01 TYPE DE LINE PLUS 1. 05 COLUMN 1. PIC X VALUE \"A\"."},
     {{"entries", "2"}, {"entries[2].picture", "\"X\""}}, {"15:151"}},
    {"no size", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 SOURCE C."}, {{"entries[2].content_kind", "\"0\""}},
     {"16:110"}, kRd, true},
    {"nothing to print", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 PIC X."}, {}, {"16:89"}, kRd, true},
    {"size from the VALUE", {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 1 VALUE \"ABC\"."},
     {{"entries[2].longest_literal", "3"}, {"entries[2].shortest_literal", "3"}}, {}},
    {"FILLER takes over an entry without size",
     {"01 TYPE DE LINE PLUS 1.", "   05 COLUMN 10.", "   05 FILLER PIC X VALUE \"A\"."},
     {{"entries", "2"}, {"entries[2].column", "10"}, {"entries[2].picture", "\"X\""}}, {}},
    // A level-01 entry is never taken over: its group is filed already.
    {"FILLER after a level-01 entry without size",
     {"01 TYPE DE LINE PLUS 1 COLUMN 5.", "01 FILLER TYPE DE LINE PLUS 1.", kItem},
     {{"entries", "3"}, {"groups", "2"}, {"groups[2].first_entry", "2"}}, {}},
    {"FILLER takes over an entry with a LINE",
     {"01 TYPE DE.", "   05 LINE PLUS 2 COLUMN 10.", "   05 FILLER PIC X VALUE \"A\"."},
     {{"entries", "2"}, {"lines", "1"}, {"entries[2].line_entry", "1"}, {"lines[1].line_value", "2"},
      {"entries[2].picture", "\"X\""}},
     {}},
    {"FILLER after an entry with size", {"01 TYPE DE LINE PLUS 1.", kItem, "   05 FILLER COLUMN 3 PIC X VALUE \"B\"."},
     {{"entries", "3"}}, {}},
    {"group item", {"01 TYPE DE LINE PLUS 1.", "   05 LINE PLUS 1.", "      10 COLUMN 1 PIC X VALUE \"A\"."},
     {{"entries[2].next_level", "100"}, {"entries[2].line_entry", "2"}}, {}},
    {"not in a group entry", {"01 TYPE DE LINE PLUS 1 PAGE.", kItem}, {}, {"15:2", "15:201"}},
};

class EntryEndAndGroupStart : public GroupClauseCase {};

TEST_P(EntryEndAndGroupStart, RecordsAndDiagnostics) { check_case(); }

INSTANTIATE_TEST_SUITE_P(Cases, EntryEndAndGroupStart, ::testing::ValuesIn(kEntryEndAndGroupStartCases), case_name);

// A reviewed golden dump of a realistic report (every group type, controls
// with headings and footings, PAGE-COUNTER, GROUP INDICATE, SUM with RESET,
// NEXT GROUP). cobc compiles and runs the same source with its own report
// writer, so its printed report can become the expected output of the
// later phases.
TEST_F(GroupEntries, GoldenDumpOfAReportWithGroups) {
    fs::path golden = fs::path(QV_SOURCE_DIR) / "tests" / "precompiler_analysis" / "golden";
    Outcome r = ybrw_dump(qvtest::read_file(golden / "groups.cob"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(diagnostics(r.err), std::vector<std::string>{"16:213"}) << r.err;
    EXPECT_EQ(r.out, qvtest::read_file(golden / "groups.dump"));
    qvtest::write_file(dir / "GROUPS.cob", qvtest::read_file(golden / "groups.cob"));
    EXPECT_TRUE(cobc_accepts("GROUPS.cob"));
}

// With component S a verb in area A after an entry's period ends the REPORT
// SECTION (the PROCEDURE DIVISION header is left out).
TEST_F(GroupEntries, AVerbInAreaAEndsTheReportSection) {
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. G2.", "DATA DIVISION.", "FILE SECTION.",
                                "FD PRT REPORT IS R.", "WORKING-STORAGE SECTION.", "01 C PIC X(80).", "REPORT SECTION.",
                                "RD R PAGE 60 LINE LIMIT 132.", "01 TYPE DE LINE PLUS 1.", kItem, "MOVE C TO C.",
                                "    STOP RUN."});
    Outcome r = ybrw_dump(source);
    EXPECT_EQ(diagnostics(r.err), std::vector<std::string>{}) << r.err;
    EXPECT_EQ(field_of(r.out, "entries"), "2");
    EXPECT_EQ(field_of(r.out, "entries[2].next_entry"), "0");
}

// With the trace (switch T) each group start shows its type and name, the
// name in a field of 20 characters.
TEST_F(GroupEntries, GroupStartsAreTraced) {
    Outcome r = ybrw_dump_with(group_program({"01 HEAD TYPE PH LINE 3.", kItem, "01 TYPE DE LINE PLUS 1.", kItem}),
                               {"--", "/T"});
    EXPECT_NE(r.out.find("RK:GROUP TYPE 4 NAME HEAD" + std::string(16, ' ') + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("RK:GROUP TYPE 1\n"), std::string::npos) << r.out;
}

// An OVERFLOW ... REPLACE clause of the RD is the report writer's, not a
// REPLACE statement: the input pass leaves it, the analysis reads it.
TEST_F(GroupEntries, ReplaceInAnOverflowClauseStaysInTheSource) {
    Outcome r = ybrw_dump(group_program({"01 TYPE DE LINE PLUS 1.", kItem},
                                        "RD R PAGE 60 LINE LIMIT 132 SUM OVERFLOW IS REPLACE BY 99."));
    EXPECT_EQ(diagnostics(r.err), std::vector<std::string>{}) << r.err;
    EXPECT_EQ(field_of(r.out, "reports[1].sum_overflow_literal"), "\"99\"") << r.out;
    EXPECT_EQ(field_of(r.out, "groups[1].group_type"), "1");
}

// Sources that break off inside an entry or a clause: the next RD is still
// read, the end of the source ends the phase; nothing hangs.
TEST_F(GroupEntries, BrokenOffEntries) {
    for (const std::string& broken :
         {std::string("01 TYPE CF A B"), std::string("01 TYPE DE LINE 5 7 PLUS"), std::string("01 TYPE DE COLUMN /"),
          std::string("01 TYPE DE WRAP AFTER"), std::string("01 TYPE DE VARYING I FROM"),
          std::string("01 TYPE DE LINE PLUS 1 MULTIPLE"), std::string("01 TYPE DE NEXT GROUP NEXT")}) {
        Outcome last = ybrw_dump(group_program({broken}));
        EXPECT_TRUE(last.exit_code == 0 || last.exit_code == 1) << broken << "\n" << last.err;
        Outcome next = ybrw_dump(group_program({broken, "RD R2.", "01 TYPE DE LINE PLUS 1.", kItem}, kRd));
        EXPECT_EQ(field_of(next.out, "reports[2].report_name"), "\"R2\"") << broken << "\n" << next.err;
    }
}

}  // namespace
}  // namespace ybrw::analysis::test
