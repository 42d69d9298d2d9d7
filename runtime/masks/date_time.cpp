// Date edit masks (kinds "N" and "D": six or eight digits in one of three
// orders) and the time edit mask (kind "U": four or six digits), shown in a
// layout built from the locale block or in the system's own formats, and
// parsed from the groups of digits the user typed.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "qvplat/files.h"
#include "qvplat/locale.h"
#include "runtime/masks/mask_family.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/locale.h"

namespace qv::masks {

namespace {

using namespace datetime_option;

constexpr int kBufferSize = 1024;

struct Options {
    unsigned char bits = 0;
    char separator = 0;
    bool has(unsigned char option) const { return (bits & option) != 0; }
};

Options read_options(const MaskCall& call, char locale_separator) {
    unsigned char m[3];
    call.read_mask(m);
    return {m[0], m[2] != 0 ? static_cast<char>(m[2]) : locale_separator};
}

bool all_digits(std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a run of digits; a position without a digit (a space of an
// empty group) counts as 0.
int number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    return n;
}

// Two digits of `n`, or four for a four-digit year.
std::string digits(int n, int width) {
    std::string text(static_cast<size_t>(width), '0');
    for (int k = width - 1; k >= 0; --k, n /= 10) text[static_cast<size_t>(k)] = static_cast<char>('0' + n % 10);
    return text;
}

// ---- the system calls, through the traced wrappers -------------------------

int32_t user_locale(const MaskCall& call) {
    int32_t lcid = 0;
    qv::entry::QX_GETUSERDEFAULTLCID(call.trace, &lcid);
    return lcid;
}

win::SYSTEMTIME system_time(int year, int month, int day, int hour, int minute, int second) {
    win::SYSTEMTIME t{};
    t.year.set(static_cast<uint16_t>(year));
    t.month.set(static_cast<uint16_t>(month));
    t.day.set(static_cast<uint16_t>(day));
    t.hour.set(static_cast<uint16_t>(hour));
    t.minute.set(static_cast<uint16_t>(minute));
    t.second.set(static_cast<uint16_t>(second));
    return t;
}

// The system's test of a date and time: false when it does not accept it.
bool valid(const MaskCall& call, win::SYSTEMTIME t) {
    win::FILETIME file_time{};
    int32_t result = 0;
    qv::entry::QX_SYSTEMTIMETOFILETIME(call.trace, &t, &file_time, &result);
    return result != 0;
}

// A date or time formatted by the system into a cleared 1,024-character
// buffer; empty when the system refuses it.
template <int (*Wrapper)(qv::wrap::ItemSizes, void*, void*, void*, void*, void*, void*, void*, void*)>
std::string system_format(const MaskCall& call, uint32_t flags, win::SYSTEMTIME t, const char* picture) {
    int32_t lcid = user_locale(call);
    auto flag_item = static_cast<int32_t>(flags);
    char buffer[kBufferSize] = {};
    int32_t size = kBufferSize;
    int32_t result = 0;
    const size_t picture_size = picture != nullptr ? std::strlen(picture) + 1 : 0;
    Wrapper({{5, picture_size}, {6, sizeof buffer}}, call.trace, &lcid, &flag_item, &t, const_cast<char*>(picture),
            buffer, &size, &result);
    if (result == 0) return {};
    return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

std::string locale_info(const MaskCall& call, uint32_t type) {
    int32_t lcid = user_locale(call);
    auto type_item = static_cast<int32_t>(type);
    char buffer[80] = {};
    int32_t size = sizeof buffer;
    int32_t result = 0;
    qv::entry::sized::QX_GETLOCALEINFO({{4, sizeof buffer}}, call.trace, &lcid, &type_item, buffer, &size, &result);
    return result == 0 ? std::string() : std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

// ---- digit groups -----------------------------------------------------------

struct Groups {
    char g[4][2];
    int count;
    std::string_view group(int k) const { return {g[k], 2}; }
    bool two_digits(int k) const { return g[k][0] != ' ' && g[k][1] != ' '; }
};

// The typed text walked from its end: each digit fills the current group
// from the right; a complete group passes over one separator before it; any
// other character closes the current group.
Groups digit_groups(std::string_view text, int count) {
    Groups groups;
    groups.count = count;
    std::memset(groups.g, ' ', sizeof groups.g);
    int current = count - 1;
    bool right_open = true;
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (long k = static_cast<long>(text.size()) - 1; k >= 0 && current >= 0; --k) {
        const char c = text[static_cast<size_t>(k)];
        if (!is_digit(c)) {
            --current;
            right_open = true;
        } else if (right_open) {
            groups.g[current][1] = c;
            groups.g[current][0] = '0';
            right_open = false;
        } else {
            groups.g[current][0] = c;
            --current;
            right_open = true;
            if (k >= 1 && !is_digit(text[static_cast<size_t>(k - 1)])) --k;
        }
    }
    return groups;
}

// ---- dates ------------------------------------------------------------------

struct Date {
    int year = 0, month = 0, day = 0;
};

// The field's date as its options lay it out (a two-digit year unless L is 8).
Date stored_date(std::string_view field, const Options& o) {
    const bool long_year = field.size() == 8;
    const size_t y = long_year ? 4 : 2;
    Date d;
    if (o.has(kYearFirst)) {
        d.year = number(field.substr(0, y));
        d.month = number(field.substr(y, 2));
        d.day = number(field.substr(y + 2, 2));
    } else {
        const size_t day_at = o.has(kDayFirst) ? 0 : 2;
        const size_t month_at = o.has(kDayFirst) ? 2 : 0;
        d.month = number(field.substr(month_at, 2));
        d.day = number(field.substr(day_at, 2));
        d.year = number(field.substr(4, y));
    }
    return d;
}

bool date_length(int length) { return length == 6 || length == 8; }

// The parsed value and its NUL into the field.
void store(const MaskCall& call, std::string_view value) {
    std::memcpy(call.area.data(), value.data(), value.size());
    call.area[value.size()] = '\0';
}

// Not a valid date or time: the field holds zeros.
int store_zeros(const MaskCall& call) {
    store(call, std::string(static_cast<size_t>(call.length), '0'));
    return kInvalidDateTime;
}
bool time_length(int length) { return length == 4 || length == 6; }

}  // namespace

void format_date(const MaskCall& call) {
    if (!date_length(call.length)) return;  // outside the data model: the text stays
    const Options o = read_options(call, call.locale.date_separator.bytes[0]);
    const std::string_view field = call.field();
    if (!all_digits(field)) {
        call.show({});
        return;
    }
    const int year_width = call.length == 8 ? 4 : 2;
    const Date d = stored_date(field, o);
    if (o.has(kLocaleOrder)) {
        if (d.year == 0 && d.month == 0 && d.day == 0 && o.has(kBlankWhenZero)) {
            call.show({});
            return;
        }
        const std::string sep(1, o.separator);
        const std::string y = digits(d.year, year_width), m = digits(d.month, 2), dd = digits(d.day, 2);
        switch (call.locale.date_order.bytes[0]) {
        case '0': call.show(m + sep + dd + sep + y); break;
        case '1': call.show(dd + sep + m + sep + y); break;
        case '2': call.show(y + sep + m + sep + dd); break;
        default: break;  // an unknown order leaves the field text as it is
        }
        return;
    }
    // A two-digit year is taken as 20yy, in the long form as in the short one.
    const int year = d.year < 100 ? d.year + 2000 : d.year;
    const uint32_t flags =
        win::LOCALE_NOUSEROVERRIDE | (o.has(kLongDate) ? win::DATE_LONGDATE : win::DATE_SHORTDATE);
    call.show(system_format<qv::entry::sized::QX_GETDATEFORMAT>(call, flags, system_time(year, d.month, d.day, 0, 0, 0),
                                                          nullptr));
}

int parse_date(const MaskCall& call) {
    const int length = call.length;
    if (!date_length(length)) return store_zeros(call);
    const Options o = read_options(call, call.locale.date_separator.bytes[0]);
    const Groups g = digit_groups(call.typed(), 4);

    // A date that starts in the first group carries a four-digit year, whatever the field's length.
    const bool full = g.two_digits(0);
    std::string year = "0000", month = "00", day = "00";
    const auto year_from = [&](std::string_view high, std::string_view low) { year = std::string(high) + std::string(low); };
    const char order = call.locale.date_order.bytes[0];
    if (order == '0' || order == '1') {
        std::string& first = order == '0' ? month : day;
        std::string& second = order == '0' ? day : month;
        if (full) {
            first = g.group(0);
            second = g.group(1);
            year_from(g.group(2), g.group(3));
        } else {
            first = g.group(1);
            second = g.group(2);
            year_from("20", g.group(3));
        }
    } else if (order == '2') {
        if (full) {
            year_from(g.group(0), g.group(1));
        } else {
            year_from("20", g.group(1));
        }
        month = g.group(2);
        day = g.group(3);
    } else {
        trace_locale_failure(call);
    }

    // A year below 100 is tested as 20yy but stored as it was typed.
    const int typed_year = number(year);
    const int tested_year = typed_year < 100 ? typed_year + 2000 : typed_year;
    if (!valid(call, system_time(tested_year, number(month), number(day), 0, 0, 0))) return store_zeros(call);

    const std::string stored_year = digits(typed_year, length == 8 ? 4 : 2);
    const std::string m = digits(number(month), 2), d = digits(number(day), 2);
    std::string value;
    if (o.has(kYearFirst)) value = stored_year + m + d;
    else if (o.has(kDayFirst)) value = d + m + stored_year;
    else value = m + d + stored_year;
    store(call, value);
    return kDone;
}

void format_time(const MaskCall& call) {
    if (!time_length(call.length)) return;  // outside the data model: the text stays
    const Options o = read_options(call, call.locale.time_separator.bytes[0]);
    const std::string_view field = call.field();
    const bool seconds = call.length == 6;
    int hour = 0, minute = 0, second = 0;
    if (all_digits(field)) {
        hour = number(field.substr(0, 2));
        minute = number(field.substr(2, 2));
        if (seconds) second = number(field.substr(4, 2));
    }
    if (hour == 0 && minute == 0 && second == 0 && o.has(kBlankWhenZero)) {
        call.show({});
        return;
    }
    // The separator between single quotes (a quote doubled).
    const std::string s = o.separator == '\'' ? "''''" : "'" + std::string(1, o.separator) + "'";
    uint32_t flags = seconds ? 0 : win::TIME_NOSECONDS;
    std::string picture;
    if (o.has(kSystemFormat)) {
        // No picture: the locale's own time format.
    } else if (o.has(k24Hour)) {
        flags |= win::TIME_FORCE24HOURFORMAT | win::TIME_NOTIMEMARKER;
        picture = "HH" + s + "mm" + (seconds ? s + "ss" : "");
    } else {
        picture = "hh" + s + "mm" + (seconds ? s + "ss" : "") + "' 'tt";
    }
    const char* given = o.has(kSystemFormat) ? nullptr : picture.c_str();
    call.show(system_format<qv::entry::sized::QX_GETTIMEFORMAT>(call, flags, system_time(1980, 1, 1, hour, minute, second),
                                                          given));
}

int parse_time(const MaskCall& call) {
    const int length = call.length;
    if (!time_length(length)) return store_zeros(call);

    // A time marker of the user's locale ("PM") after the digits; any other
    // letter makes the text no time.
    std::string text(call.typed());
    int marker = 0;  // 1 before noon, 2 after
    const auto upper = [](std::string v) {
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return v;
    };
    const std::string folded = upper(text);
    const std::string markers[] = {upper(locale_info(call, win::LOCALE_S1159)),
                                   upper(locale_info(call, win::LOCALE_S2359))};
    for (int k = 0; k < 2 && marker == 0; ++k) {
        if (markers[k].empty()) continue;
        const size_t at = folded.rfind(markers[k]);
        if (at == std::string::npos) continue;
        const size_t after = at + markers[k].size();
        if (folded.find_first_not_of(' ', after) != std::string::npos) continue;
        text.erase(at);
        marker = k + 1;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return store_zeros(call);

    const Groups g = digit_groups(text, 3);
    int hour, minute, second = 0;
    if (length == 6 && g.two_digits(0)) {
        hour = number(g.group(0));
        minute = number(g.group(1));
        second = number(g.group(2));
    } else {
        hour = number(g.group(1));
        minute = number(g.group(2));
    }
    if (marker != 0) {
        if (hour < 1 || hour > 12) return store_zeros(call);
        if (marker == 2 && hour < 12) hour += 12;
        if (marker == 1 && hour == 12) hour = 0;
    }
    if (!valid(call, system_time(1980, 1, 1, hour, minute, second))) return store_zeros(call);
    std::string value = digits(hour, 2) + digits(minute, 2) + (length == 6 ? digits(second, 2) : "");
    store(call, value);
    return kDone;
}

}  // namespace qv::masks
