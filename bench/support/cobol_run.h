// Shared pieces of the benchmarks that time compiled COBOL programs: the
// fixed-format source lines they write and the child process that runs
// cobc or a program, in a folder, with its standard output thrown away.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qvbench {

// A fixed-format line in area A (column 8) or area B (column 12).
inline std::string area_a(const std::string& text) { return "       " + text + "\n"; }
inline std::string area_b(const std::string& text) { return "           " + text + "\n"; }

// Runs `args` (the program looked up on PATH) in `cwd` with the environment
// `env` (null-ended); standard output goes to /dev/null, standard error too
// unless `keep_errors`. The exit status (-1 when it could not run or did not
// exit), in `seconds` the processor time the child took and in `peak_kib` its
// peak resident memory.
inline int run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd, char** env,
                       bool keep_errors = true, double* seconds = nullptr, long* peak_kib = nullptr) {
    std::vector<char*> argv;
    for (const auto& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!keep_errors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (seconds)
        *seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    if (peak_kib) *peak_kib = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qvbench
