// A COBOL program compiled by cobc calls QVWAPI for an INI write and read,
// the environment, an unknown code, a mail to the aiosmtpd sink and an HTTP
// GET from lighttpd; its output and the sink's file are compared.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"
#include "tests/winfunc/peer_process.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// Runs two COBOL programs built by cobc against QVWAPI and compares their displayed output and
// exit status. The first goes through the functions one after another; for its mail and HTTP calls
// the test starts local servers beforehand and passes their ports, like the INI path, in
// environment variables. What reached the INI file and the mail sink is then read from disk. The
// second program passes control blocks that are too short and shows what the caller gets back.
constexpr const char* kProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WAPIDEMO.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVAPICB.
       COPY QVINIREQ.
       COPY QVMAILRQ.
       COPY QVHTTPRQ.
       01 INI-FILE      PIC X(1023).
       01 ENV-SIZE      PIC S9(9) COMP-5.
       01 ENV-NAME      PIC X(512).
       01 ENV-VALUE     PIC X(40).
       01 HTTP-BUFFER   PIC X(2000).
       01 UNUSED        PIC X(4).
       01 RC-SHOW       PIC -9.
       01 LEN-SHOW      PIC 9(4).
       PROCEDURE DIVISION.
           ACCEPT INI-FILE FROM ENVIRONMENT "DEMO_INI"
           MOVE "Colours" TO QV-INI-SECTION
           MOVE "Back" TO QV-INI-KEY
           MOVE "Blue sky" TO QV-INI-VALUE
           MOVE 6 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK QV-INI-REQUEST
               INI-FILE UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           DISPLAY "INI WRITE " RC-SHOW
           MOVE SPACES TO QV-INI-VALUE
           MOVE 5 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK QV-INI-REQUEST
               INI-FILE UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           MOVE QV-INI-LENGTH TO LEN-SHOW
           DISPLAY "INI READ " RC-SHOW " " LEN-SHOW " "
               QV-INI-VALUE(1:10) "|"
           MOVE 40 TO ENV-SIZE
           MOVE "DEMO_GREETING" TO ENV-NAME
           MOVE "good morning" TO ENV-VALUE
           MOVE 138 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK ENV-SIZE
               ENV-NAME ENV-VALUE UNUSED UNUSED UNUSED
           MOVE SPACES TO ENV-VALUE
           MOVE 137 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK ENV-SIZE
               ENV-NAME ENV-VALUE UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO LEN-SHOW
           DISPLAY "ENV " LEN-SHOW " " ENV-VALUE(1:12) "|"
           MOVE 41 TO ENV-SIZE
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK ENV-SIZE
               ENV-NAME ENV-VALUE UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           DISPLAY "ENV TOO BIG " RC-SHOW " " QV-API-MESSAGE(1:50)
           MOVE 2 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK UNUSED
               UNUSED UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           IF QV-API-MESSAGE = LOW-VALUES
               DISPLAY "UNKNOWN " RC-SHOW " NULS"
           END-IF
           MOVE "Payroll" TO QV-MAIL-SENDER-NAME
           MOVE "payroll@example.org" TO QV-MAIL-SENDER-ADDRESS
           MOVE "127.0.0.1" TO QV-MAIL-SERVER
           ACCEPT QV-MAIL-PORT FROM ENVIRONMENT "DEMO_SMTP_PORT"
           MOVE "ann@example.org" TO QV-MAIL-RECIPIENT
           MOVE "Slip" TO QV-MAIL-SUBJECT
           MOVE "Your slip is ready." TO QV-MAIL-BODY
           MOVE 1009 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK QV-MAIL-REQUEST
               UNUSED UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           DISPLAY "MAIL " RC-SHOW
           MOVE "127.0.0.1" TO QV-HTTP-HOST
           ACCEPT QV-HTTP-PORT FROM ENVIRONMENT "DEMO_HTTP_PORT"
           MOVE "/hello.txt" TO QV-HTTP-PATH
           MOVE 2000 TO QV-HTTP-SIZE
           MOVE 1011 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK QV-HTTP-REQUEST
               HTTP-BUFFER UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           DISPLAY "HTTP " RC-SHOW " " HTTP-BUFFER(1:15)
           STOP RUN.
)";

// Binary mode keeps CR LF pairs as they are for the comparisons. A missing file gives an empty
// string, so the searches that follow fail with a normal test message.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WinfuncCobol, ProgramCallsTheService) {
    TempDir home;
    fs::create_directories(home / "www");
    // The unnamed stream is closed at the end of the statement, so the page is complete on disk
    // before the server starts.
    std::ofstream(home / "www/hello.txt") << "hello\n";
    uint16_t http_port = free_low_port();
    std::ofstream(home / "lighttpd.conf") << "server.document-root = \"" << (home / "www").string() << "\"\n"
                                          << "server.port = " << http_port << "\nserver.bind = \"127.0.0.1\"\n"
                                          << "server.errorlog = \"" << (home / "error.log").string() << "\"\n";
    PeerProcess web, mail;
    // With -D lighttpd stays in the foreground, so the process started here remains the server
    // itself instead of a parent that exits.
    ASSERT_TRUE(web.start({"/usr/sbin/lighttpd", "-D", "-f", (home / "lighttpd.conf").string()}, {}, http_port));
    uint16_t smtp_port = free_low_port();
    fs::path sink = home / "sink";
    // With -n aiosmtpd does not try to switch to another user, so it keeps the right to write the
    // sink file in the test's folder. PYTHONPATH lets Python find the smtp_sink module named after
    // -c.
    ASSERT_TRUE(mail.start({"/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(smtp_port),
                            "-c", "smtp_sink.Sink"},
                           {"PYTHONPATH=" + (fs::path(QV_WINFUNC_TEST_DIR) / "peers").string(),
                            "QV_SMTP_SINK=" + sink.string()},
                           smtp_port));
    auto program = build_cobol(home.path(), "wapidemo", kProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()},
                       {"DEMO_INI", (home / "demo.ini").string()},
                       {"DEMO_SMTP_PORT", std::to_string(smtp_port)},
                       {"DEMO_HTTP_PORT", std::to_string(http_port)}},
                      home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // RC-SHOW has a sign position, hence the two blanks before a 1. "Blue sky" has 8 characters,
    // so two blanks precede the bar in the ten shown. For the environment read the return code is
    // the value's length, 12 for "good morning"; asking for 41 bytes of the 40-byte item is
    // refused. The unknown code 2 returns 1 with a message of NULs. The HTTP buffer begins with
    // the status line, not with the page.
    EXPECT_EQ(r.out,
              "INI WRITE  1\n"
              "INI READ  1 0008 Blue sky  |\n"
              "ENV 0012 good morning|\n"
              "ENV TOO BIG  0 FUNC-GET-ENVIRONMENT: the count 41 in item 2 does \n"
              "UNKNOWN  1 NULS\n"
              "MAIL  1\n"
              "HTTP  1 HTTP/1.1 200 OK\n");
    // The program's own read cannot prove that the write reached the file it named, so the file is
    // searched directly.
    EXPECT_NE(slurp(home / "demo.ini").find("[Colours]"), std::string::npos);
    std::string got = slurp(sink);
    // The sink's envelope lines end in a bare LF, while the message below keeps its CR LF line
    // ends, with an empty line between headers and body.
    EXPECT_NE(got.find("MAIL FROM:payroll@example.org\nRCPT TO:ann@example.org\nDATA\n"), std::string::npos) << got;
    EXPECT_NE(got.find("Subject: Slip\r\nUser-Agent: Tavolin SMTP API Agent V 1.0 \r\n\r\nYour slip is ready.\r\n"),
              std::string::npos)
        << got;
}

// A control block shorter than its 265 bytes holds no function code: nothing
// runs, and the caller reads the failure in what its item holds.
constexpr const char* kShortBlockProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WAPISHRT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 SHORT-BLOCK.
          05 SHORT-RC      PIC S9(9) COMP-5.
          05 SHORT-STATUS  PIC S9(9) COMP-5.
          05 SHORT-MESSAGE PIC X(72).
       01 TINY-BLOCK       PIC X(2) VALUE "ab".
       01 UNUSED           PIC X(4).
       01 NUM-SHOW         PIC -9(4).
       PROCEDURE DIVISION.
           MOVE 7 TO SHORT-RC
           MOVE 7 TO SHORT-STATUS
           MOVE ALL "x" TO SHORT-MESSAGE
           CALL "QVWAPI" USING SHORT-BLOCK UNUSED UNUSED UNUSED
               UNUSED UNUSED UNUSED
           MOVE SHORT-RC TO NUM-SHOW
           DISPLAY "RC " NUM-SHOW
           MOVE SHORT-STATUS TO NUM-SHOW
           DISPLAY "STATUS " NUM-SHOW
           DISPLAY SHORT-MESSAGE "|"
           CALL "QVWAPI" USING TINY-BLOCK UNUSED UNUSED UNUSED
               UNUSED UNUSED UNUSED
           DISPLAY "TINY " TINY-BLOCK
           STOP RUN.
)";

// The first block is 4 + 4 + 72 = 80 bytes, enough for return code, status and message but not for
// the function code. Its fields are filled with 7 and "x" beforehand, so the expected output
// proves that the service wrote all three. The second block has only 2 bytes.
TEST(WinfuncCobol, AShortControlBlockIsAnsweredWithAFailureItCanHold) {
    TempDir home;
    auto program = build_cobol(home.path(), "wapishrt", kShortBlockProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}}, home.path());
    // Nothing ran: RETURN-CODE 24, which STOP RUN makes the run's status.
    EXPECT_EQ(r.exit_code, 24) << r.err;
    std::string message = "QVWAPI: the API control block is 80 bytes, not 265; nothing was run.";
    // The text has 68 characters; the service must blank the last 4 of the field too, or the "x"
    // filling would show.
    message.resize(72, ' ');
    // Two bytes cannot hold even the 4-byte return code, so TINY-BLOCK must come back unchanged as
    // "ab".
    EXPECT_EQ(r.out, "RC  0000\nSTATUS  0024\n" + message + "|\nTINY ab\n");
}

}  // namespace
}  // namespace qvtest
