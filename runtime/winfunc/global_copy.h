// A copy of a caller's item in global memory for the length of one platform
// call whose records carry 32-bit addresses (common dialogs, printing): the
// item's bytes go in, and come back when the copy ends.
#pragma once

#include <cstdint>
#include <span>

namespace qv::winfunc {

class GlobalCopy {
public:
    // `room` bytes (at least the item's), zero-filled past the item.
    explicit GlobalCopy(std::span<unsigned char> item, size_t room = 0);
    ~GlobalCopy();
    GlobalCopy(const GlobalCopy&) = delete;
    GlobalCopy& operator=(const GlobalCopy&) = delete;

    // The 32-bit address of byte `offset` (0 when the copy could not be made
    // or there is no item).
    uint32_t address(size_t offset = 0) const;
    unsigned char* bytes() const;

private:
    std::span<unsigned char> item_;
    uint32_t handle_ = 0;
    uint32_t address_ = 0;
};

}  // namespace qv::winfunc
