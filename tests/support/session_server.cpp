// The test session server: listeners on 127.0.0.1, the hand-over of the
// display's connection, and the status connection's records.
#include "tests/support/session_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace qvtest {

namespace {

constexpr size_t kStatusRecord = 182;
constexpr size_t kDescription = 513;
constexpr int kAcceptMs = 10'000;

int loopback_listener(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

int accept_within(int listener, int timeout_ms) {
    pollfd p{listener, POLLIN, 0};
    if (listener < 0 || ::poll(&p, 1, timeout_ms) != 1) return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

// Reads exactly `size` bytes; false at the end of the connection.
bool read_exactly(int fd, char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::recv(fd, into + got, size - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool write_all(int fd, const char* bytes, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SessionServer::SessionServer(bool encrypt) : encrypt_(encrypt) {
    display_listener_ = loopback_listener(display_port_);
    status_listener_ = loopback_listener(status_port_);
    status_thread_ = std::thread([this] { serve_status(); });
}

SessionServer::~SessionServer() {
    close_status();
    if (status_thread_.joinable()) status_thread_.join();
    if (application_thread_.joinable()) application_thread_.join();
    for (int fd : {display_listener_, status_listener_, status_})
        if (fd >= 0) ::close(fd);
}

int SessionServer::as_inherited(int fd) {
    static std::atomic<int> next{900};
    if (fd < 0) return fd;
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, next.fetch_add(1));
    ::close(fd);
    return moved;
}

int SessionServer::accept_display() {
    data_ = as_inherited(accept_within(display_listener_, kAcceptMs));
    return data_;
}

std::string SessionServer::sock_argument(int handle) const {
    char text[32];
    std::snprintf(text, sizeof text, "QV_SOCK:%09d%05u", handle, static_cast<unsigned>(status_port_));
    return text;
}

void SessionServer::start_application(std::vector<std::string> argv, std::map<std::string, std::string> env,
                                      std::filesystem::path cwd) {
    argv.push_back(sock_argument(data_));
    // The connection alone crosses to the program; every other descriptor
    // of this process is closed on exec.
    ::fcntl(data_, F_SETFD, 0);
    application_thread_ = std::thread([this, argv, env, cwd] {
        RunResult result = run(argv, env, cwd);
        std::lock_guard lock(mutex_);
        outcome_ = result;
        application_done_ = true;
        changed_.notify_all();
    });
    // The program has the connection once it announced itself (or ended).
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(kAcceptMs),
                          [this] { return hello_.has_value() || application_done_ || status_ended_; });
    }
    ::close(data_);
    data_ = -1;
}

RunResult SessionServer::wait_application() {
    if (application_thread_.joinable()) application_thread_.join();
    std::lock_guard lock(mutex_);
    return outcome_;
}

void SessionServer::serve_status() {
    int fd = accept_within(status_listener_, kAcceptMs * 3);
    std::string record(kStatusRecord, '\0');
    bool greeted = fd >= 0 && read_exactly(fd, record.data(), record.size());
    if (greeted) {
        std::string description(kDescription, '\0');
        description.back() = encrypt_ ? 'T' : ' ';
        greeted = write_all(fd, description.data(), description.size());
    }
    {
        std::lock_guard lock(mutex_);
        status_ = fd;
        if (greeted) hello_ = StatusSeen{record};
        changed_.notify_all();
    }
    while (greeted && read_exactly(fd, record.data(), record.size())) {
        std::lock_guard lock(mutex_);
        records_.push_back(StatusSeen{record});
        changed_.notify_all();
    }
    // The application closed its side: so does the server, at once.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    std::lock_guard lock(mutex_);
    status_ended_ = true;
    changed_.notify_all();
}

std::optional<StatusSeen> SessionServer::next_status(int timeout_ms) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                      [this] { return !records_.empty() || status_ended_; });
    if (records_.empty()) return std::nullopt;
    StatusSeen seen = records_.front();
    records_.pop_front();
    return seen;
}

std::optional<StatusSeen> SessionServer::hello() const { return hello_; }

void SessionServer::command(char code, bool split) {
    std::string record(kStatusRecord, '\0');
    record[0] = '2';
    record[1] = code;
    int fd;
    {
        // The display side can see the program's first call before this
        // server's status thread has stored the connection it greeted: wait
        // for it, so that no command is lost.
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(kAcceptMs), [this] { return status_ >= 0 || status_ended_; });
        fd = status_;
    }
    if (fd < 0) return;
    if (!split) {
        write_all(fd, record.data(), record.size());
        return;
    }
    write_all(fd, record.data(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    write_all(fd, record.data() + 1, record.size() - 1);
}

void SessionServer::close_status() {
    std::lock_guard lock(mutex_);
    // Shutting the connection down ends the reading thread; the descriptor
    // is closed once, here.
    if (status_ >= 0) {
        ::shutdown(status_, SHUT_RDWR);
    } else if (status_listener_ >= 0) {
        ::shutdown(status_listener_, SHUT_RDWR);
    }
}

}  // namespace qvtest
