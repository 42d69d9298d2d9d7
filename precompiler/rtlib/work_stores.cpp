// Byte-stream work stores (_HPOPEN, _HPREAD, _HPWRITE, _HPCLOSE) and the
// monitor level (_HPMONIT). A store is a growable byte vector: a write past
// the end extends it with zeros up to the write, a read past the end or of a
// store that is not open is an abort. A large store that the channel has laid
// out as the expanded source is parked in a temporary file, its memory given
// back, until it is used again.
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

// Stores smaller than this stay in memory.
constexpr size_t kParkedStoreMinimum = size_t(1) << 20;

}  // namespace

void unpark_store(uint16_t h) {
    Library& l = lib();
    auto it = l.parked_stores.find(h);
    if (it == l.parked_stores.end()) return;
    std::vector<unsigned char>& bytes = *l.stores[h - 1];
    bytes.resize(it->second.size);
    std::FILE* f = it->second.file.get();
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        fail("work store " + std::to_string(h) + " could not be read back from its temporary file");
    l.parked_stores.erase(it);
}

namespace {

// The handle of an open store; anything else is an abort.
uint16_t open_handle(const void* handle_item, const char* entry) {
    if (!handle_item) fail(std::string(entry) + " without a handle");
    uint16_t h = get16(handle_item);
    Library& l = lib();
    if (h == 0 || h > l.stores.size() || !l.stores[h - 1])
        fail(std::string(entry) + ": work store " + std::to_string(h) + " is not open");
    return h;
}

std::vector<unsigned char>& store(const void* handle_item, const char* entry) {
    uint16_t h = open_handle(handle_item, entry);
    unpark_store(h);
    return *lib().stores[h - 1];
}

// Position, length and data: an item left out is a misuse, not an address.
void require_items(const void* position, const void* length, const void* data, const char* entry) {
    if (!position || !length || !data) fail(std::string(entry) + " without its position, length or data item");
}

}  // namespace

void park_store(uint16_t h) {
    Library& l = lib();
    if (h == 0 || h > l.stores.size() || !l.stores[h - 1] || is_parked(h)) return;
    std::vector<unsigned char>& bytes = *l.stores[h - 1];
    if (bytes.size() < kParkedStoreMinimum) return;
    // A store that cannot be parked stays in memory.
    ParkedStore parked{std::unique_ptr<std::FILE, ParkedStore::Close>(std::tmpfile()), bytes.size()};
    if (!parked.file) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), parked.file.get()) != bytes.size() ||
        std::fflush(parked.file.get()) != 0)
        return;
    std::vector<unsigned char>().swap(bytes);
    l.parked_stores.emplace(h, std::move(parked));
}

bool is_parked(uint16_t h) { return lib().parked_stores.count(h) != 0; }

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

void zeltq2rt::reserve_store(int16_t handle, size_t bytes) {
    if (bytes > kStoreLimit) return;
    store(&handle, "_HPWRITE").reserve(bytes);
}

extern "C" int hp_close(void* handle) {
    uint16_t h = open_handle(handle, "_HPCLOSE");
    Library& l = lib();
    l.stores[h - 1].reset();
    l.parked_stores.erase(h);
    if (l.source_store == h) l.source_store = 0;
    return 0;
}

extern "C" int hp_monit(void* level) {
    if (level) lib().monitor_level = static_cast<int16_t>(get16(level));
    return 0;
}
