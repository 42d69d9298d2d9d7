// The record cache of a list view and the intake of a batch: the checked
// definition, the caching modes, the decision between restart, append,
// prepend and update, the moves of whole records inside the cache block,
// and the lookups of an item's record by arithmetic.
#include <algorithm>
#include <cstring>

#include "qvplat/memory.h"
#include "runtime/panelwnd/list_view.h"

namespace qv::panelwnd::lv {

namespace {

// In these modes the increment is 100 times the list maximum instead of 10, and intake_state
// enlarges the cache block. In the others the capacity stays as created.
bool growing(char mode) { return mode == 'A' || mode == 'P'; }

bool same_key(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// Fields are copied before they are checked, so a refusal can leave the definition partly filled.
std::string check_definition(std::span<const unsigned char> bytes, size_t panel3_size, Definition& d) {
    if (bytes.size() < sizeof(listview::Descriptor)) return "descriptor outside Panel-2";
    listview::Descriptor r;
    std::memcpy(&r, bytes.data(), sizeof r);
    d = Definition{};
    d.exchange_offset = r.exchange_offset.get();
    d.list_max = r.list_max.get();
    d.record_length = r.record_length.get();
    d.columns = r.column_count.get();
    d.key_length = r.key_length.get();
    d.request_event = r.request_event.get();
    d.start_at_event = r.start_at_event.get();
    d.label_edit_event = r.label_edit_event.get();
    d.select_event = r.select_event.get();
    d.ex_style = static_cast<uint32_t>(r.ex_style.get());
    d.default_mode = r.default_mode.bytes[0];
    std::memcpy(d.column, r.columns, sizeof d.column);
    if (d.columns < 1 || d.columns > listview::kMaxColumns) return "column count not 1 to 15";
    if (d.key_length < 1 || d.key_length > listview::kMaxKeyLength) return "key length not 1 to 255";
    // The extra byte is the one after the key, which empty_record reads to tell a filled record
    // from an empty one.
    if (d.record_length < listview::kKeyOffset + d.key_length + 1) return "record shorter than its key and a text";
    if (d.list_max < 1) return "LISTVIEW-MAX below 1";
    for (int i = 0; i < d.columns; ++i) {
        int32_t offset = d.column[i].text_offset.get(), length = d.column[i].text_length.get();
        // With a record length of 50, offset 31 and length 10 give 50 and pass; length 11 is
        // refused.
        if (offset < 1 || length < 1 || 9 + offset + length > d.record_length) return "column outside the record";
    }
    // Set before the limit checks below, because the layout's size depends on both lengths.
    d.layout.k = d.key_length;
    d.layout.c = d.column[0].text_length.get();
    // Computed in 64 bits so that large descriptor values cannot wrap and slip under the limit.
    int64_t buffer = int64_t{d.exchange_offset} + r.buffer_offset.get();
    int64_t buffer_end = buffer + int64_t{d.list_max} * d.record_length;
    if (d.exchange_offset < 0 || int64_t{d.exchange_offset} + d.layout.size() > static_cast<int64_t>(panel3_size))
        return "exchange area outside Panel-3";
    if (r.buffer_offset.get() < d.layout.size() || buffer_end > static_cast<int64_t>(panel3_size))
        return "list buffer outside Panel-3";
    d.buffer_offset = static_cast<int32_t>(buffer);
    return {};
}

ListView::ListView(const Definition& d, std::span<unsigned char> area, I16* count)
    : def(d), block_count(count) {
    bind(area);
}

// The area starts at the exchange area, so the buffer lies at the difference of the two offsets:
// 200 and 500 put it at byte 300. Nothing is checked here; the area must reach the buffer's end.
void ListView::bind(std::span<unsigned char> area) {
    exchange = area.subspan(0, static_cast<size_t>(def.layout.size()));
    buffer = area.subspan(static_cast<size_t>(def.buffer_offset - def.exchange_offset),
                          static_cast<size_t>(def.list_max) * static_cast<size_t>(def.record_length));
}

ListView::~ListView() {
    release(cache);
    release(selection);
}

// Copied bytewise because offset 6 need not be aligned for an integer. The intake discards records
// with a negative position.
int32_t ListView::position_of(const unsigned char* record) {
    int32_t position;
    std::memcpy(&position, record + 6, 4);
    return position;
}

// Creates a zeroed block, or resizes an existing one and keeps its contents; the added part is not
// zeroed. On failure the block stays as it was. Growth can move the data, so pointers taken from
// slot() earlier must not be used afterwards.
bool ListView::allocate(size_t bytes, Block& block) {
    if (bytes == 0 || bytes > block_limit) return false;
    win::HANDLE handle = block.handle == 0
                             ? win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, static_cast<win::DWORD>(bytes))
                             : win::GlobalReAlloc(block.handle, static_cast<win::DWORD>(bytes), win::GMEM_MOVEABLE);
    if (handle == 0) return false;
    if (block.handle == 0 && block_count != nullptr) block_count->set(static_cast<int16_t>(block_count->get() + 1));
    block.handle = handle;
    block.data = static_cast<unsigned char*>(qvplat::address_pointer(win::GlobalLock(handle)));
    win::GlobalUnlock(handle);
    block.size = bytes;
    return true;
}

void ListView::release(Block& block) {
    if (block.handle == 0) return;
    win::GlobalUnlock(block.handle);
    // GlobalFree returns null on success, so the count drops only for a block really freed.
    if (win::GlobalFree(block.handle) == 0 && block_count != nullptr)
        block_count->set(static_cast<int16_t>(block_count->get() - 1));
    block = Block{};
}

void ListView::check_mode(Host& host) {
    unsigned char request = exchange[listview::ExchangeLayout::mode];
    char wanted = mode;
    if (view == '1' || view == '2') wanted = 'P';
    else if (request == 0) wanted = def.default_mode;
    else wanted = static_cast<char>(request);
    if (wanted == mode) return;
    mode = wanted;
    // Preloading needs the list from its beginning. A cache that starts further on is therefore
    // asked for again from position 0.
    if (mode == 'P' && first_position > 0) {
        host.trace("Preload restart from position 0");
        std::memset(field(def.layout.start_at(), 4).data(), 0, 4);
        start_at(host);
        exchange[listview::ExchangeLayout::command] = 'R';
    }
    // A list maximum of 20 gives 2000 records in a growing mode; otherwise 200, raised to 300.
    increment = std::max<int32_t>(300, (growing(mode) ? 100 : 10) * def.list_max);
}

void ListView::create_cache(Host& host) {
    mode = '\x7F';   // matches no mode: the check computes the increment
    check_mode(host);
    size_t bytes = static_cast<size_t>(increment) * static_cast<size_t>(def.record_length);
    // With capacity 0 the engine still runs: append stores nothing but empties the buffer, and any
    // batch counts as a restart.
    capacity = allocate(bytes, cache) ? increment : 0;
    if (capacity == 0) host.trace("Listview cache not allocated (Bytes)", static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX)));
    size_t store = 100u * 2u * static_cast<size_t>(def.key_length);
    if (!allocate(store, selection)) host.trace("Listview selections not allocated");
    selection_count = 0;
    next_slot = 1;
    // Makes intake_state report a restart even while the buffer is still empty.
    reset_flag = 'R';
    edit_flag = 0;
}

// Chooses the intake step by comparing the batch's ends with the cache's. The reset flag decides
// only when the buffer holds no record. Call it once per batch, since the append case already
// changes the cache.
Intake ListView::intake_state(Host& host) {
    Intake state = reset_flag == 'R' ? Intake::Restart : Intake::Nothing;
    unsigned char* first = nullptr;
    for (int32_t s = 0; s < def.list_max && first == nullptr; ++s) {
        unsigned char* record = buffer_slot(s);
        if (position_of(record) < 0) {
            std::memset(record, 0, static_cast<size_t>(def.record_length));
            continue;
        }
        if (!empty_record(record)) first = record;
    }
    if (first == nullptr) return state;
    if (records() == 0 || cache.data == nullptr) return Intake::Restart;
    int32_t position = position_of(first);
    // The last position is excluded: with 101 to 200 cached, a batch starting at 150 is an update,
    // while one starting at 200 may continue the list and goes on to the key test.
    if (position >= first_position && position < last_position) return Intake::Update;
    if (same_key(key_of(first), key_of(slot(records() - 1)))) {
        // The batch repeats the last cached record, so its slot is given up and append writes the
        // new copy there.
        --next_slot;
        // Grows ahead of need, once less than one increment is left. If refused, the capacity
        // stays and append drops what does not fit.
        if (growing(mode) && capacity - next_slot < increment) {
            size_t bytes = cache.size + static_cast<size_t>(increment) * static_cast<size_t>(def.record_length);
            if (allocate(bytes, cache)) capacity += increment;
            else host.trace("Cache growth refused (Bytes)", static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX)));
        }
        return Intake::Append;
    }
    // Only the last filled record counts: a batch that goes before the cache must end with the
    // first cached record.
    for (int32_t s = def.list_max - 1; s >= 0; --s) {
        unsigned char* record = buffer_slot(s);
        if (empty_record(record)) continue;
        if (same_key(key_of(record), key_of(slot(0)))) return Intake::Prepend;
        break;
    }
    host.trace("RESTART! Buffer/Cache key mismatch");
    return Intake::Restart;
}

// Both ends get the same key, so the range is one record. If several records of a batch carry 'S',
// the last one wins.
void ListView::load_select(std::span<const unsigned char> key) {
    if (selection.data == nullptr) return;
    std::memcpy(range_from().data(), key.data(), key.size());
    std::memcpy(range_to().data(), key.data(), key.size());
    selection_count = 1;
}

// With 100 records cached and the last slot given up, a batch of 20 fills slots 99 to 118 and
// leaves 119 records.
void ListView::append(int32_t& first_changed, int32_t& last_changed) {
    first_changed = next_slot - 1;
    const auto length = static_cast<size_t>(def.record_length);
    for (int32_t s = 0; s < def.list_max; ++s) {
        unsigned char* record = buffer_slot(s);
        if (empty_record(record)) continue;
        if (next_slot - 1 < capacity) {
            std::memcpy(slot(next_slot - 1), record, length);
            if (record[0] == 'S') load_select(key_of(record));
            ++next_slot;
        }
        // Cleared even when it did not fit, so that the next intake does not take the same record
        // again.
        std::memset(record, 0, length);
    }
    last_changed = next_slot - 2;
}

void ListView::prepend(Host& host, int32_t& first_changed, int32_t& last_changed) {
    const auto length = static_cast<size_t>(def.record_length);
    int32_t count = 0;
    for (int32_t s = 0; s < def.list_max; ++s) {
        unsigned char* record = buffer_slot(s);
        if (position_of(record) < 0) std::memset(record, 0, length);
        else if (!empty_record(record)) ++count;
    }
    // The batch's last record is already in slot 0, so 20 records add 19: the old ones move to
    // slot 19 onwards, and the copy loop rewrites slot 19.
    int32_t n = count - 1;
    first_changed = 0;
    last_changed = -1;
    if (n <= 0 || capacity <= 0) return;
    first_item -= n;
    // The records move up by n; those pushed past the capacity are lost.
    int32_t kept = std::clamp(std::min(records(), capacity - n), 0, records());
    if (kept > 0) std::memmove(slot(n), slot(0), static_cast<size_t>(kept) * length);
    next_slot = std::min(next_slot + n, capacity + 1);
    int32_t to = 0;
    for (int32_t s = 0; s < def.list_max; ++s) {
        unsigned char* record = buffer_slot(s);
        if (empty_record(record)) continue;
        if (to < capacity) {
            std::memcpy(slot(to), record, length);
            if (record[0] == 'S') load_select(key_of(record));
            ++to;
        }
        std::memset(record, 0, length);
    }
    next_slot = std::max(next_slot, to + 1);
    last_changed = next_slot - 2;
    first_position = position_of(slot(0));
    // Item numbers before this were estimates; position 0 proves the first record is item 0. The
    // top row keeps its record: with first item 11 and top item 35, item 24 is made visible.
    if (first_position == 0 && first_item != 0) {
        int32_t top = host.top_index() - first_item;
        first_item = 0;
        host.ensure_visible(std::max(top, 0));
    }
}

// Matches by key, not position, and never adds a record. Batch records without a cached match stay
// in the buffer; with no match at all both results are -1.
void ListView::update_in_place(int32_t& first_changed, int32_t& last_changed) {
    first_changed = -1;
    for (int32_t s = 0; s < def.list_max; ++s) {
        unsigned char* record = buffer_slot(s);
        if (empty_record(record)) continue;
        for (int32_t c = 0; c < records(); ++c) {
            if (!same_key(key_of(slot(c)), key_of(record))) continue;
            std::memcpy(slot(c), record, static_cast<size_t>(def.record_length));
            if (record[0] == 'S') load_select(key_of(record));
            std::memset(record, 0, static_cast<size_t>(def.record_length));
            if (first_changed < 0) first_changed = c;
            break;
        }
    }
    last_changed = first_changed;
}

// Drops records from the front until a full batch fits. With capacity 300, 290 cached and a list
// maximum of 20, 10 go; first_item rises by 10, so the remaining records keep their item numbers.
// The positions are stale until take_positions runs.
void ListView::make_room() {
    int32_t free_slots = capacity - records();
    if (free_slots >= def.list_max) return;
    int32_t drop = std::min(def.list_max - free_slots, records());
    if (drop <= 0) return;
    std::memmove(slot(0), slot(drop), static_cast<size_t>(records() - drop) * static_cast<size_t>(def.record_length));
    next_slot -= drop;
    first_item += drop;
}

void ListView::take_positions() {
    if (records() > 0) {
        first_position = position_of(slot(0));
        last_position = position_of(slot(records() - 1));
    } else {
        first_position = last_position = 0;
    }
}

// Searches the slots in order, so a duplicate key gives the first one. A result of -1 means not
// cached, not that the list lacks the record.
int32_t ListView::find(std::span<const unsigned char> key) const {
    for (int32_t s = 0; s < records(); ++s)
        if (same_key(key_of(slot(s)), key)) return first_item + s;
    return -1;
}

void ListView::clear_buffer() { std::memset(buffer.data(), 0, buffer.size()); }

// Both ends belong to the range. Keys compare as unsigned bytes, so the lower key must be in the
// first half of the store.
bool ListView::selected(std::span<const unsigned char> key) const {
    if (selection_count <= 0 || selection.data == nullptr) return false;
    return std::memcmp(key.data(), range_from().data(), key.size()) >= 0 &&
           std::memcmp(key.data(), range_to().data(), key.size()) <= 0;
}

}  // namespace qv::panelwnd::lv
