// One action of a person, one event, at the real display: the table's steps
// taken by a person's mouse and keys (xdotool on the display window), the
// panels shown by the panel call in this process. The steps before the
// last ones typed ahead are taken while the program waits in its first
// call; those typed ahead while it is busy after it, before its next. Run
// by ctest on a virtual X server (QV_TEST_XVFB=1); skipped anywhere else.
#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/ui_journal.h"

#include "tests/window/person_at_display.h"

namespace qvtest::one_action {
namespace {

class PersonActionTable : public OneActionFixture {
protected:
    void SetUp() override {
        OneActionFixture::SetUp();
        unsetenv("QV_HEADLESS");
        // No trace log: its start asks the person at a display.
        unsetenv("QV_32L");
        setenv("QV_SCREEN", "640x480", 1);
    }
};

TEST_F(PersonActionTable, EachActionGivesItsEventOnceInTurn) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    PersonAtDisplay person(home_.path());
    run_table(person);
}

// A cut value warned in a box: the person answers the box, and the focus
// goes back to the field the Tab left. The click that follows is the next
// event, not a HOT event of the field the Tab had reached (whose focus the
// run time took back, not the person).
TEST_F(PersonActionTable, AWarningBoxAnsweredThenAClickGivesTheClicksEvent) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    PanelBuilder b("WARN", kPanelPopup);
    b.title({"Warn"}).working_set(1).window(10, 10, 160, 80).fields(2);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int mask = b.add_mask(std::string("\0" "###-##", 7));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = '9',
                   .mask_number = static_cast<unsigned char>(mask), .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 45,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel main = main_panel();
    Panel p{b.build()};
    start_over_with(main, p);
    const std::filesystem::path home = home_.path();
    // The box comes up inside the program's call; the person answers it once it shows.
    auto box_shown = [] {
        for (const std::string& line : qvplat::read_ui_journal())
            if (line.find("\tshow\t") != std::string::npos && line.find("#32770\tError!") != std::string::npos)
                return true;
        return false;
    };
    // The call that the Tab ends: once the box is answered its event is
    // due; should none come, a click on OK ends the call (and the test fails
    // on the event) rather than leave the program waiting.
    std::atomic<bool> returned{false};
    const Steps click = click_at(on_screen(win::GetDlgItem(p.window(), 103)));
    auto typing = std::async(std::launch::async, [home, box_shown, click, &returned] {
        RunResult typed = on_display(keys({"1", "2", "3", "4", "5", "6", "Tab"}), home);
        if (typed.exit_code != 0) return typed;
        auto until = std::chrono::steady_clock::now() + kHandledWithin;
        while (!box_shown() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunResult answered = on_display(keys({"Return"}), home);
        until = std::chrono::steady_clock::now() + kHandledWithin;
        while (!returned && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!returned) on_display(click, home);
        return answered;
    });
    call(p, kActionDisplay);
    returned = true;
    ASSERT_EQ(typing.wait_for(kXdotoolBound), std::future_status::ready);
    const RunResult typed = typing.get();
    EXPECT_EQ(typed.exit_code, 0) << typed.err;
    EXPECT_TRUE(box_shown());
    EXPECT_EQ(p.event(), 1001) << "the HOT event of the field the person left";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 4), "1234");
    auto clicking = std::async(std::launch::async, [home, click] { return on_display(click, home); });
    call(p, kActionDisplay);
    ASSERT_EQ(clicking.wait_for(kXdotoolBound), std::future_status::ready);
    EXPECT_EQ(clicking.get().exit_code, 0);
    EXPECT_EQ(p.event(), 77) << "the click on OK, not a HOT event of the field the Tab was undone for";
    call(p, kActionClose);
}

// A Tab out of a field whose value is cut with a warning box, before a field
// with the entry event: the person answers the box and clicks OK. While the
// box closes the focus moves are the run time's, and the Tab is undone: the
// next field gives no entry event, and the click is the next event (after
// the HOT event of a HOT field left).
TEST_F(PersonActionTable, ATabAWarningUndoesGivesTheNextFieldNoEntryEvent) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct Case {
        const char* name;
        uint16_t first;
        std::vector<int16_t> events;
    };
    const Case cases[] = {{"plain", 0x0080, {77}}, {"HOT", 0x8000 | 0x0080, {1001, 77}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PanelBuilder b("WARN", kPanelPopup);
        b.title({"Warn"}).working_set(1).window(10, 10, 160, 80).fields(2);
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = k.first});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x1000 | 0x0080});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 45,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel main = main_panel();
        Panel p{b.build()};
        start_over_with(main, p);
        const std::filesystem::path home = home_.path();
        auto box_shown = [] {
            for (const std::string& line : qvplat::read_ui_journal())
                if (line.find("\tshow\t") != std::string::npos && line.find("#32770\tError!") != std::string::npos)
                    return true;
            return false;
        };
        const Steps click = click_at(on_screen(win::GetDlgItem(p.window(), 103)));
        // Typed ahead of the calls: the box is answered once it shows, and
        // OK clicked after it.
        auto person = std::async(std::launch::async, [home, box_shown, click] {
            RunResult typed = on_display(keys({"1", "2", "3", "4", "5", "6", "Tab"}), home);
            if (typed.exit_code != 0) return typed;
            auto until = std::chrono::steady_clock::now() + kHandledWithin;
            while (!box_shown() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            RunResult answered = on_display(keys({"Return"}), home);
            if (answered.exit_code != 0) return answered;
            return on_display(click, home);
        });
        std::vector<int16_t> got;
        for (size_t i = 0; i < k.events.size(); ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        ASSERT_EQ(person.wait_for(kXdotoolBound), std::future_status::ready);
        const RunResult done = person.get();
        EXPECT_EQ(done.exit_code, 0) << done.err;
        EXPECT_TRUE(box_shown());
        EXPECT_EQ(got, k.events);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[0]), 4), "1234");
        call(p, kActionClose);
    }
}

// A cut value warned in a box on a Base panel in the main window: once the
// person answers the box, the main window is active again and takes the
// focus on its way to the panel's field, which the field's read-back must
// not take for the person leaving the field again: one box, not a second
// one that nobody answers.
TEST_F(PersonActionTable, AWarningBoxOnABasePanelIsShownOnce) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    PanelBuilder m("MAIN", kPanelMain);
    m.title({"Main"}).window(0, 0, 400, 300).max_size(400, 300);
    Panel main{m.build()};
    PanelBuilder b("WARN", kPanelBase);
    b.title({"Warn"}).working_set(1).window(0, 0, 300, 200).fields(2);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int mask = b.add_mask(std::string("\0" "###-##", 7));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = '9',
                   .mask_number = static_cast<unsigned char>(mask), .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 45,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    start_over_with(main, p);
    const std::filesystem::path home = home_.path();
    auto boxes_shown = [] {
        int shown = 0;
        for (const std::string& line : qvplat::read_ui_journal())
            if (line.find("\tshow\t") != std::string::npos && line.find("#32770\tError!") != std::string::npos) ++shown;
        return shown;
    };
    // The first field is HOT and does not skip to the next when full. The
    // person clicks into it (it shows "  -  ", the mask's literal between
    // blanks, and the click selects that text), types six digits, leaves it
    // with Tab, answers the box once it shows and clicks OK. A second box is answered once
    // too, and the test fails on the count (boxes that come back without end
    // leave the program waiting until the test's bound).
    std::atomic<bool> returned{false};
    const Steps into = click_at(on_screen(win::GetDlgItem(p.window(), 101)));
    const Steps click = click_at(on_screen(win::GetDlgItem(p.window(), 103)));
    auto person = std::async(std::launch::async, [home, boxes_shown, into, click, &returned] {
        const auto wait_for = [&](auto done) {
            const auto until = std::chrono::steady_clock::now() + kHandledWithin;
            while (!done() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
        RunResult typed = on_display(into + keys({"1", "2", "3", "4", "5", "6", "Tab"}), home);
        if (typed.exit_code != 0) return typed;
        wait_for([&] { return boxes_shown() >= 1; });
        on_display(keys({"Return"}), home);
        on_display(click, home);
        wait_for([&] { return returned || boxes_shown() >= 2; });
        if (!returned) {
            on_display(keys({"Return"}), home);
            on_display(click, home);
        }
        return typed;
    });
    // The field is HOT: its event comes first, with the value the warning
    // kept, then the click on OK.
    std::vector<int16_t> got;
    std::vector<std::string> values;
    auto value = [&](int i) {
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[i]), 4);
    };
    for (int i = 0; i < 2 && (got.empty() || got.back() != 77); ++i) {
        call(p, kActionDisplay);
        got.push_back(p.event());
        values.push_back(value(0));
    }
    returned = true;
    ASSERT_EQ(person.wait_for(kXdotoolBound), std::future_status::ready);
    EXPECT_EQ(person.get().exit_code, 0);
    EXPECT_EQ(boxes_shown(), 1) << "the warning box shown again after the person answered it";
    EXPECT_EQ(got, (std::vector<int16_t>{1001, 77}));
    EXPECT_EQ(values, (std::vector<std::string>{"1234", "1234"})) << "the value the warning kept";
    EXPECT_EQ(value(1), "    ");
    call(p, kActionClose);
}

}  // namespace
}  // namespace qvtest::one_action
