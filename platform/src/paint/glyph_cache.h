// Realised fonts of the drawing core: the DejaVu Sans face at a font
// model's size, with each byte's glyph and its place inside the model's
// advance cell worked out once.
#pragma once

#include <array>
#include <cstdint>

#include "qvplat/paint.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace qvplat::paint {

struct GlyphFace {
    cairo_scaled_font_t* font = nullptr;
    FontModel model = FontModel::default_gui();
    // Glyph index of each byte (0: nothing to draw) and the whole-pixel
    // offset of its origin from the left of the byte's cell.
    std::array<unsigned long, 256> glyph{};
    std::array<int32_t, 256> offset{};
    int32_t baseline = 0;  // from the top of the cell
};

// The face for `font`, made on first use and kept for the life of the
// process. Safe to call from any thread.
const GlyphFace& glyph_face(const FontSpec& font);

}  // namespace qvplat::paint
