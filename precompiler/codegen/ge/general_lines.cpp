// The line printing procedures of a report whose file these procedures
// print: %RS (print and clear the common line buffer), %RL with %RLD, %RLF
// and %RLX (one line at the line counter, a new page when it lies above the
// print position), and %RM with %RMA and %RMX (the file positioned before the
// first line).
#include "precompiler/codegen/ge/general.h"

namespace ybrw::general {

std::string GeneralPhase::line_part() {
    const ReportFileRecord& file = files_.rec();
    return file.code_width.get() > 0 || file.print_mode == '5' ? "DAT" : "REC";
}

// The WRITE of the file's record (after FILE STATUS ZEROS when the file has
// a status item): AFTER PAGE, or AFTER %UADV lines, or (device kind "5", the
// carriage-control character in the record) no AFTER phrase.
void GeneralPhase::write_record(bool after_page, bool period) {
    const ReportFileRecord& file = files_.rec();
    if (file.file_status_text.get() != 0) {
        area_b("IF ");
        items_up_to_mark(file.file_status_text.get());
        more(" = ZEROS");
    }
    area_b("WRITE %FREC");
    if (file.print_mode != '5') more(after_page ? " AFTER PAGE" : " AFTER %UADV");
    if (period) more(".");
}

void GeneralPhase::print_and_flush() {
    if (tcb_.line_buffer_width.get() == 0) return;
    comment(">PRINT AND FLUSH LINE");
    paragraph("S");
    int16_t length = files_.rec().smallest_record_length.get();
    if (report_.report_mode != '0' && length > 0) {
        area_b("IF %UBYC < ");
        number(length);
        area_b(" MOVE ");
        number(length);
        more(" TO %UBYC.");
    }
    area_b("MOVE %UCRC TO %F" + line_part() + ".");
    area_b("PERFORM %RL THRU %RLX");
    area_b("MOVE SPACES TO %UCRC.");
}

// The lines to advance: the line counter less `minus`. A MOVE and a
// SUBTRACT on words compile to native arithmetic; SUBTRACT ... GIVING went
// through cobc's decimal arithmetic on every printed line.
void GeneralPhase::advance_from(const std::string& minus) {
    area_b("MOVE %RLCT TO %UADV");
    area_b("SUBTRACT" + minus + " FROM %UADV");
}

void GeneralPhase::print_line() {
    const ReportFileRecord& file = files_.rec();
    char device = file.print_mode;
    bool first_page = file.first_page_advancing == '1';
    bool paged = report_.page_limit.get() != 0;
    comment(">PRINT ONE LINE");
    paragraph("L");
    if (report_.code_item.get() != 0) {
        area_b("MOVE CODE-VALUE IN ");
        name(report_.report_name);
        more(" TO %FCDE");
    }
    if (paged) {
        area_b("IF %RPSN = 0");
        if (first_page) area_b(" IF %FSPF = %Q0%Q");
        area_b(" GO TO %RLD");
        if (first_page) area_b(" ELSE MOVE 1 TO %RPSN");
        more(".");
    }
    if (first_page) area_b("MOVE %Q0%Q TO %FSPF");
    advance_from(" %RPSN");
    if (paged) {
        area_b("IF %UADV NOT NEGATIVE GO TO %RLF.");
        paragraph("LD");
        if (device == '1') {
            area_b("IF %RLCT > 1");
            area_b(" MOVE %UBYC TO %UTMP");
            area_b(" MOVE 0 TO %UBYC.");
        }
        if (device == '5') area_b("MOVE %Q1%Q TO %FCCC");
        write_record(true, true);
        if (device == '1') {
            area_b("IF %RLCT = 1 ");
            more("GO TO %RLX.");
            area_b("MOVE %UTMP TO %UBYC");
            advance_from(" 1");
            more(".");
        } else {
            area_b("GO TO %RLX.");
        }
        paragraph("LF");
    }
    if (device == '5') {
        area_b("ADD 1 TO %UADV");
        area_b("MOVE %UCCV (%UADV) TO %FCCC");
    }
    write_record(false, true);
    paragraph("LX");
    area_b("MOVE %RLCT TO %RPSN.");
}

// The blank record that positions the file: the byte count of the file's
// record length (its lower bound), as %RS keeps it.
void GeneralPhase::record_preparation() {
    const ReportFileRecord& file = files_.rec();
    if (report_.report_mode != '0') {
        area_b("MOVE ");
        number(file.smallest_record_length.get());
        more(" TO %UBYC");
    }
    if (file.print_mode != '1') {
        if (report_.code_item.get() != 0) {
            area_b("MOVE CODE-VALUE IN ");
            name(report_.report_name);
            more(" TO %FCDE");
        }
        area_b("MOVE SPACES TO %F" + line_part());
    }
}

void GeneralPhase::position() {
    if (report_.procedure_m_switch == '0') return;
    const ReportFileRecord& file = files_.rec();
    comment(">POSITION BEFORE PRINTING");
    paragraph("M");
    area_b("IF ");
    if (file.first_page_advancing == '1') {
        more("%FSPF = %Q0%Q AND");
        area_b("(%RLCT < %RPSN OR %RPSN = 0)");
    } else {
        more("(%RLCT < %RPSN OR %RPSN = 0)");
    }
    record_preparation();
    if (file.print_mode == '5') area_b("MOVE %Q1%Q TO %FCCC");
    write_record(true, false);
    area_b("MOVE 1 TO %RPSN.");
    if (file.print_mode == '5') {
        advance_from(" %RPSN");
        more(".");
        paragraph("MA");
        area_b("IF %UADV > 3");
        area_b(" SUBTRACT 3 FROM %UADV");
        area_b(" ADD 3 TO %RPSN");
        area_b(" MOVE %UCCV (4) TO %FCCC");
        record_preparation();
        write_record(false, false);
        area_b(" GO TO %RMA.");
    }
    paragraph("MX");
    if (state_char(state_at::kExitStatement) != '0') area_b("EXIT.");
}

}  // namespace ybrw::general
