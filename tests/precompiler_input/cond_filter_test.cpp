// The conditional compilation filter (YBPHCCM) on sequences of directive
// lines: which lines are dropped, and the diagnostics of faulty directives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "precompiler/frontend/input/cond_compile.h"
#include "tests/precompiler_input/input_fixture.h"

namespace ybrw::input::test {
namespace {

// Runs the directives (the text after ">>" in columns 8-9) and returns, after
// each one, the skip flag or "d<number>" for a diagnostic.
std::vector<std::string> run(CondFilter& f, const std::vector<std::string>& directives) {
    std::vector<std::string> out;
    char skip = '0';
    for (const std::string& d : directives) {
        char line[256];
        std::memset(line, ' ', sizeof line);
        std::string text = "       >>" + d;
        std::memcpy(line, text.data(), std::min<size_t>(text.size(), 72));
        int diag = f.filter(line, skip, 9);
        out.push_back(diag ? "d" + std::to_string(diag) : std::string(1, skip));
    }
    return out;
}

TEST(CondFilter, DirectiveSequences) {
    ScopedEnv env({{"QVC_A", "x"}, {"QVC_B", "two"}, {"QVC_NONE", std::nullopt}});
    struct Case {
        std::vector<std::string> directives;
        std::vector<std::string> after;
    } cases[] = {
        {{"IF &QVC_A = 'X'", "ELSE", "END-IF"}, {"0", "1", "0"}},
        {{"IF &QVC_A = 'Y'", "ELSE-IF &QVC_B = 'TWO'", "ELSE", "END-IF"}, {"1", "0", "1", "0"}},
        {{"IF &QVC_A = 'X'", "ELSE-IF &QVC_B = 'TWO'", "END-IF"}, {"0", "1", "0"}},
        // A nested IF inside a dropped branch drops whatever its condition.
        {{"IF &QVC_A = 'Y'", "IF &QVC_B = 'TWO'", "ELSE", "END-IF", "END-IF"}, {"1", "1", "1", "1", "0"}},
        {{"IF &QVC_NONE NOT = 'X' AND NOT = 'Y'", "END-IF"}, {"0", "0"}},
        {{"IF &QVC_B = 'ONE' OR 'TWO'", "END-IF"}, {"0", "0"}},
        {{"END-IF"}, {"d85"}},
        {{"ELSE"}, {"d85"}},
        {{"IF &QVC_A = 'X' AND &QVC_B = 'TWO' OR &QVC_A = 'Y'"}, {"d87"}},
        {{"IF QVC_A = 'X'"}, {"d84"}},
        {{"IF &QVC_A = X"}, {"d84"}},
        {{"IF &QVC_A = 'X'", "IF &QVC_A = 'X'", "IF &QVC_A = 'X'", "IF &QVC_A = 'X'", "IF &QVC_A = 'X'"},
         {"0", "0", "0", "0", "d88"}},
    };
    for (const Case& c : cases) {
        CondFilter f;
        EXPECT_EQ(run(f, c.directives), c.after) << c.directives.front();
    }
}

TEST(CondFilter, ValuesAndLiteralsCompareBlankPadded) {
    // Trailing blanks do not count on either side, and a variable that is not
    // set has a blank value.
    ScopedEnv env({{"QVC_UNSET", std::nullopt}, {"QVC_TRAIL", "x "}, {"QVC_LEAD", " x"}});
    struct Case {
        std::string directive;
        std::string after;
    } cases[] = {
        {"IF &QVC_UNSET = ' '", "0"},
        {"IF &QVC_UNSET = ''", "0"},
        {"IF &QVC_UNSET NOT = ' '", "1"},
        {"IF &QVC_TRAIL = 'X'", "0"},
        {"IF &QVC_TRAIL = 'X   '", "0"},
        {"IF &QVC_LEAD = 'X'", "1"},
        {"IF &QVC_LEAD = ' X'", "0"},
    };
    for (const Case& c : cases) {
        CondFilter f;
        EXPECT_EQ(run(f, {c.directive}), std::vector<std::string>{c.after}) << c.directive;
    }
}

TEST(CondFilter, TermsAfterAndAndTheElseBranch) {
    ScopedEnv env({{"QVC_A", "x"}, {"QVC_B", "two"}, {"QVC-H", "h"}});
    struct Case {
        std::vector<std::string> directives;
        std::vector<std::string> after;
    } cases[] = {
        // After AND a term names its variable again or starts with NOT.
        {{"IF &QVC_A = 'X' AND = 'X'"}, {"d84"}},
        {{"IF &QVC_A = 'X' AND NOT = 'Y'"}, {"0"}},
        {{"IF &QVC_A = 'X' AND &QVC_B = 'TWO'"}, {"0"}},
        // ELSE reads the level's taken flag and leaves it: a later ELSE-IF
        // still evaluates its condition.
        {{"IF &QVC_A = 'Y'", "ELSE", "ELSE-IF &QVC_B = 'TWO'", "END-IF"}, {"1", "0", "0", "0"}},
        // Names run through letters, digits, hyphens (and underscores, which
        // Linux environment names use).
        {{"IF &QVC-H = 'H'"}, {"0"}},
        {{"IF &QVC$A = 'X'"}, {"d84"}},
    };
    for (const Case& c : cases) {
        CondFilter f;
        EXPECT_EQ(run(f, c.directives), c.after) << c.directives.front();
    }
}

TEST(CondFilter, TwentyVariablesAtMostAndValuesReadOnce) {
    CondFilter f;
    std::vector<std::string> d;
    for (int i = 0; i < 21; ++i) {
        d.push_back("IF &QVC_V" + std::to_string(i) + " = 'X'");
        d.push_back("END-IF");
    }
    std::vector<std::string> out = run(f, d);
    EXPECT_EQ(out[38], "1");
    EXPECT_EQ(out[40], "d86");
    // A value is read once per source program: a later change is not seen
    // until the filter starts afresh.
    CondFilter g;
    {
        ScopedEnv env("QVC_ONCE", "A");
        EXPECT_EQ(run(g, {"IF &QVC_ONCE = 'A'", "END-IF"}), (std::vector<std::string>{"0", "0"}));
    }
    ScopedEnv env("QVC_ONCE", "B");
    EXPECT_EQ(run(g, {"IF &QVC_ONCE = 'A'", "END-IF"}), (std::vector<std::string>{"0", "0"}));
    g.reset();
    EXPECT_EQ(run(g, {"IF &QVC_ONCE = 'A'", "END-IF"}), (std::vector<std::string>{"1", "0"}));
}

}  // namespace
}  // namespace ybrw::input::test
