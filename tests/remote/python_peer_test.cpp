// The application side against an independent Python peer (standard library
// and the openssl command): the "KP" blob, a hand-made "KS", and encrypted
// frames are checked in both directions against bytes the library did not
// make.
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "tests/remote/remote_fixture.h"
#include "tests/support/cobol.h"

namespace qvtest {
namespace {

using namespace qv::remote;

class PythonPeer : public RemoteTest {};

// The peer is started on a pipe of its output; its first line says it
// listens (and on which port), so the test connects only then.
TEST_F(PythonPeer, KeyExchangeAndEncryptedFramesMatchHandMadeBytes) {
    const std::string command = "cd '" + home_.path().string() + "' && exec '" + QV_PYTHON + "' '" +
                                QV_PYTHON_PEER + "' 0";
    FILE* peer = ::popen(command.c_str(), "r");
    ASSERT_NE(peer, nullptr);
    char line[256] = {};
    unsigned port = 0;
    const bool listening = std::fgets(line, sizeof line, peer) && std::sscanf(line, "listening on %u", &port) == 1;
    if (listening) {
        std::thread([&] {
            Nio nio;
            ASSERT_EQ(nio.connect(static_cast<uint16_t>(port)), 0) << nio.message();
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
    }
    std::string out;
    while (std::fgets(line, sizeof line, peer)) out += line;
    const int status = ::pclose(peer);
    ASSERT_TRUE(listening) << line;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("all layouts matched"), std::string::npos) << out;
}

}  // namespace
}  // namespace qvtest
