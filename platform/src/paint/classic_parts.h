// Pieces shared by the classic frame and control painters.
#pragma once

#include "qvplat/classic_look.h"

namespace qvplat::paint {

// Sets the painter's font, text colour and transparent back mode for the
// life of the object, then puts the device context's own back.
class TextStyle {
public:
    TextStyle(Painter& painter, const FontSpec& font, Color text, int back_mode = kTransparent, Color back = 0);
    ~TextStyle();
    TextStyle(const TextStyle&) = delete;
    TextStyle& operator=(const TextStyle&) = delete;

private:
    Painter& painter_;
    FontSpec font_;
    Color text_;
    Color back_;
    int back_mode_;
};

// A whole scroll bar: two arrow buttons, the dithered track and the box.
void paint_scroll_bar(Painter& p, const Rect& bar, bool vertical, const ScrollState& state);
// Text that cannot be used: embossed, highlight under grey.
void draw_disabled_text(Painter& p, std::string_view text, Rect rect, unsigned format);

}  // namespace qvplat::paint
