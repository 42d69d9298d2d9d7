// The window system's lock: taking the bias, revoking it when a second
// thread comes, and the waits on both sides of a revocation.
#include "system_lock.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qvplat::wnd {
namespace {

// The process may use the expedited barrier (registered once).
bool register_barrier() {
    return ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// A full memory barrier on every running thread of the process.
void barrier_on_every_thread() { ::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0); }

// Waits while `busy()` holds: a few yields, then short sleeps (the other
// side may hold the lock for a while, a modal loop for instance).
template <typename Busy>
void wait_while(Busy busy) {
    for (int spins = 0; busy(); ++spins) {
        if (spins < 64) std::this_thread::yield();
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

bool SystemLock::lock_slow(uint64_t me) {
    // The first thread takes the bias, or without the barrier shares the lock.
    static const bool barrier = register_barrier();
    uint64_t none = kNone;
    if (bias_.compare_exchange_strong(none, barrier ? me : kRevoked, std::memory_order_acquire) && barrier)
        return enter();
    if (bias_.load(std::memory_order_acquire) != kRevoked) {
        std::lock_guard<std::mutex> one_at_a_time(revoke_);
        if (bias_.load(std::memory_order_acquire) != kRevoked) {
            revoking_.store(true, std::memory_order_seq_cst);
            barrier_on_every_thread();
            wait_while([this] { return depth_.load(std::memory_order_acquire) > 0; });
            bias_.store(kRevoked, std::memory_order_release);
        }
    }
    shared_.lock();
    return false;
}

SystemLock::Held SystemLock::release_all() {
    if (bias_.load(std::memory_order_relaxed) == thread_token()) {
        const uint32_t depth = depth_.load(std::memory_order_relaxed);
        depth_.store(0, std::memory_order_release);
        return {depth, true};
    }
    return {shared_.release_all(), false};
}

void SystemLock::reacquire(Held held) {
    if (held.depth == 0) return;
    const uint64_t me = thread_token();
    // Acquire: a bias found revoked makes `revoking_` visible to the
    // thread's later leave_outermost().
    if (held.biased && bias_.load(std::memory_order_acquire) == me) {
        depth_.store(held.depth, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // as in enter()
        if (!revoking_.load(std::memory_order_acquire)) return;
        depth_.store(0, std::memory_order_release);
        wait_while([this, me] { return bias_.load(std::memory_order_acquire) == me; });
    }
    shared_.reacquire(held.depth);
}

void SystemLock::step_aside(uint64_t me) {
    depth_.store(0, std::memory_order_release);
    wait_while([this, me] { return bias_.load(std::memory_order_acquire) == me; });
    shared_.lock();
}

}  // namespace qvplat::wnd
