// The drawing objects the window manager holds: its 216 colour brushes, the
// seven system colour brushes and the panel font (a GDI font), and the fonts
// measured on a device context. One small interface, so that the objects
// come from the GDI layer through one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qvplat/gdi.h"

namespace qv::wm::gdi {

// A solid brush of the colour; 0 when none was made.
uint32_t create_solid_brush(uint8_t red, uint8_t green, uint8_t blue);
// The system's brush of a system colour (not owned: never deleted).
uint32_t system_colour_brush(int index);
// The panel font: the default GUI font's logical font with the system
// font's height and width times the scale percentage / 100, made with the
// GDI layer; 0 when it could not be made.
uint32_t create_panel_font(int scale);
// What a device context of a window (0: the screen) shows with a font
// selected: its text metrics, the vertical resolution, the face name and
// the extent of a text.
struct SelectedFont {
    win::TEXTMETRICA metrics{};
    int32_t resolution = 0;
    std::string face;
    win::SIZE extent{};
};
SelectedFont measure_font(uint32_t window, uint32_t font, std::string_view extent_text = {});
// The default GUI font (the stock object).
uint32_t default_gui_font_handle();
// True when the object was one this interface made and is now deleted.
bool delete_object(uint32_t object);

}  // namespace qv::wm::gdi
