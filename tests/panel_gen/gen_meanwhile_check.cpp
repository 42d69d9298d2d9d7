// The person while the program works, headless: each seed a program of
// gen_meanwhile.h, its person the scripted user (the timer's second is a
// wait between the words), each call checked against the model. The seeded
// run takes seeds 1 to 60; PANEL_GEN_MEANWHILE_FIRST and
// PANEL_GEN_MEANWHILE_PROGRAMS run others (a longer run by hand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "qvplat/scripted_user.h"
#include "runtime/common/held_events.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panel_gen/gen_meanwhile.h"
#include "tests/panel_gen/gen_meanwhile_controls.h"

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

// The person at the other controls: each seed a program of
// gen_meanwhile_controls.h run twice, under its timer and without one: both
// give the same events besides the timer's, and at OK hold the same values
// and data areas. PANEL_GEN_MEANWHILE_CONTROLS_FIRST
// and _PROGRAMS run other seeds.
class PersonMeanwhileAtControls : public ManagerTest {
protected:
    // The script's step the scripted user takes next ("" at its end or
    // inside a word being typed).
    static std::string next_step(const std::string& script) {
        const std::string at = qvplat::scripted_user_position();
        const size_t colon = at.find(':', at.find("input"));
        if (colon == std::string::npos || at.find("still to type") != std::string::npos) return "";
        size_t taken = std::strtoul(at.c_str() + colon + 1, nullptr, 10);
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line))
            if (taken-- == 0) return line;
        return "";
    }

    struct Left {
        int16_t event = 0;
        int timer_events = 0;
        std::string events;         // the others before OK's
        std::string values, areas;  // the person's fields (the clock left out) and Panel-3
    };

    Left run(const ControlsProgram& program, bool timed) {
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel mean{build_meanwhile_controls(program, timed ? 1 : 0)};
        call(main, qv::panel::kActionDisplayReturn);
        script(program.script);
        Left left;
        const size_t clock = static_cast<size_t>(mean.items.values.back());
        for (int bound = 0; bound < 60; ++bound) {
            call(mean, qv::panel::kActionDisplay);
            left.event = mean.event();
            if (left.event == 77 || left.event == 0) break;
            if (left.event != qv::panel::kEventTimer) {
                left.events += std::to_string(left.event) + " ";
                continue;
            }
            ++left.timer_events;
            if (program.clock) {
                const std::string now = clock_text(left.timer_events);
                std::memcpy(mean.items.panel4.data() + clock, now.data(), now.size());
            }
            if (program.busy && left.timer_events % 2 == 1) {
                call(mean, qv::panel::kActionDisplayReturn);
                const std::string next = next_step(program.script);
                if (next.rfind("key ", 0) == 0 || next.rfind("text ", 0) == 0) {
                    EXPECT_TRUE(qvplat::scripted_user_step());
                }
            }
        }
        const size_t first = static_cast<size_t>(mean.items.values.front());
        left.values.assign(reinterpret_cast<const char*>(mean.items.panel4.data()) + first, clock - first);
        left.areas.assign(mean.items.panel3.begin(), mean.items.panel3.end());
        EXPECT_FALSE(qv::wm::events_held()) << "an event left over";
        call(mean, qv::panel::kActionClose);
        call(main, qv::panel::kActionClose);
        return left;
    }

    void run_program(uint64_t seed) {
        const ControlsProgram program = generate_meanwhile_controls(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << "\n" << program.log << program.script);
        const Left plain = run(program, false);
        const Left timed = run(program, true);
        if (plain.event != 77) {
            ADD_FAILURE() << "without the timer OK gave event " << plain.event;
            return;
        }
        EXPECT_EQ(timed.event, 77);
        if (program.mode == '2') {
            EXPECT_GE(timed.timer_events, 1);
        }
        EXPECT_EQ(timed.events, plain.events);
        EXPECT_EQ(timed.values, plain.values) << "the fields' values in Panel-4";
        EXPECT_TRUE(timed.areas == plain.areas) << "the data areas in Panel-3";
    }
};

TEST_F(PersonMeanwhileAtControls, WhatThePersonLeavesDoesNotDependOnTheTimer) {
    const auto number = [](const char* name, int otherwise) {
        return std::getenv(name) ? std::atoi(std::getenv(name)) : otherwise;
    };
    const int first = number("PANEL_GEN_MEANWHILE_CONTROLS_FIRST", 1);
    const int programs = number("PANEL_GEN_MEANWHILE_CONTROLS_PROGRAMS", 40);
    for (int seed = first; seed < first + programs; ++seed) run_program(static_cast<uint64_t>(seed));
    // Seeds that found a fault: a combo box's list dropped across the
    // timer's Display.
    if (!std::getenv("PANEL_GEN_MEANWHILE_CONTROLS_FIRST"))
        for (uint64_t seed : {125, 156, 232}) run_program(seed);
}

}  // namespace
}  // namespace qvtest::panel_gen::meanwhile
