// The operands of the report group entries (VALUE and SOURCE, with their
// forms written without the keyword), the condition clauses (PRESENT,
// ABSENT, WHEN, UNLESS, ERROR, DEFAULT, GROUP INDICATE) and the SUM,
// COUNT, FUNCTION, RESET, ROUNDED and FIXED clauses.
//
// For now: a single literal and a single identifier are taken as the
// entry's content; the other clauses are passed over up to the next clause
// word.
#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {

namespace {

constexpr long kGuard = 10000000;

}  // namespace

ClauseExit ReportAnalysis::value_clause() {
    ch_->look();
    if (ch_->is("IS") || ch_->is("ARE")) ch_->take(1);
    return literal_without_value();
}

ClauseExit ReportAnalysis::literal_without_value() {
    classify();
    if (code_ != code::kLiteral) return ClauseExit::Dispatch;
    bool number = class_ == 3;
    int length = ch_->item_length();
    if (literal_operand()) {
        entry_.in_hand.kind = '1';
        entry_.in_hand.position = write_operand();
        entry_.largest_value = entry_.smallest_value = static_cast<int16_t>(length);
        if (number) entry().value_form = '1';
    }
    return pass_over_operands();
}

ClauseExit ReportAnalysis::source_clause() {
    ch_->look();
    if (ch_->is("IS") || ch_->is("ARE")) ch_->take(1);
    return word_without_source();
}

ClauseExit ReportAnalysis::word_without_source() {
    uint32_t start = ch_->position();
    if (scan_operand()) {
        entry_.in_hand.kind = op_.kind;
        entry_.in_hand.position = write_operand();
    }
    if (ch_->position() == start) ch_->take(1);
    return pass_over_operands();
}

ClauseExit ReportAnalysis::error_clause() { return pass_over_operands(); }
ClauseExit ReportAnalysis::default_clause() { return pass_over_operands(); }
ClauseExit ReportAnalysis::presence_clause() { return pass_over_operands(); }
ClauseExit ReportAnalysis::function_clause() { return pass_over_operands(); }

ClauseExit ReportAnalysis::group_clause() {
    ch_->look();
    if (ch_->is("LIMIT")) return group_limit_clause();
    return pass_over_operands();
}

ClauseExit ReportAnalysis::sum_clause() {
    entry_.in_hand.kind = '3';
    return pass_over_operands();
}

ClauseExit ReportAnalysis::reset_clause() { return pass_over_operands(); }
ClauseExit ReportAnalysis::rounded_clause() { return pass_over_operands(); }
ClauseExit ReportAnalysis::fixed_clause() { return pass_over_operands(); }

// Words up to the next reserved word (or the end of the description) passed
// over without a diagnostic.
ClauseExit ReportAnalysis::pass_over_operands() {
    for (long guard = 0; guard < kGuard; ++guard) {
        classify();
        if (reserved(code_) || code_ == code::kEnd) break;
        consume();
    }
    return ClauseExit::Dispatch;
}

}  // namespace ybrw::analysis
