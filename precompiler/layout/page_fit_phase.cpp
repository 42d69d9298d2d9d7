// The page-fit phase's entry YBHCRS and its main line: %P, then per report
// of the current source program that the layout phase marked, %N and %R,
// the page-fit tests, repeated-group procedures and indicator data of its
// groups, the report's repeat data and print-waiting paragraphs, the save
// size of its copies; then the next phase, "RN" or "RM".
#include "precompiler/layout/page_fit.h"

#include <cstring>

namespace ybrw::layout {
namespace {
unsigned char* bytes(void* p) { return reinterpret_cast<unsigned char*>(p); }
}  // namespace

FitPhase::FitPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb)
    : ch_(common),
      common_(common),
      state_(state),
      tcb_(tcb),
      files_(bytes(&tcb.report_files)),
      reports_(bytes(&tcb.reports)),
      groups_(bytes(&tcb.groups)),
      entries_(bytes(&tcb.entries)),
      lines_(bytes(&tcb.lines)),
      repetitions_(bytes(&tcb.repetitions)),
      positions_(bytes(&tcb.positions)),
      alternatives_(bytes(&tcb.presence)) {}

// %-letter `letter` defined as `value` (its own %-letters expanded now).
void FitPhase::define_letter(char letter, const std::string& value) {
    std::string field(32, ' ');
    field.replace(0, std::min<size_t>(value.size(), 31), value.substr(0, 31));
    field[31] = letter;
    ch_.set_text(field);
    ch_.set_line_kind(1);
    ch_.call(ybstm::kDefineLetter);
}

void FitPhase::stored_part(int32_t handle, int skip) {
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    for (int i = 0; i < skip; ++i) ch_.skip_through('?');
    ch_.copy_up_to('?');
    ch_.set_handle_field(kept);
}

void FitPhase::stored_item(int32_t handle) {
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    ch_.copy_token();
    ch_.set_handle_field(kept);
}

// Ends the piece in hand (one unit, group or report per piece) and the capture.
void FitPhase::end_text(I32& text) {
    ch_.call(ybstm::kIssueDiagnostic);
    text.set(ch_.end_capture());
}

void FitPhase::run() {
    common_.run_state = '1';
    define_letter('P', std::string(1, state_byte(FitStateBytes::kPictureEscape)) + "T36PICTURE");

    for (int16_t n = int16_t(tcb_.earlier_report_count.get() + 1); n > 0 && n <= reports_.count(); ++n) {
        report_no_ = n;
        report_ = reports_.read(n);
        if (report_.page_fit_needed == '0' && report_.error_used == '0') continue;
        report_pass();
    }

    common_.next_phase.set(tcb_.sums_needed == '0' && tcb_.control_breaks_needed == '0' ? "RM" : "RN");
    common_.run_state = '9';
}

void FitPhase::report_pass() {
    const int16_t file_no = report_.file_entry.get();
    if (file_no != file_no_ && file_no > 0 && file_no <= files_.count()) {
        file_no_ = file_no;
        file_ = files_.read(file_no);
    }
    define_letter('N', std::to_string(report_no_));
    define_letter('R', "%U%N");
    waiting_words_ = 0;
    repeat_line_size_ = false;
    repeated_group_no_ = 0;

    // The group chain, walked within the table's count.
    int walked = 0;
    for (int16_t g = report_.first_group.get(); g > 0 && g <= groups_.count() && walked++ < groups_.count();
         g = group_.next_group.get()) {
        group_no_ = g;
        group_ = groups_.read(g);
        group_line();
        if (report_.page_limit.get() != 0 && group_.line_count.get() != 0 && group_.group_type.get() < 4 &&
            group_.complex_page_fit != '0')
            page_fit_group();
        if (group_.repeated_width.get() != 0) repeated_group();
        if (group_.indicator_data_needed != '0') {
            if (state_switch(FitStateBytes::kSecondComponent)) indicator_data('0');
            indicator_data('2');
        }
    }

    if (report_.repeated_group_count.get() != 0) {
        repeat_data();
        print_waiting();
    }

    // The waiting repetitions are saved with each copy of the report; the
    // save size is a 16-bit field, so a sum past it is reported, never wrapped.
    if (waiting_words_ != 0 && report_.report_copies.get() != 0) {
        int32_t size = report_.copy_save_size.get() + 4 * waiting_words_;
        if (size > INT16_MAX) {
            ch_.set_line_from_record(report_.rd_line.bytes);
            ch_.diagnostic(298);
            size = INT16_MAX;
        }
        report_.copy_save_size.set(int16_t(size));
    }
    save_report();
}

}  // namespace ybrw::layout

extern "C" int YBHCRS(void* common_item, void* state_item, void* table_control_item) {
    using namespace ybrw;
    layout::FitPhase phase(qv::record_at<PhaseCommonBlock>(common_item), qv::record_at<PhaseStateBlock>(state_item),
                           qv::record_at<TableControlBlock>(table_control_item));
    phase.run();
    return 0;
}
