// Date and time edit masks: the locale-order layout, the system's formats
// (the platform's en-US tables), and the digit-group parse.
#include "mask_fixture.h"

namespace qvtest {
namespace {

using namespace qv::datetime_option;

// A stored value, the mask it is shown through and the text expected. The options say how the
// stored digits are laid out as well as how they are shown: with kYearFirst "20051231" is read as
// year, month, day, yet it appears in the locale's order as 12/31/2005.
struct FormatCase {
    // Becomes part of the test's name, so gtest takes only letters, digits and underscores, and no
    // name twice in one table.
    const char* name;
    char kind;
    int16_t length;
    const char* stored;
    unsigned char options;
    // NUL takes the separator of the locale block or the system; another character replaces it, as
    // '-' does in 12-31-05.
    char separator;
    const char* shown;
};

// gtest builds a new fixture for each row, so SetUp clears the module's state and no row sees
// settings an earlier one left.
class DateTimeFormat : public MaskTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DateTimeFormat, ShowsTheStoredValue) {
    const FormatCase& c = GetParam();
    const Outcome out = format(c.kind, c.length, c.stored, date_time_mask(c.options, c.separator));
    EXPECT_EQ(out.text, c.shown);
    // Formatting gives 0 even where the value cannot be shown; an empty text is then the sign of
    // it.
    EXPECT_EQ(out.rc, 0);
}

// The locale-order layout only places digits, so zeros appear as 00/00/0000, while the system's
// formats check the date and give an empty text for month 00. The system's short date also widens
// the year: 123105 becomes 12/31/2005 there but 12/31/05 in locale order. Bad digits end
// differently by kind: a date comes out empty, a time as 00:00:00, but an hour of 25 in proper
// digits comes out empty.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeFormat,
    ::testing::Values(
        FormatCase{"YearFirstLong", 'N', 8, "20051231", kLocaleOrder | kYearFirst, 0, "12/31/2005"},
        FormatCase{"MonthFirstShort", 'D', 6, "123105", kLocaleOrder, 0, "12/31/05"},
        FormatCase{"OwnSeparator", 'N', 6, "123105", kLocaleOrder, '-', "12-31-05"},
        FormatCase{"DayFirstField", 'N', 8, "31122005", kLocaleOrder | kDayFirst, 0, "12/31/2005"},
        FormatCase{"BlankWhenZero", 'N', 8, "00000000", kLocaleOrder | kBlankWhenZero, 0, ""},
        FormatCase{"Zeros", 'N', 8, "00000000", kLocaleOrder, 0, "00/00/0000"},
        FormatCase{"NotDigits", 'N', 8, "2005123X", kLocaleOrder, 0, ""},
        FormatCase{"SystemShortDate", 'N', 6, "123105", 0, 0, "12/31/2005"},
        FormatCase{"SystemLongDate", 'N', 8, "12312005", kLongDate, 0, "Saturday, December 31, 2005"},
        // A two-digit year in the long form is taken as 20yy, as in the short one.
        FormatCase{"LongDateTwoDigitYear", 'N', 6, "123105", kLongDate, 0, "Saturday, December 31, 2005"},
        FormatCase{"SystemRefusesMonthZero", 'N', 8, "00312005", 0, 0, ""},
        FormatCase{"TwelveHour", 'U', 4, "1430", 0, 0, "02:30 PM"},
        FormatCase{"TwentyFourHour", 'U', 4, "1430", k24Hour, 0, "14:30"},
        FormatCase{"Seconds", 'U', 6, "143015", k24Hour, 0, "14:30:15"},
        FormatCase{"OwnTimeSeparator", 'U', 6, "143015", k24Hour, '.', "14.30.15"},
        FormatCase{"QuoteSeparator", 'U', 4, "1430", k24Hour, '\'', "14'30"},
        FormatCase{"NotDigitsIsMidnight", 'U', 6, "14x015", k24Hour, 0, "00:00:00"},
        FormatCase{"BlankTime", 'U', 4, "0000", kBlankWhenZero, 0, ""},
        FormatCase{"SystemFormat", 'U', 6, "143015", kSystemFormat, 0, "2:30:15 PM"},
        FormatCase{"SystemFormatNoSeconds", 'U', 4, "1430", kSystemFormat, 0, "2:30 PM"},
        FormatCase{"HourOutOfRange", 'U', 4, "2500", k24Hour, 0, ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    char kind;
    int16_t length;
    const char* typed;
    unsigned char options;
    // The order in which the user types the date: '0' month first, '1' day first, '2' year first.
    // The stored layout depends on the options instead.
    char order;
    const char* stored;
    int rc;
};

class DateTimeParse : public MaskTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(DateTimeParse, StoresTheTypedValue) {
    const ParseCase& c = GetParam();
    qv::LocaleBlock locale = test_locale();
    // test_locale returns a new block for each call, so the changed order stays within this row.
    locale.date_order.bytes[0] = c.order;
    const Outcome out = parse(c.kind, c.length, c.typed, date_time_mask(c.options), locale);
    // A refused text stores zeros over the field's full length, as "0000000" for a length of 7,
    // together with code 16.
    EXPECT_EQ(out.text, c.stored);
    EXPECT_EQ(out.rc, c.rc);
}

// Typed order and stored layout are independent: 0099-12-31 typed year first without kYearFirst is
// stored as 12310099. That row also shows that a typed four-digit year is kept, while a two-digit
// 05 becomes 2005. Digits without separators are split in pairs. A lone time group fills from the
// right, so "7" is stored as 0007, but "14:30" in a six-digit field gets zero seconds. With a
// marker, hour 12 counts as 0 before PM adds 12: 12:15 am gives 0015 and 12:15 PM gives 1215.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeParse,
    ::testing::Values(
        ParseCase{"FullYear", 'N', 8, "12/31/2005", 0, '0', "12312005", 0},
        ParseCase{"ShortYear", 'N', 8, "12/31/05", 0, '0', "12312005", 0},
        ParseCase{"Digits", 'N', 8, "123105", 0, '0', "12312005", 0},
        ParseCase{"TypedCenturyZero", 'N', 8, "12/31/0099", 0, '0', "12310099", 0},
        ParseCase{"TypedCenturyZeroYearFirst", 'N', 8, "0099-12-31", 0, '2', "12310099", 0},
        ParseCase{"SingleDigits", 'N', 8, "1/2/05", 0, '0', "01022005", 0},
        ParseCase{"NoSuchDay", 'N', 8, "2/30/05", 0, '0', "00000000", 16},
        ParseCase{"EmptyGroup", 'N', 8, "12//05", 0, '0', "00000000", 16},
        ParseCase{"LeapDay", 'N', 8, "2/29/2004", 0, '0', "02292004", 0},
        ParseCase{"NoLeapDay", 'N', 8, "2/29/2005", 0, '0', "00000000", 16},
        ParseCase{"YearFirstOrder", 'N', 8, "2005-12-31", kYearFirst, '2', "20051231", 0},
        ParseCase{"DayFirstOrder", 'N', 8, "31/12/2005", 0, '1', "12312005", 0},
        ParseCase{"DayFirstField", 'D', 8, "12/31/2005", kDayFirst, '0', "31122005", 0},
        ParseCase{"ShortField", 'N', 6, "12/31/05", 0, '0', "123105", 0},
        // A four-digit year typed into a six-digit field keeps its last two digits.
        ParseCase{"ShortFieldFullYear", 'N', 6, "12/31/1965", 0, '0', "123165", 0},
        ParseCase{"ShortFieldFullYearFirst", 'N', 6, "1965-12-31", kYearFirst, '2', "651231", 0},
        ParseCase{"UnknownOrder", 'N', 8, "12/31/2005", 0, 'X', "00000000", 16},
        ParseCase{"OtherDateLength", 'N', 7, "12/31/2005", 0, '0', "0000000", 16},
        ParseCase{"Time", 'U', 6, "14:30:15", 0, '0', "143015", 0},
        ParseCase{"TimeNoSeconds", 'U', 6, "14:30", 0, '0', "143000", 0},
        ParseCase{"NoSuchHour", 'U', 6, "25:00", 0, '0', "000000", 16},
        ParseCase{"ShortTime", 'U', 4, "1:30", 0, '0', "0130", 0},
        ParseCase{"OneDigit", 'U', 4, "7", 0, '0', "0007", 0},
        // The locale's time markers: the masks' own 12-hour display parses back.
        ParseCase{"AfterNoon", 'U', 6, "1:30 PM", 0, '0', "133000", 0},
        ParseCase{"OwnDisplay", 'U', 4, "02:30 PM", 0, '0', "1430", 0},
        ParseCase{"Midnight", 'U', 4, "12:15 am", 0, '0', "0015", 0},
        ParseCase{"Noon", 'U', 4, "12:15 PM", 0, '0', "1215", 0},
        ParseCase{"MarkerWithHourAbove12", 'U', 4, "13:15 PM", 0, '0', "0000", 16},
        ParseCase{"LeftoverLetters", 'U', 4, "1:30 XY", 0, '0', "0000", 16},
        ParseCase{"OtherTimeLength", 'U', 5, "1:30", 0, '0', "00000", 16}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
