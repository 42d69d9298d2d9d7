// The other process of the shared-desktop test: one top-level window that
// answers the single-copy enquiry (0x0625) with 4242 and reports its lParam,
// then waits for input as the script says.
#include <cstdio>

#include "qvplat/window.h"

namespace {

win::LRESULT receiver(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    if (m == 0x0625) {
        std::printf("GOT %ld\n", static_cast<long>(l));
        std::fflush(stdout);
        return 4242;
    }
    return win::DefWindowProcA(h, m, w, l);
}

}  // namespace

int main() {
    win::HWND h = win::CreateWindowExA(0, "Static", "Receiver", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 50, 50, 0, 0,
                                       0, nullptr);
    win::SetWindowLongA(h, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(receiver)));
    win::MSG m{};
    while (win::GetMessageA(&m, 0, 0, 0)) win::DispatchMessageA(&m);
    return 0;
}
