// The per-window state table of the panel window procedure.
#include "runtime/panelwnd/window_state.h"

#include <map>

namespace qv::panelwnd {

namespace {

// Panel windows live on the thread of the application's panel call, so the
// table is per thread.
std::map<win::HWND, WindowState>& table() {
    thread_local std::map<win::HWND, WindowState> states;
    return states;
}

}  // namespace

WindowState& window_state(win::HWND window) { return table()[window]; }

WindowState* find_window_state(win::HWND window) {
    auto it = table().find(window);
    return it == table().end() ? nullptr : &it->second;
}

void forget_window_state(win::HWND window) { table().erase(window); }

}  // namespace qv::panelwnd
