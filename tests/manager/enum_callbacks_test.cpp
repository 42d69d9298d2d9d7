// The callbacks of QV_00P: the single-running-copy search over the top-level
// windows, and the closing of MDI children that agree to end.
#include <gtest/gtest.h>

#include <map>

#include "qvplat/controls.h"
#include "runtime/common/window_table.h"
#include "tests/window/window_fixture.h"

extern "C" int32_t QV_00P_GETMUTEXHWND(win::HWND window, win::LPARAM param);
extern "C" int32_t QX_ENUMCLOSEMDICHILD(win::HWND window, win::LPARAM param);
extern "C" win::LRESULT QX_EDITCONTROLPROC(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

namespace qvtest {
namespace {

// Per window: the answer to the single-copy enquiry and to WM_QUERYENDSESSION.
std::map<win::HWND, win::LRESULT>& answers() {
    static std::map<win::HWND, win::LRESULT> a;
    return a;
}

win::LRESULT answering(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    seen().push_back({h, m, w, l});
    if (m == qv::wm::WM_USER_GETMUTEXHWND || m == win::WM_QUERYENDSESSION) {
        auto it = answers().find(h);
        return it == answers().end() ? 0 : it->second;
    }
    return win::DefMDIChildProcA(h, m, w, l);
}

class EnumCallbacksTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        answers().clear();
        win::WNDCLASSEX d{};
        d.cbSize.set(sizeof d);
        d.lpfnWndProc.set(qvplat::procedure_token(answering));
        d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("Answering"))));
        ASSERT_NE(win::RegisterClassExA(&d), 0);
    }
    static win::HWND top_level(const char* title) {
        return win::CreateWindowExA(0, "Answering", title, win::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    }
};

TEST_F(EnumCallbacksTest, TheFirstWindowThatAnswersEndsTheSearchWithItsHandle) {
    constexpr int32_t kAtom = 0xC00A;
    win::HWND silent = top_level("silent");
    win::HWND first = top_level("first");
    win::HWND second = top_level("second");
    answers()[first] = static_cast<win::LRESULT>(first);
    answers()[second] = static_cast<win::LRESULT>(second);

    int32_t number = kAtom;
    EXPECT_EQ(QV_00P_GETMUTEXHWND(silent, reinterpret_cast<win::LPARAM>(&number)), 1) << "go on";
    EXPECT_EQ(number, kAtom);
    seen().clear();
    win::EnumWindows(qvplat::enum_procedure_token(&QV_00P_GETMUTEXHWND), reinterpret_cast<win::LPARAM>(&number));
    EXPECT_TRUE(number == static_cast<int32_t>(first) || number == static_cast<int32_t>(second));
    int asked = 0;
    for (const Seen& s : seen()) {
        if (s.message != qv::wm::WM_USER_GETMUTEXHWND) continue;
        ++asked;
        EXPECT_EQ(s.wparam, 0u);
        EXPECT_EQ(s.lparam, kAtom) << "the atom by value";
    }
    EXPECT_LE(asked, 3);
    // The enumeration stopped at the window that answered.
    EXPECT_EQ(seen().back().hwnd, static_cast<win::HWND>(number));

    answers().clear();
    number = kAtom;
    win::EnumWindows(qvplat::enum_procedure_token(&QV_00P_GETMUTEXHWND), reinterpret_cast<win::LPARAM>(&number));
    EXPECT_EQ(number, kAtom) << "nobody answered";
}

TEST_F(EnumCallbacksTest, ChildrenThatAgreeAreDestroyedOthersOnlyRestoredAndOwnedWindowsLeftAlone) {
    win::HWND frame = win::CreateWindowExA(0, "Static", "Frame", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0, 400,
                                           300, 0, 0, 0, nullptr);
    auto* ccs = reinterpret_cast<win::CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(win::GlobalAlloc(0x40, 8)));
    ccs->idFirstChild.set(100);
    win::HWND client =
        win::CreateWindowExA(0, "MDICLIENT", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 400, 300, frame, 1, 0, ccs);
    ASSERT_NE(client, 0u);
    win::HWND refusing = win::CreateMDIWindowA("Answering", "Refusing", 0, 0, 0, 100, 100, client, 0, nullptr);
    win::HWND agreeing = win::CreateMDIWindowA("Answering", "Agreeing", 0, 0, 0, 100, 100, client, 0, nullptr);
    ASSERT_NE(refusing, 0u);
    ASSERT_NE(agreeing, 0u);
    answers()[agreeing] = 1;
    win::SendMessageA(client, win::WM_MDIMAXIMIZE, refusing, 0);
    win::WINDOWPLACEMENT p{};
    p.length.set(44);
    win::GetWindowPlacement(refusing, &p);
    ASSERT_EQ(p.showCmd.get(), static_cast<uint32_t>(win::SW_SHOWMAXIMIZED));

    win::EnumChildWindows(client, qvplat::enum_procedure_token(&QX_ENUMCLOSEMDICHILD), 0);
    EXPECT_FALSE(win::IsWindow(agreeing));
    ASSERT_TRUE(win::IsWindow(refusing));
    win::GetWindowPlacement(refusing, &p);
    EXPECT_EQ(p.showCmd.get(), static_cast<uint32_t>(win::SW_SHOWNORMAL)) << "restored";

    // An owned window: no question asked, nothing restored or destroyed.
    win::HWND owned = win::CreateWindowExA(0, "Answering", "Owned", win::WS_POPUP, 0, 0, 50, 50, frame, 0, 0, nullptr);
    answers()[owned] = 1;
    seen().clear();
    EXPECT_EQ(QX_ENUMCLOSEMDICHILD(owned, 0), 1);
    EXPECT_TRUE(win::IsWindow(owned));
    EXPECT_TRUE(messages_to(owned).empty());
    EXPECT_EQ(QX_EDITCONTROLPROC(owned, 0, 0, 0), 1);
}

}  // namespace
}  // namespace qvtest
