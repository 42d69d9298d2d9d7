// The body of a group procedure: the walk over the group's entries in table
// order, from its first entry along `next entry`, with the fetch of each
// entry, the closing of the levels that end at it, the line close and the
// statements that end the group.
#include <algorithm>
#include <cstring>

#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

void ReportProcedures::clear_line_record() {
    std::memset(&line(), 0, kLineZeroedLength);
    std::memset(reinterpret_cast<char*>(&line()) + kLineZeroedLength, '0', 16);
}

void ReportProcedures::clear_repetition_record() {
    std::memset(&repetition(), 0, kRepetitionZeroedLength);
    std::memset(reinterpret_cast<char*>(&repetition()) + kRepetitionZeroedLength, '0', 5);
}

// Makes `next to fetch` the current entry, with its repetition and line records.
void ReportProcedures::fetch_entry() {
    EntryRecord& e = entries.read(g.next_to_fetch);
    g.next_to_fetch = e.next_level.get() > 1 ? e.next_entry.get() : int16_t(0);
    ch.define_number('S', entry_number());
    if (e.occurrence_copy == '2') {
        ++g.copy_number;
        if (g.copy_repetition != 0 && repetitions.current() != g.copy_repetition) repetitions.read(g.copy_repetition);
    } else {
        ch.define_number('I', entry_number());
        if (e.repetition_entry.get() == 0) {
            repetitions.set_current(0);
            clear_repetition_record();
        } else {
            repetitions.read(e.repetition_entry.get());
        }
        if (e.occurrence_copy == '1') {
            g.copy_set_size = e.column_count.get();
            g.copy_repetition = e.repetition_entry.get();
            g.copy_number = 1;
            g.copy_first = entry_number();
        }
    }
    if (e.line_entry.get() != 0) {
        lines.read(e.line_entry.get());
        g.line_value = line().line_value.get();
        g.line_number_count = line().value_count.get();
        g.line_number_kind = line().line_kind;
    }
    g.item_size = e.longest_literal.get();
}

void ReportProcedures::walk() {
    ReportRecord& rr = report();
    GroupRecord& gr = group();
    const int16_t type = gr.group_type.get();
    if (rr.code_identifier == '2' && (type == 1 || type == 2 || gr.use_procedure_switch != '0')) {
        ch.area_b("MOVE ");
        ch.stored(rr.code_item.get());
        ch.more(" TO CODE-VALUE IN ");
        ch.append_joined(rr.report_name.view());
        ch.more(".");
    }
    const LineRecord first_line = line();
    clear_line_record();
    g.line_value = 0;
    g.line_number_count = 0;
    g.line_number_kind = '0';
    if (entry().line_entry.get() != 0) {
        line() = first_line;
        g.line_value = first_line.line_value.get();
        g.line_number_count = first_line.value_count.get();
        g.line_number_kind = first_line.line_kind;
    }
    if (type > 3 && rr.page_limit.get() != 0 && (gr.first_line_kind == '1' || gr.first_line_kind == '5') &&
        gr.fixed_position != '0')
        fixed_group_position();
    // Every entry is walked once: the chain ends at an entry whose next
    // level is 1 or less, or after as many entries as the table holds.
    for (int guard = 0; guard < entries.count(); ++guard) {
        walk_entry();
        if (g.next_to_fetch == 0) break;
        fetch_entry();
        if (!line_open()) g.waiting_fit = entry().page_fit_mark;
        if (g.pending_fit && entry().level.get() <= g.pending_fit_level) g.pending_fit = false;
    }
    after_last_entry();
}

void ReportProcedures::walk_entry() {
    EntryRecord& e = entry();
    if (e.occurrence_copy != '0') copy_counter_setting();
    // Right after a repetition with DEPENDING the column counter already
    // holds the end of its last occurrence printed: the entry placed by it
    // goes on from there.
    const bool depending_end = g.depending_end_set;
    g.depending_end_set = false;
    g.entry_after_depending = depending_end;
    if (!g.column_mode &&
        (e.complex_fit != '0' || repetition().variable_step != '0' ||
         (e.conditional_entry != '0' && line().region_kind != '0') || e.run_time_width != '0' ||
         e.column_counter_used != '0')) {
        if (depending_end)
            g.column_mode = true;
        else
            column_setting();
    }
    if (e.content_kind == '4' && !(g.unsubscripted == 1 && g.occurrence_depth == 1 && g.line_number_count > 1 &&
                                   line().repeat_by_occurrence != '0'))
        e.content_kind = '5';
    if ((repetition().occurs_maximum.get() != 0 && e.column_kind != '0') ||
        (e.line_entry.get() != 0 && line().value_count.get() != 0))
        open_loop();
    if (e.condition_kind != '0' && e.level.get() != 1) presence_test();
    if (!line_open() && g.waiting_fit != '0') {
        g.pending_fit = true;
        g.pending_fit_depth = g.occurrence_depth;
        g.pending_fit_level = e.level.get();
        if (e.line_entry.get() == 0) {
            g.first_line_kind = e.first_line_kind;
            page_fit_test();
        }
    }
    if (e.line_entry.get() != 0) {
        g.line_number_index = 0;
        position_line();
    }
    if (e.wrap == '1') {
        g.count_level = e.level.get();
        ch.area_b("ADD 1 TO %UOFI");
    }
    if (e.fixed != '0' && e.next_level.get() > e.level.get()) {
        ch.area_b("MOVE ");
        ch.more(line_open() ? "COLUMN-COUNTER" : "%RLCT");
        ch.more(" TO %UCSV");
        ch.append_joined(std::string(1, e.fixed));
        ch.more(".");
        g.save_slot = e.fixed - '0';
        push_level('2');
    }
    if (elementary()) {
        if (g.line_number_kind == '0') {
            if (e.implicit_entry_kind != '0') direct_record_write();
        } else if (e.condition_kind == '0') {
            if (e.column.get() != 0) {
                int32_t amount = 0;
                if (g.column_mode) amount = column_statements();
                if (g.column_mode && e.implicit_entry_kind != '0' && g.item_size > 0) {
                    field_count();
                    amount = g.item_size;
                }
                if (g.column_mode && amount != 0) ch.more(".");
                if (e.content_kind != '0' &&
                    (line().occurrence_column == '0' || (e.content_kind != '1' && e.content_kind != '4')))
                    value();
            } else if (e.function != '0') {
                function_call();
                ch.more(".");
            }
        }
    }
    if (e.column.get() != 0 && elementary()) {
        if (e.column_kind > '1' && e.fixed_offset.get() != 0)
            g.line_right_end = e.fixed_offset.get() + g.item_size - 1;
        else if (e.column_kind > '1')  // an absolute field placed at run time (past a wrap column)
            g.line_right_end = std::max<int32_t>(g.line_right_end, e.column.get() + g.item_size - 1);
        else if (e.column_kind == '0' || e.column_kind == '1')
            g.line_right_end += e.column.get() + g.item_size - 1;
    }
    if (entry().implicit_entry_kind != '0') g.counted_width += entry().longest_literal.get();
    // The second bytes of a double-byte field take no column: they count
    // among the line's bytes (as a STEP's extra bytes and the offsets after
    // the field do) and among its uncounted ones.
    if (e.display1 != '0' && e.implicit_entry_kind == '0' && e.column.get() != 0 && elementary()) {
        g.line_right_end += e.longest_literal.get();
        g.counted_width += e.longest_literal.get();
    }
    close_levels();
    if (g.count_level != 0 && entry().next_level.get() <= g.count_level) {
        g.count_level = 0;
        ch.area_b("ADD 1 TO %UOFI");
    }
    close_line();
}

// Closes what ends at the current entry: the innermost open levels whose
// level number is not below the next entry's.
void ReportProcedures::close_levels() {
    g.closing_on_save = false;
    while (g.open_loops > 0) {
        const int index = g.open_loops - 1;
        Level stored{};
        const bool kept = index < kStackLevels;
        if (kept) stored = g.levels[size_t(index)];
        // A level past the ten stored ones closes with the level number of
        // the entry in hand, so that it is popped without statements.
        const int16_t level_number = kept ? stored.level_number : entry().level.get();
        if (level_number < entry().next_level.get()) break;
        if (!kept) {
            const char kind = g.kinds.empty() ? '1' : g.kinds.back();
            if (kind == '0') {
                pop_level();
            } else {
                if (kind == 'C') {
                    --g.occurrence_depth;
                    --g.unsubscripted;
                }
                drop_level();
            }
            continue;
        }
        if (level_number <= g.line_level && stored.kind != '2') close_line();
        if (g.count_level != 0 && level_number <= g.count_level) {
            g.count_level = 0;
            ch.area_b("ADD 1 TO %UOFI");
        }
        if (stored.kind == '0') {
            close_loop(stored);
        } else if (stored.kind == '1') {
            close_presence_range(stored);
        } else if (stored.kind == '3') {
            close_copy_set();
        } else if (level_number > 1) {
            column_save(stored);
        } else {
            g.closing_on_save = true;
            break;
        }
    }
}

// Prints the open line when the next entry does not belong to it; a LINE
// clause whose numbers repeat per occurrence prints once per number.
void ReportProcedures::close_line() {
    if (!line_open() || entry().next_level.get() > g.line_level) return;
    print_line();
    if (g.line_number_count > 1 && line().repeat_by_occurrence != '0') {
        for (int guard = 0; g.line_number_index < g.line_number_count && guard < g.line_number_count; ++guard) {
            position_line();
            print_line();
        }
    }
}

void ReportProcedures::after_last_entry() {
    GroupRecord& gr = group();
    if (gr.line_count.get() != 0 && g.printed_lines == 0) positioning_output();
    if (gr.repeated_width.get() != 0) {
        if (gr.complex_page_fit != '0' && gr.wrap_values != '0') end_of_set();
        // The repetition is stored: no request is in progress until the
        // next one sets it (a control group then prints the waiting set).
        ch.area_b("MOVE 0 TO %RREDI.");
        ch.area_b("IF REPEATED-COUNTER IN %RREB = %RREGM");
        ch.area_b(" PERFORM %RREP THRU %RREPX.");
    }
    if (g.closing_on_save && g.open_loops > 0 && g.open_loops <= kStackLevels)
        column_save(g.levels[size_t(g.open_loops - 1)]);
    if (gr.overflow_check != '0' && gr.group_type.get() != 4) {
        ch.area_b("IF %RLCT > ");
        ch.emit_number(gr.group_limit.get());
        ch.more(" MOVE 6 TO %RERR.");
    }
    if (report().first_line_flag != '0' && gr.group_type.get() < 4 && gr.line_count.get() != 0) {
        if (gr.conditional_reset == '0') {
            ch.area_b("MOVE 2 TO %RFLP.");
        } else {
            // The conditional resets test the counters' presence (JUST AFTER
            // NEW PAGE reads %RFLP) as the body saw it: the flag is set after
            // them. Past a suppressed group (resumed at %LY) it must stay as
            // it was, so a printed group leaves 3 in %UPSW to ask for it.
            g.first_line_flag_after_reset = true;
            if (g.resume_at_y) ch.area_b("MOVE 3 TO %UPSW.");
        }
    }
}

// The end of a repeated set: when the set no longer fits, the page advance,
// and its waiting lines move to the new page (they were counted on the page
// before); then the set is printed through the repeated-group routine.
void ReportProcedures::end_of_set() {
    relative_fit_condition(0, true);
    page_advance_clause();
    ch.area_b(" MOVE 9 TO %RREDI");
    repeated_group_call();
    ch.more(" %UTMP");
    ch.area_b(" MOVE 7 TO %RREDI");
    ch.area_b(" MOVE %RLCT TO %RLSV");
    ch.area_b(" MOVE %RFLP TO %RRESF");
    repeated_group_call();
    ch.more(" %UTMP.");
}

}  // namespace ybrw::codegen::ro
