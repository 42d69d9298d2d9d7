// Memory, heap, atom and pointer-check wrappers of QV_API, and the virtual
// memory pair. Global memory blocks live below 2 GiB, so their handles (which
// are their addresses) fit the 4-byte items the callers keep them in.
//
// VirtualAlloc and VirtualFree take their base address as the 4-byte value of
// item 2 (0: the system chooses), not as the address of the item itself.
#include "runtime/syscall/memory.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/memory.h"

#include <vector>

namespace {

using namespace qv::wrap;
using qv::kernel::RecordArg;
using qv::kernel::TextArg;

constexpr Wrapper kGetGuiResources{
    .name = "QX_GETGUIRESOURCES",
    .items = {item::record(), item::number(), item::number(), item::number()},
    .pre_text = "GetGuiResources",
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"GetGuiResources (hProc/Flag/Count)", {val::hex(1, 2), val::hex(2, 3), val::number(3, 4)}},
    .before = [](Call& c) {
        if (!c.tracing) return;
        int32_t kind = c.items.i32(3);
        // All three texts are 15 characters long, so they fill positions 66 to 80, the end of the
        // value area, and leave nothing of an earlier line behind. A new text must be padded to
        // the same width.
        c.set_positions(66, kind == 0 ? "GDI Objects    " : kind == 1 ? "User Objects   " : "Unknown Objects");
    },
};

// The handle is narrowed to the 4-byte result item. FailTest::Never goes with the absence of a
// .bad line: no result of this call is judged a failure.
constexpr Wrapper kGetProcessHeap{
    .name = "QX_GETPROCESSHEAP",
    .items = {item::record(), item::result()},
    .pre_text = "GetProcessHeap",
    .call = [](Call&) { return static_cast<int32_t>(win::GetProcessHeap()); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"GetProcessHeap             (hHeap)", {val::result(1, 'H')}},
};

constexpr Wrapper kGetProcessHeaps{
    .name = "QX_GETPROCESSHEAPS",
    .items = {item::record(), item::number(), item::area(32767), item::result()},
    .pre_text = "GetProcessHeaps",
    .call = [](Call& c) {
        size_t got = 0;
        unsigned char* array = c.items.bytes(3, 32767, &got);
        // The room is the smaller of the count the caller states and the whole 4-byte handles the
        // item can hold. A stated 10 with an item of 22 bytes gives 22 / 4 = 5; a negative count
        // gives 0.
        auto room = static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(std::max(c.items.i32(2), 0)), got / 4));
        // The platform writes into this vector and the bytes are copied afterwards, so the
        // caller's item needs no 4-byte alignment.
        std::vector<uint32_t> heaps(room);
        uint32_t n = win::GetProcessHeaps(room, heaps.data());
        // The platform returns the number of heaps that exist, which can be more than room.
        // Without the min, the copy would read past the vector and write past the item.
        if (array) std::memcpy(array, heaps.data(), std::min(n, room) * 4);
        // The uncapped count goes back, so a caller that gets more than it made room for knows
        // that the array is incomplete.
        return static_cast<int32_t>(n);
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"GetProcessHeaps        (HeapCount)", {val::result(1)}},
};

constexpr Wrapper kGetProcessWorkingSetSize{
    .name = "QX_GETPROCESSWORKINGSETSIZE",
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "GetProcessWorkingSetSize",
    .call = [](Call& c) {
        // Both objects write their value back when the lambda returns, after the platform call, so
        // items 3 and 4 hold the sizes by the time the .ok line shows them. An omitted item passes
        // null and is not written.
        qv::kernel::OutNumber minimum(c.items, 3), maximum(c.items, 4);
        return win::GetProcessWorkingSetSize(c.items.u32(2), minimum.get(), maximum.get());
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"GetProcessWorkingSetSize (h/Mn/Mx)",
           {val::hex(1, 2), val::number(2, 3), val::number(3, 4), val::result(4, 'H')}},
};

// Shared by the .ok and .bad lines of GlobalAddAtom and GlobalFindAtom; a change here alters all
// four.
constexpr Value kAtomValues[] = {val::raw(1, 2, 20), val::result(2, 'H')};

constexpr Wrapper kGlobalAddAtom{
    .name = "QX_GLOBALADDATOM",
    .items = {item::record(), item::area(255), item::result16()},
    .pre_text = "GlobalAddAtom",
    .call = [](Call& c) {
        // The name ends at its first NUL or at the end of the item, and trailing blanks stay part
        // of it. The copy must outlive the call, because c_str() points into it.
        TextArg name(c.items, 2);
        return static_cast<int32_t>(win::GlobalAddAtomA(name.c_str()));
    },
    .result = ResultMode::Item16,
    .ok = {"GlobalAddAtom          (Name/Atom)", {kAtomValues[0], kAtomValues[1]}},
    .bad = {">GlobalAddAtom         (Name/Atom)", {kAtomValues[0], kAtomValues[1]}},
};

constexpr Wrapper kGlobalFindAtom{
    .name = "QX_GLOBALFINDATOM",
    .items = {item::record(), item::area(255), item::result16()},
    .pre_text = "GlobalFindAtom",
    .call = [](Call& c) {
        // Takes the name exactly as GlobalAddAtom does. If one of the two began to trim blanks, a
        // padded name that was added would no longer be found.
        TextArg name(c.items, 2);
        return static_cast<int32_t>(win::GlobalFindAtomA(name.c_str()));
    },
    .result = ResultMode::Item16,
    .ok = {"GlobalFindAtom         (Name/Atom)", {kAtomValues[0], kAtomValues[1]}},
    .bad = {">GlobalFindAtom        (Name/Atom)", {kAtomValues[0], kAtomValues[1]}},
};

constexpr Wrapper kGlobalDeleteAtom{
    .name = "QX_GLOBALDELETEATOM",
    .items = {item::record(), item::number16(), item::result16()},
    .pre_text = "GlobalDeleteAtom",
    .call = [](Call& c) {
        // String atoms lie from 0xC000 up and so read as negative 16-bit numbers. The cast
        // restores the atom: an item holding -16383 becomes 0xC001. The platform returns 0 on
        // success, hence FailTest::NonZero below.
        return static_cast<int32_t>(win::GlobalDeleteAtom(static_cast<uint16_t>(c.items.i16(2))));
    },
    .result = ResultMode::Item16,
    .fail = FailTest::NonZero,
    .ok = {"GlobalDeleteAtom            (Atom)", {val::result(1, 'H')}},
    .bad = {">GlobalDeleteAtom           (Atom)", {val::result(1, 'H')}},
};

// Item 2 holds the flags and item 3 the size, while the trace line shows the size first.
// GlobalReAlloc has size and flags the other way round in its items.
constexpr Wrapper kGlobalAlloc{
    .name = "QX_GLOBALALLOC",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "GlobalAlloc",
    .call = [](Call& c) { return static_cast<int32_t>(win::GlobalAlloc(c.items.u32(2), c.items.u32(3))); },
    .capture = Capture::Always,
    .ok = {"GlobalAlloc   (Size/Flags/hGlobal)", {val::number(1, 3), val::hex(2, 2), val::result(3, 'H')}},
    .bad = {">GlobalAlloc  (Size/Flags/hGlobal)", {val::number(1, 3), val::hex(2, 2), val::result(3, 'H')}},
};

// GlobalFree of handle 0 calls nothing and judges the result item as the
// caller left it.
constexpr Wrapper kGlobalFree{
    .name = "QX_GLOBALFREE",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "GlobalFree",
    .call = [](Call& c) {
        // A caller that may pass handle 0 has to clear item 3 first: a leftover 5 would come back
        // as the result and, under FailTest::NonZero, be judged a failure.
        if (c.items.i32(2) == 0) return c.items.i32(3);
        // The platform returns 0 when the block is freed and the handle itself when it is not.
        return static_cast<int32_t>(win::GlobalFree(c.items.u32(2)));
    },
    .fail = FailTest::NonZero,
    .capture = Capture::Always,
    .ok = {"GlobalFree            (hGlobal/RC)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GlobalFree           (hGlobal/RC)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The reverse of GlobalLock: item 2 holds the block's address as a number, and the result is the
// handle that belongs to it.
constexpr Wrapper kGlobalHandle{
    .name = "QX_GLOBALHANDLE",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "GlobalHandle",
    .call = [](Call& c) { return static_cast<int32_t>(win::GlobalHandle(c.items.u32(2))); },
    .capture = Capture::Always,
    .ok = {"GlobalHandle       (lpMem/hGlobal)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GlobalHandle      (lpMem/hGlobal)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The result is an address held as a 4-byte number, which the caller must turn into a pointer
// before using the block. Each successful lock needs its own GlobalUnlock.
constexpr Wrapper kGlobalLock{
    .name = "QX_GLOBALLOCK",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "GlobalLock",
    .call = [](Call& c) { return static_cast<int32_t>(win::GlobalLock(c.items.u32(2))); },
    .capture = Capture::Always,
    .ok = {"GlobalLock         (hGlobal/lpMem)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GlobalLock        (hGlobal/lpMem)", {val::hex(1, 2), val::result(2, 'H')}},
};

constexpr Wrapper kGlobalReAlloc{
    .name = "QX_GLOBALREALLOC",
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "GlobalReAlloc",
    .call = [](Call& c) {
        // The block may move, and its handle changes with its address, so the caller must go on
        // with item 5 instead of item 2. It should test item 5 for 0 first, since after a failure
        // the old block and handle remain valid.
        return static_cast<int32_t>(win::GlobalReAlloc(c.items.u32(2), c.items.u32(3), c.items.u32(4)));
    },
    .capture = Capture::Always,
    .ok = {"GlobalReAlloc (Size/Flags/hGlobal)", {val::number(1, 3), val::hex(2, 4), val::result(3, 'H')}},
    .bad = {">GlobalReAlloc (Size/Flag/hGlobal)", {val::number(1, 3), val::hex(2, 4), val::result(3, 'H')}},
};

// The size reported can be larger than the one asked for in GlobalAlloc, because the platform may
// round a block up.
constexpr Wrapper kGlobalSize{
    .name = "QX_GLOBALSIZE",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "GlobalSize",
    .call = [](Call& c) { return static_cast<int32_t>(win::GlobalSize(c.items.u32(2))); },
    .ok = {"GlobalSize          (hGlobal/Size)", {val::hex(1, 2), val::result(2)}},
    .bad = {">GlobalSize         (hGlobal/Size)", {val::hex(1, 2), val::result(2)}},
};

// The platform returns 0 once the last lock is gone and nonzero while the block is still locked.
// With FailTest::NonZero, the first unlock of a block locked twice therefore takes the .bad line.
constexpr Wrapper kGlobalUnlock{
    .name = "QX_GLOBALUNLOCK",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "GlobalUnlock",
    .call = [](Call& c) { return win::GlobalUnlock(c.items.u32(2)); },
    .fail = FailTest::NonZero,
    .capture = Capture::Always,
    .ok = {"GlobalUnlock        (hGlobal/BOOL)", {val::hex(1, 2), val::result(2)}},
    .bad = {">GlobalUnlock       (hGlobal/BOOL)", {val::hex(1, 2), val::result(2)}},
};

constexpr Wrapper kHeapWalk{
    .name = "QX_HEAPWALK",
    .items = {item::record(), item::number(), item::area(30), item::result()},
    .call = [](Call& c) {
        // The walk goes on from what the previous call left in the entry, so the record must be
        // copied in, and the caller must pass the same item unchanged from call to call. The first
        // call needs an entry whose data pointer is null.
        RecordArg<win::PROCESS_HEAP_ENTRY> entry(c.items, 3);
        // A zero result also marks the normal end of the walk, which is why FailTest::Never
        // applies and the caller has to test the result itself.
        return win::HeapWalk(c.items.u32(2), entry.get());
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

// The pointer checks test the storage of item 2 itself, for item 3 bytes.
constexpr Wrapper kIsBadReadPtr{
    .name = "QX_ISBADREADPTR",
    .items = {item::record(), item::area(), item::number(), item::result()},
    .call = [](Call& c) {
        // The size is taken as unsigned, so -1 in item 3 would ask for a check of 4294967295
        // bytes.
        return win::IsBadReadPtr(c.items.addr(2), static_cast<uint32_t>(c.items.i32(3)));
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .after = [](Call& c) {
        // Only a bad pointer is traced. The wrapper has no .ok or .bad line, so this hook fills
        // the line itself and must do so before it writes it.
        if (!c.tracing || c.result == 0) return;
        c.fill({">IsBadReadPtr          (Size/Bool)", {val::number(1, 3), val::result(2)}});
        c.write();
    },
};

// Unlike the read check, this one uses the .ok and .bad lines, with nonzero as the failure because
// it means that the storage cannot be written.
constexpr Wrapper kIsBadWritePtr{
    .name = "QX_ISBADWRITEPTR",
    .items = {item::record(), item::area(), item::number(), item::result()},
    .pre_text = "IsBadWritePtr",
    .call = [](Call& c) {
        return win::IsBadWritePtr(c.items.addr(2), static_cast<uint32_t>(c.items.i32(3)));
    },
    .fail = FailTest::NonZero,
    .ok = {"IsBadWritePtr               (Bool)", {val::result(1)}},
    .bad = {">IsBadWritePtr              (Bool)", {val::result(1)}},
};

// A region at or above 2 GiB would count as a failure; the regions are
// mapped below it.
constexpr Wrapper kVirtualAlloc{
    .name = "QX_VIRTUALALLOC",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "VirtualAlloc",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The cast makes the sign part of the test: 0x80000000 becomes -2147483648 and fails
        // BelowOne just as 0 does, while 0x7FFF0000 stays positive and passes.
        return static_cast<int32_t>(win::VirtualAlloc(it.u32(2), it.u32(3), it.u32(4), it.u32(5)));
    },
    .fail = FailTest::BelowOne,
    .capture = Capture::Always,
    .ok = {"VirtualAlloc (Size/Alloc/Prot/Adr)",
           {val::number(1, 3), val::hex(2, 4), val::hex(3, 5), val::result(4, 'H')}},
    .bad = {">VirtualAlloc    (Size/Alloc/Prot)",
            {val::number(1, 3), val::hex(2, 4), val::hex(3, 5), val::result(4, 'H')}},
};

// Item 2 must be the address that VirtualAlloc returned when the region is released, and the size
// must then be 0. The .bad line carries no values; size, flags and address are in the .args line.
constexpr Wrapper kVirtualFree{
    .name = "QX_VIRTUALFREE",
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "VirtualFree",
    .args = {{"VirtualFree      (Size/Flags/Addr)", {val::number(1, 3), val::hex(2, 4), val::hex(3, 2)}}},
    .call = [](Call& c) { return win::VirtualFree(c.items.u32(2), c.items.u32(3), c.items.u32(4)); },
    .capture = Capture::Always,
    .bad = {">VirtualFree", {}},
};

}  // namespace

// Stands after the wrappers because the rows refer to them by name, and outside the unnamed
// namespace so that the entry points can be linked from other source files.
QV_MEMORY_ENTRIES(QV_DEFINE_ENTRY)
