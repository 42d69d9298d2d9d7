// YBHCRQ, the general report procedures phase: the main line over the
// reports and report files of the source program, the end of the generated
// procedure range, the deferred statements, the copy of the support routines
// and the choice between the end of the run and the scan of a further program.
#include "precompiler/codegen/ge/general.h"

namespace ybrw::general {

GeneralPhase::GeneralPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb)
    : common_(common), state_(state), tcb_(tcb), ch_(common),
      files_(reinterpret_cast<unsigned char*>(&tcb.report_files)),
      reports_(reinterpret_cast<unsigned char*>(&tcb.reports)),
      controls_(reinterpret_cast<unsigned char*>(&tcb.controls)),
      groups_(reinterpret_cast<unsigned char*>(&tcb.groups)),
      entries_(reinterpret_cast<unsigned char*>(&tcb.entries)),
      assignments_(reinterpret_cast<unsigned char*>(&tcb.assignments)) {}

void GeneralPhase::comment(const std::string& text) {
    if (comments()) ch_.emit(text, zeltq2rt::line_kind::kComment);
}

void GeneralPhase::paragraph(const std::string& letters) { area_a("%R" + letters + "."); }

void GeneralPhase::item(int32_t handle) {
    ch_.set_handle_field(handle);
    ch_.copy_token();
}

void GeneralPhase::handler_text(int32_t handle) {
    area_b("");
    items_up_to_mark(handle);
}

// Copied item by item up to the "?" end mark: the items lie in the analysis
// output text, which later phases have added pieces to, and there a copy of
// the stretch in one request (code 14) kept only its first item.
void GeneralPhase::items_up_to_mark(int32_t handle) {
    int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    for (int guard = 0; guard < 256; ++guard) {
        std::string t = ch_.look();
        if (t.empty() || t == "?") break;
        ch_.copy_token();
    }
    ch_.set_handle_field(kept);
}

void GeneralPhase::name(const NameField& text) { ch_.append_joined(std::string(text.trimmed())); }

void GeneralPhase::source_line() {
    ch_.set_line_from_record(report_.rd_line.bytes);
    ch_.call(ybstm::kBeginLine);
}

// Records a support routine in the routine list (" name" captured onto it).
void GeneralPhase::record_routine(const std::string& routine) {
    I32& list = state_i32(state_at::kRoutineListHandle);
    list.set(ch_.begin_capture(list.get()));
    more(routine);
    list.set(ch_.end_capture());
}

void GeneralPhase::report_procedures() {
    report_ = reports_.read_next();
    report_number_ = reports_.current();
    int16_t file = report_.file_entry.get();
    if (file > 0 && file <= files_.count() && file != files_.current()) files_.read(file);
    define_number('N', report_number_);
    define_text('R', "%U%N");
    define_number('N', files_.current());
    define_text('F', "%U%N");
    ch_.set_line_from_record(report_.rd_line.bytes);
    if (report_.global.get() == 0 && report_.extension_refused != '0') {
        if (report_.initiate_switch == '0') ch_.diagnostic(142);
        if (report_.terminate_switch == '0') ch_.diagnostic(143);
    }
    int16_t segment = state_i16(state_at::kSegmentNumber).get();
    if (segment >= 0) {
        area_a("%RGEN SECTION");
        if (segment > 0) {
            more(" ");
            number(segment);
        }
        more(".");
    }
    if (report_.page_limit.get() != 0) {
        if (report_.ch_page != '0') advance_with_headings();
        advance_page();
    }
    initiate();
    terminate();
    refused_statement_report();
    if (report_.report_copies.get() != 0) report_number_switch();
    if (files_.current() != 0 && files_.rec().print_mode != '0') {
        print_and_flush();
        print_line();
        position();
    }
    if (report_.global.get() != 0) global_report_block();
}

void GeneralPhase::run() {
    comment(">RW GENERAL PROCEDURES");
    reports_.set_current(tcb_.earlier_report_count.get());
    while (reports_.current() < reports_.count()) report_procedures();
    if (tcb_.use_global_switch == '2') use_global_blocks();
    if (tcb_.global_file_switch != '0') global_file_blocks();
    bool listing = state_char(state_at::kRoutineList) != '0';
    if (listing && tcb_.style_routine_state == '1') {
        record_routine(" %XSTYLE");
        tcb_.style_routine_state = '2';
    }
    int buffers = 0;
    files_.set_current(0);
    while (files_.current() < files_.count()) {
        const ReportFileRecord& file = files_.read_next();
        if (file.print_call_text.get() != 0) file_procedures(files_.current());
        if (listing && files_.rec().page_buffer_kind == '1') {
            ++buffers;
            record_routine(std::string(" %XPBF") + char('0' + buffers / 10 % 10) + char('0' + buffers % 10));
        }
    }
    ch_.write_text(tcb_.repeat_print_text.get());
    if (state_i16(state_at::kSegmentNumber).get() < 0) {
        area_a("%URW-END.");
        area_b("EXIT.");
    }
    if (state_char(state_at::kSpComponent) != '1')
        ch_.write_moved_sections(state_i32(state_at::kDeferredStatements).get());
    common_.next_phase.fill(' ');
    // The phases before may leave the read position in a stored text (an
    // operand they copied): code 42 takes it back to where the source stands.
    ch_.call(ybstm::kReadItemsEnd);
    bool own_end = ch_.look() == "END";
    if (own_end) end_program_headers();
    bool ended = ch_.token_length() == 0;
    if (ended && tcb_.support_routine_used != '0' && listing && state_i32(state_at::kRoutineListHandle).get() != 0) {
        if (!own_end) end_of_main_program();
        copy_routines();
    }
    if (!ended) {
        state_i16(state_at::kResumePoint).set(6);
        common_.next_phase.set("SI");
    }
}

}  // namespace ybrw::general

extern "C" int YBHCRQ(void* common, void* state, void* table_control) {
    ybrw::general::GeneralPhase phase(qv::record_at<ybrw::PhaseCommonBlock>(common),
                                      qv::record_at<ybrw::PhaseStateBlock>(state),
                                      qv::record_at<ybrw::TableControlBlock>(table_control));
    phase.run();
    return 0;
}
