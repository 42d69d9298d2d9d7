// Numeric edit masks: display texts and parsed stored values, one table per
// direction, under both sign fixtures.
#include "mask_fixture.h"

namespace qvtest {
namespace {

using namespace qv::numeric_option;

// A stored value whose last digit carries the sign: `digits` then the
// character for `last` in the given range.
std::string signed_value(std::string_view digits, char zero, int last) {
    // `last` must be 0 to 9, as the sum is not checked. With zero 'p' and last 7 the character is
    // 'w', so "123456w" is -12345.67 at two decimals.
    return std::string(digits) + static_cast<char>(zero + last);
}
// Both sign fixtures start their negative range at 'p', so these values are negative under either
// one.
std::string negative(std::string_view digits, int last) { return signed_value(digits, 'p', last); }

// One stored number, its mask and the display text. The rows name only the mask members they set;
// the rest stay 0, which leaves the choice to the locale block or the default form.
struct FormatCase {
    const char* name;
    // For numbers the kind is the count of decimals: kind 2 reads 0012345 as 123.45.
    int kind;
    int16_t length;
    std::string stored;
    NumericSpec mask;
    const char* shown;
};

// Some TEST_F tests below share this fixture. They run without a parameter, so they must not call
// GetParam.
class NumericFormat : public MaskTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(NumericFormat, ShowsTheStoredValue) {
    const FormatCase& c = GetParam();
    const Outcome out = format(c.kind, c.length, c.stored, numeric_mask(c.mask));
    EXPECT_EQ(out.text, c.shown);
    EXPECT_EQ(out.rc, 0);
}

// Must stay above kFormatCases, which copies it while the file's objects are set up in the order
// they are defined.
const std::string kPool20 = "ABCDEFGHIJKLMNOPQRST";

// Thousands 1 drops the separator. Zeros 1 leaves out the zero before the point, 2 keeps leading
// zeros, and a character fills their places, the separator's too, so five digits give the six
// characters ****42. In PoolSigns the negative and currency bytes are lengths, taken from the pool
// in turn: 2 takes CR and the next 3 take EUR. More decimals than digits are cut to the length, so
// 123 with five decimals becomes 0.123.
const FormatCase kFormatCases[] = {
        FormatCase{"PlainPositive", 2, 7, "0012345", {}, "123.45"},
        FormatCase{"Negative", 2, 7, negative("123456", 7), {}, "-12,345.67"},
        FormatCase{"SignTrailingSpace", 2, 7, negative("123456", 7), {kSignTrailing | kSignSpace}, "12,345.67 -"},
        FormatCase{"Parentheses", 2, 7, negative("123456", 7), {kNegativeParens}, "(12,345.67)"},
        FormatCase{"BlankWhenZero", 2, 7, "0000000", {kBlankWhenZero}, ""},
        FormatCase{"ZeroMode0", 2, 7, "0000000", {}, "0.00"},
        FormatCase{"ZeroMode1", 2, 7, "0000000", {.zeros = 1}, ".00"},
        FormatCase{"Mode0", 0, 5, "00042", {}, "42"},
        FormatCase{"Mode2", 0, 5, "00042", {.zeros = 2}, "00,042"},
        FormatCase{"Mode2NoSeparator", 0, 5, "00042", {.thousands = 1, .zeros = 2}, "00042"},
        FormatCase{"FillCharacter", 0, 5, "00042", {.zeros = '*'}, "****42"},
        FormatCase{"FillWholeZero", 0, 5, "00000", {.zeros = '*'}, "******"},
        FormatCase{"TrimZeros", 3, 4, "1500", {kTrimZeros}, "1.5"},
        FormatCase{"TrimKeepsPoint", 3, 4, "2000", {kTrimZeros}, "2."},
        FormatCase{"NoSeparator", 0, 7, "1234567", {.thousands = 1}, "1234567"},
        FormatCase{"OwnCharacters", 2, 9, "123456789", {.point = ',', .thousands = '.'}, "1.234.567,89"},
        FormatCase{"CurrencyInside", 2, 4, negative("120", 0), {kShowCurrency}, "-$12.00"},
        FormatCase{"CurrencyOutside", 2, 4, negative("120", 0), {kShowCurrency | kCurrencyOutside}, "$-12.00"},
        FormatCase{"PercentFollows", 2, 4, "1200", {.options = kShowCurrency, .currency = '%'}, "12.00%"},
        FormatCase{"CurrencySpace", 2, 4, "1200", {kShowCurrency | kCurrencySpace}, "$ 12.00"},
        FormatCase{"GroupFractionNoSeparator", 5, 6, "123456", {.options = kGroupFraction, .thousands = 1}, "1.23456"},
        FormatCase{"GroupFraction", 5, 6, "123456", {kGroupFraction}, "1.234,56"},
        FormatCase{"GroupFractionTrailingSeparator", 6, 7, "1234560", {kGroupFraction}, "1.234,560"},
        FormatCase{"NonDigitIsZero", 0, 5, "12A45", {}, "0"},
        FormatCase{"UnsignedHidesMinus", 0, 3, negative("12", 3), {kUnsigned}, "123"},
        FormatCase{"PoolSigns", 2, 4, negative("120", 0),
                   {.options = kSignTrailing | kShowCurrency | kCurrencyTrailing | kCurrencySpace | kCurrencyOutside, .negative = 2, .currency = 3, .pool = "CREUR"},
                   "12.00 EURCR"},
        // A pool string of 20 shows 16 characters; the next string starts after all 20.
        FormatCase{"LongPoolString", 2, 4, negative("120", 0), {.options = kShowCurrency, .negative = 20, .currency = 1,
                   .pool = kPool20 + "X"}, "ABCDEFGHIJKLMNOPX12.00"},
        FormatCase{"DecimalsAboveLength", 5, 3, "123", {}, "0.123"},
        FormatCase{"LengthAbove18", 2, 20, "00000000000000012345", {}, "123.45"},
        FormatCase{"EighteenDigits", 0, 18, "123456789012345678", {}, "123,456,789,012,345,678"}};

// PreparedMaskGivesTheTypedCallsResults walks the same arrays, so a new row is checked through a
// prepared mask as well.
INSTANTIATE_TEST_SUITE_P(Table, NumericFormat, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    int kind;
    int16_t length;
    const char* typed;
    NumericSpec mask;
    std::string stored;
    // 0 when the typed number is stored, 4 when part of it is lost, such as a minus or leading
    // digits.
    int rc;
};

class NumericParse : public MaskTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(NumericParse, StoresTheTypedValue) {
    const ParseCase& c = GetParam();
    const Outcome out = parse(c.kind, c.length, c.typed, numeric_mask(c.mask));
    EXPECT_EQ(out.text, c.stored);
    EXPECT_EQ(out.rc, c.rc);
}

// Digits are lined up on the decimal point and then fitted to the length. 12345.6 at two decimals
// is 1234560; five places keep the last five, 34560, and the lost digits give 4. Surplus decimals
// are dropped without rounding and without a code, so 12.345 is stored as 01234. With
// kImpliedPoint the last two digits of 12345 are the decimals, but a typed point goes first. A
// minus between digits, as in 12-3, does not make the number negative.
const ParseCase kParseCases[] = {
        ParseCase{"Grouped", 2, 7, "1,234.5", {}, "0123450", 0},
        ParseCase{"TrailingMinus", 2, 7, "12-", {}, negative("000120", 0), 0},
        ParseCase{"LeadingMinus", 2, 7, "-12", {}, negative("000120", 0), 0},
        ParseCase{"Parentheses", 2, 7, "(12)", {}, negative("000120", 0), 0},
        ParseCase{"ImpliedPoint", 2, 7, "12345", {kImpliedPoint}, "0012345", 0},
        ParseCase{"ImpliedPointWithPoint", 2, 7, "12.3", {kImpliedPoint}, "0001230", 0},
        // The field cannot keep the minus: stored as typed without it, and the caller is told.
        ParseCase{"UnsignedMinus", 2, 7, "-5", {kUnsigned}, "0000500", 4},
        ParseCase{"UnsignedShowPlusKeepsSign", 2, 7, "-5", {kUnsigned | kShowPlus}, negative("000050", 0), 0},
        ParseCase{"NoDigits", 2, 7, "abc", {}, "0000000", 0},
        ParseCase{"FractionCut", 2, 5, "12.345", {}, "01234", 0},
        ParseCase{"CurrencyAndTrailingMinus", 2, 8, "$1,234.56-", {}, negative("0012345", 6), 0},
        ParseCase{"IntegerOverflow", 2, 5, "12345.6", {}, "34560", 4},
        ParseCase{"PoolNegativeSign", 2, 7, "12.00CR", {.negative = 2, .pool = "CR"}, negative("000120", 0), 0},
        ParseCase{"OwnDecimalPoint", 2, 7, "1.234,5", {.point = ','}, "0123450", 0},
        ParseCase{"MinusAfterSignificantDigit", 0, 4, "12-3", {}, "0123", 0},
        ParseCase{"LengthAbove18", 0, 20, "123", {}, "00000000000000000123", 0}};

INSTANTIATE_TEST_SUITE_P(Table, NumericParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// One prepared mask per direction taken through every case in turn (each
// case another mask record, so each is planned afresh) and back through the
// first: the typed calls' texts and codes.
TEST_F(NumericFormat, PreparedMaskGivesTheTypedCallsResults) {
    qv::masks::PreparedMask formats, parses;
    // The second round makes each mask go from the last case to the first, a change that a single
    // round would leave out.
    for (int round = 0; round < 2; ++round) {
        for (const FormatCase& c : kFormatCases) {
            // A null pointer sends `call` to the typed entries, whose outcome is the yardstick for
            // the prepared call that follows with the same input.
            prepared_ = nullptr;
            const Outcome typed = format(c.kind, c.length, c.stored, numeric_mask(c.mask));
            prepared_ = &formats;
            const Outcome out = format(c.kind, c.length, c.stored, numeric_mask(c.mask));
            EXPECT_EQ(out.text, typed.text) << c.name;
            EXPECT_EQ(out.rc, typed.rc) << c.name;
        }
        for (const ParseCase& c : kParseCases) {
            prepared_ = nullptr;
            const Outcome typed = parse(c.kind, c.length, c.typed, numeric_mask(c.mask));
            prepared_ = &parses;
            const Outcome out = parse(c.kind, c.length, c.typed, numeric_mask(c.mask));
            EXPECT_EQ(out.text, typed.text) << c.name;
            EXPECT_EQ(out.rc, typed.rc) << c.name;
        }
    }
    // Masks that differ only in a pool string.
    prepared_ = &formats;
    // "120p" is -12.00 at two decimals.
    const std::string value = negative("120", 0);
    // This record and the next have equal options and lengths and differ only in the pool's
    // letters, so a plan kept by its leading bytes alone would show CR again instead of DB.
    EXPECT_EQ(format(2, 4, value, numeric_mask({.options = kSignTrailing, .negative = 2, .pool = "CR"})).text, "12.00CR");
    EXPECT_EQ(format(2, 4, value, numeric_mask({.options = kSignTrailing, .negative = 2, .pool = "DB"})).text, "12.00DB");
    // Records shorter than the 8 bytes a plan reads (NUL beyond their end) and a whole one in turn.
    const MaskRecord whole = numeric_mask({.options = kSignTrailing, .point = ','});
    // Two bytes hold only the options, three add the decimal point, and none leaves everything to
    // the locale. Going back to the whole record after a short one shows that the plan follows the
    // record's size in both directions.
    for (size_t size : {size_t{2}, whole.size(), size_t{3}, size_t{0}, whole.size()}) {
        // The record lives for one pass while `formats` lives on, so a kept plan must not depend
        // on the memory of the record it was made from.
        const MaskRecord record(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        prepared_ = nullptr;
        const std::string typed = format(2, 4, value, record).text;
        prepared_ = &formats;
        EXPECT_EQ(format(2, 4, value, record).text, typed) << size;
    }
}

TEST_F(NumericFormat, DistinctPositiveRangeTellsPositiveFromUnsigned) {
    const qv::LocaleBlock locale = test_locale(kDistinctSigns);
    const MaskRecord plus = numeric_mask({kShowPlus});
    // 'A' plus 2 is 'C', so "1234C" is a value marked positive and gets its plus. The plain
    // "12342" below lies in neither range and is shown without a sign, although the mask asks for
    // one.
    EXPECT_EQ(format(2, 5, signed_value("1234", 'A', 2), plus, locale).text, "+123.42");
    EXPECT_EQ(format(2, 5, "12342", plus, locale).text, "123.42");
    EXPECT_EQ(format(2, 5, signed_value("1234", 'A', 2), numeric_mask({kShowPlus | kSignTrailing}), locale).text,
              "123.42+");
    // Under GnuCOBOL's signs every plain digit is positive.
    qv::masks::reset_settings();
    // The ranges were taken from the first block used and stay until the reset, so without it the
    // digit 2 would still count as unsigned and the plus would be missing.
    EXPECT_EQ(format(2, 5, "12342", plus).text, "+123.42");
}

TEST_F(NumericParse, DistinctPositiveRangeStoresPositiveSign) {
    const qv::LocaleBlock locale = test_locale(kDistinctSigns);
    // A positive result puts its last digit into the positive range: 0123450 ends in 0, which
    // becomes 'A'. Text without digits is stored as a positive zero in the same way, and only
    // kUnsigned leaves the plain digit.
    EXPECT_EQ(parse(2, 7, "1,234.5", numeric_mask({}), locale).text, "012345A");
    EXPECT_EQ(parse(2, 7, "abc", numeric_mask({}), locale).text, "000000A");
    EXPECT_EQ(parse(2, 7, "-12", numeric_mask({}), locale).text, "000120p");
    EXPECT_EQ(parse(2, 7, "5", numeric_mask({kUnsigned}), locale).text, "0000500");
}

TEST_F(NumericParse, DecimalsAboveLengthShowTheBoxOnceAndGoOn) {
    // Four decimals in a field of three are taken as three, so 1.5 becomes 1500; its last three
    // digits are stored and the lost 1 gives code 4.
    const Outcome out = parse(4, 3, "1.5", numeric_mask({}));
    EXPECT_EQ(out.text, "500");
    EXPECT_EQ(out.rc, 4);
    const auto boxes = qvplat::message_box_journal();
    // SetUp empties the journal, so the one entry comes from the parse above. The check must stop
    // the test here, since the lines below index the first entry.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tavolin (QV_MASK) version 233");
    EXPECT_EQ(boxes[0].text,
              "The definition for the current field is invalid; please\r examine it in the panel editor.  Data in "
              "this\rfield may be incorrect or invalid! ");
    EXPECT_EQ(boxes[0].style, 0x2030u);  // OK, exclamation, first button, task modal
    EXPECT_EQ(boxes[0].owner, 0u);
    // The format uses d = L without a word.
    EXPECT_EQ(format(4, 3, "500", numeric_mask({})).text, "0.500");
    // The journal is read again, as `boxes` was taken before the format call.
    EXPECT_EQ(qvplat::message_box_journal().size(), 1u);
}

TEST_F(NumericFormat, MaskWithoutNumberUsesTheLocaleOnly) {
    // Zero bytes for the point and the separator mean the locale block's own characters, so the
    // result is the same as with a full record of zeros.
    const MaskRecord no_mask(16, 0);
    EXPECT_EQ(format(2, 7, negative("123456", 7), no_mask).text, "-12,345.67");
    EXPECT_EQ(format(2, 7, "0000000", no_mask).text, "0.00");
}

// Through the typed call and through one prepared mask kept across the
// calls: a changed locale block is planned afresh.
TEST_F(NumericFormat, LocaleChangesAtOnceButSignRangesOnlyAfterInit) {
    qv::masks::PreparedMask prepared;
    // The cast gives both list elements one type; a bare nullptr beside a PreparedMask pointer
    // would not compile.
    for (qv::masks::PreparedMask* way : {static_cast<qv::masks::PreparedMask*>(nullptr), &prepared}) {
        // Without this the second pass would begin with the sign range 'J' to 'S' that the first
        // one ends with, and "w" would no longer be a negative 7.
        reset();
        prepared_ = way;
        qv::LocaleBlock first = test_locale();
        EXPECT_EQ(format(2, 7, negative("123456", 7), numeric_mask({}), first).text, "-12,345.67");
        qv::LocaleBlock second = test_locale(SignFixture{'J', '0'});
        second.decimal_point.set(",");
        second.thousands_separator.set(".");
        // Separators follow the new block; "w" still reads as negative 7.
        EXPECT_EQ(format(2, 7, negative("123456", 7), numeric_mask({}), second).text, "-12.345,67");
        // The next call takes its sign ranges from the block it is given. Negative 7 is then 'J'
        // plus 7, which is 'Q', and "w" is no digit at all, so the whole value is shown as zero.
        qv::masks::reset_settings();
        EXPECT_EQ(format(2, 7, std::string("123456") + static_cast<char>('J' + 7), numeric_mask({}), second).text,
                  "-12.345,67");
        EXPECT_EQ(format(2, 7, negative("123456", 7), numeric_mask({}), second).text, "0,00");
        // Back with the first block the decimal point returns at once, but the range is still the
        // second block's, so "w" remains unreadable and the text is 0.00 rather than -12,345.67.
        EXPECT_EQ(format(2, 7, negative("123456", 7), numeric_mask({}), first).text, "0.00");
    }
}

}  // namespace
}  // namespace qvtest
