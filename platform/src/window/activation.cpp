// Showing, activation, focus, capture, the key-state table, the caret and
// the cursor: the state the scripted user and the run time share.
#include <algorithm>

#include "controls.h"
#include "qvplat/classic_look.h"
#include "qvplat/last_error.h"
#include "qvplat/ui_journal.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

// Whether `owner` owns `h`, directly or through owned windows between them.
bool owned_by(HWND h, HWND owner) {
    auto w = peek_window(h);
    for (size_t depth = 0; w && w->owner && depth < sys().top_level.size(); ++depth) {
        if (w->owner == owner) return true;
        w = peek_window(w->owner);
    }
    return false;
}

// The next visible, enabled top-level window to activate after `gone`.
HWND next_active(HWND gone) {
    for (HWND t : sys().top_level) {
        if (t == gone) continue;
        auto w = peek_window(t);
        if (w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return t;
    }
    return 0;
}

// Where a window goes when minimized: a caption bar 160 pixels wide at the
// bottom left of the screen (of its parent's client area for a child), to
// the right of the windows already minimized there.
void place_minimized(Window& w) {
    const int32_t cx = 160;
    const paint::FrameLayout l = paint::frame_layout(w.style, w.ex_style, cx, 200, 0);
    const int32_t cy = l.client.top + (l.client.top > l.border ? l.border : 0);
    int32_t bottom = win::GetSystemMetrics(SM_CYSCREEN);
    if (w.style & WS_CHILD) {
        RECT r{};
        win::GetClientRect(w.parent, &r);
        bottom = r.bottom.get();
    }
    int32_t slot = 0;
    const std::vector<HWND>& siblings = (w.style & WS_CHILD) ? peek_window(w.parent)->children : sys().top_level;
    for (HWND o : siblings)
        if (auto s = peek_window(o); s && o != w.handle && s->minimized && (s->style & WS_VISIBLE)) ++slot;
    set_position(w, slot * cx, bottom - cy, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The next top-level window to activate after `gone` is minimized: one that
// is not minimized itself, else none.
HWND next_shown(HWND gone) {
    for (HWND t : sys().top_level) {
        auto w = peek_window(t);
        if (t != gone && w && !w->destroying && !w->minimized && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
            return t;
    }
    return 0;
}

}  // namespace

bool within_disabled(HWND h) {
    for (auto w = peek_window(h); w; w = (w->style & WS_CHILD) ? peek_window(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return true;
    return false;
}

HWND top_level_of(HWND h) {
    auto w = peek_window(h);
    while (w && (w->style & WS_CHILD)) w = peek_window(w->parent);
    return w ? w->handle : 0;
}

void raise_top_level(HWND top) {
    auto& list = sys().top_level;
    std::vector<HWND> front;
    for (HWND t : list)
        if (owned_by(t, top)) front.push_back(t);
    front.push_back(top);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](HWND t) { return std::find(front.begin(), front.end(), t) != front.end(); }),
               list.end());
    // A window that is not topmost goes in front of the others, behind the
    // topmost ones: a system-modal box stays in front of every click.
    auto at = list.begin();
    if (auto w = peek_window(top); !w || !(w->ex_style & WS_EX_TOPMOST))
        at = std::find_if(list.begin(), list.end(), [](HWND t) {
            auto o = peek_window(t);
            return !o || !(o->ex_style & WS_EX_TOPMOST);
        });
    list.insert(at, front.begin(), front.end());
}

void press_on_disabled(HWND top, UINT message) {
    // Another thread's window gets the default answer without a cross-thread send.
    auto w = peek_window(top);
    if (!w) return;
    if (w->thread == current_thread())
        send(top, WM_SETCURSOR, top, static_cast<LPARAM>((HTERROR & 0xFFFF) | (static_cast<uint32_t>(message) << 16)));
    else
        win::MessageBeep(0);
    if (!peek_window(top)) return;
    // The front-most enabled window it owns: the box or dialog that waits
    // (the popups of menus and drop-downs, topmost and never active, aside).
    for (HWND t : sys().top_level) {
        auto o = peek_window(t);
        if (!o || t == top || o->destroying || !(o->style & WS_VISIBLE) || (o->style & WS_DISABLED) ||
            (o->ex_style & WS_EX_TOPMOST) || !owned_by(t, top))
            continue;
        raise_top_level(t);
        if (sys().active != t) activate(t, WA_ACTIVE);
        return;
    }
}

// A dialog that is a child window (a panel shown inside a frame) is never
// activated or deactivated itself, so nothing tells it when the focus leaves
// it with its top-level window: it notes the control inside it that takes the
// focus, and gives the focus back to that control when it is given the focus
// or its frame's activation again.
void note_child_dialog_focus(HWND focus) {
    auto f = peek_window(focus);
    if (!f || !(f->style & WS_CHILD)) return;
    for (auto w = peek_window(f->parent); w && (w->style & WS_CHILD); w = peek_window(w->parent))
        if (w->dialog) w->dialog_focus = focus;
}

void set_focus_to(HWND h) {
    HWND old = sys().focus;
    if (old == h) return;
    sys().focus = h;
    if (old && peek_window(old)) send(old, WM_KILLFOCUS, h, 0);
    if (h && sys().focus == h && peek_window(h)) send(h, WM_SETFOCUS, old, 0);
    if (h && sys().focus == h) note_mdi_focus(h);
    if (h && sys().focus == h) note_sheet_focus(h);
    if (h && sys().focus == h) note_child_dialog_focus(h);
}

void activate(HWND h, WPARAM how) {
    HWND old = sys().active;
    if (old == h) return;
    sys().active = h;
    if (old && peek_window(old)) {
        send(old, WM_NCACTIVATE, 0, 0);
        send(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(h));
    }
    if (!h) {
        set_focus_to(0);
        return;
    }
    sys().foreground = h;
    if (!sys().app_active) {
        sys().app_active = true;
        send(h, WM_ACTIVATEAPP, 1, 0);
        // The application's return may activate another of its windows
        // itself (the one it was left in): that activation stands.
        if (sys().active != h) return;
    }
    send(h, WM_NCACTIVATE, 1, 0);
    send(h, WM_ACTIVATE, how, static_cast<LPARAM>(old));
}

void deactivate_application() {
    if (!sys().app_active) return;
    HWND old = sys().active;
    sys().active = 0;
    sys().foreground = 0;
    if (old && peek_window(old)) {
        send(old, WM_NCACTIVATE, 0, 0);
        send(old, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    sys().app_active = false;
    // The window that was active hears it last: a window that notes where
    // the application was left notes that one.
    std::vector<HWND> tops = sys().top_level;
    std::stable_partition(tops.begin(), tops.end(), [old](HWND t) { return t != old; });
    for (HWND t : tops)
        if (peek_window(t)) send(t, WM_ACTIVATEAPP, 0, 0);
    set_focus_to(0);
}

void window_gone(Window& w) {
    HWND h = w.handle;
    auto& timers = sys().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == h; }),
                 timers.end());
    if (sys().capture == h) sys().capture = 0;
    if (sys().caret.hwnd == h) sys().caret = Caret{};
    if (sys().focus == h) {
        sys().focus = 0;
    }
    if (sys().active == h) {
        sys().active = 0;
        if (sys().foreground == h) sys().foreground = 0;
        HWND next = next_active(h);
        if (next) activate(next, WA_ACTIVE);
    }
    if (sys().foreground == h) sys().foreground = 0;
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

BOOL ShowWindow(HWND h, int command) {
    Guard g(sys().lock);
    LRESULT r = 0;
    if (is_foreign(h)) return foreign_request(h, 3, 0, static_cast<WPARAM>(command), 0, &r) ? r : 0;
    auto w = window(h);
    if (!w) return 0;
    if (command == SW_RESTORE) qvplat::journal_ui("restore", {qvplat::hex_field(h)});
    BOOL was_visible = (w->style & WS_VISIBLE) ? 1 : 0;
    bool top = !(w->style & WS_CHILD);
    if (command == SW_HIDE) {
        if (!was_visible) return 0;
        send(h, WM_SHOWWINDOW, 0, 0);
        w->style &= ~WS_VISIBLE;
        if (auto p = peek_window(w->parent)) invalidate(*p);
        if (sys().focus == h || IsChild(h, sys().focus)) set_focus_to(top ? 0 : w->parent);
        if (top && sys().active == h) activate(next_active(h), WA_ACTIVE);
        qvplat::journal_ui("hide", {qvplat::hex_field(h)});
        return was_visible;
    }
    const bool was_minimized = w->minimized;
    bool maximize = command == SW_SHOWMAXIMIZED || command == SW_MAXIMIZE;
    bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    // A window minimized from maximized is restored to maximized.
    if (command == SW_RESTORE && w->minimized && w->restore_maximized) {
        maximize = true;
        restore = false;
    }
    if (!was_visible) send(h, WM_SHOWWINDOW, 1, 0);
    if (!peek_window(h)) return was_visible;
    w->style |= WS_VISIBLE;
    if (maximize && !w->maximized) {
        w->maximized = true;
        w->minimized = w->restore_maximized = false;
        w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        RECT r{};
        if (w->parent) GetClientRect(w->parent, &r);
        else SystemParametersInfoA(0x0030, 0, &r, 0);
        set_position(*w, r.left.get(), r.top.get(), r.right.get() - r.left.get(), r.bottom.get() - r.top.get(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (minimize && !w->minimized) {
        // Shrunk to its caption (WM_SIZE SIZE_MINIMIZED by way of
        // WM_WINDOWPOSCHANGED); for a top-level window the activation, then
        // the focus, go elsewhere: the window is told it is deactivated while
        // its focused control still has the focus (a dialog keeps that
        // control for its restore).
        w->restore_maximized = w->maximized;
        w->minimized = true;
        w->maximized = false;
        w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
        place_minimized(*w);
        if (!peek_window(h)) return was_visible;
        const HWND had = sys().focus == h || IsChild(h, sys().focus) ? sys().focus : 0;
        if (top && sys().active == h) {
            if (HWND next = next_shown(h)) activate(next, WA_ACTIVE);
        }
        if (!peek_window(h)) return was_visible;
        // No other window took the activation (the windows beneath it are
        // disabled): it stays active, and its restore gives the focus back.
        w->minimized_focus = top && sys().active == h ? had : 0;
        if (sys().focus == h || IsChild(h, sys().focus)) set_focus_to(top ? 0 : w->parent);
    } else if (restore && (w->maximized || w->minimized)) {
        w->maximized = w->minimized = w->restore_maximized = false;
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        set_position(*w, w->normal_x, w->normal_y, w->normal_cx, w->normal_cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (!was_visible) {
        set_position(*w, w->x, w->y, w->cx, w->cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    invalidate(*w);
    bool no_activate = command == SW_SHOWNOACTIVATE || command == SW_SHOWNA || command == SW_SHOWMINNOACTIVE ||
                       command == SW_MINIMIZE;
    if (top && !no_activate && !(w->style & WS_DISABLED) && peek_window(h)) {
        if (sys().active != h) {
            raise_top_level(h);
            activate(h, WA_ACTIVE);
        } else if (was_minimized && !w->minimized && sys().focus == 0) {
            // A minimized window that stayed active (no other window could
            // take the activation) takes the focus back as it is restored,
            // as activation would give it: to the control that had it, else
            // to the window (a dialog hands it on to its control).
            const HWND had = w->minimized_focus;
            w->minimized_focus = 0;
            const bool usable = had && IsWindow(had) && (had == h || IsChild(h, had)) && IsWindowVisible(had) &&
                                IsWindowEnabled(had);
            SetFocus(usable ? had : h);
        }
    }
    if (!was_visible) qvplat::journal_ui("show", {qvplat::hex_field(h), w->cls->name, journal_text(*w)});
    return was_visible;
}

BOOL UpdateWindow(HWND h) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    if (w->update && (w->style & WS_VISIBLE)) send(h, WM_PAINT, 0, 0);
    return 1;
}

HWND SetFocus(HWND h) {
    Guard g(sys().lock);
    HWND old = sys().focus;
    if (h) {
        auto w = window(h);
        if (!w) return 0;
        // A disabled window takes no focus, nor does one inside a disabled
        // window (the window beneath a modal box): focusing it would
        // activate its disabled top-level window and send the person's keys
        // there while the box waits.
        if (within_disabled(h)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        HWND top = top_level_of(h);
        if (top != sys().active) activate(top, WA_ACTIVE);
        if (!peek_window(h)) return 0;
    }
    set_focus_to(h);
    if (!old) SetLastError(ERROR_SUCCESS);
    return old;
}

HWND GetFocus() {
    Guard g(sys().lock);
    if (!sys().focus) SetLastError(ERROR_SUCCESS);
    return sys().focus;
}

HWND SetActiveWindow(HWND h) {
    Guard g(sys().lock);
    HWND old = sys().active;
    if (h) {
        auto w = window(h);
        if (!w) return 0;
        h = top_level_of(h);
        raise_top_level(h);
    }
    activate(h, WA_ACTIVE);
    if (!old) SetLastError(ERROR_SUCCESS);
    return old;
}

HWND GetActiveWindow() {
    Guard g(sys().lock);
    if (!sys().active) SetLastError(ERROR_SUCCESS);
    return sys().active;
}

BOOL SetForegroundWindow(HWND h) {
    Guard g(sys().lock);
    LRESULT r = 0;
    if (is_foreign(h)) return foreign_request(h, 4, 0, 0, 0, &r) ? r : 0;
    auto w = window(h);
    if (!w) return 0;
    HWND top = top_level_of(h);
    raise_top_level(top);
    activate(top, WA_ACTIVE);
    sys().foreground = top;
    qvplat::journal_ui("foreground", {qvplat::hex_field(top)});
    return 1;
}

HWND GetForegroundWindow() {
    Guard g(sys().lock);
    if (!sys().foreground) SetLastError(ERROR_SUCCESS);
    return sys().foreground;
}

HWND SetCapture(HWND h) {
    Guard g(sys().lock);
    HWND old = sys().capture;
    if (h && !window(h)) return 0;
    sys().capture = h;
    return old;
}

BOOL ReleaseCapture() {
    Guard g(sys().lock);
    HWND old = sys().capture;
    sys().capture = 0;
    if (old && peek_window(old)) send(old, 0x0215 /* WM_CAPTURECHANGED */, 0, 0);
    return 1;
}

HWND GetCapture() {
    Guard g(sys().lock);
    return sys().capture;
}

int16_t GetKeyState(int key) {
    Guard g(sys().lock);
    unsigned char s = sys().key_state[key & 0xFF];
    return static_cast<int16_t>(((s & 0x80) ? 0x8000 | 0x80 : 0) | (s & 1));
}

int16_t GetAsyncKeyState(int key) {
    Guard g(sys().lock);
    unsigned char s = sys().async_key_state[key & 0xFF];
    return static_cast<int16_t>((s & 0x80) ? 0x8000 : 0);
}

BOOL CreateCaret(HWND h, uint32_t, int width, int height) {
    Guard g(sys().lock);
    if (!window(h)) return 0;
    sys().caret = Caret{h, 0, 0, width, height, 1};
    return 1;
}

BOOL DestroyCaret() {
    Guard g(sys().lock);
    if (!sys().caret.hwnd) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    sys().caret = Caret{};
    return 1;
}

BOOL ShowCaret(HWND h) {
    Guard g(sys().lock);
    Caret& c = sys().caret;
    if (!c.hwnd || (h && h != c.hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    if (c.hide > 0) --c.hide;
    return 1;
}

BOOL HideCaret(HWND h) {
    Guard g(sys().lock);
    Caret& c = sys().caret;
    if (!c.hwnd || (h && h != c.hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    ++c.hide;
    return 1;
}

BOOL SetCaretPos(int x, int y) {
    Guard g(sys().lock);
    if (!sys().caret.hwnd) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    sys().caret.x = x;
    sys().caret.y = y;
    return 1;
}

BOOL GetCaretPos(POINT* point) {
    Guard g(sys().lock);
    if (!point) {
        SetLastError(ERROR_NOACCESS);
        return 0;
    }
    point->x.set(sys().caret.x);
    point->y.set(sys().caret.y);
    return 1;
}

int ShowCursor(BOOL show) {
    Guard g(sys().lock);
    sys().cursor_count += show ? 1 : -1;
    if (sys().cursor_count == 0) SetLastError(ERROR_SUCCESS);
    return sys().cursor_count;
}

BOOL GetCursorPos(POINT* point) {
    Guard g(sys().lock);
    if (!point) {
        SetLastError(ERROR_NOACCESS);
        return 0;
    }
    const CursorPos at = cursor_pos();
    point->x.set(at.x);
    point->y.set(at.y);
    return 1;
}

BOOL SetCursorPos(int x, int y) {
    Guard g(sys().lock);
    set_cursor_pos(x, y);
    return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
    Guard g(sys().lock);
    HCURSOR old = sys().cursor;
    sys().cursor = cursor;
    return old;
}

HCURSOR LoadCursorA(HINSTANCE instance, uint32_t name) {
    struct Cursor final : qvplat::HandleObject {
        const char* kind() const override { return "cursor"; }
    };
    static std::map<uint32_t, HCURSOR> loaded;
    Guard g(sys().lock);
    bool known = (name >= 32512 && name <= 32517) || (name >= 32640 && name <= 32651);
    if (instance != 0 || !known) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    HCURSOR& h = loaded[name];
    if (!h) h = qvplat::HandleTable::global().insert(std::make_shared<Cursor>());
    return h;
}

BOOL MessageBeep(UINT type) {
    qvplat::journal_ui("beep", {qvplat::hex_field(type)});
    return 1;
}

}  // namespace win
