// Repeated entries along their axes, end to end: a repetition down the page
// with STEP (on the LINE entry, on a group item enclosing the line, under
// PRESENT WHEN, with OCCURS DEPENDING at 0, 1 and its maximum, two lines an
// occurrence), repeated fields whose relative COLUMN follows their STEP
// inside group items of a line, and repeated fields inside repeated group
// items of a line. Each case is a source in reports/<case>.cob
// that ybrw takes without an error, cobc compiles (-debug -Wall) and whose
// run prints exactly reports/<case>.txt.
#include <gtest/gtest.h>

#include <string>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

namespace fs = std::filesystem;

const char* const kCases[] = {
    // Occurrences STEP lines apart, one left out taking no lines, what
    // follows after the last one printed (none printed: after the line
    // before them).
    "occurs_down_page",
    // An absolute LINE repeated with STEP under PRESENT WHEN: occurrences
    // STEP lines apart at fixed places, one left out leaving its line
    // blank, none present taking no lines (DEPENDING at 0, 1, maximum).
    "occurs_absolute_line",
    // A relative LINE repeated with STEP under PRESENT WHEN first on a
    // page: the first occurrence printed at FIRST DETAIL, the next STEP
    // lines below it (first left out, after an overflow, DEPENDING ON,
    // nested in a repeated group item).
    "occurs_first_on_page",
    // An absolute LINE repeated DEPENDING from 0: at 0 the next relative
    // line follows the line before it, not the absolute one.
    "depending_absolute_line",
    // A relative LINE repeated DEPENDING from 0 as a detail's first line:
    // at 0 on a fresh page the line after it stands at FIRST DETAIL.
    "depending_first_on_page",
    // The page-fit test of a LINE repeated DEPENDING with STEP counts the
    // step between occurrences: a group ending on the last line fits, one
    // a line longer starts a new page.
    "depending_step_page_fit",
    // COLUMN PLUS and COLUMN + after STEP n: the next clause, not its unit.
    "step_relative_columns",
    // Repeated fields inside a group item repeated with STEP: each
    // occurrence of the group STEP columns from the last, a STEP that
    // leaves room after the group's span and one equal to it, an inner
    // table without STEP or followed by a field, two levels of groups.
    "nested_steps",
};

// The report file as a reader sees it: a form feed shown as "<FF>".
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\f' ? std::string("<FF>") : std::string(1, c);
    return out;
}

class RepeatedLayout : public qvtest::Precompiled, public ::testing::WithParamInterface<const char*> {};

TEST_P(RepeatedLayout, PrintsItsPageImage) {
    const std::string name = GetParam();
    fs::copy_file(cases / (name + ".cob"), dir / (name + ".cob"));
    auto r = ybrw(name);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find(": error: "), std::string::npos) << r.err;
    auto compiled = cobc({"-x", "-debug", "-Wall", "-I", support.string(), "-o", name}, name + ".cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "") << "cobc warns";
    auto ran = run_program(name, (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    ASSERT_TRUE(fs::exists(dir / "report.out"));
    EXPECT_EQ(shown(qvtest::read_file(dir / "report.out")), shown(qvtest::read_file(cases / (name + ".txt"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatedLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
