// Byte-stream work stores (_HPOPEN, _HPREAD, _HPWRITE, _HPCLOSE) and the
// monitor level (_HPMONIT). A store is a growable byte vector: a write past
// the end extends it with zeros up to the write, a read past the end or of a
// store that is not open is an abort.
#include <cstring>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt::detail {
namespace {

// A store may grow to this size; beyond it the run is aborted instead of
// exhausting memory.
constexpr size_t kStoreLimit = size_t(1) << 30;

uint16_t get16(const void* item) {
    uint16_t v;
    std::memcpy(&v, item, sizeof v);
    return v;
}

std::vector<unsigned char>& store(const void* handle_item, const char* entry) {
    if (!handle_item) fail(std::string(entry) + " without a handle");
    uint16_t h = get16(handle_item);
    Library& l = lib();
    if (h == 0 || h > l.stores.size() || !l.stores[h - 1])
        fail(std::string(entry) + ": work store " + std::to_string(h) + " is not open");
    return *l.stores[h - 1];
}

// Position, length and data: an item left out is a misuse, not an address.
void require_items(const void* position, const void* length, const void* data, const char* entry) {
    if (!position || !length || !data) fail(std::string(entry) + " without its position, length or data item");
}

}  // namespace
}  // namespace zeltq2rt::detail

using namespace zeltq2rt;
using namespace zeltq2rt::detail;

extern "C" int hp_open(void* handle, void* /*attribute*/) {
    if (!handle) fail("_HPOPEN without a handle item");
    Library& l = lib();
    size_t slot = 0;
    while (slot < l.stores.size() && l.stores[slot]) ++slot;
    if (slot >= 0xFFFF) fail("_HPOPEN: too many work stores open");
    if (slot == l.stores.size()) l.stores.emplace_back();
    l.stores[slot].emplace();
    uint16_t h = static_cast<uint16_t>(slot + 1);
    std::memcpy(handle, &h, sizeof h);
    return 0;
}

extern "C" int hp_read(void* handle, void* position, void* length, void* data) {
    std::vector<unsigned char>& s = store(handle, "_HPREAD");
    require_items(position, length, data, "_HPREAD");
    uint32_t pos;
    std::memcpy(&pos, position, sizeof pos);
    uint16_t len = get16(length);
    if (size_t(pos) + len > s.size())
        fail("_HPREAD: bytes " + std::to_string(pos) + " to " + std::to_string(size_t(pos) + len) +
             " lie past the end of work store " + std::to_string(get16(handle)) + " (" + std::to_string(s.size()) +
             " bytes)");
    if (len) std::memcpy(data, s.data() + pos, len);
    return 0;
}

extern "C" int hp_write(void* handle, void* position, void* length, const void* data) {
    std::vector<unsigned char>& s = store(handle, "_HPWRITE");
    require_items(position, length, data, "_HPWRITE");
    uint32_t pos;
    std::memcpy(&pos, position, sizeof pos);
    uint16_t len = get16(length);
    size_t end = size_t(pos) + len;
    if (end > kStoreLimit) fail("_HPWRITE: work store " + std::to_string(get16(handle)) + " would exceed 1 GiB");
    if (end > s.size()) s.resize(end, 0);
    if (lib().source_store == get16(handle)) lib().source_store = 0;  // the channel reads it afresh
    if (len) std::memcpy(s.data() + pos, data, len);
    return 0;
}

extern "C" int hp_close(void* handle) {
    store(handle, "_HPCLOSE");
    uint16_t h = get16(handle);
    Library& l = lib();
    l.stores[h - 1].reset();
    if (l.source_store == h) l.source_store = 0;
    return 0;
}

extern "C" int hp_monit(void* level) {
    if (level) lib().monitor_level = static_cast<int16_t>(get16(level));
    return 0;
}
