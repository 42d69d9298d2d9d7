// A report printing 1,000,000 lines through its generated line printing
// procedure %RL (printer file, pages of 60 lines) side by side with a plain
// COBOL loop that writes the same lines with WRITE ... AFTER 1. Both programs
// are compiled once by cobc; each iteration runs one of them.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "precompiler/codegen/dp/report_data.h"
#include "precompiler/codegen/ge/general.h"
#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

// POSIX leaves this declaration to the program. run() passes it on, so cobc and the compiled
// programs inherit this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Shared start of both programs. It stops inside WORKING-STORAGE, so the generated data or the
// LINE-NO item can be appended directly after it. Seven leading blanks put the text in column 8,
// as fixed-format COBOL needs.
const char* kHead =
    "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LINES.\n       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
    "           SELECT PRT ASSIGN TO \"out.txt\" ORGANIZATION LINE SEQUENTIAL.\n"
    "       DATA DIVISION.\n       FILE SECTION.\n       FD PRT.\n       01  R--1REC PIC X(20).\n"
    "       WORKING-STORAGE SECTION.\n       01  I PIC 9(7) COMP-5.\n";

// The report data and the general procedures of one report on a printer file.
void generate(std::string& data, std::string& procedures) {
    zeltq2rt::begin_run({"bench.cob", "", ""});
    auto blocks = std::make_unique<ybrw::PhaseBlocks>();
    qvtest::ReportTablesBuilder build(*blocks);
    ybrw::Channel ch(blocks->common);
    blocks->common.literal_delimiter = '"';
    // The COBOL text in kHead and Programs spells out names beginning with the same R--, so change
    // them together.
    ch.define_letter('Q', "\"");
    ch.define_letter('U', "R--");
    ch.define_letter('C', "COMP-5");
    char* state = reinterpret_cast<char*>(&blocks->state);
    state[0x1c1] = '\x1b';
    // These flags are the character '0', not a binary zero.
    for (size_t offset : {0x109, 0x10a, 0x114, 0x116, 0x117, 0x119, 0x124, 0x125, 0x126, 0x130, 0x131, 0x132, 0x133,
                          0x1e6})
        state[offset] = '0';
    state[0x11a] = '2';
    // The 16-bit values go in through memcpy because the state is addressed here as raw bytes.
    int16_t segment = -1, digits = 9;
    std::memcpy(state + 0xd4, &segment, 2);
    std::memcpy(state + 0xe2, &digits, 2);
    reinterpret_cast<char*>(&blocks->common)[0x97] = '1';
    build.file("PRT", '2');
    build.report("R").page(60).group(ybrw::layout::kDE).line('1', 1).entry(5).column(1).picture("X(20)").source("A");
    build.finish();
    // The phases share the same three blocks, so each call works on what the earlier ones left
    // there. The tables must be finished first.
    YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
    YBRWDP(&blocks->common, &blocks->state, &blocks->table_control);
    // The capture encloses only YBHCRQ, which keeps the procedure text under its own handle, apart
    // from the data text.
    int32_t text = ch.begin_capture(0);
    YBHCRQ(&blocks->common, &blocks->state, &blocks->table_control);
    ch.end_capture();
    using namespace zeltq2rt::detail;
    // The data text is reached through a handle kept in the state block, so this can only follow
    // the phases. Rendered lines get their newline here.
    for (const std::string& l : render_text(text_of_handle(uint32_t(blocks->state.ws_end_point.get()), "bench")))
        data += l + "\n";
    for (const std::string& l : render_text(text_of_handle(uint32_t(text), "bench"))) procedures += l + "\n";
}

// Starts a program in `cwd` and waits for it to end. A failed start, death by a signal or a
// nonzero exit status gives false.
bool run(const std::vector<std::string>& args, const fs::path& cwd) {
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which outlive the spawn call. The cast only
    // satisfies the char* signature.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child changes folder, so relative names such as report.cob and out.txt resolve in
    // `cwd` while this process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid;
    // A name without a slash, such as cobc, is searched for in PATH; the compiled programs are
    // passed with their full path.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Owns the temporary folder: the constructor writes and compiles both sources there, and the
// destructor deletes it with everything in it.
struct Programs {
    // The process id keeps the folders of simultaneous runs apart.
    fs::path dir = fs::temp_directory_path() / ("lines-bench-" + std::to_string(getpid()));
    bool ready = false;
    Programs() {
        fs::create_directories(dir);
        std::string data, procedures;
        generate(data, procedures);
        std::string loop = "           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 1000000\n";
        // The line count is raised before the test, so the 61st line is the first to perform
        // R--1N. The generated procedures follow STOP RUN and are therefore reached only through
        // PERFORM.
        std::string report = std::string(kHead) + data + "       PROCEDURE DIVISION.\n           OPEN OUTPUT PRT\n" +
                             "           PERFORM R--1I\n" + loop +
                             "               ADD 1 TO R--1LCT\n"
                             "               IF R--1LCT > 60 PERFORM R--1N END-IF\n"
                             "               MOVE \"A REPORT LINE\" TO R--1REC\n"
                             "               PERFORM R--1L THRU R--1LX\n           END-PERFORM\n"
                             "           PERFORM R--1T\n           CLOSE PRT\n           STOP RUN.\n" + procedures;
        std::string plain = std::string(kHead) + "       01  LINE-NO PIC 9(4) COMP-5 VALUE 0.\n"
                            "       PROCEDURE DIVISION.\n           OPEN OUTPUT PRT\n" + loop +
                            "               MOVE \"A REPORT LINE\" TO R--1REC\n"
                            "               ADD 1 TO LINE-NO\n"
                            "               IF LINE-NO > 60 MOVE 1 TO LINE-NO\n"
                            "                   WRITE R--1REC AFTER PAGE\n"
                            "               ELSE WRITE R--1REC AFTER 1 END-IF\n           END-PERFORM\n"
                            "           CLOSE PRT\n           STOP RUN.\n";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before cobc reads it.
        std::ofstream(dir / "report.cob") << report;
        std::ofstream(dir / "plain.cob") << plain;
        ready = run({"cobc", "-x", "-O", "report.cob"}, dir) && run({"cobc", "-x", "-O", "plain.cob"}, dir);
    }
    ~Programs() { fs::remove_all(dir); }
};

// Built on the first call and shared by both benchmarks, so compilation happens once, ahead of the
// timed loop. The folder goes when the process exits.
Programs& programs() {
    static Programs p;
    return p;
}

void run_program(benchmark::State& state, const char* name) {
    Programs& p = programs();
    if (!p.ready) {
        state.SkipWithError("cobc refused a program");
        return;
    }
    // An iteration covers a whole process, start-up included. The work is done in a child, so wall
    // time is the figure to compare.
    for (auto _ : state)
        if (!run({(p.dir / name).string()}, p.dir)) state.SkipWithError("the program failed");
}

void BM_ReportLinesThroughRL(benchmark::State& state) { run_program(state, "report"); }
void BM_PlainWriteAfterOne(benchmark::State& state) { run_program(state, "plain"); }

BENCHMARK(BM_ReportLinesThroughRL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainWriteAfterOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
