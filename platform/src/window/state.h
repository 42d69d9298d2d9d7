// The window system's state: classes, windows, per-thread queues, timers,
// focus and the virtual clock, behind one recursive lock (window procedures
// run under it and may call back in on the same thread).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "qvplat/first_thread.h"
#include "qvplat/handles.h"
#include "qvplat/window.h"
#include "message_ring.h"
#include "system_lock.h"

namespace qvplat::paint {
class Screen;
class Painter;
struct Rect;
}

namespace qvplat::wnd {

using namespace win;

struct WindowClass {
    std::string name;  // as registered
    ATOM atom = 0;
    uint32_t style = 0;
    WNDPROC proc = 0;
    int32_t cls_extra = 0;
    int32_t wnd_extra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0, icon_small = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    uint32_t menu_name = 0;
    std::vector<unsigned char> class_extra;
    bool system = false;
    int windows = 0;  // live windows of the class
    uint32_t low_name = 0;  // the name in the low arena, made when a 32-bit field first needs it
};

struct Window;

// State a standard control keeps beside its window.
struct ControlState {
    virtual ~ControlState() = default;
    // Controls that draw themselves (the common controls) paint their client
    // area `client` (surface coordinates) here and answer true; the painter
    // may touch no more than the visible part of the window.
    virtual bool paint(Window&, paint::Painter&, const paint::Rect&) { return false; }
};

struct ScrollBar {
    int32_t minimum = 0, maximum = 100, position = 0;
};

struct Window final : HandleObject {
    const char* kind() const override { return "window"; }

    HWND handle = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = 0;
    WindowProcedure proc_fn = nullptr;  // what `proc` stands for (set with it)
    HWND parent = 0;  // WS_CHILD windows: the parent; others: 0 (desktop)
    HWND owner = 0;
    std::vector<HWND> children;  // z-order, topmost first
    DWORD style = 0, ex_style = 0;
    std::string text;
    // Window rectangle: in the parent's client coordinates for children, in
    // screen coordinates for top-level windows.
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    HINSTANCE instance = 0;
    std::vector<unsigned char> extra;
    int32_t userdata = 0;
    HMENU menu = 0;
    HFONT font = 0;
    DWORD thread = 0;
    bool created = false;     // WM_NCCREATE answered
    bool destroying = false;  // WM_DESTROY sent
    bool dead = false;        // WM_NCDESTROY sent; the handle is gone
    bool update = false;      // has an update region
    bool maximized = false, minimized = false;
    bool restore_maximized = false;  // minimized from maximized: restoring maximizes again
    HWND minimized_focus = 0;        // minimized while it stayed active: the control its restore gives the focus
    int32_t normal_x = 0, normal_y = 0, normal_cx = 0, normal_cy = 0;
    ScrollBar scroll[2];
    HWND dialog_focus = 0;  // dialogs: the control that had the focus last
    bool dialog = false;    // made from a dialog template
    int32_t base_x = 6, base_y = 13;  // dialogs: base units of the template font
    int32_t default_id = 1;           // dialogs: DM_SETDEFID
    bool modal = false, ended = false;
    intptr_t end_result = 0;
    HWND mdi_active = 0;    // MDI clients: the active child
    int32_t mdi_first_id = 0;
    std::unique_ptr<ControlState> control;
};

// A message another thread sent to one of the queue's thread's windows; the
// sender waits until `done` (the record lives on the sender's stack).
struct SentMessage {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    LRESULT result = 0;
    bool done = false;
};

// A thread's queue. Its posted messages are its own thread's alone: that
// thread posts to its own windows and takes them without the lock. Other
// threads' posts wait in the inbox (under the lock) until the owner moves
// them behind its own, which it does before it next posts or takes one, so
// the owner takes posted messages in the order it saw them posted. Other
// threads' sends wait in `sent` until the owner takes messages or waits in
// a send of its own; the flag stands for both, so the owner's ways without
// the lock leave them to the general ways.
// The most messages a thread's queue holds (ERROR_NOT_ENOUGH_QUOTA past it).
constexpr size_t kQueueLimit = 10000;

struct ThreadQueue {
    MessageRing posted{kQueueLimit};         // changed by the owner thread only
    std::vector<QueuedMessage> inbox;        // other threads' posts, under the lock
    std::deque<SentMessage*> sent;           // other threads' sends, under the lock
    std::atomic<bool> inbox_waiting{false};  // inbox or sent hold messages (set under the lock)
    MessageRing input;                       // under the lock
    bool quit = false;
    int quit_code = 0;

    ThreadQueue() = default;
    // `waiting`: the inbox flag raised from the start (g_no_queue).
    explicit ThreadQueue(bool waiting) : inbox_waiting(waiting) {}

    // Moves the inbox behind the posted messages (the owner, under the lock).
    void take_inbox() {
        for (const QueuedMessage& m : inbox) posted.push_back(m);
        inbox.clear();
        inbox_waiting.store(!sent.empty(), std::memory_order_relaxed);
    }
    // Empties the queue (tests' reset); sends waiting for it get 0.
    void clear() {
        posted.clear();
        inbox.clear();
        for (SentMessage* m : sent) m->done = true;
        sent.clear();
        inbox_waiting.store(false, std::memory_order_relaxed);
        input.clear();
        quit = false;
        quit_code = 0;
    }
};

struct Timer {
    HWND hwnd = 0;
    uintptr_t id = 0;
    uint32_t elapse = 0;
    uint32_t due = 0;
    WNDPROC callback = 0;
    DWORD thread = 0;
};

struct Caret {
    HWND hwnd = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int hide = 1;
};

// The calling thread's id from the kernel (current_thread caches it).
DWORD thread_id_now();

// The lock, the virtual clock and the cursor position live at fixed
// addresses, outside the system's record: the message loop's ways (a post
// reads the clock and the cursor without the lock, dispatch takes the
// lock's bias) reach them without loading the system's pointer. Hidden,
// like the window slots: position-independent code then reads them in
// place, with no address to load first.
[[gnu::visibility("hidden")]] extern constinit SystemLock g_system_lock;
[[gnu::visibility("hidden")]] extern constinit std::atomic<uint32_t> g_clock;
[[gnu::visibility("hidden")]] extern constinit std::atomic<CursorPos> g_cursor;
static_assert(std::atomic<CursorPos>::is_always_lock_free);

inline CursorPos cursor_pos() { return g_cursor.load(); }
inline void set_cursor_pos(int32_t x, int32_t y) { g_cursor.store({x, y}); }

struct System {
    SystemLock& lock = g_system_lock;
    std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes;  // key: upper-case name
    std::map<ATOM, std::shared_ptr<WindowClass>> class_atoms;
    ATOM next_atom = 0xC000;
    HWND desktop = 0;
    std::vector<HWND> top_level;  // z-order, topmost first
    std::unordered_map<DWORD, ThreadQueue> queues;
    std::vector<Timer> timers;
    uintptr_t next_thread_timer = 1;
    std::atomic<uint32_t>& clock = g_clock;  // read without the lock by a post to the thread's own queue
    HWND active = 0, focus = 0, capture = 0, foreground = 0;
    bool app_active = false;
    Caret caret;
    int cursor_count = 0;
    HCURSOR cursor = 0;
    unsigned char key_state[256] = {};
    unsigned char async_key_state[256] = {};
    // Alt went down and no other key or button since: letting it go enters the menu bar.
    bool alt_alone = false;
    ExhaustedHandler exhausted;
    InputSource input_source;
    DisplayWaitObserver display_wait;
    // Wakes waiting threads: bumped (under `wake_mutex`) whenever something
    // may be there for another thread.
    std::mutex wake_mutex;
    std::condition_variable wake;
    std::atomic<uint64_t> wake_count{0};
    // The wake count each thread waiting with the lock let go saw when it
    // began (under the lock): one that saw the present count has had no
    // wake since and waits still.
    std::multiset<uint64_t> waiters;
};

// The state is made on first use; the pointer is read on every call, so the
// check stays inline.
System& make_system();
extern std::atomic<System*> g_system;
inline System& sys() {
    System* s = g_system.load(std::memory_order_acquire);
    return s ? *s : make_system();
}
using Guard = SystemLock::Guard;

// The calling thread's part of the window system, in one place so that a
// call looks it up once (the first thread, usually the message loop's,
// without a thread-local lookup).
// Until a thread has a queue its context names `g_no_queue`, whose inbox
// always waits, so the ways without the lock need no test for a queue of
// their own: they leave the thread to the general ways.
extern ThreadQueue g_no_queue;
// Bumped (under the lock) whenever a window dies or a window's procedure
// changes: what a thread remembers of a window it dispatched to stands
// while this reads as it did then.
[[gnu::visibility("hidden")]] extern constinit std::atomic<uint64_t> g_window_epoch;
inline void bump_window_epoch() {
    g_window_epoch.store(g_window_epoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
struct ThreadContext {
    DWORD id = 0;                      // from the kernel, on first use
    uint64_t key_thread = 0;           // window_key(0, id): the thread's half of its windows' slot keys
    ThreadQueue* queue = &g_no_queue;  // its queue, on first use; queues live as long as the system
    int send_depth = 0;                // sends running on the thread
    // The window of its own the thread last dispatched to, and its
    // procedure, as of g_window_epoch `dispatched_epoch` (0: none; the
    // epoch starts at 1).
    HWND dispatched = 0;
    WindowProcedure dispatched_fn = nullptr;
    uint64_t dispatched_epoch = 0;
    // True when `h` is that window, still live, with the same procedure.
    bool dispatched_to(HWND h) const {
        return h == dispatched && g_window_epoch.load(std::memory_order_relaxed) == dispatched_epoch;
    }
};
inline ThreadContext& thread_context() { return qvplat::FirstThreadLocal<ThreadContext>::get(); }
// The first thread's context, or null on any other thread.
inline ThreadContext* first_thread_context() { return qvplat::FirstThreadLocal<ThreadContext>::if_first(); }
// The first thread's context, for a caller known to be the first thread.
inline ThreadContext& first_context() { return qvplat::FirstThreadLocal<ThreadContext>::first(); }
using FirstThread = qvplat::detail::FirstThread;

inline DWORD current_thread() {
    ThreadContext& t = thread_context();
    if (t.id == 0) {
        t.id = thread_id_now();
        t.key_thread = static_cast<uint64_t>(t.id) << 32;
    }
    return t.id;
}
// The calling thread's queue (made on first use).
ThreadQueue& find_own_queue();
inline ThreadQueue& own_queue() {
    ThreadQueue* q = thread_context().queue;
    return q != &g_no_queue ? *q : find_own_queue();
}

// The live window behind `h`, else null with ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> window(HWND h);
// The same without touching the last error.
std::shared_ptr<Window> peek_window(HWND h);

// A class by name or atom (a pointer value below 0x10000).
std::shared_ptr<WindowClass> find_class(const char* name);
std::string upper(std::string_view text);
// Registers the built-in classes once (Button, Edit, Static, ListBox,
// ComboBox, ScrollBar, MDIClient, #32770).
void ensure_system_classes();
void register_system_class(const char* name, ATOM atom, WindowProcedure proc, int wnd_extra, uint32_t style,
                           HBRUSH background);

// Calls a procedure token as a window procedure; 0 with ERROR_INVALID_PARAMETER
// for a value that is no window-procedure token.
LRESULT call_window_procedure(WNDPROC token, HWND h, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT send(HWND h, UINT message, WPARAM wparam, LPARAM lparam);

// Posting into a thread's queue (input goes to the input queue).
bool post_to_thread(DWORD thread, const QueuedMessage& message, bool input);

// Threads (threads.cpp). A waiting thread lets go of the lock at every depth
// it holds and waits at most `slice` for a wake, then takes the lock back;
// true when it was woken.
constexpr std::chrono::milliseconds kWaitSlice{20};
bool wait_released(std::chrono::milliseconds slice);
// Wakes every waiting thread (something may be there for it).
void wake_waiting_threads();
// True while another thread of the process may still post to this one: a
// thread that has used the window system runs and waits for nothing in it,
// or, up to kUnknownThreadGrace after the caller found nothing to do
// (`idle_since`), a thread that has never used it runs (a worker yet to make
// its first call, or a run time's helper that never will).
constexpr std::chrono::seconds kUnknownThreadGrace{5};
bool others_may_post(std::chrono::steady_clock::time_point idle_since);
// Runs the messages other threads sent to the calling thread's windows;
// true when there were any.
bool deliver_sent(ThreadQueue& q);
// A send to a window of another thread: queued for it, answered when that
// thread takes messages; the caller runs the sends that come to it meanwhile.
LRESULT send_to_thread(DWORD thread, HWND h, UINT message, WPARAM wparam, LPARAM lparam);
// Called once a thread has a queue: its windows are destroyed when it ends.
void watch_thread_end();
// The signals that end the program (SIGTERM, SIGINT): installed with the
// system; a waiting thread that sees one ends the session and the program.
void install_end_signals();
void end_program_if_asked();
// WM_QUERYENDSESSION and WM_ENDSESSION to every top-level window.
void end_session();

// Geometry helpers.
struct Insets {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
Insets nonclient_insets(DWORD style, DWORD ex_style, bool menu);
Insets nonclient_insets(const Window& w);
// The window's origin in screen coordinates.
void screen_origin(const Window& w, int32_t& x, int32_t& y);
// Moves/sizes `w` and sends the position messages (WM_WINDOWPOSCHANGING/ED,
// which DefWindowProc turns into WM_MOVE and WM_SIZE).
void set_position(Window& w, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags);
void invalidate(Window& w);

// Focus and activation.
void activate(HWND h, WPARAM how);
// Another process took the activation: the active window is deactivated,
// every top-level window is told the application is no longer active
// (WM_ACTIVATEAPP 0) and the focus leaves; the next activation tells the
// application it is active again.
void deactivate_application();
// The top-level window that holds `h` (`h` itself when it is one), or 0.
HWND top_level_of(HWND h);
// Whether `h` or a window holding it (up to its top-level window) is disabled.
bool within_disabled(HWND h);
// Brings a top-level window to the top of the z-order, the windows it owns
// (and theirs) above it in their order: an owned window never goes behind
// its owner.
void raise_top_level(HWND top);
void set_focus_to(HWND h);
// A button pressed on the disabled top-level window `top` (`message` the
// press's mouse message): the window hears of the refused press as
// WM_SETCURSOR with HTERROR (DefWindowProc beeps), and the enabled window it
// owns, the modal box or dialog that keeps it disabled, comes to the front
// and is active.
void press_on_disabled(HWND top, UINT message);
void window_gone(Window& w);
void destroy_window_menus(Window& w);  // the menu bar goes with its window  // focus, activation, capture, timers leave a dying window

// The desktop shared with the other processes of the home (desktop.cpp).
void publish_top_level_windows();
std::vector<HWND> foreign_windows();
bool is_foreign(HWND h);
// op: 1 send, 2 post, 3 show, 4 foreground.
bool foreign_request(HWND h, uint32_t op, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
DWORD foreign_process(HWND h);
std::string foreign_text(HWND h, bool cls);
bool serve_foreign_requests();
void leave_desktop();

// User input (scripted or real): into the owning thread's input queue.
void user_input(HWND h, UINT message, WPARAM wp, LPARAM lp);
// A key going down or up at the focus window (Alt chords as system keys).
void user_key(UINT vk, bool down, bool alt);
// A character handed over whole (beyond ASCII: what a keyboard layout or an
// input method makes), as WM_CHAR with its code to the focus window.
void user_character(char32_t code);
// The topmost, deepest visible window under a screen point, or 0.
HWND window_at(int32_t x, int32_t y);
inline LPARAM client_lparam(int32_t x, int32_t y) {
    return static_cast<LPARAM>((x & 0xFFFF) | (static_cast<uint32_t>(y & 0xFFFF) << 16));
}
// The non-client area (nonclient.cpp). WM_NCHITTEST's default answer at a
// screen point (HTCLIENT, HTCAPTION, HTVSCROLL, ...).
LRESULT default_hit_test(const Window& w, int32_t x, int32_t y);
// A press of the left button on an arrow or a button that a control draws
// itself (a scroll bar's arrows, a date picker's up-down arrows, tabs,
// toolbar buttons, a calendar's month arrows), client or non-client. The
// display makes a quick second press a double click; on these it is a
// press like the first, so that quick clicks step once each, as slow ones do.
inline bool press_on_arrow(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDOWN ||
           message == WM_NCLBUTTONDBLCLK;
}
// Mouse input at a screen point over `under`: to the capture window, else
// by the hit test as a client message (client coordinates) or a non-client
// one (the part in wParam, the screen point in lParam).
void route_mouse(HWND under, UINT message, WPARAM keys, int32_t x, int32_t y);
// True when mouse input over the top-level window `top` reaches nothing: it
// is disabled (a waiting popup or dialog blocks it) and no window holds the
// capture.
bool mouse_blocked(HWND top);
// A press inside an MDI child that is not its client's active child makes it
// the active child, as a click on any part of an MDI child window does.
void activate_mdi_child_under(HWND under);
// DefWindowProc's WM_NCLBUTTONDOWN: the part clicked becomes a system
// command (move, size, scroll, the system menu or a menu bar item) or a
// caption button's action.
LRESULT nonclient_button_down(HWND h, WPARAM part, LPARAM at);
// DefWindowProc's SC_MOVE, SC_SIZE, SC_VSCROLL, SC_HSCROLL and
// SC_MOUSEMENU; false for other commands.
bool frame_command(HWND h, WPARAM command, LPARAM at);
// The real display: opened on the first wait when one is wanted; shows the
// screen and hands a person's input to the queues. False when there is none.
bool real_display_step();
// The scripted user's next step for a program that waits: a `text` step is
// typed one character per call, each when the queue before it is empty.
bool scripted_user_key_step();

// Painting: the window's top-level surface repainted; snapshots of the screen.
void paint_window(HWND h);
void forget_surface(HWND h);
bool save_snapshot(const std::string& name);
// Paints every visible top-level window and composes them on `screen`.
void compose_screen(paint::Screen& screen);


// Low-arena scratch records handed to procedures (CREATESTRUCT, MSG ...).
class LowRecord {
public:
    explicit LowRecord(uint32_t size);
    ~LowRecord();
    LowRecord(const LowRecord&) = delete;
    LowRecord& operator=(const LowRecord&) = delete;
    void* get() const { return ptr_; }
    LPARAM lparam() const { return reinterpret_cast<LPARAM>(ptr_); }
    uint32_t address() const { return handle_; }

private:
    uint32_t handle_ = 0;
    void* ptr_ = nullptr;
};

inline uint32_t low32(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
inline bool fits32(const void* p) { return reinterpret_cast<uintptr_t>(p) <= 0x7FFFFFFFu; }

}  // namespace qvplat::wnd

namespace qvplat::wnd {
bool call_enum_procedure(WNDPROC token, HWND h, LPARAM lparam, bool* called);
bool call_timer_procedure(WNDPROC token, HWND h, UINT message, uintptr_t id, DWORD time);
bool is_window_procedure(WNDPROC token);
bool is_timer_procedure(WNDPROC token);
// The function a window-procedure token stands for, or null.
WindowProcedure window_procedure_of(WNDPROC token);
// Sets a window's procedure (token and function together).
inline void set_procedure(Window& w, WNDPROC token) {
    w.proc = token;
    w.proc_fn = window_procedure_of(token);
    bump_window_epoch();
}
// Live windows by handle, without a hash or the handle table's lock: a
// fixed table that the handle's low bits index (handles are multiples of 4,
// issued in turn, so live windows seldom share a slot). A slot names its
// window's whole handle, and a handle is never issued twice, so a match is
// that window. A handle whose slot holds another window or none is looked
// up in the handle table. Written under the lock; a window's slot is
// emptied when it dies. The key (handle and owner thread in one word) may
// be read without the lock: a post to the thread's own window needs no more.
struct WindowSlot {
    std::atomic<uint64_t> key;  // window_key(handle, thread), 0 when empty
    Window* window;             // under the lock
};
inline constexpr uint64_t window_key(HWND h, DWORD thread) { return h | (static_cast<uint64_t>(thread) << 32); }
constexpr size_t kWindowSlots = 4096;
[[gnu::visibility("hidden")]] extern constinit WindowSlot g_window_slots[kWindowSlots];
// The handle's bits 2 and up, masked in place, are a quarter of the slot's
// offset in bytes (one `and`, the rest in the address's scale).
inline WindowSlot& window_slot(HWND h) {
    static_assert(sizeof(WindowSlot) == 16);
    constexpr HWND kMask = (kWindowSlots - 1) << 2;
    const size_t offset = static_cast<size_t>(h & kMask) * (sizeof(WindowSlot) / 4);
    return *reinterpret_cast<WindowSlot*>(reinterpret_cast<char*>(g_window_slots) + offset);
}
// The live window behind `h` without a reference count, or null. Valid
// under the lock.
Window* look_up_window(HWND h);
inline Window* fast_window(HWND h) {
    const WindowSlot& slot = window_slot(h);
    if (static_cast<HWND>(slot.key.load(std::memory_order_relaxed)) == h) [[likely]]
        return slot.window;
    return look_up_window(h);
}

// Sends nest at most this deep on one thread (ERROR_STACK_OVERFLOW past it).
constexpr int kMaxSendDepth = 200;
// send() for every case the inline form leaves: no window, another
// thread's window, too deep, a procedure value that is no token.
LRESULT send_slow(HWND h, UINT message, WPARAM wparam, LPARAM lparam);
// send()'s usual case inline (the message loop's dispatch and SendMessage):
// the first thread, a live window of its own whose procedure is known,
// within the depth.
inline LRESULT send_inline(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    const Window* w = fast_window(h);
    ThreadContext* me = first_thread_context();
    if (!me || !w || !w->proc_fn || w->thread != me->id || me->send_depth >= kMaxSendDepth) [[unlikely]]
        return send_slow(h, message, wparam, lparam);
    const WindowProcedure fn = w->proc_fn;
    int& depth = me->send_depth;
    ++depth;
    const LRESULT r = fn(h, message, wparam, lparam);
    --depth;
    return r;
}
// Marks the window dead and takes its handle out of the table.
void forget_window(Window& w);
}  // namespace qvplat::wnd
