// The painter's text: TextOut and DrawText at the font model's advances,
// mnemonic prefixes, line layout with word wrap.
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "glyph_cache.h"
#include "qvplat/paint.h"
#include "qvplat/utf8.h"

namespace qvplat::paint {
// Lays out and draws text by the font model's widths. draw_text turns & marks into underline
// flags, expands tabs and splits lines, then either measures them or draws each through put_text,
// which fills an opaque background and calls draw_glyphs; text_out applies the alignment and goes
// straight to put_text. The flags run byte for byte beside the text, so a step that adds or drops
// a byte must do so in both. "&Save && go" becomes "Save & go" with only the S flagged, and a lone
// & at the end vanishes.
MnemonicText split_mnemonics(std::string_view text) {
    MnemonicText shown;
    shown.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        bool mark = false;
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            mark = text[i] != '&';
        } else if (text[i] == '&') {
            continue;
        }
        shown.text.push_back(text[i]);
        shown.underlined.push_back(mark);
    }
    return shown;
}

MnemonicText expand_tabs(const MnemonicText& text, const FontModel& font) {
    if (text.text.find('\t') == std::string::npos) return text;
    // At least 1, as the stop divides x below and the blanks must move x forward.
    const int32_t stop = std::max(1, 8 * font.metrics().ave_char_width);
    const int32_t blank = std::max(1, font.char_width(' '));
    MnemonicText out;
    int32_t x = 0;
    for (size_t i = 0; i < text.text.size(); ++i) {
        const char c = text.text[i];
        if (c == '\t') {
            // With a stop of 56 and blanks of 4, a tab at x 60 goes to 112 in 13 blanks; one
            // already at 56 also goes to 112. Other blank widths may pass the stop, and x keeps
            // the excess.
            const int32_t next = (x / stop + 1) * stop;
            do {
                out.text.push_back(' ');
                out.underlined.push_back(text.underlined[i]);
                x += blank;
            } while (x < next);
            continue;
        }
        out.text.push_back(c);
        out.underlined.push_back(text.underlined[i]);
        x = c == '\r' || c == '\n' ? 0 : x + font.char_width(static_cast<unsigned char>(c));
    }
    return out;
}

// Each line is a byte range of the text without its line break. Empty text gives one empty line,
// and a break at the very end gives an empty line after it. Without word_break, or with a width of
// 0 or less, a paragraph stays whole.
std::vector<TextLine> layout_lines(std::string_view text, const FontModel& font, int32_t width, bool word_break) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        size_t para_end = end == std::string_view::npos ? text.size() : end;
        // Wrap the paragraph [start, para_end); a line ends before the last
        // space that fits, or inside a word too long for a line of its own.
        size_t line = start;
        bool consumed = false;
        while (word_break && width > 0 && !consumed) {
            int32_t x = 0;
            size_t pos = line;
            size_t last_space = std::string_view::npos;
            while (pos < para_end && x + font.char_width(static_cast<unsigned char>(text[pos])) <= width) {
                if (text[pos] == ' ') last_space = pos;
                x += font.char_width(static_cast<unsigned char>(text[pos]));
                ++pos;
            }
            if (pos >= para_end) break;
            // When not even the first character fits, the line takes it anyway, or the loop would
            // never move on.
            size_t cut = std::max(pos, utf8::next(text, line));
            // At 10 per character and width 50, "hello big world" stops at the space at 5 and
            // yields [0, 5); the next line stops inside "world" and goes back to the space at 9,
            // giving [6, 9).
            if (text[pos] == ' ') cut = pos;
            else if (last_space != std::string_view::npos && last_space > line) cut = last_space;
            lines.push_back({line, cut});
            line = cut;
            while (line < para_end && text[line] == ' ') ++line;
            // Spaces at the end of a wrapped paragraph are swallowed, so no empty line follows
            // them.
            consumed = line >= para_end;
        }
        if (!consumed) lines.push_back({line, para_end});
        if (end == std::string_view::npos) break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

TextSize Painter::text_extent(std::string_view text) const { return state_.font.model().text_extent(text); }

// The cell is the text's top left in device coordinates: put_text has already added the origin.
void Painter::draw_glyphs(Point cell, std::string_view text, Color color) {
    sync_clip();
    const GlyphFace& face = glyph_face(state_.font);
    // The glyphs go out in runs of one font: the face's own, or the one a
    // character it lacks was found in.
    thread_local std::vector<cairo_glyph_t> glyphs;
    glyphs.clear();
    cairo_scaled_font_t* run_font = face.font;
    cairo_set_source_rgb(cr_, red(color) / 255.0, green(color) / 255.0, blue(color) / 255.0);
    auto show_run = [&] {
        if (glyphs.empty() || !run_font) return;
        cairo_set_scaled_font(cr_, run_font);
        cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
        glyphs.clear();
    };
    int32_t x = cell.x;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph g = face.glyph_at(text, i);
        // Index 0 draws nothing, but the byte's advance below still counts.
        if (g.index != 0) {
            cairo_scaled_font_t* font = g.font ? g.font : face.font;
            if (font != run_font) {
                // The glyphs gathered so far belong to the old font, so they must go out before
                // run_font changes.
                show_run();
                run_font = font;
            }
            glyphs.push_back({g.index, double(x + g.offset), double(cell.y + face.baseline)});
        }
        x += face.model.char_width(static_cast<unsigned char>(text[i]));
    }
    show_run();
    const FontTextMetrics& m = face.model.metrics();
    if (state_.font.underline) fill_device({cell.x, cell.y + m.ascent + 1, x, cell.y + m.ascent + 2}, color);
    if (state_.font.strikeout) {
        int32_t y = cell.y + m.ascent - (m.ascent - m.internal_leading) / 3;
        fill_device({cell.x, y, x, y + 1}, color);
    }
}

void Painter::put_text(Point top_left, std::string_view text) {
    Point d{top_left.x + state_.origin.x, top_left.y + state_.origin.y};
    TextSize size = text_extent(text);
    if (state_.back_mode == kOpaque) fill_device({d.x, d.y, d.x + size.cx, d.y + size.cy}, state_.back_color);
    draw_glyphs(d, text, state_.text_color);
}

void Painter::text_out(Point at, std::string_view text) {
    const unsigned align = state_.text_align;
    if (align & kTaUpdateCp) at = state_.position;
    TextSize size = text_extent(text);
    Point top_left = at;
    // kTaCenter contains the bit of kTaRight, so it is compared whole and tested first.
    if ((align & kTaCenter) == kTaCenter) top_left.x -= size.cx / 2;
    else if (align & kTaRight) top_left.x -= size.cx;
    if ((align & kTaBaseline) == kTaBaseline) top_left.y -= state_.font.model().metrics().ascent;
    else if (align & kTaBottom) top_left.y -= size.cy;
    put_text(top_left, text);
    if (align & kTaUpdateCp) {
        if ((align & kTaCenter) == kTaLeft) state_.position.x += size.cx;
        else if ((align & kTaCenter) == kTaRight) state_.position.x -= size.cx;
    }
}

int32_t Painter::draw_text(std::string_view text, Rect& rect, unsigned format) {
    bool prefix = !(format & kDtNoPrefix);
    MnemonicText shown =
        prefix ? split_mnemonics(text) : MnemonicText{std::string(text), std::vector<bool>(text.size(), false)};
    const FontModel& model = state_.font.model();
    if (format & kDtExpandTabs) shown = expand_tabs(shown, model);
    const int32_t line_height = model.metrics().height;
    std::vector<TextLine> lines;
    if (format & kDtSingleLine) lines.push_back({0, shown.text.size()});
    else lines = layout_lines(shown.text, model, rect.width(), format & kDtWordBreak);
    int32_t height = line_height * static_cast<int32_t>(lines.size());

    // Measuring only: the rectangle's right and bottom are set to fit the text and nothing is
    // drawn.
    if (format & kDtCalcRect) {
        int32_t widest = 0;
        for (const TextLine& l : lines)
            widest = std::max(widest, model.text_extent(std::string_view(shown.text).substr(l.start, l.end - l.start)).cx);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }

    int32_t y = rect.top;
    if (format & kDtSingleLine) {
        // A line height of 16 in a rectangle 40 high starts 12 rows down; without kDtSingleLine
        // the text starts at the top.
        if (format & kDtVCenter) y = rect.top + (rect.height() - line_height) / 2;
        else if (format & kDtBottom) y = rect.bottom - line_height;
    }
    sync_clip();
    Rect saved_visible = visible_;
    if (!(format & kDtNoClip)) {
        // visible_ and cairo's clip are narrowed to the same rectangle, and both must be put back
        // after the loop.
        visible_ = visible_.intersect(to_device(rect));
        cairo_save(cr_);
        cairo_rectangle(cr_, visible_.left, visible_.top, visible_.width(), visible_.height());
        cairo_clip(cr_);
    }
    for (const TextLine& l : lines) {
        std::string_view part = std::string_view(shown.text).substr(l.start, l.end - l.start);
        int32_t w = model.text_extent(part).cx;
        int32_t x = rect.left;
        if (format & kDtCenter) x = rect.left + (rect.width() - w) / 2;
        else if (format & kDtRight) x = rect.right - w;
        put_text({x, y}, part);
        if (prefix && !(format & kDtHidePrefix)) {
            int32_t cx = x;
            for (size_t i = l.start; i < l.end; ++i) {
                int32_t cw = model.char_width(static_cast<unsigned char>(shown.text[i]));
                // The flags are indexed by byte of the whole text, not of the line, hence i
                // running from l.start.
                if (shown.underlined[i]) {
                    int32_t uy = y + model.metrics().ascent + 1;
                    fill_rect({cx, uy, cx + cw, uy + 1}, state_.text_color);
                }
                cx += cw;
            }
        }
        y += line_height;
    }
    if (!(format & kDtNoClip)) {
        cairo_restore(cr_);
        visible_ = saved_visible;
    }
    return height;
}

}  // namespace qvplat::paint
