// The procedures of one report that INITIATE, TERMINATE and REPORT-NUMBER
// use (%RI, %RT, %RJ and %RK), and the page advance procedures %RH (page
// advance that repeats the control headings FOR PAGE) and %RN.
#include "precompiler/codegen/ge/general.h"
#include "precompiler/common/run_time_errors.h"

namespace ybrw::general {

void GeneralPhase::initiate() {
    comment(">INITIATE REPORT");
    paragraph("I");
    if (report_.current_date_used != '0') {
        area_b("ACCEPT %RDTE FROM DATE");
        area_b("MOVE ALL %Q/%Q TO %RCUD");
        for (const char* part : {"MM", "DD", "YY"})
            area_b(std::string("MOVE %U") + part + " IN %RDTE TO %U" + part + " IN %RCUD");
    }
    if (report_.time_of_day_used != '0') area_b("ACCEPT %RTIM FROM TIME");
    source_line();
    // With copies the error number is cleared before the switch to the copy
    // in hand, which may set error 8.
    const bool copies = report_.report_copies.get() != 0;
    if (copies) {
        area_b("MOVE 0 TO %RERR.");
        copy_dispatch('I');
    }
    refusal("IF %RPSN NOT < 0 ", run_time_error::kAlreadyInitiated, "IB");
    if (!copies) area_b("MOVE 0 TO %RERR.");
    if (files_.current() != 0 && files_.rec().print_call_text.get() != 0) handler_call(6);
    if (report_.first_line_flag != '0') area_b("MOVE 0 TO %RFLP");
    if (report_.line_limit_item.get() != 0) {
        area_b("MOVE ");
        item(report_.line_limit_item.get());
        more(" TO %RLLM");
        area_b("IF %RLLM < ");
        number(report_.required_line_width.get());
        area_b("MOVE 7 TO %RERR");
        area_b("MOVE ");
        number(report_.required_line_width.get());
        more(" TO %RLLM.");
    }
    if (report_.repeated_group_count.get() != 0) area_b("MOVE 0 TO REPEATED-COUNTER IN %RREB %RREUS");
    area_b("MOVE 0 TO %RPSN %RLCT");
    area_b("MOVE 1 TO %RPCT.");
    // Zero bytes are no packed decimal zero: such counters are set to zero.
    if (report_.sum_state_switch != '0')
        area_b(std::string("MOVE ") + zero_bytes(state_) + " TO %RSCS" +
               (report_.decimal_counters == '1' ? " INITIALIZE %RSCS REPLACING NUMERIC BY ZERO." : "."));
    if (report_.control_break_test != '0') {
        area_b("MOVE -1 TO %RCBK.");
        saved_control_lengths();
    }
    if (report_.after_mark != '0') area_b(std::string("MOVE ") + zero_bytes(state_) + " TO %RGIS.");
    if (report_.sum_state_switch != '0') area_b("MOVE 1 TO %RSZE.");
    if (report_.single_spacing != '0') area_b("MOVE 0 TO %RSNG.");
    if (report_.sh_group_switch != '0') area_b("PERFORM %RSH THRU %RSHX.");
}

// The lengths of the tested controls, which the break test hands to the
// support routines: %RCTS1 the default length, %RCTS<k+1> the length of the
// k-th tested control (the controls after the report's FINAL slot), so every
// length the break test passes is set and declared (%RCTS1 to %RCTS<count>).
// They are set whenever the break test passes lengths: with the error routine
// switch, or in the form that copies the controls with CTMV.
void GeneralPhase::saved_control_lengths() {
    char target = state_char(state_at::kTargetCompiler);
    bool copies_controls = target == '1' && state_char(state_at::kFilePrint) == '0';
    if (state_char(state_at::kDoubleByte) == '0' && target == '3') return;
    if (state_char(state_at::kErrorRoutine) == '0' && !copies_controls) return;
    int count = report_.control_levels.get();
    if (count <= 1) return;
    area_b("MOVE ");
    number(std::max<int16_t>(tcb_.control_length_default.get(), 1));
    more(" TO %RCTS1");
    int16_t base = report_.controls_before.get();
    for (int k = 2; k <= count && base + k <= controls_.count(); ++k) {
        const ControlRecord& control = controls_.read(static_cast<int16_t>(base + k));
        if (control.control_name.get() == 0) continue;
        area_b(target == '4' ? "CALL %QTQ2GETL%Q USING " : "MOVE LENGTH OF ");
        items_up_to_mark(control.control_name.get());
        more(target == '4' ? " %RCTS" : " TO %RCTS");
        number(k);
        more(".");
    }
}

void GeneralPhase::terminate() {
    comment(">TERMINATE REPORT");
    paragraph("T");
    if (report_.report_copies.get() != 0) copy_dispatch('T');
    refusal("IF %RPSN < 0 ", run_time_error::kNotInitiated, "TB");
    if (report_.control_break_test != '0' && report_.cf_groups.get() != 0) {
        area_b("IF %RCBK NOT NEGATIVE");
        area_b(" MOVE -2 TO %RCBK");
        area_b(" PERFORM %RTCB THRU %RTCBX");
        // A control group without lines leaves the page to the first group
        // that prints. When none printed after a GENERATE, the page is begun
        // here: the report heading with its page heading, then the page and
        // report footings.
        if (heading_waits_for_terminate()) area_b(" IF %RPSN = 0 PERFORM %RN");
        more(".");
    }
    if (report_.repeated_group_count.get() != 0) {
        area_b("IF REPEATED-COUNTER IN %RREB NOT = 0");
        area_b(" PERFORM %RREP THRU %RREPX.");
    }
    if (report_.page_footing_switch != '0' || report_.report_footing_kind != '0') {
        area_b("IF %RPSN > 0 ");
        if (report_.page_footing_switch != '0') area_b(" PERFORM %RPF THRU %RPFX");
        if (report_.report_footing_kind != '0') {
            if (report_.report_footing_kind == '1') {
                area_b(" MOVE 0 TO %RPSN");
                area_b(" ADD 1 TO %RPCT");
            }
            area_b(" PERFORM %RRF THRU %RRFX");
        }
        more(".");
    }
    if (report_.sf_group_switch != '0') area_b("PERFORM %RSF THRU %RSFX.");
    if (report_.pending_sums_switch != '0' || report_.summing_between_switch == '2') {
        bool any = true;
        if (state_char(state_at::kCompatibility) != '0' && report_.final_control == '1') {
            any = false;
            int16_t g = report_.first_group.get();
            for (int guard = 0; g > 0 && g <= groups_.count() && guard <= groups_.count(); ++guard) {
                GroupRecord group = groups_.read(g);
                // The first footing's totals may stay unprinted: its
                // condition decides, and nothing prints after it.
                const bool first_footing = group.group_type.get() == 3 && group.control_level.get() == 1;
                if (group.conditional_reset != '0' && !first_footing) {
                    const std::string area = "%U" + std::to_string(g) + "SCC";
                    if (report_.decimal_counters == '1') {
                        pending_sums_test(area);
                    } else {
                        area_b(any ? "OR " : "IF ");
                        more(area + " NOT = " + zero_bytes(state_));
                        any = true;
                    }
                }
                g = group.next_group.get();
            }
        } else if (report_.decimal_counters == '1') {
            pending_sums_test("%RSCS");
            any = false;
        } else {
            area_b(std::string("IF %RSCS NOT = ") + zero_bytes(state_));
        }
        if (any) area_b(" MOVE 15 TO %RERR.");
    }
    bool handler = files_.current() != 0 && files_.rec().print_call_text.get() != 0;
    if (handler) {
        if (report_.report_copies.get() != 0) area_b("IF %RPSN NOT < 0");
        handler_call(8);
    }
    area_b("MOVE -2 TO %RPSN.");
    if (!handler) {
        if (report_.sum_state_switch != '0' && report_.sum_overflow_option == '1') {
            area_b("IF %RSZE = 0 AND %RERR = 0");
            area_b(" MOVE 11 TO %RERR.");
        }
        area_b("IF %RERR NOT = 0 ");
        error_report(false);
        more(".");
    }
    if (handler && files_.rec().file_status_text.get() != 0) {
        area_b("MOVE %U");
        number(files_.current());
        more("FST TO ");
        items_up_to_mark(files_.rec().file_status_text.get());
        more(".");
    }
}

// A paged report with a REPORT HEADING and a control group of its own
// without lines (a footing that only resets group indicators, say).
bool GeneralPhase::heading_waits_for_terminate() {
    if (report_.page_limit.get() == 0 || report_.report_heading_kind == '0') return false;
    int16_t g = report_.first_group.get();
    for (int guard = 0; g > 0 && g <= groups_.count() && guard <= groups_.count(); ++guard) {
        const GroupRecord group = groups_.read(g);
        if (group.control_level.get() != 0 && group.group_layout_kind != '1' && group.line_count.get() == 0)
            return true;
        g = group.next_group.get();
    }
    return false;
}

// The statement refused when `condition` holds: error `number` reported at
// once; otherwise the rest of the procedure, the paragraph `body`, is run.
void GeneralPhase::refusal(const std::string& condition, int number, const std::string& body) {
    area_b(condition + run_time_error::report_at_once(number));
    area_b("ELSE PERFORM %R" + body + ".");
    paragraph(body);
}

// The report of %RERR: a DISPLAY on a line of its own, or the call of the
// error routine, on a line of its own or appended to the current one.
void GeneralPhase::error_report(bool own_line) {
    if (state_char(state_at::kErrorRoutine) == '0') {
        area_b(" DISPLAY %Q>>REPORT WRITER RUN-TIME ERROR %Q");
    } else {
        if (own_line) area_b("%A %K%XERNF%K USING");
        else more(" %A %K%XERNF%K USING");
        if (state_char(state_at::kRoutineList) != '0') record_routine(" %XERNF");
        tcb_.support_routine_used = '1';
    }
    more(" %RERR");
}

// %RE: the error of a refused statement (in %UTMP) reported at once; the
// number the report held before is kept in %UPSW and put back.
void GeneralPhase::refused_statement_report() {
    paragraph("E");
    area_b("MOVE %RERR TO %UPSW");
    area_b("MOVE %UTMP TO %RERR");
    error_report(true);
    // A test handler keeps the refusal as the statement's outcome, which the
    // expected-error entries after the statement are compared with.
    if (files_.current() != 0 && files_.rec().print_call_text.get() != 0) {
        const std::string device(files_.rec().print_routine_word.view());
        if (device == "TEST" || device == "TEDI") handler_call(4);
    }
    area_b("MOVE %UPSW TO %RERR");
    area_b("MOVE 0 TO %UPSW.");
}

void GeneralPhase::copy_dispatch(char letter) {
    std::string l(1, letter);
    area_b("IF REPORT-NUMBER = 0");
    area_b(" PERFORM %R" + l + "M VARYING REPORT-NUMBER FROM 1 BY 1");
    area_b(" UNTIL REPORT-NUMBER > ");
    number(report_.report_copies.get());
    area_b(" MOVE 0 TO REPORT-NUMBER");
    area_b("ELSE PERFORM %R" + l + "M.");
    paragraph(l + "M");
    if (letter == 'I') {
        area_b("IF %RRNM = 0");
        if (report_.control_break_test != '0') area_b("MOVE -1 TO %RCBK");
        area_b("PERFORM %RK VARYING %RRNM FROM 1 BY 1");
        area_b(" UNTIL %RRNM > ");
        number(report_.report_copies.get());
        area_b(" MOVE 0 TO %RRNM.");
    }
    area_b("IF REPORT-NUMBER NOT = %RRNM PERFORM %RJ.");
}

void GeneralPhase::report_number_switch() {
    paragraph("J");
    area_b("MOVE 0 TO %UTMP");
    area_b("IF REPORT-NUMBER < 1 OR REPORT-NUMBER > ");
    number(report_.report_copies.get());
    area_b(" MOVE 1 TO REPORT-NUMBER %UTMP.");
    area_b("IF %RRNM NOT = 0");
    area_b(" MOVE ");
    name(report_.report_name);
    more(" TO %RMRP (%RRNM).");
    area_b("MOVE REPORT-NUMBER TO %RRNM");
    area_b("MOVE %RMRP (%RRNM) TO ");
    name(report_.report_name);
    area_b("IF %UTMP NOT = 0 MOVE 8 TO %RERR.");
    paragraph("K");
    area_b("MOVE ");
    name(report_.report_name);
    more(" TO %RMRP (%RRNM).");
}

void GeneralPhase::handler_call(int action) {
    area_b("MOVE %Q");
    number(action);
    more("%Q TO %RRAI");
    area_b("MOVE 0 TO %UTMP");
    handler_text(files_.rec().print_call_text.get());
    ch_.append_word(std::string(files_.rec().file_name.trimmed()));
    more(" %RRCA %UTMP.");
}

void GeneralPhase::advance_with_headings() {
    comment(">ADVANCE PAGE WITH CH FOR PAGE");
    paragraph("H");
    source_line();
    area_b("MOVE ");
    if (report_.variable_last_detail == '0') number(report_.last_detail.get());
    else item(report_.last_detail.get());
    more(" TO %RLCT");
    area_b("IF %UCBL = 0 MOVE ");
    number(report_.control_levels.get());
    more(" TO %UCBL.");
    int16_t base = report_.controls_before.get();
    for (int k = 1; k <= report_.control_levels.get() && base + k <= controls_.count(); ++k) {
        int16_t heading = controls_.read(static_cast<int16_t>(base + k)).ch_group.get();
        if (heading <= 0 || heading > groups_.count() || groups_.read(heading).control_level.get() >= 0) continue;
        if (k > 1) {
            area_b("IF %UCBL > ");
            number(k - 1);
            more(" PERFORM %RCH");
        } else {
            area_b("PERFORM %RCH");
        }
        number(k);
        more(" THRU %RCH");
        number(k);
        more("X.");
    }
    area_b("MOVE 0 TO %UCBL.");
    repetition_restart();
}

void GeneralPhase::advance_page() {
    comment(">ADVANCE PAGE");
    paragraph("N");
    source_line();
    char device = files_.current() != 0 ? files_.rec().print_mode : '0';
    area_b("IF %RPSN NOT = 0 ");
    if (report_.page_footing_switch != '0') area_b(" PERFORM %RPF THRU %RPFX");
    area_b(" ADD 1 TO %RPCT.");
    if (report_.code_identifier == '2') {
        area_b("IF %UCPF NOT = 0");
        area_b(" MOVE 0 TO %UCPF");
        area_b(" MOVE ");
        item(report_.code_item.get());
        more(" TO CODE-VALUE IN ");
        name(report_.report_name);
        more(".");
    }
    if (report_.first_line_flag != '0') area_b("MOVE 0 TO %RFLP");
    char heading_kind = report_.report_heading_kind, page_heading = report_.page_heading_kind;
    // A report heading at the top of the first page with no page heading and
    // no FIRST DETAIL: the first body line follows the heading's last line
    // there, and line 1 on every later page.
    const bool after_heading = heading_kind == '2' && page_heading == '0' && report_.first_detail_given == '0';
    if (heading_kind != '0') {
        if (heading_kind == '2' && page_heading == '2') {
            area_b("MOVE ");
            number(report_.heading.get() - (state_char(state_at::kCompatibility) == '0' ? 1 : 0));
            more(" TO %RLCT");
        }
        area_b("IF %RPSN = 0");
        area_b(" PERFORM %RRH THRU %RRHX");
        if (heading_kind == '1') {
            more(" ADD 1 TO %RPCT.");
        } else {
            area_b("ELSE");
            if ((report_.first_detail_test != '0' && page_heading == '0') || after_heading)
                area_b(" MOVE 0 TO %RLCT");
        }
    }
    area_b("MOVE 0 TO %RPSN");
    if (heading_kind == '2' && (device == '2' || device == '5')) {
        if (device == '5') area_b("MOVE 1 TO %RLCT");
        area_b("PERFORM %RM THRU %RMX");
        report_.procedure_m_switch = '1';
    }
    more(".");
    if (page_heading != '0') area_b("PERFORM %RPH THRU %RPHX");
    if (report_.first_detail_given == '0') {
        area_b(page_heading == '0' && !after_heading ? "MOVE 1" : "ADD 1");
        more(" TO %RLCT.");
    } else if (report_.first_detail_test != '0') {
        area_b("IF %RLCT NOT < ");
        number(report_.first_detail.get());
        if (report_.page_heading_fixed == '0') area_b("AND %RPSN > 1");
        area_b(" ADD 1 TO %RLCT");
        area_b("ELSE ");
        more("MOVE ");
        number(report_.first_detail.get());
        more(" TO %RLCT.");
    } else {
        area_b("MOVE ");
        number(report_.first_detail.get());
        more(" TO %RLCT.");
    }
    if (report_.single_spacing != '0') {
        area_b("IF %RSNG NOT = 0");
        area_b(" ADD 1 %RSNG GIVING %RLCT");
        area_b(" MOVE 0 TO %RSNG.");
    }
    if (device == '5' || (device == '2' && report_.page_heading_fixed == '0')) {
        area_b("PERFORM %RM THRU %RMX");
        report_.procedure_m_switch = '1';
        more(".");
    }
    repetition_restart();
    if (report_.after_mark != '0') indicator_reset();
}

// A page advance brought by a repetition of a set: the set's later
// repetitions start from the line and first-line state of the new page (below
// the control headings %RH printed there), not from those kept before it.
void GeneralPhase::repetition_restart() {
    if (report_.repeated_group_count.get() == 0) return;
    area_b("MOVE %RLCT TO %RLSV");
    if (report_.first_line_flag != '0') area_b("MOVE %RFLP TO %RRESF");
    more(".");
}

// The group indicators that a new page sets again: one MOVE naming the
// indicator of every entry whose presence is reset at a new page.
void GeneralPhase::indicator_reset() {
    if (report_.after_mark == '1') {
        area_b(std::string("MOVE ") + zero_bytes(state_) + " TO %RGIS.");
        return;
    }
    bool written = false;
    int16_t saved = 0;
    int16_t e = report_.first_entry.get();
    for (int guard = 0; e > 0 && e <= entries_.count() && guard <= entries_.count(); ++guard) {
        EntryRecord entry = entries_.read(e);
        if (entry.level.get() == 1) saved = entry.next_sibling.get();
        if (entry.entry_code_switch == '0') {
            e = entry.next_sibling.get() != 0 ? entry.next_sibling.get() : saved;
            continue;
        }
        int32_t value = entry.condition.get();
        if (entry.condition_kind == '3' && (value / 1000) % 10 != 0) {
            if (!written) area_b("MOVE 0 TO");
            written = true;
            more(" %U");
            number(e);
            more("GII");
        }
        e = entry.next_entry.get();
    }
    if (written) more(".");
}

// Error 15 when the counters of `area` are not all zero, for a report with
// packed counters, whose zero is no zero bytes: the counters are kept in
// %RSCW, the area is reset in place to its zero image, compared with them
// and given them back.
void GeneralPhase::pending_sums_test(const std::string& area) {
    const std::string kept = "%RSCW (1:LENGTH OF " + area + ")";
    area_b("MOVE " + area + " TO " + kept);
    area_b("MOVE " + std::string(zero_bytes(state_)) + " TO " + area);
    area_b("INITIALIZE " + area + " REPLACING NUMERIC BY ZERO");
    area_b("IF " + kept + " NOT = " + area + " MOVE 15 TO %RERR END-IF");
    area_b("MOVE " + kept + " TO " + area + ".");
}

}  // namespace ybrw::general
