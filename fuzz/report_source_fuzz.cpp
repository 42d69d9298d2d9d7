// Report sources: any bytes, laid out as fixed-format lines after a REPORT
// SECTION header, run through the whole first phase module in process (the
// input pass, the source scanner and the report section analysis) over the
// run-time library. Every run must end, and no record may be written past.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/rtlib.h"

namespace {

class QuietConsole final : public ybrw::frontend::Console {
public:
    void line(std::string_view) override {}
    void prompt(std::string_view) override {}
    std::string reply(size_t) override { return {}; }
};

// The fuzzed bytes become lines of at most 60 characters in area A and B,
// after a fixed program head; a byte 0x0A starts a new line.
std::string source_of(const uint8_t* data, size_t size) {
    std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. FZ.\n       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n           SELECT P ASSIGN TO \"p\" MODE M.\n"
        "       DATA DIVISION.\n       FILE SECTION.\n       FD P REPORT R.\n       WORKING-STORAGE SECTION.\n"
        "       01 W PIC X.\n       REPORT SECTION.\n";
    std::string line = "       ";
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n' || line.size() >= 67) {
            text += line + "\n";
            line = "       ";
            if (c == '\n') continue;
        }
        line.push_back(c < 0x20 || c > 0x7e ? ' ' : c);
    }
    return text + line + "\n       PROCEDURE DIVISION.\n           STOP RUN.\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static QuietConsole console;
    static std::string path = "/tmp/ybrw-fuzz-" + std::to_string(getpid()) + ".cob";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return 0;
    std::string text = source_of(data, size);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);

    ybrw::frontend::set_console(&console);
    ybrw::frontend::reset_option_parser();
    ybrw::frontend::cancel_parameter_phase();
    static ybrw::PhaseBlocks blocks;
    blocks = ybrw::PhaseBlocks{};
    ybrw::prepare_for_run(blocks);
    blocks.file_run.component_switches.set("2010");
    std::string command = path + ",/dev/null,/dev/null;";
    blocks.command_line.length.set(static_cast<uint16_t>(command.size()));
    std::fill(std::begin(blocks.command_line.text), std::end(blocks.command_line.text), ' ');
    std::copy(command.begin(), command.end(), blocks.command_line.text);
    zeltq2rt::begin_run({path, "", "/dev/null"});
    // The first module runs the scan and the analysis; the analysis hands
    // over "RL", which belongs to the next module: the run ends there.
    for (int call = 0; call < 8; ++call) {
        ybrw::frontend::run_first_module(blocks.common, blocks.state, blocks.command_line, blocks.options,
                                         blocks.file_run, blocks.report_params, blocks.table_control);
        std::string next(blocks.common.next_phase.view());
        if (next != "SI" && next != "RK" && !(next == "  " && blocks.file_run.resume_state == 3)) break;
    }
    std::string error;
    zeltq2rt::end_run(&error);
    return 0;
}
