// The display side's keep-alive: while it shows a call, a thread timer of
// the window system sends "KA" every 30 seconds. The timer is dispatched by
// the event loop that shows the call, on the thread that owns the data
// connection, so the records and their sequence numbers stay in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qv::display {

class KeepAlive {
public:
    static constexpr uint32_t kInterval = 30'000;  // milliseconds of the window system's clock

    // `send` sends one "KA"; it runs inside the event loop.
    explicit KeepAlive(std::function<void()> send);
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

    void start();
    void stop();
    int sent() const { return sent_; }

    // Runs the keep-alive for one shown call.
    class Shown {
    public:
        explicit Shown(KeepAlive& k) : k_(k) { k_.start(); }
        ~Shown() { k_.stop(); }
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;

    private:
        KeepAlive& k_;
    };

private:
    static void on_timer(uint32_t window, uint32_t message, uintptr_t id, uint32_t time);
    void fire();

    std::function<void()> send_;
    uintptr_t timer_ = 0;
    int sent_ = 0;
    bool fired_ = false;
    std::string last_position_;
};

}  // namespace qv::display
