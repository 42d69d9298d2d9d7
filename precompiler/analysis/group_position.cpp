// Where report groups, lines and items go: LINE and NEXT GROUP (vertical),
// GROUP LIMIT, COLUMN (horizontal), WRAP, and the repetition clauses
// REPEATED, STEP/WIDTH/DEPTH and VARYING.
#include <cctype>
#include <cstring>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

// Bound on the passes of the value loops below, so that a loop ends even if the read position
// stops moving.
constexpr long kValueGuard = 100000;
// Classifier codes that step_clause compares with code_ to tell a unit word from other words.
constexpr int kLineWord = 17;
constexpr int kColumnWord = 18;

// An empty text gives false. The cast is needed because isdigit is undefined for a negative char.
bool starts_with_digit(std::string_view text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

}  // namespace

// ---- LINE -------------------------------------------------------------------

ClauseExit ReportAnalysis::line_clause() {
    // Each pass of the loop reads one value and settles its kind: '1' relative, '2' absolute, '4'
    // absolute on a new page, '7' relative on a new page. A value is stored once its kind is
    // final, because a NEXT PAGE after the number still changes it.
    if (dialect_refusal_) dialect_check(entry_.clause_word);
    LineRecord& l = line_record();
    // A second LINE clause clears what the first one stored, so the list below starts from an
    // empty record in both cases.
    if (l.line_kind != '0') {
        l.line_kind = '0';
        l.line_value.set(0);
        l.value_count.set(0);
        duplicate(entry_.clause_word);
    }
    // The list works through pointers on the record's own fields, so a single value ends up in the
    // line record itself.
    ListStore list{&l.line_kind, &l.line_value, &l.value_count};
    // Stays false for a bare LINE, which is how such a line avoids 365 at the end when the entry
    // has a format.
    bool explicit_value = false;
    bool alone = false;
    ch_->look();
    if (ch_->is("NUMBER") || ch_->is("NUMBERS")) ch_->skip();
    if (ch_->is("IS") || ch_->is("ARE")) ch_->skip();
    for (long guard = 0; guard < kValueGuard; ++guard) {
        char kind = '2';
        int value = 0;
        bool integer_given = false;
        bool error = false;
        if (ch_->is("PLUS") || ch_->is("+")) {
            if (ch_->is("+")) extension_check("+", false);
            kind = '1';
            explicit_value = true;
            ch_->skip();
            // ZERO is tested before the conversion because it is a word, not a number. It leaves
            // value at 0, so LINE PLUS ZERO is stored as relative 0.
            if (ch_->is("ZERO")) {
                extension_flag_ = true;
                extension_check("ZERO", true);
                ch_->take(1);
                integer_given = true;
            } else {
                // A word that does not convert is not taken: it stays in the input for whatever
                // follows, and the value becomes relative 0.
                value = convert_integer(ch_->text(), &error);
                if (error) {
                    ch_->diagnostic(55);
                    value = 0;
                } else {
                    ch_->take(1);
                    integer_given = true;
                    if (value < 0) {
                        ch_->diagnostic(55);
                        value = 0;
                    }
                }
            }
        } else {
            // A quoted literal is no line number even if it holds digits, so it counts as "no
            // integer here" and is left unread.
            value = ch_->literal() ? 0 : convert_integer(ch_->text(), &error);
            if (ch_->literal()) error = true;
            if (!error) {
                ch_->take(1);
                explicit_value = true;
                // A negative absolute number is taken, reported and turned into relative 0.
                if (value < 0) {
                    ch_->diagnostic(55);
                    kind = '1';
                    value = 0;
                }
            } else {
                // No integer after LINE means the next line: it is stored like LINE PLUS 1, and
                // the token in view is left for the next clause.
                kind = '1';
                value = 1;
                alone = true;
            }
        }
        if (kind == '2' && no_page()) {
            ch_->diagnostic(54);
            kind = '1';
        }
        ch_->look();
        bool next_page = false;
        if (ch_->is("ON")) {
            ch_->skip();
            expect("NEXT");
            next_page = true;
        } else if (ch_->is("NEXT")) {
            // NEXT is ambiguous here: NEXT PAGE belongs to this clause, while NEXT GROUP is a
            // clause of its own. The position is kept so that the word can be handed back.
            explicit_value = true;
            uint32_t kept = ch_->position();
            ch_->skip();
            if (ch_->is("PAGE")) {
                next_page = true;
            } else {
                // The NEXT begins the next clause (NEXT GROUP).
                ch_->set_position(kept);
                store_list_value(list, kind, value);
                break;
            }
        } else if (alone) {
            extension_check("LINE ALONE", false);
        }
        if (next_page) {
            if (kind == '1') {
                kind = '7';
                if (flagging() > '3') diagnostic_with(193, "LINE NEXT PAGE");
                if (integer_given) ch_->diagnostic(58);
            } else {
                kind = '4';
                if (flagging() == '3') diagnostic_with(193, "LINE INTEGER NEXT PAGE");
                if (value < report().heading.get()) ch_->diagnostic(60);
            }
            ch_->look();
            if (ch_->is("PAGE")) ch_->take(1);
            else diagnostic_with(9, "PAGE");
            // Without a page the request for a new one is dropped and the value stays as a
            // relative one.
            if (no_page()) {
                ch_->diagnostic(56);
                kind = '1';
            }
            store_list_value(list, kind, value);
            // NEXT PAGE closes the list, so in a list of several values it can stand on the last
            // one alone; the step after the loop relies on this.
            break;
        }
        store_list_value(list, kind, value);
        ch_->look();
        bool error_next = false;
        // Another value follows if the token in view is a plus sign, PLUS or an unquoted integer.
        // The comma expression converts just to learn whether the text is a number; the value is
        // read in the next pass.
        bool more = ch_->is("+") || ch_->is("PLUS") ||
                    (!ch_->literal() && (convert_integer(ch_->text(), &error_next), !error_next));
        if (!more) break;
        extension_check("MULTIPLE LINE", false);
        alone = false;
    }
    if (list.state == '2') {
        // State '2' means that the values went into the position table. end_list must come first:
        // it leaves the last entry in the table's record, which the next step changes.
        end_list(list);
        // A new page asked for by the last value of a list belongs to its first.
        PositionRecord& last = tcb_->positions.record;
        if (last.kind == '4' || last.kind == '7') {
            last.kind = last.kind == '4' ? '2' : '1';
            table(tcb_->positions, ybtab::kWriteBack);
            // For a list, line_value holds the table's count before the list, so reading the next
            // entry from there gives the list's first.
            tcb_->positions.header.current.set(l.line_value.get());
            table(tcb_->positions, ybtab::kReadNext);
            last.kind = last.kind == '1' ? '7' : '4';
            table(tcb_->positions, ybtab::kWriteBack);
        }
    }
    if (format_given() && explicit_value) ch_->diagnostic(365);
    // Classify asks for the next token to be classified, because this clause has just looked at
    // it; Dispatch is returned where classify() has already been called.
    return ClauseExit::Classify;
}

// ---- NEXT GROUP ---------------------------------------------------------------

ClauseExit ReportAnalysis::next_group_clause() {
    // Kinds are as for LINE: '1' relative, '2' absolute, '4' next page. The kind and value reach
    // the group record only at the end, so each early return leaves that record as it was.
    char kind = '2';
    int value = 0;
    group_.next_group_form = '0';
    ch_->look();
    if (ch_->is("GROUP")) {
        ch_->skip();
        if (dialect_refusal_) diagnostic_with(192, "NEXT GROUP");
    } else {
        extension_flag_ = true;
        extension_check("NEXT GROUP SYNONYMS", true);
        // Shared by the two spellings that put the control heading first; the spelling that begins
        // with DETAIL is read on its own below.
        auto detail = [&] {
            ch_->look();
            if (ch_->is("DE") || ch_->is("DETAIL")) ch_->skip();
            else diagnostic_with(9, "DETAIL");
        };
        if (ch_->is("DE") || ch_->is("DETAIL")) {
            ch_->skip();
            expect("OR");
            ch_->look();
            bool control = true;
            if (ch_->is("CH")) ch_->skip();
            else if ((control = expect("CONTROL"))) expect("HEADING");
            group_.next_group_form = control ? '3' : '0';
        } else if (ch_->is("CONTROL")) {
            ch_->skip();
            expect("HEADING");
            expect("OR");
            detail();
            group_.next_group_form = '3';
        } else if (ch_->is("CH")) {
            ch_->skip();
            expect("OR");
            detail();
            group_.next_group_form = '3';
        } else if (ch_->is("BODY")) {
            ch_->skip();
            group_.next_group_form = '1';
        }
        expect("GROUP");
    }
    ch_->look();
    if (ch_->is("IS")) ch_->skip();
    if (ch_->is("NEXT") || ch_->is("ON")) {
        if (ch_->is("ON")) {
            extension_flag_ = true;
            extension_check("ON", true);
            ch_->skip();
            expect("NEXT");
        } else {
            ch_->skip();
        }
        ch_->look();
        if (ch_->is("PAGE")) ch_->take(1);
        else diagnostic_with(9, "PAGE");
        kind = '4';
    } else {
        if (ch_->is("+") || ch_->is("PLUS")) {
            if (ch_->is("+")) extension_check("+", false);
            ch_->skip();
            kind = '1';
        }
        bool error = false;
        // A literal is given -1 so that the range test refuses it. Zero is refused too, even after
        // PLUS, unlike in the LINE clause.
        value = ch_->literal() ? -1 : convert_integer(ch_->text(), &error);
        if (error || value < 1) {
            ch_->diagnostic(71);
            return ClauseExit::Classify;
        }
        ch_->take(1);
    }
    // Without a page both other kinds become relative: NEXT GROUP 5 is stored as relative 5, and
    // NEXT GROUP NEXT PAGE as relative 0, since value was not set.
    if (kind != '1' && no_page()) {
        ch_->diagnostic(74);
        kind = '1';
    }
    if (entry().level.get() != 1) {
        diagnostic_with(45, "NEXT GROUP");
        return ClauseExit::Classify;
    }
    if (format_given()) {
        diagnostic_with(361, "NEXT GROUP");
        return ClauseExit::Classify;
    }
    group().next_group_kind = kind;
    group().next_group_value.set(static_cast<int16_t>(value));
    return ClauseExit::Classify;
}

// GROUP LIMIT [IS] n, the word LIMIT in hand: the last line of the group.
ClauseExit ReportAnalysis::group_limit_clause() {
    extension_check("GROUP LIMIT", false);
    ch_->skip();
    if (ch_->is("IS")) ch_->skip();
    bool error = false;
    int value = ch_->literal() ? -1 : convert_integer(ch_->text(), &error);
    if (error || value < 1) {
        ch_->diagnostic(82);
        // A literal or a number below 1 is the clause's own bad operand and is passed over. A word
        // that does not convert is left in place, as it may begin the next clause.
        if (!error) ch_->take(1);
        return ClauseExit::Classify;
    }
    ch_->take(1);
    // The state is reset before the checks and tested after them: the limit is stored only if it
    // is still '0'. The checks are not exclusive, so one clause can get several diagnostics. The
    // REPEATED and STEP clauses use the same pattern.
    common_->layout_state = '0';
    if (entry().level.get() != 1) diagnostic_with(45, "GROUP LIMIT");
    if (no_page()) diagnostic_with(352, "GROUP LIMIT");
    if (group().group_limit_given == '1') duplicate("GROUP LIMIT");
    if (common_->layout_state == '0') {
        group().group_limit_given = '1';
        group().group_limit.set(static_cast<int16_t>(value));
    }
    return ClauseExit::Classify;
}

// ---- COLUMN ----------------------------------------------------------------------

ClauseExit ReportAnalysis::column_clause() {
    const std::string word = entry_.clause_word;
    // COLUMN has six letters, so a shorter word such as COL is an abbreviation and is flagged as
    // an extension.
    if (word.size() < 6) {
        extension_flag_ = true;
        extension_check(word, true);
    } else if (dialect_refusal_) {
        dialect_check(word);
    }
    EntryRecord& e = entry();
    // Column 0 stands for "none given", as accepted columns start at 1.
    if (e.column.get() != 0) {
        e.column.set(0);
        e.column_count.set(0);
        duplicate(word);
    }
    ListStore list{&e.column_kind, &e.column, &e.column_count};
    bool error = false;
    bool explicit_value = false;
    // '0' is left or not stated, '7' centre, '8' right. '7' and '8' later replace the kind of an
    // absolute column.
    char alignment = '0';
    ch_->look();
    bool relative = false;
    // A token that starts with a digit is already the first value; the optional words are looked
    // for only when it does not.
    if (!starts_with_digit(ch_->text())) {
        if (ch_->is("NUMBER") || ch_->is("NUMBERS")) ch_->skip();
        if (ch_->is("/")) {
            explicit_value = true;
            ch_->skip();
            if (ch_->is("C")) alignment = '7';
            else if (ch_->is("R")) alignment = '8';
            else if (!ch_->is("L")) error = true;
            // After a bad letter `error` stays true: the loop then makes one pass and drops the
            // clause.
            if (error) {
                ch_->diagnostic(341);
            } else {
                extension_check(std::string(ch_->text()), false);
                ch_->skip();
            }
        } else if (ch_->is("LEFT") || ch_->is("CENTER") || ch_->is("CENTRE") || ch_->is("RIGHT")) {
            alignment = ch_->is("LEFT") ? '0' : ch_->is("RIGHT") ? '8' : '7';
            extension_check(std::string(ch_->text()), false);
            explicit_value = true;
            ch_->skip();
        }
        if (ch_->is("IS") || ch_->is("ARE")) ch_->skip();
        relative = ch_->is("PLUS") || ch_->is("+");
    }
    for (long guard = 0; guard < kValueGuard; ++guard) {
        char kind = '2';
        if (relative) {
            extension_check("RELATIVE COLUMN", false);
            kind = '1';
            explicit_value = true;
            ch_->skip();
        }
        bool not_integer = false;
        // Text that starts with a digit but does not convert is given 10000, just past the limit
        // of 9999. It is thus taken and reported as out of range instead of being read as COLUMN
        // alone.
        int value = ch_->literal() ? 0 : convert_integer(ch_->text(), &not_integer);
        if (ch_->literal()) not_integer = true;
        else if (not_integer && starts_with_digit(ch_->text())) value = 10000, not_integer = false;  // too large
        if (!not_integer) {
            ch_->take(1);
            // COLUMN without a number is stored like COLUMN PLUS 1. PLUS without a number gets 0,
            // which the range test below refuses.
            explicit_value = true;
        } else if (kind == '2') {
            extension_check("COLUMN ALONE", false);
            kind = '1';
            value = 1;
        } else {
            value = 0;
        }
        if (value < 1 || value > 9999) {
            ch_->diagnostic(66);
            kind = '1';
            value = 1;
            error = true;
        }
        // COLUMN CENTER 40 is stored as kind '7', value 40. Alignment needs a fixed column, so
        // with a relative one the kind stays '1' and 349 is given, unless the value was already
        // reported.
        if (alignment != '0') {
            if (kind == '2') kind = alignment;
            else if (!error) ch_->diagnostic(349);
        }
        store_list_value(list, kind, value);
        // One bad value gives up the whole clause: the entry goes back to having no column, and
        // the values after it are not read.
        if (error) {
            e.column_kind = '0';
            e.column.set(0);
            return ClauseExit::Skip;
        }
        ch_->look();
        relative = ch_->is("+") || ch_->is("PLUS");
        bool more = relative;
        if (!more && !ch_->literal() && starts_with_digit(ch_->text())) {
            bool bad = false;
            convert_integer(ch_->text(), &bad);
            more = !bad;
        }
        if (!more) break;
        extension_check("MULTIPLE COLUMN", false);
    }
    if (format_given() && explicit_value) ch_->diagnostic(365);
    end_list(list);
    return ClauseExit::Classify;
}

// ---- WRAP ------------------------------------------------------------------------

// WRAP, OVERFLOW, WITH [NO] WRAP; CODE (the other word of the code) is not
// a clause of a group entry.
ClauseExit ReportAnalysis::wrap_clause() {
    if (entry_.clause_code == 39 && class_ == 0) return ClauseExit::NotHere;
    char kind = '2';
    // For WITH NO WRAP this takes NO, and wrap_values takes WRAP. For WITH WRAP it takes WRAP, and
    // wrap_values goes straight to the phrases.
    if (entry_.clause_code == 39) {
        ch_->look();
        if (ch_->is("NO")) kind = '1';
        if (ch_->is("NO") || ch_->is("WRAP")) ch_->take(1);
    }
    return wrap_values(kind);
}

// Kind '1' is NO WRAP and carries no phrases. Otherwise STEP, AFTER and TO may come in any order,
// and a repeated phrase replaces the earlier value.
ClauseExit ReportAnalysis::wrap_values(char kind) {
    extension_check(entry_.clause_word, false);
    entry().wrap = kind;
    if (kind == '1') {
        ch_->look();
        if (ch_->is("WRAP")) ch_->take(1);
        else diagnostic_with(9, "WRAP");
        return ClauseExit::Classify;
    }
    // A nonzero level means that the group already has a wrapping entry. After the diagnostic this
    // entry takes its place.
    if (group_.wrap_level != 0) ch_->diagnostic(381);
    group_.wrap_level = entry().level.get();
    // Defaults when the phrases are absent: wrap after the report's last column, go on in column
    // 1, one line further down.
    group_.wrap_after = report().line_limit.get();
    group_.wrap_to = 1;
    group_.wrap_step = 1;
    for (long guard = 0; guard < kValueGuard; ++guard) {
        ch_->look();
        if (ch_->is("STEP")) {
            // The first take passes STEP, the second makes the number the current text.
            ch_->take(1);
            ch_->take(1);
            bool error = false;
            int value = convert_integer(ch_->text(), &error);
            // The step may not exceed the page limit, but that limit is tested only when the
            // report has a page.
            if (error || value < 1 || (!no_page() && value > report().page_limit.get())) {
                ch_->diagnostic(55);
                return ClauseExit::Classify;
            }
            group_.wrap_step = static_cast<int16_t>(value);
            ch_->look();
            if (ch_->is("LINES") || ch_->is("LINE")) ch_->take(1);
        } else if (ch_->is("AFTER")) {
            group_.wrap_after = wrap_column_operand();
        } else if (ch_->is("TO")) {
            group_.wrap_to = wrap_column_operand();
        } else {
            break;
        }
    }
    return ClauseExit::Classify;
}

// AFTER or TO [COL/COLUMN] operand: an integer column, or the item handle of
// an identifier written into the generated-code text.
int32_t ReportAnalysis::wrap_column_operand() {
    ch_->skip();
    if (ch_->is("COL") || ch_->is("COLUMN")) ch_->take(1);
    classify();
    if (code_ == code::kUserWord) {
        // The identifier must be scanned first, since write_operand writes what the last scan
        // delimited.
        if (identifier_operand()) return static_cast<int32_t>(write_operand());
        ch_->diagnostic(385);
        return 0;
    }
    bool error = code_ != code::kLiteral;
    int value = 0;
    if (!error) {
        consume();
        value = convert_integer(token_, &error);
    }
    if (error || value < 1 || value > report().line_limit.get()) ch_->diagnostic(385);
    return error ? 0 : value;
}

// ---- REPEATED, STEP, VARYING --------------------------------------------------------

ClauseExit ReportAnalysis::repeated_clause() {
    extension_check(entry_.clause_word, false);
    int count = 0;
    int width = 0;
    bool error = false;
    // A value in error is the clause's own: it is passed over with its
    // diagnostic, never read as an operand of the entry.
    auto refuse = [this] {
        ch_->diagnostic(241);
        classify();
        // The end of the input or a reserved word is left in hand, because it belongs to what
        // follows the clause.
        if (code_ != code::kEnd && !reserved(code_)) consume();
        return ClauseExit::Classify;
    };
    ch_->look();
    // The count may be left out when EVERY or WIDTH comes first; it then stays 0.
    if (!ch_->is("EVERY") && !ch_->is("WIDTH")) {
        count = ch_->literal() ? -1 : convert_integer(ch_->text(), &error);
        if (error || count < 1) return refuse();
        ch_->skip();
        if (ch_->is("TIMES")) ch_->skip();
    }
    if (ch_->is("EVERY") || ch_->is("WIDTH")) {
        ch_->skip();
        width = ch_->literal() ? -1 : convert_integer(ch_->text(), &error);
        if (error || width < 1) return refuse();
        ch_->skip();
        if (ch_->is("COLUMNS") || ch_->is("COLS") || ch_->is("COLUMN") || ch_->is("COL")) ch_->take(1);
    }
    common_->layout_state = '0';
    GroupRecord& g = group();
    // A stored clause has a nonzero width, -1 at least, so this test also finds an earlier one
    // that gave no count.
    if (g.repeated_count.get() != 0 || g.repeated_width.get() != 0) duplicate(entry_.clause_word);
    if (entry().level.get() != 1) diagnostic_with(45, "REPEATED");
    if (format_given()) diagnostic_with(361, "REPEATED");
    if (common_->layout_state == '0') {
        g.repeated_count.set(static_cast<int16_t>(count));
        // Width -1 records that none was written. REPEATED 3 TIMES stores 3 and -1, REPEATED EVERY
        // 40 COLUMNS stores 0 and 40.
        g.repeated_width.set(static_cast<int16_t>(width == 0 ? -1 : width));
    }
    return ClauseExit::Classify;
}

// STEP n / DEPTH n / WIDTH n [LINES / COLUMNS].
ClauseExit ReportAnalysis::step_clause() {
    // Both the class and the word of the clause must be saved now, because classify() below
    // replaces class_. Class 0 leaves the unit to the word after the number.
    int unit = class_;
    std::string word = entry_.clause_word;
    extension_check(word, false);
    bool error = false;
    ch_->look();
    int value = ch_->literal() ? 0 : convert_integer(ch_->text(), &error);
    if (error || value < 1 || value > 9999) {
        diagnostic_with(340, "STEP");
        return ClauseExit::Skip;
    }
    ch_->take(1);
    classify();
    int unit_word = code_ == kLineWord ? 1 : code_ == kColumnWord ? 2 : 0;
    if (unit_word != 0) {
        uint32_t kept = ch_->position();
        ch_->set_position(after_);
        ch_->look();
        bool bad = false;
        int next = ch_->literal() ? 0 : convert_integer(ch_->text(), &bad);
        // LINE 5, COLUMN PLUS 1, COLUMN + 1: the word begins the next clause.
        if ((!bad && next > 0) || (!ch_->literal() && (ch_->is("PLUS") || ch_->is("+")))) unit_word = 0;
        ch_->set_position(kept);
    }
    // A unit fixed by the clause word wins over the written one; a different unit word just gets
    // 307.
    if (unit == 0) unit = unit_word;
    else if (unit_word != 0 && unit_word != unit) ch_->diagnostic(307);
    common_->layout_state = '0';
    RepetitionRecord& r = repetition();
    if (r.step.get() != 0) duplicate(word);
    if (format_given()) diagnostic_with(361, "STEP");
    if (common_->layout_state == '0') {
        // The unit is stored as a digit character, so '0' means that neither the clause word nor a
        // following word gave one.
        r.step_unit = static_cast<char>('0' + unit);
        r.step.set(static_cast<int16_t>(value));
    }
    // Here the token classified above is the next clause's and is still in hand, so it can be
    // dispatched as it is.
    if (unit_word == 0) return ClauseExit::Dispatch;
    consume();
    return ClauseExit::Classify;
}

// VARYING item [FROM operand] [BY operand], ...: the items and their
// values written into the generated-code text, the list ended by "?".
ClauseExit ReportAnalysis::varying_clause() {
    std::string word = entry_.clause_word;
    extension_check(word, false);
    ch_->line_kind(0);
    ch_->append_template("");
    // The handle is taken before the first item is written, so it stands for the start of the
    // whole list.
    uint32_t start = ch_->new_item();
    int items = 0;
    ClauseExit next = ClauseExit::Dispatch;
    for (long guard = 0; guard < kValueGuard; ++guard) {
        classify();
        // FROM or BY where an item name belongs, for example a FROM written after BY, ends the
        // clause. The word is consumed, so the next token still has to be classified.
        if (token_ == "FROM" || token_ == "BY") {
            consume();
            ch_->diagnostic(315);
            next = ClauseExit::Classify;
            break;
        }
        if (code_ != code::kUserWord) break;
        // A copy is needed: reading the FROM and BY values moves on from this token, and both are
        // checked against the name.
        std::string item = token_;
        name_references().note_report_name(item);
        ch_->copy(1);
        // The prefix has nine characters, so this matches names with exactly one more, such as
        // DATA-SUB-1.
        if (item.size() == 10 && item.rfind("DATA-SUB-", 0) == 0) ch_->diagnostic(318);
        // The counter is declared with the report's data; a data item of the
        // program by that name would make every use of it ambiguous (and
        // stepping it would change the program's data).
        else if (condition_names().data_name(item)) diagnostic_with(328, item);
        ch_->append_template(" ");
        ch_->look();
        // Both values are written for each item, present or not, so an item has a fixed shape. R1
        // FROM 2 gives the name, then "1 2?" for FROM and "1 1?" for BY.
        varying_value(ch_->is("FROM"), item);
        ch_->look();
        varying_value(ch_->is("BY"), item);
        ++items;
    }
    if (items == 0) diagnostic_with(21, "VARYING");
    // The closing mark is written even when there are no items, so the text is always ended.
    ch_->append_template("?");
    // A second VARYING has its text written too, but the entry keeps the handle of the first.
    if (repetition().varying_text.get() != 0) duplicate(word);
    else repetition().varying_text.set(static_cast<int32_t>(start));
    return next;
}

// The FROM or BY value of a varying item: its kind digit, a blank and the
// integer or the operand, ended by "?"; "1 1?" (literal 1) when absent.
void ReportAnalysis::varying_value(bool present, std::string_view item) {
    if (!present) {
        ch_->append_template("1 1?");
        return;
    }
    ch_->take(1);
    // The scan is kept quiet because this method reports a failure itself, with 315. The flag is
    // cleared at once so that later scans report their own errors again.
    op_.quiet = true;
    bool scanned = scan_operand();
    op_.quiet = false;
    if (!scanned) {
        ch_->diagnostic(315);
        // The default is written after an error too, which keeps the two values per item in step.
        ch_->append_template("1 1?");
        return;
    }
    if (op_.kind == operand_kind::kLiteral) {
        bool error = false;
        // A literal must be an integer; one that does not convert is replaced by the default.
        int value = convert_integer(tokens_text(op_.start, op_.end), &error);
        if (error) {
            ch_->diagnostic(315);
            ch_->append_template("1 1?");
            return;
        }
        ch_->append_number(1);
        ch_->append_template(" ");
        ch_->append_number(value);
        ch_->append_template("?");
        return;
    }
    // Blanks around both texts make the search match whole words: item R1 is found in "R1 + 1" but
    // not in "R10 + 1". An item may not be used in its own FROM or BY value.
    std::string text = " " + tokens_text(op_.start, op_.end) + " ";
    if (text.find(" " + std::string(item) + " ") != std::string::npos) ch_->diagnostic(326);
    // The kinds are digit characters, so the subtraction gives the digit to write: an identifier,
    // '6', is written as 6.
    ch_->append_number(op_.kind - '0');
    ch_->append_template(" ");
    write_operand();
}

}  // namespace ybrw::analysis
