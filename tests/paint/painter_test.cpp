// The drawing core: surfaces and PNG files, the painter's shapes under
// origin and clip, and text drawn at the font model's advances.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "qvplat/paint.h"
#include "tests/paint/pixels.h"
#include "tests/support/tempdir.h"

namespace {

using namespace qvplat::paint;
using qvplat::TextSize;
using qvtest::count_colour;
using qvtest::count_other;
using qvtest::ink_bounds;

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kBlue = rgb(0, 0, 255);

TEST(Surface, PixelsCopiesAndResize) {
    Surface s(10, 8, kRed);
    EXPECT_EQ(s.pixel(0, 0), kRed);
    EXPECT_EQ(s.pixel(9, 7), kRed);
    EXPECT_EQ(s.pixel(10, 0), kInvalidColor);
    EXPECT_EQ(s.pixel(-1, 0), kInvalidColor);

    // A copy hanging over the source's top-left and the destination's
    // bottom-right: source (0,0) lands at (9,7), the one pixel left.
    Surface blue(6, 6, kBlue);
    s.copy_from(blue, {-2, -2, 8, 8}, {7, 5});
    EXPECT_EQ(count_colour(s, s.rect(), kBlue), 1);
    EXPECT_EQ(s.pixel(9, 7), kBlue);
    s.copy_from(blue, {1, 1, 3, 4}, {0, 0});
    EXPECT_EQ(count_colour(s, {0, 0, 2, 3}, kBlue), 6);
    EXPECT_EQ(s.pixel(2, 0), kRed);

    s.resize(12, 9, kWhite);
    EXPECT_EQ(s.pixel(9, 7), kBlue);
    EXPECT_EQ(s.pixel(11, 8), kWhite);
    EXPECT_EQ(s.pixel(0, 0), kBlue);
    EXPECT_EQ(s.pixel(5, 5), kRed);
}

TEST(Surface, SidesStayWithinBounds) {
    Surface negative(-5, 3);
    EXPECT_EQ(negative.width(), 0);
    EXPECT_EQ(negative.pixel(0, 0), kInvalidColor);
    Surface wide(100000, 2, kRed);
    EXPECT_EQ(wide.width(), kMaxSurfaceSide);
    EXPECT_EQ(wide.pixel(kMaxSurfaceSide - 1, 1), kRed);
    DcState st;
    Painter p(negative, st);
    p.fill_rect({0, 0, 10, 10}, kBlue);
    p.text_out({0, 0}, "nothing to draw on");
}

TEST(Surface, PngRoundTripAndFailure) {
    qvtest::TempDir dir;
    Surface s(5, 4, kWhite);
    DcState st;
    Painter(s, st).fill_rect({1, 1, 3, 2}, rgb(10, 20, 30));
    std::string file = (dir / "s.png").string();
    ASSERT_TRUE(s.save_png(file));
    cairo_surface_t* back = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(back), 5);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(back));
    int stride = cairo_image_surface_get_stride(back) / 4;
    EXPECT_EQ(px[1 * stride + 2] & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFFFFFFu);
    cairo_surface_destroy(back);

    EXPECT_FALSE(s.save_png((dir / "missing" / "s.png").string()));
}

TEST(Painter, FillsFollowOriginClipAndBounds) {
    Surface s(20, 20, kWhite);
    DcState st;
    st.origin = {5, 5};
    Painter p(s, st, Rect{0, 0, 15, 20});
    p.fill_rect({0, 0, 20, 2}, kRed);  // device 5..25 x 5..7, cut at x 15
    EXPECT_EQ(count_colour(s, s.rect(), kRed), 10 * 2);
    EXPECT_EQ(s.pixel(5, 5), kRed);
    EXPECT_EQ(s.pixel(15, 5), kWhite);

    // A clip set on the state between calls holds for the next one, within
    // the painter's bounds; so does a new origin.
    st.clip = Rect{0, 0, 8, 8};
    p.fill_rect({-5, -5, 10, 10}, kBlue);
    p.fill_rect({0, 0, 5, 5}, Brush::hollow());
    EXPECT_EQ(count_colour(s, s.rect(), kBlue), 8 * 8);
    EXPECT_EQ(s.pixel(8, 7), kWhite);
    EXPECT_EQ(s.pixel(7, 7), kBlue);
    st.clip = Rect{10, 10, 30, 30};
    st.origin = {0, 0};
    p.fill_rect({0, 0, 20, 20}, kBlack);
    EXPECT_EQ(count_colour(s, s.rect(), kBlack), 5 * 10);  // x 10..15 (bounds), y 10..20
    st.clip.reset();
    p.text_out({0, 0}, "W");
    EXPECT_GT(count_colour(s, {0, 0, 11, 13}, kBlack), 3);
}

TEST(Painter, FramesLinesRectanglesAndInversions) {
    Surface s(30, 30, kWhite);
    DcState st;
    Painter p(s, st);
    p.frame_rect({2, 2, 8, 6}, kBlack);
    EXPECT_EQ(count_colour(s, {2, 2, 8, 6}, kBlack), 6 * 2 + 2 * 2);
    EXPECT_EQ(s.pixel(4, 4), kWhite);

    // LineTo leaves the end pixel out, in both directions.
    st.pen = {kPenSolid, 1, kRed};
    p.move_to({10, 1});
    p.line_to({15, 1});
    p.line_to({15, 5});
    EXPECT_EQ(count_colour(s, {0, 1, 30, 2}, kRed), 6);  // 10..14, then 15 starting the next
    EXPECT_EQ(s.pixel(15, 1), kRed);  // the start of the second line
    EXPECT_EQ(s.pixel(15, 5), kWhite);
    EXPECT_EQ(st.position, (Point{15, 5}));

    // Rectangle: pen outline, brush inside; a null pen fills all.
    st.pen = {kPenSolid, 1, kBlack};
    st.brush = Brush::solid(kBlue);
    p.rectangle({0, 10, 6, 16});
    EXPECT_EQ(count_colour(s, {0, 10, 6, 16}, kBlack), 20);
    EXPECT_EQ(count_colour(s, {0, 10, 6, 16}, kBlue), 16);
    st.pen.style = kPenNull;
    p.rectangle({10, 10, 14, 14});
    EXPECT_EQ(count_colour(s, {10, 10, 14, 14}, kBlue), 16);

    // Inverting twice, and the focus frame twice, put the pixels back.
    p.invert_rect({20, 20, 25, 25});
    EXPECT_EQ(count_colour(s, {20, 20, 25, 25}, kBlack), 25);
    p.invert_rect({20, 20, 25, 25});
    EXPECT_EQ(count_colour(s, {20, 20, 25, 25}, kWhite), 25);
    p.focus_rect({20, 20, 28, 26});
    int dotted = count_colour(s, {20, 20, 28, 26}, kBlack);
    EXPECT_EQ(dotted, 12);  // every other pixel of a 8x6 frame's 24
    EXPECT_EQ(s.pixel(21, 21), kWhite);
    p.focus_rect({20, 20, 28, 26});
    EXPECT_EQ(count_colour(s, {20, 20, 28, 26}, kWhite), 48);
}

TEST(Painter, EdgesHaveTheClassicColours) {
    Surface s(20, 20, kWhite);
    DcState st;
    Painter p(s, st);
    Rect r{0, 0, 10, 10};
    Rect inner = p.draw_edge(r, kEdgeSunken, kBfRect | kBfMiddle | kBfAdjust);
    EXPECT_EQ(inner, (Rect{2, 2, 8, 8}));
    EXPECT_EQ(r, inner);
    EXPECT_EQ(s.pixel(0, 5), sys_color(kColorBtnShadow));      // outer top-left: shadow
    EXPECT_EQ(s.pixel(1, 5), sys_color(kColor3dDkShadow));     // inner top-left: dark shadow
    EXPECT_EQ(s.pixel(9, 5), sys_color(kColorBtnHighlight));   // outer bottom-right: highlight
    EXPECT_EQ(s.pixel(8, 5), sys_color(kColor3dLight));        // inner bottom-right: light
    EXPECT_EQ(s.pixel(5, 5), sys_color(kColorBtnFace));        // middle

    Rect raised{10, 10, 20, 20};
    p.draw_edge(raised, kEdgeRaised, kBfRect);
    EXPECT_EQ(s.pixel(11, 15), sys_color(kColorBtnHighlight));
    EXPECT_EQ(s.pixel(19, 15), sys_color(kColor3dDkShadow));
    EXPECT_EQ(s.pixel(18, 15), sys_color(kColorBtnShadow));
    EXPECT_EQ(s.pixel(15, 15), kWhite);  // no BF_MIDDLE: inside untouched
}

// A character the face lacks (名; é is the face's own) is drawn from an
// installed font that holds it, never left as an empty cell, and the text
// after it goes on in the face's own font.
TEST(Painter, ACharacterTheFaceLacksIsDrawnFromAFontThatHoldsIt) {
    struct Case {
        std::string before, character, after;
    };
    const Case cases[] = {{"", "\xE5\x90\x8D", ""}, {"", "\xC3\xA9", ""}, {"a", "\xE5\x90\x8D", "b"}};
    const auto& model = qvplat::FontModel::default_gui();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + c.character + c.after);
        Surface s(80, 30, kWhite);
        DcState st;
        st.back_mode = kTransparent;
        Painter p(s, st);
        p.text_out({10, 5}, c.before + c.character + c.after);
        const int32_t from = 10 + model.text_extent(c.before).cx, to = 10 + model.text_extent(c.before + c.character).cx;
        EXPECT_GT(count_other(s, {from, 0, to, 30}, kWhite), 8) << "the character's cell has ink";
        if (!c.after.empty()) {
            EXPECT_GT(count_other(s, {to, 0, 80, 30}, kWhite), 4) << "so has the text after it";
        }
    }
}

TEST(Painter, TextIsAsWideAsTheFontModelSays) {
    const std::string texts[] = {"Hello, World", "iiiii", "WWWWW", "Name: 123"};
    for (const std::string& text : texts) {
        Surface s(200, 30, kWhite);
        DcState st;
        st.back_mode = kTransparent;
        Painter p(s, st);
        p.text_out({10, 5}, text);
        TextSize model = qvplat::FontModel::default_gui().text_extent(text);
        EXPECT_EQ(p.text_extent(text).cx, model.cx);
        Rect ink = ink_bounds(s, s.rect(), kWhite);
        // Every glyph pixel lies in the text's cells, in the text colour only.
        EXPECT_GE(ink.left, 10) << text;
        EXPECT_LE(ink.right, 10 + model.cx) << text;
        EXPECT_GE(ink.top, 5) << text;
        EXPECT_LE(ink.bottom, 5 + model.cy) << text;
        EXPECT_GT(ink.width(), model.cx * 2 / 3) << text;
        EXPECT_EQ(count_other(s, s.rect(), kWhite), count_colour(s, s.rect(), kBlack)) << text;
    }
}

// Texts are UTF-8: a letter beyond ASCII measures and draws as one character
// (the same glyph as the byte code page 1252 gives it, kept for texts written
// before), never as the two characters its bytes would be one by one.
TEST(Painter, TextBeyondAsciiIsOneCharacterEach) {
    const auto& font = qvplat::FontModel::default_gui();
    const int32_t letter = font.text_extent("\xFC").cx;
    EXPECT_EQ(font.text_extent("Gr\u00fc\u00dfe").cx, font.text_extent("Gre").cx + 2 * letter);
    EXPECT_EQ(font.text_extent("\u540d\u20ac").cx, 2 * letter);
    auto drawn = [](const std::string& text) {
        Surface s(60, 20, kWhite);
        DcState st;
        Painter p(s, st);
        p.text_out({2, 2}, text);
        std::string pixels;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 60; ++x) pixels += s.pixel(x, y) == kWhite ? '.' : '#';
        return pixels;
    };
    EXPECT_EQ(drawn("a\u00fcb"), drawn("a\xFC" "b"));
    EXPECT_EQ(drawn("caf\u00e9"), drawn("caf\xE9"));
    EXPECT_NE(drawn("\u00fc"), drawn("\u00c3\u00bc")) << "the bytes of \u00fc drawn one by one";
}

TEST(Painter, OpaqueTextFillsItsCells) {
    Surface s(100, 20, kWhite);
    DcState st;
    st.text_color = kRed;
    st.back_color = kBlue;
    Painter p(s, st);
    p.text_out({2, 2}, "Abc");
    TextSize size = p.text_extent("Abc");
    Rect cells{2, 2, 2 + size.cx, 2 + size.cy};
    EXPECT_GT(count_colour(s, cells, kRed), 10);
    EXPECT_EQ(count_colour(s, cells, kRed) + count_colour(s, cells, kBlue), size.cx * size.cy);
    EXPECT_EQ(count_other(s, {cells.right, 0, 100, 20}, kWhite), 0);
}

TEST(Painter, TextAlignmentPlacesTheReferencePoint) {
    const auto& font = qvplat::FontModel::default_gui();
    const int32_t w = font.text_extent("Text").cx;
    struct Case {
        unsigned align;
        Rect cell;  // where the text's cells must lie for the reference point (100, 30)
    } cases[] = {
        {kTaLeft | kTaTop, {100, 30, 100 + w, 43}},
        {kTaRight | kTaTop, {100 - w, 30, 100, 43}},
        {kTaCenter | kTaBottom, {100 - w / 2, 17, 100 - w / 2 + w, 30}},
        {kTaLeft | kTaBaseline, {100, 30 - font.metrics().ascent, 100 + w, 43 - font.metrics().ascent}},
    };
    for (const Case& c : cases) {
        Surface s(200, 60, kWhite);
        DcState st;
        st.text_align = c.align;
        st.back_color = kBlue;
        Painter p(s, st);
        p.text_out({100, 30}, "Text");
        EXPECT_EQ(ink_bounds(s, s.rect(), kWhite), c.cell) << c.align;
    }
    // TA_UPDATECP: start at the current position and move it past the text.
    Surface s(200, 60, kWhite);
    DcState st;
    st.text_align = kTaUpdateCp;
    st.back_color = kBlue;
    st.position = {10, 5};
    Painter p(s, st);
    p.text_out({0, 0}, "Text");
    p.text_out({0, 0}, "Text");
    EXPECT_EQ(st.position, (Point{10 + 2 * w, 5}));
    EXPECT_EQ(count_colour(s, {10, 5, 10 + 2 * w, 18}, kWhite), 0);  // opaque cells, back to back
}

TEST(Painter, DrawTextAlignsMeasuresAndUnderlinesMnemonics) {
    Surface s(120, 60, kWhite);
    DcState st;
    st.back_mode = kTransparent;
    Painter p(s, st);
    const auto& font = qvplat::FontModel::default_gui();

    Rect calc{0, 0, 0, 0};
    EXPECT_EQ(p.draw_text("&Open", calc, kDtSingleLine | kDtCalcRect), 13);
    EXPECT_EQ(calc.width(), font.text_extent("Open").cx);
    EXPECT_EQ(count_other(s, s.rect(), kWhite), 0);  // measuring draws nothing

    Rect box{0, 0, 120, 20};
    p.draw_text("&Edit", box, kDtCenter | kDtVCenter | kDtSingleLine);
    Rect ink = ink_bounds(s, box, kWhite);
    int32_t w = font.text_extent("Edit").cx;
    EXPECT_GE(ink.left, (120 - w) / 2);
    EXPECT_LE(ink.right, (120 - w) / 2 + w);
    // The underline of "E": a row of its cell width under the baseline.
    int32_t underline_y = (20 - 13) / 2 + font.metrics().ascent + 1;
    EXPECT_EQ(count_colour(s, {0, underline_y, 120, underline_y + 1}, kBlack), font.char_width('E'));
    EXPECT_EQ(ink_bounds(s, {0, underline_y, 120, underline_y + 1}, kWhite).left, (120 - w) / 2);

    // Word wrap: three lines in a narrow box, nothing drawn beside it.
    Rect narrow{0, 20, 30, 60};
    EXPECT_EQ(p.draw_text("one two three", narrow, kDtWordBreak), 3 * 13);
    EXPECT_EQ(count_other(s, {30, 20, 120, 60}, kWhite), 0);
    EXPECT_GT(count_other(s, {0, 20 + 26, 30, 60}, kWhite), 0);
}

// DT_EXPANDTABS puts what follows a tab at the next stop, every eight
// average character widths from the line's start; without it a tab is one
// narrow cell and the texts run together.
TEST(Painter, DrawTextExpandsTabsToTheirStops) {
    const auto& font = qvplat::FontModel::default_gui();
    const int32_t stop = 8 * font.metrics().ave_char_width;
    struct Case {
        const char* text;
        int32_t second_column;  // where the ink after the tab starts
    } cases[] = {{"R\tV", stop}, {"Runtime:\tV", stop * ((font.text_extent("Runtime:").cx / stop) + 1)},
                 {"R\t\tV", 2 * stop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Surface s(400, 20, kWhite);
        DcState st;
        st.back_mode = kTransparent;
        Painter p(s, st);
        Rect box{0, 0, 400, 20};
        p.draw_text(c.text, box, kDtSingleLine | kDtNoPrefix | kDtExpandTabs);
        const std::string_view text(c.text);
        const int32_t first_end = font.text_extent(text.substr(0, text.find('\t'))).cx;
        Rect gap = ink_bounds(s, {first_end + 1, 0, c.second_column - 1, 20}, kWhite);
        Rect right = ink_bounds(s, {c.second_column - 1, 0, 400, 20}, kWhite);
        EXPECT_TRUE(gap.empty()) << "nothing drawn between the first text and the stop";
        EXPECT_FALSE(right.empty());
        EXPECT_GE(right.left, c.second_column);
        EXPECT_LE(right.left, c.second_column + font.char_width('V'));
    }
}

TEST(Painter, LayoutLinesBreaksAtSpacesAndLineEnds) {
    const auto& font = qvplat::FontModel::default_gui();
    struct Case {
        std::string text;
        int32_t width;
        bool wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, true, {""}},
        {"a\r\nb\nc\rd", 100, false, {"a", "b", "c", "d"}},
        {"one two three", 1000, true, {"one two three"}},
        {"one two three", font.text_extent("one two").cx, true, {"one two", "three"}},
        {"one two three", font.text_extent("one tw").cx, true, {"one", "two", "three"}},
        {"abcdefgh", font.text_extent("abc").cx, true, {"abc", "def", "gh"}},
        {"line\r\n", 100, false, {"line", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const TextLine& l : layout_lines(c.text, font, c.width, c.wrap))
            got.push_back(c.text.substr(l.start, l.end - l.start));
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(Painter, BoldFontsAreOnePixelWiderPerCharacter) {
    Surface s(200, 30, kWhite);
    DcState st;
    st.font.weight = 700;
    st.back_mode = kTransparent;
    Painter p(s, st);
    EXPECT_EQ(p.text_extent("Bold").cx, qvplat::FontModel::default_gui().text_extent("Bold").cx + 4);
    p.text_out({0, 0}, "Bold");
    EXPECT_LE(ink_bounds(s, s.rect(), kWhite).right, p.text_extent("Bold").cx);
}

TEST(Painter, SameDrawingGivesTheSamePixels) {
    auto render = [] {
        Surface s(80, 40, kWhite);
        DcState st;
        Painter p(s, st);
        p.text_out({3, 3}, "Determinism 0123");
        Rect r{0, 20, 80, 40};
        p.draw_edge(r, kEdgeBump, kBfRect);
        return s;
    };
    Surface a = render();
    Surface b = render();
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 80; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

}  // namespace
