// SUM operand preparation: every operand of every report of the source
// program is looked up among the sum table's items (qualified by IN or OF a
// report), checked, linked to its item, and its counter widened to hold it;
// the report and group switches choose the sections generated afterwards.
#include <algorithm>
#include <cstring>

#include "precompiler/common/native_counters.h"
#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {
namespace {

bool qualifier_word(const std::string& word) { return word == "IN" || word == "OF"; }

}  // namespace

void SumPhase::prepare_operands() {
    if (tracing()) console_line("RN:PREP SUMS");
    sum_labels().level = 0;
    for (int16_t n = int16_t(tcb_.earlier_report_count.get() + 1); n > 0 && n <= reports_.count(); ++n) {
        report_no_ = n;
        report_ = reports_.read(n);
        if (tracing()) console_line("RN:REPORT " + std::string(report_.report_name.view()));
        int16_t group_no = report_.first_group.get();
        for (int guard = 0; group_no > 0 && group_no <= groups_.count() && guard <= groups_.count(); ++guard) {
            prepare_group(group_no);
            group_no = groups_.read(group_no).next_group.get();
        }
        mark_decimal_counters();
        if (report_.control_break_test == '2') {
            for (int16_t s = int16_t(report_.first_sum_number.get() + 1); s > 0 && s <= sums_.count(); ++s) {
                SumRecord item = sums_.read(s);
                if (item.counter_report.get() != n) break;
                if (item.owner_number.get() >= 0) continue;
                controls_.read(int16_t(report_.controls_before.get() - item.owner_number.get()))
                    .control_counter_switch = '1';
                controls_.write_back();
            }
        }
        save_report();
    }
}

void SumPhase::prepare_group(int16_t group_no) {
    GroupRecord group = groups_.read(group_no);
    if (group.function_count.get() == 0) return;
    const int16_t first = group.first_function.get();
    for (int16_t f = int16_t(first + 1); f > 0 && f <= first + group.function_count.get() && f <= functions_.count(); ++f)
        prepare_function(f, group, group_no);
    GroupRecord& stored = groups_.read(group_no);
    stored.cross_foot_switch = group.cross_foot_switch;
    stored.summing_between_switch = group.summing_between_switch;
    groups_.write_back();
}

// Whether `name` is the name of a report group of this source program.
bool SumPhase::names_report_group(const std::string& name) {
    for (int16_t g = 1; g <= groups_.count(); ++g) {
        const GroupRecord& group = groups_.read(g);
        if (group.group_name.get() != 0 && group.owning_report.get() > tcb_.earlier_report_count.get() &&
            ch_.fetch_at(group.group_name.get()) == name)
            return true;
    }
    return false;
}

void SumPhase::prepare_function(int16_t function_no, GroupRecord& group, int16_t group_no) {
    FunctionRecord f = functions_.read(function_no);
    if (f.counter_number.get() == 0) return;
    diagnostic_line_ = function_line(f);
    ch_.set_handle_field(f.operand_position.get());
    std::string name = ch_.fetch();
    if (f.operand_kind != '6' && f.operand_kind != '1') {
        // An expression: none of its words may name a report item.
        bool named = false;
        for (int guard = 0; guard < 10000 && !name.empty() && name != "?"; ++guard) {
            ch_.set_text(name);
            int16_t op = ybstb::kFind;
            YBPHSTB(ch_.block(), &op, reinterpret_cast<unsigned char*>(&tcb_.sums));
            if (sums_.current() != 0) named = true;
            name = ch_.fetch();
        }
        if (named) diagnostic(320);
        note_operand_width(f.counter_number.get(), f.count != '0' ? 1 : 0, f.count != '0' ? 0 : f.operand_decimals);
        return not_an_item(function_no, group);
    }
    int16_t item_no = 0;
    const int32_t after_name = ch_.handle_field();
    const int16_t data_digits = f.count != '0' ? int16_t(1) : int16_t(f.operand_digits);
    const int16_t data_decimals = f.count != '0' ? int16_t(0) : int16_t(f.operand_decimals);
    if (f.operand_kind == '1') {
        note_operand_width(f.counter_number.get(), data_digits, data_decimals);
        return not_an_item(function_no, group);
    }
    ch_.set_text(name);
    int16_t op = ybstb::kFind;
    YBPHSTB(ch_.block(), &op, reinterpret_cast<unsigned char*>(&tcb_.sums));
    if (sums_.current() == 0) {
        if (f.operand_digits == 0 && names_report_group(name)) {
            // A report group holds no value to add: the addition is dropped.
            diagnostic(390, name);
            functions_.read(function_no).counter_number.set(0);
            functions_.write_back();
            return;
        }
        note_operand_width(f.counter_number.get(), data_digits, data_decimals);
        if (const int16_t lower = rolled_from(function_no, group); lower != 0) return roll_forward(function_no, lower);
        return not_an_item(function_no, group);
    }

    // IN or OF a report.
    int16_t in_report = report_no_;
    std::string next = ch_.fetch();
    bool qualified = false;
    if (qualifier_word(next)) {
        qualified = true;
        std::string qualifier = ch_.fetch();
        std::string own(report_.report_name.view());
        own.erase(own.find_last_not_of(' ') + 1);
        if (qualifier != own) {
            in_report = 0;
            for (int16_t r = 1; r <= reports_.count() && in_report == 0; ++r) {
                std::string other(reports_.read(r).report_name.view());
                other.erase(other.find_last_not_of(' ') + 1);
                if (other == qualifier) in_report = r;
            }
            if (in_report == 0) return diagnostic(128);
        }
    } else {
        ch_.set_handle_field(after_name);
    }
    if (!find_item(name, in_report, qualified, item_no)) return;
    SumRecord item = sums_.read(item_no);
    if (item.dropped_name.get() != 0) {
        // The name of a counter that totals at several places, dropped: no
        // one place's total stands for the others.
        diagnostic(398, name);
        functions_.read(function_no).counter_number.set(0);
        functions_.write_back();
        return;
    }
    // A counter item holds its own digits; a SOURCE item adds its lone
    // identifier, whose digits the analysis noted, or what is not known here.
    note_operand_width(f.counter_number.get(), f.count != '0'             ? int16_t(1)
                                               : item.content_kind == '3' ? item.integer_digits.get()
                                                                          : source_digits(item),
                       0);

    if (f.count == '0') {
        if (item.integer_digits.get() == 0 && item.decimal_digits.get() == 0) {
            diagnostic(167);
            functions_.read(function_no).operand_kind = '0';
            functions_.write_back();
            return;
        }
        if (item.pending_kind == '2') diagnostic(293);
        if (item.overflow_kind == '0') {
            if (opt_.flagging > '0' && item.content_kind != '3') diagnostic(191, "SUM OF SOURCE/VALUE", "ZEL");
            if (item.content_kind == '0' || item.content_kind == '9') {
                diagnostic(232);
                functions_.read(function_no).operand_kind = '0';
                functions_.write_back();
                return;
            }
        }
    }

    // The link, and an UPON list that does not apply to a report item.
    FunctionRecord& stored = functions_.read(function_no);
    stored.tokens_before.set(item_no);
    const int16_t upon = stored.first_upon.get();
    functions_.write_back();
    if (upon != 0) {
        upons_.read(upon).name_position.set(0);
        upons_.write_back();
        diagnostic(166);
    }
    SumRecord& linked = sums_.read(item_no);
    linked.referencing_function_count.set(int16_t(linked.referencing_function_count.get() + 1));
    if (linked.first_referencing_function.get() == 0 || linked.first_referencing_function.get() >= function_no)
        linked.first_referencing_function.set(function_no);
    sums_.write_back();

    // Placement.
    const bool own_group = item.counter_group.get() == group_no;
    const int16_t item_report = item.counter_report.get();
    if (own_group) {
        report_.cross_foot_switch = '1';
        group.cross_foot_switch = '1';
    } else {
        if (item_report == report_no_) {
            report_.summing_between_switch = '1';
            if (item.group_type_digit == '7' || group.group_type.get() == kRH) diagnostic(266);
            if (group.group_type.get() == kCF && item.group_type_digit == '3' &&
                group.control_level.get() > item.counter_group_ordinal.get() && item.extra_dimension_size.get() == 0)
                diagnostic(126);
        } else {
            reports_.read(item_report).summing_between_switch = '1';
            reports_.write_back();
        }
        groups_.read(item.counter_group.get()).summing_between_switch = '1';
        groups_.write_back();
    }
    mark_path(item.counter_number.get(), own_group);
    if (item.owner_number.get() < 0) {
        bool own_footing = item_report == report_no_ &&
                           controls_.read(int16_t(report_.controls_before.get() - item.owner_number.get()))
                                   .cf_group.get() == item.counter_group.get();
        if (!own_footing) diagnostic(165);
    }

    const int16_t counter_no = f.counter_number.get();
    if (!own_group && group.cf_controls.get() != 0) {
        report_.summing_between_switch = '1';
        group.summing_between_switch = '1';
        mark_path(sums_.read(counter_no).counter_number.get(), false);
    }
    if (own_group) {
        SumRecord& counter = sums_.read(counter_no);
        counter.pending_cross_foot_count.set(int16_t(counter.pending_cross_foot_count.get() + 1));
        const bool overflowing = counter.overflow_kind != '0';
        sums_.write_back();
        for (int16_t s = int16_t(counter_no + 1); overflowing && s <= sums_.count(); ++s) {
            SumRecord& later = sums_.read(s);
            if (later.overflow_kind != '0') continue;
            later.pending_cross_foot_count.set(int16_t(later.pending_cross_foot_count.get() + 1));
            sums_.write_back();
            break;
        }
    }
    widen(counter_no, item);

    // Only qualifiers may follow the name.
    std::string rest = ch_.fetch();
    for (int guard = 0; guard < 100 && qualifier_word(rest); ++guard) {
        ch_.fetch();
        rest = ch_.fetch();
    }
    if (rest != "?") diagnostic(267);
}

// The sum table record named `name` in report `in_report`: the first of that
// report (294 when the report holds two); unqualified and in no such report,
// the first found (294 when the name is in two or more records).
bool SumPhase::find_item(const std::string& name, int16_t in_report, bool qualified, int16_t& item_no) {
    item_no = 0;
    int16_t first = 0, found = 0;
    int records = 0;
    auto find = [&](int16_t op) {
        ch_.set_text(name);
        YBPHSTB(ch_.block(), &op, reinterpret_cast<unsigned char*>(&tcb_.sums));
        return sums_.current();
    };
    for (int16_t s = find(ybstb::kFind); s != 0; s = find(ybstb::kFindNext)) {
        ++records;
        if (first == 0) first = s;
        if (sums_.rec().counter_report.get() != in_report) continue;
        if (found != 0) {
            diagnostic(294, name);
            break;
        }
        found = s;
    }
    if (found != 0) {
        item_no = found;
        return true;
    }
    if (qualified) {
        diagnostic(128);
        return false;
    }
    if (records > 1) diagnostic(294, name);
    item_no = first;
    return true;
}

// The counter holds the item: the larger integer and decimal digits. Past
// cobc's widest numeric item the declaration keeps the decimals and gives up
// integer digits (a total past them is a size error).
void SumPhase::widen(int16_t counter_no, const SumRecord& item) {
    SumRecord& counter = sums_.read(counter_no);
    int16_t integer = std::max(counter.integer_digits.get(), item.integer_digits.get());
    int16_t decimal = std::max(counter.decimal_digits.get(), item.decimal_digits.get());
    if (integer > kMostCounterDigits) {
        diagnostic(268);
        integer = kMostCounterDigits;
    }
    decimal = std::min<int16_t>(decimal, kMostCounterDigits);
    counter.integer_digits.set(integer);
    counter.decimal_digits.set(decimal);
    sums_.write_back();
}

// The integer digits of the lone identifier `item` prints, 0 when it prints
// anything else.
int16_t SumPhase::source_digits(const SumRecord& item) {
    const int16_t entry_no = item.counter_number.get();
    if (entry_no <= 0 || entry_no > entries_.count()) return 0;
    const EntryRecord entry = entries_.read(entry_no);
    const char* d = entry.source_digits;
    if (entry.content_kind != '6' || d[0] < '0' || d[0] > '9' || d[1] < '0' || d[1] > '9') return 0;
    return int16_t((d[0] - '0') * 10 + (d[1] - '0'));
}

// The integer and decimal digits an operand adds to its counter (0 = not
// known): the counter keeps the most integer digits, and an operand not known
// or of more digits than a native word holds keeps the counter in the
// general form (a native addition would wrap past 64 bits). A counter without
// ROUNDED takes the operand's decimal places its picture lacks, so that no
// addition drops a decimal; one with ROUNDED rounds to its own.
void SumPhase::note_operand_width(int16_t counter_no, int16_t digits, int16_t decimals) {
    if (counter_no <= 0 || counter_no > sums_.count()) return;
    SumRecord& counter = sums_.read(counter_no);
    if (digits <= 0 || digits > kMostBinaryDigits)
        counter.wide_operand = '1';
    else if (digits > counter.operand_digits.get())
        counter.operand_digits.set(digits);
    if (counter.rounded == '0' && decimals > counter.decimal_digits.get())
        counter.decimal_digits.set(int16_t(std::min<int>(decimals, kMostCounterDigits)));
    sums_.write_back();
}

// Marks the report in hand when one of its counters is declared packed
// decimal: its resets then set those counters to zero after the zero bytes.
void SumPhase::mark_decimal_counters() {
    for (int16_t s = int16_t(report_.first_sum_number.get() + 1); s > 0 && s <= sums_.count(); ++s) {
        const SumRecord& counter = sums_.read(s);
        if (counter.counter_report.get() != report_no_) break;
        if (decimal_counter(counter)) report_.decimal_counters = '1';
    }
}

// A SUM of one data item in the footing of a control, into a counter that
// nothing else names, is the total of the same SUM in the footing of the
// next lower control, added to it as that footing is printed (before its
// counters are cleared): one addition a DETAIL instead of one for each
// level, and the same totals on every page. The counter of the next lower
// footing it takes its total from, or 0 when the footing, the two entries
// or their operands differ in anything that changes what is added when.
int16_t SumPhase::rolled_from(int16_t function_no, const GroupRecord& group) {
    const FunctionRecord f = functions_.read(function_no);
    const auto plain_operand = [](const FunctionRecord& term) {
        return term.counter_number.get() != 0 && term.count == '0' && term.operand_kind == '6' &&
               term.first_upon.get() == 0;
    };
    const auto single_footing = [this](const GroupRecord& g) {
        return g.group_type.get() == kCF && g.cf_controls.get() == 0 && g.control_level.get() > 0 &&
               g.first_entry.get() > 0 && g.first_entry.get() <= entries_.count() &&
               entries_.read(g.first_entry.get()).condition_kind == '0';
    };
    if (!plain_operand(f) || !single_footing(group) || !plain_counter(f.counter_number.get(), true)) return 0;
    if (report_.detail_group_count.get() > 1 && report_.allow_source_sum_corr != '0') return 0;
    const std::vector<std::string> operand = operand_words(f.operand_position.get());
    int16_t group_no = report_.first_group.get();
    for (int guard = 0; group_no > 0 && group_no <= groups_.count() && guard <= groups_.count(); ++guard) {
        const GroupRecord lower = groups_.read(group_no);
        group_no = lower.next_group.get();
        if (!single_footing(lower) || lower.control_level.get() != group.control_level.get() + 1) continue;
        int16_t found = 0;
        const int16_t first = lower.first_function.get();
        for (int16_t k = int16_t(first + 1); k > 0 && k <= first + lower.function_count.get() && k <= functions_.count();
             ++k) {
            const FunctionRecord term = functions_.read(k);
            if (!plain_operand(term) || operand_words(term.operand_position.get()) != operand) continue;
            if (found != 0 || !plain_counter(term.counter_number.get(), false)) return 0;
            found = term.counter_number.get();
        }
        if (found == 0) return 0;
        const SumRecord taken = sums_.read(found), counter = sums_.read(f.counter_number.get());
        const bool same_size = taken.integer_digits.get() == counter.integer_digits.get() &&
                               taken.decimal_digits.get() == counter.decimal_digits.get() &&
                               taken.wide_operand == counter.wide_operand;
        return same_size ? found : int16_t(0);
    }
    return 0;
}

// A counter of one operand, cleared when its own group is printed, on an
// entry printed once and always (and, when `unnamed`, named nowhere).
bool SumPhase::plain_counter(int16_t counter_no, bool unnamed) {
    if (counter_no <= 0 || counter_no > sums_.count()) return false;
    const SumRecord s = sums_.read(counter_no);
    if (s.function_count.get() != 1 || s.reset_on != '0' || s.rounded != '0' || s.pending_kind != '0' ||
        s.overflow_kind != '0' || s.content_kind != '3' || s.dimension_count.get() != 0 ||
        s.extra_dimension_size.get() != 0 || (unnamed && s.counter_name.get() != 0))
        return false;
    const int16_t entry_no = s.counter_number.get();
    if (entry_no <= 0 || entry_no > entries_.count()) return false;
    const EntryRecord e = entries_.read(entry_no);
    return e.condition_kind == '0' && e.repetition_entry.get() == 0 && e.occurrence_copy == '0';
}

// The SUM takes counter `item_no` as its operand, as a SUM naming that
// counter does: the addition is made when the counter's group is printed.
void SumPhase::roll_forward(int16_t function_no, int16_t item_no) {
    functions_.read(function_no).tokens_before.set(item_no);
    functions_.write_back();
    SumRecord& linked = sums_.read(item_no);
    linked.referencing_function_count.set(int16_t(linked.referencing_function_count.get() + 1));
    if (linked.first_referencing_function.get() == 0 || linked.first_referencing_function.get() >= function_no)
        linked.first_referencing_function.set(function_no);
    sums_.write_back();
    const SumRecord item = sums_.read(item_no);
    report_.summing_between_switch = '1';
    groups_.read(item.counter_group.get()).summing_between_switch = '1';
    groups_.write_back();
    mark_path(item.counter_number.get(), false);
}

void SumPhase::not_an_item(int16_t function_no, GroupRecord& group) {
    FunctionRecord f = functions_.read(function_no);
    if (f.count != '0') diagnostic(325);
    const bool several_details = report_.detail_group_count.get() > 1;
    if (report_.allow_source_sum_corr != '0' && several_details && f.first_upon.get() == 0) {
        implicit_upon_list(function_no, f);
        f = functions_.read(function_no);
    }
    if (f.first_upon.get() == 0) {
        if (group.group_type.get() == kDE) diagnostic(several_details ? 265 : 324);
        else if (several_details && opt_.compatibility != '0') diagnostic(163);
        report_.general_subtotalling = '1';
    }
    if (group.cf_controls.get() != 0) {
        report_.summing_between_switch = '1';
        group.summing_between_switch = '1';
        mark_path(sums_.read(f.counter_number.get()).counter_number.get(), false);
    }
}

}  // namespace ybrw::layout
