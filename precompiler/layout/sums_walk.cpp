// The walk over a group's report entries for the SUM sections, the marks
// that let it pass over entries needing nothing, and the IF tests and
// occurrence loops that wrap SUM statements: an addition into a counter that
// is printed only under a condition is made only under it, and the counters
// of an entry with OCCURS are handled occurrence by occurrence.
//
// Open conditions and loops form a stack; each is closed by its label
// ("%US<letter><n>", loops "%US<letter><n>L<depth>" and "M<depth>"), the
// letter naming the section and n coming from the run's label counter.
#include <algorithm>
#include <cstring>

#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {
namespace {

constexpr int16_t kLoopSlots = 4;
constexpr int kLoopKind = 9;

}  // namespace

SumLabels& sum_labels() {
    static SumLabels labels;
    return labels;
}

void reset_sum_labels() { sum_labels() = SumLabels{}; }

std::string SumPhase::section_letter() const { return std::string(1, "XRSUZ "[std::clamp(section_, 1, 6) - 1]); }

void SumPhase::section_label(int32_t n) {
    more("%US" + section_letter());
    number(n);
}

void SumPhase::area_a_label(int32_t n) {
    area_a("%US" + section_letter());
    number(n);
}

// One stored item (a data name) at `handle`, the read position kept.
void SumPhase::stored_item(int32_t handle) {
    if (handle == 0) return;
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    ch_.copy_token();
    ch_.set_handle_field(kept);
}

// A stored text at `handle` up to its "?" end marker; `part` parts (each
// ended by "?") are passed over first.
void SumPhase::stored_text(int32_t handle, int part) {
    if (handle == 0) return;
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    for (int i = 0; i < part; ++i) ch_.skip_through('?');
    ch_.copy_up_to('?');
    ch_.set_handle_field(kept);
}

// The report's own names for `condition_text`: its named SUM counters,
// declared under the report's name, and the named items of its print lines,
// declared in the record of their line (%UFD<n>) unless lines may still be
// merged into one record by the report data phase.
void SumPhase::collect_own_names() {
    own_names_.clear();
    const bool merging = tcb_.record_area_flag != '0' && tcb_.dialect_level2 > '1';
    for (int16_t s = int16_t(report_.first_sum_number.get() + 1); s > 0 && s <= sums_.count(); ++s) {
        const SumRecord sum = sums_.read(s);
        if (sum.counter_report.get() != report_no_) break;
        if (sum.counter_name.get() == 0) continue;
        OwnName own{ch_.fetch_at(sum.counter_name.get()), 0};
        if (sum.owner_number.get() == 0) {
            int16_t n = sum.counter_number.get();
            if (merging || n <= 0 || n > entries_.count()) continue;
            EntryRecord e = entries_.read(n);
            if (e.data_name.get() == 0) continue;
            for (int guard = 0; guard < 64 && e.line_entry.get() == 0; ++guard) {
                n = e.parent_entry.get();
                if (n <= 0 || n > entries_.count()) break;
                e = entries_.read(n);
            }
            const int16_t link = e.line_entry.get();
            if (n <= 0 || link <= 0 || link > lines_.count() || lines_.read(link).direct_print != '0') continue;
            own.line_entry = n;
        }
        own_names_.push_back(own);
    }
}

// A condition's text up to its "?" mark, each unqualified name of the
// report's own followed by its qualifier (reports of one layout name their
// counters and items alike).
void SumPhase::condition_text(int32_t handle) {
    if (handle == 0) return;
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    auto own = [&](const std::string& token) -> const OwnName* {
        for (const OwnName& o : own_names_)
            if (o.name == token) return &o;
        return nullptr;
    };
    bool after_qualifier = false;
    for (int guard = 0; guard < 1000; ++guard) {
        const int32_t position = ch_.handle_field();
        const std::string token = ch_.fetch();
        if (token.empty() || token == "?") break;
        ch_.set_handle_field(position);
        ch_.copy_token();
        const bool qualifier = after_qualifier;
        after_qualifier = token == "IN" || token == "OF";
        const OwnName* name = qualifier ? nullptr : own(token);
        if (name == nullptr) continue;
        const int32_t at = ch_.handle_field();
        const std::string next = ch_.fetch();
        ch_.set_handle_field(at);
        if (next == "IN" || next == "OF") continue;
        if (name->line_entry == 0) {
            more(" IN ");
            std::string report_name(report_.report_name.view());
            report_name.erase(report_name.find_last_not_of(' ') + 1);
            ch_.append_joined(report_name);
        } else {
            more(" IN %UFD");
            number(name->line_entry);
        }
    }
    ch_.set_handle_field(kept);
}

RepetitionRecord SumPhase::repetition_of(const EntryRecord& entry) {
    const int16_t link = entry.repetition_entry.get();
    if (link > 0 && link <= repetitions_.count()) return repetitions_.read(link);
    RepetitionRecord cleared{};
    std::memset(reinterpret_cast<unsigned char*>(&cleared) + kRepetitionZeroedLength, '0',
                sizeof cleared - kRepetitionZeroedLength);
    return cleared;
}

// The next entry that has code of its own (or holds entries that have).
void SumPhase::next_entry(Walk& w) {
    for (int guard = 0; guard <= entries_.count(); ++guard) {
        if (w.next <= 0 || w.next > entries_.count()) break;
        w.entry_no = w.next;
        w.entry = entries_.read(w.next);
        if (w.entry.entry_code_switch == '0') {
            w.next = w.entry.level.get() == 1 ? int16_t(0) : w.entry.next_sibling.get();
            continue;
        }
        w.next = w.entry.next_level.get() > 1 ? w.entry.next_entry.get() : int16_t(0);
        w.repetition = repetition_of(w.entry);
        return;
    }
    w.entry_no = 0;
}

// After a step: closes what the entries before left open, and passes over
// entries (with their subordinates) that the section's mark leaves out.
void SumPhase::settle(Walk& w, char EntryRecord::*mark) {
    for (int guard = 0; guard <= entries_.count(); ++guard) {
        while (!stack_.empty() && stack_.back().level >= w.level()) close_top();
        if (w.entry_no == 0 || w.entry.*mark != '0') return;
        w.next = w.entry.level.get() == 1 ? int16_t(0) : w.entry.next_sibling.get();
        next_entry(w);
    }
    w.entry_no = 0;
    close_all();
}

void SumPhase::section_step(Walk& w, char EntryRecord::*mark) {
    next_entry(w);
    settle(w, mark);
}

bool SumPhase::conditional(const Walk& w) {
    return w.entry.condition_kind != '0' || w.entry.repetition_entry.get() != 0;
}

// The loop of a repeated entry, then its condition.
void SumPhase::open_entry_scope(const Walk& w) {
    if (w.repetition.counter_name.get() != 0) open_loop(w.entry_no, w.entry, w.repetition);
    if (w.entry.condition_kind != '0') open_condition(w.entry.condition_kind, w.entry.condition.get(), w.entry, w.entry_no);
}

// Marks the entry and its ancestors as taking part in cross-footing (or in
// summing between groups), up to one already marked.
void SumPhase::mark_path(int16_t entry_no, bool cross_foot) {
    char EntryRecord::*mark = cross_foot ? &EntryRecord::error : &EntryRecord::line_counter_used;
    for (int guard = 0; guard <= entries_.count() && entry_no > 0 && entry_no <= entries_.count(); ++guard) {
        EntryRecord& e = entries_.read(entry_no);
        if (e.*mark == '1') return;
        e.*mark = '1';
        const int16_t parent = e.parent_entry.get();
        entries_.write_back();
        entry_no = parent;
    }
}

void SumPhase::open_condition(char kind, int32_t handle, const EntryRecord& entry, int16_t entry_no) {
    if (kind < '1' || kind > '6') return;
    const int32_t n = sum_labels().label++;
    stack_.push_back(Open{kind - '0', entry.level.get(), handle, entry_no, n});
    area_b("IF ");
    if (kind == '1' || kind == '2') {
        more(kind == '1' ? "NOT (" : "(");
        condition_text(handle);
        more(")");
    } else if (kind == '3') {
        // The number's first two digits of six: a page flag test, and
        // whether the group indicator is tested for being set or clear.
        // The test leaves out what is absent: JUST AFTER NEW PAGE (present
        // while %RFLP is not 2 and the indicator clear) is absent when the
        // flag is 2 or the indicator set; ABSENT JUST AFTER NEW PAGE when
        // neither holds.
        const int32_t digits = std::clamp(handle, 0, 999999);
        const int first = digits / 100000, second = digits / 10000 % 10;
        define_letter('G', std::to_string(entry_no));
        if (second != 0) more(first == 0 ? "%RFLP = 2 OR " : "%RFLP NOT = 2 AND ");
        more("%U%GGII");
        if (first == 0) more(" NOT");
        more(" = 0");
    } else {
        define_letter('G', std::to_string(entry_no));
        more("%U%GEID");
        if (entry.condition_kind > '6') {
            more("M");
            number(alternatives_.current());
        }
        if (depth_ > 0) {
            more(" (");
            loop_names(1, depth_);
            more(")");
        }
        more(" = 0");
    }
    more(" GO TO ");
    section_label(n);
    more(".");
}

void SumPhase::close_condition() {
    area_a_label(stack_.back().label);
    more(".");
    stack_.pop_back();
}

void SumPhase::open_loop(int16_t entry_no, const EntryRecord& entry, const RepetitionRecord& repetition) {
    if (depth_ >= kLoopSlots) {
        diagnostic(989);
        return;
    }
    const int32_t n = sum_labels().label++;
    const int32_t varying = repetition.varying_text.get();
    stack_.push_back(Open{kLoopKind, entry.level.get(), varying, entry_no, n});
    int16_t occurrences = repetition.occurs_maximum.get();
    if (occurrences == 0) {
        const int16_t link = entry.line_entry.get();
        occurrences = link > 0 && link <= lines_.count() ? lines_.read(link).value_count.get() : entry.column_count.get();
    }
    const int32_t counter = repetition.counter_name.get();
    ++depth_;
    loop_names_[size_t(depth_ - 1)] = counter;
    loop_id_switch_[size_t(depth_ - 1)] = repetition.identifier_counter;
    if (varying != 0) stored_text(varying);
    area_b("MOVE 0 TO ");
    stored_item(counter);
    more(".");
    area_a_label(n);
    more("L");
    number(depth_);
    more(".");
    area_b("IF ");
    stored_item(counter);
    more(" = ");
    number(occurrences);
    if (repetition.depending_kind != '0') {
        more(" OR (");
        stored_item(counter);
        more(" = ");
        stored_text(repetition.depending_item.get());
        if (repetition.occurs_minimum.get() > 0) {
            more(" AND NOT < ");
            number(repetition.occurs_minimum.get());
        }
        more(")");
    }
    more(" GO TO ");
    section_label(n);
    more("M");
    number(depth_);
    more(".");
    area_b("ADD 1 TO ");
    stored_item(counter);
}

void SumPhase::close_loop() {
    const Open top = stack_.back();
    if (top.handle != 0) stored_text(top.handle, 1);
    area_b("GO TO ");
    section_label(top.label);
    more("L");
    number(depth_);
    more(".");
    area_a_label(top.label);
    more("M");
    number(depth_);
    more(".");
    if (loop_id_switch_[size_t(depth_ - 1)] != '0' && top.handle != 0) {
        stored_text(top.handle, 2);
        more(".");
    }
    --depth_;
    stack_.pop_back();
}

void SumPhase::close_top() {
    if (stack_.back().kind == kLoopKind) close_loop();
    else close_condition();
}

void SumPhase::close_all() {
    while (!stack_.empty()) close_top();
}

void SumPhase::close_loops_above(int16_t depth) {
    while (depth_ > depth && !stack_.empty()) close_top();
}

// The counter names of the open loops of depths `from` to `to`, one blank
// between them.
void SumPhase::loop_names(int16_t from, int16_t to) {
    for (int16_t d = from; d <= std::min(to, kLoopSlots); ++d) {
        if (d > from) more(" ");
        if (d >= 1) stored_item(loop_names_[size_t(d - 1)]);
    }
}

// Makes the open loops those of the counter's enclosing occurrence entries
// (the counter's own entry included, innermost first): the open loops that
// fit are kept, the others closed, the missing ones opened outermost first.
void SumPhase::open_loops_for(const SumRecord& counter) {
    const int16_t s = std::min<int16_t>(counter.dimension_count.get(), kLoopSlots);
    if (s <= 0) return;
    std::vector<int16_t> enclosing;
    int16_t n = counter.counter_number.get();
    for (int guard = 0; guard <= entries_.count() && n > 0 && n <= entries_.count(); ++guard) {
        const EntryRecord e = entries_.read(n);
        // The places of an entry printed at several places are copies of
        // it, each with a counter of its own: no loop runs over them.
        if (e.repetition_entry.get() != 0 && e.occurrence_copy == '0') enclosing.push_back(n);
        n = e.parent_entry.get();
    }
    auto taken = [&](int i) { return i >= 1 && size_t(i) <= enclosing.size() ? enclosing[size_t(i - 1)] : int16_t(0); };
    auto open_for = [&](int i) {
        const int16_t entry_no = taken(i);
        if (entry_no == 0) {
            diagnostic(989);
            open_loop(0, EntryRecord{}, repetition_of(EntryRecord{}));
            return;
        }
        const EntryRecord e = entries_.read(entry_no);
        open_loop(entry_no, e, repetition_of(e));
    };
    auto innermost_loop = [&]() -> int16_t {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            if (it->kind == kLoopKind) return it->entry_no;
        return 0;
    };
    int i = s - depth_;
    bool fits = false;
    while (depth_ > 0 && !fits) {
        ++i;
        if (taken(i) != 0 && taken(i) == innermost_loop()) fits = true;
        else close_top();
    }
    if (!fits) open_for(i);
    for (int guard = 0; guard < kLoopSlots && s > depth_; ++guard) open_for(s - depth_);
}

}  // namespace ybrw::layout
