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

// A combo box's drop button takes each press, a quick second one too: a
// double click opens the list and closes it again, a third press opens it.
TEST_F(ScrollArrowTest, QuickPressesOnAComboBoxButtonOpenAndCloseItsList) {
    HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 10, 10,
                                 120, 100, top_, 0, 0, nullptr);
    for (const char* text : {"Alpha", "Beta", "Gamma"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    RECT r{};
    GetWindowRect(combo, &r);
    const std::string button =
        std::to_string(r.right.get() - 6) + "," + std::to_string((r.top.get() + r.bottom.get()) / 2);
    script("dblclick " + button + "\n");
    run_loop();
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0) << "the second press closed the list";
    script("dblclick " + button + "\nclick " + button + "\n");
    run_loop();
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 1) << "three presses: open, close, open";
    DestroyWindow(combo);
}

}  // namespace
}  // namespace qvtest
