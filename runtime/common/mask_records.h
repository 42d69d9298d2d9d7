// The records of the edit masks: the 60-byte locale block that the window
// manager keeps in its global area and hands to every mask call, and the
// 1,024-byte mask record in its three layouts (numeric, template, date and
// time). The window manager and the panel window embed these records; the
// mask module reads them.
#pragma once

#include <cstdint>

#include "qvplat/record.h"

namespace qv {

// Locale block: separators, default signs and currency, and the six sign
// characters copied from the first six bytes of Panel-3 (the 2nd and 3rd
// stand for the digits 0 and 9 of a negative value's last position, the 5th
// and 6th for those of a positive value; the 1st and 4th are not read).
struct LocaleBlock {
    Text<1> date_separator;
    Text<1> date_order;         // "0" month-day-year, "1" day-month-year, "2" year-month-day
    Text<1> time_separator;
    Text<1> time_format;        // not read by the masks
    Text<1> decimal_point;
    Text<1> thousands_separator;
    Text<16> negative_sign;     // each sign and the currency end at a NUL when shorter
    Text<16> positive_sign;
    Text<16> currency_symbol;
    Text<6> sign_characters;

    static constexpr size_t kNegativeZero = 1;  // indexes into sign_characters
    static constexpr size_t kNegativeNine = 2;
    static constexpr size_t kPositiveZero = 4;
    static constexpr size_t kPositiveNine = 5;
};
QV_RECORD_SIZE(LocaleBlock, 60);
QV_FIELD_AT(LocaleBlock, date_separator, 0);
QV_FIELD_AT(LocaleBlock, date_order, 1);
QV_FIELD_AT(LocaleBlock, time_separator, 2);
QV_FIELD_AT(LocaleBlock, time_format, 3);
QV_FIELD_AT(LocaleBlock, decimal_point, 4);
QV_FIELD_AT(LocaleBlock, thousands_separator, 5);
QV_FIELD_AT(LocaleBlock, negative_sign, 6);
QV_FIELD_AT(LocaleBlock, positive_sign, 22);
QV_FIELD_AT(LocaleBlock, currency_symbol, 38);
QV_FIELD_AT(LocaleBlock, sign_characters, 54);

inline constexpr size_t kMaskRecordSize = 1024;

// Numeric mask (mask kinds binary 0 to 18); its first 263 bytes are read.
// Options: 16 bits, option 1 being the most significant bit of byte 0.
struct NumericMask {
    BeU16 options;
    Text<1> decimal_point;      // 0: the locale block's
    Text<1> thousands;          // 0: the locale block's; 1: none; else the character
    Text<1> leading_zeros;      // 0, 1, 2 (modes) or a fill character
    Text<1> positive_sign;      // 0: the locale block's; 1-22: length in the pool; else the character
    Text<1> negative_sign;      // as positive_sign
    Text<1> currency_symbol;    // as positive_sign; "%" follows the number
    Text<255> string_pool;      // the strings of the length bytes, positive, negative, currency
    Text<761> unread;

    static constexpr size_t kReadSize = 263;
};
QV_RECORD_SIZE(NumericMask, kMaskRecordSize);
QV_FIELD_AT(NumericMask, options, 0);
QV_FIELD_AT(NumericMask, decimal_point, 2);
QV_FIELD_AT(NumericMask, thousands, 3);
QV_FIELD_AT(NumericMask, leading_zeros, 4);
QV_FIELD_AT(NumericMask, positive_sign, 5);
QV_FIELD_AT(NumericMask, negative_sign, 6);
QV_FIELD_AT(NumericMask, currency_symbol, 7);
QV_FIELD_AT(NumericMask, string_pool, 8);
QV_FIELD_AT(NumericMask, unread, 263);

// The numeric option bits as masks of NumericMask::options.
namespace numeric_option {
inline constexpr uint16_t kImpliedPoint = 0x8000;
inline constexpr uint16_t kGroupFraction = 0x4000;
inline constexpr uint16_t kUnsigned = 0x2000;
inline constexpr uint16_t kShowPlus = 0x1000;
inline constexpr uint16_t kNegativeParens = 0x0800;
inline constexpr uint16_t kSignTrailing = 0x0400;
inline constexpr uint16_t kCurrencyOutside = 0x0200;
inline constexpr uint16_t kSignSpace = 0x0100;
inline constexpr uint16_t kTrimZeros = 0x0080;
inline constexpr uint16_t kCurrencyTrailing = 0x0040;
inline constexpr uint16_t kCurrencySpace = 0x0020;
inline constexpr uint16_t kBlankWhenZero = 0x0010;
inline constexpr uint16_t kShowCurrency = 0x0008;
}  // namespace numeric_option

// Template mask (kinds "A", "B", "C", "9" and "S").
struct TemplateMask {
    Text<1> options;
    Text<1> placeholder;        // 0: the field has no template
    Text<1022> pattern;         // the template, ending at a NUL or the record's end
};
QV_RECORD_SIZE(TemplateMask, kMaskRecordSize);
QV_FIELD_AT(TemplateMask, options, 0);
QV_FIELD_AT(TemplateMask, placeholder, 1);
QV_FIELD_AT(TemplateMask, pattern, 2);

namespace template_option {
inline constexpr uint8_t kNoLeadingLiterals = 0x80;
inline constexpr uint8_t kNoTrailingLiterals = 0x40;
inline constexpr uint8_t kSkipLeadingBlanks = 0x20;     // kinds "A" to "9"
inline constexpr uint8_t kSuppressLeadingZeros = 0x20;  // kind "S"
inline constexpr uint8_t kStopAtBlanks = 0x10;          // kinds "A" to "9"
inline constexpr uint8_t kOmitZeroGroup = 0x10;         // kind "S"
}  // namespace template_option

// Date and time mask (kinds "N", "D" and "U").
struct DateTimeMask {
    Text<1> options;
    Text<1> unused;
    Text<1> separator;          // 0: the locale block's date or time separator
    Text<1021> rest;
};
QV_RECORD_SIZE(DateTimeMask, kMaskRecordSize);
QV_FIELD_AT(DateTimeMask, options, 0);
QV_FIELD_AT(DateTimeMask, unused, 1);
QV_FIELD_AT(DateTimeMask, separator, 2);
QV_FIELD_AT(DateTimeMask, rest, 3);

namespace datetime_option {
inline constexpr uint8_t kYearFirst = 0x80;
inline constexpr uint8_t kDayFirst = 0x40;
inline constexpr uint8_t kLocaleOrder = 0x20;
inline constexpr uint8_t kLongDate = 0x10;
inline constexpr uint8_t kBlankWhenZero = 0x04;
inline constexpr uint8_t kSystemFormat = 0x02;
inline constexpr uint8_t k24Hour = 0x01;
}  // namespace datetime_option

}  // namespace qv
