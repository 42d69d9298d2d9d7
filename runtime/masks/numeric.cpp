// Numeric edit masks (kinds binary 0 to 18, the number of decimal places):
// a stored display number with its sign in the last digit shown with a
// decimal point, grouping, sign, currency and zero suppression, and typed
// text turned back into that stored form.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "runtime/masks/mask_family.h"

namespace qv::masks {

namespace {

using namespace numeric_option;

constexpr size_t kDigits = 18;
constexpr size_t kIntegerText = 23;
constexpr size_t kMaxSign = 16;
constexpr unsigned char kMaxPoolLength = 22;

using MaskBytes = NumericMaskBytes;

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

std::string_view locale_string(const Text<16>& field) { return field.view(); }

// A sign or currency byte: 0 the locale's string, 1 to 22 the next that many
// pool bytes (a longer string shows its first 16, and the pool steps by the
// whole length so that the next string stays aligned), else the byte itself.
// `extent` grows to the end of the pool bytes read.
std::string_view choose(const MaskBytes& m, size_t at, std::string_view from_locale, size_t& pool_cursor,
                        size_t& extent) {
    const unsigned char byte = m[at];
    if (byte == 0) return from_locale;
    if (byte <= kMaxPoolLength) {
        const size_t start = offsetof(NumericMask, string_pool) + pool_cursor;
        pool_cursor += byte;
        const size_t shown = std::min<size_t>(byte, kMaxSign);
        extent = std::max(extent, start + shown);
        return {reinterpret_cast<const char*>(m) + start, shown};
    }
    return {reinterpret_cast<const char*>(m) + at, 1};
}

std::string_view until_nul(std::string_view v) { return v.substr(0, std::min(v.find('\0'), v.size())); }

// A small output buffer for the display text (never longer than ~120 characters).
class Display {
public:
    void add(std::string_view piece) {
        piece = until_nul(piece);
        const size_t n = std::min(piece.size(), sizeof text_ - size_);
        if (n > 0) std::memcpy(text_ + size_, piece.data(), n);  // an empty piece may have no storage
        size_ += n;
    }
    void add(char c) {
        if (c != '\0' && size_ < sizeof text_) text_[size_++] = c;
    }
    std::string_view view() const { return {text_, size_}; }

private:
    char text_[192];
    size_t size_ = 0;
};

enum class Sign { None, Negative, Positive };

bool in_range(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

[[gnu::always_inline]] inline NumericPlan make_plan(const MaskBytes& m, const LocaleBlock& locale) {
    NumericPlan plan;
    plan.options = static_cast<uint16_t>((m[0] << 8) | m[1]);
    plan.native_options = static_cast<uint16_t>(m[0] | (m[1] << 8));
    plan.leading_zeros = m[4];
    plan.percent = m[7] == '%';
    plan.point = m[2] != 0 ? static_cast<char>(m[2]) : locale.decimal_point.bytes[0];
    if (m[3] == 0) plan.thousands = locale.thousands_separator.bytes[0];
    else if (m[3] != 1) plan.thousands = static_cast<char>(m[3]);
    size_t cursor = 0;
    size_t& extent = plan.mask_extent;
    plan.positive = choose(m, 5, locale_string(locale.positive_sign), cursor, extent);
    plan.negative = choose(m, 6, locale_string(locale.negative_sign), cursor, extent);
    plan.currency = choose(m, 7, locale_string(locale.currency_symbol), cursor, extent);
    if (m[6] >= 1 && m[6] <= kMaxPoolLength) plan.negative_length = std::min<size_t>(m[6], kMaxSign);
    return plan;
}

}  // namespace

NumericPlan plan_numeric(const MaskBytes& m, const LocaleBlock& locale) { return make_plan(m, locale); }

namespace {

// The format and the parse with a plan, inlined into the typed calls (plan
// made in place) and the prepared ones alike. A prepared call runs only
// while the module writes no lines, so it leaves out the input line's level
// test (kMayTrace false).
template <bool kMayTrace>
[[gnu::always_inline]] inline void show_number(const MaskCall& call, const NumericPlan& plan) {
    const uint16_t options = plan.options;
    const auto has = [options](uint16_t option) { return (options & option) != 0; };
    const int length = call.length;
    const int decimals = std::min(call.kind, length);
    const int integers = length - decimals;
    if constexpr (kMayTrace) trace_numeric_input(call, decimals, plan.native_options);

    // Normalise: the field's last 18 characters at most, right-aligned in 18
    // digit positions, the sign taken from the last one.
    char digits[kDigits];
    std::memset(digits, '0', kDigits);
    const size_t taken = std::min<size_t>(static_cast<size_t>(length), kDigits);
    std::memcpy(digits + kDigits - taken, call.area.data() + length - taken, taken);
    const auto last = static_cast<unsigned char>(digits[kDigits - 1]);
    const SignRanges& s = call.signs;
    Sign sign = Sign::None;
    bool zero = false;
    if (in_range(last, s.negative_zero, s.negative_nine)) {
        const int digit = last - s.negative_zero;
        digits[kDigits - 1] = digit <= 9 ? static_cast<char>('0' + digit) : 'X';
        sign = Sign::Negative;
    } else if (in_range(last, s.positive_zero, s.positive_nine)) {
        const int digit = last - s.positive_zero;
        digits[kDigits - 1] = digit <= 9 ? static_cast<char>('0' + digit) : 'X';
        sign = Sign::Positive;
    } else if (!is_digit(last)) {
        zero = true;
    }
    if (!zero) zero = !std::all_of(digits, digits + kDigits, [](char c) { return is_digit(c); });
    if (zero) {
        std::memset(digits, '0', kDigits);
        if (sign == Sign::Negative) sign = Sign::None;
    }

    // Split: the integer digits right-aligned in 18 positions, the decimals.
    char integer[kDigits];
    std::memset(integer, '0', kDigits);
    std::memcpy(integer + decimals, digits, kDigits - static_cast<size_t>(decimals));
    const std::string_view fraction(digits + kDigits - decimals, static_cast<size_t>(decimals));
    const bool integer_zero = std::all_of(integer, integer + kDigits, [](char c) { return c == '0'; });
    const bool fraction_zero = std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    if (has(kBlankWhenZero) && integer_zero && fraction_zero) {
        call.show({});
        return;
    }

    // Sign and currency pieces.
    std::string_view lead_sign, trail_sign, lead_currency, trail_currency;
    char space_before = 0, space_after = 0;
    auto place_sign = [&](std::string_view text) {
        if (has(kSignTrailing)) {
            trail_sign = text;
            if (has(kSignSpace)) space_after = ' ';
        } else {
            lead_sign = text;
            if (has(kSignSpace)) space_before = ' ';
        }
    };
    if (sign == Sign::Negative && !has(kUnsigned)) {
        if (has(kNegativeParens)) {
            lead_sign = "(";
            trail_sign = ")";
        } else {
            place_sign(plan.negative);
        }
    } else if (sign == Sign::Positive && has(kShowPlus)) {
        place_sign(plan.positive);
    }
    if (has(kShowCurrency)) {
        if (has(kCurrencyTrailing) || plan.percent) {
            trail_currency = plan.currency;
            if (has(kCurrencySpace)) space_after = ' ';
        } else {
            lead_currency = plan.currency;
            if (has(kCurrencySpace)) space_before = ' ';
        }
    }

    // Integer text: 18 digits in six groups of three, or five "0" and the digits.
    char text[kIntegerText];
    const char separator = plan.thousands;
    if (separator != '\0') {
        for (size_t k = 0, at = 0; k < kDigits; ++k) {
            if (k > 0 && k % 3 == 0) text[at++] = separator;
            text[at++] = integer[k];
        }
    } else {
        std::memset(text, '0', 5);
        std::memcpy(text + 5, integer, kDigits);
    }
    size_t first_significant = 0;
    while (first_significant < kIntegerText && (text[first_significant] == '0' || text[first_significant] == separator))
        ++first_significant;
    const auto integer_width = [&] {
        if (integers <= 0) return size_t{0};
        const auto i = static_cast<size_t>(integers);
        return std::min(kIntegerText, separator != '\0' ? i + (i - 1) / 3 : i);
    };
    std::string_view integer_text;
    const unsigned char mode = plan.leading_zeros;
    if (mode == 0 || mode == 1) {
        if (integer_zero) integer_text = mode == 0 ? "0" : "";
        else integer_text = std::string_view(text + first_significant, kIntegerText - first_significant);
    } else {
        if (mode != 2) std::memset(text, static_cast<char>(mode), first_significant);
        const size_t keep = integer_width();
        integer_text = std::string_view(text + kIntegerText - keep, keep);
    }

    // Fraction text, grouped and trimmed as the options say.
    char fraction_text[kDigits + kDigits / 3];
    size_t fraction_size = 0;
    const bool group = has(kGroupFraction) && separator != '\0';
    for (size_t k = 0; k < fraction.size(); ++k) {
        fraction_text[fraction_size++] = fraction[k];
        if (group && k % 3 == 2) fraction_text[fraction_size++] = separator;
    }
    if (has(kGroupFraction) || has(kTrimZeros)) {
        while (fraction_size > 0) {
            const char c = fraction_text[fraction_size - 1];
            if ((group && c == separator) || (has(kTrimZeros) && c == '0')) --fraction_size;
            else break;
        }
    }

    Display out;
    if (has(kCurrencyOutside)) {
        out.add(lead_currency);
        out.add(lead_sign);
    } else {
        out.add(lead_sign);
        out.add(lead_currency);
    }
    out.add(space_before);
    out.add(integer_text);
    if (decimals > 0) out.add(plan.point);
    out.add(std::string_view(fraction_text, fraction_size));
    out.add(space_after);
    if (has(kCurrencyOutside)) {
        out.add(trail_currency);
        out.add(trail_sign);
    } else {
        out.add(trail_sign);
        out.add(trail_currency);
    }
    call.show(out.view());
}

[[gnu::always_inline]] inline int read_number(const MaskCall& call, const NumericPlan& plan) {
    const uint16_t options = plan.options;
    const auto has = [options](uint16_t option) { return (options & option) != 0; };

    // The typed text in a work area, every negative sign made a "-".
    char work[kWorkArea];
    const std::string_view typed = call.typed();
    const size_t size = typed.size();
    std::memcpy(work, typed.data(), size);
    const std::string_view negative = plan.negative.substr(0, plan.negative_length);
    if (!negative.empty()) {
        for (size_t k = 0; k + negative.size() <= size;) {
            if (std::memcmp(work + k, negative.data(), negative.size()) == 0) {
                work[k] = '-';
                std::memset(work + k + 1, ' ', negative.size() - 1);
                k += negative.size();
            } else {
                ++k;
            }
        }
    }

    const int length = call.length;
    std::memset(call.area.data(), '0', static_cast<size_t>(length));
    call.area[static_cast<size_t>(length)] = '\0';

    // Scan the work text: digits, the decimal point, a leading sign.
    char digits[kWorkArea];
    size_t digit_count = 0, integer_digits = 0;
    bool point_seen = false, significant = false, negative_value = false;
    for (size_t k = 0; k < size; ++k) {
        const char c = work[k];
        if (!point_seen && c == plan.point) {
            point_seen = true;
        } else if (is_digit(static_cast<unsigned char>(c))) {
            digits[digit_count++] = c;
            if (!point_seen) ++integer_digits;
            if (c != '0') significant = true;
        } else if ((c == '-' || c == '(') && !significant && !point_seen) {
            negative_value = true;
        }
    }
    // A trailing sign: "-" or ")" after the last digit or decimal point.
    if (significant && !negative_value) {
        for (size_t k = size; k-- > 0;) {
            const char c = work[k];
            if (is_digit(static_cast<unsigned char>(c)) || c == plan.point) break;
            if (c == '-' || c == ')') {
                negative_value = true;
                break;
            }
        }
    }

    int decimals = call.kind;
    if (decimals > length) {
        show_invalid_definition_box();
        decimals = length;
    }
    // The digits go from position `start` (1-based) on: the last at the
    // field's end with IMPLIED-POINT and no typed point, else the typed
    // point on the field's implied one.
    const long start = has(kImpliedPoint) && !point_seen
                           ? long{length} - static_cast<long>(digit_count) + 1
                           : long{length - decimals} - static_cast<long>(integer_digits) + 1;
    int result = kDone;
    for (size_t k = 0; k < digit_count; ++k) {
        const long position = start + static_cast<long>(k);
        // A leading zero that finds no position loses nothing ("0.50" into a field of decimals only).
        if (position < 1) result = digits[k] != '0' ? kDigitsDropped : result;
        else if (position <= length) call.area[static_cast<size_t>(position - 1)] = digits[k];
    }

    const bool stored_unsigned = has(kUnsigned) && !has(kShowPlus);
    if (!stored_unsigned) {
        char& last = call.area[static_cast<size_t>(length - 1)];
        const int digit = last - '0';
        const unsigned char zero = negative_value ? call.signs.negative_zero : call.signs.positive_zero;
        last = static_cast<char>(static_cast<unsigned char>(zero + digit));
    } else if (negative_value && significant) {
        // The field cannot keep the typed minus: the caller warns the user.
        result = kDigitsDropped;
    }
    return result;
}

}  // namespace

void format_numeric(const MaskCall& call) {
    MaskBytes m;
    call.read_mask(m);
    show_number<true>(call, make_plan(m, call.locale));
}

int parse_numeric(const MaskCall& call) {
    MaskBytes m;
    call.read_mask(m);
    return read_number(call, make_plan(m, call.locale));
}

void format_numeric_untraced(const MaskCall& call, const NumericPlan& plan) { show_number<false>(call, plan); }
int parse_numeric(const MaskCall& call, const NumericPlan& plan) { return read_number(call, plan); }

}  // namespace qv::masks
