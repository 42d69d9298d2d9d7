// The module QV_MASK: the entries QV_MASK, QV_DEMASK and QV_MASK_INIT, the
// module's settings (per calling thread), its trace lines and the dispatch
// to the mask families.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/common/api_control_block.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/masks/mask_family.h"
#include "runtime/masks/masks.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/service.h"

namespace qv::masks {

namespace {

constexpr int16_t kMessageBoxFunction = 80;

struct ModuleState {
    TraceControlRecord record;
    TraceLine line;
    bool registered = false;
    bool settings_pending = true;
    SignRanges signs;
    bool value_traced = true;  // the running call's flag
};

ModuleState fresh_state() {
    ModuleState fresh;
    trace::init_control_record(fresh.record, "QV_MASK", "233");
    fresh.line.blank();
    return fresh;
}

ModuleState& state() {
    thread_local ModuleState s = fresh_state();
    return s;
}

bool traces(const ModuleState& s) {
    const char level = s.record.level.bytes[0];
    return level >= '1' && level <= '9';
}

// Starts a line: the trace text and, in value field 1, the first 20
// characters of `shown` up to a NUL (or the note for a value kept out of the log).
void start_line(ModuleState& s, std::string_view text, std::string_view shown) {
    s.line.blank();
    trace::set_text(s.line, text);
    if (s.value_traced) trace::set_value_text(s.line, 1, shown.substr(0, std::min(shown.find('\0'), size_t{20})));
    else trace::set_value_text(s.line, 1, "<data not logged>");
}

void write(ModuleState& s) {
    std::memcpy(s.line.tail.bytes, s.record.tail(), TraceControlRecord::kTailSize);
    s.line.called.set(s.record.program.view());
    trace::write_line(s.line);
}

// A line with the field text and up to three numbers in value fields 2 to 4.
void trace_line(ModuleState& s, std::string_view text, std::string_view field, std::initializer_list<int32_t> values) {
    if (!traces(s)) return;
    start_line(s, text, field);
    int k = 2;
    for (int32_t v : values) trace::set_value(s.line, k++, v);
    write(s);
}

std::string_view text_of(std::span<const char> area) {
    return {area.data(), std::min(area.size(), size_t{20})};
}

// The caller's items and the module's sign characters and trace record for
// one call of the numeric, date and text routines.
void take_items(MaskCall& call, const MaskItems& items, ModuleState& s) {
    call.area = items.text;
    call.length = items.length;
    call.kind = items.kind;
    call.mask = items.mask;
    call.signs = s.signs;
    call.trace = &s.record;
}

// Runs one call of QV_MASK or QV_DEMASK.
int run(const MaskItems& items, bool formatting) {
    ModuleState& s = state();
    if (!s.registered) {
        trace::register_program(s.record);
        s.registered = true;
    }
    s.value_traced = items.value_traced;
    trace_line(s, formatting ? "Masker OutBound (FldLng)" : "Masker InBound (FldLng)", text_of(items.text),
               {items.length});

    MaskCall call;
    std::memset(&call.locale, 0, sizeof call.locale);
    if (!items.locale.empty())
        std::memcpy(&call.locale, items.locale.data(), std::min(items.locale.size(), sizeof call.locale));
    if (s.settings_pending) {
        const Text<6>& chars = call.locale.sign_characters;
        s.signs = {static_cast<unsigned char>(chars.bytes[LocaleBlock::kNegativeZero]),
                   static_cast<unsigned char>(chars.bytes[LocaleBlock::kNegativeNine]),
                   static_cast<unsigned char>(chars.bytes[LocaleBlock::kPositiveZero]),
                   static_cast<unsigned char>(chars.bytes[LocaleBlock::kPositiveNine])};
        s.settings_pending = false;
    }

    int result = kDone;
    // The value and its NUL must fit the caller's area; a length that does not
    // is no length: the text stays as it is, QV_DEMASK gives 8 and QV_MASK 0.
    if (items.length <= 0 || static_cast<size_t>(items.length) >= items.text.size()) {
        trace_line(s, formatting ? "MASK called with zero length !!" : "DEMASK Called with zero lenght !!",
                   text_of(items.text), {items.length});
        if (!formatting) result = kZeroLength;
    } else {
        take_items(call, items, s);
        const uint8_t kind = items.kind;
        if (kind <= 18) {
            if (formatting) format_numeric(call);
            else result = parse_numeric(call);
        } else if (kind == 'N' || kind == 'D') {
            if (formatting) format_date(call);
            else result = parse_date(call);
        } else if (kind == 'U') {
            if (formatting) format_time(call);
            else result = parse_time(call);
        } else if (kind == 'A' || kind == 'B' || kind == 'C' || kind == '9' || kind == 'S') {
            if (formatting) format_template(call);
            else result = parse_template(call);
        }
    }
    trace_line(s, "Masker Result (Rc,FldLng)", text_of(items.text), {result, items.length});
    return result;
}

// Whether a prepared call may skip the module's entry steps: they would
// write no trace line and change no setting, and the family is numeric.
bool prepared_path_open(const ModuleState& s, const MaskItems& items) {
    return s.registered && !s.settings_pending && !traces(s) && items.kind <= 18 && items.length > 0 &&
           static_cast<size_t>(items.length) < items.text.size();
}

// Whether the first `extent` bytes of `given` (NUL beyond its end) are the `kept` ones.
bool same_prefix(const unsigned char* kept, std::span<const unsigned char> given, size_t extent) {
    const size_t n = std::min(given.size(), extent);
    if (n > 0 && std::memcmp(kept, given.data(), n) != 0) return false;
    return std::all_of(kept + n, kept + extent, [](unsigned char b) { return b == 0; });
}

// The same for the usual cases at a fixed size, compared inline: a mask
// record whose plan read its 8 head bytes only, a whole locale block.
bool same_mask(const unsigned char* kept, std::span<const unsigned char> given, size_t extent) {
    constexpr size_t kHead = 8;
    if (extent != kHead || given.size() < kHead) return same_prefix(kept, given, extent);
    uint64_t a, b;
    std::memcpy(&a, kept, kHead);
    std::memcpy(&b, given.data(), kHead);
    return a == b;
}

bool same_locale(const unsigned char* kept, std::span<const unsigned char> given) {
    if (given.size() < sizeof(LocaleBlock)) return same_prefix(kept, given, sizeof(LocaleBlock));
    return std::memcmp(kept, given.data(), sizeof(LocaleBlock)) == 0;
}

// `out` := the first `N` bytes of `given`, NUL beyond its end.
template <size_t N>
void keep(unsigned char (&out)[N], std::span<const unsigned char> given) {
    const size_t n = std::min(given.size(), N);
    if (n > 0) std::memcpy(out, given.data(), n);
    std::memset(out + n, 0, N - n);
}

}  // namespace

struct PreparedMask::Definition {
    bool planned = false;
    NumericMaskBytes mask = {};
    unsigned char locale[sizeof(LocaleBlock)] = {};
    NumericPlan plan;   // its strings are views into `mask` and `locale`

    // Fills `call` for `items`, planning again when the mask bytes the plan
    // was made from or the locale block differ.
    [[gnu::always_inline]] void prepare(MaskCall& call, const MaskItems& items, ModuleState& s) {
        if (!planned || !same_mask(mask, items.mask, plan.mask_extent) || !same_locale(locale, items.locale)) {
            keep(mask, items.mask);
            keep(locale, items.locale);
            plan = plan_numeric(mask, *reinterpret_cast<const LocaleBlock*>(locale));
            planned = true;
        }
        take_items(call, items, s);
    }
};

PreparedMask::PreparedMask() = default;
PreparedMask::~PreparedMask() = default;
PreparedMask::PreparedMask(PreparedMask&&) noexcept = default;
PreparedMask& PreparedMask::operator=(PreparedMask&&) noexcept = default;

int PreparedMask::format(const MaskItems& items) {
    ModuleState& s = state();
    if (!prepared_path_open(s, items)) return run(items, true);
    if (!definition_) definition_ = std::make_unique<Definition>();
    MaskCall call;
    definition_->prepare(call, items, s);
    format_numeric_untraced(call, definition_->plan);
    return kDone;
}

int PreparedMask::parse(const MaskItems& items) {
    ModuleState& s = state();
    if (!prepared_path_open(s, items)) return run(items, false);
    if (!definition_) definition_ = std::make_unique<Definition>();
    MaskCall call;
    definition_->prepare(call, items, s);
    return parse_numeric(call, definition_->plan);
}

void trace_numeric_input(const MaskCall& call, int decimals, uint16_t native_options) {
    ModuleState& s = state();
    if (!traces(s)) return;
    start_line(s, "Input     (String/Length/Dec/Mask)", text_of(call.area));
    trace::set_value(s.line, 2, call.length);
    trace::set_value(s.line, 3, decimals);
    char options[8];
    std::snprintf(options, sizeof options, "%04X", native_options);
    trace::set_value_text(s.line, 4, options);
    write(s);
}

void trace_locale_failure(const MaskCall& call) {
    ModuleState& s = state();
    if (!traces(s)) return;
    const auto* block = reinterpret_cast<const char*>(&call.locale);
    const std::string_view head(block, ::strnlen(block, 20));
    s.line.blank();
    trace::set_text(s.line, "Masker Fail (LocaleData)");
    trace::set_value_text(s.line, 1, head);
    trace::set_flag(s.line, 1, 'H');
    write(s);
}

void show_invalid_definition_box() {
    MessageBoxRecord box;
    std::memset(&box, 0, sizeof box);
    box.caption.set("Tavolin (QV_MASK) version 233");
    box.line1.set("The definition for the current field is invalid; please");
    box.line2.set(" examine it in the panel editor.  Data in this");
    box.line3.set("field may be incorrect or invalid!");
    box.line4.fill('\0');
    box.buttons.set(0);
    box.icon.set(1);
    box.default_button.set(0);
    box.modality.set(0);
    box.owner.set(0);
    ApiControlBlock block;
    std::memset(&block, 0, sizeof block);
    block.function_code.set(kMessageBoxFunction);
    qv::entry::QX_WINAPI(&block, &box, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int format(const MaskItems& items) { return run(items, true); }
int parse(const MaskItems& items) { return run(items, false); }
void reset_settings() { state().settings_pending = true; }
void reset_thread_state_for_testing() { state() = fresh_state(); }

}  // namespace qv::masks

namespace {

constexpr size_t kTextItem = 5000;

// The five items of a COBOL (or C) caller as spans: each item's size as the
// COBOL program declared it, else its full record size.
qv::masks::MaskItems caller_items(void* text, void* kind, void* length, void* locale, void* mask) {
    qv::masks::MaskItems items;
    if (text != nullptr)
        items.text = {static_cast<char*>(text), qv::size_or(qv::cobol_item_size(1, text), kTextItem)};
    if (kind != nullptr) items.kind = *static_cast<const uint8_t*>(kind);
    if (length != nullptr) {
        // A one-byte length item holds only its low byte.
        const size_t size = qv::size_or(qv::cobol_item_size(3, length), sizeof(int16_t));
        unsigned char bytes[2] = {};
        std::memcpy(bytes, length, std::min(size, sizeof bytes));
        std::memcpy(&items.length, bytes, sizeof bytes);
    }
    if (locale != nullptr)
        items.locale = {static_cast<const unsigned char*>(locale),
                        qv::size_or(qv::cobol_item_size(4, locale), sizeof(qv::LocaleBlock))};
    if (mask != nullptr)
        items.mask = {static_cast<const unsigned char*>(mask),
                      qv::size_or(qv::cobol_item_size(5, mask), qv::kMaskRecordSize)};
    return items;
}

}  // namespace

extern "C" QV_EXPORT int QV_MASK(void* text, void* kind, void* length, void* locale, void* mask) {
    qv::require_item_count("QV_MASK", 5);
    return qv::masks::format(caller_items(text, kind, length, locale, mask));
}

extern "C" QV_EXPORT int QV_DEMASK(void* text, void* kind, void* length, void* locale, void* mask) {
    qv::require_item_count("QV_DEMASK", 5);
    return qv::masks::parse(caller_items(text, kind, length, locale, mask));
}

extern "C" QV_EXPORT int QV_MASK_INIT() {
    qv::masks::reset_settings();
    return 0;
}
