// A person at the real display commands windows: the minimize box makes
// the window iconic (WM_SIZE SIZE_MINIMIZED, a caption bar at the bottom of
// the screen) and a double click on that caption restores it; a double
// click on a caption maximizes and restores; Alt+F4 closes the window while
// one of its controls has the focus (WM_SYSCOMMAND SC_CLOSE); Move and Size
// from the system menu go by the arrow keys, Enter and Esc; a message box
// asking a question shows the question icon. The pictures are kept as
// xvfb-window-<case>.png. Run by ctest through xvfb-run (QV_TEST_XVFB=1);
// skipped anywhere else.
#include <algorithm>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "tests/support/png_pixels.h"
#include "tests/window/person_display.h"

namespace {

using namespace win;
using namespace qvtest;

// What the window heard: (message, wParam) of WM_SIZE, WM_SYSCOMMAND and WM_CLOSE.
std::vector<std::pair<UINT, WPARAM>> g_heard;

LRESULT top_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SIZE || m == WM_CLOSE) g_heard.emplace_back(m, wp);
    if (m == WM_SYSCOMMAND) g_heard.emplace_back(m, wp & 0xFFF0);
    if (m == WM_EXITSIZEMOVE) g_heard.emplace_back(m, 0);
    return DefWindowProcA(h, m, wp, lp);
}

bool heard(UINT m, WPARAM wp) { return std::find(g_heard.begin(), g_heard.end(), std::make_pair(m, wp)) != g_heard.end(); }

HWND make_top() {
    static bool registered = false;
    if (!registered) {
        const char name[] = "PersonCommandsTop";
        auto* low = static_cast<char*>(qvplat::address_pointer(GlobalAlloc(GMEM_ZEROINIT, sizeof name)));
        std::memcpy(low, name, sizeof name);
        WNDCLASSEX c{};
        c.cbSize.set(sizeof c);
        c.lpfnWndProc.set(qvplat::procedure_token(top_proc));
        c.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low)));
        registered = RegisterClassExA(&c) != 0;
    }
    return CreateWindowExA(0, "PersonCommandsTop", "Commands", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200, 0,
                           0, 0, nullptr);
}

// The middle of the longest stretch of the caption's middle line where the
// hit test answers `part`, as a screen point; (-1, -1) for none.
std::pair<int, int> point_of_part(HWND h, LRESULT part) {
    RECT r{};
    GetWindowRect(h, &r);
    const int y = r.top.get() + 4 + GetSystemMetrics(SM_CYCAPTION) / 2;
    int best_from = -1, best_length = 0;
    for (int x = r.left.get(), from = -1; x <= r.right.get(); ++x) {
        const bool on = x < r.right.get() &&
                        SendMessageA(h, WM_NCHITTEST, 0, static_cast<LPARAM>((x & 0xFFFF) | (y << 16))) == part;
        if (on && from < 0) from = x;
        if (!on && from >= 0) {
            if (x - from > best_length) best_from = from, best_length = x - from;
            from = -1;
        }
    }
    if (best_from < 0) return {-1, -1};
    return {best_from + best_length / 2, y};
}


void save_picture(HWND top, const std::string& name) {
    EXPECT_TRUE(qvplat::save_window_png(top, "xvfb-window-" + name + ".png"));
}

TEST(PersonWindowCommands, MinimizeBoxAndCaptionDoubleClicks) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::DisplayHome home;
    HWND top = make_top();
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 22, top, 1, 0, nullptr);
    SetFocus(edit);
    RECT normal{};
    GetWindowRect(top, &normal);

    // The minimize box: the window is iconic, a caption bar at the bottom of the screen.
    g_heard.clear();
    const auto minimize_box = point_of_part(top, HTMINBUTTON);
    ASSERT_GE(minimize_box.first, 0);
    ASSERT_TRUE(qvtest::person_steps(click_at(minimize_box), home.dir.path(), [&] { return IsIconic(top) != 0; }));
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_MINIMIZE));
    EXPECT_TRUE(heard(WM_SIZE, SIZE_MINIMIZED));
    RECT iconic{};
    GetWindowRect(top, &iconic);
    EXPECT_EQ(iconic.bottom.get(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_LT(iconic.bottom.get() - iconic.top.get(), 40);
    EXPECT_NE(GetFocus(), edit);
    save_picture(top, "minimized");

    // A double click on the minimized caption restores it where it was.
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps(double_click_at(point_of_part(top, HTCAPTION)), home.dir.path(),
                                     [&] { return IsIconic(top) == 0; }));
    EXPECT_FALSE(IsIconic(top));
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_RESTORE));
    EXPECT_TRUE(heard(WM_SIZE, SIZE_RESTORED));
    RECT back{};
    GetWindowRect(top, &back);
    EXPECT_EQ(back.top.get(), normal.top.get());
    EXPECT_EQ(back.bottom.get(), normal.bottom.get());

    // A double click on the caption maximizes, another restores.
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps(double_click_at(point_of_part(top, HTCAPTION)), home.dir.path(),
                                     [&] { return IsZoomed(top) != 0; }));
    EXPECT_TRUE(IsZoomed(top));
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_MAXIMIZE));
    EXPECT_TRUE(heard(WM_SIZE, SIZE_MAXIMIZED));
    save_picture(top, "maximized");
    ASSERT_TRUE(qvtest::person_steps(double_click_at(point_of_part(top, HTCAPTION)), home.dir.path(),
                                     [&] { return IsZoomed(top) == 0; }));
    EXPECT_FALSE(IsZoomed(top));

    // The program's own SC_MINIMIZE and SC_RESTORE do the same.
    SendMessageA(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(top));
    SendMessageA(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(top));
    GetWindowRect(top, &back);
    EXPECT_EQ(back.right.get() - back.left.get(), normal.right.get() - normal.left.get());
    // Minimized from maximized, it is restored maximized.
    SendMessageA(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessageA(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    SendMessageA(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsZoomed(top));
    SendMessageA(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &back);
    EXPECT_EQ(back.top.get(), normal.top.get());
    DestroyWindow(top);
}

TEST(PersonWindowCommands, AltF4ClosesTheWindowWhileAControlHasTheFocus) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::DisplayHome home;
    HWND top = make_top();
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 22, top, 1, 0, nullptr);
    SetFocus(edit);
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps({"key", "a", "alt+F4"}, home.dir.path(), [&] { return IsWindow(top) == 0; }));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_TRUE(heard(WM_CLOSE, 0));
}

TEST(PersonWindowCommands, MoveAndSizeFromTheSystemMenuByTheKeys) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::DisplayHome home;
    HWND top = make_top();
    RECT r{};
    // Alt+Space, M: Move; two steps right and one down, kept by Enter.
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps({"key", "--delay", "60", "alt+space", "m", "Right", "Right", "Down", "Return"},
                                     home.dir.path(), [&] { return heard(WM_EXITSIZEMOVE, 0); }));
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_MOVE));
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left.get(), 116);
    EXPECT_EQ(r.top.get(), 88);
    EXPECT_EQ(r.right.get() - r.left.get(), 300);
    // Alt+Space, S: Size; Right picks the right side and widens it, Esc
    // puts the window back.
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps({"key", "--delay", "60", "alt+space", "s", "Right", "Right", "Escape"},
                                     home.dir.path(), [&] { return heard(WM_EXITSIZEMOVE, 0); }));
    EXPECT_TRUE(heard(WM_SYSCOMMAND, SC_SIZE));
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left.get(), 116);
    EXPECT_EQ(r.right.get() - r.left.get(), 300);
    // Again, kept by Enter: one step wider.
    g_heard.clear();
    ASSERT_TRUE(qvtest::person_steps({"key", "--delay", "60", "alt+space", "s", "Right", "Right", "Return"},
                                     home.dir.path(), [&] { return heard(WM_EXITSIZEMOVE, 0); }));
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left.get(), 116);
    EXPECT_EQ(r.right.get() - r.left.get(), 308);
    DestroyWindow(top);
}

TEST(PersonWindowCommands, AQuestionShowsTheQuestionIcon) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::DisplayHome home("window-question");
    auto xdotool = qvtest::person({"key", "Return"}, home);
    const int answer = MessageBoxA(0, "Save the changes?", "Question", MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(answer, IDYES);
    home.keep();
    // The blue disc with its white mark stands in the box, left of the text.
    const qvplat::image::Image shot = qvtest::read_png((home.dir.path() / "snapshots" / "window-question.png").string());
    ASSERT_EQ(shot.width, 640);
    EXPECT_GT(qvtest::count_rgb(shot, 200, 180, 440, 300, 0x0000FF), 300);
}

}  // namespace
