// Resources of modules, and their update.
//
// Linux programs carry no resource section; the resources of a module file F
// live in the folder "F.res" beside it, one file per resource:
// "F.res/<TYPE>/<NAME>" (type and name upper-cased, any character outside
// letters, digits, "_", "-" and "." written as %XX). The update functions
// collect changes and write them into that folder when the update ends.
// Loaded resource data sits in a global-memory block, so the address that
// LockResource hands out fits 4 bytes.
#pragma once

#include <cstdint>

namespace win {

using DWORD = uint32_t;
using BOOL = int32_t;
using HANDLE = uint32_t;
using WORD = uint16_t;

HANDLE FindResourceA(HANDLE module, const char* name, const char* type);
HANDLE LoadResource(HANDLE module, HANDLE resource);
// The address of the resource data (a 32-bit value), 0 for an unknown handle.
uint32_t LockResource(HANDLE loaded);
DWORD SizeofResource(HANDLE module, HANDLE resource);
HANDLE BeginUpdateResourceA(const char* file, BOOL delete_existing);
// Null data (or size 0) deletes the resource.
BOOL UpdateResourceA(HANDLE update, const char* type, const char* name, WORD language, const void* data,
                     DWORD size);
BOOL EndUpdateResourceA(HANDLE update, BOOL discard);

}  // namespace win
