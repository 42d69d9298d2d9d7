// What the mask families (numeric.cpp, template.cpp, date_time.cpp) share
// with the module (mask_module.cpp): one call's working view of its items,
// and the module services a family uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "qvplat/utf8.h"
#include "runtime/common/mask_records.h"
#include "runtime/common/trace_records.h"
#include "runtime/masks/masks.h"

namespace qv::masks {

// The latched sign ranges: the characters that stand for the digits 0 and 9
// in the last position of a negative and of a positive value.
struct SignRanges {
    unsigned char negative_zero = 0, negative_nine = 0;
    unsigned char positive_zero = 0, positive_nine = 0;
};

struct MaskCall {
    std::span<char> area;         // the caller's text area; length + 1 bytes fit
    int length = 0;               // L, 1 or more
    int kind = 0;
    LocaleBlock locale;           // the caller's block, NUL beyond what it gave
    std::span<const unsigned char> mask;  // the caller's mask record bytes
    SignRanges signs;
    TraceControlRecord* trace = nullptr;  // the module's record, item 1 of the wrappers it calls

    // The field's first L characters.
    std::string_view field() const { return {area.data(), static_cast<size_t>(length)}; }
    // The typed text: up to its first NUL, at most the work area, never past the area.
    std::string_view typed() const {
        size_t limit = std::min(area.size(), kWorkArea);
        return {area.data(), ::strnlen(area.data(), limit)};
    }
    // The display text, cut to what the area and the display limit allow, and its NUL.
    // The display text and its NUL; a display that does not fit is cut
    // between two characters, never inside one.
    void show(std::string_view display) const {
        size_t n = qvplat::utf8::whole_prefix(display, std::min({display.size(), area.size() - 1, kMaxDisplay}));
        if (n > 0) std::memcpy(area.data(), display.data(), n);
        area[n] = '\0';
    }
    // The first `n` bytes of the mask record, NUL beyond what the caller gave.
    template <size_t N>
    void read_mask(unsigned char (&out)[N]) const {
        size_t have = std::min(N, mask.size());
        if (have > 0) std::memcpy(out, mask.data(), have);
        std::memset(out + have, 0, N - have);
    }
};

// What a numeric mask record and the locale block make of a call: the
// options and the characters, worked out once per definition. The strings
// are views into the mask bytes and the locale block the plan was made from.
struct NumericPlan {
    uint16_t options = 0;          // the option bits, option 1 the most significant
    uint16_t native_options = 0;   // the two option bytes as the trace line shows them
    unsigned char leading_zeros = 0;
    bool percent = false;          // the currency byte is "%": it follows the number
    char point = 0;
    char thousands = 0;            // 0: no grouping
    std::string_view positive;     // raw: up to 16 bytes, may hold NULs
    std::string_view negative;
    std::string_view currency;
    size_t negative_length = 1;    // how much of the negative sign the parse replaces
    size_t mask_extent = 8;        // how many bytes of the mask record the plan was made from
};

// Module services (mask_module.cpp).
// The numeric format's line "Input     (String/Length/Dec/Mask)".
void trace_numeric_input(const MaskCall& call, int decimals, uint16_t native_options);
// The date parse's line "Masker Fail (LocaleData)".
void trace_locale_failure(const MaskCall& call);
// The invalid-definition box, through the Windows function service.
void show_invalid_definition_box();

// The families.
void format_numeric(const MaskCall& call);
int parse_numeric(const MaskCall& call);
// The numeric family with the plan made beforehand from the mask record's
// first bytes and a locale block, which must outlive it.
using NumericMaskBytes = unsigned char[NumericMask::kReadSize];
NumericPlan plan_numeric(const NumericMaskBytes& m, const LocaleBlock& locale);
// The format for a module that writes no trace lines at present (the
// caller has tested the level): no input line.
void format_numeric_untraced(const MaskCall& call, const NumericPlan& plan);
int parse_numeric(const MaskCall& call, const NumericPlan& plan);
void format_template(const MaskCall& call);
int parse_template(const MaskCall& call);
void format_date(const MaskCall& call);
int parse_date(const MaskCall& call);
void format_time(const MaskCall& call);
int parse_time(const MaskCall& call);

}  // namespace qv::masks
