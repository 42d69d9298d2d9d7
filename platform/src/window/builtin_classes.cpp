// The built-in classes (standard controls, the MDI client, dialogs).
#include "controls.h"

namespace qvplat::wnd {

namespace {
LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return win::DefWindowProcA(h, m, w, l); }
}  // namespace

void register_builtin_control_classes() {
    register_system_class("Button", 0, plain_proc, 0, 0, 0);
    register_system_class("Edit", 0, plain_proc, 0, 0, 0);
    register_system_class("Static", 0, plain_proc, 0, 0, 0);
    register_system_class("ListBox", 0, plain_proc, 0, 0, 0);
    register_system_class("ComboBox", 0, plain_proc, 0, 0, 0);
    register_system_class("ScrollBar", 0, plain_proc, 0, 0, 0);
    register_system_class("MDIClient", 0, plain_proc, 0, 0, COLOR_BTNSHADOW + 1);
    register_system_class("#32770", 0x8002, plain_proc, DLGWINDOWEXTRA, 0, COLOR_BTNFACE + 1);
}

bool control_hides_text(const Window& w) { return upper(w.cls->name) == "EDIT" && (w.style & 0x0020); }

void system_key_menu(HWND, WPARAM, LPARAM) {}

}  // namespace qvplat::wnd
