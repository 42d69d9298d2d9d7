// Property: for random valid stored values of every kind and option set,
// parsing the formatted text gives the stored value back. Left out, because
// the display cannot carry the value by design:
//   - numeric UNSIGNED (a negative value shows no sign) and BLANK-WHEN-ZERO
//     on a negative zero (the empty text parses as a positive zero);
//   - template values with spaces under SKIP-LEADING-BLANKS or
//     STOP-AT-BLANKS, and kind "S" with SUPPRESS-LEADING-ZEROS together with
//     OMIT-ZERO-GROUP (both drop zeros, from opposite ends);
//   - LONG-DATE (names of days and months are not parsed), and stored dates
//     that are no dates (all zeros) or four-digit years below 100.
#include "mask_fixture.h"

#include <random>

namespace qvtest {
namespace {

class RoundTrip : public MaskTest {
protected:
    std::mt19937 rng{20261214};
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool coin() { return pick(0, 1) == 1; }

    void expect_round_trip(int kind, int16_t length, const std::string& stored, const MaskRecord& mask,
                           const qv::LocaleBlock& locale = test_locale()) {
        qv::masks::reset_settings();  // the sign ranges of this round's block
        const Outcome shown = format(kind, length, stored, mask, locale);
        const Outcome back = parse(kind, length, shown.text, mask, locale);
        ASSERT_EQ(back.text, stored) << "kind " << kind << " L " << length << " shown \"" << shown.text << "\"";
        ASSERT_EQ(back.rc, 0) << "shown \"" << shown.text << "\"";
    }
};

TEST_F(RoundTrip, Numeric) {
    using namespace qv::numeric_option;
    const uint16_t allowed = kImpliedPoint | kGroupFraction | kShowPlus | kNegativeParens | kSignTrailing |
                             kCurrencyOutside | kSignSpace | kTrimZeros | kCurrencyTrailing | kCurrencySpace |
                             kBlankWhenZero | kShowCurrency;
    for (int round = 0; round < 3000; ++round) {
        const SignFixture signs = coin() ? kCobolSigns : kDistinctSigns;
        const auto length = static_cast<int16_t>(pick(1, 18));
        const int decimals = pick(0, length);
        NumericSpec spec;
        spec.options = static_cast<uint16_t>(pick(0, 0xFFFF) & allowed);
        const bool comma_point = coin();
        spec.point = comma_point ? ',' : 0;
        spec.thousands = static_cast<unsigned char>(comma_point ? (coin() ? '.' : 1) : (coin() ? 0 : 1));
        const unsigned char zero_modes[] = {0, 1, 2, '*', ' '};
        spec.zeros = zero_modes[pick(0, 4)];
        if (coin()) {
            spec.negative = 2;
            spec.pool = "CR";
        }
        if (coin()) {
            spec.currency = 3;
            spec.pool += "EUR";
        } else if (coin()) {
            spec.currency = '%';
        }
        std::string stored;
        for (int k = 0; k < length - 1; ++k) stored += static_cast<char>('0' + pick(0, 9));
        const bool negative = coin();
        stored += static_cast<char>((negative ? signs.negative_zero : signs.positive_zero) + pick(0, 9));
        const bool zero = stored.substr(0, stored.size() - 1).find_first_not_of('0') == std::string::npos &&
                          (stored.back() == signs.negative_zero || stored.back() == signs.positive_zero);
        if (zero && negative && (spec.options & kBlankWhenZero)) continue;
        expect_round_trip(decimals, length, stored, numeric_mask(spec), test_locale(signs));
    }
}

TEST_F(RoundTrip, Templates) {
    using namespace qv::template_option;
    const std::string patterns[] = {"###-##-####", "(###) ###-####", "##/##", "[#####]", "#.#.#", "AB-##"};
    for (int round = 0; round < 2000; ++round) {
        const std::string& pattern = patterns[static_cast<size_t>(pick(0, 5))];
        const char kinds[] = {'A', 'B', 'C', '9', 'S'};
        const char kind = kinds[pick(0, 4)];
        auto options = static_cast<unsigned char>(pick(0, 255) & 0xF0);
        if (kind == 'S' && (options & kSuppressLeadingZeros) && (options & kOmitZeroGroup))
            options &= static_cast<unsigned char>(~kOmitZeroGroup);
        const auto length = static_cast<int16_t>(pick(1, 14));
        std::string stored;
        for (int k = 0; k < length; ++k)
            stored += kind == 'S' ? static_cast<char>('0' + (coin() ? 0 : pick(0, 9)))
                                  : "xyz0123456789QW"[pick(0, 14)];
        expect_round_trip(kind, length, stored, template_mask(options, pattern));
    }
}

TEST_F(RoundTrip, Dates) {
    using namespace qv::datetime_option;
    const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const auto two = [](int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    for (int round = 0; round < 1500; ++round) {
        const bool locale_order = coin();
        qv::LocaleBlock locale = test_locale();
        // The system's short date of en-US is month first: the block says so too.
        locale.date_order.bytes[0] = locale_order ? static_cast<char>('0' + pick(0, 2)) : '0';
        const auto length = static_cast<int16_t>(coin() ? 8 : 6);
        const int year = pick(1900, 2099), month = pick(1, 12), day = pick(1, days_in[month - 1]);
        unsigned char options = 0;
        if (coin()) options |= kYearFirst;
        else if (coin()) options |= kDayFirst;
        if (locale_order) options |= kLocaleOrder;
        if (coin()) options |= kBlankWhenZero;
        const std::string y = length == 8 ? std::to_string(year) : two(year % 100);
        const std::string stored = (options & kYearFirst)  ? y + two(month) + two(day)
                                   : (options & kDayFirst) ? two(day) + two(month) + y
                                                           : two(month) + two(day) + y;
        const char separator = coin() ? '\0' : "-./"[pick(0, 2)];
        expect_round_trip(coin() ? 'N' : 'D', length, stored, date_time_mask(options, separator), locale);
    }
}

TEST_F(RoundTrip, Times) {
    using namespace qv::datetime_option;
    const auto two = [](int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    for (int round = 0; round < 1500; ++round) {
        const auto length = static_cast<int16_t>(coin() ? 6 : 4);
        const unsigned char forms[] = {0, k24Hour, kSystemFormat};
        auto options = static_cast<unsigned char>(forms[pick(0, 2)] | (coin() ? kBlankWhenZero : 0));
        std::string stored = two(pick(0, 23)) + two(pick(0, 59)) + (length == 6 ? two(pick(0, 59)) : "");
        if (pick(0, 20) == 0) stored = std::string(static_cast<size_t>(length), '0');
        expect_round_trip('U', length, stored, date_time_mask(options, coin() ? '\0' : '.'));
    }
}

}  // namespace
}  // namespace qvtest
