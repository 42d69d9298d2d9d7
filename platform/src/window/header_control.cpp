// The SysHeader32 class: the column header of the list view's report view.
// Items are raised buttons with their texts; a click on an item tells the
// parent HDN_ITEMCLICK, dragging a divider changes the item's width and
// tells HDN_ITEMCHANGED.
#include <algorithm>

#include "control_support.h"
#include "listview.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

// Lays the items side by side from x = 0 by adding up their widths, so painting, item rectangles
// and hit tests all derive positions from the same list. header_proc answers the HDM_ messages and
// turns mouse input into a press or a divider drag: button down records which one, moves resize
// the dragged item, and button up clears both before telling the parent. Item texts, widths and
// formats sit in one vector and the lParam values in a second, matched by index, so an insertion
// or removal has to touch both.
constexpr int32_t kDividerSlack = 3;  // pixels either side of a divider that grab it
constexpr size_t kMaxItemText = 260;

struct HeaderState final : ControlState {
    std::vector<HeaderItem> items;
    // The lParam of the item at the same index in `items`; a length that differs would make
    // get_item and set_item read or write the wrong entry.
    std::vector<int32_t> params;
    int32_t pressed = -1;   // the item the button went down on
    int32_t tracking = -1;  // the item whose right divider is dragged
    // Pointer position and item width when the drag began. Each move computes the width from these
    // two, so clamping at 0 loses nothing when the pointer comes back.
    int32_t track_x = 0, track_width = 0;

    bool paint(Window& w, paint::Painter& painter, const paint::Rect& client) override;
    bool valid(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(items.size()); }
    // Sums the widths before item `i`: with widths 50, 80 and 30, left_of(2) is 130. It does not
    // check `i`, so callers test valid() first.
    int32_t left_of(int32_t i) const {
        int32_t x = 0;
        for (int32_t k = 0; k < i; ++k) x += items[static_cast<size_t>(k)].width;
        return x;
    }
};

// The low word is sign-extended because a captured mouse can be left of the window: 0xFFF6 gives
// -10, not 65526.
int32_t x_of(LPARAM lp) { return static_cast<int16_t>(lp & 0xFFFF); }

// The item under x, and whether x is on its right divider.
int32_t item_at(const HeaderState& s, int32_t x, bool& on_divider) {
    int32_t left = 0;
    on_divider = false;
    for (size_t i = 0; i < s.items.size(); ++i) {
        int32_t right = left + s.items[i].width;
        // Tested before the item's interior, so a divider belongs to the item on its left on both
        // sides of the edge. With widths 50 and 80, x from 47 to 53 is item 0's divider and 54 to
        // 126 is item 1's body.
        if (std::abs(x - right) <= kDividerSlack) {
            on_divider = true;
            return static_cast<int32_t>(i);
        }
        if (x >= left && x < right) return static_cast<int32_t>(i);
        left = right;
    }
    return -1;
}

void notify_item(Window& w, UINT code, int32_t item, int32_t width) {
    Notification<NMHEADERA> n;
    // Stays alive until the send returns, because the notification carries only its address. It is
    // filled in just for HDN_ITEMCHANGEDA; `width` is ignored for other codes.
    Notification<HDITEMA> changed;
    if (!n.valid() || !changed.valid()) return;
    n->iItem.set(item);
    if (code == HDN_ITEMCHANGEDA) {
        changed->mask.set(HDI_WIDTH);
        changed->cxy.set(width);
        n->pitem.set(static_cast<uint32_t>(changed.address()));
    }
    n.send(w, code);
}

// Fills a caller's HDITEMA from item `i`, as its mask asks.
LRESULT get_item(const HeaderState& s, int32_t i, LPARAM lp) {
    if (!s.valid(i) || !lp) return 0;
    auto& d = *reinterpret_cast<HDITEMA*>(lp);
    const HeaderItem& item = s.items[static_cast<size_t>(i)];
    UINT mask = d.mask.get();
    if (mask & HDI_WIDTH) d.cxy.set(item.width);
    // HDF_STRING is added on the way out because set_item stores only the justification bits.
    if (mask & HDI_FORMAT) d.fmt.set(item.fmt | HDF_STRING);
    if (mask & HDI_LPARAM) d.lParam.set(s.params[static_cast<size_t>(i)]);
    // Text comes last: if the copy fails the result is 0, though the other requested fields are
    // already written.
    if ((mask & HDI_TEXT) && !copy_to_record(d.pszText.get(), d.cchTextMax.get(), item.text)) return 0;
    return 1;
}

// Changes only the fields named in the mask. The caller must have checked `i` and made sure both
// vectors hold that index.
void set_item(HeaderState& s, int32_t i, const HDITEMA& d) {
    HeaderItem& item = s.items[static_cast<size_t>(i)];
    UINT mask = d.mask.get();
    // A negative width becomes 0, so no item's right edge lies before its left one.
    if (mask & HDI_WIDTH) item.width = std::max(0, d.cxy.get());
    // Dropping the other format bits lets paint compare the value directly with HDF_RIGHT and
    // HDF_CENTER.
    if (mask & HDI_FORMAT) item.fmt = d.fmt.get() & HDF_JUSTIFYMASK;
    if (mask & HDI_LPARAM) s.params[static_cast<size_t>(i)] = d.lParam.get();
    if (mask & HDI_TEXT) item.text = record_text(d.pszText.get(), kMaxItemText);
}

}  // namespace

bool HeaderState::paint(Window&, paint::Painter& painter, const paint::Rect& client) {
    // Narrows a clip already set, or starts from the client area when there is none, so items
    // reaching past the right edge are cut off.
    painter.state().clip = client.intersect(painter.state().clip.value_or(client));
    painter.fill_rect(client, paint::sys_color(COLOR_BTNFACE));
    painter.state().back_mode = paint::kTransparent;
    painter.state().text_color = paint::sys_color(COLOR_BTNTEXT);
    int32_t left = client.left;
    for (size_t i = 0; i < items.size(); ++i) {
        paint::Rect cell{left, client.top, left + items[i].width, client.bottom};
        left = cell.right;
        if (cell.empty()) continue;
        paint::Rect edge = cell;
        unsigned look = static_cast<int32_t>(i) == pressed ? paint::kEdgeSunken : paint::kEdgeRaised;
        paint::Rect inside = painter.draw_edge(edge, look, paint::kBfRect);
        paint::Rect text = inside.inflate(-4, 0);
        unsigned align = items[i].fmt == HDF_RIGHT ? paint::kDtRight : items[i].fmt == HDF_CENTER ? paint::kDtCenter : paint::kDtLeft;
        painter.draw_text(items[i].text, text, align | paint::kDtVCenter | paint::kDtSingleLine | paint::kDtNoPrefix);
    }
    // The space after the last item is drawn as a blank raised button; with no items it fills the
    // whole client area.
    if (left < client.right) {
        paint::Rect rest{left, client.top, client.right, client.bottom};
        painter.draw_edge(rest, paint::kEdgeRaised, paint::kBfRect);
    }
    return true;
}

void header_set_items(HWND header, const std::vector<HeaderItem>& items) {
    auto w = peek_window(header);
    if (!w) return;
    HeaderState& s = state_of<HeaderState>(*w);
    s.items = items;
    // Positions that remain keep their lParam and new ones start at 0, so the values stay with the
    // index, not with a particular item.
    s.params.resize(items.size(), 0);
    invalidate(*w);
}

LRESULT header_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    HeaderState& s = state_of<HeaderState>(*w);
    auto index = static_cast<int32_t>(wp);
    switch (m) {
        case HDM_GETITEMCOUNT: return static_cast<LRESULT>(s.items.size());
        case HDM_INSERTITEMA: {
            if (!lp || index < 0) return -1;
            // An index past the end appends: with three items, 10 becomes 3, which is also the
            // value returned.
            index = std::min(index, static_cast<int32_t>(s.items.size()));
            s.items.insert(s.items.begin() + index, HeaderItem{});
            s.params.insert(s.params.begin() + index, 0);
            set_item(s, index, *reinterpret_cast<const HDITEMA*>(lp));
            invalidate(*w);
            return index;
        }
        case HDM_DELETEITEM:
            if (!s.valid(index)) return 0;
            s.items.erase(s.items.begin() + index);
            s.params.erase(s.params.begin() + index);
            invalidate(*w);
            return 1;
        case HDM_GETITEMA: return get_item(s, index, lp);
        case HDM_SETITEMA:
            if (!s.valid(index) || !lp) return 0;
            set_item(s, index, *reinterpret_cast<const HDITEMA*>(lp));
            invalidate(*w);
            return 1;
        case HDM_GETITEMRECT: {
            if (!s.valid(index) || !lp) return 0;
            auto& r = *reinterpret_cast<RECT*>(lp);
            int32_t left = s.left_of(index);
            r.left.set(left);
            r.top.set(0);
            r.right.set(left + s.items[static_cast<size_t>(index)].width);
            r.bottom.set(w->cy);
            return 1;
        }
        case HDM_HITTEST: {
            if (!lp) return -1;
            auto& info = *reinterpret_cast<HDHITTESTINFO*>(lp);
            bool divider = false;
            int32_t at = item_at(s, info.pt.x.get(), divider);
            info.flags.set(at < 0 ? HHT_NOWHERE : divider ? HHT_ONDIVIDER : HHT_ONHEADER);
            info.iItem.set(at);
            return at;
        }
        case WM_LBUTTONDOWN: {
            bool divider = false;
            int32_t at = item_at(s, x_of(lp), divider);
            if (at < 0) return 0;
            // Capture keeps the moves and the button release coming here when the pointer leaves
            // the header.
            win::SetCapture(h);
            if (divider) {
                s.tracking = at;
                s.track_x = x_of(lp);
                s.track_width = s.items[static_cast<size_t>(at)].width;
            } else {
                s.pressed = at;
            }
            invalidate(*w);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.valid(s.tracking)) {
                // A drag begun at x = 130 on an 80-pixel item gives 50 at x = 100; at x = 20 the
                // sum is -30 and the width stops at 0.
                s.items[static_cast<size_t>(s.tracking)].width = std::max(0, s.track_width + x_of(lp) - s.track_x);
                invalidate(*w);
            }
            return 0;
        case WM_LBUTTONUP: {
            win::ReleaseCapture();
            int32_t tracked = s.tracking, pressed = s.pressed;
            // Cleared before the parent is notified, so messages it sends back find no press or
            // drag in progress.
            s.tracking = s.pressed = -1;
            invalidate(*w);
            bool divider = false;
            // The index is checked again since items can be deleted during a drag. A click counts
            // only when the release is over the pressed item's body; item_at must run before
            // `divider` is read.
            if (s.valid(tracked)) notify_item(*w, HDN_ITEMCHANGEDA, tracked, s.items[static_cast<size_t>(tracked)].width);
            else if (pressed >= 0 && item_at(s, x_of(lp), divider) == pressed && !divider) notify_item(*w, HDN_ITEMCLICKA, pressed, 0);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            bool divider = false;
            int32_t at = item_at(s, x_of(lp), divider);
            if (at >= 0 && !divider) notify_item(*w, HDN_ITEMDBLCLICKA, at, 0);
            return 0;
        }
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
