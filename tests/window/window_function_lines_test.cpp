// The window functions' trace lines column by column: the pre-call line, the
// success line with its values (hexadecimal where the field is flagged), the
// failure line and the stored result, for timers, window positions, class
// removal and mouse tracking.
#include <cstring>

#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/input_entries.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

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

class WindowFunctionLines : public WrapperLinesTest {};

TEST_P(WindowFunctionLines, LineByLine) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Wrappers, WindowFunctionLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
