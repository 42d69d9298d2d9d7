// The wrappers of the Windows Sockets calls: one descriptor each on the
// traced-wrapper engine. Each runs one call of the platform's Windows
// Sockets (qvplat/winsock.h) with the caller's items and stores the result
// in the last item; the engine writes the pre-call, success and failure
// lines and hands a failure to the module's socket-error report.
//
// Bounds: an item the caller gave a size for (a COBOL caller always does) is
// never read or written beyond it. A length item that claims more than its
// buffer holds fails the call with WSAEFAULT instead of letting the host
// read or write past the buffer, and a trace line shows no more of a buffer
// than was sent, received or given as its length.
#include <algorithm>
#include <cstring>
#include <string>

#include "qvplat/winsock.h"
#include "runtime/remote/socket_internal.h"
#include "runtime/remote/socket_wrappers.h"

namespace qv::remote {

namespace {

using namespace qv::wrap;

// ---- helpers of the call functions -----------------------------------------

int32_t fault() {
    win::WSASetLastError(win::WSAEFAULT);
    return win::SOCKET_ERROR;
}

// True when item k can hold `length` bytes.
bool holds(const Items& items, int k, int32_t length) {
    return length <= 0 || !items.present(k) || items.size(k) >= static_cast<size_t>(length);
}

// `wanted` cut to the size of item k (for lengths that tell the platform
// how much room an area has).
int32_t room(const Items& items, int k, int32_t wanted) {
    if (!items.present(k) || wanted <= 0) return wanted;
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(wanted), items.size(k)));
}

// Lets the trace see no more than `n` bytes of item k.
void trace_at_most(Call& c, int k, int32_t n) {
    c.items.limit(k, static_cast<size_t>(std::max(n, 0)));
}

// A text item as a NUL-ended string bounded by the item's size.
std::string text_of(const Items& items, int k) { return std::string(items.text(k, Items::kUnbounded)); }

// Value fields 2 to 4 from the IPv4 socket address in item k: the family
// (native order), the port and the address (high byte first), each read as
// a signed number of its width.
void show_socket_address(Call& c, int k, char flag) {
    if (!c.tracing) return;
    std::string_view a = c.items.raw(k, sizeof(win::SockAddrIn));
    auto byte = [&](size_t i) { return i < a.size() ? static_cast<unsigned char>(a[i]) : 0u; };
    c.set_number(2, static_cast<int16_t>(byte(0) | byte(1) << 8), flag);
    c.set_number(3, static_cast<int16_t>(byte(2) << 8 | byte(3)), flag);
    c.set_number(4, static_cast<int32_t>(byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7)), flag);
}

// In/out lengths: the platform works on a copy cut to the area's size; the
// caller's item gets what the platform left.
template <typename F>
int32_t with_length(Call& c, int area, int length_item, F call) {
    int32_t length = room(c.items, area, c.items.i32(length_item));
    int32_t rc = call(c.items.present(length_item) ? &length : nullptr);
    if (c.items.present(length_item)) c.items.set_i32(length_item, length);
    return rc;
}

// The socket error-lines path of the engine: the report writes the failure
// line when the caller traces. The own-failure-line path writes it first.
constexpr FailLine kByReport = FailLine::ByCapture;

// ---- accept, bind, closesocket, connect ------------------------------------
// Their values go into the line before the outcome is judged, so a failure
// line shows the same values as a success line (the result included).

constexpr Wrapper kAccept{
    .name = "QX_ACCEPT",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(), item::number(), item::result()},
    .pre_text = "accept",
    .call = [](Call& c) -> int32_t {
        void* addr = c.items.addr(3);
        return static_cast<int32_t>(with_length(c, 3, 4, [&](int32_t* length) {
            return static_cast<int32_t>(win::accept(c.items.u32(2), addr, addr ? length : nullptr));
        }));
    },
    .fail = FailTest::ZeroOrMinusOne,
    .fail_line = kByReport,
    .ok = {"accept       (Socket/SocketRemote)", {val::number(1, 2), val::result(2)}},
    .bad = {">accept                   (Socket)", {val::number(1, 2), val::result(2)}},
};

constexpr Wrapper kBind{
    .name = "QX_BIND",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(16), item::number(), item::result()},
    .pre_text = "Bind",
    .call = [](Call& c) -> int32_t {
        // The name length is always 16, and the item says so afterwards.
        c.items.set_i32(4, 16);
        if (!holds(c.items, 3, 16)) return fault();
        int32_t rc = win::bind(c.items.u32(2), c.items.addr(3), 16);
        show_socket_address(c, 3, ' ');
        return rc;
    },
    .fail = FailTest::NonZero,
    .fail_line = kByReport,
    .ok = {"bind   (Socket/Family/Port/InAddr)", {val::number(1, 2)}},
    .bad = {">bind  (Socket/Family/Port/InAddr)", {val::number(1, 2)}},
};

constexpr Wrapper kCloseSocket{
    .name = "QX_CLOSESOCKET",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "closesocket",
    .call = [](Call& c) -> int32_t { return win::closesocket(c.items.u32(2)); },
    .fail = FailTest::NonZero,
    .fail_line = kByReport,
    .ok = {"closesocket            (Socket/RC)", {val::number(1, 2), val::result(2)}},
    .bad = {">closesocket              (Socket)", {val::number(1, 2), val::result(2)}},
};

constexpr Wrapper kConnect{
    .name = "QX_CONNECT",
    .module = &kSocketModule,
    // The address is as long as its length item says (an internet socket
    // address of 16 bytes or a longer one): bounded by a COBOL caller's item,
    // taken as given from any other caller.
    .items = {item::record(), item::number(), item::area(), item::number(), item::result()},
    .pre_text = "connect",
    .call = [](Call& c) -> int32_t {
        int32_t length = c.items.i32(4);
        if (!holds(c.items, 3, length)) return fault();
        int32_t rc = win::connect(c.items.u32(2), c.items.addr(3), length);
        trace_at_most(c, 3, length);
        show_socket_address(c, 3, ' ');
        return rc;
    },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = {"connect  (Sock/Fam/Port/Addr/Name)", {val::number(1, 2), val::raw(66, 3, 8, 8)}},
    .bad = {">connect (Sock/Fam/Port/Addr/Name)", {val::number(1, 2), val::raw(66, 3, 8, 8)}},
};

// ---- service and host lookups -----------------------------------------------

constexpr Wrapper kGetAddressByName{
    .name = "QX_GETADDRESSBYNAME",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(20), item::area(1024), item::area(1024), item::number(),
              item::area(1024), item::area(1024), item::number(), item::area(1024), item::number(), item::result()},
    .pre_text = "GetAddressByName",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        if (!holds(it, 3, 16)) return fault();
        std::string name = text_of(it, 4);
        // The protocol list, 0-ended, read only within its item.
        std::basic_string<int32_t> protocols;
        if (it.present(5)) {
            for (size_t off = 0; off + 4 <= it.size(5) && it.i32_at(5, off) != 0; off += 4)
                protocols.push_back(it.i32_at(5, off));
            protocols.push_back(0);
        }
        int32_t address_length = room(it, 8, it.i32(9));
        int32_t alias_length = room(it, 10, it.i32(11));
        int32_t rc = win::GetAddressByNameA(it.i32(2), it.addr(3), name.c_str(),
                                            it.present(5) ? protocols.data() : nullptr, it.i32(6), it.addr(7),
                                            it.addr(8), it.present(9) ? &address_length : nullptr, it.addr(10),
                                            it.present(11) ? &alias_length : nullptr);
        it.set_i32(9, address_length);
        it.set_i32(11, alias_length);
        return rc;
    },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = {"GetAddressByName (Name/          ) ", {val::text(1, 4, 20)}},
    .bad = {">GetAddressByName (Name/         ) ", {val::text(1, 4, 20)}},
};

constexpr Wrapper kGetHostByAddr{
    .name = "QX_GETHOSTBYADDR",
    .module = &kSocketModule,
    .items = {item::record(), item::area(), item::number(), item::number(), item::result()},
    .pre_text = "gethostbyaddr",
    .call = [](Call& c) -> int32_t {
        int32_t length = c.items.i32(3);
        if (!holds(c.items, 2, length)) {
            fault();
            return 0;  // no host entry
        }
        auto rc = static_cast<int32_t>(win::gethostbyaddr(c.items.addr(2), length, c.items.i32(4)));
        // The address is raw bytes with no NUL: the trace reads it only
        // within its length.
        trace_at_most(c, 2, length);
        return rc;
    },
    .fail = FailTest::Zero,
    .fail_line = kByReport,
    .ok = {"gethostbyaddr          (Host/Size) ", {val::text(1, 2, 20), val::number(2, 3)}},
    .bad = {">gethostbyaddr         (Host/Size) ", {val::text(1, 2, 20), val::number(2, 3)}},
};

constexpr Wrapper kGetHostByName{
    .name = "QX_GETHOSTBYNAME",
    .module = &kSocketModule,
    .items = {item::record(), item::area(), item::result()},
    .pre_text = "gethostbyname",
    .call = [](Call& c) -> int32_t {
        return static_cast<int32_t>(win::gethostbyname(text_of(c.items, 2).c_str()));
    },
    .fail = FailTest::Zero,
    .fail_line = kByReport,
    .ok = {"gethostbyname               (Host) ", {val::text(1, 2, 20)}},
    .bad = {">gethostbyname  failed      (Host) ", {val::text(1, 2, 20)}},
};

constexpr Wrapper kGetHostName{
    .name = "QX_GETHOSTNAME",
    .module = &kSocketModule,
    .items = {item::record(), item::area(), item::number(), item::result()},
    .pre_text = "gethostname",
    .call = [](Call& c) -> int32_t {
        int32_t size = c.items.i32(3);
        int32_t rc = win::gethostname(static_cast<char*>(c.items.addr(2)), room(c.items, 2, size));
        // A failed call may leave no NUL: the trace stays within the area.
        trace_at_most(c, 2, size);
        return rc;
    },
    .fail = FailTest::NonZero,
    .fail_line = FailLine::Own,
    .ok = {"gethostname            (Host/Size) ", {val::text(1, 2, 20), val::number(2, 3)}},
    .bad = {">gethostname           (Host/Size) ", {val::text(1, 2, 20), val::number(2, 3)}},
};

// ---- socket addresses and options ---------------------------------------------

int32_t query_name(Call& c, int (*query)(win::SOCKET, void*, int32_t*)) {
    int32_t rc = with_length(c, 3, 4, [&](int32_t* length) { return query(c.items.u32(2), c.items.addr(3), length); });
    show_socket_address(c, 3, 'H');
    return rc;
}

// Value field 1 the socket, 2 to 4 the record's family, port and address
// (all hexadecimal), 5 the eight reserved bytes as they stand.
constexpr Line name_line(const char* text) { return {text, {val::hex(1, 2), val::raw(66, 3, 8, 8)}}; }

constexpr Wrapper kGetPeerName{
    .name = "QX_GETPEERNAME",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(16), item::number(), item::result()},
    .pre_text = "getpeername",
    .call = [](Call& c) -> int32_t { return query_name(c, win::getpeername); },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = name_line("getpeername  (Skt/Fam/Prt/Adr/Nam) "),
    .bad = name_line(">getpeername (Skt/Fam/Prt/Adr/Nam) "),
};

constexpr Wrapper kGetSockName{
    .name = "QX_GETSOCKNAME",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(16), item::number(), item::result()},
    .pre_text = "getsockname",
    .call = [](Call& c) -> int32_t { return query_name(c, win::getsockname); },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = name_line("getsockname  (Skt/Fam/Prt/Adr/Nam) "),
    .bad = name_line(">getsockname (Skt/Fam/Prt/Adr/Nam) "),
};

// Value field 1 the first 20 bytes of the option value (no more than its
// length), 2 to 4 socket, level and option (hexadecimal), 5 the result.
constexpr Line option_line(const char* text) {
    return {text, {val::raw(1, 5, 20), val::hex(2, 2), val::hex(3, 3), val::hex(4, 4), val::result(5)}};
}

constexpr Wrapper kGetSockOpt{
    .name = "QX_GETSOCKOPT",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::number(), item::area(), item::number(),
              item::result()},
    .pre_text = "getsockopt",
    .call = [](Call& c) -> int32_t {
        int32_t room_given = c.items.i32(6);
        int32_t rc = with_length(c, 5, 6, [&](int32_t* length) {
            return win::getsockopt(c.items.u32(2), c.items.i32(3), c.items.i32(4), c.items.addr(5), length);
        });
        trace_at_most(c, 5, room_given);
        return rc;
    },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = option_line("getsockopt   (Msg/Skt/Lvl/Name/RC) "),
    .bad = option_line(">getsockopt  (Msg/Skt/Lvl/Name/RC) "),
};

constexpr Wrapper kSetSockOpt{
    .name = "QX_SETSOCKOPT",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::number(), item::area(), item::number(),
              item::result()},
    .pre_text = "Setsockopt",
    .call = [](Call& c) -> int32_t {
        int32_t length = c.items.i32(6);
        if (!holds(c.items, 5, length)) return fault();
        int32_t rc = win::setsockopt(c.items.u32(2), c.items.i32(3), c.items.i32(4), c.items.addr(5), length);
        trace_at_most(c, 5, length);
        return rc;
    },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = option_line("Setsockopt   (Msg/Skt/Lvl/Name/RC) "),
    .bad = option_line(">Setsockopt  (Msg/Skt/Lvl/Name/RC) "),
};

// ---- conversions -----------------------------------------------------------------

constexpr Wrapper kHtons{
    .name = "QX_HTONS",
    .module = &kSocketModule,
    .items = {item::record(), item::number16(), item::result16()},
    .pre_text = "htons",
    .call = [](Call& c) -> int32_t {
        return static_cast<int16_t>(win::ws_htons(static_cast<uint16_t>(c.items.i16(2))));
    },
    .result = ResultMode::Item16,
    .fail = FailTest::Never,
    .ok = {"htons            (In:host/Out:net) ", {val::number16(1, 2, 'H'), val::number16(2, 3, 'H')}},
};

constexpr Wrapper kInetAddr{
    .name = "QX_INET_ADDR",
    .module = &kSocketModule,
    .items = {item::record(), item::area(), item::result()},
    .pre_text = "inet_addr",
    .call = [](Call& c) -> int32_t { return static_cast<int32_t>(win::inet_addr(text_of(c.items, 2).c_str())); },
    .fail = FailTest::MinusOne,  // all ones: no address
    .fail_line = kByReport,
    .ok = {"inet_addr                   (Host) ", {val::text(1, 2, 20)}},
    .bad = {">inet_addr                  (Host) ", {val::text(1, 2, 20)}},
};

constexpr Wrapper kInetNtoa{
    .name = "QX_INET_NTOA",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "inet_ntoa",
    .call = [](Call& c) -> int32_t { return static_cast<int32_t>(win::inet_ntoa(c.items.u32(2))); },
    .fail = FailTest::Zero,
    .fail_line = kByReport,
    .ok = {"inet_ntoa"},
    .bad = {">inet_ntoa"},
};

// ---- listen, select, shutdown, data transfer ------------------------------------

constexpr Wrapper kListen{
    .name = "QX_LISTEN",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "listen",
    .call = [](Call& c) -> int32_t { return win::listen(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::NonZero,
    .fail_line = kByReport,
    .ok = {"listen        (Socket/Backlog/Int) ", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
    .bad = {">listen        Socket/Backlog/Int) ", {val::hex(1, 2), val::number(2, 3), val::result(3, 'H')}},
};

// A socket set item must hold its count and the sockets it counts.
bool set_fits(const Items& items, int k) {
    if (!items.present(k)) return true;
    if (items.size(k) < 4) return false;
    uint32_t count = std::min<uint32_t>(items.u32(k), win::kFdSetCapacity);
    return items.size(k) >= 4 + 4 * static_cast<size_t>(count);
}

constexpr Wrapper kSelect{
    .name = "QX_SELECT",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(sizeof(win::FdSet)), item::area(sizeof(win::FdSet)),
              item::area(sizeof(win::FdSet)), item::area(sizeof(win::TimeVal)), item::result()},
    .pre_text = "select",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        if (!set_fits(it, 3) || !set_fits(it, 4) || !set_fits(it, 5) || !holds(it, 6, sizeof(win::TimeVal)))
            return fault();
        return win::select(it.i32(2), static_cast<win::FdSet*>(it.addr(3)), static_cast<win::FdSet*>(it.addr(4)),
                           static_cast<win::FdSet*>(it.addr(5)), static_cast<const win::TimeVal*>(it.addr(6)));
    },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = {"select"},
    .bad = {">select"},
};

constexpr Wrapper kShutdown{
    .name = "QX_SHUTDOWN",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "shutdown",
    .call = [](Call& c) -> int32_t { return win::shutdown(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = {"shutdown         (Socket/Flags/RC) ", {val::hex(1, 2), val::number(3, 3), val::result(5)}},
    .bad = {">shutdown        (Socket/Flags/RC) ", {val::hex(1, 2), val::number(3, 3), val::result(5)}},
};

// recv and send: value field 2 shows the first bytes moved (at most 15),
// control bytes as "." (a peer's CR LF would otherwise split the line).
constexpr Line transfer_line(const char* text) {
    return {text, {val::hex(1, 2), val::masked(21, 3, 15), val::number(3, 4), val::hex(4, 5), val::result(5)}};
}

template <int (*Transfer)(win::SOCKET, void*, int, int)>
int32_t transfer(Call& c) {
    int32_t length = c.items.i32(4);
    // A length beyond the buffer would let the host read or write past it.
    if (!holds(c.items, 3, length)) return fault();
    int32_t rc = Transfer(c.items.u32(2), c.items.addr(3), length, c.items.i32(5));
    trace_at_most(c, 3, rc);
    return rc;
}
int send_bytes(win::SOCKET s, void* buf, int len, int flags) { return win::send(s, buf, len, flags); }

constexpr Wrapper kRecv{
    .name = "QX_RECV",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(), item::number(), item::number(), item::result()},
    .pre_text = "recv",
    .call = transfer<win::recv>,
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = transfer_line("recv (Socket/Buf/BufSize/Flags/RC) "),
    .bad = transfer_line(">recv (Socket/Buf/BufSize/Flag/RC) "),
};

constexpr Wrapper kSend{
    .name = "QX_SEND",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::area(), item::number(), item::number(), item::result()},
    .pre_text = "send",
    .call = transfer<send_bytes>,
    .fail = FailTest::MinusOne,
    .fail_line = kByReport,
    .ok = transfer_line("send (Socket/Buf/BufSize/Flags/RC) "),
    .bad = transfer_line(">send (Socket/Buf/BufSize/Flag/RC) "),
};

// ---- creation and clean-up ------------------------------------------------------

constexpr Wrapper kSocket{
    .name = "QX_SOCKET",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "socket",
    .call = [](Call& c) -> int32_t {
        return static_cast<int32_t>(win::socket(c.items.i32(2), c.items.i32(3), c.items.i32(4)));
    },
    .fail = FailTest::ZeroOrMinusOne,
    .fail_line = FailLine::Own,
    .ok = {"socket  (AdrFam/Type/Proto/socket) ",
           {val::number(1, 2), val::number(2, 3), val::number(3, 4), val::result(4)}},
    .bad = {">socket        (AdrFam/Type/Proto) ", {val::number(1, 2), val::number(2, 3), val::number(3, 4)}},
};

constexpr Wrapper kWsaSocket{
    .name = "QX_WSASOCKET",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::number(), item::area(512), item::number(),
              item::number(), item::result()},
    .pre_text = "WSASocket",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        return static_cast<int32_t>(
            win::WSASocketA(it.i32(2), it.i32(3), it.i32(4), it.addr(5), it.u32(6), it.u32(7)));
    },
    .fail = FailTest::ZeroOrMinusOne,
    .fail_line = FailLine::Own,
    // The success text is the 37-character "... /socket)" cut to 35.
    .ok = {"WSASocket  (AdrFam/Type/Proto/socke",
           {val::number(1, 2), val::number(2, 3), val::number(3, 4), val::result(4)}},
    .bad = {">WSASocket      (AdrFam/Type/Proto)", {val::number(1, 2), val::number(2, 3), val::number(3, 4)}},
};

constexpr Wrapper kWsaDuplicateSocket{
    .name = "QX_WSADUPLICATESOCKET",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::area(512), item::result()},
    .pre_text = "WSADuplicateSocket",
    .call = [](Call& c) -> int32_t {
        return win::WSADuplicateSocketA(c.items.u32(2), c.items.u32(3), c.items.addr(4));
    },
    .fail = FailTest::NonZero,
    .fail_line = kByReport,
    .ok = {"WSADuplicateSocket            (RC) ", {val::result(1, 'H')}},
    .bad = {">WSADuplicateSocket           (RC) ", {val::result(1, 'H')}},
};

constexpr Wrapper kWsaCleanup{
    .name = "QX_WSACLEANUP",
    .module = &kSocketModule,
    .items = {item::record(), item::result()},
    .pre_text = "WSACleanup",
    .call = [](Call&) -> int32_t { return win::WSACleanup(); },
    .fail = FailTest::NonZero,
    .fail_line = kByReport,
    .ok = {"WSACleanup                    (RC) ", {val::result(1, 'H')}},
    .bad = {">WSACleanup                   (RC) ", {val::result(1, 'H')}},
};

// ---- byte order of a socket's protocol ----------------------------------------
// Value field 2 is always the host value and 3 the network value; the
// failure line adds the result.

constexpr Line order_ok(const char* text, Value host, Value net) {
    return {text, {val::hex(1, 2), host, net}};
}
constexpr Line order_bad(const char* text, Value host, Value net) {
    return {text, {val::hex(1, 2), host, net, val::result(4)}};
}

// The 32-bit conversions: item 3 in, item 4 out (written only on success).
template <int (*Convert)(win::SOCKET, uint32_t, uint32_t*)>
int32_t convert32(Call& c) {
    uint32_t out = 0;
    int rc = Convert(c.items.u32(2), c.items.u32(3), &out);
    if (rc == 0) c.items.set_i32(4, static_cast<int32_t>(out));
    return rc;
}

constexpr Wrapper kHtonl{
    .name = "QX_WSAHTONL",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "WSAHtonl",
    .call = convert32<win::WSAHtonl>,
    .fail = FailTest::NonZero,
    .fail_line = FailLine::Own,
    .ok = order_ok("WSAHtonl   (Socket/fmtHost/fmtNet) ", val::hex(2, 3), val::hex(3, 4)),
    .bad = order_bad("WSAHtonl (Sockt/fmtHost/fmtNet/rc) ", val::hex(2, 3), val::hex(3, 4)),
};

constexpr Wrapper kNtohl{
    .name = "QX_WSANTOHL",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "WSANtohl",
    .call = convert32<win::WSANtohl>,
    .fail = FailTest::NonZero,
    .fail_line = FailLine::Own,
    .ok = order_ok("WSANtohl   (Socket/fmtHost/fmtNet) ", val::hex(2, 4), val::hex(3, 3)),
    .bad = order_bad("WSANtohl (Sockt/fmtHost/fmtNet/rc) ", val::hex(2, 4), val::hex(3, 3)),
};

constexpr Wrapper kWsaHtons{
    .name = "QX_WSAHTONS",
    .module = &kSocketModule,
    .items = {item::record(), item::number(), item::number16(), item::number16(), item::result()},
    .pre_text = "WSAHtons",
    .call = [](Call& c) -> int32_t {
        uint16_t out = 0;
        int rc = win::WSAHtons(c.items.u32(2), static_cast<uint16_t>(c.items.i16(3)), &out);
        if (rc == 0) c.items.set_i16(4, static_cast<int16_t>(out));
        return rc;
    },
    .fail = FailTest::NonZero,
    .fail_line = FailLine::Own,
    .ok = order_ok("WSAHtons   (Socket/fmtHost/fmtNet) ", val::number16(2, 3, 'H'), val::number16(3, 4, 'H')),
    .bad = order_bad("WSAHtons (Sockt/fmtHost/fmtNet/rc) ", val::number16(2, 3, 'H'), val::number16(3, 4, 'H')),
};

}  // namespace

namespace detail {

ErrorReport error_report_of(const wrap::Wrapper& w) {
    if (&w == &kHtonl || &w == &kNtohl || &w == &kWsaHtons) return ErrorReport::RepeatedLine;
    if (&w == &kAccept || &w == &kBind || &w == &kCloseSocket || &w == &kConnect) return ErrorReport::CodeAndText;
    return ErrorReport::Lines;
}

}  // namespace detail

}  // namespace qv::remote

#define QV_USE_DESCRIPTOR(SYMBOL, N, VIS, DESC, ROLE) using qv::remote::DESC;
QV_SOCKET_CALL_ENTRIES(QV_USE_DESCRIPTOR)
#undef QV_USE_DESCRIPTOR
QV_SOCKET_CALL_ENTRIES(QV_DEFINE_ENTRY)
