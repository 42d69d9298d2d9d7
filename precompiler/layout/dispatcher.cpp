// The dispatcher YBRWTB: what the precompiler's driver enters when it calls
// the layout module by its name. It runs the module's phases, the layout
// phase "RL" (the default: any code that names no other phase of the module),
// the page-fit phase "RS" and the sum phase "RN", for as long as each leaves
// the code of another phase of this module, then returns with the code the
// last phase chose.
#include <cstdio>
#include <string>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/layout/layout.h"

// The page-fit and the sum phase join this module with their sources; until
// then the references stay unresolved (null).
extern "C" int YBHCRS(void* common, void* state, void* table_control) __attribute__((weak));
extern "C" int YBHCRN(void* common, void* state, void* table_control) __attribute__((weak));

namespace ybrw::layout {
namespace {


// A phase this build does not hold ends the run with a message and the
// return code "8", never a silent blank code.
void missing_phase(PhaseCommonBlock& common, const std::string& code, const char* entry) {
    console_line("YBRWTB: phase " + code + " (" + entry + ") is not part of this build; the run ends");
    common.next_phase.fill(' ');
    common.return_code = '8';
}

void run_phase(const std::string& code, PhaseCommonBlock& common, PhaseStateBlock& state,
               TableControlBlock& table_control) {
    if (code == "RN") {
        if (YBHCRN == nullptr) return missing_phase(common, code, "YBHCRN");
        YBHCRN(&common, &state, &table_control);
    } else if (code == "RS") {
        if (YBHCRS == nullptr) return missing_phase(common, code, "YBHCRS");
        YBHCRS(&common, &state, &table_control);
    } else {
        YBHCRL(&common, &state, &table_control);
    }
}

}  // namespace

void console_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace ybrw::layout

extern "C" int YBRWTB(void* common_item, void* state_item, void* table_control_item) {
    using namespace ybrw;
    auto& common = qv::record_at<PhaseCommonBlock>(common_item);
    auto& state = qv::record_at<PhaseStateBlock>(state_item);
    auto& table_control = qv::record_at<TableControlBlock>(table_control_item);
    bool tracing = common.run_options.bytes[runopt::kTraceLevel] != '0';
    do {
        std::string code(common.next_phase.view());
        common.next_phase.fill(' ');
        if (tracing) layout::console_line(code + " STARTED");
        layout::run_phase(code, common, state, table_control);
        if (tracing) layout::console_line(code + " ENDED");
        common.last_phase.set(code);
    } while (common.next_phase == "RL" || common.next_phase == "RN" || common.next_phase == "RS");
    return 0;
}
