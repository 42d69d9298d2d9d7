// A thread's list of queued messages: a ring that grows by doubling and
// never shrinks, so a loop that posts and takes messages allocates nothing
// once the ring has reached its working size.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "qvplat/window_types.h"

namespace qvplat::wnd {

// The cursor position, kept as one 8-byte word so that it is read and
// stored whole.
struct CursorPos {
    int32_t x = 0, y = 0;
};

// Laid out as the MSG record it becomes (seven 32-bit fields; the lParam a
// message carries is 32 bits wide), so taking it is one copy.
struct QueuedMessage {
    QueuedMessage() = default;
    QueuedMessage(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam, win::DWORD time,
                  CursorPos at)
        : hwnd(hwnd),
          message(message),
          wparam(wparam),
          lparam(static_cast<int32_t>(lparam)),
          time(time),
          x(at.x),
          y(at.y) {}

    win::HWND hwnd = 0;
    win::UINT message = 0;
    win::WPARAM wparam = 0;
    int32_t lparam = 0;
    win::DWORD time = 0;
    int32_t x = 0, y = 0;
    uint32_t unused = 0;  // to 32 bytes, so a slot is found by a shift
};
static_assert(sizeof(QueuedMessage) == 32);
static_assert(offsetof(QueuedMessage, y) == offsetof(QueuedMessage, x) + sizeof(int32_t));

// The front and back run on as byte offsets (unsigned, so they wrap; a
// slot's size divides the wrap) and pick their slot through the byte mask:
// taking a message moves one offset by a slot, adding one moves the other,
// and a slot's address is the storage's plus the offset under the mask.
// One thread changes a ring (its owner, or any thread under the lock); the
// offsets are atomics so that another thread may read the ring's size
// (size_elsewhere) while the owner works on it.
class MessageRing {
public:
    static constexpr size_t kSlot = sizeof(QueuedMessage);
    static_assert((kSlot & (kSlot - 1)) == 0);

    // `limit`: the most messages that room() lets the ring hold.
    explicit MessageRing(size_t limit = SIZE_MAX) : limit_(limit) {}
    MessageRing(const MessageRing&) = delete;
    MessageRing& operator=(const MessageRing&) = delete;

    size_t size() const { return (back() - front_offset()) / kSlot; }
    // The size as another thread sees it while the owner works on the ring:
    // off by the messages taken or added meanwhile, never below 0.
    size_t size_elsewhere() const {
        const size_t front = front_.load(std::memory_order_relaxed);
        const size_t back = back_.load(std::memory_order_relaxed);
        return static_cast<ptrdiff_t>(back - front) > 0 ? (back - front) / kSlot : 0;
    }
    // The k-th message from the front (k < size()).
    QueuedMessage& operator[](size_t k) { return slot(front_offset() + k * kSlot); }

    void push_back(const QueuedMessage& m) {
        if (size() == capacity_) [[unlikely]]
            grow();
        const size_t back = this->back();
        slot(back) = m;
        push_filled(back);
    }
    // True when one more message fits below the ring's limit without the
    // ring growing, with the back offset in `back`: the caller fills the
    // slot behind the last message (back_slot) in place and adds it with
    // push_filled(back).
    bool room(size_t& back) const {
        back = this->back();
        return back - front_offset() < room_bytes_;
    }
    QueuedMessage& back_slot(size_t back) { return slot(back); }
    void push_filled(size_t back) { back_.store(back + kSlot, std::memory_order_relaxed); }
    void push_front(const QueuedMessage& m) {
        if (size() == capacity_) grow();
        const size_t front = front_offset() - kSlot;
        slot(front) = m;
        front_.store(front, std::memory_order_relaxed);
    }
    void pop_front() { front_.store(front_offset() + kSlot, std::memory_order_relaxed); }
    // Copies the first message's first `size` bytes to `out` and removes it;
    // false (nothing done) when the ring is empty. The offsets are read
    // once.
    bool take_front(void* out, size_t size) {
        const size_t front = front_offset();
        if (front == back()) return false;
        std::memcpy(out, &slot(front), size);
        front_.store(front + kSlot, std::memory_order_relaxed);
        return true;
    }
    // Removes the k-th message; those behind it move up.
    void erase(size_t k) {
        for (; k + 1 < size(); ++k) (*this)[k] = (*this)[k + 1];
        back_.store(back() - kSlot, std::memory_order_relaxed);
    }
    // Drops every message and the storage.
    void clear() {
        slots_.reset();
        front_.store(0, std::memory_order_relaxed);
        back_.store(0, std::memory_order_relaxed);
        capacity_ = 0;
        mask_ = 0;
        room_bytes_ = 0;
    }

private:
    size_t front_offset() const { return front_.load(std::memory_order_relaxed); }
    size_t back() const { return back_.load(std::memory_order_relaxed); }
    QueuedMessage& slot(size_t offset) const {
        return *reinterpret_cast<QueuedMessage*>(reinterpret_cast<char*>(slots_.get()) + (offset & mask_));
    }

    // The offsets stay as they are (another thread may be reading them);
    // the messages move to their offsets' slots in the bigger ring.
    [[gnu::noinline]] void grow() {
        const size_t capacity = capacity_ ? capacity_ * 2 : 64;
        auto bigger = std::make_unique<QueuedMessage[]>(capacity);
        const size_t front = front_offset();
        for (size_t k = 0, count = size(); k < count; ++k)
            bigger[((front / kSlot) + k) & (capacity - 1)] = (*this)[k];
        slots_ = std::move(bigger);
        capacity_ = capacity;
        mask_ = (capacity - 1) * kSlot;
        room_bytes_ = (capacity < limit_ ? capacity : limit_) * kSlot;
    }

    std::unique_ptr<QueuedMessage[]> slots_;  // capacity_ long, a power of two
    std::atomic<size_t> front_{0};
    std::atomic<size_t> back_{0};
    size_t capacity_ = 0;
    size_t mask_ = 0;  // in bytes: (capacity_ - 1) slots
    size_t limit_;
    size_t room_bytes_ = 0;  // the smaller of capacity_ and limit_, in bytes
};

}  // namespace qvplat::wnd
