// The window system's shared state, handle lookup, the low-arena records
// handed to procedures, and the diagnostics (window tree, reset for tests).
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/scripted_user.h"
#include "qvplat/ui_journal.h"
#include "state.h"

namespace qvplat::wnd {

constinit std::atomic<System*> g_system{nullptr};
constinit SystemLock g_system_lock;
constinit std::atomic<uint32_t> g_clock{0};
constinit std::atomic<CursorPos> g_cursor{};

System& make_system() {
    static System* s = [] {
        auto* made = new System;
        add_error_texts({
            {ERROR_WINDOW_OF_OTHER_THREAD, "Invalid window; it belongs to other thread."},
            {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows."},
            {ERROR_INVALID_INDEX, "Invalid index."},
            {ERROR_CONTROL_ID_NOT_FOUND, "Control ID not found."},
            {ERROR_STACK_OVERFLOW, "Recursion too deep; the stack overflowed."},
            {ERROR_NO_SCROLLBARS, "The window does not have scroll bars."},
            {ERROR_MENU_ITEM_NOT_FOUND, "A menu item was not found."},
            {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command."},
        });
        install_end_signals();
        return made;
    }();
    g_system.store(s, std::memory_order_release);
    return *s;
}

DWORD thread_id_now() {
    watch_thread_end();
    return static_cast<DWORD>(::syscall(SYS_gettid));
}

std::shared_ptr<Window> peek_window(HWND h) {
    // Each thread remembers the windows it found last, one per slot that the
    // handle's low bits select. A window keeps its handle until it dies, and
    // it is marked dead before the handle leaves the table, so a remembered
    // window that is still there and not dead is the answer without taking
    // the table's lock; anything else is looked up in the table.
    struct Found {
        HWND handle = 0;
        std::weak_ptr<Window> window;
    };
    constexpr size_t kFound = 64;
    thread_local Found found[kFound];
    Found& slot = found[(h >> 2) & (kFound - 1)];
    if (slot.handle == h)
        if (auto w = slot.window.lock(); w && !w->dead) return w;
    auto w = HandleTable::global().find<Window>(h);
    if (!w || w->dead) return nullptr;
    slot.handle = h;
    slot.window = w;
    return w;
}

constinit WindowSlot g_window_slots[kWindowSlots] = {};
constinit std::atomic<uint64_t> g_window_epoch{1};

Window* look_up_window(HWND h) {
    Window* w = peek_window(h).get();
    // The window takes its slot over from whichever window held it (that
    // one comes here on its next use).
    if (w) {
        WindowSlot& slot = window_slot(h);
        slot.window = w;
        slot.key.store(window_key(h, w->thread), std::memory_order_relaxed);
    }
    return w;
}

void forget_window(Window& w) {
    w.dead = true;
    bump_window_epoch();
    WindowSlot& slot = window_slot(w.handle);
    if (static_cast<HWND>(slot.key.load(std::memory_order_relaxed)) == w.handle) {
        slot.key.store(0, std::memory_order_relaxed);
        slot.window = nullptr;
    }
    HandleTable::global().erase(w.handle);
}

std::shared_ptr<Window> window(HWND h) {
    auto w = peek_window(h);
    if (!w) win::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

LowRecord::LowRecord(uint32_t size) {
    handle_ = win::GlobalAlloc(win::GMEM_FIXED | win::GMEM_ZEROINIT, size);
    ptr_ = reinterpret_cast<void*>(static_cast<uintptr_t>(handle_));
}

LowRecord::~LowRecord() {
    if (handle_) win::GlobalFree(handle_);
}

namespace {

void describe(std::ostringstream& out, HWND h, int depth) {
    auto w = peek_window(h);
    if (!w) return;
    int32_t sx, sy;
    screen_origin(*w, sx, sy);
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << w->cls->name << " 0x" << std::hex << h << std::dec
        << " id " << w->id << " \"" << w->text << "\" (" << sx << "," << sy << " " << w->cx << "x" << w->cy
        << ") style 0x" << std::hex << w->style << std::dec << ((w->style & WS_VISIBLE) ? " visible" : " hidden")
        << (h == sys().focus ? " focus" : "") << "\n";
    for (HWND c : w->children) describe(out, c, depth + 1);
}

}  // namespace

}  // namespace qvplat::wnd

namespace qvplat {

using namespace wnd;

std::string describe_window_tree() {
    Guard g(sys().lock);
    std::ostringstream out;
    for (HWND h : sys().top_level) describe(out, h, 0);
    return out.str();
}

std::vector<win::HWND> top_level_windows() {
    Guard g(sys().lock);
    std::vector<win::HWND> out;
    for (HWND h : sys().top_level)
        if (peek_window(h)) out.push_back(h);
    return out;
}

void set_input_exhausted_handler(ExhaustedHandler handler) {
    Guard g(sys().lock);
    sys().exhausted = std::move(handler);
}

void set_input_source(InputSource source) {
    Guard g(sys().lock);
    sys().input_source = std::move(source);
}

void set_display_wait_observer(DisplayWaitObserver observer) {
    Guard g(sys().lock);
    sys().display_wait = std::move(observer);
}

uint32_t virtual_clock() {
    Guard g(sys().lock);
    return sys().clock;
}

void advance_virtual_clock(uint32_t milliseconds) {
    Guard g(sys().lock);
    sys().clock += milliseconds;
}

void reset_window_system_for_testing() {
    Guard g(sys().lock);
    for (HWND h : std::vector<HWND>(sys().top_level)) win::DestroyWindow(h);
    System& s = sys();
    for (auto it = s.classes.begin(); it != s.classes.end();) {
        if (it->second->system) {
            ++it;
        } else {
            s.class_atoms.erase(it->second->atom);
            it = s.classes.erase(it);
        }
    }
    s.top_level.clear();
    // Threads keep a pointer to their queue: the queues are emptied, never dropped.
    for (auto& [thread, queue] : s.queues) queue.clear();
    leave_desktop();
    s.timers.clear();
    s.active = s.focus = s.capture = s.foreground = 0;
    s.app_active = false;
    s.caret = Caret{};
    s.cursor_count = 0;
    std::fill(std::begin(s.key_state), std::end(s.key_state), 0);
    std::fill(std::begin(s.async_key_state), std::end(s.async_key_state), 0);
    s.alt_alone = false;
    s.exhausted = nullptr;
    s.input_source = nullptr;
    s.display_wait = nullptr;
    reset_scripted_user();
    close_ui_journal();
}

}  // namespace qvplat
