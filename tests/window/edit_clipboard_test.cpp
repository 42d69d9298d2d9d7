// An Edit's cut, copy and paste through the clipboard (the files of the
// home, as without a display): what each control style lets through, where a
// single-line edit ends what it takes, and the Ctrl keys that ask for them.
#include <cstring>

#include "qvplat/clipboard.h"
#include "qvplat/controls.h"
#include "tests/window/window_fixture.h"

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
