// YBHCRM, the report data phase: its main line, in the order in which the
// pieces reach the output, reading a report, and the choice of the next
// phase. Everything the phase writes goes through the insertion point the
// scanner left at the end of WORKING-STORAGE (the data declarations text):
// placed there, the report data neither follows a LINKAGE or LOCAL-STORAGE
// section nor needs a second WORKING-STORAGE header.
#include <cstdio>
#include <cstring>
#include <utility>

#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

namespace {

const unsigned char* bytes(const void* block) { return static_cast<const unsigned char*>(block); }
int16_t i16_at(const void* block, size_t offset) {
    int16_t v;
    std::memcpy(&v, bytes(block) + offset, 2);
    return v;
}

}  // namespace

Options Options::from(const PhaseCommonBlock& common, const PhaseStateBlock& state) {
    const unsigned char* c = bytes(&common);
    const unsigned char* s = bytes(&state);
    Options o{};
    o.comment_suppression = char(c[0x97]);
    o.trace_level = char(c[0x98]);
    o.nesting_level = i16_at(&state, 0xe0);
    o.binary_digit_limit = i16_at(&state, 0xe2);
    o.second_component = char(s[0x109]);
    o.sp_component = char(s[0x10a]);
    o.redefinition_target = char(s[0x114]);
    o.double_byte = char(s[0x116]);
    o.error_routine = char(s[0x119]);
    o.target_compiler = char(s[0x11a]);
    o.decimal_comma = char(s[0x124]);
    o.default_sign = char(s[0x125]);
    o.name_prefix = state_flag(s[0x130]);
    o.carriage_position = char(s[0x132]);
    o.picture_escape = char(s[0x1c1]);
    o.file_print = char(s[0x1e6]);
    return o;
}

std::string digits(int32_t n) { return std::to_string(n); }

DataPhase::DataPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb)
    : common_(common), state_(state), tcb_(tcb), ch_(common), opt_(Options::from(common, state)),
      files_(reinterpret_cast<unsigned char*>(&tcb.report_files)),
      reports_(reinterpret_cast<unsigned char*>(&tcb.reports)),
      controls_(reinterpret_cast<unsigned char*>(&tcb.controls)),
      groups_(reinterpret_cast<unsigned char*>(&tcb.groups)),
      lines_(reinterpret_cast<unsigned char*>(&tcb.lines)),
      entries_(reinterpret_cast<unsigned char*>(&tcb.entries)),
      repetitions_(reinterpret_cast<unsigned char*>(&tcb.repetitions)),
      positions_(reinterpret_cast<unsigned char*>(&tcb.positions)),
      sums_(reinterpret_cast<unsigned char*>(&tcb.sums)),
      functions_(reinterpret_cast<unsigned char*>(&tcb.function_clauses)),
      assignments_(reinterpret_cast<unsigned char*>(&tcb.assignments)) {}

// Resumes (or starts) the capture into the stored text `handle` names and
// keeps the handle the channel gives back.
int32_t DataPhase::resume(I32& handle) {
    handle.set(ch_.begin_capture(handle.get()));
    return handle.get();
}

void DataPhase::read_report() {
    report_ = reports_.read_next();
    report_number_ = reports_.current();
    int16_t file = report_.file_entry.get();
    if (file != 0 && file != files_.current() && file <= files_.count()) files_.read(file);
    if (file != 0 && files_.current() == file && files_.rec().print_call_text.get() == 0) no_handler_file_ = true;
    if (opt_.trace_level > '1') {
        std::printf("%s\n", std::string(report_.report_name.view()).c_str());
        std::fflush(stdout);
    }
    define_number('N', report_number_);
    define_text('R', "%U%N");
}

// The control areas of the program's reports; with GLOBAL reports present the
// reports that are not GLOBAL come first. The reports are walked once, in
// their order, since the pieces of the group indicate and repeat data texts
// were closed in that order: a GLOBAL report's area goes into a text of its
// own (returned), put out after the others.
int32_t DataPhase::control_area_pass() {
    const bool global_last = tcb_.use_global_switch != '0';
    I32 later;
    later.set(0);
    reports_.set_current(tcb_.earlier_report_count.get());
    while (reports_.current() < reports_.count()) {
        read_report();
        const bool aside = global_last && is_global_report();
        if (aside) std::swap(tcb_.report_data_text, later);
        if (report_.sum_state_switch != '0') sum_counters();
        control_area();
        if (aside) std::swap(tcb_.report_data_text, later);
    }
    return later.get();
}

// The word after the data in the source: the phases before moved the read
// position into stored texts, code 42 takes it back to the source.
void DataPhase::choose_next_phase() {
    ch_.call(ybstm::kReadItemsEnd);
    std::string word = ch_.look();
    if (word == "PROCEDURE" && opt_.second_component < '2' && opt_.sp_component == '0') {
        common_.phase_subcode.set(1);
        common_.next_phase.set("RR");
    } else {
        common_.next_phase.set("SI");
    }
}

void DataPhase::run() {
    resume(state_.ws_end_point);
    define_text('P', std::string(1, opt_.picture_escape) + "T36PICTURE");
    lines_.clear_record();
    std::memset(reinterpret_cast<unsigned char*>(&lines_.rec()) + kLineZeroedLength, '0',
                sizeof(LineRecord) - kLineZeroedLength);
    no_handler_file_ = false;
    widest_work_field_ = 0;
    redefinition_counter_ = 0;
    level_base_ = 0;
    if (tcb_.report_section_text.get() != 0) {
        ch_.set_handle_field(tcb_.report_section_text.get());
        ch_.call(ybstm::kCopyEntry);
    }
    if (opt_.comment_suppression == '0') {
        ch_.emit(">", zeltq2rt::line_kind::kFirstComment);
        ch_.emit(">REPORT WRITER GENERATED DATA:", zeltq2rt::line_kind::kComment);
    }
    resume_data();
    if (tcb_.file_kind_flag != '0') file_name_literals();
    first_half();
    end_capture();
    if (tcb_.record_area_flag != '0' && tcb_.dialect_level2 > '1') merge_lines();
    if (tcb_.line_buffer_width.get() != 0) common_line_record();
    print_line_pass();
    int16_t width = tcb_.line_buffer_width.get();
    if (width % 4 != 0) {
        resume_data();
        value_switch_off_ = false;
        filler(2, 4 - width % 4);
        end_capture();
    }
    if (functions_.count() != 0) function_items();
    second_half();
    end_capture();
    file_entries();
    ch_.begin_read(tcb_.generated_code_text.get());
    resume(state_.ws_end_point);
    const int32_t global_areas = control_area_pass();
    for (int32_t text : {tcb_.report_data_text.get(), global_areas}) {
        ch_.write_text(text);
        ch_.release(text);
    }
    ch_.write_text(kept().global_files);
    ch_.release(kept().global_files);
    kept().global_files = 0;
    end_capture();
    ch_.end_read();
    choose_next_phase();
}

KeptTexts& DataPhase::kept() {
    static KeptTexts texts;
    return texts;
}

void DataPhase::resume_data() { resume(tcb_.report_data_text); }

}  // namespace ybrw::data

extern "C" int YBHCRM(void* common, void* state, void* table_control) {
    ybrw::data::DataPhase phase(qv::record_at<ybrw::PhaseCommonBlock>(common),
                                qv::record_at<ybrw::PhaseStateBlock>(state),
                                qv::record_at<ybrw::TableControlBlock>(table_control));
    phase.run();
    return 0;
}
