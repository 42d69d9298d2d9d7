// The paint and device-context wrappers' trace lines column by column:
// BeginPaint's paint rectangle and device context taken from the paint
// record, on success and on failure alike, CreateDC's pre-call text and its
// failure without values, DPtoLP's pre-call line alone.
#include <cstring>

#include "qvplat/gdi.h"
#include "runtime/uicall/gdi_entries.h"
#include "tests/window/wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

PAINTSTRUCT g_paint{};

int32_t begin_paint(qv::TraceControlRecord& r, int32_t window) {
    std::memset(&g_paint, 0, sizeof g_paint);
    int32_t result = -1;
    qv::entry::QX_BEGINPAINT(&r, &window, &g_paint, &result);
    return result;
}

// The line's values come from the paint record as the call left it.
std::string paint_line(std::string_view text) {
    const RECT& p = g_paint.rcPaint;
    return line(text, {num(p.left.get()), num(p.top.get()), num(p.right.get()), num(p.bottom.get()),
                       hex(g_paint.hdc.get())});
}

const Case kCases[] = {
    {"BeginPaintShowsThePaintRecord",
     [](qv::TraceControlRecord& r) {
         HWND h = CreateWindowExA(0, "Static", "x", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0, 0, nullptr);
         InvalidateRect(h, nullptr, 1);
         int32_t dc = begin_paint(r, static_cast<int32_t>(h));
         EndPaint(h, &g_paint);
         return dc == static_cast<int32_t>(g_paint.hdc.get()) && dc != 0 ? 1 : 0;
     },
     1,
     [] {
         EXPECT_EQ(g_paint.rcPaint.right.get(), 40);
         return std::vector<std::string>{line("BeginPaint", {kPreCall}),
                                         paint_line("BeginPaint         (x/y/cx/cy/hDC)")};
     },
     nullptr, 0},
    {"BeginPaintOfADeadWindowStillShowsTheRecord",
     [](qv::TraceControlRecord& r) { return begin_paint(r, kDead); },
     0,
     [] {
         return std::vector<std::string>{line("BeginPaint", {kPreCall}),
                                         paint_line(">BeginPaint        (x/y/cx/cy/hDC)")};
     },
     ">BeginPaint", 1400},
    {"CreateDCOfTheDisplayWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         char device[500] = "DISPLAY", output[4] = {};
         char mode[100] = {};
         int32_t result = 0;
         qv::entry::QX_CREATEDC(&r, nullptr, device, output, mode, &result);
         return result != 0 ? 1 : 0;
     },
     1,
     [] { return std::vector<std::string>{line("CreatDC", {kPreCall})}; },
     nullptr, 0},
    {"DPtoLPWritesThePreCallLineAlone",
     [](qv::TraceControlRecord&) {
         HDC dc = CreateCompatibleDC(0);
         int32_t d = static_cast<int32_t>(dc), count = 1, result = -1;
         int32_t point[2] = {5, 6};
         qv::entry::QX_DPTOLP(&d, point, &count, &result);
         DeleteDC(dc);
         return result;
     },
     1,
     [] { return std::vector<std::string>{line("DPtoLP", {kPreCall})}; },
     nullptr, 0},
};

class PaintDcLines : public WrapperLinesTest {};

TEST_P(PaintDcLines, LineByLine) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Wrappers, PaintDcLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
