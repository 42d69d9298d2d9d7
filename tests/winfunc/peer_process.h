// Servers that the mail and HTTP tests start on 127.0.0.1: a port below
// 10,000 (the request records hold four digits), a child process started
// with its own arguments and environment, a bounded wait until it listens,
// and its end when the test is done.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qvtest {

inline bool port_answers(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

inline bool port_free(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A free port from 2,000 to 9,999.
inline uint16_t free_low_port() {
    static std::mt19937 random(static_cast<unsigned>(::getpid()) * 7919u);
    for (int tries = 0; tries < 200; ++tries) {
        auto port = static_cast<uint16_t>(2000 + random() % 8000);
        if (port_free(port)) return port;
    }
    return 0;
}

class PeerProcess {
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess() { stop(); }

    // Starts argv with the current environment plus `env` ("NAME=value");
    // true once `port` accepts connections, or once `ready_file` exists for a
    // server of one connection (at most 10 seconds).
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env, uint16_t port,
               const std::string& ready_file = {}) {
        std::vector<std::string> all;
        for (char** e = environ; *e; ++e) all.emplace_back(*e);
        all.insert(all.end(), env.begin(), env.end());
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) {
            pid_ = 0;
            return false;
        }
        for (int k = 0; k < 200; ++k) {
            if (ready_file.empty() ? port_answers(port) : ::access(ready_file.c_str(), F_OK) == 0) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits for the child to end by itself (at most `seconds`), else ends it.
    void finish(int seconds) {
        for (int k = 0; pid_ != 0 && k < seconds * 20; ++k) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = 0;
            else std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
    }
    void stop() {
        if (pid_ == 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

}  // namespace qvtest
