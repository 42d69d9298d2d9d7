// The real display: when one is wanted ($DISPLAY or $WAYLAND_DISPLAY, not
// QV_HEADLESS=1) the screen shows in a window and a person's keys and mouse
// go into the queues as the scripted user's do. A thread waiting for a
// message shows the screen and waits for the person (the virtual clock
// follows real time meanwhile, so timers fire); it never runs out of input.
//
// The person's input is held in arrival order and handed on one event at a
// time, each only when the waiting thread has nothing left to retrieve: a
// key goes to the window that has the focus once the keys before it are
// handled, as typing ahead does on the system (Tab then a letter puts the
// letter in the next field).
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "qvplat/desktop_clipboard.h"
#include "qvplat/display.h"
#include "qvplat/ui_journal.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

class QueueSink final : public paint::InputSink {
public:
    void key(uint32_t vk, bool down, bool) override {
        held_.push_back([vk, down] {
            bool alt = (sys().async_key_state[VK_MENU] & 0x80) && vk != VK_MENU;
            user_key(vk, down, alt);
        });
    }
    // The characters of keys come from TranslateMessage, as for the scripted
    // user; what only the layout or an input method makes (a letter beyond
    // ASCII) goes to the focus window whole.
    void character(char32_t ch, bool by_key) override {
        if (!by_key) held_.push_back([ch] { user_character(ch); });
    }
    void mouse_move(paint::Point at) override {
        held_.push_back([this, at] { mouse(at, WM_MOUSEMOVE, keys()); });
    }
    void mouse_button(paint::MouseButton button, bool down, paint::Point at, uint32_t time_ms) override {
        UINT message = button == paint::MouseButton::Left    ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                       : button == paint::MouseButton::Right ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                                             : (down ? 0x0207u : 0x0208u);
        const bool left_down = down && button == paint::MouseButton::Left;
        // Two presses are a double click by when the person made them, not
        // when they are handled.
        if (left_down && double_click(at, time_ms)) message = WM_LBUTTONDBLCLK;
        held_.push_back([this, at, message, button, down, left_down] {
            if (button == paint::MouseButton::Left) left_held_ = down;
            if (button == paint::MouseButton::Right) right_held_ = down;
            UINT taken = message;
            if (left_down) {
                // A double click is two presses on one window: the second
                // press of a quick pair whose first went to another window
                // (the program made its window anew in between) is a press
                // of its own there.
                HWND under = window_at(at.x, at.y);
                if (taken == WM_LBUTTONDBLCLK && under != pressed_) taken = WM_LBUTTONDOWN;
                pressed_ = under;
            }
            mouse(at, taken, keys(), left_down);
        });
    }
    void mouse_wheel(int32_t notches, paint::Point at) override {
        held_.push_back([notches, at] {
            // The wheel turns what is under the pointer (a list the
            // person points at scrolls without being clicked first); with
            // nothing there, the window that has the focus.
            HWND h = window_at(at.x, at.y);
            if (!h || mouse_blocked(top_level_of(h))) h = sys().focus;
            if (h) user_input(h, 0x020A, static_cast<WPARAM>(notches * 120) << 16, client_lparam(at.x, at.y));
        });
    }
    void close_requested() override {
        held_.push_back([] {
            for (HWND t : sys().top_level)
                if (peek_window(t)) win::PostMessageA(t, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
    }

    // Hands on the oldest event held; false when none is.
    bool hand_on() {
        if (held_.empty()) return false;
        std::function<void()> event = std::move(held_.front());
        held_.pop_front();
        event();
        return true;
    }

private:
    std::deque<std::function<void()>> held_;
    bool left_held_ = false, right_held_ = false;  // as the events handed on left them
    HWND pressed_ = 0;  // the window under the last left press handed on

    // A second press soon after the first and near it is a double click.
    bool double_click(paint::Point at, uint32_t time_ms) {
        bool twice = last_press_ms_ && time_ms - *last_press_ms_ < 500 && std::abs(at.x - last_at_.x) <= 4 &&
                     std::abs(at.y - last_at_.y) <= 4;
        last_press_ms_ = twice ? std::nullopt : std::optional<uint32_t>(time_ms);
        last_at_ = at;
        return twice;
    }
    std::optional<uint32_t> last_press_ms_;  // the last press that may begin a double click
    paint::Point last_at_{};

    // A press of the left button activates the top-level window under it
    // and brings it to the top, unless a window holds the mouse. A disabled one (a popup that waits for the
    // person blocks it) is neither activated nor raised, and it and
    // everything in it take no mouse input unless they hold the capture; a
    // press on it beeps and brings the box that waits to the front.
    // The wParam of a mouse message: the buttons held after it, Shift and Ctrl.
    WPARAM keys() const {
        WPARAM k = (left_held_ ? MK_LBUTTON : 0) | (right_held_ ? MK_RBUTTON : 0);
        if (sys().async_key_state[VK_SHIFT] & 0x80) k |= MK_SHIFT;
        if (sys().async_key_state[VK_CONTROL] & 0x80) k |= MK_CONTROL;
        return k;
    }

    static void mouse(paint::Point at, UINT message, WPARAM keys, bool activates = false) {
        set_cursor_pos(at.x, at.y);
        HWND under = window_at(at.x, at.y);
        HWND top = top_level_of(under);
        if (mouse_blocked(top)) {
            const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
                               message == 0x0207 /* WM_MBUTTONDOWN */;
            if (press) press_on_disabled(top, message);
            return;
        }
        // A window holding the mouse (an open menu, a dropped list, a drag)
        // takes the press without any window being activated.
        if (activates && !sys().capture && peek_window(top) && top != sys().active) win::SetForegroundWindow(top);
        if (activates && !sys().capture) activate_mdi_child_under(under);
        route_mouse(under, message, keys, at.x, at.y);
    }
};

struct RealDisplay {
    bool tried = false;
    QueueSink sink;
    std::unique_ptr<paint::Screen> screen;
    std::unique_ptr<paint::Display> display;
};

RealDisplay& real() {
    static RealDisplay r;
    return r;
}

// The display, opened on first use when one is wanted.
RealDisplay& opened() {
    RealDisplay& r = real();
    if (!r.tried) {
        r.tried = true;
        if (paint::Display::wanted()) {
            r.screen = std::make_unique<paint::Screen>();
            r.display = paint::Display::open(*r.screen, r.sink);
            if (r.display) journal_ui("display", {"opened"});
        }
    }
    return r;
}

}  // namespace

bool person_at_display() {
    Guard g(sys().lock);
    return opened().display != nullptr;
}

bool real_display_step() {
    RealDisplay& r = opened();
    if (!r.display) return false;
    if (r.sink.hand_on()) return true;
    compose_screen(*r.screen);
    r.display->present(*r.screen);
    // Told after the screen is shown: what the person sees is what the
    // program waits with. A copy, so that the observer may replace itself.
    if (DisplayWaitObserver observer = sys().display_wait) observer();
    // Wait for the person up to the next timer (at most 50 ms at a time),
    // with the lock let go between short looks at the display, so that
    // other threads' posts and sends get through and wake this one.
    uint32_t wait = 50;
    for (const Timer& t : sys().timers)
        if (t.thread == current_thread()) wait = std::min<uint32_t>(wait, t.due > sys().clock ? t.due - sys().clock : 0);
    auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::milliseconds(wait);
    while (r.display->pump(0) == 0 && std::chrono::steady_clock::now() < until &&
           !wait_released(std::chrono::milliseconds(5))) {
    }
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    sys().clock += static_cast<uint32_t>(std::max<int64_t>(waited.count(), 1));
    r.sink.hand_on();
    return true;
}

}  // namespace qvplat::wnd

namespace qvplat {

bool desktop_clipboard_present() { return wnd::person_at_display(); }

void set_desktop_clipboard_text(const std::string& utf8) {
    wnd::Guard g(wnd::sys().lock);
    if (auto& display = wnd::opened().display) display->set_clipboard_text(utf8);
}

std::optional<std::string> desktop_clipboard_text() {
    wnd::Guard g(wnd::sys().lock);
    auto& display = wnd::opened().display;
    return display ? display->clipboard_text() : std::nullopt;
}

}  // namespace qvplat
