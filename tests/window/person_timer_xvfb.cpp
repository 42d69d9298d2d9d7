// A person types into a multi-line edit at an ordinary pace while the
// panel's one-second timer fires and the program answers each timer event
// with a Display, as a clock or a poll does; then clicks OK. Every key
// reaches the field: OK brings the whole text, and no event comes but the
// timer's and the button's. Run by ctest on a virtual X server
// (QV_TEST_XVFB=1); skipped anywhere else.
#include <future>

#include "tests/panelwnd/pairs_panels.h"
#include "tests/panelwnd/timer_panels.h"
#include "tests/window/person_display.h"

namespace qvtest {
namespace {

// Keys for the letters and blanks of `text`, one each 150 ms. (xdotool's
// `type` takes every word after it as text: no step could follow it.)
Steps typed(const std::string& text) {
    Steps s{"key", "--delay", "150"};
    for (char ch : text) s.push_back(ch == ' ' ? "space" : std::string(1, ch));
    return s;
}

using PersonTimer = ManagerAtDisplayTest;

TEST_F(PersonTimer, TypingUnderATimerReachesTheProgramWhole) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (char mode : {'1', '2'}) {
        SCOPED_TRACE(testing::Message() << "timer mode " << mode);
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel note = note_panel_with(mode);
        call(main, qv::panel::kActionDisplayReturn);
        call(note, qv::panel::kActionDisplayReturn);
        const win::HWND window = note.window();
        // A key each 150 ms: the 43 characters take six seconds and more,
        // through timer events between the keys (the inactivity timer's
        // too, for a pause after "jumps").
        const std::string fox(kFox);
        const size_t pause = fox.find(" over");
        const Steps steps = click_at(on_screen(win::GetDlgItem(window, 101))) + typed(fox.substr(0, pause)) +
                            Steps{"sleep", "1.5"} + typed(fox.substr(pause)) +
                            click_at(on_screen(win::GetDlgItem(window, 102)));
        std::future<RunResult> person =
            std::async(std::launch::async, [steps, home = home_.path()] { return on_display(steps, home); });
        // The program: a Display for each timer event, until the person's
        // OK, or a bound once xdotool is done.
        int timer_events = 0;
        std::chrono::steady_clock::time_point done{};
        for (;;) {
            call(note, qv::panel::kActionDisplay);
            if (note.event() != qv::panel::kEventTimer) break;
            ++timer_events;
            if (done == std::chrono::steady_clock::time_point{} && finished(person))
                done = std::chrono::steady_clock::now();
            if (done != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() - done > kHandledWithin)
                break;
        }
        ASSERT_EQ(person.wait_for(kXdotoolBound), std::future_status::ready);
        const RunResult r = person.get();
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(note.event(), 77);
        EXPECT_GE(timer_events, 1) << "the timer fired while the person typed";
        const std::string value(reinterpret_cast<const char*>(note.items.panel4.data() + note.items.values[0]), 60);
        EXPECT_EQ(value, (fox + std::string(60, ' ')).substr(0, 60));
        call(note, qv::panel::kActionClose);
        call(main, qv::panel::kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
