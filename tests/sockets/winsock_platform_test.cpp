// The Windows Sockets layer of the platform on its own: the start-up count,
// socket values, Windows option numbers and value forms, the refusals that
// Windows makes and the host would not, and the service lookup.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvplat/winsock.h"

namespace {

class WinsockLayer : public ::testing::Test {
protected:
    void SetUp() override {
        win::WsaData data{};
        ASSERT_EQ(win::WSAStartup(0x0202, &data), 0);
    }
    void TearDown() override {
        while (win::started()) win::WSACleanup();
    }
    static win::SOCKET tcp() { return win::socket(win::WS_AF_INET, win::WS_SOCK_STREAM, win::WS_IPPROTO_TCP); }
};

TEST_F(WinsockLayer, StartUpsAndCleanUpsPairUp) {
    win::WsaData data{};
    EXPECT_EQ(win::WSAStartup(0x0101, &data), 0);
    EXPECT_EQ(data.version.get(), 0x0101);
    EXPECT_EQ(win::WSAStartup(0x0303, &data), 0);
    EXPECT_EQ(data.version.get(), 0x0202);  // the highest it offers
    EXPECT_EQ(win::WSAStartup(0x0202, nullptr), win::WSAEFAULT);
    EXPECT_EQ(win::WSACleanup(), 0);
    EXPECT_EQ(win::WSACleanup(), 0);
    EXPECT_EQ(win::WSACleanup(), 0);
    EXPECT_EQ(win::WSACleanup(), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSANOTINITIALISED);
    EXPECT_EQ(tcp(), win::INVALID_SOCKET);
    EXPECT_EQ(win::WSAGetLastError(), win::WSANOTINITIALISED);
}

TEST_F(WinsockLayer, ASocketIsNeverZeroEvenWithStandardInputClosed) {
    int saved = ::dup(0);
    ::close(0);
    win::SOCKET s = tcp();
    ::dup2(saved, 0);
    ::close(saved);
    EXPECT_GE(s, 3u);
    // Inheritable: a child process can take it over by its number.
    EXPECT_EQ(::fcntl(static_cast<int>(s), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(win::closesocket(s), 0);
}

// A socket closed and then named again, by every call that takes a socket,
// must reach neither a descriptor the process opened since (the desktop's
// listener, the display's connection) nor a socket the layer issued since:
// the host hands out the lowest free number, so both would get it.
TEST_F(WinsockLayer, AClosedSocketNamedAgainReachesNothingOpenedSince) {
    win::SOCKET s = tcp();
    ASSERT_EQ(win::closesocket(s), 0);
    // Descriptors opened since: one of them takes the closed number.
    std::vector<int> opened;
    while (opened.size() < 200 && (opened.empty() || opened.back() != static_cast<int>(s)))
        opened.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int other = opened.back();
    ASSERT_EQ(other, static_cast<int>(s));
    char buf[4] = {};
    win::SockAddrIn a{};
    int32_t len = 16, on = 1;
    win::FdSet set{};
    set.count.set(1);
    set.sockets[0].set(s);
    win::TimeVal none{};
    const std::pair<const char*, int> stale[] = {
        {"closesocket", win::closesocket(s)},
        {"send", win::send(s, "x", 1, 0)},
        {"recv", win::recv(s, buf, sizeof buf, 0)},
        {"shutdown", win::shutdown(s, win::WS_SD_BOTH)},
        {"listen", win::listen(s, 5)},
        {"getsockname", win::getsockname(s, &a, &len)},
        {"setsockopt", win::setsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_KEEPALIVE, &on, 4)},
        {"select", win::select(0, &set, nullptr, nullptr, &none)},
    };
    for (const auto& [call, result] : stale) EXPECT_EQ(result, -1) << call;
    EXPECT_EQ(win::accept(s, nullptr, nullptr), win::INVALID_SOCKET);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAENOTSOCK);
    EXPECT_NE(::fcntl(other, F_GETFD), -1) << "the stale close reached another descriptor";
    // The next sockets get other numbers; the stale one still reaches none.
    win::SOCKET next = tcp(), after = tcp();
    EXPECT_NE(next, s);
    EXPECT_NE(after, s);
    EXPECT_EQ(win::closesocket(s), -1);
    EXPECT_EQ(win::closesocket(next), 0);
    EXPECT_EQ(win::closesocket(after), 0);
    for (int fd : opened) ::close(fd);
}

TEST_F(WinsockLayer, OptionsTakeWindowsNumbersAndValueForms) {
    win::SOCKET s = tcp();
    int fd = static_cast<int>(s);
    // SO_LINGER: two 16-bit numbers on Windows.
    unsigned char linger_in[4] = {1, 0, 7, 0}, linger_out[4] = {};
    ASSERT_EQ(win::setsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_LINGER, linger_in, 4), 0);
    linger host{};
    socklen_t len = sizeof host;
    ::getsockopt(fd, SOL_SOCKET, SO_LINGER, &host, &len);
    EXPECT_EQ(host.l_onoff, 1);
    EXPECT_EQ(host.l_linger, 7);
    int32_t room = 4;
    ASSERT_EQ(win::getsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_LINGER, linger_out, &room), 0);
    EXPECT_EQ(std::memcmp(linger_in, linger_out, 4), 0);
    // SO_RCVTIMEO: milliseconds on Windows.
    int32_t ms = 1500;
    ASSERT_EQ(win::setsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_RCVTIMEO, &ms, 4), 0);
    ms = 0;
    room = 4;
    ASSERT_EQ(win::getsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_RCVTIMEO, &ms, &room), 0);
    EXPECT_EQ(ms, 1500);
    // TCP_NODELAY on level IPPROTO_TCP; SO_TYPE reads back SOCK_STREAM.
    int32_t one = 1;
    EXPECT_EQ(win::setsockopt(s, win::WS_IPPROTO_TCP, win::WS_TCP_NODELAY, &one, 4), 0);
    int32_t type = 0;
    room = 4;
    EXPECT_EQ(win::getsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_TYPE, &type, &room), 0);
    EXPECT_EQ(type, win::WS_SOCK_STREAM);
    // A value area too small for the option.
    room = 2;
    EXPECT_EQ(win::getsockopt(s, win::WS_SOL_SOCKET, win::WS_SO_TYPE, &type, &room), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEFAULT);
    win::closesocket(s);
}

TEST_F(WinsockLayer, RefusalsThatWindowsMakes) {
    win::SOCKET s = tcp();
    char buf[8];
    // Listening or naming a socket that is not bound, flags it lacks, an
    // address area shorter than an IPv4 socket address.
    EXPECT_EQ(win::listen(s, 5), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEINVAL);
    win::SockAddrIn a{};
    std::memset(&a, 0x5A, sizeof a);
    int32_t len = 16;
    EXPECT_EQ(win::getsockname(s, &a, &len), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEINVAL);
    // The refusal leaves the caller's record and length as they were.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a), sizeof a), std::string(sizeof a, '\x5A'));
    EXPECT_EQ(len, 16);
    a = win::SockAddrIn{};
    EXPECT_EQ(win::recv(s, buf, sizeof buf, 0x40), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEOPNOTSUPP);
    len = 8;
    EXPECT_EQ(win::getpeername(s, &a, &len), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEFAULT);
    a.family.set(23);
    EXPECT_EQ(win::bind(s, &a, 16), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEAFNOSUPPORT);
    EXPECT_EQ(win::shutdown(s, 3), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEINVAL);
    EXPECT_EQ(win::recv(s, buf, sizeof buf, 0), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAENOTCONN);
    // A socket set naming something that is no socket.
    win::FdSet set{};
    set.count.set(1);
    set.sockets[0].set(1);
    win::TimeVal none{};
    EXPECT_EQ(win::select(0, &set, nullptr, nullptr, &none), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAENOTSOCK);
    win::closesocket(s);
}

TEST_F(WinsockLayer, SendingAfterShutdownAndAfterThePeerLeftAreTwoErrors) {
    win::SOCKET listener = tcp();
    win::SockAddrIn a{};
    a.family.set(win::WS_AF_INET);
    a.address.set(0x7F000001);
    int32_t len = 16;
    ASSERT_EQ(win::bind(listener, &a, 16), 0);
    ASSERT_EQ(win::listen(listener, 2), 0);
    ASSERT_EQ(win::getsockname(listener, &a, &len), 0);
    win::SOCKET ours = tcp(), other = tcp();
    ASSERT_EQ(win::connect(ours, &a, 16), 0);
    ASSERT_EQ(win::connect(other, &a, 16), 0);
    win::SOCKET theirs = win::accept(listener, nullptr, nullptr);
    win::SOCKET gone = win::accept(listener, nullptr, nullptr);
    // Our own shutdown of sending.
    ASSERT_EQ(win::shutdown(ours, win::WS_SD_SEND), 0);
    EXPECT_EQ(win::send(ours, "x", 1, 0), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAESHUTDOWN);
    // The peer has closed: sends fail (never with a signal) as a reset.
    win::closesocket(gone);
    int rc = 0;
    for (int i = 0; i < 50 && rc >= 0; ++i) rc = win::send(other, "x", 1, 0);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAECONNRESET);
    for (win::SOCKET s : {listener, ours, other, theirs}) win::closesocket(s);
}

TEST_F(WinsockLayer, AServerListensAgainOnItsPortWhileItsLastConnectionCloses) {
    win::SockAddrIn a{};
    a.family.set(win::WS_AF_INET);
    a.address.set(0x7F000001);
    int32_t len = 16;
    win::SOCKET listener = tcp();
    ASSERT_EQ(win::bind(listener, &a, 16), 0);
    ASSERT_EQ(win::listen(listener, 1), 0);
    ASSERT_EQ(win::getsockname(listener, &a, &len), 0);
    win::SOCKET client = tcp();
    ASSERT_EQ(win::connect(client, &a, 16), 0);
    win::SOCKET served = win::accept(listener, nullptr, nullptr);
    // The server closes first: its side of the connection waits in
    // TIME-WAIT, as after a finished session.
    win::closesocket(served);
    win::closesocket(listener);
    char byte;
    EXPECT_EQ(win::recv(client, &byte, 1, 0), 0);
    win::closesocket(client);
    win::SOCKET again = tcp();
    EXPECT_EQ(win::bind(again, &a, 16), 0) << win::WSAGetLastError();
    EXPECT_EQ(win::listen(again, 1), 0);
    // A second listener still cannot take a port that is listened on.
    win::SOCKET rival = tcp();
    EXPECT_EQ(win::bind(rival, &a, 16), -1);
    EXPECT_EQ(win::WSAGetLastError(), win::WSAEADDRINUSE);
    win::closesocket(rival);
    win::closesocket(again);
}

TEST_F(WinsockLayer, ServiceLookupGivesAddressRecordsInLowStorage) {
    // SVCID_TCP(80): the class identifier of TCP port 80.
    unsigned char type[16] = {80, 0, 9, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    win::CsAddrInfo records[4];
    int32_t length = sizeof records;
    unsigned char aliases[16];
    int32_t alias_length = sizeof aliases;
    int n = win::GetAddressByNameA(win::WS_NS_DEFAULT, type, "localhost", nullptr, 0, nullptr, records, &length,
                                   aliases, &alias_length);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(length, 24);
    EXPECT_EQ(records[0].socket_type.get(), win::WS_SOCK_STREAM);
    auto& remote = *static_cast<const win::SockAddrIn*>(win::from_address32(records[0].remote.sockaddr.get()));
    EXPECT_EQ(remote.port.get(), 80);
    EXPECT_EQ(remote.address.get(), 0x7F000001u);
    // Too little room: the length needed comes back.
    length = 10;
    EXPECT_EQ(win::GetAddressByNameA(win::WS_NS_DEFAULT, type, "localhost", nullptr, 0, nullptr, records, &length,
                                     nullptr, nullptr),
              -1);
    EXPECT_EQ(length, 24);
    // An unknown service type.
    type[15] = 0;
    EXPECT_EQ(win::GetAddressByNameA(win::WS_NS_DEFAULT, type, "localhost", nullptr, 0, nullptr, records, &length,
                                     nullptr, nullptr),
              -1);
    EXPECT_EQ(win::WSAGetLastError(), 10109);
}

}  // namespace
