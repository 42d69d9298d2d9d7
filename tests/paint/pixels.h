// Pixel helpers for the paint tests: counting colours in a rectangle.
#pragma once

#include <algorithm>

#include "qvplat/paint.h"

namespace qvtest {

using qvplat::paint::Color;
using qvplat::paint::Rect;
using qvplat::paint::Surface;

// How many pixels of `rect` have colour `c`.
inline int count_colour(const Surface& s, const Rect& rect, Color c) {
    int n = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x) n += s.pixel(x, y) == c;
    return n;
}

// How many pixels of `rect` differ from colour `c`.
inline int count_other(const Surface& s, const Rect& rect, Color c) {
    return rect.width() * rect.height() - count_colour(s, rect, c);
}

// The smallest rectangle holding every pixel of `within` that is not `c`.
inline Rect ink_bounds(const Surface& s, const Rect& within, Color c) {
    Rect box{within.right, within.bottom, within.left, within.top};
    for (int32_t y = within.top; y < within.bottom; ++y)
        for (int32_t x = within.left; x < within.right; ++x)
            if (s.pixel(x, y) != c) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.empty() ? Rect{} : box;
}

}  // namespace qvtest
