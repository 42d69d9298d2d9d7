// Procedure tokens: every procedure the window system may call (window
// procedures, enumeration and timer callbacks) is known by a 32-bit token
// from the handle table, so that it fits the 32-bit fields of records and
// window longs. Calling a value that is no token of the right kind is refused
// with ERROR_INVALID_PARAMETER; nothing is ever called through a raw value.
#include <unordered_map>

#include "qvplat/last_error.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

enum class ProcKind { Window, Enum, Timer };

struct Procedure final : HandleObject {
    const char* kind() const override { return "procedure"; }
    ProcKind proc_kind;
    void* fn;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<void*, WNDPROC> tokens;
};

Registry& registry() {
    static Registry r;
    return r;
}

WNDPROC token_of(void* fn, ProcKind kind) {
    if (!fn) return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.tokens.find(fn);
    if (it != r.tokens.end()) return it->second;
    auto p = std::make_shared<Procedure>();
    p->proc_kind = kind;
    p->fn = fn;
    WNDPROC token = HandleTable::global().insert(p);
    r.tokens.emplace(fn, token);
    return token;
}

void* resolve(WNDPROC token, ProcKind kind) {
    // Procedure tokens are never taken back, so each thread remembers the
    // ones it resolved last without asking the handle table again.
    struct Resolved {
        WNDPROC token = 0;
        ProcKind kind{};
        void* fn = nullptr;
    };
    constexpr size_t kResolved = 16;
    constinit thread_local Resolved resolved[kResolved] = {};
    Resolved& slot = resolved[(token >> 2) & (kResolved - 1)];
    if (slot.token == token && slot.kind == kind && token != 0) return slot.fn;
    auto p = HandleTable::global().find<Procedure>(token);
    if (!p || p->proc_kind != kind) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    slot = {token, kind, p->fn};
    return p->fn;
}

}  // namespace

LRESULT call_window_procedure(WNDPROC token, HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    auto fn = reinterpret_cast<WindowProcedure>(resolve(token, ProcKind::Window));
    return fn ? fn(h, message, wparam, lparam) : 0;
}

bool call_enum_procedure(WNDPROC token, HWND h, LPARAM lparam, bool* called) {
    auto fn = reinterpret_cast<EnumProcedure>(resolve(token, ProcKind::Enum));
    *called = fn != nullptr;
    return fn ? fn(h, lparam) != 0 : false;
}

bool call_timer_procedure(WNDPROC token, HWND h, UINT message, uintptr_t id, DWORD time) {
    auto fn = reinterpret_cast<TimerProcedure>(resolve(token, ProcKind::Timer));
    if (!fn) return false;
    fn(h, message, id, time);
    return true;
}

WindowProcedure window_procedure_of(WNDPROC token) {
    auto p = HandleTable::global().find<Procedure>(token);
    return p && p->proc_kind == ProcKind::Window ? reinterpret_cast<WindowProcedure>(p->fn) : nullptr;
}

bool is_window_procedure(WNDPROC token) {
    auto p = HandleTable::global().find<Procedure>(token);
    return p && p->proc_kind == ProcKind::Window;
}

bool is_timer_procedure(WNDPROC token) {
    auto p = HandleTable::global().find<Procedure>(token);
    return p && p->proc_kind == ProcKind::Timer;
}

}  // namespace qvplat::wnd

namespace qvplat {

win::WNDPROC procedure_token(win::WindowProcedure procedure) {
    return wnd::token_of(reinterpret_cast<void*>(procedure), wnd::ProcKind::Window);
}
win::WNDPROC enum_procedure_token(win::EnumProcedure procedure) {
    return wnd::token_of(reinterpret_cast<void*>(procedure), wnd::ProcKind::Enum);
}
win::WNDPROC timer_procedure_token(win::TimerProcedure procedure) {
    return wnd::token_of(reinterpret_cast<void*>(procedure), wnd::ProcKind::Timer);
}
bool is_procedure_token(win::WNDPROC token) { return wnd::is_window_procedure(token); }

}  // namespace qvplat

namespace win {

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return qvplat::wnd::call_window_procedure(procedure, window, message, wparam, lparam);
}

}  // namespace win
