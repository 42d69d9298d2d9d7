// The data clauses a report item shares with an ordinary data item (USAGE,
// JUSTIFIED, SIGN, BLANK WHEN ZERO, PICTURE, OCCURS) and the entry's STYLE
// and MULTIPLE PAGE clauses.
#include <cstring>

#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {

// USAGE [IS] DISPLAY / DISP / DISPLAY-1; a usage word alone is the clause too.
ClauseExit ReportAnalysis::usage_clause() {
    std::string usage = entry_.clause_word;
    if (class_ == 0) {
        ch_->look();
        if (ch_->is("IS")) ch_->take(1);
        usage = take_clause_word() ? token_ : "";
    }
    if (usage == "DISPLAY-1") entry().display1 = '1';
    else if (usage != "DISPLAY" && usage != "DISP") return ClauseExit::NotHere;
    return ClauseExit::Classify;
}

// JUSTIFIED [RIGHT]: right justification (the standard meaning of the word
// alone); JUSTIFIED LEFT stores nothing.
ClauseExit ReportAnalysis::justified_clause() {
    ch_->look();
    if (ch_->is("LEFT")) {
        ch_->take(1);
        return ClauseExit::Classify;
    }
    if (ch_->is("RIGHT")) ch_->take(1);
    entry().justified = '1';
    return ClauseExit::Classify;
}

// SIGN [IS] LEADING/TRAILING [SEPARATE [CHARACTER]], or the sign
// characters: LEADING 'c' TRAILING 'c'.
ClauseExit ReportAnalysis::sign_clause() {
    std::string word = entry_.clause_word;
    if (word == "SIGN") {
        ch_->look();
        if (ch_->is("IS")) ch_->take(1);
        word = take_clause_word() ? token_ : "";
    }
    char kind;
    if (word == "LEADING") {
        kind = '1';
        ch_->look();
        if (ch_->literal() && ch_->length() == 3) {
            char leading = ch_->text()[1];
            ch_->skip();
            if (ch_->is("TRAILING")) {
                ch_->skip();
                if (ch_->literal() && ch_->length() == 3) {
                    entry().leading_sign = leading;
                    entry().trailing_sign = ch_->text()[1];
                    entry().sign = '5';
                    ch_->take(1);
                    return ClauseExit::Classify;
                }
            }
            ch_->diagnostic(171);
            return ClauseExit::Classify;
        }
    } else if (word == "TRAILING") {
        kind = '2';
    } else {
        ch_->diagnostic(171);
        return ClauseExit::Classify;
    }
    ch_->look();
    if (ch_->is("SEPARATE")) {
        ch_->skip();
        if (ch_->is("CHARACTER")) ch_->take(1);
        kind = static_cast<char>(kind + 2);
    }
    entry().sign = kind;
    return ClauseExit::Classify;
}

// BLANK [WHEN] ZERO / ZEROS / ZEROES.
ClauseExit ReportAnalysis::blank_clause() {
    if (entry().value_form == '2') duplicate(entry_.clause_word);
    ch_->look();
    bool when = ch_->is("WHEN");
    if (when) ch_->skip();
    if (ch_->is("ZERO") || (when && (ch_->is("ZEROS") || ch_->is("ZEROES")))) {
        ch_->take(1);
        entry().value_form = '2';
    } else {
        diagnostic_with(9, "ZERO");
    }
    return ClauseExit::Classify;
}

// PICTURE [IS] string: the string read as one token, written into the
// generated-code text as an item of its own.
ClauseExit ReportAnalysis::picture_clause() {
    if (entry().picture.get() != 0) duplicate(entry_.clause_word);
    ch_->look();
    if (ch_->is("IS")) ch_->take(1);
    classify();
    if (code_ == code::kEnd || code_ == code::kPeriod) {
        diagnostic_with(9, "PICTURE string");
        return ClauseExit::Dispatch;
    }
    common_->token_class.bytes[2] = '1';
    ch_->take(1);
    int length = ch_->length();
    std::string picture(ch_->text());
    entry().picture.set(static_cast<int32_t>(write_name(picture)));
    if (length > 32) ch_->diagnostic(76);
    return ClauseExit::Classify;
}

// OCCURS n [TO m] [TIMES] [DEPENDING [ON] operand] (INDEXED is refused).
ClauseExit ReportAnalysis::occurs_clause() {
    if (class_ == 1) return refused_clause();
    RepetitionRecord& r = repetition();
    if (r.occurs_maximum.get() != 0) duplicate(entry_.clause_word);
    bool error = false;
    ch_->look();
    int first = convert_integer(ch_->text(), &error);
    if (error) {
        ch_->diagnostic(220);
        return ClauseExit::Skip;
    }
    int minimum = first;
    extension_check("OCCURS", false);
    ch_->skip();
    int count = first;
    if (ch_->is("TO")) {
        ch_->skip();
        count = convert_integer(ch_->text(), &error);
        if (error) {
            ch_->diagnostic(220);
            return ClauseExit::Skip;
        }
        ch_->skip();
        if (count <= first) {
            ch_->diagnostic(221);
            count = first;
        }
        if (first < 0) {
            ch_->diagnostic(222);
            return ClauseExit::Skip;
        }
    }
    if (count < 1) {
        ch_->diagnostic(223);
        return ClauseExit::Skip;
    }
    if (ch_->is("TIMES")) ch_->skip();
    bool depending = false;
    if (ch_->is("DEPENDING")) {
        ch_->skip();
        if (ch_->is("ON")) ch_->take(1);
        op_.quiet = true;
        depending = scan_operand() && (op_.kind == operand_kind::kIdentifier || op_.kind == operand_kind::kExpression);
        op_.quiet = false;
        if (!depending) ch_->diagnostic(224);
    }
    if (!depending && minimum != count) {
        ch_->diagnostic(225);
        minimum = count;
    } else if (depending && minimum == count) {
        minimum = 0;
    }
    r.occurs_maximum.set(static_cast<int16_t>(count));
    r.occurs_minimum.set(static_cast<int16_t>(minimum));
    if (minimum < count) {
        r.depending_kind = op_.kind;
        r.depending_item.set(static_cast<int32_t>(write_operand()));
    }
    return ClauseExit::Classify;
}

// The word after a clause word taken (classified in token_), unless the
// entry or the report description ends there.
bool ReportAnalysis::take_clause_word() {
    classify();
    if (code_ == code::kEnd || code_ == code::kPeriod) return false;
    consume();
    return true;
}

// STYLE of the entry: the style table entry of the STYLE analysis.
ClauseExit ReportAnalysis::entry_style_clause() {
    int found = style_clause(entry().style_entry.get());
    entry().style_entry.set(static_cast<int16_t>(found));
    return ClauseExit::Classify;
}

// MULTIPLE PAGE, NO MULTIPLE PAGE; NO WRAP goes to the WRAP clause.
ClauseExit ReportAnalysis::multiple_page_clause() {
    bool no = class_ == 1;
    extension_check(entry_.clause_word, false);
    ch_->look();
    if (no && ch_->is("WRAP")) return wrap_values('1');
    char flag = '2';
    if (no) {
        flag = '1';
        expect("MULTIPLE");
    }
    if (entry().multiple_page != '0') duplicate(entry_.clause_word);
    if (entry().level.get() != 1 && flag == '2') diagnostic_with(45, "MULTIPLE");
    ch_->look();
    if (ch_->is("PAGE")) ch_->take(1);
    else diagnostic_with(9, "PAGE");
    if (no_page()) {
        diagnostic_with(352, "MULTIPLE");
        flag = '0';
    }
    entry().multiple_page = flag;
    return ClauseExit::Classify;
}

}  // namespace ybrw::analysis
