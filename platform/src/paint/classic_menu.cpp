// The classic menu bar: items left to right in rows of the menu height,
// mnemonics underlined, grey items embossed, the open item sunken.
#include <algorithm>

#include "classic_parts.h"

namespace qvplat::paint {
namespace {

constexpr int32_t kItemPadding = 6;  // on each side of an item's text

// What a bar item shows: the text before any TAB.
std::string_view bar_text(std::string_view text) { return text.substr(0, text.find('\t')); }

// Measures what split_mnemonics returns rather than the raw item text, in the default GUI font,
// and adds the padding on both sides.
int32_t item_width(const MenuBarItem& item) {
    std::string shown = split_mnemonics(bar_text(item.text)).text;
    return FontModel::default_gui().text_extent(shown).cx + 2 * kItemPadding;
}

}  // namespace

// Returns one rectangle per item in item order, which lets paint_menu_bar pair them by index. A
// rectangle is one pixel shorter than the menu metric while rows step by the full metric: with a
// metric of 19, rectangles are 18 high and rows start at 0, 19 and 38 below bar.top. bar.bottom is
// not consulted, so menu_bar_rows can pass a bar of no height.
std::vector<Rect> menu_bar_layout(const Rect& bar, std::span<const MenuBarItem> items) {
    const int32_t row = classic_metrics().menu - 1;
    std::vector<Rect> rects;
    rects.reserve(items.size());
    int32_t x = bar.left;
    int32_t y = bar.top;
    for (const MenuBarItem& item : items) {
        int32_t w = item_width(item);
        // The first item of a row stays there even when it is wider than the bar, so no row is
        // left empty. In a bar from 0 to 100 with widths 40, 50 and 30, the third item would end
        // at 120 and starts the next row instead.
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
    // An empty bar still takes one row, and back() below needs at least one rectangle.
    if (items.empty()) return 1;
    std::vector<Rect> rects = menu_bar_layout({0, 0, width, 0}, items);
    // The layout started at top 0, so a row's top is a whole multiple of the metric: with 19, a
    // last top of 38 gives 38 / 19 + 1 = 3 rows.
    return rects.back().top / classic_metrics().menu + 1;
}

void paint_menu_bar(Painter& p, const Rect& bar, std::span<const MenuBarItem> items) {
    p.fill_rect(bar, sys_color(kColorMenu));
    std::vector<Rect> rects = menu_bar_layout(bar, items);
    // Holds for the whole loop. draw_disabled_text puts the colour and back mode back itself, so
    // an item after a grey one is drawn in menu text colour again.
    TextStyle text(p, FontSpec{}, sys_color(kColorMenuText));
    for (size_t i = 0; i < items.size(); ++i) {
        Rect r = rects[i];
        const unsigned format = kDtCenter | kDtVCenter | kDtSingleLine;
        if (items[i].selected) {
            Rect edge = r;
            p.draw_edge(edge, kBdrSunkenOuter, kBfRect);
            // Moves the text one pixel right and down so that it looks pressed in; the edge
            // already drawn stays in place.
            r = r.offset(1, 1);
        }
        if (items[i].grayed) draw_disabled_text(p, bar_text(items[i].text), r, format);
        else p.draw_text(bar_text(items[i].text), r, format);
    }
}

}  // namespace qvplat::paint

// ---- popup menus ------------------------------------------------------------

namespace qvplat::paint {
namespace {

constexpr int32_t kPopupFrame = 3;       // the raised edge and a line of menu colour inside it
constexpr int32_t kCheckColumn = 18;     // left of the text: the check mark
constexpr int32_t kArrowColumn = 16;     // right of the text or accelerator: the submenu arrow
constexpr int32_t kAcceleratorGap = 16;  // between the longest text and the accelerator column
constexpr int32_t kSeparatorHeight = 9;

std::string_view item_label(std::string_view text) { return text.substr(0, text.find('\t')); }
// Takes what follows the first TAB and drops leading spaces, so "Open\t Ctrl+O" gives "Ctrl+O". No
// TAB, or nothing but spaces after it, gives an empty view, which the painter takes as no
// accelerator.
std::string_view item_accelerator(std::string_view text) {
    size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return {};
    std::string_view keys = text.substr(tab + 1);
    size_t first = keys.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : keys.substr(first);
}

int32_t shown_width(std::string_view text) {
    return FontModel::default_gui().text_extent(split_mnemonics(text).text).cx;
}

// The columns of a popup: where the labels and the accelerators start.
struct Columns {
    // Both are offsets from the popup's left edge, frame included; the painter adds area.left.
    int32_t label = 0, accelerator = 0;
};

// Also sets `width` to the full popup width. With a longest label of 60 and a longest accelerator
// of 40, labels start at 3 + 18 = 21, accelerators at 21 + 60 + 16 = 97, and the width is 97 + 40
// + 16 + 3 = 156. When no item has an accelerator the gap is dropped too.
Columns columns_of(std::span<const PopupMenuItem> items, int32_t& width) {
    int32_t labels = 0, accelerators = 0;
    for (const PopupMenuItem& item : items) {
        if (item.separator) continue;
        labels = std::max(labels, shown_width(item_label(item.text)));
        accelerators = std::max(accelerators, shown_width(item_accelerator(item.text)));
    }
    Columns c;
    c.label = kPopupFrame + kCheckColumn;
    c.accelerator = c.label + labels + (accelerators ? kAcceleratorGap : 0);
    width = c.accelerator + accelerators + kArrowColumn + kPopupFrame;
    return c;
}

// The check mark: a short stroke down and a long one up, three pixels thick.
void paint_check(Painter& p, Point at, Color ink) {
    // For at.y = 0 the column tops run 2, 3, 4, 3, 2, 1, 0, so the strokes meet in the third
    // column and the mark is seven pixels square.
    for (int32_t i = 0; i < 7; ++i) {
        int32_t top = i < 3 ? at.y + 2 + i : at.y + 6 - i;
        p.fill_rect({at.x + i, top, at.x + i + 1, top + 3}, ink);
    }
}

// The submenu arrow: a small solid triangle pointing right.
void paint_submenu_arrow(Painter& p, Point at, Color ink) {
    // Four columns, 7, 5, 3 and 1 pixels high, centred on the same row.
    for (int32_t i = 0; i < 4; ++i) p.fill_rect({at.x + i, at.y + i, at.x + i + 1, at.y + 7 - i}, ink);
}

}  // namespace

// Rectangles are relative to the popup's own corner and touch each other. With a menu metric of
// 19, an item, a separator and an item span 3 to 21, 21 to 30 and 30 to 48, for a height of 51.
PopupMenuLayout popup_menu_layout(std::span<const PopupMenuItem> items) {
    PopupMenuLayout layout;
    columns_of(items, layout.width);
    const int32_t row = classic_metrics().menu - 1;
    int32_t y = kPopupFrame;
    for (const PopupMenuItem& item : items) {
        int32_t h = item.separator ? kSeparatorHeight : row;
        layout.items.push_back({kPopupFrame, y, layout.width - kPopupFrame, y + h});
        y += h;
    }
    layout.height = y + kPopupFrame;
    layout.width = std::max(layout.width, 2 * kPopupFrame + kCheckColumn + kArrowColumn);
    return layout;
}

// Row rectangles come from measuring the items again, not from the size of `area`, so the area
// should have the size popup_menu_layout gives for the same items.
void paint_popup_menu(Painter& p, const Rect& area, std::span<const PopupMenuItem> items) {
    p.fill_rect(area, sys_color(kColorMenu));
    Rect edge = area;
    p.draw_edge(edge, kEdgeRaised, kBfRect);
    int32_t width = 0;
    const Columns columns = columns_of(items, width);
    const PopupMenuLayout layout = popup_menu_layout(items);
    for (size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
        const PopupMenuItem& item = items[i];
        const Rect r = layout.items[i].offset(area.left, area.top);
        if (item.separator) {
            // In a separator 9 high this is the fourth pixel row; the shadow line there and the
            // highlight line under it make an etched groove.
            const int32_t y = r.top + r.height() / 2 - 1;
            p.fill_rect({r.left + 1, y, r.right - 1, y + 1}, sys_color(kColorBtnShadow));
            p.fill_rect({r.left + 1, y + 1, r.right - 1, y + 2}, sys_color(kColorBtnHighlight));
            continue;
        }
        Color ink = sys_color(kColorMenuText);
        if (item.selected) {
            p.fill_rect(r, sys_color(kColorHighlight));
            ink = item.grayed ? sys_color(kColorGrayText) : sys_color(kColorHighlightText);
        }
        // An unselected grey item still has menu text colour in `ink`, since its text takes the
        // embossed path below, so its marks need grey chosen here.
        const Color marks = item.grayed ? sys_color(kColorGrayText) : ink;
        if (item.checked) paint_check(p, {r.left + 5, r.top + (r.height() - 9) / 2}, marks);
        if (item.submenu) paint_submenu_arrow(p, {r.right - 10, r.top + (r.height() - 7) / 2}, marks);
        const unsigned format = kDtLeft | kDtVCenter | kDtSingleLine;
        Rect label{area.left + columns.label, r.top, r.right, r.bottom};
        Rect keys{area.left + columns.accelerator, r.top, r.right, r.bottom};
        const std::string_view accelerator = item_accelerator(item.text);
        // Embossing is kept for grey items on the menu colour; a selected one is drawn flat in
        // grey over the highlight bar.
        if (item.grayed && !item.selected) {
            draw_disabled_text(p, item_label(item.text), label, format);
            if (!accelerator.empty()) draw_disabled_text(p, accelerator, keys, format | kDtNoPrefix);
            continue;
        }
        TextStyle text(p, FontSpec{}, ink);
        p.draw_text(item_label(item.text), label, format);
        if (!accelerator.empty()) p.draw_text(accelerator, keys, format | kDtNoPrefix);
    }
}

}  // namespace qvplat::paint
