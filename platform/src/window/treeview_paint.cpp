// Painting of the tree view in the classic look: dotted lines joining items
// to their parents and siblings (TVS_HASLINES), the boxed plus and minus
// buttons (TVS_HASBUTTONS), the labels and the caret's highlight.
#include <algorithm>

#include "control_support.h"
#include "treeview.h"

namespace qvplat::wnd {
namespace {

// The size is odd so that a box has a middle pixel: 9 / 2 is 4, and the box runs from cx - 4 up to
// but not including cx + 5.
constexpr int32_t kButtonSize = 9;

// A dot falls only where x + y is even, so segments drawn separately, row by row, share one
// checkerboard and meet without doubled dots. With x = 5 and from = 10 the sum is odd, so the
// first dot is at y = 11. `to` is exclusive.
void dotted_vertical(paint::Painter& p, int32_t x, int32_t from, int32_t to, paint::Color c) {
    for (int32_t y = from + ((x + from) & 1); y < to; y += 2) p.fill_rect({x, y, x + 1, y + 1}, c);
}

void dotted_horizontal(paint::Painter& p, int32_t y, int32_t from, int32_t to, paint::Color c) {
    for (int32_t x = from + ((from + y) & 1); x < to; x += 2) p.fill_rect({x, y, x + 1, y + 1}, c);
}

// The filled box hides the dotted lines crossing at the joint, so it has to be drawn after them. A
// closed item gets the upright stroke too, which turns the minus into a plus.
void button(paint::Painter& p, int32_t cx, int32_t cy, bool open) {
    paint::Rect box{cx - kButtonSize / 2, cy - kButtonSize / 2, cx + kButtonSize / 2 + 1, cy + kButtonSize / 2 + 1};
    p.fill_rect(box, paint::sys_color(COLOR_WINDOW));
    p.frame_rect(box, paint::sys_color(COLOR_BTNSHADOW));
    paint::Color sign = paint::sys_color(COLOR_WINDOWTEXT);
    p.fill_rect({cx - 2, cy, cx + 3, cy + 1}, sign);
    if (!open) p.fill_rect({cx, cy - 2, cx + 1, cy + 3}, sign);
}

}  // namespace

bool TreeViewState::paint(Window& w, paint::Painter& painter, const paint::Rect& client) {
    painter.state().clip = client;
    if (!redraw) return true;
    paint::Color background = bk_color == CLR_NONE ? paint::sys_color(COLOR_WINDOW) : bk_color;
    paint::Color plain_text = text_color == CLR_NONE ? paint::sys_color(COLOR_WINDOWTEXT) : text_color;
    painter.fill_rect(client, background);
    std::vector<uint32_t> rows = visible_rows();
    int32_t height = tv_item_height(w);
    bool focused = sys().focus == w.handle;
    bool lines = w.style & TVS_HASLINES;
    bool buttons = w.style & TVS_HASBUTTONS;
    bool at_root = w.style & TVS_LINESATROOT;
    paint::Color line_color = paint::sys_color(COLOR_BTNSHADOW);
    painter.state().back_mode = paint::kTransparent;
    // One row more than tv_page reports is painted; the clip set above cuts off what reaches below
    // the client area.
    int32_t page = tv_page(w) + 1;
    for (int32_t row = top; row < static_cast<int32_t>(rows.size()) && row < top + page; ++row) {
        uint32_t h = rows[static_cast<size_t>(row)];
        TreeNode* n = node(h);
        if (!n) continue;
        int32_t y = client.top + (row - top) * height;
        int32_t mid = y + height / 2;
        int32_t text_left = client.left + tv_text_left(w, *this, *n);
        int32_t level = depth(*n);
        // Items at level 0 get lines and a button only with TVS_LINESATROOT.
        bool shows_root_parts = level > 0 || at_root;
        int32_t joint = text_left - 3 - indent / 2;  // the x of the item's own line and button
        if (lines && shows_root_parts) {
            const std::vector<uint32_t>& sibs = siblings_of(*n);
            bool last = !sibs.empty() && sibs.back() == h;
            bool first_root = !n->parent && !roots.empty() && roots.front() == h;
            dotted_horizontal(painter, mid, joint, text_left - 3, line_color);
            // With y = 32 and height = 16, mid is 40: a middle sibling's line covers 32 to 47, the
            // last one's stops at 40, and the first root's starts at 40, having nothing above it
            // to join.
            dotted_vertical(painter, joint, first_root ? mid : y, last ? mid + 1 : y + height, line_color);
            // The lines of the ancestors that have siblings further down.
            int32_t x = joint;
            // Each step outwards moves one indent to the left. An ancestor that is the last of its
            // siblings leaves its column empty, as its own line ended in its own row.
            for (uint32_t a = n->parent; a; a = nodes.at(a).parent) {
                x -= indent;
                const TreeNode& an = nodes.at(a);
                const std::vector<uint32_t>& asibs = siblings_of(an);
                if ((an.parent || at_root) && !asibs.empty() && asibs.back() != a) dotted_vertical(painter, x, y, y + height, line_color);
            }
        }
        if (buttons && shows_root_parts && has_button(*n)) button(painter, joint, mid, n->state & TVIS_EXPANDED);
        std::string text = text_of(w, *n);
        // Neither the window nor the node is taken to have survived text_of, so the window is
        // checked and n is looked up again before use.
        if (destroyed(w)) return true;
        n = node(h);
        if (!n) continue;
        // The 4 extra pixels are the margin that inflate(-2, 0) takes back below, 2 on each side
        // of the text.
        paint::Rect label{text_left, y, text_left + control_font(w).text_extent(text).cx + 4, y + height};
        bool selected = (n->state & TVIS_SELECTED) && (focused || (w.style & TVS_SHOWSELALWAYS));
        bool dropped = h == drop;
        paint::Color text_color_now = plain_text;
        if (selected || dropped) {
            // A drop target is highlighted in full even without the focus; a selection without it,
            // kept by TVS_SHOWSELALWAYS, gets the button colours.
            bool strong = focused || dropped;
            painter.fill_rect(label, paint::sys_color(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            text_color_now = paint::sys_color(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        }
        painter.state().text_color = text_color_now;
        paint::Rect text_rect = label.inflate(-2, 0);
        painter.draw_text(text, text_rect, paint::kDtLeft | paint::kDtVCenter | paint::kDtSingleLine | paint::kDtNoPrefix);
        if (h == caret && focused) painter.focus_rect(label);
    }
    return true;
}

}  // namespace qvplat::wnd
