// The notification-name table of the WM_NOTIFY trace lines, shared by the
// frame window procedures and the panel window procedure.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv::frames {

// The name of a notification code (19 characters at most), "NM_OTHER" when
// the table holds none (notify_names.cpp).
std::string_view notification_name(int32_t code);

}  // namespace qv::frames
