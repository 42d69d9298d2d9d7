// Group items and their level contexts: opening an item (the outer context
// saved on the group level stack), adding each entry's extent to the context
// of the item that holds it (lines between lines, columns inside a line), and
// closing an item, which gives its size, position, line count and page-fit
// marks and adds it to the outer context.
#include <algorithm>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {

Phase::Repeat Phase::repeat_of(const EntryRecord& e) {
    Repeat r;
    int16_t link = e.repetition_entry.get();
    if (link <= 0 || link > repetitions.count()) return r;
    const RepetitionRecord& rec = repetitions.read(link);
    r.occurs = rec.occurs_maximum.get();
    r.depending = rec.depending_item.get() != 0;
    r.minimum = r.depending ? rec.occurs_minimum.get() : r.occurs;
    r.step = rec.step.get();
    return r;
}

void Phase::open_group_item(EntryRecord& e, int16_t entry_no) {
    if (saved_contexts >= kSavedContextLimit) ch.diagnostic(203);
    LevelContext outer = ctx;
    if (ctx.level != 0) push_context();
    ctx = LevelContext{};
    if (e.line_entry.get() == 0 && outer.level != 0) {
        ctx.start = ctx.end = ctx.fixed_end = outer.fixed_end;
        ctx.variable = outer.variable;
        ctx.column_offset = outer.column_offset;
        if (outer.end != outer.fixed_end) ctx.moved = '1';
        // An item that starts after a conditional or DEPENDING entry of its
        // line starts at a column known only at run time: so do its
        // relative fields until an absolute one places them again.
        if (gw.open_line_level != 0 && (outer.end != outer.fixed_end || outer.floating != '0')) ctx.floating = '1';
        // Once a line's positions are known only at run time, so are those
        // of the fields of every item opened on it after that point.
        if (gw.open_line_level != 0) ctx.run_time_positions = outer.run_time_positions;
    }
    ctx.repetition_mark = outer.repetition_mark;
    if (e.sign != '0') {
        ctx.sign_kind = e.sign;
        ctx.leading_sign = e.leading_sign;
        ctx.trailing_sign = e.trailing_sign;
        if (flagging_above('0')) ch.diagnostic(191, "GROUP-LEVEL SIGN", "ZEL");
    } else {
        ctx.sign_kind = outer.sign_kind;
        ctx.leading_sign = outer.leading_sign;
        ctx.trailing_sign = outer.trailing_sign;
    }
    if (ew.blank_when_zero_pending) {
        ctx.blank_when_zero = '1';
        if (flagging_above('0')) ch.diagnostic(191, "GROUP-LEVEL B.W.Z.", "ZEL");
    } else {
        ctx.blank_when_zero = outer.blank_when_zero;
    }
    ctx.enclosing = e.display1 != '0' ? '1' : outer.enclosing;
    ctx.page_state = e.condition_kind == '3' ? '1' : outer.page_state;

    bool conditional = e.condition_kind != '0' && e.level.get() > 1;
    if (conditional || (ew.has_repetition && ew.depending && ew.occurs_minimum == 0)) ctx.repetition_mark = '1';
    ctx.level = e.level.get();
    ctx.next_level = e.next_level.get();
    ctx.entry = entry_no;
    ctx.conditional_level = conditional ? e.level.get() : outer.conditional_level;
    ctx.depending_level = ew.has_repetition && ew.depending ? e.level.get() : outer.depending_level;
    ctx.column_kind_copy = e.column_kind;
    if (e.multiple_page == '1') gw.line_size_level = e.level.get();
    // A styled item gets its begin codes; the carrier of a generated style
    // group has them already.
    const bool carrier = e.level.get() == 1 && group.group_type.get() >= kSH;
    if (e.style_entry.get() != 0 && e.implicit_entry_kind == '0' && !carrier) begin_item_codes(e);
}

void Phase::accumulate(int32_t end, int32_t used_end, int32_t trailing, bool absolute, bool fixed,
                       const Repeat& rep) {
    // The entry's own size slack counts once it is placed: an absolute
    // entry first takes the slack of the fields before it into its column.
    const int32_t own_slack = fixed ? trailing : 0;
    if (rep.occurs > 0) {
        int32_t n = rep.occurs, m = rep.minimum;
        if (rep.step == 0) {
            trailing += (n - m) * used_end;
            end *= n;
            used_end *= m;
        } else {
            end += (n - 1) * rep.step;
            used_end += (m - 1) * rep.step;
            trailing += (n - m) * rep.step;
        }
    }
    if (!absolute) {
        ctx.end = width16(ctx.end + end);
        if (fixed)
            ctx.fixed_end = width16(ctx.fixed_end + used_end);
        else
            trailing = std::max(trailing, end);
    } else {
        if (end > ctx.end) {
            if (!fixed) trailing = std::max(trailing, end - ctx.end);
            ctx.end = width16(end);
        }
        if (fixed && used_end > ctx.fixed_end) {
            // The slack of the always-printed fields before an absolute
            // field lies in front of its column: only the part that may
            // reach past it still widens the line.
            ctx.slack_total = width16(std::max<int32_t>(ctx.fixed_end + ctx.slack_total - used_end, 0));
            ctx.fixed_end = width16(used_end);
            ctx.variable = 0;
        }
    }
    ctx.slack_total = width16(ctx.slack_total + own_slack);
    if (trailing > ctx.variable) ctx.variable = width16(trailing);
    ctx.spacing_total = width16(ctx.spacing_total + ew.spacing * std::max<int32_t>(rep.occurs, 1));
    ew.spacing = 0;
}

// The field spacing allowance of a field: the columns between it and what
// stands before it, from the spacing threshold on, less the report's
// spacing digit.
void Phase::spacing_allowance(const EntryRecord& e) {
    int32_t distance = e.column_kind == '1' ? e.column.get() - 1 : ew.computed_column - 1 - ctx.end;
    if (distance < tcb.dialect_limit.get()) return;
    const int32_t step = tcb.default10.get();
    int32_t allowance = -(report.report_mode_digit >= '0' && report.report_mode_digit <= '9' ? report.report_mode_digit - '0' : 0);
    if (step > 0)
        while (distance > step) {
            distance -= step;
            allowance += step;
        }
    ew.spacing = int16_t(allowance + distance);
}

void Phase::add_to_context(EntryRecord& e, bool group_item) {
    if (ctx.level == 0) return;
    const Repeat rep = group_item ? repeat_of(e) : Repeat{ew.occurs, ew.occurs_minimum, ew.step, ew.depending};
    const bool fixed = e.conditional_entry == '0' && !rep.depending;
    if (gw.open_line_level != 0) {
        // Shift characters and printer codes are bytes of the line that take
        // no print column: they move the fields' record offsets, not their
        // columns, and their own width counts no column.
        const int16_t enclosing = group_item ? gw.closed_enclosing : ew.enclosing_width;
        const int32_t uncounted = group_item ? 0 : enclosing;
        // A double-byte field of n characters takes n print columns and 2n
        // bytes (the report data declares it X(2n), the group procedures
        // count its n further bytes as uncounted ones): its n further bytes
        // move the record offsets of what follows it.
        const int16_t moved = int16_t(enclosing + (!group_item && e.display1 != '0' ? e.longest_literal.get() : 0));
        if (moved != 0) {
            ctx.column_offset = width16(ctx.column_offset + moved * std::max<int32_t>(rep.occurs, 1));
            // A closed item whose own codes are conditional (a STYLE with
            // WHEN or UNLESS) leaves a varying count of bytes too, though
            // the item itself is always printed.
            const bool same_bytes = fixed && rep.minimum >= rep.occurs &&
                                    ctx.conditional_level <= gw.open_line_level &&
                                    ctx.depending_level <= gw.open_line_level &&
                                    !(group_item && gw.closed_varying_bytes);
            if (!same_bytes) {
                ctx.varying_bytes = '1';
                // The group procedures then keep the uncounted bytes placed
                // so far in %UFCT, beside COLUMN-COUNTER.
                LineRecord& line = lines.read(gw.line_number);
                run_time_line_positions(line);
                if (line.counted_fields == '0') line.counted_fields = '1';
                if (line.region_kind == '0') line.region_kind = '2';
                lines.write_back();
            }
        }
        if (!group_item && (e.picture.get() != 0 || e.content_kind != '0')) ctx.printable = '1';
        if (!group_item && e.column_kind != '0' && tcb.dialect_level1 > '1' && file.page_buffer_kind == '0')
            spacing_allowance(e);
        if (group_item && e.empty_group == '0') ctx.printable = '1';
        if (e.column_kind == '1') {
            int32_t column = group_item ? 1 : e.column.get();
            int32_t end = column - 1 + e.longest_literal.get() - uncounted;
            int32_t used = column - 1 + e.shortest_literal.get() - uncounted;
            accumulate(end, used, group_item ? gw.closed_slack : ew.slack, false, fixed, rep);
        } else if (e.column_kind != '0') {
            ctx.floating = '0';
            int32_t start = (group_item ? e.column.get() : ew.computed_column) - 1;
            if (ctx.first_child_kind == '0' || (ctx.first_child_kind != '1' && start < ctx.start)) {
                ctx.start = int16_t(std::max<int32_t>(start, 0));
            } else if (ctx.first_child_kind == '1' && ctx.moved == '0') {
                ctx.first_child_kind = '2';
                if (start < ctx.end) ctx.start = int16_t(std::max<int32_t>(ctx.start - (ctx.end - start), 0));
            }
            int32_t gap = start - ctx.fixed_end - (fixed ? ctx.variable : 0);
            LineRecord& line = lines.read(gw.line_number);
            if (gap < 0) {
                ch.set_line_from_record(e.entry_line.bytes);
                ch.diagnostic(250);
                line.line_spacing_flag = '0';
            } else if (start < ctx.end) {
                gw.overlap = true;
                line.line_spacing_flag = '0';
                e.column_kind = '3';
            }
            lines.write_back();
            accumulate(start + e.longest_literal.get() - uncounted, start + e.shortest_literal.get() - uncounted,
                       group_item ? gw.closed_slack : ew.slack, true, fixed, rep);
        }
        if (rep.step > e.longest_literal.get())
            gw.repetition_end = std::max(gw.repetition_end, width16(ctx.end + rep.step - e.longest_literal.get()));
        if (ctx.end > report.line_limit.get()) e.beyond_limit = '1';
    } else {
        // Between lines a DEPENDING repetition still prints its minimum
        // occurrences: they count in the fixed end, the rest is trailing.
        const bool fixed = e.conditional_entry == '0';
        ctx.data_size += e.fixed_offset.get() * std::max<int32_t>(rep.occurs, 1);
        if (e.line_entry.get() == 0) {
            if (ctx.first_line_kind == '0') ctx.first_line_kind = e.first_line_kind;
            if (e.implicit_entry_kind == '0')
                accumulate(e.longest_literal.get(), e.shortest_literal.get(), 0, false, fixed, rep);
        } else {
            const LineRecord& line = lines.read(e.line_entry.get());
            char kind = line.line_kind;
            if (gw.first_line_next_page && !gw.first_line_added) kind = '7';
            gw.first_line_added = true;
            if ((kind == '2' || kind == '4') && ctx.end != ctx.fixed_end) kind = '5';
            int32_t position = line_position(line);
            bool absolute = !(kind == '1' || kind == '7');
            if (absolute && position - 1 < ctx.start) ctx.start = int16_t(std::max<int32_t>(position - 1, 0));
            if (ctx.first_line_kind == '0') {
                ctx.first_line_kind = kind;
            } else if ((ctx.first_line_kind == '1' || ctx.first_line_kind == '7') && kind >= '2' && kind <= '6') {
                int type = group.group_type.get();
                if (type == kPH || type == kPF || gw.line_size_level != 0) {
                    ch.diagnostic(61);
                    ctx.first_line_kind = kind;
                }
            }
            accumulate(position, position, 0, absolute, fixed, rep);
        }
    }
    if (ctx.first_child_kind == '0' && e.column_kind != '0') ctx.first_child_kind = e.column_kind;
    if (ctx.start > ctx.end) ctx.start = ctx.end;
    if (ctx.fixed_end + ctx.variable > ctx.end) ctx.variable = int16_t(std::max(ctx.end - ctx.fixed_end, 0));
    if (e.reset_mark == '1') ctx.holds_sums = '1';
    if (e.entry_code_switch != '0') ctx.code_switch = '1';
}

// Where a line ends in its group: its line value, or for a clause with
// several numbers the largest absolute number plus the relative ones.
int32_t Phase::line_position(const LineRecord& line) {
    const int16_t count = line.value_count.get();
    if (count == 0) return line.line_value.get();
    int32_t absolute = 0, relative = 0;
    for (int16_t k = 1; k <= count; ++k) {
        const PositionRecord& element = positions.read(int16_t(line.line_value.get() + k));
        if (element.kind == '1' || element.kind == '7')
            relative += element.value.get();
        else
            absolute = std::max(absolute, element.value.get());
    }
    return absolute + relative;
}

// A line of a body group that may advance the page inside (MULTIPLE PAGE,
// NEXT PAGE on a later line) is tested for fit on its own: the group's
// fixed-line marks that would spare it are cleared by every line tested.
void Phase::line_page_fit_mark(EntryRecord& e) {
    const int type = group.group_type.get();
    if (type < kDE || type > kCF || group.inner_page_advance == '0' || gw.line_size_level != 0 ||
        e.page_fit_mark != '0')
        return;
    e.page_fit_mark = '1';
    if (ctx.end != ctx.fixed_end || group.repeated_width.get() != 0) {
        e.no_counter_advance = '1';
        report.first_line_flag = '1';
    }
}

void Phase::close_group_item(int16_t entry_no) {
    EntryRecord e = entries.read(entry_no);
    if (gw.line_size_level == e.level.get()) gw.line_size_level = 0;
    const Repeat rep = repeat_of(e);
    if (rep.depending && ctx.line_count > 0) ctx.page_fit[1] = '1';
    if (e.entry_code_switch == '0') e.entry_code_switch = ctx.code_switch;

    e.longest_literal.set(width16(ctx.end - ctx.start));
    e.shortest_literal.set(width16(ctx.fixed_end - ctx.start));
    gw.closed_slack = ctx.variable;
    gw.closed_enclosing = ctx.column_offset;
    gw.closed_varying_bytes = ctx.varying_bytes != '0';
    if (ctx.printable == '0') e.empty_group = '1';
    if (e.line_entry.get() == 0 && e.shortest_literal.get() < e.longest_literal.get()) e.variable_size = '1';

    const bool holds_line = e.line_entry.get() != 0 && gw.open_line_level == e.level.get();
    if (e.line_entry.get() == 0) {
        if (gw.open_line_level == 0)
            e.fixed_offset.set(ctx.data_size);
        else
            e.column.set(int16_t(ctx.start + 1));
    }
    if (ctx.holds_sums == '1') e.reset_mark = '1';
    if (e.column_kind == '0') e.column_kind = ctx.first_child_kind;

    int16_t count = ctx.line_count;
    if (holds_line) {
        close_line(e, true);
        count = 1;
    }
    if (rep.occurs > 0) count = width16(count * rep.occurs);
    const bool had_lines = ctx.line_count > 0 || holds_line;
    if (had_lines) {
        // An item that holds its own line took that line's kind as it
        // closed the line; its context counts no lines of its own.
        if (ctx.line_count > 0) e.first_line_kind = ctx.first_line_kind;
        e.subtract_advance = ctx.page_fit[2];
    }
    int type = group.group_type.get();
    if (type >= kDE && type <= kCF && report.page_limit.get() != 0 && e.multiple_page == '1' && had_lines) {
        e.page_fit_mark = '1';
        if (ctx.end != ctx.fixed_end || group.repeated_width.get() != 0) {
            e.no_counter_advance = '1';
            report.first_line_flag = '1';
        }
        char k = e.first_line_kind;
        if (k == '5' || (k == '1' && ctx.page_fit[1] != '0') || (k == '7' && ctx.page_fit[0] != '0')) {
            e.page_fit_mark = '2';
            group.complex_page_fit = report.page_fit_needed = tcb.page_fit_phase_flag = '1';
            // A first line on the next page under a condition: whether the
            // page advanced is known only at run time, so the group's first
            // printed line, whichever it is, goes by the first-line flag (at
            // the top of a new page it stays, else it steps), and the lines
            // after it step from it.
            if (k == '7') {
                e.no_counter_advance = '1';
                report.first_line_flag = '1';
            }
            // The lines of a WRAP group are counted only as they are built:
            // the group is printed through the waiting area, once.
            if (group.wrap_values != '0' && group.repeated_count.get() == 0) {
                group.repeated_count.set(1);
                group.repeated_width.set(-1);
                tcb.repeat_request_flag = report.first_line_flag = '1';
                // The waiting lines print through the common line buffer,
                // also those with a record of their own (named fields):
                // it holds a whole line, as for a REPEATED group.
                if (report.line_limit.get() > tcb.line_buffer_width.get())
                    tcb.line_buffer_width.set(report.line_limit.get());
            }
        }
    }
    close_repetition_level(e);

    LevelContext inner = ctx;
    if (saved_contexts > 0) {
        pop_context();
        if (gw.open_line_level != 0) {
            gw.closed_enclosing = int16_t(gw.closed_enclosing - ctx.column_offset);
            if (rep.occurs > 0 && e.repetition_entry.get() > 0) {
                RepetitionRecord& r = repetitions.read(e.repetition_entry.get());
                // Each occurrence's bytes are its STEP plus its uncounted ones.
                if (gw.closed_enclosing != 0) r.step_extra.set(gw.closed_enclosing);
                // On a line placed at run time each occurrence starts STEP
                // columns after the one before it (a column offset kept by
                // the group procedure), its bytes after all uncounted ones.
                const bool run_time = lines.read(gw.line_number).run_time_flag != '0';
                // Without a STEP, occurrences of a relative column follow
                // each other at the width of one.
                if (run_time && (rep.step != 0 || e.column_kind == '1')) {
                    r.variable_step = '1';
                    const char depth = char('1' + std::min<int>(gw.repetition_depth, 8));
                    if (tcb.horizontal_repetition_depth < depth) tcb.horizontal_repetition_depth = depth;
                }
                repetitions.write_back();
            }
        }
        // An EDI repetition whose last separator drops out (complex fit
        // from its close) ends where the run puts it: it keeps no fixed
        // place, and the fields after it are placed at run time. Nor does
        // an EDI item after a conditional one (the line's end is past its
        // fixed end): that one may be absent with its separator.
        const bool edi_moved = edi_report() && (e.complex_fit != '0' || ctx.end != ctx.fixed_end);
        if (gw.open_line_level != 0 && ctx.run_time_positions == '0' && inner.has_fixed_offsets == '1' &&
            !edi_moved)
            // The group starts past the codes before it, not past its own.
            e.fixed_offset.set(inner.start + 1 + ctx.column_offset);
        if (holds_line) line_page_fit_mark(e);
        if (ctx.line_count == 0) {
            ctx.page_fit[0] = inner.page_fit[0];
            ctx.page_fit[2] = inner.page_fit[2];
        }
        if (inner.page_fit[1] != '0') ctx.page_fit[1] = '1';
        if (gw.open_line_level != 0) ctx.spacing_total = width16(ctx.spacing_total + inner.spacing_total);
        ctx.line_count = width16(ctx.line_count + count);
        if (inner.first_line_kind != '0' && ctx.first_line_kind == '0') ctx.first_line_kind = inner.first_line_kind;
        line_entry_step(e, entry_no, count);
        e.parent_entry.set(ctx.entry);
        add_to_context(e, true);
    } else {
        if (had_lines) {
            group.end_line.set(inner.end);
            if (e.condition_kind == '0' && !gw.conditional_items) {
                group.fixed_end.set(inner.fixed_end);
                group.variable_lines.set(inner.variable);
            }
        }
        ctx = LevelContext{};
        group.line_count.set(count);
        group.first_line_kind = inner.first_line_kind;
        group.fixed_position = inner.page_fit[0];
        group.positioning_switch = inner.page_fit[2];
    }
    if (gw.next_level > 1 || e.level.get() == 1) e.next_sibling.set(gw.next_entry);
    gw.next_page = false;
    entries.read(entry_no) = e;
    entries.write_back();
}

}  // namespace ybrw::layout
