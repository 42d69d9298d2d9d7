// The application side against an independent Python peer (standard library
// and the openssl command): the "KP" blob, a hand-made "KS", and encrypted
// frames are checked in both directions against bytes the library did not
// make.
#include <future>

#include "tests/remote/remote_fixture.h"
#include "tests/support/cobol.h"

namespace qvtest {
namespace {

using namespace qv::remote;

class PythonPeer : public RemoteTest {};

TEST_F(PythonPeer, KeyExchangeAndEncryptedFramesMatchHandMadeBytes) {
    const uint16_t port = free_port();
    auto peer = std::async(std::launch::async, [&] {
        return run({QV_PYTHON, QV_PYTHON_PEER, std::to_string(port)}, {}, home_.path());
    });
    std::thread([&] {
        Nio nio;
        for (int attempt = 0; attempt < 400 && nio.connect(port) != 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(nio.b.return_code.get(), 0) << nio.message();
        CryptoControlBlock ccb = zero_ccb();
        ASSERT_TRUE(application_key_exchange(nio, ccb));
        ASSERT_EQ(nio.send("EC" + std::string(498, 'h') + std::string(1500, '\0')), 0) << nio.message();
        std::string reply;
        ASSERT_EQ(nio.receive(reply), 0) << nio.message();
        std::string expected = "RP";
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < 256; ++c) expected.push_back(static_cast<char>(c));
        }
        EXPECT_EQ(reply, expected);
        EXPECT_EQ(nio.send("BY"), 0);
        nio.call(kShutdown);
    }).join();
    RunResult result = peer.get();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("all layouts matched"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace qvtest
