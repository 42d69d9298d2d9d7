// The dispatcher YBRWGE: what the precompiler's driver enters when it calls
// the code generation module by its name. It runs the report procedure phase
// "RO" (YBHCRO, the default: any code that names no other phase of the
// module) and the general report procedure phase "RQ" (YBHCRQ) for as long as
// each leaves the code of a phase of this module, then returns with the code
// the last phase chose.
#include <string>

#include "precompiler/codegen/codegen.h"

// The general procedures join this module with their sources; until then the
// reference stays unresolved (null) and "RQ" ends the run with a message.
extern "C" int YBHCRQ(void* common, void* state, void* table_control) __attribute__((weak));

namespace ybrw::codegen {
namespace {

void run_phase(const std::string& code, PhaseCommonBlock& common, PhaseStateBlock& state,
               TableControlBlock& table_control) {
    if (code != "RQ") {
        YBHCRO(&common, &state, &table_control);
    } else if (YBHCRQ != nullptr) {
        YBHCRQ(&common, &state, &table_control);
    } else {
        console_line("YBRWGE: phase RQ (YBHCRQ) is not part of this build; the run ends");
        common.next_phase.fill(' ');
        common.return_code = '8';
    }
}

}  // namespace
}  // namespace ybrw::codegen

extern "C" int YBRWGE(void* common_item, void* state_item, void* table_control_item) {
    using namespace ybrw;
    auto& common = qv::record_at<PhaseCommonBlock>(common_item);
    auto& state = qv::record_at<PhaseStateBlock>(state_item);
    auto& table_control = qv::record_at<TableControlBlock>(table_control_item);
    const bool tracing = codegen::trace_level(common) != '0';
    do {
        std::string code(common.next_phase.view());
        common.next_phase.fill(' ');
        if (tracing) codegen::console_line(code + " STARTED");
        codegen::run_phase(code, common, state, table_control);
        if (tracing) codegen::console_line(code + " ENDED");
        common.last_phase.set(code);
    } while (common.next_phase == "RO" || common.next_phase == "RQ");
    return 0;
}
