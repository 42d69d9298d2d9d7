// Windows Sockets start-up, last error and the socket calls proper, on the
// host's POSIX sockets. See qvplat/winsock.h for what this layer guarantees.
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "winsock_internal.h"

namespace qvplat::sockets {
using namespace win;

namespace {
// Windows Sockets is started per process; the count lets nested start-ups
// and clean-ups pair up.
std::atomic<int> g_startups{0};
// The last socket error of each thread. Only this layer writes it, so file
// or other I/O done between a failed call and WSAGetLastError leaves it.
thread_local int t_last_error = 0;

// The numbers of the sockets closed lately. The host gives a closed
// descriptor's number to the next descriptor the process opens, which may be
// the desktop's listener, the display's connection or the layer's next
// socket; a caller that names its closed socket again must reach none of
// them. The layer refuses these numbers, as Windows refuses a closed handle,
// and issues no socket under them until this many later closes have passed.
class ClosedNumbers {
public:
    bool holds(int fd) {
        std::lock_guard lock(mutex_);
        return std::find(numbers_.begin(), numbers_.begin() + static_cast<std::ptrdiff_t>(count_), fd) !=
               numbers_.begin() + static_cast<std::ptrdiff_t>(count_);
    }
    void add(int fd) {
        std::lock_guard lock(mutex_);
        numbers_[next_] = fd;
        next_ = (next_ + 1) % numbers_.size();
        count_ = std::min(count_ + 1, numbers_.size());
    }

private:
    std::mutex mutex_;
    std::array<int, 64> numbers_{};
    size_t next_ = 0;
    size_t count_ = 0;
};
ClosedNumbers g_closed;
}  // namespace

int fd_of(SOCKET s) {
    if (s > 0x7FFFFFFFu) return -1;
    const auto fd = static_cast<int>(s);
    return g_closed.holds(fd) ? -1 : fd;
}

int fail(int code) {
    t_last_error = code;
    return SOCKET_ERROR;
}

int map_errno(int error) {
    switch (error) {
    case EINTR: return WSAEINTR;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case EBADF: case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    // A send to a peer that has gone away: Windows reports the reset.
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

int fail_errno() { return fail(map_errno(errno)); }

// A send or receive that failed: on a blocking socket the host's EAGAIN is
// the end of its SO_SNDTIMEO or SO_RCVTIMEO, which Windows reports as a
// time-out.
int fail_transfer(int fd) {
    if (errno == EAGAIN && (::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0) return fail(WSAETIMEDOUT);
    return fail_errno();
}

bool ready() {
    if (g_startups.load(std::memory_order_relaxed) > 0) return true;
    fail(WSANOTINITIALISED);
    return false;
}

int checked_fd(SOCKET s) {
    int fd = fd_of(s);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
        fail(WSAENOTSOCK);
        return -1;
    }
    return fd;
}

SOCKET issue(int fd) {
    int lowest = 3;
    while (fd < 3 || g_closed.holds(fd)) {
        int moved = ::fcntl(fd, F_DUPFD, lowest);
        int saved = errno;
        ::close(fd);
        if (moved < 0) {
            fail(map_errno(saved));
            return INVALID_SOCKET;
        }
        fd = moved;
        lowest = moved + 1;
    }
    return static_cast<SOCKET>(fd);
}

}  // namespace qvplat::sockets

namespace win {
using namespace qvplat::sockets;

int WSAStartup(uint16_t version_requested, void* wsadata) {
    // The result is the error code itself; the last error is not touched.
    if (wsadata == nullptr) return WSAEFAULT;
    unsigned major = version_requested & 0xFF, minor = version_requested >> 8;
    if (major == 0) return WSAVERNOTSUPPORTED;
    // Offer what was asked for, up to 2.2.
    uint16_t in_use = (major > 2 || (major == 2 && minor > 2)) ? 0x0202 : version_requested;
    auto& data = qv::record_at<WsaData>(wsadata);
    std::memset(wsadata, 0, sizeof(WsaData));
    data.version.set(in_use);
    data.high_version.set(0x0202);
    data.description.set("Sockets 2.2 over POSIX", '\0');
    data.system_status.set("Running", '\0');
    data.max_sockets.set(0);
    data.max_udp_datagram.set(0);
    g_startups.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

int WSACleanup() {
    int count = g_startups.load(std::memory_order_relaxed);
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
    if (count <= 0) return fail(WSANOTINITIALISED);
    return 0;
}

int WSAGetLastError() { return t_last_error; }
void WSASetLastError(int code) { t_last_error = code; }
bool started() { return g_startups.load(std::memory_order_relaxed) > 0; }

SOCKET socket(int af, int type, int protocol) {
    if (!ready()) return INVALID_SOCKET;
    if (af != WS_AF_INET) {
        fail(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    // Only the plain type numbers, which are the host's too; the host's
    // flag bits in the type word have no Windows meaning.
    if (type < 1 || type > 5) {
        fail(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    int fd = ::socket(AF_INET, type, protocol);
    if (fd < 0) {
        fail_errno();
        return INVALID_SOCKET;
    }
    // A Windows server binds its port again while connections of its last
    // run are still in TIME-WAIT; the host refuses that unless asked. The
    // host's option lets no second listener take a port in use, so nothing
    // else changes (a caller may still turn it off before binding).
    if (type == SOCK_STREAM) {
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    return issue(fd);
}

SOCKET WSASocketA(int af, int type, int protocol, const void* protocol_info, uint32_t, uint32_t) {
    if (!ready()) return INVALID_SOCKET;
    // A socket rebuilt from another process's description has no host
    // counterpart; such a connection is inherited by its number instead.
    if (protocol_info != nullptr &&
        (af == FROM_PROTOCOL_INFO || type == FROM_PROTOCOL_INFO || protocol == FROM_PROTOCOL_INFO)) {
        fail(WSAEOPNOTSUPP);
        return INVALID_SOCKET;
    }
    return socket(af, type, protocol);
}

int WSADuplicateSocketA(SOCKET s, uint32_t, void* protocol_info) {
    if (!ready()) return SOCKET_ERROR;
    if (checked_fd(s) < 0) return SOCKET_ERROR;
    if (protocol_info == nullptr) return fail(WSAEFAULT);
    return fail(WSAEOPNOTSUPP);
}

int closesocket(SOCKET s) {
    if (!ready()) return SOCKET_ERROR;
    // Never close a descriptor that is not a socket: the value may be wrong.
    int fd = checked_fd(s);
    if (fd < 0) return SOCKET_ERROR;
    if (::close(fd) != 0 && errno != EINTR) return fail_errno();
    g_closed.add(fd);
    return 0;
}

SOCKET accept(SOCKET s, void* addr, int32_t* addrlen) {
    if (!ready()) return INVALID_SOCKET;
    int fd = fd_of(s);
    socklen_t length = 0;
    if (addr != nullptr) {
        if (addrlen == nullptr || load32(addrlen) < static_cast<int32_t>(sizeof(SockAddrIn))) {
            fail(WSAEFAULT);
            return INVALID_SOCKET;
        }
        length = static_cast<socklen_t>(load32(addrlen));
    }
    int conn;
    do {
        conn = ::accept(fd, static_cast<sockaddr*>(addr), addr != nullptr ? &length : nullptr);
    } while (conn < 0 && errno == EINTR);
    if (conn < 0) {
        fail_errno();
        return INVALID_SOCKET;
    }
    if (addr != nullptr) store32(addrlen, static_cast<int32_t>(length));
    return issue(conn);
}

namespace {
// Checks an IPv4 socket address given by a Windows caller.
bool valid_name(const void* name, int namelen) {
    if (name == nullptr || namelen < static_cast<int>(sizeof(SockAddrIn))) {
        fail(WSAEFAULT);
        return false;
    }
    if (qv::record_at<SockAddrIn>(name).family.get() != WS_AF_INET) {
        fail(WSAEAFNOSUPPORT);
        return false;
    }
    return true;
}
}  // namespace

int bind(SOCKET s, const void* name, int namelen) {
    if (!ready() || !valid_name(name, namelen)) return SOCKET_ERROR;
    if (::bind(fd_of(s), static_cast<const sockaddr*>(name), sizeof(SockAddrIn)) != 0) return fail_errno();
    return 0;
}

int connect(SOCKET s, const void* name, int namelen) {
    if (!ready() || !valid_name(name, namelen)) return SOCKET_ERROR;
    int fd = fd_of(s);
    if (::connect(fd, static_cast<const sockaddr*>(name), sizeof(SockAddrIn)) == 0) return 0;
    if (errno != EINTR) return fail_errno();
    // Interrupted: the connection goes on in the background; wait for it as
    // a Windows blocking connect would.
    pollfd p{fd, POLLOUT, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return fail_errno();
    return error == 0 ? 0 : fail(map_errno(error));
}

int listen(SOCKET s, int backlog) {
    if (!ready()) return SOCKET_ERROR;
    int fd = fd_of(s);
    // The host binds an unbound socket to a free port; Windows refuses.
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) return fail_errno();
    if (local.sin_family == AF_INET && local.sin_port == 0) return fail(WSAEINVAL);
    if (::listen(fd, backlog) != 0) return fail_errno();
    return 0;
}

namespace {
// Windows message flags to the host's; -1 for a flag the host lacks.
int host_flags(int flags, bool for_send) {
    int host = 0;
    if (flags & WS_MSG_OOB) host |= MSG_OOB;
    if (flags & WS_MSG_PEEK) host |= MSG_PEEK;
    if (flags & WS_MSG_DONTROUTE) host |= MSG_DONTROUTE;
    if (!for_send && (flags & WS_MSG_WAITALL)) host |= MSG_WAITALL;
    int known = WS_MSG_OOB | WS_MSG_PEEK | WS_MSG_DONTROUTE | (for_send ? 0 : WS_MSG_WAITALL);
    return (flags & ~known) ? -1 : host;
}
}  // namespace

int recv(SOCKET s, void* buf, int len, int flags) {
    if (!ready()) return SOCKET_ERROR;
    int host = host_flags(flags, false);
    if (host < 0) return fail(WSAEOPNOTSUPP);
    if (len < 0 || (buf == nullptr && len > 0)) return fail(WSAEFAULT);
    ssize_t n;
    do {
        n = ::recv(fd_of(s), buf, static_cast<size_t>(len), host);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? fail_transfer(fd_of(s)) : static_cast<int>(n);
}

namespace {
// True when this side has ended sending (its TCP state is past the FIN it sent).
bool sending_shut_down(int fd) {
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return false;
    switch (info.tcpi_state) {
    case TCP_FIN_WAIT1: case TCP_FIN_WAIT2: case TCP_CLOSING: case TCP_LAST_ACK: case TCP_TIME_WAIT: return true;
    default: return false;
    }
}
}  // namespace

int send(SOCKET s, const void* buf, int len, int flags) {
    if (!ready()) return SOCKET_ERROR;
    int host = host_flags(flags, true);
    if (host < 0) return fail(WSAEOPNOTSUPP);
    if (len < 0 || (buf == nullptr && len > 0)) return fail(WSAEFAULT);
    ssize_t n;
    int fd = fd_of(s);
    do {
        // Windows has no SIGPIPE: a closed peer is an error code, not a signal.
        n = ::send(fd, buf, static_cast<size_t>(len), host | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return static_cast<int>(n);
    // The host says EPIPE both after our own shutdown of sending and after
    // the peer has gone; Windows tells the two apart.
    if (errno == EPIPE && sending_shut_down(fd)) return fail(WSAESHUTDOWN);
    return fail_transfer(fd);
}

int shutdown(SOCKET s, int how) {
    if (!ready()) return SOCKET_ERROR;
    if (how < WS_SD_RECEIVE || how > WS_SD_BOTH) return fail(WSAEINVAL);
    if (::shutdown(fd_of(s), how) != 0) return fail_errno();  // SHUT_RD/WR/RDWR are 0/1/2 too
    return 0;
}

namespace {
// The host's answer is taken into an area of its own; the caller's record
// and length change only when the name is handed out (`unbound_refused`:
// Windows refuses the name of an IPv4 socket that is not bound).
int query_name(int (*query)(int, sockaddr*, socklen_t*), SOCKET s, void* name, int32_t* namelen,
               bool unbound_refused) {
    if (!ready()) return SOCKET_ERROR;
    if (name == nullptr || namelen == nullptr || load32(namelen) < static_cast<int32_t>(sizeof(SockAddrIn)))
        return fail(WSAEFAULT);
    sockaddr_storage answer{};
    socklen_t length = static_cast<socklen_t>(std::min<size_t>(static_cast<size_t>(load32(namelen)), sizeof answer));
    if (query(fd_of(s), reinterpret_cast<sockaddr*>(&answer), &length) != 0) return fail_errno();
    const auto& inet = reinterpret_cast<const sockaddr_in&>(answer);
    if (unbound_refused && inet.sin_family == AF_INET && inet.sin_port == 0) return fail(WSAEINVAL);
    std::memcpy(name, &answer, std::min<size_t>(length, static_cast<size_t>(load32(namelen))));
    store32(namelen, static_cast<int32_t>(length));
    return 0;
}
}  // namespace

int getpeername(SOCKET s, void* name, int32_t* namelen) { return query_name(::getpeername, s, name, namelen, false); }
int getsockname(SOCKET s, void* name, int32_t* namelen) { return query_name(::getsockname, s, name, namelen, true); }

namespace {
// The byte-order calls need a real socket (its protocol fixes the order).
bool order_ready(SOCKET s, const void* out) {
    if (!ready() || checked_fd(s) < 0) return false;
    if (out == nullptr) {
        fail(WSAEFAULT);
        return false;
    }
    return true;
}
}  // namespace

int WSAHtonl(SOCKET s, uint32_t hostlong, uint32_t* netlong) {
    if (!order_ready(s, netlong)) return SOCKET_ERROR;
    uint32_t v = htonl(hostlong);
    std::memcpy(netlong, &v, sizeof v);
    return 0;
}
int WSANtohl(SOCKET s, uint32_t netlong, uint32_t* hostlong) {
    if (!order_ready(s, hostlong)) return SOCKET_ERROR;
    uint32_t v = ntohl(netlong);
    std::memcpy(hostlong, &v, sizeof v);
    return 0;
}
int WSAHtons(SOCKET s, uint16_t hostshort, uint16_t* netshort) {
    if (!order_ready(s, netshort)) return SOCKET_ERROR;
    uint16_t v = htons(hostshort);
    std::memcpy(netshort, &v, sizeof v);
    return 0;
}

}  // namespace win
