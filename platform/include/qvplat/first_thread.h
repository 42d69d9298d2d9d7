// Per-thread values for the hottest paths (the message loop): the first
// thread that asks for a value gets one that is found by comparing its
// thread pointer with a word, without a thread-local lookup (in
// position-independent code each thread-local access is a call into the
// loader, and the registers saved around such a call cost more than the
// work). Every other thread gets its own thread-local value, as usual.
//
// One thread is first for every kind of value (the window system's and the
// run time's alike): a path that has found the caller first once may use
// any kind's first value without asking again (first()).
//
// Invariants:
//  - `FirstThread::owner` names the thread whose values the `first_` of
//    every kind are, or 0 when none; only that thread reads or writes them;
//  - a thread pointer is unique among running threads; when the first
//    thread ends it gives every kind's value up (reset to T{}) before its
//    thread pointer can be reused, and the next thread to ask takes the
//    values over.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace qvplat {

namespace detail {
struct FirstThread {
    static uintptr_t thread_pointer() { return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()); }
    // The same, read again where it is needed: after a call the compiler
    // would otherwise keep the first reading in a saved register (a push,
    // a pop and a stack adjustment for a one-instruction read).
    static uintptr_t thread_pointer_again() {
#if defined(__x86_64__)
        uintptr_t tp;
        asm volatile("mov %%fs:0, %0" : "=r"(tp));
        return tp;
#else
        return thread_pointer();
#endif
    }
    static bool is_first() { return owner.load(std::memory_order_relaxed) == thread_pointer(); }

    // A kind's reset, run when the first thread ends; registered once per
    // kind as the program starts. A kind past the table could not be given
    // up: the program stops at once rather than hand it on.
    static int add_reset(void (*reset)()) {
        const int k = kinds.fetch_add(1, std::memory_order_relaxed);
        if (k >= kMaxKinds) std::abort();
        resets[k] = reset;
        return k;
    }
    // The calling thread, not first, asks to be first, once: true when it
    // now is (a free place is taken over).
    [[gnu::noinline]] static bool claim() {
        constinit thread_local bool tried = false;
        if (tried) return false;
        tried = true;
        uintptr_t none = 0;
        if (!owner.compare_exchange_strong(none, thread_pointer(), std::memory_order_acquire)) return false;
        thread_local Release release;
        (void)&release;
        return true;
    }

    static constexpr int kMaxKinds = 8;
    [[gnu::visibility("hidden")]] static inline std::atomic<uintptr_t> owner{0};
    [[gnu::visibility("hidden")]] static inline std::atomic<int> kinds{0};
    [[gnu::visibility("hidden")]] static inline void (*resets[kMaxKinds])() = {};

private:
    // Gives the first values up when their thread ends.
    struct Release {
        ~Release() {
            const int n = kinds.load(std::memory_order_relaxed);
            for (int k = 0; k < n; ++k) resets[k]();
            owner.store(0, std::memory_order_release);
        }
    };
};
}  // namespace detail

template <typename T>
class FirstThreadLocal {
public:
    // The calling thread's value (T{} when the thread first asks).
    static T& get() {
        if (detail::FirstThread::is_first()) [[likely]]
            return first();
        return others();
    }

    // The value when the caller is the first thread, else null: a caller
    // that then goes a way of its own makes no call here.
    static T* if_first() { return detail::FirstThread::is_first() ? &first() : nullptr; }

    // The first thread's value: only for a caller known to be the first
    // thread (is_first(), or a value of another kind found first).
    static T& first() {
        (void)&registered_;
        return first_;
    }

private:
    static void reset() { first_ = T{}; }

    [[gnu::noinline]] static T& others() {
        constinit thread_local T own{};
        if (detail::FirstThread::claim()) return first();
        return own;
    }

    [[gnu::visibility("hidden")]] static inline T first_{};
    static inline const int registered_ = detail::FirstThread::add_reset(&reset);
};

}  // namespace qvplat
