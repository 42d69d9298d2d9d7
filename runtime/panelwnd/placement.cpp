// Where a panel window reopens: its placement (position, size, show state)
// saved under the application's registry key when the window goes, and
// restored when a window of the same panel is made. Base and Embedded panels
// and property-sheet pages are never remembered.
#include <cstring>

#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr uint32_t kQueryValue = 0x0001, kAllAccess = 0x000F003F;
constexpr const char* kSavedState = "\\Tavolin\\Saved State";

bool remembered_kind(const Message& m) {
    const Cell& c = *m.cell;
    int16_t type = c.panel_type.get();
    return m.global->registry_key_state.bytes[0] == 'Y' && type != panel::kPanelBase &&
           type != panel::kPanelEmbedded && c.window_kind != wm::kind::kPage &&
           (items_of(c).header().panel_flags.get() & panel::kFlagSavePlacement) != 0;
}

std::string key_text(const Message& m) {
    std::string_view key = m.global->registry_key.view();
    return std::string(key.substr(0, key.find('\0'))) + kSavedState;
}

}  // namespace

void restore_placement(Message& m) {
    Cell& c = *m.cell;
    c.placement_mark.set(" ");
    c.show_command.set(1);
    if (!remembered_kind(m)) return;
    c.placement_mark.set("Y");
    uint32_t key = 0;
    if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, key_text(m).c_str(), 0, kQueryValue, &key) != 0) return;
    win::WINDOWPLACEMENT saved{};
    uint32_t type = 0, length = sizeof saved;
    int32_t status = win::RegQueryValueExA(key, name_of(c).c_str(), nullptr, &type,
                                           reinterpret_cast<unsigned char*>(&saved), &length);
    win::RegCloseKey(key);
    // A value of another type or size is no placement: the window stays where it was made.
    if (status != 0 || type != win::REG_BINARY || length != sizeof saved) {
        trace("Placement not restored     (Size)", {static_cast<int32_t>(length)});
        return;
    }
    if (c.window_kind == wm::kind::kDialog) {
        const WindowState* state = find_window_state(m.window);
        if (state != nullptr && state->sizing_border != 'R') {
            win::RECT now{};
            win::GetWindowRect(m.window, &now);
            win::RECT& normal = saved.rcNormalPosition;
            normal.right.set(normal.left.get() + now.right.get() - now.left.get());
            normal.bottom.set(normal.top.get() + now.bottom.get() - now.top.get());
        }
    }
    saved.length.set(sizeof saved);
    // The cell keeps the placement as applied (a fixed size kept): a window
    // closed where it was restored writes nothing.
    std::memcpy(c.placement, &saved, sizeof saved);
    win::SetWindowPlacement(m.window, &saved);
    c.show_command.set(static_cast<int32_t>(saved.showCmd.get()));
    trace("Placement restored   (Left/Top/Show)",
          {saved.rcNormalPosition.left.get(), saved.rcNormalPosition.top.get(), static_cast<int32_t>(saved.showCmd.get())});
    if (c.panel_type.get() == panel::kPanelPopup) win::ShowWindow(m.window, 9);
}

void save_placement(Message& m) {
    Cell& c = *m.cell;
    if (!remembered_kind(m) || c.placement_mark.bytes[0] != 'Y') return;
    win::WINDOWPLACEMENT now{};
    now.length.set(sizeof now);
    if (!win::GetWindowPlacement(m.window, &now)) return;
    if (std::memcmp(&now, c.placement, sizeof now) == 0) return;
    uint32_t key = 0, disposition = 0;
    if (win::RegCreateKeyExA(win::HKEY_CURRENT_USER, key_text(m).c_str(), 0, nullptr, 0, kAllAccess, nullptr, &key,
                             &disposition) != 0)
        return;
    win::RegSetValueExA(key, name_of(c).c_str(), 0, win::REG_BINARY, reinterpret_cast<const unsigned char*>(&now),
                        sizeof now);
    win::RegCloseKey(key);
    std::memcpy(c.placement, &now, sizeof now);
    trace("Placement saved      (Left/Top/Show)",
          {now.rcNormalPosition.left.get(), now.rcNormalPosition.top.get(), static_cast<int32_t>(now.showCmd.get())});
}

}  // namespace qv::panelwnd
