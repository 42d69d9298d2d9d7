// A byte-capturing relay for the two-process runs: it listens on a free port
// of 127.0.0.1, takes one connection, connects it to the target port (trying
// again while nothing listens there yet) and passes the bytes both ways,
// keeping every byte, until either side closes. Everything is bounded by a
// deadline, so a run that goes wrong cannot hang the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace qvtest {

// The constructor opens the listener and starts one thread, which then does the accepting,
// connecting and copying in run(). Only captured_ is shared while that thread works, under m_.
// Call join() before captured() to get the complete record; earlier it returns what has passed so
// far.
class Relay {
public:
    explicit Relay(uint16_t target, std::chrono::seconds limit = std::chrono::seconds(60))
        : target_(target), deadline_(std::chrono::steady_clock::now() + limit) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel pick a free port; getsockname then reads the choice back into the
        // same struct.
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, in the body: run() uses listener_, m_ and captured_, and the latter two
        // are declared after thread_.
        thread_ = std::thread([this] { run(); });
    }
    ~Relay() { join(); }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    uint16_t port() const { return port_; }
    void join() {
        // The check lets the destructor join again after an explicit join().
        if (thread_.joinable()) thread_.join();
    }
    // Every byte passed, both directions, in the order it came.
    std::string captured() {
        std::lock_guard lock(m_);
        return captured_;
    }

private:
    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return a;
    }
    int remaining_ms() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        // Caps each poll at 200 ms, and 0 ends the loops in run(): 5000 ms left gives 200, 120
        // gives 120, a passed deadline gives 0.
        return left.count() > 0 ? static_cast<int>(std::min<int64_t>(left.count(), 200)) : 0;
    }
    void run() {
        int client = -1, server = -1;
        for (pollfd p{listener_, POLLIN, 0}; client < 0 && remaining_ms() > 0; p.revents = 0)
            if (::poll(&p, 1, remaining_ms()) > 0) client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        while (client >= 0 && server < 0 && remaining_ms() > 0) {
            // Each attempt takes a new socket, because one whose connect failed cannot portably be
            // reused.
            server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a = loopback(target_);
            if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) break;
            ::close(server);
            // Back to -1 so the loop tries again and the cleanup below does not close the
            // descriptor twice.
            server = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        char buffer[65536];
        while (client >= 0 && server >= 0 && remaining_ms() > 0) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, remaining_ms()) <= 0) continue;
            bool closed = false;
            for (int k = 0; k < 2 && !closed; ++k) {
                // Hang-ups and errors go to recv too, whose result of 0 or less ends the relay for
                // both directions.
                if (!(p[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t n = ::recv(p[k].fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    closed = true;
                    break;
                }
                {
                    // Kept before sending, so bytes count as captured even if the send fails; the
                    // lock is released before send can block.
                    std::lock_guard lock(m_);
                    captured_.append(buffer, static_cast<size_t>(n));
                }
                int to = k == 0 ? server : client;
                for (ssize_t sent = 0; sent < n;) {
                    // send may take only part: of 1000 bytes, 600 may go first, then 400 from
                    // offset 600. MSG_NOSIGNAL turns a closed peer into an error return instead of
                    // a SIGPIPE that would kill the test.
                    ssize_t s = ::send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
                    if (s <= 0) {
                        closed = true;
                        break;
                    }
                    sent += s;
                }
            }
            if (closed) break;
        }
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
        ::close(listener_);
    }

    uint16_t target_;
    std::chrono::steady_clock::time_point deadline_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::string captured_;
};

}  // namespace qvtest
