// The real display under a virtual X server: the screen shows in a window of
// its size, and keys and clicks that xdotool makes in it reach the input
// sink as virtual keys, characters and screen points. Run by ctest through
// xvfb-run, which sets QV_TEST_XVFB; skipped anywhere else so that a test
// run never opens a window on a person's desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "qvplat/display.h"
#include "qvplat/environment.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

using namespace qvplat::paint;

struct RecordingSink : InputSink {
    std::vector<uint32_t> keys_down;
    std::vector<uint32_t> keys_up;
    std::string characters;
    std::vector<std::pair<MouseButton, Point>> clicks;
    bool closed = false;

    void key(uint32_t vk, bool down, bool) override { (down ? keys_down : keys_up).push_back(vk); }
    void character(char32_t ch, bool) override { characters.push_back(static_cast<char>(ch)); }
    void mouse_move(Point) override {}
    void mouse_button(MouseButton button, bool down, Point at, uint32_t) override {
        if (down) clicks.push_back({button, at});
    }
    void mouse_wheel(int32_t, Point) override {}
    void close_requested() override { closed = true; }
};

TEST(Display, KeysAndClicksFromXdotoolReachTheSink) {
    if (qvplat::get_env("QV_TEST_XVFB").value_or("") != "1") GTEST_SKIP() << "runs under xvfb-run only";
    ASSERT_TRUE(Display::wanted());
    qvplat::set_env("QV_SCREEN", "320x200");
    Screen screen;
    Surface window(100, 60, rgb(255, 0, 0));
    ScreenLayer layers[] = {{&window, {20, 30}}};
    screen.compose(layers);
    EXPECT_EQ(screen.surface().pixel(20, 30), rgb(255, 0, 0));
    EXPECT_EQ(screen.surface().pixel(19, 30), sys_color(kColorBackground));

    RecordingSink sink;
    const std::string title = "qv-display-test";
    std::unique_ptr<Display> display = Display::open(screen, sink, title);
    ASSERT_TRUE(display);
    display->present(screen);

    // xdotool finds the window, focuses it, types and clicks, while this
    // thread pumps the display's events.
    qvtest::TempDir dir;
    auto xdotool = std::async(std::launch::async, [&] {
        return qvtest::run({"/usr/bin/xdotool", "search", "--sync", "--name", title, "getwindowgeometry", "%1",
                            "windowfocus", "--sync", "%1", "key", "a", "key", "shift+b", "key", "Return", "key", "F1",
                            "mousemove", "--window", "%1", "25", "35", "click", "1", "sleep", "0.2"},
                           {{"ASAN_OPTIONS", "detect_leaks=0"}}, dir.path());
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (xdotool.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline) {
        display->pump(20);
    }
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "xdotool did not finish";
    qvtest::RunResult result = xdotool.get();
    display->pump(50);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("Geometry: 320x200"), std::string::npos) << result.out;

    const std::vector<uint32_t> want_keys = {'A', 0x10, 'B', 0x0D, 0x70};
    EXPECT_EQ(sink.keys_down, want_keys);
    EXPECT_EQ(sink.characters, "aB\r");
    ASSERT_EQ(sink.clicks.size(), 1u);
    EXPECT_EQ(sink.clicks[0].first, MouseButton::Left);
    EXPECT_EQ(sink.clicks[0].second, (Point{25, 35}));
    EXPECT_FALSE(sink.closed);
}

}  // namespace
