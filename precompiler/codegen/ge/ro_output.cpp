// Handing a filled line image to the report file: the width check, the move
// into the file's record and the print procedure, the handler call, the
// repeated-group routine, the line-wrap loop; the positioning output of a
// group or line that prints nothing; the clearing of a line's fields; and
// the direct record write of an entry outside any line.
#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {
namespace {

// A file run by its handler routine: device kind "0" with a handler call
// text. A device kind "0" file without one prints like any other file.
bool handler_file(const ReportFileRecord& f) { return f.print_mode == '0' && f.print_call_text.get() != 0; }

}  // namespace

void ReportProcedures::print_line() {
    LineRecord& ln = line();
    const ReportRecord& rr = report();
    const bool repeated_set = group().repeated_width.get() != 0;
    const bool counted = ln.counted_fields != '0';
    const bool counted_region = counted && ln.region_kind != '0';
    const char device = file().print_mode;
    auto rfct = [&] {
        if (counted_region && file().print_call_text.get() != 0) ch.area_b("MOVE %UFCT TO %RFCT");
    };
    if (ln.highest_column.get() > rr.line_limit.get() && g.column_mode && g.line_number_index <= 1) {
        ch.area_b("IF COLUMN-COUNTER");
        if (counted) ch.more(" + %UFCT");
        ch.more(" > ");
        ch.emit_number(rr.line_limit.get());
        // A WRAP line's text goes on at %UECN: its parts pass the limit
        // only when that column does (COLUMN-COUNTER holds the unwrapped
        // end here).
        if (ln.wrap_step.get() != 0) {
            ch.area_b(" AND %UECN > ");
            ch.emit_number(rr.line_limit.get());
        }
        ch.more(" MOVE 2 TO %RERR.");
    }
    bool printed = false;
    if (g.line_right_end == 0) {
        if ((group().group_type.get() > 5 && g.previous_line_level != 0) || repeated_set || device == '5')
            positioning_output();
    } else {
        ++g.printed_lines;
        printed = true;
        if (ln.wrap_step.get() != 0) {
            ch.area_b("MOVE 1 TO %UCID.");
            ch.area_a("%U");
            ch.emit_number(lines.current());
            ch.more("OV.");
            ch.define_letter('Y', "%XLWRP");
            support_call(ch, state, tcb);
            if (opt.routine_list != '0') {
                ch.define_letter('Y', "%XCHMV");
                record_routine(ch, state);
                ch.define_letter('Y', "%XVARF");
                record_routine(ch, state);
            }
            ch.more(" %UCCA %UOVA %UZRO ");
            field_image_name();
            ch.more(" %RRCA");
            ch.area_b("IF %UCID = 1");
        }
        if (repeated_set) {
            if (g.column_mode) {
                column_size();
                ch.more("%RLSZ");
                rfct();
            }
            repeated_group_call();
            line_image_name();
        } else if (!handler_file(file())) {
            if (ln.merge_state == '1' || ln.merge_state == '2') {
                if (ln.merge_state == '1') g.first_line_entry = g.line_entry;
                printed = false;
            } else {
                if (g.column_mode && rr.report_mode != '0') {
                    column_size();
                    // A wrapping line prints inside IF %UCID = 1, which a
                    // period here would end: the print and the jump back
                    // for the next part would then run every time.
                    ch.more(ln.wrap_step.get() != 0 ? "%UBYC" : "%UBYC.");
                    rfct();
                }
                if (ln.direct_print == '0') {
                    ch.area_b("MOVE ");
                    line_source();
                    record_target();
                    if (rr.report_mode != '0' && ln.repetition_fit == '1' && !g.column_mode) record_past_byte_count();
                }
                ch.area_b("PERFORM %R");
                ch.more(ln.direct_print == '0' ? "L THRU %RLX" : "S");
            }
        } else {
            if (g.column_mode) {
                column_size();
                ch.more("%RLSZ");
                rfct();
            }
            handler_call();
            ch.more(" ");
            line_image_name();
        }
        if (printed) {
            if (ln.wrap_step.get() != 0) {
                ch.area_b("GO TO %U");
                ch.emit_number(lines.current());
                ch.more("OV");
            }
            ch.more(".");
            if (g.pending_advance != 0) {
                ch.area_b("ADD ");
                ch.emit_number(g.pending_advance);
                ch.more(" TO %RPSN");
                advance_by(g.pending_advance);
                g.pending_advance = 0;
            }
        }
    }
    // A line with a record of its own is cleared the same way when it was
    // handed to a handler or to the repeated-group routine.
    if (ln.run_time_flag != '0' && (device != '0' || (printed && (repeated_set || handler_file(file())))) &&
        ln.direct_print == '0' && ln.line_data_width.get() > 0) {
        ch.area_b("MOVE SPACES TO ");
        if (g.line_image_name != 0) {
            record_item(g.line_image_name);
        } else {
            ch.more(ln.line_record_flag != '0' ? "%UFDL" : "%UFD");
            ch.emit_number(g.line_entry);
        }
        ch.more(".");
    }
    // The common line buffer is cleared after %RS prints it; a line handed
    // from it to a handler or to the repeated-group routine is cleared here,
    // so that the next line over the buffer starts blank.
    if (printed && ln.direct_print != '0' && (repeated_set || handler_file(file()))) ch.area_b("MOVE SPACES TO %UCRC.");
    // The uncounted bytes (printer codes, shift bytes) belong to the line
    // just handed over; a line placed by the column counter adds them up as
    // well, so the next line starts from none.
    if (counted_region || g.column_mode) ch.area_b("MOVE 0 TO %UFCT.");
    g.codes_counted = false;
    if (ln.variable_line == '0') g.first_line_done = true;
    if (g.line_number_index >= g.line_number_count) {
        g.previous_line_level = g.line_level;
        g.line_level = 0;
        clear_line_record();
        g.line_value = 0;
        g.line_number_kind = '0';
    }
    g.capture_played = false;
}

// A group or line that prints nothing still advances the report.
void ReportProcedures::positioning_output() {
    if (group().repeated_width.get() != 0) {
        ch.area_b("MOVE 0 TO %UTMP");
        repeated_group_call();
        ch.more("%UTMP.");
        return;
    }
    if (handler_file(file())) {
        ch.area_b("MOVE 0 TO %UTMP");
        handler_call();
        ch.more(" %UTMP.");
        return;
    }
    if (file().print_mode == '5') positioning_call();
    if (report().report_mode != '0') {
        ch.area_b("MOVE ");
        ch.emit_number(file().smallest_record_length.get());
        ch.more(" TO %UBYC");
    }
    if (file().print_mode != '1') {
        ch.area_b("MOVE SPACES");
        record_target();
    }
    ch.more(" PERFORM %RL THRU %RLX.");
}

// The image the field routines place into: the line's data without the
// record header that the writing routines get: the common line buffer's data
// (%UCRC) rather than %UCLD, a line record's data (%UFDL<n>, or the line's own
// name) rather than %UFD<n> when it carries the header.
void ReportProcedures::field_image_name() {
    if (line().direct_print != '0')
        ch.more("%UCRC");
    else if (line().line_record_flag != '0')
        line_source();
    else
        line_image_name();
}

void ReportProcedures::line_image_name() {
    if (line().direct_print != '0') {
        ch.more("%UCLD");
        return;
    }
    ch.more("%UFD");
    ch.emit_number(g.line_entry);
    if (line().repeat_by_occurrence != '0' && g.line_number_index > 1) {
        ch.more("J");
        ch.emit_number(g.line_number_index);
    }
}

void ReportProcedures::line_source() {
    if (line().merge_state == '3') {
        ch.more("%UMLN");
        ch.emit_number(g.first_line_entry);
    } else if (line().repeat_by_occurrence != '0' && g.line_number_index > 1) {
        ch.more("%UFDL");
        ch.emit_number(g.line_entry);
        ch.more("J");
        ch.emit_number(g.line_number_index);
    } else if (g.line_image_name == 0) {
        ch.more("%UFDL");
        ch.emit_number(g.line_entry);
    } else {
        record_item(g.line_image_name);
    }
}

// A data-name of the current line's record (the line's own name or one of
// its fields), qualified by the record that holds the line: the user's names
// need not be unique (two reports of one layout name their items alike, and
// the program's own data may use them too), the generated record names are.
// Lines over the common buffer hold no named items.
void ReportProcedures::record_item(int32_t name) {
    ch.item(name);
    const LineRecord& ln = line();
    if (ln.direct_print != '0' || g.line_entry == 0) return;
    if (ln.merge_state == '0') {
        ch.more(" IN %UFD");
        ch.emit_number(g.line_entry);
    } else if (g.merge_head != 0) {
        ch.more(" IN %UMLN");
        ch.emit_number(g.merge_head);
    }
}

// The line's size in record bytes: its codes counted in %UFCT take bytes
// beyond the columns, on a line with counted fields and on any line whose
// fields the column counter placed after codes.
void ReportProcedures::column_size() {
    ch.area_b(line().counted_fields != '0' || g.codes_counted ? "ADD COLUMN-COUNTER %UFCT GIVING "
                                                               : "MOVE COLUMN-COUNTER TO ");
}

void ReportProcedures::record_target() {
    ch.more(" TO %U");
    ch.emit_number(files.current());
    ch.more(file().code_width.get() > 0 || file().print_mode == '5' ? "DAT" : "REC");
}

// The record is written whole, so the bytes the byte count leaves out (a
// preset last field absent by its condition) are blanked in it.
void ReportProcedures::record_past_byte_count() {
    ch.area_b("IF %UBYC < ");
    ch.emit_number(line().line_data_width.get());
    ch.more(" MOVE SPACES");
    record_target();
    ch.more(" (%UBYC + 1:) END-IF");
}

// The file's handler call text, the file name and the report's control area.
void ReportProcedures::handler_call() {
    ch.area_b("");
    ch.stored(file().print_call_text.get());
    std::string name(file().file_name.view());
    name.erase(name.find_last_not_of(' ') + 1);
    ch.append_word(name);
    ch.more(" %RRCA");
    tcb.support_routine_used = '1';
}

void ReportProcedures::repeated_group_call() {
    ch.define_letter('Y', "%XRELA");
    support_call(ch, state, tcb);
    ch.more(" %RRCR %RREB ");
}

// MOVE SPACES TO the fields of the line that may be left out, before it is filled.
void ReportProcedures::clear_fields() {
    const int16_t line_entry = entry_number();
    const int16_t line_level = entry().level.get();
    const LineRecord ln = line();
    bool written = false;
    int16_t n = entry().next_level.get() > line_level ? entry().next_entry.get() : int16_t(0);
    for (int guard = 0; n != 0 && guard < entries.count(); ++guard) {
        EntryRecord& e = entries.read(n);
        if (e.repetition_entry.get() != 0)
            repetitions.read(e.repetition_entry.get());
        else
            clear_repetition_record();
        const bool elementary_entry = e.next_level.get() <= e.level.get();
        // An entry with neither picture nor content has no field in the
        // line's record (it prints blanks): nothing to clear.
        const bool fieldless = elementary_entry && e.picture.get() <= 1 && e.content_kind == '0';
        const bool takes_part =
            !fieldless && e.fixed_offset.get() != 0 && e.longest_literal.get() != 0 &&
            !(e.last_in_line != '0' && ln.repetition_fit != '0') &&
            ((e.condition_kind != '0' && e.condition_kind != '8') || repetition().depending_kind != '0' ||
             (e.run_time_width != '0' && e.variable_size != '0'));
        if (takes_part) {
            if (!written) ch.area_b("MOVE SPACES TO");
            written = true;
            if ((elementary_entry || repetition().occurs_maximum.get() != 0) && e.run_time_width == '0') {
                ch.more(" %UGFD");
                ch.emit_number(n);
            } else if (e.data_name.get() == 0) {
                ch.more(" %UFD");
                ch.emit_number(n);
            } else {
                ch.more(" ");
                record_item(e.data_name.get());
            }
        }
        if (e.next_level.get() <= line_level) break;
        n = e.next_entry.get();
    }
    ch.define_number('S', line_entry);
    EntryRecord& back = entries.read(line_entry);
    if (back.repetition_entry.get() != 0)
        repetitions.read(back.repetition_entry.get());
    else
        clear_repetition_record();
    if (written)
        ch.more(".");
    else
        ch.diagnostic_at(988, uint32_t(back.entry_line.get()));
}

// An entry reached while no line number is in force is written as a record of
// its own. Its presence condition governs every statement of the write.
void ReportProcedures::direct_record_write() {
    EntryRecord& e = entry();
    const bool conditional = e.condition_kind != '0';
    if (conditional) condition_test(e.condition_kind, e.condition.get(), kind_inverts(e.condition_kind, e.condition.get()), 0);
    if (!handler_file(file())) {
        if (report().report_mode != '0') {
            ch.area_b("MOVE ");
            ch.emit_number(e.fixed_offset.get());
            ch.more(" TO %UBYC");
        }
        ch.area_b("MOVE %UFDL");
        ch.emit_number(entry_number());
        record_target();
        ch.area_b("WRITE %U");
        ch.emit_number(files.current());
        ch.more("REC AFTER 0");
    } else {
        handler_call();
        ch.more(" %UFD");
        ch.emit_number(entry_number());
    }
    if (conditional)
        ch.area_b("END-IF.");
    else
        ch.more(".");
}

}  // namespace ybrw::codegen::ro
