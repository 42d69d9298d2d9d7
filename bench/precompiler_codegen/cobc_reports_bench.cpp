// cobc on a program of 300 reports: the plain COBOL that ybrw generates from
// it, side by side with the same source compiled by cobc's own report
// writer. Each report has a page heading, a DETAIL group, a control footing
// with a SUM and a final footing. The CPU time of the cobc runs (cobc and the
// C compiler it starts) is compared, best of five alternating rounds; the
// aim: the generated program at most 1.5 times the original.
//
//   precompiler_cobc_reports_bench
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kReports = 300;

std::string line(const std::string& text) { return "       " + text + "\n"; }

std::string source() {
    std::string s = line("IDENTIFICATION DIVISION.") + line("PROGRAM-ID. MANY.") + line("ENVIRONMENT DIVISION.") +
                    line("INPUT-OUTPUT SECTION.") + line("FILE-CONTROL.");
    for (int r = 1; r <= kReports; ++r)
        s += line("    SELECT F" + std::to_string(r) + " ASSIGN TO \"r" + std::to_string(r) +
                  ".out\" ORGANIZATION IS LINE SEQUENTIAL.");
    s += line("DATA DIVISION.") + line("FILE SECTION.");
    for (int r = 1; r <= kReports; ++r) s += line("FD  F" + std::to_string(r) + " REPORT IS R" + std::to_string(r) + ".");
    s += line("WORKING-STORAGE SECTION.") + line("01  W-KEY    PIC X(4) VALUE \"A\".") +
         line("01  W-AMOUNT PIC 9(5) VALUE 1.") + line("REPORT SECTION.");
    for (int r = 1; r <= kReports; ++r) {
        std::string n = std::to_string(r);
        s += line("RD  R" + n + " CONTROLS ARE FINAL W-KEY PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3.") +
             line("01  TYPE PAGE HEADING LINE 1.") + line("    02  COLUMN 1 PIC X(6) VALUE \"REPORT\".") +
             line("    02  COLUMN 8 PIC ZZ9 SOURCE PAGE-COUNTER.") + line("01  D" + n + " TYPE DETAIL LINE PLUS 1.") +
             line("    02  COLUMN 1 PIC X(4) SOURCE W-KEY.") + line("    02  COLUMN 8 PIC ZZ,ZZ9 SOURCE W-AMOUNT.") +
             line("01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.") +
             line("    02  COLUMN 8 PIC ZZZ,ZZ9 SUM W-AMOUNT.") + line("01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.") +
             line("    02  COLUMN 8 PIC ZZZ,ZZ9 SUM W-AMOUNT.");
    }
    s += line("PROCEDURE DIVISION.");
    for (int r = 1; r <= kReports; ++r) {
        std::string n = std::to_string(r);
        s += line("    OPEN OUTPUT F" + n + " INITIATE R" + n + " GENERATE D" + n + " TERMINATE R" + n + " CLOSE F" +
                  n + ".");
    }
    return s + line("    STOP RUN.");
}

int spawn(const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time of one cobc run; negative when cobc fails.
double cobc_seconds(const fs::path& dir, const std::string& file, const std::string& out) {
    double before = children_cpu_seconds();
    int rc = spawn({"/usr/bin/cobc", "-x", "-I", QV_SUPPORT_DIR, "-o", out, file}, dir);
    return rc == 0 ? children_cpu_seconds() - before : -1.0;
}

}  // namespace

int main() {
    fs::path dir = fs::temp_directory_path() / ("cobc_reports_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "many.cob") << source();
    if (spawn({QV_YBRW, "--input", "many.cob", "--output", "many.cbl", "--listing", "many.lst"}, dir) > 1) {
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
                "cobc's report writer %.2f s = %.2fx (limit 1.5x)\n",
                kReports, generated, original, generated / original);
    fs::remove_all(dir);
    return 0;
}
