// The ComboBox class: a list with a real "Edit" child (simple and drop-down
// kinds) or a text of its own (drop-down list), the drop-down state and the
// CBN_* notifications; the edit child's EN_* notifications come back as
// CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_SETFOCUS and CBN_KILLFOCUS.
#include <algorithm>

#include "control_support.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

struct ComboState final : ControlState {
    ListCore list;
    HWND edit = 0;
    bool dropped = false;
    bool setting_edit = false;  // the edit's text is the selection, not typing
};

DWORD kind(const Window& w) { return w.style & 3; }

// The field's height and its edit child's, from the combo box's font.
int32_t field_height(const Window& w) { return control_font(w).metrics().height + 8; }
int32_t edit_height(const Window& w) { return control_font(w).metrics().height + 6; }

// CB_ numbers of the list messages and their LB_ twins.
UINT as_list_message(UINT m) {
    switch (m) {
        case CB_ADDSTRING: return LB_ADDSTRING;
        case CB_INSERTSTRING: return LB_INSERTSTRING;
        case CB_DELETESTRING: return LB_DELETESTRING;
        case CB_RESETCONTENT: return LB_RESETCONTENT;
        case CB_GETCOUNT: return LB_GETCOUNT;
        case CB_GETLBTEXT: return LB_GETTEXT;
        case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
        case CB_GETITEMDATA: return LB_GETITEMDATA;
        case CB_SETITEMDATA: return LB_SETITEMDATA;
        case CB_FINDSTRING: return LB_FINDSTRING;
        case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
        case CB_INITSTORAGE: return LB_INITSTORAGE;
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

void drop(Window& w, ComboState& c, bool down) {
    if (kind(w) == CBS_SIMPLE || c.dropped == down) return;
    if (down) {
        notify_parent(w, CBN_DROPDOWN);
        c.dropped = true;
    } else {
        c.dropped = false;
        notify_parent(w, CBN_CLOSEUP);
    }
    invalidate(w);
}

void user_selects(Window& w, ComboState& c, int32_t index) {
    if (!c.list.valid(index) || index == c.list.current) return;
    c.list.current = index;
    show_selection(w, c);
    notify_parent(w, CBN_SELCHANGE);
}

}  // namespace

LRESULT combobox_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ComboState& c = state_of<ComboState>(*w);
    if (UINT lm = as_list_message(m)) {
        LRESULT r = list_message(*w, c.list, lm, wp, lp, w->style & CBS_SORT);
        return r;
    }
    auto index = static_cast<int32_t>(wp);
    switch (m) {
        case WM_CREATE:
            // Scroll bars asked of the box are its list's: the box itself
            // has none over its face.
            w->style &= ~(WS_VSCROLL | WS_HSCROLL);
            // The height given is the dropped list's; the window is the field.
            if (kind(*w) != CBS_SIMPLE) w->cy = field_height(*w);
            if (kind(*w) != CBS_DROPDOWNLIST) {
                c.edit = win::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                              std::max(w->cx - 18, 0), edit_height(*w), h, kComboEditId, 0, nullptr);
            }
            return 0;
        case CB_GETCURSEL: return c.list.current;
        case CB_SETCURSEL:
            c.list.current = c.list.valid(index) ? index : -1;
            show_selection(*w, c);
            return c.list.valid(index) ? index : CB_ERR;
        case CB_SELECTSTRING: {
            LRESULT found = c.list.find(index, reinterpret_cast<const char*>(lp), false);
            if (found >= 0) {
                c.list.current = static_cast<int32_t>(found);
                show_selection(*w, c);
            }
            return found;
        }
        case CB_SHOWDROPDOWN: drop(*w, c, wp != 0); return 1;
        case CB_GETDROPPEDSTATE: return c.dropped ? 1 : 0;
        case CB_LIMITTEXT: return c.edit ? send(c.edit, EM_LIMITTEXT, wp, 0) : CB_ERR;
        case CB_GETEDITSEL: return c.edit ? send(c.edit, EM_GETSEL, wp, lp) : CB_ERR;
        case CB_SETEDITSEL: return c.edit ? send(c.edit, EM_SETSEL, lp & 0xFFFF, static_cast<int16_t>(lp >> 16)) : CB_ERR;
        case WM_SETTEXT:
            if (c.edit) return send(c.edit, WM_SETTEXT, wp, lp);
            return set_text(*w, reinterpret_cast<const char*>(lp));
        case WM_GETTEXT: return c.edit ? send(c.edit, WM_GETTEXT, wp, lp) : get_text(*w, wp, lp);
        case WM_GETTEXTLENGTH: return c.edit ? send(c.edit, WM_GETTEXTLENGTH, wp, lp) : static_cast<LRESULT>(w->text.size());
        case WM_COMMAND:
            if (c.edit && static_cast<HWND>(lp) == c.edit) {
                switch (wp >> 16) {
                    case EN_CHANGE: if (!c.setting_edit) notify_parent(*w, CBN_EDITCHANGE); break;
                    case EN_UPDATE: if (!c.setting_edit) notify_parent(*w, CBN_EDITUPDATE); break;
                    case EN_SETFOCUS: notify_parent(*w, CBN_SETFOCUS); break;
                    case EN_KILLFOCUS: notify_parent(*w, CBN_KILLFOCUS); break;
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
            drop(*w, c, false);
            if (!c.edit) notify_parent(*w, CBN_KILLFOCUS);
            invalidate(*w);
            return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_CTLCOLOREDIT: case WM_CTLCOLORSTATIC: case WM_CTLCOLORLISTBOX:
            // The edit field's colours are the combo box's parent's to give.
            if (w->parent) return send(w->parent, m, wp, lp);
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_LBUTTONDOWN:
            win::SetFocus(h);
            drop(*w, c, !c.dropped);
            return 0;
        case WM_LBUTTONDBLCLK: notify_parent(*w, CBN_DBLCLK); return 0;
        case WM_KEYDOWN:
            if (wp == VK_F4) drop(*w, c, !c.dropped);
            else if (wp == VK_DOWN) user_selects(*w, c, std::min(c.list.current + 1, static_cast<int32_t>(c.list.items.size()) - 1));
            else if (wp == VK_UP) user_selects(*w, c, std::max(c.list.current - 1, 0));
            return 0;
        case WM_SETFONT:
            // The field and its edit take the new font's height.
            win::DefWindowProcA(h, m, wp, lp);
            if (c.edit) {
                send(c.edit, WM_SETFONT, wp, lp);
                if (auto e = peek_window(c.edit)) win::MoveWindow(c.edit, e->x, e->y, e->cx, edit_height(*w), 0);
            }
            if (kind(*w) != CBS_SIMPLE && (w = peek_window(h)))
                win::SetWindowPos(h, 0, 0, 0, w->cx, field_height(*w), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void describe_list(Window& w, paint::ControlDesc& d, std::vector<std::string_view>& texts) {
    const bool combo = is_class(w, "COMBOBOX");
    const ListCore& l = combo ? *combobox_list(w) : *listbox_list(w);
    texts.clear();
    for (const ListItem& item : l.items) texts.push_back(item.text);
    d.top_index = l.top;
    d.caret_index = l.caret;
    d.current = l.current;
    if (combo && state_of<ComboState>(w).dropped) d.state |= paint::kStateDropped;
}

}  // namespace qvplat::wnd
