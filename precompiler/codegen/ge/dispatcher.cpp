// The dispatcher YBRWGE: what the precompiler's driver enters when it calls
// the code generation module by its name. It runs the report procedure phase
// "RO" (YBHCRO, the default: any code that names no other phase of the
// module) and the general report procedure phase "RQ" (YBHCRQ) for as long as
// each leaves the code of a phase of this module, then returns with the code
// the last phase chose.
#include <string>

#include "precompiler/codegen/codegen.h"

// The general procedures join this module with their sources; until then the
// reference stays unresolved (null).
extern "C" int YBHCRQ(void* common, void* state, void* table_control) __attribute__((weak));

namespace ybrw::codegen {
namespace {

using PhaseProgram = int (*)(void*, void*, void*);

// The phase program `code` names (null when this build lacks it).
PhaseProgram phase_for(const std::string& code) { return code == "RQ" ? &YBHCRQ : &YBHCRO; }

}  // namespace
}  // namespace ybrw::codegen

extern "C" int YBRWGE(void* common_item, void* state_item, void* table_control_item) {
    using namespace ybrw;
    auto& common = qv::record_at<PhaseCommonBlock>(common_item);
    const bool tracing = codegen::trace_level(common) != '0';
    do {
        std::string code(common.next_phase.view());
        codegen::PhaseProgram phase = codegen::phase_for(code);
        // A phase this build lacks ends the loop with its code left for the
        // driver, which reports the missing phase.
        if (phase == nullptr) break;
        common.next_phase.fill(' ');
        if (tracing) codegen::console_line(code + " STARTED");
        phase(common_item, state_item, table_control_item);
        if (tracing) codegen::console_line(code + " ENDED");
        common.last_phase.set(code);
    } while (common.next_phase == "RO" || common.next_phase == "RQ");
    return 0;
}
