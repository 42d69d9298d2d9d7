// Shared pieces of the precompiler benchmarks that compare a phase with
// `cobc -fsyntax-only`: the head of a source with many reports on one print
// file, and the timed cobc run itself.
#pragma once

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace qvbench {

// A fixed-format source line (area A starts at column 8).
inline void source_line(std::string& s, const std::string& text) { s += "       " + text + "\n"; }

// IDENTIFICATION to the FD of PRINT-FILE naming reports R0 .. R<reports-1>.
inline std::string reports_program_head(int reports) {
    std::string s;
    for (const char* text : {"IDENTIFICATION DIVISION.", "PROGRAM-ID. BENCH.", "ENVIRONMENT DIVISION.",
                             "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT PRINT-FILE ASSIGN TO 'out.txt'.",
                             "DATA DIVISION.", "FILE SECTION.", "FD PRINT-FILE REPORTS ARE"})
        source_line(s, text);
    for (int r = 0; r < reports; ++r) source_line(s, "    R" + std::to_string(r));
    source_line(s, "    .");
    return s;
}

// Times `cobc -fsyntax-only` on `source` (written to a temporary file named
// after `stem`); a source cobc refuses ends the benchmark with an error.
inline void cobc_syntax_only(benchmark::State& state, const std::string& source, const std::string& stem) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + ".cob");
    std::ofstream(file) << source;
    std::string path = file.string();
    for (auto _ : state) {
        pid_t pid;
        const char* argv[] = {"cobc", "-fsyntax-only", path.c_str(), nullptr};
        if (posix_spawnp(&pid, "cobc", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cobc not found");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cobc refused the source");
            break;
        }
    }
    fs::remove(file);
}

}  // namespace qvbench
