// Compiling COBOL test programs with cobc and running child processes with a
// controlled environment, for the end-to-end tests.
#include "tests/support/cobol.h"

#include "tests/support/cobc_programs.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvtest {

std::filesystem::path library_dir() { return std::filesystem::path(QV_BUILD_DIR) / "lib"; }
std::filesystem::path binary_dir() { return std::filesystem::path(QV_BUILD_DIR) / "bin"; }

namespace {

// Tools of the system that a test starts and that start nothing of ours
// (the COBOL compiler with the C compiler under it, the X helpers) get no
// preloaded sanitizer run times: they would only slow them down (cobc -x
// takes three times as long). A script peer keeps them for the programs it
// starts.
bool system_tool(const std::string& program) {
    static const std::set<std::string> tools = {"/usr/bin/cobc", "/usr/bin/xdotool", "/usr/bin/xclip"};
    return tools.count(program) != 0;
}

std::map<std::string, std::string> sanitizer_environment(const std::string& program) {
    if (!QV_SANITIZED || system_tool(program)) return {};
    return {
        {"LD_PRELOAD", QV_SANITIZER_PRELOAD},
        // libcob keeps its allocations until exit; leaks are checked in the
        // C++ unit tests, which own everything they allocate.
        {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0"},
        {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"},
    };
}

std::vector<std::string> child_environment(const std::string& program,
                                           const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const char* eq = std::strchr(*entry, '=');
        if (eq) env[std::string(*entry, static_cast<size_t>(eq - *entry))] = eq + 1;
    }
    std::string ld = library_dir().string();
    if (auto it = env.find("LD_LIBRARY_PATH"); it != env.end() && !it->second.empty()) ld += ":" + it->second;
    env["LD_LIBRARY_PATH"] = ld;
    env.erase("LD_PRELOAD");
    for (const auto& [key, value] : sanitizer_environment(program)) env[key] = value;
    for (const auto& [key, value] : overrides) {
        if (value == "\x01") env.erase(key);
        else env[key] = value;
    }
    std::vector<std::string> flat;
    for (const auto& [key, value] : env) flat.push_back(key + "=" + value);
    return flat;
}

RunResult spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env_strings,
                const std::filesystem::path& cwd, const std::string& input) {
    RunResult result;
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC)) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

    std::vector<std::string> env_copy = env_strings;
    std::vector<char*> envp;
    for (auto& s : env_copy) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (rc != 0) {
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(err_pipe[0]);
        result.err = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return result;
    }

    // Feed standard input and drain both outputs together so that neither
    // side can block on a full pipe.
    size_t written = 0;
    if (input.empty()) { close(in_pipe[1]); in_pipe[1] = -1; }
    std::array<pollfd, 3> fds{{{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}}};
    int open_outputs = 2;
    while (open_outputs > 0) {
        fds[2].fd = in_pipe[1];
        if (poll(fds.data(), fds.size(), -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_outputs;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, n);
            }
        }
        if (in_pipe[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in_pipe[1], input.data() + written, input.size() - written);
            if (n > 0) written += n;
            if (n <= 0 || written == input.size()) { close(in_pipe[1]); in_pipe[1] = -1; }
        }
    }
    if (in_pipe[1] >= 0) close(in_pipe[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const std::filesystem::path& cwd, const std::string& input) {
    const std::vector<std::string> env_strings = child_environment(argv.front(), env);
    // A compile already made from the same inputs is taken, not run again;
    // only a clean one (no message at all) is kept.
    std::optional<KeptCompile> kept;
    if (argv.front() == "/usr/bin/cobc") kept = kept_compile(argv, env_strings, cwd);
    if (kept && take_kept(*kept)) return RunResult{0, "", ""};
    RunResult result = spawn(argv, env_strings, cwd, input);
    if (kept && result.exit_code == 0 && result.out.empty() && result.err.empty()) keep(*kept);
    return result;
}

std::filesystem::path copybook_dir() { return QV_COPYBOOK_DIR; }

std::filesystem::path build_cobol(const std::filesystem::path& dir, const std::string& name,
                                  const std::string& source, const std::vector<std::string>& libraries,
                                  const std::vector<std::string>& extra_flags) {
    std::filesystem::path source_file = dir / (name + ".cob");
    std::filesystem::path program = dir / name;
    write_file(source_file, source);
    // The library's copy members (copybooks/) are found by COPY.
    std::vector<std::string> argv = {"/usr/bin/cobc", "-x", "-fstatic-call", "-I", copybook_dir().string(), "-o",
                                     program.string()};
    for (const auto& flag : extra_flags) argv.push_back(flag);
    // The source is named as it stands in the folder, so that the program
    // (which names its source) is the same from any folder.
    argv.push_back(source_file.filename().string());
    argv.push_back("-L" + library_dir().string());
    for (const auto& library : libraries) argv.push_back("-l" + library);
    // cobc itself must not run under the sanitizer preload.
    RunResult compiled = run(argv, {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir);
    if (compiled.exit_code != 0) {
        ADD_FAILURE() << "cobc failed for " << name << ":\n" << compiled.out << compiled.err;
        return {};
    }
    return program;
}

std::vector<std::string> lines_starting(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < out.size(); at = next + 1) {
        next = out.find('\n', at);
        if (next == std::string::npos) next = out.size();
        if (out.compare(at, prefix.size(), prefix) == 0) lines.push_back(out.substr(at, next - at));
    }
    return lines;
}

}  // namespace qvtest
