// OPEN and CLOSE: a report file that its run-time handler writes is not
// opened or closed by COBOL; its name becomes statements that set the file's
// generated control items and perform its open/close procedure. The other
// files of the statement stay in an OPEN or CLOSE of their own, written again
// around them (the verb and the mode word), so a statement that mixes both
// kinds is split; each file keeps the phrase written after it (REVERSED, NO
// REWIND, LOCK, REEL or UNIT), which a handled file has no use for.
#include <string>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

namespace {

// 1 OUTPUT, 2 EXTEND, 5 INPUT, I-O or INPUT-OUTPUT; 0 no mode word.
int mode_of(const std::string& word) {
    if (word == "OUTPUT") return 1;
    if (word == "EXTEND") return 2;
    if (word == "INPUT" || word == "I-O" || word == "INPUT-OUTPUT") return 5;
    return 0;
}

}  // namespace

// The scope terminators and the phrases of the statement around (AT END, NOT
// ON ...). Such a word after an OPEN or CLOSE is not taken for a file name
// the program lacks.
bool may_follow_statement(const std::string& word) {
    for (const char* w : {"NOT", "AT", "ON", "INVALID", "EXCEPTION", "OVERFLOW", "SIZE", "ELSE", "WHEN", "THEN"})
        if (word == w) return true;
    for (unsigned char c : word)
        if (c >= 0x80) return true;
    return word.rfind("END-", 0) == 0;
}

// How many words of the phrase that may follow a file operand come next, 0
// when none: OPEN's REVERSED and [WITH] NO REWIND; CLOSE's [WITH] LOCK,
// [WITH] NO REWIND and REEL or UNIT [FOR] [REMOVAL].
int16_t StatementRewriting::file_phrase_length(bool open) {
    const int32_t kept = ch.handle_field();
    auto word = [&](int16_t n) {
        ch.set_handle_field(kept);
        const std::string w = take(n);
        ch.set_handle_field(kept);
        look();
        return w;
    };
    const std::string first = look();
    const int16_t with = first == "WITH" ? 1 : 0;
    const std::string after_with = with != 0 ? word(2) : first;
    if (after_with == "NO" && word(int16_t(with + 2)) == "REWIND") return int16_t(with + 2);
    if (open) return with == 0 && first == "REVERSED" ? 1 : 0;
    if (after_with == "LOCK") return int16_t(with + 1);
    if (with != 0 || (first != "REEL" && first != "UNIT")) return 0;
    const std::string second = word(2);
    if (second == "REMOVAL") return 2;
    return second == "FOR" && word(3) == "REMOVAL" ? 3 : 1;
}

bool StatementRewriting::open_statement() {
    operand_start = ch.handle_field();
    const int mode = mode_of(look());
    if (mode == 0) {
        // cobc refuses an OPEN without its mode word; the statement is still
        // left as written.
        const uint32_t at = line();
        set_line(saved_line);
        diagnostic_with(9, "INPUT, OUTPUT, I-O or EXTEND");
        set_line(at);
        ch.set_handle_field(statement_handle);
        copy();
        ch.set_handle_field(operand_start);
        output = true;
        return false;
    }
    open_mode = mode;
    mode_handle = ch.handle_field();
    take();
    file_list(true);
    return true;
}

void StatementRewriting::file_list(bool open) {
    verb_written = false;
    mode_written = false;
    int named = 0;  // file operands read
    for (int guard = 0; guard < 100000; ++guard) {
        if (!read_operand()) {
            if (named == 0) {
                const uint32_t at = line();
                set_line(saved_line);
                diagnostic_with(9, "file name");
                set_line(at);
            }
            look();
            return;
        }
        const std::string name = ch.text();
        if (open && mode_of(name) != 0) {
            open_mode = mode_of(name);
            mode_handle = operand_start;
            mode_written = false;
            continue;
        }
        ++named;
        const int16_t f = file_lookup();
        const int16_t global = f == 0 ? global_entry(name.substr(0, 30), kGlobalFile) : 0;
        if (global != 0) {
            // A GLOBAL report file of a containing program: its request
            // block opens or closes it (request: the open mode + 1, or 4).
            gbls_call(global, int16_t(open ? open_mode + 1 : 4));
            verb_written = false;
            mode_written = false;
        } else if (f == 0) {
            // Every FD and SD of a program with a REPORT SECTION is in the
            // file table; only a contained program may name files it does
            // not describe (GLOBAL files of the programs around it).
            if (sw(st::kReportSection) != '0' && state_i16(st::kNestingLevel) <= 1 && !may_follow_statement(name))
                diagnostic_with(3, name);
            if (sw(st::kDoubleByte) != '0' && operand_count > 1) {
                // A word that is no file of this program (a GLOBAL file of a
                // containing program among them) ends the list: the rest is
                // copied as written, so after generated statements it needs
                // its verb and mode word again.
                write_verb_and_mode(open);
                ch.set_handle_field(operand_start);
                look();
                return;
            }
            pass_file_through(open);
        } else {
            ReportFileRecord& file = files.rec();
            const int report = file.first_report.get();
            if (report == 0) {
                pass_file_through(open);
            } else {
                // The FF group is there when the digit holds its bit 4
                // (with or without the FH and FN bits).
                if (!open && file.file_group_digit >= '4' && file.file_group_digit <= '7') {
                    out(" PERFORM %U" + std::to_string(report) + "FF ");
                    verb_written = false;
                }
                if (file.print_mode != '0')
                    pass_file_through(open);
                else
                    handled_file(open, f);
            }
        }
        const int16_t current = files.current();
        // The phrase goes with a file COBOL opens and closes; a file its
        // handler runs has no use for it.
        if (const int16_t phrase = file_phrase_length(open); phrase != 0) {
            if (global == 0 && (current == 0 || files.rec().first_report.get() == 0 || files.rec().print_mode != '0'))
                copy(phrase);
            else
                take(phrase);
        }
        if (open) {
            const char digit = current == 0 ? '0' : files.rec().file_group_digit;
            if (digit != '0' && digit != '4') {
                const std::string n = std::to_string(files.rec().first_report.get());
                if (digit == '2' || digit == '3' || digit == '6' || digit == '7') out(" PERFORM %U" + n + "FN ");
                if (digit == '1' || digit == '3' || digit == '5' || digit == '7') out(" PERFORM %U" + n + "FH ");
                verb_written = false;
                mode_written = false;
            }
            continue;
        }
        if (current != 0 && files.rec().first_page_advancing == '1') {
            ch.area_b("MOVE %Q1%Q TO %U" + std::to_string(current) + "SPF ");
            output = true;
            verb_written = false;
        }
    }
}

// The file stays in a COBOL OPEN or CLOSE: the verb and the mode word are
// written again when generated statements came between.
void StatementRewriting::pass_file_through(bool open) {
    write_verb_and_mode(open);
    ch.set_handle_field(operand_start);
    copy();
}

void StatementRewriting::write_verb_and_mode(bool open) {
    if (!verb_written) {
        ch.set_handle_field(statement_handle);
        copy();
        verb_written = true;
        output = true;
    }
    if (open && !mode_written) {
        ch.set_handle_field(mode_handle);
        copy();
        mode_written = true;
    }
}

// A report file written through its handler (file entry f).
void StatementRewriting::handled_file(bool open, int16_t f) {
    ReportFileRecord file = files.rec();
    const std::string n = std::to_string(f);
    if (output) ch.more(" ");
    if (open && options_of(state).file_print != '0') out("PERFORM %U" + n + "P ");
    // The file name operand: the generated literal item, or the item the
    // source names, replayed from the analysis output text.
    auto file_name = [&] {
        if (file.assignment_kind == '3') {
            ch.more("%U" + n + "FNM");
            return;
        }
        ch.set_number(tcb.generated_code_text.get());
        ch.call(ybstm::kReadText);
        ch.set_handle_field(file.assignment_text.get());
        copy();
        ch.call(ybstm::kEndReadText);
    };
    // The address is always taken with SET ... ADDRESS OF and the length with
    // LENGTH OF: the routine forms keep an address in four bytes.
    if (file.assignment_kind > '2') {
        out("SET %U" + n + "FNA TO ADDRESS OF ");
        file_name();
        ch.more(" ");
    }
    if (file.assignment_kind == '4') {
        ch.area_b("MOVE LENGTH OF ");
        file_name();
        ch.more(" TO %U" + n + "FNL ");
        output = false;
    }
    if (open) out("MOVE %Q" + std::to_string(open_mode) + "%Q TO %U" + n + "FAI ");
    if (!open) out("PERFORM %U" + n + "C ");
    out("PERFORM %U" + n + "O ");
    verb_written = false;
    mode_written = false;
    output = true;
}

}  // namespace ybrw::codegen::rr
