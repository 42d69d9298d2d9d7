// Presence conditions of report entries (PRESENT/ABSENT WHEN, PRESENT AFTER,
// group indication, entry indicators): the inline form that governs the
// entry's own statements and the skip form that jumps to the entry's label
// %U<e>PL; the byte count adjust of a left-out last field; multiple choices
// of alternatives; and the counters of the copies of a repeated entry.
#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

// Whether a kind's own reading inverts the test so that it holds when the
// entry is present: PRESENT WHEN is taken as it stands, a PRESENT AFTER test
// by its first digit, every other kind inverted.
bool ReportProcedures::kind_inverts(char kind, int32_t value) {
    if (kind == '1') return false;
    if (kind == '3') return (value / 100000) % 10 != 0;
    return true;
}

void ReportProcedures::presence_test() {
    EntryRecord& e = entry();
    const bool elementary_entry = elementary();
    if (e.column.get() == 0 && elementary_entry && e.level.get() != 1 && e.line_entry.get() == 0) return;
    g.absent_adjust = e.last_in_line != '0' && line().repetition_fit != '0' && line().counted_fields == '0' &&
                      e.layer_number.get() == 0;
    g.inline_form = false;
    if (e.condition_kind > '6') {
        value_choice();
        return;
    }
    const char kind = e.condition_kind;
    bool inverted = kind_inverts(kind, e.condition.get());
    if (elementary_entry) {
        if (e.implicit_entry_kind != '0') column_statements();
        g.inline_form = e.run_time_width == '0' && e.variable_size == '0' &&
                        (e.fixed_offset.get() != 0 || e.longest_literal.get() == 0) && e.column_kind != '3' &&
                        e.content_kind != '4' && e.content_kind != '5' &&
                        !((e.after_marker == '2' || e.after_marker == '4') && g.occurrence_depth > 0) &&
                        !(group().repeated_width.get() != 0 && e.line_entry.get() != 0) && e.level.get() != 1;
    }
    if (!(g.inline_form && !g.absent_adjust)) inverted = !inverted;
    condition_test(kind, e.condition.get(), inverted, 0);
    if (g.absent_adjust) byte_count_adjust(false, 0);
    bool statements = false;
    if (g.inline_form) {
        if (e.line_entry.get() != 0) return;
        statements = true;
    } else if (e.level.get() == 1) {
        if (g.switch_tests != 0)
            ch.area_b("MOVE 2 TO %UPSW.");
        else
            ch.more(" GO TO %LX.");
    } else {
        ch.more(" GO TO %U%SPL.");
        statements = elementary_entry;
    }
    if (statements) {
        if (g.column_mode && e.condition_kind != '8') {
            if (e.implicit_entry_kind == '0')
                column_statements();
            else if (g.item_size > 0)
                field_count();
        }
        if (e.content_kind != '0' &&
            (line().occurrence_column == '0' || (e.content_kind != '1' && e.content_kind != '4'))) {
            value();
        } else if (g.inline_form || (e.content_kind == '0' && e.column.get() > 0)) {
            // A field with nothing to move into it: the IF still needs a
            // statement.
            ch.more(g.inline_form && e.content_kind == '0' ? " CONTINUE." : ".");
        }
    }
    // Closing: a group item, a checked absolute line or a repeated group
    // keeps its label for the level stack.
    if (!elementary() || (e.line_entry.get() != 0 && g.line_number_kind == '3') || group().repeated_width.get() != 0) {
        if (e.level.get() != 1) push_level('1');
        return;
    }
    if (!g.inline_form && e.level.get() != 1) {
        ch.area_a("%U%SPL.");
        if ((e.after_marker == '2' || e.after_marker == '4') && g.occurrence_depth > 0)
            occurrence_indicator_setting(e.occurrence_copy, entry_number());
    }
}

// IF <condition>: a condition text, an indicator test or an entry indicator.
void ReportProcedures::condition_test(char kind, int32_t value, bool inverted, int alternative) {
    ch.area_b("IF ");
    if (kind <= '2') {
        if (inverted) ch.more("NOT ");
        ch.more("(");
        operand_text(value, false);
        ch.more(")");
    } else if (kind == '3') {
        if ((value / 10000) % 10 != 0) ch.more(inverted ? "%RFLP = 2 OR " : "%RFLP NOT = 2 AND ");
        ch.more("%U%IGII");
        if (inverted) ch.more(" NOT");
        ch.more(" ZERO");
    } else {
        ch.more("%U%IEID");
        if (entry().condition_kind > '6') {
            ch.more("M");
            ch.emit_number(alternative);
        }
        // The indicators are a table over every repetition around the
        // entry (also a line repeated without print fields of its own per
        // occurrence), without a control number.
        const int depth = std::min(g.occurrence_depth, kStackLevels);
        for (int k = 1; k <= depth; ++k) {
            ch.more(k == 1 ? " (" : " ");
            ch.item(g.subscripts[size_t(k)]);
        }
        if (depth > 0) ch.more(")");
        if (inverted) ch.more(" NOT");
        ch.more(" ZERO");
    }
}

// The line is shortened when its last field is left out. The line's right
// end counts bytes (the codes of styles and the second bytes of double-byte
// fields among them), so it is measured against the line's bytes; in
// column mode both count columns.
void ReportProcedures::byte_count_adjust(bool choice, int32_t alternative_size) {
    const EntryRecord& e = entry();
    const bool plain_device = file().print_mode != '0';
    const int32_t line_end = g.column_mode ? line().highest_column.get() : line().line_data_width.get();
    if (!g.column_mode && plain_device && group().repeated_width.get() == 0) {
        int32_t w = line_end - g.line_right_end;
        if (choice) {
            w -= alternative_size;
            if (e.column_kind > '1')
                w += g.line_right_end + 1 - e.fixed_offset.get();
            else
                w -= e.column.get();
        }
        if (w != 0) {
            ch.area_b("SUBTRACT ");
            ch.emit_number(w);
            ch.more(" FROM %UBYC");
        }
    } else {
        int32_t w = g.line_right_end;
        if (choice) w = (e.column_kind > '1' ? e.fixed_offset.get() : w + e.column.get()) - 1 + alternative_size;
        if (w < line_end) {
            if (!g.column_mode && file().print_mode == '0' && file().print_call_text.get() == 0) ++w;
            ch.area_b("MOVE ");
            ch.emit_number(w);
            ch.more(g.column_mode ? " TO COLUMN-COUNTER" : " TO %RLSZ");
        }
    }
    if (!choice && g.inline_form && (e.content_kind != '1' || line().occurrence_column == '0')) ch.more(" ELSE");
}

// A multiple choice: the first alternative whose condition holds is printed.
void ReportProcedures::value_choice() {
    EntryRecord& e = entry();
    g.inline_form = true;
    if (g.column_mode && e.condition_kind == '8') {
        if (e.implicit_entry_kind == '0')
            column_statements();
        else if (g.item_size > 0)
            field_count();
    }
    int16_t c = int16_t(e.condition.get());
    for (int guard = 0; guard < alternatives.count(); ++guard) {
        const PresenceRecord alt = alternatives.read(c);
        e.content_kind = alt.source_kind;
        e.content.set(alt.source.get());
        if (e.longest_literal.get() > 1) e.occurrence_copy = '1';
        if (alt.style_entry.get() != 0) ch.diagnostic_at(360, uint32_t(e.entry_line.get()));
        if ((e.content_kind == '1' || e.content_kind == '2') && e.picture.get() == 0 && e.variable_size != '0') {
            ch.fetch_at(e.content.get());
            e.longest_literal.set(ch.item_length());
        }
        if (e.content_kind == '1') e.content_kind = '2';
        if (alt.condition.get() == 0) {
            alternative_value();
            break;
        }
        const bool has_operand = e.content.get() != 0;
        condition_test(alt.condition_kind, alt.condition.get(),
                       kind_inverts(alt.condition_kind, alt.condition.get()) != has_operand, c);
        if (has_operand) {
            ch.more(" GO TO %UMCH");
            ch.emit_number(c);
            ch.more(".");
            alternative_value();
        }
        if (alt.last == '0' || e.content_kind == '0') {
            ch.area_b("GO TO %UMCX");
            ch.emit_number(entry_number());
            ch.more(".");
        }
        if (has_operand) {
            ch.area_a("%UMCH");
            ch.emit_number(c);
            ch.more(".");
        }
        if (alt.last != '0') break;
        ++c;
    }
    ch.area_a("%UMCX");
    ch.emit_number(entry_number());
    ch.more(".");
}

void ReportProcedures::alternative_value() {
    EntryRecord& e = entry();
    if (g.column_mode && e.condition_kind != '8') {
        if (e.implicit_entry_kind == '0')
            column_statements();
        else if (g.item_size > 0)
            field_count();
    }
    if (g.absent_adjust) byte_count_adjust(true, e.longest_literal.get());
    value_statement(e.content_kind, e.content.get());
}

// The counter of the copies of a repeated entry: MOVE 1 at the first copy,
// ADD 1 at the others, with the pieces of its VARYING list.
void ReportProcedures::copy_counter_setting() {
    push_level('3');
    const RepetitionRecord& r = repetition();
    if (r.counter_name.get() != 0) {
        g.kinds.back() = 'C';
        ++g.occurrence_depth;
        if (g.occurrence_depth <= kStackLevels) {
            g.subscripts[size_t(g.occurrence_depth)] = r.counter_name.get();
            g.depth_counts[size_t(g.occurrence_depth)] = 0;
        }
        ++g.unsubscripted;
        ch.area_b(g.copy_number == 1 ? "MOVE 1 TO " : "ADD 1 TO ");
        ch.item(r.counter_name.get());
    }
    if (r.varying_text.get() != 0) append_varying_piece(r.varying_text.get(), g.copy_number == 1 ? 1 : 2);
}

}  // namespace ybrw::codegen::ro
