// The operands of report group entries: VALUE and the literals written
// without it, SOURCE and the operands written without it, with their lists
// in the position list table; the operand capture and the arithmetic check
// that the condition and total clauses share.
#include <cstring>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

constexpr int kGuard = 100000;

}  // namespace

// The operand capture: the SOURCE expression scan, quietly, then the
// operand writer. False (nothing written) when the scan found an error.
bool ReportAnalysis::capture_operand(uint32_t* item) {
    op_.quiet = true;
    if (!source_expression()) return false;
    *item = write_operand();
    return true;
}

// An operand that is not a single identifier is a level-2 feature.
void ReportAnalysis::arithmetic_check(char kind) {
    if (kind != operand_kind::kIdentifier) extension_check("ARITHMETIC EXPRESSION", false);
}

ClauseExit ReportAnalysis::value_clause() {
    entry_.list_state = '0';
    ch_->look();
    if (!ch_->literal() && (ch_->is("IS") || ch_->is("ARE"))) ch_->take(1);
    return value_steps(false);
}

// Entered with the literal classified and the read position before it.
ClauseExit ReportAnalysis::literal_without_value() {
    entry_.list_state = '0';
    entry_.item_size = 0;
    extension_check("OMISSION OF VALUE KEYWORD", false);
    return value_steps(true);
}

// A number where a value may stand: the start of an expression written
// without SOURCE (a number followed by an operator), or the next entry's
// level number after a missing period (152). Otherwise it is a value.
ClauseExit ReportAnalysis::number_test(bool* value) {
    *value = false;
    const uint32_t at = before_;
    ch_->set_position(at);
    ch_->skip();
    const bool operation = ch_->length() == 1 && !ch_->literal() && arithmetic_operator(ch_->text());
    ch_->set_position(at);
    if (operation) {
        entry_.clause_code = code::kUserWord;
        classify();
        code_ = code::kUserWord;
        return ClauseExit::Dispatch;
    }
    // A number right after the entry's data-name: the name is a clause word
    // misspelt (COLUMM 1), not the end of an entry whose period is missing.
    if (at == entry_.after_name) {
        diagnostic_with(3, entry_.name);
        consume();
        classify();
        return ClauseExit::Dispatch;
    }
    bool error = false;
    const int number = convert_integer(token_, &error);
    if (token_.size() <= 2 && !error && number >= 1 && number <= 99) {
        ch_->diagnostic(152);
        classify();
        code_ = code::kPeriod;  // the loop head ends the entry; the number stays for the next one
        return ClauseExit::Dispatch;
    }
    *value = true;
    return ClauseExit::Dispatch;
}

ClauseExit ReportAnalysis::value_steps(bool test_number) {
    for (int guard = 0; guard < kGuard; ++guard) {
        classify();
        if (test_number && code_ == code::kLiteral && class_ == 3) {
            bool value = false;
            const ClauseExit exit = number_test(&value);
            if (!value) {
                end_list(entry_.in_hand);
                return exit;
            }
            classify();
        }
        test_number = true;
        const bool number = code_ == code::kLiteral && class_ == 3;
        uint32_t item = 0;
        if (!value_literal(&item)) {
            end_list(entry_.in_hand);
            classify();
            return ClauseExit::Dispatch;
        }
        if (number) entry().value_form = '1';
        list_value(entry_.in_hand, item, operand_kind::kLiteral, '4');
        classify();
        if (code_ != code::kLiteral) break;
        extension_check("MULTIPLE VALUE", false);
    }
    end_list(entry_.in_hand);
    return ClauseExit::Dispatch;
}

// One value or operand of an entry: the operand itself while it is the
// only one; from the second on, each goes into the position list table and
// the operand becomes the list (`list_kind` "4" VALUE, "5" SOURCE), its
// position holding the table's count before the list (low half) and, once
// the list ends, the number of entries (high half).
void ReportAnalysis::list_value(Operand& operand, uint32_t position, char kind, char list_kind) {
    PositionRecord& p = tcb_->positions.record;
    if (entry_.list_state == '0') {
        operand.position = position;
        operand.kind = kind;
        entry_.list_state = '1';
        return;
    }
    if (entry_.list_state == '1') {
        std::memset(&p, 0, sizeof p);
        p.value.set(static_cast<int32_t>(operand.position));
        p.kind = operand.kind;
        p.place = '1';
        operand.position = static_cast<uint16_t>(tcb_->positions.header.count.get());
        operand.kind = list_kind;
        table(tcb_->positions, ybtab::kAppend);
        entry_.list_state = '2';
    } else {
        p = pending_position_;
        table(tcb_->positions, ybtab::kAppend);
    }
    std::memset(&pending_position_, 0, sizeof pending_position_);
    pending_position_.value.set(static_cast<int32_t>(position));
    pending_position_.kind = kind;
    pending_position_.place = '2';
}

void ReportAnalysis::end_list(Operand& operand) {
    if (entry_.list_state != '2') return;
    pending_position_.place = '3';
    tcb_->positions.record = pending_position_;
    table(tcb_->positions, ybtab::kAppend);
    const uint32_t before = operand.position & 0xffff;
    const uint32_t entries = static_cast<uint32_t>(tcb_->positions.header.count.get()) - before;
    operand.position = before | (entries << 16);
    entry_.list_state = '1';
}

ClauseExit ReportAnalysis::source_clause() {
    if (dialect_refusal_) dialect_check("SOURCE");
    ch_->look();
    if (!ch_->literal() && (ch_->is("IS") || ch_->is("ARE"))) ch_->take(1);
    entry_.working = entry_.in_hand;
    return operand_steps();
}

ClauseExit ReportAnalysis::word_without_source() {
    extension_check("OMISSION OF SOURCE KEYWORD", false);
    entry_.working = entry_.held_back;
    return operand_steps();
}

// The operands of SOURCE, or of an operand written without it: one operand,
// or a list of them.
ClauseExit ReportAnalysis::operand_steps() {
    Operand& working = entry_.working;
    entry_.list_state = '0';
    if (entry_.clause_code == keyword::kSource) entry_.item_size = 0;
    else if (entry_.held_back.kind != operand_kind::kNone) pending_source_diagnostic();
    working.first_function = working.function_count = 0;
    uint32_t end_line = ch_->line();
    for (int guard = 0; guard < kGuard; ++guard) {
        uint32_t item = 0;
        if (!capture_operand(&item)) {
            if (entry_.clause_code == keyword::kSource || op_.sum_terms != 0) {
                ch_->diagnostic(84);
                op_.sum_terms = 0;
                end_list(working);
                return ClauseExit::Classify;
            }
            end_list(working);
            ch_->set_position(op_.start);
            classify();
            return ClauseExit::Unexpected;
        }
        end_line = ch_->line();
        if (entry_.list_state == '0') working.digits = identifier_digits();
        // An operand is moved as written, never given a subscript: a table
        // named without one is no item a MOVE can take.
        if (entry_.clause_code == keyword::kSource && unsubscripted_table(op_.start)) ch_->diagnostic(263);
        arithmetic_check(op_.kind);
        if (op_.kind == operand_kind::kNone) {
            entry_.source_none = true;
            item = 0;
        }
        if (op_.kind == operand_kind::kExpression) entry_.expression = true;
        if (working.function_count == 0)
            working.first_function = static_cast<int16_t>(tcb_->functions.header.count.get() - op_.sum_terms);
        working.function_count = static_cast<int16_t>(working.function_count + op_.sum_terms);
        list_value(working, item, op_.kind, '5');
        op_.sum_terms = 0;
        classify();
        if (!further_operand()) break;
        entry_.clause_code = keyword::kSource;
        extension_check("MULTIPLE SOURCE", false);
    }
    end_list(working);
    if (entry_.clause_code == keyword::kSource) entry_.in_hand = working;
    else entry_.held_back = working;
    ch_->set_line(end_line);
    classify();
    return ClauseExit::Dispatch;
}

// The integer digits the pictures of the operand just read allow when it is
// a lone identifier (0 otherwise or when not known); the token in hand and
// the read position stay as they were.
// Whether the operand just read, from read position `start`, is a name of
// the program's data (qualified or not) that needs subscripts and has none.
bool ReportAnalysis::unsubscripted_table(uint32_t start) {
    if (op_.kind != operand_kind::kIdentifier) return false;
    const uint32_t at = ch_->position();
    const Channel::Token token = ch_->keep();
    const uint32_t line = ch_->line();
    ch_->set_position(start);
    ch_->look();
    bool table = !ch_->literal() && condition_names().dimensions_of(ch_->text()) > 0;
    if (table) {
        ch_->take(1);
        for (int guard = 0; guard < kGuard; ++guard) {
            ch_->look();
            if (ch_->literal() || !(ch_->is("IN") || ch_->is("OF"))) break;
            ch_->take(2);
        }
        ch_->look();
        table = ch_->literal() || !ch_->is("(");
    }
    ch_->set_position(at);
    ch_->set_line(line);
    ch_->restore(token);
    return table;
}

int ReportAnalysis::identifier_digits() {
    if (op_.kind != operand_kind::kIdentifier) return 0;
    const uint32_t at = ch_->position();
    const Channel::Token token = ch_->keep();
    ch_->set_position(op_.start);
    ch_->look();
    const int digits = ch_->literal() ? 0 : condition_names().digits_of(ch_->text());
    ch_->set_position(at);
    ch_->restore(token);
    return digits;
}

// After an operand: whether the token in hand starts another one. A number
// followed by a word (the next entry's level number) does not.
bool ReportAnalysis::further_operand() {
    if (reserved(code_) || code_ == code::kEnd) return false;
    if (code_ == code::kUserWord || code_ == 0) return true;
    if (class_ != 3) return false;
    const uint32_t at = before_;
    ch_->set_position(after_);
    ch_->look();
    const char next = ch_->first();
    const bool level = !ch_->literal() && (std::isalnum(static_cast<unsigned char>(next)) || next == '.');
    ch_->set_position(at);
    classify();
    return !level;
}

}  // namespace ybrw::analysis
