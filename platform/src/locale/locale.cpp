// Locale tables, date and time pictures, Windows-1252 case and letter rules,
// and conversions to and from UTF-16 (see qvplat/locale.h). Texts of the
// tables are in UTF-8, as every text the platform hands out.
#include "qvplat/locale.h"

#include "qvplat/environment.h"
#include "qvplat/last_error.h"
#include "qvplat/utf8.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <cctype>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <strings.h>
#include <string>
#include <string_view>

namespace {

using namespace win;

// Answers locale questions from a fixed table, writes dates and times from format pictures,
// changes letter case and converts between byte texts and UTF-16. The information and format calls
// find their row through find_locale, build the text and deliver it through put_result, which also
// answers size queries. Case changes treat a text as UTF-8 and fall back to Windows-1252 for stray
// bytes, while the single-character tests use Windows-1252 only. The two conversion calls build
// the whole result first and copy it only if it fits, so a buffer that is too small is left
// unwritten.
struct LocaleTable {
    LCID id;
    const char* tag;
    const char* language;          // in the language itself
    const char* english_language;
    const char* decimal;
    const char* thousand;
    const char* currency;
    const char* date_separator;
    const char* time_separator;
    const char* short_date;
    const char* long_date;
    const char* time_format;
    const char* date_order;  // IDATE: 0 MDY, 1 DMY, 2 YMD
    const char* clock;       // ITIME: 0 12-hour, 1 24-hour
    const char* am;
    const char* pm;
    const char* positive;
    const char* negative;
    const char* days[7];          // Monday first
    const char* short_days[7];
    const char* months[12];
    const char* short_months[12];
};

// Rows are filled by position, so the values must follow the field order of LocaleTable exactly.
// Texts such as "d\xC3\xA9" "c." are split because a hex escape runs on through every following
// hex digit and would swallow the c. Where am and pm are empty, a "tt" in a picture writes
// nothing.
const LocaleTable kLocales[] = {
    {0x0409, "en-US", "English (United States)", "English", ".", ",", "$", "/", ":", "M/d/yyyy",
     "dddd, MMMM d, yyyy", "h:mm:ss tt", "0", "0", "AM", "PM", "", "-",
     {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
     {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
      "December"},
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
    {0x0809, "en-GB", "English (United Kingdom)", "English", ".", ",", "\xC2\xA3", "/", ":", "dd/MM/yyyy",
     "dd MMMM yyyy", "HH:mm:ss", "1", "1", "AM", "PM", "", "-",
     {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
     {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
      "December"},
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
    {0x0407, "de-DE", "Deutsch (Deutschland)", "German", ",", ".", "\xE2\x82\xAC", ".", ":", "dd.MM.yyyy",
     "dddd, d. MMMM yyyy", "HH:mm:ss", "1", "1", "", "", "", "-",
     {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},
     {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
     {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
      "Dezember"},
     {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}},
    {0x040C, "fr-FR", "Fran\xC3\xA7" "ais (France)", "French", ",", "\xC2\xA0", "\xE2\x82\xAC", "/", ":", "dd/MM/yyyy",
     "dddd d MMMM yyyy", "HH:mm:ss", "1", "1", "", "", "", "-",
     {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"},
     {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."},
     {"janvier", "f\xC3\xA9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xC3\xBBt", "septembre", "octobre",
      "novembre", "d\xC3\xA9" "cembre"},
     {"janv.", "f\xC3\xA9vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\xC3\xBBt", "sept.", "oct.", "nov.",
      "d\xC3\xA9" "c."}},
    {0x0413, "nl-NL", "Nederlands (Nederland)", "Dutch", ",", ".", "\xE2\x82\xAC", "-", ":", "d-M-yyyy",
     "dddd d MMMM yyyy", "HH:mm:ss", "1", "1", "", "", "", "-",
     {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"},
     {"ma", "di", "wo", "do", "vr", "za", "zo"},
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober",
      "november", "december"},
     {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"}},
};

const LocaleTable* find_locale(LCID id) {
    // The default ids are replaced by the user's locale before the search. The mask below drops
    // the sort order kept above the low 16 bits. Callers must expect nullptr for a locale without
    // a row.
    if (id == LOCALE_USER_DEFAULT || id == LOCALE_SYSTEM_DEFAULT || id == 0) id = GetUserDefaultLCID();
    for (const LocaleTable& t : kLocales)
        if (t.id == (id & 0xFFFF)) return &t;
    return nullptr;
}

// The locale a tag or setting names ("de-DE", "de_DE.UTF-8", "0407").
LCID parse_locale(std::string_view text) {
    // Four hex digits are taken as the id itself: "0407" gives 0x0407. Whether the table has that
    // id is left to find_locale.
    if (text.size() == 4 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos)
        return static_cast<LCID>(std::stoul(std::string(text), nullptr, 16));
    std::string tag(text.substr(0, 5));
    // Makes "de_DE" match "de-DE"; anything after the fifth character, such as ".UTF-8", has
    // already been cut off. A bare "de" matches nothing, because the comparison also covers the
    // end of the shorter text.
    if (tag.size() == 5) tag[2] = '-';
    for (const LocaleTable& t : kLocales)
        if (strncasecmp(t.tag, tag.c_str(), 5) == 0) return t.id;
    return 0;
}

// Copies `text` with its NUL as the locale functions do.
int put_result(const std::string& text, char* buffer, int size) {
    int needed = static_cast<int>(text.size()) + 1;
    // Size 0 is a query: the needed size is returned with the NUL counted, 6 for "10:05", and the
    // buffer is not looked at.
    if (size == 0) return needed;
    // A buffer that is too small gets nothing at all, not a shortened text.
    if (!buffer || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), static_cast<size_t>(needed));
    return needed;
}

int fail(DWORD code) {
    SetLastError(code);
    return 0;
}

bool valid_date(const SYSTEMTIME& t) {
    int y = t.year.get(), m = t.month.get(), d = t.day.get();
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is tested before it indexes kDays, and the order of the && chain ensures this. In
    // a leap year the comparison adds 1 to February's 28: 2000 has a 29 February, 1900 does not.
    // The stored day of the week is not examined, because expand works it out from the date.
    return y >= 1601 && y <= 30827 && m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] + (m == 2 && leap);
}

bool valid_time(const SYSTEMTIME& t) {
    return t.hour.get() < 24 && t.minute.get() < 60 && t.second.get() < 60 && t.milliseconds.get() < 1000;
}

// 0 = Monday ... 6 = Sunday.
int weekday(int y, int m, int d) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the previous year, so that a leap day falls after
    // them. For 29 February 2024 the sum is 2023 + 505 - 20 + 5 + 3 + 29 = 2545, which leaves 4,
    // Thursday counted from Sunday.
    if (m < 3) y -= 1;
    int sunday_first = (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
    // Turns the count to start at Monday, as the day tables do: Thursday 4 becomes (4 + 6) % 7 =
    // 3.
    return (sunday_first + 6) % 7;
}

// time() counts whole seconds, so the milliseconds are not filled in. struct tm counts years from
// 1900 and months from 0, hence the two additions.
SYSTEMTIME local_now() {
    time_t now = time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    SYSTEMTIME t{};
    t.year.set(static_cast<uint16_t>(tm.tm_year + 1900));
    t.month.set(static_cast<uint16_t>(tm.tm_mon + 1));
    t.day_of_week.set(static_cast<uint16_t>(tm.tm_wday));
    t.day.set(static_cast<uint16_t>(tm.tm_mday));
    t.hour.set(static_cast<uint16_t>(tm.tm_hour));
    t.minute.set(static_cast<uint16_t>(tm.tm_min));
    t.second.set(static_cast<uint16_t>(tm.tm_sec));
    return t;
}

// `width` is a minimum filled with zeros: 5 gives "5" at width 1 and "05" at width 2, and a longer
// value is not cut.
std::string number(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// Expands a date or time picture. Letters of the other kind, and every other
// character, are copied; quoted text is copied without its quotes.
std::string expand(std::string_view picture, const SYSTEMTIME& t, const LocaleTable& loc, bool date, DWORD flags) {
    std::string out;
    size_t i = 0;
    // Removes the separator already written before a field that is left out. With TIME_NOSECONDS,
    // "h:mm:ss tt" at 14:05 has reached "2:05:" when ss comes up; the colon goes, and the result
    // is "2:05 PM".
    auto drop_separators = [&out]() {
        while (!out.empty() && !std::isalnum(static_cast<unsigned char>(out.back()))) out.pop_back();
    };
    while (i < picture.size()) {
        char c = picture[i];
        if (c == '\'') {
            ++i;
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    // Two quotes in a row inside quoted text stand for one: 'o''clock' gives
                    // o'clock. Quoted text that is never closed runs to the end of the picture.
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
            continue;
        }
        // The length of a run of the same letter selects the form of the field, so "d", "dd",
        // "ddd" and "dddd" are told apart here.
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        int n = static_cast<int>(run);
        if (date && c == 'd') {
            // The weekday is computed from year, month and day; the day_of_week the caller
            // supplied is ignored.
            int wd = weekday(t.year.get(), t.month.get(), t.day.get());
            out += n == 1 ? number(t.day.get(), 1) : n == 2 ? number(t.day.get(), 2)
                                                   : n == 3 ? loc.short_days[wd]
                                                            : loc.days[wd];
        } else if (date && c == 'M') {
            int m = t.month.get();
            // Indexing with m - 1 relies on the date having passed valid_date, which
            // GetDateFormatA checks before calling.
            out += n == 1 ? number(m, 1) : n == 2 ? number(m, 2) : n == 3 ? loc.short_months[m - 1] : loc.months[m - 1];
        } else if (date && c == 'y') {
            int y = t.year.get();
            // For 2005, "y" gives 5, "yy" gives 05, and three or more letters give 2005.
            out += n == 1 ? number(y % 100, 1) : n == 2 ? number(y % 100, 2) : number(y, 1);
        } else if (date && c == 'g') {
            out += "A.D.";
        } else if (!date && (c == 'h' || c == 'H')) {
            int h = t.hour.get();
            // On the 12-hour clock both 0 and 12 show as 12, and 13 shows as 1.
            // TIME_FORCE24HOURFORMAT makes h count like H.
            if (c == 'h' && !(flags & TIME_FORCE24HOURFORMAT)) h = h % 12 == 0 ? 12 : h % 12;
            out += number(h, n >= 2 ? 2 : 1);
        } else if (!date && c == 'm') {
            // Without minutes "h:mm:ss tt" shrinks in two steps: mm removes the first colon and ss
            // the second, so 14:05 becomes "2 PM".
            if (flags & TIME_NOMINUTESORSECONDS) drop_separators();
            else out += number(t.minute.get(), n >= 2 ? 2 : 1);
        } else if (!date && c == 's') {
            if (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) drop_separators();
            else out += number(t.second.get(), n >= 2 ? 2 : 1);
        } else if (!date && c == 't') {
            // A 24-hour time needs no marker either. The spaces before it are removed so that the
            // text does not end in a blank.
            if (flags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)) {
                while (!out.empty() && out.back() == ' ') out.pop_back();
            } else {
                std::string_view marker = t.hour.get() < 12 ? loc.am : loc.pm;
                // A single t gives the first letter only, A or P; an empty marker stays empty.
                out += n == 1 ? marker.substr(0, 1) : marker;
            }
        } else {
            // Copies the whole run, which also covers letters that have no meaning in this kind of
            // picture.
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

// Case in code page 1252, for bytes that start no UTF-8 character.
unsigned char upper_1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Capitals lie 32 below their small letters here. 0xF7 is the division sign and is left out;
    // 0xDF, the sharp s, lies below the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9E: return 0x8E;
        // The capital of 0xFF lies at 0x9F, outside the regular distance of 32.
        case 0xFF: return 0x9F;
        default: return c;
    }
}

unsigned char lower_1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // The mirror image of upper_1252; 0xD7 is the multiplication sign and has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

// ---- case of UTF-8 texts -----------------------------------------------------

// Unicode's simple case mapping, from the C library's UTF-8 character
// tables whatever locale the program runs in.
locale_t unicode_ctype() {
    // Made once and kept for the life of the process. The result is 0 if the system lacks this
    // locale, and change_case then leaves characters outside ASCII alone.
    static const locale_t ctype = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return ctype;
}

// Whether the bytes from `at` to the end are the start of one UTF-8
// character that the end cuts.
bool cut_character(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length a lead byte announces. 0xC0, 0xC1 and bytes above 0xF4 never start a valid
    // character and give 0, as do continuation bytes.
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // If the full length fits within the text, nothing was cut and the bytes are simply invalid.
    if (length == 0 || at + length <= text.size()) return false;
    for (size_t k = at + 1; k < text.size(); ++k)
        if (!qvplat::utf8::continuation(static_cast<unsigned char>(text[k]))) return false;
    return true;
}

// Changes the case of the whole UTF-8 characters among the first `length`
// bytes in place. The text keeps its length in bytes: a character whose
// other case takes more or fewer bytes stays as it is, and so does a
// character the length cuts. A lone byte that starts no UTF-8 character
// (a text stored in code page 1252) changes by that code page.
void change_case(char* text, size_t length, bool upper) {
    const std::string_view view(text, length);
    const locale_t ctype = unicode_ctype();
    for (size_t at = 0; at < length;) {
        const qvplat::utf8::Decoded c = qvplat::utf8::decode(view, at);
        if (!c.valid) {
            // Must come before the Windows-1252 step: lowering the lone 0xC3 of a cut character
            // would turn it into 0xE3 and spoil the character for a caller who holds the rest.
            // Nothing follows a cut character, so the work ends here.
            if (cut_character(view, at)) return;
            const auto byte = static_cast<unsigned char>(text[at]);
            // Changes a single byte and moves on by one, so the next byte gets its own chance to
            // start a UTF-8 character.
            text[at] = static_cast<char>(upper ? upper_1252(byte) : lower_1252(byte));
            ++at;
            continue;
        }
        char32_t changed = c.code;
        if (c.code < 0x80)
            changed = static_cast<char32_t>(upper ? std::toupper(static_cast<int>(c.code))
                                                  : std::tolower(static_cast<int>(c.code)));
        else if (ctype != static_cast<locale_t>(0))
            changed = static_cast<char32_t>(upper ? towupper_l(static_cast<wint_t>(c.code), ctype)
                                                  : towlower_l(static_cast<wint_t>(c.code), ctype));
        if (changed != c.code) {
            const std::string encoded = qvplat::utf8::encode(changed);
            if (encoded.size() == c.length) std::memcpy(text + at, encoded.data(), c.length);
        }
        at += c.length;
    }
}

// ---- Windows-1252 -----------------------------------------------------------

// UTF-16 of the bytes 0x80 to 0x9F (the undefined ones map to themselves).
const WCHAR k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                             0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                             0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_letter_1252(unsigned char c) {
    // The limit to ASCII keeps the answer independent of the C locale, in which isalpha may accept
    // higher bytes.
    if (std::isalpha(c) && c < 0x80) return true;
    switch (c) {
        case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        case 0xAA: case 0xB5: case 0xBA: return true;
        // From 0xC0 up everything is a letter except the multiplication and division signs.
        default: return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}


enum class Page { Cp1252, Latin1, Ascii, Utf8, Unknown };

Page page_of(UINT cp) {
    switch (cp) {
        // 0, 1 and 3 are the Windows constants CP_ACP, CP_OEMCP and CP_THREAD_ACP; all three are
        // served as Windows-1252.
        case 0: case 1: case 3: case 1252: return Page::Cp1252;
        case 28591: return Page::Latin1;
        case 20127: return Page::Ascii;
        case 65001: return Page::Utf8;
        default: return Page::Unknown;
    }
}

// Decodes the bytes to UTF-16; false on an invalid UTF-8 sequence when `strict`.
bool decode(Page page, std::string_view in, std::u16string& out, bool strict) {
    // The single-byte pages give exactly one unit per byte and cannot fail. `strict` has no effect
    // on them: an ASCII byte of 0x80 or more becomes U+FFFD even then.
    if (page != Page::Utf8) {
        for (unsigned char c : in)
            out += static_cast<char16_t>(page == Page::Cp1252 && c >= 0x80 && c < 0xA0 ? k1252High[c - 0x80]
                                         : page == Page::Ascii && c >= 0x80     ? 0xFFFD
                                                                                : c);
        return true;
    }
    for (size_t i = 0; i < in.size();) {
        auto c = static_cast<unsigned char>(in[i]);
        uint32_t cp = 0;
        // The leading bits give the number of bytes; a stray continuation byte or an impossible
        // lead gives 0 and counts as invalid.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= in.size();
        if (ok) {
            // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for
            // three and 0x07 for four.
            cp = n == 1 ? c : c & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) {
                auto cc = static_cast<unsigned char>(in[i + k]);
                if ((cc >> 6) != 2) ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            // The smallest code point allowed for each length, which refuses overlong forms: C0 80
            // decodes to 0, below the 0x80 that two bytes require. Encoded surrogates and values
            // over 0x10FFFF are refused too.
            static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
        }
        if (!ok) {
            if (strict) return false;
            out += u'\xFFFD';
            // Skips one byte only, so that a good character right behind a broken one is not lost:
            // E2 82 41 gives two replacement characters and then A.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // The 20 bits left after the subtraction are split in halves: U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += n;
    }
    return true;
}

}  // namespace

namespace win {

LCID GetUserDefaultLCID() {
    // The first variable that names a known locale wins. An empty or unrecognised value such as
    // "C" passes on to the next, and US English is used if none fits. The environment is asked on
    // every call, so nothing is remembered between calls.
    for (const char* name : {"QV_LOCALE", "LC_ALL", "LANG"}) {
        if (auto value = qvplat::get_env(name); value && !value->empty()) {
            if (LCID id = parse_locale(*value)) return id;
        }
    }
    return 0x0409;
}

int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size) {
    const LocaleTable* loc = find_locale(locale);
    if (!loc || size < 0) return fail(ERROR_INVALID_PARAMETER);
    // This flag asks for values without the user's changes. The table has no such changes, so the
    // bit is removed to let the type match a case.
    type &= ~LOCALE_NOUSEROVERRIDE;
    const char* value = nullptr;
    switch (type) {
        case LOCALE_SLANGUAGE: value = loc->language; break;
        case LOCALE_SENGLANGUAGE: value = loc->english_language; break;
        case LOCALE_SDECIMAL: value = loc->decimal; break;
        case LOCALE_STHOUSAND: value = loc->thousand; break;
        case LOCALE_SCURRENCY: value = loc->currency; break;
        case LOCALE_SDATE: value = loc->date_separator; break;
        case LOCALE_STIME: value = loc->time_separator; break;
        case LOCALE_SSHORTDATE: value = loc->short_date; break;
        case LOCALE_SLONGDATE: value = loc->long_date; break;
        case LOCALE_STIMEFORMAT: value = loc->time_format; break;
        case LOCALE_IDATE: value = loc->date_order; break;
        case LOCALE_ITIME: value = loc->clock; break;
        case LOCALE_S1159: value = loc->am; break;
        case LOCALE_S2359: value = loc->pm; break;
        case LOCALE_SPOSITIVESIGN: value = loc->positive; break;
        case LOCALE_SNEGATIVESIGN: value = loc->negative; break;
        case LOCALE_IDEFAULTANSICODEPAGE: value = "1252"; break;
        default:
            // Day and month names have consecutive constants, so the distance from the first is
            // the table index; day 1 is Monday, as in the tables. A type that matches no range
            // leaves `value` null and is refused below.
            if (type >= LOCALE_SDAYNAME1 && type < LOCALE_SDAYNAME1 + 7) value = loc->days[type - LOCALE_SDAYNAME1];
            else if (type >= LOCALE_SABBREVDAYNAME1 && type < LOCALE_SABBREVDAYNAME1 + 7)
                value = loc->short_days[type - LOCALE_SABBREVDAYNAME1];
            else if (type >= LOCALE_SMONTHNAME1 && type < LOCALE_SMONTHNAME1 + 12)
                value = loc->months[type - LOCALE_SMONTHNAME1];
            else if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12)
                value = loc->short_months[type - LOCALE_SABBREVMONTHNAME1];
    }
    if (!value) return fail(ERROR_INVALID_FLAGS);
    return put_result(value, buffer, size);
}

int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, const char* picture, char* buffer, int size) {
    const LocaleTable* loc = find_locale(locale);
    if (!loc || size < 0) return fail(ERROR_INVALID_PARAMETER);
    // A picture of the caller's own and a request for a standard one exclude each other.
    if (picture && (flags & (DATE_SHORTDATE | DATE_LONGDATE))) return fail(ERROR_INVALID_FLAGS);
    SYSTEMTIME t = date ? *date : local_now();
    if (!valid_date(t)) return fail(ERROR_INVALID_PARAMETER);
    // The short form is the default when neither flag is given.
    const char* format = picture ? picture : (flags & DATE_LONGDATE) ? loc->long_date : loc->short_date;
    // The flags have no effect on a date, because expand reads them only for time fields.
    return put_result(expand(format, t, *loc, true, flags), buffer, size);
}

int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, const char* picture, char* buffer, int size) {
    const LocaleTable* loc = find_locale(locale);
    if (!loc || size < 0) return fail(ERROR_INVALID_PARAMETER);
    SYSTEMTIME t = time ? *time : local_now();
    // The date part is not checked, because expand uses no date field when it writes a time.
    if (!valid_time(t)) return fail(ERROR_INVALID_PARAMETER);
    return put_result(expand(picture ? picture : loc->time_format, t, *loc, false, flags), buffer, size);
}

// `length` counts bytes, not characters, and is returned unchanged even if the last character is
// cut and left as it was.
DWORD CharUpperBuffA(char* text, DWORD length) {
    if (!text || length == 0) return 0;
    change_case(text, length, true);
    return length;
}

DWORD CharLowerBuffA(char* text, DWORD length) {
    if (!text || length == 0) return 0;
    change_case(text, length, false);
    return length;
}

// Sees one byte only, so it judges by Windows-1252 even if the byte is part of a UTF-8 character.
BOOL IsCharAlphaA(char c) { return is_letter_1252(static_cast<unsigned char>(c)); }

BOOL IsCharAlphaNumericA(char c) {
    return is_letter_1252(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9');
}

int MultiByteToWideChar(UINT code_page, DWORD flags, const char* text, int length, WCHAR* wide, int size) {
    Page page = page_of(code_page);
    if (page == Page::Unknown || !text || length == 0 || length < -1 || size < 0 || (size > 0 && !wide))
        return fail(ERROR_INVALID_PARAMETER);
    // With length -1 the terminating NUL is converted and counted as well: a two-byte UTF-8 letter
    // and its NUL give 2 units. With an explicit length no terminator is added.
    std::string_view in = length == -1 ? std::string_view(text, std::strlen(text) + 1)
                                       : std::string_view(text, static_cast<size_t>(length));
    std::u16string out;
    if (!decode(page, in, out, flags & MB_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    // Size 0 asks for the number of units needed and writes nothing.
    if (size == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(size)) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(wide, out.data(), out.size() * 2);
    return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT code_page, DWORD, const WCHAR* wide, int length, char* text, int size,
                        const char* default_char, BOOL* used_default) {
    Page page = page_of(code_page);
    if (page == Page::Unknown || !wide || length == 0 || length < -1 || size < 0 || (size > 0 && !text))
        return fail(ERROR_INVALID_PARAMETER);
    // UTF-8 can hold every character, so the default character arguments have no meaning there and
    // must both be null.
    if (page == Page::Utf8 && (default_char || used_default)) return fail(ERROR_INVALID_PARAMETER);
    size_t n = 0;
    if (length == -1) {
        while (wide[n]) ++n;
        // Includes the terminating 0, so that the result is terminated too.
        ++n;
    } else {
        n = static_cast<size_t>(length);
    }
    std::string out;
    bool used = false;
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = wide[i];
        if (page == Page::Utf8) {
            // The pair is joined only if its second half lies within the n units. A surrogate on
            // its own becomes U+FFFD.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00u);
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;
            }
            out += qvplat::utf8::encode(c);
            continue;
        }
        int byte = -1;
        // Units that equal their byte value: ASCII on every page, 0xA0 to 0xFF on Windows-1252 and
        // Latin-1, and 0x80 to 0x9F on Latin-1 only.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF && page != Page::Ascii) ||
            (page == Page::Latin1 && c >= 0x80 && c < 0xA0)) {
            byte = static_cast<int>(c);
        } else if (page == Page::Cp1252) {
            // Searches the decoding table backwards: the euro sign U+20AC is entry 0 and gives
            // byte 0x80.
            for (int k = 0; k < 32; ++k)
                if (k1252High[k] == c) byte = 0x80 + k;
        }
        if (byte < 0) {
            used = true;
            // Works per UTF-16 unit, so a character outside the 16-bit range gives two
            // replacements. Only the first byte of default_char is used.
            out += default_char ? *default_char : '?';
        } else {
            out += static_cast<char>(byte);
        }
    }
    // Set before the size tests, so a size query also tells whether characters would be replaced.
    if (used_default) *used_default = used;
    if (size == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(size)) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(text, out.data(), out.size());
    return static_cast<int>(out.size());
}

}  // namespace win
