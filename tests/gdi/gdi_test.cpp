// GDI on the drawing core: stock objects and their fixed descriptions, bad
// handles, selection rules, drawing into memory DCs read back through
// GetDIBits, blits cut to both bitmaps, DIB transfers bounded by the
// caller's areas, and a window captured through its DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// A COLORREF is 0x00BBGGRR, so red sits in the low byte and blue in the third.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// A memory DC with a fresh w x h bitmap selected.
struct MemoryDc {
    // The bitmap is made from dc, so dc has to be initialised first. Members are initialised in
    // the order they are declared, not in the order of this list, so dc must stay declared before
    // bitmap.
    MemoryDc(int w, int h) : dc(CreateCompatibleDC(0)), bitmap(CreateCompatibleBitmap(dc, w, h)) {
        old = SelectObject(dc, bitmap);
    }
    // The old bitmap goes back in first, because an object still selected into a DC is not
    // deleted.
    ~MemoryDc() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// A positive height describes a bottom-up image, a negative one a top-down image. Fields not set
// stay zero, which means uncompressed pixels and a colour table of the default size.
BITMAPINFOHEADER header(int w, int h, int bits) {
    BITMAPINFOHEADER b{};
    b.biSize.set(40);
    b.biWidth.set(w);
    b.biHeight.set(h);
    b.biPlanes.set(1);
    b.biBitCount.set(static_cast<uint16_t>(bits));
    return b;
}

// The bitmap's pixels, top row first, as COLORREFs.
std::vector<COLORREF> pixels_of(HDC dc, HBITMAP bitmap, int w, int h) {
    // The negative height asks for the top row first, so pixel (x, y) is at index y * w + x. At 32
    // bits a pixel rows need no padding.
    BITMAPINFOHEADER info = header(w, -h, 32);
    std::vector<uint32_t> raw(static_cast<size_t>(w) * h);
    // The answer is the number of rows copied, so a short transfer shows up as a mismatch with h.
    EXPECT_EQ(qvplat::gdi::get_dibits(dc, bitmap, 0, h, raw.data(), raw.size() * 4, &info, sizeof info, DIB_RGB_COLORS), h);
    std::vector<COLORREF> out;
    // A DIB pixel read as a number is 0x00RRGGBB, so red and blue change places: 0x00FF0000
    // becomes 0x0000FF, which is kRed. Green stays where it is.
    for (uint32_t v : raw) out.push_back((v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16);
    return out;
}

class GdiTest : public WindowTest {};

TEST_F(GdiTest, StockFontsDescribeThemselvesAndCannotBeDeleted) {
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), 60);
    // The positive height is that of the cell, the negative one of the GUI font below that of the
    // characters.
    EXPECT_EQ(lf.lfHeight.get(), 16);
    EXPECT_EQ(lf.lfWeight.get(), 700);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
    EXPECT_STREQ(lf.lfFaceName, "System");
    ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), 60);
    EXPECT_EQ(lf.lfHeight.get(), -11);
    EXPECT_EQ(lf.lfWeight.get(), 400);
    EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
    // The stock object numbers have a gap at 9, which makes it a handy invalid index.
    EXPECT_EQ(GetStockObject(9), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The default GUI font measures as the font model's default face.
    MemoryDc m(10, 10);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(m.dc, &tm));
    EXPECT_EQ(tm.tmHeight.get(), 13);
    EXPECT_EQ(tm.tmAveCharWidth.get(), 5);
    // Deleting a stock object reports success but does nothing, so the pen still answers its type
    // afterwards.
    EXPECT_EQ(DeleteObject(GetStockObject(BLACK_PEN)), 1);
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

// The cases show the order of the rules. An explicit pitch wins over the face name, so Arial
// becomes fixed and Courier New variable. With the default pitch, a known fixed face or the modern
// family gives the mono face. Names match whole and without regard to case: "courier" counts,
// "Courier New Bold" does not.
TEST_F(GdiTest, FixedPitchFontsMapToTheMonoFaceAndMeasureAlike) {
    struct Case {
        const char* face;
        uint8_t pitch_and_family;
        bool fixed;
    };
    const Case cases[] = {
        {"Courier New", DEFAULT_PITCH, true},  {"courier", DEFAULT_PITCH, true},
        {"Lucida Console", 0, true},           {"Arial", FIXED_PITCH, true},
        {"", FF_MODERN, true},                 {"Courier New", VARIABLE_PITCH, false},
        {"MS Sans Serif", DEFAULT_PITCH, false}, {"Courier New Bold", DEFAULT_PITCH, false},
    };
    MemoryDc m(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        LOGFONTA lf{};
        lf.lfHeight.set(-11);
        lf.lfPitchAndFamily = c.pitch_and_family;
        // Copies at most 31 characters; the zeroed record supplies the NUL at the end.
        std::strncpy(lf.lfFaceName, c.face, sizeof lf.lfFaceName - 1);
        HFONT font = CreateFontIndirectA(&lf);
        ASSERT_NE(font, 0u);
        HGDIOBJ old = SelectObject(m.dc, font);
        char face[32] = {};
        int n = GetTextFaceA(m.dc, sizeof face, face);
        EXPECT_STREQ(face, c.fixed ? "DejaVu Sans Mono" : "DejaVu Sans");
        // The count returned by GetTextFaceA includes the NUL.
        EXPECT_EQ(n, static_cast<int>(std::strlen(face)) + 1);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(m.dc, &tm));
        EXPECT_EQ(tm.tmPitchAndFamily, c.fixed ? 0x26 : 0x27);  // the low bit set: variable pitch
        EXPECT_EQ(tm.tmHeight.get(), 13);
        SIZE narrow{}, wide{};
        ASSERT_TRUE(GetTextExtentPoint32A(m.dc, "iiii", 4, &narrow));
        ASSERT_TRUE(GetTextExtentPoint32A(m.dc, "WWWW", 4, &wide));
        if (c.fixed) {
            // Four cells of 7 pixels make 28, whatever the letters; in the variable face the two
            // strings must differ in width.
            EXPECT_EQ(narrow.cx.get(), 28);
            EXPECT_EQ(wide.cx.get(), 28);
            EXPECT_EQ(tm.tmAveCharWidth.get(), 7);
            EXPECT_EQ(tm.tmMaxCharWidth.get(), 7);
        } else {
            EXPECT_LT(narrow.cx.get(), wide.cx.get());
        }
        // The font has to leave the DC before it can be deleted, and the next case needs the DC
        // back in its first state.
        SelectObject(m.dc, old);
        DeleteObject(font);
    }
    // The stock fixed fonts are fixed-pitch too.
    SelectObject(m.dc, GetStockObject(ANSI_FIXED_FONT));
    char face[32] = {};
    GetTextFaceA(m.dc, sizeof face, face);
    EXPECT_STREQ(face, "DejaVu Sans Mono");
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(GdiTest, FixedPitchTextIsDrawnInItsMeasuredCells) {
    // Ten narrow letters take ten 7-pixel cells in the mono face, and two
    // cells take what two cells measure whatever the letters.
    MemoryDc m(120, 40);
    RECT all{};
    all.right.set(120);
    all.bottom.set(40);
    FillRect(m.dc, &all, GetStockObject(WHITE_BRUSH));
    LOGFONTA lf{};
    // The pitch stays at its zero default, so the face name alone selects the mono face.
    lf.lfHeight.set(-11);
    std::strcpy(lf.lfFaceName, "Courier New");
    HFONT mono = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(m.dc, mono);
    SetTextColor(m.dc, kBlue);
    // Without a painted background, the glyphs are the only thing TextOut leaves on the white
    // ground.
    SetBkMode(m.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(m.dc, 0, 0, "iiiiiiiiii", 10));
    // Starting at 20 keeps this line clear of the first one, which is 13 pixels high.
    ASSERT_TRUE(TextOutA(m.dc, 0, 20, "WWWWWWWWWW", 10));
    auto px = pixels_of(m.dc, m.bitmap, 120, 40);
    // The columns holding ink on each line.
    auto ink_span = [&](int top) {
        // With no ink found, the span stays at 120 and -1, which fails the checks on the first and
        // last cells below.
        int first = 120, last = -1;
        for (int y = top; y < top + 13; ++y)
            for (int x = 0; x < 120; ++x)
                if (px[y * 120 + x] == kBlue) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair{first, last};
    };
    auto [i_first, i_last] = ink_span(0);
    auto [w_first, w_last] = ink_span(20);
    EXPECT_GE(i_first, 0);
    EXPECT_LT(i_first, 7);        // in the first cell
    // The tenth cell covers the columns from 9 * 7 = 63 to 69.
    EXPECT_GE(i_last, 63);        // in the tenth cell
    EXPECT_LT(i_last, 70);
    EXPECT_LT(w_last, 70);        // nothing drawn past the measured extent
    EXPECT_GE(w_last, 63);
    EXPECT_LE(w_first, i_first);  // wide letters fill more of each cell
    SelectObject(m.dc, old);
    DeleteObject(mono);
}

TEST_F(GdiTest, DeadAndWrongKindHandlesFailWithError6) {
    HPEN pen = CreatePen(0, 1, kRed);
    HDC dc = CreateCompatibleDC(0);
    HBRUSH brush = CreateSolidBrush(kBlue);
    ASSERT_TRUE(DeleteObject(brush));
    RECT r{};
    // The call under test is an argument, so it has run by the time the body reads the last error.
    auto check = [](const char* what, bool failed) {
        EXPECT_TRUE(failed) << what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << what;
    };
    // Clears what the set-up calls may have left, so the first check cannot pass on an old error.
    SetLastError(0);
    check("SetBkColor on a pen", SetBkColor(pen, kRed) == CLR_INVALID);
    check("SelectObject of a dead brush", SelectObject(dc, brush) == 0);
    check("SelectObject into a pen", SelectObject(pen, pen) == 0);
    check("GetObject of a DC", GetObjectA(dc, 60, &r) == 0);
    check("DeleteObject of a dead brush", DeleteObject(brush) == 0);
    check("FillRect with a dead brush", FillRect(dc, &r, brush) == 0);
    check("BitBlt from a pen", BitBlt(dc, 0, 0, 1, 1, pen, 0, 0, SRCCOPY) == 0);
    check("TextOut on a dead DC", TextOutA(0x7FFFFFF0, 0, 0, "x", 1) == 0);
    check("PtInRegion of a pen", PtInRegion(pen, 0, 0) == 0);
    check("DeleteDC of a pen", DeleteDC(pen) == 0);
    // Both handles still work, so the refused calls above left them intact.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(GdiTest, SelectedObjectsAreNotDeletedAndSelectionGivesThePreviousOne) {
    HDC dc = CreateCompatibleDC(0);
    HPEN pen = CreatePen(0, 1, kRed);
    HGDIOBJ old = SelectObject(dc, pen);
    // A new DC starts with the stock black pen, which is what the first selection hands back.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(DeleteObject(pen), 0);
    EXPECT_EQ(SelectObject(dc, old), pen);
    // Comparing with a count taken just before the deletion keeps other live pens out of the
    // result.
    const int pens = qvplat::gdi::live_objects(OBJ_PEN);
    EXPECT_EQ(DeleteObject(pen), 1);
    EXPECT_EQ(qvplat::gdi::live_objects(OBJ_PEN), pens - 1);
    // A bitmap goes into one memory DC at a time.
    HDC other = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_NE(SelectObject(dc, bm), 0u);
    EXPECT_EQ(SelectObject(other, bm), 0u);
    // A region selects as a clip and answers its kind.
    HRGN rgn = CreateRectRgn(0, 0, 2, 2);
    // For a region the answer is its kind, not a previous handle, so there is nothing to select
    // back later.
    EXPECT_EQ(SelectObject(dc, rgn), static_cast<HGDIOBJ>(SIMPLEREGION));
    EXPECT_TRUE(PtInRegion(rgn, 1, 1));
    // The right and bottom edges are outside the region: the rectangle from 0 to 2 holds the
    // points 0 and 1 on each axis.
    EXPECT_FALSE(PtInRegion(rgn, 2, 2));
    // The bitmap is still selected into dc, and it can be deleted only after that DC is gone.
    DeleteDC(dc);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(bm));
}

TEST_F(GdiTest, GetObjectWritesNoMoreThanTheSizeGiven) {
    HFONT font = GetStockObject(SYSTEM_FONT);
    unsigned char buffer[64];
    std::memset(buffer, 0xAB, sizeof buffer);
    EXPECT_EQ(GetObjectA(font, 8, buffer), 8);
    // The first byte past the 8 asked for must still hold the fill value.
    EXPECT_EQ(buffer[8], 0xAB);
    // A null buffer asks for the full size, here the 60 bytes of a LOGFONTA.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
    BITMAP bm{};
    HDC dc = CreateCompatibleDC(0);
    HBITMAP b = CreateCompatibleBitmap(dc, 7, 3);
    ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), 24);
    EXPECT_EQ(bm.bmWidth.get(), 7);
    EXPECT_EQ(bm.bmHeight.get(), 3);
    EXPECT_EQ(bm.bmBitsPixel.get(), 32);
    // A bitmap that is not a DIB section has no address to give for its bits.
    EXPECT_EQ(bm.bmBits.get(), 0u);
    DeleteObject(b);
    DeleteDC(dc);
}

TEST_F(GdiTest, DrawingIntoAMemoryDcShowsInItsBitmap) {
    MemoryDc m(40, 20);
    RECT all{};
    all.right.set(40);
    all.bottom.set(20);
    ASSERT_TRUE(FillRect(m.dc, &all, GetStockObject(WHITE_BRUSH)));
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{};
    r.left.set(2);
    r.top.set(2);
    r.right.set(6);
    r.bottom.set(6);
    ASSERT_TRUE(FillRect(m.dc, &r, red));
    // Painted over the red fill of the same rectangle, so pixel (3, 3) tells which brush was used.
    ASSERT_TRUE(FillRect(m.dc, &r, COLOR_HIGHLIGHT + 1));  // a system colour + 1 names its brush
    HGDIOBJ old = SelectObject(m.dc, red);
    ASSERT_TRUE(Ellipse(m.dc, 10, 0, 20, 10));
    SelectObject(m.dc, old);
    SetTextColor(m.dc, kBlue);
    SetBkMode(m.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(m.dc, 22, 2, "Wi", 2));
    auto px = pixels_of(m.dc, m.bitmap, 40, 20);
    EXPECT_EQ(px[3 * 40 + 3], GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(px[0], kWhite);
    EXPECT_EQ(px[5 * 40 + 15], kRed);  // the ellipse's inside
    EXPECT_EQ(px[0 * 40 + 10], kWhite);  // its bounding corner
    int blue = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 22; x < 40; ++x) blue += px[y * 40 + x] == kBlue;
    // Text starts at column 22, clear of the other shapes, so blue found from there on is ink.
    EXPECT_GT(blue, 10);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(m.dc, "Wi", 2, &size));
    RECT calc{};
    // DT_CALCRECT measures without drawing: it sets the rectangle's size and returns the height.
    // The rectangle starts at 0, so its right edge equals the width.
    EXPECT_EQ(DrawTextA(m.dc, "Wi", 2, &calc, 0x420 /* DT_CALCRECT | DT_SINGLELINE */), size.cy.get());
    EXPECT_EQ(calc.right.get(), size.cx.get());
    char face[8];
    // Eight bytes hold seven characters and the NUL, so the name is cut after the blank.
    EXPECT_EQ(GetTextFaceA(m.dc, sizeof face, face), 8);
    EXPECT_STREQ(face, "DejaVu ");
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(GdiTest, BlitsAreCutToBothBitmaps) {
    MemoryDc src(10, 10), dst(8, 8);
    RECT all{};
    all.right.set(10);
    all.bottom.set(10);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(src.dc, &all, red);
    FillRect(dst.dc, &all, GetStockObject(WHITE_BRUSH));
    // Source and destination both partly outside: only the common part moves.
    // Destination pixel (x, y) takes source (x - 1, y - 4).
    ASSERT_TRUE(BitBlt(dst.dc, -2, 4, 20, 20, src.dc, -3, 0, SRCCOPY | CAPTUREBLT));
    auto px = pixels_of(dst.dc, dst.bitmap, 8, 8);
    EXPECT_EQ(px[4 * 8 + 0], kWhite);
    EXPECT_EQ(px[4 * 8 + 1], kRed);
    EXPECT_EQ(px[3 * 8 + 5], kWhite);
    EXPECT_EQ(px[7 * 8 + 7], kRed);
    EXPECT_EQ(std::count(px.begin(), px.end(), kRed), 7 * 4);
    // BLACKNESS needs no source, so the source DC may be 0. It also removes the red, so the 64
    // counted next come from StretchBlt alone.
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 8, 0, 0, 0, BLACKNESS));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
    px = pixels_of(dst.dc, dst.bitmap, 8, 8);
    EXPECT_EQ(std::count(px.begin(), px.end(), kRed), 64);
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00AA0029 /* no such operation */), 0);
    DeleteObject(red);
}

TEST_F(GdiTest, DibTransfersRoundTripAndStayInsideTheCallersAreas) {
    MemoryDc m(4, 3);
    // An 8-bit bottom-up DIB with two colours.
    struct {
        BITMAPINFOHEADER head;
        // The colour table follows the header directly, 40 + 2 * 4 = 48 bytes together. Entries
        // are in the order blue, green, red, so index 0 is red and index 1 blue.
        RGBQUAD colors[2];
    } info{header(4, 3, 8), {{0, 0, 255, 0}, {255, 0, 0, 0}}};
    // Left at 0, this would mean a full table of 256 colours at 8 bits a pixel, far more than the
    // two present.
    info.head.biClrUsed.set(2);
    // Rows are padded to 4 bytes, which 4 pixels of 8 bits fill exactly, so the image takes 3 * 4
    // = 12 bytes.
    const unsigned char bits[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1};  // bottom row first
    ASSERT_EQ(qvplat::gdi::stretch_dibits(m.dc, 0, 0, 4, 3, 0, 0, 4, 3, bits, sizeof bits, &info, sizeof info,
                                          DIB_RGB_COLORS, SRCCOPY), 3);
    auto px = pixels_of(m.dc, m.bitmap, 4, 3);
    EXPECT_EQ(px[0], kRed);           // top row: 0,1,0,1
    EXPECT_EQ(px[1], kBlue);
    EXPECT_EQ(px[2 * 4 + 0], kBlue);  // bottom row: all 1
    // Bits shorter than the header promises, a colour table past the info
    // area, a header too large: refused before anything is read.
    EXPECT_EQ(qvplat::gdi::stretch_dibits(m.dc, 0, 0, 4, 3, 0, 0, 4, 3, bits, 11, &info, sizeof info, 0, SRCCOPY), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // 44 bytes hold the header and one colour, so the second entry would lie outside the area.
    EXPECT_EQ(qvplat::gdi::stretch_dibits(m.dc, 0, 0, 4, 3, 0, 0, 4, 3, bits, 12, &info, 44, 0, SRCCOPY), 0);
    auto huge = header(100000, 100000, 32);
    EXPECT_EQ(qvplat::gdi::stretch_dibits(m.dc, 0, 0, 4, 3, 0, 0, 4, 3, bits, 12, &huge, sizeof huge, 0, SRCCOPY), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // At 32 bits this would need just 4,000,000 bytes, so a long side is refused even when the
    // total is modest.
    EXPECT_EQ(CreateCompatibleBitmap(m.dc, 100000, 10), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // GetDIBits writes whole rows that fit the bits area, no more.
    BITMAPINFOHEADER out = header(4, 3, 24);
    unsigned char rows[40];
    std::memset(rows, 0xAB, sizeof rows);
    // At 24 bits a row takes 12 bytes, so 30 bytes hold two rows; the 6 left over stay untouched.
    EXPECT_EQ(qvplat::gdi::get_dibits(m.dc, m.bitmap, 0, 3, rows, 30, &out, sizeof out, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[24], 0xAB);
    EXPECT_EQ(rows[0], 255);  // bottom row first, blue pixel B,G,R
    // The size reported is that of the full image, 3 * 12, not of the two rows written.
    EXPECT_EQ(out.biSizeImage.get(), 36u);
    // GetBitmapBits: 4 bytes a pixel, top row first, cut to the count.
    unsigned char raw[8];
    EXPECT_EQ(GetBitmapBits(m.bitmap, 8, raw), 8);
    EXPECT_EQ(raw[2], 255);  // red, as B,G,R,0
}

TEST_F(GdiTest, AWindowCapturedThroughItsDcShowsItsColours) {
    HWND top = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, 0, 0, 0, nullptr);
    HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, top, 0, 0, nullptr);
    ASSERT_NE(button, 0u);
    HDC window = GetDC(top);
    MemoryDc m(60, 40);
    ASSERT_TRUE(BitBlt(m.dc, 0, 0, 60, 40, window, 0, 0, SRCCOPY | CAPTUREBLT));
    // The child covers columns 10 to 39 and rows 10 to 29 of its parent, so (25, 20) is its
    // middle.
    auto px = pixels_of(m.dc, m.bitmap, 60, 40);
    EXPECT_EQ(px[20 * 60 + 25], GetSysColor(COLOR_BTNFACE));  // inside the button
    EXPECT_EQ(ReleaseDC(button, window), 0);                  // not the window it was got for
    EXPECT_EQ(ReleaseDC(top, window), 1);
    // GetDC(0) is the screen: 96 dpi and the configured size.
    HDC screen = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    // A 32-bit screen has no palette, so no entries are mapped.
    EXPECT_EQ(RealizePalette(screen), 0u);
    ReleaseDC(0, screen);
    PAINTSTRUCT ps{};
    HDC paint = BeginPaint(top, &ps);
    ASSERT_NE(paint, 0u);
    EXPECT_EQ(ps.rcPaint.right.get(), 60);
    EXPECT_TRUE(EndPaint(top, &ps));
    // The first EndPaint closed the paint, so there is nothing left to end.
    EXPECT_FALSE(EndPaint(top, &ps));
}

TEST_F(GdiTest, APaletteScreenRealizesPalettes) {
    // The environment belongs to the process, so it has to be restored for tests that expect 32
    // bits. The checks here are EXPECTs, which go on after a failure, so the unsetenv at the end
    // is reached.
    setenv("QV_SCREEN_DEPTH", "8", 1);
    HDC screen = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    HPALETTE halftone = CreateHalftonePalette(screen);
    HPALETTE old = SelectPalette(screen, halftone, 0);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    // 256 entries less the 20 that the system keeps for its static colours.
    EXPECT_EQ(RealizePalette(screen), 236u);
    PALETTEENTRY e[4];
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 4, e), 4u);
    EXPECT_EQ(e[1].peRed, 128);
    // The palette must be out of the DC before it is deleted.
    SelectPalette(screen, old, 0);
    ReleaseDC(0, screen);
    EXPECT_TRUE(DeleteObject(halftone));
    unsetenv("QV_SCREEN_DEPTH");
}

}  // namespace
}  // namespace qvtest
