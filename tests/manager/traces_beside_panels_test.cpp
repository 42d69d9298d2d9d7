// Trace lines of wrapper calls made beside a panel call, read line by line
// from EVENT.LOG: a cobc-compiled program's own socket and file calls between
// two panel calls (each line names the program, in the order pre-call,
// outcome, error lines, none of the panel calls' lines mixed in); a second
// thread's calls while the first waits in Display; and the keys typed into a
// password field, which no line shows.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/remote/socket_wrappers.h"
#include "runtime/syscall/api.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/wrapper_engine.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/panel_builder.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;
using namespace qv::panel;

const std::string kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. TRACEPAN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("P") + R"(       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       01 WS-VERSION     PIC X(4) VALUE X"02022020".
       COPY QVWSADAT REPLACING ==QV-WSA-DATA== BY ==WS-DATA==.
       01 WS-RC          PIC S9(9) COMP-5.
       01 WS-AF          PIC S9(9) COMP-5 VALUE 2.
       01 WS-TYPE        PIC S9(9) COMP-5 VALUE 1.
       01 WS-PROTO       PIC S9(9) COMP-5 VALUE 6.
       01 WS-SOCK        PIC S9(9) COMP-5 VALUE 0.
       01 WS-PORT-TEXT   PIC X(10).
       01 WS-PORT        PIC 9(9) COMP-5.
       01 WS-HOST        PIC X(10) VALUE Z"127.0.0.1".
       COPY QVSOCKAD REPLACING ==QV-SOCKADDR-IN== BY ==WS-ADDR==.
       01 WS-NAMELEN     PIC S9(9) COMP-5 VALUE 16.
       01 FILE-NAME      PIC X(64) VALUE Z"no-such-file.dat".
       01 NEW-NAME       PIC X(64) VALUE Z"new-name.dat".
       01 READ-BYTES     PIC X(4) VALUE X"00000080".
       01 GENERIC-READ REDEFINES READ-BYTES PIC S9(9) COMP-5.
       01 SHARE-MODE     PIC S9(9) COMP-5 VALUE 0.
       01 SECURITY       PIC X(12) VALUE LOW-VALUES.
       01 OPEN-EXISTING  PIC S9(9) COMP-5 VALUE 3.
       01 NORMAL-FILE    PIC S9(9) COMP-5 VALUE 128.
       01 TEMPLATE-FILE  PIC S9(9) COMP-5 VALUE 0.
       01 FILE-HANDLE    PIC S9(9) COMP-5.
       01 ERROR-CODE     PIC S9(9) COMP-5.
       01 WS-SHOW        PIC -(9)9.
       PROCEDURE DIVISION.
           MOVE "TRACEPAN" TO QV-TR-PROGRAM
           MOVE "00.00.00JAN 01, 2026" TO QV-TR-STAMP
           MOVE "1.0." TO QV-TR-VERSION
           MOVE "777" TO QV-TR-CODE
           CALL "QX_DB" USING TRACE-REC
           OPEN INPUT PANELS
)" + qvtest::read_panel("P") + R"(           CLOSE PANELS
           MOVE 1 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           CALL "QX_WSASTARTUP" USING TRACE-REC WS-VERSION WS-DATA
                WS-RC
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
           CALL "QX_CREATEFILE" USING TRACE-REC FILE-NAME GENERIC-READ
                SHARE-MODE SECURITY OPEN-EXISTING NORMAL-FILE
                TEMPLATE-FILE FILE-HANDLE
           CALL "QX_GETLASTERROR" USING TRACE-REC ERROR-CODE
           MOVE ERROR-CODE TO WS-SHOW
           DISPLAY "LASTERROR" WS-SHOW
           CALL "QX_CLOSESOCKET" USING TRACE-REC WS-SOCK WS-RC
           CALL "QX_WSACLEANUP" USING TRACE-REC WS-RC
           MOVE 1 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
      *    No trace control record: the lines name the caller of the
      *    module's last traced call, the window manager's.
           CALL "QX_MOVEFILE" USING FILE-NAME NEW-NAME WS-RC
           MOVE 2 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           DISPLAY "CLOSED"
           STOP RUN.
)";

// The 167 characters of each numbered line of EVENT.LOG (banner and header
// lines left out).
std::vector<std::string> log_lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::string bytes = read_file(file);
    for (size_t at = 0; at + 168 <= bytes.size(); at += 168) {
        std::string line = bytes.substr(at, 167);
        if (line[0] >= '0' && line[0] <= '9' && line.substr(6, 7) != "Calling" && line.substr(6, 7) != "program")
            lines.push_back(line);
    }
    return lines;
}

// Columns 7 to 165 of a line (number and the two blanks at the end left out).
std::string body(const std::string& line) { return line.substr(6, 159); }

// A port on loopback that refuses connections (bound, not listening): the
// socket holding it and the port.
std::pair<int, int> refusing_port() {
    int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(holder, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return {holder, 0};
    socklen_t len = sizeof sa;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&sa), &len);
    return {holder, ntohs(sa.sin_port)};
}

// A number as the trace line shows it: a sign and ten digits.
std::string num(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%c%010ld", v < 0 ? '-' : '+', v < 0 ? -v : v);
    return buf;
}

std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

TEST(TracesBesidePanels, ProgramsOwnCallsBetweenTwoPanelCalls) {
    TempDir build, work, home;
    fs::path program = build_cobol(build.path(), "tracepan", kProgram, {"qv32"});
    ASSERT_FALSE(program.empty());
    PanelBuilder b("MAIN", kPanelMain);
    b.title({"Main"});
    write_panel_records(work / "panels.bin", b.build());

    const auto [holder, port] = refusing_port();
    ASSERT_NE(port, 0);

    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()},
                       {"QV", "2F"},
                       {"QV_HEADLESS", "1"},
                       {"QV_TEST_PORT", std::to_string(port)}},
                      work.path());
    ::close(holder);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "CONNECT        -1\nLASTERROR         2\nCLOSED\n");

    std::vector<std::string> lines = log_lines(home / "Windows" / "EVENT.LOG");
    // The program's own calls: the lines from its start-up to its clean-up.
    size_t first = 0;
    while (first < lines.size() && body(lines[first]).find("WSAStartup") == std::string::npos) ++first;
    ASSERT_LT(first, lines.size());
    size_t last = first;
    while (last < lines.size() && body(lines[last]).find("WSACleanup") == std::string::npos) ++last;
    ASSERT_LT(last + 1, lines.size());
    ++last;  // the clean-up's outcome line
    for (size_t i = first; i <= last; ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].substr(6, 9), "TRACEPAN|") << "every line of the program's calls names it";
        EXPECT_TRUE(lines[i].substr(15, 9) == "QV_WSA  |" || lines[i].substr(15, 9) == "QV_API  |");
    }

    auto find = [&](const std::string& start) {
        for (size_t i = first; i <= last; ++i)
            if (body(lines[i]).rfind(start, 0) == 0) return i;
        ADD_FAILURE() << "no line " << start;
        return lines.size() - 1;
    };
    const std::string wsa_tail = lines[first].substr(139, 26);
    const std::string api_tail = lines[find("TRACEPAN|QV_API  |CreateFile ")].substr(139, 26);
    auto line_of = [](const std::string& called, const std::string& text, const std::string& values,
                      const std::string& tail) {
        return "TRACEPAN|" + padded(called, 8) + "|" + padded(text, 35) + padded(values, 80) + tail;
    };

    // connect refused: pre-call; the failure line with socket, family, port
    // and address (network order, read as signed numbers: a port of 32,768
    // or more shows negative) and the 8 bytes after the address (low values,
    // shown as "."); then the code with its text.
    size_t at = find("TRACEPAN|QV_WSA  |connect ");
    const int16_t port_shown = static_cast<int16_t>(port);
    EXPECT_EQ(body(lines[at]), line_of("QV_WSA", "connect", "Pre-Call", wsa_tail));
    EXPECT_EQ(body(lines[at + 1]),
              line_of("QV_WSA", ">connect (Sock/Fam/Port/Addr/Name)",
                      padded(body(lines[at + 1]).substr(53, 11), 20) + padded(num(2), 15) +
                          padded(num(port_shown), 15) + padded(num(0x7F000001), 15) + "........",
                      wsa_tail));
    EXPECT_EQ(body(lines[at + 2]),
              line_of("QV_WSA", "WSAGetLastError      (DWERRORCODE)",
                      padded(num(10061), 20) + "WSAECONNREFUSEDConnection refused.", wsa_tail));
    EXPECT_EQ(body(lines[at + 3]), line_of("QV_API", "CreateFile", "Pre-Call", api_tail));

    // CreateFile fails at every level: pre-call, the failure line with the
    // path, then the line with the system text and the code.
    at = find("TRACEPAN|QV_API  |CreateFile ");
    EXPECT_EQ(body(lines[at + 1]),
              line_of("QV_API", ">CreateFile           (Path/hFile)",
                      padded("no-such-file.dat", 61) + " Rc:" + num(-1), api_tail));
    EXPECT_EQ(body(lines[at + 2]),
              line_of("QV_API", ">CreateFile",
                      padded("The system cannot find the file specified.", 65) + num(2) + "(Rc)", api_tail));
    // The kept error handed back is the program's own failure, not one of the
    // panel calls' captures.
    at = find("TRACEPAN|QV_API  |GetLastError ");
    EXPECT_EQ(body(lines[at]), line_of("QV_API", "GetLastError", "Pre-Call", api_tail));
    EXPECT_EQ(body(lines[at + 1]),
              line_of("QV_API", "GetLastError           (ErrorCode)", num(2), api_tail));

    // The second panel call's lines name the window manager again, not the
    // program whose record was copied last; so do the lines of the program's
    // MoveFile after it, which has no record of its own.
    bool manager_after = false;
    int move_lines = 0;
    for (size_t i = last + 1; i < lines.size(); ++i) {
        if (lines[i].substr(15, 8) != "QV_API  ") continue;
        EXPECT_EQ(lines[i].substr(6, 8), "QV_32L  ") << lines[i];
        manager_after = true;
        if (body(lines[i]).find("MoveFile") != std::string::npos) ++move_lines;
    }
    EXPECT_TRUE(manager_after);
    EXPECT_EQ(move_lines, 3) << "the pre-call line, the names line and the error line";
}

// A second thread's wrapper and socket calls while the first waits in the
// panel call: its lines name its own program, come whole and in their
// order, and the error it keeps is its own; the waiting call goes on to its
// event.
class TracesBesideAWaitingPanel : public ManagerTest {
protected:
    // Every module traces at level 2 from its first registration.
    void SetUp() override {
        ManagerTest::SetUp();
        setenv("QV", "2F", 1);
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
    }
    // The wrapper modules' kept states traced at level 2: the next test starts
    // them afresh.
    void TearDown() override {
        ManagerTest::TearDown();
        unsetenv("QV");
        qv::wrap::reset_thread_state_for_testing();
    }
};

TEST_F(TracesBesideAWaitingPanel, AnotherThreadsCallsKeepTheirOwnLinesAndError) {
    const fs::path go = home_ / "go";
    script("waitfile " + go.string() + "\nsyscommand close\n");
    Panel main = main_panel();
    std::thread waiting([&] { call(main, qv::panel::kActionDisplay); });
    // Ready once the waiting call has listed its open windows, just before
    // it waits.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const fs::path log = home_ / "Windows" / "EVENT.LOG";
    while (!(fs::exists(log) && logged("|:Active:")) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    int32_t code = 0, handle = 0, connected = 0;
    const auto [holder, port] = refusing_port();
    ASSERT_NE(port, 0);
    std::thread other([&] {
        qv::TraceControlRecord rec;
        qv::trace::init_control_record(rec, "SECOND", "777", "00.00.00JAN 01, 2026", "1.0.");
        qv::trace::register_program(rec);
        char name[64] = "no-such-file.dat";
        int32_t access = static_cast<int32_t>(0x80000000u), share = 0, disposition = 3, flags = 128, tmpl = 0;
        qv::entry::QX_CREATEFILE(&rec, name, &access, &share, nullptr, &disposition, &flags, &tmpl, &handle);
        qv::entry::QX_GETLASTERROR(&rec, &code);
        // A refused connection on this thread: the socket module registers
        // here too, and its lines are this program's.
        char version[4] = {2, 2, 0x20, 0x20}, data[400] = {};
        int32_t rc = 0, af = 2, type = 1, proto = 6, sock = 0, namelen = 16;
        qv::entry::QX_WSASTARTUP(&rec, version, data, &rc);
        qv::entry::QX_SOCKET(&rec, &af, &type, &proto, &sock);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        qv::entry::QX_CONNECT(&rec, &sock, &sa, &namelen, &connected);
        qv::entry::QX_CLOSESOCKET(&rec, &sock, &rc);
        qv::entry::QX_WSACLEANUP(&rec, &rc);
        qv::wrap::reset_thread_state_for_testing();
    });
    other.join();
    ::close(holder);
    write_file(go, "");
    waiting.join();
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(code, 2) << "the other thread keeps its own failure";
    EXPECT_EQ(connected, -1);
    EXPECT_EQ(main.event(), qv::panel::kEventAppClose) << "the waiting call ends with its own event";

    std::vector<std::string> lines = log_lines(home_ / "Windows" / "EVENT.LOG");
    std::vector<std::string> second;
    for (const std::string& line : lines)
        if (line.substr(6, 8) == "SECOND  ") second.push_back(body(line).substr(9, 44));
    const std::vector<std::string> expected = {
        "QV_API  |" + padded("CreateFile", 35),
        "QV_API  |" + padded(">CreateFile           (Path/hFile)", 35),
        "QV_API  |" + padded(">CreateFile", 35),
        "QV_API  |" + padded("GetLastError", 35),
        "QV_API  |" + padded("GetLastError           (ErrorCode)", 35),
        "QV_WSA  |" + padded("WSAStartup", 35),
        "QV_WSA  |" + padded("WSAStartup (Desc/Status/LVer/HVer)", 35),
        "QV_WSA  |" + padded("socket", 35),
        "QV_WSA  |" + padded("socket  (AdrFam/Type/Proto/socket)", 35),
        "QV_WSA  |" + padded("connect", 35),
        "QV_WSA  |" + padded(">connect (Sock/Fam/Port/Addr/Name)", 35),
        "QV_WSA  |" + padded("WSAGetLastError      (DWERRORCODE)", 35),
        "QV_WSA  |" + padded("closesocket", 35),
        "QV_WSA  |" + padded("closesocket            (Socket/RC)", 35),
        "QV_WSA  |" + padded("WSACleanup", 35),
        "QV_WSA  |" + padded("WSACleanup                    (RC)", 35),
    };
    EXPECT_EQ(second, expected);
    // The waiting call's wrapper lines name the window manager alone (the
    // module's start names no caller).
    for (const std::string& line : lines) {
        if (line.substr(15, 8) == "QV_API  " && line.substr(6, 8) != "SECOND  " &&
            line.find("|Program started") == std::string::npos) {
            EXPECT_EQ(line.substr(6, 8), "QV_32L  ") << line;
        }
    }
}

// What a person types into a password field reaches the program and never
// the event log: at level 2 for every module, the message wrappers of the
// window manager's loop (GetMessage, PeekMessage, IsDialogMessage,
// DispatchMessage) show the key and character messages of a password edit
// with wParam 0, as the procedures' own lines do.
TEST_F(TracesBesideAWaitingPanel, KeysTypedIntoAPasswordFieldStayOutOfTheLog) {
    constexpr int32_t kTabStop = 0x00010000, kBorder = 0x00800000, kPassword = 0x0020;
    Panel main = main_panel();
    call(main, qv::panel::kActionDisplayReturn);
    PanelBuilder b("LOGIN", qv::panel::kPanelPopup);
    b.title({"Login"}).working_set(1).window(10, 10, 160, 60).fields(1);
    b.add_control({.type = qv::panel::kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder | kPassword, .value_length = 6, .format_kind = 'A'});
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 50});
    b.add_control({.type = qv::panel::kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 70, .y = 5,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel login{b.build()};
    script("text \"sx\"\nkey Tab\nkey space\n");
    call(login, qv::panel::kActionDisplay);
    ASSERT_EQ(login.event(), 50);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.items.panel4.data() + login.items.values[0]), 6),
              "sx    ") << "what was typed reaches the program";
    int typed = 0;
    for (const std::string& line : log_lines(home_ / "Windows" / "EVENT.LOG")) {
        // The characters' codes (s 73, x 78) and their keys' (S 53, X 58), in
        // hexadecimal and in decimal, in no line.
        for (const char* code : {"0073h", "0078h", "0053h", "0058h", "+0000000115", "+0000000120", "+0000000083",
                                 "+0000000088"})
            EXPECT_EQ(line.find(code), std::string::npos) << line;
        EXPECT_EQ(line.find("sx"), std::string::npos) << "no value of the password field: " << line;
        typed += line.find("WM_CHAR") != std::string::npos || line.find("WM_KEYDOWN") != std::string::npos;
    }
    EXPECT_GT(typed, 0) << "the key messages are traced, without their codes";
    call(login, qv::panel::kActionClose);
}

}  // namespace
}  // namespace qvtest
