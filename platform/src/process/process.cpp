// Processes, modules, command lines, system information, the named mutex and
// sounds on real Linux (see qvplat/process.h).
#include "qvplat/process.h"

#include "qvplat/environment.h"
#include "qvplat/files.h"
#include "qvplat/handles.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <link.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace win;

class ProcessObject : public qvplat::KernelObject {
public:
    explicit ProcessObject(pid_t pid) : pid(pid) {}
    ~ProcessObject() override { running(); }
    const char* kind() const override { return "process"; }
    // Reaps the child when it has ended; true while it runs.
    bool running() {
        std::lock_guard lock(mutex);
        if (ended || pid == getpid()) return !ended;
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0) return true;
        ended = true;
        if (!terminated && r == pid) exit_code = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                                                     : 128u + static_cast<DWORD>(WTERMSIG(status));
        return false;
    }
    std::mutex mutex;
    pid_t pid;
    bool ended = false;
    bool terminated = false;
    DWORD exit_code = STILL_ACTIVE;
};

class ThreadObject : public qvplat::KernelObject {
public:
    const char* kind() const override { return "thread"; }
};

class ModuleObject : public qvplat::HandleObject {
public:
    explicit ModuleObject(std::string path) : path(std::move(path)) {}
    const char* kind() const override { return "module"; }
    std::string path;
};

BOOL fail(DWORD code) {
    SetLastError(code);
    return 0;
}

std::string self_executable() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The program that a name without a folder part stands for, looked for as
// Windows looks for it: in the calling program's folder, then in the current
// folder (as an absolute path, since the child may start in another one);
// otherwise the name as it is, for the PATH search of the spawn.
std::string program_to_run(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    std::string folders[2];
    const std::string self = self_executable();
    if (size_t slash = self.find_last_of('/'); slash != std::string::npos) folders[0] = self.substr(0, slash);
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) folders[1] = cwd;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string candidate = folder + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return name;
}

// A relative program path names a file from the caller's current folder, as
// on Windows, also when the child is to start in another folder.
std::string from_current_folder(const std::string& path) {
    char cwd[4096];
    if (path.empty() || path[0] == '/' || !::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

bool names_file(const std::string& path) {
    struct stat st {};
    return path.find('/') != std::string::npos && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A program path that holds blanks and is not quoted (a program below
// "C:\Program Files" followed by its arguments): as Windows does, the text
// up to each blank is tried in turn, shortest first, and the first that names
// a file is the program, the rest of the line its arguments. A first word
// that names a file keeps the split.
void take_unquoted_program(std::string_view line, std::vector<std::string>& args, std::string& program) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '"' || names_file(program)) return;
    for (size_t end = line.find_first_of(" \t", start); end != std::string_view::npos;) {
        end = line.find_first_of(" \t", line.find_first_not_of(" \t", end));
        const std::string_view candidate = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (candidate.find('"') != std::string_view::npos) return;
        const std::string path = program_to_run(qvplat::native_path(candidate));
        if (!names_file(path)) continue;
        program = path;
        args = qvplat::split_command_line(end == std::string_view::npos ? std::string_view() : line.substr(end));
        args.insert(args.begin(), std::string(candidate));
        return;
    }
}

// ---- modules ---------------------------------------------------------------

std::mutex g_modules_mutex;
std::map<std::string, HANDLE> g_modules;  // path -> handle, one handle per module

HANDLE module_handle(const std::string& path) {
    std::lock_guard lock(g_modules_mutex);
    auto it = g_modules.find(path);
    if (it != g_modules.end()) return it->second;
    HANDLE h = qvplat::HandleTable::global().insert(std::make_shared<ModuleObject>(path));
    if (h) g_modules[path] = h;
    return h;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The module's base name, compared without case, "lib", ".so" versions,
// ".dll" or ".exe".
std::string module_key(std::string_view name) {
    std::string n = lower(name);
    size_t slash = n.find_last_of("/\\");
    if (slash != std::string::npos) n = n.substr(slash + 1);
    if (n.rfind("lib", 0) == 0) n = n.substr(3);
    size_t so = n.find(".so");
    if (so != std::string::npos) n = n.substr(0, so);
    for (const char* ext : {".dll", ".exe"})
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ext) == 0) n = n.substr(0, n.size() - 4);
    return n;
}

// ---- the named mutex ----------------------------------------------------------

class MutexObject : public qvplat::KernelObject {
public:
    explicit MutexObject(std::string key) : key(std::move(key)) {}
    ~MutexObject() override;
    const char* kind() const override { return "mutex"; }
    std::string key;  // lock file path, empty for an unnamed mutex
};

// The lock files this process holds: one descriptor per name (a POSIX record
// lock belongs to the process and would go with any closed descriptor).
struct HeldLock {
    int fd = -1;
    int handles = 0;
};
std::mutex g_mutex_table_mutex;
std::map<std::string, HeldLock> g_held;

MutexObject::~MutexObject() {
    if (key.empty()) return;
    std::lock_guard lock(g_mutex_table_mutex);
    auto it = g_held.find(key);
    if (it == g_held.end() || --it->second.handles > 0) return;
    ::close(it->second.fd);
    g_held.erase(it);
}

std::string mutex_file(std::string_view name) {
    return (qvplat::home_subdir("mutex") / (qvplat::safe_file_name(name) + ".lock")).string();
}

bool set_lock(int fd, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    while (fcntl(fd, wait ? F_SETLKW : F_SETLK, &fl) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

namespace qvplat {

std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == '\\') ++slashes, ++i;
                if (i < line.size() && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string module_path(win::HANDLE module) {
    if (module == 0) return self_executable();
    auto object = HandleTable::global().find<ModuleObject>(module);
    return object ? object->path : std::string();
}

std::string join_command_line(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& arg : arguments) {
        if (!out.empty()) out += ' ';
        if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
            out += arg;
            continue;
        }
        out += '"';
        size_t slashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++slashes;
                continue;
            }
            out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
            slashes = 0;
            out += c;
        }
        out.append(slashes * 2, '\\');
        out += '"';
    }
    return out;
}

int process_id_of(win::HANDLE process) {
    auto object = HandleTable::global().find<ProcessObject>(process);
    return object ? static_cast<int>(object->pid) : -1;
}

}  // namespace qvplat

namespace win {

const char* GetCommandLineA() {
    static const std::string line = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        size_t start = 0;
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '\0') {
                args.push_back(raw.substr(start, i - start));
                start = i + 1;
            }
        return qvplat::join_command_line(args);
    }();
    return line.c_str();
}

BOOL CreateProcessA(const char* application, const char* command_line, const void*, const void*, BOOL, DWORD,
                    const void* environment, const char* current_directory, const STARTUPINFOA*,
                    PROCESS_INFORMATION* information) {
    std::vector<std::string> args = qvplat::split_command_line(command_line ? command_line : "");
    std::string program;
    if (application && *application) {
        // The application name is never looked for along the PATH: a name
        // without a folder is one of the current folder.
        program = from_current_folder(qvplat::native_path(application));
        if (args.empty()) args.push_back(application);
    } else {
        if (args.empty()) return fail(ERROR_INVALID_PARAMETER);
        program = program_to_run(qvplat::native_path(args[0]));
        take_unquoted_program(command_line, args, program);
        if (program.find('/') != std::string::npos) program = from_current_folder(program);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // An environment block: "NAME=value" texts each ended by NUL, a second
    // NUL after the last.
    std::vector<std::string> env_strings;
    std::vector<char*> envp;
    if (environment) {
        for (const char* p = static_cast<const char*>(environment); *p; p += std::strlen(p) + 1)
            env_strings.emplace_back(p);
        for (std::string& e : env_strings) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string cwd;
    if (current_directory && *current_directory) {
        cwd = qvplat::native_path(current_directory);
        struct stat st {};
        if (stat(cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            posix_spawn_file_actions_destroy(&actions);
            return fail(ERROR_DIRECTORY_NAME_INVALID);
        }
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
                          environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return fail(rc == ENOEXEC ? ERROR_BAD_EXE_FORMAT : qvplat::error_from_errno(rc, program.c_str()));
    }
    auto process = std::make_shared<ProcessObject>(pid);
    HANDLE hp = qvplat::HandleTable::global().insert(process);
    HANDLE ht = qvplat::HandleTable::global().insert(std::make_shared<ThreadObject>());
    if (information) {
        information->process.set(hp);
        information->thread.set(ht);
        information->process_id.set(static_cast<uint32_t>(pid));
        information->thread_id.set(static_cast<uint32_t>(pid));
    } else {
        qvplat::HandleTable::global().erase(hp);
        qvplat::HandleTable::global().erase(ht);
    }
    return 1;
}

UINT WinExec(const char* command_line, UINT) {
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command_line, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &info)) {
        DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? e : e == ERROR_BAD_EXE_FORMAT ? 11 : 0;
    }
    // WinExec hands out no handles; the child is reaped when it ends.
    qvplat::HandleTable::global().erase(info.thread.get());
    auto process = qvplat::HandleTable::global().erase(info.process.get());
    (void)process;
    return 33;
}

BOOL GetExitCodeProcess(HANDLE h, DWORD* exit_code) {
    auto process = qvplat::HandleTable::global().find<ProcessObject>(h);
    if (!process) return fail(ERROR_INVALID_HANDLE);
    if (!exit_code) return fail(ERROR_NOACCESS);
    process->running();
    *exit_code = process->exit_code;
    return 1;
}

BOOL TerminateProcess(HANDLE h, UINT exit_code) {
    // The pseudo handle -1 stands for the calling process, as on Windows.
    if (h == kCurrentProcessPseudoHandle) ExitProcess(exit_code);
    auto process = qvplat::HandleTable::global().find<ProcessObject>(h);
    if (!process) return fail(ERROR_INVALID_HANDLE);
    if (process->pid == getpid()) ExitProcess(exit_code);
    if (!process->running()) return fail(ERROR_ACCESS_DENIED);
    if (kill(process->pid, SIGKILL) != 0) return fail(qvplat::error_from_errno(errno));
    std::lock_guard lock(process->mutex);
    process->terminated = true;
    process->exit_code = exit_code;
    return 1;
}

void ExitProcess(UINT exit_code) {
    std::fflush(nullptr);
    std::exit(static_cast<int>(exit_code));
}

HANDLE GetCurrentProcess() {
    static const HANDLE self =
        qvplat::HandleTable::global().insert(std::make_shared<ProcessObject>(getpid()));
    return self;
}

// The process id is asked for on every window-owner check; it is kept and
// taken afresh in a child after fork.
DWORD GetCurrentProcessId() {
    static std::atomic<pid_t> kept = [] {
        ::pthread_atfork(nullptr, nullptr, [] { kept.store(0, std::memory_order_relaxed); });
        return ::getpid();
    }();
    pid_t pid = kept.load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = ::getpid();
        kept.store(pid, std::memory_order_relaxed);
    }
    return static_cast<DWORD>(pid);
}

HANDLE GetModuleHandleA(const char* name) {
    if (!name) return module_handle(self_executable());
    std::string wanted = module_key(name);
    if (wanted.empty()) return fail(ERROR_MOD_NOT_FOUND);
    if (module_key(self_executable()) == wanted) return module_handle(self_executable());
    struct Search {
        std::string wanted;
        std::string found;
    } search{wanted, {}};
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && *info->dlpi_name && module_key(info->dlpi_name) == s->wanted) {
                s->found = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    if (search.found.empty()) return fail(ERROR_MOD_NOT_FOUND);
    return module_handle(search.found);
}

DWORD GetModuleFileNameA(HANDLE module, char* buffer, DWORD size) {
    std::string path = qvplat::module_path(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= size) {
        // Cut to the room, ended by a NUL, as the system does.
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

void GetStartupInfoA(STARTUPINFOA* startup) {
    if (!startup) return;
    std::memset(startup, 0, sizeof *startup);
    startup->cb.set(sizeof *startup);
    startup->show_window.set(1);  // SW_SHOWNORMAL
}

BOOL GetComputerNameA(char* buffer, DWORD* size) {
    if (!size) return fail(ERROR_INVALID_PARAMETER);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The NetBIOS name Windows derives from the host name: the first label,
    // at most MAX_COMPUTERNAME_LENGTH (15) characters, upper case. Callers
    // size their rooms for it; a longer host name would not fit them.
    constexpr size_t kMaxComputerName = 15;
    std::string name(host);
    name = name.substr(0, std::min(name.find('.'), kMaxComputerName));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!buffer || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size() + 1);
        return fail(ERROR_BUFFER_OVERFLOW);
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return 1;
}

BOOL GetUserNameA(char* buffer, DWORD* size) {
    if (!size) return fail(ERROR_INVALID_PARAMETER);
    std::string name;
    struct passwd pw {}, *found = nullptr;
    char scratch[4096];
    if (getpwuid_r(geteuid(), &pw, scratch, sizeof scratch, &found) == 0 && found) name = found->pw_name;
    else if (auto user = qvplat::get_env("USER")) name = *user;
    if (!buffer || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size() + 1);
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size() + 1);
    return 1;
}

BOOL GetVersionExA(OSVERSIONINFOA* version) {
    if (!version || version->size.get() != sizeof(OSVERSIONINFOA)) return fail(ERROR_INSUFFICIENT_BUFFER);
    version->major.set(6);
    version->minor.set(1);
    version->build.set(7601);
    version->platform.set(2);  // VER_PLATFORM_WIN32_NT
    version->service_pack.set("", '\0');
    return 1;
}

HANDLE CreateMutexA(const void*, BOOL, const char* name) {
    if (!name || !*name) {
        HANDLE h = qvplat::HandleTable::global().insert(std::make_shared<MutexObject>(std::string()));
        SetLastError(h ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY);
        return h;
    }
    if (std::strlen(name) > 260) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    std::string file = mutex_file(name);
    std::lock_guard lock(g_mutex_table_mutex);
    bool existed = false;
    auto it = g_held.find(file);
    if (it != g_held.end()) {
        existed = true;  // a handle of this process holds it
    } else {
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            SetLastError(qvplat::error_from_errno(errno, file.c_str()));
            return 0;
        }
        // Nobody else holds it when the exclusive lock is granted at once;
        // the lock then turns shared in one step, as every holder keeps it.
        if (set_lock(fd, F_WRLCK, false)) {
            set_lock(fd, F_RDLCK, false);
        } else {
            existed = true;
            set_lock(fd, F_RDLCK, true);
        }
        it = g_held.emplace(file, HeldLock{fd, 0}).first;
    }
    HANDLE h = qvplat::HandleTable::global().insert(std::make_shared<MutexObject>(file));
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    ++it->second.handles;
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL PlaySoundA(const char* sound, HANDLE module, DWORD flags) {
    constexpr DWORD kSndFilename = 0x00020000;
    if (sound && (flags & kSndFilename)) {
        struct stat st {};
        std::string path = qvplat::native_path(sound);
        if (stat(path.c_str(), &st) != 0) return fail(ERROR_FILE_NOT_FOUND);
    }
    std::ofstream journal(qvplat::home_subdir("journal") / "sound.log", std::ios::app);
    journal << (sound ? sound : "(none)") << '\t' << module << '\t' << flags << '\n';
    return 1;
}

}  // namespace win
