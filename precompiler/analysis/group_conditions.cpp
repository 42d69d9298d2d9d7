// The condition clauses of report group entries: PRESENT and ABSENT WHEN or
// UNLESS (and WHEN, UNLESS alone), [JUST] AFTER a control or PAGE, GROUP
// INDICATE, ERROR, DEFAULT and WHEN OTHER. Each makes a presence condition
// and hands it to the presence condition store.
#include <cstring>

#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

// Bounds the loops below, which normally leave by break, so that input on which the position does
// not advance cannot hang the analysis.
constexpr int kGuard = 100000;

}  // namespace

// presence_store takes no arguments, so kind and value travel in entry_. For kinds 1, 2, 4, 5 and
// 6 the value is a generated text item, for kind 3 the numeric after-code.
void ReportAnalysis::store_condition(char kind, uint32_t value) {
    entry_.condition_kind = kind;
    entry_.condition_value = value;
    presence_store();
}

ClauseExit ReportAnalysis::presence_clause() {
    const std::string keyword = entry_.clause_word;
    extension_check(keyword, false);
    // Kind 1 means present when the condition holds, kind 2 present when it does not.
    char kind = keyword == "ABSENT" ? '2' : '1';
    const bool present_absent = keyword == "PRESENT" || keyword == "ABSENT";
    // Remembered so that a missing WHEN can be undone by reading again from just after the
    // keyword.
    const uint32_t noted = ch_->position();
    std::string word = keyword;
    if (present_absent) {
        ch_->take(1);
        word = std::string(ch_->literal() ? "" : ch_->text());
        if (word == "JUST" || word == "AFTER") return after_condition(kind == '2', word == "JUST", false);
    }
    if (word == "UNLESS") {
        // UNLESS reverses the sense: PRESENT UNLESS gives 2, ABSENT UNLESS gives 1.
        kind = kind == '1' ? '2' : '1';
    } else if (word != "WHEN") {
        // The word read was not WHEN, so it is given back and the condition is read as though WHEN
        // had been there.
        ch_->set_position(noted);
        diagnostic_with(9, "WHEN");
    }
    // OTHER is looked for only in the positive sense; with kind 2 the word goes to the condition
    // scan.
    if (kind == '1') {
        ch_->look();
        if (!ch_->literal() && ch_->is("OTHER")) {
            ch_->take(1);
            return when_other();
        }
    }
    if (!scan_condition()) {
        condition_diagnostic();
        return ClauseExit::Skip;
    }
    store_condition(kind, write_operand());
    return ClauseExit::Dispatch;
}

// [JUST] AFTER [NEW] control or PAGE [OR ...] (with the read position after
// JUST or AFTER), and GROUP INDICATE [FOR or ON ...]: an after-code
// L + 1000 P + 10000 J + 100000 A (control level, PAGE, JUST, ABSENT).
ClauseExit ReportAnalysis::after_condition(bool absent, bool just, bool group_indicate) {
    // Level within this report, counted from 1; 0 until a control is named.
    int level = 0;
    bool page = false;
    if (just) {
        ch_->take(1);
        if (ch_->literal() || !ch_->is("AFTER")) {
            diagnostic_with(9, "AFTER");
            return ClauseExit::Skip;
        }
    }
    // Diagnostic for a second PAGE or a second control in the same clause.
    const int second = group_indicate ? 238 : 342;
    // look() must run before the token is tested, hence the comma operator. GROUP INDICATE without
    // FOR or ON names nothing, skips the loop and falls back to every break below.
    const bool named = !group_indicate || (ch_->look(), !ch_->literal() && (ch_->is("FOR") || ch_->is("ON")));
    if (group_indicate && named) {
        extension_check(ch_->text(), false);
        ch_->take(1);
    }
    for (int guard = 0; named && guard < kGuard; ++guard) {
        ch_->look();
        if (!group_indicate && !ch_->literal() && ch_->is("NEW")) ch_->skip();
        int control = 0;
        if (!ch_->literal() && ch_->is("PAGE")) {
            if (page) {
                // After this, GROUP INDICATE gives the clause up, while AFTER reads on.
                ch_->diagnostic(second);
                if (group_indicate) return ClauseExit::Classify;
            }
            if (no_page()) ch_->diagnostic(239);
            page = true;
            ch_->take(1);
        } else {
            if (!ch_->literal() && ch_->is("CONTROL")) {
                ch_->take(1);
                // CONTROL without a name stands for the last control in the table, whose row is
                // read in.
                control = tcb_->controls.header.count.get();
                tcb_->controls.header.current.set(static_cast<int16_t>(control));
                table(tcb_->controls, ybtab::kRead);
            } else {
                control = resolve_control_reference();
            }
            if (control == 0) {
                ch_->diagnostic(237);
                return ClauseExit::Classify;
            }
            if (level != 0) {
                ch_->diagnostic(second);
                if (group_indicate) return ClauseExit::Classify;
            }
            // The table index is made relative to the report: with 3 controls before it, control 5
            // is level 2.
            level = control - report().controls_before.get();
        }
        ch_->look();
        if (ch_->literal() || !ch_->is("OR")) break;
        ch_->take(1);
    }
    const ReportRecord& r = report();
    // The code that covers all of the report's controls and its page: 2 levels with a page give
    // 1002, without one 2.
    const int every_break = r.control_levels.get() + (no_page() ? 0 : 1000);
    // Back from the level to the table index, for counting the condition on that control's row.
    int counted = level != 0 ? r.controls_before.get() + level : 0;
    int code = level + (page ? 1000 : 0);
    // Nothing was named, so the condition applies to every break.
    if (code == 0) code = every_break;
    if (!just && code == every_break) {
        entry().after_marker = group_indicate ? '2' : '1';
        // Set only from 0, so that a 2 left by an earlier, narrower condition is kept.
        if (report().after_mark == '0') report().after_mark = '1';
        counted = r.controls_before.get() + r.control_levels.get();
    } else {
        report().after_mark = '2';
        entry().after_marker = group_indicate ? '4' : '3';
    }
    // ABSENT and JUST are added after the comparison with every_break, which needs the bare code.
    // ABSENT JUST AFTER level 2 or PAGE makes 2 + 1000 + 10000 + 100000 = 111002.
    if (absent) code += 100000;
    if (just) code += 10000;
    if (counted != 0) {
        // The counter is raised in the record buffer, so the right row must be there first, or
        // another control's row would be changed and written back.
        if (tcb_->controls.header.current.get() != counted) {
            tcb_->controls.header.current.set(static_cast<int16_t>(counted));
            table(tcb_->controls, ybtab::kRead);
        }
        ControlRecord& c = tcb_->controls.record;
        c.after_conditions.set(static_cast<int16_t>(c.after_conditions.get() + 1));
        table(tcb_->controls, ybtab::kWriteBack);
    }
    store_condition('3', static_cast<uint32_t>(code));
    return ClauseExit::Dispatch;
}

ClauseExit ReportAnalysis::group_clause() {
    if (dialect_refusal_) dialect_check("GROUP");
    ch_->look();
    if (!ch_->literal() && ch_->is("LIMIT")) return group_limit_clause();
    // INDICATE may be left out; GROUP then goes on as GROUP INDICATE.
    if (!ch_->literal() && ch_->is("INDICATE")) ch_->take(1);
    return after_condition(false, false, true);
}

// WHEN OTHER: the operand held back (written without SOURCE) becomes the
// entry's operand when it has none.
ClauseExit ReportAnalysis::when_other() {
    entry_.default_given = true;
    // The default is marked as given even when no operand moves.
    if (entry_.in_hand.kind != operand_kind::kNone || entry_.held_back.kind == operand_kind::kNone)
        return ClauseExit::Classify;
    entry_.in_hand = entry_.held_back;
    // Emptied so that the same operand is not used a second time.
    entry_.held_back.kind = operand_kind::kNone;
    return ClauseExit::Classify;
}

ClauseExit ReportAnalysis::default_clause() {
    extension_check("DEFAULT", false);
    ch_->look();
    if (!ch_->literal() && ch_->is("IS")) ch_->skip();
    entry_.default_given = true;
    classify();
    if (code_ == code::kLiteral) {
        entry_.list_state = '0';
        return value_steps(false);
    }
    if (code_ == code::kUserWord) {
        // A data name after DEFAULT is handled as the operand of a SOURCE clause.
        entry_.clause_code = keyword::kSource;
        entry_.working = entry_.in_hand;
        return operand_steps();
    }
    if (code_ == keyword::kStyle) {
        consume();
        const int style = style_clause(0);
        // The style belongs to the presence record here, not to the entry's own style_entry, which
        // the STYLE clause sets.
        tcb_->presence.record.style_entry.set(static_cast<int16_t>(style));
        return ClauseExit::Classify;
    }
    return ClauseExit::Dispatch;
}

// ERROR [INDICATE | STATUS] [IS] [operand] [ON ...]: a condition of kind "4"
// (a literal), "5" (an identifier) or "6" (no operand) whose text is
// " ERROR 1" and the words after it.
ClauseExit ReportAnalysis::error_clause() {
    extension_flag_ = true;
    extension_check("ERROR", false);
    ch_->look();
    if (!ch_->literal() && (ch_->is("INDICATE") || ch_->is("STATUS"))) ch_->skip();
    if (!ch_->literal() && ch_->is("IS")) ch_->skip();
    // Kept because reading the operand may move to a later line; it is put back before the text is
    // written.
    const uint32_t line = ch_->line();
    classify();
    char kind = '6';
    if (code_ == code::kUserWord) {
        uint32_t item = 0;
        if (!capture_operand(&item)) {
            // With an operand already in hand or sum terms read, the failure gets a diagnostic;
            // otherwise the reader returns to the operand's start and reports the word as
            // unexpected.
            if (entry_.in_hand.kind != operand_kind::kNone || op_.sum_terms != 0) {
                ch_->diagnostic(84);
                op_.sum_terms = 0;
                return ClauseExit::Classify;
            }
            ch_->set_position(op_.start);
            classify();
            return ClauseExit::Unexpected;
        }
        op_.sum_terms = 0;
        // The operand shown on error becomes the entry's operand in hand.
        entry_.in_hand.position = item;
        entry_.in_hand.kind = op_.kind;
        kind = '5';
    } else if (code_ == code::kLiteral) {
        uint32_t item = 0;
        if (!value_literal(&item)) return ClauseExit::Classify;
        entry_.in_hand.position = item;
        entry_.in_hand.kind = operand_kind::kLiteral;
        kind = '4';
    }
    entry().error = '1';
    report().error_used = '1';
    tcb_->repeat_phase_flag = '1';
    ch_->set_line(line);
    ch_->line_kind(0);
    ch_->append_template("");
    // The item is opened before the text is appended, since its number is what the condition
    // stores.
    const uint32_t text = ch_->new_item();
    ch_->begin_line();
    ch_->append_template(" ERROR ");
    ch_->append_number(1);
    for (int guard = 0; guard < kGuard; ++guard) {
        classify();
        const bool word = !ch_->literal();
        if (word && (token_ == "FOR" || token_ == "INPUT" || token_ == "FORMAT" || token_ == "ON")) {
            ch_->copy(1);
            continue;
        }
        if (code_ != code::kUserWord) break;
        // Quiet while probing, since a word that is no operand here just ends the text. It must be
        // switched off again before leaving.
        op_.quiet = true;
        identifier_operand();
        op_.quiet = false;
        if (op_.tokens == 0) break;
        // The probe has read past the identifier, so the position goes back and the same number of
        // tokens is copied into the text.
        ch_->set_position(op_.start);
        ch_->copy(static_cast<int16_t>(op_.tokens));
    }
    ch_->append_template("?");
    store_condition(kind, text);
    return ClauseExit::Dispatch;
}

}  // namespace ybrw::analysis
