// The message loop's usual cases, inline: GetMessage taking the first
// thread's first posted message, DispatchMessage calling the procedure of
// one of the first thread's own windows. The platform's GetMessageA and
// DispatchMessageA start with them, and the run time's loop entries call
// them in place, so that the usual case makes no call across the library.
// Every other case goes the general way, out of line, unchanged.
#pragma once
#include "state.h"

namespace qvplat::wnd {

// Takes the calling thread's first posted message without the lock: the
// GetMessage result, or -1 (nothing done) when there is none or the inbox
// waits.
inline int take_posted(ThreadQueue* q, MSG* msg) {
    if (q->inbox_waiting.load(std::memory_order_acquire) || !q->posted.take_front(msg, sizeof(MSG))) return -1;
    return msg->message.get() == WM_QUIT ? 0 : 1;
}

// GetMessage past the first thread's usual case (queue.cpp).
[[gnu::visibility("hidden")]] BOOL get_message_waiting(MSG* msg, HWND filter, UINT first, UINT last);

// GetMessage's usual case, for a caller known to be the first thread
// (qvplat/first_thread.h) that gives a MSG record: no filter, a posted
// message there. True with the result in `result` when it took one; false
// (nothing done) otherwise.
[[gnu::always_inline]] inline bool get_message_given(MSG* msg, HWND filter, UINT first, UINT last, BOOL& result) {
    if ((filter | first | last) != 0) [[unlikely]]
        return false;
    const int taken = take_posted(first_context().queue, msg);
    if (taken < 0) return false;
    result = taken;
    return true;
}

// The same for a MSG record that may be missing.
[[gnu::always_inline]] inline bool get_message_on_first(MSG* msg, HWND filter, UINT first, UINT last, BOOL& result) {
    return msg && get_message_given(msg, filter, first, last, result);
}

// GetMessage. The usual loop takes whatever comes first: the first thread's
// first posted message, if any, without the filters' work.
[[gnu::always_inline]] inline BOOL get_message(MSG* msg, HWND filter, UINT first, UINT last) {
    BOOL result = 0;
    if (FirstThread::is_first() && get_message_on_first(msg, filter, first, last, result)) [[likely]]
        return result;
    return get_message_waiting(msg, filter, first, last);
}

// DispatchMessage past the usual case (queue.cpp), and the two ways out of
// the usual case once it holds the lock: kept out of line so that the usual
// case keeps no value in a register across a call but the procedure's.
[[gnu::visibility("hidden")]] LRESULT dispatch_general(const MSG* msg);
[[gnu::visibility("hidden")]] LRESULT leave_after_revocation(LRESULT r);
[[gnu::visibility("hidden")]] LRESULT leave_for_general(const MSG* msg);

// DispatchMessage on a caller known to be the first thread. The usual
// case: the message loop's own dispatch, outside the lock, holding the
// lock's bias, to a window of its own in its slot whose procedure is known.
// Every send runs under the lock, so outside it no send runs on the thread.
// Everything is checked before the procedure runs, and afterwards the send
// depth and the lock's depth go back to 0 (stored, not counted down, so
// that the next message does not wait for this one's count); every other
// case, nested dispatch too, goes the general way. Handle 0 (a thread
// message) finds no slot whose key it matches. The window last dispatched
// to is remembered with its procedure: while no window has died and no
// procedure changed since (g_window_epoch), the same handle is the same
// live window of the thread's own with the same procedure.
[[gnu::always_inline]] inline LRESULT dispatch_on_first(const MSG* msg) {
    if (!msg) [[unlikely]]
        return dispatch_general(msg);
    const HWND h = msg->hwnd.get();
    const UINT message = msg->message.get();
    if (message == WM_TIMER && msg->lParam.get() != 0) [[unlikely]]
        return dispatch_general(msg);
    if (!g_system_lock.try_enter_outermost()) [[unlikely]]
        return dispatch_general(msg);
    ThreadContext& me = first_context();
    WindowProcedure fn = me.dispatched_fn;
    if (!me.dispatched_to(h)) [[unlikely]] {
        const WindowSlot& slot = window_slot(h);
        fn = slot.key.load(std::memory_order_relaxed) == (h | me.key_thread) ? slot.window->proc_fn : nullptr;
        if (!fn) [[unlikely]]
            return leave_for_general(msg);
        me.dispatched = h;
        me.dispatched_fn = fn;
        me.dispatched_epoch = g_window_epoch.load(std::memory_order_relaxed);
    }
    me.send_depth = 1;
    const LRESULT r = fn(h, message, msg->wParam.get(), msg->lParam.get());
    me.send_depth = 0;
    // The procedure may have waited and lost the bias meanwhile; only a
    // revocation that has begun makes that possible.
    if (!g_system_lock.leave_outermost()) [[unlikely]]
        return leave_after_revocation(r);
    return r;
}

// DispatchMessage: the usual case on the first thread, every other thread
// the general way.
[[gnu::always_inline]] inline LRESULT dispatch_message(const MSG* msg) {
    return FirstThread::is_first() ? dispatch_on_first(msg) : dispatch_general(msg);
}

}  // namespace qvplat::wnd
