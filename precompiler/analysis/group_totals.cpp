// The total and function clauses of report group entries: SUM and COUNT
// (their terms are read by the SOURCE expression scan), RESET, ROUNDED,
// FIXED, and FUNCTION with its arguments, whose literal and expression
// arguments become generated items "%UFNC<n>P<m>".
#include <cctype>
#include <cstring>

#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

constexpr int kGuard = 100000;

}  // namespace

ClauseExit ReportAnalysis::sum_clause() {
    if (class_ == 1) return ClauseExit::NotHere;  // UPON at the start of a clause
    if (entry_.clause_word == "SUM" && dialect_refusal_) dialect_check("SUM");
    ch_->set_position(entry_.clause_start);
    source_expression();
    arithmetic_check(tcb_->functions.record.operand_kind);
    const int type = entry_.group_type != 0 ? entry_.group_type : group().group_type.get();
    if (type != 3) extension_check("SUM NOT IN TYPE CF", false);
    if (entry().content_kind != operand_kind::kNone) {
        ch_->diagnostic(215);
        op_.sum_terms = 0;
        return ClauseExit::Classify;
    }
    Operand& totals = entry_.in_hand;
    totals.first_function = static_cast<int16_t>(tcb_->functions.header.count.get() - op_.sum_terms);
    totals.function_count = static_cast<int16_t>(op_.sum_terms);
    totals.kind = operand_kind::kSums;
    totals.position = write_operand();
    op_.sum_terms = 0;
    return ClauseExit::Classify;
}

ClauseExit ReportAnalysis::reset_clause() {
    if (entry().reset_level.get() != 0) duplicate("RESET");
    ch_->look();
    if (!ch_->literal() && ch_->is("ON")) ch_->skip();
    const int control = resolve_control_reference();
    if (control == 0) {
        ch_->diagnostic(87);
        return ClauseExit::Classify;
    }
    entry().reset_level.set(static_cast<int16_t>(control - report().controls_before.get()));
    return ClauseExit::Classify;
}

ClauseExit ReportAnalysis::rounded_clause() { return mark_clause("ROUNDED", entry().rounded); }
ClauseExit ReportAnalysis::fixed_clause() { return mark_clause("FIXED", entry().fixed); }

ClauseExit ReportAnalysis::mark_clause(std::string_view word, char& mark) {
    extension_check(word, false);
    if (mark != '0') duplicate(word);
    else mark = '1';
    return ClauseExit::Classify;
}

// FUNCTION [IS] name [(arguments)]: a function clause entry, the function
// text (the name, "?", then per argument its kind digit and the argument or
// its generated item) and, for each literal or expression argument, the
// generated item's definition in the FUNCTION argument text.
ClauseExit ReportAnalysis::function_clause() {
    extension_check(entry_.clause_word, false);
    ch_->look();
    if (!ch_->literal() && ch_->is("IS")) ch_->take(1);
    const uint32_t noted = ch_->position();
    ch_->take(1);
    std::string name(ch_->text());
    if (ch_->literal()) name = name.size() >= 2 ? name.substr(1, name.size() - 2).substr(0, 15) : "";
    bool valid = !name.empty() && ch_->length() > 0;
    for (char c : name) valid = valid && std::isalnum(static_cast<unsigned char>(c));
    if (!valid) {
        ch_->diagnostic(230);
        ch_->set_position(noted);
        return ClauseExit::Skip;
    }
    FunctionClauseRecord record{};
    record.result_field = '0';
    record.expression_argument = '0';
    const int number = tcb_->function_clauses.header.count.get() + 1;
    entry_.in_hand.kind = operand_kind::kFunction;
    entry_.item_size = 0;
    ch_->line_kind(0);
    ch_->append_template("");
    record.function_text.set(static_cast<int32_t>(ch_->new_item()));
    ch_->begin_line();
    ch_->append_word(name);
    ch_->append_template("?");
    int arguments = 0;
    ch_->look();
    if (!ch_->literal() && ch_->is("(")) {
        ch_->take(1);
        for (int guard = 0; guard < kGuard; ++guard) {
            classify();
            // An argument may begin with a parenthesis: (A + 1) is an expression.
            if (code_ >= 0 && !(code_ == 0 && token_ == "(")) {
                if (code_ == 0 && token_ == ")") consume();
                else ch_->diagnostic(231);
                break;
            }
            const int first_class = class_;
            const std::string first_token = token_;
            ++arguments;
            scan_operand();
            ch_->append_number(op_.kind - '0');
            if (op_.kind == operand_kind::kIdentifier) {
                write_operand();
                continue;
            }
            tcb_->function_argument_text.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(tcb_->function_argument_text.get()))));
            append_argument_name(number, arguments);
            ch_->append_template(" ");
            ch_->append_number(op_.kind - '0');
            write_operand();
            ch_->end_capture();
            tcb_->function_expression_flag = '1';
            if (op_.kind == operand_kind::kExpression) record.expression_argument = '1';
            else if (first_class == 0 || first_class == 2 || !binary_argument(first_token)) ch_->diagnostic(234);
            append_argument_name(number, arguments);
            ch_->append_template("?");
        }
    }
    ch_->append_template("?");
    record.argument_count.set(static_cast<int16_t>(arguments));
    tcb_->function_clauses.record = record;
    table(tcb_->function_clauses, ybtab::kAppend);
    entry_.in_hand.position = static_cast<uint32_t>(tcb_->function_clauses.header.count.get());
    entry().function = '1';
    return ClauseExit::Classify;
}

// Whether a literal argument can have its generated item: a text literal
// gets one of its own length, a number a 4-byte binary item, which holds a
// whole number within its range only (a fraction would be declared as text,
// a larger number cut).
bool ReportAnalysis::binary_argument(const std::string& literal) {
    if (literal.empty()) return true;
    const char first = literal[0];
    if (first != '+' && first != '-' && first != '.' && !std::isdigit(static_cast<unsigned char>(first))) return true;
    size_t i = first == '+' || first == '-' ? 1 : 0;
    if (i == literal.size()) return false;
    int64_t value = 0;
    for (; i < literal.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(literal[i]))) return false;
        value = value * 10 + (literal[i] - '0');
        if (value > INT32_MAX) return false;
    }
    return true;
}

// " %UFNC<clause>P<argument>": the generated item of a FUNCTION argument.
void ReportAnalysis::append_argument_name(int clause, int argument) {
    ch_->append_template(" %UFNC");
    ch_->append_number(clause);
    ch_->append_template("P");
    ch_->append_number(argument);
}

}  // namespace ybrw::analysis
