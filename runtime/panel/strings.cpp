// QV_UTIL: the panel strings (QV_GETSTRING) and the text extent of a string
// in dialog units (QK_GETSTRINGEXTENT).
//
// A panel's texts lie once per language in the text area of Panel-1, which
// starts at the 1-based position Panel-2 +28. Panel-2 holds, per language,
// eight string tables (one per StringType, offsets at 80 to 108 for the
// first language) of 6-byte entries; the tables of language L lie
// L * 6 * (entries per language, +214) bytes further on.
#include <algorithm>
#include <cstring>
#include <optional>

#include "qvplat/font_metrics.h"
#include "runtime/common/export.h"
#include "runtime/common/trace_records.h"
#include "runtime/common/cobol_items.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/trace/trace.h"

namespace qv::panel {
namespace {

// The classic size of QV_GETSTRING's output area, for callers whose item size
// cannot be asked.
constexpr size_t kClassicOutputSize = 32000;

// The text of (language, type, number): nullopt for an unknown type, an
// empty view when the entry or its text lies outside the items.
std::optional<ByteView> locate_text(int language, int type, int number, ByteView panel1, ByteView panel2) {
    if (type < 1 || type > kStringTypeCount) return std::nullopt;
    if (panel2.size() < sizeof(Panel2Header)) return ByteView();
    const auto& header = record_at<Panel2Header>(panel2.data());

    int64_t language_offset = 0;
    if (language >= 0 && language < header.language_count.get()) {
        language_offset = int64_t{language} * int64_t{sizeof(StringEntry)} * header.strings_per_language.get();
    }
    const int64_t table = header.string_tables[type - 1].get();
    const int64_t n = type == kStringWindowTitle ? 1 : number;
    // A table offset of 0 would point at the header itself: no such table.
    if (table <= 0 || n < 1) return ByteView();
    const int64_t entry_at = table + language_offset + (n - 1) * int64_t{sizeof(StringEntry)};
    if (entry_at < 0 || entry_at + int64_t{sizeof(StringEntry)} > static_cast<int64_t>(panel2.size())) {
        return ByteView();
    }
    const auto& entry = record_at<StringEntry>(panel2.data() + entry_at);
    const int64_t length = entry.length.get();
    const int64_t start = int64_t{header.text_position.get()} - 1 + entry.offset.get();
    if (length <= 0 || start < 0 || start >= static_cast<int64_t>(panel1.size())) return ByteView();
    const int64_t available = static_cast<int64_t>(panel1.size()) - start;
    return panel1.subspan(static_cast<size_t>(start), static_cast<size_t>(std::min(length, available)));
}

}  // namespace

TraceControlRecord& util_trace_record() {
    static TraceControlRecord record = [] {
        TraceControlRecord r;
        trace::init_control_record(r, "QV_UTIL", "066");
        return r;
    }();
    return record;
}

FetchResult fetch_string(int language, int type, int number, MutableBytes out, ByteView panel1, ByteView panel2) {
    const std::optional<ByteView> text = locate_text(language, type, number, panel1, panel2);
    if (!text) return {};
    if (out.empty()) return {true, 0, false};
    if (text->size() < out.size()) {
        if (!text->empty()) std::memcpy(out.data(), text->data(), text->size());
        out[text->size()] = 0;
        return {true, text->size(), true};
    }
    std::memcpy(out.data(), text->data(), out.size());
    return {true, out.size(), false};
}

std::string panel_string(int language, int type, int number, ByteView panel1, ByteView panel2) {
    const std::optional<ByteView> text = locate_text(language, type, number, panel1, panel2);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text->data()), text->size());
}

void measure_text(std::string_view text, TextExtentRecord& extent) {
    const qvplat::FontModel& font = qvplat::FontModel::default_gui();
    const qvplat::FontTextMetrics& metrics = font.metrics();
    extent.ave_char_width.set(metrics.ave_char_width);
    extent.char_height.set(metrics.height);
    const qvplat::TextSize size = font.text_extent(text);
    // A font without a usable base unit or height gives 0 dialog units.
    extent.width.set(qvplat::pixels_to_dialog_units_x(size.cx, font.horizontal_base_unit()));
    extent.height.set(qvplat::pixels_to_dialog_units_y(size.cy, metrics.height));
}

}  // namespace qv::panel

using namespace qv::panel;

// QV_GETSTRING (item 1: request, item 2: output area, item 3: Panel-1,
// item 4: the converted Panel-2). The output area is the caller's item as the
// COBOL program declared it, else the classic 32,000 bytes; Panel-1 and
// Panel-2 likewise, else the lengths the definition's header gives. An item
// missing (fewer than four from a COBOL caller, or omitted) gives 24.
extern "C" QV_EXPORT int QV_GETSTRING(void* request, void* output, void* panel1, void* panel2) {
    qv::TraceControlRecord& record = util_trace_record();
    if (record.first_call.bytes[0] == 'Y') qv::trace::register_program(record);
    request = qv::passed_item(1, request);
    output = qv::passed_item(2, output);
    panel1 = qv::passed_item(3, panel1);
    panel2 = qv::passed_item(4, panel2);
    if (request == nullptr || output == nullptr || panel1 == nullptr || panel2 == nullptr) {
        return static_cast<int>(DefStatus::kMalformed);
    }
    if (qv::size_or(qv::cobol_item_size(1, request), sizeof(StringRequest)) < sizeof(StringRequest)) {
        return static_cast<int>(DefStatus::kAreaTooSmall);
    }
    const auto& req = qv::record_at<StringRequest>(request);
    auto* p2 = static_cast<const unsigned char*>(panel2);
    size_t p2_size = qv::cobol_item_size(4, panel2);
    if (p2_size == 0) p2_size = std::max<size_t>(total_length(ByteView(p2, 6)), sizeof(Panel2Header));
    size_t p1_size = qv::cobol_item_size(3, panel1);
    if (p1_size == 0) {
        const int32_t declared = qv::record_at<Panel2Header>(p2).panel1_length.get();
        p1_size = declared > 0 ? static_cast<size_t>(declared) : kMaxDefinitionLength;
    }
    const size_t out_size = qv::size_or(qv::cobol_item_size(2, output), kClassicOutputSize);
    fetch_string(req.language.get(), req.type.get(), req.number.get(),
                 MutableBytes(static_cast<unsigned char*>(output), out_size),
                 ByteView(static_cast<const unsigned char*>(panel1), p1_size), ByteView(p2, p2_size));
    return 0;
}

// QK_GETSTRINGEXTENT (item 1: window, item 2: NUL-terminated text, item 3:
// text extent record); 24 when a COBOL caller passed fewer than three. Every device context of the platform selects the
// default GUI font, so the window does not change the result.
extern "C" QV_EXPORT int QK_GETSTRINGEXTENT(void* window, void* text, void* extent) {
    (void)window;
    text = qv::passed_item(2, text);
    extent = qv::passed_item(3, extent);
    if (text == nullptr || extent == nullptr) return static_cast<int>(DefStatus::kMalformed);
    if (qv::size_or(qv::cobol_item_size(3, extent), sizeof(TextExtentRecord)) < sizeof(TextExtentRecord)) {
        return static_cast<int>(DefStatus::kAreaTooSmall);
    }
    const char* chars = static_cast<const char*>(text);
    const size_t text_size = qv::cobol_item_size(2, text);
    size_t length;
    if (text_size > 0) {
        const void* nul = std::memchr(chars, 0, text_size);
        length = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - chars) : text_size;
    } else {
        length = std::strlen(chars);
    }
    measure_text(std::string_view(chars, length), qv::record_at<TextExtentRecord>(extent));
    return 0;
}
