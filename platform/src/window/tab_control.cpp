// The tab control ("SysTabControl32") to the depth a property sheet needs:
// a row of text tabs, the current one raised, items inserted with their
// text and parameter, the display rectangle (TCM_ADJUSTRECT), and a click
// or an arrow key that asks the parent (TCN_SELCHANGING, non-zero refuses)
// before it turns the tab and tells it (TCN_SELCHANGE). Painted in the
// classic look, the focused control's current tab with a focus rectangle.
#include <algorithm>
#include <string>
#include <vector>

#include "control_support.h"
#include "notification.h"
#include "qvplat/paint.h"
#include "qvplat/property_sheet.h"

namespace qvplat::wnd {
namespace {

constexpr int32_t kTabPadding = 6, kRowTop = 2, kFrame = 4;

int32_t row_height(const Window& w) { return control_font(w).metrics().height + 6; }

struct TabItem {
    std::string text;
    int32_t param = 0;
};

struct TabState final : ControlState {
    std::vector<TabItem> items;
    int32_t current = -1;

    bool valid(int32_t k) const { return k >= 0 && k < static_cast<int32_t>(items.size()); }

    // The tab's rectangle in client coordinates (the current one as drawn,
    // two pixels larger).
    paint::Rect tab_rect(const Window& w, int32_t k) const {
        int32_t x = kRowTop;
        for (int32_t i = 0; i < k; ++i) x += width(w, i);
        paint::Rect r{x, kRowTop, x + width(w, k), kRowTop + row_height(w)};
        return k == current ? paint::Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2} : r;
    }
    int32_t width(const Window& w, int32_t k) const {
        return control_font(w).text_extent(items[static_cast<size_t>(k)].text).cx + 2 * kTabPadding;
    }
    int32_t tab_at(const Window& w, int32_t x, int32_t y) const {
        for (int32_t k = 0; k < static_cast<int32_t>(items.size()); ++k)
            if (tab_rect(w, k).contains({x, y})) return k;
        return -1;
    }

    bool paint(Window& w, paint::Painter& p, const paint::Rect& client) override {
        p.state().clip = client;
        p.fill_rect(client, paint::sys_color(COLOR_BTNFACE));
        paint::Rect body{client.left, client.top + kRowTop + row_height(w), client.right, client.bottom};
        p.draw_edge(body, paint::kEdgeRaised, paint::kBfRect);
        p.state().back_mode = paint::kTransparent;
        p.state().text_color = paint::sys_color((w.style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
        // The current tab last: it overlaps its neighbours and the frame below.
        std::vector<int32_t> order;
        for (int32_t k = 0; k < static_cast<int32_t>(items.size()); ++k)
            if (k != current) order.push_back(k);
        if (valid(current)) order.push_back(current);
        for (int32_t k : order) {
            paint::Rect r = tab_rect(w, k).offset(client.left, client.top);
            paint::Rect edge = r;
            p.fill_rect(r, paint::sys_color(COLOR_BTNFACE));
            p.draw_edge(edge, paint::kEdgeRaised, paint::kBfLeft | paint::kBfTop | paint::kBfRight);
            paint::Rect text = r;
            p.draw_text(items[static_cast<size_t>(k)].text, text,
                        paint::kDtCenter | paint::kDtVCenter | paint::kDtSingleLine | paint::kDtNoPrefix);
            if (k == current && sys().focus == w.handle) p.focus_rect(r.inflate(-3, -3));
        }
        return true;
    }
};

void select_by_user(Window& w, TabState& s, int32_t k) {
    if (!s.valid(k) || k == s.current) return;
    Notification<NMHDR> note;
    if (note.send(w, TCN_SELCHANGING) != 0 || destroyed(w)) return;
    s.current = k;
    invalidate(w);
    note.send(w, TCN_SELCHANGE);
}

LRESULT adjust_rect(const Window& w, bool larger, RECT* r) {
    if (!r) return 0;
    int32_t top = kRowTop + row_height(w) + kFrame;
    int32_t sign = larger ? -1 : 1;
    r->left.set(r->left.get() + sign * kFrame);
    r->top.set(r->top.get() + sign * top);
    r->right.set(r->right.get() - sign * kFrame);
    r->bottom.set(r->bottom.get() - sign * kFrame);
    return 0;
}

}  // namespace

LRESULT tab_control_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = peek_window(h);
    if (!w) return 0;
    TabState& s = state_of<TabState>(*w);
    switch (m) {
        case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s.items.size());
        case TCM_INSERTITEMA: {
            const auto* item = reinterpret_cast<const TCITEMA*>(lp);
            if (!item) return -1;
            int32_t at = std::clamp(static_cast<int32_t>(wp), 0, static_cast<int32_t>(s.items.size()));
            TabItem t;
            if (item->mask.get() & TCIF_TEXT) t.text = record_text(item->pszText.get(), 1024);
            if (item->mask.get() & TCIF_PARAM) t.param = item->lParam.get();
            s.items.insert(s.items.begin() + at, std::move(t));
            if (s.current < 0) s.current = 0;
            else if (at <= s.current) ++s.current;
            invalidate(*w);
            return at;
        }
        case TCM_DELETEALLITEMS:
            s.items.clear();
            s.current = -1;
            invalidate(*w);
            return 1;
        case TCM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lp);
            if (!r || !s.valid(static_cast<int32_t>(wp))) return 0;
            paint::Rect t = s.tab_rect(*w, static_cast<int32_t>(wp));
            r->left.set(t.left);
            r->top.set(t.top);
            r->right.set(t.right);
            r->bottom.set(t.bottom);
            return 1;
        }
        case TCM_GETCURSEL: return s.current;
        case TCM_SETCURSEL: {
            int32_t before = s.current;
            if (!s.valid(static_cast<int32_t>(wp))) return -1;
            s.current = static_cast<int32_t>(wp);
            invalidate(*w);
            return before;
        }
        case TCM_ADJUSTRECT: return adjust_rect(*w, wp != 0, reinterpret_cast<RECT*>(lp));
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // Left and Right (Up and Down alike) step to the neighbouring tab,
            // Home and End to the first and last, asking the parent as a click does.
            switch (wp) {
                case VK_LEFT: case VK_UP: select_by_user(*w, s, s.current - 1); return 0;
                case VK_RIGHT: case VK_DOWN: select_by_user(*w, s, s.current + 1); return 0;
                case VK_HOME: select_by_user(*w, s, 0); return 0;
                case VK_END: select_by_user(*w, s, static_cast<int32_t>(s.items.size()) - 1); return 0;
                default: return 0;
            }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: invalidate(*w); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {  // press_on_arrow: a second quick press is a press like the first
            // A click gives the control the focus (then the arrow keys move
            // between the tabs), unless it never takes it.
            if (!(w->style & TCS_FOCUSNEVER)) win::SetFocus(h);
            if (destroyed(*w)) return 0;
            int32_t x = static_cast<int16_t>(lp & 0xFFFF), y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
            select_by_user(*w, s, s.tab_at(*w, x, y));
            return 0;
        }
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
