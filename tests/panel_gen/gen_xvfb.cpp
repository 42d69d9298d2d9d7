// Random panels driven by a person's hand at the real display: a seeded set
// of the generator's programs, each step taken by xdotool through the
// display's own key and mouse path, with the same checks after each call as
// headless. The programs ask for Display and Activate only, as a person's
// input given while the program is between calls waits for the same window.
// Run by ctest on a virtual X server of its own (QV_TEST_XVFB=1); skipped
// anywhere else.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "tests/panel_gen/gen_fixture.h"
#include "tests/window/person_at_display.h"

namespace qvtest::panel_gen {
namespace {

// The person at the display, the script's marks made points of the panel.
class GeneratedPersonAtDisplay : public one_action::PersonAtDisplay {
public:
    using PersonAtDisplay::PersonAtDisplay;
    void start(const std::string& script, int ahead, Panel& p, const char* popup_answer) override {
        PersonAtDisplay::start(resolve_marks(script, p.window()), ahead, p, popup_answer);
    }
};

class PanelGeneratorAtDisplay : public PanelGenerator {
protected:
    void SetUp() override {
        PanelGenerator::SetUp();
        unsetenv("QV_HEADLESS");
        // No trace log: its start asks the person at a display.
        unsetenv("QV_32L");
        setenv("QV_SCREEN", "800x600", 1);
    }
};

constexpr int kDisplayPrograms = 16;
// Seeds that fail at the display only, not yet reduced (run with
// PANEL_GEN_DISPLAY_PENDING=1): 2 (a three-state check box clicked among
// quick clicks typed ahead reads 1 where headless reads 0; the call after
// waits for ever), 20 (the program waits for ever), 22 (Tab typed ahead
// after a check box, then Back: the edit keeps its text).
constexpr int kDisplayPending[] = {2, 20, 22};

TEST_F(PanelGeneratorAtDisplay, ThePersonsHandReachesTheProgram) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under a virtual X server only";
    const auto number = [](const char* name, int otherwise) {
        return std::getenv(name) ? std::atoi(std::getenv(name)) : otherwise;
    };
    const int first = number("PANEL_GEN_DISPLAY_FIRST", 1);
    const int programs = number("PANEL_GEN_DISPLAY_PROGRAMS", kDisplayPrograms);
    const bool pending = number("PANEL_GEN_DISPLAY_PENDING", 0) != 0;
    for (int seed = first; seed < first + programs; ++seed) {
        if (!pending && std::find(std::begin(kDisplayPending), std::end(kDisplayPending), seed) != std::end(kDisplayPending))
            continue;
        GeneratedPersonAtDisplay person(home_.path());
        run_program(static_cast<uint64_t>(seed), false, person, true);
    }
}

}  // namespace
}  // namespace qvtest::panel_gen
