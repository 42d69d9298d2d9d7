// The accelerator key table as data: 712 keys in eight blocks of 89 (the
// same 89 keys under each modifier combination), the 95 key names, and the
// accelerator text of an entry ("Shift+", "Ctrl+", "Alt+", then the key).
#include <array>
#include <string>

#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

// Names 1 to 95: the three modifiers, three lock keys, then the 89 keys in
// block order (name 7 is key position 1).
constexpr std::array<const char*, 95> kKeyNames = {
    "Alt+", "Ctrl+", "Shift+", "Caps Lock", "Num Lock", "Scroll Lock",
    "Backspace", "Break", "Delete", "Down", "End", "Enter", "Esc", "Home", "Insert", "Left", "Page Up",
    "Page Down", "Pause", "Print Screen", "Right", "Spacebar", "Sys Req", "Tab", "Up",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16",
    "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
    "NumPad-0", "NumPad-1", "NumPad-2", "NumPad-3", "NumPad-4", "NumPad-5", "NumPad-6", "NumPad-7", "NumPad-8",
    "NumPad-9",
};
constexpr int kFirstKeyName = 7;
constexpr int kKeysPerBlock = 89;

// The virtual keys of positions 1 to 19; the rest run in ranges.
constexpr uint8_t kNamedKeys[19] = {0x08, 0x03, 0x2E, 0x28, 0x23, 0x0D, 0x1B, 0x24, 0x2D, 0x25,
                                    0x21, 0x22, 0x13, 0x2C, 0x27, 0x20, 0x00, 0x09, 0x26};
// Modifier bytes of the eight blocks: none, Alt, Alt+Ctrl, Alt+Ctrl+Shift,
// Alt+Shift, Ctrl, Ctrl+Shift, Shift.
constexpr uint8_t kBlockModifiers[8] = {1, 17, 25, 29, 21, 9, 13, 5};

uint32_t key_at(int position) {
    if (position <= 19) return kNamedKeys[position - 1];
    if (position <= 45) return 0x41 + static_cast<uint32_t>(position - 20);
    if (position <= 55) return 0x30 + static_cast<uint32_t>(position - 46);
    if (position <= 79) return 0x70 + static_cast<uint32_t>(position - 56);
    return 0x60 + static_cast<uint32_t>(position - 80);
}

}  // namespace

AcceleratorKey accelerator_key(int number) {
    if (number < 1 || number > kAcceleratorCount) return {};
    int position = (number - 1) % kKeysPerBlock + 1;
    return {kBlockModifiers[(number - 1) / kKeysPerBlock], key_at(position), kFirstKeyName + position - 1};
}

std::string_view key_name(int number) {
    return number >= 1 && number <= static_cast<int>(kKeyNames.size()) ? kKeyNames[static_cast<size_t>(number - 1)]
                                                                        : std::string_view();
}

std::string accelerator_text(int number) {
    AcceleratorKey k = accelerator_key(number);
    if (k.modifiers == 0) return {};
    std::string text;
    if (k.modifiers & 4) text += key_name(3);
    if (k.modifiers & 8) text += key_name(2);
    if (k.modifiers & 16) text += key_name(1);
    return text + std::string(key_name(k.name));
}

}  // namespace qv::panelwnd
