// The per-window state table of the panel window procedure.
#include "runtime/panelwnd/window_state.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "qvplat/memory.h"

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

uint32_t shared_text_address() {
    thread_local uint32_t address = [] {
        win::HANDLE block = win::GlobalAlloc(win::GMEM_ZEROINIT, kSharedTextSize + 16);
        return block != 0 ? win::GlobalLock(block) : 0;
    }();
    return address;
}

uint32_t shared_time_address() {
    uint32_t text = shared_text_address();
    return text != 0 ? text + static_cast<uint32_t>(kSharedTextSize) : 0;
}

uint32_t low_copy(const void* data, size_t size) {
    char* buffer = shared_text_buffer();
    if (buffer == nullptr) return 0;
    std::memcpy(buffer, data, std::min(size, kSharedTextSize));
    return shared_text_address();
}

char* shared_text_buffer() { return static_cast<char*>(qvplat::address_pointer(shared_text_address())); }

}  // namespace qv::panelwnd
