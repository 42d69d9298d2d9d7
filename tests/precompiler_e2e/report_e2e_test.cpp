// Whole reports end to end: each case is a COBOL source with a REPORT
// SECTION (reports/<case>.cob) that ybrw turns into plain COBOL with its
// default options, cobc compiles (-debug -Wall) and the program runs; the
// report file it writes (report.out) must equal the hand-written page image
// reports/<case>.txt line by line, form feeds and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

const char* const kCases[] = {
    "page_limits",
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line as a reader sees it: a form feed shown as "<FF>".
std::string shown(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '\f' ? std::string("<FF>") : std::string(1, c);
    return out;
}

class Report : public ::testing::TestWithParam<const char*> {
protected:
    qvtest::TempDir dir;
    const fs::path cases = QV_REPORT_CASES;
    const fs::path support = qvtest::library_dir() / "tq2support";

    // ybrw, cobc and the run; the report file's text ("" after a failure).
    std::string report_of(const std::string& name) {
        fs::copy_file(cases / (name + ".cob"), dir / (name + ".cob"));
        auto r = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "--input", name + ".cob", "--output",
                              name + ".cbl", "--listing", name + ".lst"},
                             {{"SOURCE_DATE_EPOCH", "1700000000"}}, dir.path());
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        if (r.exit_code != 0) return "";
        auto compiled = qvtest::run({"/usr/bin/cobc", "-x", "-debug", "-Wall", "-I", support.string(), "-o", name,
                                     name + ".cbl"},
                                    {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir.path());
        EXPECT_EQ(compiled.exit_code, 0) << compiled.out << compiled.err << qvtest::read_file(dir / (name + ".cbl"));
        EXPECT_EQ(compiled.err, "") << "cobc warns";
        if (compiled.exit_code != 0) return "";
        auto ran = qvtest::run({(dir / name).string()},
                               {{"COB_LIBRARY_PATH", (support / "modules").string()}, {"LD_PRELOAD", "\x01"}},
                               dir.path());
        EXPECT_EQ(ran.exit_code, 0) << ran.out << ran.err;
        EXPECT_EQ(ran.out, "") << "the run displays nothing";
        if (!fs::exists(dir / "report.out")) return "(no report file)";
        return qvtest::read_file(dir / "report.out");
    }
};

TEST_P(Report, PrintsItsPageImage) {
    const std::string name = GetParam();
    std::vector<std::string> got = lines_of(report_of(name));
    std::vector<std::string> want = lines_of(qvtest::read_file(cases / (name + ".txt")));
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? shown(got[i]) : "(none)";
        std::string w = i < want.size() ? shown(want[i]) : "(none)";
        if (g != w) {
            ADD_FAILURE() << name << ".txt line " << i + 1 << "\n  want: [" << w << "]\n  got:  [" << g << "]";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Report, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
