// The machine's CUPS printers, through the CUPS command-line client: `lpstat`
// lists the destinations and the default one, `lp` takes a finished spool
// file as a job with the document's name as its title. Each tool runs
// without a shell and is given a few seconds; a machine without the client
// or without a scheduler simply has no CUPS printers.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "print_internal.h"
#include "qvplat/ui_journal.h"

extern char** environ;

namespace qvplat::print {

namespace {

constexpr auto kToolTime = std::chrono::seconds(10);

struct ToolRun {
    bool ok = false;  // started, ended by itself with status 0
    std::string output;
};

// Runs a CUPS tool with its standard output captured, ending it when it
// takes longer than kToolTime.
ToolRun run_tool(const std::vector<std::string>& arguments) {
    ToolRun run;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (started != 0) {
        ::close(pipe_fds[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kToolTime;
    bool timed_out = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipe_fds[0]);
    if (timed_out) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ok = !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace

// Asked afresh at each reading of the printer list: a printer added or
// the default changed shows at once.
CupsPrinters cups_printers() {
    CupsPrinters found;
    ToolRun list = run_tool({"lpstat", "-e"});
    if (!list.ok) return found;
    std::istringstream lines(list.output);
    for (std::string name; std::getline(lines, name);)
        if (!name.empty() && name.find_first_of(" \t/") == std::string::npos) found.names.push_back(name);
    // "system default destination: NAME", or a sentence without a colon.
    ToolRun fallback = run_tool({"lpstat", "-d"});
    if (size_t colon = fallback.output.find(": "); fallback.ok && colon != std::string::npos) {
        std::string name = fallback.output.substr(colon + 2);
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        found.default_name = name;
    }
    return found;
}

bool cups_submit(const std::string& printer, const std::string& file, const std::string& title, bool raw) {
    std::vector<std::string> command{"lp", "-d", printer, "-t", title.empty() ? "QV32 document" : title};
    if (raw) {
        command.push_back("-o");
        command.push_back("raw");
    }
    command.push_back("--");
    command.push_back(file);
    const bool ok = run_tool(command).ok;
    journal_ui("cups", {printer, title, file, ok ? "queued" : "refused"});
    return ok;
}

}  // namespace qvplat::print
