// The application side against peers outside this library: an independent
// Python peer, and a COBOL application against the display-side test peer.

#include <cstdio>
#include <future>
#include <sys/wait.h>
#include <thread>

#include "tests/remote/remote_fixture.h"
#include "tests/support/cobol.h"

// The application side against an independent Python peer (standard library
// and the openssl command): the "KP" blob, a hand-made "KS", and encrypted
// frames are checked in both directions against bytes the library did not
// make.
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

// A COBOL application side, compiled by cobc against libqv32.so, talks to
// the display-side test peer: QV_NIO 200, the key exchange with QV_CRYPT
// 1001 and 1004, 988, an encrypted record and its echo, "BY", 8.
namespace qvtest {
namespace {

constexpr const char* kClient = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NIOCLNT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 NRB.
          05 NRB-FUNC      PIC S9(4) COMP-5 VALUE 0.
          05 NRB-RC        PIC S9(9) COMP-5 VALUE 0.
          05 NRB-LEN       PIC S9(9) COMP-5 VALUE 0.
          05 NRB-HOST      PIC X(255) VALUE "127.0.0.1".
          05 NRB-ERR       PIC S9(9) COMP-5 VALUE 0.
          05 NRB-MSG       PIC X(255) VALUE SPACES.
          05 NRB-SETS      PIC X(1212) VALUE LOW-VALUES.
          05 NRB-STARTUP   PIC X VALUE SPACE.
          05 NRB-ADDR      PIC X(255) VALUE LOW-VALUES.
          05 NRB-PORT      PIC S9(4) COMP-5 VALUE 0.
          05 NRB-SOCKET    PIC S9(9) COMP-5 VALUE 0.
          05 NRB-RBUF      PIC S9(9) COMP-5 VALUE 0.
          05 NRB-SBUF      PIC S9(9) COMP-5 VALUE 0.
       01 CCB              PIC X(281) VALUE LOW-VALUES.
       01 CCB-FIELDS REDEFINES CCB.
          05 CCB-RC        PIC S9(9) COMP-5.
          05 FILLER        PIC X(259).
          05 CCB-FUNC      PIC S9(4) COMP-5.
          05 FILLER        PIC X(16).
       01 KP-REC.
          05 KP-TYPE       PIC XX VALUE "KP".
          05 KP-BODY.
             10 KP-LEN     PIC S9(9) COMP-5 VALUE 250.
             10 KP-BLOB    PIC X(250) VALUE LOW-VALUES.
       01 KS-BODY          PIC X(254).
       01 REC              PIC X(524290).
       01 PORT-ARG         PIC X(10).
       PROCEDURE DIVISION.
           ACCEPT PORT-ARG FROM COMMAND-LINE
           COMPUTE NRB-PORT = FUNCTION NUMVAL(PORT-ARG)
           MOVE 200 TO NRB-FUNC
           CALL "QV_NIO" USING NRB REC
           DISPLAY "CONNECT " NRB-RC
           MOVE 1001 TO CCB-FUNC
           CALL "QV_CRYPT" USING CCB KP-BODY
           DISPLAY "EXPORT " CCB-RC " " KP-LEN
           COMPUTE NRB-LEN = KP-LEN + 6
           MOVE 800 TO NRB-FUNC
           CALL "QV_NIO" USING NRB KP-REC
           MOVE LOW-VALUES TO REC
           MOVE 524290 TO NRB-LEN
           MOVE 900 TO NRB-FUNC
           CALL "QV_NIO" USING NRB REC
           DISPLAY "KEYS " NRB-RC " " REC(1:2)
           MOVE REC(3:254) TO KS-BODY
           MOVE 1004 TO CCB-FUNC
           CALL "QV_CRYPT" USING CCB KS-BODY
           DISPLAY "IMPORT " CCB-RC
           MOVE 988 TO NRB-FUNC
           CALL "QV_NIO" USING NRB CCB
           MOVE LOW-VALUES TO REC
           MOVE "ECHELLO FROM COBOL" TO REC(1:18)
           MOVE 2000 TO NRB-LEN
           MOVE 800 TO NRB-FUNC
           CALL "QV_NIO" USING NRB REC
           DISPLAY "SEND " NRB-RC " " NRB-MSG(1:9)
           MOVE LOW-VALUES TO REC
           MOVE 524290 TO NRB-LEN
           MOVE 900 TO NRB-FUNC
           CALL "QV_NIO" USING NRB REC
           DISPLAY "ECHO " NRB-RC " " NRB-LEN " " REC(1:18)
           MOVE "BY" TO REC(1:2)
           MOVE 2 TO NRB-LEN
           MOVE 800 TO NRB-FUNC
           CALL "QV_NIO" USING NRB REC
           MOVE 8 TO NRB-FUNC
           CALL "QV_NIO" USING NRB REC
           STOP RUN.
)";

class CobolClient : public RemoteTest {};

TEST_F(CobolClient, EncryptedSessionFromCobol) {
    auto program = build_cobol(home_.path(), "nioclnt", kClient);
    ASSERT_FALSE(program.empty());
    DisplayPeer peer((home_ / "peer-cache").string());
    peer.start();
    RunResult r = run({program.string(), std::to_string(peer.port())}, {{"QV_HOME", home_.path().string()}},
                      home_.path());
    peer.stop();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("CONNECT +0000000000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("EXPORT +0000000000 +0000000148"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("KEYS +0000000000 KS"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("IMPORT +0000000000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SEND +0000000000 SentEncr "), std::string::npos) << r.out;
    // The 2,000-byte record travelled trimmed: frame length 26.
    EXPECT_NE(r.out.find("ECHO +0000000000 +0000000026 ECHELLO FROM COBOL"), std::string::npos) << r.out;
    EXPECT_EQ(peer.records_served(), 2);
}

}  // namespace
}  // namespace qvtest
