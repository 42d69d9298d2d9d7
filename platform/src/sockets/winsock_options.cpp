// Socket options: Windows levels, option numbers and value forms translated
// to the host's. Callers (and traces) keep the Windows numbers.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

#include "winsock_internal.h"

namespace win {
using namespace qvplat::sockets;

namespace {

// Sets and reads socket options by looking up the Windows level and option number in one table,
// whose row gives the host's numbers and the form the value takes. Both entry points check
// start-up first, then the option, then the pointers, so an unknown option is reported before a
// bad socket. The form picks the conversion between the caller's bytes and the host's structure,
// and host failures go through the shared errno mapping.
enum class Form { Int, Linger, Millis, ErrorCode };
struct Option {
    int win_level, win_name, level, name;
    Form form;
};
// An option without a row here fails with WSAENOPROTOOPT in both directions and never reaches the
// host.
constexpr Option kOptions[] = {
    {WS_SOL_SOCKET, WS_SO_DEBUG, SOL_SOCKET, SO_DEBUG, Form::Int},
    {WS_SOL_SOCKET, WS_SO_ACCEPTCONN, SOL_SOCKET, SO_ACCEPTCONN, Form::Int},
    {WS_SOL_SOCKET, WS_SO_REUSEADDR, SOL_SOCKET, SO_REUSEADDR, Form::Int},
    {WS_SOL_SOCKET, WS_SO_KEEPALIVE, SOL_SOCKET, SO_KEEPALIVE, Form::Int},
    {WS_SOL_SOCKET, WS_SO_DONTROUTE, SOL_SOCKET, SO_DONTROUTE, Form::Int},
    {WS_SOL_SOCKET, WS_SO_BROADCAST, SOL_SOCKET, SO_BROADCAST, Form::Int},
    {WS_SOL_SOCKET, WS_SO_LINGER, SOL_SOCKET, SO_LINGER, Form::Linger},
    {WS_SOL_SOCKET, WS_SO_OOBINLINE, SOL_SOCKET, SO_OOBINLINE, Form::Int},
    {WS_SOL_SOCKET, WS_SO_SNDBUF, SOL_SOCKET, SO_SNDBUF, Form::Int},
    {WS_SOL_SOCKET, WS_SO_RCVBUF, SOL_SOCKET, SO_RCVBUF, Form::Int},
    {WS_SOL_SOCKET, WS_SO_SNDTIMEO, SOL_SOCKET, SO_SNDTIMEO, Form::Millis},
    {WS_SOL_SOCKET, WS_SO_RCVTIMEO, SOL_SOCKET, SO_RCVTIMEO, Form::Millis},
    {WS_SOL_SOCKET, WS_SO_ERROR, SOL_SOCKET, SO_ERROR, Form::ErrorCode},
    {WS_SOL_SOCKET, WS_SO_TYPE, SOL_SOCKET, SO_TYPE, Form::Int},
    {WS_IPPROTO_TCP, WS_TCP_NODELAY, IPPROTO_TCP, TCP_NODELAY, Form::Int},
};

// The level is part of the key because numbers repeat across levels: SO_DEBUG and TCP_NODELAY are
// both 1 on Windows.
const Option* find_option(int level, int name) {
    for (const Option& o : kOptions)
        if (o.win_level == level && o.win_name == name) return &o;
    return nullptr;
}

// The Windows linger value: two 16-bit numbers.
struct WinLinger {
    qv::U16 onoff;
    qv::U16 seconds;
};

}  // namespace

int setsockopt(SOCKET s, int level, int optname, const void* optval, int optlen) {
    if (!ready()) return SOCKET_ERROR;
    const Option* o = find_option(level, optname);
    if (o == nullptr) return fail(WSAENOPROTOOPT);
    if (optval == nullptr) return fail(WSAEFAULT);
    // A result of -1 is passed on unchecked; the host call then fails and fail_errno reports it.
    int fd = fd_of(s);
    int rc;
    switch (o->form) {
    case Form::Linger: {
        if (optlen < static_cast<int>(sizeof(WinLinger))) return fail(WSAEFAULT);
        const auto& w = qv::record_at<WinLinger>(optval);
        // Any nonzero switch becomes 1, and the 16-bit seconds widen to the host's int.
        linger l{w.onoff.get() != 0 ? 1 : 0, w.seconds.get()};
        rc = ::setsockopt(fd, o->level, o->name, &l, sizeof l);
        break;
    }
    case Form::Millis: {
        if (optlen < 4) return fail(WSAEFAULT);
        uint32_t ms;
        std::memcpy(&ms, optval, 4);
        // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500000 us.
        timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        rc = ::setsockopt(fd, o->level, o->name, &tv, sizeof tv);
        break;
    }
    default: {
        // Windows takes a BOOL or number of 4 bytes (a single byte for a BOOL too).
        if (optlen < 1) return fail(WSAEFAULT);
        int value = 0;
        // With 1 to 3 bytes only the first is read, so nothing past a short buffer is touched;
        // bytes beyond the fourth are ignored.
        if (optlen >= 4)
            std::memcpy(&value, optval, 4);
        else
            value = *static_cast<const unsigned char*>(optval);
        rc = ::setsockopt(fd, o->level, o->name, &value, sizeof value);
        break;
    }
    }
    return rc != 0 ? fail_errno() : 0;
}

int getsockopt(SOCKET s, int level, int optname, void* optval, int32_t* optlen) {
    if (!ready()) return SOCKET_ERROR;
    const Option* o = find_option(level, optname);
    if (o == nullptr) return fail(WSAENOPROTOOPT);
    if (optval == nullptr || optlen == nullptr) return fail(WSAEFAULT);
    // The length is in/out: the buffer's room on entry, the bytes written on success. Failures
    // leave it unchanged.
    int room = load32(optlen);
    int fd = fd_of(s);
    if (o->form == Form::Linger) {
        if (room < static_cast<int>(sizeof(WinLinger))) return fail(WSAEFAULT);
        linger l{};
        socklen_t len = sizeof l;
        if (::getsockopt(fd, o->level, o->name, &l, &len) != 0) return fail_errno();
        auto& w = qv::record_at<WinLinger>(optval);
        w.onoff.set(static_cast<uint16_t>(l.l_onoff));
        w.seconds.set(static_cast<uint16_t>(l.l_linger));
        store32(optlen, static_cast<int32_t>(sizeof(WinLinger)));
        return 0;
    }
    if (room < 4) return fail(WSAEFAULT);
    int32_t value;
    if (o->form == Form::Millis) {
        timeval tv{};
        socklen_t len = sizeof tv;
        if (::getsockopt(fd, o->level, o->name, &tv, &len) != 0) return fail_errno();
        // The reverse of the split in setsockopt: 1 s and 500000 us give 1500; a fraction below a
        // millisecond is dropped.
        value = static_cast<int32_t>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
    } else {
        int host = 0;
        socklen_t len = sizeof host;
        if (::getsockopt(fd, o->level, o->name, &host, &len) != 0) return fail_errno();
        // A pending socket error is handed back as a Windows code in the caller's buffer; 0,
        // meaning no error, bypasses the mapping.
        value = o->form == Form::ErrorCode && host != 0 ? map_errno(host) : host;
    }
    std::memcpy(optval, &value, 4);
    store32(optlen, 4);
    return 0;
}

}  // namespace win
