// cobc on a program of 300 reports: the plain COBOL that ybrw generates from
// it, side by side with the same source compiled by cobc's own report
// writer. Each report has a page heading, a DETAIL group, a control footing
// with a SUM and a final footing. The CPU time of the cobc runs (cobc and the
// C compiler it starts) is compared, best of five alternating rounds; the
// aim: the generated program at most 3 times the original (the reports are
// of one shape, so they share one copy of their procedures).
//
//   precompiler_cobc_reports_bench
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/cobol_run.h"

namespace {

namespace fs = std::filesystem;

using qvbench::area_a;

constexpr int kReports = 300;

std::string source() {
    std::string s = area_a("IDENTIFICATION DIVISION.") + area_a("PROGRAM-ID. MANY.") + area_a("ENVIRONMENT DIVISION.") +
                    area_a("INPUT-OUTPUT SECTION.") + area_a("FILE-CONTROL.");
    for (int r = 1; r <= kReports; ++r)
        s += area_a("    SELECT F" + std::to_string(r) + " ASSIGN TO \"r" + std::to_string(r) + ".out\"") +
             area_a("        ORGANIZATION IS LINE SEQUENTIAL.");
    s += area_a("DATA DIVISION.") + area_a("FILE SECTION.");
    for (int r = 1; r <= kReports; ++r)
        s += area_a("FD  F" + std::to_string(r) + " REPORT IS R" + std::to_string(r) + ".");
    s += area_a("WORKING-STORAGE SECTION.") + area_a("01  W-KEY    PIC X(4) VALUE \"A\".") +
         area_a("01  W-AMOUNT PIC 9(5) VALUE 1.") + area_a("REPORT SECTION.");
    for (int r = 1; r <= kReports; ++r) {
        std::string n = std::to_string(r);
        s += area_a("RD  R" + n + " CONTROLS ARE FINAL W-KEY") + area_a("    PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3.") +
             area_a("01  TYPE PAGE HEADING LINE 1.") + area_a("    02  COLUMN 1 PIC X(6) VALUE \"REPORT\".") +
             area_a("    02  COLUMN 8 PIC ZZ9 SOURCE PAGE-COUNTER.") +
             area_a("01  D" + n + " TYPE DETAIL LINE PLUS 1.") + area_a("    02  COLUMN 1 PIC X(4) SOURCE W-KEY.") +
             area_a("    02  COLUMN 8 PIC ZZ,ZZ9 SOURCE W-AMOUNT.") +
             area_a("01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.") +
             area_a("    02  COLUMN 8 PIC ZZZ,ZZ9 SUM W-AMOUNT.") +
             area_a("01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.") +
             area_a("    02  COLUMN 8 PIC ZZZ,ZZ9 SUM W-AMOUNT.");
    }
    s += area_a("PROCEDURE DIVISION.");
    for (int r = 1; r <= kReports; ++r) {
        std::string n = std::to_string(r);
        s += area_a("    OPEN OUTPUT F" + n + " INITIATE R" + n) + area_a("    GENERATE D" + n + " TERMINATE R" + n) +
             area_a("    CLOSE F" + n + ".");
    }
    return s + area_a("    STOP RUN.");
}

// The CPU time of one cobc run (cobc and the compiler it starts); negative
// when cobc fails.
double cobc_seconds(const fs::path& dir, const std::string& file, const std::string& out) {
    double seconds = 0;
    int rc = qvbench::run_program({"/usr/bin/cobc", "-x", "-I", QV_SUPPORT_DIR, "-o", out, file}, dir, environ, false,
                                  &seconds);
    return rc == 0 ? seconds : -1.0;
}

}  // namespace

int main() {
    fs::path dir = fs::temp_directory_path() / ("cobc_reports_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "many.cob") << source();
    if (qvbench::run_program({QV_YBRW, "--input", "many.cob", "--output", "many.cbl", "--listing", "many.lst"}, dir,
                             environ, false) > 1) {
        std::fprintf(stderr, "ybrw failed on %s\n", (dir / "many.cob").c_str());
        return 1;
    }
    double generated = 1e30, original = 1e30;
    for (int round = 0; round < 5; ++round) {
        double o = cobc_seconds(dir, "many.cob", "original");
        double g = cobc_seconds(dir, "many.cbl", "generated");
        if (o < 0 || g < 0) {
            std::fprintf(stderr, "cobc failed in %s\n", dir.c_str());
            return 1;
        }
        original = std::min(original, o);
        generated = std::min(generated, g);
    }
    std::printf("cobc -x on %d reports, best of 5 (CPU time of cobc and its compiler): generated %.2f s / "
                "cobc's report writer %.2f s = %.2fx (limit 3x)\n",
                kReports, generated, original, generated / original);
    fs::remove_all(dir);
    return 0;
}
