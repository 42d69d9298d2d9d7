// COLUMN-COUNTER statements of an entry's COLUMN clause: the passed-column
// check (run-time error 1), relative and absolute columns, repeated literals
// whose count is known only at run time, and the count of a field's size in
// %UFCT.
#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

// The column amount written (0 = nothing was written, and no period is due).
int32_t ReportProcedures::column_statements() {
    const EntryRecord& e = entry();
    const RepetitionRecord& r = repetition();
    const bool counted = line().counted_fields != '0';
    if (e.column_kind == '3' && e.fixed_offset.get() != 0) {
        ch.area_b("IF COLUMN-COUNTER");
        for (int k = 1; k <= g.column_offsets; ++k) {
            ch.more(" - %UCMD");
            ch.emit_number(k);
        }
        if (counted) ch.more(" + %UFCT");
        ch.more(" NOT < ");
        ch.emit_number(e.fixed_offset.get());
        ch.more(" MOVE 1 TO %RERR.");
    }
    int32_t c = e.column.get() - (e.implicit_entry_kind != '0' ? 1 : 0);
    if (e.fixed_offset.get() != 0 && e.run_time_width == '0' && e.variable_size == '0' && g.item_size > 0 &&
        e.implicit_entry_kind == '0')
        c += g.item_size - 1;
    if (e.column_kind != '1') {
        // A field repeated with STEP from an absolute column, its occurrences
        // at fixed places: the occurrence in hand ends STEP columns on from
        // the one before it.
        const bool own_steps = g.column_offsets == 0 && r.step.get() != 0 && r.occurs_maximum.get() != 0 &&
                               r.counter_name.get() != 0 && elementary() && line_open();
        if (own_steps) {
            ch.area_b("COMPUTE COLUMN-COUNTER = ");
            ch.emit_number(c);
            ch.more(" + (");
            ch.item(r.counter_name.get());
            ch.more(" - 1) * ");
            ch.emit_number(r.step.get());
            return c;
        }
        if (g.column_offsets != 0) {
            ch.area_b("ADD ");
            for (int k = 1; k <= g.column_offsets; ++k) {
                ch.more("%UCMD");
                ch.emit_number(k);
                ch.more(" ");
            }
            ch.emit_number(c);
            ch.more(" GIVING COLUMN-COUNTER");
        } else {
            ch.area_b("MOVE ");
            ch.emit_number(c);
            ch.more(" TO COLUMN-COUNTER");
        }
        return c;
    }
    // A repeated literal laid once for all of its occurrences (the line's
    // occurrence columns) moves the column past all of them at once: by the
    // maximum, or by the count its DEPENDING item gives at run time. Without
    // that switch the literal is placed by an occurrence loop, and each pass
    // moves the column by the entry's own amount.
    if (r.occurs_maximum.get() != 0 && e.content_kind == '1' && line().occurrence_column != '0') {
        if (r.depending_kind == '0') {
            c *= r.occurs_maximum.get();
        } else {
            if (c == 1) {
                ch.area_b("IF ");
                ch.stored(r.depending_item.get());
                ch.more(" NOT > ");
                ch.emit_number(r.occurs_maximum.get());
                ch.more(" AND NOT < ");
                ch.emit_number(r.occurs_minimum.get());
                ch.area_b("ADD ");
                ch.stored(r.depending_item.get());
                ch.more(" TO COLUMN-COUNTER");
                ch.more(" ELSE ADD ");
                ch.emit_number(r.occurs_maximum.get());
                ch.more(" TO COLUMN-COUNTER");
            } else {
                ch.area_b("IF ");
                ch.stored(r.depending_item.get());
                ch.more(" NOT < ");
                ch.emit_number(r.occurs_minimum.get());
                ch.more(" AND NOT > ");
                ch.emit_number(r.occurs_maximum.get());
                ch.area_b("MOVE ");
                ch.stored(r.depending_item.get());
                ch.more(" TO %UTMP");
                ch.area_b("ELSE MOVE ");
                ch.emit_number(r.occurs_maximum.get());
                ch.more(" TO %UTMP.");
                ch.area_b("MULTIPLY ");
                ch.emit_number(c);
                ch.more(" BY %UTMP");
                ch.area_b("ADD %UTMP");
                ch.more(" TO COLUMN-COUNTER");
            }
            return c == 0 ? 1 : c;
        }
    }
    // A field repeated by its own OCCURS with STEP from a relative column, its
    // occurrences at fixed places: the first ends its own amount on, each
    // further one STEP columns after the one before it. A loop with
    // DEPENDING leaves the counter where its last occurrence ended, so what
    // follows on the line starts after that one.
    const bool own_relative_steps = g.column_offsets == 0 && r.step.get() != 0 && r.occurs_maximum.get() != 0 &&
                                    r.counter_name.get() != 0 && e.repetition_entry.get() == repetitions.current() &&
                                    elementary() && line_open() && e.fixed_offset.get() != 0 &&
                                    e.run_time_width == '0' && e.variable_size == '0';
    if (own_relative_steps && c != 0) {
        ch.area_b("IF ");
        ch.item(r.counter_name.get());
        ch.more(" > 1 ADD ");
        ch.emit_number(r.step.get());
        ch.more(" TO COLUMN-COUNTER ELSE ADD ");
        ch.emit_number(c);
        ch.more(" TO COLUMN-COUNTER");
        return c;
    }
    if (c != 0) {
        ch.area_b("ADD ");
        ch.emit_number(c);
        ch.more(" TO COLUMN-COUNTER");
    }
    return c;
}

void ReportProcedures::field_count() {
    const EntryRecord& e = entry();
    const bool sized = e.fixed_offset.get() != 0 && e.run_time_width == '0' && e.variable_size == '0';
    ch.area_b("ADD ");
    ch.emit_number(sized ? g.item_size : 1);
    ch.more(" TO %UFCT");
    g.codes_counted = true;
}

}  // namespace ybrw::codegen::ro
