// The SysListView32 class, always virtual (owner data): a count of rows whose
// texts and callback states the parent gives through LVN_GETDISPINFO, columns
// mirrored in a SysHeader32 child, selection and focus kept as row ranges,
// scrolling by rows, keys, clicks and label editing, each told to the parent
// in the order and with the fields of the platform's list view.
#include <algorithm>
#include <cstring>

#include "control_support.h"
#include "listview.h"

namespace qvplat::wnd {

// ---- row sets -------------------------------------------------------------

bool RowSet::contains(int32_t row) const {
    // The range before the first one starting past the row is the only one that can hold it. With
    // ranges 2-4 and 8-9, row 5 finds 8-9, steps back to 2-4 and fails on 5 <= 4.
    auto it = ranges_.upper_bound(row);
    if (it == ranges_.begin()) return false;
    --it;
    return row <= it->second;
}

// Keeps the ranges apart and never touching: overlaps are cut out first, then the new range is
// joined with a neighbour on either side. With 2-4 and 8-9, adding 5-7 first takes in 8-9 to
// become 5-9, then lengthens 2-4 to 2-9. A range given backwards adds nothing, which callers use
// for an empty list.
void RowSet::add(int32_t from, int32_t to) {
    if (from > to) return;
    remove(from, to);
    // After the removal no range starts inside from..to, so a right neighbour that touches can
    // only be keyed at to + 1.
    auto next = ranges_.find(to + 1);
    if (next != ranges_.end()) {
        to = next->second;
        ranges_.erase(next);
    }
    auto it = ranges_.lower_bound(from);
    if (it != ranges_.begin()) {
        auto before = std::prev(it);
        if (before->second == from - 1) {
            before->second = to;
            return;
        }
    }
    ranges_[from] = to;
}

// Cuts from..to out of every range it meets and puts back what sticks out on either side. Removing
// 4-6 from 2-9 leaves 2-3 and 7-9.
void RowSet::remove(int32_t from, int32_t to) {
    if (from > to) return;
    // The search starts one range early because a range starting before `from` may reach into the
    // part to cut; if it ends before `from`, the loop steps over it.
    auto it = ranges_.upper_bound(from);
    if (it != ranges_.begin()) --it;
    while (it != ranges_.end() && it->first <= to) {
        int32_t first = it->first, last = it->second;
        if (last < from) {
            ++it;
            continue;
        }
        // The erase gives the iterator of the next range, so the pieces put back below lie before
        // it and are not visited again.
        it = ranges_.erase(it);
        if (first < from) ranges_[first] = from - 1;
        if (last > to) ranges_[to + 1] = last;
    }
}

int64_t RowSet::size() const {
    int64_t n = 0;
    // Counts rows, not ranges. The sum is widened to 64 bits before the subtraction so that a very
    // long range can't overflow it.
    for (const auto& [first, last] : ranges_) n += static_cast<int64_t>(last) - first + 1;
    return n;
}

// The row itself when it lies in a range, else the start of the next range, or -1 past the last
// one. With 3-5 and 9-9: 4 gives 4, 6 gives 9, 10 gives -1.
int32_t RowSet::first_from(int32_t row) const {
    auto it = ranges_.upper_bound(row);
    if (it != ranges_.begin()) {
        auto before = std::prev(it);
        if (row <= before->second) return row;
    }
    return it == ranges_.end() ? -1 : it->first;
}

// ---- layout ---------------------------------------------------------------

ListViewState::ListViewState()
    : bk_color(paint::sys_color(COLOR_WINDOW)), text_color(paint::sys_color(COLOR_WINDOWTEXT)) {}

int32_t lv_row_height(const Window& w) { return control_font(w).metrics().height + 3; }

bool lv_report(const Window& w) { return (w.style & LVS_TYPEMASK) == LVS_REPORT; }

int32_t lv_header_height(const Window& w) {
    // Zero whenever no header shows, so the layout and hit testing can add or subtract the height
    // without asking for the view again.
    if (!lv_report(w) || (w.style & LVS_NOCOLUMNHEADER)) return 0;
    return control_font(w).metrics().height + 7;
}

void lv_client_size(const Window& w, int32_t& cx, int32_t& cy) {
    Insets in = nonclient_insets(w);
    cx = std::max(0, w.cx - in.left - in.right);
    cy = std::max(0, w.cy - in.top - in.bottom);
}

int32_t lv_per_page(const Window& w) {
    int32_t cx, cy;
    lv_client_size(w, cx, cy);
    // Only whole rows count: a client height of 200 with a 20 pixel header and 16 pixel rows gives
    // 180 / 16 = 11. A low window gives 0, so callers that step or page by this number raise it to
    // 1 first.
    return std::max(0, (cy - lv_header_height(w)) / lv_row_height(w));
}

int32_t lv_total_width(const ListViewState& s) {
    int32_t total = 0;
    for (const Column& c : s.columns) total += c.width;
    return total;
}

// Both ends are inclusive. An empty list gives last = -1, below first, which lv_fetch takes as no
// rows at all.
void lv_shown_rows(const Window& w, const ListViewState& s, int32_t& first, int32_t& last) {
    first = s.top;
    last = std::min(s.count - 1, s.top + std::max(1, lv_per_page(w)) - 1);
}

// Answers without asking the parent: own selection and focus, with the callback bits replaced by
// the cached answers if the row is in the cache. asked_state below is the form that sends a
// request.
uint32_t lv_row_state(const ListViewState& s, int32_t row) {
    uint32_t state = 0;
    if (s.selected.contains(row)) state |= LVIS_SELECTED;
    if (s.focus == row) state |= LVIS_FOCUSED;
    // The states are stored from cache.first on, so the row is turned into an offset. An emptied
    // cache has last = first - 1 and no row passes this test.
    if (s.callback_mask && row >= s.cache.first && row <= s.cache.last)
        state = (state & ~s.callback_mask) | s.cache.states[static_cast<size_t>(row - s.cache.first)];
    return state;
}

namespace {

constexpr int32_t kTextLimit = 260;       // the text buffer handed out with a display request
constexpr int32_t kMaxLabelText = 1024;   // the longest text read from a caller's own buffer
constexpr uintptr_t kEditTimerId = 0x4C56;
constexpr DWORD kTypeAheadPause = 1000;  // ms after which a typed letter starts a new search
constexpr WPARAM kLeftButtonDown = 0x0001;  // MK_LBUTTON in a mouse message's wParam
constexpr int32_t kDragDistance = 4;        // pixels the mouse moves before a drag begins

ListViewState& state(Window& w) { return state_of<ListViewState>(w); }

bool valid_row(const ListViewState& s, int32_t row) { return row >= 0 && row < s.count; }

size_t shown_columns(const Window& w, const ListViewState& s) {
    // At least one column, so that a report view without columns still asks for the text of column
    // 0 and the cache never has a stride of zero.
    return lv_report(w) ? std::max<size_t>(1, s.columns.size()) : 1;
}

// ---- display requests -----------------------------------------------------

// One text request for (row, column); the parent's answer read back. The
// record and the text buffer are reused for a whole range.
struct DisplayRequest {
    Notification<NMLVDISPINFOA> info;
    LowRecord buffer{kTextLimit};

    // `text` null: only the state is asked for.
    bool ask(Window& w, int32_t row, int32_t column, UINT state_mask, std::string* text, uint32_t& state) {
        // Fills the shared record, sends it and reads the answer from the same record. False means
        // that no answer can be used: the record or buffer could not be had, or the parent
        // destroyed the control while handling the request.
        if (!info.valid() || !buffer.get()) return false;
        info.clear();
        auto* text_buffer = static_cast<char*>(buffer.get());
        // The buffer is reused between requests, so it is emptied first; a parent that writes
        // nothing then gives an empty text instead of that of the previous cell.
        text_buffer[0] = '\0';
        LVITEMA& item = info->item;
        item.mask.set((text ? LVIF_TEXT : 0) | (state_mask ? LVIF_STATE : 0));
        item.iItem.set(row);
        item.iSubItem.set(column);
        item.stateMask.set(state_mask);
        item.pszText.set(buffer.address());
        item.cchTextMax.set(kTextLimit);
        info.send(w, LVN_GETDISPINFOA);
        if (destroyed(w)) return false;
        uint32_t at = item.pszText.get();
        // The parent wrote into the buffer, or pointed at a text of its own.
        if (text)
            *text = at == buffer.address() ? std::string(text_buffer, strnlen(text_buffer, kTextLimit))
                                           : record_text(at, kMaxLabelText);
        // Bits the parent sets beyond those asked for are dropped, so they can't override the
        // control's own selection or focus.
        state = item.state.get() & state_mask;
        return true;
    }
};

// The state bits `wanted` of a row: the control's own, and those of the
// callback mask as the parent answers them. False when the control went away.
bool asked_state(Window& w, ListViewState& s, int32_t row, uint32_t wanted, uint32_t& state) {
    state = (s.selected.contains(row) ? LVIS_SELECTED : 0) | (s.focus == row ? LVIS_FOCUSED : 0);
    // The parent is asked only if a wanted bit belongs to it. With a callback mask of
    // LVIS_SELECTED and both bits wanted, the selection comes from the parent and the focus from
    // the control.
    if (wanted & s.callback_mask) {
        DisplayRequest request;
        uint32_t asked = 0;
        if (!request.ask(w, row, 0, wanted & s.callback_mask, nullptr, asked)) return false;
        state = (state & ~s.callback_mask) | asked;
    }
    state &= wanted;
    return true;
}

}  // namespace

// Fills the cache for first..last (inclusive), row after row: the text of (r, col) is at r *
// columns + col. It leaves `fresh` false even on success; the caller sets it once the whole range
// has been answered.
bool lv_fetch(Window& w, ListViewState& s, int32_t first, int32_t last) {
    RowCache& c = s.cache;
    size_t columns = shown_columns(w, s);
    c.first = first;
    c.last = last;
    c.columns = columns;
    c.fresh = false;
    if (last < first) {
        c.texts.clear();
        c.states.clear();
        return true;
    }
    // The hint goes out only when the range differs from the one hinted last. The new range is
    // stored before sending, so a fetch of the same range from inside the parent's handler doesn't
    // hint again.
    if (first != s.hint_from || last != s.hint_to) {
        s.hint_from = first;
        s.hint_to = last;
        Notification<NMLVCACHEHINT> hint;
        hint->iFrom.set(first);
        hint->iTo.set(last);
        hint.send(w, LVN_ODCACHEHINT);
        if (destroyed(w)) return false;
    }
    auto rows = static_cast<size_t>(last - first + 1);
    c.texts.assign(rows * columns, std::string());
    c.states.assign(rows, 0);
    DisplayRequest request;
    for (size_t r = 0; r < rows; ++r) {
        auto row = static_cast<int32_t>(first + static_cast<int32_t>(r));
        for (size_t col = 0; col < columns; ++col) {
            uint32_t got = 0;
            // The callback state belongs to the row, so it is asked for with column 0 only: 3 rows
            // of 2 columns make 6 requests, 3 of them with a state mask.
            if (!request.ask(w, row, static_cast<int32_t>(col), col == 0 ? s.callback_mask : 0, &c.texts[r * columns + col], got))
                return false;
            if (col == 0) c.states[r] = got;
        }
    }
    return true;
}

namespace {

// The scroll bars and the header follow the count, the top row and the columns.
void relayout(Window& w, ListViewState& s) {
    // Settles everything that depends on size, count and columns in one pass. Callers may store an
    // out-of-range top row or horizontal offset and call this to bring it back into range.
    int32_t cx, cy;
    lv_client_size(w, cx, cy);
    bool report = lv_report(w);
    bool want_v = s.count > lv_per_page(w) && s.count > 0;
    // The vertical bar is decided first because it takes width from the client area; the size is
    // then read again, so the horizontal bar is judged by the width that is left.
    if (want_v != ((w.style & WS_VSCROLL) != 0)) {
        w.style ^= WS_VSCROLL;
        lv_client_size(w, cx, cy);
    }
    bool want_h = report && lv_total_width(s) > cx;
    if (want_h != ((w.style & WS_HSCROLL) != 0)) {
        w.style ^= WS_HSCROLL;
        lv_client_size(w, cx, cy);
    }
    // Taken after both bars are settled, since a horizontal bar lowers the number of rows per
    // page. With 100 rows and 20 to a page the last top row is 80, so a request for 95 ends at 80.
    int32_t max_top = std::max(0, s.count - lv_per_page(w));
    s.top = std::clamp(s.top, 0, max_top);
    s.hscroll = want_h ? std::clamp(s.hscroll, 0, lv_total_width(s) - cx) : 0;
    w.scroll[SB_VERT] = {0, std::max(0, max_top), s.top};
    w.scroll[SB_HORZ] = {0, std::max(0, lv_total_width(s) - cx), s.hscroll};
    if (auto header = peek_window(s.header)) {
        bool show = report && !(w.style & LVS_NOCOLUMNHEADER);
        header->style = show ? (header->style | WS_VISIBLE) : (header->style & ~WS_VISIBLE);
        // The header is shifted left by the scroll offset and made wider by the same amount, so it
        // still reaches the right edge: with an offset of 50 and a client width of 300 it lies at
        // -50 and is at least 350 wide.
        header->x = -s.hscroll;
        header->y = 0;
        header->cx = std::max(cx + s.hscroll, lv_total_width(s));
        header->cy = lv_header_height(w);
    }
}

void sync_header(Window& w, ListViewState& s) {
    std::vector<HeaderItem> items;
    // The header's items are rebuilt as a whole from the columns, the one place where texts,
    // widths and order are kept. Only the alignment bits of the format are passed on.
    for (const Column& c : s.columns) items.push_back({c.text, c.width, c.fmt & LVCFMT_JUSTIFYMASK});
    header_set_items(s.header, items);
    relayout(w, s);
}

void changed(Window& w, ListViewState& s) {
    // For changes after which cached answers no longer hold. Clearing `fresh` alone would not do:
    // lv_row_state looks at the cached range, so the range is emptied as well.
    s.cache.fresh = false;
    s.cache.last = s.cache.first - 1;
    relayout(w, s);
    invalidate(w);
}

// A new top row: the newly shown rows are asked for at once when the control
// shows (the paint that follows uses them).
void scroll_to(Window& w, ListViewState& s, int32_t top) {
    int32_t before = s.top;
    s.top = top;
    relayout(w, s);
    // Compared after relayout has clamped the top row: scrolling further at either end changes
    // nothing, so it neither repaints nor asks the parent for rows.
    if (s.top == before) return;
    invalidate(w);
    if (s.redraw && win::IsWindowVisible(w.handle)) {
        int32_t first, last;
        lv_shown_rows(w, s, first, last);
        // Marked fresh only after a complete answer; a fetch that breaks off leaves the cache
        // marked as stale.
        if (lv_fetch(w, s, first, last)) s.cache.fresh = true;
    }
}

// Scrolls as little as needed: a row above becomes the top row, a row below becomes the last whole
// one. With 10 rows to a page and top 0, row 12 gives top 3. True means that the row exists; since
// scrolling may send requests to the parent, callers check destroyed() themselves.
bool ensure_visible(Window& w, ListViewState& s, int32_t row) {
    if (!valid_row(s, row)) return false;
    int32_t per = std::max(1, lv_per_page(w));
    if (row < s.top) scroll_to(w, s, row);
    else if (row >= s.top + per) scroll_to(w, s, row - per + 1);
    return true;
}

// ---- notifications --------------------------------------------------------

LRESULT notify_list(Window& w, UINT code, int32_t item, int32_t sub_item, uint32_t new_state, uint32_t old_state,
                    uint32_t changed_mask, int32_t x = 0, int32_t y = 0) {
    Notification<NMLISTVIEW> n;
    // Without a record the answer is 0, which reads as "not refused" for LVN_ITEMCHANGING.
    if (!n.valid()) return 0;
    n->iItem.set(item);
    n->iSubItem.set(sub_item);
    n->uNewState.set(new_state);
    n->uOldState.set(old_state);
    n->uChanged.set(changed_mask);
    n->ptAction.x.set(x);
    n->ptAction.y.set(y);
    return n.send(w, code);
}

LRESULT notify_click(Window& w, UINT code, int32_t item, int32_t sub_item, int32_t x, int32_t y) {
    Notification<NMITEMACTIVATE> n;
    if (!n.valid()) return 0;
    n->iItem.set(item);
    n->iSubItem.set(sub_item);
    n->ptAction.x.set(x);
    n->ptAction.y.set(y);
    return n.send(w, code);
}

// ---- state changes --------------------------------------------------------

// Sets the own state bits of one row, telling LVN_ITEMCHANGING (a non-zero
// answer refuses) and LVN_ITEMCHANGED. False when refused or gone.
bool set_row_state(Window& w, ListViewState& s, int32_t row, uint32_t new_bits, uint32_t mask) {
    // The old state comes from the control's own sets, not from the callback bits, and only the
    // bits in `mask` may differ from it in the new one.
    uint32_t old_state = (s.selected.contains(row) ? LVIS_SELECTED : 0) | (s.focus == row ? LVIS_FOCUSED : 0);
    uint32_t new_state = (old_state & ~mask) | (new_bits & mask);
    // Nothing to change counts as success and sends nothing, so setting a state twice tells the
    // parent once.
    if (new_state == old_state) return true;
    // Asked before anything is stored, so a refusal leaves selection, focus and mark as they were.
    if (notify_list(w, LVN_ITEMCHANGING, row, 0, new_state, old_state, LVIF_STATE)) return false;
    if (destroyed(w)) return false;
    // Only one row can have the focus, so the row losing it gets its own LVN_ITEMCHANGED before
    // the new one does. Moving the focus from unselected row 3 to row 7 reports row 3 going from
    // focused to 0, then row 7 from 0 to focused. `focus` is stored first, so a handler that asks
    // already sees the new row.
    if ((new_state ^ old_state) & LVIS_FOCUSED) {
        int32_t previous = s.focus;
        s.focus = (new_state & LVIS_FOCUSED) ? row : -1;
        if (previous >= 0 && previous != row && (new_state & LVIS_FOCUSED)) {
            uint32_t was = s.selected.contains(previous) ? LVIS_SELECTED : 0;
            notify_list(w, LVN_ITEMCHANGED, previous, 0, was, was | LVIS_FOCUSED, LVIF_STATE);
            if (destroyed(w)) return false;
        }
    }
    if (new_state & LVIS_SELECTED) {
        // With single selection the set is emptied before the row is added, so it never holds two
        // rows.
        if (w.style & LVS_SINGLESEL) s.selected.clear();
        s.selected.add(row, row);
        // The row becomes the start of the next Shift selection. This also happens when only the
        // focus moves to a row already selected; user_select puts the old mark back after
        // selecting a range.
        s.mark = row;
    } else {
        s.selected.remove(row, row);
    }
    s.cache.fresh = false;
    invalidate(w);
    notify_list(w, LVN_ITEMCHANGED, row, 0, new_state, old_state, LVIF_STATE);
    return !destroyed(w);
}

// Every row at once (item -1): one LVN_ITEMCHANGED with item -1.
bool set_all_state(Window& w, ListViewState& s, uint32_t bits, uint32_t mask) {
    if (mask & LVIS_SELECTED) {
        // In an empty list this is add(0, -1), which adds nothing.
        if ((bits & LVIS_SELECTED) && !(w.style & LVS_SINGLESEL)) s.selected.add(0, s.count - 1);
        else if (!(bits & LVIS_SELECTED)) s.selected.clear();
    }
    // The focus can be taken from all rows but not given to all, as only one row can have it.
    if ((mask & LVIS_FOCUSED) && !(bits & LVIS_FOCUSED)) s.focus = -1;
    invalidate(w);
    // The rows may have differed before, so the old state is reported as the opposite of the new
    // one within the mask: deselecting all gives new 0 and old LVIS_SELECTED.
    notify_list(w, LVN_ITEMCHANGED, -1, 0, bits & mask, ~bits & mask, LVIF_STATE);
    return !destroyed(w);
}

// The selection a user makes: `row` alone, or the rows from the mark to it
// (Shift), or `row` added or taken away (Ctrl); `row` gets the focus.
void user_select(Window& w, ListViewState& s, int32_t row, bool range, bool toggle) {
    if (!valid_row(s, row)) return;
    bool single = (w.style & LVS_SINGLESEL) != 0;
    // Tested before the range, so Ctrl together with Shift toggles the one row. With LVS_SINGLESEL
    // both keys are ignored and the row is simply selected.
    if (toggle && !single) {
        bool on = !s.selected.contains(row);
        set_row_state(w, s, row, (on ? LVIS_SELECTED : 0) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    // Read before any change, because set_row_state moves the mark. Without a valid mark the range
    // shrinks to the row itself.
    int32_t mark = valid_row(s, s.mark) ? s.mark : row;
    // Others selected: one "all rows deselected" first.
    bool others = s.selected.size() > (s.selected.contains(row) ? 1 : 0);
    if (others && !set_all_state(w, s, 0, LVIS_SELECTED)) return;
    if (range && !single && mark != row) {
        int32_t from = std::min(mark, row), to = std::max(mark, row);
        // The whole range is added at once and told in a single LVN_ODSTATECHANGED, so a Shift
        // click across thousands of rows doesn't send a notification for each.
        s.selected.add(from, to);
        Notification<NMLVODSTATECHANGE> n;
        n->iFrom.set(from);
        n->iTo.set(to);
        n->uNewState.set(LVIS_SELECTED);
        n->uOldState.set(0);
        n.send(w, LVN_ODSTATECHANGED);
        if (destroyed(w)) return;
        // The row is already in the selection by now, so what is left for this call to change and
        // report is the focus.
        set_row_state(w, s, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        // The mark goes back to where the range began, so a second Shift step replaces the range
        // from the same end: with mark 5, Shift to 8 selects 5-8, then Shift to 3 selects 3-5.
        s.mark = mark;
        return;
    }
    set_row_state(w, s, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

// The high bit of GetKeyState tells that the key is down; the low bit is the toggle state and is
// left out.
bool key_held(int key) { return (win::GetKeyState(key) & 0x8000) != 0; }

HWND begin_label_edit(Window& w, ListViewState& s, int32_t row);

void key_down(Window& w, ListViewState& s, WPARAM key) {
    // The parent hears of every key first, even in an empty list. Its handler may change the rows
    // or destroy the control, so count, focus and page are read only after it returns.
    Notification<NMLVKEYDOWN> n;
    n->wVKey.set(static_cast<uint16_t>(key));
    n.send(w, LVN_KEYDOWN);
    if (destroyed(w) || s.count == 0) return;
    int32_t per = std::max(1, lv_per_page(w));
    // Without a focused row this is -1: Down then goes to row 0, and Up gives -2, which is clamped
    // to 0.
    int32_t from = valid_row(s, s.focus) ? s.focus : -1;
    int32_t bottom = std::min(s.count - 1, s.top + per - 1);
    int32_t to = from;
    switch (key) {
        case VK_F2:
            if ((w.style & LVS_EDITLABELS) && valid_row(s, from)) begin_label_edit(w, s, from);
            return;
        case VK_RETURN: {
            // Enter activates the focused row (the parent may answer NM_RETURN
            // non-zero to take the key itself).
            Notification<NMHDR> enter;
            if (enter.send(w, NM_RETURN) || destroyed(w) || !valid_row(s, from)) return;
            notify_click(w, LVN_ITEMACTIVATE, from, 0, 0, 0);
            return;
        }
        case VK_SPACE:
            // Space selects the focused row; Ctrl+Space adds it to the
            // selection or takes it out, Shift+Space selects up to it.
            if (valid_row(s, from)) user_select(w, s, from, key_held(VK_SHIFT), key_held(VK_CONTROL));
            return;
        case VK_UP: to = from - 1; break;
        case VK_DOWN: to = from + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = s.count - 1; break;
        // The first press goes to the edge of the page shown, the next one moves by a page. With
        // 10 rows to a page, top 20 and the focus on 25, Page Up goes to 20 and then to 10; Page
        // Down mirrors this at the bottom row.
        case VK_PRIOR: to = from > s.top ? s.top : from - per; break;
        case VK_NEXT: to = from < bottom ? bottom : from + per; break;
        default: return;
    }
    to = std::clamp(to, 0, s.count - 1);
    ensure_visible(w, s, to);
    if (destroyed(w)) return;
    // With Ctrl the focus moves alone, the selection stays (Ctrl+Space then
    // picks rows here and there).
    if (key_held(VK_CONTROL) && !(w.style & LVS_SINGLESEL)) {
        set_row_state(w, s, to, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    // A key that can't move further, such as Home on row 0, sends nothing if that row is already
    // selected.
    if (to != from || !s.selected.contains(to)) user_select(w, s, to, key_held(VK_SHIFT), false);
}

// ---- hit testing ----------------------------------------------------------

int32_t row_at(const Window& w, const ListViewState& s, int32_t y) {
    int32_t top = lv_header_height(w);
    // A point in the header or above the window is no row. The test also keeps a negative distance
    // out of the division below, which would round it towards row 0.
    if (y < top) return -1;
    int32_t row = s.top + (y - top) / lv_row_height(w);
    return valid_row(s, row) ? row : -1;
}

int32_t column_at(const ListViewState& s, int32_t x) {
    // Column edges are summed from the scrolled left edge. With widths 100 and 50 and an offset of
    // 30 the right edges are at 70 and 120, so x = 60 is column 0, x = 80 is column 1 and x = 130
    // is none.
    int32_t left = -s.hscroll;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        left += s.columns[c].width;
        if (x < left) return static_cast<int32_t>(c);
    }
    return -1;
}

LRESULT hit_test(const Window& w, const ListViewState& s, LPARAM lp, bool sub_item) {
    if (!lp) return -1;
    // The caller's record is both question and answer: the point is read first, then flags and row
    // are written into it. The message result repeats the row, -1 for a miss.
    auto& info = *reinterpret_cast<LVHITTESTINFO*>(lp);
    int32_t x = info.pt.x.get(), y = info.pt.y.get();
    int32_t cx, cy;
    lv_client_size(w, cx, cy);
    int32_t row = row_at(w, s, y);
    int32_t column = lv_report(w) ? column_at(s, x) : (x < cx ? 0 : -1);
    UINT flags = 0;
    // The vertical misses are tested before the horizontal ones, so a point outside a corner is
    // reported as above or below. The header counts as above the rows.
    if (y < lv_header_height(w)) flags = LVHT_ABOVE;
    else if (y >= cy) flags = LVHT_BELOW;
    else if (x < 0) flags = LVHT_TOLEFT;
    else if (x >= cx) flags = LVHT_TORIGHT;
    else if (row >= 0 && column >= 0) flags = LVHT_ONITEMLABEL;
    else flags = LVHT_NOWHERE;
    // A point level with a row but outside its cells doesn't count as a hit on that row.
    if (flags != LVHT_ONITEMLABEL) row = -1;
    info.flags.set(flags);
    info.iItem.set(row);
    if (sub_item) info.iSubItem.set(row >= 0 ? column : 0);
    return row;
}

// The rectangle of a row (or of one of its cells) in client coordinates.
// A cell's column: 0, or one of the columns there are.
bool valid_sub_item(const ListViewState& s, int32_t sub_item) {
    // Column 0 is valid even with no columns, since each row has a text of its own; code indexing
    // `columns` must still check that it isn't empty.
    return sub_item == 0 || (sub_item > 0 && sub_item < static_cast<int32_t>(s.columns.size()));
}

bool item_rect(const Window& w, const ListViewState& s, int32_t row, int32_t sub_item, int code, RECT& out) {
    if (!valid_row(s, row) || !valid_sub_item(s, sub_item)) return false;
    // Rows scrolled out of view get a rectangle too. With a 20 pixel header, 16 pixel rows and top
    // 10, row 8 starts at 20 - 32 = -12.
    int32_t top = lv_header_height(w) + (row - s.top) * lv_row_height(w);
    int32_t left = -s.hscroll, right = left + (lv_report(w) ? lv_total_width(s) : 0);
    if (!lv_report(w)) {
        int32_t cx, cy;
        lv_client_size(w, cx, cy);
        right = cx;
    }
    // A cell, or the label of column 0, is narrowed to its own column; the bounds of column 0
    // cover the full row.
    if (sub_item > 0 || code == LVIR_LABEL) {
        for (int32_t c = 0; c < sub_item; ++c) left += s.columns[static_cast<size_t>(c)].width;
        right = left + (s.columns.empty() ? 0 : s.columns[static_cast<size_t>(sub_item)].width);
    }
    // No icons take up space, so an icon's rectangle has zero width at the left edge.
    if (code == LVIR_ICON) right = left;
    out.left.set(left);
    out.top.set(top);
    out.right.set(right);
    out.bottom.set(top + lv_row_height(w));
    return true;
}

// ---- columns --------------------------------------------------------------

void read_column(Column& c, const LVCOLUMNA& d) {
    // Only the fields named in the mask are taken over, so LVM_SETCOLUMNA can change one property
    // and keep the others. Negative widths become 0, which column_at and the total width rely on.
    UINT mask = d.mask.get();
    if (mask & LVCF_FMT) c.fmt = d.fmt.get();
    if (mask & LVCF_WIDTH) c.width = std::max(0, d.cx.get());
    if (mask & LVCF_TEXT) c.text = record_text(d.pszText.get(), kTextLimit);
    if (mask & LVCF_SUBITEM) c.sub_item = d.iSubItem.get();
}

LRESULT get_column(const ListViewState& s, int32_t index, LPARAM lp) {
    if (index < 0 || index >= static_cast<int32_t>(s.columns.size()) || !lp) return 0;
    auto& d = *reinterpret_cast<LVCOLUMNA*>(lp);
    const Column& c = s.columns[static_cast<size_t>(index)];
    UINT mask = d.mask.get();
    if (mask & LVCF_FMT) d.fmt.set(c.fmt);
    if (mask & LVCF_WIDTH) d.cx.set(c.width);
    if (mask & LVCF_SUBITEM) d.iSubItem.set(c.sub_item);
    if ((mask & LVCF_TEXT) && !copy_to_record(d.pszText.get(), d.cchTextMax.get(), c.text)) return 0;
    return 1;
}

int32_t autosize_width(const Window& w, const ListViewState& s, size_t column, bool use_header) {
    const FontModel& font = control_font(w);
    int32_t widest = use_header ? font.text_extent(s.columns[column].text).cx : 0;
    const RowCache& c = s.cache;
    // Only cached rows are measured, not the whole list, which would mean asking the parent for
    // every row. The column test covers a cache filled when there were fewer columns. 12 pixels
    // are added to the widest text, so 80 gives 92.
    if (c.columns > column && c.last >= c.first)
        for (size_t r = 0; r < static_cast<size_t>(c.last - c.first + 1); ++r)
            widest = std::max(widest, font.text_extent(c.texts[r * c.columns + column]).cx);
    return widest + 12;
}

// ---- label editing --------------------------------------------------------

HWND begin_label_edit(Window& w, ListViewState& s, int32_t row) {
    // Only one label can be edited at a time: an edit still open is ended as cancelled, which
    // tells the parent and may destroy the control. The row is therefore checked afterwards.
    if (s.label.edit) s.end_label_edit(w, true);
    if (!valid_row(s, row) || destroyed(w)) return 0;
    ensure_visible(w, s, row);
    DisplayRequest request;
    std::string text;
    uint32_t ignored = 0;
    if (!request.ask(w, row, 0, 0, &text, ignored)) return 0;
    RECT r;
    item_rect(w, s, row, 0, LVIR_LABEL, r);
    // The edit is at least 40 pixels wide, so a narrow or missing first column still leaves room
    // to type.
    HWND edit = create_label_edit(w, r.left.get(), r.top.get(), std::max(r.right.get() - r.left.get(), 40),
                                  lv_row_height(w) + 2, text);
    if (!edit) return 0;
    // Stored before the parent is told, so that LVM_GETEDITCONTROL sent from the
    // LVN_BEGINLABELEDITA handler already returns the edit.
    s.label = {edit, row, false};
    Notification<NMLVDISPINFOA> n;
    LabelText buffer(text);
    n->item.mask.set(LVIF_TEXT);
    n->item.iItem.set(row);
    n->item.pszText.set(buffer.address());
    n->item.cchTextMax.set(buffer.size());
    LRESULT refused = n.send(w, LVN_BEGINLABELEDITA);
    if (destroyed(w)) return 0;
    // The handler may have ended this edit or begun another; the stored handle then differs and
    // must be left alone.
    if (s.label.edit != edit) return 0;  // ended meanwhile
    if (refused) {
        close_label_edit(w, s.label);
        return 0;
    }
    // Shown only once the parent has agreed, so a refused edit never appears.
    show_label_edit(edit);
    return edit;
}

}  // namespace

void ListViewState::end_label_edit(Window& owner, bool cancel) {
    // `ending` stays set while the parent is told, so a second call from inside its handler
    // returns here instead of sending LVN_ENDLABELEDITA twice.
    if (!label.edit || label.ending) return;
    label.ending = true;
    std::string text = label_edit_text(label.edit);
    Notification<NMLVDISPINFOA> n;
    LabelText buffer(text);
    n->item.mask.set(LVIF_TEXT);
    n->item.iItem.set(label.item);
    // A null text tells the parent that the edit was cancelled.
    n->item.pszText.set(cancel ? 0 : buffer.address());
    n->item.cchTextMax.set(cancel ? 0 : buffer.size());
    // The answer isn't used: the list keeps no texts, so the parent stores the new one itself.
    // Marking the cache as stale below has the row asked for again.
    n.send(owner, LVN_ENDLABELEDITA);
    if (destroyed(owner)) return;
    close_label_edit(owner, label);
    cache.fresh = false;
    invalidate(owner);
}

LRESULT listview_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ListViewState& s = state(*w);
    // Read as signed, because several messages pass -1 for "all rows" or "before the first row".
    auto index = static_cast<int32_t>(wp);
    switch (m) {
        case WM_CREATE:
            // Created without WS_VISIBLE and with no size; relayout shows and places it when the
            // view and styles call for a header.
            s.header = win::CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | HDS_BUTTONS, 0, 0, 0, 0, h, 0, 0, nullptr);
            relayout(*w, s);
            return 0;
        case WM_SIZE: case WM_STYLECHANGED: changed(*w, s); return win::DefWindowProcA(h, m, wp, lp);
        case WM_SETFONT:
            // Rows and the header follow the font; the header draws with it too.
            win::DefWindowProcA(h, m, wp, lp);
            if (s.header) send(s.header, WM_SETFONT, wp, 0);
            changed(*w, s);
            return 0;
        case CCM_SETVERSION: {
            if (wp > 6) return -1;
            int32_t previous = s.version;
            s.version = static_cast<int32_t>(wp);
            return previous;
        }
        case CCM_GETVERSION: return s.version;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD previous = s.ex_style;
            // A mask of 0 means that all style bits are replaced; otherwise only the bits in the
            // mask change.
            DWORD mask = wp ? wp : 0xFFFFFFFF;
            s.ex_style = (s.ex_style & ~mask) | (static_cast<DWORD>(lp) & mask);
            invalidate(*w);
            return static_cast<LRESULT>(previous);
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(s.ex_style);
        case LVM_INSERTCOLUMNA: {
            if (!lp || index < 0) return -1;
            // An index past the end appends, and the returned index is where the column really
            // went.
            index = std::min(index, static_cast<int32_t>(s.columns.size()));
            Column c;
            read_column(c, *reinterpret_cast<const LVCOLUMNA*>(lp));
            s.columns.insert(s.columns.begin() + index, c);
            sync_header(*w, s);
            // The number of columns is the row stride of the cache, so the cached texts are
            // dropped along with the layout.
            changed(*w, s);
            return index;
        }
        case LVM_SETCOLUMNA:
            if (index < 0 || index >= static_cast<int32_t>(s.columns.size()) || !lp) return 0;
            read_column(s.columns[static_cast<size_t>(index)], *reinterpret_cast<const LVCOLUMNA*>(lp));
            sync_header(*w, s);
            invalidate(*w);
            return 1;
        case LVM_GETCOLUMNA: return get_column(s, index, lp);
        case LVM_DELETECOLUMN:
            if (index < 0 || index >= static_cast<int32_t>(s.columns.size())) return 0;
            s.columns.erase(s.columns.begin() + index);
            sync_header(*w, s);
            changed(*w, s);
            return 1;
        case LVM_GETCOLUMNWIDTH:
            // Outside the report view any index gives the width of the first column.
            if (!lv_report(*w)) return s.columns.empty() ? 0 : s.columns[0].width;
            return index >= 0 && index < static_cast<int32_t>(s.columns.size()) ? s.columns[static_cast<size_t>(index)].width : 0;
        case LVM_SETCOLUMNWIDTH: {
            if (index < 0 || index >= static_cast<int32_t>(s.columns.size())) return 0;
            auto width = static_cast<int32_t>(lp);
            // The two automatic widths are negative constants, so they must be recognised before
            // the clamp below would turn them into 0.
            if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
                width = autosize_width(*w, s, static_cast<size_t>(index), width == LVSCW_AUTOSIZE_USEHEADER);
            s.columns[static_cast<size_t>(index)].width = std::max(0, width);
            sync_header(*w, s);
            invalidate(*w);
            return 1;
        }
        case LVM_GETHEADER: return static_cast<LRESULT>(s.header);
        // The cached states were asked for with the old mask, so they are dropped.
        case LVM_SETCALLBACKMASK: s.callback_mask = wp; changed(*w, s); return 1;
        case LVM_GETCALLBACKMASK: return static_cast<LRESULT>(s.callback_mask);
        case LVM_SETITEMCOUNT: {
            if (index < 0 || index > kListViewMaxCount) return 0;
            s.count = index;
            if (s.count == 0) s.selected.clear();
            else s.selected.remove(s.count, kListViewMaxCount);
            if (s.focus >= s.count) s.focus = -1;
            if (s.mark >= s.count) s.mark = -1;
            if (!(lp & LVSICF_NOSCROLL)) relayout(*w, s);
            changed(*w, s);
            return 1;
        }
        case LVM_GETITEMCOUNT: return s.count;
        case LVM_DELETEALLITEMS:
            // The edit is cancelled and the parent told while the rows still exist; the count goes
            // to 0 only if the control is still there.
            if (s.label.edit) s.end_label_edit(*w, true);
            notify_list(*w, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0);
            if (destroyed(*w)) return 0;
            s.count = 0;
            s.selected.clear();
            s.focus = s.mark = -1;
            s.top = 0;
            changed(*w, s);
            return 1;
        case LVM_SETITEMSTATE: {
            if (!lp) return 0;
            const auto& item = *reinterpret_cast<const LVITEMA*>(lp);
            if (index == -1) return set_all_state(*w, s, item.state.get(), item.stateMask.get()) ? 1 : 0;
            if (!valid_row(s, index)) return 0;
            return set_row_state(*w, s, index, item.state.get(), item.stateMask.get()) ? 1 : 0;
        }
        case LVM_GETITEMSTATE: {
            uint32_t state = 0;
            if (!valid_row(s, index) || !asked_state(*w, s, index, static_cast<uint32_t>(lp), state)) return 0;
            return static_cast<LRESULT>(state);
        }
        case LVM_GETITEMA: {
            if (!lp) return 0;
            auto& item = *reinterpret_cast<LVITEMA*>(lp);
            int32_t row = item.iItem.get();
            if (!valid_row(s, row) || !valid_sub_item(s, item.iSubItem.get())) return 0;
            uint32_t mask = item.mask.get();
            // The text is asked for anew instead of being taken from the cache, so the caller gets
            // the parent's current answer even for rows not shown.
            if (mask & LVIF_TEXT) {
                DisplayRequest request;
                std::string text;
                uint32_t ignored = 0;
                if (!request.ask(*w, row, item.iSubItem.get(), 0, &text, ignored)) return 0;
                if (!copy_to_record(item.pszText.get(), item.cchTextMax.get(), text)) return 0;
            }
            if (mask & LVIF_STATE) {
                uint32_t state = 0;
                if (!asked_state(*w, s, row, item.stateMask.get(), state)) return 0;
                item.state.set(state);
            }
            return 1;
        }
        case LVM_GETNEXTITEM: {
            auto flags = static_cast<UINT>(lp);
            // The search begins after this row, so -1 starts at row 0 and feeding each answer back
            // in walks through the list.
            int32_t start = index;
            if (flags & LVNI_ABOVE) return valid_row(s, start - 1) ? start - 1 : -1;
            if (flags & LVNI_BELOW) return valid_row(s, start + 1) ? start + 1 : -1;
            if (flags & LVNI_FOCUSED) {
                // The focused row is found only if it lies after the start, so a loop over it ends
                // after one answer.
                if (s.focus <= start || !valid_row(s, s.focus)) return -1;
                return (flags & LVNI_SELECTED) && !s.selected.contains(s.focus) ? -1 : s.focus;
            }
            if (flags & LVNI_SELECTED) {
                // With 3-5 selected, -1 gives 3, 3 gives 4 and 5 gives -1.
                int32_t next = s.selected.first_from(std::max(0, start + 1));
                return valid_row(s, next) ? next : -1;
            }
            return valid_row(s, start + 1) ? start + 1 : -1;
        }
        case LVM_GETSELECTEDCOUNT: return static_cast<LRESULT>(s.selected.size());
        case LVM_GETSELECTIONMARK: return s.mark;
        case LVM_SETSELECTIONMARK: {
            int32_t previous = s.mark;
            s.mark = valid_row(s, static_cast<int32_t>(lp)) ? static_cast<int32_t>(lp) : -1;
            return previous;
        }
        case LVM_GETCOUNTPERPAGE: return lv_per_page(*w);
        case LVM_GETTOPINDEX: return s.count > 0 ? s.top : 0;
        case LVM_GETITEMPOSITION: {
            RECT r;
            if (!lp || !item_rect(*w, s, index, 0, LVIR_BOUNDS, r)) return 0;
            auto& p = *reinterpret_cast<POINT*>(lp);
            p.x.set(r.left.get());
            p.y.set(r.top.get());
            return 1;
        }
        case LVM_GETITEMRECT: {
            if (!lp) return 0;
            auto& r = *reinterpret_cast<RECT*>(lp);
            // On entry the rectangle's left field holds the part wanted. It is passed by value, so
            // it has been read before item_rect writes the result over it.
            return item_rect(*w, s, index, 0, r.left.get(), r) ? 1 : 0;
        }
        case LVM_GETSUBITEMRECT: {
            if (!lp) return 0;
            auto& r = *reinterpret_cast<RECT*>(lp);
            // Here the top field carries the column and the left field the part, both read before
            // being overwritten.
            return item_rect(*w, s, index, r.top.get(), r.left.get(), r) ? 1 : 0;
        }
        case LVM_HITTEST: return hit_test(*w, s, lp, false);
        case LVM_SUBITEMHITTEST: return hit_test(*w, s, lp, true);
        case LVM_ENSUREVISIBLE: return ensure_visible(*w, s, index) ? 1 : 0;
        case LVM_SCROLL: {
            auto dy = static_cast<int32_t>(lp);
            // The distance is in pixels and is rounded to the nearest row, away from zero at the
            // half. With 16 pixel rows, 24 gives (24 + 8) / 16 = 2, -24 gives -2 and 7 gives 0.
            int32_t rows = (dy + (dy >= 0 ? 1 : -1) * lv_row_height(*w) / 2) / lv_row_height(*w);
            s.hscroll += static_cast<int32_t>(wp);
            scroll_to(*w, s, s.top + rows);
            // scroll_to repaints only when the top row changes, so a purely horizontal move needs
            // this.
            invalidate(*w);
            return 1;
        }
        case LVM_REDRAWITEMS: case LVM_UPDATE:
            // The owner's items changed: the rows shown are hinted again at
            // the next paint, even the range hinted last.
            s.cache.fresh = false;
            s.cache.last = s.cache.first - 1;
            s.hint_from = s.hint_to = -1;
            invalidate(*w);
            return 1;
        case LVM_GETEDITCONTROL: return static_cast<LRESULT>(s.label.edit);
        case LVM_EDITLABELA: return static_cast<LRESULT>(begin_label_edit(*w, s, index));
        case LVM_SETBKCOLOR: s.bk_color = static_cast<paint::Color>(lp); invalidate(*w); return 1;
        case LVM_GETBKCOLOR: return static_cast<LRESULT>(s.bk_color);
        case LVM_SETTEXTCOLOR: s.text_color = static_cast<paint::Color>(lp); invalidate(*w); return 1;
        case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(s.text_color);
        case LVM_SETTEXTBKCOLOR: s.text_bk_color = static_cast<paint::Color>(lp); invalidate(*w); return 1;
        case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(s.text_bk_color);
        case WM_SETREDRAW:
            // While redrawing is off, scroll_to moves the top row without asking for the new rows.
            s.redraw = wp != 0;
            if (s.redraw) invalidate(*w);
            return 0;
        case WM_VSCROLL: {
            int32_t per = std::max(1, lv_per_page(*w));
            int32_t top = s.top;
            switch (wp & 0xFFFF) {
                case SB_LINEUP: top -= 1; break;
                case SB_LINEDOWN: top += 1; break;
                case SB_PAGEUP: top -= per; break;
                case SB_PAGEDOWN: top += per; break;
                case SB_TOP: top = 0; break;
                // Past the last possible top row on purpose; relayout clamps it, as it does a line
                // or page step beyond either end.
                case SB_BOTTOM: top = s.count; break;
                case SB_THUMBTRACK: case SB_THUMBPOSITION: top = static_cast<int32_t>(wp >> 16); break;
                default: return 0;
            }
            scroll_to(*w, s, top);
            return 0;
        }
        case 0x020A: {  // WM_MOUSEWHEEL: three rows a notch
            // The high word is signed: a notch away from the user is 120 and moves 120 * 3 / 120 =
            // 3 rows up, -120 moves 3 down.
            const int32_t delta = static_cast<int16_t>((wp >> 16) & 0xFFFF);
            scroll_to(*w, s, s.top - delta * 3 / 120);
            return 0;
        }
        case WM_HSCROLL: {
            int32_t cx, cy;
            lv_client_size(*w, cx, cy);
            switch (wp & 0xFFFF) {
                case SB_LINEUP: s.hscroll -= 8; break;
                case SB_LINEDOWN: s.hscroll += 8; break;
                case SB_PAGEUP: s.hscroll -= cx; break;
                case SB_PAGEDOWN: s.hscroll += cx; break;
                case SB_THUMBTRACK: case SB_THUMBPOSITION: s.hscroll = static_cast<int32_t>(wp >> 16); break;
                default: return 0;
            }
            // Clamps the new offset and moves the header along with the cells.
            relayout(*w, s);
            invalidate(*w);
            return 0;
        }
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN: key_down(*w, s, wp); return 0;
        case WM_CHAR: {
            // Control characters such as Enter, Escape and Backspace don't take part in the
            // search.
            if (wp < 0x20) return 0;
            // A space selects (WM_KEYDOWN); it searches only inside a word typed ahead.
            if (wp == ' ' && (s.typed.empty() || win::GetTickCount() - s.typed_at > kTypeAheadPause)) return 0;
            // Letters typed within a second of each other are one search
            // for the row beginning with them all, from the focused row on;
            // one letter, or the same letter again, goes on to the next row
            // beginning with it.
            const DWORD now = win::GetTickCount();
            // The unsigned subtraction stays right when the tick count wraps around.
            if (s.typed.empty() || now - s.typed_at > kTypeAheadPause) s.typed.clear();
            s.typed_at = now;
            s.typed += static_cast<char>(wp);
            // Typing "s" twice gives "ss", which counts as one letter: it searches "s" from the
            // row after the focus, stepping through the matches. "sa" is searched from the focused
            // row itself, which may still match.
            const bool one_letter = s.typed.find_first_not_of(s.typed[0]) == std::string::npos;
            const std::string search = one_letter ? s.typed.substr(0, 1) : s.typed;
            LowRecord text(static_cast<uint32_t>(search.size() + 1));
            std::memcpy(text.get(), search.c_str(), search.size() + 1);
            Notification<NMLVFINDITEMA> n;
            const int32_t start = one_letter ? s.focus + 1 : s.focus;
            // From the last row, or with no focus, the search starts at row 0.
            n->iStart.set(valid_row(s, start) ? start : 0);
            n->lvfi.flags.set(LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP);
            n->lvfi.psz.set(text.address());
            // The parent holds the texts, so it does the search; any answer that is no valid row
            // leaves focus and selection alone.
            auto found = static_cast<int32_t>(n.send(*w, LVN_ODFINDITEMA));
            if (destroyed(*w) || !valid_row(s, found)) return 0;
            ensure_visible(*w, s, found);
            user_select(*w, s, found, false, false);
            return 0;
        }
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: {
            win::SetFocus(h);
            if (destroyed(*w)) return 0;
            // The coordinates are signed 16-bit halves; read as unsigned, a point left of or above
            // the window would become a large positive one.
            int32_t x = static_cast<int16_t>(lp & 0xFFFF), y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
            int32_t row = row_at(*w, s, y);
            int32_t column = lv_report(*w) ? column_at(s, x) : 0;
            // Right of the last column a click hits the row only with full row selection;
            // otherwise it counts as a click on empty space and deselects.
            if (row >= 0 && column < 0 && !(s.ex_style & LVS_EX_FULLROWSELECT)) row = -1;
            // A plain click on the row that already has the focus and the
            // selection is the one that edits its label; Shift or Ctrl with
            // the click only change the selection.
            bool again = m == WM_LBUTTONDOWN && row >= 0 && row == s.focus && s.selected.contains(row) &&
                         !key_held(VK_SHIFT) && !key_held(VK_CONTROL);
            if (m == WM_LBUTTONDOWN) {
                s.drag_row = row;
                s.drag_x = x;
                s.drag_y = y;
            }
            if (row >= 0) {
                // A right click inside the selection leaves it as it is, so the parent can act on
                // all the selected rows.
                if (!(m == WM_RBUTTONDOWN && s.selected.contains(row)))
                    user_select(*w, s, row, key_held(VK_SHIFT), key_held(VK_CONTROL));
            } else if (!key_held(VK_CONTROL) && !s.selected.empty()) {
                set_all_state(*w, s, 0, LVIS_SELECTED);
            }
            if (destroyed(*w)) return 0;
            // Sent after the selection has changed, so the handler finds the clicked row selected.
            // A click on empty space is told too, with row -1 and column 0.
            notify_click(*w, m == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK, row, std::max(column, 0), x, y);
            if (destroyed(*w)) return 0;
            // A click on the focused, selected row edits its label once the
            // double-click time has passed without a second click.
            if (again && column == 0 && (w->style & LVS_EDITLABELS))
                s.edit_timer = win::SetTimer(h, kEditTimerId, 500, 0);
            return 0;
        }
        case WM_MOUSEMOVE: {
            // The left button held on a row and moved further than the drag
            // distance: the parent may start dragging it.
            int32_t x = static_cast<int16_t>(lp & 0xFFFF), y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
            // Moving past the distance along one axis is enough: 5 pixels sideways begin a drag, 4
            // sideways and 4 down do not.
            if (s.drag_row < 0 || !(wp & kLeftButtonDown) || (std::abs(x - s.drag_x) <= kDragDistance &&
                                                            std::abs(y - s.drag_y) <= kDragDistance))
                return win::DefWindowProcA(h, m, wp, lp);
            int32_t row = s.drag_row;
            // Cleared before the parent is told, so one press gives at most one LVN_BEGINDRAG. The
            // label edit waiting on the timer is dropped, as the click has become a drag.
            s.drag_row = -1;
            if (s.edit_timer) win::KillTimer(h, kEditTimerId);
            s.edit_timer = 0;
            // Reports the point where the button went down, not where the mouse is now.
            notify_list(*w, LVN_BEGINDRAG, row, 0, 0, 0, 0, s.drag_x, s.drag_y);
            return 0;
        }
        case WM_LBUTTONUP: s.drag_row = -1; return win::DefWindowProcA(h, m, wp, lp);
        case WM_TIMER:
            if (wp != kEditTimerId) return win::DefWindowProcA(h, m, wp, lp);
            // Stopped at once, so the repeating timer fires a single time for each click.
            win::KillTimer(h, kEditTimerId);
            // A zero here means that a drag or double click cancelled the edit while this message
            // was already on its way.
            if (s.edit_timer) begin_label_edit(*w, s, s.focus);
            s.edit_timer = 0;
            return 0;
        case WM_LBUTTONDBLCLK: {
            // The second click came in time, so the pending label edit is given up in favour of
            // activation.
            if (s.edit_timer) win::KillTimer(h, kEditTimerId);
            s.edit_timer = 0;
            int32_t x = static_cast<int16_t>(lp & 0xFFFF), y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
            int32_t row = row_at(*w, s, y);
            notify_click(*w, NM_DBLCLK, row, std::max(lv_report(*w) ? column_at(s, x) : 0, 0), x, y);
            if (!destroyed(*w) && row >= 0) notify_click(*w, LVN_ITEMACTIVATE, row, 0, x, y);
            return 0;
        }
        case WM_NOTIFY: {
            // From the header child: a click on a column, a width dragged.
            const auto* head = reinterpret_cast<const NMHEADERA*>(lp);
            // Only the control's own header is listened to; notifications from other children are
            // ignored.
            if (!head || head->hdr.hwndFrom.get() != s.header) return 0;
            int32_t column = head->iItem.get();
            if (head->hdr.code.get() == HDN_ITEMCLICKA && !(w->style & LVS_NOSORTHEADER)) {
                notify_list(*w, LVN_COLUMNCLICK, -1, column, 0, 0, 0);
            } else if (head->hdr.code.get() == HDN_ITEMCHANGEDA && column >= 0 &&
                       column < static_cast<int32_t>(s.columns.size()) && head->pitem.get()) {
                const auto& item = *reinterpret_cast<const HDITEMA*>(static_cast<uintptr_t>(head->pitem.get()));
                // The width comes from the header, which already shows it, so the layout is redone
                // without sending the columns back through sync_header.
                if (item.mask.get() & HDI_WIDTH) s.columns[static_cast<size_t>(column)].width = std::max(0, item.cxy.get());
                relayout(*w, s);
                invalidate(*w);
            }
            return 0;
        }
        case WM_SETFOCUS: case WM_KILLFOCUS: {
            invalidate(*w);
            Notification<NMHDR> n;
            n.send(*w, m == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        }
        case WM_DESTROY:
            // The timer and the label record are cleared before the default handling, so a late
            // timer message or end_label_edit call finds nothing to do.
            if (s.edit_timer) win::KillTimer(h, kEditTimerId);
            s.edit_timer = 0;
            s.label = LabelEdit{};
            return win::DefWindowProcA(h, m, wp, lp);
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
