// The standard controls in the classic look: buttons (push, check, radio,
// group box), edits with selection and caret, statics (text, rectangles,
// frames, pictures), list boxes, combo boxes and scroll-bar controls.
#include <algorithm>
#include <string>

#include "classic_parts.h"

namespace qvplat::paint {
namespace {

// Paints one control at a time from a ControlDesc. paint_window draws the frame first, then moves
// the drawing origin to the client area, and paint_control picks the painter by kind. The painters
// work in coordinates relative to that origin, while the clip rectangle is in device coordinates,
// so code that narrows the clip offsets its rectangle by the origin first. The drawing state is
// shared by the painters, so one that changes the clip, pen or brush puts the old value back. The
// layout functions at the end are called by the painters too, which keeps geometry and drawing in
// step.
bool disabled(const ControlDesc& c) { return c.state & kStateDisabled; }

void fill_background(Painter& p, const ControlDesc& c) { p.fill_rect(c.rect, c.colors.brush); }

// A label in the control's colours (embossed grey when disabled).
void draw_label(Painter& p, const ControlDesc& c, Rect r, unsigned format) {
    if (disabled(c)) {
        TextStyle style(p, c.font, c.colors.text);
        draw_disabled_text(p, c.text, r, format);
        return;
    }
    TextStyle style(p, c.font, c.colors.text, c.colors.back_mode, c.colors.back);
    p.draw_text(c.text, r, format);
}

// kBsCenter holds both the left and the right bit, so it serves as the mask as well as a case.
// With neither bit set the caller's fallback decides: centred for push buttons, left for check
// boxes and radios.
unsigned button_align(uint32_t s, unsigned fallback) {
    switch (s & style::kBsCenter) {
    case style::kBsLeft: return kDtLeft;
    case style::kBsRight: return kDtRight;
    case style::kBsCenter: return kDtCenter;
    default: return fallback;
    }
}

// The area a label takes inside `r` with `format`, for its focus frame.
Rect label_rect(Painter& p, const ControlDesc& c, Rect r, unsigned format) {
    // With kDtCalcRect draw_text writes the text's size into the rectangle instead of drawing, so
    // a copy is passed and only its width and height are used.
    Rect measured = r;
    TextStyle style(p, c.font, c.colors.text);
    p.draw_text(c.text, measured, format | kDtCalcRect);
    int32_t w = measured.width();
    int32_t h = measured.height();
    int32_t x = r.left;
    if (format & kDtCenter) x = r.left + (r.width() - w) / 2;
    else if (format & kDtRight) x = r.right - w;
    // The placement repeats the alignment by hand and must follow the format the label is drawn
    // with. A 40 by 13 text centred both ways in a 100 by 20 area at 0,0 gives x 30 and y 3, so
    // the result runs from 29 to 71 across and 3 to 16 down.
    int32_t y = (format & kDtVCenter) ? r.top + (r.height() - h) / 2 : r.top;
    return {x - 1, y, x + w + 1, y + h};
}

void paint_push_button(Painter& p, const ControlDesc& c) {
    Rect r = c.rect;
    // A push-like check box or radio comes here as well, and check 1 keeps it down. Check 2, the
    // third state, does not press it.
    bool pushed = (c.state & kStatePushed) || c.check == 1;
    bool is_default = (c.state & kStateDefault) || (c.style & style::kBsTypeMask) == style::kBsDefPushButton;
    p.fill_rect(r, sys_color(kColorBtnFace));
    if (is_default) {
        p.frame_rect(r, sys_color(kColorWindowFrame));
        // The default frame uses up the outermost pixel, so the rings, text and focus frame below
        // are all placed from the reduced rectangle.
        r = r.inflate(-1, -1);
    }
    if (pushed) {
        p.frame_rect(r, sys_color(kColorBtnShadow));
    } else {
        // Highlight and dark shadow outside, light and shadow inside.
        Rect ring = r;
        // Both calls share `ring`, which the first one shrinks, so the second lands just inside
        // it.
        paint_ring(p, ring, sys_color(kColorBtnHighlight), sys_color(kColor3dDkShadow));
        paint_ring(p, ring, sys_color(kColor3dLight), sys_color(kColorBtnShadow));
    }
    Rect text = r.inflate(-3, -3);
    if (pushed) text = text.offset(1, 1);
    unsigned format = button_align(c.style, kDtCenter) | kDtVCenter | kDtSingleLine;
    // The label ignores the colours in `c` and takes the system button colours on a copy. The
    // background is transparent so that the text does not paint over the face already drawn.
    ControlDesc face = c;
    face.colors = default_colors(ControlKind::Button);
    face.colors.back_mode = kTransparent;
    draw_label(p, face, text, format);
    // The focus frame is placed from `r`, not from `text`, so it stays put when a pressed button
    // shifts its label by a pixel.
    if (c.state & kStateFocused) p.focus_rect(r.inflate(-3, -3));
}

// The 13-pixel check box with its mark; the radio circle with its dot.
void paint_check_mark(Painter& p, Rect box, int check, bool radio, bool grey) {
    // Check 2 is the third state: it still gets a mark, but in grey on the button face, the same
    // look as a grey box.
    Color face = grey || check == 2 ? sys_color(kColorBtnFace) : sys_color(kColorWindow);
    Color ink = grey || check == 2 ? sys_color(kColorGrayText) : sys_color(kColorWindowText);
    if (radio) {
        DcState& st = p.state();
        // The ellipse takes its outline and fill from the shared state, so the pen and brush are
        // saved here and put back before returning.
        Pen pen = st.pen;
        Brush brush = st.brush;
        st.pen = {kPenSolid, 1, sys_color(kColorBtnShadow)};
        st.brush = Brush::solid(face);
        p.ellipse(box.inflate(-1, -1));
        if (check) {
            st.pen = {kPenSolid, 1, ink};
            st.brush = Brush::solid(ink);
            int32_t cx = box.left + box.width() / 2;
            int32_t cy = box.top + box.height() / 2;
            p.ellipse({cx - 2, cy - 2, cx + 2, cy + 2});
        }
        st.pen = pen;
        st.brush = brush;
        return;
    }
    p.fill_rect(box, face);
    // draw_edge takes a rectangle it may shrink, hence the copy, here and for the other edges
    // drawn from a const rectangle.
    Rect edge = box;
    p.draw_edge(edge, kEdgeSunken, kBfRect);
    if (!check) return;
    // A check mark of three-pixel-high strokes, 7 pixels wide.
    int32_t x = box.left + 3;
    int32_t y = box.top + 5;
    // The offset dy runs 0, 1, 2, 1, 0, -1, -2: two steps down, then four up. In a 13-pixel box
    // the mark covers columns 3 to 9 and rows 3 to 9.
    for (int32_t i = 0; i < 7; ++i) {
        int32_t dy = i < 3 ? i : 4 - i;
        p.fill_rect({x + i, y + dy, x + i + 1, y + dy + 3}, ink);
    }
}

void paint_check_button(Painter& p, const ControlDesc& c, bool radio) {
    fill_background(p, c);
    const int32_t size = classic_metrics().check_size;
    bool left_text = c.style & style::kBsLeftText;
    // Centres the box on the control's height: 13 pixels in a 20-pixel control start 3 pixels
    // down.
    int32_t top = c.rect.top + (c.rect.height() - size) / 2;
    Rect box = left_text ? Rect{c.rect.right - size, top, c.rect.right, top + size}
                         : Rect{c.rect.left, top, c.rect.left + size, top + size};
    // A box held down by the mouse or keyboard is drawn grey like a disabled one, while its label
    // keeps its normal colours.
    paint_check_mark(p, box, c.check, radio, disabled(c) || (c.state & kStatePushed));
    Rect text = left_text ? Rect{c.rect.left, c.rect.top, box.left - 4, c.rect.bottom}
                          : Rect{box.right + 4, c.rect.top, c.rect.right, c.rect.bottom};
    unsigned format = button_align(c.style, kDtLeft) | kDtVCenter | kDtSingleLine;
    draw_label(p, c, text, format);
    // label_rect gets the same rectangle and format as the label, so the frame hugs the drawn
    // text. An empty label has nothing to frame.
    if ((c.state & kStateFocused) && !c.text.empty()) p.focus_rect(label_rect(p, c, text, format));
}

void paint_group_box(Painter& p, const ControlDesc& c) {
    int32_t h = c.font.model().metrics().height;
    // The top line runs through the middle of the title's height: with a 13-pixel font it starts 6
    // pixels down. The inside of the box is not filled.
    Rect frame{c.rect.left, c.rect.top + h / 2, c.rect.right, c.rect.bottom};
    p.draw_edge(frame, kEdgeEtched, kBfRect);
    if (c.text.empty()) return;
    Rect label{c.rect.left + 8, c.rect.top, c.rect.right - 8, c.rect.top + h};
    Rect measured = label_rect(p, c, label, kDtLeft | kDtSingleLine);
    // Wipes the stretch of frame line behind the title, so it has to come after the edge and
    // before the text. For a 40-pixel title starting at 8 the gap runs from 6 to 50.
    p.fill_rect({measured.left - 1, label.top, measured.right + 1, label.bottom}, c.colors.brush);
    draw_label(p, c, label, kDtLeft | kDtSingleLine);
}

void paint_button(Painter& p, const ControlDesc& c) {
    uint32_t type = c.style & style::kBsTypeMask;
    bool push_like = c.style & style::kBsPushLike;
    switch (type) {
    case style::kBsCheckBox:
    case style::kBsAutoCheckBox:
    case style::kBs3State:
    case style::kBsAuto3State:
    case style::kBsRadioButton:
    case style::kBsAutoRadioButton:
        // Push-like check boxes and radios leave the switch and are drawn as push buttons, with
        // their check shown as pressed.
        if (!push_like) {
            paint_check_button(p, c, type == style::kBsRadioButton || type == style::kBsAutoRadioButton);
            return;
        }
        break;
    case style::kBsGroupBox: paint_group_box(p, c); return;
    default: break;
    }
    paint_push_button(p, c);
}

// Edits: lines, selection, caret.
void paint_edit(Painter& p, const ControlDesc& c) {
    fill_background(p, c);
    const FontModel& model = c.font.model();
    int32_t line_height = model.metrics().height;
    std::string shown(c.text);
    // The mask replaces byte for byte, so the length stays the same and the caret and selection
    // offsets still fit. It must happen before the lines are laid out and measured, since those
    // widths have to be the widths of the stars.
    if (c.style & style::kEsPassword) std::fill(shown.begin(), shown.end(), '*');
    Rect area{c.rect.left + c.left_margin, c.rect.top, c.rect.right - c.right_margin, c.rect.bottom};
    std::vector<TextLine> lines = edit_lines(shown, c.style, model, area.width());
    int32_t y = area.top;
    // The selection may run backwards or past the text: start 8 and end 3 in a 6-byte text become
    // 3 to 6. The substr calls below depend on these limits.
    int32_t sel_lo = std::clamp(std::min(c.sel_start, c.sel_end), 0, int32_t(shown.size()));
    int32_t sel_hi = std::clamp(std::max(c.sel_start, c.sel_end), 0, int32_t(shown.size()));
    bool show_sel = (c.state & kStateFocused) && sel_lo < sel_hi;
    Color text_colour = disabled(c) ? sys_color(kColorGrayText) : c.colors.text;
    DcState& st = p.state();
    std::optional<Rect> saved_clip = st.clip;
    Rect device_area = area.offset(st.origin.x, st.origin.y);
    // The area is relative to the origin but the clip is in device coordinates, hence the offset.
    // Intersecting keeps any narrower clip already set, and the new one keeps scrolled text out of
    // the margins.
    st.clip = st.clip ? st.clip->intersect(device_area) : device_area;
    // first_line is drawn at the top of the area, with a negative value taken as 0. A last line
    // that fits only in part is still drawn and cut off by the clip.
    for (size_t i = std::max(0, c.first_line); i < lines.size() && y < area.bottom; ++i, y += line_height) {
        const TextLine& l = lines[i];
        std::string_view text = std::string_view(shown).substr(l.start, l.end - l.start);
        int32_t w = model.text_extent(text).cx;
        int32_t x = area.left - c.scroll_x;
        // Centred and right-aligned lines are placed from the area alone, so scroll_x moves
        // left-aligned text only.
        if (c.style & style::kEsCenter) x = area.left + (area.width() - w) / 2;
        else if (c.style & style::kEsRight) x = area.right - w;
        {
            TextStyle style(p, c.font, text_colour, c.colors.back_mode, c.colors.back);
            p.text_out({x, y}, text);
        }
        // The selected part of this line, redrawn in the highlight colours.
        int32_t lo = std::max<int32_t>(sel_lo, int32_t(l.start));
        int32_t hi = std::min<int32_t>(sel_hi, int32_t(l.end));
        if (show_sel && lo < hi) {
            // The selected part starts after the measured width of the text before it. Its opaque
            // background covers the normal text drawn above.
            int32_t sx = x + model.text_extent(text.substr(0, lo - l.start)).cx;
            TextStyle style(p, c.font, sys_color(kColorHighlightText), kOpaque, sys_color(kColorHighlight));
            p.text_out({sx, y}, text.substr(lo - l.start, hi - lo));
        }
        // The caret belongs to the line it lies in, up to where the next one
        // starts (so after a wrapped line's trailing spaces too).
        size_t next = i + 1 < lines.size() ? lines[i + 1].start : shown.size() + 1;
        bool caret_here = c.caret >= int32_t(l.start) && size_t(c.caret) < next;
        if ((c.state & kStateFocused) && caret_here) {
            std::string_view before = std::string_view(shown).substr(l.start, c.caret - l.start);
            int32_t cx = x + model.text_extent(before).cx;
            // Inverts a one-pixel column, which has to follow the text and the highlight or they
            // would paint over it.
            p.invert_rect({cx, y, cx + 1, y + line_height});
        }
    }
    st.clip = saved_clip;
}

void paint_static_content(Painter& p, const ControlDesc& c) {
    uint32_t type = c.style & style::kSsTypeMask;
    const Rect& r = c.rect;
    switch (type) {
    case style::kSsBlackRect: p.fill_rect(r, sys_color(kColorWindowFrame)); return;
    case style::kSsGrayRect: p.fill_rect(r, sys_color(kColorBtnShadow)); return;
    case style::kSsWhiteRect: p.fill_rect(r, sys_color(kColorWindow)); return;
    case style::kSsBlackFrame: p.frame_rect(r, sys_color(kColorWindowFrame)); return;
    case style::kSsGrayFrame: p.frame_rect(r, sys_color(kColorBtnShadow)); return;
    case style::kSsWhiteFrame: p.frame_rect(r, sys_color(kColorWindow)); return;
    case style::kSsEtchedHorz: {
        Rect e{r.left, r.top, r.right, r.top + 2};
        p.draw_edge(e, kEdgeEtched, kBfTop | kBfBottom);
        return;
    }
    case style::kSsEtchedVert: {
        Rect e{r.left, r.top, r.left + 2, r.bottom};
        p.draw_edge(e, kEdgeEtched, kBfLeft | kBfRight);
        return;
    }
    case style::kSsEtchedFrame: {
        Rect e = r;
        p.draw_edge(e, kEdgeEtched, kBfRect);
        return;
    }
    case style::kSsIcon:
    case style::kSsBitmap: {
        fill_background(p, c);
        // Without a picture the control still shows its background.
        if (!c.image) return;
        Point at{r.left, r.top};
        if (c.style & style::kSsCenterImage) {
            // A picture larger than the control gets a negative offset, so its middle shows: 40
            // pixels in a 30-pixel control start 5 pixels to the left. The clip set below cuts off
            // what sticks out.
            at = {r.left + (r.width() - c.image->width()) / 2, r.top + (r.height() - c.image->height()) / 2};
        }
        std::optional<Rect> saved = p.state().clip;
        Rect device = r.offset(p.state().origin.x, p.state().origin.y);
        p.state().clip = saved ? saved->intersect(device) : device;
        p.copy_surface(*c.image, c.image->rect(), at);
        p.state().clip = saved;
        return;
    }
    default: break;
    }
    fill_background(p, c);
    unsigned format = kDtExpandTabs | ((c.style & style::kSsNoPrefix) ? kDtNoPrefix : 0);
    // Simple and no-wrap statics stay on one line. The other text types wrap at words, and the
    // remaining ones are left-aligned.
    if (type == style::kSsCenter) format |= kDtCenter | kDtWordBreak;
    else if (type == style::kSsRight) format |= kDtRight | kDtWordBreak;
    else if (type == style::kSsSimple || type == style::kSsLeftNoWordWrap) format |= kDtSingleLine;
    else format |= kDtWordBreak;
    draw_label(p, c, r, format);
}

// A sunken static gets a half-sunken border over what it shows.
void paint_static(Painter& p, const ControlDesc& c) {
    paint_static_content(p, c);
    if (!(c.style & style::kSsSunken)) return;
    Rect edge = c.rect;
    p.draw_edge(edge, kBdrSunkenOuter, kBfRect);
}

int32_t item_height(const ControlDesc& c) {
    // A height of zero or less means the font's own height. The combo box's field and the list
    // rows both get their height here.
    return c.item_height > 0 ? c.item_height : c.font.model().metrics().height;
}

// List items from `top`, one per row of `area`.
void paint_list_items(Painter& p, const ControlDesc& c, const Rect& area, int32_t top, int32_t caret) {
    int32_t h = item_height(c);
    Color text_colour = disabled(c) ? sys_color(kColorGrayText) : c.colors.text;
    int32_t y = area.top;
    // `top` is an item index, and a negative one counts as 0. A last row that fits only in part is
    // drawn at full height, and cutting it off is left to the clip.
    for (int32_t i = std::max(0, top); i < int32_t(c.items.size()) && y < area.bottom; ++i, y += h) {
        Rect row{area.left, y, area.right, y + h};
        const ListItem& item = c.items[i];
        if (item.selected) {
            p.fill_rect(row, sys_color(kColorHighlight));
            TextStyle style(p, c.font, sys_color(kColorHighlightText));
            Rect text = row.inflate(-2, 0);
            p.draw_text(item.text, text, kDtSingleLine | kDtVCenter | kDtNoPrefix);
        } else {
            TextStyle style(p, c.font, text_colour, c.colors.back_mode, c.colors.back);
            Rect text = row.inflate(-2, 0);
            p.draw_text(item.text, text, kDtSingleLine | kDtVCenter | kDtNoPrefix);
        }
        // The caret is an item index too, and its frame appears whether or not that item is
        // selected.
        if ((c.state & kStateFocused) && i == caret) p.focus_rect(row);
    }
}

void paint_list_box(Painter& p, const ControlDesc& c) {
    fill_background(p, c);
    paint_list_items(p, c, c.rect, c.top_index, c.caret_index);
}

void paint_combo_box(Painter& p, const ControlDesc& c) {
    ComboLayout l = combo_layout(c.rect, c.style, item_height(c), int32_t(c.items.size()));
    // The low two bits hold the combo box kind. combo_layout uses the same mask, and the two must
    // agree on the kind.
    uint32_t kind = c.style & 0x3;
    if (kind == style::kCbsSimple) {
        p.fill_rect(c.rect, c.colors.brush);
        Rect list = l.list;
        // kBfAdjust shrinks `list` to the inside of the edge, so the fill and the rows below start
        // within the border.
        p.draw_edge(list, kEdgeSunken, kBfRect | kBfAdjust);
        p.fill_rect(list, sys_color(kColorWindow));
        paint_list_items(p, c, list, c.top_index, c.caret_index);
        return;
    }
    Rect outer = c.rect;
    p.draw_edge(outer, kEdgeSunken, kBfRect);
    p.fill_rect(l.field, kind == style::kCbsDropDownList ? c.colors.brush : Brush::solid(sys_color(kColorWindow)));
    paint_raised_box(p, l.button, c.state & kStateDropped);
    // The arrow moves a pixel right and down with the pressed button while the list is open.
    paint_arrow(p, l.button.offset((c.state & kStateDropped) ? 1 : 0, (c.state & kStateDropped) ? 1 : 0), 1,
                disabled(c) ? sys_color(kColorGrayText) : sys_color(kColorBtnText));
    if (kind != style::kCbsDropDownList) return;  // the edit child paints the field
    Rect field = l.field.inflate(-1, -1);
    // A current index of -1, or one past the items, falls back to the control's own text.
    std::string_view text = c.current >= 0 && c.current < int32_t(c.items.size()) ? c.items[c.current].text : c.text;
    // The field is highlighted only while the list is closed.
    bool focused = (c.state & kStateFocused) && !(c.state & kStateDropped);
    if (focused) p.fill_rect(field, sys_color(kColorHighlight));
    ControlDesc shown = c;
    shown.text = text;
    // Transparent, because the highlight is already filled in. The empty brush is enough, as
    // draw_label does not use one.
    if (focused) shown.colors = {sys_color(kColorHighlightText), sys_color(kColorHighlight), kTransparent, {}};
    Rect text_rect = field.inflate(-2, 0);
    draw_label(p, shown, text_rect, kDtSingleLine | kDtVCenter | kDtNoPrefix);
    if (focused) p.focus_rect(field);
}

}  // namespace

ControlColors default_colors(ControlKind kind, uint32_t s, unsigned state) {
    ControlColors face{sys_color(kColorBtnText), sys_color(kColorBtnFace), kOpaque,
                       Brush::solid(sys_color(kColorBtnFace))};
    ControlColors window{sys_color(kColorWindowText), sys_color(kColorWindow), kOpaque,
                         Brush::solid(sys_color(kColorWindow))};
    switch (kind) {
    case ControlKind::Edit:
        // A read-only or disabled edit takes the button-face look. List and combo boxes keep the
        // window colours in either state, and their painters switch the text to grey.
        return (s & style::kEsReadOnly) || (state & kStateDisabled) ? face : window;
    case ControlKind::ListBox:
    case ControlKind::ComboBox: return window;
    case ControlKind::ScrollBar: face.brush = Brush::solid(sys_color(kColorScrollBar)); return face;
    case ControlKind::Button:
    case ControlKind::Static: return face;
    }
    return face;
}

std::vector<TextLine> edit_lines(std::string_view text, uint32_t s, const FontModel& font, int32_t width) {
    // A single-line edit has exactly one line even when the text is empty, so the caret still has
    // a line to be drawn on.
    if (!(s & style::kEsMultiLine)) return {TextLine{0, text.size()}};
    // Lines wrap at the width unless horizontal auto-scrolling is on.
    return layout_lines(text, font, width, !(s & style::kEsAutoHScroll));
}

ComboLayout combo_layout(const Rect& rect, uint32_t s, int32_t item_height, int32_t) {
    ComboLayout l;
    const ClassicMetrics& m = classic_metrics();
    if ((s & 0x3) == style::kCbsSimple) {
        // The field is one item high plus both edges and two spare pixels, cut at the control's
        // bottom: a 13-pixel item with 2-pixel edges gives 19. The list takes the rest, which may
        // be nothing.
        l.field = {rect.left, rect.top, rect.right, std::min(rect.bottom, rect.top + item_height + 2 * m.edge + 2)};
        l.list = {rect.left, l.field.bottom, rect.right, rect.bottom};
        return l;
    }
    Rect inner = rect.inflate(-m.edge, -m.edge);
    // In a control narrower than the button, the button takes the whole inner width and the field
    // ends up empty rather than negative: an inner width of 10 with a 16-pixel button gives a
    // button from 0 to 10.
    l.button = {std::max(inner.left, inner.right - m.vscroll_width), inner.top, inner.right, inner.bottom};
    l.field = {inner.left, inner.top, l.button.left, inner.bottom};
    return l;
}

void paint_control(Painter& p, const ControlDesc& c) {
    switch (c.kind) {
    case ControlKind::Button: paint_button(p, c); break;
    case ControlKind::Edit: paint_edit(p, c); break;
    case ControlKind::Static: paint_static(p, c); break;
    case ControlKind::ListBox: paint_list_box(p, c); break;
    case ControlKind::ComboBox: paint_combo_box(p, c); break;
    case ControlKind::ScrollBar:
        // The brush fills the whole control first, and the scroll bar is drawn on top.
        p.fill_rect(c.rect, c.colors.brush);
        paint_scroll_bar(p, c.rect, c.style & style::kSbsVert, c.scroll);
        break;
    }
}

void paint_window(Surface& surface, const Rect& window, const Rect& visible, FrameDesc frame,
                  const ControlDesc* control) {
    DcState dc;
    // The painter works on `dc` itself, so the origin and clip set later take effect on it. `dc`
    // must therefore outlive it, and is declared first.
    Painter p(surface, dc, visible);
    frame.width = window.width();
    frame.height = window.height();
    dc.origin = {window.left, window.top};
    paint_frame(p, frame);
    if (!control) return;
    // Takes the same values paint_frame used, so the client area matches the frame just drawn.
    FrameLayout l = frame_layout(frame.style, frame.ex_style, frame.width, frame.height, frame.menu_rows);
    // Moves 0,0 to the client's corner: a window at 100,50 whose client starts at 3,22 gives
    // 103,72. This and the clip must wait until the frame is painted, since the frame lies outside
    // the client area.
    dc.origin = {window.left + l.client.left, window.top + l.client.top};
    dc.clip = l.client.offset(window.left, window.top);
    ControlDesc client = *control;
    // The rectangle passed in by the caller is replaced by the client's size.
    client.rect = {0, 0, l.client.width(), l.client.height()};
    paint_control(p, client);
}

}  // namespace qvplat::paint
