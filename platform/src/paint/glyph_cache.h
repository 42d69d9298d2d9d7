// Realised fonts of the drawing core: the DejaVu Sans face at a font
// model's size, with each character's glyph and its place inside the model's
// advance cell worked out on first use; a character the face lacks is taken
// from a font that fontconfig finds holding it (CJK text, for one).
#pragma once

#include <array>
#include <string_view>
#include <cstdint>

#include "qvplat/paint.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace qvplat::paint {

// A character's glyph index (0: nothing to draw), the whole-pixel offset of
// its origin from the left of its cell, and the font it is drawn from (none:
// the face's own).
struct Glyph {
    unsigned long index = 0;
    int32_t offset = 0;
    cairo_scaled_font_t* font = nullptr;
};

struct GlyphFace {
    cairo_scaled_font_t* font = nullptr;
    double em = 0;   // the size the face's fonts are scaled to
    FontSpec spec{};  // what the face was made for
    FontModel model = FontModel::default_gui();
    int32_t baseline = 0;  // from the top of the cell
    std::array<Glyph, 128> ascii{};  // worked out when the face is made

    // The glyph of the character whose first byte is `text[at]` (UTF-8; a
    // byte that starts no valid character is taken as code page 1252's).
    // Nothing for a byte that measures nothing. Safe from any thread.
    Glyph glyph_at(std::string_view text, size_t at) const;
    // The same, looked up in the face (and kept) rather than in `ascii`.
    Glyph find_glyph(std::string_view text, size_t at) const;
};

// The face for `font`, made on first use and kept for the life of the
// process. Safe to call from any thread.
const GlyphFace& glyph_face(const FontSpec& font);

}  // namespace qvplat::paint
