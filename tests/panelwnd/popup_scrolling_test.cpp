// A popup whose panel is wider and taller than its window: scrolled to each
// end, the control in that corner shows whole and takes a click; and the
// window never grows past the size that shows the whole panel, however it
// is made larger.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

// BIG: a push button in each corner of a panel of about 340 by 250 dialog
// units, shown in a window of 200 by 150 pixels.
struct Corner {
    const char* text;
    int32_t x, y;
    int16_t event;
    // Which end each scroll bar must be moved to before this corner can be seen.
    bool right, bottom;
};
constexpr Corner kCorners[] = {{"TL", 5, 5, 51, false, false},
                               {"TR", 300, 5, 52, true, false},
                               {"BL", 5, 230, 53, false, true},
                               {"BR", 300, 230, 54, true, true}};

// Adds the buttons in the order of kCorners, which the scrolling test relies on when it works out
// a control id from the index.
Panel big_popup() {
    PanelBuilder b("BIG", kPanelPopup);
    b.title({"Big"}).working_set(1).window(20, 20, 200, 150);
    for (const Corner& c : kCorners) {
        // The event belongs to the menu entry, not to the control; the button gets it through the
        // entry number returned here.
        int menu = b.add_menu({.use_mark = 'B', .level = 1, .event = c.event});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(menu), .x = c.x, .y = c.y,
                       .width = 40, .height = 14, .style = kTabStop},
                      {c.text});
    }
    return Panel{b.build()};
}

// Touching edges count as inside, so a button flush with the border still passes.
bool inside(const win::RECT& inner, const win::RECT& outer) {
    return inner.left.get() >= outer.left.get() && inner.top.get() >= outer.top.get() &&
           inner.right.get() <= outer.right.get() && inner.bottom.get() <= outer.bottom.get();
}

// GetClientRect() gives a rectangle starting at 0,0, so it is moved by the client origin's screen
// position to be comparable with what GetWindowRect() returns.
win::RECT client_on_screen(win::HWND window) {
    win::RECT r{};
    win::GetClientRect(window, &r);
    win::POINT origin{};
    win::ClientToScreen(window, &origin);
    r.left.set(r.left.get() + origin.x.get());
    r.right.set(r.right.get() + origin.x.get());
    r.top.set(r.top.get() + origin.y.get());
    r.bottom.set(r.bottom.get() + origin.y.get());
    return r;
}

using PopupScrollingTest = ManagerTest;

// The popup is shown once and not closed between the corners, so each round starts from the scroll
// position the one before left.
TEST_F(PopupScrollingTest, ScrolledToEachEndTheCornersControlShowsWholeAndTakesAClick) {
    Panel main = main_panel();
    Panel p = big_popup();
    start_over_with(main, p);
    for (size_t n = 0; n < std::size(kCorners); ++n) {
        const Corner& c = kCorners[n];
        SCOPED_TRACE(c.text);
        // Both bars are set every time, also to 0, to undo the previous round. 30000 lies far
        // beyond the panel's extent and so asks for the far end. For TR the steps are horizontal
        // 30000, vertical 0, then the click.
        script(std::string("scroll horz thumb ") + (c.right ? "30000" : "0") + "\nscroll vert thumb " +
               (c.bottom ? "30000" : "0") + "\nclick \"" + c.text + "\"\n");
        call(p, kActionDisplay);
        // Each corner has its own event number, so this shows that the click reached the intended
        // button and not another one.
        EXPECT_EQ(p.event(), c.event);
        win::RECT button{};
        // Ids count from 101 in the order the controls were added: TL is 101 and BR, at index 3,
        // is 104.
        win::GetWindowRect(win::GetDlgItem(p.window(), 101 + static_cast<int>(n)), &button);
        EXPECT_TRUE(inside(button, client_on_screen(p.window())))
            << button.left.get() << "," << button.top.get() << "-" << button.right.get() << "," << button.bottom.get();
    }
}

TEST_F(PopupScrollingTest, TheWindowGrowsNoLargerThanThePanelHowever) {
    struct Case {
        const char* name;
        std::string steps;
    } cases[] = {
        {"scripted resize", "resize 2000 1500\n"},
        {"maximize", "syscommand maximize\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel main = main_panel();
        Panel p = big_popup();
        start_over_with(main, p);
        // The size limits are kept in the window manager's cell for this window, found by
        // comparing handles. Cells are numbered from 1, and the search stops at the first match.
        const qv::wm::Cell* limits = nullptr;
        for (int n = 1; n <= qv::wm::kCellCount && limits == nullptr; ++n)
            if (cell(n).window.get() == p.window()) limits = &cell(n);
        // Must be an ASSERT, as the pointer is dereferenced below.
        ASSERT_NE(limits, nullptr);
        // Allowance in pixels on top of each limit: with a max_width of 600, a window 616 wide
        // passes and one of 617 fails.
        const int32_t bars = 16;
        // The click gives the Display an event to return with after the resizing. TL sits at the
        // panel's origin, so it needs no scrolling at any window size.
        script(c.steps + "click \"TL\"\n");
        call(p, kActionDisplay);
        win::RECT r{};
        // Measured while the popup is still open, since no Close has been requested.
        win::GetWindowRect(p.window(), &r);
        EXPECT_LE(r.right.get() - r.left.get(), limits->max_width.get() + bars);
        EXPECT_LE(r.bottom.get() - r.top.get(), limits->max_height.get() + bars);
    }
}

}  // namespace
}  // namespace qvtest
