// GetClassName's trace lines column by column: the buffer text, the window
// and the count, the text again on success, and the buffer size in place of
// the count on failure.
#include <cstring>

#include "runtime/uicall/class_entries.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

HWND g_window = 0;
char g_buffer[32];

int32_t class_name(qv::TraceControlRecord& r, int32_t window) {
    std::strcpy(g_buffer, "before");
    int32_t size = 32, result = -1;
    qv::entry::QX_GETCLASSNAME(&r, &window, g_buffer, &size, &result);
    return result;
}

const Case kCases[] = {
    {"GetClassNameShowsTheNameTwice",
     [](qv::TraceControlRecord& r) {
         g_window = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
         return class_name(r, static_cast<int32_t>(g_window));
     },
     6,
     [] {
         EXPECT_STREQ(g_buffer, "Static");
         return std::vector<std::string>{
             line("GetClassName", {kPreCall}),
             line("GetClassName      (Name/hWnd/Size)", {"Static", hex(g_window), num(6), "", "Static"})};
     },
     nullptr, 0},
    {"GetClassNameOfADeadWindowShowsTheBufferSize",
     [](qv::TraceControlRecord& r) { return class_name(r, kDead); },
     0,
     [] {
         return std::vector<std::string>{
             line("GetClassName", {kPreCall}),
             line(">GetClassName     (Name/hWnd/Size)", {"before", hex(kDead), num(32)})};
     },
     ">GetClassName", 1400},
};

class ClassNameLines : public WrapperLinesTest {};

TEST_P(ClassNameLines, LineByLine) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Wrappers, ClassNameLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
