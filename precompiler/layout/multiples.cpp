// Entries printed at several places of their line (several COLUMN numbers,
// or OCCURS with a STEP): the check of a SUM list against the repetitions
// around the entry, an OCCURS with STEP made a column list, and the
// multiplication of the entry into one entry per place, each with its own
// column and (for a SUM list) its own operands; the result field of the
// FUNCTION an entry prints.
#include <algorithm>
#include <cstring>
#include <vector>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {
namespace {

int16_t list_start(int32_t operand) { return int16_t(operand & 0xFFFF); }
int16_t list_count(int32_t operand) { return int16_t((operand >> 16) & 0xFFFF); }
int32_t list_operand(int16_t start, int16_t count) { return int32_t(uint32_t(uint16_t(count)) << 16 | uint16_t(start)); }

}  // namespace

// The places the entry prints at when a list of `n` operands does not fit
// them (each place prints one operand, or the repetitions around the entry
// deal them out); 0 when it fits.
int32_t Phase::places_unfit(const EntryRecord& e, int32_t n) {
    int32_t p = 1;
    if (e.column_count.get() != 0)
        p = e.column_count.get();
    else if (ew.has_repetition && ew.occurs != 0 && ew.occurs == ew.occurs_minimum)
        p = ew.occurs;
    bool line_factor = e.line_entry.get() > 0 && e.line_entry.get() <= lines.count() &&
                       lines.read(e.line_entry.get()).value_count.get() != 0;
    int level = gw.repetition_depth;
    for (int guard = 0; guard < 16; ++guard) {
        if (n == p) return 0;
        if (n < p) break;
        if (line_factor) {
            p *= lines.read(e.line_entry.get()).value_count.get();
            line_factor = false;
        } else if (level > 0) {
            p *= std::max<int16_t>(gw.repetitions[size_t(level - 1)].occurs, 1);
            --level;
        } else {
            // No factor left: a place prints one value, so a longer list
            // does not fit (a SUM clause deals its operands instead).
            break;
        }
    }
    return p;
}

void Phase::check_sum_list(EntryRecord& e) {
    // The alternatives are what the entry prints whenever its condition
    // holds them, also after its own content was dropped.
    if (e.content_kind == '8' || e.condition_kind > '6') {
        check_alternative_lists(e);
        return;
    }
    if (e.content_kind != '4' && e.content_kind != '5') return;
    ew.sum_expanded = true;
    const int32_t p = places_unfit(e, list_count(e.content.get()));
    if (p == 0) return;
    ch.set_line_from_record(e.entry_line.bytes);
    // With no places of its own the entry is printed once, unless OCCURS
    // DEPENDING repeats it a number of times known only at run time.
    const bool depending = ew.has_repetition && ew.depending;
    if (p == 1)
        ch.diagnostic(309, depending ? "repeated by OCCURS DEPENDING, its places not fixed" : "printed once");
    else
        ch.diagnostic(302);
    e.list_content = '0';
    const PositionRecord& first = positions.read(int16_t(list_start(e.content.get()) + 1));
    e.content_kind = first.kind;
    e.content.set(first.value.get());
}

// An entry without PICTURE is as wide as its literal: at a place of a list,
// as the place's own literals, the widest its size and the narrowest its
// least size (other operands leave the sizes as they are).
void Phase::measure_place_literal(EntryRecord& e, const PositionRecord& element, bool first) {
    if (e.picture.get() != 0 || element.kind != '1') return;
    ch.fetch_at(element.value.get());
    const int16_t length = ch.item_length();
    if (first || length > e.longest_literal.get()) e.longest_literal.set(length);
    if (first || length < e.shortest_literal.get()) e.shortest_literal.set(length);
    e.variable_size = e.longest_literal.get() > e.shortest_literal.get() ? '1' : '0';
}

// A list that is an alternative of a choice (the operands after a PRESENT
// WHEN): each alternative prints one value at each place of the entry, so a
// list on an entry printed once, or one whose length is not the number of
// the entry's places, keeps its first operand.
void Phase::check_alternative_lists(EntryRecord& e) {
    if (line_values(e) != 0) return;
    int16_t places = 1;
    if (e.column_count.get() != 0)
        places = e.column_count.get();
    else if (ew.has_repetition && ew.occurs != 0)
        places = ew.occurs;
    for (int16_t n = int16_t(e.condition.get()); n > 0 && n <= presence.count(); ++n) {
        PresenceRecord& alternative = presence.read(n);
        const bool last = alternative.last != '0';
        if ((alternative.source_kind == '4' || alternative.source_kind == '5') &&
            (places == 1 || list_count(alternative.source.get()) != places)) {
            const PositionRecord first = positions.read(int16_t(list_start(alternative.source.get()) + 1));
            PresenceRecord& kept = presence.read(n);
            kept.source_kind = first.kind;
            kept.source.set(first.value.get());
            presence.write_back();
            ch.set_line_from_record(e.entry_line.bytes);
            if (places == 1)
                ch.diagnostic(309, "printed once");
            else
                ch.diagnostic(302);
        }
        if (last) break;
    }
    if (places == 1) e.list_content = '0';
}

int32_t Phase::place_operand(EntryRecord& e, int32_t operand, int place, int places) {
    const int16_t start = list_start(operand), n = list_count(operand);
    if (n == places) {
        const PositionRecord& element = positions.read(int16_t(start + place));
        e.content_kind = element.kind;
        const int32_t value = element.value.get();
        measure_place_literal(e, element, true);
        return value;
    }
    // Every places-th element from this place's on: a list of its own.
    const int16_t first_new = positions.count();
    const int16_t per_place = int16_t(n / places);
    for (int16_t k = 0; k < per_place; ++k) {
        PositionRecord element = positions.read(int16_t(start + place + k * places));
        element.place = k == 0 ? '1' : k + 1 == per_place ? '3' : '2';
        measure_place_literal(e, element, k == 0);
        positions.rec() = element;
        positions.append();
    }
    e.list_content = '1';
    return list_operand(first_new, per_place);
}

// A SUM counter entry at several places totals its operands place by place:
// one operand each when there are as many as places, else operands i, i+N,
// ... at place i (the records are reordered so that each place's run
// follows the one before it). Any other count does not fit: 302, and only
// the first operand is summed. Returns the operands each place sums (0: the
// entry keeps one counter for all places).
int16_t Phase::deal_sum_operands(EntryRecord& e, int places) {
    const int16_t n = e.function_count.get(), first = e.functions_before.get();
    if (!ew.sum_counter || n < 2 || places < 2 || first < 0 || first + n > functions.count()) return 0;
    if (n % places != 0) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(302);
        for (int16_t i = int16_t(first + 2); i <= first + n; ++i) {
            functions.read(i).counter_number.set(0);
            functions.write_back();
        }
        sums.read(e.sum_link.get()).function_count.set(1);
        sums.write_back();
        return 0;
    }
    const int16_t per_place = int16_t(n / places);
    std::vector<FunctionRecord> dealt;
    for (int i = 1; i <= places; ++i)
        for (int k = 0; k < per_place; ++k) dealt.push_back(functions.read(int16_t(first + i + k * places)));
    for (int16_t k = 0; k < n; ++k) {
        FunctionRecord& f = functions.read(int16_t(first + 1 + k));
        const char last_of_report = f.last_of_report;
        f = dealt[size_t(k)];
        f.last_of_report = last_of_report;
        functions.write_back();
    }
    sums.read(e.sum_link.get()).function_count.set(per_place);
    sums.write_back();
    return per_place;
}

// The first place's counter of a SUM dealt to the places, once named,
// becomes an unnamed one. Its sum record keeps the name as dropped, so that
// a SUM, SOURCE or condition naming it is refused at its own line (398)
// rather than taking the first place's total for all of them.
void Phase::drop_counter_name(EntryRecord& e) {
    SumRecord& s = sums.read(e.sum_link.get());
    s.dropped_name.set(s.counter_name.get());
    s.counter_name.set(0);
    sums.write_back();
    e.content.set(0);
    ew.generated_sum_name = 0;
}

// Place `place` (2 on) of a dealt SUM: a counter of its own, named after the
// place's entry, over its run of operands.
void Phase::place_counter(EntryRecord& place, int16_t place_no, int16_t original_sum, int place_index,
                          int16_t per_place) {
    SumRecord s = sums.read(original_sum);
    s.counter_number.set(place_no);
    s.function_count.set(per_place);
    s.overflow_kind = '2';
    s.dropped_name.set(0);
    ch.emit(" ");
    s.counter_name.set(ch.new_item());
    ch.emit("%U");
    ch.emit_number(place_no);
    ch.emit("SUM ");
    sums.rec() = s;
    sums.append();
    group.sum_count.set(int16_t(group.sum_count.get() + 1));
    const int16_t first = int16_t(place.functions_before.get() + (place_index - 1) * per_place);
    for (int16_t i = int16_t(first + 1); i <= first + per_place; ++i) {
        functions.read(i).counter_number.set(sums.count());
        functions.write_back();
    }
    place.content.set(s.counter_name.get());
    place.sum_link.set(sums.count());
}

void Phase::multiply_entry(EntryRecord& e, int16_t entry_no) {
    const char kind = e.column_count.get() != 0 ? '5' : e.column_kind;
    int places;
    const int16_t column_list = e.column.get();
    int16_t step = 0;
    if (kind == '5') {
        if (gw.repetition_depth >= kRepetitionLevels) ch.diagnostic(226);
        places = e.column_count.get();
    } else {
        places = ew.has_repetition && ew.occurs > 0 ? ew.occurs : list_count(e.content.get());
        step = ew.step;
        if (e.repetition_entry.get() != 0) {
            // Each place prints once: none of them spans the occurrences.
            drop_occurrences(e);
        }
    }
    if (places <= 1) return;
    const int16_t kept_next = e.next_entry.get(), kept_level = e.next_level.get();
    const bool list = e.content_kind == '4' || e.content_kind == '5';
    const bool choice = e.content_kind == '8';
    const int16_t first_alternative = int16_t(e.condition.get());
    if (choice && e.sum_link.get() > 1) {
        // A SUM clause of several operands among the alternatives keeps one
        // counter for all of them: its operands are not dealt to the places.
        for (int16_t n = int16_t(e.sum_link.get() - 1); n > 0 && sums.read(n).counter_number.get() == entry_no; --n) {
            if (sums.rec().function_count.get() > 1) {
                ch.set_line_from_record(e.entry_line.bytes);
                ch.diagnostic(302);
                break;
            }
        }
    }
    const int16_t sum_per_place = deal_sum_operands(e, places);
    const int16_t original_sum = e.sum_link.get();
    // A name cannot name the several places of an entry: 204, and the name
    // is dropped. So is a SUM counter's whose places total operands of their
    // own (a counter each).
    if (e.data_name.get() != 0 || (sum_per_place != 0 && ew.generated_sum_name != 0)) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(204);
        e.data_name.set(0);
        if (sum_per_place != 0) drop_counter_name(e);
    }
    const int32_t list_operand_value = e.content.get();
    // The places of a styled field's COLUMN list after the first stand at
    // the styled item's level, each styled as the item was.
    const bool styled_places = entry_no == noted_style_entry_ && kind == '5';
    if (entry_no == noted_style_entry_) noted_style_entry_ = 0;
    const int16_t place_level = styled_places ? noted_style_level_ : e.level.get();
    e.next_level.set(place_level);
    e.occurrence_copy = '1';
    EntryRecord place = e;
    for (int i = 1; i <= places; ++i) {
        if (kind == '5') {
            const PositionRecord& element = positions.read(int16_t(column_list + i));
            place.column_kind = element.kind;
            place.column.set(int16_t(element.value.get()));
        } else if (step != 0 && kind == '1' && i > 1) {
            // Relative places follow each other STEP apart; the first keeps
            // its own PLUS value.
            place.column.set(int16_t(step + 1 - place.longest_literal.get()));
        }
        if (list) {
            place.content.set(place_operand(place, list_operand_value, i, places));
            // The place's own element of the list: subscripted for the
            // repetitions around the entry (the list covers its places).
            if ((place.content_kind == '6' || place.content_kind == '7') && place.content.get() != 0 &&
                operands_subscripted(place)) {
                subscript_line_ = e.entry_line;
                place.content.set(subscripted_operand(place.content.get()));
            }
        }
        if (choice) place.condition.set(place_alternatives(place, first_alternative, i, places));
        const bool last = i == places;
        place.next_level.set(last ? kept_level : place_level);
        if (!last) place.last_in_line = '0';
        if (i == 1) {
            place.next_entry.set(last ? kept_next : int16_t(entries.count() + 1));
            e = place;
            entries.read(entry_no) = e;
            entries.write_back();
        } else {
            place.next_entry.set(last ? kept_next : int16_t(entries.count() + 2));
            if (sum_per_place != 0)
                place_counter(place, int16_t(entries.count() + 1), original_sum, i, sum_per_place);
            entries.rec() = place;
            entries.append();
        }
        if (kind > '1' && kind != '5' && step != 0) place.column.set(int16_t(place.column.get() + step));
        place.occurrence_copy = '2';
        place.repetition_entry.set(0);
        place.column_count.set(0);
        if (styled_places) {
            place.level.set(noted_style_level_);
            place.style_entry.set(noted_style_link_);
            if (noted_condition_kind_ != '0' && place.condition_kind == '0') {
                place.condition.set(noted_condition_);
                place.condition_kind = noted_condition_kind_;
                place.conditional_entry = noted_conditional_entry_;
            }
        }
    }
    ew.slack = int16_t(e.longest_literal.get() - e.shortest_literal.get());
}

// The alternatives of a multiple choice at place `place_index` of `places`:
// copies appended to the alternative table (each place's value choice has
// labels and operands of its own), a list operand replaced by this place's
// operands. Returns the number of the first copy.
int16_t Phase::place_alternatives(const EntryRecord& place, int16_t first, int place_index, int places) {
    const int16_t copies = int16_t(presence.count() + 1);
    const int16_t originals = presence.count();
    for (int16_t n = first; n > 0 && n <= originals; ++n) {
        PresenceRecord alternative = presence.read(n);
        if (alternative.source_kind == '4' || alternative.source_kind == '5') {
            EntryRecord scratch = place;
            scratch.content_kind = alternative.source_kind;
            alternative.source.set(place_operand(scratch, alternative.source.get(), place_index, places));
            alternative.source_kind = scratch.content_kind;
        }
        presence.rec() = alternative;
        presence.append();
        if (alternative.last != '0') break;
    }
    return copies;
}

// A double-byte field printed between the shift-out and shift-in
// characters: the entry becomes the opening literal at the field's place,
// followed by the field (marked enclosed) and the closing literal. The two
// literals follow the default picture item, as the analysis wrote them.
void Phase::enclose_field(EntryRecord& e, int16_t entry_no) {
    const int32_t kept = ch.handle_field();
    ch.set_handle_field(tcb.default_picture.get());
    ch.fetch();  // the default picture "X"
    const int32_t opening = ch.handle_field();
    ch.fetch(2);  // the opening literal and its "?"
    const int32_t closing = ch.handle_field();
    ch.set_handle_field(kept);

    const int16_t level = e.level.get();
    EntryRecord field = e;
    field.display1 = '3';
    field.next_level.set(level);
    field.next_entry.set(int16_t(entries.count() + 2));
    field.column.set(1);
    field.column_kind = '1';
    entries.rec() = field;
    const int16_t field_no = entries.append();

    EntryRecord literal{};
    clear_entry(literal);
    literal.entry_line = e.entry_line;
    literal.level.set(level);
    literal.item_depth = e.item_depth;
    literal.longest_literal.set(1);
    literal.shortest_literal.set(1);
    literal.column.set(1);
    literal.column_kind = '1';
    literal.implicit_entry_kind = '1';
    literal.content_kind = '1';
    EntryRecord closing_literal = literal;
    // The shift-in byte ends the double-byte run as end codes end a style:
    // the wrapped field move keeps it with the text before it.
    closing_literal.implicit_entry_kind = '8';
    closing_literal.next_level = e.next_level;
    closing_literal.next_entry = e.next_entry;
    closing_literal.content.set(closing);
    entries.rec() = closing_literal;
    entries.append();

    literal.next_level.set(level);
    literal.next_entry.set(field_no);
    literal.content.set(opening);
    literal.column = e.column;
    literal.column_kind = e.column_kind;
    e = literal;
    entries.read(entry_no) = e;
    entries.write_back();
    ew.slack = 0;
}

void Phase::insert_separator(EntryRecord& e, int16_t entry_no) {
    entries.read(entry_no) = e;
    entries.write_back();
    EntryRecord sep{};
    clear_entry(sep);
    sep.level = e.level;
    sep.entry_line = e.entry_line;
    sep.next_entry = e.next_entry;
    sep.next_level = e.next_level;
    sep.column.set(1);
    sep.column_kind = '1';
    sep.content_kind = e.longest_literal.get() != 0 ? '1' : '2';
    sep.content.set(edi_element_literal);
    sep.longest_literal.set(1);
    sep.shortest_literal.set(1);
    entries.rec() = sep;
    gw.last_separator = entries.append();
    e.next_level.set(e.level.get());
    e.next_entry.set(gw.last_separator);
    e.last_in_line = '0';
}

// A SUM list printed OCCURS n STEP s at an absolute column becomes a list
// of n columns s apart (the places of the multiplication); its repetition
// is dropped. (Relative places keep the STEP: their columns follow the
// field before them.)
void Phase::step_column_list(EntryRecord& e) {
    const int16_t before = positions.count();
    for (int i = 0; i < ew.occurs; ++i) {
        positions.clear_record();
        PositionRecord& p = positions.rec();
        p.value.set(e.column.get() + i * ew.step);
        p.kind = e.column_kind;
        p.place = i == 0 ? '1' : i + 1 == ew.occurs ? '3' : '2';
        positions.append();
    }
    e.column.set(before);
    e.column_count.set(ew.occurs);
    drop_occurrences(e);
}

// The repetition of an entry made into places is dropped, but for its
// VARYING counters: the places step them as those of a COLUMN list.
void Phase::drop_occurrences(EntryRecord& e) {
    const int16_t link = e.repetition_entry.get();
    RepetitionRecord* r = link > 0 && link <= repetitions.count() ? &repetitions.read(link) : nullptr;
    if (r != nullptr && (r->counter_name.get() != 0 || r->varying_text.get() != 0)) {
        r->occurs_maximum.set(0);
        r->occurs_minimum.set(0);
        r->step.set(0);
        repetitions.write_back();
    } else {
        clear_repetition(e);
    }
    ew.has_repetition = ew.depending = false;
    ew.occurs = ew.occurs_minimum = ew.step = 0;
}

void Phase::clear_repetition(EntryRecord& e) {
    int16_t link = e.repetition_entry.get();
    if (link > 0 && link <= repetitions.count()) {
        RepetitionRecord& r = repetitions.read(link);
        std::memset(&r, 0, kRepetitionZeroedLength);
        std::memset(reinterpret_cast<unsigned char*>(&r) + kRepetitionZeroedLength, '0', 5);
        repetitions.write_back();
    }
    e.repetition_entry.set(0);
}

// The result field of each FUNCTION the entry prints takes the entry's
// picture: its digits and decimals for a numeric picture ("2"), its
// positions for any other ("1"). Without a picture the function writes
// straight into the field ("0").
void Phase::function_layout(const EntryRecord& e) {
    const PictureCounts& p = ew.picture;
    auto record = [&](int32_t number) {
        if (number <= 0 || number > function_clauses.count()) return;
        FunctionClauseRecord& f = function_clauses.read(int16_t(number));
        if (e.picture.get() == 0) {
            f.result_field = '0';
        } else if (p.numeric) {
            f.result_size.set(int16_t(p.integer_digits + p.decimal_digits));
            f.result_decimals.set(int16_t(p.decimal_digits));
            f.result_field = '2';
        } else {
            f.result_size.set(e.longest_literal.get());
            f.result_decimals.set(0);
            f.result_field = '1';
        }
        function_clauses.write_back();
    };
    if (e.content_kind == '9') record(e.content.get());
    if (e.content_kind != '8') return;
    int16_t n = int16_t(e.condition.get());
    for (int guard = presence.count(); guard > 0 && n > 0 && n <= presence.count(); --guard, ++n) {
        const PresenceRecord alternative = presence.read(n);
        if (alternative.source_kind == '9') record(alternative.source.get());
        if (alternative.last != '0') break;
    }
}

}  // namespace ybrw::layout
