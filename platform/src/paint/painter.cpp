// The painter's shapes: fills, frames, pen lines, rectangles, ellipses,
// inversions, focus frames and 3-D edges, all cut to the painter's bounds
// and the device context's clip.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "qvplat/paint.h"

namespace qvplat::paint {
namespace {

// Cairo takes colour components from 0 to 1, hence the division.
void set_source(cairo_t* cr, Color c) {
    cairo_set_source_rgb(cr, red(c) / 255.0, green(c) / 255.0, blue(c) / 255.0);
}

// The classic system colours.
constexpr Color kSysColors[kSysColorCount] = {
    rgb(192, 192, 192),  // scroll bar
    rgb(0, 128, 128),    // desktop
    rgb(0, 0, 128),      // active caption
    rgb(128, 128, 128),  // inactive caption
    rgb(192, 192, 192),  // menu
    rgb(255, 255, 255),  // window
    rgb(0, 0, 0),        // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(255, 255, 255),  // caption text
    rgb(192, 192, 192),  // active border
    rgb(192, 192, 192),  // inactive border
    rgb(128, 128, 128),  // application workspace
    rgb(0, 0, 128),      // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(192, 192, 192),  // button face
    rgb(128, 128, 128),  // button shadow
    rgb(128, 128, 128),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(192, 192, 192),  // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(0, 0, 0),        // 3-D dark shadow
    rgb(223, 223, 223),  // 3-D light
    rgb(0, 0, 0),        // tooltip text
    rgb(255, 255, 225),  // tooltip background
    rgb(180, 180, 180),  // (unnamed)
    rgb(0, 0, 255),      // hot-tracked item
    rgb(16, 132, 208),   // active caption gradient
    rgb(181, 181, 181),  // inactive caption gradient
    rgb(0, 0, 128),      // menu highlight
    rgb(192, 192, 192),  // menu bar
};

}  // namespace

// The index is a position in kSysColors, so the table's order must match the kColor constants. An
// index outside it gives 0 rather than a read past the table.
Color sys_color(int index) { return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0; }

// Keeps references to the surface and the state, so both must outlive the painter. The bounds are
// cut to the surface, so visible_ can never reach outside the pixels.
Painter::Painter(Surface& surface, DcState& state, std::optional<Rect> bounds)
    : surface_(surface),
      state_(state),
      bounds_(bounds ? bounds->intersect(surface.rect()) : surface.rect()),
      cr_(cairo_create(surface.cairo_surface())) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    applied_clip_ = state_.clip;
    // visible_ holds the same area as cairo's clip, for the methods that write pixels directly and
    // that cairo's clip does not cover.
    visible_ = state_.clip ? bounds_.intersect(*state_.clip) : bounds_;
    cairo_rectangle(cr_, visible_.left, visible_.top, visible_.width(), visible_.height());
    cairo_clip(cr_);
}

Painter::~Painter() {
    cairo_destroy(cr_);
    surface_.mark_dirty();
}

// The state belongs to the caller, who may change its clip between two drawing calls, so the
// drawing code calls this before it relies on visible_ or on cairo's clip.
void Painter::sync_clip() {
    if (state_.clip == applied_clip_) return;
    applied_clip_ = state_.clip;
    visible_ = state_.clip ? bounds_.intersect(*state_.clip) : bounds_;
    // cairo_clip intersects with the clip already set, so without this reset the area could shrink
    // but never grow again.
    cairo_reset_clip(cr_);
    cairo_rectangle(cr_, visible_.left, visible_.top, visible_.width(), visible_.height());
    cairo_clip(cr_);
}

// Takes device coordinates, with the origin already added.
void Painter::fill_device(const Rect& r, Color color) {
    sync_clip();
    Rect d = r.intersect(visible_);
    if (d.empty()) return;
    if (state_.rop2 == kRopNot) {
        // The difference between white and the pixel is its inverse, so 192 becomes 63; `color`
        // plays no part here.
        cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
        set_source(cr_, rgb(255, 255, 255));
    } else {
        set_source(cr_, color);
    }
    cairo_rectangle(cr_, d.left, d.top, d.width(), d.height());
    cairo_fill(cr_);
    // The context is shared by all drawing methods, and ellipse, for one, sets no operator of its
    // own.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void Painter::fill_rect(const Rect& rect, Color color) { fill_device(to_device(rect), color); }

void Painter::fill_rect(const Rect& rect, const Brush& brush) {
    if (brush.style != kBrushHollow) fill_rect(rect, brush.color);
}

void Painter::frame_rect(const Rect& rect, Color color, int32_t thickness) {
    Rect d = to_device(rect);
    if (d.empty()) return;
    // Half the shorter side, rounded up, is the limit, which keeps the strips inside the
    // rectangle. A rectangle 5 by 9 with thickness 10 gets 3, and the frame then covers it all.
    int32_t t = std::min({thickness, (d.width() + 1) / 2, (d.height() + 1) / 2});
    fill_device({d.left, d.top, d.right, d.top + t}, color);
    fill_device({d.left, d.bottom - t, d.right, d.bottom}, color);
    // The side strips run between the top and bottom ones, which own the corners.
    fill_device({d.left, d.top + t, d.left + t, d.bottom - t}, color);
    fill_device({d.right - t, d.top + t, d.right, d.bottom - t}, color);
}

void Painter::rectangle(const Rect& rect) {
    const Pen& pen = state_.pen;
    int32_t t = pen.style == kPenNull ? 0 : std::max(pen.width, 1);
    // The brush fills only what the outline leaves free; with a null pen that is the whole
    // rectangle.
    fill_rect(rect.inflate(-t, -t), state_.brush);
    if (t == 0) return;
    // A styled pen one pixel wide needs real lines to show its dashes; the other pens can use
    // plain fills.
    if (pen.style == kPenSolid || pen.style == kPenInsideFrame || pen.width > 1) {
        frame_rect(rect, pen.color, t);
        return;
    }
    // move_to and line_to change the current position, which drawing a rectangle must leave alone,
    // so it is saved here and put back at the end.
    Point corner = state_.position;
    move_to({rect.left, rect.top});
    line_to({rect.right - 1, rect.top});
    line_to({rect.right - 1, rect.bottom - 1});
    line_to({rect.left, rect.bottom - 1});
    line_to({rect.left, rect.top});
    state_.position = corner;
}

// Builds one path and uses it for both brush and pen. The rectangle is not cut to visible_ first,
// as that would change the curve; cairo's clip does the cutting.
void Painter::ellipse(const Rect& rect) {
    sync_clip();
    Rect d = to_device(rect);
    // An empty rectangle must stop here, because a scale of zero would put the cairo context into
    // an error state.
    if (d.empty() || visible_.empty()) return;
    cairo_save(cr_);
    cairo_translate(cr_, d.left + d.width() / 2.0, d.top + d.height() / 2.0);
    cairo_scale(cr_, d.width() / 2.0, d.height() / 2.0);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // Drops the scaling before the stroke, so the pen keeps an even width instead of being
    // stretched with the circle. The path survives, since cairo_restore does not touch it.
    cairo_restore(cr_);
    if (state_.brush.style != kBrushHollow) {
        set_source(cr_, state_.brush.color);
        cairo_fill_preserve(cr_);
    }
    if (state_.pen.style != kPenNull) {
        set_source(cr_, state_.pen.color);
        cairo_set_line_width(cr_, std::max(state_.pen.width, 1));
        cairo_stroke(cr_);
    }
    // With a null pen the path is still there after the fill, and would otherwise be added to the
    // next shape drawn.
    cairo_new_path(cr_);
}

void Painter::move_to(Point to) { state_.position = to; }

// The position moves even when nothing is drawn. It is kept in logical coordinates; the origin is
// added only for the segment itself.
void Painter::line_to(Point to) {
    Point from = state_.position;
    state_.position = to;
    if (state_.pen.style == kPenNull || from == to) return;
    draw_line_segment({from.x + state_.origin.x, from.y + state_.origin.y},
                      {to.x + state_.origin.x, to.y + state_.origin.y});
}

void Painter::draw_line_segment(Point a, Point b) {
    sync_clip();
    const Pen& pen = state_.pen;
    int32_t w = std::max(pen.width, 1);
    // Dashes and dots apply to pens one pixel wide; a wider pen of those styles draws solid.
    bool styled = pen.style != kPenSolid && pen.style != kPenInsideFrame && w == 1;
    if (!styled && (a.x == b.x || a.y == b.y)) {
        // Straight lines are whole-pixel fills; the end pixel is left out.
        int32_t x0 = std::min(a.x, b.x + (b.x < a.x ? 1 : 0));
        // Drawing from 2 to 5 gives the span 2 to 5, pixels 2, 3 and 4; drawing from 5 to 2 gives
        // 3 to 6, pixels 3, 4 and 5. Either way the start is painted and the end is not, so joined
        // lines do not paint their shared pixel twice.
        int32_t x1 = std::max(a.x + 1, b.x + (b.x < a.x ? 1 : 0));
        int32_t y0 = std::min(a.y, b.y + (b.y < a.y ? 1 : 0));
        int32_t y1 = std::max(a.y + 1, b.y + (b.y < a.y ? 1 : 0));
        // The line is centred on its coordinate, and an even width puts the extra pixel below or
        // to the right: width 3 covers rows y - 1 to y + 1, width 2 covers y and y + 1.
        if (a.y == b.y) fill_device({x0, a.y - (w - 1) / 2, x1, a.y + w / 2 + 1}, pen.color);
        else fill_device({a.x - (w - 1) / 2, y0, a.x + w / 2 + 1, y1}, pen.color);
        return;
    }
    // The lengths alternate between drawn and skipped pixels, and the count passed to
    // cairo_set_dash must match the array.
    static const double kDash[] = {6, 2};
    static const double kDot[] = {1, 1};
    static const double kDashDot[] = {6, 2, 1, 2};
    static const double kDashDotDot[] = {6, 2, 1, 2, 1, 2};
    // Dash, width and cap must not outlast this line, or a later ellipse outline would come out
    // dashed.
    cairo_save(cr_);
    switch (styled ? pen.style : kPenSolid) {
    case kPenDash: cairo_set_dash(cr_, kDash, 2, 0); break;
    case kPenDot: cairo_set_dash(cr_, kDot, 2, 0); break;
    case kPenDashDot: cairo_set_dash(cr_, kDashDot, 4, 0); break;
    case kPenDashDotDot: cairo_set_dash(cr_, kDashDotDot, 6, 0); break;
    default: break;
    }
    set_source(cr_, pen.color);
    cairo_set_line_width(cr_, w);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    // Cairo's whole coordinates lie between pixels; the half moves the line to pixel centres, so a
    // thin one does not straddle two rows.
    cairo_move_to(cr_, a.x + 0.5, a.y + 0.5);
    cairo_line_to(cr_, b.x + 0.5, b.y + 0.5);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Painter::copy_surface(const Surface& source, const Rect& from, Point to) {
    sync_clip();
    // The destination rectangle cut to what is visible, mapped back onto the source.
    Point d{to.x + state_.origin.x, to.y + state_.origin.y};
    Rect dest = Rect{d.x, d.y, d.x + from.width(), d.y + from.height()}.intersect(visible_);
    if (dest.empty()) return;
    // If `from` starts at 10, the target is at device x = -5 and the visible area starts at 0, the
    // copy begins at source column 0 + 10 + 5 = 15, skipping the five hidden columns.
    Rect part = dest.offset(from.left - d.x, from.top - d.y);
    surface_.copy_from(source, part, {dest.left, dest.top});
}

// Borrows the state's rop2 so that fill_device inverts; the colour passed is ignored. Inverting
// the same area twice brings the old pixels back.
void Painter::invert_rect(const Rect& rect) {
    int saved = state_.rop2;
    state_.rop2 = kRopNot;
    fill_rect(rect, 0);
    state_.rop2 = saved;
}

// Writes pixels directly, so it has to cut the rectangle to visible_ itself.
void Painter::fill_checker(const Rect& rect, Color even, Color odd) {
    sync_clip();
    Rect d = to_device(rect).intersect(visible_);
    if (d.empty()) return;
    uint32_t* px = surface_.pixels();
    int32_t stride = surface_.stride_pixels();
    const uint32_t colours[2] = {0xFF000000u | red(even) << 16 | green(even) << 8 | blue(even),
                                 0xFF000000u | red(odd) << 16 | green(odd) << 8 | blue(odd)};
    for (int32_t y = d.top; y < d.bottom; ++y) {
        uint32_t* row = px + int64_t{y} * stride;
        // The pattern follows surface coordinates, not the rectangle's corner, so areas filled
        // separately line up without a seam.
        for (int32_t x = d.left; x < d.right; ++x) row[x] = colours[(x + y) & 1];
    }
    surface_.mark_dirty();
}

// Flips colour bits and leaves alpha alone. The pixels are picked by surface position, so a second
// call with the same rectangle removes the frame.
void Painter::focus_rect(const Rect& rect) {
    sync_clip();
    Rect d = to_device(rect);
    if (d.empty()) return;
    uint32_t* px = surface_.pixels();
    int32_t stride = surface_.stride_pixels();
    auto flip = [&](int32_t x, int32_t y) {
        // Clipping is tested per pixel, because cutting the rectangle first would draw a border
        // along the clip's edge.
        if (visible_.contains({x, y})) px[int64_t{y} * stride + x] ^= 0x00FFFFFF;
    };
    // Pixels on the border whose coordinates add up to an even number, each
    // once (the corners belong to the top and bottom rows).
    for (int32_t x = d.left; x < d.right; ++x) {
        if ((x + d.top) % 2 == 0) flip(x, d.top);
        // In a rectangle one pixel high, the top and bottom rows are the same, and flipping it
        // twice would undo it. The right column has the same guard.
        if (d.bottom - 1 > d.top && (x + d.bottom - 1) % 2 == 0) flip(x, d.bottom - 1);
    }
    for (int32_t y = d.top + 1; y < d.bottom - 1; ++y) {
        if ((d.left + y) % 2 == 0) flip(d.left, y);
        if (d.right - 1 > d.left && (d.right - 1 + y) % 2 == 0) flip(d.right - 1, y);
    }
    surface_.mark_dirty();
}

// Draws up to two nested rings, then the middle if asked. The result is the area inside them;
// `rect` itself changes only with kBfAdjust.
Rect Painter::draw_edge(Rect& rect, unsigned edge, unsigned flags) {
    // One border ring: light on the top and left, dark on the bottom and right.
    Rect inner = rect;
    auto ring = [&](Color top_left, Color bottom_right) {
        if (inner.empty()) return;
        if (flags & kBfTop) fill_rect({inner.left, inner.top, inner.right, inner.top + 1}, top_left);
        if (flags & kBfLeft) fill_rect({inner.left, inner.top, inner.left + 1, inner.bottom}, top_left);
        if (flags & kBfBottom) fill_rect({inner.left, inner.bottom - 1, inner.right, inner.bottom}, bottom_right);
        if (flags & kBfRight) fill_rect({inner.right - 1, inner.top, inner.right, inner.bottom}, bottom_right);
        // The bottom-left and top-right corner pixels belong to the dark side.
        if ((flags & kBfBottom) && (flags & kBfLeft))
            fill_rect({inner.left, inner.bottom - 1, inner.left + 1, inner.bottom}, bottom_right);
        if ((flags & kBfTop) && (flags & kBfRight))
            fill_rect({inner.right - 1, inner.top, inner.right, inner.top + 1}, bottom_right);
        // Only the sides that were drawn move in. With kBfBottom alone, the second ring's line
        // lands just above the first and spans the same width.
        if (flags & kBfLeft) ++inner.left;
        if (flags & kBfTop) ++inner.top;
        if (flags & kBfRight) --inner.right;
        if (flags & kBfBottom) --inner.bottom;
    };
    bool mono = flags & kBfMono;
    bool flat = flags & kBfFlat;
    Color light = sys_color(kColor3dLight);
    Color highlight = sys_color(kColorBtnHighlight);
    Color shadow = sys_color(kColorBtnShadow);
    Color dark = sys_color(kColor3dDkShadow);
    // kBfMono wins over kBfFlat, and both override the raised or sunken colours. A raised outer
    // ring is 223 grey against black, a raised inner one white against 128 grey.
    if (unsigned outer = edge & (kBdrRaisedOuter | kBdrSunkenOuter)) {
        if (mono) ring(dark, dark);
        else if (flat) ring(shadow, shadow);
        else if (outer == kBdrRaisedOuter) ring(light, dark);
        else ring(shadow, highlight);
    }
    if (unsigned in = edge & (kBdrRaisedInner | kBdrSunkenInner)) {
        if (mono) ring(sys_color(kColorWindow), sys_color(kColorWindow));
        else if (flat) ring(sys_color(kColorBtnFace), sys_color(kColorBtnFace));
        else if (in == kBdrRaisedInner) ring(highlight, shadow);
        else ring(dark, light);
    }
    if (flags & kBfMiddle) fill_rect(inner, mono ? sys_color(kColorWindow) : sys_color(kColorBtnFace));
    if (flags & kBfAdjust) rect = inner;
    return inner;
}

}  // namespace qvplat::paint
