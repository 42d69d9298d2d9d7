// A fixture for the socket tests: a private QV_HOME, a clean trace log and
// module state, the socket module's level set through QV_WSA, the event log
// read back, and small helpers that drive the wrapper entries the way the
// network transport does (typed entries, 4-byte native items).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/environment.h"
#include "qvplat/home.h"
#include "qvplat/winsock.h"
#include "runtime/common/trace_records.h"
#include "runtime/remote/socket_wrappers.h"
#include "runtime/trace/trace.h"
#include "tests/support/tempdir.h"
#include "tests/syscall/trace_fixture.h"  // pad, fields, body, caller_record

namespace qvtest {

// A host socket on 127.0.0.1 with a free port (listening when asked), made
// without the layer: the other end of a test.
inline int plain_loopback_socket(uint16_t& port, bool listening) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (listening) ::listen(fd, 1);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

class SocketTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        qvplat::unset_env("QV_WSA");
        // Every test pairs its start-ups with clean-ups.
        ASSERT_FALSE(win::started());
    }
    void TearDown() override {
        while (win::started()) win::WSACleanup();
        qvplat::unset_env("QV_WSA");
        WrapperTest::TearDown();
    }

    // The socket module's level (its variable QV_WSA), e.g. "5F".
    void wsa_level(const char* value) { qvplat::set_env("QV_WSA", value); }

    // The lines the socket module wrote, from offset 6: calling | called |
    // trace text and value area.
    std::vector<std::string> wsa_lines() const {
        std::vector<std::string> out;
        for (const std::string& line : log_lines()) {
            if (line.size() >= 139 && line.compare(15, 8, "QV_WSA  ") == 0) out.push_back(line.substr(6, 133));
        }
        return out;
    }
    static std::string line(std::string_view calling, std::string_view text, std::string_view values) {
        return body(calling, text, values, "QV_WSA");
    }

    // ---- the wrappers as the transport calls them ----
    qv::TraceControlRecord rec_ = caller_record("QV_NIO", '0');

    int32_t startup() {
        unsigned char version[4] = {2, 2, ' ', ' '};
        win::WsaData data{};
        int32_t rc = -2;
        qv::entry::QX_WSASTARTUP(&rec_, version, &data, &rc);
        return rc;
    }
    int32_t cleanup() {
        int32_t rc = -2;
        qv::entry::QX_WSACLEANUP(&rec_, &rc);
        return rc;
    }
    int32_t last_error() {
        qv::remote::SocketErrorBlock block;
        std::memset(&block, 'x', sizeof block);
        qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
        return block.code.get();
    }
    int32_t tcp_socket() {
        int32_t af = 2, type = 1, proto = 6, s = 0;
        qv::entry::QX_SOCKET(&rec_, &af, &type, &proto, &s);
        return s;
    }
    static win::SockAddrIn loopback(uint16_t port) {
        win::SockAddrIn a{};
        a.family.set(2);
        a.port.set(port);
        a.address.set(0x7F000001);
        return a;
    }
    // A listening socket on 127.0.0.1 with a free port; returns the port.
    uint16_t listen_on_loopback(int32_t& s) {
        s = tcp_socket();
        win::SockAddrIn a = loopback(0);
        int32_t len = 16, rc = -2, backlog = 5;
        qv::entry::QX_BIND(&rec_, &s, &a, &len, &rc);
        EXPECT_EQ(rc, 0);
        qv::entry::QX_LISTEN(&rec_, &s, &backlog, &rc);
        EXPECT_EQ(rc, 0);
        qv::entry::QX_GETSOCKNAME(&rec_, &s, &a, &len, &rc);
        EXPECT_EQ(rc, 0);
        return a.port.get();
    }
    // A connection on loopback through the wrappers: the listening socket,
    // the client's socket and the accepted one.
    struct Pair {
        int32_t server = 0, client = 0, conn = 0;
    };
    Pair connected_pair() {
        Pair p;
        uint16_t port = listen_on_loopback(p.server);
        p.client = tcp_socket();
        EXPECT_EQ(connect_to(p.client, port), 0);
        p.conn = accept_on(p.server);
        EXPECT_GT(p.conn, 2);
        return p;
    }
    void close_all(const Pair& p) {
        for (int32_t s : {p.client, p.conn, p.server}) close_socket(s);
    }
    int32_t connect_to(int32_t s, uint16_t port) {
        win::SockAddrIn a = loopback(port);
        int32_t len = 16, rc = -2;
        qv::entry::QX_CONNECT(&rec_, &s, &a, &len, &rc);
        return rc;
    }
    int32_t accept_on(int32_t s) {
        win::SockAddrIn a{};
        int32_t len = 16, conn = -2;
        qv::entry::QX_ACCEPT(&rec_, &s, &a, &len, &conn);
        return conn;
    }
    int32_t send_text(int32_t s, std::string_view text) {
        std::string buf(text);
        int32_t len = static_cast<int32_t>(buf.size()), flags = 0, rc = -2;
        qv::entry::QX_SEND(&rec_, &s, buf.data(), &len, &flags, &rc);
        return rc;
    }
    int32_t receive(int32_t s, std::string& out, int32_t room = 256) {
        out.assign(static_cast<size_t>(room), '\0');
        int32_t flags = 0, rc = -2;
        qv::entry::QX_RECV(&rec_, &s, out.data(), &room, &flags, &rc);
        out.resize(rc > 0 ? static_cast<size_t>(rc) : 0);
        return rc;
    }
    int32_t close_socket(int32_t s) {
        int32_t rc = -2;
        qv::entry::QX_CLOSESOCKET(&rec_, &s, &rc);
        return rc;
    }

};

}  // namespace qvtest
