// The entry pass: the ordered steps the layout phase runs for each entry of a
// report group (repetition checks, the 01 entry's checks, LINE and COLUMN
// handling, pictures, group items, sums), the variable-size decision and the
// completion of elementary entries (sign, zero suppression, column defaults,
// CENTER and RIGHT, fixed offsets, names).
#include <algorithm>
#include <string>
#include <vector>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {

namespace {

// Whether an operand's tokens are one FUNCTION reference and nothing more:
// the word FUNCTION, the function's name and, when it has them, its
// arguments in parentheses.
bool function_reference_alone(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2 || tokens[0] != "FUNCTION" || tokens[1] == "(") return false;
    size_t at = 2;
    if (at < tokens.size() && tokens[at] == "(") {
        for (int depth = 0; at < tokens.size(); ++at) {
            if (tokens[at] == "(") ++depth;
            if (tokens[at] == ")" && --depth == 0) break;
        }
        ++at;
    }
    return at == tokens.size();
}

}  // namespace

// The tokens of a stored operand, up to its end mark.
std::vector<std::string> Phase::operand_tokens(int32_t operand) {
    std::vector<std::string> tokens;
    ch.read_at(operand);
    for (int guard = 0; guard < 1000; ++guard) {
        std::string token = ch.fetch();
        if (token.empty() || token == "?") break;
        tokens.push_back(std::move(token));
    }
    ch.end_read_at(operand);
    return tokens;
}

// Whether the entry or an entry below it has a style under a condition, or
// a style or double-byte field together with a presence condition: codes
// whose bytes an occurrence may or may not hold.
bool Phase::varying_codes_below(const EntryRecord& e, int16_t no) {
    bool styled = false, conditional = false;
    EntryRecord f = e;
    for (int16_t n = no, guard = entries.count(); guard > 0; --guard) {
        if (n != no && f.level.get() <= e.level.get()) break;
        if (f.style_entry.get() > 0 && f.style_entry.get() <= styles.count()) {
            styled = true;
            if (styles.read(f.style_entry.get()).condition_kind != '0') return true;
        }
        if (f.display1 != '0' || f.implicit_entry_kind != '0') styled = true;
        // A double-byte picture, enclosed by shift bytes (the picture of the
        // entries below is analysed only when the pass reaches them).
        if (!styled && common.shift_out != '0' && common.shift_out != 0 && f.picture.get() > 1 && n != no) {
            const std::string pic = ch.fetch_at(f.picture.get(), true);
            if (pic.find_first_of("GN") != std::string::npos && measure_picture(pic, PictureOptions{}).double_byte)
                styled = true;
        }
        if ((f.condition_kind >= '1' && f.condition_kind <= '6') || f.conditional_entry != '0') conditional = true;
        if (styled && conditional) return true;
        n = f.next_entry.get();
        if (n <= 0 || n > entries.count()) break;
        f = entries.read(n);
    }
    return false;
}

int16_t Phase::line_values(const EntryRecord& e) {
    int16_t link = e.line_entry.get();
    return link > 0 && link <= lines.count() ? lines.read(link).value_count.get() : int16_t(0);
}

void Phase::entry_pass() {
    const int16_t no = gw.next_entry;
    ew = EntryWork{};
    EntryRecord e = entries.read(no);
    ch.set_line_from_record(e.entry_line.bytes);
    if (e.next_level.get() <= e.level.get()) ew.column_kind_copy = e.column_kind == '0' ? '1' : e.column_kind;

    if (e.repetition_entry.get() != 0) {
        if (e.repetition_entry.get() < 0 || e.repetition_entry.get() > repetitions.count()) {
            ch.diagnostic(998);
            e.repetition_entry.set(0);
        } else {
            RepetitionRecord& r = repetitions.read(e.repetition_entry.get());
            ew.step_kind = r.step_unit;
            r.step_unit = '0';
            repetitions.write_back();
            ch.clear_diagnostic_flag();
            bool dropped = false;
            if (gw.repetition_depth >= kRepetitionLevels) {
                ch.diagnostic(226);
                dropped = true;
            }
            if (e.level.get() == 1 && r.occurs_maximum.get() != 0) {
                ch.diagnostic(208);
                dropped = true;
            }
            if (dropped) {
                e.repetition_entry.set(0);
            } else {
                ew.has_repetition = true;
                ew.occurs = r.occurs_maximum.get();
                ew.depending = r.depending_item.get() != 0;
                ew.occurs_minimum = ew.depending ? r.occurs_minimum.get() : ew.occurs;
                ew.step = r.step.get();
                if (e.condition_kind != '0' && ew.occurs != 0 && e.level.get() > 1) split_repeated_condition(e, no);
            }
        }
    }

    // EDI: a repeated or conditional field becomes an item that keeps the
    // repetition or the condition, with the field below it, so that the
    // separator that follows the field repeats with it and is absent with it.
    if (edi_report() && e.next_level.get() <= e.level.get() &&
        ((ew.has_repetition && ew.occurs != 0) || (e.condition_kind >= '1' && e.condition_kind <= '6')))
        split_elementary_entry(e, no);

    if (e.level.get() == 1) group_entry_checks(e, no);

    if (gw.open_line_level == 0 && e.column.get() != 0 && e.line_entry.get() == 0) {
        new_empty_line(e);
        ch.diagnostic(69);
    }
    if (e.line_entry.get() != 0) {
        if (e.line_entry.get() < 0 || e.line_entry.get() > lines.count()) {
            ch.diagnostic(945);
            e.line_entry.set(0);
        } else if (gw.open_line_level != 0) {
            // A LINE inside an open line: the older dialect starts a new line
            // there; otherwise the LINE is dropped.
            if (compatibility() && new_line_inside_line(e, no)) {
                line_step(e, no);
            } else {
                ch.diagnostic(63);
                e.line_entry.set(0);
            }
        } else {
            line_step(e, no);
        }
    }
    // The LINE step may have reported at the line's own clause: what
    // follows is about the entry.
    ch.set_line_from_record(e.entry_line.bytes);
    if (e.next_level.get() <= e.level.get() && e.style_entry.get() > 0 && e.implicit_entry_kind == '0')
        split_elementary_entry(e, no);
    bool group_item = e.next_level.get() > e.level.get();

    e.item_depth.set(int16_t(saved_contexts + (e.level.get() > 1 ? 1 : 0)));
    if (e.style_entry.get() == 0) {
        if (!group_item && e.longest_literal.get() > e.shortest_literal.get()) variable_size_decision(e, no);
        if (e.occurrence_copy != '2') ew.reset_control = e.reset_level.get();
    }
    if (e.wrap != '0') wrap_check(e);
    if (e.value_form == '2') {
        e.value_form = '1';
        ew.blank_when_zero_pending = true;
    }

    if (e.picture.get() == 0 || e.picture.get() == 1) {
        ew.picture = PictureCounts{};
        if (e.value_form != '0')
            ew.picture.integer_digits = ew.picture.value_integer_digits = e.longest_literal.get();
    } else if (e.longest_literal.get() == 0) {
        analyse_picture(e);
    } else {
        ew.slack = int16_t(e.longest_literal.get() - e.shortest_literal.get());
    }
    // A conditional or repeated double-byte field (known by now from its
    // picture too) becomes an item with the condition or the repetition
    // around the field to enclose: each occurrence prints between its own
    // shift characters.
    if (!group_item && e.display1 == '1' && (e.condition_kind != '0' || (ew.has_repetition && ew.occurs != 0)) &&
        encloses(e)) {
        split_enclosed_entry(e, no);
        group_item = true;
    }

    e.reset_level.set(0);
    // A group item of USAGE DISPLAY-1 asks its fields to be double-byte; a
    // plain one under it is said so and prints as it is written.
    if (!group_item && ctx.enclosing != '0' && e.display1 == '0' && e.implicit_entry_kind == '0') {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(174);
    }
    if (e.display1 != '0') tcb.double_byte_flag = '1';
    if (e.error != '0') {
        group.indicator_data_needed = '1';
        e.error = '0';
    }
    if (e.line_counter_used != '0') {
        if (gw.line_number != 0) {
            lines.read(gw.line_number).line_counter_flag = '1';
            lines.write_back();
        }
        e.line_counter_used = '0';
    }

    if (group_item) {
        if (e.column.get() != 0) {
            e.column.set(0);
            e.column_count.set(0);
            e.column_kind = '0';
            e.content_kind = '1';
        }
        if (e.content_kind != '0' || (e.sign == '0' && e.leading_sign != '0')) {
            e.content_kind = '0';
            e.functions_before.set(0);
            e.function_count.set(0);
            e.leading_sign = '0';
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic(20);
        }
    }

    // An arithmetic expression fills its field by COMPUTE, which needs a
    // numeric field; moved into a field of text it would not compile. The
    // same for the expression of a presence alternative. A FUNCTION
    // reference alone is moved as an item is.
    if (!group_item && e.picture.get() != 0 && e.value_form == '0' && e.occurrence_copy != '2') {
        bool expression = e.content_kind == '7' && !function_reference_alone(operand_tokens(e.content.get()));
        if (e.content_kind == '8') {
            for (int16_t n = int16_t(e.condition.get()); n > 0 && n <= presence.count(); ++n) {
                const PresenceRecord alternative = presence.read(n);
                expression = expression || (alternative.source_kind == '7' &&
                                            !function_reference_alone(operand_tokens(alternative.source.get())));
                if (alternative.last != '0') break;
            }
        }
        if (expression) {
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic(84);
        }
        if (expression && e.content_kind == '7') {
            e.content_kind = '0';
            e.content.set(0);
        }
    }
    if (e.list_content != '0' && e.occurrence_copy == '0') check_sum_list(e);
    if (e.style_entry.get() == 0) {
        if (e.column_count.get() != 0) {
            ch.set_line_from_record(e.entry_line.bytes);
            if (gw.repetition_depth >= kRepetitionLevels) ch.diagnostic(226);
            if (e.content_kind == '0') ch.diagnostic(301);
            if (ew.has_repetition && ew.occurs != 0) {
                ch.diagnostic(303);
                e.column_count.set(0);
            }
        }
        if (e.content_kind == '3' && e.occurrence_copy != '2') {
            sum_counter_entry(e, no);
        } else if (ew.reset_control != 0) {
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic(168);
            ew.reset_control = 0;
        }
        if (e.function != '0') function_layout(e);
        if (e.rounded != '0') rounded_check(e);
    }
    if (e.after_marker != '0') group_indicate_check(e);
    if (ew.has_repetition) {
        RepetitionRecord r = repetitions.read(e.repetition_entry.get());
        if (r.varying_text.get() != 0) varying_step(e, r);
        if (r.step.get() != 0) {
            ch.set_line_from_record(e.entry_line.bytes);
            check_step(r, ew.step_kind);
        }
        repetitions.read(e.repetition_entry.get()) = r;
        repetitions.write_back();
        // A VARYING or STEP alone (reported above) repeats nothing.
        if (r.occurs_maximum.get() == 0 && e.column_count.get() == 0 && line_values(e) == 0) {
            e.repetition_entry.set(0);
            ew.has_repetition = false;
        }
    }

    if (e.condition_kind != '0') {
        gw.conditional_items = true;
        e.entry_code_switch = '1';
        if (!(e.condition_kind == '8' && e.variable_size == '0')) e.conditional_entry = '1';
    }
    if (e.list_content != '0' && e.occurrence_copy == '0' && ew.has_repetition && ew.step != 0 && ew.occurs > 1 &&
        e.column_kind > '1' && e.column_count.get() == 0)
        step_column_list(e);
    // An entry printed at several places becomes one entry per place (below)
    // and opens no repetition level.
    if ((ew.has_repetition && ew.occurs != 0) || e.column_count.get() != 0 || line_values(e) != 0) {
        if (!multiplied(e)) {
            // A repetition across the line whose occurrences may print codes
            // or shift bytes in one and not in another: the bytes of each
            // occurrence are known only at run time, so are the places of
            // all its entries, those before the codes too.
            if (ew.has_repetition && ew.occurs > 1 && gw.open_line_level != 0 &&
                e.level.get() > gw.open_line_level && ctx.run_time_positions == '0' && !edi_report() &&
                varying_codes_below(e, no)) {
                LineRecord& line = lines.read(gw.line_number);
                run_time_line_positions(line);
                if (line.counted_fields == '0') line.counted_fields = '1';
                if (line.region_kind == '0') line.region_kind = '2';
                lines.write_back();
            }
            open_repetition_level(e, no);
        } else if (e.repetition_entry.get() > 0) {
            // The places of a multiplied entry step its VARYING counters in
            // turn: they are declared and their statements made here.
            RepetitionRecord r = repetitions.read(e.repetition_entry.get());
            if (r.counter_name.get() != 0 || r.varying_text.get() != 0) {
                if (ew.sum_counter || e.content_kind == '3') {
                    // One total shown at every place: its additions are made
                    // once per GENERATE and cannot step a counter.
                    ch.set_line_from_record(e.entry_line.bytes);
                    ch.diagnostic(329);
                    r.counter_name.set(0);
                    r.varying_text.set(0);
                } else {
                    record_counter_names(r);
                    if (r.varying_text.get() != 0) build_statement_list(r);
                }
                repetitions.read(e.repetition_entry.get()) = r;
                repetitions.write_back();
            }
        }
    }
    // A line size inside an item kept on one page contradicts it; inside a
    // group kept whole (the 01 entry's line size, given or implied) it only
    // repeats it, and the line-entry step drops it with a warning (351).
    if (gw.line_size_level > 1 && e.multiple_page != '0' && e.level.get() > gw.line_size_level) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(355);
    }
    if (e.line_entry.get() != 0) line_preparation(e);

    if (group_item) {
        open_group_item(e, no);
        place_narrow_repetition(e, no);
    } else {
        complete_elementary(e, no);
        line_entry_step(e, no, e.line_entry.get() != 0 ? int16_t(1) : int16_t(0));
        e.parent_entry.set(ctx.level != 0 ? ctx.entry : int16_t(0));
        add_to_context(e, false);
    }
    gw.next_entry = e.next_entry.get();
    gw.next_level = e.next_level.get();

    if (!group_item) {
        close_repetition_level(e);
        if (e.fixed_offset.get() != 0 && ctx.level != 0) ctx.has_fixed_offsets = '1';
    }
    entries.read(no) = e;
    entries.write_back();
    end_group_items();
}

// WRAP as the analysis writes it: "2" opens a WRAP scope over the entry's
// subordinates, refused inside a print line; "1" (NO WRAP) asks for nothing.
// (The entries that count wrapped lines inside a scope, 383 and 384, have a
// form the analysis never writes.)
void Phase::wrap_check(EntryRecord& e) {
    if (e.wrap == '2' && gw.open_line_level == 0) return;
    if (e.wrap == '2') ch.diagnostic(382);
    e.wrap = '0';
}

// Code entries that end a style or a double-byte run: "8", "2" and "4"
// (begin codes and the shift-out byte are "1" or "7").
static bool end_codes(const EntryRecord& e) {
    return e.implicit_entry_kind == '8' || e.implicit_entry_kind == '2' || e.implicit_entry_kind == '4';
}

// Whether a field at `offset` of `size` columns keeps its place on
// its line: on a WRAP line only when it ends by the wrap column, and that
// column is a number (a data item gives it only at run time).
bool Phase::fits_before_wrap(const EntryRecord& e, int32_t offset, int16_t size) {
    const LineRecord& line = lines.read(gw.line_number);
    if (line.wrap_step.get() == 0) return true;
    // A repeated field (or one inside a repetition of its line) has further
    // occurrences to the right of the first: they wrap one by one, so each
    // is placed at run time.
    if (ew.has_repetition && ew.occurs > 1) return false;
    for (int16_t d = 0; d < gw.repetition_depth && d < kRepetitionLevels; ++d)
        if (gw.repetitions[size_t(d)].level > gw.open_line_level) return false;
    // Begin codes (printer codes, a shift-out byte) go with the text after
    // them, which may wrap: the wrapped field move places them, and so
    // everything after them on the line.
    if (e.implicit_entry_kind != '0' && !end_codes(e)) return false;
    const int16_t end_column = wrap_column(line.wrap_after);
    return end_column != 0 && offset + size - 1 <= end_column;
}

void Phase::end_group_items() {
    while (ctx.level != 0 && ctx.level >= gw.next_level) {
        if (ctx.style_started == '1' && end_item_codes()) return;
        // In the older dialect, entries without LINE after a line are taken
        // into it: the line's item stays open for them.
        if (compatibility() && ctx.level == gw.open_line_level && gw.next_level > 1) {
            EntryRecord item = entries.read(ctx.entry);
            int16_t taken = take_following_entries(item, ctx.entry, gw.next_entry);
            if (taken != 0) {
                gw.next_level = taken;
                return;
            }
        }
        const int16_t closed = ctx.entry;
        close_group_item(closed);
        // A closed item counts as an entry of the item that holds it: with a
        // fixed offset of its own it gives that item fixed offsets too.
        if (ctx.level != 0 && entries.read(closed).fixed_offset.get() != 0) ctx.has_fixed_offsets = '1';
    }
}

void Phase::variable_size_decision(EntryRecord& e, int16_t entry_no) {
    auto keep_variable = [&] { e.variable_size = '1'; };
    auto make_fixed = [&] { e.shortest_literal.set(e.longest_literal.get()); };
    if (e.run_time_width != '0' || edi_report() || ctx.run_time_positions != '0' ||
        (e.column_kind == '1' && ctx.end != ctx.fixed_end) || e.column_kind > '6' || gw.repetition_depth > 0 ||
        e.display1 != '0')
        return keep_variable();
    if (ew.has_repetition) return ew.step != 0 ? make_fixed() : keep_variable();

    // What follows on the line decides: an absolute field (or CENTER or
    // RIGHT of known width) fixes the size, a relative one leaves it variable.
    EntryRecord cur = e;
    int16_t cur_no = entry_no;
    for (int guard = entries.count(); guard > 0; --guard) {
        if (cur.next_level.get() < cur.level.get()) {
            if (cur.next_level.get() > gw.open_line_level) return keep_variable();
            return e.style_entry.get() == 0 ? make_fixed() : keep_variable();
        }
        cur_no = cur.next_entry.get();
        if (cur_no <= 0 || cur_no > entries.count()) return make_fixed();
        cur = entries.read(cur_no);
        if (cur.column_kind == '0' && cur.longest_literal.get() == 0) continue;
        if (cur.column_kind == '2' || (cur.column_kind >= '7' && cur.run_time_width == '0')) return make_fixed();
        return keep_variable();
    }
    keep_variable();
}

void Phase::analyse_picture(EntryRecord& e) {
    std::string pic = ch.fetch_at(e.picture.get(), true);
    PictureOptions po;
    po.decimal_point_is_comma = opt.decimal_comma != '0';
    po.currency = opt.currency;
    po.report_writer_switch = opt.report_writer_switch;
    po.edi = edi_report();
    po.edi_standard_i = report.format_letter == 'I';
    // The text field holds 32 characters of the picture: a longer one cannot
    // be measured whole and is taken as in error rather than sized cut.
    ew.picture = ch.token_length() > 32 ? measure_picture("", po) : measure_picture(pic, po);
    PictureCounts& p = ew.picture;
    if (p.level2_symbol) {
        if (opt.report_writer_switch == '2') {
            if (flagging_above('0')) ch.diagnostic(191, "< OR L SYMBOL", "ZEL");
        } else {
            ch.diagnostic(190, "< OR L SYMBOL");
            report.extension_refused = '2';
        }
    }
    // A floating-point picture (E) is refused like one in error: the COBOL
    // compiler gives such a field one position less than its picture shows
    // (placing every later field of the line a column off) and edits no
    // exponent into it.
    if (!p.valid || p.floating_point) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(p.valid ? 177 : 75);
        e.picture.set(tcb.default_picture.get());
        e.value_form = '0';
        e.longest_literal.set(1);
        e.shortest_literal.set(1);
        return;
    }
    e.value_form = p.numeric ? '1' : '0';
    e.longest_literal.set(int16_t(p.size));
    e.shortest_literal.set(int16_t(p.size));
    if (p.floating > 0) {
        e.run_time_width = e.variable_size = '1';
        e.shortest_literal.set(int16_t(p.size - p.floating));
    }
    if (p.run_time_width) e.run_time_width = '1';
    ew.slack = int16_t(p.slack);
    if (p.alphanumeric_only) e.picture.set(1);
    if (p.double_byte) {
        e.display1 = '1';
        if (opt.double_byte == '0') {
            e.picture.set(ch.new_item());
            ch.emit(" ");
            for (const auto& run : p.symbol_runs) {
                ch.emit(run.symbol == 'G' || run.symbol == 'N' ? "X" : "B");
                ch.emit("(");
                ch.emit_number(2 * run.count);
                ch.emit(")");
            }
        }
    }
}

void Phase::complete_elementary(EntryRecord& e, int16_t entry_no) {
    // Enclosed first, so that the field's own steps (sign, sums, name) run
    // once, when the walk reaches the field after its opening literal.
    if (encloses(e)) {
        // A double-byte field at the places of a COLUMN list is made into
        // its places first, each then enclosed by shift bytes of its own
        // (the opening literal would take the list's position for a column).
        if (e.column_count.get() != 0 && multiplied(e)) multiply_entry(e, entry_no);
        enclose_field(e, entry_no);
    }
    if (e.next_level.get() > 1 || e.level.get() == 1) e.next_sibling.set(e.next_entry.get());

    // The places of a COLUMN list are the entry's innermost repetition while
    // its operands are subscripted: each place reads its own element.
    const bool places_level = places_subscripted(e);
    if (places_level) open_places_level(e, entry_no);
    // A further place carries the first place's operands, subscripted
    // already (a place's own element of a list is subscripted when the
    // entry is multiplied).
    if (e.occurrence_copy != '2' && operands_subscripted(e)) subscript_operands(e);
    if (places_level) close_places_level(e);

    const PictureCounts& p = ew.picture;
    if (p.sign_at_start) {
        if (e.sign == '0') {
            e.sign = ctx.sign_kind;
            if (e.sign == '5') {
                e.leading_sign = ctx.leading_sign;
                e.trailing_sign = ctx.trailing_sign;
            }
        }
        int16_t extra = 0;
        if (e.sign == '5') {
            e.run_time_width = '1';
            extra = 2;
        } else if (e.sign > '2' || (e.sign == '0' && opt.default_sign > '2')) {
            extra = 1;
        }
        e.longest_literal.set(int16_t(e.longest_literal.get() + extra));
        e.shortest_literal.set(int16_t(e.shortest_literal.get() + extra));
    } else if (e.occurrence_copy != '2') {
        e.sign = '0';
    }

    // BLANK WHEN ZERO, the entry's own or its group's. The COBOL compiler
    // refuses it on a picture with S or *, so such an entry is told at its
    // line rather than left for the compiler to refuse in generated text.
    const bool blank_when_zero = ew.blank_when_zero_pending || (ctx.blank_when_zero != '0' && e.value_form != '0');
    if (ew.blank_when_zero_pending && e.value_form == '0') {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(172);
    } else if (blank_when_zero && (p.sign_at_start || p.has_symbol('*'))) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(176);
    } else if (blank_when_zero) {
        e.value_form = '2';
    }
    // JUSTIFIED goes only with a plain alphanumeric field: the COBOL compiler
    // refuses it on a numeric or an edited one.
    const bool edited_text = !p.numeric && (p.has_symbol('B') || p.has_symbol('0') || p.has_symbol('/'));
    if (e.justified != '0' && (e.value_form != '0' || edited_text)) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(2, "JUSTIFIED");
        e.justified = '0';
    }

    bool variable = e.conditional_entry != '0' || (ew.has_repetition && ew.depending) ||
                    (ctx.conditional_level > 1) || ctx.depending_level != 0;
    if (variable) e.variable_entry = e.reset_level.get() != 0 || ew.reset_control != 0 ? '2' : '1';

    if (e.occurrence_copy != '2' && e.style_entry.get() == 0) {
        if (e.function_count.get() != 0) generated_counters(e, entry_no);
        if (e.function_count.get() != 0 || e.data_name.get() != 0 || ew.generated_sum_name != 0)
            entry_sum_record(e, entry_no);
    }
    if (e.implicit_entry_kind != '0') {
        group.repeat_column_walk = '1';
        ew.enclosing_width = e.longest_literal.get();
    }

    const bool inside_line = gw.open_line_level != 0;
    if (e.column_kind == '0') {
        bool unnamed = e.data_name.get() == 0 && ew.generated_sum_name == 0;
        if (inside_line && (unnamed || edi_report() || (e.longest_literal.get() > 0 && !compatibility()))) {
            e.column.set(1);
            e.column_kind = '1';
        } else if (e.implicit_entry_kind == '0') {
            e.longest_literal.set(0);
            e.shortest_literal.set(0);
        }
    } else if (e.longest_literal.get() == 0 && e.line_entry.get() == 0 && e.implicit_entry_kind == '0' &&
               e.style_entry.get() == 0 && !edi_report()) {
        e.longest_literal.set(1);
        e.shortest_literal.set(1);
    }

    if (multiplied(e)) multiply_entry(e, entry_no);
    // EDI: every field but the last of its line is followed by the element
    // separator (the last one is known by its own next level), and so is
    // every field of a repetition inside the line. A repeated line is no
    // such repetition: its last field ends each of its segments.
    bool inside_repetition = false;
    for (int16_t d = 0; d < gw.repetition_depth && d < kRepetitionLevels; ++d)
        if (gw.repetitions[size_t(d)].level > gw.open_line_level) inside_repetition = true;
    if (edi_report() && inside_line && e.column_kind != '0' && e.style_entry.get() == 0 &&
        entry_no != gw.last_separator && (e.next_level.get() > gw.open_line_level || inside_repetition))
        insert_separator(e, entry_no);

    if (e.column_kind > '1') {
        int32_t computed = e.column.get();
        int32_t size = e.longest_literal.get();
        if (e.column_kind == '7') computed -= (size - 1) / 2;
        if (e.column_kind == '8') computed -= size > 0 ? size - 1 : 0;
        if (e.column_kind == '7' || e.column_kind == '8') {
            if (computed < 1) {
                ch.set_line_from_record(e.entry_line.bytes);
                ch.diagnostic(274);
                e.column.set(1);
                e.column_kind = '1';
                computed = 1;
            } else if (e.run_time_width == '0' && e.variable_size == '0') {
                e.column_kind = '2';
                e.column.set(int16_t(computed));
            }
        }
        ew.computed_column = int16_t(computed);
    }

    // A relative field of an item that starts where a conditional or
    // DEPENDING entry before it ends has no fixed place: the line's fields
    // are placed at run time from here on (laid out from the fixed end,
    // the item's fields printed over that entry when it was present).
    if (inside_line && ctx.run_time_positions == '0' && ctx.floating != '0' && !edi_report() &&
        (e.column_kind == '0' || e.column_kind == '1') && e.column.get() != 0) {
        LineRecord& line = lines.read(gw.line_number);
        run_time_line_positions(line);
        lines.write_back();
    }
    // Codes or shift bytes that one occurrence of a repetition across the
    // line prints and another may not (a STYLE under a condition, a styled
    // or double-byte field under PRESENT WHEN in an OCCURS) take a varying
    // count of record bytes per occurrence: the occurrences cannot lie in a
    // table of fixed slots, so the line is placed at run time from here on.
    if (inside_line && ctx.run_time_positions == '0' && !edi_report() && e.implicit_entry_kind != '0' &&
        e.column_kind != '0' && e.column.get() != 0) {
        int16_t repetition_level = 0;
        for (int16_t d = 0; d < gw.repetition_depth && d < kRepetitionLevels; ++d)
            if (gw.repetitions[size_t(d)].level > gw.open_line_level)
                repetition_level = std::max(repetition_level, gw.repetitions[size_t(d)].level);
        if (repetition_level != 0 && (e.conditional_entry != '0' || ctx.conditional_level > repetition_level)) {
            LineRecord& line = lines.read(gw.line_number);
            run_time_line_positions(line);
            if (line.counted_fields == '0') line.counted_fields = '1';
            if (line.region_kind == '0') line.region_kind = '2';
            lines.write_back();
        }
    }
    if (inside_line && ctx.run_time_positions == '0') {
        if ((e.column_kind == '0' || e.column_kind == '1') && e.column.get() != 0) {
            if (ctx.end == ctx.fixed_end && fits_before_wrap(e, ctx.end + e.column.get(), e.longest_literal.get()))
                e.fixed_offset.set(ctx.end + e.column.get() + ctx.column_offset);
        } else if (e.column_kind > '1' && fits_before_wrap(e, ew.computed_column, e.longest_literal.get())) {
            // An absolute field that passes the wrap column is placed at run
            // time, by the wrapped field move, as a relative one is.
            e.fixed_offset.set(ew.computed_column + ctx.column_offset);
        }
    }

    if (inside_line && e.column.get() != 0 && e.column_kind != '0') {
        LineRecord& line = lines.read(gw.line_number);
        if (line.first_column.get() == 0 && e.implicit_entry_kind == '0') {
            line.first_column.set(e.column.get());
            int16_t left = e.column_kind == '1' ? e.column.get() : ew.computed_column;
            if (ctx.end != ctx.fixed_end) left = 1;
            if (left < group.left_column.get()) group.left_column.set(left);
        }
        lines.write_back();
        ew.first_on_line = gw.columns_on_line == 0;
        ++gw.columns_on_line;
    }

    if (group.group_type.get() == kDE && gw.operand_list_position != 0) {
        // The DETAIL group's SOURCE operands, those of a list printed one
        // per occurrence included, for the implicit UPON of the sums.
        auto note_operand = [&](int32_t operand) {
            operand_lists.clear_record();
            operand_lists.rec().value.set(operand);
            operand_lists.append();
        };
        if (e.content_kind == '6') note_operand(e.content.get());
        if (e.content_kind == '4' || e.content_kind == '5') {
            const int32_t list = e.content.get();
            const int16_t start = int16_t(list & 0xFFFF), count = int16_t((list >> 16) & 0xFFFF);
            for (int16_t k = 1; k <= count && start + k <= positions.count(); ++k) {
                const PositionRecord& element = positions.read(int16_t(start + k));
                if (element.kind == '6') note_operand(element.value.get());
            }
        }
    }

    bool keep_name = e.run_time_width == '0' &&
                     ((e.fixed_offset.get() != 0 && gw.repetition_depth == 0) || e.line_entry.get() != 0);
    if (keep_name && e.data_name.get() != 0)
        gw.named_field = true;
    else
        e.data_name.set(0);

    if (e.line_entry.get() != 0) {
        close_line(e, false);
        line_page_fit_mark(e);
        int16_t count = ew.has_repetition && ew.occurs > 0 ? ew.occurs : int16_t(1);
        ctx.line_count = int16_t(ctx.line_count + count);
        if (flagging_above('0')) ch.diagnostic(191, "BLANK LINE", "IBM");
    }
}

}  // namespace ybrw::layout
