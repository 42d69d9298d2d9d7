// Random report programs for the whole-program checks: a model of one
// program (its data, its report, the statements it runs), drawn from a seed,
// and the COBOL source written from the model. The expected page is worked
// out from the same model (expected_page), independently of ybrw.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rwgen {

// Deterministic draws from a seed (splitmix64), so that a seed names one
// program on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t state_;
};

// Clause combinations the generator can leave out, one switch each, so that
// a combination that meets a known fault is one line to turn off and on.
struct Switches {
    bool control_headings = true;   // CONTROL HEADING groups
    bool two_details = true;        // two DETAIL groups (sums then name their DETAIL with UPON)
    bool group_indicate = true;     // GROUP INDICATE fields in DETAIL groups
    bool present_when = true;       // PRESENT WHEN on fields and lines
    bool repeated_fields = true;    // OCCURS on fields, with STEP or relative
    bool repeat_after_condition = true;  // a repeated field after a PRESENT WHEN or GROUP INDICATE field
    bool relative_repeat_present = true;  // a repeated field with COLUMN PLUS, STEP and PRESENT WHEN
    bool varying = true;            // OCCURS ... VARYING with a subscripted SOURCE
    bool table_subscripts = true;   // SOURCE of a table item by literal and by data name
    bool rolling_sums = true;       // SUM of a lower footing's counter
    bool cross_footing = true;      // SUM of counters of the same footing
    bool reset_on = true;           // SUM ... RESET ON a higher level
    bool next_page = true;          // NEXT GROUP NEXT PAGE on a control footing
    bool control_sources = true;    // a footing printing its control's (old) value
    bool second_report = true;      // a second report on the same file
    bool shared_names = true;       // items of the same name in both reports
    bool declaratives = true;       // USE BEFORE REPORTING on a footing
    bool summary_generate = true;   // GENERATE report-name (summary reporting)
    bool presence_alternatives = true;  // SOURCE a WHEN cond SOURCE b: two operands, one entry
    bool column_lists = true;       // COLUMN c1 c2 c3 with a SOURCE list
    bool indicate_list_on_repeated_line = true;  // GROUP INDICATE on a COLUMN list on a repeated line
    bool repeated_lines = true;     // LINE PLUS n OCCURS k [VARYING R-L] in DETAIL groups
    bool two_subscripts = true;     // W-T2(R-L, R-V) and literal mixes inside two repetitions
    bool auto_varying = true;       // W-T(W-K) on a repeated line without VARYING: W-K varied and restored
};

// The items of the program a report can name, all inside W-STATE.
// W-C1..W-C3: control values (one letter); W-A, W-B: amounts (0..999);
// W-F: a flag (0..2) for presence conditions; W-K: a subscript (1..4) the
// program sets once; W-T(1..4): a table of two-digit numbers; W-T2(1..3,
// 1..3): a table of digits.
enum class Var { C1, C2, C3, A, B, F, K };
std::string var_name(Var v);

enum class Pic { Alnum, Digits, Zeros };  // X(n), 9(n), Z(n-1)9

// A condition on the flag: W-F = value.
struct Cond {
    int value = 0;
};

enum class Kind { Value, Source, Sum };

// One SUM operand: a program amount, or a counter (another SUM entry, by
// its index in Report::sums).
struct Operand {
    std::optional<Var> var;
    int counter = -1;
};

// What a SOURCE names: a program item, or an element of the table W-T by a
// literal subscript, by the program's W-K, or by the VARYING counter of the
// field (R-V) or of its line (R-L) (element = occurrence + 1); or an element
// of W-T2 by two subscripts, each a literal (1..3) or a counter (0 = R-L for
// the first, R-V for the second). W-K on a repeated line without VARYING
// is varied by the report from 1 (TableByK there).
struct SourceRef {
    enum Form { Item, TableLiteral, TableByK, TableVarying, TableLineVarying, Table2 } form = Item;
    Var var = Var::A;
    int subscript = 1;   // TableLiteral
    int first = 0, second = 0;  // Table2
};

struct Field {
    std::string name;  // data name (counters that others sum, items of both reports), or empty
    int column = 1;
    bool relative = false;  // COLUMN PLUS column
    Pic pic = Pic::Alnum;
    int width = 1;
    Kind kind = Kind::Value;
    std::string value;               // VALUE literal
    std::vector<SourceRef> sources;  // SOURCE: one, or one per occurrence (a list)
    int sum = -1;                    // Kind::Sum: index in Report::sums
    int occurs = 1, step = 0;        // OCCURS n [STEP s]; step 0 with relative columns
    std::vector<int> columns;        // COLUMN c1 c2 ...: the occurrences' columns (occurs = their count)
    bool varying = false;            // OCCURS ... VARYING R-V (then sources[0] is TableVarying)
    bool indicate = false;           // GROUP INDICATE
    std::optional<Cond> present;     // PRESENT WHEN W-F = value
    // Presence alternatives: SOURCE sources[0] WHEN W-F = when->value
    // SOURCE alternative: the first operand when the condition holds, else the
    // second.
    std::optional<Cond> when;
    std::optional<SourceRef> alternative;
};

struct Line {
    int number = 1;
    bool relative = true;  // LINE PLUS number
    int occurs = 1;        // OCCURS k: the line printed k times
    bool varying = false;  // ... VARYING R-L
    bool auto_varied = false;  // W-K subscripts on it vary with the occurrence
    std::optional<Cond> present;
    std::vector<Field> fields;
};

enum class GroupType { ReportHeading, PageHeading, ControlHeading, Detail, ControlFooting, PageFooting, ReportFooting };

struct Group {
    GroupType type = GroupType::Detail;
    int level = 0;     // controls: 0 = FINAL, 1..3 = W-C1..W-C3
    std::string name;  // DETAIL groups, footings with USE BEFORE REPORTING
    bool next_page = false;  // NEXT GROUP NEXT PAGE
    bool use_before = false; // a USE BEFORE REPORTING procedure counts its presentations
    std::vector<Line> lines;
};

// A SUM counter: its operands, the level that resets it (-1: its own
// footing's), and the DETAIL groups that add to it (UPON; empty: every one).
struct Sum {
    std::string name;  // the counter's data name
    int group = -1;  // index in Report::groups of the footing holding it
    std::vector<Operand> operands;
    int reset_level = -1;
    std::vector<int> upon;  // indices of DETAIL groups
};

struct Report {
    std::string name;
    int controls = 0;  // W-C1..W-Cn are the controls
    bool final = false;
    int page_limit = 60, heading = 1, first_detail = 3, last_detail = 50, footing = 55;
    std::vector<Group> groups;
    std::vector<Sum> sums;
};

// One input row: control letters, amounts, flag and which DETAIL group to
// GENERATE (0 or 1; or -1 for GENERATE of the report name).
struct Row {
    char c[3] = {'A', 'A', 'A'};
    int a = 0, b = 0, f = 0, detail = 0;
};

struct Program {
    uint64_t seed = 0;
    std::string id;
    std::vector<Report> reports;  // one or two, on the one file
    std::vector<Row> rows;        // rows are generated for each report in turn
    int k = 1;                    // W-K
    int table[4] = {0, 0, 0, 0};  // W-T(1..4)
    int table2[3][3] = {};        // W-T2(1..3, 1..3)
    // Where cobc's own report writer is known to print differently or not
    // to take the program; the comparison with it is then left out.
    std::string not_comparable;
};

Program generate(uint64_t seed, const Switches& switches);

// What row `row` GENERATEs in report `r`: the index of a DETAIL group, or -1
// for the report itself (summary reporting, only in a report of one DETAIL
// group and a control footing, whose counters name no DETAIL after UPON).
int generated_group(const Report& r, const Row& row);
// Whether the report is written with ALLOW AUTOMATIC VARYING (a repeated line
// of it varies W-K).
bool auto_varying(const Report& r);
std::string write_source(const Program& program);

// The printed lines the program's report file must hold (printed_lines of
// the file: blank lines and trailing blanks left out).
std::vector<std::string> expected_page(const Program& program);
// How many times the program's USE BEFORE REPORTING procedures run.
int expected_use_count(const Program& program);

}  // namespace rwgen
