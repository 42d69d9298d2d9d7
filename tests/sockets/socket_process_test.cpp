// The sockets as other processes use them: a COBOL program compiled by cobc
// that starts Windows Sockets, connects to a local listener, sends and
// receives through the exported entries; and a connection handed to a
// child process by its inherited descriptor, while the description form of
// handing over fails with its code.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tests/sockets/socket_fixture.h"
#include "tests/support/cobol.h"

namespace {

// Exercises the socket entries across a process boundary, with each test comparing what the other
// program printed and what arrived at the far end. The COBOL client talks to a plain host socket
// served by a thread, so only the client's side goes through the entries. In the handover test
// this process makes both ends through the wrappers and passes one end's number on the command
// line. Each far end is prepared before the other program starts: the listener already listens,
// and the child's answer is already sent.
class SocketProcesses : public qvtest::SocketTest {};

// True only if the descriptor reports an event within `ms` milliseconds; a timeout (0) and a poll
// error (-1) both give false. A peer that has closed counts as an event too, so a recv after it
// may return 0 bytes.
bool wait_readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// The source is in fixed format, so the indentation matters: code starts in column 8 and the
// asterisk of a comment stands in column 7. The program does not stop when a call fails; it prints
// each result and goes on, so the first wrong line of output points to the failing step.
constexpr const char* kCobolClient = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SOCKDEMO.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       01 WS-VERSION     PIC X(4) VALUE X"02022020".
       COPY QVWSADAT REPLACING ==QV-WSA-DATA== BY ==WS-DATA==.
       01 WS-RC          PIC S9(9) COMP-5.
       01 WS-AF          PIC S9(9) COMP-5 VALUE 2.
       01 WS-TYPE        PIC S9(9) COMP-5 VALUE 1.
       01 WS-PROTO       PIC S9(9) COMP-5 VALUE 6.
       01 WS-SOCK        PIC S9(9) COMP-5 VALUE 0.
       01 WS-BAD-SOCK    PIC S9(9) COMP-5 VALUE 99999.
       01 WS-PORT-TEXT   PIC X(10).
       01 WS-PORT        PIC 9(9) COMP-5.
       01 WS-HOST        PIC X(10) VALUE Z"127.0.0.1".
       COPY QVSOCKAD REPLACING ==QV-SOCKADDR-IN== BY ==WS-ADDR==.
       01 WS-NAMELEN     PIC S9(9) COMP-5 VALUE 16.
       01 WS-MSG         PIC X(5) VALUE "HELLO".
       01 WS-MSG-LEN     PIC S9(9) COMP-5 VALUE 5.
       01 WS-TOO-LONG    PIC S9(9) COMP-5 VALUE 100.
       01 WS-FLAGS       PIC S9(9) COMP-5 VALUE 0.
       01 WS-BUF         PIC X(80).
       01 WS-BUF-LEN     PIC S9(9) COMP-5 VALUE 80.
       01 WS-ERR.
          05 ERR-CODE    PIC S9(9) COMP-5.
          05 ERR-TEXT    PIC X(100).
       01 WS-SHOW        PIC -(9)9.
       PROCEDURE DIVISION.
           MOVE "SOCKDEMO" TO QV-TR-PROGRAM
           MOVE "00.00.00JAN 01, 2026" TO QV-TR-STAMP
           CALL "QX_WSASTARTUP" USING TRACE-REC WS-VERSION WS-DATA
                WS-RC
           MOVE WS-RC TO WS-SHOW
           DISPLAY "STARTUP" WS-SHOW
           CALL "QX_SOCKET" USING TRACE-REC WS-AF WS-TYPE WS-PROTO
                WS-SOCK
           ACCEPT WS-PORT-TEXT FROM ENVIRONMENT "QV_TEST_PORT"
           MOVE FUNCTION NUMVAL(WS-PORT-TEXT) TO WS-PORT
           CALL "QX_HTONS" USING TRACE-REC WS-PORT QV-SA-PORT
           CALL "QX_INET_ADDR" USING TRACE-REC WS-HOST QV-SA-ADDRESS
           CALL "QX_CONNECT" USING TRACE-REC WS-SOCK WS-ADDR WS-NAMELEN
                WS-RC
           MOVE WS-RC TO WS-SHOW
           DISPLAY "CONNECT" WS-SHOW
           CALL "QX_SEND" USING TRACE-REC WS-SOCK WS-MSG WS-MSG-LEN
                WS-FLAGS WS-RC
           MOVE WS-RC TO WS-SHOW
           DISPLAY "SEND" WS-SHOW
           CALL "QX_RECV" USING TRACE-REC WS-SOCK WS-BUF WS-BUF-LEN
                WS-FLAGS WS-RC
           MOVE WS-RC TO WS-SHOW
           DISPLAY "RECV" WS-SHOW " " WS-BUF(1:WS-RC)
      *    A length beyond the item: refused with WSAEFAULT.
           CALL "QX_SEND" USING TRACE-REC WS-SOCK WS-MSG WS-TOO-LONG
                WS-FLAGS WS-RC
           CALL "QX_RETURNSOCKETERROR" USING TRACE-REC WS-ERR
           MOVE WS-RC TO WS-SHOW
           DISPLAY "LONG" WS-SHOW
           MOVE ERR-CODE TO WS-SHOW
           DISPLAY "ERROR" WS-SHOW " " ERR-TEXT(1:22)
           CALL "QX_CLOSESOCKET" USING TRACE-REC WS-BAD-SOCK WS-RC
           CALL "QX_RETURNSOCKETERROR" USING TRACE-REC WS-ERR
           MOVE ERR-CODE TO WS-SHOW
           DISPLAY "BADSOCK" WS-SHOW
           CALL "QX_CLOSESOCKET" USING TRACE-REC WS-SOCK WS-RC
           CALL "QX_WSACLEANUP" USING TRACE-REC WS-RC
           MOVE WS-RC TO WS-SHOW
           DISPLAY "CLEANUP" WS-SHOW
           STOP RUN.
)";

TEST_F(SocketProcesses, CobolProgramTalksToALocalListener) {
    qvtest::TempDir dir;
    auto program = qvtest::build_cobol(dir.path(), "sockdemo", kCobolClient);
    ASSERT_FALSE(program.empty());
    uint16_t port = 0;
    // The socket listens before the client is started, so a connection made before the thread
    // reaches accept waits in the queue and is not refused.
    int listener = qvtest::plain_loopback_socket(port, true);
    std::string heard;
    // The first wait is bounded at 20 seconds, so the join below still returns when the client
    // never connects.
    std::thread server([&] {
        if (!wait_readable(listener, 20000)) return;
        int conn = ::accept(listener, nullptr, nullptr);
        char buf[16] = {};
        if (wait_readable(conn, 20000)) heard.assign(buf, ::recv(conn, buf, sizeof buf, 0));
        ::send(conn, "WORLD", 5, MSG_NOSIGNAL);
        // Hold the connection until the client closes it.
        if (wait_readable(conn, 20000)) ::recv(conn, buf, sizeof buf, 0);
        ::close(conn);
    });
    // The program gets the fixture's home, so that its trace goes to the log read below, and the
    // listener's port through the variable it reads with ACCEPT.
    auto result = qvtest::run({program.string()},
                              {{"QV_HOME", home_.path().string()},
                               {"QV_TEST_PORT", std::to_string(port)},
                               {"QV_WSA", "5F"}},
                              dir.path());
    // The thread writes `heard` without a lock; only after the join may it be read here.
    server.join();
    ::close(listener);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(heard, "HELLO");
    // Numbers pass through WS-SHOW, whose picture is ten characters wide with a floating sign: 0
    // prints as nine blanks and a digit, 10014 after five blanks, and -1 after eight.
    EXPECT_EQ(result.out,
              "STARTUP         0\n"
              "CONNECT         0\n"
              "SEND         5\n"
              "RECV         5 WORLD\n"
              "LONG        -1\n"
              "ERROR     10014 WSAEFAULT/Bad address.\n"
              "BADSOCK     10038\n"
              "CLEANUP         0\n");
    // Traced by the module's level: the program's name as the caller, the
    // five bytes sent and nothing of the refused long send's buffer.
    std::string log = qvtest::read_file(qvplat::windows_dir() / "EVENT.LOG");
    const std::string sent = "SOCKDEMO|QV_WSA  |send (Socket/Buf/BufSize/Flags/RC) ";
    // The search finds the first send line, which belongs to the accepted five-byte send, as the
    // refused one comes later in the program.
    size_t at = log.find(sent);
    ASSERT_NE(at, std::string::npos);
    // The value area follows the text directly. Its first 20 characters are skipped and the next
    // 15 hold the buffer: HELLO and ten blanks.
    EXPECT_EQ(log.substr(at + sent.size() + 20, 15), qvtest::pad("HELLO", 15));
}

TEST_F(SocketProcesses, AChildTakesOverAConnectionByItsNumber) {
    ASSERT_EQ(startup(), 0);
    // The names bind in the order of Pair's members: `ours` is the connecting socket and `theirs`
    // the accepted one.
    auto [server, ours, theirs] = connected_pair();
    // The answer waits in the connection before the child starts.
    ASSERT_EQ(send_text(ours, "welcome"), 7);
    // `run` comes back with the exit code and output, so this process cannot answer while the
    // child runs; an answer sent only afterwards would leave the child waiting in its receive. The
    // child closes its own copy of the descriptor, and `theirs` stays open here.
    auto result = qvtest::run({QV_SOCKETS_CHILD, std::to_string(theirs)}, {{"QV_HOME", home_.path().string()}},
                              home_.path());
    // A failure names the child's step: 2 for a missing argument, 3 for the start-up, 4 for the
    // send, 5 for the receive.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "welcome\n");
    std::string got;
    // The greeting's 20 bytes stay queued on our end after the child has exited.
    EXPECT_EQ(receive(ours, got), 20);
    EXPECT_EQ(got, "hello from the child");

    // The description form has no counterpart here: both ends of it fail
    // with WSAEOPNOTSUPP and touch nothing.
    unsigned char description[512];
    std::memset(description, 0xAB, sizeof description);
    int32_t pid = static_cast<int32_t>(::getpid()), rc = 0;
    // `rc` starts at 0, so the -1 expected next must have been written by the call.
    qv::entry::QX_WSADUPLICATESOCKET(&rec_, &theirs, &pid, description, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(last_error(), 10045);
    EXPECT_EQ(description[0], 0xAB);
    // The value -1 is passed for family, type and protocol alike, which in Windows Sockets means
    // that all three are to be taken from the description.
    int32_t from_info = -1, group = 0, flags = 0, s = 0;
    qv::entry::QX_WSASOCKET(&rec_, &from_info, &from_info, &from_info, description, &group, &flags, &s);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(last_error(), 10045);
    // Both ends and the listener are closed before the clean-up that pairs with this test's
    // start-up.
    for (int32_t x : {ours, theirs, server}) close_socket(x);
    cleanup();
}

}  // namespace
