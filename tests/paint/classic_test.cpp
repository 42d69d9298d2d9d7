// The classic look: frame layout numbers, and the pixels of frames, menu
// bars and every standard control kind painted into a dialog surface and
// read back from its PNG file.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "qvplat/classic_look.h"
#include "tests/paint/pixels.h"
#include "tests/support/tempdir.h"

namespace {

using namespace qvplat::paint;
using qvtest::count_colour;
using qvtest::count_other;
using qvtest::ink_bounds;

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);
const Color kFace = sys_color(kColorBtnFace);

constexpr uint32_t kOverlapped = style::kCaption | style::kSysMenu | style::kThickFrame | style::kMinimizeBox |
                                 style::kMaximizeBox;
constexpr uint32_t kDialog = style::kPopup | style::kCaption | style::kSysMenu;

TEST(FrameLayout, InsetsByStyle) {
    struct Case {
        uint32_t style, ex_style;
        int32_t menu_rows;
        Rect insets;
    } cases[] = {
        {kOverlapped, 0, 0, {4, 4 + 19, 4, 4}},
        {kOverlapped, 0, 1, {4, 4 + 19 + 19, 4, 4}},
        {kDialog, style::kExDlgModalFrame, 0, {3, 3 + 19, 3, 3}},
        {style::kChild, 0, 0, {0, 0, 0, 0}},
        {style::kChild | style::kBorder, 0, 0, {1, 1, 1, 1}},
        {style::kChild, style::kExClientEdge, 0, {2, 2, 2, 2}},
        {style::kChild, style::kExStaticEdge, 0, {1, 1, 1, 1}},
        {style::kPopup | style::kCaption, style::kExToolWindow, 0, {3, 3 + 15, 3, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_insets(c.style, c.ex_style, c.menu_rows), c.insets) << std::hex << c.style;
        FrameLayout l = frame_layout(c.style, c.ex_style, 200, 100, c.menu_rows);
        EXPECT_EQ(l.client, (Rect{c.insets.left, c.insets.top, 200 - c.insets.right, 100 - c.insets.bottom}));
    }
    // Scroll bars come off the client area on the right and at the bottom.
    FrameLayout l = frame_layout(style::kChild | style::kVScroll | style::kHScroll, style::kExClientEdge, 100, 80);
    EXPECT_EQ(l.client, (Rect{2, 2, 98 - 16, 78 - 16}));
    EXPECT_EQ(l.vscroll, (Rect{82, 2, 98, 62}));
    EXPECT_EQ(l.hscroll, (Rect{2, 62, 82, 78}));
}

TEST(FrameLayout, ScrollThumbFollowsThePosition) {
    Rect bar{0, 0, 16, 132};  // 100-pixel track between the arrows
    ScrollState st{0, 99, 10, 0, false};
    Rect top = scroll_thumb(bar, true, st);
    EXPECT_EQ(top, (Rect{0, 16, 16, 26}));
    st.pos = 90;
    EXPECT_EQ(scroll_thumb(bar, true, st), (Rect{0, 106, 16, 116}));
    st.pos = 500;  // past the end: kept at the end
    EXPECT_EQ(scroll_thumb(bar, true, st).bottom, 116);
    st.page = 100;  // the page covers the range: no box
    EXPECT_TRUE(scroll_thumb(bar, true, st).empty());
}

TEST(ClassicFrame, CaptionBordersAndMenuBar) {
    Surface s(240, 120, kWhite);
    DcState st;
    Painter p(s, st);
    FrameDesc f{240, 120, kOverlapped, 0, "Title", true, 1, {}, {}};
    paint_frame(p, f);
    FrameLayout l = frame_layout(f.style, f.ex_style, 240, 120, 1);
    MenuBarItem items[] = {{"&File"}, {"&Edit", true}, {"&Help", false, true}};
    paint_menu_bar(p, l.menu_bar, items);

    // The raised outer frame: light on top, dark shadow at the bottom.
    EXPECT_EQ(s.pixel(100, 0), sys_color(kColor3dLight));
    EXPECT_EQ(s.pixel(100, 119), sys_color(kColor3dDkShadow));
    // The caption band in the active colour, with white title text in it.
    Rect title{l.caption.left + 24, l.caption.top, l.caption.left + 100, l.caption.bottom - 1};
    EXPECT_GT(count_colour(s, title, sys_color(kColorActiveCaption)), title.width() * title.height() / 2);
    EXPECT_GT(count_colour(s, title, sys_color(kColorCaptionText)), 10);
    // The close button's black cross near the right end of the caption.
    Rect buttons{l.caption.right - 20, l.caption.top, l.caption.right, l.caption.bottom};
    EXPECT_GT(count_colour(s, buttons, kBlack), 10);
    // The menu bar: menu colour, black text of the first item, grey for the
    // grey one, and the open one sunken.
    std::vector<Rect> rects = menu_bar_layout(l.menu_bar, items);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_GT(count_colour(s, rects[0], sys_color(kColorMenuText)), 10);
    EXPECT_EQ(count_colour(s, rects[1], kBlack), 0);
    EXPECT_GT(count_colour(s, rects[1], sys_color(kColorGrayText)), 10);
    EXPECT_EQ(s.pixel(rects[2].left, rects[2].top + 5), sys_color(kColorBtnShadow));
    EXPECT_EQ(menu_bar_rows(240, items), 1);
    EXPECT_EQ(menu_bar_rows(60, items), 2);  // 27 + 30 pixels fit, the third wraps
    EXPECT_EQ(menu_bar_rows(40, items), 3);

    // The same window inactive: the caption turns grey.
    f.active = false;
    paint_frame(p, f);
    EXPECT_EQ(count_colour(s, title, sys_color(kColorActiveCaption)), 0);
    EXPECT_GT(count_colour(s, title, sys_color(kColorInactiveCaption)), title.width() * title.height() / 2);
}

// A dialog of every control kind, painted the way the window system paints
// it: each control's frame at its window position, then its client area.
struct Dialog {
    Surface surface{300, 220, kFace};

    void add(const ControlDesc& c, Rect window, uint32_t ex_style = 0) {
        paint_window(surface, window, surface.rect(), FrameDesc{0, 0, c.style, ex_style, "", true, 0, {}, {}}, &c);
    }
};

ControlDesc control(ControlKind kind, uint32_t s, std::string_view text, unsigned state = 0) {
    ControlDesc c;
    c.kind = kind;
    c.style = s;
    c.text = text;
    c.state = state;
    c.colors = default_colors(kind, s, state);
    return c;
}

TEST(ClassicControls, EveryKindShowsItsFaceTextAndEdges) {
    Dialog d;
    const Rect push{10, 10, 85, 33};
    const Rect deflt{95, 10, 170, 33};
    const Rect check{10, 40, 110, 56};
    const Rect radio{120, 40, 220, 56};
    const Rect edit{10, 62, 150, 82};
    const Rect group{160, 62, 290, 110};
    const Rect label{10, 90, 150, 104};
    const Rect list{10, 110, 100, 170};
    const Rect combo{110, 120, 230, 141};
    const Rect scroll{240, 120, 256, 210};

    d.add(control(ControlKind::Button, style::kBsPushButton, "&Cancel"), push);
    d.add(control(ControlKind::Button, style::kBsDefPushButton, "OK", kStateFocused), deflt);
    ControlDesc cb = control(ControlKind::Button, style::kBsAutoCheckBox, "Check");
    cb.check = 1;
    d.add(cb, check);
    ControlDesc rb = control(ControlKind::Button, style::kBsAutoRadioButton, "Radio");
    rb.check = 1;
    d.add(rb, radio);
    ControlDesc ed = control(ControlKind::Edit, style::kEsAutoHScroll, "Hello edit", kStateFocused);
    ed.sel_start = 0;
    ed.sel_end = 5;
    ed.caret = 5;
    d.add(ed, edit, style::kExClientEdge);
    d.add(control(ControlKind::Button, style::kBsGroupBox, "Group"), group);
    d.add(control(ControlKind::Static, style::kSsLeft, "Label text"), label);
    ListItem items[] = {{"First"}, {"Second", true}, {"Third"}};
    ControlDesc lb = control(ControlKind::ListBox, 0, "");
    lb.items = items;
    d.add(lb, list, style::kExClientEdge);
    ControlDesc co = control(ControlKind::ComboBox, style::kCbsDropDownList, "");
    co.items = items;
    co.current = 0;
    d.add(co, combo);
    ControlDesc sb = control(ControlKind::ScrollBar, style::kSbsVert, "");
    sb.scroll = {0, 10, 2, 4, false};
    d.add(sb, scroll);

    qvtest::TempDir dir;
    std::string file = (dir / "dialog.png").string();
    ASSERT_TRUE(d.surface.save_png(file));
    // Read the PNG back and check pixels in it, not in memory.
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    Surface s(300, 220);
    {
        auto* src = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
        int stride = cairo_image_surface_get_stride(png) / 4;
        uint32_t* dst = s.pixels();
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 300; ++x) dst[y * s.stride_pixels() + x] = src[y * stride + x];
        s.mark_dirty();
    }
    cairo_surface_destroy(png);

    // Push buttons: face colour inside, black text, white top-left edge and
    // a black bottom edge; the default one has a black outer frame.
    EXPECT_GT(count_colour(s, push.inflate(-4, -4), kFace), 100);
    EXPECT_GT(count_colour(s, push.inflate(-4, -4), kBlack), 10);
    EXPECT_EQ(s.pixel(push.left, push.top + 10), kWhite);
    EXPECT_EQ(s.pixel(push.left + 10, push.bottom - 1), kBlack);
    EXPECT_EQ(s.pixel(deflt.left, deflt.top + 10), kBlack);
    EXPECT_EQ(s.pixel(deflt.left + 1, deflt.top + 10), kWhite);
    // Check box: a white box with a black mark, sunken; text beside it.
    int32_t box_top = check.top + (check.height() - 13) / 2;
    EXPECT_EQ(s.pixel(check.left, box_top + 6), sys_color(kColorBtnShadow));
    EXPECT_GT(count_colour(s, {check.left + 2, box_top + 2, check.left + 11, box_top + 11}, kBlack), 10);
    EXPECT_GT(count_colour(s, {check.left + 2, box_top + 2, check.left + 11, box_top + 11}, kWhite), 30);
    EXPECT_GT(count_colour(s, {check.left + 17, check.top, check.right, check.bottom}, kBlack), 10);
    // Radio: white inside, black dot in the middle.
    int32_t radio_mid = radio.top + radio.height() / 2;
    EXPECT_EQ(s.pixel(radio.left + 6, radio_mid), kBlack);
    EXPECT_EQ(s.pixel(radio.left + 3, radio_mid), kWhite);
    // Edit: the sunken client edge (shadow, then dark shadow), white inside,
    // the selection in the highlight colour, unselected text black.
    EXPECT_EQ(s.pixel(edit.left, edit.top + 8), sys_color(kColorBtnShadow));
    EXPECT_EQ(s.pixel(edit.left + 1, edit.top + 8), sys_color(kColor3dDkShadow));
    EXPECT_EQ(s.pixel(edit.right - 1, edit.top + 8), sys_color(kColorBtnHighlight));
    Rect edit_client = edit.inflate(-2, -2);
    EXPECT_GT(count_colour(s, edit_client, kWhite), 100);
    EXPECT_GT(count_colour(s, edit_client, sys_color(kColorHighlight)), 20);
    EXPECT_GT(count_colour(s, edit_client, kBlack), 10);
    // Group box: etched frame below the middle of the caption text.
    EXPECT_EQ(s.pixel(group.left, group.bottom - 10), sys_color(kColorBtnShadow));
    EXPECT_EQ(s.pixel(group.left + 1, group.bottom - 10), kWhite);
    EXPECT_GT(count_colour(s, {group.left + 8, group.top, group.left + 50, group.top + 13}, kBlack), 10);
    // Static text: black on the face.
    EXPECT_GT(count_colour(s, label, kBlack), 10);
    EXPECT_GT(count_colour(s, label, kFace), label.width() * label.height() / 2);
    // List box: white, the selected second item on the highlight colour.
    Rect second{list.left + 2, list.top + 2 + 13, list.right - 2, list.top + 2 + 26};
    EXPECT_GT(count_colour(s, second, sys_color(kColorHighlight)), second.width() * second.height() / 2);
    EXPECT_GT(count_colour(s, second, kWhite), 10);
    EXPECT_GT(count_colour(s, {list.left + 2, list.top + 2, list.right - 2, list.top + 15}, kBlack), 10);
    // Combo box: sunken edge, raised drop button, the current item's text.
    EXPECT_EQ(s.pixel(combo.left, combo.top + 8), sys_color(kColorBtnShadow));
    EXPECT_GT(count_colour(s, {combo.right - 18, combo.top + 2, combo.right - 2, combo.bottom - 2}, kFace), 50);
    EXPECT_GT(count_colour(s, {combo.left + 2, combo.top + 2, combo.right - 20, combo.bottom - 2}, kBlack), 10);
    // Scroll bar: arrow buttons and a raised box over the dithered track.
    EXPECT_GT(count_colour(s, {scroll.left, scroll.top, scroll.right, scroll.top + 16}, kBlack), 5);
    EXPECT_GT(count_colour(s, scroll, kWhite), 100);
}

TEST(ClassicControls, AWindowPaintsOnlyWhereItsParentsLeaveIt) {
    Surface s(100, 60, kWhite);
    ControlDesc c = control(ControlKind::Button, style::kBsPushButton, "Wide button");
    // The button hangs 20 pixels over the right of the visible area.
    paint_window(s, {40, 10, 100, 40}, {0, 0, 80, 60}, FrameDesc{}, &c);
    EXPECT_EQ(qvtest::count_other(s, {80, 0, 100, 60}, kWhite), 0);
    EXPECT_EQ(s.pixel(41, 20), sys_color(kColor3dLight));  // the inner ring of its edge
    EXPECT_GT(count_colour(s, {40, 10, 80, 40}, kFace), 500);
    EXPECT_EQ(s.pixel(40, 39), kBlack);  // the bottom line of its edge
}

TEST(ClassicControls, CtlColorAnswersChangeWhatIsDrawn) {
    // A static with a yellow brush and blue text, opaque back colour red.
    Surface s(100, 40, kFace);
    DcState st;
    Painter p(s, st);
    ControlDesc c = control(ControlKind::Static, style::kSsLeft, "Coloured");
    c.rect = {0, 0, 100, 20};
    c.colors = {rgb(0, 0, 255), rgb(255, 0, 0), kOpaque, Brush::solid(rgb(255, 255, 0))};
    paint_control(p, c);
    EXPECT_GT(count_colour(s, c.rect, rgb(255, 255, 0)), 500);
    EXPECT_GT(count_colour(s, c.rect, rgb(0, 0, 255)), 10);
    EXPECT_GT(count_colour(s, c.rect, rgb(255, 0, 0)), 50);  // behind the glyphs
    EXPECT_EQ(count_colour(s, c.rect, kBlack), 0);

    // The hollow brush with a transparent back mode leaves what lies under.
    p.fill_rect({0, 20, 100, 40}, rgb(0, 128, 0));
    c.rect = {0, 20, 100, 40};
    c.colors = {kWhite, kBlack, kTransparent, Brush::hollow()};
    paint_control(p, c);
    EXPECT_EQ(count_colour(s, c.rect, rgb(0, 128, 0)) + count_colour(s, c.rect, kWhite), 100 * 20);
    EXPECT_GT(count_colour(s, c.rect, kWhite), 10);

    // Read-only and disabled edits default to the static colours.
    EXPECT_EQ(default_colors(ControlKind::Edit, style::kEsReadOnly).brush.color, kFace);
    EXPECT_EQ(default_colors(ControlKind::Edit, 0, kStateDisabled).brush.color, kFace);
    EXPECT_EQ(default_colors(ControlKind::Edit).brush.color, kWhite);
}

TEST(ClassicControls, StaticPicturesRectanglesAndLines) {
    Surface s(100, 100, kWhite);
    DcState st;
    Painter p(s, st);
    Surface image(10, 6, rgb(0, 200, 0));
    ControlDesc pic = control(ControlKind::Static, style::kSsBitmap | style::kSsCenterImage, "");
    pic.rect = {0, 0, 40, 20};
    pic.image = &image;
    paint_control(p, pic);
    EXPECT_EQ(count_colour(s, pic.rect, rgb(0, 200, 0)), 60);
    EXPECT_EQ(ink_bounds(s, pic.rect, kFace), (Rect{15, 7, 25, 13}));

    // An image larger than the control is cut to it, and to the painter's bounds.
    Surface big(60, 60, rgb(0, 0, 200));
    pic.style = style::kSsIcon;
    pic.image = &big;
    st.origin = {50, 0};
    paint_control(p, pic);
    EXPECT_EQ(count_colour(s, s.rect(), rgb(0, 0, 200)), 40 * 20);
    {
        DcState bounded;
        bounded.origin = {50, 50};
        Painter q(s, bounded, Rect{0, 0, 60, 100});
        paint_control(q, pic);
        EXPECT_EQ(count_colour(s, {50, 50, 100, 70}, rgb(0, 0, 200)), 10 * 20);
    }
    st.origin = {};

    struct Case {
        uint32_t style;
        Point at;
        Color colour;
    } cases[] = {
        {style::kSsBlackRect, {5, 5}, kBlack},
        {style::kSsGrayFrame, {0, 5}, sys_color(kColorBtnShadow)},
        {style::kSsEtchedHorz, {5, 0}, sys_color(kColorBtnShadow)},
        {style::kSsEtchedHorz, {5, 1}, kWhite},
    };
    for (const Case& c : cases) {
        Surface t(20, 20, rgb(1, 2, 3));
        Painter q(t, st);
        ControlDesc d = control(ControlKind::Static, c.style, "");
        d.rect = {0, 0, 20, 20};
        paint_control(q, d);
        EXPECT_EQ(t.pixel(c.at.x, c.at.y), c.colour) << c.style;
    }
}

TEST(ClassicControls, EditCaretPasswordAndDisabledText) {
    const qvplat::FontModel& font = qvplat::FontModel::default_gui();
    Surface s(120, 60, kWhite);
    DcState st;
    Painter p(s, st);
    ControlDesc c = control(ControlKind::Edit, style::kEsPassword, "secret", kStateFocused);
    c.rect = {0, 0, 120, 20};
    c.caret = 6;
    c.sel_start = c.sel_end = 6;
    paint_control(p, c);
    // Six stars, and the caret one pixel after them, the cell's full height.
    int32_t caret_x = 1 + 6 * font.char_width('*');
    EXPECT_EQ(count_colour(s, {caret_x, 0, caret_x + 1, 13}, kBlack), 13);
    EXPECT_LE(ink_bounds(s, {0, 0, caret_x, 20}, kWhite).right, caret_x);
    EXPECT_GT(count_colour(s, {1, 0, caret_x, 13}, kBlack), 6);

    // Disabled: grey embossed text, no black.
    ControlDesc off = control(ControlKind::Static, style::kSsLeft, "Disabled", kStateDisabled);
    off.rect = {0, 30, 120, 50};
    paint_control(p, off);
    EXPECT_EQ(count_colour(s, off.rect, kBlack), 0);
    EXPECT_GT(count_colour(s, off.rect, sys_color(kColorGrayText)), 10);

    // In a multi-line edit the caret shows on the line it lies in: after
    // "two " on the second line, though the line wraps after that space.
    Surface m(60, 60, kWhite);
    Painter pm(m, st);
    ControlDesc multi = control(ControlKind::Edit, style::kEsMultiLine, "one\r\ntwo  three", kStateFocused);
    multi.rect = {0, 0, font.text_extent("two th").cx + 2, 60};
    multi.caret = 9;  // after "two "
    paint_control(pm, multi);
    int32_t x = 1 + font.text_extent("two ").cx;
    EXPECT_EQ(count_colour(m, {x, 13, x + 1, 26}, kBlack), 13);
    EXPECT_GT(count_colour(m, {0, 26, 60, 39}, kBlack), 0);  // "three" on the third line
    // The caret right after "one" stays on the first line.
    Surface m2(60, 60, kWhite);
    Painter pm2(m2, st);
    multi.caret = 3;
    paint_control(pm2, multi);
    x = 1 + font.text_extent("one").cx;
    EXPECT_EQ(count_colour(m2, {x, 0, x + 1, 13}, kBlack), 13);

    // A multi-line edit wraps its words into the width.
    std::vector<TextLine> lines = edit_lines("alpha beta gamma", style::kEsMultiLine, font, 40);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(edit_lines("alpha beta gamma", style::kEsMultiLine | style::kEsAutoHScroll, font, 40).size(), 1u);
    EXPECT_EQ(edit_lines("a\r\nb", 0, font, 40).size(), 1u);
}

}  // namespace
