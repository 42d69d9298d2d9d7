// The person while the program works, at the real display: programs of
// gen_meanwhile.h under an inactivity or a ticking timer, typed by xdotool at a person's
// pace (a key each 150 ms) with the timer's second passing between words.
// The program answers each timer event with a Display; at the first one
// after the person's first words it opens a message box of its own (task-,
// application- or system-modal), and the person meanwhile clicks the panel
// and types there before pressing Return. Checked: the box stays active
// and in front of the panel and keeps the keys (the panel gets none), no
// event comes but the timer's and OK's, and OK brings every field's whole
// text. Run by ctest on a virtual X server of its own (QV_TEST_XVFB=1);
// skipped anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <future>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "qvplat/message_box.h"
#include "qvplat/ui_journal.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/winfunc/service.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panel_gen/gen_meanwhile.h"
#include "tests/panel_gen/gen_meanwhile_controls.h"
#include "tests/window/person_display.h"

namespace qvtest::panel_gen::meanwhile {
namespace {

std::string text_of(win::HWND window) {
    char text[128] = {};
    win::GetWindowTextA(window, text, sizeof text);
    return text;
}

int beeps() {
    int n = 0;
    for (const std::string& line : qvplat::read_ui_journal()) n += line.find("\tbeep\t") != std::string::npos;
    return n;
}

bool above(win::HWND a, win::HWND b) {
    for (win::HWND t = win::GetWindow(a, win::GW_HWNDFIRST); t; t = win::GetWindow(t, win::GW_HWNDNEXT)) {
        if (t == a) return true;
        if (t == b) return false;
    }
    return false;
}

// xdotool's keys for a word: a character by itself, or by its key name
// (the blank, the words' characters beyond ASCII).
Steps keys_of(const std::string& word) {
    static const std::pair<std::string_view, const char*> kNamed[] = {
        {" ", "space"}, {"\xc3\xa9", "eacute"}, {"\xc3\xbc", "udiaeresis"}, {"\xe2\x82\xac", "EuroSign"}};
    Steps keys;
    for (size_t i = 0; i < word.size();) {
        const auto* named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                         [&](const auto& n) { return word.compare(i, n.first.size(), n.first) == 0; });
        if (named == std::end(kNamed)) {
            keys.push_back(std::string(1, word[i++]));
            continue;
        }
        keys.push_back(named->second);
        i += named->first.size();
    }
    return keys;
}

// A chord of the scripted user's ("Shift+Down", "Enter", "B") as xdotool's
// ("shift+Down", "Return", "b": a letter key without Shift).
std::string xdotool_chord(const std::string& chord) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"Shift", "shift"}, {"Ctrl", "ctrl"}, {"Alt", "alt"}, {"Enter", "Return"}, {"Space", "space"},
        {"Back", "BackSpace"}, {"Esc", "Escape"}, {"PgUp", "Prior"}, {"PgDn", "Next"}};
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t plus = chord.find('+', from);
        std::string part = chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        for (const auto& [ours, theirs] : kNames)
            if (part == ours) part = theirs;
        if (part.size() == 1 && std::isupper(static_cast<unsigned char>(part[0])))
            part[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(part[0])));
        out += part;
        if (plus == std::string::npos) return out;
        out += '+';
        from = plus + 1;
    }
}

// The script's steps as xdotool's: a click in the middle of a control, a
// key, a word a key each 150 ms, the timer's second a pause of 1.3 s.
Steps at_display(const std::vector<std::string>& lines, win::HWND panel, const char* second = "1.3") {
    Steps steps;
    for (const std::string& line : lines) {
        if (const size_t at = line.find('@'); line.find("+click ") != std::string::npos && at != std::string::npos) {
            // "Shift+click 101@10,40": the key held through a click at that
            // point of the control.
            const std::string held = line.rfind("Shift", 0) == 0 ? "shift" : "ctrl";
            const size_t id_from = line.find(' ') + 1, comma = line.find(',', at);
            const win::HWND control = win::GetDlgItem(panel, std::stoi(line.substr(id_from, at - id_from)));
            const std::pair<int, int> point{std::stoi(line.substr(at + 1, comma - at - 1)), std::stoi(line.substr(comma + 1))};
            steps = steps + Steps{"keydown", held} + click_at(on_screen(control, point)) + Steps{"keyup", held};
        } else if (line.rfind("click ", 0) == 0) {
            steps = steps + click_at(on_screen(win::GetDlgItem(panel, std::stoi(line.substr(6)))));
        } else if (line.rfind("text ", 0) == 0) {
            steps = steps + Steps{"key", "--delay", "150"} + keys_of(line.substr(6, line.size() - 7));
        } else if (line.rfind("key ", 0) == 0) {
            steps = steps + Steps{"key", xdotool_chord(line.substr(4))};
        } else if (line.rfind("wait ", 0) == 0) {
            steps = steps + Steps{"sleep", second};
        }
    }
    return steps;
}

// The box the program opens, and what was seen while it waited.
struct BoxWatch {
    win::HWND panel = 0, field = 0, main = 0;
    std::string field_before;
    std::filesystem::path home;
    int beeps_before = 0;
    int stage = 0;
    std::future<RunResult> xdotool;
    std::chrono::steady_clock::time_point taken{};
    win::HWND box = 0;
    bool box_active = false, box_in_front = false;
    std::string field_meanwhile;
    RunResult clicks, answer;
};
BoxWatch* g_watch = nullptr;

// From a timer of the box's own loop: once the box is up the person clicks
// the panel's field and types "zz"; once the click was handled (it beeps:
// the panel is kept out) what the screen holds is noted and the person
// presses Return.
void while_box_waits(win::HWND, win::UINT, uintptr_t, win::DWORD) {
    BoxWatch& w = *g_watch;
    const win::HWND active = win::GetActiveWindow();
    if (w.stage == 0) {
        if (!active || active == w.panel || active == w.main || !win::IsWindowVisible(active)) return;
        w.box = active;
        const Steps steps = click_at(on_screen(w.field)) + Steps{"key", "--delay", "40", "z", "z"};
        w.xdotool = std::async(std::launch::async, [steps, home = w.home] { return on_display(steps, home); });
        w.stage = 1;
        return;
    }
    if (w.stage == 1) {
        if (w.taken == std::chrono::steady_clock::time_point{}) {
            if (!finished(w.xdotool)) return;
            w.taken = std::chrono::steady_clock::now();
        }
        if (beeps() <= w.beeps_before && std::chrono::steady_clock::now() - w.taken < kHandledWithin) return;
        w.clicks = w.xdotool.get();
        w.box_active = win::GetActiveWindow() == w.box;
        w.box_in_front = above(w.box, w.panel);
        w.field_meanwhile = text_of(w.field);
        w.xdotool = std::async(std::launch::async, [home = w.home] { return on_display(Steps{"key", "Return"}, home); });
        w.taken = {};
        w.stage = 2;
        return;
    }
    if (w.stage == 2 && finished(w.xdotool) && w.taken == std::chrono::steady_clock::time_point{})
        w.taken = std::chrono::steady_clock::now();
    if (w.stage == 2 && w.taken != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - w.taken > kHandledWithin && win::IsWindow(w.box)) {
        ADD_FAILURE() << "Return did not end the box";
        win::EndDialog(w.box, 2);
    }
}

// The program's own box: function 80 of the Windows function service.
int16_t program_box(int16_t modality, win::HWND owner) {
    qv::MessageBoxRecord box{};
    box.caption.set("Working");
    box.line1.set("The program is working.");
    box.line2.fill(' ');
    box.line3.fill(' ');
    box.line4.fill(' ');
    box.modality.set(modality);
    box.owner.set(static_cast<int32_t>(owner));
    qv::ApiControlBlock block{};
    block.function_code.set(80);
    qv::entry::QX_WINAPI(&block, &box, nullptr, nullptr, nullptr, nullptr, nullptr);
    return box.answer.get();
}

class PanelGeneratorMeanwhileAtDisplay : public ManagerAtDisplayTest {
protected:
    struct AtOk {
        int16_t event = 0;
        int timer_events = 0;
        std::string events;  // the others before OK's
        std::string values, areas;
    };

    AtOk run_at_display(const ControlsProgram& program, bool timed) {
        Panel main = main_panel();
        Panel mean{build_meanwhile_controls(program, timed ? 1 : 30)};
        call(main, qv::panel::kActionDisplayReturn);
        call(mean, qv::panel::kActionDisplayReturn);
        std::vector<std::string> lines;
        std::istringstream in(program.script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Without the timer the second is a shorter pause, still past the
        // double-click time: two clicks at one point stay two clicks.
        std::future<RunResult> person =
            std::async(std::launch::async, [steps = at_display(lines, mean.window(), timed ? "1.3" : "0.7"),
                                            home = home_.path()] { return on_display(steps, home); });
        AtOk at;
        const size_t clock = static_cast<size_t>(mean.items.values.back());
        std::chrono::steady_clock::time_point done{};
        for (;;) {
            call(mean, qv::panel::kActionDisplay);
            at.event = mean.event();
            if (at.event == 77 || at.event == 0) break;
            if (at.event != qv::panel::kEventTimer) {
                at.events += std::to_string(at.event) + " ";
                continue;
            }
            ++at.timer_events;
            if (program.clock) {
                const std::string now = clock_text(at.timer_events);
                std::memcpy(mean.items.panel4.data() + clock, now.data(), now.size());
            }
            if (program.busy && at.timer_events % 2 == 1) {
                call(mean, qv::panel::kActionDisplayReturn);
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            if (done == std::chrono::steady_clock::time_point{} && finished(person)) done = std::chrono::steady_clock::now();
            if (done != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() - done > kHandledWithin)
                break;
        }
        EXPECT_EQ(person.wait_for(kXdotoolBound), std::future_status::ready);
        EXPECT_EQ(person.get().exit_code, 0);
        const size_t first = static_cast<size_t>(mean.items.values.front());
        at.values.assign(reinterpret_cast<const char*>(mean.items.panel4.data()) + first, clock - first);
        at.areas.assign(mean.items.panel3.begin(), mean.items.panel3.end());
        call(mean, qv::panel::kActionClose);
        call(main, qv::panel::kActionClose);
        return at;
    }
};

TEST_F(PanelGeneratorMeanwhileAtDisplay, APersonTypesWhileTheProgramWorks) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    // Task-modal without an owner, application-modal over the panel,
    // system-modal without an owner.
    for (int16_t modality : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        Program program = generate_meanwhile(static_cast<uint64_t>(100 + modality));
        // The inactivity timer once, the ticking one twice (a one-shot
        // timer may fire before the person's first word: headless only).
        program.mode = modality == 1 ? '1' : '2';
        program.log = std::string("timer mode ") + program.mode + program.log.substr(program.log.find('\n'));
        SCOPED_TRACE(testing::Message() << "box modality " << modality << "\n" << program.log << program.script);
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel now{build_meanwhile(program)};
        call(main, qv::panel::kActionDisplayReturn);
        call(now, qv::panel::kActionDisplayReturn);
        const win::HWND panel = now.window();
        // The person's first word into field 1, then the rest after the box.
        std::vector<std::string> lines;
        std::istringstream in(program.script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const auto first_word = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("text ", 0) == 0; });
        const std::vector<std::string> before(lines.begin(), first_word + 1);
        std::vector<std::string> after(first_word + 1, lines.end());
        const std::string first_text = first_word->substr(6, first_word->size() - 7);
        // Back in field 1 after the box, at the end of its text.
        const Steps rest = click_at(on_screen(win::GetDlgItem(panel, 101))) + Steps{"key", "ctrl+End"} +
                           at_display(after, panel);
        std::future<RunResult> person = std::async(
            std::launch::async, [steps = at_display(before, panel) + Steps{"sleep", "1.3"}, home = home_.path()] {
                return on_display(steps, home);
            });
        BoxWatch watch;
        watch.panel = panel;
        watch.main = main.window();
        watch.field = win::GetDlgItem(panel, 101);
        watch.home = home_.path();
        bool box_shown = false;
        int16_t answer = -1;
        std::future<RunResult> second;
        std::chrono::steady_clock::time_point done{};
        for (;;) {
            call(now, qv::panel::kActionDisplay);
            if (now.event() != qv::panel::kEventTimer) break;
            // The box once the person's first word has reached the field.
            if (!box_shown && finished(person) && text_of(watch.field) == first_text) {
                box_shown = true;
                watch.field_before = text_of(watch.field);
                watch.beeps_before = beeps();
                g_watch = &watch;
                const uintptr_t timer = win::SetTimer(0, 0, 20, qvplat::timer_procedure_token(while_box_waits));
                answer = program_box(modality, modality == 1 ? panel : 0);
                win::KillTimer(0, timer);
                g_watch = nullptr;
                second = std::async(std::launch::async, [rest, home = home_.path()] { return on_display(rest, home); });
            }
            std::future<RunResult>& last = box_shown ? second : person;
            if (done == std::chrono::steady_clock::time_point{} && finished(last)) done = std::chrono::steady_clock::now();
            if (done != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() - done > kHandledWithin)
                break;
        }
        ASSERT_TRUE(box_shown) << "the timer never fired after the first word";
        ASSERT_EQ(person.wait_for(kXdotoolBound), std::future_status::ready);
        ASSERT_EQ(second.wait_for(kXdotoolBound), std::future_status::ready);
        EXPECT_EQ(person.get().exit_code, 0);
        EXPECT_EQ(second.get().exit_code, 0);
        EXPECT_EQ(watch.clicks.exit_code, 0) << watch.clicks.err;
        EXPECT_EQ(answer, 5) << "Return answered the box with OK";
        EXPECT_TRUE(watch.box_active);
        EXPECT_TRUE(watch.box_in_front);
        EXPECT_EQ(watch.field_meanwhile, watch.field_before) << "the panel took keys while the box waited";
        EXPECT_EQ(now.event(), 77);
        for (size_t i = 0; i < program.fields.size(); ++i) {
            const auto* at = now.items.panel4.data() + now.items.values[i];
            const std::string want = padded(program.fields[i].typed, program.fields[i].length);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), want.size()), want) << "field " << i + 1;
        }
        call(now, qv::panel::kActionClose);
        call(main, qv::panel::kActionClose);
    }
}

// The run time's own box: the version box, opened by the person's
// Ctrl+Alt+Shift+V between two words while the ticking timer runs. It is
// system-modal and has no owner: it stays active and in front of the panel
// while the person clicks the panel and types there, gives the program no
// event, and the typing goes on after it.
TEST_F(PanelGeneratorMeanwhileAtDisplay, TheRunTimesOwnBoxStaysInFront) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    Program program = generate_meanwhile(7);
    program.mode = '2';
    program.log = std::string("timer mode ") + program.mode + program.log.substr(program.log.find('\n'));
    SCOPED_TRACE(testing::Message() << program.log << program.script);
    Panel main = main_panel();
    Panel now{build_meanwhile(program)};
    call(main, qv::panel::kActionDisplayReturn);
    call(now, qv::panel::kActionDisplayReturn);
    const win::HWND panel = now.window();
    std::vector<std::string> lines;
    std::istringstream in(program.script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto first_word = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("text ", 0) == 0; });
    const std::vector<std::string> before(lines.begin(), first_word + 1);
    const std::vector<std::string> after(first_word + 1, lines.end());
    const Steps rest = click_at(on_screen(win::GetDlgItem(panel, 101))) + Steps{"key", "ctrl+End"} +
                       at_display(after, panel);
    BoxWatch watch;
    watch.panel = panel;
    watch.main = main.window();
    watch.field = win::GetDlgItem(panel, 101);
    watch.home = home_.path();
    watch.beeps_before = beeps();
    g_watch = &watch;
    const uintptr_t timer = win::SetTimer(0, 0, 20, qvplat::timer_procedure_token(while_box_waits));
    std::future<RunResult> person = std::async(
        std::launch::async, [steps = at_display(before, panel) + Steps{"key", "ctrl+alt+shift+v"}, home = home_.path()] {
            return on_display(steps, home);
        });
    std::future<RunResult> second;
    std::chrono::steady_clock::time_point done{};
    for (;;) {
        call(now, qv::panel::kActionDisplay);
        if (now.event() != qv::panel::kEventTimer) break;
        if (!second.valid() && watch.stage == 2 && !win::IsWindow(watch.box)) {
            watch.field_before = text_of(watch.field);
            second = std::async(std::launch::async, [rest, home = home_.path()] { return on_display(rest, home); });
        }
        if (second.valid() && done == std::chrono::steady_clock::time_point{} && finished(second))
            done = std::chrono::steady_clock::now();
        if (done != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() - done > kHandledWithin)
            break;
    }
    win::KillTimer(0, timer);
    g_watch = nullptr;
    ASSERT_TRUE(second.valid()) << "the version box never came and went";
    ASSERT_EQ(person.wait_for(kXdotoolBound), std::future_status::ready);
    ASSERT_EQ(second.wait_for(kXdotoolBound), std::future_status::ready);
    EXPECT_EQ(person.get().exit_code, 0);
    EXPECT_EQ(second.get().exit_code, 0);
    EXPECT_TRUE(watch.box_active);
    EXPECT_TRUE(watch.box_in_front);
    EXPECT_EQ(watch.field_meanwhile, first_word->substr(6, first_word->size() - 7))
        << "the panel took keys while the box waited";
    EXPECT_EQ(now.event(), 77);
    for (size_t i = 0; i < program.fields.size(); ++i) {
        const auto* at = now.items.panel4.data() + now.items.values[i];
        const std::string want = padded(program.fields[i].typed, program.fields[i].length);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), want.size()), want) << "field " << i + 1;
    }
    call(now, qv::panel::kActionClose);
    call(main, qv::panel::kActionClose);
}

// The person at the other controls (gen_meanwhile_controls.h), at the
// display: each program run under its timer (the program busy at every
// other event when drawn: a Display/Return, a moment's work while the
// person goes on, then the Display) and again under a timer too slow to
// fire, the timer's second a shorter pause: both give the same events
// besides the timer's, and at OK hold the same values and data areas.
// PANEL_GEN_MEANWHILE_CONTROLS_SEEDS names other seeds.
TEST_F(PanelGeneratorMeanwhileAtDisplay, UsingTheOtherControlsUnderTheTimerLeavesWhatThePersonDid) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    const char* chosen = std::getenv("PANEL_GEN_MEANWHILE_CONTROLS_SEEDS");
    std::istringstream seeds(chosen ? chosen : "16 156");
    for (uint64_t seed; seeds >> seed;) {
        const ControlsProgram program = generate_meanwhile_controls(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << "\n" << program.log << program.script);
        TearDown();
        SetUp();
        const AtOk plain = run_at_display(program, false);
        TearDown();
        SetUp();
        const AtOk timed = run_at_display(program, true);
        EXPECT_EQ(plain.timer_events, 0);
        if (plain.event != 77) {
            ADD_FAILURE() << "without the timer OK gave event " << plain.event;
            continue;
        }
        EXPECT_EQ(timed.event, 77);
        EXPECT_EQ(timed.events, plain.events);
        EXPECT_EQ(timed.values, plain.values) << "the fields' values in Panel-4";
        EXPECT_TRUE(timed.areas == plain.areas) << "the data areas in Panel-3";
    }
}

}  // namespace
}  // namespace qvtest::panel_gen::meanwhile
