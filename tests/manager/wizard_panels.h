// The panels of the property-sheet example (examples/wizard): MAIN, WIZ (a
// three-page wizard of working set 1) and SHT (a three-page property sheet of
// working set 2), each page with one ten-character text field, written as
// the program reads them: twelve records of 4,096 bytes.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/panel_builder.h"

namespace qvtest {

// A sheet panel of `pages` pages ("Step 1", ...), page p holding field p, an
// edit of ten characters; `flags` are the stored sheet header flags.
PanelBuilder sheet_builder(int32_t flags, int pages = 3, const std::string& name = "WIZ", int16_t set = 1);

// Where SHT's first field lies in its Panel-4 (1-based), as the example reads it.
inline constexpr int kSheetFirstValue = 215;

void write_wizard_panels(const std::filesystem::path& file);

}  // namespace qvtest
