// Pieces shared by the classic frame and control painters: text style
// scopes, arrows, raised boxes, scroll bars, embossed text.
#include "classic_parts.h"

namespace qvplat::paint {

// The initialisers copy the old values before the body overwrites them. Scopes may nest, as each
// one puts back what it found.
TextStyle::TextStyle(Painter& painter, const FontSpec& font, Color text, int back_mode, Color back)
    : painter_(painter),
      font_(painter.state().font),
      text_(painter.state().text_color),
      back_(painter.state().back_color),
      back_mode_(painter.state().back_mode) {
    DcState& st = painter.state();
    st.font = font;
    st.text_color = text;
    st.back_mode = back_mode;
    st.back_color = back;
}

// Restores these four values whatever was done to them inside the scope. The painter is held by
// reference and must outlive this object.
TextStyle::~TextStyle() {
    DcState& st = painter_.state();
    st.font = font_;
    st.text_color = text_;
    st.back_color = back_;
    st.back_mode = back_mode_;
}

// Shrinks `r` by one pixel on each side, so repeated calls draw nested rings. The top-right and
// bottom-left corners get the bottom_right colour, and an empty `r` is left as it is.
void paint_ring(Painter& p, Rect& r, Color top_left, Color bottom_right) {
    if (r.empty()) return;
    p.fill_rect({r.left, r.top, r.right - 1, r.top + 1}, top_left);
    p.fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, top_left);
    p.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    p.fill_rect({r.right - 1, r.top, r.right, r.bottom - 1}, bottom_right);
    r = r.inflate(-1, -1);
}

// The highlight copy goes first, one pixel right and down, so the grey text lies over it.
// Transparent mode keeps the second pass from wiping out the first with its background. The font
// stays the caller's.
void draw_disabled_text(Painter& p, std::string_view text, Rect rect, unsigned format) {
    Color saved = p.state().text_color;
    int mode = p.state().back_mode;
    p.state().back_mode = kTransparent;
    p.state().text_color = sys_color(kColorBtnHighlight);
    Rect shifted = rect.offset(1, 1);
    p.draw_text(text, shifted, format);
    p.state().text_color = sys_color(kColorGrayText);
    p.draw_text(text, rect, format);
    p.state().text_color = saved;
    p.state().back_mode = mode;
}

// An arrow glyph in a scroll button, pointing `dir` (0 up, 1 down, 2 left, 3 right).
void paint_arrow(Painter& p, const Rect& r, int dir, Color ink) {
    int32_t cx = r.left + (r.width() - 1) / 2;
    int32_t cy = r.top + (r.height() - 1) / 2;
    // Up and left start at the tip with strips of 1, 3, 5 and 7 pixels; down and right start at
    // the base with 7, 5, 3 and 1.
    for (int32_t i = 0; i < 4; ++i) {
        switch (dir) {
        case 0: p.fill_rect({cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, ink); break;
        case 1: p.fill_rect({cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}, ink); break;
        case 2: p.fill_rect({cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, ink); break;
        default: p.fill_rect({cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}, ink); break;
        }
    }
}

void paint_raised_box(Painter& p, Rect r, bool pushed) {
    p.fill_rect(r, sys_color(kColorBtnFace));
    if (pushed) p.frame_rect(r, sys_color(kColorBtnShadow));
    else p.draw_edge(r, kEdgeRaised, kBfRect);
}


void paint_scroll_bar(Painter& p, const Rect& bar, bool vertical, const ScrollState& st) {
    if (bar.empty()) return;
    const ClassicMetrics& m = classic_metrics();
    // Half the bar's length is the limit, so the buttons cannot overlap: a vertical bar 20 high
    // with 16-pixel arrows gets two buttons of 10 and an empty track, which fill_checker skips.
    int32_t arrow = vertical ? std::min(m.vscroll_arrow, bar.height() / 2) : std::min(m.hscroll_arrow, bar.width() / 2);
    Rect first = vertical ? Rect{bar.left, bar.top, bar.right, bar.top + arrow}
                          : Rect{bar.left, bar.top, bar.left + arrow, bar.bottom};
    Rect last = vertical ? Rect{bar.left, bar.bottom - arrow, bar.right, bar.bottom}
                         : Rect{bar.right - arrow, bar.top, bar.right, bar.bottom};
    Rect track = vertical ? Rect{bar.left, first.bottom, bar.right, last.top}
                          : Rect{first.right, bar.top, last.left, bar.bottom};
    // The classic track is a checkerboard of face and highlight.
    p.fill_checker(track, sys_color(kColorScrollBar), sys_color(kColorBtnHighlight));
    Color ink = st.disabled ? sys_color(kColorGrayText) : sys_color(kColorBtnText);
    paint_raised_box(p, first);
    paint_raised_box(p, last);
    paint_arrow(p, first, vertical ? 0 : 2, ink);
    paint_arrow(p, last, vertical ? 1 : 3, ink);
    // The box goes on after the track so that it covers the checkerboard; an empty rectangle from
    // scroll_thumb means no box.
    Rect thumb = scroll_thumb(bar, vertical, st);
    if (!thumb.empty()) paint_raised_box(p, thumb);
}

}  // namespace qvplat::paint
