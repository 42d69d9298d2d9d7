// A thread's list of queued messages: a ring that grows by doubling and
// never shrinks, so a loop that posts and takes messages allocates nothing
// once the ring has reached its working size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvplat/window_types.h"

namespace qvplat::wnd {

// 32 bytes: the time sits before the 8-byte lParam, so no padding is left.
struct QueuedMessage {
    QueuedMessage() = default;
    QueuedMessage(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam, win::DWORD time,
                  int32_t x, int32_t y)
        : hwnd(hwnd), message(message), wparam(wparam), time(time), lparam(lparam), x(x), y(y) {}

    win::HWND hwnd = 0;
    win::UINT message = 0;
    win::WPARAM wparam = 0;
    win::DWORD time = 0;
    win::LPARAM lparam = 0;
    int32_t x = 0, y = 0;
};
static_assert(sizeof(QueuedMessage) == 32);

class MessageRing {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The k-th message from the front (k < size()).
    QueuedMessage& operator[](size_t k) { return slots_[(head_ + k) & mask_]; }

    void push_back(const QueuedMessage& m) { emplace_back(m); }
    // Builds the message in its slot (no copy through a temporary).
    template <typename... Fields>
    void emplace_back(Fields... fields) {
        if (count_ == capacity_) [[unlikely]]
            grow();
        slots_[(head_ + count_) & mask_] = QueuedMessage(fields...);
        ++count_;
    }
    void push_front(const QueuedMessage& m) {
        if (count_ == capacity_) grow();
        head_ = (head_ - 1) & mask_;
        slots_[head_] = m;
        ++count_;
    }
    void pop_front() {
        head_ = (head_ + 1) & mask_;
        --count_;
    }
    // Removes the k-th message; those behind it move up.
    void erase(size_t k) {
        for (; k + 1 < count_; ++k) (*this)[k] = (*this)[k + 1];
        --count_;
    }

private:
    void grow() {
        std::vector<QueuedMessage> bigger(slots_.empty() ? 64 : slots_.size() * 2);
        for (size_t k = 0; k < count_; ++k) bigger[k] = (*this)[k];
        slots_.swap(bigger);
        head_ = 0;
        capacity_ = slots_.size();
        mask_ = capacity_ - 1;
    }

    std::vector<QueuedMessage> slots_;  // a power of two long
    size_t head_ = 0;
    size_t count_ = 0;
    size_t capacity_ = 0;
    size_t mask_ = 0;
};

}  // namespace qvplat::wnd
