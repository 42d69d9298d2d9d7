// The window functions' trace lines column by column: the pre-call line, the
// success line with its values (hexadecimal where the field is flagged), the
// failure line and the stored result, for timers, window positions, class
// removal and mouse tracking.
#include <cstdio>
#include <cstring>
#include <functional>

#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/input_entries.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

using namespace win;

constexpr int32_t kDead = 0x7777770;

std::string hex(uint32_t v) {
    char out[16];
    std::snprintf(out, sizeof out, " %04X %04Xh", v >> 16, v & 0xFFFF);
    return out;
}

std::string num(int32_t v) {
    char out[16];
    std::snprintf(out, sizeof out, "%c%010lld", v < 0 ? '-' : '+', v < 0 ? -static_cast<long long>(v) : v);
    return out;
}

// Trace text and value area of a line.
std::string line(std::string_view text, std::initializer_list<std::string_view> values = {}) {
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

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WindowFunctionLinesTest : public WrapperTest {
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
};

HWND g_window = 0;

HWND make_window() {
    g_window = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    return g_window;
}

// Registers a class under an 18-character name.
void register_long_class() {
    WNDCLASSEX d{};
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(qvplat::procedure_token(DefWindowProcA));
    char* name = reinterpret_cast<char*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 32)));
    std::strcpy(name, "WrapperLineClass18");
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
    ASSERT_NE(RegisterClassExA(&d), 0);
}

const std::string kPreCall = "Pre-Call";

const Case kCases[] = {
    {"SetTimerOnAWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window()), id = 7, ms = 250, result = -1;
         qv::entry::QX_SETTIMER(&r, &h, &id, &ms, nullptr, &result);
         return result;
     },
     7,
     [] {
         return std::vector<std::string>{
             line("SetTimer", {kPreCall}),
             line("SetTimer (hWnd/idEvent/Ms/TimerID)", {hex(g_window), num(7), num(250), hex(7)})};
     },
     nullptr, 0},
    {"SetTimerOnADeadWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, id = 7, ms = 250, result = -1;
         qv::entry::QX_SETTIMER(&r, &h, &id, &ms, nullptr, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("SetTimer", {kPreCall}),
                                         line(">SetTimer           (hWnd/idEvent)", {hex(kDead), num(7)})};
     },
     ">SetTimer", 1400},
    {"SetWindowPosWritesTwoLines",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window()), after = 0, x = 3, y = -4, cx = 50, cy = 60;
         int32_t flags = SWP_NOZORDER, result = -1;
         qv::entry::QX_SETWINDOWPOS(&r, &h, &after, &x, &y, &cx, &cy, &flags, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("SetWindowPos", {kPreCall}),
             line("SetWindowPos   (hWnd/hAfter/Flags)", {hex(g_window), hex(0), hex(SWP_NOZORDER)}),
             line("          (xPos/yPos/Width/Height)", {num(3), num(-4), num(50), num(60)})};
     },
     nullptr, 0},
    {"SetWindowPosFailsWithoutValues",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, after = 0, x = 3, y = 4, cx = 50, cy = 60, flags = 0, result = -1;
         qv::entry::QX_SETWINDOWPOS(&r, &h, &after, &x, &y, &cx, &cy, &flags, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("SetWindowPos", {kPreCall})};
     },
     ">SetWindowPos  (hWnd/hAfter/Flags)", 1400},
    {"UnregisterClassCutsTheNameTo15",
     [](qv::TraceControlRecord& r) {
         register_long_class();
         char name[] = "WrapperLineClass18";
         int32_t instance = 0, result = -1;
         qv::entry::QX_UNREGISTERCLASS(&r, name, &instance, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("UnregisterClass", {kPreCall}),
                                         line("UnregisterClass      (hInst/Class)", {hex(0), "WrapperLineClas"})};
     },
     nullptr, 0},
    {"UnregisterClassOfAnUnknownName",
     [](qv::TraceControlRecord& r) {
         char name[] = "Nope\0tail";
         int32_t instance = 0x400000, result = -1;
         qv::entry::QX_UNREGISTERCLASS(&r, name, &instance, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("UnregisterClass", {kPreCall}),
                                         line(">UnregisterClass     (hInst/Class)", {hex(0x400000), "Nope"})};
     },
     ">UnregisterClass", 1411},
    {"TrackMouseEventIsUnavailable",
     [](qv::TraceControlRecord& r) {
         char record[16] = {};
         int32_t result = -1;
         qv::entry::QX_TRACKMOUSEEVENT(&r, record, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("TrackMouseEvent", {kPreCall}), line("TrackMouseEvent  Unavailable")};
     },
     nullptr, 0},
};

class WindowFunctionLines : public WindowFunctionLinesTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WindowFunctionLines, LineByLine) {
    const Case& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Wrappers, WindowFunctionLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
