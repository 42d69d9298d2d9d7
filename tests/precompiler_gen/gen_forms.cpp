// The clause forms of the report language and the form programs that draw
// them. A form program is one report on PRN with a DETAIL group whose line
// holds a few drawn forms beside plain fields, the clauses of each entry in
// a drawn order; it may add a control with footings, a second line, nested
// group items, printer codes at the file and report levels, and several
// files opened and closed together. Its rows (W-I, W-S, W-N, W-F, W-C) are
// GENERATEd one by one and the page follows from them.
#include "tests/precompiler_gen/gen_forms.h"

#include "tests/precompiler_gen/gen_grammar.h"
#include "tests/precompiler_gen/gen_sums.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace rwgen {

namespace {

// Indices of clause_forms(); the table below lists them in this order.
enum FormId {
    // Drawn by the random programs (forms_of).
    kPresentItem, kPresentLine, kIndicate, kOccursStep, kOccursRelative, kOccursVarying, kColumnSourceList,
    kLineList, kLineOccurs, kGroupOccurs, kAcross, kSum, kSumUpon, kSumReset, kRollingSum, kCrossFooting,
    kSumList, kSourceWhen, kSourceExpression, kFunction, kWrap, kEdi, kNextGroupNextPage, kLineNextPage,
    kUseBeforeReporting, kSuppress, kPrintSwitch, kGlobal, kTwoReports, kReportHeading, kPageHeading,
    kControlHeading, kControlFooting, kControlFootingFinal, kPageFooting, kReportFooting, kDoubleByte,
    kCollating, kNested, kErrorUse,
    // Drawn by the form programs.
    kSignLeading, kSignTrailing, kSignLeadingSeparate, kSignTrailingSeparate, kSignCharacters, kJustified,
    kBlankWhenZero, kValueListPicture, kValueListNoPicture, kOccursDepending, kOccursDependingVarying,
    kVaryingSourceList, kStyleItem, kStyleItemBegin, kStyleItemEnd, kStyleItemClass, kStyleGroup, kStyleReport,
    kStyleFile, kDeferredBuffer, kDeferredNoBuffer, kCode, kNoLineElementary, kNoLineGroup, kNestedGroups,
    kNestedTooDeep, kMultiplePage, kNoMultiplePageItem, kSumPresentHolds, kSumPresentFails, kSumAbsent,
    kOpenSeveral, kOpenSeveralStyled, kModePrnt, kModeTest, kDeferredConditional, kRefusedRedefines, kRefusedSync, kRefusedUsage, kRefusedDestination,
    kRefusedAllow,
    // Marked beside the SUM forms under conditions, by what their footings drew.
    kSumUponCondition, kSumResetCondition, kRollingSumCondition, kCrossFootingCondition, kSumMajorCondition,
    kRefusedSumResetOperand,
    kFootingAllNextGroup, kFootingSeveralNextGroup, kTestPrinter, kTestPrinterBuffer, kModeTestBuffer,
    kSharedReport, kRefusedFormatDate,
    // Drawn by the random programs.
    kGenerateReport, kWrapLineLimit, kWrapPastLineLimit, kGlobalFiles, kGlobalFilesReportFirst,
    // Drawn by the form programs.
    kStyleWhen, kDependingRelative, kName30, kName31, kLinesColumns, kDeferredTwo, kTestTwo, kSumLineList,
    kErrorGroups,
    // Drawn by the random programs.
    kEdiPresentOccurrence,
    // Drawn by the form programs.
    kDependingLiteralRunTime,
    // Drawn by the form programs: a short page with a page heading, a
    // second DETAIL printed after each row and what it meets there.
    kAfterPagePresent, kAfterPageAbsent, kJustAfterPagePresent, kJustAfterPageAbsent, kAfterPageLine,
    kPagedPageFooting, kPagedLineNextPage, kPagedNextGroupNextPage, kPagedIndicate, kOrPageFootings,
    // Drawn by the form programs.
    kSignStyleOneEntry,
    kStyledOccurrence, kStyledColumns,
    // Drawn by the random programs.
    kAcrossAbsentMark,
    // Drawn by the form programs.
    kSumGroupList,
    // Drawn by the grammar programs (gen_grammar_cases.cpp).
    kLineSequentialFile, kRecordSequentialFile, kGlobalFileOneProgram, kFileStatus, kFileStatusQualified,
    kQualifiedNames, kChoicesOther, kAutoVaryingChoices, kSumChoices, kCounterRoles, kNamedSumPlaces, kRepeated,
    kRepeatedPageEnd, kGenerateReportContained, kGenerateReportContainedUpon, kBoundsContained, kDeferredDetailStyle,
    kPrntGroupStyle,
    // Drawn by the random programs.
    kUseGlobal, kSuppressContained, kAutoVarying, kSumOfDetailField,
    kFormCount
};

const std::vector<ClauseForm> kTable = {
    {"PRESENT WHEN (field)"},
    {"PRESENT WHEN (line)"},
    {"GROUP INDICATE"},
    {"OCCURS STEP (field)"},
    {"OCCURS with COLUMN PLUS (field)"},
    {"OCCURS VARYING (field)"},
    {"COLUMN list, SOURCE list"},
    {"LINES list"},
    {"LINE OCCURS [VARYING]"},
    {"OCCURS VARYING (group over lines)"},
    {"OCCURS STEP (group in a line)"},
    {"SUM (control footing)"},
    {"SUM UPON"},
    {"SUM RESET ON"},
    {"SUM of a lower footing's counter"},
    {"SUM of counters of the same footing"},
    {"SUM list / table OCCURS"},
    {"SOURCE a WHEN cond SOURCE b"},
    {"SOURCE (expression)"},
    {"FUNCTION"},
    {"WRAP AFTER COLUMN"},
    {"FORMAT EDI"},
    {"NEXT GROUP NEXT PAGE"},
    {"LINE NEXT PAGE"},
    {"USE BEFORE REPORTING"},
    {"SUPPRESS PRINTING"},
    {"MOVE 1 TO PRINT-SWITCH"},
    {"GLOBAL report, USE GLOBAL"},
    {"two reports on one file"},
    {"TYPE REPORT HEADING"},
    {"TYPE PAGE HEADING"},
    {"TYPE CONTROL HEADING"},
    {"TYPE CONTROL FOOTING (control)"},
    {"TYPE CONTROL FOOTING FINAL"},
    {"TYPE PAGE FOOTING"},
    {"TYPE REPORT FOOTING"},
    {"double-byte fields"},
    {"PROGRAM COLLATING SEQUENCE"},
    {"reports in a contained program"},
    {"USE AFTER STANDARD ERROR"},
    {"SIGN LEADING"},
    {"SIGN TRAILING"},
    {"SIGN LEADING SEPARATE"},
    {"SIGN TRAILING SEPARATE"},
    {"SIGN LEADING 'c' TRAILING 'c'"},
    {"JUSTIFIED RIGHT"},
    {"BLANK WHEN ZERO"},
    {"COLUMN list, VALUE list, PICTURE"},
    {"COLUMN list, VALUE list, no PICTURE"},
    {"OCCURS DEPENDING STEP (field)"},
    {"OCCURS DEPENDING STEP VARYING (field)"},
    {"OCCURS STEP VARYING, SOURCE list"},
    {"STYLE (field, begin and end codes)"},
    {"STYLE (field, begin codes only)"},
    {"STYLE (field, end codes only)"},
    {"STYLE (field, member of a CLASS)"},
    {"STYLE (group item)"},
    {"STYLE (RD)"},
    {"STYLE (FD)"},
    {"TYPE ... DEFERRED, PAGE BUFFER"},
    {"TYPE ... DEFERRED, no PAGE BUFFER"},
    {"CODE (RD)"},
    {"entry without LINE after an elementary line"},
    {"entry without LINE after a group line"},
    {"nested group items (9 levels)"},
    {"nested group items (11 to 20 levels)"},
    {"MULTIPLE PAGE (01 DETAIL)"},
    {"NO MULTIPLE PAGE (05 field, item of two lines)"},
    {"SUM PRESENT WHEN, holding at every footing"},
    {"SUM PRESENT WHEN, not holding at a footing"},
    {"SUM ABSENT WHEN"},
    {"OPEN and CLOSE of several files and modes"},
    {"OPEN of several files, one with a file STYLE"},
    {"SELECT ... MODE IS PRNT"},
    {"SELECT ... MODE IS TEST"},
    {"TYPE ... DEFERRED, PAGE BUFFER, a conditional field after a styled one"},
    {"REDEFINES (refused)", 0, 13},
    {"SYNC (refused)", 0, 13},
    {"USAGE COMP (refused)", 0, 2},
    {"DESTINATION (refused)", 0, 13},
    {"ALLOW in a group entry (refused)", 0, 2},
    {"SUM UPON under PRESENT WHEN or ABSENT WHEN"},
    {"SUM RESET ON under PRESENT WHEN or ABSENT WHEN"},
    {"SUM of a lower footing's counter, either under a condition"},
    {"SUM of a counter of the same footing, either under a condition"},
    {"SUM under a condition in a major control's footing"},
    {"SUM of a RESET ON counter (refused)", 0, 165},
    {"TYPE CF ALL ... NEXT GROUP PLUS n"},
    {"TYPE CF c1 c2 ... NEXT GROUP PLUS n"},
    {"TYPE IS TEST (printer file)"},
    {"TYPE IS TEST, PAGE BUFFER"},
    {"SELECT ... MODE IS TEST, PAGE BUFFER"},
    {"one report named by several FDs"},
    {"FORMAT DATE (refused)", 0, 2},
    {"GENERATE report-name"},
    {"WRAP beside LINE LIMIT, the text within it"},
    {"WRAP beside LINE LIMIT, the text written whole past it"},
    {"GLOBAL report file and plain file opened in a contained program"},
    {"... the report file first in the OPEN and CLOSE"},
    {"STYLE ... WHEN (field)"},
    {"COLUMN PLUS after OCCURS DEPENDING"},
    {"names of 30 characters (file, report, group, item)"},
    {"names of 31 characters (file, report, group, item; refused at the FD)", 0, 421},
    {"LINES list and COLUMNS list on one entry"},
    {"two DEFERRED printer files, a report on each"},
    {"two TEST printer files, a report on each"},
    {"SUM list over a LINE list and a COLUMN list (CF FINAL)"},
    {"ERROR ON INPUT in two DETAIL groups, one under LINE OCCURS"},
    {"FORMAT EDI, PRESENT WHEN R-V NOT = n on an OCCURS VARYING R-V field"},
    {"VALUE OCCURS DEPENDING with COLUMN PLUS, placed at run time"},
    {"PRESENT AFTER NEW PAGE (field, SUM UPON a DETAIL), short page"},
    {"ABSENT AFTER NEW PAGE (field, SUM UPON a DETAIL), short page"},
    {"PRESENT JUST AFTER NEW PAGE (field, SUM UPON a DETAIL), short page"},
    {"ABSENT JUST AFTER NEW PAGE (field, SUM UPON a DETAIL), short page"},
    {"[JUST] AFTER NEW PAGE on a second line, a SUM on it, short page"},
    {"TYPE PAGE FOOTING on a short page"},
    {"LINE NEXT PAGE (a DETAIL of some rows), short page"},
    {"NEXT GROUP NEXT PAGE (a DETAIL of some rows), short page"},
    {"GROUP INDICATE beside AFTER NEW PAGE, short page"},
    {"CH ... OR PAGE, footings of three levels that do not all fit a short page"},
    {"SIGN LEADING 'c' TRAILING 'c' and STYLE on one entry"},
    {"STYLE ... WHEN or PRESENT WHEN ... STYLE on an OCCURS STEP VARYING field, per occurrence"},
    {"STYLE [WHEN] on a COLUMN list entry (VALUE or SOURCE list) [PRESENT WHEN]"},
    {"PRESENT WHEN R-H NOT = n on a double-byte or styled field of a group across the line"},
    {"SUM list in a group repeated across a CF FINAL line, one operand per occurrence"},
    {"ORGANIZATION LINE SEQUENTIAL (report file)"},
    {"ORGANIZATION SEQUENTIAL (record sequential report file)"},
    {"FD ... IS GLOBAL (report file of one program)"},
    {"FILE STATUS IS name"},
    {"FILE STATUS IS name IN group (qualified)"},
    {"qualified names (IN/OF) in SOURCE, condition, subscript, SUM, CONTROL"},
    {"SOURCE a WHEN cond b WHEN OTHER, VALUE a WHEN cond b WHEN OTHER"},
    {"SOURCE choices under ALLOW AUTOMATIC VARYING, OCCURS STEP"},
    {"SUM a PRESENT WHEN cond SUM b, SUM a WHEN cond b WHEN OTHER"},
    {"a named counter as SOURCE, condition, subscript, cross-footed, rolled forward"},
    {"a named SUM list over several places, rolled forward", 0, 204},
    {"REPEATED n TIMES WIDTH w (DETAIL)"},
    {"REPEATED over a page's end [beside CH ... OR PAGE]"},
    {"GENERATE report-name from a contained program"},
    {"GENERATE report-name from a contained program, SUM UPON its DETAIL"},
    {"INITIATE and TERMINATE from a contained program"},
    {"STYLE on a DETAIL group of a DEFERRED printer file"},
    {"STYLE on a DETAIL group above two lines, MODE IS PRNT"},
    {"USE GLOBAL BEFORE REPORTING"},
    {"SUPPRESS PRINTING in a USE GLOBAL procedure, run from a contained program"},
    {"ALLOW AUTOMATIC VARYING (W-K varied on a repeated line)"},
    {"SUM of a DETAIL field's name (added when its DETAIL is generated)"},
};

// What a form of the form programs uses, for the relation below.
enum Trait : unsigned {
    tPrinter = 1u << 0,       // a printer file or a style: the file's TYPE
    tMode = 1u << 1,          // SELECT ... MODE IS
    tShared = 1u << 2,        // the report named by a second FD
    tFootings = 1u << 3,      // control footings with totals under conditions
    tSeveralFooting = 1u << 4,  // one footing for several controls
    tMultiplePage = 1u << 5,  // a page of 8 body lines, a group of 3 lines
    tShape = 1u << 6,         // the DETAIL line's shape (no LINE, nesting)
    tGroupStyle = 1u << 7,    // a styled group item around the line's fields
    tPrinterKind = 1u << 8,   // DEFERRED or the TEST printer
    tOpenSeveral = 1u << 9,   // several files opened and closed together
    tFileStyle = 1u << 10,    // STYLE in the FD
    tStyledField = 1u << 11,  // a styled field on the line
    tStyleWhen = 1u << 12,    // a field styled under a condition
    tLinesColumns = 1u << 13, // a second line entry of the DETAIL group
    tDepending = 1u << 14,    // a field repeated with OCCURS ... DEPENDING
    tSignCharacters = 1u << 15,  // a field with SIGN LEADING 'c' TRAILING 'c'
    tSecondFile = 1u << 16,   // a second printer file with a report of its own
    tNames = 1u << 17,        // the program's names at a length limit
    tFinalFooting = 1u << 18, // CONTROL FINAL and a footing of its own
    tErrorGroups = 1u << 19,  // a second DETAIL group, ERROR fields in both
    tPaged = 1u << 20,        // a short page: a page heading and a DETAIL after each row
};

// Where a form stands: its own entry of the DETAIL line, the line, the
// group, the report, the program. Two forms meet in the wider of their
// places, at least in the line.
struct Placed {
    int form;
    Place place;
    unsigned traits;
};
const std::vector<Placed> kPlaced = {
    {kPresentItem, Place::Line, 0},
    {kSignLeading, Place::Line, 0}, {kSignTrailing, Place::Line, 0}, {kSignLeadingSeparate, Place::Line, 0},
    {kSignTrailingSeparate, Place::Line, 0}, {kSignCharacters, Place::Line, tSignCharacters}, {kJustified, Place::Line, 0},
    {kBlankWhenZero, Place::Line, 0}, {kValueListPicture, Place::Line, 0}, {kValueListNoPicture, Place::Line, 0},
    {kOccursDepending, Place::Line, tDepending}, {kOccursDependingVarying, Place::Line, tDepending},
    {kVaryingSourceList, Place::Line, 0},
    {kStyleItem, Place::Line, tPrinter | tStyledField}, {kStyleItemBegin, Place::Line, tPrinter | tStyledField},
    {kStyleItemEnd, Place::Line, tPrinter | tStyledField}, {kStyleItemClass, Place::Line, tPrinter | tStyledField},
    {kStyleGroup, Place::Line, tPrinter | tGroupStyle | tStyledField}, {kStyleReport, Place::Report, tPrinter},
    {kStyleFile, Place::Program, tPrinter | tFileStyle},
    {kDeferredBuffer, Place::Program, tPrinter | tPrinterKind | tStyledField},
    {kDeferredNoBuffer, Place::Program, tPrinter | tPrinterKind | tStyledField},
    {kCode, Place::Report, 0},
    {kNoLineElementary, Place::Group, tShape}, {kNoLineGroup, Place::Group, tShape},
    {kNestedGroups, Place::Group, tShape}, {kNestedTooDeep, Place::Group, tShape},
    {kMultiplePage, Place::Group, tMultiplePage}, {kNoMultiplePageItem, Place::Group, tMultiplePage},
    {kSumPresentHolds, Place::Report, tFootings}, {kSumPresentFails, Place::Report, tFootings},
    {kSumAbsent, Place::Report, tFootings},
    {kOpenSeveral, Place::Program, tOpenSeveral},
    {kOpenSeveralStyled, Place::Program, tOpenSeveral | tFileStyle | tPrinter},
    {kModePrnt, Place::Program, tMode}, {kModeTest, Place::Program, tMode},
    {kRefusedRedefines, Place::Line, 0}, {kRefusedSync, Place::Line, 0}, {kRefusedUsage, Place::Line, 0},
    {kRefusedDestination, Place::Line, 0}, {kRefusedAllow, Place::Line, 0},
    {kRefusedSumResetOperand, Place::Report, tFootings},
    {kFootingAllNextGroup, Place::Report, tSeveralFooting}, {kFootingSeveralNextGroup, Place::Report, tSeveralFooting},
    {kTestPrinter, Place::Program, tPrinter | tPrinterKind | tStyledField},
    {kTestPrinterBuffer, Place::Program, tPrinter | tPrinterKind | tStyledField},
    {kModeTestBuffer, Place::Program, tMode},
    {kSharedReport, Place::Program, tShared},
    {kRefusedFormatDate, Place::Line, 0},
    {kStyleWhen, Place::Line, tPrinter | tStyleWhen},
    {kDependingRelative, Place::Line, tDepending},
    {kName30, Place::Program, tNames}, {kName31, Place::Program, tNames},
    {kLinesColumns, Place::Group, tLinesColumns},
    {kDeferredTwo, Place::Program, tPrinter | tPrinterKind | tStyledField | tSecondFile},
    {kTestTwo, Place::Program, tPrinter | tPrinterKind | tStyledField | tSecondFile},
    {kSumLineList, Place::Report, tFinalFooting},
    {kErrorGroups, Place::Report, tErrorGroups},
    {kDependingLiteralRunTime, Place::Line, tDepending},
    {kAfterPagePresent, Place::Report, tPaged}, {kAfterPageAbsent, Place::Report, tPaged},
    {kJustAfterPagePresent, Place::Report, tPaged}, {kJustAfterPageAbsent, Place::Report, tPaged},
    {kAfterPageLine, Place::Report, tPaged}, {kPagedPageFooting, Place::Report, tPaged},
    {kPagedLineNextPage, Place::Report, tPaged}, {kPagedNextGroupNextPage, Place::Report, tPaged},
    {kPagedIndicate, Place::Report, tPaged}, {kOrPageFootings, Place::Report, tPaged},
    {kSignStyleOneEntry, Place::Line, tPrinter | tStyledField},
    {kStyledOccurrence, Place::Line, tPrinter | tStyledField},
    {kStyledColumns, Place::Line, tPrinter | tStyledField},
    {kSumGroupList, Place::Report, tFinalFooting},
};

// The relation: forms that use these two things exclude each other in one
// program (fault 0), or meet a known fault there (its number: the pair is
// drawn only with the pending forms).
struct Rule {
    unsigned a, b;
    int fault;
};
const std::vector<Rule> kRules = {
    {tPrinter, tMode, 0},  // the print and test handlers take no printer file
    {tPrinter, tShared, 0},  // the shared file's printer would be one no SELECT describes
    {tMode, tMode, 0},   {tMode, tMultiplePage, 0}, {tMode, tShared, 0},
    {tShared, tShared, 0}, {tShared, tOpenSeveral, 0},
    {tFootings, tFootings, 0}, {tFootings, tSeveralFooting, 0}, {tSeveralFooting, tSeveralFooting, 0},
    {tMultiplePage, tFootings, 0}, {tMultiplePage, tSeveralFooting, 0},
    {tShape, tShape, 0}, {tShape, tGroupStyle, 0},
    {tPrinterKind, tPrinterKind, 0},
    {tOpenSeveral, tOpenSeveral, 0}, {tFileStyle, tFileStyle, 0}, {tFileStyle, tOpenSeveral, 0},
    {tStyleWhen, tStyleWhen, 0}, {tNames, tNames, 0}, {tSecondFile, tSecondFile, 0},
    {tFinalFooting, tFinalFooting, 0}, {tFinalFooting, tFootings, 0}, {tFinalFooting, tSeveralFooting, 0},
    {tFinalFooting, tMultiplePage, 0},
    {tLinesColumns, tMultiplePage, 0}, {tLinesColumns, tShape, 0}, {tLinesColumns, tGroupStyle, 0},
    {tLinesColumns, tSeveralFooting, 0}, {tLinesColumns, tLinesColumns, 0},
    {tErrorGroups, tErrorGroups, 0},
    // The short page counts every line of the report: the forms whose own
    // groups or pages it does not model (the FootingSums controls, one
    // footing for several controls, the CF FINAL of a SUM list, the MULTIPLE
    // PAGE page) stand in programs of their own.
    {tPaged, tFootings, 0}, {tPaged, tSeveralFooting, 0}, {tPaged, tFinalFooting, 0},
    {tPaged, tMultiplePage, 0},
};

const Placed* placed(int form) {
    for (const Placed& p : kPlaced)
        if (p.form == form) return &p;
    return nullptr;
}

// -1: the two exclude each other; else the fault they meet together (0:
// none).
int relation(int a, int b) {
    const Placed *pa = placed(a), *pb = placed(b);
    if (!pa || !pb || a == b) return -1;
    int fault = std::max(kTable[static_cast<size_t>(a)].pending_fault, kTable[static_cast<size_t>(b)].pending_fault);
    for (const Rule& r : kRules)
        if (((pa->traits & r.a) && (pb->traits & r.b)) || ((pa->traits & r.b) && (pb->traits & r.a))) {
            if (r.fault == 0) return -1;
            fault = std::max(fault, r.fault);
        }
    return fault;
}

// A refused form stops the program at its diagnostic: of its pairs only
// those with the refused form are drawn.
bool refused_form(int form) { return kTable[static_cast<size_t>(form)].refused != 0; }

std::vector<FormPair> make_pairs() {
    std::vector<FormPair> pairs;
    for (size_t i = 0; i < kPlaced.size(); ++i)
        for (size_t j = i + 1; j < kPlaced.size(); ++j) {
            const int a = std::min(kPlaced[i].form, kPlaced[j].form), b = std::max(kPlaced[i].form, kPlaced[j].form);
            const int fault = relation(a, b);
            if (fault < 0) continue;
            FormPair p;
            p.a = a;
            p.b = b;
            p.place = std::max({Place::Line, kPlaced[i].place, kPlaced[j].place});
            p.pending_fault = fault;
            p.refused = refused_form(a) ? kTable[static_cast<size_t>(a)].refused
                        : refused_form(b) ? kTable[static_cast<size_t>(b)].refused
                                          : 0;
            pairs.push_back(p);
        }
    std::sort(pairs.begin(), pairs.end(), [](const FormPair& x, const FormPair& y) {
        return std::make_pair(x.a, x.b) < std::make_pair(y.a, y.b);
    });
    return pairs;
}

// Form programs in turn draw the blocks of a cover: sets of up to ten
// forms, pairwise allowed, that together hold every allowed pair (pending
// ones too when `pending`). Each block is grown greedily from the first
// pair not yet held by the form that holds most new pairs with it.
std::vector<std::vector<int>> make_cover(bool pending) {
    const std::vector<FormPair>& pairs = form_pairs();
    std::map<std::pair<int, int>, bool> open;
    for (const FormPair& p : pairs)
        if (pending || !p.pending_fault) open[{p.a, p.b}] = true;
    auto allowed = [&](int a, int b) {
        const int r = relation(a, b);
        return r >= 0 && (pending || r == 0);
    };
    auto holds = [&](int a, int b) {
        const auto it = open.find({std::min(a, b), std::max(a, b)});
        return it != open.end() && it->second;
    };
    std::vector<std::vector<int>> cover;
    for (const FormPair& p : pairs) {
        if (!holds(p.a, p.b)) continue;
        std::vector<int> block = {p.a, p.b};
        const bool refused = refused_form(p.a) || refused_form(p.b);
        while (block.size() < 10) {
            int best = -1, gain = 0;
            for (const Placed& c : kPlaced) {
                const int f = c.form;
                if (std::find(block.begin(), block.end(), f) != block.end()) continue;
                if (kTable[static_cast<size_t>(f)].pending_fault && !pending) continue;
                // A refused form would stop a program of allowed pairs at
                // its diagnostic.
                if (!refused && refused_form(f)) continue;
                int g = 0;
                bool fits = true;
                for (int b : block) {
                    fits = fits && allowed(f, b);
                    // In a refused program only the pairs of the refused
                    // form count.
                    if (holds(f, b) && (!refused || refused_form(f) || refused_form(b))) ++g;
                }
                if (fits && g > gain) best = f, gain = g;
            }
            if (best < 0) break;
            block.push_back(best);
        }
        for (size_t i = 0; i < block.size(); ++i)
            for (size_t j = i + 1; j < block.size(); ++j)
                if (!refused || refused_form(block[i]) || refused_form(block[j]))
                    open[{std::min(block[i], block[j]), std::max(block[i], block[j])}] = false;
        cover.push_back(block);
    }
    return cover;
}

const std::vector<std::vector<int>>& cover(bool pending) {
    static const std::vector<std::vector<int>> plain = make_cover(false), with_pending = make_cover(true);
    return pending ? with_pending : plain;
}

// How many form programs the seeds before `seed` give: the form programs
// of a run from seed 1 on draw the blocks of the cover in turn.
int form_ordinal(uint64_t seed) {
    int n = 0;
    for (uint64_t s = 1; s < seed; ++s) n += is_form_seed(s) && !is_grammar_seed(s);
    return n;
}

// The forms a form program may draw beside its block.
const std::vector<int> kDrawnForms = [] {
    std::vector<int> forms;
    for (const Placed& p : kPlaced) forms.push_back(p.form);
    return forms;
}();


const char* kPrinterFile =
    "000010* GENERATED PRINTER\n"
    "000020 CLASS G-CLASS IS G-C1 G-C2\n"
    "000030 STYLE G-C1 BEGINS '<1>'\n"
    "000040 STYLE G-C2 BEGINS '<2>'\n"
    "000050 STYLE G-FD BEGINS '<F>' ENDS '</F>'\n"
    "000060 STYLE G-RD BEGINS '<R>' ENDS '</R>'\n"
    "000070 STYLE G-BOTH BEGINS '<B>' ENDS '</B>'\n"
    "000080 STYLE G-BEG BEGINS '<G>'\n"
    "000090 STYLE G-END ENDS '</E>'\n"
    "000100 STYLE G-GRP BEGINS '<P>' ENDS '</P>'\n";

struct FormRow {
    int i = 0, s = 0, n = 0, f = 0, m = 1;
    char c = 'A';
};

// W-B, the control above W-C where a program has both: it changes at every
// second change of W-C.
char outer(const FormRow& row) { return static_cast<char>('A' + (row.c - 'A') / 2); }

// A piece of a printed line: text at a column, and the codes a style puts
// before and after it (they take no columns), from the style's name.
struct Piece {
    int column;
    std::string text;
    const char* style = nullptr;
    std::string begins, ends;
    int entry = -1;  // index of its entry in the line's fields
};

// The codes of a style: those GENPRT.RWP gives it, or the visible codes of
// the printer TEST: "#" and up to four characters of the name before its
// first "-" to begin, "#" and up to four after it to end.
struct Codes {
    std::string begins, ends;
};
Codes style_codes(const std::string& name, bool test_printer) {
    if (test_printer) {
        const size_t dash = name.find('-');
        const std::string after = dash == std::string::npos ? "" : name.substr(dash + 1, 4);
        return {"#" + name.substr(0, std::min<size_t>(dash, 4)), after.empty() ? "" : "#" + after};
    }
    static const std::map<std::string, Codes> kPrinted = {
        {"G-FD", {"<F>", "</F>"}}, {"G-RD", {"<R>", "</R>"}}, {"G-BOTH", {"<B>", "</B>"}}, {"G-BEG", {"<G>", ""}},
        {"G-END", {"", "</E>"}},   {"G-C1", {"<1>", ""}},     {"G-GRP", {"<P>", "</P>"}},
    };
    return kPrinted.at(name);
}

// The DETAIL line of one row. The codes of a styled group item holding
// the line's fields end after its last field and begin in the place of its
// first, when that one prints at one place without a condition of its own
// (else where the line begins).
enum class GroupCodes { None, AtFirstField, AtLineStart };
std::string render(std::vector<Piece> pieces, GroupCodes group_codes, bool test_printer) {
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.column < b.column; });
    for (Piece& p : pieces)
        if (p.style) {
            const Codes codes = style_codes(p.style, test_printer);
            p.begins = codes.begins;
            p.ends = codes.ends;
        }
    const Codes group = style_codes("G-GRP", test_printer);
    if (group_codes != GroupCodes::None && !pieces.empty()) {
        if (group_codes == GroupCodes::AtFirstField) pieces.front().begins = group.begins + pieces.front().begins;
        pieces.back().ends += group.ends;
    }
    std::string start = group_codes == GroupCodes::AtLineStart ? group.begins : "";
    std::string visible, out;
    for (const Piece& p : pieces) {
        const size_t at = static_cast<size_t>(p.column - 1);
        const std::string pad(at > visible.size() ? at - visible.size() : 0, ' ');
        visible += pad + p.text;
        out += pad + p.begins + p.text + p.ends;
    }
    return start + out;
}

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string two(int v) {
    v = std::abs(v) % 100;
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

// An entry: its level and name, and its clauses, written in a drawn order
// (COLUMN first when it has one, so that the entry reads as a field).
struct Entry {
    int level = 2;
    std::string head;                 // "COLUMN 5", "LINE PLUS 1", or empty
    std::vector<std::string> clauses;  // the others, in any order
    std::string last_line;            // a clause written on a line of its own after the others
    // The form that wrote the entry, and whether a condition (and a
    // STYLE) of another form can join its clauses: an entry that prints
    // one piece a row and has no condition or style of its own.
    int form = -1;
    bool takes_condition = false, takes_style = false;
};

class FormDrawer {
public:
    FormDrawer(uint64_t seed, bool pending) : seed_(seed), rng_(seed ^ 0x2545f4914f6cdd1dull), pending_(pending) {}

    FormCase draw() {
        const int rows = rng_.between(2, 6);
        char c = 'A';
        for (int r = 0; r < rows; ++r) {
            FormRow row;
            row.i = r + 1;
            row.s = rng_.chance(20) ? 0 : rng_.between(-99, 99);
            row.n = rng_.between(0, 4);
            row.f = rng_.between(0, 1);
            row.m = rng_.between(1, 4);
            if (r > 0 && rng_.chance(40)) ++c;
            row.c = c;
            rows_.push_back(row);
        }
        // Each condition both holds and fails in the report: the first two
        // rows have W-F 0 and 1, and other counts of W-N and W-M.
        rows_[0].f = 0;
        rows_[1].f = 1;
        if (rows_[1].n == rows_[0].n) rows_[1].n = (rows_[0].n + 1) % 5;
        if (rows_[1].m == rows_[0].m) rows_[1].m = rows_[0].m % 4 + 1;
        // The forms: a block of the cover of allowed pairs, in a drawn
        // order, and perhaps one more drawn at random; each added where the
        // relation lets it stand beside the ones before it.
        const std::vector<std::vector<int>>& blocks = cover(pending_);
        std::vector<int> wanted = blocks[static_cast<size_t>(form_ordinal(seed_)) % blocks.size()];
        for (size_t k = wanted.size(); k > 1; --k)
            std::swap(wanted[k - 1], wanted[static_cast<size_t>(rng_.below(static_cast<int>(k)))]);
        if (rng_.chance(30)) {
            const int extra = kDrawnForms[static_cast<size_t>(rng_.below(static_cast<int>(kDrawnForms.size())))];
            if (!refused_form(extra)) wanted.push_back(extra);
        }
        // A short page needs rows enough for each AFTER NEW PAGE condition to
        // hold and to fail: D-PG first on a page, after D-LINE, and again on
        // a page where it has printed.
        if (std::any_of(wanted.begin(), wanted.end(), [](int f) { return f >= kAfterPagePresent && f <= kOrPageFootings; }))
            while (rows_.size() < 6) {
                FormRow row = rows_.back();
                row.i = static_cast<int>(rows_.size()) + 1;
                row.s = rng_.between(-99, 99);
                row.n = rng_.between(0, 4);
                row.f = rng_.between(0, 1);
                row.m = rng_.between(1, 4);
                if (rng_.chance(40)) ++row.c;
                rows_.push_back(row);
            }
        for (int form : wanted) {
            if (clause_forms()[form].pending_fault && !pending_) continue;
            if (std::find(case_.forms.begin(), case_.forms.end(), form) != case_.forms.end()) continue;
            bool fits = true;
            for (int drawn : case_.forms) {
                const int r = relation(drawn, form);
                fits = fits && r >= 0 && (r == 0 || pending_);
            }
            if (fits && add(form)) case_.forms.push_back(form);
        }
        // Plain neighbours.
        for (int k = rng_.between(1, 2); k > 0; --k) plain_field();
        // A line opened by an elementary entry (LINE and COLUMN in one)
        // opens with "LN" at column 1; the others leave those columns blank.
        if (shape_ == Shape::NoLineElementary || shape_ == Shape::NoLineGroup)
            for (size_t r = 0; r < rows_.size(); ++r) put(r, 1, "LN");
        write();
        return case_;
    }

private:
    uint64_t seed_;
    Rng rng_;
    bool pending_;
    FormCase case_;
    std::vector<FormRow> rows_;
    std::vector<Entry> fields_;                 // the DETAIL line's fields
    std::vector<std::vector<Piece>> pieces_;    // per row
    int column_ = 4;
    // Shapes and options that forms choose.
    enum class Shape { Plain, NoLineElementary, NoLineGroup, Nested } shape_ = Shape::Plain;
    int nesting_ = 0;
    bool footings_ = false, styled_ = false, deferred_ = false, buffer_ = false;
    bool file_style_ = false, report_style_ = false, group_style_ = false, open_several_ = false;
    bool multiple_page_ = false, second_line_ = false, no_multiple_item_ = false;
    bool kept_pair_ = false;  // NO MULTIPLE PAGE on an item that holds the lines after the fields' line
    std::string code_;
    std::string mode_;  // SELECT ... MODE IS mode_: the print or the test handler writes the file
    FootingSums sums_;  // the control footings, when footings_
    bool test_printer_ = false;  // TYPE IS TEST: the styles print their visible test codes
    // The controls W-B and W-C (W-B changing at every second change of W-C)
    // with one footing for both, TYPE CF ALL or TYPE CF W-B W-C, NEXT GROUP
    // PLUS next_group_; 0 without it.
    int several_footing_ = 0, next_group_ = 0;
    bool final_ = false;  // that footing's CONTROLS begin with FINAL
    // The report is named by the FD of PRS too: 1 with PRN's FD first, 2
    // with PRS's first and INITIATE ... UPON PRN.
    int shared_ = 0;
    std::vector<std::pair<int, std::string>> refused_;  // diagnostic, clause
    bool lines_columns_ = false;  // a LINES and COLUMNS entry after the fields' line
    // The TYPE of a second printer file PRD ("second.out") with a report
    // RP2 of its own, one styled line per row (empty: none).
    std::string second_;
    // A CF FINAL whose SUM list of W-I, 2, 3 and 4 times W-I spreads over
    // two lines of two columns each.
    bool sum_line_list_ = false;
    // A CF FINAL line with a group OCCURS sum_group_list_ STEP 12 whose
    // field sums W-I, W-I2 (and W-I3): occurrence k totals the k-th (0: none).
    int sum_group_list_ = 0;
    // ERROR ON INPUT on a field of the DETAIL line and in a second DETAIL
    // group D-ERR whose line OCCURS 2; no error indication is ever set, so
    // those fields never print.
    bool error_groups_ = false;
    // A short page (PAGE LIMIT 9, details on lines 2 to 6, footings to 7)
    // with a page heading, and a DETAIL D-PG generated after each row (and
    // before the first row's D-LINE, so that it begins the report): its
    // first line holds SUM counters of W-I UPON D-LINE, plain and under the
    // AFTER NEW PAGE conditions drawn (kAfterWords, by index), and a GROUP
    // INDICATE field; a second line under a condition of its own may
    // follow. D-NP, generated in the rows whose W-F is 1, has LINE NEXT
    // PAGE or NEXT GROUP NEXT PAGE; CH W-C OR PAGE goes with the controls
    // FINAL W-B W-C and a footing for each.
    bool paged_ = false, page_footing_ = false, np_line_next_page_ = false, np_next_group_ = false;
    bool indicate_ = false, or_page_ = false;
    std::vector<int> after_fields_;  // conditions of D-PG's counters, in their order on the line
    int after_line_ = -1;            // the condition of D-PG's second line (-1: no such line)
    static constexpr const char* kAfterWords[] = {"PRESENT AFTER NEW PAGE", "ABSENT AFTER NEW PAGE",
                                                  "PRESENT JUST AFTER NEW PAGE", "ABSENT JUST AFTER NEW PAGE"};
    bool np_group() const { return np_line_next_page_ || np_next_group_; }
    // Names of files, reports, groups and items at their length limit:
    // each name of the program, as a whole word, and the one written.
    std::vector<std::pair<std::string, std::string>> names_;

    Entry& field(int width) {
        Entry e;
        e.head = "COLUMN " + std::to_string(column_);
        fields_.push_back(e);
        pieces_.resize(rows_.size());
        column_ += width + rng_.between(1, 2);
        return fields_.back();
    }
    int at() const { return column_; }
    void put(size_t row, int column, const std::string& text, const char* style = nullptr) {
        pieces_.resize(rows_.size());
        pieces_[row].push_back({column, text, style, "", "", static_cast<int>(fields_.size()) - 1});
    }

    void plain_field() {
        const int c = at();
        if (rng_.chance(50)) {
            std::string v;
            for (int k = rng_.between(1, 4); k > 0; --k) v += static_cast<char>('A' + rng_.below(26));
            Entry& e = field(static_cast<int>(v.size()));
            e.clauses = {"PIC X(" + std::to_string(v.size()) + ")", "VALUE \"" + v + "\""};
            for (size_t r = 0; r < rows_.size(); ++r) put(r, c, v);
        } else {
            Entry& e = field(2);
            e.clauses = {"PIC 99", "SOURCE W-I"};
            for (size_t r = 0; r < rows_.size(); ++r) put(r, c, two(rows_[r].i));
        }
        neighbour(fields_.back());
    }

    // A clause that changes nothing of what the field prints.
    void neighbour(Entry& e) {
        const int pick = rng_.below(6);
        if (pick == 0) e.clauses.push_back("PRESENT WHEN W-I > 0");
        else if (pick == 1) e.clauses.push_back("ABSENT WHEN W-I = 0");
        else if (pick == 2) e.clauses.push_back("USAGE DISPLAY");
    }

    // The sign forms: W-S in PIC S99 with the sign where the clause puts it.
    bool sign(int form) {
        const int c = at();
        const bool separate = form == kSignLeadingSeparate || form == kSignTrailingSeparate;
        Entry& e = field(form == kSignCharacters ? 5 : separate ? 3 : 4);
        e.clauses = {"PIC S99", "SOURCE W-S"};
        static const char over_neg[] = "pqrstuvwxy";
        for (size_t r = 0; r < rows_.size(); ++r) {
            const int s = rows_[r].s;
            std::string d = two(s), t;
            switch (form) {
            case kSignLeading:
                t = s < 0 ? std::string(1, over_neg[d[0] - '0']) + d[1] : d;
                break;
            case kSignTrailing: t = s < 0 ? std::string(1, d[0]) + over_neg[d[1] - '0'] : d; break;
            case kSignLeadingSeparate: t = (s < 0 ? "-" : "+") + d; break;
            case kSignTrailingSeparate: t = d + (s < 0 ? "-" : "+"); break;
            default:
                // Two sign characters take a place each around the digits:
                // the first before a positive or zero value, the second
                // after a negative one, a blank in the other place.
                d = "0" + d;
                t = s < 0 ? " " + d + ")" : "(" + d + " ";
                break;
            }
            put(r, c, t);
        }
        const char* words[] = {"SIGN LEADING", "SIGN IS TRAILING", "SIGN LEADING SEPARATE CHARACTER",
                               "SIGN TRAILING SEPARATE", "SIGN LEADING \"(\" TRAILING \")\""};
        e.clauses.push_back(words[form - kSignLeading]);
        if (form == kSignCharacters) e.clauses[0] = "PIC S999";
        neighbour(e);
        e.form = form;
        e.takes_condition = e.takes_style = true;
        return true;
    }

    // The forms that name a printer or a style. Not drawn with a report that
    // several FDs name: its printer would be the shared file's, which no
    // SELECT describes.
    static bool styles_form(int form) {
        return (form >= kStyleItem && form <= kDeferredNoBuffer) || form == kOpenSeveralStyled ||
               form == kTestPrinter || form == kTestPrinterBuffer;
    }

    // An entry of another form that a condition (or a STYLE) can join:
    // one with neither of its own (-1: none).
    int host(bool style) {
        std::vector<int> hosts;
        for (size_t k = 0; k < fields_.size(); ++k) {
            const Entry& e = fields_[k];
            const bool has = std::any_of(e.clauses.begin(), e.clauses.end(), [](const std::string& c) {
                return c.rfind("PRESENT", 0) == 0 || c.rfind("ABSENT", 0) == 0 || c.rfind("STYLE", 0) == 0;
            });
            if (e.takes_condition && (!style || e.takes_style) && !has) hosts.push_back(static_cast<int>(k));
        }
        return hosts.empty() ? -1 : hosts[static_cast<size_t>(rng_.below(static_cast<int>(hosts.size())))];
    }

    // A field styled with begin and end codes, unless the program has one.
    void add_styled_field() {
        if (std::find(case_.forms.begin(), case_.forms.end(), kStyleItem) == case_.forms.end() && add(kStyleItem))
            case_.forms.push_back(kStyleItem);
    }

    bool add(int form) {
        if (shared_ && styles_form(form)) return false;
        switch (form) {
        case kSignLeading:
        case kSignTrailing:
        case kSignLeadingSeparate:
        case kSignTrailingSeparate:
        case kSignCharacters: return sign(form);
        case kJustified: {
            const int w = rng_.between(4, 7), c = at();
            Entry& e = field(w);
            e.clauses = {"PIC X(" + std::to_string(w) + ")", rng_.chance(50) ? "JUSTIFIED RIGHT" : "JUST RIGHT",
                         "SOURCE W-X"};
            for (size_t r = 0; r < rows_.size(); ++r) put(r, c, std::string(w - 3, ' ') + "ABC");
            neighbour(e);
            e.form = form;
            e.takes_condition = e.takes_style = true;
            return true;
        }
        case kBlankWhenZero: {
            const int c = at();
            Entry& e = field(2);
            e.clauses = {"PIC 99", rng_.chance(50) ? "BLANK WHEN ZERO" : "BLANK ZERO", "SOURCE W-S"};
            for (size_t r = 0; r < rows_.size(); ++r) put(r, c, rows_[r].s ? two(rows_[r].s) : "  ");
            neighbour(e);
            e.form = form;
            e.takes_condition = true;
            return true;
        }
        case kValueListPicture:
        case kValueListNoPicture: {
            const int places = rng_.between(2, 3);
            const bool picture = form == kValueListPicture;
            const int width = rng_.between(2, 4);
            std::string columns, values;
            int c = at();
            std::vector<std::pair<int, std::string>> printed;
            for (int k = 0; k < places; ++k) {
                std::string v;
                for (int n = rng_.between(1, width); n > 0; --n) v += static_cast<char>('A' + rng_.below(26));
                printed.push_back({c, v});
                columns += (k ? " " : "") + std::to_string(c);
                values += " \"" + v + "\"";
                // Without a PICTURE each place is as wide as its literal,
                // and the next may follow it closely.
                c += (picture ? width : static_cast<int>(v.size())) + (picture ? 1 : rng_.between(0, 1));
            }
            Entry e;
            e.head = "COLUMN " + columns;
            e.clauses = {"VALUE" + values};
            if (picture) e.clauses.push_back("PIC X(" + std::to_string(width) + ")");
            e.form = form;
            e.takes_condition = true;
            fields_.push_back(e);
            column_ = c + 1;
            for (size_t r = 0; r < rows_.size(); ++r)
                for (const auto& [col, v] : printed) put(r, col, v);
            return true;
        }
        case kOccursDepending:
        case kOccursDependingVarying: {
            const int step = rng_.between(3, 4), c = at();
            Entry& e = field(3 * step + 2);
            const bool varying = form == kOccursDependingVarying;
            // The plain form repeats a VALUE (the others a SOURCE).
            const bool value = !varying;
            e.clauses = {value ? "PIC XX" : "PIC 99", "OCCURS 4 DEPENDING ON W-N STEP " + std::to_string(step),
                         varying ? "SOURCE W-T (R-D)" : value ? "VALUE \"**\"" : "SOURCE W-I"};
            if (varying) e.clauses.push_back("VARYING R-D");
            e.form = form;
            e.takes_condition = true;
            for (size_t r = 0; r < rows_.size(); ++r)
                for (int k = 0; k < rows_[r].n; ++k)
                    put(r, c + k * step, varying ? two(11 * (k + 1)) : value ? "**" : two(rows_[r].i));
            return true;
        }
        case kVaryingSourceList: {
            const int c = at();
            Entry& e = field(6);
            e.clauses = {"PIC 99", "OCCURS 2 STEP 4", "VARYING R-J", "SOURCE W-T (R-J) W-T (R-J + 2)"};
            e.form = form;
            e.takes_condition = true;
            for (size_t r = 0; r < rows_.size(); ++r) {
                put(r, c, "11");
                put(r, c + 4, "44");
            }
            return true;
        }
        case kStyleItem:
        case kStyleItemBegin:
        case kStyleItemEnd:
        case kStyleItemClass: {
            if (!mode_.empty()) return false;
            styled_ = true;
            const int c = at();
            Entry& e = field(2);
            const char* names[] = {"G-BOTH", "G-BEG", "G-END", "G-C1"};
            const int k = form - kStyleItem;
            e.clauses = {"PIC 99", "SOURCE W-I", std::string("STYLE ") + names[k]};
            for (size_t r = 0; r < rows_.size(); ++r) put(r, c, two(rows_[r].i), names[k]);
            neighbour(e);
            return true;
        }
        case kStyleGroup:
            if (shape_ != Shape::Plain || !mode_.empty()) return false;
            styled_ = group_style_ = true;
            return true;
        case kStyleReport:
            if (!mode_.empty()) return false;
            styled_ = report_style_ = true;
            return true;
        case kStyleFile:
            if (open_several_ || !mode_.empty() || shared_) return false;
            styled_ = file_style_ = true;
            return true;
        case kDeferredBuffer:
        case kDeferredNoBuffer:
            if (deferred_ || test_printer_ || !mode_.empty()) return false;
            styled_ = deferred_ = true;
            buffer_ = form == kDeferredBuffer;
            // The escape forms of a styled field are what DEFERRED resolves.
            add_styled_field();
            return true;
        case kCode:
            code_ = rng_.chance(50) ? "QQ" : "C1";
            return true;
        case kNoLineElementary:
        case kNoLineGroup:
        case kNestedGroups:
        case kNestedTooDeep:
            if (shape_ != Shape::Plain || group_style_) return false;
            shape_ = form == kNoLineElementary ? Shape::NoLineElementary
                     : form == kNoLineGroup    ? Shape::NoLineGroup
                                               : Shape::Nested;
            // Past ten levels, up to twenty: with the line item above them
            // and a repeated field below, a group still stays within the 23
            // levels the layout takes and the level numbers a program has.
            nesting_ = form == kNestedGroups ? 9 : form == kNestedTooDeep ? rng_.between(11, 20) : 0;
            return true;
        case kMultiplePage:
        case kNoMultiplePageItem:
            if (footings_ || several_footing_ || !mode_.empty()) return false;
            multiple_page_ = true;
            second_line_ = true;
            if (form == kNoMultiplePageItem) {
                no_multiple_item_ = true;
                kept_pair_ = rng_.chance(50);
            }
            return true;
        case kSumPresentHolds:
        case kSumPresentFails:
        case kSumAbsent:
        case kRefusedSumResetOperand:
            if (footings_ || several_footing_ || multiple_page_) return false;
            footings_ = true;
            sums_.draw(rng_,
                       form == kSumPresentHolds   ? FootingSums::Asked::Holds
                       : form == kSumPresentFails ? FootingSums::Asked::MayFail
                       : form == kSumAbsent       ? FootingSums::Asked::Absent
                                                  : static_cast<FootingSums::Asked>(rng_.below(3)),
                       rows_.size(), form == kRefusedSumResetOperand);
            return true;
        case kOpenSeveral:
        case kOpenSeveralStyled:
            if (open_several_ || shared_ || (form == kOpenSeveral && file_style_) ||
                (form == kOpenSeveralStyled && !mode_.empty()))
                return false;
            open_several_ = true;
            if (form == kOpenSeveralStyled) styled_ = file_style_ = true;
            return true;
        case kModePrnt:
        case kModeTest:
            if (styled_ || multiple_page_ || shared_ || !mode_.empty()) return false;
            mode_ = form == kModePrnt ? "PRNT" : "TEST";
            return true;
        case kModeTestBuffer:
            if (styled_ || multiple_page_ || shared_ || !mode_.empty()) return false;
            mode_ = "TEST";
            buffer_ = true;
            return true;
        case kTestPrinter:
        case kTestPrinterBuffer:
            if (deferred_ || test_printer_ || !mode_.empty()) return false;
            styled_ = test_printer_ = true;
            buffer_ = form == kTestPrinterBuffer;
            add_styled_field();
            return true;
        case kFootingAllNextGroup:
        case kFootingSeveralNextGroup:
            if (footings_ || several_footing_ || multiple_page_) return false;
            several_footing_ = form;
            final_ = form == kFootingAllNextGroup && rng_.chance(50);
            next_group_ = rng_.between(1, 2);
            return true;
        case kSharedReport:
            if (shared_ || open_several_ || styled_ || !mode_.empty()) return false;
            shared_ = rng_.between(1, 2);
            return true;
        case kRefusedFormatDate: refused_.push_back({2, "FORMAT DATE YYMMDD"}); return true;
        case kPresentItem: {
            // Printed in the rows whose W-F is 1: an entry of another form,
            // or a field of its own.
            const bool absent = rng_.chance(50);
            const char* condition = absent ? "ABSENT WHEN W-F = 0" : "PRESENT WHEN W-F = 1";
            if (const int h = host(false); h >= 0 && rng_.chance(70)) {
                fields_[static_cast<size_t>(h)].clauses.push_back(condition);
                for (size_t r = 0; r < rows_.size(); ++r)
                    if (rows_[r].f != 1)
                        pieces_[r].erase(std::remove_if(pieces_[r].begin(), pieces_[r].end(),
                                                        [h](const Piece& p) { return p.entry == h; }),
                                         pieces_[r].end());
                case_.same_entry.push_back({form, fields_[static_cast<size_t>(h)].form});
                return true;
            }
            const int c = at();
            Entry& e = field(2);
            e.clauses = {"PIC 99", "SOURCE W-I", absent ? "ABSENT WHEN W-F = 0" : "PRESENT WHEN W-F = 1"};
            for (size_t r = 0; r < rows_.size(); ++r)
                if (rows_[r].f == 1) put(r, c, two(rows_[r].i));
            return true;
        }
        case kStyleWhen: {
            // Styled in the rows whose W-F is 1 (an entry of another form,
            // or a field of its own); a PRESENT or ABSENT right after the
            // STYLE is the style's condition, not the field's.
            if (!mode_.empty()) return false;
            styled_ = true;
            static const char* kConditions[] = {"WHEN W-F = 1", "UNLESS W-F = 0", "PRESENT WHEN W-F = 1",
                                                "ABSENT WHEN W-F = 0"};
            if (const int h = host(true); h >= 0 && rng_.chance(70)) {
                fields_[static_cast<size_t>(h)].clauses.push_back(std::string("STYLE G-BOTH ") +
                                                                  kConditions[rng_.below(4)]);
                for (size_t r = 0; r < rows_.size(); ++r)
                    if (rows_[r].f == 1)
                        for (Piece& p : pieces_[r])
                            if (p.entry == h) p.style = "G-BOTH";
                case_.same_entry.push_back({form, fields_[static_cast<size_t>(h)].form});
                // The sign characters' entry styled is a form of its own.
                if (fields_[static_cast<size_t>(h)].form == kSignCharacters &&
                    std::find(case_.forms.begin(), case_.forms.end(), kSignStyleOneEntry) == case_.forms.end())
                    case_.forms.push_back(kSignStyleOneEntry);
                return true;
            }
            const int c = at();
            Entry& e = field(2);
            e.clauses = {"PIC 99", "SOURCE W-I", std::string("STYLE G-BOTH ") + kConditions[rng_.below(4)]};
            for (size_t r = 0; r < rows_.size(); ++r)
                put(r, c, two(rows_[r].i), rows_[r].f == 1 ? "G-BOTH" : nullptr);
            return true;
        }
        case kDependingRelative: {
            // W-M occurrences (1 to 4), then a bar one column after the
            // last of them.
            const int step = rng_.between(3, 4), c = at();
            Entry& e = field(3 * step + 4);
            e.clauses = {"PIC 99", "OCCURS 4 DEPENDING ON W-M STEP " + std::to_string(step), "SOURCE W-I"};
            Entry bar;
            bar.head = "COLUMN PLUS 1";
            bar.clauses = {"PIC X", "VALUE \"|\""};
            fields_.push_back(bar);
            for (size_t r = 0; r < rows_.size(); ++r) {
                for (int k = 0; k < rows_[r].m; ++k) put(r, c + k * step, two(rows_[r].i));
                put(r, c + (rows_[r].m - 1) * step + 2, "|");
            }
            return true;
        }
        case kDependingLiteralRunTime: {
            // W-M occurrences (1 to 4) at fixed places and a bar after the
            // last of them put the line's columns at run time; then W-M
            // stars, each COLUMN PLUS p after the one before, and a mark
            // one column after the last star.
            const int step = rng_.between(3, 4), p = rng_.between(1, 2), c = at();
            Entry& e = field(3 * step + 4 + 4 * p + 2);
            e.clauses = {"PIC 99", "OCCURS 4 DEPENDING ON W-M STEP " + std::to_string(step), "SOURCE W-I"};
            Entry bar;
            bar.head = "COLUMN PLUS 1";
            bar.clauses = {"PIC X", "VALUE \"|\""};
            fields_.push_back(bar);
            Entry stars;
            stars.head = "COLUMN PLUS " + std::to_string(p);
            stars.clauses = {"PIC X", "VALUE \"*\"", "OCCURS 1 TO 4 DEPENDING ON W-M"};
            fields_.push_back(stars);
            Entry mark;
            mark.head = "COLUMN PLUS 1";
            mark.clauses = {"PIC X", "VALUE \"!\""};
            fields_.push_back(mark);
            for (size_t r = 0; r < rows_.size(); ++r) {
                const int m = rows_[r].m;
                for (int k = 0; k < m; ++k) put(r, c + k * step, two(rows_[r].i));
                const int b = c + (m - 1) * step + 2;
                put(r, b, "|");
                for (int k = 1; k <= m; ++k) put(r, b + k * p, "*");
                put(r, b + m * p + 1, "!");
            }
            return true;
        }
        case kName30:
        case kName31: {
            if (!names_.empty()) return false;
            const size_t length = form == kName30 ? 30 : 31;
            for (const char* name : {"PRN", "RPT", "D-LINE", "W-I"}) {
                std::string long_name = std::string(name) + "-WITH-A-NAME-AT-ITS-LIMIT-";
                for (char d = '1'; long_name.size() < length; d = d == '9' ? '1' : static_cast<char>(d + 1))
                    long_name += d;
                names_.push_back({name, long_name.substr(0, length)});
            }
            return true;
        }
        case kDeferredTwo:
        case kTestTwo:
            if (deferred_ || test_printer_ || !mode_.empty()) return false;
            styled_ = true;
            if (form == kDeferredTwo) deferred_ = true;
            else test_printer_ = true;
            second_ = form == kDeferredTwo ? "GENPRT DEFERRED" : "TEST";
            add_styled_field();
            return true;
        case kSumLineList:
            if (footings_ || several_footing_ || multiple_page_ || sum_line_list_ || sum_group_list_) return false;
            sum_line_list_ = true;
            return true;
        case kErrorGroups: {
            // The clause comes before the operand, so that it is the field's
            // condition (right after SOURCE it would choose the operand);
            // the field takes its columns and prints in no row.
            if (error_groups_) return false;
            error_groups_ = true;
            const bool occurs = rng_.chance(50);
            Entry& e = field(occurs ? 5 : 2);
            e.head += " ERROR ON INPUT";
            e.clauses = {"PIC 99", "SOURCE W-I"};
            if (occurs) e.clauses.push_back("OCCURS 2 STEP 3");
            return true;
        }
        case kStyledOccurrence: {
            // A field repeated with STEP over W-T (R-S), its style or its
            // presence chosen per occurrence: R-S NOT = W-F + 2 leaves out
            // the second occurrence in rows whose W-F is 0, the third in
            // the others. The STYLE either carries the condition (the field
            // always prints, styled where it holds) or stands apart from a
            // PRESENT WHEN of the field's own (styled where printed); its
            // codes take no columns, so each occurrence keeps its STEP.
            if (!mode_.empty()) return false;
            styled_ = true;
            const int step = rng_.between(3, 4), c = at();
            Entry& e = field(2 * step + 2);
            const bool style_condition = rng_.chance(50);
            const std::string condition = "R-S NOT = W-F + 2";
            e.clauses = {"PIC 99", "OCCURS 3 STEP " + std::to_string(step), "VARYING R-S", "SOURCE W-T (R-S)"};
            if (style_condition) {
                e.clauses.push_back("STYLE G-BOTH " + std::string(rng_.chance(50) ? "WHEN " : "PRESENT WHEN ") +
                                    condition);
            } else {
                // STYLE written with the picture, so that no drawn order
                // puts the field's condition right after it.
                e.clauses[0] = "STYLE G-BOTH PIC 99";
                e.clauses.push_back("PRESENT WHEN " + condition);
            }
            for (size_t r = 0; r < rows_.size(); ++r)
                for (int k = 1; k <= 3; ++k) {
                    const bool holds = k != rows_[r].f + 2;
                    if (holds || style_condition)
                        put(r, c + (k - 1) * step, two(11 * k), holds ? "G-BOTH" : nullptr);
                }
            return true;
        }
        case kStyledColumns: {
            // A COLUMN list of two or three places, absolute or relative,
            // over a VALUE list or W-T (1), W-T (2), ...; its STYLE (perhaps
            // under W-F = 1) puts each place between codes of its own.
            if (!mode_.empty()) return false;
            styled_ = true;
            const int places = rng_.between(2, 3);
            const bool relative = rng_.chance(40), values = rng_.chance(50), when = rng_.chance(50);
            // Or the field's own PRESENT WHEN, every place printed or none.
            const bool present = !when && rng_.chance(50);
            std::string columns, operands;
            int c = at();
            std::vector<std::pair<int, std::string>> printed;
            for (int k = 1; k <= places; ++k) {
                const int gap = rng_.between(1, 3);
                if (k > 1) c += gap;
                columns += relative && k > 1 ? " PLUS " + std::to_string(gap + 1) : " " + std::to_string(c);
                const std::string v = values ? std::string(2, static_cast<char>('K' + k)) : two(11 * k);
                operands += values ? " \"" + v + "\"" : " W-T (" + std::to_string(k) + ")";
                printed.push_back({c, v});
                c += 2;
            }
            Entry e;
            e.head = "COLUMN" + columns;
            e.clauses = {values ? "PIC XX" : "PIC 99", (values ? "VALUE" : "SOURCE") + operands,
                         std::string("STYLE G-BOTH") + (when ? " WHEN W-F = 1" : "")};
            if (present) {
                // STYLE written with the picture, so that the condition is
                // the field's in any drawn order.
                e.clauses[0] = "STYLE G-BOTH " + e.clauses[0];
                e.clauses[2] = "PRESENT WHEN W-F = 1";
            }
            fields_.push_back(e);
            column_ = c + 1;
            for (size_t r = 0; r < rows_.size(); ++r)
                if (!present || rows_[r].f == 1)
                    for (const auto& [col, v] : printed) put(r, col, v, !when || rows_[r].f == 1 ? "G-BOTH" : nullptr);
            return true;
        }
        case kSumGroupList:
            if (footings_ || several_footing_ || multiple_page_ || sum_line_list_ || sum_group_list_) return false;
            sum_group_list_ = rng_.between(2, 3);
            return true;
        case kLinesColumns:
            if (shape_ != Shape::Plain && shape_ != Shape::Nested) return false;
            lines_columns_ = true;
            return true;
        case kAfterPagePresent:
        case kAfterPageAbsent:
        case kJustAfterPagePresent:
        case kJustAfterPageAbsent:
            paged_ = true;
            after_fields_.push_back(form - kAfterPagePresent);
            return true;
        case kAfterPageLine:
            paged_ = true;
            after_line_ = rng_.below(4);
            return true;
        case kPagedPageFooting: paged_ = page_footing_ = true; return true;
        case kPagedLineNextPage: paged_ = np_line_next_page_ = true; return true;
        case kPagedNextGroupNextPage: paged_ = np_next_group_ = true; return true;
        case kPagedIndicate: paged_ = indicate_ = true; return true;
        case kOrPageFootings: paged_ = or_page_ = true; return true;
        case kSignStyleOneEntry: {
            // The field of two sign characters, styled as a whole.
            if (!mode_.empty()) return false;
            styled_ = true;
            sign(kSignCharacters);
            Entry& e = fields_.back();
            e.clauses.push_back("STYLE G-BOTH");
            e.form = form;
            e.takes_style = false;
            const int k = static_cast<int>(fields_.size()) - 1;
            for (std::vector<Piece>& row : pieces_)
                for (Piece& p : row)
                    if (p.entry == k) p.style = "G-BOTH";
            return true;
        }
        case kRefusedRedefines: refused_.push_back({13, "REDEFINES W-I"}); return true;
        case kRefusedSync: refused_.push_back({13, "SYNC"}); return true;
        case kRefusedUsage: refused_.push_back({2, "USAGE COMP"}); return true;
        case kRefusedDestination: refused_.push_back({13, "DESTINATION 1"}); return true;
        case kRefusedAllow: refused_.push_back({2, "ALLOW"}); return true;
        }
        return false;
    }

    // The writer: source lines, counted, so that a refused clause's line is
    // known.
    std::vector<std::string> src_;
    std::string close_;
    void line(int indent, const std::string& text) {
        std::string t = text;
        for (const auto& [name, long_name] : names_) t = renamed(t, name, long_name);
        // A line that the long names take past column 72 goes on in the
        // next, broken at a blank outside a literal.
        std::string l = std::string(7 + indent, ' ') + t;
        while (l.size() > 72) {
            size_t cut = std::string::npos;
            bool quoted = false;
            for (size_t k = 0; k < 72; ++k) {
                if (l[k] == '"') quoted = !quoted;
                if (l[k] == ' ' && !quoted && k > static_cast<size_t>(7 + indent)) cut = k;
            }
            if (cut == std::string::npos) break;
            src_.push_back(l.substr(0, cut));
            l = std::string(11 + indent, ' ') + l.substr(cut + 1);
        }
        src_.push_back(l);
    }
    // `text` with the word `name` (outside literals) written as `by`.
    static std::string renamed(const std::string& text, const std::string& name, const std::string& by) {
        auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
        std::string out;
        bool quoted = false;
        for (size_t k = 0; k < text.size();) {
            if (text[k] == '"') quoted = !quoted;
            if (!quoted && text.compare(k, name.size(), name) == 0 && (k == 0 || !word_char(text[k - 1])) &&
                (k + name.size() == text.size() || !word_char(text[k + name.size()]))) {
                out += by;
                k += name.size();
                continue;
            }
            out += text[k++];
        }
        return out;
    }

    static std::string level_text(int level) { return (level < 10 ? "0" : "") + std::to_string(level); }

    // Writes the entry with its clauses in a drawn order, which the entry
    // keeps (a condition written right after STYLE is the style's).
    void entry(Entry& e, int level) {
        std::vector<std::string>& clauses = e.clauses;
        for (size_t k = clauses.size(); k > 1; --k) std::swap(clauses[k - 1], clauses[rng_.below(static_cast<int>(k))]);
        std::string text = level_text(level) + "  " + e.head;
        for (const std::string& c : clauses) text += (text.back() == ' ' ? "" : " ") + c;
        // Long entries go on over a second line.
        const int indent = 4 + 2 * std::min(level - 2, 8);
        while (text.size() > 40) {
            const size_t cut = text.rfind(' ', 40);
            line(indent, text.substr(0, cut));
            text = "    " + text.substr(cut + 1);
        }
        line(indent, text + ".");
    }

    void write() {
        FormCase& fc = case_;
        if (styled_ && !test_printer_) fc.printer_file = kPrinterFile;
        line(0, "IDENTIFICATION DIVISION.");
        line(0, "PROGRAM-ID. GENFRM.");
        line(0, "ENVIRONMENT DIVISION.");
        line(0, "INPUT-OUTPUT SECTION.");
        line(0, "FILE-CONTROL.");
        // The report file's organization, and GLOBAL in its FD, from a
        // stream of their own, so that the forms keep their draws.
        Rng kind(seed_ ^ 0x510e527fade682d1ull);
        const int organization = mode_.empty() ? kind.below(3) : 0;
        const bool global_file = kind.chance(20);
        line(4, "SELECT PRN ASSIGN TO \"report.out\"");
        if (organization == 1) line(8, "ORGANIZATION IS LINE SEQUENTIAL");
        if (organization == 2) line(8, "ORGANIZATION IS SEQUENTIAL");
        if (organization) fc.forms.push_back(organization == 1 ? kLineSequentialFile : kRecordSequentialFile);
        if (global_file) fc.forms.push_back(kGlobalFileOneProgram);
        if (buffer_) line(8, "WITH PAGE BUFFER");
        if (styled_) line(8, test_printer_ ? "TYPE IS TEST" : deferred_ ? "TYPE IS GENPRT DEFERRED" : "TYPE IS GENPRT");
        if (!mode_.empty()) line(8, "MODE IS " + mode_);
        src_.back() += ".";
        if (open_several_) {
            line(4, "SELECT PR2 ASSIGN TO \"other.out\" LINE SEQUENTIAL.");
            line(4, "SELECT PR3 ASSIGN TO \"third.out\" LINE SEQUENTIAL.");
        }
        if (shared_) line(4, "SELECT PRS ASSIGN TO \"shared.out\".");
        if (!second_.empty()) line(4, "SELECT PRD ASSIGN TO \"second.out\" TYPE IS " + second_ + ".");
        line(0, "DATA DIVISION.");
        line(0, "FILE SECTION.");
        if (shared_ == 2) line(0, "FD  PRS REPORT IS RPT.");
        line(0, global_file ? "FD  PRN IS GLOBAL" : "FD  PRN");
        // A report file named by 31 characters is refused at its FD (the
        // report's RD is refused too, later); groups and items pass at 31.
        if (!names_.empty() && names_.front().second.size() > 30 && fc.diagnostic == 0) {
            fc.diagnostic = 421;
            fc.diagnostic_line = static_cast<int>(src_.size());
        }
        if (file_style_) line(4, "STYLE G-FD");
        line(4, "REPORT IS RPT.");
        if (shared_ == 1) line(0, "FD  PRS REPORT IS RPT.");
        if (!second_.empty()) line(0, "FD  PRD REPORT IS RP2.");
        if (open_several_) {
            line(0, "FD  PR2.");
            line(0, "01  PR2-REC PIC X(8).");
            line(0, "FD  PR3.");
            line(0, "01  PR3-REC PIC X(8).");
        }
        line(0, "WORKING-STORAGE SECTION.");
        line(0, "01  W-STATE.");
        line(4, "02  W-I PIC 99 VALUE 0.");
        line(4, "02  W-S PIC S99 VALUE 0.");
        line(4, "02  W-X PIC X(3) VALUE \"ABC\".");
        line(4, "02  W-N PIC 9 VALUE 0.");
        line(4, "02  W-F PIC 9 VALUE 0.");
        line(4, "02  W-M PIC 9 VALUE 1.");
        if (sum_line_list_)
            for (int k = 2; k <= 4; ++k) line(4, "02  W-I" + std::to_string(k) + " PIC 99 VALUE 0.");
        if (sum_group_list_)
            for (int k = 2; k <= sum_group_list_; ++k) line(4, "02  W-I" + std::to_string(k) + " PIC 99 VALUE 0.");
        line(4, "02  W-C PIC X VALUE \"A\".");
        if (several_footing_ || or_page_) line(4, "02  W-B PIC X VALUE \"A\".");
        line(4, "02  W-T PIC 99 OCCURS 4.");
        if (footings_)
            for (const std::string& item : sums_.working_items()) line(4, item);
        line(0, "REPORT SECTION.");
        std::string rd = "RD  RPT";
        if (footings_) rd += sums_.controls_clause();
        if (several_footing_) rd += final_ ? " CONTROLS ARE FINAL W-B W-C" : " CONTROLS ARE W-B W-C";
        if (sum_line_list_) rd += " CONTROL FINAL";
        if (or_page_) rd += " CONTROLS ARE FINAL W-B W-C";
        if (sum_group_list_) rd += " CONTROL FINAL";
        if (!code_.empty()) rd += " CODE \"" + code_ + "\"";
        if (report_style_) rd += " STYLE G-RD";
        line(0, rd);
        if (multiple_page_) {
            // Two source lines: the text past column 72 is not read.
            line(4, "PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3");
            line(4, "LAST DETAIL 10 FOOTING 11.");
        } else if (paged_) {
            line(4, "PAGE LIMIT 9 HEADING 1 FIRST DETAIL 2");
            line(4, "LAST DETAIL 6 FOOTING 7.");
            write_page_groups();
        } else {
            line(4, "PAGE LIMIT 60 HEADING 1 FIRST DETAIL 2.");
        }
        const bool multiple_group = multiple_page_ &&
                                    std::find(fc.forms.begin(), fc.forms.end(), kMultiplePage) != fc.forms.end();
        std::string head = "01  D-LINE TYPE DETAIL";
        if (multiple_group) head += " MULTIPLE PAGE";
        // The fields' line is the 01 entry, or, when lines follow it, a
        // group item of its own (the 01 entry then holds the lines).
        const bool group_line = shape_ == Shape::Plain || shape_ == Shape::Nested;
        const bool line_item = group_line && (second_line_ || lines_columns_);
        if (group_line && !line_item) head += " LINE PLUS 1";
        line(0, head + ".");
        int level = 2;
        if (line_item) line(4, level_text(level++) + "  LINE PLUS 1.");
        if (group_style_) line(4, level_text(level++) + "  STYLE G-GRP.");
        for (int n = 0; n < nesting_; ++n, ++level)
            line(4, level_text(level) + "  PRESENT WHEN W-I > 0.");
        if (shape_ == Shape::NoLineElementary) line(4, "02  LINE PLUS 1 COLUMN 1 PIC XX VALUE \"LN\".");
        if (shape_ == Shape::NoLineGroup) {
            line(4, "02  LINE PLUS 1.");
            line(8, "03  COLUMN 1 PIC XX VALUE \"LN\".");
        }
        // A conditional field after a styled one on a DEFERRED file with a
        // page buffer is a form of its own.
        bool styled_before = false;
        for (Entry& e : fields_) {
            const bool conditional = std::any_of(e.clauses.begin(), e.clauses.end(), [](const std::string& c) {
                return c.rfind("PRESENT", 0) == 0 || c.rfind("ABSENT", 0) == 0;
            });
            if (deferred_ && buffer_ && styled_before && conditional &&
                std::find(fc.forms.begin(), fc.forms.end(), kDeferredConditional) == fc.forms.end())
                fc.forms.push_back(kDeferredConditional);
            styled_before = styled_before || std::any_of(e.clauses.begin(), e.clauses.end(), [](const std::string& c) {
                                return c.rfind("STYLE", 0) == 0;
                            });
        }
        // The refused clauses go on a field of their own, each on its own
        // source line.
        for (Entry& e : fields_) entry(e, level);
        if (!refused_.empty()) {
            const int c = column_;
            line(4, level_text(level) + "  COLUMN " + std::to_string(c) + " PIC X VALUE \"Z\"");
            for (size_t k = 0; k < refused_.size(); ++k) {
                line(8, refused_[k].second + (k + 1 == refused_.size() ? "." : ""));
                if (k == 0) {
                    fc.diagnostic = refused_[k].first;
                    fc.diagnostic_line = static_cast<int>(src_.size());
                }
            }
        }
        if (kept_pair_) {
            line(4, "02  NO MULTIPLE PAGE.");
            line(8, "03  LINE PLUS 1 COLUMN 1 PIC X(4) VALUE \"NEXT\".");
            line(8, "03  LINE PLUS 1 COLUMN 1 PIC X(4) VALUE \"LAST\".");
        } else if (second_line_) {
            if (no_multiple_item_) {
                line(4, "02  LINE PLUS 1.");
                line(8, "05  COLUMN 1 PIC X(4) VALUE \"NEXT\" NO MULTIPLE PAGE.");
            } else {
                line(4, "02  LINE PLUS 1 COLUMN 1 PIC X(4) VALUE \"NEXT\".");
            }
            line(4, "02  LINE PLUS 1 COLUMN 1 PIC X(4) VALUE \"LAST\".");
        }
        if (lines_columns_) line(4, "02  LINES PLUS 1 PLUS 2 COLUMNS 1 5 PIC 99 SOURCE W-I.");
        if (paged_) write_paged_details();
        if (error_groups_) {
            line(0, "01  D-ERR TYPE DETAIL.");
            line(4, "02  LINE PLUS 1 OCCURS 2.");
            line(8, "03  COLUMN 1 PIC X(3) VALUE \"ERR\".");
            line(8, rng_.chance(50) ? "03  COLUMN 5 ERROR ON INPUT PIC 99 SOURCE W-I."
                                    : "03  COLUMN 5 PIC 99 SOURCE W-I ERROR ON INPUT.");
        }
        if (sum_group_list_) {
            std::string operands = "W-I";
            for (int k = 2; k <= sum_group_list_; ++k) operands += " W-I" + std::to_string(k);
            line(0, "01  TYPE CONTROL FOOTING FINAL.");
            line(4, "02  LINE PLUS 1.");
            line(8, "03  OCCURS " + std::to_string(sum_group_list_) + " STEP 12.");
            line(12, "04  COLUMN 6 PIC ZZZ9 SUM " + operands + ".");
        }
        if (sum_line_list_) {
            line(0, "01  TYPE CONTROL FOOTING FINAL.");
            line(4, "02  LINES PLUS 1 PLUS 2.");
            line(8, "03  COLUMN 6 13 PIC ZZZ9 SUM W-I W-I2 W-I3 W-I4.");
        }
        if (footings_) {
            const int before = static_cast<int>(src_.size());
            const int refused_at = sums_.write([this](int indent, const std::string& text) { line(indent, text); });
            if (refused_at >= 0 && fc.diagnostic == 0) {
                fc.diagnostic = 165;
                fc.diagnostic_line = before + refused_at + 1;
            }
            const std::pair<bool, int> marks[] = {
                {sums_.conditional_upon, kSumUponCondition},
                {sums_.conditional_reset, kSumResetCondition},
                {sums_.conditional_rolling, kRollingSumCondition},
                {sums_.conditional_cross_footing, kCrossFootingCondition},
                {sums_.conditional_major, kSumMajorCondition}};
            for (const auto& [drawn, form] : marks)
                if (drawn && refused_at < 0) fc.forms.push_back(form);
        }
        if (several_footing_) {
            // The footing entry's clauses in a drawn order.
            std::vector<std::string> clauses = {
                several_footing_ == kFootingAllNextGroup ? (rng_.chance(50) ? "TYPE CF ALL" : "TYPE IS CONTROL FOOTING ALL")
                                                          : (rng_.chance(50) ? "TYPE CF W-B W-C" : "CONTROL FOOTING W-B W-C"),
                "LINE PLUS 1", "NEXT GROUP PLUS " + std::to_string(next_group_)};
            for (size_t k = clauses.size(); k > 1; --k)
                std::swap(clauses[k - 1], clauses[rng_.below(static_cast<int>(k))]);
            line(0, "01  " + clauses[0] + " " + clauses[1]);
            line(4, clauses[2] + ".");
            line(4, "02  COLUMN 1 PIC X(2) VALUE \"CF\".");
            // A SUM clause here is refused (287): the total of each run comes
            // from a SOURCE with a SUM term.
            line(4, "02  COLUMN 4 PIC 999 SOURCE SUM OF W-I.");
            // A repeated place of a footing for several controls: its
            // print field is not kept per control, its total is.
            line(4, "02  COLUMN 8 OCCURS 2 STEP 4 PIC 999 SOURCE SUM OF W-I.");
        }
        if (!second_.empty()) {
            line(0, "RD  RP2 PAGE LIMIT 60 HEADING 1 FIRST DETAIL 2.");
            line(0, "01  D-TWO TYPE DETAIL LINE PLUS 1.");
            line(4, "02  COLUMN 1 PIC 99 SOURCE W-I STYLE G-BOTH.");
        }
        line(0, "PROCEDURE DIVISION.");
        line(4, "MOVE 11 TO W-T (1) MOVE 22 TO W-T (2) MOVE 33 TO W-T (3)");
        line(4, "MOVE 44 TO W-T (4).");
        if (open_several_) {
            line(4, "OPEN OUTPUT PR3. CLOSE PR3.");
            const int pick = rng_.below(3);
            if (pick == 0) line(4, "OPEN OUTPUT PRN PR2.");
            else if (pick == 1) line(4, "OPEN OUTPUT PR2 PRN.");
            else line(4, "OPEN EXTEND PR3 OUTPUT PR2 PRN.");
            line(4, "MOVE \"PR2-LINE\" TO PR2-REC. WRITE PR2-REC.");
            if (pick == 2) line(4, "MOVE \"PR3-LINE\" TO PR3-REC. WRITE PR3-REC.");
            close_ = pick == 2 ? (rng_.chance(50) ? "CLOSE PRN PR2 PR3." : "CLOSE PR3 PR2 PRN.")
                               : (rng_.chance(50) ? "CLOSE PRN PR2." : "CLOSE PR2 PRN.");
        } else if (shared_) {
            line(4, rng_.chance(50) ? "OPEN OUTPUT PRN PRS." : "OPEN OUTPUT PRS PRN.");
        } else {
            line(4, "OPEN OUTPUT PRN.");
        }
        line(4, shared_ == 2 ? "INITIATE RPT UPON PRN." : "INITIATE RPT.");
        if (!second_.empty()) line(4, "OPEN OUTPUT PRD. INITIATE RP2.");
        for (const FormRow& r : rows_) {
            line(4, "MOVE " + std::to_string(r.i) + " TO W-I MOVE " + std::to_string(r.s) + " TO W-S MOVE " +
                        std::to_string(r.n) + " TO W-N");
            line(8, "MOVE " + std::to_string(r.m) + " TO W-M");
            if (sum_line_list_)
                line(8, "MOVE " + std::to_string(2 * r.i) + " TO W-I2 MOVE " + std::to_string(3 * r.i) +
                            " TO W-I3 MOVE " + std::to_string(4 * r.i) + " TO W-I4");
            for (int k = 2; k <= sum_group_list_; ++k)
                line(8, "MOVE " + std::to_string(k * r.i) + " TO W-I" + std::to_string(k));
            line(8, "MOVE " + std::to_string(r.f) + " TO W-F MOVE \"" + r.c + "\" TO W-C" +
                        (footings_ ? sums_.row_moves(static_cast<size_t>(&r - rows_.data())) : ""));
            if (several_footing_ || or_page_) line(8, std::string("MOVE \"") + outer(r) + "\" TO W-B");
            // The first row generates D-PG before D-LINE too: the first
            // group of the first page, then one after another group there.
            if (paged_ && &r == &rows_.front()) line(8, "GENERATE D-PG.");
            line(8, "GENERATE D-LINE.");
            if (paged_) line(8, "GENERATE D-PG.");
            if (paged_ && np_group() && r.f == 1) line(8, "GENERATE D-NP.");
            if (!second_.empty()) line(8, "GENERATE D-TWO.");
        }
        if (error_generated()) {
            // W-I (and the other operands of a SUM list) at zero: the
            // totals that add at every GENERATE of a detail stay as they are.
            line(4, "MOVE 0 TO W-I.");
            if (sum_line_list_) line(4, "MOVE 0 TO W-I2 W-I3 W-I4.");
            for (int k = 2; k <= sum_group_list_; ++k) line(4, "MOVE 0 TO W-I" + std::to_string(k) + ".");
            line(4, "GENERATE D-ERR.");
        }
        if (!second_.empty()) line(4, "TERMINATE RP2. CLOSE PRD.");
        line(4, "TERMINATE RPT.");
        line(4, open_several_ ? close_ : shared_ ? "CLOSE PRS PRN." : "CLOSE PRN.");
        line(4, "DISPLAY \"GEN-END\".");
        line(4, "STOP RUN.");
        for (const std::string& l : src_) fc.source += l + "\n";
        if (fc.diagnostic) return;
        page();
    }

    // The groups of the short page that come before D-LINE: the page
    // heading, the control heading repeated on each page, the page footing.
    void write_page_groups() {
        line(0, "01  TYPE PAGE HEADING.");
        line(4, "02  LINE 1.");
        line(8, "03  COLUMN 1 PIC X(4) VALUE \"PAGE\".");
        line(8, "03  COLUMN 6 PIC 99 SOURCE PAGE-COUNTER.");
        if (or_page_) {
            line(0, rng_.chance(50) ? "01  TYPE CONTROL HEADING W-C OR PAGE." : "01  TYPE CH W-C OR PAGE.");
            line(4, "02  LINE PLUS 1.");
            line(8, "03  COLUMN 1 PIC X(3) VALUE \"CH-\".");
            line(8, "03  COLUMN 4 PIC X SOURCE W-C.");
        }
        if (page_footing_) {
            line(0, "01  TYPE PAGE FOOTING.");
            line(4, "02  LINE 9.");
            line(8, "03  COLUMN 1 PIC XX VALUE \"PF\".");
            line(8, "03  COLUMN 4 PIC 99 SOURCE PAGE-COUNTER.");
        }
    }

    // D-PG, D-NP and the control footings of the short page.
    void write_paged_details() {
        // A condition before the SUM clause or after its UPON phrase: the
        // entry's either way.
        auto counter = [&](int column, int condition) {
            std::string sum = "SUM W-I UPON D-LINE";
            std::string text = "03  COLUMN " + std::to_string(column) + " PIC 999";
            if (condition < 0) return line(8, text + " " + sum + ".");
            const std::string words = rng_.chance(50) ? kAfterWords[condition]
                                                      : renamed(kAfterWords[condition], "NEW", "");
            const std::string cond = rtrim(std::string(words));
            if (rng_.chance(50)) {
                line(8, text);
                line(12, cond + " " + sum + ".");
            } else {
                line(8, text + " " + sum);
                line(12, cond + ".");
            }
        };
        line(0, "01  D-PG TYPE DETAIL.");
        line(4, "02  LINE PLUS 1.");
        line(8, "03  COLUMN 1 PIC X VALUE \"P\".");
        counter(3, -1);
        int column = 7;
        for (int c : after_fields_) {
            counter(column, c);
            column += 4;
        }
        if (indicate_)
            line(8, "03  COLUMN " + std::to_string(column) +
                        (rng_.chance(50) ? " PIC 99 GROUP INDICATE SOURCE W-I." : " PIC 99 GROUP SOURCE W-I."));
        if (after_line_ >= 0) {
            line(4, std::string("02  LINE PLUS 1 ") + kAfterWords[after_line_] + ".");
            line(8, "03  COLUMN 1 PIC X VALUE \"Q\".");
            counter(3, -1);
        }
        if (np_group()) {
            line(0, std::string("01  D-NP TYPE DETAIL") + (np_next_group_ ? " NEXT GROUP NEXT PAGE." : "."));
            line(4, np_line_next_page_ ? "02  LINE NEXT PAGE." : "02  LINE PLUS 1.");
            line(8, "03  COLUMN 1 PIC XX VALUE \"NP\".");
        }
        if (or_page_) {
            for (const char* control : {"W-C", "W-B"}) {
                line(0, std::string("01  TYPE CONTROL FOOTING ") + control + ".");
                line(4, "02  LINE PLUS 1.");
                line(8, std::string("03  COLUMN 1 PIC X(4) VALUE \"CF") + control[2] + "-\".");
                line(8, std::string("03  COLUMN 5 PIC X SOURCE ") + control + ".");
                // W-C's footing totals W-I too, plain and under each
                // condition of D-PG's counters.
                if (control[2] == 'C' && !after_fields_.empty()) {
                    counter(7, -1);
                    int at = 11;
                    for (int c : after_fields_) {
                        counter(at, c);
                        at += 4;
                    }
                }
            }
            line(0, "01  TYPE CONTROL FOOTING FINAL.");
            line(4, "02  LINE PLUS 1.");
            line(8, "03  COLUMN 1 PIC X(5) VALUE \"FINAL\".");
        }
    }

    // The page of the short page's programs, line by line. A body group
    // that does not fit (its lines past LAST DETAIL 6, a footing's past
    // FOOTING 7) begins the next page: the page footing ends the page
    // before (line 9), the page heading (line 1) and, unless a footing of a
    // control above W-C made the page, CH W-C begin the new one, and the
    // group's first line stands at FIRST DETAIL 2. The first group of the
    // report begins the first page; LINE NEXT PAGE, and the group after
    // NEXT GROUP NEXT PAGE, begin one always.
    //
    // AFTER NEW PAGE holds on a page until the group that holds the entry
    // has printed there; JUST AFTER NEW PAGE only as long as no body group
    // has ended on the page (so in the first body group printed there); a
    // SUM counter under either is set back to zero only when it printed,
    // and one left over at TERMINATE is an error of the run. GROUP INDICATE
    // holds until the group has printed after the page or the control
    // changed.
    void paged_body(GroupCodes group_codes) {
        FormCase& fc = case_;
        const int first = 2, last = 6, footing = 7, pf_line = 9;
        int page = 0, lct = 0;
        bool started = false, forced = false;
        bool ended_on_page = false;  // a body group has ended on the page (%RFLP at 2)
        bool pg_printed = false;     // D-PG has printed on the page
        bool indicated = false;      // D-PG has printed since the page or W-C changed
        int plain_total = 0, line_total = 0;
        std::vector<int> totals(after_fields_.size(), 0);
        auto emit = [&](int at, const std::string& text) {
            fc.page.push_back(code_ + text);
            fc.positioned.push_back(std::to_string(at) + " " + code_ + text);
        };
        // The conditions of an entry of D-PG (`printed`: the group has
        // printed on the page), or of W-C's footing.
        auto holds_in = [&](int condition, bool printed) {
            const bool just = !ended_on_page && !printed;
            switch (condition) {
            case 0: return !printed;
            case 1: return printed;
            case 2: return just;
            default: return !just;
            }
        };
        bool cf_printed = false;  // W-C's footing has printed on the page
        int cf_plain = 0;
        std::vector<int> cf_totals(after_fields_.size(), 0);
        auto holds = [&](int condition) { return holds_in(condition, pg_printed); };
        char c_now = rows_.front().c, b_now = outer(rows_.front());
        auto heading_text = [&](char c) { return std::string("CH-") + c; };
        // A new page; `heading` is W-C's value for the repeated control
        // heading, 0 for none.
        auto new_page = [&](char heading) {
            if (started && page_footing_) emit(pf_line, "PF " + two(page));
            ++page;
            emit(1, "PAGE " + two(page));
            lct = first - 1;
            started = true;
            forced = ended_on_page = pg_printed = indicated = cf_printed = false;
            if (or_page_ && heading) {
                emit(++lct, heading_text(heading));
                ended_on_page = true;
            }
        };
        // A body group of `lines` lines (counted in the state before it)
        // that ends at `end`; `heading` as for new_page.
        auto place = [&](int lines, int end, bool next_page, char heading) {
            if (!started || forced || next_page || lct + lines > end) new_page(heading);
        };
        auto one_line = [&](const std::string& text, int end, bool next_page, char heading) {
            place(1, end, next_page, heading);
            emit(++lct, text);
            ended_on_page = true;
        };
        auto three = [](int v) {
            char t[8];
            std::snprintf(t, sizeof t, "%03d", v % 1000);
            return std::string(t);
        };
        // The footings of a break (level 1: W-B changed, 2: W-C only; 0:
        // TERMINATE, with FINAL), with the old values, then CH W-C with the
        // new ones.
        auto footings = [&](int level, char old_c, char old_b) {
            // A footing of W-C that begins a page repeats W-C's heading
            // there (the old value); one of W-B or FINAL does not.
            place(1, footing, false, old_c);
            std::string cf = std::string("CFC-") + old_c;
            if (!after_fields_.empty()) {
                cf += " " + three(cf_plain);
                cf_plain = 0;
                for (size_t k = 0; k < after_fields_.size(); ++k) {
                    cf += " ";
                    if (holds_in(after_fields_[k], cf_printed)) {
                        cf += three(cf_totals[k]);
                        cf_totals[k] = 0;
                    } else {
                        cf += "   ";
                    }
                }
            }
            emit(++lct, rtrim(cf));
            ended_on_page = cf_printed = true;
            if (level <= 1) one_line(std::string("CFB-") + old_b, footing, false, 0);
            if (level == 0) one_line("FINAL", footing, false, 0);
            indicated = false;
        };
        // D-PG: its second line counts in the fit test as the page stands
        // before it.
        auto print_pg = [&](const FormRow& row) {
            const int lines = 1 + (after_line_ >= 0 && holds(after_line_));
            place(lines, last, false, c_now);
            std::string text = "P " + three(plain_total);
            plain_total = 0;
            for (size_t k = 0; k < after_fields_.size(); ++k) {
                text += " ";
                if (holds(after_fields_[k])) {
                    text += three(totals[k]);
                    totals[k] = 0;
                } else {
                    text += "   ";
                }
            }
            if (indicate_) text += " " + (indicated ? std::string("  ") : two(row.i));
            emit(++lct, rtrim(text));
            if (after_line_ >= 0 && holds(after_line_)) {
                emit(++lct, "Q " + three(line_total));
                line_total = 0;
            }
            ended_on_page = pg_printed = indicated = true;
        };
        for (size_t r = 0; r < rows_.size(); ++r) {
            const FormRow& row = rows_[r];
            if (or_page_) {
                if (r == 0) {
                    c_now = row.c;
                    // The first heading begins the first page itself.
                    one_line(heading_text(c_now), last, false, 0);
                } else if (row.c != rows_[r - 1].c || outer(row) != outer(rows_[r - 1])) {
                    footings(outer(row) != outer(rows_[r - 1]) ? 1 : 2, rows_[r - 1].c, outer(rows_[r - 1]));
                    c_now = row.c;
                    one_line(heading_text(c_now), last, false, 0);
                }
                b_now = outer(row);
            }
            if (r == 0) print_pg(row);
            if (lines_columns_) {
                // The fields' line, then W-I at columns 1 and 5 of the next
                // line and of the one two lines on: four lines tested whole.
                place(4, last, false, c_now);
                emit(lct + 1, rtrim(render(pieces_[r], group_codes, test_printer_)));
                emit(lct + 2, two(row.i) + "  " + two(row.i));
                emit(lct + 4, two(row.i) + "  " + two(row.i));
                lct += 4;
                ended_on_page = true;
            } else {
                one_line(rtrim(render(pieces_[r], group_codes, test_printer_)), last, false, c_now);
            }
            plain_total += row.i;
            line_total += row.i;
            for (int& t : totals) t += row.i;
            if (or_page_) {
                cf_plain += row.i;
                for (int& t : cf_totals) t += row.i;
            }
            print_pg(row);
            if (np_group() && row.f == 1) {
                one_line("NP", last, np_line_next_page_, c_now);
                if (np_next_group_) forced = true;
            }
        }
        if (error_generated()) {
            // D-ERR's two lines, tested whole, its ERROR fields absent.
            place(2, last, false, c_now);
            emit(++lct, "ERR");
            emit(++lct, "ERR");
            ended_on_page = true;
        }
        if (or_page_) footings(0, rows_.back().c, b_now);
        if (page_footing_) emit(pf_line, "PF " + two(page));
        bool pending = after_line_ >= 0 && line_total != 0;
        for (int t : totals) pending = pending || t != 0;
        for (int t : cf_totals) pending = pending || t != 0;
        if (pending && mode_ != "TEST")
            fc.run_errors = ">>REPORT WRITER RUN-TIME ERROR 15: TERMINATE while sums are still pending\n";
    }

    // D-ERR is generated once after the rows, unless beside the control
    // footings of FootingSums, whose counters add items that keep the last
    // row's values.
    bool error_generated() const { return error_groups_ && !footings_; }

    // The page: a DETAIL line per row (and the lines after it), the
    // footings at each change of W-C and at the end.
    void page() {
        FormCase& fc = case_;
        auto with_code = [&](const std::string& text) { return code_ + text; };
        GroupCodes group_codes = GroupCodes::None;
        if (group_style_) {
            // The group's codes take the first field's place when that field
            // prints at one place whatever holds. A PRESENT or ABSENT written
            // right after its STYLE chooses the style only, not the field.
            const Entry& first = fields_.front();
            const auto starts = [](const std::string& c, const char* prefix) { return c.rfind(prefix, 0) == 0; };
            bool conditional = false, occurs = false;
            for (size_t k = 0; k < first.clauses.size(); ++k) {
                const std::string& c = first.clauses[k];
                occurs = occurs || starts(c, "OCCURS");
                if ((starts(c, "PRESENT") || starts(c, "ABSENT")) && !(k > 0 && starts(first.clauses[k - 1], "STYLE")))
                    conditional = true;
            }
            // ERROR is a condition of the field too.
            conditional = conditional || first.head.find(" ERROR ") != std::string::npos;
            const bool simple = first.head.find(' ', 7) == std::string::npos && !occurs && !conditional;
            group_codes = simple ? GroupCodes::AtFirstField : GroupCodes::AtLineStart;
        }
        std::vector<std::string> footing_lines;
        auto footings_printed = [&] {
            for (const std::string& text : footing_lines) fc.page.push_back(with_code(text));
            footing_lines.clear();
        };
        // A footing of W-B and W-C runs for each control broken, from W-C
        // up, each run with its own total; only the run for the control
        // whose change was found applies NEXT GROUP (a run for a lower
        // control at a break of a higher one skips it). The page's lines
        // are counted from FIRST DETAIL 2 on.
        int line_no = 1;
        auto print = [&](const std::string& text) {
            fc.page.push_back(with_code(text));
            if (several_footing_) fc.positioned.push_back(std::to_string(++line_no) + " " + with_code(text));
        };
        int totals[3] = {0, 0, 0};  // FINAL, W-B, W-C
        auto several_footings = [&](int level) {
            for (int k = 2; k >= std::max(level, final_ ? 0 : 1); --k) {
                char digits[8];
                std::snprintf(digits, sizeof digits, "%03d", totals[k]);
                print(std::string("CF ") + digits + " " + digits + " " + digits);
                totals[k] = 0;
                if (k == level) line_no += next_group_;
            }
        };
        if (paged_) paged_body(group_codes);
        for (size_t r = 0; !paged_ && r < rows_.size(); ++r) {
            if (footings_) {
                // The break is found at the GENERATE of row r: W-F is row r's.
                sums_.generate(r, rows_[r].c, r > 0 ? rows_[r - 1].c : rows_[r].c, rows_[r].f, footing_lines);
                footings_printed();
            }
            if (several_footing_ && r > 0) {
                const int level = outer(rows_[r]) != outer(rows_[r - 1]) ? 1 : rows_[r].c != rows_[r - 1].c ? 2 : 0;
                if (level) several_footings(level);
            }
            print(rtrim(render(pieces_[r], group_codes, test_printer_)));
            if (second_line_) {
                print("NEXT");
                print("LAST");
            }
            if (lines_columns_) {
                // W-I at columns 1 and 5 of the next line and of the one
                // two lines on.
                const std::string i = two(rows_[r].i);
                print(i + "  " + i);
                print(i + "  " + i);
            }
            if (footings_) sums_.detail(rows_[r].i);
            for (int& t : totals) t += rows_[r].i;
        }
        if (error_generated() && !paged_) {
            // Its line twice, the ERROR field absent.
            print("ERR");
            print("ERR");
        }
        if (footings_) {
            sums_.terminate(rows_.back().f, footing_lines);
            footings_printed();
            // A test file's handler keeps the outcome for the program's
            // expected-error check instead of telling it.
            if (sums_.pending() && mode_ != "TEST")
                fc.run_errors = ">>REPORT WRITER RUN-TIME ERROR 15: TERMINATE while sums are still pending\n";
        }
        if (several_footing_) several_footings(0);
        if (sum_group_list_) {
            // Occurrence k, 12 columns after the one before, totals the
            // k-th operand: k times the total of W-I.
            int total = 0;
            for (const FormRow& r : rows_) total += r.i;
            std::string text;
            for (int k = 1; k <= sum_group_list_; ++k) {
                char place[16];
                std::snprintf(place, sizeof place, "%4d", k * total);
                text += std::string(k == 1 ? 5 : 8, ' ') + place;
            }
            print(text);
        }
        if (sum_line_list_) {
            // The operands in the order of the places: line by line, and
            // column by column in a line.
            int total = 0;
            for (const FormRow& r : rows_) total += r.i;
            char text[64];
            std::snprintf(text, sizeof text, "     %4d   %4d", total, 2 * total);
            print(text);
            std::snprintf(text, sizeof text, "     %4d   %4d", 3 * total, 4 * total);
            print(text);
        }
        fc.sequence = fc.page;
        const Codes file = style_codes("G-FD", test_printer_), report = style_codes("G-RD", test_printer_);
        if (file_style_) fc.sequence.insert(fc.sequence.begin(), file.begins);
        if (report_style_) {
            fc.sequence.insert(fc.sequence.begin() + (file_style_ ? 1 : 0), report.begins);
            fc.sequence.push_back(report.ends);
        }
        if (file_style_) fc.sequence.push_back(file.ends);
        fc.exact = code_.empty() && !file_style_ && !report_style_;
        if (!fc.exact) {
            fc.page.clear();
            fc.positioned.clear();
        }
        // Pages: each row's three lines on a page of eight body lines (3 to
        // 10). A group that does not fit goes to the next page whole, unless
        // it is MULTIPLE PAGE: then each line is tested on its own, and the
        // lines that do not fit begin the next page; an item of NO MULTIPLE
        // PAGE in it is tested whole. In a group kept whole the item's
        // clause has no effect, nor on a field of a line.
        fc.code = code_;
        if (!second_.empty()) {
            fc.second_file = "second.out";
            const Codes both = style_codes("G-BOTH", test_printer_);
            for (const FormRow& r : rows_) fc.second_sequence.push_back(both.begins + two(r.i) + both.ends);
        }
        if (test_printer_)
            for (const char* style : {"G-FD", "G-RD", "G-BOTH", "G-BEG", "G-END", "G-C1", "G-GRP"}) {
                const Codes codes = style_codes(style, true);
                for (const std::string& c : {codes.begins, codes.ends})
                    if (!c.empty()) fc.test_codes.push_back(c);
            }
        if (multiple_page_) {
            const bool multiple = std::find(fc.forms.begin(), fc.forms.end(), kMultiplePage) != fc.forms.end();
            std::vector<int>& pages = fc.lines_per_page;
            pages = {0};
            for (size_t r = 0; r < rows_.size(); ++r) {
                // The units tested for fit, in lines.
                const std::vector<int> units = !multiple ? std::vector<int>{3}
                                               : kept_pair_ ? std::vector<int>{1, 2}
                                                            : std::vector<int>{1, 1, 1};
                for (int unit : units) {
                    if (pages.back() + unit > 8) pages.push_back(0);
                    pages.back() += unit;
                }
            }
            // D-ERR's two lines, a group kept whole.
            if (error_generated()) {
                if (pages.back() + 2 > 8) pages.push_back(0);
                pages.back() += 2;
            }
        }
    }
};

}  // namespace

const std::vector<ClauseForm>& clause_forms() { return kTable; }

const char* place_name(Place place) {
    switch (place) {
    case Place::Line: return "line";
    case Place::Group: return "group";
    case Place::Report: return "report";
    case Place::Program: return "program";
    }
    return "?";
}

const std::vector<FormPair>& form_pairs() {
    static const std::vector<FormPair> pairs = make_pairs();
    return pairs;
}

int pair_index(int a, int b) {
    static const std::map<std::pair<int, int>, int> index = [] {
        std::map<std::pair<int, int>, int> m;
        const std::vector<FormPair>& pairs = form_pairs();
        for (size_t k = 0; k < pairs.size(); ++k) m[{pairs[k].a, pairs[k].b}] = static_cast<int>(k);
        return m;
    }();
    const auto it = index.find({std::min(a, b), std::max(a, b)});
    return it == index.end() ? -1 : it->second;
}

bool meets_pending(const std::vector<int>& forms) {
    for (size_t i = 0; i < forms.size(); ++i) {
        if (kTable[static_cast<size_t>(forms[i])].pending_fault) return true;
        for (size_t j = i + 1; j < forms.size(); ++j)
            if (relation(forms[i], forms[j]) > 0) return true;
    }
    return false;
}

int cover_blocks(bool pending) { return static_cast<int>(cover(pending).size()); }

std::vector<int> pairs_drawn(const std::vector<int>& forms) {
    const bool refused = std::any_of(forms.begin(), forms.end(), refused_form);
    std::vector<int> drawn;
    for (size_t i = 0; i < forms.size(); ++i)
        for (size_t j = i + 1; j < forms.size(); ++j) {
            const int k = pair_index(forms[i], forms[j]);
            if (k >= 0 && (!refused || refused_form(forms[i]) || refused_form(forms[j]))) drawn.push_back(k);
        }
    return drawn;
}

bool is_form_seed(uint64_t seed) { return Rng(seed ^ 0x6a09e667f3bcc909ull).chance(25); }

FormCase draw_form_case(uint64_t seed, bool pending) {
    if (is_grammar_seed(seed)) return draw_grammar_case(seed);
    return FormDrawer(seed, pending).draw();
}

int form_index(const std::string& name) {
    for (size_t k = 0; k < kTable.size(); ++k)
        if (name == kTable[k].name) return static_cast<int>(k);
    return -1;
}

std::vector<int> forms_of(const Program& p) {
    std::vector<bool> drawn(kFormCount, false);
    drawn[kTwoReports] = p.reports.size() > 1;
    drawn[kGlobal] = p.global;
    if (p.global_files) drawn[p.global_files == 1 ? kGlobalFilesReportFirst : kGlobalFiles] = true;
    drawn[kNested] = p.nested;
    drawn[kErrorUse] = p.error_use;
    drawn[kCollating] = !p.alphabet.empty();
    for (const Report& r : p.reports) {
        drawn[kEdi] = drawn[kEdi] || r.edi;
        drawn[kAutoVarying] = drawn[kAutoVarying] || auto_varying(r);
        if (r.line_limit) drawn[r.wrap_past_limit ? kWrapPastLineLimit : kWrapLineLimit] = true;
        for (const Row& row : p.rows)
            if (generated_group(r, row) < 0) drawn[p.global ? kGenerateReportContained : kGenerateReport] = true;
        for (const Sum& s : r.sums) {
            drawn[kSum] = true;
            drawn[kSumUpon] = drawn[kSumUpon] || (!s.upon.empty() && !s.implicit_upon);
            drawn[kSumReset] = drawn[kSumReset] || s.reset_level >= 0;
            for (const Operand& o : s.operands)
                if (o.counter >= 0) {
                    const bool same = r.sums[o.counter].group == s.group;
                    drawn[same ? kCrossFooting : kRollingSum] = true;
                }
            drawn[kSumList] = drawn[kSumList] || s.places > 1;
            drawn[kSumOfDetailField] = drawn[kSumOfDetailField] || s.implicit_upon;
        }
        for (const Group& g : r.groups) {
            static const int types[] = {kReportHeading, kPageHeading, kControlHeading, -1, kControlFooting,
                                        kPageFooting, kReportFooting};
            const int t = types[static_cast<int>(g.type)];
            if (t >= 0) drawn[g.type == GroupType::ControlFooting && g.level == 0 ? kControlFootingFinal : t] = true;
            drawn[kNextGroupNextPage] = drawn[kNextGroupNextPage] || g.next_page;
            drawn[kLineNextPage] = drawn[kLineNextPage] || g.line_next_page;
            drawn[kUseBeforeReporting] = drawn[kUseBeforeReporting] || g.use_before;
            drawn[kUseGlobal] = drawn[kUseGlobal] || (p.global && g.use_global);
            drawn[kSuppressContained] = drawn[kSuppressContained] || (p.global && g.use_global && g.suppress);
            drawn[kSuppress] = drawn[kSuppress] || (g.suppress && !g.print_switch);
            drawn[kPrintSwitch] = drawn[kPrintSwitch] || (g.suppress && g.print_switch);
            drawn[kWrap] = drawn[kWrap] || g.wrap_after > 0;
            drawn[kGroupOccurs] = drawn[kGroupOccurs] || g.occurs > 1;
            for (const Line& l : g.lines) {
                drawn[kPresentLine] = drawn[kPresentLine] || l.present.has_value();
                drawn[kLineList] = drawn[kLineList] || !l.list.empty();
                drawn[kLineOccurs] = drawn[kLineOccurs] || (l.occurs > 1 && l.list.empty());
                drawn[kAcross] = drawn[kAcross] || l.across > 0;
                for (const Field& f : l.across_fields)
                    drawn[kAcrossAbsentMark] = drawn[kAcrossAbsentMark] || f.absent_across > 0;
                for (const Field& f : l.fields) {
                    drawn[kPresentItem] = drawn[kPresentItem] || f.present.has_value();
                    drawn[kIndicate] = drawn[kIndicate] || f.indicate;
                    const bool repeated = f.occurs > 1 && f.columns.empty();
                    drawn[kOccursStep] = drawn[kOccursStep] || (repeated && f.step > 0);
                    drawn[kOccursRelative] = drawn[kOccursRelative] || (repeated && f.step == 0);
                    drawn[kOccursVarying] = drawn[kOccursVarying] || f.varying;
                    drawn[kEdiPresentOccurrence] = drawn[kEdiPresentOccurrence] || f.absent_occurrence > 0;
                    drawn[kColumnSourceList] = drawn[kColumnSourceList] || f.columns.size() > 1;
                    drawn[kSourceWhen] = drawn[kSourceWhen] || f.when.has_value();
                    drawn[kSourceExpression] = drawn[kSourceExpression] || f.expression;
                    drawn[kFunction] = drawn[kFunction] || f.kind == Kind::Function;
                    drawn[kStyleItem] = drawn[kStyleItem] || f.style >= 0;
                    drawn[kDoubleByte] = drawn[kDoubleByte] || f.dbcs;
                }
            }
        }
    }
    std::vector<int> forms;
    for (int f = 0; f < kFormCount; ++f)
        if (drawn[f]) forms.push_back(f);
    return forms;
}

}  // namespace rwgen
