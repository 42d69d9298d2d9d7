// The window manager's shared records placed as the run time places them: in
// one block of the low arena, where every cell's address fits the 4-byte
// window long and creation item.
#include <gtest/gtest.h>

#include <cstdint>

#include "qvplat/memory.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/remote_records.h"  // its layouts are checked where it compiles

namespace {

using qv::wm::WindowTable;

TEST(WindowTableRecords, EveryCellAddressFitsFourBytesInTheLowArena) {
    win::HANDLE block = win::GlobalAlloc(win::GMEM_FIXED | win::GMEM_ZEROINIT, sizeof(WindowTable));
    ASSERT_NE(block, 0u);
    auto* table = static_cast<WindowTable*>(qvplat::address_pointer(win::GlobalLock(block)));
    for (const auto& cell : table->cells) {
        auto address = reinterpret_cast<uintptr_t>(&cell);
        EXPECT_LT(address, uintptr_t{0x80000000}) << "a cell address must read as a positive 32-bit number";
    }
    // A cell reaches the global area and its item addresses as native pointers.
    int item = 0;
    table->cells[0].global_area.set(&table->global);
    table->cells[0].panel4.set(&item);
    EXPECT_EQ(table->cells[0].global_area.get<qv::wm::GlobalArea>(), &table->global);
    EXPECT_EQ(table->cells[0].panel4.get<int>(), &item);
    EXPECT_EQ(win::GlobalFree(block), 0u);
}

}  // namespace
