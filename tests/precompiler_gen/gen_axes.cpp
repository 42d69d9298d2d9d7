// The axis programs. Each is one report on PRN:
//
//   PAGE HEADING      "HEAD" on line 1 of every page
//   DETAIL DL         the probed entry, at the drawn level and position, in
//                     the drawn form, printing the drawn SOURCE operand (in
//                     one group item after a field ":" of the item);
//                     GENERATEd three times
//   DETAIL DX         the drawn limit (repeated lines, a field repeated
//                     across its line, a long picture or a number of
//                     decimals), then a line "END" with a field
//                     "ZZ" under the drawn condition operand; GENERATEd once
//   CONTROL FOOTING   the drawn SUM operand added UPON DL (and a counter run
//   FINAL             to its last digit)
//
// The page follows from the drawn values: W-STATE's values, the line and
// column rules (a relative COLUMN counts from the end of the field printed
// last on the line, an absent field takes no columns; an absolute LINE at or
// above the line reached begins a new page; a relative LINE of the first body
// group of a page goes to FIRST DETAIL at the earliest; the occurrences of a
// repeated line stand STEP lines apart, of a repeated field STEP columns),
// and a SUM adding its operand at each GENERATE of DL.
#include "tests/precompiler_gen/gen_axes.h"

#include <algorithm>
#include <map>

#include "tests/precompiler_gen/gen_program.h"

namespace rwgen {

namespace {

enum Env {
    kNoSwitch, kIcl, kIclo, kPcAt, kPcXt, kIbm370, kIcl2900, kVax, kAns74, kAns68Autovar, kOldvalNososi,
    kAnsiLevel, kRoutineCopies
};
enum Level { kOn01, kOnLine, kInGroup, kInNestedGroups };
enum Position { kLineColumn, kLineColumnPlus, kLinePlusColumn, kLinePlusColumnPlus };
enum EntryForm { kPlain, kPresentWhen, kOccursStep, kOccursStepVarying, kOccursStepPresent };
enum Operand {
    kLiteral, kName, kQualified, kSubscriptLiteral, kSubscriptName, kSubscriptVarying, kRefMod, kExpression,
    kFunction, kSpecialRegister
};
enum Limit {
    kDepending0, kDepending1, kDependingMax, kDepending0Step, kDepending1Step, kDependingMaxStep, kDigits18,
    kEditedPast18, kDecimals0, kDecimalsSome, kDecimals18, kSumLastDigit, kSumDecimalsLastDigit,
    kDependingField0, kDependingFieldMax
};
enum Form { kFixed, kIdentificationArea, kFree255, kIfOpenedInMember, kIfClosedInMember, kFreePast255 };

struct EnvSetting {
    const char* name;
    const char* variable;  // "" none
    const char* value;
    const char* option;    // a ybrw option ("" none)
    const char* option_value;
};
const EnvSetting kEnvironments[] = {
    {"no switch", "", "", "", ""},
    {"TQ2$PR=ICL", "TQ2$PR", "ICL", "", ""},
    {"TQ2$PR=ICLO", "TQ2$PR", "ICLO", "", ""},
    {"ZEL$XC=PC-AT", "ZEL$XC", "PC-AT", "", ""},
    {"ZEL$XC=IBM-PC/XT", "ZEL$XC", "IBM-PC/XT", "", ""},
    {"ZEL$XC=IBM-370/2", "ZEL$XC", "IBM-370/2", "", ""},
    {"ZEL$XC=ICL-2900", "ZEL$XC", "ICL-2900", "", ""},
    {"ZEL$XC=VAX", "ZEL$XC", "VAX", "", ""},
    {"COBDIREC=ANS74 (compatibility switch off)", "COBDIREC", "ANS74", "", ""},
    {"COBDIREC=ANS68 AUTOVAR", "COBDIREC", "ANS68 AUTOVAR", "", ""},
    {"COBDIREC=OLDVAL NOSOSI", "COBDIREC", "OLDVAL NOSOSI", "", ""},
    {"--components 1000 (report writer at ANSI level)", "", "", "--components", "1000"},
    {"--routine-copies", "", "", "--routine-copies", ""},
};

template <typename T>
std::vector<AxisValue> names(std::initializer_list<T> list) {
    std::vector<AxisValue> v;
    for (const T& t : list) v.push_back(AxisValue{t});
    return v;
}

const std::vector<AxisValue>& operand_values(Axis axis) {
    static const std::vector<AxisValue> source = names({
        "literal", "name", "qualified name", "subscript: literal", "subscript: name", "subscript: VARYING counter",
        "reference-modified name", "expression", "FUNCTION", "special register"});
    // A condition takes every operand form; SUM identifiers and numeric
    // literals. Only the reference-modified (alphanumeric) name is no
    // numeric operand.
    static const std::vector<AxisValue> sum = {
        {"literal"},     {"name"},  {"qualified name"}, {"subscript: literal"}, {"subscript: name"},
        {"subscript: VARYING counter"}, {"expression"}, {"reference-modified name", true},
        {"FUNCTION"},    {"special register"}};
    return axis == Axis::SumOperand ? sum : source;
}

// Operands of SUM in the order of its axis.
const Operand kSumOrder[] = {kLiteral,  kName,   kQualified, kSubscriptLiteral, kSubscriptName, kSubscriptVarying,
                             kExpression, kRefMod, kFunction, kSpecialRegister};

Operand sum_of(const AxisDraw& d) { return kSumOrder[d[Axis::SumOperand]]; }

}  // namespace

const char* axis_name(Axis axis) {
    static const char* const kNames[] = {"environment", "level",        "LINE and COLUMN", "entry form",
                                         "SOURCE operand", "condition operand", "SUM operand", "limit",
                                         "source form"};
    return kNames[static_cast<int>(axis)];
}

const std::vector<AxisValue>& axis_values(Axis axis) {
    static const std::vector<AxisValue> environment = [] {
        std::vector<AxisValue> v;
        for (const EnvSetting& e : kEnvironments) v.push_back({e.name});
        return v;
    }();
    static const std::vector<AxisValue> level =
        names({"on the 01", "on a LINE", "in a group item of a LINE", "in nested group items"});
    static const std::vector<AxisValue> position = names(
        {"LINE n, COLUMN n", "LINE n, COLUMN PLUS n", "LINE PLUS n, COLUMN n", "LINE PLUS n, COLUMN PLUS n"});
    static const std::vector<AxisValue> entry =
        names({"SOURCE alone", "PRESENT WHEN", "OCCURS STEP", "OCCURS STEP VARYING", "OCCURS STEP and PRESENT WHEN"});
    static const std::vector<AxisValue> limit = names(
        {"OCCURS DEPENDING at 0", "OCCURS DEPENDING at 1", "OCCURS DEPENDING at its maximum",
         "OCCURS DEPENDING at 0 with STEP", "OCCURS DEPENDING at 1 with STEP",
         "OCCURS DEPENDING at its maximum with STEP", "picture of 18 digits", "edited picture past 18 digits",
         "0 decimals", "1 to 17 decimals", "18 decimals", "sum to its counter's last digit",
         "sum with decimals to its counter's last digit", "OCCURS DEPENDING on a field at 0",
         "OCCURS DEPENDING on a field at its maximum"});
    static const std::vector<AxisValue> form = {
        {"fixed"}, {"text in columns 73 to 80"}, {"free format, lines to column 255"},
        {">>IF opened in a COPY member, closed in the main source"},
        {">>IF opened in the main source, closed in a COPY member"},
        {"free format, a line past column 255", true}};
    switch (axis) {
        case Axis::Environment: return environment;
        case Axis::Level: return level;
        case Axis::Position: return position;
        case Axis::EntryForm: return entry;
        case Axis::SourceOperand:
        case Axis::ConditionOperand:
        case Axis::SumOperand: return operand_values(axis);
        case Axis::Limit: return limit;
        default: return form;
    }
}

namespace {

constexpr int kPageLimit = 40, kFirstDetail = 3;
constexpr int kAbsoluteLine = 4, kRelativeLine = 2;
constexpr int kGenerates = 3;  // GENERATE DL
const char kDigits[] = "123456789012345678";

std::string two_digits(int v) { return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10); }

// What the probe's SOURCE (or FUNCTION clause) prints: W-STATE's values;
// a VARYING subscript's element for `occurrence` (from 1), PAGE-COUNTER
// the page.
std::string source_printed(Operand op, int occurrence, int page) {
    switch (op) {
        case kLiteral: return "35";
        case kName: return "007";
        case kQualified: return "42";
        case kSubscriptLiteral: return "22";
        case kSubscriptName: return "33";
        case kSubscriptVarying: return two_digits(11 * occurrence);
        case kRefMod: return "BCD";
        case kExpression: return "091";
        case kFunction: return "ABCDEF";
        case kSpecialRegister: return two_digits(page);
    }
    return "";
}

std::string source_clause(Operand op) {
    switch (op) {
        case kLiteral: return "PIC 99 SOURCE 35";
        case kName: return "PIC 999 SOURCE W-X";
        case kQualified: return "PIC 99 SOURCE W-Q OF W-G";
        case kSubscriptLiteral: return "PIC 99 SOURCE W-V (2)";
        case kSubscriptName: return "PIC 99 SOURCE W-V (W-I)";
        case kSubscriptVarying: return "PIC 99 SOURCE W-V (R-V)";
        case kRefMod: return "PIC XXX SOURCE W-S (2:3)";
        case kExpression: return "PIC 999 SOURCE W-X + W-Q * 2";
        case kFunction: return "PIC X(6) FUNCTION GCAT (W-S)";
        case kSpecialRegister: return "PIC 99 SOURCE PAGE-COUNTER";
    }
    return "";
}

// The condition "lhs = rhs" (or NOT =) of an operand form; a VARYING
// subscript holds for the second occurrence only (of three).
std::string condition(Operand op, bool holds, int page) {
    std::string lhs, rhs;
    switch (op) {
        case kLiteral: lhs = "7", rhs = "W-X"; break;
        case kName: lhs = "W-X", rhs = "7"; break;
        case kQualified: lhs = "W-Q OF W-G", rhs = "42"; break;
        case kSubscriptLiteral: lhs = "W-V (2)", rhs = "22"; break;
        case kSubscriptName: lhs = "W-V (W-I)", rhs = "33"; break;
        case kSubscriptVarying: lhs = "W-V (R-C)", rhs = "22"; break;
        case kRefMod: lhs = "W-S (2:3)", rhs = "\"BCD\""; break;
        case kExpression: lhs = "W-X * 2", rhs = "14"; break;
        case kFunction: lhs = "FUNCTION LOWER-CASE (W-S)", rhs = "\"abcdef\""; break;
        case kSpecialRegister: lhs = "PAGE-COUNTER", rhs = std::to_string(page); break;
    }
    return lhs + (holds ? " = " : " NOT = ") + rhs;
}

// A SUM operand as written and what each GENERATE of DL adds (per place).
std::string sum_text(Operand op) {
    switch (op) {
        case kLiteral: return "SUM 5";
        case kName: return "SUM W-X";
        case kQualified: return "SUM W-Q IN W-G";
        case kSubscriptLiteral: return "SUM W-V (2)";
        case kSubscriptName: return "SUM W-V (W-I)";
        case kSubscriptVarying: return "SUM W-V (R-X)";
        case kExpression: return "SUM W-X + 1";
        case kRefMod: return "SUM W-S (2:3)";
        case kFunction: return "SUM FUNCTION LENGTH (W-S)";
        case kSpecialRegister: return "SUM PAGE-COUNTER";
    }
    return "";
}
// `page`: PAGE-COUNTER when the GENERATE sums (before it advances a page).
int sum_added(Operand op, int place, int page) {
    switch (op) {
        case kLiteral: return 5;
        case kExpression: return 8;
        case kFunction: return 6;
        case kSpecialRegister: return page;
        case kName: return 7;
        case kQualified: return 42;
        case kSubscriptLiteral: return 22;
        case kSubscriptName: return 33;
        case kSubscriptVarying: return 11 * place;
        default: return 0;
    }
}

// Fixed-format lines, an entry's clauses carried over to the next line
// (four columns further in) where they would pass column 72.
class Writer {
public:
    void line(const std::string& text) { lines_.push_back(text); }
    // An entry at `indent` (column indent + 1): its words (no literal of
    // these programs holds a blank).
    int entry(int indent, const std::vector<std::string>& clauses) {
        const int first = static_cast<int>(lines_.size()) + 1;
        std::string text(static_cast<size_t>(indent), ' ');
        bool fresh = true;
        std::vector<std::string> words;
        for (const std::string& c : clauses)
            for (size_t at = 0; at < c.size();) {
                const size_t blank = std::min(c.find(' ', at), c.size());
                if (blank > at) words.push_back(c.substr(at, blank - at));
                at = blank + 1;
            }
        for (const std::string& c : words) {
            if (!fresh && text.size() + 1 + c.size() > 72) {
                lines_.push_back(text);
                text = std::string(static_cast<size_t>(indent + 4), ' ');
                fresh = true;
            }
            text += (fresh ? "" : " ") + c;
            fresh = false;
        }
        lines_.push_back(text);
        return first;
    }
    int count() const { return static_cast<int>(lines_.size()); }
    std::vector<std::string>& lines() { return lines_; }

private:
    std::vector<std::string> lines_;
};

struct Page {
    std::vector<std::map<int, std::string>> pages;
    int line = 0;  // the line reached on the last page
    void new_page() {
        pages.emplace_back();
        pages.back()[1] = "HEAD";
        line = 1;
    }
    void print(int at, const std::string& text) {
        std::string t = text;
        t.erase(t.find_last_not_of(' ') + 1);
        if (!t.empty()) pages.back()[at] = t;
        line = at;
    }
    int number() const { return static_cast<int>(pages.size()); }
};

void put(std::string& cells, int column, const std::string& text) {
    if (cells.size() < static_cast<size_t>(column - 1) + text.size()) cells.resize(size_t(column - 1) + text.size(), ' ');
    cells.replace(size_t(column - 1), text.size(), text);
}

class Builder {
public:
    Builder(const AxisDraw& d, uint64_t number) : d_(d), number_(number) {}

    AxisCase build() {
        AxisCase c;
        c.draw = d_;
        const EnvSetting& e = kEnvironments[d_[Axis::Environment]];
        if (*e.variable) c.environment.push_back({e.variable, e.value});
        if (*e.option) {
            c.options.push_back(e.option);
            if (*e.option_value) c.options.push_back(e.option_value);
        }
        c.page = page();
        write_program();
        if (axis_values(Axis::SumOperand)[d_[Axis::SumOperand]].refused) c.refused_line = sum_line_;
        // OCCURS is not allowed at level 01.
        if (level() == kOn01 && repeated()) {
            c.other_refused_line = c.refused_line;
            c.refused_line = probe_line_;
        }
        c.level_two_refusals = d_[Axis::Environment] == kAnsiLevel;
        c.source = finish_form(c);
        return c;
    }

private:
    Operand source_op() const { return static_cast<Operand>(d_[Axis::SourceOperand]); }
    Operand condition_op() const { return static_cast<Operand>(d_[Axis::ConditionOperand]); }
    Limit limit() const { return static_cast<Limit>(d_[Axis::Limit]); }
    Level level() const { return static_cast<Level>(d_[Axis::Level]); }
    bool line_relative() const { return d_[Axis::Position] >= kLinePlusColumn; }
    bool column_relative() const {
        return d_[Axis::Position] == kLineColumnPlus || d_[Axis::Position] == kLinePlusColumnPlus;
    }
    EntryForm entry_form() const { return static_cast<EntryForm>(d_[Axis::EntryForm]); }
    bool repeated() const { return entry_form() >= kOccursStep; }
    bool present_when() const { return entry_form() == kPresentWhen || entry_form() == kOccursStepPresent; }
    int probe_width() const { return static_cast<int>(source_printed(source_op(), 1, 1).size()); }
    // A repeated entry that holds its LINE repeats the line (STEP in
    // lines); any other repeats the field across it.
    bool repeats_line() const { return repeated() && level() == kOnLine; }
    // Across a line the occurrences stand a blank apart, three in the one
    // group item, where the field before the probe leaves the first
    // occurrence less room before it than the STEP does.
    int step() const { return repeats_line() ? 2 : probe_width() + (level() == kInGroup ? 3 : 1); }
    // The clauses of an entry go in any order: OCCURS before the picture in
    // every second program.
    bool occurs_first() const { return d_.occurs_first; }
    std::string occurs_clause() const {
        return "OCCURS 3 STEP " + std::to_string(step()) + (entry_form() == kOccursStepVarying ? " VARYING R-V" : "");
    }
    // The probe's own condition fails only where its line keeps other
    // fields (an entry that holds its LINE takes the line with it).
    bool probe_holds() const { return d_.condition_holds || level() < kInGroup; }
    // Under AUTOVAR a subscript of a field repeated without VARYING steps
    // with the occurrence from its value (W-I = 3: elements 3 to 5).
    bool auto_varying() const {
        return d_[Axis::Environment] == kAns68Autovar && repeated() && entry_form() != kOccursStepVarying &&
               (source_op() == kSubscriptLiteral || source_op() == kSubscriptName);
    }
    // A name subscript stepped so steps the name itself: the probe's own
    // condition on W-I then holds for its first occurrence only.
    bool condition_steps() const { return auto_varying() && source_op() == kSubscriptName; }
    std::string probe_printed(int occurrence, int page) const {
        if (!auto_varying()) return source_printed(source_op(), entry_form() == kOccursStepVarying ? occurrence : 1, page);
        return two_digits(11 * (occurrence + (source_op() == kSubscriptLiteral ? 1 : 2)));
    }
    int decimals() const {
        if (limit() == kDecimals0) return 0;
        if (limit() == kDecimals18) return 18;
        return limit() == kDecimalsSome ? 1 + static_cast<int>(number_ % 17) : -1;
    }
    int depending() const {
        switch (limit()) {
            case kDepending0: case kDepending0Step: case kDependingField0: return 0;
            case kDepending1: case kDepending1Step: return 1;
            case kDependingMax: case kDependingMaxStep: case kDependingFieldMax: return 4;
            default: return -1;
        }
    }
    bool depending_step() const { return limit() >= kDepending0Step && limit() <= kDependingMaxStep; }
    // DEPENDING on a field of DX's first line rather than on the LINE: the
    // line prints whatever the count, its occurrences STEP 2 columns apart.
    bool depending_field() const { return limit() == kDependingField0 || limit() == kDependingFieldMax; }

    std::vector<std::string> probe_clauses(bool first_on_line) const {
        const int column = column_relative() ? kRelativeLine : (first_on_line ? 4 : 6);
        std::vector<std::string> c = {column_relative() ? "COLUMN PLUS " + std::to_string(column)
                                                        : "COLUMN " + std::to_string(column)};
        const std::string content = source_clause(source_op());
        const size_t source_at = content.find(" SOURCE ") != std::string::npos ? content.find(" SOURCE ")
                                                                                  : content.find(" FUNCTION ");
        if (repeated() && occurs_first()) c.push_back(occurs_clause());
        c.push_back(content.substr(0, source_at));
        c.push_back(content.substr(source_at + 1));
        if (repeated() && !occurs_first()) c.push_back(occurs_clause());
        if (present_when()) c.push_back(probe_holds() ? "PRESENT WHEN W-I = 3" : "PRESENT WHEN W-I = 9");
        return c;
    }
    std::string line_clause() const {
        return line_relative() ? "LINE PLUS " + std::to_string(kRelativeLine) : "LINE " + std::to_string(kAbsoluteLine);
    }

    void write_program() {
        const int d = decimals();
        w_.line("       IDENTIFICATION DIVISION.");
        w_.line("       PROGRAM-ID. GENAX.");
        w_.line("       ENVIRONMENT DIVISION.");
        w_.line("       INPUT-OUTPUT SECTION.");
        w_.line("       FILE-CONTROL.");
        w_.line("           SELECT PRN ASSIGN TO \"report.out\".");
        w_.line("       DATA DIVISION.");
        w_.line("       FILE SECTION.");
        w_.line("       FD  PRN REPORT IS R.");
        w_.line("       WORKING-STORAGE SECTION.");
        w_.line("       01  W-STATE.");
        w_.line("           02  W-X      PIC 9(3) VALUE 7.");
        w_.line("           02  W-G.");
        w_.line("               03  W-Q  PIC 99 VALUE 42.");
        w_.line("           02  W-TV     PIC X(12) VALUE \"112233445566\".");
        w_.line("           02  W-TR REDEFINES W-TV.");
        w_.line("               03  W-V  PIC 99 OCCURS 6.");
        w_.line("           02  W-I      PIC 9 VALUE 3.");
        w_.line("           02  W-S      PIC X(6) VALUE \"ABCDEF\".");
        w_.line("           02  W-N      PIC 9 VALUE " + std::to_string(std::max(depending(), 0)) + ".");
        w_.line("           02  W-D      PIC 9(18) VALUE " + std::string(kDigits) + ".");
        if (d >= 0) {
            const std::string integer = std::string(kDigits).substr(0, size_t(18 - d));
            const std::string fraction = std::string(kDigits).substr(size_t(18 - d));
            const std::string pic = (d < 18 ? "9(" + std::to_string(18 - d) + ")" : "") +
                                    (d ? "V9(" + std::to_string(d) + ")" : "");
            w_.line("           02  W-E      PIC " + pic);
            w_.line("               VALUE " + (integer.empty() ? "0" : integer) + (d ? "." + fraction : "") + ".");
        }
        w_.line("           02  W-H      PIC 9(18) VALUE 333333333333333333.");
        w_.line("           02  W-HD     PIC S9(16)V99 VALUE 3333333333333333.33.");
        w_.line("       01  W-SAVE       PIC X(120).");
        w_.line("       REPORT SECTION.");
        w_.line("       RD  R PAGE LIMIT " + std::to_string(kPageLimit) + " HEADING 1");
        w_.line("           FIRST DETAIL " + std::to_string(kFirstDetail) + " LAST DETAIL 36 FOOTING 38.");
        w_.line("       01  TYPE PAGE HEADING LINE 1 COLUMN 1 PIC X(4) VALUE \"HEAD\".");
        write_detail();
        write_limit_group();
        write_footing();
        w_.line("       PROCEDURE DIVISION.");
        w_.line("       MAIN SECTION.");
        w_.line("       M-1.");
        w_.line("           MOVE W-STATE TO W-SAVE");
        w_.line("           OPEN OUTPUT PRN");
        w_.line("           INITIATE R");
        for (int k = 0; k < kGenerates; ++k) w_.line("           GENERATE DL");
        w_.line("           GENERATE DX");
        w_.line("           TERMINATE R");
        w_.line("           CLOSE PRN");
        w_.line("           IF W-STATE NOT = W-SAVE DISPLAY \"CHANGED\" END-IF");
        w_.line("           DISPLAY \"GEN-END\"");
        w_.line("           STOP RUN.");
    }

    void write_detail() {
        switch (level()) {
            case kOn01: {
                std::vector<std::string> c = {"01  DL TYPE DETAIL", line_clause()};
                for (const std::string& p : probe_clauses(true)) c.push_back(p);
                c.back() += ".";
                probe_line_ = w_.entry(7, c);
                return;
            }
            case kOnLine: {
                w_.line("       01  DL TYPE DETAIL.");
                std::vector<std::string> c = {"02  " + line_clause()};
                for (const std::string& p : probe_clauses(true)) c.push_back(p);
                c.back() += ".";
                w_.entry(11, c);
                return;
            }
            default: {
                w_.line("       01  DL TYPE DETAIL.");
                w_.entry(11, {"02  " + line_clause() + "."});
                w_.entry(15, {"03  COLUMN 1 PIC XX VALUE \"<<\"."});
                int indent = 15, number = 3;
                w_.entry(indent, {"03  GA."});
                if (level() == kInNestedGroups) w_.entry(indent += 4, {std::to_string(++number).insert(0, "0") + "  GB."});
                // In the one group item a field of its own comes before
                // the probe, which then is not the item's first entry.
                if (level() == kInGroup) w_.entry(indent + 4, {"04  COLUMN PLUS 1 PIC X VALUE \":\"."});
                std::vector<std::string> c = {"0" + std::to_string(++number) + " "};
                for (const std::string& p : probe_clauses(false)) c.push_back(p);
                c.back() += ".";
                w_.entry(indent + 4, c);
                w_.entry(15, {"03  COLUMN PLUS 1 PIC X VALUE \">\"."});
            }
        }
    }

    void write_limit_group() {
        w_.line("       01  DX TYPE DETAIL.");
        if (depending_field())
            w_.entry(11, {"02  LINE PLUS 1."});
        else if (depending() >= 0)
            w_.entry(11, {"02  LINE PLUS 1", "OCCURS 0 TO 4 DEPENDING ON W-N", depending_step() ? "STEP 2." : "."});
        if (depending() >= 0) w_.entry(15, {"03  COLUMN 1 PIC X(3) VALUE \"DEP\"."});
        if (depending_field())
            w_.entry(15, {"03  COLUMN 5 PIC 9 SOURCE W-N", "OCCURS 0 TO 4 DEPENDING ON W-N STEP 2."});
        const std::string limit_field = limit_clauses();
        if (!limit_field.empty()) w_.entry(11, {"02  LINE PLUS 1 COLUMN 1", limit_field + "."});
        w_.entry(11, {"02  LINE PLUS 1."});
        w_.entry(15, {"03  COLUMN 1 PIC X(3) VALUE \"END\"."});
        std::vector<std::string> zz = {"03  COLUMN 5 PIC XX VALUE \"ZZ\""};
        if (condition_op() == kSubscriptVarying) zz.push_back("OCCURS 3 STEP 3 VARYING R-C");
        zz.push_back("PRESENT WHEN " + condition(condition_op(), d_.condition_holds, detail_page_) + ".");
        w_.entry(15, zz);
    }

    std::string limit_clauses() const {
        const int d = decimals();
        if (limit() == kDigits18) return "PIC 9(18) SOURCE W-D";
        if (limit() == kEditedPast18) return "PIC ZZZ,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9 SOURCE W-D";
        if (d == 0) return "PIC 9(18) SOURCE W-E";
        if (d == 18) return "PIC .9(18) SOURCE W-E";
        if (d > 0) return "PIC 9(" + std::to_string(18 - d) + ").9(" + std::to_string(d) + ") SOURCE W-E";
        return "";
    }
    std::string limit_printed() const {
        const std::string digits = kDigits;
        const int d = decimals();
        if (limit() == kDigits18) return digits;
        if (limit() == kEditedPast18) return "123,456,789,012,345,678";
        if (d == 0) return digits;
        if (d > 0) return digits.substr(0, size_t(18 - d)) + "." + digits.substr(size_t(18 - d));
        return "";
    }

    void write_footing() {
        w_.line("       01  TYPE CONTROL FOOTING FINAL.");
        w_.entry(11, {"02  LINE PLUS 2."});
        std::vector<std::string> c = {"03  COLUMN 1 PIC 9(4)", sum_text(sum_of(d_)), "UPON DL"};
        if (sum_of(d_) == kSubscriptVarying) c.push_back("OCCURS 3 STEP 5 VARYING R-X");
        c.back() += ".";
        sum_line_ = w_.entry(15, c);
        if (limit() == kSumLastDigit || limit() == kSumDecimalsLastDigit) {
            w_.entry(11, {"02  LINE PLUS 1."});
            w_.entry(15, {limit() == kSumLastDigit ? "03  COLUMN 1 PIC 9(18) SUM W-H UPON DL."
                                                  : "03  COLUMN 1 PIC -(17)9.99 SUM W-HD UPON DL."});
        }
    }

    // The page, from the rules in the head comment.
    std::vector<std::string> page() {
        Page p;
        p.new_page();
        const bool group = level() >= kInGroup;
        for (int g = 0; g < kGenerates; ++g) {
            int at = line_relative() ? std::max(p.line + kRelativeLine, kFirstDetail) : kAbsoluteLine;
            // Summing comes before the group's page advance, after it with
            // the compatibility switch off.
            const bool sums_first = d_[Axis::Environment] != kAns74;
            if (sums_first) summed_pages_.push_back(p.number());
            if (g > 0 && at <= p.line) {
                p.new_page();
                at = line_relative() ? std::max(p.line + kRelativeLine, kFirstDetail) : kAbsoluteLine;
            }
            if (!sums_first) summed_pages_.push_back(p.number());
            std::string cells;
            int end = 0;
            if (group) put(cells, 1, "<<"), end = 2;
            if (level() == kInGroup) put(cells, 3, ":"), end = 3;
            int column = column_relative() ? end + kRelativeLine : (group ? 6 : 4);
            const int occurrences = repeated() ? 3 : 1;
            for (int k = 0; k < occurrences; ++k) {
                const bool present = !present_when() || (probe_holds() && (k == 0 || !condition_steps()));
                if (!present) {
                    column += step();
                    continue;
                }
                const std::string t = probe_printed(k + 1, p.number());
                if (repeats_line()) {
                    std::string own;
                    put(own, column, t);
                    p.print(at + k * step(), own);
                    continue;
                }
                put(cells, column, t);
                end = column + static_cast<int>(t.size()) - 1;
                column += step();
            }
            if (group) put(cells, end + 1, ">");
            if (!repeats_line()) p.print(at, cells);
        }
        detail_page_ = p.number();
        if (depending_field()) {
            std::string dep = "DEP";
            for (int k = 0; k < depending(); ++k) put(dep, 5 + 2 * k, std::to_string(depending()));
            p.print(p.line + 1, dep);
        } else if (depending() >= 0) {
            const int base = p.line;
            for (int k = 0; k < depending(); ++k) p.print(base + 1 + k * (depending_step() ? 2 : 1), "DEP");
        }
        if (!limit_printed().empty()) p.print(p.line + 1, limit_printed());
        std::string end = "END";
        if (condition_op() == kSubscriptVarying) {
            for (int k = 0; k < 3; ++k)
                if ((k == 1) == d_.condition_holds) put(end, 5 + 3 * k, "ZZ");
        } else if (d_.condition_holds) {
            put(end, 5, "ZZ");
        }
        p.print(p.line + 1, end);
        std::string totals;
        if (sum_of(d_) == kSubscriptVarying) {
            for (int k = 0; k < 3; ++k) put(totals, 1 + 5 * k, four(kGenerates * sum_added(kSubscriptVarying, k + 1, 1)));
        } else {
            int total = 0;
            for (size_t g = 0; g < summed_pages_.size(); ++g) total += sum_added(sum_of(d_), 1, summed_pages_[g]);
            put(totals, 1, four(total));
        }
        p.print(p.line + 2, totals);
        if (limit() == kSumLastDigit) p.print(p.line + 1, std::string(18, '9'));
        if (limit() == kSumDecimalsLastDigit) p.print(p.line + 1, "  " + std::string(16, '9') + ".99");
        std::vector<std::string> out;
        for (const auto& lines : p.pages)
            for (const auto& [at, text] : lines) out.push_back(std::to_string(at) + " " + text);
        return out;
    }
    static std::string four(int v) {
        std::string s = std::to_string(v);
        return std::string(4 - std::min<size_t>(4, s.size()), '0') + s;
    }

    // The source in its drawn form: columns 73 to 80 filled, free format,
    // or a block of conditional compilation that a copy member opens or
    // closes around a line that must not print.
    std::string finish_form(AxisCase& c) {
        std::vector<std::string>& lines = w_.lines();
        const Form form = static_cast<Form>(d_[Axis::SourceForm]);
        const std::string gone = "           02  LINE PLUS 1 COLUMN 1 PIC X(4) VALUE \"GONE\".";
        auto after_end_line = [&] {
            // After the DX group's last entry (the ZZ field).
            size_t at = 0;
            for (size_t k = 0; k < lines.size(); ++k)
                if (lines[k].find("VALUE \"ZZ\"") != std::string::npos) at = k;
            while (lines[at].back() != '.') ++at;
            return static_cast<long>(at + 1);
        };
        if (form == kIfOpenedInMember || form == kIfClosedInMember) {
            c.switches = "/CC:>";
            c.environment.push_back({"AXV", "OFF"});
            const long at = after_end_line();
            for (int* line : {&c.refused_line, &c.other_refused_line})
                if (*line > at) *line += form == kIfOpenedInMember ? 3 : 2;
            if (form == kIfOpenedInMember) {
                c.members.push_back({"AXOPEN.cpy", "       >>IF &AXV = 'ON'\n"});
                lines.insert(lines.begin() + at, {"           COPY AXOPEN.", gone, "       >>END-IF"});
            } else {
                c.members.push_back({"AXCLOSE.cpy", "           02  LINE PLUS 1 COLUMN 1 PIC XX VALUE \"IN\".\n"
                                                    "       >>ELSE\n" + gone + "\n       >>END-IF\n"});
                lines.insert(lines.begin() + at, {"       >>IF &AXV = 'OFF'", "           COPY AXCLOSE."});
                // The member's kept line prints after END.
                std::vector<std::string>& page = c.page;
                for (size_t k = 0; k < page.size(); ++k)
                    if (page[k].find(" END") != std::string::npos) {
                        const int line = std::stoi(page[k]);
                        page.insert(page.begin() + static_cast<long>(k) + 1, std::to_string(line + 1) + " IN");
                        for (size_t j = k + 2; j < page.size(); ++j)
                            page[j] = std::to_string(std::stoi(page[j]) + 1) + page[j].substr(page[j].find(' '));
                        break;
                    }
            }
        }
        std::string text;
        if (form == kIdentificationArea) {
            int n = 0;
            for (std::string l : lines) {
                l.resize(72, ' ');
                const std::string count = std::to_string(++n);
                text += l + "AX" + std::string(6 - std::min<size_t>(6, count.size()), '0') + count + "\n";
            }
            return text;
        }
        if (form == kFree255 || form == kFreePast255) {
            // Every line of the REPORT SECTION ends at column 255 (one at
            // 256 in the refused form), the others from column 1.
            bool report = false;
            text = "       >>SOURCE FORMAT IS FREE\n";
            for (int* line : {&c.refused_line, &c.other_refused_line})
                if (*line) ++*line;
            int number = 1;
            for (const std::string& l : lines) {
                ++number;
                const std::string body = l.substr(std::min<size_t>(7, l.size()));
                report = report || l.find("REPORT SECTION") != std::string::npos;
                if (l.find("PROCEDURE DIVISION") != std::string::npos) report = false;
                size_t width = report ? 255 : body.size();
                if (form == kFreePast255 && report && !c.refused_line && l.find("VALUE \"ZZ\"") != std::string::npos) {
                    // Its period stands in column 256: cut off, the next
                    // entry follows an entry without its period.
                    width = 256;
                    c.refused_line = number;
                    c.refused_diagnostic = 91;
                    c.period_lost_at = number + 1;
                }
                text += std::string(width - std::min(width, body.size()), ' ') + body + "\n";
            }
            return text;
        }
        for (const std::string& l : lines) text += l + "\n";
        return text;
    }

    AxisDraw d_;
    uint64_t number_;
    Writer w_;
    int detail_page_ = 1;  // the page DX prints on (PAGE-COUNTER in its condition)
    int sum_line_ = 0;
    int probe_line_ = 0;
    std::vector<int> summed_pages_;  // PAGE-COUNTER at each GENERATE DL
};

}  // namespace

AxisCase draw_axis_case(uint64_t number) {
    constexpr int kAxes = static_cast<int>(Axis::kCount);
    AxisDraw d;
    // The first programs turn every axis over, each at its own pace so that
    // the values of different axes meet in many combinations.
    for (int a = 0; a < kAxes; ++a) {
        const int count = static_cast<int>(axis_values(static_cast<Axis>(a)).size());
        d.value[a] = static_cast<int>((number + number / static_cast<uint64_t>(count) * static_cast<uint64_t>(a + 1) +
                                       static_cast<uint64_t>(a)) %
                                      static_cast<uint64_t>(count));
    }
    d.condition_holds = number % 3 != 0;
    d.occurs_first = number % 2 == 1;
    Rng rng(number * 0x9e3779b97f4a7c15ull + 17);
    if (number > 200)
        for (int a = 0; a < kAxes; ++a) d.value[a] = rng.below(static_cast<int>(axis_values(static_cast<Axis>(a)).size()));
    // A SOURCE subscripted by the VARYING counter needs the counter; a
    // refused value is drawn alone, the others then as plain as they go.
    auto settle = [&] {
        if (d[Axis::SourceOperand] == kSubscriptVarying) d[Axis::EntryForm] = kOccursStepVarying;
        if (axis_values(Axis::SourceForm)[d[Axis::SourceForm]].refused &&
            axis_values(Axis::SumOperand)[d[Axis::SumOperand]].refused)
            d[Axis::SumOperand] = 1;
    };
    settle();
    return Builder(d, number).build();
}

}  // namespace rwgen
