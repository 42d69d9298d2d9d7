// Numbers at any byte offset of a panel item, in native byte order: the
// definition services read and patch fields of tables whose positions come
// from the data, where a record view would need a cast per access.
#pragma once

#include <cstring>

namespace qv::panel {

template <typename T>
T load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

}  // namespace qv::panel
