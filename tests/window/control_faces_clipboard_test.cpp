// Controls as a user meets them: their faces read back from the window's
// picture, and an Edit's cut, copy and paste through the clipboard.

#include <cstring>

#include "qvplat/clipboard.h"
#include "qvplat/controls.h"
#include "qvplat/paint.h"
#include "qvplat/property_sheet.h"
#include "tests/window/window_fixture.h"
#include "window_fixture.h"
#include "window_picture.h"

// What a user sees of a few controls, read back from the window's picture:
// a combo box asked for a scroll bar shows none over its face (the bar is
// its list's), a sunken static has its half-sunken border, and a click on a
// tab gives the tab control the focus.
namespace qvtest {
namespace {

using namespace win;
namespace paint = qvplat::paint;

class ControlFacesTest : public WindowTest {
protected:
    HWND make_parent() {
        return CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, 0, 0, 0, nullptr);
    }
    HWND child(const char* cls, DWORD style, int x, int y, int cx, int cy, HWND parent, int id) {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent, id, 0, nullptr);
    }
};

TEST_F(ControlFacesTest, AComboBoxAskedForScrollBarsLooksLikeOneWithout) {
    HWND top = make_parent();
    for (DWORD extra : {DWORD{0}, DWORD{WS_VSCROLL | WS_HSCROLL}}) {
        const int x = extra ? 150 : 10;
        HWND drop = child("ComboBox", CBS_DROPDOWNLIST | extra, x, 10, 120, 100, top, extra ? 2 : 1);
        SendMessageA(drop, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
        SendMessageA(drop, CB_SETCURSEL, 0, 0);
        RECT client{};
        GetClientRect(drop, &client);
        RECT outer{};
        GetWindowRect(drop, &outer);
        EXPECT_EQ(client.right.get(), outer.right.get() - outer.left.get()) << std::hex << extra;
        EXPECT_EQ(client.bottom.get(), outer.bottom.get() - outer.top.get()) << std::hex << extra;
    }
    WindowPicture p;
    ASSERT_TRUE(p.take(top, home_.path()));
    RECT plain{}, asked{};
    GetWindowRect(GetDlgItem(top, 1), &plain);
    GetWindowRect(GetDlgItem(top, 2), &asked);
    ASSERT_EQ(plain.right.get() - plain.left.get(), asked.right.get() - asked.left.get());
    ASSERT_EQ(plain.bottom.get() - plain.top.get(), asked.bottom.get() - asked.top.get());
    int differing = 0;
    for (int y = 0; y < plain.bottom.get() - plain.top.get(); ++y)
        for (int x = 0; x < plain.right.get() - plain.left.get(); ++x)
            differing += p.at(plain.left.get() + x, plain.top.get() + y) != p.at(asked.left.get() + x, asked.top.get() + y);
    EXPECT_EQ(differing, 0);
    DestroyWindow(top);
}

// A drop-down combo box's edit lies inside the box's sunken edge: the edge
// shows round the typed text as it does round a drop-down list's.
TEST_F(ControlFacesTest, ADropDownComboBoxShowsItsSunkenEdgeRoundItsEdit) {
    HWND top = make_parent();
    HWND list = child("ComboBox", CBS_DROPDOWNLIST, 10, 10, 120, 100, top, 1);
    HWND drop = child("ComboBox", CBS_DROPDOWN, 150, 10, 120, 100, top, 2);
    for (HWND box : {list, drop}) {
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
        SendMessageA(box, CB_SETCURSEL, 0, 0);
    }
    WindowPicture p;
    ASSERT_TRUE(p.take(top, home_.path()));
    const paint::Color shadow = paint::sys_color(paint::kColorBtnShadow);
    const paint::Color light = paint::sys_color(paint::kColorBtnHighlight);
    RECT r{};
    GetWindowRect(drop, &r);
    const int l = r.left.get(), t = r.top.get(), rr = r.right.get() - 1, b = r.bottom.get() - 1;
    const int middle = (t + b) / 2;
    EXPECT_EQ(p.at(l, middle), shadow);
    EXPECT_EQ(p.at(l + 30, t), shadow);
    EXPECT_EQ(p.at(l + 30, b), light);
    EXPECT_EQ(p.at(rr, middle), light);
    // The text is there, inside the edge.
    int ink = 0;
    for (int y = t + 2; y < b - 1; ++y)
        for (int x = l + 2; x < l + 60; ++x) ink += p.at(x, y) == paint::sys_color(paint::kColorWindowText);
    EXPECT_GT(ink, 10);
    DestroyWindow(top);
}

TEST_F(ControlFacesTest, ASunkenStaticHasAHalfSunkenBorder) {
    HWND top = make_parent();
    HWND sunken = child("Static", SS_LEFT | SS_SUNKEN, 10, 10, 100, 30, top, 1);
    HWND plain = child("Static", SS_LEFT, 10, 60, 100, 30, top, 2);
    WindowPicture p;
    ASSERT_TRUE(p.take(top, home_.path()));
    const paint::Color shadow = paint::sys_color(paint::kColorBtnShadow);
    const paint::Color light = paint::sys_color(paint::kColorBtnHighlight);
    RECT r{};
    GetWindowRect(sunken, &r);
    const int l = r.left.get(), t = r.top.get(), rr = r.right.get() - 1, b = r.bottom.get() - 1;
    // Shadow along the top and left, light along the bottom and right.
    EXPECT_EQ(p.at(l + 50, t), shadow);
    EXPECT_EQ(p.at(l, t + 15), shadow);
    EXPECT_EQ(p.at(l + 50, b), light);
    EXPECT_EQ(p.at(rr, t + 15), light);
    // One pixel wide: inside it the static's own face.
    const paint::Color face = paint::sys_color(paint::kColorBtnFace);
    EXPECT_EQ(p.at(l + 1, t + 15), face);
    EXPECT_EQ(p.at(rr - 1, t + 15), face);
    // A plain static has no border.
    GetWindowRect(plain, &r);
    EXPECT_EQ(p.at(r.left.get(), r.top.get() + 15), face);
    EXPECT_EQ(p.at(r.right.get() - 1, r.top.get() + 15), face);
    DestroyWindow(top);
}

TEST_F(ControlFacesTest, AClickOnATabGivesTheTabControlTheFocus) {
    HWND top = make_parent();
    HWND edit = child("Edit", WS_BORDER, 10, 150, 100, 20, top, 2);
    for (DWORD style : {DWORD{0}, DWORD{TCS_FOCUSNEVER}}) {
        HWND tab = child(WC_TABCONTROLA, style, 10, 10, 250, 100, top, 1);
        TCITEMA item{};
        item.mask.set(TCIF_TEXT);
        item.pszText.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("First"))));
        SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        item.pszText.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("Second"))));
        SendMessageA(tab, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
        RECT second_tab{};
        SendMessageA(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second_tab));
        SetFocus(edit);
        const int x = (second_tab.left.get() + second_tab.right.get()) / 2;
        const int y = (second_tab.top.get() + second_tab.bottom.get()) / 2;
        SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, static_cast<LPARAM>((y << 16) | x));
        SendMessageA(tab, WM_LBUTTONUP, 0, static_cast<LPARAM>((y << 16) | x));
        EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1) << std::hex << style;
        EXPECT_EQ(GetFocus(), style ? edit : tab) << std::hex << style;
        DestroyWindow(tab);
    }
    DestroyWindow(top);
}

}  // namespace
}  // namespace qvtest

// An Edit's cut, copy and paste through the clipboard (the files of the
// home, as without a display): what each control style lets through, where a
// single-line edit ends what it takes, and the Ctrl keys that ask for them.
namespace qvtest {
namespace {

using namespace win;

class EditClipboardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top_ = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    }
    HWND edit(const char* text, DWORD style = 0) {
        return CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | style, 5, 5, 200, 20, top_, 1, 0, nullptr);
    }
    static std::string text_of(HWND h) {
        char buffer[128] = {};
        GetWindowTextA(h, buffer, sizeof buffer);
        return buffer;
    }
    // The clipboard's CF_TEXT as another program would read it; "<none>" when absent.
    static std::string clipboard_text() {
        EXPECT_TRUE(OpenClipboard(0));
        std::string text = "<none>";
        if (HANDLE block = GetClipboardData(CF_TEXT)) text = static_cast<const char*>(qvplat::address_pointer(block));
        CloseClipboard();
        return text;
    }
    static void put_clipboard_text(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        HANDLE block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        std::memcpy(qvplat::address_pointer(block), text.c_str(), text.size() + 1);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
    HWND top_ = 0;
};

TEST_F(EditClipboardTest, CopyCutAndPasteFollowTheStyles) {
    struct Case {
        const char* name;
        DWORD style;
        UINT message;
        const char* clipboard_after;  // what the clipboard holds afterwards
        const char* text_after;       // the edit's text afterwards
    };
    // Each case starts from the text "hello world" with "world" selected and
    // "clip" on the clipboard.
    const Case cases[] = {
        {"copy", 0, WM_COPY, "world", "hello world"},
        {"cut", 0, WM_CUT, "world", "hello "},
        {"paste", 0, WM_PASTE, "clip", "hello clip"},
        {"clear", 0, WM_CLEAR, "clip", "hello "},
        {"read-only copy", ES_READONLY, WM_COPY, "world", "hello world"},
        {"read-only cut", ES_READONLY, WM_CUT, "clip", "hello world"},
        {"read-only paste", ES_READONLY, WM_PASTE, "clip", "hello world"},
        {"password copy", ES_PASSWORD, WM_COPY, "clip", "hello world"},
        {"password cut", ES_PASSWORD, WM_CUT, "clip", "hello world"},
        {"password paste", ES_PASSWORD, WM_PASTE, "clip", "hello clip"},
        {"upper-case paste", ES_UPPERCASE, WM_PASTE, "clip", "hello CLIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_clipboard_text("clip");
        HWND h = edit("hello world", c.style);
        SendMessageA(h, EM_SETSEL, 6, 11);
        SendMessageA(h, c.message, 0, 0);
        EXPECT_EQ(clipboard_text(), c.clipboard_after);
        EXPECT_EQ(text_of(h), c.text_after);
        DestroyWindow(h);
    }
}

// The case styles change whole UTF-8 characters: é becomes É, and a letter
// whose other case is longer (ß) stays as it is.
TEST_F(EditClipboardTest, CaseStylesChangeLettersBeyondAsciiWhole) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* shown;
    } cases[] = {{ES_UPPERCASE, "caf\u00e9 Gr\u00fc\u00dfe \u540d", "CAF\u00c9 GR\u00dc\u00dfE \u540d"},
                 {ES_LOWERCASE, "\u00c9COLE \u0160KODA", "\u00e9cole \u0161koda"}};
    for (const Case& c : cases) {
        HWND h = edit("", c.style);
        SendMessageA(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.typed));
        EXPECT_EQ(text_of(h), c.shown);
        DestroyWindow(h);
    }
}

TEST_F(EditClipboardTest, SingleLineEditsPasteUpToTheFirstLineBreakWithinTheLimit) {
    put_clipboard_text("first\r\nsecond");
    HWND single = edit("");
    SendMessageA(single, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(single), "first");
    HWND multi = edit("", ES_MULTILINE);
    SendMessageA(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(multi), "first\r\nsecond");
    HWND limited = edit("ab");
    SendMessageA(limited, EM_LIMITTEXT, 4, 0);
    SendMessageA(limited, EM_SETSEL, 2, 2);
    SendMessageA(limited, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(limited), "abfi");
    // Nothing selected: copy leaves the clipboard as it was.
    SendMessageA(multi, EM_SETSEL, 3, 3);
    SendMessageA(multi, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard_text(), "first\r\nsecond");
}

TEST_F(EditClipboardTest, CtrlKeysCutCopyAndPaste) {
    HWND from = edit("abcdef"), to = edit("");
    SendMessageA(from, EM_SETSEL, 1, 3);
    SendMessageA(from, WM_CHAR, 0x03, 0);  // Ctrl+C
    EXPECT_EQ(clipboard_text(), "bc");
    SendMessageA(from, EM_SETSEL, 3, 6);
    SendMessageA(from, WM_CHAR, 0x18, 0);  // Ctrl+X
    EXPECT_EQ(text_of(from), "abc");
    SendMessageA(to, WM_CHAR, 0x16, 0);  // Ctrl+V
    EXPECT_EQ(text_of(to), "def");
}

}  // namespace
}  // namespace qvtest
