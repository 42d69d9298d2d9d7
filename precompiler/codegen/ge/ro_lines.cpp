// Bringing the report's line counter %RLCT to the line where a line prints:
// the page-fit test with its page advance, the LINE clause positioning
// (absolute, relative, next page, several numbers chosen by an occurrence
// index), the line advance, the fixed positions of heading and footing groups
// and the size statements of a line.
#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

// The statements performed when a group does not fit: the page advance %RN,
// or %RH when the control headings must be produced on the new page.
void ReportProcedures::page_advance_clause() {
    const ReportRecord& rr = report();
    const int16_t type = group().group_type.get();
    int32_t c = 0;
    if (rr.ch_page != '0') {
        if (type == 3) {
            c = group().control_level.get();
        } else if (type == 2) {
            c = -1 - group().control_level.get();
        }
        // %RH produces only the repeated headings at or below the level it
        // is given; a group above the highest of them (a footing of a
        // control that is itself breaking) would get no heading and so no
        // new page from it: such a group advances the page plainly.
        if (rr.page_control_level.get() > c) c = 0;
    }
    if (type == 2 && c > 0 && rr.ch_page == '2') ch.area_b("IF %UCBL = 0");
    if (c > 0) {
        ch.area_b("MOVE ");
        ch.emit_number(c);
        ch.more(" TO %UCBL");
    }
    g.control_break_advance = rr.ch_page != '0' && (type == 1 || c > 0);
    if (g.control_break_advance) page_advance_letter = 'H';
    page_advance_call();
}

void ReportProcedures::page_advance_call() {
    const int16_t type = group().group_type.get();
    if (report().code_identifier == '2' && (type == 1 || type == 2 || group().use_procedure_switch != '0'))
        ch.area_b(" MOVE 1 TO %UCPF");
    ch.area_b(" PERFORM %R");
    ch.append_joined(std::string(1, page_advance_letter));
    page_advance_letter = 'N';
}

int32_t ReportProcedures::first_number_of(const LineRecord& ln) {
    if (ln.value_count.get() == 0) return ln.line_value.get();
    return values.read(int16_t(ln.line_value.get() + 1)).value.get();
}

// The line number a page-fit test tests: the current one, or that of the
// first LINE clause at or below the current entry.
int32_t ReportProcedures::fit_line_number() {
    if (g.line_number_kind != '0') return g.line_value;
    const int16_t start = entry_number();
    const int16_t start_level = entry().level.get();
    const LineRecord kept_line = line();
    const int16_t kept_line_number = lines.current();
    int32_t found = -1;
    int16_t n = start;
    for (int guard = 0; n != 0 && guard < entries.count(); ++guard) {
        EntryRecord& e = entries.read(n);
        if (n != start && e.level.get() <= start_level) break;
        if (e.line_entry.get() != 0) {
            found = first_number_of(lines.read(e.line_entry.get()));
            break;
        }
        n = e.next_entry.get();
    }
    entries.read(start);
    lines.set_current(kept_line_number);
    line() = kept_line;
    if (found >= 0) return found;
    ch.diagnostic_at(945, uint32_t(entry().entry_line.get()));
    return 0;
}

void ReportProcedures::page_fit_test() {
    g.previous_line_level = 0;
    g.first_line_done = false;
    g.no_counter_advance = entry().no_counter_advance;
    const char mark = g.waiting_fit;
    g.waiting_fit = '0';
    if (mark == '2') {
        ch.play_piece(tcb.page_fit_text);
        return;
    }
    const int32_t l = fit_line_number();
    const char k = g.first_line_kind;
    const bool two_stage = report().ch_page == '2';
    if (k != '1' && k != '7') {
        if (k != '4') {
            fit_head();
            ch.emit_number(l);
        }
        page_advance_clause();
        ch.more(".");
        if (g.control_break_advance && two_stage) {
            fit_head();
            ch.emit_number(l);
            page_advance_call();
            ch.more(".");
        }
        return;
    }
    relative_fit_condition(l, false);
    page_advance_clause();
    // LINE NEXT PAGE has begun its page through the advance with control
    // headings: a second stage would advance once more.
    if (g.control_break_advance && two_stage && k != '7') {
        ch.more(".");
        relative_fit_condition(l, false);
        page_advance_call();
        g.control_break_advance = false;
    }
    if (g.no_counter_advance != '0') {
        ch.more(".");
    } else if (entry().subtract_advance != '0') {
        if (!g.control_break_advance) {
            ch.area_b("SUBTRACT ");
            ch.emit_number(l);
            ch.more(" FROM %RLCT");
        }
        ch.more(".");
    } else if ((k == '1' || (k == '7' && g.control_break_advance)) && l != 0) {
        if (!g.control_break_advance)
            ch.area_b("ELSE ");
        else
            ch.more(".");
        advance_by(l);
    } else if (k == '7' && g.control_break_advance) {
        // LINE NEXT PAGE through the advance with control headings: the
        // line goes below the headings that advance printed, or below the
        // last line when the break kept the page; it never prints over it.
        ch.more(".");
        advance_by(1);
    } else {
        ch.more(".");
    }
}

// The test of a relative position: does the group's last allowed line lie
// below the line counter plus the lines the group needs?
void ReportProcedures::relative_fit_condition(int32_t line_number, bool repeated_set_end) {
    const ReportRecord& rr = report();
    const GroupRecord& gr = group();
    int32_t k;
    if (repeated_set_end || (gr.complex_page_fit != '0' && gr.wrap_values != '0')) {
        k = -1;
    } else if (g.first_line_kind == '7') {
        // With control headings repeated on each page a group that is
        // produced at a control break keeps the page the break's headings
        // began. A control footing is only ever produced at a break, so
        // the test would drop its NEXT PAGE every time: it always advances.
        if (rr.ch_page != '0' && gr.group_type.get() != 3) ch.area_b("IF %RCBK = 0");
        return;
    } else {
        k = g.line_number_kind == '0' ? entry().longest_literal.get() - 1 : line_number - 1;
    }
    if (rr.variable_last_detail == '0' || gr.group_limit_given != '0') {
        fit_head();
        ch.emit_number(gr.group_limit.get() - k);
        return;
    }
    if (gr.group_type.get() == 3) {
        // A control footing ends at FOOTING: an absolute line, or the lines
        // of FOOTING PLUS after the last detail line.
        if (rr.footing_plus == '0') {
            fit_head();
            ch.emit_number(rr.footing.get() - k);
            return;
        }
        k -= rr.footing.get();
    }
    if (k == 0) {
        fit_head();
        ch.stored(rr.last_detail.get());
        return;
    }
    if (k < 0) {
        ch.area_b("ADD ");
        ch.emit_number(-k);
        ch.more(" ");
        ch.stored(rr.last_detail.get());
    } else {
        ch.area_b("SUBTRACT ");
        ch.emit_number(k);
        ch.more(" FROM ");
        ch.stored(rr.last_detail.get());
    }
    ch.more(" GIVING %UTMP");
    fit_head();
    ch.more("%UTMP");
}

// The positioning of a LINE clause: at the first number the line state; a
// clause with several numbers chosen per occurrence gets a GO TO ...
// DEPENDING ON over labels %U<e>SL<k>; a line repeated per occurrence is
// positioned once per number (the line close calls again).
void ReportProcedures::position_line() {
    LineRecord& ln = line();
    const int16_t count = ln.value_count.get();
    if (g.line_number_index == 0) {
        g.line_right_end = 0;
        g.counted_width = 0;
        g.column_mode = false;
        g.line_entry = entry_number();
        g.line_image_name = entry().data_name.get();
        g.line_level = entry().level.get();
        g.line_origin = entry().item_depth.get();
        g.first_line_kind = entry().first_line_kind;
        g.merge_state_at_first = ln.merge_state;
        if (ln.merge_state == '1' || ln.merge_state == '4') g.merge_head = g.line_entry;
        if (ln.run_time_flag == '0' && ln.direct_print == '0' && ln.clear_fields != '0') clear_fields();
        if (ln.repeat_by_occurrence != '0' && repetition().occurs_maximum.get() != 0)
            g.line_number_count = repetition().occurs_maximum.get();
        else
            g.line_number_count = count == 0 ? int16_t(1) : count;
        if (count != 0 && ln.repeat_by_occurrence == '0') {
            ch.area_b("GO TO");
            for (int k = 1; k <= count; ++k) {
                ch.more(" %U");
                ch.emit_number(g.line_entry);
                ch.more("SL");
                ch.emit_number(k);
            }
            ch.more(" DEPENDING ON ");
            if (g.occurrence_depth > 0 && g.occurrence_depth <= kStackLevels)
                ch.item(g.subscripts[size_t(g.occurrence_depth)]);
            ch.more(".");
        }
    }
    if (count == 0 || ln.repeat_by_occurrence != '0') {
        g.line_number_index = int16_t(g.line_number_index + 1);
        position_number(count == 0 ? 0 : (g.line_number_index - 1) % count + 1);
        return;
    }
    // Numbers chosen per occurrence: each number's statements, then on to the common end.
    for (int k = 1; k <= count;) {
        k += position_number(k);
        if (k <= count) {
            ch.area_b("GO TO %U");
            ch.emit_number(g.line_entry);
            ch.more("SLX.");
        }
    }
    ch.area_a("%U");
    ch.emit_number(g.line_entry);
    ch.more("SLX.");
    g.line_number_index = g.line_number_count;
}

// One number of a LINE clause (k = 0 for a clause with one number); the
// numbers it stands for (further equal numbers share its statements).
int ReportProcedures::position_number(int k) {
    int consumed = 1;
    LineRecord& ln = line();
    const int16_t count = ln.value_count.get();
    const bool per_occurrence_choice = count != 0 && ln.repeat_by_occurrence == '0';
    int32_t number = g.line_value;
    if (k > 0) {
        const LineRecord kept = ln;
        const int16_t base = kept.line_value.get();
        PositionRecord element = values.read(int16_t(base + k));
        number = element.value.get();
        g.line_number_kind = element.kind;
        if (k > 1 && !per_occurrence_choice) {
            PositionRecord first = values.read(int16_t(base + 1));
            PositionRecord previous = values.read(int16_t(base + k - 1));
            if (element.kind != '1' && first.kind != '1' && entry().condition_kind == '0' && kept.wrap_step.get() == 0) {
                number -= previous.value.get();
                g.line_number_kind = '1';
                g.first_line_kind = '1';
            }
        }
        const char first_state = g.merge_state_at_first;
        char state_now = first_state;
        if (first_state == '4') state_now = k == 1 ? '1' : (k == count ? '3' : '2');
        if (first_state == '1' && k > 1) state_now = '2';
        if (first_state == '3' && k < count) state_now = '2';
        line().merge_state = state_now;
        if (per_occurrence_choice) {
            PositionRecord current = element;
            for (int label = k;; ++label) {
                ch.area_a("%U");
                ch.emit_number(g.line_entry);
                ch.more("SL");
                ch.emit_number(label);
                ch.more(".");
                if (current.place == '3' || label >= count) break;
                PositionRecord next = values.read(int16_t(base + label + 1));
                if (next.kind != element.kind || next.value.get() != element.value.get()) break;
                current = next;
                ++consumed;
            }
        }
    }
    g.line_value = number;
    if (g.line_number_kind == '3') {
        ch.area_b("IF %RPSN NOT < ");
        ch.emit_number(number);
        ch.more(" MOVE 5 TO %RERR.");
    }
    if (line().wrap_step.get() != 0) {
        auto wrap_value = [&](int32_t v) {
            if ((v >> 16) == 0)
                ch.emit_number(v);
            else
                ch.stored(v);
        };
        ch.area_b("MOVE ");
        ch.emit_number(line().wrap_step.get());
        ch.more(" TO %UOFN");
        ch.area_b("MOVE ");
        wrap_value(line().wrap_after.get());
        ch.more(" TO %UECN");
        ch.area_b("MOVE ");
        wrap_value(line().wrap_to.get());
        ch.more(" TO %USCN.");
    }
    if (line().merge_state == '2' || line().merge_state == '3') {
        g.pending_advance += number;
        return consumed;
    }
    if (g.waiting_fit != '0') page_fit_test();
    line_advance(number);
    size_statements();
    return consumed;
}

// The %RLCT statements of one line number n.
void ReportProcedures::line_advance(int32_t n) {
    const ReportRecord& rr = report();
    const int16_t type = group().group_type.get();
    const bool device5 = file().print_mode == '5';
    if (g.capture_requested) tcb.line_capture_text.set(ch.begin_capture(tcb.line_capture_text.get()));
    const char kind = g.line_number_kind;
    bool absolute_move = false;
    if (kind != '1') {
        // The first line of a body group marks the page as begun (1) unless
        // a group has already ended on it (2): JUST AFTER NEW PAGE reads
        // that state in every group, not only in one placed by a complex
        // page-fit test.
        if (type < 4 && rr.first_line_flag != '0' && !g.first_line_done)
            ch.area_b("IF %RFLP = 0 MOVE 1 TO %RFLP END-IF");
        const int terms = line().vertical_step_depth - '0';
        if (terms > 0 && terms <= 9) {
            ch.area_b("ADD ");
            ch.emit_number(n);
            for (int k = 1; k <= terms; ++k) {
                ch.more(" %ULMD");
                ch.emit_number(k);
            }
            ch.more(" GIVING %RLCT");
            if (device5) positioning_call();
            ch.more(".");
        } else {
            move_to_line(n);
        }
        absolute_move = true;
    } else if (g.first_line_done) {
        relative_step(n);
    } else if (type <= 3) {
        if (g.no_counter_advance != '0') {
            ch.area_b("IF %RFLP = 0");
            ch.area_b(" MOVE 1 TO %RFLP");
            if (n > 0) lower_anchors(n);
            if (n != 0) {
                ch.more(" ELSE");
                relative_step(n);
            } else {
                ch.more(".");
            }
        } else {
            if (rr.first_line_flag != '0') ch.area_b("IF %RFLP = 0 MOVE 1 TO %RFLP END-IF.");
            if (g.occurrence_depth > g.pending_fit_depth || rr.page_limit.get() == 0) relative_step(n);
        }
    } else if (rr.page_limit.get() != 0 && !g.first_line_positioned) {
        const int32_t heading_move = rr.heading.get() + n - (opt.compatibility != '0' ? 0 : 1);
        // A page footing follows FOOTING: an absolute line, or the lines
        // of FOOTING PLUS after the last detail line.
        auto as_pf = [&] {
            if (rr.variable_last_detail != '0' && rr.footing_plus != '0')
                move_to_last_detail_plus(n + rr.footing.get());
            else
                move_to_line(rr.footing.get() + n + (opt.compatibility != '0' ? 1 : 0));
        };
        if (type == 6) {
            move_to_line(heading_move);
        } else if (type == 7) {
            if (rr.report_footing_kind == '1')
                move_to_line(heading_move);
            else if (rr.page_footing_switch != '0')
                relative_step(n);
            else
                as_pf();
        } else if (type == 5) {
            as_pf();
        } else if (rr.report_heading_kind == '2') {
            relative_step(n);
        } else {
            move_to_line(heading_move);
        }
        g.first_line_positioned = true;
        absolute_move = true;
    } else {
        relative_step(n);
    }
    if (absolute_move) {
        if (kind == '4' && type > 3) {
            ch.area_b("MOVE 0 TO %RPSN");
            if (device5) positioning_call();
            ch.more(".");
        }
        if (file().print_mode == '2' && (kind == '4' || g.previous_line_level == 0) && !(n == 1 && kind >= '2' && kind <= '6')) {
            const bool call = type == 4 || (type < 4 && rr.first_detail_test != '0' && kind != '1') ||
                              (type == 6 && rr.page_limit.get() != 0) || (type == 7 && rr.report_footing_kind == '1');
            if (call) {
                positioning_call();
                ch.more(".");
            }
        }
    }
    if (g.capture_requested) {
        ch.call(ybstm::kIssueDiagnostic);
        const int32_t next_piece = ch.number();
        ch.end_capture();
        tcb.line_capture_text.set(next_piece);
        g.capture_requested = false;
    }
}

// The first line of a page prints where the page begins, without its
// advance n: the loops down the page around it count their next
// occurrence's start from n lines higher, so that it stands STEP lines
// below this one, and the line printed moves the line counter off the
// start (the loop sees the occurrence as printed).
void ReportProcedures::lower_anchors(int32_t n) {
    const int open = std::min(g.open_loops, kStackLevels);
    for (int k = 0; k < open; ++k) {
        const Level& l = g.levels[size_t(k)];
        if (l.kind != '0' || l.anchor == 0) continue;
        ch.area_b(" SUBTRACT ");
        ch.emit_number(n);
        ch.more(" FROM %UCSV");
        ch.emit_number(l.anchor);
    }
}

void ReportProcedures::relative_step(int32_t n) {
    if (n < 0) {
        ch.area_b("SUBTRACT ");
        ch.emit_number(-n);
        ch.more(" FROM %RLCT.");
    } else if (n > 0) {
        advance_by(n);
    }
}

void ReportProcedures::move_to_line(int32_t n) {
    ch.area_b("MOVE ");
    ch.emit_number(n);
    ch.more(" TO %RLCT");
    if (file().print_mode == '5' && n != 1) positioning_call();
    ch.more(".");
}

void ReportProcedures::advance_by(int32_t n) {
    ch.area_b("ADD ");
    ch.emit_number(n);
    ch.more(" TO %RLCT");
    if (file().print_mode == '5' && n > 3) positioning_call();
    ch.more(".");
}

void ReportProcedures::move_to_last_detail_plus(int32_t n) {
    ch.area_b("ADD ");
    ch.stored(report().last_detail.get());
    ch.more(" ");
    ch.emit_number(n);
    ch.more(" GIVING %RLCT");
    if (file().print_mode == '5') positioning_call();
    ch.more(".");
}

// The fixed first position of a heading or footing group.
void ReportProcedures::fixed_group_position() {
    const ReportRecord& rr = report();
    const int16_t type = group().group_type.get();
    if (type == 6) {
        move_to_line(rr.heading.get() - 1);
    } else if (type == 4) {
        if (rr.report_heading_kind == '2') {
            ch.area_b("IF %RLCT > ");
            ch.emit_number(rr.first_detail.get() - 1);
        }
        move_to_line(rr.heading.get() - 1);
    } else if (type == 7 && (rr.report_footing_kind == '1' || rr.page_footing_switch != '0')) {
        // positioned by the page advance
    } else if (rr.variable_last_detail == '0' || rr.footing_plus == '0') {
        move_to_line(rr.footing.get());
    } else if (rr.footing.get() != 0) {
        move_to_last_detail_plus(rr.footing.get());
    } else {
        ch.area_b("MOVE ");
        ch.stored(rr.last_detail.get());
        ch.more(" TO %RLCT");
        if (file().print_mode == '5') positioning_call();
        ch.more(".");
    }
    g.first_line_positioned = true;
}

// The record size statements of a positioned line.
void ReportProcedures::size_statements() {
    const LineRecord& ln = line();
    if (ln.region_kind == '1') return;
    const bool repeated_set = group().repeated_width.get() != 0;
    if (!repeated_set && report().report_mode != '0') {
        if (ln.region_kind == '0') {
            ch.area_b("MOVE ");
            ch.emit_number(ln.line_data_width.get());
            ch.more(" TO %UBYC.");
        }
        return;
    }
    if (!repeated_set && file().print_mode != '0') return;
    if (ln.direct_print != '0' && ln.line_data_width.get() < tcb.line_buffer_width.get()) {
        const bool plain_file = file().print_mode == '0' && file().print_call_text.get() == 0;
        ch.area_b("MOVE ");
        ch.emit_number(ln.line_data_width.get() + (plain_file ? 1 : 0));
        ch.more(" TO %RLSZ");
        if (ln.line_spacing_flag != '0') {
            ch.more(" MOVE ");
            ch.emit_number(ln.highest_column.get());
            ch.more(" TO %RHDP");
        }
        ch.more(".");
    }
}

}  // namespace ybrw::codegen::ro
