// Layout forms of whole reports, end to end: each case is a source in
// reports/<case>.cob that ybrw must take without an error, cobc compile
// (-debug -Wall) and the run print exactly as reports/<case>.txt, form
// feeds and all. The diagnostics ybrw must give along the way are listed
// with the case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::vector<std::string> diagnostics;  // "file:line: kind: number ", each given
    // A case made from another case's source with one clause changed.
    const char* base = nullptr;
    const char* clause = nullptr;
    const char* replacement = nullptr;
};

const Case kCases[] = {
    // MULTIPLE PAGE: every line tested on its own, an item with NO
    // MULTIPLE PAGE kept whole, NO MULTIPLE PAGE on a field (of a group
    // kept whole too) dropped with a warning.
    {"multiple_page",
     {"multiple_page.cob:36: warning: 351 ", "multiple_page.cob:39: warning: 351 "}},
    // Group items nested eleven deep under PRESENT WHEN, and ten deep over a
    // field repeated with STEP: every level keeps its test and its loop.
    {"nested_presence", {}},
    // NEXT GROUP of a footing for several controls (CF ALL with FINAL, CF
    // naming two controls): each run for a control skips it at a break of a
    // higher one.
    {"footing_all_next_group", {}, "footing_all", "TYPE CF ALL LINE PLUS 1.",
     "TYPE CF ALL LINE PLUS 1 NEXT GROUP PLUS 1."},
    {"several_controls_next_group", {}, "several_controls", "TYPE CF R-CA R-CB LINE PLUS 1.",
     "TYPE CF R-CA R-CB LINE PLUS 1 NEXT GROUP PLUS 1."},
    // The same under three controls, the highest with a footing of its own.
    {"three_controls_next_group", {}},
    // Entries taken into a line held by a group item: fields without LINE
    // after it, a group item whose LINE repeats the line's number.
    {"lines_taken_in", {"lines_taken_in.cob:23: warning: 72 ", "lines_taken_in.cob:29: warning: 70 "}},
    // Two reports without PAGE on one file that a second FD names too: the
    // second's first line begins no page.
    {"shared_fd_no_page", {}},
    // A page heading its USE procedure suppresses from page 2 on: each
    // later page's body begins at HEADING, or at FIRST DETAIL, and fills
    // the page down to PAGE LIMIT.
    {"suppressed_page_heading", {}},
    {"suppressed_heading_first_detail", {}, "suppressed_page_heading", "HEADING 2.",
     "HEADING 2 FIRST DETAIL 4."},
};

// The report file as a reader sees it: a form feed shown as "<FF>".
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\f' ? std::string("<FF>") : std::string(1, c);
    return out;
}

class PageForms : public qvtest::Precompiled, public ::testing::WithParamInterface<Case> {};

TEST_P(PageForms, PrintsItsPageImage) {
    const Case& c = GetParam();
    const std::string name = c.name;
    if (c.base == nullptr) {
        fs::copy_file(cases / (name + ".cob"), dir / (name + ".cob"));
    } else {
        std::string text = qvtest::read_file(cases / (std::string(c.base) + ".cob"));
        const size_t at = text.find(c.clause);
        ASSERT_NE(at, std::string::npos) << c.clause;
        text.replace(at, std::string(c.clause).size(), c.replacement);
        qvtest::write_file(dir / (name + ".cob"), text);
    }
    auto r = ybrw(name);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find(": error: "), std::string::npos) << r.err;
    for (const std::string& d : c.diagnostics) EXPECT_NE(r.err.find(d), std::string::npos) << d << "\n" << r.err;
    auto compiled = cobc({"-x", "-debug", "-Wall", "-I", support.string(), "-o", name}, name + ".cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "") << "cobc warns";
    auto ran = run_program(name, (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    ASSERT_TRUE(fs::exists(dir / "report.out"));
    EXPECT_EQ(shown(qvtest::read_file(dir / "report.out")), shown(qvtest::read_file(cases / (name + ".txt"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, PageForms, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
