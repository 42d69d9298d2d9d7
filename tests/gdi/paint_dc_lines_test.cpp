// The paint and device-context wrappers' trace lines column by column:
// BeginPaint's paint rectangle and device context taken from the paint
// record, on success and on failure alike, CreateDC's pre-call text and its
// failure without values, DPtoLP's pre-call line alone, the blit's
// destination in its pre-call line only, an image copy's two handles, the
// memory DC and bitmap writing nothing after a success, DeleteDC's one line
// whatever the result, EndPaint's name alone, FillRect's device context on
// success only, the text metrics whatever the result, a loaded image's
// name, instance and handle, background colours and modes, system colours,
// text extents and faces, window DCs, current objects, regions, bitmap
// bits, palettes, and the GDI+ entries' name bytes, objects and
// status without a captured failure.
#include "tests/support/log_text.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "qvplat/gdi.h"
#include "qvplat/image.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/image_entries.h"
#include "tests/window/wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

// Shared between a case's call and its expected lines: the lambdas in kCases capture nothing, so
// what a call produced reaches the line builder through globals such as this one.
PAINTSTRUCT g_paint{};

// Clears the record first, so nothing from an earlier case can appear in the paint line. The
// result starts at -1, which neither outcome expects, so the wrapper has to store one.
int32_t begin_paint(qv::TraceControlRecord& r, int32_t window) {
    std::memset(&g_paint, 0, sizeof g_paint);
    int32_t result = -1;
    qv::entry::QX_BEGINPAINT(&r, &window, &g_paint, &result);
    return result;
}

// The line's values come from the paint record as the call left it.
std::string paint_line(std::string_view text) {
    // The legend says cx and cy, but the values are the rectangle's right and bottom edges. They
    // equal the size only when the rectangle starts at (0, 0), as it does for a fully invalid
    // window.
    const RECT& p = g_paint.rcPaint;
    return line(text, {num(p.left.get()), num(p.top.get()), num(p.right.get()), num(p.bottom.get()),
                       hex(g_paint.hdc.get())});
}

// Handles passed from a case's call to its expected lines. Their meaning changes by case: g_image
// also holds device contexts, regions and counts, and g_copy also holds colours and brushes.
int32_t g_dc = 0, g_image = 0, g_copy = 0;

// A memory DC with a 4 x 4 bitmap selected, in g_dc.
void memory_dc() {
    // A new memory DC starts with a 1 x 1 bitmap, so a larger one is selected to give drawing some
    // room. The call overwrites g_dc; a case that needs an earlier DC has to keep it elsewhere.
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, CreateCompatibleBitmap(dc, 4, 4));
    g_dc = static_cast<int32_t>(dc);
}

int32_t bit_blt(qv::TraceControlRecord& r, int32_t destination) {
    // The source is always a live DC made here, so a failure can be put down to `destination`.
    // Because g_dc now holds the source, the caller keeps the destination in g_image.
    memory_dc();
    int32_t zero = 0, four = 4, rop = 0x00CC0020 /* SRCCOPY */, result = -1;
    qv::entry::QX_BITBLT(&r, &destination, &zero, &zero, &four, &four, &g_dc, &zero, &zero, &rop, &result);
    return result;
}

int32_t copy_image(qv::TraceControlRecord& r, int32_t image) {
    int32_t type = 0 /* IMAGE_BITMAP */, cx = 8, cy = 8, flags = 0;
    g_image = image;
    // The wrapper must replace -1 in both outcomes: the dead-handle case expects 0 here and in its
    // trace line.
    g_copy = -1;
    qv::entry::QX_COPYIMAGE(&r, &image, &type, &cx, &cy, &flags, &g_copy);
    return g_copy != 0 ? 1 : 0;
}

int32_t delete_dc(qv::TraceControlRecord& r, int32_t dc) {
    int32_t result = -1;
    // Saved before the call, since the expected line prints the number of a DC that no longer
    // exists by then.
    g_dc = dc;
    qv::entry::QX_DELETEDC(&r, &dc, &result);
    return result;
}

// Works on whatever g_paint holds, so the caller must fill the record first, by BeginPaint or by
// hand.
int32_t end_paint(qv::TraceControlRecord& r, HWND window) {
    int32_t h = static_cast<int32_t>(window), result = -1;
    qv::entry::QX_ENDPAINT(&r, &h, &g_paint, &result);
    return result;
}

// QX_FILLRECT of (1, 1)-(3, 3) on a memory DC with `brush`.
int32_t fill_rect(qv::TraceControlRecord& r, int32_t brush) {
    memory_dc();
    // Right and bottom are exclusive: this covers 2 x 2 pixels, well inside the 4 x 4 bitmap.
    RECT rect{};
    rect.left.set(1);
    rect.top.set(1);
    rect.right.set(3);
    rect.bottom.set(3);
    int32_t result = -1;
    qv::entry::QX_FILLRECT(&r, &g_dc, &rect, &brush, &result);
    return result;
}

// QX_GETTEXTMETRICS into a zeroed record; the line shows the height (offset
// 0), the widest character (24) and the average width (20) as the record
// holds them after the call.
int32_t g_metrics[14] = {};

int32_t text_metrics(qv::TraceControlRecord& r, int32_t dc) {
    // Zeroed so that a failed call shows zeros instead of the metrics of an earlier case. The 14
    // words are 56 bytes, the size of an ANSI TEXTMETRIC; byte offsets 20 and 24 are elements 5
    // and 6.
    std::memset(g_metrics, 0, sizeof g_metrics);
    int32_t result = -1;
    qv::entry::QX_GETTEXTMETRICS(&r, &dc, g_metrics, &result);
    return result;
}

// A 1 x 1 bitmap file, 24 bits a pixel.
void write_bitmap(const std::filesystem::path& file) {
    // 58 bytes are 14 of file header, 40 of info header and one row of 4: three colour bytes and
    // one of padding. The bytes not listed are zero, so the pixel is black.
    unsigned char bytes[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0,
                               1,   0,   0,  0, 1, 0, 24, 0};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The name last given to a loading entry, kept for the expected line.
std::string g_name;

// QX_LOADIMAGE of the bitmap file `name`, loaded from the file.
int32_t load_image(qv::TraceControlRecord& r, const std::string& name) {
    // The item is zeroed and at most 1,023 bytes are copied, so a terminator remains even after a
    // long name.
    char item[1024] = {};
    std::memcpy(item, name.data(), std::min(name.size(), sizeof item - 1));
    g_name = name;
    int32_t instance = 0, type = IMAGE_BITMAP, zero = 0, flags = LR_LOADFROMFILE, result = -1;
    qv::entry::QX_LOADIMAGE(&r, &instance, item, &type, &zero, &zero, &flags, &result);
    // Kept even when it is 0, because the line prints the handle in both outcomes; the return
    // value is reduced to 1 or 0, since a handle's number cannot be foretold.
    g_image = result;
    return result != 0 ? 1 : 0;
}

// A file name as the GDI+ file entries take it: UTF-16, in a 1,024-byte item.
char g_wide[1024];

void wide_name(const std::string& name) {
    // Clearing all of the item matters when a short name follows a long one: the trace shows the
    // first twenty bytes, and old characters would appear among them.
    std::memset(g_wide, 0, sizeof g_wide);
    // The last character that fits goes to byte 1020, which leaves bytes 1022 and 1023 as the
    // UTF-16 terminator. The high bytes stay 0, so the names must be ASCII.
    for (size_t i = 0; i < name.size() && i < 511; ++i) g_wide[i * 2] = name[i];
}

// Runs `body` with GDI+ started, and shuts it down after.
int32_t with_gdiplus(const std::function<int32_t()>& body) {
    // GDI+ is started and stopped by direct calls, so these write no wrapper lines into the case's
    // trace. -2 is a result that no case expects, so a failed start fails the case.
    uint32_t token = 0;
    GdiplusStartupInput input{};
    input.GdiplusVersion.set(1);
    if (GdiplusStartup(&token, &input, nullptr) != Ok) return -2;
    int32_t result = body();
    GdiplusShutdown(token);
    return result;
}

// One status for each call of the longest GDI+ case, from startup to shutdown; shorter cases use
// the first few.
int32_t g_status[5] = {};

int32_t g_size[2] = {};

int32_t text_extent(qv::TraceControlRecord& r, int32_t dc) {
    // The two values differ from each other and from a real size, so the line of a failed call
    // shows which item stands in which column.
    g_size[0] = -1;
    g_size[1] = -2;
    char text[] = "Hello";
    int32_t count = 5, result = -1;
    qv::entry::QX_GETTEXTEXTENTPOINT32(&r, &dc, text, &count, g_size, &result);
    return result;
}

char g_face[32];

int32_t text_face(qv::TraceControlRecord& r, int32_t dc) {
    std::memset(g_face, 0, sizeof g_face);
    // A known text in the buffer before the call: the dead-DC case expects to find it in its trace
    // line, which shows that a failure leaves the buffer alone.
    std::strcpy(g_face, "before");
    int32_t size = sizeof g_face, result = -1;
    qv::entry::QX_GETTEXTFACE(&r, &dc, &size, g_face, &result);
    return result;
}

int32_t select_palette(qv::TraceControlRecord& r, int32_t dc, int32_t palette) {
    int32_t force = 0, result = -1;
    qv::entry::QX_SELECTPALETTE(&r, &dc, &palette, &force, &result);
    return result;
}

// A row gives the test's name, the call, the value it must return, the lines it must trace, and
// the name and code of the captured error, or nullptr and 0 when none is expected. Calls that
// yield handles mostly return 1 or 0, as the numbers vary.
const Case kCases[] = {
    {"BitBltShowsTheDestinationBeforeTheCallOnly",
     [](qv::TraceControlRecord& r) {
         HDC destination = CreateCompatibleDC(0);
         SelectObject(destination, CreateCompatibleBitmap(destination, 4, 4));
         // Stored outside g_dc because bit_blt puts its source DC there.
         g_image = static_cast<int32_t>(destination);
         return bit_blt(r, g_image);
     },
     1,
     [] {
         // The destination stands in the pre-call line; the line after the call has the name
         // without values.
         return std::vector<std::string>{line("BitBlt src/dest/", {kPreCall, hex(g_image)}), line("BitBlt")};
     },
     nullptr, 0},
    {"BitBltToADeadDC",
     [](qv::TraceControlRecord& r) { return bit_blt(r, qvtest::kDead); },
     0,
     [] { return std::vector<std::string>{line("BitBlt src/dest/", {kPreCall, hex(qvtest::kDead)})}; },
     ">BitBlt", 6},
    {"CopyImageShowsBothHandles",
     [](qv::TraceControlRecord& r) {
         HDC dc = CreateCompatibleDC(0);
         return copy_image(r, static_cast<int32_t>(CreateCompatibleBitmap(dc, 4, 4)));
     },
     1,
     [] {
         // Both handles are read after the call, when g_image holds the bitmap passed in and
         // g_copy the new one.
         return std::vector<std::string>{line("CopyImage", {kPreCall}),
                                         line("CopyImage               (hIn/hOut)", {hex(g_image), hex(g_copy)})};
     },
     nullptr, 0},
    {"CopyImageOfADeadHandleShowsANewHandleOfZero",
     [](qv::TraceControlRecord& r) { return copy_image(r, qvtest::kDead); },
     0,
     [] {
         // The mark of a failure takes one column and the padding gives one up, so the legend ends
         // in the same column as in the success line.
         return std::vector<std::string>{line("CopyImage", {kPreCall}),
                                         line(">CopyImage              (hIn/hOut)", {hex(qvtest::kDead), hex(0)})};
     },
     ">CopyImage", 6},
    {"CreateCompatibleDCWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         int32_t zero = 0, dc = 0;
         qv::entry::QX_CREATECOMPATIBLEDC(&r, &zero, &dc);
         return dc != 0 ? 1 : 0;
     },
     1,
     [] { return std::vector<std::string>{line("CreateCompatibleDC", {kPreCall})}; },
     nullptr, 0},
    {"CreateCompatibleDCOfADeadDC",
     [](qv::TraceControlRecord& r) {
         // Starting from -1 proves that the wrapper stores 0 on failure.
         int32_t dead = qvtest::kDead, dc = -1;
         qv::entry::QX_CREATECOMPATIBLEDC(&r, &dead, &dc);
         return dc;
     },
     0,
     [] { return std::vector<std::string>{line("CreateCompatibleDC", {kPreCall})}; },
     ">CreateCompatibleDC", 6},
    {"CreateCompatibleBitmapWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         int32_t cx = 8, cy = 8, bitmap = 0;
         qv::entry::QX_CREATECOMPATIBLEBITMAP(&r, &g_dc, &cx, &cy, &bitmap);
         return bitmap != 0 ? 1 : 0;
     },
     1,
     [] { return std::vector<std::string>{line("CreateCompatibleBitmap", {kPreCall})}; },
     nullptr, 0},
    {"CreateCompatibleBitmapOfANegativeWidth",
     [](qv::TraceControlRecord& r) {
         // The DC is live, so the negative width is what fails; the code is 87, invalid parameter,
         // and not 6, invalid handle.
         memory_dc();
         int32_t cx = -8, cy = 8, bitmap = -1;
         qv::entry::QX_CREATECOMPATIBLEBITMAP(&r, &g_dc, &cx, &cy, &bitmap);
         return bitmap;
     },
     0,
     [] { return std::vector<std::string>{line("CreateCompatibleBitmap", {kPreCall})}; },
     ">CreateCompatibleBitmap", 87},
    {"DeleteDCShowsTheDCAndTheResult",
     [](qv::TraceControlRecord& r) { return delete_dc(r, static_cast<int32_t>(CreateCompatibleDC(0))); },
     1,
     [] {
         return std::vector<std::string>{line("DeleteDC", {kPreCall}),
                                         line("DeleteDC                (hDC/BOOL)", {hex(g_dc), hex(1)})};
     },
     nullptr, 0},
    {"DeleteDCOfADeadDCCapturesNothing",
     [](qv::TraceControlRecord& r) { return delete_dc(r, qvtest::kDead); },
     0,
     [] {
         // A result of 0 uses the same legend as a success, without the failure mark, and no error
         // is captured.
         return std::vector<std::string>{line("DeleteDC", {kPreCall}),
                                         line("DeleteDC                (hDC/BOOL)", {hex(qvtest::kDead), hex(0)})};
     },
     nullptr, 0},
    {"BeginPaintShowsThePaintRecord",
     [](qv::TraceControlRecord& r) {
         // A popup without a border has a client area as large as the window, 40 x 30.
         // Invalidating all of it makes the paint rectangle (0, 0)-(40, 30), provided the window
         // is visible.
         HWND h = CreateWindowExA(0, "Static", "x", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0, 0, nullptr);
         InvalidateRect(h, nullptr, 1);
         int32_t dc = begin_paint(r, static_cast<int32_t>(h));
         // Ends the painting directly, without a wrapper line. g_paint keeps its values, which the
         // expected line still needs.
         EndPaint(h, &g_paint);
         // The DC returned must be the one in the record, since the trace takes it from there.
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
         // The line is built from the record that begin_paint cleared, so values are shown even
         // though there was no painting. 1400 is the error for an invalid window handle.
         return std::vector<std::string>{line("BeginPaint", {kPreCall}),
                                         paint_line(">BeginPaint        (x/y/cx/cy/hDC)")};
     },
     ">BeginPaint", 1400},
    {"EndPaintWritesItsNameWithoutValues",
     [](qv::TraceControlRecord& r) {
         HWND h = CreateWindowExA(0, "Static", "x", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0, 0, nullptr);
         InvalidateRect(h, nullptr, 1);
         // Called directly, so the trace holds the lines of EndPaint alone.
         BeginPaint(h, &g_paint);
         return end_paint(r, h);
     },
     1, [] { return std::vector<std::string>{line("EndPaint", {kPreCall}), line("EndPaint")}; }, nullptr, 0},
    {"EndPaintOfARecordNoPaintFilled",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         std::memset(&g_paint, 0, sizeof g_paint);
         // The window and the DC both exist, but the DC did not come from BeginPaint. That is why
         // the error is 87 and not one for a bad handle.
         g_paint.hdc.set(static_cast<uint32_t>(g_dc));
         return end_paint(r, CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 40, 30, 0, 0, 0, nullptr));
     },
     0, [] { return std::vector<std::string>{line("EndPaint", {kPreCall})}; }, ">EndPaint", 87},
    {"FillRectShowsTheDC",
     [](qv::TraceControlRecord& r) { return fill_rect(r, static_cast<int32_t>(CreateSolidBrush(0x0000FF))); },
     1,
     [] {
         // A success shows the DC but neither the rectangle nor the brush.
         return std::vector<std::string>{line("FillRect", {kPreCall}),
                                         line("FillRect                     (hDC)", {hex(g_dc)})};
     },
     nullptr, 0},
    {"FillRectWithADeadBrushWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return fill_rect(r, kDead); },
     0, [] { return std::vector<std::string>{line("FillRect", {kPreCall})}; }, ">FillRect", 6},
    {"GetTextMetricsShowsHeightWidestAndAverage",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         return text_metrics(r, g_dc);
     },
     1,
     [] {
         // The metrics depend on the font, so the test checks their relations and then expects the
         // record's own numbers in the line.
         EXPECT_GT(g_metrics[0], 0);
         EXPECT_GE(g_metrics[6], g_metrics[5]);
         return std::vector<std::string>{
             line("GetTextMetrics", {kPreCall}),
             line("GetTextMetrics    (y/xMax/xAve/RC)", {num(g_metrics[0]), num(g_metrics[6]), num(g_metrics[5]), num(1)})};
     },
     nullptr, 0},
    {"GetTextMetricsOfADeadDCIsTracedLikeAnyResult",
     [](qv::TraceControlRecord& r) { return text_metrics(r, kDead); },
     0,
     [] {
         // The zeros come from the cleared record, and the last one is the call's result. The
         // legend has no failure mark.
         return std::vector<std::string>{
             line("GetTextMetrics", {kPreCall}),
             line("GetTextMetrics    (y/xMax/xAve/RC)", {num(0), num(0), num(0), num(0)})};
     },
     nullptr, 0},
    {"LoadImageFromAFileShowsTheNamesFirstTwenty",
     [](qv::TraceControlRecord& r) {
         // std::getenv gives a null pointer for an unset variable, which a path cannot be built
         // from, so QV_HOME must be set before the case runs.
         std::filesystem::path file = std::filesystem::path(std::getenv("QV_HOME")) / "picture.bmp";
         write_bitmap(file);
         return load_image(r, file.string());
     },
     1,
     [] {
         // The name column holds twenty characters, so a longer path is cut there; a shorter one,
         // as in the next case, appears whole.
         return std::vector<std::string>{
             line("LoadImage", {kPreCall}),
             line("LoadImage      (Name/hInst/hImage)", {g_name.substr(0, 20), hex(0), hex(g_image)})};
     },
     nullptr, 0},
    {"LoadImageOfAMissingFile",
     [](qv::TraceControlRecord& r) { return load_image(r, "ab.bmp"); },
     0,
     [] {
         // The name is relative, so no ab.bmp may exist where the test runs; error 2 is file not
         // found.
         return std::vector<std::string>{line("LoadImage", {kPreCall}),
                                         line(">LoadImage     (Name/hInst/hImage)", {"ab.bmp", hex(0), hex(0)})};
     },
     ">LoadImage", 2},
    {"GdiplusPictureFromStartToShutdown",
     [](qv::TraceControlRecord& r) {
         std::filesystem::path file = std::filesystem::path(std::getenv("QV_HOME")) / "picture.bmp";
         write_bitmap(file);
         g_name = file.string();
         wide_name(g_name);
         int32_t token = 0, zero = 0;
         GdiplusStartupInput input{};
         input.GdiplusVersion.set(1);
         // The entries run in the order GDI+ needs: startup, load, bitmap from the image, disposal
         // of the image, shutdown. Each has its own status, as the lines are built after the last
         // call.
         qv::entry::QX_GDIPLUSSTARTUP(&r, &token, &input, nullptr, &g_status[0]);
         g_image = 0x99;
         qv::entry::QX_GDIPLOADIMAGEFROMFILE(&r, g_wide, &g_image, &g_status[1]);
         g_copy = 0;
         qv::entry::QX_GDIPCREATEHBITMAPFROMBITMAP(&r, &g_image, &g_copy, &zero, &g_status[2]);
         qv::entry::QX_GDIPDISPOSEIMAGE(&r, &g_image, &g_status[3]);
         qv::entry::QX_GDIPLUSSHUTDOWN(&r, &token, &g_status[4]);
         EXPECT_NE(token, 0);
         // Ok is 0, so the combined value is 0 only if all four calls succeeded. The shutdown
         // status stays out of it and is merely printed as the call left it.
         return g_status[0] | g_status[1] | g_status[2] | g_status[3];
     },
     0,
     [] {
         // The load must have replaced the marker 0x99, and the conversion must have stored a
         // bitmap.
         EXPECT_NE(g_image, 0x99);
         EXPECT_NE(g_copy, 0);
         return std::vector<std::string>{
             line("GdiplusStartup", {kPreCall}),
             line("GdiplusStartup                (RC)", {num(0)}),
             line("GdipLoadImageFromFile", {kPreCall}),
             line("GdipLoadImageFromFile   (lpMem/RC)", {as_logged(std::string(g_wide, 20)), hex(g_image), num(0)}),
             line("GdipCreateHBITMAPFromBitmap", {kPreCall}),
             line("GdipCreateHBITMAPFromBitmap hBp/RC", {hex(g_copy), num(0)}),
             line("GdipDisposeImage", {kPreCall}),
             line("GdipDisposeImage        (lpMem/RC)", {hex(g_image), num(0)}),
             line("GdiplusShutdown", {kPreCall}),
             line("GdiplusShutdown               (RC)", {num(g_status[4])})};
     },
     nullptr, 0},
    {"GdiplusFailuresShowTheStatusAndCaptureNothing",
     [](qv::TraceControlRecord& r) {
         return with_gdiplus([&r] {
             wide_name("ab");
             // A marker that the failed load has to leave in place; the line prints it in the
             // image column.
             g_image = 0x99;
             qv::entry::QX_GDIPLOADIMAGEFROMFILE(&r, g_wide, &g_image, &g_status[0]);
             int32_t dead = kDead, zero = 0;
             // The expected line prints g_copy as it stands after the failure, so the case does
             // not demand that 0x1234 survives.
             g_copy = 0x1234;
             qv::entry::QX_GDIPCREATEHBITMAPFROMBITMAP(&r, &dead, &g_copy, &zero, &g_status[1]);
             qv::entry::QX_GDIPDISPOSEIMAGE(&r, &dead, &g_status[2]);
             qv::entry::QX_GDIPDELETEGRAPHICS(&r, &dead, &g_status[3]);
             // The load's status alone is returned; the statuses of the later calls are checked
             // through their trace lines.
             return g_status[0];
         });
     },
     FileNotFound,
     [] {
         EXPECT_EQ(g_image, 0x99);
         // The name "ab" is the bytes a, 0, b, 0 in the item, hence the string built with an
         // explicit length: without it the text would end at the first NUL.
         return std::vector<std::string>{
             line("GdipLoadImageFromFile", {kPreCall}),
             line(">GdipLoadImageFromFile   (pMem/RC)", {as_logged(std::string("a\0b", 3)), hex(0x99), num(FileNotFound)}),
             line("GdipCreateHBITMAPFromBitmap", {kPreCall}),
             line(">GdipCreateHBITMAPFromBitmap  (RC)", {hex(g_copy), num(g_status[1])}),
             line("GdipDisposeImage", {kPreCall}),
             line(">GdipDisposeImage       (lpMem/RC)", {hex(kDead), num(InvalidParameter)}),
             line("GdipDeleteGraphics", {kPreCall}),
             line(">GdipDeleteGraphics    (Handle/RC)", {hex(kDead), num(InvalidParameter)})};
     },
     nullptr, 0},
    {"GdipCreateBitmapFromFileAndGdipFree",
     [](qv::TraceControlRecord& r) {
         return with_gdiplus([&r] {
             std::filesystem::path file = std::filesystem::path(std::getenv("QV_HOME")) / "picture.bmp";
             write_bitmap(file);
             wide_name(file.string());
             g_image = 0;
             qv::entry::QX_GDIPCREATEBITMAPFROMFILE(&r, g_wide, &g_image, &g_status[0]);
             // Disposed of by a direct call, so it adds no line, and before with_gdiplus shuts
             // GDI+ down.
             GdipDisposeImage(static_cast<uint32_t>(g_image));
             int32_t block = 0;
             qv::entry::QX_GDIPFREE(&r, &block, &g_status[1]);
             return g_status[0];
         });
     },
     0,
     [] {
         // The GdipFree line takes whatever status the call on block 0 gave; the case does not fix
         // its value.
         return std::vector<std::string>{
             line("GdipCreateBitmapFromFile", {kPreCall}),
             line("GdipCreateBitmapFromFile(lpMem/RC)", {as_logged(std::string(g_wide, 20)), hex(g_image), num(0)}),
             line("GdipFree", {kPreCall}),
             line("GdipFree                (hGDI+/RC)", {hex(0), num(g_status[1])})};
     },
     nullptr, 0},
    {"GdipLoadImageFromFileOfAnEmptyNameShowsBlanks",
     [](qv::TraceControlRecord& r) {
         return with_gdiplus([&r] {
             wide_name("");
             int32_t image = 0, status = -1;
             qv::entry::QX_GDIPLOADIMAGEFROMFILE(&r, g_wide, &image, &status);
             // The case asks for a failing status without naming it, and keeps it here so that the
             // expected line can print the same number.
             g_status[0] = status;
             return status != 0 ? 1 : 0;
         });
     },
     1,
     [] {
         return std::vector<std::string>{
             line("GdipLoadImageFromFile", {kPreCall}),
             line(">GdipLoadImageFromFile   (pMem/RC)", {"", hex(0), num(g_status[0])})};
     },
     nullptr, 0},
    {"GetBkColorShowsTheColour",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         // Set by a direct call, which leaves the trace to the getter. A COLORREF is 0x00BBGGRR,
         // so this is red 0x56, green 0x34 and blue 0x12.
         SetBkColor(static_cast<HDC>(g_dc), 0x00123456);
         return value_call(r, qv::entry::QX_GETBKCOLOR, g_dc);
     },
     0x00123456,
     [] {
         return std::vector<std::string>{line("GetBkColor", {kPreCall}),
                                         line("GetBkColor               (CRCOLOR)", {hex(0x00123456)})};
     },
     nullptr, 0},
    {"GetBkColorOfADeadDCTracesTheInvalidColourAsAResult",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_GETBKCOLOR, kDead); },
     -1,
     [] {
         // -1 is CLR_INVALID, 0xFFFFFFFF in hexadecimal. The getter logs it like a colour and
         // captures no error, whereas SetBkColor on a dead DC captures error 6.
         return std::vector<std::string>{line("GetBkColor", {kPreCall}),
                                         line("GetBkColor               (CRCOLOR)", {hex(0xFFFFFFFF)})};
     },
     nullptr, 0},
    {"SetBkColorShowsNewAndOld",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         // Gives the DC a known old colour, white, which the wrapper must return and show after
         // the new one.
         SetBkColor(static_cast<HDC>(g_dc), 0x00FFFFFF);
         return pair_call(r, qv::entry::QX_SETBKCOLOR, g_dc, 0x000000FF);
     },
     0x00FFFFFF,
     [] {
         return std::vector<std::string>{line("SetBkColor", {kPreCall}),
                                         line("SetBkColor               (New/Old)", {hex(0xFF), hex(0x00FFFFFF)})};
     },
     nullptr, 0},
    {"SetBkColorOfADeadDCWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_SETBKCOLOR, kDead, 0xFF); },
     -1, [] { return std::vector<std::string>{line("SetBkColor", {kPreCall})}; }, ">SetBkColor", 6},
    {"SetBkModeWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // A new DC starts in OPAQUE mode, so the previous mode returned is 2.
         memory_dc();
         return pair_call(r, qv::entry::QX_SETBKMODE, g_dc, 1 /* TRANSPARENT */);
     },
     2 /* OPAQUE */, [] { return std::vector<std::string>{line("SetBkMode", {kPreCall})}; }, nullptr, 0},
    {"SetBkModeOfADeadDCWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_SETBKMODE, kDead, 1); },
     0, [] { return std::vector<std::string>{line("SetBkMode", {kPreCall})}; }, ">SetBkMode", 6},
    {"GetSysColorShowsIndexAndColour",
     [](qv::TraceControlRecord& r) {
         g_copy = value_call(r, qv::entry::QX_GETSYSCOLOR, 5 /* COLOR_WINDOW */);
         // The colour depends on the system's settings, so it is compared with a direct call
         // instead of a fixed number.
         return g_copy == static_cast<int32_t>(GetSysColor(5)) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetSysColor", {kPreCall}),
                                         line("GetSysColor       (nIndex/crCOLOR)", {num(5), hex(g_copy)})};
     },
     nullptr, 0},
    {"GetSysColorBrushShowsIndexAndBrush",
     [](qv::TraceControlRecord& r) {
         g_copy = value_call(r, qv::entry::QX_GETSYSCOLORBRUSH, 5);
         return g_copy != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetSysColorBrush", {kPreCall}),
                                         line("GetSysColorBrush     (nObj/hBrush)", {num(5), hex(g_copy)})};
     },
     nullptr, 0},
    {"GetSysColorBrushOfAnUnknownIndex",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_GETSYSCOLORBRUSH, -7); },
     0,
     [] {
         // The failure legend has room for the index alone, printed signed; the brush of 0 is left
         // out.
         return std::vector<std::string>{line("GetSysColorBrush", {kPreCall}),
                                         line(">GetSysColorBrush        (nObject)", {num(-7)})};
     },
     ">GetSysColorBrush", 87},
    {"GetTextExtentPoint32ShowsTheSize",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         return text_extent(r, g_dc);
     },
     1,
     [] {
         // The size depends on the font, so it must be positive and otherwise agree with what the
         // line shows.
         EXPECT_GT(g_size[0], 0);
         EXPECT_GT(g_size[1], 0);
         return std::vector<std::string>{line("GetTextExtentPoint32", {kPreCall}),
                                         line("GetTextExtentPoint32       (cx/cy)", {num(g_size[0]), num(g_size[1])})};
     },
     nullptr, 0},
    {"GetTextExtentPoint32OfADeadDCShowsTheSizeItemAsItStands",
     [](qv::TraceControlRecord& r) { return text_extent(r, kDead); },
     0,
     [] {
         // Uses the size item after the call: text_extent set it to -1 and -2, and those appear
         // unless the call wrote to it.
         return std::vector<std::string>{line("GetTextExtentPoint32", {kPreCall}),
                                         line("GetTextExtentPoint32       (cx/cy)", {num(g_size[0]), num(g_size[1])})};
     },
     nullptr, 0},
    {"GetTextFaceShowsNameDCAndCount",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         // The count copied takes in the NUL.
         return text_face(r, g_dc) == static_cast<int32_t>(std::strlen(g_face) + 1) ? 1 : 0;
     },
     1,
     [] {
         // The name is cut to twenty characters, but the count is that of the whole face name with
         // its NUL.
         return std::vector<std::string>{
             line("GetTextFace", {kPreCall}),
             line("GetTextFace        (Name/hDC/Size)",
                  {std::string(g_face).substr(0, 20), hex(g_dc), num(static_cast<int32_t>(std::strlen(g_face) + 1))})};
     },
     nullptr, 0},
    {"GetTextFaceOfADeadDCShowsTheBuffer",
     [](qv::TraceControlRecord& r) { return text_face(r, kDead); },
     0,
     [] {
         // The buffer still holds the text that text_face put there, and the count is 0.
         return std::vector<std::string>{line("GetTextFace", {kPreCall}),
                                         line(">GetTextFace       (Name/hDC/Size)", {"before", hex(kDead), num(0)})};
     },
     ">GetTextFace", 6},
    {"GetWindowDCShowsTheDCUnderTheLegendOfGetDC",
     [](qv::TraceControlRecord& r) {
         HWND h = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 40, 30, 0, 0, 0, nullptr);
         g_dc = value_call(r, qv::entry::QX_GETWINDOWDC, static_cast<int32_t>(h));
         // The DC belongs to the window and is given back here; its number stays in g_dc for the
         // expected line.
         ReleaseDC(h, static_cast<HDC>(g_dc));
         return g_dc != 0 ? 1 : 0;
     },
     1,
     [] {
         // Padding to 29 columns plus the five of "(hDC)" gives 34, the width of the FillRect
         // legend.
         return std::vector<std::string>{line("GetWindowDC", {kPreCall}),
                                         line(pad("GetWindowDC", 29) + "(hDC)", {hex(g_dc)})};
     },
     nullptr, 0},
    {"GetWindowDCOfADeadWindowWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_GETWINDOWDC, kDead); },
     0, [] { return std::vector<std::string>{line("GetWindowDC", {kPreCall})}; }, ">GetWindowDC", 1400},
    {"GetCurrentObjectShowsDCTypeAndObject",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         // The object asked for is the 4 x 4 bitmap that memory_dc selected.
         g_image = pair_call(r, qv::entry::QX_GETCURRENTOBJECT, g_dc, OBJ_BITMAP);
         return g_image != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("GetCurrentObject", {kPreCall}),
             line("GetCurrentObject(hDC/Type/hGDIObj)", {hex(g_dc), hex(OBJ_BITMAP), hex(g_image)})};
     },
     nullptr, 0},
    {"InvertRgnShowsDCRegionAndResult",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         g_image = static_cast<int32_t>(CreateRectRgn(0, 0, 2, 2));
         return pair_call(r, qv::entry::QX_INVERTRGN, g_dc, g_image);
     },
     1,
     [] {
         // The first value is the device context, although the legend calls it hWnd.
         return std::vector<std::string>{
             line("InvertRgn", {kPreCall}),
             line("InvertRgn         (hWnd/hRgn/Bool)", {hex(g_dc), hex(g_image), hex(1)})};
     },
     nullptr, 0},
    {"InvertRgnOfADeadRegion",
     [](qv::TraceControlRecord& r) {
         // With a live DC, the dead region is the one cause left for error 6.
         memory_dc();
         return pair_call(r, qv::entry::QX_INVERTRGN, g_dc, kDead);
     },
     0,
     [] {
         return std::vector<std::string>{
             line("InvertRgn", {kPreCall}),
             line(">InvertRgn        (hWnd/hRgn/Bool)", {hex(g_dc), hex(kDead), hex(0)})};
     },
     ">InvertRgn", 6},
    {"PtInRegionWritesItsNameBeforeTheCallOnly",
     [](qv::TraceControlRecord& r) {
         // The point (1, 1) lies inside (0, 0)-(5, 5), so the result is 1, though the trace shows
         // neither the point nor the result.
         int32_t region = static_cast<int32_t>(CreateRectRgn(0, 0, 5, 5)), x = 1, y = 1, result = -1;
         qv::entry::QX_PTINREGION(&r, &region, &x, &y, &result);
         return result;
     },
     1, [] { return std::vector<std::string>{line("PtInRegion", {kPreCall}), line("PtInRegion")}; }, nullptr, 0},
    {"GetBitmapBitsWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         HDC dc = CreateCompatibleDC(0);
         // 64 bytes hold 4 x 4 pixels at up to 32 bits each. The bytes copied depend on the
         // bitmap's depth, so any positive count passes.
         int32_t bitmap = static_cast<int32_t>(CreateCompatibleBitmap(dc, 4, 4)), count = 64, result = -1;
         unsigned char bits[64] = {};
         qv::entry::QX_GETBITMAPBITS(&r, &bitmap, &count, bits, &result);
         return result > 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("GetBitmapBits", {kPreCall})}; }, nullptr, 0},
    {"GetSystemPaletteEntriesShowsTheCount",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         int32_t first = 0, count = 4, result = -1;
         // Four entries of four bytes each.
         unsigned char entries[16] = {};
         qv::entry::QX_GETSYSTEMPALETTEENTRIES(&r, &g_dc, &first, &count, entries, &result);
         g_image = result;
         // A device without a palette may have no entries to give, so the count does not decide
         // the result; it is passed on in g_image for the line.
         return 1;
     },
     1,
     [] {
         // The legend has no closing bracket, and the comparison expects it that way.
         return std::vector<std::string>{line("GetSystemPaletteEntries", {kPreCall}),
                                         line("GetSystemPaletteEntries       (#RET", {num(g_image)})};
     },
     nullptr, 0},
    {"SelectPaletteWritesItsOwnSpellingWithoutValues",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         int32_t palette = static_cast<int32_t>(CreateHalftonePalette(static_cast<HDC>(g_dc)));
         // The wrapper returns the palette that was selected before, so a handle other than 0
         // means success.
         return select_palette(r, g_dc, palette) != 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("SelectPalette", {kPreCall}), line("SelectPALETTE")}; }, nullptr,
     0},
    {"SelectPaletteOfADeadPaletteWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) {
         memory_dc();
         return select_palette(r, g_dc, kDead);
     },
     0, [] { return std::vector<std::string>{line("SelectPalette", {kPreCall})}; }, ">SelectPalette", 6},
    {"LoadBitmapOfAnUnknownName",
     [](qv::TraceControlRecord& r) {
         // With no instance to search, the name cannot be found as a resource, and the error is
         // 1814, resource name not found.
         char name[1024] = "NoSuchBitmap";
         int32_t instance = 0, result = -1;
         qv::entry::QX_LOADBITMAP(&r, &instance, name, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("LoadBitmap", {kPreCall}),
                                         line(">LoadBitmap   (Name/hInst/hBitmap)", {"NoSuchBitmap", hex(0), hex(0)})};
     },
     ">LoadBitmap", 1814},
    {"CreateDCOfTheDisplayWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         char device[500] = "DISPLAY", output[4] = {};
         char mode[100] = {};
         int32_t result = 0;
         // The expected pre-call line below spells the name CreatDC; that is the text in the trace
         // and must not be corrected on one side alone.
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
         // This entry takes no control record, so the lambda leaves its parameter unnamed. The
         // point is two 32-bit numbers, x then y, and the count of 1 counts points, not numbers.
         qv::entry::QX_DPTOLP(&d, point, &count, &result);
         DeleteDC(dc);
         return result;
     },
     1,
     [] { return std::vector<std::string>{line("DPtoLP", {kPreCall})}; },
     nullptr, 0},
};

class PaintDcLines : public WrapperLinesTest {};

// Runs once for each row of kCases, so a new wrapper case needs a row and no new test body.
TEST_P(PaintDcLines, LineByLine) { check(GetParam()); }

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Wrappers, PaintDcLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
