// Per-thread values for the hottest paths (the message loop): the first
// thread that asks for a value gets one that is found by comparing its
// thread pointer with a word, without a thread-local lookup (in
// position-independent code each thread-local access is a call into the
// loader, and the registers saved around such a call cost more than the
// work). Every other thread gets its own thread-local value, as usual.
//
// Invariants:
//  - `owner_` names the thread whose value `first_` is, or 0 when none;
//    only that thread reads or writes `first_`;
//  - a thread pointer is unique among running threads; when the first
//    thread ends it gives the value up (reset to T{}) before its thread
//    pointer can be reused, and the next thread to ask takes it over.
#pragma once

#include <atomic>
#include <cstdint>

namespace qvplat {

template <typename T>
class FirstThreadLocal {
public:
    // The calling thread's value (T{} when the thread first asks).
    static T& get() {
        if (owner_.load(std::memory_order_relaxed) == thread_pointer()) [[likely]]
            return first_;
        return others();
    }

    // The value when the caller is the first thread, else null: a caller
    // that then goes a way of its own makes no call here.
    static T* if_first() {
        return owner_.load(std::memory_order_relaxed) == thread_pointer() ? &first_ : nullptr;
    }

private:
    static uintptr_t thread_pointer() { return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()); }

    // Gives the first value up when its thread ends.
    struct Release {
        ~Release() {
            first_ = T{};
            owner_.store(0, std::memory_order_release);
        }
    };

    [[gnu::noinline]] static T& others() {
        constinit thread_local T own{};
        constinit thread_local bool tried = false;
        if (!tried) {
            // A thread asks to be first once; a free value is taken over.
            tried = true;
            uintptr_t none = 0;
            if (owner_.compare_exchange_strong(none, thread_pointer(), std::memory_order_acquire)) {
                thread_local Release release;
                (void)&release;
                return first_;
            }
        }
        return own;
    }

    [[gnu::visibility("hidden")]] static inline std::atomic<uintptr_t> owner_{0};
    [[gnu::visibility("hidden")]] static inline T first_{};
};

}  // namespace qvplat
