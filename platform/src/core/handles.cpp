// The process-wide handle table: 32-bit values for the platform's objects.
#include "qvplat/handles.h"

namespace qvplat {

namespace {
// Issued values: multiples of 4 in [kFirst, kLast]; never 0, never -1,
// positive as signed 32-bit numbers.
constexpr Handle kFirst = 0x00000100;
constexpr Handle kLast = 0x7FFFFFFC;
constexpr Handle kStep = 4;
constexpr size_t kRange = (kLast - kFirst) / kStep + 1;
}  // namespace

HandleTable& HandleTable::global() {
    static HandleTable table;
    return table;
}

HandleTable::HandleTable() : next_(kFirst) {}

Handle HandleTable::insert(std::shared_ptr<HandleObject> object) {
    if (!object) return kNoHandle;
    std::unique_lock lock(mutex_);
    if (objects_.size() >= kRange) return kNoHandle;
    // The counter only moves forward, so a freed value comes back only after
    // the whole range has been issued once; values still in use are skipped.
    for (;;) {
        Handle candidate = next_;
        next_ = next_ >= kLast ? kFirst : next_ + kStep;
        if (objects_.emplace(candidate, object).second) return candidate;
    }
}

std::shared_ptr<HandleObject> HandleTable::find_object(Handle handle) const {
    std::shared_lock lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<HandleObject> HandleTable::erase(Handle handle) {
    std::unique_lock lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    auto object = std::move(it->second);
    objects_.erase(it);
    return object;
}

size_t HandleTable::size() const {
    std::shared_lock lock(mutex_);
    return objects_.size();
}

}  // namespace qvplat
