// The RD entry: the clause loop with its recovery, the words after the RD's
// period, the end checks of line and code widths, and the clauses PAGE,
// CONTROL, LINE LIMIT, CODE, [SUM] OVERFLOW, ALLOW, STYLE, FORMAT and GLOBAL.
#include <algorithm>
#include <cstring>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

// What the clause loop does once a clause has been handled: Classify reads the next token,
// Classified means that the clause read one token too far and left it in hand, Recover skips ahead
// to a keyword.
enum class Next { Classify, Classified, Recover, End };

// Looks at the first and last character of a one- or two-character word: "5" and "01" pass, "1A"
// and "001" do not.
bool is_level_number(std::string_view t) {
    return (t.size() == 1 || t.size() == 2) && std::isdigit(static_cast<unsigned char>(t[0])) &&
           std::isdigit(static_cast<unsigned char>(t.back()));
}

}  // namespace

// Every pass starts with a classified token in hand; its code picks the clause, which reads its
// own operands. The period hands over to after_rd_period, which may call this method again for
// clauses written behind it. The end checks run once, either there or at the foot of this method,
// so a new exit has to keep to one of the two.
void ReportAnalysis::rd_entry() {
    int previous = 0;
    int current = 0;
    classify();
    for (long guard = 0; guard < 1000000; ++guard) {
        Next next = Next::Classify;
        previous = current;
        current = code_;
        std::string word = token_;
        // The text ran out before the RD's period: told at the RD's own line, after which the end
        // checks still settle the widths.
        if (code_ == code::kEnd) {
            ch_->set_line(rd_line_);
            ch_->diagnostic(39);
            break;
        }
        if (code_ == code::kPeriod) {
            consume();
            after_rd_period();
            return;
        }
        // A level 1 entry before the period ends the RD as if the period had been there. The token
        // is not consumed, so it is still there for whoever reads the entry.
        if (!ch_->literal() && (word == "1" || word == "01")) {
            ch_->diagnostic(152);
            break;
        }
        // Taken before consume() moves on, so that page_line_ gets the line of the PAGE word. The
        // switch below relies on code_ and class_ still describing the consumed token.
        uint32_t clause_line = ch_->line();
        consume();
        switch (code_) {
            case 37: page_line_ = clause_line; page_clause(class_, previous); break;
            // The control list ends at the first token that is no control, and that token is
            // already classified: reading another here would lose a clause word.
            case 38:
                control_clause(word);
                next = error_flag_ ? Next::Recover : Next::Classified;
                break;
            case 39: code_clause(word, class_); break;
            // layout_state serves as an error indicator: cleared before the call, and anything but
            // '0' afterwards sends the loop into recovery.
            case 21:
            case 36:
                common_->layout_state = '0';
                overflow_clause(word);
                if (common_->layout_state != '0') next = Next::Recover;
                break;
            case 35:
                allow_clause();
                if (error_flag_) next = Next::Recover;
                break;
            case 17: line_limit_clause(); break;
            // The number already stored goes in so that a second STYLE is told as a duplicate; the
            // result then replaces it, 0 included. A style of the RD may carry no condition (371),
            // which is read from the table record the call has just filled.
            case 47: {
                int found = style_clause(report().style_entry.get());
                report().style_entry.set(static_cast<int16_t>(found));
                if (found != 0 && tcb_->styles.record.condition.get() != 0) ch_->diagnostic(371);
                break;
            }
            case 49: format_clause(); break;
            default:
                // IS is passed over only before GLOBAL. Before any other word it stays the word in
                // hand and is reported itself with diagnostic 3.
                if (word == "IS") {
                    ch_->look();
                    if (ch_->is("GLOBAL")) {
                        ch_->take(1);
                        word = "GLOBAL";
                    }
                }
                if (word == "GLOBAL") {
                    if (report().global.get() != 0) duplicate("GLOBAL");
                    // The requests of programs it contains would reach the
                    // report through an entry point, which a contained
                    // program cannot have.
                    if (state_->program_depth.get() > 1) ch_->diagnostic(147);
                    report().global.set(1);
                    tcb_->use_global_switch = '1';
                } else {
                    diagnostic_with(3, word);
                    next = Next::Recover;
                }
                break;
        }
        if (next == Next::Recover) {
            skip_to_keyword();
        } else if (next == Next::Classify) {
            classify();
        }
    }
    rd_end_checks();
}

// The word after the RD's period: a report group, the next description, or
// an RD clause written after the period (diagnostic 151; it still counts).
void ReportAnalysis::after_rd_period() {
    classify();
    bool clause_after = false;
    if (code_ == code::kEnd) {
        ch_->set_line(rd_line_);
        ch_->diagnostic(39);
    } else if (area_a_ || (!ch_->literal() && is_level_number(token_))) {
    } else if (code_ == 36 || code_ == 37 || code_ == 38 || code_ == 39) {
        clause_after = true;
    } else if (code_ == 17 || code_ == 21) {
        // These two codes start an RD clause only together with their second word, LIMIT or
        // OVERFLOW. The look ahead is undone, since the clause loop must read the first word
        // again.
        uint32_t kept = ch_->position();
        ch_->skip();
        clause_after = ch_->is(code_ == 17 ? "LIMIT" : "OVERFLOW");
        ch_->set_position(kept);
    } else if (code_ <= 0) {
        // A word that starts no clause: reported, then read by the clause
        // loop as any other word there (a character first skipped to the
        // next keyword).
        ch_->diagnostic(151);
        if (code_ == 0) skip_to_keyword();
        rd_entry();
        return;
    }
    if (clause_after) {
        if (code_ == 36 || code_ == 37 || code_ == 38 || code_ == 39 || code_ == 17 || code_ == 21)
            ch_->diagnostic(151);
        // The nested call reads the late clauses up to their own period and sees to the end
        // checks, hence the return without running them here.
        rd_entry();
        return;
    }
    rd_end_checks();
}

// Settles the widths once all clauses are known, since CODE, LINE LIMIT and PAGE may come in any
// order. The order of the steps matters: the code width is fixed first, then compared with that of
// the file, then taken off the usable width to give the line limit.
void ReportAnalysis::rd_end_checks() {
    ReportRecord& r = report();
    ReportFileRecord& f = file();
    ch_->set_line(rd_line_);
    // Makes the report one without CODE. The width is not touched, so a caller that needs it gone
    // clears it too.
    auto drop_code = [&] {
        r.code_identifier = '0';
        r.code_item.set(0);
    };
    if (f.print_mode == '0' && f.print_call_text.get() != 0 && r.code_width.get() == 0)
        r.code_width.set(tcb_->default_code_width.get());
    // A report with CODE moves its file to print mode '5', and the record lengths and the usable
    // width give up one position, 133 becoming 132. A file already in mode '5' is not shortened a
    // second time.
    if (r.code_item.get() != 0 && f.print_call_text.get() == 0 && (state_->switch_i == '0' || state_->switch_i == '2')) {
        if (!(f.print_mode == '5' || common_->run_options.bytes[runopt::kReportFlag] == '0')) {
            if (f.smallest_record_length.get() > 0) f.smallest_record_length.set(static_cast<int16_t>(f.smallest_record_length.get() - 1));
            if (f.record_length.get() > 0) f.record_length.set(static_cast<int16_t>(f.record_length.get() - 1));
            if (usable_width_ > 0) --usable_width_;
        }
        f.print_mode = '5';
        tcb_->carriage_control_flag = '1';
    }
    // CODE from a data item has no width of its own, so it gets the columns that LINE LIMIT leaves
    // over: usable width 133 and limit 120 give a code of 13. Without a limit, or with one that
    // leaves nothing, CODE is dropped.
    if (r.code_identifier != '0' && r.code_width.get() == 0 && r.line_limit_item.get() == 0) {
        if (r.line_limit.get() == 0) {
            ch_->diagnostic(212);
            drop_code();
        } else {
            int width = usable_width_ - r.line_limit.get();
            if (width > 0) {
                diagnostic_with_number(32, width);
                r.code_width.set(static_cast<int16_t>(width));
            } else {
                ch_->diagnostic(24);
                drop_code();
            }
        }
    }
    // The reports of a file must agree on the code width. A negative file width passes the test
    // and is replaced below, even by 0, so a report without CODE also fixes the width for the next
    // one.
    if (f.code_width.get() >= 0 && f.code_width.get() != r.code_width.get()) {
        ch_->diagnostic(34);
        if (f.print_call_text.get() == 0) {
            // Without a record description a print record can still be made up to suit both
            // widths; with one the layout is fixed, and this report loses its CODE instead.
            if (f.record_description == '0') {
                made_up_print_record("PRNT");
                ch_->diagnostic(200);
            } else {
                ch_->diagnostic(180);
                drop_code();
                r.code_width.set(0);
            }
        }
    }
    // The file keeps the widest code seen so far; this must follow the comparison above, which
    // needs the earlier value.
    if (r.code_width.get() > f.code_width.get()) f.code_width.set(r.code_width.get());
    // Print columns left beside the code: usable width 132 and a code of 2 leave 130. With a print
    // call, or a record length of 0, the code takes nothing off.
    int left = usable_width_;
    if (f.print_call_text.get() == 0 && f.record_length.get() != 0) left -= r.code_width.get();
    // A LINE LIMIT given by a data item is known only at run time (INITIATE
    // checks it against the widest line, run-time error 7): the lines are
    // laid out against the widest the file allows, without a note.
    if (r.line_limit.get() == 0) {
        // Without FORMAT the limit is the smaller of the default record length and the columns
        // left; with default 132 and 130 left it becomes 130. A remainder of 0 or less is ignored
        // and the default stands.
        if (r.format_letter == ' ') {
            int limit = tcb_->default_record_length.get();
            if (left > 0 && left < limit) limit = left;
            r.line_limit.set(static_cast<int16_t>(limit));
            if (r.line_limit_item.get() == 0) diagnostic_with_number(213, limit);
        } else {
            // A FORMAT report is not bound to the print columns and gets this fixed limit without
            // a note.
            r.line_limit.set(512);
        }
    } else if (r.line_limit_item.get() == 0 && r.format_letter == ' ' && f.print_call_text.get() == 0 &&
               f.record_length.get() != 0 && tcb_->dialect_level2 == '0' && left > 0 &&
               r.line_limit.get() > left) {
        // The file's record holds only `left` print columns: a line past them
        // would be cut as it is moved into the record. The limit comes down
        // to the record, so such a line is refused (257) instead.
        diagnostic_with_number(395, left);
        r.line_limit.set(static_cast<int16_t>(left));
    }
    // FORMAT and PAGE exclude each other; FORMAT wins whichever was written first, which is why
    // the test waits until the end of the RD.
    if (r.format_letter != ' ' && r.page_limit.get() != 0) {
        diagnostic_with(361, "PAGE");
        r.page_limit.set(0);
    }
}

// ---- PAGE -------------------------------------------------------------------------

void ReportAnalysis::page_clause(int sub, int previous) {
    // The PAGE word and its sub-phrases come here one at a time from the clause loop: `sub` 1 to 4
    // is a sub-phrase, anything else PAGE itself. `previous` is the code of the clause before, so
    // a HEADING that does not directly follow another PAGE word or sub-phrase is noted as
    // separate.
    ReportRecord& r = report();
    bool error;
    if (sub >= 1 && sub <= 4) {
        if (previous != 37) extension_check("SEPARATE PAGE PHRASE", false);
        store_page_value(sub);
    } else {
        extended_ = false;
        if (r.page_limit.get() != 0) duplicate("PAGE");
        ch_->look();
        if (ch_->is("LIMIT") || ch_->is("LIMITS")) {
            // skip() leaves the next token ready to be tested with is(); after take(1) the text is
            // still that of the token taken, and look() is needed first.
            ch_->skip();
        } else if (flagging() == '3') {
            // The insert takes the place of the token in hand: look again.
            diagnostic_with(193, "OMISSION OF LIMIT(S)");
            ch_->look();
        }
        if (ch_->is("ARE") || ch_->is("IS")) ch_->skip();
        int value = ch_->literal() ? -1 : convert_integer(ch_->text(), &error);
        // The literal test must stand first: for a literal convert_integer was not called and
        // `error` has no value. The offending token is left for the clause loop, while a number of
        // 0 or less is consumed; both give a page of 60 lines.
        if (ch_->literal() || error) {
            ch_->diagnostic(28);
            value = 60;
        } else {
            ch_->take(1);
            if (value <= 0) {
                ch_->diagnostic(29);
                value = 60;
            }
        }
        r.page_limit.set(static_cast<int16_t>(value));
        // LINES left out is told at the number's line, wherever the next
        // word stands.
        const uint32_t number_line = ch_->line();
        ch_->look();
        if (ch_->is("LINES")) {
            ch_->take(1);
        } else if (ch_->is("LINE")) {
            // LINE may belong to the page size or open a LINE LIMIT clause. In PAGE 60 LINE LIMIT
            // 132 the position goes back to LINE, so the clause loop finds the whole clause.
            uint32_t kept = ch_->position();
            ch_->skip();
            if (ch_->is("LIMIT")) ch_->set_position(kept);
        } else if (flagging() == '3') {
            const uint32_t next_line = ch_->line();
            ch_->set_line(number_line);
            diagnostic_with(193, "OMISSION OF LINE(S)");
            ch_->set_line(next_line);
        }
    }
    // The flag lasts until the next PAGE word: every later sub-phrase of the
    // clause is noted as extended too.
    if (extended_) {
        ch_->set_line(page_line_);
        extension_check("EXTENDED PAGE CLAUSE", false);
    }
}

// A HEADING, FIRST DETAIL, LAST DETAIL or FOOTING sub-phrase (its word consumed).
void ReportAnalysis::store_page_value(int sub) {
    // Works out from the words which of the four page values is meant, then reads and stores it.
    // LAST BODY GROUP, LAST CF and LAST CONTROL FOOTING all turn `sub` from 3 to 4, thus setting
    // FOOTING; LAST CONTROL HEADING stays a LAST DETAIL.
    ReportRecord& r = report();
    if (sub == 2 || sub == 3) {
        ch_->look();
        bool detail = ch_->is("DETAIL") || ch_->is("DE");
        if (ch_->is("DE")) extended_ = true;
        if (detail) {
            ch_->skip();
            if (ch_->is("OR") && sub == 3) {
                extended_ = true;
                ch_->skip();
                if (ch_->is("CH")) ch_->take(1);
                else if (expect("CONTROL")) expect("HEADING");
            }
        } else if (ch_->is("BODY")) {
            ch_->skip();
            if (expect("GROUP")) extended_ = true;
            if (sub == 3) sub = 4;
        } else if (sub == 2) {
            diagnostic_with(9, "DETAIL");
        } else {
            extended_ = true;
            if (ch_->is("CF")) {
                ch_->take(1);
                sub = 4;
            } else if (ch_->is("CONTROL")) {
                ch_->skip();
                if (ch_->is("HEADING")) {
                    ch_->skip();
                    if (ch_->is("OR")) {
                        ch_->skip();
                        if (ch_->is("DE") || ch_->is("DETAIL")) ch_->take(1);
                        else diagnostic_with(9, "DETAIL");
                    }
                } else {
                    expect("FOOTING");
                    sub = 4;
                }
            } else {
                diagnostic_with(9, "DETAIL");
            }
        }
    }
    // Chosen only after the words above have settled `sub`, so the duplicate test looks at the
    // field that is about to be stored: LAST CF after FOOTING is a duplicate.
    int current = sub == 1 ? r.heading.get() : sub == 2 ? r.first_detail.get() : sub == 3 ? r.last_detail.get() : r.footing.get();
    int value = page_value(sub, current);
    switch (sub) {
        case 1: r.heading.set(static_cast<int16_t>(value)); break;
        case 2:
            r.first_detail.set(static_cast<int16_t>(value));
            r.first_detail_given = '1';
            break;
        case 3:
            // A result of 0 must not be stored: for LAST DETAIL with an identifier page_value has
            // already put the operand's item into last_detail and set the variable flag, and both
            // would be wiped out here.
            if (value != 0) {
                r.last_detail.set(value);
                r.variable_last_detail = '0';
            }
            break;
        default: r.footing.set(static_cast<int16_t>(value)); break;
    }
}

// Returns the line number, or 0 when none can be used. 0 covers both a wrong value, marked by
// invalid_value_, and a LAST DETAIL identifier, which is stored here and is no error. `sub`
// indexes the names and must be 1 to 4.
int ReportAnalysis::page_value(int sub, int current) {
    static constexpr std::string_view kNames[] = {"HEADING", "FIRST DETAIL", "LAST DETAIL", "FOOTING"};
    ReportRecord& r = report();
    if (current != 0) duplicate(kNames[sub - 1]);
    ch_->look();
    if (ch_->is("IS")) ch_->skip();
    // A relative value is known only for FOOTING. Elsewhere the sign is reported and passed over,
    // and the number after it is still taken as a plain line number.
    if (ch_->is("+") || ch_->is("PLUS")) {
        if (ch_->is("+")) extended_ = true;
        ch_->skip();
        if (sub == 4) r.footing_plus = '1';
        else ch_->diagnostic(206);
    }
    // Starts as true so that a literal, which is never converted, falls into the error branch.
    bool error = true;
    int value = ch_->literal() ? -1 : convert_integer(ch_->text(), &error);
    if (error) {
        if (sub == 3 && !ch_->literal() && ch_->length() > 0) {
            classify();
            if (code_ == code::kUserWord) {
                r.variable_last_detail = '1';
                extension_check("LAST DETAIL IDENTIFIER", false);
                if (identifier_operand()) r.last_detail.set(static_cast<int32_t>(write_operand()));
                return 0;
            }
        }
        // No number followed the plus, so the relative mark set above is withdrawn with the value.
        if (sub == 4) r.footing_plus = '0';
        invalid_value_ = true;
        return 0;
    }
    ch_->take(1);
    if (value > 0) return value;
    invalid_value_ = true;
    return 0;
}

// ---- CONTROL ---------------------------------------------------------------------

void ReportAnalysis::control_clause(std::string_view word) {
    // Reads controls until a token that cannot be one and leaves that token classified but not
    // consumed. error_flag_ tells the clause loop to recover instead. FINAL sets flags and gets no
    // table entry here; data-names are appended to the control table in the order written, the
    // order in which control_lookup searches it.
    ReportRecord& r = report();
    int count = 0;
    error_flag_ = false;
    if (r.control_levels.get() > 1) duplicate(word);
    ch_->look();
    if (ch_->is("IS") || ch_->is("ARE")) ch_->take(1);
    for (long guard = 0; guard < 100000; ++guard) {
        classify();
        if (code_ == 41) {
            extension_flag_ = true;
            extension_check(token_, true);
        }
        if (code_ == 41 || (code_ == code::kUserWord && token_ == "FINAL")) {
            consume();
            // FINAL has to come before the data-names; written later it is reported but still
            // counts.
            if (r.control_levels.get() > 1) ch_->diagnostic(26);
            r.final_control = '1';
            final_named_ = true;
            ++count;
            continue;
        }
        // LIMIT is a reserved word, never a data-name: written before PAGE
        // it ends the list, and the clauses refuse it.
        if (code_ != code::kUserWord || token_ == "LIMIT" || token_ == "LIMITS") break;
        // A control the scanner has not passed yet is declared after the
        // report data, which then cannot take its length.
        if (state_->past_working_storage == '2' && !condition_names().data_name(token_))
            state_->past_working_storage = '1';
        // Kept for the messages and the name reference: identifier_operand classifies the
        // qualifiers and subscripts as well, which replaces token_.
        const std::string token_of_control = token_;
        // Silences the general identifier error (84), because diagnostic 27 below names the
        // control itself.
        op_.quiet = true;
        const bool ok = identifier_operand();
        op_.quiet = false;
        const bool special = op_.special != special_register::kNone || token_ == "COLUMN-COUNTER";
        if (ok && op_.subscripted && flagging() > '3') diagnostic_with(193, "SUBSCRIPTED CONTROL");
        // A special register is refused, but it was read whole, so the list goes on. After a
        // malformed identifier the position is not reliable and the clause is given up.
        if (special || !ok) {
            diagnostic_with(27, token_of_control);
            if (!ok) {
                error_flag_ = true;
                return;
            }
            continue;
        }
        // Counted before the duplicate test, so that a clause of repeated names alone is not also
        // reported as empty.
        ++count;
        name_references().note_use(token_of_control, op_.start_line, NameReferences::Use::Control);
        // A control of the report already written so (IN and OF alike).
        const uint32_t after = ch_->position();
        ch_->set_position(op_.start);
        // The lookup compares from the read position, hence the return to the operand's start.
        // With `false` the number of words must match too: DEPT is no repeat of a stored DEPT OF
        // REC.
        const int known = control_lookup(false);
        ch_->set_position(after);
        ch_->set_line(op_.start_line);
        if (known != 0) {
            ch_->diagnostic(51);
            continue;
        }
        ControlRecord& c = tcb_->controls.record;
        // Must come after the lookup, which reads table entries into this same record.
        std::memset(&c, 0, sizeof c);
        c.name_words.set(static_cast<int16_t>(op_.tokens));
        // Stored as written and ended by "?", the form that item_words reads back when references
        // are compared.
        c.control_name.set(static_cast<int32_t>(write_operand()));
        c.control_counter_switch = '0';
        c.reference_modified = op_.reference_modified ? '1' : '0';
        table(tcb_->controls, ybtab::kAppend);
        r.control_levels.set(static_cast<int16_t>(r.control_levels.get() + 1));
        ++control_counter_;
    }
    if (count == 0) diagnostic_with(21, "CONTROL");
    // A stored data-name brings control_levels above 1. Two names, or one name together with
    // FINAL, make several controls; a single name alone does not.
    multiple_controls_ = r.control_levels.get() > 2 || (r.control_levels.get() == 2 && final_named_);
}

// ---- LINE LIMIT, CODE, OVERFLOW, ALLOW, FORMAT --------------------------------------

void ReportAnalysis::line_limit_clause() {
    // A number from 1 to 9999 goes into line_limit, a data item into line_limit_item. With an item
    // alone line_limit stays 0, and rd_end_checks fills it in for the layout.
    ReportRecord& r = report();
    extension_check("LINE LIMIT", true);
    if (r.line_limit.get() != 0) duplicate("LINE LIMIT");
    expect("LIMIT");
    ch_->look();
    if (ch_->is("IS")) ch_->skip();
    classify();
    if (code_ == code::kLiteral) {
        bool error;
        int value = convert_integer(token_, &error);
        consume();
        if (error || value < 1 || value > 9999) ch_->diagnostic(82);
        else r.line_limit.set(static_cast<int16_t>(value));
    } else if (code_ == code::kUserWord) {
        if (identifier_operand()) r.line_limit_item.set(static_cast<int32_t>(write_operand()));
    } else {
        ch_->diagnostic(210);
        return;
    }
    ch_->look();
    if (ch_->is("COLS") || ch_->is("COLUMNS")) ch_->take(1);
}

// The code is a literal, a mnemonic-name standing for one, or a data item. The first two give
// code_width at once; for a data item it may have to wait for rd_end_checks, since LINE LIMIT can
// still follow.
void ReportAnalysis::code_clause(std::string_view word, int klass) {
    ReportRecord& r = report();
    if (r.code_item.get() != 0) duplicate(word);
    if (klass == 1 || word == "WITH") {
        ch_->take(1);
        if (flagging() > '0') {
            ch_->open_diagnostic(191);
            ch_->append_word("WITH CODE MNEMONIC-NAME");
            ch_->append_template("IBM");
            ch_->issue_diagnostic();
        }
    }
    ch_->look();
    if (ch_->is("IS")) {
        extension_check("IS", true);
        ch_->take(1);
    }
    classify();
    if (code_ != code::kLiteral && code_ != code::kUserWord) {
        ch_->diagnostic(23);
        return;
    }
    // Where the operand begins, kept for mnemonic_lookup, which reads the name again after
    // identifier_operand has passed it.
    uint32_t start = before_;
    if (code_ == code::kLiteral) {
        // Measured before literal_operand consumes the token. For a number just the digits count,
        // so 1.5 gives a width of 2.
        int width = ch_->literal() ? ch_->item_length() : static_cast<int>(std::count_if(token_.begin(), token_.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }));
        literal_operand();
        r.code_item.set(static_cast<int32_t>(write_operand()));
        r.code_width.set(static_cast<int16_t>(width));
        if (width > 1) extension_check("CODE > 1 CHARACTER", true);
        if (flagging() == '3') diagnostic_with(193, "CODE LITERAL");
    } else {
        identifier_operand();
        uint32_t end = op_.end;
        // A mnemonic-name is a single word, so a qualified or subscripted operand goes straight to
        // the data item case. The lookup stores code_item and code_width itself when it succeeds.
        bool resolved = op_.tokens == 1 && mnemonic_lookup(start);
        if (!resolved) {
            extension_check("CODE IDENTIFIER", false);
            r.code_identifier = '1';
            r.code_item.set(static_cast<int32_t>(write_operand()));
        }
        ch_->set_position(end);
    }
    bool dropped = false;
    int16_t fallback = tcb_->default_code_width.get();
    // The code has to leave at least one column for the line. A default code width, where there is
    // one, is both ceiling and final width: with a default of 4, a code of 2 is widened to 4 and
    // one of 5 is dropped.
    if (r.code_width.get() >= usable_width_) {
        ch_->diagnostic(24);
        dropped = true;
    } else if (fallback != 0) {
        if (r.code_width.get() > fallback) {
            ch_->diagnostic(24);
            dropped = true;
        } else {
            r.code_width.set(fallback);
        }
    }
    if (!dropped && file().print_mode == '0' && file().print_call_text.get() == 0) {
        ch_->diagnostic(25);
        dropped = true;
    }
    if (!dropped) {
        tcb_->code_move_flag = '1';
    } else {
        r.code_identifier = '0';
        r.code_item.set(0);
    }
}

// A mnemonic-name that SPECIAL-NAMES declared with "literal IS name": the
// code is that literal, written as the operand.
bool ReportAnalysis::mnemonic_lookup(uint32_t start) {
    // Searches the stored SPECIAL-NAMES text, in which the name stands directly before its
    // literal. Reading that text moves the scanner away from the source, so position and line are
    // saved here and put back after end_read().
    uint32_t line = ch_->line();
    uint32_t kept = ch_->position();
    ch_->set_position(start);
    ch_->take(1);
    std::string name(ch_->text());
    ch_->read_text(static_cast<uint32_t>(state_->special_literals.get()));
    bool resolved = false;
    for (long guard = 0; guard < 100000; ++guard) {
        ch_->take(1);
        if (ch_->length() == 0) break;
        // Literals are passed over so that one with the same characters as the name cannot match.
        if (ch_->literal() || ch_->text() != name) continue;
        ch_->line_kind(0);
        ch_->append_template("");
        report().code_item.set(static_cast<int32_t>(ch_->new_item()));
        ch_->copy(1);
        int length = ch_->length();
        ch_->append_template("?");
        // The length includes both quotes: 'A' has length 3 and gives a width of 1.
        report().code_width.set(static_cast<int16_t>(std::max(length - 2, 0)));
        resolved = true;
        break;
    }
    ch_->end_read();
    ch_->set_position(kept);
    ch_->set_line(line);
    // Tested after the line is restored, so the message stands at the CODE clause. The name counts
    // as resolved all the same.
    if (resolved && report().code_width.get() != 1) ch_->diagnostic(36);
    return resolved;
}

// Serves OVERFLOW and SUM OVERFLOW, which share their options but have separate fields and
// duplicate flags. The record is written at the very end, so a clause with an error leaves the
// values of an earlier one as they were.
void ReportAnalysis::overflow_clause(std::string_view word) {
    ReportRecord& r = report();
    bool sum = word == "SUM";
    std::string name(word);
    // The indicator counts from after the duplicate-clause diagnostic: only
    // an error in the clause itself abandons the RD entry.
    if (!sum) {
        if (overflow_given_) duplicate(word);
        common_->layout_state = '0';
        overflow_given_ = true;
    } else {
        if (sum_overflow_given_) duplicate("SUM OVERFLOW");
        common_->layout_state = '0';
        ch_->look();
        if (!ch_->is("OVERFLOW")) {
            ch_->diagnostic(270);
            return;
        }
        ch_->take(1);
        sum_overflow_given_ = true;
        name = "SUM OVERFLOW";
    }
    extension_check(name, false);
    ch_->look();
    if (ch_->is("PROCEDURE") || ch_->is("PROCEDURES")) ch_->skip();
    if (ch_->is("IS") || ch_->is("ARE")) ch_->skip();
    // The option codes: '0' OMITTED, '1' STANDARD, '2' STOP with a literal, '3' REPLACE BY zero,
    // '4' REPLACE BY another literal.
    char option;
    if (ch_->is("OMITTED")) option = '0', ch_->take(1);
    else if (ch_->is("STANDARD")) option = '1', ch_->take(1);
    else if (ch_->is("STOP")) option = '2', ch_->take(1);
    else if (ch_->is("REPLACE")) {
        option = '3';
        ch_->skip();
        if (ch_->is("BY")) ch_->take(1);
    } else {
        ch_->diagnostic(270);
        return;
    }
    uint32_t handle = 0;
    if (option == '2' || option == '3') {
        classify();
        if (code_ != code::kLiteral) {
            ch_->diagnostic(270);
            return;
        }
        // Tests for the spelled word: REPLACE BY ZERO keeps option '3', while REPLACE BY 0 becomes
        // '4'. STOP does not accept the word.
        bool zero = token_ == "ZERO" || token_ == "ZEROS" || token_ == "ZEROES";
        if (option == '2' && zero) {
            ch_->diagnostic(270);
            return;
        }
        if (option == '3' && !zero) option = '4';
        literal_operand();
        handle = write_operand();
    }
    // The handle is 0 for OMITTED and STANDARD, which also clears the literal of an earlier
    // clause.
    if (sum) {
        r.sum_overflow_option = option;
        r.sum_overflow_literal.set(static_cast<int32_t>(handle));
    } else {
        r.overflow_option = option;
        r.overflow_literal.set(static_cast<int32_t>(handle));
    }
}

// NO turns the permission into '0' for whichever phrase follows, SOURCE SUM CORR or AUTOMATIC
// VARYING. error_flag_ is cleared first because the clause loop tests it on return.
void ReportAnalysis::allow_clause() {
    ReportRecord& r = report();
    extension_check("ALLOW", true);
    error_flag_ = false;
    ch_->look();
    char value = '1';
    if (ch_->is("NO")) {
        value = '0';
        ch_->skip();
    }
    if (ch_->is("SOURCE")) {
        ch_->skip();
        if (expect("SUM")) expect("CORR");
        r.allow_source_sum_corr = value;
    } else if (ch_->is("AUTO") || ch_->is("AUTOMATIC")) {
        ch_->skip();
        expect("VARYING");
        r.allow_automatic_varying = value;
    } else {
        diagnostic_with(340, "ALLOW");
        error_flag_ = true;
    }
}

void ReportAnalysis::format_clause() {
    ReportRecord& r = report();
    extension_check("FORMAT", false);
    ch_->look();
    if (ch_->is("IS")) ch_->skip();
    // A blank delimiter means that the place is not in use; the duplicate test at the end passes
    // over blanks for that reason.
    std::memset(r.format_delimiters, ' ', 4);
    expect("EDI");
    expect("STANDARD");
    ch_->look();
    if (ch_->is("IS")) ch_->skip();
    std::string standard(ch_->text());
    if (ch_->literal() || (standard != "X12" && standard != "ISO" && standard != "TDCC" && standard != "UCC")) {
        diagnostic_with(340, "STANDARD");
        skip_to_keyword();
        return;
    }
    // A letter other than blank is what marks the report as a FORMAT report for rd_end_checks, so
    // any refusal further down has to set it back to blank.
    r.format_letter = standard[0];
    if (file().print_call_text.get() == 0 || file().page_buffer_kind != '0') ch_->diagnostic(364);
    if (standard == "ISO") {
        r.format_delimiters[0] = '\'';
        r.format_delimiters[2] = '+';
        r.format_delimiters[3] = ':';
    } else {
        r.format_delimiters[0] = '\n';
        r.format_delimiters[2] = '*';
    }
    ch_->skip();
    if (!ch_->is("DELIMITED")) return;
    ch_->skip();
    if (ch_->is("BY")) ch_->take(1);
    // The delimiters are gathered here first, since their places depend on how many there are.
    char noted[4] = {' ', ' ', ' ', ' '};
    int count = 0;
    for (long guard = 0; guard < 1000; ++guard) {
        ch_->look();
        char c;
        if (!ch_->literal() && ch_->is("NEWLINE")) c = '\n';
        else if (ch_->literal() && ch_->length() == 3 && common_->text_field.bytes[1] != ' ') c = common_->text_field.bytes[1];
        else break;
        // Counting goes on past four without storing, so that too many delimiters are noticed and
        // the array is not overrun.
        if (count < 4) noted[count] = c;
        ++count;
        ch_->take(1);
    }
    // A literal still in hand is one the loop refused, for being blank or not exactly one
    // character. FORMAT is then withdrawn, and the literal, which starts no clause, is skipped.
    if (count == 0 || count > 4 || ch_->literal()) {
        ch_->diagnostic(363);
        r.format_letter = ' ';
        if (ch_->literal()) skip_to_keyword();
        return;
    }
    // Row count - 1 tells where the delimiters go: a single one is put in place 2, two in places 0
    // and 2. Places not listed keep the default of the standard.
    static constexpr int kPlaces[4][4] = {{2}, {0, 2}, {0, 2, 3}, {0, 1, 2, 3}};
    for (int i = 0; i < count; ++i) r.format_delimiters[kPlaces[count - 1][i]] = noted[i];
    // Defaults are compared too: X12 with DELIMITED BY NEWLINE alone puts a newline in place 2
    // beside the default newline in place 0, which gives 362.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (r.format_delimiters[i] != ' ' && r.format_delimiters[i] == r.format_delimiters[j]) {
                ch_->diagnostic(362);
                return;
            }
}

// ---- STYLE -----------------------------------------------------------------------

// The STYLE analysis of FD, RD and entries: style names and an optional
// condition into a style table entry. Returns its number (0 = none made).
int ReportAnalysis::style_clause(int found) {
    // Writes the names as one item ended by "?", then reads the condition, and appends the entry
    // last, when the record is complete. `found` is the number of an earlier STYLE of the same
    // owner and serves the duplicate message alone.
    ch_->look();
    if (ch_->is("IS")) ch_->take(1);
    extension_check("STYLE", false);
    if (found != 0) duplicate("STYLE");
    StyleRecord& s = tcb_->styles.record;
    std::memset(&s, 0, sizeof s);
    s.condition_kind = '0';
    ch_->line_kind(0);
    ch_->append_template("");
    s.style_names.set(static_cast<int32_t>(ch_->new_item()));
    int count = 0;
    for (long guard = 0; guard < 10000; ++guard) {
        classify();
        // The list also stops at a word that fd_word knows, as such a word would otherwise pass
        // for a style name. copy(1) both writes the name and moves past it, so no consume() is
        // needed.
        if (code_ != code::kUserWord || fd_word(token_)) break;
        ++count;
        ch_->copy(1);
    }
    if (count == 0) diagnostic_with(21, "STYLE");
    ch_->append_template("?");
    s.name_count.set(static_cast<int16_t>(count));
    if (code_ == 14) {
        // Kind '1' applies the style when the condition holds, '2' when it does not. ABSENT and
        // UNLESS each reverse the sense, so ABSENT WHEN gives '2' and ABSENT UNLESS gives '1'
        // again.
        char kind = '1';
        bool absent = token_ == "ABSENT";
        bool present = token_ == "PRESENT";
        consume();
        uint32_t kept = ch_->position();
        if (absent) {
            ch_->diagnostic(99);
            kind = '2';
        } else if (present) {
            ch_->diagnostic(98);
        }
        std::string word = token_;
        if (absent || present) {
            ch_->take(1);
            word = std::string(ch_->text());
        }
        if (word == "UNLESS") {
            kind = kind == '1' ? '2' : '1';
        } else if (word != "WHEN") {
            // Neither WHEN nor UNLESS follows: WHEN is reported as missing and then assumed, and
            // the word just read goes back to become the start of the condition.
            ch_->set_position(kept);
            diagnostic_with(9, "WHEN");
        }
        // On failure `condition` stays 0 from the memset, and the style names are kept without it.
        if (!scan_condition()) {
            condition_diagnostic();
            skip_to_keyword();
        } else {
            s.condition.set(static_cast<int32_t>(write_operand()));
        }
        s.condition_kind = kind;
    }
    // Without names no entry is appended, but the condition has been read by now, so its words do
    // not reach the caller as stray text.
    if (count == 0) return 0;
    table(tcb_->styles, ybtab::kAppend);
    return tcb_->styles.header.current.get();
}

}  // namespace ybrw::analysis
