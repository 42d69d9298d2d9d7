// The window manager's drawing objects: brushes and the panel font made by
// the platform's GDI through the traced wrappers, so that the controls'
// colour answers and WM_SETFONT hand out handles the window system can paint
// with.
#include "runtime/manager/gdi_seam.h"

#include "qvplat/gdi.h"
#include "runtime/manager/api_calls.h"

namespace qv::wm::gdi {

uint32_t create_solid_brush(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(
        api<qv::entry::QX_CREATESOLIDBRUSH>(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16));
}

uint32_t system_colour_brush(int index) { return static_cast<uint32_t>(api<qv::entry::QX_GETSYSCOLORBRUSH>(index)); }

uint32_t create_panel_font(int scale) {
    win::LOGFONTA system{}, panel{};
    api_sized<qv::entry::sized::QX_GETOBJECT>({{4, sizeof system}}, api<qv::entry::QX_GETSTOCKOBJECT>(win::SYSTEM_FONT),
                                              sizeof system, &system);
    api_sized<qv::entry::sized::QX_GETOBJECT>({{4, sizeof panel}},
                                              api<qv::entry::QX_GETSTOCKOBJECT>(win::DEFAULT_GUI_FONT), sizeof panel,
                                              &panel);
    panel.lfHeight.set(system.lfHeight.get() * scale / 100);
    panel.lfWidth.set(system.lfWidth.get() * scale / 100);
    return static_cast<uint32_t>(api<qv::entry::QX_CREATEFONTINDIRECT>(&panel));
}

SelectedFont measure_font(uint32_t window, uint32_t font, std::string_view extent_text) {
    SelectedFont out;
    auto dc = static_cast<uint32_t>(api<qv::entry::QX_GETDC>(window));
    auto before = static_cast<uint32_t>(api<qv::entry::QX_SELECTOBJECT>(dc, font));
    out.resolution = api<qv::entry::QX_GETDEVICECAPS>(dc, win::LOGPIXELSY);
    api<qv::entry::QX_GETTEXTMETRICS>(dc, &out.metrics);
    char face[256] = {};
    api_sized<qv::entry::sized::QX_GETTEXTFACE>({{4, sizeof face}}, dc, 255, face);
    out.face = face;
    if (!extent_text.empty()) {
        std::string text(extent_text);
        api_sized<qv::entry::sized::QX_GETTEXTEXTENTPOINT32>({{3, text.size() + 1}}, dc, text.c_str(),
                                                             static_cast<int32_t>(text.size()), &out.extent);
    }
    api<qv::entry::QX_SELECTOBJECT>(dc, before);
    api<qv::entry::QX_RELEASEDC>(window, dc);
    return out;
}

uint32_t default_gui_font_handle() {
    return static_cast<uint32_t>(api<qv::entry::QX_GETSTOCKOBJECT>(win::DEFAULT_GUI_FONT));
}

bool delete_object(uint32_t object) { return object != 0 && api<qv::entry::QX_DELETEOBJECT>(object) != 0; }

}  // namespace qv::wm::gdi
