// The report tables: the records of the seventeen tables that the report
// section analysis fills from the REPORT SECTION and every later phase reads,
// completes and writes back, each reached through its table block inside the
// table-control block (phase_blocks.h).
//
// A field is named for what the analysis writes into it; where a later phase
// reads or reuses the same bytes under a meaning of its own, the comment says
// so (docs/REPORT-TABLES.md lists the bytes whose two readings differ). Bytes
// that no phase gives a meaning yet are anonymous runs `rNNN`, named after
// their offset in the record. Numbers are native (low byte first); source
// line numbers in the records are native too (the common block's line field
// holds them high byte first; a phase that moves one reverses its bytes).
// "Handles" are the library's 32-bit stored-text, item or read-position
// handles (0 = none). One-character flags hold "0"/"1" or the digits given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "precompiler/common/table_block.h"
#include "precompiler/rtlib/rtlib.h"
#include "qvplat/record.h"

namespace ybrw {

using qv::I16;
using qv::I32;
using qv::Text;

inline constexpr size_t kReportNameLength = 30;

// A report's name in the 30 bytes its record gives it. A name of 30
// characters beyond ASCII may take more: the field then holds a mark (byte
// 0x01, which begins no name, and the number the run keeps the name under)
// and the name itself is kept for the run, so the record keeps its size and
// every reader gets the whole name.
struct NameField {
    char bytes[kReportNameLength];

    static constexpr char kMark = '\x01';
    static constexpr size_t size() { return kReportNameLength; }
    // The field (blank-padded), or the whole name kept for it.
    std::string_view view() const {
        if (bytes[0] != kMark) return {bytes, kReportNameLength};
        uint32_t number;
        std::memcpy(&number, bytes + 1, sizeof number);
        return zeltq2rt::kept_name(number);
    }
    std::string_view trimmed() const {
        std::string_view v = view();
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    }
    void set(std::string_view value, char pad = ' ') {
        std::memset(bytes, pad, kReportNameLength);
        if (value.size() <= kReportNameLength) {
            if (!value.empty()) std::memcpy(bytes, value.data(), value.size());
            return;
        }
        const uint32_t number = zeltq2rt::keep_name(value);
        bytes[0] = kMark;
        std::memcpy(bytes + 1, &number, sizeof number);
    }
    void fill(char c) { std::memset(bytes, c, kReportNameLength); }
    bool operator==(std::string_view other) const { return view() == other; }
};

// ---------------------------------------------------------------------------
// Report file table (84 bytes): one entry per FD and SD of the FILE SECTION,
// one shared-report entry per group of FDs that share reports ("R--nnMFL"),
// and the made-up print file "R--PFILE".
struct ReportFileRecord {
    Text<30> file_name;            // 0x00: FD/SD name, "R--PFILE", "R--nnMFL"
    Text<4> print_routine_word;    // 0x1e: first four characters of the MODE name; "PRNT" (later: device word)
    I16 first_report;              // 0x22: report entry of the first report the REPORT clause names (later: file report number)
    I32 assignment_text;           // 0x24: item handle of the ASSIGN operand (later: file name item)
    I32 print_call_text;           // 0x28: item handle of the MODE clause's CALL text, or the made-up file's record item (later: file handler text)
    I32 type_text;                 // 0x2c: item handle after TYPE [IS] of the SELECT (later: printer file text)
    I32 style_position;            // 0x30: read position of the FD's STYLE; after the re-read its low 16 bits hold the style entry
    I32 fd_line;                   // 0x34: source line of the FD keyword (native)
    I16 record_length;             // 0x38: largest record length (later: declared record size)
    I16 smallest_record_length;    // 0x3a: m of RECORD CONTAINS m TO n (later: record length, the lower bound)
    I16 code_width;                // 0x3c: -1 at the FD, then the largest CODE width of its reports (later: line data offset)
    I16 select_ordinal;            // 0x3e: place of the SELECT entry in FILE-CONTROL (1 = first)
    I16 duplication_count;         // 0x40: DUPLICATED n, 0 = none (later: file report copies)
    I16 shared_file_link;          // 0x42: shared-report entry of this file (later: file widest line / shared file number)
    I32 file_status_text;          // 0x44: item handle after FILE STATUS [IS]
    char print_mode;               // 0x48: "2" at the FD; "1", "0", "5" (later: device kind)
    char assignment_kind;          // 0x49: "3" literal, "4" dynamic/name, "0" EXTERNAL, "2" report mode (later: file name kind)
    char page_buffer_kind;         // 0x4a: "1" WITH PAGE BUFFER, "2" WITH RANDOM PAGE (later: printer file deferred)
    char printer_file_state;       // 0x4b: "0" here; the layout phase's
    char recording_mode;           // 0x4c: letter of RECORDING MODE IS x, "0" none (later: file option character)
    char file_group_digit;         // 0x4d: "0" here; the layout phase's
    char external_or_batch;        // 0x4e: "1" ASSIGN ... EXTERNAL or MODE IS BATCH (later: SELECT rewrite switch)
    char record_description;       // 0x4f: "1" level-number entries follow the FD (later: handler fixed switch)
    char first_page_advancing;     // 0x50: "1" FIRST PAGE NO ADVANCING, "2" WITH ADVANCING
    char other_clauses;            // 0x51: digit: +1 unknown SELECT clause word, +2 unknown FD clause
    char global_file;              // 0x52: "1" FD ... IS GLOBAL
    char shared_file_state;        // 0x53: "0" none, "1" member of a shared-report group, "2" the shared entry
};
QV_RECORD_SIZE(ReportFileRecord, 84);
QV_FIELD_AT(ReportFileRecord, print_routine_word, 0x1e);
QV_FIELD_AT(ReportFileRecord, first_report, 0x22);
QV_FIELD_AT(ReportFileRecord, assignment_text, 0x24);
QV_FIELD_AT(ReportFileRecord, print_call_text, 0x28);
QV_FIELD_AT(ReportFileRecord, type_text, 0x2c);
QV_FIELD_AT(ReportFileRecord, style_position, 0x30);
QV_FIELD_AT(ReportFileRecord, fd_line, 0x34);
QV_FIELD_AT(ReportFileRecord, record_length, 0x38);
QV_FIELD_AT(ReportFileRecord, smallest_record_length, 0x3a);
QV_FIELD_AT(ReportFileRecord, code_width, 0x3c);
QV_FIELD_AT(ReportFileRecord, select_ordinal, 0x3e);
QV_FIELD_AT(ReportFileRecord, duplication_count, 0x40);
QV_FIELD_AT(ReportFileRecord, shared_file_link, 0x42);
QV_FIELD_AT(ReportFileRecord, file_status_text, 0x44);
QV_FIELD_AT(ReportFileRecord, print_mode, 0x48);
QV_FIELD_AT(ReportFileRecord, assignment_kind, 0x49);
QV_FIELD_AT(ReportFileRecord, page_buffer_kind, 0x4a);
QV_FIELD_AT(ReportFileRecord, printer_file_state, 0x4b);
QV_FIELD_AT(ReportFileRecord, recording_mode, 0x4c);
QV_FIELD_AT(ReportFileRecord, file_group_digit, 0x4d);
QV_FIELD_AT(ReportFileRecord, external_or_batch, 0x4e);
QV_FIELD_AT(ReportFileRecord, record_description, 0x4f);
QV_FIELD_AT(ReportFileRecord, first_page_advancing, 0x50);
QV_FIELD_AT(ReportFileRecord, other_clauses, 0x51);
QV_FIELD_AT(ReportFileRecord, global_file, 0x52);
QV_FIELD_AT(ReportFileRecord, shared_file_state, 0x53);

// The field at 0x42 links an FD of a shared-report group to the group's
// shared entry; for other files it holds the widest line of their reports.
// A group's FD keeps its link: a report that FD names alone prints through
// the FD's handler block, which needs no record width. True when widened.
inline bool widen_file_line(ReportFileRecord& file, int16_t width) {
    if (file.shared_file_state == '1' || width <= file.shared_file_link.get()) return false;
    file.shared_file_link.set(width);
    return true;
}

// ---------------------------------------------------------------------------
// Report table (172 bytes): one entry per report, in the order the reports
// are first named. Never emptied: the table-control block's
// earlier_report_count marks where the current program's reports begin.
struct ReportRecord {
    NameField report_name;        // 0x00: "R--RDnnn" for an RD without name
    I16 file_entry;                // 0x1e: report file entry (the shared-report entry when shared)
    I16 first_group;               // 0x20: group entry of the first group (0 = none yet)
    I16 repeated_group_count;      // 0x22: 0 here; the layout phase's
    I16 copy_save_size;            // 0x24: 0 here; later phases'
    I16 page_limit;                // 0x26: PAGE LIMIT, 0 = no PAGE clause
    I16 heading;                   // 0x28
    I16 first_detail;              // 0x2a
    I32 last_detail;               // 0x2c: number, or item handle when variable_last_detail is "1"
    I16 footing;                   // 0x30: absolute, or PLUS n while footing_plus is "1"
    I16 line_limit;                // 0x32: highest column of a line
    I32 line_limit_item;           // 0x34: item handle of an identifier LINE LIMIT
    I32 code_item;                 // 0x38: item handle of the CODE literal, mnemonic or identifier
    I16 required_line_width;       // 0x3c: 0 here; the layout phase's
    I16 control_levels;            // 0x3e: control entries of the report, the FINAL slot included
    I16 controls_before;           // 0x40: control table count before the report's first control
    I16 ch_groups;                 // 0x42: CONTROL HEADING groups tied to a control
    I16 cf_groups;                 // 0x44: CONTROL FOOTING groups tied to a control
    I16 detail_group_count;        // 0x46: 0 here; the layout phase's
    I16 first_sum_number;          // 0x48: 0 here; the layout phase's
    I16 functions_before;          // 0x4a: function table count at the RD
    unsigned char r76[2];          // 0x4c
    I16 report_copies;             // 0x4e: 0 here; the layout phase's
    I16 global;                    // 0x50: 1 when the RD is GLOBAL (later: global request number)
    I16 page_control_level;        // 0x52: lowest control level with CH FOR/OR PAGE (later: heading limit value)
    I32 overflow_literal;          // 0x54: item handle of the OVERFLOW STOP / REPLACE BY literal (later: size error text)
    I32 sum_overflow_literal;      // 0x58: the same for SUM OVERFLOW (later: sum overflow text)
    I16 operand_list_start;        // 0x5c: 0 here; the layout phase's
    I16 operand_list_end;          // 0x5e: 0 here; the layout phase's
    I32 rd_line;                   // 0x60: source line of the RD (native)
    I32 kept_text;                 // 0x64: 0 when the report is finished (later: report kept text)
    I16 page_heading_first_line;   // 0x68: 0 here; the layout phase's
    I16 sum_area_length;           // 0x6a: 0 here; the report data phase's
    I16 first_entry;               // 0x6c: report entry of the report's first entry
    I16 style_entry;               // 0x6e: style entry of the RD's STYLE clause
    unsigned char r112[2];         // 0x70
    I16 widest_line;               // 0x72: 0 here; the layout phase's
    I16 code_width;                // 0x74: length of the report's code
    unsigned char r118[2];         // 0x76
    // 0x78: 52 one-character flags, all "0" when the record is cleared.
    char first_line_flag;          // 0x78: layout phase
    char report_heading_kind;      // 0x79: layout phase (RH, PH, PF, RF kinds follow)
    char page_heading_kind;        // 0x7a
    char page_footing_switch;      // 0x7b
    char report_footing_kind;      // 0x7c
    char sh_group_switch;          // 0x7d
    char sf_group_switch;          // 0x7e
    char r127[2];                  // 0x7f
    char page_heading_fixed;       // 0x81
    char first_detail_given;       // 0x82: "1" FIRST DETAIL given
    char variable_last_detail;     // 0x83: "1" LAST DETAIL is an identifier
    char footing_plus;             // 0x84: "1" FOOTING PLUS n (until resolved)
    char cross_foot_switch;        // 0x85: sum and control-break phase
    char summing_between_switch;   // 0x86
    char report_group_switch;      // 0x87
    char control_break_test;       // 0x88: layout phase
    char pending_sums_switch;      // 0x89
    char general_subtotalling;     // 0x8a
    char overflow_option;          // 0x8b: "0" OMITTED, "1" STANDARD, "2" STOP, "3" REPLACE BY ZERO, "4" REPLACE BY literal (later: size error mode)
    char sum_overflow_option;      // 0x8c: the same digits for SUM OVERFLOW (later: sum overflow mode)
    char page_fit_needed;          // 0x8d
    char procedure_m_switch;       // 0x8e
    char final_control;            // 0x8f: "1" the report has its FINAL level (later: fixed control count)
    char single_spacing;           // 0x90
    char after_mark;               // 0x91: "1" PRESENT AFTER/GROUP INDICATE every break, "2" another level (later: group indicate switch)
    char sum_state_switch;         // 0x92
    char report_mode;              // 0x93: "1" report mode treatment (later: byte count switch)
    char code_identifier;          // 0x94: "1" CODE is an identifier (later: code clause switch)
    char error_used;               // 0x95: "1" an ERROR clause is used (later: repeat needed; see docs)
    char report_mode_digit;        // 0x96: "2" or "3" (later: spacing digit)
    char ch_page;                  // 0x97: "1" a CONTROL HEADING FOR/OR PAGE is used (later: control heading switch)
    char first_detail_test;        // 0x98
    char allow_source_sum_corr;    // 0x99: "1" allowed, "0" NO (later: summary subtotal switch)
    char arithmetic_source;        // 0x9a: "1" a SOURCE is an arithmetic expression (later: size error item switch)
    char allow_automatic_varying;  // 0x9b: "1" allowed, "0" NO (later: operand subscripting flag)
    char format_delimiters[4];     // 0x9c: segment terminator, second delimiter, element and component separators
    char run_time_position;        // 0xa0
    char initiate_switch;          // 0xa1
    char extension_refused;        // 0xa2: "2" an extension clause was refused (later: GENERATE switch)
    char terminate_switch;         // 0xa3
    char origin;                   // 0xa4: "0" FD only, "1" made by a reference, "2" described by an RD (later: usage state)
    char format_letter;            // 0xa5: blank, "X", "I", "T", "U" (later: EDI standard letter)
    char shared;                   // 0xa6: "1" named by more than one FD (later: UPON file switch)
    char decimal_counters;         // 0xa7: "1" a SUM counter of the report is packed decimal (sum phase)
    char current_date_used;        // 0xa8: "1" CURRENT-DATE used
    char time_of_day_used;         // 0xa9: "1" TIME-OF-DAY used
    char r170[2];                  // 0xaa
};
QV_RECORD_SIZE(ReportRecord, 172);
QV_FIELD_AT(ReportRecord, file_entry, 0x1e);
QV_FIELD_AT(ReportRecord, first_group, 0x20);
QV_FIELD_AT(ReportRecord, repeated_group_count, 0x22);
QV_FIELD_AT(ReportRecord, page_limit, 0x26);
QV_FIELD_AT(ReportRecord, heading, 0x28);
QV_FIELD_AT(ReportRecord, first_detail, 0x2a);
QV_FIELD_AT(ReportRecord, last_detail, 0x2c);
QV_FIELD_AT(ReportRecord, footing, 0x30);
QV_FIELD_AT(ReportRecord, line_limit, 0x32);
QV_FIELD_AT(ReportRecord, line_limit_item, 0x34);
QV_FIELD_AT(ReportRecord, code_item, 0x38);
QV_FIELD_AT(ReportRecord, required_line_width, 0x3c);
QV_FIELD_AT(ReportRecord, control_levels, 0x3e);
QV_FIELD_AT(ReportRecord, controls_before, 0x40);
QV_FIELD_AT(ReportRecord, ch_groups, 0x42);
QV_FIELD_AT(ReportRecord, cf_groups, 0x44);
QV_FIELD_AT(ReportRecord, detail_group_count, 0x46);
QV_FIELD_AT(ReportRecord, first_sum_number, 0x48);
QV_FIELD_AT(ReportRecord, functions_before, 0x4a);
QV_FIELD_AT(ReportRecord, report_copies, 0x4e);
QV_FIELD_AT(ReportRecord, global, 0x50);
QV_FIELD_AT(ReportRecord, page_control_level, 0x52);
QV_FIELD_AT(ReportRecord, overflow_literal, 0x54);
QV_FIELD_AT(ReportRecord, sum_overflow_literal, 0x58);
QV_FIELD_AT(ReportRecord, operand_list_start, 0x5c);
QV_FIELD_AT(ReportRecord, operand_list_end, 0x5e);
QV_FIELD_AT(ReportRecord, rd_line, 0x60);
QV_FIELD_AT(ReportRecord, kept_text, 0x64);
QV_FIELD_AT(ReportRecord, page_heading_first_line, 0x68);
QV_FIELD_AT(ReportRecord, sum_area_length, 0x6a);
QV_FIELD_AT(ReportRecord, first_entry, 0x6c);
QV_FIELD_AT(ReportRecord, style_entry, 0x6e);
QV_FIELD_AT(ReportRecord, widest_line, 0x72);
QV_FIELD_AT(ReportRecord, code_width, 0x74);
QV_FIELD_AT(ReportRecord, first_line_flag, 0x78);
QV_FIELD_AT(ReportRecord, report_heading_kind, 0x79);
QV_FIELD_AT(ReportRecord, page_heading_fixed, 0x81);
QV_FIELD_AT(ReportRecord, first_detail_given, 0x82);
QV_FIELD_AT(ReportRecord, footing_plus, 0x84);
QV_FIELD_AT(ReportRecord, control_break_test, 0x88);
QV_FIELD_AT(ReportRecord, overflow_option, 0x8b);
QV_FIELD_AT(ReportRecord, sum_overflow_option, 0x8c);
QV_FIELD_AT(ReportRecord, final_control, 0x8f);
QV_FIELD_AT(ReportRecord, after_mark, 0x91);
QV_FIELD_AT(ReportRecord, report_mode, 0x93);
QV_FIELD_AT(ReportRecord, code_identifier, 0x94);
QV_FIELD_AT(ReportRecord, error_used, 0x95);
QV_FIELD_AT(ReportRecord, report_mode_digit, 0x96);
QV_FIELD_AT(ReportRecord, ch_page, 0x97);
QV_FIELD_AT(ReportRecord, allow_source_sum_corr, 0x99);
QV_FIELD_AT(ReportRecord, arithmetic_source, 0x9a);
QV_FIELD_AT(ReportRecord, allow_automatic_varying, 0x9b);
QV_FIELD_AT(ReportRecord, format_delimiters, 0x9c);
QV_FIELD_AT(ReportRecord, run_time_position, 0xa0);
QV_FIELD_AT(ReportRecord, extension_refused, 0xa2);
QV_FIELD_AT(ReportRecord, origin, 0xa4);
QV_FIELD_AT(ReportRecord, format_letter, 0xa5);
QV_FIELD_AT(ReportRecord, shared, 0xa6);
QV_FIELD_AT(ReportRecord, current_date_used, 0xa8);
QV_FIELD_AT(ReportRecord, time_of_day_used, 0xa9);
inline constexpr size_t kReportFlagsOffset = 0x78;
inline constexpr size_t kReportFlagsLength = 52;

// ---------------------------------------------------------------------------
// Report control table (16 bytes): one entry per control level, in CONTROL
// order; each report's first entry (all zero, "00") is its FINAL slot.
struct ControlRecord {
    I32 control_name;              // 0x00: item handle of the control reference (0 = FINAL)
    I16 ch_group;                  // 0x04: group of the control's CONTROL HEADING
    I16 cf_group;                  // 0x06: group of the control's CONTROL FOOTING
    I16 after_conditions;          // 0x08: PRESENT AFTER/GROUP INDICATE naming it (later: indicator count)
    I16 name_words;                // 0x0a: tokens of the control reference
    I16 multiple_cf_place;         // 0x0c: place among the controls of one CONTROL FOOTING
    char control_counter_switch;   // 0x0e: "0" here; the sum and control-break phase's
    char reference_modified;       // 0x0f: "1" the reference carries a reference modifier
};
QV_RECORD_SIZE(ControlRecord, 16);
QV_FIELD_AT(ControlRecord, ch_group, 4);
QV_FIELD_AT(ControlRecord, cf_group, 6);
QV_FIELD_AT(ControlRecord, after_conditions, 8);
QV_FIELD_AT(ControlRecord, name_words, 10);
QV_FIELD_AT(ControlRecord, multiple_cf_place, 12);
QV_FIELD_AT(ControlRecord, control_counter_switch, 14);
QV_FIELD_AT(ControlRecord, reference_modified, 15);

// ---------------------------------------------------------------------------
// Report group table (92 bytes): one entry per level-01 entry; a named
// group is filed under its name's key.
struct GroupRecord {
    unsigned char key[8];          // 0x00: key of the group's data-name (0 = unnamed)
    unsigned char r8[4];           // 0x08
    I32 group_name;                // 0x0c: item handle of the level-01 data-name
    I16 group_type;                // 0x10: 1 DE, 2 CH, 3 CF, 4 PH, 5 PF, 6 RH, 7 RF
    I16 next_group;                // 0x12: 0 for the report's last group
    I16 first_entry;               // 0x14: report entry of the 01 entry
    I16 line_count;                // 0x16: layout phase
    I16 end_line;                  // 0x18: layout phase
    I16 fixed_end;                 // 0x1a: layout phase
    I16 variable_lines;            // 0x1c: layout phase
    I16 group_limit;               // 0x1e: GROUP LIMIT (later: group region end)
    I16 next_group_value;          // 0x20: NEXT GROUP value
    I16 left_column;               // 0x22: layout phase
    I16 right_column;              // 0x24: layout phase
    I16 end_column;                // 0x26: layout phase
    I16 repeated_count;            // 0x28: REPEATED n TIMES
    I16 repeated_width;            // 0x2a: REPEATED width, -1 = not given (later: repeat step)
    I32 use_procedure_name;        // 0x2c: statement rewriting phase
    I16 first_function;            // 0x30: layout phase
    I16 control_level;             // 0x32: control level of a CH/CF (FINAL = 1), negative FOR/OR PAGE (later: group ordinal)
    I16 first_line_value;          // 0x34: layout phase
    I16 sum_count;                 // 0x36: layout phase
    I16 function_count;            // 0x38: layout phase
    I16 owning_report;             // 0x3a: layout phase
    I32 group_line;                // 0x3c: source line of the 01 entry (zero here)
    I16 cf_controls;               // 0x40: controls of a multiple CONTROL FOOTING + 1, else 0
    char next_group_kind;          // 0x42: "1" PLUS, "2" absolute, "4" NEXT PAGE, "0" none
    char first_line_kind;          // 0x43: layout phase, as the flags up to 0x53
    char positioning_switch;       // 0x44
    char cross_foot_switch;        // 0x45
    char summing_between_switch;   // 0x46
    char sum_reset_switch;         // 0x47
    char conditional_reset;        // 0x48
    char sst_switch;               // 0x49
    char group_sums;               // 0x4a
    char complex_page_fit;         // 0x4b
    char fixed_position;           // 0x4c
    char relative_line;            // 0x4d
    char fixed_line;               // 0x4e
    char inner_page_advance;       // 0x4f
    char indicator_data_needed;    // 0x50
    char overflow_check;           // 0x51
    char group_layout_kind;        // 0x52
    char group_indicate_flag;      // 0x53
    char group_limit_given;        // 0x54: "1" GROUP LIMIT given (later: fixed region end)
    char repeat_column_walk;       // 0x55
    char generate_marker;          // 0x56
    char use_procedure_switch;     // 0x57
    char wrap_values;              // 0x58: "1" an entry of the group has WRAP values
    char r89[3];                   // 0x59
};
QV_RECORD_SIZE(GroupRecord, 92);
QV_FIELD_AT(GroupRecord, group_name, 0x0c);
QV_FIELD_AT(GroupRecord, group_type, 0x10);
QV_FIELD_AT(GroupRecord, next_group, 0x12);
QV_FIELD_AT(GroupRecord, first_entry, 0x14);
QV_FIELD_AT(GroupRecord, group_limit, 0x1e);
QV_FIELD_AT(GroupRecord, next_group_value, 0x20);
QV_FIELD_AT(GroupRecord, repeated_count, 0x28);
QV_FIELD_AT(GroupRecord, repeated_width, 0x2a);
QV_FIELD_AT(GroupRecord, use_procedure_name, 0x2c);
QV_FIELD_AT(GroupRecord, control_level, 0x32);
QV_FIELD_AT(GroupRecord, owning_report, 0x3a);
QV_FIELD_AT(GroupRecord, group_line, 0x3c);
QV_FIELD_AT(GroupRecord, cf_controls, 0x40);
QV_FIELD_AT(GroupRecord, next_group_kind, 0x42);
QV_FIELD_AT(GroupRecord, group_layout_kind, 0x52);
QV_FIELD_AT(GroupRecord, group_limit_given, 0x54);
QV_FIELD_AT(GroupRecord, wrap_values, 0x58);
inline constexpr size_t kGroupZeroedLength = 0x42;  // cleared at 01: zero to here, "0" after

// ---------------------------------------------------------------------------
// Entry line table (40 bytes): the LINE data of a report entry.
struct LineRecord {
    I16 line_owner;                // 0x00: layout phase
    I16 highest_column;            // 0x02: layout phase
    I16 line_data_width;           // 0x04: layout phase
    I16 first_column;              // 0x06: layout phase
    I16 line_value;                // 0x08: the line number; for a list the position list count before it
    I16 value_count;               // 0x0a: list values (0 = one value)
    I32 wrap_after;                // 0x0c: WRAP AFTER (a column, or an item handle when the high half is not 0)
    I32 wrap_to;                   // 0x10: WRAP TO
    I16 wrap_step;                 // 0x14: WRAP STEP (later: wrap count)
    I16 line_file;                 // 0x16: layout phase
    char line_kind;                // 0x18: "1" PLUS, "2" absolute, "4" absolute ON NEXT PAGE, "7" NEXT PAGE, "0" none
    char run_time_flag;            // 0x19: layout phase, as the flags up to 0x26
    char clear_fields;             // 0x1a
    char counted_fields;           // 0x1b
    char occurrence_column;        // 0x1c
    char repetition_fit;           // 0x1d
    char direct_print;             // 0x1e
    char merge_state;              // 0x1f
    char region_kind;              // 0x20
    char repeat_by_occurrence;     // 0x21
    char variable_line;            // 0x22
    char line_record_flag;         // 0x23
    char line_counter_flag;        // 0x24
    char vertical_step_depth;      // 0x25
    char line_spacing_flag;        // 0x26
    char r39;                      // 0x27
};
QV_RECORD_SIZE(LineRecord, 40);
QV_FIELD_AT(LineRecord, line_value, 0x08);
QV_FIELD_AT(LineRecord, value_count, 0x0a);
QV_FIELD_AT(LineRecord, wrap_after, 0x0c);
QV_FIELD_AT(LineRecord, wrap_to, 0x10);
QV_FIELD_AT(LineRecord, wrap_step, 0x14);
QV_FIELD_AT(LineRecord, line_file, 0x16);
QV_FIELD_AT(LineRecord, line_kind, 0x18);
QV_FIELD_AT(LineRecord, line_spacing_flag, 0x26);
inline constexpr size_t kLineZeroedLength = 0x18;  // cleared: zero to here, "0" after

// ---------------------------------------------------------------------------
// Report entry table (100 bytes): one entry per entry of a report group
// description, in source order.
struct EntryRecord {
    I16 next_entry;                // 0x00: following entry, 0 for the report's last
    I16 next_sibling;              // 0x02: layout phase
    I16 parent_entry;              // 0x04: layout phase
    I16 item_depth;                // 0x06: layout phase
    I16 level;                     // 0x08: 1 for 01, other levels times 10
    I16 next_level;                // 0x0a: level of the following entry (0 at the report end)
    I16 layer_number;              // 0x0c: report data phase
    I16 line_entry;                // 0x0e: line table entry (0 = no LINE)
    I32 entry_line;                // 0x10: source line of the entry (native)
    I32 data_name;                 // 0x14: item handle (0 = FILLER or none)
    I32 picture;                   // 0x18: item handle of the PICTURE string
    I16 column;                    // 0x1c: COLUMN value; for a list the position list count before it
    I16 column_count;              // 0x1e: COLUMN list count
    I32 content;                   // 0x20: source text position / item handle; lists: base (low) and count (high)
    I32 fixed_offset;              // 0x24: zero here; the layout phase's
    I16 longest_literal;           // 0x28: (later: size)
    I16 shortest_literal;          // 0x2a: (later: minimum size)
    I16 sum_link;                  // 0x2c: layout phase
    I16 functions_before;          // 0x2e: function table count before the entry's SUM operands
    I16 function_count;            // 0x30
    I16 repetition_entry;          // 0x32: repetition table entry (0 = none)
    I32 condition;                 // 0x34: condition text, PRESENT AFTER number, or the first alternative
    I16 style_entry;               // 0x38: style table entry (0 = none)
    I16 reset_level;               // 0x3a: RESET control level
    char column_kind;              // 0x3c: "1" PLUS, "2" absolute, "7" CENTER, "8" RIGHT, "0" none
    char conditional_entry;        // 0x3d: layout phase
    char variable_size;            // 0x3e: layout phase
    char condition_kind;           // 0x3f: "1".."8" (PRESENT/ABSENT WHEN, AFTER, ERROR forms, alternatives)
    char after_marker;             // 0x40: "1".."4"
    char content_kind;             // 0x41: "1" VALUE, "3" SUM, "4" VALUE list, "5" SOURCE list, "6" identifier, "7" expression, "8" alternatives, "9" FUNCTION
    char rounded;                  // 0x42
    char run_time_width;           // 0x43: layout phase
    char empty_group;              // 0x44: layout phase
    char source_digits[2];         // 0x45: integer digits of a lone SOURCE identifier, two digits ("00": not known)
    char beyond_limit;             // 0x47: layout phase
    char value_form;               // 0x48: "1" numeric VALUE literal, "2" BLANK WHEN ZERO
    char complex_fit;              // 0x49: layout phase
    char last_in_line;             // 0x4a: layout phase
    char variable_entry;           // 0x4b: layout phase
    char column_counter_used;      // 0x4c: (later: position reset switch)
    char fixed;                    // 0x4d: FIXED (later: spread digit)
    char occurrence_copy;          // 0x4e: layout phase
    char sum_overflow_flag;        // 0x4f: (later: field group switch)
    char sign;                     // 0x50: "1".."5"
    char justified;                // 0x51
    char display1;                 // 0x52: (later: enclose switch)
    char overflow_flag;            // 0x53: (later: line run-time request)
    char error;                    // 0x54: ERROR clause (later: indicator data request)
    char line_counter_used;        // 0x55: SOURCE LINE-COUNTER
    char reset_mark;               // 0x56: layout phase
    char function;                 // 0x57: FUNCTION clause
    char list_content;             // 0x58: content kind "4" or "5"
    char entry_code_switch;        // 0x59: layout phase
    char implicit_entry_kind;      // 0x5a
    char escape_entry;             // 0x5b
    char multiple_page;            // 0x5c: "1" NO MULTIPLE PAGE, "2" MULTIPLE PAGE (later: line size kind)
    char first_line_kind;          // 0x5d: layout phase, as the flags up to 0x60
    char page_fit_mark;            // 0x5e
    char subtract_advance;         // 0x5f
    char no_counter_advance;       // 0x60
    char wrap;                     // 0x61: "1" NO WRAP, "2" WRAP (later: wrap kind)
    char leading_sign;             // 0x62: (later: date format digit)
    char trailing_sign;            // 0x63
};
QV_RECORD_SIZE(EntryRecord, 100);
QV_FIELD_AT(EntryRecord, level, 0x08);
QV_FIELD_AT(EntryRecord, line_entry, 0x0e);
QV_FIELD_AT(EntryRecord, entry_line, 0x10);
QV_FIELD_AT(EntryRecord, data_name, 0x14);
QV_FIELD_AT(EntryRecord, picture, 0x18);
QV_FIELD_AT(EntryRecord, column, 0x1c);
QV_FIELD_AT(EntryRecord, content, 0x20);
QV_FIELD_AT(EntryRecord, fixed_offset, 0x24);
QV_FIELD_AT(EntryRecord, longest_literal, 0x28);
QV_FIELD_AT(EntryRecord, functions_before, 0x2e);
QV_FIELD_AT(EntryRecord, repetition_entry, 0x32);
QV_FIELD_AT(EntryRecord, condition, 0x34);
QV_FIELD_AT(EntryRecord, style_entry, 0x38);
QV_FIELD_AT(EntryRecord, reset_level, 0x3a);
QV_FIELD_AT(EntryRecord, column_kind, 0x3c);
QV_FIELD_AT(EntryRecord, condition_kind, 0x3f);
QV_FIELD_AT(EntryRecord, content_kind, 0x41);
QV_FIELD_AT(EntryRecord, beyond_limit, 0x47);
QV_FIELD_AT(EntryRecord, value_form, 0x48);
QV_FIELD_AT(EntryRecord, sign, 0x50);
QV_FIELD_AT(EntryRecord, error, 0x54);
QV_FIELD_AT(EntryRecord, list_content, 0x58);
QV_FIELD_AT(EntryRecord, multiple_page, 0x5c);
QV_FIELD_AT(EntryRecord, wrap, 0x61);
QV_FIELD_AT(EntryRecord, trailing_sign, 0x63);
inline constexpr size_t kEntryZeroedLength = 0x3c;  // cleared: zero to here, "0" after

// ---------------------------------------------------------------------------
// Repetition table (28 bytes): OCCURS, VARYING and STEP of an entry.
struct RepetitionRecord {
    I16 occurs_maximum;            // 0x00
    I16 occurs_minimum;            // 0x02
    I32 counter_name;              // 0x04: layout phase
    I32 varying_text;              // 0x08: handle of the first varying text
    I32 depending_item;            // 0x0c: item handle of DEPENDING ON
    I16 step;                      // 0x10: STEP / WIDTH / DEPTH value
    I16 nesting_depth;             // 0x12: layout phase
    I16 step_extra;                // 0x14: layout phase
    char step_unit;                // 0x16: "0" none, "1" lines, "2" columns (later: step kind)
    char depending_kind;           // 0x17: operand kind of the DEPENDING item
    char identifier_counter;       // 0x18: layout phase
    char variable_step;            // 0x19: layout phase
    char vertical_step_depth;      // 0x1a: layout phase
    char r27;                      // 0x1b
};
QV_RECORD_SIZE(RepetitionRecord, 28);
QV_FIELD_AT(RepetitionRecord, varying_text, 0x08);
QV_FIELD_AT(RepetitionRecord, depending_item, 0x0c);
QV_FIELD_AT(RepetitionRecord, step, 0x10);
QV_FIELD_AT(RepetitionRecord, step_unit, 0x16);
QV_FIELD_AT(RepetitionRecord, vertical_step_depth, 0x1a);
inline constexpr size_t kRepetitionZeroedLength = 0x16;  // cleared: zero to here, "0" for five after

// ---------------------------------------------------------------------------
// Presence condition (alternative) table (16 bytes): one record per presence
// alternative of an entry; one entry's alternatives are consecutive.
struct PresenceRecord {
    I32 condition;                 // 0x00: condition value, 0 = none (OTHER)
    I32 source;                    // 0x04: position of the alternative's source text
    I16 size;                      // 0x08
    I16 style_entry;               // 0x0a
    char condition_kind;           // 0x0c
    char source_kind;              // 0x0d
    char last;                     // 0x0e: "1" in the entry's last alternative
    char r15;                      // 0x0f
};
QV_RECORD_SIZE(PresenceRecord, 16);
QV_FIELD_AT(PresenceRecord, size, 8);
QV_FIELD_AT(PresenceRecord, style_entry, 10);
QV_FIELD_AT(PresenceRecord, condition_kind, 12);
QV_FIELD_AT(PresenceRecord, last, 14);

// ---------------------------------------------------------------------------
// Position list (value list) table (8 bytes): second and further values of
// LINE and COLUMN lists, VALUE and SOURCE lists. Entry 1 is all zero.
struct PositionRecord {
    I32 value;                     // 0x00: signed value, or item handle for VALUE/SOURCE lists
    char kind;                     // 0x04
    char place;                    // 0x05: "1" first, "2" middle, "3" last
    unsigned char r6[2];           // 0x06
};
QV_RECORD_SIZE(PositionRecord, 8);
QV_FIELD_AT(PositionRecord, kind, 4);
QV_FIELD_AT(PositionRecord, place, 5);

// ---------------------------------------------------------------------------
// Sum table (72 bytes): one record per SUM counter; made by the layout phase.
struct SumRecord {
    I32 dropped_name;              // 0x00: the name of an entry printed at several places, dropped (0 = none)
    unsigned char r4[8];           // 0x04
    I32 counter_name;              // 0x0c: data-name text of the counter, 0 = unnamed
    I16 integer_digits;            // 0x10
    I16 decimal_digits;            // 0x12
    I16 owner_number;              // 0x14: owning group, or minus the control ordinal
    I16 function_count;            // 0x16
    I16 first_referencing_function;  // 0x18
    I16 pending_cross_foot_count;  // 0x1a
    I16 counter_group;             // 0x1c
    I16 counter_report;            // 0x1e
    I16 referencing_function_count;  // 0x20
    I16 dimension_count;           // 0x22
    I16 dimension_sizes[4];        // 0x24
    I16 counter_number;            // 0x2c
    I16 alternative_or_list_start; // 0x2e
    I16 counter_group_ordinal;     // 0x30
    I16 printed_integer_digits;    // 0x32
    I32 sum_line;                  // 0x34: source line of the counter (native)
    I16 extra_dimension_size;      // 0x38
    I16 operand_digits;            // 0x3a: most integer digits an operand adds (0 = none noted)
    char dimension_identifiers[4]; // 0x3c
    char wide_operand;             // 0x40: "1" when an operand may hold more digits than a native word
    char pending_kind;             // 0x41
    char reset_on;                 // 0x42
    char rounded;                  // 0x43
    char group_type_digit;         // 0x44
    char content_kind;             // 0x45
    char overflow_kind;            // 0x46
    char size_error_option;        // 0x47
};
QV_RECORD_SIZE(SumRecord, 72);
QV_FIELD_AT(SumRecord, dropped_name, 0x00);
QV_FIELD_AT(SumRecord, counter_name, 0x0c);
QV_FIELD_AT(SumRecord, dimension_sizes, 0x24);
QV_FIELD_AT(SumRecord, sum_line, 0x34);
QV_FIELD_AT(SumRecord, operand_digits, 0x3a);
QV_FIELD_AT(SumRecord, dimension_identifiers, 0x3c);
QV_FIELD_AT(SumRecord, size_error_option, 0x47);

// ---------------------------------------------------------------------------
// Function table (20 bytes): one entry per operand of a SUM or COUNT term.
struct FunctionRecord {
    I32 operand_position;          // 0x00: read position, then the operand's start in the SUM operand text
    I16 counter_number;            // 0x04: zero here; the layout phase's
    I16 first_upon;                // 0x06: UPON entry of the term's first group (0 = none)
    I16 tokens_before;             // 0x08: expression tokens before the term (later: operand number; see docs)
    uint8_t operand_digits;        // 0x0a: most integer digits the operand may hold (0 = not known)
    uint8_t operand_decimals;      // 0x0b: most decimal digits the operand may hold
    I16 operand_tokens;            // 0x0c: tokens of the operand (later: source line, with 0x0e)
    I16 upon_tokens;               // 0x0e: tokens of the UPON phrase (last entry of the term)
    char term_start;               // 0x10: "1" SUM/COUNT, "2" SUM OF/COUNT OF, "0" further operand (later: cross-foot done)
    char last_of_report;           // 0x11: "1" on the report's last sum operand entry
    char operand_kind;             // 0x12: "1" literal, "6" identifier, "7" expression, "0" none
    char count;                    // 0x13: "1" COUNT, "0" SUM
};
QV_RECORD_SIZE(FunctionRecord, 20);
QV_FIELD_AT(FunctionRecord, first_upon, 6);
QV_FIELD_AT(FunctionRecord, operand_decimals, 11);
QV_FIELD_AT(FunctionRecord, tokens_before, 8);
QV_FIELD_AT(FunctionRecord, operand_tokens, 12);
QV_FIELD_AT(FunctionRecord, upon_tokens, 14);
QV_FIELD_AT(FunctionRecord, term_start, 16);
QV_FIELD_AT(FunctionRecord, count, 19);

// ---------------------------------------------------------------------------
// Table at 0x3ac (8 bytes): made and read by the later phases only.
struct Table3acRecord {
    unsigned char r0[8];
};
QV_RECORD_SIZE(Table3acRecord, 8);

// UPON table (12 bytes): one entry per group name of an UPON phrase.
struct UponRecord {
    I32 name_position;             // 0x00: captured name in the UPON name text (later: the group's entry number)
    I32 upon_line;                 // 0x04: source line of the name (native)
    I16 first_function;            // 0x08: function entry of the term's first operand (first entry of a phrase)
    I16 report;                    // 0x0a: current report; minus the report named by IN/OF
};
QV_RECORD_SIZE(UponRecord, 12);
QV_FIELD_AT(UponRecord, upon_line, 4);
QV_FIELD_AT(UponRecord, first_function, 8);
QV_FIELD_AT(UponRecord, report, 10);

// Operand list table (4 bytes): made by the layout phase.
struct OperandListRecord {
    I32 value;                     // 0x00: a group number, a head count or a data-name handle
};
QV_RECORD_SIZE(OperandListRecord, 4);

// Function clause (function call) table (12 bytes): one entry per FUNCTION clause.
struct FunctionClauseRecord {
    I32 function_text;             // 0x00: item handle of the function text
    I16 result_size;               // 0x04: zero here; later phases'
    I16 result_decimals;           // 0x06: zero here; later phases'
    I16 argument_count;            // 0x08: (later: length count)
    char result_field;             // 0x0a: "0" here
    char expression_argument;      // 0x0b: "1" an argument is an arithmetic expression
};
QV_RECORD_SIZE(FunctionClauseRecord, 12);
QV_FIELD_AT(FunctionClauseRecord, result_size, 4);
QV_FIELD_AT(FunctionClauseRecord, argument_count, 8);
QV_FIELD_AT(FunctionClauseRecord, expression_argument, 11);

// Style (style clause) table (12 bytes): one entry per STYLE clause.
struct StyleRecord {
    I32 style_names;               // 0x00: start of the style names in the captured text
    I16 name_count;                // 0x04
    char condition_kind;           // 0x06: "0" none, "1" when true, "2" when false
    char r7;                       // 0x07
    I32 condition;                 // 0x08: start of the condition text (0 = none or in error)
};
QV_RECORD_SIZE(StyleRecord, 12);
QV_FIELD_AT(StyleRecord, name_count, 4);
QV_FIELD_AT(StyleRecord, condition_kind, 6);
QV_FIELD_AT(StyleRecord, condition, 8);

// File assignment table (40 bytes): one entry per GLOBAL report file with a
// print call text (later phases add reports, groups and procedures). Never
// emptied; earlier_assignment_count marks the current program's entries.
struct AssignmentRecord {
    Text<30> name;                 // 0x00: file (report, group) name
    char break_copy;               // 0x1e: report data phase
    char r31;                      // 0x1f
    I16 global_kind;               // 0x20: -1 report file; later phases: 1, 2, 4 + ordinal
    I16 program_level;             // 0x22: program counter (nesting) of the declaring program
    I16 target;                    // 0x24: report file entry (later phases read 0x24..0x27 as one 4-byte target)
    unsigned char r38[2];          // 0x26: zero, so the 4-byte target reads as the entry number
};
QV_RECORD_SIZE(AssignmentRecord, 40);
QV_FIELD_AT(AssignmentRecord, break_copy, 0x1e);
QV_FIELD_AT(AssignmentRecord, global_kind, 0x20);
QV_FIELD_AT(AssignmentRecord, program_level, 0x22);
QV_FIELD_AT(AssignmentRecord, target, 0x24);

using ReportFileTable = TableBlock<ReportFileRecord>;
using ReportTable = TableBlock<ReportRecord>;
using ControlTable = TableBlock<ControlRecord>;
using GroupTable = TableBlock<GroupRecord>;
using LineTable = TableBlock<LineRecord>;
using EntryTable = TableBlock<EntryRecord>;
using RepetitionTable = TableBlock<RepetitionRecord>;
using PresenceTable = TableBlock<PresenceRecord>;
using PositionTable = TableBlock<PositionRecord>;
using SumTable = TableBlock<SumRecord>;
using FunctionTable = TableBlock<FunctionRecord>;
using Table3ac = TableBlock<Table3acRecord>;
using UponTable = TableBlock<UponRecord>;
using OperandListTable = TableBlock<OperandListRecord>;
using FunctionClauseTable = TableBlock<FunctionClauseRecord>;
using StyleTable = TableBlock<StyleRecord>;
using AssignmentTable = TableBlock<AssignmentRecord>;

}  // namespace ybrw
