// Repetition levels of a report group: the STEP checks, the first check of a
// VARYING phrase, opening and closing a level (the counter that numbers its
// occurrences: a VARYING identifier or the standard DATA-SUB-n), the three
// statement texts made from a VARYING list (start, step, restore) and the
// run's list of counter names.
#include <algorithm>
#include <cstdint>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {

void Phase::check_step(RepetitionRecord& r, char step_kind) {
    if (r.occurs_maximum.get() == 0) {
        ch.diagnostic(304);
        r.step.set(0);
        ew.step = 0;
        return;
    }
    char right = gw.open_line_level != 0 ? '2' : '1';
    if (step_kind != '0' && step_kind != right) ch.diagnostic(307);
}

// The widest repetition with a STEP among the entries subordinate to the
// group item `e` (entry `entry_no`): STEP times its occurrences, the bytes
// its occurrences take in a record of the group. The tables' record areas
// are left as they were.
int32_t Phase::widest_inner_repetition(const EntryRecord& e, int16_t entry_no) {
    const EntryRecord kept_entry = entries.rec();
    const int16_t kept_entry_no = entries.current();
    const RepetitionRecord kept_repetition = repetitions.rec();
    const int16_t kept_repetition_no = repetitions.current();
    int32_t widest = 0;
    int16_t n = entries.read(entry_no).next_entry.get();
    for (int guard = entries.count(); guard > 0 && n > 0 && n <= entries.count(); --guard) {
        const EntryRecord& f = entries.read(n);
        if (f.level.get() <= e.level.get()) break;
        const int16_t next = f.next_entry.get();
        const int16_t link = f.repetition_entry.get();
        if (link > 0 && link <= repetitions.count()) {
            const RepetitionRecord& inner = repetitions.read(link);
            if (inner.step.get() > 0 && inner.occurs_maximum.get() > 0)
                widest = std::max<int32_t>(widest, int32_t(inner.step.get()) * inner.occurs_maximum.get());
            // A varying number of occurrences ends the group's printed part
            // where the run puts it.
            if (inner.depending_item.get() != 0 && inner.occurs_maximum.get() > 0) widest = INT32_MAX;
        }
        n = next;
    }
    entries.set_current(kept_entry_no);
    entries.rec() = kept_entry;
    repetitions.set_current(kept_repetition_no);
    repetitions.rec() = kept_repetition;
    return widest;
}

// A group item repeated across a line (just opened), holding an entry
// repeated with a STEP whose occurrences take more bytes than one
// occurrence of the group: the occurrences do not overlap on the page (the
// group's size, which counts them, is checked against its STEP as it
// closes), but the report data can describe one occurrence of the group
// only as a record that holds the inner occurrences whole, each STEP wide.
// Without a STEP of its own the group's occurrence is its printed width,
// which ends at the last inner occurrence's last column, before the rest of
// that STEP: such a group is always placed so. The group's fields are then
// placed at run time, each at its own column (the group procedure keeps the
// column offsets of both repetitions), and the line's record describes none
// of them. So are a group's fields when one of them repeats a varying
// number of times (OCCURS DEPENDING).
void Phase::place_narrow_repetition(const EntryRecord& e, int16_t entry_no) {
    if (gw.open_line_level == 0 || gw.open_line_level == e.level.get() || !ew.has_repetition || ew.step < 0 ||
        ew.occurs < (ew.step == 0 ? 1 : 2))
        return;
    const int32_t widest = widest_inner_repetition(e, entry_no);
    if (ew.step == 0 ? widest == 0 : widest <= ew.step) return;
    LineRecord& line = lines.read(gw.line_number);
    run_time_line_positions(line);
    lines.write_back();
}

// Whether the LINE of the repeated entry `e` went to the subordinate made
// of it when its presence condition was split off: the entry still repeats
// a line of its own, whose absolute number is no size of an occurrence.
bool Phase::line_went_down(const EntryRecord& e) {
    const int16_t level = e.level.get();
    const int32_t source_line = e.entry_line.get();
    const int16_t s_no = e.next_entry.get();
    if (e.next_level.get() <= level || s_no <= 0 || s_no > entries.count()) return false;
    const EntryRecord kept_entry = entries.rec();
    const int16_t kept_entry_no = entries.current();
    const EntryRecord& s = entries.read(s_no);
    const bool went = s.line_entry.get() != 0 && s.condition_kind != '0' && s.level.get() == level + 1 &&
                      s.entry_line.get() == source_line;
    entries.set_current(kept_entry_no);
    entries.rec() = kept_entry;
    return went;
}

// A conditional entry repeated down the page at an absolute LINE (split
// into the repeated item `e` and the line with the condition): each
// occurrence present is placed at the LINE plus the steps of the
// occurrences before it, counted by the group procedure in its first
// line-step item. An occurrence left out leaves its line blank and the line
// counter where the last one printed left it; none printed leaves it where
// it was.
void Phase::fixed_line_steps(const EntryRecord& e, RepetitionRecord& r) {
    if (!line_went_down(e)) return;
    const int16_t kept_entry_no = entries.current();
    const EntryRecord kept_entry = entries.rec();
    const int16_t kept_line_no = lines.current();
    const LineRecord kept_line = lines.rec();
    const int16_t line_no = entries.read(e.next_entry.get()).line_entry.get();
    LineRecord& line = lines.read(line_no);
    if (line.value_count.get() == 0 && (line.line_kind == '2' || line.line_kind == '3')) {
        line.vertical_step_depth = '1';
        lines.write_back();
        r.vertical_step_depth = '1';
        if (tcb.deepest_vertical_step < '1') tcb.deepest_vertical_step = '1';
    }
    entries.set_current(kept_entry_no);
    entries.rec() = kept_entry;
    lines.set_current(kept_line_no);
    lines.rec() = kept_line;
}

// The STEP of a repeated entry against its size, once the size is known:
// occurrences closer than their size would overlap (306, the size taken as
// STEP); occurrences at one absolute column need a STEP (308, the size).
void Phase::check_step_size(EntryRecord& e) {
    const int16_t link = e.repetition_entry.get();
    if (link <= 0 || link > repetitions.count()) return;
    const bool in_line = gw.open_line_level != 0;
    const bool elementary = e.next_level.get() <= e.level.get();
    RepetitionRecord& r = repetitions.read(link);
    if (r.occurs_maximum.get() == 0) return;
    const int16_t size = e.longest_literal.get();
    // Told at the entry's own line: a group item (also a conditional
    // repeated field, made an item around the field) is checked as it
    // closes, when the line of its last subordinate is the current one, and
    // reading the entry's operand texts (a DEPENDING item, say) moves the
    // channel's line too.
    const uint32_t kept_line = ch.line();
    ch.set_line_from_record(e.entry_line.bytes);
    if (r.step.get() != 0) {
        int16_t needed = size;
        if (!in_line && (e.line_entry.get() != 0 || line_went_down(e))) {
            needed = 0;
        } else if (in_line && e.column_kind == '0') {
            ch.diagnostic(305);
            r.step.set(0);
            needed = 0;
        }
        if (r.step.get() < needed) {
            ch.diagnostic_number(306, needed);
            r.step.set(needed);
        }
    } else if (in_line && e.column_kind > '1' && size > 0) {
        ch.diagnostic_number(308, size);
        r.step.set(size);
    }
    ch.set_line(kept_line);
    repetitions.write_back();
    if (elementary) ew.step = r.step.get();
}

// Adds `name` as a word to the stored list `list` (a capture appended to it).
void Phase::add_to_list(I32& list, const std::string& name) {
    list.set(ch.begin_capture(list.get()));
    ch.append_word(name);
    ch.end_capture();

}

// Whether `name` is an item of the stored list `list`.
bool Phase::list_holds(int32_t list, const std::string& name) {
    if (list == 0) return false;
    ch.begin_read(list);
    bool found = false;
    for (std::string item = ch.fetch(); !item.empty(); item = ch.fetch())
        if (item == name) {
            found = true;
            break;
        }
    ch.end_read();
    return found;
}

void Phase::varying_step(const EntryRecord& e, RepetitionRecord& r) {
    bool repeated = r.occurs_maximum.get() != 0 || e.column_count.get() != 0;
    if (!repeated && e.line_entry.get() > 0 && e.line_entry.get() <= lines.count())
        repeated = lines.read(e.line_entry.get()).value_count.get() != 0;
    if (!repeated) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(316);
        r.varying_text.set(0);
        r.counter_name.set(0);
        return;
    }
    const int32_t first_item = r.varying_text.get();
    r.varying_text.set(0);
    std::string name = ch.fetch_at_keep(first_item);
    if (name.empty() || name == "?") return;
    I32& work = tcb.sum_operand_text;  // the phases' scratch text
    add_to_list(work, name);
    bool standard = true;
    for (int part = 0; part < 2; ++part) {
        for (int item = 0; item < 2; ++item)
            if (ch.fetch() != "1") standard = false;
        ch.skip_through('?');
    }
    if (standard) {
        // FROM 1 BY 1: the identifier itself numbers the occurrences.
        r.counter_name.set(first_item);
        r.varying_text.set(ch.handle_field());
    } else {
        r.varying_text.set(first_item);
    }
    for (int guard = 0; guard < 256; ++guard) {
        int32_t at = ch.handle_field();
        std::string next = ch.fetch();
        if (next.empty() || next == "?") break;
        if (list_holds(work.get(), next)) {
            // At the entry's line: reading the list moved the channel's.
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic(317);
        }
        ch.set_handle_field(at);
        ch.fetch();
        add_to_list(work, next);
        ch.skip_through('?');
        ch.skip_through('?');
    }
    ch.release(work.get());
}

void Phase::open_repetition_level(EntryRecord& e, int16_t entry_no) {
    e.entry_code_switch = '1';
    // A fifth level was reported (226) and opens none: the stack holds four.
    if (gw.repetition_depth >= kRepetitionLevels) return;
    if (gw.repetition_depth == 0) gw.usub_number = gw.umod_number = 0;
    ++gw.repetition_depth;
    GroupWork::Level& level = gw.repetitions[size_t(gw.repetition_depth - 1)];
    level = GroupWork::Level{};
    level.level = e.level.get();
    level.record = e.repetition_entry.get();
    level.entry = entry_no;
    if (level.record > 0) {
        const RepetitionRecord& r = repetitions.read(level.record);
        level.counter_name = r.counter_name.get();
        level.varying_list = r.varying_text.get();
    }
    if (level.counter_name != 0 || level.varying_list != 0) {
        level.counted_varying = true;
        ++gw.varying_levels;
    }
    level.kind = e.column.get() != 0 ? '5' : gw.open_line_level != 0 ? '4' : e.line_entry.get() != 0 ? '3' : '2';
    level.occurs = ew.has_repetition && ew.occurs != 0 ? ew.occurs
                   : e.line_entry.get() == 0                ? e.column_count.get()
                                                            : line_values(e);
    if (gw.repetition_depth + '0' > tcb.deepest_repetition) tcb.deepest_repetition = char('0' + gw.repetition_depth);
}

void Phase::close_repetition_level(EntryRecord& e) {
    if (gw.repetition_depth == 0) return;
    const int16_t depth = gw.repetition_depth;
    GroupWork::Level& level = gw.repetitions[size_t(depth - 1)];
    if (level.entry == 0 || level.level != e.level.get()) return;
    if (level.record > 0) {
        RepetitionRecord r = repetitions.read(level.record);
        r.identifier_counter = level.identifier_counter_made ? '1' : '0';
        r.nesting_depth.set(int16_t(saved_contexts + 1));
        if (r.counter_name.get() == 0 && r.varying_text.get() == 0 && level.counter_list != 0) {
            r.varying_text.set(ch.new_item());
            ch.write_text(level.counter_list);
            ch.emit("?");
            ch.release(level.counter_list);
        }
        if (r.counter_name.get() != 0 || r.varying_text.get() != 0) {
            if (depth > 1) check_enclosing_counters(r, depth, e.entry_line.bytes);
            record_counter_names(r);
        }
        if (r.counter_name.get() == 0) {
            r.counter_name.set(subscript_names[size_t(depth - 1)]);
            if (tcb.standard_subscript_level < char('0' + depth)) tcb.standard_subscript_level = char('0' + depth);
        }
        if (r.varying_text.get() != 0) build_statement_list(r);
        // Occurrences at one absolute line or column need a STEP: a line of
        // its own steps one line, anything else its size.
        if (e.column_kind > '1' && r.occurs_maximum.get() != 0 && r.step.get() == 0 &&
            (gw.open_line_level != 0 || group.inner_page_advance == '0' || gw.line_size_level != 0)) {
            const int16_t size = gw.open_line_level == 0 && e.line_entry.get() != 0 ? int16_t(1) : e.longest_literal.get();
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic_number(308, size);
            r.step.set(size);
        }
        // A repeated field placed at run time with a STEP: each occurrence
        // starts STEP columns after the one before it (a column offset kept
        // by the group procedure), not where the one before ended.
        if (gw.open_line_level != 0 && e.next_level.get() <= e.level.get() && r.occurs_maximum.get() != 0 &&
            r.step.get() != 0 && (e.complex_fit != '0' || e.run_time_width != '0' || e.variable_size != '0')) {
            r.variable_step = '1';
            const char digit = char('0' + std::min<int>(depth, 9));
            if (tcb.horizontal_repetition_depth < digit) tcb.horizontal_repetition_depth = digit;
        }
        if (gw.open_line_level == 0 && r.occurs_maximum.get() != 0 && r.step.get() != 0) fixed_line_steps(e, r);
        // Repeated down the page with a STEP: the group procedure may keep
        // the next occurrence's start and the last one's end in two save
        // slots of its depth.
        if (gw.open_line_level == 0 && r.occurs_maximum.get() != 0 && r.step.get() != 0) {
            const char slots = char('0' + std::min<int>(2 * depth, 9));
            if (tcb.deepest_repetition < slots) tcb.deepest_repetition = slots;
        }
        if (edi_report() && gw.open_line_level != 0) edi_repetition_end(e, r);
        repetitions.read(level.record) = r;
        repetitions.write_back();
    }
    if (level.counted_varying) --gw.varying_levels;
    level = GroupWork::Level{};
    --gw.repetition_depth;
    if (gw.repetition_depth == 0 && gw.umod_number > tcb.save_item_count.get())
        tcb.save_item_count.set(gw.umod_number);
}

// An entry printed at the places of a COLUMN list repeats once per place:
// under ALLOW AUTOMATIC VARYING its SOURCE operand (each alternative's, for
// a WHEN choice) is subscripted with the places as the innermost
// repetition, so that each place prints its own element (the copies of the
// entry step the level's counter in turn). A SUM
// shows one total at every place and a list of operands gives each place
// its own: neither is subscripted by the places.
bool Phase::places_subscripted(const EntryRecord& e) const {
    return report.allow_automatic_varying != '0' && e.occurrence_copy == '0' && e.column_count.get() != 0 &&
           e.repetition_entry.get() > 0 && e.list_content == '0' &&
           (e.content_kind == '6' || e.content_kind == '7' || e.content_kind == '8') &&
           e.function_count.get() == 0 && !ew.sum_counter && e.style_entry.get() == 0 &&
           gw.repetition_depth < kRepetitionLevels;
}

void Phase::open_places_level(const EntryRecord& e, int16_t entry_no) {
    if (gw.repetition_depth == 0) gw.usub_number = gw.umod_number = 0;
    ++gw.repetition_depth;
    GroupWork::Level& level = gw.repetitions[size_t(gw.repetition_depth - 1)];
    level = GroupWork::Level{};
    level.level = e.level.get();
    level.record = e.repetition_entry.get();
    level.entry = entry_no;
    level.kind = '5';
    level.occurs = e.column_count.get();
    const RepetitionRecord& r = repetitions.read(level.record);
    level.counter_name = r.counter_name.get();
    level.varying_list = r.varying_text.get();
    if (level.counter_name != 0 || level.varying_list != 0) {
        level.counted_varying = true;
        ++gw.varying_levels;
    }
}

// The counters the places' subscripts need: the level's counter list becomes
// the statements the copies perform (the first its start statements, each
// further one its step statements, the last the restore statements), and the
// level's standard counter numbers the places. A VARYING list was made into
// statements when the entry was multiplied.
void Phase::close_places_level(const EntryRecord& e) {
    const int16_t depth = gw.repetition_depth;
    GroupWork::Level& level = gw.repetitions[size_t(depth - 1)];
    if (level.counted_varying) {
        --gw.varying_levels;
    } else {
        RepetitionRecord r = repetitions.read(level.record);
        r.identifier_counter = level.identifier_counter_made ? '1' : '0';
        if (level.counter_list != 0) {
            r.varying_text.set(ch.new_item());
            ch.write_text(level.counter_list);
            ch.emit("?");
            ch.release(level.counter_list);
        }
        if (r.varying_text.get() != 0) {
            if (depth > 1) check_enclosing_counters(r, depth, e.entry_line.bytes);
            record_counter_names(r);
            build_statement_list(r);
        }
        r.counter_name.set(subscript_names[size_t(depth - 1)]);
        if (tcb.standard_subscript_level < char('0' + depth)) tcb.standard_subscript_level = char('0' + depth);
        repetitions.read(level.record) = r;
        repetitions.write_back();
    }
    level = GroupWork::Level{};
    --gw.repetition_depth;
    if (gw.repetition_depth == 0 && gw.umod_number > tcb.save_item_count.get())
        tcb.save_item_count.set(gw.umod_number);
}

// The data names of a VARYING list: each entry is the name, a start marker
// and value up to "?", a step marker and value up to "?".
std::vector<std::pair<std::string, std::string>> Phase::varying_names(int32_t list) {
    std::vector<std::pair<std::string, std::string>> names;
    std::string name = ch.fetch_at_keep(list);
    for (int guard = 0; guard < 256 && !name.empty() && name != "?"; ++guard) {
        std::string marker = ch.fetch();
        names.emplace_back(name, marker);
        ch.skip_through('?');
        ch.skip_through('?');
        name = ch.fetch();
    }
    return names;
}

// A counter of level `depth` that an enclosing level already steps (319):
// told at the line of the entry whose level it counts (`entry_line`), set
// just before each diagnostic since reading the lists moves the channel's
// line.
void Phase::check_enclosing_counters(RepetitionRecord& r, int16_t depth, const unsigned char entry_line[4]) {
    auto clashes = [&](const std::string& name) {
        int count = 0;
        for (int16_t j = int16_t(depth - 1); j >= 1; --j) {
            const GroupWork::Level& outer = gw.repetitions[size_t(j - 1)];
            if (outer.counter_name != 0 && ch.fetch_at(outer.counter_name) == name) ++count;
            if (outer.varying_list != 0)
                for (const auto& entry : varying_names(outer.varying_list))
                    if (entry.first == name) ++count;
        }
        if (count > 0) ch.set_line_from_record(entry_line);
        for (int i = 0; i < count; ++i) ch.diagnostic(319);
        return count > 0;
    };
    if (r.counter_name.get() != 0 && clashes(ch.fetch_at(r.counter_name.get()))) r.counter_name.set(0);
    if (r.varying_text.get() != 0)
        for (const auto& entry : varying_names(r.varying_text.get())) clashes(entry.first);
}

void Phase::record_counter_names(const RepetitionRecord& r) {
    std::vector<std::string> names;
    if (r.counter_name.get() != 0) names.push_back(ch.fetch_at(r.counter_name.get()));
    if (r.varying_text.get() != 0)
        for (const auto& entry : varying_names(r.varying_text.get()))
            if (entry.second != "!") names.push_back(entry.first);
    for (const std::string& name : names)
        if (!list_holds(tcb.counter_name_list.get(), name)) add_to_list(tcb.counter_name_list, name);
}

// "<verb> <value up to ?> TO <name>" as a new statement.
void Phase::statement(const char* verb, const std::string& name) {
    ch.emit(verb, 0);
    ch.copy_up_to('?');
    ch.emit(" TO");
    ch.append_word(name);
}

// "COMPUTE <name> = [<name> + ]<value up to ?>" as a new statement.
void Phase::compute(const std::string& name, bool add_to_itself) {
    ch.emit("COMPUTE", 0);
    ch.append_word(name);
    ch.emit(" =");
    if (add_to_itself) {
        ch.append_word(name);
        ch.emit(" +");
    }
    ch.emit(" ");
    ch.copy_up_to('?');
}

void Phase::build_statement_list(RepetitionRecord& r) {
    int32_t start = 0, step = 0, restore = 0;
    std::string name = ch.fetch_at_keep(r.varying_text.get());
    for (int guard = 0; guard < 256 && !name.empty() && name != "?"; ++guard) {
        std::string marker = ch.fetch();
        start = ch.begin_capture(start);
        if (marker == "!") {
            ch.fetch();  // the start value is not used
            ++gw.umod_number;
            ch.emit("MOVE", 0);
            ch.append_word(name);
            ch.emit(" TO %UMOD");
            ch.emit_number(gw.umod_number);
            ch.end_capture();
            restore = ch.begin_capture(restore);
            ch.emit("MOVE %UMOD", 0);
            ch.emit_number(gw.umod_number);
            ch.emit(" TO");
            ch.append_word(name);
        } else if (marker == "7") {
            compute(name, false);
        } else {
            statement("MOVE ", name);
        }
        ch.end_capture();
        // The read position stands at the "?" that ends the start value:
        // passing over two tokens reaches the step marker.
        std::string step_marker = ch.fetch(2);
        step = ch.begin_capture(step);
        if (step_marker == "7") {
            compute(name, true);
        } else if (step_marker == "1" && ch.look() == "0") {
            ch.skip_up_to('?');
        } else {
            statement("ADD ", name);
        }
        ch.end_capture();
        ch.fetch();  // the "?" that ends the entry
        name = ch.fetch();
    }
    r.varying_text.set(ch.new_item());
    for (int32_t text : {start, step, restore}) {
        ch.write_text(text);
        ch.emit("?");
        if (text != 0) ch.release(text);
    }
}

}  // namespace ybrw::layout
