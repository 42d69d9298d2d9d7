// Two processes on loopback: a cobc program as the application side (listen
// mode, "QV_PORT:") and qvdisplay with its scripted user as the display
// side, joined through a relay that keeps the bytes of the wire. The main
// road (examples/orders) prints what it prints locally while its panels are
// shown by the display side; a forwarded message box is answered by the
// display user; a panel's image is fetched from the application side.
#include "tests/display/display_fixture.h"
#include "tests/display/relay.h"
#include "tests/support/panel_builder.h"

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
