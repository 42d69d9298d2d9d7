// Handed-over sessions through the tests' session server: qvdisplay connects
// to the server (through the byte-capturing relay), the server starts the
// cobc program with the connection inherited and "QV_SOCK:" last, and keeps
// the status connection. The main road encrypted ("T"); "2S" to a program
// that calls one panel in a loop (through QV32 or QV); qvdisplay killed while
// it shows a call.
#include <fstream>
#include <sstream>

#include "tests/display/display_fixture.h"
#include "tests/display/relay.h"
#include "tests/support/session_server.h"

namespace qvtest {
namespace {

const fs::path kExample = fs::path(QV_SOURCE_DIR) / "examples" / "orders";

struct HandedOver {
    RunResult application, display;
    std::string wire;
    std::vector<StatusSeen> statuses;  // after "2D"
};

// Runs `program` through `server` with qvdisplay as its display side.
// `drive` runs once the program has the connection (it may read status
// records and send commands; what it reads is kept in `seen`).
HandedOver run_handed_over(SessionServer& server, const fs::path& program, const fs::path& work,
                           const TempDir& app_home, const TempDir& display_home,
                           const std::function<void(SessionServer&, std::vector<StatusSeen>&)>& drive = {},
                           const std::vector<std::string>& display_before = {}) {
    HandedOver r;
    Relay relay(server.display_port());
    std::thread display([&] { r.display = run_display(display_home, relay.port(), {}, display_before); });
    if (server.accept_display() >= 0) {
        server.start_application({program.string()},
                                 {{"QV_HOME", app_home.path().string()}, {"QV_HEADLESS", "1"}, {"QV", "\x01"}}, work);
        if (drive) drive(server, r.statuses);
        r.application = server.wait_application();
        for (auto s = server.next_status(500); s; s = server.next_status(500)) r.statuses.push_back(*s);
    }
    server.close_status();
    display.join();
    relay.join();
    r.wire = relay.captured();
    return r;
}

// Reads status records until a report names `panel` (8 characters).
bool wait_for_report(SessionServer& server, std::vector<StatusSeen>& seen, const std::string& panel) {
    for (auto s = server.next_status(); s; s = server.next_status()) {
        seen.push_back(*s);
        if (s->bytes[0] == '1' && s->subject() == panel) return true;
    }
    return false;
}

bool any_kind(const std::vector<StatusSeen>& seen, const std::string& kind) {
    return std::any_of(seen.begin(), seen.end(), [&](const StatusSeen& s) { return s.kind() == kind; });
}

// The events the program printed, in order.
std::vector<int> events_printed(const std::string& out) {
    std::vector<int> events;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("EVENT ", 0) == 0) events.push_back(std::stoi(line.substr(6)));
    return events;
}

TEST(HandedOver, TheMainRoadProgramInAnEncryptedSession) {
    TempDir work, app_home, display_home;
    write_orders_panels(work / "panels.bin");
    fs::path program = build_cobol(work.path(), "orders", read_file(kExample / "orders.cob"), {"qv32"});
    ASSERT_FALSE(program.empty());
    write_script(display_home, read_file(kExample / "input"));
    SessionServer server(true);
    HandedOver r = run_handed_over(server, program, work.path(), app_home, display_home);
    EXPECT_EQ(r.application.exit_code, 0) << r.application.err;
    EXPECT_NE(r.application.out.find("EVENT    50"), std::string::npos) << r.application.out;
    EXPECT_NE(r.application.out.find("ORDER 4711"), std::string::npos) << r.application.out;
    EXPECT_EQ(r.display.exit_code, 0) << r.display.err;
    EXPECT_TRUE(fs::exists(display_home / "snapshots" / "order.png"));
    // The key exchange travelled plain, the panels encrypted: the typed
    // number and the panels' names are nowhere on the wire.
    EXPECT_NE(r.wire.find("KP"), std::string::npos);
    EXPECT_EQ(r.wire.find("4711"), std::string::npos);
    EXPECT_EQ(r.wire.find("ORDER"), std::string::npos);
    ASSERT_TRUE(server.hello().has_value());
    EXPECT_EQ(server.hello()->kind(), "2D");
    EXPECT_TRUE(any_kind(r.statuses, "0I") || any_kind(r.statuses, "0A"));
}

// MAIN, then ORDER shown again and again through QV32, each event printed.
std::string loop_program() {
    return orders_program_with(R"(           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM 8 TIMES
               MOVE 0 TO ORDER-ACTION
               CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
               MOVE ORDER-EVENT TO SHOWN-EVENT
               DISPLAY "EVENT " SHOWN-EVENT
           END-PERFORM
           DISPLAY "LOOP ENDED"
           STOP RUN.
)");
}

// A program in the loop, and how its run ends after the shutdown command.
struct ShutdownCase {
    const char* entry;
    std::vector<int> events;  // printed
    int exit_code;
    bool exit_handlers;       // "RUN ENDED" from the program's exit handler
};

// QV32 answers the loop until the run time ends the process itself; QV ends
// the run on -8010 as STOP RUN does (QV is not exported: the program links
// the static run time).
class ShutdownLoop : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(ShutdownLoop, AShutdownCommandAnswersTheLoopUntilTheProcessEnds) {
    const ShutdownCase& c = GetParam();
    TempDir work, app_home, display_home;
    write_orders_panels(work / "panels.bin");
    fs::path program = std::string(c.entry) == "QV32" ? build_cobol(work.path(), "orderloop", loop_program(), {"qv32"})
                                                      : binary_dir() / "qv_alias_loop";
    ASSERT_FALSE(program.empty());
    // The display user leaves the popup standing until the test lets go.
    const fs::path release = work / "release";
    write_script(display_home, "waitfile " + release.string() + "\nclick \"OK\"\n");
    SessionServer server(false);
    HandedOver r = run_handed_over(server, program, work.path(), app_home, display_home,
                                   [&](SessionServer& s, std::vector<StatusSeen>& seen) {
                                       if (wait_for_report(s, seen, "ORDER   ")) s.command('S');
                                       s.wait_application();
                                       std::ofstream(release.string()) << "go";
                                   });
    EXPECT_EQ(r.application.exit_code, c.exit_code) << r.application.out << r.application.err;
    EXPECT_EQ(events_printed(r.application.out), c.events) << r.application.out;
    EXPECT_EQ(r.application.out.find("LOOP ENDED"), std::string::npos);
    EXPECT_EQ(r.application.out.find("RUN ENDED") != std::string::npos, c.exit_handlers) << r.application.out;
    EXPECT_EQ(r.display.exit_code, 0) << r.display.err;
}

INSTANTIATE_TEST_SUITE_P(HandedOver, ShutdownLoop,
                         ::testing::Values(ShutdownCase{"QV32", {8010, 8010, 8010, -8010}, 111, false},
                                           ShutdownCase{"QV", {8010, 8010, 8010}, 0, true}),
                         [](const auto& info) { return std::string(info.param.entry); });

TEST(HandedOver, AKilledDisplayEndsTheCallAndTheSession) {
    TempDir work, app_home, display_home;
    write_orders_panels(work / "panels.bin");
    fs::path program = build_cobol(work.path(), "orderloop", loop_program(), {"qv32"});
    ASSERT_FALSE(program.empty());
    // The display user never answers; the display is killed once it reports
    // ORDER shown (the shell around it kills it when the file "kill" appears).
    write_script(display_home, "waitfile " + (work / "never").string() + "\n");
    const fs::path kill = work / "kill";
    SessionServer server(false);
    HandedOver r = run_handed_over(
        server, program, work.path(), app_home, display_home,
        [&](SessionServer& s, std::vector<StatusSeen>& seen) {
            if (wait_for_report(s, seen, "ORDER   ")) std::ofstream(kill.string()) << "go";
        },
        {"/bin/sh", "-c", "\"$@\" & shown=$!; until [ -e \"$0\" ]; do sleep 0.05; done; kill -KILL $shown; wait $shown",
         kill.string()});
    EXPECT_EQ(r.display.exit_code, 128 + 9) << r.display.err;
    EXPECT_EQ(r.application.exit_code, 111) << r.application.out << r.application.err;
    // The waiting call came back as it went out; then the shutdown answers.
    EXPECT_EQ(events_printed(r.application.out), (std::vector<int>{0, 8010, 8010, 8010, -8010}))
        << r.application.out;
    // The connection was taken over by its handle: the session end is "2c".
    EXPECT_TRUE(any_kind(r.statuses, "2c"));
}

}  // namespace
}  // namespace qvtest
