// The headless window system: creation and destruction in the system's
// message order, window data, dead handles, procedure tokens, the queue's
// order and ranges, timers on the virtual clock, key state and the
// input-exhausted diagnostic; show, enable, activation, focus, capture and
// caret; the scripted user's steps for the window manager and the frames;
// the journal's kinds of line; a second thread sharing the window system
// with the thread that runs the message loop; the loop's per-thread values;
// dispatch within the send depth, windows that share a table slot, and
// repeated dispatch to a window whose procedure changes or that dies.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/first_thread.h"
#include "qvplat/handles.h"
#include "qvplat/menu.h"
#include "qvplat/process.h"
#include "qvplat/shell_ui.h"
#include "qvplat/ui_journal.h"
#include "window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

TEST_F(WindowTest, CreationAndDestructionFollowTheSystemsMessageOrder) {
    register_class("Frame", 4);
    // The run time's cells live in the low arena, so their address fits CREATESTRUCT.
    auto* cell = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 4)));
    HWND top = CreateWindowExA(0, "Frame", "Top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    EXPECT_EQ(messages_to(top), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                                   WM_MOVE}));
    seen().clear();
    HWND child = CreateWindowExA(0, "Frame", "Child", WS_CHILD | WS_VISIBLE, 1, 2, 50, 40, top, 7, 0, cell);
    ASSERT_NE(child, 0u);
    // The creation parameter arrives as the caller's address in CREATESTRUCT.
    auto created = std::find_if(seen().begin(), seen().end(), [&](const Seen& s) { return s.message == WM_CREATE; });
    ASSERT_NE(created, seen().end());
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(created->lparam);
    EXPECT_EQ(cs->lpCreateParams.get(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cell)));
    // An address that does not fit 32 bits is refused, not cut.
    int high = 0;
    EXPECT_EQ(CreateWindowExA(0, "Frame", "", WS_CHILD, 0, 0, 1, 1, top, 8, 0, &high), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(cs->hwndParent.get(), top);
    // The parent hears of the child after WM_CREATE.
    std::vector<UINT> to_parent = messages_to(top);
    ASSERT_FALSE(to_parent.empty());
    EXPECT_EQ(to_parent.front(), WM_PARENTNOTIFY);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_TRUE(IsChild(top, child));

    seen().clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : seen())
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.push_back({s.hwnd, s.message});
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, DeadAndWrongKindHandlesAnswerZeroAndAreNeverReused) {
    register_class("Plain");
    HWND h = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(DestroyWindow(h));
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    char buffer[8] = "x";
    EXPECT_EQ(GetClassNameA(h, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    for (int i = 0; i < 50; ++i) {
        HWND again = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        EXPECT_NE(again, h);
        DestroyWindow(again);
    }
    // More windows than the lookups remember, sent to in turn: each send
    // reaches its own window, and one that died answers 1400 at once.
    std::vector<HWND> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(CreateWindowExA(0, "Static", std::to_string(i).c_str(), WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr));
    auto every_send_reaches_its_window = [&] {
        for (size_t i = 0; i < many.size(); ++i) {
            if (!many[i]) continue;
            char text[8] = {};
            ASSERT_EQ(SendMessageA(many[i], WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)),
                      static_cast<LRESULT>(std::to_string(i).size()));
            EXPECT_EQ(std::string(text), std::to_string(i));
        }
    };
    every_send_reaches_its_window();
    HWND dead = many[7];
    ASSERT_TRUE(DestroyWindow(dead));
    many[7] = 0;
    SetLastError(0);
    EXPECT_EQ(SendMessageA(dead, WM_GETTEXT, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    every_send_reaches_its_window();
    // Window data and the owner ask the same lookups: the dead one is gone
    // for them too, a live one is this process's.
    for (auto ask : {+[](HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); },
                     +[](HWND h) { return GetWindowThreadProcessId(h, nullptr); }}) {
        SetLastError(0);
        EXPECT_EQ(ask(dead), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_NE(ask(many[8]), 0u);
    }
    DWORD owner = 0;
    GetWindowThreadProcessId(many[8], &owner);
    EXPECT_EQ(owner, static_cast<DWORD>(::getpid()));
    for (HWND w : many) DestroyWindow(w);
    // A procedure token is no window.
    SetLastError(0);
    EXPECT_FALSE(IsWindowVisible(qvplat::procedure_token(recording_proc)));
    EXPECT_EQ(DestroyWindow(qvplat::procedure_token(recording_proc)), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A window text read into a buffer too small for it is cut between two
// characters: the buffer never ends in half a UTF-8 character.
TEST_F(WindowTest, ATextCutByItsBufferKeepsWholeCharacters) {
    HWND h = CreateWindowExA(0, "Edit", "\u540d\u540d\u540d", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    HWND child = CreateWindowExA(0, "Edit", "a\u00e9", WS_CHILD, 0, 0, 10, 10, parent, 7, 0, nullptr);
    struct Case {
        HWND window;
        int size;
        std::string text;
    } cases[] = {{h, 5, "\u540d"}, {h, 7, "\u540d\u540d"}, {h, 10, "\u540d\u540d\u540d"}, {h, 3, ""},
                 {child, 3, "a"}, {child, 4, "a\u00e9"}};
    for (const Case& c : cases) {
        char text[16];
        std::memset(text, 'z', sizeof text);
        EXPECT_EQ(SendMessageA(c.window, WM_GETTEXT, static_cast<WPARAM>(c.size), reinterpret_cast<LPARAM>(text)),
                  static_cast<LRESULT>(c.text.size()))
            << c.size;
        EXPECT_EQ(std::string(text), c.text) << c.size;
    }
    char dialog_text[3];
    EXPECT_EQ(GetDlgItemTextA(parent, 7, dialog_text, sizeof dialog_text), 1u);
    EXPECT_EQ(std::string(dialog_text), "a");
    DestroyWindow(h);
    DestroyWindow(parent);
}

TEST_F(WindowTest, WindowLongsStayWithinTheClassExtraBytes) {
    register_class("Four", 4);
    HWND h = CreateWindowExA(0, "Four", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(h, 0, 77), 0);
    EXPECT_EQ(GetWindowLongA(h, 0), 77);
    EXPECT_EQ(GetWindowLongA(h, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(SetWindowLongA(h, 1, 5), 0);  // 1..4 is past the 4 bytes
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongA(h, GWL_USERDATA, 0x4000);
    EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), 0x4000);
    // A procedure value that is no token: refused, never called.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, 0x12345678), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CallWindowProcA(0x12345678, h, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(static_cast<WNDPROC>(GetWindowLongA(h, GWL_WNDPROC)), qvplat::procedure_token(recording_proc));
}

TEST_F(WindowTest, RegistrationRefusesDuplicatesBadSizesAndMissingProcedures) {
    register_class("Once");
    WNDCLASSEX d{};
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(qvplat::procedure_token(recording_proc));
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("once"))));
    EXPECT_EQ(RegisterClassExA(&d), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("Other"))));
    d.cbSize.set(40);
    EXPECT_EQ(RegisterClassExA(&d), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(0);
    EXPECT_EQ(RegisterClassExA(&d), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // System classes report their exact names.
    HWND s = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    char name[32] = {};
    EXPECT_EQ(GetClassNameA(s, name, sizeof name), 6);
    EXPECT_STREQ(name, "Static");
    char small[4] = {};
    EXPECT_EQ(GetClassNameA(s, small, sizeof small), 3);
    EXPECT_STREQ(small, "Sta");
    // A buffer that ends inside a UTF-8 character gets the whole ones before it.
    register_class("Klasse\xE5\x90\x8D");
    HWND k = CreateWindowExA(0, "Klasse\xE5\x90\x8D", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    char cut[9] = {};
    EXPECT_EQ(GetClassNameA(k, cut, sizeof cut), 6);
    EXPECT_STREQ(cut, "Klasse");
}

TEST_F(WindowTest, QueueTakesPostedInputQuitPaintAndTimersInOrderWithinRanges) {
    register_class("Q");
    HWND a = CreateWindowExA(0, "Q", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    HWND dead = CreateWindowExA(0, "Q", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(PostMessageA(dead, WM_USER + 1, 1, 0));
    DestroyWindow(dead);
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessageA(a, WM_KEYDOWN, VK_RETURN, 0));
    ASSERT_TRUE(PostMessageA(a, 0x500, 2, 0));
    MSG m{};
    // A range that skips the key leaves it queued.
    ASSERT_TRUE(PeekMessageA(&m, 0, 0x310, 0x600, PM_REMOVE));
    EXPECT_EQ(m.message.get(), WM_USER + 1u);  // a dead window's message stays queued
    ASSERT_TRUE(PeekMessageA(&m, 0, 0x310, 0x600, PM_REMOVE));
    EXPECT_EQ(m.message.get(), 0x500u);
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.message.get(), static_cast<UINT>(WM_KEYDOWN));
    // WM_QUIT only after every posted message, and whatever the range.
    EXPECT_FALSE(GetMessageA(&m, 0, 0x310, 0x600));
    EXPECT_EQ(m.message.get(), static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam.get(), 3u);
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    // A visible window needing paint gets WM_PAINT until validated.
    ShowWindow(a, SW_SHOW);
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message.get(), static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_TRUE(exhausted_.empty());
}

TEST_F(WindowTest, TimersRunOnTheVirtualClockAndThreadTimersGetNewIds) {
    register_class("T");
    HWND a = CreateWindowExA(0, "T", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    uint32_t start = qvplat::virtual_clock();
    EXPECT_EQ(SetTimer(a, 5, 500, 0), 5u);
    uintptr_t t1 = SetTimer(0, 0, 1000, 0), t2 = SetTimer(0, 0, 1000, 0);
    EXPECT_NE(t1, t2);
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));  // peeking never advances the clock
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.message.get(), static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.hwnd.get(), a);
    EXPECT_EQ(m.wParam.get(), 5u);
    EXPECT_EQ(qvplat::virtual_clock() - start, 500u);
    EXPECT_TRUE(KillTimer(a, 5));
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.hwnd.get(), 0u);  // thread timer
    EXPECT_EQ(m.wParam.get(), t1);
    EXPECT_TRUE(KillTimer(0, t1));
    EXPECT_TRUE(KillTimer(0, t2));
    EXPECT_FALSE(KillTimer(0, t2));
    DestroyWindow(a);  // kills the window's timer
    // Nothing left to wait for: the diagnostic, then WM_QUIT; never a hang.
    EXPECT_FALSE(GetMessageA(&m, 0, 0, 0));
    ASSERT_EQ(exhausted_.size(), 1u);
    EXPECT_NE(exhausted_[0].find("input exhausted"), std::string::npos);
    EXPECT_EQ(m.wParam.get(), static_cast<uint32_t>(qvplat::kInputExhaustedExit));
}

TEST_F(WindowTest, GeometryFollowsTheMetricsTable) {
    RECT r{};
    r.right.set(100);
    r.bottom.set(100);
    ASSERT_TRUE(AdjustWindowRectEx(&r, WS_CAPTION | WS_THICKFRAME, 1, 0));
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(r.left.get(), -frame);
    EXPECT_EQ(r.top.get(), -frame - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(r.right.get(), 100 + frame);
    register_class("G");
    HWND top = CreateWindowExA(0, "G", "", WS_CAPTION | WS_THICKFRAME, r.left.get() + 50, r.top.get() + 50,
                               r.right.get() - r.left.get(), r.bottom.get() - r.top.get(), 0, 0, 0, nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(client.right.get(), 100);
    EXPECT_EQ(client.bottom.get(), 100 + GetSystemMetrics(SM_CYMENU));  // no menu yet
    HWND child = CreateWindowExA(0, "G", "", WS_CHILD, 10, 20, 30, 30, top, 1, 0, nullptr);
    ASSERT_TRUE(ScrollWindow(top, 0, -15, nullptr, nullptr));
    POINT p{};
    ASSERT_TRUE(ClientToScreen(child, &p));
    POINT origin{};
    ClientToScreen(top, &origin);
    EXPECT_EQ(p.x.get() - origin.x.get(), 10);
    EXPECT_EQ(p.y.get() - origin.y.get(), 5);
    WINDOWPLACEMENT wp{};
    wp.length.set(40);
    EXPECT_FALSE(SetWindowPlacement(top, &wp));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

LRESULT recursing_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) return SendMessageA(h, WM_USER, w + 1, l) + 1;
    return DefWindowProcA(h, m, w, l);
}

TEST_F(WindowTest, SendsNestedTooDeepAndFullQueuesAreRefused) {
    HWND a = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetWindowLongA(a, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(recursing_proc)));
    SetLastError(0);
    LRESULT depth = SendMessageA(a, WM_USER, 0, 0);
    EXPECT_GT(depth, 50);
    EXPECT_LT(depth, 1000);
    EXPECT_EQ(GetLastError(), ERROR_STACK_OVERFLOW);
    int posted = 0;
    while (PostMessageA(a, WM_USER, 0, 0) && posted < 20000) ++posted;
    EXPECT_EQ(posted, 10000);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
}

// Taking some messages between posts moves the front on, so the ring grows
// (past 64 and 128) with its messages wrapped round; ranged removals from
// the middle close their gaps. Each message keeps its place and the cursor
// position at its post.
TEST_F(WindowTest, PostedMessagesKeepTheirOrderAndCursorAcrossTheQueuesGrowth) {
    HWND a = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    WPARAM posted = 0, taken = 0;
    MSG m{};
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(SetCursorPos(-7 - round, 70000 + round));
        for (int k = 0; k < 60; ++k) ASSERT_TRUE(PostMessageA(a, WM_USER, posted++, 0));
        ASSERT_TRUE(PostMessageA(a, WM_USER + 1, 1000 + round, 0));
        for (int k = 0; k < 25; ++k, ++taken) {
            ASSERT_EQ(GetMessageA(&m, 0, WM_USER, WM_USER), 1);
            ASSERT_EQ(m.wParam.get(), taken);
        }
    }
    // The marked messages come out of the middle, oldest first.
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(PeekMessageA(&m, 0, WM_USER + 1, WM_USER + 1, PM_REMOVE));
        EXPECT_EQ(m.wParam.get(), 1000u + round);
        EXPECT_EQ(m.pt_x.get(), -7 - round);
        EXPECT_EQ(m.pt_y.get(), 70000 + round);
    }
    for (; taken < posted; ++taken) {
        ASSERT_EQ(GetMessageA(&m, 0, 0, 0), 1);
        ASSERT_EQ(m.message.get(), static_cast<UINT>(WM_USER));
        ASSERT_EQ(m.wParam.get(), taken);
        const int round = static_cast<int>(taken / 60);
        EXPECT_EQ(m.pt_x.get(), -7 - round);
        EXPECT_EQ(m.pt_y.get(), 70000 + round);
    }
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
}

LRESULT dispatching_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_USER) return DefWindowProcA(h, m, w, l);
    MSG msg{};
    msg.hwnd.set(h);
    msg.message.set(WM_USER);
    return DispatchMessageA(&msg) + 1;
}

// Dispatch counts toward the send depth and gives it back: a second round
// nests exactly as deep as the first.
TEST_F(WindowTest, DispatchNestsWithinTheSendDepthAndGivesItBack) {
    HWND a = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetWindowLongA(a, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(dispatching_proc)));
    MSG msg{};
    msg.hwnd.set(a);
    msg.message.set(WM_USER);
    SetLastError(0);
    const LRESULT depth = DispatchMessageA(&msg);
    EXPECT_GT(depth, 50);
    EXPECT_LT(depth, 1000);
    EXPECT_EQ(GetLastError(), ERROR_STACK_OVERFLOW);
    EXPECT_EQ(DispatchMessageA(&msg), depth);
}

int g_first_calls = 0, g_second_calls = 0;
LRESULT first_counting_proc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_USER ? ++g_first_calls : 0; }
LRESULT second_counting_proc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_USER ? ++g_second_calls : 0; }

// Two live windows whose handles share a slot of the window table take it
// from each other, and each message still reaches its own window.
TEST_F(WindowTest, WindowsSharingATableSlotEachGetTheirOwnMessages) {
    HWND a = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    // Handles are issued in order: stand-ins take the values up to a few
    // short of the slot's next turn, then windows are made until one gets it.
    struct StandIn : qvplat::HandleObject {
        const char* kind() const override { return "stand-in"; }
    };
    qvplat::HandleTable& table = qvplat::HandleTable::global();
    std::vector<qvplat::Handle> stand_ins;
    for (;;) {
        qvplat::Handle h = table.insert(std::make_shared<StandIn>());
        stand_ins.push_back(h);
        if (((h - a) >> 2) % 4096 >= 4090) break;
    }
    for (qvplat::Handle h : stand_ins) table.erase(h);
    HWND b = 0;
    for (int tries = 0; tries < 100 && !b; ++tries) {
        HWND h = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
        if (((h - a) >> 2) % 4096 == 0) b = h;
        else DestroyWindow(h);
    }
    ASSERT_NE(b, 0u);
    SetWindowLongA(a, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(first_counting_proc)));
    SetWindowLongA(b, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(second_counting_proc)));
    g_first_calls = g_second_calls = 0;
    for (int round = 0; round < 3; ++round) {
        for (HWND h : {a, b, b, a}) {
            PostMessageA(h, WM_USER, 0, 0);
            MSG msg{};
            ASSERT_EQ(GetMessageA(&msg, 0, 0, 0), 1);
            EXPECT_EQ(msg.hwnd.get(), h);
            DispatchMessageA(&msg);
        }
        EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), g_first_calls);
        EXPECT_EQ(SendMessageA(b, WM_USER, 0, 0), g_second_calls);
    }
    EXPECT_EQ(g_first_calls, 9);
    EXPECT_EQ(g_second_calls, 9);
}

int g_destroying_calls = 0;
LRESULT destroying_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_USER) return DefWindowProcA(h, m, w, l);
    ++g_destroying_calls;
    DestroyWindow(h);
    return 7;
}

// Dispatch to the same window again and again reaches the procedure the
// window has now: one changed between messages (here or on another
// thread), and none once the window is gone, destroyed by the loop or by
// its own procedure.
TEST_F(WindowTest, RepeatedDispatchFollowsTheWindowsProcedureAndLife) {
    auto set_proc = [](HWND h, WindowProcedure p) {
        SetWindowLongA(h, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(p)));
    };
    auto user_message = [](HWND h) {
        MSG msg{};
        msg.hwnd.set(h);
        msg.message.set(WM_USER);
        return msg;
    };
    g_first_calls = g_second_calls = g_destroying_calls = 0;
    HWND a = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    HWND b = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    const MSG to_a = user_message(a), to_b = user_message(b);
    set_proc(a, first_counting_proc);
    set_proc(b, destroying_proc);
    EXPECT_EQ(DispatchMessageA(&to_a), 1);
    EXPECT_EQ(DispatchMessageA(&to_a), 2);
    set_proc(a, second_counting_proc);
    EXPECT_EQ(DispatchMessageA(&to_a), 1);
    set_proc(a, first_counting_proc);
    EXPECT_EQ(DispatchMessageA(&to_a), 3);
    EXPECT_EQ(DispatchMessageA(&to_b), 7);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(DispatchMessageA(&to_b), 0);
    EXPECT_EQ(g_destroying_calls, 1);
    EXPECT_EQ(DispatchMessageA(&to_a), 4);
    DestroyWindow(a);
    EXPECT_EQ(DispatchMessageA(&to_a), 0);
    HWND c = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    const MSG to_c = user_message(c);
    set_proc(c, first_counting_proc);
    EXPECT_EQ(DispatchMessageA(&to_c), 5);
    std::thread([&] { set_proc(c, second_counting_proc); }).join();
    EXPECT_EQ(DispatchMessageA(&to_c), 2);
    EXPECT_EQ(g_first_calls, 5);
    EXPECT_EQ(g_second_calls, 2);
}

// A procedure that notes whether two threads ever ran it at once, and the
// order of the messages it got from each poster.
struct Exclusive {
    std::atomic<bool> inside{false};
    std::atomic<int> overlaps{0};
    std::vector<WPARAM> own, other;  // WM_USER + 1 / + 2, in arrival order
    std::atomic<int> sends{0};
    std::atomic<bool> holding{false};   // WM_USER + 4 is in the procedure and waits until ...
    std::atomic<bool> knocking{false};  // ... the other thread is about to call in
    std::atomic<int64_t> left_at{0}, entered_at{0};
};
Exclusive* g_exclusive = nullptr;

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LRESULT exclusive_proc(HWND, UINT m, WPARAM w, LPARAM) {
    Exclusive& e = *g_exclusive;
    if (e.inside.exchange(true)) e.overlaps++;
    if (m == WM_USER + 1) e.own.push_back(w);
    if (m == WM_USER + 2) e.other.push_back(w);
    if (m == WM_USER + 3) e.sends++;
    if (m == WM_USER + 4) {
        e.holding = true;
        while (!e.knocking) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e.left_at = now_ns();
    }
    if (m == WM_USER + 5) e.entered_at = now_ns();
    e.inside = false;
    return 0;
}

TEST_F(WindowTest, ASecondThreadTakesTurnsWithTheLoopThread) {
    Exclusive e;
    g_exclusive = &e;
    HWND h = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetWindowLongA(h, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(exclusive_proc)));
    // The loop thread is inside a procedure when the other thread first
    // calls in: the other waits until the procedure has returned.
    ASSERT_TRUE(PostMessageA(h, WM_USER + 4, 0, 0));
    constexpr WPARAM kPosts = 3000;
    std::thread other([&] {
        while (!e.holding) std::this_thread::yield();
        e.knocking = true;
        SendMessageA(h, WM_USER + 5, 0, 0);
        for (WPARAM k = 0; k < kPosts; ++k) {
            while (!PostMessageA(h, WM_USER + 2, k, 0)) std::this_thread::yield();  // a full queue drains
            if (k % 10 == 0) SendMessageA(h, WM_USER + 3, k, 0);
        }
    });
    MSG m{};
    WPARAM posted = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((e.other.size() < kPosts || e.own.size() < kPosts) && std::chrono::steady_clock::now() < deadline) {
        if (posted < kPosts) PostMessageA(h, WM_USER + 1, posted++, 0);
        if (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        else std::this_thread::yield();
    }
    other.join();
    EXPECT_EQ(e.overlaps.load(), 0);
    EXPECT_GE(e.entered_at.load(), e.left_at.load());
    EXPECT_EQ(e.sends.load(), static_cast<int>(kPosts / 10));
    ASSERT_EQ(e.own.size(), kPosts);
    ASSERT_EQ(e.other.size(), kPosts);
    for (WPARAM k = 0; k < kPosts; ++k) {
        EXPECT_EQ(e.own[k], k);
        EXPECT_EQ(e.other[k], k);
    }
    DestroyWindow(h);
    g_exclusive = nullptr;
}


// Another thread's posts reach the loop thread's queue in the order the loop
// thread saw them posted, between its own, and count toward its quota.
TEST_F(WindowTest, PostsFromAnotherThreadKeepTheirPlaceAndCountTowardTheQuota) {
    HWND h = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    const DWORD loop_thread = GetWindowThreadProcessId(h, nullptr);
    ASSERT_TRUE(PostMessageA(h, WM_USER, 1, 0));
    std::thread([&] {
        EXPECT_TRUE(PostMessageA(h, WM_USER, 2, 0));
        EXPECT_TRUE(PostThreadMessageA(loop_thread, WM_USER, 3, 0));
    }).join();
    ASSERT_TRUE(PostMessageA(h, WM_USER, 4, 0));
    MSG m{};
    for (WPARAM k = 1; k <= 4; ++k) {
        ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
        EXPECT_EQ(m.wParam.get(), k);
        EXPECT_EQ(m.hwnd.get(), k == 3 ? 0u : h);
    }
    for (int k = 0; k < 9999; ++k) ASSERT_TRUE(PostMessageA(h, WM_USER, 0, 0));
    std::thread([&] {
        EXPECT_TRUE(PostMessageA(h, WM_USER, 0, 0));
        EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    }).join();
    EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    int taken = 0;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) ++taken;
    EXPECT_EQ(taken, 10000);
    DestroyWindow(h);
}

// The loop's per-thread values: each thread its own; the value of a first
// thread that has ended starts afresh for the thread that takes it over
// (often one given the ended thread's thread pointer again).
struct Tally {
    int value = 0;
};
TEST(FirstThreadLocalTest, EachThreadHasItsOwnValueAndAnEndedThreadsValueStartsAfresh) {
    using Local = qvplat::FirstThreadLocal<Tally>;
    auto set_and_check = [](int before, int set) {
        EXPECT_EQ(Local::get().value, before);
        Local::get().value = set;
        EXPECT_EQ(Local::get().value, set);
    };
    std::thread first([&] { set_and_check(0, 7); });
    first.join();
    std::thread second([&] { set_and_check(0, 8); });
    second.join();
    set_and_check(0, 1);
    std::thread third([&] { set_and_check(0, 2); });
    third.join();
    EXPECT_EQ(Local::get().value, 1);
}

// One thread is first for every kind of value: the thread that takes the
// first place through one kind finds the other kinds' first values without
// asking again, and all of them start afresh for the next first thread.
struct OtherTally {
    int value = 0;
};
TEST(FirstThreadLocalTest, OneThreadIsFirstForEveryKindAndLeavesThemAllAfresh) {
    using Local = qvplat::FirstThreadLocal<Tally>;
    using Other = qvplat::FirstThreadLocal<OtherTally>;
    auto first_sets_both = [] {
        Local::get().value = 3;
        if (!Other::if_first()) return;  // another thread is first: nothing to look at here
        EXPECT_EQ(&Other::first(), Other::if_first());
        EXPECT_EQ(Other::first().value, 0);
        Other::first().value = 4;
        EXPECT_EQ(Other::get().value, 4);
    };
    std::thread one(first_sets_both);
    one.join();
    std::thread two([] {
        EXPECT_EQ(Other::get().value, 0);
        EXPECT_EQ(Local::get().value, 0);
    });
    two.join();
}

TEST_F(WindowTest, ShowEnableActivationFocusCaptureAndCaretFollowTheCalls) {
    register_class("S");
    HWND a = CreateWindowExA(0, "S", "A", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND b = CreateWindowExA(0, "S", "B", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, a, 3, 0, nullptr);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(edit));  // its parent is hidden
    seen().clear();
    EXPECT_FALSE(ShowWindow(a, SW_SHOW));  // was hidden
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetActiveWindow(), a);
    std::vector<UINT> to_a = messages_to(a);
    EXPECT_NE(std::find(to_a.begin(), to_a.end(), WM_SHOWWINDOW), to_a.end());
    EXPECT_NE(std::find(to_a.begin(), to_a.end(), WM_ACTIVATE), to_a.end());
    EXPECT_TRUE(ShowWindow(a, SW_SHOW));  // was visible
    ShowWindow(b, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(SetActiveWindow(a), b);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(SetForegroundWindow(b));
    EXPECT_EQ(GetForegroundWindow(), b);
    // Focus into a child of the inactive window activates it.
    EXPECT_NE(SetFocus(edit), edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetActiveWindow(), a);
    // A disabled window takes no focus; enabling answers whether it was disabled.
    EXPECT_FALSE(EnableWindow(edit, 0));
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_NE(GetFocus(), edit);
    EXPECT_TRUE(EnableWindow(edit, 1));
    EXPECT_TRUE(IsWindowEnabled(edit));
    // Capture: the previous holder comes back; releasing clears it.
    EXPECT_EQ(SetCapture(a), 0u);
    EXPECT_EQ(SetCapture(edit), a);
    EXPECT_EQ(GetCapture(), edit);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), 0u);
    // Caret: one per thread, placed and read back.
    ASSERT_TRUE(CreateCaret(edit, 0, 1, 12));
    ASSERT_TRUE(SetCaretPos(7, 3));
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x.get(), 7);
    EXPECT_EQ(p.y.get(), 3);
    EXPECT_TRUE(ShowCaret(edit));
    EXPECT_TRUE(HideCaret(edit));
    EXPECT_TRUE(DestroyCaret());
    // Hiding the active window activates another.
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_NE(GetActiveWindow(), a);
    // A menu handle is no window, a window handle no menu.
    HMENU menu = CreateMenu();
    EXPECT_FALSE(ShowWindow(menu, SW_SHOW));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindow(menu));
    EXPECT_EQ(GetMenuItemCount(a), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(DestroyMenu(a));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_TRUE(IsWindow(a));
}

// The top-level windows from the top of the z-order down.
std::vector<HWND> z_order(HWND any) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(any, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// An owner brought to the top keeps the windows it owns (and theirs) above
// it, however it comes there.
// A disabled top-level window (the one beneath a modal box) lets no focus
// into its children: SetFocus refuses with ERROR_INVALID_PARAMETER and the
// window is not activated. Disabling the active window takes its focus, and
// keys then reach nothing in it.
TEST_F(WindowTest, ADisabledWindowTakesNoFocusAndNoKeys) {
    register_class("D");
    HWND beneath = CreateWindowExA(0, "D", "Beneath", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0,
                                   nullptr);
    HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, beneath, 3, 0, nullptr);
    HWND box = CreateWindowExA(0, "D", "Box", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 100, 60, beneath, 0, 0,
                               nullptr);
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_FALSE(EnableWindow(beneath, 0));
    SetLastError(0);
    EXPECT_EQ(SetFocus(field), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(SetFocus(beneath), 0u);  // the disabled window itself
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_TRUE(EnableWindow(beneath, 1));
    EXPECT_EQ(SetFocus(field), box);
    EXPECT_EQ(GetActiveWindow(), beneath);

    // The active window disabled: its focus goes, and a key reaches nothing.
    EnableWindow(beneath, 0);
    EXPECT_EQ(GetFocus(), 0u);
    EXPECT_EQ(GetActiveWindow(), beneath);
    std::filesystem::create_directories(home_.path() / "script");
    std::ofstream(home_.path() / "script" / "input") << "key a\n";
    seen().clear();
    MSG m{};
    for (int i = 0; i < 20 && GetMessageA(&m, 0, 0, 0); ++i) {
        EXPECT_NE(m.message.get(), WM_KEYDOWN) << "to 0x" << std::hex << m.hwnd.get();
        DispatchMessageA(&m);
    }
    EXPECT_EQ(exhausted_.size(), 1u);
    for (const Seen& s : seen()) EXPECT_NE(s.message, WM_KEYDOWN);
}

TEST_F(WindowTest, OwnedWindowsStayAboveTheirOwner) {
    register_class("S");
    HWND owner = CreateWindowExA(0, "S", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    HWND owned = CreateWindowExA(0, "S", "Owned", WS_POPUP | WS_VISIBLE, 50, 50, 100, 80, owner, 0, 0, nullptr);
    HWND second = CreateWindowExA(0, "S", "Second", WS_POPUP | WS_VISIBLE, 60, 60, 50, 40, owned, 0, 0, nullptr);
    HWND other = CreateWindowExA(0, "S", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 200, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(GetWindow(second, GW_OWNER), owned);
    const std::vector<HWND> owner_on_top = {second, owned, owner, other};
    const std::vector<std::pair<const char*, std::function<void()>>> raises = {
        {"SetForegroundWindow", [&] { SetForegroundWindow(owner); }},
        {"SetActiveWindow", [&] { SetActiveWindow(owner); }},
        {"BringWindowToTop", [&] { BringWindowToTop(owner); }},
        {"SetWindowPos", [&] { SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
        {"ShowWindow", [&] {
             ShowWindow(owner, SW_HIDE);
             ShowWindow(owner, SW_SHOW);
         }},
    };
    for (const auto& [how, raise] : raises) {
        SCOPED_TRACE(how);
        SetForegroundWindow(other);
        ASSERT_EQ(z_order(owner).front(), other);
        raise();
        EXPECT_EQ(z_order(owner), owner_on_top);
    }

}

// The steps the window manager and frames need: each reaches the active
// window as a person's action would.
// WM_MOVE tells of a new place only: a change of size alone sends none.
TEST_F(WindowTest, OnlyAMoveSendsWmMove) {
    register_class("Top");
    HWND top = CreateWindowExA(0, "Top", "Top", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    struct Case {
        const char* what;
        int x, y, cx, cy;
        UINT flags;
        bool moved;
    };
    const Case cases[] = {
        {"size only", 0, 0, 320, 220, SWP_NOMOVE | SWP_NOZORDER, false},
        {"move only", 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER, true},
        {"both", 60, 70, 250, 150, SWP_NOZORDER, true},
    };
    for (const Case& c : cases) {
        seen().clear();
        SetWindowPos(top, 0, c.x, c.y, c.cx, c.cy, c.flags);
        std::vector<UINT> got = messages_to(top);
        EXPECT_EQ(std::count(got.begin(), got.end(), WM_MOVE), c.moved ? 1 : 0) << c.what;
    }
    DestroyWindow(top);
}

TEST_F(WindowTest, ScriptedStepsReachTheActiveWindowAsAPersonsActionsWould) {
    std::filesystem::path file = home_.path() / "dropped.txt";
    std::ofstream(file) << "x";
    struct Effects {
        RECT rect;          // the window's place afterwards
        UINT show;          // its placement's show command
        UINT files;         // files in a WM_DROPFILES
        uint32_t waited;    // virtual clock moved
    };
    struct Step {
        std::string line;
        std::vector<std::pair<UINT, WPARAM>> messages;  // in this order, among others
        std::function<void(const Effects&)> check;
    };
    const Step steps[] = {
        {"endsession", {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, 1}}, [](const Effects&) {}},
        {"move 30 40", {{WM_ENTERSIZEMOVE, 0}, {WM_MOVE, 0}, {WM_EXITSIZEMOVE, 0}},
         [](const Effects& e) { EXPECT_EQ(std::make_pair(e.rect.left.get(), e.rect.top.get()), std::make_pair(30, 40)); }},
        {"resize 250 150", {{WM_ENTERSIZEMOVE, 0}, {WM_SIZE, 0}, {WM_EXITSIZEMOVE, 0}},
         [](const Effects& e) {
             EXPECT_EQ(std::make_pair(e.rect.right.get() - e.rect.left.get(), e.rect.bottom.get() - e.rect.top.get()),
                       std::make_pair(250, 150));
         }},
        {"scroll vert linedown", {{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_ENDSCROLL}}, [](const Effects&) {}},
        {"scroll vert pageup", {{WM_VSCROLL, SB_PAGEUP}, {WM_VSCROLL, SB_ENDSCROLL}}, [](const Effects&) {}},
        {"scroll horz thumb 7",
         {{WM_HSCROLL, SB_THUMBTRACK | (7u << 16)}, {WM_HSCROLL, SB_THUMBPOSITION | (7u << 16)},
          {WM_HSCROLL, SB_ENDSCROLL}},
         [](const Effects&) {}},
        {"syscommand maximize", {{WM_SYSCOMMAND, SC_MAXIMIZE}, {WM_SIZE, 2 /* SIZE_MAXIMIZED */}},
         [](const Effects& e) { EXPECT_EQ(e.show, static_cast<UINT>(SW_SHOWMAXIMIZED)); }},
        {"syscommand minimize", {{WM_SYSCOMMAND, SC_MINIMIZE}},
         [](const Effects& e) { EXPECT_EQ(e.show, static_cast<UINT>(SW_SHOWMINIMIZED)); }},
        {"drop 60,60 " + file.string() + ";" + file.string(), {{WM_DROPFILES, 0}},
         [](const Effects& e) { EXPECT_EQ(e.files, 2u); }},
        {"wait 250", {}, [](const Effects& e) { EXPECT_EQ(e.waited, 250u); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        qvplat::reset_window_system_for_testing();
        qvplat::set_input_exhausted_handler([this](const std::string& text) { exhausted_.push_back(text); });
        register_class("Top");
        HWND top = CreateWindowExA(WS_EX_ACCEPTFILES, "Top", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                                   200, 0, 0, 0, nullptr);
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / "input") << step.line << "\n";
        seen().clear();
        exhausted_.clear();
        uint32_t clock = qvplat::virtual_clock();
        testing::internal::CaptureStderr();
        MSG m{};
        Effects effects{};
        for (int i = 0; i < 100 && GetMessageA(&m, 0, 0, 0); ++i) {
            if (m.message.get() == WM_DROPFILES) effects.files = DragQueryFileA(m.wParam.get(), 0xFFFFFFFF, nullptr, 0);
            DispatchMessageA(&m);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(exhausted_.size(), 1u);
        // Each expected message, after the one before, with its wParam (any
        // wParam where none is given; a system command by its command bits).
        auto matches = [&](const Seen& s, UINT message, WPARAM wparam) {
            if (s.hwnd != top || s.message != message) return false;
            if (message == WM_SYSCOMMAND) return (s.wparam & 0xFFF0) == wparam;
            return wparam == 0 || s.wparam == wparam;
        };
        size_t at = 0;
        for (const auto& [message, wparam] : step.messages) {
            while (at < seen().size() && !matches(seen()[at], message, wparam)) ++at;
            EXPECT_LT(at, seen().size()) << "message 0x" << std::hex << message << " wParam " << wparam;
        }
        GetWindowRect(top, &effects.rect);
        WINDOWPLACEMENT wp{};
        wp.length.set(sizeof wp);
        GetWindowPlacement(top, &wp);
        effects.show = wp.showCmd.get();
        effects.waited = qvplat::virtual_clock() - clock;
        step.check(effects);
        std::vector<std::string> journal = qvplat::read_ui_journal();
        EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const std::string& l) {
            return l.find("\tinput\t" + step.line) != std::string::npos;
        }));
    }
}

TEST_F(WindowTest, BadStepsAreNamedAndSkipped) {
    register_class("Top");
    CreateWindowExA(0, "Top", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    std::filesystem::create_directories(home_.path() / "script");
    std::ofstream(home_.path() / "script" / "input")
        << "# a comment\n\nmove 1\nscroll vert sideways\nsyscommand explode\ndrop 10,10 a.txt\nwait -5\n"
           "snapshot ../out\nkey Ctrl+Nothing\n";
    testing::internal::CaptureStderr();
    MSG m{};
    for (int i = 0; i < 100 && GetMessageA(&m, 0, 0, 0); ++i) DispatchMessageA(&m);
    std::string err = testing::internal::GetCapturedStderr();
    for (int line = 3; line <= 9; ++line)
        EXPECT_NE(err.find("script/input:" + std::to_string(line) + ": "), std::string::npos) << line << "\n" << err;
    EXPECT_EQ(err.find("script/input:1:"), std::string::npos) << err;
    EXPECT_EQ(err.find("script/input:2:"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "out.png"));
}

TEST_F(WindowTest, GetMessageFilteredOnAWindowThatIsGoneAnswersMinusOne) {
    register_class("G");
    HWND h = CreateWindowExA(0, "G", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    PostMessageA(h, WM_USER, 0, 0);
    DestroyWindow(h);
    MSG m{};
    // A dead window as the filter: nothing can ever come for it, so the call
    // fails at once (its message posted before it died stays queued), while
    // -1 as the filter still takes the thread's own messages.
    SetLastError(0);
    EXPECT_EQ(GetMessageA(&m, h, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    PostMessageA(0, WM_USER + 2, 0, 0);
    EXPECT_EQ(GetMessageA(&m, static_cast<HWND>(-1), 0, 0), 1);
    EXPECT_EQ(m.message.get(), WM_USER + 2u);
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message.get(), static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Windows made, changed and destroyed, menus, beeps, help, timers and input
// each leave a line in the journal.
TEST_F(WindowTest, EveryKindOfEventMakesAJournalLine) {
    register_class("J");
    HWND h = CreateWindowExA(0, "J", "Journal", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ShowWindow(h, SW_SHOW);
    SetWindowTextA(h, "Renamed");
    EnableWindow(h, 0);
    EnableWindow(h, 1);
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&Open");
    AppendMenuA(bar, MF_POPUP, file, "&File");
    SetMenu(h, bar);
    DrawMenuBar(h);
    MessageBeep(0);
    WinHelpA(h, "orders.hlp", 3, 0);
    SetTimer(h, 9, 100, 0);
    KillTimer(h, 9);
    std::filesystem::create_directories(home_.path() / "script");
    std::ofstream(home_.path() / "script" / "input") << "menu File>Open\n";
    MSG m{};
    for (int i = 0; i < 100 && GetMessageA(&m, 0, 0, 0); ++i) DispatchMessageA(&m);
    ShowWindow(h, SW_HIDE);
    DestroyWindow(h);
    std::vector<std::string> journal = qvplat::read_ui_journal();
    const std::string hw = qvplat::hex_field(h);
    for (const std::string kind : {"create", "show", "text", "disable", "enable", "menubar", "beep", "help", "timer",
                                   "killtimer", "input", "menu", "hide", "destroy"}) {
        EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const std::string& l) {
            return (l + "\t").find("\t" + kind + "\t") != std::string::npos;
        })) << kind;
    }
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const std::string& l) {
        return l.find("\ttext\t" + hw + "\tRenamed") != std::string::npos;
    }));
}

int g_timer_calls = 0;
void count_timer(HWND, UINT, uintptr_t, DWORD) { ++g_timer_calls; }

TEST_F(WindowTest, WindowScrollBarsAndTimerProcedures) {
    register_class("B");
    HWND h = CreateWindowExA(0, "B", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    RECT before{}, shown{}, hidden{};
    GetClientRect(h, &before);
    seen().clear();
    // A range shows the bar, which takes its width off the client area.
    EXPECT_TRUE(SetScrollRange(h, SB_VERT, 0, 50, 1));
    GetClientRect(h, &shown);
    EXPECT_EQ(before.right.get() - shown.right.get(), GetSystemMetrics(SM_CXVSCROLL));
    std::vector<UINT> got = messages_to(h);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_SIZE), got.end());
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 80, 1), 0);  // the previous position
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 50);        // kept within the range
    int low = -1, high = -1;
    ASSERT_TRUE(GetScrollRange(h, SB_VERT, &low, &high));
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 50));
    EXPECT_EQ(SetScrollPos(h, 7, 1, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A range of 0 to 0 hides it again.
    EXPECT_TRUE(SetScrollRange(h, SB_VERT, 0, 0, 1));
    GetClientRect(h, &hidden);
    EXPECT_EQ(hidden.right.get(), before.right.get());

    // A timer procedure is called by DispatchMessage; a value that is no
    // timer token is refused.
    g_timer_calls = 0;
    EXPECT_EQ(SetTimer(h, 3, 100, qvplat::timer_procedure_token(count_timer)), 3u);
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.message.get(), static_cast<UINT>(WM_TIMER));
    DispatchMessageA(&m);
    EXPECT_EQ(g_timer_calls, 1);
    EXPECT_TRUE(KillTimer(h, 3));
    // Nor is a window procedure's token or a window handle: neither would
    // ever be called when the timer fires.
    for (WNDPROC bad : {WNDPROC{0x1234567}, qvplat::procedure_token(recording_proc), WNDPROC{h}}) {
        SetLastError(0);
        EXPECT_EQ(SetTimer(h, 4, 100, bad), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

// A top-level window's menu handle must name a menu: anything else fails
// the creation with ERROR_INVALID_MENU_HANDLE and makes no window; a real
// menu becomes the bar; a child's number is its identifier, no menu.
TEST_F(WindowTest, TopLevelWindowWithAHandleThatIsNoMenuIsRefused) {
    register_class("Frame");
    HWND other = CreateWindowExA(0, "Frame", "O", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_NE(other, 0u);
    for (HMENU not_a_menu : {HMENU{0x4242}, static_cast<HMENU>(other)}) {
        SetLastError(0);
        EXPECT_EQ(CreateWindowExA(0, "Frame", "F", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, not_a_menu, 0, nullptr), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    }
    HMENU bar = CreateMenu();
    HWND top = CreateWindowExA(0, "Frame", "F", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, bar, 0, nullptr);
    ASSERT_NE(top, 0u);
    EXPECT_EQ(GetMenu(top), bar);
    HWND child = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, top, 0x4242, 0, nullptr);
    EXPECT_NE(child, 0u);
    DestroyWindow(top);
    DestroyWindow(other);
}

// The working set is asked of a process: the program's own (through
// GetCurrentProcess) answers, a handle that is no process is refused.
TEST_F(WindowTest, WorkingSetSizeIsAskedOfAProcessOnly) {
    uint32_t minimum = 0, maximum = 0;
    EXPECT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum, &maximum));
    EXPECT_GT(maximum, 0u);
    HWND window = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    for (HANDLE not_a_process : {HANDLE{0x4242}, HANDLE{0}, static_cast<HANDLE>(window)}) {
        SetLastError(0);
        EXPECT_FALSE(GetProcessWorkingSetSize(not_a_process, &minimum, &maximum)) << not_a_process;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    DestroyWindow(window);
}
}  // namespace
}  // namespace qvtest
