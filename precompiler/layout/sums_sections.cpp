// The generating sections of the sum phase, one piece of their stored text
// per switched group (or report):
//   cross-footing          additions whose operand lies in the counter's own
//                          group, in passes until every operand is complete
//   summing between groups additions a group's printing makes into counters
//                          of other groups, and rolling per-level counters
//   conditional resetting  counters set back to zero after their group
//   general subtotalling   %RSTL: program data summed for every DETAIL group
//   UPON subtotalling      %RSST<n>: program data summed UPON one DETAIL group
#include <algorithm>

#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {

void SumPhase::begin_section(int kind, I32& text, const char* comment) {
    section_ = kind;
    begin_text(text);
    if (comments()) line(comment, line_kind_comment);
}

bool SumPhase::in_range(const GroupRecord& group, int16_t function_no) const {
    return function_no > group.first_function.get() &&
           function_no <= group.first_function.get() + group.function_count.get();
}

// Visits the function entries that name sum table item `item_no` as their
// operand, from its first referencing function on.
template <typename Visit>
void SumPhase::functions_naming(int16_t item_no, Visit visit) {
    const SumRecord item = sums_.read(item_no);
    int remaining = item.referencing_function_count.get();
    for (int16_t f = item.first_referencing_function.get(); remaining > 0 && f > 0 && f <= functions_.count(); ++f) {
        const FunctionRecord function = functions_.read(f);
        if (function.tokens_before.get() != item_no) continue;
        --remaining;
        if (function.counter_number.get() != 0) visit(f, function);
    }
}

// Runs `each` for every group of the report (along its chain) whose switch
// `flag` is set, and ends one piece after each.
template <typename Each>
void SumPhase::for_switched_groups(char GroupRecord::*flag, Each each) {
    int16_t group_no = report_.first_group.get();
    for (int guard = 0; group_no > 0 && group_no <= groups_.count() && guard <= groups_.count(); ++guard) {
        const GroupRecord group = groups_.read(group_no);
        if (group.*flag != '0') {
            each(group_no, group);
            close_all();
            ch_.call(ybstm::kIssueDiagnostic);  // inside a capture: ends the piece
        }
        group_no = group.next_group.get();
    }
}

void SumPhase::cross_footing() {
    begin_section(kCrossFooting, tcb_.cross_foot_text, ">CROSS-FOOT SUMMING");
    for_switched_groups(&GroupRecord::cross_foot_switch, [&](int16_t, const GroupRecord& group) {
        // Each pass writes at least one addition or is the last.
        for (int pass = 0; pass <= group.function_count.get(); ++pass)
            if (!cross_foot_pass(group)) break;
    });
    tcb_.cross_foot_text.set(ch_.end_capture());
}

// One pass over the group: the additions whose operands are complete.
// Returns whether another pass is needed.
bool SumPhase::cross_foot_pass(const GroupRecord& group) {
    bool progress = false, pending = false;
    uint32_t outstanding_line = 0;
    Walk w;
    w.next = group.first_entry.get();
    for (section_step(w, &EntryRecord::error); w.entry_no != 0; section_step(w, &EntryRecord::error)) {
        if (conditional(w)) {
            // Its test is written only in a pass with an addition ready below it.
            if (!ready_below(w, group, pending)) {
                w.next = w.entry.level.get() == 1 ? int16_t(0) : w.entry.next_sibling.get();
                continue;
            }
            open_entry_scope(w);
        }
        if (w.entry.sum_link.get() == 0) continue;
        functions_naming(w.entry.sum_link.get(), [&](int16_t f, const FunctionRecord& function) {
            if (!in_range(group, f) || function.term_start != '0') return;
            const int16_t counter_no = function.counter_number.get();
            if (add_operand(counter_no, f, &w) == Added::held_back) {
                pending = true;
                if (outstanding_line == 0) outstanding_line = function_line(function);
                return;
            }
            progress = true;
            count_down(counter_no);
        });
    }
    if (!progress) {
        if (pending) {
            // Operands that depend on each other: the piece keeps what is written.
            diagnostic_line_ = outstanding_line;
            diagnostic(261);
        }
        return false;
    }
    return pending;
}

// A counter that received a cross-foot addition waits for one operand less
// (and so does the entry's own record after its generated counters).
void SumPhase::count_down(int16_t counter_no) {
    SumRecord counter = sums_.read(counter_no);
    if (counter.pending_cross_foot_count.get() == 0) {
        diagnostic(987);
        return;
    }
    if (counter.overflow_kind != '0') {
        for (int16_t s = int16_t(counter_no + 1); s <= sums_.count(); ++s) {
            SumRecord& later = sums_.read(s);
            if (later.overflow_kind != '0') continue;
            if (later.pending_cross_foot_count.get() == 0) {
                diagnostic(987);
            } else {
                later.pending_cross_foot_count.set(int16_t(later.pending_cross_foot_count.get() - 1));
                sums_.write_back();
            }
            break;
        }
    }
    SumRecord& stored = sums_.read(counter_no);
    stored.pending_cross_foot_count.set(int16_t(stored.pending_cross_foot_count.get() - 1));
    sums_.write_back();
}

// Whether the conditional entry in hand, or an entry below it, has an
// addition ready in this pass; one whose operand is not complete yet sets
// `pending`.
bool SumPhase::ready_below(const Walk& w, const GroupRecord& group, bool& pending) {
    const int16_t level = w.entry.level.get();
    EntryRecord e = w.entry;
    for (int guard = 0; guard <= entries_.count(); ++guard) {
        const int16_t item_no = e.sum_link.get();
        if (item_no > 0 && item_no <= sums_.count()) {
            bool ready = false;
            const bool complete = sums_.read(item_no).pending_cross_foot_count.get() == 0;
            functions_naming(item_no, [&](int16_t f, const FunctionRecord& function) {
                if (!in_range(group, f) || function.term_start != '0') return;
                if (complete) ready = true;
                else pending = true;
            });
            if (ready) return true;
        }
        const int16_t next = e.next_entry.get();
        if (e.next_level.get() <= level || next <= 0 || next > entries_.count()) return false;
        e = entries_.read(next);
    }
    return false;
}

void SumPhase::summing_between() {
    begin_section(kSummingBetween, tcb_.summing_between_text, ">SUMMING BETWEEN GROUPS");
    for_switched_groups(&GroupRecord::summing_between_switch, [&](int16_t, const GroupRecord& group) {
        Walk w;
        w.next = group.first_entry.get();
        for (section_step(w, &EntryRecord::line_counter_used); w.entry_no != 0;
             section_step(w, &EntryRecord::line_counter_used)) {
            if (conditional(w)) open_entry_scope(w);
            const int16_t item_no = w.entry.sum_link.get();
            if (item_no == 0) continue;
            if (w.entry.function_count.get() != 0 && group.cf_controls.get() != 0) roll_forward(item_no);
            functions_naming(item_no, [&](int16_t f, const FunctionRecord& function) {
                if (!in_range(group, f)) add_operand(function.counter_number.get(), f, &w);
            });
        }
    });
    tcb_.summing_between_text.set(ch_.end_capture());
}

void SumPhase::conditional_resetting() {
    begin_section(kConditionalResetting, tcb_.conditional_reset_text, ">CONDITIONAL RESETTING OF TOTALS");
    // The first CONTROL FOOTING's totals under a presence condition are reset
    // too, even where its fixed totals are kept for the REPORT FOOTING: a
    // reset total is a printed one, and TERMINATE tells the others (error 15).
    for_switched_groups(&GroupRecord::conditional_reset, [&](int16_t, const GroupRecord& group) {
        Walk w;
        w.next = group.first_entry.get();
        section_step(w, &EntryRecord::reset_mark);
        for (int guard = 0; w.entry_no != 0 && guard <= entries_.count(); ++guard) {
            if (conditional(w)) open_entry_scope(w);
            const int16_t item_no = w.entry.sum_link.get();
            if (item_no > 0 && item_no <= sums_.count()) {
                const SumRecord item = sums_.read(item_no);
                if (item.function_count.get() != 0 && item.reset_on == '0' && item.pending_kind != '0') {
                    reset_counters(w);
                    settle(w, &EntryRecord::reset_mark);
                    continue;
                }
            }
            section_step(w, &EntryRecord::reset_mark);
        }
    });
    tcb_.conditional_reset_text.set(ch_.end_capture());
}

// One MOVE that sets the counters of the entry in hand back to zero, and
// those of the places that continue a repeated entry. Leaves the walk on the
// entry after them.
void SumPhase::reset_counters(Walk& w) {
    area_b("MOVE 0 TO ");
    const char first_copy = w.entry.occurrence_copy;
    for (bool first = true; w.entry_no != 0; first = false) {
        if (!first) more(" ");
        int16_t s = w.entry.sum_link.get();
        if (w.entry.content_kind != '3')
            while (s > 1 && sums_.read(s).overflow_kind != '1') --s;
        for (int guard = 0; s > 0 && s <= sums_.count() && guard < 64; ++guard, ++s) {
            const SumRecord counter = sums_.read(s);
            if (guard > 0) more(" ");
            reset_counter(counter, w.entry_no);
            if (counter.overflow_kind == '0' || s >= sums_.count() || sums_.read(int16_t(s + 1)).overflow_kind == '0')
                break;
        }
        next_entry(w);
        if (!(first_copy == '1' && w.entry_no != 0 && w.entry.occurrence_copy == '2' && w.entry.sum_link.get() != 0))
            break;
    }
    more(".");
}

void SumPhase::reset_counter(const SumRecord& counter, int16_t entry_no) {
    if (counter.counter_name.get() != 0) {
        // Qualified: two reports may name counters alike.
        stored_item(counter.counter_name.get());
        more(" IN ");
        ch_.append_joined(std::string(report_.report_name.view().substr(
            0, report_.report_name.view().find_last_not_of(' ') + 1)));
    } else {
        more("%U");
        number(entry_no);
        more("SUM");
    }
    const int16_t extra = counter.extra_dimension_size.get();
    if (depth_ == 0 && extra == 0) return;
    more(" (");
    if (extra != 0) more(depth_ > 0 ? "%UCNO " : "%UCNO");
    loop_names(1, depth_);
    more(")");
}

void SumPhase::general_subtotalling() {
    begin_section(kGeneralSubtotalling, tcb_.general_subtotalling_text, ">GENERAL SUBTOTALLING");
    area_a("%RSTL.");
    for (int16_t f = int16_t(report_.functions_before.get() + 1); f > 0 && f <= functions_.count(); ++f) {
        const FunctionRecord function = functions_.read(f);
        if (function.tokens_before.get() == 0 && function.counter_number.get() != 0 && function.first_upon.get() == 0)
            subtotal(f, function);
        if (function.last_of_report != '0') break;
    }
    close_all();
    area_a("%RSTLX.");
    if (opt_.exit_statement != '0') area_b("EXIT.");
    end_piece(tcb_.general_subtotalling_text);
}

// Program data summed into a counter, in the loops of the counter's
// occurrences.
void SumPhase::subtotal(int16_t function_no, const FunctionRecord& function) {
    const int16_t counter_no = function.counter_number.get();
    const SumRecord counter = sums_.read(counter_no);
    close_loops_above(counter.dimension_count.get());
    if (counter.dimension_count.get() > 0) open_loops_for(counter);
    const int16_t used = spread_levels(counter);
    if (used == 0) {
        add_operand(counter_no, function_no);
        return;
    }
    // The operand's place in the counter's run is the occurrence it belongs
    // to: the innermost `used` loops numbered as one, innermost fastest.
    int16_t k = 1;
    while (function_no - k > 0 && functions_.read(int16_t(function_no - k)).counter_number.get() == counter_no) ++k;
    const int16_t dims = std::min<int16_t>(counter.dimension_count.get(), int16_t(4));
    const int32_t skip = sum_labels().label++;
    area_b("IF ");
    loop_names(dims, dims);
    int32_t multiplier = 1;
    for (int16_t d = int16_t(dims - 1); d > dims - used; --d) {
        multiplier *= counter.dimension_sizes[size_t(d)].get();
        more(" + (");
        loop_names(d, d);
        more(" - 1) * ");
        number(multiplier);
    }
    more(" NOT = ");
    number(k);
    more(" GO TO ");
    section_label(skip);
    more(".");
    add_operand(counter_no, function_no);
    area_a_label(skip);
    more(".");
}

// A counter whose run of operands is as long as the occurrences of the
// innermost loops around it (a LINE list, a repeated line, a group repeated
// across the line; for an entry printed at several places, each place's
// run): the run spreads over those occurrences, one operand each, as a
// SOURCE list does. Returns how many loops it spreads over (0: every operand
// is added at every occurrence).
int16_t SumPhase::spread_levels(const SumRecord& counter) {
    const int16_t n = counter.function_count.get();
    const int16_t dims = std::min<int16_t>(counter.dimension_count.get(), int16_t(4));
    const int16_t entry_no = counter.counter_number.get();
    if (n < 2 || dims <= 0 || counter.content_kind != '3' || entry_no <= 0 || entry_no > entries_.count())
        return 0;
    int32_t product = 1;
    for (int16_t used = 1; used <= dims; ++used) {
        product *= counter.dimension_sizes[size_t(dims - used)].get();
        if (product == n) return used;
        if (product <= 0 || product > n) break;
    }
    return 0;
}

void SumPhase::upon_subtotalling() {
    begin_section(kUponSubtotalling, tcb_.sst_text, ">%QUPON%Q SUBTOTALLING");
    for_switched_groups(&GroupRecord::sst_switch, [&](int16_t group_no, const GroupRecord& group) {
        area_a("%RSST");
        number(group.control_level.get());
        more(".");
        for (int16_t u = 1; u <= upons_.count(); ++u) {
            if (upons_.read(u).name_position.get() != group_no) continue;
            // The list's first entry names the SUM clause's first operand.
            int16_t head = u;
            while (head > 1 && upons_.read(head).first_function.get() == 0) --head;
            const int16_t first = upons_.read(head).first_function.get();
            for (int16_t f = first; f > 0 && f <= functions_.count(); ++f) {
                const FunctionRecord function = functions_.read(f);
                if (function.first_upon.get() != head) break;
                if (function.counter_number.get() == 0) continue;
                if (sums_.read(function.counter_number.get()).counter_group.get() == group_no) {
                    diagnostic_line_ = function_line(function);
                    diagnostic(291);
                }
                subtotal(f, function);
            }
        }
        close_all();
        area_a("%RSST");
        number(group.control_level.get());
        more("X.");
        if (opt_.exit_statement != '0') area_b("EXIT.");
    });
    tcb_.sst_text.set(ch_.end_capture());
}

}  // namespace ybrw::layout
