// Global memory blocks, the process heap, virtual memory, pointer checks and
// global atoms.
//
//  - Global memory comes from an arena mapped below 2 GiB (MAP_32BIT), so
//    that a block's address fits the 4-byte items and records of the
//    applications, and is positive read as a signed number. The handle of a
//    block is its address, for fixed and moveable blocks alike; a moveable
//    block counts its locks. GlobalReAlloc grows a block in place when the
//    space after it is free, and moves it only when asked (GMEM_MOVEABLE).
//  - VirtualAlloc maps its regions below 2 GiB as well.
//  - HeapWalk walks the global memory blocks (the heap the applications see).
//  - Global atoms are shared by the processes of one $QV_HOME (an SQLite
//    table in atoms.db); string atoms are 0xC000 to 0xFFFF, "#n" names the
//    integer atom n (1 to 0xBFFF).
#pragma once

#include "qvplat/record.h"

#include <cstdint>

namespace win {

using DWORD = uint32_t;
using BOOL = int32_t;
using UINT = uint32_t;
using HANDLE = uint32_t;
using ATOM = uint16_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_DECOMMIT = 0x4000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

struct PROCESS_HEAP_ENTRY {
    qv::U32 data;
    qv::U32 size;
    unsigned char overhead;
    unsigned char region_index;
    qv::U16 flags;
    unsigned char rest[16];
};
QV_RECORD_SIZE(PROCESS_HEAP_ENTRY, 28);
inline constexpr uint16_t PROCESS_HEAP_ENTRY_BUSY = 0x0004;

HANDLE GlobalAlloc(UINT flags, DWORD size);
HANDLE GlobalReAlloc(HANDLE block, DWORD size, UINT flags);
// The block's address (a 32-bit value); 0 for an unknown handle.
uint32_t GlobalLock(HANDLE block);
BOOL GlobalUnlock(HANDLE block);
DWORD GlobalSize(HANDLE block);
HANDLE GlobalHandle(uint32_t address);
// 0 when freed; the handle when it is not a block.
HANDLE GlobalFree(HANDLE block);

HANDLE GetProcessHeap();
DWORD GetProcessHeaps(DWORD count, HANDLE* heaps);
BOOL HeapWalk(HANDLE heap, PROCESS_HEAP_ENTRY* entry);
BOOL GetProcessWorkingSetSize(HANDLE process, uint32_t* minimum, uint32_t* maximum);

// The region's address (below 2 GiB), or 0.
uint32_t VirtualAlloc(uint32_t address, DWORD size, DWORD type, DWORD protection);
BOOL VirtualFree(uint32_t address, DWORD size, DWORD type);

// Non-zero when the `size` bytes at `address` cannot be read (written).
BOOL IsBadReadPtr(const void* address, uintptr_t size);
BOOL IsBadWritePtr(void* address, uintptr_t size);

ATOM GlobalAddAtomA(const char* name);
ATOM GlobalFindAtomA(const char* name);
// 0 when deleted; the atom when it is not one.
ATOM GlobalDeleteAtom(ATOM atom);

}  // namespace win

namespace qvplat {

// The native pointer of a 32-bit global-memory address (0 -> null).
inline void* address_pointer(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

// The native pointer of `size` bytes at a 32-bit address when they lie
// inside one live global-memory block, else null: what a 32-bit pointer
// field of a caller's record must give before it is followed.
void* arena_span(uint32_t address, size_t size);
// The bytes from `address` to the end of the live global-memory block that
// holds it; 0 when no block does.
size_t arena_room(uint32_t address);

// Forgets this process's atom database connection (tests that switch $QV_HOME).
void atoms_reset();

}  // namespace qvplat
