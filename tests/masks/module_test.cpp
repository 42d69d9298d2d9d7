// The mask module around the families: zero and oversized lengths, short
// items, kinds without a mask, the trace lines (with a value kept out of the
// log), and the exported entries' item sizes.
#include "mask_fixture.h"

#include "runtime/common/trace_records.h"

extern "C" int QV_MASK(void*, void*, void*, void*, void*);
extern "C" int QV_DEMASK(void*, void*, void*, void*, void*);
extern "C" int QV_MASK_INIT();

namespace qvtest {
namespace {

TEST_F(MaskTest, ZeroOrNegativeLengthLeavesTheText) {
    for (int16_t length : {int16_t{0}, int16_t{-3}}) {
        EXPECT_EQ(format(2, length, "12345", numeric_mask({})).text, "12345");
        EXPECT_EQ(format(2, length, "12345", numeric_mask({})).rc, 0);
        const Outcome parsed = parse(2, length, "12345", numeric_mask({}));
        EXPECT_EQ(parsed.text, "12345");
        EXPECT_EQ(parsed.rc, 8);
    }
}

TEST_F(MaskTest, KindsWithoutAMaskLeaveTheText) {
    for (char kind : {'T', 'H', 'Z', '\x13'}) {
        EXPECT_EQ(format(kind, 5, "ab de", numeric_mask({})).text, "ab de") << kind;
        const Outcome parsed = parse(kind, 5, "ab de", numeric_mask({}));
        EXPECT_EQ(parsed.text, "ab de") << kind;
        EXPECT_EQ(parsed.rc, 0) << kind;
    }
}

// Items exactly as long as the caller has them (heap blocks of their own, so
// that the sanitizer sees any read or write beyond them).
struct ShortItems {
    std::vector<char> text;
    std::vector<unsigned char> locale, mask;
    qv::masks::MaskItems items(uint8_t kind, int16_t length) {
        return {text, kind, length, locale, mask};
    }
};

TEST_F(MaskTest, LengthThatDoesNotFitTheAreaIsNoLength) {
    const qv::LocaleBlock full = test_locale();
    ShortItems s{std::vector<char>{'1', '2', '3', '4', '5', '6', '7', '8'},
                 std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(&full),
                                            reinterpret_cast<const unsigned char*>(&full) + sizeof full),
                 numeric_mask({})};
    EXPECT_EQ(qv::masks::parse(s.items(2, 8)), 8);
    EXPECT_EQ(std::string(s.text.data(), 8), "12345678");
    EXPECT_EQ(qv::masks::format(s.items(2, 8)), 0);  // nothing shown; formatting always gives 0
    EXPECT_EQ(std::string(s.text.data(), 8), "12345678");
    // L = 7 fits with its NUL; the display is cut to the area.
    EXPECT_EQ(qv::masks::format(s.items(2, 7)), 0);
    EXPECT_EQ(std::string(s.text.data()), "12,345.");
    // The cut falls between characters: a literal of three bytes that
    // does not fit whole is left out.
    ShortItems t{std::vector<char>{'1', '2', '3', '4', '5', '\0', '\0', '\0'}, s.locale,
                 template_mask(0, "#####\u20ac")};
    EXPECT_EQ(qv::masks::format(t.items('A', 5)), 0);
    EXPECT_EQ(std::string(t.text.data()), "12345");
}

TEST_F(MaskTest, ShortRecordsReadOnlyWhatTheCallerHas) {
    // A 16-byte mask record, a 6-byte locale block (separators only: the signs read as NUL).
    ShortItems s{std::vector<char>(12, '\0'), {'/', '0', ':', '0', '.', ','}, std::vector<unsigned char>(16, 0)};
    std::memcpy(s.text.data(), "0012345", 7);
    EXPECT_EQ(qv::masks::format(s.items(2, 7)), 0);
    EXPECT_EQ(std::string(s.text.data()), "123.45");
    std::memcpy(s.text.data(), "-1,234.5", 9);
    EXPECT_EQ(qv::masks::parse(s.items(2, 7)), 0);
    EXPECT_EQ(std::string(s.text.data(), 6), "012345");
    // Typed text without a NUL ends at the area's end.
    std::memset(s.text.data(), '9', s.text.size());
    EXPECT_EQ(qv::masks::parse(s.items('A', 4)), 1);
    EXPECT_EQ(std::string(s.text.data()), "9999");
    // A one-byte template record has a placeholder of NUL and no template.
    ShortItems t{std::vector<char>{'A', 'B', 'C', '\0'}, {}, {0x80}};
    EXPECT_EQ(qv::masks::format(t.items('A', 3)), 0);
    EXPECT_EQ(std::string(t.text.data()), "ABC");
}

TEST_F(MaskTest, StoredValuesThatAreNotDigits) {
    EXPECT_EQ(format(2, 5, "1a3.5", numeric_mask({})).text, "0.00");
    EXPECT_EQ(format('N', 8, "12/31/05", date_time_mask(qv::datetime_option::kLocaleOrder)).text, "");
    EXPECT_EQ(format('U', 6, "ab:cd:", date_time_mask(qv::datetime_option::k24Hour)).text, "00:00:00");
    // Lengths outside the date and time layouts leave the text.
    EXPECT_EQ(format('N', 7, "1231200", date_time_mask(qv::datetime_option::kLocaleOrder)).text, "1231200");
    EXPECT_EQ(format('U', 5, "14301", date_time_mask(0)).text, "14301");
}

class MaskTraceTest : public MaskTest {
protected:
    void SetUp() override {
        MaskTest::SetUp();
        setenv("QV_MASK", "1F", 1);
    }
    std::string log() { return read_file(qv::trace::event_log_path()); }
};

TEST_F(MaskTraceTest, WritesTheEntryInputAndResultLines) {
    format(2, 7, "0012345", numeric_mask({.options = qv::numeric_option::kShowCurrency}));
    parse(2, 0, "secret", numeric_mask({}));
    const std::string text = log();
    EXPECT_NE(text.find("|QV_MASK |Masker OutBound (FldLng)"), std::string::npos) << text;
    EXPECT_NE(text.find("0012345"), std::string::npos);
    EXPECT_NE(text.find("Input     (String/Length/Dec/Mask)"), std::string::npos);
    EXPECT_NE(text.find("0800"), std::string::npos);  // option byte 1 0x08 read in native order
    EXPECT_NE(text.find("Masker Result (Rc,FldLng)"), std::string::npos);
    EXPECT_NE(text.find("Masker InBound (FldLng)"), std::string::npos);
    EXPECT_NE(text.find("DEMASK Called with zero lenght !!"), std::string::npos);
    EXPECT_NE(text.find("+0000000008"), std::string::npos);  // the result code 8
}

// With tracing on, a prepared mask's calls write every line the typed calls write.
TEST_F(MaskTraceTest, PreparedMaskWritesTheTypedCallsLines) {
    const MaskRecord mask = numeric_mask({.options = qv::numeric_option::kShowCurrency});
    format(2, 7, "0012345", mask);
    parse(2, 7, "1.5", mask);
    const std::string typed = log();
    qv::masks::PreparedMask prepared;
    prepared_ = &prepared;
    format(2, 7, "0012345", mask);
    parse(2, 7, "1.5", mask);
    const std::string both = log();
    ASSERT_EQ(both.substr(0, typed.size()), typed);
    auto lines = [](std::string_view text) {
        std::vector<std::string> out;
        for (size_t at = 0, end; at < text.size(); at = end + 1) {
            end = std::min(text.find('\n', at), text.size());
            std::string_view line = text.substr(at, end - at);
            // The module's lines from the program name on (the log's header and time stamps differ).
            size_t name = line.find("|QV_MASK");
            if (name != std::string_view::npos) out.emplace_back(line.substr(name));
        }
        return out;
    };
    EXPECT_EQ(lines(both.substr(typed.size())), lines(typed));
}

TEST_F(MaskTraceTest, LocaleFailureLineShowsTheBlockInHexadecimal) {
    qv::LocaleBlock locale = test_locale();
    locale.date_order.set("X");
    EXPECT_EQ(parse('N', 8, "12/31/2005", date_time_mask(0), locale).rc, 16);
    const std::string text = log();
    EXPECT_NE(text.find("Masker Fail (LocaleData)"), std::string::npos) << text;
    EXPECT_NE(text.find("2F58 3A30h"), std::string::npos) << text;  // "/X:0"
}

TEST_F(MaskTraceTest, ValueKeptOutOfTheLog) {
    std::vector<char> area(64, '\0');
    std::memcpy(area.data(), "hunter2", 7);
    const qv::LocaleBlock locale = test_locale();
    const MaskRecord mask = template_mask(0, "#######");
    qv::masks::MaskItems items{area, 'A', 7, {reinterpret_cast<const unsigned char*>(&locale), sizeof locale}, mask,
                               false};
    EXPECT_EQ(qv::masks::parse(items), 0);
    EXPECT_EQ(std::string(area.data()), "hunter2");
    const std::string text = log();
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_NE(text.find("<data not logged>"), std::string::npos);
}

TEST_F(MaskTest, NoTraceLinesWithoutALevel) {
    format(2, 7, "0012345", numeric_mask({}));
    EXPECT_FALSE(std::filesystem::exists(qv::trace::event_log_path()));
}

TEST_F(MaskTest, ExportedEntriesTakeFullItemsFromCallers) {
    char text[5000] = "123456w";
    uint8_t kind = 2;
    int16_t length = 7;
    qv::LocaleBlock locale = test_locale();
    MaskRecord mask = numeric_mask({});
    EXPECT_EQ(QV_MASK(text, &kind, &length, &locale, mask.data()), 0);
    EXPECT_STREQ(text, "-12,345.67");
    EXPECT_EQ(QV_DEMASK(text, &kind, &length, &locale, mask.data()), 0);
    EXPECT_STREQ(text, "123456w");
    // Omitted items: no text is no length; omitted records read as NUL.
    EXPECT_EQ(QV_DEMASK(nullptr, &kind, &length, &locale, mask.data()), 8);
    EXPECT_EQ(QV_MASK(text, &kind, &length, nullptr, nullptr), 0);
    EXPECT_EQ(QV_MASK_INIT(), 0);
}

}  // namespace
}  // namespace qvtest
