// SET LINE UP on a file with a page buffer that would move the line above
// the page's first: run-time error 5, the line counter stays where it was,
// so the next line prints below the last one and every page keeps its
// heading (the page_buffer case with SET LINE UP BY a data item of 11).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

using Lines = std::vector<std::string>;

using PageBufferSet = qvtest::Precompiled;

TEST_F(PageBufferSet, LineUpAboveThePageIsARunTimeError) {
    std::string source = qvtest::read_file(cases / "page_buffer.cob");
    const std::string up = "           SET LINE UP BY 1.\n";
    const std::string item = "       01  W-I          PIC 99 VALUE 0.\n";
    ASSERT_NE(source.find(up), std::string::npos);
    ASSERT_NE(source.find(item), std::string::npos);
    source.replace(source.find(up), up.size(), "           SET LINE UP BY W-UP.\n");
    source.replace(source.find(item), item.size(), item + "       01  W-UP         PIC 99 VALUE 11.\n");
    auto ran = build_and_run("PAGEBUF", source);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_NE(ran.err.find(">>REPORT WRITER RUN-TIME ERROR 5:"), std::string::npos) << ran.err;
    EXPECT_EQ(qvtest::printed_lines(report()),
              (Lines{"LIST    PAGE  1", "LEFT  1             RIGHT  1", "LEFT  2             RIGHT  2",
                     "LEFT  3             RIGHT  3", "                               NOTE", "LEFT  4", "-- END --",
                     "LIST    PAGE  2", "LEFT  5", "LEFT  6", "-- END --"}));
}

}  // namespace
