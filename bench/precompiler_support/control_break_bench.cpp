// The control-break test of a generated report program: 1,000,000 DETAILs
// of a report with 4 controls (alphanumeric, COMP-3, COMP-5, display; the
// minor ones change every 1,000, 10,000 and 100,000 details), each DETAIL
// setting its controls, running the test and adding to a total. Form 0 is the
// inline MOVE, IF and UNSTRING text; form 1 CALLs the support modules
// (compare at every DETAIL, old values and reset at a break).
//
//   precompiler_support_bench [--benchmark_...]
//
// The figures to compare are the real times of BM_Form0 and BM_Form1 (the
// aim: form 1 at most 1.3 times form 0).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/cobol_run.h"

// Generates a COBOL program in two forms, compiles both with cobc and times complete runs of each
// executable. The forms share the driving loop, the controls and the counters, and differ in how a
// break is found and how old and new control values are swapped around the footing. Compilation
// happens on the first call of workdir, before any timed loop, and its result is shared by both
// benchmarks. Each measured time therefore includes the start of the process as well as the
// million details.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Source lines in area A and area B.
constexpr auto a = qvbench::area_a;
constexpr auto b = qvbench::area_b;

// R--1CBK carries the state of the test: -1 before the first detail, -2 for the closing call, 0
// for no break, otherwise the number of the highest control that changed. By form 0's logic the
// first detail counts only a heading and the closing call only a footing. C-D changes at I = 1000,
// 2000 and so on to 1000000, which makes 1,000 breaks, so N-CF and N-CH both end at 1001.
std::string program(int form) {
    const char* controls[] = {"C-A", "C-B", "C-C", "C-D"};
    std::string s = a("IDENTIFICATION DIVISION.") + a("PROGRAM-ID. BENCH.") + a("DATA DIVISION.") +
                    a("WORKING-STORAGE SECTION.") + a("01  R--WSDA.") + a("    02  R--1RCA.") +
                    a("        03  R--1LCT  PIC S9(9) COMP-5 SYNC VALUE 0.") + a("        03  R--1RST.") +
                    a("         04  R--1CTB.") + a("          05  R--1CBK  PIC S9(4) COMP-5 SYNC VALUE 0.");
    // R--1CBK comes first in R--1CTB in both forms; what follows it differs. Here the 4 agrees
    // with the four controls passed in USING and the four R--1CTS fields.
    if (form == 1) {
        s += a("          05  R--1CTC  PIC S9(4) COMP-5 SYNC VALUE 4.") +
             a("          05  R--1CTA  PIC S9(9) COMP-5 SYNC VALUE 0.");
        for (int i = 1; i <= 4; ++i)
            s += a("          05  R--1CTS" + std::to_string(i) + " PIC S9(4) COMP-5 SYNC VALUE ZERO.");
    } else {
        // R--1CTL holds the values of the group in progress and R--1TCL those of the current
        // detail.
        for (const char* area : {"CTL", "TCL"}) {
            s += a("          05  R--1" + std::string(area) + "S.");
            for (int i = 1; i <= 4; ++i)
                s += a("           06  R--1" + std::string(area) + std::to_string(i) + " PIC X(10).");
        }
    }
    s += a("01  CTL-VALUES.") + a("    05  C-A  PIC X(6) VALUE \"REGION\".") + a("    05  C-B  PIC S9(5) COMP-3.") +
         a("    05  C-C  PIC S9(9) COMP-5.") + a("    05  C-D  PIC 9(4).") + a("01  I      PIC S9(9) COMP-5.") +
         a("01  N-CF   PIC S9(9) COMP-5 VALUE 0.") + a("01  N-CH   PIC S9(9) COMP-5 VALUE 0.") +
         a("01  TOTAL  PIC S9(13) COMP-3 VALUE 0.") + a("PROCEDURE DIVISION.") + b("MOVE -1 TO R--1CBK") +
         b("PERFORM VARYING I FROM 1 BY 1 UNTIL I > 1000000") + b("    DIVIDE I BY 100000 GIVING C-B") +
         b("    DIVIDE I BY 10000 GIVING C-C") + b("    DIVIDE I BY 1000 GIVING C-D") +
         b("    PERFORM R--1TCB THRU R--1TCBX") + b("    ADD I TO TOTAL") + b("END-PERFORM") +
         b("MOVE -2 TO R--1CBK") + b("PERFORM R--1TCB THRU R--1TCBX") + b("DISPLAY N-CF \" \" N-CH \" \" TOTAL") +
         b("STOP RUN.") + a("R--1TCB.");
    std::string items = " USING R--1CTB C-A C-B C-C C-D.";
    if (form == 1) {
        // Most details leave at the first IF, after one CALL. The first detail skips the footing,
        // and so needs no old values.
        s += b("CALL \"TQ2CTCP\"" + items) + b("IF R--1CBK = 0 GO TO R--1TCBX.") +
             b("IF R--1CBK = -1 MOVE 1 TO R--1CBK GO TO R--1TCBL.") + b("CALL \"TQ2CTUS\"" + items);
    } else {
        for (int i = 1; i <= 4; ++i) s += b("MOVE " + std::string(controls[i - 1]) + " TO R--1TCL" + std::to_string(i));
        s += b("IF R--1CBK < 0 GO TO R--1TCBC.") + b("MOVE 0 TO R--1CBK");
        // Tests run from major to minor and stop at the first difference. At I = 100000, C-B, C-C
        // and C-D all change, and R--1CBK becomes 2.
        for (int i = 1; i <= 3; ++i) {
            std::string n = std::to_string(i);
            s += b("IF R--1TCL" + n + " NOT = R--1CTL" + n + " MOVE " + n + " TO R--1CBK GO TO R--1TCBC.");
        }
        // Before the footing the old values go back into the controls, because R--1CTLS has not
        // been overwritten yet.
        s += b("IF R--1TCL4 = R--1CTL4 GO TO R--1TCBX.") + b("MOVE 4 TO R--1CBK.") + a("R--1TCBC.") +
             b("IF R--1CBK = -1 MOVE 1 TO R--1CBK MOVE R--1TCLS TO R--1CTLS") + b("    GO TO R--1TCBL.") +
             b("PERFORM R--1TCBE.");
    }
    s += b("ADD 1 TO N-CF.") + a("R--1TCBJ.");
    // The + binds tighter than the ?:, so both the MOVE and the PERFORM belong to form 0. They
    // save the new values and then put them back into the controls for the heading.
    s += form == 1 ? b("CALL \"TQ2CTRS\"" + items) : b("MOVE R--1TCLS TO R--1CTLS") + b("PERFORM R--1TCBE.");
    s += b("IF R--1CBK = -2 GO TO R--1TCBX.") + a("R--1TCBL.") + b("ADD 1 TO N-CH.") + a("R--1TCBX.") + b("EXIT.");
    if (form == 0) {
        s += a("R--1TCBE.");
        // Restores the controls from the break level down: with R--1CBK = 3 only C-C and C-D, with
        // -2 all four. The last needs no IF, as no level is above 4. The paragraph stands after
        // R--1TCBX, outside the range the main loop performs.
        for (int i = 1; i <= 4; ++i) {
            std::string n = std::to_string(i);
            if (i < 4) s += b("IF R--1CBK NOT > " + n);
            s += b("UNSTRING R--1CTL" + n + " INTO " + controls[i - 1] + ".");
        }
    }
    return s;
}

// Compiles both forms once per process; empty when cobc fails.
const fs::path& workdir() {
    // A failed compilation is remembered too: the empty path stays for the life of the process,
    // and both benchmarks are skipped without another try.
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ybrw-ct-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        for (int form : {0, 1}) {
            std::string name = "FORM" + std::to_string(form);
            // The temporary stream closes at the end of this statement, so the source is
            // completely written before cobc reads it.
            std::ofstream(d / (name + ".cob")) << program(form);
            if (qvbench::run_program({"cobc", "-x", "-O2", "-o", name, name + ".cob"}, d, environ) != 0) return fs::path();
        }
        return d;
    }();
    return dir;
}

void run_form(benchmark::State& state, int form) {
    const fs::path& dir = workdir();
    if (dir.empty()) {
        state.SkipWithError("cobc failed");
        return;
    }
    std::vector<std::string> env_strings;
    // An inherited setting is dropped first, so that the runtime finds a single COB_LIBRARY_PATH,
    // the one naming the support modules.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("COB_LIBRARY_PATH=", 0) != 0) env_strings.push_back(*e);
    env_strings.push_back(std::string("COB_LIBRARY_PATH=") + QV_SUPPORT_DIR + "/modules");
    // The pointers are taken only once env_strings is complete, since a later push_back could move
    // the strings and leave them dangling.
    std::vector<char*> env;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    for (auto _ : state) {
        if (qvbench::run_program({(dir / ("FORM" + std::to_string(form))).string()}, dir, env.data()) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_Form0(benchmark::State& state) { run_form(state, 0); }
void BM_Form1(benchmark::State& state) { run_form(state, 1); }
// The count is fixed at 5 runs, and real time is used because the program runs in a child process.
BENCHMARK(BM_Form0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Form1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
