// The report group entries: one entry after another up to the end of the
// report description; per entry its start (records cleared, level, name),
// the clause loop with its dispatch table and exits, and its end (next
// level, size checks, presence alternatives, the records appended, the
// group start of a level-01 entry); the presence condition store the
// condition clauses use, the pending-source diagnostic and the control
// numbering of a CONTROL FOOTING for several controls.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

constexpr long kGuard = 10000000;

// The integer digits of a lone SOURCE identifier as two digit characters.
void set_source_digits(EntryRecord& e, const Operand& operand) {
    const int digits = operand.kind == operand_kind::kIdentifier ? std::min(operand.digits, 99) : 0;
    e.source_digits[0] = static_cast<char>('0' + digits / 10);
    e.source_digits[1] = static_cast<char>('0' + digits % 10);
}

using Handler = ClauseExit (ReportAnalysis::*)();

// The clause handlers by keyword code (1 to 50).
struct Clause {
    int code;
    Handler handler;
};

}  // namespace

// The entries of one report description, the token in hand classified: the
// first entry's level number, or whatever stands there instead.
void ReportAnalysis::group_entries() {
    group_ = GroupContext{};
    group_.level_flag = code_ != code::kEnd && !ch_->literal() && convert_level(token_) != 0;
    group_.level = 1;
    for (long guard = 0; guard < 1000000 && code_ != code::kEnd; ++guard) {
        group_entry();
        if (group_.ended) break;
    }
}

void ReportAnalysis::group_entry() {
    entry_start();
    ClauseExit next = ClauseExit::Dispatch;
    for (long guard = 0; guard < kGuard; ++guard) {
        switch (next) {
            case ClauseExit::Classify:
                classify();
                break;
            case ClauseExit::Dispatch:
                break;
            case ClauseExit::Unexpected:
                consume();
                diagnostic_with(3, token_);
                skip_to_keyword();
                break;
            case ClauseExit::NotHere:
                diagnostic_with(2, entry_.clause_word);
                skip_to_keyword();
                break;
            case ClauseExit::Skip:
                skip_to_keyword();
                break;
            case ClauseExit::EndEntry:
                if (entry_end()) return;
                break;
        }
        next = dispatch();
    }
}

void ReportAnalysis::entry_start() {
    entry_ = EntryContext{};
    EntryRecord& e = entry();
    std::memset(&e, 0, sizeof e);
    std::memset(reinterpret_cast<unsigned char*>(&e) + kEntryZeroedLength, '0', sizeof e - kEntryZeroedLength);
    RepetitionRecord& r = repetition();
    std::memset(&r, 0, sizeof r);
    std::memset(&r.step_unit, '0', 5);
    LineRecord& l = line_record();
    std::memset(&l, 0, sizeof l);
    std::memset(reinterpret_cast<unsigned char*>(&l) + kLineZeroedLength, '0', sizeof l - kLineZeroedLength);
    if (group_.level_flag) ch_->take(1);
    e.entry_line.set(static_cast<int32_t>(ch_->line()));
    e.level.set(group_.level);
    if (group_.level == 1) {
        group_.next_group_form = '0';
        GroupRecord& g = group();
        std::memset(&g, 0, sizeof g);
        std::memset(reinterpret_cast<unsigned char*>(&g) + kGroupZeroedLength, '0', sizeof g - kGroupZeroedLength);
        group_.group_number = static_cast<int16_t>(tcb_->groups.header.count.get() + 1);
    }
    entry_.start_line = ch_->line();
    classify();
    if (code_ != code::kUserWord) return;
    if (token_ == "FILLER") {
        // A FILLER at the level of an entry that had a COLUMN but nothing to
        // size it takes that entry over: the entry is taken off the table and
        // its record, left in the record area, goes on with this entry's
        // clauses. A level-01 entry is never taken over (its group is filed).
        if (group_.remembered_level == group_.level && group_.level != 1)
            table(tcb_->entries, ybtab::kRemoveLast);
    } else {
        entry_.name = token_;
        name_references().note_report_name(token_);
        // The text field holds the first 32 bytes of the word: a name of 30
        // characters beyond ASCII goes to the output whole.
        const std::string whole = ch_->length() > 32 ? zeltq2rt::whole_word(before_) : token_;
        e.data_name.set(static_cast<int32_t>(write_name(whole)));
        if (names_a_control(token_)) diagnostic_with(399, token_);
    }
    const uint32_t name_line = ch_->line();
    ch_->take(1);
    std::memcpy(group_.key, common_->key, sizeof group_.key);
    classify();
    if (!entry_.name.empty() && ch_->line() == name_line) entry_.after_name = before_;
}

// Whether a control of the report is this one word: a report entry of that
// name would be the control, whose break test then reads a report item
// (which the group procedures and the resetting of counters change) or
// meets a data item of the same name.
bool ReportAnalysis::names_a_control(const std::string& name) {
    const uint32_t kept = ch_->position();
    const uint32_t line = ch_->line();
    const int16_t current = tcb_->controls.header.current.get();
    bool found = false;
    for (int c = report().controls_before.get() + 1; c <= tcb_->controls.header.count.get() && !found; ++c) {
        tcb_->controls.header.current.set(static_cast<int16_t>(c - 1));
        table(tcb_->controls, ybtab::kReadNext);
        const ControlRecord& control = tcb_->controls.record;
        if (control.control_name.get() == 0 || control.name_words.get() != 1) continue;
        const std::vector<std::string> words = item_words(static_cast<uint32_t>(control.control_name.get()));
        found = words.size() == 1 && words[0] == name;
    }
    tcb_->controls.header.current.set(current);
    if (current != 0) table(tcb_->controls, ybtab::kRead);
    ch_->set_position(kept);
    ch_->set_line(line);
    return found;
}

// The name of an entry written into the generated-code text as an item
// ended by "?"; its item handle.
uint32_t ReportAnalysis::write_name(std::string_view name) {
    ch_->line_kind(0);
    ch_->append_template("");
    uint32_t item = ch_->new_item();
    ch_->append_word(name);
    ch_->append_template("?");
    return item;
}

// The clause loop head: the token in hand becomes the clause in hand; an
// operand in hand moves into the entry record unless a condition clause
// follows it; the handler of its keyword code runs.
ClauseExit ReportAnalysis::dispatch() {
    static constexpr Clause kClauses[] = {
        {1, &ReportAnalysis::period},
        {2, &ReportAnalysis::refused_clause},
        {3, &ReportAnalysis::picture_clause},
        {4, &ReportAnalysis::occurs_clause},
        {5, &ReportAnalysis::value_clause},
        {6, &ReportAnalysis::refused_clause},
        {7, &ReportAnalysis::usage_clause},
        {8, &ReportAnalysis::sign_clause},
        {9, &ReportAnalysis::justified_clause},
        {10, &ReportAnalysis::blank_clause},
        {11, &ReportAnalysis::error_clause},
        {12, &ReportAnalysis::default_clause},
        {13, &ReportAnalysis::source_clause},
        {14, &ReportAnalysis::presence_clause},
        {15, &ReportAnalysis::function_clause},
        {16, &ReportAnalysis::type_clause},
        {17, &ReportAnalysis::line_clause},
        {18, &ReportAnalysis::column_clause},
        {19, &ReportAnalysis::group_clause},
        {20, &ReportAnalysis::next_group_clause},
        {21, &ReportAnalysis::sum_clause},
        {22, &ReportAnalysis::reset_clause},
        {23, &ReportAnalysis::refused_clause},
        {24, &ReportAnalysis::refused_clause},
        {25, &ReportAnalysis::refused_clause},
        {26, &ReportAnalysis::refused_clause},
        {27, &ReportAnalysis::refused_clause},
        {28, &ReportAnalysis::refused_clause},
        {29, &ReportAnalysis::refused_clause},
        {30, &ReportAnalysis::refused_clause},
        {31, &ReportAnalysis::refused_clause},
        {32, &ReportAnalysis::refused_clause},
        {33, &ReportAnalysis::refused_clause},
        {34, &ReportAnalysis::refused_clause},
        {35, &ReportAnalysis::not_here},
        {36, &ReportAnalysis::wrap_clause},
        {37, &ReportAnalysis::not_here},
        {38, &ReportAnalysis::not_here},
        {39, &ReportAnalysis::wrap_clause},
        {40, &ReportAnalysis::not_here},
        {41, &ReportAnalysis::not_here},
        {42, &ReportAnalysis::repeated_clause},
        {43, &ReportAnalysis::rounded_clause},
        {44, &ReportAnalysis::fixed_clause},
        {45, &ReportAnalysis::step_clause},
        {46, &ReportAnalysis::varying_clause},
        {47, &ReportAnalysis::entry_style_clause},
        {48, &ReportAnalysis::not_here},
        {49, &ReportAnalysis::not_here},
        {50, &ReportAnalysis::multiple_page_clause},
    };
    static_assert(sizeof kClauses / sizeof kClauses[0] == 50);
    entry_.clause_code = code_;
    entry_.clause_start = before_;
    entry_.clause_word = token_;
    if (entry_.in_hand.kind != '0' && code_ != 11 && code_ != 14 && code_ != 19) {
        EntryRecord& e = entry();
        if (e.content_kind == '0') {
            e.content.set(static_cast<int32_t>(entry_.in_hand.position));
            e.content_kind = entry_.in_hand.kind;
            set_source_digits(e, entry_.in_hand);
            e.functions_before.set(entry_.in_hand.first_function);
            e.function_count.set(entry_.in_hand.function_count);
            entry_.content_size = entry_.item_size;
        } else {
            ch_->diagnostic(215);
        }
        entry_.in_hand.kind = '0';
    }
    if (code_ == code::kPeriod && token_ != ".") return ClauseExit::EndEntry;  // a level number after a missing period
    if (code_ >= 1 && code_ <= 50) {
        consume();
        return (this->*kClauses[code_ - 1].handler)();
    }
    if (code_ == code::kLiteral) return literal_without_value();
    if (code_ == code::kOther || code_ == code::kUserWord) return word_without_source();
    if (code_ == code::kEnd) return ClauseExit::EndEntry;
    return ClauseExit::Unexpected;
}

ClauseExit ReportAnalysis::refused_clause() {
    diagnostic_with(13, entry_.clause_word);
    return ClauseExit::Skip;
}

// ---------------------------------------------------------------------------
// Entry end. True when the entry is done; false when the period stood before
// words that are neither a level number nor the end of the description (151):
// the token in hand is then dispatched as a further clause of the entry.
bool ReportAnalysis::entry_end() {
    bool description_end = code_ == code::kEnd;
    int16_t next_level = 0;
    // The line of the period: a period followed by stray words is told there.
    const uint32_t period_line = ch_->line();
    if (!description_end) {
        ch_->look();
        next_level = ch_->literal() ? 0 : static_cast<int16_t>(convert_level(ch_->text()));
        if (next_level == 0) {
            classify();
            if (code_ != code::kEnd && switch_s() && area_a_ && code_ != code::kLiteral) {
                ch_->look();
                qv::I16 op;
                op.set(ybstb::kFind);
                YBPHSTB(common_, &op, &state_->verbs);
                if (state_->verbs.header.current.get() != 0) {
                    section_state_ = '1';
                    code_ = code::kEnd;
                }
            }
            if (code_ != code::kEnd) {
                const uint32_t words_line = ch_->line();
                ch_->set_line(period_line);
                ch_->diagnostic(151);
                ch_->set_line(words_line);
                return false;
            }
            description_end = true;
        }
    }
    group_.level_flag = !description_end;
    ch_->set_line(entry_.start_line);
    EntryRecord& e = entry();
    int16_t level = e.level.get();
    if (entry_.column_counter) e.column_counter_used = '1';
    if (level == 1 && group_.next_group_form != '0') {
        int type = group().group_type.get();
        if ((group_.next_group_form == '3' && type != 3) || (group_.next_group_form == '1' && type != 1 && type != 2))
            ch_->diagnostic(348);
    }
    bool elementary = next_level <= level;
    // An operand written without SOURCE becomes the content of an elementary
    // entry that has none, before its size is checked, so that it is sized
    // like a SOURCE (110 without PICTURE). A group entry prints no operand of
    // its own: the operand finds no place (218), as does a second one.
    if (entry_.held_back.kind != '0') {
        if (elementary && e.content_kind == '0' && e.function_count.get() == 0) {
            e.content.set(static_cast<int32_t>(entry_.held_back.position));
            e.content_kind = entry_.held_back.kind;
            set_source_digits(e, entry_.held_back);
            e.function_count.set(entry_.held_back.function_count);
            e.functions_before.set(entry_.held_back.first_function);
        } else {
            pending_source_diagnostic();
        }
        entry_.held_back.kind = '0';
    }
    for (const auto& [name, line] : entry_.held_names)
        name_references().note_use(name, line, NameReferences::Use::Source);
    entry_.held_names.clear();
    entry_size_checks(elementary);
    if (e.display1 != '0' && entry_.non_national_value) ch_->diagnostic(173);
    take_alternatives();
    if (e.content_kind == '4' || e.content_kind == '5') e.list_content = '1';
    if (entry_.source_none && entry_.first_alternative == 0 && e.list_content == '0') ch_->diagnostic(310);
    if (elementary && e.column.get() != 0 && e.picture.get() != 0 && e.content_kind == '0' &&
        e.function_count.get() == 0 && e.data_name.get() == 0)
        ch_->diagnostic(89);
    if (entry_.source_none) e.overflow_flag = '1';
    if (e.content_kind == '3' && report().sum_overflow_option == '4') {
        e.sum_overflow_flag = '1';
    } else if (entry_.expression) {
        report().arithmetic_source = '1';
        if (report().overflow_option == '1') e.overflow_flag = '1';
        else if (report().overflow_option == '4') e.sum_overflow_flag = '1';
    }
    if (level == 1) {
        group_start();
        if (group().group_type.get() == 0) extension_check("IMPLIED TYPE", false);
    }
    store_entry_records();
    e.next_level.set(next_level);
    if (!description_end) e.next_entry.set(static_cast<int16_t>(tcb_->entries.header.count.get() + 2));
    table(tcb_->entries, ybtab::kAppend);
    group_.remembered_level =
        e.column.get() != 0 && entry_.item_size == 0 && e.picture.get() == 0 ? level : static_cast<int16_t>(0);
    if (next_level <= group_.wrap_level) group_.wrap_level = 0;
    group_.level = next_level;
    group_.ended = description_end;
    return true;
}

// The size of an entry without PICTURE comes from its VALUE literals; an
// entry that prints and has no size loses its content (110).
void ReportAnalysis::entry_size_checks(bool elementary) {
    EntryRecord& e = entry();
    if (e.picture.get() != 0) return;
    if (!entry_.source_none) {
        e.shortest_literal.set(entry_.smallest_value);
        e.longest_literal.set(entry_.largest_value);
    }
    bool has_content = e.content_kind != '0';
    if (e.longest_literal.get() == 0) {
        if (e.level.get() > 1 && (line_record().line_kind == '0' || has_content) &&
            (has_content || (e.column.get() == 0 && elementary)) && !format_given() &&
            !(e.content_kind == '3' && e.column.get() == 0) && e.style_entry.get() == 0) {
            ch_->diagnostic(110);
            e.content_kind = '0';
            e.functions_before.set(0);
            e.function_count.set(0);
        }
    } else {
        extension_flag_ = true;
        extension_check("IMPLIED PICTURE", false);
    }
}

// The entry's conditional sources become its presence alternatives.
void ReportAnalysis::take_alternatives() {
    EntryRecord& e = entry();
    PresenceRecord& p = tcb_->presence.record;
    if (entry_.first_alternative != 0) {
        bool single = entry_.first_alternative > tcb_->presence.header.count.get();
        if (e.content_kind == '0' && single) {
            e.condition.set(p.condition.get());
            e.condition_kind = p.condition_kind;
            e.content.set(p.source.get());
            e.content_kind = p.source_kind;
            e.functions_before.set(entry_.working.first_function);
            e.function_count.set(entry_.working.function_count);
            if (p.style_entry.get() != 0) {
                if (e.style_entry.get() != 0) diagnostic_with(22, "STYLE");
                e.style_entry.set(p.style_entry.get());
            }
            entry_.first_alternative = 0;
        } else if (e.content_kind != '0') {
            append_alternative();
            p.condition.set(0);
            p.condition_kind = '0';
            p.style_entry.set(0);
            p.source.set(e.content.get());
            p.source_kind = e.content_kind;
            if (p.source_kind == '4' || p.source_kind == '5') {
                p.source_kind = '5';
                e.list_content = '1';
            }
            if (e.function_count.get() != 0) {
                ch_->diagnostic(323);
                alternative_terms(e.content_kind, e.functions_before.get(), e.function_count.get());
                e.functions_before.set(0);
                e.function_count.set(0);
            }
            p.size.set(e.picture.get() == 0 ? entry_.content_size : static_cast<int16_t>(0));
            p.last = '0';
        }
    }
    if (entry_.first_alternative != 0) {
        p.last = '1';
        append_alternative();
        e.condition.set(entry_.first_alternative);
        e.content_kind = '8';
        e.condition_kind = p.condition.get() == 0 ? '8' : '7';
        sums_of_alternatives();
    } else if (entry_.default_given) {
        ch_->diagnostic(100);
    }
}

// The SUM and COUNT terms of an operand that becomes an alternative (kind,
// function table count before its first term, number of terms), noted for
// the entry; a SUM clause is noted with its alternative, which is the next
// one appended.
void ReportAnalysis::alternative_terms(char kind, int16_t first, int16_t count) {
    if (count <= 0) return;
    if (kind == operand_kind::kSums)
        entry_.sum_alternatives.emplace_back(static_cast<int16_t>(tcb_->presence.header.count.get() + 1),
                                             static_cast<int16_t>(first + 1));
    int16_t& start = entry_.alternatives_first_function;
    int16_t& terms = entry_.alternatives_function_count;
    if (terms == 0) {
        start = first;
        terms = count;
        return;
    }
    const int end = std::max(start + terms, first + count);
    start = std::min(start, first);
    terms = static_cast<int16_t>(end - start);
}

// An entry whose alternatives hold SUM or COUNT terms: the entry keeps the
// terms of all of them, so that each term gets its counter (%USCT<n>), and
// an alternative that is a SUM clause prints its counter. The alternatives
// of one entry are read one after the other, so their terms are one run of
// the function table.
void ReportAnalysis::sums_of_alternatives() {
    EntryRecord& e = entry();
    if (entry_.alternatives_function_count == 0) return;
    e.functions_before.set(entry_.alternatives_first_function);
    e.function_count.set(entry_.alternatives_function_count);
    for (const auto& [alternative, function] : entry_.sum_alternatives) {
        tcb_->presence.header.current.set(alternative);
        table(tcb_->presence, ybtab::kRead);
        ch_->line_kind(0);
        ch_->append_template("");
        const uint32_t item = ch_->new_item();
        ch_->append_template(" %USCT");
        ch_->append_number(function);
        ch_->append_template("?");
        tcb_->presence.record.source.set(static_cast<int32_t>(item));
        tcb_->presence.record.source_kind = operand_kind::kIdentifier;
        table(tcb_->presence, ybtab::kWriteBack);
    }
}

// LINE, repetition data: their records appended and linked to the entry.
void ReportAnalysis::store_entry_records() {
    EntryRecord& e = entry();
    LineRecord& l = line_record();
    if (l.line_kind != '0') {
        if (group_.wrap_level != 0) {
            l.wrap_after.set(group_.wrap_after);
            l.wrap_to.set(group_.wrap_to);
            l.wrap_step.set(group_.wrap_step);
            tcb_->zero_item_flag = '1';
            if (group().wrap_values == '0') {
                group().wrap_values = '1';
                table(tcb_->groups, ybtab::kWriteBack);
            }
        }
        table(tcb_->lines, ybtab::kAppend);
        e.line_entry.set(tcb_->lines.header.current.get());
    }
    // A VARYING or STEP on an entry that does not repeat keeps its record
    // too, so that the layout reports it (316, 304) instead of losing it.
    const RepetitionRecord& r = repetition();
    if (r.occurs_maximum.get() != 0 || l.value_count.get() != 0 || e.column_count.get() != 0 ||
        r.varying_text.get() != 0 || r.step.get() != 0) {
        table(tcb_->repetitions, ybtab::kAppend);
        e.repetition_entry.set(tcb_->repetitions.header.current.get());
    }
    int type = group().group_type.get();
    if (e.multiple_page == '2' && (type == 4 || type == 5 || group().control_level.get() < 0)) {
        ch_->diagnostic(350);
        e.multiple_page = '0';
    }
}

// A level-01 entry starts its group: the group record filed under the
// group name's key, or appended when the group has no name.
void ReportAnalysis::group_start() {
    GroupRecord& g = group();
    EntryRecord& e = entry();
    if (trace_level() > '1') {
        std::string text = "RK:GROUP TYPE 0 NAME  ";
        text[14] = static_cast<char>('0' + g.group_type.get() % 10);
        if (e.data_name.get() == 0) {
            trace(text.substr(0, 15));
        } else {
            // The name is shown in a field of 20 characters.
            std::string name = entry_.name.substr(0, 20);
            name.resize(20, ' ');
            trace(text.substr(0, 21) + name);
        }
    }
    if (g.next_group_kind != '0' && (g.group_type.get() == 4 || g.group_type.get() == 7)) {
        ch_->diagnostic(115);
        g.next_group_kind = '0';
    }
    g.first_entry.set(static_cast<int16_t>(tcb_->entries.header.count.get() + 1));
    g.next_group.set(static_cast<int16_t>(tcb_->groups.header.count.get() + 2));
    g.group_name.set(e.data_name.get());
    if (e.data_name.get() == 0) {
        std::memset(g.key, 0, sizeof g.key);
        table(tcb_->groups, ybtab::kAppend);
    } else {
        std::memcpy(g.key, group_.key, sizeof g.key);
        table(tcb_->groups, ybtab::kAppendKeyed);
    }
    if (report().first_group.get() == 0) report().first_group.set(tcb_->groups.header.count.get());
}

// ---------------------------------------------------------------------------
// Presence condition store: the condition in hand (kind and value) is filed
// for the operand in hand as a presence alternative, or for the entry.
void ReportAnalysis::presence_store() {
    EntryRecord& e = entry();
    if (entry_.in_hand.kind == '0' && entry_.held_back.kind != '0') {
        entry_.in_hand = entry_.held_back;
        entry_.held_back.kind = '0';
    }
    if (entry_.in_hand.kind == '0') {
        if (e.condition_kind != '0' || entry_.first_alternative != 0) {
            ch_->diagnostic(247);
        } else {
            e.condition.set(static_cast<int32_t>(entry_.condition_value));
            e.condition_kind = entry_.condition_kind;
        }
    } else {
        if (entry_.first_alternative != 0) {
            append_alternative();
        } else {
            if (e.condition_kind != '0') ch_->diagnostic(247);
            entry_.first_alternative = static_cast<int16_t>(tcb_->presence.header.count.get() + 1);
        }
        PresenceRecord& p = tcb_->presence.record;
        std::memset(&p, 0, sizeof p);
        p.source.set(static_cast<int32_t>(entry_.in_hand.position));
        p.source_kind = entry_.in_hand.kind;
        if (p.source_kind == '4' || p.source_kind == '5') {
            p.source_kind = '5';
            e.list_content = '1';
        }
        p.condition.set(static_cast<int32_t>(entry_.condition_value));
        p.condition_kind = entry_.condition_kind;
        p.size.set(e.picture.get() == 0 ? entry_.item_size : static_cast<int16_t>(0));
        p.last = '0';
        alternative_terms(entry_.in_hand.kind, entry_.in_hand.first_function, entry_.in_hand.function_count);
        entry_.working = entry_.in_hand;
        entry_.in_hand.kind = '0';
    }
    classify();
    if (entry_.first_alternative != 0 && code_ == 47) {
        consume();
        tcb_->presence.record.style_entry.set(static_cast<int16_t>(style_clause(0)));
        classify();
    }
}

// The open presence alternative appended to the presence table.
void ReportAnalysis::append_alternative() {
    PresenceRecord& p = tcb_->presence.record;
    if (p.condition_kind == '3') {
        ch_->diagnostic(248);
        entry().after_marker = '0';
        p.condition_kind = '1';
        p.condition.set(0);
    }
    table(tcb_->presence, ybtab::kAppend);
    int16_t style = p.style_entry.get();
    if (style != 0) {
        if (tcb_->styles.header.current.get() != style) {
            tcb_->styles.header.current.set(style);
            table(tcb_->styles, ybtab::kRead);
        }
        if (tcb_->styles.record.condition.get() != 0) ch_->diagnostic(339);
    }
}

// Diagnostic 218 with the first word of the operand held back.
void ReportAnalysis::pending_source_diagnostic() {
    // Reading the generated-code text moves the line away from the source:
    // the diagnostic stands at the source line being read.
    const uint32_t line = ch_->line();
    ch_->read_text(static_cast<uint32_t>(tcb_->generated_code_text.get()));
    if (entry_.held_back.kind == '5') {
        tcb_->positions.header.current.set(static_cast<int16_t>(entry_.held_back.position & 0xffff));
        table(tcb_->positions, ybtab::kReadNext);
        ch_->set_position(static_cast<uint32_t>(tcb_->positions.record.value.get()));
    } else {
        ch_->set_position(entry_.held_back.position);
    }
    ch_->take(1);
    std::string word(ch_->text());
    ch_->end_read();
    ch_->set_line(line);
    diagnostic_with(218, word);
    entry_.held_names.clear();
}

// The controls whose CONTROL FOOTING is the group in hand numbered 1, 2, ...
// in table order.
void ReportAnalysis::control_numbering() {
    int count = 0;
    ControlTable& controls = tcb_->controls;
    controls.header.current.set(report().controls_before.get());
    while (controls.header.current.get() < controls.header.count.get()) {
        table(controls, ybtab::kReadNext);
        if (controls.record.cf_group.get() != group_.group_number) continue;
        controls.record.multiple_cf_place.set(static_cast<int16_t>(++count));
        table(controls, ybtab::kWriteBack);
    }
}

// ---------------------------------------------------------------------------
// The value store of LINE and COLUMN lists: the first value stands in the
// record; with a second one the list moves into the position list table.
void ReportAnalysis::store_list_value(ListStore& list, char kind, int32_t value) {
    if (list.state == '0') {
        list.state = '1';
        *list.first_kind = kind;
        list.first_value->set(static_cast<int16_t>(value));
        return;
    }
    PositionRecord& pending = list.pending;
    if (list.state == '1') {
        list.state = '2';
        std::memset(&pending, 0, sizeof pending);
        pending.kind = *list.first_kind;
        pending.value.set(list.first_value->get());
        pending.place = '1';
        list.first_value->set(tcb_->positions.header.count.get());
    }
    tcb_->positions.record = pending;
    table(tcb_->positions, ybtab::kAppend);
    std::memset(&pending, 0, sizeof pending);
    pending.kind = kind;
    pending.value.set(value);
    pending.place = '2';
}

void ReportAnalysis::end_list(ListStore& list) {
    if (list.state != '2') return;
    list.pending.place = '3';
    tcb_->positions.record = list.pending;
    table(tcb_->positions, ybtab::kAppend);
    list.count->set(static_cast<int16_t>(tcb_->positions.header.count.get() - list.first_value->get()));
}

}  // namespace ybrw::analysis
