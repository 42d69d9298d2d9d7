// The MDI frame with its toolbar, MDI commands, children and closing, and the
// scrolling base and image windows, through the panel call in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/png_pixels.h"

namespace qvtest {
namespace {

using namespace qv::panel;

// Screen coordinates, as GetWindowRect gives them. The tests compare two such rectangles or take
// differences, so where the desktop puts the main window does not matter.
win::RECT rect_of(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    return r;
}

// The colour of image k of a toolbar strip.
uint32_t strip_colour(int k) { return static_cast<uint32_t>(0x200000 + k * 0x060000 + (255 - k * 8) * 0x100 + 0x40); }

// A 24-bit BMP of 30 images of 16 by 15 pixels side by side, image k filled
// with strip_colour(k).
std::string toolbar_strip() {
    // A row is 480 * 3 = 1440 bytes, already a multiple of 4, so the rows need none of the padding
    // a BMP otherwise asks for. Another image width or count may need it.
    const int width = 30 * 16, height = 15, row = width * 3;
    // 54 bytes are the 14-byte file header and the 40-byte info header; the pixels follow at once.
    // Header fields not written below stay zero, which in a BMP means no compression and no
    // palette.
    std::string bmp(54 + static_cast<size_t>(row) * height, '\0');
    // Copies the lowest `bytes` bytes of v, which relies on a little-endian host. A colour put
    // with 3 bytes therefore lands as blue, green, red, the order of a 24-bit BMP: strip_colour(7)
    // is 0x4AC740 and is stored as 40 C7 4A.
    auto put = [&](size_t at, uint32_t v, size_t bytes) { std::memcpy(bmp.data() + at, &v, bytes); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<uint32_t>(bmp.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // A positive height means the rows run bottom-up, but each row here is the same, so the order
    // does not show. Column 112 gives 112 / 16 = 7, the first column of image 7.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(54 + static_cast<size_t>(y * row + x * 3), strip_colour(x / 16), 3);
    return bmp;
}

// Fixture of the MDI frame tests. It sets QV_01P00 for the length of each test, because tests here
// read the frame's lines in the log, and removes it again so that tests of other fixtures in the
// same process do not inherit it.
class MdiFrameTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        setenv("QV_01P00", "1F", 1);
    }
    void TearDown() override {
        unsetenv("QV_01P00");
        ManagerTest::TearDown();
    }
    // The frame under test, with a Window menu of two items that behave differently: Tile is
    // carried out by the frame itself, while Report has event 25, which comes back to the program.
    // A test may pass flags, as the placement test does.
    static Panel desk(uint16_t flags = 0) {
        PanelBuilder b("DESK", kPanelMdiMain);
        b.title({"Desk"}).window(0, 0, 800, 600).flags(flags);
        b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&Window"});
        b.add_menu({.level = 2, .event = kEventMdiTileHorizontal}, {"&Tile"});
        b.add_menu({.level = 2, .event = 25}, {"&Report"});
        return {b.build()};
    }
    // Each child takes its own working set and is set off by 10 units per set number. Sets 1 and 2
    // start at 10 and 20 and are 80 high, so they overlap until something tiles them.
    static Panel child(const std::string& name, int16_t set) {
        PanelBuilder b(name, kPanelMdiChild);
        b.title({name}).working_set(set).window(10 * set, 10 * set, 120, 80).fields(1);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = 0x00010000, .value_length = 4, .format_kind = 'A'});
        return {b.build()};
    }
    // Posts `message` to the frame and shows the frame again: the event it gives.
    int16_t event_after(Panel& frame, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
        // The message has to be queued before the call: the display takes it from the queue, and
        // the event is read as soon as the call returns.
        win::PostMessageA(frame.window(), message, wparam, lparam);
        call(frame, kActionDisplay);
        return frame.event();
    }
};

// Follows one frame through its life in order: its own commands, two children, tiling, a refused
// close, then the children closed one by one. Each step builds on the state left by the one
// before, so steps cannot be moved freely.
TEST_F(MdiFrameTest, ToolbarMenuTileCloseAndTheLastChildClosed) {
    Panel frame = desk();
    call(frame, kActionDisplayReturn);
    qv::wm::GlobalArea& g = global();
    ASSERT_EQ(cell(1).window_kind, qv::wm::kind::kMdiFrame);
    ASSERT_NE(g.mdi_client.get(), 0u);
    win::HWND toolbar = g.toolbar.get();
    ASSERT_NE(toolbar, 0u);
    EXPECT_GT(g.toolbar_height.get(), 1);
    // One pixel lies between the bar and the client, hence the + 1 on top of the stored height.
    EXPECT_EQ(rect_of(g.mdi_client.get()).top.get(), rect_of(toolbar).top.get() + g.toolbar_height.get() + 1)
        << "the client starts below the toolbar";

    // With the toolbar's handle in lParam a WM_COMMAND counts as a button press; with 0, as for
    // 10025 below, it comes from the menu. The menu's identifier is the item's event plus 10000,
    // so 10025 gives 25.
    EXPECT_EQ(event_after(frame, win::WM_COMMAND, kEventOpen, static_cast<win::LPARAM>(toolbar)), 2);
    EXPECT_EQ(event_after(frame, win::WM_COMMAND, kEventNew, static_cast<win::LPARAM>(toolbar)), 3);
    EXPECT_EQ(event_after(frame, win::WM_COMMAND, 10025, 0), 25);
    // The system menu's close only reports an event; the window must still exist afterwards, since
    // the rest of the test goes on with it.
    EXPECT_EQ(event_after(frame, win::WM_SYSCOMMAND, win::SC_CLOSE, 0), kEventAppClose);
    EXPECT_TRUE(win::IsWindow(frame.window()));

    Panel a = child("CHILDA", 1), b = child("CHILDB", 2);
    call(a, kActionDisplayReturn);
    call(b, kActionDisplayReturn);
    // The scripted input has to be laid down before the call that will use it up.
    script("syscommand close\n");
    call(b, kActionDisplay);
    ASSERT_EQ(b.event(), kEventAppClose) << "the frame's close command ends the display";
    EXPECT_EQ(static_cast<win::HWND>(win::SendMessageA(g.mdi_client.get(), win::WM_MDIGETACTIVE, 0, 0)), b.window())
        << "the child panel shown last is the client's active child";
    // Two commands for one display call. Tile must be done without ending the display, or the
    // event would not be Report's 25; the rectangles compared further down show that it was done.
    script("menu Window>Tile\nmenu Window>Report\n");
    call(frame, kActionDisplay);
    EXPECT_EQ(frame.event(), 25);
    // The child held kEventAppClose from its own display above, so a null event now can only have
    // been written during the frame's call.
    EXPECT_EQ(b.event(), kEventNull) << "the active child was told of the command (WM_USER_FORCE_POST)";
    // Either child may be the upper one; the check only asks that the two no longer share any
    // height.
    win::RECT ra = rect_of(a.window()), rb = rect_of(b.window());
    EXPECT_TRUE(ra.bottom.get() <= rb.top.get() || rb.bottom.get() <= ra.top.get()) << "tiled one above the other";

    // The same WM_CLOSE destroys a frame without children, as
    // CloseWithoutChildrenPostsTheEventBeforeTheFrameGoes shows. With children open only the event
    // comes back.
    EXPECT_EQ(event_after(frame, win::WM_CLOSE, 0, 0), kEventMdiFrameClose);
    EXPECT_TRUE(win::IsWindow(frame.window())) << "children open: the frame stays";

    // Closing the first of two children must log nothing, so the check between the two calls is
    // what proves that the notice belongs to the last one.
    call(a, kActionClose);
    EXPECT_FALSE(logged("No open MDI Windows!"));
    call(b, kActionClose);
    EXPECT_TRUE(logged("No open MDI Windows!"));
    EXPECT_TRUE(logged("Global msg:  (hWnd/Cell/Set/Event)"));
    EXPECT_EQ(win::GetMenu(frame.window()), cell(1).menu.get()) << "the frame's menu back";
    call(frame, kActionClose);
}

// An application that ships its own "toolbar" bitmap of 30 images: they
// follow the 15 standard images, so a button on image 22 shows the strip's
// eighth picture, whole, and the frame's own buttons keep theirs.
TEST_F(MdiFrameTest, TheApplicationsOwnToolbarStripGivesTheToolbarItsPictures) {
    // The resource has to be there before the frame is displayed, because the toolbar takes its
    // pictures while it is being made. The object stays alive until the test ends.
    OwnResource strip("BITMAP", "TOOLBAR", toolbar_strip());
    Panel frame = desk();
    call(frame, kActionDisplayReturn);
    win::HWND toolbar = global().toolbar.get();
    ASSERT_NE(toolbar, 0u);
    win::TBBUTTON button{};
    // Image indexes count from 0: 0 to 14 are the standard images, so 15 + 7 = 22 is image 7 of
    // the strip, its eighth picture.
    button.iBitmap.set(15 + 7);
    button.idCommand.set(40);
    button.fsState = win::TBSTATE_ENABLED;
    button.fsStyle = win::TBSTYLE_BUTTON;
    ASSERT_EQ(win::SendMessageA(toolbar, win::TB_ADDBUTTONS, 1, reinterpret_cast<win::LPARAM>(&button)), 1);
    std::string png = (home_ / "desk.png").string();
    ASSERT_TRUE(qvplat::save_window_png(frame.window(), png));
    qvplat::image::Image shot = read_png(png);
    ASSERT_GT(shot.width, 0);
    // The picture is of the whole frame, so the search is limited to the toolbar's client area; a
    // pixel of the same colour elsewhere cannot count.
    win::POINT at = client_in(frame.window(), toolbar);
    win::RECT bar{};
    win::GetClientRect(toolbar, &bar);
    auto on_toolbar = [&](uint32_t rgb) {
        return count_rgb(shot, at.x.get(), at.y.get(), at.x.get() + bar.right.get(), at.y.get() + bar.bottom.get(),
                         rgb);
    };
    // Exactly 240 pixels: fewer would mean a clipped or covered image, more a stretched one or a
    // second button with the same picture.
    EXPECT_EQ(on_toolbar(strip_colour(7)), 16 * 15) << "the eighth picture of the strip";
    // Images 6 and 8 catch an index off by one, 0 and 29 one that falls to either end of the
    // strip.
    for (int k : {0, 6, 8, 29}) EXPECT_EQ(on_toolbar(strip_colour(k)), 0) << "picture " << k << " is on no button";
    EXPECT_EQ(event_after(frame, win::WM_COMMAND, 40, static_cast<win::LPARAM>(toolbar)), 40)
        << "the button's command comes back as its event";
    call(frame, kActionClose);
}

// The frame's lines of EVENT.LOG, without the message lines.
std::vector<std::string> frame_lines(const std::filesystem::path& home) {
    // Keeps the lines written under a name that starts with QV_01P and drops those holding " Ms:
    // ", so that a search finds the trace of an action and not of the message that led to it.
    std::vector<std::string> out;
    for (const std::string& l : read_lines(home / "Windows" / "EVENT.LOG"))
        if (l.find("|QV_01P") != std::string::npos && l.find(" Ms: ") == std::string::npos) out.push_back(l);
    return out;
}

// Gives the first line that holds the piece, or an empty string when there is none; the callers
// test for that with empty().
std::string line_with(const std::vector<std::string>& lines, const std::string& piece) {
    for (const std::string& l : lines)
        if (l.find(piece) != std::string::npos) return l;
    return {};
}

// A posted event has no line of its own (only the focus event, which is
// stored, gets "Global msg:"); a toolbar button of another window is traced
// without a value; the notification line labels its values.
TEST_F(MdiFrameTest, TraceLinesOfPostedEventsToolbarCommandsAndNotifications) {
    Panel frame = desk();
    call(frame, kActionDisplayReturn);
    win::HWND toolbar = global().toolbar.get();
    ASSERT_EQ(event_after(frame, win::WM_COMMAND, 10025, 0), 25);
    ASSERT_EQ(event_after(frame, win::WM_COMMAND, 77, static_cast<win::LPARAM>(toolbar)), 77);
    // The notification is sent, not posted, so the frame has filled in the text by the time
    // SendMessageA returns. The structure can then live on the stack and be read at once.
    win::NMTTDISPINFO info{};
    info.hdr.hwndFrom.set(toolbar);
    info.hdr.idFrom.set(1);
    // -520 as an unsigned 32-bit value is 0xFFFFFDF8, which the trace shows in two halves as "FFFF
    // FDF8h".
    info.hdr.code.set(static_cast<uint32_t>(-520));
    win::SendMessageA(frame.window(), win::WM_NOTIFY, 1, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_STREQ(info.szText, "Open a window");

    std::vector<std::string> lines = frame_lines(home_.path());
    EXPECT_FALSE(line_with(lines, "OTHER (USER) MENU EVENT       (ID) +0000010025").empty());
    EXPECT_TRUE(line_with(lines, "Global msg:").empty()) << "posted events are not traced as stored ones";
    std::string button = line_with(lines, "WM_COMMAND   (Menu/Toolbar item)");
    ASSERT_FALSE(button.empty());
    // Values are traced with a sign and ten digits, as in the menu line above, so this is the form
    // in which 77 would appear if it were written.
    EXPECT_EQ(button.find("+0000000077"), std::string::npos) << button;
    std::string notify = line_with(lines, "Notify: TTN_NEEDTEXT");
    ASSERT_FALSE(notify.empty());
    char window[16];
    // The handle is split into its high and low 16 bits as the trace does it. The text is 14
    // characters and its terminator, which fits the 16 bytes.
    std::snprintf(window, sizeof window, "hW: %04X %04Xh", toolbar >> 16, toolbar & 0xFFFF);
    for (const std::string& piece : {std::string(window), std::string("ID: 0000 0001h"), std::string("NM: FFFF FDF8h"),
                                    std::string("Pn:DESK    0")})
        EXPECT_NE(notify.find(piece), std::string::npos) << piece << " in " << notify;
    EXPECT_LT(notify.find("hW:"), notify.find("ID:"));
    call(frame, kActionClose);
}

// The status bar is moved with the whole client height; it keeps its own.
TEST_F(MdiFrameTest, TheStatusBarIsMovedWithTheWholeClientHeight) {
    // Static, because the window procedure below must turn into a plain function pointer and so
    // can capture nothing. The start value -1 is no height, so a bar that was never moved fails
    // the comparison.
    static int32_t asked = -1;
    static win::WNDPROC previous = 0;
    auto record = [](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) -> win::LRESULT {
        // Read before the message is passed on: the bar's own procedure may change cy in this very
        // structure, and the test wants the height that was asked for.
        if (m == win::WM_WINDOWPOSCHANGING) asked = reinterpret_cast<const win::WINDOWPOS*>(lp)->cy.get();
        return win::CallWindowProcA(previous, w, m, wp, lp);
    };
    PanelBuilder b("DESK", kPanelMdiMain);
    b.title({"Desk"}).window(0, 0, 800, 600);
    b.add_status_cell(10, 7);
    Panel frame{b.build()};
    call(frame, kActionDisplayReturn);
    win::HWND bar = global().status_bar.get();
    ASSERT_NE(bar, 0u);
    // The former procedure is kept because the recorder hands each message on to it; without that
    // the bar would no longer size or draw itself.
    previous = static_cast<win::WNDPROC>(
        win::SetWindowLongA(bar, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(+record))));
    // The recorder must be in place before this move, which makes the frame lay out its bars
    // again. The client height is read afterwards, so both values belong to the new size.
    win::MoveWindow(frame.window(), 0, 0, 700, 500, 1);
    win::RECT client{}, r{};
    win::GetClientRect(frame.window(), &client);
    EXPECT_EQ(asked, client.bottom.get());
    win::GetWindowRect(bar, &r);
    EXPECT_EQ(r.bottom.get() - r.top.get(), global().status_bar_height.get() + 2) << "the bar keeps its height";
    call(frame, kActionClose);
}

// When the last child has gone, every button of the toolbar (the frame's two
// and five a child put there) is deleted, the frame's New and Open buttons
// come back in that order, and the toolbar is sized again.
TEST_F(MdiFrameTest, TheLastChildClosedPutsTheFramesOwnButtonsBack) {
    struct Record {
        std::string steps;  // "d" a button deleted, "a<id>" added, "s" sized
        win::WNDPROC previous = 0;
    };
    // The spy cannot capture, so its record is static. It is emptied on each run, or a repeated
    // run in the same process would start with the steps of the last one.
    static Record record;
    record = Record{};
    auto spy = [](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) -> win::LRESULT {
        // The toolbar acts first and the spy records afterwards, so a delete is noted only if it
        // succeeded. A last attempt on an empty toolbar answers 0 and leaves no "d".
        win::LRESULT r = win::CallWindowProcA(record.previous, w, m, wp, lp);
        if (m == win::TB_DELETEBUTTON && r != 0) record.steps += "d";
        if (m == win::TB_ADDBUTTONS)
            for (win::WPARAM i = 0; i < wp; ++i)
                record.steps += "a" + std::to_string(reinterpret_cast<const win::TBBUTTON*>(lp)[i].idCommand.get());
        if (m == win::TB_AUTOSIZE) record.steps += "s";
        return r;
    };
    Panel frame = desk();
    call(frame, kActionDisplayReturn);
    win::HWND toolbar = global().toolbar.get();
    ASSERT_NE(toolbar, 0u);
    // Stand for the buttons a child adds. The identifiers 500 to 504 differ from the frame's 8201
    // and 8202, so one of them put back by mistake would show in the record.
    std::vector<win::TBBUTTON> five(5);
    for (int i = 0; i < 5; ++i) {
        five[static_cast<size_t>(i)].idCommand.set(500 + i);
        five[static_cast<size_t>(i)].fsState = win::TBSTATE_ENABLED;
    }
    ASSERT_EQ(win::SendMessageA(toolbar, win::TB_ADDBUTTONS, 5, reinterpret_cast<win::LPARAM>(five.data())), 1);
    // The spy goes in after the five buttons were added, so the record holds only what the frame
    // does on the message below.
    record.previous = static_cast<win::WNDPROC>(
        win::SetWindowLongA(toolbar, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(+spy))));
    // Sent straight to the frame, with no child ever opened: only the frame's answer to the
    // message is under test.
    win::SendMessageA(frame.window(), qv::wm::WM_USER_MDICLOSED, 0, 0);
    // (Setting the menu back may size the frame, and the toolbar, first.)
    EXPECT_NE(record.steps.find("ddddddda8201a8202s"), std::string::npos) << record.steps;
    // Two buttons of the frame and five added make seven. The count covers the whole record, so a
    // deletion after the new buttons were added would fail here even though the sequence above was
    // found.
    EXPECT_EQ(std::count(record.steps.begin(), record.steps.end(), 'd'), 7) << record.steps;
    // Buttons are numbered from 0, so with two left there is none at index 2 and the delete must
    // fail.
    EXPECT_EQ(win::SendMessageA(toolbar, win::TB_DELETEBUTTON, 2, 0), 0) << "two buttons left";
    call(frame, kActionClose);
}

TEST_F(MdiFrameTest, CloseWithoutChildrenPostsTheEventBeforeTheFrameGoes) {
    Panel frame = desk();
    call(frame, kActionDisplayReturn);
    // The handle is copied first, because the window is destroyed during the display call and the
    // test still has to ask about the old one.
    win::HWND window = frame.window();
    win::PostMessageA(window, win::WM_CLOSE, 0, 0);
    call(frame, kActionDisplay);
    // The event must reach the panel although its window is gone by then, so it has to be stored
    // before the window is destroyed.
    EXPECT_EQ(frame.event(), kEventMdiFrameClose);
    EXPECT_FALSE(win::IsWindow(window));
    call(frame, kActionClose);
}

TEST_F(MdiFrameTest, PlacementIsSavedAsFortyFourBytesAndComesBackMaximized) {
    // Both panels are built alike with the same two registry names, which form part of the key.
    // The second one can therefore find what the first one saved.
    auto named = [] {
        Panel p = desk(kFlagSavePlacement);
        auto& p4 = *reinterpret_cast<Panel4*>(p.items.panel4.data());
        p4.registry_name1.set("Acme");
        p4.registry_name2.set("Desk");
        return p;
    };
    Panel frame = named();
    call(frame, kActionDisplayReturn);
    // Moved before it is maximized, so that the normal rectangle differs from both the panel's 0,
    // 0, 800, 600 and the maximized size. It becomes left 30, top 20, right 630, bottom 20 + 400 =
    // 420.
    win::MoveWindow(frame.window(), 30, 20, 600, 400, 1);
    win::ShowWindow(frame.window(), win::SW_SHOWMAXIMIZED);
    call(frame, kActionClose);
    uint32_t key = 0;
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Desk\\Tavolin\\Saved State", 0, 1, &key), 0);
    // The buffer is larger than the value expected, so a longer value would be read and show its
    // true length. 44 is the size of WINDOWPLACEMENT: three 4-byte fields, two points of 8 and a
    // rectangle of 16.
    unsigned char value[64];
    uint32_t type = 0, length = sizeof value;
    ASSERT_EQ(win::RegQueryValueExA(key, "DESK", nullptr, &type, value, &length), 0);
    win::RegCloseKey(key);
    EXPECT_EQ(length, 44u);

    Panel again = named();
    call(again, kActionDisplayReturn);
    win::WINDOWPLACEMENT now{};
    // GetWindowPlacement needs the structure's length filled in before the call.
    now.length.set(44);
    win::GetWindowPlacement(again.window(), &now);
    EXPECT_EQ(now.showCmd.get(), static_cast<uint32_t>(win::SW_SHOWMAXIMIZED));
    // The window is maximized, yet its normal rectangle must be the saved one. These values cannot
    // come from the panel, which asks for 0 and 600.
    EXPECT_EQ(now.rcNormalPosition.left.get(), 30);
    EXPECT_EQ(now.rcNormalPosition.bottom.get(), 420);
    call(again, kActionClose);
}

// Fixture of the scrolling tests. The main panel is a member because it has to outlast
// show_pictures(); a test that uses it closes the popup first and main_ after it.
class ScrollTest : public ManagerTest {
protected:
    // MAIN, then the popup PICS with an image control, both shown.
    Panel show_pictures() {
        main_ = main_panel();
        call(main_, kActionDisplayReturn);
        PanelBuilder pb("PICS", kPanelPopup);
        pb.title({"Pictures"}).working_set(1).window(10, 10, 300, 200);
        pb.add_control({.type = kControlImage, .x = 5, .y = 5, .width = 100, .height = 80});
        Panel pics{pb.build()};
        call(pics, kActionDisplayReturn);
        return pics;
    }
    Panel main_;
};

// Takes the base window through scrolling, a reset of its state and a growth of the main window
// that makes the bars needless. Positions are read from the windows themselves as well as from the
// cell, so a stored position without a move would fail.
TEST_F(ScrollTest, BaseWindowBarsFollowTheBasePanelAndMoveItsWindow) {
    PanelBuilder mb("MAIN", kPanelMain);
    mb.title({"Main"}).window(0, 0, 500, 350).max_size(1000, 760);
    Panel main{mb.build()};
    call(main, kActionDisplayReturn);
    PanelBuilder bb("BASE", kPanelBase);
    bb.title({"Base"}).working_set(1);
    bb.add_control({.type = kControlEdit, .x = 400, .y = 300, .width = 60, .height = 12, .value_length = 4});
    Panel base{bb.build()};
    call(base, kActionDisplayReturn);
    qv::wm::Cell& c = cell(1);
    qv::wm::GlobalArea& g = global();
    win::HWND scroller = g.base_window.get();
    ASSERT_NE(scroller, 0u);
    ASSERT_GT(g.base_panel_height.get(), c.client_height.get());
    EXPECT_EQ(c.vscroll_max.get(), g.base_panel_height.get() - c.client_height.get());
    EXPECT_EQ(c.hscroll_max.get(), g.base_panel_width.get() - c.client_width.get());
    int low = 0, high = 0;
    win::GetScrollRange(scroller, win::SB_VERT, &low, &high);
    EXPECT_EQ(high, c.vscroll_max.get());

    win::HWND panel = base.window();
    int32_t top = rect_of(panel).top.get();
    // The low word of wParam is the scroll request: 1 a line down, 3 a page down, 4 the thumb
    // released, with the position in the high word.
    win::SendMessageA(scroller, win::WM_VSCROLL, 1, 0);
    EXPECT_EQ(rect_of(panel).top.get(), top - 1) << "a line is a pixel";
    win::SendMessageA(scroller, win::WM_VSCROLL, 3, 0);
    // A page is a tenth of the range, rounded down, and is added to the 1 from the line before. A
    // range of 25 would give 1 + 2 = 3.
    EXPECT_EQ(c.vscroll_pos.get(), 1 + c.vscroll_max.get() / 10);
    win::SendMessageA(scroller, win::WM_VSCROLL, 4 | (0 << 16), 0);
    EXPECT_EQ(c.vscroll_pos.get(), 0);
    EXPECT_EQ(rect_of(panel).top.get(), top) << "back at the origin";
    win::SendMessageA(scroller, win::WM_HSCROLL, 4 | (30 << 16), 0);
    EXPECT_EQ(c.hscroll_pos.get(), 30);

    // Scrolled to both ends, the edit in the panel's far corner shows whole in
    // the main window's picture, where its window now lies.
    win::SendMessageA(scroller, win::WM_HSCROLL, 4 | (c.hscroll_max.get() << 16), 0);
    win::SendMessageA(scroller, win::WM_VSCROLL, 4 | (c.vscroll_max.get() << 16), 0);
    // The first control of a panel has the identifier 101.
    win::HWND edit = win::GetDlgItem(panel, 101);
    win::RECT box{};
    win::GetClientRect(edit, &box);
    win::POINT at = client_in(main.window(), edit);
    int32_t left = at.x.get(), top_in = at.y.get();
    std::string png = (home_ / "base.png").string();
    ASSERT_TRUE(qvplat::save_window_png(main.window(), png));
    qvplat::image::Image shot = read_png(png);
    int area = box.right.get() * box.bottom.get();
    EXPECT_GT(area, 0);
    int white = count_rgb(shot, left, top_in, left + box.right.get(), top_in + box.bottom.get(), 0xFFFFFF);
    int black = count_rgb(shot, left, top_in, left + box.right.get(), top_in + box.bottom.get(), 0x000000);
    // Every pixel of the box must be white or black. A scroll bar over it, or a part cut off by
    // the window's edge, would bring in other colours and make the sum too small.
    EXPECT_EQ(white + black, area) << "the box white, its text black";
    EXPECT_GT(white, area / 2);

    // A reset clears the state but moves nothing and leaves the bars as they are.
    win::RECT scrolled = rect_of(panel);
    // Only the stored numbers are cleared. The panel stays displaced by the earlier scrolling, and
    // from here on the cell no longer knows by how much.
    win::SendMessageA(scroller, qv::wm::WM_USER_SIZE_INIT, 0, 0);
    EXPECT_EQ(c.vscroll_pos.get(), 0);
    EXPECT_EQ(c.vscroll_max.get(), 0);
    EXPECT_EQ(c.hscroll_pos.get(), 0);
    EXPECT_EQ(c.hscroll_max.get(), 0);
    EXPECT_EQ(rect_of(panel).top.get(), scrolled.top.get());
    win::GetScrollRange(scroller, win::SB_VERT, &low, &high);
    EXPECT_GT(high, 0);
    // The maximum is 0 now, so this asks for position 0 while the position is already 0. The next
    // message works out the ranges anew, without which the move to 40 would have no range to go
    // in.
    win::SendMessageA(scroller, win::WM_VSCROLL, 4 | (c.vscroll_max.get() << 16), 0);
    win::SendMessageA(scroller, qv::wm::WM_USER_SIZE, 0, 0);
    win::SendMessageA(scroller, win::WM_VSCROLL, 4 | (40 << 16), 0);
    int32_t at40 = rect_of(panel).top.get();

    // At this size the panel fits and both bars go off. The panel moves back by the stored 40 and
    // not to the origin, because the displacement from before the reset was forgotten; hence at40
    // + 40.
    win::MoveWindow(main.window(), 0, 0, 1000, 760, 1);
    EXPECT_EQ(rect_of(panel).top.get(), at40 + 40) << "a bar turned off scrolls back by its position";
    EXPECT_EQ(c.vscroll_max.get(), 0);
    EXPECT_EQ(c.hscroll_max.get(), 0);
    EXPECT_EQ(c.hscroll_pos.get(), 0);
    win::GetScrollRange(scroller, win::SB_HORZ, &low, &high);
    EXPECT_EQ(high, 0) << "the bar is off";
    call(base, kActionClose);
    call(main, kActionClose);
}

// The base window's ranges come from its client area as the bars leave it:
// scrolled to its ends, a Base panel shows its far corner's control whole,
// also when a change of the main window's size turns one bar on while the
// other stays (a wide panel, then the main window made shorter; a tall one,
// then the main window made narrower).
TEST_F(ScrollTest, ABasePanelScrollsToItsRightAndBottomEdges) {
    struct Case {
        const char* what;
        int16_t x, y;            // the far control of the Base panel
        int32_t narrower, shorter;  // the main window made smaller by these
    };
    const Case cases[] = {
        {"larger both ways", 400, 300, 0, 0},
        {"wide, then shorter", 400, 100, 0, 150},
        {"tall, then narrower", 200, 300, 150, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case needs a new manager, with cell 1 and the global area in their first state. The
        // order keeps the calls paired with the SetUp before the test body and the TearDown after
        // it.
        TearDown();
        SetUp();
        PanelBuilder mb("MAIN", kPanelMain);
        mb.title({"Main"}).window(0, 0, 500, 350).max_size(1000, 760);
        Panel main{mb.build()};
        call(main, kActionDisplayReturn);
        PanelBuilder bb("BASE", kPanelBase);
        bb.title({"Base"}).working_set(1);
        bb.add_control({.type = kControlEdit, .x = k.x, .y = k.y, .width = 60, .height = 12, .value_length = 4});
        Panel base{bb.build()};
        call(base, kActionDisplayReturn);
        win::RECT frame = rect_of(main.window());
        // MoveWindow takes a width and a height, so they are worked out from the corners and then
        // lessened. In the first case nothing is taken off and the size stays as it was.
        win::MoveWindow(main.window(), frame.left.get(), frame.top.get(),
                        frame.right.get() - frame.left.get() - k.narrower,
                        frame.bottom.get() - frame.top.get() - k.shorter, 1);
        qv::wm::Cell& c = cell(1);
        qv::wm::GlobalArea& g = global();
        win::HWND scroller = g.base_window.get();
        win::RECT client{};
        // Read after the move, when the bars have taken their share; the ranges must match this
        // area and not the one before a bar appeared.
        win::GetClientRect(scroller, &client);
        ASSERT_GT(g.base_panel_width.get(), client.right.get());
        ASSERT_GT(g.base_panel_height.get(), client.bottom.get());
        EXPECT_EQ(c.hscroll_max.get(), g.base_panel_width.get() - client.right.get());
        EXPECT_EQ(c.vscroll_max.get(), g.base_panel_height.get() - client.bottom.get());
        int low = 0, high = 0;
        win::GetScrollRange(scroller, win::SB_HORZ, &low, &high);
        EXPECT_EQ(high, c.hscroll_max.get());
        win::SendMessageA(scroller, win::WM_HSCROLL, 4 | (c.hscroll_max.get() << 16), 0);
        win::SendMessageA(scroller, win::WM_VSCROLL, 4 | (c.vscroll_max.get() << 16), 0);
        win::HWND edit = win::GetDlgItem(base.window(), 101);
        win::POINT corner = client_in(scroller, edit);
        win::RECT box = rect_of(edit);
        // The edit's corner is measured inside the base window, and its width is added to it. At
        // the end of the range the sum may at most reach the client's edge.
        EXPECT_LE(corner.x.get() + box.right.get() - box.left.get(), client.right.get()) << "the edit shows whole";
        EXPECT_LE(corner.y.get() + box.bottom.get() - box.top.get(), client.bottom.get());
        call(base, kActionClose);
        call(main, kActionClose);
    }
}

// The image window raises its class's nesting count before it checks its
// panel items, so a failed check is traced under the raised name.
TEST_F(ScrollTest, ImageWindowTracesAFailedItemCheckUnderTheRaisedNestingName) {
    setenv("QV_04P00", "1F", 1);
    Panel pics = show_pictures();
    win::HWND image = win::CreateWindowExA(0, "QV_04P", nullptr, win::WS_CHILD, 0, 0, 50, 50, pics.window(), 101, 0,
                                           nullptr);
    ASSERT_NE(image, 0u);
    qv::wm::Cell& c = cell(2);
    ASSERT_EQ(c.panel_name.view(), "PICS    ");
    // The pointer is swapped for an unusable one that is not null, for just one message, and put
    // back at once, since the closing calls below work with the same cell. WM_NULL asks nothing of
    // the window, so the check is all that matters.
    void* panel2 = c.panel2.get();
    c.panel2.set(reinterpret_cast<void*>(uintptr_t{16}));
    win::SendMessageA(image, win::WM_NULL, 0, 0);
    c.panel2.set(panel2);
    c.hot_state.set(" ");
    unsetenv("QV_04P00");
    bool found = false;
    // Each line with the failure must carry the raised name, and `found` makes sure there was at
    // least one; without it an empty log would pass.
    for (const std::string& l : read_lines(home_ / "Windows" / "EVENT.LOG"))
        if (l.find(">>>>> Panel-2 Is Invalid!!!") != std::string::npos) {
            found = true;
            EXPECT_NE(l.find("|QV_04P01|"), std::string::npos) << l;
        }
    EXPECT_TRUE(found);
    win::DestroyWindow(image);
    call(pics, kActionClose);
    call(main_, kActionClose);
}

TEST_F(ScrollTest, ImageWindowScrollsItsPictureAndRefusesAWrongControlId) {
    Panel pics = show_pictures();
    win::HWND panel = pics.window();
    win::HWND image = win::CreateWindowExA(0, "QV_04P", nullptr, win::WS_CHILD | win::WS_VISIBLE, 0, 0, 200, 150,
                                           panel, 101, 0, nullptr);
    ASSERT_NE(image, 0u);
    win::HWND picture = win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 400, 300, image,
                                             1, 0, nullptr);
    win::SendMessageA(image, qv::wm::WM_USER_SIZE, 0, 0);
    qv::frames::ImageRecord& r = qv::frames::image_record(image);
    EXPECT_EQ(r.picture_window.get(), picture);
    // The picture is 400 by 300 in a window of 200 by 150. What does not fit is 150 down and 200
    // across, and each range is 16 longer because the other bar covers that much of the view.
    EXPECT_EQ(r.vscroll_max.get(), 150 + 16);
    EXPECT_EQ(r.hscroll_max.get(), 200 + 16);
    win::SendMessageA(image, win::WM_HSCROLL, 4 | (40 << 16), 0);
    win::SendMessageA(image, win::WM_VSCROLL, 4 | (60 << 16), 0);
    EXPECT_EQ(rect_of(picture).left.get(), rect_of(image).left.get() - 40);
    EXPECT_EQ(rect_of(picture).top.get(), rect_of(image).top.get() - 60);
    // The picture keeps its scrolled place and only gets narrower, so the stored positions 40 and
    // 60 still match where it lies when the sizes are worked out again.
    win::MoveWindow(picture, -40, -60, 200, 300, 1);
    win::MoveWindow(image, 0, 0, 184, 150, 1);
    win::SendMessageA(image, qv::wm::WM_USER_SIZE, 0, 0);
    EXPECT_EQ(rect_of(picture).left.get(), rect_of(image).left.get()) << "moved back before the new sizes";
    // Down, 300 - 150 = 150 with no 16 added this time; across, 200 - 184 + 16 = 32.
    EXPECT_EQ(r.vscroll_max.get(), 150);
    EXPECT_EQ(r.hscroll_max.get(), 32);
    EXPECT_EQ(r.hscroll_pos.get(), 0);

    // 100 is one below the first control's identifier, so it belongs to no control of the panel.
    win::HWND wrong = win::CreateWindowExA(0, "QV_04P", nullptr, win::WS_CHILD, 0, 0, 50, 50, panel, 100, 0, nullptr);
    // Emptied first, so that the single entry expected below can only come from the message sent
    // next.
    qvplat::clear_message_box_journal();
    win::SendMessageA(wrong, qv::wm::WM_USER_SIZE, 0, 0);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tavolin detected an internal error while processing panel PICS");
    EXPECT_EQ(boxes[0].style, win::MB_OK | win::MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].text, "QV_20P attempted to set field offset using an invalid control ID. \r");
    EXPECT_EQ(boxes[0].owner, panel);

    // In a dialog the focus goes back to the cell's focus window.
    qv::wm::Cell& c = cell(2);
    ASSERT_EQ(c.window.get(), panel);
    ASSERT_EQ(c.window_kind, qv::wm::kind::kDialog);
    win::HWND focus = win::CreateWindowExA(0, "Edit", "", win::WS_CHILD, 0, 0, 20, 10, panel, 150, 0, nullptr);
    c.focus_window.set(focus);
    win::MSG msg{};
    // Takes out any focus requests still waiting for the panel, or the check below could find an
    // old one instead of the one this scroll causes.
    while (win::PeekMessageA(&msg, panel, win::WM_NEXTDLGCTL, win::WM_NEXTDLGCTL, 1) > 0) {
    }
    win::SendMessageA(wrong, win::WM_VSCROLL, 1, 0);
    ASSERT_GT(win::PeekMessageA(&msg, panel, win::WM_NEXTDLGCTL, win::WM_NEXTDLGCTL, 1), 0);
    EXPECT_EQ(msg.wParam.get(), focus);
    // In WM_NEXTDLGCTL a nonzero lParam says that wParam is a window handle; with 0 it would be
    // read as a direction.
    EXPECT_EQ(msg.lParam.get(), 1);
    c.hot_state.set(" ");
    c.returned_mark.set(" ");
    call(pics, kActionClose);
    call(main_, kActionClose);
}

// A Base panel shown in place of one the person scrolled (the program shows
// another, or the same one again after its Close) stands at the base
// window's origin with the bars its own size asks for.
TEST_F(ScrollTest, ABasePanelShownAfterAScrolledOneStandsAtTheOrigin) {
    PanelBuilder mb("MAIN", kPanelMain);
    mb.title({"Main"}).window(0, 0, 500, 350).max_size(1000, 760);
    Panel main{mb.build()};
    call(main, kActionDisplayReturn);
    auto base = [](const char* name, int16_t x, int16_t y) {
        PanelBuilder bb(name, kPanelBase);
        bb.title({name}).working_set(1);
        bb.add_control({.type = kControlEdit, .x = x, .y = y, .width = 60, .height = 12, .value_length = 4});
        return Panel{bb.build()};
    };
    Panel large = base("LARGE", 400, 300);
    call(large, kActionDisplayReturn);
    qv::wm::Cell& c = cell(1);
    win::HWND scroller = global().base_window.get();
    // The ranges are read from the cell at each call, so the same helper fits whichever panel is
    // shown at that moment.
    auto scroll_to_ends = [&] {
        win::SendMessageA(scroller, win::WM_HSCROLL, 4 | (c.hscroll_max.get() << 16), 0);
        win::SendMessageA(scroller, win::WM_VSCROLL, 4 | (c.vscroll_max.get() << 16), 0);
    };
    // Checks the window's real place as well as the stored positions: a panel could lie at the
    // origin while the cell still holds the old position, and the next scroll would then start
    // from the wrong number.
    auto at_origin = [&](Panel& p) {
        win::POINT at = client_in(scroller, p.window());
        EXPECT_EQ(at.x.get(), 0);
        EXPECT_EQ(at.y.get(), 0);
        EXPECT_EQ(c.hscroll_pos.get(), 0);
        EXPECT_EQ(c.vscroll_pos.get(), 0);
    };
    // With a range of 0 the scrolling would do nothing and the checks that follow would pass
    // without proving anything.
    ASSERT_GT(c.vscroll_max.get(), 0);
    scroll_to_ends();

    Panel small = base("SMALL", 10, 10);
    // Shown while the large panel is scrolled and not closed. The small one fits, so besides the
    // origin both ranges must fall to 0 and not keep the large panel's.
    call(small, kActionDisplayReturn);
    {
        SCOPED_TRACE("another Base panel, small");
        at_origin(small);
        EXPECT_EQ(c.hscroll_max.get(), 0);
        EXPECT_EQ(c.vscroll_max.get(), 0);
        int low = 0, high = 0;
        win::GetScrollRange(scroller, win::SB_VERT, &low, &high);
        EXPECT_EQ(high, 0) << "the bar is off";
    }
    call(small, kActionClose);
    // With its window handle cleared, the panel's next display makes a new window instead of going
    // on with the old one.
    large.control().window.set(0);
    call(large, kActionDisplayReturn);
    {
        SCOPED_TRACE("the large one made anew");
        at_origin(large);
        win::RECT client{};
        win::GetClientRect(scroller, &client);
        EXPECT_EQ(c.vscroll_max.get(), global().base_panel_height.get() - client.bottom.get());
        EXPECT_EQ(c.hscroll_max.get(), global().base_panel_width.get() - client.right.get());
    }
    // Scrolled once more so that the panel is closed away from the origin; otherwise the last
    // check would not show that the display resets it.
    scroll_to_ends();
    call(large, kActionClose);
    call(large, kActionDisplayReturn);
    {
        SCOPED_TRACE("closed and displayed again");
        at_origin(large);
    }
    call(large, kActionClose);
    call(main, kActionClose);
}

}  // namespace
}  // namespace qvtest
