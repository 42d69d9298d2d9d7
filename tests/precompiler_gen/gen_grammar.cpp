// The productions of the report section's grammar and the forms that draw
// them; the kinds of report file read from a program's source.
#include "tests/precompiler_gen/gen_grammar.h"

namespace rwgen {

namespace {

// Each row gives the part of the language it belongs to, the production as text, and the names of
// forms that exercise it. The names are plain text, looked up by form_index only when
// production_forms is called, so they have to match the names in clause_forms() character for
// character: the compiler does not notice a misspelt or renamed form. A form may stand in several
// rows, and one drawn form then serves them all: "REPEATED n TIMES WIDTH w (DETAIL)" stands under
// TYPE DETAIL, under REPEATED, and under the INITIATE, GENERATE detail and TERMINATE statements.
const std::vector<Production> kGrammar = {
    // The report file's SELECT entry.
    {"SELECT", "ASSIGN ... ORGANIZATION IS LINE SEQUENTIAL", {"ORGANIZATION LINE SEQUENTIAL (report file)"}},
    {"SELECT", "ASSIGN ... ORGANIZATION IS SEQUENTIAL", {"ORGANIZATION SEQUENTIAL (record sequential report file)"}},
    {"SELECT", "MODE IS PRNT", {"SELECT ... MODE IS PRNT", "... the report file first in the OPEN and CLOSE"}},
    {"SELECT", "MODE IS TEST", {"SELECT ... MODE IS TEST", "SELECT ... MODE IS TEST, PAGE BUFFER"}},
    {"SELECT", "MODE IS TEDI", {"FORMAT EDI"}},
    {"SELECT", "WITH PAGE BUFFER",
     {"TYPE ... DEFERRED, PAGE BUFFER", "TYPE IS TEST, PAGE BUFFER", "SELECT ... MODE IS TEST, PAGE BUFFER"}},
    {"SELECT", "TYPE IS printer", {"STYLE (field, begin and end codes)", "STYLE (group item)"}},
    {"SELECT", "TYPE IS printer DEFERRED",
     {"TYPE ... DEFERRED, PAGE BUFFER", "TYPE ... DEFERRED, no PAGE BUFFER", "two DEFERRED printer files, a report on each"}},
    {"SELECT", "TYPE IS TEST", {"TYPE IS TEST (printer file)", "two TEST printer files, a report on each"}},
    {"SELECT", "MODE IS PRNT beside TYPE IS printer", {"STYLE on a DETAIL group above two lines, MODE IS PRNT"}},
    {"SELECT", "FILE STATUS IS name", {"FILE STATUS IS name"}},
    {"SELECT", "FILE STATUS IS name IN|OF group", {"FILE STATUS IS name IN group (qualified)"}},
    // The report file's FD entry.
    {"FD", "REPORT IS report",
     {"ORGANIZATION LINE SEQUENTIAL (report file)", "ORGANIZATION SEQUENTIAL (record sequential report file)"}},
    {"FD", "REPORTS ARE report report", {"two reports on one file"}},
    {"FD", "IS GLOBAL",
     {"FD ... IS GLOBAL (report file of one program)", "GLOBAL report file and plain file opened in a contained program"}},
    {"FD", "STYLE name", {"STYLE (FD)", "OPEN of several files, one with a file STYLE"}},
    {"FD", "one report named by several FDs", {"one report named by several FDs"}},
    {"FD", "names of 30 characters; 31 refused",
     {"names of 30 characters (file, report, group, item)",
      "names of 31 characters (file, report, group, item; refused at the FD)"}},
    // The RD entry.
    {"RD", "IS GLOBAL", {"GLOBAL report, USE GLOBAL"}},
    {"RD", "CONTROLS ARE [FINAL] name ...", {"TYPE CONTROL FOOTING (control)", "TYPE CONTROL FOOTING FINAL"}},
    {"RD", "CONTROLS ARE name IN|OF group", {"qualified names (IN/OF) in SOURCE, condition, subscript, SUM, CONTROL"}},
    {"RD", "PAGE LIMIT HEADING FIRST DETAIL LAST DETAIL FOOTING",
     {"TYPE PAGE FOOTING on a short page", "MULTIPLE PAGE (01 DETAIL)"}},
    {"RD", "no PAGE clause", {"FORMAT EDI"}},
    {"RD", "LINE LIMIT n",
     {"WRAP beside LINE LIMIT, the text within it", "WRAP beside LINE LIMIT, the text written whole past it"}},
    {"RD", "CODE literal", {"CODE (RD)"}},
    {"RD", "STYLE name", {"STYLE (RD)"}},
    {"RD", "FORMAT EDI STANDARD X12 DELIMITED BY ...",
     {"FORMAT EDI", "FORMAT EDI, PRESENT WHEN R-V NOT = n on an OCCURS VARYING R-V field"}},
    {"RD", "FORMAT DATE (refused)", {"FORMAT DATE (refused)"}},
    {"RD", "ALLOW AUTOMATIC VARYING",
     {"ALLOW AUTOMATIC VARYING (W-K varied on a repeated line)",
      "SOURCE choices under ALLOW AUTOMATIC VARYING, OCCURS STEP"}},
    // A report group entry.
    {"group entry", "TYPE REPORT HEADING", {"TYPE REPORT HEADING"}},
    {"group entry", "TYPE PAGE HEADING", {"TYPE PAGE HEADING"}},
    {"group entry", "TYPE CONTROL HEADING name", {"TYPE CONTROL HEADING"}},
    {"group entry", "TYPE CONTROL HEADING name OR PAGE",
     {"CH ... OR PAGE, footings of three levels that do not all fit a short page",
      "REPEATED over a page's end [beside CH ... OR PAGE]"}},
    {"group entry", "TYPE DETAIL", {"REPEATED n TIMES WIDTH w (DETAIL)", "ERROR ON INPUT in two DETAIL groups, one under LINE OCCURS"}},
    {"group entry", "TYPE CONTROL FOOTING name", {"TYPE CONTROL FOOTING (control)"}},
    {"group entry", "TYPE CONTROL FOOTING FINAL", {"TYPE CONTROL FOOTING FINAL"}},
    {"group entry", "TYPE CONTROL FOOTING ALL", {"TYPE CF ALL ... NEXT GROUP PLUS n"}},
    {"group entry", "TYPE CONTROL FOOTING name name", {"TYPE CF c1 c2 ... NEXT GROUP PLUS n"}},
    {"group entry", "TYPE PAGE FOOTING", {"TYPE PAGE FOOTING", "TYPE PAGE FOOTING on a short page"}},
    {"group entry", "TYPE REPORT FOOTING", {"TYPE REPORT FOOTING"}},
    {"group entry", "LINE n", {"TYPE PAGE FOOTING on a short page"}},
    {"group entry", "LINE PLUS n",
     {"entry without LINE after an elementary line", "entry without LINE after a group line"}},
    {"group entry", "LINE NEXT PAGE", {"LINE NEXT PAGE", "LINE NEXT PAGE (a DETAIL of some rows), short page"}},
    {"group entry", "LINES PLUS a PLUS b ...", {"LINES list", "LINES list and COLUMNS list on one entry"}},
    {"group entry", "LINE ... OCCURS n [VARYING]", {"LINE OCCURS [VARYING]"}},
    {"group entry", "NEXT GROUP NEXT PAGE",
     {"NEXT GROUP NEXT PAGE", "NEXT GROUP NEXT PAGE (a DETAIL of some rows), short page"}},
    {"group entry", "NEXT GROUP PLUS n", {"TYPE CF ALL ... NEXT GROUP PLUS n", "TYPE CF c1 c2 ... NEXT GROUP PLUS n"}},
    {"group entry", "PRESENT WHEN cond (line)", {"PRESENT WHEN (line)"}},
    {"group entry", "PRESENT|ABSENT [JUST] AFTER NEW PAGE (line)",
     {"[JUST] AFTER NEW PAGE on a second line, a SUM on it, short page"}},
    {"group entry", "OCCURS n VARYING (group over lines)", {"OCCURS VARYING (group over lines)"}},
    {"group entry", "OCCURS n STEP s VARYING (group across a line)", {"OCCURS STEP (group in a line)"}},
    {"group entry", "REPEATED n TIMES WIDTH|EVERY w",
     {"REPEATED n TIMES WIDTH w (DETAIL)", "REPEATED over a page's end [beside CH ... OR PAGE]"}},
    {"group entry", "STYLE name (group item)", {"STYLE (group item)"}},
    {"group entry", "STYLE name (01 DETAIL entry)",
     {"STYLE on a DETAIL group of a DEFERRED printer file", "STYLE on a DETAIL group above two lines, MODE IS PRNT"}},
    {"group entry", "MULTIPLE PAGE", {"MULTIPLE PAGE (01 DETAIL)"}},
    {"group entry", "NO MULTIPLE PAGE", {"NO MULTIPLE PAGE (05 field, item of two lines)"}},
    {"group entry", "group items nested 9 levels; 11 to 20",
     {"nested group items (9 levels)", "nested group items (11 to 20 levels)"}},
    {"group entry", "ALLOW (refused)", {"ALLOW in a group entry (refused)"}},
    // A report elementary entry.
    {"elementary entry", "COLUMN n, PICTURE, VALUE literal", {"COLUMN list, VALUE list, PICTURE"}},
    {"elementary entry", "COLUMN PLUS n", {"OCCURS with COLUMN PLUS (field)", "COLUMN PLUS after OCCURS DEPENDING"}},
    {"elementary entry", "COLUMN n n ... (list)",
     {"COLUMN list, SOURCE list", "COLUMN list, VALUE list, no PICTURE",
      "STYLE [WHEN] on a COLUMN list entry (VALUE or SOURCE list) [PRESENT WHEN]"}},
    {"elementary entry", "COLUMNS list with LINES list", {"LINES list and COLUMNS list on one entry"}},
    {"elementary entry", "SOURCE identifier", {"JUSTIFIED RIGHT", "SIGN LEADING"}},
    {"elementary entry", "SOURCE (expression)", {"SOURCE (expression)"}},
    {"elementary entry", "SOURCE SUM OF name", {"TYPE CF ALL ... NEXT GROUP PLUS n"}},
    {"elementary entry", "SOURCE a WHEN cond SOURCE b", {"SOURCE a WHEN cond SOURCE b"}},
    {"elementary entry", "SOURCE a WHEN cond b WHEN OTHER",
     {"SOURCE a WHEN cond b WHEN OTHER, VALUE a WHEN cond b WHEN OTHER",
      "SOURCE choices under ALLOW AUTOMATIC VARYING, OCCURS STEP"}},
    {"elementary entry", "VALUE a WHEN cond b WHEN OTHER",
     {"SOURCE a WHEN cond b WHEN OTHER, VALUE a WHEN cond b WHEN OTHER"}},
    {"elementary entry", "SUM a PRESENT WHEN cond SUM b; SUM a WHEN cond b WHEN OTHER",
     {"SUM a PRESENT WHEN cond SUM b, SUM a WHEN cond b WHEN OTHER"}},
    {"elementary entry", "SUM operand ...", {"SUM (control footing)"}},
    {"elementary entry", "SUM ... UPON detail", {"SUM UPON", "SUM UPON under PRESENT WHEN or ABSENT WHEN"}},
    {"elementary entry", "SUM ... RESET ON control",
     {"SUM RESET ON", "SUM RESET ON under PRESENT WHEN or ABSENT WHEN", "SUM of a RESET ON counter (refused)"}},
    {"elementary entry", "SUM list over places (COLUMN list, LINE list, OCCURS)",
     {"SUM list / table OCCURS", "SUM list over a LINE list and a COLUMN list (CF FINAL)",
      "SUM list in a group repeated across a CF FINAL line, one operand per occurrence"}},
    {"elementary entry", "SUM PRESENT|ABSENT WHEN cond",
     {"SUM PRESENT WHEN, holding at every footing", "SUM PRESENT WHEN, not holding at a footing", "SUM ABSENT WHEN"}},
    {"elementary entry", "FUNCTION name (arguments)", {"FUNCTION"}},
    {"elementary entry", "OCCURS n STEP s", {"OCCURS STEP (field)"}},
    {"elementary entry", "OCCURS n DEPENDING ON name STEP s",
     {"OCCURS DEPENDING STEP (field)", "VALUE OCCURS DEPENDING with COLUMN PLUS, placed at run time"}},
    {"elementary entry", "OCCURS ... VARYING name",
     {"OCCURS VARYING (field)", "OCCURS DEPENDING STEP VARYING (field)", "OCCURS STEP VARYING, SOURCE list"}},
    {"elementary entry", "GROUP INDICATE", {"GROUP INDICATE", "GROUP INDICATE beside AFTER NEW PAGE, short page"}},
    {"elementary entry", "PRESENT|ABSENT WHEN cond", {"PRESENT WHEN (field)"}},
    {"elementary entry", "PRESENT|ABSENT [JUST] AFTER NEW PAGE",
     {"PRESENT AFTER NEW PAGE (field, SUM UPON a DETAIL), short page",
      "ABSENT AFTER NEW PAGE (field, SUM UPON a DETAIL), short page",
      "PRESENT JUST AFTER NEW PAGE (field, SUM UPON a DETAIL), short page",
      "ABSENT JUST AFTER NEW PAGE (field, SUM UPON a DETAIL), short page"}},
    {"elementary entry", "SIGN LEADING|TRAILING [SEPARATE]",
     {"SIGN LEADING", "SIGN TRAILING", "SIGN LEADING SEPARATE", "SIGN TRAILING SEPARATE"}},
    {"elementary entry", "SIGN LEADING 'c' TRAILING 'c'",
     {"SIGN LEADING 'c' TRAILING 'c'", "SIGN LEADING 'c' TRAILING 'c' and STYLE on one entry"}},
    {"elementary entry", "JUSTIFIED RIGHT", {"JUSTIFIED RIGHT"}},
    {"elementary entry", "BLANK WHEN ZERO", {"BLANK WHEN ZERO"}},
    {"elementary entry", "PICTURE N|G (USAGE DISPLAY-1)", {"double-byte fields"}},
    {"elementary entry", "USAGE COMP (refused)", {"USAGE COMP (refused)"}},
    {"elementary entry", "STYLE name",
     {"STYLE (field, begin and end codes)", "STYLE (field, begin codes only)", "STYLE (field, end codes only)",
      "STYLE (field, member of a CLASS)"}},
    {"elementary entry", "STYLE name WHEN|UNLESS cond",
     {"STYLE ... WHEN (field)", "STYLE ... WHEN or PRESENT WHEN ... STYLE on an OCCURS STEP VARYING field, per occurrence"}},
    {"elementary entry", "WRAP AFTER COLUMN a TO t", {"WRAP AFTER COLUMN"}},
    {"elementary entry", "ERROR ON INPUT", {"ERROR ON INPUT in two DETAIL groups, one under LINE OCCURS"}},
    {"elementary entry", "REDEFINES, SYNC, DESTINATION (refused)",
     {"REDEFINES (refused)", "SYNC (refused)", "DESTINATION (refused)"}},
    // The report statements.
    {"statement", "OPEN and CLOSE of several files",
     {"OPEN and CLOSE of several files and modes", "OPEN of several files, one with a file STYLE"}},
    {"statement", "INITIATE report", {"REPEATED n TIMES WIDTH w (DETAIL)"}},
    {"statement", "INITIATE report UPON file", {"one report named by several FDs"}},
    {"statement", "GENERATE detail", {"REPEATED n TIMES WIDTH w (DETAIL)"}},
    {"statement", "GENERATE report", {"GENERATE report-name"}},
    {"statement", "TERMINATE report", {"REPEATED n TIMES WIDTH w (DETAIL)"}},
    {"statement", "SUPPRESS PRINTING", {"SUPPRESS PRINTING"}},
    {"statement", "MOVE 1 TO PRINT-SWITCH", {"MOVE 1 TO PRINT-SWITCH"}},
    {"statement", "USE BEFORE REPORTING group", {"USE BEFORE REPORTING"}},
    {"statement", "USE GLOBAL BEFORE REPORTING group", {"USE GLOBAL BEFORE REPORTING"}},
    {"statement", "USE AFTER STANDARD ERROR beside the report's USE", {"USE AFTER STANDARD ERROR"}},
    {"statement", "INITIATE, GENERATE detail, TERMINATE from a contained program",
     {"GLOBAL report, USE GLOBAL", "INITIATE and TERMINATE from a contained program"}},
    {"statement", "GENERATE report from a contained program",
     {"GENERATE report-name from a contained program",
      "GENERATE report-name from a contained program, SUM UPON its DETAIL"}},
    {"statement", "SUPPRESS PRINTING run from a contained program",
     {"SUPPRESS PRINTING in a USE GLOBAL procedure, run from a contained program"}},
    {"statement", "the report statements in a contained program", {"reports in a contained program"}},
    // The roles of an entry named by another clause.
    {"role", "a counter SUMmed in a higher footing (rolled forward)",
     {"SUM of a lower footing's counter", "a named counter as SOURCE, condition, subscript, cross-footed, rolled forward",
      "a named SUM list over several places, rolled forward"}},
    {"role", "a counter SUMmed in its own footing (cross-footed)",
     {"SUM of counters of the same footing",
      "a named counter as SOURCE, condition, subscript, cross-footed, rolled forward"}},
    {"role", "a DETAIL group named after UPON", {"SUM UPON"}},
    {"role", "a DETAIL field named as a SUM operand", {"SUM of a DETAIL field's name (added when its DETAIL is generated)"}},
    {"role", "a counter as the SOURCE of another entry",
     {"a named counter as SOURCE, condition, subscript, cross-footed, rolled forward"}},
    {"role", "a counter in a condition", {"a named counter as SOURCE, condition, subscript, cross-footed, rolled forward"}},
    {"role", "a counter as a subscript", {"a named counter as SOURCE, condition, subscript, cross-footed, rolled forward"}},
    {"role", "a data item as a control, its value SOURCEd in the footing",
     {"TYPE CONTROL FOOTING (control)", "qualified names (IN/OF) in SOURCE, condition, subscript, SUM, CONTROL"}},
    {"role", "a qualified data item as SOURCE, condition, subscript and SUM operand",
     {"qualified names (IN/OF) in SOURCE, condition, subscript, SUM, CONTROL"}},
    {"role", "a VARYING counter as a subscript", {"OCCURS VARYING (field)", "OCCURS STEP VARYING, SOURCE list"}},
};

}  // namespace

// Hands out the table itself, not a copy, so references to its rows stay good while the program
// runs. The table is filled during static initialization, so the initializer of a global in
// another source file must not count on finding it ready.
const std::vector<Production>& grammar() { return kGrammar; }

// Turns the form names of one row into indices in clause_forms(), in the row's order and one for
// each name: the row "WITH PAGE BUFFER" gives three indices, "MODE IS TEDI" gives one. An index
// occurs in the results of several rows when those rows share a form, so adding up the sizes over
// the table counts such forms more than once.
std::vector<int> production_forms(const Production& production) {
    std::vector<int> forms;
    // A name that form_index does not find is kept as -1 and not dropped. The result therefore
    // always has as many elements as the row has names, and a misspelt name can be told by its
    // position; a caller has to test for -1 before it uses an element as an index. Looking the
    // names up here, instead of writing numbers in the table, lets forms be inserted or reordered
    // in clause_forms() without touching the rows.
    for (const char* name : production.forms) forms.push_back(form_index(name));
    return forms;
}

// Takes the position of a bit, counted from 0, and not a mask as file_kinds_of returns it. To name
// the kinds of a program, a caller goes through the positions below kFileKindCount, tests each bit
// of the mask, and passes the positions that are set.
const char* file_kind_name(int bit) {
    // The place of a name in this list is the bit position it is printed for, so the order has to
    // be kept in step with the kind constants. The array is sized by kFileKindCount: more names
    // than that do not compile, but fewer do, and the places left over would hold null pointers. A
    // new kind therefore needs its name added here together with the constant.
    static const char* const kNames[kFileKindCount] = {"line sequential", "record sequential",
                                                       "DEFERRED printer file", "MODE IS PRNT",
                                                       "MODE IS TEST", "GLOBAL file"};
    // Both ends are tested before the array is read, since bit is signed and a negative value
    // would read in front of it. A position out of range gives "?", which can be printed like the
    // other names.
    return bit >= 0 && bit < kFileKindCount ? kNames[bit] : "?";
}

// Works on the text of the program alone and does not parse it, so the searches depend on the
// exact capitals, blanks and line breaks with which the source is written. The result always has
// exactly one of the four bits for mode or organization; the DEFERRED and GLOBAL bits are added on
// their own. A GLOBAL, line sequential file with a DEFERRED printer thus gives three bits. Only
// the file PRN is looked at: a second report file of the program adds nothing to the mask.
unsigned file_kinds_of(const std::string& source) {
    // The report file's SELECT entry, up to its period.
    const size_t select = source.find("SELECT PRN ");
    // The test for npos comes first because substr throws when it starts past the end of the text;
    // without a SELECT for PRN the entry is empty. The search for the period begins at the SELECT,
    // so earlier sentences do not matter: with the SELECT at 100 and the period at 180, the entry
    // is the 80 characters before the period. The period must be followed by a line end, so one
    // inside a file name such as GENPRT.RWP does not cut the entry short. When no such period
    // follows, substr takes the rest of the source.
    const std::string entry =
        select == std::string::npos ? "" : source.substr(select, source.find(".\n", select) - select);
    // Searches the entry and not the whole source, so that a MODE or ORGANIZATION in the SELECT of
    // another file is not counted for PRN. A text of several words is found only when they stand
    // on one line with single blanks between them.
    const auto has = [&](const char* text) { return entry.find(text) != std::string::npos; };
    unsigned kinds = 0;
    // A MODE is tested before the organization, so an entry that has both is counted by its mode.
    // The organizations cannot be confused: "ORGANIZATION IS SEQUENTIAL" does not occur within
    // "ORGANIZATION IS LINE SEQUENTIAL", because LINE stands between the words. The last branch
    // takes whatever is left, so an entry that names no organization, or an empty one, counts as
    // line sequential too.
    if (has("MODE IS PRNT")) kinds |= kModePrnt;
    else if (has("MODE IS TEST")) kinds |= kModeTest;
    else if (has("ORGANIZATION IS SEQUENTIAL")) kinds |= kRecordSequential;
    else kinds |= kLineSequential;
    // Outside the chain above, because DEFERRED belongs to the printer's TYPE clause and can stand
    // beside any mode or organization: MODE IS TEST with a DEFERRED printer sets both bits.
    if (has("DEFERRED")) kinds |= kDeferredPrinter;
    // Searches the whole source, since the FD stands apart from the SELECT entry cut out above.
    // The text has two blanks after FD, and IS GLOBAL must follow the file name directly on the
    // same line. The blank after PRN keeps a longer name that begins with PRN from matching.
    if (source.find("FD  PRN IS GLOBAL") != std::string::npos) kinds |= kGlobalFile;
    return kinds;
}

}  // namespace rwgen
