// The window system's thread rules: a thread waiting for a message holds no
// lock and wakes as soon as another thread posts to it; a send to another
// thread's window runs on that thread while the sender waits (and runs the
// sends that come to it meanwhile, so two threads sending to each other go
// on); a waiting thread is out of input only once no other thread can
// still post to it; the windows of a thread that ends are destroyed.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

using namespace win;
using Clock = std::chrono::steady_clock;

// Far beyond any wake-up on a loaded machine, far below the waits the rules
// forbid (the 30 s of a script's waitfile, a thread that never wakes).
constexpr auto kPrompt = std::chrono::seconds(3);

DWORD this_thread_id() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

constexpr UINT kAsk = WM_USER + 1;     // sends kAnswer to the other window; answers its result + 1
constexpr UINT kAnswer = WM_USER + 2;  // answers 41 when run on the window's own thread
constexpr UINT kDone = WM_USER + 3;
constexpr UINT kNestedLoop = WM_USER + 4;  // runs a loop of its own until a worker's kDone

std::atomic<HWND> g_windows[2];

LRESULT thread_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    const bool own_thread = GetWindowThreadProcessId(h, nullptr) == this_thread_id();
    if (m == kAnswer) return own_thread ? 41 : -1000;
    if (m == kAsk) {
        const HWND other = g_windows[0] == h ? g_windows[1] : g_windows[0];
        return own_thread ? SendMessageA(other, kAnswer, 0, 0) + 1 : -1000;
    }
    if (m == WM_DESTROY && !own_thread) seen().push_back({h, m, w, l});
    return DefWindowProcA(h, m, w, l);
}

HWND make_window() {
    HWND h = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetWindowLongA(h, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(thread_proc)));
    return h;
}

// Takes and dispatches messages until kDone arrives.
void run_loop_until_done() {
    MSG m{};
    while (GetMessageA(&m, 0, 0, 0) && m.message.get() != kDone) DispatchMessageA(&m);
}

// Joined by the test once the dispatch is over: a procedure runs under the
// window system's lock, which the worker's thread end takes.
std::thread g_nested_worker;

LRESULT nested_loop_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != kNestedLoop) return DefWindowProcA(h, m, w, l);
    // A modal loop inside the procedure: it waits with the lock let go, and
    // the worker's post is the lock's first use by a second thread.
    g_nested_worker = std::thread([h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessageA(h, kDone, 0, 0);
    });
    run_loop_until_done();
    return 5;
}

class WindowThreadsTest : public WindowTest {};

TEST_F(WindowThreadsTest, APostFromAWorkerWakesTheThreadWaitingInGetMessageAtOnce) {
    HWND h = make_window();
    std::atomic<Clock::rep> posted_at{0};
    Clock::duration longest_call{};
    std::thread worker([&] {
        // The loop thread is (or soon is) waiting in GetMessage: calls into
        // the window system go through at once, and the post wakes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto before = Clock::now();
        EXPECT_TRUE(IsWindow(h));
        posted_at = Clock::now().time_since_epoch().count();
        EXPECT_TRUE(PostMessageA(h, kDone, 7, 0));
        longest_call = Clock::now() - before;
    });
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    const auto woken = Clock::now();
    worker.join();
    EXPECT_EQ(m.message.get(), kDone);
    EXPECT_EQ(m.wParam.get(), 7u);
    EXPECT_TRUE(exhausted_.empty()) << exhausted_.front();
    EXPECT_LT(woken - Clock::time_point(Clock::duration(posted_at.load())), kPrompt);
    EXPECT_LT(longest_call, kPrompt);
    DestroyWindow(h);
}

TEST_F(WindowThreadsTest, ASendToAnotherThreadsWindowRunsOnThatThreadAndAnswersTheSender) {
    g_windows[0] = make_window();
    g_windows[1] = make_window();
    LRESULT answer = 0;
    std::thread worker([&] {
        answer = SendMessageA(g_windows[0], kAnswer, 0, 0);
        PostMessageA(g_windows[0], kDone, 0, 0);
    });
    run_loop_until_done();
    worker.join();
    EXPECT_EQ(answer, 41);
    EXPECT_TRUE(exhausted_.empty()) << exhausted_.front();
    // A send the loop thread makes to its own window runs at once.
    EXPECT_EQ(SendMessageA(g_windows[0], kAnswer, 0, 0), 41);
    DestroyWindow(g_windows[0]);
    DestroyWindow(g_windows[1]);
}

TEST_F(WindowThreadsTest, ADispatchWhoseProcedureWaitedWhileASecondThreadCameLeavesTheLockFree) {
    HWND h = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetWindowLongA(h, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(nested_loop_proc)));
    ASSERT_TRUE(PostMessageA(h, kNestedLoop, 0, 0));
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(DispatchMessageA(&m), 5);
    g_nested_worker.join();
    // This thread is outside the window system now: another thread gets in
    // at once (it would wait for good if the dispatch still held the lock).
    std::atomic<bool> through{false};
    std::thread other([&] {
        EXPECT_TRUE(IsWindow(h));
        through = true;
        PostMessageA(h, kDone, 0, 0);
    });
    const auto start = Clock::now();
    while (!through && Clock::now() - start < kPrompt) std::this_thread::yield();
    EXPECT_TRUE(through);
    run_loop_until_done();  // lets the other thread through in any case
    other.join();
    EXPECT_TRUE(exhausted_.empty()) << exhausted_.front();
    DestroyWindow(h);
}

TEST_F(WindowThreadsTest, TwoThreadsSendingToEachOtherBothGetTheirAnswers) {
    g_windows[0] = make_window();
    std::atomic<bool> ready{false};
    std::atomic<int> started{0};
    LRESULT worker_answer = 0;
    std::thread worker([&] {
        g_windows[1] = make_window();
        ready = true;
        ++started;
        while (started < 2) std::this_thread::yield();
        // Each thread's ask runs on the other thread while that one waits in
        // its own send, and sends back to a thread that waits as well.
        worker_answer = SendMessageA(g_windows[0], kAsk, 0, 0);
        run_loop_until_done();
        DestroyWindow(g_windows[1]);
    });
    while (!ready) std::this_thread::yield();
    ++started;
    while (started < 2) std::this_thread::yield();
    const LRESULT loop_answer = SendMessageA(g_windows[1], kAsk, 0, 0);
    PostMessageA(g_windows[1], kDone, 0, 0);
    worker.join();
    EXPECT_TRUE(exhausted_.empty()) << exhausted_.front();
    EXPECT_EQ(loop_answer, 42);
    EXPECT_EQ(worker_answer, 42);
    DestroyWindow(g_windows[0]);
}

TEST_F(WindowThreadsTest, AThreadIsOutOfInputOnlyOnceNoOtherThreadCanPost) {
    HWND h = make_window();
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PostMessageA(h, WM_USER, 1, 0);
    });
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.message.get(), WM_USER);
    EXPECT_TRUE(exhausted_.empty());
    worker.join();
    // Nobody is left to post: the diagnostic comes, then WM_QUIT, no hang
    // (a sanitizer's own thread, which never posts, is waited for a while).
    const auto before = Clock::now();
    EXPECT_FALSE(GetMessageA(&m, 0, 0, 0));
    EXPECT_LT(Clock::now() - before, kPrompt + std::chrono::seconds(5));
    ASSERT_EQ(exhausted_.size(), 1u);
    EXPECT_NE(exhausted_[0].find("input exhausted"), std::string::npos);
    DestroyWindow(h);
}

TEST_F(WindowThreadsTest, TheWindowsOfAThreadThatEndsAreDestroyedOnThatThread) {
    HWND parent = 0, child = 0;
    std::thread([&] {
        parent = make_window();
        child = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, parent, 0, 0, nullptr);
        SetWindowLongA(child, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(thread_proc)));
    }).join();
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    // WM_DESTROY ran on the ended thread (none noted it from another).
    EXPECT_TRUE(seen().empty());
}

}  // namespace
}  // namespace qvtest
