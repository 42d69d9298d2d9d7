// Edit masks called from COBOL, measured side by side with what cobc does
// itself: each benchmark runs one program compiled by cobc (-O2, static
// calls) that loops 1,000,000 times.
//
//   BM_MaskFormat   QV_MASK, kind 2, L = 9, grouping, sign and currency
//   BM_EditedMove   MOVE to the edited picture -$ZZZ,ZZZ,ZZ9.99
//   BM_MaskParse    QV_DEMASK of texts such as "-$1,234,567.89"
//   BM_NumvalC      FUNCTION NUMVAL-C of the same texts
//
// The figures to compare are the wall times of each pair (the target: the
// masks at most 3 times cobc's own).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp, so children see the
// setenv and unsetenv changes made in run_program.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Shared data: the amounts and the texts both sides of a pair work on.
const char* kData = R"COB(
       01 AMOUNT           PIC S9(7)V99 VALUE -1234567.89.
       01 AMOUNT-X REDEFINES AMOUNT PIC X(9).
       01 LOOP-I           PIC 9(9) COMP-5.
       01 TEXT-I           PIC 9(4) COMP-5.
       01 TEXTS.
          05 TEXT-ENTRY    PIC X(20) OCCURS 8.
       01 ZTEXTS.
          05 ZTEXT-ENTRY   PIC X(20) OCCURS 8.
       01 RESULT           PIC S9(7)V99.
       01 RESULT-X REDEFINES RESULT PIC X(9).
       01 FIELD-TEXT       PIC X(40).
       01 EDITED           PIC -$ZZZ,ZZZ,ZZ9.99.
       01 NUM-KIND         PIC X VALUE X"02".
       01 FLD-LEN          PIC S9(4) COMP-5 VALUE 9.
       01 LOCALE-BLOCK.
          05 SEPARATORS    PIC X(6) VALUE "/0:0.,".
          05 NEG-SIGN      PIC X(16) VALUE LOW-VALUES.
          05 POS-SIGN      PIC X(16) VALUE LOW-VALUES.
          05 CURRENCY-SYM  PIC X(16) VALUE LOW-VALUES.
          05 SIGN-CHARS    PIC X(6) VALUE " py 09".
       01 NUM-MASK         PIC X(1024) VALUE LOW-VALUES.
       PROCEDURE DIVISION.
           MOVE "-" TO NEG-SIGN(1:1)
           MOVE "+" TO POS-SIGN(1:1)
           MOVE "$" TO CURRENCY-SYM(1:1)
           MOVE X"08" TO NUM-MASK(2:1)
           MOVE "-$1,234,567.89" TO TEXT-ENTRY(1)
           MOVE "$12.50" TO TEXT-ENTRY(2)
           MOVE "-$0.07" TO TEXT-ENTRY(3)
           MOVE "$9,999,999.99" TO TEXT-ENTRY(4)
           MOVE "$100.00" TO TEXT-ENTRY(5)
           MOVE "-$45,678.90" TO TEXT-ENTRY(6)
           MOVE "$3,000.01" TO TEXT-ENTRY(7)
           MOVE "-$1.00" TO TEXT-ENTRY(8)
           PERFORM VARYING TEXT-I FROM 1 BY 1 UNTIL TEXT-I > 8
               STRING TEXT-ENTRY(TEXT-I) DELIMITED BY SPACE
                   X"00" DELIMITED BY SIZE INTO ZTEXT-ENTRY(TEXT-I)
           END-PERFORM
           MOVE 1 TO TEXT-I
)COB";

// The name serves three times: as PROGRAM-ID, as the stem of the source file and as the name of
// the executable, so no two entries may share one.
struct Program {
    const char* name;
    // Starts with a line break, because it is written straight after the UNTIL condition of the
    // PERFORM line.
    const char* loop;  // the body of the 1,000,000-fold loop
};

// Both programs of a pair step their data alike, so that cost falls on each side: format and
// edited add 37.01 per pass, parse and numval walk the eight texts by TEXT-I, 1 to 8 and back to
// 1. Parse takes the NUL-terminated copies, numval the space-padded originals.
const std::map<std::string, Program> kPrograms = {
    {"format", {"MASKFMT", R"COB(
               ADD 37.01 TO AMOUNT
               MOVE AMOUNT-X TO FIELD-TEXT
               CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
                   LOCALE-BLOCK NUM-MASK)COB"}},
    {"edited", {"EDITMOVE", R"COB(
               ADD 37.01 TO AMOUNT
               MOVE AMOUNT TO EDITED)COB"}},
    {"parse", {"MASKPARS", R"COB(
               MOVE ZTEXT-ENTRY(TEXT-I) TO FIELD-TEXT
               CALL "QV_DEMASK" USING FIELD-TEXT NUM-KIND FLD-LEN
                   LOCALE-BLOCK NUM-MASK
               MOVE FIELD-TEXT(1:9) TO RESULT-X
               ADD 1 TO TEXT-I
               IF TEXT-I > 8 MOVE 1 TO TEXT-I END-IF)COB"}},
    {"numval", {"NUMVALC", R"COB(
               COMPUTE RESULT = FUNCTION NUMVAL-C(TEXT-ENTRY(TEXT-I))
               ADD 1 TO TEXT-I
               IF TEXT-I > 8 MOVE 1 TO TEXT-I END-IF)COB"}},
};

// Returns the child's exit code, or -1 if it could not be started or was ended by a signal. The
// list must not be empty, since its first entry names the program.
int spawn_and_wait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow the strings of args, which outlive the call; the cast is needed only
    // because the spawn interface takes non-const char pointers.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The PATH search applies to a bare name such as cobc; the built programs are given with their
    // directory and run from there.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Compiles the program once per process; returns its path (empty on failure).
fs::path program(const std::string& key) {
    // A failed build is kept too, as an empty path, so it is not tried again.
    static std::map<std::string, fs::path> built;
    if (auto it = built.find(key); it != built.end()) return it->second;
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // sources and programs.
    static const fs::path dir = fs::temp_directory_path() / ("qv-mask-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const Program& p = kPrograms.at(key);
    const fs::path source = dir / (std::string(p.name) + ".cob");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before cobc reads it. The leading blanks matter: in fixed format, divisions start in column
    // 8 and statements in column 12.
    std::ofstream(source) << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " << p.name
                          << ".\n       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                          << kData << "           PERFORM VARYING LOOP-I FROM 1 BY 1 UNTIL LOOP-I > 1000000"
                          << p.loop << "\n           END-PERFORM\n           STOP RUN.\n";
    const fs::path exe = dir / p.name;
    // With static calls QV_MASK and QV_DEMASK are linker symbols, so the library must be named
    // here and is not looked up by name at run time.
    const int rc = spawn_and_wait({"cobc", "-x", "-O2", "-fstatic-call", "-o", exe.string(), source.string(),
                                   "-L" QV_LIBRARY_DIR, "-lqv32"});
    return built[key] = rc == 0 ? exe : fs::path();
}

// The build happens before the timed loop and so stays out of the figures.
void run_program(benchmark::State& state, const std::string& key) {
    const fs::path exe = program(key);
    if (exe.empty()) {
        state.SkipWithError("cobc could not compile the program");
        return;
    }
    // Linking with -L does not tell the loader where the library is at run time; the child finds
    // it through this variable.
    setenv("LD_LIBRARY_PATH", QV_LIBRARY_DIR, 1);
    unsetenv("QV");
    unsetenv("QV_MASK");
    // One iteration is a whole process: start-up and the filling of the tables are included,
    // spread over a million passes.
    for (auto _ : state) {
        if (spawn_and_wait({exe.string()}) != 0) state.SkipWithError("the program failed");
    }
    // With a million passes per iteration, a time of 80 ms reads directly as 80 ns per pass.
    state.counters["calls"] = 1000000;
}

void BM_MaskFormat(benchmark::State& state) { run_program(state, "format"); }
void BM_EditedMove(benchmark::State& state) { run_program(state, "edited"); }
void BM_MaskParse(benchmark::State& state) { run_program(state, "parse"); }
void BM_NumvalC(benchmark::State& state) { run_program(state, "numval"); }

// The work is done in child processes, which this process's own CPU time leaves out, so wall time
// is used. The fixed count means three runs of each program, with no search for a longer one.
BENCHMARK(BM_MaskFormat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EditedMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MaskParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NumvalC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
