// A thread's list of queued messages: a ring that grows by doubling and
// never shrinks, so a loop that posts and takes messages allocates nothing
// once the ring has reached its working size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "qvplat/window_types.h"

namespace qvplat::wnd {

// Laid out as the MSG record it becomes (seven 32-bit fields; the lParam a
// message carries is 32 bits wide), so taking it is one copy.
struct QueuedMessage {
    QueuedMessage() = default;
    QueuedMessage(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam, win::DWORD time,
                  int32_t x, int32_t y)
        : hwnd(hwnd), message(message), wparam(wparam), lparam(static_cast<int32_t>(lparam)), time(time), x(x), y(y) {}

    win::HWND hwnd = 0;
    win::UINT message = 0;
    win::WPARAM wparam = 0;
    int32_t lparam = 0;
    win::DWORD time = 0;
    int32_t x = 0, y = 0;
    uint32_t unused = 0;  // to 32 bytes, so a slot is found by a shift
};
static_assert(sizeof(QueuedMessage) == 32);

// The front and back run on as counters (unsigned, so they wrap) and pick
// their slot through the mask: taking a message moves one counter, adding
// one moves the other.
class MessageRing {
public:
    size_t size() const { return back_ - front_; }
    bool empty() const { return back_ == front_; }
    // The k-th message from the front (k < size()).
    QueuedMessage& operator[](size_t k) { return slots_[(front_ + k) & mask_]; }
    QueuedMessage& front() { return slots_[front_ & mask_]; }

    // True when one more message fits below `limit` without the ring growing.
    bool has_room(size_t limit) const { return size() < capacity_ && size() < limit; }

    void push_back(const QueuedMessage& m) { emplace_back(m); }
    // Builds the message in its slot (no copy through a temporary).
    template <typename... Fields>
    void emplace_back(Fields... fields) {
        if (size() == capacity_) [[unlikely]]
            grow();
        emplace_in_room(fields...);
    }
    // The same where has_room() said yes.
    template <typename... Fields>
    void emplace_in_room(Fields... fields) {
        slots_[back_ & mask_] = QueuedMessage(fields...);
        ++back_;
    }
    void push_front(const QueuedMessage& m) {
        if (size() == capacity_) grow();
        --front_;
        slots_[front_ & mask_] = m;
    }
    void pop_front() { ++front_; }
    // Removes the k-th message; those behind it move up.
    void erase(size_t k) {
        for (; k + 1 < size(); ++k) (*this)[k] = (*this)[k + 1];
        --back_;
    }

private:
    [[gnu::noinline]] void grow() {
        const size_t capacity = capacity_ ? capacity_ * 2 : 64;
        auto bigger = std::make_unique<QueuedMessage[]>(capacity);
        const size_t count = size();
        for (size_t k = 0; k < count; ++k) bigger[k] = (*this)[k];
        slots_ = std::move(bigger);
        front_ = 0;
        back_ = count;
        capacity_ = capacity;
        mask_ = capacity - 1;
    }

    std::unique_ptr<QueuedMessage[]> slots_;  // capacity_ long, a power of two
    size_t front_ = 0;
    size_t back_ = 0;
    size_t capacity_ = 0;
    size_t mask_ = 0;
};

}  // namespace qvplat::wnd
