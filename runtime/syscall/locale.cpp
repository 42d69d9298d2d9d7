// Locale, time and character-conversion wrappers of QV_API: case conversion
// in place, letter tests, locale settings, date and time pictures, the system
// time, and conversions between the ANSI code page and UTF-16.
//
// The trace takes fixed slices of the caller's texts (20 bytes before a case
// conversion, 15 after it, 15 bytes of a wide buffer); each slice stops at
// the end of the caller's item.
#include "runtime/syscall/locale.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/files.h"
#include "qvplat/locale.h"

#include <string>

namespace {

using namespace qv::wrap;
using qv::kernel::RecordArg;
using qv::kernel::TextArg;

constexpr int kText = 32767;

// `width` bytes of item k as stored, but never more than `limit` (what the
// caller guarantees to be there), blank-padded, at value position `at`.
void put_slice(Call& c, int at, int k, size_t width, size_t limit, bool nul_as_star = false) {
    std::string bytes(c.items.raw(k, std::min(width, limit)));
    if (nul_as_star)
        for (char& b : bytes)
            if (b == '\0') b = '*';
    bytes.resize(width, ' ');
    c.set_positions(at, bytes);
}

// Case conversion: value field 1 shows the text before the call, field 2
// after it and field 3 the count. The slices stop at the count: the panel
// procedures convert single characters held in one-byte areas.
template <uint32_t (*Convert)(char*, uint32_t)>
int32_t convert_case(Call& c) {
    auto count = static_cast<uint32_t>(std::max(c.items.i32(3), 0));
    if (c.tracing) put_slice(c, 1, 2, 20, count);
    size_t got = 0;
    auto* text = reinterpret_cast<char*>(c.items.bytes(2, count, &got));
    auto rc = static_cast<int32_t>(Convert(text, static_cast<uint32_t>(std::min<size_t>(count, got))));
    put_slice(c, 21, 2, 15, count);
    return rc;
}

constexpr Value kCaseValues[] = {val::number(3, 3)};

constexpr Wrapper kCharLowerBuff{
    .name = "QX_CHARLOWERBUFF",
    .items = {item::record(), item::area(kText), item::number(), item::result()},
    .pre_text = "CharLowerBuff",
    .call = convert_case<win::CharLowerBuffA>,
    .capture = Capture::Always,
    .ok = {"CharLowerBuff       (In/OUT/Count)", {kCaseValues[0]}},
    .bad = {">CharLowerBuff      (In/OUT/Count)", {kCaseValues[0]}},
};

constexpr Wrapper kCharUpperBuff{
    .name = "QX_CHARUPPERBUFF",
    .items = {item::record(), item::area(kText), item::number(), item::result()},
    .pre_text = "CharUpperBuff",
    .call = convert_case<win::CharUpperBuffA>,
    .capture = Capture::Always,
    .ok = {"CharUpperBuff       (In/OUT/Count)", {kCaseValues[0]}},
    .bad = {">CharUpperBuff      (In/OUT/Count)", {kCaseValues[0]}},
};

// A date or time picture formatted into the output buffer (item 6), within
// the size given and the caller's item.
template <int (*Format)(uint32_t, uint32_t, const win::SYSTEMTIME*, const char*, char*, int)>
int32_t format_picture(Call& c) {
    const Items& it = c.items;
    RecordArg<win::SYSTEMTIME> time(it, 4);
    TextArg picture(it, 5);
    int size = std::max(it.i32(7), 0);
    size_t got = 0;
    auto* buffer = reinterpret_cast<char*>(it.bytes(6, static_cast<size_t>(size), &got));
    return Format(it.u32(2), it.u32(3), time.get(), picture.c_str(), buffer,
                  buffer ? static_cast<int>(std::min<size_t>(static_cast<size_t>(size), got)) : 0);
}

constexpr Wrapper kGetDateFormat{
    .name = "QX_GETDATEFORMAT",
    .items = {item::record(), item::number(), item::number(), item::area(16), item::area(kText), item::area(kText),
              item::number(), item::result()},
    .pre_text = "GetDateFormat",
    .call = format_picture<win::GetDateFormatA>,
    .ok = {"GetDateFormat          (Formatted)", {val::text(1, 6, 20)}},
    .bad = {">GetDateFormat         (Formatted)", {val::text(1, 6, 20)}},
};

constexpr Wrapper kGetTimeFormat{
    .name = "QX_GETTIMEFORMAT",
    .items = {item::record(), item::number(), item::number(), item::area(16), item::area(kText), item::area(kText),
              item::number(), item::result()},
    .pre_text = "GetTimeFormat",
    .call = format_picture<win::GetTimeFormatA>,
    .ok = {"GetTimeFormat          (Formatted)", {val::text(1, 6, 20)}},
    .bad = {">GetTimeFormat         (Formatted)", {val::text(1, 6, 20)}},
};

constexpr Wrapper kGetLocaleInfo{
    .name = "QX_GETLOCALEINFO",
    .items = {item::record(), item::number(), item::number(), item::area(kText), item::number(), item::result()},
    .pre_text = "GetLocaleInfo",
    .call = [](Call& c) {
        int size = std::max(c.items.i32(5), 0);
        size_t got = 0;
        auto* buffer = reinterpret_cast<char*>(c.items.bytes(4, static_cast<size_t>(size), &got));
        return win::GetLocaleInfoA(c.items.u32(2), c.items.u32(3), buffer,
                                   buffer ? static_cast<int>(std::min<size_t>(static_cast<size_t>(size), got)) : 0);
    },
    .ok = {"GetLocaleInfo       (Info/ID/Type)", {val::text(1, 4, 20), val::hex(2, 2), val::hex(3, 3)}},
    .bad = {">GetLocaleInfo      (Info/ID/Type)", {val::text(1, 4, 20), val::hex(2, 2), val::hex(3, 3)}},
};

constexpr Wrapper kGetSystemTime{
    .name = "QX_GETSYSTEMTIME",
    .items = {item::record(), item::area(16)},
    .call = [](Call& c) {
        RecordArg<win::SYSTEMTIME> time(c.items, 2, false);
        win::GetSystemTime(time.get());
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

constexpr Wrapper kGetUserDefaultLcid{
    .name = "QX_GETUSERDEFAULTLCID",
    .items = {item::record(), item::result()},
    .pre_text = "GetUserDefaultLCID",
    .call = [](Call&) { return static_cast<int32_t>(win::GetUserDefaultLCID()); },
    .ok = {"GetUserDefaultLCID            (ID)", {val::result(1, 'H')}},
    .bad = {">GetUserDefaultLCID           (ID)", {val::result(1, 'H')}},
};

constexpr Wrapper kIsCharAlpha{
    .name = "QX_ISCHARALPHA",
    .items = {item::record(), item::area(1), item::result()},
    .pre_text = "IsCharAlpha",
    .call = [](Call& c) { return win::IsCharAlphaA(static_cast<char>(c.items.byte(2))); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"IsCharAlpha            (Char/BOOL)", {val::raw(1, 2, 1), val::result(3)}},
};

constexpr Wrapper kIsCharAlphaNumeric{
    .name = "QX_ISCHARALPHANUMERIC",
    .items = {item::record(), item::area(1), item::result()},
    .pre_text = "IsCharAlphaNumeric",
    .call = [](Call& c) { return win::IsCharAlphaNumericA(static_cast<char>(c.items.byte(2))); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"IsCharAlphaNumeric     (Char/BOOL)", {val::raw(1, 2, 1), val::result(3)}},
};


constexpr Wrapper kMultiByteToWideChar{
    .name = "QX_MULTIBYTETOWIDECHAR",
    .items = {item::record(), item::number(), item::number(), item::area(kText), item::number(), item::area(65534),
              item::number(), item::result()},
    .pre_text = "MultiByteToWideChar",
    .call = [](Call& c) {
        const Items& it = c.items;
        int length = it.i32(5);
        // A text "ended by NUL" is read only within the caller's item.
        std::string text = length == -1 ? std::string(it.text(4, it.size(4))) : std::string();
        size_t got_in = 0;
        const unsigned char* in = it.bytes(4, length > 0 ? static_cast<size_t>(length) : 0, &got_in);
        int size = std::max(it.i32(7), 0);
        size_t got_out = 0;
        auto* wide = reinterpret_cast<uint16_t*>(it.bytes(6, static_cast<size_t>(size) * 2, &got_out));
        int room = wide ? static_cast<int>(std::min<size_t>(static_cast<size_t>(size), got_out / 2)) : 0;
        int rc = length == -1 ? win::MultiByteToWideChar(it.u32(2), it.u32(3), text.c_str(), -1, wide, room)
                              : win::MultiByteToWideChar(it.u32(2), it.u32(3), reinterpret_cast<const char*>(in),
                                                         static_cast<int>(std::min<size_t>(
                                                             static_cast<size_t>(std::max(length, 0)), got_in)),
                                                         wide, room);
        if (c.tracing) {
            // The multibyte text (within its length) and the first 15 bytes of
            // the wide buffer (within its size), NULs shown as "*".
            if (length >= 0) {
                std::string_view given(reinterpret_cast<const char*>(in), in ? std::min<size_t>(static_cast<size_t>(length), got_in) : 0);
                put_slice(c, 1, 4, 20, std::min(given.size(), given.find('\0')));
            }
            else c.set_positions(1, std::string(text.substr(0, 20)).append(20 - std::min<size_t>(text.size(), 20), ' '));
            put_slice(c, 21, 6, 15, static_cast<size_t>(room) * 2, true);
        }
        return rc;
    },
    .ok = {"MultiByteToWide (Buf/BufW/Code/rc)", {val::hex(3, 2), val::result(4)}},
    .bad = {">MultiByteToWide  (Buf/BufW/CP/rc)", {val::hex(3, 2), val::result(4)}},
};

constexpr Wrapper kWideCharToMultiByte{
    .name = "QX_WIDECHARTOMULTIBYTE",
    .items = {item::record(), item::number(), item::number(), item::area(65534), item::number(), item::area(kText),
              item::number(), item::area(1), item::number(), item::result()},
    .pre_text = "WideCharToMultiByte",
    .call = [](Call& c) {
        const Items& it = c.items;
        int length = it.i32(5);
        size_t got_in = 0;
        const unsigned char* in = it.bytes(4, SIZE_MAX / 4, &got_in);
        std::u16string wide;
        if (in) {
            size_t units = got_in / 2;
            if (length >= 0) {
                units = std::min(units, static_cast<size_t>(length));
            } else {
                // A text ended by NUL: its NUL is looked for unit by unit
                // inside the item, so that nothing after it is read (the
                // caller's text may be far shorter than the item's size).
                size_t nul = 0;
                while (nul < units && (in[2 * nul] | in[2 * nul + 1]) != 0) ++nul;
                units = nul;
            }
            wide.resize(units);
            std::memcpy(wide.data(), in, units * 2);
        }
        int size = std::max(it.i32(7), 0);
        size_t got_out = 0;
        auto* out = reinterpret_cast<char*>(it.bytes(6, static_cast<size_t>(size), &got_out));
        int room = out ? static_cast<int>(std::min<size_t>(static_cast<size_t>(size), got_out)) : 0;
        int32_t used = 0;
        const char* fallback = it.present(8) ? static_cast<const char*>(it.addr(8)) : nullptr;
        int rc = win::WideCharToMultiByte(
            it.u32(2), it.u32(3), in ? reinterpret_cast<const uint16_t*>(wide.c_str()) : nullptr,
            length == -1 ? -1 : static_cast<int>(wide.size()), out, room, fallback, it.present(9) ? &used : nullptr);
        if (rc) it.set_i32(9, used);
        // The wide text's first 15 bytes as they lie in the item (within it;
        // a text ended by NUL, within the text and its NUL).
        if (c.tracing) put_slice(c, 21, 4, 15, length == -1 ? (wide.size() + 1) * 2 : SIZE_MAX, true);
        return rc;
    },
    .ok = {"WideCharToMulti  (Buf/BufW/Code/n)", {val::text(1, 6, 20), val::hex(3, 2), val::result(4)}},
    .bad = {">WideCharToMulti   (Buf/BufW/CP/n)", {val::text(1, 6, 20), val::hex(3, 2), val::result(4)}},
};

}  // namespace

QV_LOCALE_ENTRIES(QV_DEFINE_ENTRY)
