// The DECLARATIVES taken apart: USE BEFORE REPORTING sections (with the plain
// sections after them) are moved into the deferred statements text, which the
// general procedures write after the generated procedures; their names are
// recorded in the group table so that the group procedures perform them.
// Other sections stay, under the DECLARATIVES header, which is dropped when no
// section stays. USE AFTER EXCEPTION sections are checked against the report
// files run by a handler.
#include <cstring>
#include <string>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

// The current word is DECLARATIVES.
void StatementRewriting::declaratives() {
    int32_t header_pending = ch.handle_field();
    ch.set_line_kind(lk::kAreaB);
    if (skip() == ".") take();
    const bool capture_other = sw(st::kSecondComponent) >= '2' || sw(st::kSpComponent) == '1';
    read_section_header();
    for (int guard = 0; !declaratives_end && guard < 100000; ++guard) {
        if (section_kind != '1') {
            if (capture_other) set_handle_at(st::kSpCaptureText, ch.begin_capture(handle_at(st::kSpCaptureText)));
            for (int inner = 0; !declaratives_end && section_kind != '1' && inner < 100000; ++inner) {
                if (header_pending != 0) {
                    // The header is copied from where it stands; reading goes
                    // on at this section, so that the USE BEFORE REPORTING
                    // sections moved before it are not read (and kept) again.
                    const int32_t at_section = ch.handle_field();
                    ch.set_handle_field(header_pending);
                    header_pending = 0;
                    declaratives_written = true;
                    ch.set_line_kind(lk::kAreaB);
                    ch.call(ybstm::kCopyAndLook);
                    if (look() == ".") copy();
                    ch.set_handle_field(at_section);
                    look();
                }
                section_kind = '0';
                use_report = report_number_of_program_first();
                section_body();
                read_section_header();
            }
            if (capture_other) set_handle_at(st::kSpCaptureText, ch.end_capture());
        } else {
            const size_t text = sw(st::kSpComponent) == '1' ? st::kSpDeclarativesText : st::kDeferredStatements;
            set_handle_at(text, ch.begin_capture(handle_at(text)));
            // The plain sections after it move with it and name its report.
            const int16_t report = use_report;
            for (int inner = 0; inner < 100000; ++inner) {
                use_report = report;
                section_body();
                read_section_header();
                if (section_kind != '0' || declaratives_end) break;
            }
            set_handle_at(text, ch.end_capture());
        }
    }
    use_report = 0;
    if (source_state() == '3' && ch.token_length() == 0) return;
    if (header_pending != 0) {
        // Every section moved: END DECLARATIVES goes with the header.
        take();
        ch.set_line_kind(lk::kAreaB);
        if (skip() == ".") take();
        return;
    }
    if (capture_other) set_handle_at(st::kSpCaptureText, ch.begin_capture(handle_at(st::kSpCaptureText)));
    copy();
    ch.set_line_kind(lk::kAreaB);
    ch.call(ybstm::kCopyAndLook);
    if (look() == ".") copy();
    if (capture_other) set_handle_at(st::kSpCaptureText, ch.end_capture());
}

// Reads the next section header and leaves the read position at its name.
void StatementRewriting::read_section_header() {
    section_kind = '0';
    global_use = false;
    declaratives_end = false;
    use_report = 0;
    const int32_t kept = ch.handle_field();
    ch.set_line_kind(0);
    ch.call(ybstm::kTake);
    const std::string name = ch.token_length() == 0 ? std::string() : ch.text();
    if (name.empty()) {
        if (sw(st::kSecondComponent) < '2') diagnostic(7);
        declaratives_end = true;
        ch.set_handle_field(kept);
        return;
    }
    tcb.generated_code_text.set(ch.begin_capture(tcb.generated_code_text.get()));
    ch.more(" ");
    section_name = 0;
    {
        int32_t next_item;
        std::memcpy(&next_item, reinterpret_cast<unsigned char*>(&common) + zeltq2rt::cb::kNewItem, 4);
        section_name = next_item;
    }
    copy();
    tcb.generated_code_text.set(ch.end_capture());
    std::string word = take();
    if (name == "END" && word == "DECLARATIVES") {
        declaratives_end = true;
    } else if (word == "SECTION") {
        ch.skip_through('.');
        if (take() == "USE") {
            section_kind = '2';
            word = take();
            if (word == "GLOBAL") {
                global_use = true;
                word = take();
            }
            if (word == "AFTER") {
                use_after_check();
            } else if (word == "BEFORE" && take() == "REPORTING") {
                section_kind = '1';
                const std::string group_name = take();
                if (global_use) {
                    assignments.clear_record();
                    assignments.rec().name.set(group_name);
                }
                const int16_t group = group_lookup();
                if (look() != "." || (group == 0 && !global_use)) {
                    diagnostic(135);
                } else {
                    if (group != 0) {
                        GroupRecord& g = groups.rec();
                        use_report = reports.current();
                        if (g.use_procedure_switch != '0') diagnostic(138);
                        g.use_procedure_name.set(section_name);
                        g.use_procedure_switch = '1';
                        groups.write_back();
                        ReportRecord& r = reports.rec();
                        const char fixed = r.page_heading_fixed, heading = r.ch_page;
                        if (g.group_type.get() == 4) r.page_heading_fixed = '0';
                        if (g.group_type.get() == 2 && g.control_level.get() < 0) r.ch_page = '2';
                        if (fixed != r.page_heading_fixed || heading != r.ch_page) reports.write_back();
                    }
                    if (global_use) {
                        // A DETAIL group of a containing program's GLOBAL
                        // report: that program's procedures were written
                        // before this one was read and perform no USE of
                        // this program, so the section would never run. The
                        // same holds for the container's groups of the other
                        // types, which the table does not hold, and in any
                        // contained program the section's request block
                        // would need an entry, which cobc allows only in an
                        // outermost program.
                        // A program without REPORT SECTION writes no
                        // GLOBAL request blocks, so a contained program's
                        // group linked to this section would call for a
                        // block no program holds.
                        if (state_i16(st::kNestingLevel) > 1 || (group == 0 && global_detail(group_name, "") != 0))
                            diagnostic(140);
                        else if (sw(st::kReportSection) == '0')
                            diagnostic(141);
                        if (group == 0) {
                            assignments.clear_record();
                            assignments.rec().name.set(group_name);
                        }
                        assignments.rec().global_kind.set(1);
                        assignments.rec().program_level.set(state_i16(st::kNestingLevel));
                        std::memcpy(&assignments.rec().target, &section_name, 4);
                        assignments.append();
                        tcb.use_global_switch = '2';
                    }
                }
            }
        }
    }
    ch.set_handle_field(kept);
    look();
}

// USE AFTER EXCEPTION/ERROR: not on output, and not on a report file that its
// handler runs.
void StatementRewriting::use_after_check() {
    std::string word = take();
    if (tcb.printer_routine_switch == '0') return;
    if (word == "STANDARD") word = take();
    if (word != "EXCEPTION" && word != "ERROR") return;
    if (take() != "PROCEDURE") return;
    word = take();
    if (word == "ON") word = take();
    if (word == "INPUT" || word == "I-O") return;
    if (word == "OUTPUT" || word == "EXTEND") {
        diagnostic(139);
        return;
    }
    for (int guard = 0; guard < 1000 && !word.empty() && word != "."; ++guard) {
        if (file_lookup() != 0 && files.rec().print_mode == '0') {
            diagnostic(139);
            return;
        }
        word = take();
    }
}

// The body of the section in hand, up to the next section header.
void StatementRewriting::section_body() {
    const int16_t report = use_report;
    copy_through('.');
    if (section_kind == '1') ch.skip_through('.');
    for (int guard = 0; guard < 10000000; ++guard) {
        ch.set_line_kind(lk::kAreaA);
        key_operation(ybstb::kCopyToKey, &state.report_verbs);
        if (token_class() == '1') {
            const int32_t kept = ch.handle_field();
            const std::string after = take(2);
            ch.set_handle_field(kept);
            look();
            if (after == "DECLARATIVES" || after == "SECTION") return;
            copy();
            continue;
        }
        if (source_state() == '3' && ch.token_length() == 0) return;
        if (section_kind == '0') {
            // A plain section passes unchanged but for the report's
            // registers and SUPPRESS, which name generated items here as
            // anywhere else (cobc knows no PAGE-COUNTER of these reports),
            // and GENERATE, INITIATE and TERMINATE, refused (136) as in a
            // USE section: no DECLARATIVES section performs the report's
            // procedures.
            const int16_t entry = state.report_verbs.header.current.get();
            const bool report_word = state.report_verbs.record.component_tag.bytes[0] == 'R' &&
                                     (entry == kPageCounter || entry == kLineCounter || entry == kPrintSwitch ||
                                      entry == kSuppress || entry == kGenerate || entry == kInitiate ||
                                      entry == kTerminate);
            if (report_word) {
                use_report = report;
                use_section_word(entry, look());
            } else {
                copy();
            }
            continue;
        }
        use_report = report;
        use_section_word(state.report_verbs.header.current.get(), look());
    }
}

// A report word inside a USE BEFORE REPORTING section (or a register or
// SUPPRESS in a plain section of the DECLARATIVES).
void StatementRewriting::use_section_word(int16_t entry, const std::string& word) {
    const char tag = state.report_verbs.record.component_tag.bytes[0];
    if (tag != 'R') {
        diagnostic_with(136, word);
        copy();
        return;
    }
    switch (entry) {
        case kGenerate:
        case kTerminate:
        case kInitiate:
            diagnostic_with(136, word);
            ch.area_b(" MOVE 0 TO %UTMP");
            take();
            key_operation(ybstb::kPassOver, &state.verbs);
            return;
        case kSet:
            output = false;
            ch.set_line_kind(lk::kAreaB);
            copy(0);
            statement_handle = ch.handle_field();
            take();
            set_statement();
            if (!output) placeholder();
            return;
        case kOpen:
        case kClose:
            copy();
            return;
        default:
            break;
    }
    ch.set_line_kind(lk::kAreaB);
    copy(0);
    if (entry == kSuppress) {
        ch.set_line_kind(lk::kAreaB);
        // PRINTING may be left out; any other word there is no statement.
        const std::string next = skip();
        if (next == "PRINTING") take();
        else if (!next.empty() && next != "." && token_class() != '1' && !is_verb(next)) diagnostic_with(9, "PRINTING");
        if (sw(st::kFlaggingLevel) == '3') diagnostic_with(193, "SUPPRESS");
        ch.area_b("MOVE 1 TO %UPSW");
    } else if (entry == kPrintSwitch) {
        print_switch();
        take();
    } else if (entry == kPageCounter || entry == kLineCounter) {
        const std::string next = skip();
        int16_t n = use_report;
        if (next == "IN" || next == "OF") {
            take(2);
            n = report_lookup();
            if (n == 0) diagnostic(128);
        } else if (n == 0 || n < report_number_of_program_first() || n > reports.count()) {
            // No report of this program to count for (a USE GLOBAL section
            // of a group it does not hold): refused as outside the
            // DECLARATIVES, not written as a counter no program declares.
            diagnostic(131);
            return;
        } else if (sw(st::kFlaggingLevel) > '0' && reports.count() > 1) {
            diagnostic_with(191, "UNQUAL. PAGE/LINE-COUNTER", "ZEL");
        }
        ch.more(" %U" + std::to_string(n) + (entry == kLineCounter ? "LCT" : "PCT"));
    } else {
        copy();
    }
}

}  // namespace ybrw::codegen::rr
