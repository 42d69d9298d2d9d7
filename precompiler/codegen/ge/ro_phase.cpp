// The report procedure phase "RO": its entry YBHCRO, the %-letters of the
// phase, the preamble of the generated procedures and the loop over the
// current program's reports and their groups, with the pieces that earlier
// phases captured per report played back between them.
#include <cstring>

#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

ReportProcedures::ReportProcedures(PhaseCommonBlock& common_block, PhaseStateBlock& state_block,
                                   TableControlBlock& table_control)
    : common(common_block),
      state(state_block),
      tcb(table_control),
      ch(common_block),
      opt(options_of(state_block)),
      reports(table_control.reports),
      files(table_control.report_files),
      groups(table_control.groups),
      entries(table_control.entries),
      lines(table_control.lines),
      repetitions(table_control.repetitions),
      alternatives(table_control.presence),
      values(table_control.positions),
      function_calls(table_control.function_clauses),
      controls(table_control.controls),
      sums(table_control.sums) {}

void ReportProcedures::run() {
    if (reports.count() == 0) return;
    ch.define_letter('U', "R--");
    define_prefixes();
    if (comments_wanted(common)) {
        ch.emit(">", lk::kFirstComment);
        ch.comment(">REPORT WRITER GENERATED PROCEDURES");
    }
    if (opt.segment_number < 0) {
        ch.area_a("%URW-START.");
        ch.area_b("GO TO %URW-END.");
    }
    // The analysis output text is read from here on (its items are the
    // operands the group procedures copy); it is not itself program text.
    ch.begin_read(tcb.generated_code_text.get());
    report_procedures();
    ch.end_read();
    common.next_phase.set("RQ");
}

// %Y and %X: the prefix of the support routines' names. The targets whose
// names would begin with "_" or "__" use "TQ2" as well: the COBOL compiler
// takes such names neither as a program's name nor as a copy member's.
void ReportProcedures::define_prefixes() {
    if (opt.name_prefix != '0') {
        ch.define_letter('X', "YBR");
        return;
    }
    ch.define_letter('Y', "TQ2");
    ch.define_letter('X', "%Y");
}

// The reports of the current program follow the earlier programs' entries in
// the report table; a program without reports of its own has none to walk.
void ReportProcedures::report_procedures() {
    reports.set_current(tcb.earlier_report_count.get());
    while (reports.current() < reports.count()) {
        reports.read_next();
        report_changed = false;
        if (files.current() != report().file_entry.get()) files.read(report().file_entry.get());
        if (file().print_call_text.get() != 0 && opt.routine_list != '0') record_handler_routines();
        if (comments_wanted(common)) {
            ch.comment(">REPORT ");
            ch.append_joined(std::string(report().report_name.view()) + "  ");
        }
        if (trace_level(common) > '1') console_line("RO:REPORT " + std::string(report().report_name.view()));
        // Each group is read once: the chain ends at 0 or after as many groups as the table holds.
        int16_t next = report().first_group.get();
        for (int guard = 0; next != 0 && guard < groups.count(); ++guard) {
            groups.read(next);
            next = group().next_group.get();
            ch.define_number('N', group().owning_report.get());
            ch.define_letter('R', "%U%N");
            if (group().group_layout_kind != '1') group_procedure();
        }
        if (report().control_break_test != '0') ch.play_piece(tcb.control_break_test_text);
        if (report().general_subtotalling != '0') ch.play_piece(tcb.general_subtotalling_text);
        if (report_changed) reports.write_back();
    }
}

// The routine a report file with a handler needs copied: the one its handler
// call actually calls (the first literal of the handler text).
void ReportProcedures::record_handler_routines() {
    std::string called;
    const int32_t handler = file().print_call_text.get();
    ch.read_at(handler);
    for (int i = 0; i < 4 && called.empty(); ++i) {
        std::string token = ch.fetch();
        if (token.empty() || token == "?") break;
        if (token.size() > 2 && (token[0] == '"' || token[0] == '\'')) called = token.substr(1, token.size() - 2);
    }
    ch.end_read_at(handler);
    if (called.empty()) return;
    ch.define_letter('Y', called);
    record_routine(ch, state);
}

}  // namespace ybrw::codegen::ro

extern "C" int YBHCRO(void* common_item, void* state_item, void* table_control_item) {
    using namespace ybrw;
    ybrw::codegen::ro::ReportProcedures phase(qv::record_at<PhaseCommonBlock>(common_item),
                                              qv::record_at<PhaseStateBlock>(state_item),
                                              qv::record_at<TableControlBlock>(table_control_item));
    phase.run();
    return 0;
}
