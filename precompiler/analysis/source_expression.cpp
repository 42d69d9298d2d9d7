// SOURCE expressions with SUM and COUNT terms: the scan that delimits a
// SOURCE or SUM operand and makes a function-table entry for each operand of
// a term and an UPON-table entry for each group of its UPON phrase; the
// writing of the expression with each term replaced by its counter name
// " %USCT<n>"; and the capture of the term operands, which the operand
// writer copies behind the operand.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {

// A SOURCE or SUM operand from the read position: identifiers, numeric
// literals, NONE, FUNCTION references, operators, parentheses and SUM or
// COUNT terms, delimited in the operand state.
bool ReportAnalysis::source_expression() {
    const bool was_quiet = op_.quiet;
    op_.tokens = 0;
    op_.error = false;
    op_.depth = 0;
    op_.special = special_register::kNone;
    op_.sum_terms = 0;
    op_.start = ch_->position();
    op_.start_line = ch_->line();
    op_.function_argument = true;
    op_.kind = operand_kind::kNone;
    op_.quiet = true;
    term_mark_ = 0;
    bool term_met = false;
    bool after_operand = false;
    bool first_token = true;
    int operands = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        classify();
        // FUNC first is the name of an item (85); FUNCTION keeps its meaning.
        if (first_token && !(code_ == keyword::kFunction && token_ == "FUNCTION")) marked_word_as_name();
        const bool was_first = first_token;
        first_token = false;
        if (code_ == code::kEnd) break;
        if (code_ == keyword::kFunction) {
            if (after_operand && op_.depth == 0) break;
            skip_function_reference();
            op_.kind = operand_kind::kExpression;
            after_operand = true;
            ++operands;
            continue;
        }
        if (code_ == keyword::kSum && class_ != 1) {
            if (after_operand && op_.depth == 0 && !term_met) break;
            sum_term(class_ == 3);
            term_met = true;
            after_operand = true;
            ++operands;
            continue;
        }
        if (reserved(code_)) break;
        const Punctuation punctuation = take_punctuation(after_operand);
        if (punctuation == Punctuation::Taken) continue;
        if (punctuation == Punctuation::Ends) break;
        // The operators are + - * /: an exponent is refused at its line and
        // read over as if it were one of them.
        if (after_operand && code_ == code::kUserWord && token_ == "**") {
            ch_->diagnostic(84);
            consume();
            after_operand = false;
            continue;
        }
        if (after_operand && op_.depth == 0) break;
        if (was_first && code_ == code::kUserWord && token_ == "NONE") {
            consume();
            op_.kind = operand_kind::kNone;
            op_.end = ch_->position();
            op_.function_argument = false;
            op_.quiet = false;
            return true;
        }
        // The first operand gives its kind to an operand of one term; after
        // a sign or an opening parenthesis the whole is an expression
        // (a statement moving "(X)" or "- X" does not compile).
        const bool first = operands == 0 && op_.kind == operand_kind::kNone;
        bool valid;
        if (code_ == code::kUserWord) {
            valid = identifier_operand(true);
            if (first) op_.kind = operand_kind::kIdentifier;
        } else {
            // A nonnumeric literal, a figurative constant other than ZERO, ALL.
            const bool refused = class_ == 1 || class_ == 2;
            valid = literal_operand(true) && !refused;
            if (refused) op_.error = true;
            if (first) op_.kind = operand_kind::kLiteral;
        }
        ++operands;
        after_operand = true;
        if (!valid && op_.depth == 0) break;
    }
    if (op_.tokens == 0 && operands == 0) op_.error = true;
    if (op_.depth != 0) op_.error = true;
    if (op_.special > special_register::kCounter && op_.tokens != 1) op_.error = true;
    ch_->set_line(op_.start_line);
    op_.end = ch_->position();
    op_.function_argument = false;
    if (op_.error && !was_quiet) ch_->diagnostic(84);
    op_.quiet = false;
    return !op_.error;
}

// One SUM or COUNT term at the read position: its operands, each a
// function-table entry, and its UPON phrase.
namespace {

// A literal that is a number (or the figurative ZERO), which a SUM can add.
bool numeric_literal(std::string_view text) {
    if (text == "ZERO" || text == "ZEROS" || text == "ZEROES") return true;
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '+' || text[0] == '-' ||
                             text[0] == '.' || text[0] == ',');
}

}  // namespace

void ReportAnalysis::sum_term(bool count) {
    FunctionRecord& f = tcb_->functions.record;
    std::memset(&f, 0, sizeof f);
    std::memcpy(&f.term_start, "0000", 4);
    const int before_term = tcb_->functions.header.count.get();
    char keyword_tokens = '1';
    if (count) {
        extension_check("COUNT", false);
        f.count = '1';
    }
    ch_->skip();
    if (!ch_->literal() && ch_->is("OF")) {
        extension_check("OF", true);
        ch_->take(1);
        keyword_tokens = '2';
    }
    const int saved_depth = op_.depth;
    const char saved_kind = op_.kind;
    int operands = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        ch_->take(0);
        f.operand_position.set(static_cast<int32_t>(ch_->position()));
        f.tokens_before.set(static_cast<int16_t>(op_.tokens - term_mark_));
        f.term_start = keyword_tokens;
        f.upon_tokens.set(0);
        op_.tokens += keyword_tokens - '0';
        term_mark_ = op_.tokens;
        op_.depth = 0;
        op_.kind = operand_kind::kNone;
        op_.term_operand = true;
        ch_->look();
        const std::string first_word(ch_->text());
        const bool first_literal = ch_->literal();
        ch_->set_position(f.operand_position.get());
        scan_operand(true);
        op_.term_operand = false;
        f.operand_tokens.set(static_cast<int16_t>(op_.tokens - term_mark_));
        term_mark_ = op_.tokens;
        if (count && op_.kind != operand_kind::kIdentifier) ch_->diagnostic(327);
        else if (!count && first_literal && op_.kind == operand_kind::kLiteral && !numeric_literal(first_word))
            diagnostic_with(84, first_word);  // SUM "A", SUM SPACE: nothing to add
        else if (!count && op_.kind == operand_kind::kIdentifier && op_.reference_modified)
            diagnostic_with(84, first_word);  // SUM W-S (2:3): characters of an item, no number
        else if (!count && unsubscripted_table(static_cast<uint32_t>(f.operand_position.get())))
            ch_->diagnostic(263);  // an operand is added as written: a table needs its subscript
        f.operand_kind = op_.kind;
        f.operand_digits = static_cast<uint8_t>(std::min(255, operand_digits(first_word, first_literal)));
        f.operand_decimals = static_cast<uint8_t>(std::min(255, operand_decimals(first_word, first_literal)));
        if (op_.kind == operand_kind::kExpression) {
            const auto [digits, decimals] =
                sum_of_terms_digits(static_cast<uint32_t>(f.operand_position.get()), f.operand_tokens.get());
            f.operand_digits = static_cast<uint8_t>(std::min(255, digits));
            f.operand_decimals = static_cast<uint8_t>(std::min(255, decimals));
        }
        table(tcb_->functions, ybtab::kAppend);
        ++op_.sum_terms;
        ++operands;
        op_.depth = saved_depth;
        op_.kind = saved_kind == operand_kind::kNone ? operand_kind::kIdentifier : saved_kind;
        keyword_tokens = '0';
        classify();
        const bool further = code_ == code::kLiteral || code_ == code::kUserWord || (code_ == 0 && token_ == "(");
        if (!further) break;
    }
    if (code_ == keyword::kSum && class_ == 1) upon_phrase(before_term + 1, operands);
}

// The most integer digits the SUM operand that begins with `word` may hold:
// a numeric literal's own, a data-name's from the pictures of its entries; 0
// when not known (an expression, a name without a picture).
int ReportAnalysis::operand_digits(const std::string& word, bool literal) const {
    if (op_.kind == operand_kind::kIdentifier && !literal) return condition_names().digits_of(word);
    if (op_.kind != operand_kind::kLiteral || literal) return 0;
    int digits = 0;
    for (char c : word) {
        if (c == '.' || c == ',') break;
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    }
    return digits;
}

// The most decimal digits the SUM operand that begins with `word` may hold,
// as operand_digits() tells its integer digits; 0 when not known.
int ReportAnalysis::operand_decimals(const std::string& word, bool literal) const {
    if (op_.kind == operand_kind::kIdentifier && !literal) return condition_names().decimals_of(word);
    if (op_.kind != operand_kind::kLiteral || literal) return 0;
    const size_t point = word.find_first_of(".,");
    if (point == std::string::npos) return 0;
    int decimals = 0;
    for (size_t i = point + 1; i < word.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(word[i]))) ++decimals;
    return decimals;
}

// The integer and decimal digits an operand expression of `tokens` tokens at
// read position `start` may hold. Data-names and numeric literals with
// additions and subtractions (parentheses allowed): the widest term's, one
// more integer digit for every tenfold of the terms. With products and
// quotients the expression is read by its operators: a product holds the
// integer digits and the decimal digits of its factors added, a quotient
// the dividend's integer digits and one more for each decimal digit of the
// divisor (dividing by 0.01 multiplies by 100), and the dividend's decimals.
// {0, 0} (not known) for any other expression: a power, a qualified name, a
// FUNCTION. The token in hand and the read position stay as they were.
std::pair<int, int> ReportAnalysis::sum_of_terms_digits(uint32_t start, int tokens) {
    const uint32_t at = ch_->position();
    const Channel::Token token = ch_->keep();
    std::vector<std::string> words;
    bool known = tokens > 0, products = false;
    ch_->set_position(start);
    for (int i = 0; i < tokens && known; ++i) {
        ch_->take(1);
        std::string word(ch_->text());
        if (ch_->literal() || word.empty()) known = false;
        if (word == "*" || word == "/") products = true;
        words.push_back(std::move(word));
    }
    ch_->set_position(at);
    ch_->restore(token);
    if (!known) return {0, 0};
    // A number's or a data-name's digits; {-1, 0} when not known.
    auto operand = [&](const std::string& word) -> std::pair<int, int> {
        if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.') {
            const size_t point = word.find_first_of(".,");
            return {static_cast<int>(point == std::string::npos ? word.size() : point),
                    point == std::string::npos ? 0 : static_cast<int>(word.size() - point - 1)};
        }
        // A data-name with integer digits, or with decimal digits only (V99).
        if (condition_names().digits_of(word) > 0 || condition_names().decimals_of(word) > 0)
            return {condition_names().digits_of(word), condition_names().decimals_of(word)};
        return {-1, 0};
    };
    if (!products) {
        int digits = 0, decimals = 0, terms = 1;
        for (const std::string& word : words) {
            if (word == "+" || word == "-") {
                ++terms;
            } else if (word != "(" && word != ")") {
                const auto [d, f] = operand(word);
                if (d < 0) return {0, 0};
                digits = std::max(digits, d);
                decimals = std::max(decimals, f);
            }
        }
        if (digits == 0) return {0, 0};
        for (int tenfold = 1; tenfold < terms; tenfold *= 10) ++digits;
        return {digits, decimals};
    }
    // Products and quotients: the expression read by its operators.
    size_t next = 0;
    bool failed = false;
    using Size = std::pair<int, int>;
    std::function<Size()> sum;
    auto primary = [&]() -> Size {
        while (next < words.size() && (words[next] == "+" || words[next] == "-")) ++next;  // a sign
        if (next >= words.size()) return failed = true, Size{0, 0};
        const std::string& word = words[next++];
        if (word == "(") {
            const Size inner = sum();
            if (next >= words.size() || words[next] != ")") failed = true;
            ++next;
            return inner;
        }
        const auto [d, f] = operand(word);
        if (d < 0) failed = true;
        // A subscript: passed over.
        if (next < words.size() && words[next] == "(") {
            for (int depth = 0; next < words.size(); ++next) {
                if (words[next] == "(") ++depth;
                if (words[next] == ")" && --depth == 0) break;
            }
            ++next;
        }
        return {d, f};
    };
    auto product = [&]() -> Size {
        Size s = primary();
        while (!failed && next < words.size() && (words[next] == "*" || words[next] == "/")) {
            const bool quotient = words[next++] == "/";
            const Size f = primary();
            s = quotient ? Size{s.first + f.second, s.second} : Size{s.first + f.first, s.second + f.second};
        }
        return s;
    };
    sum = [&]() -> Size {
        Size s = product();
        int terms = 1;
        while (!failed && next < words.size() && (words[next] == "+" || words[next] == "-")) {
            ++next;
            const Size t = product();
            s = {std::max(s.first, t.first), std::max(s.second, t.second)};
            ++terms;
        }
        for (int tenfold = 1; tenfold < terms; tenfold *= 10) ++s.first;
        return s;
    };
    const Size whole = sum();
    if (failed || next != words.size() || whole.first <= 0) return {0, 0};
    return whole;
}

// UPON group [IN/OF report] ...: an UPON-table entry per group, the link to
// the phrase's first entry in every entry of the term, the phrase's tokens
// in the term's last entry.
void ReportAnalysis::upon_phrase(int first_entry, int operands) {
    consume();
    int upon_tokens = 1;
    const int first_upon = tcb_->upon.header.count.get() + 1;
    bool named = false;
    for (int guard = 0; guard < 100000; ++guard) {
        classify();
        if (code_ != code::kUserWord) break;
        UponRecord& u = tcb_->upon.record;
        std::memset(&u, 0, sizeof u);
        tcb_->upon_name_text.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(tcb_->upon_name_text.get()))));
        u.name_position.set(static_cast<int32_t>(ch_->new_item()));
        ch_->set_position(before_);
        ch_->look();
        u.upon_line.set(static_cast<int32_t>(ch_->line()));
        u.first_function.set(static_cast<int16_t>(named ? 0 : first_entry));
        u.report.set(tcb_->reports.header.current.get());
        ch_->copy_and_look();
        if (!ch_->literal() && (ch_->is("IN") || ch_->is("OF"))) {
            ch_->copy(2);
            const std::string name(ch_->text());
            const int16_t noted = tcb_->reports.header.current.get();
            table(tcb_->reports, ybtab::kWriteBack);
            if (!find_report(name)) append_named_report(name);
            u.report.set(static_cast<int16_t>(-tcb_->reports.header.current.get()));
            if (tcb_->reports.header.current.get() != noted) {
                tcb_->reports.header.current.set(noted);
                table(tcb_->reports, ybtab::kRead);
            }
            upon_tokens += 2;
        }
        ch_->end_capture();
        table(tcb_->upon, ybtab::kAppend);
        ++upon_tokens;
        named = true;
    }
    op_.tokens += upon_tokens;
    if (!named) diagnostic_with(21, "UPON");
    const int last = first_entry + operands - 1;
    for (int e = first_entry; e <= last; ++e) {
        tcb_->functions.header.current.set(static_cast<int16_t>(e));
        table(tcb_->functions, ybtab::kRead);
        if (named) tcb_->functions.record.first_upon.set(static_cast<int16_t>(first_upon));
        if (e == last) tcb_->functions.record.upon_tokens.set(static_cast<int16_t>(op_.tokens - term_mark_));
        table(tcb_->functions, ybtab::kWriteBack);
    }
    term_mark_ = op_.tokens;
}

// A report named only by a qualifier: a report entry of that name, on file
// entry 1, marked as made by a qualifier; it becomes the current report.
void ReportAnalysis::append_named_report(const std::string& name) {
    clear_report_record();
    report().report_name.set(std::string_view(name).substr(0, 30));
    report().file_entry.set(1);
    report().origin = '1';
    append_report();
}

// The function-table entries of the operand just scanned, in order.
template <typename Step>
void ReportAnalysis::for_each_term_entry(int terms, Step step) {
    const int last = tcb_->functions.header.count.get();
    for (int e = last - terms + 1; e <= last; ++e) {
        tcb_->functions.header.current.set(static_cast<int16_t>(e));
        table(tcb_->functions, ybtab::kRead);
        step(e, tcb_->functions.record);
    }
}

// The expression written with each term replaced by its counter name; the
// read position goes back to the operand's start. A counter kept per control
// of a footing for several controls gets its control-number subscript from
// the group code, which knows the counters the layout kept that way.
void ReportAnalysis::write_sum_terms() {
    for_each_term_entry(op_.sum_terms, [&](int e, FunctionRecord& f) {
        const int before = f.tokens_before.get();
        if (before != 0) {
            if (op_.special == special_register::kNone) ch_->copy(static_cast<int16_t>(before));
            else copy_operand_tokens(before);
        }
        if (f.term_start != '0') ch_->take(static_cast<int16_t>(f.term_start - '0'));
        if (f.operand_tokens.get() > 0) ch_->take(f.operand_tokens.get());
        if (f.term_start != '0') {
            ch_->append_template(" %USCT");
            ch_->append_number(e);
        }
        if (f.upon_tokens.get() > 0) ch_->take(f.upon_tokens.get());
    });
    ch_->set_position(op_.start);
}

// Each term operand captured into the SUM operand text; returns the tokens
// of the expression left after its last term (the tail the writer copies).
int ReportAnalysis::capture_sum_operands(int remaining) {
    for_each_term_entry(op_.sum_terms, [&](int, FunctionRecord& f) {
        if (f.tokens_before.get() > 0) {
            ch_->take(f.tokens_before.get());
            remaining -= f.tokens_before.get();
        }
        if (f.term_start != '0') {
            ch_->take(static_cast<int16_t>(f.term_start - '0'));
            remaining -= f.term_start - '0';
        }
        tcb_->sum_operand_text.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(tcb_->sum_operand_text.get()))));
        ch_->copy(0);
        ch_->begin_line();
        // A term operand naming a special register (SUM LINE-COUNTER, SUM
        // PAGE-COUNTER IN r) is written under the register's generated name,
        // as the rest of the expression is: the addition is made from it.
        if (f.operand_tokens.get() > 0) {
            if (op_.special == special_register::kNone) ch_->copy(f.operand_tokens.get());
            else copy_operand_tokens(f.operand_tokens.get());
        }
        remaining -= f.operand_tokens.get();
        ch_->append_template("?");
        if (f.upon_tokens.get() > 0) {
            ch_->take(f.upon_tokens.get());
            remaining -= f.upon_tokens.get();
        }
        ch_->end_capture();
    });
    if (remaining < 0 || remaining > 100) {
        ch_->diagnostic(990);
        remaining = 0;
    }
    return remaining;
}

// Behind the written operand: each term operand from the SUM operand text,
// its entry pointing at where it now stands; the text is then released.
void ReportAnalysis::write_term_operands(int terms) {
    const uint32_t text = static_cast<uint32_t>(tcb_->sum_operand_text.get());
    ch_->read_text(text);
    for_each_term_entry(terms, [&](int, FunctionRecord& f) {
        f.operand_position.set(static_cast<int32_t>(ch_->new_item()));
        table(tcb_->functions, ybtab::kWriteBack);
        ch_->copy_through('?');
    });
    ch_->end_read();
    ch_->release(text);
}

}  // namespace ybrw::analysis
