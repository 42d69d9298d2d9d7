// The window manager's drawing objects. The brushes are numbered objects of
// this file until the GDI layer's brushes take their place (their colours
// are kept so that they can be handed over); the panel font is a GDI font.
#include "runtime/manager/gdi_seam.h"

#include <map>
#include <mutex>

#include "qvplat/gdi.h"

namespace qv::wm::gdi {

namespace {

struct Object {
    uint32_t colour = 0;
    bool gdi = false;  // a GDI object, deleted through the GDI layer
};

struct Objects {
    std::mutex lock;
    uint32_t next = 0x7E000001;
    std::map<uint32_t, Object> live;
};

Objects& objects() {
    static Objects o;
    return o;
}

uint32_t make(uint32_t colour) {
    std::lock_guard guard(objects().lock);
    uint32_t handle = objects().next++;
    objects().live[handle] = Object{colour, false};
    return handle;
}

}  // namespace

uint32_t create_solid_brush(uint8_t red, uint8_t green, uint8_t blue) {
    return make(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16);
}

uint32_t system_colour_brush(int index) { return 0x7D000000u + static_cast<uint32_t>(index); }

uint32_t create_panel_font(int scale) {
    win::LOGFONTA system{}, panel{};
    win::GetObjectA(win::GetStockObject(win::SYSTEM_FONT), sizeof system, &system);
    win::GetObjectA(win::GetStockObject(win::DEFAULT_GUI_FONT), sizeof panel, &panel);
    panel.lfHeight.set(system.lfHeight.get() * scale / 100);
    panel.lfWidth.set(system.lfWidth.get() * scale / 100);
    win::HFONT font = win::CreateFontIndirectA(&panel);
    if (font == 0) return 0;
    std::lock_guard guard(objects().lock);
    objects().live[font] = Object{0, true};
    return font;
}

bool delete_object(uint32_t object) {
    std::lock_guard guard(objects().lock);
    auto it = objects().live.find(object);
    if (it == objects().live.end()) return false;
    if (it->second.gdi && !win::DeleteObject(object)) return false;
    objects().live.erase(it);
    return true;
}

int live_objects() {
    std::lock_guard guard(objects().lock);
    return static_cast<int>(objects().live.size());
}

const qvplat::FontModel& default_gui_font() { return qvplat::FontModel::default_gui(); }

}  // namespace qv::wm::gdi
