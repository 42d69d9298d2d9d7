// The module QV_00P: small callbacks the platform calls. The window-
// enumeration callback of the single running copy, QV_00P_GETMUTEXHWND,
// asks each top-level window whether it is the main window of a running copy;
// QX_ENUMCLOSEMDICHILD, a child-window enumeration callback, closes the MDI
// children that agree to end; QX_EDITCONTROLPROC answers 1; QV_00P only
// registers the module for tracing.
#include <cstring>

#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "runtime/trace/trace.h"

namespace {

struct Module {
    qv::TraceControlRecord record;
    qv::TraceLine line;
    bool registered = false;
};

Module& module() {
    static Module m = [] {
        Module fresh;
        qv::trace::init_control_record(fresh.record, "QV_00P", "019", "13.06.57JAN 12, 2006");
        return fresh;
    }();
    if (!m.registered) {
        qv::trace::register_program(m.record);
        m.line.blank();
        m.registered = true;
    }
    return m;
}

void register_module() { module(); }

void trace(std::string_view text, uint32_t value) {
    Module& m = module();
    char level = m.record.level.bytes[0];
    if (level < '1' || level > '9') return;
    m.line.blank();
    qv::trace::set_text(m.line, text);
    qv::trace::set_value(m.line, 1, static_cast<int32_t>(value));
    qv::trace::set_flag(m.line, 1, 'H');
    m.line.called.set("QV_00P");
    std::memcpy(m.line.tail.bytes, m.record.tail(), qv::TraceControlRecord::kTailSize);
    qv::trace::write_line(m.line);
}

}  // namespace

// lParam: the address of a 4-byte number holding the single-copy atom; the
// first window that answers puts its handle there and ends the search. A
// window that does not answer (another program, a copy busy elsewhere: the
// send is bounded) counts as the answer 0.
extern "C" int32_t QV_00P_GETMUTEXHWND(win::HWND window, win::LPARAM param) {
    auto* number = reinterpret_cast<int32_t*>(param);
    trace("Send atom to window         (Atom)", static_cast<uint32_t>(*number));
    win::LRESULT answer = win::SendMessageA(window, qv::wm::WM_USER_GETMUTEXHWND, 0, *number);
    trace("Result returned             (hWnd)", static_cast<uint32_t>(answer));
    if (answer == 0) return 1;
    // The window that answered (the handle as this process knows it: a window
    // of another process is one of its desktop's proxies here).
    *number = static_cast<int32_t>(window);
    return 0;
}

// A window with an owner (the title window of a minimized MDI child) is left
// alone. Any other is restored by its MDI client and destroyed by it when it
// agrees to end (WM_QUERYENDSESSION answered with other than 0). Goes on with
// the enumeration in every case.
extern "C" int32_t QX_ENUMCLOSEMDICHILD(win::HWND window, win::LPARAM) {
    register_module();
    if (win::GetWindow(window, win::GW_OWNER) != 0) return 1;
    win::HWND client = win::GetParent(window);
    win::SendMessageA(client, win::WM_MDIRESTORE, window, 0);
    if (win::SendMessageA(window, win::WM_QUERYENDSESSION, 0, 0) == 0) return 1;
    win::SendMessageA(client, win::WM_MDIDESTROY, window, 0);
    return 1;
}

extern "C" win::LRESULT QX_EDITCONTROLPROC(win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
    register_module();
    return 1;
}

extern "C" int QV_00P() {
    register_module();
    return 0;
}
