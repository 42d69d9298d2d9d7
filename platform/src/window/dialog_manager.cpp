// The dialog manager: DefDlgProc (the dialog procedure first, then
// DWL_MSGRESULT, default buttons, WM_NEXTDLGCTL, focus kept across
// activation), IsDialogMessage (WM_GETDLGCODE with the message, whose key
// the control may change; Tab, Enter, Esc, arrows), tab and group order and
// the dialog-item functions.
#include <algorithm>
#include <cstring>

#include "control_support.h"
#include "mnemonic.h"
#include "qvplat/last_error.h"

namespace qvplat::wnd {
namespace {

WNDPROC dialog_procedure(const Window& d) {
    if (d.extra.size() < 8) return 0;
    WNDPROC p;
    std::memcpy(&p, d.extra.data() + DWL_DLGPROC, 4);
    return p;
}

int32_t msg_result(const Window& d) {
    int32_t r = 0;
    if (d.extra.size() >= 4) std::memcpy(&r, d.extra.data() + DWL_MSGRESULT, 4);
    return r;
}

bool returns_directly(UINT m) {
    return (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) || m == WM_INITDIALOG || m == 0x0039 /* COMPAREITEM */ ||
           m == 0x002E /* VKEYTOITEM */ || m == 0x002F /* CHARTOITEM */ || m == 0x0037 /* QUERYDRAGICON */;
}

bool tab_candidate(const Window& w) {
    return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED);
}

// The dialog's controls in tab order (z-order).
std::vector<HWND> controls_of(const Window& d) { return d.children; }

void focus_control(HWND dialog, HWND control) {
    if (!control) return;
    win::SetFocus(control);
    auto c = peek_window(control);
    if (c && (send(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) send(control, EM_SETSEL, 0, -1);
    if (auto d = peek_window(dialog)) d->dialog_focus = control;
}

// The control a dialog given the focus (or activated) hands it to: the one
// that had it last, unless that one is gone, hidden or disabled since (a
// field the program hid), else its first tab stop; 0 when it has none.
HWND restored_focus(HWND dialog, const Window& d) {
    // The control's own visible and disabled bits: the dialog itself may not be shown yet.
    const HWND last = d.dialog_focus;
    if (auto w = last && IsWindow(last) ? peek_window(last) : nullptr; w && tab_candidate(*w)) return last;
    return GetNextDlgTabItem(dialog, 0, 0);
}

// A dialog: a window with the dialog manager's window bytes, whose
// procedure (DefDlgProc) answers WM_NEXTDLGCTL.
bool is_dialog(HWND h) {
    auto d = peek_window(h);
    return d && d->extra.size() >= static_cast<size_t>(DLGWINDOWEXTRA);
}

void set_default(Window& d, int32_t id) {
    for (HWND c : d.children) {
        auto w = peek_window(c);
        if (!w || !is_class(*w, "BUTTON")) continue;
        DWORD kind = w->style & BS_TYPEMASK;
        if (static_cast<int32_t>(w->id) == id && kind == BS_PUSHBUTTON)
            send(c, BM_SETSTYLE, (w->style & 0xFFF0) | BS_DEFPUSHBUTTON, 1);
        else if (static_cast<int32_t>(w->id) != id && kind == BS_DEFPUSHBUTTON)
            send(c, BM_SETSTYLE, (w->style & 0xFFF0) | BS_PUSHBUTTON, 1);
    }
    d.default_id = id;
}

void press(HWND dialog, int32_t id) {
    HWND button = win::GetDlgItem(dialog, id);
    if (button && !win::IsWindowEnabled(button)) {
        win::MessageBeep(0);
        return;
    }
    send(dialog, WM_COMMAND, (static_cast<uint32_t>(id) & 0xFFFF) | (BN_CLICKED << 16), static_cast<LPARAM>(button));
}

// The control whose text marks `ch` as its mnemonic ("&Yes" for Y),
// case-insensitively; 0 for none.
HWND mnemonic_control(const Window& d, char32_t ch) {
    for (HWND c : d.children) {
        auto w = peek_window(c);
        if (!w || !tab_candidate(*w)) continue;
        if (is_class(*w, "STATIC") && (w->style & SS_NOPREFIX)) continue;
        if (is_mnemonic(w->text, ch)) return c;
    }
    return 0;
}

}  // namespace

// A mnemonic typed in a dialog: a push button is pressed, a check box or
// radio button clicked, a label or group box gives the focus to the next
// tab stop.
bool dialog_mnemonic(HWND dialog, char32_t ch) {
    auto d = peek_window(dialog);
    HWND c = d ? mnemonic_control(*d, ch) : 0;
    auto w = peek_window(c);
    if (!w) return false;
    // A group box's letter, like a label's, leads to the next tab stop.
    if (is_class(*w, "BUTTON") && (w->style & BS_TYPEMASK) != BS_GROUPBOX) {
        DWORD kind = w->style & BS_TYPEMASK;
        if (kind <= BS_DEFPUSHBUTTON) press(dialog, static_cast<int32_t>(w->id));
        else {
            focus_control(dialog, c);
            send(c, BM_CLICK, 0, 0);
        }
        return true;
    }
    focus_control(dialog, win::GetNextDlgTabItem(dialog, c, 0));
    return true;
}

namespace {

// The dialog (or a descendant dialog) a message's window belongs to.
HWND control_of(HWND dialog, HWND h) {
    for (auto w = peek_window(h); w && (w->style & WS_CHILD); w = peek_window(w->parent))
        if (w->parent == dialog) return w->handle;
    return 0;
}

}  // namespace

LRESULT dialog_class_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return win::DefDlgProcA(h, m, wp, lp); }

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

LRESULT DefDlgProcA(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Guard g(sys().lock);
    auto d = window(h);
    if (!d) return 0;
    if (WNDPROC proc = dialog_procedure(*d)) {
        if (d->extra.size() >= 4) std::memset(d->extra.data() + DWL_MSGRESULT, 0, 4);
        LRESULT r = call_window_procedure(proc, h, m, wp, lp);
        d = peek_window(h);
        if (!d) return r;
        if (r) return returns_directly(m) ? r : msg_result(*d);
    }
    switch (m) {
        case WM_INITDIALOG: return 0;
        case DM_GETDEFID: return (d->default_id & 0xFFFF) | static_cast<LRESULT>(DC_HASDEFID << 16);
        case DM_SETDEFID: set_default(*d, static_cast<int32_t>(wp)); return 1;
        case WM_NEXTDLGCTL: {
            HWND target;
            if (lp & 0xFFFF) target = static_cast<HWND>(wp);
            else target = GetNextDlgTabItem(h, GetFocus(), wp != 0);
            focus_control(h, target);
            return 0;
        }
        case WM_CLOSE: press(h, IDCANCEL); return 0;
        case WM_SETFOCUS: {
            HWND target = restored_focus(h, *d);
            if (target) focus_control(h, target);
            return 0;
        }
        case WM_ACTIVATE:
            if ((wp & 0xFFFF) == WA_INACTIVE) {
                if (sys().focus && IsChild(h, sys().focus)) d->dialog_focus = sys().focus;
            } else {
                HWND target = restored_focus(h, *d);
                if (target) focus_control(h, target);
                else SetFocus(h);
            }
            return 0;
        case WM_GETDLGCODE: return 0;
        default: return DefWindowProcA(h, m, wp, lp);
    }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Guard g(sys().lock);
    auto d = window(dialog);
    if (!d) return 0;
    std::vector<HWND> list;
    for (HWND c : controls_of(*d)) {
        auto w = peek_window(c);
        if (w && tab_candidate(*w) && (w->style & WS_TABSTOP)) list.push_back(c);
    }
    if (list.empty()) return 0;
    if (previous) std::reverse(list.begin(), list.end());
    // Start from the control's place in z-order (it need not be a tab stop itself).
    HWND start = control_of(dialog, control);
    if (!start) return list.front();
    std::vector<HWND> order = controls_of(*d);
    if (previous) std::reverse(order.begin(), order.end());
    auto at = std::find(order.begin(), order.end(), start);
    for (auto it = at == order.end() ? order.begin() : at + 1; it != order.end(); ++it)
        if (std::find(list.begin(), list.end(), *it) != list.end()) return *it;
    return list.front();
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Guard g(sys().lock);
    auto d = window(dialog);
    if (!d) return 0;
    const std::vector<HWND>& order = d->children;
    auto at = std::find(order.begin(), order.end(), control_of(dialog, control));
    if (at == order.end()) return order.empty() ? 0 : order.front();
    // The group: from the last WS_GROUP at or before the control to before the next.
    auto first = at;
    while (first != order.begin()) {
        auto w = peek_window(*first);
        if (w && (w->style & WS_GROUP)) break;
        --first;
    }
    auto last = at + 1;
    while (last != order.end()) {
        auto w = peek_window(*last);
        if (w && (w->style & WS_GROUP)) break;
        ++last;
    }
    std::vector<HWND> group;
    for (auto it = first; it != last; ++it)
        if (auto w = peek_window(*it); w && tab_candidate(*w)) group.push_back(*it);
    if (group.empty()) return *at;
    auto pos = std::find(group.begin(), group.end(), *at);
    if (pos == group.end()) return group.front();
    if (previous) return pos == group.begin() ? group.back() : *(pos - 1);
    return pos + 1 == group.end() ? group.front() : *(pos + 1);
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    Guard g(sys().lock);
    if (!msg || !peek_window(dialog)) return 0;
    HWND target = msg->hwnd.get();
    if (target != dialog && !IsChild(dialog, target)) return 0;
    UINT m = msg->message.get();
    bool key = m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSCHAR;
    if (key && sheet_key(dialog, msg)) return 1;
    if (key) {
        // The control sees the message and may change its key.
        LowRecord copy(sizeof(MSG));
        std::memcpy(copy.get(), msg, sizeof(MSG));
        LRESULT code = send(target, WM_GETDLGCODE, msg->wParam.get(), copy.lparam());
        std::memcpy(msg, copy.get(), sizeof(MSG));
        m = msg->message.get();
        WPARAM vk = msg->wParam.get();
        bool wants_all = code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        if (m == WM_KEYDOWN && !wants_all) {
            bool shift = GetKeyState(VK_SHIFT) & 0x80;
            switch (vk) {
                case VK_TAB:
                    if (code & DLGC_WANTTAB) break;
                    // A dialog moves the focus by WM_NEXTDLGCTL (its procedure
                    // may take it); any other window holding controls has no
                    // dialog procedure to answer that, so the focus moves here.
                    if (is_dialog(dialog)) SendMessageA(dialog, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
                    else focus_control(dialog, GetNextDlgTabItem(dialog, GetFocus(), shift));
                    return 1;
                case VK_RETURN: {
                    auto d = peek_window(dialog);
                    int32_t id = d ? d->default_id : IDOK;
                    auto focused = peek_window(GetFocus());
                    if (focused && is_class(*focused, "BUTTON") && IsChild(dialog, focused->handle) &&
                        ((focused->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON))
                        id = static_cast<int32_t>(focused->id);
                    press(dialog, id);
                    return 1;
                }
                case VK_ESCAPE: press(dialog, IDCANCEL); return 1;
                case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
                    if (code & DLGC_WANTARROWS) break;
                    HWND next = GetNextDlgGroupItem(dialog, target, vk == VK_LEFT || vk == VK_UP);
                    if (next && next != target) {
                        focus_control(dialog, next);
                        auto n = peek_window(next);
                        if (n && (send(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) send(next, BM_CLICK, 0, 0);
                    }
                    return 1;
                }
                default: break;
            }
        }
        if (m == WM_CHAR && !wants_all && (vk == '\t' || vk == '\r' || vk == 0x1B) &&
            !(vk == '\t' && (code & DLGC_WANTTAB)))
            return 1;
        // Alt+letter, or the letter alone where the control takes no characters.
        const bool letter = vk > ' ';
        if (letter && (m == WM_SYSCHAR || (m == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))) &&
            dialog_mnemonic(dialog, static_cast<char32_t>(vk)))
            return 1;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return 1;
}

HWND GetDlgItem(HWND dialog, int id) {
    Guard g(sys().lock);
    auto d = window(dialog);
    if (!d) return 0;
    for (HWND c : d->children) {
        auto w = peek_window(c);
        if (w && static_cast<int>(w->id) == id) return c;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return 0;
}

UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size) {
    if (buffer && size > 0) buffer[0] = '\0';
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    if (!buffer || size <= 0) return 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<UINT>(SendMessageA(c, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text) : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, message, wparam, lparam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return 1;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    Guard g(sys().lock);
    auto d = window(dialog);
    if (!d) return 0;
    bool any = false;
    for (HWND c : std::vector<HWND>(d->children)) {
        auto w = peek_window(c);
        if (!w) continue;
        int id = static_cast<int>(w->id);
        if (id < first || id > last) continue;
        send(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        any = true;
    }
    if (!any) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return any ? 1 : 0;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    Guard g(sys().lock);
    auto d = window(dialog);
    if (!d || !rect) return 0;
    if (!d->dialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    rect->left.set(qvplat::dialog_units_to_pixels_x(rect->left.get(), d->base_x));
    rect->right.set(qvplat::dialog_units_to_pixels_x(rect->right.get(), d->base_x));
    rect->top.set(qvplat::dialog_units_to_pixels_y(rect->top.get(), d->base_y));
    rect->bottom.set(qvplat::dialog_units_to_pixels_y(rect->bottom.get(), d->base_y));
    return 1;
}

int32_t GetDialogBaseUnits() {
    const qvplat::FontModel& f = qvplat::FontModel::default_gui();
    return (f.horizontal_base_unit() & 0xFFFF) | (f.vertical_base_unit() << 16);
}

}  // namespace win
