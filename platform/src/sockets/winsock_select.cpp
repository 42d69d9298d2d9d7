// select over the Windows socket sets (a count and up to 100 sockets each),
// carried out with poll: no limit on descriptor numbers, nfds ignored as
// Windows ignores it.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "winsock_internal.h"

namespace win {
using namespace qvplat::sockets;

namespace {

// Which readiness of poll counts for each of the three sets.
bool read_ready(short revents) { return revents & (POLLIN | POLLHUP | POLLERR); }
bool write_ready(short revents) { return revents & POLLOUT; }
// Out-of-band data, or a connect that failed (an error on a socket that has
// no peer), as Windows reports them in the except set.
bool except_ready(int fd, short revents) {
    if (revents & POLLPRI) return true;
    if (!(revents & POLLERR)) return false;
    sockaddr_storage peer;
    socklen_t len = sizeof peer;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0;
}

struct Watch {
    FdSet* set;
    short events;
    size_t first;  // index of the set's first pollfd
    uint32_t count;
};

}  // namespace

int select(int, FdSet* readfds, FdSet* writefds, FdSet* exceptfds, const TimeVal* timeout) {
    if (!ready()) return SOCKET_ERROR;
    Watch watches[3] = {{readfds, POLLIN, 0, 0}, {writefds, POLLOUT, 0, 0}, {exceptfds, POLLPRI, 0, 0}};
    std::vector<pollfd> fds;
    for (Watch& w : watches) {
        w.first = fds.size();
        if (w.set == nullptr) continue;
        w.count = w.set->count.get();
        if (w.count > static_cast<uint32_t>(kFdSetCapacity)) return fail(WSAEINVAL);
        for (uint32_t i = 0; i < w.count; ++i) {
            int fd = checked_fd(w.set->sockets[i].get());
            if (fd < 0) return SOCKET_ERROR;
            fds.push_back({fd, w.events, 0});
        }
    }
    // Windows refuses to wait on nothing.
    if (fds.empty()) return fail(WSAEINVAL);

    int timeout_ms = -1;
    std::chrono::steady_clock::time_point deadline{};
    if (timeout != nullptr) {
        long long us = static_cast<long long>(timeout->seconds.get()) * 1000000 + timeout->microseconds.get();
        if (us < 0) return fail(WSAEINVAL);
        // Round up so that a short wait (250 microseconds) still waits.
        long long ms = (us + 999) / 1000;
        timeout_ms = ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    }
    int n;
    while ((n = ::poll(fds.data(), fds.size(), timeout_ms)) < 0 && errno == EINTR) {
        if (timeout != nullptr) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            timeout_ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
    }
    if (n < 0) return fail_errno();

    // Each set keeps only its ready sockets, in their order; the result is
    // the number of entries left in all three.
    int total = 0;
    for (int which = 0; which < 3; ++which) {
        Watch& w = watches[which];
        if (w.set == nullptr) continue;
        uint32_t kept = 0;
        for (uint32_t i = 0; i < w.count; ++i) {
            const pollfd& p = fds[w.first + i];
            bool is_ready = which == 0 ? read_ready(p.revents)
                            : which == 1 ? write_ready(p.revents)
                                         : except_ready(p.fd, p.revents);
            if (is_ready) w.set->sockets[kept++].set(w.set->sockets[i].get());
        }
        w.set->count.set(kept);
        total += static_cast<int>(kept);
    }
    return total;
}

}  // namespace win
