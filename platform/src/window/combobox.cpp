// The ComboBox class: a list with a real "Edit" child (simple and drop-down
// kinds) or a text of its own (drop-down list), the drop-down state and the
// CBN_* notifications; the edit child's EN_* notifications come back as
// CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_SETFOCUS and CBN_KILLFOCUS. For a
// person at the real display the list drops as a window of its own
// ("ComboLBox", a popup of popup.h) that the mouse and the box's keys
// choose from.
#include <algorithm>

#include "control_support.h"
#include "person_dialogs.h"
#include "popup.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

constexpr UINT kCaptureChanged = 0x0215;  // WM_CAPTURECHANGED
constexpr UINT kMouseWheel = 0x020A;      // WM_MOUSEWHEEL

struct ComboState final : ControlState {
    ListCore list;
    HWND edit = 0;
    HWND popup = 0;  // the dropped list, while a person at the display has it open
    int32_t list_height = 0;  // the height asked at creation less the field's: the dropped list's
    bool dropped = false;
    bool setting_edit = false;  // the edit's text is the selection, not typing
};

DWORD kind(const Window& w) { return w.style & 3; }

// The field's height and its edit child's, from the combo box's font.
int32_t field_height(const Window& w) { return control_font(w).metrics().height + 8; }
int32_t edit_height(const Window& w) { return control_font(w).metrics().height + 6; }

// Where the edit child lies: a drop-down box's inside its sunken edge, left
// of the button, so that the edge shows round the field; a simple box's is
// the field at its top.
paint::Rect edit_place(const Window& w) {
    if (kind(w) == CBS_SIMPLE) return {0, 0, std::max(w.cx - 18, 0), edit_height(w)};
    const int32_t edge = paint::classic_metrics().edge;
    const paint::ComboLayout l = paint::combo_layout({0, 0, w.cx, field_height(w)}, w.style, 0, 0);
    return {edge, edge, std::max(l.button.left, edge), field_height(w) - edge};
}

void place_edit(const Window& w, HWND edit) {
    const paint::Rect r = edit_place(w);
    win::MoveWindow(edit, r.left, r.top, r.width(), r.height(), 0);
}

// CB_ numbers of the list messages and their LB_ twins.
UINT as_list_message(UINT m) {
    switch (m) {
        case CB_ADDSTRING: return LB_ADDSTRING;
        case CB_INSERTSTRING: return LB_INSERTSTRING;
        case CB_DELETESTRING: return LB_DELETESTRING;
        case CB_RESETCONTENT: return LB_RESETCONTENT;
        case CB_DIR: return LB_DIR;
        case CB_GETCOUNT: return LB_GETCOUNT;
        case CB_GETLBTEXT: return LB_GETTEXT;
        case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
        case CB_GETITEMDATA: return LB_GETITEMDATA;
        case CB_SETITEMDATA: return LB_SETITEMDATA;
        case CB_FINDSTRING: return LB_FINDSTRING;
        case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
        case CB_INITSTORAGE: return LB_INITSTORAGE;
        case CB_GETITEMHEIGHT: return LB_GETITEMHEIGHT;
        default: return 0;
    }
}

void show_selection(Window& w, ComboState& c) {
    std::string text = c.list.valid(c.list.current) ? c.list.items[static_cast<size_t>(c.list.current)].text : "";
    if (c.edit) {
        c.setting_edit = true;
        win::SetWindowTextA(c.edit, text.c_str());
        c.setting_edit = false;
        send(c.edit, EM_SETSEL, 0, -1);
    } else {
        set_text(w, text.c_str());
    }
}

// The first item that the edit's text begins, in either case (-1 for none,
// or for a box without an edit).
int32_t item_begun(const ComboState& c) {
    auto e = peek_window(c.edit);
    if (!e || e->text.empty()) return -1;
    const LRESULT found = c.list.find(-1, e->text.c_str(), false);
    return found >= 0 ? static_cast<int32_t>(found) : -1;
}

// The item the list starts from: the selection, else (text typed over it)
// the item the edit's text begins.
int32_t start_item(const ComboState& c) { return c.list.current >= 0 ? c.list.current : item_begun(c); }

// The dropped list shows the box's items with the item it starts from highlighted.
void fill_popup(ComboState& c) {
    if (auto p = peek_window(c.popup)) set_listbox_items(*p, c.list.items, start_item(c));
}

// The item the dropped list highlights (-1 for none).
int32_t highlighted(const ComboState& c) {
    return peek_window(c.popup) ? static_cast<int32_t>(send(c.popup, LB_GETCURSEL, 0, 0)) : start_item(c);
}

// Opens the dropped list under the box: as many rows as the height asked
// at creation holds (at least one), fewer when there are fewer items, with
// a scroll bar when there are more.
void open_list(Window& w, ComboState& c) {
    const HWND h = w.handle;
    HWND popup = make_popup("ComboLBox", WS_POPUP | WS_BORDER | WS_VSCROLL, h);
    auto box = peek_window(h);
    if (!popup || !box) return;
    c.popup = popup;
    win::SetWindowLongA(popup, GWL_USERDATA, static_cast<int32_t>(h));
    if (box->font) send(popup, WM_SETFONT, static_cast<WPARAM>(box->font), 0);
    const int32_t row = std::max<int32_t>(control_font(*box).metrics().height, 1);
    const auto n = static_cast<int32_t>(c.list.items.size());
    const int32_t rows = std::clamp(n, 1, std::max(c.list_height / row, 1));
    win::MoveWindow(popup, 0, 0, box->cx, rows * row + 2, 0);
    fill_popup(c);
    show_popup(popup, below(h, box->cx, rows * row + 2));
    capture_for(popup);
}

void drop_down(Window& w, ComboState& c) {
    if (kind(w) == CBS_SIMPLE || c.dropped) return;
    const HWND h = w.handle;
    // The parent may fill the list now, before it shows.
    notify_parent(w, CBN_DROPDOWN);
    auto box = peek_window(h);
    if (!box || c.dropped) return;
    c.dropped = true;
    if (person_at_display()) open_list(*box, c);
    if ((box = peek_window(h))) invalidate(*box);
}

// Closes the dropped list. A choice takes the highlighted item (telling
// CBN_SELCHANGE when it differs) and ends with CBN_SELENDOK; anything else
// ends with CBN_SELENDCANCEL; then CBN_CLOSEUP, the list gone.
enum class Close { Choose, Cancel, Quiet };

void user_selects(Window& w, ComboState& c, int32_t index);

void close_up(Window& w, ComboState& c, Close how) {
    if (!c.dropped) return;
    const HWND h = w.handle;
    const int32_t chosen = highlighted(c);
    const HWND popup = c.popup;
    c.popup = 0;
    c.dropped = false;
    close_popup(popup);
    auto box = peek_window(h);
    if (!box) return;
    if (how == Close::Choose) {
        user_selects(*box, c, chosen);
        if (!(box = peek_window(h))) return;
        notify_parent(*box, CBN_SELENDOK);
    } else if (how == Close::Cancel) {
        notify_parent(*box, CBN_SELENDCANCEL);
    }
    if (!(box = peek_window(h))) return;
    notify_parent(*box, CBN_CLOSEUP);
    if ((box = peek_window(h))) invalidate(*box);
}

void drop(Window& w, ComboState& c, bool down) {
    if (down) drop_down(w, c);
    else close_up(w, c, Close::Quiet);
}

void user_selects(Window& w, ComboState& c, int32_t index) {
    if (!c.list.valid(index) || index == c.list.current) return;
    c.list.current = index;
    show_selection(w, c);
    if (c.popup) send(c.popup, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    notify_parent(w, CBN_SELCHANGE);
}

// The keys a combo box takes (from its edit too): F4 and Alt+Down or
// Alt+Up open and close the list; Up, Down, Page Up and Page Down step the
// selection (in the open list too, which follows), Home and End too when
// the box has no edit (in an edit they move in the text); with the list
// open Enter takes the highlighted item and Esc closes it.
bool combo_key(Window& w, ComboState& c, UINT m, WPARAM vk) {
    const bool alt = m == WM_SYSKEYDOWN;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (kind(w) == CBS_SIMPLE) return false;
        if (c.dropped) close_up(w, c, Close::Choose);
        else drop_down(w, c);
        return true;
    }
    if (alt) return false;
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        close_up(w, c, vk == VK_RETURN ? Close::Choose : Close::Cancel);
        return true;
    }
    const auto n = static_cast<int32_t>(c.list.items.size());
    const int32_t from = c.dropped ? highlighted(c) : start_item(c);
    int32_t to = from;
    int32_t rows = 1;
    if (c.popup) {
        RECT r{};
        win::GetClientRect(c.popup, &r);
        rows = std::max<int32_t>(r.bottom.get() / std::max<int32_t>(control_font(w).metrics().height, 1), 1);
    }
    switch (vk) {
        case VK_UP: to = from - 1; break;
        case VK_DOWN: to = from + 1; break;
        case VK_PRIOR: to = from - std::max(rows - 1, 1); break;
        case VK_NEXT: to = from + std::max(rows - 1, 1); break;
        case VK_HOME: if (c.edit) return false; to = 0; break;
        case VK_END: if (c.edit) return false; to = n - 1; break;
        default: return false;
    }
    if (n > 0) user_selects(w, c, std::clamp(to, 0, n - 1));
    return true;
}

// The item of a simple box's list at `y` of the box's client area (-1 for
// none): the list lies under the edit, inside a sunken edge, a row an item
// from the first row shown.
int32_t simple_item_at(const Window& w, const ComboState& c, int32_t y) {
    const int32_t row = std::max<int32_t>(control_font(w).metrics().height, 1);
    RECT r{};
    win::GetClientRect(w.handle, &r);
    const paint::ComboLayout l = paint::combo_layout({0, 0, r.right.get(), r.bottom.get()}, w.style, row,
                                                     static_cast<int32_t>(c.list.items.size()));
    const int32_t top = l.list.top + paint::classic_metrics().edge;
    if (y < top || y >= l.list.bottom - paint::classic_metrics().edge) return -1;
    const int32_t index = c.list.top + (y - top) / row;
    return c.list.valid(index) ? index : -1;
}

// The combo box of an edit inside one.
HWND combo_of_edit(HWND edit) {
    auto e = peek_window(edit);
    return e && (e->style & WS_CHILD) ? e->parent : 0;
}

// Alt with a function key but F4 (which closes the window): an accelerator
// of the box's panel, whoever has the focus inside the box.
bool alt_function_key(UINT m, WPARAM wp, LPARAM lp) {
    return m == WM_SYSKEYDOWN && (lp & 0x20000000) && wp >= VK_F1 && wp <= VK_F1 + 23 && wp != VK_F4;
}

// The edit of a drop-down combo box passes the box's keys on to it; the
// edit of a simple box passes on Alt with a function key only.
LRESULT combo_edit_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    const HWND box = combo_of_edit(h);
    auto w = peek_window(box);
    if (w && is_class(*w, "COMBOBOX") && kind(*w) == CBS_SIMPLE) {
        if (alt_function_key(m, wp, lp)) return send(box, m, wp, lp);
    } else if (w && is_class(*w, "COMBOBOX")) {
        ComboState& c = state_of<ComboState>(*w);
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            const bool list_key = wp == VK_F4 || wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT ||
                                  (c.dropped && (wp == VK_RETURN || wp == VK_ESCAPE));
            // Home and End stay the edit's; Alt+Up/Down are the box's.
            if ((m == WM_KEYDOWN && list_key) || (m == WM_SYSKEYDOWN && (wp == VK_UP || wp == VK_DOWN)))
                return send(box, m, wp, lp);
            // So is Alt with a function key, so that whoever watches the
            // box's keys sees it as from the box itself.
            if (alt_function_key(m, wp, lp)) return send(box, m, wp, lp);
        }
        if (m == WM_CHAR && c.dropped && (wp == '\r' || wp == 0x1B)) return 0;
        if (m == kMouseWheel) return send(box, m, wp, lp);
        if (m == WM_GETDLGCODE) {
            LRESULT code = edit_proc(h, m, wp, lp);
            if (c.dropped && lp && (wp == VK_RETURN || wp == VK_ESCAPE)) code |= DLGC_WANTMESSAGE;
            return code;
        }
    }
    return edit_proc(h, m, wp, lp);
}

}  // namespace

// The dropped list: a list box of the box's items that the mouse moves
// over (the highlight follows it) and chooses from with a release over an
// item; a press outside it closes it. It never takes the focus, which
// stays with the box.
LRESULT combo_list_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto self = peek_window(h);
    if (!self) return 0;
    const auto box = static_cast<HWND>(static_cast<uint32_t>(self->userdata));
    auto w = peek_window(box);
    ComboState* c = w && is_class(*w, "COMBOBOX") ? &state_of<ComboState>(*w) : nullptr;
    auto item_at = [&](LPARAM at) -> int32_t {
        if (popup_part(h, at) != PopupPart::Client) return -1;
        const auto row = static_cast<int32_t>(std::max<LRESULT>(send(h, LB_GETITEMHEIGHT, 0, 0), 1));
        const int32_t index = static_cast<int32_t>(send(h, LB_GETTOPINDEX, 0, 0)) +
                              static_cast<int16_t>((at >> 16) & 0xFFFF) / row;
        return index < static_cast<int32_t>(send(h, LB_GETCOUNT, 0, 0)) ? index : -1;
    };
    switch (m) {
        case WM_MOUSEACTIVATE: return kPopupNoActivate;
        // The list goes with its box, never on its own (a close asked of
        // every top-level window).
        case kCaptureChanged: case WM_CLOSE: return 0;
        case WM_MOUSEMOVE:
            if (int32_t at = item_at(lp); at >= 0) send(h, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            switch (popup_part(h, lp)) {
                case PopupPart::Client:
                    if (int32_t at = item_at(lp); at >= 0) send(h, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
                    return 0;
                case PopupPart::Frame: press_on_frame(h, lp); return 0;
                case PopupPart::Outside:
                    if (c) close_up(*w, *c, Close::Cancel);
                    else close_popup(h);
                    return 0;
            }
            return 0;
        case WM_LBUTTONUP:
            if (item_at(lp) >= 0 && c) close_up(*w, *c, Close::Choose);
            return 0;
        case WM_RBUTTONDOWN:
            if (popup_part(h, lp) == PopupPart::Outside) {
                if (c) close_up(*w, *c, Close::Cancel);
                else close_popup(h);
            }
            return 0;
        case WM_CTLCOLORLISTBOX:
            // The colours are the box's parent's to give, as for the box.
            if (w) return send(box, m, wp, lp);
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_SETFOCUS: case WM_KILLFOCUS: case WM_GETDLGCODE: return 0;
        case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_CHAR:
            return w ? send(box, m, wp, lp) : 0;
        default: return listbox_proc(h, m, wp, lp);
    }
}

LRESULT combobox_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ComboState& c = state_of<ComboState>(*w);
    if (UINT lm = as_list_message(m)) {
        LRESULT r = list_message(*w, c.list, lm, wp, lp, w->style & CBS_SORT);
        // An open list shows the items as they are now.
        if (c.popup && (lm == LB_ADDSTRING || lm == LB_INSERTSTRING || lm == LB_DELETESTRING ||
                        lm == LB_RESETCONTENT || lm == LB_SETITEMDATA || lm == LB_DIR))
            fill_popup(c);
        return r;
    }
    auto index = static_cast<int32_t>(wp);
    switch (m) {
        case WM_CREATE:
            // Scroll bars asked of the box are its list's: the box itself
            // has none over its face.
            w->style &= ~(WS_VSCROLL | WS_HSCROLL);
            // The height given is the dropped list's with the field; the
            // window is the field.
            if (kind(*w) != CBS_SIMPLE) {
                c.list_height = w->cy - field_height(*w);
                w->cy = field_height(*w);
            }
            if (kind(*w) != CBS_DROPDOWNLIST) {
                const paint::Rect r = edit_place(*w);
                // The case styles are the edit's: what is typed or put there changes case.
                const DWORD cased = (w->style & CBS_UPPERCASE ? ES_UPPERCASE : 0) |
                                    (w->style & CBS_LOWERCASE ? ES_LOWERCASE : 0);
                c.edit = win::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | cased, r.left,
                                              r.top, r.width(), r.height(), h, kComboEditId, 0, nullptr);
                if (c.edit)
                    win::SetWindowLongA(c.edit, GWL_WNDPROC, static_cast<int32_t>(procedure_token(combo_edit_proc)));
            }
            return 0;
        case WM_DESTROY:
            if (c.popup) {
                close_popup(c.popup);
                c.popup = 0;
            }
            return win::DefWindowProcA(h, m, wp, lp);
        case CB_GETCURSEL: return c.list.current;
        case CB_SETCURSEL:
            c.list.current = c.list.valid(index) ? index : -1;
            show_selection(*w, c);
            if (c.popup) send(c.popup, LB_SETCURSEL, static_cast<WPARAM>(c.list.current), 0);
            return c.list.valid(index) ? index : CB_ERR;
        case CB_SELECTSTRING: {
            LRESULT found = c.list.find(index, reinterpret_cast<const char*>(lp), false);
            if (found >= 0) {
                c.list.current = static_cast<int32_t>(found);
                show_selection(*w, c);
                if (c.popup) send(c.popup, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            }
            return found;
        }
        case CB_SHOWDROPDOWN: drop(*w, c, wp != 0); return 1;
        case CB_GETDROPPEDSTATE: return c.dropped ? 1 : 0;
        case CB_LIMITTEXT: return c.edit ? send(c.edit, EM_LIMITTEXT, wp, 0) : CB_ERR;
        case CB_GETEDITSEL: return c.edit ? send(c.edit, EM_GETSEL, wp, lp) : CB_ERR;
        case CB_SETEDITSEL: return c.edit ? send(c.edit, EM_SETSEL, lp & 0xFFFF, static_cast<int16_t>(lp >> 16)) : CB_ERR;
        case WM_SETTEXT:
            if (c.edit) {
                // The program's own text, like a chosen item's, is no typing:
                // no CBN_EDITUPDATE or CBN_EDITCHANGE.
                c.setting_edit = true;
                LRESULT set = send(c.edit, WM_SETTEXT, wp, lp);
                c.setting_edit = false;
                return set;
            }
            return set_text(*w, reinterpret_cast<const char*>(lp));
        case WM_GETTEXT: return c.edit ? send(c.edit, WM_GETTEXT, wp, lp) : get_text(*w, wp, lp);
        case WM_GETTEXTLENGTH: return c.edit ? send(c.edit, WM_GETTEXTLENGTH, wp, lp) : static_cast<LRESULT>(w->text.size());
        case WM_COMMAND:
            if (c.edit && static_cast<HWND>(lp) == c.edit) {
                switch (wp >> 16) {
                    case EN_CHANGE:
                        if (c.setting_edit) break;
                        // Typing ends the selection: the box's text is no
                        // item now. The list starts from the first item the
                        // text begins (none when none does): the open list
                        // highlights it, the arrow keys step from it.
                        c.list.current = -1;
                        if (peek_window(c.popup))
                            send(c.popup, LB_SETCURSEL, static_cast<WPARAM>(item_begun(c)), 0);
                        notify_parent(*w, CBN_EDITCHANGE);
                        break;
                    case EN_UPDATE: if (!c.setting_edit) notify_parent(*w, CBN_EDITUPDATE); break;
                    case EN_SETFOCUS: notify_parent(*w, CBN_SETFOCUS); break;
                    case EN_KILLFOCUS:
                        // The focus going elsewhere closes an open list unchosen.
                        close_up(*w, c, Close::Cancel);
                        if ((w = peek_window(h))) notify_parent(*w, CBN_KILLFOCUS);
                        break;
                    default: break;
                }
            }
            return 0;
        case WM_SETFOCUS:
            if (c.edit) {
                win::SetFocus(c.edit);
                return 0;
            }
            invalidate(*w);
            notify_parent(*w, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            close_up(*w, c, Close::Cancel);
            if (!(w = peek_window(h))) return 0;
            if (!c.edit) notify_parent(*w, CBN_KILLFOCUS);
            if ((w = peek_window(h))) invalidate(*w);
            return 0;
        case WM_GETDLGCODE: {
            // With the list open, Enter and Esc are the list's, not the dialog's.
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            if (c.dropped && lp && (wp == VK_RETURN || wp == VK_ESCAPE)) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_CTLCOLOREDIT: case WM_CTLCOLORSTATIC: case WM_CTLCOLORLISTBOX:
            // The edit field's colours are the combo box's parent's to give.
            if (w->parent) return send(w->parent, m, wp, lp);
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_LBUTTONDOWN:
            if (kind(*w) == CBS_SIMPLE) {
                // A press on the list under the edit chooses the item there.
                const int32_t item = simple_item_at(*w, c, static_cast<int16_t>((lp >> 16) & 0xFFFF));
                win::SetFocus(h);
                if (item >= 0 && (w = peek_window(h))) user_selects(*w, c, item);
                return 0;
            }
            win::SetFocus(h);
            if (!(w = peek_window(h))) return 0;
            // Without a person's display the box keeps the dropped state
            // alone; at the display the open list holds the mouse from now.
            if (c.dropped) close_up(*w, c, Close::Cancel);
            else drop_down(*w, c);
            return 0;
        case WM_LBUTTONDBLCLK:
            // A quick second press on a drop-down box is a press like the
            // first (press_on_arrow): it closes the list the first opened.
            // On a simple box's list it chooses the item, then tells the
            // parent of the double click.
            if (kind(*w) != CBS_SIMPLE) return combobox_proc(h, WM_LBUTTONDOWN, wp, lp);
            if (simple_item_at(*w, c, static_cast<int16_t>((lp >> 16) & 0xFFFF)) < 0) return 0;
            combobox_proc(h, WM_LBUTTONDOWN, wp, lp);
            if ((w = peek_window(h))) notify_parent(*w, CBN_DBLCLK);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (combo_key(*w, c, m, wp)) return 0;
            if (m == WM_SYSKEYDOWN) return win::DefWindowProcA(h, m, wp, lp);
            // A box with an edit hands the other keys to it (Home, End, the
            // arrows across, Delete, ...). F4 of a simple box goes no
            // further: the edit would hand it back.
            if (c.edit && wp != VK_F4) return send(c.edit, m, wp, lp);
            return 0;
        case WM_CHAR:
            // A box with an edit hands the characters typed to it, but for
            // Enter, Esc and Tab, which are the dialog's or closed the list.
            if (c.edit) {
                if (wp == '\r' || wp == '\n' || wp == 0x1B || wp == '\t') return 0;
                return send(c.edit, m, wp, lp);
            }
            // A letter chooses the next item starting with it; Enter and Esc
            // that closed the list go no further.
            if (kind(*w) == CBS_DROPDOWNLIST && wp > ' ') {
                const int32_t from = c.dropped ? highlighted(c) : c.list.current;
                const int32_t to = c.list.next_starting(from, static_cast<char32_t>(wp));
                if (to >= 0) user_selects(*w, c, to);
            }
            return 0;
        case kMouseWheel:
            // The wheel scrolls the open list, else steps the selection a
            // row a notch.
            if (c.popup) return send(c.popup, m, wp, lp);
            if (kind(*w) != CBS_SIMPLE && static_cast<int16_t>(wp >> 16) != 0)
                combo_key(*w, c, WM_KEYDOWN, static_cast<int16_t>(wp >> 16) > 0 ? VK_UP : VK_DOWN);
            return 0;
        case WM_SETFONT:
            // The field and its edit take the new font's height.
            win::DefWindowProcA(h, m, wp, lp);
            if (c.edit) send(c.edit, WM_SETFONT, wp, lp);
            if (kind(*w) != CBS_SIMPLE && (w = peek_window(h)))
                win::SetWindowPos(h, 0, 0, 0, w->cx, field_height(*w), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (c.edit && (w = peek_window(h))) place_edit(*w, c.edit);
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

bool choose_in_combobox(Window& w, int32_t index) {
    ComboState& c = state_of<ComboState>(w);
    if (!c.list.valid(index)) return false;
    win::SetFocus(w.handle);
    drop(w, c, true);
    user_selects(w, c, index);
    notify_parent(w, CBN_SELENDOK);
    drop(w, c, false);
    return true;
}

const ListCore* combobox_list(Window& w) { return &state_of<ComboState>(w).list; }

bool choose_list_item(HWND control, int32_t index) {
    auto w = peek_window(control);
    if (!w) return false;
    if (is_class(*w, "LISTBOX")) return choose_in_listbox(*w, index);
    if (is_class(*w, "COMBOBOX")) return choose_in_combobox(*w, index);
    return false;
}

}  // namespace qvplat::wnd

namespace qvplat::wnd {

void describe_list(Window& w, paint::ControlDesc& d, std::vector<paint::ListItem>& items) {
    const bool combo = is_class(w, "COMBOBOX");
    const ListCore& l = combo ? *combobox_list(w) : *listbox_list(w);
    // A list of several selections shows each item's own mark; the others
    // the one current item.
    const bool several = !combo && (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    items.clear();
    for (size_t i = 0; i < l.items.size(); ++i)
        items.push_back({l.items[i].text, several ? l.items[i].selected : static_cast<int32_t>(i) == l.current});
    d.top_index = l.top;
    d.caret_index = l.caret;
    d.current = l.current;
    if (combo && state_of<ComboState>(w).dropped) d.state |= paint::kStateDropped;
}

}  // namespace qvplat::wnd
