// The panel generator's edits of every format kind with the masks each kind
// takes: numeric fields with numeric edit masks (signs, decimals, thousands
// separators, currency, parentheses, zeros kept, a fill character, blank when
// zero, an implied point), signed and unsigned; dates (kind "N") and times
// (kind "U") with their masks; templates of kinds "A", "C", "9" and "S";
// kind "X"; and validated edits (a list of allowed values and ranges).
//
// The model says what such a field shows (its value formatted by its mask),
// which typed characters it refuses (a beep each), and what leaving it
// gives: the value the program gets, the text shown again, and the warning
// box of a value cut to the field, of an invalid date or time, or of a value
// not in the list. It follows the field as the run time's masks are
// described, independently of their code: the locale of the headless run
// (".", ",", "-", "+", "$", dates month first with "/", times with ":") and
// the sign characters of the built panels (" py 09": a negative last digit n
// is "p" + n).
//
// Included by gen_model.cpp inside its unnamed namespace, before the edits
// are drawn; the person's actions on these fields are in gen_mask_actions.h.
#pragma once

// ---- what a mask makes of a value, and of typed text ---------------------------

namespace masks_model {

constexpr char kNegativeZero = 'p';
const char* const kCut = "Warning:  Data exceeds field length, truncated...";
const char* const kInvalidDate = "Invalid date or time";

inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
inline unsigned char byte_at(const std::string& mask, size_t i) {
    return i < mask.size() ? static_cast<unsigned char>(mask[i]) : 0;
}
inline uint16_t numeric_options(const std::string& mask) {
    return static_cast<uint16_t>((byte_at(mask, 0) << 8) | byte_at(mask, 1));
}
// The decimal point an amount shows and reads: its mask's own, else the locale's.
inline char numeric_point(const std::string& mask) {
    return byte_at(mask, 2) ? static_cast<char>(byte_at(mask, 2)) : '.';
}

enum : uint16_t {
    kImpliedPoint = 0x8000, kUnsigned = 0x2000, kShowPlus = 0x1000, kParens = 0x0800, kSignTrailing = 0x0400,
    kSignSpace = 0x0100, kTrimZeros = 0x0080, kCurrencyTrailing = 0x0040, kCurrencySpace = 0x0020,
    kBlankWhenZero = 0x0010, kShowCurrency = 0x0008,
};
enum : unsigned char {
    kYearFirst = 0x80, kDayFirst = 0x40, kLocaleOrder = 0x20, kDateBlankWhenZero = 0x04, k24Hour = 0x01,
    kNoLeadingLiterals = 0x80, kNoTrailingLiterals = 0x40, kSkipLeading = 0x20, kStopAtBlanks = 0x10,
};

// ---- numeric --------------------------------------------------------------------

std::string numeric_display(const std::string& value, int d, const std::string& mask) {
    const int L = static_cast<int>(value.size());
    const uint16_t o = numeric_options(mask);
    d = std::min(d, L);
    const int i = L - d;
    const char point = numeric_point(mask);
    const unsigned char sep_byte = byte_at(mask, 3);
    const std::string sep = sep_byte == 0 ? "," : sep_byte == 1 ? "" : std::string(1, static_cast<char>(sep_byte));
    const unsigned char zeros = byte_at(mask, 4);
    std::string v = std::string(static_cast<size_t>(std::max(0, 18 - L)), '0') + value;
    int sign = 0;
    char& last = v.back();
    if (last >= kNegativeZero && last <= kNegativeZero + 9) last = static_cast<char>('0' + (last - kNegativeZero)), sign = -1;
    else if (is_digit(last)) sign = 1;
    else last = '0', v.assign(18, '0');
    if (!std::all_of(v.begin(), v.end(), is_digit)) {
        v.assign(18, '0');
        if (sign < 0) sign = 0;
    }
    const std::string whole = v.substr(0, 18 - static_cast<size_t>(d)), fraction = v.substr(18 - static_cast<size_t>(d));
    const std::string whole18 = std::string(static_cast<size_t>(d), '0') + whole;  // 18 integer positions
    const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    if ((o & kBlankWhenZero) && zero) return "";
    std::string lead, trail, before, after;
    auto place_sign = [&](const std::string& s) {
        if (o & kSignTrailing) trail = s, after = (o & kSignSpace) ? " " : after;
        else lead = s, before = (o & kSignSpace) ? " " : before;
    };
    if (sign < 0 && !(o & kUnsigned)) {
        if (o & kParens) lead = "(", trail = ")";
        else place_sign("-");
    } else if (sign > 0 && (o & kShowPlus)) {
        place_sign("+");
    }
    std::string lead_currency, trail_currency;
    if (o & kShowCurrency) {
        if (o & kCurrencyTrailing) trail_currency = "$", after = (o & kCurrencySpace) ? " " : after;
        else lead_currency = "$", before = (o & kCurrencySpace) ? " " : before;
    }
    const std::string prefix = lead + lead_currency, suffix = trail + trail_currency;
    // The integer text: 18 digits in groups, or five zeros and the digits.
    std::string integer;
    if (!sep.empty()) {
        for (int g = 0; g < 6; ++g) integer += (g ? sep : "") + whole18.substr(static_cast<size_t>(3 * g), 3);
    } else {
        integer = "00000" + whole18;
    }
    const size_t first = integer.find_first_of("123456789");
    const bool int_zero = first == std::string::npos;
    const int k = i == 0 ? 0 : sep.empty() ? i : i + (i - 1) / 3;
    if (zeros == 0 || zeros == 1) {
        integer = int_zero ? (zeros == 0 ? "0" : "") : integer.substr(first);
    } else {
        if (zeros != 2)
            for (size_t p = 0; p < (int_zero ? integer.size() : first); ++p) integer[p] = static_cast<char>(zeros);
        integer = integer.substr(integer.size() - static_cast<size_t>(std::min<int>(k, static_cast<int>(integer.size()))));
    }
    std::string text = prefix + before + integer;
    std::string shown_fraction = fraction;
    if (o & kTrimZeros)
        while (!shown_fraction.empty() && shown_fraction.back() == '0') shown_fraction.pop_back();
    if (d > 0) text += std::string(1, point) + shown_fraction;
    return text + after + suffix;
}

std::string significant_digits(const std::string& text) {
    std::string digits;
    for (char ch : text)
        if (is_digit(ch)) digits += ch;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "";
    return digits.substr(first, digits.find_last_not_of('0') + 1 - first);
}

// The stored value of typed text; `cut` when digits were dropped.
std::string numeric_parse(const std::string& typed, int L, int d, const std::string& mask, bool& cut) {
    const uint16_t o = numeric_options(mask);
    const char decimal = numeric_point(mask);
    cut = false;
    std::string ints, fraction;
    bool point = false, significant = false, negative = false;
    for (char ch : typed) {
        if (ch == decimal && !point) point = true;
        else if (is_digit(ch)) {
            (point ? fraction : ints) += ch;
            significant = significant || ch != '0';
        } else if ((ch == '-' || ch == '(') && !significant && !point) negative = true;
    }
    if (significant && !negative)
        for (size_t p = typed.size(); p-- > 0;) {
            const char ch = typed[p];
            if (is_digit(ch) || ch == decimal) break;
            if (ch == '-' || ch == ')') negative = true;
        }
    d = std::min(d, L);
    std::string value(static_cast<size_t>(L), '0');
    const int n_int = static_cast<int>(ints.size()), n_frac = static_cast<int>(fraction.size());
    int s = (o & kImpliedPoint) && !point ? L - (n_int + n_frac) + 1 : (L - d) - n_int + 1;
    const std::string all = ints + fraction;
    for (char ch : all) {
        if (s < 1) cut = true;
        else if (s <= L) value[static_cast<size_t>(s - 1)] = ch;
        ++s;
    }
    if (!((o & kUnsigned) && !(o & kShowPlus)) && negative)
        value.back() = static_cast<char>(kNegativeZero + (value.back() - '0'));
    return value;
}

// ---- dates and times --------------------------------------------------------------

// The digit groups of typed text, filled from the right.
std::vector<std::string> digit_groups(const std::string& text, int count) {
    std::vector<std::string> g(static_cast<size_t>(count), "  ");
    int gi = count - 1, pos = 1;
    for (int i = static_cast<int>(text.size()) - 1; i >= 0 && gi >= 0; --i) {
        const char ch = text[static_cast<size_t>(i)];
        if (is_digit(ch)) {
            g[static_cast<size_t>(gi)][static_cast<size_t>(pos)] = ch;
            if (pos == 1) {
                g[static_cast<size_t>(gi)][0] = '0';
                pos = 0;
            } else {
                --gi;
                pos = 1;
                if (i > 0 && !is_digit(text[static_cast<size_t>(i - 1)])) --i;
            }
        } else {
            --gi;
            pos = 1;
        }
    }
    return g;
}
int group_number(const std::string& g) {
    int n = 0;
    for (char ch : g) n = n * 10 + (is_digit(ch) ? ch - '0' : 0);
    return n;
}
bool two_digits(const std::string& g) { return is_digit(g[0]) && is_digit(g[1]); }

bool valid_date(int year, int month, int day) {
    if (year < 100) year += 2000;
    return year >= 1601 && month >= 1 && month <= 12 && day >= 1 && day <= days_in(year, month);
}

// The field's digits of a date in the order its options give.
std::string date_value(int year, int month, int day, int L, unsigned char options) {
    const std::string y = L == 8 ? digits(year, 4) : digits(year % 100, 2), m = digits(month, 2), dd = digits(day, 2);
    if (options & kYearFirst) return y + m + dd;
    if (options & kDayFirst) return dd + m + y;
    return m + dd + y;
}

void date_fields(const std::string& value, unsigned char options, int& year, int& month, int& day) {
    const int L = static_cast<int>(value.size());
    const size_t yl = L == 8 ? 4 : 2;
    auto num = [&](size_t at, size_t n) { return std::atoi(value.substr(at, n).c_str()); };
    if (options & kYearFirst) year = num(0, yl), month = num(yl, 2), day = num(yl + 2, 2);
    else if (options & kDayFirst) day = num(0, 2), month = num(2, 2), year = num(4, yl);
    else month = num(0, 2), day = num(2, 2), year = num(4, yl);
}

std::string date_display(const std::string& value, const std::string& mask) {
    const unsigned char o = byte_at(mask, 0);
    const char sep = byte_at(mask, 2) ? static_cast<char>(byte_at(mask, 2)) : '/';
    if (!std::all_of(value.begin(), value.end(), is_digit)) return "";
    int year, month, day;
    date_fields(value, o, year, month, day);
    if (!(o & kLocaleOrder)) {
        // The system's short date of the headless locale, M/d/yyyy.
        if (year < 100) year += 2000;
        if (!valid_date(year, month, day)) return "";
        return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
    }
    if (year == 0 && month == 0 && day == 0 && (o & kDateBlankWhenZero)) return "";
    return digits(month, 2) + sep + digits(day, 2) + sep + (value.size() == 8 ? digits(year, 4) : digits(year % 100, 2));
}

// The value of typed date text; false when it is no date.
bool date_parse(const std::string& typed, int L, const std::string& mask, std::string& value) {
    const std::vector<std::string> g = digit_groups(typed, 4);
    int year, month, day;
    if (two_digits(g[0])) month = group_number(g[0]), day = group_number(g[1]), year = group_number(g[2] + g[3]);
    else if (L == 8) month = group_number(g[1]), day = group_number(g[2]), year = 2000 + group_number(g[3]);
    else month = group_number(g[1]), day = group_number(g[2]), year = group_number(g[3]);
    if (!valid_date(year, month, day)) return false;
    value = date_value(year, month, day, L, byte_at(mask, 0));
    return true;
}

std::string time_display(const std::string& value, const std::string& mask) {
    const bool seconds = value.size() == 6;
    std::string v = std::all_of(value.begin(), value.end(), is_digit) ? value : std::string(value.size(), '0');
    const int hours = std::atoi(v.substr(0, 2).c_str());
    const std::string rest = v.substr(2, 2) + (seconds ? ":" + v.substr(4, 2) : "");
    if (byte_at(mask, 0) & k24Hour) return v.substr(0, 2) + ":" + rest;
    // The 12-hour picture hh:mm[:ss] tt of the headless locale.
    return digits(hours % 12 == 0 ? 12 : hours % 12, 2) + ":" + rest + (hours < 12 ? " AM" : " PM");
}

bool time_parse(const std::string& typed, int L, std::string& value) {
    // A time marker (AM or PM, any case) may end the text; any other letter
    // makes it no time.
    std::string text = typed;
    int marker = 0;
    std::string folded = text;
    for (char& ch : folded) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    while (!folded.empty() && folded.back() == ' ') folded.pop_back();
    for (const char* m : {"AM", "PM"})
        if (marker == 0 && folded.size() >= 2 && folded.compare(folded.size() - 2, 2, m) == 0) {
            marker = m[0] == 'A' ? 1 : 2;
            text = text.substr(0, folded.size() - 2);
        }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char ch : text)
        if (std::isalpha(static_cast<unsigned char>(ch))) return false;
    const std::vector<std::string> g = digit_groups(text, 3);
    int hours, minutes, seconds = 0;
    if (L == 6 && two_digits(g[0])) hours = group_number(g[0]), minutes = group_number(g[1]), seconds = group_number(g[2]);
    else hours = group_number(g[1]), minutes = group_number(g[2]);
    if (marker != 0) {
        if (hours < 1 || hours > 12) return false;
        if (marker == 2 && hours < 12) hours += 12;
        if (marker == 1 && hours == 12) hours = 0;
    }
    if (hours > 23 || minutes > 59 || seconds > 59) return false;
    value = digits(hours, 2) + digits(minutes, 2) + (L == 6 ? digits(seconds, 2) : "");
    return true;
}

// ---- templates ----------------------------------------------------------------------

std::string template_text(const std::string& mask) {
    std::string t = mask.size() > 2 ? mask.substr(2) : "";
    return t.substr(0, t.find('\0'));
}

std::string template_display(const std::string& value, unsigned char kind, const std::string& mask) {
    const unsigned char o = byte_at(mask, 0);
    const char ph = static_cast<char>(byte_at(mask, 1));
    const std::string t = template_text(mask);
    const size_t L = value.size();
    auto spaces = [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p)
            if (value[p] != ' ') return false;
        return true;
    };
    std::string out;
    if (kind != 'S') {
        size_t ti = 0, v = 0;
        for (; ti < t.size() && v < L && value[v] != '\0'; ++ti) {
            if (t[ti] == ph) {
                if ((o & kStopAtBlanks) && spaces(v, L)) v = L;
                else if ((o & kSkipLeading) && spaces(0, v + 1)) ++v;
                else out += value[v++];
            } else {
                if ((o & kNoLeadingLiterals) && v == 0) continue;
                if ((o & kStopAtBlanks) && spaces(v, L)) v = L;
                else if ((o & kSkipLeading) && out.empty()) continue;
                else out += t[ti];
            }
        }
        if (v < L && value[v] != '\0') {
            out += value.substr(v, value.find('\0', v) == std::string::npos ? std::string::npos : value.find('\0', v) - v);
        } else if (!(o & (kNoTrailingLiterals | kStopAtBlanks))) {
            for (; ti < t.size(); ++ti)
                if (t[ti] != ph) out += t[ti];
        }
        return out;
    }
    // Kind "S", from the right.
    int ti = static_cast<int>(t.size()) - 1, v = static_cast<int>(L) - 1;
    auto zeros_to = [&](int to) {
        for (int p = 0; p <= to; ++p)
            if (value[static_cast<size_t>(p)] != '0') return false;
        return true;
    };
    std::string rev;
    for (; ti >= 0 && v >= 0; --ti) {
        // Omit a zero group: while nothing is shown, a run of placeholders at
        // the right whose value characters are all "0" is left out with the
        // literal to its left.
        if ((o & kStopAtBlanks) && rev.empty() && t[static_cast<size_t>(ti)] == ph) {
            if (value[static_cast<size_t>(v)] > '0') {
                rev += value[static_cast<size_t>(v--)];
                continue;
            }
            int rt = ti, rv = v;
            bool significant = false;
            for (; rt >= 0 && rv >= 0 && t[static_cast<size_t>(rt)] == ph; --rt, --rv)
                significant = significant || value[static_cast<size_t>(rv)] > '0';
            if (!significant) {
                ti = rt;  // the loop's step passes the literal that ends the run
                v = rv;
                continue;
            }
        }
        if ((o & kSkipLeading) && zeros_to(v)) --v;
        else if (t[static_cast<size_t>(ti)] == ph) rev += value[static_cast<size_t>(v--)];
        else rev += t[static_cast<size_t>(ti)];
    }
    for (; v >= 0; --v) rev += value[static_cast<size_t>(v)];
    if (!(o & kNoLeadingLiterals))
        for (; ti >= 0; --ti) {
            const char ch = t[static_cast<size_t>(ti)];
            if (ch == ph || (ti > 0 && t[static_cast<size_t>(ti - 1)] == ph)) break;
            rev += ch;
        }
    return std::string(rev.rbegin(), rev.rend());
}

// The stored value of typed template text; `cut` when data was dropped.
std::string template_parse(const std::string& typed, unsigned char kind, int L, const std::string& mask, bool& cut) {
    const char ph = static_cast<char>(byte_at(mask, 1));
    const std::string t = template_text(mask);
    std::string data;
    for (char ch : typed)
        if (ch == ph || t.find(ch) == std::string::npos) data += ch;
    const auto n = static_cast<size_t>(L);
    cut = data.size() > n;
    if (kind == 'S' && (byte_at(mask, 0) & kStopAtBlanks)) {
        // Omit a zero group: the data from the left, zeros on its right.
        data.resize(std::min(data.size(), n));
        return data + std::string(n - data.size(), '0');
    }
    if (kind == 'S') {
        if (data.size() > n) data = data.substr(data.size() - n);
        return std::string(n - data.size(), '0') + data;
    }
    data.resize(std::min(data.size(), n));
    return padded(data.empty() ? " " : data, n);
}

}  // namespace masks_model

// ---- the fields drawn ----------------------------------------------------------------

// A kind of masked field: its table style, format kind, length and mask, and
// for a validated edit its value table.
struct MaskedKind {
    const char* style;
    unsigned char format;
    int16_t length;
    std::string mask;
    std::vector<std::string> table;
};

std::string numeric_mask(uint16_t options, unsigned char sep = 0, unsigned char zeros = 0) {
    return std::string{static_cast<char>(options >> 8), static_cast<char>(options & 0xFF), '\0', static_cast<char>(sep),
                       static_cast<char>(zeros), '\0', '\0', '\0'};
}
std::string record(std::initializer_list<unsigned char> head, const std::string& tail = "") {
    std::string s;
    for (unsigned char b : head) s += static_cast<char>(b);
    return s + tail;
}

const std::vector<MaskedKind>& masked_kinds() {
    using namespace masks_model;
    static const std::vector<MaskedKind> kinds = {
        {"numeric mask, unsigned", 2, 7, numeric_mask(kUnsigned), {}},
        {"numeric mask, signed", 2, 7, numeric_mask(0), {}},
        {"numeric mask, sign after", 0, 6, numeric_mask(kSignTrailing | kSignSpace), {}},
        {"numeric mask, ( ) and currency", 2, 8, numeric_mask(kParens | kShowCurrency), {}},
        {"numeric mask, blank zero, no commas", 0, 5, numeric_mask(kBlankWhenZero, 1), {}},
        {"numeric mask, zeros kept, plus", 2, 6, numeric_mask(kShowPlus, 0, 2), {}},
        {"numeric mask, fill *", 0, 6, numeric_mask(kUnsigned, 0, '*'), {}},
        {"numeric mask, implied point", 2, 7, numeric_mask(kImpliedPoint), {}},
        {"numeric mask, own point , grouped by .", 2, 8, record({0, 0, ',', '.', 0, 0, 0, 0}), {}},
        {"numeric mask, currency after, trimmed", 3, 8,
         numeric_mask(kShowCurrency | kCurrencyTrailing | kCurrencySpace | kTrimZeros), {}},
        {"N date, year first", 'N', 8, record({kYearFirst | kLocaleOrder, 0, 0}), {}},
        {"N date, 6 digits, -", 'N', 6, record({kLocaleOrder, 0, '-'}), {}},
        {"N date, day first, blank zero", 'N', 8, record({kDayFirst | kLocaleOrder | kDateBlankWhenZero, 0, 0}), {}},
        {"N date, system short date", 'N', 8, record({0, 0, 0}), {}},
        {"U time, 24 hours", 'U', 4, record({k24Hour, 0, 0}), {}},
        {"U time, 12 hours, seconds", 'U', 6, record({0, 0, 0}), {}},
        {"9 mask ###-##-####", '9', 9, record({0, '#'}, "###-##-####"), {}},
        {"A mask ##-##", 'A', 6, record({0, '#'}, "##-##"), {}},
        {"A mask [#####], no trailing literals", 'A', 5, record({kNoTrailingLiterals, '#'}, "[#####]"), {}},
        {"C mask, stop at blanks", 'C', 6, record({kStopAtBlanks, '#'}, "##/##/##"), {}},
        {"S mask ###-###", 'S', 6, record({0, '#'}, "###-###"), {}},
        {"S mask, zeros suppressed", 'S', 10, record({kSkipLeading, '#'}, "(###) ###-####"), {}},
        {"S mask ###.##, zero group omitted", 'S', 5, record({kStopAtBlanks, '#'}, "###.##"), {}},
        {"X", 'X', 6, "", {}},
        {"V-Edit Y/N", 'A', 1, "", {"Y", "N"}},
        {"V-Edit range", 0, 3, "", {"1-10", "50"}},
        {"V-Edit range, 2 decimals", 2, 5, "", {"5-900", "1500"}},
    };
    return kinds;
}

bool numeric_format(unsigned char format) { return format <= 18; }

// The text the field shows for its value.
std::string mask_display(const Control& c) {
    using namespace masks_model;
    if (numeric_format(c.format)) return numeric_display(c.value, c.format, c.mask);
    if (c.format == 'N') return date_display(c.value, c.mask);
    if (c.format == 'U') return time_display(c.value, c.mask);
    if (c.format == 'X') return c.value;
    if (c.mask.empty() || byte_at(c.mask, 1) == 0) return rtrim(c.value);
    return template_display(c.value, c.format, c.mask);
}

// What leaving the field with `text` gives: the value stored and the box
// shown ("" none). `kept` when the field keeps its value (a refusal).
struct Outcome {
    std::string value, box;
    bool kept = false;
};

std::string allowed_list(const Control& c) {
    std::string list;
    for (const std::string& e : c.table) list += " " + e;
    return list;
}

std::string parse_typed(const Control& c, const std::string& text, bool& cut, bool& invalid) {
    using namespace masks_model;
    cut = invalid = false;
    const auto L = static_cast<size_t>(c.length);
    if (numeric_format(c.format)) {
        const std::string value = numeric_parse(text, c.length, c.format, c.mask, cut);
        Control shown = c;
        shown.value = value;
        if (!cut && significant_digits(text) != significant_digits(mask_display(shown))) cut = true;
        return value;
    }
    if (c.format == 'N' || c.format == 'U') {
        std::string value;
        invalid = !(c.format == 'N' ? date_parse(text, c.length, c.mask, value) : time_parse(text, c.length, value));
        return invalid ? c.value : value;
    }
    if (c.format == 'X' || c.mask.empty()) {
        cut = text.size() > L;
        return padded(text.empty() ? " " : text.substr(0, std::min(text.size(), L)), L);
    }
    return template_parse(text, c.format, c.length, c.mask, cut);
}

Outcome leave_with(const Control& c, const std::string& text) {
    Outcome out;
    out.value = c.value;
    if (text == mask_display(c)) return out;
    bool cut = false, invalid = false;
    const std::string value = parse_typed(c, text, cut, invalid);
    if (!c.table.empty()) {
        bool found = false;
        for (const std::string& e : c.table) {
            const size_t dash = e.find('-');
            const std::string low = e.substr(0, dash), high = dash == std::string::npos ? low : e.substr(dash + 1);
            if (numeric_format(c.format)) {
                // The table holds numbers as the field stores them: 5-900 in
                // a field of two decimals is 0.05 to 9.00.
                const long a = std::atol(low.c_str()), b = std::atol(high.c_str()), x = std::atol(value.c_str());
                found = found || (x >= std::min(a, b) && x <= std::max(a, b));
            } else {
                // A text kind without a mask compares the typed text itself,
                // not the part of it the field would keep.
                const std::string lo = padded(low, 101), hi = padded(high, 101), x = padded(text.empty() ? " " : text, 101);
                found = found || (x >= std::min(lo, hi) && x <= std::max(lo, hi));
            }
        }
        if (!found) {
            out.box = allowed_list(c);
            out.kept = true;
            return out;
        }
    }
    if (invalid) {
        out.box = masks_model::kInvalidDate;
        out.kept = true;
        return out;
    }
    out.value = value;
    if (cut) out.box = masks_model::kCut;
    return out;
}

// The read-back at an event: the typed text taken (the actions keep it a
// text the field accepts), and the value shown formatted.
void mask_read_back(Control& c) {
    if (c.typed) c.value = leave_with(c, c.text).value;
    c.typed = false;
    c.text = mask_display(c);
    c.text_known = true;
}

// Which characters the field refuses while typing.
bool mask_accepts(const Control& c, char ch) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x20) return true;
    if (numeric_format(c.format)) {
        if (ch == '-') {
            const uint16_t o = masks_model::numeric_options(c.mask);
            if ((o & masks_model::kUnsigned) && !(o & masks_model::kShowPlus)) return false;
        }
        return std::isdigit(u) || ch == '+' || ch == '-' || ch == '.' || ch == masks_model::numeric_point(c.mask);
    }
    if (c.format == 'N') return std::isdigit(u) || ch == '-' || ch == '/';
    const bool literal = masks_model::template_text(c.mask).find(ch) != std::string::npos && ch != '#';
    if (c.format == '9') return std::isdigit(u) || literal;
    if (c.format == 'S') return std::isdigit(u) || (masks_model::template_text(c.mask).find(ch) != std::string::npos && ch != '#');
    if (c.format == 'C') return std::isalnum(u);
    return true;
}

// A character an amount field takes in a paste: besides what it takes typed,
// what its display adds to the digits (the thousands separator, "+", "$",
// parentheses, blanks, a fill character), as an amount copied from a field.
// A template field takes its template's literals, as it shows them.
bool mask_takes_pasted(const Control& c, char ch) {
    if (mask_accepts(c, ch)) return true;
    if ((c.format == 'B' || c.format == 'C') && masks_model::template_text(c.mask).find(ch) != std::string::npos &&
        ch != '#')
        return true;
    if (!numeric_format(c.format)) return false;
    const unsigned char sep = masks_model::byte_at(c.mask, 3), fill = masks_model::byte_at(c.mask, 4);
    return ch == '(' || ch == ')' || ch == ' ' || ch == '+' || ch == '$' || (sep == 0 && ch == ',') ||
           (sep > 1 && ch == static_cast<char>(sep)) || (fill > 2 && ch == static_cast<char>(fill));
}

Control draw_masked_edit(Rng& rng) {
    const std::vector<MaskedKind>& kinds = masked_kinds();
    const MaskedKind& k = kinds[static_cast<size_t>(pick(rng, static_cast<int>(kinds.size())))];
    Control c;
    c.kind = Kind::edit;
    c.name = "masked edit";
    c.style = k.style;
    c.by_mask = true;
    c.format = k.format;
    c.length = k.length;
    c.mask = k.mask;
    c.table = k.table;
    c.autoskip = false;
    const size_t L = static_cast<size_t>(c.length);
    if (!c.table.empty()) {
        c.value = numeric_format(c.format) ? digits(1 + pick(rng, 10), c.length) : (chance(rng, 50) ? "Y" : "N");
    } else if (numeric_format(c.format)) {
        const uint16_t o = masks_model::numeric_options(c.mask);
        std::string v = chance(rng, 15) ? std::string(L, '0') : digits(pick(rng, 100000), c.length).substr(0, L);
        v = std::string(L - std::min(L, v.size()), '0') + v;
        const bool signed_kind = !((o & masks_model::kUnsigned) && !(o & masks_model::kShowPlus));
        if (signed_kind && v.find_first_not_of('0') != std::string::npos && chance(rng, 40))
            v.back() = static_cast<char>(masks_model::kNegativeZero + (v.back() - '0'));
        c.value = v;
    } else if (c.format == 'N') {
        const unsigned char o = masks_model::byte_at(c.mask, 0);
        c.value = (o & masks_model::kDateBlankWhenZero) && chance(rng, 30)
                      ? std::string(L, '0')
                      : masks_model::date_value(2000 + pick(rng, 30), 1 + pick(rng, 12), 1 + pick(rng, 28), c.length, o);
    } else if (c.format == 'U') {
        c.value = digits(pick(rng, 24), 2) + digits(pick(rng, 60), 2) + (L == 6 ? digits(pick(rng, 60), 2) : "");
    } else if (c.format == '9' || c.format == 'S') {
        c.value = digits(pick(rng, 1000000), 6);
        c.value = c.value.size() >= L ? c.value.substr(c.value.size() - L) : std::string(L - c.value.size(), '0') + c.value;
        if ((masks_model::byte_at(c.mask, 0) & masks_model::kStopAtBlanks) && chance(rng, 40))
            c.value = padded(c.value.substr(0, L - 2), L, '0');
        if (c.format == '9' && chance(rng, 40)) c.value = padded(c.value.substr(0, 5), L);
    } else {
        const std::string alphabet = c.format == 'C' ? kLetters + kDigits : kLetters + kDigits + "-. ";
        c.value = padded(random_word(rng, alphabet == "" ? kLetters : alphabet, 1, static_cast<int>(L)), L);
    }
    // A template field whose application value is blank shows only the
    // template's literals.
    const bool template_kind = c.format == 'A' || c.format == 'C' || c.format == '9' || c.format == 'S';
    if (template_kind && masks_model::byte_at(c.mask, 1) != 0 && c.table.empty() && chance(rng, 20)) c.value = std::string(L, ' ');
    c.text = mask_display(c);
    c.text_known = true;
    return c;
}

// An edit whose text holds none of the person's characters: a masked field
// of a template kind that shows nothing but blanks and the template's
// literals, or an amount that shows zero (no digit but "0"). A click into it
// selects that whole text.
bool shows_no_value(const Control& c) {
    if (c.kind == Kind::edit && (c.numeric || (c.by_mask && numeric_format(c.format))))
        return c.text.find_first_of("123456789") == std::string::npos;
    const bool template_kind = c.format == 'A' || c.format == 'B' || c.format == 'C' || c.format == '9' || c.format == 'S';
    if (!c.by_mask || !template_kind || masks_model::byte_at(c.mask, 1) == 0) return false;
    const std::string literals = masks_model::template_text(c.mask);
    for (char ch : c.text)
        if (ch != ' ' && literals.find(ch) == std::string::npos) return false;
    return true;
}

// ---- the built panel -----------------------------------------------------------------

void build_masked_edit(PanelBuilder& b, ControlSpec& s, const Control& c) {
    if (!c.mask.empty()) s.mask_number = static_cast<unsigned char>(b.add_mask(c.mask));
    if (c.table.empty()) return;
    const auto count = static_cast<int16_t>(c.table.size());
    int16_t entry_length = 0;
    for (const std::string& e : c.table) entry_length = std::max(entry_length, static_cast<int16_t>(e.size()));
    std::vector<unsigned char> d(13, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &entry_length, 2);
    d[12] = '-';
    s.type = kControlValidatedEdit;
    s.data_length = 2 + count + count * entry_length;
    s.extension = d;
}

void fill_masked_edit(BuiltPanel& items, const Control& c) {
    if (c.table.empty()) return;
    const auto at = static_cast<size_t>(items.data_areas[static_cast<size_t>(c.entry - 1)]);
    const auto count = static_cast<int16_t>(c.table.size());
    size_t entry_length = 0;
    for (const std::string& e : c.table) entry_length = std::max(entry_length, e.size());
    std::memcpy(items.panel3.data() + at, &count, 2);
    for (size_t i = 0; i < c.table.size(); ++i)
        std::memcpy(items.panel3.data() + at + 2 + static_cast<size_t>(count) + i * entry_length,
                    padded(c.table[i], entry_length).data(), entry_length);
}
