// The main road through the panel call, as a COBOL program compiled by cobc
// walks it (examples/orders): MAIN shown with Display/Return, the ORDER popup
// shown with Display and answered by the scripted user, both closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/manager/orders_panels.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(QV_SOURCE_DIR) / "examples" / "orders";

size_t count_with(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

TEST(MainRoad, OrderPopupReturnsTheButtonEventAndTheTypedValue) {
    TempDir work, home;
    write_orders_panels(work / "panels.bin");
    fs::create_directories(home / "script");
    fs::copy_file(kExample / "input", home / "script" / "input");
    fs::path program = build_cobol(work.path(), "orders", read_file(kExample / "orders.cob"), {"qv32standin"});
    ASSERT_FALSE(program.empty());

    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_32L", "1F"}, {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("EVENT    50"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ORDER 4711      "), std::string::npos) << r.out;

    // Windows made, MAIN disabled by the popup and enabled when it closed, all destroyed.
    std::vector<std::string> journal = read_lines(home / "journal" / "ui.log");
    auto handle_of = [&](const std::string& piece) {
        for (const std::string& l : journal) {
            size_t at = l.find("\tcreate\t");
            if (at == std::string::npos || l.find(piece) == std::string::npos) continue;
            std::string rest = l.substr(at + 8);
            return rest.substr(0, rest.find('\t'));
        }
        return std::string();
    };
    std::string main = handle_of("\tQV_02P\t");
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(count_with(journal, "\tdisable\t" + main), 1u);
    EXPECT_EQ(count_with(journal, "\tenable\t" + main), 1u);
    std::string order = handle_of("\tOrder\t");
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(count_with(journal, "\tdestroy\t" + order), 1u);
    EXPECT_EQ(count_with(journal, "\tdestroy\t" + main), 1u);
    EXPECT_TRUE(fs::exists(home / "snapshots" / "order.png"));

    // The event log at level 1: the window manager's lines, no brush or font left.
    std::vector<std::string> log = read_lines(home / "Windows" / "EVENT.LOG");
    EXPECT_GE(count_with(log, ":Entering QV32"), 3u);
    EXPECT_GE(count_with(log, "Request:"), 3u);
    EXPECT_GE(count_with(log, ":Event:"), 4u);
    auto objects = std::find_if(log.rbegin(), log.rend(), [](const std::string& l) { return l.find("Objects:") != std::string::npos; });
    ASSERT_NE(objects, log.rend());
    std::string counts = objects->substr(objects->find("Objects:"), 120);
    size_t zeros = 0;
    for (size_t at = counts.find("+0000000000"); at != std::string::npos; at = counts.find("+0000000000", at + 1)) ++zeros;
    EXPECT_EQ(zeros, 4u) << *objects;
}

}  // namespace
}  // namespace qvtest
