// Template edit masks: left-to-right kinds "A" to "9" and right-to-left kind
// "S", formatted and parsed, placeholder "#".
#include "mask_fixture.h"

namespace qvtest {
namespace {

using namespace qv::template_option;

// One row of the format table. A row's name becomes part of the generated test name, so it must be
// unique and made of letters, digits or underscores.
struct FormatCase {
    const char* name;
    char kind;
    const char* pattern;
    // Counted in bytes, not characters: in WholeCharactersLeftOver two 2-byte letters, "x" and a
    // space make 6. The value may be shorter, as in ValueEndsAtNul.
    int16_t length;
    const char* value;
    unsigned char options;
    const char* shown;
};

// The plain TEST_F at the end shares this fixture. GetParam must not be called there, since no row
// is bound to it.
class TemplateFormat : public MaskTest, public ::testing::WithParamInterface<FormatCase> {};

// The return code is 0 in every row, so neither a value too short nor one too long for the
// template counts as an error when formatting.
TEST_P(TemplateFormat, ShowsTheValueInTheTemplate) {
    const FormatCase& c = GetParam();
    const Outcome out = format(c.kind, c.length, c.value, template_mask(c.options, c.pattern));
    EXPECT_EQ(out.text, c.shown);
    EXPECT_EQ(out.rc, 0);
}

// From the left, "1234" in "(###) ###-####" runs out after "(123) 4"; the unused placeholders
// vanish but the later "-" stays unless kNoTrailingLiterals is set. Kind "S" fills from the right:
// "123456" in "##-##" puts 34-56 in the template and 12 before it. In ShortValue the digits end at
// the first 5, and of the ") " beyond them just the space shows. OmitZeroGroup drops the "00" of
// "12300" together with its point.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateFormat,
    ::testing::Values(
        FormatCase{"Social", '9', "###-##-####", 9, "123456789", 0, "123-45-6789"},
        FormatCase{"TrailingLiteral", '9', "(###) ###-####", 4, "1234", 0, "(123) 4-"},
        FormatCase{"NoTrailingLiterals", '9', "(###) ###-####", 4, "1234", kNoTrailingLiterals, "(123) 4"},
        FormatCase{"LeftOverValue", 'A', "##-##", 6, "ABCDEF", 0, "AB-CDEF"},
        FormatCase{"SkipLeadingBlanks", 'A', "[#####]", 5, "  XYZ", kSkipLeadingBlanks, "XYZ]"},
        FormatCase{"StopAtBlanks", 'A', "##/##/##", 6, "AB    ", kStopAtBlanks, "AB"},
        FormatCase{"NoLeadingLiterals", 'B', "[##]", 2, "XY", kNoLeadingLiterals, "XY]"},
        FormatCase{"ValueEndsAtNul", 'C', "##-##", 4, "AB", 0, "AB-"},
        FormatCase{"RightToLeft", 'S', "(###) ###-####", 10, "5551234567", 0, "(555) 123-4567"},
        FormatCase{"RightToLeftZeros", 'S', "(###) ###-####", 10, "0005551234", 0, "(000) 555-1234"},
        FormatCase{"SuppressLeadingZeros", 'S', "(###) ###-####", 10, "0005551234", kSuppressLeadingZeros, "555-1234"},
        FormatCase{"ShortValue", 'S', "(###) ###-####", 7, "5551234", 0, " 555-1234"},
        FormatCase{"ShortValueNoLeading", 'S', "(###) ###-####", 7, "5551234", kNoLeadingLiterals, "555-1234"},
        FormatCase{"OmitZeroGroup", 'S', "###.##", 5, "12300", kOmitZeroGroup, "123"},
        FormatCase{"OmitZeroGroupKept", 'S', "###.##", 5, "12345", kOmitZeroGroup, "123.45"},
        FormatCase{"OmitZeroGroupAllZero", 'S', "###.##", 5, "00000", kOmitZeroGroup, ""},
        FormatCase{"LongValueBeforeTemplate", 'S', "##-##", 6, "123456", 0, "1234-56"},
        FormatCase{"NoPlaceholders", 'A', "ab", 3, "XYZ", 0, "abXYZ"},
        // A placeholder stands for a whole character beyond ASCII, its bytes together.
        FormatCase{"WholeCharacters", 'A', "##-##", 9, "\u00e9t\u00e9\u540d", 0, "\u00e9t-\u00e9\u540d"},
        FormatCase{"WholeCharactersLeftOver", 'A', "#-#", 6, "\u00fc\u00dfx ", 0, "\u00fc-\u00dfx "}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    char kind;
    const char* pattern;
    int16_t length;
    const char* typed;
    unsigned char options;
    // From the left a short entry stays short ("123" in a field of 4). Kind "S" pads with zeros to
    // the full length: on the left, or on the right under kOmitZeroGroup.
    const char* stored;
    // 0 when the data fits. In the overflow rows 1 goes with losing the right end ("12345" kept as
    // "1234") and 4 with losing the left end (kept as "2345").
    int rc;
};

class TemplateParse : public MaskTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(TemplateParse, DropsTheLiterals) {
    const ParseCase& c = GetParam();
    const Outcome out = parse(c.kind, c.length, c.typed, template_mask(c.options, c.pattern));
    EXPECT_EQ(out.text, c.stored);
    EXPECT_EQ(out.rc, c.rc);
}

// LiteralBeyondAscii uses a middle dot and a pound sign because their UTF-8 forms share the first
// byte, so matching literals byte by byte would damage the pound signs. In TooManyWholeCharacters
// "ab" leaves 2 of 4 bytes, too few for the 3-byte character.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateParse,
    ::testing::Values(ParseCase{"Social", '9', "###-##-####", 9, "123-45-6789", 0, "123456789", 0},
                      ParseCase{"RightAligned", 'S', "###-###", 6, "12-34", 0, "001234", 0},
                      ParseCase{"OmitZeroGroupFromLeft", 'S', "###-###", 6, "123", kOmitZeroGroup, "123000", 0},
                      ParseCase{"TooManyLeftToRight", '9', "####", 4, "12345", 0, "1234", 1},
                      ParseCase{"TooManyRightToLeft", 'S', "####", 4, "12345", 0, "2345", 4},
                      ParseCase{"TooManyOmitZeroGroup", 'S', "####", 4, "12345", kOmitZeroGroup, "1234", 1},
                      ParseCase{"LiteralWhereDataBelongs", '9', "##-##", 4, "1-2-3", 0, "123", 0},
                      ParseCase{"Parentheses", 'A', "(###) ###-####", 10, "(555) 123-4567", 0, "5551234567", 0},
                      // Characters beyond ASCII whole: a literal drops only itself, a
                      // character the field cannot hold whole is left out.
                      ParseCase{"LiteralBeyondAscii", 'A', "##\u00b7##", 6, "\u00a31\u00b7\u00a32", 0,
                                "\u00a31\u00a32", 0},
                      ParseCase{"TooManyWholeCharacters", 'A', "##-##", 4, "ab-\u540d", 0, "ab", 1}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The limit counts positions, not distinct characters: the repeated "a" uses up all 500.
TEST_F(TemplateParse, OnlyFiveHundredLiteralsAreRecognised) {
    // Literals "a" (500 of them) then "b": "b" counts as data.
    const std::string pattern = std::string(500, 'a') + "b#";
    // Length 5 has room for all three typed characters, so the "a" can go missing only by being
    // matched as a literal.
    const Outcome out = parse('A', 5, "ab1", template_mask(0, pattern));
    EXPECT_EQ(out.text, "b1");
}

TEST_F(TemplateFormat, DisplayStopsAtTheLimitInsideTheArea) {
    // 5,000 value characters: the display keeps 4,999 and its NUL.
    const std::string value(5000, 'x');
    // With its one "-" the full display would take 5,001 bytes, so 6,000 makes the display limit,
    // not the end of the area, do the cutting.
    std::vector<char> area(6000, '\0');
    std::memcpy(area.data(), value.data(), value.size());
    const MaskRecord mask = template_mask(0, "#-#");
    const qv::LocaleBlock locale = test_locale();
    // Calls the library directly so that the test controls the size of the area, which holds the
    // value on entry and the display on return. The locale is passed as a pointer to its bytes and
    // must outlive the call.
    qv::masks::MaskItems items{area, 'A', 5000, {reinterpret_cast<const unsigned char*>(&locale), sizeof locale}, mask};
    EXPECT_EQ(qv::masks::format(items), 0);
    // Byte 4,999 held an "x" of the value before the call, so this count is reached only if format
    // writes the NUL there itself.
    EXPECT_EQ(::strnlen(area.data(), area.size()), qv::masks::kMaxDisplay);
    EXPECT_EQ(std::string(area.data(), 4), "x-xx");
}

}  // namespace
}  // namespace qvtest
