// The multiple-document interface: the MDIClient class and its WM_MDI*
// messages, MDI children (creation with MDICREATESTRUCT, activation,
// arrangement), DefFrameProc, DefMDIChildProc and TranslateMDISysAccel.
#include <algorithm>

#include "control_support.h"
#include "controls.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"

namespace qvplat::wnd {
namespace {

// Keeps one active child per MDI client: client.mdi_active names it, and mdi_activate moves it to
// the front of client.children. Requests reach mdi_activate from the client's own messages, from a
// frame command that carries a child's id, from a press inside a child, or from the active child's
// destruction. DefFrameProcA and DefMDIChildProcA turn frame and child messages into these
// requests, and TranslateMDISysAccel turns Ctrl shortcuts into system commands for the active
// child. note_mdi_focus is the quiet route: it records a focused dialog as active without messages
// or reordering.
std::vector<HWND> mdi_children(const Window& client) {
    std::vector<HWND> out;
    for (HWND c : client.children)
        if (auto w = peek_window(c); w && (w->ex_style & WS_EX_MDICHILD)) out.push_back(c);
    return out;
}

// The new child is recorded before any message goes out, because WM_CHILDACTIVATE can come back
// through DefMDIChildProcA, which stops when mdi_active already equals the child. The outgoing
// child is told before the incoming one. A child of 0 leaves the client with none active.
void mdi_activate(Window& client, HWND child) {
    HWND old = client.mdi_active;
    if (old == child) return;
    client.mdi_active = child;
    if (old && peek_window(old)) {
        send(old, WM_NCACTIVATE, 0, 0);
        send(old, WM_MDIACTIVATE, old, static_cast<LPARAM>(child));
    }
    // Looked up only after the old child's handlers have run, since they may have destroyed this
    // one.
    if (child && peek_window(child)) {
        auto& list = client.children;
        // Activating C in [A, B, C] gives [C, A, B]. WM_MDINEXT and mdi_child_gone pick their
        // candidates from this order.
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
        list.insert(list.begin(), child);
        send(child, WM_NCACTIVATE, 1, 0);
        send(child, WM_CHILDACTIVATE, 0, 0);
        send(child, WM_MDIACTIVATE, old, static_cast<LPARAM>(child));
        win::SetFocus(child);
    }
}

}  // namespace

void activate_mdi_child_under(HWND under) {
    // The innermost MDI child holding the window pressed: the first
    // ancestor-or-self made as an MDI child whose parent is an MDI client.
    for (auto w = peek_window(under); w && (w->style & WS_CHILD); w = peek_window(w->parent)) {
        if (!(w->ex_style & WS_EX_MDICHILD)) continue;
        auto client = peek_window(w->parent);
        if (!client || client->mdi_active == w->handle) return;
        // A disabled child keeps the press from activating anything, even an enclosing MDI child
        // further out.
        if (w->style & WS_DISABLED) return;
        mdi_activate(*client, w->handle);
        return;
    }
}

namespace {

// Places are handed out in the order of client.children, and the flags passed to set_position
// leave that order and the activation alone. With no children the loop never runs, so the
// divisions by n never see zero.
void arrange(Window& client, UINT how, WPARAM flags) {
    RECT r{};
    win::GetClientRect(client.handle, &r);
    std::vector<HWND> list = mdi_children(client);
    int32_t n = static_cast<int32_t>(list.size());
    int32_t width = r.right.get(), height = r.bottom.get();
    for (int32_t k = 0; k < n; ++k) {
        auto w = peek_window(list[static_cast<size_t>(k)]);
        if (!w) continue;
        if (how == WM_MDICASCADE) {
            // Each child sits one caption plus one frame further right and down, so the captions
            // behind stay visible. With a step of 22 in an 800 by 600 client, the third child goes
            // to (44, 44) at 600 by 450.
            int32_t step = win::GetSystemMetrics(SM_CYCAPTION) + win::GetSystemMetrics(SM_CYFRAME);
            set_position(*w, k * step, k * step, width * 3 / 4, height * 3 / 4, SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (how == WM_MDITILE) {
            bool horizontal = flags & 1;  // MDITILE_HORIZONTAL
            // Multiplying before dividing spreads the rounding over the rows: three children in a
            // height of 200 start at 0, 66 and 133, each 66 high.
            if (horizontal) set_position(*w, 0, height * k / n, width, height / n, SWP_NOZORDER | SWP_NOACTIVATE);
            else set_position(*w, width * k / n, 0, width / n, height, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

}  // namespace

LRESULT mdiclient_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto client = window(h);
    if (!client) return 0;
    switch (m) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
            auto* ccs = reinterpret_cast<const CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(cs->lpCreateParams.get()));
            // Without a readable CLIENTCREATESTRUCT the first id keeps the value the window
            // already had.
            if (ccs && !win::IsBadReadPtr(ccs, sizeof *ccs)) client->mdi_first_id = static_cast<int32_t>(ccs->idFirstChild.get());
            return 0;
        }
        case WM_MDICREATE: {
            auto* mcs = reinterpret_cast<const MDICREATESTRUCT*>(lp);
            if (!mcs) return 0;
            const char* cls = reinterpret_cast<const char*>(static_cast<uintptr_t>(mcs->szClass.get()));
            const char* title = reinterpret_cast<const char*>(static_cast<uintptr_t>(mcs->szTitle.get()));
            // Numbered by how many children exist now: with a first id of 100 and two children,
            // the new one gets 102. DefFrameProcA later finds the child by this id.
            int32_t id = client->mdi_first_id + static_cast<int32_t>(mdi_children(*client).size());
            // WS_VISIBLE is removed so that the child stays hidden while it is being created, and
            // WS_POPUP because it conflicts with WS_CHILD.
            DWORD style = (mcs->style.get() | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME) &
                          ~(WS_POPUP | WS_VISIBLE);
            HWND child = win::CreateWindowExA(WS_EX_MDICHILD, cls, title, style, mcs->x.get(), mcs->y.get(),
                                              mcs->cx.get(), mcs->cy.get(), h, static_cast<HMENU>(id),
                                              mcs->hOwner.get(), mcs);
            if (!child) return 0;
            // SW_SHOWNA shows the child without activating it, which leaves the activation and its
            // messages to mdi_activate.
            win::ShowWindow(child, SW_SHOWNA);
            // The client is looked up again because the child's creation handlers may have
            // destroyed it.
            if (auto again = peek_window(h)) mdi_activate(*again, child);
            return static_cast<LRESULT>(child);
        }
        case WM_MDIDESTROY: win::DestroyWindow(static_cast<HWND>(wp)); return 0;
        case WM_MDIACTIVATE: mdi_activate(*client, static_cast<HWND>(wp)); return 0;
        case WM_MDIGETACTIVE:
            // A handle that no longer names a window is dropped first, then the focus is used to
            // find a dialog that became an MDI child only after its creation.
            if (!peek_window(client->mdi_active)) client->mdi_active = 0;
            if (!client->mdi_active) note_mdi_focus(sys().focus);
            if (lp) *reinterpret_cast<int32_t*>(lp) = client->mdi_active && peek_window(client->mdi_active)->maximized;
            return static_cast<LRESULT>(client->mdi_active);
        case WM_MDINEXT: {
            std::vector<HWND> list = mdi_children(*client);
            // With [A, B, C] and A active in front, a nonzero lp picks B and zero picks C. A lone
            // child stays as it is.
            if (list.size() > 1) mdi_activate(*client, lp ? list[1] : list.back());
            return 0;
        }
        case WM_MDIRESTORE: win::ShowWindow(static_cast<HWND>(wp), SW_RESTORE); return 0;
        case WM_MDIMAXIMIZE: win::ShowWindow(static_cast<HWND>(wp), SW_MAXIMIZE); return 0;
        case WM_MDITILE: case WM_MDICASCADE: arrange(*client, m, wp); return 1;
        case WM_MDIICONARRANGE: return 0;
        case WM_MDISETMENU: {
            HMENU old = 0;
            if (auto frame = peek_window(client->parent)) {
                // Read before SetMenu replaces it, as the old menu is the result. A wp of 0
                // changes nothing and just reports the current menu.
                old = frame->menu;
                if (wp) win::SetMenu(frame->handle, static_cast<HMENU>(wp));
            }
            return static_cast<LRESULT>(old);
        }
        case 0x0234: /* WM_MDIREFRESHMENU */ return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

namespace {

// The dialog holding `focus` that carries the MDI child style under an MDI
// client (given that style after its creation, so never made through the
// client), or null.
std::shared_ptr<Window> mdi_dialog_holding(HWND focus) {
    for (auto w = peek_window(focus); w && (w->style & WS_CHILD); w = peek_window(w->parent)) {
        if (!(w->ex_style & WS_EX_MDICHILD) || !w->dialog) continue;
        auto client = peek_window(w->parent);
        // The first dialog with the style decides: if its parent is not an MDI client, the search
        // does not go on to outer windows.
        return client && is_class(*client, "MDICLIENT") ? w : nullptr;
    }
    return nullptr;
}

}  // namespace

void note_mdi_focus(HWND focus) {
    if (auto child = mdi_dialog_holding(focus))
        if (auto client = peek_window(child->parent)) client->mdi_active = child->handle;
}

// A child on its way out hands the activation on.
void mdi_child_gone(Window& child) {
    auto client = peek_window(child.parent);
    if (!client || client->mdi_active != child.handle) return;
    // Cleared before the successor is chosen, so mdi_activate sees no old child and sends no
    // deactivation messages to the window being destroyed. It stays 0 when no other child is left.
    client->mdi_active = 0;
    for (HWND c : mdi_children(*client))
        if (c != child.handle && !peek_window(c)->destroying) {
            mdi_activate(*client, c);
            break;
        }
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

// Packs the arguments into an MDICREATESTRUCT and sends WM_MDICREATE, so both ways of creating a
// child share the styles, ids and activation applied in mdiclient_proc.
HWND CreateMDIWindowA(const char* class_name, const char* title, DWORD style, int x, int y, int width, int height,
                      HWND client, HINSTANCE instance, const void* param) {
    Guard g(sys().lock);
    auto c = window(client);
    if (!c) return 0;
    // The parameter travels in a 32-bit field of the record, so a pointer that does not fit is
    // refused rather than cut.
    if (!fits32(param) || !is_class(*c, "MDICLIENT")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One buffer holds both strings, the class name at 0 and the title at 256, each cut to 255
    // characters and a terminator. The record stores their addresses, so the buffer has to live
    // until the send returns.
    LowRecord names(512);
    char* text = static_cast<char*>(names.get());
    std::snprintf(text, 256, "%s", class_name ? class_name : "");
    std::snprintf(text + 256, 256, "%s", title ? title : "");
    LowRecord record(sizeof(MDICREATESTRUCT));
    auto* mcs = static_cast<MDICREATESTRUCT*>(record.get());
    mcs->szClass.set(names.address());
    mcs->szTitle.set(names.address() + 256);
    mcs->hOwner.set(instance);
    mcs->x.set(x);
    mcs->y.set(y);
    mcs->cx.set(width);
    mcs->cy.set(height);
    mcs->style.set(style);
    mcs->lParam.set(low32(param));
    return static_cast<HWND>(send(client, WM_MDICREATE, 0, record.lparam()));
}

LRESULT DefFrameProcA(HWND frame, HWND client, UINT m, WPARAM wp, LPARAM lp) {
    Guard g(sys().lock);
    switch (m) {
        case WM_SIZE:
            if (client && IsWindow(client)) {
                RECT r{};
                GetClientRect(frame, &r);
                // The client fills the frame's whole client area; the message still goes on to
                // DefWindowProcA.
                MoveWindow(client, 0, 0, r.right.get(), r.bottom.get(), 1);
            }
            break;
        case WM_COMMAND:
            // A zero high word and a zero lp mark a menu choice, as opposed to an accelerator or a
            // control's notification. Ids that match no child fall through to DefWindowProcA.
            if (auto c = peek_window(client); c && (wp >> 16) == 0 && lp == 0) {
                int32_t id = static_cast<int32_t>(wp & 0xFFFF);
                std::vector<HWND> list = c->children;
                for (HWND child : list)
                    if (auto cw = peek_window(child); cw && (cw->ex_style & WS_EX_MDICHILD) && static_cast<int32_t>(cw->id) == id) {
                        mdi_activate(*c, child);
                        return 0;
                    }
            }
            break;
        case WM_SETFOCUS:
            if (client && IsWindow(client)) SetFocus(client);
            return 0;
        default: break;
    }
    return DefWindowProcA(frame, m, wp, lp);
}

LRESULT DefMDIChildProcA(HWND child, UINT m, WPARAM wp, LPARAM lp) {
    Guard g(sys().lock);
    auto w = window(child);
    if (!w) return 0;
    HWND client = w->parent;
    switch (m) {
        // The child does not destroy itself: the client does so on WM_MDIDESTROY, and the
        // WM_DESTROY that follows hands the activation on below.
        case WM_CLOSE: SendMessageA(client, WM_MDIDESTROY, child, 0); return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_NEXTWINDOW) {
                SendMessageA(client, WM_MDINEXT, child, 0);
                return 0;
            }
            break;
        case WM_CHILDACTIVATE:
            // The comparison ends the round trip when mdi_activate itself sent this message; from
            // any other sender it starts a real activation.
            if (auto c = peek_window(client); c && c->mdi_active != child) mdi_activate(*c, child);
            return 0;
        case WM_DESTROY: mdi_child_gone(*w); return 0;
        default: break;
    }
    return DefWindowProcA(child, m, wp, lp);
}

BOOL TranslateMDISysAccel(HWND client, const MSG* msg) {
    Guard g(sys().lock);
    auto c = peek_window(client);
    if (!c || !msg) return 0;
    UINT m = msg->message.get();
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return 0;
    if (!(GetKeyState(VK_CONTROL) & 0x80)) return 0;
    HWND active = c->mdi_active;
    if (!active || !IsWindow(active)) return 0;
    WPARAM vk = msg->wParam.get();
    if (vk == VK_F4) {
        // Sent as a system command to the child, not as WM_MDIDESTROY to the client, so the
        // child's own procedure can still handle or refuse the close. A result of 1 tells the
        // message loop that the key is used up.
        SendMessageA(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 1;
    }
    if (vk == VK_F6) {
        SendMessageA(active, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
        return 1;
    }
    return 0;
}

}  // namespace win
