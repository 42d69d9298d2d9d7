// The level stack of a group procedure (occurrence loops %U<e>OL/%U<e>OM,
// presence ranges, column saves, copy sets) with its stored levels, the
// column setting; and the support routine calls that place variable-length
// and wrapped fields into the line image.
#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

// A level past the stored ones (in a source already refused) is counted, so
// that its close pops it without statements and the counts stay balanced.
void ReportProcedures::push_level(char kind) {
    ++g.open_loops;
    g.kinds.push_back(kind);
    if (g.open_loops > kStackLevels) return;
    const EntryRecord& e = entry();
    Level& l = g.levels[size_t(g.open_loops - 1)];
    l.level_number = e.level.get();
    l.extent = g.item_size;
    if (e.column_kind == '1' && elementary() && e.column.get() != 0) l.extent += e.column.get() - 1;
    l.repetition = e.repetition_entry.get();
    l.column_kind = e.column_kind;
    if (e.column_kind != '1' && line_open() && e.longest_literal.get() != e.shortest_literal.get()) l.column_kind = '9';
    l.entry = entry_number();
    l.counted_width = g.counted_width;
    l.start_end = g.line_right_end - g.counted_width;
    l.start_in_counter = g.entry_after_depending;
    l.kind = kind;
    l.count = 0;
    l.line_switch = '0';
    l.indicator_kind = e.after_marker;
    l.fixed_place = line_open() && e.fixed_offset.get() != 0;
    l.restore_slot = 0;
    l.restore_flag = false;
    l.anchor = 0;
}

Level* ReportProcedures::innermost() {
    if (g.open_loops < 1 || g.open_loops > kStackLevels) return nullptr;
    return &g.levels[size_t(g.open_loops - 1)];
}

void ReportProcedures::column_setting() {
    g.column_mode = true;
    ch.area_b("MOVE ");
    ch.emit_number(g.line_right_end - g.counted_width);
    ch.more(" TO COLUMN-COUNTER.");
}

// Piece `piece` of a VARYING list (1 starts the counter, 2 steps it, 3 ends it).
void ReportProcedures::append_varying_piece(int32_t list, int piece) {
    ch.read_at(list);
    for (int k = 1; k < piece; ++k) ch.skip_through('?');
    ch.copy_up_to('?');
    ch.end_read_at(list);
}

void ReportProcedures::open_loop() {
    const EntryRecord& e = entry();
    const RepetitionRecord r = repetition();
    push_level('0');
    ++g.occurrence_depth;
    const bool stored = g.occurrence_depth <= kStackLevels && g.open_loops <= kStackLevels;
    Level* level = innermost();
    const int32_t count = r.occurs_maximum.get() != 0 ? r.occurs_maximum.get() : g.line_number_count;
    if (g.occurrence_depth <= kStackLevels) {
        g.subscripts[size_t(g.occurrence_depth)] = r.counter_name.get();
        g.depth_counts[size_t(g.occurrence_depth)] = count;
    }
    if (level != nullptr) {
        level->count = count;
        level->line_switch = e.line_entry.get() != 0 ? line().repeat_by_occurrence : '0';
    }
    if (g.line_level == 0) ++g.unsubscripted;
    if (r.variable_step != '0') ++g.column_offsets;
    if (!stored) return;
    if (e.content_kind == '1' && line().occurrence_column != '0') {
        if (r.depending_kind != '0' && !g.column_mode) column_setting();
        return;
    }
    if (g.occurrence_depth > tcb.standard_subscript_level - '0' && g.occurrence_depth <= 9)
        tcb.standard_subscript_level = char('0' + g.occurrence_depth);
    if (e.last_in_line != '0' && !g.column_mode && line().repetition_fit != '0') column_setting();
    if (r.varying_text.get() != 0) append_varying_piece(r.varying_text.get(), 1);
    if (r.variable_step != '0') {
        ch.area_b(e.column_kind == '1' ? "MOVE COLUMN-COUNTER TO %UCMD" : "MOVE 0 TO %UCMD");
        ch.emit_number(g.column_offsets);
        if (e.column_kind == '1') {
            // The end of the last occurrence printed: none yet.
            ch.area_b("MOVE COLUMN-COUNTER TO %UCEN");
            ch.emit_number(g.column_offsets);
        }
    }
    if (e.line_entry.get() != 0 && line().repeat_by_occurrence != '0') return;
    const int depth_digit = r.vertical_step_depth - '0';
    if (r.step.get() != 0 && !line_open() && !g.capture_played) {
        if ((e.line_entry.get() != 0 && depth_digit != g.occurrence_depth) || (e.column_kind > '1' && depth_digit == 0)) {
            // A line of its own repeated DEPENDING from 0 is positioned
            // before the loop: the line counter is kept for a count of 0,
            // and the first-line flag with it (else the next line of a
            // group first on its page would leave FIRST DETAIL blank).
            if (level != nullptr && e.line_entry.get() != 0 && r.depending_kind != '0' &&
                r.occurs_minimum.get() == 0 && r.occurs_maximum.get() != 0 &&
                2 * g.occurrence_depth <= tcb.deepest_repetition - '0') {
                level->restore_slot = 2 * g.occurrence_depth;
                level->restore_flag = report().first_line_flag != '0';
                ch.area_b("MOVE %RLCT TO %UCSV");
                ch.emit_number(level->restore_slot);
                if (level->restore_flag) {
                    ch.more(" MOVE %RFLP TO %UCSV");
                    ch.emit_number(level->restore_slot - 1);
                }
                ch.more(".");
            }
            ch.play_piece(tcb.line_capture_text);
            g.capture_played = true;
            g.capture_requested = true;
        } else if (depth_digit != 0) {
            ch.area_b("MOVE ");
            ch.more(e.column_kind == '1' ? "%RLCT" : "ZERO");
            ch.more(" TO %ULMD");
            ch.emit_number(depth_digit);
        }
    }
    if (r.counter_name.get() == 0) return;
    // Occurrences down the page whose lines vary (left out, or repeated a
    // varying number of times): two save slots keep where the next
    // occurrence starts and where the last one printed ended.
    if (level != nullptr && r.step.get() != 0 && !line_open() && e.line_entry.get() == 0 && depth_digit == 0 &&
        e.column_kind == '1' && 2 * g.occurrence_depth <= tcb.deepest_repetition - '0' && variable_occurrences()) {
        level->anchor = 2 * g.occurrence_depth - 1;
        ch.area_b("MOVE %RLCT TO %UCSV");
        ch.emit_number(level->anchor);
        ch.more(" %UCSV");
        ch.emit_number(level->anchor + 1);
        ch.more(".");
    }
    ch.area_b("MOVE 0 TO ");
    ch.item(r.counter_name.get());
    ch.more(".");
    ch.area_a("%U");
    ch.emit_number(entry_number());
    ch.more("OL.");
    if (r.depending_kind != '0') {
        ch.area_b("IF (");
        ch.item(r.counter_name.get());
        ch.more(" = ");
        ch.emit_number(r.occurs_maximum.get());
        ch.more(") OR (");
        ch.item(r.counter_name.get());
        ch.more(" = ");
        ch.stored(r.depending_item.get());
        if (r.occurs_minimum.get() > 0) {
            ch.more(" AND NOT < ");
            ch.emit_number(r.occurs_minimum.get());
        }
        ch.more(") GO TO %U");
        ch.emit_number(entry_number());
        ch.more("OM.");
    }
    ch.area_b("ADD 1 TO ");
    ch.item(r.counter_name.get());
    ch.more(".");
}

// Do the lines of the current entry's occurrences vary: does an entry
// inside it carry a presence condition or repeat by OCCURS DEPENDING?
bool ReportProcedures::variable_occurrences() {
    const int16_t number = entry_number();
    const EntryRecord kept = entry();
    const int16_t kept_repetition = repetitions.current();
    const RepetitionRecord kept_record = repetition();
    const int16_t level = kept.level.get();
    bool found = false;
    int16_t next = kept.next_level.get() > level ? kept.next_entry.get() : int16_t(0);
    for (int guard = 0; next != 0 && guard < entries.count() && !found; ++guard) {
        const EntryRecord inner = entries.read(next);
        found = inner.condition_kind >= '1' && inner.condition_kind <= '6';
        if (!found && inner.repetition_entry.get() != 0)
            found = repetitions.read(inner.repetition_entry.get()).depending_kind != '0';
        next = inner.next_level.get() > level ? inner.next_entry.get() : int16_t(0);
    }
    entries.set_current(number);
    entry() = kept;
    repetitions.set_current(kept_repetition);
    repetition() = kept_record;
    return found;
}

// A loop down the page over occurrences whose lines vary: one that printed
// (the line counter moved from its start) ends where it printed and moves
// the next start STEP lines on; one that printed nothing moves nothing.
void ReportProcedures::anchored_record(const Level& l) {
    const std::string start = "%UCSV" + std::to_string(l.anchor);
    const std::string end = "%UCSV" + std::to_string(l.anchor + 1);
    ch.area_b("IF %RLCT NOT = " + start + " MOVE %RLCT TO " + end);
    ch.area_b(" ADD " + std::to_string(repetition().step.get()) + " TO " + start + " END-IF");
}

// After a loop down the page: the line counter goes back to the last line
// printed. A loop that stepped past its last occurrence takes the step
// back; one that printed nothing goes back to where it was before its own
// LINE.
void ReportProcedures::loop_exit_lines(const Level& l, int32_t w, bool early_exit) {
    const RepetitionRecord& r = repetition();
    if (l.anchor != 0) {
        ch.area_b("MOVE %UCSV");
        ch.emit_number(l.anchor + 1);
        ch.more(" TO %RLCT.");
        return;
    }
    if (!early_exit) return;
    if (r.occurs_minimum.get() > 0) {
        if (w == 0) return;
        ch.area_b("SUBTRACT ");
        ch.emit_number(w);
        ch.more(" FROM %RLCT.");
        return;
    }
    if (l.restore_slot != 0) {
        ch.area_b("IF ");
        ch.item(r.counter_name.get());
        ch.more(" = 0 MOVE %UCSV");
        ch.emit_number(l.restore_slot);
        ch.more(" TO %RLCT");
        if (l.restore_flag) {
            ch.more(" MOVE %UCSV");
            ch.emit_number(l.restore_slot - 1);
            ch.more(" TO %RFLP");
        }
        if (w != 0) {
            ch.area_b(" ELSE SUBTRACT ");
            ch.emit_number(w);
            ch.more(" FROM %RLCT");
        }
        ch.more(".");
    } else if (w != 0) {
        ch.area_b("IF ");
        ch.item(r.counter_name.get());
        ch.more(" NOT = 0 SUBTRACT ");
        ch.emit_number(w);
        ch.more(" FROM %RLCT.");
    }
}

// Closes an occurrence loop: the step down the page or across the line, the
// jump back to the loop head, the exit paragraph.
void ReportProcedures::close_loop(const Level& l) {
    if (l.line_switch != '0') {
        pop_level();
        return;
    }
    if (repetitions.current() != l.repetition && l.repetition != 0) repetitions.read(l.repetition);
    const RepetitionRecord r = repetition();
    const int32_t step = r.step.get();
    // A repetition with DEPENDING at fixed places of the line's record, each
    // occurrence as many bytes as columns: the end of its first occurrence
    // and the columns from one to the next, for the end of the last one
    // printed (the line's right end counts them all).
    const bool depending_end = r.occurs_maximum.get() != 0 && r.depending_kind != '0' && line_open() &&
                               !g.column_mode && l.fixed_place && r.variable_step == '0' &&
                               (l.column_kind == '1' || l.column_kind == '2') &&
                               g.counted_width == l.counted_width && r.counter_name.get() != 0;
    const int32_t first_end = g.line_right_end - g.counted_width;
    const int32_t per_occurrence = step == 0 ? l.extent : step + r.step_extra.get();
    if (r.occurs_maximum.get() != 0 && line_open()) {
        const int32_t n = r.occurs_maximum.get() - 1;
        // An occurrence's bytes: its columns (the STEP, or its width without
        // one) and its uncounted bytes (codes, shift and second bytes).
        g.line_right_end += n * (step == 0 ? l.extent + (g.counted_width - l.counted_width) : step + r.step_extra.get());
        g.counted_width += n * (g.counted_width - l.counted_width);
        const Level* inner = innermost();
        if (inner != nullptr && entry().level.get() == inner->level_number && entry().content_kind == '1' &&
            line().occurrence_column != '0') {
            pop_level();
            return;
        }
    }
    if (r.counter_name.get() == 0) {
        pop_level();
        return;
    }
    const bool early_exit = r.occurs_maximum.get() != 0 && r.depending_kind != '0';
    // Occurrences placed by a relative column each start at their own STEP;
    // an occurrence left out keeps the column counter at its start, one
    // printed moves it on. What follows the repetition is placed after the
    // last occurrence printed (after what came before when none was).
    const bool relative_steps = r.variable_step != '0' && l.column_kind == '1';
    if (relative_steps) {
        ch.area_b("IF COLUMN-COUNTER NOT = %UCMD");
        ch.emit_number(g.column_offsets);
        ch.more(" MOVE COLUMN-COUNTER TO %UCEN");
        ch.emit_number(g.column_offsets);
        ch.more(".");
    }
    if (l.anchor != 0 && step != 0 && !line_open()) anchored_record(l);
    if (!early_exit) {
        ch.area_b("IF ");
        ch.item(r.counter_name.get());
        ch.more(" < ");
        ch.emit_number(l.count);
    }
    if (r.varying_text.get() != 0) append_varying_piece(r.varying_text.get(), 2);
    const int depth_digit = r.vertical_step_depth - '0';
    int32_t w = 0;
    const bool down_the_page = step != 0 && !line_open();
    if (down_the_page && l.anchor != 0) {
        ch.area_b("MOVE %UCSV");
        ch.emit_number(l.anchor);
        ch.more(" TO %RLCT");
    } else if (down_the_page) {
        w = step;
        // The occurrence's own lines are positioned inside the loop (the
        // repeated item encloses the LINE): the step is what they leave.
        if (r.nesting_depth.get() <= g.line_origin && depth_digit == 0) w -= l.extent - (l.column_kind > '1' ? 1 : 0);
        ch.area_b("ADD ");
        ch.emit_number(depth_digit == 0 ? w : step);
        ch.more(" TO ");
        if (depth_digit == 0) {
            ch.more("%RLCT");
            if (file().print_mode == '5' && w > 3) positioning_call();
        } else {
            w = 0;
            ch.more("%ULMD");
            ch.emit_number(depth_digit);
            if (l.column_kind == '1') {
                ch.area_b("MOVE %ULMD");
                ch.emit_number(depth_digit);
                ch.more(" TO %RLCT");
                if (file().print_mode == '5') positioning_call();
            }
        }
    }
    const char format = report().format_letter;
    const bool edi = format != ' ' && format != '0' && format != '\0';
    if (r.variable_step != '0' && edi && step == 0 && l.column_kind == '1') {
        // An EDI element has no width of its own: the next occurrence
        // follows what this one printed (nothing when it was absent).
        ch.area_b("MOVE COLUMN-COUNTER TO %UCMD");
        ch.emit_number(g.column_offsets);
    } else if (r.variable_step != '0') {
        ch.area_b("ADD ");
        ch.emit_number(step != 0 ? step : l.extent);
        ch.more(" TO %UCMD");
        ch.emit_number(g.column_offsets);
        if (l.column_kind == '1') {
            ch.area_b("MOVE %UCMD");
            ch.emit_number(g.column_offsets);
            ch.more(" TO COLUMN-COUNTER");
        }
    }
    ch.area_b("GO TO %U");
    ch.emit_number(l.entry);
    ch.more("OL.");
    if (r.depending_kind == '0') {
        if (relative_steps) {
            ch.area_b("MOVE %UCEN");
            ch.emit_number(g.column_offsets);
            ch.more(" TO COLUMN-COUNTER.");
        }
        if (down_the_page) loop_exit_lines(l, w, false);
        // The loop falls through here after its last occurrence: the
        // program's own subscripts stepped by the loop get their values back.
        if (r.identifier_counter != '0' && r.varying_text.get() != 0) {
            append_varying_piece(r.varying_text.get(), 3);
            ch.more(".");
        }
    } else {
        ch.area_a("%U");
        ch.emit_number(l.entry);
        ch.more("OM.");
        if (down_the_page) loop_exit_lines(l, w, true);
        if (relative_steps) {
            ch.area_b("MOVE %UCEN");
            ch.emit_number(g.column_offsets);
            ch.more(" TO COLUMN-COUNTER.");
        }
        if (depending_end) {
            // The counter holds the occurrences printed; none leaves the
            // column counter at the end of what came before them (where
            // earlier DEPENDING occurrences left it, when they did).
            if (r.occurs_minimum.get() == 0) {
                ch.area_b("IF ");
                ch.item(r.counter_name.get());
                if (l.start_in_counter) {
                    ch.more(" NOT = 0");
                } else {
                    ch.more(" = 0 MOVE ");
                    ch.emit_number(l.start_end);
                    ch.more(" TO COLUMN-COUNTER ELSE");
                }
            }
            ch.area_b("COMPUTE COLUMN-COUNTER = ");
            ch.emit_number(first_end);
            ch.more(" + ");
            ch.emit_number(per_occurrence);
            ch.more(" * (");
            ch.item(r.counter_name.get());
            ch.more(" - 1).");
            g.depending_end_set = true;
        }
        if (r.variable_step != '0') {
            ch.area_b("MOVE 0 TO %UCMD");
            ch.emit_number(g.column_offsets);
            ch.more(".");
        }
        if (r.identifier_counter != '0') {
            append_varying_piece(r.varying_text.get(), 3);
            ch.more(".");
        }
    }
    fixed_loop_end(l);
    pop_level();
}

// A loop across the line whose occurrences lie at fixed places of the line's
// record sets COLUMN-COUNTER only for the place it is at, each occurrence
// alike (an absolute column moves the counter back to the first one). Once
// the line is placed by the column counter, what follows the repetition
// starts after its last occurrence, as the record places it: the counter
// is set there, the line's right end with all occurrences counted.
void ReportProcedures::fixed_loop_end(const Level& l) {
    const RepetitionRecord& r = repetition();
    // A loop with DEPENDING leaves the counter after the last occurrence it
    // printed.
    if (!l.fixed_place || !line_open() || !g.column_mode || r.variable_step != '0' || r.occurs_maximum.get() == 0 ||
        r.depending_item.get() != 0 || g.column_offsets != 0)
        return;
    ch.area_b("MOVE ");
    ch.emit_number(g.line_right_end - g.counted_width);
    ch.more(" TO COLUMN-COUNTER.");
}

// The label after the entries a presence condition governs.
void ReportProcedures::close_presence_range(const Level& l) {
    const EntryRecord& e = entry();
    const bool skip_label = l.level_number == 1 ||
                            (l.entry == entry_number() && e.last_in_line != '0' && e.layer_number.get() == 0 &&
                             e.content_kind == '1' && line().repetition_fit != '0' && line().occurrence_column != '0');
    if (!skip_label) {
        ch.area_a("%U");
        ch.emit_number(l.entry);
        ch.more("PL.");
        if ((l.indicator_kind == '2' || l.indicator_kind == '4') && g.occurrence_depth > 0)
            occurrence_indicator_setting(l.entry == entry_number() ? e.occurrence_copy : '0', l.entry);
    }
    drop_level();
}

void ReportProcedures::close_copy_set() {
    const RepetitionRecord& r = repetition();
    if (g.copy_number == g.copy_set_size && r.identifier_counter != '0' && r.varying_text.get() != 0)
        append_varying_piece(r.varying_text.get(), 3);
    if (r.counter_name.get() != 0) {
        --g.occurrence_depth;
        --g.unsubscripted;
    }
    drop_level();
}

// Closing a column save: the saved line or column plus the extent.
void ReportProcedures::column_save(const Level& l) {
    ch.area_b("ADD ");
    ch.emit_number(l.extent);
    ch.more(" %UCSV");
    ch.emit_number(g.save_slot);
    ch.more(" GIVING ");
    if (line_open()) {
        ch.more("COLUMN-COUNTER");
    } else {
        ch.more("%RLCT");
        if (file().print_mode == '5') positioning_call();
    }
    ch.more(".");
    --g.save_slot;
    drop_level();
}

// Pops an occurrence loop (or a level past the stored ten).
void ReportProcedures::pop_level() {
    const Level* l = innermost();
    if (l == nullptr || l->kind == '0') {
        const RepetitionRecord& r = repetition();
        if (l != nullptr && r.variable_step != '0') --g.column_offsets;
        if (!line_open() && g.unsubscripted > 0) --g.unsubscripted;
        if (g.occurrence_depth > 0) --g.occurrence_depth;
    }
    drop_level();
}

void ReportProcedures::drop_level() {
    if (g.open_loops > 0) --g.open_loops;
    if (!g.kinds.empty()) g.kinds.pop_back();
}

// A variable-length field, or one of a wrapping line, placed by a support
// routine at COLUMN-COUNTER.
void ReportProcedures::field_move() {
    const EntryRecord& e = entry();
    const int32_t size = e.longest_literal.get();
    if (e.variable_size != '0' && e.column_kind > '6') {
        const int32_t w = e.column_kind == '7' ? (size - 1) / 2 : size - 1;
        ch.area_b("SUBTRACT ");
        ch.emit_number(w);
        ch.more(" FROM COLUMN-COUNTER");
    }
    if (line().wrap_step.get() != 0) {
        wrapped_field_call();
    } else {
        length_moves();
        ch.define_letter('Y', file().print_call_text.get() == 0 ? "%XCHNF" : "%XCHMV");
        support_call(ch, state, tcb);
        ch.more(" %UCCA ");
        field_image_name();
        ch.more(" %RRCA");
    }
    if (e.display1 != '0') {
        ch.area_b("ADD ");
        ch.emit_number(size);
        ch.more(" TO %UFCT");
        g.codes_counted = true;
        ch.area_b("SUBTRACT ");
        ch.emit_number(size);
        ch.more(" FROM COLUMN-COUNTER");
    }
}

void ReportProcedures::length_moves() {
    const EntryRecord& e = entry();
    if (e.implicit_entry_kind != '0') {
        ch.area_b(std::string("MOVE \"") + e.implicit_entry_kind + "\" TO %UFMC");
    } else if (e.display1 != '0' && line().wrap_step.get() != 0) {
        // The wrapped field move counts a double-byte text's columns (two
        // bytes each) against the wrap column and cuts it between them.
        ch.area_b("MOVE \"D\" TO %UFMC");
    }
    ch.area_b("MOVE ");
    ch.emit_number(e.longest_literal.get() * (e.display1 != '0' ? 2 : 1));
    ch.more(" TO %UILN");
}

void ReportProcedures::wrapped_field_call() {
    const bool wraps = line().wrap_step.get() != 0;
    length_moves();
    ch.define_letter('Y', wraps ? "%XLWRP" : "%XVARF");
    support_call(ch, state, tcb);
    ch.more(" %UCCA");
    if (wraps) ch.more(" %UOVA");
    if (entry().run_time_width == '0') {
        ch.more(" %UZRO ");
    } else {
        ch.more(" %U%IPBK ");
    }
    field_image_name();
    if (wraps) ch.more(" %RRCA");
}

}  // namespace ybrw::codegen::ro
