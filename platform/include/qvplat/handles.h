// The process-wide handle table of the platform layer.
//
// Every handle the platform hands out (windows, menus, GDI objects, files,
// modules, registry keys, crypto objects, sockets, stored texts ...) is a
// 32-bit value from this one table, so that it fits the 4-byte items of the
// applications and the fixed records that cross the library's boundary.
//
// Invariants:
//  - a handle is never 0 and never -1 (0xFFFFFFFF); issued values are
//    multiples of 4 between 0x00000100 and 0x7FFFFFFC, so they are positive
//    when read as signed 32-bit numbers and never collide with the
//    predefined registry roots (0x80000000 upwards);
//  - a value is not issued again while its object is in the table; after
//    erase() it is reused only when the counter has wrapped around;
//  - all operations are safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace qvplat {

using Handle = uint32_t;

inline constexpr Handle kNoHandle = 0;
inline constexpr Handle kInvalidHandle = 0xFFFFFFFFu;

// The typed object behind a handle. Each platform area derives its own kinds
// (window, menu, file, key ...) and looks them up with HandleTable::find<T>.
class HandleObject {
public:
    virtual ~HandleObject() = default;
    // A short name of the kind, for diagnostics ("window", "file", ...).
    virtual const char* kind() const = 0;
};

class HandleTable {
public:
    // The one table of the process.
    static HandleTable& global();

    HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Enters `object` and returns its new handle; kNoHandle only when the
    // whole handle range is in use.
    Handle insert(std::shared_ptr<HandleObject> object);

    // The object behind `handle` when it is of type T (or derived), else null.
    template <typename T>
    std::shared_ptr<T> find(Handle handle) const {
        return std::dynamic_pointer_cast<T>(find_object(handle));
    }
    std::shared_ptr<HandleObject> find_object(Handle handle) const;

    // Removes the handle; returns the object it held (null when the handle
    // was not in the table). The object lives on while others hold it.
    std::shared_ptr<HandleObject> erase(Handle handle);

    bool contains(Handle handle) const { return find_object(handle) != nullptr; }
    size_t size() const;

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<Handle, std::shared_ptr<HandleObject>> objects_;
    Handle next_;
};

}  // namespace qvplat
