// What the program disabled takes no click of a person at the real display:
// a push button disabled through its menu entry's state and a check box
// protected by its field attribute, clicked with the mouse (xdotool), give
// no event and change no value; the next click on a field does. Run by
// ctest on a virtual X server (QV_TEST_XVFB=1); skipped anywhere else.
#include <future>

#include "tests/panelwnd/pairs_panels.h"
#include "tests/window/person_display.h"

namespace qvtest {
namespace {

using PersonPairs = ManagerAtDisplayTest;

TEST_F(PersonPairs, WhatTheProgramDisabledTakesNoClick) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Panel main = main_panel();
    Panel hots = hots_panel();
    hots_ok_off(hots);
    hots_protect_check_box(hots);
    call(main, qv::panel::kActionDisplayReturn);
    call(hots, qv::panel::kActionDisplayReturn);
    const win::HWND window = hots.window();
    const Steps steps = click_at(on_screen(win::GetDlgItem(window, 105))) +
                        click_at(on_screen(win::GetDlgItem(window, 104))) +
                        click_at(on_screen(win::GetDlgItem(window, 102))) +
                        click_at(on_screen(win::GetDlgItem(window, 103)));
    std::future<RunResult> person =
        std::async(std::launch::async, [steps, home = home_.path()] { return on_display(steps, home); });
    call(hots, qv::panel::kActionDisplay);
    ASSERT_EQ(person.wait_for(std::chrono::seconds(150)), std::future_status::ready);
    const RunResult r = person.get();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(hots.event(), 1002) << "the HOT field left by the last click; the disabled button gave nothing";
    EXPECT_EQ(hots.items.panel4[static_cast<size_t>(hots.items.values[3])], '0') << "the protected check box";
    call(hots, qv::panel::kActionClose);
    call(main, qv::panel::kActionClose);
}

}  // namespace
}  // namespace qvtest
