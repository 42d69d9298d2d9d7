// The end of a program with reports: the END PROGRAM headers that follow the
// generated procedures and the copies of the support routines, as the
// statement rewriting also ends a program without REPORT SECTION (both in
// codegen.h).
#include "precompiler/codegen/codegen.h"
#include "precompiler/codegen/ge/general.h"

namespace ybrw::general {

void GeneralPhase::copy_routines() { ybrw::codegen::copy_recorded_routines(ch_, common_, state_); }

void GeneralPhase::end_program_headers() { ybrw::codegen::end_program_headers(ch_, common_, state_, tcb_); }

// The END PROGRAM header before the copied support routines names the
// program as its PROGRAM-ID wrote it, a copy of that token: cobc compares the
// two as written (a lower-case name), and the state block keeps only the
// first 20 characters of the name, in capitals.
void GeneralPhase::end_of_main_program() {
    const int32_t name_at = state_.program_name_position.get();
    if (name_at == 0) {
        area_a("END PROGRAM ");
        ch_.append_joined(std::string(state_.program_name.trimmed()));
    } else {
        area_a("END PROGRAM");  // the copy puts the blank before the name
        const int32_t kept = ch_.handle_field();
        ch_.set_handle_field(name_at);
        ch_.set_line_kind(1);
        ch_.call(ybstm::kCopy);
        ch_.set_handle_field(kept);
    }
    more(".");
}

}  // namespace ybrw::general
