// The list view's state, shared by its message handling (listview.cpp), its
// painting (listview_paint.cpp) and its header child (header_control.cpp).
// The list view is always virtual: it holds a count, never items; texts and
// the callback states come from LVN_GETDISPINFO.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "label_edit.h"
#include "notification.h"
#include "qvplat/paint.h"

namespace qvplat::wnd {

// Rows in a set of closed ranges, so that "all of a million rows" is one entry.
class RowSet {
public:
    bool contains(int32_t row) const;
    void add(int32_t from, int32_t to);
    void remove(int32_t from, int32_t to);
    void clear() { ranges_.clear(); }
    bool empty() const { return ranges_.empty(); }
    int64_t size() const;
    // The first row at or after `row`, or -1.
    int32_t first_from(int32_t row) const;

private:
    std::map<int32_t, int32_t> ranges_;  // first row -> last row
};

struct Column {
    int32_t fmt = 0;
    int32_t width = 0;
    std::string text;
    int32_t sub_item = 0;
};

// The texts (and callback states) of the rows shown, as the parent gave them.
struct RowCache {
    int32_t first = 0;
    int32_t last = -1;     // empty when last < first
    size_t columns = 0;
    std::vector<std::string> texts;  // (row - first) * columns + column
    std::vector<uint32_t> states;    // the callback-mask states of each row
    bool fresh = false;    // fetched for a newly shown range, not painted yet
    bool holds(int32_t from, int32_t to, size_t cols) const {
        return first == from && last == to && columns == cols && last >= first;
    }
};

struct ListViewState final : ControlState, LabelEditOwner {
    int32_t count = 0;
    std::vector<Column> columns;
    HWND header = 0;
    DWORD ex_style = 0;
    UINT callback_mask = 0;
    int32_t version = 0;
    RowSet selected;
    int32_t focus = -1;
    int32_t mark = -1;
    int32_t top = 0;
    int32_t hscroll = 0;
    paint::Color bk_color;
    paint::Color text_color;
    paint::Color text_bk_color = 0xFF000000;  // CLR_DEFAULT: the background colour
    bool redraw = true;
    RowCache cache;
    int32_t hint_from = -1, hint_to = -1;
    LabelEdit label;
    uintptr_t edit_timer = 0;  // a click on the focused row starts an edit after it
    int32_t drag_row = -1;     // the row the left button went down on, until it moves or comes up
    int32_t drag_x = 0, drag_y = 0;
    std::string typed;         // the letters typed ahead so far, and when the last came
    DWORD typed_at = 0;

    ListViewState();
    bool paint(Window& w, paint::Painter& painter, const paint::Rect& client) override;
    void end_label_edit(Window& owner, bool cancel) override;
};

// Layout of the report view.
int32_t lv_row_height(const Window& w);
int32_t lv_header_height(const Window& w);
// The client area's size.
void lv_client_size(const Window& w, int32_t& cx, int32_t& cy);
int32_t lv_per_page(const Window& w);
int32_t lv_total_width(const ListViewState& s);
// The report view shows all columns; the other views show the first only.
bool lv_report(const Window& w);
// The rows shown now: [top, top + per page), cut to the count.
void lv_shown_rows(const Window& w, const ListViewState& s, int32_t& first, int32_t& last);
// Asks the parent for the texts of rows [first, last] (a cache hint first
// when the range is new). False when the control went away meanwhile.
bool lv_fetch(Window& w, ListViewState& s, int32_t first, int32_t last);
// The own state bits of a row (selected, focused), with the callback bits
// the parent gave for it when it is in the cache.
uint32_t lv_row_state(const ListViewState& s, int32_t row);

// The header child: items mirrored from the list view's columns.
struct HeaderItem {
    std::string text;
    int32_t width = 0;
    int32_t fmt = 0;
};
LRESULT header_proc(HWND h, UINT m, WPARAM wp, LPARAM lp);
void header_set_items(HWND header, const std::vector<HeaderItem>& items);
LRESULT listview_proc(HWND h, UINT m, WPARAM wp, LPARAM lp);

}  // namespace qvplat::wnd
