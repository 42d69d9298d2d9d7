// The print-line records: for every group of every report, each print line
// becomes a record under "01  %URDA." (or a redefinition of the common line
// buffer inside %UCLD) with its fields at their columns, FILLER in the gaps,
// OCCURS groups for repeated fields, redefinition layers for fields that
// overlap, one record per copy of a repeated line, and padding to 4 bytes.
#include <cstdio>
#include <cstring>

#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

namespace {

bool elementary(const EntryRecord& e) { return e.next_level.get() <= e.level.get(); }
int16_t low_half(const I32& v) { return static_cast<int16_t>(v.get() & 0xFFFF); }

}  // namespace

void DataPhase::print_line_pass() {
    reports_.set_current(tcb_.earlier_report_count.get());
    while (reports_.current() < reports_.count()) {
        read_report();
        line_.stack_size = 0;
        group_indicate_length_ = 0;
        int16_t group_number = report_.first_group.get();
        for (int guard = 0; group_number > 0 && group_number <= groups_.count() && guard <= groups_.count(); ++guard) {
            GroupRecord group = groups_.read(group_number);
            write_group(group, group_number);
            group_number = group.next_group.get();
        }
        indicate_lengths_[report_number_] = group_indicate_length_;
        if (report_.after_mark != '0') {
            ReportRecord& r = reports_.read(report_number_);
            r.copy_save_size.set(static_cast<int16_t>(r.copy_save_size.get() + group_indicate_length_));
            reports_.write_back();
            report_ = r;
            resume(tcb_.group_indicate_text);
            ch_.call(ybstm::kIssueDiagnostic);
            end_capture();
        }
        if (report_.global.get() != 0) register_global_report();
    }
}

// Reads the entry the cursor names; in the first pass over the group (the
// first layer of the first copy of a line) it also writes the entry's side
// records.
void DataPhase::read_entry() {
    bool first = first_pass_;
    int16_t number = cursor_;
    previous_entry_ = cur_no_;
    cur_ = entries_.read(number);
    cur_no_ = number;
    cursor_ = cur_.next_entry.get();
    if (cur_.occurrence_copy != '2') {
        define_number('I', number);
        if (cur_.entry_line.get() != 0) ch_.set_line_from_record(cur_.entry_line.bytes);
        if (first && cur_.condition_kind == '3') group_indicate_item();
        if (first && elementary(cur_) && cur_.run_time_width != '0') edit_table(cur_, number);
    }
    if (cur_.next_entry.get() == 0 && cur_.next_level.get() > 1) {
        ch_.diagnostic(998);
        cur_.next_level.set(0);
    }
    int16_t link = cur_.repetition_entry.get();
    if (link > 0 && link <= repetitions_.count()) {
        rep_ = repetitions_.read(link);
    } else {
        rep_ = RepetitionRecord{};
        std::memset(reinterpret_cast<unsigned char*>(&rep_) + kRepetitionZeroedLength, '0', 5);
    }
    line_.pending_occurs = rep_.occurs_maximum.get();
    define_number('S', number);
}

void DataPhase::write_group(const GroupRecord& group, int16_t group_number) {
    if (group.group_layout_kind != '0') return;
    if (opt_.trace_level > '1') {
        std::string name = group.group_name.get() != 0 ? ch_.fetch_at(group.group_name.get()) : "(NONAME)";
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
    }
    repeat_step_ = group.repeated_width.get();
    cursor_ = group.first_entry.get();
    for (int guard = 0; cursor_ > 0 && cursor_ <= entries_.count() && guard <= entries_.count(); ++guard) {
        first_pass_ = true;
        read_entry();
        if (cur_.line_entry.get() != 0) {
            write_line();
        } else {
            lines_.clear_record();
            std::memset(reinterpret_cast<unsigned char*>(&lines_.rec()) + kLineZeroedLength, '0',
                        sizeof(LineRecord) - kLineZeroedLength);
            if (cur_.implicit_entry_kind != '0') style_entry_record();
            if (cur_.data_name.get() != 0 && cur_.level.get() > 10) ch_.diagnostic(204);
        }
        if (cur_.next_level.get() <= 1) break;
    }
    if (group.group_name.get() == 0) return;
    if (group.group_type.get() == 1 && report_.global.get() != 0) register_global_group(group);
    if (assignments_.count() != 0) link_use_global(group_number);
}

// ---------------------------------------------------------------------------
// One line.

void DataPhase::write_line() {
    LineRecord& line = lines_.read(cur_.line_entry.get());
    line_ = LineWork{};
    line_.entry = cur_no_;
    line_.name = cur_.data_name.get();
    line_.level = cur_.level.get();
    line_.depth = cur_.item_depth.get();
    line_.identifier = static_cast<int32_t>(cur_.entry_line.get() % 1000000);
    line_.right_edge = repeat_step_ == 0 ? low_half(cur_.fixed_offset) : line.line_data_width.get();
    line_.over_buffer = line.direct_print != '0';
    line_.pending_occurs = rep_.occurs_maximum.get();
    if (!line_.over_buffer) {
        if (elementary(cur_)) {
            named_one_field_line();
            line_.column = 0;
            return;
        }
        if (line.line_data_width.get() != 0) open_line_record();
    } else {
        resume_data();
        int16_t r = redefinition_counter_++;
        area_b(" 03  %U");
        number(r + 1);
        more("CLN REDEFINES %U");
        if (r == 0 || opt_.redefinition_target != '0') {
            more("CRC.");
        } else {
            number(r);
            more("CLN.");
        }
    }
    char merge = lines_.rec().merge_state;
    if (merge == '1' || merge == '4') {
        write_level(3);
        more("%UMLN%S.");
    }
    if (merge != '0') ++level_base_;
    int16_t copies = 0;
    if (lines_.rec().repeat_by_occurrence != '0') {
        if (rep_.occurs_maximum.get() == 0) {
            copies = lines_.rec().value_count.get();
            lines_.rec().repeat_by_occurrence = '5';
            lines_.write_back();
        } else {
            copies = rep_.occurs_maximum.get();
        }
    }
    bool stop = false;
    for (int16_t copy = copies > 0 ? 1 : 0; !stop && copy <= std::max<int16_t>(copies, 0); ++copy) {
        line_.copy = copy;
        line_.layer = 0;
        if (copy > 1) reread_line_entry();
        first_pass_ = copy <= 1;
        write_line_items();
        while (line_.further_layer) {
            if (line_.layer != 0 && !line_.named_item) {
                ch_.diagnostic(996);
                stop = true;
                break;
            }
            ++line_.layer;
            reread_line_entry();
            write_line_items();
        }
        if (copy < copies) pad_record(true);
    }
    if (merge != '0') --level_base_;
    if (line_.over_buffer) {
        int rest = tcb_.line_buffer_width.get() - lines_.rec().line_data_width.get();
        bool kept = value_switch_off_;
        value_switch_off_ = true;
        if (rest != 0) filler(4, rest);
        value_switch_off_ = kept;
        end_capture();
    } else if (records_padded()) {
        pad_record(false);
    }
    line_.column = 0;
}

void DataPhase::reread_line_entry() {
    cursor_ = line_.entry;
    first_pass_ = false;
    read_entry();
}

void DataPhase::open_line_record() {
    if (tcb_.urda_declared == '0') {
        tcb_.urda_declared = '1';
        area_a("01  %URDA.");
    }
    if (lines_.rec().merge_state != '0') return;
    area_b(" 03  %UFD");
    number(line_.entry);
    more(".");
    if (lines_.rec().line_record_flag != '0') control_words();
}

void DataPhase::control_words() {
    const LineRecord& line = lines_.rec();
    if (line_.over_buffer || line_.layer > 0) {
        write_level(4);
        more("FILLER%P X(4).");
        return;
    }
    const ReportFileRecord& file = files_.rec();
    int32_t width = line.line_data_width.get() + (file.print_mode == '0' && file.print_call_text.get() == 0 ? 1 : 0);
    int32_t flags = 0;
    if (line.line_spacing_flag != '0') flags += 512;
    if (line.run_time_flag != '0') flags += 256;
    if (line.line_spacing_flag != '0' || line.counted_fields != '0') flags += line.highest_column.get();
    if (line.counted_fields == '2' || line.counted_fields == '4') flags += 2048;
    if (line.counted_fields > '2') flags += 1024;
    // The routines that take the record read these words in its first
    // bytes. A record may start at an odd byte (after a record not padded to
    // whole words, the older dialect's spacing, whatever its own file's):
    // SYNC would put a slack byte in front of them, so they carry none (where
    // records are padded they lie on whole words anyway).
    for (int32_t word : {width, flags}) {
        write_level(4);
        more("FILLER%P S9(4) %C VALUE ");
        number(word);
        more(".");
        running_length_ += 2;
    }
}

// Line records are padded to whole words unless the file's lines are written
// as they stand under the older dialect.
bool DataPhase::records_padded() {
    return files_.rec().print_mode == '0' || (tcb_.dialect_level1 < '2' && tcb_.dialect_level2 < '2');
}

void DataPhase::named_one_field_line() {
    if (line_.name == 0) return;
    open_line_record();
    write_level(4);
    ch_.set_handle_field(line_.name);
    ch_.copy_token();
    more("%P X(4) VALUE SPACES.");
}

// The line's source line as six digits: the redefinition layers of a line
// are named by it.
void DataPhase::line_identifier() {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", static_cast<int>(line_.identifier));
    more(digits);
}

void DataPhase::line_name() {
    if (line_.copy > 1) {
        more("%UFDL%SJ");
        number(line_.copy);
    } else if (line_.name != 0) {
        ch_.set_handle_field(line_.name);
        ch_.copy_token();
    } else {
        more("%UFDL%S");
    }
}

void DataPhase::pad_record(bool between_copies) {
    const LineRecord& line = lines_.rec();
    if (line.merge_state == '1' || line.merge_state == '2') return;
    if (between_copies && line.line_record_flag == '0') return;
    if (int rest = line.line_data_width.get() % 4; rest != 0) filler(3, 4 - rest);
}

// Every entry from the one in hand through its subordinates whose layer is
// not below the layer in hand moves to the next layer.
void DataPhase::defer_to_next_layer() {
    int16_t top_level = cur_.level.get();
    for (int guard = 0; guard <= entries_.count(); ++guard) {
        if (cur_.layer_number.get() >= line_.layer) {
            EntryRecord& e = entries_.read(cur_no_);
            e.layer_number.set(static_cast<int16_t>(line_.layer + 1));
            entries_.write_back();
            cur_.layer_number.set(e.layer_number.get());
        }
        if (cur_.next_level.get() <= top_level || cursor_ == 0) break;
        read_entry();
    }
    line_.further_layer = true;
}

// Passes over the subordinates of the entry in hand; `clear_offsets` sets the
// fixed offset of those that have one to 0, and elementary ones needing an
// edit work field widen it.
void DataPhase::skip_subordinates(bool clear_offsets) {
    int16_t top_level = cur_.level.get();
    for (int guard = 0; guard <= entries_.count() && cur_.next_level.get() > top_level && cursor_ != 0; ++guard) {
        read_entry();
        if (!clear_offsets) continue;
        if (cur_.fixed_offset.get() != 0) {
            entries_.read(cur_no_).fixed_offset.set(0);
            entries_.write_back();
        }
        if (elementary(cur_)) widen_work_field();
    }
}

void DataPhase::widen_work_field() {
    int16_t size = cur_.longest_literal.get();
    if (double_byte(cur_)) size = static_cast<int16_t>(2 * size);
    widest_work_field_ = std::max(widest_work_field_, size);
}

void DataPhase::write_line_items() {
    value_switch_off_ = !(line_.layer == 0 && !line_.over_buffer);
    line_.column = 1;
    line_.further_layer = line_.named_item = false;
    LineRecord& line = lines_.rec();
    if (line_.layer == 0) {
        if (line_.copy > 1 && line.merge_state == '0') {
            area_b(" 03  %UFD%SJ");
            number(line_.copy);
            more(".");
            if (line.line_record_flag != '0' || line.direct_print != '0') control_words();
        }
        if (line.line_data_width.get() != 0) {
            area_b("  04  ");
            line_name();
            more(".");
            if (!line_.over_buffer && line.run_time_flag != '0') {
                if (cur_.next_level.get() > line_.level && cursor_ != 0) {
                    read_entry();
                    for (int guard = 0; guard <= entries_.count(); ++guard) {
                        defer_to_next_layer();
                        if (cur_.next_level.get() <= line_.level || cursor_ == 0) break;
                        read_entry();
                    }
                }
                line_end();
                return;
            }
        }
    } else {
        area_b("  04  %UGR");
        line_identifier();
        more("U");
        number(line_.layer);
        more(" REDEFINES ");
        if (opt_.redefinition_target == '0' && line_.layer > 1) {
            more("%UGR");
            line_identifier();
            more("U");
            number(line_.layer - 1);
        } else {
            line_name();
        }
        more(".");
    }
    for (int guard = 0; guard <= entries_.count() && cur_.next_level.get() > line_.level && cursor_ != 0; ++guard) {
        read_entry();
        place_entry();
        close_repeat_groups();
    }
    line_end();
}

// A line written as it stands (the older dialect's spacing) ends at its
// last field, unless it has layers: a layer that redefines another may be
// no longer than it, so every layer then fills the line's width.
void DataPhase::line_end() {
    LineRecord& line = lines_.rec();
    if (line.line_spacing_flag != '0' && line_.layer == 0 && !line_.further_layer) return;
    int n = line_.right_edge - line_.column + 1;
    if (n < 0) {
        int width = line.line_data_width.get() - n;
        if (line_.over_buffer) width = std::min<int>(width, tcb_.line_buffer_width.get());
        line.line_data_width.set(static_cast<int16_t>(width));
        lines_.write_back();
    } else if (n > 0) {
        filler(5, n);
    }
}

int DataPhase::relative_level() const { return 2 * (cur_.item_depth.get() - line_.depth) + 3; }

// Item loop steps 2 to 8 for the entry in hand.
void DataPhase::place_entry() {
    bool simple = elementary(cur_);
    if (simple && (cur_.fixed_offset.get() == 0 || cur_.run_time_width != '0' || cur_.variable_size != '0'))
        widen_work_field();
    if (cur_.fixed_offset.get() == 0) return skip_subordinates(true);
    if (cur_.longest_literal.get() == 0) return skip_subordinates(false);
    if (simple && cur_.picture.get() <= 1 && cur_.content_kind == '0') return;
    if (!simple && cur_.empty_group != '0') return;
    if (cur_.layer_number.get() > line_.layer) return skip_subordinates(false);
    if (cur_.layer_number.get() < line_.layer && (simple || !holds_layer())) return skip_subordinates(false);
    int16_t maximum = rep_.occurs_maximum.get();
    bool by_occurrence = cur_.content_kind == '1' && lines_.rec().occurrence_column != '0';
    if (maximum != 0 && !line_.over_buffer && line_.layer == 0 && !by_occurrence) return defer_to_next_layer();
    // A group item whose fields all go to a later layer (repeated ones) goes
    // there with them: an item of no field has no description.
    if (!simple && maximum == 0 && !line_.over_buffer && line_.layer == 0 && !holds_placed_field())
        return defer_to_next_layer();
    if (line_.copy > 0 && simple && (cur_.content_kind == '4' || cur_.content_kind == '5')) {
        int16_t place = static_cast<int16_t>(cur_.content.get() + line_.copy);
        if (place > 0 && place <= positions_.count()) {
            const PositionRecord& p = positions_.read(place);
            cur_.content.set(p.value.get());
            cur_.content_kind = p.kind;
        }
    }
    int16_t size = cur_.longest_literal.get();
    int target = low_half(cur_.fixed_offset);
    if (maximum != 0) {
        int16_t step = rep_.step.get();
        if (step != 0 && !by_occurrence) {
            if (step > size) target -= step - size;
            // Each occurrence's space before its field shrinks to what the
            // line leaves before the field's first column (the field
            // before it in its group item, or the group's own start). The
            // space taken off comes back after the last occurrence, so the
            // table may not shrink so when that would carry it past the
            // occurrence of an enclosing repeated item: it goes to a later
            // layer, where it keeps its full space.
            if (target < line_.column &&
                (cur_.parent_entry.get() == previous_entry_ || low_half(cur_.fixed_offset) >= line_.column) &&
                line_.column + maximum * (step + rep_.step_extra.get()) <= enclosing_occurrence_end())
                target = line_.column;
        } else if (step == 0 && simple && cur_.column_kind == '1') {
            target -= cur_.column.get() - 1;
        }
        if (target < 1) target = 1;
    }
    int gap = target - line_.column;
    if (gap < 0) return defer_to_next_layer();
    if (maximum != 0 && by_occurrence) return occurrence_by_occurrence();
    if (gap != 0) {
        filler(relative_level(), gap);
        line_.column = static_cast<int16_t>(line_.column + gap);
    }
    if (maximum != 0) open_repeat_group();
    if (field_group_required()) open_field_group();
    write_level(relative_level());
    field_name();
    bool short_item = false;
    if (simple) {
        short_item = field_description(cur_);
        line_.column = static_cast<int16_t>(line_.column + size);
    }
    if (line_.pending_occurs != 0) {
        more(" OCCURS ");
        number(line_.pending_occurs);
    }
    more(".");
    // The column of the second sign character belongs to the record too, so
    // that the record is as wide as the fields it holds (a redefinition of
    // the line for a later layer is never longer than the line).
    if (short_item && line_.pending_occurs == 0) filler(relative_level(), 1);
}

// The column after the occurrence of the innermost repeated item open around
// the entry in hand (no limit outside any).
int DataPhase::enclosing_occurrence_end() const {
    for (int i = line_.stack_size - 1; i >= 0; --i) {
        const RepeatGroup& g = line_.stack[i];
        if (g.occurrences != 0) return g.start + g.step;
    }
    return INT16_MAX;
}

// Whether a subordinate of the group entry in hand belongs to the layer in
// hand (the entries are looked at without reading them in).
bool DataPhase::holds_layer() {
    int16_t top_level = cur_.level.get();
    EntryRecord e = cur_;
    for (int guard = 0; guard <= entries_.count() && e.next_level.get() > top_level; ++guard) {
        int16_t next = e.next_entry.get();
        if (next <= 0 || next > entries_.count()) break;
        e = entries_.read(next);
        if (e.layer_number.get() == line_.layer) {
            entries_.read(cur_no_);
            return true;
        }
    }
    entries_.read(cur_no_);
    return false;
}

// Whether a field under the group entry in hand is placed in the layer in
// hand: one that is not repeated and not inside a repeated item (those are
// placed in a later layer). The entries are looked at without reading them in.
bool DataPhase::holds_placed_field() {
    const int16_t top_level = cur_.level.get();
    const bool by_buffer = lines_.rec().occurrence_column != '0';
    EntryRecord e = cur_;
    int16_t repeated_level = 0;
    bool placed = false;
    for (int guard = 0; guard <= entries_.count() && e.next_level.get() > top_level; ++guard) {
        const int16_t next = e.next_entry.get();
        if (next <= 0 || next > entries_.count()) break;
        e = entries_.read(next);
        if (repeated_level != 0 && e.level.get() > repeated_level) continue;
        repeated_level = 0;
        const int16_t link = e.repetition_entry.get();
        const bool repeated = link > 0 && link <= repetitions_.count() &&
                              repetitions_.read(link).occurs_maximum.get() != 0 &&
                              !(e.content_kind == '1' && by_buffer);
        if (!elementary(e)) {
            if (repeated) repeated_level = e.level.get();
            continue;
        }
        if (repeated || e.layer_number.get() != line_.layer || e.fixed_offset.get() == 0 ||
            e.longest_literal.get() == 0 || (e.picture.get() <= 1 && e.content_kind == '0'))
            continue;
        placed = true;
        break;
    }
    entries_.read(cur_no_);
    const int16_t own = cur_.repetition_entry.get();
    if (own > 0 && own <= repetitions_.count()) repetitions_.read(own);
    return placed;
}

void DataPhase::field_name() {
    if (cur_.layer_number.get() < line_.layer) return more("FILLER");
    line_.named_item = true;
    if (line_.copy > 1) return more("FILLER");
    if (cur_.data_name.get() != 0) {
        ch_.set_handle_field(cur_.data_name.get());
        ch_.copy_token();
    } else if (cur_.content_kind == '1' && lines_.rec().occurrence_column != '0') {
        more("FILLER");
    } else {
        more("%UFD%S");
    }
}

bool DataPhase::push_repeat(const RepeatGroup& group) {
    if (line_.stack_size == kRepeatLimit) {
        ch_.diagnostic(997);
        line_.stack[kRepeatLimit - 1] = group;
        return false;
    }
    line_.stack[line_.stack_size++] = group;
    return true;
}

void DataPhase::open_repeat_group() {
    bool simple = elementary(cur_);
    int16_t size = cur_.longest_literal.get();
    int16_t step = rep_.step.get();
    RepeatGroup g;
    g.closing_level = cur_.level.get();
    g.occurrences = rep_.occurs_maximum.get();
    g.step = static_cast<int16_t>((step != 0 ? step : simple ? size + cur_.column.get() - 1 : size) +
                                  rep_.step_extra.get());
    g.start = line_.column;
    g.relative_depth = static_cast<int16_t>(cur_.item_depth.get() - line_.depth + (simple ? 0 : 1));
    bool scattered = (step != 0 && rep_.step_extra.get() + step > size) || (step == 0 && cur_.column.get() != 1);
    if (simple && scattered) {
        write_level(relative_level());
        more("%UGE%S  OCCURS ");
        number(rep_.occurs_maximum.get());
        more(".");
        ++level_base_;
        g.raised_base = true;
        line_.pending_occurs = 0;
        int lead = low_half(cur_.fixed_offset) - line_.column;
        if (lead > 0) {
            filler(relative_level(), lead);
            line_.column = static_cast<int16_t>(line_.column + lead);
        }
    }
    push_repeat(g);
}

bool DataPhase::field_group_required() {
    const LineRecord& line = lines_.rec();
    bool last_fits = cur_.last_in_line != '0' && line.repetition_fit != '0';
    if (elementary(cur_) && cur_.condition_kind != '0' && line.run_time_flag == '0' && !(last_fits && line_.layer == 0))
        return true;
    if (cur_.sum_overflow_flag != '0') return true;
    return rep_.depending_kind != '0' && !last_fits && line.run_time_flag == '0';
}

void DataPhase::open_field_group() {
    RepeatGroup g;
    g.closing_level = cur_.level.get();
    g.raised_base = true;
    push_repeat(g);
    write_level(relative_level());
    more("%UGFD%S");
    if (line_.pending_occurs != 0) {
        more(" OCCURS ");
        number(line_.pending_occurs);
        line_.pending_occurs = 0;
    }
    more(".");
    ++level_base_;
}

void DataPhase::close_repeat_groups() {
    while (line_.stack_size > 0 && cur_.next_level.get() <= line_.stack[line_.stack_size - 1].closing_level) {
        RepeatGroup& top = line_.stack[line_.stack_size - 1];
        if (top.occurrences != 0) {
            int rest = top.start + top.step - line_.column;
            if (top.occurrences > 1 && rest > 0) {
                filler(2 * top.relative_depth + 3, rest);
                line_.column = static_cast<int16_t>(line_.column + rest);
            }
            line_.column = static_cast<int16_t>(line_.column + (top.occurrences - 1) * top.step);
        }
        if (top.raised_base) --level_base_;
        --line_.stack_size;
    }
}

// The occurrences are items of the layer in hand: a later entry deferred
// past them gets a layer of its own.
void DataPhase::occurrence_by_occurrence() {
    line_.named_item = true;
    int16_t size = cur_.longest_literal.get();
    int gap = low_half(cur_.fixed_offset) - line_.column;
    for (int k = 0; k < rep_.occurs_maximum.get(); ++k) {
        if (gap > 0) {
            filler(relative_level(), gap);
            line_.column = static_cast<int16_t>(line_.column + gap);
        }
        write_level(relative_level());
        more("FILLER");
        const bool short_item = field_description(cur_);
        more(".");
        if (short_item) filler(relative_level(), 1);
        line_.column = static_cast<int16_t>(line_.column + size);
        gap = rep_.step.get() != 0 ? rep_.step.get() - size : cur_.column.get() - 1;
    }
}

void DataPhase::style_entry_record() {
    tcb_.style_routine_state = '1';
    LineRecord& line = lines_.rec();
    line.line_data_width.set(cur_.longest_literal.get());
    line.counted_fields = cur_.escape_entry == '0' ? '3' : '4';
    line.occurrence_column = '1';
    if (files_.rec().print_mode == '0') line.line_record_flag = '1';
    line_ = LineWork{};
    line_.entry = cur_no_;
    open_line_record();
    write_level(4);
    more("%UFDL%S");
    field_description(cur_);
    more(".");
    pad_record(false);
    lines_.set_current(0);
}

void DataPhase::common_line_record() {
    resume_data();
    int16_t width = tcb_.line_buffer_width.get();
    value_switch_off_ = false;
    area_b("02  %UCLD.");
    area_b(" 03  %UCLH.");
    control_item(4, "FILLER", 2, width);
    control_item(4, "%UCLH2  ", 2, 256);
    area_b(" 03  %UCRC.");
    filler(5, width);
    end_capture();
}

}  // namespace ybrw::data
