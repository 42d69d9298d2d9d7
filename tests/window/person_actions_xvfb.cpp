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

#include "tests/panelwnd/one_action_table.h"
#include "tests/window/person_display.h"

namespace qvtest::one_action {
namespace {

// The middle of a window's client area, or a point of it, on the screen.
std::pair<int, int> on_screen(win::HWND window, std::optional<std::pair<int, int>> point = std::nullopt) {
    win::RECT r{};
    win::GetClientRect(window, &r);
    win::POINT at{};
    at.x.set(point ? point->first : r.right.get() / 2);
    at.y.set(point ? point->second : r.bottom.get() / 2);
    win::ClientToScreen(window, &at);
    return {at.x.get(), at.y.get()};
}

std::pair<int, int> pair_of(const std::string& text) {
    const size_t comma = text.find(',');
    return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

// A key chord of the script as xdotool names it: "Alt+Down" is "alt+Down".
std::string chord_name(const std::string& chord) {
    static const std::pair<const char*, const char*> names[] = {
        {"Alt", "alt"}, {"Ctrl", "ctrl"}, {"Shift", "shift"}, {"Enter", "Return"},
        {"Esc", "Escape"}, {"PgDn", "Next"}, {"PgUp", "Prior"}, {"Space", "space"}, {"Apps", "Menu"}};
    std::string out;
    std::istringstream parts(chord);
    for (std::string part; std::getline(parts, part, '+');) {
        if (!out.empty()) out += '+';
        std::string name = part.size() == 1 ? std::string(1, static_cast<char>(std::tolower(part[0]))) : part;
        for (const auto& [script, xdotool] : names)
            if (part == script) name = xdotool;
        out += name;
    }
    return out;
}

// The person's steps for the script's lines on the panel `p`.
Steps person_steps(const std::vector<std::string>& lines, Panel& p, const char* popup_answer) {
    Steps steps;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string verb, rest;
        in >> verb;
        std::getline(in, rest);
        rest.erase(0, rest.find_first_not_of(' '));
        if (verb == "key") {
            steps = steps + Steps{"key", "--delay", "40", chord_name(rest)};
            // A context menu opened by the keyboard: its first command.
            if (popup_answer && (rest == "Shift+F10" || rest == "Apps")) steps = steps + keys({"Down", "Return"});
        } else if (verb == "text") {
            Steps typed{"key", "--delay", "40"};
            for (char c : rest.substr(1, rest.size() - 2)) typed.push_back(c == ' ' ? "space" : std::string(1, c));
            steps = steps + typed;
        } else if (verb == "tab") {
            win::HWND tab = win::GetDlgItem(p.window(), win::IDC_SHEET_TAB);
            win::RECT r{};
            win::SendMessageA(tab, win::TCM_GETITEMRECT, static_cast<win::WPARAM>(std::stoi(rest)),
                              reinterpret_cast<win::LPARAM>(&r));
            steps = steps + click_at(on_screen(tab, std::make_pair((r.left.get() + r.right.get()) / 2,
                                                                   (r.top.get() + r.bottom.get()) / 2)));
        } else if (verb == "sheet") {
            const int id = rest == "ok" ? win::IDOK : rest == "cancel" ? win::IDCANCEL : win::IDC_SHEET_APPLY;
            steps = steps + click_at(on_screen(win::GetDlgItem(p.window(), id)));
        } else {
            // A click at a screen point, at a control's middle or at a point of it.
            const size_t mark = rest.find('@');
            std::pair<int, int> at;
            if (mark == std::string::npos && rest.find(',') != std::string::npos) {
                at = pair_of(rest);
            } else {
                win::HWND control = win::GetDlgItem(p.window(), std::stoi(rest.substr(0, mark)));
                at = mark == std::string::npos ? on_screen(control) : on_screen(control, pair_of(rest.substr(mark + 1)));
            }
            // "Shift+click", "Ctrl+click": the key held down over the click.
            const size_t plus = verb.find('+');
            const std::string held = plus == std::string::npos ? "" : chord_name(verb.substr(0, plus));
            if (!held.empty()) {
                steps = steps + move_to(at.first, at.second) + Steps{"keydown", held, "click", "1", "keyup", held};
            } else if (verb == "dblclick") {
                steps = steps + double_click_at(at);
            } else if (verb == "rclick") {
                steps = steps + click_at(at.first, at.second, "3");
                // The answer is the context menu's first command.
                if (popup_answer) steps = steps + keys({"Down", "Return"});
            } else {
                steps = steps + click_at(at);
            }
        }
    }
    return steps;
}

class PersonAtDisplay : public Person {
public:
    explicit PersonAtDisplay(const std::filesystem::path& home) : home_(home) {}
    void start(const std::string& script, int ahead, Panel& p, const char* popup_answer) override {
        std::vector<std::string> lines;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const auto split = lines.end() - ahead;
        ahead_ = person_steps({split, lines.end()}, p, popup_answer);
        const Steps now = person_steps({lines.begin(), split}, p, popup_answer);
        waiting_ = std::async(std::launch::async, [now, home = home_] { return on_display(now, home); });
    }
    void take_ahead() override {
        finish();
        if (ahead_.empty()) return;
        const RunResult r = on_display(ahead_, home_);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        ahead_.clear();
    }
    void finish() override {
        if (!waiting_.valid()) return;
        ASSERT_EQ(waiting_.wait_for(std::chrono::seconds(150)), std::future_status::ready);
        const RunResult r = waiting_.get();
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    bool at_display() const override { return true; }

private:
    std::filesystem::path home_;
    Steps ahead_;
    std::future<RunResult> waiting_;
};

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

}  // namespace
}  // namespace qvtest::one_action
