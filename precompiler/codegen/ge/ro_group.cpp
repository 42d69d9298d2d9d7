// The frame of one group procedure: its names (%L), section and paragraph
// headers, the tests run when the group is entered, the captured pieces of
// other phases, the USE BEFORE REPORTING procedure with the suppress switch
// %UPSW, the positioning of the first line, the body and the closing
// paragraphs.
#include <algorithm>
#include <cstdlib>

#include "precompiler/codegen/ge/ro.h"
#include "precompiler/common/run_time_errors.h"

namespace ybrw::codegen::ro {
namespace {

// Two letters per group type 1 to 12, as the names %L carry them.
constexpr std::string_view kTypeCodes = "DECHCFPHPFRHRFSHSFFHFFFN";

std::string_view type_code(int16_t type) {
    if (type < 1 || type > 12) type = 1;
    return kTypeCodes.substr(size_t(type - 1) * 2, 2);
}

}  // namespace

void ReportProcedures::group_procedure() {
    g = GroupState{};
    GroupRecord& gr = group();
    const int16_t type = gr.group_type.get();
    const int n = std::abs(int(gr.control_level.get()));
    if (trace_level(common) > '1')
        console_line("RO:GROUP " + (gr.group_name.get() == 0 ? std::string("(NONAME)") : ch.fetch_at(gr.group_name.get())));
    if (type == 1 && gr.generate_marker == '0' && gr.group_layout_kind == '0' && report().global.get() == 0)
        ch.diagnostic_at(146, uint32_t(gr.group_line.get()));
    group_names();
    if (comments_wanted(common)) {
        if (gr.group_name.get() == 0) {
            ch.comment(">");
        } else {
            ch.comment(">GROUP");
            ch.append_word(ch.fetch_at(gr.group_name.get()));
        }
    }
    if (opt.segment_number >= 0) {
        ch.area_a("%L-GRP SECTION");
        if (opt.segment_number > 0) {
            ch.more(" ");
            ch.emit_number(opt.segment_number);
        }
        ch.more(".");
    }
    ch.area_a("%L.");
    if (gr.group_line.get() != 0) ch.source_line(uint32_t(gr.group_line.get()));
    entry_tests(n);
    if (group().group_layout_kind == '0') {
        g.next_to_fetch = group().first_entry.get();
        fetch_entry();
    }
    const bool summing = group().summing_between_switch != '0' ||
                         (type == 1 && report().general_subtotalling != '0') || group().sst_switch != '0';
    if (opt.compatibility != '0') {
        if (group().summing_between_switch != '0') ch.play_piece(tcb.summing_between_text);
        if (type == 1 && report().general_subtotalling != '0') ch.area_b("PERFORM %RSTL THRU %RSTLX.");
        if (group().sst_switch != '0') {
            ch.area_b("PERFORM %RSST");
            ch.emit_number(n);
            ch.more(" THRU %RSST");
            ch.emit_number(n);
            ch.more("X.");
        }
    } else if (summing) {
        if (group().use_procedure_switch != '0') g.switch_tests += 1;
        if (group().group_layout_kind == '0' && entry().condition_kind != '0') g.switch_tests += 2;
    }
    use_procedure();
    if (group().group_layout_kind == '0' && entry().condition_kind != '0') presence_test();
    if (report().code_identifier == '1' && (type == 1 || type == 2 || group().use_procedure_switch != '0')) {
        ch.area_b("MOVE ");
        ch.stored(report().code_item.get());
        ch.more(" TO CODE-VALUE IN ");
        ch.append_joined(report().report_name.view());
        ch.more(".");
    }
    if (group().line_count.get() != 0) first_line_positioning();
    if (opt.compatibility == '0') summing_after_use();
    if (group().group_layout_kind == '0') walk();
    if (group().next_group_kind != '0') next_group_handling();
    closing_paragraphs();
}

// %L: the report prefix %R, the two letters of the type and, for a group
// with an ordinal, its number.
void ReportProcedures::group_names() {
    const int n = std::abs(int(group().control_level.get()));
    ch.define_letter('H', type_code(group().group_type.get()));
    if (n == 0) {
        ch.define_letter('L', "%R%H");
    } else {
        ch.define_letter('G', "%R%H");
        ch.define_number('H', n);
        ch.define_letter('L', "%G%H");
    }
}

// The tests a group runs when it is entered, and the captured pieces of the
// control-break test, repeated groups and cross-footing.
void ReportProcedures::entry_tests(int n) {
    GroupRecord& gr = group();
    ReportRecord& rr = report();
    const int16_t type = gr.group_type.get();
    if (rr.variable_last_detail != '0' && (type == 1 || type == 2)) {
        const int32_t w = rr.footing_plus == '0' ? rr.footing.get() : rr.page_limit.get() - rr.footing.get();
        ch.area_b("IF ");
        ch.stored(rr.last_detail.get());
        ch.more(" > ");
        ch.emit_number(w);
        ch.more(" OR ");
        ch.stored(rr.last_detail.get());
        ch.more(" < ");
        ch.emit_number(rr.first_detail.get());
        ch.area_b(" MOVE 3 TO %RERR");
        ch.area_b(" MOVE ");
        ch.emit_number(w);
        ch.more(" TO ");
        ch.stored(rr.last_detail.get());
        ch.more(".");
    }
    if (rr.report_copies.get() != 0) {
        ch.area_b("IF REPORT-NUMBER NOT = %RRNM");
        ch.area_b(" PERFORM %RJ.");
    }
    if (type == 1) {
        ch.area_b(run_time_error::terminated_test());
        ch.area_b(run_time_error::terminated_exit("%LX"));
    }
    if (type == 1 && rr.control_break_test == '0') {
        ch.area_b(run_time_error::kBeforeInitiateTest);
        if (file().file_status_text.get() != 0) {
            ch.area_b("MOVE ZEROS TO ");
            file_status_name();
            ch.more(".");
        }
    }
    // Without pages no page advance prints the report heading, so the first
    // control group does. With pages a control group without lines leaves
    // the page alone: the first group that prints begins it (report heading,
    // page heading, first body line at FIRST DETAIL), else TERMINATE does.
    if (n != 0 && rr.report_heading_kind != '0' && rr.page_limit.get() == 0)
        ch.area_b("IF %RPSN = 0 PERFORM %RRH THRU %RRHX.");
    if (type == 1 && rr.control_break_test != '0') ch.area_b("PERFORM %RTCB THRU %RTCBX.");
    const int16_t repeated = rr.repeated_group_count.get();
    const int16_t step = gr.repeated_width.get();
    if (repeated != 0 && n != 0 && gr.group_layout_kind == '0' && (step == 0 || repeated > 1)) {
        // A set waiting between repetitions goes out before the control
        // group. A control heading printed by the page advance of a
        // repetition in progress (its request still set) leaves the set
        // alone: it goes on, and prints, on the new page.
        ch.area_b("IF REPEATED-COUNTER IN %RREB NOT = 0 AND %RREDI = 0");
        if (repeated > 1 && step != 0) {
            ch.area_b("AND %RRID NOT = ");
            ch.emit_number(group_number());
        }
        ch.area_b(" PERFORM %RREP THRU %RREPX.");
        if (repeated > 1) {
            ch.area_b("MOVE ");
            ch.emit_number(group_number());
            ch.more(" TO %RRID.");
        }
    }
    if (gr.cross_foot_switch != '0') ch.play_piece(tcb.cross_foot_text);
}

// The file status item of the report's file: its own name for a file
// without handler, else the handler's copy %U<file>FST.
void ReportProcedures::file_status_name() {
    if (file().print_call_text.get() == 0) {
        ch.stored(file().file_status_text.get());
    } else {
        ch.more("%U");
        ch.emit_number(files.current());
        ch.more("FST");
    }
}

// USE BEFORE REPORTING: a local declarative is performed; a global one is
// reached through the support routine GBLS with 131072 + its number, which
// sets %UPSW when it suppresses the group.
void ReportProcedures::use_procedure() {
    GroupRecord& gr = group();
    if (gr.use_procedure_switch == '0') return;
    g.resume_at_y = (gr.group_type.get() == 3 && report().after_mark != '0') || gr.sum_reset_switch != '0' ||
                    gr.conditional_reset != '0';
    if (gr.use_procedure_switch == '1') {
        // The section name is one item among the statements the rewriting
        // copied after it: it is written alone.
        ch.area_b("PERFORM ");
        ch.item(gr.use_procedure_name.get());
    } else {
        ch.area_b("MOVE ");
        ch.emit_number(131072 + (gr.use_procedure_name.get() & 0xFFFF));
        ch.more(" TO %UTMP");
        ch.area_b("MOVE 0 TO %UPSW");
        ch.area_b("%A %Q%XGBLS%Q USING %UTMP %UPSW");
        tcb.support_routine_used = '1';
    }
    ch.more(".");
    // A page heading suppressed on a new page takes no lines: the page's
    // first body line follows the page top, not the old page's last line.
    // (With nothing printed yet: a report heading above it keeps its lines.)
    if (gr.group_type.get() == 4 && report().page_limit.get() != 0) {
        ch.area_b("IF %UPSW NOT = 0 AND %RPSN = 0");
        ch.area_b(" MOVE ");
        ch.emit_number(std::max(report().heading.get(), int16_t(1)) - 1);
        ch.more(" TO %RLCT.");
    }
    if (g.switch_tests == 0) switch_test(0);
}

// The layout captures one repeated-group piece per repeated group, in group
// order: each group plays exactly its own, before its page-fit test (which
// then sees the line the set started on).
void ReportProcedures::first_line_positioning() {
    GroupRecord& gr = group();
    const int16_t type = gr.group_type.get();
    if (report().page_limit.get() == 0) {
        if (gr.repeated_width.get() != 0) ch.play_piece(tcb.repeat_procedure_text);
        return;
    }
    if (g.switch_tests != 0) ch.area_b("IF %UPSW NOT = 0 GO TO %LM.");
    if (type > 3) {
        if (gr.positioning_switch != '0') {
            g.line_number_kind = '1';
            line_advance(0);
            if (file().print_mode == '5') positioning_output();
            g.first_line_positioned = true;
        }
        return;
    }
    if (gr.repeated_width.get() != 0) ch.play_piece(tcb.repeat_procedure_text);
    if (gr.group_layout_kind == '0' && entry().page_fit_mark != '0') {
        g.waiting_fit = entry().page_fit_mark;
        g.first_line_kind = entry().first_line_kind;
        if (entry().line_entry.get() != 0) g.line_number_kind = line().line_kind;
        page_fit_test();
    }
}

// Summing and subtotalling after the USE procedure (compatibility switch "0").
void ReportProcedures::summing_after_use() {
    const int n = std::abs(int(group().control_level.get()));
    if (g.switch_tests != 0) ch.area_a("%LM.");
    if (group().group_type.get() == 1 && report().general_subtotalling != '0')
        ch.area_b("PERFORM %RSTL THRU %RSTLX.");
    if (g.switch_tests > 1) switch_test(2);
    if (group().sst_switch != '0') {
        ch.area_b("PERFORM %RSST");
        ch.emit_number(n);
        ch.more(" THRU %RSST");
        ch.emit_number(n);
        ch.more("X.");
    }
    if (group().summing_between_switch != '0') ch.play_piece(tcb.summing_between_text);
    if (g.switch_tests == 1 || g.switch_tests == 3) switch_test(1);
}

void ReportProcedures::closing_paragraphs() {
    GroupRecord& gr = group();
    if (g.resume_at_y) ch.area_a("%LY.");
    if (gr.conditional_reset != '0') ch.play_piece(tcb.conditional_reset_text);
    if (g.first_line_flag_after_reset) {
        if (g.resume_at_y) {
            ch.area_b("IF %UPSW = 3 MOVE 0 TO %UPSW");
            ch.area_b(" MOVE 2 TO %RFLP.");
        } else {
            ch.area_b("MOVE 2 TO %RFLP.");
        }
    }
    // The FINAL footing's counters are never summed again; a footing that
    // also serves other controls (CF ALL) starts their next round from zero.
    const bool final_only = gr.group_type.get() == 3 && gr.control_level.get() == 1 && gr.cf_controls.get() == 0;
    if (gr.sum_reset_switch != '0' && !(opt.compatibility != '0' && final_only)) {
        ch.area_b(std::string("MOVE ") + zero_bytes(state) + " TO");
        ch.more(" %U");
        ch.emit_number(group_number());
        ch.more("SCB");
        if (gr.cf_controls.get() != 0) ch.more(" (%UCNO)");
        if (report().decimal_counters == '1') {
            ch.more(" INITIALIZE %U");
            ch.emit_number(group_number());
            ch.more("SCB");
            if (gr.cf_controls.get() != 0) ch.more(" (%UCNO)");
            ch.more(" REPLACING NUMERIC BY ZERO");
        }
        ch.more(".");
    }
    if (gr.group_indicate_flag != '0') indicator_setting();
    ch.area_a("%LX.");
    const bool status = file().file_status_text.get() != 0;
    const bool handler = file().print_call_text.get() != 0;
    if (group().group_type.get() == 3 && report().after_mark != '0') {
        if (group().cf_controls.get() == 0)
            indicator_reset(group().control_level.get());
        else
            multiple_footing_code();
    } else if (opt.exit_statement != '0' && (!status || handler)) {
        ch.area_b("EXIT.");
    }
    if (status && handler) {
        ch.area_b("MOVE %U");
        ch.emit_number(files.current());
        ch.more("FST TO ");
        ch.stored(file().file_status_text.get());
        ch.more(".");
    }
    if (group().sst_switch != '0') ch.play_piece(tcb.sst_text);
}

// %UPSW is 1 after a USE procedure that suppressed the group, 2 after a
// presence test that found the group absent.
void ReportProcedures::switch_test(int value) {
    ch.area_b("IF %UPSW");
    if (value == 0) {
        ch.more(" NOT = 0");
    } else {
        ch.more(" = ");
        ch.emit_number(value);
    }
    ch.area_b(" MOVE 0 TO %UPSW");
    ch.area_b(g.resume_at_y ? " GO TO %LY." : " GO TO %LX.");
}

}  // namespace ybrw::codegen::ro
