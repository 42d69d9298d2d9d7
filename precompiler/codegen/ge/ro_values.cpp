// The statement that fills a report item's print field: MOVE, ADD ...
// ROUNDED, COMPUTE with its ON SIZE ERROR action, the printing of a SUM
// counter with its overflow test, the choice of a value by the occurrence
// index (GO TO ... DEPENDING ON over generated paragraphs), the subscripts of
// repeated items and multiple control footings, and FUNCTION calls.
#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

void ReportProcedures::value() {
    EntryRecord& e = entry();
    if (e.content_kind != '4' && e.content_kind != '5') {
        g.copy_adjust = e.occurrence_copy != '0' && repetition().counter_name.get() != 0;
        value_statement(e.content_kind, e.content.get());
        g.copy_adjust = false;
        return;
    }
    const int32_t before = e.content.get() & 0xFFFF;
    const int32_t count = (e.content.get() >> 16) & 0xFFFF;
    const int depth = std::min(g.occurrence_depth, kStackLevels);
    int32_t v = count;
    int left = depth;
    while (v != 1 && left > 0) {
        if (g.depth_counts[size_t(left)] != 0) v /= g.depth_counts[size_t(left)];
        --left;
    }
    const int used = depth - left;
    if (used > 1) {
        ch.area_b("COMPUTE %UTMP = ");
        ch.item(g.subscripts[size_t(depth)]);
        int32_t multiplier = 1, constant = 0;
        for (int d = depth - 1; d > depth - used; --d) {
            multiplier *= g.depth_counts[size_t(d + 1)];
            ch.more(" + (");
            ch.item(g.subscripts[size_t(d)]);
            ch.more(" * ");
            ch.emit_number(multiplier);
            ch.more(")");
            constant += multiplier;
        }
        ch.more(" - ");
        ch.emit_number(constant);
    }
    ch.area_b("GO TO");
    for (int32_t k = 1; k <= count; ++k) {
        ch.more(" %U");
        ch.emit_number(before + k);
        ch.more("Q");
    }
    ch.more(" DEPENDING ON ");
    if (used == 1 && depth > 0)
        ch.item(g.subscripts[size_t(depth)]);
    else
        ch.more("%UTMP");
    ch.more(".");
    for (int32_t k = 1; k <= count; ++k) {
        ch.area_a("%U");
        ch.emit_number(before + k);
        ch.more("Q.");
        const PositionRecord element = values.read(int16_t(before + k));
        if (element.value.get() != 0) {
            if (entry().variable_size != '0' && entry().picture.get() == 0) {
                ch.fetch_at(element.value.get());
                entry().longest_literal.set(ch.item_length());
            }
            value_statement(element.kind, element.value.get());
        }
        if (k < count) {
            ch.area_b("GO TO %U");
            ch.emit_number(before);
            ch.more("QX.");
        }
    }
    ch.area_a("%U");
    ch.emit_number(before);
    ch.more("QX.");
}

void ReportProcedures::value_statement(char kind, int32_t operand) {
    EntryRecord& e = entry();
    const ReportRecord& rr = report();
    if (kind == '9') {
        function_call();
    } else if (kind == '7' && e.value_form != '0') {
        ch.area_b("COMPUTE ");
        target();
        if (e.rounded != '0') ch.more(" ROUNDED");
        ch.more(" = ");
        source(operand);
        if (rr.overflow_option != '0') {
            ch.area_b(" ON SIZE ERROR");
            if (rr.overflow_option == '1')
                ch.more(" MOVE 10 TO %RERR");
            else
                size_error_action(rr.overflow_option, rr.overflow_literal.get());
        }
    } else if (kind == '3') {
        if (e.column.get() == 0) return;
        const bool subscripted = g.occurrence_depth != 0 || group().cf_controls.get() != 0;
        if (rr.sum_overflow_option >= '3' && e.sum_link.get() != 0) {
            ch.area_b("IF %U%ISOI");
            if (subscripted) subscripts_for(g.occurrence_depth);
            ch.more(" NOT = 0 ");
            ch.area_b(" MOVE 0 TO %U%ISOI");
            if (subscripted) subscripts_for(g.occurrence_depth);
            size_error_action(rr.sum_overflow_option, rr.sum_overflow_literal.get());
            ch.more(" MOVE 0 TO %RSZE");
            ch.more(" ELSE");
        }
        ch.area_b(e.rounded != '0' ? "ADD " : "MOVE ");
        if (operand == 0) {
            ch.more("%U%ISUM");
        } else {
            ch.item(operand);
            ch.more(" IN ");
            ch.append_joined(rr.report_name.view());
        }
        source_line_of_entry();
        if (g.occurrence_depth != 0 || (e.occurrence_copy == '0' && group().cf_controls.get() != 0)) {
            g.force_subscripts = true;
            subscripts_for(g.occurrence_depth);
        }
        if (e.rounded != '0') {
            ch.more(" 0 GIVING ");
            target();
            ch.more(" ROUNDED");
        } else {
            ch.more(" TO ");
            target();
        }
    } else if (e.rounded != '0') {
        ch.area_b("ADD ");
        source(operand);
        ch.more(" 0 GIVING ");
        target();
        ch.more(" ROUNDED");
    } else {
        ch.area_b("MOVE ");
        const std::string bytes = e.display1 != '0' && !Channel::is_text_handle(operand)
                                      ? double_byte_literal_bytes(ch.fetch_at(operand))
                                      : std::string();
        if (bytes.empty()) {
            source(operand);
        } else {
            ch.more(bytes);
            source_line_of_entry();
        }
        ch.more(" TO ");
        target();
    }
    if (entry().run_time_width != '0') {
        ch.more(".");
        wrapped_field_call();
    } else if (entry().longest_literal.get() != 0 &&
               (entry().fixed_offset.get() == 0 || entry().variable_size != '0')) {
        ch.more(".");
        field_move();
    } else if ((entry().implicit_entry_kind != '0' || entry().display1 != '0') && line().region_kind != '0' &&
               !g.column_mode) {
        // Uncounted bytes of a fixed field: its codes, or the second bytes
        // of its double-byte characters, before the fields placed after it.
        ch.area_b("ADD ");
        ch.emit_number(entry().longest_literal.get());
        ch.more(" TO %UFCT");
        g.codes_counted = true;
    }
    ch.more(".");
}

// The source text. A name of the report's own that the text leaves
// unqualified gets its qualifier: reports of one layout name their counters
// and items alike (and the program's data may use the names too). A SUM
// counter is declared under the report's name, a named item of a print line
// in the record of its line. With counters kept per control number, the
// current group's counters are subscripted by %UCNO.
void ReportProcedures::source(int32_t operand) {
    operand_text(operand, tcb.control_number_flag != '0');
    source_line_of_entry();
}

// The report's own names: its named SUM counters and the named items of its
// print lines that keep their names in the report's data. The entry and line
// records in hand are left as they are.
void ReportProcedures::collect_own_names() {
    own_names_report = reports.current();
    own_names.clear();
    const int16_t entry_no = entries.current(), line_no = lines.current();
    const EntryRecord entry_kept = entries.rec();
    const LineRecord line_kept = lines.rec();
    for (int16_t s = int16_t(report().first_sum_number.get() + 1); s > 0 && s <= sums.count(); ++s) {
        const SumRecord sum = sums.read(s);
        if (sum.counter_report.get() != reports.current()) break;
        if (sum.dropped_name.get() != 0) own_names.push_back(OwnName{ch.fetch_at(sum.dropped_name.get()), s, 0, 0, true});
        if (sum.counter_name.get() == 0) continue;
        OwnName own{ch.fetch_at(sum.counter_name.get()), s, 0};
        if (sum.owner_number.get() == 0) {
            // A named item: qualified by its line's record, when it has one.
            int16_t n = sum.counter_number.get();
            if (n <= 0 || n > entries.count()) continue;
            const EntryRecord& item = entries.read(n);
            if (item.data_name.get() == 0) {
                // A repeated item keeps no name in its line's record: its
                // field there is named by its entry number (%UFD<n>, under
                // the occurrences), and the name stands for that field. An
                // item placed at run time has no field of its own.
                if (item.fixed_offset.get() == 0 || item.run_time_width != '0' || item.variable_size != '0')
                    own.field_entry = -1;
                else
                    own.field_entry = n;
                own_names.push_back(own);
                continue;
            }
            for (int guard = 0; guard < 64 && n > 0 && entries.rec().line_entry.get() == 0; ++guard) {
                n = entries.rec().parent_entry.get();
                if (n > 0 && n <= entries.count()) entries.read(n);
            }
            const int16_t line_link = n > 0 ? entries.rec().line_entry.get() : int16_t(0);
            if (line_link <= 0 || line_link > lines.count()) continue;
            const LineRecord& ln = lines.read(line_link);
            if (ln.direct_print != '0' || ln.merge_state != '0') continue;
            own.line_entry = n;
        }
        own_names.push_back(own);
    }
    entries.set_current(entry_no);
    entries.rec() = entry_kept;
    lines.set_current(line_no);
    lines.rec() = line_kept;
}

// The report's own name `token`, or nullptr.
const OwnName* ReportProcedures::own_name(const std::string& token) {
    if (own_names_report != reports.current()) collect_own_names();
    for (const OwnName& own : own_names)
        if (own.name == token) return &own;
    return nullptr;
}

void ReportProcedures::operand_text(int32_t operand, bool control_numbers) {
    bool names_own = false;
    if (!control_numbers) {
        // Most texts name nothing of the report's own: they are written whole.
        own_name("");
        if (!own_names.empty()) {
            ch.read_at(operand);
            for (int guard = 0; guard < 1000 && !names_own; ++guard) {
                const std::string token = ch.fetch();
                if (token.empty() || token == "?") break;
                names_own = own_name(token) != nullptr;
            }
            ch.end_read_at(operand);
        }
        if (!names_own) {
            ch.stored(operand);
            return;
        }
    }
    ch.read_at(operand);
    qualified_tokens(control_numbers);
    ch.end_read_at(operand);
}

// The tokens of the text being read up to its "?" mark (not taken), each
// unqualified name of the report's own followed by its qualifier; with
// `control_numbers`, counters kept per control number subscripted by %UCNO.
void ReportProcedures::qualified_tokens(bool control_numbers) {
    bool after_qualifier = false;
    for (int guard = 0; guard < 1000; ++guard) {
        const int32_t position = ch.handle_field();
        std::string token = ch.fetch();
        if (token.empty() || token == "?") {
            ch.set_handle_field(position);
            break;
        }
        ch.set_handle_field(position);
        const bool qualifier = after_qualifier;
        after_qualifier = token == "IN" || token == "OF";
        const OwnName* own = qualifier ? nullptr : own_name(token);
        ch.set_handle_field(position);
        if (own != nullptr && own->dropped) {
            // The name of a counter that totals at several places, dropped.
            ch.set_line(uint32_t(entry().entry_line.get()));
            ch.diagnostic(398, token);
            own = nullptr;
        }
        if (own != nullptr && own->field_entry < 0) {
            // An item placed on its line at run time has no field to name.
            ch.set_line(uint32_t(entry().entry_line.get()));
            ch.diagnostic(396, token);
            own = nullptr;
        }
        if (own != nullptr && own->field_entry != 0) {
            // The name written as the field's own generated name (unique in
            // the program, so its qualifiers are read over), with the
            // subscripts the text gives it.
            ch.fetch();
            for (int q = 0; q < 8; ++q) {
                const int32_t at = ch.handle_field();
                const std::string next = ch.fetch();
                if (next != "IN" && next != "OF") {
                    ch.set_handle_field(at);
                    break;
                }
                ch.fetch();
            }
            ch.more(" %UFD");
            ch.emit_number(own->field_entry);
            continue;
        }
        ch.set_line_kind(1);
        ch.call(ybstm::kCopy);
        if (qualifier) continue;
        int16_t counter = 0;
        if (own != nullptr) {
            if (own->line_entry == 0) counter = own->sum;
            const int32_t at = ch.handle_field();
            const std::string next = ch.fetch();
            ch.set_handle_field(at);
            if (next != "IN" && next != "OF") {
                if (own->line_entry == 0) {
                    ch.more(" IN ");
                    ch.append_joined(report().report_name.view());
                } else {
                    ch.more(" IN %UFD");
                    ch.emit_number(own->line_entry);
                }
            }
        }
        if (!control_numbers) continue;
        for (int16_t s = 1; counter == 0 && s <= sums.count(); ++s) {
            const SumRecord& sum = sums.read(s);
            if (sum.counter_name.get() != 0 && ch.fetch_at(sum.counter_name.get()) == token) counter = s;
        }
        if (counter == 0) continue;
        const SumRecord& sum = sums.read(counter);
        if (sum.function_count.get() == 0 || sum.extra_dimension_size.get() == 0) continue;
        if (sum.counter_group.get() != group_number()) {
            ch.diagnostic_at(160, uint32_t(entry().entry_line.get()));
            continue;
        }
        // IN / OF qualifiers stay with the name.
        for (int q = 0; q < 8; ++q) {
            const int32_t at = ch.handle_field();
            std::string next = ch.fetch();
            if (next == "IN" || next == "OF") {
                ch.set_handle_field(at);
                ch.set_line_kind(2);
                ch.call(ybstm::kCopy);
                continue;
            }
            ch.set_handle_field(at);
            if (next == "(") {
                ch.set_line_kind(1);
                ch.call(ybstm::kCopy);
                ch.more("%UCNO ");
            } else {
                ch.more(" (%UCNO)");
            }
            break;
        }
    }
}

// The print field of the entry.
void ReportProcedures::target() {
    const EntryRecord& e = entry();
    if (e.fixed_offset.get() != 0 && e.run_time_width == '0' && e.variable_size == '0') {
        if (e.data_name.get() != 0)
            record_item(e.data_name.get());
        else
            ch.more("%UFD%S");
        if (g.occurrence_depth != 0) subscripts_for(g.occurrence_depth, false);
        return;
    }
    const bool one_character = e.longest_literal.get() == 1 && e.occurrence_copy == '0' && e.content_kind != '4' &&
                               e.content_kind != '5' && e.run_time_width == '0' && e.value_form == '0' &&
                               e.display1 == '0';
    ch.more(one_character ? "%U0TFF" : "%U%STFF");
}

void ReportProcedures::size_error_action(char mode, int32_t literal) {
    ch.area_b(mode == '2' ? " STOP " : " MOVE ");
    ch.stored(literal);
    if (mode <= '2') return;
    ch.more(" TO ");
    if (mode == '3') {
        target();
        return;
    }
    const EntryRecord& e = entry();
    if (e.fixed_offset.get() != 0 && e.run_time_width == '0' && e.variable_size == '0') {
        ch.more("%UGFD%S");
        if (g.occurrence_depth != 0) subscripts_for(g.occurrence_depth, false);
    } else {
        ch.more("%U%STFA");
    }
}

// " (" subscripts ")" for the open occurrence levels 1 to depth, after the
// control number when the group serves several controls and the item is
// kept per control (a counter or its indicator; a print field is not).
void ReportProcedures::subscripts_for(int depth, bool control_number) {
    depth = std::min(depth, kStackLevels);
    int unsubscripted = g.force_subscripts ? 0 : g.unsubscripted;
    int last = depth;
    if (g.copy_adjust && !g.force_subscripts) {
        --last;
        unsubscripted = std::max(0, unsubscripted - 1);
    }
    bool any = false;
    auto open = [&] {
        ch.more(any ? " " : " (");
        any = true;
    };
    if (control_number && group().cf_controls.get() != 0) {
        open();
        ch.more("%UCNO");
    }
    for (int k = unsubscripted + 1; k <= last; ++k) {
        open();
        ch.item(g.subscripts[size_t(k)]);
    }
    if (any) ch.more(")");
    g.force_subscripts = false;
}

// CALL of a FUNCTION routine with its argument area, the item's field and
// the arguments.
void ReportProcedures::function_call() {
    const int16_t f = int16_t(entry().content.get());
    const FunctionClauseRecord call = function_calls.read(f);
    int arguments = 0;
    if (call.argument_count.get() != 0 || (opt.name_prefix == '0' && opt.target_compiler == '4'))
        argument_preparation(f, call, arguments);
    const std::string name = ch.fetch_at(call.function_text.get());
    ch.define_letter('H', name);
    // The user's routine: "R" + argument count + name, or "QJ" + name (also
    // for the target that would put "__" in front, which no program name can start with).
    if (opt.name_prefix != '0' || opt.target_compiler == '4') {
        ch.define_number('F', arguments);
        ch.define_letter('Y', "R%F%H");
    } else {
        ch.define_letter('Y', "QJ%H");
    }
    ch.area_b("%A %K%Y%K USING %U");
    ch.emit_number(f);
    ch.more("FCA");
    if (opt.routine_list != '0') record_routine(ch, state);
    tcb.support_routine_used = '1';
    if (entry().content_kind == '0') {
        ch.more(" %UTMP");
    } else if (call.result_field == '0') {
        ch.more(" ");
        target();
    } else {
        ch.more(" %U");
        ch.emit_number(f);
        ch.more("FIF");
    }
    // Each argument as the text holds it: the item itself or the generated
    // item that receives a literal or a computed value.
    own_name("");
    start_arguments(call);
    for (int guard = 0; guard < 256 && !next_argument().empty(); ++guard) {
        qualified_tokens(false);
        ch.skip_through('?');
    }
    ch.end_read_at(call.function_text.get());
    if (call.result_field != '0') {
        ch.area_b("MOVE %U");
        ch.emit_number(f);
        ch.more("FIF TO ");
        target();
    }
}

// Reading of a function text: its name, a "?" mark, then per argument its
// kind digit, the argument and a "?" mark; a second mark ends the text.
void ReportProcedures::start_arguments(const FunctionClauseRecord& call) {
    ch.read_at(call.function_text.get());
    ch.fetch();
    ch.skip_through('?');
}

// The kind digit of the next argument, "" after the last.
std::string ReportProcedures::next_argument() {
    const std::string kind = ch.fetch();
    return kind == "?" ? std::string() : kind;
}

// The lengths of the arguments before the call, and the computed arguments:
// each literal or expression argument has a generated item (kind "7" an
// expression, "1" a literal) that the function text names in its place.
// `arguments` counts all arguments; the k-th passes its length in
// %U<f>FCA<k>L.
void ReportProcedures::argument_preparation(int16_t f, const FunctionClauseRecord& call, int& arguments) {
    const bool by_routine = opt.target_compiler == '3' || opt.target_compiler == '4';
    own_name("");
    start_arguments(call);
    for (int guard = 0; guard < 256; ++guard) {
        const std::string kind = next_argument();
        if (kind.empty()) break;
        ++arguments;
        if (kind == "7") {
            computed_argument(ch.fetch());
        } else if (kind != "1") {
            ch.area_b(by_routine ? "%A %QTQ2GETL%Q USING" : "MOVE LENGTH OF");
            // The copy keeps the blank that stands before the argument in the text.
            qualified_tokens(false);
            if (!by_routine) ch.more(" TO");
            ch.more(" %U");
            ch.emit_number(f);
            ch.more("FCA");
            ch.emit_number(arguments);
            ch.more("L");
        }
        ch.skip_through('?');
    }
    ch.end_read_at(call.function_text.get());
}

// COMPUTE of the generated item `name` from the expression that the FUNCTION
// argument text holds for it (the name, its kind digit, the expression, "?").
void ReportProcedures::computed_argument(const std::string& name) {
    bool found = false;
    own_name("");
    ch.begin_read(tcb.function_argument_text.get());
    for (int search = 0; search < 1000; ++search) {
        const std::string held = ch.fetch();
        if (held.empty()) break;
        if (held == name) {
            ch.fetch();
            ch.area_b("COMPUTE ");
            ch.append_joined(name);
            ch.more(" =");
            // The expression keeps the blank that stands before it in the text.
            qualified_tokens(false);
            found = true;
            break;
        }
        ch.skip_through('?');
    }
    ch.end_read();
    if (!found) ch.diagnostic_at(992, uint32_t(entry().entry_line.get()));
}

}  // namespace ybrw::codegen::ro
