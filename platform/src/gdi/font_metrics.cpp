// The deterministic font model behind the simulated device contexts: one
// table of advance widths for the default GUI font, scaled for other sizes.
#include "qvplat/font_metrics.h"

#include <algorithm>
#include <cstdlib>

namespace qvplat {
namespace {

constexpr int32_t kDefaultHeight = 13;
constexpr unsigned char kHighByteWidth = 6;
constexpr unsigned char kFixedPitchWidth = 7;

// Advance widths of the printable ASCII characters 0x20 to 0x7E at height 13.
// The letters sum to 312 (upper case 189, lower case 123).
constexpr unsigned char kAsciiWidths[95] = {
    //  sp !  "  #  $  %  &  '  (  )  *  +  ,  -  .  /
    3, 3, 4, 7, 6, 9, 8, 2, 4, 4, 5, 7, 3, 4, 3, 4,
    //  0-9                          :  ;  <  =  >  ?
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 3, 3, 7, 7, 7, 6,
    //  @   A  B  C  D  E  F  G  H  I  J  K  L  M  N  O
    11, 7, 7, 8, 8, 7, 6, 8, 8, 3, 5, 7, 6, 9, 8, 8,
    //  P  Q  R  S  T  U  V  W   X  Y  Z  [  \  ]  ^  _
    7, 8, 8, 7, 7, 8, 7, 11, 7, 7, 7, 3, 4, 3, 5, 6,
    //  `  a  b  c  d  e  f  g  h  i  j  k  l  m  n  o
    3, 5, 6, 5, 6, 5, 3, 5, 5, 2, 2, 5, 2, 8, 5, 5,
    //  p  q  r  s  t  u  v  w  x  y  z  {  |  }  ~
    5, 5, 3, 5, 3, 5, 5, 8, 5, 5, 5, 4, 3, 4, 7,
};

unsigned char base_width(unsigned c) {
    if (c < 0x20 || c == 0x7F) return 0;
    // Texts are UTF-8: a character beyond ASCII measures at its first byte,
    // the bytes that continue it measure nothing.
    if (c >= 0x80 && c < 0xC0) return 0;
    if (c >= 0xC0) return kHighByteWidth;
    return kAsciiWidths[c - 0x20];
}

// a / b rounded to the nearest whole number, a half away from zero.
int32_t round_div(int64_t a, int64_t b) {
    if (b == 0) return 0;
    bool negative = (a < 0) != (b < 0);
    int64_t q = (std::llabs(a) * 2 + std::llabs(b)) / (std::llabs(b) * 2);
    return static_cast<int32_t>(negative ? -q : q);
}

}  // namespace

FontModel::FontModel(int32_t height, int32_t weight, bool fixed_pitch) : fixed_pitch_(fixed_pitch) {
    if (height <= 0) height = kDefaultHeight;
    bool bold = weight >= 700;
    for (unsigned c = 0; c < 256; ++c) {
        int32_t w = base_width(c);
        if (w > 0 && fixed_pitch) w = kFixedPitchWidth;
        if (w > 0) {
            w = std::max<int32_t>(1, round_div(int64_t{w} * height, kDefaultHeight));
            if (bold) ++w;
        }
        widths_[c] = static_cast<unsigned char>(std::min<int32_t>(w, 255));
    }
    metrics_.height = height;
    metrics_.internal_leading = round_div(int64_t{2} * height, kDefaultHeight);
    metrics_.descent = round_div(int64_t{3} * height, kDefaultHeight);
    metrics_.ascent = height - metrics_.descent;
    metrics_.external_leading = 0;
    metrics_.ave_char_width = widths_[static_cast<unsigned char>('x')];
    metrics_.max_char_width = *std::max_element(widths_, widths_ + 256);
    metrics_.weight = weight;
}

const FontModel& FontModel::default_gui() {
    static const FontModel font(kDefaultHeight, 400, false);
    return font;
}

FontModel FontModel::sized(int32_t height, int32_t weight, bool fixed_pitch) {
    return FontModel(height, weight, fixed_pitch);
}

int32_t FontModel::char_width(unsigned char c) const { return widths_[c]; }

TextSize FontModel::text_extent(std::string_view text) const {
    TextSize size;
    for (char c : text) size.cx += widths_[static_cast<unsigned char>(c)];
    size.cy = metrics_.height;
    return size;
}

int32_t FontModel::horizontal_base_unit() const {
    int32_t letters = text_extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx;
    return (letters / 26 + 1) / 2;
}

int32_t pixels_to_dialog_units_x(int32_t pixels, int32_t base_unit_x) {
    return round_div(int64_t{pixels} * 4, base_unit_x);
}
int32_t pixels_to_dialog_units_y(int32_t pixels, int32_t char_height) {
    return round_div(int64_t{pixels} * 8, char_height);
}
int32_t dialog_units_to_pixels_x(int32_t units, int32_t base_unit_x) {
    return round_div(int64_t{units} * base_unit_x, 4);
}
int32_t dialog_units_to_pixels_y(int32_t units, int32_t char_height) {
    return round_div(int64_t{units} * char_height, 8);
}

}  // namespace qvplat
