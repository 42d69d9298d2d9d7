// Random panels driven by a person's hand, headless: each program (a seed)
// is a popup of controls drawn at random with the application's values and
// selection marks, and a run of a person's actions taken by the scripted
// user through the engine of the table of one action, one event. After each
// call of the program the run checks the event (exactly one for an action
// that gives one, at the call after it), every field's value and every
// list's selection marks in the program's items (what the person typed or
// chose, as the field's kind gives it; everything else as the application
// set it) and the refusals (one beep for each character a field refuses).
//
// The seeded run is part of the tests. A longer run is the same binary with
// an option:
//
//   panel_gen_tests --programs=500 [--first-seed=1] [--jobs=8] [--pending]
//
// prints the table control x style x action (how many programs drew each
// row and how many of those passed), the seeds of the failures with their
// first failed check, and ends 1 when any failed. --pending draws the rows
// that meet a fault being mended elsewhere, which the seeded run leaves out;
// `--programs=1 --first-seed=S` replays one program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qvplat/scripted_user.h"
#include "tests/panel_gen/gen_fixture.h"
#include "tests/panel_gen/gen_invariants.h"
#include "tests/support/long_run.h"

namespace qvtest::panel_gen {
namespace {

// The scripted user takes the program's steps, its marks made points of the
// panel as it is shown; a context menu is answered with its command.
class ScriptedPerson : public Person {
public:
    explicit ScriptedPerson(const std::filesystem::path& home) : home_(home) {}
    void start(const std::string& script, int, Panel& p, const char* popup_answer) override {
        std::filesystem::create_directories(home_ / "script");
        write_file(home_ / "script" / "input", resolve_marks(script, p.window()));
        qvplat::reset_scripted_user();
        g_beeps_before = beeps();
        if (popup_answer) write_file(home_ / "script" / "popupmenu", std::string(popup_answer) + "\n");
    }
    void take_ahead() override {}

private:
    std::filesystem::path home_;
};

constexpr int kSeededPrograms = 480;
constexpr int kShards = 8;

class SeededPanels : public PanelGenerator, public ::testing::WithParamInterface<int> {};

// Each shard runs every kShards-th seed of the seeded run.
TEST_P(SeededPanels, ThePersonsHandReachesTheProgram) {
    for (int seed = 1 + GetParam(); seed <= kSeededPrograms; seed += kShards) {
        ScriptedPerson person(home_.path());
        run_program(static_cast<uint64_t>(seed), false, person);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, SeededPanels, ::testing::Range(0, kShards));

// ---- the long run -------------------------------------------------------------

// One program of the long run, as a test of its own in a worker process.
class OneProgram : public PanelGenerator {
public:
    explicit OneProgram(uint64_t seed) : seed_(seed) {}
    void TestBody() override {
        ScriptedPerson person(home_.path());
        run_program(seed_, g_pending, person);
    }

private:
    uint64_t seed_;
};

// Writes each program's outcome, and its first failed check, to the worker's file.
class OutcomeWriter : public ::testing::EmptyTestEventListener {
public:
    explicit OutcomeWriter(const std::string& file) : out_(file) {}
    void OnTestStart(const ::testing::TestInfo&) override { first_.clear(); }
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (r.failed() && first_.empty()) first_ = r.message();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        std::string why = first_;
        for (char& ch : why)
            if (ch == '\n') ch = '\x1f';
        out_ << info.name() << ' ' << (info.result()->Passed() ? "ok" : "failed") << ' ' << why << std::endl;
    }

private:
    std::ofstream out_;
    std::string first_;
};

int worker(const qvtest::LongRunOptions& o, int job, const std::string& file, int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(brief) = true;
    // The worker runs its own programs only, not the seeded run's shards.
    ::testing::GTEST_FLAG(filter) = "LongRun.*";
    for (int i = job; i < o.programs; i += o.jobs) {
        const uint64_t seed = o.first_seed + static_cast<uint64_t>(i);
        ::testing::RegisterTest("LongRun", std::to_string(seed).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [seed]() -> PanelGenerator* { return new OneProgram(seed); });
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new OutcomeWriter(file));
    if (RUN_ALL_TESTS() != 0) return 0;  // the outcomes are in the file
    return 0;
}

int long_run(const qvtest::LongRunOptions& o, int argc, char** argv) {
    qvtest::TempDir temp;
    std::vector<pid_t> children;
    for (int job = 0; job < o.jobs; ++job) {
        const std::string file = (temp / ("job" + std::to_string(job))).string();
        const pid_t pid = fork();
        if (pid == 0) {
            // The worker's own output (gtest's lines) goes to a file of its own.
            std::freopen((file + ".out").c_str(), "w", stdout);
            _exit(worker(o, job, file, argc, argv));
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    std::map<uint64_t, std::pair<bool, std::string>> outcome;
    for (int job = 0; job < o.jobs; ++job) {
        std::ifstream in(temp / ("job" + std::to_string(job)));
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            uint64_t seed;
            std::string status, why;
            words >> seed >> status;
            std::getline(words, why);
            for (char& ch : why)
                if (ch == '\x1f') ch = '\n';
            outcome[seed] = {status == "ok", why};
        }
    }
    RowTable table;
    std::vector<uint64_t> failed;
    int passed = 0;
    for (int i = 0; i < o.programs; ++i) {
        const uint64_t seed = o.first_seed + static_cast<uint64_t>(i);
        const auto found = outcome.find(seed);
        const bool ok = found != outcome.end() && found->second.first;
        if (ok) ++passed;
        else {
            failed.push_back(seed);
            std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(seed),
                         found == outcome.end() ? "no outcome: its worker ended early" : found->second.second.c_str());
        }
        count_rows(table, generate(seed, g_pending).rows, ok);
    }
    std::printf("%d programs run, %d passed, %zu failed\n\n", o.programs, passed, failed.size());
    print_table(table, g_pending);
    qvtest::print_failed_seeds(failed);
    return failed.empty() ? 0 : 1;
}

}  // namespace
}  // namespace qvtest::panel_gen

int main(int argc, char** argv) {
    using namespace qvtest::panel_gen;
    g_invariants = check_invariants;
    const qvtest::LongRunOptions o = qvtest::long_run_options(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pending") == 0) g_pending = true;
    g_keep = o.keep;
    if (o.programs > 0) {
        // Keep gtest from reading the long run's own options.
        int gtest_argc = 1;
        return long_run(o, gtest_argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
