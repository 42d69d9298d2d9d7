// Global memory blocks in a below-2-GiB arena, the heap walk over them,
// virtual memory regions and pointer checks (see qvplat/memory.h).
//
// Invariants of the arena: every block and every free range lies inside a
// mapped arena; blocks and free ranges never overlap; adjacent free ranges
// are merged; capacities are multiples of 16.
#include "qvplat/memory.h"

#include "qvplat/handles.h"
#include "qvplat/last_error.h"
#include "qvplat/process.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace win;

// Hands out memory whose 32-bit handles are the addresses themselves. Arena knows only the free
// ranges, while g_blocks records what was handed out; the Global functions look a handle up there
// and pass its capacity back to the arena. Virtual regions are separate mappings listed in
// g_regions. One mutex guards all three, and the pointer checks at the end consult the kernel's
// list of mappings instead.
constexpr uint32_t kArenaSize = 64u << 20;
constexpr DWORD ERROR_NOT_LOCKED = 158;
constexpr uint32_t kAlign = 16;

// `size` is what the caller asked for, `capacity` the rounded range really taken from the arena.
// Freeing must return the capacity, or the padding would be lost.
struct Block {
    uint32_t size;
    uint32_t capacity;
    UINT flags;
    int locks;
};

// First-fit allocator over an address-ordered map of free ranges. It has no lock and no record of
// its users: callers hold g_mutex and must give back exactly the ranges they took. Address 0 means
// failure.
class Arena {
public:
    uint32_t allocate(uint32_t size) {
        uint32_t cap = round_up(size);
        if (cap == 0) return 0;  // overflow
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (auto it = free_.begin(); it != free_.end(); ++it) {
                if (it->second < cap) continue;
                uint32_t at = it->first, len = it->second;
                free_.erase(it);
                // A request for 100 bytes takes 112; from a free range of 4096 bytes at
                // 0x40000000, 3984 remain at 0x40000070.
                if (len > cap) free_[at + cap] = len - cap;
                return at;
            }
            // The new mapping holds at least `cap` bytes in one piece, so the second pass finds
            // room.
            if (!map_more(cap)) return 0;
        }
        return 0;
    }
    void release(uint32_t at, uint32_t cap) {
        // The following range is absorbed first, so that a merge with the preceding one carries
        // the enlarged length. Releasing 0x20 bytes at 0x120 between free ranges 0x100 (0x20 long)
        // and 0x140 (0x40 long) leaves one range at 0x100, 0x80 long.
        auto next = free_.find(at + cap);
        if (next != free_.end()) {
            cap += next->second;
            free_.erase(next);
        }
        auto it = free_.lower_bound(at);
        if (it != free_.begin()) {
            auto prev = std::prev(it);
            if (prev->first + prev->second == at) {
                prev->second += cap;
                return;
            }
        }
        free_[at] = cap;
    }
    // Takes `extra` bytes right after [at, at+cap) when they are free.
    bool grow(uint32_t at, uint32_t cap, uint32_t extra) {
        // Free ranges are merged, so the one starting exactly at the block's end is all the room
        // there is behind it.
        auto it = free_.find(at + cap);
        if (it == free_.end() || it->second < extra) return false;
        uint32_t len = it->second;
        free_.erase(it);
        if (len > extra) free_[at + cap + extra] = len - extra;
        return true;
    }
    static uint32_t round_up(uint32_t n) {
        // Zero counts as one byte, so an empty block still gets its own address: 0 and 1 give 16,
        // 17 gives 32. The 64-bit sum keeps sizes near 4 GiB from wrapping; results above 1 GiB
        // become 0, which callers treat as failure.
        uint64_t r = (uint64_t{n ? n : 1} + kAlign - 1) / kAlign * kAlign;
        return r > 0x40000000u ? 0 : static_cast<uint32_t>(r);
    }

private:
    bool map_more(uint32_t at_least) {
        // Small requests map 64 MiB at once; larger ones are rounded up to 64 KiB, so 70000000
        // bytes map 70057984.
        size_t size = std::max<size_t>(kArenaSize, (size_t{at_least} + 0xFFFF) & ~size_t{0xFFFF});
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE,
                       -1, 0);
        if (p == MAP_FAILED) return false;
        auto base = reinterpret_cast<uintptr_t>(p);
        // Handles are 32-bit addresses below 2 GiB, so a mapping reaching past that limit is given
        // back.
        if (base + size > 0x80000000u) {
            munmap(p, size);
            return false;
        }
        // Address 0 is never a block.
        release(static_cast<uint32_t>(base), static_cast<uint32_t>(size));
        return true;
    }
    // Start address to length. The ordering by address is what lets release() find its neighbours.
    std::map<uint32_t, uint32_t> free_;
};

// Guards the arena and both maps. It is not recursive, so code holding it must not call the public
// functions that lock it.
std::mutex g_mutex;
Arena g_arena;
std::map<uint32_t, Block> g_blocks;
std::map<uint32_t, uint32_t> g_regions;  // virtual memory: base -> size

HANDLE fail_handle(DWORD code) {
    SetLastError(code);
    return 0;
}

// The block holding `address` (start or inside), or end().
std::map<uint32_t, Block>::iterator block_at(uint32_t address) {
    // Steps back to the last block starting at or below the address. The test uses the size, not
    // the capacity: in a 20-byte block offset 19 matches and offset 20 does not. An empty block
    // still matches its own start.
    auto it = g_blocks.upper_bound(address);
    if (it == g_blocks.begin()) return g_blocks.end();
    --it;
    return address < it->first + std::max(it->second.size, 1u) ? it : g_blocks.end();
}

// Whether [address, address + size) lies in mappings with the given
// permission character ('r' or 'w') at its position in /proc/self/maps.
bool mapped_with(uintptr_t address, uintptr_t size, int position) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    // `need` is the first address not yet shown to be mapped; the range passes once it reaches
    // `end`.
    uintptr_t need = address, end = address + size;
    // A range that wraps past the top of the address space is refused.
    if (end < address) {
        std::fclose(maps);
        return false;
    }
    char line[512];
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    while (std::fgets(line, sizeof line, maps)) {
        uintptr_t lo = 0, hi = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &lo, &hi, perms) != 3) continue;
        if (perms[position] != (position == 0 ? 'r' : 'w')) continue;
        ranges.emplace_back(lo, hi);
    }
    std::fclose(maps);
    for (const auto& [lo, hi] : ranges) {  // the file lists mappings in address order
        // Neighbouring mappings join up: for 0x1500 to 0x3000, a mapping 0x1000-0x2000 moves
        // `need` to 0x2000 and 0x2000-0x4000 moves it past the end. At a gap `need` stays put and
        // the check fails.
        if (need >= lo && need < hi) need = hi;
        if (need >= end) return true;
    }
    return need >= end;
}

}  // namespace

namespace win {

// Fixed and moveable blocks are allocated alike; the flags are only stored, and matter later to
// locking and resizing.
HANDLE GlobalAlloc(UINT flags, DWORD size) {
    std::lock_guard lock(g_mutex);
    uint32_t at = g_arena.allocate(size);
    if (!at) return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    uint32_t cap = Arena::round_up(size);
    // Blocks are always handed out zeroed (GMEM_ZEROINIT or not).
    std::memset(qvplat::address_pointer(at), 0, cap);
    g_blocks[at] = Block{size, cap, flags, 0};
    return at;
}

// Tries the cheapest way first: change flags only, stay within the capacity, extend into free
// space behind the block, and last move it. A failed resize leaves the block as it was.
HANDLE GlobalReAlloc(HANDLE handle, DWORD size, UINT flags) {
    std::lock_guard lock(g_mutex);
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end()) return fail_handle(ERROR_INVALID_HANDLE);
    Block& b = it->second;
    // With GMEM_MODIFY the size is ignored, and only the moveable bit is taken over.
    if (flags & GMEM_MODIFY) {
        b.flags = (b.flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
        return handle;
    }
    uint32_t cap = Arena::round_up(size);
    if (!cap) return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    auto* p = static_cast<unsigned char*>(qvplat::address_pointer(handle));
    if (cap <= b.capacity) {
        // Bytes past the old size may hold earlier contents: shrinking from 30 to 20 keeps the
        // capacity of 32, and growing back must not bring the old ten bytes into view.
        if (size > b.size) std::memset(p + b.size, 0, size - b.size);
        if (cap < b.capacity) {
            // Going from 100 bytes to 20 cuts the capacity from 112 to 32 and returns the 80 bytes
            // at handle + 32.
            g_arena.release(handle + cap, b.capacity - cap);
            b.capacity = cap;
        }
        b.size = size;
        return handle;
    }
    if (g_arena.grow(handle, b.capacity, cap - b.capacity)) {
        // The range just taken may have belonged to a freed block, so everything after the old
        // size is cleared.
        std::memset(p + b.size, 0, cap - b.size);
        b.capacity = cap;
        b.size = size;
        return handle;
    }
    // Moving changes the address: only a moveable block, or when asked.
    if (!((flags | b.flags) & GMEM_MOVEABLE) || b.locks > 0) return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    // The new range is taken while the old one is still held, so the two cannot overlap during the
    // copy and a failure loses nothing.
    uint32_t at = g_arena.allocate(size);
    if (!at) return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    auto* q = static_cast<unsigned char*>(qvplat::address_pointer(at));
    std::memcpy(q, p, b.size);
    std::memset(q + b.size, 0, cap - b.size);
    // `b` refers into the map entry, so its flags and capacity must be read before the erase
    // below.
    Block moved{size, cap, b.flags, 0};
    g_arena.release(handle, b.capacity);
    g_blocks.erase(it);
    g_blocks[at] = moved;
    return at;
}

// The handle already is the address, so locking only counts. A positive count keeps GlobalReAlloc
// from moving the block; fixed blocks are not counted.
uint32_t GlobalLock(HANDLE handle) {
    std::lock_guard lock(g_mutex);
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end()) return fail_handle(ERROR_INVALID_HANDLE);
    if (it->second.flags & GMEM_MOVEABLE) ++it->second.locks;
    return handle;
}

BOOL GlobalUnlock(HANDLE handle) {
    std::lock_guard lock(g_mutex);
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end()) return static_cast<BOOL>(fail_handle(ERROR_INVALID_HANDLE));
    Block& b = it->second;
    // The count drops only when positive, so it cannot go below zero. After two locks the first
    // unlock returns 1 (still locked) and the second returns 0.
    if (b.locks > 0 && --b.locks > 0) return 1;
    if (b.locks == 0 && !(b.flags & GMEM_MOVEABLE)) return 0;
    SetLastError(b.locks == 0 ? ERROR_SUCCESS : ERROR_NOT_LOCKED);
    return 0;
}

// Reports the size asked for, not the rounded capacity. An empty block gives 0 like a failure
// does, but leaves the last error untouched.
DWORD GlobalSize(HANDLE handle) {
    std::lock_guard lock(g_mutex);
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end()) return fail_handle(ERROR_INVALID_HANDLE);
    return it->second.size;
}

// Also accepts an address inside a block and answers with the block's start.
HANDLE GlobalHandle(uint32_t address) {
    std::lock_guard lock(g_mutex);
    auto it = block_at(address);
    if (it == g_blocks.end()) return fail_handle(ERROR_INVALID_HANDLE);
    return it->first;
}

// Returns 0 on success and the handle itself on failure. The memory goes back to the arena for
// reuse; its mapping stays in place.
HANDLE GlobalFree(HANDLE handle) {
    std::lock_guard lock(g_mutex);
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return handle;
    }
    g_arena.release(handle, it->second.capacity);
    g_blocks.erase(it);
    return 0;
}

HANDLE GetProcessHeap() {
    struct HeapObject : qvplat::HandleObject {
        const char* kind() const override { return "heap"; }
    };
    // Created on the first call and the same from then on. The object holds no memory; its handle
    // only identifies the heap to HeapWalk.
    static const HANDLE heap = qvplat::HandleTable::global().insert(std::make_shared<HeapObject>());
    return heap;
}

DWORD GetProcessHeaps(DWORD count, HANDLE* heaps) {
    // The return value is the number of heaps, not of entries written, so a caller may pass a
    // count of 0 to learn the space needed.
    if (count >= 1 && heaps) heaps[0] = GetProcessHeap();
    return 1;
}

BOOL HeapWalk(HANDLE heap, PROCESS_HEAP_ENTRY* entry) {
    if (heap != GetProcessHeap() || !entry) return static_cast<BOOL>(fail_handle(ERROR_INVALID_PARAMETER));
    std::lock_guard lock(g_mutex);
    uint32_t after = entry->data.get();
    // The entry's address is the cursor: 0 starts the walk, otherwise it continues with the next
    // higher block. That works even if the previous block was freed between calls. Free ranges are
    // not reported.
    auto it = after == 0 ? g_blocks.begin() : g_blocks.upper_bound(after);
    if (it == g_blocks.end()) return static_cast<BOOL>(fail_handle(ERROR_NO_MORE_ITEMS));
    entry->data.set(it->first);
    entry->size.set(it->second.size);
    // The padding is between 0 and 16 bytes, so it fits the byte; a 100-byte block shows 12.
    entry->overhead = static_cast<unsigned char>(it->second.capacity - it->second.size);
    entry->region_index = 0;
    entry->flags.set(PROCESS_HEAP_ENTRY_BUSY);
    std::memset(entry->rest, 0, sizeof entry->rest);
    return 1;
}

BOOL GetProcessWorkingSetSize(HANDLE process, uint32_t* minimum, uint32_t* maximum) {
    // The resident set of the process as the maximum, the system's default
    // minimum (50 pages); a handle that is no process is refused.
    const int pid = qvplat::process_id_of(process);
    if (pid < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    long pages = 0, resident = 0;
    const std::string statm_path = "/proc/" + std::to_string(pid) + "/statm";
    if (FILE* statm = std::fopen(statm_path.c_str(), "r")) {
        // The second field of statm is the resident page count. If it cannot be read the maximum
        // is reported as 0, and the call still succeeds.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    uint64_t bytes = static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    if (minimum) *minimum = 50 * 4096;
    if (maximum) *maximum = static_cast<uint32_t>(std::min<uint64_t>(bytes, 0x7FFFFFFF));
    return 1;
}

uint32_t VirtualAlloc(uint32_t address, DWORD size, DWORD type, DWORD protection) {
    // Protections other than no-access and read-only are mapped as read and write.
    int prot = protection == PAGE_NOACCESS ? PROT_NONE : protection == PAGE_READONLY ? PROT_READ
                                                                                     : PROT_READ | PROT_WRITE;
    std::lock_guard lock(g_mutex);
    if (address != 0) {
        // Committing (or re-protecting) part of a reserved region.
        auto it = g_regions.upper_bound(address);
        if (it == g_regions.begin()) return fail_handle(ERROR_INVALID_ADDRESS);
        --it;
        // The sum is taken in 64 bits so that a large size cannot wrap around and appear to fit
        // the region.
        if (address + uint64_t{size} > uint64_t{it->first} + it->second) return fail_handle(ERROR_INVALID_ADDRESS);
        if (!(type & MEM_COMMIT)) return fail_handle(ERROR_INVALID_ADDRESS);
        uint32_t page = static_cast<uint32_t>(sysconf(_SC_PAGESIZE));
        // mprotect needs a page-aligned start: with 4 KiB pages, 0x100 bytes at 0x40001234 become
        // 0x334 bytes from 0x40001000, and that rounded address is returned.
        uint32_t start = address & ~(page - 1);
        if (mprotect(qvplat::address_pointer(start), address + size - start, prot) != 0)
            return fail_handle(ERROR_INVALID_ADDRESS);
        return start;
    }
    if (size == 0 || !(type & (MEM_RESERVE | MEM_COMMIT))) return fail_handle(ERROR_INVALID_PARAMETER);
    // A reservation without commit is mapped without access; a later call with an address inside
    // it opens the pages.
    void* p = mmap(nullptr, size, (type & MEM_COMMIT) ? prot : PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    auto base = reinterpret_cast<uintptr_t>(p);
    if (base + size > 0x80000000u) {
        munmap(p, size);
        return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    }
    g_regions[static_cast<uint32_t>(base)] = size;
    return static_cast<uint32_t>(base);
}

BOOL VirtualFree(uint32_t address, DWORD size, DWORD type) {
    std::lock_guard lock(g_mutex);
    auto it = g_regions.upper_bound(address);
    if (it == g_regions.begin()) return static_cast<BOOL>(fail_handle(ERROR_INVALID_ADDRESS));
    --it;
    if (type == MEM_RELEASE) {
        // A region is released whole: the address must be its base and the size 0, the length
        // coming from g_regions.
        if (it->first != address || size != 0) return static_cast<BOOL>(fail_handle(ERROR_INVALID_PARAMETER));
        munmap(qvplat::address_pointer(address), it->second);
        g_regions.erase(it);
        return 1;
    }
    if (type == MEM_DECOMMIT) {
        if (address + uint64_t{size} > uint64_t{it->first} + it->second)
            return static_cast<BOOL>(fail_handle(ERROR_INVALID_ADDRESS));
        // Size 0 means up to the end of the region: 0x4000 into a region of 0x10000 bytes gives
        // 0xC000.
        uint32_t length = size ? size : it->second - (address - it->first);
        // For page-aligned addresses the contents are dropped, so pages committed again read as
        // zero. The region stays listed and its addresses stay reserved.
        madvise(qvplat::address_pointer(address), length, MADV_DONTNEED);
        mprotect(qvplat::address_pointer(address), length, PROT_NONE);
        return 1;
    }
    return static_cast<BOOL>(fail_handle(ERROR_INVALID_PARAMETER));
}

BOOL IsBadReadPtr(const void* address, uintptr_t size) {
    // An empty range is never bad, not even at a null address. Otherwise the answer describes the
    // mappings at the moment of the call.
    if (size == 0) return 0;
    if (!address) return 1;
    return !mapped_with(reinterpret_cast<uintptr_t>(address), size, 0);
}

BOOL IsBadWritePtr(void* address, uintptr_t size) {
    if (size == 0) return 0;
    if (!address) return 1;
    return !mapped_with(reinterpret_cast<uintptr_t>(address), size, 1);
}

}  // namespace win

namespace qvplat {

// Counts from the address to the end of the requested size: 40 bytes into a 100-byte block leaves
// 60. Padding does not count, and addresses outside every block give 0.
size_t arena_room(uint32_t address) {
    std::lock_guard lock(g_mutex);
    auto it = block_at(address);
    if (address == 0 || it == g_blocks.end() || address - it->first >= it->second.size) return 0;
    return it->second.size - (address - it->first);
}

void* arena_span(uint32_t address, size_t size) {
    // arena_room() takes and drops the mutex itself, so it must not be held here. The pointer
    // returned stays good only while the block is neither freed, shrunk nor moved.
    size_t room = arena_room(address);
    return room > 0 && size <= room ? address_pointer(address) : nullptr;
}

}  // namespace qvplat
