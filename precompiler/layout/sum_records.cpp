// The sum table as the layout phase makes it: the record of a SUM counter
// entry and of every named entry, the generated counters (%USCT<n>) of SUM
// clauses on entries that are no counters themselves, and the CONTROL
// FOOTING groups generated for controls that have none.
#include <algorithm>
#include <cstring>

#include "precompiler/common/native_counters.h"
#include "precompiler/layout/layout.h"

namespace ybrw::layout {

void Phase::sum_counter_entry(EntryRecord& e, int16_t) {
    ch.set_line_from_record(e.entry_line.bytes);
    if (e.picture.get() != 0 && e.value_form == '0') {
        ch.diagnostic(122);
        e.content.set(0);
        e.functions_before.set(0);
        e.function_count.set(0);
        e.content_kind = '0';
        return;
    }
    int16_t reset = ew.reset_control;
    ew.owner = reset != 0 ? int16_t(-reset) : group_no;
    if (group.group_type.get() == kCF && reset > group.control_level.get()) ch.diagnostic(88);
    if (group.cf_controls.get() != 0) ch.diagnostic(287);
    group.group_sums = report.sum_state_switch = tcb.sums_needed = '1';
    ew.generated_sum_name = e.data_name.get();
    e.content.set(e.data_name.get());
    e.data_name.set(0);
    ew.sum_counter = true;
}

void Phase::fill_common_sum_fields(SumRecord& s, const EntryRecord& e, int16_t entry_no) {
    int16_t depth = std::min<int16_t>(gw.repetition_depth, kRepetitionLevels);
    s.dimension_count.set(depth);
    std::memset(s.dimension_identifiers, '0', 12);
    for (int i = 0; i < kRepetitionLevels; ++i) {
        const GroupWork::Level& level = gw.repetitions[size_t(i)];
        s.dimension_sizes[i].set(i < depth ? level.occurs : int16_t(0));
        s.dimension_identifiers[i] = i < depth ? level.kind : '0';
    }
    s.counter_number.set(entry_no);
    s.counter_group.set(group_no);
    s.counter_report.set(report_no);
    s.group_type_digit = char('0' + std::clamp<int>(group.group_type.get(), 0, 9));
    s.counter_group_ordinal.set(group.group_type.get() == kCF ? group.control_level.get() : int16_t(0));
    s.size_error_option = report.sum_overflow_option;
    s.rounded = e.rounded != '0' ? '1' : '0';
    if (e.variable_entry != '0')
        s.pending_kind = (e.condition_kind == '3' || ctx.page_state == '1') ? '2' : '1';
    if (e.content_kind == '8') s.pending_kind = '1';
    s.sum_line = e.entry_line;
    s.extra_dimension_size.set(group.cf_controls.get());
}

void Phase::entry_sum_record(EntryRecord& e, int16_t entry_no) {
    e.entry_code_switch = '1';
    SumRecord s{};
    // The counter holds the value the picture holds, its P scaling included.
    // The sum phase may widen the counter to hold a wider operand; the
    // printed integer digits stay, so a total past them is a size error.
    s.integer_digits.set(e.value_form != '0' ? int16_t(ew.picture.value_integer_digits) : int16_t(0));
    s.printed_integer_digits.set(s.integer_digits.get());
    s.decimal_digits.set(e.value_form != '0' ? int16_t(ew.picture.value_decimal_digits) : int16_t(0));
    s.function_count.set(e.function_count.get());
    fill_common_sum_fields(s, e, entry_no);
    s.content_kind = ew.sum_counter ? '3' : e.content_kind;
    int32_t low = (e.content_kind == '8' ? e.condition.get() : e.content.get()) & 0xFFFF;
    s.alternative_or_list_start.set(int16_t(low));
    const bool variable = e.variable_entry != '0';
    if (e.function_count.get() != 0) {
        if (ctx.level != 0) ctx.holds_sums = '1';
        if (variable || s.pending_kind != '0') e.reset_mark = '1';
    }
    if (ew.sum_counter) {
        s.owner_number.set(ew.owner);
        if (ew.owner < 0) {
            s.reset_on = '1';
            report.control_break_test = '2';
        } else if (!variable) {
            group.sum_reset_switch = '1';
        } else {
            group.conditional_reset = report.pending_sums_switch = '1';
        }
    }
    int32_t name = e.data_name.get() != 0 ? e.data_name.get() : ew.generated_sum_name;
    if (name == 0) {
        sums.rec() = s;
        sums.append();
    } else {
        s.counter_name.set(name);
        std::string word = ch.fetch_at(name);
        sums.rec() = s;
        ch.set_text(word);
        int16_t op = ybstb::kAppendKeyed;
        YBPHSTB(ch.block(), &op, reinterpret_cast<unsigned char*>(&tcb.sums));
    }
    e.sum_link.set(sums.count());
    group.sum_count.set(int16_t(group.sum_count.get() + 1));
}

namespace {

// What the operands of one generated counter may hold: the most integer and
// decimal digits of those known.
struct TermOperands {
    int digits = 0;
    int decimals = 0;
    void add(const FunctionRecord& f) {
        digits = std::max<int>(digits, f.operand_digits);
        decimals = std::max<int>(decimals, f.operand_decimals);
    }
};

// A counter made for a SUM term starts with 12 integer and 6 decimal digits.
// Operands known to hold more integer digits widen it by three more for the
// additions; operands known to hold more decimal digits give it theirs.
// Within cobc's widest numeric item the operands' own integer and decimal
// digits come first, then the room for the additions, then the 6 decimals
// of the start. Operands not known keep 12 integer digits.
void size_counter(SumRecord& s, const TermOperands& t) {
    constexpr int kIntegers = 12, kDecimals = 6, kRoom = 3;
    const bool wide = t.digits > kIntegers;
    int integers = wide ? std::min<int>(kMostCounterDigits, t.digits) : kIntegers;
    const int kept_decimals = std::min<int>(t.decimals, kMostCounterDigits - integers);
    if (wide) integers += std::min(kRoom, kMostCounterDigits - integers - kept_decimals);
    const int decimals = std::min<int>(std::max(kDecimals, t.decimals), kMostCounterDigits - integers);
    s.integer_digits.set(int16_t(integers));
    s.decimal_digits.set(int16_t(decimals));
}

}  // namespace

void Phase::generated_counters(EntryRecord& e, int16_t entry_no) {
    const int16_t first = e.functions_before.get();
    const int16_t count = e.function_count.get();
    running_function = int16_t(first + count);
    bool first_counter = true;
    TermOperands operands;
    for (int16_t i = int16_t(first + 1); i <= first + count; ++i) {
        if (i <= 0 || i > functions.count()) {
            ch.diagnostic(998);
            break;
        }
        FunctionRecord f = functions.read(i);
        // A new counter starts at the first operand and at every SUM or
        // COUNT term the analysis marked as a term start.
        bool starts = i == first + 1 || f.term_start != '0' || ew.sum_counter;
        f.counter_number.set(int16_t(sums.count() + (starts ? 1 : 0)));
        f.tokens_before.set(0);
        f.term_start = '0';
        std::memcpy(&f.operand_tokens, e.entry_line.bytes, 4);  // the operand's source line
        functions.read(i) = f;
        functions.write_back();
        if (ew.sum_counter) continue;
        if (!starts) {
            SumRecord& last = sums.read(sums.count());
            last.function_count.set(int16_t(last.function_count.get() + 1));
            operands.add(f);
            size_counter(last, operands);
            sums.write_back();
            continue;
        }
        SumRecord s{};
        ch.emit(" ");
        s.counter_name.set(ch.new_item());
        ch.emit("%USCT");
        ch.emit_number(i);
        ch.emit(" ");
        fill_common_sum_fields(s, e, entry_no);
        operands = TermOperands{};
        operands.add(f);
        size_counter(s, operands);
        s.function_count.set(1);
        s.owner_number.set(group_no);
        s.content_kind = '3';
        // A counter with a pending state (a variable entry, or one of
        // several presence alternatives) is reset when it was printed.
        if (s.pending_kind == '0') {
            group.sum_reset_switch = '1';
        } else {
            group.conditional_reset = report.pending_sums_switch = '1';
        }
        s.overflow_kind = first_counter ? '1' : '2';
        first_counter = false;
        sums.rec() = s;
        sums.append();
        group.sum_count.set(int16_t(group.sum_count.get() + 1));
    }
    // Inside repetitions the generated counters hold one value per occurrence:
    // their names in the operand get the levels' subscripts.
    if (!ew.sum_counter && gw.repetition_depth > gw.varying_levels && e.content_kind != '5' && e.content_kind != '8' &&
        e.content.get() != 0)
        e.content.set(counters_subscripted(e.content.get()));
    // So do those in the operands of presence alternatives.
    if (!ew.sum_counter && gw.repetition_depth > gw.varying_levels && e.content_kind == '8') {
        for (int16_t n = int16_t(e.condition.get()); n > 0 && n <= presence.count(); ++n) {
            PresenceRecord& alternative = presence.read(n);
            if (alternative.source_kind != '5' && alternative.source.get() != 0) {
                const int32_t subscripted = counters_subscripted(alternative.source.get());
                presence.read(n).source.set(subscripted);
                presence.write_back();
            }
            if (presence.read(n).last != '0') break;
        }
    }
    group.group_sums = report.sum_state_switch = tcb.sums_needed = '1';
}

int32_t Phase::counters_subscripted(int32_t operand) {
    const int32_t result = ch.new_item();
    const int32_t kept = ch.handle_field();
    ch.set_handle_field(operand);
    for (int guard = 0; guard < 4096; ++guard) {
        std::string t = ch.copy_token();
        if (t.empty() || t == "?") break;
        const bool counter = t.rfind("R--SCT", 0) == 0 || t.rfind("%USCT", 0) == 0;
        if (!counter) continue;
        const bool own_parenthesis = ch.look() == "(";
        if (own_parenthesis) {
            ch.copy_token();
            ch.emit(" ");
        } else {
            ch.emit("(");
        }
        for (int16_t level = 1; level <= gw.repetition_depth; ++level) {
            const GroupWork::Level& l = gw.repetitions[size_t(level - 1)];
            if (level > 1) ch.emit(" ");
            if (l.counter_name != 0) {
                ch.append_joined(ch.fetch_at(l.counter_name));
            } else {
                ch.emit("DATA-SUB-");
                ch.emit_number(level);
            }
        }
        if (!own_parenthesis) ch.emit(")");
    }
    ch.set_handle_field(kept);
    return result;
}

void Phase::add_missing_control_footings() {
    const int16_t base = report.controls_before.get();
    controls.set_current(base);
    bool first_new = true;
    while (report.cf_groups.get() < report.control_levels.get()) {
        if (controls.current() >= controls.count()) {
            ch.set_line_from_record(report.rd_line.bytes);
            ch.diagnostic(993);
            return;
        }
        ControlRecord control = controls.read_next();
        const int16_t control_no = controls.current();
        if (control.cf_group.get() != 0) continue;
        if (first_new && last_group != 0) {
            groups.read(last_group).next_group.set(int16_t(groups.count() + 1));
            groups.write_back();
        }
        first_new = false;
        GroupRecord g = blank_group();
        g.group_type.set(kCF);
        g.control_level.set(int16_t(control_no - base));
        if (control.after_conditions.get() == 0) {
            g.group_layout_kind = '1';
        } else {
            g.group_layout_kind = '2';
            if (report.control_break_test == '0') report.control_break_test = '1';
        }
        g.group_line = report.rd_line;
        report.cf_groups.set(int16_t(report.cf_groups.get() + 1));
        g.next_group.set(report.cf_groups.get() < report.control_levels.get() ? int16_t(groups.count() + 2)
                                                                               : int16_t(0));
        g.owning_report.set(report_no);
        groups.rec() = g;
        int16_t n = groups.append();
        last_group = n;
        controls.read(control_no).cf_group.set(n);
        controls.write_back();
    }
}

}  // namespace ybrw::layout
