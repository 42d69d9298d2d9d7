// Host and service lookups and address conversions. Their results (host
// entries, dotted texts, service addresses) are built in per-thread storage
// mapped below 2 GiB, so that a caller holding only a 4-byte address (a
// result item of the socket entries) can still read them.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "winsock_internal.h"

namespace qvplat::sockets {

namespace {
constexpr int kAreas = 3;
// One mapping per thread, one page per kind of result; released at thread exit.
struct LowAreas {
    unsigned char* base = nullptr;
    bool tried = false;
    ~LowAreas() {
        if (base != nullptr) ::munmap(base, kLowAreaSize * kAreas);
    }
};
thread_local LowAreas t_areas;
}  // namespace

unsigned char* low_area(LowArea which) {
    if (!t_areas.tried) {
        t_areas.tried = true;
        void* p = ::mmap(nullptr, kLowAreaSize * kAreas, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        if (p != MAP_FAILED) t_areas.base = static_cast<unsigned char*>(p);
    }
    if (t_areas.base == nullptr) return nullptr;
    return t_areas.base + kLowAreaSize * static_cast<uint32_t>(which);
}

}  // namespace qvplat::sockets

namespace win {
using namespace qvplat::sockets;

namespace {

int resolver_error(int eai) {
    switch (eai) {
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
    case EAI_NODATA: case EAI_ADDRFAMILY: return WSANO_DATA;
    case EAI_MEMORY: return WSAENOBUFS;
    case EAI_SYSTEM: return map_errno(errno);
    default: return WSANO_RECOVERY;
    }
}

// Places pieces one after another in a low area.
class LowWriter {
public:
    explicit LowWriter(unsigned char* base) : base_(base) {}
    unsigned char* take(size_t n) {
        used_ = (used_ + 3) & ~size_t{3};
        if (base_ == nullptr || used_ + n > kLowAreaSize) return nullptr;
        unsigned char* p = base_ + used_;
        used_ += n;
        return p;
    }
    uint32_t text(std::string_view s) {
        unsigned char* p = take(s.size() + 1);
        if (p == nullptr) return 0;
        std::memcpy(p, s.data(), s.size());
        p[s.size()] = 0;
        return address32(p);
    }

private:
    unsigned char* base_;
    size_t used_ = 0;
};

constexpr size_t kMaxAddresses = 32;

// Builds a host entry of `name` and `addresses` (network order); its address.
uint32_t host_entry(std::string_view name, const uint32_t* addresses, size_t count) {
    LowWriter out(low_area(LowArea::HostEnt));
    auto* entry = reinterpret_cast<HostEnt*>(out.take(sizeof(HostEnt)));
    auto* aliases = reinterpret_cast<qv::U32*>(out.take(sizeof(qv::U32)));
    auto* list = reinterpret_cast<qv::U32*>(out.take(sizeof(qv::U32) * (count + 1)));
    auto* raw = out.take(4 * count);
    uint32_t name_at = out.text(name);
    if (entry == nullptr || aliases == nullptr || list == nullptr || (count > 0 && raw == nullptr) || name_at == 0) {
        fail(WSAENOBUFS);
        return 0;
    }
    aliases->set(0);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(raw + 4 * i, &addresses[i], 4);
        list[i].set(address32(raw + 4 * i));
    }
    list[count].set(0);
    entry->name.set(name_at);
    entry->aliases.set(address32(aliases));
    entry->address_type.set(WS_AF_INET);
    entry->address_length.set(4);
    entry->address_list.set(address32(list));
    return address32(entry);
}

// The IPv4 addresses of `name`, at most kMaxAddresses, and its canonical name.
int resolve(const char* name, uint32_t* addresses, size_t& count, std::string* canonical) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = canonical != nullptr ? AI_CANONNAME : 0;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(name, nullptr, &hints, &found);
    if (rc != 0) return resolver_error(rc);
    count = 0;
    if (canonical != nullptr)
        *canonical = found->ai_canonname != nullptr ? found->ai_canonname : name;
    for (addrinfo* a = found; a != nullptr && count < kMaxAddresses; a = a->ai_next) {
        uint32_t address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (size_t i = 0; i < count; ++i) seen = seen || addresses[i] == address;
        if (!seen) addresses[count++] = address;
    }
    ::freeaddrinfo(found);
    return 0;
}

}  // namespace

int gethostname(char* name, int namelen) {
    if (!ready()) return SOCKET_ERROR;
    if (name == nullptr || namelen <= 0) return fail(WSAEFAULT);
    char local[256];
    if (::gethostname(local, sizeof local) != 0) return fail_errno();
    local[sizeof local - 1] = 0;
    size_t n = std::strlen(local);
    if (n + 1 > static_cast<size_t>(namelen)) return fail(WSAEFAULT);
    std::memcpy(name, local, n + 1);
    return 0;
}

uint32_t gethostbyname(const char* name) {
    if (!ready()) return 0;
    if (name == nullptr) {
        fail(WSAEFAULT);
        return 0;
    }
    // An empty name asks for the local host, as on Windows.
    char local[256];
    if (*name == 0) {
        if (::gethostname(local, sizeof local) != 0) {
            fail_errno();
            return 0;
        }
        local[sizeof local - 1] = 0;
        name = local;
    }
    uint32_t addresses[kMaxAddresses];
    size_t count = 0;
    std::string canonical;
    if (int rc = resolve(name, addresses, count, &canonical); rc != 0) {
        fail(rc);
        return 0;
    }
    return host_entry(canonical, addresses, count);
}

uint32_t gethostbyaddr(const void* addr, int len, int type) {
    if (!ready()) return 0;
    if (addr == nullptr || len < 4) {
        fail(WSAEFAULT);
        return 0;
    }
    if (type != WS_AF_INET) {
        fail(WSAEAFNOSUPPORT);
        return 0;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    std::memcpy(&sa.sin_addr.s_addr, addr, 4);
    char host[NI_MAXHOST];
    int rc = ::getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD);
    if (rc != 0) {
        fail(resolver_error(rc));
        return 0;
    }
    uint32_t address = sa.sin_addr.s_addr;
    return host_entry(host, &address, 1);
}

uint16_t ws_htons(uint16_t hostshort) { return htons(hostshort); }

uint32_t inet_addr(const char* text) {
    // The host's parser takes the same forms (a, a.b, a.b.c, a.b.c.d, octal
    // and hex parts) and, like Windows, stops at a blank after the address.
    in_addr a{};
    if (text == nullptr || ::inet_aton(text, &a) == 0) return WS_INADDR_NONE;
    return a.s_addr;
}

uint32_t inet_ntoa(uint32_t address_in_network_order) {
    unsigned char* area = low_area(LowArea::DottedText);
    if (area == nullptr) {
        fail(WSAENOBUFS);
        return 0;
    }
    unsigned char b[4];
    std::memcpy(b, &address_in_network_order, 4);
    std::snprintf(reinterpret_cast<char*>(area), 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return address32(area);
}

namespace {
// The service types GetAddressByNameA knows: TCP and UDP services by port
// number, and plain host names. A class identifier of 16 bytes.
struct ServiceType {
    qv::U32 data1;
    qv::U16 data2;
    qv::U16 data3;
    unsigned char data4[8];
};
constexpr unsigned char kSvcIdTail[8] = {0xC0, 0, 0, 0, 0, 0, 0, 0x46};
constexpr uint32_t kSvcIdTcp = 0x00090000, kSvcIdUdp = 0x000A0000, kSvcIdHostName = 0x0002A800;
}  // namespace

int GetAddressByNameA(int name_space, const void* service_type, const char* service_name, const int32_t* protocols,
                      int, void*, void* address_buffer, int32_t* address_buffer_length, void* alias_buffer,
                      int32_t* alias_buffer_length) {
    if (!ready()) return SOCKET_ERROR;
    if (service_type == nullptr || service_name == nullptr || address_buffer == nullptr ||
        address_buffer_length == nullptr)
        return fail(WSAEFAULT);
    if (name_space != WS_NS_DEFAULT && name_space != WS_NS_DNS) return fail(WSASERVICE_NOT_FOUND);
    const auto& type = qv::record_at<ServiceType>(service_type);
    if (type.data2.get() != 0 || type.data3.get() != 0 || std::memcmp(type.data4, kSvcIdTail, 8) != 0)
        return fail(10109);  // WSATYPE_NOT_FOUND
    uint32_t kind = type.data1.get() & 0xFFFF0000u;
    uint16_t port = static_cast<uint16_t>(type.data1.get() & 0xFFFF);
    int socket_type = WS_SOCK_STREAM, protocol = WS_IPPROTO_TCP;
    if (kind == kSvcIdUdp) {
        socket_type = WS_SOCK_DGRAM;
        protocol = WS_IPPROTO_UDP;
    } else if (kind != kSvcIdTcp && type.data1.get() != kSvcIdHostName) {
        return fail(10109);
    }
    // A protocol list (0-ended) that lacks the service's protocol finds nothing.
    if (protocols != nullptr && load32(protocols) != 0) {
        bool wanted = false;
        for (const int32_t* p = protocols; load32(p) != 0 && !wanted; ++p) wanted = load32(p) == protocol;
        if (!wanted) return 0;
    }
    uint32_t addresses[kMaxAddresses];
    size_t count = 0;
    if (int rc = resolve(service_name, addresses, count, nullptr); rc != 0) return fail(rc);

    int32_t needed = static_cast<int32_t>(count * sizeof(CsAddrInfo));
    if (load32(address_buffer_length) < needed) {
        store32(address_buffer_length, needed);
        return fail(WSAEFAULT);
    }
    // The socket addresses the records point to lie in low storage, so their
    // addresses fit the records' 32-bit fields wherever the caller's buffer is.
    LowWriter out(low_area(LowArea::ServiceAddresses));
    auto* records = static_cast<CsAddrInfo*>(address_buffer);
    for (size_t i = 0; i < count; ++i) {
        auto* local = reinterpret_cast<SockAddrIn*>(out.take(sizeof(SockAddrIn)));
        auto* remote = reinterpret_cast<SockAddrIn*>(out.take(sizeof(SockAddrIn)));
        if (local == nullptr || remote == nullptr) return fail(WSAENOBUFS);
        std::memset(local, 0, sizeof *local);
        std::memset(remote, 0, sizeof *remote);
        local->family.set(WS_AF_INET);
        remote->family.set(WS_AF_INET);
        remote->port.set(port);
        std::memcpy(remote->address.bytes, &addresses[i], 4);
        CsAddrInfo& r = records[i];
        r.local.sockaddr.set(address32(local));
        r.local.length.set(sizeof(SockAddrIn));
        r.remote.sockaddr.set(address32(remote));
        r.remote.length.set(sizeof(SockAddrIn));
        r.socket_type.set(socket_type);
        r.protocol.set(protocol);
    }
    store32(address_buffer_length, needed);
    // No aliases: an empty, 0-ended list.
    if (alias_buffer != nullptr && alias_buffer_length != nullptr && load32(alias_buffer_length) >= 4) {
        std::memset(alias_buffer, 0, 4);
        store32(alias_buffer_length, 4);
    }
    return static_cast<int>(count);
}

}  // namespace win
