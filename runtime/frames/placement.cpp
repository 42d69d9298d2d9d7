// Saved placements: where the user left a window, kept in the registry under
// HKEY_CURRENT_USER\<application key>\Tavolin\Saved State, one REG_BINARY
// value per panel name: 44 bytes (a WINDOWPLACEMENT) for the MDI frame and
// the sheets, 52 bytes (placement and maximum size) for the main window. The
// MDI frame names its value after the panel name's first word, the main
// window and the sheets after the whole name without its trailing blanks.
// Values of another type or size are not used.
#include <algorithm>
#include <array>
#include <cstring>

#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"

namespace qv::frames {

namespace {

constexpr size_t kKeyTaken = 255;
constexpr uint32_t KEY_QUERY_VALUE = 0x1, KEY_ALL_ACCESS = 0x3F;

std::string saved_state_key(const GlobalArea& g) {
    std::string_view key = g.registry_key.view();
    key = key.substr(0, std::min(key.find('\0'), kKeyTaken));
    return std::string(key) + "\\Tavolin\\Saved State";
}

bool saves_state(const GlobalArea& g) { return g.registry_key_state.bytes[0] == 'Y'; }

win::WINDOWPLACEMENT& placement_of(unsigned char (&bytes)[kPlacementSize]) {
    return *reinterpret_cast<win::WINDOWPLACEMENT*>(bytes);
}

}  // namespace

std::string value_name(const Text<8>& panel_name) {
    std::string_view name = panel_name.view();
    return std::string(name.substr(0, name.find_first_of(std::string_view(" \0", 2))));
}

bool read_saved_value(const GlobalArea& g, std::string_view name, unsigned char* out, size_t size) {
    uint32_t key = 0;
    if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, saved_state_key(g).c_str(), 0, KEY_QUERY_VALUE, &key) != 0)
        return false;
    std::array<unsigned char, kMainStateSize + 1> buffer{};
    uint32_t type = 0, length = buffer.size();
    std::string value(name);
    int32_t status = win::RegQueryValueExA(key, value.c_str(), nullptr, &type, buffer.data(), &length);
    win::RegCloseKey(key);
    if (status != 0 || type != win::REG_BINARY || length != size) return false;
    std::memcpy(out, buffer.data(), size);
    return true;
}

void write_saved_value(const GlobalArea& g, std::string_view name, const unsigned char* data, size_t size) {
    uint32_t key = 0, disposition = 0;
    if (win::RegCreateKeyExA(win::HKEY_CURRENT_USER, saved_state_key(g).c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr,
                             &key, &disposition) != 0)
        return;
    std::string value(name);
    win::RegSetValueExA(key, value.c_str(), 0, win::REG_BINARY, data, static_cast<uint32_t>(size));
    win::RegCloseKey(key);
}

// A normal position that is empty takes the window's present one; one that
// lies wholly off the screen is moved into its top left corner.
void put_on_screen(win::WINDOWPLACEMENT& placement, win::HWND window) {
    win::RECT& r = placement.rcNormalPosition;
    int32_t width = r.right.get() - r.left.get(), height = r.bottom.get() - r.top.get();
    if (width <= 0 || height <= 0) {
        win::WINDOWPLACEMENT now{};
        now.length.set(kPlacementSize);
        win::GetWindowPlacement(window, &now);
        r = now.rcNormalPosition;
        return;
    }
    int32_t screen_width = win::GetSystemMetrics(win::SM_CXSCREEN);
    int32_t screen_height = win::GetSystemMetrics(win::SM_CYSCREEN);
    bool off = r.right.get() <= 0 || r.bottom.get() <= 0 || r.left.get() >= screen_width ||
               r.top.get() >= screen_height;
    if (!off) return;
    r.left.set(0);
    r.top.set(0);
    r.right.set(width);
    r.bottom.set(height);
}

void restore_placement(Frame& f) {
    Cell& c = *f.cell;
    if (!saves_state(*f.global)) return;
    unsigned char saved[kPlacementSize];
    if (!read_saved_value(*f.global, value_name(c.panel_name), saved, sizeof saved)) return;
    std::memcpy(c.placement, saved, kPlacementSize);
    win::WINDOWPLACEMENT& p = placement_of(c.placement);
    p.length.set(kPlacementSize);
    c.show_command.set(static_cast<int32_t>(p.showCmd.get()));
    p.showCmd.set(win::SW_RESTORE);
    put_on_screen(p, f.window);
    win::SetWindowPlacement(f.window, &p);
}

void save_placement(Frame& f, std::string_view value) {
    Cell& c = *f.cell;
    if (!saves_state(*f.global)) return;
    win::WINDOWPLACEMENT now{};
    now.length.set(kPlacementSize);
    win::GetWindowPlacement(f.window, &now);
    if (std::memcmp(&now, c.placement, kPlacementSize) == 0) return;
    write_saved_value(*f.global, value, reinterpret_cast<const unsigned char*>(&now), kPlacementSize);
}

void restore_main_state(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    if (!saves_state(g)) return;
    std::array<unsigned char, kMainStateSize> saved{};
    if (!read_saved_value(g, trimmed(c.panel_name.view()), saved.data(), saved.size())) return;
    int32_t width, height;
    std::memcpy(&width, saved.data() + 44, 4);
    std::memcpy(&height, saved.data() + 48, 4);
    trace(f, "Restored MAX      (OrigX/Y/NewX/Y)", {c.max_width.get(), c.max_height.get(), width, height});
    if (width > c.max_width.get()) c.max_width.set(width);
    if (height > c.max_height.get()) c.max_height.set(height);
    g.main_max_width.set(c.max_width.get());
    g.main_max_height.set(c.max_height.get());
    std::memcpy(c.placement, saved.data(), kPlacementSize);
    win::WINDOWPLACEMENT& p = placement_of(c.placement);
    p.length.set(kPlacementSize);
    c.show_command.set(static_cast<int32_t>(p.showCmd.get()));
    p.showCmd.set(win::SW_RESTORE);
    put_on_screen(p, f.window);
    std::memcpy(g.main_placement, c.placement, kPlacementSize);
}

void save_main_state(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    if (!saves_state(g) || g.deferred_main_shown.bytes[0] == 'Z') return;
    std::array<unsigned char, kMainStateSize> state{};
    auto& now = *reinterpret_cast<win::WINDOWPLACEMENT*>(state.data());
    now.length.set(kPlacementSize);
    win::GetWindowPlacement(f.window, &now);
    now.flags.set(0);
    trace(f, "Main MAX          (OrigX/Y/NewX/Y)",
          {c.max_width.get(), c.max_height.get(), g.main_max_width.get(), g.main_max_height.get()});
    if (std::memcmp(state.data(), c.placement, kPlacementSize) == 0 && g.main_max_width.get() == c.max_width.get() &&
        g.main_max_height.get() == c.max_height.get())
        return;
    int32_t width = g.main_max_width.get(), height = g.main_max_height.get();
    std::memcpy(state.data() + 44, &width, 4);
    std::memcpy(state.data() + 48, &height, 4);
    write_saved_value(g, trimmed(c.panel_name.view()), state.data(), state.size());
}

}  // namespace qv::frames
