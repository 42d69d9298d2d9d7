// A fixture that drives the panel call in this process: a private $QV_HOME,
// the window system, trace log and window manager reset, and an input-exhausted handler that records (the event
// loop then ends with WM_QUIT, as it would when the queue ends).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qvplat/message_box.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/front_door.h"
#include "runtime/trace/trace.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"
#include "tests/support/tempdir.h"

namespace qvtest {

struct Panel {
    BuiltPanel items;
    qv::panel::Panel1& control() { return items.control_record(); }
    int16_t event() { return control().event.get(); }
    // The window the cell's last call showed.
    win::HWND window() { return static_cast<win::HWND>(control().window.get()); }
};

// The resources of this program (its folder beside the executable), made for
// one test and removed after it.
struct OwnResource {
    std::filesystem::path folder;
    OwnResource(const std::string& type, const std::string& name, const std::string& bytes) {
        folder = std::filesystem::read_symlink("/proc/self/exe").string() + ".res";
        std::filesystem::create_directories(folder / type);
        write_file(folder / type / name, bytes);
    }
    ~OwnResource() { std::filesystem::remove_all(folder); }
};

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QV_HOME", home_.path().c_str(), 1);
        setenv("QV_HEADLESS", "1", 1);
        setenv("QV_32L", "1F", 1);
        unsetenv("QV");
        qvplat::reset_window_system_for_testing();
        qvplat::reset_scripted_user();
        qvplat::clear_message_box_journal();
        qv::trace::reset_for_testing();
        qv::wm::reset_for_testing();
        qvplat::set_input_exhausted_handler([this](const std::string& text) { exhausted_.push_back(text); });
    }
    void TearDown() override {
        qv::wm::reset_for_testing();
        qvplat::reset_window_system_for_testing();
    }

    static Panel main_panel() {
        PanelBuilder b("MAIN", qv::panel::kPanelMain);
        b.title({"Main"});
        return {b.build()};
    }
    // An MDI frame (DESK) and an editor panel (EDIT, one edit of ten
    // characters) shown in it as an MDI child window.
    static Panel desk_panel() {
        PanelBuilder d("DESK", qv::panel::kPanelMdiMain);
        d.title({"Desk"}).window(0, 0, 640, 480);
        return {d.build()};
    }
    static Panel editor_panel() {
        PanelBuilder e("EDIT", qv::panel::kPanelEditor);
        e.title({"Editor"}).working_set(1).window(10, 10, 120, 60).fields(1);
        e.add_control({.type = qv::panel::kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60,
                       .height = 12, .value_length = 10, .format_kind = 'A'});
        return {e.build()};
    }
    static PanelBuilder popup_builder(const std::string& name = "POP", int16_t set = 1) {
        PanelBuilder b(name, qv::panel::kPanelPopup);
        b.title({"Popup"}).working_set(set).window(10, 10, 120, 60);
        int button = b.add_menu({.use_mark = 'B', .level = 1, .event = 50});
        b.add_control({.type = qv::panel::kControlPushButton, .menu_number = static_cast<int16_t>(button), .x = 10,
                       .y = 10, .width = 40,
                       .height = 14},
                      {"OK"});
        return b;
    }

    void call(Panel& p, int16_t action) { call_panel(p.items, action); }

    // Shows one more window of `p`'s definition: with the cell's window
    // cleared, the call makes a new one beside those shown before.
    win::HWND show_another_window(Panel& p) {
        p.control().window.set(0);
        call(p, qv::panel::kActionDisplayReturn);
        return p.window();
    }
    // Closes one of the windows of `p`'s definition.
    void close_window(Panel& p, win::HWND window) {
        p.control().window.set(window);
        call(p, qv::panel::kActionClose);
    }

    void script(const std::string& lines) {
        std::filesystem::create_directories(home_ / "script");
        write_file(home_ / "script" / "input", lines);
        qvplat::reset_scripted_user();
    }

    // A fresh process state with MAIN and `popup` shown (Display/Return).
    void start_over_with(Panel& main, Panel& popup) {
        TearDown();
        SetUp();
        call(main, qv::panel::kActionDisplayReturn);
        call(popup, qv::panel::kActionDisplayReturn);
    }

    // The pending event a window procedure of `panel` would record.
    void pend(Panel& panel, int16_t event, int16_t type, int cell_number) {
        qv::wm::PendingEvent& p = global().pending;
        p.window.set(static_cast<uint32_t>(panel.control().window.get()));
        p.message.set(qv::wm::WM_USER_RETURN_EVENT);
        p.event.set(event);
        p.event_type.set(type);
        p.cell.set(static_cast<int16_t>(cell_number));
        p.working_set.set(panel.control().working_set.get());
    }

    bool logged(const std::string& piece) {
        for (const std::string& l : read_lines(home_ / "Windows" / "EVENT.LOG"))
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }

    static qv::wm::GlobalArea& global() { return qv::wm::window_table()->global; }
    static qv::wm::Cell& cell(int n) { return qv::wm::window_table()->cells[n - 1]; }

    TempDir home_;
    std::vector<std::string> exhausted_;
};

// The same at the display: the panels are real windows on a screen of
// 640x480 that a person (xdotool) answers; no trace log, whose start would
// ask the person at the display.
class ManagerAtDisplayTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        unsetenv("QV_HEADLESS");
        unsetenv("QV_32L");
        setenv("QV_SCREEN", "640x480", 1);
    }
};

}  // namespace qvtest
