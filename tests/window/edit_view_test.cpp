// The view of an edit as the program drives it: a single-line edit with
// ES_AUTOHSCROLL scrolls the caret into view, one without stays put; a
// multi-line edit answers the line messages for wrapped and broken lines,
// scrolls by WM_VSCROLL and EM_LINESCROLL, and its scroll bar follows.
#include <algorithm>
#include <cstring>
#include <string>

#include "qvplat/controls.h"
#include "tests/window/dialog_template.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// The commands a dialog's procedure got.
std::vector<WPARAM> g_commands;

LRESULT command_recorder(HWND, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND) g_commands.push_back(wp & 0xFFFF);
    return m == WM_INITDIALOG ? 1 : 0;
}

class EditViewTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top_ = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
    }
    HWND edit(const char* text, DWORD style, int cx, int cy) {
        return CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | style, 5, 5, cx, cy, top_, 1, 0, nullptr);
    }
    static int x_of(HWND h, int at) { return static_cast<int16_t>(SendMessageA(h, EM_POSFROMCHAR, at, 0) & 0xFFFF); }
    HWND top_ = 0;
};

TEST_F(EditViewTest, ASingleLineEditScrollsSidewaysOnlyWithAutoHScroll) {
    const char* text = "alpha beta gamma delta epsilon zeta eta theta";
    const int end = static_cast<int>(std::strlen(text));
    HWND scrolling = edit(text, ES_AUTOHSCROLL, 100, 20);
    HWND fixed = edit(text, 0, 100, 20);
    for (HWND h : {scrolling, fixed}) {
        SendMessageA(h, EM_SETSEL, end, end);
        SendMessageA(h, EM_SCROLLCARET, 0, 0);
    }
    EXPECT_LT(x_of(scrolling, 0), 0);
    EXPECT_GT(x_of(scrolling, end), 0);
    EXPECT_LE(x_of(scrolling, end), 100);
    EXPECT_EQ(x_of(fixed, 0), 1);
    // Home brings the start back.
    SendMessageA(scrolling, EM_SETSEL, 0, 0);
    EXPECT_EQ(x_of(scrolling, 0), 1);
}

// The limit stops what the person types and pastes, never the text the
// program sets: that is kept whole, past the default limit too.
TEST_F(EditViewTest, TheLimitStopsTypingNotTheProgramsText) {
    HWND h = edit("", ES_AUTOHSCROLL, 100, 20);
    EXPECT_EQ(SendMessageA(h, EM_GETLIMITTEXT, 0, 0), 30000);
    const std::string long_text(31000, 'a');
    SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str()));
    EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 31000);
    SendMessageA(h, EM_SETSEL, 31000, 31000);
    SendMessageA(h, WM_CHAR, 'z', 0);
    EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 31000) << "nothing typed past the limit";
    SendMessageA(h, EM_LIMITTEXT, 4, 0);
    SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdefgh"));
    char text[16] = {};
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, "abcdefgh");
    SendMessageA(h, EM_SETSEL, 0, 8);
    SendMessageA(h, WM_CHAR, 'z', 0);
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, "z") << "typed over a selection, the limit counts what is left";
    SendMessageA(h, WM_CHAR, 'y', 0);
    SendMessageA(h, WM_CHAR, 'x', 0);
    SendMessageA(h, WM_CHAR, 'w', 0);
    SendMessageA(h, WM_CHAR, 'v', 0);
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, "zyxw");
}

// Text the program sets tells the parent EN_UPDATE, and EN_CHANGE only for a
// single-line edit (a multi-line edit leaves it out).
TEST_F(EditViewTest, SetTextNotifiesChangeOnlyForSingleLineEdits) {
    register_class("EditParent");
    HWND parent = CreateWindowExA(0, "EditParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    for (DWORD style : {DWORD{0}, DWORD{ES_MULTILINE}}) {
        HWND h = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | style, 5, 5, 100, 40, parent, 7, 0, nullptr);
        seen().clear();
        SetWindowTextA(h, "one\r\ntwo");
        std::vector<WPARAM> codes;
        for (const Seen& s : seen())
            if (s.hwnd == parent && s.message == WM_COMMAND) codes.push_back(s.wparam >> 16);
        if (style) EXPECT_EQ(codes, std::vector<WPARAM>{EN_UPDATE});
        else EXPECT_EQ(codes, (std::vector<WPARAM>{EN_UPDATE, EN_CHANGE}));
        DestroyWindow(h);
    }
}

// Enter in a multi-line edit: outside a dialog it breaks the line; in a
// dialog it is the default button's unless the edit has ES_WANTRETURN.
TEST_F(EditViewTest, EnterInAMultiLineEditBreaksTheLineOrPressesTheDefaultButton) {
    HWND plain = edit("ab", ES_MULTILINE, 100, 40);
    SendMessageA(plain, EM_SETSEL, 1, 1);
    SendMessageA(plain, WM_CHAR, '\r', 0);
    char text[16] = {};
    GetWindowTextA(plain, text, sizeof text);
    EXPECT_STREQ(text, "a\r\nb");

    for (DWORD style : {DWORD{0}, DWORD{ES_WANTRETURN}}) {
        SCOPED_TRACE(style);
        DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, "", 2);
        t.item(0x81, WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | style, 4, 4, 80, 30, 101, "");
        t.item(0x80, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 40, 40, 14, IDOK, "OK");
        HWND dialog = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(command_recorder), 0,
                                                 t.bytes().size());
        ASSERT_NE(dialog, 0u);
        HWND field = GetDlgItem(dialog, 101);
        SetFocus(field);
        g_commands.clear();
        MSG m{};
        m.hwnd.set(field);
        m.message.set(WM_KEYDOWN);
        m.wParam.set(VK_RETURN);
        IsDialogMessageA(dialog, &m);
        m.message.set(WM_CHAR);
        m.wParam.set('\r');
        IsDialogMessageA(dialog, &m);
        GetWindowTextA(field, text, sizeof text);
        EXPECT_STREQ(text, style ? "\r\n" : "");
        const bool pressed = std::find(g_commands.begin(), g_commands.end(), WPARAM{IDOK}) != g_commands.end();
        EXPECT_EQ(pressed, style == 0);
        DestroyWindow(dialog);
    }
}

}  // namespace
}  // namespace qvtest
