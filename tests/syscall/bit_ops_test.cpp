// Bit and byte operations: flag words (with bit 31 set), long areas past one
// piece, packing and unpacking, their result lines, and the fatal box that a
// bit count of 0 or less raises before the run ends.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/syscall/api.h"
#include "runtime/syscall/error_capture.h"
#include "tests/syscall/trace_fixture.h"

namespace {

using qvtest::body;
using qvtest::caller_record;
using qvtest::fields;

class BitOps : public qvtest::WrapperTest {
protected:
    qv::TraceControlRecord rec = caller_record("QV_20P", '0');
};

struct WordCase {
    int (*entry)(void*, void*, void*);
    int32_t pattern;
    int32_t value;
    int32_t expected;
};

TEST_F(BitOps, CombinesAllThirtyTwoBits) {
    const WordCase cases[] = {
        {qv::entry::QX_AND, 15, 53, 5},
        {qv::entry::QX_AND, int32_t(0xFFF0), int32_t(0x8000F061), 0xF060},
        {qv::entry::QX_OR, int32_t(0x80000000), 0x00C00000, int32_t(0x80C00000)},
        {qv::entry::QX_XOR, -1, 0x0F0F0F0F, int32_t(0xF0F0F0F0)},
    };
    for (const WordCase& tc : cases) {
        int32_t pattern = tc.pattern, value = tc.value;
        tc.entry(&rec, &pattern, &value);
        EXPECT_EQ(value, tc.expected) << tc.pattern << " " << tc.value;
        EXPECT_EQ(pattern, tc.pattern);
    }
    int32_t value = 0;
    qv::entry::QX_NOT(&rec, &value);
    EXPECT_EQ(value, -1);
}

// The plain bit test: 1 when every bit of the pattern is set in the value.
// Window styles carry bit 31 (WS_POPUP 0x80000000).
TEST_F(BitOps, BitTestIsThePlainTestAlsoWithBitThirtyOne) {
    struct Case {
        uint32_t pattern, value;
        int32_t expected;
    } cases[] = {
        {0x00C00000, 0x80C00000, 1},  // WS_CAPTION in WS_POPUP|WS_CAPTION
        {0x80000000, 0x80C00000, 1},  // WS_POPUP in WS_POPUP|WS_CAPTION
        {0x80000000, 0x00C00000, 0},  // WS_POPUP not in WS_CAPTION
        {0x00C00000, 0x00800000, 0},  // one of two neighbouring bits
        {0x00C00000, 0x00C10000, 1},  // both and another
        {5, uint32_t(-5), 0},         // -5 is ...FFFB: bit 2 is clear
        {2, uint32_t(-1), 1},
        {0, 12345, 1},
        {0x1000, 0x1000, 1},
    };
    for (const Case& tc : cases) {
        int32_t pattern = int32_t(tc.pattern), value = int32_t(tc.value), result = -7;
        qv::entry::QX_ANDT(&rec, &pattern, &value, &result);
        EXPECT_EQ(result, tc.expected) << std::hex << tc.pattern << " in " << tc.value;
        EXPECT_EQ(uint32_t(value), tc.value);
    }
}

TEST_F(BitOps, FillAndMoveCoverTheLengthAndNothingAfterIt) {
    std::vector<char> area(64010, '.');
    int32_t length = 32001;
    char fill = '*';
    qv::entry::QX_BIGFILL(&rec, &length, &fill, area.data());
    EXPECT_EQ(std::count(area.begin(), area.begin() + 32001, '*'), 32001);
    EXPECT_EQ(area[32001], '.');

    std::vector<char> source(64010);
    for (size_t i = 0; i < source.size(); ++i) source[i] = char('A' + i % 26);
    std::vector<char> target(64010, '.');
    length = 64001;
    qv::entry::QX_BIGMOVE(&rec, &length, source.data(), target.data());
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + 64001, target.begin()));
    EXPECT_EQ(target[64001], '.');

    length = 0;
    qv::entry::QK_BIGFILL(&length, &fill, target.data());
    EXPECT_EQ(target[0], 'A');
    length = -5;
    qv::entry::QK_BIGMOVE(&length, area.data(), target.data());
    EXPECT_EQ(target[0], 'A');
}

TEST_F(BitOps, MoveBetweenOverlappingAreasCopiesAsThroughABuffer) {
    std::string area = "0123456789";
    int32_t length = 6;
    qv::entry::QX_BIGMOVE(&rec, &length, area.data(), area.data() + 2);  // target after the source
    EXPECT_EQ(area, "0101234589");
    area = "0123456789";
    qv::entry::QX_BIGMOVE(&rec, &length, area.data() + 2, area.data());  // target before the source
    EXPECT_EQ(area, "2345676789");
}

TEST_F(BitOps, PackTakesAnyNonZeroByteAsSet) {
    int16_t count = 9;
    char flags[9] = {'X', 0, 0, 0, 0, 0, 0, ' ', 'X'};
    unsigned char bits[3] = {0xFF, 0xFF, 0x55};
    qv::entry::QX_BITPACK(&rec, &count, flags, bits);
    EXPECT_EQ(bits[0], 0x81);
    EXPECT_EQ(bits[1], 0x80);
    EXPECT_EQ(bits[2], 0x55);  // after the count's bytes: untouched
}

TEST_F(BitOps, UnpackWritesXForSetBits) {
    int16_t count = 3;
    unsigned char bits[1] = {0xA0};
    char flags[4] = {'.', '.', '.', '.'};
    qv::entry::QX_BITUNPACK(&rec, &count, flags, bits);
    EXPECT_EQ(std::string(flags, 4), std::string("X\0X.", 4));
    count = 16;
    unsigned char word[2] = {0x01, 0x80};
    char wide[16];
    qv::entry::QK_BITUNPACK(&count, wide, word);
    EXPECT_EQ(std::string(wide, 16), std::string("\0\0\0\0\0\0\0X" "X\0\0\0\0\0\0\0", 16));
}

TEST_F(BitOps, TwinsWithCountZeroChangeNothing) {
    int16_t count = 0;
    char flags[2] = {'X', 'X'};
    unsigned char bits[1] = {0x42};
    qv::entry::QK_BITPACK(&count, flags, bits);
    qv::entry::QK_BITUNPACK(&count, flags, bits);
    EXPECT_EQ(bits[0], 0x42);
    EXPECT_EQ(std::string(flags, 2), "XX");
}

TEST_F(BitOps, ResultLinesShowPatternAndValuesInHexadecimal) {
    api_level("2F");
    int32_t pattern = 15, value = 53;
    qv::entry::QX_AND(&rec, &pattern, &value);
    qv::entry::QX_NOT(&rec, &value);
    int32_t length = 0;
    char fill = ' ';
    char area[1];
    qv::entry::QX_BIGFILL(&rec, &length, &fill, area);
    int32_t result = 0;
    qv::entry::QX_ANDT(&rec, &pattern, &value, &result);
    EXPECT_EQ(api_lines(),
              (std::vector<std::string>{
                  body("QV_20P", "QX_AND", fields({"Pre-Call"})),
                  body("QV_20P", "AND         (Pattern/Before/After)",
                       fields({" 0000 000Fh", " 0000 0035h", " 0000 0005h"})),
                  body("QV_20P", "QX_NOT", fields({"Pre-Call"})),
                  body("QV_20P", "NOT                 (Before/After)", fields({" 0000 0005h", " FFFF FFFAh"})),
                  body("QV_20P", "QX_BIGFILL", fields({"Pre-Call"})),
                  body("QV_20P", "BigFill              (Bytes moved)", fields({"+0000000000"})),
                  body("QV_20P", "QX_ANDT", fields({"Pre-Call"})),  // no result line
              }));
}

// A bit count of 0 or less in a traced entry: the fatal box, then the run
// ends. Runs in a child process.
struct FatalCase {
    const char* name;
    const char* level;  // QV_API
    int16_t count;
    bool unpack;
    const char* text;
};

class FatalCount : public BitOps, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalCount, ShowsTheBoxAndEndsTheRun) {
    const FatalCase& tc = GetParam();
    if (tc.level) api_level(tc.level);
    qv::TraceControlRecord mask = caller_record("QV_MASK", '0');
    EXPECT_EXIT(
        {
            int16_t count = tc.count;
            char flags[4] = {};
            unsigned char bits[4] = {};
            if (tc.unpack) qv::entry::QX_BITUNPACK(&mask, &count, flags, bits);
            else qv::entry::QX_BITPACK(&mask, &count, flags, bits);
            std::exit(0);
        },
        ::testing::ExitedWithCode(qv::wrap::kFatalExitStatus), "");
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "QX_API detected a (Fatal) Internal Error");
    EXPECT_EQ(boxes.back().text, tc.text);
    EXPECT_EQ(boxes.back().style, 0x10u);
    EXPECT_EQ(boxes.back().owner, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Bits, FatalCount,
    ::testing::Values(
        // While the module traces the caller copy names the program.
        FatalCase{"TracedPack", "2", 0, false, "QV_MASK called QX_BITPACK\rBIT-COUNT was zero!"},
        FatalCase{"TracedUnpackNegative", "2", -1, true, "QV_MASK called QX_BITUNPACK\rBIT-COUNT was zero!"},
        // Untraced, the copy has never been taken.
        FatalCase{"Untraced", nullptr, 0, false, " called QX_BITPACK\rBIT-COUNT was zero!"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

}  // namespace
