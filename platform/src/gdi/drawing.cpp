// Drawing into device contexts: rectangles, ellipses, focus frames, region
// inversion and text, and text measuring. Raster DCs draw through the
// drawing core's Painter; printer DCs hand the same shapes to the page.
#include <cstring>

#include "gdi_objects.h"

namespace qvplat::gdi {
namespace {

using RasterDraw = std::function<void(paint::Painter&)>;
using PageDraw = std::function<void(DcObject&, PageTarget&)>;

// Runs the raster or the page form of one drawing call on `dc`.
win::BOOL draw(win::HDC handle, const RasterDraw& raster, const PageDraw& page) {
    // The lock is held until the drawing is finished, so the DC's state and selections can't
    // change under the painter from another thread that takes it.
    GdiGuard g(gdi_lock());
    auto dc = find_dc(handle);
    if (!dc) return 0;
    if (dc->dc_kind == DcKind::Printer) {
        // With no page open, or for a call that has no page form (null), nothing is drawn and the
        // call still succeeds.
        if (dc->page && page) page(*dc, *dc->page);
        return 1;
    }
    // The surface is asked for without reading the present picture first. The painter is built
    // inside the callback because with_surface sets the origin and clip in the state just before
    // calling it.
    return with_surface(*dc, false, [&](paint::Surface& s, std::optional<paint::Rect> bounds) {
        paint::Painter painter(s, dc->state, bounds);
        raster(painter);
    }) ? 1 : 0;
}

paint::Rect rect_of(const win::RECT& r) { return {r.left.get(), r.top.get(), r.right.get(), r.bottom.get()}; }

// Where a text of `size` starts when drawn at `at` with the DC's alignment.
paint::Point text_top_left(const paint::DcState& s, paint::Point at, TextSize size) {
    // The whole mask is compared because, as in Win32, TA_CENTER (6) contains the bit of TA_RIGHT
    // (2); a plain bit test would take right-aligned text for centred. A centred text 41 wide
    // moves left by 20.
    if ((s.text_align & paint::kTaCenter) == paint::kTaCenter) at.x -= size.cx / 2;
    else if (s.text_align & paint::kTaRight) at.x -= size.cx;
    // The same holds here: TA_BASELINE (24) contains TA_BOTTOM (8). For the baseline the text
    // moves up by the ascent, so that its letters stand on the given y.
    if ((s.text_align & paint::kTaBaseline) == paint::kTaBaseline) at.y -= s.font.model().metrics().ascent;
    else if (s.text_align & paint::kTaBottom) at.y -= size.cy;
    return at;
}

}  // namespace
}  // namespace qvplat::gdi

namespace win {

using namespace qvplat::gdi;
namespace paint = qvplat::paint;
using qvplat::FontModel;
using qvplat::FontTextMetrics;
using qvplat::TextSize;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    paint::Brush b;
    // The brush is resolved to a value before drawing, so both forms below work on the same copy
    // and not on the handle.
    if (!rect || !brush_of(brush, b)) {
        SetLastError(rect ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    paint::Rect r = rect_of(*rect);
    return draw(
        dc, [&](paint::Painter& p) { p.fill_rect(r, b); },
        [&](DcObject&, PageTarget& page) {
            // Only solid brushes reach the page. Other styles are passed over, and the call still
            // reports success.
            if (b.style == paint::kBrushSolid) page.fill_rect(r, b.color);
        });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    paint::Rect r{left, top, right, bottom};
    // The painter already holds the DC's state, while the page form has to be given it for the pen
    // and brush.
    return draw(
        dc, [&](paint::Painter& p) { p.rectangle(r); },
        [&](DcObject& d, PageTarget& page) { page.rectangle(r, d.state); });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    paint::Rect r{left, top, right, bottom};
    return draw(
        dc, [&](paint::Painter& p) { p.ellipse(r); }, [&](DcObject& d, PageTarget& page) { page.ellipse(r, d.state); });
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    paint::Rect r = rect_of(*rect);
    // There is no page form, so on a printer DC this draws nothing and returns 1.
    return draw(dc, [&](paint::Painter& p) { p.focus_rect(r); }, nullptr);
}

BOOL InvertRgn(HDC dc, HRGN region) {
    paint::Rect r;
    {
        // The lock covers only the copying of the rectangle; draw takes it again for itself.
        // Deleting the region in between does no harm, since only the copy is used.
        GdiGuard g(gdi_lock());
        auto rgn = find_gdi<RegionObject>(region);
        if (!rgn) return 0;
        r = rgn->rect;
    }
    return draw(dc, [&](paint::Painter& p) { p.invert_rect(r); }, nullptr);
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The view covers exactly count bytes, so the text needs no terminator. A null text, allowed
    // only with count 0, becomes an empty view.
    std::string_view s(text ? text : "", static_cast<size_t>(count));
    return draw(
        dc, [&](paint::Painter& p) { p.text_out({x, y}, s); },
        [&](DcObject& d, PageTarget& page) {
            // The painter gets the reference point as it is, but the page is given the top left
            // corner, so the text has to be measured and aligned first.
            TextSize size = d.state.font.model().text_extent(s);
            page.text(text_top_left(d.state, {x, y}, size), s, d.state);
        });
}

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    if (!rect || (count != 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means that the text runs up to its terminating NUL, so a null text is
    // refused above for any count but 0.
    std::string_view s = count < 0 ? std::string_view(text) : std::string_view(text ? text : "", size_t(count));
    paint::Rect r = rect_of(*rect);
    // Filled in by whichever form runs. On a printer DC without an open page neither does, so the
    // result is 0.
    int32_t height = 0;
    BOOL ok = draw(
        dc, [&](paint::Painter& p) { height = p.draw_text(s, r, format); },
        [&](DcObject& d, PageTarget& page) {
            const FontModel& model = d.state.font.model();
            auto lines = paint::layout_lines(s, model, r.width(), format & paint::kDtWordBreak);
            // The single-line flag replaces the layout with one line over the whole text, so
            // neither line breaks nor word wrapping split it.
            if (format & paint::kDtSingleLine) lines = {{0, s.size()}};
            height = model.metrics().height * static_cast<int32_t>(lines.size());
            if (format & paint::kDtCalcRect) {
                int32_t widest = 0;
                // A line's end is exclusive, so end - start is its length. The widest line decides
                // the width of the measured rectangle.
                for (const auto& l : lines) widest = std::max(widest, model.text_extent(s.substr(l.start, l.end - l.start)).cx);
                r.right = r.left + widest;
                r.bottom = r.top + height;
                // When only measuring, nothing goes to the page; r carries the result to the
                // write-back after draw.
                return;
            }
            int32_t y = r.top;
            for (const auto& l : lines) {
                std::string_view line = s.substr(l.start, l.end - l.start);
                int32_t w = model.text_extent(line).cx;
                int32_t x = (format & paint::kDtCenter) ? r.left + (r.width() - w) / 2
                            : (format & paint::kDtRight) ? r.right - w
                                                          : r.left;
                page.text({x, y}, line, d.state);
                y += model.metrics().height;
            }
        });
    if (!ok) return 0;
    // Only the right and bottom edges are given back; left and top are the caller's own. Without
    // this flag the caller's rectangle is left alone.
    if (format & paint::kDtCalcRect) {
        rect->right.set(r.right);
        rect->bottom.set(r.bottom);
    }
    return height;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    if (!size || count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Measuring needs only the font in the DC's state and no surface, so it works for printer DCs
    // without an open page too.
    TextSize t = d->state.font.model().text_extent(std::string_view(text ? text : "", size_t(count)));
    size->cx.set(t.cx);
    size->cy.set(t.cy);
    return 1;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const FontTextMetrics& m = d->state.font.model().metrics();
    // Fields that aren't set below, such as tmOverhang and tmCharSet, are thereby 0.
    std::memset(metrics, 0, sizeof *metrics);
    metrics->tmHeight.set(m.height);
    metrics->tmAscent.set(m.ascent);
    metrics->tmDescent.set(m.descent);
    metrics->tmInternalLeading.set(m.internal_leading);
    metrics->tmExternalLeading.set(m.external_leading);
    metrics->tmAveCharWidth.set(m.ave_char_width);
    metrics->tmMaxCharWidth.set(m.max_char_width);
    metrics->tmWeight.set(d->state.font.weight);
    metrics->tmDigitizedAspectX.set(96);
    metrics->tmDigitizedAspectY.set(96);
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = d->state.font.italic ? 1 : 0;
    metrics->tmUnderlined = d->state.font.underline ? 1 : 0;
    metrics->tmStruckOut = d->state.font.strikeout ? 1 : 0;
    // Swiss, vector, TrueType; the low bit set means a variable pitch.
    metrics->tmPitchAndFamily = d->state.font.fixed_pitch ? 0x26 : 0x27;
    return 1;
}

int GetTextFaceA(HDC dc, int count, char* face) {
    GdiGuard g(gdi_lock());
    auto d = find_dc(dc);
    if (!d) return 0;
    // The name follows from the pitch alone, not from a name the font may have been asked for by.
    std::string_view name = d->state.font.fixed_pitch ? "DejaVu Sans Mono" : "DejaVu Sans";
    // Without a buffer the answer is the size needed, counting the NUL: 12 for "DejaVu Sans" and
    // 17 for "DejaVu Sans Mono".
    if (!face) return static_cast<int>(name.size() + 1);
    if (count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One byte is kept for the NUL. A count of 5 copies "Deja", ends it and returns 5; the check
    // above keeps count - 1 from wrapping round.
    size_t n = std::min(static_cast<size_t>(count) - 1, name.size());
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n + 1);
}

}  // namespace win
