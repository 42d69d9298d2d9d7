// Print lines: the LINE clause of an entry (NEXT PAGE forms, order against
// the group's earlier lines), opening the line for its fields, the line-entry
// step of each field, closing the line (widths, flags, extents), the empty
// line of a COLUMN without LINE, the split of an entry that carries both a
// LINE and a field, the older dialect's chain of fields taken into a line,
// and the check of a list of LINE numbers.
#include <algorithm>
#include <cstring>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {
namespace {

bool absolute_kind(char k) { return k == '2' || k == '3' || k == '4'; }

}  // namespace

void Phase::new_empty_line(EntryRecord& e) {
    LineRecord& line = lines.rec();
    std::memset(&line, 0, sizeof line);
    std::memset(reinterpret_cast<unsigned char*>(&line) + kLineZeroedLength, '0', sizeof line - kLineZeroedLength);
    line.line_kind = '1';
    e.line_entry.set(lines.append());
}

void Phase::line_step(EntryRecord& e, int16_t entry_no) {
    if (compatibility() && e.next_level.get() <= e.level.get()) take_following_entries(e, entry_no, e.next_entry.get());
    if (e.column.get() != 0 || e.content_kind != '0' || e.picture.get() != 0) split_line_entry(e, entry_no);

    LineRecord line = lines.read(e.line_entry.get());
    line.line_owner.set(entry_no);
    gw.columns_on_line = 0;
    gw.named_field = gw.overlap = false;
    gw.line_number = e.line_entry.get();

    const bool list = line.value_count.get() != 0;
    char kind = line.line_kind;
    int32_t value = line.line_value.get();
    if (list) {
        const PositionRecord& first = positions.read(int16_t(line.line_value.get() + 1));
        kind = first.kind;
        value = first.value.get();
    }
    const char given_kind = kind;
    const int32_t given_value = value;
    const int type = group.group_type.get();
    auto next_page_check = [&] {
        if (flagging_above('0')) ch.diagnostic(191, "NEXT PAGE NOT FIRST LINE", "ZEL");
        group.inner_page_advance = '1';
    };
    if (kind == '7') {
        kind = '1';
        if (compatibility()) value = 0;
        if (!gw.line_closed) {
            gw.next_page = gw.first_line_next_page = true;
        } else if (type >= kRH) {
            value = report.heading.get();
            kind = '4';
            next_page_check();
        } else if (group.inner_page_advance == '0') {
            ch.diagnostic(59);
        } else {
            gw.next_page = true;
        }
    } else if (kind == '4' && gw.line_closed && group.inner_page_advance == '0') {
        if (type >= kRH) {
            next_page_check();
        } else {
            ch.diagnostic(59);
            kind = '2';
        }
    }
    if (!gw.line_closed) {
        if (kind == '4' && (type == kPH || type == kPF || type == kRH)) ch.diagnostic(90);
        // A control heading repeated on each page is printed by the page
        // advance itself, beneath the page heading: a page advance of its own
        // on its first line has no page to begin.
        if (given_kind == '7' && type == kCH && group.control_level.get() < 0) ch.diagnostic(397);
        group.first_line_value.set(int16_t(value));
    } else if (kind != '1' && kind != '4') {
        int32_t last = ctx.fixed_end;
        if (e.condition_kind == '0' && ctx.conditional_level == 0) last += ctx.variable;
        if (value <= last) {
            ch.diagnostic(258);
            make_line_plus_one(line);
            kind = '1';
            value = 1;
        } else if (value <= ctx.end) {
            kind = '3';
            gw.kind3 = true;
        }
    }
    // A list's own kind is its first number's: a new page asked for by the
    // clause (LINES 5 7 ON NEXT PAGE) is taken before the first number.
    if (list) line.line_kind = kind;
    if (kind != given_kind || value != given_value) {
        if (list) {
            PositionRecord& first = positions.read(int16_t(line.line_value.get() + 1));
            first.kind = kind;
            first.value.set(value);
            positions.write_back();
        } else {
            line.line_kind = kind;
            line.line_value.set(int16_t(value));
        }
    }
    if (list) {
        check_line_list(line);
        if (e.next_level.get() <= e.level.get() && e.column.get() == 0) ch.diagnostic(301);
        if (ew.has_repetition && ew.occurs != 0) ch.diagnostic(303);
    }
    lines.read(e.line_entry.get()) = line;
    lines.write_back();
}

void Phase::line_preparation(EntryRecord& e) {
    LineRecord& line = lines.read(e.line_entry.get());
    if (line.value_count.get() != 0 || (ew.has_repetition && ew.occurs > 1)) line.repeat_by_occurrence = '2';
    gw.line_source = e.entry_line.get();
    if (line.line_kind == '2' && line.value_count.get() == 0 && ctx.line_count > 0 && ctx.end == ctx.fixed_end &&
        e.conditional_entry == '0' && !(ew.has_repetition && ew.depending) && ctx.first_child_kind != '1' &&
        saved_contexts == gw.line_stack_depth) {
        line.line_kind = '1';
        line.line_value.set(int16_t(line.line_value.get() - ctx.end));
    }
    gw.open_line_level = e.level.get();
    gw.repetition_end = 0;
    gw.line_escape_mode = '0';
    gw.line_stack_depth = saved_contexts;
    gw.line_number = e.line_entry.get();
    e.column_kind = line.line_kind;
    if (tcb.dialect_level1 > '1' && file.page_buffer_kind == '0') line.line_spacing_flag = '1';
    lines.write_back();
}

void Phase::line_entry_step(EntryRecord& e, int16_t entry_no, int16_t lines_held) {
    check_step_size(e);
    // A line size (MULTIPLE PAGE or NO MULTIPLE PAGE) below the 01 entry
    // keeps an item of several lines on one page; it means nothing in a
    // group that never advances the page inside, inside a line or on less
    // than two lines.
    if (e.level.get() > 1 && e.multiple_page != '0' &&
        (group.inner_page_advance == '0' || gw.open_line_level != 0 || lines_held < 2)) {
        // A group item is checked as it closes, after its subordinates.
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(351);
        e.multiple_page = '0';
        e.page_fit_mark = '0';
    }
    if (gw.open_line_level == 0) return;
    const bool elementary = e.next_level.get() <= e.level.get() || entry_no != ctx.entry;
    LineRecord& line = lines.read(gw.line_number);
    if (e.overflow_flag != '0') line.run_time_flag = '1';
    if (e.longest_literal.get() > 0 &&
        (e.run_time_width != '0' || e.fixed_offset.get() == 0 || e.variable_size != '0')) {
        run_time_line_positions(line);
        // Complex fit mark: the group procedures place this field at the
        // column counter, which then follows the fields before it, present
        // or not.
        e.complex_fit = '1';
        if (line.region_kind == '0') line.region_kind = '2';
    }
    if (e.run_time_width != '0') line.line_spacing_flag = '0';

    // The last field of the line: an elementary field is tested by its own
    // next level, a group item by the level of the entry after it.
    int16_t following = elementary && e.next_level.get() <= e.level.get() ? e.next_level.get() : gw.next_level;
    if (following <= gw.open_line_level) e.last_in_line = '1';
    if (e.last_in_line == '1' && e.next_level.get() <= e.level.get() && record_width_field(e)) {
        line.repetition_fit = '1';
        line.line_spacing_flag = '0';
    }
    const bool record_width_last = e.last_in_line == '1' && line.repetition_fit == '1';

    if (e.column_kind != '0' && e.fixed_offset.get() == 0) {
        line.run_time_flag = '1';
        lines.write_back();
        return;
    }
    const bool depending = ew.has_repetition && ew.depending;
    const bool optional = (e.condition_kind != '0' && e.condition_kind != '8') || depending ||
                          (e.run_time_width != '0' && e.variable_size != '0' && !ew.has_repetition);
    // An entry with neither picture nor content gets no field of the record
    // (it prints blanks), so it leaves nothing to clear.
    const bool fieldless = e.next_level.get() <= e.level.get() && e.picture.get() <= 1 && e.content_kind == '0';
    if (optional && !fieldless && e.longest_literal.get() > 0 && !record_width_last) {
        if (gw.repetition_depth == 0)
            line.clear_fields = '1';
        else
            line.run_time_flag = '1';
    }
    if (e.next_level.get() <= e.level.get()) {
        if (e.column_kind == '1' && ew.first_on_line && gw.repetition_depth == 0) {
            e.column_kind = '2';
            ew.computed_column = e.column.get();
        }
        if (e.content_kind == '1' || e.content_kind == '4') {
            // Codes and shift characters of a repeated item are moved for
            // each occurrence: the OCCURS group lies in a redefinition
            // layer, where they could have no VALUE.
            const bool repeated_code = e.implicit_entry_kind != '0' && gw.repetition_depth > 0;
            // A field inside a group item repeated across the line lies in
            // the group's OCCURS in a redefinition layer too: its value is
            // moved to each occurrence.
            bool in_repeated_group = false;
            for (int16_t d = 0; d < std::min<int16_t>(gw.repetition_depth, kRepetitionLevels); ++d) {
                const int16_t level = gw.repetitions[size_t(d)].level;
                if (level > gw.open_line_level && level < e.level.get()) in_repeated_group = true;
            }
            bool preset = (record_width_last || (e.conditional_entry == '0' && !depending)) && e.fixed_offset.get() != 0 &&
                          e.run_time_width == '0' && ctx.conditional_level <= gw.open_line_level &&
                          gw.repetition_depth <= 1 && e.column_kind <= '6' && !repeated_code && !in_repeated_group;
            if (preset)
                line.occurrence_column = '1';
            else
                ++e.content_kind;
        }
        // A FUNCTION writes its result into the field at the field's
        // column: a field with a picture and no COLUMN has none.
        if (e.column_kind == '0' && e.function != '0' && e.picture.get() != 0) {
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic(228);
            e.function = '0';
        }
    }
    lines.write_back();
}

// The last field of a line that the record's own length can leave out: a
// conditional or DEPENDING field after a fixed part that already fills the
// file's shortest record, printed through the record (device kind "0") or
// with its bytes counted, at a place known when precompiling.
bool Phase::record_width_field(const EntryRecord& e) {
    const bool depending = ew.has_repetition && ew.depending;
    const bool one_level = gw.repetition_depth == 0 || (gw.repetition_depth == 1 && ew.has_repetition && ew.step == 0);
    if ((file.print_mode != '0' && report.report_mode == '0') || (e.conditional_entry == '0' && !depending) ||
        !one_level || e.fixed_offset.get() == 0 || ctx.run_time_positions != '0' || e.condition_kind == '7')
        return false;
    if (ew.first_on_line && !(depending && ew.occurs_minimum > 0) &&
        !(file.print_call_text.get() == 0 && (group.repeated_width.get() == 0 || report.report_mode == '0')))
        return false;
    if (e.column_kind != '1' && e.column.get() <= ctx.end) return false;
    const int16_t record = file.smallest_record_length.get();
    return ctx.start >= record || ctx.fixed_end >= record;
}

// An open repetition level deeper than the line size level.
bool Phase::repeated_beyond_line_size() const {
    for (int16_t d = 0; d < std::min<int16_t>(gw.repetition_depth, kRepetitionLevels); ++d)
        if (gw.repetitions[size_t(d)].level > gw.line_size_level) return true;
    return false;
}

void Phase::close_line(EntryRecord& e, bool group_item) {
    // The line's own diagnostics stand at its LINE clause; the entry that
    // closes it goes on at its own line afterwards.
    struct LineKept {
        Channel& ch;
        uint32_t line;
        ~LineKept() { ch.set_line(line); }
    } kept{ch, ch.line()};
    if (gw.line_source != 0) {
        I32 source;
        source.set(gw.line_source);
        ch.set_line_from_record(source.bytes);
    }
    LineRecord line = lines.read(gw.line_number);
    const bool wrap = line.wrap_step.get() != 0;
    // A WRAP line reaches its wrap column when that is a number.
    const int16_t wrap_end = wrap ? wrap_column(line.wrap_after) : int16_t(0);
    if (group_item) {
        int32_t width = ctx.fixed_end + ctx.slack_total;
        int16_t limit = report.line_limit.get();
        if (width > limit) {
            if (!wrap) ch.diagnostic(257);
            ctx.end = width16(width);
        } else if (ctx.end > limit) {
            if (!wrap) ch.diagnostic(253);
            ctx.end = limit;
        }
        group.end_column.set(width16(std::max<int32_t>(group.end_column.get(), wrap_end != 0 ? wrap_end : width)));
        // The last occurrence of a field repeated with STEP keeps its whole
        // step in the line's record, as the ones before it do.
        if (gw.repetition_end > ctx.end) {
            ctx.fixed_end = width16(ctx.fixed_end + gw.repetition_end - ctx.end);
            ctx.end = gw.repetition_end;
        }
        line.highest_column.set(ctx.end);
        line.line_data_width.set(width16(ctx.end + ctx.column_offset));
        report.required_line_width.set(width16(std::max<int32_t>(report.required_line_width.get(), width)));
        if (ctx.run_time_positions == '1') line.repetition_fit = '0';
        if (line.run_time_flag != '0' || line.clear_fields != '0') line.line_spacing_flag = '0';
        if (line.line_spacing_flag == '1') {
            // The line keeps its full width: its records are written as they
            // stand, and no print routine widens spacing taken off a line.
            if ((ctx.spacing_total > 0 && line.occurrence_column == '1') || tcb.dialect_level1 > '2' || gw.named_field) {
                line.occurrence_column = '1';
            } else {
                line.line_spacing_flag = '0';
            }
        }
        if (line.run_time_flag != '0' || wrap) line.occurrence_column = '0';
        if (!gw.named_field && line.occurrence_column == '0' && line.highest_column.get() != 0 &&
            line.counted_fields < '3' &&
            (line.counted_fields == '0' ||
             (group.repeated_width.get() == 0 && file.page_buffer_kind == '0' && file.printer_file_state != '1'))) {
            line.direct_print = '1';
            if (line.line_data_width.get() > tcb.line_buffer_width.get())
                tcb.line_buffer_width.set(line.line_data_width.get());
        }
        if (file.print_mode == '0' || group.repeated_width.get() != 0) line.line_record_flag = '1';
    }
    if (line.line_data_width.get() < file.smallest_record_length.get())
        line.line_data_width.set(file.smallest_record_length.get());

    // A line printed no time at all: conditional, or its own OCCURS DEPENDING
    // may count 0. A group item's OCCURS is in its context's repetition mark
    // (set as it opened); the entry work then holds the line's last field,
    // whose repetition runs across the line and leaves the line printed.
    const bool own_depending = !group_item && ew.has_repetition && ew.depending && ew.occurs_minimum == 0;
    bool conditional = e.conditional_entry != '0' || own_depending;
    if (ctx.repetition_mark == '1' || conditional) {
        line.variable_line = '1';
        if (!gw.line_closed) ctx.page_fit[0] = '1';
    }
    if (line.variable_line == '1' || wrap) ctx.page_fit[1] = '1';
    // The group's first line printed more than once (occurrences open, or
    // several numbers): the line's own advance comes before each printing,
    // so the page-fit test takes the first one back rather than making it.
    if (!gw.line_closed && (repeated_beyond_line_size() || line.value_count.get() != 0) &&
        (group.inner_page_advance == '0' || gw.line_size_level != 0))
        ctx.page_fit[2] = '1';
    char kind = line.line_kind;
    if (line.variable_line == '1' && absolute_kind(kind))
        e.first_line_kind = '5';
    else
        e.first_line_kind = gw.next_page && !gw.line_closed ? '7' : kind;
    if (line.repeat_by_occurrence != '1' || line.direct_print != '0') line.repeat_by_occurrence = '0';
    if (kind == '1')
        group.relative_line = '1';
    else if (line.variable_line == '0')
        group.fixed_line = '1';
    group.right_column.set(std::max(group.right_column.get(), wrap_end != 0 ? wrap_end : line.highest_column.get()));
    if (gw.overlap) ch.diagnostic(251);
    e.fixed_offset.set(line.line_data_width.get());
    report.widest_line.set(std::max(report.widest_line.get(), line.line_data_width.get()));
    // Wrapped text continues at the WRAP TO column: it may lie left of the
    // line's first field.
    const int16_t continuation = wrap ? wrap_column(line.wrap_to) : int16_t(0);
    if (continuation != 0) {
        if (continuation < group.left_column.get()) group.left_column.set(continuation);
        if (continuation < line.first_column.get()) line.first_column.set(continuation);
    }
    if (line.first_column.get() != 0) line.first_column.set(int16_t(line.first_column.get() - 1));
    line.line_file.set(file_no);
    lines.read(gw.line_number) = line;
    lines.write_back();
    gw.open_line_level = 0;
    gw.line_closed = true;
}

void Phase::split_line_entry(EntryRecord& e, int16_t entry_no) {
    // The entry keeps its LINE, name, style and repetition and becomes a
    // group item; a new subordinate entry takes the field.
    EntryRecord s = e;
    int16_t level = int16_t(e.level.get() + 1);
    if (e.next_level.get() > level) level = e.next_level.get();
    s.level.set(level);
    s.line_entry.set(0);
    s.data_name.set(0);
    s.style_entry.set(0);
    s.multiple_page = '0';
    if (e.column_count.get() == 0) {
        s.repetition_entry.set(0);
    } else if (e.repetition_entry.get() > 0 && e.repetition_entry.get() <= repetitions.count() &&
               e.line_entry.get() > 0 && e.line_entry.get() <= lines.count() &&
               lines.read(e.line_entry.get()).value_count.get() != 0) {
        // A LINE list and a COLUMN list on one entry: the line loop keeps
        // the entry's repetition and its counter; the places get a copy of
        // their own without counter or VARYING, or they would step the line
        // loop's counter and end it after one line.
        RepetitionRecord copy = repetitions.read(e.repetition_entry.get());
        copy.counter_name.set(0);
        copy.varying_text.set(0);
        repetitions.rec() = copy;
        s.repetition_entry.set(repetitions.append());
    }
    const bool keep_indicate = compatibility() && e.condition_kind == '3';
    if (e.condition_kind != '0' && e.condition_kind <= '6' && !keep_indicate) {
        s.condition.set(0);
        s.condition_kind = '0';
    }
    split_off(e, entry_no, s);
    if (keep_indicate || e.condition_kind > '6') {
        e.condition.set(0);
        e.condition_kind = '0';
    }
    entries.read(entry_no) = e;
    entries.write_back();
}

void Phase::split_repeated_condition(EntryRecord& e, int16_t entry_no) {
    // The entry keeps the repetition and becomes a group item; a new
    // subordinate entry takes the LINE, the name, the content and the
    // presence condition, which then holds for each occurrence. A style goes
    // with the condition, so that its codes print only around an occurrence
    // that is present (as on a field printed once), not around the blanks
    // of an absent one.
    EntryRecord s = e;
    s.level.set(int16_t(e.level.get() + 1));
    s.repetition_entry.set(0);
    split_off(e, entry_no, s);
    e.line_entry.set(0);
    e.data_name.set(0);
    e.style_entry.set(0);
    e.condition.set(0);
    e.condition_kind = '0';
    entries.read(entry_no) = e;
    entries.write_back();
}

// The fields of the open line from here on are placed at run time.
void Phase::run_time_line_positions(LineRecord& line) {
    report.run_time_position = '1';
    line.line_record_flag = line.run_time_flag = '1';
    ctx.run_time_positions = '1';
}

// A conditional or repeated double-byte field: an item keeps the condition
// and the repetition, so that the enclosing literals print only with the
// field and around each of its occurrences; a subordinate takes the field.
void Phase::split_enclosed_entry(EntryRecord& e, int16_t entry_no) {
    EntryRecord s = e;
    s.level.set(int16_t(e.level.get() + 1));
    s.line_entry.set(0);
    s.repetition_entry.set(0);
    s.after_marker = '0';
    s.conditional_entry = '0';
    if (s.condition_kind <= '6') {
        s.condition.set(0);
        s.condition_kind = '0';
    }
    s.display1 = '2';
    split_off(e, entry_no, s);
    e.data_name.set(0);
    if (e.condition_kind == '7') {
        combine_alternatives(e);
    } else if (e.condition_kind == '8') {
        e.condition.set(0);
        e.condition_kind = '0';
    }
    entries.read(entry_no) = e;
    entries.write_back();
}

int16_t Phase::split_off(EntryRecord& e, int16_t entry_no, const EntryRecord& s) {
    entries.read(entry_no) = e;
    entries.write_back();
    entries.rec() = s;
    const int16_t s_no = entries.append();
    e.next_entry.set(s_no);
    e.next_level.set(s.level.get());
    e.longest_literal.set(0);
    e.shortest_literal.set(0);
    e.picture.set(0);
    e.column.set(0);
    e.column_count.set(0);
    e.content.set(0);
    e.functions_before.set(0);
    e.function_count.set(0);
    e.column_kind = e.variable_size = '0';
    clear_content_switches(e);
    // The sign characters (or the FORMAT DATE digit that shares their first
    // byte) go with the field too: left on the item they read as a FORMAT
    // DATE on a group item (error 20).
    e.leading_sign = e.trailing_sign = '0';
    return s_no;
}

int16_t Phase::take_following_entries(EntryRecord& e, int16_t entry_no, int16_t first) {
    entries.read(entry_no) = e;
    entries.write_back();
    const bool free_entry = (e.condition_kind >= '1' && e.condition_kind <= '6') || e.repetition_entry.get() != 0;
    const int16_t field_level = int16_t(e.level.get() + 1);
    char current_kind = '0';
    int16_t current_value = 0;
    if (e.line_entry.get() > 0 && e.line_entry.get() <= lines.count()) {
        const LineRecord& line = lines.read(e.line_entry.get());
        current_kind = line.line_kind;
        current_value = line.line_value.get();
    }
    int32_t noted_line = 0;
    int16_t last_taken = 0, last_old_next_level = 0;
    int16_t n = first;
    for (int guard = entries.count(); guard > 0 && n > 0 && n <= entries.count(); --guard) {
        EntryRecord f = entries.read(n);
        bool merged_line = false;
        if (f.line_entry.get() != 0) {
            // The next group's first entry starts that group's own line.
            if (free_entry || f.level.get() == 1 || f.line_entry.get() > lines.count()) break;
            const LineRecord& fl = lines.read(f.line_entry.get());
            bool simple_condition = f.condition_kind >= '1' && f.condition_kind <= '6';
            if (!absolute_kind(fl.line_kind) || !absolute_kind(current_kind) || simple_condition ||
                f.repetition_entry.get() != 0 || fl.line_value.get() != current_value)
                break;
            ch.set_line_from_record(f.entry_line.bytes);
            ch.diagnostic(72);
            f.line_entry.set(0);
            merged_line = true;
        } else {
            if ((f.column.get() == 0 && f.picture.get() == 0 && f.longest_literal.get() == 0) ||
                f.level.get() == 1 || f.next_level.get() > f.level.get())
                break;
            if (noted_line == 0) noted_line = f.entry_line.get();
        }
        if (merged_line && f.next_level.get() > f.level.get()) {
            // A group item whose LINE joins the line comes into it with its
            // subordinates, one level below the line's.
            entries.read(n) = f;
            entries.write_back();
            last_taken = shift_item(n, int16_t(field_level - f.level.get()), last_old_next_level);
            break;
        }
        last_taken = n;
        last_old_next_level = f.next_level.get();
        f.level.set(field_level);
        f.next_level.set(field_level);
        entries.read(n) = f;
        entries.write_back();
        if (merged_line && f.column.get() == 0) break;
        n = f.next_entry.get();
    }
    if (noted_line != 0) {
        I32 line;
        line.set(noted_line);
        ch.set_line_from_record(line.bytes);
        ch.diagnostic(70);
    }
    if (last_taken == 0) return 0;
    entries.read(last_taken).next_level.set(last_old_next_level);
    entries.write_back();
    if (e.next_level.get() <= e.level.get()) {
        e.next_level.set(field_level);
        entries.read(entry_no) = e;
        entries.write_back();
    } else {
        // The line is a group item: its last subordinate is followed by
        // the entries taken in, not by the end of the line.
        int16_t last = entry_no;
        for (int guard = entries.count(); guard > 0 && last > 0 && last <= entries.count(); --guard) {
            EntryRecord& sub = entries.read(last);
            if (sub.next_entry.get() != first) {
                last = sub.next_entry.get();
                continue;
            }
            sub.next_level.set(field_level);
            sub.last_in_line = '0';
            entries.write_back();
            break;
        }
    }
    return field_level;
}

// Moves the item at `item` and its subordinates `shift` levels deeper; the
// number of its last entry, whose next level (past the item) is kept in
// `old_next_level`.
int16_t Phase::shift_item(int16_t item, int16_t shift, int16_t& old_next_level) {
    const int16_t item_level = entries.read(item).level.get();
    int16_t n = item;
    for (int guard = entries.count(); guard > 0; --guard) {
        EntryRecord& f = entries.read(n);
        f.level.set(int16_t(f.level.get() + shift));
        const bool inside = f.next_level.get() > item_level;
        if (inside) f.next_level.set(int16_t(f.next_level.get() + shift));
        entries.write_back();
        if (!inside || f.next_entry.get() <= 0 || f.next_entry.get() > entries.count()) {
            old_next_level = f.next_level.get();
            return n;
        }
        n = f.next_entry.get();
    }
    old_next_level = entries.read(n).next_level.get();
    return n;
}

bool Phase::new_line_inside_line(EntryRecord& e, int16_t entry_no) {
    const int16_t level = e.level.get();
    // The level as written in the source, in two digits.
    const int source_level = (level >= 10 ? level / 10 : level) % 100;
    const char digits[] = {char('0' + source_level / 10), char('0' + source_level % 10), '\0'};
    ch.diagnostic(64, digits);
    // The open line will belong to the copy of its entry appended below.
    lines.read(gw.line_number).line_owner.set(int16_t(entries.count() + 1));
    lines.write_back();
    int16_t g_no = 0;
    for (int guard = 0; guard < 64 && gw.open_line_level != 0 && ctx.level != 0; ++guard) {
        g_no = ctx.entry;
        close_group_item(ctx.entry);
    }
    if (g_no == 0 || gw.open_line_level != 0) return false;
    ch.set_line_from_record(e.entry_line.bytes);

    // G, which carried the previous line, stays as a group item; its copy N
    // takes the LINE, the name, the style and the subordinates, one level
    // beside E.
    EntryRecord g = entries.read(g_no);
    EntryRecord n = g;
    const int16_t shift = int16_t(level - g.level.get());
    n.parent_entry.set(g_no);
    n.next_sibling.set(entry_no);
    n.repetition_entry.set(0);
    n.condition.set(0);
    n.condition_kind = '0';
    n.conditional_entry = '0';
    n.level.set(level);
    if (n.next_entry.get() != entry_no) n.next_level.set(int16_t(n.next_level.get() + shift));
    entries.rec() = n;
    const int16_t n_no = entries.append();
    for (int16_t m = n.next_entry.get(), guard = 0; m > 0 && m != entry_no && guard < entries.count(); ++guard) {
        EntryRecord f = entries.read(m);
        f.level.set(int16_t(f.level.get() + shift));
        if (f.next_entry.get() != entry_no) f.next_level.set(int16_t(f.next_level.get() + shift));
        if (f.parent_entry.get() == g_no) f.parent_entry.set(n_no);
        entries.read(m) = f;
        entries.write_back();
        m = f.next_entry.get();
    }
    g.line_entry.set(0);
    g.data_name.set(0);
    g.style_entry.set(0);
    g.next_entry.set(n_no);
    g.next_level.set(level);
    // G is open again, with E inside it beside N.
    const EntryWork kept = ew;
    ew = EntryWork{};
    open_group_item(g, g_no);
    ew = kept;
    entries.read(g_no) = g;
    entries.write_back();
    return true;
}

void Phase::check_line_list(LineRecord& line) {
    int32_t running = 0;
    bool replaced = false, relative_seen = false, absolute_after_relative = false;
    int16_t n = int16_t(line.line_value.get() + 1);
    for (int guard = positions.count(); guard > 0 && n > 0 && n <= positions.count(); --guard, ++n) {
        PositionRecord& p = positions.read(n);
        if (p.kind == '1' || p.kind == '7') {
            running += p.value.get();
            relative_seen = true;
        } else if (p.value.get() <= running) {
            p.value.set(1);
            p.kind = '1';
            positions.write_back();
            replaced = true;
            running += 1;
        } else {
            running = p.value.get();
            if (relative_seen) absolute_after_relative = true;
        }
        if (p.place == '3') break;
    }
    if (replaced) ch.diagnostic(311);
    if (absolute_after_relative) ch.diagnostic(61);
}

void Phase::make_line_plus_one(LineRecord& line) {
    if (line.value_count.get() == 0) {
        line.line_kind = '1';
        line.line_value.set(1);
        return;
    }
    int16_t n = int16_t(line.line_value.get() + 1);
    for (int guard = positions.count(); guard > 0 && n > 0 && n <= positions.count(); --guard, ++n) {
        PositionRecord& p = positions.read(n);
        p.value.set(1);
        p.kind = '1';
        positions.write_back();
        if (p.place == '3') break;
    }
}

}  // namespace ybrw::layout
