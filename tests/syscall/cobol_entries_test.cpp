// End to end: the example COBOL application (examples/apidemo.cob),
// compiled by cobc against libqv32.so, calls QV_API, the bit operations, a
// failing traced wrapper, QX_GETLASTERROR, QK_GET_RC_INFO and
// QX_NONFATALMESSAGEBOX under QV=2F; EVENT.LOG is checked line by line and
// the box journal box by box. The same program's broken calls end the run:
// a wrong item count, a bit count of 0; a short control block is written
// only within its size.
#include <gtest/gtest.h>

#include "qvplat/message_box.h"
#include "tests/support/cobol.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

class CobolEntries : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        program_ = build_cobol(work_.path(), "apidemo", read_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "apidemo.cob"));
        ASSERT_FALSE(program_.empty());
    }
    RunResult run_demo(const char* mode) {
        return run({program_.string()},
                   {{"QV_HOME", home_.path().string()}, {"QV", "2F"}, {"QV_API", "\x01"}, {"APIDEMO", "\x01"},
                    {"DEMO-MODE", mode}},
                   work_.path());
    }

    TempDir work_;
    std::filesystem::path program_;
};

// Event log line `number` from offset 0 to the record tail.
std::string numbered(int number, const std::string& body_text) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", number);
    return std::string(digits) + " " + body_text;
}

// Bound dynamically, as the README shows: no -fstatic-call, the library
// preloaded by the COBOL run time from COB_LIBRARY_PATH.
TEST_F(CobolEntries, RunsDynamicallyBoundThroughThePreloadedLibrary) {
    const std::filesystem::path program = work_.path() / "apidemo-dynamic";
    RunResult compiled = run({"/usr/bin/cobc", "-x", "-I", copybook_dir().string(), "-o", program.string(),
                              (std::filesystem::path(QV_SOURCE_DIR) / "examples" / "apidemo.cob").string()},
                             {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, work_.path());
    ASSERT_EQ(compiled.exit_code, 0) << compiled.out << compiled.err;
    RunResult result = run({program.string()},
                           {{"QV_HOME", home_.path().string()}, {"COB_LIBRARY_PATH", library_dir().string()},
                            {"COB_PRE_LOAD", "libqv32"}, {"QV", "\x01"}, {"QV_API", "\x01"}, {"APIDEMO", "\x01"},
                            {"DEMO-MODE", ""}},
                           work_.path());
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("RC INFO = +0000000002 The system cannot find the file specified.\nFUNCTION = +00263\n"
                              "DONE\n"),
              std::string::npos)
        << result.out;
}

TEST_F(CobolEntries, TracesEveryCallAndKeepsThePlatformsErrorCode) {
    RunResult result = run_demo("");
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.out,
              "AND 15 53 = +0000000005\n"
              "CAPTION IN POPUP STYLE = +0000000001\n"
              "PACKED FIRST BYTE = 129\n"
              "MOVED = HELLO, WORLD\n"
              "HANDLE = -0000000001\n"
              "LAST ERROR = +0000000002\n"
              "RC INFO = +0000000002 The system cannot find the file specified.\n"
              "FUNCTION = +00263\n"
              "DONE\n");

    std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], std::string(167, '*'));
    EXPECT_EQ(lines[1].substr(0, 6), "00001 ");
    EXPECT_EQ(lines[2].substr(0, 6), "00002 ");
    const std::string pre = fields({"Pre-Call"});
    const std::vector<std::string> expected = {
        body("", "Program started", ""),
        body("APIDEMO", "QX_AND", pre),
        body("APIDEMO", "AND         (Pattern/Before/After)", fields({" 0000 000Fh", " 0000 0035h", " 0000 0005h"})),
        body("APIDEMO", "QX_ANDT", pre),
        body("APIDEMO", "QX_BITPACK", pre),
        body("APIDEMO", "QX_BIGMOVE", pre),
        body("APIDEMO", "BigMove              (Bytes moved)", fields({"+0000000012"})),
        body("APIDEMO", "CreateFile", pre),
        "",  // the failure line with the file wrapper's values: its text is checked below
        body("APIDEMO", ">CreateFile", pad("The system cannot find the file specified. ", 65) + "+0000000002(Rc)"),
        body("APIDEMO", "GetLastError", pre),
        body("APIDEMO", "GetLastError           (ErrorCode)", fields({"+0000000002"})),
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& line = lines[3 + i];
        ASSERT_EQ(line.size(), 167u) << i;
        EXPECT_EQ(line.substr(0, 6), numbered(int(i) + 3, "")) << i;
        EXPECT_EQ(line.substr(139), api_tail() + "  ") << i;
        if (expected[i].empty()) {
            EXPECT_EQ(line.substr(6, 18 + 35), body("APIDEMO", ">CreateFile           (Path/hFile)", "").substr(0, 53));
            continue;
        }
        EXPECT_EQ(line.substr(6, 133), expected[i]) << i;
    }

    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Initializing Event Log");
    EXPECT_EQ(boxes[1].caption, "QV32 detected a (Nonfatal) Internal Error in program APIDEMO ");
    EXPECT_EQ(boxes[1].text,
              "Demo: a cell was not found\rThe active window is:  MAIN, set +0001.\r\r"
              "Please contact the application developer with details.");
    EXPECT_EQ(boxes[1].style, 0x30u);
}

TEST_F(CobolEntries, WrongItemCountEndsTheRun) {
    RunResult result = run_demo("COUNT");
    EXPECT_EQ(result.exit_code, 16);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("QX_AND called with 2 items; it takes exactly 3."), std::string::npos) << result.err;
}

TEST_F(CobolEntries, BitCountZeroShowsTheFatalBoxAndEndsTheRun) {
    RunResult result = run_demo("FATAL");
    EXPECT_EQ(result.exit_code, 16);
    EXPECT_EQ(result.out, "");
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "QX_API detected a (Fatal) Internal Error");
    EXPECT_EQ(boxes[1].text, "APIDEMO called QX_BITPACK\rBIT-COUNT was zero!");
    EXPECT_EQ(boxes[1].style, 0x10u);
    // Nobody sees the box: standard error has it, each line of it a line.
    EXPECT_NE(result.err.find("QX_API detected a (Fatal) Internal Error\nAPIDEMO called QX_BITPACK\nBIT-COUNT was zero!\n"),
              std::string::npos)
        << result.err;
    // The pre-call line was written before the box.
    std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(6, 133), body("APIDEMO", "QX_BITPACK", fields({"Pre-Call"})));
}

TEST_F(CobolEntries, ShortControlBlockIsWrittenOnlyWithinItsSize) {
    RunResult result = run_demo("SHORT");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "SHORT [    ] gggggggg\n");
}

}  // namespace
}  // namespace qvtest
