// The complex page-fit test: for each entry of a body group that the layout
// phase marked as starting a unit whose first line or size is known only at
// run time, the code that computes into %UCNT the last LINE-COUNTER value at
// which the group may start, compares %RLCT with it, performs the report's
// page advance when the group does not fit and moves LINE-COUNTER by the
// first line. One piece of `page-fit text` per unit.
#include <cstdio>
#include <cstring>

#include "precompiler/layout/page_fit.h"

namespace ybrw::layout {

void FitPhase::page_fit_group() {
    begin_text(tcb_.page_fit_text);
    int walked = 0;
    for (int16_t n = group_.first_entry.get(); n > 0 && n <= entries_.count() && walked++ < entries_.count();) {
        const EntryRecord e = entries_.read(n);
        if (e.page_fit_mark == '2') {
            unit_test(n);
            // A unit at level 1 covers the whole group.
            if (e.level.get() <= 1) break;
            n = e.next_sibling.get();
        } else {
            n = e.next_entry.get();
        }
    }
    tcb_.page_fit_text.set(ch_.end_capture());
}

void FitPhase::load_entry(int16_t n) {
    entry_no_ = n;
    entry_ = entries_.read(n);
    const int16_t r = entry_.repetition_entry.get();
    if (r > 0 && r <= repetitions_.count()) {
        repetition_ = repetitions_.read(r);
    } else {
        std::memset(&repetition_, 0, sizeof repetition_);
        std::memset(reinterpret_cast<unsigned char*>(&repetition_) + kRepetitionZeroedLength, '0',
                    sizeof repetition_ - kRepetitionZeroedLength);
    }
    const int16_t l = entry_.line_entry.get();
    if (l > 0 && l <= lines_.count()) {
        line_ = lines_.read(l);
    } else {
        std::memset(&line_, 0, sizeof line_);
        std::memset(reinterpret_cast<unsigned char*>(&line_) + kLineZeroedLength, '0', sizeof line_ - kLineZeroedLength);
    }
}

// The first LINE met among the unit's subordinates, and whether they hold
// relative lines and absolute lines at a fixed place.
void FitPhase::scan_first_line(const EntryRecord& unit, int16_t unit_no) {
    load_entry(unit_no);
    int steps = 0;
    while (entry_.next_level.get() > unit_level_ && entry_.next_entry.get() > 0 &&
           entry_.next_entry.get() <= entries_.count() && steps++ < entries_.count()) {
        load_entry(entry_.next_entry.get());
        if (entry_.line_entry.get() == 0) continue;
        if (first_kind_ == '0') {
            char kind = line_.line_kind;
            int32_t value = line_.line_value.get();
            if (line_.value_count.get() != 0 && line_.line_value.get() + 1 <= positions_.count()) {
                const PositionRecord& p = positions_.read(int16_t(line_.line_value.get() + 1));
                kind = p.kind;
                value = p.value.get();
            }
            first_kind_ = entry_.level.get() == unit.next_level.get() ? kind : '9';
            first_value_ = value;
        }
        if (line_.line_kind == '1' || line_.line_kind == '7')
            has_relative_ = true;
        else if (line_.variable_line == '0')
            has_fixed_absolute_ = true;
    }
}

void FitPhase::unit_test(int16_t unit_no) {
    const EntryRecord unit = entries_.read(unit_no);
    const int16_t type = group_.group_type.get();
    const bool wrap = group_.wrap_values != '0';
    pending_lines_ = 0;
    lines_seen_ = 0;  // counted per unit
    jumped_ = false;
    if (comments()) comment(">COMPLEX PAGE-FIT TEST");
    first_kind_ = '0';
    first_value_ = 0;
    has_relative_ = has_fixed_absolute_ = false;
    unit_level_ = unit.level.get();
    unit_label_ = unit.next_entry.get();
    unit_next_page_ = unit.first_line_kind == '7';
    next_page_entry_ = 0;
    scan_first_line(unit, unit_no);

    bool skip_to_test = false;
    if (has_relative_ && !has_fixed_absolute_) {
        if (wrap) {
            skip_to_test = true;
        } else {
            int32_t d = unit.shortest_literal.get() - 1;
            if (first_kind_ == '2' || first_kind_ == '4') d += first_value_ - 1;
            if (report_.variable_last_detail == '0' || group_.group_limit_given != '0') {
                count_setting(group_.group_limit.get() - d, false);
            } else if (type == 3 && report_.footing_plus == '0') {
                // A control footing ends at an absolute FOOTING whatever
                // line the LAST DETAIL item names.
                count_setting(report_.footing.get() - d, false);
            } else {
                line("MOVE ");
                stored_part(report_.last_detail.get());
                more(" TO %UCNT.");
                if (type == 3) d -= report_.footing.get();
                pending_lines_ += d;
            }
        }
    }

    int32_t b = 0;
    if (!skip_to_test) {
        if (unit_label_ > 0 && unit_label_ <= entries_.count()) entry_walk();
        if (!has_relative_) count_setting(report_.page_limit.get(), false);
        if (pending_lines_ != 0) pending_adjustment();
        if (unit.first_line_kind == '5' || jumped_) {
            label("%ULJ");
            number(unit_label_);
            more(".");
        }
        if (report_.ch_page != '0') {
            if (type == 3) b = group_.control_level.get();
            if (type == 2) {
                b = int16_t(-1 - group_.control_level.get());
                if (report_.page_control_level.get() > b) b = 0;
            }
            if (type != 2) line("MOVE %UCNT TO %UCND");
        }
    }

    line("IF %RPSN = 0 ");
    if (!wrap) more("OR %RLCT NOT < %UCNT ");
    if (type == 2 && b > 0) line("IF %UCBL = 0");
    if (b > 0) {
        line("MOVE ");
        number(b);
        more(" TO %UCBL");
    }
    const bool headings_advance = report_.ch_page != '0' && (type == 1 || b > 0);
    if (headings_advance) {
        page_advance('H');
        more(".");
        // The present NEXT PAGE line has begun its page through the advance
        // with control headings: the rest of the test asks only whether the
        // group fits below them, so the page is taken out of the count again
        // (else a second advance would follow the headings).
        if (next_page_entry_ != 0) {
            next_page_condition();
            more(" ADD ");
            number(report_.page_limit.get());
            more(type == 2 ? " TO %UCNT." : " TO %UCND.");
        }
        line("IF %RPSN = 0 ");
        if (!wrap) more(type == 2 ? "OR %RLCT NOT < %UCNT " : "OR %RLCT NOT < %UCND ");
    }
    page_advance('N');
    if (unit.first_line_kind != '5' && unit.first_line_kind != '7' && first_value_ != 0 &&
        unit.no_counter_advance == '0') {
        if (unit.subtract_advance != '0') {
            line("SUBTRACT ");
            number(first_value_);
            more(" FROM %RLCT");
        } else {
            line("ELSE ");
            more("ADD ");
            number(first_value_);
            more(" TO %RLCT");
        }
    }
    more(".");
    // The NEXT PAGE line itself stands at relative line 0: below the
    // repeated headings (or below the last line, when a break kept the
    // page), never over the line last printed.
    if (headings_advance && next_page_entry_ != 0) {
        load_entry(next_page_entry_);
        presence_test(0);
        more(" ADD 1 TO %RLCT.");
    }
    tcb_.page_fit_used = '1';
    ch_.call(ybstm::kIssueDiagnostic);
}

void FitPhase::page_advance(char letter) {
    const int16_t type = group_.group_type.get();
    if (report_.code_identifier == '2' && (type == 1 || type == 2 || group_.use_procedure_switch != '0'))
        line(" MOVE 1 TO %UCPF");
    line(" PERFORM %R");
    ch_.append_joined(std::string(1, letter));
}

void FitPhase::count_setting(int32_t value, bool jump) {
    line("MOVE ");
    number(value);
    more(" TO %UCNT");
    if (jump && entry_.first_line_kind == '5') {
        line("GO TO %ULJ");
        number(unit_label_);
        jumped_ = true;
    }
    more(".");
}

void FitPhase::pending_adjustment() {
    if (pending_lines_ < 0) {
        line("ADD ");
        number(-pending_lines_);
        more(" TO %UCNT.");
    } else {
        line("SUBTRACT ");
        number(pending_lines_);
        more(" FROM %UCNT.");
    }
    pending_lines_ = 0;
}

void FitPhase::entry_walk() {
    block_ = Block{};
    outer_blocks_.clear();
    depth_ = depth_overflow_ = 0;
    skip_depth_ = 0;
    load_entry(unit_label_);
    for (int steps = 0; steps <= entries_.count(); ++steps) {
        if (entry_.condition_kind != '0') {
            if (line_.value_count.get() != 0)
                multiple_line_values_step();
            else
                line_value_step(line_.line_kind, line_.line_value.get());
        } else if (entry_.repetition_entry.get() != 0) {
            occurs_step();
        } else if (entry_.line_entry.get() != 0) {
            if (line_.value_count.get() == 0) {
                plain_line_step(line_.line_kind, line_.line_value.get());
            } else {
                for (int16_t p = int16_t(line_.line_value.get() + 1), i = 0;
                     p > 0 && p <= positions_.count() && i < line_.value_count.get(); ++p, ++i) {
                    const PositionRecord v = positions_.read(p);
                    plain_line_step(v.kind, v.value.get());
                    if (v.place == '3') break;
                }
            }
        }
        if (block_.count_fixed) pending_lines_ = 0;

        int16_t next = 0;
        if (block_.count_fixed)
            next = block_.end;
        else if (entry_.line_entry.get() == 0)
            next = entry_.next_level.get() > 1 ? entry_.next_entry.get() : int16_t(0);
        else
            next = entry_.next_sibling.get();
        const bool goes_on = next > 0 && next <= entries_.count() && entries_.read(next).level.get() > unit_level_;
        const int16_t next_level = goes_on ? entries_.read(next).level.get() : int16_t(0);
        while (block_.level != 0 && (!goes_on || block_.level >= next_level)) close_block();
        if (!goes_on) break;
        load_entry(next);
    }
    while (block_.level != 0) close_block();
}

// The condition under which a NEXT PAGE line takes the page, with control
// headings repeated on each page: the line is present and, but in a control
// footing, no control break came before it (after a break the group stays on
// the page the break's headings began).
void FitPhase::next_page_condition() {
    load_entry(next_page_entry_);
    if (group_.group_type.get() != 3) line("IF %RCBK = 0");
    presence_test(0);
}

void FitPhase::presence_test(int negation) {
    const char kind = entry_.condition_kind;
    line("IF ");
    if (kind != '7' && kind != '8') {
        presence_term(kind, entry_.condition.get(), 0, negation);
        return;
    }
    // A multiple-choice entry is present when one of its alternatives is
    // chosen (always, with an alternative that has no condition); each
    // alternative held as an indicator has one of its own.
    if (negation == 1) more("NOT ");
    more("(");
    bool first = true;
    int guard = 0;
    for (int16_t a = int16_t(entry_.condition.get()); a > 0 && a <= alternatives_.count() &&
                                                       guard++ < alternatives_.count();
         ++a) {
        const PresenceRecord alt = alternatives_.read(a);
        if (!first) more(" OR ");
        first = false;
        more("(");
        if (alt.condition_kind == '0') more("1 = 1");
        else presence_term(alt.condition_kind, alt.condition.get(), a, 0);
        more(")");
        if (alt.last != '0') break;
    }
    if (first) more("1 = 1");
    more(")");
}

// One presence condition of the entry in hand: its text, its group
// indicator or its entry indicator (that of `alternative` when not 0).
void FitPhase::presence_term(char kind, int32_t condition, int16_t alternative, int negation) {
    if (kind == '2') negation = 1 - negation;
    if (kind == '1' || kind == '2') {
        if (negation == 1) more("NOT ");
        more("(");
        stored_part(condition);
        more(")");
        return;
    }
    if (kind == '3') {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06d", int(condition % 1000000));
        if (digits[0] != '0') negation = 1 - negation;
        if (digits[1] != '0') more(negation == 0 ? "%RFLP NOT = 2 AND " : "%RFLP = 2 OR ");
        more("%U%GGII");
    } else {
        more("%U%GEID");
        if (alternative != 0) {
            more("M");
            number(alternative);
        }
        if (depth_ > 0) subscript_list();
        negation = 1 - negation;
    }
    if (negation == 1) more(" NOT");
    more(" = 0 ");
}

void FitPhase::subscript_list() {
    more(" (");
    for (int d = 0; d < depth_; ++d) {
        if (d > 0) more(" ");
        stored_item(depths_[size_t(d)].subscript);
    }
    more(")");
}

void FitPhase::line_value_step(char kind, int32_t value) {
    if (pending_lines_ != 0) pending_adjustment();
    define_letter('G', std::to_string(entry_no_));
    if (kind == '0') {
        presence_test(1);
        more(" GO TO %ULI%G.");
        ++skip_depth_;
        open_block(false);
        return;
    }
    ++lines_seen_;
    if (kind == '1') {
        const bool next_page = (entry_.first_line_kind == '7' || unit_next_page_) && lines_seen_ == 1;
        if (value == 0 && !next_page) return;
        if (next_page && report_.ch_page != '0') {
            next_page_entry_ = entry_no_;
            next_page_condition();
        } else {
            presence_test(0);
        }
        pending_lines_ = next_page ? report_.page_limit.get() : value;
        pending_adjustment();
        return;
    }
    presence_test(0);
    count_setting(kind == '4' ? 0 : value, true);
}

void FitPhase::multiple_line_values_step() {
    const int32_t subscript = repetition_.counter_name.get();
    push_depth(subscript, 0, '0');
    for (int16_t p = int16_t(line_.line_value.get() + 1), i = 1; p > 0 && p <= positions_.count(); ++p, ++i) {
        line("MOVE ");
        number(i);
        more(" TO ");
        stored_item(subscript);
        const PositionRecord v = positions_.read(p);
        line_value_step(v.kind, v.value.get());
        if (v.place == '3' || i >= line_.value_count.get()) break;
    }
    pop_depth();
}

void FitPhase::plain_line_step(char kind, int32_t value) {
    ++lines_seen_;
    if (block_.count_fixed) return;
    if (kind != '1') {
        if (entry_.condition_kind != '0') return;
        block_.count_fixed = true;
        count_setting(kind == '4' ? 0 : value, block_.level != 0);
        return;
    }
    if (block_.level == 0 || entry_.repetition_entry.get() != 0 || value == 0) return;
    if (skip_depth_ == 0) {
        bool first = true;
        for (int d = 0; d < depth_; ++d) {
            if (depths_[size_t(d)].minimum == 0) continue;
            line(first ? "IF " : " OR ");
            first = false;
            stored_item(depths_[size_t(d)].subscript);
            more(" > ");
            number(depths_[size_t(d)].minimum);
        }
    }
    pending_lines_ += (entry_.first_line_kind == '7' || unit_next_page_) && lines_seen_ == 1 ? report_.page_limit.get()
                                                                                          : value;
}

void FitPhase::occurs_step() {
    const int32_t l = entry_.line_entry.get() != 0 ? line_.line_value.get() : 0;
    const int32_t maximum = repetition_.occurs_maximum.get(), minimum = repetition_.occurs_minimum.get();
    const int32_t item = repetition_.depending_item.get();
    const bool depending = repetition_.depending_kind != '0';
    if (l != 0 && !depending) {
        if (block_.level != 0) pending_lines_ += l * maximum;
        return;
    }
    const int32_t step = repetition_.step.get();
    if (l != 0 && step > 0 && step != l) {
        stepped_depending_lines(l, step);
        return;
    }
    if (l == 1) {
        line("IF ");
        stored_part(item);
        more(" > ");
        number(maximum);
        more(" OR < ");
        number(minimum);
        more(" SUBTRACT ");
        number(maximum);
        more(" FROM %UCNT");
        line("ELSE ");
        if (repetition_.depending_kind == '7') {
            more("COMPUTE %UCNT = %UCNT - (");
            stored_part(item);
            more(").");
        } else {
            more("SUBTRACT ");
            stored_part(item);
            more(" FROM %UCNT.");
        }
        if (minimum != 0 && block_.level == 0) pending_lines_ -= minimum;
        return;
    }
    if (l > 1) {
        line("IF ");
        stored_part(item);
        more(" > ");
        number(maximum);
        if (minimum > 0) {
            more(" OR < ");
            number(minimum);
        }
        more(" MOVE ");
        number(maximum);
        more(" TO %UTMP");
        line("ELSE MOVE ");
        stored_part(item);
        more(" TO %UTMP.");
        if (minimum != 0 && block_.level == 0) {
            line("SUBTRACT ");
            number(minimum);
            more(" FROM %UTMP");
        }
        line("MULTIPLY ");
        number(l);
        more(" BY %UTMP");
        line("SUBTRACT %UTMP FROM %UCNT.");
        return;
    }
    // The occurrences hold lines of their own: a loop over them.
    if (pending_lines_ != 0) pending_adjustment();
    const int32_t subscript = repetition_.counter_name.get();
    push_depth(subscript, depending ? int16_t(minimum) : int16_t(0), repetition_.identifier_counter);
    if (repetition_.varying_text.get() != 0) stored_part(repetition_.varying_text.get());
    line("MOVE 0 TO ");
    stored_item(subscript);
    more(".");
    label("%ULK");
    number(entry_no_);
    more(".");
    line("IF ");
    stored_item(subscript);
    more(" = ");
    number(maximum);
    if (depending) {
        more(" OR (");
        stored_item(subscript);
        more(" = ");
        stored_part(item);
        if (minimum > 0) {
            more(" AND NOT < ");
            number(minimum);
        }
        more(")");
    }
    more(" GO TO %ULL");
    number(entry_no_);
    more(".");
    line("ADD 1 TO ");
    stored_item(subscript);
    more(".");
    open_block(true);
}

// A line repeated DEPENDING ON with a STEP other than its own LINE value:
// n occurrences take the line's value and a step for each further one, none
// for n = 0. Outside a block the count already holds the minimum m of them
// (the line's value plus m - 1 steps), so n above 0 takes n - m steps more
// and n = 0 gives back the line's value less a step.
void FitPhase::stepped_depending_lines(int32_t l, int32_t step) {
    const int32_t maximum = repetition_.occurs_maximum.get(), minimum = repetition_.occurs_minimum.get();
    const bool counted = block_.level == 0;
    line("IF ");
    stored_part(repetition_.depending_item.get());
    more(" > ");
    number(maximum);
    more(" OR < ");
    number(minimum);
    more(" MOVE ");
    number(maximum);
    more(" TO %UTMP");
    line("ELSE COMPUTE %UTMP = ");
    stored_part(repetition_.depending_item.get());
    more(".");
    const int32_t rest = counted ? 0 : l - step;  // lines beyond the n steps when n is above 0
    line("IF %UTMP > 0 COMPUTE %UCNT = %UCNT - %UTMP * ");
    number(step);
    if (rest != 0) {
        more(rest > 0 ? " - " : " + ");
        number(rest > 0 ? rest : -rest);
    }
    if (counted) {
        const int32_t back = l - step;  // n = 0 against the counted line's value less a step
        more(back > 0 ? " ELSE ADD " : " ELSE SUBTRACT ");
        number(back > 0 ? back : -back);
        more(back > 0 ? " TO %UCNT" : " FROM %UCNT");
        if (minimum != 0) pending_lines_ -= minimum * step;
    }
    more(".");
}

void FitPhase::open_block(bool occurs) {
    if (block_.level != 0) outer_blocks_.push_back(block_);
    block_ = Block{};
    block_.level = entry_.level.get();
    block_.end = entry_.next_sibling.get();
    block_.entry = entry_no_;
    block_.occurs = occurs;
    if (occurs) block_.varying = repetition_.varying_text.get();
}

void FitPhase::close_block() {
    if (pending_lines_ != 0) pending_adjustment();
    if (!block_.occurs) {
        --skip_depth_;
        label("%ULI");
        number(block_.entry);
        more(".");
    } else {
        if (block_.varying != 0) stored_part(block_.varying, 1);
        line("GO TO %ULK");
        number(block_.entry);
        more(".");
        label("%ULL");
        number(block_.entry);
        more(".");
        if (depth_overflow_ == 0 && depth_ > 0 && depths_[size_t(depth_ - 1)].identifier_counter != '0' && block_.varying != 0) {
            stored_part(block_.varying, 2);
            more(".");
        }
        pop_depth();
    }
    if (outer_blocks_.empty()) {
        block_ = Block{};
    } else {
        block_ = outer_blocks_.back();
        outer_blocks_.pop_back();
    }
}

// Levels past the fourth are counted only, so that their pops stay paired.
void FitPhase::push_depth(int32_t subscript, int16_t minimum, char identifier_counter) {
    if (depth_ >= kDepthLimit) {
        ++depth_overflow_;
        return;
    }
    depths_[size_t(depth_++)] = Depth{subscript, minimum, identifier_counter};
}

void FitPhase::pop_depth() {
    if (depth_overflow_ > 0)
        --depth_overflow_;
    else if (depth_ > 0)
        --depth_;
}

}  // namespace ybrw::layout
