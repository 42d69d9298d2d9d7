// The panel call on built items, as a COBOL caller makes it: the action into
// Panel-1, the four items with their sizes to the window manager.
#pragma once

#include <cstdint>

#include "runtime/manager/front_door.h"
#include "tests/support/panel_builder.h"

namespace qvtest {

inline void call_panel(BuiltPanel& items, int16_t action) {
    items.control_record().action.set(action);
    qv::wm::Items sizes;
    sizes.size1 = items.panel1.size();
    sizes.size2 = items.panel2.size();
    sizes.size3 = items.panel3.size();
    sizes.size4 = items.panel4.size();
    qv::wm::panel_call(items.panel1.data(), items.panel2.data(), items.panel3.data(), items.panel4.data(), sizes);
}

}  // namespace qvtest
