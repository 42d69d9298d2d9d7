// The window system's lock: recursive, and nearly free while one thread
// alone uses the window system (a program's message loop takes it several
// times per message).
//
// The first thread that takes the lock holds it "biased": it enters and
// leaves with plain loads and stores on its own counters. When a second
// thread wants the lock, it revokes the bias once and for all: it raises
// `revoking_`, forces a memory barrier on every running thread of the
// process (membarrier), waits until the holder is outside, and from then on
// every thread takes the shared recursive mutex. Where the kernel offers no
// such barrier, the lock is shared from its first use. The lock needs no
// construction at run time, so it can live at a fixed address (the message
// loop's ways then find it without loading a pointer).
//
// A thread that waits (for a message, for the answer to a send) lets go of
// the lock at every depth it holds (release_all) and takes it back at the
// same depth afterwards (reacquire); a bias it held may have been revoked
// meanwhile, so the leaving side asks whether the thread still holds the
// bias instead of remembering how it entered.
//
// Invariants:
//  - `depth_` is written by the bias holder alone (plain load and store, no
//    read-modify-write); the revoking thread only reads it;
//  - the bias is never given back: once `bias_` is kRevoked it stays so;
//  - `revoking_` is raised before the bias is revoked and never lowered, so
//    while the holder reads it low its bias stands;
//  - while the holder is inside (depth_ > 0) the bias cannot be revoked, so
//    an unlock by the holder pairs with a biased lock as long as `bias_`
//    names it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace qvplat::wnd {

class SystemLock {
public:
    constexpr SystemLock() = default;
    SystemLock(const SystemLock&) = delete;
    SystemLock& operator=(const SystemLock&) = delete;

    // Takes the lock; true when it was taken through the bias, which
    // leave() must be told.
    bool enter() {
        const uint64_t me = thread_token();
        if (bias_.load(std::memory_order_relaxed) == me) [[likely]] {
            const uint32_t depth = depth_.load(std::memory_order_relaxed);
            depth_.store(depth + 1, std::memory_order_relaxed);
            if (depth > 0) return true;
            // Paired with the barrier the revoking thread forces on this
            // one: either it sees the depth, or this load sees `revoking_`.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!revoking_.load(std::memory_order_acquire)) [[likely]]
                return true;
            step_aside(me);
            return false;
        }
        return lock_slow(me);
    }
    // The bias holder's entry on a fast path that must not wait: true when
    // the caller holds the bias and no revocation is under way, with the
    // depth it found in `depth`, to be handed back to leave_biased(); else
    // false with nothing taken, and the caller goes its usual way through
    // enter().
    bool try_enter_biased(uint32_t& depth) {
        if (bias_.load(std::memory_order_relaxed) != thread_token()) return false;
        depth = depth_.load(std::memory_order_relaxed);
        depth_.store(depth + 1, std::memory_order_relaxed);
        if (depth > 0) return true;
        std::atomic_signal_fence(std::memory_order_seq_cst);  // as in enter()
        if (!revoking_.load(std::memory_order_acquire)) [[likely]]
            return true;
        depth_.store(0, std::memory_order_release);
        return false;
    }
    // The bias holder's outermost entry on a fast path: true when the
    // caller holds the bias at no depth and no revocation is under way (the
    // depth is then 1, left with leave_outermost()); else false with
    // nothing taken.
    bool try_enter_outermost() {
        if (bias_.load(std::memory_order_relaxed) != thread_token() || depth_.load(std::memory_order_relaxed) != 0)
            return false;
        depth_.store(1, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // as in enter()
        if (!revoking_.load(std::memory_order_acquire)) [[likely]]
            return true;
        depth_.store(0, std::memory_order_release);
        return false;
    }
    // Leaves an entry of try_enter_biased(): the depth goes back to what it
    // was (stored, not counted down, so that the next entry does not wait
    // for this one's count). A wait inside may have cost the bias: then the
    // entry is one of the shared mutex's.
    void leave_biased(uint32_t depth) {
        if (bias_.load(std::memory_order_relaxed) == thread_token()) [[likely]]
            depth_.store(depth, std::memory_order_release);
        else shared_.unlock();
    }

    // Leaves an outermost entry (try_enter_outermost, or try_enter_biased at
    // depth 0) with one
    // load and one store while no revocation has ever begun (the bias is
    // then still the caller's, whatever it did inside); false, with nothing
    // done, once one has: the caller then leaves through leave_biased(0).
    bool leave_outermost() {
        if (revoking_.load(std::memory_order_relaxed)) [[unlikely]]
            return false;
        depth_.store(0, std::memory_order_release);
        return true;
    }

    void lock() { enter(); }
    void unlock() {
        if (bias_.load(std::memory_order_relaxed) == thread_token())
            depth_.store(depth_.load(std::memory_order_relaxed) - 1, std::memory_order_release);
        else shared_.unlock();
    }

    // The depth a waiting thread let go of.
    struct Held {
        uint32_t depth = 0;
        bool biased = false;
    };
    // Lets go of the lock at every depth the calling thread holds it.
    Held release_all();
    // Takes the lock back at the depth release_all() let go of.
    void reacquire(Held held);

    // Holds the lock for a scope.
    class Guard {
    public:
        explicit Guard(SystemLock& lock) : lock_(lock) { lock.enter(); }
        ~Guard() { lock_.unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        SystemLock& lock_;
    };

    // True while the bias holds (tests).
    bool biased() const { return bias_.load(std::memory_order_relaxed) > kRevoked; }

private:
    static constexpr uint64_t kNone = 0;     // no thread has taken the lock yet
    static constexpr uint64_t kRevoked = 1;  // shared by every thread

    // A number for the calling thread that no other running thread has: its
    // thread pointer (one register read, no thread-local lookup). A thread
    // that starts after the bias holder has ended may get the same number
    // and with it the bias, which is then as good as its own: the holder
    // left the lock before it ended, and the bias only ever stands for the
    // one thread that uses it.
    static uint64_t thread_token() { return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()); }

    // True when the bias was free and is now the caller's.
    bool lock_slow(uint64_t me);
    // The holder met a revocation on entering: it leaves its bias to the
    // revoking thread and queues for the shared mutex.
    void step_aside(uint64_t me);

    std::atomic<uint64_t> bias_{kNone};
    std::atomic<uint32_t> depth_{0};  // the bias holder's nesting
    std::atomic<bool> revoking_{false};
    // A recursive mutex that can tell its holder's depth.
    class Shared {
    public:
        void lock() {
            const uint64_t me = thread_token();
            if (owner_.load(std::memory_order_relaxed) == me) {
                ++count_;
                return;
            }
            mutex_.lock();
            owner_.store(me, std::memory_order_relaxed);
            count_ = 1;
        }
        void unlock() {
            if (--count_ > 0) return;
            owner_.store(0, std::memory_order_relaxed);
            mutex_.unlock();
        }
        // Lets go at every depth; the depth it was held at (0: not held).
        uint32_t release_all() {
            if (owner_.load(std::memory_order_relaxed) != thread_token()) return 0;
            const uint32_t depth = count_;
            count_ = 0;
            owner_.store(0, std::memory_order_relaxed);
            mutex_.unlock();
            return depth;
        }
        void reacquire(uint32_t depth) {
            if (depth == 0) return;
            mutex_.lock();
            owner_.store(thread_token(), std::memory_order_relaxed);
            count_ = depth;
        }

    private:
        std::mutex mutex_;
        std::atomic<uint64_t> owner_{0};  // the holder's thread token, 0 when free
        uint32_t count_ = 0;              // the holder's depth
    };

    std::mutex revoke_;  // one revoking thread at a time
    Shared shared_;
};

}  // namespace qvplat::wnd
