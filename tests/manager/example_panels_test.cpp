// The examples' MAIN panels as the programs read them from panels.bin: each
// declares a Panel-4 that holds the whole application head, so that on the
// display side of a remote session, where only the declared length travels,
// the registry names and the rest of the head arrive too.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "runtime/common/panel_records.h"
#include "tests/manager/orders_panels.h"
#include "tests/manager/wizard_panels.h"
#include "tests/panelwnd/entry_panel.h"
#include "tests/panelwnd/list_view_panels.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

TEST(ExamplePanels, EachMainPanelDeclaresTheWholeApplicationHead) {
    struct Example {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
        std::streamoff record;   // the size of each item's record in panels.bin
    } examples[] = {
        {"orders", write_orders_panels, 4096},
        {"wizard", write_wizard_panels, 4096},
        {"fieldinput", write_entry_panels, 4096},
        {"listview", [](const std::filesystem::path& f) { write_list_panels(f, list_main_panel(), lists_panel()); },
         8192},
    };
    TempDir dir;
    for (const auto& [name, write, record] : examples) {
        const std::filesystem::path file = dir.path() / (std::string(name) + ".bin");
        write(file);
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> panel2(4096);
        in.seekg(record);   // MAIN's Panel-2 is the second record
        in.read(reinterpret_cast<char*>(panel2.data()), static_cast<std::streamsize>(panel2.size()));
        const auto& header = qv::record_at<qv::panel::Panel2Header>(panel2.data());
        EXPECT_EQ(header.panel4_length.get(), static_cast<int32_t>(sizeof(qv::panel::Panel4))) << name;
    }
}

}  // namespace
}  // namespace qvtest
