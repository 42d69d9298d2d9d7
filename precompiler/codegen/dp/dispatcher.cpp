// The dispatcher YBRWDP: what the precompiler's driver enters when it calls
// the report data module by its name. It runs the module's phases, the
// statement rewriting "RR" and the report data phase (the default: any other
// code), for as long as each leaves a code of this module, then returns with
// the code the last phase chose.
#include <string>

#include "precompiler/codegen/codegen.h"
#include "precompiler/codegen/dp/report_data.h"

// The statement rewriting joins this module with its sources; until then the
// reference stays unresolved (null), and a code that asks for it ends the
// loop with the code left in place, so that the driver reports the phase as
// one this build does not hold.
extern "C" int YBHCRR(void* common, void* state, void* table_control) __attribute__((weak));

extern "C" int YBRWDP(void* common_item, void* state_item, void* table_control_item) {
    auto& common = qv::record_at<ybrw::PhaseCommonBlock>(common_item);
    bool tracing = ybrw::codegen::trace_level(common) != '0';
    do {
        std::string code(common.next_phase.view());
        if (code == "RR" && YBHCRR == nullptr) break;
        common.next_phase.fill(' ');
        if (tracing) ybrw::codegen::console_line(code + " STARTED");
        if (code == "RR") YBHCRR(common_item, state_item, table_control_item);
        else YBHCRM(common_item, state_item, table_control_item);
        if (tracing) ybrw::codegen::console_line(code + " ENDED");
        common.last_phase.set(code);
    } while (common.next_phase == "RM" || common.next_phase == "RR");
    return 0;
}
