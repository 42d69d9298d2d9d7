// The display side's keep-alive timer.
#include "tools/qvdisplay/keep_alive.h"

#include "qvplat/display.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"

namespace qv::display {

namespace {

// The keep-alive whose timer runs (a thread timer carries no data of its own).
KeepAlive* running = nullptr;

}  // namespace

KeepAlive::KeepAlive(std::function<void()> send) : send_(std::move(send)) {}

KeepAlive::~KeepAlive() { stop(); }

void KeepAlive::start() {
    if (timer_ != 0) return;
    running = this;
    fired_ = false;
    timer_ = win::SetTimer(0, 0, kInterval, qvplat::timer_procedure_token(&KeepAlive::on_timer));
}

void KeepAlive::stop() {
    if (timer_ == 0) return;
    win::KillTimer(0, timer_);
    timer_ = 0;
    if (running == this) running = nullptr;
}

void KeepAlive::on_timer(uint32_t, uint32_t, uintptr_t id, uint32_t) {
    if (running != nullptr && running->timer_ == id) running->fire();
}

void KeepAlive::fire() {
    // Without a screen a person looks at, time moves only with the scripted
    // user; a timer that fires again while the script stands still would run
    // the clock on for ever. It stops, so that the missing input is reported.
    if (!qvplat::paint::Display::wanted()) {
        std::string position = qvplat::scripted_user_position();
        if (fired_ && position == last_position_) {
            stop();
            return;
        }
        last_position_ = position;
    }
    fired_ = true;
    ++sent_;
    send_();
}

}  // namespace qv::display
