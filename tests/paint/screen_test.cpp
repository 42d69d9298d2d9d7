// The screen: its size from $QV_SCREEN and top-level surfaces composed in
// z-order over the desktop, saved as a PNG.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "qvplat/display.h"
#include "qvplat/environment.h"
#include "tests/paint/pixels.h"
#include "tests/support/tempdir.h"

namespace {

using namespace qvplat::paint;

// Each test may set QV_SCREEN freely: the value found before it is put back afterwards, so a size
// tried here does not carry over into later tests of the same process.
class ScreenSize : public ::testing::Test {
protected:
    void SetUp() override { saved_ = qvplat::get_env("QV_SCREEN"); }
    void TearDown() override {
        if (saved_) qvplat::set_env("QV_SCREEN", *saved_);
        else qvplat::unset_env("QV_SCREEN");
    }
    // Empty when the variable was not set at all, in which case TearDown unsets it instead of
    // leaving an empty string behind.
    std::optional<std::string> saved_;
};

TEST_F(ScreenSize, ComesFromQvScreenOrDefaults) {
    // A size is taken only when the whole text is width, x or X, and height, so the trailing x in
    // "800x600x" brings back the default 1024x768. Well-formed sizes that are too small or too
    // large, such as 10x10 and 99999x600, do the same.
    struct Case {
        const char* value;
        Rect rect;
    } cases[] = {
        {"", {0, 0, 1024, 768}},         {"800x600", {0, 0, 800, 600}},  {"1920X1080", {0, 0, 1920, 1080}},
        {"800", {0, 0, 1024, 768}},      {"x600", {0, 0, 1024, 768}},    {"800x600x", {0, 0, 1024, 768}},
        {"10x10", {0, 0, 1024, 768}},    {"99999x600", {0, 0, 1024, 768}}, {"-800x600", {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        qvplat::set_env("QV_SCREEN", c.value);
        EXPECT_EQ(Screen::configured_rect(), c.rect) << c.value;
    }
    qvplat::unset_env("QV_SCREEN");
    EXPECT_EQ(Screen::configured_rect(), (Rect{0, 0, 1024, 768}));
}

TEST(Screen, ComposesTopLevelSurfacesInZOrder) {
    Screen screen(Rect{0, 0, 200, 100});
    Surface bottom(80, 50, rgb(255, 0, 0));
    Surface top(80, 50, rgb(0, 0, 255));
    Surface offscreen(40, 40, rgb(0, 255, 0));
    // Layers are listed from the bottom up: the first covers x 10..90, y 10..60 and the second x
    // 50..130, y 30..80, so both hold (60,40). The entry with a null surface must be skipped.
    ScreenLayer layers[] = {{&bottom, {10, 10}}, {&top, {50, 30}}, {&offscreen, {180, 80}}, {nullptr, {0, 0}}};
    screen.compose(layers);
    // Read again after the second compose, so this must refer to the screen's own pixels and not
    // to a copy.
    const Surface& s = screen.surface();
    EXPECT_EQ(s.pixel(5, 5), sys_color(kColorBackground));
    EXPECT_EQ(s.pixel(20, 20), rgb(255, 0, 0));
    EXPECT_EQ(s.pixel(60, 40), rgb(0, 0, 255));  // the overlap shows the top one
    EXPECT_EQ(s.pixel(199, 99), rgb(0, 255, 0));
    // Placed at (180,80) on a 200x100 screen, the 40x40 surface keeps only its top-left 20x20.
    EXPECT_EQ(qvtest::count_colour(s, s.rect(), rgb(0, 255, 0)), 20 * 20);

    // Composing again from scratch: a window that went away leaves the desktop.
    ScreenLayer only_top[] = {{&top, {50, 30}}};
    screen.compose(only_top);
    EXPECT_EQ(s.pixel(20, 20), sys_color(kColorBackground));

    qvtest::TempDir dir;
    EXPECT_TRUE(screen.save_png((dir / "screen.png").string()));
    EXPECT_GT(std::filesystem::file_size(dir / "screen.png"), 100u);
}

TEST(Display, WantedOnlyWithADisplayAndNotHeadless) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* headless;
        // Either display variable is enough, but a headless value of "1" overrules it, while "0"
        // counts as not headless.
        bool wanted;
    } cases[] = {
        {":1", "", "", true}, {"", "wayland-0", "", true}, {":1", "", "1", false}, {"", "", "", false},
        {":1", "", "0", true},
    };
    std::optional<std::string> saved[3] = {qvplat::get_env("DISPLAY"), qvplat::get_env("WAYLAND_DISPLAY"),
                                           qvplat::get_env("QV_HEADLESS")};
    for (const Case& c : cases) {
        qvplat::set_env("DISPLAY", c.display);
        qvplat::set_env("WAYLAND_DISPLAY", c.wayland);
        qvplat::set_env("QV_HEADLESS", c.headless);
        // EXPECT lets the loop go on after a mismatch, so the restoring code below is still
        // reached.
        EXPECT_EQ(Display::wanted(), c.wanted) << c.display << "|" << c.wayland << "|" << c.headless;
    }
    // Same order as the saved values, since both are indexed together.
    const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "QV_HEADLESS"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) qvplat::set_env(names[i], *saved[i]);
        else qvplat::unset_env(names[i]);
    }
}

}  // namespace
