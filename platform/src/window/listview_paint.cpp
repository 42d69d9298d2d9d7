// Painting of the list view in the classic look: the rows shown, each cell's
// text from the parent's display answers, the selection highlight, the focus
// frame, grid lines, and the colours the parent gives through NM_CUSTOMDRAW
// (prepaint, item and subitem stages).
#include <algorithm>

#include "control_support.h"
#include "listview.h"

namespace qvplat::wnd {
namespace {

// Full margin on each side of a cell's text. The first column uses a third of it: 6 / 3 = 2
// pixels.
constexpr int32_t kCellMargin = 6;

// CLR_NONE counts as "no colour given", just like CLR_DEFAULT, so it yields the fallback and not a
// transparent background.
paint::Color or_default(uint32_t color, paint::Color fallback) {
    return (color == CLR_DEFAULT || color == CLR_NONE) ? fallback : color;
}

void set_rect(RECT& r, const paint::Rect& from) {
    r.left.set(from.left);
    r.top.set(from.top);
    r.right.set(from.right);
    r.bottom.set(from.bottom);
}

// Bits outside the justify mask are ignored, and a value that is neither right nor centre falls
// back to left.
unsigned alignment(int32_t fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT: return paint::kDtRight;
        case LVCFMT_CENTER: return paint::kDtCenter;
        default: return paint::kDtLeft;
    }
}

// One custom-draw conversation with the parent during a paint.
class CustomDraw {
public:
    CustomDraw(Window& w) : w_(w) {}
    // Sends one stage; the answer (0 when the control went away: check gone()).
    LRESULT send(DWORD stage, const paint::Rect& rc, int32_t row, int32_t sub_item, UINT item_state,
                 paint::Color text, paint::Color text_bk) {
        // Without a usable notification record the parent isn't asked at all. The default answer
        // carries no notify bits, so the list paints plainly.
        if (!n_.valid()) return CDRF_DODEFAULT;
        // The record is reused for each stage. Clearing it keeps the parent's colours from one row
        // out of the next, and it also means text(), text_bk() and item_state() describe the
        // latest send() only.
        n_.clear();
        n_->nmcd.dwDrawStage.set(stage);
        set_rect(n_->nmcd.rc, rc);
        n_->nmcd.dwItemSpec.set(static_cast<uint32_t>(row));
        n_->nmcd.uItemState.set(item_state);
        n_->clrText.set(text);
        n_->clrTextBk.set(text_bk);
        n_->iSubItem.set(sub_item);
        LRESULT r = n_.send(w_, NM_CUSTOMDRAW);
        // A destroyed control answers as "skip", so a caller testing that bit stops drawing too.
        // gone() tells this apart from a parent that merely skipped one item.
        return gone() ? CDRF_SKIPDEFAULT : r;
    }
    bool gone() const { return destroyed(w_); }
    paint::Color text(paint::Color fallback) { return or_default(n_->clrText.get(), fallback); }
    paint::Color text_bk(paint::Color fallback) { return or_default(n_->clrTextBk.get(), fallback); }
    UINT item_state() { return n_->nmcd.uItemState.get(); }

private:
    Window& w_;
    Notification<NMLVCUSTOMDRAW> n_;
};

}  // namespace

// Each notification runs parent code that may destroy the control, so its answer must be checked
// before any member is touched again. All paths return true, including those that give up early.
bool ListViewState::paint(Window& w, paint::Painter& painter, const paint::Rect& client) {
    painter.state().clip = client;
    if (!redraw) return true;
    paint::Color background = or_default(bk_color, paint::sys_color(COLOR_WINDOW));
    painter.fill_rect(client, background);
    int32_t first = 0, last = -1;
    lv_shown_rows(w, *this, first, last);
    // At least one column is painted even when none is defined, which is why later uses of
    // this->columns test for empty first.
    size_t columns = lv_report(w) ? std::max<size_t>(1, this->columns.size()) : 1;
    // Texts already fetched for exactly this range serve one paint. Clearing the flag below makes
    // the next paint ask the parent again, even for the same rows.
    if (!(cache.fresh && cache.holds(first, last, columns)) && !lv_fetch(w, *this, first, last)) return true;
    cache.fresh = false;

    int32_t cx, cy;
    lv_client_size(w, cx, cy);
    bool focused = sys().focus == w.handle;
    bool show_selection = focused || (w.style & LVS_SHOWSELALWAYS);
    bool full_row = (ex_style & LVS_EX_FULLROWSELECT) || !lv_report(w);
    int32_t row_height = lv_row_height(w);
    int32_t header = lv_header_height(w);
    paint::Color plain_text = or_default(text_color, paint::sys_color(COLOR_WINDOWTEXT));
    paint::Color plain_bk = or_default(text_bk_color, background);

    CustomDraw draw(w);
    LRESULT pre = draw.send(CDDS_PREPAINT, {0, 0, cx, cy}, 0, 0, 0, plain_text, plain_bk);
    if (pre & CDRF_SKIPDEFAULT) return true;
    painter.state().back_mode = paint::kTransparent;
    const RowCache& c = cache;
    // The second bound keeps the text index inside the cache should it end before the range shown.
    for (int32_t row = first; row <= last && row <= c.last; ++row) {
        int32_t y = header + (row - top) * row_height;
        // This rectangle is relative to the client area, as the parent expects it. The client's
        // offset on the surface is added only for drawing.
        paint::Rect row_rect{-hscroll, y, lv_report(w) ? lv_total_width(*this) - hscroll : cx, y + row_height};
        uint32_t state = lv_row_state(*this, row);
        UINT item_state = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
        paint::Color text = plain_text, text_bk = plain_bk;
        LRESULT item_answer = CDRF_DODEFAULT;
        if (pre & CDRF_NOTIFYITEMDRAW) {
            item_answer = draw.send(CDDS_ITEMPREPAINT, row_rect, row, 0, item_state, text, text_bk);
            if (draw.gone()) return true;
            if (item_answer & CDRF_SKIPDEFAULT) continue;
            if (item_answer & CDRF_NEWFONT) {
                text = draw.text(text);
                text_bk = draw.text_bk(text_bk);
            }
            // The state is read back whether or not new colours came, so a parent can clear
            // CDIS_SELECTED to draw a selected row without the highlight.
            item_state = draw.item_state();
        }
        bool highlighted = (item_state & CDIS_SELECTED) && show_selection;
        int32_t left = -hscroll;
        for (size_t col = 0; col < columns; ++col) {
            int32_t width = lv_report(w) ? (this->columns.empty() ? cx : this->columns[col].width) : cx;
            paint::Rect cell{left, y, left + width, y + row_height};
            // Advanced before the subitem stage, so that a skipped cell still takes up its width.
            // With widths 100 and 50 and a scroll of 30, the cells span -30 to 70 and 70 to 120.
            left += width;
            paint::Color cell_text = text, cell_bk = text_bk;
            if (lv_report(w) && (item_answer & CDRF_NOTIFYSUBITEMDRAW) && (pre & CDRF_NOTIFYITEMDRAW)) {
                LRESULT r = draw.send(CDDS_ITEMPREPAINT | CDDS_SUBITEM, cell, row, static_cast<int32_t>(col), item_state,
                                      text, text_bk);
                if (draw.gone()) return true;
                if (r & CDRF_SKIPDEFAULT) continue;
                if (r & CDRF_NEWFONT) {
                    cell_text = draw.text(text);
                    cell_bk = draw.text_bk(text_bk);
                }
            }
            // The highlight comes last and replaces colours the parent gave. Without full-row
            // select it covers the first column only; without the keyboard focus it uses the
            // button colours.
            if (highlighted && (col == 0 || full_row)) {
                cell_bk = paint::sys_color(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
                cell_text = paint::sys_color(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
            }
            paint::Rect on_surface = cell.offset(client.left, client.top);
            // The whole client area was filled at the start, so only a differing cell background
            // needs a fill.
            if (cell_bk != background) painter.fill_rect(on_surface, cell_bk);
            painter.state().text_color = cell_text;
            paint::Rect text_rect = on_surface.inflate(-kCellMargin / (col == 0 ? 3 : 1), 0);
            int32_t fmt = lv_report(w) && !this->columns.empty() ? this->columns[col].fmt : LVCFMT_LEFT;
            // Texts lie row after row: with c.first 10 and 3 columns, row 12, column 1 is at 2 * 3
            // + 1 = 7. The first column is drawn left-aligned whatever its format says.
            painter.draw_text(c.texts[static_cast<size_t>(row - c.first) * c.columns + col], text_rect,
                              alignment(col == 0 ? LVCFMT_LEFT : fmt) | paint::kDtVCenter | paint::kDtSingleLine |
                                  paint::kDtNoPrefix);
        }
        paint::Rect on_surface = row_rect.offset(client.left, client.top);
        // Lines go over the last pixel row and column of the finished cells, so they take no extra
        // space and cell fills can't cover them.
        if (ex_style & LVS_EX_GRIDLINES) {
            paint::Color line = paint::sys_color(COLOR_BTNFACE);
            painter.fill_rect({on_surface.left, on_surface.bottom - 1, on_surface.right, on_surface.bottom}, line);
            int32_t x = on_surface.left;
            for (const Column& column : this->columns) {
                x += column.width;
                painter.fill_rect({x - 1, on_surface.top, x, on_surface.bottom}, line);
            }
        }
        // This tests the row's own state, not the one the parent may have altered in its answer.
        if ((state & LVIS_FOCUSED) && focused) {
            paint::Rect frame = full_row ? on_surface
                                         : paint::Rect{on_surface.left, on_surface.top,
                                                       on_surface.left + (this->columns.empty() ? cx : this->columns[0].width),
                                                       on_surface.bottom};
            painter.focus_rect(frame);
        }
        // Sent only when the item answer asked for it; a row skipped at prepaint never gets here.
        if (item_answer & CDRF_NOTIFYPOSTPAINT) {
            draw.send(CDDS_ITEMPOSTPAINT, row_rect, row, 0, item_state, text, text_bk);
            if (draw.gone()) return true;
        }
    }
    // No check for a destroyed control is needed after this one, since nothing is touched
    // afterwards.
    if (pre & CDRF_NOTIFYPOSTPAINT) draw.send(CDDS_POSTPAINT, {0, 0, cx, cy}, 0, 0, 0, plain_text, plain_bk);
    return true;
}

}  // namespace qvplat::wnd
