// QV_NIO's socket-level functions on threads of their own (the module's
// state belongs to the thread): start-up kinds and clean-up, listen and
// accept, adoption of a connected socket, trace lines, and an encrypted
// stream out of step.
#include <future>

#include "tests/remote/remote_fixture.h"
#include "tests/support/session_server.h"

namespace qvtest {
namespace {

using namespace qv::remote;

class NioFunctions : public RemoteTest {
protected:
    template <typename F>
    static void on_thread(F&& body) {
        std::thread(std::forward<F>(body)).join();
    }
    // A host listener on 127.0.0.1; returns its port.
    uint16_t host_listener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }
    // Connects once the port listens: function 300 listens and accepts in
    // one call, so the connector tries again (a fresh socket each time)
    // until it is taken, for as long as a loaded machine may need.
    static int host_connect(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
            ::close(fd);
            if (std::chrono::steady_clock::now() > until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(NioFunctions, StartUpKindsDecideTheCleanUp) {
    const uint16_t port = host_listener();
    on_thread([&] {
        Nio automatic;
        ASSERT_EQ(automatic.connect(port), 0);
        EXPECT_EQ(automatic.b.startup_state.bytes[0], 'S');
        automatic.b.return_code.set(5);
        automatic.call(kClose);
        EXPECT_EQ(automatic.b.return_code.get(), 5);  // 7 keeps the caller's return code
        EXPECT_EQ(automatic.b.startup_state.bytes[0], 'C');

        Nio explicit_start;
        ASSERT_EQ(explicit_start.call(kStartup), 0);
        EXPECT_EQ(explicit_start.b.startup_state.bytes[0], 'S');
        ASSERT_EQ(explicit_start.connect(port), 0);
        explicit_start.call(kClose);
        EXPECT_EQ(explicit_start.b.startup_state.bytes[0], 'S');
        explicit_start.call(kCleanup);
        EXPECT_EQ(explicit_start.b.startup_state.bytes[0], 'C');
    });
}

// A block closed twice in a row: the second close finds no socket and
// counts nothing, so another connection of the thread stays started.
TEST_F(NioFunctions, ASecondCloseOfOneBlockLeavesTheOtherConnectionWorking) {
    const uint16_t port = host_listener();
    on_thread([&] {
        Nio first, second;
        ASSERT_EQ(first.connect(port), 0);
        ASSERT_EQ(second.connect(port), 0);
        first.call(kClose);
        EXPECT_EQ(first.b.startup_state.bytes[0], 'S');
        first.call(kClose);
        EXPECT_EQ(first.b.startup_state.bytes[0], 'S');
        char data[] = "still here";
        EXPECT_EQ(second.call(kSendRaw, data, sizeof data, 4), 0) << second.b.message.view();
        second.call(kClose);
        EXPECT_EQ(second.b.startup_state.bytes[0], 'C');
    });
}

TEST_F(NioFunctions, ListenAcceptAndAdoptDescribeThePeer) {
    const uint16_t port = free_port();
    int client = -1;
    on_thread([&] {
        Nio server;
        server.b.port.set(static_cast<int16_t>(port));
        server.b.address_text.set("not dotted");  // binds to any address
        auto connector = std::async(std::launch::async, [&] { return host_connect(port); });
        ASSERT_EQ(server.call(kListenAccept), 0) << server.message();
        client = connector.get();
        EXPECT_EQ(std::string(server.b.address_text.bytes, 10), std::string("127.0.0.1\0", 10));
        EXPECT_EQ(server.message().substr(0, 34), "A client has connected  on socket ");
        server.call(kClose);
    });
    ::close(client);

    // 450: a connected socket handed over by number gets its buffers.
    const uint16_t second = host_listener();
    int far = -1;
    on_thread([&] {
        int near = qvtest::SessionServer::as_inherited(host_connect(second));
        far = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        Nio adopted;
        ASSERT_EQ(adopted.call(kStartup), 0);
        adopted.b.socket.set(near);
        ASSERT_EQ(adopted.call(kAdoptBuffers), 0) << adopted.message();
        EXPECT_NE(adopted.b.receive_buffer.get(), 0u);
        EXPECT_EQ(adopted.send("P0adopted"), 0);
        char got[17] = {};
        EXPECT_EQ(::recv(far, got, sizeof got, MSG_WAITALL), 17);
        EXPECT_EQ(std::string(got + 8, 9), "P0adopted");
        ::close(far);
        far = -1;
        adopted.call(kShutdown);
        adopted.call(kCleanup);
    });
}

TEST_F(NioFunctions, TraceLinesShowReceivedBytes) {
    qvplat::set_env("QV_NIO", "5F");
    // A peer that sends nothing more ends the last receive at the peer limit.
    qv::remote::set_peer_limit_for_testing(500);
    on_thread([&] {
        Nio nio;
        connect_raw(nio);
        write_raw("ABCDEFGHIJKLMNOP");
        char in[32] = {};
        ASSERT_EQ(nio.call(kReceiveRaw, in, sizeof in, sizeof in), 0);
        write_raw(frame("P1one") + frame("P3two"));
        std::string got;
        ASSERT_EQ(nio.receive(got), 0);
        ASSERT_EQ(nio.receive(got), 0);
        EXPECT_EQ(nio.receive(got), -1);
        nio.call(kClose);
    });
    qv::remote::set_peer_limit_for_testing(qv::remote::kPeerLimitMs);
    qvplat::unset_env("QV_NIO");
    std::string log = read_file(qv::trace::event_log_path());
    EXPECT_NE(log.find("QV_NIO  |Program started"), std::string::npos) << log;
    EXPECT_NE(log.find("Record:       (Buf)                ABCDEFGHIJKL"), std::string::npos) << log;
    EXPECT_NE(log.find("Extracted:   (Buf/Packed/RecLng)   P1one"), std::string::npos) << log;
    EXPECT_NE(log.find("Remaining data: Buffer/Lng/Type"), std::string::npos) << log;
    // The failed receive's line: the message's first 20 characters in value field 1.
    EXPECT_NE(log.find("Cliser Recv Failed                 +000010060:WSAETIMED"), std::string::npos) << log;
}

TEST_F(NioFunctions, AnEncryptedStreamOutOfStepDropsItsBytes) {
    on_thread([&] {
        CryptoControlBlock app = zero_ccb(), peer = zero_ccb();
        unsigned char kp[254] = {}, ks[254] = {};
        int32_t room = 250;
        std::memcpy(kp, &room, 4);
        std::memcpy(ks, &room, 4);
        ASSERT_EQ(crypt(app, kExportPublicKey, kp, sizeof kp), 0);
        ASSERT_EQ(crypt(peer, kImportPublicKey, kp, sizeof kp), 0);
        ASSERT_EQ(crypt(peer, kMakeSessionKey, ks, sizeof ks), 0);
        ASSERT_EQ(crypt(app, kImportSessionKey, ks, sizeof ks), 0);
        Nio nio;
        connect_raw(nio);
        ASSERT_EQ(nio.call(kEncryptOn, &app, sizeof app), 0);
        std::string got;
        for (uint32_t count : {13u, 0u, 0xFFFFFFFCu, 600'000u}) {
            std::string bad(reinterpret_cast<const char*>(&count), 4);
            write_raw(bad + "12345678");
            EXPECT_EQ(nio.receive(got), -1);
            EXPECT_EQ(nio.message().substr(0, 27), "Bad encrypted frame length ") << count;
        }
        // A good frame made by the peer's block comes through after them.
        std::vector<unsigned char> buf(64);
        std::string frame_bytes = frame("P1fine");
        int32_t n = static_cast<int32_t>(frame_bytes.size() + 4);
        std::memcpy(buf.data(), &n, 4);
        std::memcpy(buf.data() + 4, frame_bytes.data(), frame_bytes.size());
        ASSERT_EQ(crypt(peer, kEncryptFrame, buf.data(), buf.size()), 0);
        int32_t c;
        std::memcpy(&c, buf.data(), 4);
        write_raw(std::string(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(c) + 4));
        ASSERT_EQ(nio.receive(got), 0) << nio.message();
        EXPECT_EQ(got, "P1fine");
        nio.call(kClose);
    });
}

}  // namespace
}  // namespace qvtest
