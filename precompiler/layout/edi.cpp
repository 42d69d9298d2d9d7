// Generated presence conditions. EDI messages: the conditions of the
// separators around repeated fields (a repeated field is followed by the
// component separator, absent after the last occurrence; a repetition with
// DEPENDING and no component separator drops the occurrences beyond the
// DEPENDING value). A multiple-choice entry split into an item: the item's
// condition joins the WHEN conditions of its alternatives.
#include "precompiler/layout/layout.h"

namespace ybrw::layout {

// Makes the text the pieces write a condition of entry `e` (presence kind
// `kind`): a new stored item of its own.
template <typename Pieces>
void Phase::condition(EntryRecord& e, char kind, Pieces pieces) {
    I32& work = tcb.sum_operand_text;
    work.set(ch.begin_capture(work.get()));
    pieces();
    ch.emit("?");
    ch.end_capture();
    e.condition.set(ch.new_item());
    ch.write_text(work.get());
    ch.release(work.get());
    e.condition_kind = kind;
    e.conditional_entry = '1';
}

void Phase::edi_repetition_end(EntryRecord& e, RepetitionRecord& r) {
    const std::string counter = ch.fetch_at(r.counter_name.get());
    const bool depending = r.depending_kind != '0' && r.depending_item.get() != 0;
    auto depending_operand = [&] {
        int32_t kept = ch.handle_field();
        ch.set_handle_field(r.depending_item.get());
        ch.copy_up_to('?');
        ch.set_handle_field(kept);
    };
    if (report.format_delimiters[3] != ' ' && gw.last_separator != 0) {
        // The separator after the field becomes the component separator,
        // absent after the last occurrence; an element separator follows.
        EntryRecord sep = entries.read(gw.last_separator);
        const int16_t sep_no = gw.last_separator;
        sep.content.set(edi_component_literal);
        condition(sep, '2', [&] {
            if (depending) {
                ch.append_word(counter);
                ch.emit(" NOT < ");
                ch.emit_number(r.occurs_minimum.get());
                ch.emit(" AND (");
            }
            ch.append_joined(counter);
            ch.emit(" = ");
            ch.emit_number(r.occurs_maximum.get());
            if (depending) {
                ch.emit(" OR ");
                depending_operand();
                ch.emit(")");
            }
        });
        // The element separator stands after the repetition, at the level of
        // the repeating entry, however deep the field's own separator lies.
        sep.fixed_offset.set(0);
        const int16_t level = sep.level.get();
        sep.level = e.level;
        const int16_t after = sep.next_entry.get();
        insert_separator(sep, sep_no);
        sep.level.set(level);
        entries.read(sep_no) = sep;
        entries.write_back();
        // The walk has passed the separator already when the repetition
        // closes with its group item: it goes on with the element separator.
        if (gw.next_entry == after) {
            gw.next_entry = gw.last_separator;
            gw.next_level = sep.next_level.get();
        }
    } else if (depending) {
        condition(e, '2', [&] {
            ch.append_joined(counter);
            ch.emit(" > ");
            depending_operand();
            ch.emit(" AND ");
            depending_operand();
            ch.emit(" NOT < ");
            ch.emit_number(r.occurs_minimum.get());
        });
        report.run_time_position = '1';
        // The condition on the repeating entry drops each occurrence beyond
        // the DEPENDING value with what it holds: every occurrence is walked.
        r.depending_kind = '0';
        r.occurs_minimum.set(r.occurs_maximum.get());
    }
    // Each occurrence writes its own separators at run time: the record of
    // a line holds no literal inside a repeated item (a SOURCE list over the
    // occurrences makes that item a redefinition without VALUEs).
    e.fixed_offset.set(0);
    e.complex_fit = '1';
}

// The WHEN conditions of a multiple-choice entry joined into one: the item
// prints when one of its alternatives does. An alternative without a WHEN
// condition (the last source, or an ABSENT form) leaves the item no
// condition (359).
void Phase::combine_alternatives(EntryRecord& e) {
    bool combined = true;
    int16_t at = int16_t(e.condition.get());
    condition(e, '1', [&] {
        for (int guard = presence.count(); guard > 0 && at > 0 && at <= presence.count(); --guard, ++at) {
            const PresenceRecord alt = presence.read(at);
            if (alt.condition_kind == '1' && alt.condition.get() != 0) {
                ch.emit(" (");
                const int32_t kept = ch.handle_field();
                ch.set_handle_field(alt.condition.get());
                ch.copy_up_to('?');
                ch.set_handle_field(kept);
                ch.emit(")");
            } else {
                combined = false;
            }
            if (alt.last != '0') break;
            ch.emit(" OR ");
        }
    });
    if (combined) return;
    ch.set_line_from_record(e.entry_line.bytes);
    ch.diagnostic(359);
    e.condition.set(0);
    e.condition_kind = '0';
    e.conditional_entry = '0';
}

}  // namespace ybrw::layout
