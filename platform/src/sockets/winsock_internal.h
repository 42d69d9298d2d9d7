// What the files of the sockets stand-in share: the last-error slot, the
// errno mapping, the start-up gate and socket-value checks.
#pragma once

#include <cstdint>
#include <cstring>

#include "qvplat/winsock.h"

namespace qvplat::sockets {

using win::SOCKET;

// Stores `code` as the thread's last socket error and returns SOCKET_ERROR.
int fail(int code);
// Maps the current errno to a Windows code, stores it, returns SOCKET_ERROR.
int fail_errno();
int map_errno(int error);

// True when Windows Sockets is started; otherwise stores WSANOTINITIALISED.
bool ready();

// The descriptor behind a socket value, or -1 (the value cannot be a
// descriptor, or names a socket closed lately). Checks nothing else: the
// host call reports a non-socket.
int fd_of(SOCKET s);

// Like fd_of, but also checks that the descriptor is an open socket; stores
// WSAENOTSOCK and returns -1 when it is not.
int checked_fd(SOCKET s);

// Moves a new descriptor to 3 or above (0 is never a socket value) and off
// the numbers of sockets closed lately, and returns it as a socket value;
// closes it and fails when that is impossible.
SOCKET issue(int fd);

// Storage of the calling thread whose addresses fit 32 bits; `bytes` at most
// kLowAreaSize. Each kind of result has its own area, reused by the next
// call of that kind on the same thread.
enum class LowArea { HostEnt, DottedText, ServiceAddresses };
constexpr uint32_t kLowAreaSize = 4096;
unsigned char* low_area(LowArea which);
// In/out numbers may sit at any alignment inside a caller's record.
inline int32_t load32(const int32_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store32(int32_t* p, int32_t v) { std::memcpy(p, &v, sizeof v); }

inline uint32_t address32(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace qvplat::sockets
