// Quick clicks on a scroll bar's arrow: every control with a bar of its own
// scrolls one row for each click, the second click of a double click as
// much as the first. The scripted user clicks a screen point, so the click
// goes by the hit test to the bar, as a person's does.
#include "tests/window/common_controls_fixture.h"
#include "tests/window/scroll_controls.h"

namespace qvtest {
namespace {

using namespace win;

using namespace scroll_controls;

class ScrollArrowTest : public CommonControlsTest {};

TEST_F(ScrollArrowTest, EveryClickOnTheDownArrowScrollsOneRow) {
    for (const ArrowCase& c : kArrowCases) {
        SCOPED_TRACE(c.name);
        HWND control = c.make(top_);
        ASSERT_NE(control, 0u);
        ASSERT_EQ(c.first_row(control), 0);
        // The top-level parent sits at the screen's origin without a frame:
        // the down arrow is the bar's last square, inside the border.
        RECT r{};
        GetWindowRect(control, &r);
        const std::string arrow = std::to_string(r.right.get() - 9) + "," + std::to_string(r.bottom.get() - 9);
        // A double click is two presses: two rows; then a single click and
        // another quick pair: five rows in all.
        script("dblclick " + arrow + "\nclick " + arrow + "\ndblclick " + arrow + "\n");
        run_loop();
        EXPECT_EQ(c.first_row(control), 5);
        DestroyWindow(control);
    }
}

}  // namespace
}  // namespace qvtest
