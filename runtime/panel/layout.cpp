// QV_REFMT: brings panel definitions of older layouts (6 and 7) to the
// current layout 8.
//
// Each step inserts NUL bytes into the header (the new fields of the next
// layout), then the sub-table offsets, the offsets inside the table at 76
// and the three item lengths of the 24-byte header are brought up to date.
// The conversion works on a scratch copy and writes the result back only
// when it has succeeded, so a refused definition is left as it was.
#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/common/export.h"
#include "runtime/panel/byte_access.h"
#include "runtime/common/cobol_items.h"
#include "runtime/panel/panel_definition.h"

namespace qv::panel {
namespace {

// The layout conversion table: for each step, the blocks that move, with
// 1-based old and new positions; within a step the positions are cumulative.
struct ConversionRow {
    int version;
    int32_t old_position;
    int32_t new_position;
};
constexpr ConversionRow kConversionTable[] = {
    {6, 41, 65},
    {6, 109, 177},
    {6, 185, 295},
    {7, 13, 25},
};

// Growth of a step: the shift of its last block.
int32_t step_growth(int version) {
    int32_t growth = 0;
    for (const auto& row : kConversionTable) {
        if (row.version == version) growth = row.new_position - row.old_position;
    }
    return growth;
}

// The shortest definition a layout can be converted from: its header must
// reach the last block that moves and, for layout 7, the whole of it.
uint32_t minimum_length(int version) {
    if (version == 6) return 184;
    if (version == 7) return sizeof(Panel2Header) - step_growth(7);
    return 0;
}

int16_t get16(const std::vector<unsigned char>& d, size_t at) { return load<int16_t>(d.data() + at); }
int32_t get32(const std::vector<unsigned char>& d, size_t at) { return load<int32_t>(d.data() + at); }
void put16(std::vector<unsigned char>& d, size_t at, int16_t v) { store(d.data() + at, v); }
void put32(std::vector<unsigned char>& d, size_t at, int32_t v) { store(d.data() + at, v); }

// True when `count` entries of `size` bytes from `offset` lie within `length`.
bool table_fits(int64_t offset, int64_t count, int64_t size, int64_t length) {
    return offset >= 0 && count >= 0 && offset + count * size <= length;
}

// One conversion step: the blocks of `version` move up, NUL bytes fill the
// gaps. `length` is the definition's length before the step.
void insert_step(std::vector<unsigned char>& d, int version, uint32_t length) {
    // From the last block to the first, so that no byte is overwritten before
    // it has moved.
    uint32_t end = length;
    for (auto row = std::rbegin(kConversionTable); row != std::rend(kConversionTable); ++row) {
        if (row->version != version) continue;
        const size_t from = static_cast<size_t>(row->old_position - 1);
        const size_t to = static_cast<size_t>(row->new_position - 1);
        std::memmove(d.data() + to, d.data() + from, end - from);
        std::memset(d.data() + from, 0, to - from);
        end = static_cast<uint32_t>(from);
    }
}

// Step 4 of the conversion: offsets and item lengths after a growth of G.
bool update_after_growth(std::vector<unsigned char>& d, int32_t growth) {
    const int64_t length = static_cast<int64_t>(d.size());

    // The sub-table offsets that are set move with the definition.
    for (int k = 0; k < kSubTableOffsetCount; ++k) {
        const size_t at = kSubTableOffsetFirst + 4 * k;
        const int32_t v = get32(d, at);
        if (v > 0) put32(d, at, v + growth);
    }

    // The table at 76 holds offsets into the definition too. A table whose
    // offset is 0 is absent (reading it would rewrite the header itself).
    const int32_t table76 = get32(d, offsetof(Panel2Header, mask_table));
    const int16_t count76 = get16(d, offsetof(Panel2Header, mask_count));
    if (table76 > 0 && count76 > 0) {
        if (!table_fits(table76, count76, 6, length)) return false;
        for (int i = 0; i < count76; ++i) {
            const size_t at = static_cast<size_t>(table76) + 6 * i;
            put32(d, at, get32(d, at) + growth);
        }
    }

    // Panel-1 ends after the timer field, or after the text that lies
    // farthest into the text area.
    const int32_t timer = get32(d, offsetof(Panel2Header, timer_offset));
    const int32_t text_position = get32(d, offsetof(Panel2Header, text_position));
    if (timer > 0) {
        put32(d, offsetof(Panel2Header, panel1_length), timer + 6);
    } else if (text_position > 0) {
        const int32_t titles = get32(d, offsetof(Panel2Header, string_tables));
        const int32_t entries = get32(d, offsetof(Panel2Header, string_entries));
        uint32_t far_offset = 0;
        int32_t far_length = 0;
        if (titles > 0 && entries > 0) {
            if (!table_fits(titles, entries, 6, length)) return false;
            far_offset = static_cast<uint32_t>(get32(d, static_cast<size_t>(titles)));
            far_length = get16(d, static_cast<size_t>(titles) + 4);
            for (int32_t i = 1; i < entries; ++i) {
                const size_t at = static_cast<size_t>(titles) + 6 * static_cast<size_t>(i);
                const auto offset = static_cast<uint32_t>(get32(d, at));
                if (offset > far_offset) {
                    far_offset = offset;
                    far_length = get16(d, at + 4);
                }
            }
        }
        // With no string entries the text area is empty: Panel-1 ends before it.
        const int64_t end = int64_t{text_position} + far_offset - 1 + far_length;
        if (end > INT32_MAX || end < 0) return false;
        put32(d, offsetof(Panel2Header, panel1_length), static_cast<int32_t>(end));
    }

    // Panel-4 ends after the farthest value of a control; Panel-3 after the
    // data area of the last control that has one.
    int64_t end4 = 0;
    int64_t end3 = 0;
    const int32_t controls = get32(d, offsetof(Panel2Header, control_table));
    const int16_t control_count = get16(d, offsetof(Panel2Header, control_count));
    const int32_t extensions = get32(d, offsetof(Panel2Header, extension_table));
    if (controls > 0 && control_count > 0) {
        if (!table_fits(controls, control_count, sizeof(ControlEntry), length)) return false;
        for (int i = 0; i < control_count; ++i) {
            const auto& entry = record_at<ControlEntry>(d.data() + controls + static_cast<size_t>(i) * sizeof(ControlEntry));
            const int64_t position = entry.data_position.get();
            if (position > end4) end4 = position - 1 + entry.data_length.get();
            if (!has_panel3_area(entry.type.get())) continue;
            const int64_t at = int64_t{extensions} + entry.extension_offset.get();
            if (!table_fits(at, 1, sizeof(ExtensionHead), length)) return false;
            const auto& head = record_at<ExtensionHead>(d.data() + at);
            // The farthest end of any data area. (Taking an area only when it
            // starts beyond the end so far would drop every area that touches
            // the one before it, and cut Panel-3 short.)
            end3 = std::max<int64_t>(end3, int64_t{head.data_offset.get()} + head.data_length.get());
        }
    }
    auto clamp = [](int64_t end) { return static_cast<int32_t>(std::clamp<int64_t>(end, 1, INT32_MAX)); };
    put32(d, offsetof(Panel2Header, panel4_length), clamp(end4));
    put32(d, offsetof(Panel2Header, panel3_length), clamp(end3));
    return true;
}

}  // namespace

SizeResult converted_size(ByteView definition) {
    if (definition.size() < 6) return {DefStatus::kMalformed, 0};
    const int version = layout_version(first_word(definition));
    if (version > kLayoutCurrent) return {DefStatus::kNewerLayout, 0};
    const uint32_t total = total_length(definition);
    if (total > kMaxDefinitionLength || total < minimum_length(version)) return {DefStatus::kMalformed, 0};
    uint32_t size = total;
    for (int step = version; step < kLayoutCurrent; ++step) size += static_cast<uint32_t>(step_growth(step));
    return {DefStatus::kOk, size};
}

DefStatus convert_layout(MutableBytes area) {
    const SizeResult size = converted_size(area);
    if (size.status != DefStatus::kOk) return size.status;
    const int16_t word = first_word(area);
    const int version = layout_version(word);
    if (version == kLayoutCurrent) return DefStatus::kOk;
    const uint32_t total = total_length(area);
    if (total > area.size()) return DefStatus::kMalformed;
    if (size.size > area.size()) return DefStatus::kAreaTooSmall;

    std::vector<unsigned char> d(size.size, 0);
    std::memcpy(d.data(), area.data(), total);

    // The word the old layout keeps where the new one has its panel version.
    int16_t kept = 0;
    if (version == 6) {
        kept = word;
        // Before the timer field existed the field at 12 meant something
        // else: it becomes the timer offset at 24, so clear it.
        if (get16(d, 108) < 6) put32(d, 12, 0);
    }

    uint32_t length = total;
    int32_t growth = 0;
    for (int step = version; step < kLayoutCurrent; ++step) {
        const int32_t g = step_growth(step);
        if (g == 0) continue;
        insert_step(d, step, length);
        length += static_cast<uint32_t>(g);
        growth += g;
    }
    put32(d, offsetof(Panel2Header, total_length), static_cast<int32_t>(length));
    if (growth > 0 && !update_after_growth(d, growth)) return DefStatus::kCorrupt;
    // Layout 7 had the panel version at 176, which the insertion has moved to
    // 188 already; layout 6 kept it in the first word.
    if (version == 6) put16(d, offsetof(Panel2Header, panel_version), kept);
    put16(d, offsetof(Panel2Header, layout_version), kLayoutCurrentWord);
    std::memcpy(area.data(), d.data(), d.size());
    return DefStatus::kOk;
}

IntakePlan plan_intake(ByteView item) {
    const SizeResult size = converted_size(item);
    if (size.status != DefStatus::kOk) return {size.status, false, 0};
    // Every reader of a current definition relies on its whole header.
    if (size.size < sizeof(Panel2Header)) return {DefStatus::kMalformed, false, 0};
    const bool plain = packed_length(item) == 0;
    const bool current = layout_version(first_word(item)) == kLayoutCurrent;
    if (plain && total_length(item) > item.size()) return {DefStatus::kMalformed, false, 0};
    if (plain && current) return {DefStatus::kOk, true, total_length(item)};
    return {DefStatus::kOk, false, size.size};
}

DefStatus fill_copy(ByteView item, MutableBytes copy) {
    const IntakePlan plan = plan_intake(item);
    if (plan.status != DefStatus::kOk) return plan.status;
    if (copy.size() < plan.copy_size) return DefStatus::kAreaTooSmall;
    const PackResult unpacked = unpack(item, copy);
    if (unpacked.status != DefStatus::kOk) return unpacked.status;
    return convert_layout(copy);
}

}  // namespace qv::panel

using namespace qv::panel;

namespace {

// The definition in item 1 of a layout entry: its size from the COBOL
// caller, or else `fallback`.
MutableBytes definition_item(void* item, size_t fallback) {
    auto* bytes = static_cast<unsigned char*>(item);
    return MutableBytes(bytes, qv::size_or(qv::cobol_item_size(1, item), fallback));
}

}  // namespace

// QV_REFMT (item 1: an unpacked definition in an area that holds its
// converted size). RETURN-CODE 0 when converted or already current, 20 for a
// newer layout, 24/28/32 for a definition that cannot be converted safely.
extern "C" QV_EXPORT int QV_REFMT(void* definition) {
    definition = qv::passed_item(1, definition);
    if (definition == nullptr) return static_cast<int>(DefStatus::kMalformed);
    const SizeResult size = converted_size(ByteView(static_cast<unsigned char*>(definition), 6));
    if (size.status != DefStatus::kOk) return static_cast<int>(size.status);
    return static_cast<int>(convert_layout(definition_item(definition, size.size)));
}

// QV_REFMT_SIZE (item 1: a definition, packed or plain; item 2: 32-bit size).
// Only the first six bytes of the definition are read.
extern "C" QV_EXPORT int QV_REFMT_SIZE(void* definition, void* size) {
    definition = qv::passed_item(1, definition);
    size = qv::passed_item(2, size);
    if (definition == nullptr || size == nullptr) return static_cast<int>(DefStatus::kMalformed);
    // A size item shorter than 32 bits would be written past.
    if (qv::size_or(qv::cobol_item_size(2, size), sizeof(int32_t)) < sizeof(int32_t)) {
        return static_cast<int>(DefStatus::kAreaTooSmall);
    }
    const SizeResult result = converted_size(definition_item(definition, 6));
    if (result.status == DefStatus::kOk) {
        store(static_cast<unsigned char*>(size), static_cast<int32_t>(result.size));
    }
    return static_cast<int>(result.status);
}

// QV_XPND-D: kept for the programs that bind it; does nothing with its six
// items, but takes exactly six, as every counted call does.
extern "C" QV_EXPORT int QV_XPND__D(void*, void*, void*, void*, void*, void*) {
    qv::require_item_count("QV_XPND-D", 6);
    return 0;
}
