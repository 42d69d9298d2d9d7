// QK_HEAPWALKER of the module QV_UTIL: the process's heap blocks watched
// through the trace log. The first call records every allocated block in
// the caller's heap report record; every later call traces the blocks the
// record does not hold and the change of the total since the first call.
// The process and its heaps are asked through the traced wrappers, with the
// module's trace record, so that a traced run shows those calls too.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "qvplat/memory.h"
#include "runtime/common/cobol_items.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/process.h"
#include "runtime/trace/trace.h"

namespace qv::panel {

namespace {

// The heap report record: state, count, initial total, then the blocks.
struct HeapReportHead {
    Text<1> state;        // NUL before the first call, "D" after it
    unsigned char unused[2];
    U16 count;
    I32 initial_total;
};
QV_RECORD_SIZE(HeapReportHead, 9);

struct HeapBlock {
    U32 address;
    U32 size;
};
QV_RECORD_SIZE(HeapBlock, 8);

constexpr size_t kMaxBlocks = 65535;
constexpr int kMaxHeaps = 50;

void trace_values(std::string_view text, std::initializer_list<int32_t> values, bool hex_first_and_third) {
    TraceControlRecord& record = util_trace_record();
    char level = record.level.bytes[0];
    if (level < '1' || level > '9') return;
    TraceLine line;
    line.blank();
    trace::set_text(line, text);
    int field = 1;
    for (int32_t v : values) trace::set_value(line, field++, v);
    if (hex_first_and_third) {
        trace::set_flag(line, 1, 'H');
        trace::set_flag(line, 3, 'H');
    }
    line.called.set("QV_UTIL");
    std::memcpy(line.tail.bytes, record.tail(), TraceControlRecord::kTailSize);
    trace::write_line(line);
}

}  // namespace

void heap_walker(std::span<unsigned char> report) {
    if (report.size() < sizeof(HeapReportHead)) return;
    TraceControlRecord& record = util_trace_record();
    if (record.first_call.bytes[0] == 'Y') trace::register_program(record);
    auto& head = record_at<HeapReportHead>(report.data());
    auto* blocks = reinterpret_cast<HeapBlock*>(report.data() + sizeof(HeapReportHead));
    // The record holds as many blocks as the caller's item has room for.
    size_t room = std::min(kMaxBlocks, (report.size() - sizeof(HeapReportHead)) / sizeof(HeapBlock));
    int32_t process = 0;
    entry::QX_GETCURRENTPROCESS(&record, &process);
    if (process == 0) return;
    // The object counts are asked as they always were; nothing uses them.
    for (int32_t kind : {0, 1}) {
        int32_t count = 0;
        entry::QX_GETGUIRESOURCES(&record, &process, &kind, &count);
    }
    const bool first = head.state.bytes[0] == '\0';
    size_t recorded = std::min<size_t>(head.count.get(), room);
    uint32_t heaps[kMaxHeaps] = {};
    int32_t heap_room = kMaxHeaps, found = 0;
    entry::sized::QX_GETPROCESSHEAPS({{3, sizeof heaps}}, &record, &heap_room, heaps, &found);
    const int heap_count = std::clamp(found, 0, kMaxHeaps);
    int64_t total = 0, unrecorded = 0;
    bool full_traced = false;
    for (int h = 0; h < heap_count; ++h) {
        win::PROCESS_HEAP_ENTRY entry{};
        std::memset(&entry, 0, sizeof entry);
        int32_t heap = static_cast<int32_t>(heaps[h]), walked = 0;
        for (;;) {
            entry::sized::QX_HEAPWALK({{3, sizeof entry}}, &record, &heap, &entry, &walked);
            if (walked == 0) break;
            if (entry.flags.get() != win::PROCESS_HEAP_ENTRY_BUSY) continue;
            uint32_t address = entry.data.get(), size = entry.size.get();
            total += size;
            if (first) {
                if (recorded < room) {
                    blocks[recorded].address.set(address);
                    blocks[recorded].size.set(size);
                    ++recorded;
                } else if (!full_traced) {
                    trace_values("Heap report record full: (Blocks) ", {static_cast<int32_t>(recorded)}, false);
                    full_traced = true;
                }
                head.count.set(static_cast<uint16_t>(recorded));
                head.initial_total.set(static_cast<int32_t>(total));
                continue;
            }
            bool known = std::any_of(blocks, blocks + recorded, [address](const HeapBlock& b) { return b.address.get() == address; });
            if (known) continue;
            unrecorded += size;
            trace_values("Memory change:   (hMem/Size/Flags) ",
                         {static_cast<int32_t>(address), static_cast<int32_t>(size), entry.flags.get()}, true);
        }
    }
    if (head.state.bytes[0] == 'D') {
        if (unrecorded != 0)
            trace_values(">>Memory change:    (Total/Change) ",
                         {static_cast<int32_t>(total), static_cast<int32_t>(total - head.initial_total.get())}, false);
        else
            trace_values("No Memory change:   (Total/Change) ", {static_cast<int32_t>(total), 0}, false);
    } else {
        trace_values("Memory snapshot:   (Initial Total) ", {static_cast<int32_t>(total)}, false);
    }
    head.state.set("D");
}

}  // namespace qv::panel

// QK_HEAPWALKER (item 1: the heap report record, kept by the caller between
// calls). A caller without a COBOL frame is taken to pass a record with room
// for 65,535 blocks.
extern "C" int QK_HEAPWALKER(void* report) {
    if (report == nullptr) return 0;
    size_t size = qv::size_or(qv::cobol_item_size(1, report), 9 + 8 * 65535);
    qv::panel::heap_walker({static_cast<unsigned char*>(report), size});
    return 0;
}
