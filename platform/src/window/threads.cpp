// The window system's threads: waits that let go of the lock, sends to
// another thread's windows (run on that thread when it takes messages, while
// the sender runs the sends that come to it), the windows of a thread that
// ends, and whether another thread may still post to a waiting one.
#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "state.h"

namespace qvplat::wnd {
namespace {

// The thread `thread` of this process still runs.
bool thread_runs(DWORD thread) {
    return ::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(thread), 0) == 0 || errno != ESRCH;
}

// The threads of the process the kernel lists.
int threads_of_process() {
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return 1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count;
}

// Every window of `thread` whose parent is no window of that thread.
void outermost_windows_of(DWORD thread, HWND h, HWND parent_thread_window, std::vector<HWND>& out) {
    auto w = peek_window(h);
    if (!w) return;
    const bool mine = w->thread == thread;
    if (mine && !parent_thread_window) out.push_back(h);
    for (HWND c : w->children) outermost_windows_of(thread, c, mine ? h : 0, out);
}

// A thread other than the process's first is ending: its windows are
// destroyed on it (their procedures see WM_DESTROY on their own thread), its
// timers go, and sends waiting for it get 0. The first thread's windows go
// with the process.
void thread_ended() {
    const auto thread = static_cast<DWORD>(::syscall(SYS_gettid));
    if (static_cast<pid_t>(thread) == ::getpid()) return;
    System& s = sys();
    Guard g(s.lock);
    std::vector<HWND> windows;
    for (HWND t : std::vector<HWND>(s.top_level)) outermost_windows_of(thread, t, 0, windows);
    for (HWND h : windows) win::DestroyWindow(h);
    std::erase_if(s.timers, [thread](const Timer& t) { return t.thread == thread; });
    if (auto it = s.queues.find(thread); it != s.queues.end()) it->second.clear();
    wake_waiting_threads();
}

// Threads that have used the window system and not ended.
std::atomic<int> g_known_threads{0};

struct ThreadEnd {
    ThreadEnd() { g_known_threads.fetch_add(1, std::memory_order_relaxed); }
    ~ThreadEnd() {
        thread_ended();
        g_known_threads.fetch_sub(1, std::memory_order_relaxed);
    }
};

}  // namespace

void watch_thread_end() {
    thread_local ThreadEnd end;
    (void)&end;
}

void wake_waiting_threads() {
    System& s = sys();
    {
        std::lock_guard<std::mutex> hold(s.wake_mutex);
        s.wake_count.fetch_add(1, std::memory_order_relaxed);
    }
    s.wake.notify_all();
}

bool wait_released(std::chrono::milliseconds slice) {
    System& s = sys();
    const uint64_t seen = s.wake_count.load(std::memory_order_relaxed);
    const auto waiter = s.waiters.insert(seen);
    const SystemLock::Held held = s.lock.release_all();
    bool woken = false;
    {
        std::unique_lock<std::mutex> hold(s.wake_mutex);
        woken = s.wake.wait_for(hold, slice, [&] { return s.wake_count.load(std::memory_order_relaxed) != seen; });
    }
    s.lock.reacquire(held);
    s.waiters.erase(waiter);
    return woken;
}

bool others_may_post(std::chrono::steady_clock::time_point idle_since) {
    System& s = sys();
    const auto still_waiting = static_cast<int>(s.waiters.count(s.wake_count.load(std::memory_order_relaxed)));
    const int known = g_known_threads.load(std::memory_order_relaxed);
    if (known - 1 - still_waiting > 0) return true;
    return threads_of_process() > known && std::chrono::steady_clock::now() - idle_since < kUnknownThreadGrace;
}

bool deliver_sent(ThreadQueue& q) {
    if (q.sent.empty()) return false;
    while (!q.sent.empty()) {
        SentMessage* m = q.sent.front();
        q.sent.pop_front();
        m->result = send(m->hwnd, m->message, m->wparam, m->lparam);
        m->done = true;
        wake_waiting_threads();
    }
    q.inbox_waiting.store(!q.inbox.empty(), std::memory_order_relaxed);
    return true;
}

LRESULT send_to_thread(DWORD thread, HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    System& s = sys();
    SentMessage m{h, message, wparam, lparam};
    ThreadQueue& target = s.queues[thread];
    target.sent.push_back(&m);
    target.inbox_waiting.store(true, std::memory_order_release);
    wake_waiting_threads();
    ThreadQueue& own = own_queue();
    while (!m.done) {
        if (deliver_sent(own)) continue;
        end_program_if_asked();
        if (!thread_runs(thread)) {
            std::erase(target.sent, &m);
            return 0;
        }
        wait_released(kWaitSlice);
    }
    return m.result;
}

}  // namespace qvplat::wnd
