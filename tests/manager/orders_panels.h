// The panels of the main road (examples/orders): MAIN (a Main with the
// default File/Exit menu) and ORDER (a popup of working set 1 with an edit
// for the order number and an OK button giving event 50), written as the
// program reads them: eight records of 4,096 bytes.
#pragma once

#include <filesystem>

namespace qvtest {

inline constexpr int kOrderButtonEvent = 50;
inline constexpr size_t kOrdersRecordSize = 4096;

void write_orders_panels(const std::filesystem::path& file);

}  // namespace qvtest
