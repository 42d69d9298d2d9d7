// A deterministic font model: the text metrics and advance widths that the
// simulated device contexts report, so that text extents and dialog units
// come out the same on every machine.
//
// The default GUI font (the stock object DEFAULT_GUI_FONT) is a proportional
// sans-serif face of cell height 13 pixels with the fixed advance widths of
// the table in font_metrics.cpp:
//   - space 3, digits 6, upper-case letters 3 (I) to 11 (W), lower-case
//     letters 2 (i, j, l) to 8 (w);
//   - the 52 letters A-Z and a-z measure 312 pixels together, so the
//     horizontal dialog base unit is 6 and the vertical one 13;
//   - bytes below 0x20 and 0x7F measure 0; a character beyond ASCII (texts
//     are UTF-8) measures 6: its first byte (0xC0 to 0xFF) 6, the bytes
//     that continue it (0x80 to 0xBF) 0.
// Text metrics: height 13, ascent 10, descent 3, internal leading 2,
// external leading 0, average character width 5 (the width of "x"),
// maximum character width 11, weight 400.
//
// Other sizes scale every width by height/13 (rounded to the nearest pixel,
// at least 1 for a printable character); a bold font (weight 700 or more)
// adds one pixel to every printable character. Kerning does not exist.
//
// The fixed-pitch face (drawn with DejaVu Sans Mono) gives every printable
// byte the same advance: 7 at height 13 (the mono face's advance of 0.6 em
// on an 11-pixel em), scaled and made bold the same way; its average and
// maximum widths are that advance.
#pragma once

#include <cstdint>
#include <string_view>

namespace qvplat {

struct TextSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// The values of the platform's text-metric record that the run time reads.
struct FontTextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internal_leading = 0;
    int32_t external_leading = 0;
    int32_t ave_char_width = 0;
    int32_t max_char_width = 0;
    int32_t weight = 0;
};

class FontModel {
public:
    // The default GUI font described above.
    static const FontModel& default_gui();
    // The same face (or the fixed-pitch one) with a cell height of `height`
    // pixels (a value of 0 or less gives the default height) and the given weight.
    static FontModel sized(int32_t height, int32_t weight = 400, bool fixed_pitch = false);

    int32_t char_width(unsigned char c) const;
    // Width and height in pixels of `text`, every byte measured (NUL too,
    // with width 0), as GetTextExtentPoint32 gives them: the height is the
    // cell height whatever the text.
    TextSize text_extent(std::string_view text) const;
    const FontTextMetrics& metrics() const { return metrics_; }
    bool fixed_pitch() const { return fixed_pitch_; }

    // Dialog base units of this font: horizontal = (width of the 52 letters
    // A-Z a-z / 26 + 1) / 2 in whole numbers, vertical = the cell height.
    int32_t horizontal_base_unit() const;
    int32_t vertical_base_unit() const { return metrics_.height; }

private:
    FontModel(int32_t height, int32_t weight, bool fixed_pitch);
    FontTextMetrics metrics_;
    bool fixed_pitch_ = false;
    unsigned char widths_[256];
};

// Dialog units <-> pixels for a font (as a dialog's MapDialogRect and the
// run time's text-extent entry compute them). Pixels to dialog units round
// to the nearest whole number, a half away from zero; a base unit of 0 gives
// 0 dialog units.
int32_t pixels_to_dialog_units_x(int32_t pixels, int32_t base_unit_x);
int32_t pixels_to_dialog_units_y(int32_t pixels, int32_t char_height);
int32_t dialog_units_to_pixels_x(int32_t units, int32_t base_unit_x);
int32_t dialog_units_to_pixels_y(int32_t units, int32_t char_height);

}  // namespace qvplat
