// The end of a program with reports: the END PROGRAM headers that follow the
// generated procedures and the copies of the support routines, as the
// statement rewriting also ends a program without REPORT SECTION (both in
// codegen.h).
#include "precompiler/codegen/codegen.h"
#include "precompiler/codegen/ge/general.h"

namespace ybrw::general {

void GeneralPhase::copy_routines() { ybrw::codegen::copy_recorded_routines(ch_, common_, state_); }

void GeneralPhase::end_program_headers() { ybrw::codegen::end_program_headers(ch_, common_, state_, tcb_); }

}  // namespace ybrw::general
