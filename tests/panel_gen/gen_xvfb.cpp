// Random panels driven by a person's hand at the real display: a seeded set
// of the generator's programs, each step taken by xdotool through the
// display's own key and mouse path, with the same checks after each call as
// headless, on every kind of panel and with every request of the program.
// The person looks before acting: the steps that lead to each call's event
// start once the program waits inside that call with its window shown, at
// the points of the screen as it is then (a panel made anew may stand
// elsewhere); PANEL_GEN_DISPLAY_STEPS prints each call entered and the
// steps taken for it.
// Run by ctest on a virtual X server of its own (QV_TEST_XVFB=1); skipped
// anywhere else.
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "tests/panel_gen/gen_fixture.h"
#include "tests/panel_gen/gen_panels.h"
#include "tests/window/person_at_display.h"

namespace qvtest::panel_gen {
namespace {

// The script's clicks on controls made clicks at points of the screen: a
// control of a sheet stands in one of its pages, which the person's hand
// finds wherever it is (the page windows lie over each other at one place).
std::string at_screen_points(const std::string& script, win::HWND panel) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (verb == "second") {
            // This program again, as the second copy's test of its own, under
            // the same home and with the same MAIN panel.
            out += "exec /usr/bin/env PANEL_GEN_SECOND_COPY=" + std::string(std::getenv("QV_HOME")) +
                   " PANEL_GEN_SECOND_MAIN=" + line.substr(line.rfind(' ') + 1) + " " +
                   std::filesystem::read_symlink("/proc/self/exe").string() +
                   " --gtest_filter=PanelGeneratorAtDisplay.ASecondCopyIsRefused\n";
            continue;
        }
        const bool click = verb.size() >= 5 && verb.compare(verb.size() - 5, 5, "click") == 0;
        if (!click || rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0])) ||
            (rest.find(',') != std::string::npos && rest.find('@') == std::string::npos)) {
            out += line + "\n";
            continue;
        }
        const size_t mark = rest.find('@');
        win::HWND control = control_window(panel, std::stoi(rest.substr(0, mark)));
        EXPECT_NE(control, 0u) << "no control for " << line;
        const auto at = mark == std::string::npos ? on_screen(control)
                                                  : on_screen(control, one_action::pair_of(rest.substr(mark + 1)));
        out += verb + " " + std::to_string(at.first) + "," + std::to_string(at.second) + "\n";
    }
    return out;
}

// The person at the display, the script's marks made points of the panel.
class GeneratedPersonAtDisplay : public one_action::PersonAtDisplay {
public:
    using PersonAtDisplay::PersonAtDisplay;
    void start(const std::string& script, int ahead, Panel& p, const char* popup_answer) override {
        // The refusals are counted from the program's first step.
        g_beeps_before = beeps();
        PersonAtDisplay::start(script, ahead, p, popup_answer);
    }

protected:
    std::string at_points(const std::string& script, Panel& p) override {
        return at_screen_points(resolve_marks(script, p.window()), p.window());
    }
    win::HWND control_of(Panel& p, int id) override { return control_window(p.window(), id); }
};

// The program's script in pieces, one for each call: the steps after the
// event of the call before, up to and with the step that gives the call's
// own (none for a call whose event no step gives).
std::vector<std::string> pieces_by_call(const Program& program) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (const Call& call : program.calls) {
        if (call.script_end == std::string::npos || call.script_end < from) {
            pieces.emplace_back();
            continue;
        }
        pieces.push_back(program.script.substr(from, call.script_end - from));
        from = call.script_end;
    }
    EXPECT_EQ(from, program.script.size()) << "steps after the last call's event";
    return pieces;
}

// The failed checks of the running test so far.
int failed_parts() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i) failed += result.GetTestPartResult(i).failed();
    return failed;
}

class PanelGeneratorAtDisplay : public PanelGenerator {
protected:
    void SetUp() override {
        PanelGenerator::SetUp();
        unsetenv("QV_HEADLESS");
        // No trace log: its start asks the person at a display.
        unsetenv("QV_32L");
        // The screen of the headless run: the panels are laid out for it (a
        // popup's last row of controls may lie below 600), and the display's
        // window holding it fits on the virtual X server's larger screen.
        setenv("QV_SCREEN", "1024x768", 1);
        // PANEL_GEN_DISPLAY_KEEP: a folder that keeps each program's
        // $QV_HOME, its script and actions (reducing a failure by hand).
        if (const char* keep = std::getenv("PANEL_GEN_DISPLAY_KEEP")) g_keep = keep;
    }
};

// Every seed from the first on, popups, MAIN panels, sheets and wizards,
// with list views and HOT fields among their controls: 21 (a list box item
// clicked again after a menu command typed, a double click when taken as
// quick as xdotool makes them) among them.
constexpr int kDisplayPrograms = 40;

TEST_F(PanelGeneratorAtDisplay, ThePersonsHandReachesTheProgram) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under a virtual X server only";
    const auto number = [](const char* name, int otherwise) {
        return std::getenv(name) ? std::atoi(std::getenv(name)) : otherwise;
    };
    const int first = number("PANEL_GEN_DISPLAY_FIRST", 1);
    const int programs = number("PANEL_GEN_DISPLAY_PROGRAMS", kDisplayPrograms);
    RowTable table;
    for (int seed = first; seed < first + programs; ++seed) {
        if (!g_keep.empty()) {
            // The script and the actions before the run, kept even when the run hangs.
            const Program program = generate(static_cast<uint64_t>(seed), false, true);
            std::filesystem::create_directories(std::filesystem::path(g_keep) / std::to_string(seed));
            write_file(std::filesystem::path(g_keep) / std::to_string(seed) / "script.txt", program.script);
            write_file(std::filesystem::path(g_keep) / std::to_string(seed) / "actions.txt", program.log);
        }
        GeneratedPersonAtDisplay person(home_.path());
        // Another script by hand (PANEL_GEN_SCRIPT) is taken in one go.
        if (!std::getenv("PANEL_GEN_SCRIPT")) person.pace(pieces_by_call(generate(static_cast<uint64_t>(seed), false, true)));
        const int failures_before = failed_parts();
        run_program(static_cast<uint64_t>(seed), false, person, true);
        count_rows(table, generate(static_cast<uint64_t>(seed), false, true).rows, failed_parts() == failures_before);
    }
    // The table of what the person's hand did at the display, drawn and passed.
    print_table(table, false);
}

// The second copy a single-copy program's person starts (PANEL_GEN_SECOND_COPY
// names the first copy's home, PANEL_GEN_SECOND_MAIN its MAIN panel): its MAIN panel, asking for one running copy,
// is refused at its first call with the run-end event.
TEST_F(PanelGeneratorAtDisplay, ASecondCopyIsRefused) {
    const char* first = std::getenv("PANEL_GEN_SECOND_COPY");
    const char* main_name = std::getenv("PANEL_GEN_SECOND_MAIN");
    if (!under_xvfb() || !first || !main_name) GTEST_SKIP() << "started by a generated single-copy program's person only";
    // The process state made anew under the first copy's home.
    setenv("QV_HOME", first, 1);
    qvplat::reset_window_system_for_testing();
    qv::trace::reset_for_testing();
    qv::wm::reset_for_testing();
    Panel main = main_panel();
    main.control().panel_name.set(main_name);
    qv::record_at<qv::panel::Panel4>(main.items.panel4.data()).single_copy.set("N");
    call(main, qv::panel::kActionDisplayReturn);
    EXPECT_EQ(main.event(), qv::panel::kEventAppClose);
}

// An image on a sheet's page gives its click event at the press; the
// program closes the sheet and shows it again before the person lets go,
// and the release reaches the new sheet's image at the same place. One
// click is one event: Cancel then gives its own.
TEST_F(PanelGeneratorAtDisplay, AnImagesReleaseOnASheetMadeAgainGivesNoSecondEvent) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under a virtual X server only";
    using namespace qv::panel;
    one_action::ActCase c{"image on a sheet clicked, the sheet made again",
                          [] {
                              PanelBuilder b("IMGS", kPanelSheet);
                              b.title({"Image"}).working_set(1).pages(2).fields(1).style(0).max_size(160, 80);
                              for (int page = 1; page <= 2; ++page)
                                  b.add_string(kStringPageTitle, {"Page " + std::to_string(page)});
                              b.add_control({.type = kControlImage, .page = 1, .field_number = 1, .x = 10, .y = 10,
                                             .width = 40, .height = 24, .style = 0x0100, .value_length = 20});
                              return Panel{b.build()};
                          },
                          "click 101\nsheet cancel\n",
                          {{-6001}, {8021, std::nullopt, kActionDisplay, true}}};
    GeneratedPersonAtDisplay person(home_.path());
    run_case(c, person);
}

}  // namespace
}  // namespace qvtest::panel_gen
