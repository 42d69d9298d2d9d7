// Items copied into global memory for platform records with 32-bit addresses.
#include "runtime/winfunc/global_copy.h"

#include <algorithm>
#include <cstring>

#include "qvplat/memory.h"

namespace qv::winfunc {

GlobalCopy::GlobalCopy(std::span<unsigned char> item, size_t room) : item_(item) {
    if (item.data() == nullptr) return;
    // At least one byte is requested, so an empty item with a data pointer still gets an address.
    const size_t size = std::max({room, item.size(), size_t{1}});
    handle_ = win::GlobalAlloc(win::GMEM_FIXED | win::GMEM_ZEROINIT, static_cast<win::DWORD>(size));
    if (handle_ == 0) return;
    address_ = win::GlobalLock(handle_);
    if (address_ != 0) std::memcpy(bytes(), item.data(), item.size());
}

GlobalCopy::~GlobalCopy() {
    // Only the item's own length goes back; whatever was written in the extra room is dropped.
    if (address_ != 0) std::memcpy(item_.data(), bytes(), item_.size());
    if (handle_ != 0) win::GlobalFree(handle_);
}

// A failed copy gives 0 for any offset, so no bare offset passes for a pointer.
uint32_t GlobalCopy::address(size_t offset) const { return address_ == 0 ? 0 : address_ + static_cast<uint32_t>(offset); }

unsigned char* GlobalCopy::bytes() const {
    return reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(address_));
}

}  // namespace qv::winfunc
