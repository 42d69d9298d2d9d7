// The main window's messages one by one, sent to the window of a shown MAIN
// panel: the events it records, what it answers, what it hands on to the
// Base panel's window, and the saved state it writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "tests/manager/manager_fixture.h"

namespace qvtest {
namespace {

using namespace qv::panel;
using qv::wm::GlobalArea;

// The messages a window got, recorded by a procedure put in front of its own.
struct Received {
    std::vector<std::array<uint32_t, 3>> messages;  // message, wParam, lParam
    win::WNDPROC previous = 0;
};
Received& received() {
    static Received r;
    return r;
}
win::LRESULT record_received(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    received().messages.push_back({message, static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam)});
    return win::CallWindowProcA(received().previous, window, message, wparam, lparam);
}

class MainWindowTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        PanelBuilder b("MAIN", kPanelMain);
        b.title({"Main"}).window(50, 40, 500, 350).max_size(700, 500);
        main_ = Panel{b.build()};
        call(main_, kActionDisplayReturn);
        window_ = main_.window();
        ASSERT_NE(window_, 0u);
        clear_pending();
    }
    void TearDown() override {
        call(main_, kActionClose);
        ManagerTest::TearDown();
    }
    void clear_pending() { std::memset(&global().pending, 0, sizeof global().pending); }
    win::LRESULT send(win::UINT message, win::WPARAM wparam, win::LPARAM lparam = 0) {
        return win::SendMessageA(window_, message, wparam, lparam);
    }
    // A window standing for the Base panel's window, recording what it gets.
    win::HWND recording_base_panel_window() {
        win::HWND w = win::CreateWindowExA(0, "Static", "", win::WS_CHILD, 0, 0, 10, 10, window_, 77, 0, nullptr);
        received() = Received{};
        received().previous = static_cast<win::WNDPROC>(
            win::SetWindowLongA(w, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(&record_received))));
        global().base_panel_window.set(w);
        return w;
    }
    Panel main_;
    win::HWND window_ = 0;
};

TEST_F(MainWindowTest, MenuCommandsRecordTheirEventsOverwritingAPendingOne) {
    struct Case {
        int command;
        int16_t event;  // 0: nothing recorded
    };
    const Case cases[] = {
        {10005, 5},   {10000, 10000}, {8010, kEventAppClose}, {9027, 0},     {9028, 0}, {9029, 0}, {9030, 0},
        {19027, 9027}, {19030, 9030},  {10001, 1},             {40000, -25536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        pend(main_, 1234, 6, 5);
        cell(1).returned_mark.set("C");
        win::LRESULT result = send(win::WM_COMMAND, static_cast<uint16_t>(c.command));
        const qv::wm::PendingEvent& p = global().pending;
        if (c.event == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(p.event.get(), 1234) << "no event";
            EXPECT_EQ(cell(1).returned_mark.bytes[0], 'C');
            continue;
        }
        EXPECT_EQ(p.message.get(), qv::wm::WM_USER_RETURN_EVENT);
        EXPECT_EQ(p.window.get(), window_);
        EXPECT_EQ(p.event.get(), c.event) << "the pending event is overwritten";
        EXPECT_EQ(p.event_type.get(), qv::wm::kTypeMenu);
        EXPECT_EQ(p.cell.get(), 1);
        EXPECT_EQ(p.working_set.get(), cell(1).working_set.get());
        EXPECT_EQ(cell(1).returned_mark.bytes[0], ' ');
        EXPECT_EQ(global().last_event_help.view(), "0000");
    }
}

TEST_F(MainWindowTest, AMenuCommandFirstHandsTheFocusedEditsTextToItsPanel) {
    win::HWND panel = recording_base_panel_window();
    global().edited_panel_window.set(panel);
    global().edited_control.set(0x4321);
    global().edited_control_id.set(103);
    send(win::WM_COMMAND, 10007);
    ASSERT_EQ(received().messages.size(), 2u);
    EXPECT_EQ(received().messages[0], (std::array<uint32_t, 3>{win::WM_COMMAND, 103u | 513u << 16, 0x4321u}));
    EXPECT_EQ(received().messages[1], (std::array<uint32_t, 3>{qv::wm::WM_USER_MAIN_MENU_EV, 0, 0}));
    EXPECT_EQ(global().pending.event.get(), 7);
    global().edited_panel_window.set(0);
    global().edited_control_id.set(0);
}

TEST_F(MainWindowTest, CloseHelpAndChildDestroyedEventsWithTheirTypes) {
    EXPECT_EQ(send(win::WM_SYSCOMMAND, win::SC_CLOSE | 0x2), 0);
    EXPECT_EQ(global().pending.event.get(), kEventAppClose);
    EXPECT_EQ(global().pending.event_type.get(), qv::wm::kTypeMenu);
    EXPECT_TRUE(win::IsWindow(window_));

    clear_pending();
    global().help_type.set(std::string_view("\0\0\0", 3));
    send(win::WM_HELP, 0);
    EXPECT_EQ(global().pending.message.get(), 0u) << "no help type: default processing";
    global().help_type.set("   ");
    send(win::WM_HELP, 0);
    EXPECT_EQ(global().pending.event.get(), kEventHelpKey) << "three blanks are a help type";
    EXPECT_EQ(global().pending.event_type.get(), qv::wm::kTypeInternal);

    clear_pending();
    main_.control().event.set(77);
    send(win::WM_PARENTNOTIFY, win::WM_DESTROY);
    EXPECT_EQ(main_.control().event.get(), kEventNull);
    EXPECT_EQ(global().pending.event.get(), kEventFocus);
    EXPECT_EQ(global().pending.event_type.get(), qv::wm::kTypeInternal);
    clear_pending();
    send(win::WM_PARENTNOTIFY, win::WM_CREATE);
    EXPECT_EQ(global().pending.message.get(), 0u);
}

TEST_F(MainWindowTest, AReturnEventMessageIsReportedAndDropsTheNextFocusEvent) {
    qvplat::clear_message_box_journal();
    send(qv::wm::WM_USER_RETURN_EVENT, 0, 0);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    // The program's 8-character trace name: QV_02P and its nesting count.
    const std::string caption = "QV32 detected a (Nonfatal) Internal Error in program QV_02P";
    EXPECT_EQ(boxes[0].caption.substr(0, caption.size()), caption);
    EXPECT_EQ(boxes[0].caption.size(), caption.size() + 2);
    EXPECT_EQ(boxes[0].text, "A WM_USER_RETURN_EVENT message was detected.\rThe active window is:  MAIN, set +0000.\r\r"
                             "Please contact the application developer with details.");
    EXPECT_EQ(boxes[0].style, win::MB_OK | win::MB_ICONEXCLAMATION);
    EXPECT_EQ(cell(1).returned_mark.bytes[0], 'C');
    send(win::WM_PARENTNOTIFY, win::WM_DESTROY);
    EXPECT_EQ(global().pending.message.get(), 0u) << "the focus event is dropped";
    EXPECT_EQ(cell(1).returned_mark.bytes[0], ' ');
    send(win::WM_PARENTNOTIFY, win::WM_DESTROY);
    EXPECT_EQ(global().pending.event.get(), kEventFocus);
}

TEST_F(MainWindowTest, EnquiriesAnswerWithTheClientAreaAndTheHandleForItsOwnAtom) {
    GlobalArea& g = global();
    win::RECT client{};
    win::GetClientRect(window_, &client);
    win::RECT r{};
    EXPECT_EQ(send(qv::wm::WM_USER_GETCLIENTREC, 0, reinterpret_cast<win::LPARAM>(&r)), 0);
    EXPECT_EQ(r.top.get(), g.toolbar_height.get());
    EXPECT_EQ(r.right.get(), client.right.get());
    EXPECT_EQ(r.bottom.get(), client.bottom.get() - (g.toolbar_height.get() + 1 + g.status_bar_height.get()));

    g.atom.set(0xC012);
    EXPECT_EQ(static_cast<win::HWND>(send(qv::wm::WM_USER_GETMUTEXHWND, 0, 0xC012)), window_);
    EXPECT_EQ(send(qv::wm::WM_USER_GETMUTEXHWND, 0, 0xC013), 0);
    EXPECT_EQ(send(win::WM_MOUSEACTIVATE, window_, 0), 1);
}

TEST_F(MainWindowTest, SizeMoveAndTheMaximumTrackingSize) {
    GlobalArea& g = global();
    qv::wm::Cell& c = cell(1);
    int32_t bar = g.status_bar_height.get();
    ASSERT_GT(bar, 0);
    send(win::WM_SIZE, 0, 400 | 300 << 16);
    EXPECT_EQ(c.client_width.get(), 400);
    EXPECT_EQ(c.client_height.get(), 300 - bar);
    win::RECT base{};
    win::GetWindowRect(g.base_window.get(), &base);
    win::POINT origin{};
    win::ClientToScreen(window_, &origin);
    EXPECT_EQ(base.left.get() - origin.x.get(), 0);
    EXPECT_EQ(base.top.get() - origin.y.get(), 1) << "one pixel below the client area's top";
    EXPECT_EQ(base.right.get() - base.left.get(), 400);
    EXPECT_EQ(base.bottom.get() - base.top.get(), 300 - bar);

    win::MoveWindow(window_, 123, 45, 500, 350, 1);
    win::RECT now{};
    win::GetWindowRect(window_, &now);
    EXPECT_EQ(main_.control().window_x.get(), now.left.get());
    EXPECT_EQ(main_.control().window_y.get(), now.top.get());
    EXPECT_EQ(c.window_x.get(), now.left.get());

    g.base_panel_width.set(5000);
    g.base_panel_height.set(10);
    win::MINMAXINFO info{};
    send(win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x.get(), 700);
    EXPECT_EQ(info.ptMaxTrackSize.y.get(),
              500 + bar + 1 + g.metrics.menu_height.get() + g.metrics.hscroll_height.get())
        << "a menu, and a client narrower than the Base panel";
    win::ShowWindow(window_, win::SW_SHOWMAXIMIZED);
    win::MINMAXINFO untouched{};
    send(win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&untouched));
    EXPECT_EQ(untouched.ptMaxTrackSize.x.get(), 0) << "maximized: nothing changed";
    win::ShowWindow(window_, win::SW_RESTORE);
}

TEST_F(MainWindowTest, KeysAndActivationGoOnToTheBasePanelWindowAndTheActivityFlagFollows) {
    recording_base_panel_window();
    send(win::WM_SYSKEYDOWN, 0x46, 0x20210001);
    send(win::WM_ACTIVATE, 0, 0);
    send(win::WM_ACTIVATE, 1, 5);
    send(win::WM_NCACTIVATE, 0, 9);
    std::vector<std::array<uint32_t, 3>> expected = {
        {win::WM_KEYDOWN, 0x46, 0x20210001}, {win::WM_ACTIVATE, 1, 5}, {win::WM_NCACTIVATE, 0, 9}};
    std::vector<std::array<uint32_t, 3>> got;
    for (const auto& m : received().messages)
        if (m[0] == win::WM_KEYDOWN || m[0] == win::WM_ACTIVATE || m[0] == win::WM_NCACTIVATE) got.push_back(m);
    EXPECT_EQ(got, expected);
    global().base_panel_window.set(0);

    send(win::WM_ACTIVATEAPP, 0);
    EXPECT_EQ(global().activity.bytes[0], 'I');
    win::HWND other = win::CreateWindowExA(0, "Static", "Other", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0, 50, 50,
                                           0, 0, 0, nullptr);
    win::SetActiveWindow(window_);
    global().deactivated_window.set(other);
    send(win::WM_ACTIVATEAPP, 1);
    EXPECT_EQ(global().activity.bytes[0], 'A');
    EXPECT_EQ(win::GetActiveWindow(), other) << "the window that lost the activation gets it back";
    global().deactivated_window.set(0);
    win::DestroyWindow(other);
}

TEST_F(MainWindowTest, PanelUpdateMovesTheWindowToPanelOnesPositionAndMenuUpdateKeepsTheDefaultMenu) {
    win::RECT before{};
    win::GetWindowRect(window_, &before);
    main_.control().window_x.set(200);
    main_.control().window_y.set(150);
    send(qv::wm::WM_USER_PANEL_UPDATE, 0);
    win::RECT after{};
    win::GetWindowRect(window_, &after);
    EXPECT_EQ(after.left.get(), 200);
    EXPECT_EQ(after.top.get(), 150);
    EXPECT_EQ(after.right.get() - after.left.get(), before.right.get() - before.left.get()) << "same size";
    EXPECT_EQ(cell(1).window_x.get(), 200) << "the move was recorded";

    win::HMENU menu = win::GetMenu(window_);
    EXPECT_EQ(send(qv::wm::WM_USER_MENU_UPDATE, 0), 0);
    EXPECT_EQ(win::GetMenu(window_), menu) << "no menu entries: the default menu stays";
}

TEST_F(MainWindowTest, TooltipTextsOfTheMainWindow) {
    for (auto [id, text] : {std::pair{1u, "Open My Stuff"}, std::pair{2u, "New Stuff"}}) {
        win::NMTTDISPINFO info{};
        info.hdr.idFrom.set(id);
        info.hdr.code.set(win::TTN_NEEDTEXT);
        send(win::WM_NOTIFY, id, reinterpret_cast<win::LPARAM>(&info));
        EXPECT_STREQ(info.szText, text);
    }
}

// The saved state of a MAIN panel that asks for it, under the key of the
// application "Acme" "Orders".
class MainWindowStateTest : public ManagerTest {
protected:
    static Panel make(const char* name) {
        PanelBuilder b(name, kPanelMain);
        b.title({"Main"}).window(50, 40, 500, 350).flags(kFlagSavePlacement).max_size(700, 500);
        Panel p{b.build()};
        auto& p4 = *reinterpret_cast<Panel4*>(p.items.panel4.data());
        p4.registry_name1.set("Acme");
        p4.registry_name2.set("Orders");
        return p;
    }
};

// A name with an inner blank: the value is named after the whole name
// without its trailing blanks.
TEST_F(MainWindowStateTest, TheValueIsNamedAfterThePanelWithoutTrailingBlanks) {
    auto read = [](const char* name, unsigned char* value, uint32_t& length) {
        uint32_t key = 0;
        if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0, 1, &key) != 0)
            return false;
        uint32_t type = 0;
        bool found = win::RegQueryValueExA(key, name, nullptr, &type, value, &length) == 0;
        win::RegCloseKey(key);
        return found;
    };
    Panel main = make("MY MAIN");
    call(main, kActionDisplayReturn);
    win::MoveWindow(main.window(), 120, 90, 400, 300, 1);
    call(main, kActionClose);
    unsigned char value[64];
    uint32_t length = sizeof value;
    ASSERT_TRUE(read("MY MAIN", value, length));
    EXPECT_EQ(length, 52u);
    length = sizeof value;
    EXPECT_FALSE(read("MY", value, length));
}

// A stored maximum only raises the panel's; the stored placement comes back
// with SW_RESTORE and the window is shown with the stored show command. A
// deferred main window that was never shown saves nothing.
TEST_F(MainWindowStateTest, TheRestoredStateRaisesTheMaximumAndADeferredWindowSavesNothing) {
    unsigned char value[52] = {};
    auto& stored = *reinterpret_cast<win::WINDOWPLACEMENT*>(value);
    stored.length.set(44);
    stored.showCmd.set(win::SW_SHOWMAXIMIZED);
    stored.rcNormalPosition.left.set(100);
    stored.rcNormalPosition.top.set(80);
    stored.rcNormalPosition.right.set(500);
    stored.rcNormalPosition.bottom.set(380);
    const int32_t width = 900, height = 100;
    std::memcpy(value + 44, &width, 4);
    std::memcpy(value + 48, &height, 4);
    uint32_t key = 0, disposition = 0;
    ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0, "", 0,
                                   0x3F, nullptr, &key, &disposition),
              0);
    win::RegSetValueExA(key, "ORDERS", 0, win::REG_BINARY, value, sizeof value);
    win::RegCloseKey(key);

    Panel main = make("ORDERS");
    call(main, kActionDisplayReturn);
    qv::wm::Cell& c = cell(1);
    EXPECT_EQ(c.max_width.get(), 900);
    EXPECT_EQ(c.max_height.get(), 500) << "a smaller stored maximum is ignored";
    EXPECT_EQ(global().main_max_width.get(), 900);
    EXPECT_EQ(global().main_max_height.get(), 500);
    EXPECT_EQ(c.show_command.get(), win::SW_SHOWMAXIMIZED);
    const auto& placement = *reinterpret_cast<const win::WINDOWPLACEMENT*>(c.placement);
    EXPECT_EQ(placement.showCmd.get(), static_cast<uint32_t>(win::SW_RESTORE));
    EXPECT_EQ(std::memcmp(global().main_placement, c.placement, 44), 0);
    win::WINDOWPLACEMENT now{};
    now.length.set(44);
    win::GetWindowPlacement(main.window(), &now);
    EXPECT_EQ(now.showCmd.get(), static_cast<uint32_t>(win::SW_SHOWMAXIMIZED));
    EXPECT_EQ(now.rcNormalPosition.left.get(), 100);

    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0, 0x3F, &key), 0);
    win::RegDeleteValueA(key, "ORDERS");
    win::ShowWindow(main.window(), win::SW_RESTORE);
    global().deferred_main_shown.set("Z");
    call(main, kActionClose);
    uint32_t type = 0, length = sizeof value;
    EXPECT_NE(win::RegQueryValueExA(key, "ORDERS", nullptr, &type, value, &length), 0) << "nothing saved";
    win::RegCloseKey(key);
}

}  // namespace
}  // namespace qvtest
