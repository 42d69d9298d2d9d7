// The statement rewriting phase's entry YBHCRR, its %-letters, the statement
// loop that copies the PROCEDURE DIVISION up to each report word, the operand
// reader that the report statements share, the statement end (placeholder
// statement, expected errors) and the program end that chooses the next phase.
#include <cstring>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

StatementRewriting::StatementRewriting(PhaseCommonBlock& c, PhaseStateBlock& s, TableControlBlock& t)
    : common(c),
      state(s),
      tcb(t),
      ch(c),
      reports(t.reports),
      groups(t.groups),
      files(t.report_files),
      assignments(t.assignments) {}

// --- channel calls -------------------------------------------------------

std::string StatementRewriting::look() {
    ch.call(ybstm::kLook);
    return ch.token_length() == 0 ? std::string() : ch.text();
}

std::string StatementRewriting::take(int16_t count) {
    ch.set_line_kind(count);
    ch.call(ybstm::kTake);
    return ch.token_length() == 0 ? std::string() : ch.text();
}

void StatementRewriting::copy(int16_t count) {
    ch.set_line_kind(count);
    ch.call(ybstm::kCopy);
}

std::string StatementRewriting::skip() {
    ch.call(ybstm::kSkip);
    return ch.token_length() == 0 ? std::string() : ch.text();
}

void StatementRewriting::copy_through(char mark) {
    ch.set_text(std::string(1, mark));
    ch.call(ybstm::kCopyThrough);
}

void StatementRewriting::key_operation(int16_t op, void* table) { YBPHSTB(&common, &op, table); }

uint32_t StatementRewriting::line() const {
    const unsigned char* b = common.line_number;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

void StatementRewriting::set_line(uint32_t n) {
    for (int i = 0; i < 4; ++i) common.line_number[i] = static_cast<unsigned char>(n >> (24 - 8 * i));
}

void StatementRewriting::diagnostic(int n) { ch.diagnostic_at(n, line()); }

void StatementRewriting::diagnostic_with(int n, std::string_view insert1, std::string_view insert2) {
    ch.set_number(n);
    ch.call(ybstm::kOpenDiagnostic);
    for (std::string_view insert : {insert1, insert2}) {
        if (insert.empty()) continue;
        ch.append_word(insert);
    }
    ch.call(ybstm::kIssueDiagnostic);
}

void StatementRewriting::out(const std::string& text) {
    if (output)
        ch.more(text);
    else
        ch.area_b(text);
    output = true;
}

// --- main line -----------------------------------------------------------

// %Y the support routine prefix, %Q the literal delimiter, %U the prefix of
// generated names, %X the name under which support routines are called.
void StatementRewriting::define_letters() {
    const Options opt = options_of(state);
    const bool standard_prefix = opt.name_prefix == '0';
    ch.define_letter('Y', standard_prefix ? "TQ2" : "YBR");
    ch.define_letter('Q', std::string(1, common.literal_delimiter));
    ch.define_letter('U', "R--");
    ch.define_letter('A', "CALL");
    // Support routines are COBOL programs of the run time: their names never
    // begin with underscores here (see docs/decisions/11-code-generation.md,
    // "Report support routines").
    ch.define_letter('X', standard_prefix ? "%Y" : "YBR");
}

void StatementRewriting::run() {
    common.run_state = '1';
    define_letters();
    int16_t entry_flag;
    std::memcpy(&entry_flag, reinterpret_cast<unsigned char*>(&common) + kPhaseEntryFlag, 2);
    const bool at_header = entry_flag == 1;
    if (at_header) {
        set_sw(st::kProcedureStart, '0');
        reportless_note_due = false;
        procedure_division_start();
        if (sw(st::kSecondComponent) > '1') {
            common.run_state = '9';
            return;
        }
    }
    statement_loop(!at_header);
    common.run_state = '9';
}

// The statement loop: the source is copied up to the next report word; each
// turn consumes at least one word, so the loop ends at the source's end.
void StatementRewriting::statement_loop(bool handed_over) {
    bool at_statement = false;
    if (sw(st::kProcedureStart) == '0')
        procedure_start();
    else
        at_statement = handed_over;
    for (;;) {
        if (!at_statement) {
            ch.set_line_kind(lk::kAreaA);
            key_operation(ybstb::kCopyToSentence, &state.report_verbs);
            if (source_state() == '3' && ch.token_length() == 0) {
                program_end();
                return;
            }
            if (token_class() != '1' && state.report_verbs.header.current.get() == 0 && ch.text() == ".") {
                copy();
                name_at_sentence_start();
                continue;
            }
            if (token_class() == '1') {
                const std::string word = look();
                if (word == "IDENTIFICATION" || word == "ID" || word == "END") {
                    const int32_t kept = ch.handle_field();
                    ch.set_line_kind(lk::kAreaB);
                    const std::string next = skip();
                    ch.set_handle_field(kept);
                    if ((word == "END" && next == "PROGRAM") || (word != "END" && next == "DIVISION")) {
                        program_end();
                        return;
                    }
                }
                copy();
                continue;
            }
            const char tag = state.report_verbs.record.component_tag.bytes[0];
            const int16_t entry = state.report_verbs.header.current.get();
            if (tag == 'V' || tag == 'P') {
                const char component = sw(tag == 'V' ? st::kSecondComponent : st::kPComponent);
                if (component != '0') {
                    common.next_phase.set(std::string(state.report_verbs.record.component_tag.view()));
                    int16_t zero = 0;
                    std::memcpy(reinterpret_cast<unsigned char*>(&common) + kPhaseEntryFlag, &zero, 2);
                    return;
                }
            }
            if (tag != 'R') {
                if (entry == kExec) {
                    // The embedded statement is not COBOL: it is copied as
                    // it stands, report words and all, through END-EXEC.
                    copy();
                    for (std::string w = look(); ch.token_length() != 0 && w != "END-EXEC"; w = look()) copy();
                    continue;
                }
                copy();
                continue;
            }
        }
        at_statement = false;
        if (sw(st::kReportWriter) == '0') {
            copy();
            continue;
        }
        // The statement's first word: a copy of no word, which writes
        // nothing, then the word passed over into the text field.
        ch.set_line_kind(lk::kAreaB);
        copy(0);
        statement_handle = ch.handle_field();
        const std::string word = take();
        if (trace_level(common) > '2') {
            std::string field(common.text_field.view());
            console_line("RR:" + std::to_string(line()) + ":" + field);
        }
        output = false;
        operand_count = 0;
        period = false;
        verb = state.report_verbs.header.current.get();
        const char flagging = sw(st::kFlaggingLevel);
        if ((flagging == '2' || flagging == '6') &&
            (verb == kPageCounter || verb == kGenerate || verb == kTerminate || verb == kLineCounter ||
             verb == kInitiate))
            diagnostic_with(192, word);
        saved_line = line();
        if (reportless_note_due) {
            reportless_note_due = false;
            diagnostic(1);
        }
        switch (verb) {
            case kGenerate:
                generate();
                statement_end('a');
                break;
            case kInitiate:
            case kTerminate:
                initiate_or_terminate(verb == kInitiate);
                statement_end('a');
                break;
            case kSuppress:
                suppress();
                statement_end('c');
                break;
            case kSet:
                set_statement();
                statement_end('c');
                break;
            case kPageCounter:
            case kLineCounter:
                counter_register(verb == kLineCounter);
                break;
            case kPrintSwitch:
                print_switch();
                break;
            case kOpen:
                if (open_statement()) {
                    bool errors = look() == "ERROR";
                    statement_end('b');
                    while (errors && files_after_errors()) {
                        file_list(true);
                        errors = look() == "ERROR";
                        statement_end('b');
                    }
                }
                break;
            case kClose: {
                file_list(false);
                bool errors = look() == "ERROR";
                statement_end('b');
                while (errors && files_after_errors()) {
                    file_list(false);
                    errors = look() == "ERROR";
                    statement_end('b');
                }
                break;
            }
            default:
                // The words of other components stay as written.
                ch.set_handle_field(statement_handle);
                copy();
                break;
        }
    }
}

// Operand reader: the next word is an operand unless it is a verb (the period
// included), a nonnumeric literal, ERROR, a word in area A or the end.
bool StatementRewriting::read_operand() {
    operand_start = ch.handle_field();
    std::string word = take();
    period = false;
    bool ended = false;
    if (token_class() == '1') word.clear();
    if (!word.empty() && token_mark() == '2') {
        period = true;
        ended = true;
    } else if (word.empty()) {
        ended = true;
    } else {
        ended = is_verb(word) || word == "ERROR";
    }
    if (ended) {
        ch.set_handle_field(operand_start);
        return false;
    }
    ++operand_count;
    return true;
}

bool StatementRewriting::is_verb(const std::string& word) {
    state.verbs.header.current.set(1);
    ch.set_text(word);
    key_operation(ybstb::kFind, &state.verbs);
    const bool verb = state.verbs.header.current.get() != 0;
    ch.set_text(word);
    return verb;
}

// File names after the expected-error entries of an OPEN or CLOSE belong to
// the same statement (they were left behind the generated statements,
// without their verb): true when a file name comes next, which the file
// list then reads.
bool StatementRewriting::files_after_errors() {
    const int32_t kept = ch.handle_field();
    if (!read_operand()) return false;
    --operand_count;
    ch.set_handle_field(kept);
    look();
    return true;
}

// Statement end: kind 'a' (GENERATE, INITIATE, TERMINATE) checks that the
// statement named something; 'a' and 'b' read expected-error entries; every
// kind writes the placeholder when nothing was generated.
void StatementRewriting::statement_end(char kind) {
    if (kind == 'a' && operand_count == 0) ch.diagnostic_at(137, saved_line);
    if ((kind == 'a' || kind == 'b') && (period || look() == "ERROR")) expected_errors();
    if (!output) placeholder();
}

// The word after a period starts a sentence, where only a verb or a
// paragraph or section name may stand. A report, group or file name there is
// what a report statement leaves when its verb is dropped or swapped with
// its operand, or its last operand is written twice (`CLOSE PRN. PRN.`); cobc
// would take it for a paragraph name and the statement would be lost.
void StatementRewriting::name_at_sentence_start() {
    const uint32_t kept_line = line();
    const std::string word = look();
    if (!word.empty() && token_mark() != '2' && word != "." && names_report_item(word)) diagnostic_with(2, word);
    set_line(kept_line);
}

void StatementRewriting::placeholder() {
    ch.area_b(" MOVE 0 TO %UTMP");
    output = true;
    // A program without REPORT SECTION has no report data that declares it.
    if (sw(st::kReportSection) == '0') declare_wsda();
}

// Program end: the procedure division of this program has ended.
void StatementRewriting::program_end() {
    if (sw(st::kSecondComponent) == '1') diagnostic(2029);
    if (sw(st::kSpComponent) == '1') {
        set_handle_at(st::kSpCaptureText, ch.end_capture());
        common.next_phase.set("SP");
        return;
    }
    if (sw(st::kReportSection) == '0') {
        // The program has no report procedures: the USE BEFORE REPORTING
        // sections go here, before its END PROGRAM headers.
        ch.write_moved_sections(handle_at(st::kDeferredStatements));
        if (!finish_program(ch, common, state, tcb)) {
            set_state_i16(st::kResumePoint, 6);
            common.next_phase.set("SI");
        }
        return;
    }
    common.next_phase.set("RO");
}

}  // namespace ybrw::codegen::rr

extern "C" int YBHCRR(void* common, void* state, void* table_control) {
    using namespace ybrw;
    codegen::rr::StatementRewriting phase(qv::record_at<PhaseCommonBlock>(common),
                                          qv::record_at<PhaseStateBlock>(state),
                                          qv::record_at<TableControlBlock>(table_control));
    phase.run();
    return 0;
}
