// Diagnostics of the report layout where the user looks for them: each at
// the source line of the entry it is about (never line 0, never the line of
// an entry read later), with a text that says what was found there. A
// program whose diagnostics are warnings only goes on through cobc and its
// run prints its page.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using qvtest::printed_lines;
using Lines = std::vector<std::string>;

// The program `id` with the report files' REPORT clause `reports`, the
// REPORT SECTION `groups` (one line each, from area A on) and GENERATE of
// each DETAIL named in `details`, then the `statements` (one line each)
// before the TERMINATEs. W-A holds 1, the table W-F the numbers 11 to 99 by
// 11. The report file is LINE SEQUENTIAL unless `organization` says else.
std::string program(const std::string& reports, const std::vector<std::string>& groups,
                    const std::vector<std::string>& details, const std::vector<std::string>& statements,
                    const std::string& organization) {
    std::string text = qvtest::program_head("DIAGS", reports,
                                            organization.empty() ? "ORGANIZATION IS LINE SEQUENTIAL" : organization) +
                       "       01  W-A          PIC 99 VALUE 1.\n"
                       "       01  W-H          PIC 9V9 VALUE 1.6.\n"
                       "       01  W-L          VALUE \"112233445566778899\".\n"
                       "           02  W-F      PIC 99 OCCURS 9.\n"
                       "       01  W-X          PIC X VALUE \"X\".\n"
                       "       REPORT SECTION.\n";
    for (const std::string& line : groups) text += "       " + line + "\n";
    text += "       PROCEDURE DIVISION.\n"
            "           OPEN OUTPUT PRN.\n";
    for (const std::string& d : details) text += "           INITIATE R" + d.substr(1) + ".\n";
    for (const std::string& d : details) text += "           GENERATE " + d + ".\n";
    for (const std::string& statement : statements) text += "           " + statement + "\n";
    for (const std::string& d : details) text += "           TERMINATE R" + d.substr(1) + ".\n";
    return text +
           "           CLOSE PRN.\n"
           "           STOP RUN.\n";
}

struct DiagnosticCase {
    const char* name;
    std::string reports;
    std::vector<std::string> groups;
    std::vector<std::string> details;
    const char* marker;  // the text of the line the diagnostics belong to
    Lines said;          // each after "<name>.cob:<line>: "
    Lines printed;       // the page, when ybrw ends with warnings only
    Lines statements = {};          // after the GENERATEs
    std::string organization = {};  // the report file's, when not LINE SEQUENTIAL
};

const DiagnosticCase kCases[] = {
    // A directive line of the compiler among the report's entries: ybrw
    // cannot tell which branch cobc takes, and the entries become code of
    // its own, so the line is refused where it stands rather than every
    // branch read (which made the fields of both branches overlap).
    {"directive_in_report_section",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", ">>IF RUN-MODE DEFINED",
      "    02  COLUMN 1 PIC 99 SOURCE W-A.", ">>ELSE", "    02  COLUMN 1 PIC 99 SOURCE W-H.", ">>END-IF"},
     {"D1"},
     ">>IF RUN-MODE",
     {"error: 2 >>IF is not allowed here"},
     {}},
    // A SOURCE naming an item placed at run time (after a variable-length
    // field): the item keeps no field of its own, so the name is refused at
    // the SOURCE rather than left undefined for cobc.
    {"run_time_item_source",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC <X(4) SOURCE W-L.",
      "    02  AMT COLUMN PLUS 1 PIC 99 SOURCE W-A.", "    02  COLUMN 20 PIC 999 SOURCE AMT + 1."},
     {"D1"},
     "SOURCE AMT + 1",
     {"error: 396 AMT is placed on its line at run time and keeps no field for a SOURCE or condition to name"},
     {}},
    // A LINE LIMIT above the print columns of the file's record: lowered to
    // them, so a line that fits prints whole and one past them is refused
    // rather than cut as it is moved into the record.
    {"line_limit_record",
     "RECORD CONTAINS 12 CHARACTERS REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20 LINE LIMIT 40.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 11 PIC 99 SOURCE W-F (2)."},
     {"D1"},
     "LINE LIMIT 40",
     {"warning: 395 LINE LIMIT lowered to 12, the print columns of the file's record (RECORD or BLOCK CONTAINS)"},
     {"01        22"}},
    {"line_past_record",
     "RECORD CONTAINS 12 CHARACTERS REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20 LINE LIMIT 40.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 12 PIC 99 SOURCE W-F (2)."},
     {"D1"},
     "D1 TYPE DETAIL",
     {"error: 257 line wider than the LINE LIMIT"},
     {}},
    // NO MULTIPLE PAGE on an item of a heading that never advances the page
    // inside: checked as the item closes, after its lines.
    {"line_size",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  TYPE REPORT HEADING.", "    02  NO MULTIPLE PAGE.", "      03  LINE PLUS 1.",
      "        04  COLUMN 1 PIC X(5) VALUE \"TITLE\".", "      03  LINE PLUS 1.",
      "        04  COLUMN 1 PIC 99 SOURCE W-A.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "NO MULTIPLE PAGE",
     {"warning: 351 MULTIPLE PAGE clause has no effect here; ignored"},
     {"TITLE", "01", "01"}},
    // Generated subscripts, fewer than the repetitions around the entry: the
    // one given steps with the innermost, from 2.
    {"subscripts",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20 ALLOW AUTOMATIC VARYING.", "01  D1 TYPE DETAIL.", "    02  LINE PLUS 1 OCCURS 2.",
      "      03  COLUMN 1 PIC 99 SOURCE W-F (2)", "          OCCURS 3 STEP 3."},
     {"D1"},
     "SOURCE W-F (2)",
     {"warning: 205 subscripts of repeated entries are generated (DATA-SUB names)",
      "warning: 214 fewer subscripts than open repetitions; they are taken for the innermost"},
     {"22 33 44", "22 33 44"}},
    // The same identifier twice in one VARYING phrase.
    {"varying_twice",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A",
      "        OCCURS 3 STEP 3 VARYING K FROM 1 BY 1", "        K FROM 1 BY 1."},
     {"D1"},
     "SOURCE W-A",
     {"error: 317 identifier given twice in one VARYING phrase"},
     {}},
    // An operator where an operand must stand, first in a SUM term or
    // after another operator: refused at its entry rather than left for
    // cobc.
    {"sum_term_operator",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 9(6) SOURCE SUM * W-A W-F (1)."},
     {"D1"},
     "SUM * W-A",
     {"error: 84 operand or expression in error"},
     {}},
    {"operator_after_operator",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SOURCE W-A + / W-A."},
     {"D1"},
     "SOURCE W-A + /",
     {"error: 84 operand or expression in error"},
     {}},
    // The operators are + - * /: an exponent is refused at its line, not
    // taken for an operand that names nothing (416) with the number after it
    // for a level number.
    {"exponent",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 9999 SOURCE W-A ** 2."},
     {"D1"},
     "SOURCE W-A **",
     {"error: 84 operand or expression in error"},
     {}},
    // A SUM of an item that holds no number (PIC X) is refused at its line,
    // not left for cobc to refuse in a generated paragraph.
    {"sum_of_alphanumeric",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 9(3) SUM W-X."},
     {"D1"},
     "SUM W-X",
     {"error: 293 summed item not valid for SUM"},
     {}},
    // A sign may stand before an operand, after another operator too.
    {"signs",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  COLUMN 1 PIC 999 SOURCE W-F (2) * - W-A + 500.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 9(4) SUM - W-A * - W-F (1)."},
     {"D1"},
     "SOURCE W-F (2) * - W-A",
     {},
     {"478", "0011"}},
    // LIMIT written before PAGE ends the control list (it is a reserved
    // word, never a control) and is refused where it stands.
    {"limit_before_page",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS W-A LIMIT PAGE 10 HEADING 1 FIRST DETAIL 2.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "LIMIT PAGE 10",
     {"error: 3 word missing or not expected here: LIMIT"},
     {}},
    // A COLUMN with a condition and neither picture nor content: a blank
    // position, present or not, and the program compiles.
    {"condition_without_picture",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN PRESENT WHEN W-A = 1.",
      "    02  COLUMN 3 PIC X(3) VALUE \"END\".", "    02  COLUMN PRESENT WHEN W-A = 2."},
     {"D1"},
     "COLUMN PRESENT WHEN W-A = 1",
     {},
     {"01", "  END"}},
    // The older dialect: a LINE inside an open line starts a new line.
    {"older_line_in_line",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  LINE PLUS 1.", "      03  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "02  LINE PLUS 1.",
     {"error: 64 LINE inside an open line at level 02: the open line ends before it and the LINE starts a new line"},
     {}},
    // A SUM of a name that two other reports hold.
    {"ambiguous_sum",
     "REPORTS ARE R1 R2 R3",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  T-A COLUMN 1 PIC 99 SOURCE W-A.", "RD  R2.",
      "01  D2 TYPE DETAIL LINE PLUS 1.", "    02  T-A COLUMN 1 PIC 99 SOURCE W-A.", "RD  R3 CONTROL IS FINAL.",
      "01  D3 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM T-A."},
     {"D1", "D2", "D3"},
     "SUM T-A",
     {"error: 294 SUM operand T-A is ambiguous: more than one report item has the name; the first is taken"},
     {}},
    // A SUM without UPON in the report's only DETAIL group.
    {"detail_sum",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM W-A."},
     {"D1"},
     "SUM W-A",
     {"error: 324 SUM operand without UPON in the only DETAIL group"},
     {}},
    // LINE NEXT PAGE on the first line of a control heading that the page
    // advance itself repeats on each page: refused, with and without a
    // condition, rather than printed over the page heading or a page early.
    {"repeated_heading_next_page",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS W-A PAGE LIMIT 20 HEADING 1 FIRST DETAIL 3.", "01  TYPE CONTROL HEADING W-A OR PAGE.",
      "    02  LINE NEXT PAGE.", "        03  COLUMN 1 PIC 99 SOURCE W-A.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "LINE NEXT PAGE",
     {"error: 397 LINE NEXT PAGE on the first line of a CONTROL HEADING repeated on each page (OR PAGE) is not served"},
     {}},
    {"repeated_heading_next_page_present",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS W-A PAGE LIMIT 20 HEADING 1 FIRST DETAIL 3.", "01  TYPE CONTROL HEADING W-A OR PAGE.",
      "    02  LINE NEXT PAGE PRESENT WHEN W-A > 0.", "        03  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "LINE NEXT PAGE",
     {"error: 397 LINE NEXT PAGE on the first line of a CONTROL HEADING repeated on each page (OR PAGE) is not served"},
     {}},
    // An RD that repeats a report's name, and a GENERATE of a group of the
    // second: the statement finds no group, ybrw ends with its diagnostics.
    {"repeated_report",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.", "RD  R1.",
      "01  D2 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D2"},
     "RD  R1.",
     {"error: 15 report already described"},
     {}},
    // Entries after blank lines: each diagnostic at the entry's own line,
    // not at the period of the entry before.
    {"reset_without_sum",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS W-A.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.", "", "",
      "    02  COLUMN 5 PIC 99 SOURCE W-A RESET ON W-A."},
     {"D1"},
     "RESET ON",
     {"error: 168 RESET on an entry that is no SUM counter; it is dropped"},
     {}},
    {"blank_when_zero_text",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.", "", "",
      "    02  COLUMN 9 PIC XX VALUE \"AB\" BLANK WHEN ZERO."},
     {"D1"},
     "BLANK WHEN ZERO",
     {"error: 172 BLANK WHEN ZERO on a non-numeric entry"},
     {}},
    {"picture_in_error",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.", "", "",
      "    02  COLUMN 12 PIC 9(X) SOURCE W-A."},
     {"D1"},
     "PIC 9(X)",
     {"error: 75 picture in error; PIC X assumed"},
     {}},
    {"group_name_twice",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.", "", "",
      "01  D1  TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "D1  TYPE",
     {"error: 42 group name already used in this report; the name is dropped"},
     {}},
    // A group item with content under an open line (an elementary entry
    // followed by a deeper one): at the item, not at line 0.
    {"group_item_content",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL.", "    02  LINE PLUS 1.", "        03  COLUMN 1 PIC XX VALUE \"<<\".",
      "            04  COLUMN PLUS 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "VALUE \"<<\"",
     {"error: 20 content, COLUMN or FORMAT DATE on a group item is dropped"},
     {}},
    // Operands after the PRESENT WHEN of a SOURCE: a list as the other
    // alternative of an entry printed once keeps its first operand.
    {"alternative_list",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A PRESENT WHEN W-A = 1",
      "        W-A W-F (2)."},
     {"D1"},
     "SOURCE W-A PRESENT",
     {"error: 309 a list of operands on an entry printed once; the first is kept"},
     {}},
    // The same at several places: each place prints one operand of the
    // alternative, so a list of another length keeps its first operand.
    {"alternative_list_places",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 6 PIC 99 SOURCE W-A PRESENT WHEN W-A = 1",
      "        W-A W-F (2) W-F (3) W-F (4)."},
     {"D1"},
     "SOURCE W-A PRESENT",
     {"error: 302 the operands of the list do not fit the repetitions of the entry; the first is kept"},
     {}},
    // A VALUE list on an entry repeated by OCCURS DEPENDING: its number of
    // places is not fixed, so the list keeps its first operand, and the text
    // says so (the entry is not printed once).
    {"list_on_depending_entry",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC XX VALUE \"AB\" \"CD\"",
      "        OCCURS 1 TO 2 DEPENDING W-A STEP 3."},
     {"D1"},
     "VALUE \"AB\"",
     {"error: 309 a list of operands on an entry repeated by OCCURS DEPENDING, its places not fixed; the first is kept"},
     {}},
    // A clause after the period of a group's entry: read as a clause of the
    // entry, and said so (not as a clause of the RD), at the period's line.
    {"clause_after_period",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.", "        COLUMN 5 PIC 99."},
     {"D1"},
     "PIC 99 SOURCE W-A.",
     {"error: 151 words after the period that ends the entry, neither a level number nor the end of the description: "
      "they are read as clauses of that entry"},
     {}},
    // A second group whose first entry has the LINE of the group before:
    // a group of its own, never a line taken into the one before, so its
    // name and its diagnostics are its own.
    {"second_group_same_line",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE 6.", "01  D1 TYPE IS DETAIL LINE 6."},
     {"D1"},
     "TYPE IS DETAIL LINE 6",
     {"error: 42 group name already used in this report; the name is dropped",
      "warning: 146 DETAIL group that no GENERATE names"},
     {}},
    // A plain field under a group item of USAGE DISPLAY-1: said at the
    // field, which prints as it is written; the double-byte field beside it
    // keeps its shift characters.
    {"plain_field_double_byte_group",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  USAGE DISPLAY-1.",
      "        03  COLUMN 1 PIC XX VALUE \"AB\".", "        03  COLUMN 5 PIC N(2) VALUE N\"xy\"."},
     {"D1"},
     "PIC XX VALUE",
     {"warning: 174 entry not enclosed as its group asks"},
     {"AB  \x0exy  \x0f"}},
    // A FUNCTION on a field without COLUMN has no place on the line to
    // write its result to: refused at the field, not called for nothing.
    {"function_without_column",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  F-N PIC X(4) FUNCTION NOW (W-A)."},
     {"D1"},
     "FUNCTION NOW",
     {"error: 228 FUNCTION layout on an entry without COLUMN"},
     {}},
    // ROUNDED where it rounds nothing: dropped, said at its own entry (not
    // at the entry before it), and the page prints.
    {"rounded_value_item",
     "REPORT IS R1",
     {"RD  R1.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 5 PIC XX VALUE \"AB\" ROUNDED."},
     {"D1"},
     "VALUE \"AB\" ROUNDED",
     {"warning: 256 ROUNDED applies only to a printed numeric item; dropped here, or kept for a SUM of data items"},
     {"01  AB"}},
    // A rounded SUM of a data item: said, and the total still added
    // rounded: 1.6 into the whole-number counter twice gives 2, then 4.
    {"rounded_sum_data_item",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM W-H ROUNDED."},
     {"D1", "D1"},
     "SUM W-H ROUNDED",
     {"warning: 256 ROUNDED applies only to a printed numeric item; dropped here, or kept for a SUM of data items"},
     {"01", "01", "004"}},
    // SUM of report items that hold no number: each said for what it is.
    {"sum_without_digits",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  T-N COLUMN 1 PIC XX VALUE \"AB\".",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM T-N."},
     {"D1"},
     "SUM T-N",
     {"error: 167 summed item holds no digits: a SUM operand must be numeric"},
     {}},
    {"sum_without_content",
     "REPORT IS R1",
     {"RD  R1 CONTROL IS FINAL.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  T-V COLUMN 5 PIC 99.", "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM T-V."},
     {"D1"},
     "SUM T-V",
     {"error: 232 summed item has no SOURCE, SUM or VALUE to total"},
     {}},
    // BLANK WHEN ZERO beside S or * in the picture, the entry's own or its
    // group's, which cobc refuses together: said at the entry.
    {"blank_when_zero_signed",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 5 PIC S99 SOURCE W-A BLANK WHEN ZERO."},
     {"D1"},
     "PIC S99",
     {"error: 176 BLANK WHEN ZERO with S or * in the picture: the two do not go together"},
     {}},
    {"blank_when_zero_asterisk",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC **9 SOURCE W-A",
      "        BLANK WHEN ZERO."},
     {"D1"},
     "PIC **9",
     {"error: 176 BLANK WHEN ZERO with S or * in the picture: the two do not go together"},
     {}},
    {"blank_when_zero_of_the_group",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1 BLANK WHEN ZERO.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 5 PIC S99 SOURCE W-A."},
     {"D1"},
     "PIC S99",
     {"error: 176 BLANK WHEN ZERO with S or * in the picture: the two do not go together"},
     {}},
    // JUSTIFIED on a numeric or an edited entry, which cobc refuses: said
    // at the entry (on a plain alphanumeric one it stays: justified_value).
    {"justified_numeric",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A",
      "        JUSTIFIED RIGHT."},
     {"D1"},
     "PIC 99 SOURCE W-A",
     {"error: 2 JUSTIFIED is not allowed here"},
     {}},
    {"justified_edited",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC XBX VALUE \"AB\" JUST."},
     {"D1"},
     "PIC XBX",
     {"error: 2 JUSTIFIED is not allowed here"},
     {}},
    // A floating-point picture: cobc makes the field one position shorter
    // than its picture and prints no exponent, so it is refused.
    {"floating_point_picture",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC +9(3).9(2)E+99 SOURCE W-H.",
      "    02  COLUMN PLUS 2 PIC 99 SOURCE W-A."},
     {"D1"},
     "E+99",
     {"error: 177 floating-point picture (E): not served, since the COBOL compiler makes the field one position "
      "short and prints no exponent; PIC X assumed"},
     {}},
    // A report entry named as a control: a SUM counter whose break test
    // read the counter (its reset undone by the restored control value), and
    // a field named as the program's item that the CONTROL clause meant.
    {"counter_as_control",
     "REPORT IS R1",
     {"RD  R1 CONTROLS ARE FINAL N PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  COLUMN 1 PIC 99 SOURCE W-A.", "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.",
      "    02  N COLUMN 1 PIC 99 SUM W-A."},
     {"D1"},
     "N COLUMN 1",
     {"error: 399 N is a control of the report: a control is a data item of the program, not an entry of the "
      "REPORT SECTION; rename the entry"},
     {}},
    {"field_as_control",
     "REPORT IS R1",
     {"RD  R1 CONTROLS ARE W-A PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  W-A COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "W-A COLUMN 1",
     {"error: 399 W-A is a control of the report: a control is a data item of the program, not an entry of the "
      "REPORT SECTION; rename the entry"},
     {}},
    // SET COLUMN past the line limit is said as what it is.
    {"set_column_beyond_limit",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20 LINE LIMIT 40.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "SET COLUMN TO 200",
     {"error: 283 SET value zero or negative, or beyond the page (LINE) or the line limit (COLUMN)"},
     {},
     {"SET COLUMN TO 200."},
     "WITH PAGE BUFFER"},
    // Names nothing defines, one letter off: said at the line the user
    // wrote, never left for cobc to refuse at a line of the generated
    // program. A SUM operand is a data item, a SUM counter or a number.
    {"undefined_sum_operand",
     "REPORT IS R1",
     {"RD  R1 CONTROL FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM W-AA."},
     {"D1"},
     "SUM W-AA",
     {"error: 86 SUM of W-AA, which names no data item of the program and no SUM counter of the REPORT SECTION"},
     {}},
    {"sum_of_text",
     "REPORT IS R1",
     {"RD  R1 CONTROL FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM \"A\"."},
     {"D1"},
     "SUM \"A\"",
     {"error: 84 operand or expression in error \"A\""},
     {}},
    // A reference modifier makes characters of an item, which no SUM adds.
    {"sum_of_part_of_an_item",
     "REPORT IS R1",
     {"RD  R1 CONTROL FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SUM W-A (1:1)."},
     {"D1"},
     "SUM W-A (1:1)",
     {"error: 84 operand or expression in error W-A"},
     {}},
    {"undefined_source",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 4 PIC 99 SOURCE W-AX + 1."},
     {"D1"},
     "SOURCE W-AX",
     {"error: 416 SOURCE W-AX, which names no data item of the program and no entry of the REPORT SECTION"},
     {}},
    // An operand written without the word SOURCE is a SOURCE operand too.
    {"undefined_source_without_the_word",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 4 PIC 99 W-AX."},
     {"D1"},
     "PIC 99 W-AX",
     {"error: 416 SOURCE W-AX, which names no data item of the program and no entry of the REPORT SECTION"},
     {}},
    // Conditions and FUNCTION arguments name data as a SOURCE does.
    {"undefined_condition_operand",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 4 PIC 99 SOURCE W-A PRESENT WHEN W-A = 1 AND W-AX > 0."},
     {"D1"},
     "PRESENT WHEN W-A",
     {"error: 416 operand W-AX, which names no data item of the program and no entry of the REPORT SECTION"},
     {}},
    {"undefined_function_argument",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 4 PIC 99 SOURCE FUNCTION MAX (W-A, W-AX)."},
     {"D1"},
     "FUNCTION MAX",
     {"error: 416 operand W-AX, which names no data item of the program and no entry of the REPORT SECTION"},
     {}},
    {"condition_and_argument_names",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 4 PIC 99 SOURCE FUNCTION MAX (W-A, W-F (2))", "        PRESENT WHEN W-F (1) = 11 AND W-A = 1."},
     {"D1"},
     "SOURCE FUNCTION MAX",
     {},
     {"01 22"}},
    {"undefined_control",
     "REPORT IS R1",
     {"RD  R1 CONTROLS ARE W-AX PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "CONTROLS ARE W-AX",
     {"error: 27 control W-AX is a special register or not a data-name of the program"},
     {}},
    // Names the REPORT SECTION defines, before or after their use, and the
    // registers: taken, and the page prints.
    {"names_of_the_report",
     "REPORT IS R1",
     {"RD  R1 CONTROL FINAL PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.",
      "    02  COLUMN 1 PIC 99 SOURCE W-A.", "    02  COLUMN 4 PIC 9 SOURCE K OCCURS 2 STEP 2 VARYING K.",
      "    02  COLUMN 9 PIC 9 SOURCE RETURN-CODE.",
      "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.", "    02  COLUMN 1 PIC 999 SOURCE TOT + 1.",
      "    02  TOT COLUMN 5 PIC 999 SUM W-A."},
     {"D1"},
     "SOURCE TOT",
     {},
     {"01 1 2  0", "002 001"}},
    // A WORKING-STORAGE SECTION after the REPORT SECTION adds to the
    // program's own: its names are data items that a SOURCE may name.
    {"late_working_storage",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A.",
      "    02  COLUMN 4 PIC 99 SOURCE W-LATE.", "WORKING-STORAGE SECTION.", "01  W-LATE       PIC 99 VALUE 7."},
     {"D1"},
     "SOURCE W-LATE",
     {},
     {"01 07"}},
    // A clause word misspelt before its number: the word is named, not a
    // period said missing where it stands.
    {"misspelt_clause_word",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMM 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "COLUMM 1",
     {"error: 3 word missing or not expected here: COLUMM"},
     {}},
    // The period of a SELECT in column 73, outside the program text: the
    // entry ends before the DATA DIVISION, which is not copied into it.
    {"select_period_in_column_73",
     "REPORT IS R1",
     {"RD  R1 PAGE LIMIT 20.", "01  D1 TYPE DETAIL LINE PLUS 1.", "    02  COLUMN 1 PIC 99 SOURCE W-A."},
     {"D1"},
     "ORGANIZATION IS LINE SEQUENTIAL",
     {"error: 417 period missing at the end of the SELECT entry (a period past column 72 is not read); one is "
      "supplied"},
     {},
     {},
     "ORGANIZATION IS LINE SEQUENTIAL                          "},
};

class DiagnosticLines : public qvtest::Precompiled, public ::testing::WithParamInterface<DiagnosticCase> {
protected:
    std::map<std::string, std::string> environment(const std::string& name) override {
        std::map<std::string, std::string> env = Precompiled::environment(name);
        if (name.rfind("older", 0) == 0) env["TQ2$PR"] = "ICL";
        return env;
    }
};

TEST_P(DiagnosticLines, StandAtTheirEntryAndSayWhatIsWrong) {
    const DiagnosticCase& c = GetParam();
    const std::string name = c.name;
    const std::string source = program(c.reports, c.groups, c.details, c.statements, c.organization);
    int line = 0;
    const Lines lines = qvtest::lines_of(source);
    for (size_t i = 0; i < lines.size() && line == 0; ++i)
        if (lines[i].find(c.marker) != std::string::npos) line = int(i) + 1;
    ASSERT_NE(line, 0) << c.marker;
    qvtest::write_file(dir / (name + ".cob"), source);
    auto r = ybrw(name);
    EXPECT_EQ(r.exit_code, c.printed.empty() ? 1 : 0) << r.err;
    for (const std::string& text : c.said) {
        const std::string said = name + ".cob:" + std::to_string(line) + ": " + text + "\n";
        EXPECT_NE(r.err.find(said), std::string::npos) << said << r.err;
    }
    if (c.printed.empty() || r.exit_code != 0) return;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", name}, name + ".cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    auto ran = run_program(name, (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(printed_lines(report()), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagnosticLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DiagnosticCase>& info) {
                             return std::string(info.param.name);
                         });

// Names at the report writer's limit: a report file, a report, a DETAIL
// group and a named item of 30 characters, and of 31 (cobc takes both). The
// writer keeps file and report names of at most 30 characters: a longer one
// is refused at the name (421), never cut and left for cobc to refuse. Group
// and item names are the program's own and pass at 31 as at 30. The limit
// counts characters: a report name of 20 beyond ASCII takes 33 bytes.
struct NameCase {
    const char* name;
    const char* kind;  // file, report, group, item
    size_t length;     // in characters
    const char* refused_at;  // the line of the 421 (its text), or nullptr
    const char* fill = "N";  // the character the name is filled up with
};

const NameCase kNameCases[] = {
    {"file_30", "file", 30, nullptr},     {"file_31", "file", 31, "FD  "},
    {"report_30", "report", 30, nullptr}, {"report_31", "report", 31, "RD  "},
    {"group_30", "group", 30, nullptr},   {"group_31", "group", 31, nullptr},
    {"item_30", "item", 30, nullptr},     {"item_31", "item", 31, nullptr},
    {"report_20_utf8", "report", 20, nullptr, "\xc3\x96"},
};

// A report of three DETAIL lines and a final total of the DETAIL's item,
// with the name of `kind` `length` characters long, filled up with `fill`.
std::string named_program(const std::string& kind, size_t length, const std::string& fill) {
    auto named = [&](const std::string& which, const std::string& prefix, const std::string& plain) {
        if (which != kind) return plain;
        std::string name = prefix.substr(0, length);
        for (size_t n = name.size(); n < length; ++n) name += fill;
        return name;
    };
    const std::string f = named("file", "PRINT-FILE-", "PRN"), r = named("report", "REPORT-", "R"),
                      g = named("group", "DETAIL-GROUP-", "D"), i = named("item", "ITEM-NAME-", "D-ITEM");
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. NAMES.\n"
           "       ENVIRONMENT DIVISION.\n"
           "       INPUT-OUTPUT SECTION.\n"
           "       FILE-CONTROL.\n"
           "           SELECT " + f + " ASSIGN TO \"report.out\"\n"
           "               ORGANIZATION IS LINE SEQUENTIAL.\n"
           "       DATA DIVISION.\n"
           "       FILE SECTION.\n"
           "       FD  " + f + "\n"
           "           REPORT IS " + r + ".\n"
           "       WORKING-STORAGE SECTION.\n"
           "       01  W-I PIC 99 VALUE 0.\n"
           "       REPORT SECTION.\n"
           "       RD  " + r + "\n"
           "           CONTROL IS FINAL PAGE LIMIT 20 FOOTING 20.\n"
           "       01  " + g + " TYPE DETAIL LINE PLUS 1.\n"
           "           02  " + i + "\n"
           "               COLUMN 1 PIC 99 SOURCE W-I.\n"
           "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
           "           02  COLUMN 1 PIC 999 SUM\n"
           "               " + i + ".\n"
           "       PROCEDURE DIVISION.\n"
           "           OPEN OUTPUT " + f + ".\n"
           "           INITIATE " + r + ".\n"
           "           PERFORM 3 TIMES\n"
           "               ADD 1 TO W-I\n"
           "               GENERATE " + g + "\n"
           "           END-PERFORM.\n"
           "           TERMINATE " + r + ".\n"
           "           CLOSE " + f + ".\n"
           "           STOP RUN.\n";
}

class NamesAtTheLimit : public qvtest::Precompiled, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamesAtTheLimit, WorkOrAreRefusedAtTheName) {
    const NameCase& c = GetParam();
    const std::string name = c.name;
    const std::string source = named_program(c.kind, c.length, c.fill);
    qvtest::write_file(dir / (name + ".cob"), source);
    auto r = ybrw(name);
    if (c.refused_at != nullptr) {
        EXPECT_EQ(r.exit_code, 1) << r.err;
        const Lines lines = qvtest::lines_of(source);
        int line = 0;
        for (size_t n = 0; n < lines.size() && line == 0; ++n)
            if (lines[n].find(c.refused_at) != std::string::npos) line = int(n) + 1;
        const std::string said = name + ".cob:" + std::to_string(line) + ": error: 421 ";
        EXPECT_NE(r.err.find(said), std::string::npos) << said << r.err;
        return;
    }
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", name}, name + ".cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    auto ran = run_program(name, (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(printed_lines(report()), (Lines{"01", "02", "03", "006"}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, NamesAtTheLimit, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
