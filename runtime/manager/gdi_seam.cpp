// The window manager's drawing objects: brushes and the panel font made by
// the platform's GDI, so that the controls' colour answers and WM_SETFONT
// hand out handles the window system can paint with.
#include "runtime/manager/gdi_seam.h"

#include "qvplat/gdi.h"

namespace qv::wm::gdi {

uint32_t create_solid_brush(uint8_t red, uint8_t green, uint8_t blue) {
    return win::CreateSolidBrush(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16);
}

uint32_t system_colour_brush(int index) { return win::GetSysColorBrush(index); }

uint32_t create_panel_font(int scale) {
    win::LOGFONTA system{}, panel{};
    win::GetObjectA(win::GetStockObject(win::SYSTEM_FONT), sizeof system, &system);
    win::GetObjectA(win::GetStockObject(win::DEFAULT_GUI_FONT), sizeof panel, &panel);
    panel.lfHeight.set(system.lfHeight.get() * scale / 100);
    panel.lfWidth.set(system.lfWidth.get() * scale / 100);
    return win::CreateFontIndirectA(&panel);
}

bool delete_object(uint32_t object) { return object != 0 && win::DeleteObject(object) != 0; }

const qvplat::FontModel& default_gui_font() { return qvplat::FontModel::default_gui(); }

}  // namespace qv::wm::gdi
