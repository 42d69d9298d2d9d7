// The classic frame: border thickness by style, the caption with its
// buttons, window scroll bars, and the menu bar.
#include <algorithm>

#include "classic_parts.h"

namespace qvplat::paint {
namespace {

// Divides a window into frame parts and draws them. frame_layout carves the window rectangle from
// the outside in: border, caption, menu bar, client edges, scroll bars, and what remains is the
// client area. paint_frame draws from that layout, and paint_caption takes its button positions
// from caption_boxes. Rectangles are relative to the window's top left corner. The helpers that
// turn style bits into thicknesses serve both frame_layout and frame_insets, so the two follow the
// same sizes.
bool has_caption(uint32_t s) { return (s & style::kCaption) == style::kCaption; }

// The outer frame's thickness: sizing frame, fixed (dialog) frame, thin
// border or none. A child window has a frame only when its style asks.
int32_t outer_border(uint32_t s, uint32_t ex) {
    const ClassicMetrics& m = classic_metrics();
    // The order decides when several bits are set: the sizing frame wins over the fixed one, and
    // that over the thin border.
    if (s & style::kThickFrame) return m.sizing_frame;
    if ((s & style::kDlgFrame) || (ex & style::kExDlgModalFrame)) return m.fixed_frame;
    if (s & style::kBorder) return m.border;
    return 0;
}

int32_t client_edges(uint32_t ex) {
    const ClassicMetrics& m = classic_metrics();
    // The two edges add up when both styles are set. paint_frame has to grow its edge rectangle by
    // the same amount.
    return ((ex & style::kExClientEdge) ? m.edge : 0) + ((ex & style::kExStaticEdge) ? m.border : 0);
}

int32_t caption_height(uint32_t s, uint32_t ex) {
    if (!has_caption(s)) return 0;
    const ClassicMetrics& m = classic_metrics();
    return (ex & style::kExToolWindow) ? m.small_caption : m.caption;
}

// A caption button: a raised square holding a small black glyph.
enum class Glyph { Close, Minimize, Maximize, Restore };

void paint_caption_button(Painter& p, Rect r, Glyph glyph, bool enabled) {
    p.fill_rect(r, sys_color(kColorBtnFace));
    Rect ring = r;
    paint_ring(p, ring, sys_color(kColorBtnHighlight), sys_color(kColor3dDkShadow));
    paint_ring(p, ring, sys_color(kColorBtnFace), sys_color(kColorBtnShadow));
    Color ink = enabled ? sys_color(kColorBtnText) : sys_color(kColorGrayText);
    // One pixel before the middle, to suit glyphs that reach further right than left. In a
    // 16-pixel button cx is 7 and the cross covers columns 4 to 11, with 4 free on both sides.
    int32_t cx = r.left + r.width() / 2 - 1;
    int32_t cy = r.top + r.height() / 2 - 1;
    switch (glyph) {
    case Glyph::Close:
        // Draws both diagonals at once from strokes two pixels wide and one high. They meet at i =
        // 0.
        for (int32_t i = -3; i <= 3; ++i) {
            p.fill_rect({cx + i, cy + i, cx + i + 2, cy + i + 1}, ink);
            p.fill_rect({cx + i, cy - i, cx + i + 2, cy - i + 1}, ink);
        }
        break;
    case Glyph::Minimize: p.fill_rect({cx - 3, cy + 3, cx + 3, cy + 5}, ink); break;
    case Glyph::Maximize:
        p.frame_rect({cx - 4, cy - 4, cx + 5, cy + 4}, ink);
        // A second line under the frame's top edge makes it look like a title bar.
        p.fill_rect({cx - 4, cy - 3, cx + 5, cy - 2}, ink);
        break;
    case Glyph::Restore:
        p.frame_rect({cx - 2, cy - 4, cx + 5, cy + 1}, ink);
        // The back window is drawn first. This fill hides the part of it behind the front window,
        // whose outline follows.
        p.fill_rect({cx - 4, cy - 1, cx + 3, cy + 4}, sys_color(kColorBtnFace));
        p.frame_rect({cx - 4, cy - 1, cx + 3, cy + 4}, ink);
        break;
    }
}

void paint_caption(Painter& p, const FrameDesc& f, const Rect& bar) {
    Color back = sys_color(f.active ? kColorActiveCaption : kColorInactiveCaption);
    Color ink = sys_color(f.active ? kColorCaptionText : kColorInactiveCaptionText);
    Rect band{bar.left, bar.top, bar.right, bar.bottom - 1};
    p.fill_rect(band, back);
    p.fill_rect({bar.left, bar.bottom - 1, bar.right, bar.bottom}, sys_color(kColorBtnFace));

    // Takes the full bar, not the band, because caption_boxes leaves out the bottom row itself.
    CaptionBoxes boxes = caption_boxes(f.style, f.ex_style, bar);
    int32_t right = band.right - 2;
    if (!boxes.close.empty()) {
        paint_caption_button(p, boxes.close, Glyph::Close, true);
        right = boxes.close.left - 2;
    }
    // caption_boxes sets the minimize and maximize boxes together or not at all, so testing one is
    // enough. A box whose style bit is missing is drawn greyed.
    if (!boxes.minimize.empty()) {
        bool maximized = f.style & style::kMaximize;
        paint_caption_button(p, boxes.maximize, maximized ? Glyph::Restore : Glyph::Maximize,
                             f.style & style::kMaximizeBox);
        // A minimized window's minimize box restores it.
        paint_caption_button(p, boxes.minimize, (f.style & style::kMinimize) ? Glyph::Restore : Glyph::Minimize,
                             f.style & style::kMinimizeBox);
        // The minimize box is the leftmost of the buttons, so the title has to end before it.
        right = boxes.minimize.left - 2;
    }
    int32_t text_left = band.left + 2;
    if (!boxes.system_menu.empty()) {
        // The system-menu box: a small raised square in the caption's corner.
        const Rect& icon = boxes.system_menu;
        int32_t bh = icon.height();
        p.fill_rect(icon, sys_color(kColorBtnFace));
        Rect edge = icon;
        p.draw_edge(edge, kEdgeRaised, kBfRect);
        p.fill_rect({icon.left + 4, icon.top + bh / 2 - 1, icon.right - 4, icon.top + bh / 2 + 1},
                    sys_color(kColorBtnText));
        text_left = icon.right + 3;
    }
    TextStyle text(p, FontSpec{.weight = 700}, ink);
    Rect title{text_left, band.top, right - 2, band.bottom};
    p.draw_text(f.title, title, kDtLeft | kDtVCenter | kDtSingleLine | kDtNoPrefix);
}

}  // namespace

const ClassicMetrics& classic_metrics() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ClassicMetrics metrics;
    return metrics;
}

CaptionBoxes caption_boxes(uint32_t s, uint32_t ex, const Rect& bar) {
    CaptionBoxes boxes;
    // Without a system menu the boxes all stay empty, and paint_caption shows just the title.
    if (!(s & style::kSysMenu)) return boxes;
    const ClassicMetrics& m = classic_metrics();
    Rect band{bar.left, bar.top, bar.right, bar.bottom - 1};
    // The height leaves 4 pixels free in a low band. With a button height of 18 and a band 17 high
    // and 200 wide, the buttons are 13 high and 15 wide: close spans 183 to 198, maximize 166 to
    // 181 and minimize 151 to 166.
    int32_t bh = std::min(m.caption_button_height - 4, band.height() - 4);
    int32_t bw = bh + 2;
    int32_t right = band.right - 2;
    int32_t top = band.top + (band.height() - bh) / 2;
    boxes.close = {right - bw, top, right, top + bh};
    right -= bw + 2;
    // Either style bit brings both boxes. Tool windows get neither.
    if ((s & (style::kMinimizeBox | style::kMaximizeBox)) && !(ex & style::kExToolWindow)) {
        boxes.maximize = {right - bw, top, right, top + bh};
        right -= bw;
        boxes.minimize = {right - bw, top, right, top + bh};
    }
    if (!(ex & (style::kExToolWindow | style::kExDlgModalFrame)))
        boxes.system_menu = {band.left + 2, top, band.left + 2 + bh, top + bh};
    return boxes;
}

Rect frame_insets(uint32_t s, uint32_t ex, int32_t menu_rows) {
    int32_t b = outer_border(s, ex) + client_edges(ex);
    int32_t top = b + caption_height(s, ex) + menu_rows * classic_metrics().menu;
    // The four values are widths to add on each side, not corners. A 3-pixel border, 2-pixel
    // client edge, 19-pixel caption and one 19-pixel menu row give 5, 43, 5, 5. Scroll bars are
    // not counted, and a change to the parts in frame_layout must be made here too.
    return {b, top, b, b};
}

FrameLayout frame_layout(uint32_t s, uint32_t ex, int32_t width, int32_t height, int32_t menu_rows) {
    const ClassicMetrics& m = classic_metrics();
    FrameLayout l;
    l.border = outer_border(s, ex);
    // The max keeps a window smaller than its own borders from giving a negative size: width 5
    // with a border of 4 leaves an inner width of 0.
    Rect inner{l.border, l.border, std::max(l.border, width - l.border), std::max(l.border, height - l.border)};
    if (int32_t ch = caption_height(s, ex)) {
        l.caption = {inner.left, inner.top, inner.right, std::min(inner.bottom, inner.top + ch)};
        inner.top = l.caption.bottom;
    }
    if (menu_rows > 0) {
        l.menu_bar = {inner.left, inner.top, inner.right, std::min(inner.bottom, inner.top + menu_rows * m.menu)};
        inner.top = l.menu_bar.bottom;
    }
    int32_t e = client_edges(ex);
    // The right-hand side is worked out from the old `inner` before it is assigned.
    inner = {inner.left + e, inner.top + e, std::max(inner.left + e, inner.right - e),
             std::max(inner.top + e, inner.bottom - e)};
    if (s & style::kVScroll) {
        int32_t left = std::max(inner.left, inner.right - m.vscroll_width);
        l.vscroll = {left, inner.top, inner.right, inner.bottom};
        // The vertical bar is cut off first, so the horizontal bar below spans only the width that
        // remains.
        inner.right = left;
    }
    if (s & style::kHScroll) {
        int32_t top = std::max(inner.top, inner.bottom - m.hscroll_height);
        l.hscroll = {inner.left, top, inner.right, inner.bottom};
        // Shortens the vertical bar to end where the horizontal one starts, leaving a corner that
        // belongs to neither. With 16-pixel bars, an inner area of 200 by 100 leaves a client of
        // 184 by 84.
        l.vscroll.bottom = l.vscroll.empty() ? 0 : top;
        inner.bottom = top;
    }
    l.client = inner;
    return l;
}

Rect scroll_thumb(const Rect& bar, bool vertical, const ScrollState& st) {
    const ClassicMetrics& m = classic_metrics();
    // A bar too short for two full arrows gives half its length to each.
    int32_t arrow = vertical ? std::min(m.vscroll_arrow, bar.height() / 2) : std::min(m.hscroll_arrow, bar.width() / 2);
    int32_t track = (vertical ? bar.height() : bar.width()) - 2 * arrow;
    // Widened before subtracting, since max minus min can exceed 32 bits.
    int64_t range = int64_t{st.max} - st.min + 1;
    // An empty result means no thumb: the bar is disabled, the range is empty, the track is too
    // short, or a page shows everything. The track test also guarantees that the clamp below gets
    // a lower limit no larger than its upper one.
    if (st.disabled || range <= 0 || track < m.thumb_min || (st.page > 0 && st.page >= range)) return {};
    int32_t len = st.page > 0 ? static_cast<int32_t>(track * int64_t{st.page} / range) : m.vscroll_width;
    len = std::clamp(len, m.thumb_min, track);
    // The number of steps the position can move, where a page of 0 counts as 1. Take a track of
    // 100, arrows of 16, a range of 0 to 99 and a page of 20: the thumb is 20 long, the span is
    // 80, and position 40 puts it at 56. At position 80 it ends at 116, where the far arrow
    // begins.
    int64_t span = range - std::max<int64_t>(st.page, 1);
    int64_t pos = std::clamp<int64_t>(int64_t{st.pos} - st.min, 0, std::max<int64_t>(span, 0));
    int32_t at = arrow + (span > 0 ? static_cast<int32_t>((track - len) * pos / span) : 0);
    if (vertical) return {bar.left, bar.top + at, bar.right, bar.top + at + len};
    return {bar.left + at, bar.top, bar.left + at + len, bar.bottom};
}

void paint_frame(Painter& p, const FrameDesc& f) {
    FrameLayout l = frame_layout(f.style, f.ex_style, f.width, f.height, f.menu_rows);
    Rect r{0, 0, f.width, f.height};
    if (l.border == classic_metrics().border) {
        p.frame_rect(r, sys_color(kColorWindowFrame));
        r = r.inflate(-1, -1);
    } else if (l.border > 0) {
        // Fixed and sizing frames: a raised edge around a band of border colour.
        p.draw_edge(r, kEdgeRaised, kBfRect | kBfAdjust);
        Color band = sys_color(f.active ? kColorActiveBorder : kColorInactiveBorder);
        // The raised edge has used two pixels and kBfAdjust has moved `r` inside it, so the band
        // is the border less two.
        p.frame_rect(r, band, l.border - 2);
        r = r.inflate(-(l.border - 2), -(l.border - 2));
    }
    if (!l.caption.empty()) paint_caption(p, f, l.caption);
    // The sunken edge runs around the client and its scroll bars together, so the rectangle is
    // stretched to take in the bars.
    Rect edges{l.client.left, l.client.top, l.client.right, l.client.bottom};
    if (!l.vscroll.empty()) edges.right = l.vscroll.right;
    if (!l.hscroll.empty()) edges.bottom = l.hscroll.bottom;
    if (f.ex_style & style::kExClientEdge) {
        // Grows the rectangle back over the space frame_layout took for the edges. With both
        // styles the static edge is outermost, and kBfAdjust then moves the rectangle in for the
        // client edge.
        Rect e = edges.inflate(classic_metrics().edge + ((f.ex_style & style::kExStaticEdge) ? 1 : 0),
                               classic_metrics().edge + ((f.ex_style & style::kExStaticEdge) ? 1 : 0));
        if (f.ex_style & style::kExStaticEdge) p.draw_edge(e, kBdrSunkenOuter, kBfRect | kBfAdjust);
        p.draw_edge(e, kEdgeSunken, kBfRect);
    } else if (f.ex_style & style::kExStaticEdge) {
        Rect e = edges.inflate(1, 1);
        p.draw_edge(e, kBdrSunkenOuter, kBfRect);
    }
    paint_scroll_bar(p, l.vscroll, true, f.vscroll);
    paint_scroll_bar(p, l.hscroll, false, f.hscroll);
    // With both bars present, neither covers the corner between them, so it is filled here.
    if (!l.vscroll.empty() && !l.hscroll.empty())
        p.fill_rect({l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom}, sys_color(kColorBtnFace));
}

}  // namespace qvplat::paint
