// Control colours and fonts: the standard controls ask their parent with
// WM_CTLCOLOR* (and a dialog itself with WM_CTLCOLORDLG) and paint with the
// brush it answers and the text colour, back colour and mode it leaves on the
// DC; they keep the font WM_SETFONT gives them (a DS_SETFONT template's font
// from the start) and draw and measure with it. The pixels are read back
// from a PNG of the dialog.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/common_controls.h"
#include "qvplat/image.h"
#include "qvplat/paint.h"
#include "qvplat/property_sheet.h"
#include "window_fixture.h"
#include "window_picture.h"

namespace qvtest {
namespace {

using namespace win;
namespace paint = qvplat::paint;

constexpr COLORREF kYellow = 0x0000FFFF, kBlue = 0x00FF0000, kGreen = 0x0000FF00, kRed = 0x000000FF,
                   kCyan = 0x00FFFF00, kPink = 0x00FF80FF, kBrown = 0x00004080;

struct Answers {
    std::map<UINT, HBRUSH> brushes;            // message -> brush answered
    std::vector<std::pair<UINT, HWND>> asked;  // message and control, in order
    HDC first_dc = 0;
};
Answers& answers() {
    static Answers a;
    return a;
}

// Answers each colour message with its brush; edits get blue text on
// yellow, statics red text with a transparent background.
LRESULT colour_dialog(HWND, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) return 1;
    if (m < WM_CTLCOLORMSGBOX || m > WM_CTLCOLORSTATIC) return 0;
    HDC dc = static_cast<HDC>(wp);
    answers().asked.push_back({m, static_cast<HWND>(lp)});
    if (!answers().first_dc) answers().first_dc = dc;
    if (m == WM_CTLCOLOREDIT) {
        SetTextColor(dc, kBlue);
        SetBkColor(dc, kYellow);
    } else if (m == WM_CTLCOLORSTATIC) {
        SetTextColor(dc, kRed);
        SetBkMode(dc, TRANSPARENT);
    }
    auto it = answers().brushes.find(m);
    return it == answers().brushes.end() ? 0 : static_cast<LRESULT>(it->second);
}

class ControlColoursTest : public WindowTest {
protected:
    void TearDown() override {
        for (auto& [m, b] : answers().brushes) DeleteObject(b);
        answers() = {};
        WindowTest::TearDown();
    }

    HWND make_dialog() {
        DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 220, 120, "", 8);
        t.item(0x81, WS_VISIBLE | WS_BORDER, 5, 5, 90, 12, 101, "editable")
            .item(0x81, WS_VISIBLE | WS_BORDER | ES_READONLY, 5, 20, 90, 12, 102, "read only")
            .item(0x82, WS_VISIBLE, 5, 35, 90, 10, 103, "Static text")
            .item(0x83, WS_VISIBLE | WS_BORDER, 5, 50, 90, 40, 104, "")
            .item(0x80, WS_VISIBLE | BS_AUTOCHECKBOX, 110, 5, 90, 10, 105, "Check")
            .item(0x80, WS_VISIBLE | BS_PUSHBUTTON, 110, 20, 50, 14, 106, "Push")
            .item(0x85, WS_VISIBLE | CBS_DROPDOWN, 110, 40, 90, 60, 107, "")
            .item(0x85, WS_VISIBLE | CBS_DROPDOWNLIST, 110, 60, 90, 60, 108, "");
        HWND dlg = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(colour_dialog), 0);
        EXPECT_NE(dlg, 0u) << GetLastError();
        return dlg;
    }

    // The dialog's picture, with counts of colours inside its controls.
    struct Picture : WindowPicture {
        // Pixels of colour `c` inside window `h`.
        int count(HWND h, paint::Color c) const { return ink(h, c).pixels; }
        // The pixels of colour `c` inside window `h` and the box around them.
        struct Ink {
            int pixels = 0, width = 0, height = 0;
        };
        Ink ink(HWND h, paint::Color c) const {
            RECT r{};
            GetWindowRect(h, &r);
            Ink out;
            int left = r.right.get(), right = r.left.get() - 1, top = r.bottom.get(), bottom = r.top.get() - 1;
            for (int y = r.top.get(); y < r.bottom.get(); ++y)
                for (int x = r.left.get(); x < r.right.get(); ++x) {
                    if (at(x, y) != c) continue;
                    ++out.pixels;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            out.width = std::max(0, right - left + 1);
            out.height = std::max(0, bottom - top + 1);
            return out;
        }
    };
    void picture(HWND dlg, Picture& p) { ASSERT_TRUE(p.take(dlg, home_.path())); }
};

TEST_F(ControlColoursTest, ControlsPaintWithTheBrushAndDcColoursTheirParentAnswers) {
    answers().brushes = {{WM_CTLCOLOREDIT, CreateSolidBrush(kYellow)},
                         {WM_CTLCOLORSTATIC, CreateSolidBrush(kGreen)},
                         {WM_CTLCOLORLISTBOX, CreateSolidBrush(kCyan)},
                         {WM_CTLCOLORBTN, CreateSolidBrush(kPink)},
                         {WM_CTLCOLORDLG, CreateSolidBrush(kBrown)}};
    HWND dlg = make_dialog();
    ASSERT_NE(dlg, 0u);
    SendDlgItemMessageA(dlg, 104, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
    answers().asked.clear();
    SetLastError(1234);
    Picture p;
    picture(dlg, p);
    EXPECT_EQ(GetLastError(), 1234u);  // painting leaves the caller's last error

    // Each control asked with its own message, the dialog with WM_CTLCOLORDLG.
    auto asked = [&](UINT m, HWND h) {
        return std::count(answers().asked.begin(), answers().asked.end(), std::pair{m, h}) > 0;
    };
    HWND combo_edit = GetWindow(GetDlgItem(dlg, 107), GW_CHILD);
    ASSERT_NE(combo_edit, 0u);
    EXPECT_TRUE(asked(WM_CTLCOLORDLG, dlg));
    EXPECT_TRUE(asked(WM_CTLCOLOREDIT, GetDlgItem(dlg, 101)));
    EXPECT_TRUE(asked(WM_CTLCOLORSTATIC, GetDlgItem(dlg, 102)));  // read-only edit
    EXPECT_TRUE(asked(WM_CTLCOLORSTATIC, GetDlgItem(dlg, 103)));
    EXPECT_TRUE(asked(WM_CTLCOLORLISTBOX, GetDlgItem(dlg, 104)));
    EXPECT_TRUE(asked(WM_CTLCOLORSTATIC, GetDlgItem(dlg, 105)));  // check box
    EXPECT_TRUE(asked(WM_CTLCOLORBTN, GetDlgItem(dlg, 106)));
    EXPECT_TRUE(asked(WM_CTLCOLOREDIT, combo_edit));  // through the combo box
    EXPECT_TRUE(asked(WM_CTLCOLOREDIT, GetDlgItem(dlg, 108)));
    // The DCs handed out are gone again.
    uint32_t text = 0, back = 0;
    int mode = 0;
    EXPECT_FALSE(qvplat::gdi::dc_colors(answers().first_dc, text, back, mode));

    const paint::Color yellow = paint::rgb(255, 255, 0), blue = paint::rgb(0, 0, 255), green = paint::rgb(0, 255, 0),
                       red = paint::rgb(255, 0, 0), cyan = paint::rgb(0, 255, 255), pink = paint::rgb(255, 128, 255),
                       brown = paint::rgb(128, 64, 0), face = paint::sys_color(COLOR_BTNFACE);
    HWND edit = GetDlgItem(dlg, 101);
    EXPECT_GT(p.count(edit, yellow), 300);  // brush and text background
    EXPECT_GT(p.count(edit, blue), 20);     // "editable"
    HWND read_only = GetDlgItem(dlg, 102);
    EXPECT_GT(p.count(read_only, green), 300);
    EXPECT_GT(p.count(read_only, red), 20);
    HWND label = GetDlgItem(dlg, 103);
    EXPECT_GT(p.count(label, green), 300);
    EXPECT_GT(p.count(label, red), 20);
    EXPECT_EQ(p.count(label, paint::rgb(255, 255, 255)), 0);  // transparent: no white text background
    EXPECT_GT(p.count(GetDlgItem(dlg, 104), cyan), 500);
    EXPECT_GT(p.count(GetDlgItem(dlg, 105), red), 20);  // "Check"
    // Push buttons keep the system's button colours whatever the answer.
    EXPECT_EQ(p.count(GetDlgItem(dlg, 106), pink), 0);
    EXPECT_GT(p.count(GetDlgItem(dlg, 106), face), 300);
    EXPECT_GT(p.count(combo_edit, yellow), 100);
    EXPECT_GT(p.count(GetDlgItem(dlg, 108), yellow), 100);
    // The dialog's own background between the controls.
    RECT r{};
    GetWindowRect(dlg, &r);
    EXPECT_EQ(p.at(r.right.get() - 3, r.bottom.get() - 3), brown);
}

TEST_F(ControlColoursTest, AnAnswerThatIsNoBrushGivesTheSystemColours) {
    // No brushes answered (0), but the DC colours are still set: the brush
    // and colours are DefWindowProc's.
    HWND dlg = make_dialog();
    ASSERT_NE(dlg, 0u);
    answers().brushes = {{WM_CTLCOLORLISTBOX, static_cast<HBRUSH>(0x7FFF0001)}};  // no handle
    Picture p;
    picture(dlg, p);
    const paint::Color white = paint::sys_color(COLOR_WINDOW), face = paint::sys_color(COLOR_BTNFACE);
    EXPECT_GT(p.count(GetDlgItem(dlg, 101), white), 300);
    EXPECT_EQ(p.count(GetDlgItem(dlg, 101), paint::rgb(0, 0, 255)), 0);
    EXPECT_GT(p.count(GetDlgItem(dlg, 103), face), 300);
    EXPECT_GT(p.count(GetDlgItem(dlg, 104), white), 500);
    RECT r{};
    GetWindowRect(dlg, &r);
    EXPECT_EQ(p.at(r.right.get() - 3, r.bottom.get() - 3), face);
}

TEST_F(ControlColoursTest, TheHollowBrushLeavesWhatLiesUnderTheControl) {
    answers().brushes = {{WM_CTLCOLORDLG, CreateSolidBrush(kBrown)}};
    HWND dlg = make_dialog();
    ASSERT_NE(dlg, 0u);
    answers().brushes[WM_CTLCOLORSTATIC] = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    Picture p;
    picture(dlg, p);
    answers().brushes.erase(WM_CTLCOLORSTATIC);  // a stock object: not deleted
    HWND label = GetDlgItem(dlg, 103);
    RECT r{};
    GetWindowRect(label, &r);
    int area = (r.right.get() - r.left.get()) * (r.bottom.get() - r.top.get());
    EXPECT_GT(p.count(label, paint::rgb(128, 64, 0)), area / 2);  // the dialog's brush shows through
    EXPECT_GT(p.count(label, paint::rgb(255, 0, 0)), 20);
}

// ---- fonts ----------------------------------------------------------------

HFONT make_font(int32_t height, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight.set(height);
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return CreateFontIndirectA(&lf);
}

// What a font measures in a memory DC: the width of `text` and the cell height.
struct Extent {
    int32_t cx = 0, cy = 0;
};
Extent measured(HFONT font, const char* text) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ before = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, before);
    DeleteDC(dc);
    return {size.cx.get(), size.cy.get()};
}

int32_t x_of(HWND edit, int at) { return static_cast<int32_t>(SendMessageA(edit, EM_POSFROMCHAR, at, 0) & 0xFFFF); }

TEST_F(ControlColoursTest, ATemplateFontReachesTheDialogAndEveryControl) {
    struct Case {
        uint16_t points;
        const char* face;
        int32_t em;  // the LOGFONT's height, negated
        bool fixed;
    };
    int fonts_before = qvplat::gdi::live_objects(OBJ_FONT);
    for (const Case& c : {Case{8, "MS Sans Serif", 11, false}, Case{12, "Courier New", 16, true}}) {
        DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, "", 3, c.points, c.face);
        t.item(0x81, WS_VISIBLE, 5, 5, 120, 12, 101, "iiiii")
            .item(0x83, WS_VISIBLE, 5, 20, 120, 40, 102, "")
            .item(0x85, WS_VISIBLE | CBS_DROPDOWN, 5, 65, 120, 60, 103, "");
        HWND dlg = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(colour_dialog), 0);
        ASSERT_NE(dlg, 0u) << c.face;
        auto font = static_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
        ASSERT_NE(font, 0u) << c.face;
        HWND edit = GetDlgItem(dlg, 101), list = GetDlgItem(dlg, 102), combo = GetDlgItem(dlg, 103);
        for (HWND h : {edit, list, combo, GetWindow(combo, GW_CHILD)})
            EXPECT_EQ(static_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)), font) << c.face;
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfHeight.get(), -c.em);
        EXPECT_STREQ(lf.lfFaceName, c.face);
        // The controls measure with it as GDI does, and the dialog units come from it.
        Extent five = measured(font, "iiiii");
        EXPECT_EQ(x_of(edit, 5) - x_of(edit, 0), five.cx) << c.face;
        EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), five.cy) << c.face;
        RECT combo_rect{};
        GetWindowRect(combo, &combo_rect);
        EXPECT_EQ(combo_rect.bottom.get() - combo_rect.top.get(), five.cy + 8) << c.face;
        RECT units{};
        units.right.set(4);
        units.bottom.set(8);
        MapDialogRect(dlg, &units);
        EXPECT_EQ(units.bottom.get(), five.cy) << c.face;
        EXPECT_EQ(five.cx == 5 * measured(font, "W").cx, c.fixed) << c.face;
        DestroyWindow(dlg);
    }
    // Template fonts are the window system's: nothing to count or delete.
    EXPECT_EQ(qvplat::gdi::live_objects(OBJ_FONT), fonts_before);
}

TEST_F(ControlColoursTest, ControlsDrawAndMeasureWithTheFontTheyAreGiven) {
    // Brushes answered, so that the text colours set on the DC are used.
    answers().brushes = {{WM_CTLCOLOREDIT, CreateSolidBrush(kYellow)}, {WM_CTLCOLORSTATIC, CreateSolidBrush(kGreen)}};
    DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 300, 150, "", 6);
    t.item(0x82, WS_VISIBLE, 5, 5, 140, 30, 201, "Font")
        .item(0x82, WS_VISIBLE, 150, 5, 140, 30, 202, "Font")
        .item(0x81, WS_VISIBLE, 5, 40, 140, 14, 203, "iiiii")
        .item(0x81, WS_VISIBLE, 150, 40, 140, 14, 204, "iiiii")
        .item(0x85, WS_VISIBLE | CBS_DROPDOWNLIST, 5, 60, 100, 80, 205, "")
        .item(0x83, WS_VISIBLE, 150, 60, 100, 60, 206, "");
    HWND dlg = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(colour_dialog), 0);
    ASSERT_NE(dlg, 0u);
    HWND tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 5, 120, 200, 60, dlg, 207, 0, nullptr);
    HWND status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dlg, 208, 0, nullptr);
    ASSERT_NE(tab, 0u);
    ASSERT_NE(status, 0u);
    EXPECT_EQ(SendMessageA(tab, WM_GETFONT, 0, 0), 0);  // no font given yet
    HFONT large = make_font(-24, "Arial"), fixed = make_font(-11, "Courier New");
    Extent large_size = measured(large, "x");

    // The redraw flag asks for a paint; without it the control waits.
    HWND big_label = GetDlgItem(dlg, 202);
    MSG msg{};
    ValidateRect(big_label, nullptr);
    SendMessageA(big_label, WM_SETFONT, large, 0);
    EXPECT_FALSE(PeekMessageA(&msg, big_label, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    SendMessageA(big_label, WM_SETFONT, large, 1);
    EXPECT_TRUE(PeekMessageA(&msg, big_label, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    SendMessageA(GetDlgItem(dlg, 204), WM_SETFONT, fixed, 0);
    for (int id : {205, 206}) SendMessageA(GetDlgItem(dlg, id), WM_SETFONT, large, 0);
    SendMessageA(tab, WM_SETFONT, large, 0);
    SendMessageA(status, WM_SETFONT, large, 0);
    EXPECT_EQ(static_cast<HFONT>(SendMessageA(big_label, WM_GETFONT, 0, 0)), large);
    EXPECT_EQ(static_cast<HFONT>(SendMessageA(tab, WM_GETFONT, 0, 0)), large);

    // Sizes that follow the font: the combo box's field, list rows, tabs.
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, 205), &r);
    EXPECT_EQ(r.bottom.get() - r.top.get(), large_size.cy + 8);
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 206), LB_GETITEMHEIGHT, 0, 0), large_size.cy);
    GetClientRect(status, &r);
    EXPECT_EQ(r.bottom.get() - r.top.get(), large_size.cy + 7);
    uint32_t item = GlobalAlloc(GMEM_ZEROINIT, sizeof(TCITEMA)), text = GlobalAlloc(GMEM_ZEROINIT, 8);
    std::strcpy(static_cast<char*>(qvplat::address_pointer(text)), "Tab");
    auto& tci = *static_cast<TCITEMA*>(qvplat::address_pointer(item));
    tci.mask.set(TCIF_TEXT);
    tci.pszText.set(text);
    SendMessageA(tab, TCM_INSERTITEMA, 0, static_cast<LPARAM>(item));
    GlobalFree(item);
    GlobalFree(text);
    RECT tab_rect{};
    ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab_rect)));
    // The current tab stands out 2 pixels each way.
    EXPECT_EQ(tab_rect.bottom.get() - tab_rect.top.get(), large_size.cy + 6 + 4);
    EXPECT_EQ(x_of(GetDlgItem(dlg, 204), 5) - x_of(GetDlgItem(dlg, 204), 0), measured(fixed, "iiiii").cx);

    // The pixels: the large label's text is taller and inkier, the fixed-pitch
    // edit's narrow letters stand wider apart.
    Picture p;
    picture(dlg, p);
    const paint::Color red = paint::rgb(255, 0, 0), blue = paint::rgb(0, 0, 255), black = paint::rgb(0, 0, 0);
    Picture::Ink small_text = p.ink(GetDlgItem(dlg, 201), red), large_text = p.ink(big_label, red);
    ASSERT_GT(small_text.pixels, 10);
    EXPECT_GT(large_text.pixels, 3 * small_text.pixels);
    EXPECT_GT(large_text.height * 10, 17 * small_text.height);
    EXPECT_GT(large_text.width * 10, 17 * small_text.width);
    Picture::Ink narrow = p.ink(GetDlgItem(dlg, 203), blue), spread = p.ink(GetDlgItem(dlg, 204), blue);
    ASSERT_GT(narrow.pixels, 5);
    EXPECT_GT(spread.width, 2 * narrow.width + 5);
    EXPECT_GT(p.ink(tab, black).height, large_size.cy / 2);
    DestroyWindow(dlg);
    EXPECT_TRUE(DeleteObject(large));
    EXPECT_TRUE(DeleteObject(fixed));
}

// An edit measures with the font it holds; two edits with two fonts each
// keep their own, and a deleted font leaves the edit measuring as one
// without a font.
TEST_F(ControlColoursTest, EditsMeasureWithTheirFontUntilItIsDeleted) {
    DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 300, 80, "", 3);
    t.item(0x81, WS_VISIBLE, 5, 5, 140, 14, 201, "iiiii")
        .item(0x81, WS_VISIBLE, 150, 5, 140, 14, 202, "iiiii")
        .item(0x81, WS_VISIBLE, 5, 30, 140, 14, 203, "iiiii");
    HWND dlg = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(colour_dialog), 0);
    ASSERT_NE(dlg, 0u);
    HWND first = GetDlgItem(dlg, 201), second = GetDlgItem(dlg, 202), plain = GetDlgItem(dlg, 203);
    SendMessageA(plain, WM_SETFONT, 0, 0);
    HFONT large = make_font(-24, "Arial"), fixed = make_font(-11, "Courier New");
    SendMessageA(first, WM_SETFONT, large, 0);
    SendMessageA(second, WM_SETFONT, fixed, 0);
    auto width = [](HWND edit) { return x_of(edit, 5) - x_of(edit, 0); };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(width(first), measured(large, "iiiii").cx);
        EXPECT_EQ(width(second), measured(fixed, "iiiii").cx);
    }
    int32_t without = width(plain);
    EXPECT_NE(width(first), without);
    EXPECT_TRUE(DeleteObject(large));
    EXPECT_EQ(width(first), without) << "a deleted font is no font";
    EXPECT_EQ(width(second), measured(fixed, "iiiii").cx);
    DestroyWindow(dlg);
    EXPECT_TRUE(DeleteObject(fixed));
}

TEST_F(ControlColoursTest, PictureStaticsShowTheirImage) {
    answers().brushes = {{WM_CTLCOLORSTATIC, CreateSolidBrush(kGreen)}};
    HWND dlg = make_dialog();
    ASSERT_NE(dlg, 0u);
    // A red bitmap of 20 x 12, drawn through a memory DC.
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 20, 12);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{};
    all.right.set(20);
    all.bottom.set(12);
    FillRect(memory, &all, red);
    SelectObject(memory, old);
    DeleteObject(red);
    DeleteDC(memory);
    HICON icon = LoadIconA(0, reinterpret_cast<const char*>(uintptr_t{32516}));
    struct Shown {
        DWORD style;
        HANDLE image;
        int width, height;  // of the control afterwards
    };
    const Shown shown[] = {{SS_BITMAP, bitmap, 20, 12},
                           {SS_BITMAP | 0x200, bitmap, 50, 30},  // SS_CENTERIMAGE: the control keeps its size
                           {SS_ICON, icon, 32, 32}};
    std::vector<HWND> statics;
    int x = 5;
    for (const Shown& s : shown) {
        HWND h = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | s.style, x, 150, 50, 30, dlg, 0, 0, nullptr);
        SendMessageA(h, STM_SETIMAGE, s.style & SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, static_cast<LPARAM>(s.image));
        RECT r{};
        GetWindowRect(h, &r);
        EXPECT_EQ(r.right.get() - r.left.get(), s.width) << s.style;
        EXPECT_EQ(r.bottom.get() - r.top.get(), s.height) << s.style;
        statics.push_back(h);
        x += 60;
    }
    EXPECT_EQ(static_cast<HANDLE>(SendMessageA(statics[0], STM_GETIMAGE, IMAGE_BITMAP, 0)), bitmap);
    Picture p;
    picture(dlg, p);
    const paint::Color pure_red = paint::rgb(255, 0, 0), green = paint::rgb(0, 255, 0);
    EXPECT_EQ(p.count(statics[0], pure_red), 20 * 12);
    EXPECT_EQ(p.count(statics[1], pure_red), 20 * 12) << "the whole picture, centred";
    EXPECT_EQ(p.count(statics[1], green), 50 * 30 - 20 * 12) << "the background around it";
    RECT centred{};
    GetWindowRect(statics[1], &centred);
    EXPECT_EQ(p.at(centred.left.get() + 25, centred.top.get() + 15), pure_red);
    EXPECT_EQ(p.at(centred.left.get() + 14, centred.top.get() + 8), green);
    EXPECT_LT(p.count(statics[2], green), 32 * 32) << "the icon's pixels over the background";
    EXPECT_GT(p.count(statics[2], green), 0) << "its transparent parts show the background";
    DeleteObject(bitmap);
}

}  // namespace
}  // namespace qvtest
