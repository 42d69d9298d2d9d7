// Whole reports end to end: each case is a COBOL source with a REPORT
// SECTION (reports/<case>.cob) that ybrw turns into plain COBOL with its
// default options, cobc compiles (-debug -Wall) and the program runs; the
// report file it writes (report.out) must equal the hand-written page image
// reports/<case>.txt line by line, form feeds and all. A variant case takes
// another case's source with one clause changed (kVariants). cobc writes the
// advance before each record, so a form feed follows the text of the line
// before it, and a line printed on line 1 without a page advance ("AFTER 0")
// begins with a carriage return. A report file written through a file handler
// (handler_*) gets the handler's page image: blank lines up to each line, a
// form feed before the first line of every page after the first. The run's
// clock is fixed (COB_CURRENT_DATE 2026/03/14 09:26:53) for reports that
// print the date and time.
//
// Cases of the standard CONTROL, SUM and FINAL clauses alone also go through
// cobc's own report writer, which must print the same lines.
//
// Also here: the FD and SELECT entries of report files as they come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using qvtest::lines_of;
using qvtest::printed_lines;
using qvtest::Precompiled;

const char* const kCases[] = {
    "page_limits",  "report_files", "control_sums", "group_indicate", "columns", "two_reports",
    "handler_prnt", "handler_code", "handler_test", "handler_tedi",
    // PRESENT WHEN and ABSENT WHEN fields with clauses after the condition;
    // a footing taken by default; a REPORT FOOTING on a page of its own.
    "presence", "footing_default", "report_footing_page",
    // Level-88 condition-names as whole conditions, qualified, under NOT,
    // beside a relation and choosing a value.
    "condition_names",
    // Programs in one source: a contained program printing its container's
    // GLOBAL report; two programs with reports of their own and one without.
    "nested_global", "two_programs",
    // The first through the print handler: the container closes the file
    // after the contained program's requests.
    "nested_global_handler",
    // A GLOBAL report file with a handler, opened by a contained program.
    "global_handler",
    // The same opened and closed by one OPEN and one CLOSE beside an
    // ordinary GLOBAL file, which keeps its verb and mode.
    "global_open_beside",
    // A contained program's own report printing the counters of its
    // container's GLOBAL report, named with IN or OF.
    "global_counters_inner",
    // Report files assigned to a data item, DEFERRED and through the print
    // handler: the report goes to the file the item names.
    "deferred_item_name", "handler_item_name",
    // An ordinary file named after the expected-error entries of an OPEN and
    // a CLOSE of a handled report file: opened and closed with it.
    "expected_error_files",
    // A GLOBAL report's requests from two contained programs: DETAIL
    // groups, a control break, a USE GLOBAL procedure, summary GENERATE.
    "global_requests",
    // A GLOBAL report's control area written after the others: group
    // indicators of both reports, each reset by its own page advance.
    "global_indicators",
    // Sums over two control levels (UPON, cross-footing, rolling, RESET ON);
    // every kind of group with NEXT GROUP; presence and repeated fields;
    // report statements among ordinary ones, declaratives, summary reporting;
    // two programs with sums on controls of other usages; a qualified control;
    // OPEN and CLOSE split around a handler file.
    "rolling_sums", "heading_footing", "present_occurs", "statements", "sum_programs", "qualified_control",
    "open_split",
    // A report heading on a page of its own with the date and time, a
    // control heading repeated on every page; a called program's report
    // over its LINKAGE items, and a GENERATE without INITIATE (error 14).
    "headings", "subprogram",
    // Page fits known only at run time (PRESENT WHEN, OCCURS DEPENDING);
    // a REPEATED group side by side.
    "page_fits", "repeated",
    // Lines on the OCCURS DEPENDING entry itself, one and two a time:
    // the least occurrences count among the group's lines.
    "depending_lines", "depending_pairs",
    // Two REPEATED groups, one of constants and one of two lines, on a
    // file of its own and through the print handler.
    "repeated_lines", "repeated_handler",
    // Two copies of a report chosen by REPORT-NUMBER, each with its own
    // counters; a number out of range (error 8).
    "copies",
    // The same on a DUPLICATED file without MODE (device DOSP).
    "duplicated",
    // WRAP lines, absolute and relative fields, on a file of its own and
    // through the print handler.
    "wrapped", "wrapped_handler",
    // Lines of different widths over the common buffer on a handler file.
    "handler_lines",
    // Variable-length fields (PIC <X, <Z) followed by relative fields.
    "variable_fields",
    // Styled fields on a printer file: the codes around each field take
    // record bytes, not print columns.
    "styles",
    // The same resolved as the pages go out, on a DEFERRED printer file with
    // a page buffer: the printer file's codes take the escape forms' place.
    "deferred_styles",
    // A class style on a group item around a field with a style of its
    // own, and on a whole DETAIL group: NORMAL's code ends each.
    "class_styles",
    // Fields edited at run time (two sign characters) after styled fields:
    // the codes before them take record bytes, not columns; on a file of
    // its own, through the print handler, and DEFERRED with a page buffer.
    "styled_edited_fields", "styled_edited_fields_handler", "styled_edited_fields_deferred",
    // Controls copied by the control move routine (target compiler RL):
    // a control longer than the default control length, a packed one.
    "control_lengths",
    // Breaks the program finds by its own compare before it calls the
    // routines: a packed control's sign, a control back at the values of
    // the first test, a second INITIATE.
    "break_copies",
    // The same compare for controls of any class and length: a national
    // item, a PIC N item, a group with OCCURS DEPENDING, a group holding
    // a packed and a display part.
    "control_kinds",
    // A group with OCCURS DEPENDING whose length changes during the run:
    // each new length is a break at its level, alone and with the level
    // above at the same row; two reports whose such controls grow in turn.
    "control_size_changes", "control_size_changes_long", "control_size_changes_final",
    "control_size_reports",
    // A control in the FILE SECTION of a program without WORKING-STORAGE,
    // compared whole past the default control length.
    "file_section_control",
    // Controls under a program collating sequence that gives two
    // characters one place: breaks follow the bytes.
    "collating_controls",
    // Sums at every level, rolling and running (RESET ON), GROUP INDICATE and
    // PRESENT WHEN under such an alphabet; under one that begins with C and
    // orders the controls' values against the bytes; through the print
    // handler, with and without its page buffer.
    "collating_sums", "collating_sums_descending", "collating_sums_handler", "collating_sums_buffered",
    // The handler's routines copied into the source: they read the
    // program's zero bytes as binary zero.
    "collating_sums_copies",
    // A GLOBAL report with sums printed from contained programs under their
    // container's alphabet.
    "collating_global_requests",
    // A contained program's report under its container's DECIMAL-POINT IS
    // COMMA, which holds for the contained program too: 2,0 in a SOURCE
    // expression is a number there (kVariants).
    "nested_decimal_comma",
    // Double-byte fields (G and N pictures) between their shift bytes.
    "double_byte",
    // Styled and double-byte fields under PRESENT WHEN, ABSENT WHEN and
    // OCCURS: codes and shift bytes only with the field, each occurrence
    // between its own, what follows at its column.
    "styled_presence", "double_byte_presence",
    // A double-byte field at a fixed place before fields placed at run
    // time: they print at their columns, past its second bytes.
    "double_byte_before_run_time",
    // Multiple choices (WHEN lists, with and without WHEN OTHER) on
    // styled and double-byte fields.
    "multiple_choice",
    // Relative columns after a PRESENT WHEN field, placed at run time.
    "relative_columns",
    // The same after repeated fields, each occurrence at its STEP, some
    // absent; named group items holding only repeated fields.
    "relative_occurrences",
    // Fields repeated with STEP inside a group item of a LINE: after
    // another field of the group, and with DEPENDING before a relative
    // field.
    "group_steps",
    // A WRAP line on a file of variable-length records: each part once.
    "wrap_variable_records",
    // The program's own items as subscripts of repeated entries (across,
    // down, DEPENDING, nested, two subscripts, sums): stepped with the
    // occurrences and given back after every report statement.
    "repeated_subscripts",
    // Repeated fields beside conditional ones: STEP kept after a PRESENT
    // WHEN or GROUP INDICATE field, a conditional relative column with
    // STEP, GROUP INDICATE on a COLUMN list of a repeated line, varied
    // program subscripts beside both conditions.
    "repeated_conditions",
    // VARYING counters stepped place by place by a COLUMN list and a LINE
    // list.
    "varying_places",
    // Subscripts of entries printed at several places: under ALLOW
    // AUTOMATIC VARYING stepped place by place (literals, the program's
    // items, inside repeated lines and groups, a list of operands), as
    // written without it.
    "place_subscripts",
    // Totals and lists of operands over a COLUMN list on a repeated line.
    "place_sums",
    // An error procedure kept in the DECLARATIVES between USE BEFORE
    // REPORTING sections that move (one with a plain section after it),
    // their procedures adding up PAGE-COUNTER and suppressing a DETAIL.
    "kept_declaratives",
    // Totals of repeated entries, kept per occurrence: a DETAIL field
    // repeated by OCCURS VARYING, a table element by the field's VARYING
    // counter UPON another DETAIL, both rolled place by place, and a
    // footing line OCCURS VARYING totalling the table by the line's counter.
    "repeated_counters",
    // A CODE on a file without a handler under switch I: records with
    // carriage-control characters (device kind 5).
    "carriage_control",
    // A style of the whole report: its codes at INITIATE and TERMINATE,
    // performed through their exit paragraphs.
    "report_style", "report_style_handler",
    // A style of the report file beside the report's: codes at OPEN and
    // CLOSE, on a file of its own and through the print handler.
    "file_style", "file_style_handler",
    // A LINE LIMIT given by a data item, below the widest line (error 7).
    "run_time_line_limit",
    // A LAST DETAIL data item beyond FOOTING (error 3); optional lines that
    // carry a group past LAST DETAIL (error 6).
    "group_errors",
    // A control total under PRESENT WHEN (written after the SUM operand)
    // never printed (error 15), beside a final one (no error); a total that
    // outgrows its counter (error 11).
    "pending_sums", "sum_size_error",
    "pending_sums_packed", "pending_sums_packed_printed",
    // Totals past their pictures, upwards and downwards: what was held
    // before is kept, the operands' decimals with it (error 11).
    "sum_size_bounds",
    // An operand wider than a 64-bit word: its addition is a size error,
    // never a wrapped total (error 11).
    "sum_wide_operand", "sum_wide_item",
    // A total whose counter holds more digits than its picture prints (it
    // sums a wider report item): a total past the picture is a size error
    // (error 11), one within a picture past 18 digits is none (kVariants).
    "sum_size_error_item", "sum_wide_item_printed",
    // Totals whose words are two bytes and one: a sum past the picture is
    // a size error, never wrapped back into it (kVariants).
    "sum_size_error_word", "sum_size_error_byte",
    // Counters past a binary word and at their last digits: every decimal
    // of the picture and of the operands kept, ROUNDED, native, binary and
    // packed decimal counters, size errors of both (error 11).
    "sum_decimal_counters",
    // Four control levels below FINAL with four sums each: breaks of one
    // to four levels at once, inside a page and where a page is full.
    "four_levels",
    // The older dialect (TQ2$PR=ICL): a heading line after leading blanks
    // keeps its full width.
    "dialect_heading",
    // The same dialect: fields absent by PRESENT WHEN print nothing, a
    // VALUE field last on its line among them.
    "dialect_absent_fields",
    // A called program with LOCAL-STORAGE: the report lasts over two CALLs.
    "local_storage",
    // LINE clauses with several numbers (absolute and relative, on a 02
    // entry and on the 01 entry), inside OCCURS VARYING, and a repeated
    // line that is its group's first line.
    "line_lists", "occurs_lines",
    // LINE and COLUMN lists on one elementary entry: every column of every
    // line, absolute and relative.
    "line_column_lists",
    // A LINE clause whose numbers repeat: equal numbers share their
    // positioning, each printing takes its own line.
    "equal_line_numbers",
    // One footing for several controls (CF with two names, CF ALL with
    // FINAL) printing SOURCE SUM OF and COUNT OF.
    "several_controls", "footing_all",
    // Operand lists over the places of a COLUMN clause: SOURCE lists one
    // per place and per occurrence, SUM clauses totalled place by place.
    "column_lists",
    // SUM lists over a LINE list or a repeated line and a COLUMN list: one
    // operand per place and per line, spread as a SOURCE list is.
    "sum_line_lists",
    // The same over the places of an OCCURS with STEP: a SOURCE list one
    // per occurrence, SUM lists of one and of two operands per occurrence.
    "occurs_sums",
    // Sums without UPON over two DETAIL groups, one operand printed by a
    // SOURCE list one per occurrence.
    "implicit_upon",
    // A LAST DETAIL data item with an absolute FOOTING: a control footing
    // that would pass FOOTING goes to the next page.
    "last_detail_item",
    // The same on a shorter page (below).
    "last_detail_short_page",
    // The same with a conditional footing line (below).
    "last_detail_present_footing",
    // The same with a relative PAGE FOOTING, which starts after FOOTING.
    "last_detail_page_footing",
    // A file with a page buffer: SET LINE and SET COLUMN lay lines beside
    // earlier ones on the page image, printed at each new page and at
    // TERMINATE; without SET the buffered file prints as it would unbuffered.
    "page_buffer", "buffered_prnt",
    // PAGE without LIMIT, its sub-phrases after CONTROLS, LAST DE and a
    // FOOTING PLUS; a second report whose FIRST DETAIL moves down to its
    // HEADING; no CONFIGURATION SECTION, WORKING-STORAGE after the REPORT
    // SECTION.
    "page_forms",
    // Controls given by a reference modification and by a subscript,
    // each named again by its CONTROL FOOTING.
    "sub_controls",
    // Another currency sign and the decimal comma from SPECIAL-NAMES in
    // the report's edited fields.
    "currency",
    // A class name and a symbolic character of SPECIAL-NAMES in a class
    // test and a SOURCE, in the program's report and a contained one's.
    "special_names_words",
    // A REPORT HEADING without PAGE HEADING or FIRST DETAIL: the first
    // DETAIL line follows it, on a buffered file and on a file of its own.
    "heading_first_line", "heading_first_line_file",
    // Reports of one shape on two files, used side by side, beside one of
    // another shape: each keeps its counters, sums and breaks and prints on
    // its own file (the other file's report never shows here).
    "same_shape_reports",
    // The same with a PAGE FOOTING, the other file's report generated by
    // its name (summary reporting).
    "same_shape_summaries",
    // EDI segments: repeated fields and repeated group items between
    // component separators, conditional fields with their separators, an
    // OCCURS DEPENDING; the same without a component separator (below).
    "edi_segments", "edi_elements",
    // Styles of the file and of the report whose codes are wider than any
    // line of the report's body: the record holds each code whole.
    "wide_codes",
    // Repeated fields on WRAP lines (alone, with STEP, absolute, some
    // absent, inside a repeated group item): each occurrence wraps.
    "wrapped_occurrences", "wrapped_occurrences_handler",
    // A one-digit total beside a line placed at run time.
    "one_byte_total",
    // A SOURCE and a condition naming a repeated item of their line by
    // name and subscript, in two reports of one layout.
    "repeated_item_sources",
    // A GLOBAL report in copies chosen by REPORT-NUMBER in a contained
    // program.
    "global_copies",
    // Reference modifications beside the subscripts of repeated entries
    // under ALLOW AUTOMATIC VARYING.
    "reference_modification",
    // EDI segments repeated by a group entry's OCCURS and by a LINE with
    // OCCURS: no element separator after a segment's last field.
    "edi_repeated_segments",
    // VALUE fields inside group items repeated across the line.
    "repeated_group_values",
    // Fields repeated with STEP inside group items repeated with STEP across
    // the line, one group occurrence narrower than the field's STEP times
    // OCCURS: counters, program items and literals as subscripts, VALUE and
    // PRESENT WHEN fields, fields after the group, the field summed.
    "across_inner",
    // Beside it: a group repeated without STEP, groups repeated inside
    // groups, a repeated field with DEPENDING, relative columns after them.
    "across_nested",
    // Double-byte and styled fields repeated with STEP inside groups
    // repeated across the line: with and without the group's STEP, narrower
    // than the field's occurrences, with DEPENDING and PRESENT WHEN, on a
    // repeated LINE; plain fields in the same places.
    "across_double_byte",
    // Repeated double-byte and styled fields at fixed places before a field
    // placed at run time.
    "repeated_double_byte",
    // PRESENT, ABSENT and WHEN after STYLE choose the style, not the field;
    // PRESENT WHEN before STYLE is the field's.
    "style_condition_words",
    // Fields repeated with STEP from an absolute column on a line whose
    // columns are counted at run time, with and without DEPENDING.
    "absolute_step_run_time",
    // Such groups after fields the line's record repeats at fixed places
    // (a field repeated with STEP, a repeated group, a COLUMN list), on a
    // line already placed by its column counter: each group starts after
    // the last occurrence, not the first.
    "across_after_fixed",
    // Group items after a field present on one GENERATE only: their
    // relative fields follow it where it printed, not where it may stand.
    "group_after_conditional",
    // A styled field after repeated fields absent on some lines (GROUP
    // INDICATE, PRESENT WHEN): its codes are counted afresh on each line.
    "styled_after_absent",
    // A WRAP line going on in more parts than its group has lines.
    "wrap_many_parts",
    // WRAP groups that do not fit on the page in hand.
    "wrap_page_advance",
    // A WRAP DETAIL group in the second of two reports on one file, after
    // a report whose data ends at an odd byte: the parts on lines of their
    // own on the page in hand, a group that passes LAST DETAIL on the next
    // page whole; the same with WRAP in the first report too, without PAGE
    // LIMIT in the second, and through the print handler; a REPEATED group
    // in its place (kVariants).
    "wrap_second_report", "wrap_both_reports", "wrap_second_report_no_page", "wrap_second_report_handler",
    "repeated_second_report",
    // EDI segments that open with a repeated or conditional field before
    // fields of a fixed size: each field follows the one before it by one
    // separator, the last occurrence's left out.
    "edi_fixed_places",
    // EDI: a SOURCE list over a repeated field's occurrences beside fixed
    // fields and a conditional one; a repeated group item opening its
    // segment.
    "edi_source_lists", "edi_source_elements",
    // Summary reporting with two controls and GROUP INDICATE: the minor
    // control's footing has no lines, the first footing that prints begins
    // the page (report heading, page heading, FIRST DETAIL); the same with
    // the neighbouring clauses (kVariants).
    "summary_page_start", "summary_own_heading_page", "summary_footing_next_page", "summary_next_group_page",
    "summary_three_controls", "summary_final_footing", "summary_suppressed_footing", "summary_nothing_printed",
    // Double-byte and styled fields on WRAP lines, before the wrap column,
    // moved past it, repeated (STEP, DEPENDING) and cut themselves: their
    // shift bytes and codes stay with their text on every line, and take
    // no column; on a file of its own and through the print handler.
    "wrap_double_byte", "wrap_double_byte_handler", "wrap_styles", "wrap_styles_handler",
    // The same with the routines copied into the program, which the checks
    // of cobc -debug then watch.
    "wrap_double_byte_copies", "wrap_styles_copies",
    // Wrapped lines under the switch V, whose record names take the
    // suffix DAT where the line printing and the FD take REC.
    "wrapped_switch_v",
    // A REPORT HEADING above a relative PAGE HEADING: both on the first
    // page, the page heading alone on the later ones.
    "shared_heading_page",
    // A relative REPORT FOOTING after a PAGE FOOTING on the page's last
    // line: on a page of its own.
    "footing_after_last_line",
    // SOURCE operands opening with a sign or a parenthesis.
    "signed_sources",
    "summary_next_page_no_heading", "summary_heading_page_next_page", "summary_next_page_present",
    // LINE NEXT PAGE on a DETAIL group and a control footing of a report
    // whose control heading is repeated on each page: the footing advances
    // the page at its break, beneath the repeated heading; the DETAIL group
    // advances it when no break came before it; each prints below the
    // heading, never on its line.
    "next_page_repeated_headings",
    // The same under PRESENT WHEN: a present line advances once, beneath the
    // repeated heading; an absent one neither advances nor prints.
    "next_page_present_footing", "next_page_present_both", "np_present_absent_cf",
    "np_present_absent_de",
    // A footing of two lines whose first is LINE NEXT PAGE PRESENT WHEN: the
    // second line prints below the first, with and without OR PAGE.
    "np_present_two_lines", "np_present_two_lines_no_or",
    // The same beneath a control heading repeated on each page under a
    // condition (the test in two stages): one advance, then the line below
    // the heading.
    "np_cond_heading", "np_cond_heading_present", "np_cond_heading_absent",
    // After a DETAIL with NEXT GROUP NEXT PAGE: one advance, not two.
    "np_present_after_next_group",
    // A WRAP line and a group repeated side by side in reports that follow
    // a report whose control values take an odd number of bytes; the same
    // after the copies of a DUPLICATED report that keep such values.
    "controls_odd_length", "controls_odd_length_copies",
    // A program with LOCAL-STORAGE and no WORKING-STORAGE.
    "local_storage_only",
    // A STYLE with WHEN, UNLESS or PRESENT WHEN beside later styled fields
    // of its line: whether its codes print or not, the later fields and
    // their codes stand at their own columns.
    "style_condition_later_fields",
    // A literal continued past a comment line, a blank line and a page
    // eject line: the continuation goes on with the literal's line.
    "continuation_past_comments",
    // REPLACE meeting the source format: a replacement that lengthens a
    // line whose literal the next line continues, a "-" line continuing a
    // word inside pseudo-text, "??" inside a literal of pseudo-text.
    "replace_source_format",
    // Debugging lines without WITH DEBUGGING MODE: comment lines in the
    // REPORT SECTION, inside a continued literal and among the statements.
    "debugging_lines",
    // The SIGN clause in all its kinds, positive, negative and zero.
    "sign_kinds",
    // VALUE lists over the places of a COLUMN list or an OCCURS with STEP,
    // without PICTURE: each place as wide as its own literal.
    "value_places",
    // VARYING counters over SOURCE lists and single operands of repeated
    // and multiplied entries.
    "varying_sources",
    // Totals under PRESENT WHEN and ABSENT WHEN at every control level and
    // FINAL, carried while absent.
    "present_sums",
    // EDI: a WHEN choice without a holding alternative, a PRESENT WHEN field
    // absent.
    "edi_choices",
    // EDI: a field repeated under PRESENT WHEN: an absent occurrence leaves
    // with its separator, the next follows the last one printed.
    "edi_present_occurs",
    // EDI under APOST: the apostrophe, the generated program's literal
    // delimiter, as the element separator.
    "edi_apostrophes",
    // ERROR on fields of two DETAIL groups and inside a repeated line: each
    // group declares its indicators, a table over the line's occurrences.
    "error_groups",
    // Final totals of a data item that a group footing also totals: taken
    // from the footing's counter only where that gives the same totals.
    "rolled_totals",
    // A control heading repeated on each page (CH ... OR PAGE) over footings
    // of higher levels that do not fit: each footing above the repeated
    // heading's level begins the next page without the heading, never
    // printing past FOOTING or over the line before it.
    "footings_below_repeated_heading", "or_page_footings_present",
    // Totals of one DETAIL printed AFTER NEW PAGE, JUST AFTER NEW PAGE and
    // ABSENT JUST AFTER NEW PAGE: each is set back to zero after it printed
    // and carried on while it was absent.
    "sums_just_after_new_page", "sums_just_after_new_page_use", "just_after_page_first_group",
    // A WRAP line whose field reaches past LINE LIMIT: it wraps there, so
    // no part passes the limit and no run-time error is given.
    "wrap_within_line_limit",
    // Relative fields after OCCURS DEPENDING at fixed places (with STEP and
    // without, the count within and past the maximum): each follows the
    // last occurrence printed.
    "relative_after_depending",
    // A field repeated across its line with DEPENDING (count 0, some, the
    // maximum) on a page with a limit: the line is printed whatever the
    // count, so the lines after it advance from it; also on the group's
    // last line, and on a conditional line and beside a conditional field.
    "depending_column_lines",
    // Debugging lines in the RD, in a group and holding a GENERATE: comments
    // without WITH DEBUGGING MODE (also beside a literal holding those
    // words), source lines with it (kVariants).
    "debug_lines", "debug_lines_mode", "debug_lines_literal",
    // LINE-COUNTER and PAGE-COUNTER in SUM terms (of the report itself and
    // of another report), in subscripts and among FUNCTION arguments.
    "register_operands",
    // SUM entries whose PICTURE scales with P, at either end.
    "scaled_sums",
    // SUM entries whose PICTURE holds more than 18 digits.
    "wide_sum_pictures",
    // SUM terms over data items wider than a generated counter starts.
    "wide_sum_terms",
    // A SUM entry whose PICTURE holds more digits than cobc's widest
    // numeric item keeps every decimal; the integer digits give way
    // (kVariants).
    "wide_sum_picture_decimals", "wide_sum_picture_integers",
    // Lines with "D" in the indicator column: comment lines without
    // DEBUGGING MODE wherever they stand (inside a report entry, before
    // DECLARATIVES, after the last END PROGRAM); with it, program text of
    // the report and of the procedure.
    "debugging_lines_statements", "debugging_mode",
    // A field with two sign characters after an OCCURS DEPENDING field of
    // VALUEs (in the last place of its line, and with a field after it):
    // the line's record holds the column of the second sign character, as
    // its redefinition for the repeated field does.
    "sign_after_depending",
    // SUM terms over data items of more decimal digits than a generated
    // counter starts with.
    "decimal_sum_terms",
    // The same over a data item of 36 integer and 2 decimal digits (kVariants).
    "widest_decimal_sum_terms",
    // Its total past the 38 digits of its counter: the total held before
    // is kept and TERMINATE reports error 11 (kVariants).
    "widest_sum_term_size_error",
    // A SUM term whose operand adds to a wide data item (kVariants).
    "wide_sum_expression_term",
    // Fields with two sign characters and a STYLE in one entry: the codes
    // around the field, the sign characters in their places.
    "styled_sign_characters",
    // JUSTIFIED RIGHT on VALUE fields and on a SOURCE field: a value stands
    // at the left as the item's initial content, an operand moves right.
    "justified_value",
    // Free-format twins of fixed-format cases (kFreeTwins): headers and
    // level numbers from column 1 print the same page.
    "control_sums_free", "footing_default_free",
    // The same with every line indented: free format has no areas, so a
    // header, an FD or an RD begins where it likes. Also a contained
    // program indented under its container.
    "control_sums_free_indented", "nested_global_free_indented",
    // SUM terms over products and quotients of data items: the counter
    // holds the digits the operators give.
    "sum_product_terms",
    // PAGE-COUNTER IN a container's GLOBAL report, in a contained
    // program's report.
    "global_page_counter",
    // Codes and shift bytes that some occurrences of a repeated field print
    // and others leave out (a STYLE under a condition on the counter, a
    // styled or double-byte field under PRESENT WHEN): each occurrence at
    // its STEP, its codes with it.
    "occurrence_codes",
    // A double-byte field at the places of a COLUMN list: each place
    // between shift bytes of its own (refused with 250 before).
    "double_byte_places",
    // A repeated GROUP INDICATE field before an absolute column on a line
    // that ends within LINE LIMIT: no 257.
    "indicate_before_absolute",
    // PRESENT WHEN on a styled COLUMN list: every place printed or none, each
    // between codes of its own; SUM lists over a repeated styled line.
    "styled_present_places",
    // Fields repeated with STEP under PRESENT WHEN, then a field at an
    // absolute column: the line ends at or before the LINE LIMIT and is
    // accepted.
    "limit_after_repeated",
    // Free-format headers, DECLARATIVES and END PROGRAM spread over lines,
    // with comment and blank lines and a REPLACE word between their words.
    "headers_spread_free",
    // FILE STATUS items of one name qualified by their groups: the report
    // file's own, on a file of its own and through the print handler.
    "qualified_file_status", "qualified_file_status_handler",
    // WHEN choices repeated under ALLOW AUTOMATIC VARYING (OCCURS with STEP,
    // a COLUMN list, inside a repeated LINE): every alternative's operand
    // steps with the occurrences and places.
    "choice_subscripts",
    // Fields repeated with STEP after other fields of their lines under the
    // older dialect's spacing (TQ2$PR=ICLO), on a file of its own and
    // through the print handler.
    "dialect_repeated_fields", "dialect_repeated_fields_handler",
    // A REPEATED group's line after a line of odd length, the same dialect.
    "dialect_repeated_fields_odd",
    // A report through the print handler after a line of odd length on an
    // ordinary file, under the older dialect (TQ2$PR=ICL).
    "dialect_handler_after_odd_line",
    // REPEATED groups meeting a page advance: a set begun on a new page
    // under a control heading repeated on each page; a set whose later,
    // taller repetition does not fit (kVariants).
    "repeated_or_page", "repeated_taller_repetition", "repeated_taller_no_or_page",
    // STYLE on whole groups: the codes are records of their own, written
    // AFTER 0, which stay on their line: on a DEFERRED printer file, on a
    // file of its own and through the print handler (kVariants).
    "deferred_group_styles", "group_styles", "group_styles_handler",
    // A REPORT HEADING whose NEXT GROUP (absolute, and PLUS in kVariants)
    // pushes a relative PAGE HEADING down to FIRST DETAIL: the body starts
    // below it, never on the page heading's line.
    "heading_next_group", "heading_next_group_plus",
    // Insertion characters of edited pictures equal to the generated
    // program's literal delimiter, by default and under APOST (kVariants).
    "insertion_delimiters", "insertion_delimiters_apost",
    // Relative subscripts of a two-dimensional table and a reference
    // modifier after a subscript, in SOURCE, SUM and PRESENT WHEN operands,
    // also under ALLOW AUTOMATIC VARYING (kVariants).
    "subscript_forms", "subscript_forms_automatic",
    // A report named by 17 characters that take 32 bytes, and two DETAIL
    // groups whose names of 22 characters differ only in the last one.
    "utf8_names",
};

// Cases made from another case's source with one clause changed: the same
// report on another device (reports/<case>.txt is still its own page image).
struct Variant {
    const char* name;
    const char* base;
    const char* clause;       // in the base source
    const char* replacement;  // in the variant
    const char* clause2 = nullptr;  // a second change, when the variant needs one
    const char* replacement2 = nullptr;
    const char* page = nullptr;  // the case whose page image it prints, when not its own
};
const char kRepeatedEntry[] =
    "       01  R-ENTRY TYPE DETAIL LINE PLUS 1\n"
    "               REPEATED 2 TIMES WIDTH 10.\n"
    "           02  COLUMN 1  PIC 99 SOURCE W-I.\n";
const char kTallerRepeatedEntry[] =
    "       01  R-ENTRY TYPE DETAIL\n"
    "               REPEATED 2 TIMES WIDTH 10.\n"
    "           02  LINE PLUS 1.\n"
    "             03  COLUMN 1  PIC 99 SOURCE W-I.\n"
    "           02  LINE PLUS 1 PRESENT WHEN W-I = 6.\n"
    "             03  COLUMN 1  PIC X VALUE \"-\".\n";
const Variant kVariants[] = {
    {"qualified_file_status_handler", "qualified_file_status", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"dialect_repeated_fields_handler", "dialect_repeated_fields", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    // The operand of the SUM term is the sum W-B + 1: its counter takes
    // room for W-B's digits too.
    {"wide_sum_expression_term", "wide_sum_terms", "SOURCE (SUM W-B) + 1.", "SOURCE SUM W-B + 1."},
    // 37 integer and 8 decimal digits: a counter of 38 integer digits had
    // dropped the operand's decimals at every addition (-23.30000000).
    {"wide_sum_picture_decimals", "wide_sum_pictures", "PIC -9(12).9(8) SUM W-F.", "PIC -(36)9.9(8) SUM W-F."},
    // 40 integer digits, more than a counter holds, and an operand of 4
    // decimals: the counter had been declared S9(40)V9(-2).
    {"wide_sum_picture_integers", "wide_sum_pictures", "PIC -9(12).9(8) SUM W-F.", "PIC -(40)9.99 SUM W-F."},
    // A term's operand filling the widest counter: its integer and decimal
    // digits come before the room for the additions.
    {"widest_decimal_sum_terms", "decimal_sum_terms", "PIC S9(13) VALUE 1000000000000.",
     "PIC S9(36)V99 VALUE 1000000000000.01.", "SOURCE SUM W-B W-X.", "SOURCE SUM W-B."},
    {"widest_sum_term_size_error", "decimal_sum_terms", "PIC S9(13) VALUE 1000000000000.",
     "PIC S9(36)V99\n               VALUE 400000000000000000000000000000000000.01.",
     "PIC 9(14).99 SOURCE SUM W-B W-X.", "PIC 9(36).99 SOURCE SUM W-B."},
    // The footing above the repeated heading with a conditional line (always
    // present): its page fit computed at run time advances the same way.
    {"or_page_footings_present", "footings_below_repeated_heading",
     "FOOTING W-A.\n           02  LINE PLUS 1.", "FOOTING W-A.\n           02  LINE PLUS 1 PRESENT WHEN W-N > 0.",
     nullptr, nullptr, "footings_below_repeated_heading"},
    // The same DETAIL with a USE BEFORE REPORTING procedure that never
    // suppresses it: the same totals.
    {"sums_just_after_new_page_use", "sums_just_after_new_page", "       PROCEDURE DIVISION.\n",
     "       PROCEDURE DIVISION.\n"
     "       DECLARATIVES.\n"
     "       U-SUM SECTION.\n"
     "           USE BEFORE REPORTING D-SUM.\n"
     "       U-SUM-1.\n"
     "           IF W-N = 99 SUPPRESS PRINTING.\n"
     "       END DECLARATIVES.\n"
     "       MAIN SECTION.\n",
     nullptr, nullptr, "sums_just_after_new_page"},
    // The same DETAIL with a second line present JUST AFTER NEW PAGE on a
    // longer page: JUST holds only for the first group printed on a page, so
    // the counters are printed (and set back to zero) on other GENERATEs.
    {"just_after_page_first_group", "sums_just_after_new_page", "PAGE LIMIT 6 HEADING 1 FIRST DETAIL 2 LAST DETAIL 6.",
     "PAGE LIMIT 12 HEADING 1 FIRST DETAIL 2 LAST DETAIL 12.", "ABSENT JUST AFTER NEW PAGE.\n",
     "ABSENT JUST AFTER NEW PAGE.\n"
     "           02  LINE PLUS 1 PRESENT JUST AFTER NEW PAGE.\n"
     "               03  COLUMN 1 PIC X VALUE \"J\".\n"
     "               03  COLUMN 3 PIC 999 SUM W-N UPON D-ROW.\n"},
    {"debug_lines_mode", "debug_lines", "SOURCE-COMPUTER. LINUX.", "SOURCE-COMPUTER. LINUX WITH DEBUGGING MODE."},
    {"debug_lines_literal", "debug_lines", "PIC 9 VALUE 0.\n",
     "PIC 9 VALUE 0.\n       01  W-NOTE       PIC X(14) VALUE \"DEBUGGING MODE\".\n", nullptr, nullptr, "debug_lines"},
    // The same with a major control longer than the program's own copies
    // of the last break's values: every test goes to the routines.
    {"control_size_changes_long", "control_size_changes", "W-M      PIC X VALUE", "W-M      PIC X(70) VALUE",
     nullptr, nullptr, "control_size_changes"},
    // Under FINAL, which takes break level 1 before the controls.
    {"control_size_changes_final", "control_size_changes", "CONTROLS ARE W-M", "CONTROLS ARE FINAL W-M", nullptr,
     nullptr, "control_size_changes"},
    // Under an alphabet whose first character is C (LOW-VALUES is then "C")
    // and which orders the controls' values C, B, A: the same page.
    {"collating_sums_descending", "collating_sums", "\"A\" ALSO \"B\", \"C\"", "\"C\", \"B\", \"A\"", nullptr, nullptr,
     "collating_sums"},
    // The handler's file items, and its page buffer, under the alphabet.
    {"collating_sums_handler", "collating_sums", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"collating_sums_buffered", "collating_sums", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT WITH PAGE BUFFER",
     nullptr, nullptr, "collating_sums_handler"},
    {"collating_sums_copies", "collating_sums", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT WITH PAGE BUFFER",
     nullptr, nullptr, "collating_sums_handler"},
    {"collating_global_requests", "global_requests", "       PROGRAM-ID. OUTER.\n       ENVIRONMENT DIVISION.\n",
     "       PROGRAM-ID. OUTER.\n       ENVIRONMENT DIVISION.\n       CONFIGURATION SECTION.\n"
     "       OBJECT-COMPUTER. LINUX\n           PROGRAM COLLATING SEQUENCE IS AL.\n"
     "       SPECIAL-NAMES.\n           ALPHABET AL IS \"C\", \"B\", \"A\".\n",
     nullptr, nullptr, "global_requests"},
    {"nested_decimal_comma", "global_counters_inner", "       PROGRAM-ID. OUTER.\n       ENVIRONMENT DIVISION.\n",
     "       PROGRAM-ID. OUTER.\n       ENVIRONMENT DIVISION.\n       CONFIGURATION SECTION.\n"
     "       SPECIAL-NAMES.\n           DECIMAL-POINT IS COMMA.\n",
     "       REPORT SECTION.\n       RD  OWN-LIST.\n       01  OWN-D TYPE DETAIL LINE PLUS 1.\n"
     "           02  COLUMN 1  PIC Z9 SOURCE W-N.",
     "       WORKING-STORAGE SECTION.\n       01  W-ONE        PIC 9V9 VALUE 1,0.\n"
     "       REPORT SECTION.\n       RD  OWN-LIST.\n       01  OWN-D TYPE DETAIL LINE PLUS 1.\n"
     "           02  COLUMN 1  PIC Z9 SOURCE W-N * 2,0 - W-N * W-ONE.",
     "global_counters_inner"},
    // The container's CLOSE calls the handler after the contained program's
    // requests entered the container.
    {"nested_global_handler", "nested_global", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    // A DUPLICATED file without MODE gets the device DOSP, printed as PRNT.
    {"duplicated", "copies", "               MODE IS PRNT\n", ""},
    {"handler_item_name", "deferred_item_name", "TYPE IS LASER DEFERRED.", "MODE IS PRNT TYPE IS LASER.", nullptr,
     nullptr, "deferred_item_name"},
    // Through the print handler (MODE IS PRNT) instead of a file of its own.
    {"repeated_handler", "repeated_lines", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"group_styles_handler", "group_styles", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    // A second line present for the sixth value only: the set's first
    // repetition fits on the page, the taller second one does not, and the
    // whole set goes on to the next page (below the repeated heading; below
    // FIRST DETAIL without OR PAGE).
    {"repeated_taller_repetition", "repeated_or_page", kRepeatedEntry, kTallerRepeatedEntry},
    {"repeated_taller_no_or_page", "repeated_or_page", kRepeatedEntry, kTallerRepeatedEntry, "W-GRP OR PAGE LINE",
     "W-GRP LINE"},
    {"wrapped_handler", "wrapped", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"wrapped_occurrences_handler", "wrapped_occurrences", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"report_style_handler", "report_style", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"file_style_handler", "file_style", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"wrap_double_byte_handler", "wrap_double_byte", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"wrap_styles_handler", "wrap_styles", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    // Through the print handler, whose line size counts the codes' bytes;
    // on a DEFERRED file with a page buffer, the codes resolved as the page
    // goes out.
    {"styled_edited_fields_handler", "styled_edited_fields", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"styled_edited_fields_deferred", "styled_edited_fields", "TYPE IS LASER.", "WITH PAGE BUFFER TYPE IS LASER DEFERRED.",
     nullptr, nullptr, "styled_edited_fields_handler"},
    // Unchanged, precompiled with the routines copied in (options_of).
    {"wrap_double_byte_copies", "wrap_double_byte", "PROGRAM-ID. WRAPDBCS.", "PROGRAM-ID. WRAPDBCS."},
    {"wrap_styles_copies", "wrap_styles", "PROGRAM-ID. WRAPSTY.", "PROGRAM-ID. WRAPSTY."},
    // Unchanged, precompiled with the switch V (options_of).
    {"wrapped_switch_v", "wrapped", "PROGRAM-ID. WRAPPED.", "PROGRAM-ID. WRAPPED.", nullptr, nullptr, "wrapped"},
    {"wrap_both_reports", "wrap_second_report", "       01  D1 TYPE DETAIL.\n",
     "       01  D1 TYPE DETAIL WRAP AFTER COLUMN 14 TO 5.\n"},
    {"wrap_second_report_no_page", "wrap_second_report",
     "       RD  R2 CONTROLS ARE FINAL W-C\n           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 2 LAST DETAIL 9\n"
     "           FOOTING 10.\n       01  TYPE PAGE HEADING.\n           02  LINE 1.\n"
     "               03  COLUMN 1 PIC X(5) VALUE \"HEAD2\".\n",
     "       RD  R2 CONTROLS ARE FINAL W-C.\n"},
    {"wrap_second_report_handler", "wrap_second_report", "ORGANIZATION IS LINE SEQUENTIAL", "MODE IS PRNT"},
    {"repeated_second_report", "wrap_second_report", "       01  D2 TYPE DETAIL WRAP AFTER COLUMN 14 TO 5.\n",
     "       01  D2 TYPE DETAIL REPEATED 2 TIMES EVERY 24 COLUMNS.\n"},
    // Two lines an occurrence, at most two occurrences.
    {"depending_pairs", "depending_lines", "LINE PLUS 1 OCCURS 1 TO 5", "LINE PLUS 2 OCCURS 1 TO 2"},
    // The print handler's file with a page buffer.
    {"buffered_prnt", "handler_prnt", "MODE IS PRNT.", "MODE IS PRNT WITH PAGE BUFFER."},
    // The total of the DETAIL item that prints the wide operand: the
    // addition still takes the operand (error 11, never a wrapped total).
    {"sum_wide_item", "sum_wide_operand", "SUM W-N.", "SUM D-N."},
    {"sum_size_error_item", "sum_size_error", "02  COLUMN 1  PIC 9(5) SOURCE W-N.",
     "02  D-N COLUMN 1  PIC 9(5) SOURCE W-N.", "PIC 9(3) SUM W-N", "PIC 9(3) SUM D-N"},
    {"sum_wide_item_printed", "sum_wide_operand", "D-N COLUMN 1  PIC 9(5) SOURCE W-N.",
     "D-N COLUMN 1  PIC 9(21) SOURCE W-N.", "PIC ZZZZ9 SUM W-N", "PIC 9(20) SUM D-N"},
    // Without the page buffer.
    {"heading_first_line_file", "heading_first_line", "WITH PAGE BUFFER.", "ORGANIZATION IS LINE SEQUENTIAL."},
    // FOOTING 10 lies below PAGE LIMIT less FOOTING: the details still run
    // from FIRST DETAIL 3 down to the item's line 8, the seventh starts a
    // new page and the control footing follows it there.
    {"last_detail_short_page", "last_detail_item", "PAGE LIMIT 20\n           HEADING 1\n           FIRST DETAIL 2",
     "PAGE LIMIT 12\n           HEADING 1\n           FIRST DETAIL 3"},
    // The same page with the control footing's second line under PRESENT
    // WHEN: the fit test computed at run time still ends the footing at
    // FOOTING 10, not at the item's line plus FOOTING.
    {"last_detail_present_footing", "last_detail_item", "LINE PLUS 1.\n             03  COLUMN 1  PIC X(3) VALUE \"TWO\"",
     "LINE PLUS 1 PRESENT WHEN W-N > 0.\n             03  COLUMN 1  PIC X(3) VALUE \"TWO\"", nullptr, nullptr,
     "last_detail_item"},
    // No component separator: every occurrence is followed by the element
    // separator, and the OCCURS DEPENDING drops what lies beyond its count.
    {"edi_elements", "edi_segments", "NEWLINE \"*\" \":\"", "NEWLINE \"*\""},
    // The same for SOURCE lists over the occurrences: each occurrence is
    // followed by its element separator.
    {"edi_source_elements", "edi_source_lists", "NEWLINE \"*\" \":\"", "NEWLINE \"*\""},
    // Summary reporting whose first footing prints on a page not begun yet
    // (summary_page_start): the report heading on a page of its own; the footing's line
    // NEXT PAGE; NEXT GROUP NEXT PAGE on the footing; three controls.
    {"summary_own_heading_page", "summary_page_start", "TYPE REPORT HEADING.",
     "TYPE REPORT HEADING NEXT GROUP NEXT PAGE."},
    {"summary_footing_next_page", "summary_page_start", "LINE PLUS 1.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\"."},
    {"summary_next_group_page", "summary_page_start", "FOOTING W-C.", "FOOTING W-C NEXT GROUP NEXT PAGE."},
    {"summary_three_controls", "summary_page_start", "CONTROLS ARE W-C W-D", "CONTROLS ARE W-C W-D W-E"},
    // The footing's LINE NEXT PAGE begins page 1 without a report heading
    // (no page footing before it), and after a report heading on a page of
    // its own (page 2, no page footing on the heading's page).
    {"summary_next_page_no_heading", "summary_page_start",
     "       01  TYPE REPORT HEADING.\n           02  LINE 1.\n               03  COLUMN 1 PIC X(6) VALUE \"REPORT\".\n", "",
     "LINE PLUS 1.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\"."},
    // LINE NEXT PAGE under PRESENT WHEN: the footing advances the page when
    // present (the first one begins page 1), and the absent one neither
    // advances nor resets its sum.
    {"summary_next_page_present", "summary_page_start", "LINE PLUS 1.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-C NOT = \"B\".\n               03  COLUMN 1 PIC X(4) VALUE \"END-\"."},
    {"summary_heading_page_next_page", "summary_page_start", "TYPE REPORT HEADING.",
     "TYPE REPORT HEADING NEXT GROUP NEXT PAGE.", "LINE PLUS 1.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\"."},
    // One control below FINAL, whose footing has no lines: the first DETAIL
    // begins the page.
    // LINE NEXT PAGE PRESENT WHEN under control headings repeated on each
    // page: present, the line prints as without the condition (one advance,
    // the repeated heading, then the line); absent, as if it were not there.
    {"next_page_present_footing", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".", nullptr, nullptr, "next_page_repeated_headings"},
    {"next_page_present_both", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC 99 SOURCE W-A.",
     "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC 99 SOURCE W-A.", "next_page_repeated_headings"},
    {"np_present_absent_cf", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-C NOT = \"A\".\n               03  COLUMN 1 PIC X(4) VALUE \"END-\"."},
    {"np_present_absent_de", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC 99 SOURCE W-A.",
     "LINE NEXT PAGE PRESENT WHEN W-A NOT = 6.\n               03  COLUMN 1 PIC 99 SOURCE W-A."},
    {"np_present_two_lines", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".\n           02  LINE PLUS 1.\n               03  COLUMN 1 PIC X(3) VALUE \"TWO\"."},
    {"np_present_two_lines_no_or", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".\n           02  LINE PLUS 1.\n               03  COLUMN 1 PIC X(3) VALUE \"TWO\".", "CONTROL HEADING W-C OR PAGE.", "CONTROL HEADING W-C."},
    {"np_cond_heading", "next_page_repeated_headings", "CONTROL HEADING W-C OR PAGE.", "CONTROL HEADING W-C OR PAGE\n           PRESENT WHEN W-A > 0.", nullptr, nullptr,
     "next_page_repeated_headings"},
    {"np_cond_heading_present", "next_page_repeated_headings", "CONTROL HEADING W-C OR PAGE.", "CONTROL HEADING W-C OR PAGE\n           PRESENT WHEN W-A > 0.", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".",
     "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".", "next_page_repeated_headings"},
    {"np_cond_heading_absent", "next_page_repeated_headings", "CONTROL HEADING W-C OR PAGE.", "CONTROL HEADING W-C OR PAGE\n           PRESENT WHEN W-A > 0.", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC 99 SOURCE W-A.",
     "LINE NEXT PAGE PRESENT WHEN W-A NOT = 6.\n               03  COLUMN 1 PIC 99 SOURCE W-A.", "np_present_absent_de"},
    {"np_present_after_next_group", "next_page_repeated_headings", "LINE NEXT PAGE.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".", "LINE NEXT PAGE PRESENT WHEN W-A > 0.\n               03  COLUMN 1 PIC X(4) VALUE \"END-\".", "D TYPE DETAIL.\n           02  LINE NEXT PAGE.",
     "D TYPE DETAIL NEXT GROUP NEXT PAGE.\n           02  LINE PLUS 1.", "next_page_repeated_headings"},
    {"summary_final_footing", "summary_page_start", "CONTROLS ARE W-C W-D", "CONTROLS ARE FINAL W-C", "FOOTING W-C.",
     "FOOTING FINAL."},
    // The first footing suppressed by its USE BEFORE REPORTING procedure:
    // the DETAIL after it begins the page.
    {"summary_suppressed_footing", "summary_page_start", "       PROCEDURE DIVISION.\n",
     "       PROCEDURE DIVISION.\n"
     "       DECLARATIVES.\n"
     "       U-CFC SECTION.\n"
     "           USE BEFORE REPORTING CFC.\n"
     "       U-CFC-1.\n"
     "           IF W-C = \"A\" SUPPRESS PRINTING.\n"
     "       END DECLARATIVES.\n"
     "       MAIN SECTION.\n"},
    // Totals past their words: 65000 into a PIC 9(3) total (two bytes),
    // 90 twice into a PIC 99 one (one byte). Each addition past the picture
    // keeps the total (000, 90) and TERMINATE reports error 11; the word
    // wrapped back into the picture's bounds before (536, 76).
    {"sum_size_error_word", "sum_size_error", "PIC 9(5) VALUE 600.", "PIC 9(5) VALUE 65000."},
    // The lines a NEXT GROUP PLUS skips belong to the REPORT HEADING as the
    // absolute NEXT GROUP's do.
    {"heading_next_group_plus", "heading_next_group", "NEXT GROUP 3.", "NEXT GROUP PLUS 2."},
    // The same source precompiled under APOST (environment_of).
    {"insertion_delimiters_apost", "insertion_delimiters", "INSDEL.", "INSAPO.", nullptr, nullptr,
     "insertion_delimiters"},
    {"subscript_forms_automatic", "subscript_forms", "RD  SUBS CONTROL FINAL.",
     "RD  SUBS CONTROL FINAL ALLOW AUTOMATIC VARYING."},
    // Pending totals in packed counters (past 18 digits): the counters are
    // tested against their zero, not zero bytes; error 15 only while a total
    // is unprinted.
    {"pending_sums_packed", "pending_sums", "COLUMN 10 PIC ZZ9 SUM W-I", "COLUMN 10 PIC -(17)9.99 SUM W-I",
     "COLUMN 10 PIC ZZ9 SUM W-I", "COLUMN 10 PIC -(17)9.99 SUM W-I", "pending_sums"},
    {"pending_sums_packed_printed", "pending_sums",
     "PIC ZZ9 SUM W-I\n               PRESENT WHEN W-SHOW = \"Y\".\n"
     "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
     "           02  COLUMN 1  PIC X(5) VALUE \"TOTAL\".\n"
     "           02  COLUMN 10 PIC ZZ9 SUM W-I",
     "PIC -(17)9.99 SUM W-I\n               PRESENT WHEN W-SHOW = \"Y\".\n"
     "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
     "           02  COLUMN 1  PIC X(5) VALUE \"TOTAL\".\n"
     "           02  COLUMN 10 PIC -(17)9.99 SUM W-I",
     "W-SHOW       PIC X VALUE \"N\"", "W-SHOW       PIC X VALUE \"Y\""},
    {"sum_size_error_byte", "sum_size_error", "PIC 9(5) VALUE 600.", "PIC 9(5) VALUE 90.", "PIC 9(3) SUM W-N",
     "PIC 99 SUM W-N"},
    // Nothing prints before TERMINATE: the page is begun there, with its
    // page heading, before the page and report footings.
    {"summary_nothing_printed", "summary_page_start", "FOOTING W-C.", "FOOTING W-C PRESENT WHEN W-C = \"Z\".",
     "MOVE 6 TO W-A. GENERATE D.\n           MOVE 7 TO W-A. GENERATE D.",
     "MOVE 6 TO W-A. GENERATE RPT.\n           MOVE 7 TO W-A. GENERATE RPT."},
};

const Variant* variant_of(const std::string& name) {
    for (const Variant& v : kVariants)
        if (name == v.name) return &v;
    return nullptr;
}

// Cases made from a fixed-format case's source rewritten in free format:
// the directive first (in column 8, where a fixed-format line may hold it),
// then every line without its first seven columns, a comment line's "*"
// becoming "*>". They print their base case's page image.
struct FreeTwin {
    const char* name;
    const char* base;
    const char* directive;
    int indent = 0;  // blanks put before every line's text
};
const FreeTwin kFreeTwins[] = {
    {"control_sums_free", "control_sums", ">>SOURCE FORMAT IS FREE"},
    {"footing_default_free", "footing_default", ">>SOURCE FREE"},
    {"control_sums_free_indented", "control_sums", ">>SOURCE FORMAT IS FREE", 8},
    {"nested_global_free_indented", "nested_global", ">>SOURCE FORMAT FREE", 5},
};

const FreeTwin* free_twin_of(const std::string& name) {
    for (const FreeTwin& t : kFreeTwins)
        if (name == t.name) return &t;
    return nullptr;
}

std::string free_format(const std::string& fixed, const char* directive, int indent) {
    std::string out = std::string(7, ' ') + directive + "\n";
    std::istringstream lines(fixed);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 7) out += std::string(size_t(indent), ' ');
        if (line.size() > 6 && line[6] == '*') out += "*>";
        if (line.size() > 7) out += line.substr(7);
        out += "\n";
    }
    return out;
}

// The command-line text a case is precompiled with (none for the others).
std::vector<std::string> options_of(const std::string& name) {
    if (name == "control_lengths") return {"/CM:RL"};
    if (name == "carriage_control") return {"/I"};
    if (name == "wrapped_switch_v") return {"/V"};
    if (name == "wrap_double_byte_copies" || name == "wrap_styles_copies" || name == "collating_sums_copies")
        return {"--routine-copies"};
    return {};
}

// The environment a case is precompiled with beside the fixed date.
std::map<std::string, std::string> environment_of(const std::string& name) {
    std::map<std::string, std::string> env = {{"SOURCE_DATE_EPOCH", "1700000000"}};
    if (name == "dialect_heading" || name == "dialect_absent_fields" || name == "dialect_handler_after_odd_line")
        env["TQ2$PR"] = "ICL";
    if (name.rfind("dialect_repeated_fields", 0) == 0) env["TQ2$PR"] = "ICLO";
    if (name == "edi_apostrophes" || name == "insertion_delimiters_apost") env["COBDIREC"] = "APOST";
    return env;
}

// Cases of the standard CONTROL, SUM and FINAL clauses alone, which cobc's
// own report writer also compiles from the original source.
const char* const kStandardSums[] = {"control_sums", "sum_programs",
                                     // A justified VALUE field, as cobc's writer initialises it.
                                     "justified_value"};

// The line as a reader sees it: a form feed shown as "<FF>".
std::string shown(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '\f' ? std::string("<FF>") : std::string(1, c);
    return out;
}

class Report : public Precompiled, public ::testing::WithParamInterface<const char*> {
protected:
    std::map<std::string, std::string> environment(const std::string& name) override { return environment_of(name); }
    // ybrw (with the case's options, or `options` when given), cobc and the
    // run; the report file's text ("" after a failure).
    std::string report_of(const std::string& name, const std::vector<std::string>* options = nullptr) {
        const Variant* variant = variant_of(name);
        const FreeTwin* twin = free_twin_of(name);
        const std::string source = variant != nullptr ? variant->base : twin != nullptr ? twin->base : name;
        if (twin != nullptr) {
            qvtest::write_file(dir / (name + ".cob"),
                               free_format(qvtest::read_file(cases / (source + ".cob")), twin->directive, twin->indent));
        } else if (variant == nullptr) {
            fs::copy_file(cases / (name + ".cob"), dir / (name + ".cob"));
        } else {
            std::string text = qvtest::read_file(cases / (source + ".cob"));
            for (auto [clause, replacement] : {std::pair{variant->clause, variant->replacement},
                                               std::pair{variant->clause2, variant->replacement2}}) {
                if (clause == nullptr) continue;
                const size_t at = text.find(clause);
                EXPECT_NE(at, std::string::npos) << clause;
                if (at != std::string::npos) text.replace(at, std::string(clause).size(), replacement);
            }
            qvtest::write_file(dir / (name + ".cob"), text);
        }
        if (fs::exists(cases / (source + ".rwp"))) fs::copy_file(cases / (source + ".rwp"), dir / "LASER.RWP");
        auto r = ybrw(name, options != nullptr ? *options : options_of(name));
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        if (r.exit_code != 0) return "";
        std::vector<std::string> flags = {"-x", "-debug", "-Wall", "-I", support.string(), "-o", name};
        // cobc warns of every national item and literal that its handling
        // of them is unfinished; the program's own, not the generated code.
        if (name == "control_kinds") flags.push_back("-Wno-unfinished");
        auto compiled = cobc(flags, name + ".cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.out << compiled.err << qvtest::read_file(dir / (name + ".cbl"));
        EXPECT_EQ(compiled.err, "") << "cobc warns";
        if (compiled.exit_code != 0) return "";
        auto ran = run_program(name, (support / "modules").string());
        EXPECT_EQ(ran.exit_code, 0) << ran.out << ran.err;
        // What the run displays: the expected-outcome lines of a test handler's
        // file (reports/<case>.stdout), and the run-time errors TERMINATE
        // reports (reports/<case>.stderr); else nothing.
        fs::path shown_lines = cases / (name + ".stdout");
        EXPECT_EQ(ran.out, fs::exists(shown_lines) ? qvtest::read_file(shown_lines) : "");
        fs::path error_lines = cases / (name + ".stderr");
        EXPECT_EQ(ran.err, fs::exists(error_lines) ? qvtest::read_file(error_lines) : "");
        if (!fs::exists(dir / "report.out")) return "(no report file)";
        return qvtest::read_file(dir / "report.out");
    }
};

// The first line where the report file differs from reports/<name>.txt.
void expect_page_image(const std::string& name, const std::string& text, const fs::path& cases) {
    std::vector<std::string> got = lines_of(text);
    std::vector<std::string> want = lines_of(qvtest::read_file(cases / (name + ".txt")));
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? shown(got[i]) : "(none)";
        std::string w = i < want.size() ? shown(want[i]) : "(none)";
        if (g != w) {
            ADD_FAILURE() << name << ".txt line " << i + 1 << "\n  want: [" << w << "]\n  got:  [" << g << "]";
            break;
        }
    }
}

TEST_P(Report, PrintsItsPageImage) {
    const std::string name = GetParam();
    const Variant* variant = variant_of(name);
    const FreeTwin* twin = free_twin_of(name);
    const std::string page = variant != nullptr && variant->page != nullptr ? variant->page
                             : twin != nullptr                              ? twin->base
                                                                            : name;
    expect_page_image(page, report_of(name), cases);
}

// The control-break form that copies the controls with the control move
// routine (target compiler RL) prints the same pages: FINAL alone, two
// levels of packed controls, a qualified control, a control declared in a
// WORKING-STORAGE SECTION that follows the REPORT SECTION, a long control in
// the FILE SECTION of a program without WORKING-STORAGE, controls under a
// program collating sequence that gives A and B one place (the copies'
// bytes decide, as the routines of the other form compare them).
const char* const kControlMoveCases[] = {"heading_footing", "sum_programs", "qualified_control", "page_forms",
                                         "file_section_control", "collating_sums"};

class ControlMove : public Report {};

TEST_P(ControlMove, PrintsTheSamePageImage) {
    const std::string name = GetParam();
    const std::vector<std::string> options = {"/CM:RL"};
    expect_page_image(name, report_of(name, &options), cases);
}

// Zero bytes under a program collating sequence are a hexadecimal literal
// (its LOW-VALUES is the alphabet's first character); a program without one
// keeps LOW-VALUES. The flag is apart from the statement rewriting's mark of
// a program's procedure start, which every program sets.
class ZeroBytes : public Report {};

TEST_F(ZeroBytes, OnlyAnAlphabetTakesTheHexadecimalLiteral) {
    expect_page_image("control_sums", report_of("control_sums"), cases);
    const std::string plain = qvtest::read_file(dir / "control_sums.cbl");
    EXPECT_NE(plain.find("MOVE LOW-VALUES TO R--1SCS."), std::string::npos);
    EXPECT_EQ(plain.find("X\"00\""), std::string::npos);
    expect_page_image("collating_sums", report_of("collating_sums"), cases);
    EXPECT_NE(qvtest::read_file(dir / "collating_sums.cbl").find("MOVE ALL X\"00\" TO R--1SCS."), std::string::npos);
}

// Target compiler MB (code "3") is not refused: a handled file's name
// address stays a POINTER, which an x86_64 address fits, and the file
// prints the same page image.
class TargetThree : public Report {};

TEST_F(TargetThree, HandledFilePrintsTheSamePageImage) {
    const std::vector<std::string> options = {"/CM:MB"};
    expect_page_image("handler_prnt", report_of("handler_prnt", &options), cases);
    EXPECT_NE(qvtest::read_file(dir / "handler_prnt.cbl").find("R--1FNA           POINTER."), std::string::npos);
}

// Reports that no FD names go to the print file made up for them, whose
// DD-style name is PFILE (mapped as an ASSIGN name): it is opened at the
// first INITIATE, as the program cannot name it in an OPEN. A report file
// that cannot be written (the made-up one where a folder takes its name, a
// handled file the program never opens) is told on standard error as a
// run-time error at INITIATE, never passed over in silence.
class UnopenedFile : public Report {
protected:
    // ybrw, cobc and the run of `source` as `name`.
    qvtest::RunResult run_source(const std::string& name, const std::string& source) {
        qvtest::write_file(dir / (name + ".cob"), source);
        auto r = ybrw(name);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto compiled = cobc({"-x", "-debug", "-Wall", "-I", support.string(), "-o", name}, name + ".cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
        return run_program(name, (support / "modules").string());
    }
};

TEST_F(UnopenedFile, ReportsNoFdNamesArePrintedOnTheMadeUpFile) {
    const std::string source = qvtest::read_file(cases / "made_up_print_file.cob");
    qvtest::write_file(dir / "made_up_print_file.cob", source);
    auto r = ybrw("made_up_print_file");
    EXPECT_NE(r.err.find("made_up_print_file.cob:10: warning: 202 "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("made_up_print_file.cob:16: warning: 202 "), std::string::npos) << r.err;
    auto ran = run_source("made_up_print_file", source);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    ASSERT_TRUE(fs::exists(dir / "PFILE"));
    expect_page_image("made_up_print_file", qvtest::read_file(dir / "PFILE"), cases);
    // The name is mapped as any ASSIGN name is.
    ran = qvtest::run({(dir / "made_up_print_file").string()},
                      {{"COB_LIBRARY_PATH", (support / "modules").string()},
                       {"DD_PFILE", "mapped.out"},
                       {"LD_PRELOAD", "\x01"}},
                      dir.path());
    EXPECT_EQ(ran.err, "");
    expect_page_image("made_up_print_file", qvtest::read_file(dir / "mapped.out"), cases);
}

// A main program and the program it calls, each with its own report that no
// FD names: the called program's first INITIATE opens the made-up print file
// the main program created and prints after its pages.
TEST_F(UnopenedFile, TwoProgramsShareTheMadeUpFile) {
    const std::string source = qvtest::read_file(cases / "made_up_two_programs.cob");
    auto ran = run_source("made_up_two_programs", source);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    ASSERT_TRUE(fs::exists(dir / "PFILE"));
    expect_page_image("made_up_print_file", qvtest::read_file(dir / "PFILE"), cases);
}

// The main program prints on the made-up print file again after the program
// it calls printed there, and the called program ends the run with STOP RUN:
// each program writes where the last one stopped, on the page it left, and
// nothing is written over.
TEST_F(UnopenedFile, ProgramsWriteTheMadeUpFileOneAfterAnother) {
    auto ran = run_source("made_up_back_in_main", qvtest::read_file(cases / "made_up_back_in_main.cob"));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "");
    ASSERT_TRUE(fs::exists(dir / "PFILE"));
    EXPECT_EQ(shown(qvtest::read_file(dir / "PFILE")), shown(qvtest::read_file(cases / "made_up_back_in_main.txt")));
}

// The styles of a DEFERRED printer file whose printer file the run cannot
// find: told once, and the pages print without codes and without the escape
// forms, each field at its column.
TEST_F(UnopenedFile, DeferredStylesWithoutTheirPrinterFileAreLeftOut) {
    auto ran = run_source("deferred_styles", qvtest::read_file(cases / "deferred_styles.cob"));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "Cannot open Printer File Index (INDEX.RWP)\n");
    EXPECT_EQ(ran.err,
              ">>REPORT WRITER RUN-TIME ERROR: no printer file for the printer LASER; its styles are left out\n");
    std::string want = qvtest::read_file(cases / "deferred_styles.txt");
    for (const std::string code : {"\x1b" "E", "\x1b" "F", "<U>", "\x1b-0", "\x0e", "\x0f"})
        for (size_t at = want.find(code); at != std::string::npos; at = want.find(code)) want.erase(at, code.size());
    EXPECT_EQ(shown(qvtest::read_file(dir / "report.out")), shown(want));
}

TEST_F(UnopenedFile, AFileThatCannotBeWrittenIsTold) {
    struct Case {
        const char* name;
        const char* base;
        const char* clause;       // in the base source
        const char* replacement;  // in the run's source
        const char* told;
        const char* assigned = "";  // the file's name in the run's source, when not report.out
    };
    const Case runs[] = {
        {"pfile_folder", "made_up_print_file", "", "",
         ">>REPORT WRITER RUN-TIME ERROR: the report file PFILE cannot be written, file status 35\n"
         ">>REPORT WRITER RUN-TIME ERROR: the report file PFILE cannot be written, file status 35\n"},
        {"never_opened", "handler_prnt", "           OPEN OUTPUT PRN.\n", "",
         ">>REPORT WRITER RUN-TIME ERROR: a report file that was never opened cannot be written, file status 48\n"},
        // A file closed before INITIATE: its name is told, a control byte
        // in it written out in hexadecimal.
        {"closed_before", "handler_prnt", "           OPEN OUTPUT PRN.\n",
         "           OPEN OUTPUT PRN.\n           CLOSE PRN.\n",
         ">>REPORT WRITER RUN-TIME ERROR: the report file rep\\x1B.out cannot be written, file status 48\n",
         "X\"7265701B2E6F7574\""},
    };
    fs::create_directory(dir / "PFILE");
    for (const Case& c : runs) {
        SCOPED_TRACE(c.name);
        std::string text = qvtest::read_file(cases / (std::string(c.base) + ".cob"));
        if (*c.clause != '\0') {
            const size_t at = text.find(c.clause);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::string(c.clause).size(), c.replacement);
        }
        if (*c.assigned != '\0') {
            const size_t at = text.find("\"report.out\"");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::string("\"report.out\"").size(), c.assigned);
        }
        auto ran = run_source(c.name, text);
        EXPECT_EQ(ran.err, c.told);
        EXPECT_FALSE(fs::exists(dir / "report.out"));
    }
}

// A handled file assigned to a literal with a doubled quote is written under
// the name cobc gives it, the quote kept (the file routines of the library
// drop every quote of a name): opened OUTPUT, and EXTEND after its pages,
// which follow a form feed.
TEST_F(UnopenedFile, AQuoteInTheAssignedNameIsKept) {
    const std::string image = qvtest::read_file(cases / "handler_prnt.txt");
    std::string text = qvtest::read_file(cases / "handler_prnt.cob");
    const size_t at = text.find("\"report.out\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"report.out\"").size(), "\"f\xc3\xa4\"\"1.txt\"");
    const fs::path written = dir / "f\xc3\xa4\"1.txt";
    for (const char* open : {"OUTPUT", "EXTEND"}) {
        SCOPED_TRACE(open);
        const size_t verb = text.find("OPEN OUTPUT PRN");
        ASSERT_NE(verb, std::string::npos);
        std::string run = text;
        run.replace(verb, std::string("OPEN OUTPUT PRN").size(), std::string("OPEN ") + open + " PRN");
        auto ran = run_source(std::string("quoted_name_") + open, run);
        EXPECT_EQ(ran.exit_code, 0);
        EXPECT_EQ(ran.err, "");
    }
    EXPECT_FALSE(fs::exists(dir / "f\xc3\xa4" "1.txt"));
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(shown(qvtest::read_file(written)), shown(image + "\f" + image));
}

// Flagging levels: each further number of a LINE or COLUMN clause is
// flagged (191) under flagging level 1 and the report prints the same page;
// at the first level of the report writer each is refused (190) and the run
// fails. Either way ybrw reads on after the diagnostic, and the groups the
// GENERATE statements name are known as generated.
// FIRST PAGE NO ADVANCING on a file opened EXTEND after lines it holds:
// the report's first page follows them with no form feed, its second page
// begins with one; on a file of its own (cobc writes the first line AFTER
// 0, a carriage return) and through the print handler alike.
TEST_F(UnopenedFile, FirstPageNoAdvancingHoldsOnAnExtendedFile) {
    const std::string body = "       01  W-N           PIC 9 VALUE 0.\n"
                             "       REPORT SECTION.\n"
                             "       RD  LIST-A PAGE LIMIT 4 HEADING 1 FIRST DETAIL 2.\n"
                             "       01  TYPE PAGE HEADING LINE 1.\n"
                             "           02  COLUMN 1  PIC X(6) VALUE \"LIST A\".\n"
                             "       01  A-LINE TYPE DETAIL LINE PLUS 1.\n"
                             "           02  COLUMN 3  PIC 9 SOURCE W-N.\n"
                             "       PROCEDURE DIVISION.\n"
                             "           OPEN EXTEND PRN.\n"
                             "           INITIATE LIST-A.\n"
                             "           PERFORM VARYING W-N FROM 1 BY 1 UNTIL W-N > 5\n"
                             "               GENERATE A-LINE\n"
                             "           END-PERFORM.\n"
                             "           TERMINATE LIST-A.\n"
                             "           CLOSE PRN.\n"
                             "           STOP RUN.\n";
    struct Case {
        const char* organization;
        const char* page;
    };
    for (const Case& c : {Case{"ORGANIZATION IS LINE SEQUENTIAL", "BEFORE\n\rLIST A\n  1\n  2\n  3\fLIST A\n  4\n  5\n"},
                          Case{"MODE IS PRNT", "BEFORE\nLIST A\n  1\n  2\n  3\n\fLIST A\n  4\n  5\n"}}) {
        SCOPED_TRACE(c.organization);
        qvtest::write_file(dir / "report.out", "BEFORE\n");
        const std::string organization = std::string(c.organization) + "\n               FIRST PAGE NO ADVANCING";
        auto ran = run_source("extended", qvtest::program_head("EXTENDED", "REPORT IS LIST-A", organization) + body);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(shown(report()), shown(c.page));
    }
}

class Flagging : public Report {};

TEST_F(Flagging, SeveralNumbersAreFlaggedOnce) {
    struct Case {
        std::vector<std::string> options;
        int exit_code;
        const char* diagnostic;
    };
    const Case cases_[] = {
        {{"--", "/FG:1"}, 0, "note: 191 MULTIPLE "},
        {{"--components", "1000"}, 1, "error: 190 MULTIPLE "},
    };
    fs::copy_file(cases / "line_lists.cob", dir / "line_lists.cob");
    for (const Case& c : cases_) {
        SCOPED_TRACE(c.options.back());
        auto r = ybrw("line_lists", c.options);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        size_t count = 0;
        for (size_t at = r.err.find(c.diagnostic); at != std::string::npos; at = r.err.find(c.diagnostic, at + 1))
            ++count;
        // Two further numbers in each of two LINE clauses, one in each of
        // two more, one in the COLUMN clause.
        EXPECT_EQ(count, 7u) << r.err;
        // Every DETAIL group is named by a GENERATE, whether or not the
        // report is refused.
        EXPECT_EQ(r.err.find(" 146 "), std::string::npos) << r.err;
    }
    fs::remove(dir / "line_lists.cob");
    const std::vector<std::string> flagged = {"--", "/FG:1"};
    expect_page_image("line_lists", report_of("line_lists", &flagged), cases);
}

// PAGE and its number on lines of their own, the next clause on a third:
// each omission is flagged at the line of the word it belongs after (the
// number), not at the line of the word read to find it missing.
TEST_F(Flagging, OmittedPageWordsAreFlaggedAtTheNumbersLine) {
    std::string source = qvtest::program_head("OMIT", "REPORT IS RPT", "ORGANIZATION IS LINE SEQUENTIAL") +
                         "       01  W-N          PIC 99 VALUE 7.\n"
                         "       REPORT SECTION.\n"
                         "       RD  RPT\n"
                         "           PAGE\n"
                         "           3\n"
                         "           HEADING 1.\n"
                         "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
                         "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
                         "       PROCEDURE DIVISION.\n"
                         "           OPEN OUTPUT PRN.\n"
                         "           INITIATE RPT.\n"
                         "           GENERATE D-LINE.\n"
                         "           TERMINATE RPT.\n"
                         "           CLOSE PRN.\n"
                         "           STOP RUN.\n";
    qvtest::write_file(dir / "omit.cob", source);
    auto r = ybrw("omit", {"--", "/FG:5"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(qvtest::lines_starting(r.err, "omit.cob:17: note: 193"),
              (std::vector<std::string>{"omit.cob:17: note: 193 flagged: OMISSION OF LIMIT(S)",
                                        "omit.cob:17: note: 193 flagged: OMISSION OF LINE(S)"}))
        << r.err;
}

// PAGE 3 without LIMIT and LINES: flagging level "3" (/FG:5, and no other
// value) flags both omissions with 193 and the clause still gives a page of
// three lines, so four DETAIL lines take two pages as without flagging.
TEST_F(Flagging, OmittedPageWordsAreFlaggedAtLevelThreeOnly) {
    const std::string detail = "           GENERATE D-LINE.\n";
    std::string source = qvtest::program_head("OMIT", "REPORT IS RPT", "ORGANIZATION IS LINE SEQUENTIAL") +
                         "       01  W-N          PIC 99 VALUE 7.\n"
                         "       REPORT SECTION.\n"
                         "       RD  RPT\n"
                         "           PAGE 3.\n"
                         "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
                         "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
                         "       PROCEDURE DIVISION.\n"
                         "           OPEN OUTPUT PRN.\n"
                         "           INITIATE RPT.\n" +
                         detail + detail + detail + detail +
                         "           TERMINATE RPT.\n"
                         "           CLOSE PRN.\n"
                         "           STOP RUN.\n";
    qvtest::write_file(dir / "omit.cob", source);
    const struct {
        const char* level;
        bool flagged;
    } cases_[] = {{"", false}, {"/FG:1", false}, {"/FG:3", false}, {"/FG:5", true}};
    for (const auto& c : cases_) {
        SCOPED_TRACE(c.level);
        const std::vector<std::string> options =
            *c.level == 0 ? std::vector<std::string>{} : std::vector<std::string>{"--", c.level};
        auto r = ybrw("omit", options);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const bool limit = r.err.find("omit.cob:16: note: 193 flagged: OMISSION OF LIMIT(S)\n") != std::string::npos;
        const bool lines = r.err.find("omit.cob:16: note: 193 flagged: OMISSION OF LINE(S)\n") != std::string::npos;
        EXPECT_EQ(limit, c.flagged) << r.err;
        EXPECT_EQ(lines, c.flagged) << r.err;
        EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
        auto compiled = cobc({"-x", "-I", support.string(), "-o", "omit"}, "omit.cbl");
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
        fs::remove(dir / "report.out");
        EXPECT_EQ(run_program("omit", (support / "modules").string()).exit_code, 0);
        const std::string page = report();
        EXPECT_EQ(std::count(page.begin(), page.end(), '\f'), 2) << page;
        EXPECT_EQ(printed_lines(page), (std::vector<std::string>{"07", "07", "07", "07"}));
    }
}

// The end of a program with report RPT: a DETAIL group printing W-N, and
// the statements that print it once.
const std::string kDetailPrintedOnce = "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
                                       "           02  COLUMN 1  PIC 99 SOURCE W-N.\n"
                                       "       PROCEDURE DIVISION.\n"
                                       "           OPEN OUTPUT PRN.\n"
                                       "           INITIATE RPT.\n"
                                       "           GENERATE D-LINE.\n"
                                       "           TERMINATE RPT.\n"
                                       "           CLOSE PRN.\n"
                                       "           STOP RUN.\n";

// An extended form in a sub-phrase of the PAGE clause (LAST DE) is flagged
// under flagging level 1 at that sub-phrase and again at every sub-phrase
// of the clause after it; the standard sub-phrases before it are not. The
// report prints as without flagging.
TEST_F(Precompiled, ExtendedPageFormIsFlaggedAtEachSubPhraseAfterIt) {
    qvtest::write_file(dir / "page.cob",
                       qvtest::program_head("PAGE", "REPORT IS RPT", "ORGANIZATION IS LINE SEQUENTIAL") +
                       "       01  W-N          PIC 99 VALUE 7.\n"
                       "       REPORT SECTION.\n"
                       "       RD  RPT\n"
                       "           PAGE LIMIT 60\n"
                       "           HEADING 1\n"
                       "           FIRST DETAIL 3\n"
                       "           LAST DE 50\n"
                       "           FOOTING 58.\n"
                       + kDetailPrintedOnce);
    auto r = ybrw("page", {"--", "/FG:1"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> flagged;
    for (const std::string& line : lines_of(r.err))
        if (line.find(": note: 191 EXTENDED PAGE CLAUSE ") != std::string::npos) flagged.push_back(line.substr(0, 12));
    EXPECT_EQ(flagged, (std::vector<std::string>{"page.cob:19:", "page.cob:20:"})) << r.err;
    EXPECT_EQ(ybrw("page").err.find(" 191 "), std::string::npos);
    auto compiled = cobc({"-x", "-I", support.string(), "-o", "page"}, "page.cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    EXPECT_EQ(run_program("page", (support / "modules").string()).exit_code, 0);
    EXPECT_EQ(printed_lines(report()), std::vector<std::string>{"07"});
}

// A list of operands that the places of its entry and the repetitions
// around them cannot take is diagnosed where it stands, never dropped in
// silence: six SOURCE operands over three places (302), two SUM operands
// over three places of a COLUMN list or of an OCCURS (302), two over one
// printing (309).
TEST_F(Precompiled, ListsThatDoNotFitTheirPlacesAreDiagnosed) {
    qvtest::write_file(dir / "misfit.cob",
                       qvtest::program_head("MISFIT", "REPORT IS PLACES") +
                       "       01  W-VALUES      PIC 9(6) VALUE 123456.\n"
                       "       01  FILLER REDEFINES W-VALUES.\n"
                       "           02  A PIC 9. 02  B PIC 9. 02  C PIC 9.\n"
                       "           02  D PIC 9. 02  E PIC 9. 02  F PIC 9.\n"
                       "       REPORT SECTION.\n"
                       "       RD  PLACES\n"
                       "           CONTROL IS FINAL.\n"
                       "       01  ROW TYPE DETAIL LINE PLUS 1.\n"
                       "           02  COLUMN 1 11 21 PIC 9 SOURCE A B C D E F.\n"
                       "           02  COLUMN 30 PIC 9 SOURCE A B.\n"
                       "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
                       "           02  COLUMN 1 11 21 PIC 99 SUM A B.\n"
                       "           02  COLUMN 40 PIC 99 SUM A B OCCURS 3 STEP 3.\n"
                       "       PROCEDURE DIVISION.\n"
                       "           STOP RUN.\n");
    auto r = ybrw("misfit");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    for (const char* line : {"misfit.cob:20: error: 302 ", "misfit.cob:21: error: 309 ", "misfit.cob:23: error: 302 ",
                             "misfit.cob:24: error: 302 "})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
}

// Entries of a line that overlap, one of them a repeated VALUE written
// occurrence by occurrence: each overlap is refused at its entry (250) and
// the entry after the repetition still gets a layer of its own, with no
// internal error.
TEST_F(Precompiled, OverlappingRepeatedValuesAreDiagnosed) {
    qvtest::write_file(dir / "overlap.cob",
                       qvtest::program_head("OVERLAP", "REPORT IS RPT") +
                       "       01  W-N          PIC 99 VALUE 0.\n"
                       "       REPORT SECTION.\n"
                       "       RD  RPT\n"
                       "           PAGE LIMIT 20.\n"
                       "       01  TYPE REPORT HEADING.\n"
                       "           02  COLUMN 8  PIC X(2) VALUE \"AA\".\n"
                       "           02  COLUMN 8  PIC X(2) VALUE \"BB\" OCCURS 3 STEP 2.\n"
                       "           02  COLUMN 8  PIC X(2) VALUE \"CC\".\n"
                       + kDetailPrintedOnce);
    auto r = ybrw("overlap");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    for (const char* line : {"overlap.cob:18: error: 250 ", "overlap.cob:19: error: 250 "})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(r.err.find("internal"), std::string::npos) << r.err;
    const std::string generated = qvtest::read_file(dir / "overlap.cbl");
    EXPECT_NE(generated.find("R--GR000017U2 REDEFINES"), std::string::npos) << generated;
}

// A second reading of the sums: cobc's own report writer on the original
// source prints the same lines. Its pages are filled with blank lines rather
// than ended by form feeds, so only the printed lines are compared.
class CobcReportWriter : public Report {};

TEST_P(CobcReportWriter, PrintsTheSameLines) {
    const std::string name = GetParam();
    std::vector<std::string> ours = printed_lines(report_of(name));
    ASSERT_GT(ours.size(), 2u);
    fs::remove(dir / "report.out");
    auto compiled = qvtest::run({"/usr/bin/cobc", "-x", "-o", name + "-cobc", name + ".cob"},
                                {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir.path());
    ASSERT_EQ(compiled.exit_code, 0) << compiled.out << compiled.err;
    auto ran = qvtest::run({(dir / (name + "-cobc")).string()}, {{"LD_PRELOAD", "\x01"}}, dir.path());
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    EXPECT_EQ(ours, printed_lines(qvtest::read_file(dir / "report.out")));
}

const char kFileEntries[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. FILES2.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT IN-FILE ASSIGN TO \"in.dat\"\n"
    "               ACCESS MODE IS SEQUENTIAL.\n"
    "           SELECT HND ASSIGN TO \"handled.out\"\n"
    "               MODE IS PRNT RESERVE 2 AREAS.\n"
    "           SELECT PRN ASSIGN TO \"report.out\"\n"
    "               LOCK MODE IS EXCLUSIVE\n"
    "               FIRST PAGE WITH ADVANCING.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  IN-FILE\n"
    "           DATA RECORD IS IN-REC.\n"
    "       01  IN-REC        PIC X(20).\n"
    "       FD  HND\n"
    "           CODE-SET IS ASCII\n"
    "           REPORTS ARE LIST-B.\n"
    "       FD  PRN\n"
    "           LABEL RECORDS ARE OMITTED\n"
    "           REPORT IS LIST-A\n"
    "           RECORD CONTAINS 41 CHARACTERS.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  W-X           PIC X.\n"
    "       REPORT SECTION.\n"
    "       RD  LIST-A.\n"
    "       01  A-LINE TYPE DETAIL LINE PLUS 1.\n"
    "           02  COLUMN 1  PIC X(20) SOURCE IN-REC.\n"
    "       RD  LIST-B.\n"
    "       01  B-LINE TYPE DETAIL LINE PLUS 1.\n"
    "           02  COLUMN 1  PIC X(20) SOURCE IN-REC.\n"
    "       PROCEDURE DIVISION.\n"
    "           STOP RUN.\n";

// Each entry comes back where it stood: the ordinary file's as written; the
// handler file's SELECT and FD dropped, with 184 (a SELECT clause the
// handler cannot take) and 185 (an FD clause it ignores); the report file's
// SELECT without FIRST PAGE (but with the MODE of LOCK), its FD without the
// REPORT clause and with the record the report lines are written from.
TEST_F(Precompiled, FileEntriesComeBackRewrittenInPlace) {
    qvtest::write_file(dir / "files.cob", kFileEntries);
    auto r = ybrw("files");
    EXPECT_NE(r.err.find("files.cob:18: error: 184 "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("files.cob:18: warning: 185 "), std::string::npos) << r.err;
    std::vector<std::string> generated = lines_of(qvtest::read_file(dir / "files.cbl"));
    auto from = std::find(generated.begin(), generated.end(), "       FILE-CONTROL.");
    auto to = std::find(from, generated.end(), "       WORKING-STORAGE SECTION.");
    ASSERT_NE(to, generated.end());
    std::vector<std::string> entries(from, to);
    std::vector<std::string> want = {
        "       FILE-CONTROL.",
        "           SELECT IN-FILE ASSIGN TO \"in.dat\"",
        "               ACCESS MODE IS SEQUENTIAL.",
        "           SELECT PRN ASSIGN TO \"report.out\"",
        "               LOCK MODE IS EXCLUSIVE.",
        "       DATA DIVISION.",
        "       FILE SECTION.",
        "       FD  IN-FILE",
        "           DATA RECORD IS IN-REC.",
        "       01  IN-REC        PIC X(20).",
        "       FD  PRN",
        "           LABEL RECORDS ARE OMITTED",
        "           RECORD CONTAINS 41 CHARACTERS.",
        "       01  R--3REC.",
        "              05  R--3RCH          PICTURE X OCCURS 41.",
    };
    EXPECT_EQ(entries, want);
}

// Sources whose file entries all go to the routines compile under cobc:
// report-only SELECT clauses (TYPE IS x DEFERRED, WITH RANDOM PAGE) are
// dropped whole, and a handled file whose report has no groups (39) still
// gets the report control area its OPEN and CLOSE name. The DEFERRED
// printer file installs the printer routine (375), said at the file's FD.
TEST_F(Precompiled, FilesWithoutPlainEntriesCompile) {
    struct Case {
        const char* name;
        const char* file_control;  // the SELECT entries
        const char* report;        // the REPORT SECTION after the RD
        int exit_code;
        const char* diagnostic;  // a line standard error holds, or nullptr
    };
    const Case cases_[] = {
        {"clauses",
         "           SELECT PRN ASSIGN TO \"report.out\"\n"
         "               TYPE IS LASER DEFERRED.\n"
         "           SELECT HND ASSIGN TO \"paged.out\"\n"
         "               WITH RANDOM PAGE.\n",
         "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
         "           02  COLUMN 1  PIC X(4) SOURCE W-X.\n",
         0, "clauses.cob:12: note: 375 the printer device routine is installed for the file\n"},
        {"no_groups",
         "           SELECT PRN ASSIGN TO \"report.out\".\n"
         "           SELECT HND ASSIGN TO \"paged.out\"\n"
         "               MODE IS PRNT.\n",
         "", 1, nullptr},
    };
    for (const Case& c : cases_) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        qvtest::write_file(dir / (name + ".cob"),
                           std::string("       IDENTIFICATION DIVISION.\n"
                                       "       PROGRAM-ID. ENTRIES.\n"
                                       "       ENVIRONMENT DIVISION.\n"
                                       "       INPUT-OUTPUT SECTION.\n"
                                       "       FILE-CONTROL.\n") +
                               c.file_control +
                               "       DATA DIVISION.\n"
                               "       FILE SECTION.\n"
                               "       FD  PRN\n"
                               "           REPORT IS LIST-A.\n"
                               "       FD  HND\n"
                               "           REPORT IS LIST-B.\n"
                               "       WORKING-STORAGE SECTION.\n"
                               "       01  W-X          PIC X(4) VALUE \"LINE\".\n"
                               "       REPORT SECTION.\n"
                               "       RD  LIST-A.\n"
                               "       01  A-LINE TYPE DETAIL LINE PLUS 1.\n"
                               "           02  COLUMN 1  PIC X(4) SOURCE W-X.\n"
                               "       RD  LIST-B.\n" +
                               c.report +
                               "       PROCEDURE DIVISION.\n"
                               "           OPEN OUTPUT PRN HND.\n"
                               "           CLOSE PRN HND.\n"
                               "           STOP RUN.\n");
        auto r = ybrw(name);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        if (c.diagnostic) {
            EXPECT_NE(r.err.find(c.diagnostic), std::string::npos) << r.err;
        }
        const std::string generated = qvtest::read_file(dir / (name + ".cbl"));
        for (const char* word : {"DEFERRED", "RANDOM", "TYPE IS"})
            EXPECT_EQ(generated.find(word), std::string::npos) << word << "\n" << generated;
        auto compiled = cobc({"-x", "-Wall", "-I", support.string(), "-o", name}, name + ".cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err << generated;
    }
}

// The layout phase's diagnostics reach the user at their source lines: on
// standard error as "file:line: severity: number text", in the listing, and
// a warning leaves the run clean (a CONTROL FOOTING in a report without
// FOOTING: the footing is taken as the page limit, 347 at the RD).
TEST_F(Precompiled, LayoutDiagnosticsStandAtTheirSourceLines) {
    fs::copy_file(cases / "footing_default.cob", dir / "rep.cob");
    auto r = ybrw("rep");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "rep.cob:14: warning: 347 FOOTING taken as 20\n");
    EXPECT_NE(qvtest::read_file(dir / "rep.lst").find("     14  W  347  FOOTING taken as 20"), std::string::npos);
}

// The printer file of a TYPE LASER report file is read from the run's
// folder: without it the file gets no codes (330, and 332 for each style);
// a statement in error is shown on the console with its line and said on
// standard error as the printer file's own line (373 at the styled entry's
// report). The run fails either way.
TEST_F(Precompiled, PrinterFileErrorsAreDiagnosed) {
    struct Case {
        const char* printer_file;  // nullptr: none
        std::vector<std::string> out, err;
    };
    const Case cases_[] = {
        {nullptr, {}, {"styles.cob:14: error: 330 printer file for LASER not found",
                       "styles.cob:21: error: 332 style BOLD is not defined in the printer file"}},
        {"000010 STYLE BOLD BEGINS X'1B45' ENDS X'1B46'\n000020 STYLE UNDERLINE BEGINS X'1B2D31' ENDS\n",
         {"error in Printer File on line:   2", "statement has invalid syntax"},
         {"LASER.RWP:2: error: statement has invalid syntax", "styles.cob:14: error: 373 the printer file has errors"}},
    };
    fs::copy_file(cases / "styles.cob", dir / "styles.cob");
    for (const Case& c : cases_) {
        if (c.printer_file) qvtest::write_file(dir / "LASER.RWP", c.printer_file);
        auto r = ybrw("styles");
        EXPECT_EQ(r.exit_code, 1) << r.err;
        for (const std::string& line : c.out) EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
        for (const std::string& line : c.err) EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
}

// A printer file whose only fault is a sequence field that is not digits
// keeps the record's text: a warning on the console and standard error, the
// run stays clean and the report prints with the codes of that record.
TEST_F(Precompiled, PrinterFileSequenceColumnsAreAWarning) {
    std::string printer_file = qvtest::read_file(cases / "styles.rwp");
    printer_file.replace(printer_file.find("000020"), 6, "00A020");
    qvtest::write_file(dir / "LASER.RWP", printer_file);
    fs::copy_file(cases / "styles.cob", dir / "styles.cob");
    auto r = ybrw("styles");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("LASER.RWP:2: warning: invalid sequence columns\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(": error: "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("error in Printer File on line:   2"), std::string::npos) << r.out;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", "styles"}, "styles.cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    EXPECT_EQ(run_program("styles", (support / "modules").string()).exit_code, 0);
    EXPECT_EQ(report(), qvtest::read_file(cases / "styles.txt"));
}

// Under the name prefix switch (switch S) a MODE clause's handler call has
// no routine stem ("CTL"): refused at the clause (184), the run fails.
TEST_F(Precompiled, HandlerCallWithoutRoutineIsRefused) {
    fs::copy_file(cases / "handler_prnt.cob", dir / "handler_prnt.cob");
    auto r = ybrw("handler_prnt", {"/S"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("handler_prnt.cob:11: error: 184 file handler not valid for this report file"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("CALL \"CTL\" HAS NO ROUTINE"), std::string::npos) << r.err;
}

// With the routine list switch (ybrw --routine-copies) the routines the
// programs of a source call are copied in once, after the last program: the
// run-time error routine both programs of the subprogram case call is found
// with no module to load.
TEST_F(Precompiled, RoutineCopiesAreCompiledIn) {
    fs::copy_file(cases / "subprogram.cob", dir / "subprogram.cob");
    auto r = ybrw("subprogram", {"--routine-copies"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string generated = qvtest::read_file(dir / "subprogram.cbl");
    EXPECT_EQ(generated.substr(generated.rfind("END PROGRAM LISTER.")),
              "END PROGRAM LISTER.\n       COPY TQ2ERNF IN TQ2SLIB.\n       END PROGRAM TQ2ERNF.\n")
        << generated;
    auto compiled = cobc({"-x", "-debug", "-Wall", "-I", support.string(), "-o", "subprogram"}, "subprogram.cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err << generated;
    EXPECT_EQ(compiled.err, "") << "cobc warns";
    fs::create_directories(dir / "none");
    auto ran = run_program("subprogram", (dir / "none").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, qvtest::read_file(cases / "subprogram.stderr"));
    EXPECT_EQ(qvtest::read_file(dir / "report.out"), qvtest::read_file(cases / "subprogram.txt"));
}

// The END PROGRAM header ybrw writes before the routine copies names the
// program as its PROGRAM-ID does, which cobc compares as written: a name in
// lower case and longer than 20 characters.
TEST_F(Precompiled, RoutineCopiesEndTheProgramAsItsIdNamesIt) {
    const std::string source = qvtest::program_head("sales-report-with-a-long-name", "REPORT IS R") +
                               "       01  W-I          PIC 9 VALUE 4.\n"
                               "       REPORT SECTION.\n"
                               "       RD  R PAGE LIMIT 5.\n"
                               "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
                               "           02  COLUMN 1  PIC 9 SOURCE W-I.\n"
                               "       PROCEDURE DIVISION.\n"
                               "           OPEN OUTPUT PRN.\n"
                               "           INITIATE R.\n"
                               "           GENERATE D-LINE.\n"
                               "           TERMINATE R.\n"
                               "           CLOSE PRN.\n"
                               "           STOP RUN.\n";
    qvtest::write_file(dir / "named.cob", source);
    auto r = ybrw("named", {"--routine-copies"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string generated = qvtest::read_file(dir / "named.cbl");
    EXPECT_NE(generated.find("       END PROGRAM sales-report-with-a-long-name.\n       COPY TQ2ERNF"),
              std::string::npos)
        << generated;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", "named"}, "named.cbl");
    EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
}

// The routines a program with reports records stay recorded while further
// programs of the source follow: a last program without REPORT SECTION,
// contained in it or after it, ends the source with their copies, and the
// run reports its error through the copied routine with no module to load.
TEST_F(Precompiled, RoutineCopiesOutlastTheProgramsAfterThem) {
    const std::string reports =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. OUTERP.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           SELECT PRN ASSIGN TO \"report.out\"\n"
        "               ORGANIZATION IS LINE SEQUENTIAL.\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n"
        "       FD  PRN\n"
        "           REPORT IS LST.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       01  W-I          PIC 9 VALUE 1.\n"
        "       REPORT SECTION.\n"
        "       RD  LST PAGE LIMIT 5 HEADING 1 FIRST DETAIL 2.\n"
        "       01  TYPE PAGE HEADING LINE 1.\n"
        "           02  COLUMN 1  PIC X(4) VALUE \"LIST\".\n"
        "       01  D-LINE TYPE DETAIL LINE PLUS 1.\n"
        "           02  COLUMN 3  PIC 9 SOURCE W-I.\n"
        "       PROCEDURE DIVISION.\n"
        "           OPEN OUTPUT PRN.\n"
        "           GENERATE D-LINE.\n"
        "           TERMINATE LST.\n"
        "           CLOSE PRN.\n"
        "           CALL \"HELPER\".\n"
        "           STOP RUN.\n";
    const std::string helper =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. HELPER.\n"
        "       PROCEDURE DIVISION.\n"
        "           GOBACK.\n"
        "       END PROGRAM HELPER.\n";
    const std::string outer_end = "       END PROGRAM OUTERP.\n";
    struct Case {
        const char* name;
        std::string source;
        const char* last_header;
    };
    const Case shapes[] = {
        {"contained", reports + helper + outer_end, "END PROGRAM OUTERP."},
        {"following", reports + outer_end + helper, "END PROGRAM HELPER."},
    };
    fs::create_directories(dir / "none");
    for (const Case& c : shapes) {
        SCOPED_TRACE(c.name);
        qvtest::write_file(dir / "later.cob", c.source);
        auto r = ybrw("later", {"--routine-copies"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        std::string generated = qvtest::read_file(dir / "later.cbl");
        const size_t at = generated.rfind(c.last_header);
        ASSERT_NE(at, std::string::npos) << generated;
        EXPECT_EQ(generated.substr(at), std::string(c.last_header) +
                                            "\n       COPY TQ2ERNF IN TQ2SLIB.\n       END PROGRAM TQ2ERNF.\n");
        auto compiled = cobc({"-x", "-Wall", "-I", support.string(), "-o", "later"}, "later.cbl");
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err << generated;
        auto ran = run_program("later", (dir / "none").string());
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err, ">>REPORT WRITER RUN-TIME ERROR 14: a DETAIL group was generated before INITIATE\n");
    }
}

// The records the support routines read, as a generated program declares
// them (LENGTH OF each, displayed by the program ybrw precompiles) and as the
// routines' copybooks lay them out: a handled file's control block and its
// report's control area, the control area of a printer file's report (the
// short handler form), the error number, the common line record's head,
// the control table block's head and the repeat control's head.
const char kLayoutSource[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. LAYOUT.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT PRN ASSIGN TO \"handled.out\"\n"
    "               MODE IS PRNT.\n"
    "           SELECT PLAIN-FILE ASSIGN TO \"report.out\"\n"
    "               ORGANIZATION IS LINE SEQUENTIAL.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  PRN\n"
    "           REPORT IS HANDLED.\n"
    "       FD  PLAIN-FILE\n"
    "           REPORT IS PLAIN.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  W-A          PIC X(3) VALUE \"A\".\n"
    "       01  W-B          PIC S9(5) COMP-3 VALUE 1.\n"
    "       01  W-N          PIC 9(4).\n"
    "       REPORT SECTION.\n"
    "       RD  HANDLED\n"
    "           PAGE LIMIT 20.\n"
    "       01  H-LINE TYPE DETAIL LINE PLUS 1.\n"
    "           02  COLUMN 1  PIC X(3) SOURCE W-A.\n"
    "       RD  PLAIN\n"
    "           CONTROLS ARE FINAL W-A W-B\n"
    "           PAGE LIMIT 20.\n"
    "       01  P-LINE TYPE DETAIL LINE PLUS 1\n"
    "               REPEATED 2 TIMES EVERY 10 COLUMNS.\n"
    "           02  COLUMN 1  PIC X(3) SOURCE W-A.\n"
    "       01  TYPE CONTROL FOOTING W-A LINE PLUS 1.\n"
    "           02  COLUMN 1  PIC X(3) VALUE \"END\".\n"
    "       PROCEDURE DIVISION.\n"
    "           MOVE LENGTH OF PRN TO W-N DISPLAY \"FCB \" W-N.\n"
    "           MOVE LENGTH OF R--1RCA TO W-N DISPLAY \"RCA \" W-N.\n"
    "           MOVE LENGTH OF R--2RCA TO W-N DISPLAY \"RCA2 \" W-N.\n"
    "           MOVE LENGTH OF R--2ERR TO W-N DISPLAY \"ERR \" W-N.\n"
    "           MOVE LENGTH OF R--CLH TO W-N DISPLAY \"CLD \" W-N.\n"
    "           COMPUTE W-N = LENGTH OF R--2CTB - 2 * R--2CTC.\n"
    "           DISPLAY \"CTB \" W-N.\n"
    "           COMPUTE W-N = LENGTH OF R--2REB - LENGTH OF R--2REDA.\n"
    "           DISPLAY \"REB \" W-N.\n"
    "           STOP RUN.\n";

const char kLayoutCopybooks[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. COPYBOOKS.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  W-N          PIC 9(4).\n"
    "       LINKAGE SECTION.\n"
    "       01  V-FCB.\n"
    "           COPY TQ2UFCB REPLACING ==:T:== BY ==VF==.\n"
    "       01  V-RCA.\n"
    "           COPY TQ2RRCAH REPLACING ==:T:== BY ==VH==.\n"
    "       COPY TQ2RERR.\n"
    "       COPY TQ2UCLD.\n"
    "       01  V-CTB.\n"
    "           COPY TQ2RCTB REPLACING ==:T:== BY ==VC==.\n"
    "       01  V-REB.\n"
    "           COPY TQ2RREB REPLACING ==:T:== BY ==VR==.\n"
    "       PROCEDURE DIVISION.\n"
    "           MOVE LENGTH OF V-FCB TO W-N DISPLAY \"FCB \" W-N.\n"
    "           MOVE LENGTH OF V-RCA TO W-N DISPLAY \"RCA \" W-N.\n"
    "           COMPUTE W-N = LENGTH OF V-RCA - LENGTH OF VH-HANDLER-BLOCK\n"
    "               + LENGTH OF VH-OTHER-DEVICE.\n"
    "           DISPLAY \"RCA2 \" W-N.\n"
    "           MOVE LENGTH OF TQ2-RERR TO W-N DISPLAY \"ERR \" W-N.\n"
    "           MOVE LENGTH OF TQ2-UCLD-HEAD TO W-N DISPLAY \"CLD \" W-N.\n"
    "           COMPUTE W-N = LENGTH OF V-CTB - 2 * 99.\n"
    "           DISPLAY \"CTB \" W-N.\n"
    "           COMPUTE W-N = LENGTH OF V-REB - LENGTH OF VR-DA.\n"
    "           DISPLAY \"REB \" W-N.\n"
    "           STOP RUN.\n";

TEST_F(Precompiled, SupportRecordsMatchTheRoutinesCopybooks) {
    qvtest::write_file(dir / "layout.cob", kLayoutSource);
    auto r = ybrw("layout");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(cobc({"-x", "-I", support.string()}, "layout.cbl").exit_code, 0);
    qvtest::write_file(dir / "copybooks.cob", kLayoutCopybooks);
    auto compiled = cobc({"-x", "-I", support.string()}, "copybooks.cob");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    auto generated = run_program("layout", (support / "modules").string());
    auto copybooks = run_program("copybooks", (support / "modules").string());
    EXPECT_EQ(generated.out, copybooks.out);
    EXPECT_EQ(std::count(generated.out.begin(), generated.out.end(), '\n'), 7) << generated.out;
}

// The repeat control each call of the repeated-group routine gets, recorded
// by a stand-in routine (request, repetition, repetitions a line holds,
// columns between them, file kind, left column): three stores fill a line
// and the line is asked for (request 2, which the stand-in ends); the first
// store after a printed set is request 8; TERMINATE asks for the line left
// waiting.
const char kRecordingRela[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. TQ2RELA.\n"
    "       DATA DIVISION.\n"
    "       LINKAGE SECTION.\n"
    "       01  RCR           PIC X(20).\n"
    "       01  REB.\n"
    "           COPY TQ2RREB REPLACING ==:T:== BY ==RB==.\n"
    "       01  IMAGE         PIC X.\n"
    "       PROCEDURE DIVISION USING RCR REB IMAGE.\n"
    "           DISPLAY \"RELA \" RB-DI \" \" RB-COUNTER \" \" RB-GM \" \" RB-CW\n"
    "               \" \" RB-FT \" \" RB-MG\n"
    "           IF RB-DI = 2 MOVE 0 TO RB-DI END-IF\n"
    "           GOBACK.\n";

// The three reports of one shape in same_shape_reports keep one copy of their
// procedures between them; the report of another shape keeps its own. A
// DETAIL group's procedure is the paragraph whose name ends in DE1.
TEST_F(Precompiled, ReportsOfOneShapeKeepOneCopyOfTheirProcedures) {
    fs::copy_file(cases / "same_shape_reports.cob", dir / "same_shape_reports.cob");
    ASSERT_EQ(ybrw("same_shape_reports").exit_code, 0);
    int detail_procedures = 0;
    for (const std::string& line : lines_of(qvtest::read_file(dir / "same_shape_reports.cbl")))
        if (line.size() > 12 && line.compare(0, 10, "       R--") == 0 && line.compare(line.size() - 4, 4, "DE1.") == 0)
            ++detail_procedures;
    EXPECT_EQ(detail_procedures, 2);
}

// A line's redefinition layer is named by the line's source line as six
// digits (the line entry of source line 56 here) and compiles.
TEST_F(Precompiled, RedefinitionLayerIsNamedByItsLineAsSixDigits) {
    fs::copy_file(cases / "relative_occurrences.cob", dir / "relative_occurrences.cob");
    ASSERT_EQ(ybrw("relative_occurrences").exit_code, 0);
    const std::string generated = qvtest::read_file(dir / "relative_occurrences.cbl");
    EXPECT_NE(generated.find("04  R--GR000056U1 REDEFINES R--FDL27."), std::string::npos) << generated;
    EXPECT_EQ(cobc({"-x", "-I", support.string()}, "relative_occurrences.cbl").exit_code, 0);
}

TEST_F(Precompiled, RepeatedGroupHandsTheRoutineItsRepeatControl) {
    fs::copy_file(cases / "repeated.cob", dir / "repeated.cob");
    ASSERT_EQ(ybrw("repeated").exit_code, 0);
    ASSERT_EQ(cobc({"-x", "-I", support.string()}, "repeated.cbl").exit_code, 0);
    fs::create_directories(dir / "stub");
    qvtest::write_file(dir / "stub" / "TQ2RELA.cob", kRecordingRela);
    auto stub = cobc({"-m", "-I", support.string(), "-o", "stub/TQ2RELA.so"}, "stub/TQ2RELA.cob");
    ASSERT_EQ(stub.exit_code, 0) << stub.err;
    auto ran = run_program("repeated", (dir / "stub").string());
    EXPECT_EQ(ran.out,
              "RELA 5 00001 00003 00010 1 00000\nRELA 5 00002 00003 00010 1 00000\n"
              "RELA 5 00003 00003 00010 1 00000\nRELA 2 00003 00003 00010 1 00000\n"
              "RELA 8 00001 00003 00010 1 00000\nRELA 5 00002 00003 00010 1 00000\n"
              "RELA 5 00003 00003 00010 1 00000\nRELA 2 00003 00003 00010 1 00000\n"
              "RELA 8 00001 00003 00010 1 00000\nRELA 2 00001 00003 00010 1 00000\n")
        << ran.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, Report, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Forms, ControlMove, ::testing::ValuesIn(kControlMoveCases),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Sums, CobcReportWriter, ::testing::ValuesIn(kStandardSums),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
