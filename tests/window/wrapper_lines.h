// Table cases of the user-interface wrappers' trace lines: each case calls
// one entry and gives the lines it must write, compared column by column
// (trace text and value area), and the error line of a captured failure.
#pragma once

#include <cstdio>
#include <functional>

#include "qvplat/window.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {

constexpr int32_t kDead = 0x7777770;

inline std::string hex(uint32_t v) {
    char out[16];
    std::snprintf(out, sizeof out, " %04X %04Xh", v >> 16, v & 0xFFFF);
    return out;
}

inline std::string num(int32_t v) {
    char out[16];
    std::snprintf(out, sizeof out, "%c%010lld", v < 0 ? '-' : '+', v < 0 ? -static_cast<long long>(v) : v);
    return out;
}

// Trace text and value area of a line.
inline std::string line(std::string_view text, std::initializer_list<std::string_view> values = {}) {
    return pad(text, 35) + fields(values);
}

struct Case {
    const char* name;
    std::function<int32_t(qv::TraceControlRecord&)> call;
    int32_t result;
    // The lines the call writes before a captured failure's error line.
    std::function<std::vector<std::string>()> lines;
    // The error line's trace text (nullptr: no failure captured) and code.
    const char* error_text;
    int32_t error;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WrapperLinesTest : public WrapperTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        setenv("QV_HEADLESS", "1", 1);
        qvplat::reset_window_system_for_testing();
        api_level("2F");
    }
    void TearDown() override {
        qvplat::reset_window_system_for_testing();
        WrapperTest::TearDown();
    }
    // Calls the case's entry at trace level 2 and compares each line.
    void check(const Case& c) {
        qv::TraceControlRecord record = caller_record("QV_20P", '5');
        EXPECT_EQ(c.call(record), c.result);
        std::vector<std::string> expected = c.lines();
        std::vector<std::string> got;
        for (const std::string& l : api_lines()) got.push_back(l.substr(18, 115));
        ASSERT_EQ(got.size(), expected.size() + (c.error_text ? 1 : 0)) << ::testing::PrintToString(got);
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
        if (!c.error_text) return;
        // The system's text from value position 1, the code in positions 66-80.
        const std::string& error = got.back();
        EXPECT_EQ(error.substr(0, 35), pad(c.error_text, 35));
        EXPECT_NE(error[35], ' ');
        EXPECT_EQ(error.substr(35 + 65), num(c.error) + "(Rc)");
    }
};

inline const std::string kPreCall = "Pre-Call";

// An entry of one value item and a result item.
inline int32_t value_call(qv::TraceControlRecord& r, int (*entry)(void*, void*, void*), int32_t value) {
    int32_t result = -1;
    entry(&r, &value, &result);
    return result;
}

// An entry of two value items and a result item.
inline int32_t pair_call(qv::TraceControlRecord& r, int (*entry)(void*, void*, void*, void*), int32_t a, int32_t b) {
    int32_t result = -1;
    entry(&r, &a, &b, &result);
    return result;
}

}  // namespace qvtest
