// What the generated statements name, end to end: a source through ybrw,
// cobc (-debug -Wall, no warning) and the run, each report file compared with
// its page image worked out by hand (reports/<case>.txt, and
// reports/<case>.<file>.txt for the other files the program writes), the
// run's standard error with reports/<case>.stderr (empty when there is none).
//
// - Reports of one layout whose items, lines, counters and groups share
//   their names, on one file, on two files, GLOBAL in a containing program
//   and in the contained one: every statement names its own report's item.
// - SUM clauses and SUM terms among an entry's presence alternatives; a
//   multiple choice at several places of a line.
// - SUM UPON a DETAIL of another report; a DETAIL named twice in one UPON
//   list.
// - SUM of a report group's name is refused at its line; so is a SUM,
//   SOURCE or condition naming a counter whose name was dropped.
// - A WRAP line whose fields have names (the line has a record of its own),
//   on a file of its own and through the print handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

namespace fs = std::filesystem;
using qvtest::lines_of;

std::string shown(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '\f' ? std::string("<FF>") : std::string(1, c);
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> other_files;  // written beside report.out, compared with <case>.<file>.txt
};

const Case kCases[] = {
    {"shared_names", {"other.out", "inner.out"}},
    {"sum_alternatives", {}},
    {"upon_lists", {}},
    {"named_wrap", {"other.out"}},
    {"choice_places", {}},
};

class References : public qvtest::Precompiled, public ::testing::WithParamInterface<Case> {
protected:
    // The first line where `file` differs from its page image `image`.
    void expect_file(const fs::path& file, const fs::path& image) {
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::vector<std::string> got = lines_of(qvtest::read_file(file));
        const std::vector<std::string> want = lines_of(qvtest::read_file(image));
        for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
            const std::string g = i < got.size() ? shown(got[i]) : "(none)";
            const std::string w = i < want.size() ? shown(want[i]) : "(none)";
            if (g != w) {
                ADD_FAILURE() << image.filename() << " line " << i + 1 << "\n  want: [" << w << "]\n  got:  [" << g
                              << "]";
                return;
            }
        }
    }
};

TEST_P(References, PrintsEachReportsOwnItems) {
    const Case& c = GetParam();
    const std::string name = c.name;
    fs::copy_file(cases / (name + ".cob"), dir / (name + ".cob"));
    auto r = ybrw(name);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto compiled = cobc({"-x", "-debug", "-Wall", "-I", support.string(), "-o", name}, name + ".cbl");
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err << qvtest::read_file(dir / (name + ".cbl"));
    EXPECT_EQ(compiled.err, "") << "cobc warns";
    auto ran = run_program(name, (support / "modules").string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    const fs::path errors = cases / (name + ".stderr");
    EXPECT_EQ(ran.err, fs::exists(errors) ? qvtest::read_file(errors) : "");
    expect_file(dir / "report.out", cases / (name + ".txt"));
    for (const std::string& file : c.other_files)
        expect_file(dir / file, cases / (name + "." + fs::path(file).stem().string() + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, References, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// SUM of the name of a DETAIL group, of this report or of another one, adds
// no value: error 390 at the SUM's line, and ybrw fails.
class SumOperand : public qvtest::Precompiled {};

TEST_F(SumOperand, GroupNameIsRefused) {
    std::string source = qvtest::read_file(cases / "upon_lists.cob");
    for (const char* group : {"DB", "DA"}) {
        std::string text = source;
        const std::string clause = "SUM W-AMT UPON DB IN RB.";
        const size_t at = text.find(clause);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, clause.size(), std::string("SUM ") + group + ".");
        const std::string name = std::string("sum_group_") + group;
        qvtest::write_file(dir / (name + ".cob"), text);
        auto r = ybrw(name);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_NE(r.err.find(name + ".cob:28: error: 390 SUM of " + group + ","), std::string::npos) << r.err;
    }
}

// A SUM clause of several operands among the alternatives of an entry at
// several places: one counter totals them all, so they cannot be dealt to
// the places (302 at the entry).
TEST_F(SumOperand, SumListAmongAlternativesAtSeveralPlacesIsRefused) {
    std::string text = qvtest::read_file(cases / "choice_places.cob");
    const std::string clause = "SUM W-X PRESENT";
    const size_t at = text.find(clause);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, clause.size(), "SUM W-X W-Y PRESENT");
    qvtest::write_file(dir / "sum_list_places.cob", text);
    auto r = ybrw("sum_list_places");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("sum_list_places.cob:35: error: 302 "), std::string::npos) << r.err;
}

// A named SUM counter whose places total operands of their own has a
// counter per place, which no one name stands for: the name is dropped
// (204 at the entry), and each SUM, SOURCE and condition naming it is
// refused at its own line (398) instead of adding or printing one place's
// total, or nothing.
TEST_F(SumOperand, DroppedCounterNameIsRefusedWhereUsed) {
    fs::copy_file(cases / "dropped_counter_names.cob", dir / "dropped_counter_names.cob");
    auto r = ybrw("dropped_counter_names");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const struct {
        int line;
        const char* diagnostic;
    } expected[] = {
        {25, "204 "},     // TE ... SUM K-X K-Y OCCURS 2 STEP 6
        {31, "204 "},     // TC COLUMN 40 50 ... SUM K-X K-Y
        {26, "398 TE "},  // SOURCE TE
        {27, "398 TE "},  // PRESENT WHEN TE > 0
        {29, "398 TE "},  // SUM TE in the FINAL footing, rolled forward
        {30, "398 TE "},  // SUM TE IN R1
        {32, "398 TC "},  // SUM TC in TC's own group, cross-footed
    };
    for (const auto& e : expected)
        EXPECT_NE(r.err.find("dropped_counter_names.cob:" + std::to_string(e.line) + ": error: " + e.diagnostic),
                  std::string::npos)
            << e.line << "\n" << r.err;
}

// The arguments of a FUNCTION clause name the counter of their own report
// when two reports name their counters alike: the program compiles (the
// routine itself is the program's, called at run time).
TEST_F(SumOperand, FunctionArgumentsNameTheirOwnReportsCounter) {
    std::string text = qvtest::program_head("FUNCARGS", "REPORTS ARE R1 R2", "ORGANIZATION IS LINE SEQUENTIAL") +
                       "       01  W-A PIC 99.\n"
                       "       REPORT SECTION.\n";
    for (const char* report : {"R1", "R2"})
        text += std::string("       RD  ") + report +
                " CONTROL IS FINAL.\n"
                "       01  DL TYPE DETAIL LINE PLUS 1.\n"
                "           02  COLUMN 1 PIC 99 SOURCE W-A.\n"
                "       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.\n"
                "           02  TOT COLUMN 1 PIC ZZ9 SUM W-A.\n"
                "           02  COLUMN 5 PIC 999 FUNCTION ADDUP (TOT, TOT + 1).\n";
    text += "       PROCEDURE DIVISION.\n"
            "           OPEN OUTPUT PRN.\n"
            "           INITIATE R1 R2.\n"
            "           GENERATE DL IN R1.\n"
            "           GENERATE DL IN R2.\n"
            "           TERMINATE R1 R2.\n"
            "           CLOSE PRN.\n"
            "           STOP RUN.\n";
    qvtest::write_file(dir / "funcargs.cob", text);
    auto r = ybrw("funcargs");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto compiled = cobc({"-x", "-I", support.string(), "-o", "funcargs"}, "funcargs.cbl");
    EXPECT_EQ(compiled.exit_code, 0) << compiled.err << qvtest::read_file(dir / "funcargs.cbl");
}

}  // namespace
