// Control colours: the standard controls ask their parent with WM_CTLCOLOR*
// (and a dialog itself with WM_CTLCOLORDLG) and paint with the brush it
// answers and the text colour, back colour and mode it leaves on the DC; the
// pixels are read back from a PNG of the dialog.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/paint.h"
#include "window_fixture.h"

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

    // The dialog as a PNG, read back: the colours of its pixels by screen point.
    struct Picture {
        cairo_surface_t* image = nullptr;
        RECT frame{};
        ~Picture() {
            if (image) cairo_surface_destroy(image);
        }
        paint::Color at(int x, int y) const {
            const unsigned char* data = cairo_image_surface_get_data(image);
            int stride = cairo_image_surface_get_stride(image);
            uint32_t v;
            std::memcpy(&v, data + (y - frame.top.get()) * stride + (x - frame.left.get()) * 4, 4);
            return paint::rgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
        }
        // Pixels of colour `c` inside window `h`.
        int count(HWND h, paint::Color c) const {
            RECT r{};
            GetWindowRect(h, &r);
            int n = 0;
            for (int y = r.top.get(); y < r.bottom.get(); ++y)
                for (int x = r.left.get(); x < r.right.get(); ++x) n += at(x, y) == c;
            return n;
        }
    };
    void picture(HWND dlg, Picture& p) {
        std::string png = (home_.path() / "colours.png").string();
        ASSERT_TRUE(qvplat::save_window_png(dlg, png));
        p.image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(p.image), CAIRO_STATUS_SUCCESS);
        GetWindowRect(dlg, &p.frame);
    }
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

}  // namespace
}  // namespace qvtest
