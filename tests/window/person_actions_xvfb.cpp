// One action of a person, one event, at the real display: the table's steps
// taken by a person's mouse and keys (xdotool on the display window), the
// panels shown by the panel call in this process. The steps before the
// last ones typed ahead are taken while the program waits in its first
// call; those typed ahead while it is busy after it, before its next. Run
// by ctest on a virtual X server (QV_TEST_XVFB=1); skipped anywhere else.
#include <future>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace qvtest::one_action
