// SUM counters kept in native binary words. A counter that the generated
// program alone names and updates (no data-name of its own, an integer of at
// most 17 digits, no dimensions, no ROUNDED, no size overflow indicator of
// its own, a size error action) whose every operand is known to hold at most
// 18 integer digits, and whose word holds its largest total plus the largest
// operand (so that no addition wraps back into the picture's bounds), is
// declared COMP-5, which cobc adds into with machine arithmetic instead of
// decimal arithmetic. cobc tests a COMP-5
// item's size error against its bytes, not its picture, so every addition
// into such a counter is written as a save, the addition and a test of the
// picture's bounds that puts the saved value back and runs the size error
// action: the same totals and the same size errors as the truncating binary
// usage of the other counters.
#pragma once

#include <algorithm>
#include <string>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/common/report_tables.h"

namespace ybrw {

inline constexpr int16_t kNativeCounterDigits = 17;

// The most digits of a binary counter (cobc refuses a wider binary item) and
// of any counter (cobc's widest numeric item). A counter keeps every decimal
// place of its operands and the integer places its picture shows; one of
// more digits than a binary item holds is declared packed decimal.
inline constexpr int16_t kMostBinaryDigits = 18;
inline constexpr int16_t kMostCounterDigits = 38;

inline bool decimal_counter(const SumRecord& s) {
    return s.integer_digits.get() + s.decimal_digits.get() > kMostBinaryDigits;
}

// The bytes of a packed decimal item of `digit_count` digits.
inline int packed_bytes(int digit_count) { return digit_count / 2 + 1; }

// The bytes cobc gives a binary item of `digit_count` digits (COMP-5 and
// BINARY alike): 1-2, 3-4, 5-9 and 10-18 digits take 1, 2, 4 and 8 bytes.
inline int binary_bytes(int digit_count) {
    if (digit_count <= 2) return 1;
    if (digit_count <= 4) return 2;
    if (digit_count <= 9) return 4;
    return 8;
}

// True when a word of `counter_digits` digits holds the largest total of
// that many digits plus the largest operand of `operand_digits` digits (at
// most 18 each), of either sign.
inline bool addition_fits_word(int counter_digits, int operand_digits) {
    auto largest = [](int digits) {
        unsigned long long value = 1;
        for (int k = 0; k < digits; ++k) value *= 10;
        return value - 1;
    };
    const int bits = binary_bytes(counter_digits) * 8;
    const unsigned long long word_limit = (1ULL << (bits - 1)) - 1;
    return largest(counter_digits) + largest(operand_digits) <= word_limit;
}

// True when the generated program's words are COMP-5 (no switch S).
inline bool native_words(const PhaseStateBlock& state) { return state.switch_s != '1'; }

inline bool native_counter(const SumRecord& s, const PhaseStateBlock& state) {
    return native_words(state) && s.counter_name.get() == 0 && s.decimal_digits.get() == 0 &&
           s.integer_digits.get() > 0 && s.integer_digits.get() <= kNativeCounterDigits &&
           s.dimension_count.get() == 0 && s.extra_dimension_size.get() == 0 && s.rounded == '0' &&
           s.overflow_kind == '0' && s.wide_operand != '1' &&
           addition_fits_word(s.integer_digits.get(), std::max(s.integer_digits.get(), s.operand_digits.get())) &&
           (s.size_error_option == '1' || s.size_error_option == '2');
}

// The save word of a native counter of `digits` digits: one per size, so that
// cobc copies it with a plain move of bytes.
inline std::string native_save_word(int16_t digits) { return "%USV" + std::to_string(digits); }

}  // namespace ybrw
