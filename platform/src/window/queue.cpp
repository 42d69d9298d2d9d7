// The per-thread message queue: posted messages, input, WM_QUIT, WM_PAINT
// and timers on the virtual clock, in that order of retrieval; sends,
// dispatch and key translation. A thread that waits with nothing to come
// gets the input-exhausted diagnostic instead of hanging.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>

#include "qvplat/last_error.h"
#include "qvplat/scripted_user.h"
#include "qvplat/ui_journal.h"
#include "message_loop.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

[[gnu::noinline]] ThreadQueue& queue_of(DWORD thread) { return sys().queues[thread]; }

bool in_range(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

bool window_matches(HWND msg_window, HWND filter) {
    if (filter == 0) return true;
    if (filter == static_cast<HWND>(-1)) return msg_window == 0;
    return msg_window == filter || win::IsChild(filter, msg_window);
}

// A queued message is laid out as its record.
static_assert(offsetof(QueuedMessage, hwnd) == offsetof(MSG, hwnd) &&
              offsetof(QueuedMessage, message) == offsetof(MSG, message) &&
              offsetof(QueuedMessage, wparam) == offsetof(MSG, wParam) &&
              offsetof(QueuedMessage, lparam) == offsetof(MSG, lParam) &&
              offsetof(QueuedMessage, time) == offsetof(MSG, time) && offsetof(QueuedMessage, x) == offsetof(MSG, pt_x) &&
              offsetof(QueuedMessage, y) == offsetof(MSG, pt_y));
inline void to_record(const QueuedMessage& m, MSG* out) { std::memcpy(out, &m, sizeof(MSG)); }

// GetKeyState's table follows the input as the thread takes it.
void note_input(const QueuedMessage& m) {
    unsigned char* keys = sys().key_state;
    auto press = [&](unsigned vk, bool down) {
        vk &= 0xFF;
        if (down) keys[vk] = static_cast<unsigned char>(0x80 | ((keys[vk] & 1) ^ ((keys[vk] & 0x80) ? 0 : 1)));
        else keys[vk] &= 0x01;
    };
    // Any key or button pressed with Alt makes it a chord, whichever window
    // takes the press (a combo box keeps Alt+Down to itself).
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_LBUTTONDOWN ||
        m.message == WM_RBUTTONDOWN) {
        bool alt_pressed = (m.message == WM_SYSKEYDOWN || m.message == WM_KEYDOWN) && (m.wparam & 0xFF) == VK_MENU;
        if (!alt_pressed) sys().alt_alone = false;
        else if (!(m.lparam & (1 << 30))) sys().alt_alone = true;
    }
    switch (m.message) {
        case WM_KEYDOWN: case WM_SYSKEYDOWN: press(m.wparam, true); break;
        case WM_KEYUP: case WM_SYSKEYUP: press(m.wparam, false); break;
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: press(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: press(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: press(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: press(VK_RBUTTON, false); break;
        default: break;
    }
}

bool take_from(MessageRing& list, MSG* out, HWND filter, UINT first, UINT last, bool remove, bool input) {
    for (size_t k = 0; k < list.size(); ++k) {
        const QueuedMessage& m = list[k];
        if (!in_range(m.message, first, last) || !window_matches(m.hwnd, filter)) continue;
        to_record(m, out);
        if (remove) {
            if (input) note_input(m);
            if (k == 0) list.pop_front();
            else list.erase(k);
        }
        return true;
    }
    return false;
}

HWND find_update(HWND h, HWND filter, DWORD thread) {
    auto w = peek_window(h);
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    if (w->update && w->thread == thread && window_matches(h, filter)) return h;
    for (HWND c : w->children)
        if (HWND found = find_update(c, filter, thread)) return found;
    return 0;
}

bool retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    ThreadQueue& q = own_queue();
    if (q.inbox_waiting.load(std::memory_order_relaxed)) {
        deliver_sent(q);
        q.take_inbox();
    }
    if (take_from(q.posted, out, filter, first, last, remove, false)) return true;
    if (take_from(q.input, out, filter, first, last, remove, true)) {
        // F1 taken from the input asks for help: WM_KEYF1 follows the key to
        // its window, whose default procedure sends WM_HELP (so also a
        // control that a subclass stands in front of).
        if (remove && out->message.get() == WM_KEYDOWN && out->wParam.get() == VK_F1)
            q.posted.push_back({out->hwnd.get(), WM_KEYF1, 0, 0, sys().clock, cursor_pos()});
        return true;
    }
    if (q.quit) {
        to_record({0, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, sys().clock, cursor_pos()}, out);
        if (remove) q.quit = false;
        return true;
    }
    DWORD thread = current_thread();
    if (in_range(WM_PAINT, first, last)) {
        for (HWND t : sys().top_level) {
            if (HWND h = find_update(t, filter, thread)) {
                to_record({h, WM_PAINT, 0, 0, sys().clock, cursor_pos()}, out);
                return true;
            }
        }
    }
    if (in_range(WM_TIMER, first, last)) {
        Timer* due = nullptr;
        for (Timer& t : sys().timers)
            if (t.thread == thread && t.due <= sys().clock && window_matches(t.hwnd, filter) && (!due || t.due < due->due))
                due = &t;
        if (due) {
            to_record({due->hwnd, WM_TIMER, static_cast<WPARAM>(due->id), static_cast<LPARAM>(due->callback),
                       sys().clock, cursor_pos()},
                      out);
            if (remove) due->due = sys().clock + due->elapse;
            return true;
        }
    }
    return false;
}

// The earliest timer of the thread, if any.
bool next_timer(uint32_t& due) {
    bool any = false;
    DWORD thread = current_thread();
    for (const Timer& t : sys().timers) {
        if (t.thread != thread) continue;
        if (!any || t.due < due) due = t.due;
        any = true;
    }
    return any;
}

void input_exhausted() {
    std::string text = "input exhausted: the program waits for a message and no input can come\n";
    text += "script: " + scripted_user_position() + "\n";
    text += "windows:\n" + describe_window_tree();
    save_snapshot("input-exhausted");
    if (sys().exhausted) {
        sys().exhausted(text);
        return;
    }
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(kInputExhaustedExit);
}

// Waits until a message can be retrieved: input sources first, then the
// clock moves to the next timer, then other threads that may still post or
// send (waited for with the lock let go); nothing at all ends in the
// diagnostic, after which WM_QUIT is queued so that the caller's loop ends.
void wait_for_message(HWND filter, UINT first, UINT last) {
    std::optional<std::chrono::steady_clock::time_point> idle_since;
    MSG probe;
    while (!retrieve(&probe, filter, first, last, false)) {
        end_program_if_asked();
        if (serve_foreign_requests()) continue;
        if (sys().input_source ? sys().input_source() : scripted_user_key_step()) continue;
        if (!sys().input_source && real_display_step()) continue;
        uint32_t due = 0;
        if (next_timer(due)) {
            sys().clock = std::max(sys().clock.load(), due);
            continue;
        }
        // Idle from the first look that found nothing else to do.
        if (!idle_since) idle_since = std::chrono::steady_clock::now();
        if (others_may_post(*idle_since)) {
            wait_released(kWaitSlice);
            continue;
        }
        input_exhausted();
        ThreadQueue& q = own_queue();
        q.quit = true;
        q.quit_code = kInputExhaustedExit;
    }
}

UINT char_of(UINT vk, bool shift, bool caps, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return vk - 'A' + 1;
        return (shift != caps) ? vk : vk + ('a' - 'A');
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return shift ? static_cast<UINT>(")!@#$%^&*("[vk - '0']) : vk;
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return 0x08;
        case VK_TAB: return '\t';
        case VK_ESCAPE: return 0x1B;
        case 0xBA: return shift ? ':' : ';';
        case 0xBB: return shift ? '+' : '=';
        case 0xBC: return shift ? '<' : ',';
        case 0xBD: return shift ? '_' : '-';
        case 0xBE: return shift ? '>' : '.';
        case 0xBF: return shift ? '?' : '/';
        case 0xC0: return shift ? '~' : '`';
        case 0xDB: return shift ? '{' : '[';
        case 0xDC: return shift ? '|' : '\\';
        case 0xDD: return shift ? '}' : ']';
        case 0xDE: return shift ? '"' : '\'';
        default: return 0;
    }
}

// A post to one of the calling thread's own windows, without the lock:
// false (nothing done) when the inbox waits, the window is another
// thread's or none, or the ring has no room without growing.
[[gnu::always_inline]] inline bool post_own(ThreadContext& me, HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    ThreadQueue* q = me.queue;
    if (q->inbox_waiting.load(std::memory_order_acquire)) return false;
    MessageRing& posted = q->posted;
    // No window has handle 0, so no slot's key matches a thread message's
    // (nor does the thread remember dispatching to it).
    if (!me.dispatched_to(h) && window_slot(h).key.load(std::memory_order_relaxed) != (h | me.key_thread))
        return false;
    size_t back = 0;
    if (!posted.room(back)) return false;
    // Filled field by field, the arguments first: nothing waits in a
    // register for the slot.
    QueuedMessage& m = posted.back_slot(back);
    m.hwnd = h;
    m.message = message;
    m.wparam = wparam;
    m.lparam = static_cast<int32_t>(lparam);
    m.time = g_clock.load(std::memory_order_relaxed);
    const CursorPos at = g_cursor.load(std::memory_order_relaxed);
    std::memcpy(reinterpret_cast<char*>(&m) + offsetof(QueuedMessage, x), &at, sizeof at);
    posted.push_filled(back);
    return true;
}

// A send under the lock taken the usual way.
[[gnu::noinline]] LRESULT send_locked(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Guard g(sys().lock);
    return send_inline(h, message, wparam, lparam);
}

// A WM_TIMER message that names a timer procedure goes to it.
[[gnu::noinline]] LRESULT dispatch_timer(const MSG& msg) {
    Guard g(sys().lock);
    call_timer_procedure(static_cast<WNDPROC>(msg.lParam.get()), msg.hwnd.get(), WM_TIMER, msg.wParam.get(),
                         msg.time.get());
    return 0;
}

}  // namespace

ThreadQueue g_no_queue{true};

// GetMessage past the first thread's usual case: another thread's posted
// message without the lock, else under it filters, input, WM_QUIT,
// painting, timers, and the wait when nothing is there yet; -1 for a
// filter window that is gone.
[[gnu::noinline]] BOOL get_message_waiting(MSG* msg, HWND filter, UINT first, UINT last) {
    if (msg && (filter | first | last) == 0) {
        const int taken = take_posted(thread_context().queue, msg);
        if (taken >= 0) return taken;
    }
    Guard g(sys().lock);
    if (!msg) {
        win::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A filter naming a window that is gone can never be met: the wait
    // would have no end, so the call fails instead.
    if (filter != 0 && filter != static_cast<HWND>(-1) && !peek_window(filter)) {
        win::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    if (!retrieve(msg, filter, first, last, true)) {
        wait_for_message(filter, first, last);
        retrieve(msg, filter, first, last, true);
    }
    return msg->message.get() == WM_QUIT ? 0 : 1;
}

ThreadQueue& find_own_queue() {
    ThreadQueue& q = sys().queues[current_thread()];
    thread_context().queue = &q;
    return q;
}

bool post_to_thread(DWORD thread, const QueuedMessage& message, bool input) {
    const bool own = thread == current_thread();
    ThreadQueue& q = own ? own_queue() : queue_of(thread);
    if (!input && own && q.inbox_waiting.load(std::memory_order_relaxed)) q.take_inbox();
    // Another thread's posted messages are its own: their count as this
    // thread sees it, and the inbox.
    const size_t queued = input ? q.input.size() : own ? q.posted.size() : q.posted.size_elsewhere() + q.inbox.size();
    if (queued >= kQueueLimit) {
        win::SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    if (input) {
        q.input.push_back(message);
    } else if (own) {
        q.posted.push_back(message);
    } else {
        q.inbox.push_back(message);
        q.inbox_waiting.store(true, std::memory_order_release);
    }
    if (!own) wake_waiting_threads();
    return true;
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

namespace {

// SendMessage's general way: the lock taken as usual, other processes' windows.
[[gnu::noinline]] LRESULT send_message(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Guard g(sys().lock);
    if (!fast_window(h) && is_foreign(h)) {
        LRESULT r = 0;
        foreign_request(h, 1, message, wparam, lparam, &r);
        return r;
    }
    return send_inline(h, message, wparam, lparam);
}

}  // namespace

LRESULT SendMessageA(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    // A window whose slot names it, on the lock's bias holder: as dispatch.
    // (A bias is taken only through the made system.)
    uint32_t depth = 0;
    if (g_system_lock.try_enter_biased(depth)) [[likely]] {
        const bool known = static_cast<HWND>(window_slot(h).key.load(std::memory_order_relaxed)) == h;
        LRESULT r = 0;
        if (known) [[likely]]
            r = send_inline(h, message, wparam, lparam);
        g_system_lock.leave_biased(depth);
        if (known) [[likely]]
            return r;
    }
    return send_message(h, message, wparam, lparam);
}

// The message loop's three calls each have a fast path for their usual case,
// with no wait and no call out of the window system but the procedure's
// own: a post to one of the thread's own windows and the taking of a posted
// message touch only the thread's own messages and need no lock (unless
// other threads' posts wait in the inbox); dispatch runs on the thread that
// holds the lock's bias. Every other case (another thread's window, a full
// or growing ring, filters, an empty queue, a revoked bias) goes the
// general way, unchanged.

namespace {

// PostMessage's general way (any thread's own window first without the lock).
[[gnu::noinline]] BOOL post_message(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    if (post_own(thread_context(), h, message, wparam, lparam)) return 1;
    System& s = sys();
    Guard g(s.lock);
    DWORD thread = current_thread();
    if (h) {
        Window* w = fast_window(h);
        if (!w) {
            LRESULT r = 0;
            if (is_foreign(h)) return foreign_request(h, 2, message, wparam, lparam, &r) ? r : 0;
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        thread = w->thread;
    }
    return post_to_thread(thread, {h, message, wparam, lparam, s.clock, cursor_pos()}, false) ? 1 : 0;
}

}  // namespace

BOOL PostMessageA(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    if (ThreadContext* me = first_thread_context(); me && post_own(*me, h, message, wparam, lparam)) [[likely]]
        return 1;
    return post_message(h, message, wparam, lparam);
}

BOOL PostThreadMessageA(DWORD thread, UINT message, WPARAM wparam, LPARAM lparam) {
    Guard g(sys().lock);
    return post_to_thread(thread, {0, message, wparam, lparam, sys().clock, cursor_pos()}, false)
               ? 1
               : 0;
}

void PostQuitMessage(int exit_code) {
    Guard g(sys().lock);
    ThreadQueue& q = own_queue();
    q.quit = true;
    q.quit_code = exit_code;
}

BOOL GetMessageA(MSG* msg, HWND filter, UINT first, UINT last) { return get_message(msg, filter, first, last); }

BOOL PeekMessageA(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
    Guard g(sys().lock);
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return retrieve(msg, filter, first, last, (remove & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL WaitMessage() {
    Guard g(sys().lock);
    wait_for_message(0, 0, 0);
    return 1;
}

}  // namespace win

namespace qvplat::wnd {

// DispatchMessage past the first thread's usual case: a timer procedure's
// WM_TIMER, no window, the lock not biased to the caller, a window not in
// its slot or without a known procedure, sends nested too deep.
[[gnu::noinline]] LRESULT dispatch_general(const MSG* msg) {
    if (!msg) return 0;
    const HWND h = msg->hwnd.get();
    const UINT message = msg->message.get();
    if (message == WM_TIMER && msg->lParam.get() != 0) return dispatch_timer(*msg);
    if (!h) return 0;
    const WPARAM wparam = msg->wParam.get();
    const LPARAM lparam = msg->lParam.get();
    uint32_t depth = 0;
    if (!g_system_lock.try_enter_biased(depth)) return send_locked(h, message, wparam, lparam);
    const LRESULT r = send_inline(h, message, wparam, lparam);
    g_system_lock.leave_biased(depth);
    return r;
}

[[gnu::noinline]] LRESULT leave_after_revocation(LRESULT r) {
    g_system_lock.leave_biased(0);
    return r;
}

[[gnu::noinline]] LRESULT leave_for_general(const MSG* msg) {
    g_system_lock.leave_biased(0);
    return dispatch_general(msg);
}

}  // namespace qvplat::wnd

namespace win {

LRESULT DispatchMessageA(const MSG* msg) { return dispatch_message(msg); }

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return 0;
    Guard g(sys().lock);
    UINT message = msg->message.get();
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return 0;
    const unsigned char* keys = sys().key_state;
    UINT c = char_of(msg->wParam.get(), keys[VK_SHIFT] & 0x80, keys[0x14] & 1,
                     (keys[VK_CONTROL] & 0x80) && !(keys[VK_MENU] & 0x80));
    if (!c) return 0;
    QueuedMessage m{msg->hwnd.get(), message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c,
                    static_cast<LPARAM>(msg->lParam.get()), msg->time.get(), {msg->pt_x.get(), msg->pt_y.get()}};
    own_queue().posted.push_front(m);
    return 1;
}

uintptr_t SetTimer(HWND h, uintptr_t id, UINT elapse, WNDPROC callback) {
    Guard g(sys().lock);
    if (h && !window(h)) return 0;
    // A timer procedure must be a timer token: a window procedure's token or
    // a window handle would never be called when the timer fires.
    if (callback && !qvplat::wnd::is_timer_procedure(callback)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
    if (!h) id = sys().next_thread_timer++;
    auto& timers = sys().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == h && t.id == id; });
    if (it == timers.end()) it = timers.insert(timers.end(), Timer{});
    it->hwnd = h;
    it->id = id;
    it->elapse = elapse;
    it->due = sys().clock + elapse;
    it->callback = callback;
    it->thread = current_thread();
    qvplat::journal_ui("timer", {qvplat::hex_field(h), std::to_string(id), std::to_string(elapse)});
    return id ? id : 1;
}

BOOL KillTimer(HWND h, uintptr_t id) {
    Guard g(sys().lock);
    auto& timers = sys().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == h && t.id == id; });
    if (it == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    timers.erase(it);
    qvplat::journal_ui("killtimer", {qvplat::hex_field(h), std::to_string(id)});
    return 1;
}

DWORD GetTickCount() { return qvplat::virtual_clock(); }

}  // namespace win
