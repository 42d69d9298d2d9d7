// The window manager's drawing objects. The brushes and the font are
// numbered objects of this file until the GDI layer's objects take their
// place; their colours and sizes are kept so that they can be handed over.
#include "runtime/manager/gdi_seam.h"

#include <map>
#include <mutex>

namespace qv::wm::gdi {

namespace {

struct Objects {
    std::mutex lock;
    uint32_t next = 0x7E000001;
    std::map<uint32_t, uint32_t> live;   // handle -> colour or size
};

Objects& objects() {
    static Objects o;
    return o;
}

uint32_t make(uint32_t value) {
    std::lock_guard guard(objects().lock);
    uint32_t handle = objects().next++;
    objects().live[handle] = value;
    return handle;
}

}  // namespace

uint32_t create_solid_brush(uint8_t red, uint8_t green, uint8_t blue) {
    return make(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16);
}

uint32_t system_colour_brush(int index) { return 0x7D000000u + static_cast<uint32_t>(index); }

uint32_t create_font(int32_t height, int32_t width) {
    return make(static_cast<uint32_t>(height & 0xFFFF) | static_cast<uint32_t>(width & 0xFFFF) << 16);
}

bool delete_object(uint32_t object) {
    std::lock_guard guard(objects().lock);
    return objects().live.erase(object) == 1;
}

int live_objects() {
    std::lock_guard guard(objects().lock);
    return static_cast<int>(objects().live.size());
}

const qvplat::FontModel& default_gui_font() { return qvplat::FontModel::default_gui(); }

}  // namespace qv::wm::gdi
