// The report words that stand for data (LINE-COUNTER, PAGE-COUNTER,
// PRINT-SWITCH: the generated items R--<n>LCT, R--<n>PCT, R--PSW), SUPPRESS
// outside a USE BEFORE REPORTING section, and SET PAGE/LINE/COLUMN, which
// becomes MOVE, ADD or SUBTRACT on the generated items.
#include <string>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

namespace {

enum Register { kPage = 1, kLine = 2, kColumn = 3 };
enum Action { kHold = 1, kRelease, kUp, kDown, kLeft, kRight, kToValue, kToFirstDetail };

// The operand's leading digits (after an optional "-"), kept wide so that a
// value beyond 16 bits is seen as such; `numeric` false when anything but
// digits follows.
struct OperandValue {
    long long value = 0;
    bool numeric = true;
};

OperandValue parse_operand(const std::string& word) {
    OperandValue v;
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) i = 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        if (v.value < 1000000000LL) v.value = v.value * 10 + (word[i] - '0');
    if (i != word.size() || word.size() == size_t(negative ? 1 : 0)) v.numeric = false;
    if (negative) v.value = -v.value;
    return v;
}

}  // namespace

// The report a register reference names: "IN"/"OF" and its name, else the
// program's first report (diagnostic 127 when the program has more).
void StatementRewriting::counter_register(bool line_counter) {
    int16_t n = report_number_of_program_first();
    const uint32_t kept_line = line();
    const std::string next = look();
    if (next == "IN" || next == "OF") {
        take(2);
        const int16_t found = report_lookup();
        if (found != 0)
            n = found;
        else
            diagnostic(128);
    } else if (reports.count() < n) {
        // No report of this program (nor a GLOBAL one): the generated item
        // would be declared nowhere.
        diagnostic(131);
    } else if (reports.count() > n) {
        set_line(kept_line);
        diagnostic_with(127, line_counter ? "LINE-COUNTER" : "PAGE-COUNTER", table_name(reports.read(n).report_name));
    }
    set_line(kept_line);
    ch.more(" %U" + std::to_string(n) + (line_counter ? "LCT" : "PCT"));
}

void StatementRewriting::print_switch() {
    if (sw(st::kFlaggingLevel) > '0') diagnostic_with(191, "PRINT-SWITCH", "IBM");
    ch.more(" %UPSW");
}

void StatementRewriting::suppress() {
    diagnostic(134);
    if (look() == "PRINTING") take();
}

void StatementRewriting::set_statement() {
    Register reg;
    const std::string first = look();
    if (first == "PAGE") {
        reg = kPage;
    } else if (first == "LINE") {
        reg = kLine;
    } else if (first == "COL" || first == "COLUMN") {
        reg = kColumn;
    } else {
        // An ordinary SET statement: the SET word goes out as written.
        ch.set_handle_field(statement_handle);
        copy();
        output = true;
        return;
    }
    ch.set_line_kind(lk::kAreaB);
    std::string word = skip();
    if (reg == kPage && word == "STATUS") word = skip();
    if (sw(st::kFlaggingLevel) > '0') diagnostic_with(191, "SET PAGE/LINE/COLUMN", "ZEL");

    bool failed = false;
    bool global = false;
    int16_t n = 0;
    if (word == "IN" || word == "OF") {
        take(2);
        n = report_lookup();
        global = global_report != 0;
        if (n == 0) {
            diagnostic(128);
            failed = true;
        }
    } else if (use_report != 0 && reports.count() > report_number_of_program_first()) {
        n = use_report;
    } else {
        n = report_number_of_program_first();
        if (reports.count() < n) {
            diagnostic(131);
            failed = true;
        } else {
            reports.read(n);
            if (reports.count() > n) diagnostic_with(127, "SET " + first, table_name(reports.rec().report_name));
        }
    }
    if (!failed) {
        ReportRecord& r = reports.read(n);
        // A GLOBAL report's file is its container's, not in this program's table.
        if (!global && r.file_entry.get() != 0 && files.read(r.file_entry.get()).page_buffer_kind == '0') {
            diagnostic(282);
            failed = true;
        }
    }

    Action action = kToValue;
    if (!failed) {
        word = look();
        if (word == "UP" || word == "DOWN" || word == "LEFT" || word == "RIGHT") {
            action = word == "UP" ? kUp : word == "DOWN" ? kDown : word == "LEFT" ? kLeft : kRight;
            if (skip() == "BY") skip();
        } else if (word == "TO") {
            word = skip();
            if (word == "HOLD" || word == "RELEASE") {
                action = word == "HOLD" ? kHold : kRelease;
                take();
            } else if (word == "FIRST") {
                action = kToFirstDetail;
                word = skip();
                if (word == "DETAIL" || word == "DE")
                    take();
                else
                    diagnostic_with(9, "DETAIL");
            }
        } else {
            diagnostic(281);
            failed = true;
        }
    }
    const bool page_action = action == kHold || action == kRelease;
    if (!failed && (reg == kPage) != page_action) {
        diagnostic(281);
        failed = true;
    }

    int32_t work = tcb.sum_operand_text.get();
    if (!failed && action >= kUp && action <= kToValue) {
        const std::string operand = look();
        const OperandValue v = parse_operand(operand);
        const ReportRecord& r = reports.rec();
        if (operand.empty() || token_mark() == '2') {
            diagnostic(281);
            failed = true;
        } else if (v.numeric && (v.value <= 0 || (reg == kLine && v.value > r.page_limit.get()) ||
                                 (reg == kColumn && v.value > r.line_limit.get()))) {
            diagnostic(283);
            failed = true;
        } else {
            work = ch.begin_capture(work);
            copy();
            const std::string after = look();
            if (after == "IN" || after == "OF") copy(2);
            if (look() == "(") {
                for (int guard = 0; guard < 200; ++guard) {
                    const std::string w = look();
                    if (w.empty() || w == ".") {
                        failed = true;
                        break;
                    }
                    copy();
                    if (w == ")") break;
                }
            }
            work = ch.end_capture();
            if (failed) diagnostic(281);
        }
    } else if (!failed && action == kToFirstDetail) {
        const int16_t first_detail = reports.rec().first_detail.get();
        work = ch.begin_capture(work);
        ch.emit_number(first_detail == 0 ? 1 : first_detail);
        work = ch.end_capture();
    }

    if (failed) {
        key_operation(ybstb::kPassOver, &state.verbs);
    } else {
        const std::string number = std::to_string(n);
        const std::string item = "%U" + number + (reg == kLine ? "LCT" : "");
        auto with_operand = [&](const std::string& head, const std::string& tail) {
            out(head);
            ch.write_text(work);
            ch.more(tail);
        };
        const std::string target = reg == kLine ? item : std::string("COLUMN-OFFSET IN ");
        const bool column = reg == kColumn;
        switch (action) {
            case kHold: out("MOVE %QH%Q TO %U" + number + "HLD"); break;
            case kRelease: out("MOVE SPACE TO %U" + number + "HLD"); break;
            case kUp:
                if (!column) {
                    // A line above the page's first is refused at run time
                    // (error 5): the line counter stays where it is.
                    with_operand("IF ", " NOT < " + item + " MOVE 5 TO %U" + number + "ERR ELSE SUBTRACT ");
                    ch.write_text(work);
                    ch.more(" FROM " + item + " END-IF");
                    break;
                }
                [[fallthrough]];
            case kLeft: with_operand("SUBTRACT ", " FROM " + target); break;
            case kDown:
            case kRight: with_operand("ADD ", " TO " + target); break;
            case kToValue:
            case kToFirstDetail:
                if (column) {
                    with_operand("MOVE ", " TO " + target);
                } else {
                    with_operand("MOVE ", " TO %U" + number + "ABL");
                    ch.more(" SUBTRACT 1 FROM %U" + number + "ABL GIVING %U" + number + "LCT");
                }
                break;
        }
        if (column) ch.append_joined(table_name(reports.rec().report_name));
        ch.more(" ");
    }
    tcb.sum_operand_text.set(work);
    ch.set_number(work);
    ch.call(ybstm::kRelease);
}

}  // namespace ybrw::codegen::rr
