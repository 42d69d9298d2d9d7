// The non-client area: WM_NCHITTEST's answers over a window's frame, and
// clicks there acting as on the system: scroll-bar arrows and page areas
// reach the window as WM_VSCROLL / WM_HSCROLL and repeat while held, the
// caption drags the window, the size box sizes it, the close box closes it,
// the system-menu box opens the system menu, the menu bar the item clicked.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "qvplat/classic_look.h"
#include "qvplat/menu.h"
#include "qvplat/scripted_user.h"
#include "window_fixture.h"
#include "window_picture.h"

namespace {

using namespace win;

LPARAM at(int32_t x, int32_t y) { return static_cast<LPARAM>((x & 0xFFFF) | (static_cast<uint32_t>(y) << 16)); }

// A window procedure over the recording one for a held scroll bar: it
// scrolls a page by 30, lets the button go after `g_release_after` line
// scrolls, and once the box has reached 90 lets it go a while later (timer
// 77), leaving the repeat time to scroll again if it were to.
int g_lines = 0, g_release_after = 0;
LRESULT holding_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_VSCROLL && (w == SB_LINEDOWN || w == SB_LINEUP) && ++g_lines == g_release_after)
        PostMessageA(h, WM_LBUTTONUP, 0, 0);
    if (m == WM_VSCROLL && w == SB_PAGEDOWN) {
        SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 30, 0);
        if (GetScrollPos(h, SB_VERT) == 90) SetTimer(h, 77, 300, 0);
    }
    if (m == WM_TIMER && w == 77) {
        KillTimer(h, 77);
        PostMessageA(h, WM_LBUTTONUP, 0, 0);
    }
    return qvtest::recording_proc(h, m, w, l);
}

class NonClientTest : public qvtest::WindowTest {
protected:
    // A sizable window with caption, menu and both scroll bars at (100,100),
    // 300 x 200. With the system's metrics (sizing frame 4, caption 19, menu
    // 19, scroll bars 16) its client area is (104,142)-(380,280).
    HWND make_window() {
        register_class("NcFrame");
        HMENU bar = CreateMenu();
        AppendMenuA(bar, MF_STRING, 1, "&File");
        HWND h = CreateWindowExA(0, "NcFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                 100, 100, 300, 200, 0, bar, 0, nullptr);
        EXPECT_NE(h, 0u);
        SetScrollRange(h, SB_VERT, 0, 100, 0);
        SetScrollRange(h, SB_HORZ, 0, 100, 0);
        return h;
    }

    void script(const std::string& steps) {
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / "input") << steps;
    }

    // The button held down on the vertical bar at (388, y) of a window run by
    // holding_proc, which lets it go after `release_after` line scrolls or
    // once the box has reached 90.
    HWND hold_vertical_bar(int32_t y, int release_after) {
        HWND h = make_window();
        SetWindowLongA(h, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(holding_proc)));
        g_lines = 0;
        g_release_after = release_after;
        SetCursorPos(388, y);
        PostMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, at(388, y));
        run_loop();
        return h;
    }

    void write_popup_answer(const std::string& answer) {
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / "popupmenu") << answer << "\n";
    }

    void run_loop() {
        MSG m{};
        while (GetMessageA(&m, 0, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    std::vector<WPARAM> scroll_codes(HWND h, UINT message) {
        std::vector<WPARAM> codes;
        for (const qvtest::Seen& s : qvtest::seen())
            if (s.hwnd == h && s.message == message) codes.push_back(s.wparam);
        return codes;
    }
};

TEST_F(NonClientTest, HitTestNamesEveryPartOfTheFrame) {
    HWND h = make_window();
    struct Case {
        int32_t x, y;  // in window coordinates
        LRESULT part;
    };
    const Case cases[] = {
        {150, 12, HTCAPTION},     {12, 12, HTSYSMENU},       {285, 12, HTCLOSE},       {268, 12, HTMAXBUTTON},
        {252, 12, HTMINBUTTON},   {50, 30, HTMENU},          {50, 100, HTCLIENT},      {4, 42, HTCLIENT},
        {288, 100, HTVSCROLL},    {288, 45, HTVSCROLL},      {50, 188, HTHSCROLL},     {288, 188, HTGROWBOX},
        {1, 100, HTLEFT},         {298, 100, HTRIGHT},       {150, 1, HTTOP},          {150, 198, HTBOTTOM},
        {1, 1, HTTOPLEFT},        {298, 1, HTTOPRIGHT},      {1, 198, HTBOTTOMLEFT},   {298, 198, HTBOTTOMRIGHT},
        {10, 198, HTBOTTOMLEFT},  {150, 199, HTBOTTOM},      {-1, 100, HTNOWHERE},     {300, 100, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, at(100 + c.x, 100 + c.y)), c.part) << c.x << "," << c.y;

    // A fixed dialog frame has borders but no sizing edges; a child window
    // without a frame is all client.
    HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "NcFrame", "Fixed", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500,
                                  100, 200, 100, 0, 0, 0, nullptr);
    EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, at(501, 150)), HTBORDER);
    EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, at(600, 110)), HTCAPTION);
    HWND child = CreateWindowExA(0, "NcFrame", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, h, 7, 0, nullptr);
    EXPECT_EQ(SendMessageA(child, WM_NCHITTEST, 0, at(104, 142)), HTCLIENT);
}

TEST_F(NonClientTest, ClicksOnTheScrollBarsScrollTheWindow) {
    HWND h = make_window();
    // Vertical bar: x 380..396, y 142..280 on the screen: arrows of 16 at
    // both ends, the box at the top (position 0), the page area below it.
    // Horizontal bar: y 280..296, x 104..380. A click on a child covering
    // the client area still reaches the child.
    HWND child = CreateWindowExA(0, "NcFrame", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 400, h, 7, 0, nullptr);
    script("click 388,270\n"    // down arrow
           "click 388,145\n"    // up arrow
           "click 388,230\n"    // below the box
           "click 370,288\n"    // right arrow
           "click 200,288\n"    // right of the box
           "click 150,150\n");  // the child
    run_loop();
    const std::vector<WPARAM> vertical = {SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL};
    EXPECT_EQ(scroll_codes(h, WM_VSCROLL), vertical);
    const std::vector<WPARAM> horizontal = {SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL};
    EXPECT_EQ(scroll_codes(h, WM_HSCROLL), horizontal);
    std::vector<UINT> to_child = messages_to(child);
    EXPECT_NE(std::find(to_child.begin(), to_child.end(), WM_LBUTTONDOWN), to_child.end());
    // The frame heard of the clicks as non-client ones, with the part.
    std::vector<WPARAM> parts;
    for (const qvtest::Seen& s : qvtest::seen())
        if (s.hwnd == h && s.message == WM_NCLBUTTONDOWN) parts.push_back(s.wparam);
    const std::vector<WPARAM> want = {HTVSCROLL, HTVSCROLL, HTVSCROLL, HTHSCROLL, HTHSCROLL};
    EXPECT_EQ(parts, want);
}

TEST_F(NonClientTest, HeldArrowRepeatsUntilReleased) {
    HWND h = hold_vertical_bar(270, 4);
    const std::vector<WPARAM> codes = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL};
    EXPECT_EQ(scroll_codes(h, WM_VSCROLL), codes);
}

TEST_F(NonClientTest, HeldPageAreaRepeatsUntilTheBoxReachesTheMouse) {
    // y 230 lies under the box at positions 0, 30 and 60 (box 212..228) and
    // above it at 90 (box 239..255).
    HWND h = hold_vertical_bar(230, 0);
    const std::vector<WPARAM> codes = {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL};
    EXPECT_EQ(scroll_codes(h, WM_VSCROLL), codes);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 90);
}

TEST_F(NonClientTest, DraggingTheScrollBoxTracksAndDropsAPosition) {
    HWND h = make_window();
    // The box lies at y 158..174 (range 0..100, position 0); the track is
    // 158..264, so 90 pixels of travel carry the whole range.
    SetCursorPos(388, 160);
    PostMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, at(388, 160));
    SetCursorPos(388, 205);
    PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, 0);
    PostMessageA(h, WM_LBUTTONUP, 0, 0);
    run_loop();
    const std::vector<WPARAM> codes = scroll_codes(h, WM_VSCROLL);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], SB_THUMBTRACK | (50u << 16));
    EXPECT_EQ(codes[1], SB_THUMBTRACK | (50u << 16));
    EXPECT_EQ(codes[2], SB_THUMBPOSITION | (50u << 16));
    EXPECT_EQ(codes[3], SB_ENDSCROLL);
}

TEST_F(NonClientTest, CaptionDragMovesAndSizeBoxResizes) {
    HWND h = make_window();
    SetCursorPos(250, 110);
    PostMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, at(250, 110));
    SetCursorPos(290, 140);
    PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, 0);
    PostMessageA(h, WM_LBUTTONUP, 0, 0);
    // Then the size box, 20 pixels each way.
    SetCursorPos(428, 318);
    PostMessageA(h, WM_NCLBUTTONDOWN, HTGROWBOX, at(428, 318));
    SetCursorPos(448, 338);
    PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, 0);
    PostMessageA(h, WM_LBUTTONUP, 0, 0);
    // A drag given up with Esc puts the window back.
    SetCursorPos(250, 150);
    PostMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, at(250, 150));
    SetCursorPos(0, 0);
    PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, 0);
    PostMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0);
    run_loop();
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left.get(), 140);
    EXPECT_EQ(r.top.get(), 130);
    EXPECT_EQ(r.right.get(), 460);
    EXPECT_EQ(r.bottom.get(), 350);
    std::vector<UINT> got = messages_to(h);
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_ENTERSIZEMOVE), 3);
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_EXITSIZEMOVE), 3);
}

TEST_F(NonClientTest, CloseBoxClosesTheWindow) {
    HWND h = make_window();
    script("click 385,112\n");
    run_loop();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(NonClientTest, SystemMenuBoxOpensTheSystemMenu) {
    HWND h = make_window();
    write_popup_answer("Close");
    script("click 112,112\n");
    run_loop();
    EXPECT_FALSE(IsWindow(h));
    std::vector<WPARAM> commands;
    for (const qvtest::Seen& s : qvtest::seen())
        if (s.hwnd == h && s.message == WM_SYSCOMMAND) commands.push_back(s.wparam);
    const std::vector<WPARAM> want = {SC_MOUSEMENU | HTSYSMENU, SC_CLOSE};
    EXPECT_EQ(commands, want);
    std::vector<UINT> got = messages_to(h);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_INITMENU), got.end());
}

TEST_F(NonClientTest, MenuBarOpensThePopupClickedOrChoosesTheCommand) {
    register_class("NcMenuFrame");
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 11, "&Open");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, file, "&File");
    AppendMenuA(bar, MF_STRING, 12, "&Go");
    AppendMenuA(bar, MF_STRING | MF_GRAYED, 13, "&Never");
    HWND h = CreateWindowExA(0, "NcMenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0, bar,
                             0, nullptr);
    // The items' places as the menu bar paints them, on the screen.
    const qvplat::paint::FrameLayout l = qvplat::paint::frame_layout(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 300, 200, 1);
    const qvplat::paint::MenuBarItem items[] = {{"&File"}, {"&Go"}, {"&Never", true}};
    const std::vector<qvplat::paint::Rect> places = qvplat::paint::menu_bar_layout(l.menu_bar, items);
    ASSERT_EQ(places.size(), 3u);
    std::string clicks;
    for (const qvplat::paint::Rect& r : places)
        clicks += "click " + std::to_string(100 + (r.left + r.right) / 2) + "," + std::to_string(100 + (r.top + r.bottom) / 2) + "\n";
    write_popup_answer("Open");
    script(clicks);
    run_loop();
    std::vector<WPARAM> commands;
    for (const qvtest::Seen& s : qvtest::seen())
        if (s.hwnd == h && s.message == WM_COMMAND) commands.push_back(s.wparam);
    const std::vector<WPARAM> want = {11, 12};
    EXPECT_EQ(commands, want);
}

// A minimized window is its caption alone: a menu bar shows nothing of
// itself there. Minimized, a window with a menu looks as one without.
TEST_F(NonClientTest, MinimizedWindowShowsNoMenuBar) {
    register_class("NcPlain");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    HWND with_menu = CreateWindowExA(0, "NcPlain", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0,
                                     bar, 0, nullptr);
    HWND without = CreateWindowExA(0, "NcPlain", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 320, 300, 200, 0, 0,
                                   0, nullptr);
    for (HWND h : {with_menu, without}) {
        SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(IsIconic(h));
    }
    // Both inactive, so that their captions are painted alike.
    HWND other = CreateWindowExA(0, "NcPlain", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0,
                                 nullptr);
    SetActiveWindow(other);
    qvtest::WindowPicture a, b;
    ASSERT_TRUE(a.take(with_menu, home_.path()));
    ASSERT_TRUE(b.take(without, home_.path()));
    const int width = a.frame.right.get() - a.frame.left.get(), height = a.frame.bottom.get() - a.frame.top.get();
    ASSERT_EQ(width, b.frame.right.get() - b.frame.left.get());
    ASSERT_EQ(height, b.frame.bottom.get() - b.frame.top.get());
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.at(a.frame.left.get() + x, a.frame.top.get() + y) != b.at(b.frame.left.get() + x, b.frame.top.get() + y))
                ++differ;
    EXPECT_EQ(differ, 0);
}

// Move and Size from the system menu work by the keys, as on the desktop:
// each arrow moves the window a step of 8 pixels (sizing: the first arrow
// picks the side it names, the next ones move that side), Enter keeps the
// place, Esc puts the window back.
TEST_F(NonClientTest, MoveAndSizeFromTheSystemMenuByTheKeys) {
    struct Case {
        const char* command;
        const char* keys;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"Move", "key Right\nkey Right\nkey Down\nkey Enter\n", 116, 108, 416, 308},
        {"Move", "key Left\nkey Up\nkey Esc\n", 100, 100, 400, 300},
        {"Size", "key Right\nkey Right\nkey Right\nkey Enter\n", 100, 100, 416, 300},
        {"Size", "key Down\nkey Up\nkey Enter\n", 100, 100, 400, 292},
        {"Size", "key Left\nkey Left\nkey Esc\n", 100, 100, 400, 300},
    };
    register_class("NcKeys");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ": " + c.keys);
        qvplat::reset_scripted_user();
        qvtest::seen().clear();
        HWND h = CreateWindowExA(0, "NcKeys", "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0, 0, 0,
                                 nullptr);
        write_popup_answer(c.command);
        script(std::string("click 112,112\n") + c.keys);
        run_loop();
        ASSERT_TRUE(IsWindow(h));
        RECT r{};
        GetWindowRect(h, &r);
        EXPECT_EQ(r.left.get(), c.left);
        EXPECT_EQ(r.top.get(), c.top);
        EXPECT_EQ(r.right.get(), c.right);
        EXPECT_EQ(r.bottom.get(), c.bottom);
        std::vector<UINT> got = messages_to(h);
        EXPECT_EQ(std::count(got.begin(), got.end(), WM_EXITSIZEMOVE), 1);
        DestroyWindow(h);
    }
}

}  // namespace
