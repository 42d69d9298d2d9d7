// Windows: creation and destruction in the system's message order, the
// hierarchy (parent, owner, z-order), window data and texts.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "controls.h"
#include "qvplat/last_error.h"
#include "qvplat/menu.h"
#include "qvplat/process.h"
#include "qvplat/ui_journal.h"
#include "qvplat/utf8.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

// A window without a parent, or whose parent's handle no longer resolves, is looked for among the
// top-level windows. The reference is into live state, so it must not be held across anything that
// can destroy the parent.
std::vector<HWND>& sibling_list(const Window& w) {
    if (w.parent) {
        auto p = peek_window(w.parent);
        if (p) return p->children;
    }
    return sys().top_level;
}

// Works from w.parent, so it has to run before that field changes, as in SetParent. A handle not
// in the list leaves it unchanged.
void unlink(Window& w) {
    auto& list = sibling_list(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// Climbs from parent to parent until a window that is not a child, or one with
// WS_EX_NOPARENTNOTIFY, has been reached. The receivers all get the handle and id of the window it
// started from: id 5 with WM_CREATE (1) gives a wparam of 0x00050001.
void notify_parents(const Window& w, UINT event) {
    if (!(w.style & WS_CHILD) || (w.ex_style & WS_EX_NOPARENTNOTIFY)) return;
    HWND h = w.handle;
    for (auto child = peek_window(h); child && (child->style & WS_CHILD);) {
        auto p = peek_window(child->parent);
        if (!p) break;
        send(p->handle, WM_PARENTNOTIFY, (event & 0xFFFF) | (w.id << 16), static_cast<LPARAM>(h));
        if (child->ex_style & WS_EX_NOPARENTNOTIFY) break;
        child = p;
    }
}

// Goes from the top down: a window hears WM_DESTROY before its children do. The flag is set first
// so that a DestroyWindow called from the handler returns at once. The child list is copied
// because handlers may change it.
void send_destroy(Window& w) {
    w.destroying = true;
    send(w.handle, WM_DESTROY, 0, 0);
    for (HWND c : std::vector<HWND>(w.children))
        if (auto cw = peek_window(c)) send_destroy(*cw);
}

// Goes from the bottom up, so children are forgotten before their parent. forget_window has to
// stay last, since WM_NCDESTROY is still sent by handle and the menus and class count are still
// reached through the window.
void send_ncdestroy(Window& w) {
    for (HWND c : std::vector<HWND>(w.children))
        if (auto cw = peek_window(c)) send_ncdestroy(*cw);
    window_gone(w);
    send(w.handle, WM_NCDESTROY, 0, 0);
    destroy_window_menus(w);
    w.cls->windows--;
    w.children.clear();
    forget_window(w);
}

// The default size of a top-level window given CW_USEDEFAULT.
void default_geometry(int& x, int& y, int& cx, int& cy) {
    static int cascade = 0;
    int sw = win::GetSystemMetrics(SM_CXSCREEN), sh = win::GetSystemMetrics(SM_CYSCREEN);
    if (x == CW_USEDEFAULT) {
        // Each defaulted window is placed 26 pixels further right and down, from 0 to 182, and the
        // ninth starts at 0 again. A y given along with a defaulted x is ignored.
        x = y = 26 * (cascade++ % 8);
    }
    // The width alone decides: when it is defaulted, the height is replaced as well. A 1024 by 768
    // screen gives 768 by 576.
    if (cx == CW_USEDEFAULT) {
        cx = sw * 3 / 4;
        cy = sh * 3 / 4;
    }
}

}  // namespace

LRESULT send_slow(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = fast_window(h);
    if (!w) {
        win::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window's procedure runs on the thread that created it; a send from any other thread is
    // handed over.
    if (w->thread != current_thread()) return send_to_thread(w->thread, h, message, wparam, lparam);
    int& depth = thread_context().send_depth;
    // The depth counts nested sends of this thread. At the limit the message is answered with 0
    // and the procedure is not called, which stops handlers that keep sending to each other before
    // they exhaust the stack.
    if (depth >= kMaxSendDepth) {
        win::SetLastError(ERROR_STACK_OVERFLOW);
        return 0;
    }
    ++depth;
    // proc_fn is called directly when it is set; otherwise the 32-bit value in proc goes through
    // call_window_procedure.
    LRESULT r = w->proc_fn ? w->proc_fn(h, message, wparam, lparam)
                           : call_window_procedure(w->proc, h, message, wparam, lparam);
    --depth;
    return r;
}

LRESULT send(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
    return send_inline(h, message, wparam, lparam);
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

// Checks the arguments, enters the window in the handle table and its sibling list, then sends the
// creation messages in a fixed order. Handlers can already find the window by its handle during
// those messages, and may refuse or destroy it, so the result is 0 unless the handle still
// resolves at the end.
HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, const void* param) {
    Guard g(sys().lock);
    auto cls = find_class(class_name);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return 0;
    }
    // CREATESTRUCT carries this pointer in a 32-bit field, so one that does not fit is refused
    // before anything is created.
    if (!fits32(param)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A top-level window's menu must be a menu: a handle of anything else
    // would reserve a menu bar that nothing can fill.
    if (!(style & WS_CHILD) && menu_or_id && !IsMenu(menu_or_id)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    HWND owner = 0;
    if (style & WS_CHILD) {
        if (!window(parent)) return 0;
    } else if (parent) {
        // A child cannot own a window, so the owner becomes the nearest window above it that is
        // not a child. parent is then cleared, which keeps w->parent at 0 for top-level windows.
        auto o = window(parent);
        if (!o) return 0;
        while (o && (o->style & WS_CHILD)) o = peek_window(o->parent);
        owner = o ? o->handle : 0;
        parent = 0;
    }
    if (!(style & WS_CHILD)) default_geometry(x, y, width, height);
    else {
        // Children have no default placement: a defaulted x zeroes both coordinates, and a
        // defaulted width both sizes.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }

    auto w = std::make_shared<Window>();
    HWND h = qvplat::HandleTable::global().insert(w);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    w->handle = h;
    w->cls = cls;
    // Balanced by the decrement in send_ncdestroy, or by the one in abort_creation when
    // WM_NCCREATE refuses.
    cls->windows++;
    set_procedure(*w, cls->proc);
    w->parent = parent;
    w->owner = owner;
    // WS_VISIBLE is held back until ShowWindow at the end, so handlers of the creation messages
    // see a window that is still hidden.
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    // Null and other values below 0x10000 are not addresses of text and must not be read; the text
    // then stays empty.
    if (reinterpret_cast<uintptr_t>(name) >= 0x10000) w->text = name;
    w->x = x;
    w->y = y;
    w->cx = std::max(width, 0);
    w->cy = std::max(height, 0);
    w->normal_x = x;
    w->normal_y = y;
    w->normal_cx = w->cx;
    w->normal_cy = w->cy;
    w->instance = instance;
    // The one argument has two meanings: a child's identifier or a top-level window's menu.
    if (style & WS_CHILD) w->id = menu_or_id;
    else w->menu = menu_or_id;
    w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
    w->thread = current_thread();
    // A new child goes behind its siblings, while a new top-level window goes in front of the
    // others.
    if (style & WS_CHILD) {
        window(parent)->children.push_back(h);
    } else {
        sys().top_level.insert(sys().top_level.begin(), h);
    }

    // The record handed to WM_NCCREATE and WM_CREATE has 32-bit fields, so pointers are stored
    // through low32.
    LowRecord record(sizeof(CREATESTRUCT));
    auto* cs = static_cast<CREATESTRUCT*>(record.get());
    cs->lpCreateParams.set(low32(param));
    cs->hInstance.set(instance);
    cs->hMenu.set(menu_or_id);
    cs->hwndParent.set(parent ? parent : owner);
    cs->cx.set(w->cx);
    cs->cy.set(w->cy);
    cs->x.set(x);
    cs->y.set(y);
    cs->style.set(static_cast<int32_t>(style));
    // A name whose address does not fit is passed as 0, though w->text already holds it; a class
    // name that does not fit is replaced by the class's atom.
    cs->lpszName.set(fits32(name) ? low32(name) : 0);
    cs->lpszClass.set(fits32(class_name) ? low32(class_name) : cls->atom);
    cs->dwExStyle.set(ex_style);

    // Undoes a refused creation. Before WM_NCCREATE has succeeded the window is taken out by hand,
    // without destruction messages; after that DestroyWindow does the full sequence. The handle is
    // looked up again because the handler may have destroyed the window itself.
    auto abort_creation = [&](bool created) {
        if (created) {
            DestroyWindow(h);
        } else if (auto alive = peek_window(h)) {
            unlink(*alive);
            alive->cls->windows--;
            forget_window(*alive);
        }
        return HWND{0};
    };

    if (!(style & WS_CHILD)) {
        LowRecord mmi(sizeof(MINMAXINFO));
        send(h, WM_GETMINMAXINFO, 0, mmi.lparam());
    }
    if (!send(h, WM_NCCREATE, 0, record.lparam())) return abort_creation(false);
    w->created = true;
    {
        LowRecord rc(sizeof(RECT) * 3 + sizeof(WINDOWPOS));
        auto* r = static_cast<RECT*>(rc.get());
        r->left.set(x);
        r->top.set(y);
        r->right.set(x + w->cx);
        r->bottom.set(y + w->cy);
        send(h, WM_NCCALCSIZE, 0, rc.lparam());
    }
    // Only -1 refuses here, whereas WM_NCCREATE refuses with 0.
    if (send(h, WM_CREATE, 0, record.lparam()) == -1) return abort_creation(true);
    // The handler may have destroyed the window and still answered success. w keeps the object in
    // memory, but the handle is dead and must not be returned.
    if (!peek_window(h)) return 0;
    send(h, WM_SIZE, SIZE_RESTORED, 0);
    send(h, WM_MOVE, 0, 0);
    notify_parents(*w, WM_CREATE);
    if (!(style & WS_CHILD)) publish_top_level_windows();
    qvplat::journal_ui("create", {qvplat::hex_field(h), w->cls->name, journal_text(*w), qvplat::hex_field(w->parent)});
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    if (!peek_window(h)) return 0;
    return h;
}

// Destroys the windows this one owns first, then hides it, tells its parents, and sends WM_DESTROY
// downwards and WM_NCDESTROY upwards through its children. The local w keeps the object alive past
// forget_window, so unlink can still read its parent and handle.
BOOL DestroyWindow(HWND h) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    // A nested call from a handler during destruction reports success and leaves the work to the
    // outer call.
    if (w->destroying) return 1;
    // A copy is walked, because each recursive call removes entries from top_level.
    for (HWND t : std::vector<HWND>(sys().top_level)) {
        auto o = peek_window(t);
        if (o && o->owner == h) DestroyWindow(t);
    }
    if (w->style & WS_VISIBLE) {
        // The bit is cleared before the parent is invalidated, so that the parent repaints with
        // this window already hidden.
        w->style &= ~WS_VISIBLE;
        if (w->parent) {
            if (auto p = peek_window(w->parent)) invalidate(*p);
        }
    }
    qvplat::journal_ui("destroy", {qvplat::hex_field(h)});
    notify_parents(*w, WM_DESTROY);
    send_destroy(*w);
    send_ncdestroy(*w);
    unlink(*w);
    forget_surface(h);
    if (!w->parent) publish_top_level_windows();
    return 1;
}

BOOL IsWindow(HWND h) {
    Guard g(sys().lock);
    // Another process's handle counts as a window only while foreign_windows still lists it.
    if (is_foreign(h)) {
        std::vector<HWND> listed = foreign_windows();
        return std::find(listed.begin(), listed.end(), h) != listed.end() ? 1 : 0;
    }
    return peek_window(h) ? 1 : 0;
}

// Descendants at any depth count, but the climb ends at the first window without WS_CHILD, so an
// owned window is not a child of its owner. A window is not its own child.
BOOL IsChild(HWND parent, HWND h) {
    Guard g(sys().lock);
    for (auto w = peek_window(h); w && (w->style & WS_CHILD); w = peek_window(w->parent))
        if (w->parent == parent) return 1;
    return 0;
}

BOOL IsIconic(HWND h) {
    Guard g(sys().lock);
    auto w = peek_window(h);
    return w && w->minimized ? 1 : 0;
}

BOOL IsZoomed(HWND h) {
    Guard g(sys().lock);
    auto w = peek_window(h);
    return w && w->maximized ? 1 : 0;
}

BOOL IsWindowVisible(HWND h) {
    Guard g(sys().lock);
    auto w = peek_window(h);
    if (!w) return 0;
    // One hidden ancestor is enough to make a child invisible, even if its own WS_VISIBLE is set.
    // Owners play no part.
    for (; w; w = (w->style & WS_CHILD) ? peek_window(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return 0;
    return 1;
}

BOOL IsWindowEnabled(HWND h) {
    Guard g(sys().lock);
    auto w = window(h);
    return w && !(w->style & WS_DISABLED) ? 1 : 0;
}

// Answers whether the window was disabled before the call, not whether the call worked. Asking for
// the state it already has sends no message and repaints nothing.
BOOL EnableWindow(HWND h, BOOL enable) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    BOOL was_disabled = (w->style & WS_DISABLED) ? 1 : 0;
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        qvplat::journal_ui("enable", {qvplat::hex_field(h)});
        send(h, WM_ENABLE, 1, 0);
        invalidate(*w);
    } else if (!enable && !was_disabled) {
        w->style |= WS_DISABLED;
        qvplat::journal_ui("disable", {qvplat::hex_field(h)});
        send(h, WM_CANCELMODE, 0, 0);
        // The focus may not stay in a disabled window or in anything beneath it; it is dropped
        // before WM_ENABLE tells the window of the change.
        if (sys().focus == h || IsChild(h, sys().focus)) set_focus_to(0);
        send(h, WM_ENABLE, 0, 0);
        invalidate(*w);
    }
    return was_disabled;
}

HWND GetParent(HWND h) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    HWND r = (w->style & WS_CHILD) ? w->parent : w->owner;
    // 0 is also a valid answer here, so the last error is cleared to tell a window with neither
    // parent nor owner from a bad handle.
    if (!r) SetLastError(ERROR_SUCCESS);
    return r;
}

HWND SetParent(HWND h, HWND parent) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    if (parent && !window(parent)) return 0;
    // Putting a window under itself or its own descendant would close a loop, and the climbs
    // through w->parent, such as the one in IsChild, would not end.
    if (parent == h || IsChild(h, parent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Read before unlinking. A window without a parent reports the desktop, which leaves 0 to mean
    // failure.
    HWND old = w->parent ? w->parent : sys().desktop;
    // The window keeps its place relative to its parent: a child at (0, 0)
    // of its old parent's client area is at (0, 0) of the new one's.
    unlink(*w);
    // Both 0 and the desktop make the window top-level. Either way it goes to the front of its new
    // siblings, and its style bits stay as they were.
    if (parent && parent != sys().desktop) {
        auto p = peek_window(parent);
        p->children.insert(p->children.begin(), h);
        w->parent = parent;
    } else {
        w->parent = 0;
        sys().top_level.insert(sys().top_level.begin(), h);
    }
    return old;
}

HWND GetWindow(HWND h, UINT command) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    HWND r = 0;
    // Bound by reference, because `at` is an iterator into this very list and is compared with its
    // ends below.
    auto& list = w->parent ? peek_window(w->parent)->children : sys().top_level;
    auto at = std::find(list.begin(), list.end(), h);
    switch (command) {
        case GW_CHILD: r = w->children.empty() ? 0 : w->children.front(); break;
        case GW_OWNER: r = w->owner; break;
        case GW_HWNDFIRST: r = list.empty() ? 0 : list.front(); break;
        case GW_HWNDLAST: r = list.empty() ? 0 : list.back(); break;
        case GW_HWNDNEXT: r = (at != list.end() && at + 1 != list.end()) ? *(at + 1) : 0; break;
        case GW_HWNDPREV: r = (at != list.end() && at != list.begin()) ? *(at - 1) : 0; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
    if (!r) SetLastError(ERROR_SUCCESS);
    return r;
}

HWND GetDesktopWindow() {
    Guard g(sys().lock);
    ensure_system_classes();
    return sys().desktop;
}

// Answers the first match in top_level order. A null or empty class name or title matches
// everything; an unknown class is an error, whereas finding no window leaves ERROR_SUCCESS.
HWND FindWindowA(const char* class_name, const char* name) {
    Guard g(sys().lock);
    std::shared_ptr<WindowClass> cls;
    // A value below 0x10000 is an atom, so the range is tested before the pointer is read.
    if (class_name && (reinterpret_cast<uintptr_t>(class_name) < 0x10000 || *class_name)) {
        cls = find_class(class_name);
        if (!cls) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return 0;
        }
    }
    for (HWND t : sys().top_level) {
        auto w = peek_window(t);
        if (!w || (cls && w->cls != cls)) continue;
        if (name && *name && w->text != name) continue;
        return t;
    }
    SetLastError(ERROR_SUCCESS);
    return 0;
}

// The handles are collected before the first callback and the lock taken here is released by then,
// so callbacks may create and destroy windows. New ones are not visited, and this process's
// windows destroyed meanwhile are skipped.
BOOL EnumWindows(WNDPROC callback, LPARAM param) {
    std::vector<HWND> list = qvplat::top_level_windows();
    {
        Guard g(sys().lock);
        std::vector<HWND> others = foreign_windows();
        list.insert(list.end(), others.begin(), others.end());
    }
    for (HWND t : list) {
        if (!is_foreign(t) && !IsWindow(t)) continue;
        bool called = false;
        bool more = call_enum_procedure(callback, t, param, &called);
        // A callback that stops the enumeration makes it answer 0, with the
        // last error the callback left.
        if (!called || !more) return 0;
    }
    return 1;
}

BOOL EnumChildWindows(HWND parent, WNDPROC callback, LPARAM param) {
    std::vector<HWND> list;
    {
        Guard g(sys().lock);
        auto w = window(parent);
        if (!w) return 0;
        // A stack filled in reverse yields each window before its children and siblings from front
        // to back: with A holding C, followed by B, the order is A, C, B.
        std::vector<HWND> pending(w->children.rbegin(), w->children.rend());
        while (!pending.empty()) {
            HWND c = pending.back();
            pending.pop_back();
            list.push_back(c);
            if (auto cw = peek_window(c)) pending.insert(pending.end(), cw->children.rbegin(), cw->children.rend());
        }
    }
    for (HWND c : list) {
        if (!IsWindow(c)) continue;
        bool called = false;
        bool more = call_enum_procedure(callback, c, param, &called);
        if (!called) return 0;
        // A callback that stops here still makes the answer 1, unlike in EnumWindows.
        if (!more) return 1;
    }
    return 1;
}

DWORD GetWindowThreadProcessId(HWND h, DWORD* process_id) {
    Guard g(sys().lock);
    // A handle is either a window of this process or another's proxy.
    if (Window* w = fast_window(h)) {
        if (process_id) *process_id = GetCurrentProcessId();
        return w->thread;
    }
    // For another process's window the process id also serves as the thread id.
    if (DWORD pid = foreign_process(h)) {
        if (process_id) *process_id = pid;
        return pid;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

int32_t GetWindowLongA(HWND h, int index) {
    Guard g(sys().lock);
    Window* w = fast_window(h);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_WNDPROC: return static_cast<int32_t>(w->proc);
        case GWL_HINSTANCE: return static_cast<int32_t>(w->instance);
        case GWL_HWNDPARENT: return static_cast<int32_t>((w->style & WS_CHILD) ? w->parent : w->owner);
        case GWL_STYLE: return static_cast<int32_t>(w->style);
        case GWL_EXSTYLE: return static_cast<int32_t>(w->ex_style);
        case GWL_USERDATA: return w->userdata;
        case GWL_ID: return static_cast<int32_t>(w->id);
        default: break;
    }
    // Indexes from 0 up are byte offsets into the extra bytes, and all four bytes must fit: with 8
    // extra bytes, 4 is the last valid index. memcpy allows offsets that are not aligned.
    if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
        int32_t v;
        std::memcpy(&v, w->extra.data() + index, 4);
        return v;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

// Answers the previous value. As that may be 0, the last error is cleared in that case, so a
// caller can tell it from a failure.
int32_t SetWindowLongA(HWND h, int index, int32_t value) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    auto v = static_cast<uint32_t>(value);
    int32_t old;
    switch (index) {
        case GWL_WNDPROC:
            if (!is_window_procedure(v)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            old = static_cast<int32_t>(w->proc);
            set_procedure(*w, v);
            break;
        case GWL_HINSTANCE: old = static_cast<int32_t>(w->instance); w->instance = v; break;
        case GWL_HWNDPARENT: old = static_cast<int32_t>(w->owner); w->owner = v; break;
        case GWL_STYLE: {
            old = static_cast<int32_t>(w->style);
            // Visibility cannot be changed this way: the current WS_VISIBLE bit is kept whatever
            // the new value says. The style is stored before the message, so the handler reads the
            // new one.
            DWORD visible = w->style & WS_VISIBLE;
            w->style = (v & ~WS_VISIBLE) | visible;
            send(h, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
            break;
        }
        case GWL_EXSTYLE:
            old = static_cast<int32_t>(w->ex_style);
            w->ex_style = v;
            send(h, WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), 0);
            break;
        case GWL_USERDATA: old = w->userdata; w->userdata = value; break;
        case GWL_ID: old = static_cast<int32_t>(w->id); w->id = v; break;
        default:
            if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
                std::memcpy(&old, w->extra.data() + index, 4);
                std::memcpy(w->extra.data() + index, &value, 4);
                break;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
    if (old == 0) SetLastError(ERROR_SUCCESS);
    return old;
}

// The buffer is ended before anything can fail, so a bad handle leaves an empty text. For another
// process's window at most size - 1 bytes are copied, leaving room for the terminator; this
// process's windows answer through WM_GETTEXT.
int GetWindowTextA(HWND h, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (is_foreign(h)) {
        std::string text = foreign_text(h, false);
        size_t n = qvplat::utf8::whole_prefix(text, std::min(text.size(), static_cast<size_t>(size - 1)));
        text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    if (!IsWindow(h)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return SendMessageA(h, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
}

int GetWindowTextLengthA(HWND h) { return SendMessageA(h, WM_GETTEXTLENGTH, 0, 0); }

BOOL SetWindowTextA(HWND h, const char* text) {
    if (!IsWindow(h)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A null text is sent as an empty one, so it clears the window's text.
    return SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? 1 : 0;
}

int GetDlgCtrlID(HWND h) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    if (!(w->style & WS_CHILD)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return static_cast<int>(w->id);
}

}  // namespace win
