// qvdisplay in its own process: against a cobc program on loopback, and in
// sessions handed over through the tests' session server.

#include <fstream>
#include <sstream>

#include "tests/display/display_fixture.h"
#include "tests/display/relay.h"
#include "tests/support/panel_builder.h"
#include "tests/support/session_server.h"

// Two processes on loopback: a cobc program as the application side (listen
// mode, "QV_PORT:") and qvdisplay with its scripted user as the display
// side, joined through a relay that keeps the bytes of the wire. The main
// road (examples/orders) prints what it prints locally while its panels are
// shown by the display side; a forwarded message box is answered by the
// display user; a panel's image is fetched from the application side.
namespace qvtest {
namespace {

const fs::path kExample = fs::path(QV_SOURCE_DIR) / "examples" / "orders";

size_t count_with(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

// The outcome of one remote run: the application's and qvdisplay's results
// and the bytes of the wire.
struct RemoteRun {
    RunResult application, display;
    std::string wire;
};

// Starts `program` with "QV_PORT:<port>" last (its own $QV_HOME), and
// qvdisplay with `display_home` connected to it through the relay.
RemoteRun run_remote(const fs::path& program, const fs::path& work, const TempDir& app_home,
                     const TempDir& display_home, const std::vector<std::string>& display_args = {}) {
    RemoteRun r;
    uint16_t port = free_listen_port();
    Relay relay(port);
    std::thread application([&] {
        r.application = run({program.string(), "QV_PORT:" + std::to_string(port)},
                            {{"QV_HOME", app_home.path().string()}, {"QV_HEADLESS", "1"}, {"QV", "\x01"}}, work);
    });
    r.display = run_display(display_home, relay.port(), display_args);
    application.join();
    relay.join();
    r.wire = relay.captured();
    return r;
}

TEST(TwoProcesses, TheMainRoadProgramRunsWithItsPanelsOnTheDisplaySide) {
    TempDir work, local_home, app_home, display_home;
    write_orders_panels(work / "panels.bin");
    fs::path program = build_cobol(work.path(), "orders", read_file(kExample / "orders.cob"), {"qv32"});
    ASSERT_FALSE(program.empty());
    const std::string script = read_file(kExample / "input");

    // The same program and script in a local session, for what it prints.
    write_script(local_home, script);
    RunResult local = run({program.string()}, {{"QV_HOME", local_home.path().string()}, {"QV_HEADLESS", "1"}}, work.path());
    ASSERT_EQ(local.exit_code, 0) << local.err;

    write_script(display_home, script);
    RemoteRun r = run_remote(program, work.path(), app_home, display_home);
    EXPECT_EQ(r.application.exit_code, 0) << r.application.err;
    EXPECT_EQ(r.application.out, local.out);
    EXPECT_NE(r.application.out.find("ORDER 4711"), std::string::npos) << r.application.out;
    EXPECT_EQ(r.display.exit_code, 0) << r.display.err;
    // The panels were shown on the display side only.
    std::vector<std::string> shown = read_lines(display_home / "journal" / "ui.log");
    EXPECT_GE(count_with(shown, "\tOrder\t"), 1u);
    EXPECT_GE(count_with(shown, "text \"4711\""), 1u);
    EXPECT_FALSE(fs::exists(app_home / "journal" / "ui.log") &&
                 count_with(read_lines(app_home / "journal" / "ui.log"), "\tOrder\t") > 0);
    ASSERT_TRUE(fs::exists(display_home / "snapshots" / "order.png"));
    EXPECT_NE(read_file(display_home / "snapshots" / "before.png"), read_file(display_home / "snapshots" / "order.png"));
    // A plain session carries the typed number as it is.
    EXPECT_NE(r.wire.find("4711"), std::string::npos);
}

// MAIN, then a message box through QVWAPI, then the second panel (one
// showing the picture its Panel-4 names), then both closed.
std::string box_and_picture_program() {
    const std::string box = R"(       COPY QVAPICB.
       01  BOX.
           05 BOX-ANSWER             PIC S9(4) COMP-5.
           05 BOX-CAPTION            PIC X(200).
           05 BOX-LINE-1             PIC X(200).
           05 BOX-LINE-2             PIC X(200).
           05 BOX-LINE-3             PIC X(200).
           05 BOX-LINE-4             PIC X(200).
           05 BOX-BUTTONS            PIC S9(4) COMP-5.
           05 BOX-ICON               PIC S9(4) COMP-5.
           05 BOX-DEFAULT            PIC S9(4) COMP-5.
           05 BOX-MODALITY           PIC S9(4) COMP-5.
           05 BOX-OWNER              PIC S9(9) COMP-5.
           05 FILLER                 PIC X(10).
       01  UNUSED                    PIC X(4).
)";
    return orders_program_with(R"(           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE SPACES TO BOX-CAPTION BOX-LINE-1 BOX-LINE-2
               BOX-LINE-3 BOX-LINE-4
           MOVE "Orders" TO BOX-CAPTION
           MOVE "Print the order?" TO BOX-LINE-1
           MOVE 0 TO BOX-ANSWER BOX-DEFAULT BOX-MODALITY BOX-OWNER
           MOVE 4 TO BOX-BUTTONS
           MOVE 2 TO BOX-ICON
           MOVE 80 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK BOX UNUSED
               UNUSED UNUSED UNUSED UNUSED
           MOVE BOX-ANSWER TO SHOWN-EVENT
           DISPLAY "BOX " SHOWN-EVENT
           MOVE 1 TO ORDER-ACTION
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE ORDER-EVENT TO SHOWN-EVENT
           DISPLAY "PICS " SHOWN-EVENT
           MOVE 2 TO ORDER-ACTION
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           DISPLAY "DONE"
           STOP RUN.
)",
                               box);
}

TEST(TwoProcesses, AForwardedMessageBoxAndAPanelsPictureReachTheDisplaySide) {
    TempDir work, app_home, display_home;
    // MAIN of the main road, then PICS: one image control naming a picture of the application's machine.
    const std::string picture = (work / "logo.png").string();
    write_file(picture, "the logo's bytes");
    PanelBuilder pics("PICS", qv::panel::kPanelPopup);
    pics.title({"Pictures"}).working_set(1).window(10, 10, 120, 60).fields(1);
    pics.add_control({.type = qv::panel::kControlImage, .field_number = 1, .x = 5, .y = 5, .width = 40,
                      .height = 30, .value_length = 200});
    BuiltPanel built = pics.build();
    std::memcpy(built.panel4.data() + built.values[0], picture.data(), picture.size());
    write_orders_panels(work / "orders.bin");
    write_panel_records(work / "pics.bin", built);
    write_file(work / "panels.bin", read_file(work / "orders.bin").substr(0, 4 * kOrdersRecordSize) +
                                        read_file(work / "pics.bin"));
    fs::path program = build_cobol(work.path(), "remotebox", box_and_picture_program(), {"qv32"});
    ASSERT_FALSE(program.empty());

    write_script(display_home, "", "YES\n");
    RemoteRun r = run_remote(program, work.path(), app_home, display_home);
    EXPECT_EQ(r.application.exit_code, 0) << r.application.err;
    EXPECT_NE(r.application.out.find("BOX     8"), std::string::npos) << r.application.out;
    EXPECT_NE(r.application.out.find("DONE"), std::string::npos) << r.application.out;
    EXPECT_EQ(r.display.exit_code, 0) << r.display.err;
    // The box was the display user's, answered by the display's script.
    std::vector<std::string> boxes = read_lines(display_home / "journal" / "messagebox.log");
    EXPECT_EQ(count_with(boxes, "Print the order?"), 1u);
    EXPECT_FALSE(fs::exists(app_home / "journal" / "messagebox.log"));
    // The picture came over the session into the display user's cache.
    std::vector<fs::path> copies;
    for (const auto& e : fs::recursive_directory_iterator(display_home.path()))
        if (e.path().filename() == "logo.png") copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), "the logo's bytes");
    EXPECT_NE(r.wire.find("FI"), std::string::npos);
}

}  // namespace
}  // namespace qvtest

// Handed-over sessions through the tests' session server: qvdisplay connects
// to the server (through the byte-capturing relay), the server starts the
// cobc program with the connection inherited and "QV_SOCK:" last, and keeps
// the status connection. The main road encrypted ("T"); "2S" to a program
// that calls one panel in a loop (through QV32 or QV); qvdisplay killed while
// it shows a call.
namespace qvtest {
namespace {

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
