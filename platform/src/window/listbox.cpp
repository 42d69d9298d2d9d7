// The ListBox class and the list core it shares with the combo box: items
// with data, single and multiple selection, LBN_* notifications, keys and
// clicks by item.
#include <algorithm>
#include <cstring>

#include "control_support.h"
#include "qvplat/locale.h"
#include "qvplat/utf8.h"

namespace qvplat::wnd {

namespace {

// Letters beyond ASCII compare in either case as a to z do, by the
// platform's one case mapping.
bool starts_with_nocase(const std::string& text, const char* prefix, bool exact) {
    size_t n = std::strlen(prefix);
    if (exact ? text.size() != n : text.size() < n) return false;
    if (n == 0) return true;
    std::string head = text.substr(0, n), wanted(prefix, n);
    win::CharUpperBuffA(head.data(), static_cast<DWORD>(n));
    win::CharUpperBuffA(wanted.data(), static_cast<DWORD>(n));
    return head == wanted;
}

bool less_nocase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

LRESULT ListCore::add(const std::string& text, bool sorted) {
    if (items.size() >= 0x7FFFFFF) return LB_ERRSPACE;
    auto at = items.end();
    if (sorted) at = std::upper_bound(items.begin(), items.end(), text, [](const std::string& t, const ListItem& item) {
        return less_nocase(t, item.text);
    });
    auto index = static_cast<int32_t>(at - items.begin());
    items.insert(at, ListItem{text, 0, false});
    if (current >= index) ++current;
    return index;
}

LRESULT ListCore::insert(int32_t index, const std::string& text) {
    if (index == -1) index = static_cast<int32_t>(items.size());
    if (index < 0 || index > static_cast<int32_t>(items.size())) return LB_ERR;
    items.insert(items.begin() + index, ListItem{text, 0, false});
    if (current >= index) ++current;
    return index;
}

LRESULT ListCore::remove(int32_t index) {
    if (!valid(index)) return LB_ERR;
    items.erase(items.begin() + index);
    if (current == index) current = -1;
    else if (current > index) --current;
    return static_cast<LRESULT>(items.size());
}

LRESULT ListCore::find(int32_t start, const char* text, bool exact) const {
    auto n = static_cast<int32_t>(items.size());
    if (!text || n == 0) return LB_ERR;
    for (int32_t k = 1; k <= n; ++k) {
        int32_t i = ((start < -1 ? -1 : start) + k) % n;
        if (i < 0) i += n;
        if (starts_with_nocase(items[static_cast<size_t>(i)].text, text, exact)) return i;
    }
    return LB_ERR;
}

int32_t ListCore::next_starting(int32_t from, char32_t letter) const {
    const std::string wanted = utf8::encode(letter);
    const LRESULT found = find(from, wanted.c_str(), false);
    return found >= 0 ? static_cast<int32_t>(found) : -1;
}

namespace {

struct ListBoxState final : ControlState {
    ListCore list;
    bool vscroll = false;  // made with WS_VSCROLL: the bar shows while the items overflow
    int32_t anchor = 0;    // an extended selection's fixed end: Shift selects from it
};

bool multiple(const Window& w) { return w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool extended(const Window& w) { return (w.style & LBS_EXTENDEDSEL) && !(w.style & LBS_MULTIPLESEL); }

int32_t item_height(const Window& w) { return std::max<int32_t>(control_font(w).metrics().height, 1); }

// Whole rows the client area shows (at least one).
int32_t rows_shown(const Window& w) {
    RECT r{};
    win::GetClientRect(w.handle, &r);
    return std::max<int32_t>(r.bottom.get() / item_height(w), 1);
}

// The highest first row: the last page shows the last item at the bottom.
int32_t last_top(const Window& w, const ListCore& l) {
    return std::max<int32_t>(static_cast<int32_t>(l.items.size()) - rows_shown(w), 0);
}

// The first row kept in range, and the scroll bar telling it: shown while
// the items overflow the client area, hidden when they all fit.
void sync_scroll(Window& w, ListBoxState& s) {
    const HWND h = w.handle;
    const int32_t last = last_top(w, s.list);
    s.list.top = std::clamp(s.list.top, 0, last);
    if (!s.vscroll) return;
    win::SetScrollRange(h, SB_VERT, 0, last, 0);
    // Showing or hiding the bar resizes the client area (WM_SIZE may reach
    // the parent, which may resize the list): the rows are counted again.
    if (auto again = peek_window(h)) {
        const int32_t settled = last_top(*again, s.list);
        if (settled != last) win::SetScrollRange(h, SB_VERT, 0, settled, 0);
        s.list.top = std::clamp(s.list.top, 0, settled);
        win::SetScrollPos(h, SB_VERT, s.list.top, 0);
    }
}

void set_top(Window& w, ListBoxState& s, int32_t top) {
    const int32_t before = s.list.top;
    s.list.top = top;
    sync_scroll(w, s);
    if (s.list.top != before) invalidate(w);
}

// Scrolls so that item `index` shows whole.
void keep_in_view(Window& w, ListBoxState& s, int32_t index) {
    if (!s.list.valid(index)) return;
    const int32_t rows = rows_shown(w);
    if (index < s.list.top) set_top(w, s, index);
    else if (index >= s.list.top + rows) set_top(w, s, index - rows + 1);
}

// WM_VSCROLL: lines, pages (a page is the rows shown less one), the box
// dragged or dropped, the ends.
void scroll_by_bar(Window& w, ListBoxState& s, WPARAM wp) {
    const int32_t rows = rows_shown(w), top = s.list.top;
    const int32_t page = std::max(rows - 1, 1);
    switch (wp & 0xFFFF) {
        case SB_LINEUP: set_top(w, s, top - 1); break;
        case SB_LINEDOWN: set_top(w, s, top + 1); break;
        case SB_PAGEUP: set_top(w, s, top - page); break;
        case SB_PAGEDOWN: set_top(w, s, top + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: set_top(w, s, static_cast<int32_t>((wp >> 16) & 0xFFFF)); break;
        case SB_TOP: set_top(w, s, 0); break;
        case SB_BOTTOM: set_top(w, s, last_top(w, s.list)); break;
        default: break;
    }
}

// The wheel: three rows a notch (the system's default), up for a turn away.
void scroll_by_wheel(Window& w, ListBoxState& s, WPARAM wp) {
    const int32_t delta = static_cast<int16_t>((wp >> 16) & 0xFFFF);
    set_top(w, s, s.list.top - delta * 3 / 120);
}

void select_single(Window& w, ListCore& l, int32_t index, bool notify) {
    if (l.current == index) return;
    l.current = index;
    if (l.valid(index)) l.caret = index;
    invalidate(w);
    if (notify && (w.style & LBS_NOTIFY)) notify_parent(w, LBN_SELCHANGE);
}

// The selection a user makes by click or key.
void user_selects(Window& w, ListCore& l, int32_t index) {
    if (!l.valid(index)) return;
    if (multiple(w)) {
        ListItem& item = l.items[static_cast<size_t>(index)];
        // An extended-selection list takes a plain click or key as its one
        // selection; with Ctrl held it toggles, as a multiple-selection list does.
        if ((w.style & LBS_EXTENDEDSEL) && !(w.style & LBS_MULTIPLESEL) && !(win::GetKeyState(VK_CONTROL) & 0x80)) {
            for (ListItem& other : l.items) other.selected = false;
            item.selected = true;
        } else {
            item.selected = !item.selected;
        }
        l.caret = index;
        l.current = index;
        invalidate(w);
        if (w.style & LBS_NOTIFY) notify_parent(w, LBN_SELCHANGE);
    } else {
        select_single(w, l, index, true);
    }
}

// An extended-selection list's choice of `index` by a click or a key, as
// on the desktop: with Shift the items from the anchor to it, and them
// alone unless Ctrl is held too; with Ctrl alone the item toggled; plain,
// the item alone. All but Shift move the anchor to the item. `move_only`:
// Ctrl with an arrow key moves the focus rectangle and selects nothing.
void extended_selects(Window& w, ListBoxState& s, int32_t index, bool shift, bool control, bool move_only = false) {
    ListCore& l = s.list;
    if (!l.valid(index)) return;
    l.caret = index;
    l.current = index;
    if (move_only) {
        invalidate(w);
        return;
    }
    if (shift) {
        const int32_t anchor = l.valid(s.anchor) ? s.anchor : index;
        const int32_t low = std::min(anchor, index), high = std::max(anchor, index);
        for (int32_t i = 0; i < static_cast<int32_t>(l.items.size()); ++i) {
            ListItem& item = l.items[static_cast<size_t>(i)];
            if (i >= low && i <= high) item.selected = true;
            else if (!control) item.selected = false;
        }
    } else if (control) {
        ListItem& item = l.items[static_cast<size_t>(index)];
        item.selected = !item.selected;
        s.anchor = index;
    } else {
        for (ListItem& other : l.items) other.selected = false;
        l.items[static_cast<size_t>(index)].selected = true;
        s.anchor = index;
    }
    invalidate(w);
    if (w.style & LBS_NOTIFY) notify_parent(w, LBN_SELCHANGE);
}

bool held(int vk) { return (win::GetKeyState(vk) & 0x80) != 0; }

LRESULT copy_item(const ListCore& l, int32_t index, LPARAM buffer) {
    if (!l.valid(index)) return LB_ERR;
    const std::string& text = l.items[static_cast<size_t>(index)].text;
    if (buffer) {
        std::memcpy(reinterpret_cast<char*>(buffer), text.data(), text.size());
        reinterpret_cast<char*>(buffer)[text.size()] = '\0';
    }
    return static_cast<LRESULT>(text.size());
}

}  // namespace

// List messages common to both kinds; `base` maps a combo box's CB_ number.
LRESULT list_message(Window& w, ListCore& l, UINT m, WPARAM wp, LPARAM lp, bool sorted) {
    auto index = static_cast<int32_t>(wp);
    const char* text = reinterpret_cast<const char*>(lp);
    switch (m) {
        case LB_ADDSTRING: invalidate(w); return l.add(text ? text : "", sorted);
        case LB_INSERTSTRING: invalidate(w); return l.insert(index, text ? text : "");
        case LB_DELETESTRING: invalidate(w); return l.remove(index);
        case LB_RESETCONTENT: l.items.clear(); l.current = -1; l.top = 0; invalidate(w); return 0;
        case LB_DIR: {
            // The folder's names added as LB_ADDSTRING adds them; the index
            // of the last one, LB_ERR when the folder is missing or nothing
            // in it matches.
            FolderListing listing;
            if (!folder_listing(text ? text : "", static_cast<UINT>(wp), listing)) return LB_ERR;
            LRESULT last = LB_ERR;
            for (const std::string& name : listing.names) {
                last = l.add(name, sorted);
                if (last < 0) break;
            }
            invalidate(w);
            return last;
        }
        case LB_GETCOUNT: return static_cast<LRESULT>(l.items.size());
        case LB_GETCURSEL: return l.current;
        case LB_GETTEXT: return copy_item(l, index, lp);
        case LB_GETTEXTLEN: return l.valid(index) ? static_cast<LRESULT>(l.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
        case LB_GETITEMDATA: return l.valid(index) ? l.items[static_cast<size_t>(index)].data : LB_ERR;
        case LB_SETITEMDATA:
            if (!l.valid(index)) return LB_ERR;
            l.items[static_cast<size_t>(index)].data = static_cast<int32_t>(lp);
            return 0;
        case LB_FINDSTRING: return l.find(index, text, false);
        case LB_FINDSTRINGEXACT: return l.find(index, text, true);
        case LB_GETTOPINDEX: return l.top;
        case LB_SETTOPINDEX:
            if (!l.valid(index) && index != 0) return LB_ERR;
            l.top = index;
            invalidate(w);
            return 0;
        case LB_INITSTORAGE:
            l.items.reserve(l.items.size() + std::min<WPARAM>(wp, 100000));
            return static_cast<LRESULT>(l.items.capacity());
        case LB_GETITEMHEIGHT: return item_height(w);
        case LB_SETITEMHEIGHT: return 0;
        default: return LB_ERR;
    }
}

LRESULT listbox_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ListBoxState& s = state_of<ListBoxState>(*w);
    ListCore& l = s.list;
    auto index = static_cast<int32_t>(wp);
    switch (m) {
        case WM_CREATE:
            s.vscroll = (w->style & WS_VSCROLL) != 0;
            sync_scroll(*w, s);
            return 0;
        case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING: case LB_RESETCONTENT: case LB_SETTOPINDEX:
        case LB_DIR: {
            // The items or the first row changed: the scroll bar follows.
            LRESULT r = list_message(*w, l, m, wp, lp, w->style & LBS_SORT);
            if ((w = peek_window(h))) sync_scroll(*w, s);
            return r;
        }
        case LB_GETCOUNT:
        case LB_GETTEXT: case LB_GETTEXTLEN: case LB_GETITEMDATA: case LB_SETITEMDATA: case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: case LB_GETTOPINDEX: case LB_INITSTORAGE:
        case LB_GETITEMHEIGHT: case LB_SETITEMHEIGHT:
            return list_message(*w, l, m, wp, lp, w->style & LBS_SORT);
        case LB_GETCURSEL: return multiple(*w) ? l.caret : l.current;
        case LB_SETCURSEL:
            if (multiple(*w)) return LB_ERR;
            select_single(*w, l, l.valid(index) ? index : -1, false);
            keep_in_view(*w, s, index);
            return l.valid(index) ? index : LB_ERR;
        case LB_SELECTSTRING: {
            LRESULT found = l.find(index, reinterpret_cast<const char*>(lp), false);
            if (found >= 0 && !multiple(*w)) {
                select_single(*w, l, static_cast<int32_t>(found), false);
                keep_in_view(*w, s, static_cast<int32_t>(found));
            }
            return found;
        }
        case LB_SETSEL: {
            if (!multiple(*w)) return LB_ERR;
            auto target = static_cast<int32_t>(lp);
            if (target == -1) {
                for (ListItem& item : l.items) item.selected = wp != 0;
            } else {
                if (!l.valid(target)) return LB_ERR;
                l.items[static_cast<size_t>(target)].selected = wp != 0;
                // Selecting moves the focus rectangle (and an extended
                // selection's anchor) to the item; taking an item out of the
                // selection leaves them where they are.
                if (wp) l.caret = s.anchor = target;
            }
            invalidate(*w);
            return 0;
        }
        case LB_GETSEL:
            if (!l.valid(index)) return LB_ERR;
            return multiple(*w) ? (l.items[static_cast<size_t>(index)].selected ? 1 : 0) : (l.current == index ? 1 : 0);
        case LB_GETSELCOUNT:
            if (!multiple(*w)) return LB_ERR;
            return static_cast<LRESULT>(std::count_if(l.items.begin(), l.items.end(), [](const ListItem& i) { return i.selected; }));
        case LB_GETSELITEMS: {
            if (!multiple(*w)) return LB_ERR;
            auto* out = reinterpret_cast<int32_t*>(lp);
            int32_t n = 0;
            for (size_t i = 0; i < l.items.size() && n < index; ++i)
                if (l.items[i].selected) out[n++] = static_cast<int32_t>(i);
            return n;
        }
        case LB_SETCARETINDEX:
            if (!l.valid(index)) return LB_ERR;
            l.caret = index;
            keep_in_view(*w, s, index);
            return 0;
        case LB_GETCARETINDEX: return l.caret;
        case LB_ITEMFROMPOINT: {
            int32_t at = l.top + static_cast<int16_t>((lp >> 16) & 0xFFFF) / item_height(*w);
            return l.valid(at) ? at : (0x10000 | static_cast<int32_t>(l.items.size()));
        }
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN: {
            win::SetFocus(h);
            if (!(w = peek_window(h))) return 0;
            int32_t at = l.top + static_cast<int16_t>((lp >> 16) & 0xFFFF) / item_height(*w);
            if (extended(*w)) extended_selects(*w, s, at, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0);
            else user_selects(*w, l, at);
            return 0;
        }
        case WM_VSCROLL: scroll_by_bar(*w, s, wp); return 0;
        case 0x020A /* WM_MOUSEWHEEL */: scroll_by_wheel(*w, s, wp); return 0;
        case WM_SIZE: sync_scroll(*w, s); return win::DefWindowProcA(h, m, wp, lp);
        case WM_LBUTTONDBLCLK:
            if (w->style & LBS_NOTIFY) notify_parent(*w, LBN_DBLCLK);
            return 0;
        case WM_KEYDOWN: {
            int32_t n = static_cast<int32_t>(l.items.size());
            int32_t from = multiple(*w) ? l.caret : l.current;
            int32_t to = from;
            switch (wp) {
                case VK_UP: to = from - 1; break;
                case VK_DOWN: to = from + 1; break;
                case VK_HOME: to = 0; break;
                case VK_END: to = n - 1; break;
                case VK_PRIOR: to = from - std::max(rows_shown(*w) - 1, 1); break;
                case VK_NEXT: to = from + std::max(rows_shown(*w) - 1, 1); break;
                case VK_SPACE:
                    if (extended(*w)) extended_selects(*w, s, from, held(VK_SHIFT), held(VK_CONTROL));
                    else if (multiple(*w)) user_selects(*w, l, from);
                    return 0;
                default: return 0;
            }
            to = std::clamp(to, 0, n - 1);
            // An extended list's arrow keys select where they go (from the
            // anchor with Shift); Ctrl alone only moves the focus rectangle.
            if (n > 0 && extended(*w) && (to != from || !l.items[static_cast<size_t>(to)].selected)) {
                keep_in_view(*w, s, to);
                if ((w = peek_window(h)))
                    extended_selects(*w, s, to, held(VK_SHIFT), held(VK_CONTROL), held(VK_CONTROL) && !held(VK_SHIFT));
                return 0;
            }
            if (n > 0 && to != from) {
                // The item the keys reach is scrolled into view first, so
                // that the parent, told of the change, sees it shown.
                keep_in_view(*w, s, to);
                if (multiple(*w)) {
                    l.caret = to;
                    invalidate(*w);
                } else {
                    user_selects(*w, l, to);
                }
            }
            return 0;
        }
        case WM_CHAR: {
            // A letter goes to the next item starting with it.
            const auto letter = static_cast<char32_t>(wp);
            if (letter <= ' ') return 0;
            const int32_t to = l.next_starting(multiple(*w) ? l.caret : l.current, letter);
            if (to < 0) return 0;
            keep_in_view(*w, s, to);
            if (multiple(*w)) {
                l.caret = to;
                invalidate(*w);
            } else {
                user_selects(*w, l, to);
            }
            return 0;
        }
        case WM_SETFOCUS: invalidate(*w); notify_parent(*w, LBN_SETFOCUS); return 0;
        case WM_KILLFOCUS: invalidate(*w); notify_parent(*w, LBN_KILLFOCUS); return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

bool choose_in_listbox(Window& w, int32_t index) {
    ListCore& l = state_of<ListBoxState>(w).list;
    if (!l.valid(index)) return false;
    win::SetFocus(w.handle);
    user_selects(w, l, index);
    return true;
}

const ListCore* listbox_list(Window& w) { return &state_of<ListBoxState>(w).list; }

void set_listbox_items(Window& w, const std::vector<ListItem>& items, int32_t current) {
    ListBoxState& s = state_of<ListBoxState>(w);
    s.list.items = items;
    s.list.current = s.list.valid(current) ? current : -1;
    s.list.caret = std::max(current, 0);
    sync_scroll(w, s);
    keep_in_view(w, s, current);
    invalidate(w);
}

}  // namespace qvplat::wnd
