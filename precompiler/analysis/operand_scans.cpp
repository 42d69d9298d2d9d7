// The operand scans of the report section analysis: an operand (identifier,
// literal or arithmetic expression), a condition (PRESENT WHEN, STYLE WHEN),
// and a FUNCTION reference passed over. Each delimits its tokens in the
// operand state for the operand writer; the end of the report description
// (a new RD, a header, the end of the source) always ends a scan.
#include <cctype>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {

// A reserved word that the keyword table marks, or FUNC, where a SUM or
// COUNT operand is due stands for a data-name (85).
bool ReportAnalysis::marked_word_as_name() {
    if (!(reserved(code_) && (reserved_mark_ != ' ' || token_ == "FUNC"))) return false;
    ch_->diagnostic(85);
    marked_word_ = token_;
    code_ = code::kUserWord;
    return true;
}

// Parentheses, arithmetic operators and other punctuation (code 0) inside an operand or expression: taken and
// counted, or the end of the operand (a "(" after an operand, a ")" or other punctuation outside parentheses;
// other punctuation there is an error).
ReportAnalysis::Punctuation ReportAnalysis::take_punctuation(bool& after_operand) {
    if (code_ != 0) return Punctuation::None;
    if (token_ == "(") {
        if (after_operand) return Punctuation::Ends;
        ++op_.depth;
        op_.kind = operand_kind::kExpression;
    } else if (token_ == ")") {
        if (op_.depth == 0) return Punctuation::Ends;
        --op_.depth;
        after_operand = true;
    } else if (arithmetic_operator(token_)) {
        // A sign may stand before an operand; any other operator needs an
        // operand before it.
        if (!after_operand && token_ != "+" && token_ != "-") op_.error = true;
        op_.kind = operand_kind::kExpression;
        after_operand = false;
    } else {
        if (op_.depth == 0) {
            op_.error = true;
            return Punctuation::Ends;
        }
        after_operand = false;
    }
    consume();
    ++op_.tokens;
    return Punctuation::Taken;
}


// An operand: identifiers, literals, FUNCTION references, + - * / and
// parentheses. With `continuing` the SOURCE expression scan in hand goes on
// counting.
bool ReportAnalysis::scan_operand(bool continuing) {
    const bool was_quiet = op_.quiet;
    op_.quiet = true;
    if (!continuing) {
        op_.tokens = 0;
        op_.error = false;
        op_.depth = 0;
        op_.kind = operand_kind::kNone;
        op_.special = special_register::kNone;
        op_.start = ch_->position();
        op_.start_line = ch_->line();
    }
    const int counted = op_.tokens;
    bool after_operand = false;
    for (int guard = 0; guard < 100000; ++guard) {
        classify();
        // Only where an operand is due: after one, a clause word such as
        // PRESENT ends the operand.
        if (op_.term_operand && !after_operand && code_ != keyword::kFunction) marked_word_as_name();
        if (code_ == code::kEnd) break;
        const Punctuation punctuation = take_punctuation(after_operand);
        if (punctuation == Punctuation::Taken) continue;
        if (punctuation == Punctuation::Ends) break;
        if (code_ == code::kLiteral || code_ == code::kUserWord) {
            if (after_operand && op_.depth == 0) break;
            const bool first = op_.tokens == counted;
            const bool literal = code_ == code::kLiteral;
            const bool nonnumeric = literal && class_ > 0 && class_ < 3;
            const bool valid = literal ? literal_operand(true) : identifier_operand(true);
            if (nonnumeric && !first) op_.error = true;
            if (first) op_.kind = literal ? operand_kind::kLiteral : operand_kind::kIdentifier;
            after_operand = true;
            if (!valid && op_.depth == 0) break;
            continue;
        }
        // A FUNCTION reference with its argument list is one operand of the
        // expression, as in a SOURCE expression.
        if (code_ == keyword::kFunction) {
            if (after_operand && op_.depth == 0) break;
            skip_function_reference();
            op_.kind = operand_kind::kExpression;
            after_operand = true;
            continue;
        }
        if (code_ == keyword::kSum && class_ != 1 && !after_operand) {
            ch_->diagnostic(op_.term_operand ? 321 : 322);
            ch_->skip();
            ++op_.tokens;
            if (!ch_->literal() && ch_->is("OF")) {
                ch_->take(1);
                ++op_.tokens;
            }
            continue;
        }
        break;
    }
    ch_->set_line(op_.start_line);
    if (op_.depth != 0) op_.error = true;
    if (op_.tokens == counted) {
        op_.error = true;
        take_stray_token();
    }
    op_.end = ch_->position();
    if (op_.error && !was_quiet) ch_->diagnostic(84);
    op_.quiet = was_quiet;
    return !op_.error;
}

// A condition: operands, relational and class words, AND, OR, NOT and
// parentheses, CONTROL [IS] name and FUNCTION references.
bool ReportAnalysis::scan_condition() {
    const bool was_quiet = op_.quiet;
    op_.quiet = true;
    op_.tokens = 0;
    op_.error = false;
    op_.special = special_register::kNone;
    op_.start = ch_->position();
    op_.start_line = ch_->line();
    op_.enclosure = '0';
    op_.control_mark = false;
    op_.lone_operand.clear();
    op_.condition = true;
    int depth = 0;
    enum { None, Operand, Close, ClassWord, Operator } previous = None;
    // Each symbol (relation or arithmetic), relation word (EQUAL, TO ...)
    // and AND, OR, NOT or IS needs an operand or a condition after it: the
    // condition may neither start with a symbol other than a sign, nor with
    // AND or OR, nor end after one of them; a relation symbol never follows
    // another symbol, and AND or OR never follows a symbol or AND, OR, NOT.
    bool needs_operand = false, after_symbol = false, after_logic = false;
    // The part between two AND or OR: until a relation, class or sign test
    // has been met, any such part without one must be a lone condition-name
    // (after one, a lone operand is the object of an abbreviated relation).
    LonePart part;
    bool related = false;
    std::string last;
    for (int guard = 0; guard < 100000; ++guard) {
        classify();
        if (code_ == code::kEnd) break;
        const bool operand = code_ == code::kLiteral || code_ == code::kUserWord || code_ == keyword::kControl ||
                             code_ == keyword::kFunction;
        // A class name of SPECIAL-NAMES after the operand, IS or NOT is a
        // class test, as a class-condition word is.
        const bool class_test = code_ == code::kUserWord && (previous == Operand || last == "IS" || last == "NOT") &&
                                condition_names().class_name(token_);
        const bool sign_test = operand && (previous == Operand || previous == Close || previous == ClassWord);
        if (sign_test && token_ != "ZERO" && !class_test) break;
        if (reserved(code_) && code_ <= 80 && code_ != keyword::kControl && code_ != keyword::kFunction) break;
        const bool first = op_.tokens == 0;
        const bool word = code_ == 0 && std::isalpha(static_cast<unsigned char>(token_[0]));
        const bool symbol = code_ == 0 && !word && token_ != "(" && token_ != ")";
        const bool relation = symbol && token_.find_first_not_of("<>=") == std::string::npos;
        const bool logic = word && (token_ == "AND" || token_ == "OR");
        if ((relation && after_symbol) || (logic && (after_symbol || after_logic)) ||
            (first && (code_ == 83 || logic || (symbol && token_ != "+" && token_ != "-"))))
            op_.error = true;
        needs_operand = symbol || word || code_ == 83;
        after_symbol = symbol;
        after_logic = logic || (word && token_ == "NOT");
        if (logic) related = end_lone_part(part, related);
        // [IS] [NOT] ZERO after an operand is a sign test.
        const bool zero_test = token_ == "ZERO" && (sign_test || last == "IS" || last == "NOT");
        part.tested = part.tested || relation || code_ > 80 || zero_test || class_test || code_ == keyword::kControl;
        last = token_;
        part.arithmetic = part.arithmetic || (symbol && !relation);
        if (depth == 0 && !(code_ == 0 && token_ == ")") && !(first && token_ == "(")) op_.enclosure = '3';
        if (code_ > 80 || class_test) {
            consume();
            ++op_.tokens;
            previous = code_ == 82 || class_test ? ClassWord : Operator;
        } else if (code_ == 0 && token_ == "(") {
            consume();
            ++op_.tokens;
            ++depth;
            if (first) op_.enclosure = '2';
            previous = Operator;
        } else if (code_ == 0 && token_ == ")") {
            if (depth == 0) {
                op_.error = true;
                break;
            }
            consume();
            ++op_.tokens;
            --depth;
            if (op_.enclosure == '2' && depth == 0) op_.enclosure = '1';
            previous = Close;
        } else if (code_ == 0) {
            consume();
            ++op_.tokens;
            previous = Operator;
        } else if (code_ == code::kLiteral) {
            literal_operand(true);
            ++part.operands;
            previous = Operand;
        } else if (code_ == code::kUserWord) {
            if (part.operands++ == 0) part.word_start = ch_->position();
            identifier_operand(true);
            if (part.operands == 1) part.word_end = ch_->position();
            previous = Operand;
        } else if (code_ == keyword::kControl) {
            consume();
            ++op_.tokens;
            ch_->look();
            if (!ch_->literal() && ch_->is("IS")) {
                ch_->take(1);
                ++op_.tokens;
            }
            classify();
            if (code_ == keyword::kReport) {
                consume();
                ++op_.tokens;
            } else {
                identifier_operand(true);
            }
            op_.control_mark = true;
            previous = Operand;
        } else {
            skip_function_reference();
            ++part.operands;
            previous = Operand;
        }
    }
    op_.condition = false;
    end_lone_part(part, related);
    if (!op_.lone_operand.empty()) op_.error = true;
    if (depth != 0 || needs_operand) op_.error = true;
    if (op_.tokens == 0) {
        op_.error = true;
        take_stray_token();
    }
    op_.end = ch_->position();
    ch_->set_line(op_.start_line);
    if (op_.enclosure == '1' && !op_.error) op_.tokens -= 2;
    else op_.enclosure = '0';
    op_.quiet = was_quiet;
    return !op_.error;
}

// Ends a part of a condition between AND and OR (see scan_condition): a part
// with operands but no test, met before any test, must be one identifier that
// names a condition-name (with its qualifiers); otherwise the operand is
// noted as lone. Returns whether a test has been met so far; the part is
// emptied for the next one.
bool ReportAnalysis::end_lone_part(LonePart& part, bool related) {
    const LonePart done = part;
    part = LonePart{};
    if (done.tested) return true;
    if (related || done.operands == 0 || !op_.lone_operand.empty()) return related;
    if (done.operands == 1 && !done.arithmetic && done.word_end > done.word_start) {
        const uint32_t kept = ch_->position();
        const uint32_t line = ch_->line();
        ch_->set_position(done.word_start);
        std::string name;
        std::vector<std::string> qualifiers;
        bool qualifier_next = false;
        for (long guard = 0; ch_->position() < done.word_end && guard < 100000; ++guard) {
            ch_->take(1);
            if (ch_->length() == 0 || (!ch_->literal() && ch_->is("("))) break;
            const std::string token(ch_->text());
            if (name.empty()) name = token;
            else if (qualifier_next) qualifiers.push_back(token);
            qualifier_next = token == "OF" || token == "IN";
        }
        ch_->set_position(kept);
        ch_->set_line(line);
        if (condition_names().names(name, qualifiers)) return false;
        op_.lone_operand = name;
        return false;
    }
    op_.lone_operand.assign(1, '?');
    return false;
}

// The diagnostic of a condition in error (246); a lone operand gets a text
// that says what to write in its place. Each insert word goes in whole.
void ReportAnalysis::condition_diagnostic() {
    if (op_.lone_operand.empty()) {
        ch_->diagnostic(246);
        return;
    }
    std::vector<std::string_view> words{"-"};
    if (op_.lone_operand == "?") words.insert(words.end(), {"an", "operand", "alone", "is", "no", "condition;"});
    else words.insert(words.end(), {op_.lone_operand, "is", "not", "a", "condition-name;"});
    words.insert(words.end(), {"write", "a", "relation", "(A", "=", "B),", "a", "class", "or", "sign", "test,", "or",
                               "a", "level-88", "condition-name"});
    ch_->open_diagnostic(246);
    for (std::string_view w : words) ch_->append_word(w);
    ch_->issue_diagnostic();
}

// FUNCTION name [(arguments)] passed over and counted. The names of its
// arguments (their subscripts and qualifiers too) must name data: noted for
// the check at the end of the REPORT SECTION; the name after an inner
// FUNCTION is the function's.
void ReportAnalysis::skip_function_reference() {
    ch_->take(2);
    op_.tokens += 2;
    ch_->look();
    if (ch_->literal() || !ch_->is("(")) return;
    int depth = 0;
    bool function_name_next = false;
    for (int guard = 0; guard < 100000; ++guard) {
        classify();
        if (code_ == code::kEnd || code_ == code::kPeriod || (reserved(code_) && code_ != keyword::kFunction)) {
            op_.error = depth != 0 || op_.error;
            return;
        }
        note_inner_counter();
        if (in_group_ && code_ == code::kUserWord && !function_name_next && token_ != marked_word_ &&
            token_ != "OF" && token_ != "IN" && token_ != "ALL" && std::isalpha(static_cast<unsigned char>(token_[0])))
            name_references().note_use(token_, ch_->line(), NameReferences::Use::Operand);
        function_name_next = code_ == keyword::kFunction;
        consume();
        ++op_.tokens;
        if (code_ == 0 && token_ == "(") ++depth;
        if (code_ == 0 && token_ == ")" && --depth == 0) return;
    }
}

}  // namespace ybrw::analysis
