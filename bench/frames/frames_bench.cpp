// The frames' own cost (tracing off), side by side with the window system
// alone:
//  - 1,000,000 messages to the MDI frame QV_01P (handled ones and default
//    ones), against DefFrameProc called directly with the same messages
//    (target: at most 2 times);
//  - 2,000 scroll requests to the base window QV_03P holding a Base panel of
//    300 controls, against ScrollWindow and UpdateWindow called directly
//    (target: at most 1.3 times).
//
//   build/bin/frames_bench
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/support/side_by_side.h"
#include "qvplat/controls.h"
#include "qvplat/environment.h"
#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "runtime/frames/frame.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kScrolls = 2000;
constexpr int kRounds = 5;

// Keeps a built panel together with the record its calls fill in. window() reads the handle from
// that record, so it is of use only after a display call.
struct Panel {
    qvtest::BuiltPanel items;
    void call(int16_t action) { qvtest::call_panel(items, action); }
    win::HWND window() { return static_cast<win::HWND>(items.control_record().window.get()); }
};

// Must be constructed before any panel is built or displayed, because it sets the environment they
// run in.
struct Home {
    Home() {
        path = std::filesystem::temp_directory_path() / ("qvframesbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        qvplat::set_env("QV_HOME", path.string());
        qvplat::set_env("QV_HEADLESS", "1");
        // Clears settings inherited from the shell, so they cannot change what is measured.
        for (const char* name : {"QV", "QV_32L", "QV_01P00", "QV_03P00"}) qvplat::unset_env(name);
        // Installs an empty handler, so running out of scripted input has no effect of its own
        // here.
        qvplat::set_input_exhausted_handler([](const std::string&) {});
    }
    ~Home() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Handled by the frame (WM_ACTIVATEAPP, WM_SIZE) and left to default processing.
constexpr win::UINT kMessagesMix[] = {win::WM_ACTIVATEAPP, win::WM_NULL, win::WM_GETTEXTLENGTH, win::WM_SETFOCUS};

// Displays an MDI panel, then sends one message sequence down both paths. The frame and client
// handles are read after the display call, since that is when the windows exist.
double frame_messages() {
    qvtest::PanelBuilder b("DESK", qv::panel::kPanelMdiMain);
    b.title({"Desk"});
    Panel desk{b.build()};
    desk.call(qv::panel::kActionDisplayReturn);
    win::HWND frame = desk.window();
    win::HWND client = qv::wm::window_table()->global.mdi_client.get();
    win::LPARAM size = 400 | (300 << 16);
    // One lambda serves both sides, so the loop, the choice of message and the flag test cost each
    // the same and only the called procedure differs.
    auto run = [&](bool through_frame) {
        for (int i = 0; i < kMessages; ++i) {
            // i & 3 walks the four entries in turn, so a run sends each of them 250,000 times.
            win::UINT message = kMessagesMix[i & 3];
            // For WM_ACTIVATEAPP, 1 means the application is being activated; the other messages
            // take 0.
            win::WPARAM wparam = message == win::WM_ACTIVATEAPP ? 1 : 0;
            win::LPARAM lparam = message == win::WM_SIZE ? size : 0;
            if (through_frame)
                qv::frames::mdi_frame_procedure(frame, message, wparam, lparam);
            else
                win::DefFrameProcA(frame, client, message, wparam, lparam);
        }
    };
    double ratio = qv::bench::print_side_by_side(
        "QV_01P", [&] { run(true); }, "DefFrameProc", [&] { run(false); }, kRounds, 2.0);
    // Closed before the next measurement, which displays a main panel of its own.
    desk.call(qv::panel::kActionClose);
    return ratio;
}

// The main panel is displayed before the base panel and closed after it, so the base panel has a
// main window for its whole life.
double base_scrolls() {
    qvtest::PanelBuilder m("MAIN", qv::panel::kPanelMain);
    m.title({"Main"}).window(0, 0, 500, 350);
    Panel main{m.build()};
    main.call(qv::panel::kActionDisplayReturn);
    qvtest::PanelBuilder b("BASE", qv::panel::kPanelBase);
    b.title({"Base"}).working_set(1);
    // Lays the controls out ten to a row in 30 rows. The last, i = 299, lands at x = 4 + 9 * 64 =
    // 580 and y = 4 + 29 * 16 = 468.
    for (int i = 0; i < 300; ++i)
        b.add_control({.type = qv::panel::kControlEdit, .x = 4 + (i % 10) * 64, .y = 4 + (i / 10) * 16, .width = 60,
                       .height = 12, .value_length = 8});
    Panel base{b.build()};
    base.call(qv::panel::kActionDisplayReturn);
    win::HWND scroller = qv::wm::window_table()->global.base_window.get();
    auto run = [&](bool through_frame) {
        for (int i = 0; i < kScrolls; ++i) {
            // Even steps go down and odd ones up, so the 1,000 pairs cancel out and a run does not
            // drift to the end of the scroll range. As WM_VSCROLL codes, 1 is a line down and 0 a
            // line up.
            bool down = (i & 1) == 0;
            if (through_frame) {
                win::SendMessageA(scroller, win::WM_VSCROLL, down ? 1 : 0, 0);
            } else {
                win::ScrollWindow(scroller, 0, down ? -1 : 1, nullptr, nullptr);
                // Paints the strip uncovered by the scroll at once. Otherwise the exposed areas
                // would gather into one later paint and the baseline would look too cheap.
                win::UpdateWindow(scroller);
            }
        }
    };
    double ratio = qv::bench::print_side_by_side(
        "QV_03P scroll", [&] { run(true); }, "ScrollWindow+UpdateWindow", [&] { run(false); }, kRounds, 1.3);
    base.call(qv::panel::kActionClose);
    main.call(qv::panel::kActionClose);
    return ratio;
}

}  // namespace

int main() {
    // Declared first, so its directory is removed only after both measurements are over. The exit
    // status does not depend on the ratios.
    Home home;
    frame_messages();
    base_scrolls();
    return 0;
}
