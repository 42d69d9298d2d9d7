// The report example (examples/report/sales.cob) built and run as the README
// tells a newcomer: ybrw with --input, --output and --listing, cobc -x -o
// with the support folder (ybrw --support-dir), the program run with the
// support modules on COB_LIBRARY_PATH. The precompile must be clean (no
// diagnostic at all), the two pages exact, and the first page the README
// shows must be the one the program prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Pages of 16 lines: the heading on lines 1 and 2, details from line 4 to 12,
// a region's total on the line after its last detail and a blank line after
// it (NEXT GROUP PLUS 1; the grand total follows the last region's at once),
// the page footing on line 16. cobc writes the advance before each record.
const char kPages[] =
    "\f            SALES BY REGION\n"
    "REGION ITEM             AMOUNT\n"
    "\n"
    "NORTH  ANVIL               100\n"
    "       BOLTS               250\n"
    "       CHAIN               300\n"
    "       TOTAL               650\n"
    "\n"
    "SOUTH  ANVIL                75\n"
    "       BOLTS                20\n"
    "       DRILL                 5\n"
    "       FILES                 1\n"
    "       TOTAL               101\n"
    "\n"
    "\n"
    "PAGE  1"
    "\f            SALES BY REGION\n"
    "REGION ITEM             AMOUNT\n"
    "\n"
    "WEST   ANVIL             1,000\n"
    "       CHAIN                42\n"
    "       TOTAL             1,042\n"
    "GRAND TOTAL              1,793\n"
    "\n\n\n\n\n\n\n\n"
    "PAGE  2\n";

// The indented block that follows `marker` in `text`, its indent removed.
std::string block_after(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    if (at == std::string::npos) return {};
    at = text.find("```\n", at);
    if (at == std::string::npos) return {};
    at += 4;
    size_t end = text.find("```\n", at);
    return end == std::string::npos ? std::string() : text.substr(at, end - at);
}

TEST(ExampleReport, BuiltAsTheReadmeSaysPrintsTheTwoPagesCleanly) {
    qvtest::TempDir dir;
    const fs::path root = qvtest::copybook_dir().parent_path();
    fs::copy_file(root / "examples" / "report" / "sales.cob", dir.path() / "sales.cob");
    const std::string ybrw = (qvtest::binary_dir() / "ybrw").string();

    qvtest::RunResult support = qvtest::run({ybrw, "--support-dir"}, {}, dir.path());
    ASSERT_EQ(support.exit_code, 0) << support.err;
    std::string folder = support.out.substr(0, support.out.find('\n'));
    ASSERT_TRUE(fs::is_directory(folder)) << folder;

    qvtest::RunResult pre = qvtest::run(
        {ybrw, "--input", "sales.cob", "--output", "sales.gen.cob", "--listing", "sales.lst"}, {}, dir.path());
    EXPECT_EQ(pre.exit_code, 0) << pre.err;
    EXPECT_EQ(pre.err, "");

    qvtest::RunResult cc = qvtest::run({"/usr/bin/cobc", "-x", "-o", "sales", "-I", folder, "sales.gen.cob"},
                                       {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir.path());
    ASSERT_EQ(cc.exit_code, 0) << cc.err;

    qvtest::RunResult ran = qvtest::run({(dir.path() / "sales").string()},
                                        {{"COB_LIBRARY_PATH", folder + "/modules"}, {"LD_PRELOAD", "\x01"}},
                                        dir.path());
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    const std::string printed = qvtest::read_file(dir.path() / "sales.txt");
    EXPECT_EQ(printed, kPages);

    // The README's picture of the first page: what lies between the first
    // two form feeds, ended by a new line.
    const std::string first = printed.substr(1, printed.find('\f', 1) - 1) + "\n";
    EXPECT_EQ(block_after(qvtest::read_file(root / "README.md"), "The first page of the report"), first);
}

}  // namespace
