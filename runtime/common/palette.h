// The run time's standard palette: 216 colours numbered from 1, 36 groups of
// six blue levels (colour 179 is light grey C0 C0 C0), and the 16 text-mode
// colours taken from it. The window manager makes one brush per colour; the
// panel window answers the control-colour messages with them.
#pragma once

#include <cstdint>

namespace qv {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    uint32_t colorref() const { return red | (green << 8) | (blue << 16); }
};

inline constexpr int kPaletteSize = 216;

// Colour `number` (1 to 216) of the palette.
constexpr Rgb palette_colour(int number) {
    constexpr uint8_t blue_levels[6] = {0, 64, 102, 128, 204, 255};
    constexpr uint8_t red_green[36][2] = {
        {0, 0},     {64, 0},    {0, 64},    {64, 64},   {102, 64},  {102, 0},   {128, 0},   {128, 64},  {204, 64},
        {204, 0},   {255, 0},   {255, 64},  {255, 102}, {255, 128}, {255, 204}, {255, 255}, {204, 255}, {128, 255},
        {102, 255}, {64, 255},  {0, 255},   {0, 204},   {64, 204},  {64, 128},  {0, 128},   {0, 102},   {64, 102},
        {102, 102}, {128, 128}, {204, 204}, {128, 204}, {102, 204}, {102, 128}, {204, 128}, {128, 102}, {204, 102}};
    if (number < 1 || number > kPaletteSize) return {};
    if (number == 179) return {192, 192, 192};
    int i = number - 1;
    return {red_green[i / 6][0], red_green[i / 6][1], blue_levels[i % 6]};
}

// The palette number of text-mode colour `index` (0 to 15: black, dark blue,
// dark green, dark cyan, dark red, dark magenta, dark yellow, light grey, dark
// grey, blue, green, cyan, red, magenta, yellow, white).
constexpr int text_mode_colour(int index) {
    constexpr int numbers[16] = {1, 4, 145, 148, 37, 40, 169, 179, 172, 6, 121, 126, 61, 66, 91, 96};
    return numbers[index & 15];
}

}  // namespace qv
