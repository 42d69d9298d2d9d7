// Requests of a later call as Panel-1 carries them: the range of the control
// commands, the language number that only the first call and Change Language
// take, and closes of a panel without a window or of one another panel holds.
#include <deque>
#include <vector>

#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "tests/manager/manager_fixture.h"

namespace qvtest {
namespace {

using namespace qv::panel;

struct CommandRecord {
    win::WNDPROC previous = 0;
    std::vector<win::WPARAM> commands;
};
CommandRecord& command_record() {
    static CommandRecord r;
    return r;
}
win::LRESULT record_commands(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    CommandRecord& r = command_record();
    if (message == qv::wm::WM_USER_CONTROL_CMD) r.commands.push_back(wparam);
    return win::CallWindowProcA(r.previous, window, message, wparam, lparam);
}

size_t count_in_log(const TempDir& home, const std::string& piece) {
    size_t n = 0;
    for (const std::string& l : read_lines(home / "Windows" / "EVENT.LOG")) n += l.find(piece) != std::string::npos;
    return n;
}

// -1 to -2000 send the command of control number minus the code and then
// wait for an event; -2001 is no control command: traced, nothing sent, no wait.
TEST_F(ManagerTest, ControlCommandsRunFromMinusOneToMinus2000) {
    struct Case {
        int16_t action;
        bool command;
        win::WPARAM sent;
    } cases[] = {{-1, true, 1}, {-2000, true, 2000}, {-2001, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Panel main = main_panel();
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        exhausted_.clear();
        command_record() = CommandRecord{};
        command_record().previous = static_cast<win::WNDPROC>(win::SetWindowLongA(
            pop.window(), win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(&record_commands))));
        call(pop, c.action);
        if (c.command) {
            EXPECT_EQ(command_record().commands, std::vector<win::WPARAM>{c.sent});
            EXPECT_EQ(exhausted_.size(), 1u) << "the command waits for an event";
        } else {
            EXPECT_TRUE(command_record().commands.empty());
            EXPECT_TRUE(exhausted_.empty()) << "no wait";
            EXPECT_TRUE(logged(">Unknown action:"));
        }
        EXPECT_EQ(pop.control().action.get(), 0);
    }
}

// The language number is read on the first call and with action 30 only;
// every return writes the language in use back.
TEST_F(ManagerTest, OnlyChangeLanguageTakesTheLanguageNumberOfALaterCall) {
    struct Case {
        int16_t action;
        int16_t returned;
    } cases[] = {{kActionDisplayReturn, 1}, {kActionMinimize, 1}, {kActionChangeLanguage, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Panel main = main_panel();
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        pop.control().language.set(2);
        call(pop, c.action);
        EXPECT_EQ(pop.control().language.get(), c.returned);
        EXPECT_EQ(global().language.get(), c.returned - 1);
        main.control().language.set(3);
        call(main, kActionDisplayReturn);
        EXPECT_EQ(main.control().language.get(), c.returned) << "the next request keeps it";
    }
}

// A Close of a panel that has no window only traces: the window handle in
// Panel-1 and every window stay as they were.
TEST_F(ManagerTest, CloseOfAPanelWithoutAWindowChangesNothing) {
    Panel main = main_panel();
    Panel pop{popup_builder().build()};
    Panel never{popup_builder("NEVER", 1).build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    never.control().window.set(4711);
    call(never, kActionClose);
    EXPECT_TRUE(logged(">Close:   Not found:"));
    EXPECT_EQ(never.control().window.get(), 4711);
    EXPECT_TRUE(win::IsWindow(pop.window()));
    EXPECT_TRUE(win::IsWindow(main.window()));
    EXPECT_EQ(cell(2).window.get(), static_cast<uint32_t>(pop.window()));
}

// Closing a panel that another panel disabled neither activates it nor
// records a focus event; closing one that nothing disabled while another
// window is active records the focus event, and the Close returns it.
TEST_F(ManagerTest, ClosingADisabledPanelRecordsNoFocusEvent) {
    Panel main = main_panel();
    Panel first{popup_builder("FIRST", 1).build()};
    Panel second{popup_builder("SECOND", 1).build()};
    Panel other{popup_builder("OTHER", 2).build()};
    for (Panel* p : {&main, &first, &second, &other}) call(*p, kActionDisplayReturn);
    ASSERT_FALSE(win::IsWindowEnabled(first.window()));
    ASSERT_EQ(win::GetActiveWindow(), other.window());
    call(first, kActionClose);
    EXPECT_EQ(count_in_log(home_, ">Focus msg set:"), 0u);
    EXPECT_EQ(win::GetActiveWindow(), other.window());
    call(second, kActionClose);
    EXPECT_EQ(count_in_log(home_, ">Focus msg set:"), 1u);
    EXPECT_EQ(second.event(), kEventFocus) << "a Close returns the focus event";
}

// Closing MAIN while a popup of another working set is active (so MAIN is
// not disabled): the close activates MAIN first and puts the null event
// into Panel-1, and the program gets no event from it, never the null event.
TEST_F(ManagerTest, ClosingMainReturnsNoNullEvent) {
    Panel main = main_panel();
    Panel pop{popup_builder("POP", 2).build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    ASSERT_EQ(win::GetActiveWindow(), pop.window());
    ASSERT_TRUE(win::IsWindowEnabled(main.window()));
    call(main, kActionClose);
    EXPECT_EQ(count_in_log(home_, ">Focus msg set:"), 1u) << "the close activated MAIN";
    EXPECT_EQ(main.event(), 0);
    EXPECT_EQ(main.control().event_working_set.get(), 0);
}

// Which shown windows a new popup disables: a modal one every window not
// disabled already, the MAIN window included; a modeless one those of its own
// working set, and the MAIN window only for working set 1.
TEST_F(ManagerTest, ANewPopupDisablesByModalityAndWorkingSet) {
    struct Case {
        const char* name;
        bool modal;
        int16_t set;
        bool main, one, two;  // disabled afterwards
    } cases[] = {
        {"modal, set 2", true, 2, true, true, true},
        {"modeless, set 1", false, 1, true, true, false},
        {"modeless, set 2", false, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel main = main_panel();
        Panel one{popup_builder("ONE", 1).build()};
        Panel two{popup_builder("TWO", 2).build()};
        PanelBuilder b = popup_builder("NEW", c.set);
        b.modal(c.modal);
        Panel fresh{b.build()};
        TearDown();
        SetUp();
        call(main, kActionDisplayReturn);
        call(one, kActionDisplayReturn);
        call(two, kActionDisplayReturn);
        // ONE disabled MAIN already: TWO must not take it over, nor must NEW.
        ASSERT_FALSE(win::IsWindowEnabled(main.window()));
        int16_t main_dcell = cell(1).dcell.get();
        call(fresh, kActionDisplayReturn);
        auto disabled = [](Panel& p) { return win::IsWindowEnabled(p.window()) == 0; };
        EXPECT_TRUE(disabled(main));
        EXPECT_EQ(cell(1).dcell.get(), main_dcell) << "a disabled window keeps its dCell";
        EXPECT_EQ(disabled(one), c.one);
        EXPECT_EQ(disabled(two), c.two);
        EXPECT_FALSE(disabled(fresh));
        call(fresh, kActionClose);
        EXPECT_FALSE(disabled(one));
        EXPECT_FALSE(disabled(two));
    }
}

// Dialog sizes are taken modulo 10000: 10050 gives 50. A popup then stands
// at its Panel-1 position as the program gave it.
TEST_F(ManagerTest, DialogPositionAndSizeAreTakenModulo10000) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    win::RECT rects[2];
    int16_t set = 2;
    // The popups' items live as long as their windows, as a program's do.
    std::deque<Panel> popups;
    for (int32_t add : {0, 10000}) {
        PanelBuilder b = popup_builder(add == 0 ? "PLAIN" : "LARGE", set++);
        b.window(20 + add, 30 + add, 50 + add, 40 + add);
        Panel& pop = popups.emplace_back(b.build());
        call(pop, kActionDisplayReturn);
        ASSERT_TRUE(win::IsWindow(pop.window()));
        win::GetWindowRect(pop.window(), &rects[add == 0 ? 0 : 1]);
    }
    EXPECT_EQ(rects[0].right.get() - rects[0].left.get(), rects[1].right.get() - rects[1].left.get());
    EXPECT_EQ(rects[0].bottom.get() - rects[0].top.get(), rects[1].bottom.get() - rects[1].top.get());
    EXPECT_EQ(std::make_pair(rects[0].left.get(), rects[0].top.get()), std::make_pair(20, 30));
    EXPECT_EQ(std::make_pair(rects[1].left.get(), rects[1].top.get()), std::make_pair(10020, 10030));
}

// A popup without DS_CENTER stands at its Panel-1 position (screen pixels)
// each time it is shown, and that position stays what it was after a Close.
TEST_F(ManagerTest, APopupShownAgainStandsAtItsPanel1Position) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b = popup_builder("PLACED", 2);
    b.window(300, 250, 120, 60);
    Panel pop{b.build()};
    for (int round = 1; round <= 3; ++round) {
        call(pop, kActionDisplayReturn);
        ASSERT_TRUE(win::IsWindow(pop.window())) << round;
        win::RECT r{};
        win::GetWindowRect(pop.window(), &r);
        EXPECT_EQ(r.left.get(), 300) << round;
        EXPECT_EQ(r.top.get(), 250) << round;
        call(pop, kActionClose);
        EXPECT_EQ(pop.control().window_x.get(), 300) << round;
        EXPECT_EQ(pop.control().window_y.get(), 250) << round;
    }
}

// A popup the person moved stays where they put it when the program shows it
// again, with or without a Close between: its move wrote the new position
// into Panel-1.
TEST_F(ManagerTest, APopupMovedByThePersonStaysThereWhenShownAgain) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b = popup_builder("MOVED", 2);
    b.window(300, 250, 120, 60);
    Panel pop{b.build()};
    call(pop, kActionDisplayReturn);
    win::RECT r{};
    win::GetWindowRect(pop.window(), &r);
    win::MoveWindow(pop.window(), 420, 330, r.right.get() - r.left.get(), r.bottom.get() - r.top.get(), 1);
    auto at = [&] {
        win::GetWindowRect(pop.window(), &r);
        return std::make_pair(r.left.get(), r.top.get());
    };
    for (int16_t again : {kActionDisplayReturn, kActionRestore, kActionChangeLanguage}) {
        call(pop, again);
        EXPECT_EQ(at(), std::make_pair(420, 330)) << "after action " << again;
    }
    call(pop, kActionClose);
    EXPECT_EQ(std::make_pair(pop.control().window_x.get(), pop.control().window_y.get()), std::make_pair(420, 330));
    call(pop, kActionDisplayReturn);
    EXPECT_EQ(at(), std::make_pair(420, 330)) << "after Close and Display/Return";
    call(pop, kActionClose);
}

// Showing a Base panel closes every other window of its working set and
// every Embedded panel's window; other working sets stay. A Base panel gets
// no position of its own and blocks no window.
TEST_F(ManagerTest, ShowingABasePanelClosesItsSetAndTheEmbeddedPanels) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Panel same{popup_builder("SAME", 1).build()};
    Panel other{popup_builder("OTHER", 2).build()};
    PanelBuilder eb("EMBED", kPanelEmbedded);
    eb.title({"Embedded"}).working_set(3).window(5, 5, 60, 40);
    Panel embedded{eb.build()};
    for (Panel* p : {&same, &other, &embedded}) call(*p, kActionDisplayReturn);
    std::vector<win::HWND> gone{same.window(), embedded.window()};
    PanelBuilder bb("BASE", kPanelBase);
    bb.title({"Base"}).working_set(1).window(300, 200, 60, 40);
    Panel base{bb.build()};
    call(base, kActionDisplayReturn);
    EXPECT_EQ(count_in_log(home_, ">Autoclose(Base):"), 2u);
    for (win::HWND w : gone) EXPECT_FALSE(win::IsWindow(w));
    EXPECT_TRUE(win::IsWindow(other.window()));
    EXPECT_TRUE(win::IsWindowEnabled(other.window()));
    ASSERT_TRUE(win::IsWindow(base.window()));
    EXPECT_EQ(cell(1).base_window.get(), static_cast<uint32_t>(base.window()));
    EXPECT_EQ(win::GetParent(base.window()), global().base_window.get());
    win::RECT panel{}, holder{};
    win::GetWindowRect(base.window(), &panel);
    win::GetWindowRect(global().base_window.get(), &holder);
    EXPECT_EQ(panel.left.get(), holder.left.get()) << "a Base panel stands at the base window's origin";
    EXPECT_EQ(panel.top.get(), holder.top.get());

    // A second Base panel of the set replaces the first.
    PanelBuilder nb("NEXT", kPanelBase);
    nb.title({"Next"}).working_set(1);
    Panel next{nb.build()};
    win::HWND first_base = base.window();
    call(next, kActionDisplayReturn);
    EXPECT_FALSE(win::IsWindow(first_base));
    EXPECT_EQ(cell(1).base_window.get(), static_cast<uint32_t>(next.window()));
    call(next, kActionClose);
    EXPECT_EQ(cell(1).base_window.get(), 0u) << "no Base panel on show";
}

// A Base panel asked for in another working set is shown in set 1, and the
// warning's head names that panel and set, not the request before it.
TEST_F(ManagerTest, TheBaseSetWarningNamesThePanelOfItsRequest) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Panel other{popup_builder("OTHER", 2).build()};
    call(other, kActionDisplayReturn);
    PanelBuilder bb("BASE", kPanelBase);
    bb.title({"Base"}).working_set(3).window(300, 200, 60, 40);
    Panel base{bb.build()};
    qvplat::clear_message_box_journal();
    call(base, kActionDisplayReturn);
    EXPECT_EQ(base.control().working_set.get(), 1);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tavolin (QV32) Warning!");
    EXPECT_NE(boxes[0].text.find("Panel:  \tBASE    "), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("(Working-set 0001)"), std::string::npos) << boxes[0].text;
    call(base, kActionClose);
}

}  // namespace
}  // namespace qvtest
