// The classic menu bar: items left to right in rows of the menu height,
// mnemonics underlined, grey items embossed, the open item sunken.
#include <algorithm>

#include "classic_parts.h"

namespace qvplat::paint {
namespace {

constexpr int32_t kItemPadding = 6;  // on each side of an item's text

// What a bar item shows: the text before any TAB.
std::string_view bar_text(std::string_view text) { return text.substr(0, text.find('\t')); }

int32_t item_width(const MenuBarItem& item) {
    std::string shown = split_mnemonics(bar_text(item.text)).text;
    return FontModel::default_gui().text_extent(shown).cx + 2 * kItemPadding;
}

}  // namespace

std::vector<Rect> menu_bar_layout(const Rect& bar, std::span<const MenuBarItem> items) {
    const int32_t row = classic_metrics().menu - 1;
    std::vector<Rect> rects;
    rects.reserve(items.size());
    int32_t x = bar.left;
    int32_t y = bar.top;
    for (const MenuBarItem& item : items) {
        int32_t w = item_width(item);
        if (x > bar.left && x + w > bar.right) {
            x = bar.left;
            y += row + 1;
        }
        rects.push_back({x, y, x + w, y + row});
        x += w;
    }
    return rects;
}

int32_t menu_bar_rows(int32_t width, std::span<const MenuBarItem> items) {
    if (items.empty()) return 1;
    std::vector<Rect> rects = menu_bar_layout({0, 0, width, 0}, items);
    return rects.back().top / classic_metrics().menu + 1;
}

void paint_menu_bar(Painter& p, const Rect& bar, std::span<const MenuBarItem> items) {
    p.fill_rect(bar, sys_color(kColorMenu));
    std::vector<Rect> rects = menu_bar_layout(bar, items);
    TextStyle text(p, FontSpec{}, sys_color(kColorMenuText));
    for (size_t i = 0; i < items.size(); ++i) {
        Rect r = rects[i];
        const unsigned format = kDtCenter | kDtVCenter | kDtSingleLine;
        if (items[i].selected) {
            Rect edge = r;
            p.draw_edge(edge, kBdrSunkenOuter, kBfRect);
            r = r.offset(1, 1);
        }
        if (items[i].grayed) draw_disabled_text(p, bar_text(items[i].text), r, format);
        else p.draw_text(bar_text(items[i].text), r, format);
    }
}

}  // namespace qvplat::paint
