// A cobc-compiled program in a handed-over remote session against the session
// server and display side of session_peer.py (standard library, openssl for
// the encrypted run), which checks every record, status record and trace
// line byte for byte: the panel calls with a repeat, the files the program
// offers (pieces, times, "S", "F", names it never offered), a file fetched
// from the display machine in the largest records the session carries, a
// forwarded Windows function, the byte counts of the reports.
#include <gtest/gtest.h>

#include <string>

#include "tests/manager/orders_panels.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/tempdir.h"

namespace {

const std::string kPeerProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. PEERAPP.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN", R"(           05 FILLER                 PIC X(86).
           05 MAIN-NAMES             PIC X(80).
           05 FILLER                 PIC X(3916).
)") + qvtest::panel_items("ORDER") + R"(       COPY QVAPICB.
       01  W-ITEM1                   PIC X(1024).
       01  W-ITEM2                   PIC X(1024).
       01  W-ITEM3                   PIC X(1024).
       01  W-ITEM4                   PIC X(1024).
       01  W-ITEM5                   PIC X(1024).
       01  W-ITEM6                   PIC X(1024).
       01  SHOWN                     PIC -(9)9.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + qvtest::read_panel("ORDER") + R"(           CLOSE PANELS
           ACCEPT MAIN-NAMES FROM ENVIRONMENT "PEER_OFFER"
           MOVE 7 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE MAIN-EVENT TO SHOWN
           DISPLAY "MAIN " SHOWN
           MOVE LOW-VALUES TO W-ITEM1 W-ITEM2 W-ITEM3 W-ITEM4
                W-ITEM5 W-ITEM6
           ACCEPT W-ITEM1 FROM ENVIRONMENT "PEER_FETCH"
           ACCEPT W-ITEM2 FROM ENVIRONMENT "PEER_TARGET"
           MOVE 1012 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK W-ITEM1
                W-ITEM2 W-ITEM3 W-ITEM4 W-ITEM5 W-ITEM6
           MOVE QV-API-RC TO SHOWN
           DISPLAY "COPY " SHOWN
           MOVE LOW-VALUES TO W-ITEM1 W-ITEM2 W-ITEM3 W-ITEM4
                W-ITEM5 W-ITEM6
           MOVE "Hello from the application" TO W-ITEM1
           MOVE 80 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK W-ITEM1
                W-ITEM2 W-ITEM3 W-ITEM4 W-ITEM5 W-ITEM6
           MOVE QV-API-RC TO SHOWN
           DISPLAY "BOX " SHOWN " " W-ITEM1(1:8) W-ITEM6(1:4)
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE ORDER-EVENT TO SHOWN
           DISPLAY "ORDER " SHOWN
           STOP RUN.
)";

class SessionPeer : public ::testing::TestWithParam<const char*> {};

TEST_P(SessionPeer, EveryRecordStatusRecordAndTraceLineIsAsTheDisplaySideExpects) {
    qvtest::TempDir work;
    std::filesystem::path program = qvtest::build_cobol(work.path(), "peerapp", kPeerProgram);
    ASSERT_FALSE(program.empty());
    qvtest::write_orders_panels(work / "panels.bin");
    qvtest::RunResult result = qvtest::run(
        {QV_PYTHON, std::string(QV_SOURCE_DIR) + "/tests/manager/session_peer.py", work.path().string(),
         program.string(), work.path().string(), GetParam()},
        {}, work.path());
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(" passed, 0 failed"), std::string::npos) << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, SessionPeer, ::testing::Values("plain", "encrypted"));

}  // namespace
