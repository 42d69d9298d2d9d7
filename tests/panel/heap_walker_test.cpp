// QK_HEAPWALKER: the first call's snapshot, the blocks allocated since, and a
// record too small for the process's blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qvplat/memory.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/syscall/wrapper_engine.h"
#include "runtime/trace/trace.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

class HeapWalker : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QV_HOME", home_.path().c_str(), 1);
        setenv("QV_UTIL", "1F", 1);
        unsetenv("QV");
        qv::trace::reset_for_testing();
        qv::panel::util_trace_record().first_call.set("Y");
    }
    std::vector<std::string> walker_lines() {
        std::vector<std::string> out;
        for (const std::string& l : read_lines(home_ / "Windows" / "EVENT.LOG"))
            if (l.find("emory") != std::string::npos || l.find("Heap report") != std::string::npos) out.push_back(l);
        return out;
    }
    static size_t busy_blocks() {
        win::HANDLE heaps[50] = {};
        size_t n = 0;
        for (win::DWORD h = 0; h < win::GetProcessHeaps(50, heaps); ++h) {
            win::PROCESS_HEAP_ENTRY e{};
            while (win::HeapWalk(heaps[h], &e)) n += e.flags.get() == win::PROCESS_HEAP_ENTRY_BUSY;
        }
        return n;
    }
    TempDir home_;
};

TEST_F(HeapWalker, SnapshotThenTheBlocksAllocatedSince) {
    win::HANDLE kept = win::GlobalAlloc(0, 100);
    std::vector<unsigned char> report(9 + 8 * 4096, 0);
    qv::panel::heap_walker(report);
    EXPECT_EQ(report[0], 'D');
    uint16_t count;
    std::memcpy(&count, &report[3], 2);
    EXPECT_EQ(count, busy_blocks());

    qv::panel::heap_walker(report);
    win::HANDLE added = win::GlobalAlloc(0, 40);
    qv::panel::heap_walker(report);
    std::vector<std::string> lines = walker_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("Memory snapshot:"), std::string::npos);
    EXPECT_NE(lines[1].find("No Memory change:"), std::string::npos);
    EXPECT_NE(lines[2].find("Memory change:   (hMem/Size/Flags)"), std::string::npos);
    EXPECT_NE(lines[2].find("+0000000040"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(">>Memory change:"), std::string::npos);
    EXPECT_NE(lines[3].find("+0000000040"), std::string::npos) << "the change since the snapshot: " << lines[3];
    win::GlobalFree(added);
    win::GlobalFree(kept);
}

TEST_F(HeapWalker, ARecordTooSmallKeepsWhatFitsAndSaysSo) {
    win::HANDLE a = win::GlobalAlloc(0, 10), b = win::GlobalAlloc(0, 20);
    std::vector<unsigned char> report(9 + 8, 0);
    qv::panel::heap_walker(report);
    uint16_t count;
    std::memcpy(&count, &report[3], 2);
    EXPECT_EQ(count, 1);
    std::vector<std::string> lines = walker_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Heap report record full:"), std::string::npos);
    win::GlobalFree(a);
    win::GlobalFree(b);
}

// Traced throughout, the process and its heaps are asked through the traced
// wrappers, whose lines stand before the walker's own.
TEST_F(HeapWalker, ATracedRunShowsTheWrappersItCalls) {
    setenv("QV", "2F", 1);
    qv::trace::reset_for_testing();
    qv::wrap::reset_thread_state_for_testing();
    qv::panel::util_trace_record().first_call.set("Y");
    std::vector<unsigned char> report(9 + 8 * 4096, 0);
    qv::panel::heap_walker(report);
    unsetenv("QV");
    const std::string log = read_file(home_ / "Windows" / "EVENT.LOG");
    const size_t snapshot = log.find("Memory snapshot:");
    ASSERT_NE(snapshot, std::string::npos) << log;
    for (const char* text : {"GetCurrentProcess       (hProcess)", "GetGuiResources (hProc/Flag/Count)",
                             "GetProcessHeaps        (HeapCount)"})
        EXPECT_LT(log.find(text), snapshot) << text << "\n" << log;
}

}  // namespace
}  // namespace qvtest
