// The screen: top-level surfaces composed in z-order over the desktop, its
// size from $QV_SCREEN.
#include <charconv>
#include <cstdio>

#include "qvplat/display.h"
#include "qvplat/environment.h"

namespace qvplat::paint {
namespace {

// Takes the screen's size from QV_SCREEN, or a default, and paints its surface anew on each
// compose: the whole surface gets the background colour, then the layers are copied over it in the
// order given, so that later ones cover earlier ones.
constexpr int32_t kDefaultWidth = 1024;
constexpr int32_t kDefaultHeight = 768;
constexpr int32_t kMinSide = 64;
constexpr int32_t kMaxSide = 16384;

bool parse_side(std::string_view text, int32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first byte that is no digit and still reports success, so the end
    // test is what turns down "768px".
    return ec == std::errc() && end == text.data() + text.size() && out >= kMinSide && out <= kMaxSide;
}

}  // namespace

Rect Screen::configured_rect() {
    std::optional<std::string> value = get_env("QV_SCREEN");
    if (!value || value->empty()) return {0, 0, kDefaultWidth, kDefaultHeight};
    std::string_view text = *value;
    size_t x = text.find_first_of("xX");
    int32_t w = 0;
    int32_t h = 0;
    if (x != std::string_view::npos && parse_side(text.substr(0, x), w) && parse_side(text.substr(x + 1), h)) {
        return {0, 0, w, h};
    }
    std::fprintf(stderr, "qv32: QV_SCREEN=\"%s\" is not WIDTHxHEIGHT (each %d to %d); the screen is %dx%d\n",
                 value->c_str(), kMinSide, kMaxSide, kDefaultWidth, kDefaultHeight);
    return {0, 0, kDefaultWidth, kDefaultHeight};
}

Screen::Screen(Rect rect) : surface_(rect.width(), rect.height(), sys_color(kColorBackground)) {}

void Screen::compose(std::span<const ScreenLayer> bottom_to_top) {
    DcState state;
    {
        Painter desktop(surface_, state);
        desktop.fill_rect(surface_.rect(), sys_color(kColorBackground));
    }
    for (const ScreenLayer& layer : bottom_to_top) {
        // A layer without a surface is skipped; copy_from cuts off what lies outside the screen,
        // so a position may be negative.
        if (layer.surface) surface_.copy_from(*layer.surface, layer.surface->rect(), layer.position);
    }
}

}  // namespace qvplat::paint
