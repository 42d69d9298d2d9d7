// The desktop shared by the processes of one $QV_HOME: each process lists
// its top-level windows in $QV_HOME/desktop/<pid>.list and listens on
// $QV_HOME/desktop/<pid>.sock. EnumWindows sees the other processes' windows
// as proxy handles of this process; a value-only send (or post, show,
// foreground) to a proxy goes over the socket and is carried out by the
// owner while it waits for input. Only processes of the same home are seen.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/text_escape.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

struct Request {
    uint32_t magic;
    uint32_t op;  // 1 send, 2 post, 3 show, 4 foreground
    uint32_t hwnd, message, wparam;
    int32_t lparam;
};
struct Reply {
    uint32_t magic;
    int32_t result;
    uint32_t ok;
};
constexpr uint32_t kMagic = 0x51564453;  // "QVDS"

struct ForeignWindow final : HandleObject {
    const char* kind() const override { return "foreign window"; }
    pid_t pid = 0;
    HWND remote = 0;
    std::string cls, text;
};

struct Desktop {
    int listener = -1;
    bool tried = false;
    std::map<std::pair<pid_t, HWND>, HWND> proxies;
};

Desktop& desktop() {
    static Desktop d;
    return d;
}

std::filesystem::path own_file(const char* suffix) {
    return home_subdir("desktop") / (std::to_string(::getpid()) + suffix);
}

bool socket_address(const std::filesystem::path& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string p = path.string();
    if (p.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    return true;
}

void ensure_listener() {
    Desktop& d = desktop();
    if (d.tried) return;
    d.tried = true;
    sockaddr_un addr;
    std::filesystem::path path = own_file(".sock");
    if (!socket_address(path, addr)) return;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    d.listener = fd;
}

bool read_full(int fd, void* data, size_t size, int timeout_ms) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, timeout_ms) <= 0) return false;
        ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ForeignWindow* foreign(HWND h) {
    static thread_local std::shared_ptr<ForeignWindow> last;
    last = HandleTable::global().find<ForeignWindow>(h);
    return last.get();
}

bool alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

void publish_top_level_windows() {
    ensure_listener();
    if (desktop().listener < 0) return;
    std::ostringstream out;
    for (HWND t : sys().top_level)
        if (auto w = peek_window(t)) out << t << '\t' << escape_line(w->cls->name) << '\t' << escape_line(w->text) << '\n';
    std::filesystem::path list = own_file(".list"), temp = own_file(".list.new");
    {
        std::ofstream f(temp);
        f << out.str();
    }
    std::error_code ec;
    std::filesystem::rename(temp, list, ec);
}

std::vector<HWND> foreign_windows() {
    std::vector<HWND> out;
    std::error_code ec;
    std::filesystem::path dir = home_subdir("desktop");
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".list") continue;
        pid_t pid = static_cast<pid_t>(std::atoi(name.c_str()));
        if (pid == ::getpid() || !alive(pid)) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string hwnd, cls, text;
            std::getline(fields, hwnd, '\t');
            std::getline(fields, cls, '\t');
            std::getline(fields, text);
            HWND remote = static_cast<HWND>(std::strtoul(hwnd.c_str(), nullptr, 10));
            if (!remote) continue;
            HWND& proxy = desktop().proxies[{pid, remote}];
            auto f = HandleTable::global().find<ForeignWindow>(proxy);
            if (!f) {
                f = std::make_shared<ForeignWindow>();
                f->pid = pid;
                f->remote = remote;
                proxy = HandleTable::global().insert(f);
            }
            f->cls = unescape_line(cls);
            f->text = unescape_line(text);
            out.push_back(proxy);
        }
    }
    return out;
}

bool is_foreign(HWND h) { return foreign(h) != nullptr; }

// Carries a value-only request to the window's owner; false when it cannot.
bool foreign_request(HWND h, uint32_t op, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    ForeignWindow* f = foreign(h);
    if (!f || !alive(f->pid)) {
        win::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    sockaddr_un addr;
    std::filesystem::path path = home_subdir("desktop") / (std::to_string(f->pid) + ".sock");
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0 && socket_address(path, addr) &&
              ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    Request req{kMagic, op, f->remote, message, wparam, static_cast<int32_t>(lparam)};
    Reply reply{};
    ok = ok && ::send(fd, &req, sizeof req, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof req) &&
         read_full(fd, &reply, sizeof reply, 10000) && reply.magic == kMagic && reply.ok;
    if (fd >= 0) ::close(fd);
    if (!ok) {
        win::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (result) *result = reply.result;
    return true;
}

DWORD foreign_process(HWND h) {
    ForeignWindow* f = foreign(h);
    return f ? static_cast<DWORD>(f->pid) : 0;
}

std::string foreign_text(HWND h, bool cls) {
    ForeignWindow* f = foreign(h);
    return f ? (cls ? f->cls : f->text) : std::string();
}

// Serves the requests other processes have sent; true when one was served.
bool serve_foreign_requests() {
    Desktop& d = desktop();
    if (d.listener < 0) return false;
    bool served = false;
    for (int k = 0; k < 16; ++k) {
        int fd = ::accept4(d.listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        Request req{};
        Reply reply{kMagic, 0, 0};
        if (read_full(fd, &req, sizeof req, 2000) && req.magic == kMagic && peek_window(req.hwnd)) {
            reply.ok = 1;
            switch (req.op) {
                case 1: reply.result = send(req.hwnd, req.message, req.wparam, req.lparam); break;
                case 2: reply.result = win::PostMessageA(req.hwnd, req.message, req.wparam, req.lparam); break;
                case 3: reply.result = win::ShowWindow(req.hwnd, static_cast<int>(req.wparam)); break;
                case 4:
                    // Only the process at the foreground may hand it on: this
                    // one's windows were not active when another asked.
                    deactivate_application();
                    reply.result = win::SetForegroundWindow(req.hwnd);
                    break;
                default: reply.ok = 0; break;
            }
            served = true;
        }
        // An asker that stopped waiting has closed its end: the answer is
        // dropped, and no SIGPIPE ends this process for it.
        if (::send(fd, &reply, sizeof reply, MSG_NOSIGNAL) < 0) {
            // the asking process went away; nothing to tell
        }
        ::close(fd);
    }
    return served;
}

void leave_desktop() {
    Desktop& d = desktop();
    d.tried = false;
    if (d.listener < 0) return;
    ::close(d.listener);
    d.listener = -1;
    std::error_code ec;
    std::filesystem::remove(own_file(".sock"), ec);
    std::filesystem::remove(own_file(".list"), ec);
}

}  // namespace qvplat::wnd
