// The sum phase's entry YBHCRN and its main line: the UPON resolution, the
// operand preparation, then per report of the current source program the
// sections whose switches are set, each writing one piece of its stored
// text, and always the next phase "RM".
#include <cstring>

#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {

SumOptions SumOptions::from(const PhaseStateBlock& state) {
    const auto* b = reinterpret_cast<const unsigned char*>(&state);
    int16_t segment;
    std::memcpy(&segment, b + 0xd4, 2);
    return SumOptions{segment,      char(b[0x117]), char(b[0x119]), char(b[0x11a]), char(b[0x11b]),
                      char(b[0x11d]), char(b[0x131]), char(b[0x133]), char(b[0x1e6])};
}

SumPhase::SumPhase(PhaseCommonBlock& common, PhaseStateBlock& state, TableControlBlock& tcb)
    : ch_(common),
      common_(common),
      state_(state),
      tcb_(tcb),
      opt_(SumOptions::from(state)),
      files_(reinterpret_cast<unsigned char*>(&tcb.report_files)),
      reports_(reinterpret_cast<unsigned char*>(&tcb.reports)),
      controls_(reinterpret_cast<unsigned char*>(&tcb.controls)),
      groups_(reinterpret_cast<unsigned char*>(&tcb.groups)),
      entries_(reinterpret_cast<unsigned char*>(&tcb.entries)),
      sums_(reinterpret_cast<unsigned char*>(&tcb.sums)),
      functions_(reinterpret_cast<unsigned char*>(&tcb.functions)),
      upons_(reinterpret_cast<unsigned char*>(&tcb.upon)),
      repetitions_(reinterpret_cast<unsigned char*>(&tcb.repetitions)),
      alternatives_(reinterpret_cast<unsigned char*>(&tcb.presence)),
      values_(reinterpret_cast<unsigned char*>(&tcb.positions)),
      lines_(reinterpret_cast<unsigned char*>(&tcb.lines)),
      operand_lists_(reinterpret_cast<unsigned char*>(&tcb.operand_lists)) {}

void SumPhase::begin_text(I32& text) { text.set(ch_.begin_capture(text.get())); }

void SumPhase::end_piece(I32& text) {
    ch_.call(ybstm::kIssueDiagnostic);  // inside a capture: ends the piece
    text.set(ch_.end_capture());
}

// %-letter `letter` defined as `value` (expanded when defined).
void SumPhase::define_letter(char letter, const std::string& value) {
    std::string field(32, ' ');
    field.replace(0, value.size(), value);
    field[31] = letter;
    ch_.set_text(field);
    ch_.set_line_kind(1);
    ch_.call(ybstm::kDefineLetter);
}

// The sections of a report in the order the report procedures place their
// pieces, each chosen by its report switch.
const SumPhase::Section SumPhase::kSections[] = {
    {&ReportRecord::cross_foot_switch, "RN:XFOOT", &SumPhase::cross_footing},
    {&ReportRecord::summing_between_switch, "RN:ROLLF", &SumPhase::summing_between},
    {&ReportRecord::general_subtotalling, "RN:GSTOT", &SumPhase::general_subtotalling},
    {&ReportRecord::report_group_switch, "RN:SSTOT", &SumPhase::upon_subtotalling},
    {&ReportRecord::pending_sums_switch, "RN:RESET", &SumPhase::conditional_resetting},
    {&ReportRecord::control_break_test, "RN:CBK CGEN", &SumPhase::control_break_test},
};

void SumPhase::run() {
    common_.run_state = '1';
    if (upons_.count() > 0) resolve_upon_names();
    if (tcb_.sums_needed != '0') prepare_operands();

    for (int16_t n = int16_t(tcb_.earlier_report_count.get() + 1); n > 0 && n <= reports_.count(); ++n) {
        report_no_ = n;
        report_ = reports_.read(n);
        define_letter('N', std::to_string(n));
        define_letter('R', "%U%N");
        collect_own_names();
        ch_.set_line_kind(0);
        for (const Section& section : kSections) {
            if (report_.*section.switch_field == '0') continue;
            if (tracing()) console_line(section.trace);
            (this->*section.generate)();
        }
        save_report();
    }
    values_.set_current(0);
    common_.next_phase.set("RM");
    common_.run_state = '9';
}

}  // namespace ybrw::layout

extern "C" int YBHCRN(void* common_item, void* state_item, void* table_control_item) {
    using namespace ybrw;
    layout::SumPhase phase(qv::record_at<PhaseCommonBlock>(common_item), qv::record_at<PhaseStateBlock>(state_item),
                           qv::record_at<TableControlBlock>(table_control_item));
    phase.run();
    return 0;
}
