// Locale tables, date and time pictures, Windows-1252 case rules, UTF-16
// conversion, and their wrappers.
#include "kernel_fixture.h"

#include "qvplat/last_error.h"
#include "qvplat/locale.h"
#include "runtime/syscall/locale.h"

namespace qvtest {
namespace {

using namespace win;

class LocaleTest : public KernelTest {
protected:
    void TearDown() override {
        unsetenv("QV_LOCALE");
        KernelTest::TearDown();
    }
    static SYSTEMTIME when(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        SYSTEMTIME t{};
        t.year.set(static_cast<uint16_t>(y)), t.month.set(static_cast<uint16_t>(mo)), t.day.set(static_cast<uint16_t>(d));
        t.hour.set(static_cast<uint16_t>(h)), t.minute.set(static_cast<uint16_t>(mi)), t.second.set(static_cast<uint16_t>(s));
        return t;
    }
    static std::string info(LCID id, LCTYPE type) {
        char buffer[80];
        int n = GetLocaleInfoA(id, type, buffer, sizeof buffer);
        return n ? std::string(buffer, static_cast<size_t>(n - 1)) : "<fail>";
    }
    static std::string date(LCID id, DWORD flags, const SYSTEMTIME& t, const char* picture) {
        char buffer[80];
        int n = GetDateFormatA(id, flags, &t, picture, buffer, sizeof buffer);
        return n ? std::string(buffer, static_cast<size_t>(n - 1)) : "<fail>";
    }
    static std::string time_of(LCID id, DWORD flags, const SYSTEMTIME& t, const char* picture) {
        char buffer[80];
        int n = GetTimeFormatA(id, flags, &t, picture, buffer, sizeof buffer);
        return n ? std::string(buffer, static_cast<size_t>(n - 1)) : "<fail>";
    }
};

TEST_F(LocaleTest, SettingsComeFromTheFixedTables) {
    struct Case {
        LCID id;
        LCTYPE type;
        const char* value;
    } cases[] = {
        {0x0409, LOCALE_SDECIMAL, "."},     {0x0409, LOCALE_STHOUSAND, ","}, {0x0409, LOCALE_SCURRENCY, "$"},
        {0x0409, LOCALE_SDATE, "/"},        {0x0409, LOCALE_IDATE, "0"},     {0x0409, LOCALE_ITIME, "0"},
        {0x0407, LOCALE_SDECIMAL, ","},     {0x0407, LOCALE_STHOUSAND, "."}, {0x0407, LOCALE_SCURRENCY, "\xE2\x82\xAC"},
        {0x0407, LOCALE_SDATE, "."},        {0x0407, LOCALE_IDATE, "1"},     {0x0407, LOCALE_STIME, ":"},
        {0x0407, LOCALE_SNEGATIVESIGN, "-"}, {0x0407, LOCALE_SPOSITIVESIGN, ""}, {0x0809, LOCALE_SCURRENCY, "\xC2\xA3"},
        {0x0407, LOCALE_SMONTHNAME1 + 2, "M\xC3\xA4rz"}, {0x0407, LOCALE_SDAYNAME1 + 6, "Sonntag"},
        {0x040C, LOCALE_STHOUSAND, "\xC2\xA0"}, {0x040C, LOCALE_SMONTHNAME1 + 11, "d\xC3\xA9" "cembre"},
        {0x0409, 0x9999, "<fail>"},         {0x0411, LOCALE_SDECIMAL, "<fail>"},
    };
    for (const Case& c : cases) EXPECT_EQ(info(c.id, c.type), c.value) << std::hex << c.id << " " << c.type;
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SDECIMAL, nullptr, 0), 2) << "the size needed";
    char one[1];
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SSHORTDATE, one, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    setenv("QV_LOCALE", "de-DE", 1);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), ",");
    setenv("QV_LOCALE", "0809", 1);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0809u);
}

TEST_F(LocaleTest, DateAndTimePicturesFollowTheWindowsSyntax) {
    SYSTEMTIME t = when(2026, 3, 5, 14, 7, 9);
    struct Case {
        LCID id;
        DWORD flags;
        const char* picture;
        const char* out;
    } dates[] = {
        {0x0409, DATE_SHORTDATE, nullptr, "3/5/2026"},
        {0x0409, DATE_LONGDATE, nullptr, "Thursday, March 5, 2026"},
        {0x0407, 0, nullptr, "05.03.2026"},
        {0x0407, DATE_LONGDATE, nullptr, "Donnerstag, 5. M\xC3\xA4rz 2026"},
        {0x0409, 0, "ddd dd MMM yy", "Thu 05 Mar 26"},
        {0x0409, 0, "'Day' d 'of' MMMM', '''yy", "Day 5 of March, '26"},
        {0x040C, 0, "dddd d MMMM yyyy", "jeudi 5 mars 2026"},
        {0x0409, DATE_SHORTDATE, "d", "<fail>"},
    };
    for (const Case& c : dates) EXPECT_EQ(date(c.id, c.flags, t, c.picture), c.out) << c.picture;
    Case times[] = {
        {0x0409, 0, nullptr, "2:07:09 PM"},
        {0x0407, 0, nullptr, "14:07:09"},
        {0x0409, TIME_NOSECONDS, nullptr, "2:07 PM"},
        {0x0409, TIME_FORCE24HOURFORMAT, nullptr, "14:07:09"},
        {0x0409, 0, "hh.mm t", "02.07 P"},
        {0x0409, TIME_NOMINUTESORSECONDS, "HH:mm:ss", "14"},
    };
    for (const Case& c : times) EXPECT_EQ(time_of(c.id, c.flags, t, c.picture), c.out) << c.flags;
    SYSTEMTIME bad = when(2026, 13, 1);
    EXPECT_EQ(date(0x0409, 0, bad, nullptr), "<fail>");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Texts are UTF-8: case changes take whole characters, keep the text's
// length in bytes (a letter whose other case is longer or shorter stays as
// it is) and leave a character cut by the length alone; a lone byte that
// starts no character changes by code page 1252.
TEST_F(LocaleTest, CaseChangesTakeWholeUtf8Characters) {
    struct Case {
        std::string text;
        bool upper;
        DWORD length;  // 0: the whole text
        std::string out;
    } cases[] = {
        {"abc\u00e4\u00f6\u00fc\u00df\u00e9\u00ff\u0161xyz", true, 0, "ABC\u00c4\u00d6\u00dc\u00df\u00c9\u0178\u0160XYZ"},
        {"ABC\u00c4\u00c9\u0178 \u540d\u20ac", false, 0, "abc\u00e4\u00e9\u00ff \u540d\u20ac"},
        {"abc\u00e9", true, 4, "ABC\u00e9"},  // é cut after its first byte
        {"\u0131i", true, 0, "\u0131I"},      // dotless i: its capital is one byte
        {"a\xE9z", true, 0, "A\xC9Z"},         // a lone byte: code page 1252
        {"AB\xC3\x89", false, 3, "ab\xC3\x89"},  // É cut: its first byte stays
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        const DWORD length = c.length ? c.length : static_cast<DWORD>(text.size());
        EXPECT_EQ(c.upper ? CharUpperBuffA(text.data(), length) : CharLowerBuffA(text.data(), length), length);
        EXPECT_EQ(text, c.out) << c.text;
    }
}

TEST_F(LocaleTest, ConversionsFollowWindows1252AndUtf8) {
    // Bytes of code page 1252 that form no UTF-8 (a text stored before).
    char text[] = "abc\xE4\xF6\xFC\x9A\xDF\xFFxyz";
    EXPECT_EQ(CharUpperBuffA(text, 12), 12u);
    EXPECT_STREQ(text, "ABC\xC4\xD6\xDC\x8A\xDF\x9FXYZ");
    EXPECT_EQ(CharLowerBuffA(text, 3), 3u);
    EXPECT_STREQ(text, "abc\xC4\xD6\xDC\x8A\xDF\x9FXYZ");
    // A text in UTF-8 keeps every character whole: the letters code page 1252
    // has in both cases change, the rest (the euro sign, 名) stays as it is.
    char utf8[] = "caf\u00e9 \u00fc\u00ff\u0161 \u20ac\u540d \u00c9COLE";
    EXPECT_EQ(CharUpperBuffA(utf8, sizeof utf8 - 1), sizeof utf8 - 1);
    EXPECT_STREQ(utf8, "CAF\u00c9 \u00dc\u0178\u0160 \u20ac\u540d \u00c9COLE");
    CharLowerBuffA(utf8, sizeof utf8 - 1);
    EXPECT_STREQ(utf8, "caf\u00e9 \u00fc\u00ff\u0161 \u20ac\u540d \u00e9cole");
    EXPECT_TRUE(IsCharAlphaA('\xE9'));
    EXPECT_FALSE(IsCharAlphaA('5'));
    EXPECT_TRUE(IsCharAlphaNumericA('5'));
    EXPECT_FALSE(IsCharAlphaNumericA('\xD7'));

    WCHAR wide[16];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xE4", -1, wide, 16), 3);
    EXPECT_EQ(wide[0], 0x20AC);
    EXPECT_EQ(wide[1], 0x00E4);
    char back[16];
    BOOL used = -1;
    EXPECT_EQ(WideCharToMultiByte(1252, 0, wide, 2, back, 16, nullptr, &used), 2);
    EXPECT_EQ(std::string(back, 2), "\x80\xE4");
    EXPECT_EQ(used, 0);
    WCHAR foreign[] = {0x4E2D, 'a', 0};
    EXPECT_EQ(WideCharToMultiByte(1252, 0, foreign, -1, back, 16, nullptr, &used), 3);
    EXPECT_STREQ(back, "?a");
    EXPECT_EQ(used, 1);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, foreign, -1, back, 16, nullptr, nullptr), 5);
    EXPECT_STREQ(back, "\xE4\xB8\xAD" "a");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3", 1, wide, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", 2, wide, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// The run time's texts are UTF-8: a whole character changes case when its
// other case takes as many bytes, any other character keeps its bytes, and a
// character cut by the count is left whole; lone high bytes stay Windows-1252.
TEST_F(LocaleTest, CaseConversionKeepsUtf8CharactersWhole) {
    struct Case {
        bool upper;
        std::string in;
        DWORD count;
        std::string out;
    };
    const Case cases[] = {
        {true, "caf\xC3\xA9 \xC3\xBF \xC5\x93", 11, "CAF\xC3\x89 \xC5\xB8 \xC5\x92"},
        {false, "CAF\xC3\x89 \xC5\xB8 \xC3\x80", 11, "caf\xC3\xA9 \xC3\xBF \xC3\xA0"},
        {true, "\xE5\x90\x8D \xE2\x82\xAC \xC3\x9F x", 12, "\xE5\x90\x8D \xE2\x82\xAC \xC3\x9F X"},
        {false, "\xE5\x90\x8D \xCE\xA9 \xD0\x96", 9, "\xE5\x90\x8D \xCF\x89 \xD0\xB6"},
        {true, "ab\xC3\xA9", 3, "AB\xC3\xA9"},
        {true, "m\xFCller \xE9t\xE9", 11, "M\xDCLLER \xC9T\xC9"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(c.upper ? CharUpperBuffA(text.data(), c.count) : CharLowerBuffA(text.data(), c.count), c.count);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST_F(LocaleTest, CaseWrappersCaptureACountOfZeroAtEveryLevel) {
    Field<20> text("HELLO WORLD!", ' ');
    int32_t count = 12, rc = 0;
    qv::entry::QK_CHARLOWERBUFF(text, &count, &rc);
    EXPECT_EQ(rc, 12);
    EXPECT_EQ(std::string(text.bytes, 20), "hello world!        ");
    count = 0;
    SetLastError(1400);
    qv::entry::QX_CHARUPPERBUFF(&record_, text, &count, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(last_error(), 1400) << "captured although not tracing";
    // A single character: the trace never reads beyond the one-byte item.
    trace_on();
    char one = 'q';
    count = 1;
    qv::entry::QX_CHARUPPERBUFF(&record_, &one, &count, &rc);
    EXPECT_EQ(one, 'Q');
}

TEST_F(LocaleTest, TracedConversionLinesShowWideBytesWithStars) {
    trace_on();
    Field<32767> text("AB");
    char wide[65534] = {};
    int32_t cp = 0, flags = 0, length = -1, size = 100, rc = 0;
    qv::entry::QX_MULTIBYTETOWIDECHAR(&record_, &cp, &flags, text, &length, wide, &size, &rc);
    EXPECT_EQ(rc, 3);
    EXPECT_NE(event_log().find("MultiByteToWide (Buf/BufW/Code/rc) AB                  A*B************"),
              std::string::npos);

    char out[32767] = {};
    char abc[65534] = {'a', 0, 'b', 0, 'c', 0};
    int32_t count = 3, out_size = 50;
    qv::entry::QX_WIDECHARTOMULTIBYTE(&record_, &cp, &flags, abc, &count, out, &out_size, nullptr, nullptr, &rc);
    EXPECT_EQ(rc, 3);
    EXPECT_STREQ(out, "abc");
    // The wide text's first 15 bytes as they lie in the item, past the
    // characters converted.
    EXPECT_NE(event_log().find("WideCharToMulti  (Buf/BufW/Code/n) abc                 a*b*c*********"),
              std::string::npos)
        << event_log();

    char digit = '5';
    qv::entry::QX_ISCHARALPHA(&record_, &digit, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(event_log().find("IsCharAlpha            (Char/BOOL) 5"), std::string::npos);

    char date[32767] = {};
    char when_record[16] = {};
    SYSTEMTIME t = when(2026, 12, 24);
    std::memcpy(when_record, &t, 16);
    int32_t lcid = 0x0407, date_flags = DATE_SHORTDATE, room = 40;
    qv::entry::QX_GETDATEFORMAT(&record_, &lcid, &date_flags, when_record, nullptr, date, &room, &rc);
    EXPECT_STREQ(date, "24.12.2026");
    EXPECT_EQ(rc, 11);
}

// A count of -1: the text ends at its NUL, and nothing past the NUL is read
// (the caller's text may be far shorter than the item's declared size), with
// the trace on or off.
TEST_F(LocaleTest, AWideTextEndedByNulIsReadOnlyToItsNul) {
    for (bool tracing : {false, true}) {
        SCOPED_TRACE(tracing);
        if (tracing) trace_on();
        auto text = std::make_unique<char[]>(10);   // four characters and the NUL, no more
        const char wide[10] = {'W', 0, 'x', 0, 'y', 0, 'z', 0, 0, 0};
        std::memcpy(text.get(), wide, sizeof wide);
        char out[32767] = {};
        int32_t cp = 0, flags = 0, count = -1, out_size = 50, rc = 0;
        qv::entry::QX_WIDECHARTOMULTIBYTE(&record_, &cp, &flags, text.get(), &count, out, &out_size, nullptr, nullptr,
                                          &rc);
        EXPECT_EQ(rc, 5) << "four characters and the NUL";
        EXPECT_STREQ(out, "Wxyz");
    }
    EXPECT_NE(event_log().find("WideCharToMulti  (Buf/BufW/Code/n) Wxyz"), std::string::npos) << event_log();
}

}  // namespace
}  // namespace qvtest
