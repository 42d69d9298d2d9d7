// The procedures of report files written through a file handler (%FC to
// close, %FO to open or close, %FP to print) and the GLOBAL request blocks
// (%FGB ... %FGBX): of a GLOBAL report, of USE GLOBAL procedures and of GLOBAL
// report files. Each block also gets the entry R--<n>GBE through which the
// GLOBAL request routine runs it from a contained program.
#include <cstring>

#include "precompiler/codegen/codegen.h"
#include "precompiler/codegen/ge/general.h"

namespace ybrw::general {

namespace {

constexpr int32_t kBlockStart = 65536;
constexpr int32_t kBlockEnd = 196608;
constexpr int16_t kUseGlobalKind = 1;
constexpr int16_t kGlobalFileKind = -1;

}  // namespace

void GeneralPhase::file_procedures(int16_t file_number) {
    ReportFileRecord file = files_.read(file_number);
    comment(">PREPARE TO CLOSE FILE");
    define_number('N', file_number);
    define_text('F', "%U%N");
    area_a("%FC.");
    int16_t first = 0;
    int16_t kept_report = reports_.current();
    reports_.set_current(tcb_.earlier_report_count.get());
    while (reports_.current() < reports_.count()) {
        const ReportRecord& r = reports_.read_next();
        int16_t owner = r.file_entry.get();
        bool counts = r.first_group.get() != 0 &&
                      (owner == file_number || codegen::in_shared_group(file, owner));
        if (!counts) continue;
        if (first == 0) {
            area_b("MOVE %Q0%Q TO");
            first = reports_.current();
        }
        more(" %U");
        number(reports_.current());
        more("RAI");
    }
    reports_.set_current(kept_report);
    area_b("MOVE %Q9%Q TO %FFAI.");
    comment(">OPEN OR CLOSE FILE");
    area_a("%FO.");
    area_b("MOVE 0 TO %UTMP");
    // A file none of whose reports has groups has no control area to hand
    // over: its handler is not called.
    if (first != 0) {
        handler_text(file.print_call_text.get());
        tcb_.support_routine_used = '1';
        ch_.append_word(std::string(file.file_name.trimmed()));
        more(" %U");
        number(first);
        more("RCA %UTMP");
    }
    more(".");
    if (file.file_status_text.get() != 0) {
        area_b("MOVE %U");
        number(file_number);
        more("FST TO ");
        items_up_to_mark(file.file_status_text.get());
        more(".");
    }
    if (state_char(state_at::kTargetCompiler) == '1' && state_char(state_at::kFilePrint) != '0' && first != 0) {
        area_a("%FP.");
        area_b("MOVE 0 TO %UTMP");
        area_b("%A %Q_RFH");
        ch_.append_joined(std::string(file.print_routine_word.view()));
        more("%Q USING ");
        ch_.append_joined(std::string(file.file_name.trimmed()));
        more(" %U");
        number(first);
        more("RCA %UTMP.");
        if (tcb_.style_routine_state != '0') area_b("%A %Q_TQ2STYL%Q.");
    }
    files_.read(file_number);
}

void GeneralPhase::block_prologue(int32_t n) {
    define_number('N', n);
    define_text('F', "%U%N");
    area_a("%FGB.");
    area_b("MOVE ");
    number(kBlockStart + n);
    more(" TO %UTMP");
    area_b("%A %Q%XGBLS%Q USING %UTMP %UPSW.");
    tcb_.support_routine_used = '1';
}

void GeneralPhase::block_epilogue(int32_t n) {
    area_b("MOVE ");
    number(kBlockEnd + n);
    more(" TO %UTMP");
    area_b("%A %Q%XGBLS%Q USING %UTMP %UPSW.");
    area_a("%FGBX.");
    area_b("EXIT.");
    area_a("%FGBE.");
    area_b("ENTRY %Q%FGBE%Q");
    area_b("PERFORM %FGB THRU %FGBX");
    area_b("GOBACK.");
    make_recursive();
    I32& init = state_i32(state_at::kInitializationText);
    init.set(ch_.begin_capture(init.get()));
    char& section_state = reinterpret_cast<char*>(&state_)[state_at::kInitializationState];
    if (section_state < '3') {
        if (section_state == '1') area_a("%UINIT SECTION.");
        area_a("%UINT.");
        section_state = '3';
    }
    area_b("PERFORM %FGB THRU %FGBX");
    area_b("MOVE 0 TO %UPSW.");
    init.set(ch_.end_capture());
}

// The GLOBAL request routine calls a block's entry while the program runs
// (a contained program's request): the program is made RECURSIVE, so that
// the run time keeps a record of the program per activation. Otherwise the
// entry overwrites the running program's record with the routine's, which is
// freed when the routine returns, and the program's next CALL reads freed
// memory. WORKING-STORAGE stays static in a RECURSIVE program: the reports'
// state is the same in both activations. An INITIAL program cannot be made
// RECURSIVE, and cobc starts it afresh at every entry (its reports' state
// set back, its files no longer open) and cancels it when the entry returns,
// while it still runs: a contained program's first request ended the run in
// a loop of run-time errors. Its GLOBAL declarations are refused (144) at the
// INITIAL word, once.
void GeneralPhase::make_recursive() {
    I32& point = state_.program_id_point;
    if (point.get() < 0) ch_.diagnostic_at(144, static_cast<uint32_t>(-point.get()));
    if (point.get() <= 0) {
        point.set(0);
        return;
    }
    ch_.begin_capture(static_cast<uint32_t>(point.get()));
    more(" RECURSIVE");
    ch_.end_capture();
    point.set(0);
}

void GeneralPhase::global_report_block() {
    int32_t n = report_.global.get();
    comment(">PROCESS REQUESTS FOR GLOBAL REPORT");
    block_prologue(n);
    area_b("MOVE %UPSW TO %UTMP");
    area_b("MOVE 0 TO %UPSW");
    // A report that several FDs name prints on its chosen file here too; an
    // INITIATE from a contained program chooses the first FD naming it.
    const int16_t shared = report_.shared != '0' ? report_.file_entry.get() : 0;
    const int16_t kept_file = files_.current();
    if (shared != 0) {
        area_b("IF %UTMP = 2 AND %RPSN < 0 MOVE ");
        number(codegen::first_group_file(files_, shared));
        more(" TO %RFSL END-IF");
        codegen::copy_file_block(ch_, files_, report_number_, shared, true);
    }
    area_b("GO TO %FGBX %FGB2 %FGB3 %FGB4");
    int details = report_.detail_group_count.get();
    for (int k = 5; k <= 4 + details; ++k) {
        more(" %FGB");
        number(k);
    }
    more(" DEPENDING ON %UTMP.");
    area_a("%FGB2.");
    area_b("PERFORM %RI");
    area_b("GO TO %FGBT.");
    area_a("%FGB3.");
    area_b("PERFORM %RT");
    area_b("GO TO %FGBT.");
    area_a("%FGB4.");
    // A contained program's GENERATE of the report: what the program's own
    // GENERATE of it runs.
    if (report_.control_break_test != '0') {
        const int16_t kept_group = groups_.current();
        for (const std::string& paragraph : codegen::summary_paragraphs(report_, groups_))
            area_b("PERFORM %R" + paragraph + " THRU %R" + paragraph + "X");
        if (kept_group != 0) groups_.read(kept_group);
    }
    area_b("GO TO %FGBT.");
    for (int j = 1; j <= details; ++j) {
        area_a("%FGB");
        number(4 + j);
        more(".");
        area_b("PERFORM %RDE");
        number(j);
        more(" THRU %RDE");
        number(j);
        more("X");
        if (j < details) area_b("GO TO %FGBT.");
        else more(".");
    }
    area_a("%FGBT.");
    if (shared != 0) {
        codegen::copy_file_block(ch_, files_, report_number_, shared, false);
        files_.read(kept_file);
    }
    block_epilogue(n);
}

void GeneralPhase::use_global_blocks() {
    int16_t earliest = tcb_.earlier_assignment_count.get();
    for (int16_t n = assignments_.count(); n > earliest && n >= 1; --n) {
        AssignmentRecord a = assignments_.read(n);
        if (a.global_kind.get() != kUseGlobalKind) continue;
        comment(">PROCESS USE GLOBAL DIRECTIVES");
        block_prologue(n);
        area_b("IF %UPSW = 1");
        area_b(" MOVE 0 TO %UPSW");
        area_b(" GO TO %FGBX.");
        // The section's name as a word after PERFORM: the stored item is the
        // name as it stood in area A, with the start of its line.
        area_b("PERFORM");
        int32_t target;
        std::memcpy(&target, a.target.bytes, 4);
        ch_.append_word(ch_.fetch_at(target));
        block_epilogue(n);
    }
}

// The handler finds the file's name through the address and length in the
// file's control block: set here as the rewritten OPEN and CLOSE set them,
// so that a contained program's OPEN or CLOSE of a GLOBAL file reaches it.
void GeneralPhase::file_name_address(int16_t m, const ReportFileRecord& file) {
    const std::string f = "%U" + std::to_string(m);
    auto file_name = [&] {
        if (file.assignment_kind == '3') {
            more(f + "FNM");
            return;
        }
        ch_.begin_read(tcb_.generated_code_text.get());
        item(file.assignment_text.get());
        ch_.end_read();
    };
    if (file.assignment_kind > '2') {
        area_b("SET " + f + "FNA TO ADDRESS OF ");
        file_name();
    }
    if (file.assignment_kind == '4') {
        area_b("MOVE LENGTH OF ");
        file_name();
        more(" TO " + f + "FNL");
    }
}

void GeneralPhase::global_file_blocks() {
    int16_t level = state_i16(state_at::kNestingLevel).get();
    for (int16_t n = 1; n <= assignments_.count(); ++n) {
        AssignmentRecord a = assignments_.read(n);
        if (a.global_kind.get() != kGlobalFileKind || a.program_level.get() != level) continue;
        int16_t m = a.target.get();
        comment(">PROCESS GLOBAL FILE");
        block_prologue(n);
        area_b("MOVE %UPSW TO %UTMP");
        area_b("MOVE 0 TO %UPSW");
        area_b("GO TO %FGBX %FGB1 %FGB2 %FGB3 DEPENDING ON %UTMP.");
        const ReportFileRecord file = files_.read(m);
        for (int k = 1; k <= 3; ++k) {
            area_a("%FGB");
            number(k);
            more(".");
            file_name_address(m, file);
            if (k < 3) {
                area_b("MOVE %Q");
                number(k);
                more("%Q TO %U");
                number(m);
                more("FAI");
            } else {
                area_b("PERFORM %U");
                number(m);
                more("C");
            }
            area_b("PERFORM %U");
            number(m);
            more("O.");
            if (k < 3) area_b("GO TO %FGBT.");
        }
        area_a("%FGBT.");
        block_epilogue(n);
    }
}

}  // namespace ybrw::general
