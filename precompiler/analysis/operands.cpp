// Identifier and literal operands of the report section analysis: the
// identifier service (qualifiers, subscripts, reference modifier, special
// registers), the literal and VALUE literal services, the operand writer
// with its renaming of the special registers and of CONTROL IS, the control
// lookup and the list of names used in CONTROL FOOTING groups.
#include <cctype>
#include <cstring>

#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {

// CURRENT-DATE and TIME-OF-DAY are special registers only under the dialect
// options that know them; elsewhere they are data-names.
bool ReportAnalysis::date_registers() const {
    return state_->target_kind == '1' || state_->target_kind == '3' || state_->level_char != '0';
}

// One identifier from the read position (classified or not). With
// `continuing` the scan in hand keeps its start, count and flags.
bool ReportAnalysis::identifier_operand(bool continuing) {
    op_.control_reference = false;
    if (!continuing) {
        op_.tokens = 0;
        op_.error = false;
        op_.special = special_register::kNone;
        op_.start = ch_->position();
        op_.start_line = ch_->line();
    }
    const uint32_t entry = ch_->position();
    const uint32_t word_line = ch_->line();
    const int counted = op_.tokens;
    op_.subscript_tokens = 0;
    op_.subscripted = op_.reference_modified = false;
    std::string first_word;
    bool ordinary = true;
    if (!(code_ == code::kUserWord && ch_->position() == before_)) classify();
    if (code_ != code::kUserWord) {
        op_.error = true;
    } else {
        first_word = token_;
        if (token_ == "NONE") {
            op_.error = true;
            ordinary = false;
            consume();
        } else {
            if (token_ == "PAGE-COUNTER" || token_ == "LINE-COUNTER") {
                op_.special = special_register::kCounter;
                if (token_ == "LINE-COUNTER" && in_group_) tcb_->entries.record.line_counter_used = '1';
                ordinary = false;
            } else if ((token_ == "CURRENT-DATE" || token_ == "TIME-OF-DAY") && date_registers()) {
                op_.special = token_ == "TIME-OF-DAY" ? special_register::kTimeOfDay : special_register::kCurrentDate;
                ordinary = false;
            } else if (token_ == "COLUMN-COUNTER") {
                op_.column_counter = true;
            }
            if (ordinary) control_reference_check(false);
            consume();
            ++op_.tokens;
            identifier_tail();
        }
    }
    if (!continuing && op_.tokens == counted && !op_.error) op_.error = true;
    if (!continuing && op_.tokens == counted && ch_->position() == entry) take_stray_token();
    if (!continuing) op_.end = ch_->position();
    ch_->set_line(op_.start_line);
    if (op_.error && !op_.quiet) ch_->diagnostic(84);
    if (!op_.error && !op_.control_reference && !first_word.empty() && first_word != "NONE" &&
        entry_.clause_code != keyword::kSum && entry_.clause_code != keyword::kPresence && !op_.term_operand)
        control_footing_name(first_word);
    // The first word of a SOURCE or SUM operand must be defined somewhere:
    // checked once the REPORT SECTION has been read (its entries may be
    // named before they are described). An operand written without the word
    // SOURCE (the clause code of its own first token) is held back until it
    // finds a place in the entry.
    const bool sum = op_.term_operand || entry_.clause_code == keyword::kSum;
    const bool without_source = entry_.clause_code == code::kUserWord || entry_.clause_code == code::kOther;
    if (in_group_ && !op_.error && op_.special == special_register::kNone && !first_word.empty() &&
        first_word != marked_word_) {
        if (!sum && without_source) entry_.held_names.emplace_back(first_word, op_.start_line);
        else if (sum || entry_.clause_code == keyword::kSource)
            name_references().note_use(first_word, op_.start_line,
                                       sum ? NameReferences::Use::Sum : NameReferences::Use::Source);
    }
    // Each identifier of a condition or of a FUNCTION clause's arguments
    // names data too, at the line it stands on.
    if (in_group_ && ordinary && !first_word.empty() && first_word != "NONE" && first_word != marked_word_ &&
        (op_.condition || entry_.clause_code == keyword::kFunction))
        name_references().note_use(first_word, word_line, NameReferences::Use::Operand);
    return !op_.error;
}

// PAGE-COUNTER or LINE-COUNTER in hand inside an operand (a subscript, a
// FUNCTION argument): the operand writer renames it there too, so the
// operand is written token by token.
void ReportAnalysis::note_inner_counter() {
    if (token_ != "PAGE-COUNTER" && token_ != "LINE-COUNTER") return;
    if (op_.special == special_register::kNone) op_.special = special_register::kCounter;
    if (token_ == "LINE-COUNTER" && in_group_) tcb_->entries.record.line_counter_used = '1';
}

// A token that no operand took is passed over and counted, unless it is a
// reserved word (a clause word, the period) or ends the report description.
void ReportAnalysis::take_stray_token() {
    classify();
    if (code_ == code::kEnd || reserved(code_)) return;
    consume();
    ++op_.tokens;
}

// The qualifiers, subscripts and reference modifier after the identifier's
// first word.
void ReportAnalysis::identifier_tail() {
    for (int guard = 0; guard < 1000; ++guard) {
        ch_->look();
        if (ch_->literal() || !(ch_->is("IN") || ch_->is("OF"))) break;
        ch_->take(1);
        ++op_.tokens;
        classify();
        if (code_ != code::kUserWord) {
            op_.error = true;
            return;
        }
        consume();
        ++op_.tokens;
    }
    for (int pair = 0; pair < 2; ++pair) {
        ch_->look();
        if (ch_->literal() || !ch_->is("(")) return;
        const uint32_t open = ch_->position();
        ch_->take(1);
        bool colon = false;
        int inside = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            classify();
            if (code_ == code::kEnd || reserved(code_)) {
                op_.error = true;
                return;
            }
            if (token_ == ")" || token_ == ":") {
                colon = token_ == ":";
                break;
            }
            note_inner_counter();
            control_reference_check(true);
            ++inside;
            consume();
        }
        if (pair == 0) op_.subscript_tokens = inside;
        if (!colon && (inside == 0 || inside > 9)) op_.error = true;
        ch_->set_position(open);
        if (colon ? op_.reference_modified : op_.subscripted) return;
        (colon ? op_.reference_modified : op_.subscripted) = true;
        // Second pass: the parenthesis pair as written, operators and words.
        ch_->take(1);
        ++op_.tokens;
        for (int guard = 0; guard < 1000; ++guard) {
            ch_->take(1);
            ++op_.tokens;
            if (ch_->ended()) {
                op_.error = true;
                return;
            }
            if (ch_->literal()) continue;
            if (ch_->is(")")) break;
            const char c = ch_->first();
            const bool word = std::isalnum(static_cast<unsigned char>(c)) != 0;
            if (!(word || ch_->is("+") || ch_->is("-") || ch_->is(":") || ch_->is("*") || ch_->is("/"))) {
                op_.error = true;
                return;
            }
        }
        if (op_.reference_modified) return;
    }
}

// The control reference check: in a CONTROL FOOTING group or a level-01
// entry, outside SUM clauses, a word that names a control of the report
// marks the identifier as a control reference.
void ReportAnalysis::control_reference_check(bool in_parentheses) {
    if (!in_group_ || entry_.clause_code == keyword::kSum) return;
    if (tcb_->groups.record.group_type.get() != 3 && tcb_->entries.record.level.get() != 1) return;
    const bool controls_named = report().control_levels.get() > 1;
    if (!(controls_named || (!in_parentheses && token_ == "FINAL"))) return;
    if (in_parentheses && !controls_named) return;
    if (control_lookup(true) != 0) op_.control_reference = true;
}

// The report control that the identifier at the read position names, or 0.
// The controls of the report are compared word by word (IN and OF alike)
// with their references as the CONTROL clause stored them.
int ReportAnalysis::control_lookup(bool from_identifier) {
    const uint32_t kept = ch_->position();
    const ReportRecord& r = report();
    const int first = r.controls_before.get();
    const int last = tcb_->controls.header.count.get();
    std::vector<std::string> words;  // the source words from the identifier on, read as needed
    auto source_word = [&](size_t i) -> const std::string& {
        while (words.size() <= i) {
            ch_->set_position(kept);
            ch_->take(static_cast<int16_t>(words.size() + 1));
            words.emplace_back(ch_->literal() || ch_->ended() ? "\x01" : std::string(ch_->text()));
        }
        return words[i];
    };
    int found = 0;
    for (int c = first + 1; c <= last && found == 0; ++c) {
        tcb_->controls.header.current.set(static_cast<int16_t>(c - 1));
        table(tcb_->controls, ybtab::kReadNext);
        const ControlRecord& control = tcb_->controls.record;
        const std::string& word = source_word(0);
        if (control.control_name.get() == 0) {
            if (word != "FINAL" && word != "REPORT") continue;
            if (word == "REPORT") {
                extension_flag_ = true;
                extension_check("REPORT", true);
            }
            if (flagging() > '0' && !final_named_) {
                ch_->open_diagnostic(191);
                ch_->append_word("IMPLICIT CONTROL FINAL");
                ch_->append_template("IBM");
                ch_->issue_diagnostic();
            }
            found = c;
            break;
        }
        std::vector<std::string> name = item_words(static_cast<uint32_t>(control.control_name.get()));
        if (!from_identifier && op_.tokens != control.name_words.get()) continue;
        bool same = !name.empty();
        for (size_t i = 0; same && i < name.size(); ++i) {
            const std::string& w = source_word(i);
            const bool qualifiers = (w == "IN" || w == "OF") && (name[i] == "IN" || name[i] == "OF");
            same = qualifiers || w == name[i];
        }
        if (same) found = c;
    }
    tcb_->controls.header.current.set(static_cast<int16_t>(found));
    if (found != 0) table(tcb_->controls, ybtab::kRead);
    ch_->set_position(kept);
    return found;
}

// The words of a written item up to its "?".
std::vector<std::string> ReportAnalysis::item_words(uint32_t item) {
    std::vector<std::string> words;
    const qv::I32 kept = common_->slot2.value;
    ch_->set_position(item);
    ch_->call(ybstm::kReadItems);
    for (int n = 0; n < 200; ++n) {
        ch_->take(1);
        if (ch_->length() == 0 || (!ch_->literal() && ch_->is("?"))) break;
        words.emplace_back(ch_->text());
    }
    ch_->call(ybstm::kReadItemsEnd);
    common_->slot2.value = kept;
    return words;
}

// The control a reference at the read position names (REPORT: the FINAL
// control); 0 when none. The control table's current entry is the one found.
int ReportAnalysis::resolve_control_reference() {
    tcb_->controls.header.current.set(0);
    classify();
    if (code_ == keyword::kReport) {
        op_.start = before_;
        op_.end = after_;
        op_.error = false;
        op_.tokens = 1;
        op_.start_line = ch_->line();
    } else {
        op_.control_reference = false;
        if (!identifier_operand()) {
            tcb_->controls.header.current.set(0);
            return 0;
        }
        // A subscript looked up after the name may have cleared what the
        // name found: then the whole reference is looked up again.
        if (tcb_->controls.header.current.get() != 0) return tcb_->controls.header.current.get();
    }
    ch_->set_position(op_.start);
    const int found = control_lookup(false);
    ch_->set_position(op_.end);
    ch_->set_line(op_.start_line);
    return found;
}

// The first word of an identifier used in a CONTROL FOOTING group that
// names no control, for the sum phase's check of SUM counters.
void ReportAnalysis::control_footing_name(const std::string& word) {
    if (!in_group_ || tcb_->groups.record.group_type.get() != 3) return;
    const uint32_t kept_line = ch_->line();
    tcb_->control_footing_names.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(tcb_->control_footing_names.get()))));
    ch_->begin_line();
    ch_->append_word(word);
    ch_->end_capture();
    ch_->set_line(kept_line);
}

// One literal (or ALL and a literal) from the read position.
bool ReportAnalysis::literal_operand(bool continuing) {
    if (!continuing) {
        op_.tokens = 0;
        op_.error = false;
        op_.special = special_register::kNone;
        op_.start = ch_->position();
        op_.start_line = ch_->line();
    }
    const int counted = op_.tokens;
    op_.literal_length = 0;
    op_.national = false;
    if (!(code_ == code::kLiteral && ch_->position() == before_)) classify();
    if (code_ == code::kLiteral || code_ == code::kUserWord) {
        if (common_->token_class.bytes[1] == '0') op_.error = true;
        if (code_ == code::kLiteral && class_ == 2) {  // ALL
            consume();
            ++op_.tokens;
            classify();
            if (!((code_ == code::kLiteral || code_ == code::kUserWord) && class_ < 2)) op_.error = true;
        }
        if (code_ == code::kLiteral || code_ == code::kUserWord) {
            op_.literal_length = literal_length();
            op_.national = national_;
            if (op_.literal_length >= 1 || ch_->literal()) {
                consume();
                ++op_.tokens;
            } else {
                op_.error = true;
            }
        }
    } else {
        op_.error = true;
    }
    if (!continuing && op_.tokens == counted) {
        op_.error = true;
        take_stray_token();
    }
    if (!continuing) op_.end = ch_->position();
    ch_->set_line(op_.start_line);
    if (op_.error && !op_.quiet) ch_->diagnostic(81);
    return !op_.error;
}

// The length a literal brings to its item: its characters, a number's
// length, 1 for a figurative constant or a word in a literal's place.
int ReportAnalysis::literal_length() const {
    if (code_ == code::kUserWord) return 1;
    if (ch_->literal()) return ch_->item_length();
    if (class_ == 3) return static_cast<int>(token_.size());
    return 1;
}

// The VALUE literal service: the literal, its sizes for the entry, then the
// literal written.
bool ReportAnalysis::value_literal(uint32_t* item) {
    if (!literal_operand()) return false;
    if (op_.national) tcb_->entries.record.display1 = '1';
    else entry_.non_national_value = true;
    const auto length = static_cast<int16_t>(op_.literal_length);
    if (length > entry_.item_size) entry_.item_size = length;
    if (length > entry_.largest_value) entry_.largest_value = length;
    if (length <= entry_.smallest_value || entry_.smallest_value == 0) entry_.smallest_value = length;
    *item = write_operand();
    return true;
}

// The operand writer: the operand the last scan delimited, written into the
// capture in hand with the special registers and CONTROL IS renamed, ended
// by "?"; the operands of its SUM and COUNT terms follow it. Returns the
// item where the operand begins. The read position is left after the
// operand, even when the term accounting gave up on its tail (990).
uint32_t ReportAnalysis::write_operand() {
    ch_->set_position(op_.start);
    ch_->line_kind(0);
    ch_->append_template("");
    const uint32_t item = ch_->new_item();
    int remaining = op_.tokens;
    const int terms = op_.sum_terms;
    if (remaining == 0) {
        ch_->set_position(op_.end);
    } else {
        ch_->set_line(op_.start_line);
        ch_->begin_line();
        if (terms != 0) {
            if (entry_.clause_code != keyword::kSum) write_sum_terms();
            remaining = capture_sum_operands(remaining);
        }
        if (remaining > 0) {
            if (op_.enclosure == '1') ch_->take(1);
            if (op_.special == special_register::kNone && !op_.control_mark) ch_->copy(static_cast<int16_t>(remaining));
            else copy_operand_tokens(remaining);
        }
    }
    if (op_.enclosure == '1') {
        ch_->take(1);
        op_.enclosure = '0';
    }
    ch_->append_template("?");
    if (terms != 0) write_term_operands(terms);
    ch_->set_position(op_.end);
    return item;
}

// The operand's tokens one by one, the special registers and the CONTROL
// phrase written under their generated names.
void ReportAnalysis::copy_operand_tokens(int count) {
    for (int guard = 0; count > 0 && guard < 100000; ++guard) {
        ch_->look();
        --count;
        if (ch_->ended()) return;
        const bool word = !ch_->literal();
        if (word && (ch_->is("LINE-COUNTER") || ch_->is("PAGE-COUNTER"))) {
            count -= write_counter(ch_->is("LINE-COUNTER") ? "LCT" : "PCT");
        } else if (word && (ch_->is("CURRENT-DATE") || ch_->is("TIME-OF-DAY")) && date_registers()) {
            write_date_register();
        } else if (word && ch_->is("CONTROL")) {
            count -= control_phrase();
        } else {
            ch_->copy_and_look();
        }
    }
}

// The report number of a GLOBAL report named `name` that a program
// containing this one describes (the innermost first); 0 when there is none.
// The data phase of that program filed it in the file assignment table, and
// its counters are declared GLOBAL there, so this program may name them.
int16_t ReportAnalysis::containing_global_report(std::string_view name) {
    constexpr int16_t kGlobalReportKind = 2;
    TableHeader& h = tcb_->assignments.header;
    const int16_t kept = h.current.get();
    int16_t found = 0;
    for (int16_t n = h.count.get(); n >= 1 && found == 0; --n) {
        h.current.set(n);
        table(tcb_->assignments, ybtab::kRead);
        const AssignmentRecord& a = tcb_->assignments.record;
        if (a.global_kind.get() == kGlobalReportKind && a.program_level.get() < state_->program_depth.get() &&
            a.name.trimmed() == name)
            found = a.target.get();
    }
    h.current.set(kept);
    if (kept >= 1 && kept <= h.count.get()) table(tcb_->assignments, ybtab::kRead);
    return found;
}

// PAGE-COUNTER or LINE-COUNTER [IN/OF report] at the read position as
// " %U<report>PCT" / "LCT". A GLOBAL report of a containing program gives its
// own counters; any other report named only here gets a report entry of its
// own. Returns the tokens taken after the register word.
int ReportAnalysis::write_counter(std::string_view suffix) {
    const int16_t noted = tcb_->reports.header.current.get();
    int taken = 0;
    int16_t number = 0;
    ch_->copy(0);
    ch_->skip();
    if (!ch_->literal() && (ch_->is("IN") || ch_->is("OF"))) {
        ch_->take(2);
        taken = 2;
        const std::string name(ch_->text());
        table(tcb_->reports, ybtab::kWriteBack);
        if (!find_report(name)) {
            number = name.size() <= 30 ? containing_global_report(name) : 0;
            if (number == 0) append_named_report(name);
        }
    } else if (tcb_->reports.header.count.get() - tcb_->earlier_report_count.get() > 1 && flagging() == '3') {
        diagnostic_with(193, "UNQUAL. PAGE/LINE-COUNTER");
    }
    append_generated_name(number != 0 ? number : tcb_->reports.header.current.get(), suffix);
    if (tcb_->reports.header.current.get() != noted) {
        tcb_->reports.header.current.set(noted);
        table(tcb_->reports, ybtab::kRead);
    }
    return taken;
}

void ReportAnalysis::write_date_register() {
    const bool date = ch_->is("CURRENT-DATE");
    const std::string word(ch_->text());
    (date ? report().current_date_used : report().time_of_day_used) = '1';
    ch_->copy(0);
    ch_->skip();
    if (flagging() > '0') {
        ch_->open_diagnostic(191);
        ch_->append_word(word);
        ch_->append_template("IBM");
        ch_->issue_diagnostic();
    }
    append_generated_name(tcb_->reports.header.current.get(), date ? "CUD" : "TIM");
}

// " %U<report><suffix>": a generated name of the report.
void ReportAnalysis::append_generated_name(int report_number, std::string_view suffix) {
    ch_->append_template(" %U");
    ch_->append_number(report_number);
    ch_->append_joined(suffix);
}

// CONTROL [IS] name in a condition: a test of the generated control number,
// " %UCNO = <place>". Returns the tokens taken after CONTROL.
int ReportAnalysis::control_phrase() {
    int taken = 0;
    ch_->skip();
    if (!ch_->literal() && ch_->is("IS")) {
        ch_->take(1);
        ++taken;
    }
    const OperandState kept = op_;
    op_.quiet = true;
    const int found = resolve_control_reference();
    taken += op_.tokens;
    op_ = kept;
    const ControlRecord& c = tcb_->controls.record;
    if (!(found != 0 && tcb_->groups.record.group_type.get() == 3 &&
          c.cf_group.get() == tcb_->groups.header.current.get()))
        ch_->diagnostic(290);
    ch_->append_template(" %UCNO = ");
    ch_->append_number(found != 0 ? c.multiple_cf_place.get() : 0);
    tcb_->control_number_flag = '1';
    return taken;
}

}  // namespace ybrw::analysis
