// Panel strings (QV_GETSTRING) and text extent (QK_GETSTRINGEXTENT): every
// text in every language, the edge cases of the fetch, areas the fetch must
// not overrun, and the font model the extent rests on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qvplat/font_metrics.h"
#include "runtime/panel/panel_definition.h"
#include "tests/panel/random_panels.h"
#include "tests/support/panel_builder.h"
#include "tests/support/tempdir.h"

// Fetches texts by two routes and compares them with what the PanelBuilder was given:
// panel_string() and fetch_string() take sized views, while the exported entry takes a request
// record and bare pointers. Fill characters in and behind the output areas show exactly which
// bytes a fetch wrote. The panels come from random seeds for breadth, or are built by hand where a
// limit or a damaged entry matters. The last two tests need no panel: they fix the font's pixel
// widths first and then the dialog units computed from them.
extern "C" int QV_GETSTRING(void* request, void* output, void* panel1, void* panel2);
extern "C" int QK_GETSTRINGEXTENT(void* window, void* text, void* extent);

namespace {

using namespace qv::panel;
using Bytes = std::vector<unsigned char>;

class Strings : public ::testing::Test {
protected:
    // Replaces any value already in the environment, so each test of the fixture runs with its own
    // temporary directory as QV_HOME.
    void SetUp() override { setenv("QV_HOME", home_.path().c_str(), 1); }
    qvtest::TempDir home_;
};

// Calls QV_GETSTRING as a C program does (no COBOL frame: a 32,000-byte
// area). Returns the area, which starts filled with '#'.
std::string get_string(qvtest::BuiltPanel& items, int language, int type, int number, size_t area = 32000) {
    StringRequest request{};
    request.language.set(static_cast<int16_t>(language));
    request.type.set(static_cast<int16_t>(type));
    request.number.set(static_cast<int16_t>(number));
    // Sixteen fill characters lie behind the area. The entry is not told `area`, so a caller must
    // not pass less than the 32,000 bytes it may fill.
    std::string out(area + 16, '#');
    QV_GETSTRING(&request, out.data(), items.panel1.data(), items.panel2.data());
    return out;
}

// Without a NUL, find() gives npos and the whole area comes back, fill characters included, so a
// missing terminator fails the comparison.
std::string c_string(const std::string& area) { return area.substr(0, area.find('\0')); }

TEST_F(Strings, EveryTextInEveryLanguage) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        const qvtest::PanelBuilder panel = qvtest::random_panel(seed);
        for (int layout : {8, 7, 6}) {
            // Layouts 7 and 6 are built packed and layout 8 plain, so both ways of taking in
            // Panel-2 are used.
            qvtest::BuiltPanel items = panel.build({.layout = layout, .packed = layout != 8});
            // plan_intake() has to come first, since it tells how large the copy must be. The
            // fetches below read this copy and not the item, which may still be packed.
            Bytes copy(plan_intake(items.panel2).copy_size);
            ASSERT_EQ(fill_copy(items.panel2, copy), DefStatus::kOk);
            for (int16_t type = 1; type <= kStringTypeCount; ++type) {
                for (int number = 1; number <= panel.string_count(type); ++number) {
                    // Runs from one below the first language to one above the last, so the values
                    // out of range are fetched for each text too.
                    for (int lang = -1; lang <= panel.languages(); ++lang) {
                        SCOPED_TRACE("seed " + std::to_string(seed) + " type " + std::to_string(type) + " number " +
                                     std::to_string(number) + " language " + std::to_string(lang));
                        const std::string expected = panel.text(type, number, lang);
                        ASSERT_EQ(panel_string(lang, type, number, items.panel1, copy), expected);
                        // The longest random text has 700 characters, so 1024 bytes leave room for
                        // the terminator and `terminated` must be true.
                        std::string area(1024, '#');
                        FetchResult r = fetch_string(lang, type, number,
                                                     MutableBytes(reinterpret_cast<unsigned char*>(area.data()), area.size()),
                                                     items.panel1, copy);
                        ASSERT_TRUE(r.terminated);
                        // Compared by the returned length and not up to the first NUL, as random
                        // texts can hold NULs themselves. The length leaves out the terminator,
                        // which stands at area[r.length].
                        ASSERT_EQ(area.substr(0, r.length), expected);
                        ASSERT_EQ(area[r.length], '\0');
                    }
                }
            }
        }
    }
}

TEST_F(Strings, EdgeCasesOfTheRequest) {
    qvtest::PanelBuilder panel("MAIN", kPanelMain, 3);
    panel.title({"Title", "Titel", "Titre"});
    for (int i = 1; i <= 39; ++i) panel.add_string(kStringExtra, {"x" + std::to_string(i), "y", "z" + std::to_string(i)});
    panel.add_string(kStringTooltip, {""});
    qvtest::BuiltPanel items = panel.build();
    // One title, 39 extra strings and one tooltip make 41.
    ASSERT_EQ(items.header.strings_per_language.get(), 41);

    // The languages here are 0 to 2, so -1 and 3 both fall back to the first one.
    EXPECT_EQ(c_string(get_string(items, -1, kStringWindowTitle, 1)), "Title");
    EXPECT_EQ(c_string(get_string(items, 3, kStringWindowTitle, 1)), "Title");
    // There is a single window title, and number 5 still finds it: the number has no effect for
    // this type.
    EXPECT_EQ(c_string(get_string(items, 2, kStringWindowTitle, 5)), "Titre");
    EXPECT_EQ(c_string(get_string(items, 2, kStringExtra, 17)), "z17");
    // A type outside 1 to 8 writes nothing at all, not even a terminator, so the caller's area
    // keeps its old content. That differs from a missing text, which gives an empty string.
    for (int type : {0, 9, -1}) {
        const std::string untouched = get_string(items, 0, type, 1);
        EXPECT_EQ(untouched, std::string(32016, '#')) << type;
    }
    const std::string empty = get_string(items, 0, kStringTooltip, 1);
    EXPECT_EQ(empty[0], '\0');
    // An empty text writes its NUL and nothing more; the rest of the area is not padded.
    EXPECT_EQ(empty.substr(1), std::string(32015, '#'));
    // A table that is absent, or a number outside the definition: empty text.
    EXPECT_EQ(get_string(items, 0, kStringMenuItem, 1)[0], '\0');
    EXPECT_EQ(get_string(items, 0, kStringExtra, 30000)[0], '\0');
    EXPECT_EQ(get_string(items, 0, kStringExtra, 0)[0], '\0');
}

TEST_F(Strings, LongTextsFillTheClassicArea) {
    qvtest::PanelBuilder panel;
    // The lengths sit around the limit: 31,999 characters and a NUL fill the area exactly, 32,000
    // leave no room for the NUL, and 32,001 lose their last character.
    for (int length : {31999, 32000, 32001}) panel.add_string(kStringFieldHelp, {std::string(static_cast<size_t>(length), 'L')});
    qvtest::BuiltPanel items = panel.build();
    const std::string a = get_string(items, 0, kStringFieldHelp, 1);
    EXPECT_EQ(a.substr(0, 31999), std::string(31999, 'L'));
    EXPECT_EQ(a[31999], '\0');
    // Both texts give the same area, full and without a terminator, so a caller cannot tell from
    // it whether anything was cut.
    for (int number : {2, 3}) {
        const std::string b = get_string(items, 0, kStringFieldHelp, number);
        EXPECT_EQ(b.substr(0, 32000), std::string(32000, 'L'));
        EXPECT_EQ(b.substr(32000), std::string(16, '#'));   // nothing past the area
    }
}

// The typed path takes the caller's area size: never a byte more.
TEST_F(Strings, SmallAreasAreNeverOverrun) {
    qvtest::PanelBuilder panel;
    panel.title({std::string(2000, 'T')});
    qvtest::BuiltPanel items = panel.build();
    // The title's 2,000 characters exceed each of these sizes, down to a single byte. The text
    // then takes the whole area, and `terminated` is the caller's sign that no NUL follows.
    for (size_t size : {1024u, 255u, 100u, 1u}) {
        std::string area(size + 8, '#');
        FetchResult r = fetch_string(0, kStringWindowTitle, 1,
                                     MutableBytes(reinterpret_cast<unsigned char*>(area.data()), size), items.panel1, items.panel2);
        EXPECT_EQ(r.length, size);
        EXPECT_FALSE(r.terminated);
        EXPECT_EQ(area.substr(size), std::string(8, '#'));
    }
}

// Entries and texts that point outside the items give what lies inside.
TEST_F(Strings, EntriesOutsideTheItems) {
    qvtest::PanelBuilder panel;
    panel.title({"Inside"});
    qvtest::BuiltPanel items = panel.build();
    // The header gives the offset of the title table in Panel-2, and its first entry is the one to
    // damage.
    const size_t entry = static_cast<size_t>(items.header.string_tables[0].get());
    auto with_entry = [&](uint32_t offset, int16_t length) {
        Bytes p2 = items.panel2;
        // An entry starts with a four-byte text offset followed by a two-byte signed length. The
        // change is made in a copy, so each check starts from the sound item.
        std::memcpy(p2.data() + entry, &offset, 4);
        std::memcpy(p2.data() + entry + 4, &length, 2);
        return p2;
    };
    // Cut at the end of Panel-1.
    EXPECT_EQ(panel_string(0, 1, 1, items.panel1, with_entry(3, 30000)), "ide");
    EXPECT_EQ(panel_string(0, 1, 1, items.panel1, with_entry(0x7FFFFFF0u, 6)), "");
    // A negative length must count as no text; turned into an unsigned size it would become
    // enormous.
    EXPECT_EQ(panel_string(0, 1, 1, items.panel1, with_entry(0, -5)), "");
    Bytes no_table = items.panel2;
    // Clears the table's offset in the header, so the panel counts as having no title table.
    std::memset(no_table.data() + 80, 0, 4);
    EXPECT_EQ(panel_string(0, 1, 1, items.panel1, no_table), "");
    // The item itself is intact, but the view ends after 200 bytes and the fetch may not look
    // further.
    EXPECT_EQ(panel_string(0, 1, 1, items.panel1, ByteView(items.panel2.data(), 200)), "");
}

TEST_F(Strings, FirstFetchRegistersTheModuleWithTheTraceLog) {
    qvtest::PanelBuilder panel;
    panel.title({"Traced"});
    qvtest::BuiltPanel items = panel.build();
    EXPECT_EQ(c_string(get_string(items, 0, kStringWindowTitle, 1)), "Traced");
    // The record is read after the fetch, because the checks are about what the fetch leaves in
    // it.
    const qv::TraceControlRecord& record = util_trace_record();
    EXPECT_EQ(record.first_call.view(), "N");
    EXPECT_EQ(record.program.trimmed(), "QV_UTIL");
    EXPECT_EQ(record.program_code.view(), "066");
}

TEST(FontModel, DefaultGuiFontIsDocumented) {
    const qvplat::FontModel& font = qvplat::FontModel::default_gui();
    // 312 pixels over 52 letters average 6, the horizontal base unit. The font's own average width
    // is 5, so the two must not be exchanged.
    EXPECT_EQ(font.text_extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx, 312);
    EXPECT_EQ(font.horizontal_base_unit(), 6);
    EXPECT_EQ(font.vertical_base_unit(), 13);
    EXPECT_EQ(font.metrics().height, 13);
    EXPECT_EQ(font.metrics().ave_char_width, 5);
    EXPECT_EQ(font.metrics().max_char_width, 11);
    EXPECT_EQ(font.metrics().ascent + font.metrics().descent, 13);
    EXPECT_EQ(font.text_extent("").cy, 13);
    // The explicit length brings the NUL into the text. An "a" alone is 5 pixels, so 11 shows that
    // measuring goes on past the NUL.
    EXPECT_EQ(font.text_extent(std::string("a\0b", 3)).cx, 11);
    EXPECT_EQ(font.char_width(0xE9), 6);
    const qvplat::FontModel big = qvplat::FontModel::sized(26, 700);
    EXPECT_EQ(big.char_width('a'), 11);   // 5 * 2, plus 1 for bold
    // A horizontal dialog unit is a quarter of the base unit and a vertical one an eighth: 4 * 6 /
    // 4 = 6 and 8 * 13 / 8 = 13.
    EXPECT_EQ(qvplat::dialog_units_to_pixels_x(4, 6), 6);
    EXPECT_EQ(qvplat::dialog_units_to_pixels_y(8, 13), 13);
}

TEST(TextExtent, DialogUnitsRoundHalfAway) {
    struct Case {
        std::string text;
        int32_t pixels, width, height;
    };
    // The width is pixels * 4 / 6, rounded: 100 gives 66.67 and so 67, while 11 gives 7.33 and so
    // 7. The height is 13 * 8 / 13 = 8 for any text, even the empty one.
    const std::vector<Case> cases = {
        {std::string(20, 'a'), 100, 67, 8},          // 66.67
        {std::string(19, 'a') + "(", 99, 66, 8},      // 66
        {"i", 2, 1, 8},                               // 1.33
        {"W", 11, 7, 8},                              // 7.33
        {"Wi", 13, 9, 8},                             // 8.67
        {"", 0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Checked first and fatal, so a changed font width is not mistaken for a rounding error.
        ASSERT_EQ(qvplat::FontModel::default_gui().text_extent(c.text).cx, c.pixels);
        // The entry gets no length and must stop at the first NUL, unlike text_extent(), which
        // measures the whole string it is given.
        std::string text = c.text + '\0' + "ignored";
        TextExtentRecord extent{};
        int32_t window = 0x104;
        EXPECT_EQ(QK_GETSTRINGEXTENT(&window, text.data(), &extent), 0);
        EXPECT_EQ(extent.width.get(), c.width);
        EXPECT_EQ(extent.height.get(), c.height);
        EXPECT_EQ(extent.ave_char_width.get(), 5);
        EXPECT_EQ(extent.char_height.get(), 13);
    }
    // 18 pixels at base unit 6 is exactly 12: 3 "a" + "r" = 18.
    TextExtentRecord extent{};
    measure_text("aaar", extent);
    EXPECT_EQ(extent.width.get(), 12);
}

}  // namespace
