// The Button class: push, default push, check, 3-state, radio and group
// boxes; clicks by mouse and space key, automatic check states, BN_*
// notifications (focus ones with BS_NOTIFY).
#include "control_support.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

// What a button remembers between messages. The mouse, the space key and BM_SETSTATE can each set
// `pushed`, but only a mouse press sets `tracking`, so a release can tell a held mouse from the
// other two.
struct ButtonState final : ControlState {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
    bool tracking = false;  // the mouse was pressed on the button and is held
};

constexpr UINT kCaptureChanged = 0x0215;  // WM_CAPTURECHANGED

// The coordinates are read as signed 16-bit values because a captured mouse can be left of or
// above the button: 0xFFFF is -1, not 65535. The right and bottom edges count as outside.
bool inside(const Window& w, LPARAM lp) {
    const int x = static_cast<int16_t>(lp & 0xFFFF), y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
    RECT r{};
    win::GetClientRect(w.handle, &r);
    return x >= r.left.get() && x < r.right.get() && y >= r.top.get() && y < r.bottom.get();
}

DWORD kind(const Window& w) { return w.style & BS_TYPEMASK; }

// The class is tested first because siblings of other classes use the same low style bits for
// other things.
bool is_radio(const Window& w) {
    return is_class(w, "BUTTON") && (kind(w) == BS_RADIOBUTTON || kind(w) == BS_AUTORADIOBUTTON);
}

// Checks this automatic radio button and clears the others of its group.
void check_in_group(Window& w) {
    // Without a parent, or when the parent doesn't list this window, no check state changes.
    auto parent = peek_window(w.parent);
    if (!parent) return;
    const auto& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), w.handle);
    if (at == siblings.end()) return;
    auto first = at;
    // Walks back to the sibling that opens the group, or to the parent's first child. With
    // children A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, it stops at A.
    while (first != siblings.begin()) {
        auto s = peek_window(*first);
        if (s && (s->style & WS_GROUP)) break;
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
        auto s = peek_window(*it);
        if (!s) continue;
        // The first sibling may carry WS_GROUP itself, so only a later one ends the group: in the
        // example, D.
        if (it != first && (s->style & WS_GROUP)) break;
        // The clicked button gets its own check through this message too; click() doesn't set it
        // directly.
        if (is_radio(*s) && kind(*s) == BS_AUTORADIOBUTTON) send(*it, BM_SETCHECK, *it == w.handle ? 1 : 0, 0);
    }
}

// The check changes before BN_CLICKED goes out, so a parent that asks for the state in its handler
// reads the new one. Kinds that aren't automatic keep their check, and the parent has to set it.
void click(Window& w) {
    ButtonState& b = state_of<ButtonState>(w);
    switch (kind(w)) {
        case BS_AUTOCHECKBOX: b.check = b.check ? BST_UNCHECKED : BST_CHECKED; break;
        // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
        case BS_AUTO3STATE: b.check = (b.check + 1) % 3; break;
        case BS_AUTORADIOBUTTON: check_in_group(w); break;
        default: break;
    }
    invalidate(w);
    notify_parent(w, BN_CLICKED);
}

LRESULT dialog_code(const Window& w) {
    switch (kind(w)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

}  // namespace

LRESULT button_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    ButtonState& b = state_of<ButtonState>(*w);
    switch (m) {
        case BM_GETCHECK: return static_cast<LRESULT>(b.check);
        case BM_SETCHECK:
            // Values beyond indeterminate (2) count as checked, so 5 is stored as 1; this keeps
            // `check` within 0 to 2.
            b.check = wp > BST_INDETERMINATE ? BST_CHECKED : wp;
            invalidate(*w);
            return 0;
        // The check takes the low two bits and the flags lie above it: checked, pushed and focused
        // is 1 | 4 | 8 = 13.
        case BM_GETSTATE: return static_cast<LRESULT>(b.check | (b.pushed ? BST_PUSHED : 0) | (sys().focus == h ? BST_FOCUS : 0));
        case BM_SETSTATE: b.pushed = wp != 0; invalidate(*w); return 0;
        case BM_SETSTYLE:
            // Only the low 16 bits, the button's own styles, are replaced; window styles such as
            // WS_CHILD and WS_DISABLED stay.
            w->style = (w->style & ~0xFFFFu) | (wp & 0xFFFF);
            invalidate(*w);
            return 0;
        case BM_CLICK:
            if (!(w->style & WS_DISABLED)) click(*w);
            return 0;
        case WM_GETDLGCODE: return dialog_code(*w);
        case WM_LBUTTONDOWN:
            // The button holds the mouse until it is let go: pushed while the
            // pointer is over it, a click only when let go there.
            if (kind(*w) != BS_GROUPBOX) {
                win::SetFocus(h);
                b.pushed = true;
                b.tracking = true;
                win::SetCapture(h);
                invalidate(*w);
            }
            return 0;
        case WM_MOUSEMOVE:
            // Acts only when the pointer crosses the edge, so moves that stay inside or outside
            // cause no repaint.
            if (b.tracking && b.pushed != inside(*w, lp)) {
                b.pushed = !b.pushed;
                invalidate(*w);
            }
            return 0;
        case kCaptureChanged:
            // Losing the capture in mid-press drops the press, and no click follows.
            if (b.tracking) {
                b.tracking = false;
                b.pushed = false;
                invalidate(*w);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            // The press ends here without setting `pushed`, so the release that follows makes no
            // click. Other buttons take the second press as an ordinary one, and fast clicking
            // counts each time.
            if (is_radio(*w) || (w->style & BS_NOTIFY)) {
                notify_parent(*w, BN_DOUBLECLICKED);
                return 0;
            }
            return button_proc(h, WM_LBUTTONDOWN, wp, lp);
        case WM_LBUTTONUP: {
            const bool was_tracking = b.tracking;
            // Without a tracked press, a button pushed by other means clicks wherever the pointer
            // is; with one, the release must also lie inside.
            const bool on_it = b.pushed && (!was_tracking || inside(*w, lp));
            // Both flags are cleared before the capture is released, because that brings
            // WM_CAPTURECHANGED back to this procedure, which must then find no press to drop.
            b.tracking = false;
            b.pushed = false;
            if (was_tracking && sys().capture == h) win::ReleaseCapture();
            invalidate(*w);
            if (on_it) click(*w);
            return 0;
        }
        case WM_KEYDOWN:
            if (wp == VK_SPACE && kind(*w) != BS_GROUPBOX) {
                b.pushed = true;
                invalidate(*w);
            }
            return 0;
        case WM_KEYUP:
            // The click comes on release, and only if the button is still pushed: WM_KILLFOCUS
            // clears the flag, so moving the focus away with the key held cancels it.
            if (wp == VK_SPACE && b.pushed) {
                b.pushed = false;
                click(*w);
                return 0;
            }
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_CHAR: return 0;
        case WM_SETFOCUS:
            invalidate(*w);
            if (w->style & BS_NOTIFY) notify_parent(*w, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            b.pushed = false;
            invalidate(*w);
            if (w->style & BS_NOTIFY) notify_parent(*w, BN_KILLFOCUS);
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd

namespace qvplat::wnd {

// Flags are added to d.state, so those the caller has already set survive.
void describe_button(Window& w, paint::ControlDesc& d) {
    ButtonState& b = state_of<ButtonState>(w);
    d.check = static_cast<int>(b.check);
    if (b.pushed) d.state |= paint::kStatePushed;
    if ((w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) d.state |= paint::kStateDefault;
}

}  // namespace qvplat::wnd
