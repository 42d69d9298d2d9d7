// The person while the program works, headless: each seed a program of
// gen_meanwhile.h, its person the scripted user (the timer's second is a
// wait between the words), each call checked against the model. The seeded
// run takes seeds 1 to 60; PANEL_GEN_MEANWHILE_FIRST and
// PANEL_GEN_MEANWHILE_PROGRAMS run others (a longer run by hand).
#include <gtest/gtest.h>

#include <cstdlib>

#include "qvplat/scripted_user.h"
#include "runtime/common/held_events.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panel_gen/gen_meanwhile.h"

namespace qvtest::panel_gen::meanwhile {
namespace {

constexpr int kSeeds = 60;

class PersonMeanwhile : public ManagerTest {
protected:
    void run_program(uint64_t seed) {
        const Program program = generate_meanwhile(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << "\n" << program.log << program.script);
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel now{build_meanwhile(program)};
        call(main, qv::panel::kActionDisplayReturn);
        script(program.script);
        int number = 0;
        for (const Call& c : program.calls) {
            SCOPED_TRACE(testing::Message() << "call " << ++number);
            for (size_t step = 0; step < c.ahead; ++step) EXPECT_TRUE(qvplat::scripted_user_step());
            call(now, c.request);
            ASSERT_EQ(now.event(), c.event);
            for (size_t i = 0; i < c.values.size(); ++i) {
                const auto* at = now.items.panel4.data() + now.items.values[i];
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), c.values[i].size()), c.values[i])
                    << "field " << i + 1;
            }
        }
        EXPECT_FALSE(qv::wm::events_held()) << "an event left over";
        call(now, qv::panel::kActionClose);
        call(main, qv::panel::kActionClose);
    }
};

TEST_F(PersonMeanwhile, TypingUnderTheProgramsTimerReachesItWhole) {
    const auto number = [](const char* name, int otherwise) {
        return std::getenv(name) ? std::atoi(std::getenv(name)) : otherwise;
    };
    const int first = number("PANEL_GEN_MEANWHILE_FIRST", 1);
    const int programs = number("PANEL_GEN_MEANWHILE_PROGRAMS", kSeeds);
    for (int seed = first; seed < first + programs; ++seed) run_program(static_cast<uint64_t>(seed));
}

}  // namespace
}  // namespace qvtest::panel_gen::meanwhile
