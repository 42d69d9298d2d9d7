// Windows Sockets on real POSIX sockets.
//
// The run time's socket wrappers call these functions under their Windows
// names, with Windows numbers, layouts and error codes; behind them are the
// host's IPv4 TCP/UDP sockets. What this layer owns:
//   - the process-wide start-up count: every socket call made while it is 0
//     fails with WSANOTINITIALISED (10093);
//   - a per-thread last socket error that only this layer writes, from errno
//     or the resolver's status mapped to the Windows codes, so that nothing
//     else the process does (file I/O of the trace log) can change it;
//   - socket values: the descriptor itself, never 0, 1 or 2 (a new descriptor
//     below 3 is moved up), inheritable, so a child process can take over a
//     connection by its number; calls on a value that is no socket fail with
//     WSAENOTSOCK and never touch that descriptor;
//   - the 404-byte socket sets of select, carried out with poll;
//   - Windows option levels and names translated to the host's;
//   - sends that never raise SIGPIPE;
//   - host entries and dotted texts placed in 32-bit addressable storage, so
//     that their addresses fit the 4-byte result items of the entries.
// The socket description of WSADuplicateSocketA/WSASocketA has no host
// counterpart: both fail with WSAEOPNOTSUPP; a connection is handed to a child
// process by its inherited descriptor instead.
#pragma once

#include <cstdint>

#include "qvplat/record.h"

namespace win {

using SOCKET = uint32_t;
constexpr SOCKET INVALID_SOCKET = 0xFFFFFFFFu;
constexpr int SOCKET_ERROR = -1;
constexpr uint32_t WS_INADDR_NONE = 0xFFFFFFFFu;
constexpr int FROM_PROTOCOL_INFO = -1;

// Windows numbers the callers pass (prefixed: the host headers define the
// plain names as macros).
constexpr int WS_AF_INET = 2;
constexpr int WS_SOCK_STREAM = 1;
constexpr int WS_SOCK_DGRAM = 2;
constexpr int WS_IPPROTO_TCP = 6;
constexpr int WS_IPPROTO_UDP = 17;
constexpr int WS_SOL_SOCKET = 0xFFFF;
constexpr int WS_SO_DEBUG = 0x0001;
constexpr int WS_SO_ACCEPTCONN = 0x0002;
constexpr int WS_SO_REUSEADDR = 0x0004;
constexpr int WS_SO_KEEPALIVE = 0x0008;
constexpr int WS_SO_DONTROUTE = 0x0010;
constexpr int WS_SO_BROADCAST = 0x0020;
constexpr int WS_SO_LINGER = 0x0080;
constexpr int WS_SO_OOBINLINE = 0x0100;
constexpr int WS_SO_SNDBUF = 0x1001;
constexpr int WS_SO_RCVBUF = 0x1002;
constexpr int WS_SO_SNDTIMEO = 0x1005;
constexpr int WS_SO_RCVTIMEO = 0x1006;
constexpr int WS_SO_ERROR = 0x1007;
constexpr int WS_SO_TYPE = 0x1008;
constexpr int WS_TCP_NODELAY = 0x0001;
constexpr int WS_MSG_OOB = 0x1;
constexpr int WS_MSG_PEEK = 0x2;
constexpr int WS_MSG_DONTROUTE = 0x4;
constexpr int WS_MSG_WAITALL = 0x8;
constexpr int WS_SD_RECEIVE = 0;
constexpr int WS_SD_SEND = 1;
constexpr int WS_SD_BOTH = 2;

// Windows Sockets error codes this layer reports.
enum SocketError : int {
    WSA_NOT_ENOUGH_MEMORY = 8,
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAENAMETOOLONG = 10063,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSASYSNOTREADY = 10091,
    WSAVERNOTSUPPORTED = 10092,
    WSANOTINITIALISED = 10093,
    WSASERVICE_NOT_FOUND = 10108,
    WSAHOST_NOT_FOUND = 11001,
    WSATRY_AGAIN = 11002,
    WSANO_RECOVERY = 11003,
    WSANO_DATA = 11004,
};

// The start-up information of WSAStartup (400 bytes on 32-bit Windows).
struct WsaData {
    qv::U16 version;            // version in use, major in the low byte
    qv::U16 high_version;       // highest version supported
    qv::Text<257> description;  // NUL-ended
    qv::Text<129> system_status;  // NUL-ended
    qv::U16 max_sockets;
    qv::U16 max_udp_datagram;
    unsigned char padding[2];
    qv::U32 vendor_info;        // always 0
};
QV_RECORD_SIZE(WsaData, 400);
QV_FIELD_AT(WsaData, description, 4);
QV_FIELD_AT(WsaData, system_status, 261);
QV_FIELD_AT(WsaData, vendor_info, 396);

// The IPv4 socket address: family native, port and address high byte first.
struct SockAddrIn {
    qv::U16 family;
    qv::BeU16 port;
    qv::BeU32 address;
    unsigned char zero[8];
};
QV_RECORD_SIZE(SockAddrIn, 16);

// A socket set of select: a count and room for 100 sockets.
constexpr int kFdSetCapacity = 100;
struct FdSet {
    qv::U32 count;
    qv::U32 sockets[kFdSetCapacity];
};
QV_RECORD_SIZE(FdSet, 404);

struct TimeVal {
    qv::I32 seconds;
    qv::I32 microseconds;
};
QV_RECORD_SIZE(TimeVal, 8);

// A host entry with 32-bit addresses, as the result items of the host lookups
// carry it. Every address in it (and the entry's own) lies below 4 GiB.
struct HostEnt {
    qv::U32 name;        // official name, NUL-ended
    qv::U32 aliases;     // 0-ended list of text addresses
    qv::I16 address_type;
    qv::I16 address_length;
    qv::U32 address_list;  // 0-ended list of addresses of 4-byte IPv4 addresses
};
QV_RECORD_SIZE(HostEnt, 16);

// A socket address reference of GetAddressByNameA's CSADDR_INFO records.
struct SocketAddress {
    qv::U32 sockaddr;  // 32-bit address of a SockAddrIn
    qv::I32 length;
};
struct CsAddrInfo {
    SocketAddress local;
    SocketAddress remote;
    qv::I32 socket_type;
    qv::I32 protocol;
};
QV_RECORD_SIZE(CsAddrInfo, 24);

// Name spaces and service types of GetAddressByNameA.
constexpr int WS_NS_DEFAULT = 0;
constexpr int WS_NS_DNS = 12;

// Turns a 32-bit address from a result item back into a pointer.
inline void* from_address32(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

// Start-up and last error.
int WSAStartup(uint16_t version_requested, void* wsadata);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int code);
bool started();  // the start-up count is above 0

// Socket calls. Buffers and records are passed as the caller's bytes.
SOCKET socket(int af, int type, int protocol);
SOCKET WSASocketA(int af, int type, int protocol, const void* protocol_info, uint32_t group, uint32_t flags);
int WSADuplicateSocketA(SOCKET s, uint32_t process_id, void* protocol_info);
int closesocket(SOCKET s);
SOCKET accept(SOCKET s, void* addr, int32_t* addrlen);
int bind(SOCKET s, const void* name, int namelen);
int connect(SOCKET s, const void* name, int namelen);
int listen(SOCKET s, int backlog);
int recv(SOCKET s, void* buf, int len, int flags);
int send(SOCKET s, const void* buf, int len, int flags);
int shutdown(SOCKET s, int how);
int select(int nfds, FdSet* readfds, FdSet* writefds, FdSet* exceptfds, const TimeVal* timeout);
int getsockopt(SOCKET s, int level, int optname, void* optval, int32_t* optlen);
int setsockopt(SOCKET s, int level, int optname, const void* optval, int optlen);
int getpeername(SOCKET s, void* name, int32_t* namelen);
int getsockname(SOCKET s, void* name, int32_t* namelen);
int WSAHtonl(SOCKET s, uint32_t hostlong, uint32_t* netlong);
int WSANtohl(SOCKET s, uint32_t netlong, uint32_t* hostlong);
int WSAHtons(SOCKET s, uint16_t hostshort, uint16_t* netshort);

// Lookups and conversions. The host entries and the dotted text live in
// storage of the calling thread that the next call of the same kind reuses;
// their 32-bit addresses are returned (0 on failure).
int gethostname(char* name, int namelen);
uint32_t gethostbyname(const char* name);
uint32_t gethostbyaddr(const void* addr, int len, int type);
uint16_t ws_htons(uint16_t hostshort);  // htons may be a macro of the host headers
uint32_t inet_addr(const char* text);
uint32_t inet_ntoa(uint32_t address_in_network_order);
int GetAddressByNameA(int name_space, const void* service_type, const char* service_name, const int32_t* protocols,
                      int resolution, void* async_info, void* address_buffer, int32_t* address_buffer_length,
                      void* alias_buffer, int32_t* alias_buffer_length);

}  // namespace win
