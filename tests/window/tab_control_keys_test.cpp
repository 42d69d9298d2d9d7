// The tab control by keyboard: Left and Right (Home, End) on the focused
// control ask the parent (TCN_SELCHANGING; non-zero refuses) before the tab
// turns and tell it (TCN_SELCHANGE) after, as a click does; at either end
// nothing is asked.
#include <cstdint>
#include <vector>

#include "qvplat/property_sheet.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// Sends keys straight to a tab control and checks both the tab it ends on and the exact
// notifications its parent got. tab_parent adds each WM_NOTIFY code to g_codes and reads g_refuse
// for its answer, so both must be set up before a key is sent. The steps share one control, and
// each starts from the tab the last one left.
std::vector<UINT> g_codes;
bool g_refuse = false;

// Just TCN_SELCHANGING can be answered 1; TCN_SELCHANGE comes after the turn and gets 0.
LRESULT tab_parent(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY) {
        const UINT code = reinterpret_cast<const NMHDR*>(lp)->code.get();
        g_codes.push_back(code);
        return code == TCN_SELCHANGING && g_refuse ? 1 : 0;
    }
    return DefWindowProcA(h, m, wp, lp);
}

class TabKeysTest : public WindowTest {};

TEST_F(TabKeysTest, ArrowsOnTheFocusedTabControlAskTheParentThenTurnTheTab) {
    WNDCLASSEX c{};
    c.cbSize.set(sizeof c);
    c.lpfnWndProc.set(qvplat::procedure_token(tab_parent));
    c.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("TabParent"))));
    ASSERT_NE(RegisterClassExA(&c), 0);
    HWND top = CreateWindowExA(0, "TabParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    HWND tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 10, 10, 250, 100, top, 1, 0, nullptr);
    for (const char* title : {"One", "Two", "Three"}) {
        TCITEMA item{};
        item.mask.set(TCIF_TEXT);
        item.pszText.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name(title))));
        SendMessageA(tab, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
    }
    // Without this flag a dialog's keyboard handling would take the arrows to move the focus.
    EXPECT_EQ(SendMessageA(tab, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    struct Step {
        WPARAM key;
        bool refuse;
        int current;               // afterwards
        std::vector<UINT> codes;   // what the parent heard
    };
    // The order matters: the current tab goes 0, 1, 1 (refused), 2, 2 (at the end), 1, 0, 0.
    const Step steps[] = {
        {VK_RIGHT, false, 1, {TCN_SELCHANGING, TCN_SELCHANGE}},
        {VK_RIGHT, true, 1, {TCN_SELCHANGING}},
        {VK_END, false, 2, {TCN_SELCHANGING, TCN_SELCHANGE}},
        {VK_RIGHT, false, 2, {}},
        {VK_LEFT, false, 1, {TCN_SELCHANGING, TCN_SELCHANGE}},
        {VK_HOME, false, 0, {TCN_SELCHANGING, TCN_SELCHANGE}},
        {VK_LEFT, false, 0, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << (s.refuse ? " refused" : ""));
        g_codes.clear();
        g_refuse = s.refuse;
        // SendMessageA returns once the key is handled, so g_codes is complete without a message
        // loop.
        SendMessageA(tab, WM_KEYDOWN, s.key, 0);
        EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), s.current);
        EXPECT_EQ(g_codes, s.codes);
    }
    // The flag is global and would outlive this test.
    g_refuse = false;
    DestroyWindow(top);
}

}  // namespace
}  // namespace qvtest
