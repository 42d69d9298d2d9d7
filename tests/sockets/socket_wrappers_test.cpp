// The socket wrapper entries: the error texts, and the entries over real
// loopback sockets.

#include "tests/support/log_text.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/sockets/socket_fixture.h"

// The socket error texts through QX_RETURNSOCKETERRORTEXT and
// QX_RETURNSOCKETERROR: the table's forms, the default text, the block's
// 100 blank-padded characters, and the stored code the entries leave.
namespace {

using qvtest::pad;

class SocketErrors : public qvtest::SocketTest {
protected:
    std::string text_of(int32_t code) {
        qv::remote::SocketErrorBlock block;
        std::memset(&block, 'x', sizeof block);  // older text must vanish
        block.code.set(code);
        qv::entry::QX_RETURNSOCKETERRORTEXT(&rec_, &block);
        EXPECT_EQ(block.code.get(), code);
        return std::string(block.text.view());
    }
};

TEST_F(SocketErrors, TextsOfTheTable) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "Unknown Windows Sockets error"},
        {10009, "Unknown Windows Sockets error"},
        {10004, "WSAEINTR/Interrupted function call."},
        {10013, "WSAEACCES/Permission denied."},
        {10014, "WSAEFAULT/Bad address."},
        {10061, "WSAECONNREFUSEDConnection refused."},
        {10047, "WSAEAFNOSUPPORTAddress family not supported by protocol family."},
        {10093, "WSANOTINITIALISED/Successful WSAStartup not yet performed."},
        {11001, "WSAHOST_NOT_FOUND/Host not found."},
        {-1, "WSA-WAIT-FAILED"},
        {64, "WSA-MAXIMUM-WAIT-EVENTS"},
        {10108, "WSASERVICE-NOT-FOUND"},
        {996, "WSA_IO_INCOMPLETE/Overlapped I/O event object not in signaled state."},
    };
    for (const auto& c : cases) {
        std::string block = text_of(c.code);
        EXPECT_EQ(block, pad(c.text, 100)) << c.code;
        EXPECT_EQ(block.find('\0'), std::string::npos);
    }
    EXPECT_EQ(std::strlen(cases[12].text), 68u);
    EXPECT_EQ(qv::remote::socket_error_text_count(), 98u);
}

TEST_F(SocketErrors, ReturnSocketErrorHandsOutTheThreadsLastErrorWithItsText) {
    win::WSASetLastError(0);
    qv::remote::SocketErrorBlock block;
    std::memset(&block, 'x', sizeof block);
    qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
    EXPECT_EQ(block.code.get(), 0);
    EXPECT_EQ(block.text.view(), pad("Unknown Windows Sockets error", 100));

    win::WSASetLastError(10054);
    qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
    EXPECT_EQ(block.code.get(), 10054);
    EXPECT_EQ(block.text.view(), pad("WSAECONNRESET/Connection reset by peer.", 100));
}

TEST_F(SocketErrors, LinesAreWrittenOnlyWhenModuleAndCallerTrace) {
    wsa_level("5F");
    text_of(10013);  // caller level "0": no line
    EXPECT_TRUE(wsa_lines().empty());
    rec_ = qvtest::caller_record("QV_APP", '5');
    text_of(10013);
    win::WSASetLastError(10060);
    qv::remote::SocketErrorBlock block;
    qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
    auto lines = wsa_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line("QV_APP", "RETURNSOCKETERRORTEXT(DWERRORCODE) ", "+0000010013"));
    EXPECT_EQ(lines[1], line("QV_APP", "RETURNSOCKETERROR    (DWERRORCODE) ", "+0000010060"));
}

}  // namespace

// The socket wrapper entries over real loopback sockets: a server and a
// client in one test, the trace lines each family writes (success, the three
// forms of the failure report), the error the transport fetches after a
// traced failure, and bad input that must end in a Windows code, not a crash
// or a signal.
namespace {

using namespace qv::entry;
using qvtest::fields;
using qvtest::pad;

std::string number(int32_t v) {
    auto f = qv::trace::display_form(v);
    return std::string(f.data(), f.size());
}
// How the event log shows a number field flagged "H".
std::string hex(int32_t v) {
    auto d = qv::trace::display_form(v);
    auto h = qv::trace::hex_form(d.data());
    return std::string(h.data(), h.size());
}
std::string text_of(const std::string& log_line) { return log_line.substr(18, 35); }
std::string values_of(const std::string& log_line) { return log_line.substr(53, 80); }

class SocketWrappers : public qvtest::SocketTest {};

TEST_F(SocketWrappers, ServerAndClientTalkThroughTheWrappersWithoutTracing) {
    ASSERT_EQ(startup(), 0);
    auto [server, client, conn] = connected_pair();
    ASSERT_GT(client, 2);

    EXPECT_EQ(send_text(client, "PING"), 4);
    std::string got;
    EXPECT_EQ(receive(conn, got), 4);
    EXPECT_EQ(got, "PING");
    EXPECT_EQ(send_text(conn, "PONG!"), 5);
    EXPECT_EQ(receive(client, got), 5);
    EXPECT_EQ(got, "PONG!");

    // The peer of the accepted connection is the client, on loopback.
    win::SockAddrIn peer{};
    int32_t len = 16, rc = -2;
    QX_GETPEERNAME(&rec_, &conn, &peer, &len, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(len, 16);
    EXPECT_EQ(peer.family.get(), 2);
    EXPECT_EQ(peer.address.get(), 0x7F000001u);

    // A closed peer: recv gives 0, the transport's "connection lost".
    EXPECT_EQ(close_socket(client), 0);
    EXPECT_EQ(receive(conn, got), 0);
    EXPECT_EQ(close_socket(conn), 0);
    EXPECT_EQ(close_socket(server), 0);
    EXPECT_EQ(cleanup(), 0);
    EXPECT_TRUE(wsa_lines().empty());
}

TEST_F(SocketWrappers, SendAndReceiveLinesShowOnlyTheBytesMoved) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    ASSERT_EQ(startup(), 0);
    auto [server, client, conn] = connected_pair();
    size_t before = wsa_lines().size();

    ASSERT_EQ(send_text(client, "hi"), 2);
    // A receive buffer full of old bytes: the line shows the two received.
    std::string buf(64, 'Z');
    int32_t room = 64, flags = 0, rc = -2;
    QX_RECV(&rec_, &conn, buf.data(), &room, &flags, &rc);
    ASSERT_EQ(rc, 2);
    // A peer's CR LF would split the line and let it write one of its own:
    // control bytes show as ".".
    ASSERT_EQ(send_text(client, "a\r\nFORGED\t\x01"), 11);
    QX_RECV(&rec_, &conn, buf.data(), &room, &flags, &rc);
    ASSERT_EQ(rc, 11);
    // The peer closes: recv gives 0 and the line shows no bytes at all.
    close_socket(client);
    QX_RECV(&rec_, &conn, buf.data(), &room, &flags, &rc);
    ASSERT_EQ(rc, 0);

    auto lines = wsa_lines();
    ASSERT_GE(lines.size(), before + 12);
    const std::vector<std::string> expected = {
        line("QV_NIO", "send", fields({"Pre-Call"})),
        line("QV_NIO", "send (Socket/Buf/BufSize/Flags/RC) ",
             fields({hex(client), "hi", number(2), hex(0), number(2)})),
        line("QV_NIO", "recv", fields({"Pre-Call"})),
        line("QV_NIO", "recv (Socket/Buf/BufSize/Flags/RC) ",
             fields({hex(conn), "hi", number(64), hex(0), number(2)})),
        line("QV_NIO", "send", fields({"Pre-Call"})),
        line("QV_NIO", "send (Socket/Buf/BufSize/Flags/RC) ",
             fields({hex(client), "a..FORGED..", number(11), hex(0), number(11)})),
        line("QV_NIO", "recv", fields({"Pre-Call"})),
        line("QV_NIO", "recv (Socket/Buf/BufSize/Flags/RC) ",
             fields({hex(conn), "a..FORGED..", number(64), hex(0), number(11)})),
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[before + i], expected[i]) << i;
    // After the close: the closesocket lines, then recv with 0 bytes.
    EXPECT_EQ(lines.back(), line("QV_NIO", "recv (Socket/Buf/BufSize/Flags/RC) ",
                                 fields({hex(conn), "", number(64), hex(0), number(0)})));
    close_socket(conn);
    close_socket(server);
    cleanup();
}

// A port on loopback with no listener behind it.
uint16_t refused_port() {
    uint16_t port = 0;
    ::close(qvtest::plain_loopback_socket(port, false));
    return port;
}

TEST_F(SocketWrappers, RefusedConnectReportsItsCodeAndTheTraceLeavesItForTheTransport) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    ASSERT_EQ(startup(), 0);
    int32_t s = tcp_socket();
    size_t before = wsa_lines().size();
    ASSERT_EQ(connect_to(s, refused_port()), -1);

    // The failure line, then one line with the code and its text.
    auto lines = wsa_lines();
    ASSERT_EQ(lines.size(), before + 3);
    EXPECT_EQ(text_of(lines[before]), pad("connect", 35));
    EXPECT_EQ(text_of(lines[before + 1]), pad(">connect (Sock/Fam/Port/Addr/Name)", 35));
    EXPECT_EQ(values_of(lines[before + 1]).substr(20, 15), pad(number(2), 15));
    EXPECT_EQ(values_of(lines[before + 1]).substr(50, 11), number(0x7F000001));
    EXPECT_EQ(lines[before + 2],
              line("QV_NIO", "WSAGetLastError      (DWERRORCODE) ",
                   pad(number(10061), 20) + "WSAECONNREFUSEDConnection refused."));

    // Three log writes later, the transport still fetches the call's code.
    qv::remote::SocketErrorBlock block;
    QX_RETURNSOCKETERROR(&rec_, &block);
    EXPECT_EQ(block.code.get(), 10061);
    EXPECT_EQ(block.text.view(), pad("WSAECONNREFUSEDConnection refused.", 100));
    close_socket(s);
    cleanup();
}

// A caller from C hands an address longer than the 16-byte internet socket
// address (a record with room to spare) with its own length: it is taken as
// given, as Windows Sockets takes it.
TEST_F(SocketWrappers, ConnectFromCTakesAnAddressAsLongAsItsLength) {
    ASSERT_EQ(startup(), 0);
    uint16_t port = 0;
    int listener = qvtest::plain_loopback_socket(port, true);
    ASSERT_GE(listener, 0);
    int32_t s = tcp_socket();
    unsigned char record[24] = {};
    win::SockAddrIn address = loopback(port);
    std::memcpy(record, &address, sizeof address);
    int32_t length = sizeof record, rc = -2;
    QX_CONNECT(&rec_, &s, record, &length, &rc);
    EXPECT_EQ(rc, 0) << "socket error " << win::WSAGetLastError();
    close_socket(s);
    ::close(listener);
    cleanup();
}

// The three failure reports after the failure line is in the trace line.
struct ReportCase {
    const char* name;
    char caller_level;
    int32_t (*run)(qv::TraceControlRecord&);
    std::vector<std::string> texts;  // trace texts of the lines after the pre-call line
    int32_t code;
};

int32_t bad_family_socket(qv::TraceControlRecord& r) {
    int32_t af = 99, type = 1, proto = 6, s = 0;
    QX_SOCKET(&r, &af, &type, &proto, &s);
    return s;
}
int32_t listen_on_no_socket(qv::TraceControlRecord& r) {
    int32_t s = 99999, backlog = 5, rc = 0;
    QX_LISTEN(&r, &s, &backlog, &rc);
    return rc;
}
int32_t htonl_on_no_socket(qv::TraceControlRecord& r) {
    int32_t s = 99999, host = 0x01020304, net = 0, rc = 0;
    QX_WSAHTONL(&r, &s, &host, &net, &rc);
    return rc;
}

const std::string kCodeText = "WSAGetLastError      (DWERRORCODE) ";

TEST_F(SocketWrappers, EachFamilyReportsAFailureInItsOwnForm) {
    const ReportCase cases[] = {
        // The wrapper writes its failure line; no repeat, then code and text.
        {"socket", '5', bad_family_socket, {">socket        (AdrFam/Type/Proto) ", kCodeText, ""}, 10047},
        {"socket, caller silent", '0', bad_family_socket, {">socket        (AdrFam/Type/Proto) "}, 10047},
        // The report writes the failure line, then code and text.
        {"listen", '5', listen_on_no_socket, {">listen        Socket/Backlog/Int) ", kCodeText, ""}, 10038},
        {"listen, caller silent", '0', listen_on_no_socket, {}, 10038},
        // The byte-order wrappers: their failure line, the line once more as
        // the trace log left it (blank), then code and text.
        {"WSAHtonl", '5', htonl_on_no_socket, {"WSAHtonl (Sockt/fmtHost/fmtNet/rc) ", "", kCodeText, ""}, 10038},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
        std::filesystem::remove(qvplat::windows_dir() / "EVENT.LOG");
        wsa_level("5F");
        rec_ = qvtest::caller_record("QV_NIO", c.caller_level);
        ASSERT_EQ(startup(), 0);
        size_t before = wsa_lines().size();
        EXPECT_EQ(c.run(rec_), -1);
        auto lines = wsa_lines();
        ASSERT_EQ(lines.size(), before + 1 + c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(text_of(lines[before + 1 + i]), pad(c.texts[i], 35));
        if (c.caller_level == '5') {
            std::string text(qv::remote::socket_error_text(c.code).substr(0, 57));
            char code[16];
            std::snprintf(code, sizeof code, "+%09d", c.code);
            EXPECT_EQ(values_of(lines.back()), pad(std::string(code) + std::string(13, ' ') + text, 80));
            EXPECT_EQ(values_of(lines[lines.size() - 2]).substr(0, 11), number(c.code));
        }
        if (c.texts.size() == 4) {
            // The failure line shows socket, host and network value in
            // hexadecimal and the result in decimal.
            EXPECT_EQ(values_of(lines[before + 1]), fields({hex(99999), hex(0x01020304), hex(0), number(-1)}));
            EXPECT_EQ(values_of(lines[before + 2]), pad("", 80));
        }
        EXPECT_EQ(last_error(), c.code);
        cleanup();
    }
}

// accept, bind, closesocket: the values go into the line before the outcome
// is judged, so the failure line shows them as the success line would.
TEST_F(SocketWrappers, AcceptBindAndCloseLinesCarryTheirValuesOnFailure) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    ASSERT_EQ(startup(), 0);
    int32_t unbound = tcp_socket();
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string failure_line;
        int32_t code;
    };
    win::SockAddrIn a = loopback(0);
    int32_t no_socket = 99999, rc = -2;
    const Case cases[] = {
        {"accept on a socket that does not listen", [&] { EXPECT_EQ(accept_on(unbound), -1); },
         line("QV_NIO", ">accept                   (Socket)", fields({number(unbound), number(-1)})), 10022},
        {"closesocket of no socket", [&] { EXPECT_EQ(close_socket(no_socket), -1); },
         line("QV_NIO", ">closesocket              (Socket)", fields({number(no_socket), number(-1)})), 10038},
        {"bind of no socket, any name length",
         [&] {
             int32_t len = 99;
             QX_BIND(&rec_, &no_socket, &a, &len, &rc);
             EXPECT_EQ(rc, -1);
             EXPECT_EQ(len, 16);  // always bound with 16, and the item says so
         },
         line("QV_NIO", ">bind  (Socket/Family/Port/InAddr)",
              fields({number(no_socket), number(2), number(0), number(0x7F000001)})),
         10038},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = wsa_lines().size();
        c.run();
        auto lines = wsa_lines();
        ASSERT_EQ(lines.size(), before + 3);
        EXPECT_EQ(lines[before + 1], c.failure_line);
        std::string text(qv::remote::socket_error_text(c.code));
        EXPECT_EQ(lines[before + 2], line("QV_NIO", kCodeText, pad(number(c.code), 20) + text));
    }
    close_socket(unbound);
    cleanup();
}

TEST_F(SocketWrappers, BadInputEndsInAWindowsCodeWithoutSignalOrCrash) {
    // Before the start-up every socket call fails with WSANOTINITIALISED.
    EXPECT_EQ(tcp_socket(), -1);
    EXPECT_EQ(last_error(), 10093);
    EXPECT_EQ(cleanup(), -1);
    EXPECT_EQ(last_error(), 10093);

    ASSERT_EQ(startup(), 0);
    // A socket value that is no socket.
    EXPECT_EQ(send_text(99999, "x"), -1);
    EXPECT_EQ(last_error(), 10038);
    EXPECT_EQ(close_socket(1), -1);  // standard output is no socket and stays open
    EXPECT_EQ(last_error(), 10038);
    EXPECT_NE(::fcntl(1, F_GETFD), -1);

    // Sending to a peer that has gone: an error code, never SIGPIPE.
    auto [server, client, conn] = connected_pair();
    close_socket(conn);
    int32_t rc = 0;
    for (int i = 0; i < 50 && rc >= 0; ++i) rc = send_text(client, "after close");
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10054);

    // A buffer that ends before the length given: the host refuses to read
    // past the mapping and the call fails with WSAEFAULT.
    long page = ::sysconf(_SC_PAGESIZE);
    auto* map = static_cast<char*>(::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    ::mprotect(map + page, page, PROT_NONE);
    auto pair = connected_pair();
    int32_t len = 100, flags = 0;
    QX_SEND(&rec_, &pair.client, map + page - 10, &len, &flags, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10014);
    ::munmap(map, 2 * page);
    for (int32_t s : {client, server}) close_socket(s);
    close_all(pair);
    EXPECT_EQ(cleanup(), 0);
}

TEST_F(SocketWrappers, SelectWaitsOnTheWindowsSocketSets) {
    ASSERT_EQ(startup(), 0);
    int32_t server = 0;
    uint16_t port = listen_on_loopback(server);
    win::FdSet read{};
    win::TimeVal wait{};
    wait.microseconds.set(200000);
    int32_t nfds = 0, rc = -2;
    read.count.set(1);
    read.sockets[0].set(static_cast<uint32_t>(server));
    // Nothing pending: the time limit passes, the set comes back empty.
    QX_SELECT(&rec_, &nfds, &read, nullptr, nullptr, &wait, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read.count.get(), 0u);
    // A pending connection makes the listening socket readable.
    int32_t client = tcp_socket();
    ASSERT_EQ(connect_to(client, port), 0);
    read.count.set(1);
    read.sockets[0].set(static_cast<uint32_t>(server));
    QX_SELECT(&rec_, &nfds, &read, nullptr, nullptr, &wait, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(read.count.get(), 1u);
    EXPECT_EQ(read.sockets[0].get(), static_cast<uint32_t>(server));
    // More than 100 sockets, or no set at all: WSAEINVAL.
    read.count.set(101);
    QX_SELECT(&rec_, &nfds, &read, nullptr, nullptr, &wait, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10022);
    QX_SELECT(&rec_, &nfds, nullptr, nullptr, nullptr, &wait, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10022);
    close_socket(client);
    close_socket(server);
    cleanup();
}

TEST_F(SocketWrappers, KeepAliveIsSetWithTheWindowsNumbersAndReadBack) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    ASSERT_EQ(startup(), 0);
    int32_t s = tcp_socket();
    int32_t level = 65535, name = 8, one = 1, len = 4, rc = -2;
    QX_SETSOCKOPT(&rec_, &s, &level, &name, &one, &len, &rc);
    ASSERT_EQ(rc, 0);
    int host = 0;
    socklen_t hl = sizeof host;
    ::getsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &host, &hl);
    EXPECT_EQ(host, 1);
    EXPECT_EQ(wsa_lines().back(),
              line("QV_NIO", "Setsockopt   (Msg/Skt/Lvl/Name/RC) ",
                   fields({qvtest::as_logged(std::string("\x01\0\0\0", 4)), hex(s), " 0000 FFFFh", " 0000 0008h", number(0)})));

    unsigned char value[255];
    std::memset(value, 0xEE, sizeof value);
    int32_t room = 255;
    QX_GETSOCKOPT(&rec_, &s, &level, &name, value, &room, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(room, 4);
    EXPECT_EQ(std::memcmp(value, "\x01\0\0\0", 4), 0);
    // An option the layer does not know.
    name = 0x7777;
    QX_GETSOCKOPT(&rec_, &s, &level, &name, value, &room, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10042);
    close_socket(s);
    cleanup();
}

TEST_F(SocketWrappers, AddressQueriesShowPortAndAddressHighByteFirst) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    ASSERT_EQ(startup(), 0);
    auto [server, client, conn] = connected_pair();
    uint16_t port = 0;
    {
        win::SockAddrIn local{};
        int32_t len = 16, rc = -2;
        QX_GETSOCKNAME(&rec_, &server, &local, &len, &rc);
        port = local.port.get();
    }
    win::SockAddrIn a{};
    int32_t len = 16, rc = -2;
    QX_GETPEERNAME(&rec_, &client, &a, &len, &rc);
    ASSERT_EQ(rc, 0);
    // The port is read as a signed 16-bit number: ports from 32768 are negative.
    EXPECT_EQ(wsa_lines().back(),
              line("QV_NIO", "getpeername  (Skt/Fam/Prt/Adr/Nam) ",
                   fields({hex(client), hex(2), hex(static_cast<int16_t>(port)), " 7F00 0001h",
                           qvtest::as_logged(std::string(8, '\0'))})));
    close_socket(conn);
    close_socket(client);
    close_socket(server);
    cleanup();
}

TEST_F(SocketWrappers, ConversionsAndLookups) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    ASSERT_EQ(startup(), 0);

    // htons: the two bytes swapped, both shown as signed 16-bit numbers.
    struct { int16_t host; const char* bytes; const char* shown; } ports[] = {
        {80, "\x00\x50", " 0000 5000h"}, {443, "\x01\xBB", " FFFF BB01h"}};
    for (auto& p : ports) {
        int16_t in = p.host, out[2] = {0, 0x7777};
        QX_HTONS(&rec_, &in, out);
        EXPECT_EQ(std::memcmp(out, p.bytes, 2), 0);
        EXPECT_EQ(out[1], 0x7777);  // nothing written after the two bytes
        EXPECT_EQ(values_of(wsa_lines().back()), fields({hex(p.host), p.shown}));
    }

    // inet_addr: dotted texts, a blank after the address, and the all-ones cases.
    struct { const char* text; uint32_t bytes_be; } texts[] = {
        {"127.0.0.1", 0x7F000001}, {"10.1.2.3   ", 0x0A010203}, {"255.255.255.255", 0xFFFFFFFF},
        {"localhost", 0xFFFFFFFF}, {"", 0xFFFFFFFF}};
    for (auto& t : texts) {
        std::string item = std::string(t.text) + '\0';
        unsigned char out[4];
        QX_INET_ADDR(&rec_, item.data(), out);
        EXPECT_EQ(uint32_t(out[0]) << 24 | out[1] << 16 | out[2] << 8 | out[3], t.bytes_be) << t.text;
        const char* form = t.bytes_be == 0xFFFFFFFF ? ">inet_addr                  (Host) " : "inet_addr                   (Host) ";
        auto lines = wsa_lines();
        bool found = false;
        for (size_t i = lines.size() - 4; i < lines.size(); ++i) found = found || text_of(lines[i]) == form;
        EXPECT_TRUE(found) << t.text;
    }

    // inet_ntoa and gethostbyname hand back 32-bit addresses of storage the
    // caller reads through.
    uint32_t address = htonl(0x7F000001), text_at = 0;
    QX_INET_NTOA(&rec_, &address, &text_at);
    ASSERT_NE(text_at, 0u);
    EXPECT_STREQ(static_cast<const char*>(win::from_address32(text_at)), "127.0.0.1");

    char name[] = "localhost";
    uint32_t entry_at = 0;
    QX_GETHOSTBYNAME(&rec_, name, &entry_at);
    ASSERT_NE(entry_at, 0u);
    auto& entry = *static_cast<const win::HostEnt*>(win::from_address32(entry_at));
    EXPECT_EQ(entry.address_type.get(), 2);
    EXPECT_EQ(entry.address_length.get(), 4);
    auto* list = static_cast<const qv::U32*>(win::from_address32(entry.address_list.get()));
    ASSERT_NE(list[0].get(), 0u);
    EXPECT_EQ(std::memcmp(win::from_address32(list[0].get()), "\x7F\0\0\x01", 4), 0);

    char host[128];
    int32_t size = 128, rc = -2;
    QX_GETHOSTNAME(&rec_, host, &size, &rc);
    EXPECT_EQ(rc, 0);
    char small[2];
    size = 2;
    QX_GETHOSTNAME(&rec_, small, &size, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10014);

    // Only names and addresses of the hosts file are looked up here (no
    // name server is asked); a failed lookup: an address type it lacks.
    unsigned char loop[4] = {127, 0, 0, 1};
    int32_t four = 4, family = 2;
    QX_GETHOSTBYADDR(&rec_, loop, &four, &family, &entry_at);
    EXPECT_NE(entry_at, 0u);
    family = 23;
    QX_GETHOSTBYADDR(&rec_, loop, &four, &family, &entry_at);
    EXPECT_EQ(entry_at, 0u);
    EXPECT_EQ(last_error(), 10047);
    cleanup();
}

// The twelve items of QX_GETADDRESSBYNAME reach the name service in their
// places: the records land in item 8, their length in item 9, the empty
// alias list in items 10 and 11, the count in item 12.
TEST_F(SocketWrappers, ServiceLookupThroughTheTwelveItems) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_APP", '5');
    ASSERT_EQ(startup(), 0);
    unsigned char type[20] = {80, 0, 9, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};  // TCP service, port 80
    char name[1024] = "localhost";
    int32_t protocols[256] = {6, 0};
    unsigned char async[1024] = {}, addresses[1024], aliases[1024];
    std::memset(addresses, 0xEE, sizeof addresses);
    std::memset(aliases, 0xEE, sizeof aliases);
    int32_t name_space = 0, flags = 0, address_length = 1024, alias_length = 1024, rc = -2;
    QX_GETADDRESSBYNAME(&rec_, &name_space, type, name, protocols, &flags, async, addresses, &address_length,
                        aliases, &alias_length, &rc);
    ASSERT_GE(rc, 1);
    EXPECT_EQ(address_length, rc * 24);
    EXPECT_EQ(alias_length, 4);
    EXPECT_EQ(std::memcmp(aliases, "\0\0\0\0", 4), 0);
    win::CsAddrInfo first;
    std::memcpy(&first, addresses, sizeof first);
    EXPECT_EQ(first.socket_type.get(), 1);
    EXPECT_EQ(first.protocol.get(), 6);
    auto& remote = *static_cast<const win::SockAddrIn*>(win::from_address32(first.remote.sockaddr.get()));
    EXPECT_EQ(remote.port.get(), 80);
    EXPECT_EQ(remote.address.get(), 0x7F000001u);
    EXPECT_EQ(wsa_lines().back(), line("QV_APP", "GetAddressByName (Name/          ) ", fields({"localhost"})));

    // A name space the service does not know: -1, the failure line and the
    // socket error lines.
    name_space = 99;
    QX_GETADDRESSBYNAME(&rec_, &name_space, type, name, protocols, &flags, async, addresses, &address_length,
                        aliases, &alias_length, &rc);
    EXPECT_EQ(rc, -1);
    auto lines = wsa_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], line("QV_APP", ">GetAddressByName (Name/         ) ", fields({"localhost"})));
    EXPECT_EQ(text_of(lines[lines.size() - 2]), kCodeText);
    EXPECT_EQ(last_error(), 10108);
    cleanup();
}

TEST_F(SocketWrappers, StartUpLinesAndAVersionItRefuses) {
    wsa_level("5F");
    rec_ = qvtest::caller_record("QV_NIO", '5');
    unsigned char version[4] = {2, 2, ' ', ' '};
    win::WsaData data{};
    int32_t rc = -2;
    QX_WSASTARTUP(&rec_, version, &data, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(data.version.get(), 0x0202);
    EXPECT_EQ(text_of(wsa_lines().back()), "WSAStartup (Desc/Status/LVer/HVer) ");
    EXPECT_EQ(values_of(wsa_lines().back()).substr(0, 50), pad("Sockets 2.2 over POS", 20) + pad("Running", 15) + pad(" 0202 2020h", 15));

    // Version 0.0: the result is the code itself; the failure line and the
    // error-text line follow, and the code becomes the module's stored code.
    unsigned char zero[4] = {0, 0, ' ', ' '};
    QX_WSASTARTUP(&rec_, zero, &data, &rc);
    EXPECT_EQ(rc, 10092);
    auto lines = wsa_lines();
    EXPECT_EQ(text_of(lines[lines.size() - 2]), ">WSAStartup  (Desc/Status/LVer/HV) ");
    EXPECT_EQ(values_of(lines.back()),
              pad("+000010092" + std::string(13, ' ') + "WSAVERNOTSUPPORTED/Winsock.dll version out of range.", 80));
    cleanup();
}

TEST_F(SocketWrappers, ProgramEntryWritesProgramStartedOnItsFirstCallOnly) {
    wsa_level("5F");
    QX_WSAT();
    QX_WSAT();
    auto lines = wsa_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], line("", "Program started", ""));
    // The module's record tail: version, program code, compile date and time.
    auto all = log_lines();
    EXPECT_EQ(all.back().substr(139, 26), "0.1.050 JAN 12, 2006 13.08");
}

TEST_F(SocketWrappers, ByteOrderOfATcpSocket) {
    ASSERT_EQ(startup(), 0);
    int32_t s = tcp_socket(), host = 0x01020304, net = 0, rc = -2;
    QX_WSAHTONL(&rec_, &s, &host, &net, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::memcmp(&net, "\x01\x02\x03\x04", 4), 0);
    int32_t back = 0;
    QX_WSANTOHL(&rec_, &s, &net, &back, &rc);
    EXPECT_EQ(back, host);
    int16_t in = 0x0102, out[2] = {0, 0x7777};
    QX_WSAHTONS(&rec_, &s, &in, out, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::memcmp(out, "\x01\x02\x77\x77", 4), 0);  // two bytes swapped, none after
    close_socket(s);
    cleanup();
}

}  // namespace
